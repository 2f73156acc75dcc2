// The polled send (0xF0-0xF3 frames) of either family: the radio woken and
// identified, its alignment data and identity kept, the validity marker
// around the EEPROM words, the patches and the flash blocks.
#include "link/RadioSender.h"

#include <algorithm>
#include <cstring>

#include "link/SendShared.h"
#include "model/Digits.h"
#include "model/MessageBox.h"

namespace {
constexpr const char* kDownloadErrorBox = "Download Error!";
constexpr const char* kUploadError = " Upload Error!";
constexpr const char* kHardwareMismatch = "Hardware configuration mismatched!";

// The validity marker: invalid while the radio is being written.
constexpr std::uint16_t kMarkerInvalid = 0xFFFF;
constexpr std::uint16_t kMarkerValid = 0xA55A;

// Limits of trouble before a send gives up.
constexpr int kWordFailureLimit = 10;
constexpr int kBlockFailureLimit = 20;
constexpr int kProbeFailureLimit = 20;
// Rounds of writing again what a read-back found the radio does not hold.
constexpr int kReadBackRounds = 3;

// Model bits the send compares.
constexpr std::uint16_t kRadioKindMask = 0x7000;   // of word 124
constexpr std::uint16_t kModelWordBit = 0x4000;    // bit 6 of word 124's high byte
constexpr std::uint8_t kModelByteBit = 0x40;       // the same bit of the record's model byte

// Words written without reading the value back: the radio changes them itself.
constexpr bool WrittenUnverified(int w) { return w == 15 || (w >= 54 && w <= 58); }

// An adjustment copy the radio never filled carries "Yc" after two 0xFF.
constexpr std::size_t kBlankMarkAt = 123;
constexpr std::uint8_t kBlankMark[4] = {0xFF, 0xFF, 0x59, 0x63};
}  // namespace

// Mobile and portable sends are one routine; these are their differences.
// The patches, the patch condition and block 3's mode bits are the memory
// map's (SendPatches, PatchCondition, SentBlockEdit).
struct SendFamilyTraits {
  Family family;
  bool checksProductWord;       // word 1's product code must be a mobile one
  std::uint16_t modelBits;      // bits of word 16 that must equal the model group
  bool writesWord122;
  bool hasServiceSerial;
};

namespace {
constexpr SendFamilyTraits kMobileSend{kMobile, true, 0x60, true, true};
constexpr SendFamilyTraits kPortableSend{kPortable, false, 0x80, false, false};
const SendFamilyTraits& TraitsOf(Family family) { return family == kPortable ? kPortableSend : kMobileSend; }
}  // namespace

bool CRadioSender::IsBlankAdjustCopy(const std::uint8_t* adjust) const {
  return std::equal(std::begin(kBlankMark), std::end(kBlankMark), adjust + kBlankMarkAt);
}

int CRadioSender::Counted(int linkResult, int limit, const char* failText) {
  retried_ = true;
  // A radio that has gone quiet is retried for seconds: Esc must still be heard.
  if (link_.PollEscape()) return kTransferAborted;
  return link_.CountRetry(linkResult, errors_, timeouts_, limit, failText);
}

int CRadioSender::PutWord(int w, std::uint16_t value, bool verify) {
  for (;;) {
    const int r = link_.WriteWord(static_cast<std::uint8_t>(w), value, !verify);
    if (r == kLinkOk) {
      timeouts_ = 0;
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
      NoteWritten(false, w, bytes, 2, verify);
      return kTransferDone;
    }
    if (const int retry = Counted(r, kWordFailureLimit, kDownloadError); retry != kTransferDone) return retry;
  }
}

int CRadioSender::GetWord(int w, std::uint16_t& value, const char* failText) {
  for (;;) {
    // Nothing is written yet: Esc here ends the send with the radio untouched.
    if (link_.PollEscape()) return kTransferAborted;
    // The words read here are kept and summed into what is written.
    const int r = link_.ReadWord(static_cast<std::uint8_t>(w), value, ReadTrust::kAgreedOnceFaulted);
    link_.Sleep(3);
    if (r == kLinkOk) {
      timeouts_ = 0;
      return kTransferDone;
    }
    if (const int retry = Counted(r, kWordFailureLimit, failText); retry != kTransferDone) return retry;
  }
}

bool CRadioSender::MetFault() const { return retried_ || link_.Exchanges().MetFault(); }

