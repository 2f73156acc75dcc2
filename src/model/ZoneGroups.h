#pragma once
// The zones' share of the one table of 250 group records: each zone owns a
// run of consecutive records, in zone order, so changing one zone's count
// moves every later zone's records. These functions keep the records, the
// counts, the free-record counter, the zone flags and every reference to a
// group (radio-wide pairs, selected groups) consistent; the zone pages only
// word the result.
#include <cstdint>
#include <string>
#include <vector>

#include "model/RadioImage.h"

class CFamilyModel;
class CRadioDataCore;

// What a zone's format (zone_field::kFormat) makes it. Kinds 0 and 3
// are neither: pages show them as not conventional, and writes meant for LTR
// zones skip them.
enum class ZoneKind : int { kOther = 0, kLtr = 1, kConventional = 2 };
ZoneKind ZoneKindOf(const CRadioDataCore& data, int zone);

// Five zone columns: the first shown zone lies in 0..27.
inline constexpr int kZoneColumns = 5;
int ClampFirstZone(int zone);

// Set when the Enable choice switched a zone from off to on, else clear; the
// group pages read it.
extern bool g_newlyEnabledSystem;

// Record g as a fresh group of `zone`: default settings for the zone's
// format, tag "GROUP%3.3d" of g + 1. The flags are the caller's.
void InitDefaultGroupRecord(CRadioDataCore& data, int g, int zone);

// Whether `zone` can hold n groups beside the other zones' (n up to the free
// records plus its own).
bool GroupCountFits(const CRadioDataCore& data, int zone, int n);

struct GroupCountResult {
  bool refused = false;  // more than fit, or groups stranded: nothing changed
  bool changed = false;  // a count, record, flag or reference changed
  bool keptOne = false;  // 0 asked of the only zone with groups: it keeps one
  int count = 0;         // the zone's count afterwards
  // Refused: where the count would move later zones' groups from slots a
  // send writes to slots whose records it leaves out.
  std::vector<int> stranded;
};

// What the zone page says of a count refused for `stranded`.
std::string StrandedGroupsText(const std::vector<int>& stranded);

// Gives `zone` n groups (a negative n is 0). Later zones' records move as
// whole records, records the zone gains or frees get the defaults (flags 0),
// the zone's Revert Group becomes none when its count changes, its flag bit 0
// follows the count (on every layout: a radio without the zone's on/off
// takes the zone by its count), and every group reference follows its group
// (one to a removed group becomes none). Whatever of this lies where the
// configured radio takes nothing stays as the file has it
// (KeepNotTakenSettings). A count that would move a group from a slot a
// send writes to one whose record it leaves out is refused (stranded).
GroupCountResult SetGroupCount(CFamilyModel& model, int zone, int n);

// What switching a zone's groups off cleared of the radio-wide zones.
struct ZoneOffResult {
  GroupCountResult count;
  bool emergencyCleared = false;  // "Delete Emergency System %d"
  bool homeCleared = false;       // "Delete Home System %d"
};

// A count commit: SetGroupCount, then, when the zone is left without
// groups, the Emergency and Home System naming it become none where the
// radio takes them.
ZoneOffResult CommitGroupCount(CFamilyModel& model, int zone, int n);
// "Disable": the same with a count of 0.
ZoneOffResult DisableZone(CFamilyModel& model, int zone);
// "Enable": sets the zone's in-use flag; true when that switched it on.
bool EnableZone(CFamilyModel& model, int zone);

// Whether the configured radio of the family keeps an on/off for the zone
// (a send writes its bit). One that keeps none takes a zone with groups as
// switched on and one without as switched off: the count is its on/off.
bool RadioKeepsZoneOnOff(Family family, int zone);

// Takes each zone the radio keeps no on/off for as that radio does: on with
// groups, off without. Every unpack ends so, so the pages show a zone as the
// radio a send reaches holds it, and a read shows what the send left.
void TakeZonesOnAsRadioDoes(CFamilyModel& model);

// What a zone's Enable cell says where the configured radio keeps no on/off
// for the zone (a send leaves out its bit): what the radio goes by instead.
// Empty where the radio takes the bit.
std::string ZoneOnOffTip(Family family, int zone);
