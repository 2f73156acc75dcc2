/*
 * Three test traps, each undone by its destructor: a FIFO whose guard thread releases a reader
 * stuck on it, a lowered file-size limit with SIGXFSZ ignored, and a write-step hook that fails
 * one chosen step.
 */
#include "FileTraps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {
constexpr auto kPatience = std::chrono::seconds(5);

WriteStep g_failedStep = WriteStep::kRename;
int g_stepError = 0;
int FailTheStep(WriteStep step) { return step == g_failedStep ? g_stepError : 0; }
}  // namespace

FifoTrap::FifoTrap(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed: " + path_);
  guard_ = std::thread([this] {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // The guard opens the FIFO only after kPatience (5 s); until then it just checks done_ every
      // 20 ms, so the destructor's join waits at most about 20 ms.
      if (std::chrono::steady_clock::now() < deadline) continue;
      // Opening for writing succeeds only while a reader waits.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        sprung_ = true;
        ::close(fd);
      }
    }
  });
}

FifoTrap::~FifoTrap() {
  done_ = true;
  guard_.join();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &saved_);
  struct rlimit small = saved_;
  small.rlim_cur = bytes;
  // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of ending the
  // process.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

FailedWriteStep::FailedWriteStep(WriteStep step, int error) {
  g_failedStep = step;
  // FailTheStep returns this error for the chosen step and 0 for every other step, which lets the
  // others go ahead.
  g_stepError = error;
  saved_ = SetWriteStepHook(&FailTheStep);
}

FailedWriteStep::~FailedWriteStep() { SetWriteStepHook(saved_); }
