// A technician's round on every memory layout a factory file can select:
// read the radio, align it, send it the data with no edit, align and read it
// again. The radio (an aligned one, with only the blocks of its layout) must
// keep its product code, every byte the alignment stored, its tune points
// and its alignment copy, and hear of no block or word it does not have. And
// the factory's rounds through the memory map: the radio's own blocks sent
// back one at a time or by a manufacturer send leave it as it was, and a
// manufacturer send puts the file's copy into the radio's blocks. On virtual
// time, and over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LayoutRound.h"
#include "LinkFixture.h"
#include "PatientUser.h"
#include "ProgramState.h"
#include "PtyRadio.h"
#include "ScriptedMessages.h"
#include "ServedFile.h"
#include "SimLink.h"
#include "link/AlignItems.h"
#include "link/AlignStart.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/RadioData.h"
#include "model/RadioTakes.h"
#include "model/ScreenData.h"
#include "platform/serial/PosixSerialPort.h"

namespace {

// The rows of the first rounds, one radio each.
const LayoutCase kLayouts[] = {
    {"mobile 0x1A500", "try-mobile-uhf.K58", 0x1A500, 2, 3, 16, 167, {255, 256}},
    {"mobile 0x1B400", "try-mobile-uhf.K58", 0x1B400, 2, 3, 16, 137, {255, 256}},
    {"mobile 0x1B400, sum in word 1", "try-mobile-uhf.K58", 0x1B400, 2, 3, 16, 137, {255, 256}, true},
    {"portable 0x1A500", "try-portable-vhf.P58", 0x1A500, 1, 2, 14, 167, {}},
    {"portable 0x1B400", "try-portable-vhf.P58", 0x1B400, 1, 2, 12, 137, {}},
};

void WalkTheRound(const LayoutCase& c, bool overPty) {
  SCOPED_TRACE(std::string(c.name) + (overPty ? ", over a pseudo-terminal" : ""));
  Round round(c, overPty);
  ASSERT_TRUE(round.radio);
  ASSERT_TRUE(round.cable->Ready());
  const std::vector<std::uint8_t>& before = round.original;

  ASSERT_EQ(round.Read(), kTransferDone) << round.Refused().size() << " " << round.status.line1;
  EXPECT_EQ(CurrentSerialText(), kServedSerialNumber);

  ASSERT_EQ(round.Align(), kAlignOk) << (round.messages.texts().empty() ? "" : round.messages.texts().front());
  const std::vector<std::uint8_t> aligned = round.Memory();
  EXPECT_EQ(aligned[area::kProductCode], before[area::kProductCode]);
  EXPECT_EQ(WordIn(aligned, c.checkWord), SumOf(aligned, c.checkLow, c.checkHigh));
  // What the alignment changed outside the channel blocks: its words, its
  // tune points and its copy (the portable 0x1DC00 radio's tune block 56 comes
  // before its channel block 57).
  std::vector<std::size_t> stored;
  const std::vector<int> ownBlocks = OwnBlocks(c);
  for (std::size_t i = 0; i < aligned.size(); ++i) {
    const int block = static_cast<int>(i / kBlockSize);
    const bool own = block < 57 || std::find(ownBlocks.begin(), ownBlocks.end(), block) != ownBlocks.end();
    if (aligned[i] != before[i] && own) stored.push_back(i);
  }
  ASSERT_FALSE(stored.empty());

  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1 << "|" << (round.messages.texts().empty() ? "" : round.messages.texts().front());
  const std::vector<std::uint8_t> sent = round.Memory();
  EXPECT_EQ(sent[area::kProductCode], before[area::kProductCode]);
  for (const std::size_t i : stored) EXPECT_EQ(sent[i], aligned[i]) << "byte " << i;
  std::vector<int> own = c.copyBlocks;
  own.push_back(c.tuneBlock);
  for (const int b : own) EXPECT_TRUE(SameBlock(sent.data(), aligned.data(), b)) << "block " << b;
  EXPECT_EQ(WordIn(sent, c.eepromEnd), 0xA55A);
  EXPECT_EQ(round.WordsPastEeprom(), std::vector<int>{});

  // The radio is still itself: it aligns and reads again.
  EXPECT_EQ(round.StartAlignment(), kAlignOk);
  EXPECT_EQ(round.Read(), kTransferDone);
  EXPECT_EQ(round.Refused(), std::vector<int>{});
  EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
}

}  // namespace

