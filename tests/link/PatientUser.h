#pragma once
// A transfer over a real device must never hang the suite.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The user at the keyboard, who presses Esc when a transfer over the
// terminal still runs after ten seconds, a hundred times what a whole read
// takes here: a radio that never answers fails the test instead of hanging it.
class PatientUser {
public:
  explicit PatientUser(std::atomic<bool>& cancel)
      : thread_([this, &cancel] {
          std::unique_lock lock(mutex_);
          if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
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
    EXPECT_FALSE(gaveUp_) << "the transfer still waited for the radio after ten seconds";
  }

private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  bool gaveUp_ = false;
  std::thread thread_;
};
