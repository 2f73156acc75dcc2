#pragma once
// A transfer over a real device must never hang the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

// How long a transfer over a real device may run before the user gives up
// on it: ten seconds, twice what the slowest one here takes on an idle
// machine, and as many times longer as the machine has more work than
// cores (at most six), so that a busy machine slows a test without failing
// it. Still bounded: a radio that never answers fails the test.
inline std::chrono::milliseconds TransferPatience() {
  double load = 0;
  if (getloadavg(&load, 1) != 1) load = 0;
  const double cores = std::max(1u, std::thread::hardware_concurrency());
  const double busy = std::clamp(load / cores, 1.0, 6.0);
  return std::chrono::milliseconds(static_cast<std::int64_t>(10'000 * busy));
}

// The user at the keyboard, who presses Esc when a transfer over the
// terminal still runs after TransferPatience(): a radio that never answers
// fails the test instead of hanging it. Each transfer has its own patience;
// one given up leaves the next its whole time.
class PatientUser {
public:
  explicit PatientUser(std::atomic<bool>& cancel)
      : patience_(TransferPatience()), thread_([this, &cancel] {
          std::unique_lock lock(mutex_);
          if (!woken_.wait_for(lock, patience_, [this] { return done_; })) {
            gaveUp_ = true;
            cancel = true;
          }
        }) {}
  ~PatientUser() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    thread_.join();
    EXPECT_FALSE(gaveUp_) << "the transfer still waited for the radio after " << patience_.count() << " ms";
  }

private:
  const std::chrono::milliseconds patience_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  bool gaveUp_ = false;
  std::thread thread_;
};
