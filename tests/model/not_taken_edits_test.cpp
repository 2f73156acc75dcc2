// Whatever path an edit takes into the records (a Default choice fanned out,
// a count that would switch a zone off, a zone copied), a byte a send to the
// configured radio leaves out keeps the file's value in the file saved after
// it, and so does every part of a setting kept in two places one of which it
// leaves out; every other byte the send takes changes as on a layout that
// takes them all: the file and the radio never part. A zone's on/off, which
// a radio without it takes by the zone's count, is the data's own.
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
#include "model/GlobalRecordFields.h"
#include "model/GroupEdits.h"
#include "model/KeyAssignModel.h"
#include "model/KeyAssignRecord.h"
#include "model/RadioTakes.h"
#include "model/ScreenData.h"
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
    // The portable back light is one choice in bytes 42 and 182.
    {"Back Light", [](CFamilyModel& m) { m.global.backLight = m.global.backLight == 1 ? 0 : 1; }},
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

  // The bits of each image byte that stay as the file has them on the
  // layout: every bit of a byte the radio does not take, and every bit of a
  // setting one of whose parts it does not take (a group's Scan Memory; the
  // pairing of a mobile key pressed and held, the only kind of key choice the
  // paths make; the portable back light), never half of one; but not a zone's on/off, which decides
  // which of the zone's settings open and changes as where the radio takes it.
  static std::vector<std::uint8_t> KeptBits(Family family) {
    std::vector<std::uint8_t> kept(kImageSize);
    for (std::size_t b = 0; b < kImageSize; ++b) kept[b] = Takes(family, static_cast<int>(b)) ? 0 : 0xFF;
    for (int g = 0; g < kGroupCount; ++g) {
      const ImagePlace scan = ScanMemoryPlace(g);
      if (Takes(family, scan.first) && Takes(family, scan.apart)) continue;
      kept[static_cast<std::size_t>(scan.first)] |= static_cast<std::uint8_t>(1 << (g % 8));
      kept[static_cast<std::size_t>(scan.apart)] |= static_cast<std::uint8_t>(1 << (g % 8));
    }
    for (int k = 0; family == kMobile && k < 6; ++k) {
      const int pressed = KeyCodePlace(k).first, held = KeyCodePlace(k + 6).first;
      if (Takes(family, pressed) && Takes(family, held)) continue;
      kept[static_cast<std::size_t>(pressed)] = kept[static_cast<std::size_t>(held)] = 0xFF;
    }
    const ImagePlace light = PlaceOf(global::kBackLight, family);
    if (light.apart >= 0 && !(Takes(family, light.first) && Takes(family, light.apart))) {
      kept[static_cast<std::size_t>(light.first)] = kept[static_cast<std::size_t>(light.apart)] = 0xFF;
    }
    for (int z = 0; z < kZoneCount; ++z) {
      const BitPos on = PairSwappedBit(z);
      kept[area::kZoneEnableBits + on.byte] &= static_cast<std::uint8_t>(~(1 << on.bit));
    }
    return kept;
  }
};

TEST_F(NotTakenEditsTest, EveryEditPathKeepsWhatTheRadioDoesNotTakeAndChangesWhatItTakes) {
  for (const Layout& layout : kLeavingOut) {
    const Bytes fullUnedited = Saved(TakingAll(layout.family), nullptr);
    const Bytes unedited = Saved(layout, nullptr);
    const std::vector<std::uint8_t> kept = KeptBits(layout.family);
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
        EXPECT_EQ((edited[b] ^ unedited[b]) & ~kept[b], (full[b] ^ fullUnedited[b]) & ~kept[b]) << "taken byte " << b;
        EXPECT_EQ(edited[b] & kept[b], unedited[b] & kept[b]) << "byte " << b << ": bits the radio does not take";
      }
      EXPECT_TRUE(msgs_.texts().empty()) << msgs_.texts().front();
    }
  }
}

