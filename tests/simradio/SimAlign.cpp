// The simulated radio's alignment mode: framed commands '0'..'?' besides the
// memory frames, ACK replies, a meter that follows the values loaded last,
// and the restart of '8'.
#include <algorithm>

#include "SimRadio.h"

namespace {
constexpr std::uint8_t kAckByte = 0x06;
constexpr std::uint8_t kNakByte = 0x15;
constexpr std::uint8_t kRawZero = 0x00;
// Interval in microseconds between the 0x5A bytes sent while restarting with kStrayBytes.
constexpr CSimRadio::Micros kStrayEvery = 7'000;

}  // namespace

// The radio stays off until powerOnAt_. The repeat interval is also what the power-up repeats add
// in AdvanceAlign.
void CSimRadio::ComeOnByItself(Micros delay, Micros every) {
  state_ = State::kOff;
  powerOnAt_ = delay;
  repeatPowerUp_ = every;
}

// A linear search, so a fault listed more than once changes nothing.
bool CSimRadio::HasAlignFault(SimAlignFault fault) const {
  return std::find(alignFaults_.begin(), alignFaults_.end(), fault) != alignFaults_.end();
}

// A NAK takes the place of 'P' for both the first power-up byte and every repeat.
std::uint8_t CSimRadio::PowerUpByte() const { return HasAlignFault(SimAlignFault::kNakAtPowerUp) ? kNakByte : 'P'; }

// The frames come in the order they arrived. The unframed zeros are logged as {0x00} and come back
// for command 0.
std::vector<std::vector<std::uint8_t>> CSimRadio::AlignFramesOf(std::uint8_t command) const {
  std::vector<std::vector<std::uint8_t>> frames;
  for (const auto& frame : alignFrames_)
    if (frame[0] == command) frames.push_back(frame);
  return frames;
}

void CSimRadio::HandleAlignByte(std::uint8_t byte, Micros now) {
  // The portable's unframed 0x00 comes before some commands.
  if (frame_.empty() && byte == kRawZero) {
    alignFrames_.push_back({kRawZero});
    alignFrameTimes_.push_back(now);
  }
  // The time is set before the byte is framed, so the answer it completes uses this byte's arrival
  // time.
  alignNow_ = now;
  HandleFrameByte(byte);
}

void CSimRadio::AlignAck() {
  const std::optional<SimFault> fault = FaultForReply();
  if (fault == SimFault::kSilence) return;
  Emit({fault == SimFault::kNak ? kNakByte : kAckByte}, fault);
}

void CSimRadio::AnswerAlignFrame() {
  const Micros now = alignNow_;
  const std::uint8_t cmd = frame_[0];
  // The payload drops the frame's first two bytes and its last one. The log stores the command
  // followed by that payload.
  const std::vector<std::uint8_t> data(frame_.begin() + 2, frame_.end() - 1);
  std::vector<std::uint8_t> logged{cmd};
  logged.insert(logged.end(), data.begin(), data.end());
  alignFrames_.push_back(logged);
  alignFrameTimes_.push_back(now);
  switch (cmd) {
    case '0':
      // Two data bytes are read big-endian, so 0x01, 0x2C gives 300; any other length keeps the
      // previous channel.
      if (data.size() == 2) alignChannel_ = data[0] << 8 | data[1];
      AlignAck();
      return;
    case '1': {
      // The meter follows what was loaded last, so it moves with the slider.
      const int count = alignPortable_ ? 4 : 8;
      std::vector<std::uint8_t> meter(static_cast<std::size_t>(count));
      const int loaded = work_[0] + work_[1] + work_[2];
      for (int i = 0; i < count; ++i)
        meter[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((loaded + channelValues_[i % 4]) / 2 + i);
      SendFrame(cmd, meter);
      return;
    }
    case '2':
      std::fill(std::begin(work_), std::end(work_), 0);
      // Missing bytes stay zero and bytes past the fourth are ignored.
      std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 4), work_);
      AlignAck();
      return;
    case '3':
      std::fill(std::begin(channelValues_), std::end(channelValues_), 0);
      std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 4), channelValues_);
      AlignAck();
      return;
    case '4':
      keyed_ = true;
      // The talk is scheduled only once; a second key does not push it later.
      if (!talkOnceKeyed_.empty() && !talkAt_) talkAt_ = now + talkAfterKey_;
      AlignAck();
      return;
    case '5':
      // A negative count refuses every unkey. FaultForReply is still called so the refusal takes
      // its turn of any planned fault.
      if (refusedUnkeys_ != 0) {
        if (refusedUnkeys_ > 0) --refusedUnkeys_;
        FaultForReply();
        if (!refuseSilently_) output_.push_back(kNakByte);
        return;
      }
      keyed_ = false;
      AlignAck();
      return;
    case ';':
    case '>':
      AlignAck();
      return;
    case '8':
      keyed_ = false;
      ++restarts_;
      state_ = State::kRestarting;
      restartAt_.reset();
      // With kNeverBack no restart time is set, so the radio stays restarting and never sends a
      // power-up byte.
      if (!HasAlignFault(SimAlignFault::kNeverBack)) restartAt_ = now + restartDelay_;
      if (HasAlignFault(SimAlignFault::kStrayBytes)) strayAt_ = now + kStrayEvery;
      return;
    default:  // '6', '7', '9', '?' are not answered
      return;
  }
}

void CSimRadio::AdvanceAlign(Micros now) {
  if (talkAt_ && *talkAt_ <= now && !talkOnceKeyed_.empty()) {
    TalkWithoutPause(std::move(talkOnceKeyed_), talkEvery_);
    talkOnceKeyed_.clear();
    AdvanceNoise(now);
  }
  // The stray schedule ends as soon as the radio leaves the restart.
  if (state_ != State::kRestarting) strayAt_.reset();
  // This catches up on every interval missed. For example, strays due at t+7 ms and t+14 ms both
  // go out at t+20 ms, and the next is due at t+21 ms.
  while (strayAt_ && *strayAt_ <= now && state_ == State::kRestarting) {
    output_.push_back(0x5A);
    *strayAt_ += kStrayEvery;
  }
  if (state_ == State::kRestarting && restartAt_ && *restartAt_ <= now) {
    restartAt_.reset();
    strayAt_.reset();
    state_ = State::kWaitingWakeUp;
    // Any partial frame from before the restart is dropped.
    frame_.clear();
    output_.push_back(PowerUpByte());
  }
  if (state_ == State::kWaitingWakeUp && nextPowerUp_ && *nextPowerUp_ <= now) {
    output_.push_back(PowerUpByte());
    // The repeat is counted from the current call, not from when it was due, so late calls shift
    // every later repeat.
    nextPowerUp_ = now + *repeatPowerUp_;
  }
}

// Gives the earliest pending time among the timers that apply in the current state, or nothing
// when none is pending.
std::optional<CSimRadio::Micros> CSimRadio::NextAlignEvent() const {
  std::optional<Micros> next;
  auto take = [&next](std::optional<Micros> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  if (state_ == State::kRestarting) {
    take(restartAt_);
    take(strayAt_);
  }
  if (state_ == State::kWaitingWakeUp) take(nextPowerUp_);
  if (!talkOnceKeyed_.empty()) take(talkAt_);
  return next;
}