// The send alone, to a radio aligned before: its words up to 16 (version,
// product code, check word, alignment values, identity), its tune points and
// copy stay as it holds them, and no block it lacks is written.
TEST(RadioLayouts, ASendWithNoEditLeavesTheRadiosOwnBytes) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    if (round.Send() != kTransferDone) {
      ADD_FAILURE() << "the send failed";
      continue;
    }
    const std::vector<std::uint8_t> sent = round.Memory();
    const bool checkWrong = WordIn(round.original, c.checkWord) != SumOf(round.original, c.checkLow, c.checkHigh);
    for (int w = 0; w <= 16; ++w) {
      // The send may mend a wrong check word, and only that.
      if (w == c.checkWord && checkWrong) continue;
      EXPECT_EQ(WordIn(sent, w), WordIn(round.original, w)) << "word " << w;
    }
    EXPECT_EQ(WordIn(sent, c.checkWord), SumOf(sent, c.checkLow, c.checkHigh));
    std::vector<int> own = c.copyBlocks;
    own.push_back(c.tuneBlock);
    for (const int b : own) EXPECT_TRUE(SameBlock(sent.data(), round.original.data(), b)) << "block " << b;
    EXPECT_EQ(round.Refused(), std::vector<int>{});
    EXPECT_EQ(round.messages.texts(), checkWrong ? std::vector<std::string>{"Adjustment Data Checksum mismatched!"}
                                                 : std::vector<std::string>{});
  }
}

// The words a send takes, as the memory map tells every page, are exactly
// the words a send with no edit writes: the radio held other values in every
// word the data carries (but its model word, which the send checks), and each
// word the map says the send takes holds the data's value after it, each
// other the radio's own. So a setting the pages show as taken is sent, and
// one they show as not taken is really left out.
TEST(RadioLayouts, TheWordsTheMapSaysASendTakesAreTheWordsItWrites) {
  for (const LayoutCase& c : kEveryRow) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    const Family family = std::string(c.file).find(".P58") != std::string::npos ? kPortable : kMobile;
    const RadioMemoryMap& map = ConfigOf(family).Map();
    round.cable->WithRadio([&map](CSimRadio& r) {
      std::vector<std::uint8_t>& m = r.Memory();
      for (int w = map.FirstFileWord(); w < map.validMarkerWord; ++w) {
        if (w == map.modelWord) continue;
        SetWordIn(m, w, static_cast<std::uint16_t>(WordIn(m, w) ^ (0x5A3C + 3 * w)));
      }
    });
    const std::vector<std::uint8_t> held = round.Memory();
    ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
    const std::vector<std::uint8_t> packed(g_pRadioImage, g_pRadioImage + kImageBufferSize);
    const std::vector<std::uint8_t> sent = round.Memory();
    const bool mobileProduct = IsMobileProductCode(packed[area::kProductCode]);
    const bool patched = !map.streamed && c.flash == (family == kPortable ? 0x1A500u : 0x38000u);
    for (int w = map.FirstFileWord(); w < map.validMarkerWord; ++w) {
      if (map.SendTakesWord(w, mobileProduct)) {
        EXPECT_EQ(WordIn(sent, w), WordIn(packed, w) | (patched && w == 91 ? 1 : 0)) << "word " << w << " taken";
      } else {
        EXPECT_EQ(WordIn(sent, w), WordIn(held, w)) << "word " << w << " not taken";
      }
    }
  }
}

// An alignment on each layout refreshes the check word by its one rule and
// never touches the product code, so the radio is still known at the next start.
TEST(RadioLayouts, AlignmentKeepsTheProductCodeAndTheCheckWordsRule) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    if (round.Align() != kAlignOk) {
      ADD_FAILURE() << "the alignment failed";
      continue;
    }
    const std::vector<std::uint8_t> aligned = round.Memory();
    EXPECT_EQ(aligned[area::kProductCode], round.original[area::kProductCode]);
    EXPECT_EQ(WordIn(aligned, c.checkWord), SumOf(aligned, c.checkLow, c.checkHigh));
    EXPECT_EQ(round.StartAlignment(), kAlignOk);
    EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
  }
}

TEST(RadioLayouts, ReadAlignSendKeepsTheRadiosOwnBytesOnEveryLayout) {
  for (const LayoutCase& c : kLayouts) WalkTheRound(c, false);
}

// A radio of 64 EEPROM words is read on every polled row, its model word
// (past its EEPROM) among what the identification takes, and what it holds
// survives a read, an alignment, a send and a read: the send writes no word
// past its EEPROM, and its validity marker is its last word.
TEST(RadioLayouts, ARadioOf64WordsIsReadAlignedAndSentOnEveryRow) {
  for (const LayoutCase& c : kEveryRow)
    if (c.eepromEnd == 63) WalkTheRound(c, false);
}

