// The conventional group basic page of both families: stored bits in the
// saved image, the sub-audible type and code rules, the RF channel list,
// the Compander's narrow-channel rule and switching groups on.
#include <array>

#include "GroupFixture.h"
#include "ScriptedMessages.h"
#include "model/LabelTables.h"

namespace {

// Each array holds the six cell ids of one row, one per group column. Column c shows group kFirst
// + c of the open zone, so kOnOff[4] is group 6 in the on/off bit test below.
constexpr std::array<int, 6> kOnOff = {1337, 1338, 1339, 1340, 1341, 1342};
constexpr std::array<int, 6> kChannel = {1283, 12922, 13012, 13102, 13192, 13282};
constexpr std::array<int, 6> kTxFrequency = {1286, 1295, 1304, 1313, 1322, 1331};
constexpr std::array<int, 6> kRxFrequency = {1287, 1296, 1305, 1314, 1323, 1332};
constexpr std::array<int, 6> kSpace = {1288, 1297, 1306, 1315, 1324, 1333};
constexpr std::array<int, 6> kRxType = {1289, 12982, 13072, 13162, 13252, 13342};
constexpr std::array<int, 6> kDecode = {1284, 12932, 13022, 13113, 13202, 13292};
constexpr std::array<int, 6> kTxType = {1290, 12992, 13082, 13172, 13262, 13352};
constexpr std::array<int, 6> kEncode = {1285, 12942, 13032, 13122, 13212, 13302};
constexpr std::array<int, 6> kMonitor = {1291, 13003, 13092, 13183, 13272, 13362};
constexpr std::array<int, 6> kBusyLockOut = {1036, 10372, 10382, 10393, 10403, 10412};
constexpr std::array<int, 6> kCompander = {1229, 12362, 12432, 12502, 12572, 12642};
constexpr std::array<int, 6> kScan = {1230, 12372, 12442, 12512, 12582, 12652};
// These three ids are cells of the Default column. A pick there fans out to every group of the
// zone, as the busy-lockout and monitor tests check.
constexpr int kScanDefault = 12242;
constexpr int kBusyLockOutDefault = 10352;
constexpr int kMonitorDefault = 12822;
// This is index 1 of the three zones laid out in SetUp, the 8-group zone, which covers groups 2 to
// 9.
constexpr int kConvZone = 1;
constexpr int kFirst = 2;  // zone 0 holds groups 0-1

class ConvBasic : public GroupFixture {
protected:
  void SetUp() override {
    GroupFixture::SetUp();
    // Zone sizes 2, 8 and 3 put zone 1 on groups 2 to 9. Groups 0-1 and 10-12 lie outside it, so
    // fan-out tests expect them untouched.
    Zones({2, 8, 3}, {true, false, false});
    ProgramChannels({0, 3, 7});
    // Zeroing every channelWord starts each group on channel index 0 with busy-lockout bits 0. The
    // fan-out loops rely on that 0 for groups outside the zone.
    for (int g = 0; g < kGroupCount; ++g) Group(g).channelWord = 0;
    // The page class is picked by family and opened on the conventional zone.
    Open<CMobileConvGroupBasicPage, CPortableConvGroupBasicPage>(kConvZone);
  }
  // Programs exactly these channels, wide unless told.
  void ProgramChannels(std::initializer_list<int> channels) {
    // The lambda is generic because the mobile and portable data hold different channel types.
    // Every channel is first unprogrammed, so only the listed ones end up programmed.
    const auto program = [&](auto& data) {
      for (auto& c : data.m_channels) c.m_programmed = 0;
      for (int i : channels) {
        auto& c = data.m_channels[static_cast<std::size_t>(i)];
        c.m_programmed = 1;
        // Frequencies step 2500 per index. For index 7 that gives Rx 45017500 and Tx 45517500,
        // shown later as "450.17500" and "455.17500".
        c.m_rxFrequency = 45000000 + 2500 * static_cast<unsigned>(i);
        c.m_txFrequency = 45500000 + 2500 * static_cast<unsigned>(i);
      }
    };
    if (family == kPortable)
      program(g_portableData);
    else
      program(g_mobileData);
    // Channels 0 and 7 are set wide and 3 narrow whatever list was passed. The Compander test
    // depends on 3 being the narrow one.
    SetWide(0, true);
    SetWide(3, false);
    SetWide(7, true);
  }
  void SetWide(int i, bool wide) {
    // On portable, wide clears bit 0 of m_flags, while narrow goes through MakeNarrow.
    if (family == kPortable) {
      auto& c = g_portableData.m_channels[static_cast<std::size_t>(i)];
      if (wide)
        c.m_flags &= static_cast<std::uint8_t>(~1);
      else
        c.MakeNarrow();
    } else {
      auto& c = g_mobileData.m_channels[static_cast<std::size_t>(i)];
      // On mobile, the low six bits are kept and bit 6 marks wide. For example, 0xC5 becomes 0x45
      // when wide and 0x05 when narrow.
      c.m_mode = static_cast<std::uint8_t>((c.m_mode & 0x3F) | (wide ? 0x40 : 0));
    }
  }
  void OpenList(int cellId) {
    QTest::mouseClick(Control(cellId), Qt::LeftButton);
    // The cell id is streamed into the assertion message, so a failure names the cell that opened
    // no list.
    ASSERT_NE(page->Grid().OpenList(), nullptr) << cellId;
  }
};

TEST_P(ConvBasic, EachChoiceLandsOnItsImageBitsAndReloads) {
  const bool portable = family == kPortable;
  Choose(kMonitor[0], 0);       // "Disable": byte 0 bit 7
  Choose(kBusyLockOut[1], 1);   // "Busy Lockout": word 6 bits 12-13 = 1
  Choose(kRxType[2], 1);        // CTCSS
  Choose(kDecode[2], 5);        // the sixth tone
  // Row 2 is channel index 3 because the list starts with "None" and then lists the programmed
  // channels 0, 3 and 7.
  Choose(kChannel[3], 2);       // channel 4 (index 3)
  Choose(kOnOff[4], 1);         // off
  const std::vector<std::uint8_t> image = Saved("groups.dat");
  EXPECT_EQ(image[GroupAt(kFirst, 0)] & 0x80, 0);
  EXPECT_EQ(image[GroupAt(kFirst + 1, 6)] & 0x30, 0x10);
  // The value 0x09 is 1 in both 3-bit type fields. Byte 2 holds the two sub-audible types.
  EXPECT_EQ(image[GroupAt(kFirst + 2, 2)] & 0x3F, 0x09);  // Rx and Tx CTCSS
  EXPECT_EQ(image[GroupAt(kFirst + 2, 5)], 5);
  // Byte 4 holds the Tx code and byte 5 the Rx code.
  EXPECT_EQ(image[GroupAt(kFirst + 2, 4)], 0);
  // channelWord is stored high byte first. Byte 7 is its low byte and byte 6 its high byte, whose
  // low two bits finish the 10-bit channel.
  EXPECT_EQ(image[GroupAt(kFirst + 3, 7)], 3);
  EXPECT_EQ(image[GroupAt(kFirst + 3, 6)] & 0x03, 0);
  EXPECT_TRUE(BitOf(image, kGroupOffBits, kFirst + 4));

  // The saved image is reloaded and saved again. Every group byte, from group 0 to the end, must
  // match the first save.
  ASSERT_EQ(g_dataFile.LoadDataFile("groups.dat", dir_.path()), 1);
  const std::vector<std::uint8_t> again = Saved("again.dat");
  for (std::size_t i = GroupAt(0, 0); i < GroupAt(kGroupCount, 0); ++i) EXPECT_EQ(again[i], image[i]) << std::hex << i;
  (void)portable;
}

TEST_P(ConvBasic, BusyLockOutListsDifferByFamilyAndFanOutFromDefault) {
  const bool portable = family == kPortable;
  OpenList(kBusyLockOutDefault);
  EXPECT_EQ(page->Grid().OpenList()->count(), portable ? 4 : 3);
  QTest::keyClick(page->Grid().OpenList(), Qt::Key_Escape);
  // The same row 2 maps to a different stored value in each family.
  Choose(kBusyLockOutDefault, 2);  // mobile "Incorrect" (3), portable "Correct" (2)
  const int value = portable ? 2 : 3;
  EXPECT_EQ((Data().m_defaultGroup.word6 >> 12) & 3, value);
  // Groups 0 to 13 are checked, so both neighbouring zones are covered too.
  for (int g = 0; g < 14; ++g) {
    const bool inZone = g >= kFirst && g < kFirst + 8;
    EXPECT_EQ((Group(g).channelWord >> 12) & 3, inZone ? value : 0) << g;
  }
  // The mobile list has no "Correct": a stored 2 shows the fallback line.
  Group(kFirst).channelWord = static_cast<std::uint16_t>((Group(kFirst).channelWord & ~0x3000) | 0x2000);
  page->RefreshGroupGrid();
  EXPECT_EQ(Control(kBusyLockOut[0])->text(), portable ? "Correct" : "Disable");
}

TEST_P(ConvBasic, SubAudibleTypesResetTheirCodes) {
  CGroupRecord& g = Group(kFirst);
  g.settings[2] = 0;
  // A code byte of 0xFF means no code.
  g.settings[4] = g.settings[5] = 0xFF;
  page->RefreshGroupGrid();
  EXPECT_EQ(Control(kDecode[0])->text(), "  Off");
  EXPECT_FALSE(Control(kDecode[0])->isEnabled());
  // NONE -> CTCSS with no Tx code: both sides CTCSS from the first tone.
  Choose(kRxType[0], 1);
  EXPECT_EQ(g.settings[2], 0x09);
  EXPECT_EQ(g.settings[4], 0);
  EXPECT_EQ(g.settings[5], 0);
  EXPECT_EQ(Control(kDecode[0])->text().toStdString(), g_ctcssToneTexts[0]);
  EXPECT_EQ(Control(kEncode[0])->text().toStdString(), g_ctcssToneTexts[0]);
  EXPECT_TRUE(Control(kDecode[0])->isEnabled());
  // DCS -> CTCSS resets the Rx code and leaves Tx alone.
  g.settings[4] = 7;
  Choose(kRxType[0], 2);
  Choose(kDecode[0], 3);
  Choose(kRxType[0], 1);
  EXPECT_EQ(g.settings[5], 0);
  EXPECT_EQ(g.settings[4], 7);
  EXPECT_EQ(g.settings[2] & 7, 1);
  // NONE: no code, "  Off", closed.
  Choose(kRxType[0], 0);
  EXPECT_EQ(g.settings[5], 0xFF);
  EXPECT_EQ(Control(kDecode[0])->text(), "  Off");
  Choose(kTxType[0], 0);
  EXPECT_EQ(g.settings[4], 0xFF);
  EXPECT_FALSE(Control(kEncode[0])->isEnabled());
  // The code list follows the type: 106 DCS codes.
  Choose(kTxType[0], 3);
  OpenList(kEncode[0]);
  EXPECT_EQ(page->Grid().OpenList()->count(), static_cast<int>(g_dcsCodeTexts.size()));
}

TEST_P(ConvBasic, CodesPastTheTablesShowTheFirstLineAndSaveUnchanged) {
  Group(kFirst).settings[2] = 0x11;  // Rx DCS, Tx CTCSS
  // Neither code has a row in its table, so each cell falls back to the first line. Saving still
  // writes the stored byte.
  Group(kFirst).settings[5] = 200;
  Group(kFirst).settings[4] = 60;
  page->RefreshGroupGrid();
  EXPECT_EQ(Control(kDecode[0])->text().toStdString(), g_dcsCodeTexts[0]);
  EXPECT_EQ(Control(kEncode[0])->text().toStdString(), g_ctcssToneTexts[0]);
  const std::vector<std::uint8_t> image = Saved();
  EXPECT_EQ(image[GroupAt(kFirst, 5)], 200);
  EXPECT_EQ(image[GroupAt(kFirst, 4)], 60);
}

TEST_P(ConvBasic, ChannelListOpensOnTheStoredChannelAndEnterKeepsIt) {
  Group(kFirst).channelWord = 7;
  Group(kFirst + 1).channelWord = 0x4000 | 700;  // past the last channel, from a foreign file
  Group(kFirst + 2).channelWord = 5;             // not programmed
  page->RefreshGroupGrid();
  EXPECT_EQ(Control(kChannel[0])->text(), "  8");
  EXPECT_EQ(Control<QLineEdit>(kTxFrequency[0])->text(), "455.17500");
  EXPECT_EQ(Control<QLineEdit>(kRxFrequency[0])->text(), "450.17500");
  EXPECT_EQ(Control<QLineEdit>(kSpace[0])->text(), "Wide");
  EXPECT_EQ(Control(kChannel[1])->text(), "None");
  EXPECT_EQ(Control<QLineEdit>(kTxFrequency[1])->text(), "");

  OpenList(kChannel[0]);
  CHotListBox* list = page->Grid().OpenList();
  // The list has four rows: "None" plus the three programmed channels.
  EXPECT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentItem()->text().left(3), "  8");
  QTest::keyClick(list, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Group(kFirst).channelWord, 7);

