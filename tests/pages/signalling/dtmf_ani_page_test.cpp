/*
 * Tests the DTMF/ANI signalling page of both radio families by driving its boxes and lists as a
 * user would. Each test then checks the CDtmfData model, the record, the changed flag
 * g_dataModified, or the image bytes after a save and reload. Most tests first set the model and
 * call Refresh so the page shows it, then edit and compare. The DtmfAniPageTest fixture adds Type,
 * which refocuses a box so typed keys replace its text, and Paging, which picks the family's ids
 * for one paging row. DialMemoryWidth reuses that fixture to check that the widest tags and dial
 * strings are shown without being cut.
 */
#include <QTest>

#include "../radio/RadioPageFixture.h"
#include "ShownTexts.h"
#include "model/DtmfData.h"
#include "model/KeyAssignRecord.h"
#include "pages/signalling/SignallingPages.h"

namespace {

using DtmfAniPage = RadioPageFixture<CMobileDtmfAniPage, CPortableDtmfAniPage>;

// Control ids of the calling-times list, the first-digit-delay list and the key pad control.
constexpr int kCallingTimes = 11564, kFirstDigitDelay = 1188, kKeyPad = dtmf_ani::kKeyPad;
// Ids of the box for the first dial memory (model index 0) and of its tag box (dialTags[0]).
constexpr int kDial1 = 11353, kTag1 = 11343;

class DtmfAniPageTest : public DtmfAniPage {
protected:
  // Returns the family's model by reference, so a test's writes reach the same data the page reads
  // on Refresh.
  CDtmfData& Dtmf() const { return ModelOf(family).dtmf; }
  QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
  // Focuses the box (its whole text becomes selected) and types as a user.
  void Type(int id, const char* keys) {
    QLineEdit* edit = Edit(id);
    // A fatal assertion in a void helper leaves only this helper; the calling test carries on.
    ASSERT_NE(edit, nullptr) << id;
    QApplication::setActiveWindow(&host);
    // Clearing focus first forces a fresh focus-in even when the box already has focus, so its
    // text is always selected and the typed keys replace it.
    edit->clearFocus();
    edit->setFocus();
    Settle();
    QTest::keyClicks(edit, keys);
  }
  dtmf_ani::PagingIds Paging(int i) const {
    // Row 0 of kPagingIds holds the mobile ids and row 1 the portable ids; i picks the paging row
    // within it.
    return dtmf_ani::kPagingIds[family == kPortable ? 1 : 0][static_cast<std::size_t>(i)];
  }
};

TEST_P(DtmfAniPageTest, PauseCharacterCodeShowsLowerCaseAndStoresTheTypedDigit) {
  // The high nibble 0xA must survive each edit; the low nibble 0xC shows as a lower-case "c".
  Dtmf().pauseOptions = 0xAC;
  Refresh();
  EXPECT_EQ(Edit(dtmf_ani::kPauseCode)->text(), "c");
  g_dataModified = 0;
  Type(dtmf_ani::kPauseCode, "#");
  // '#' is stored as digit F, so 0xAC becomes 0xAF.
  EXPECT_EQ(Dtmf().pauseOptions, 0xAF);
  QTest::keyClick(Edit(dtmf_ani::kPauseCode), Qt::Key_Backspace);
  EXPECT_EQ(Dtmf().pauseOptions, 0xA0);  // an empty box stores 0
  Type(dtmf_ani::kPauseCode, "c");
  EXPECT_EQ(Dtmf().pauseOptions, 0xAC);
  // The flag reads 1 after three edits, so it is set, not counted.
  EXPECT_EQ(g_dataModified, 1);
  Refresh();
  EXPECT_EQ(Edit(dtmf_ani::kPauseCode)->text(), "c");
}

TEST_P(DtmfAniPageTest, DialMemoriesShowFifteenPlacesAndStoreKeyByKey) {
  // The first byte holds the count in its high nibble, followed by one digit per nibble: 0x31 0x2F
  // is count 3 with the digits 1, 2 and F ('#'), padded to 15 places on screen.
  const std::uint8_t digits[8] = {0x31, 0x2F, 0, 0, 0, 0, 0, 0};  // count 3: 1, 2, #
  Dtmf().SetDialMemory(0, digits);
  Refresh();
  EXPECT_EQ(Edit(kDial1)->text(), "12#            ");
  EXPECT_EQ(Edit(dtmf_ani::kDialIds[kDialMemoryZero])->text(), QString(15, ' '));

  Type(kDial1, "12*");
  auto stored = Dtmf().DialMemory(0);
  // '*' is stored as digit E: "12*" gives 0x31 0x2E.
  EXPECT_EQ(stored, (std::array<std::uint8_t, 8>{0x31, 0x2E, 0, 0, 0, 0, 0, 0}));
  // 'E' and 'F' are no DTMF digits; a letter that is no digit neither.
  Type(kDial1, "9eFx");
  EXPECT_EQ(Edit(kDial1)->text(), "9");
  QTest::keyClick(Edit(kDial1), Qt::Key_Backspace);
  // Clearing the box zeroes all eight bytes, the count included.
  EXPECT_EQ(Dtmf().DialMemory(0), (std::array<std::uint8_t, 8>{}));
  // Memory #0 is the last memory of the record but stands first on the page.
  Type(dtmf_ani::kDialIds[kDialMemoryZero], "0");
  // Memory zero is record index 9; "0" is stored as count 1 followed by digit 0, which gives 0x10.
  EXPECT_EQ(Dtmf().DialMemory(9)[0], 0x10);
}

TEST_P(DtmfAniPageTest, TagsArePaddedToEightAndUpperCased) {
  Type(kTag1, "ab");
  // Nine bytes are compared: the upper-cased tag, spaces up to eight characters, and a terminating
  // NUL.
  EXPECT_EQ(std::string(Dtmf().dialTags[0], 9), std::string("AB      \0", 9));
  Type(kTag1, "12345678");
  // keyClicks without Type appends to the eight characters already there, so it tests the length
  // limit.
  QTest::keyClicks(Edit(kTag1), "9");  // no ninth character
  EXPECT_STREQ(Dtmf().dialTags[0], "12345678");
  Refresh();
  EXPECT_EQ(Edit(kTag1)->text(), "12345678");
  // A tag of two words keeps its space, and the file counts as changed.
  g_dataModified = 0;
  Type(dtmf_ani::kTagIds[kDialMemoryZero], "my car");
  EXPECT_STREQ(Dtmf().dialTags[kDialMemoryZero], "MY CAR  ");
  EXPECT_EQ(g_dataModified, 1);
}

TEST_P(DtmfAniPageTest, PagingCodeTakesThreeDigitsButNoStarOrHash) {
  struct Case {
    const char* typed;
    const char* shown;
    std::uint16_t code;
  };
  // '*' and '#' are dropped and typing stops after three digits; a missing third digit is stored
  // as F, so "9D*" gives 0x9DF.
  const Case cases[] = {{"1*2#3", "123", 0x123}, {"45678", "456", 0x456}, {"9D*", "9D", 0x9DF}};
  const auto ids = Paging(0);
  // The code box takes input only while decoding is on (see the next test).
  UserPicks(Control(ids.decoding), "on");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(ids.code, c.typed);
    EXPECT_EQ(Edit(ids.code)->text(), c.shown);
    // The mask leaves out the top nibble, where the decode switch sits.
    EXPECT_EQ(Dtmf().pagingCodes[0] & 0x0FFF, c.code);
  }
}