void CRadioSender::NoteWritten(bool block, int address, const std::uint8_t* bytes, std::size_t size, bool checked) {
  written_.push_back({block, address, std::vector<std::uint8_t>(bytes, bytes + size), checked});
  if (!firstFaulted_ && MetFault()) firstFaulted_ = written_.size() - 1;
}

int CRadioSender::ReadAgreed(bool block, int address, std::vector<std::uint8_t>& bytes, const char* failText) {
  bytes.assign(block ? kBlockSize : 2u, 0);
  errors_ = 0;
  for (;;) {
    if (link_.PollEscape()) return kTransferAborted;
    std::uint16_t word = 0;
    const int r = block ? link_.ReadBlock(WireBlockOf(address), bytes.data(), ReadTrust::kTwoAgreeing)
                        : link_.ReadWord(static_cast<std::uint8_t>(address), word, ReadTrust::kTwoAgreeing);
    if (r == kLinkOk) {
      if (!block) bytes = {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
      timeouts_ = 0;
      return kTransferDone;
    }
    const int retry = Counted(r, block ? kBlockFailureLimit : kWordFailureLimit, failText);
    if (retry != kTransferDone) return retry;
  }
}

int CRadioSender::ReadBackWritten() {
  if (!firstFaulted_ && MetFault()) firstFaulted_ = written_.size();
  if (!firstFaulted_) return kTransferDone;
  // The write before the fault came to light is read back too: its answer
  // may be the one that was not the radio's.
  for (int round = 0;; ++round) {
    const std::size_t from = std::max(readBack_, *firstFaulted_ > 0 ? *firstFaulted_ - 1 : 0);
    const std::size_t to = written_.size();
    std::vector<Written> wrong;
    for (std::size_t i = from; i < to; ++i) {
      const Written& w = written_[i];
      // Only the last write of a word or block is what the radio must hold.
      const bool writtenAgain = std::any_of(written_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            written_.begin() + static_cast<std::ptrdiff_t>(to), [&](const Written& o) {
                                              return o.block == w.block && o.address == w.address;
                                            });
      if (!w.checked || writtenAgain) continue;
      std::vector<std::uint8_t> held;
      if (const int r = ReadAgreed(w.block, w.address, held, kDownloadError); r != kTransferDone) return r;
      if (held != w.bytes) wrong.push_back(w);
    }
    readBack_ = to;
    if (wrong.empty()) return kTransferDone;
    if (round == kReadBackRounds) return link_.ReportFailure(kDownloadError);
    for (const Written& w : wrong) {
      const int r = w.block ? PutBlock(w.address, w.bytes.data())
                            : PutWord(w.address, static_cast<std::uint16_t>(w.bytes[0] << 8 | w.bytes[1]));
      if (r != kTransferDone) return r;
    }
  }
}

int CRadioSender::ReadOnce(int w, std::uint16_t& value) {
  if (link_.ReadWord(static_cast<std::uint8_t>(w), value) == kLinkOk) return kTransferDone;
  status_.Beep();
  ShowMessageBox(kDownloadErrorBox);
  return kTransferFailed;
}

// ---- the send ----

int CRadioSender::PolledSend() {
  int r = CheckData();
  if (r != kTransferDone) return r;
  image_[kDisplayOptionsByte] |= kDisplayOptionsSentBit;
  r = WakePolledRadio();
  if (r != kTransferDone) return r;
  r = IdentifyRadio();
  if (r != kTransferDone) return r;
  return Dispatch();
}

int CRadioSender::WakePolledRadio() {
  std::uint16_t value = 0;
  int r = link_.ReadWord(own_.identityWord, value);
  link_.Sleep(50);
  if (r == kLinkOk) return kTransferDone;
  const int awaited = link_.AwakePolledRadio(kPowerOnLine2, settings_.layout.comPortIndex);
  if (awaited != kTransferDone) return awaited;
  for (;;) {
    if (link_.PollEscape()) return kTransferAborted;
    r = link_.ReadWord(own_.identityWord, value);
    if (r == kLinkOk) {
      timeouts_ = 0;
      return kTransferDone;
    }
    if (const int retry = Counted(r, kProbeFailureLimit, kDownloadError); retry != kTransferDone) return retry;
  }
}

int CRadioSender::IdentifyRadio() {
  std::uint16_t model = 0, value = 0;
  if (ReadOnce(own_.modelWord, model) != kTransferDone) return kTransferFailed;
  const std::uint16_t kind = model & kRadioKindMask;
  bool matches = false;
  if (settings_.family == kPortable) {
    if (ReadOnce(own_.identityWord, value) != kTransferDone) return kTransferFailed;
    const std::uint8_t code = value & 0xFF;
    matches = (kind == 0x3000 || kind == 0x1000) && (code == kFamilyPortableUhf || code == kFamilyPortableVhf);
  } else {
    if (ReadOnce(own_.productCodeByte / 2, value) != kTransferDone) return kTransferFailed;
    matches = (kind == 0x2000 || kind == 0) && IsMobileProductCode(static_cast<std::uint8_t>(value >> 8));
    // Only the blocks the radio has and the data carries, by their product codes.
    own_ = own_.ForProductCode(static_cast<std::uint8_t>(value >> 8)).ForProductCode(image_[area::kProductCode]);
    if (ReadOnce(own_.identityWord, value) != kTransferDone) return kTransferFailed;
    const std::uint8_t code = value & 0xFF;
    matches = matches && (code == kFamilyMobileVhf || code == kFamilyMobileUhf);
  }
  if (matches || settings_.manufacturerMode) return kTransferDone;
  status_.Beep();
  ShowMessageBox(kHardwareMismatch);
  return kTransferFailed;
}

PolledPlan CRadioSender::FullSendPlan() const {
  const bool manufacturer = settings_.manufacturerMode;
  PolledPlan plan;
  // The band block (the first flash block) goes only in manufacturer mode,
  // and so do the radio's tune points and adjustment copy, from where the
  // data file keeps them.
  plan.counterStart = manufacturer ? own_.firstFlashBlock : own_.firstFlashBlock + 1;
  for (const int b : own_.Blocks()) {
    if (b < plan.counterStart) continue;
    if (!manufacturer && own_.IsCopyBlock(b)) continue;
    plan.blocks.push_back(b);
  }
  if (Layout().romEditorMode) {
    // The memory editor's send writes the blocks its dump shows as they are,
    // none a read left unread (the image holds the fill there, not the
    // radio's bytes), and of those the data leaves unused only the ones its
    // keys changed: a loaded file does not say which blocks its read left
    // alone, so those are decided as any send decides them.
    plan.writesTypedBlocks = true;
    std::erase_if(plan.blocks, [this](int b) {
      return settings_.unreadBlocks.test(static_cast<std::size_t>(own_.FileBlockOf(b)));
    });
  }
  // The counter runs to the radio's last flash block, or past its 5-Tone area.
  plan.displayTotal = std::max(own_.lastFlashBlock, own_.tailLast) + 1;
  plan.firstWord = 0;
  plan.lastWord = own_.lastEepromWord;
  return plan;
}

int CRadioSender::Dispatch() {
  PolledPlan plan = FullSendPlan();
  if (settings_.oneBlockText) {
    const int r = PlanOneBlock(plan);
    if (r != kTransferDone) return r;
  }
  status_.SetProgressRange(plan.displayTotal);
  return SendPolled(TraitsOf(settings_.family), plan);
}

// ---- SendMobile / SendPortable ----

int CRadioSender::SendPolled(const SendFamilyTraits& traits, const PolledPlan& plan) {
  int r = CheckHardware(traits);
  if (r != kTransferDone) return r;
  r = FixAdjustChecksum(traits);
  if (r != kTransferDone) return r;
  std::array<std::uint8_t, kAdjustCopySize> adjust{};
  r = ReadAdjustBlocks(traits, adjust.data());
  if (r != kTransferDone) return r;
  r = TakeAlignmentData(traits, adjust.data());
  if (r != kTransferDone) return r;
  if (traits.hasServiceSerial && settings_.serviceMode) {
    r = WriteServiceSerial(adjust.data());
    if (r != kTransferDone) return r;
  }
  r = KeepRadioIdentity();
  if (r != kTransferDone) return r;

  // From here until the closing marker the radio says its memory is not to be trusted.
  const int marker = own_.validMarkerWord;
  if (const int put = PutWord(marker, kMarkerInvalid); put != kTransferDone) return put;
  markedInvalid_ = true;
  link_.Sleep(5);
  status_.SetStatusLine1("Please wait");
  status_.SetStatusLine2("");

  if (plan.writesWords) {
    r = WriteWords(traits, plan);
    if (r != kTransferDone) return r;
    if (plan.writesPatches) r = WritePatches(traits);
    if (r != kTransferDone) return r;
  }
  r = WriteBlocks(traits, plan);
  if (r != kTransferDone) return r;
  // A fault may have let an answer that was not the radio's pass for its
  // own: the radio is marked valid only once it holds what was written.
  r = ReadBackWritten();
  if (r != kTransferDone) return r;

  if (const int put = PutWord(marker, kMarkerValid); put != kTransferDone) return put;
  r = ReadBackWritten();
  if (r != kTransferDone) return r;
  markedInvalid_ = false;
  link_.ShowBlockCounter(kSendCounter, plan.displayTotal, plan.displayTotal);
  status_.SetProgress(plan.displayTotal);
  link_.Sleep(2000);
  status_.Beep();
  return kTransferDone;
}

int CRadioSender::CheckHardware(const SendFamilyTraits& traits) {
  if (hooks_.recordFields) fields_ = hooks_.recordFields(traits.family);
  const bool strict = !settings_.manufacturerMode;
  std::uint16_t value = 0;
  if (traits.checksProductWord) {
    if (ReadOnce(own_.productCodeByte / 2, value) != kTransferDone) return kTransferFailed;
    if (strict && !IsMobileProductCode(static_cast<std::uint8_t>(value >> 8))) {
      status_.Beep();
      ShowMessageBox("Production type mismatch!");
      return kTransferFailed;
    }
  }
  if (ReadOnce(own_.identityWord, value) != kTransferDone) return kTransferFailed;
  if (strict && (value & traits.modelBits) != fields_.modelGroup) {
    status_.Beep();
    ShowMessageBox(kHardwareMismatch);
    return kTransferFailed;
  }

  if (link_.PollEscape()) return kTransferAborted;
  std::uint8_t block[kBlockSize];
  const int savedErrors = errors_;
  errors_ = 0;
  for (;;) {
    const int r = link_.ReadBlock(WireBlockOf(2), block);
    if (r == kLinkOk) break;
    if (const int retry = Counted(r, kBlockFailureLimit, kDownloadError); retry != kTransferDone) return retry;
    link_.Sleep(5);
    if (link_.PollEscape()) return kTransferAborted;
  }
  errors_ = savedErrors;
  timeouts_ = 0;
  if (ReadOnce(own_.modelWord, value) != kTransferDone) return kTransferFailed;
  if (strict && ((value & kModelWordBit) != 0) != ((fields_.modelByte & kModelByteBit) != 0)) {
    status_.Beep();
    ShowMessageBox(kHardwareMismatch);
    return kTransferFailed;
  }
  return kTransferDone;
}

int CRadioSender::FixAdjustChecksum(const SendFamilyTraits&) {
  // The words the check sums, as the radio holds them.
  std::vector<std::uint8_t> held(2 * static_cast<std::size_t>(own_.checkHigh + 1));
  for (int w = own_.checkHigh; w >= own_.checkLow; --w) {
    std::uint16_t value = 0;
    if (const int got = GetWord(w, value, kDownloadError); got != kTransferDone) return got;
    held[2u * w] = static_cast<std::uint8_t>(value & 0xFF);
    held[2u * w + 1] = static_cast<std::uint8_t>(value >> 8);
    // The radio keeps its own alignment.
    if (!settings_.manufacturerMode) SetImageWord(w, value);
  }
  const int sumWord = own_.checkWord;
  std::uint16_t stored = 0;
  if (const int got = GetWord(sumWord, stored, kDownloadError); got != kTransferDone) return got;
  held[2u * sumWord] = static_cast<std::uint8_t>(stored & 0xFF);
  held[2u * sumWord + 1] = static_cast<std::uint8_t>(stored >> 8);
  const std::uint16_t sum = own_.CheckWordOf(held.data());
  if (stored == sum) return kTransferDone;
  status_.Beep();
  ShowMessageBox("Adjustment Data Checksum mismatched!");
  SetImageWord(sumWord, sum);
  return PutWord(sumWord, sum);
}

int CRadioSender::ReadAdjustBlocks(const SendFamilyTraits&, std::uint8_t* adjust) {
  const int savedErrors = errors_;
  errors_ = 0;
  for (int i = 0; i < own_.copyBlockCount; ++i) {
    const int block = own_.copyBlocks[static_cast<std::size_t>(i)];
    std::uint8_t* into = adjust + kBlockSize * static_cast<std::size_t>(i);
    for (;;) {
      // The copy goes back into the radio with the data.
      const int r = link_.ReadBlock(WireBlockOf(block), into, ReadTrust::kAgreedOnceFaulted);
      if (r == kLinkOk) break;
      if (const int retry = Counted(r, kBlockFailureLimit, kUploadError); retry != kTransferDone) return retry;
      link_.Sleep(10);
    }
    timeouts_ = 0;
  }
  errors_ = savedErrors;
  return kTransferDone;
}

int CRadioSender::TakeAlignmentData(const SendFamilyTraits& traits, std::uint8_t* adjust) {
  if (settings_.manufacturerMode) {
    if (hooks_.packScreens && hooks_.packScreens(image_.data()) == 0) return kTransferFailed;
    // The factory writes the words the check word sums from the data, as
    // packed: the check word goes with them, by the radio's rule.
    SetImageWord(own_.checkWord, own_.CheckWordOf(image_.data()));
  } else if (!Layout().romEditorMode) {
    if (hooks_.loadAdjustment) {
      if (IsBlankAdjustCopy(adjust))
        hooks_.loadAdjustment(traits.family, image_.data(),
                              image_.data() + kBlockSize * static_cast<std::size_t>(own_.copyFileBlocks[0]), 0);
      else
        hooks_.loadAdjustment(traits.family, image_.data(), adjust, 1);
    }
    std::uint16_t version = 0;
    if (link_.ReadWord(own_.versionWord, version, ReadTrust::kAgreedOnceFaulted) != kLinkOk)
      return link_.ReportFailure(kUploadError);
    SetImageWord(own_.versionWord, version);
    if (traits.hasServiceSerial && settings_.serviceMode && serial_.size() < kSerialDigitsAt + 1) {
      // A production run starts from the serial number of the data loaded;
      // a model prefix shown before it is not part of it.
      std::string text = hooks_.serialText ? hooks_.serialText() : std::string();
      if (text.size() >= kSerialPrefixLength + kSerialLength) text.erase(0, kSerialPrefixLength);
      text.resize(kSerialLength, '0');
      serial_ = text;
    }
    if (hooks_.unpackRadioInfo) hooks_.unpackRadioInfo(traits.family, image_.data(), adjust);
    if (hooks_.packScreens && hooks_.packScreens(image_.data()) == 0) return kTransferFailed;
  }
  if (hooks_.recordFields) fields_ = hooks_.recordFields(traits.family);
  return kTransferDone;
}

int CRadioSender::WriteServiceSerial(std::uint8_t* adjust) {
  if (serial_.size() < kSerialLength) serial_.resize(kSerialLength, '0');
  status_.SetStatusLine2("Serial No.(MAX 4 fig)");
  const std::string shown = serial_.substr(kSerialDigitsAt, kSerialDigits);
  std::optional<std::string> entered = shown;
  if (hooks_.askSerialNumber) entered = hooks_.askSerialNumber(shown);
  status_.SetStatusLine2("");
  if (!entered) return kTransferAborted;
  const std::string digits = SerialDigitsFromEntry(*entered);
  serial_.replace(kSerialDigitsAt, kSerialDigits, digits);
  if (hooks_.storeSerial) hooks_.storeSerial(serial_, adjust);

  const std::size_t inCopy = static_cast<std::size_t>(own_.serialCopyBytes[0]) / kBlockSize;
  std::uint8_t frame[1 + kBlockSize];
  frame[0] = WireBlockOf(own_.copyBlocks[inCopy]);
  std::memcpy(frame + 1, adjust + kBlockSize * inCopy, kBlockSize);
  const int savedErrors = errors_;
  errors_ = 0;
  for (;;) {
    const int r = link_.WriteBlock(frame);
    if (r == kLinkOk) break;
    if (const int retry = Counted(r, kBlockFailureLimit, kDownloadError); retry != kTransferDone) return retry;
    link_.Sleep(30);
  }
  errors_ = savedErrors;
  timeouts_ = 0;
  NoteWritten(true, own_.copyBlocks[inCopy], frame + 1, kBlockSize, true);
  // The next radio of the run gets the next number, whatever becomes of this send.
  serial_.replace(kSerialDigitsAt, kSerialDigits, NextSerialDigits(digits));
  serialTaken_ = true;
  if (hooks_.storeSerial) hooks_.storeSerial(serial_, nullptr);
  return kTransferDone;
}

int CRadioSender::KeepRadioIdentity() {
  std::uint16_t identity = 0;
  if (link_.ReadWord(own_.identityWord, identity, ReadTrust::kAgreedOnceFaulted) != kLinkOk)
    return link_.ReportFailure(kUploadError);
  // The radio keeps its own family and hardware bytes. A portable radio's
  // words 6 and 7 are left as they are too: they hold measured alignment
  // values (power, narrow-channel squelch) that need not share a byte.
  if (!settings_.manufacturerMode) SetImageWord(own_.identityWord, identity);
  return kTransferDone;
}

int CRadioSender::WriteWords(const SendFamilyTraits&, const PolledPlan& plan) {
  link_.ShowBlockCounter(kSendCounter, plan.counterStart, plan.displayTotal);
  const bool mobileProduct = IsMobileProductCode(image_[area::kProductCode]);
  for (int w = plan.firstWord; w <= plan.lastWord; ++w) {
    if (link_.PollEscape()) return kTransferAborted;
    // The marker is the send's own: it stays invalid until the last write.
    if (!own_.SendWritesWord(w, mobileProduct, settings_.manufacturerMode)) continue;
    if (const int put = PutWord(w, ImageWord(w), !WrittenUnverified(w)); put != kTransferDone) return put;
    link_.Sleep(30);
  }
  return kTransferDone;
}

int CRadioSender::WritePatches(const SendFamilyTraits& traits) {
  // Only words the radio's EEPROM has.
  if (traits.writesWord122 && kMobileLaterWord <= own_.lastEepromWord) {
    if (const int put = PutWord(kMobileLaterWord, ImageWord(kMobileLaterWord)); put != kTransferDone) return put;
  }
  const bool p = own_.PatchCondition(image_[area::kProductCode], fields_.modelByte);
  for (const WordPatch& patch : own_.SendPatches()) {
    if ((patch.onlyIfP && !p) || patch.word > own_.lastEepromWord) continue;
    for (const ByteEdit& e : p ? patch.ifP : patch.ifNotP) image_[e.offset] = e.Applied(image_[e.offset]);
    const std::uint16_t sent = static_cast<std::uint16_t>(ImageWord(patch.word) | patch.sendBits);
    if (const int put = PutWord(patch.word, sent); put != kTransferDone) return put;
  }
  return kTransferDone;
}

int CRadioSender::PutBlock(int imageBlock, const std::uint8_t* data) {
  std::uint8_t frame[1 + kBlockSize];
  frame[0] = WireBlockOf(imageBlock);
  std::memcpy(frame + 1, data, kBlockSize);
  // Failures count in a row: every block that goes through starts afresh.
  errors_ = 0;
  timeouts_ = 0;
  for (;;) {
    const int r = link_.WriteBlock(frame);
    if (r == kLinkOk) {
      errors_ = 0;
      timeouts_ = 0;
      NoteWritten(true, imageBlock, data, kBlockSize, true);
      return kTransferDone;
    }
    if (const int retry = Counted(r, kBlockFailureLimit, kDownloadError); retry != kTransferDone) return retry;
  }
}

int CRadioSender::WriteBlocks(const SendFamilyTraits&, const PolledPlan& plan) {
  // The blocks the data leaves unused stay as the radio holds them, as the read left them.
  const bool skipping = !settings_.manufacturerMode && plan.skipsUnusedBlocks;
  auto send = [&](int b) -> int {
    if (link_.PollEscape()) return kTransferAborted;
    std::uint8_t data[kBlockSize];
    // The radio's block goes out from where the data file keeps it.
    std::memcpy(data, image_.data() + kBlockSize * static_cast<std::size_t>(own_.FileBlockOf(b)), kBlockSize);
    // A block may go with bits of its own (the image keeps its byte).
    if (const std::optional<ByteEdit> e = own_.SentBlockEdit(b); e && !settings_.manufacturerMode)
      data[e->offset] = e->Applied(data[e->offset]);
    if (const int put = PutBlock(b, data); put != kTransferDone) return put;
    link_.ShowBlockCounter(kSendCounter, b, plan.displayTotal);
    status_.SetProgress(b);
    link_.Sleep(30);
    return kTransferDone;
  };
  const auto typed = [&](int b) {
    return plan.writesTypedBlocks && settings_.typedBlocks.test(static_cast<std::size_t>(own_.FileBlockOf(b)));
  };
  for (const int b : plan.blocks) {
    if (skipping && !own_.SendWritesBlock(b, {fields_.lastGroupBlock, fields_.lastChannelBlock}) && !typed(b)) continue;
    const int r = send(b);
    if (r != kTransferDone) return r;
  }
  return kTransferDone;
}
