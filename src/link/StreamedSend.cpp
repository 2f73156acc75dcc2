// The streamed send: the radio switched off and on, its own words read and
// the older VHF radio's configuration block patched in its service mode, then
// the blocks pushed one by one, each confirmed or refused.
#include "link/RadioSender.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "link/AlignLink.h"
#include "link/SendShared.h"
#include "model/MessageBox.h"

namespace {
constexpr const char* kCommunicationError = "Communication Error";
constexpr const char* kNoResponse = " No response from radio ";
constexpr std::uint8_t kStreamUhfGroup = 0x60;  // mobile model group of a UHF radio

constexpr std::uint8_t kStreamConfigMode = 0x30;
constexpr std::uint8_t kStreamWakeUp = 0x20;
constexpr std::uint8_t kStreamReceive = 0x60;
constexpr std::uint8_t kStreamBlockMark = 0x82;
constexpr std::uint8_t kStreamRestart[3] = {0x38, 0x01, 0x39};
constexpr std::size_t kConfigTableAt = 5;
constexpr std::uint8_t kConfigOldMark[2] = {0x05, 0x3C};
// What the configuration block of the older streamed radios gets in bytes 5..116.
constexpr std::uint8_t kConfigTable[112] = {
    0x05, 0x14, 0x85, 0x8A, 0x8A, 0x85, 0x90, 0x93, 0x25, 0x81, 0x14, 0x05, 0xC8, 0x84, 0x88, 0x86,
    0x87, 0x8D, 0x8F, 0x1F, 0x81, 0x0E, 0x05, 0xE6, 0x83, 0x86, 0x07, 0x87, 0x8A, 0x8B, 0x16, 0x81,
    0x0B, 0x06, 0x04, 0x82, 0x84, 0x07, 0x85, 0x86, 0x87, 0x0D, 0x81, 0x08, 0x06, 0x22, 0x81, 0x82,
    0x05, 0x83, 0x83, 0x83, 0x06, 0x81, 0x02, 0x06, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x06, 0x5E, 0x01, 0x04, 0x86, 0x03, 0x04, 0x03, 0x8D, 0x00, 0x00, 0x06, 0x7C, 0x02,
    0x0A, 0x8A, 0x05, 0x06, 0x05, 0x93, 0x00, 0x00, 0x06, 0x9A, 0x03, 0x12, 0x8C, 0x06, 0x08, 0x07,
    0x9B, 0x00, 0x04, 0x06, 0xB8, 0x05, 0x19, 0x88, 0x08, 0x0A, 0x08, 0xA1, 0x00, 0x0A, 0x07, 0x08,
};
constexpr int kConfigReadRepeats = 9;
constexpr int kConfigWriteAttempts = 10;
constexpr int kConfigAnswerReads = 3;
constexpr int kRestartRepeats = 5;
constexpr int kRestartReads = 10;
constexpr int kStreamAnswerReads = 10;
constexpr int kStreamBlockSends = 10;  // sends of one block the radio does not take, in a row
constexpr std::size_t kStreamEchoCount = kBlockSize + 4;
// A radio that is on answers a block within milliseconds.
constexpr std::uint64_t kStreamAnswerMicros = 3'000'000;
constexpr std::uint64_t kEscPollMicros = 300'000;
// A streamed block's request, apart from every frame command's.
constexpr int kStreamBlockKey = 0x20000;
}  // namespace

int CRadioSender::StreamedSend() {
  // Only mobile radios stream their memory.
  if (settings_.family == kPortable) {
    status_.Beep();
    ShowMessageBox("Hardware configuration mismatched!");
    return kTransferFailed;
  }
  const auto header = static_cast<std::uint8_t>(StreamedSendBlocks(settings_.manufacturerMode));
  int first = 0;
  int limit = header;
  if (settings_.oneBlockText) {
    const int r = PlanStreamedBlock(header, first);
    if (r != kTransferDone) return r;
    limit = first + 1;
  }
  // The records carry the editor's byte edits (it unpacks the image after
  // each), so a pack keeps them; but with nothing else in the records the
  // image goes out as edited.
  if (!settings_.layout.rawImageEdited || (hooks_.recordsBeyondImage && hooks_.recordsBeyondImage(image_.data()))) {
    const int r = CheckData();
    if (r != kTransferDone) return r;
    if (hooks_.packScreens && hooks_.packScreens(image_.data()) == 0) return kTransferFailed;
  }
  if (hooks_.recordFields) fields_ = hooks_.recordFields(kMobile);

  status_.SetProgressRange(limit);
  int r = StreamWakeUp();
  if (r != kTransferDone) return r;
  // The radio checks its settings words by the 8-bit sum of their bytes.
  SetImageWord(own_.checkWord, own_.CheckWordOf(image_.data()));

  // A streamed radio has no validity marker: from the first block on it is
  // half-written until the last one is taken.
  markedInvalid_ = true;
  for (int b = first; b < limit; ++b) {
    r = StreamBlock(header, b, limit);
    if (r != kTransferDone) return r;
  }
  markedInvalid_ = false;
  link_.ShowBlockCounter(kSendCounter, limit, limit);
  status_.Beep();
  status_.SetProgress(limit);
  link_.Sleep(2000);
  return kTransferDone;
}

