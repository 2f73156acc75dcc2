/*
 * Edits of a zone's groups that touch more than one field. Each one finds the zone's absolute
 * group run through GroupRangeOf and refuses or skips groups outside it. The sub-audible setters
 * keep a group's tone types and its two code bytes in step.
 */
#include "model/GroupEdits.h"

#include <algorithm>

#include "model/FamilyModel.h"
#include "model/RadioTakes.h"

ZoneGroupRange GroupRangeOf(const CRadioDataCore& data, int zone) {
  // An invalid zone gives the empty range {0, 0}, so Contains is false for every group and loops
  // run zero times.
  if (!CRadioDataCore::IsValidZone(zone)) return {};
  const int first = data.FirstGroupOf(zone);
  // A first index at or past the last slot gives an empty range at kGroupCount. Otherwise the
  // count is clamped, so End() never passes kGroupCount.
  if (first >= kGroupCount) return {kGroupCount, 0};
  return {first, std::min(data.GetSystemGroupCount(zone), kGroupCount - first)};
}

std::string WhyGroupStaysOff(Family family, int g) {
  if (!SendLeavesOutRecordOfGroupOn(ModelOf(family), g)) return {};
  return "This radio has no place for the settings of " + GroupNumbersText({g}) +
         ": switched on, a send would switch it on with no channel.";
}

bool SwitchGroup(CRadioDataCore& data, int zone, int g, bool on, bool firstChannelOnSwitchOn) {
  if (!GroupRangeOf(data, zone).Contains(g)) return false;
  CGroupRecord& group = data.m_groups[static_cast<std::size_t>(g)];
  const bool wasOn = group.IsEnabled();
  // Only a group going from off to on is checked; a group already on is accepted again.
  if (on && !wasOn && !WhyGroupStaysOff(data.Traits().family, g).empty()) return false;
  if (on) {
    group.Set(group_field::kEnabled, 1);
    if (!wasOn && firstChannelOnSwitchOn) group.Set(group_field::kChannel, 0);
  } else {
    group.Set(group_field::kEnabled, 0);
    std::uint8_t& selected = data.m_selectedGroup[static_cast<std::size_t>(zone)];
    // The selection is 1-based, so group g matches g + 1, and 0 means none.
    if (selected == g + 1) selected = 0;
  }
  data.ZoneRef(zone, zone_field::kRevertGroup).Set(kNoRevertGroup);
  return true;
}

bool SetGroupScanMemory(CRadioDataCore& data, int zone, int g, bool enable) {
  if (!GroupRangeOf(data, zone).Contains(g)) return false;
  SetScanMemory(data.m_groups[static_cast<std::size_t>(g)].flags, enable);
  return true;
}

void SetDefaultScanMemory(CRadioDataCore& data, int zone, bool enable) {
  SetScanMemory(data.m_defaultGroup.bytes[static_cast<std::size_t>(default_group_field::kScanMemory.byte)], enable);
  const ZoneGroupRange range = GroupRangeOf(data, zone);
  // With an invalid zone the range is empty, so only the Default record is written.
  for (int g = range.first; g < range.End(); ++g) SetScanMemory(data.m_groups[static_cast<std::size_t>(g)].flags, enable);
}

std::uint8_t RxSubAudibleType(const CGroupRecord& group) {
  return static_cast<std::uint8_t>(group.Value(group_field::kRxSubAudible));
}
std::uint8_t TxSubAudibleType(const CGroupRecord& group) {
  return static_cast<std::uint8_t>(group.Value(group_field::kTxSubAudible));
}

void SetRxSubAudible(CGroupRecord& group, std::uint8_t type) {
  using namespace group_field;
  const std::uint8_t old = RxSubAudibleType(group);
  group.Set(kRxSubAudible, type);
  if (type == kSubAudibleNone) {
    group.Set(kRxCode, kNoToneCode);
    return;
  }
  group.Set(kRxCode, 0);
  // Example: a group with no receive type and a transmit code of kNoToneCode is given CTCSS (1).
  // Both sides then become type 1 with code 0.
  if (old == kSubAudibleNone && group.Value(kTxCode) == kNoToneCode) {
    group.Set(kTxSubAudible, type);
    group.Set(kTxCode, 0);
  }
}

void SetTxSubAudible(CGroupRecord& group, std::uint8_t type) {
  group.Set(group_field::kTxSubAudible, type);
  group.Set(group_field::kTxCode, type == kSubAudibleNone ? kNoToneCode : 0);
}
