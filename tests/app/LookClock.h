#pragma once
// A clock for the dialogs' tests over a pseudo-terminal that measures the
// link's waits the same however busy the machine is.
#include <atomic>
#include <cstdint>

#include "link/LinkClock.h"

// Virtual time for a link over a terminal, moved by the link alone: its
// pauses pass at once, and each look at the clock takes 10 ms, the short
// read that follows each look in its waits (the restart wait reads 10 ms
// between looks). A wait's length on it counts the link's own steps,
// however busy the machine is.
class LookClock : public ILinkClock {
public:
  static constexpr std::uint64_t kLookMicros = 10'000;
  std::uint64_t NowMicros() override { return now_ += kLookMicros; }
  void SleepMicros(std::uint64_t micros) override { pausedAt_ = now_ += micros; }
  // The time, without a look.
  std::uint64_t Peek() const { return now_; }
  // How long the link has waited since its last pause of its own.
  std::uint64_t SincePause() const { return now_ - pausedAt_; }

private:
  std::atomic<std::uint64_t> now_{0};
  std::atomic<std::uint64_t> pausedAt_{0};
};