TEST(RadioLayouts, TheSameRoundOverAPseudoTerminal) {
  WalkTheRound(kLayouts[1], true);
  WalkTheRound(kLayouts[4], true);
  WalkTheRound(kEveryRow[9], true);  // a portable radio of 64 words
}

namespace {

// A radio the factory has programmed (its packed settings and the patches
// in), read and sent back by the factory, is as the first send left it, and
// no block or word it lacks is asked for.
void FactoryRoundTrip(Round& round) {
  ASSERT_EQ(round.Send(true), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> programmed = round.Memory();
  ASSERT_EQ(round.Read(false, true), kTransferDone) << round.status.line1;
  ASSERT_EQ(round.Send(true), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> sent = round.Memory();
  for (std::size_t i = 0; i < sent.size(); ++i)
    EXPECT_EQ(sent[i], programmed[i]) << "block " << i / kBlockSize << " byte " << i % kBlockSize;
  EXPECT_EQ(round.Refused(), std::vector<int>{});
  EXPECT_EQ(round.WordsPastEeprom(), std::vector<int>{});
  EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
}

// The memory editor's read, then a one-block send of each of the radio's
// tune and copy blocks with no edit; then the factory's read and send: each
// leaves the radio as it was, byte for byte, and asks for no block or word
// it lacks.
void SendItsOwnBlocksBack(const LayoutCase& c, bool overPty) {
  SCOPED_TRACE(std::string(c.name) + (overPty ? ", over a pseudo-terminal" : ""));
  Round round(c, overPty);
  ASSERT_TRUE(round.radio);
  ASSERT_TRUE(round.cable->Ready());
  ASSERT_EQ(round.Read(true), kTransferDone) << round.status.line1;
  for (const int b : OwnBlocks(c)) {
    ASSERT_EQ(round.Send(false, Hex(b)), kTransferDone) << "block " << b << ": " << round.status.line1;
    EXPECT_EQ(round.Memory(), round.original) << "block " << b;
  }

  FactoryRoundTrip(round);
}

}  // namespace

TEST(RadioLayouts, TheRadiosOwnBlocksSentBackLeaveItAsItWas) {
  for (const LayoutCase& c : kEveryRow) SendItsOwnBlocksBack(c, false);
}

// A mobile radio of another product code on the big flash has its blocks up
// to 191 and its adjustment copy only, as a data file of it ends there: the
// factory's send of such data, then its read and send back, ask for no
// other block and leave the radio as the first send programmed it, its
// block 191 among the rest.
TEST(RadioLayouts, ARadioOfAnotherProductCodeIsReadAndSentWithinItsBlocks) {
  for (const LayoutCase& c : {kEveryRow[0], kEveryRow[1]}) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    round.cable->WithRadio([&c](CSimRadio& r) {
      r.Memory()[area::kProductCode] = 0x28;
      r.HasOnlyBlocks({{0, c.eepromEnd == 63 ? 0 : 1}, {2, 191}, {254, 256}});
    });
    g_pRadioImage[area::kProductCode] = 0x28;
    UnpackImageToScreens(g_pRadioImage);
    FactoryRoundTrip(round);
    EXPECT_EQ(round.status.counter, "Send block 192 / 192");
  }
}

// Every row runs on virtual time; over the terminal a mobile row and a
// portable one of 64 words prove the real port's path.
TEST(RadioLayouts, TheRadiosOwnBlocksSentBackOverAPseudoTerminal) {
  for (const LayoutCase& c : {kEveryRow[0], kEveryRow[9]}) SendItsOwnBlocksBack(c, true);
}

namespace {

// The factory's send of a data file writes every byte of it the radio
// takes: each of the radio's blocks, its band block and the blocks the data
// marks unused among them, from where the file keeps it (the tune points and
// adjustment copy too), and every EEPROM word the data carries. The radio
// held other bytes everywhere but its leading words, so a block or word
// left out shows; what the send keeps of the radio is named here.
void PutTheFilesCopyIn(const LayoutCase& c, bool overPty) {
  SCOPED_TRACE(std::string(c.name) + (overPty ? ", over a pseudo-terminal" : ""));
  Round round(c, overPty);
  ASSERT_TRUE(round.radio);
  ASSERT_TRUE(round.cable->Ready());
  const bool portable = IsPortable(c);
  // Words a factory send leaves as the radio holds them: a portable
  // product's data starts past the identity word and carries neither the
  // standard deviation (111) nor word 118, and ends at word 125; a mobile
  // product's ends at the model word (124). The family's patched flash
  // (mobile 0x38000, portable 0x1A500) also has word 126 written, and word
  // 91 with its bit 0 set.
  const bool patched = c.flash == (portable ? 0x1A500u : 0x38000u);
  std::vector<int> kept = {118};
  if (portable) {
    for (int w = 0; w <= 16; ++w) kept.push_back(w);
    kept.push_back(111);
  } else if (!patched) {
    kept.push_back(125);
  }
  if (!patched) kept.push_back(126);
  // The radio holds other bytes than the file in every block it has, but
  // for its leading words, which the identification and checks read.
  round.cable->WithRadio([](CSimRadio& r) {
    std::vector<std::uint8_t>& m = r.Memory();
    for (std::size_t i = 34; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(m[i] ^ (0x3C + i % 7));
  });
  const std::vector<std::uint8_t> held = round.Memory();
  // The file holds another radio's alignment copy.
  for (std::size_t i = 0; i < c.inFile.size(); ++i) {
    for (std::size_t k = 0; k < kBlockSize; ++k) {
      const auto v = static_cast<std::uint8_t>(0x5A ^ (i * 31 + k));
      g_pRadioImage[kBlockSize * static_cast<std::size_t>(c.inFile[i]) + k] = v;
      g_adjustCopy[kBlockSize * i + k] = v;
    }
  }
  // The records take it, as a load of that file gives them.
  UnpackImageToScreens(g_pRadioImage);
  UnpackAdjustmentData(g_pRadioImage, g_adjustCopy.data(), 1);
  const std::vector<std::uint8_t> file(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  ASSERT_EQ(round.Send(true), kTransferDone) << round.status.line1;
  // What went out: the file as the send packed and patched it.
  const std::vector<std::uint8_t> packed(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  const std::vector<std::uint8_t> sent = round.Memory();
  const std::vector<int> own = OwnBlocks(c);
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_TRUE(std::equal(sent.begin() + static_cast<std::ptrdiff_t>(kBlockSize * own[i]),
                           sent.begin() + static_cast<std::ptrdiff_t>(kBlockSize * (own[i] + 1)),
                           file.begin() + static_cast<std::ptrdiff_t>(kBlockSize * c.inFile[i])))
        << "block " << own[i];
  }
  // Every flash block, the band block and the unused ones among them.
  const int lastFlash = c.flash == 0x38000 ? 253 : c.flash == 0x1A500 ? 167 : c.flash == 0x1B400 ? 137 : 57;
  for (int b = 2; b <= lastFlash; ++b) {
    if (b == c.tuneBlock) continue;
    EXPECT_TRUE(SameBlock(sent.data(), packed.data(), b)) << "block " << b;
  }
  if (portable && c.flash == 0x1A500) {
    for (int b = 168; b <= 176; ++b) EXPECT_TRUE(SameBlock(sent.data(), packed.data(), b)) << "5-Tone block " << b;
  }
  // Every EEPROM word the data carries, the marker valid, the rest the radio's.
  for (int w = 0; w < c.eepromEnd; ++w) {
    const bool keeps = std::find(kept.begin(), kept.end(), w) != kept.end();
    const std::uint16_t want = WordIn(keeps ? held : packed, w) | (patched && w == 91 ? 1 : 0);
    EXPECT_EQ(WordIn(sent, w), want) << "word " << w << (keeps ? ", the radio's" : "");
  }
  EXPECT_EQ(WordIn(sent, c.eepromEnd), 0xA55A);
  EXPECT_EQ(round.Refused(), std::vector<int>{});
  EXPECT_EQ(round.WordsPastEeprom(), std::vector<int>{});
}

}  // namespace

TEST(RadioLayouts, AManufacturerSendPutsTheFilesCopyIntoTheRadiosBlocks) {
  for (const LayoutCase& c : kEveryRow) PutTheFilesCopyIn(c, false);
}

TEST(RadioLayouts, TheFilesCopyGoesInOverAPseudoTerminal) {
  for (const LayoutCase& c : {kEveryRow[1], kEveryRow[8]}) PutTheFilesCopyIn(c, true);
}

namespace {

// The words past a polled send's last user word it may write on the row
// besides the validity marker: a mobile radio's word 122, and the patches of
// the family's patched flash (mobile 0x38000, portable 0x1A500).
bool SendsPastTheUserWords(const LayoutCase& c, int w) {
  const bool patched = c.flash == (IsPortable(c) ? 0x1A500u : 0x38000u);
  return (!IsPortable(c) && w == 122) || (patched && (w == 123 || w == 125 || w == 126));
}

// The main window's read and then its send with no edit change nothing in
// the radio but the bytes the send works out: on a polled radio the channel
// bytes worked out from its tune points and the display option bit every
// send sets, on a streamed one its check word; a second send changes nothing
// at all. No polled send writes word 118, a portable's word 111 or a word
// past the row's last user word but the marker, set invalid first and valid
// last. A radio whose last group block byte says groupByte (where it is
// not -1) though its groups reach further is read and sent the same, but
// for that byte, which the send works out again where it writes it.
void ReadAndSendBack(const LayoutCase& c, bool overPty, int groupByte = -1) {
  SCOPED_TRACE(std::string(c.name) + (overPty ? ", over a pseudo-terminal" : "") +
               (groupByte < 0 ? "" : ", last group block byte " + std::to_string(groupByte)));
  Round round(c, overPty);
  ASSERT_TRUE(round.radio);
  ASSERT_TRUE(round.cable->Ready());
  if (groupByte >= 0) {
    round.cable->WithRadio([groupByte](CSimRadio& r) { r.Memory()[area::kLastGroupBlock] = static_cast<std::uint8_t>(groupByte); });
    round.original = round.Memory();
  }
  const Family family = IsPortable(c) ? kPortable : kMobile;
  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> sent = round.Memory();
  const std::vector<std::uint8_t>& before = round.original;
  int changed = 0;
  std::vector<std::size_t> unexpected;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == before[i]) continue;
    ++changed;
    const bool expected = IsStreamed(c)                  ? i == 2
                          : i == kDisplayOptionsByte ? sent[i] == (before[i] | 1)
                          : i == area::kLastGroupBlock ? groupByte >= 0
                                                     : RecomputedChannelByte(family, before, i);
    if (!expected) unexpected.push_back(i);
  }
  // The file's channel bytes are not this radio's, on a row with channels.
  if (c.flash != 0x1DC00) {
    EXPECT_GT(changed, 0);
  }
  EXPECT_EQ(unexpected.size(), 0u) << "first in block " << unexpected.front() / kBlockSize << ", byte "
                                   << unexpected.front() % kBlockSize << "; last in block "
                                   << unexpected.back() / kBlockSize;
  if (!IsStreamed(c)) {
    std::vector<SimWrite> words;
    for (const SimWrite& w : round.Writes())
      if (w.kind == SimWrite::kWord) words.push_back(w);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), (SimWrite{SimWrite::kWord, c.eepromEnd, 0xFFFF}));
    EXPECT_EQ(words.back(), (SimWrite{SimWrite::kWord, c.eepromEnd, 0xA55A}));
    for (const SimWrite& w : words) {
      const int a = w.address;
      const bool past = a > LastUserWordOf(c) && a != c.eepromEnd && !SendsPastTheUserWords(c, a);
      EXPECT_FALSE(a == 118 || (IsPortable(c) && a == 111) || past) << "word " << a;
    }
  }
  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
  EXPECT_EQ(round.Memory(), sent);
  EXPECT_EQ(round.Refused(), std::vector<int>{});
  EXPECT_EQ(round.WordsPastEeprom(), std::vector<int>{});
  EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
}

}  // namespace

