/*
 * Copies a data file's image into a simulated radio's memory and gives that memory the words a
 * real radio keeps for itself, so tests can meet a radio of a chosen layout. RadioServingFile
 * keeps the file's layout, and only a streamed radio gets its own words. AlignedRadioOfLayout
 * rebuilds a polled radio of a factory layout: its own words, tune block, serial number and only
 * the blocks that layout has. FactoryLayoutsOf lists the layouts, and RadioOfFactoryLayout picks
 * between the two builders for each. The factory-file readers and the terminal-line parser are
 * small helpers around them.
 */
#include "ServedFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "SimLink.h"
#include "link/CloneLink.h"
#include "link/RadioSender.h"
#include "model/DataFile.h"
#include "model/RadioImage.h"

namespace {
// Stores a 16-bit word little-endian at byte 2*word, so word 1 is bytes 2 (low) and 3 (high).
void PutWord(std::vector<std::uint8_t>& memory, int word, std::uint16_t value) {
  memory[2 * static_cast<std::size_t>(word)] = static_cast<std::uint8_t>(value & 0xFF);
  memory[2 * static_cast<std::size_t>(word) + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Reads a word back in the same order PutWord wrote it.
std::uint16_t WordAt(const std::vector<std::uint8_t>& memory, int word) {
  return static_cast<std::uint16_t>(memory[2 * static_cast<std::size_t>(word) + 1] << 8 |
                                    memory[2 * static_cast<std::size_t>(word)]);
}

// Values a radio was aligned to, one per word from word 2 on.
constexpr std::uint16_t kAligned[] = {0xD7F1, 0xA6BD, 0x8C42, 0x5E19, 0x7A33, 0x4B6C, 0x9D07,
                                      0x6E58, 0x3FA4, 0xC215, 0x1E8B, 0x2B96, 0x47E0, 0x3F92};

// A streamed radio that has been aligned: its version, alignment and tuning words (2..14),
// sequential tone deviation and reference frequency (word 15), hardware byte
// and validity marker are its own, not the file's, and its
// check word (word 1) holds the byte sum of words 2..12 beside its product code.
void GiveOwnWords(std::vector<std::uint8_t>& memory, int eepromEnd) {
  // Words 2..14 take kAligned[0..12], and word 15 is set on its own.
  PutWord(memory, 0, 0x0312);
  for (int w = 2; w <= 14; ++w) PutWord(memory, w, kAligned[w - 2]);
  PutWord(memory, 15, 0x3F92);
  memory[area::kHardwareByte] = 0xBB;
  PutWord(memory, eepromEnd, 0xA55A);
  // Bytes 4..25 are words 2..12. Only the low byte of word 1 gets the 8-bit sum, and the high byte
  // keeps what the file had.
  std::uint8_t sum = 0;
  for (std::size_t i = 4; i <= 25; ++i) sum = static_cast<std::uint8_t>(sum + memory[i]);
  memory[2] = sum;
}
}  // namespace

std::unique_ptr<CSimRadio> RadioServingFile(const std::string& path, SimProtocol protocol, int eepromEnd) {
  // LoadDataFile must return exactly 1; any other result, or no image, gives nullptr.
  if (!AllocateRadioImage() || g_dataFile.LoadDataFile(path, ".") != 1) return nullptr;
  // The radio works on its own copy of the loaded image.
  std::vector<std::uint8_t> memory(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  if (protocol == SimProtocol::kStreamed) GiveOwnWords(memory, eepromEnd);
  // A 63-word EEPROM gives 0 and 57 to the constructor; any other end gives 1 and 58.
  const int lastEeprom = eepromEnd == 63 ? 0 : 1;
  auto radio = std::make_unique<CSimRadio>(protocol, memory, lastEeprom, lastEeprom + 57);
  radio->SetFamily(FamilyOfCode(memory[area::kFamilyCode]) == kPortable);
  return radio;
}

// The layout is checked before anything loads, so an unknown flash start or EEPROM end fails
// without touching the working data.
std::unique_ptr<CSimRadio> AlignedRadioOfLayout(const std::string& path, std::uint32_t flashStart, int eepromEnd) {
  if (flashStart != 0x38000 && flashStart != 0x1A500 && flashStart != 0x1B400 && flashStart != 0x1DC00) return nullptr;
  if (eepromEnd != 63 && eepromEnd != 127) return nullptr;
  if (!AllocateRadioImage() || g_dataFile.LoadDataFile(path, ".") != 1) return nullptr;
  std::vector<std::uint8_t> memory(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  // The family comes from the loaded file's family code, not from the caller.
  const bool portable = FamilyOfCode(memory[area::kFamilyCode]) == kPortable;
  // The big flash has no portable radio, and a mobile radio of 0x1DC00 streams.
  if (portable ? flashStart == 0x38000 : flashStart == 0x1DC00) return nullptr;
  // Its flash blocks end here; its tune points are in the last of them, on
  // the big flash in block 254 and on 0x1DC00 in block 56.
  const int lastFlash = flashStart == 0x38000 ? 255 : flashStart == 0x1A500 ? 167 : flashStart == 0x1B400 ? 137 : 57;
  // Only mobile 0x38000 uses block 254, and only portable 0x1DC00 uses 56. Every other accepted
  // layout keeps its tune points in its last flash block (167 or 137).
  const int tuneBlock = flashStart == 0x38000 ? 254 : flashStart == 0x1DC00 ? 56 : lastFlash;

  // Its own words: version, alignment values, hardware byte, validity.
  PutWord(memory, 0, 0x0312);
  // Words 3..15 take kAligned[1..13]. A portable radio also gets word 2 = kAligned[0]; a mobile
  // one has word 2 overwritten by its check sum.
  for (int w = 3; w <= 15; ++w) PutWord(memory, w, kAligned[w - 2]);
  // This is set before the check sum, but word 111 is outside every summed range.
  if (portable) PutWord(memory, 111, 0x5A66);  // STD deviation
  memory[area::kHardwareByte] = 0xBB;
  PutWord(memory, eepromEnd, 0xA55A);
  if (portable) {
    // The sum wraps at 16 bits, and its range ends at word 14, 12 or 11 by flash start.
    const int high = flashStart == 0x1A500 ? 14 : flashStart == 0x1B400 ? 12 : 11;
    PutWord(memory, 2, kAligned[0]);
    std::uint16_t sum = 0;
    for (int w = 2; w <= high; ++w) sum = static_cast<std::uint16_t>(sum + WordAt(memory, w));
    PutWord(memory, 1, sum);
  } else {
    // Word 16 is summed as the file has it, since it is never overwritten here.
    std::uint16_t sum = 0;
    for (int w = 3; w <= 16; ++w) sum = static_cast<std::uint16_t>(sum + WordAt(memory, w));
    PutWord(memory, 2, sum);
  }

  // Its tune points (reference in 0.1 MHz, base, slopes) and its serial
  // number "1D345678": a portable radio keeps it in that block too, a mobile
  // one in the last block of its alignment copy.
  const bool uhf = IsUhfFamilyCode(memory[area::kFamilyCode]);
  // For example, a portable UHF radio stores 4600 as 0x11, 0xF8 in the first two tune bytes.
  const std::uint16_t reference = portable ? (uhf ? 4600 : 1550) : (uhf ? 4800 : 1550);
  std::uint8_t tune[kBlockSize];
  // The bytes of the tune block outside the points and serial follow the pattern 0xC0 ^ i, so they
  // differ from both the file and unwritten memory.
  for (std::size_t i = 0; i < kBlockSize; ++i) tune[i] = static_cast<std::uint8_t>(0xC0 ^ i);
  const std::uint8_t points[5] = {static_cast<std::uint8_t>(reference >> 8), static_cast<std::uint8_t>(reference),
                                  0x50, 0x10, 0x12};
  std::copy(std::begin(points), std::end(points), tune);
  const std::uint8_t serial[4] = {0x12, 0x34, 0x56, 0x78};
  // On a portable radio the first serial byte sits at 121 and the other three at 124..126, leaving
  // 122 and 123 from the pattern.
  if (portable) {
    tune[121] = serial[0];
    std::copy(serial + 1, serial + 4, tune + 124);
  }
  // The tune block replaces that whole block of the file's image.
  std::copy(std::begin(tune), std::end(tune), memory.begin() + kBlockSize * static_cast<std::size_t>(tuneBlock));
  if (!portable) {
    // Blocks 255 and 256 follow, the serial number at the end.
    std::uint8_t* copy = memory.data() + kBlockSize * 255;
    // The copy runs over two blocks with 0xBA + i wrapping at 8 bits. The serial occupies bytes
    // 252..255 counted from the start of block 255.
    for (std::size_t i = 0; i < 2 * kBlockSize; ++i) copy[i] = static_cast<std::uint8_t>(0xBA + i);
    std::copy(std::begin(serial), std::end(serial), copy + 252);
  }

  // The first run is the EEPROM blocks (0 alone for 63 words, 0..1 otherwise) and the second is
  // the flash blocks.
  std::vector<std::pair<int, int>> runs{{0, eepromEnd == 63 ? 0 : 1}, {2, lastFlash}};
  if (!portable) runs.push_back({flashStart == 0x38000 ? 254 : 255, 256});
  if (portable && flashStart == 0x1A500) runs.push_back({168, 176});  // its 5-Tone area
  for (std::size_t b = 0; b < memory.size() / kBlockSize; ++b) {
    // Block 1 is always kept in memory, even for a 63-word EEPROM, so reads past word 63 still
    // give the file's values.
    const bool has = b == 1 || std::any_of(runs.begin(), runs.end(), [b](const auto& r) {
      return static_cast<int>(b) >= r.first && static_cast<int>(b) <= r.second;
    });
    // What the radio does not have reads as nothing written.
    if (!has) std::fill_n(memory.begin() + kBlockSize * b, kBlockSize, kUnwrittenByte);
  }
  // A factory layout radio is always polled.
  auto radio = std::make_unique<CSimRadio>(SimProtocol::kPolled, memory);
  radio->HasOnlyBlocks(runs);
  radio->EepromEndsAt(eepromEnd);
  radio->SetFamily(portable);
  return radio;
}

// For example, {0x1A500, 0x3F, false} reads "flash 1A500, EEPROM end 3F".
std::string FactoryLayout::Name() const {
  char text[64];
  std::snprintf(text, sizeof text, "flash %05X, EEPROM end %02X%s", static_cast<unsigned>(flash),
                static_cast<unsigned>(eepromEnd), streamed ? ", streamed" : "");
  return text;
}

std::vector<FactoryLayout> FactoryLayoutsOf(Family family) {
  // A portable family gets three rows and 0x38000 is left out, the one AlignedRadioOfLayout
  // refuses for a portable. Any other family gets four.
  const std::vector<std::uint32_t> rows = family == kPortable ? std::vector<std::uint32_t>{0x1A500, 0x1B400, 0x1DC00}
                                                              : std::vector<std::uint32_t>{0x38000, 0x1A500, 0x1B400, 0x1DC00};
  std::vector<FactoryLayout> layouts;
  for (const std::uint32_t flash : rows)
    for (const int eepromEnd : {0x7F, 0x3F}) layouts.push_back({flash, eepromEnd, family == kMobile && flash == 0x1DC00});
  return layouts;
}

std::unique_ptr<CSimRadio> RadioOfFactoryLayout(const std::string& path, const FactoryLayout& layout) {
  return layout.streamed ? RadioServingFile(path, SimProtocol::kStreamed, layout.eepromEnd)
                         : AlignedRadioOfLayout(path, layout.flash, layout.eepromEnd);
}

int SendProgramData(CSimRadio& radio, CVirtualClock& clock, bool streamed) {
  // A streamed radio is started switched off and powered on at the clock's current time before the
  // send.
  if (streamed) {
    radio.StartSwitchedOff();
    radio.PowerOn(clock.NowMicros());
  }
  CSimLink port(radio, clock);
  CNullCloneStatus status;
  // Cancel is never set, so the send runs to its end or its own failure.
  const std::atomic<bool> cancel{false};
  CCloneLink link(port, clock, cancel, status);
  // The result of SendToRadio is returned unchanged after the port is closed.
  const int r = SendToRadio(link, CurrentSendSettings(false, false), ModelSendHooks(nullptr));
  link.CloseCommPort();
  return r;
}

std::uint32_t FlashStartOfFactoryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing or unreadable file reads as empty, which lands here too.
  if (bytes.size() < 10) return 0;
  // Bytes 6..9 are read as a little-endian 32-bit value.
  return static_cast<std::uint32_t>(bytes[6] | bytes[7] << 8 | bytes[8] << 16 | bytes[9] << 24);
}

std::optional<std::string> PlanFaultOfTerminalLine(CSimRadio& radio, const std::string& line) {
  const struct {
    const char* command;
    SimFault fault;
    const char* told;
  } kinds[] = {{"l ", SimFault::kSilence, "lost"},
               {"late ", SimFault::kLate, "400 ms late"},
               {"stray ", SimFault::kStray, "followed by stray bytes"},
               {"held ", SimFault::kHeld, "held until the request after them"}};
  for (const auto& kind : kinds) {
    const std::string command = kind.command;
    // A line matches a kind only when it starts with that command, trailing space included.
    if (line.rfind(command, 0) != 0) continue;
    const std::string number = line.substr(command.size());
    // One to six digits only, which keeps std::stoi in range. Signs, spaces and other text give
    // nothing.
    if (number.empty() || number.size() > 6 || !std::all_of(number.begin(), number.end(), ::isdigit))
      return std::nullopt;
    const int count = std::stoi(number);
    radio.PlanNext(kind.fault, count);
    // A count of 0 is still passed to PlanNext before the message is chosen.
    if (count == 0) return std::string("no answer will be ") + kind.told;
    return "its next " + std::to_string(count) + " answer(s) will be " + kind.told;
  }
  return std::nullopt;
}

int EepromEndOfFactoryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fewer than six bytes, including a missing file, give the default of 127.
  if (bytes.size() < 6) return 127;
  // Bytes 4..5 are read as a little-endian 16-bit word.
  return bytes[4] | bytes[5] << 8;
}
