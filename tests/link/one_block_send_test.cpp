// The memory editor's one block against the simulated radio.
#include <gtest/gtest.h>

#include <algorithm>

#include "SendFixture.h"

namespace {

TEST_F(RadioSend, OneBlockSends) {
  struct Case {
    const char* text;
    int result;
    const char* shown;
    std::vector<SimWrite> between;  // writes between the two markers; words listed by their range
    int firstWord = -1, lastWord = -1;
  } cases[] = {
      {"1f", kTransferDone, nullptr, {{SimWrite::kBlock, 0x1D}}},
      {"02", kTransferDone, nullptr, {{SimWrite::kBlock, 0x00}}},
      {"0", kTransferDone, nullptr, {}, 17, 63},
      {"1", kTransferDone, nullptr, {}, 64, 119},
      {"G1", kTransferFailed, "Parameter Error", {}},
      {"", kTransferFailed, " No input address ", {}},
      // The last block of the radio's adjustment copy, past its flash.
      {"100", kTransferDone, nullptr, {{SimWrite::kBlock, 0xFE}}},
      {"101", kTransferFailed, "Parameter Error", {}},
      {"100000001", kTransferFailed, "Parameter Error", {}},  // would wrap to 1 in 32 bits
  };
  for (const Case& c : cases) {
    Reset(kMobile);
    CSimRadio radio(SimProtocol::kPolled, Radio(kMobile));
    SendSettings settings = MobileSettings();
    settings.layout.mobile.romEditorMode = true;
    settings.oneBlockText = c.text;
    ASSERT_EQ(Send(radio, settings), c.result) << c.text;
    const auto& writes = radio.Writes();
    if (c.result != kTransferDone) {
      EXPECT_EQ(status_.line1, c.shown) << c.text;
      EXPECT_TRUE(writes.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(packs_, 0) << c.text;  // the memory editor's image goes as it is
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes.front(), (SimWrite{SimWrite::kWord, kMarker, 0xFFFF})) << c.text;
    EXPECT_EQ(writes.back(), (SimWrite{SimWrite::kWord, kMarker, 0xA55A})) << c.text;
    const std::vector<SimWrite> between(writes.begin() + 1, writes.end() - 1);
    if (c.firstWord < 0) {
      EXPECT_EQ(between, c.between) << c.text;
    } else {
      ASSERT_FALSE(between.empty());
      EXPECT_EQ(between.front().address, c.firstWord) << c.text;
      for (const SimWrite& w : between) {
        EXPECT_EQ(w.kind, SimWrite::kWord);
        EXPECT_TRUE(w.address >= c.firstWord && w.address <= c.lastWord) << c.text << " word " << w.address;
      }
    }
  }
}

// The family's layout with the factory file's flash start 0x1B400: 138 blocks.
void UseFlash1B400(SendSettings& settings) {
  CloneFamilyLayout& family = settings.family == kPortable ? settings.layout.portable : settings.layout.mobile;
  family = {.map = MemoryMapOf(settings.family, 0x1B400, 1, LinkProtocol::kPolled)};
}

// The block typed goes alone, on either family, as far as the radio of the
// family and layout has blocks: a portable radio's 5-Tone blocks (A8-B0) on
// the layout that has them, and on no layout a block past its memory.
TEST_F(RadioSend, OneBlockIsTheBlockTypedAsFarAsTheRadiosMemoryGoes) {
  struct Case {
    const char* name;
    Family family;
    bool flash1B400;
    const char* text;
    int wire;  // the one block written; -1: refused
  } cases[] = {
      {"portable 5-Tone block", kPortable, false, "af", 0xAD},
      {"portable last block", kPortable, false, "B0", 0xAE},
      {"portable flash block", kPortable, false, "a7", 0xA5},
      {"past the portable memory", kPortable, false, "b1", -1},
      {"no portable radio has it", kPortable, false, "f0", -1},
      {"portable 0x1B400 last block", kPortable, true, "89", 0x87},
      {"portable 0x1B400 has no 5-Tone blocks", kPortable, true, "a8", -1},
      {"mobile 0x1B400 last block", kMobile, true, "89", 0x87},
      {"past the mobile 0x1B400 memory", kMobile, true, "8a", -1},
      {"mobile last block", kMobile, false, "ff", 0xFD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.family);
    CSimRadio radio(SimProtocol::kPolled, Radio(c.family));
    SendSettings settings = c.family == kPortable ? PortableSettings() : MobileSettings();
    if (c.flash1B400) UseFlash1B400(settings);
    (c.family == kPortable ? settings.layout.portable : settings.layout.mobile).romEditorMode = true;
    settings.oneBlockText = c.text;
    const int result = Send(radio, settings);
    const auto& writes = radio.Writes();
    if (c.wire < 0) {
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(status_.line1, "Parameter Error");
      EXPECT_TRUE(writes.empty());
      continue;
    }
    ASSERT_EQ(result, kTransferDone);
    const auto first = std::find(writes.begin(), writes.end(), SimWrite{SimWrite::kWord, kMarker, 0xFFFF});
    ASSERT_NE(first, writes.end());
    EXPECT_EQ(std::vector<SimWrite>(first + 1, writes.end()),
              (std::vector<SimWrite>{{SimWrite::kBlock, c.wire}, {SimWrite::kWord, kMarker, 0xA55A}}));
  }
}

}  // namespace

namespace {

// The memory editor's sends over an image whose read left blocks unread
// (they hold the fill, not the radio's bytes): the one block refuses such a
// block with why before anything is written, and the full send writes every
// other block the radio has past the band block as the editor shows it,
// those the records leave unused only where its keys changed them, and none
// of the unread ones, which keep the radio's bytes. Before, the one block
// wrote the fill over the radio's bytes, and the full send said it completed
// without the edits in the blocks the records leave unused.
TEST_F(RadioSend, TheEditorSendsNoBlockTheReadLeftUnreadAndEveryOtherItShows) {
  const struct {
    const char* name;
    Family family;
    const char* text;  // one block; nullptr: the full send
    int wire;          // the one block written; -1: refused
  } cases[] = {
      {"mobile: a block the read left alone", kMobile, "20", -1},
      {"mobile: a channel block the read left alone", kMobile, "80", -1},
      {"mobile: the block before them", kMobile, "1f", 0x1D},
      {"mobile: the full send", kMobile, nullptr, 0},
      {"portable: a block the read left alone", kPortable, "30", -1},
      {"portable: the full send", kPortable, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.family);
    // The records use groups up to block 30 and channels up to block 80;
    // the radio's bytes said less when it was read.
    ImageBlockSet unread;
    for (int b = 32; b <= 56; ++b) unread.set(static_cast<std::size_t>(b));
    for (int b = 100; b <= 150; ++b) unread.set(static_cast<std::size_t>(b));
    const std::vector<std::uint8_t> memory = Radio(c.family);
    CSimRadio radio(SimProtocol::kPolled, memory);
    SendSettings settings = c.family == kPortable ? PortableSettings() : MobileSettings();
    (c.family == kPortable ? settings.layout.portable : settings.layout.mobile).romEditorMode = true;
    settings.unreadBlocks = unread;
    // Typed into: a block past the records' channels, and one past the unread ones.
    for (const int b : {90, 160}) settings.typedBlocks.set(static_cast<std::size_t>(b));
    if (c.text) settings.oneBlockText = c.text;
    const int result = Send(radio, settings);
    const auto& writes = radio.Writes();
    if (c.wire < 0) {
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(status_.line1, "Parameter Error");
      EXPECT_EQ(status_.line2, "Block not read: Read from Radio first");
      EXPECT_TRUE(writes.empty());
      continue;
    }
    ASSERT_EQ(result, kTransferDone);
    if (c.text) {
      const auto first = std::find(writes.begin(), writes.end(), SimWrite{SimWrite::kWord, kMarker, 0xFFFF});
      ASSERT_NE(first, writes.end());
      EXPECT_EQ(std::vector<SimWrite>(first + 1, writes.end()),
                (std::vector<SimWrite>{{SimWrite::kBlock, c.wire}, {SimWrite::kWord, kMarker, 0xA55A}}));
      continue;
    }
    const RadioMemoryMap& map = settings.layout.Of(c.family).map;
    const std::vector<std::uint8_t>& held = radio.Memory();
    for (const int b : map.Blocks()) {
      // Block 3 of the big mobile flash goes out with bits of its own.
      if (b <= map.firstFlashBlock || map.IsCopyBlock(b) || (c.family == kMobile && b == 3)) continue;
      const auto at = static_cast<std::size_t>(b);
      const bool kept = unread.test(at) || (map.IsUnusedBlock(b, {fields_.lastGroupBlock, fields_.lastChannelBlock}) &&
                                            !settings.typedBlocks.test(at));
      EXPECT_TRUE(SameBlock(held.data(), kept ? memory.data() : before_.data(), b)) << "block " << b;
    }
  }
}

}  // namespace
