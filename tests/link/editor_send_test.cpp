// The memory editor takes a key only where a send it offers writes what was
// typed: over every layout row of both families, both EEPROM ends and every
// block the editor shows, every byte is typed over with each of its bits
// turned, and whatever the editor took is what the radio holds after the
// full send (where it writes the byte) and after a one-block send of its
// block, on virtual time against the simulated radio.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SendFixture.h"
#include "model/RomDump.h"

namespace {

struct EditorLayout {
  const char* name;
  Family family;
  std::uint32_t flash;
  int lastEepromBlock;
};

const EditorLayout kEditorLayouts[] = {
    {"mobile 0x38000", kMobile, 0x38000, 1},     {"mobile 0x38000, 64 words", kMobile, 0x38000, 0},
    {"mobile 0x1A500", kMobile, 0x1A500, 1},     {"mobile 0x1A500, 64 words", kMobile, 0x1A500, 0},
    {"mobile 0x1B400", kMobile, 0x1B400, 1},     {"mobile 0x1B400, 64 words", kMobile, 0x1B400, 0},
    {"mobile 0x1DC00", kMobile, 0x1DC00, 1},     {"mobile 0x1DC00, 64 words", kMobile, 0x1DC00, 0},
    {"portable 0x1A500", kPortable, 0x1A500, 1}, {"portable 0x1A500, 64 words", kPortable, 0x1A500, 0},
    {"portable 0x1B400", kPortable, 0x1B400, 1}, {"portable 0x1B400, 64 words", kPortable, 0x1B400, 0},
    {"portable 0x1DC00", kPortable, 0x1DC00, 1}, {"portable 0x1DC00, 64 words", kPortable, 0x1DC00, 0},
};

char Hex(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

TEST_F(RadioSend, TheEditorTakesAKeyOnlyWhereItsSendsWriteWhatWasTyped) {
  for (const EditorLayout& l : kEditorLayouts) {
    SCOPED_TRACE(l.name);
    Reset(l.family);
    const bool streamed = l.family == kMobile && l.flash == 0x1DC00;
    SendSettings settings = l.family == kPortable ? PortableSettings() : MobileSettings();
    CloneFamilyLayout& family = l.family == kPortable ? settings.layout.portable : settings.layout.mobile;
    family = {.map = MemoryMapOf(l.family, l.flash, l.lastEepromBlock,
                                 streamed ? LinkProtocol::kStreamed : LinkProtocol::kPolled),
              .romEditorMode = true};
    settings.layout.rawImageEdited = true;
    const RadioMemoryMap& map = family.map;
    const DumpLayout dump{map, {}, map.PatchCondition(g_pRadioImage[area::kProductCode], fields_.modelByte)};

    // Every byte of every block the editor shows, typed as its two digits
    // with every bit turned: radio block -> (offset -> value) of those taken.
    std::map<int, std::map<int, std::uint8_t>> typed;
    int refused = 0;
    for (const int b : map.Blocks()) {
      std::string text = DumpText(dump, b, g_pRadioImage, g_adjustCopy.data());
      for (int k = 0; k < static_cast<int>(kBlockSize); ++k) {
        const int caret = (k / 16) * kDumpLineLength + kDumpFirstDigitColumn + 3 * (k % 16);
        const DumpByte at = DumpByteAt(dump, b, k);
        const std::uint8_t shown = at.shownFromCopy ? g_adjustCopy[*at.adjustIndex] : g_pRadioImage[at.imageIndex];
        const auto value = static_cast<std::uint8_t>(~shown);
        const HexKeyResult first = HexKey(dump, b, caret, Hex(value >> 4), g_pRadioImage, g_adjustCopy.data());
        const HexKeyResult second = first.held ? HexKey(dump, b, caret + 1, Hex(value), g_pRadioImage,
                                                        g_adjustCopy.data(), first.value)
                                               : HexKeyResult{};
        if (!second.applied) {
          ++refused;
          continue;
        }
        ApplyHexKey(second, caret + 1, text, g_pRadioImage, g_adjustCopy.data());
        // The radio keeps the block at its own number; an EEPROM byte at its image place.
        typed[b][static_cast<int>(at.imageIndex % kBlockSize)] = value;
      }
    }
    ASSERT_FALSE(typed.empty());
    ASSERT_GT(refused, 0);
    // As the editor notes them: its full send writes a block the data leaves unused only once typed into.
    settings.typedBlocks.reset();
    for (const auto& [b, bytes] : typed) settings.typedBlocks.set(static_cast<std::size_t>(map.FileBlockOf(b)));
    // Each send starts from the image as typed: a send that succeeds commits its own changes.
    const std::vector<std::uint8_t> edited(g_pRadioImage, g_pRadioImage + kImageBufferSize);
    const auto editedCopy = g_adjustCopy;
    const auto restore = [&] {
      std::copy(edited.begin(), edited.end(), g_pRadioImage);
      g_adjustCopy = editedCopy;
    };

    std::vector<std::uint8_t> memory = Radio(l.family);
    if (streamed) {
      // A radio in service: a valid marker where a stream keeps it.
      PutWord(memory, 63, 0xA55A);
    }
    const auto radioOf = [&] {
      auto radio = std::make_unique<CSimRadio>(streamed ? SimProtocol::kStreamed : SimProtocol::kPolled, memory,
                                               map.lastEepromBlock, map.blockCount);
      if (streamed) PowerOnNow(*radio);
      return radio;
    };
    const auto expectTyped = [&](CSimRadio& radio, int b, const char* send) {
      for (const auto& [offset, value] : typed[b]) {
        const std::size_t at = kBlockSize * static_cast<std::size_t>(b) + static_cast<std::size_t>(offset);
        EXPECT_EQ(radio.Memory()[at], value) << send << ": block " << b << " byte " << offset;
      }
    };

    // The full send: every typed byte it writes is as typed; it writes every
    // EEPROM word taken and every flash block but the band block and the copy.
    {
      restore();
      const auto radio = radioOf();
      ASSERT_EQ(Send(*radio, settings), kTransferDone) << status_.line1 << " " << status_.line2;
      for (const auto& [b, bytes] : typed) {
        const bool written = b <= map.lastEepromBlock || (b != map.firstFlashBlock && !map.IsCopyBlock(b)) || streamed;
        if (written) expectTyped(*radio, b, "full send");
      }
    }
    // The one block of each block holding a typed byte.
    for (const auto& [b, bytes] : typed) {
      restore();
      const auto radio = radioOf();
      char text[8];
      std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(b));
      settings.oneBlockText = text;
      ASSERT_EQ(Send(*radio, settings), kTransferDone) << "block " << b << ": " << status_.line1;
      expectTyped(*radio, b, "one block");
    }
    settings.oneBlockText.reset();
  }
}

}  // namespace
