#pragma once
// Files the program reads and writes: data files, configuration files and
// print files. A file is read only when it is a plain file, and written whole
// or not at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads at most `limit` bytes of the file (fewer when it is shorter). Only a
// plain file is opened (links are followed): a FIFO, a device or a folder is
// refused untouched, since reading one may wait for ever or never end. False,
// with errno telling why, when the file is missing, refused or won't open.
bool ReadPlainFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

// What happens to the bytes an existing file holds beyond the new ones.
enum class OldTail {
  kKeep,  // carried over, as a write in place would leave them
  kDrop,  // the file holds the new bytes only
};

// Writes the file whole or not at all: a temporary file beside it, flushed
// to disk, then renamed over it, so a failed write leaves the old file (or no
// file) as it was. A symbolic link is followed and the file it names written,
// so the link stays. A file without write permission is not replaced, nor is
// a folder, a FIFO or a device. Returns 0, or the system's error number of
// the step that failed.
int WriteFileWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, OldTail tail);

// The steps of WriteFileWhole in the order they run, for a test that makes
// one of them fail or stops the process there: a failure a test cannot
// otherwise bring about (a rename refused to root) must still be seen.
enum class WriteStep { kOpenTemporary, kWriteTemporary, kSyncTemporary, kRename, kSyncFolder };
// Runs before each step: 0 lets the step run, an error number fails it with
// that error, as if the system had answered so.
using WriteStepHook = int (*)(WriteStep step);
// Installs the hook (nullptr for none) and returns the one it replaces.
WriteStepHook SetWriteStepHook(WriteStepHook hook);
