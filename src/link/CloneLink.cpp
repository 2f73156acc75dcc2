#include "link/CloneLink.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/FreshStart.h"
#include "model/MessageBox.h"

// Set by the fresh start below.
bool g_cloneOk;
std::array<std::uint8_t, 8> g_radioPassword;

namespace {
// No transfer completed yet, no password known.
void FreshCloneState() {
  g_cloneOk = false;
  g_radioPassword.fill(0);
}
const FreshStartReset kFreshStart(&FreshCloneState);
}  // namespace

namespace {
// Frame data goes out in pieces this long, each piece's echo read back before
// the next, so the driver never holds more than one piece of unread echoes.
constexpr std::size_t kFramePiece = 16;
constexpr std::uint32_t kBytePauseMicros = 200;
// What the PC answers a polled radio's 'P' with.
constexpr std::uint8_t kPolledWakeUp = 0x40;
// A pause between two bytes longer than this ends a run of talk on the line.
constexpr std::uint64_t kTalkPauseMicros = 10'000;
// Tries of one read, besides the answers owed it may have to outlast.
constexpr int kAgreeingReads = 6;
// Bytes of one drain kept to be read for owed answers: a block answer and more.
constexpr std::size_t kDrainKept = 1024;

AnswerShape AnswerShapeOf(std::uint8_t command) {
  switch (command) {
    case kCmdReadWord:
    case kCmdWriteWord:
      return AnswerShape::Frame(command, 3);
    case kCmdReadBlock:
      return AnswerShape::Frame(command, 0x81);
    default:
      return AnswerShape::AckOrNak();
  }
}
}  // namespace

CCloneLink::CCloneLink(ISerialPort& port, ILinkClock& clock, const std::atomic<bool>& cancel, ICloneStatus& status)
    : port_(port), clock_(clock), cancel_(&cancel), status_(status) {}

bool CCloneLink::OpenCommPort() {
  if (!port_.Open()) {
    const std::string reason = port_.OpenFailure();
    ShowMessageBox(reason.empty() ? "Open err" : "Open err\n" + reason, kMsgOk, "err");
    return false;
  }
  port_.SetTimeouts(kWriteTimeouts);
  return true;
}

void CCloneLink::CloseCommPort() { port_.Close(); }

bool CCloneLink::SendByte(std::uint8_t byte) {
  port_.SetTimeouts(kWriteTimeouts);
  const bool written = port_.Write(&byte, 1) == 1;
  DelayMicroseconds(kBytePauseMicros);
  return written;
}

bool CCloneLink::SendBytes(const std::uint8_t* data, std::size_t count) {
  port_.SetTimeouts(kWriteTimeouts);
  return port_.Write(data, count) == static_cast<int>(count);
}

int CCloneLink::ReadOne(const CommTimeouts& timeouts, std::uint8_t& byte) {
  port_.SetTimeouts(timeouts);
  const int got = port_.Read(&byte, 1);
  if (got < 0) return kLinkFailed;
  if (got == 0) return kLinkTimeout;
  echoMissing_ = false;
  return kLinkOk;
}

int CCloneLink::ReadByte(std::uint8_t& byte) { return ReadOne(kShortReadTimeouts, byte); }

int CCloneLink::ReadByteLong(std::uint8_t& byte) { return ReadOne(kLongReadTimeouts, byte); }

int CCloneLink::ReadByteWithin(std::uint8_t& byte, std::uint32_t millis) {
  return ReadOne({millis, 0, millis, 0, 0}, byte);
}

int CCloneLink::ReadByteBefore(std::uint8_t& byte, std::uint64_t deadlineMicros) {
  const std::uint64_t now = clock_.NowMicros();
  const std::uint64_t left = deadlineMicros > now ? deadlineMicros - now : 0;
  return ReadByteWithin(byte, static_cast<std::uint32_t>(std::max<std::uint64_t>(1, (left + 999) / 1000)));
}

int CCloneLink::RecoverReadByte(std::uint8_t& byte) {
  port_.SetTimeouts(kShortReadTimeouts);
  byte = 0;
  for (;;) {
    if (PollEscape()) return kLinkTimeout;
    const int got = port_.Read(&byte, 1);
    if (got < 0) return kLinkFailed;
    if (got == 1) {
      echoMissing_ = false;
      return kLinkOk;
    }
  }
}

