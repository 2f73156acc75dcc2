/*
 * Repairs a radio's adjust data over the clone link. Run checks that the memory map is one the
 * repairs are known for, opens the port, reads the radio's leading words one word at a time and
 * then its copy blocks, and Decide picks one repair. The repair is chosen from the product code
 * byte, the family bytes and the header of the first copy block. It either writes a default file's
 * EEPROM words, sends a saved file's blocks, or writes back the check range of the image just
 * read. Every step returns kTransferDone, kTransferAborted or kTransferFailed, and Run stops at
 * the first step that is not done.
 */
#include "link/AdjustRecover.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "model/DataFile.h"
#include "model/Digits.h"
#include "model/MessageBox.h"

namespace {

constexpr const char* kReceiveCounter = "Receive block %i / %i";
constexpr const char* kSendCounter = "Send block %i / %i";
constexpr const char* kUploadError = " Upload Error!";
constexpr const char* kDownloadError = " Download Error!";
constexpr const char* kProductionMismatch = "Production mismatch!";
// Limits passed to CountRetry: word transfers get 10 and block transfers 20.
constexpr int kWordFailureLimit = 10;
constexpr int kBlockFailureLimit = 20;

bool InRange(int v, int low, int high) { return v >= low && v <= high; }

// Words are little-endian: bytes 0x34 at 2w and 0x12 at 2w+1 give 0x1234.
std::uint16_t WordAt(const std::vector<std::uint8_t>& image, int w) {
  const std::size_t at = 2 * static_cast<std::size_t>(w);
  return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

}  // namespace

bool RecoverySupported(const CloneLayout& layout) {
  const RadioMemoryMap& own = layout.mobile.map;
  // Only a map that is not streamed and whose EEPROM is blocks 0 and 1 can pass.
  if (own.streamed || own.lastEepromBlock != 1) return false;
  // The repairs are known for a radio of 256 blocks whose copy is its
  // blocks 254-256, with its check word summing its alignment words.
  constexpr std::array<int, 3> kCopyAtTheEnd{254, 255, 256};
  return own.checkRule == CheckWordRule::kSum16 && own.copyBlockCount == 3 && own.copyBlocks == kCopyAtTheEnd &&
         own.blockCount == kCopyAtTheEnd[2];
}

bool RecoverSerialAccepted(const std::string& text) {
  // At most 8 characters. Position 1 must be a letter B–N or Q–S in either case, and every other
  // position a digit. "1c234" passes and "1P234" fails; empty text and one digit pass.
  if (text.size() > 8) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 1) {
      const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!((u >= 'B' && u <= 'N') || (u >= 'Q' && u <= 'S'))) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

std::string RecoverSerialBuffer(const std::string& text) {
  // Upper-cased and padded on the right with '0' to 8 characters: "1c23" gives "1C230000", and
  // text past 8 characters is dropped.
  std::string buffer(8, '0');
  for (std::size_t i = 0; i < text.size() && i < buffer.size(); ++i)
    buffer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  return buffer;
}

CAdjustRecover::CAdjustRecover(CCloneLink& link, const CloneLayout& layout, const RecoverHooks& hooks)
    : link_(link),
      status_(link.Status()),
      layout_(layout),
      own_(layout.mobile.map),
      hooks_(hooks),
      image_(kImageSize, 0xFF) {
  // Both buffers start as 0xFF, so a byte the radio never sent reads as blank, as in Decide's
  // tests.
  adjust_.fill(0xFF);
}

int CAdjustRecover::Refuse(const char* text) {
  status_.Beep();
  ShowMessageBox(text);
  return kTransferFailed;
}

int CAdjustRecover::Run() {
  // With places the repairs are not known for, they would write the wrong ones.
  if (!RecoverySupported(layout_)) return Refuse(kRecoverUnsupported);
  if (!link_.Port().IsOpen() && !link_.OpenCommPort()) {
    ShowMessageBox("Problem with COM port");
    return kTransferFailed;
  }
  // Range set before the reads, so the counters have it.
  status_.SetProgressRange(own_.blockCount);
  // Decide reads the product code, the family bytes and the header, so both reads must finish
  // first.
  if (const int r = ReadWords(); r != kTransferDone) return r;
  if (const int r = ReadAdjustBlocks(); r != kTransferDone) return r;
  return Decide();
}

int CAdjustRecover::ReadWords() {
  int errors = 0, timeouts = 0;
  bool first = true;
  // The radio's own leading words: version, product code, check word,
  // alignment words and identity.
  for (int address = 0; address < own_.FirstFileWord();) {
    if (link_.PollEscape()) return kTransferAborted;
    std::uint16_t word = 0;
    const int r = link_.ReadWord(static_cast<std::uint8_t>(address), word);
    // The first failed read means the radio is not answering yet. After waking it, the loop
    // retries the same address and the failure is not counted.
    if (first) {
      first = false;
      if (r != kLinkOk) {
        const int awaited = link_.AwakePolledRadio("back ON to start uploading", layout_.comPortIndex);
        if (awaited != kTransferDone) return awaited;
      }
      status_.SetStatusLine1("Please wait");
      status_.SetStatusLine2("");
      if (r != kLinkOk) {
        link_.Sleep(3);
        continue;
      }
    }
    if (r == kLinkOk) {
      image_[2u * static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(word & 0xFF);
      image_[2u * static_cast<std::size_t>(address) + 1] = static_cast<std::uint8_t>(word >> 8);
      // The address advances only on success. timeouts resets, but errors adds up over the whole
      // read.
      ++address;
      timeouts = 0;
      link_.ShowBlockCounter(kReceiveCounter, own_.lastEepromBlock, own_.blockCount);
    } else if (link_.CountRetry(r, errors, timeouts, kWordFailureLimit, kUploadError) != kTransferDone) {
      return kTransferFailed;
    }
    link_.Sleep(3);
  }
  return kTransferDone;
}

int CAdjustRecover::ReadAdjustBlocks() {
  int errors = 0, timeouts = 0;
  const int last = own_.copyBlocks[0];  // the counter's total, as the radio's tools show it
  for (int i = 0; i < own_.copyBlockCount; ++i) {
    const int block = own_.copyBlocks[static_cast<std::size_t>(i)];
    for (;;) {
      if (link_.PollEscape()) return kTransferAborted;
      // Copy i goes into slot i of adjust_ and is also copied into image_ at its own block number.
      std::uint8_t* into = adjust_.data() + kBlockSize * static_cast<std::size_t>(i);
      const int r = link_.ReadBlock(WireBlockOf(block), into);
      if (r == kLinkOk) break;
      if (link_.CountRetry(r, errors, timeouts, kBlockFailureLimit, kUploadError) != kTransferDone)
        return kTransferFailed;
    }
    timeouts = 0;
    std::copy_n(adjust_.begin() + static_cast<std::ptrdiff_t>(kBlockSize * static_cast<std::size_t>(i)), kBlockSize,
                image_.begin() + static_cast<std::ptrdiff_t>(kBlockSize * static_cast<std::size_t>(block)));
    link_.ShowBlockCounter(kReceiveCounter, block, last);
    link_.Sleep(2);
  }
  link_.ShowBlockCounter(kReceiveCounter, last, last);
  link_.Sleep(2000);
  status_.Beep();
  return kTransferDone;
}

void CAdjustRecover::PutAdjustSum(std::vector<std::uint8_t>& image) const {
  // The check word is computed over the whole image by the map's rule and stored little-endian at
  // word checkWord.
  const std::uint16_t sum = own_.CheckWordOf(image.data());
  const std::size_t at = 2 * static_cast<std::size_t>(own_.checkWord);
  image[at] = static_cast<std::uint8_t>(sum & 0xFF);
  image[at + 1] = static_cast<std::uint8_t>(sum >> 8);
}

int CAdjustRecover::Decide() {
  const std::uint8_t product = image_[static_cast<std::size_t>(own_.productCodeByte)];
  if (product != 11 && product != 39) return Refuse(kProductionMismatch);
  // The header is the first two bytes of the first copy block, high byte first.
  const int header = adjust_[0] << 8 | adjust_[1];
  // Both family bytes 0xFF: the radio has nothing there, so the default file is used.
  if (image_[FamilyByte()] == 0xFF && image_[FamilyByte() + 1] == 0xFF) return FromDefaultFile(header);
  // Only the top three bits of the family byte count: 0x65 gives 0x60 and passes, while 0x85 gives
  // 0x80 and is refused.
  const std::uint8_t m = image_[FamilyByte()] & 0xE0;
  if (m != 0x00 && m != 0x60) return Refuse(kProductionMismatch);
  if (header == 0xFFFF) return FromSavedFile();
  return RewriteAlignment(header, m);
}

int CAdjustRecover::FromDefaultFile(int header) {
  if (header == 0xFFFF) return Refuse("Hardware data has been broken.Please contact to Orlimar.");
  // The header's range picks the UHF or VHF default file. A header in neither range is refused.
  const char* file = InRange(header, kRecoverUhfLow, kRecoverUhfHigh)   ? kDefaultMobileUhfFile
                     : InRange(header, kRecoverVhfLow, kRecoverVhfHigh) ? kDefaultMobileVhfFile
                                                                        : nullptr;
  if (file == nullptr) return Refuse(kProductionMismatch);
  if (!hooks_.loadDataFile(file)) return kTransferFailed;
  std::vector<std::uint8_t> image;
  std::array<std::uint8_t, kAdjustCopySize> adjust{};
  hooks_.programImage(image, adjust);
  PutAdjustSum(image);
  // RecoverySupported makes lastEepromBlock 1, so (1 + 1) * kBlockSize / 2 = kBlockSize words,
  // words 0 to kBlockSize - 1, are written.
  const int eepromWords = (own_.lastEepromBlock + 1) * static_cast<int>(kBlockSize) / 2;
  return WriteWords(image, 0, eepromWords - 1);
}

int CAdjustRecover::FromSavedFile() {
  const std::optional<std::string> path = hooks_.askDataFile();
  if (!path) return kTransferAborted;
  // The last three characters, upper-cased: "radio.k58" gives "K58". A path shorter than three
  // characters is compared whole.
  std::string ext = path->size() >= 3 ? path->substr(path->size() - 3) : *path;
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext != "K58") {
    ShowMessageBox("Problem opening file\n    " + *path + "\n\n   Press any key");
    return kTransferFailed;
  }
  if (!hooks_.loadDataFile(*path)) return kTransferFailed;
  std::vector<std::uint8_t> image;
  std::array<std::uint8_t, kAdjustCopySize> adjust{};
  hooks_.programImage(image, adjust);
  // The file's family bytes must match the radio's, or the file is refused.
  if (image[FamilyByte()] != image_[FamilyByte()] || image[FamilyByte() + 1] != image_[FamilyByte() + 1])
    return Refuse(kProductionMismatch);
  std::optional<std::string> serial;
  // The user is asked for a serial only while the record's serial is unset. Otherwise pack gets no
  // serial.
  if (hooks_.serialText() == kUnsetSerial) {
    status_.SetStatusLine2("Serial No.(MAX 8 fig)");
    const std::optional<std::string> entered = hooks_.askSerial(hooks_.serialText());
    status_.SetStatusLine2("");
    if (!entered) return kTransferAborted;
    serial = RecoverSerialBuffer(*entered);
  }
  if (!hooks_.pack(serial)) return kTransferFailed;
  // The image is built again after pack so that the blocks sent carry what pack wrote.
  hooks_.programImage(image, adjust);
  return SendBlocks(image, adjust);
}

int CAdjustRecover::RewriteAlignment(int header, std::uint8_t m) {
  // The family bits must agree with the header's band: 0x60 with the UHF range and 0x00 with the
  // VHF range.
  const bool fits = (m == 0x60 && InRange(header, kRecoverUhfLow, kRecoverUhfHigh)) ||
                    (m == 0x00 && InRange(header, kRecoverVhfLow, kRecoverVhfHigh));
  if (!fits) return Refuse("Hardware data has been broken.Please contact to Orlimar.!");
  PutAdjustSum(image_);
  // Only the words from the lower of the check word and checkLow up to checkHigh are written, from
  // the image as read with its check word recomputed.
  return WriteWords(image_, std::min(own_.checkWord, own_.checkLow), own_.checkHigh);
}

int CAdjustRecover::WriteWords(const std::vector<std::uint8_t>& image, int first, int last) {
  status_.SetStatusLine1("Please wait");
  int errors = 0, timeouts = 0;
  // w advances only on success. Each failure goes to CountRetry, and the 3 ms pause follows every
  // attempt.
  for (int w = first; w <= last;) {
    if (link_.PollEscape()) return kTransferAborted;
    const int r = link_.WriteWord(static_cast<std::uint8_t>(w), WordAt(image, w), false);
    if (r == kLinkOk) {
      ++w;
      timeouts = 0;
    } else if (link_.CountRetry(r, errors, timeouts, kWordFailureLimit, kDownloadError) != kTransferDone) {
      return kTransferFailed;
    }
    link_.Sleep(3);
  }
  return kTransferDone;
}

int CAdjustRecover::SendBlocks(const std::vector<std::uint8_t>& image,
                               const std::array<std::uint8_t, kAdjustCopySize>& adjust) {
  // The radio's blocks past its EEPROM that the file carries (a file of
  // another product code ends at block 191), then its copy blocks from the
  // file's copy, in copy order.
  const RadioMemoryMap carried = own_.ForProductCode(image[static_cast<std::size_t>(own_.productCodeByte)]);
  std::vector<std::pair<int, const std::uint8_t*>> blocks;
  for (const int b : carried.Blocks())
    if (b > carried.lastEepromBlock && !carried.IsCopyBlock(b))
      blocks.emplace_back(b, image.data() + kBlockSize * static_cast<std::size_t>(b));
  for (int i = 0; i < carried.copyBlockCount; ++i)
    blocks.emplace_back(carried.copyBlocks[static_cast<std::size_t>(i)],
                        adjust.data() + kBlockSize * static_cast<std::size_t>(i));
  // The total counts one more than blockCount.
  const int total = carried.blockCount + 1;
  status_.SetProgressRange(total);
  status_.SetStatusLine1("Please wait");
  int errors = 0, timeouts = 0;
  for (std::size_t next = 0; next < blocks.size();) {
    if (link_.PollEscape()) return kTransferAborted;
    const auto [b, from] = blocks[next];
    std::uint8_t frame[1 + kBlockSize];
    // A frame is the block's wire number followed by its kBlockSize bytes.
    frame[0] = WireBlockOf(b);
    std::copy_n(from, kBlockSize, frame + 1);
    const int r = link_.WriteBlock(frame);
    if (r == kLinkOk) {
      ++next;
      errors = timeouts = 0;  // failures count in a row
      link_.ShowBlockCounter(kSendCounter, b, total);
      status_.SetProgress(b);
    } else if (link_.CountRetry(r, errors, timeouts, kBlockFailureLimit, kDownloadError) != kTransferDone) {
      return kTransferFailed;
    }
    link_.Sleep(30);
  }
  link_.Sleep(2000);
  status_.Beep();
  return kTransferDone;
}
