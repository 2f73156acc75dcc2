// The streamed send against the simulated radio: the radio's own words kept,
// the blocks pushed, the older radio's configuration block, the memory
// editor's one block, refusals, a radio fallen silent and Esc.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "AlignFixture.h"
#include "SendFixture.h"
#include "link/AlignStart.h"

namespace {

// The radio's check word as it must read after a send: the 8-bit sum of the
// bytes of words 2..12 and, high, the product code.
std::uint16_t CheckWordOf(const std::vector<std::uint8_t>& m) {
  int sum = 0;
  for (int i = 4; i <= 25; ++i) sum += m[static_cast<std::size_t>(i)];
  return static_cast<std::uint16_t>(m[3] << 8 | (sum & 0xFF));
}

// A radio with words of its own: besides its alignment words (which differ
// from the program's data anyway) its version and hardware byte.
std::vector<std::uint8_t> OwnWordsRadio(bool oldConfig) {
  std::vector<std::uint8_t> m = StreamRadio(oldConfig);
  PutWord(m, 0, 0x0312);
  // Tuning bytes past the summed words.
  PutWord(m, 13, 0x5A3C);
  PutWord(m, 14, 0xC35A);
  // Word 15, as alignment left it.
  PutWord(m, 15, 0x3F92);
  m[area::kHardwareByte] = 0xBB;
  PutWord(m, 63, 0xA55A);
  PutWord(m, 127, 0xA55A);
  return m;
}


SendSettings StreamSettingsWithEepromEnd(int eepromEnd) {
  SendSettings s = StreamSettings();
  s.layout.mobile.map = MemoryMapOf(kMobile, 0x1DC00, eepromEnd == 63 ? 0 : 1, LinkProtocol::kStreamed);
  return s;
}

TEST_F(RadioSend, StreamedSendKeepsTheRadiosOwnWords) {
  // The radio keeps its version (0), alignment and tuning (2..14), sequential
  // tone deviation and reference frequency (15), identity (16) and
  // validity (63, and 127 on a 128-word EEPROM) words, and its check word
  // sums its own alignment beside its own product code; everything else of
  // blocks 0..32 is the program's data.
  struct Case {
    const char* name;
    std::uint8_t modelGroup;  // 0x60: no configuration block
    bool oldConfig;
    int eepromEnd;
    bool manufacturer;  // the data's words go out as they are
  } cases[] = {
      {"UHF", 0x60, false, 127, false},
      {"VHF, configuration block patched", 0x00, true, 127, false},
      {"EEPROM ending at word 63", 0x60, false, 63, false},
      {"manufacturer mode", 0x60, false, 127, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    fields_.modelGroup = c.modelGroup;
    const int lastEeprom = c.eepromEnd == 63 ? 0 : 1;
    CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(c.oldConfig), lastEeprom, lastEeprom + 57);
    PowerOnNow(radio);
    const std::vector<std::uint8_t> original = radio.Memory();
    ASSERT_NE(CheckWordOf(original) & 0xFF, CheckWordOf(before_) & 0xFF);
    SendSettings settings = StreamSettingsWithEepromEnd(c.eepromEnd);
    settings.manufacturerMode = c.manufacturer;
    // The data comes from a radio of another product code.
    g_pRadioImage[area::kProductCode] = 40;
    ASSERT_EQ(Send(radio, settings), kTransferDone);

    const auto& mem = radio.Memory();
    auto kept = [&](std::size_t i) {
      const std::size_t w = i / 2;
      if (c.manufacturer || i >= kBlockSize * static_cast<std::size_t>(lastEeprom + 1)) return false;
      return StreamedSendKeepsWord(w);
    };
    const int blocks = c.manufacturer ? 37 : 33;
    for (std::size_t i = 4; i < kBlockSize * static_cast<std::size_t>(blocks); ++i)
      ASSERT_EQ(mem[i], kept(i) ? original[i] : before_[i]) << i;
    EXPECT_EQ(WordOf(mem, 1), CheckWordOf(mem));
    EXPECT_EQ(mem[area::kProductCode], c.manufacturer ? 40 : 39);
    if (!c.manufacturer) {
      EXPECT_EQ(WordOf(mem, 1), CheckWordOf(original));
    }
    // What the program keeps as sent is what the radio now holds.
    EXPECT_TRUE(std::equal(mem.begin(), mem.begin() + kBlockSize * blocks, g_pRadioImage));
    for (int b = blocks; b < 57; ++b) EXPECT_TRUE(SameBlock(mem.data(), original.data(), b)) << b;
    EXPECT_EQ(status_.counter, blocks == 33 ? "Send block 33 / 33" : "Send block 37 / 37");
  }
}

TEST_F(RadioSend, AStreamedRadioStaysAlignableAfterASend) {
  // The alignment start identifies a radio by the product code in word 1's
  // high byte; after a send the radio still carries it, and the start's
  // checksum refresh finds the word already in its one form.
  fields_.modelGroup = 0x60;
  CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(false), 1, 58);
  PowerOnNow(radio);
  ASSERT_EQ(Send(radio, StreamSettings()), kTransferDone);
  const std::uint16_t sent = radio.Word(1);
  EXPECT_EQ(sent >> 8, 39);