// The cases as a technician met them on a radio of 64 words (mobile on
// flash 0x38000, portable on 0x1A500): Enable in zone 2's Scan Memory Default
// column leaves both halves of every group's Scan Memory as the file has them
// (before, the flash half changed and the groups showed "Dealer", which no
// control offers, and a send wrote it); 0 typed as zone 4's count switches
// the zone off, and Enable switches it on again, so it takes a new count
// (before, the radio's lack of the zone's on/off kept zone 4 on, and a zone
// off in the file could never be switched on).
TEST_F(NotTakenEditsTest, ScanMemoryStaysWholeAndAZoneSwitchesOnAndOffOnA64WordRadio) {
  for (const Layout& small : {Layout{kMobile, 0x3F, 0x38000}, Layout{kPortable, 0x3F, 0x1A500}}) {
    SCOPED_TRACE(NameOf(small));
    const Bytes unedited = Saved(small, nullptr);
    ASSERT_EQ(unedited[150], 0xFF);
    ASSERT_EQ(unedited[143], 0x0F);

    for (const EditPath* scanPath : {&kPaths[0], &kPaths[1]}) {
      SCOPED_TRACE(scanPath->name);
      const Bytes scan = Saved(small, scanPath);
      EXPECT_EQ(scan[150], unedited[150]) << "word 75, which the send does not write";
      EXPECT_EQ(scan[614], unedited[614]) << "the flash half, which a send writes";
      for (int g = 4; g < 7; ++g)
        EXPECT_STREQ(ScanMemoryText(CurrentModel().radioData.m_groups[static_cast<std::size_t>(g)].flags), "Disable");
    }

    Load(small);
    CFamilyModel& model = CurrentModel();
    const ZoneOffResult off = CommitGroupCount(model, 3, 0);
    RecordsEdited();
    EXPECT_EQ(off.count.count, 0);
    EXPECT_FALSE(model.radioData.IsZoneEnabled(3));
    EXPECT_TRUE(g_dataFile.SaveDataFile(dir_.File("zero.dat")));
    const Bytes zero = ReadWholeFile(dir_.File("zero.dat"));
    EXPECT_EQ(zero[area::kZoneGroupCounts + 3], 0) << "the count, which a send writes";

    // Zone 4 again, and zone 6, off in the file: each switched on takes a count and its groups.
    for (const int zone : {3, 5}) {
      EXPECT_TRUE(EnableZone(model, zone));
      RecordsEdited();
      EXPECT_TRUE(model.radioData.IsZoneEnabled(zone));
      CommitGroupCount(model, zone, 2);
      RecordsEdited();
      EXPECT_TRUE(model.radioData.IsZoneEnabled(zone));
      EXPECT_EQ(model.radioData.GetSystemGroupCount(zone), 2);
    }
    EXPECT_TRUE(g_dataFile.SaveDataFile(dir_.File("two.dat")));
    const Bytes two = ReadWholeFile(dir_.File("two.dat"));
    EXPECT_EQ(two[area::kZoneGroupCounts + 3], 2);
    EXPECT_EQ(two[area::kZoneGroupCounts + 5], 2);
    EXPECT_TRUE(msgs_.texts().empty()) << msgs_.texts().front();
  }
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
  for (std::uint8_t& flags : mobile.radioData.m_zoneFlags) flags = zone_flag::kEnabled | zone_flag::kSetting4;
  const auto zones = mobile.radioData.m_zoneFlags;
  std::fill(g_pRadioImage + area::kZoneSecondBits, g_pRadioImage + area::kGroupBits1, 0xFF);
  KeepNotTakenSettings(mobile);
  EXPECT_EQ(mobile.radioData.m_zoneFlags, zones);
}

// What the pages show of a zone's groups is what a radio of the configured
// layout holds once the data is sent and read back, on every layout a
// factory file can select: the send is what it takes of the packed image
// (WhyRadioDoesNotTake), laid over a radio that holds other values, and the
// read unpacks the radio's memory.
std::vector<Layout> EveryLayout() {
  std::vector<Layout> all;
  for (const int end : {0x7F, 0x3F}) {
    for (const std::uint32_t flash : {0x38000u, 0x1A500u, 0x1B400u, 0x1DC00u}) all.push_back({kMobile, end, flash});
    for (const std::uint32_t flash : {0x1A500u, 0x1B400u, 0x1DC00u}) all.push_back({kPortable, end, flash});
  }
  return all;
}

// What a zone looks like on the zone page.
struct ZoneShown {
  bool on;
  int count;
  bool operator==(const ZoneShown&) const = default;
};
std::vector<ZoneShown> ZonesShown() {
  const CRadioDataCore& data = CurrentModel().radioData;
  std::vector<ZoneShown> zones;
  for (int z = 0; z < kZoneCount; ++z) zones.push_back({data.IsZoneEnabled(z), data.GetSystemGroupCount(z)});
  return zones;
}

