#include "link/AlignLink.h"

#include <algorithm>
#include <vector>

#include "model/MessageBox.h"

namespace {
constexpr std::uint32_t kFrameDrainMs = 3;
constexpr std::uint32_t kByteWriteMs = 100;
constexpr std::uint32_t kEchoReadMs = 200;
constexpr std::uint32_t kBytePauseMs = 2;
constexpr std::uint32_t kAckReadMs = 300;
constexpr std::uint32_t kMeterByteMs = 100;
constexpr std::uint32_t kAlignModeSettleMs = 1500;
// The settling after a restart is slept in pieces this long, so Esc is heard.
constexpr std::uint32_t kSettleSliceMs = 100;
constexpr int kMemoryResends = 5;
// Answers to one request asked for while the line is suspect, beyond the
// resends: to have its reads agree, or after bytes that were no answer to it.
constexpr int kAgreeingReads = 8;
constexpr int kConfirmSends = 5;
constexpr std::uint8_t kRawZero = '0';
// About the time one frame byte takes: written, echoed and paused after.
constexpr std::uint64_t kFrameByteMicros = 4'000;

// About a frame's time: how long a drain before it reads a line that keeps talking.
std::uint64_t FrameMicros(const std::uint8_t* frame) { return (frame[1] + 2u) * kFrameByteMicros; }

enum class Reply { kNone, kAck, kMeter };
// Which failures send the frame again.
enum class Resend { kNever, kAll, kWrongReply, kSendOrSilence, kSendError };
enum class Pause { kOnSuccess, kAfterReply, kAlways };

struct CommandRule {
  AlignCommand command;
  Family family;  // kUnknownFamily: both
  int args;
  Reply reply;
  std::uint32_t drainMs;
  int sends;
  Resend resend;
  std::uint32_t pauseMs;
  Pause pause;
  bool alwaysOk = false;  // the portable kAlignItem9 never fails
};

constexpr Family kBoth = kUnknownFamily;

// The command set: data bytes, reply, drain, greatest number of sends, what
// is resent, and the pause.
constexpr CommandRule kRules[] = {
    {kAlignSelectChannel, kBoth, 2, Reply::kAck, 0, 1, Resend::kNever, 10, Pause::kAfterReply},
    {kAlignReadMeter, kMobile, 0, Reply::kMeter, 5, 3, Resend::kAll, 20, Pause::kOnSuccess},
    {kAlignReadMeter, kPortable, 0, Reply::kMeter, 5, 3, Resend::kAll, 20, Pause::kOnSuccess},
    {kAlignLoadWork, kMobile, 4, Reply::kAck, 200, 3, Resend::kAll, 10, Pause::kOnSuccess},
    {kAlignLoadWork, kPortable, 1, Reply::kAck, 200, 3, Resend::kAll, 10, Pause::kOnSuccess},
    {kAlignLoadChannel, kMobile, 3, Reply::kAck, 5, 3, Resend::kWrongReply, 20, Pause::kOnSuccess},
    {kAlignLoadChannel, kPortable, 4, Reply::kAck, 5, 3, Resend::kWrongReply, 20, Pause::kOnSuccess},
    {kAlignKey, kMobile, 0, Reply::kAck, 20, 4, Resend::kSendOrSilence, 10, Pause::kAfterReply},
    {kAlignKey, kPortable, 1, Reply::kAck, 20, 4, Resend::kSendOrSilence, 10, Pause::kAfterReply},
    {kAlignEndItem, kBoth, 0, Reply::kAck, 20, 4, Resend::kAll, 10, Pause::kOnSuccess},
    {kAlignItem6, kMobile, 2, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kAlways},
    {kAlignItem6, kPortable, 0, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kAlways},
    {kAlignItem7, kMobile, 1, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kOnSuccess},
    {kAlignItem7, kPortable, 0, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kOnSuccess},
    {kAlignRestart, kBoth, 0, Reply::kNone, 0, 1, Resend::kNever, 0, Pause::kOnSuccess},
    {kAlignItem9, kMobile, 1, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kAlways},
    {kAlignItem9, kPortable, 0, Reply::kNone, 0, 1, Resend::kNever, 10, Pause::kAlways, true},
    {kAlignLoadItem, kMobile, 3, Reply::kAck, 0, 1, Resend::kNever, 0, Pause::kOnSuccess},
    {kAlignLoadItem, kPortable, 4, Reply::kAck, 0, 1, Resend::kNever, 0, Pause::kOnSuccess},
    {kAlignConfirm, kBoth, 0, Reply::kAck, 0, 1, Resend::kNever, 10, Pause::kAfterReply},
    {kAlignSwitch, kBoth, 1, Reply::kNone, 5, 3, Resend::kSendError, 10, Pause::kOnSuccess},
};

const CommandRule* RuleOf(std::uint8_t command, Family family) {
  for (const CommandRule& rule : kRules)
    if (rule.command == command && (rule.family == kBoth || rule.family == family)) return &rule;
  return nullptr;
}

bool ShouldResend(Resend resend, bool sendFailed, int result) {
  switch (resend) {
    case Resend::kNever:
      return false;
    case Resend::kAll:
      return true;
    case Resend::kWrongReply:
      return !sendFailed && result == kAlignWrongReply;
    case Resend::kSendOrSilence:
      return sendFailed || result != kAlignWrongReply;
    case Resend::kSendError:
      return sendFailed;
  }
  return false;
}

std::uint8_t Hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Lo(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
}  // namespace

std::uint8_t FrameChecksum(const std::uint8_t* frame) {
  std::uint8_t sum = static_cast<std::uint8_t>(frame[0] + frame[1]);
  for (int i = 0; i + 1 < frame[1]; ++i) sum = static_cast<std::uint8_t>(sum + frame[2 + i]);
  return sum;
}

int AlignArgCount(std::uint8_t command, Family family) {
  const CommandRule* rule = RuleOf(command, family);
  return rule ? rule->args : -1;
}

int CAlignLink::ReadCommByte(std::uint8_t& byte, std::uint32_t millis) {
  switch (link_.ReadByteWithin(byte, millis)) {
    case kLinkOk:
      return kAlignOk;
    case kLinkTimeout:
      return kAlignTimeout;
    default:
      return kAlignIoError;
  }
}

void CAlignLink::DropEcho(std::uint32_t millis) { link_.DropEcho(1, {millis, 0, millis, 0, 0}); }

int CAlignLink::WriteCommByte(std::uint8_t byte, std::uint32_t millis) {
  ISerialPort& port = link_.Port();
  port.SetTimeouts({millis, 0, 0, 0, millis});
  const int put = port.Write(&byte, 1);
  if (put < 0) return kAlignIoError;
  return put == 0 ? kAlignTimeout : kAlignOk;
}

void CAlignLink::Drain(std::uint32_t millis, const std::uint8_t* frame, int replyBytes) {
  link_.DrainInput(millis, FrameMicros(frame) + static_cast<std::uint64_t>(replyBytes) * kFrameByteMicros);
}

int CAlignLink::EndExchange(int result, bool framed, const std::uint8_t* read, std::size_t readCount) {
  const AnswerCame came = result == kAlignOk ? AnswerCame::kClean
                          : framed           ? AnswerCame::kGarbled
                                             : AnswerCame::kSpoiled;
  // A frame whose sum is right may still be two answers' pieces.
  if (!link_.Exchanges().End(came, std::vector<std::uint8_t>(read, read + readCount)) && result == kAlignOk)
    return kAlignWrongReply;
  return result;
}

int CAlignLink::SendAlignFrame(const std::uint8_t* frame) {
  Drain(kFrameDrainMs, frame);
  const int count = frame[1] + 1;  // command, length and the data bytes
  for (int i = 0; i < count; ++i) {
    const int r = WriteCommByte(frame[i], kByteWriteMs);
    DropEcho(kEchoReadMs);
    if (r != kAlignOk) return r;
    Sleep(kBytePauseMs);
  }
  Sleep(kBytePauseMs);
  const int r = WriteCommByte(FrameChecksum(frame), kByteWriteMs);
  DropEcho(kEchoReadMs);
  return r;
}

int CAlignLink::ReadOnce(const std::uint8_t* frame, std::vector<std::uint8_t>& reply) {
  link_.BeginRequest(frame[0], frame[2], RequestKind::kAgreedRead);
  int r = SendAlignFrame(frame);
  std::uint8_t sum = 0;
  std::size_t read = 0;
  for (; r == kAlignOk && read < reply.size(); ++read) {
    r = ReadCommByte(reply[read], 100);
    if (r != kAlignOk) break;
    if (read + 1 < reply.size()) sum = static_cast<std::uint8_t>(sum + reply[read]);
  }
  const bool framed = r == kAlignOk && reply[0] == frame[0] && reply[1] == reply.size() - 2;
  if (r == kAlignOk && (!framed || reply.back() != sum)) r = kAlignWrongReply;
  return EndExchange(r, framed, reply.data(), read);
}

int CAlignLink::ReadMemory(const std::uint8_t* frame, std::vector<std::uint8_t>& reply, ReadTrust trust) {
  CExchangeDiscipline& exchanges = link_.Exchanges();
  CReadAgreement agreement(exchanges);
  int asked = 0;
  // Once the radio has answered, a failed exchange is one of the agreement's
  // tries, not one of the read's resends.
  bool answered = false;
  const auto outOfAsks = [&] {
    if (++asked <= kAgreeingReads + exchanges.TriesForAnswersInPlace()) return false;
    if (!agreement.StartAfresh()) return true;
    asked = 0;
    return false;
  };
  for (int resend = 0;;) {
    // A read asked again and again is the caller's to end on Esc.
    if ((answered || resend > 0) && link_.PollEscape()) return kAlignTimeout;
    int r = ReadOnce(frame, reply);
    if (r == kAlignOk) {
      if (!answered && exchanges.OneAnswerStands(trust, reply.data() + 2, reply.size() - 3)) {
        exchanges.Stood(reply.data() + 2, reply.size() - 3);
        return kAlignOk;
      }
      answered = true;
      // A whole answer's command, length and sum follow from its data.
      if (agreement.Take(reply.data() + 2, reply.size() - 3)) return kAlignOk;
      if (outOfAsks()) return kAlignWrongReply;
      continue;
    }
    agreement.Broken();
    if (answered ? outOfAsks() : resend++ >= kMemoryResends) return r;
    // What comes after a time-out is read for the answer that was late.
    if (r == kAlignTimeout && exchanges.AnswersComeLate())
      exchanges.WaitForLateAnswer();
    else
      Drain(100, frame, static_cast<int>(reply.size()));
  }
}

int CAlignLink::ReadAlignWords(int first, int last, std::uint8_t* buffer, ReadTrust trust) {
  std::vector<std::uint8_t> reply(5);
  for (int a = first; a <= last; ++a) {
    const std::uint8_t frame[3] = {kCmdReadWord, 2, static_cast<std::uint8_t>(a)};
    const int r = ReadMemory(frame, reply, trust);
    if (r != kAlignOk) return r;
    buffer[2 * a] = reply[3];
    buffer[2 * a + 1] = reply[2];
  }
  return kAlignOk;
}

int CAlignLink::ReadRadioBlock(std::uint8_t wireBlock, std::uint8_t* destination, ReadTrust trust) {
  const std::uint8_t frame[3] = {kCmdReadBlock, 2, wireBlock};
  std::vector<std::uint8_t> reply(3 + kBlockSize);
  const int r = ReadMemory(frame, reply, trust);
  if (r != kAlignOk) return r;
  for (std::size_t i = 0; i < kBlockSize; ++i) destination[i] = reply[2 + i];
  return kAlignOk;
}

int CAlignLink::WriteAlignWord(std::uint8_t address, std::uint16_t value) {
  const std::uint8_t frame[5] = {kCmdWriteWord, 4, address, Hi(value), Lo(value)};
  for (int resend = 0;;) {
    if (link_.PollEscape()) return kAlignTimeout;  // nothing goes out after Esc
    link_.BeginRequest(kCmdWriteWord, address);
    int r = SendAlignFrame(frame);
    std::uint8_t reply[5] = {};
    std::size_t read = 0;
    for (; r == kAlignOk && read < 5; ++read) {
      r = ReadCommByte(reply[read], 200);
      if (r != kAlignOk) break;
    }
    if (r == kAlignOk) {
      const std::uint8_t sum = static_cast<std::uint8_t>(reply[0] + reply[1] + reply[2] + reply[3]);
      if (reply[0] != kCmdWriteWord || reply[1] != 3)
        r = kAlignWrongReply;
      else if (reply[2] != Hi(value) || reply[3] != Lo(value))
        r = kAlignValueMismatch;
      else if (reply[4] != sum)
        r = kAlignWrongReply;
    }
    // Another word's value is an answer not this request's: its own is owed.
    r = EndExchange(r, false, reply, read);
    if (r == kAlignOk) {
      const std::uint8_t readFrame[3] = {kCmdReadWord, 2, address};
      r = CheckWritten(readFrame, frame + 3, 2);
    }
    if (r == kAlignOk) {
      Sleep(2);
      return kAlignOk;
    }
    if (resend++ >= kMemoryResends || link_.PollEscape()) return r;
    Drain(200, frame, 5);
  }
}

int CAlignLink::WriteAlignBlock(std::uint8_t wireBlock, const std::uint8_t* data) {
  std::vector<std::uint8_t> frame(3 + kBlockSize);
  frame[0] = kCmdWriteBlock;
  frame[1] = 0x82;
  frame[2] = wireBlock;
  for (std::size_t i = 0; i < kBlockSize; ++i) frame[3 + i] = data[i];
  for (int resend = 0;;) {
    if (link_.PollEscape()) return kAlignTimeout;  // nothing goes out after Esc
    link_.BeginRequest(kCmdWriteBlock, wireBlock);
    int r = SendAlignFrame(frame.data());
    std::uint8_t answer = 0;
    if (r == kAlignOk) r = ReadCommByte(answer, 200);
    // A refusal is an answer in step; any other byte is not the radio's.
    if (r == kAlignOk && answer == kNak) {
      link_.Exchanges().End(AnswerCame::kClean);
      r = kAlignWrongReply;
    } else {
      const bool read = r == kAlignOk;
      if (r == kAlignOk && answer != kAck) r = kAlignWrongReply;
      r = EndExchange(r, false, &answer, read && answer != kAck ? 1 : 0);
    }
    if (r == kAlignOk) {
      const std::uint8_t readFrame[3] = {kCmdReadBlock, 2, wireBlock};
      r = CheckWritten(readFrame, data, kBlockSize);
    }
    if (r == kAlignOk) {
      Sleep(10);
      return kAlignOk;
    }
    if (resend++ >= kMemoryResends || link_.PollEscape()) return r;
    Drain(200, frame.data(), 1);
  }
}

int CAlignLink::CheckWritten(const std::uint8_t* readFrame, const std::uint8_t* written, std::size_t size) {
  if (!link_.Exchanges().MetFault()) return kAlignOk;
  std::vector<std::uint8_t> reply(3 + size);
  const int r = ReadMemory(readFrame, reply, ReadTrust::kTwoAgreeing);
  if (r != kAlignOk) return r;
  return std::equal(written, written + size, reply.begin() + 2) ? kAlignOk : kAlignValueMismatch;
}

int CAlignLink::UpdateChecksumWord(std::uint8_t* words, const RadioMemoryMap& own) {
  const int checksumWord = own.checkWord;
  const std::uint16_t sum = own.CheckWordOf(words);
  const int r = WriteAlignWord(static_cast<std::uint8_t>(checksumWord), sum);
  if (r != kAlignOk) {
    ShowMessageBox("!! communication error !!\r\n");
    return r;
  }
  words[2 * checksumWord] = Lo(sum);
  words[2 * checksumWord + 1] = Hi(sum);
  return kAlignOk;
}

int CAlignLink::EnterAlignMode() {
  for (;;) {
    std::uint8_t byte = 0;
    const int r = ReadAlignByte(byte);
    if (r == kAlignTimeout) return kAlignIoError;  // Esc
    if (r != kAlignOk) {
      // A failing port must not spin; Esc is still seen on the next turn.
      Sleep(10);
      continue;
    }
    if (byte == kNak) return kAlignWrongReply;
    if (byte == 'P') break;
  }
  const int r = WriteCommByte(kRawZero, kByteWriteMs);
  DropEcho(100);
  if (r != kAlignOk) return r;
  Sleep(kAlignModeSettleMs);
  return kAlignOk;
}

int CAlignLink::WaitRadioRestart() {
  ILinkClock& clock = link_.Clock();
  const std::uint64_t start = clock.NowMicros();
  // Up to 20 s for the radio to come back, and its settling: Esc ends
  // either at once (as a read ends on Esc).
  for (;;) {
    if (link_.PollEscape()) return kAlignTimeout;
    if (clock.NowMicros() - start > kAlignRestartLimitMicros) return kAlignNoRestart;
    std::uint8_t byte = 0;
    if (ReadCommByte(byte, 10) != kAlignOk) continue;
    if (byte == kNak) return kAlignWrongReply;
    if (byte != 'P') continue;
    const int w = WriteCommByte(kRawZero, kByteWriteMs);
    if (w != kAlignOk) return w;
    for (std::uint32_t slept = 0; slept < kAlignModeSettleMs; slept += kSettleSliceMs) {
      if (link_.PollEscape()) return kAlignTimeout;
      Sleep(std::min(kSettleSliceMs, kAlignModeSettleMs - slept));
    }
    int r = kAlignOk;
    for (int send = 0; send < kConfirmSends; ++send) {
      if (link_.PollEscape()) return kAlignTimeout;
      r = Command(kAlignConfirm);
      if (r == kAlignOk) return kAlignOk;
      Sleep(20);
    }
    return r;
  }
}

int CAlignLink::Command(std::uint8_t command, std::initializer_list<std::uint8_t> args, std::uint8_t* reply) {
  const CommandRule* rule = RuleOf(command, family_);
  if (rule == nullptr || static_cast<int>(args.size()) != rule->args) return kAlignWrongReply;
  std::uint8_t frame[8] = {command, static_cast<std::uint8_t>(args.size() + 1)};
  int at = 2;
  for (const std::uint8_t b : args) frame[at++] = b;
  return Exchange(command, frame, reply);
}

int CAlignLink::Exchange(std::uint8_t command, const std::uint8_t* frame, std::uint8_t* reply) {
  const CommandRule& rule = *RuleOf(command, family_);
  CExchangeDiscipline& exchanges = link_.Exchanges();
  const AnswerShape shape = rule.reply == Reply::kMeter
                                ? AnswerShape::Frame(command, static_cast<std::uint8_t>(AlignMeterBytes(family_) + 1))
                                : AnswerShape::AckOrNak();
  // One request per frame: a resend is the same request.
  const int key = 0x10000 | command << 8 | FrameChecksum(frame);
  // The unkey's answer must be its own: an earlier command's late ACK would
  // say the transmitter is off while it is not.
  const bool ownAnswer = command == kAlignEndItem;
  const int replyBytes = rule.reply == Reply::kMeter ? AlignMeterBytes(family_) + 3 : 1;
  int asked = 0;
  for (int send = 1;; ++send) {
    // After Esc no command goes out: the action it was part of is over, and
    // the unkey that ends an item comes as an action of its own. (A frame
    // sent after Esc would be garbled besides: its echoes are not waited for.)
    if (link_.PollEscape()) return kAlignTimeout;
    if (rule.reply != Reply::kNone)
      exchanges.Begin(key, shape, ownAnswer && send == 1 ? RequestKind::kOwnAnswer : RequestKind::kAnswer,
                      FrameMicros(frame));
    int r = SendAlignFrame(frame);
    const bool sendFailed = r != kAlignOk;
    bool replied = false;
    std::vector<std::uint8_t> consumed;
    AnswerCame came = AnswerCame::kClean;
    if (!sendFailed && rule.reply == Reply::kAck) {
      std::uint8_t answer = 0;
      r = ReadCommByte(answer, kAckReadMs);
      replied = r == kAlignOk;
      // A refusal is an answer in step; a missing or other byte leaves the
      // radio's own answer possibly still to come.
      if (!replied || (answer != kAck && answer != kNak)) came = AnswerCame::kSpoiled;
      if (replied && came == AnswerCame::kSpoiled) consumed.push_back(answer);
      if (replied && answer != kAck) r = kAlignWrongReply;
    } else if (!sendFailed && rule.reply == Reply::kMeter) {
      bool framed = false;
      r = ReadMeterReply(command, reply, framed);
      replied = r != kAlignTimeout && r != kAlignIoError;
      // A reply whole but for its sum was the radio's own.
      if (r != kAlignOk) came = framed ? AnswerCame::kGarbled : AnswerCame::kSpoiled;
    }
    if (sendFailed) came = AnswerCame::kSpoiled;
    if (rule.reply != Reply::kNone) exchanges.End(came, consumed);
    // Bytes that are no answer to this command (a radio one behind gives the
    // previous command's) are no failure of the radio's: the command, which
    // sets what it sets however often it comes, is asked again apart from
    // its sends, a few times at most.
    if (r != kAlignOk && replied && came == AnswerCame::kSpoiled && asked < kAgreeingReads) {
      ++asked;
      --send;
      Drain(rule.drainMs, frame, replyBytes);
      continue;
    }
    if (rule.alwaysOk) r = kAlignOk;
    const bool pause = rule.pause == Pause::kAlways || (rule.pause == Pause::kAfterReply && replied) ||
                       r == kAlignOk;
    if (r == kAlignOk || send >= rule.sends || !ShouldResend(rule.resend, sendFailed, r)) {
      if (pause) Sleep(rule.pauseMs);
      return r;
    }
    Drain(rule.drainMs, frame, replyBytes);
  }
}

int CAlignLink::ReadMeterReply(std::uint8_t command, std::uint8_t* reply, bool& framed) {
  const int count = AlignMeterBytes(family_);
  std::uint8_t bytes[12] = {};
  const int total = count + 3;
  framed = false;
  for (int i = 0; i < total; ++i) {
    const int r = ReadCommByte(bytes[i], kMeterByteMs);
    if (r != kAlignOk) return r;
  }
  framed = bytes[0] == command && bytes[1] == count + 1;
  std::uint8_t sum = 0;
  for (int i = 0; i + 1 < total; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
  if (bytes[0] != command || bytes[1] != count + 1 || bytes[total - 1] != sum) return kAlignWrongReply;
  if (reply != nullptr)
    for (int i = 0; i < count; ++i) reply[i] = bytes[2 + i];
  return kAlignOk;
}

int CAlignLink::SelectChannel(int channel) {
  const std::uint16_t c = static_cast<std::uint16_t>(channel);
  return Command(kAlignSelectChannel, {Hi(c), Lo(c)});
}

int CAlignLink::SendRawZero() {
  WriteCommByte(0x00, kByteWriteMs);
  // Its echo is taken here, as every frame byte's is: left in the input, a
  // late echo would be read as the next frame's echo and shift its reply.
  DropEcho(kEchoReadMs);
  Sleep(10);
  return kAlignOk;
}

int CAlignLink::Restart(bool wait) {
  const int r = Command(kAlignRestart);
  if (r != kAlignOk || !wait) return r;
  return WaitRadioRestart();
}