  // "None" for what is no programmed channel; the stored bits stay.
  for (int c : {1, 2}) {
    OpenList(kChannel[static_cast<std::size_t>(c)]);
    // Both an out-of-range channel and an unprogrammed one open on row 0, "None".
    EXPECT_EQ(page->Grid().OpenList()->currentRow(), 0) << c;
    QTest::keyClick(page->Grid().OpenList(), Qt::Key_Escape);
  }
  EXPECT_EQ(Saved()[GroupAt(kFirst + 1, 6)], 0x42);  // 0x4000 | 700 = 0x42BC
  // Choosing "None" stores no channel.
  Choose(kChannel[0], 0);
  // "None" stores all ones in the low 10 bits.
  EXPECT_EQ(Group(kFirst).channelWord & 0x3FF, 0x3FF);
  EXPECT_EQ(Control(kChannel[0])->text(), "None");
}

TEST_P(ConvBasic, CompanderOpensOnNarrowChannelsOnly) {
  Group(kFirst).channelWord = 3;       // narrow
  Group(kFirst + 1).channelWord = 7;   // wide
  Group(kFirst + 2).channelWord = 0x3FF;
  Group(kFirst + 3).channelWord = 3;
  // With its flags cleared the group is off. The Compander still follows its narrow channel, while
  // Monitor is disabled.
  Group(kFirst + 3).flags = 0;  // off, yet narrow
  page->RefreshGroupGrid();
  EXPECT_TRUE(Control(kCompander[0])->isEnabled());
  EXPECT_FALSE(Control(kCompander[1])->isEnabled());
  EXPECT_FALSE(Control(kCompander[2])->isEnabled());
  EXPECT_TRUE(Control(kCompander[3])->isEnabled());
  EXPECT_FALSE(Control(kMonitor[3])->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(kSpace[0])->text(), "Narrow");
}

