#pragma once
// A transfer over a real device must never hang the suite.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The user at the keyboard, who presses Esc when a transfer over the
// terminal still runs after ten seconds, twice what the slowest one here
// takes (late answers waited out in real time) and a hundred times a whole
// read: a radio that never answers fails the test instead of hanging it.
// Once one transfer has been given up the link itself is broken, and the
// user presses Esc at once on every later one rather than wait each out, so
// a broken frame layer fails the whole suite within a minute or two.
class PatientUser {
public:
  explicit PatientUser(std::atomic<bool>& cancel)
      : thread_([this, &cancel] {
          std::unique_lock lock(mutex_);
          if (LinkGivenUp()) {
            // Pressed until the transfer ends, whenever it starts listening;
            // one that needed the radio fails by its own checks.
            while (!woken_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; })) cancel = true;
            return;
          }
          if (!woken_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
            gaveUp_ = true;
            LinkGivenUp() = true;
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
  static std::atomic<bool>& LinkGivenUp() {
    static std::atomic<bool> givenUp{false};
    return givenUp;
  }

  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  bool gaveUp_ = false;
  std::thread thread_;
};
