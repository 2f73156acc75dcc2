// Which settings a radio takes: a full send outside manufacturer mode writes
// an EEPROM byte only in a word its layout sends and a flash byte only in a
// block it has, so every other setting is one the radio does not take, over
// family x layout row x EEPROM end (and, on a mobile radio, the data's
// product kind).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "model/ConfigFile.h"
#include "model/FamilyModel.h"
#include "model/GlobalRecordFields.h"
#include "model/Privilege.h"
#include "model/RadioTakes.h"

namespace {

// Settings kept in words and blocks the layouts disagree about.
struct Probe {
  const char* name;
  ImagePlace place;
};
const Probe kProbes[] = {
    {"Password (word 17)", {static_cast<int>(area::kRadioPassword), 8}},
    {"Home zone (word 70)", {141, 1}},
    {"Scan Resume Time1 (word 91)", PlaceOf(global::kScanResumeRx, kMobile)},
    {"T.O.T Release Time (word 100)", PlaceOf(global::kTotReleaseTime, kMobile)},
    {"Low Battery Alert (word 102)", PlaceOf(global::kLowBatteryAlert, kMobile)},
    {"Microphone Sens. (word 111)", PlaceOf(global::kMicrophoneSens, kMobile)},
    {"Back Light Dimmer (word 122)", PlaceOf(global::kBackLightDimmer, kMobile)},
    {"Option Board (word 123)", PlaceOf(global::kOptionBoard, kMobile)},
    {"key pad bit (word 125)", PlaceOf(global::kMobileNoKeyPad, kMobile)},
    {"DTMF (block 3)", {static_cast<int>(area::kDtmf), 1}},
    {"User LED On time (block 5)", PlaceOf(global::kLedOnTime, kMobile)},
    {"portable 5-Tone (block 168)", {static_cast<int>(area::kPortableFiveToneCommon), 1}},
    {"mobile 5-Tone (block 185)", {static_cast<int>(area::kMobileFiveToneCommon), 1}},
};

struct TakesCase {
  Family family;
  std::uint32_t flash;
  int lastEepromBlock;  // 1: 128 words, 0: 64
  bool mobileProduct;
  std::vector<std::string> notTaken;
};

const std::vector<std::string> kPast63 = {
    "Home zone (word 70)",          "Scan Resume Time1 (word 91)",  "T.O.T Release Time (word 100)",
    "Low Battery Alert (word 102)", "Microphone Sens. (word 111)",  "Back Light Dimmer (word 122)",
    "Option Board (word 123)",      "key pad bit (word 125)"};

std::vector<std::string> Past63And(std::vector<std::string> more) {
  std::vector<std::string> all = kPast63;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

const TakesCase kCases[] = {
    // The big flash gets words 122 to 126 after its user words, and has every flash block.
    {kMobile, 0x38000, 1, true, {}},
    {kMobile, 0x38000, 1, false, {"Microphone Sens. (word 111)"}},
    {kMobile, 0x38000, 0, true, kPast63},
    // The other polled rows send word 122 only past word 119, and lack block 185.
    {kMobile, 0x1A500, 1, true,
     {"Option Board (word 123)", "key pad bit (word 125)", "portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"}},
    {kMobile, 0x1B400, 1, true,
     {"T.O.T Release Time (word 100)", "Low Battery Alert (word 102)", "Microphone Sens. (word 111)",
      "Option Board (word 123)", "key pad bit (word 125)", "portable 5-Tone (block 168)",
      "mobile 5-Tone (block 185)"}},
    {kMobile, 0x1B400, 0, true, Past63And({"portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"})},
    // A stream takes its EEPROM blocks whole but the marker.
    {kMobile, 0x1DC00, 1, true, {"portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"}},
    {kMobile, 0x1DC00, 0, true, Past63And({"portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"})},
    // A portable never takes word 111; 0x1A500 has its 5-Tone area past its flash.
    {kPortable, 0x1A500, 1, false, {"Microphone Sens. (word 111)", "Back Light Dimmer (word 122)",
                                    "mobile 5-Tone (block 185)"}},
    {kPortable, 0x1A500, 0, false, Past63And({"mobile 5-Tone (block 185)"})},
    {kPortable, 0x1B400, 1, false,
     {"T.O.T Release Time (word 100)", "Low Battery Alert (word 102)", "Microphone Sens. (word 111)",
      "Back Light Dimmer (word 122)", "Option Board (word 123)", "key pad bit (word 125)",
      "portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"}},
    {kPortable, 0x1B400, 0, false, Past63And({"portable 5-Tone (block 168)", "mobile 5-Tone (block 185)"})},
};

std::string CaseName(const TakesCase& c) {
  char text[80];
  std::snprintf(text, sizeof text, "%s 0x%X, %d words%s", c.family == kPortable ? "portable" : "mobile",
                static_cast<unsigned>(c.flash), c.lastEepromBlock == 0 ? 64 : 128,
                c.family == kMobile && !c.mobileProduct ? ", other product" : "");
  return text;
}

// A setting kept in two places is taken only where both are: the portable
// back light lives in word 21, which every send writes, and in word 91,
// which only the 128-word radios of 0x1A500 and 0x1B400 get.
TEST(RadioTakes, ASettingInTwoPlacesIsTakenOnlyWhereBothAre) {
  FreshProgramState fresh;
  const ImagePlace light = PlaceOf(global::kBackLight, kPortable);
  ASSERT_GE(light.apart, 0);
  const struct {
    std::uint32_t flash;
    int eepromEnd;
    bool takes;
  } cases[] = {{0x1A500, 0x7F, true},  {0x1B400, 0x7F, true},  {0x1DC00, 0x7F, false},
               {0x1A500, 0x3F, false}, {0x1B400, 0x3F, false}, {0x1DC00, 0x3F, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flash);
    SCOPED_TRACE(c.eepromEnd);
    ReadFactoryLayout(kPortable, c.eepromEnd, c.flash);
    EXPECT_EQ(WhyRadioDoesNotTake(kPortable, {light.first, light.count}), "");
    EXPECT_EQ(WhyRadioDoesNotTake(kPortable, light).empty(), c.takes);
  }
}

}  // namespace

TEST(RadioTakes, EveryLayoutTakesExactlyTheSettingsItsSendWrites) {
  for (const TakesCase& c : kCases) {
    SCOPED_TRACE(CaseName(c));
    const LinkProtocol protocol = c.flash == 0x1DC00 ? LinkProtocol::kStreamed : LinkProtocol::kPolled;
    const RadioMemoryMap map = MemoryMapOf(c.family, c.flash, c.lastEepromBlock, protocol);
    std::vector<std::string> notTaken;
    for (const Probe& p : kProbes) {
      if (!map.NotTakenReason(p.place.first, p.place.count, c.mobileProduct).empty()) notTaken.push_back(p.name);
    }
    EXPECT_EQ(notTaken, c.notTaken);
  }
}

// The words a send takes are its word phase and its later words, no more: the
// marker, word 118 and (outside a stream) the radio's own leading words never.
TEST(RadioTakes, NoLayoutTakesTheMarkerWord118OrTheRadiosOwnWords) {
  for (const TakesCase& c : kCases) {
    SCOPED_TRACE(CaseName(c));
    const LinkProtocol protocol = c.flash == 0x1DC00 ? LinkProtocol::kStreamed : LinkProtocol::kPolled;
    const RadioMemoryMap map = MemoryMapOf(c.family, c.flash, c.lastEepromBlock, protocol);
    EXPECT_FALSE(map.SendTakesWord(map.validMarkerWord, c.mobileProduct));
    for (int w = 0; w < map.FirstFileWord(); ++w) EXPECT_FALSE(map.SendTakesWord(w, c.mobileProduct)) << w;
    for (int w = map.lastEepromWord + 1; w < 128; ++w) EXPECT_FALSE(map.SendTakesWord(w, c.mobileProduct)) << w;
    if (!map.streamed) {
      EXPECT_FALSE(map.SendTakesWord(118, c.mobileProduct));
    }
  }
}

// The page's question goes to the configuration the factory file gave and the
// data's product code: the portable 0x1B400 radio's Low Battery Alert is said
// not to be sent, and why, until the factory file names a layout that sends it.
TEST(RadioTakes, TheConfiguredLayoutSaysWhyASettingIsNotSent) {
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages messages;
  const ImagePlace lowBattery = PlaceOf(global::kLowBatteryAlert, kPortable);
  ReadFactoryLayout(kPortable, 0x7F, 0x1B400);
  const std::string noPlace =
      "This radio's layout (flash start 1B400H, EEPROM end 7FH) has no place for this setting, so "
      "a send leaves it out. The file keeps its value.";
  EXPECT_EQ(WhyRadioDoesNotTake(kPortable, lowBattery), noPlace);
  EXPECT_EQ(WhyRadioDoesNotTake(kPortable, PlaceOf(global::kScanResumeRx, kPortable)), "");
  EXPECT_EQ(WhyRadioDoesNotTake(kPortable, ImagePlace{}), "");
  EXPECT_EQ(WhyRadioDoesNotTake(kPortable, {static_cast<int>(area::kPortableFiveToneCommon), 16}), noPlace);
  // A page says it once over the settings it greys: in the layout's words
  // when the radio has no place for any of them, else as how many.
  EXPECT_EQ(LeftOutNote(kPortable, {}), "");
  EXPECT_EQ(LeftOutNote(kPortable, {noPlace}),
            "This radio's layout (flash start 1B400H, EEPROM end 7FH) has no place for one of the "
            "settings here, so a send leaves it out; it is greyed, and the file keeps its value.");
  EXPECT_EQ(LeftOutNote(kPortable, {noPlace, noPlace, noPlace}),
            "This radio's layout (flash start 1B400H, EEPROM end 7FH) has no place for 3 of the "
            "settings here, so a send leaves them out; they are greyed, and the file keeps their values.");
  const std::string otherProduct = "A send of data of another product leaves this setting as it is.";
  EXPECT_EQ(LeftOutNote(kPortable, {noPlace, otherProduct}),
            "A send to this radio leaves out 2 of the settings here (greyed: point at one to see why). The file keeps "
            "their values.");
  EXPECT_EQ(LeftOutNote(kPortable, {otherProduct}),
            "A send to this radio leaves out one of the settings here (greyed: point at it to see why). The file keeps "
            "its value.");

  ReadFactoryLayout(kPortable, 0x7F, 0x1A500);
  EXPECT_EQ(WhyRadioDoesNotTake(kPortable, lowBattery), "");
  ReadFactoryLayout(kPortable, 0x3F, 0x1A500);
  EXPECT_NE(WhyRadioDoesNotTake(kPortable, PlaceOf(global::kScanResumeRx, kPortable)).find("EEPROM end 3FH"),
            std::string::npos);

  // The factory's send writes every word up to the marker: the option board
  // of a mobile 0x1A500 radio is taken only in manufacturer mode.
  ReadFactoryLayout(kMobile, 0x7F, 0x1A500);
  g_mobileData.m_productWord = 0x0B00;
  const ImagePlace board = PlaceOf(global::kOptionBoard, kMobile);
  EXPECT_NE(WhyRadioDoesNotTake(kMobile, board), "");
  g_manufacturerMode = true;
  EXPECT_EQ(WhyRadioDoesNotTake(kMobile, board), "");
  EXPECT_EQ(WhyRadioDoesNotTake(kMobile, {static_cast<int>(area::kBandBlock), 1}), "");
  g_manufacturerMode = false;
  // The band block is the radio's own: only the factory's send writes it.
  EXPECT_EQ(WhyRadioDoesNotTake(kMobile, {static_cast<int>(area::kBandBlock), 1}),
            "This radio keeps its own value here: only a send in manufacturer mode writes it. The file keeps its "
            "value.");

  // Word 111 goes to a mobile radio only with data of a mobile product.
  const ImagePlace mic = PlaceOf(global::kMicrophoneSens, kMobile);
  g_mobileData.m_productWord = 0x0B00;
  EXPECT_EQ(WhyRadioDoesNotTake(kMobile, mic), "");
  g_mobileData.m_productWord = 0x2800;
  EXPECT_EQ(WhyRadioDoesNotTake(kMobile, mic),
            "A send of data of another product leaves this setting as the radio holds it. The file keeps its value.");
  // The back-light flag is where the family's read takes it.
  EXPECT_EQ(PlaceOf(global::kBackLight, kPortable), (ImagePlace{0x2A, 1, 0xB6}));
  EXPECT_EQ(PlaceOf(global::kBackLight, kMobile), (ImagePlace{0xB6, 1}));
}