bool CCloneLink::PollEscape() { return cancel_->load(); }

const std::atomic<bool>& CCloneLink::HearEscFrom(const std::atomic<bool>& cancel) {
  const std::atomic<bool>& before = *cancel_;
  cancel_ = &cancel;
  return before;
}

void CCloneLink::DelayMicroseconds(std::uint32_t micros) { clock_.SleepMicros(micros); }

void CCloneLink::Sleep(std::uint32_t millis) { clock_.SleepMicros(static_cast<std::uint64_t>(millis) * 1000); }

void CCloneLink::DropEcho(std::size_t count, const CommTimeouts& timeouts) {
  port_.SetTimeouts(echoMissing_ || PollEscape() ? CommTimeouts{0, 0, 0, 0, 0} : timeouts);
  std::uint8_t echo[kFramePiece + 1];
  const int got = port_.Read(echo, std::min(count, sizeof echo));
  if (got >= 0) echoMissing_ = got == 0;
}

int CCloneLink::SendFrame(std::uint8_t cmd, std::uint8_t len, const std::uint8_t* data) {
  if (!SendByte(cmd) || !SendByte(len)) return kLinkFailed;
  DropEcho(2, kWriteTimeouts);
  std::uint8_t sum = static_cast<std::uint8_t>(cmd + len);
  const std::size_t count = len > 0 ? len - 1u : 0u;
  std::size_t unread = 0;
  for (std::size_t at = 0; at < count; at += kFramePiece) {
    const std::size_t piece = count - at < kFramePiece ? count - at : kFramePiece;
    for (std::size_t i = 0; i < piece; ++i) sum = static_cast<std::uint8_t>(sum + data[at + i]);
    SendBytes(data + at, piece);
    if (piece == kFramePiece)
      DropEcho(kFramePiece, kWriteTimeouts);
    else
      unread = piece;
  }
  if (!SendByte(sum)) return kLinkFailed;
  DropEcho(unread + 1, kWriteTimeouts);
  return kLinkOk;
}

int CCloneLink::ReceiveFrame(std::uint8_t cmd, std::uint8_t len, std::uint8_t* data) {
  frameWhole_ = false;
  frameBytes_.clear();
  std::uint8_t byte = 0;
  auto take = [&](std::uint8_t& into) {
    const int r = ReadByte(into);
    if (r == kLinkOk) frameBytes_.push_back(into);
    return r;
  };
  int r = take(byte);
  if (r != kLinkOk) return r;
  if (byte != cmd) return kLinkFailed;
  r = take(byte);
  if (r != kLinkOk) return r;
  if (byte != len) return kLinkFailed;
  std::uint8_t sum = static_cast<std::uint8_t>(cmd + len);
  for (int i = 0; i + 1 < len; ++i) {
    r = take(data[i]);
    if (r != kLinkOk) return r;
    sum = static_cast<std::uint8_t>(sum + data[i]);
  }
  r = take(byte);
  if (r != kLinkOk) return r;
  frameWhole_ = true;
  return byte == sum ? kLinkOk : kLinkFailed;
}

int CCloneLink::EndRequest(int result) {
  const AnswerCame came = result == kLinkOk ? AnswerCame::kClean
                          : frameWhole_     ? AnswerCame::kGarbled
                                            : AnswerCame::kSpoiled;
  // A frame whose sum is right may still be two answers' pieces.
  if (!exchanges_.End(came, frameBytes_) && result == kLinkOk) return kLinkFailed;
  return result;
}

int CCloneLink::ReadOnce(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data) {
  BeginRequest(command, address, RequestKind::kAgreedRead);
  if (SendFrame(command, 2, &address) != kLinkOk) return kLinkFailed;
  return EndRequest(ReceiveFrame(command, len, data));
}