// Every family, layout row and EEPROM end.
TEST(RadioLayouts, AReadAndASendWithNoEditChangeOnlyTheBytesTheSendWorksOut) {
  for (const LayoutCase& c : kEveryRow) ReadAndSendBack(c, false);
  for (const LayoutCase& c : kStreamedRows) ReadAndSendBack(c, false);
}

// A radio last written by another path (a one-block send of a settings
// block) says in its byte 253 that its groups end in block 25, or that it
// has none, while its groups 9 and 10, enabled, are in block 26 with the
// records of groups 11 to 16: on the rows whose read and send leave unused
// blocks alone, a read then a send with no edit keep block 26 as it was.
TEST(RadioLayouts, GroupsPastWhatTheRadiosLastGroupByteSaysAreKept) {
  for (const LayoutCase& c : {kEveryRow[0], kEveryRow[6], kEveryRow[8]}) {
    for (const int groupByte : {25, 0}) ReadAndSendBack(c, false, groupByte);
  }
}

// A channel added past the radio's last channel block, in block 59 (which
// the read leaves alone where the sends keep that count), puts that block in
// use: the send writes it as the records pack it, and on the rows whose send
// writes word 126 the radio's last channel block byte says 59 after it.
TEST(RadioLayouts, AChannelAddedPastTheLastChannelBlockIsWritten) {
  for (const LayoutCase& c : {kEveryRow[0], kEveryRow[6], kEveryRow[8]}) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
    const Family family = IsPortable(c) ? kPortable : kMobile;
    int added = 0;
    while (ChannelBlockOf(family, added) < 59) ++added;
    auto add = [added](auto& data) { data.m_channels[static_cast<std::size_t>(added)] = data.m_channels[0]; };
    if (family == kPortable) {
      add(g_portableData);
    } else {
      add(g_mobileData);
    }
    ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
    const std::vector<std::uint8_t> sent = round.Memory();
    EXPECT_FALSE(SameBlock(sent.data(), round.original.data(), 59));
    EXPECT_TRUE(SameBlock(sent.data(), g_pRadioImage, 59));  // what the send packed
    const bool patched = c.flash == (IsPortable(c) ? 0x1A500u : 0x38000u);
    EXPECT_EQ(sent[area::kLastChannelBlock], patched ? 59 : round.original[area::kLastChannelBlock]);
    EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
  }
}