int CRadioSender::StreamWakeUp() {
  const int comPort = settings_.layout.comPortIndex;
  status_.Beep();
  const int awaited = link_.AwaitPowerOn(kPowerOnLine2, comPort);
  if (awaited != kTransferDone) return awaited;
  // The radio keeps its own alignment and identity, read in its service
  // mode; only the VHF radios carry the configuration block that may need
  // the table.
  const bool keepsWords = !settings_.manufacturerMode;
  const bool patches = fields_.modelGroup != kStreamUhfGroup;
  if (keepsWords || patches) {
    int r = EnterServiceMode();
    if (r == kTransferDone && keepsWords) r = KeepRadioWords();
    if (r == kTransferDone && patches) r = PatchConfigBlock();
    if (r == kTransferDone) r = LeaveServiceMode();
    if (r != kTransferDone) return r;
  }
  std::uint8_t echo = 0;
  link_.Sleep(50);
  if (!link_.SendByte(kStreamWakeUp)) return link_.ReportLeadFailure(comPort);
  link_.ReadByte(echo);
  link_.Sleep(1500);
  if (!link_.SendByte(kStreamReceive)) return link_.ReportLeadFailure(comPort);
  link_.ReadByte(echo);
  return kTransferDone;
}

int CRadioSender::EnterServiceMode() {
  std::uint8_t echo = 0;
  link_.Sleep(50);
  if (!link_.SendByte(kStreamConfigMode)) return link_.ReportLeadFailure(settings_.layout.comPortIndex);
  link_.ReadByteLong(echo);
  status_.SetStatusLine1("");
  status_.SetStatusLine2("");
  status_.SetStatusLine1("Please wait");
  link_.Sleep(1800);
  link_.Sleep(100);
  return kTransferDone;
}

int CRadioSender::KeepRadioWords() {
  // The summed words, and on every layout the mobile radio's own tuning
  // bytes, which run on past them to word 14, then the sequential tone
  // deviation and reference frequency the alignment stores in word 15, and
  // the identity word; word 1 for the product code the check word keeps in
  // its high byte.
  std::vector<int> kept;
  for (int w = own_.versionWord; w <= own_.identityWord; ++w) kept.push_back(w);
  kept.push_back(own_.validMarkerWord);
  // On a 128-word EEPROM the last word, which carries the validity marker of
  // the polled layouts, is the radio's too.
  if (own_.lastEepromWord != own_.validMarkerWord) kept.push_back(own_.lastEepromWord);
  // The word reads of the alignment start, which this mode answers.
  CAlignLink radio(link_, kMobile);
  std::vector<std::uint8_t> held(2 * static_cast<std::size_t>(own_.lastEepromWord + 1));
  for (const int w : kept) {
    if (link_.PollEscape()) return kTransferAborted;
    if (radio.ReadAlignWords(w, w, held.data(), ReadTrust::kAgreedOnceFaulted) == kAlignOk) continue;
    return link_.PollEscape() ? kTransferAborted : link_.ReportFailure(kCommunicationError);
  }
  for (const int w : kept) {
    if (w == own_.checkWord) continue;  // recomputed once the data is final
    image_[2u * w] = held[2u * w];
    image_[2u * w + 1] = held[2u * w + 1];
  }
  image_[own_.productCodeByte] = held[own_.productCodeByte];
  return kTransferDone;
}

