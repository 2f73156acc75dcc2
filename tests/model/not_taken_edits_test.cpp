// Whatever path an edit takes into the records (a Default choice fanned out,
// a count that would switch a zone off, a zone copied), a byte a send to the
// configured radio leaves out keeps the file's value in the file saved after
// it, and every byte the send takes changes as on a layout that takes them
// all: the file and the radio never part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "model/DataFile.h"
#include "model/FamilyModel.h"
#include "model/GroupEdits.h"
#include "model/KeyAssignModel.h"
#include "model/RadioTakes.h"
#include "model/SystemCopy.h"
#include "model/ZoneGroups.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Layout {
  Family family;
  int eepromEnd;
  std::uint32_t flash;
};

std::string NameOf(const Layout& l) {
  char text[64];
  std::snprintf(text, sizeof text, "%s 0x%X, EEPROM end %02XH", l.family == kPortable ? "portable" : "mobile",
                static_cast<unsigned>(l.flash), static_cast<unsigned>(l.eepromEnd));
  return text;
}

// The rows that leave out settings these paths reach (64 words), and those
// that leave out only settings with a control of their own.
const Layout kLeavingOut[] = {
    {kMobile, 0x3F, 0x38000},   {kMobile, 0x3F, 0x1B400},   {kMobile, 0x3F, 0x1DC00}, {kMobile, 0x7F, 0x1B400},
    {kPortable, 0x3F, 0x1A500}, {kPortable, 0x3F, 0x1B400}, {kPortable, 0x7F, 0x1B400},
};
Layout TakingAll(Family family) { return family == kPortable ? Layout{kPortable, 0x7F, 0x1A500} : Layout{kMobile, 0x7F, 0x38000}; }

// Zones 1-4 of the files hold 4, 3, 2 and 1 groups; zones 5 on are off.
struct EditPath {
  const char* name;
  std::function<void(CFamilyModel&)> edit;
};
const EditPath kPaths[] = {
    {"Scan Memory Default of zone 2", [](CFamilyModel& m) { SetDefaultScanMemory(m.radioData, 1, true); }},
    {"Scan Memory of group 6", [](CFamilyModel& m) { SetGroupScanMemory(m.radioData, 1, 5, true); }},
    {"zone 4's count to 0", [](CFamilyModel& m) { CommitGroupCount(m, 3, 0); }},
    {"zone 1's count to 6", [](CFamilyModel& m) { CommitGroupCount(m, 0, 6); }},
    {"zone 3 disabled", [](CFamilyModel& m) { DisableZone(m, 2); }},
    {"zone 6 enabled", [](CFamilyModel& m) { EnableZone(m, 5); }},
    {"group 2 switched off", [](CFamilyModel& m) { SwitchGroup(m.radioData, 0, 1, false, false); }},
    {"zone 1 copied onto zone 2", [](CFamilyModel& m) { CopyZoneSettings(m.radioData, 1, 0); }},
    // Key 3's code 75 goes to its held key 9 too, kept in word 98.
    {"code 75 on key 3", [](CFamilyModel& m) { CKeyAssignModel(m.family, m.keys).Choose(2, 75); }},
    {"Home System and Zone Scan of zone 2", [](CFamilyModel& m) {
       m.global.homeZone = 1;
       m.global.homeGroup = 5;
       m.radioData.m_zoneFlags[1] ^= zone_flag::kSetting4;
     }},
};

class NotTakenEditsTest : public ::testing::Test {
protected:
  FreshProgramState fresh_;
  TempDir dir_;
  ScriptedMessages msgs_;

  static std::string FileOf(Family family) {
    return std::string(RP58_SOURCE_DIR) + (family == kPortable ? "/tests/data/try-portable-vhf.P58"
                                                                : "/tests/data/try-mobile-uhf.K58");
  }