namespace {

constexpr int kEmptyChannel = 600;  // no try file programs it

bool SameSlot(Family family, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int channel) {
  const std::size_t slot = ChannelOffset(family, channel);
  const std::size_t size = family == kPortable ? 22 : 25;
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(slot), a.begin() + static_cast<std::ptrdiff_t>(slot + size),
                    b.begin() + static_cast<std::ptrdiff_t>(slot));
}


struct CountCase {
  const LayoutCase& layout;
  bool sendKeepsCount;  // its send writes word 126, the radio's last group and channel block bytes
};

// The radio's byte 252 says its channels end in block 58 (channels 1 to 6
// are programmed). Channel 13 (index 12, block 59, empty channels between)
// and channel 41 (index 40, past empty blocks), used by no enabled group,
// are programmed and sent. Whatever that byte says after the send, the next
// read takes both; an edit in channel 13's block (channel 14) leaves both in
// the radio as they were; RX Tune tunes them as channel 1, on the same
// frequency; and channel 41 deleted and sent is gone from the radio, from
// its slot or by its count.
void KeepChannelsPastTheCount(const CountCase& k) {
  const LayoutCase& c = k.layout;
  SCOPED_TRACE(c.name);
  Round round(c, false);
  ASSERT_TRUE(round.radio);
  const Family family = IsPortable(c) ? kPortable : kMobile;
  const IRadioDataView& records = ModelOf(family).RadioDataView();
  constexpr int kNear = 12, kBeside = 13, kFar = 40;
  ASSERT_EQ(round.original[area::kLastChannelBlock], 58);
  ASSERT_EQ(ChannelBlockOf(family, kNear), 59);
  ASSERT_EQ(ChannelBlockOf(family, kBeside), 59);

  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
  PutChannel(family, kNear, 0);
  PutChannel(family, kFar, 0);
  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> first = round.Memory();
  ASSERT_TRUE(ProgrammedInMemory(family, first, kNear));
  ASSERT_TRUE(ProgrammedInMemory(family, first, kFar));
  EXPECT_EQ(first[area::kLastChannelBlock], k.sendKeepsCount ? ChannelBlockOf(family, kFar) : 58);

  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
  EXPECT_TRUE(records.IsChannelProgrammed(kNear));
  EXPECT_TRUE(records.IsChannelProgrammed(kFar));
  PutChannel(family, kBeside, 0);
  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> second = round.Memory();
  EXPECT_TRUE(ProgrammedInMemory(family, second, kBeside));
  EXPECT_TRUE(SameSlot(family, second, first, kNear));
  EXPECT_TRUE(SameSlot(family, second, first, kFar));

  // Tune bytes RX Tune must set again.
  round.cable->WithRadio([family](CSimRadio& r) {
    for (const int channel : {kNear, kBeside, kFar}) r.Memory()[TuneByteOf(family, channel)] ^= 0x5A;
  });
  ASSERT_EQ(round.Align(), kAlignOk);
  const std::vector<std::uint8_t> aligned = round.Memory();
  for (const int channel : {kNear, kBeside, kFar})
    EXPECT_EQ(aligned[TuneByteOf(family, channel)], aligned[TuneByteOf(family, 0)]) << "channel " << channel;

  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
  PutChannel(family, kFar, kEmptyChannel);
  ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
  const std::vector<std::uint8_t> deleted = round.Memory();
  if (k.sendKeepsCount) {
    EXPECT_EQ(deleted[area::kLastChannelBlock], 59);
  } else {
    EXPECT_FALSE(ProgrammedInMemory(family, deleted, kFar));
  }
  EXPECT_TRUE(ProgrammedInMemory(family, deleted, kNear));
  EXPECT_TRUE(ProgrammedInMemory(family, deleted, kBeside));
  EXPECT_EQ(round.Refused(), std::vector<int>{});
  EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
}

}  // namespace