  AlignBench bench(kMobile, radio.Memory());
  bench.radio.ComeOnByItself(100'000, 2'000'000);
  AlignStartSettings settings;
  settings.layout = StreamSettings().layout;
  AlignStartHooks hooks;
  hooks.askPreset = [](Family, std::uint8_t) { return true; };
  AlignData data;
  EXPECT_EQ(RunAlignStart(bench.align, settings, hooks, data), kAlignOk);
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_EQ(bench.radio.Word(1), sent);
}

TEST_F(RadioSend, StreamedSendWritesNothingWhenTheRadiosWordsCannotBeRead) {
  for (const std::uint8_t modelGroup : {0x60, 0x00}) {
    Reset(kMobile);
    fields_.modelGroup = modelGroup;
    CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(true), 1, 58);
    PowerOnNow(radio);
    const std::vector<std::uint8_t> original = radio.Memory();
    // The version word is read but its answers are lost.
    radio.Plan({SimFault::kSilence, 0, 6});
    EXPECT_EQ(Send(radio, StreamSettings()), kTransferFailed) << int{modelGroup};
    EXPECT_EQ(status_.line1, "Communication Error");
    EXPECT_TRUE(radio.Writes().empty());
    EXPECT_EQ(radio.Memory(), original);
    ExpectProgramUntouched();
  }
}

TEST_F(RadioSend, StreamedSendRefusalsSendNothing) {
  // Data the send refuses never reaches the radio, not even its wake-up.
  struct Case {
    const char* name;
    std::function<void(RadioSend&, SendSettings&)> arrange;
    std::vector<std::string> boxes;
  } cases[] = {
      {"portable data", [](RadioSend& t, SendSettings& s) {
         t.Reset(kPortable);
         s.family = kPortable;
       },
       {"Hardware configuration mismatched!"}},
      {"narrow-band question answered No", [](RadioSend& t, SendSettings&) { t.narrowOk_ = false; }, {}},
      {"a record not programmed", [](RadioSend& t, SendSettings&) { t.packResult_ = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    SendSettings settings = StreamSettings();
    c.arrange(*this, settings);
    CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(false), 1, 58);
    PowerOnNow(radio);
    EXPECT_EQ(Send(radio, settings), kTransferFailed);
    EXPECT_EQ(messages_.texts(), c.boxes);
    EXPECT_TRUE(link_->Sent().empty());
    EXPECT_TRUE(radio.Writes().empty());
    ExpectProgramUntouched();
  }
}

TEST_F(RadioSend, StreamedSendGivesUpOnARadioFallenSilent) {
  // The radio echoes block 10 but never answers it: the send waits three
  // seconds for the answer, then ends and says the radio is half-written and
  // why; Esc while it waits is heard at once.
  for (const bool esc : {false, true}) {
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(false), 1, 58);
    PowerOnNow(radio);
    radio.FallSilentAfterBlocks(10);
    std::optional<std::uint64_t> sentAt;
    status_.onCounter = [&](const std::string& text) {
      if (text == "Send block 10 / 33") sentAt = clock_.NowMicros();
      if (esc && text == "Send block 10 / 33") cancel_ = true;
    };
    EXPECT_EQ(Send(radio, StreamSettings()), kTransferFailed) << esc;
    ASSERT_TRUE(sentAt);
    const std::uint64_t waited = clock_.NowMicros() - *sentAt;
    if (esc) {
      EXPECT_LT(waited, 500'000u);
    } else {
      EXPECT_GE(waited, 3'000'000u);
      EXPECT_LT(waited, 3'500'000u);
    }
    EXPECT_EQ(status_.line1, " Download Error!");
    if (!esc) {
      EXPECT_EQ(status_.line2, " No response from radio ");
    }
    EXPECT_EQ(radio.Writes().size(), 10u);
    ExpectProgramUntouched();
    status_.onCounter = nullptr;
  }
}

TEST_F(RadioSend, AStreamedRadioSlowToAnswerStillTakesTheSend) {
  // A radio busy writing its memory answers each block seconds later; the
  // send waits for it.
  fields_.modelGroup = 0x60;
  CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(false), 1, 58);
  PowerOnNow(radio);
  radio.AnswerStreamBlocksAfter(2'500'000);
  ASSERT_EQ(Send(radio, StreamSettings()), kTransferDone);
  EXPECT_EQ(radio.Writes().size(), 33u);
  EXPECT_EQ(status_.counter, "Send block 33 / 33");
}

