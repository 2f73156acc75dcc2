// Adjustment data recovery against the simulated mobile radio: the decision
// table over the radio's header word, hardware bytes and product code, the
// words and blocks each repair writes, the serial entry, and the layouts it
// refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

#include "LinkFixture.h"
#include "ScriptedMessages.h"
#include "SimLink.h"
#include "link/AdjustRecover.h"

namespace {

// The refusal texts the recovery shows in its message box. kBrokenBang is the same text with a
// trailing "!", and each table row names which of the two it expects.
constexpr const char* kBroken = "Hardware data has been broken.Please contact to Orlimar.";
constexpr const char* kBrokenBang = "Hardware data has been broken.Please contact to Orlimar.!";
constexpr const char* kMismatch = "Production mismatch!";

// Reads word w of an image low byte first, so bytes 0x34 at 2w and 0x12 at 2w+1 give 0x1234.
std::uint16_t Word(const std::vector<std::uint8_t>& image, int w) {
  return static_cast<std::uint16_t>(image[2 * static_cast<std::size_t>(w)] | image[2 * static_cast<std::size_t>(w) + 1] << 8);
}

// Sums words 3 through 16 modulo 65536, the range whose total a repair stores in word 2 (bytes 4
// and 5). The cast drops each carry, so 0xFFFF plus 0x0002 gives 0x0001.
std::uint16_t SumOf(const std::vector<std::uint8_t>& image) {
  std::uint16_t sum = 0;
  for (int w = 3; w <= 16; ++w) sum = static_cast<std::uint16_t>(sum + Word(image, w));
  return sum;
}

// What the radio does wrong, for the fixture's arrange.
std::function<void(CSimRadio&)> Planned(SimFaultPlan plan) {
  // The plan is captured by value, so the lambda outlives the argument. Run calls it on each
  // freshly built radio before the link is made.
  return [plan](CSimRadio& radio) { radio.Plan(plan); };
}
std::function<void(CSimRadio&)> Misreporting(int word) {
  // Makes the radio report another value for this word than the one it holds, so a written word
  // reads back changed.
  return [word](CSimRadio& radio) { radio.MisreportWord(word); };
}

// Each test builds a new simulated mobile radio from memory, links it on virtual time and runs
// CAdjustRecover once. The recording hooks stand in for file loading, the program's image, the
// serial entry and the pack.
class AdjustRecover : public ::testing::Test {
protected:
  // Also run again by table rows: every answer back to its start.
  void SetUp() override {
    loaded.clear();
    packedWith.clear();
    serialShown.clear();
    serial = "1C000042";
    serialEntry.reset();
    chosenFile.reset();
    loadSucceeds = true;
    packSucceeds = true;
    arrange = nullptr;
    cancel = false;
    status = RecordingStatus();
    // Starts from a mobile radio memory with header 4800. The rows of the first table show that
    // header fitting the band of family code 0x61.
    memory = RadioMemory(kMobile);
    SetHeader(4800);
    program.assign(kImageSize, 0);
    // Gives the program's bytes the pattern i*13+5 modulo 256, so a word or block written from the
    // program can be told from the radio's own.
    for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<std::uint8_t>(i * 13 + 5);
    // Every byte of the program's adjustment copy is 0x3C, which the saved-file test later finds
    // in the radio's last three blocks.
    programAdjust.fill(0x3C);
    // Records every path opened, so a row can tell whether the default or the saved file was
    // loaded. loadSucceeds lets a row refuse the load.
    hooks.loadDataFile = [this](const std::string& path) {
      loaded.push_back(path);
      return loadSucceeds;
    };
    hooks.askDataFile = [this] { return chosenFile; };
    hooks.programImage = [this](std::vector<std::uint8_t>& image, std::array<std::uint8_t, kAdjustCopySize>& adjust) {
      image = program;
      adjust = programAdjust;
    };
    hooks.serialText = [this] { return serial; };
    // Keeps the text shown to the user and answers with serialEntry. std::nullopt stands for Esc
    // in the entry, which the table below expects to end in kTransferAborted.
    hooks.askSerial = [this](const std::string& shown) {
      serialShown = shown;
      return serialEntry;
    };
    // Logs each serial handed to the pack, or "-" when none is. "5C120000" shows the padded entry
    // reached it, and "-" shows a serial already set was kept.
    hooks.pack = [this](const std::optional<std::string>& s) {
      packedWith.push_back(s.value_or("-"));
      return packSucceeds;
    };
  }
  void SetHeader(int header) {
    // The header is stored high byte first, unlike the words: 4800 (0x12C0) becomes 0x12 then
    // 0xC0.
    memory[area::kMobileAdjust] = static_cast<std::uint8_t>(header >> 8);
    memory[area::kMobileAdjust + 1] = static_cast<std::uint8_t>(header & 0xFF);
  }
  // The three repairs, chosen by what the radio holds: its alignment words
  // rewritten (hardware bytes and header fit the band), words 0-127 from the
  // default file (hardware bytes erased), every block from the saved file
  // (header erased). The user has this radio's saved file at hand, so a
  // repair chosen from a misread radio would write too.
  enum Repair { kRewrite, kDefaultFile, kSavedFile };
  // Makes the program's family and hardware bytes equal the radio's, after any erasing, so the
  // check of the file against the radio passes. It also names a saved file, so each repair can get
  // as far as writing.
  void Prepare(Repair repair) {
    if (repair == kDefaultFile) {
      memory[area::kFamilyCode] = 0xFF;
      memory[area::kHardwareByte] = 0xFF;
    }
    if (repair == kSavedFile) SetHeader(0xFFFF);
    program[area::kFamilyCode] = memory[area::kFamilyCode];
    program[area::kHardwareByte] = memory[area::kHardwareByte];
    chosenFile = "saved.K58";
  }
  int Run(const CloneLayout& layout = {}) {
    // A new radio per call keeps one row's writes and faults from reaching the next. The empty
    // layout is the default one that recovery accepts.
    radio.emplace(SimProtocol::kPolled, memory);
    if (arrange) arrange(*radio);
    sim.emplace(*radio, clock);
    CCloneLink link(*sim, clock, cancel, status);
    CAdjustRecover recover(link, layout, hooks);
    return recover.Run();
  }
  std::vector<SimWrite> Writes() const { return radio->Writes(); }
  std::vector<SimWrite> WordWrites(const std::vector<std::uint8_t>& image, int first, int last) const {
    std::vector<SimWrite> w;
    // One expected word write per address from first to last inclusive, each carrying the image's
    // value there.
    for (int a = first; a <= last; ++a) w.push_back({SimWrite::kWord, a, Word(image, a)});
    return w;
  }

  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> program;
  std::array<std::uint8_t, kAdjustCopySize> programAdjust{};
  RecoverHooks hooks;
  std::vector<std::string> loaded;
  bool loadSucceeds = true;
  bool packSucceeds = true;
  // What the radio does wrong, set before it is linked.
  std::function<void(CSimRadio&)> arrange;
  std::optional<std::string> chosenFile;
  std::string serial = "1C000042";
  std::optional<std::string> serialEntry;
  std::string serialShown;
  std::vector<std::string> packedWith;
  std::optional<CSimRadio> radio;
  std::optional<CSimLink> sim;
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  ScriptedMessages messages;
};

TEST_F(AdjustRecover, AnAlignmentThatFitsTheBandGetsItsWordsAndSumRewritten) {
  struct Case {
    std::uint8_t familyCode;
    int header;
    const char* refusal;  // nullptr: words 2-16 rewritten
  };
  // Family code 0x61 takes headers 4750 and 4900 but not 0x1325 (4901) or 1500. Code 0x01 takes
  // 1500 and 1600 but not 4800, and code 0xC1 is refused as another product.
  for (const Case& c : {Case{0x61, 4900, nullptr}, Case{0x61, 4750, nullptr}, Case{0x61, 0x1325, kBrokenBang},
                        Case{0x61, 1500, kBrokenBang}, Case{0x01, 1500, nullptr}, Case{0x01, 1600, nullptr},
                        Case{0x01, 4800, kBrokenBang}, Case{0xC1, 4800, kMismatch}}) {
    SCOPED_TRACE(c.header);
    // TEST_F runs SetUp only once, so each row calls it again to start clean.
    SetUp();
    memory[area::kFamilyCode] = c.familyCode;
    SetHeader(c.header);
    messages.clear();
    const int result = Run();
    if (c.refusal == nullptr) {
      EXPECT_EQ(result, kTransferDone);
      // The radio's own words come back unchanged except word 2, which becomes the sum of words
      // 3-16. All fifteen words 2-16 are written in order.
      std::vector<std::uint8_t> expected = memory;
      const std::uint16_t sum = SumOf(memory);
      expected[4] = static_cast<std::uint8_t>(sum & 0xFF);
      expected[5] = static_cast<std::uint8_t>(sum >> 8);
      EXPECT_EQ(Writes(), WordWrites(expected, 2, 16));
      EXPECT_EQ(radio->Word(2), sum);
      EXPECT_TRUE(messages.texts().empty());
    } else {
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(messages.texts(), std::vector<std::string>{c.refusal});
      EXPECT_TRUE(Writes().empty());
    }
    // No row of this repair opens a file.
    EXPECT_TRUE(loaded.empty());
  }
}

TEST_F(AdjustRecover, ErasedHardwareBytesTakeTheDefaultFileOfTheHeadersBand) {
  struct Case {
    int header;
    const char* file;     // the default file loaded, nullptr none
    const char* refusal;  // nullptr: words 0-127 written
  };
  // With the hardware bytes erased, header 4800 picks the U default file and 1550 the V one. An
  // erased header is reported broken, and 2000 fits no band, so it is a mismatch.
  for (const Case& c : {Case{4800, "Data/DEFAULTU.K58", nullptr}, Case{1550, "Data/DEFAULTV.K58", nullptr},
                        Case{0xFFFF, nullptr, kBroken}, Case{2000, nullptr, kMismatch}}) {
    SCOPED_TRACE(c.header);
    SetUp();
    memory[area::kFamilyCode] = 0xFF;
    memory[area::kHardwareByte] = 0xFF;
    SetHeader(c.header);
    messages.clear();
    const int result = Run();
    EXPECT_EQ(loaded, c.file ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    if (c.refusal == nullptr) {
      EXPECT_EQ(result, kTransferDone);
      // All 128 words are written from the program's image, as the loaded file gave it, with word
      // 2 recomputed over that image's words 3-16.
      std::vector<std::uint8_t> expected = program;
      const std::uint16_t sum = SumOf(program);
      expected[4] = static_cast<std::uint8_t>(sum & 0xFF);
      expected[5] = static_cast<std::uint8_t>(sum >> 8);
      EXPECT_EQ(Writes(), WordWrites(expected, 0, 127));
    } else {
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(messages.texts(), std::vector<std::string>{c.refusal});
      EXPECT_TRUE(Writes().empty());
    }
  }
}

TEST_F(AdjustRecover, AnotherProductCodeIsRefused) {
  // RadioMemory gives a mobile radio product code 39; any other code stops the recovery before a
  // write.
  memory[area::kProductCode] = 12;
  EXPECT_EQ(Run(), kTransferFailed);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{kMismatch});
  EXPECT_TRUE(Writes().empty());
}

TEST_F(AdjustRecover, ABlankAdjustmentCopyIsRestoredFromTheSavedFile) {
  // An erased header chooses the saved-file repair. The program matches the radio's hardware bytes
  // and product code 39, so the file is accepted.
  SetHeader(0xFFFF);
  program[area::kFamilyCode] = memory[area::kFamilyCode];
  program[area::kHardwareByte] = memory[area::kHardwareByte];
  program[area::kProductCode] = 39;
  chosenFile = "/radios/saved.k58";
  // With no serial set, the user is asked: the entry "5C12" reaches the pack padded to "5C120000".
  serial = kUnsetSerial;
  serialEntry = "5C12";
  ASSERT_EQ(Run(), kTransferDone) << (messages.texts().empty() ? "" : messages.texts().front());
  EXPECT_EQ(loaded, std::vector<std::string>{"/radios/saved.k58"});
  EXPECT_EQ(serialShown, kUnsetSerial);
  EXPECT_EQ(packedWith, std::vector<std::string>{"5C120000"});
  // Blocks 2-256 in order, the last three from the adjustment copy.
  const std::vector<SimWrite>& writes = Writes();
  // Blocks 2 through 256 are 255 writes, each at wire address b-2, so block 2 goes to address 0.
  ASSERT_EQ(writes.size(), 255u);
  for (int b = 2; b <= 256; ++b)
    EXPECT_EQ(writes[static_cast<std::size_t>(b - 2)], (SimWrite{SimWrite::kBlock, b - 2, 0})) << b;
  // Blocks 2-253 now hold the program's bytes and blocks 254-256 the 0x3C adjustment copy.
  for (int b = 2; b < 254; ++b) ASSERT_TRUE(SameBlock(radio->Memory().data(), program.data(), b)) << b;
  for (std::size_t i = 0; i < kAdjustCopySize; ++i) ASSERT_EQ(radio->Memory()[area::kMobileAdjust + i], 0x3C) << i;
  EXPECT_EQ(status.counter, "Send block 256 / 257");

  // A serial number already set is kept without asking. A file of another
  // product code ends at block 191: the radio's blocks past it stay its own.
  SetUp();
  SetHeader(0xFFFF);
  program[area::kFamilyCode] = memory[area::kFamilyCode];
  program[area::kHardwareByte] = memory[area::kHardwareByte];
  // Product code 40 makes the file end at block 191. That gives 190 blocks plus the three
  // adjustment blocks, 193 writes, the total the counter shows.
  program[area::kProductCode] = 40;
  chosenFile = "saved.K58";
  EXPECT_EQ(Run(), kTransferDone);
  EXPECT_EQ(serialShown, "");
  EXPECT_EQ(packedWith, std::vector<std::string>{"-"});
  std::vector<SimWrite> blocks;
  for (int b = 2; b <= 191; ++b) blocks.push_back({SimWrite::kBlock, b - 2, 0});
  for (int b = 254; b <= 256; ++b) blocks.push_back({SimWrite::kBlock, b - 2, 0});
  EXPECT_EQ(Writes(), blocks);
  for (int b = 192; b < 254; ++b) ASSERT_TRUE(SameBlock(radio->Memory().data(), memory.data(), b)) << b;
  EXPECT_EQ(status.counter, "Send block 256 / 193");
}

TEST_F(AdjustRecover, LeavingTheFileOrSerialEntryWritesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool hardwareMatches;
    std::optional<std::string> serial;
    int result;
    std::vector<std::string> messages;
  };
  // Each row stops before any write: no file chosen, a file name of another kind, hardware bytes
  // that differ, or Esc in the serial entry.
  const Case cases[] = {
      {"file choice cancelled", std::nullopt, true, "1", kTransferAborted, {}},
      {"not a mobile file", "saved.P58", true, "1", kTransferFailed, {"Problem opening file\n    saved.P58\n\n   Press any key"}},
      {"another radio's file", "saved.K58", false, "1", kTransferFailed, {kMismatch}},
      {"Esc in the serial entry", "saved.K58", true, std::nullopt, kTransferAborted, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    SetHeader(0xFFFF);
    program[area::kFamilyCode] = memory[area::kFamilyCode];
    // When hardwareMatches is false, the program's hardware byte is set one above the radio's, the
    // case that gives kMismatch.
    program[area::kHardwareByte] = static_cast<std::uint8_t>(memory[area::kHardwareByte] + (c.hardwareMatches ? 0 : 1));
    chosenFile = c.file;
    serial = kUnsetSerial;
    serialEntry = c.serial;
    messages.clear();
    EXPECT_EQ(Run(), c.result) << c.name;
    EXPECT_EQ(messages.texts(), c.messages) << c.name;
    EXPECT_TRUE(Writes().empty()) << c.name;
    EXPECT_TRUE(packedWith.empty()) << c.name;
  }
}

TEST_F(AdjustRecover, AFailureBeforeTheRepairWritesNothingAndSaysWhy) {
  // The radio answers words 0-16 with its replies 0-16 and blocks 254-256
  // with 17-19.
  struct Case {
    const char* name;
    Repair repair;
    // A SimFaultPlan is {fault, first reply, count}: {kSilence, 5, 11} spoils replies 5 through
    // 15, which are words 5-15.
    std::function<void(CSimRadio&)> arrange;
    bool loads, packs;
    const char* loaded;  // the file loaded, nullptr none
    bool packed;
    const char* line1;  // status line 1; a refused load or pack has shown its own message
  };
  const Case cases[] = {
      {"words 5-15 unanswered", kRewrite, Planned({SimFault::kSilence, 5, 11}), true, true, nullptr, false,
       " Upload Error!"},
      {"words 5-15 with wrong sums", kRewrite, Planned({SimFault::kBadSum, 5, 11}), true, true, nullptr, false,
       " Upload Error!"},
      {"adjustment block 254 unanswered 21 times", kRewrite, Planned({SimFault::kSilence, 17, 21}), true, true, nullptr,
       false, " Upload Error!"},
      {"default file refused", kDefaultFile, nullptr, false, true, "Data/DEFAULTU.K58", false, "Please wait"},
      {"saved file refused", kSavedFile, nullptr, false, true, "saved.K58", false, "Please wait"},
      {"pack refused", kSavedFile, nullptr, true, false, "saved.K58", true, "Please wait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Prepare(c.repair);
    arrange = c.arrange;
    loadSucceeds = c.loads;
    packSucceeds = c.packs;
    messages.clear();
    EXPECT_EQ(Run(), kTransferFailed);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(loaded, c.loaded ? std::vector<std::string>{c.loaded} : std::vector<std::string>{});
    EXPECT_EQ(packedWith.size(), c.packed ? 1u : 0u);
    EXPECT_EQ(status.line1, c.line1);
    EXPECT_TRUE(messages.texts().empty());
  }
}

TEST_F(AdjustRecover, AFailedWriteOrEscEndsTheRepairWhereTheRadioStopped) {
  // The writes start with the radio's reply 20: word 2 of the rewrite, word 0
  // of the default file, block 2 of the saved file.
  struct Case {
    const char* name;
    Repair repair;
    std::function<void(CSimRadio&)> arrange;
    const char* escAt;  // Esc pressed as the counter starts with this, nullptr never
    int result;
    const char* line1;
    int lastTaken;  // the last word or wire block the radio took, -1 none
  };
  // Since reply 20 is the first write, {kSilence, 23, 11} silences word 5 of the rewrite. {kNak,
  // 118, ...} refuses from block 100 on, leaving wire block 97 (block 99) the last taken. For Esc,
  // the block whose counter was showing (wire 8) is still written.
  const Case cases[] = {
      {"rewritten word 5 reads back changed", kRewrite, Misreporting(5), nullptr, kTransferFailed, " Download Error!",
       5},
      {"default file's word 5 reads back changed", kDefaultFile, Misreporting(5), nullptr, kTransferFailed,
       " Download Error!", 5},
      {"rewritten word 5 unanswered", kRewrite, Planned({SimFault::kSilence, 23, 11}), nullptr, kTransferFailed,
       " Download Error!", 5},
      {"every block refused", kSavedFile, Planned({SimFault::kNak, 20, 100000}), nullptr, kTransferFailed,
       " Download Error!", -1},
      {"blocks refused from block 100 on", kSavedFile, Planned({SimFault::kNak, 118, 100000}), nullptr, kTransferFailed,
       " Download Error!", 97},
      {"Esc at block 10", kSavedFile, nullptr, "Send block 10 /", kTransferAborted, "Please wait", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Prepare(c.repair);
    arrange = c.arrange;
    status.onCounter = [&](const std::string& text) {
      // rfind at position 0 is a prefix test, so Esc comes with the first counter text that starts
      // with escAt.
      if (c.escAt && text.rfind(c.escAt, 0) == 0) cancel = true;
    };
    messages.clear();
    EXPECT_EQ(Run(), c.result);
    // The address of the last write the radio took, or -1 when it took none.
    EXPECT_EQ(Writes().empty() ? -1 : Writes().back().address, c.lastTaken);
    EXPECT_EQ(status.line1, c.line1);
    EXPECT_TRUE(messages.texts().empty());
  }
}

// The repairs are written for the default layout's places; on the layouts a
// factory file selects the copy and the memory lie elsewhere.
TEST_F(AdjustRecover, OtherLayoutsAreRefusedBeforeTheRadioIsTouched) {
  const auto mobileOn = [](std::uint32_t flash, int lastEepromBlock, LinkProtocol protocol) {
    // Builds a layout whose mobile memory map has the given flash start, last EEPROM block and
    // protocol.
    return CloneLayout{.mobile = {.map = MemoryMapOf(kMobile, flash, lastEepromBlock, protocol)}};
  };
  for (const CloneLayout& layout : {mobileOn(0x1DC00, 0, LinkProtocol::kStreamed), mobileOn(0x1A500, 1, LinkProtocol::kPolled),
                                    mobileOn(0x1B400, 1, LinkProtocol::kPolled), mobileOn(0x38000, 0, LinkProtocol::kPolled)}) {
    messages.clear();
    EXPECT_EQ(Run(layout), kTransferFailed) << layout.mobile.map.flashRomStart;
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kRecoverUnsupported});
    // The refusal comes before any byte goes to the radio.
    EXPECT_TRUE(sim->Sent().empty());
  }
  // The default layout is the one accepted.
  EXPECT_TRUE(RecoverySupported(CloneLayout{}));
}

TEST(RecoverSerial, EntryAndBuffer) {
  // The accepted entries include the empty one and lowercase letters; strings such as "1C3456789",
  // nine characters, are refused.
  for (const char* ok : {"", "5", "5C12", "5c12", "1B", "1N345678", "9Q", "0S000000"}) EXPECT_TRUE(RecoverSerialAccepted(ok)) << ok;
  for (const char* bad : {"C", "5A", "5O", "5P", "5T", "5C1X", "1C3456789", "55"}) EXPECT_FALSE(RecoverSerialAccepted(bad)) << bad;
  // The buffer upper-cases the entry and pads it with '0' to eight characters, so an empty entry
  // gives "00000000".
  EXPECT_EQ(RecoverSerialBuffer("5C12"), "5C120000");
  EXPECT_EQ(RecoverSerialBuffer("5c12"), "5C120000");
  EXPECT_EQ(RecoverSerialBuffer(""), "00000000");
}

}  // namespace