// Every row with a channel area whose send leaves the radio's count behind
// (the mobile rows at EEPROM end 63 or not on the big flash, the portable
// rows past 0x1A500 and at EEPROM end 63), and the default portable row,
// whose send keeps it.
TEST(RadioLayouts, ChannelsPastTheRadiosCountAreReadKeptAndTuned) {
  const CountCase cases[] = {
      {kEveryRow[1], false}, {kEveryRow[4], false}, {kEveryRow[7], false},
      {kEveryRow[8], false}, {kEveryRow[9], false}, {kEveryRow[6], true},
  };
  for (const CountCase& k : cases) KeepChannelsPastTheCount(k);
}

// A portable radio on the 0x1DC00 row is polled, whatever the mobile
// configuration chose: a send from the data, in normal and manufacturer
// mode, writes its words and blocks with the polled frames, never its own
// leading words (word 15 among them), 111 or 118, outside manufacturer mode
// nothing past the row's last user word 60, and its validity marker, its
// last EEPROM word, last of all.
TEST(RadioLayouts, APortableOnTheStreamedRowIsSentPolled) {
  for (const LayoutCase& c : {kEveryRow[10], kEveryRow[11]}) {
    for (const bool manufacturer : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (manufacturer ? ", manufacturer mode" : ""));
      Round round(c, false);
      ASSERT_TRUE(round.radio);
      ASSERT_EQ(round.Send(manufacturer), kTransferDone) << round.status.line1;
      const std::vector<SimWrite> writes = round.Writes();
      ASSERT_FALSE(writes.empty());
      for (const SimWrite& w : writes) {
        EXPECT_NE(w.kind, SimWrite::kStreamBlock);
        if (w.kind != SimWrite::kWord || w.address == c.eepromEnd) continue;
        EXPECT_GT(w.address, 16);
        EXPECT_TRUE(w.address != 111 && w.address != 118) << "word " << w.address;
        if (!manufacturer) {
          EXPECT_LE(w.address, 60);
        }
      }
      EXPECT_EQ(writes.back(), (SimWrite{SimWrite::kWord, c.eepromEnd, 0xA55A}));
      const std::vector<std::uint8_t> sent = round.Memory();
      for (int w = 0; w <= 16; ++w) EXPECT_EQ(WordIn(sent, w), WordIn(round.original, w)) << "word " << w;
      EXPECT_EQ(round.Refused(), std::vector<int>{});
      EXPECT_EQ(round.WordsPastEeprom(), std::vector<int>{});
      EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
    }
  }
}

