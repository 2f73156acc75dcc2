/*
 * Tests the "&Global" print of the mobile and portable radio families by drawing it onto a
 * recording canvas and checking the text, page count and frames found at character-cell positions.
 * Each test fills the family's global record, and sometimes its zone and group data, then calls
 * Print. Print runs the family's print routine through a paged canvas, and At and Right turn a
 * column and line into the recorded coordinates. Page two is found by slicing the recorded calls
 * from the first "EndPage" onward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PrintedText.h"
#include "ProgramState.h"
#include "RecordingCanvas.h"
#include "app/PrintTables.h"
#include "model/FamilyModel.h"
#include "model/GlobalRecordFields.h"
#include "pages/radio/RadioPrints.h"

namespace {

// The recording canvas's font: u = 31, x0 = 124, h = 99, p = 12.
class GlobalPrint : public ::testing::Test {
protected:
  void SetUp() override {
    // The product words go in the high byte; with 0x20 there, a mobile radio prints no model name
    // and no Data group, as a later test shows, so the mobile family starts from 11.
    g_mobileData.m_productWord = 11u << 8;
    g_portableData.m_productWord = 0x20u << 8;
  }

  // The whole "&Global" document of the family.
  void Print(Family family) {
    CPagedCanvas paged(canvas);
    // The routine for the family's model is looked up and then called at once with the paged
    // canvas and a layout measured from the same recording canvas.
    PrintRoutineOf(PrintKind::kGlobal, ModelOf(family))(paged, RecordingLayout(canvas));
    // The last page is closed explicitly so that Pages() counts it too.
    paged.EndPage();
    pages = paged.Pages();
  }
  // Column c of the left (or right) table on line n.
  std::optional<std::string> At(int c, int n, bool right = false) const {
    // The right table starts 55 character widths over: Right(26, 2) looks at x = 124 + 1705 + 806
    // = 2635 and y = 12 + 2 * 99 = 210.
    return TextAt(canvas.calls, 124 + (right ? 55 * 31 : 0) + c * 31, 12 + n * 99);
  }
  std::optional<std::string> Right(int c, int n) const { return At(c, n, true); }

  FreshProgramState fresh;
  RecordingCanvas canvas;
  int pages = 0;
};

}  // namespace

TEST_F(GlobalPrint, MobileValuesPrintAsThePrintedTableWordsThem) {
  CGlobalRecord& g = g_mobileModel.global;
  g.modelCode = kFamilyMobileUhf;
  g.dualWatchTimeA = 8;     // no choice holds it: the first
  g.dualWatchTimeB = 50;
  Resolve(g, global::kTagging).Set(1);  // no choice: an empty box
  g.microphoneSens = 0x39;
  g.beepLevel = 0x33;       // the last choice
  g.ledOnTime = 255;
  g.ledOffTime = 0;
  Resolve(g, global::kQalsBeep).Set(1);
  Resolve(g, global::kRevertGroup).Set(2);
  Resolve(g, global::kOffHookHorn).Set(0);
  g.emergencyZone = 0;
  g.emergencyGroup = 9;
  g.shortcut1Zone = 0;
  g.shortcut1Group = 0;
  g.homeZone = kNoZone;
  g.homeGroup = 4;
  Resolve(g, global::kDataMode).Set(3);
  Resolve(g, global::kPowerOnStatus).Set(3);
  Print(kMobile);

  EXPECT_EQ(pages, 2);
  EXPECT_EQ(At(0, 2), "MODEL");
  EXPECT_EQ(At(10, 2), "TM-6600-KS8B-50(UHF)");
  EXPECT_EQ(At(8, 4), "Zone./Grp. Tagging");
  EXPECT_EQ(At(10, 5), "");
  // The LED on time prints in tens of milliseconds: 255 becomes "2550msec".
  EXPECT_EQ(At(28, 9), "2550msec");
  EXPECT_EQ(At(28, 10), "0msec");
  EXPECT_EQ(At(26, 13), "-3db");
  EXPECT_EQ(At(26, 14), "High");
  EXPECT_EQ(At(26, 18), "on");
  EXPECT_EQ(At(26, 23), "Enable");
  EXPECT_EQ(At(32, 27), "0.7sec");
  // Dual watch time B prints in tenths of a second: 50 becomes "5.0sec".
  EXPECT_EQ(At(32, 28), "5.0sec");
  EXPECT_EQ(At(32, 33), "Last Busy");
  EXPECT_EQ(At(0, 37), "Password");
  // Global 2 on the same page, 55 characters to the right, from line 2.
  EXPECT_EQ(Right(0, 2), "Emergency");
  // Zones and groups print one-based: emergency zone 0 shows "Sys  1" and group 9 shows "Grp 10".
  EXPECT_EQ(Right(26, 2), "Sys  1");
  EXPECT_EQ(Right(36, 2), "Grp 10");
  EXPECT_EQ(Right(26, 19), "Zone 1");  // Power On Status: any value but 0
  EXPECT_EQ(Right(28, 32), "Enable");  // Data Mode 3
  EXPECT_EQ(Right(0, 36), "Home");
  EXPECT_EQ(Right(28, 36), "None");
  // With the home zone set to kNoZone, its group prints "None" as well, even though homeGroup
  // holds 4.
  EXPECT_EQ(Right(28, 37), "None");
  EXPECT_EQ(Right(28, 39), "Zone  1");
  EXPECT_EQ(Right(28, 40), "Grp  1");
  EXPECT_EQ(Right(0, 51), "Data");
  // Frames: Global 1 groups 45 characters wide, Global 2 50.
  EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), "Rect 124,1180,1519,1898"), canvas.calls.end());
  EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), "Rect 1829,190,3379,1700"), canvas.calls.end());
}

TEST_F(GlobalPrint, AMobileRadioOfAnotherProductHasNoDataGroupAndNoModelName) {
  g_mobileModel.global.modelCode = kFamilyMobileUhf;
  g_mobileData.m_productWord = 0x20u << 8;
  Print(kMobile);
  EXPECT_EQ(At(10, 2), "");
  EXPECT_TRUE(PlacesOf(canvas.calls, "Data").empty());
  EXPECT_EQ(Right(0, 48), "Short cut #4");
}

TEST_F(GlobalPrint, TheMobileSpecialTableStandsOnTheSecondPage) {
  CGlobalRecord& g = g_mobileModel.global;
  g.hornExtPttBits = 7 << 4;
  g.afMinVrLevel = 17;
  g.accInput[0] = 3;       // ACC1: Hook
  g.accOutput[1] = 5;      // ACC2: Horn Alert
  g.accInput[2] = 25;      // Data mode on ACC3: the list shows None
  g.accOutput[4] = 7;      // ACC5: PTT
  g.accInput[4] = 25;      // ACC6: Data mode
  g.dsubZone = kNoZone;
  Print(kMobile);
  // The first "EndPage" separates the pages, so page2 holds every call from that marker onward.
  const auto second = std::find(canvas.calls.begin(), canvas.calls.end(), "EndPage");
  ASSERT_NE(second, canvas.calls.end());
  const std::vector<std::string> page2(second, canvas.calls.end());
  EXPECT_EQ(TextAt(page2, 124, 12 + 2 * 99), "Miscellaneous");
  EXPECT_EQ(TextAt(page2, 124 + 26 * 31, 12 + 4 * 99), "3 min");
  EXPECT_EQ(TextAt(page2, 124 + 26 * 31, 12 + 6 * 99), "17");
  const auto acc = [&](int k, int c) { return TextAt(page2, 124 + c * 31, 12 + (9 + k) * 99); };
  EXPECT_EQ(acc(0, 16), "Input");
  EXPECT_EQ(acc(0, 27), "Hook");
  EXPECT_EQ(acc(1, 16), "Output");
  EXPECT_EQ(acc(1, 27), "Horn Alert");
  EXPECT_EQ(acc(2, 27), "None");
  // Accessory 4 is left unset in this test, and both of its columns print "---".
  EXPECT_EQ(acc(3, 16), "---");
  EXPECT_EQ(acc(3, 27), "---");
  EXPECT_EQ(acc(4, 16), "Output");
  EXPECT_EQ(acc(5, 16), "Input");
  EXPECT_EQ(acc(5, 27), "Data mode");
  EXPECT_EQ(TextAt(page2, 124 + 63 * 31, 12 + 3 * 99), "None");
  // Because the group switch zone is kNoZone, the group boxes print "None", while column 75 still
  // labels position 15.
  EXPECT_EQ(TextAt(page2, 124 + 83 * 31, 12 + 11 * 99), "None");
  EXPECT_EQ(TextAt(page2, 124 + 75 * 31, 12 + 11 * 99), "#15");
}

// Each of the sixteen switch positions on a group of its own: every box
// shows its position's group, the second column positions 8 to 15.
TEST_F(GlobalPrint, TheGroupSwitchTablePrintsEachPositionsOwnGroup) {
  // Zone 1 is marked enabled and given sixteen enabled groups, the setup under which each position
  // is expected to print its own group.
  g_mobileData.m_zoneFlags[0] |= zone_flag::kEnabled;
  g_mobileData.m_groupCounts[0] = 16;
  for (int n = 0; n < 16; ++n) g_mobileData.m_groups[static_cast<std::size_t>(n)].flags |= group_flag::kEnabled;
  CGlobalRecord& g = g_mobileModel.global;
  g.dsubZone = 0;
  for (int k = 0; k < 16; ++k) g.dsubGroup[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(15 - k);
  Print(kMobile);
  const auto second = std::find(canvas.calls.begin(), canvas.calls.end(), "EndPage");
  ASSERT_NE(second, canvas.calls.end());
  const std::vector<std::string> page2(second, canvas.calls.end());
  EXPECT_EQ(TextAt(page2, 124 + 63 * 31, 12 + 3 * 99), "Zone  1");
  for (int k = 0; k < 16; ++k) {
    char group[16];
    // dsubGroup[k] holds 15 - k, which prints one-based with width 2: for k = 9, 6 becomes "Grp
    // 7".
    std::snprintf(group, sizeof group, "Grp %2d", 16 - k);
    const int column = k < 8 ? 63 : 83;
    EXPECT_EQ(TextAt(page2, 124 + column * 31, 12 + (4 + k % 8) * 99), group) << "position #" << k;
  }
}

// Every zone/group pair of Global 2 set apart from the others: each prints
// under its own heading.
TEST_F(GlobalPrint, EachZoneGroupPairPrintsItsOwnZoneAndGroup) {
  using Pair = std::uint8_t CGlobalRecord::*;
  // Each case gives the pair's fields, the zone value to store, and the line and texts expected on
  // each family's print; the group is always stored as zone + 1.
  struct Case {
    const char* heading;
    Pair zone;
    Pair group;
    std::uint8_t zoneValue;
    int mobileLine;  // 0: not on this family's print
    int portableLine;
    const char* mobileZone;
    const char* portableZone;
    const char* groupText;
  } cases[] = {
      {"Home", &CGlobalRecord::homeZone, &CGlobalRecord::homeGroup, 0, 36, 30, "Sys  1", "Sys  1", "Grp  2"},
      {"Short cut #1", &CGlobalRecord::shortcut1Zone, &CGlobalRecord::shortcut1Group, 2, 39, 33, "Zone  3", "Sys  3",
       "Grp  4"},
      {"Short cut #2", &CGlobalRecord::shortcut2Zone, &CGlobalRecord::shortcut2Group, 4, 42, 36, "Zone  5", "Sys  5",
       "Grp  6"},
      {"Short cut #3", &CGlobalRecord::shortcut3Zone, &CGlobalRecord::shortcut3Group, 6, 45, 39, "Zone  7", "Sys  7",
       "Grp  8"},
      {"Short cut #4", &CGlobalRecord::shortcut4Zone, &CGlobalRecord::shortcut4Group, 8, 48, 42, "Zone  9", "Sys  9",
       "Grp 10"},
      {"Data", &CGlobalRecord::dataZone, &CGlobalRecord::dataGroup, 10, 51, 0, "Zone 11", "", "Grp 12"},
  };
  for (const Family family : {kMobile, kPortable}) {
    CGlobalRecord& g = ModelOf(family).global;
    for (const Case& c : cases) {
      g.*c.zone = c.zoneValue;
      g.*c.group = static_cast<std::uint8_t>(c.zoneValue + 1);
    }
    // The canvas is shared by both families, so the mobile calls are cleared before the portable
    // print is recorded.
    canvas.calls.clear();
    Print(family);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.heading) + (family == kMobile ? " mobile" : " portable"));
      const int line = family == kMobile ? c.mobileLine : c.portableLine;
      if (line == 0) continue;
      EXPECT_EQ(Right(0, line), c.heading);
      // A shortcut zone prints as "Zone" on the mobile and as "Sys" on the portable, while Home
      // prints "Sys" on both.
      EXPECT_EQ(Right(28, line), family == kMobile ? c.mobileZone : c.portableZone);
      EXPECT_EQ(Right(28, line + 1), c.groupText);
    }
  }
}

TEST_F(GlobalPrint, PortableValuesAndTheLastLine) {
  CGlobalRecord& g = g_portableModel.global;
  g.modelCode = kFamilyPortableVhf;
  g.modelByte = 0x20;
  g.sqlLevelOffset = 200;
  Resolve(g, global::kPowerOnStatus).Set(5);
  g.emergencyZone = kNoZone;
  g.emergencyGroup = 3;
  g.shortcut4Zone = 1;
  g.shortcut4Group = 7;
  std::memcpy(g.emergencyCode.data(), "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
  Print(kPortable);

  EXPECT_EQ(pages, 1);
  EXPECT_EQ(At(10, 2), "TP-741A(VHF)");
  EXPECT_EQ(At(8, 6), "Beep Level");
  EXPECT_EQ(At(0, 16), "Microphone Hook Function");
  EXPECT_EQ(At(3, 35), "Rotary Switch mode");
  EXPECT_EQ(Right(26, 2), "None");
  EXPECT_EQ(Right(36, 2), "None");
  EXPECT_EQ(Right(26, 14), "System 1");
  EXPECT_EQ(Right(28, 26), "12");
  EXPECT_EQ(Right(0, 42), "Short cut #4");
  // shortcut4Zone 1 and shortcut4Group 7 print one-based as "Sys  2" and "Grp  8".
  EXPECT_EQ(Right(28, 42), "Sys  2");
  EXPECT_EQ(Right(28, 43), "Grp  8");
  // Nothing is drawn below the Short cut #4 group line, so that pair closes the portable's Global
  // 2 table.
  EXPECT_FALSE(Right(8, 44).has_value());
  EXPECT_TRUE(PlacesOf(canvas.calls, "Data").empty());
}

TEST_F(GlobalPrint, APortableRadioWithoutTheMicrophoneBitLeavesItsLinesOut) {
  g_portableModel.global.modelByte = 0x00;
  Print(kPortable);
  EXPECT_TRUE(PlacesOf(canvas.calls, "Beep Level").empty());
  EXPECT_TRUE(PlacesOf(canvas.calls, "Microphone Hook Function").empty());
  EXPECT_EQ(At(8, 5), "Scan Beep");
  EXPECT_EQ(At(0, 14), "Scan Function");
  EXPECT_EQ(At(0, 27), "Handheld");
  // "Audible Sounds" frames its heading and four settings.
  EXPECT_NE(std::find(canvas.calls.begin(), canvas.calls.end(), "Rect 124,388,1519,908"), canvas.calls.end());
}