TEST_F(RadioSend, StreamedOneBlockSendWritesThatBlockOrRefusesIt) {
  struct Case {
    const char* text;
    int block;  // -1: refused
    const char* line1;
  } cases[] = {
      {"1", 1, "Download"},         {"0", 0, "Download"},
      {"20", 32, "Download"},       {"21", -1, "Parameter Error"},
      {"39", -1, "Parameter Error"}, {"", -1, " No input address "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, OwnWordsRadio(false), 1, 58);
    PowerOnNow(radio);
    const std::vector<std::uint8_t> original = radio.Memory();
    SendSettings settings = StreamSettings();
    settings.oneBlockText = c.text;
    if (c.block < 0) {
      EXPECT_EQ(Send(radio, settings), kTransferFailed);
      EXPECT_EQ(status_.line1, c.line1);
      EXPECT_TRUE(link_->Sent().empty());
      ExpectProgramUntouched();
      continue;
    }
    ASSERT_EQ(Send(radio, settings), kTransferDone);
    EXPECT_EQ(radio.Writes(), (std::vector<SimWrite>{{SimWrite::kStreamBlock, c.block}}));
    const auto& mem = radio.Memory();
    for (int b = 0; b < 58; ++b) {
      if (b != c.block) {
        EXPECT_TRUE(SameBlock(mem.data(), original.data(), b)) << b;
      }
    }
    if (c.block == 0) {
      // Block 0 keeps the radio's words as a full send does.
      EXPECT_EQ(WordOf(mem, 0), 0x0312);
      EXPECT_EQ(WordOf(mem, 5), WordOf(original, 5));
      EXPECT_EQ(WordOf(mem, 1), CheckWordOf(original));
      EXPECT_EQ(mem[40], before_[40]);
    } else {
      // Block 1 ends with word 127, which the radio keeps.
      const std::size_t at = kBlockSize * static_cast<std::size_t>(c.block);
      const std::size_t end = c.block == 1 ? at + kBlockSize - 2 : at + kBlockSize;
      EXPECT_TRUE(std::equal(mem.begin() + at, mem.begin() + end, before_.begin() + at));
      if (c.block == 1) {
        EXPECT_EQ(WordOf(mem, 127), 0xA55A);
      }
    }
    const std::string counter = "Send block " + std::to_string(c.block + 1) + " / " + std::to_string(c.block + 1);
    EXPECT_EQ(status_.counter, counter);
  }
}

// The configuration block is the radio's last block, its adjustment copy,
// wire block 0x37 of its command mode at either EEPROM end.
TEST_F(RadioSend, StreamedSendPatchesTheOlderConfigurationBlock) {
  const std::uint8_t table5to8[4] = {0x05, 0x14, 0x85, 0x8A};
  const std::uint8_t table113to116[4] = {0x00, 0x0A, 0x07, 0x08};
  for (const int eepromEnd : {127, 63}) {
    for (const bool old : {true, false}) {
      SCOPED_TRACE(std::to_string(eepromEnd) + (old ? ", old" : ""));
      Reset(kMobile);
      fields_.modelGroup = 0x00;  // VHF
      const int lastEeprom = eepromEnd == 63 ? 0 : 1;
      const std::size_t config = kBlockSize * static_cast<std::size_t>(lastEeprom + 56);
      std::vector<std::uint8_t> memory = StreamRadio(old);
      std::copy_n(memory.begin() + kConfigBlock, kBlockSize, memory.begin() + config);
      CSimRadio radio(SimProtocol::kStreamed, memory, lastEeprom, lastEeprom + 57);
      PowerOnNow(radio);
      const std::vector<std::uint8_t> original = radio.Memory();
      ASSERT_EQ(Send(radio, StreamSettingsWithEepromEnd(eepromEnd)), kTransferDone);
      const auto& mem = radio.Memory();
      if (old) {
        EXPECT_TRUE(std::equal(table5to8, table5to8 + 4, mem.begin() + config + 5));
        EXPECT_TRUE(std::equal(table113to116, table113to116 + 4, mem.begin() + config + 113));
        EXPECT_EQ(mem[config + 117], original[config + 117]);
        EXPECT_EQ(mem[config + 4], original[config + 4]);
        EXPECT_EQ(radio.Writes().front(), (SimWrite{SimWrite::kBlock, 0x37}));
      } else {
        EXPECT_TRUE(SameBlock(mem.data(), original.data(), lastEeprom + 56));
        EXPECT_EQ(radio.Writes().front(), (SimWrite{SimWrite::kStreamBlock, 0}));
      }
      EXPECT_EQ(radio.Writes().back(), (SimWrite{SimWrite::kStreamBlock, 32}));
    }
  }
}

