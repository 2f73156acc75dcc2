/*
 * Plays the radio's side of two protocols on virtual time: a polled one of checksummed command
 * frames and a streamed one of numbered fixed-size blocks. Receive takes the program's bytes one
 * at a time through a state machine. Replies go straight onto output_ or wait in held_, a
 * time-ordered queue that Advance releases along with noise and a pending power-on. Planned
 * faults, picked per reply by count, word or block, leave their delay in faultDelay_ for Emit,
 * which reshapes the reply. Bytes a fault keeps in heldForNext_ go out at the next request.
 */
#include "SimRadio.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {
constexpr std::uint8_t kStreamHeader = 0x21;
constexpr std::uint8_t kStreamMark = 0x82;
constexpr std::uint8_t kRequest = 0x70;
constexpr std::uint8_t kStreamWakeUp = 0x20;
constexpr std::uint8_t kPolledWakeUp = 0x40;
constexpr std::uint8_t kAckByte = 0x06;
constexpr std::uint8_t kNakByte = 0x15;
// Streamed radios: what starts the command mode and the receiving of blocks,
// and what restarts the radio from the command mode.
constexpr std::uint8_t kStreamConfigMode = 0x30;
constexpr std::uint8_t kStreamReceive = 0x60;
constexpr std::uint8_t kStreamRestart[3] = {0x38, 0x01, 0x39};
// A streamed block frame is a header, a mark, a block number, kBlockSize data bytes and one 8-bit
// sum of everything before it.
constexpr std::size_t kStreamFrameSize = 3 + kBlockSize + 1;
}  // namespace

CSimRadio::CSimRadio(SimProtocol protocol, std::vector<std::uint8_t> memory, int lastEepromBlock, int blockCount)
    : protocol_(protocol), memory_(std::move(memory)), lastEepromBlock_(lastEepromBlock), blockCount_(blockCount) {
  if (memory_.size() < kImageBufferSize) memory_.resize(kImageBufferSize, 0xFF);
}

void CSimRadio::PowerOn(Micros now) {
  // Returns to waiting for a wake-up with an empty frame, so half a frame from before can't join
  // the next one.
  powerOnAt_.reset();
  // Switched off, it forgot the answers it held.
  heldForNext_.clear();
  if (repeatPowerUp_) nextPowerUp_ = now + *repeatPowerUp_;
  state_ = State::kWaitingWakeUp;
  frame_.clear();
  output_.push_back(PowerUpByte());
}

void CSimRadio::Advance(Micros now) {
  // Noise goes first, then held bytes due by now, then a power-on, so a reply due at this instant
  // comes out ahead of the power-up byte.
  AdvanceNoise(now);
  while (!held_.empty() && held_.front().first <= now) {
    output_.push_back(held_.front().second);
    held_.pop_front();
  }
  if (powerCycle_.exchange(false) || (powerOnAt_ && *powerOnAt_ <= now)) PowerOn(now);
  AdvanceAlign(now);
}

void CSimRadio::AdvanceNoise(Micros now) {
  if (!noiseEvery_) return;
  // Bytes that mean nothing to either protocol's reader.
  static constexpr std::uint8_t kNoise[] = {0x5A, 0x00, 0xFF, 0x13, 0x82, 0x7E, 0x06, 0x15};
  if (!noiseStarted_) {
    noiseStarted_ = true;
    nextNoise_ = now + *noiseEvery_;
  }
  const bool talking = !talk_.empty();
  // Noise only comes from a radio that is off or set to talk, and other due slots are skipped.
  // With a period of 10, nextNoise_ 20 and now 55 move nextNoise_ to 50, and the loop step makes
  // it 60, past now.
  for (; nextNoise_ <= now; nextNoise_ += *noiseEvery_) {
    if (state_ != State::kOff && !talking) {
      nextNoise_ += (now - nextNoise_) / *noiseEvery_ * *noiseEvery_;
      continue;
    }
    // strayBytes_ is shared with EmitStray, so the cycle through talk_ or kNoise carries on past
    // stray bursts.
    const auto at = static_cast<std::size_t>(strayBytes_);
    output_.push_back(talking ? static_cast<std::uint8_t>(talk_[at % talk_.size()]) : kNoise[at % std::size(kNoise)]);
    ++strayBytes_;
  }
}

