#include "model/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Reads until n bytes arrived or the file ended; false on a read error.
bool ReadUpTo(int fd, std::size_t n, std::vector<std::uint8_t>& out) {
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, out.data() + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      out.resize(got);
      return r == 0;
    }
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// Opens a plain file for reading. What the path names is looked at before it
// is opened, so a FIFO or a device is never opened at all; the open itself
// does not wait, and what it opened is looked at again, in case the path
// changed in between.
int OpenPlainFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  const auto refuse = [](const struct stat& s) {
    errno = S_ISDIR(s.st_mode) ? EISDIR : ENODEV;
    return -1;
  };
  if (!S_ISREG(st.st_mode)) return refuse(st);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISREG(st.st_mode) ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The file a write to path goes to: a symbolic link is followed to the file
// it names, which need not exist yet; a relative link is relative to the
// link's own folder. Returns 0, or ELOOP for a circle of links.
int LinkTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == sizeof buf) return ENAMETOOLONG;
    const std::string link(buf, static_cast<std::size_t>(n));
    const std::size_t slash = target.find_last_of('/');
    target = (!link.empty() && link.front() == '/') || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
  }
  return ELOOP;
}

// A rename would replace a file the user may not write. Without any write bit
// the file is read-only even to root, who passes every access check.
bool IsWriteProtected(const std::string& path, const struct stat& st) {
  return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Temporary files of a write are named ".<target>.save-<pid>" beside the
// target, so the next write of the same file can tell its own leftovers from
// anything else in the folder, including the temporaries of other targets.
constexpr const char* kTemporaryTag = ".save-";

std::string TemporaryPrefix(const std::string& target) { return "." + target + kTemporaryTag; }

// The owner's process id when name is a temporary of target, else 0.
pid_t TemporaryOwner(const std::string& name, const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix) != 0 ||
      name[prefix.size()] == '0')
    return 0;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// Writes run one at a time in a process, so a temporary carrying our own id
// is a leftover of an earlier process that had it. Another user's live
// process answers EPERM and counts as alive.
bool OwnerIsGone(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

// Removes the temporaries that killed or crashed writes of target left in
// folder. Only this user's plain files of exactly that name form are touched.
void RemoveStaleTemporaries(const std::string& folder, const std::string& target) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dfd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(e->d_name, target);
    struct stat st {};
    if (owner <= 0 || ::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && OwnerIsGone(owner)) ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

// Makes the rename itself durable. A folder the user may write but not list
// cannot be opened, and some file systems cannot sync a folder; neither is a
// failed write. Returns 0 or the system's error number.
int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

WriteStepHook g_writeStepHook = nullptr;

// False, with errno set, when the hook fails the step.
bool StepAllowed(WriteStep step) {
  const int error = g_writeStepHook != nullptr ? g_writeStepHook(step) : 0;
  if (error != 0) errno = error;
  return error == 0;
}

// What an existing plain file holds beyond its first `from` bytes.
int ReadTail(const std::string& path, std::size_t from, std::size_t size, std::vector<std::uint8_t>& tail) {
  const Descriptor in{OpenPlainFile(path)};
  if (in.fd < 0) return errno;
  if (::lseek(in.fd, static_cast<off_t>(from), SEEK_SET) < 0) return errno;
  if (!ReadUpTo(in.fd, size - from, tail)) return errno;
  return tail.size() == size - from ? 0 : EIO;
}

}  // namespace

bool ReadPlainFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
  const Descriptor in{OpenPlainFile(path)};
  if (in.fd < 0) return false;
  // A read error ends the bytes as the end of the file would.
  ReadUpTo(in.fd, limit, out);
  return true;
}

WriteStepHook SetWriteStepHook(WriteStepHook hook) { return std::exchange(g_writeStepHook, hook); }

int WriteFileWhole(const std::string& linkPath, const std::vector<std::uint8_t>& bytes, OldTail keep) {
  std::string path;
  if (const int error = LinkTarget(linkPath, path); error != 0) return error;
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  // A folder, a FIFO or a device is never replaced by a file.
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (exists && !S_ISREG(old.st_mode)) return EPERM;
  if (exists && IsWriteProtected(path, old)) return EACCES;
  std::vector<std::uint8_t> tail;
  if (exists && keep == OldTail::kKeep && old.st_size > static_cast<off_t>(bytes.size()))
    if (const int error = ReadTail(path, bytes.size(), static_cast<std::size_t>(old.st_size), tail); error != 0)
      return error;
  const std::size_t slash = path.find_last_of('/');
  const bool bare = slash == std::string::npos;
  const std::string target = bare ? path : path.substr(slash + 1);
  const std::string folder = bare ? "." : slash == 0 ? "/" : path.substr(0, slash);
  RemoveStaleTemporaries(folder, target);
  const std::string tmp = (bare ? "" : path.substr(0, slash + 1)) + TemporaryPrefix(target) + std::to_string(::getpid());
  const int fd =
      StepAllowed(WriteStep::kOpenTemporary) ? ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
  if (fd < 0) return errno;
  // The first step that fails gives the reason; errno is read at once.
  int error = 0;
  const auto step = [&error](bool ok) {
    if (error == 0 && !ok) error = errno != 0 ? errno : EIO;
  };
  errno = 0;
  step(StepAllowed(WriteStep::kWriteTemporary) && WriteAll(fd, bytes.data(), bytes.size()));
  if (error == 0) step(WriteAll(fd, tail.data(), tail.size()));
  if (exists) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // A new file gets the usual rights, not the private ones of a temporary.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (error == 0) step(StepAllowed(WriteStep::kSyncTemporary) && ::fsync(fd) == 0);
  step(::close(fd) == 0);
  if (error == 0) step(StepAllowed(WriteStep::kRename) && ::rename(tmp.c_str(), path.c_str()) == 0);
  if (error != 0) {
    ::unlink(tmp.c_str());
    return error;
  }
  if (!StepAllowed(WriteStep::kSyncFolder)) return errno;
  return SyncFolder(folder);
}