TEST_P(DtmfAniPageTest, PagingCodeFollowsItsDecodeSwitch) {
  // Bit 0x2000 is the decode switch; the digits are 1, 2 and F. While decode is off the box shows
  // three spaces and is disabled.
  Dtmf().pagingCodes[2] = 0x012F;  // decode off
  Refresh();
  const auto ids = Paging(2);
  EXPECT_EQ(Edit(ids.code)->text(), "   ");
  EXPECT_FALSE(Edit(ids.code)->isEnabled());
  UserPicks(Control(ids.decoding), "on");
  EXPECT_EQ(Dtmf().pagingCodes[2], 0x212F);
  // An F digit shows as a space.
  EXPECT_EQ(Edit(ids.code)->text(), "12 ");
  EXPECT_TRUE(Edit(ids.code)->isEnabled());

  Type(ids.code, "123");
  EXPECT_EQ(Dtmf().pagingCodes[2], 0x2123);
  // Backspace takes the third digit out of the code, not only out of the box.
  QTest::keyClick(Edit(ids.code), Qt::Key_Backspace);
  EXPECT_EQ(Edit(ids.code)->text(), "12");
  EXPECT_EQ(Dtmf().pagingCodes[2], 0x212F);
  Refresh();
  EXPECT_EQ(Edit(ids.code)->text(), "12 ");

  UserPicks(Control(ids.decoding), "off");
  // Turning decode off clears only bit 0x2000; the digits 1, 2 and F stay.
  EXPECT_EQ(Dtmf().pagingCodes[2], 0x012F);
  EXPECT_EQ(Edit(ids.code)->text(), "   ");
  EXPECT_FALSE(Edit(ids.code)->isEnabled());
}