void CSimRadio::Hold(std::uint8_t byte, Micros at) {
  // Goes after every byte due at the same time or earlier, so held_ stays in time order and bytes
  // for one instant leave in the order given.
  auto it = held_.end();
  while (it != held_.begin() && std::prev(it)->first > at) --it;
  held_.insert(it, {at, byte});
}

void CSimRadio::Emit(const std::vector<std::uint8_t>& reply, std::optional<SimFault> fault) {
  const Micros delay = faultDelay_;
  // kHeld keeps the whole reply for the next request. kTailHeld sends all but the last byte now,
  // so a 5-byte reply gives 4 bytes and keeps 1.
  if (fault == SimFault::kHeld || fault == SimFault::kTailHeld) {
    const std::size_t kept = fault == SimFault::kHeld || reply.empty() ? 0 : reply.size() - 1;
    for (std::size_t i = 0; i < kept; ++i) {
      if (answerDelay_ > 0)
        Hold(reply[i], now_ + answerDelay_);
      else
        output_.push_back(reply[i]);
    }
    heldForNext_.insert(heldForNext_.end(), reply.begin() + static_cast<std::ptrdiff_t>(kept), reply.end());
    return;
  }
  // kSplit sends the first half on time and the rest after answerDelay_ plus the fault's delay, or
  // 100,000 µs: a 5-byte reply gives bytes 0 and 1 now and 2 to 4 later. kLate holds every byte by
  // its delay alone.
  const std::size_t half = fault == SimFault::kSplit ? reply.size() / 2 : reply.size();
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (fault == SimFault::kLate)
      Hold(reply[i], now_ + (delay > 0 ? delay : lateDelay_));
    else if (i >= half)
      Hold(reply[i], now_ + answerDelay_ + (delay > 0 ? delay : 100'000));
    else if (answerDelay_ > 0)
      Hold(reply[i], now_ + answerDelay_);
    else
      output_.push_back(reply[i]);
  }
  if (fault == SimFault::kDuplicate) {
    for (const std::uint8_t b : reply) {
      if (answerDelay_ > 0)
        Hold(b, now_ + answerDelay_);
      else
        output_.push_back(b);
    }
  }
  if (fault == SimFault::kStray) EmitStray(delay);
}

void CSimRadio::EmitStray(Micros delay) {
  // Neither ACK, NAK, 'P' nor a frame command.
  for (int i = 0; i < kSimStrayBytes; ++i) {
    const auto byte = static_cast<std::uint8_t>(0xA0 + i);
    if (delay > 0)
      Hold(byte, now_ + delay);
    else
      output_.push_back(byte);
  }
  strayBytes_ += kSimStrayBytes;
}

void CSimRadio::ReleaseHeld() {
  // Called when the next ACK, NAK, complete block or good frame arrives, so the kept answer comes
  // out ahead of the new one.
  output_.insert(output_.end(), heldForNext_.begin(), heldForNext_.end());
  heldForNext_.clear();
}

// The earliest of the align event, a pending power-on, the first held byte and the next noise
// slot. Noise counts only once it has started and only while it would sound.
std::optional<CSimRadio::Micros> CSimRadio::NextEvent() const {
  std::optional<Micros> next = NextAlignEvent();
  auto take = [&next](std::optional<Micros> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  take(powerOnAt_);
  if (!held_.empty()) take(held_.front().first);
  if (noiseEvery_ && noiseStarted_ && (state_ == State::kOff || !talk_.empty())) take(nextNoise_);
  return next;
}

std::optional<SimFault> CSimRadio::FaultForReply() {
  // The first plan whose range holds the current reply index wins and each call counts one reply.
  // A word fault for replyWord_ with times left overrides the plan and uses up one time.
  std::optional<SimFault> fault;
  faultDelay_ = 0;
  for (const SimFaultPlan& plan : plans_) {
    if (replies_ >= plan.firstReply && replies_ < plan.firstReply + plan.count) {
      fault = plan.fault;
      faultDelay_ = plan.delay;
      break;
    }
  }
  ++replies_;
  for (BlockFault& own : wordFaults_) {
    if (own.number != replyWord_ || own.times <= 0) continue;
    --own.times;
    faultDelay_ = own.delay;
    return own.fault;
  }
  return fault;
}

std::optional<SimFault> CSimRadio::FaultForBlock(int number) {
  // Counts the reply as FaultForReply does; a block fault for this number with times left then
  // overrides and uses up one time.
  std::optional<SimFault> fault = FaultForReply();
  for (BlockFault& own : blockFaults_) {
    if (own.number != number || own.times <= 0) continue;
    --own.times;
    faultDelay_ = own.delay;
    return own.fault;
  }
  return fault;
}

void CSimRadio::PlanNext(SimFault fault, int count) {
  // A new plan replaces any earlier plan for the same fault: with replies_ 7 and count 3 it covers
  // replies 7 to 9, and count 0 only removes.
  std::erase_if(plans_, [fault](const SimFaultPlan& plan) { return plan.fault == fault; });
  if (count > 0) plans_.push_back({fault, replies_, count});
}

std::optional<SimFault> CSimRadio::PeekFault() const {
  // Looks at the plans and word faults for the reply about to go out without using a time or
  // counting the reply.
  for (const SimFaultPlan& plan : plans_)
    if (replies_ >= plan.firstReply && replies_ < plan.firstReply + plan.count) return plan.fault;
  for (const BlockFault& own : wordFaults_)
    if (own.number == replyWord_ && own.times > 0) return own.fault;
  return std::nullopt;
}

std::uint8_t CSimRadio::MemoryByte(std::size_t offset) const {
  return offset < memory_.size() ? memory_[offset] : 0xFF;
}

void CSimRadio::Receive(std::uint8_t byte, Micros now) {
  now_ = now;
  switch (state_) {
    case State::kOff:
      if (autoPowerOn_ && !powerOnAt_) powerOnAt_ = now + *autoPowerOn_;
      return;
    case State::kWaitingWakeUp:
      if (protocol_ == SimProtocol::kPolled) {
        if (byte == kPolledWakeUp) state_ = State::kListening;
        if (byte == kStreamConfigMode) {  // the raw '0' of alignment mode
          state_ = State::kAligning;
          frame_.clear();
        }
        return;
      }
      if (byte == kStreamWakeUp) {
        state_ = State::kListening;
        return;
      }
      if (byte == kStreamConfigMode) {
        state_ = State::kConfig;
        frame_.clear();
        restartMatched_ = 0;
        return;
      }
      [[fallthrough]];  // a streamed radio also starts on a bare request
    case State::kListening:
      if (protocol_ == SimProtocol::kPolled) {
        HandleFrameByte(byte);
      } else if (byte == kStreamReceive) {
        state_ = State::kReceiving;
        frame_.clear();
      } else if (byte == kRequest) {
        state_ = State::kStreaming;
        streamBlock_ = 0;
        streamFinished_ = false;
        SendStreamBlock();
      }
      return;
    case State::kStreaming:
      if (byte == kAckByte || byte == kNakByte) ReleaseHeld();
      // ACK moves on and finishes after the last block: with blockCount_ 4, the ACK of block 3
      // makes streamBlock_ 4 and ends the stream. NAK resends the same block.
      if (byte == kAckByte) {
        if (++streamBlock_ >= blockCount_) {
          streamFinished_ = true;
          state_ = State::kListening;
          return;
        }
        SendStreamBlock();
      } else if (byte == kNakByte) {
        SendStreamBlock();
      }
      return;
    case State::kConfig:
      HandleConfigByte(byte);
      return;
    case State::kReceiving:
      ReceiveStreamByte(byte, now);
      return;
    case State::kAligning:
      HandleAlignByte(byte, now);
      return;
    case State::kRestarting:
      return;
  }
}

std::uint16_t CSimRadio::Word(int address) const {
  const std::size_t at = 2 * static_cast<std::size_t>(address);
  // Low byte first: for word 3, byte 7 is the high byte and byte 6 the low.
  return static_cast<std::uint16_t>(MemoryByte(at + 1) << 8 | MemoryByte(at));
}

void CSimRadio::HandleConfigByte(std::uint8_t byte) {
  // The restart sequence is only matched where a frame could start. A byte that matches is
  // consumed, while one that breaks the match resets it and goes on to the frame parser.
  if (frame_.empty()) {
    if (byte == kStreamRestart[restartMatched_]) {
      if (++restartMatched_ == sizeof kStreamRestart) {
        // The radio restarts and says so.
        restartMatched_ = 0;
        state_ = State::kWaitingWakeUp;
        output_.push_back('P');
      }
      return;
    }
    restartMatched_ = 0;
  }
  HandleFrameByte(byte);
}

void CSimRadio::ReceiveStreamByte(std::uint8_t byte, Micros now) {
  if (frame_.empty() && (byte & 0xF0) != 0x20) return;  // waiting for a block header
  frame_.push_back(byte);
  if (frame_.size() < kStreamFrameSize) return;
  if (silentAfterBlocks_ && takenBlocks_ >= *silentAfterBlocks_) {
    frame_.clear();
    return;
  }
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < frame_.size(); ++i) sum = static_cast<std::uint8_t>(sum + frame_[i]);
  const bool good = frame_[1] == kStreamMark && sum == frame_.back();
  const int number = frame_[2];
  ReleaseHeld();
  const std::optional<SimFault> fault = FaultForBlock(number);
  // kSilence drops the frame unanswered, kStray answers with stray bytes instead of ACK or NAK,
  // and a bad mark or sum, or kNak, gets NAK.
  if (fault == SimFault::kSilence) {
    frame_.clear();
    return;
  }
  if (fault == SimFault::kStray) {
    frame_.clear();
    EmitStray(faultDelay_);
    return;
  }
  if (!good || fault == SimFault::kNak) {
    frame_.clear();
    AnswerStreamBlock(kNakByte, now);
    return;
  }
  const std::size_t base = kBlockSize * static_cast<std::size_t>(number);
  for (std::size_t i = 0; i < kBlockSize && base + i < memory_.size(); ++i) {
    // EEPROM blocks come with the bytes of each word swapped, as they go out.
    const std::size_t to = number <= lastEepromBlock_ ? (i ^ 1) : i;
    memory_[base + to] = frame_[3 + i];
  }
  writes_.push_back({SimWrite::kStreamBlock, number});
  ++takenBlocks_;
  frame_.clear();
  AnswerStreamBlock(kAckByte, now);
}

void CSimRadio::AnswerStreamBlock(std::uint8_t answer, Micros now) {
  if (!streamAnswerDelay_) {
    output_.push_back(answer);
    return;
  }
  Hold(answer, now + *streamAnswerDelay_);
}

void CSimRadio::SendStreamBlock() {
  const std::optional<SimFault> fault = FaultForReply();
  // streamBlock_ stays where it is, and the next ACK or NAK acts on it as though the block had
  // gone out.
  if (fault == SimFault::kSilence) return;
  ++streamedBlocks_;
  // The block that goes out: the one after, from a radio that skipped this
  // one; it still waits for this one's ACK or NAK.
  const int sent = fault == SimFault::kAheadNumber ? streamBlock_ + 1 : streamBlock_;
  std::uint8_t number = static_cast<std::uint8_t>(sent);
  if (fault == SimFault::kWrongNumber) number = static_cast<std::uint8_t>(blockCount_ + 5);
  const std::uint8_t mark = fault == SimFault::kBadLength ? kStreamMark + 1 : kStreamMark;
  std::uint8_t sum = static_cast<std::uint8_t>(kStreamHeader + mark + number);
  std::vector<std::uint8_t> reply{kStreamHeader, mark, number};
  const std::size_t base = kBlockSize * static_cast<std::size_t>(sent);
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    // EEPROM blocks go out with the bytes of each word swapped.
    const std::size_t from = sent <= lastEepromBlock_ ? (i ^ 1) : i;
    const std::uint8_t b = MemoryByte(base + from);
    reply.push_back(b);
    sum = static_cast<std::uint8_t>(sum + b);
  }
  // The sum covers header, mark, number and data; kTruncate leaves it off and kBadSum sends it one
  // too high.
  if (fault != SimFault::kTruncate)
    reply.push_back(fault == SimFault::kBadSum ? static_cast<std::uint8_t>(sum + 1) : sum);
  Emit(reply, fault);
}