class SentAndReadBackTest : public ::testing::Test {
protected:
  FreshProgramState fresh_;
  TempDir dir_;
  ScriptedMessages msgs_;

  // The family's try file loaded on the layout, as a start with its factory file does.
  void Load(const Layout& l) {
    ResetProgramState();
    ASSERT_TRUE(AllocateRadioImage());
    ReadFactoryLayout(l.family, l.eepromEnd, l.flash);
    const std::string file = std::string(RP58_SOURCE_DIR) +
                             (l.family == kPortable ? "/tests/data/try-portable-vhf.P58" : "/tests/data/try-mobile-uhf.K58");
    ASSERT_EQ(g_dataFile.LoadDataFile(file, dir_.path()), 1);
    radio_.assign(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  }

  // The records packed and sent to the radio, whose memory is then read back
  // into the records. False when the pack refused.
  bool SendAndReadBack() {
    std::vector<std::uint8_t> packed(g_pRadioImage, g_pRadioImage + kImageBufferSize);
    if (PackScreensToImage(packed.data()) == 0) return false;
    const Family family = CurrentModel().family;
    for (int b = 0; b < static_cast<int>(kImageSize); ++b)
      if (WhyRadioDoesNotTake(family, {b, 1}).empty()) radio_[static_cast<std::size_t>(b)] = packed[static_cast<std::size_t>(b)];
    std::copy(radio_.begin(), radio_.end(), g_pRadioImage);
    UnpackImageToScreens(g_pRadioImage);
    return true;
  }

  std::vector<std::uint8_t> radio_;  // the radio's memory, as the image lays it out
};

// Zone 5 switched on with 2 groups and zone 3 switched off read back as the
// page showed them on every layout, also where the radio keeps no on/off
// for a zone (word 71 past what a send writes) and its own says every zone
// is off: such a radio takes a zone by its count, and the read shows it so.
// Before, the read showed zone 5 "Disable" with its count greyed.
TEST_F(SentAndReadBackTest, AZoneSwitchedOnOrOffReadsBackAsThePageShowedIt) {
  for (const Layout& l : EveryLayout()) {
    SCOPED_TRACE(NameOf(l));
    Load(l);
    CFamilyModel& model = CurrentModel();
    if (!RadioKeepsZoneOnOff(l.family, 4))
      for (std::size_t b = area::kZoneEnableBits; b < area::kZoneEnableBits + 4; ++b) radio_[b] = 0xFF;
    EnableZone(model, 4);
    RecordsEdited();
    CommitGroupCount(model, 4, 2);
    RecordsEdited();
    DisableZone(model, 2);
    RecordsEdited();
    const std::vector<ZoneShown> shown = ZonesShown();
    ASSERT_TRUE(shown[4].on);
    ASSERT_FALSE(shown[2].on);
    ASSERT_TRUE(SendAndReadBack());
    EXPECT_EQ(ZonesShown(), shown);
    EXPECT_EQ(RadioKeepsZoneOnOff(l.family, 4), ZoneOnOffTip(l.family, 4).empty());
  }
}

// The streamed mobile radio: a send carries the group bits and the records of
// groups 1 to 64 only. Raising zone 1's count from 4 to 62 would move zones
// 2-4's groups, switched on, to groups 63 to 68: refused, naming 65 to 68,
// and nothing moves (before, the send then left groups 65 to 68 on in the
// radio with no channel). A group of 65 on is never switched on by its
// on/off cell, and data that has one on (as a file could) is not sent: the
// send's check names it before anything is written.
TEST_F(SentAndReadBackTest, NoGroupGoesOnWhereASendLeavesOutItsRecord) {
  Load({kMobile, 0x7F, 0x1DC00});
  CFamilyModel& model = CurrentModel();
  CRadioDataCore& data = model.radioData;
  const auto groups = data.m_groups;
  const auto counts = data.m_groupCounts;
  const GroupCountResult refused = SetGroupCount(model, 0, 62);
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.stranded, (std::vector<int>{64, 65, 66, 67}));
  EXPECT_EQ(StrandedGroupsText(refused.stranded),
            "This count would move groups of later zones to groups 65 to 68, where this radio has no place for their "
            "settings: a send would leave them out, and switch on with no channel those that are on. The count "
            "stays as it was.");
  EXPECT_EQ(data.m_groups, groups);
  EXPECT_EQ(data.m_groupCounts, counts);
  EXPECT_FALSE(CommitGroupCount(model, 0, 62).count.changed);
  // Up to the last group whose record a stream carries, the count is taken.
  EXPECT_EQ(SetGroupCount(model, 0, 58).count, 58);
  RecordsEdited();
  EXPECT_EQ(GroupsOnWithoutRecord(model), std::vector<int>{});

