/*
 * Tests how PrintSystemTable lays out one page per zone in use, for both the mobile and the
 * portable family. Each test fills the family's radio data and the shared global product data
 * through the fixture. It then prints onto a RecordingCanvas wrapped in a CPagedCanvas and looks
 * up drawn texts by their pixel position. Positions are built from the canvas font through Line,
 * Col and kCell, so a layout change shows up as a text missing from its expected spot. The
 * single-value formatters in zone_print are also called directly on the same data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "PrintedText.h"
#include "ProgramState.h"
#include "RecordingCanvas.h"
#include "model/FamilyModel.h"
#include "model/GroupRecord.h"
#include "model/LabelTables.h"
#include "model/ZonePrint.h"

namespace {

// The recording canvas's font: u = 31, x0 = 124, h = 99, p = 12; line n at 12 + 99n.
constexpr int Line(int n) { return 12 + 99 * n; }
// Column c starts c character widths right of the left margin, e.g. Col(23) = 124 + 713 = 837.
constexpr int Col(int c) { return 124 + 31 * c; }
// One settings cell is 23 characters wide, 713 pixels.
constexpr int kCell = 23 * 31;

class ZonePrint : public ::testing::TestWithParam<Family> {
protected:
  void SetUp() override {
    // Together with modelByte this selects a radio kind whose print has no RX save or Paging
    // Function column; TheSaveColumnsFollowTheRadioKind switches both globals to show them.
    g_mobileData.m_productWord = 11u << 8;
    g_portableModel.global.modelByte = 0x20;
    // A repeater word of 0x3FF reads as an empty slot, so every zone starts with no repeaters (see
    // the "home on an empty slot" case).
    for (auto& c : data().m_repeaters) c.fill(0x3FF);
    data().m_zoneFlags.fill(0);
    data().m_groupCounts.fill(0);
  }
  CFamilyModel& model() { return ModelOf(GetParam()); }
  CRadioDataCore& data() { return model().radioData; }
  std::uint8_t& Byte(int byte, int zone) {
    return data().m_zoneBytes[static_cast<std::size_t>(byte)][static_cast<std::size_t>(zone)];
  }
  // Zone z in use with `groups` groups from the next free slot, LTR or conventional.
  void UseZone(int z, int groups, bool ltr) {
    // Bit 0 of the zone flags marks the zone as in use; only such zones get a page.
    data().m_zoneFlags[static_cast<std::size_t>(z)] |= 1;
    // Groups are laid out zone after zone, so zone 1's groups follow zone 0's: with zone 0 holding
    // one group, zone 1's first group is m_groups[1].
    data().m_groupCounts[static_cast<std::size_t>(z)] = static_cast<std::uint8_t>(groups);
    // Byte 12 holds the zone type: 0x04 prints as LTR, 0x08 as conventional.
    Byte(12, z) = ltr ? 0x04 : 0x08;
  }
  void Print() {
    CPagedCanvas paged(canvas);
    // The metrics passed match the recording canvas's font, so printed positions agree with Line
    // and Col.
    PrintSystemTable(paged, model(), 31, 124, 99, 12);
    // Closes the last page so that Pages() counts it; canvas.calls keeps growing across prints,
    // which is why tests clear it before printing again.
    paged.EndPage();
    pages = paged.Pages();
  }
  bool Mobile() const { return GetParam() == kMobile; }
  // The calls of page n (1-based).
  std::vector<std::string> Page(int n) const {
    // Calls before the first StartPage are never collected. Page n starts with its own StartPage
    // call at index 0 and ends before the next one.
    std::vector<std::string> page;
    int at = 0;
    for (const std::string& call : canvas.calls) {
      if (call == "StartPage") ++at;
      if (at == n) page.push_back(call);
    }
    return page;
  }

  FreshProgramState fresh;
  RecordingCanvas canvas;
  int pages = 0;
};

}  // namespace

TEST_P(ZonePrint, EachZoneInUseHasItsPageAndNoZoneNoPage) {
  Print();
  // With no zone flagged in use, nothing is printed and no page opens.
  EXPECT_EQ(pages, 0);
  UseZone(0, 2, true);
  UseZone(2, 1, false);
  UseZone(kZoneCount - 1, 1, false);
  canvas.calls.clear();
  Print();
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(TextAt(Page(1), Col(0), Line(2)), "Zone No. 001");
  EXPECT_EQ(TextAt(Page(2), Col(0), Line(2)), "Zone No. 003");
  // Zone numbers are printed one-based and three digits wide, so index kCount - 1 shows as 032.
  EXPECT_EQ(TextAt(Page(3), Col(0), Line(2)), "Zone No. 032");  // the last zone
}

TEST_P(ZonePrint, AnLtrZonesSectionsStandOnTheirLines) {
  UseZone(0, 3, true);
  Byte(1, 0) = 0x0F;            // zone timer 0, interconnect timer 15
  Byte(2, 0) = 0x80 | 3;        // Area1, home repeater 3
  data().m_repeaters[0][2] = 0x6000 | 5;  // dispatch, interconnect, channel 6
  data().m_repeaters[0][4] = 0x0C00 | 700;  // past the channel table
  Byte(4, 0) = 17;
  Byte(5, 0) = 255;
  Byte(8, 0) = 0x2F;            // decode 10 s, inhibit 75 s
  Byte(9, 0) = 14;
  Byte(11, 0) = 0xE0;
  Byte(13, 0) = 60;
  Byte(14, 0) = 10;
  Print();
  // The portable strip has one more cell, so each later cell of the first strip moves one kCell
  // right.
  const int rest = Mobile() ? 0 : 1;  // the portable strips carry End of TX Tone
  EXPECT_EQ(TextAt(canvas.calls, Col(0), Line(3)), "Number of Groups");
  EXPECT_EQ(TextAt(canvas.calls, Col(0), Line(4)), "3");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + kCell, Line(4)), "LTR");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + (3 + rest) * kCell, Line(4)), "7.0min");
  EXPECT_EQ(TextAt(canvas.calls, Col(0), Line(6)), "Revert Group");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + kCell, Line(7)), "Area1");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 2 * kCell, Line(7)), "3");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 5 * kCell, Line(7)), "19");
  EXPECT_EQ(TextAt(canvas.calls, Col(40), Line(9)), "LTR Advanced features");
  EXPECT_EQ(TextAt(canvas.calls, Col(0), Line(11)), "Channel Hang Time");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 2 * kCell, Line(10)), "Block ID Setting");
  // The Block ID end value sits half a cell right of the start; an end byte of 255 prints as empty
  // text (below).
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 2 * kCell + kCell / 2, Line(11)), "Stop");
  // Hang time 60 prints as 3.0 s and fade time 10 as 5.0 s, i.e. steps of 0.05 s and 0.5 s; the
  // other test's 20 and 4 give 1.0 s and 2.0 s.
  EXPECT_EQ(TextAt(canvas.calls, Col(0), Line(12)), "3.0Sec");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + kCell, Line(12)), "5.0Sec");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 2 * kCell, Line(12)), "17");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 2 * kCell + kCell / 2, Line(12)), "");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 3 * kCell, Line(12)), "10Sec");
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + 5 * kCell, Line(12)), "75Sec");
  EXPECT_EQ(TextAt(canvas.calls, Col(40), Line(14)), "Interconnect Setting");
  // The mobile strip stands a line lower.
  const int values = Mobile() ? 17 : 16;
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + rest * kCell, Line(values)), "7.0min");
  // The mark is centred in its cell: the cell start plus half a cell less half a character (31 / 2
  // = 15).
  EXPECT_EQ(TextAt(canvas.calls, Col(0) + (3 + rest) * kCell + kCell / 2 - 31 / 2, Line(values)), "*");
  // One empty line, then the repeater table half a cell right of the strips.
  const int repeater = values + 2;
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 40 * 31 - 23, Line(repeater)), "Repeater");
  // Repeater rows begin on the third line under the title, and each of the nine columns is 14
  // characters (434 pixels) wide.
  const int row = Line(repeater + 3);
  const int w = 14 * 31;
  // The slot index 2 prints one-based as " 3", and the channel field 5 prints one-based as "  6",
  // right-aligned.
  EXPECT_EQ(TextAt(canvas.calls, Col(23), row), " 3");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + w, row), "  6");
  // 0x6000 enables the dispatch cell (column 5); column 7 shows the TX data polarity as Normal.
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 5 * w, row), "Enable");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 7 * w, row), "Normal");
  // A channel past the table keeps its row, without frequencies.
  const int next = row + 99;
  EXPECT_EQ(TextAt(canvas.calls, Col(23), next), " 5");
  // Channel field 700 prints as 701 even though no table entry exists; the frequency columns stay
  // empty and the 0x0C00 bits print as Invert.
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + w, next), "701");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 2 * w, next), "");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 4 * w, next), "");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) + 8 * w, next), "Invert");
  // Two lines on, the group table half a cell left of the repeater table.
  EXPECT_EQ(TextAt(canvas.calls, Col(23) - kCell / 2 + 40 * 31 - 23, next + 3 * 99), "Group Setting");
  // Group rows start ten lines below the last repeater row, and group numbers are right-aligned in
  // four places after "GRP.".
  EXPECT_EQ(TextAt(canvas.calls, Col(23) - kCell / 2, next + 10 * 99), "GRP.   1");
  EXPECT_EQ(TextAt(canvas.calls, Col(23) - kCell / 2, next + 12 * 99), "GRP.   3");
}

TEST_P(ZonePrint, ValueTextsOfTheZoneAndItsGroups) {
  UseZone(0, 4, false);
  UseZone(1, 2, true);
  const CFamilyModel& m = model();
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<std::string()> text;
    std::string expected;
  };
  // The cases run in order on the same data, so settings from earlier cases stay in place; zone 1
  // is LTR with two groups, and zone 0 with four groups is conventional.
  const Case cases[] = {
      {"home 0", [&] { Byte(2, 1) = 0; }, [&] { return zone_print::HomeChannel(m, 1); }, "None"},
      {"home 21", [&] { Byte(2, 1) = 21; data().m_repeaters[1].fill(1); }, [&] { return zone_print::HomeChannel(m, 1); }, "None"},
      {"home on an empty slot", [&] { Byte(2, 1) = 2; data().m_repeaters[1].fill(0x3FF); }, [&] { return zone_print::HomeChannel(m, 1); }, "None"},
      {"home 20", [&] { Byte(2, 1) = 20; data().m_repeaters[1][19] = 4; }, [&] { return zone_print::HomeChannel(m, 1); }, "20"},
      {"revert none", [&] { Byte(10, 1) = 255; }, [&] { return zone_print::RevertGroup(m, 1); }, "None"},
      {"revert", [&] { Byte(10, 1) = 1; }, [&] { return zone_print::RevertGroup(m, 1); }, "Grp  6"},
      {"revert past the groups", [&] { Byte(10, 1) = 250; }, [&] { return zone_print::RevertGroup(m, 1); }, "None"},
      {"dial", [&] { Byte(2, 0) = 0x31; Byte(3, 0) = 0xEF; }, [&] { return zone_print::ConnectDial(m, 0); }, "1*#            "},
      {"no dial", [&] { Byte(2, 0) = 0x01; }, [&] { return zone_print::ConnectDial(m, 0); }, std::string(15, ' ')},
      {"busy 2", [&] { data().m_groups[0].channelWord = 0x2000; }, [&] { return zone_print::BusyLockout(m, 0); }, "C"},
      {"busy 3", [&] { data().m_groups[0].channelWord = 0x3000; }, [&] { return zone_print::BusyLockout(m, 0); }, "I"},
      {"busy 1", [&] { data().m_groups[0].channelWord = 0x1000; }, [&] { return zone_print::BusyLockout(m, 0); }, "B"},
      {"power 4", [&] { data().m_groups[0].settings[0] = 4; }, [&] { return zone_print::SecondTxPower(m, 0); }, Mobile() ? "LH" : "L"},
      {"power 7", [&] { data().m_groups[0].settings[0] = 7; }, [&] { return zone_print::SecondTxPower(m, 0); }, ""},
      {"rx NONE", [&] { data().m_groups[0].settings[2] = 0x01; data().m_groups[0].settings[5] = 3; }, [&] { return zone_print::ToneCode(m, 0, true); }, ""},
      {"ctcss 50", [&] { data().m_groups[0].settings[2] = 0x08; data().m_groups[0].settings[5] = 50; }, [&] { return zone_print::ToneCode(m, 0, true); }, ""},
      {"dcs 106", [&] { data().m_groups[0].settings[2] = 0x02; data().m_groups[0].settings[4] = 106; }, [&] { return zone_print::ToneCode(m, 0, false); }, ""},
      {"dcs invert", [&] { data().m_groups[0].settings[2] = 0x07; }, [&] { return zone_print::ToneType(m, 0, false); }, "DCS Invert"},
      {"paging digit", [&] { data().m_groups[0].settings[1] = 0x10 | 9; }, [&] { return zone_print::Paging(m, 0); }, "0"},
      {"paging off", [&] { data().m_groups[0].settings[1] = 3; }, [&] { return zone_print::Paging(m, 0); }, ""},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.text(), c.expected) << c.what;
  }
}

TEST_P(ZonePrint, TheSaveColumnsFollowTheRadioKind) {
  UseZone(0, 1, true);
  Print();
  // The default radio kind prints neither save column, and Flat AF appears only on the mobile
  // family's page.
  EXPECT_TRUE(PlacesOf(canvas.calls, "RX save").empty());
  EXPECT_TRUE(PlacesOf(canvas.calls, "Paging Function").empty());
  EXPECT_EQ(PlacesOf(canvas.calls, "Flat AF").size(), Mobile() ? 1u : 0u);
  canvas.calls.clear();
  g_mobileData.m_productWord = 0x20u << 8;
  g_portableModel.global.modelByte = 0;
  // Flag 0x10 in settings byte 1 turns paging on for group 0, so the new Paging Function column
  // gets its V mark.
  data().m_groups[0].settings[1] = 0x10;  // paging
  Print();
  EXPECT_EQ(PlacesOf(canvas.calls, "RX save").size(), 1u);
  EXPECT_EQ(PlacesOf(canvas.calls, "Paging Function").size(), 1u);
  EXPECT_EQ(PlacesOf(canvas.calls, "V").size(), 1u);  // its mark
}

TEST_P(ZonePrint, LongTablesGoOnOnNewPagesAndStayOnThePage) {
  // 200 LTR groups and 20 repeaters on channels 0 to 19 are more than one page holds.
  UseZone(0, 200, true);
  for (int r = 0; r < 20; ++r) data().m_repeaters[0][static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(r);
  UseZone(1, 50, false);
  Print();
  EXPECT_GE(pages, 5);
  // An empty result from FirstOutside means no recorded call fell outside the limits passed.
  EXPECT_EQ(FirstOutside(canvas.calls, canvas.page.width * 2, canvas.page.height, 31, 75), "");
  // The group rows go on at the first line of the next page, without headings.
  const std::vector<std::string> second = Page(2);
  ASSERT_FALSE(second.empty());
  // Index 0 is the page's StartPage call, so the first drawing call on the continuation page is a
  // rectangle.
  EXPECT_EQ(second[1].substr(0, 5), "Rect ");
  EXPECT_TRUE(PlacesOf(second, "Group").empty());
  // A GRP. row is drawn at Line(2), the first line used on a page, with no headings repeated above
  // it.
  EXPECT_NE(std::find_if(second.begin(), second.end(),
                         [](const std::string& c) { return c.find(std::to_string(Line(2)) + " \"GRP.") != std::string::npos; }),
            second.end());
  // The conventional zone starts its own page.
  int zone2 = 0;
  for (int n = 1; n <= pages; ++n)
    if (TextAt(Page(n), Col(0), Line(2)) == "Zone No. 002") zone2 = n;
  // The second zone opens a fresh page after all of zone 0's continuation pages, never page 2.
  EXPECT_GT(zone2, 2);
}

// A second zone whose settings, repeaters and groups each differ from their
// neighbours': every box of its page shows the zone's own record.
TEST_P(ZonePrint, AnLtrZonesPagePrintsItsOwnSettingsRepeatersAndGroups) {
  UseZone(0, 1, false);
  UseZone(1, 3, true);
  SetText(data().m_zoneNames[0], "ZONE-ONE");
  SetText(data().m_zoneNames[1], "ZONE-TWO");
  // zone_byte names the same raw bytes that the earlier test writes by number.
  Byte(zone_byte::kPower, 1) = 0x20 | 4;  // Auto Interconnect on, Interconnect Only RX off, power 4
  Byte(zone_byte::kTimer, 1) = 0x38;      // zone timer 1.5 min, interconnect timer 4.0 min
  Byte(zone_byte::kBlockStart1, 1) = 17;
  Byte(zone_byte::kBlockEnd1, 1) = 40;
  Byte(zone_byte::kType, 1) |= 0x20;  // Multiple Group Decode on, Talk Permit Tone off
  Byte(zone_byte::kHangTime, 1) = 20;
  Byte(zone_byte::kFadeTime, 1) = 4;
  auto& repeaters = data().m_repeaters[1];
  // The low bits hold the channel index less one, so 2 prints as channel 3; the row is slot 1.
  repeaters[0] = 0x4000 | 0x0400 | 2;  // dispatch, TX data inverted, channel 3
  repeaters[5] = 0x2000 | 0x0800 | 3;  // interconnect, RX data inverted, channel 4
  repeaters[19] = 4;                   // the last slot, channel 5
  // The counts are in 10 Hz steps: for c = 2, 15000000 + 200000 = 15200000 prints as 152.00000
  // MHz.
  for (int c = 2; c <= 4; ++c) {       // 152/162 MHz narrow, 153/163 MHz wide, 154/164 MHz narrow
    const auto rx = static_cast<FrequencyCount>(15000000 + c * 100000);
    const auto tx = static_cast<FrequencyCount>(16000000 + c * 100000);
    const bool narrow = c != 3;
    if (Mobile()) {
      auto& ch = g_mobileData.m_channels[static_cast<std::size_t>(c)];
      ch.m_rxFrequency = rx;
      ch.m_txFrequency = tx;
      // The mobile family marks wide with mode 0x40, while the portable family clears its flags
      // and narrows through MakeNarrow.
      ch.m_mode = narrow ? 0x00 : 0x40;
    } else {
      auto& ch = g_portableData.m_channels[static_cast<std::size_t>(c)];
      ch.m_rxFrequency = rx;
      ch.m_txFrequency = tx;
      ch.m_flags = 0;
      if (narrow) ch.MakeNarrow();
    }
  }
  const char* const scan[] = {"U", "D", "V"};
  const std::uint8_t scanFlags[] = {group_flag::kSetting1, group_flag::kSetting4, kScanMemoryBits};
  for (int i = 0; i < 3; ++i) {
    // Zone 0's single group takes slot 0, so zone 1's three groups are slots 1 to 3, printed as
    // GRP. 2 to 4.
    CGroupRecord& g = data().m_groups[static_cast<std::size_t>(1 + i)];  // after zone 0's one group
    g.SetPaddedTag("LTR-GRP" + std::to_string(i + 1));
    g.Set(group_field::kTxId, static_cast<std::uint32_t>(10 + i));
    g.Set(group_field::kRxId, static_cast<std::uint32_t>(100 + i));
    g.Set(group_field::kTxInhibit, i == 1 ? 1 : 0);
    // The scan memory bits are cleared first so that each group carries only its own U, D or V
    // setting.
    g.flags = static_cast<std::uint8_t>((g.flags & ~kScanMemoryBits) | scanFlags[i]);
  }
  data().m_groups[0].SetPaddedTag("CONV-GRP");
  Print();
  // Zone 0 takes page 1 and zone 1 page 2; the checks below read only page 2.
  ASSERT_EQ(pages, 2);
  const std::vector<std::string> page = Page(2);
  const auto at = [&](int x, int y) { return TextAt(page, x, y); };
  const int rest = Mobile() ? 0 : 1;
  EXPECT_EQ(at(Col(0), Line(2)), "Zone No. 002");
  EXPECT_EQ(at(Col(0), Line(4)), "3");
  EXPECT_EQ(at(Col(0) + kCell, Line(4)), "LTR");
  EXPECT_EQ(at(Col(0) + 2 * kCell, Line(4)), "ZONE-TWO");
  EXPECT_EQ(at(Col(0) + (3 + rest) * kCell, Line(4)), "1.5min");
  EXPECT_EQ(at(Col(0) + (4 + rest) * kCell, Line(4)), Mobile() ? "Low-High" : "Low");
  EXPECT_EQ(at(Col(0) + 3 * kCell, Line(7)), "Disable");  // Talk Permit Tone
  EXPECT_EQ(at(Col(0) + 4 * kCell, Line(7)), "Enable");   // Multiple Group Decode
  EXPECT_EQ(at(Col(0), Line(12)), "1.0Sec");
  EXPECT_EQ(at(Col(0) + kCell, Line(12)), "2.0Sec");
  EXPECT_EQ(at(Col(0) + 2 * kCell, Line(12)), "17");
  EXPECT_EQ(at(Col(0) + 2 * kCell + kCell / 2, Line(12)), "40");
  const int values = Mobile() ? 17 : 16;
  EXPECT_EQ(at(Col(0) + rest * kCell, Line(values)), "4.0min");
  EXPECT_EQ(at(Col(0) + (rest + 4) * kCell, Line(values)), "Disable");  // Interconnect Only RX
  EXPECT_EQ(at(Col(0) + (rest + 5) * kCell, Line(values)), "Enable");   // Auto Interconnect

  // The repeaters in use, one a line from the third line under the title.
  const int w = 14 * 31;
  struct Repeater {
    const char* cells[9];
  } rows[] = {
      {{" 1", "  3", "152.00000", "162.00000", "Narrow", "Enable", "Disable", "Invert", "Normal"}},
      {{" 6", "  4", "153.00000", "163.00000", "Wide", "Disable", "Enable", "Normal", "Invert"}},
      {{"20", "  5", "154.00000", "164.00000", "Narrow", "Disable", "Disable", "Normal", "Normal"}},
  };
  const int first = Line(values + 2 + 3);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("repeater row " + std::to_string(r + 1));
    for (int k = 0; k < 9; ++k) EXPECT_EQ(at(Col(23) + k * w, first + r * 99), rows[r].cells[k]) << "column " << k;
  }
  // No text stands below the third row, so the slots still at 0x3FF are left out rather than
  // printed empty.
  EXPECT_FALSE(at(Col(23), first + 3 * 99).has_value());

  // The group rows: number, tag, IDs, then the TX Inhibit and Scan Memory marks.
  const int left = Col(23) - kCell / 2;
  const int txInhibit = left + 4 * w + 31;
  const int scanMemory = left + 4 * w + (4 + 8 + 4) * 31 + 31;  // after TX Inhibit, Timer and Compander
  for (int i = 0; i < 3; ++i) {
    const std::string number = "GRP.   " + std::to_string(i + 2);
    SCOPED_TRACE(number);
    const std::vector<std::string> places = PlacesOf(page, number);
    ASSERT_EQ(places.size(), 1u);
    // A place is "x,y", so the y after the comma finds the row the number was printed on.
    const int y = std::stoi(places[0].substr(places[0].find(',') + 1));
    EXPECT_EQ(at(left + w, y), "LTR-GRP" + std::to_string(i + 1));
    EXPECT_EQ(at(left + 2 * w, y), std::to_string(10 + i));
    EXPECT_EQ(at(left + 3 * w, y), std::to_string(100 + i));
    EXPECT_EQ(at(txInhibit, y), i == 1 ? "V" : "");
    EXPECT_EQ(at(scanMemory, y), scan[i]);
  }
  // Zone 0's group does not leak onto zone 1's page.
  EXPECT_TRUE(PlacesOf(page, "CONV-GRP").empty());
}

// Two conventional zones, the second's groups each on their own channel with
// their own signalling: each row shows its own group, receive and transmit
// apart.
TEST_P(ZonePrint, EachConventionalGroupRowPrintsItsOwnGroup) {
  UseZone(0, 2, false);
  UseZone(1, 3, false);
  for (int g = 0; g < 2; ++g) data().m_groups[static_cast<std::size_t>(g)].SetPaddedTag("FIRST-ZN");
  struct Row {
    int channel;
    const char* rxFreq;
    const char* txFreq;
    // Type 0 is NONE, 1 is CTCSS and 2 is DCS, e.g. 1 << 3 | 2 is CTCSS receive with DCS transmit.
    std::uint8_t tone;  // RX type bits 3-5, TX type bits 0-2
    std::uint8_t rxCode;
    std::uint8_t txCode;
    const char* rxType;
    std::string rxText;
    const char* txType;
    std::string txText;
    bool txInhibit;
  } rows[] = {
      {10, "451.25000", "461.25000", 1 << 3 | 2, 5, 20, "CTCSS", g_ctcssToneTexts[5], "DCS", g_dcsCodeTexts[20], false},
      {11, "451.37500", "461.37500", 2 << 3 | 1, 7, 3, "DCS", g_dcsCodeTexts[7], "CTCSS", g_ctcssToneTexts[3], true},
      {12, "451.50000", "461.50000", 0 << 3 | 1, 0, 9, "NONE", "", "CTCSS", g_ctcssToneTexts[9], false},
  };
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    CGroupRecord& g = data().m_groups[static_cast<std::size_t>(2 + i)];
    g.SetPaddedTag("CONV-G" + std::to_string(i + 1) + "X");
    g.Set(group_field::kChannel, static_cast<std::uint32_t>(r.channel));
    g.settings[group_byte::kTone] = r.tone;
    g.Set(group_field::kRxCode, r.rxCode);
    g.Set(group_field::kTxCode, r.txCode);
    g.Set(group_field::kTxInhibit, r.txInhibit ? 1 : 0);
    // Channel 10 gives 45000000 + 125000 = 45125000, printed as 451.25000.
    const auto rx = static_cast<FrequencyCount>(45000000 + 12500 * r.channel);
    const auto tx = static_cast<FrequencyCount>(46000000 + 12500 * r.channel);
    if (Mobile()) {
      g_mobileData.m_channels[static_cast<std::size_t>(r.channel)].m_rxFrequency = rx;
      g_mobileData.m_channels[static_cast<std::size_t>(r.channel)].m_txFrequency = tx;
    } else {
      g_portableData.m_channels[static_cast<std::size_t>(r.channel)].m_rxFrequency = rx;
      g_portableData.m_channels[static_cast<std::size_t>(r.channel)].m_txFrequency = tx;
    }
  }
  Print();
  ASSERT_EQ(pages, 2);
  const std::vector<std::string> page = Page(2);
  // The mobile table narrows the tag and frequency columns.
  const int tagWidth = Mobile() ? 362 : 403;
  const int freqWidth = Mobile() ? 342 : 403;
  const int tag = Col(0) + 4 * 31;
  const int txFreq = tag + tagWidth;
  const int rxFreq = txFreq + freqWidth;
  const int rxSignal = rxFreq + freqWidth + 4 * 31;
  const int txSignal = rxSignal + 26 * 31;
  const int txInhibit = txSignal + 26 * 31 + 4 * 31 + 31;  // after the Monitor mark
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    char number[8];
    // Zone 0's two groups come first, so zone 1's groups are numbered 3 to 5, right-aligned in
    // three places.
    std::snprintf(number, sizeof number, "%3d", 3 + i);
    SCOPED_TRACE(std::string("group") + number);
    const std::vector<std::string> places = PlacesOf(page, number);
    ASSERT_EQ(places.size(), 1u);
    // The group number must stand at the left margin, which tells it apart from other numbers on
    // the page.
    ASSERT_EQ(places[0].substr(0, places[0].find(',')), std::to_string(Col(0)));
    const int y = std::stoi(places[0].substr(places[0].find(',') + 1));
    EXPECT_EQ(TextAt(page, tag, y), "CONV-G" + std::to_string(i + 1) + "X");
    EXPECT_EQ(TextAt(page, txFreq, y), r.txFreq);
    EXPECT_EQ(TextAt(page, rxFreq, y), r.rxFreq);
    EXPECT_EQ(TextAt(page, rxSignal, y), r.rxType);
    EXPECT_EQ(TextAt(page, rxSignal + 13 * 31, y), r.rxText);
    EXPECT_EQ(TextAt(page, txSignal, y), r.txType);
    EXPECT_EQ(TextAt(page, txSignal + 13 * 31, y), r.txText);
    EXPECT_EQ(TextAt(page, txInhibit, y), r.txInhibit ? "V" : "");
  }
  // Zone 0's group tags do not appear on zone 1's page.
  EXPECT_TRUE(PlacesOf(page, "FIRST-ZN").empty());
}

// Each test runs once with the mobile and once with the portable family model.
INSTANTIATE_TEST_SUITE_P(BothFamilies, ZonePrint, ::testing::Values(kMobile, kPortable));