void CSimRadio::HandleFrameByte(std::uint8_t byte) {
  // Not a command: noise or a stray echo.
  // A streamed radio's command mode is its alignment mode too.
  const bool aligning = state_ == State::kAligning || state_ == State::kConfig;
  // Only 0xF0 to 0xF3, or an align command byte while aligning, can start a frame. The length byte
  // counts what follows it, sum included, so F0 02, an address and a sum make a whole 4-byte read.
  if (frame_.empty() && (byte < 0xF0 || byte > 0xF3) && !(aligning && IsAlignCommandByte(byte))) return;
  frame_.push_back(byte);
  if (frame_.size() < 2) return;
  const std::size_t whole = static_cast<std::size_t>(frame_[1]) + 2;
  if (frame_.size() < whole) return;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < whole; ++i) sum = static_cast<std::uint8_t>(sum + frame_[i]);
  if (sum == frame_.back()) {
    ReleaseHeld();
    if (frame_[0] < 0xF0)
      AnswerAlignFrame();
    else
      AnswerFrame();
  }
  frame_.clear();
}

void CSimRadio::AnswerFrame() {
  if (silentAfterBlocks_ && takenBlocks_ >= *silentAfterBlocks_) return;
  const std::uint8_t cmd = frame_[0];
  const std::uint8_t len = frame_[1];
  switch (cmd) {
    case 0xF0: {
      if (len != 2) return;
      const std::size_t a = frame_[2];
      replyWord_ = static_cast<int>(a);
      SendFrame(cmd, {MemoryByte(2 * a + 1), MemoryByte(2 * a)});
      replyWord_ = -1;
      return;
    }
    case 0xF1: {
      if (len != 4) return;
      const std::size_t a = frame_[2];
      if (static_cast<int>(a) > lastEepromWord_) {
        lackedWords_.push_back(static_cast<int>(a));
        output_.push_back(kNakByte);
        return;
      }
      replyWord_ = static_cast<int>(a);
      // kForged answers as if written but leaves memory unchanged. Otherwise word 5 with high byte
      // 0x12 and low byte 0x34 stores 0x12 at offset 11 and 0x34 at offset 10, so Word(5) is
      // 0x1234.
      if (PeekFault() != SimFault::kForged) {
        memory_[2 * a + 1] = frame_[3];
        memory_[2 * a] = frame_[4];
        writes_.push_back({SimWrite::kWord, static_cast<int>(a), static_cast<std::uint16_t>(frame_[3] << 8 | frame_[4])});
      }
      // The reply is built first so a planned fault can change what it carries.
      std::vector<std::uint8_t> reply{frame_[3], frame_[4]};
      const bool misreported = std::find(misreported_.begin(), misreported_.end(), static_cast<int>(a)) != misreported_.end();
      if (PeekFault() == SimFault::kOtherValue || misreported) reply[1] = static_cast<std::uint8_t>(reply[1] + 1);
      SendFrame(cmd, reply);
      replyWord_ = -1;
      return;
    }
    case 0xF2: {
      if (len != 2) return;
      if (RefusesBlock(frame_[2] + FirstFlashBlock())) return;
      const std::size_t base = kBlockSize * static_cast<std::size_t>(frame_[2] + FirstFlashBlock());
      std::vector<std::uint8_t> data(kBlockSize);
      for (std::size_t i = 0; i < kBlockSize; ++i) data[i] = MemoryByte(base + i);
      SendFrame(cmd, data);
      return;
    }
    case 0xF3: {
      if (len != 0x82) return;
      if (RefusesBlock(frame_[2] + FirstFlashBlock())) return;
      const std::size_t base = kBlockSize * static_cast<std::size_t>(frame_[2] + FirstFlashBlock());
      const std::optional<SimFault> fault = FaultForBlock(frame_[2]);
      if (fault == SimFault::kSilence) return;
      if (fault == SimFault::kNak) {
        output_.push_back(kNakByte);
        return;
      }
      if (fault == SimFault::kForged) {
        output_.push_back(kAckByte);
        return;
      }
      for (std::size_t i = 0; i < kBlockSize && base + i < memory_.size(); ++i) memory_[base + i] = frame_[3 + i];
      writes_.push_back({SimWrite::kBlock, frame_[2]});
      ++takenBlocks_;
      Emit({kAckByte}, fault);
      return;
    }
    default:
      return;
  }
}