int CRadioSender::PatchConfigBlock() {
  // The configuration block is the radio's adjustment copy (0x37 at either EEPROM end).
  const std::uint8_t configWire = own_.WireBlockOf(own_.copyBlocks[0]);
  // Read the block by hand, a byte at a time as the radio wants it here.
  const std::uint8_t request[4] = {kCmdReadBlock, 0x02, configWire,
                                   static_cast<std::uint8_t>(kCmdReadBlock + 0x02 + configWire)};
  std::uint8_t block[kBlockSize];
  // The block goes back into the radio: once the transfer has met a fault
  // it stands only on two answers in a row that agree.
  std::vector<std::uint8_t> earlier;
  for (int repeats = 0;; ++repeats) {
    // Seconds go by in these exchanges: Esc is heard between the bytes.
    if (link_.PollEscape()) return kTransferAborted;
    if (repeats > kConfigReadRepeats) return link_.ReportFailure(kCommunicationError);
    link_.BeginRequest(kCmdReadBlock, configWire);
    for (std::size_t i = 0; i < sizeof request; ++i) {
      if (i > 0) link_.Sleep(20);
      if (!link_.SendByte(request[i])) return link_.ReportFailure(kCommunicationError);
      link_.DropEcho(1, kLongReadTimeouts);
    }
    if (link_.EndRequest(link_.ReceiveFrame(kCmdReadBlock, 0x81, block)) == kLinkOk) {
      link_.Sleep(55);
      const bool agreed = std::equal(earlier.begin(), earlier.end(), block) && !earlier.empty();
      if (agreed || !link_.Exchanges().MetFault()) break;
      earlier.assign(block, block + kBlockSize);
      continue;
    }
    earlier.clear();
    link_.DiscardReply();
    link_.Sleep(100);
  }

  if (block[kConfigTableAt] == kConfigOldMark[0] && block[kConfigTableAt + 1] == kConfigOldMark[1]) {
    std::memcpy(block + kConfigTableAt, kConfigTable, sizeof kConfigTable);
    link_.Sleep(200);
    std::uint8_t frame[3 + kBlockSize];
    frame[0] = kCmdWriteBlock;
    frame[1] = 0x82;
    frame[2] = configWire;
    std::memcpy(frame + 3, block, kBlockSize);
    std::uint8_t sum = 0;
    for (const std::uint8_t b : frame) sum = static_cast<std::uint8_t>(sum + b);
    bool written = false;
    bool lastTimedOut = false;
    for (int attempt = 0; attempt < kConfigWriteAttempts && !written; ++attempt) {
      link_.BeginRequest(kCmdWriteBlock, configWire);
      for (const std::uint8_t b : frame) {
        if (link_.PollEscape()) return kTransferAborted;
        link_.Sleep(20);
        if (!link_.SendByte(b)) return link_.ReportFailure(kCommunicationError);
        link_.DropEcho(1, kShortReadTimeouts);
      }
      link_.Sleep(50);
      if (!link_.SendByte(sum)) return link_.ReportFailure(kCommunicationError);
      link_.DropEcho(1, kShortReadTimeouts);
      for (int read = 0; read < kConfigAnswerReads; ++read) {
        std::uint8_t answer = 0;
        const int r = link_.ReadByte(answer);
        lastTimedOut = r == kLinkTimeout;
        const bool inStep = r == kLinkOk && (answer == kAck || answer == kNak);
        const bool trusted = link_.Exchanges().End(inStep ? AnswerCame::kClean : AnswerCame::kSpoiled);
        if (r != kLinkOk) break;
        if (answer == kAck) written = trusted;
        if (inStep) break;
      }
    }
    if (!written) return link_.ReportFailure(lastTimedOut ? kNoResponse : kCommunicationError);
  }
  return kTransferDone;
}

int CRadioSender::LeaveServiceMode() {
  // Restart the radio; it says 'P' when it is back.
  const int comPort = settings_.layout.comPortIndex;
  link_.Sleep(200);
  for (int repeats = 0;; ++repeats) {
    if (link_.PollEscape()) return kTransferAborted;
    // Bytes left of earlier exchanges are no answer to this restart.
    link_.DrainInput(0);
    for (std::size_t i = 0; i < sizeof kStreamRestart; ++i) {
      if (i > 0) link_.Sleep(20);
      link_.SendByte(kStreamRestart[i]);
    }
    bool timedOut = false;
    for (int read = 0; read < kRestartReads; ++read) {
      std::uint8_t answer = 0;
      const int r = link_.ReadByte(answer);
      if (r == kLinkFailed) return link_.ReportLeadFailure(comPort);
      if (r == kLinkTimeout) {
        timedOut = true;
        break;
      }
      if (answer == 'P') break;
    }
    if (!timedOut) {
      // Restarted, the radio owes no answer to its service mode's requests.
      link_.Exchanges().RadioRestarted(false);
      return kTransferDone;
    }
    if (repeats >= kRestartRepeats) return link_.ReportFailure(kCommunicationError);
    link_.Sleep(200);
  }
}