namespace {

// Every channel programmed, each a copy of channel 1 (index 0) on a
// frequency of its own near it.
void ProgramEveryChannel(Family family) {
  const auto program = [](auto& data) {
    const auto first = data.m_channels[0];
    const double mhz = CountToMHz(first.m_rxFrequency);
    for (int i = 0; i < kChannelCount; ++i) {
      auto& channel = data.m_channels[static_cast<std::size_t>(i)];
      channel = first;
      channel.CommitRxFrequency(mhz + 0.0125 * (1 + i % 64), data.ChannelContext());
    }
  };
  if (family == kPortable) {
    program(g_portableData);
  } else {
    program(g_mobileData);
  }
}

std::vector<std::uint8_t> SlotIn(Family family, const std::uint8_t* memory, int channel) {
  const std::uint8_t* slot = memory + ChannelOffset(family, channel);
  return {slot, slot + ChannelSlotSize(family)};
}

// On every family, layout row and EEPROM end, the streamed rows among
// them: the radio read, its channels edited in the data and sent, then the
// check; the radio must have been asked for no block it lacks, and nothing
// said.
template <typename Check>
void OnEveryRowAfterASend(void (*edit)(Family), Check check) {
  std::vector<LayoutCase> cases(std::begin(kEveryRow), std::end(kEveryRow));
  cases.insert(cases.end(), std::begin(kStreamedRows), std::end(kStreamedRows));
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Round round(c, false);
    ASSERT_TRUE(round.radio);
    ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
    const Family family = IsPortable(c) ? kPortable : kMobile;
    edit(family);
    ASSERT_EQ(round.Send(), kTransferDone) << round.status.line1;
    check(round, family);
    EXPECT_EQ(round.Refused(), std::vector<int>{});
    EXPECT_EQ(round.messages.texts(), std::vector<std::string>{});
  }
}

}  // namespace