bool CSimRadio::HasBlock(int imageBlock) const {
  // No runs means every block exists. Runs are inclusive, so run 8 to 15 has block 15 but not 16.
  if (blockRuns_.empty()) return true;
  return std::any_of(blockRuns_.begin(), blockRuns_.end(),
                     [imageBlock](const auto& run) { return imageBlock >= run.first && imageBlock <= run.second; });
}

bool CSimRadio::RefusesBlock(int imageBlock) {
  if (HasBlock(imageBlock)) return false;
  lackedAsked_.push_back(imageBlock);
  output_.push_back(kNakByte);
  return true;
}

void CSimRadio::SendFrame(std::uint8_t cmd, const std::vector<std::uint8_t>& data) {
  const std::optional<SimFault> fault = FaultForReply();
  if (fault == SimFault::kSilence) return;
  // len counts the data and the sum, so two data bytes give 3. kBadLength raises len before the
  // sum is taken, so the sum still fits the wrong length.
  std::uint8_t len = static_cast<std::uint8_t>(data.size() + 1);
  if (fault == SimFault::kBadLength) ++len;
  std::uint8_t sum = static_cast<std::uint8_t>(cmd + len);
  std::vector<std::uint8_t> reply{cmd, len};
  // kGarbled flips the low bit of the first data byte but sums the original, so the sum fails. A
  // forged read sums the changed byte, so the frame checks out with a wrong value.
  for (std::size_t i = 0; i < data.size(); ++i) {
    // A forged write answer carries the value as written: only a read's bytes change.
    const bool forged = fault == SimFault::kForged && cmd != 0xF1;
    const bool changed = (fault == SimFault::kGarbled || forged) && i == 0;
    reply.push_back(changed ? static_cast<std::uint8_t>(data[i] ^ 0x01) : data[i]);
    sum = static_cast<std::uint8_t>(sum + (forged ? reply.back() : data[i]));
  }
  if (fault != SimFault::kTruncate) reply.push_back(fault == SimFault::kBadSum ? static_cast<std::uint8_t>(sum + 1) : sum);
  Emit(reply, fault);
}

std::string Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t limit) {
  // Names a size mismatch first, then up to limit differing offsets within the shorter length,
  // each with its two bytes; equal vectors give an empty string.
  std::string out;
  if (a.size() != b.size()) out += "sizes " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + "; ";
  std::size_t shown = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()) && shown < limit; ++i) {
    if (a[i] == b[i]) continue;
    char line[48];
    std::snprintf(line, sizeof line, "0x%04zX: %02X -> %02X; ", i, a[i], b[i]);
    out += line;
    ++shown;
  }
  return out;
}