TEST_P(ConvBasic, SwitchingOnPutsAMobileGroupOnTheFirstChannel) {
  Group(kFirst + 1).flags = 0;
  Group(kFirst + 1).channelWord = 0x4007;
  page->RefreshGroupGrid();
  EXPECT_EQ(Control(kChannel[1])->text(), "None");  // off shows no channel
  Choose(kOnOff[1], 0);
  EXPECT_TRUE(Group(kFirst + 1).IsEnabled());
  // Mobile resets the channel bits to 0 and keeps bit 14. Portable keeps the whole word.
  EXPECT_EQ(Group(kFirst + 1).channelWord, family == kPortable ? 0x4007 : 0x4000);
  EXPECT_EQ(Data().m_zoneBytes[zone_byte::kRevertGroup][kConvZone], 0xFF);
}

TEST_P(ConvBasic, DefaultMonitorFansOutToTheZone) {
  Choose(kMonitorDefault, 0);  // "Disable"
  EXPECT_EQ(Data().m_defaultGroup.bytes[0] & 0x80, 0);
  // Only groups 2 to 9 have bit 7 of byte 0 cleared.
  for (int g = 0; g < 14; ++g) EXPECT_EQ((Group(g).settings[0] & 0x80) == 0, g >= kFirst && g < kFirst + 8) << g;
}