  // The family's file loaded on the layout, as a start with its factory file does.
  void Load(const Layout& l) {
    ResetProgramState();
    ASSERT_TRUE(AllocateRadioImage());
    ReadFactoryLayout(l.family, l.eepromEnd, l.flash);
    ASSERT_EQ(g_dataFile.LoadDataFile(FileOf(l.family), dir_.path()), 1);
  }

  // The file saved after the edit (none: after none), the edit ending as
  // every edit of the pages does.
  Bytes Saved(const Layout& l, const EditPath* path) {
    Load(l);
    if (path != nullptr) {
      path->edit(CurrentModel());
      RecordsEdited();
    }
    EXPECT_TRUE(g_dataFile.SaveDataFile(dir_.File("saved.dat")));
    return ReadWholeFile(dir_.File("saved.dat"));
  }

  static bool Takes(Family family, int imageByte) { return WhyRadioDoesNotTake(family, {imageByte, 1}).empty(); }
};

TEST_F(NotTakenEditsTest, EveryEditPathKeepsWhatTheRadioDoesNotTakeAndChangesWhatItTakes) {
  for (const Layout& layout : kLeavingOut) {
    const Bytes fullUnedited = Saved(TakingAll(layout.family), nullptr);
    const Bytes unedited = Saved(layout, nullptr);
    std::vector<bool> takes(kImageSize);
    for (std::size_t b = 0; b < kImageSize; ++b) takes[b] = Takes(layout.family, static_cast<int>(b));
    for (const EditPath& path : kPaths) {
      SCOPED_TRACE(NameOf(layout) + ": " + path.name);
      const Bytes full = Saved(TakingAll(layout.family), &path);
      const Bytes edited = Saved(layout, &path);
      ASSERT_EQ(edited.size(), kImageSize);
      ASSERT_NE(full, fullUnedited) << "the edit changes the file";
      for (std::size_t b = 0; b < kImageSize; ++b) {
        // The last channel and group blocks are the save's own count of the records, no setting.
        if (b == area::kLastChannelBlock || b == area::kLastGroupBlock) continue;
        // The bits the edit changes, apart from what a save of either layout writes anyway.
        if (takes[b])
          EXPECT_EQ(edited[b] ^ unedited[b], full[b] ^ fullUnedited[b]) << "taken byte " << b;
        else
          EXPECT_EQ(edited[b], unedited[b]) << "byte " << b << " the radio does not take";
      }
      EXPECT_TRUE(msgs_.texts().empty()) << msgs_.texts().front();
    }
  }
}

// The two cases as a technician met them on a mobile radio of 64 words on
// flash 0x38000: Enable in zone 2's Scan Memory Default column, and 0 typed
// as zone 4's count.
TEST_F(NotTakenEditsTest, ScanMemoryDefaultAndAZoneCountOf0OnA64WordMobile) {
  const Layout small{kMobile, 0x3F, 0x38000};
  const Bytes unedited = Saved(small, nullptr);
  ASSERT_EQ(unedited[150], 0xFF);
  ASSERT_EQ(unedited[143], 0x0F);

  const Bytes scan = Saved(small, &kPaths[0]);
  EXPECT_EQ(scan[150], 0xFF) << "word 75, which the send does not write";
  EXPECT_EQ(scan[614], unedited[614] & 0x8F) << "groups 5-7 take the Scan Memory the flash keeps";
  for (int g = 4; g < 7; ++g)
    EXPECT_STREQ(ScanMemoryText(CurrentModel().radioData.m_groups[static_cast<std::size_t>(g)].flags), "Dealer");

  Load(small);
  CFamilyModel& model = CurrentModel();
  const ZoneOffResult off = CommitGroupCount(model, 3, 0);
  RecordsEdited();
  EXPECT_EQ(off.count.count, 0);
  EXPECT_FALSE(off.emergencyCleared || off.homeCleared);
  // Zone 4 stays on, as the radio keeps it, and so its count stays open to a new one.
  EXPECT_TRUE(model.radioData.IsZoneEnabled(3));
  EXPECT_TRUE(g_dataFile.SaveDataFile(dir_.File("zero.dat")));
  const Bytes zero = ReadWholeFile(dir_.File("zero.dat"));
  EXPECT_EQ(zero[143], 0x0F) << "word 71, which the send does not write";
  EXPECT_EQ(zero[area::kZoneGroupCounts + 3], 0);

  CommitGroupCount(model, 3, 2);
  RecordsEdited();
  EXPECT_TRUE(model.radioData.IsZoneEnabled(3));
  EXPECT_EQ(model.radioData.GetSystemGroupCount(3), 2);
}