  // Zone 4, the last with groups, takes groups 61 to 68: its groups of 65 on stay off.
  ASSERT_EQ(SetGroupCount(model, 3, 5).count, 5);
  RecordsEdited();
  ASSERT_EQ(GroupRangeOf(data, 3).End(), 68);
  EXPECT_FALSE(SwitchGroup(data, 3, 65, true, true));
  EXPECT_FALSE(data.m_groups[65].IsEnabled());
  EXPECT_EQ(WhyGroupStaysOff(kMobile, 65),
            "This radio has no place for the settings of group 66: switched on, a send would switch it on with no "
            "channel.");
  EXPECT_TRUE(SwitchGroup(data, 3, 63, true, true));
  EXPECT_EQ(WhyGroupStaysOff(kMobile, 63), "");
  EXPECT_EQ(GroupsOnWithoutRecordRefusal(model), "");

  data.m_groups[65].flags |= group_flag::kEnabled;
  data.m_groups[66].flags |= group_flag::kEnabled;
  EXPECT_EQ(GroupsOnWithoutRecordRefusal(model),
            "Groups 66 and 67 are switched on, but this radio has no place for their settings: a send would switch "
            "them on with no channel. Switch them off, or give the zones fewer groups, and send again.");
  EXPECT_EQ(GroupNumbersText({2, 64, 65, 66, 67, 69, 70}), "groups 3, 65 to 68, 70 and 71");
}

// No layout but the stream's leaves out a record whose on bit it writes,
// but the portable 0x1DC00 radio, whose last flash block holds its tune
// points where groups 249 and 250 would be: nothing changes on the others.
TEST_F(SentAndReadBackTest, OnlyTheStreamAndTheSmallPortableSendOnBitsWithoutRecords) {
  for (const Layout& l : EveryLayout()) {
    SCOPED_TRACE(NameOf(l));
    Load(l);
    std::vector<int> left;
    for (int g = 0; g < kGroupCount; ++g)
      if (SendLeavesOutRecordOfGroupOn(CurrentModel(), g)) left.push_back(g);
    const bool streamed = l.family == kMobile && l.flash == 0x1DC00;
    if (streamed) {
      EXPECT_EQ(left.size(), 250u - 64u);
      EXPECT_EQ(left.front(), 64);
    } else if (l.family == kPortable && l.flash == 0x1DC00) {
      EXPECT_EQ(left, (std::vector<int>{248, 249}));
    } else {
      EXPECT_EQ(left, std::vector<int>{});
    }
  }
}

// Whatever an edit wrote into the records of groups whose slots a send
// leaves out (a Default fanned out, a count that freed them), the records
// stay as the file has them once the edit ends; the records a send writes
// keep the edit. Before, a Default pick on the streamed radio's zone
// reaching group 65 changed its greyed Compander and TX Inhibit.
TEST_F(SentAndReadBackTest, RecordsASendLeavesOutStayAsTheFileHasThem) {
  Load({kMobile, 0x7F, 0x1DC00});
  CFamilyModel& model = CurrentModel();
  CRadioDataCore& data = model.radioData;
  ASSERT_EQ(SetGroupCount(model, 3, 60).count, 60);
  RecordsEdited();
  const auto fileGroups = data.m_groups;
  for (int g = GroupRangeOf(data, 3).first; g < GroupRangeOf(data, 3).End(); ++g) {
    data.m_groups[static_cast<std::size_t>(g)].settings[group_byte::kOptions0] ^= 0x18;
    data.m_groups[static_cast<std::size_t>(g)].SetTag("EDITED");
  }
  RecordsEdited();
  for (int g = GroupRangeOf(data, 3).first; g < GroupRangeOf(data, 3).End(); ++g) {
    const auto i = static_cast<std::size_t>(g);
    if (g >= 64)
      EXPECT_EQ(data.m_groups[i], fileGroups[i]) << "group " << g + 1;
    else
      EXPECT_NE(data.m_groups[i], fileGroups[i]) << "group " << g + 1;
  }
}

}  // namespace
