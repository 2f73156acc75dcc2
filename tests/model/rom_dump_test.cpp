// The memory editor's dump text and its nibble editing, over plain buffers.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "model/ConfigFile.h"
#include "model/DataFile.h"
#include "model/RadioData.h"
#include "model/RadioImage.h"
#include "model/RomDump.h"
#include "model/SaveNormalisations.h"
#include "model/ScreenData.h"

namespace {

// The 0x38000 layout: EEPROM blocks 0-1, alignment words up to 16, user words to 119.
const DumpLayout kMobile38000{MemoryMapOf(kMobile, 0x38000, 1, LinkProtocol::kPolled)};
// The portable radio's default layout, flash from 0x1A500.
const DumpLayout kPortable1A500{MemoryMapOf(kPortable, 0x1A500, 1, LinkProtocol::kPolled)};
// One EEPROM block (end word 63) and the flash from 0x1DC00.
const DumpLayout kMobile1DC00{MemoryMapOf(kMobile, 0x1DC00, 0, LinkProtocol::kStreamed)};

// Every word of blocks 0 and 1 past the radio's own the user's, to reach the recomputed bytes.
DumpLayout AllWords(Family family) {
  DumpLayout layout{MemoryMapOf(family, family == kMobile ? 0x38000 : 0x1A500, 1, LinkProtocol::kPolled)};
  layout.map.lastUserWord = layout.map.modelWord = 127;
  layout.map.unsentWord = layout.map.validMarkerWord = -1;
  // Taken as a stream's, whose send sets no bits of its own: only the save's rules refuse.
  layout.map.streamed = true;
  return layout;
}

struct Buffers {
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kImageBufferSize);
  std::vector<std::uint8_t> adjust = std::vector<std::uint8_t>(kAdjustCopySize);
  Buffers() {
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < adjust.size(); ++i) adjust[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
  }
};

int Caret(int row, int column) { return row * kDumpLineLength + column; }

// Types `keys` from `caret` as the editor does: a first digit is held for
// the byte's second, and the text, image and copy take each result. The
// last key's result, with the caret where the keys left it.
HexKeyResult TypeKeys(const DumpLayout& layout, int block, int caret, const std::string& keys, std::string& text,
                      std::uint8_t* image, std::uint8_t* adjust, bool toSave = false) {
  HexKeyResult k;
  int heldCaret = -1, heldValue = 0;
  for (const char key : keys) {
    const int held = heldCaret >= 0 && heldCaret == caret - 1 ? heldValue : -1;
    k = toSave ? HexKeyToSave(layout, block, caret, key, image, adjust, held)
               : HexKey(layout, block, caret, key, image, adjust, held);
    ApplyHexKey(k, caret, text, image, adjust);
    if (k.held) {
      heldCaret = caret;
      heldValue = k.value;
    } else if (k.applied) {
      heldCaret = -1;
    } else if (k.caret != caret) {
      // The caret left the held digit: the text shows the image again.
      heldCaret = -1;
      text = DumpText(layout, block, image, adjust);
    }
    caret = k.caret;
    // A refused digit ends the typing: what follows would go elsewhere.
    if (k.beep && std::isxdigit(static_cast<unsigned char>(key))) break;
  }
  k.caret = caret;
  return k;
}

// The digit pair that writes `value` into the byte whose first digit is at
// `caret` of the text, or only its second digit when `high` is false.
std::string Digits(std::uint8_t value, bool high = true) {
  const char* hex = "0123456789ABCDEF";
  return high ? std::string{hex[value >> 4], hex[value & 0x0F]} : std::string{hex[value & 0x0F]};
}

}  // namespace