TEST_P(DtmfAniPageTest, ChoicesKeepTheirNeighbourBitsAndUnknownValues) {
  Dtmf().pagingOptions = 0xF0;
  Refresh();
  UserPicks(Control(kCallingTimes), "  5");
  // The pick sets the low bits and keeps the 0xF0 already there.
  EXPECT_EQ(Dtmf().pagingOptions, 0xF3);

  Record().firstDigitDelayOptions = 0x81;  // code 0: no row has it
  g_dataModified = 0;
  Refresh();
  // With no row for the stored code, the list shows "300msec", and Refresh writes neither the byte
  // nor the flag.
  EXPECT_EQ(Control(kFirstDigitDelay)->currentText(), "300msec");
  EXPECT_EQ(Record().firstDigitDelayOptions, 0x81);
  EXPECT_EQ(g_dataModified, 0);
  UserPicks(Control(kFirstDigitDelay), "500msec");
  // Only the code bits change: 0x81 becomes 0x81|0x40 = 0xC1 for 500 ms and 0x81|0x30 = 0xB1 for
  // 300 ms.
  EXPECT_EQ(Record().firstDigitDelayOptions, 0xC1);
  UserPicks(Control(kFirstDigitDelay), "300msec");
  EXPECT_EQ(Record().firstDigitDelayOptions, 0xB1);
}

TEST_P(DtmfAniPageTest, KeyPadIsGreyedWhereTheRadioHasNoKeyPad) {
  struct Case {
    std::uint8_t productCode;
    std::uint8_t byte;  // mobile: image byte 251; portable: 249
    bool enabled;
  };
  // Mobile: product code 11 with feature bit 0x08 set greys the key pad, while product code 0
  // leaves it enabled with or without the bit. Portable: model bit 0x20 greys it.
  const Case mobile[] = {{11, 0x08, false}, {11, 0xF7, true}, {0, 0x08, true}, {0, 0x00, true}};
  const Case portable[] = {{0, 0x20, false}, {0, 0xDF, true}};
  for (const Case& c : family == kMobile ? std::span<const Case>(mobile) : std::span<const Case>(portable)) {
    // The product code is the high byte of the product word.
    g_mobileData.m_productWord = static_cast<std::uint16_t>(c.productCode << 8);
    (family == kMobile ? Record().featureByte : Record().modelByte) = c.byte;
    Refresh();
    EXPECT_EQ(Control(kKeyPad)->isEnabled(), c.enabled) << int(c.productCode) << " " << int(c.byte);
  }
}

