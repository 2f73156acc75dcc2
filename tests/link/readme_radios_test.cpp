// The radios the README's walk-through serves with rp58-simradio: each file
// it names, served as the tool serves it, gives a read back its zones and
// groups, so what a user reads, looks at and sends back is the file's data.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "LinkFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ServedFile.h"
#include "SimLink.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/ConfigFile.h"
#include "model/DataFile.h"
#include "model/RadioData.h"
#include "model/ScreenData.h"

namespace {

struct WalkThrough {
  const char* file;  // in tests/data
  bool streamed;     // served with --stream to a program with the factory file below
};
const WalkThrough kWalkThroughs[] = {
    {"try-mobile-uhf.K58", false},
    {"try-portable-vhf.P58", false},
    {"try-mobile-uhf.K58", true},
};
// The radio password the README gives for them.
constexpr const char* kReadmePassword = "PASS5858";
// The README's factory file for the streamed radio: COM1, EEPROM end 127, flash from 0x1DC00.
const std::vector<unsigned char> kStreamedFactoryFile = {0, 0, 0, 0, 0x7F, 0, 0x00, 0xDC, 0x01, 0x00};

std::string SourceFile(const std::string& name) { return std::string(RP58_SOURCE_DIR) + "/" + name; }

int GroupsInZones(const CRadioDataCore& data) {
  int groups = 0;
  for (int z = 0; z < kZoneCount; ++z)
    if (data.IsZoneEnabled(z)) groups += data.m_groupCounts[static_cast<std::size_t>(z)];
  return groups;
}

// The zone table and the groups the zones hold; group slots past them are
// not compared, since a read skips the blocks past the last group in use.
void ExpectSameZonesAndGroups(const CRadioDataCore& read, const CRadioDataCore& file) {
  EXPECT_EQ(read.m_groupCounts, file.m_groupCounts);
  EXPECT_EQ(read.m_zoneFlags, file.m_zoneFlags);
  EXPECT_EQ(read.m_zoneNames, file.m_zoneNames);
  EXPECT_EQ(read.m_zoneBytes, file.m_zoneBytes);
  EXPECT_EQ(read.m_repeaters, file.m_repeaters);
  EXPECT_EQ(read.m_selectedGroup, file.m_selectedGroup);
  for (int g = 0; g < GroupsInZones(file); ++g)
    if (!(read.m_groups[static_cast<std::size_t>(g)] == file.m_groups[static_cast<std::size_t>(g)])) {
      ADD_FAILURE() << "group " << g + 1 << " differs";
      break;
    }
}

const CRadioDataCore& ShownData() {
  return g_isPortable ? static_cast<const CRadioDataCore&>(g_portableData) : g_mobileData;
}

}  // namespace

TEST(ReadmeRadios, TheReadmeNamesEachFileItServes) {
  std::ifstream in(SourceFile("README.md"));
  ASSERT_TRUE(in.is_open());
  std::stringstream readme;
  readme << in.rdbuf();
  for (const WalkThrough& w : kWalkThroughs) {
    const std::string served = std::string(w.streamed ? "rp58-simradio --stream " : "") + "tests/data/" + w.file;
    EXPECT_NE(readme.str().find(served), std::string::npos) << served;
  }
  EXPECT_NE(readme.str().find(kReadmePassword), std::string::npos);
}

// A new user's program shows the default mobile file when it reads; the
// radio's own family and data must replace it whole.
TEST(ReadmeRadios, AReadOfEachServedFileGivesBackItsZonesAndGroups) {
  for (const WalkThrough& w : kWalkThroughs) {
    SCOPED_TRACE(std::string(w.file) + (w.streamed ? ", streamed" : ""));
    FreshProgramState fresh;
    TempDir dir;
    ScriptedMessages messages;
    const std::unique_ptr<CSimRadio> radio = RadioServingFile(
        SourceFile(std::string("tests/data/") + w.file), w.streamed ? SimProtocol::kStreamed : SimProtocol::kPolled);
    ASSERT_TRUE(radio);
    const bool portable = g_isPortable;
    const auto file = std::make_unique<CRadioDataCore>(ShownData());
    ASSERT_GT(GroupsInZones(*file), 0);

    ResetProgramState();
    ASSERT_TRUE(AllocateRadioImage());
    if (w.streamed) WriteWholeFile("MB925.CFG", kStreamedFactoryFile);
    g_config.ReadConfig();
    g_portableConfig.ReadConfig();
    ASSERT_EQ(g_config.UsesStreamProtocol(), w.streamed);
    CVirtualClock clock;
    CSimLink cable(*radio, clock);
    std::atomic<bool> cancel{false};
    RecordingStatus status;
    CCloneLink link(cable, clock, cancel, status);
    int passwordAsked = 0;
    const ReadHooks hooks = ModelReadHooks([&passwordAsked]() -> std::optional<std::string> {
      ++passwordAsked;
      return kReadmePassword;
    });
    ASSERT_EQ(ReadFromRadio(link, CurrentReadSettings(false), hooks), kTransferDone);

    EXPECT_EQ(g_isPortable, portable);
    ExpectSameZonesAndGroups(ShownData(), *file);
    // The streamed read asks for no password; the others ask for the README's.
    EXPECT_EQ(passwordAsked, w.streamed ? 0 : 1);
    EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
  }
}