TEST_F(RadioSend, StreamedSendInManufacturerModeSendsThirtySevenBlocks) {
  fields_.modelGroup = 0x60;
  CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
  PowerOnNow(radio);
  SendSettings settings = StreamSettings();
  settings.manufacturerMode = true;
  ASSERT_EQ(Send(radio, settings), kTransferDone);
  EXPECT_EQ(radio.Writes().size(), 37u);
  // Every block went with header 0x25.
  const auto& sent = link_->Sent();
  std::size_t headers = 0;
  for (std::size_t i = 0; i + 2 < sent.size(); ++i)
    if (sent[i] == 0x25 && sent[i + 1] == 0x82 && sent[i + 2] == headers) ++headers;
  EXPECT_EQ(headers, 37u);
  EXPECT_EQ(status_.counter, "Send block 37 / 37");
}

TEST_F(RadioSend, StreamedFaults) {
  // A refused block is sent again, ten times in all: refused nine times it
  // is taken the tenth, refused ten times or for ever it ends the send;
  // data edited in the memory editor is sent as it is.
  struct Case {
    int refusals;
    bool taken;
  } cases[] = {{3, true}, {9, true}, {10, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.refusals) + " refusals");
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
    PowerOnNow(radio);
    radio.FaultOnBlock(5, SimFault::kNak, c.refusals);
    const int result = Send(radio, StreamSettings());
    if (c.taken) {
      ASSERT_EQ(result, kTransferDone);
      EXPECT_TRUE(SameBlock(radio.Memory().data(), before_.data(), 5));
      continue;
    }
    EXPECT_EQ(result, kTransferFailed);
    EXPECT_EQ(status_.line1, " Download Error!");
    EXPECT_EQ(status_.line2, "Communication Error");
    ExpectProgramUntouched();
  }

  Reset(kMobile);
  fields_.modelGroup = 0x60;
  CSimRadio raw(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
  PowerOnNow(raw);
  SendSettings settings = StreamSettings();
  settings.layout.rawImageEdited = true;
  programmed_ = false;  // nothing of the records matters then
  ASSERT_EQ(Send(raw, settings), kTransferDone);
  EXPECT_EQ(packs_, 0);
}

TEST_F(RadioSend, EscIsHeardWhileTheConfigurationBlockIsWrittenAgain) {
  // The older radio refuses its configuration block for ever; Esc during the
  // attempts is a cancel, heard within a byte's pause.
  fields_.modelGroup = 0x00;  // VHF
  CSimRadio radio(SimProtocol::kStreamed, StreamRadio(true), 1, 58);
  PowerOnNow(radio);
  radio.Plan({SimFault::kNak, kStreamWordReplies + 1, 1000});
  EscClock clock;
  clock.cancel = &cancel_;
  clock.pressNow = [&] { return radio.Replies() >= kStreamWordReplies + 2; };
  CSimLink port(radio, clock);
  CCloneLink link(port, clock, cancel_, status_);
  EXPECT_EQ(SendToRadio(link, StreamSettings(), hooks_), kTransferAborted);
  ASSERT_TRUE(clock.pressedAt);
  EXPECT_LT(clock.NowMicros() - *clock.pressedAt, 1'000'000u);
  EXPECT_TRUE(radio.Writes().empty());
  ExpectProgramUntouched();
}

TEST_F(RadioSend, AConfigurationBlockTheRadioNeverTakesEndsTheSend) {
  // The older radio refuses its configuration block at every attempt, or
  // leaves it unanswered: the send says so and writes nothing else.
  for (const StreamRefusal& c : kStreamRefusals) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    fields_.modelGroup = 0x00;  // VHF
    CSimRadio radio(SimProtocol::kStreamed, StreamRadio(true), 1, 58);
    PowerOnNow(radio);
    const std::vector<std::uint8_t> original = radio.Memory();
    // Every one of the send's ten attempts, after the block's read.
    radio.Plan({c.fault, kStreamWordReplies + 1, 10});
    EXPECT_EQ(Send(radio, StreamSettings()), kTransferFailed);
    EXPECT_EQ(status_.line1, c.reason);
    EXPECT_TRUE(radio.Writes().empty());
    EXPECT_EQ(radio.Memory(), original);
    ExpectProgramUntouched();
  }
}

}  // namespace