TEST_P(DtmfAniPageTest, HiddenSettingsAreFilledButNeverShown) {
  // Bit 0x80 shows as "on" in the hidden list 1154, while 1157 shows "off".
  Dtmf().pagingOptions = 0x80;
  // 0x17 is count 1 with digit 7, shown as "7" padded to 15 places.
  const std::uint8_t digits[8] = {0x17, 0, 0, 0, 0, 0, 0, 0};
  std::copy(digits, digits + 8, Dtmf().aniPttOffCode.begin());
  Refresh();
  for (const int id : {1154, 1157}) EXPECT_FALSE(Control(id)->isVisible()) << id;
  EXPECT_EQ(Control(1154)->currentText(), "on");
  EXPECT_EQ(Control(1157)->currentText(), "off");
  EXPECT_FALSE(Edit(dtmf_ani::kAniPttOffCode)->isVisible());
  EXPECT_EQ(Edit(dtmf_ani::kAniPttOffCode)->text(), "7              ");
}

TEST_P(DtmfAniPageTest, PortablePagingBesideAScanKeyIsRefusedOnSave) {
  TempDir dir;
  const std::string file = LoadDefaultFile(dir);
  UserPicks(Control(Paging(0).decoding), "on");
  // keyFunc is written directly, so RebuildInUse must follow it before the save checks key use.
  ModelOf(family).keys.keyFunc[4] = kKeyScan;
  ModelOf(family).keys.RebuildInUse();
  const bool saved = g_dataFile.SaveDataFile(file);
  // Only the portable family refuses this pairing; the mobile file saves.
  if (family == kPortable) {
    EXPECT_FALSE(saved);
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), kPagingScanRefusal);
  } else {
    EXPECT_TRUE(saved);
  }
}

// Rows typed by hand from the radio's documentation, through the page, a
// saved file and a reload.
// A shorter code typed over a longer one is saved as the box shows it.
TEST_P(DtmfAniPageTest, AShorterPagingCodeIsSavedAsShown) {
  TempDir dir;
  LoadDefaultFile(dir);
  const auto ids = Paging(2);
  UserPicks(Control(ids.decoding), "on");
  const auto savedCode = [&] {
    // Paging row 2 sits 4 bytes past offset 562, two bytes per row; a file too short to hold it
    // yields -1.
    const std::vector<std::uint8_t> file = Saved(dir.File("page.dat"));
    return file.size() > 562 + 5 ? GetBE16(file.data() + 562 + 4) & 0x0FFF : -1;
  };
  Type(ids.code, "123");
  EXPECT_EQ(savedCode(), 0x123);
  Type(ids.code, "12");
  QTest::keyClick(Edit(ids.code), Qt::Key_Tab);
  // "12" typed over "123" and then left is saved as 0x12F, the empty third place being F.
  EXPECT_EQ(savedCode(), 0x12F);
  EXPECT_EQ(Edit(ids.code)->text().trimmed(), "12");
  Refresh();
  EXPECT_EQ(Edit(ids.code)->text(), "12 ");
}