// The README's streamed radio, which holds its own option bits in byte 30
// and the validity marker in word 63, read while the file of another radio
// is open (serial 7C123456, its own alignment copy): the read shows and saves
// only what the radio sent, the rest of the copy blank, and a send with no
// edit gives the radio back every byte but the sum word (bytes 2 and 3).
TEST(ReadmeRadios, AStreamedRadioReadAndSentBackIsAsItWas) {
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages messages;
  const std::unique_ptr<CSimRadio> radio =
      RadioServingFile(SourceFile("tests/data/try-mobile-uhf.K58"), SimProtocol::kStreamed);
  ASSERT_TRUE(radio);
  std::vector<std::uint8_t>& memory = radio->Memory();
  memory[30] = 0x1F;
  memory[126] = 0x5A;  // word 63: 0xA55A
  memory[127] = 0xA5;
  constexpr std::size_t kRadioBlocks = 57;  // then its adjustment block
  const std::vector<std::uint8_t> original = memory;

  ResetProgramState();
  ASSERT_TRUE(AllocateRadioImage());
  WriteWholeFile("MB925.CFG", kStreamedFactoryFile);
  g_config.ReadConfig();
  g_portableConfig.ReadConfig();
  ASSERT_TRUE(g_config.UsesStreamProtocol());
  std::vector<unsigned char> other = ReadWholeFile(std::string(RP58_PROGRAM_DIR) + "/Data/DEFAULTU.K58");
  ASSERT_EQ(other.size(), kImageSize);
  for (std::size_t i = area::kMobileAdjust; i < kImageSize; ++i) other[i] ^= 0x5A;
  const std::uint8_t otherSerial[4] = {0x71, 0x12, 0x34, 0x56};
  std::copy(otherSerial, otherSerial + 4, other.begin() + area::kMobileAdjust + 380);
  WriteWholeFile("other.K58", other);
  ASSERT_EQ(g_dataFile.LoadDataFile("other.K58", RP58_PROGRAM_DIR), 1);
  ASSERT_EQ(CurrentSerialText(), "7C123456");

  CVirtualClock clock;
  CSimLink cable(*radio, clock);
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  CCloneLink link(cable, clock, cancel, status);
  ASSERT_EQ(ReadFromRadio(link, CurrentReadSettings(false), ModelReadHooks(nullptr)), kTransferDone);
  EXPECT_EQ(CurrentSerialText(), "#SFFFFFF");

  ASSERT_TRUE(g_dataFile.SaveDataFile("read.K58"));
  const std::vector<unsigned char> saved = ReadWholeFile("read.K58");
  ASSERT_EQ(saved.size(), kImageSize);
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < kBlockSize * kRadioBlocks; ++i)
    if (saved[i] != original[i]) differing.push_back(i);
  for (std::size_t i = 0; i < kAdjustCopySize; ++i) {
    const std::uint8_t sent = i < kBlockSize ? original[kBlockSize * kRadioBlocks + i] : kUnwrittenByte;
    if (saved[area::kMobileAdjust + i] != sent) differing.push_back(area::kMobileAdjust + i);
  }
  EXPECT_EQ(differing, std::vector<std::size_t>{});

  radio->StartSwitchedOff();
  radio->PowerOn(clock.NowMicros());
  const SendSettings settings = CurrentSendSettings(false, false);
  const SendHooks hooks = ModelSendHooks(nullptr);
  CRadioSender sender(link, settings, hooks);
  ASSERT_EQ(sender.SendAll(), kTransferDone);
  differing.clear();
  for (std::size_t i = 0; i < memory.size(); ++i)
    if (i != 2 && i != 3 && memory[i] != original[i]) differing.push_back(i);
  EXPECT_EQ(differing, std::vector<std::size_t>{});
  EXPECT_TRUE(messages.texts().empty()) << messages.texts().front();
}

// The simulator's terminal: "l 0" after "l 100" says so and cancels the
// losses still to come, so the next read works; so do "late 0", "stray 0"
// and "held 0".
TEST(ReadmeRadios, AFaultLineOfZeroCancelsTheFaultsStillPlanned) {
  struct Row {
    std::vector<std::string> lines;
    std::vector<std::string> told;
  };
  const Row rows[] = {
      {{"l 100", "l 0"}, {"its next 100 answer(s) will be lost", "no answer will be lost"}},
      {{"late 100", "late 0", "stray 100", "stray 0"},
       {"its next 100 answer(s) will be 400 ms late", "no answer will be 400 ms late",
        "its next 100 answer(s) will be followed by stray bytes", "no answer will be followed by stray bytes"}},
      {{"held 100", "held 0"},
       {"its next 100 answer(s) will be held until the request after them",
        "no answer will be held until the request after them"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines.back());
    FreshProgramState fresh;
    ScriptedMessages messages;
    const std::unique_ptr<CSimRadio> radio =
        RadioServingFile(SourceFile("tests/data/try-mobile-uhf.K58"), SimProtocol::kPolled);
    ASSERT_TRUE(radio);
    std::vector<std::string> told;
    for (const std::string& line : row.lines) told.push_back(PlanFaultOfTerminalLine(*radio, line).value_or("nothing"));
    EXPECT_EQ(told, row.told);
    CVirtualClock clock;
    CSimLink cable(*radio, clock);
    std::atomic<bool> cancel{false};
    RecordingStatus status;
    CCloneLink link(cable, clock, cancel, status);
    EXPECT_EQ(ReadFromRadio(link, CurrentReadSettings(false), ModelReadHooks([] { return kReadmePassword; })),
              kTransferDone);
  }
  const std::unique_ptr<CSimRadio> radio =
      RadioServingFile(SourceFile("tests/data/try-mobile-uhf.K58"), SimProtocol::kPolled);
  for (const char* other : {"l", "l x", "late -1", "d", "lost 3"}) EXPECT_FALSE(PlanFaultOfTerminalLine(*radio, other)) << other;
}