// A zone the radio holds as the Home and Emergency System keeps them when its
// count goes to 0 on a radio that takes neither, and says nothing of them;
// one that takes them clears and reports both.
TEST_F(NotTakenEditsTest, AZoneCountOf0ClearsAndReportsOnlyTheSystemsTheRadioTakes) {
  for (const Layout& layout : {Layout{kMobile, 0x3F, 0x38000}, TakingAll(kMobile)}) {
    SCOPED_TRACE(NameOf(layout));
    Load(layout);
    CFamilyModel& model = CurrentModel();
    model.global.homeZone = model.global.emergencyZone = 3;
    model.global.homeGroup = model.global.emergencyGroup = 9;
    // As the file would hold them: the image is what a send leaves in the radio.
    g_pRadioImage[141] = g_pRadioImage[235] = 3;
    g_pRadioImage[140] = g_pRadioImage[234] = 0;
    const bool takes = Takes(kMobile, 141);
    const ZoneOffResult off = CommitGroupCount(model, 3, 0);
    EXPECT_EQ(off.homeCleared, takes);
    EXPECT_EQ(off.emergencyCleared, takes);
    EXPECT_EQ(model.global.homeZone, takes ? kNoZone : 3);
    EXPECT_EQ(model.global.emergencyGroup, takes ? kNoGroup : 9);
  }
}

// On the layouts that take every setting the records keep, putting back what
// the radio does not take changes nothing, whatever the records hold.
TEST_F(NotTakenEditsTest, NothingIsPutBackOnALayoutThatTakesEverySetting) {
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    Load(TakingAll(family));
    CFamilyModel& model = CurrentModel();
    for (CGroupRecord& g : model.radioData.m_groups) g.flags ^= 0x13;
    for (std::uint8_t& flags : model.radioData.m_zoneFlags) flags ^= 0x11;
    model.global.homeZone = 2;
    model.global.scanResumeTimes ^= 0xFF;
    model.global.extMicSense ^= 0xFF;
    const auto groups = model.radioData.m_groups;
    const auto zones = model.radioData.m_zoneFlags;
    const std::uint8_t resume = model.global.scanResumeTimes;
    RecordsEdited();
    EXPECT_EQ(model.radioData.m_groups, groups);
    EXPECT_EQ(model.radioData.m_zoneFlags, zones);
    EXPECT_EQ(model.global.homeZone, 2);
    EXPECT_EQ(model.global.scanResumeTimes, resume);
  }
}

// The image holds the file of the family shown: the other family's records
// are never put back from it.
TEST_F(NotTakenEditsTest, TheOtherFamilysRecordsAreLeftAlone) {
  Load({kPortable, 0x3F, 0x1A500});
  ReadFactoryLayout(kMobile, 0x3F, 0x38000);
  CFamilyModel& mobile = ModelOf(kMobile);
  for (std::uint8_t& flags : mobile.radioData.m_zoneFlags) flags = zone_flag::kEnabled;
  const auto zones = mobile.radioData.m_zoneFlags;
  std::fill(g_pRadioImage + area::kZoneEnableBits, g_pRadioImage + area::kZoneSecondBits, 0xFF);
  KeepNotTakenSettings(mobile);
  EXPECT_EQ(mobile.radioData.m_zoneFlags, zones);
}

}  // namespace