// A channel the pages offer (the memory map gives its whole slot a place a
// send writes) is in the radio after a send as the send packed it, and one
// they grey is not: every channel is programmed anew and sent, on every
// family, layout row and EEPROM end. The portable 0x1DC00 radio keeps
// channels 1 to 5 in block 57, its last, and channel 6 runs past it; a
// streamed radio is sent no channel block.
TEST(RadioLayouts, ASendWritesEveryChannelThePagesOfferAndNoneTheyGrey) {
  OnEveryRowAfterASend(ProgramEveryChannel, [](Round& round, Family family) {
    const std::vector<std::uint8_t> sent = round.Memory();
    int offered = 0;
    for (int i = 0; i < kChannelCount; ++i) {
      const std::vector<std::uint8_t> packed = SlotIn(family, g_pRadioImage, i);
      ASSERT_NE(packed, SlotIn(family, round.original.data(), i)) << "channel " << i + 1 << " was the radio's already";
      const bool onPage = ChannelOnPage(family, i);
      offered += onPage ? 1 : 0;
      EXPECT_EQ(SlotIn(family, sent.data(), i) == packed, onPage) << "channel " << i + 1;
    }
    const LayoutCase& c = round.layout;
    const int expected = IsStreamed(c) ? 0
                         : c.flash == 0x1DC00 ? 5
                         : c.flash == 0x1B400 ? (family == kPortable ? 465 : 400)
                         : c.flash == 0x1A500 && family == kMobile ? 550
                                                                   : kChannelCount;
    EXPECT_EQ(offered, expected);
  });
}

namespace {

// Every channel a copy of channel 1 (index 0), on its frequency: RX Tune
// gives each the tune byte it gives channel 1.
void CopyChannelOneEverywhere(Family family) {
  for (int i = 1; i < kChannelCount; ++i) PutChannel(family, i, 0);
}

}  // namespace

// RX Tune reaches every channel the pages offer, and the alignment has the
// channel area exactly where they offer one: it takes its channel blocks
// from the read's and the sends' answer, on every family, layout row and
// EEPROM end. Every channel is sent as a copy of channel 1 and the radio's
// tune bytes of the other offered ones spoiled; RX Tune must set each to
// channel 1's (the portable and mobile 0x1B400 radios' block 136, channels
// 460 to 465 and 396 to 400; the portable 0x1DC00 radio's block 57).
TEST(RadioLayouts, RxTuneTunesEveryChannelThePagesOffer) {
  OnEveryRowAfterASend(CopyChannelOneEverywhere, [](Round& round, Family family) {
    std::vector<int> offered;
    for (int i = 0; i < kChannelCount; ++i)
      if (ChannelOnPage(family, i)) offered.push_back(i);
    // Channel 1 is the one RX Tune starts on, whose tune byte it moves.
    round.cable->WithRadio([&](CSimRadio& r) {
      for (const int i : offered)
        if (i != 0) r.Memory()[TuneByteOf(family, i)] ^= 0x80;
    });
    const std::vector<std::uint8_t> spoiled = round.Memory();

    AlignData uploaded;
    ASSERT_EQ(round.Align(&uploaded), kAlignOk) << (round.messages.texts().empty() ? "" : round.messages.texts().front());
    EXPECT_EQ(uploaded.HasChannelArea(), !offered.empty());
    const std::vector<std::uint8_t> tuned = round.Memory();
    std::vector<int> untuned;  // channel numbers as the pages show them
    for (const int i : offered)
      if (i != 0 && (tuned[TuneByteOf(family, i)] == spoiled[TuneByteOf(family, i)] ||
                     tuned[TuneByteOf(family, i)] != tuned[TuneByteOf(family, 0)]))
        untuned.push_back(i + 1);
    EXPECT_EQ(untuned, std::vector<int>{});
  });
}

TEST(RadioLayouts, AReadAndASendWithNoEditOverAPseudoTerminal) {
  ReadAndSendBack(kEveryRow[8], true);  // the portable 0x1B400 radio of the README
  ReadAndSendBack(kEveryRow[10], true);  // a portable on the streamed row, polled
  ReadAndSendBack(kEveryRow[0], true, 25);  // groups past what the radio's byte 253 says
}
