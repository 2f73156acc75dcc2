// The advanced group pages of both families, LTR and conventional: stored
// bits in the saved image, the Default record's family layout, the lines
// and looks that follow the product code and the option board, and the
// signalling function with its number.
#include <array>

#include "GroupFixture.h"
#include "model/GlobalRecordText.h"

namespace {

// Zone 1 is the zone each page opens on; SetUpZones gives the zones 2, 8 and 3 groups, so it holds
// groups 2 to 9.
constexpr int kZone = 1;
// Column c of the page shows group kFirst + c, and kFirst + 8 = 10 is zone 2's first group, which
// the zone-wide checks expect to stay untouched.
constexpr int kFirst = 2;  // zone 0 holds groups 0-1

// Control ids of one family's LTR advanced rows: each row has a Default cell and six group cells,
// one per column.
struct LtrCells {
  int callAlertDefault;
  std::array<int, 6> callAlert;
  int secondPowerDefault;
  std::array<int, 6> secondPower;
  int signalingDefault;
  std::array<int, 6> signaling;
  int encryptionDefault;
  std::array<int, 6> encryption;
};
// Hand-typed from templates 172 and 120.
constexpr LtrCells kMobileLtr = {1751, {1752, 1753, 1754, 1755, 1756, 1757}, 1779, {1780, 1781, 1782, 1783, 1784, 1785},
                                 17931, {1794, 17951, 17961, 17971, 17981, 17991}, 18001, {1801, 18021, 18031, 18041, 18051, 18061}};
// The portable Call Alert ids are the same six ids as kConvCallAlert, so the portable LTR and
// conventional pages reach that row through the same cells.
constexpr LtrCells kPortableLtr = {12722, {1273, 12742, 1278, 12892, 13002, 13114}, 12342, {1251, 12752, 14342, 14352, 13083, 14002},
                                   1610, {1611, 1612, 1613, 1614, 1615, 1616}, 12272, {1244, 12633, 12823, 12933, 14442, 14372}};
// The RX and TX save rows are used here only on portable pages: in the product-code 11 test and in
// the portable-only conventional cases.
constexpr std::array<int, 6> kRxSave = {1594, 1595, 1596, 1597, 1598, 1599};
constexpr std::array<int, 6> kTxSave = {1601, 1602, 1603, 1604, 1605, 1606};
constexpr int kRxSaveDefault = 1593;
constexpr int kTxSaveDefault = 1600;

// One fixture serves both page kinds; the two aliases give the LTR and conventional suites their
// own names and instantiations.
class Advanced : public GroupFixture {
protected:
  // Lays the zones out again and reopens the page on kZone, so a test calls it once more to switch
  // the product code or to pick up a new option board.
  void SetUpZones(bool ltr, std::uint8_t productCode) {
    // Zone 1 takes the LTR flag when ltr is set, zone 0 always takes the other format, and zone 2
    // is never LTR.
    Zones({2, 8, 3}, {!ltr, ltr, false});
    // The product code goes into bits 8 to 15 of the product word, so code 11 stores 0x0B00 and
    // code 0x20 stores 0x2000.
    Data().m_productWord = static_cast<std::uint32_t>(productCode) << 8;
    if (ltr)
      Open<CMobileLtrGroupAdvancedPage, CPortableLtrGroupAdvancedPage>(kZone);
    else
      Open<CMobileConvGroupAdvancedPage, CPortableConvGroupAdvancedPage>(kZone);
  }
  // Picks the id table of the family under test.
  const LtrCells& L() const { return family == kPortable ? kPortableLtr : kMobileLtr; }
  // Returns how many lines the list opened by a click on the cell holds, or -1 when no list opens;
  // Escape closes the list so nothing is chosen and the next step starts with no list open.
  int OpenRows(int cellId) {
    QTest::mouseClick(Control(cellId), Qt::LeftButton);
    CHotListBox* list = page->Grid().OpenList();
    if (list == nullptr) return -1;
    const int n = list->count();
    QTest::keyClick(list, Qt::Key_Escape);
    return n;
  }
};
using LtrAdvanced = Advanced;
using ConvAdvanced = Advanced;

TEST_P(LtrAdvanced, ChoicesLandOnTheirBitsAndTheDefaultRecordKeepsItsFamilyLayout) {
  SetUpZones(true, 0x20);
  const bool mobile = family == kMobile;
  Choose(L().callAlert[0], 1);   // "Enable": byte 3 bit 3
  Choose(L().encryption[1], mobile ? 3 : 1);  // "ALL ON" (3 in bits 3-4) / "Enable" (bit 4)
  Choose(L().secondPower[2], 2);  // "Low": 4
  // A choice in the Default cell also reaches every group of the zone, which the loop below
  // checks.
  Choose(L().callAlertDefault, 1);
  const CDefaultGroupRecord& def = Data().m_defaultGroup;
  // Call Alert: mobile Default byte 3 bit 5, portable byte 4 bit 0.
  EXPECT_EQ(def.bytes[3] & 0x20, mobile ? 0x20 : 0);
  EXPECT_EQ(def.bytes[4] & 0x01, mobile ? 0 : 1);
  // Byte 3 bit 3 must be set in groups 2 to 9 only; groups 0-1 and 10-12 lie outside zone 1 and
  // keep it clear.
  for (int g = 0; g < 13; ++g) EXPECT_EQ((Group(g).settings[3] & 0x08) != 0, g >= kFirst && g < kFirst + 8) << g;

  // Group records sit at 0xC80 + 16 per group, so group 2's byte 3 is at 0xCA3.
  const std::vector<std::uint8_t> image = Saved("groups.dat");
  EXPECT_EQ(image[GroupAt(kFirst, 3)] & 0x08, 0x08);
  EXPECT_EQ(image[GroupAt(kFirst + 1, 0)] & 0x18, mobile ? 0x18 : 0x10);
  // "Low" is stored as 4 in bits 0 to 2 of byte 0.
  EXPECT_EQ(image[GroupAt(kFirst + 2, 0)] & 0x07, 4);
  // Loading the saved file and saving it again must give the same bytes over the whole group
  // table, from group 0 up to the end of the last group, so the round trip moves no bit.
  ASSERT_EQ(g_dataFile.LoadDataFile("groups.dat", dir_.path()), 1);
  const std::vector<std::uint8_t> again = Saved("again.dat");
  for (std::size_t i = GroupAt(0, 0); i < GroupAt(kGroupCount, 0); ++i) EXPECT_EQ(again[i], image[i]) << std::hex << i;
}

TEST_P(LtrAdvanced, SecondTxPowerLinesFollowTheProductCode) {
  const bool mobile = family == kMobile;
  // The test runs once for product code 11 and once for code 0x20.
  for (const std::uint8_t code : {std::uint8_t{11}, std::uint8_t{0x20}}) {
    SetUpZones(true, code);
    // Bits 0 to 2 of byte 0 are set to 5 and the rest of the byte is kept.
    Group(kFirst).settings[0] = static_cast<std::uint8_t>((Group(kFirst).settings[0] & ~7) | 5);
    page->RefreshGroupGrid();
    // Only the mobile page with product code 11 offers four lines; with three lines the stored 5
    // is shown as "Disable".
    const bool four = mobile && code == 11;
    EXPECT_EQ(OpenRows(L().secondPower[0]), four ? 4 : 3) << int(code);
    EXPECT_EQ(Control(L().secondPower[0])->text(), four ? "Low-Mid" : "Disable") << int(code);
  }
}

TEST_P(LtrAdvanced, DefaultSignalingSetsBothPartsByProductCode) {
  const bool mobile = family == kMobile;
  for (const std::uint8_t code : {std::uint8_t{11}, std::uint8_t{0x20}}) {
    if (!mobile && code == 11) continue;  // no paging function there
    SetUpZones(true, code);
    // Bit 6 of Default byte 1 is set first, so the non-code-11 branch proves that choosing
    // "Signaling" clears it while it sets bit 5.
    Data().m_defaultGroup.bytes[1] = 0x40;
    Choose(L().signalingDefault, 1);  // "Signaling"
    const CDefaultGroupRecord& def = Data().m_defaultGroup;
    if (mobile && code == 11) {
      EXPECT_EQ(def.bytes[1] & 0x10, 0x10);
      EXPECT_EQ(def.bytes[2] & 0x01, 0x01);
      // On this path each group of the zone gets bits 4 and 6 of its byte 1 set.
      EXPECT_EQ(Group(kFirst + 3).settings[1] & 0x50, 0x50);
    } else {
      EXPECT_EQ(def.bytes[1] & 0x60, 0x20);
      EXPECT_EQ(def.bytes[4] & (mobile ? 0x02 : 0x10), mobile ? 0x02 : 0x10);
      EXPECT_EQ(Group(kFirst + 3).settings[1] & 0x10, 0x10);
      EXPECT_EQ(Group(kFirst + 3).settings[3] & 0x80, 0x80);
    }
    EXPECT_EQ(Control(L().signalingDefault)->text(), "Signaling");
    EXPECT_EQ(Control(L().signaling[3])->text(), "Signaling");
    for (int g = kFirst; g < kFirst + 8; ++g) EXPECT_EQ(Group(g).settings[1] & 0x10, 0x10) << g;
    EXPECT_EQ(Control(L().signaling[5])->text(), "Signaling");
    EXPECT_EQ(Group(kFirst - 1).settings[1] & 0x10, 0);  // another zone's group
    EXPECT_EQ(Group(kFirst + 8).settings[1] & 0x10, 0);
    // Choosing "Disable" in one group's cell clears bit 4 for that group only.
    Choose(L().signaling[3], 0);
    EXPECT_EQ(Control(L().signaling[3])->text(), "Disable");
    EXPECT_EQ(Group(kFirst + 3).settings[1] & 0x10, 0);
  }
}

TEST_P(LtrAdvanced, MobileEncryptionClosesForOptionAndTheEncryptionlessBoard) {
  if (family != kMobile) GTEST_SKIP() << "the mobile rule";
  SetUpZones(true, 11);
  Group(kFirst + 1).settings[1] = 0x40;  // pair 2: "Option"
  page->RefreshGroupGrid();
  // Only column 1, whose group holds "Option", is greyed; column 0 and the Default cell stay open.
  EXPECT_TRUE(Control(L().encryption[0])->isEnabled());
  EXPECT_FALSE(Control(L().encryption[1])->isEnabled());
  EXPECT_TRUE(Control(L().encryptionDefault)->isEnabled());
  // The option board is stored in the global record, and SetUpZones reopens the page so that the
  // board is read again.
  SetOptionBoard(Model().global, kOptionBoardXbe);
  SetUpZones(true, 11);
  EXPECT_FALSE(Control(L().encryption[0])->isEnabled());
  EXPECT_FALSE(Control(L().encryptionDefault)->isEnabled());
  // Another product code: Encryption looks like every other cell.
  SetUpZones(true, 0x20);
  EXPECT_TRUE(Control(L().encryption[0])->isEnabled());
}

TEST_P(LtrAdvanced, PortableProductCode11ClosesTheSaveRowsAndHidesPaging) {
  if (family != kPortable) GTEST_SKIP() << "the portable rule";
  SetUpZones(true, 11);
  // With product code 11 the portable page builds no signaling cells at all.
  EXPECT_EQ(Control(L().signaling[0]), nullptr);
  for (int id : {kRxSave[0], kRxSaveDefault, kTxSaveDefault}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
  EXPECT_EQ(Control<QLabel>(1464)->text(), "Encryption[Requires XBE-14 Optional board]");
  SetUpZones(true, 0x20);
  EXPECT_NE(Control(L().signaling[0]), nullptr);
  EXPECT_TRUE(Control(kRxSave[0])->isEnabled());
  // "Enable" in column 0's RX save cell sets bit 7 of group 2's byte 2.
  Choose(kRxSave[0], 1);
  EXPECT_EQ(Group(kFirst).settings[2] & 0x80, 0x80);
}

TEST_P(LtrAdvanced, TxIdsAndTheBasicViewButton) {
  SetUpZones(true, 0x20);
  // Id 1232 is column 0's TX ID; the number typed is stored only once the cell is left.
  Type(1232, "42");
  Leave();
  // One typed ID fills both byte 4 and byte 5 of the group.
  EXPECT_EQ(Group(kFirst).settings[4], 42);
  EXPECT_EQ(Group(kFirst).settings[5], 42);
  // Earlier messages are dropped so the comparison sees only what the button posts.
  host.messages.clear();
  QTest::mouseClick(Control<QPushButton>(1322), Qt::LeftButton);
  Settle();
  EXPECT_EQ(host.messages, (std::vector<RecordedMessage>{{UM_OPEN_LTR_GROUPS_BASIC, kZone, 0}}));
}

// A group switched off keeps only its tag open: the tag still names it in
// the zone.
TEST_P(LtrAdvanced, AnOffGroupKeepsItsTagOpenAndGreysItsOtherCells) {
  SetUpZones(true, 0x20);
  // The tag ids differ by family, while the TX and RX ID ids below are shared.
  const std::array<int, 6> tags = family == kPortable ? std::array<int, 6>{1231, 12382, 12452, 12522, 12592, 12662}
                                                      : std::array<int, 6>{1717, 1718, 1719, 1720, 1721, 1722};
  constexpr std::array<int, 6> kTxIds = {1232, 12391, 12461, 12531, 12601, 12671};
  constexpr std::array<int, 6> kRxIds = {1233, 12401, 12471, 12541, 12611, 12681};
  // A group with its flags cleared is switched off.
  Group(kFirst + 1).flags = 0;
  page->RefreshGroupGrid();
  for (std::size_t c : {0u, 1u}) {
    SCOPED_TRACE(c);
    const bool on = c == 0;
    EXPECT_TRUE(Control<QLineEdit>(tags[c])->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(kTxIds[c])->isEnabled(), on);
    EXPECT_EQ(Control<QLineEdit>(kRxIds[c])->isEnabled(), on);
    EXPECT_EQ(Control(L().callAlert[c])->isEnabled(), on);
    EXPECT_EQ(Control(L().encryption[c])->isEnabled(), on);
  }
  // Lower-case text typed into the tag is stored in upper case and padded with blanks to eight
  // bytes.
  Type(tags[1], "off");
  EXPECT_EQ(std::string(Group(kFirst + 1).tag.data(), 8), "OFF     ");
}

// --- conventional ---

constexpr std::array<int, 6> kConvAni = {1243, 12622, 12813, 14392, 13033, 14472};
constexpr std::array<int, 6> kConvSignaling = {1255, 12762, 14332, 12983, 13093, 13203};
constexpr int kConvSignalingDefault = 12353;
constexpr std::array<int, 6> kConvNumber = {11591, 11612, 11692, 11713, 11733, 11752};
constexpr std::array<int, 6> kQals = {1240, 12462, 12472, 12493, 12532, 12542};
constexpr std::array<int, 6> kConvCallAlert = {1273, 12742, 1278, 12892, 13002, 13114};
constexpr std::array<int, 6> kConvAniMonitor = {1257, 12653, 12842, 14422, 13173, 14652};
constexpr std::array<int, 6> kConvTalkAroundUser = {1248, 12643, 14362, 12943, 14432, 13163};
constexpr std::array<int, 6> kConvTalkAroundFixed = {1250, 12692, 12852, 14382, 13073, 13184};
constexpr std::array<int, 6> kConvFlatAf = {1643, 16442, 16452, 16462, 16472, 16482};

TEST_P(ConvAdvanced, QalsAndCallAlertLandOnTheirBits) {
  SetUpZones(false, 0x20);
  // What a handheld radio's save asks of them: DCS both ways for QALS, a
  // receive tone for the horn.
  Group(kFirst).settings[2] = 0x12;
  Group(kFirst + 1).settings[2] = 0x08;
  Choose(kQals[0], 1);
  Choose(kConvCallAlert[1], 1);
  const std::vector<std::uint8_t> image = Saved();
  // The image must reach past the last group record before it is indexed.
  ASSERT_GT(image.size(), GroupAt(kGroupCount, 0));
  EXPECT_EQ(image[GroupAt(kFirst, 6)] & 0x80, 0x80);  // word 6 bit 15
  EXPECT_EQ(image[GroupAt(kFirst + 1, 3)] & 0x08, 0x08);
  // Id 1240 is kQals[0], the cell chosen above.
  EXPECT_EQ(Control(1240 + 0)->text(), "Enable");
}

// A choice in a group's cell reaches that group alone; in the Default cell,
// the Default record, in the family's place, and every group of the zone.
// No other bit moves.
TEST_P(ConvAdvanced, EachChoiceReachesItsGroupOrFromDefaultTheWholeZoneAndNoOtherBit) {
  SetUpZones(false, 0x20);
  const bool mobile = family == kMobile;
  struct Case {
    const char* row;
    bool mobile, portable;  // on that family's page
    int defaultCell;
    std::array<int, 6> cells;
    std::size_t column;  // the group cell chosen
    int groupByte;       // of a group's settings; -1 the high byte of its word
    std::uint8_t groupMask;
    int mobileDefaultByte, portableDefaultByte;  // of the Default record; -1 the high byte of its word
    std::uint8_t mobileDefaultMask, portableDefaultMask;
    // Only Flat AF shows another text, "Flat".
    const char* shown = "Enable";  // the text of the line chosen
  };
  // QALS appears for columns 1 and 2; the bits are cleared again before each case, so the second
  // case does not start from the first one's state.
  const Case cases[] = {
      {"ANI Monitor", true, false, 12252, kConvAniMonitor, 1, 1, 0x20, 1, 0, 0x80, 0},
      {"ANI", true, true, 12243, kConvAni, 2, 1, 0x80, 2, 2, 0x02, 0x04},
      {"Talk Around (by User)", true, true, 12282, kConvTalkAroundUser, 3, 3, 0x20, 3, 4, 0x80, 0x04},
      {"Talk Around (Fixed)", true, true, 12302, kConvTalkAroundFixed, 4, 3, 0x10, 3, 4, 0x40, 0x02},
      {"QALS", true, true, 12392, kQals, 1, -1, 0x80, -1, -1, 0x80, 0x80},
      {"QALS", true, true, 12392, kQals, 2, -1, 0x80, -1, -1, 0x80, 0x80},
      {"Flat AF", true, false, 16422, kConvFlatAf, 5, 2, 0x40, 3, 0, 0x01, 0, "Flat"},
      {"RX save", false, true, 1593, kRxSave, 5, 2, 0x80, 0, 3, 0, 0x10},
      {"TX save", false, true, 1600, kTxSave, 0, 2, 0x40, 0, 3, 0, 0x08},
  };
  // A negative byte means the high byte of the 16-bit word, so QALS mask 0x80 becomes bit 15,
  // 0x8000.
  const auto set = [](std::uint16_t& word, std::uint8_t* bytes, int byte, std::uint8_t mask, bool on) {
    if (byte < 0)
      word = static_cast<std::uint16_t>(on ? word | mask << 8 : word & ~(mask << 8));
    else
      bytes[byte] = static_cast<std::uint8_t>(on ? bytes[byte] | mask : bytes[byte] & ~mask);
  };
  for (const Case& c : cases) {
    // Rows that are not on this family's page are skipped, so masks of 0 for the other family are
    // never applied.
    if (!(mobile ? c.mobile : c.portable)) continue;
    SCOPED_TRACE(std::string(c.row) + " column " + std::to_string(c.column));
    const int defaultByte = mobile ? c.mobileDefaultByte : c.portableDefaultByte;
    const std::uint8_t defaultMask = mobile ? c.mobileDefaultMask : c.portableDefaultMask;
    CDefaultGroupRecord& def = Data().m_defaultGroup;
    set(def.word6, def.bytes.data(), defaultByte, defaultMask, false);
    for (int g = 0; g < kGroupCount; ++g)
      set(Group(g).channelWord, Group(g).settings.data(), c.groupByte, c.groupMask, false);
    // The grid is refreshed so the cells show the cleared bits before anything is chosen.
    page->RefreshGroupGrid();
    // Copies of all groups and of the Default record; the expected values are built from these.
    const auto groups = Data().m_groups;
    const CDefaultGroupRecord defaultBefore = def;

    Choose(c.cells[c.column], 1);
    auto expected = groups;
    CGroupRecord& chosen = expected[static_cast<std::size_t>(kFirst) + c.column];
    set(chosen.channelWord, chosen.settings.data(), c.groupByte, c.groupMask, true);
    // Whole records are compared, so a bit that moves anywhere in any group fails the case.
    for (int g = 0; g < kGroupCount; ++g)
      EXPECT_TRUE(Group(g) == expected[static_cast<std::size_t>(g)]) << "group " << g;
    EXPECT_EQ(Control(c.cells[c.column])->text(), c.shown);
    // The next column (column 5 wraps to 0) must not show the chosen text.
    EXPECT_NE(Control(c.cells[(c.column + 1) % 6])->text(), c.shown);

    Choose(c.defaultCell, 1);
    // The Default choice sets the bit in all eight groups of zone 1.
    for (int g = kFirst; g < kFirst + 8; ++g) {
      CGroupRecord& group = expected[static_cast<std::size_t>(g)];
      set(group.channelWord, group.settings.data(), c.groupByte, c.groupMask, true);
    }
    for (int g = 0; g < kGroupCount; ++g)
      EXPECT_TRUE(Group(g) == expected[static_cast<std::size_t>(g)]) << "group " << g;
    CDefaultGroupRecord defaultExpected = defaultBefore;
    set(defaultExpected.word6, defaultExpected.bytes.data(), defaultByte, defaultMask, true);
    // The Default record changes only at the family's own byte and mask.
    EXPECT_TRUE(def == defaultExpected);
    EXPECT_EQ(Control(c.defaultCell)->text(), c.shown);
    for (int id : c.cells) EXPECT_EQ(Control(id)->text(), c.shown) << id;
  }
}

// A group switched off greys its whole column, whatever its signalling would
// open while it is on.
TEST_P(ConvAdvanced, AnOffGroupGreysItsColumnWhateverItsSignaling) {
  for (const std::uint8_t code : {std::uint8_t{11}, std::uint8_t{0x20}}) {
    SCOPED_TRACE(int(code));
    // Each product code gets a freshly laid-out page.
    SetUpZones(false, code);
    Group(kFirst + 1).settings[1] = 0x10;  // paging on: its number opens
    page->RefreshGroupGrid();
    // Before any group is switched off, the number and ANI cells of columns 1 and 2 are open.
    EXPECT_TRUE(Control(kConvNumber[1])->isEnabled());
    EXPECT_TRUE(Control(kConvAni[2])->isEnabled());
    // Groups 3 and 4, shown in columns 1 and 2, are switched off.
    for (int g : {kFirst + 1, kFirst + 2}) Group(g).flags = 0;
    page->RefreshGroupGrid();
    // All five rows are greyed in both columns, including the number cell that paging had opened.
    for (const std::array<int, 6>* row : {&kConvAni, &kConvSignaling, &kConvNumber, &kQals, &kConvCallAlert})
      for (std::size_t c : {1u, 2u}) EXPECT_FALSE(Control((*row)[c])->isEnabled()) << (*row)[c];
    EXPECT_TRUE(Control(kConvAni[3])->isEnabled());  // the next group is still on
  }
}

TEST_P(ConvAdvanced, MobileSignalingOffersOptionWithTheXldAndSwitchesAniOff) {
  if (family != kMobile) GTEST_SKIP() << "the mobile rule";
  // The board is set before SetUpZones, so the page opens with it.
  SetOptionBoard(Model().global, kOptionBoardXld);
  SetUpZones(false, 11);
  Group(kFirst).settings[1] = 0x80 | 0x05;  // ANI on, number 5, function off
  Group(kFirst + 1).settings[0] = static_cast<std::uint8_t>(Group(kFirst + 1).settings[0] | 0x08);  // "Key ON"
  Group(kFirst + 1).settings[1] = 0x40;  // pair 2: "Option", not offered with encryption on
  page->RefreshGroupGrid();
  // Column 0 offers four lines; column 1 offers three because encryption is on for its group.
  EXPECT_EQ(OpenRows(kConvSignaling[0]), 4);
  EXPECT_EQ(OpenRows(kConvSignaling[1]), 3);
  // The stored "Option" is not among column 1's lines, so the cell shows "Disable".
  EXPECT_EQ(Control(kConvSignaling[1])->text(), "Disable");
  Choose(kConvSignaling[0], 2);  // "Option"
  EXPECT_EQ(Group(kFirst).settings[1], 0x41);  // ANI off, pair (1, 0), number reset to 1
  EXPECT_EQ(Control(kConvSignaling[0])->text(), "Option");
  // ANI is greyed once "Option" is chosen.
  EXPECT_FALSE(Control(kConvAni[0])->isEnabled());
  EXPECT_EQ(OpenRows(kConvNumber[0]), 3);  // "GE Star", "MDC-1200", "DTMF"
  Choose(kConvNumber[0], 1);
  EXPECT_EQ(Group(kFirst).settings[1] & 0x0F, 2);
  EXPECT_EQ(Control(kConvNumber[0])->text(), "MDC-1200");
  Choose(kConvSignaling[0], 1);  // "Paging": the pair changes, the number goes to 0
  // The whole byte becomes 0x10: ANI off, the paging bit on, and the number 0.
  EXPECT_EQ(Group(kFirst).settings[1], 0x10);
  EXPECT_EQ(Control(kConvNumber[0])->text(), "Loc. 1");
  // Paging offers ten numbered lines.
  EXPECT_EQ(OpenRows(kConvNumber[0]), 10);

  // The Default column: every group's ANI off, not the Default record's.
  Data().m_defaultGroup.bytes[2] |= 0x02;
  // ANI (bit 7) is set in every group of the zone before the Default choice.
  for (int g = kFirst; g < kFirst + 8; ++g) Group(g).settings[1] |= 0x80;
  Choose(kConvSignalingDefault, 3);  // "Signaling"
  EXPECT_NE(Data().m_defaultGroup.bytes[2] & 0x02, 0);
  // Under mask 0xD0, each group ends with bit 7 clear and bits 6 and 4 set.
  for (int g = kFirst; g < kFirst + 8; ++g) EXPECT_EQ(Group(g).settings[1] & 0xD0, 0x50) << g;
}

TEST_P(ConvAdvanced, PortableProductCode11PagingIsEnableOrDisable) {
  if (family != kPortable) GTEST_SKIP() << "the portable rule";
  SetUpZones(false, 11);
  // With product code 11 the portable signaling list has two lines.
  EXPECT_EQ(OpenRows(kConvSignaling[0]), 2);
  Choose(kConvSignaling[0], 1);
  EXPECT_EQ(Group(kFirst).settings[1] & 0x10, 0x10);
  EXPECT_EQ(Control(kConvSignaling[0])->text(), "Enable");
  EXPECT_EQ(Control<QLabel>(1467)->text(), "DTMF Paging ,Encryption[Requires XBE-14 Optional board]");
  EXPECT_EQ(Control(kConvNumber[0])->text(), "Loc. 1");
}

TEST_P(ConvAdvanced, BasicFeaturesGoesBackToTheBasicView) {
  SetUpZones(false, 0x20);
  // The zone format label names the zone's kind.
  EXPECT_EQ(Control<QLabel>(group_page::kZoneFormat)->text(), "Conventional");
  host.messages.clear();
  // Id 1350 is the conventional page's button that posts the message opening the basic view for
  // the zone.
  QTest::mouseClick(Control<QPushButton>(1350), Qt::LeftButton);
  Settle();
  EXPECT_EQ(host.messages, (std::vector<RecordedMessage>{{UM_OPEN_CONV_GROUPS_BASIC, kZone, 0}}));
}

// FamilyName gives each instantiated case its family's name.
INSTANTIATE_TEST_SUITE_P(Families, LtrAdvanced, ::testing::Values(kMobile, kPortable), FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, ConvAdvanced, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