TEST_P(ConvBasic, PortableBusyLockOutNeedsATone) {
  if (family != kPortable) GTEST_SKIP() << "the portable rule";
  // All three programmed channels are made narrow.
  for (int i : {0, 7}) SetWide(i, false);  // no band caution before the check
  Group(kFirst).settings[2] = 0;
  page->RefreshGroupGrid();
  Choose(kBusyLockOut[0], 2);  // "Correct"
  messages.clear();
  // The save is refused and no file is written.
  EXPECT_FALSE(g_dataFile.SaveDataFile("refused.dat"));
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"Please set up the CTCSS/DCS information or disable the Horn alert function."});
  EXPECT_FALSE(FileExists("refused.dat"));
}

// Every test runs once per family, named through FamilyName.
INSTANTIATE_TEST_SUITE_P(Families, ConvBasic, ::testing::Values(kMobile, kPortable), FamilyName);

// A radio of 64 EEPROM words takes only the flash half of Scan Memory:
// the group cells and the Default cell are greyed, say why and store
// nothing, so no group is left holding half of a choice ("Dealer").
TEST_P(ConvBasic, ScanMemoryARadioOf64WordsDoesNotTakeIsGreyedWithItsDefaultCell) {
  // The first argument 0x3F is the EEPROM end named in the greyed reason, and gives 64 words.
  ReadFactoryLayout(family, 0x3F, family == kPortable ? 0x1A500 : 0x38000);
  page->RefreshGroupGrid();
  const auto flags = Group(kFirst).flags;
  for (const int id : {kScan[0], kScanDefault})
    ExpectGreyedAsNotTaken(id, "EEPROM end 3FH) has no place for this setting");
  // Group flags, the modified count and the Monitor default all stay as they were. Only the Scan
  // Memory cells are affected.
  EXPECT_EQ(Group(kFirst).flags, flags);
  EXPECT_NE(Control(kScan[0])->text(), "Dealer");
  EXPECT_EQ(g_dataModified, 0);
  EXPECT_TRUE(Control(kMonitorDefault)->isEnabled());
}

}  // namespace