TEST_P(DtmfAniPageTest, SettingsLandInTheirImageBytesThroughASavedFile) {
  TempDir dir;
  const std::string file = LoadDefaultFile(dir);
  struct Pick {
    int id;
    const char* text;
  };
  // Each list is picked by its shown text, and after the reload each must show the same text
  // again.
  const Pick picks[] = {{10343, "Disable"},   {1129, "Enable"},          {1131, "7.0sec"},
                        {1132, "100msec"},    {11564, "off"},             {1184, "PTT released"},
                        {1187, "66msec(7.5digit)"}, {1188, "500msec"}};
  for (const Pick& p : picks) UserPicks(Control(p.id), p.text);
  Type(dtmf_ani::kPauseCode, "*");
  Type(dtmf_ani::kAniCode, "A1#");
  Type(dtmf_ani::kTagIds[kDialMemoryZero], "home");
  Type(dtmf_ani::kDialIds[kDialMemoryZero], "5551234");
  UserPicks(Control(Paging(9).decoding), "on");
  Type(Paging(9).code, "9D0");
  SaveAndReload(file, dir);

  const std::uint8_t* im = g_pRadioImage;
  EXPECT_EQ(im[209] & 0x01, 0x00);        // DTMF Monitor
  EXPECT_EQ(im[384] & 0x80, 0x00);        // pause character on
  EXPECT_EQ(im[384] & 0x70, 0x70);        // Pause Time 7.0 s
  // '*' has the same digit code E as in the dial memories.
  EXPECT_EQ(im[384] & 0x0F, 0x0E);        // '*'
  EXPECT_EQ(im[385] & 0x13, 0x10);        // DTMF Speed 100 ms, Calling times off
  EXPECT_EQ(im[202] & 0x01, 0x01);        // ANI on PTT release
  EXPECT_EQ(im[212] & 0xC0, 0xC0);        // ANI Speed 66 ms
  EXPECT_EQ(im[213] & 0x70, 0x40);        // 1st digit delay 500 ms
  // "A1#" is count 3 with the digits A, 1 and F.
  const std::vector<std::uint8_t> ani = {0x3A, 0x1F, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(im + 386, im + 394), ani);
  // Memory zero, record index 9, starts at 402 + 9 × 8; "5551234" is count 7 followed by its seven
  // digits.
  const std::vector<std::uint8_t> dial0 = {0x75, 0x55, 0x12, 0x34, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(im + 402 + 72, im + 402 + 80), dial0);
  // Tags are eight bytes each as well, so tag 9 sits 72 bytes past 482, upper-cased and padded.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(im) + 482 + 72, 8), "HOME    ");
  // Row 9 is 18 bytes past 562; the mask keeps the decode bit and the three digits.
  EXPECT_EQ(GetBE16(im + 562 + 18) & 0x2FFF, 0x29D0);

  EXPECT_EQ(Edit(dtmf_ani::kPauseCode)->text(), "*");
  EXPECT_EQ(Edit(dtmf_ani::kAniCode)->text(), "A1#            ");
  EXPECT_EQ(Edit(dtmf_ani::kDialIds[kDialMemoryZero])->text(), "5551234        ");
  EXPECT_EQ(Edit(dtmf_ani::kTagIds[kDialMemoryZero])->text(), "HOME    ");
  EXPECT_EQ(Edit(Paging(9).code)->text(), "9D0");
  for (const Pick& p : picks) EXPECT_EQ(Control(p.id)->currentText(), p.text) << p.id;
}

// A dial tag of eight of the widest capitals and a dial memory of fifteen
// of the widest digits show whole once the user has left them, at the
// default font and at 144 dpi.
class DialMemoryWidth : public DtmfAniPageTest {
protected:
  void Check() {
    leaveTo_ = dtmf_ani::kPauseCode;
    // Memory 0 and memory zero (index 9) are checked; for each one, every tag and dial string is
    // typed, left, and the page body must report no cut text.
    const std::size_t memories[] = {0, kDialMemoryZero};
    for (const std::size_t m : memories) {
      for (const char* tag : {"WWWWWWWW", "MMMMMMMM"}) {
        Type(dtmf_ani::kTagIds[m], tag);
        Leave();
        EXPECT_EQ(Edit(dtmf_ani::kTagIds[m])->text(), tag);
        EXPECT_EQ(CutTexts(page->Body()), std::vector<std::string>{}) << tag;
      }
      for (const char* dial : {"###############", "DDDDDDDDDDDDDDD", "888888888888888"}) {
        Type(dtmf_ani::kDialIds[m], dial);
        Leave();
        EXPECT_EQ(Edit(dtmf_ani::kDialIds[m])->text(), dial);
        EXPECT_EQ(CutTexts(page->Body()), std::vector<std::string>{}) << dial;
      }
    }
  }
};

TEST_P(DialMemoryWidth, TheLongestTagAndDialShowWhole) { Check(); }
TEST_P(DialMemoryWidth, TheLongestTagAndDialShowWholeAt144Dpi) {
  // Check runs here only when RanElsewhereAtDpi(144) returns false.
  if (!RanElsewhereAtDpi(144)) Check();
}

INSTANTIATE_TEST_SUITE_P(Families, DialMemoryWidth, ::testing::Values(kMobile, kPortable), FamilyName);

// Every DtmfAniPageTest test runs once for the mobile family and once for the portable family.
INSTANTIATE_TEST_SUITE_P(Families, DtmfAniPageTest, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