int CCloneLink::ReadMemory(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data,
                           ReadTrust trust) {
  const std::size_t size = len - 1u;
  CReadAgreement agreement(exchanges_);
  int r = kLinkFailed;
  // Once the radio has answered, an exchange that fails is one of the
  // read's tries: the caller's limit counts reads that could not stand
  // after all their tries, not every answer the line spoiled while each
  // read is asked twice or more. A first exchange that fails is the
  // caller's to count, as on a clean line.
  for (int tries = 0;; ++tries) {
    if (tries >= 1 + kAgreeingReads + exchanges_.TriesForAnswersInPlace()) {
      if (!agreement.StartAfresh()) break;
      tries = 1;
    }
    // A read asked again and again is the caller's to end on Esc.
    if (tries > 0 && PollEscape()) return kLinkTimeout;
    r = ReadOnce(command, address, len, data);
    if (tries == 0 && r != kLinkOk) return r;
    if (r != kLinkOk) {
      agreement.Broken();
      // On a line whose answers come late rather than not at all, the ask's
      // own answer is awaited before the read asks again.
      if (r == kLinkFailed)
        DiscardReply();
      else if (exchanges_.AnswersComeLate())
        exchanges_.WaitForLateAnswer();
      continue;
    }
    if (agreement.Empty() && exchanges_.OneAnswerStands(trust, data, size)) {
      exchanges_.Stood(data, size);
      return kLinkOk;
    }
    if (agreement.Take(data, size)) return kLinkOk;
  }
  return r == kLinkOk ? kLinkFailed : r;
}

int CCloneLink::ReadWord(std::uint8_t address, std::uint16_t& word, ReadTrust trust) {
  std::uint8_t reply[2];
  const int r = ReadMemory(kCmdReadWord, address, 3, reply, trust);
  if (r != kLinkOk) return r;
  word = static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
  return kLinkOk;
}

