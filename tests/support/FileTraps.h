#pragma once
// Files that make reading or writing go wrong the way a user's disk does:
// a FIFO that holds a reader for ever, a disk that fills up, and a folder
// that refuses one step of a save.
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "model/WholeFile.h"

// A FIFO at path. Should the code under test open it and wait for a writer,
// the trap opens it for writing after a few seconds and closes it again, so
// the reader gets an empty file and the test fails instead of hanging.
class FifoTrap {
public:
  explicit FifoTrap(std::string path);
  ~FifoTrap();
  FifoTrap(const FifoTrap&) = delete;
  FifoTrap& operator=(const FifoTrap&) = delete;

  // True when a reader was found waiting on the FIFO and had to be let go.
  bool Sprung() const { return sprung_; }

private:
  std::string path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> sprung_{false};
  std::thread guard_;
};

// While it lives, no file of the process grows past `bytes`: a write beyond
// fails with EFBIG, as on a full disk, for root too.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  struct rlimit saved_ {};
  void (*savedHandler_)(int) = nullptr;
};

// While it lives, every whole-file write fails at `step` with `error`, as a
// shared folder whose sticky bit forbids the rename does, for root too.
class FailedWriteStep {
public:
  FailedWriteStep(WriteStep step, int error);
  ~FailedWriteStep();
  FailedWriteStep(const FailedWriteStep&) = delete;
  FailedWriteStep& operator=(const FailedWriteStep&) = delete;

private:
  WriteStepHook saved_;
};
