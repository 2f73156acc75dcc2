/*
 * Tests that check where the printed lists put each value: the RF channel list, the DTMF/ANI page,
 * the five-tone table and the five-tone code lists. Each test runs once for the mobile family and
 * once for the portable family. A test seeds that family's model or global radio data, then calls
 * Print, which runs the routine on a paged canvas drawn over a RecordingCanvas. It then reads back
 * the text drawn at a character column and text line through At. Expected positions follow from
 * the font metrics that Line and Col fix, so a text that lands one column or one line off fails
 * the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FakeRadioData.h"
#include "PrintedText.h"
#include "ProgramState.h"
#include "RecordingCanvas.h"
#include "model/DtmfData.h"
#include "model/FamilyModel.h"
#include "model/GlobalRecordFields.h"
#include "model/ListPrints.h"

namespace {

// The recording canvas's font: u = 31, x0 = 124, h = 99, p = 12.
constexpr int Line(int n) { return 12 + 99 * n; }
constexpr int Col(int c) { return 124 + 31 * c; }

// Parameterized by Family; INSTANTIATE_TEST_SUITE_P at the end runs every test for kMobile and
// then for kPortable.
class ListPrint : public ::testing::TestWithParam<Family> {
protected:
  CFamilyModel& model() { return ModelOf(GetParam()); }
  bool Mobile() const { return GetParam() == kMobile; }
  template <class Routine>
  void Print(Routine routine) {
    CPagedCanvas paged(canvas);
    routine(paged, model(), 31, 124, 99, 12);
    // Ends the last partial page, so that Pages counts it in the total stored in pages.
    paged.EndPage();
    pages = paged.Pages();
  }
  // Yields nullopt when nothing was drawn at that exact point; tests use this to prove a list
  // stops after its last row.
  std::optional<std::string> At(int c, int n) const { return TextAt(canvas.calls, Col(c), Line(n)); }

  // Members are built in declaration order, so the program state is reset before FakeRadioData is
  // built for the family.
  FreshProgramState fresh;
  FakeRadioData radio{GetParam()};
  RecordingCanvas canvas;
  int pages = 0;
};

}  // namespace

TEST_P(ListPrint, TheRfListPrintsTheDefaultSplitAndARowPerChannelInUse) {
  model().openingMsg.m_defaultSplit = 5.0;
  if (Mobile()) {
    for (const int i : {0, 1, 4}) g_mobileData.m_channels[static_cast<std::size_t>(i)].m_programmed = 1;
    auto& c = g_mobileData.m_channels;
    // A count of 45000000 prints as " 450.00000": five decimals, right-aligned in ten characters.
    c[0].m_rxFrequency = 45000000;
    // Mobile keeps the width in m_mode, portable in its flags (MakeNarrow). The two families
    // therefore show channels 002 and 005 with opposite widths.
    c[1].m_mode = 0x80;  // spacing code 2
    c[4].m_mode = 0x00;
  } else {
    for (const int i : {0, 1, 4}) g_portableData.m_channels[static_cast<std::size_t>(i)].m_programmed = 1;
    auto& c = g_portableData.m_channels;
    c[0].m_rxFrequency = 45000000;
    c[1].MakeNarrow();
  }
  Print(PrintRfChannelList);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(At(0, 2), "Default Split");
  // The default split of 5.0 prints right-aligned in five characters at column 18.
  EXPECT_EQ(At(18, 2), "  5.0");
  EXPECT_EQ(At(0, 4), "Ch.");
  EXPECT_EQ(At(0, 5), "001");
  EXPECT_EQ(At(13, 5), " 450.00000");
  EXPECT_EQ(At(0, 6), "002");
  EXPECT_EQ(At(49, 6), Mobile() ? "Wide" : "Narrow");
  EXPECT_EQ(At(0, 7), "005");
  EXPECT_EQ(At(49, 7), Mobile() ? "Narrow" : "Wide");
  EXPECT_FALSE(At(0, 8).has_value());
}

// Receive and transmit frequencies apart and the widths mixed: each row shows
// its own channel's values in their own columns.
TEST_P(ListPrint, EachChannelRowPrintsItsOwnReceiveAndTransmitFrequenciesAndWidth) {
  // Channels chosen out of order with a gap (0, 1, 7, 8), so a row that printed another channel's
  // values would fail.
  struct Case {
    int channel;
    FrequencyCount rx;
    FrequencyCount tx;
    bool narrow;
    const char* number;
    const char* rxText;
    const char* txText;
  } cases[] = {
      {0, 45001250, 45502500, true, "001", " 450.01250", " 455.02500"},
      {1, 45111250, 45612500, false, "002", " 451.11250", " 456.12500"},
      {7, 15221250, 15722500, true, "008", " 152.21250", " 157.22500"},
      {8, 15331250, 15332500, false, "009", " 153.31250", " 153.32500"},
  };
  for (const Case& c : cases) {
    const auto i = static_cast<std::size_t>(c.channel);
    if (Mobile()) {
      auto& ch = g_mobileData.m_channels[i];
      ch.m_programmed = 1;
      ch.m_rxFrequency = c.rx;
      ch.m_txFrequency = c.tx;
      // On mobile, m_mode 0x00 reads as Narrow and 0x40 as Wide.
      ch.m_mode = c.narrow ? 0x00 : 0x40;
    } else {
      auto& ch = g_portableData.m_channels[i];
      ch.m_programmed = 1;
      ch.m_rxFrequency = c.rx;
      ch.m_txFrequency = c.tx;
      // Flags are cleared first, so only the cases marked narrow become narrow, whatever the flags
      // held before.
      ch.m_flags = 0;
      if (c.narrow) ch.MakeNarrow();
    }
  }
  Print(PrintRfChannelList);
  int line = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(At(0, line), c.number);
    EXPECT_EQ(At(13, line), c.rxText);
    EXPECT_EQ(At(31, line), c.txText);
    EXPECT_EQ(At(49, line), c.narrow ? "Narrow" : "Wide");
    ++line;
  }
  // No row past the last programmed channel.
  EXPECT_FALSE(At(0, line).has_value());
}

TEST_P(ListPrint, AFullChannelListRepeatsItsHeaderAtTheTopOfEachBlock) {
  // Both families' channel arrays are filled, so the routine finds every channel programmed
  // whichever family is under test.
  for (auto& c : g_mobileData.m_channels) c.m_programmed = 1;
  for (auto& c : g_portableData.m_channels) c.m_programmed = 1;
  Print(PrintRfChannelList);
  // 58 rows a block on the letter page: 640 rows need 12 blocks on 6 pages.
  EXPECT_EQ(pages, 6);
  const std::vector<std::string> headers = PlacesOf(canvas.calls, "Ch.");
  EXPECT_EQ(headers.size(), 12u);
  // Each place string ends in the y after its comma. Every header sits at Line(4), the top line of
  // its block.
  for (const std::string& place : headers) EXPECT_EQ(place.substr(place.find(',') + 1), std::to_string(Line(4)));
  EXPECT_EQ(PlacesOf(canvas.calls, "Default Split").size(), 1u);
  // "640" is printed once: the last channel's number.
  EXPECT_EQ(PlacesOf(canvas.calls, "640").size(), 1u);
  // The x bound passed is Col(137).
  EXPECT_EQ(FirstOutside(canvas.calls, 124 + 137 * 31, canvas.page.height, 31, 75), "");
}

TEST_P(ListPrint, TheDtmfPageHoldsItsSettingsTablesAndCodes) {
  CDtmfData& d = model().dtmf;
  radio.product = 11;
  d.pauseOptions = 0x7C;  // pause character on, time code 7, digit C
  d.pagingOptions = 0x13;
  const std::uint8_t dial[8] = {0x31, 0xEF};  // 1 * #
  d.SetDialMemory(kDialMemoryZero, dial);
  // An all-zero memory prints fifteen spaces, as checked on line d0 + 4.
  d.SetDialMemory(0, std::array<std::uint8_t, 8>{}.data());
  std::strcpy(d.dialTags[kDialMemoryZero], "HOME");
  d.pagingCodes[0] = 0x0123;  // decoding off
  d.pagingCodes[9] = 0x2EF4;
  // Code 4 in the upper nibble prints "500msec", on the portable page only; the mobile page has no
  // 1st digit Delay row.
  model().global.firstDigitDelayOptions = 4 << 4;
  Print(PrintDtmfAniPage);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(At(0, 2), "Global Setting");
  EXPECT_EQ(At(38, 4), "Enable");
  EXPECT_EQ(At(38, 5), "C");
  EXPECT_EQ(At(38, 6), "7.0sec");
  EXPECT_EQ(At(38, 7), "100msec");
  const int d0 = Mobile() ? 10 : 9;
  EXPECT_EQ(At(8, 8), Mobile() ? "DTMF Keypad" : "DTMF KeyPad");
  EXPECT_FALSE(At(8, 9).has_value());
  EXPECT_EQ(At(0, d0), "Individual Dial Memory setting");
  // kDialMemoryZero prints as location 0, three lines under its header.
  EXPECT_EQ(At(8, d0 + 3), "    0");
  EXPECT_EQ(At(18, d0 + 3), "HOME");
  EXPECT_EQ(At(33, d0 + 3), "1*#            ");
  EXPECT_EQ(At(33, d0 + 4), std::string(15, ' '));
  EXPECT_EQ(At(113, 3), "  5");
  EXPECT_EQ(At(78, 8), "    1");
  EXPECT_EQ(At(88, 8), "   ");
  EXPECT_EQ(At(103, 8), "off");
  EXPECT_EQ(At(78, 17), "   10");
  EXPECT_EQ(At(88, 17), "  4");
  EXPECT_EQ(At(103, 17), "on");
  EXPECT_EQ(At(78, 23), Mobile() ? std::nullopt : std::optional<std::string>("1st digit Delay"));
  if (!Mobile()) {
    EXPECT_EQ(At(103, 23), "500msec");
  }

  // A mobile radio of another product prints the keypad twice.
  canvas.calls.clear();
  radio.product = 0x20;
  Print(PrintDtmfAniPage);
  // Product 0x20 adds a second keypad line on mobile only.
  EXPECT_EQ(At(8, 9), Mobile() ? std::optional<std::string>("DTMF KeyPad") : std::nullopt);
}

// Every dial memory holds digits and a tag of its own, the ANI code digits no
// memory holds, and each setting beside them a value its neighbours do not:
// each location and box shows its own.
TEST_P(ListPrint, EachDialLocationAndAniSettingPrintsItsOwnRecord) {
  CDtmfData& d = model().dtmf;
  CGlobalRecord& g = model().global;
  for (int n = 0; n < kDialMemories; ++n) {
    // Location 0 shows kDialMemoryZero; location n from 1 shows memory n - 1.
    const int memory = n == 0 ? kDialMemoryZero : n - 1;  // location n is memory #n
    std::uint8_t packed[kDtmfStringBytes] = {};
    // Location n holds n + 1 copies of digit n, so every row differs both in length and in digit.
    DtmfStringFromText(std::string(static_cast<std::size_t>(n + 1), static_cast<char>('0' + n)), packed);
    d.SetDialMemory(memory, packed);
    std::strcpy(d.dialTags[memory], ("MEMORY-" + std::to_string(n)).c_str());
  }
  d.StoreAniCode("*1234#");
  Resolve(g, global::kDtmfMonitor).Set(1);
  Resolve(d, dtmf_field::kKeyPad).Set(0);
  Resolve(g, global::kAniTransmission).Set(1);
  Resolve(g, global::kAniSpeed).Set(2);
  Resolve(g, global::kFirstDigitDelay).Set(3);
  Print(PrintDtmfAniPage);
  const int first = Mobile() ? 13 : 12;
  for (int n = 0; n < kDialMemories; ++n) {
    SCOPED_TRACE("location " + std::to_string(n));
    EXPECT_EQ(At(8, first + n), "    " + std::to_string(n));
    EXPECT_EQ(At(18, first + n), "MEMORY-" + std::to_string(n));
    std::string digits(static_cast<std::size_t>(n + 1), static_cast<char>('0' + n));
    // Dial digits print left-aligned and padded to fifteen characters.
    digits.resize(15, ' ');
    EXPECT_EQ(At(33, first + n), digits);
  }
  EXPECT_EQ(At(38, 3), "Enable");
  EXPECT_EQ(At(38, 8), "Disable");
  EXPECT_EQ(At(103, 20), "PTT released");
  EXPECT_EQ(At(103, 21), "*1234#         ");
  EXPECT_EQ(At(103, 22), "50msec(10digit)");
  if (!Mobile()) {
    EXPECT_EQ(At(103, 23), "300msec");
  }
}

TEST_P(ListPrint, TheFiveToneTableAndCommonSettings) {
  CFiveToneCommonRecord& c = model().fiveToneCommon;
  // Group tone 15 prints "Tone F". A lead-in of 25 prints " 250 ms", ten times the stored value.
  // Encode tone number 7 prints "8", one more than stored.
  c.groupTone = 15;
  c.callEncodeToneNo = 7;
  c.displayDigit = {0, 1, 0, 1, 0};
  c.leadInDelay = 25;
  if (Mobile()) {
    // Mobile prints its own first-column period as " 70". The portable row prints "     70"
    // without any record set.
    g_mobileModel.records.fiveToneCodes.period[0] = 70;
    g_mobileModel.records.fiveToneCodes.tones[3] = 1633;
  } else {
    g_portableModel.records.fiveToneTones.tones[3] = 1633;
  }
  Print(PrintFiveToneTable);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(At(23, 2), "    ZVEI");
  EXPECT_EQ(At(0, 4), "               0");
  EXPECT_EQ(At(23, 4), "   2400");
  // The published tables as the page shows them: tone F of every system,
  // EEA's C and F.
  EXPECT_EQ(At(23, 19), "    680");
  EXPECT_EQ(At(33, 19), "   1055");
  EXPECT_EQ(At(43, 16), "   2400");
  EXPECT_EQ(At(43, 19), "   2247");
  EXPECT_EQ(At(53, 19), "   1091");
  EXPECT_EQ(At(63, 7), "   1633");
  EXPECT_EQ(At(23, 20), Mobile() ? " 70" : "     70");
  EXPECT_EQ(At(0, 23), "5-Tone Common/System");
  // A display-digit flag of 0 prints "V" and a flag of 1 prints " "; digits sit six columns apart
  // from column 24.
  EXPECT_EQ(At(24, 25), "V");
  EXPECT_EQ(At(30, 25), " ");
  EXPECT_EQ(At(32, 28), "Tone F");
  EXPECT_EQ(At(32, 35), " 250 ms");
  EXPECT_EQ(At(32, 43), "8");
}

TEST_P(ListPrint, TheFiveToneCodeListsPrintTheirRows) {
  CFiveToneCodeTable& enc = model().fiveToneEncode;
  CFiveToneCodeTable& dec = model().fiveToneDecode;
  std::strcpy(enc.rows[0].code, "123");
  // Mute mode 2 in bits 5 to 6 prints " Close". Bit 7 clear prints select as "v". The one set
  // digit flag (digit 2, column 81) prints empty.
  enc.rows[0].head = {0x40, 0x02};  // select on, mute Null... mode 2, digit 2 flag set
  std::strcpy(dec.rows[6].code, "99999");
  std::strcpy(dec.rows[6].tag, "KILLTAG");
  // Beep tone bits 0 to 2 set to 7 print "Disable"; head byte 1 with bit 6 set prints LED
  // "Enable".
  dec.rows[0].head = {0x07, 0x40};
  Print(PrintFiveToneCodes);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(At(0, 2), "5-Tone Encode");
  EXPECT_EQ(At(0, 5), "Encode 1");
  EXPECT_EQ(At(14, 5), "123  ");
  EXPECT_EQ(At(48, 5), " Close");
  EXPECT_EQ(At(58, 5), "v");
  EXPECT_EQ(At(78, 5), "v");
  EXPECT_EQ(At(81, 5), "");
  EXPECT_EQ(At(0, 14), "5-Tone Decode");
  EXPECT_EQ(At(0, 23), "  KILL");
  EXPECT_EQ(At(14, 23), "99999");
  EXPECT_FALSE(At(28, 23).has_value());  // tags for Decode 1 to 5 only
  EXPECT_EQ(At(48, 17), "Disable");
  EXPECT_EQ(At(68, 17), "Enable");
}

// Every setting of the common table set to a value of its own, so a box that
// reads its neighbour's field or words a choice as another shows.
TEST_P(ListPrint, EachFiveToneCommonSettingPrintsItsOwnValue) {
  CFiveToneCommonRecord& c = model().fiveToneCommon;
  // Several on/off fields print inverted: a 1 here prints "Disable" and a 0 prints "Enable", as do
  // PTT Call, Auto Reset, Auto Reset Beep and PTT SW AF Open.
  c.tagDisplay = 1;
  c.displayDigit = {0, 1, 0, 1, 0};
  c.aniDisplay = 0;
  c.compareDigit = {1, 1, 0, 0, 0};
  c.groupTone = 3;
  // Tone 12 prints as "Tone C", one hex digit. Encode codes print one more than stored (2 gives
  // NO.3). Delays print ten times the value (6 gives 60 ms).
  c.repeatTone = 12;
  c.autoResetBeep = 0;
  c.pttCall = 1;
  c.call1EncodeCode = 2;
  c.call2EncodeCode = 5;
  c.extendedFirstTone = 6;
  c.leadInDelay = 25;
  c.leadOutDelay = 40;
  c.autoReset = 1;
  c.pttSwAfOpen = 0;
  c.monitorSw = 2;
  c.channelSw = 1;
  c.aniTransmission = 1;
  c.callToneTable = 3;
  c.callEncodeToneNo = 4;
  c.decodeCode = {1, 0, 0, 1, 1};
  Print(PrintFiveToneTable);
  struct Case {
    const char* label;
    int line;
    const char* value;
  } cases[] = {
      {"TAG Display", 24, "Disable"},
      {"ANI Display", 26, "Enable"},
      {"Group Tone", 28, "Tone 3"},
      {"Repeat Tone", 29, "Tone C"},
      {"Auto Reset Beep", 30, "Enable"},
      {"PTT Call", 31, "Disable"},
      {"Call 1 Encode Tone Code", 32, "ENC NO.3"},
      {"Call 2 Encode Tone Code", 33, "ENC NO.6"},
      {"Extended 1st tone", 34, "  60 ms"},
      {"Lead in delay", 35, " 250 ms"},
      {"Lead out delay", 36, " 400 ms"},
      {"Auto Reset", 37, "Disable"},
      {"PTT SW AF Open", 38, "Enable"},
      {"Monitor SW", 39, "Open"},
      {"Channel SW", 40, "Open"},
      {"ANI Transmission", 41, "PTT pressed"},
      {"Call DEC/ENC Tone Table No", 42, "EIA"},
      {"Call Encode Tone No", 43, "5"},
  };
  // Labels print at column 4 and values at column 32, one setting per line from 24 to 43.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    EXPECT_EQ(At(4, k.line), k.label);
    EXPECT_EQ(At(32, k.line), k.value);
  }
  struct Flags {
    const char* label;
    int line;
    const char* marks;  // what digits 1-5 show
  } flags[] = {{"Display Digit", 25, "V V V"}, {"Compare Digit", 27, "  VVV"}, {"Decode Code", 44, " VV  "}};
  for (const Flags& f : flags) {
    SCOPED_TRACE(f.label);
    EXPECT_EQ(At(4, f.line), f.label);
    // Digit k prints at column 24 + 6k.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(At(24 + 6 * k, f.line), std::string(1, f.marks[k])) << "digit " << k + 1;
  }
}

// The user column holds the radio's own tones and timings, each on its tone's
// line; the mobile radio keeps a period and gap for every column.
TEST_P(ListPrint, TheFiveToneUserColumnAndTimingsPrintTheRecordsValues) {
  std::uint32_t* tones =
      Mobile() ? g_mobileModel.records.fiveToneCodes.tones.data() : g_portableModel.records.fiveToneTones.tones.data();
  // Each tone value differs (1000 + 37t), so a tone on the wrong line shows up.
  for (int t = 0; t < kFiveToneTones; ++t) tones[t] = static_cast<std::uint32_t>(1000 + 37 * t);
  if (Mobile()) {
    g_mobileModel.records.fiveToneCodes.period = {71, 102, 43, 34, 55};
    g_mobileModel.records.fiveToneCodes.gap = {106, 151, 62, 52, 88};
  } else {
    // Portable keeps a single user period and gap, printed only in column 63. Its columns 23 to 53
    // print fixed values.
    g_portableModel.records.fiveToneTones.userPeriod = 55;
    g_portableModel.records.fiveToneTones.userGap = 88;
  }
  Print(PrintFiveToneTable);
  for (int t = 0; t < kFiveToneTones; ++t) {
    char text[16];
    std::snprintf(text, sizeof text, "%7d", 1000 + 37 * t);
    EXPECT_EQ(At(63, 4 + t), text) << "tone " << t;
  }
  struct Column {
    int column;
    const char* period;
    const char* gap;
  };
  // Mobile prints every column from the record in three and four characters; portable uses seven
  // characters throughout.
  const std::vector<Column> columns = Mobile() ? std::vector<Column>{{23, " 71", " 106"},
                                                                     {33, "102", " 151"},
                                                                     {43, " 43", "  62"},
                                                                     {53, " 34", "  52"},
                                                                     {63, " 55", "  88"}}
                                               : std::vector<Column>{{23, "     70", "    105"},
                                                                     {33, "    100", "    150"},
                                                                     {43, "     40", "     60"},
                                                                     {53, "     33", "     50"},
                                                                     {63, "     55", "     88"}};
  for (const Column& c : columns) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    EXPECT_EQ(At(c.column, 20), c.period);
    EXPECT_EQ(At(c.column, 21), c.gap);
  }
}

// Each row of both lists different in every column: a column read from another
// row or another switch of the row shows on the sheet.
TEST_P(ListPrint, EachFiveToneCodeRowPrintsItsOwnCodeTagAndSwitches) {
  CFiveToneCodeTable& enc = model().fiveToneEncode;
  CFiveToneCodeTable& dec = model().fiveToneDecode;
  struct Encode {
    std::uint8_t head0;  // select bit 7, mute mode bits 5-6, 1st tone extension bit 4
    int unmarkedDigit;   // the one input digit whose flag is set
    const char* mute;
    const char* select;
    const char* firstExt;
  } encode[kFiveToneRows] = {
      {0x00, 0, "Null ", "v", "Enable"},  {0x80, 1, "Null ", "", "Enable"},    {0x30, 2, "Open ", "v", "Disable"},
      {0xC0, 3, " Close", "", "Enable"},  {0x50, 4, " Close", "v", "Disable"}, {0xB0, 0, "Open ", "", "Disable"},
      {0x40, 2, " Close", "v", "Enable"}, {0x20, 4, "Open ", "v", "Enable"},
  };
  struct Decode {
    std::uint8_t head0;  // beep mode bits 6-7, beep tone bits 0-2
    std::uint8_t head1;  // LED blink bit 6, PTT bit 5
    const char* tone;
    const char* mode;
    const char* led;
    const char* ptt;
  } decode[5] = {
      {0x02, 0x20, "C", "Repeat", "Disable", "Disable"},     {0x40, 0x00, "A", "Single", "Disable", "Enable"},
      {0x07, 0x40, "Disable", "Repeat", "Enable", "Enable"}, {0x45, 0x60, "F", "Single", "Enable", "Disable"},
      {0x01, 0x00, "B", "Repeat", "Disable", "Enable"},
  };
  for (int i = 0; i < kFiveToneRows; ++i) {
    const std::string n = std::to_string(i);
    FiveToneRow& e = enc.rows[static_cast<std::size_t>(i)];
    std::strcpy(e.code, ("1" + n + n + n).c_str());
    std::strcpy(e.tag, ("ENCODE-" + n).c_str());
    // The second head byte sets exactly one digit flag. That digit prints empty; the other four
    // print "v".
    e.head = {encode[i].head0, static_cast<std::uint8_t>(1 << encode[i].unmarkedDigit)};
    FiveToneRow& d = dec.rows[static_cast<std::size_t>(i)];
    std::strcpy(d.code, ("9" + n + n + n + n).c_str());
    std::strcpy(d.tag, ("DECODE-" + n).c_str());
    // Only decode rows 0 to 4 get switch bytes, matching the five rows that print tags and
    // switches. Beep mode bit 6 set gives "Single"; PTT bit 5 set gives "Disable".
    if (i < 5) d.head = {decode[i].head0, decode[i].head1};
  }
  Print(PrintFiveToneCodes);
  for (int i = 0; i < kFiveToneRows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const std::string n = std::to_string(i);
    const int line = 5 + i;
    EXPECT_EQ(At(0, line), "Encode " + std::to_string(i + 1));
    EXPECT_EQ(At(14, line), "1" + n + n + n + " ");
    EXPECT_EQ(At(28, line), "ENCODE-" + n);
    EXPECT_EQ(At(48, line), encode[i].mute);
    EXPECT_EQ(At(58, line), encode[i].select);
    EXPECT_EQ(At(66, line), encode[i].firstExt);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(At(78 + 3 * k, line), k == encode[i].unmarkedDigit ? "" : "v") << "digit " << k + 1;
    EXPECT_EQ(At(14, 17 + i), "9" + n + n + n + n);
    if (i < 5) {
      EXPECT_EQ(At(28, 17 + i), "DECODE-" + n);
      EXPECT_EQ(At(48, 17 + i), decode[i].tone);
      EXPECT_EQ(At(58, 17 + i), decode[i].mode);
      EXPECT_EQ(At(68, 17 + i), decode[i].led);
      EXPECT_EQ(At(78, 17 + i), decode[i].ptt);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, ListPrint, ::testing::Values(kMobile, kPortable));