int CCloneLink::WriteWord(std::uint8_t address, std::uint16_t value, bool noVerify) {
  const std::uint8_t request[3] = {address, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  BeginRequest(kCmdWriteWord, address);
  if (SendFrame(kCmdWriteWord, 4, request) != kLinkOk) return kLinkFailed;
  std::uint8_t reply[2];
  const int r = EndRequest(ReceiveFrame(kCmdWriteWord, 3, reply));
  if (r != kLinkOk) return r;
  if (!noVerify && static_cast<std::uint16_t>(reply[0] << 8 | reply[1]) != value) return kLinkFailed;
  return kLinkOk;
}

int CCloneLink::ReadBlock(std::uint8_t wireBlock, std::uint8_t* block, ReadTrust trust) {
  return ReadMemory(kCmdReadBlock, wireBlock, 0x81, block, trust);
}

int CCloneLink::WriteBlock(const std::uint8_t* frame) {
  BeginRequest(kCmdWriteBlock, frame[0]);
  if (SendFrame(kCmdWriteBlock, 0x82, frame) != kLinkOk) return kLinkFailed;
  std::uint8_t answer = 0;
  int r = ReadByte(answer);
  // A refusal is an answer in step; any other byte is not the radio's.
  const bool inStep = r == kLinkOk && (answer == kAck || answer == kNak);
  std::vector<std::uint8_t> consumed;
  if (r == kLinkOk && !inStep) consumed.push_back(answer);
  if (!exchanges_.End(inStep ? AnswerCame::kClean : AnswerCame::kSpoiled, consumed) && r == kLinkOk) r = kLinkFailed;
  if (r != kLinkOk) return r;
  return answer == kAck ? kLinkOk : kLinkFailed;
}

void CCloneLink::DiscardReply() { DrainInput(kShortReadTimeouts.readTotalConstant); }

bool CCloneLink::DrainInput(std::uint32_t quietMillis, std::uint64_t talkMicros) {
  const bool quiet = DrainOnly(quietMillis, talkMicros);
  exchanges_.Came(drainedBytes_, drainedAfterQuiet_);
  return quiet;
}

bool CCloneLink::DrainUntilOwedCame(std::uint32_t quietMillis, std::uint64_t talkMicros) {
  const bool quiet = DrainOnly(quietMillis, talkMicros, DrainEnd::kOwedCame);
  exchanges_.Came(drainedBytes_, drainedAfterQuiet_);
  return quiet;
}

bool CCloneLink::DrainUntilAnAnswer(std::uint32_t quietMillis, bool quietBefore) {
  const bool quiet = DrainOnly(quietMillis, kDrainLimitMicros, DrainEnd::kAnAnswer, quietBefore);
  exchanges_.Came(drainedBytes_, drainedAfterQuiet_);
  return quiet;
}

bool CCloneLink::DrainOnly(std::uint32_t quietMillis, std::uint64_t talkMicros, DrainEnd end, bool quietBefore) {
  drained_ = 0;
  drainedBytes_.clear();
  drainedAfterQuiet_.clear();
  const std::uint64_t start = clock_.NowMicros();
  const std::uint64_t quietMicros = 1000ull * quietMillis;
  std::uint64_t quietSince = start;
  // Since when bytes have come with no pause between them.
  std::uint64_t talkingSince = start;
  for (;;) {
    if (PollEscape()) return false;
    const std::uint64_t now = clock_.NowMicros();
    if (now - start >= kDrainLimitMicros) return false;
    // Each read ends in time for Esc to be heard.
    const std::uint64_t until = std::min({quietSince + quietMicros, start + kDrainLimitMicros, now + 300'000});
    const auto millis = static_cast<std::uint32_t>(until > now ? (until - now + 999) / 1000 : 0);
    std::uint8_t byte = 0;
    const int r = ReadOne({millis, 0, millis, 0, 0}, byte);
    if (r == kLinkFailed) return false;
    if (r == kLinkOk) {
      ++drained_;
      const std::uint64_t at = clock_.NowMicros();
      if (at - quietSince > kTalkPauseMicros || (quietBefore && drained_ == 1)) {
        talkingSince = at;
        if (drainedBytes_.size() < kDrainKept) drainedAfterQuiet_.push_back(drainedBytes_.size());
      }
      if (drainedBytes_.size() < kDrainKept) drainedBytes_.push_back(byte);
      if (end == DrainEnd::kOwedCame && exchanges_.AllOwedCame(drainedBytes_)) return true;
      if (end == DrainEnd::kAnAnswer && exchanges_.HoldsAnAnswer(drainedBytes_)) return true;
      quietSince = at;
      if (at - talkingSince >= talkMicros) return false;
      continue;
    }
    if (clock_.NowMicros() >= quietSince + quietMicros) return true;
  }
}

void CCloneLink::BeginRequest(std::uint8_t command, std::uint8_t address, RequestKind kind) {
  exchanges_.Begin(command << 8 | address, AnswerShapeOf(command), kind);
}

int CCloneLink::AwaitPowerOn(const std::string& line2, int comPortIndex) {
  status_.SetStatusLine1("Switch radio OFF, then");
  status_.SetStatusLine2(line2);
  for (;;) {
    std::uint8_t byte = 0;
    const int r = RecoverReadByte(byte);
    if (r == kLinkTimeout) return kTransferAborted;
    if (r == kLinkFailed) return ReportLeadFailure(comPortIndex);
    if (byte == 'P') return kTransferDone;
  }
}

int CCloneLink::AwakePolledRadio(const std::string& line2, int comPortIndex) {
  const int awaited = AwaitPowerOn(line2, comPortIndex);
  if (awaited != kTransferDone) return awaited;
  // A radio just switched on owes no answer to what was asked before, and
  // a request it did not answer while off was no fault of the line's.
  exchanges_.RadioRestarted(true);
  std::uint8_t echo = 0;
  if (!SendByte(kPolledWakeUp)) return ReportLeadFailure(comPortIndex);
  ReadByte(echo);
  status_.SetStatusLine1("");
  status_.SetStatusLine2("");
  return kTransferDone;
}

int CCloneLink::ReportLeadFailure(int comPortIndex) {
  status_.Beep();
  status_.SetStatusLine1("Check that lead is");
  status_.SetStatusLine2("connected to COM" + std::to_string(comPortIndex + 1));
  return kTransferFailed;
}

int CCloneLink::ReportFailure(const std::string& line1) {
  status_.Beep();
  status_.SetStatusLine1(line1);
  return kTransferFailed;
}

int CCloneLink::CountRetry(int linkResult, int& failures, int& timeouts, int limit, const std::string& failText) {
  if (linkResult == kLinkFailed) {
    if (++failures > limit) return ReportFailure(failText);
    DiscardReply();
  } else if (++timeouts > limit) {
    return ReportFailure(failText);
  }
  return kTransferDone;
}

void CCloneLink::ShowBlockCounter(const char* format, int block, int total) {
  char text[64];
  std::snprintf(text, sizeof text, format, block, total);
  status_.SetBlockCounter(text);
}