TEST(RomDump, LinesAddressesAndWhichBytesEachBlockShows) {
  Buffers b;
  b.image[0] = 0x12;
  b.image[1] = 0x34;
  b.image[256] = 0x56;
  b.image[257] = 0x78;
  b.image[area::kPortableAdjust] = 0x9C;
  b.image[area::kMobileAdjust] = 0x11;
  const struct {
    const char* name;
    DumpLayout layout;
    int block;
    int line;
    std::string text;  // the line's start
  } rows[] = {
      {"EEPROM word address, high byte first", kMobile38000, 0, 0, "00000: 34 12 "},
      {"second EEPROM line", kMobile38000, 0, 1, "00008: "},
      {"block 1 words", kMobile38000, 1, 7, "00078: "},
      {"flash from its start", kMobile38000, 2, 0, "38000: 56 78 "},
      {"flash, last line of block 3", kMobile38000, 3, 7, "380F0: "},
      {"one EEPROM block: block 1 is flash", kMobile1DC00, 1, 0, "1DC00: "},
      {"mobile adjustment block shows the copy", kMobile38000, 254, 0, "3FE00: A0 A1 "},
      {"mobile block 255 from the copy's second block", kMobile38000, 255, 0, "3FE80: A0 A1 "},
      {"portable image: block 254 is the image's", kPortable1A500, 254, 0, "22300: 11 "},
      {"portable adjustment block shows the image", kPortable1A500, 167, 0, "1F780: 9C "},
      {"mobile channel block shows the image", kMobile38000, 184, 0, "3DB00: 00 07 "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string text = DumpText(r.layout, r.block, b.image.data(), b.adjust.data());
    ASSERT_EQ(text.size(), static_cast<std::size_t>(kDumpLines * kDumpLineLength));
    const std::string line = text.substr(static_cast<std::size_t>(r.line * kDumpLineLength), kDumpLineLength);
    EXPECT_EQ(line.substr(0, r.text.size()), r.text);
    EXPECT_EQ(line.substr(kDumpLineLength - 3), " \r\n");
  }
  EXPECT_EQ(BlockNumberText(255), "FFh");
  EXPECT_EQ(BlockNumberText(2), "02h");
}

TEST(RomDump, NibbleKeysTable) {
  enum Outcome { kRefused, kHeld, kApplied };
  const struct {
    const char* name;
    DumpLayout layout;
    int block;
    int caret;
    const char* keys;
    Outcome outcome;
    int caretAfter;
    std::size_t imageIndex;  // when applied
    std::uint8_t byteAfter;
  } rows[] = {
      {"word 8 is alignment data", kMobile38000, 0, Caret(1, 7), "5", kRefused, Caret(1, 7), 0, 0},
      {"word 119 is the last user word", kMobile38000, 1, Caret(6, 49), "50", kApplied, Caret(6, 52), 238 ^ 1, 0x50},
      {"word 120 is above it", kMobile38000, 1, Caret(7, 7), "5", kRefused, Caret(7, 7), 0, 0},
      {"a first digit is shown and waits for the second", kMobile38000, 1, Caret(0, 7), "c", kHeld, Caret(0, 8), 0,
       0},
      {"both digits of a user word", kMobile38000, 1, Caret(0, 7), "c0", kApplied, Caret(0, 10), 129, 0xC0},
      {"second digit of the line's last byte goes to the next line", kMobile38000, 2, Caret(0, 53), "a", kApplied,
       Caret(1, 7), 256 + 15, 0x0A},
      {"second digit moves to the next byte", kMobile38000, 2, Caret(3, 8), "F", kApplied, Caret(3, 10), 256 + 48,
       0x0F},
      {"not a hex digit", kMobile38000, 2, Caret(0, 7), "g", kRefused, Caret(0, 7), 0, 0},
      {"a key that is no digit leaves the held one waiting", kMobile38000, 2, Caret(0, 7), "7g4", kApplied,
       Caret(0, 10), 256, 0x74},
      {"on a blank", kMobile38000, 2, Caret(0, 9), "1", kRefused, Caret(0, 9), 0, 0},
      {"after the last byte", kMobile38000, 2, Caret(0, 55), "1", kRefused, Caret(0, 55), 0, 0},
      {"address field: to the first digit", kMobile38000, 2, Caret(4, 3), "1", kRefused, Caret(4, 7), 0, 0},
      {"one EEPROM block: block 1 is flash, no swap", kMobile1DC00, 1, Caret(0, 7), "30", kApplied, Caret(0, 10), 128,
       0x30},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Buffers b;
    std::fill(b.image.begin(), b.image.end(), 0);
    std::string text = DumpText(r.layout, r.block, b.image.data(), b.adjust.data());
    const std::string textBefore = text;
    const std::vector<std::uint8_t> before = b.image;
    const HexKeyResult k = TypeKeys(r.layout, r.block, r.caret, r.keys, text, b.image.data(), b.adjust.data());
    EXPECT_EQ(k.applied, r.outcome == kApplied);
    EXPECT_EQ(k.held, r.outcome == kHeld);
    EXPECT_EQ(k.beep, r.outcome == kRefused);
    EXPECT_EQ(k.caret, r.caretAfter);
    std::vector<std::uint8_t> expected = before;
    if (r.outcome == kApplied) expected[r.imageIndex] = r.byteAfter;
    // The image changes only with a byte's second digit.
    EXPECT_EQ(b.image, expected);
    if (r.outcome == kHeld) {
      std::string shown = textBefore;
      shown[static_cast<std::size_t>(r.caret)] = static_cast<char>(std::toupper(r.keys[0]));
      EXPECT_EQ(text, shown);
    } else {
      // The text shows what the image now holds.
      EXPECT_EQ(text, DumpText(r.layout, r.block, b.image.data(), b.adjust.data()));
    }
  }
}

TEST(RomDump, AdjustmentAreaEditsReachImageAndCopy) {
  // Mobile 254-256: shown from the copy, both take the byte.
  Buffers m;
  std::string text = DumpText(kMobile38000, 255, m.image.data(), m.adjust.data());
  HexKeyResult k = TypeKeys(kMobile38000, 255, Caret(0, 7), "70", text, m.image.data(), m.adjust.data());
  ASSERT_TRUE(k.applied);
  EXPECT_EQ(m.adjust[128], 0x70);
  EXPECT_EQ(m.image[area::kMobileAdjust + 128], 0x70);
  EXPECT_EQ(text.substr(7, 2), "70");
  // Portable 167: shown from the image, the copy follows.
  Buffers p;
  const std::uint8_t shown = p.image[area::kPortableAdjust + 1];
  text = DumpText(kPortable1A500, 167, p.image.data(), p.adjust.data());
  k = HexKey(kPortable1A500, 167, Caret(0, 11), '9', p.image.data(), p.adjust.data());
  ASSERT_TRUE(k.applied);
  ApplyHexKey(k, Caret(0, 11), text, p.image.data(), p.adjust.data());
  const std::uint8_t now = static_cast<std::uint8_t>((shown & 0xF0) | 0x09);
  EXPECT_EQ(p.image[area::kPortableAdjust + 1], now);
  EXPECT_EQ(p.adjust[1], now);
}

// A nibble that a save would turn back is refused with the beep: the byte,
// the text and the caret stay.
TEST(RomDump, ANibbleTheSaveWouldUndoIsRefused) {
  // Image byte i of block 0 or 1 sits at the text's place i ^ 1 (words high byte first).
  auto eeprom = [](std::size_t index, bool high) {
    const int shown = static_cast<int>(index ^ 1U) % static_cast<int>(kBlockSize);
    return Caret(shown / 16, kDumpFirstDigitColumn + 3 * (shown % 16) + (high ? 0 : 1));
  };
  const DumpLayout kAllWords = AllWords(kMobile);
  const DumpLayout kAllWordsPortable = AllWords(kPortable);
  const struct {
    const char* name;
    DumpLayout layout;
    std::size_t index;
    std::uint8_t before;
    bool high;
    char key;
    bool applied;
  } rows[] = {
      {"42 b4 is never saved: 08 -> 18", kMobile38000, 42, 0x08, true, '1', false},
      {"42 b4 stays clear: 08 -> 48", kMobile38000, 42, 0x08, true, '4', true},
      {"42 low nibble is free", kMobile38000, 42, 0x08, false, 'F', true},
      {"42 b5 is dropped by the load, portable too", kPortable1A500, 42, 0x04, true, '2', false},
      {"a bit already against the save is not held against the other nibble", kMobile38000, 42, 0x18, false, '9',
       true},
      {"205 b4-5 always set: 30 -> 10", kMobile38000, 205, 0x30, true, '1', false},
      {"205 b4-5 kept: 30 -> 70", kMobile38000, 205, 0x30, true, '7', true},
      {"213 b0 set, b1-2 clear: 09 -> 0B", kMobile38000, 213, 0x09, false, 'B', false},
      {"213 low nibble as the save leaves it", kMobile38000, 213, 0x48, false, '9', true},
      {"202 b1 always set", kPortable1A500, 202, 0x02, false, '0', false},
      {"186 b4 always clear", kMobile38000, 186, 0x00, true, '1', false},
      {"226 is 0 on a portable radio", kPortable1A500, 226, 0x00, false, '1', false},
      {"226 is the mobile AF level", kMobile38000, 226, 0x01, false, '5', true},
      {"182 b6 follows the portable back light", kPortable1A500, 182, 0x18, true, '5', false},
      {"182 b6 is the mobile back light", kMobile38000, 182, 0x19, true, '5', true},
      {"252 is worked out from the channels", kAllWords, 252, 0xB8, false, '9', false},
      {"253 likewise, portable", kAllWordsPortable, 253, 0x20, true, '3', false},
      {"252: the digit it holds may be typed over", kAllWords, 252, 0xB8, false, '8', true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Buffers b;
    b.image[r.index] = r.before;
    const int block = static_cast<int>(r.index / kBlockSize);
    const int caret = eeprom(r.index, r.high);
    std::string text = DumpText(r.layout, block, b.image.data(), b.adjust.data());
    const std::string textBefore = text;
    // A high digit with the low one the byte holds after it.
    const std::string keys = r.high ? std::string{r.key} + Digits(r.before, false) : std::string{r.key};
    const HexKeyResult k = TypeKeys(r.layout, block, caret, keys, text, b.image.data(), b.adjust.data());
    EXPECT_EQ(k.applied, r.applied);
    EXPECT_EQ(k.beep, !r.applied);
    if (r.applied) continue;
    EXPECT_EQ(k.caret, caret);
    EXPECT_EQ(b.image[r.index], r.before);
    EXPECT_EQ(text, textBefore);
  }
  // Past the radio-wide bytes: 705 b6 is always set on a saved mobile radio,
  // so no byte of a first digit 1 is taken, and that digit is refused at once.
  Buffers b;
  b.image[705] = 0x50;
  const int caret = Caret((705 % 128) / 16, kDumpFirstDigitColumn + 3 * (705 % 16));
  const HexKeyResult one = HexKey(kMobile38000, 5, caret, '1', b.image.data(), b.adjust.data());
  EXPECT_FALSE(one.Taken());
  EXPECT_TRUE(one.beep);
  EXPECT_TRUE(HexKey(kMobile38000, 5, caret, '7', b.image.data(), b.adjust.data()).held);
  EXPECT_TRUE(HexKey(kPortable1A500, 5, caret, '1', b.image.data(), b.adjust.data()).held);
}

// The refusals agree with the real load and save: over each family's default
// file, every value of each nibble of a byte the list names is either kept by
// an unpack and a pack, or refused; a refused one (of a bit the save forces)
// is one the save would indeed have turned back.
TEST(RomDump, RefusalsAgreeWithWhatTheSaveKeeps) {
  const FreshProgramState fresh;
  const ScriptedMessages messages;  // a pack a changed bit makes refuse shows its box here
  for (const Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kMobile ? "mobile" : "portable");
    ResetProgramState();
    ASSERT_TRUE(AllocateRadioImage());
    const std::string file =
        std::string(RP58_PROGRAM_DIR) + (family == kMobile ? "/Data/DEFAULTU.K58" : "/Data/DEFAULTU.P58");
    ASSERT_EQ(g_dataFile.LoadDataFile(file, RP58_PROGRAM_DIR), 1);
    const DumpLayout layout = AllWords(family);
    const std::vector<std::uint8_t> loaded(g_pRadioImage, g_pRadioImage + kImageSize);
    for (const SaveNormalisation& n : SaveNormalisations()) {
      if ((n.families & FamilyBit(family)) == 0) continue;
      const int block = static_cast<int>(n.imageByte / kBlockSize);
      // The alignment words take no key at all.
      if (block <= layout.map.lastEepromBlock && static_cast<int>(n.imageByte / 2) < layout.map.FirstFileWord())
        continue;
      const int shown = static_cast<int>(block <= layout.map.lastEepromBlock ? n.imageByte ^ 1U : n.imageByte) % 128;
      for (const bool high : {true, false}) {
        for (int v = 0; v < 16; ++v) {
          SCOPED_TRACE(std::to_string(n.imageByte) + (high ? " high " : " low ") + std::to_string(v));
          std::copy(loaded.begin(), loaded.end(), g_pRadioImage);
          UnpackImageToScreens(g_pRadioImage);
          const int caret = Caret(shown / 16, kDumpFirstDigitColumn + 3 * (shown % 16) + (high ? 0 : 1));
          const std::uint8_t before = g_pRadioImage[n.imageByte];
          // The digit typed, after a high one the low digit the byte holds; on copies.
          const std::string keys = std::string{"0123456789ABCDEF"[v]} + (high ? Digits(before, false) : "");
          std::vector<std::uint8_t> image(g_pRadioImage, g_pRadioImage + kImageBufferSize);
          std::array<std::uint8_t, kAdjustCopySize> adjust = g_adjustCopy;
          std::string text = DumpText(layout, block, image.data(), adjust.data());
          const HexKeyResult k = TypeKeys(layout, block, caret, keys, text, image.data(), adjust.data());
          const std::uint8_t mask = high ? 0xF0 : 0x0F;
          const auto typed = static_cast<std::uint8_t>((before & ~mask) | ((high ? v << 4 : v) & mask));
          g_pRadioImage[n.imageByte] = typed;
          UnpackImageToScreens(g_pRadioImage);
          if (PackScreensToImage(g_pRadioImage) == 0) continue;
          const bool kept = ((g_pRadioImage[n.imageByte] ^ typed) & mask) == 0;
          if (k.applied) {
            // (Typing the digit a byte holds changes nothing, whatever the save makes of the byte.)
            if (typed != before) {
              EXPECT_TRUE(kept) << "accepted, then saved as " << int{g_pRadioImage[n.imageByte]};
            }
          } else if (n.after != SavedAs::kAny) {
            EXPECT_NE(g_pRadioImage[n.imageByte], typed) << "refused, but the save keeps it";
          }
        }
      }
    }
  }
}

// What no list of bits can say: a zone's selected group must lie within the
// zone's groups, or the records hold none. Every save gives the radio its
// own choice (FF), but the editor's sends write the byte as typed. A byte is
// checked once both its digits are typed: a selected group goes from none
// (FF) to the zone's second group (01) through 0F, and from 01 to 10
// through 11, which lie past the zone's groups; every pair is taken exactly
// when the records hold it, and a refused pair leaves byte and text alone.
TEST(RomDump, ASelectedGroupIsTakenWithinTheZonesGroupsOnceBothDigitsAreTyped) {
  const FreshProgramState fresh;
  ResetProgramState();
  ASSERT_TRUE(AllocateRadioImage());
  ASSERT_EQ(g_dataFile.LoadDataFile(std::string(RP58_SOURCE_DIR) + "/tests/data/mobile-vhf-edges.K58", RP58_PROGRAM_DIR), 1);
  // The first zone takes the groups of the next two: 24.
  std::uint8_t* counts = g_pRadioImage + area::kZoneGroupCounts;
  counts[0] = static_cast<std::uint8_t>(counts[0] + counts[1] + counts[2]);
  counts[1] = counts[2] = 0;
  ASSERT_GT(counts[0], 0x10);
  UnpackImageToScreens(g_pRadioImage);
  const std::vector<std::uint8_t> loaded(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  const auto caretOf = [](std::size_t index) {
    const int shown = static_cast<int>(index ^ 1U);
    return Caret(shown / 16, kDumpFirstDigitColumn + 3 * (shown % 16));
  };

  // One zone, the steps one after the other.
  const std::size_t first = area::kZoneSelectedGroup;
  const struct {
    const char* keys;
    bool applied;
    std::uint8_t after;
  } steps[] = {{"01", true, 0x01}, {"10", true, 0x10}, {"F0", false, 0x10}, {"FF", true, 0xFF}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    std::string text = DumpText(kMobile38000, 0, g_pRadioImage, g_adjustCopy.data());
    const std::string textBefore = text;
    const HexKeyResult k =
        TypeKeys(kMobile38000, 0, caretOf(first), step.keys, text, g_pRadioImage, g_adjustCopy.data(), true);
    EXPECT_EQ(k.applied, step.applied);
    EXPECT_EQ(g_pRadioImage[first], step.after);
    if (!step.applied) {
      EXPECT_EQ(k.caret, caretOf(first));
      EXPECT_EQ(text, textBefore);
    }
    UnpackImageToScreens(g_pRadioImage);
    EXPECT_EQ(g_mobileData.m_selectedGroup[0], step.after == 0xFF ? 0 : step.after + 1);
  }

  // Every value of the first zones' bytes, typed over none.
  for (std::size_t index = first; index < first + 8; ++index) {
    const int zone = static_cast<int>(index - first);
    for (int v = 0; v < 256; ++v) {
      SCOPED_TRACE(std::to_string(zone) + ": " + std::to_string(v));
      std::copy(loaded.begin(), loaded.end(), g_pRadioImage);
      UnpackImageToScreens(g_pRadioImage);
      std::string text = DumpText(kMobile38000, 0, g_pRadioImage, g_adjustCopy.data());
      const HexKeyResult k = TypeKeys(kMobile38000, 0, caretOf(index), Digits(static_cast<std::uint8_t>(v)), text,
                                      g_pRadioImage, g_adjustCopy.data(), true);
      EXPECT_EQ(k.applied, v == 0xFF || v < loaded[area::kZoneGroupCounts + static_cast<std::size_t>(zone)]);
    }
  }
}

// On every layout a factory file selects, the editor leaves the radio's own
// words alone: the alignment words 3..15 and the identity in word 16, which
// no send outside manufacturer mode writes; word 17 is the data's.
TEST(RomDump, TheRadiosOwnWordsTakeNoKeyOnAnyLayout) {
  for (const std::uint32_t flash : {0x38000u, 0x1A500u, 0x1B400u, 0x1DC00u}) {
    SCOPED_TRACE(flash);
    const FreshProgramState fresh;
    const TempDir dir;
    std::vector<unsigned char> factory = {0, 0, 0, 0, 0x7F, 0};
    for (int i = 0; i < 4; ++i) factory.push_back(static_cast<unsigned char>(flash >> (8 * i)));
    WriteWholeFile("MB925.CFG", factory);
    g_config.ReadConfig();
    const DumpLayout layout = DumpLayoutOf(g_config);
    Buffers b;
    for (const int word : {3, 8, 15, 16})
      EXPECT_FALSE(HexKey(layout, 0, Caret(word / 8, kDumpFirstDigitColumn + 6 * (word % 8)), '5', b.image.data(),
                          b.adjust.data()).applied) << "word " << word;
    EXPECT_TRUE(HexKey(layout, 0, Caret(2, kDumpFirstDigitColumn + 6), '5', b.image.data(), b.adjust.data()).held);
  }
}

// A key goes only into a word a send of the open family writes from the
// data: word 118 never, the portable's word 111 never, nothing past the last
// user word of the family's own layout, nothing at or past a 64-word
// radio's validity marker. The layout is the one the family's factory file
// gives, so a portable on the 0x1DC00 row is polled whatever the mobile
// configuration chose.
TEST(RomDump, KeysOnlyWhereASendOfTheOpenFamilyWrites) {
  const struct {
    const char* name;
    Family family;
    std::uint32_t flash;
    int lastEepromBlock;
    int word;
    bool applied;
  } rows[] = {
      {"mobile word 117", kMobile, 0x38000, 1, 117, true},
      {"mobile word 118", kMobile, 0x38000, 1, 118, false},
      {"portable word 118", kPortable, 0x1A500, 1, 118, false},
      {"portable word 110", kPortable, 0x1A500, 1, 110, true},
      {"portable word 111", kPortable, 0x1A500, 1, 111, false},
      {"portable 0x1B400: word 97 is its last user word", kPortable, 0x1B400, 1, 97, true},
      {"portable 0x1B400: word 98", kPortable, 0x1B400, 1, 98, false},
      {"portable 0x1B400: word 119", kPortable, 0x1B400, 1, 119, false},
      {"64 words: word 62", kMobile, 0x1A500, 0, 62, true},
      {"64 words: word 63, the validity marker", kMobile, 0x1A500, 0, 63, false},
      // A streamed radio takes its EEPROM blocks whole but for the words it keeps.
      {"streamed: word 62", kMobile, 0x1DC00, 0, 62, true},
      {"streamed: word 63, the validity marker", kMobile, 0x1DC00, 1, 63, false},
      {"streamed: word 118", kMobile, 0x1DC00, 1, 118, true},
      {"streamed: word 127, the radio's last", kMobile, 0x1DC00, 1, 127, false},
      // A portable on that row is polled, up to the row's last user word.
      {"portable 0x1DC00: word 60 is its last user word", kPortable, 0x1DC00, 1, 60, true},
      {"portable 0x1DC00: word 61", kPortable, 0x1DC00, 1, 61, false},
      {"portable 0x1DC00: word 111", kPortable, 0x1DC00, 1, 111, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    FreshProgramState fresh;
    TempDir dir;
    ScriptedMessages messages;
    // The family's factory file: COM1, the EEPROM end word, the flash start.
    std::vector<unsigned char> factory = {0, 0, 0, 0, static_cast<unsigned char>(r.lastEepromBlock == 0 ? 63 : 127), 0};
    for (int i = 0; i < 4; ++i) factory.push_back(static_cast<unsigned char>(r.flash >> (8 * i)));
    WriteWholeFile(r.family == kPortable ? "MB407.CFG" : "MB925.CFG", factory);
    g_config.ReadConfig();
    g_portableConfig.ReadConfig();
    const DumpLayout layout = DumpLayoutOf(ConfigOf(r.family));
    ASSERT_EQ(layout.map.streamed, r.family == kMobile && r.flash == 0x1DC00);
    Buffers b;
    b.image[area::kProductCode] = r.family == kMobile ? 39 : 0xFF;
    const int block = r.word / 64;
    const int caret = Caret(r.word % 64 / 8, kDumpFirstDigitColumn + 6 * (r.word % 8) + 1);
    const HexKeyResult k = HexKey(layout, block, caret, '5', b.image.data(), b.adjust.data());
    EXPECT_EQ(k.applied, r.applied);
  }
}

// A block a read left alone holds the fill, not the radio's bytes: it shows
// "--" for each byte and takes no key. A data file gives every block.
TEST(RomDump, ABlockNoReadBroughtShowsAsNotReadAndTakesNoKey) {
  Buffers b;
  DumpLayout layout = kMobile38000;
  layout.unread.set(0x40);
  const std::string text = DumpText(layout, 0x40, b.image.data(), b.adjust.data());
  EXPECT_EQ(text.substr(0, kDumpLineLength), "39F00: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- \r\n");
  const HexKeyResult k = HexKey(layout, 0x40, Caret(0, kDumpFirstDigitColumn), '5', b.image.data(), b.adjust.data());
  EXPECT_FALSE(k.Taken());
  EXPECT_TRUE(k.beep);
  EXPECT_EQ(DumpText(layout, 0x41, b.image.data(), b.adjust.data()).substr(7, 3), "80 ");

  const FreshProgramState fresh;
  ResetProgramState();
  ASSERT_TRUE(AllocateRadioImage());
  g_unreadBlocks.set(0x40);
  ASSERT_EQ(g_dataFile.LoadDataFile(std::string(RP58_PROGRAM_DIR) + "/Data/DEFAULTU.K58", RP58_PROGRAM_DIR), 1);
  EXPECT_TRUE(g_unreadBlocks.none());
  EXPECT_FALSE(DumpLayoutOf(g_config).IsUnread(0x40));
}

// The editor's blocks are the radio's: a copy or tune block shows the data
// file's block that holds it, the mobile one from the adjustment copy, and a
// key there reaches the copy and the file's block alike.
TEST(RomDump, ARadiosCopyBlockShowsWhereTheDataFileKeepsIt) {
  const struct {
    const char* name;
    DumpLayout layout;
    int block;
    std::size_t copyAt;  // where the block's bytes are in the adjustment copy
    std::size_t fileAt;  // and in the image
  } rows[] = {
      {"mobile 0x1A500 tune block", {MemoryMapOf(kMobile, 0x1A500, 1, LinkProtocol::kPolled)}, 167, 0, area::kMobileAdjust},
      {"mobile 0x1B400 serial block", {MemoryMapOf(kMobile, 0x1B400, 1, LinkProtocol::kPolled)}, 256, 256, area::kMobileAdjust + 256},
      {"portable 0x1B400 tune block", {MemoryMapOf(kPortable, 0x1B400, 1, LinkProtocol::kPolled)}, 137, 0, area::kPortableAdjust},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Buffers b;
    for (std::size_t i = 0; i < kBlockSize; ++i) b.image[r.fileAt + i] = b.adjust[r.copyAt + i];
    std::string text = DumpText(r.layout, r.block, b.image.data(), b.adjust.data());
    char first[4];
    std::snprintf(first, sizeof first, "%2.2X", b.adjust[r.copyAt]);
    EXPECT_EQ(text.substr(kDumpFirstDigitColumn, 2), first);
    const HexKeyResult k = TypeKeys(r.layout, r.block, Caret(0, kDumpFirstDigitColumn),
                                    "7" + Digits(b.adjust[r.copyAt], false), text, b.image.data(), b.adjust.data());
    ASSERT_TRUE(k.applied);
    EXPECT_EQ(b.adjust[r.copyAt] >> 4, 7);
    EXPECT_EQ(b.image[r.fileAt] >> 4, 7);
  }
}
