/*
 * Shared helpers for the fuzz targets: aborting checks, a scratch folder made once per process,
 * whole-file reads and writes, a save that checks for leaks, and resets and snapshots of the
 * program's global model state. SaveLeavingNothing lists /proc/self/fd and the target folder
 * before and after g_dataFile.SaveDataFile, and aborts on any difference it did not expect.
 * ResetModel and ResetRecords rebuild the globals that KeptNow copies and Changed compares.
 * CautiousUser installs one static message sink, and can also fix the year.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "link/RadioSender.h"
#include "model/ConfigFile.h"
#include "model/DataFile.h"
#include "model/FamilyModel.h"
#include "model/FreshStart.h"
#include "model/RadioImage.h"
#include "model/ScreenData.h"

// abort runs no exit handlers, so a failing input also leaves its scratch folder in place.
void InvariantBroken(const std::string& what) {
  std::fprintf(stderr, "\n==== RP58 fuzz invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// The lambda runs once, on the first call. mkdtemp replaces the XXXXXX in place, so pattern then
// holds the name of the folder it made.
const std::string& ScratchDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& dir = *new std::string([] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/rp58-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) InvariantBroken("cannot make a scratch folder in " + base);
    const std::string made = pattern;
    // Removed when the fuzzer exits normally; a crash leaves it for a look.
    std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
    return made;
  }());
  return dir;
}

std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // trunc makes a shorter input replace the file whole instead of leaving the old tail. A failed
  // open or write leaves out false and aborts below.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) InvariantBroken("cannot write the scratch file " + path);
}

Bytes ReadWholeFile(const std::string& path) {
  // A missing path and a directory both give the same result as an empty file.
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// With no /proc, ec is set and the loop makes no pass, so the list is empty both before and after
// a save. Sorting makes the before and after lists comparable.
std::vector<std::string> OpenDescriptors() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code gone;
    const auto target = std::filesystem::read_symlink(entry.path(), gone);
    // The listing's own descriptor is closed by the time it is read, or
    // names the listing itself.
    if (!gone && target.filename() != "fd") out.push_back(entry.path().filename().string() + " -> " + target.string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The expected folder listing is the one from before the save, plus the saved name if the save
// completed and the name is new. For example, a folder holding {a}, saved to b, must hold {a, b}
// if the save completed and {a} if it was refused. Any temporary file left behind shows up as an
// extra name.
bool SaveLeavingNothing(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::string name = std::filesystem::path(path).filename().string();
  const std::vector<std::string> fds = OpenDescriptors();
  std::vector<std::string> names = FolderNames(folder);
  const bool saved = g_dataFile.SaveDataFile(path);
  const std::vector<std::string> fdsAfter = OpenDescriptors();
  if (fdsAfter != fds) {
    std::string open;
    for (const std::string& fd : fdsAfter)
      if (std::find(fds.begin(), fds.end(), fd) == fds.end()) open += fd + "; ";
    InvariantBroken(std::string(saved ? "a completed" : "a refused") + " save left file descriptors open: " + open);
  }
  if (saved && std::find(names.begin(), names.end(), name) == names.end()) {
    names.push_back(name);
    std::sort(names.begin(), names.end());
  }
  const std::vector<std::string> namesAfter = FolderNames(folder);
  if (namesAfter != names) {
    std::string left;
    for (const std::string& n : namesAfter)
      if (std::find(names.begin(), names.end(), n) == names.end()) left += n + " ";
    InvariantBroken(std::string(saved ? "a completed" : "a refused") + " save left files behind: " + left);
  }
  return saved;
}

void ResetRecords() {
  // ResetScreensToDefaults runs once with each value of g_isPortable, and the caller's value is
  // put back afterwards.
  const bool portable = g_isPortable;
  // Built anew, as a fresh process has them: a reset alone would keep what
  // the defaults are made from (the model code the band defaults follow).
  RebuildFamilyModels();
  g_isPortable = 1;
  ResetScreensToDefaults();
  g_isPortable = 0;
  ResetScreensToDefaults();
  g_isPortable = portable;
}

void ResetModel() {
  // The fresh start comes first, then a new image, then the records built on them. The file name
  // is cleared last.
  ResetToFreshStart();
  if (!AllocateRadioImage()) InvariantBroken("no memory for the image");
  ResetRecords();
  g_dataFileName = kNoDataFileName;
}

const std::vector<std::string>& LibraryFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RP58_SOURCE_DIR) + "/tests/data"))
      out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }();
  return files;
}

std::string ProgramDir() { return RP58_PROGRAM_DIR; }

int CCautiousMessages::Show(const std::string& text, const std::string&, unsigned style) {
  ++shown;
  last = text;
  // The low four bits of style select the buttons. A Yes/No or Yes/No/Cancel box gets No, and any
  // other box gets OK.
  switch (style & 0x0F) {
    case kMsgYesNo:
    case kMsgYesNoCancel:
      return kIdNo;
    default:
      return kIdOk;
  }
}

CCautiousMessages& CautiousUser(bool before2013) {
  // Every call installs the same instance and sets or clears the year source. The counts in shown
  // and last carry on between calls.
  static CCautiousMessages messages;
  SetMessageSink(&messages);
  if (before2013)
    SetYearSource([] { return 2012; });
  else
    SetYearSource(nullptr);
  return messages;
}

KeptState KeptNow() {
  // The whole buffer of kImageBufferSize bytes is copied, not only the image.
  return {Bytes(g_pRadioImage, g_pRadioImage + kImageBufferSize),
          g_adjustCopy,
          g_isPortable,
          g_dataModified,
          g_imageLoaded,
          g_dataFileName,
          CurrentSerialText(),
          g_serviceSerial};
}

// Names each kept part that differs, each followed by a space. The image also gets the result of
// Differences, and the serial text gets both values.
std::string Changed(const KeptState& a, const KeptState& b) {
  std::string out;
  if (a.image != b.image) out += "image (" + Differences(a.image, b.image) + ") ";
  if (a.adjust != b.adjust) out += "adjustment copy ";
  if (a.portable != b.portable) out += "family ";
  if (a.modified != b.modified) out += "changed flag ";
  if (a.loaded != b.loaded) out += "image-loaded flag ";
  if (a.fileName != b.fileName) out += "file name ";
  if (a.serialText != b.serialText) out += "serial number ('" + a.serialText + "' -> '" + b.serialText + "') ";
  if (a.serviceSerial != b.serviceSerial) out += "service serial number ";
  return out;
}

std::string Hex(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // Each byte gives two uppercase digits, and four chars leave room for them plus the terminator.
  char two[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02X", data[i]);
    out += two;
  }
  return out;
}