int CRadioSender::StreamBlock(std::uint8_t header, int block, int shownTotal) {
  const int lastEeprom = settings_.layout.mobile.map.lastEepromBlock;
  std::uint8_t frame[3 + kBlockSize];
  frame[0] = header;
  frame[1] = kStreamBlockMark;
  frame[2] = static_cast<std::uint8_t>(block);
  for (std::size_t i = 0; i < kBlockSize; ++i) {
    // EEPROM blocks travel with the bytes of each word swapped, as the radio streams them.
    const std::size_t from = block <= lastEeprom ? (i ^ 1) : i;
    frame[3 + i] = image_[kBlockSize * static_cast<std::size_t>(block) + from];
  }
  std::uint8_t sum = 0;
  for (const std::uint8_t b : frame) sum = static_cast<std::uint8_t>(sum + b);

  // A block counts as taken only on the radio's own 0x06: a refusal, and
  // bytes that are no answer at all, send it again.
  for (int tries = 0;; ++tries) {
    if (tries == kStreamBlockSends) return ReportHalfWritten(kCommunicationError);
    status_.SetStatusLine1("");
    status_.SetStatusLine2("");
    status_.SetStatusLine1("Please wait");
    link_.Sleep(55);
    link_.ShowBlockCounter(kSendCounter, block, shownTotal);
    status_.SetProgress(block);
    link_.Sleep(55);
    // Stray bytes after an earlier block's answer must not pass for this
    // block's echo and answer.
    link_.Exchanges().Begin(kStreamBlockKey | block, AnswerShape::AckOrNak());
    for (const std::uint8_t b : frame)
      if (!link_.SendByte(b)) return ReportHalfWritten(kCommunicationError);
    link_.Sleep(55);
    if (!link_.SendByte(sum)) return ReportHalfWritten(kCommunicationError);
    for (std::size_t i = 0; i < kStreamEchoCount; ++i) {
      std::uint8_t echo = 0;
      const int r = link_.ReadByteLong(echo);
      // No echo: the lead is not connected, and no answer will come either.
      if (r != kLinkOk) return ReportHalfWritten(kNoResponse);
    }
    const std::uint64_t deadline = link_.Clock().NowMicros() + kStreamAnswerMicros;
    std::vector<std::uint8_t> noise;
    for (int read = 0; read < kStreamAnswerReads; ++read) {
      std::uint8_t answer = 0;
      int r = kLinkTimeout;
      // Esc is heard between short reads; a radio that stays silent is given up.
      while (r == kLinkTimeout) {
        if (link_.PollEscape()) return kTransferAborted;
        const std::uint64_t now = link_.Clock().NowMicros();
        if (now >= deadline) return ReportHalfWritten(kNoResponse);
        r = link_.ReadByteBefore(answer, std::min(deadline, now + kEscPollMicros));
      }
      if (r == kLinkFailed) return ReportHalfWritten(kNoResponse);
      if (answer != kAck && answer != kNak) {
        noise.push_back(answer);
        continue;
      }
      // Noise ahead of the answer spoils the line. An ACK an earlier try of
      // this block may have left is the radio's taking the same block: each
      // try carries its number.
      if (!noise.empty()) link_.Exchanges().Came(noise);
      noise.clear();
      link_.Exchanges().End(AnswerCame::kClean);
      if (answer == kAck) return kTransferDone;
      break;
    }
    // Bytes that are no answer: the block's own may still come.
    if (!noise.empty()) link_.Exchanges().End(AnswerCame::kSpoiled, noise);
  }
}

int CRadioSender::ReportHalfWritten(const char* reason) {
  link_.ReportFailure(kDownloadError);
  status_.SetStatusLine2(reason);
  return kTransferFailed;
}
