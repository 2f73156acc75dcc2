/*
 * Checks the DTMF record helpers, and the record's load and store against a radio image. Digit
 * strings are eight bytes: the first high nibble counts the digits and the nibbles after it hold
 * them. Paging codes are 16-bit words with three digit nibbles under a top nibble that typing a
 * code keeps. The record fills image bytes 384 to 581. The fixture gives each test fresh program
 * state, an image filled with 0xFF and a message recorder, so any byte a store skips still reads
 * 0xFF and every message shown is counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "model/DtmfData.h"
#include "model/FamilyModel.h"
#include "model/RadioImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each row types into a buffer of 0xFF and checks all eight bytes, so a byte the encoder leaves
// unwritten fails the row. In "12*#" the byte 0x41 holds the count 4 over the digit 1, then come 2
// and * (0x2E), then # (0xF) over a cleared nibble. In "5 6" the count stops at 1, yet the 6 is
// still stored after a zero nibble.
TEST(DtmfDigits, TypedTextsAndTheirBytes) {
  struct Row {
    const char* typed;
    Bytes bytes;
    const char* shown;
  };
  // The longest row shows that only fifteen places fit, because the count takes the first nibble:
  // the count reads F and the final # is dropped.
  const Row rows[] = {
      {"12*#", {0x41, 0x2E, 0xF0, 0, 0, 0, 0, 0}, "12*#"},
      {"5 6", {0x15, 0x06, 0, 0, 0, 0, 0, 0}, "5"},  // the blank ends the count
      {"", {0, 0, 0, 0, 0, 0, 0, 0}, " "},           // no digits shows one blank
      {"0123456789ABCD*#", {0xF0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}, "0123456789ABCD*"},
      {"a", {0x1A, 0, 0, 0, 0, 0, 0, 0}, "A"},  // only the low four bits of the value count
  };
  for (const Row& r : rows) {
    Bytes digits(8, 0xFF);
    DtmfStringFromText(r.typed, digits.data());
    EXPECT_EQ(digits, r.bytes) << r.typed;
    EXPECT_EQ(DtmfStringToText(digits.data()), r.shown) << r.typed;
  }
  // A shorter text clears what a longer one left behind.
  Bytes digits(8, 0);
  // The six-digit text leaves nonzero bytes up to its sixth place, so the single digit that
  // follows must zero them.
  DtmfStringFromText("123456", digits.data());
  DtmfStringFromText("9", digits.data());
  EXPECT_EQ(digits, (Bytes{0x19, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DtmfDigits, PagingCodeTexts) {
  // The three low nibbles are the digits. A top nibble of 2 shows them, while 0 shows blanks even
  // for 0x123. Nibbles E and F show as blanks, so 0x2EF1 gives "  1".
  EXPECT_EQ(PagingCodeText(0x2123), "123");
  EXPECT_EQ(PagingCodeText(0x0FFF), "   ");
  EXPECT_EQ(PagingCodeText(0x0123), "   ");  // decode off hides the code
  EXPECT_EQ(PagingCodeText(0x2ABD), "ABD");
  EXPECT_EQ(PagingCodeText(0x2EF1), "  1");
}

TEST(DtmfDigits, TypedPagingCodesStoreWhatTheBoxShowsAndKeepTheUpperBits) {
  struct Row {
    std::uint16_t before;
    const char* typed;
    std::uint16_t after;
  };
  // A typed * stores E, while a blank, a # and any place past a short text store F. A fourth
  // character is ignored, so " *#9" gives 0x2FEF under the kept top nibble 2.
  const Row rows[] = {
      {0xF0FF, "123", 0xF123},  // bits 12-15 are not the code's
      {0x2123, "45", 0x245F},   // a shorter code: the place past it holds no digit
      {0x2123, "", 0x2FFF},
      {0x2123, " *#9", 0x2FEF},  // a blank holds no digit; the fourth character is past the code
  };
  for (const Row& r : rows) EXPECT_EQ(PagingWordWithCode(r.before, r.typed), r.after) << r.typed;
}

TEST(DtmfDigits, PauseCharacterAndFifteenPlaceField) {
  // The pause character is the low nibble: C shows as lower-case 'c', E as '*' and F as '#'.
  // Reading back, an empty text gives 0.
  EXPECT_EQ(PauseCharacterText(0xAC), 'c');
  EXPECT_EQ(PauseCharacterText(0x0E), '*');
  EXPECT_EQ(PauseCharacterText(0xFF), '#');
  EXPECT_EQ(PauseCharacterValue("C"), 12);
  EXPECT_EQ(PauseCharacterValue("#"), 15);
  EXPECT_EQ(PauseCharacterValue(""), 0);
  // The count 3 followed by digits 1, 2 and F gives "12#", padded with blanks to fifteen places.
  // In the second field the count 0 hides the F digits after it.
  const std::uint8_t digits[8] = {0x31, 0x2F, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(DtmfStringField(digits), "12#            ");
  const std::uint8_t none[8] = {0x0F, 0xFF, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(DtmfStringField(none), std::string(15, ' '));
}

class DtmfRecord : public ::testing::Test {
protected:
  FreshProgramState fresh;
  Bytes image = Bytes(kImageBufferSize, 0xFF);
  ScriptedMessages messages;
};

TEST_F(DtmfRecord, DefaultsAndLoadStoreRoundTrip) {
  // A fresh state numbers the ten dial tags 1 to 9 and then 0.
  EXPECT_STREQ(g_mobileModel.records.dtmf.dialTags[0], "DIAL   1");
  EXPECT_STREQ(g_mobileModel.records.dtmf.dialTags[9], "DIAL   0");
  // Each record byte gets a value from its offset, so a field read from the wrong place shows up.
  for (std::size_t i = 384; i < 582; ++i) image[i] = static_cast<std::uint8_t>(i * 7);
  image[385] = 0x55;  // Auto Reset on, Answer Back off: stored as it is
  CMobileDtmfData rec;
  rec.LoadDtmfData(image.data());
  // Both reads reach offsets 474 and 475, the start of the tenth eight-byte block after 402.
  // Paging codes are big-endian words from 562, so code 1 reads bytes 564 and 565.
  EXPECT_EQ(rec.DialMemory(9)[0], image[402 + 72]);
  EXPECT_EQ(rec.dialDigits[1][9], image[402 + 73]);
  EXPECT_EQ(rec.pagingCodes[1], GetBE16(&image[564]));
  Bytes out(kImageBufferSize, 0xFF);
  // The store returns 1 and must write back every record byte that was loaded. Bytes outside 384
  // to 581 in the fresh 0xFF buffer must stay 0xFF.
  ASSERT_EQ(rec.StoreDtmfData(out.data()), 1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t expected = (i >= 384 && i < 582) ? image[i] : 0xFF;
    ASSERT_EQ(out[i], expected) << "byte " << i;
  }
}

TEST_F(DtmfRecord, AnswerBackIsClearedAndAutoResetSetOnStore) {
  // The store rewrites both the image byte and the record's own options, clearing 0x80 and setting
  // 0x40.
  image[385] = 0x80;
  CPortableDtmfData rec;
  rec.LoadDtmfData(image.data());
  EXPECT_EQ(rec.pagingOptions, 0x80);
  rec.StoreDtmfData(image.data());
  EXPECT_EQ(image[385], 0x40);
  EXPECT_EQ(rec.pagingOptions, 0x40);
}

TEST_F(DtmfRecord, PortablePagingWithScanKeyIsRefusedAndNothingWritten) {
  g_portableModel.records.keys.keyFunc[4] = kKeyScan;
  g_portableModel.records.dtmf.pagingCodes[3] = 0x2123;
  g_portableModel.records.dtmf.pagingOptions = 0x80;
  const Bytes before = image;
  // With a paging code and option 0x80 set while key 4 holds Scan, the checked store returns 0 and
  // shows exactly one message. It changes neither the image nor the options, so the 0x80 to 0x40
  // rewrite happens only on a store that goes ahead.
  EXPECT_EQ(g_portableModel.records.dtmf.StoreDtmfDataChecked(g_portableModel, image.data()), 0);
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_EQ(messages.texts()[0],
            "Paging function does not arrow the Scanning function to achieve \r\nreliable paging operation.\r\n"
            "Delete assignment of Scan Key or disable Paging function setting.");
  EXPECT_EQ(image, before);
  EXPECT_EQ(g_portableModel.records.dtmf.pagingOptions, 0x80);

  // Without the Scan key it stores; the mobile store never checks.
  g_portableModel.records.keys.keyFunc[4] = 0;
  EXPECT_EQ(g_portableModel.records.dtmf.StoreDtmfDataChecked(g_portableModel, image.data()), 1);
  // Code 3 lands at 562 + 3 × 2 = 568.
  EXPECT_EQ(GetBE16(&image[562 + 6]), 0x2123);
  g_mobileModel.records.dtmf.pagingCodes[3] = 0x2123;
  g_mobileModel.records.keys.keyFunc[4] = kKeyScan;
  EXPECT_EQ(g_mobileModel.records.dtmf.StoreDtmfData(image.data()), 1);
  // The mobile keys go back to their defaults. The message count stays at 1, so the mobile store
  // showed nothing.
  g_mobileModel.records.keys.SetDefaults();
  EXPECT_EQ(messages.texts().size(), 1u);
}

}  // namespace
