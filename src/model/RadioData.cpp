/*
 * Keeps one radio family's groups, zones, display texts, tuning bytes, adjustment header and
 * channels, and moves them between these records and a flat image byte buffer. Loading unpacks the
 * zone, text and flag areas in LoadZonesFromImage, then groups, channels and adjustment data slot
 * by slot. Writing goes back through StoreGroup, ValidateBeforeWrite (zone checks first, then the
 * zone, text and bit-array areas), StoreChannel and StoreAdjustmentData. The zones' group counts
 * split the 250 group slots into consecutive runs, one per zone in zone order, and FirstGroupOf,
 * ZoneOfGroup, the checks and the pick lists all work from those runs. What differs between the
 * mobile and portable families comes from the RadioFamilyTraits object the constructors pass in.
 */
#include "model/RadioData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/ConfigFile.h"
#include "model/FamilyModel.h"
#include "model/MessageBox.h"
#include "model/ZoneGroups.h"

namespace {

// Fixed first eight bytes of the first mobile adjustment rows; both bands.
const std::uint8_t kMobileDefaultRows[8][8] = {
    {0, 0, 139, 133, 0, 0, 26, 3}, {0, 0, 137, 132, 0, 0, 19, 2}, {0, 0, 134, 131, 0, 0, 13, 1},
    {0, 0, 131, 129, 0, 0, 8, 1},  {0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 2, 1, 0, 0, 136, 130},
    {0, 0, 5, 2, 0, 0, 140, 132},  {0, 0, 8, 4, 0, 0, 143, 133},
};

// Holds one fewer entry than kStatusTextCount: SetZoneDefaults takes the fifteenth text from the
// family traits instead, so the mobile gets "- P A  -" and the portable an empty text.
const char* const kStatusTextDefaults[kStatusTextCount - 1] = {
    "-CALLED-", "-TAKARD-", "-TXSAVE-", "- SCAN -", "-Z SCAN-", "- SKIP -", "- STOP -",
    "-DW ON -", "-DW OFF-", "-FDW ON-", "-TA ON -", "-TA OFF-", "-TS ON -", "-TS OFF-",
};

// Messages of the write checks; the ones with %d go through Format with the 1-based zone number,
// so zone index 0 reads as System 1.
const char* const kInterconnectIdMissing =
    "Please set up the Interconnect ID or disable the Phone Interconnect function.";
const char* const kConnectDialMissing = "Please set up the Connect Dial or disable the Phone Interconnect function.";
const char* const kHomeChannelMissing = "Home Channel of SYS # %d has not been programmed";
const char* const kBadBlockDecode = "LTR Block decode Start ID must be less than Block decode End ID on System %d ";
const char* const kToneMissing = "Please set up the CTCSS/DCS information or disable the Horn alert function.";
const char* const kQalsDcsMissing = "DCS code not been programmed for the QALS function on System %d";

// Highest block-decode ID a pair may end on; kNoBlockId in both bytes means the pair is off.
inline constexpr int kMaxBlockId = 250;
inline constexpr std::uint8_t kNoBlockId = 0xFF;

// snprintf truncates anything past 127 characters; the patterns used here stay far shorter.
std::string Format(const char* pattern, int value) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

void ShowPlain(const std::string& text) { ShowMessageBox(text, kMsgOk); }

// A block-decode ID pair passes when off (both 0xFF) or 1 <= start <= end <= 250.
bool IsBlockPairValid(std::uint8_t start, std::uint8_t end) {
  if (start == kNoBlockId && end == kNoBlockId) return true;
  // Traced: (10, 10) passes; (0, 5) fails on the zero start; (0xFF, 5) fails because start > end;
  // (5, 0xFF) fails because 255 > 250.
  return start != 0 && start <= end && end <= kMaxBlockId;
}

// Zone byte 1 of a damaged image: a zero nibble becomes 6.
std::uint8_t RepairTimerByte(std::uint8_t value) {
  // A zero high nibble gets 6 and the low nibble is kept, so 0x05 becomes 0x65.
  if (value < 16) value = static_cast<std::uint8_t>((value & 15) | 0x60);
  // A zero low nibble becomes 6 (the mask only keeps bits that are already zero there), so 0x40
  // becomes 0x46 and 0x00 goes through both steps to 0x66.
  if ((value & 0x0F) == 0) value = static_cast<std::uint8_t>((value & 0xF6) | 6);
  return value;
}

// The repeater-list index that zone byte 2 names, or -1 when it names none
// inside the zone's list. Home 0 names index 0, as the radio expects.
int HomeListIndex(int home) {
  // Home 1..20 names list index 0..19; home 20 gives 19 and home 21 gives -1.
  if (home == 0) return 0;
  return home <= kRepeatersPerZone ? home - 1 : -1;
}

}  // namespace

// Fields follow RadioFamilyTraits in order: family, default model code, tuning area, 16 tuning
// bytes, LTR option byte, second zone bytes written as zeros, last status text, UHF then VHF
// adjustment defaults, and 8 fixed default rows.
const RadioFamilyTraits kMobileFamilyTraits = {
    kMobile,
    kFamilyMobileUhf,
    area::kMobileTuning,
    16,
    42,
    false,
    "- P A  -",
    {4700, {100, 40, 35}, {4500, 4550, 4600, 4650, 4700, 4750, 4800, 4850, 4900}},
    {1620, {100, 40, 35}, {1500, 1530, 1560, 1590, 1620, 1650, 1680, 1710, 1740}},
    8,
    kMobileDefaultRows,
};

// The portable adjustment rows start all zero: every offset they hold is a
// signed correction, and zero leaves the band tables' values as they are.
const RadioFamilyTraits kPortableFamilyTraits = {
    kPortable,
    kFamilyPortableUhf,
    area::kPortableTuning,
    14,
    10,
    true,
    "",
    {4701, {124, 19, 10}, {4500, 4550, 4600, 4650, 4700, 4770, 4830, 4898, 4970}},
    {1610, {100, 54, 47}, {1480, 1510, 1550, 1580, 1610, 1650, 1680, 1740, 1770}},
    0,
    nullptr,
};

// The object keeps only a pointer to the band record, so that record must outlive it; these
// default constructors use the family model's own band record.
CMobileRadioData::CMobileRadioData() : CMobileRadioData(g_mobileModel.records.band) {}
CMobileRadioData::CMobileRadioData(const CBandRecord& band) : CRadioData(kMobileFamilyTraits, band) {}
CPortableRadioData::CPortableRadioData() : CPortableRadioData(g_portableModel.records.band) {}
CPortableRadioData::CPortableRadioData(const CBandRecord& band) : CRadioData(kPortableFamilyTraits, band) {}


// Copies exactly kTextLength bytes, because image texts carry no terminator, and then places the
// terminator itself.
void CopyImageText(Text9& text, const std::uint8_t* from) {
  std::memcpy(text.data(), from, kTextLength);
  text[kTextLength] = 0;
}

// The zero fill pads short values and keeps the last element as the terminator; values longer than
// kTextLength are cut off.
void SetText(Text9& text, const char* value) {
  text.fill(0);
  std::memcpy(text.data(), value, strnlen(value, kTextLength));
}

// Stores only a pointer, so the traits object must outlive this one; the two traits objects here
// are globals.
CRadioDataCore::CRadioDataCore(const RadioFamilyTraits& traits) : traits_(&traits) {}

// An out-of-range zone reads as disabled instead of indexing past m_zoneFlags.
bool CRadioDataCore::IsZoneEnabled(int zone) const {
  return IsValidZone(zone) && (m_zoneFlags[zone] & zone_flag::kEnabled);
}

bool CRadioDataCore::IsLtrZone(int zone) const {
  return IsValidZone(zone) && ZoneValue(zone, zone_field::kFormat) == static_cast<std::uint32_t>(ZoneKind::kLtr);
}

// An out-of-range zone counts as having no groups.
int CRadioDataCore::GetSystemGroupCount(int zone) const { return IsValidZone(zone) ? m_groupCounts[zone] : 0; }

int CRadioDataCore::FirstGroupOf(int zone) const {
  int first = 0;
  // Counts are summed into an int and the loop stops at kZoneCount, so a zone number past 31 gets
  // the sum of every count. Counts 3 and 5 give FirstGroupOf(2) = 8.
  for (int z = 0; z < zone && z < kZoneCount; ++z) first += m_groupCounts[z];
  return first;
}

unsigned CRadioDataCore::GroupIndex(int zone, int n) const {
  // n is 1-based within the zone, and the result is 1-based and absolute. If the zone's first slot
  // is 8, n = 1 gives 9.
  if (n == 0 || !IsValidZone(zone)) return 0;
  return static_cast<unsigned>(n + FirstGroupOf(zone));
}

int CRadioDataCore::ZoneOfGroup(int g) const {
  int end = 0;
  for (int z = 0; z < kZoneCount; ++z) {
    end += m_groupCounts[z];
    // A zone with count 0 never owns a slot, because end does not grow there. Counts 3, 5, 0, ...
    // put g 0..2 in zone 0, g 3..7 in zone 1, and g 8 in none (-1).
    if (end > g) return z;
  }
  return -1;
}

void CRadioDataCore::ClearGroupFlags(int g, std::uint8_t bits) {
  if (g < 0 || g >= kGroupCount) return;
  m_groups[g].flags &= static_cast<std::uint8_t>(~bits);
}

int CRadioDataCore::SumGroupCounts() const {
  int total = 0;
  for (std::uint8_t count : m_groupCounts) total += count;
  return total;
}

// Sets the zone 0 run to all 250 slots and the free and assigned totals to match; every other zone
// is left with no groups.
void CRadioDataCore::GiveZone0AllGroups() {
  m_groupCounts.fill(0);
  m_groupCounts[0] = kGroupCount;
  m_assignedGroups = kGroupCount;
  m_freeGroups = 0;
}

void CRadioDataCore::DisableUnassignedGroups() {
  // The repair runs first so the sum below is at most 250. With counts summing to 240, slots
  // 240..249 lose kEnabled; with a sum of 250, no slot does.
  if (SumGroupCounts() > kGroupCount) GiveZone0AllGroups();
  for (int g = SumGroupCounts(); g < kGroupCount; ++g) ClearGroupFlags(g, group_flag::kEnabled);
}

void CRadioDataCore::InitSystem(int zone, int mode) {
  if (!IsValidZone(zone)) return;
  // Byte k of this table goes to setting byte k of the zone, the same order as the image record.
  static constexpr std::uint8_t kConventional[kZoneByteCount] = {0, 0x66, 0, 0, 0, 0, 0, 0,
                                                                 0, 0,    0xFF, 0xF0, 0x88, 0, 0, 0};
  // Not static: byte 9 is replaced by the family's LTR option byte on every call.
  std::uint8_t ltr[kZoneByteCount] = {0, 0x66, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      17, 0, 0xFF, 0xF0, 0x84, 40, 4, 10};
  ltr[zone_byte::kLtrOption] = traits_->ltrOptionByte;
  // Only kZoneModeConventional picks the conventional table; any other mode value builds an LTR
  // zone.
  const std::uint8_t* bytes = mode == kZoneModeConventional ? kConventional : ltr;
  for (int k = 0; k < kZoneByteCount; ++k) m_zoneBytes[k][zone] = bytes[k];
  // The repeater list is emptied in either mode; 0x3FF in each word names no channel.
  m_repeaters[zone].fill(repeater_word::kEmpty);
}

void CRadioDataCore::ResetSystemGroups(int zone) {
  if (!IsValidZone(zone)) return;
  const int first = FirstGroupOf(zone);
  // The end is clamped to 250, so counts from a damaged image cannot index past m_groups.
  const int end = std::min(first + m_groupCounts[zone], kGroupCount);
  const bool ltr = IsLtrZone(zone);
  // Each record receives whether the zone is LTR, so LTR and conventional groups take their own
  // reset.
  for (int g = first; g < end; ++g) m_groups[g].ResetSettings(ltr);
}

// ---------------------------------------------------------------- load

void CRadioDataCore::LoadZonesFromImage(const std::uint8_t* image) {
  // The product code byte is the high half; ChannelContext reads it back with >> 8.
  m_productWord = static_cast<std::uint32_t>(image[area::kProductCode] << 8 | image[area::kIdentWord]);
  m_channelCount = kChannelCount;
  m_groupSlots = kGroupCount;
  m_maxGroups = kGroupCount;
  m_zoneCount = kZoneCount;
  m_freeGroups = kGroupCount;
  m_spare0 = 0;

  // In every flag bit array a set bit means the setting is off, so each flag is the inverse of its
  // array bit.
  for (int g = 0; g < kGroupCount; ++g) {
    std::uint8_t& flags = m_groups[g].flags;
    // Assignment, not OR: the flags of a previous radio never survive a load.
    flags = GetBitLsb(image + area::kGroupBits4, g) ? 0 : group_flag::kSetting4;
    if (GetBitLsb(image + area::kGroupBits0, g))
      flags &= 0xF0;
    else
      flags |= group_flag::kEnabled;
    if (GetBitLsb(image + area::kGroupBits1, g))
      flags &= static_cast<std::uint8_t>(~group_flag::kSetting1);
    else
      flags |= group_flag::kSetting1;
  }

  for (int z = 0; z < kZoneCount; ++z) {
    std::uint8_t& flags = m_zoneFlags[z];
    // Zone bits use the pair-swapped layout, with the same inverted meaning as the group arrays.
    flags = GetPairSwappedBit(image + area::kZoneSecondBits, z) ? 0 : zone_flag::kSetting4;
    if (GetPairSwappedBit(image + area::kZoneEnableBits, z))
      flags &= static_cast<std::uint8_t>(~zone_flag::kEnabled);
    else
      flags |= zone_flag::kEnabled;
  }

  CopyImageText(m_powerOnText, image + area::kPowerOnText);
  for (int z = 0; z < kZoneCount; ++z) CopyImageText(m_zoneNames[z], image + area::kZoneNames + kTextLength * z);
  for (int t = 0; t < kStatusTextCount; ++t)
    CopyImageText(m_statusTexts[t], image + area::kStatusTexts + kTextLength * t);

  // Group counts, summed wide: an image whose counts pass 250 (one count or
  // their sum) gets the same repair as one that assigns no group at all.
  std::memcpy(m_groupCounts.data(), image + area::kZoneGroupCounts, kZoneCount);
  const int total = SumGroupCounts();
  // The free count is clamped at 0 here; if the repair below runs, it overwrites both totals
  // anyway. A sum of 300 ends with 250 assigned to zone 0 and 0 free.
  m_freeGroups = std::max(0, kGroupCount - total);
  m_assignedGroups = total;
  if (total > kGroupCount || total == 0) GiveZone0AllGroups();

  // A selected group outside the zone's own groups reads as none.
  for (int z = 0; z < kZoneCount; ++z) {
    const std::uint8_t within = image[area::kZoneSelectedGroup + z];
    // The image holds a 0-based index within the zone, and the record holds an absolute 1-based
    // group. With first slot 3 and count 5, index 2 gives 6 and index 5 gives 0. After the repair
    // above no count exceeds 250, so the 0xFF that ValidateBeforeWrite writes reads back as none.
    m_selectedGroup[z] = within < m_groupCounts[z] ? static_cast<std::uint8_t>(FirstGroupOf(z) + within + 1) : 0;
    m_secondZoneBytes[z] = image[area::kZoneSecondByte + z];
  }

  for (int z = 0; z < kZoneCount; ++z) {
    const std::uint8_t* record = image + ZoneRecordOffset(z);
    // The record is stored zone by zone, but m_zoneBytes keeps byte k of all zones in row k, so
    // the copy transposes.
    for (int k = 0; k < kZoneByteCount; ++k) m_zoneBytes[k][z] = record[zone_slot::kBytes + k];
    // The timer byte is repaired so that neither of its timeout nibbles is ever zero after a load.
    m_zoneBytes[zone_byte::kTimer][z] = RepairTimerByte(m_zoneBytes[zone_byte::kTimer][z]);
    for (int r = 0; r < kRepeatersPerZone; ++r)
      m_repeaters[z][r] = GetBE16(record + zone_slot::kRepeaterWords + 2 * r);
  }
}

void CRadioDataCore::LoadGroup(int g, const std::uint8_t* image) {
  if (g < 0 || g >= kGroupCount) return;
  // Out-of-range groups are ignored, so a caller may loop without checking.
  m_groups[g].LoadSlot(image + GroupOffset(g));
}

// ---------------------------------------------------------------- write

int CRadioDataCore::StoreGroup(const CFamilyModel& model, int g, std::uint8_t* image) {
  if (g < 0 || g >= kGroupCount) return 0;
  CGroupRecord& group = m_groups[g];
  // Only enabled portable groups are checked; mobile groups and disabled slots go straight to
  // storage.
  if (IsPortableFamily() && group.IsEnabled()) {
    // A slot that no zone owns is never used by the radio and is not tested.
    const int zone = ZoneOfGroup(g);
    if (zone >= 0) {
      const bool toneSet = IsToneProgrammed(group.Tone());
      // A busy lockout value of 2 or more needs a tone.
      if (group.Value(group_field::kBusyLockout) >= 2 && !toneSet) {
        ShowPlain(kToneMissing);
        return 0;
      }
      // Call alert needs a tone only on conventional zones; LTR zones are exempt.
      if (!IsLtrZone(zone) && group.Value(group_field::kCallAlert) && !toneSet) {
        ShowPlain(kToneMissing);
        return 0;
      }
      const std::uint32_t rx = group.Value(group_field::kRxSubAudible);
      const std::uint32_t tx = group.Value(group_field::kTxSubAudible);
      // QALS needs DCS, plain or inverted, on receive and transmit both. DCS on one side only is
      // refused.
      const bool dcsForQals =
          (rx == kSubAudibleDcs || rx == kSubAudibleDcsInvert) && (tx == kSubAudibleDcs || tx == kSubAudibleDcsInvert);
      if (group.Value(group_field::kQals) && !dcsForQals) {
        // Each refusal returns before the record or the slot has been touched.
        ShowPlain(Format(kQalsDcsMissing, zone + 1));
        return 0;
      }
    }
  }
  // With an encryption option board (low three bits equal to 3) the mobile encryption field is
  // cleared in the record itself, not only in the slot.
  if (!IsPortableFamily() && (model.global.optionBoard & 0x07) == kOptionBoardEncryption)
    group.Set(group_field::kMobileEncryption, 0);
  group.Set(group_field::kClearedOnStore, 0);

  std::uint8_t* slot = image + GroupOffset(g);
  // The whole slot is written first; the portable step below then rewrites only the options byte
  // from a cleared copy, so the other bytes of the copy never reach the image.
  group.StoreSlot(slot);
  if (IsPortableFamily()) {
    // The portable radio has neither ANI Monitor nor the high function bit
    // in byte 1; the record keeps what a page set.
    CGroupRecord stored = group;
    stored.Set(group_field::kAniMonitor, 0);
    stored.Set(group_field::kFunctionHighCode1139, 0);
    slot[group_slot::kSettings + group_byte::kOptions1] = stored.settings[group_byte::kOptions1];
  }
  return 1;
}

bool CRadioDataCore::CheckZones(const CFamilyModel& model) const {
  // Looked up once: without a phone key on the radio, no zone's interconnect is checked.
  const bool phoneKey = model.keys.HasCode(kKeyFunctionPhone);
  for (int z = 0; z < kZoneCount; ++z) {
    if (!IsZoneEnabled(z)) continue;
    const bool ltr = IsLtrZone(z);
    const auto byte = [&](int k) { return m_zoneBytes[k][z]; };
    if (phoneKey && ZoneValue(z, zone_field::kPhoneInterconnect)) {
      // An LTR zone needs an interconnect ID; 0xFF means none has been set.
      if (ltr && byte(zone_byte::kInterconnectId) == 0xFF) {
        ShowPlain(kInterconnectIdMissing);
        return false;
      }
      // Any other zone needs at least one Connect Dial digit, counted in the high nibble of byte
      // 2.
      if (!ltr && ZoneValue(z, zone_field::kConnectDialCount) == 0) {
        ShowPlain(kConnectDialMissing);
        return false;
      }
    }
    if (!ltr) continue;
    // A home byte past the zone's 20 repeaters, or a repeater on no real
    // channel, leaves the zone without a home channel.
    const int home = static_cast<int>(ZoneValue(z, zone_field::kHomeRepeater));
    // Home 0 fails here even though WriteZoneRecord would mark index 0. Home 3 with repeater word
    // 0x6005 passes on channel 5; an empty word 0x3FF gives 1023, which is not below
    // kChannelCount.
    const bool homeSet = home >= 1 && home <= kRepeatersPerZone &&
                         (m_repeaters[z][home - 1] & repeater_word::kChannelMask) < kChannelCount;
    if (!homeSet) {
      ShowPlain(Format(kHomeChannelMissing, z + 1));
      return false;
    }
    // Both the block-decode pair and the TX-inhibit pair must pass; the first failing zone stops
    // the check with a single message.
    if (!IsBlockPairValid(byte(zone_byte::kBlockStart1), byte(zone_byte::kBlockEnd1)) ||
        !IsBlockPairValid(byte(zone_byte::kBlockStart2), byte(zone_byte::kBlockEnd2))) {
      ShowPlain(Format(kBadBlockDecode, z + 1));
      return false;
    }
  }
  return true;
}

ImagePlace ZoneBitPlace(std::size_t array, int zone) {
  // One byte: the array byte that holds the zone's pair-swapped bit.
  return {static_cast<int>(array + PairSwappedBit(zone).byte), 1};
}
// Group 17's bit lies in byte 17 / 8 = 2 of the enable array.
ImagePlace GroupOnPlace(int g) { return {static_cast<int>(area::kGroupBits0) + g / 8, 1}; }
ImagePlace GroupSlotPlace(int g) { return {static_cast<int>(GroupOffset(g)), static_cast<int>(group_slot::kSize)}; }
ImagePlace ScanMemoryPlace(int g) {
  // The two Scan Memory bits lie in separate arrays, so the second byte is carried as `apart`.
  return {static_cast<int>(area::kGroupBits1) + g / 8, 1, static_cast<int>(area::kGroupBits4) + g / 8};
}

void CRadioDataCore::KeepImageBytes(const std::uint8_t* image, const std::function<bool(int)>& keep) {
  const auto named = [&keep](const ImagePlace& p) {
    // A place is named when keep accepts any of its count bytes, or its apart byte when one is
    // given (apart >= 0).
    for (int b = p.first; b < p.first + p.count; ++b)
      if (keep(b)) return true;
    return p.apart >= 0 && keep(p.apart);
  };
  // A flag bit is set when its array bit is clear, as WriteBitArrays writes it.
  const auto take = [](std::uint8_t& flags, std::uint8_t flag, bool arrayBit) {
    flags = static_cast<std::uint8_t>(arrayBit ? flags & ~flag : flags | flag);
  };
  for (int g = 0; g < kGroupCount; ++g) {
    // A record the send leaves out is the file's whole, whatever moved or
    // fanned out into its slot.
    if (named(GroupSlotPlace(g))) LoadGroup(g, image);
    std::uint8_t& flags = m_groups[g].flags;
    if (named(GroupOnPlace(g))) take(flags, group_flag::kEnabled, GetBitLsb(image + area::kGroupBits0, g));
    // Never half of a choice: a radio that takes one bit and not the other
    // would hold "User" or "Dealer", which no control offers.
    if (named(ScanMemoryPlace(g))) {
      take(flags, group_flag::kSetting1, GetBitLsb(image + area::kGroupBits1, g));
      take(flags, group_flag::kSetting4, GetBitLsb(image + area::kGroupBits4, g));
    }
  }
  for (int z = 0; z < kZoneCount; ++z) {
    // Only the zone's second setting flag is taken back here.
    if (named(ZoneBitPlace(area::kZoneSecondBits, z)))
      take(m_zoneFlags[z], zone_flag::kSetting4, GetPairSwappedBit(image + area::kZoneSecondBits, z));
  }
}

void CRadioDataCore::WriteBitArrays(std::uint8_t* image) const {
  // Each bit is written both ways, so a setting switched off is saved off;
  // the six bits past group 249 are nobody's and keep their value.
  for (int g = 0; g < kGroupCount; ++g) {
    const std::uint8_t flags = m_groups[g].flags;
    // The inversion matches LoadZonesFromImage: a flag that is set writes a clear bit.
    SetBitLsb(image + area::kGroupBits4, g, !(flags & group_flag::kSetting4));
    SetBitLsb(image + area::kGroupBits0, g, !(flags & group_flag::kEnabled));
    SetBitLsb(image + area::kGroupBits1, g, !(flags & group_flag::kSetting1));
  }
  for (int z = 0; z < kZoneCount; ++z) {
    SetPairSwappedBit(image + area::kZoneSecondBits, z, !(m_zoneFlags[z] & zone_flag::kSetting4));
    SetPairSwappedBit(image + area::kZoneEnableBits, z, !(m_zoneFlags[z] & zone_flag::kEnabled));
  }
}

void CRadioDataCore::WriteZoneRecord(int zone, std::uint8_t* image) {
  std::uint8_t* record = image + ZoneRecordOffset(zone);
  // Setting bytes go back transposed, the reverse of the load.
  for (int k = 0; k < kZoneByteCount; ++k) record[zone_slot::kBytes + k] = m_zoneBytes[k][zone];
  // The radio wants interconnect and dispatch on its home repeater. On a
  // conventional zone the byte counts Connect Dial digits, so only an index
  // inside the zone's own list is marked.
  const int home = HomeListIndex(static_cast<int>(ZoneValue(zone, zone_field::kHomeRepeater)));
  // The marks are ORed into the record itself, so they persist in the data after the write and are
  // never cleared here. LTR home 5 marks list index 4.
  if (home >= 0) m_repeaters[zone][home] |= repeater_word::kHomeMarks;
  // The 20 words fill record bytes 16..55, big-endian.
  for (int r = 0; r < kRepeatersPerZone; ++r)
    PutBE16(record + zone_slot::kRepeaterWords + 2 * r, m_repeaters[zone][r]);
}

int CRadioDataCore::ValidateBeforeWrite(const CFamilyModel& model, std::uint8_t* image) {
  // Every check runs before the first byte is written, so a refusal leaves
  // the image and the data as they were.
  if (!CheckZones(model)) return 0;

  WriteBitArrays(image);
  // Only the eight characters are copied; the terminator stays out of the image.
  std::memcpy(image + area::kPowerOnText, m_powerOnText.data(), kTextLength);
  for (int z = 0; z < kZoneCount; ++z)
    std::memcpy(image + area::kZoneNames + kTextLength * z, m_zoneNames[z].data(), kTextLength);
  for (int t = 0; t < kStatusTextCount; ++t)
    std::memcpy(image + area::kStatusTexts + kTextLength * t, m_statusTexts[t].data(), kTextLength);
  // The radio picks its own selected group after programming.
  std::memset(image + area::kZoneSelectedGroup, 0xFF, kZoneCount);
  const CConfigFileBase& config = ConfigOf(traits_->family);
  for (int z = 0; z < kZoneCount; ++z) {
    // The streamed layout keeps its validity marker (word 63) among these
    // bytes; only the send writes it.
    const std::size_t second = area::kZoneSecondByte + static_cast<std::size_t>(z);
    // The portable keeps the second zone bytes it loaded, and the mobile writes zeros.
    if (!config.IsValidMarkerByte(second)) image[second] = traits_->keepsSecondZoneBytes ? m_secondZoneBytes[z] : 0;
    // Counts go out as the data holds them; DisableUnassignedGroups is expected to have kept their
    // sum at 250 or below.
    image[area::kZoneGroupCounts + z] = m_groupCounts[z];
  }
  // Writing each zone record also sets the home marks in m_repeaters.
  for (int z = 0; z < kZoneCount; ++z) WriteZoneRecord(z, image);
  return 1;
}

// ---------------------------------------------------------------- defaults

std::uint8_t CRadioDataCore::FamilyCode() const {
  // An unwired link, as in the constructor or a standalone object, falls back to the family's
  // default model code.
  return m_radioWide.familyCode ? m_radioWide.familyCode() : traits_->defaultFamilyCode;
}

void CRadioDataCore::SetZoneDefaults() {
  m_groupCounts.fill(0);
  m_zoneFlags.fill(0);
  // Only zone 0 starts enabled, with a single group; the free count of 249 matches that one group.
  m_groupCounts[0] = 1;
  m_zoneFlags[0] = zone_flag::kEnabled | zone_flag::kSetting4;
  m_selectedGroup.fill(0);
  m_secondZoneBytes.fill(0);

  m_groupSlots = kGroupCount;
  m_channelCount = kChannelCount;
  m_maxGroups = kGroupCount;
  m_zoneCount = kZoneCount;
  m_assignedGroups = 0;
  m_spare0 = 0;
  m_spare1 = 0;
  m_freeGroups = kGroupCount - 1;
  m_spare3 = 1;
  m_spare4 = kChannelCount;

  // Each group receives its own index, so slot defaults can differ by position.
  for (int g = 0; g < kGroupCount; ++g) m_groups[g].SetDefaults(g);

  SetText(m_powerOnText, "SELFTEST");
  for (int z = 0; z < kZoneCount; ++z) {
    char name[24];
    // %2.2d always gives two digits, so zone index 0 becomes "ZONE  01", exactly eight characters.
    std::snprintf(name, sizeof name, "ZONE  %2.2d", z + 1);
    SetText(m_zoneNames[z], name);
  }
  for (int t = 0; t < kStatusTextCount - 1; ++t) SetText(m_statusTexts[t], kStatusTextDefaults[t]);
  SetText(m_statusTexts[kStatusTextCount - 1], traits_->lastStatusText);

  // Every zone starts conventional, with an empty repeater list.
  for (int z = 0; z < kZoneCount; ++z) InitSystem(z, kZoneModeConventional);

  m_defaultGroup.SetDefaults();
}

// ---------------------------------------------------------------- pick lists

std::string CRadioDataCore::GetZoneText(int zone) const {
  // An unknown or disabled zone yields an empty text, which callers can tell apart from "None".
  if (zone == kNoZone) return "None";
  if (!IsZoneEnabled(zone)) return "";
  // Zone index 4 shows as "Zone  5".
  return Format("Zone %2d", zone + 1);
}

void CRadioDataCore::FillZoneCombo(IChoiceList& list, int currentZone) const {
  // The caller empties the list first; this only appends.
  const int none = list.Append("None");
  list.SetRowValue(none, kNoZone);
  // Only a current value above 254 selects "None" from the start; a disabled zone keeps -1 unless
  // a row matches, and -1 is passed to Select as it is.
  int selected = currentZone > 254 ? none : -1;
  for (int z = 0; z < kZoneCount; ++z) {
    if (!IsZoneEnabled(z)) continue;
    const int row = list.Append(Format("Zone %2d", z + 1));
    list.SetRowValue(row, static_cast<std::uint32_t>(z));
    if (z == currentZone && selected < 0) selected = row;
  }
  list.Select(selected);
}

void CRadioDataCore::FillGroupRows(IChoiceList& list, int zone, bool withinZone, int current) const {
  list.Clear();
  list.SetRowValue(list.Append("None"), kNoGroup);
  // Row 0 is the "None" row appended first after Clear; it stays selected when no row matches.
  int selected = 0;
  if (IsValidZone(zone)) {
    const int first = FirstGroupOf(zone);
    // Clamped like ResetSystemGroups, so damaged counts cannot read past the last slot.
    const int end = std::min(first + m_groupCounts[zone], kGroupCount);
    for (int g = first; g < end; ++g) {
      if (!m_groups[g].IsEnabled()) continue;
      // With the zone's first slot at 8, slot 10 shows as "Grp 11" and has value 2 within the
      // zone, or 10 otherwise.
      const int value = withinZone ? g - first : g;
      const int row = list.Append(Format("Grp %2d", g + 1));
      list.SetRowValue(row, static_cast<std::uint32_t>(value));
      if (value == current && selected == 0) selected = row;
    }
  }
  list.Select(selected);
}

void CRadioDataCore::FillGroupCombo(IChoiceList& list, int zone, int currentGroup) const {
  FillGroupRows(list, zone, false, currentGroup);
}

void CRadioDataCore::FillGroupListBox(IChoiceList& list, int zone, int currentIndexInZone) const {
  FillGroupRows(list, zone, true, currentIndexInZone);
}

// ---------------------------------------------------------------- channels

template <class Channel, class Header>
CRadioData<Channel, Header>::CRadioData(const RadioFamilyTraits& traits, const CBandRecord& band)
    : CRadioDataCore(traits), band_(&band) {
  // At construction m_radioWide is not wired yet, so the header band comes from the traits'
  // default model code. The channels get their defaults only from SetDefaults.
  SetZoneDefaults();
  SetAdjustmentDefaults();
}

template <class Channel, class Header>
ChannelCodecContext CRadioData<Channel, Header>::ChannelContext() const {
  ChannelCodecContext ctx;
  ctx.modelCode = FamilyCode();
  ctx.productCode = static_cast<std::uint8_t>(m_productWord >> 8);
  ctx.defaultSplitMHz = m_radioWide.defaultSplitMHz ? m_radioWide.defaultSplitMHz() : 0.0;
  ctx.band = band_;
  ctx.adjust = AdjustmentView::Of(m_adjust);
  // The context points into this object and at the band record, so it must not outlive either of
  // them.
  ctx.tuning = m_tuning.data();
  // The portable reads 14 of the 16 stored tuning bytes.
  ctx.tuningSize = static_cast<std::size_t>(Traits().tuningCount);
  return ctx;
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::SetAdjustmentDefaults() {
  const RadioFamilyTraits& traits = Traits();
  // The band is chosen from the current model code, so a wired radio-wide record changes which
  // defaults apply.
  const AdjustmentDefaults& band = IsUhfBand() ? traits.uhfAdjust : traits.vhfAdjust;
  m_adjust = Header{};
  m_adjust.headerWord = band.word;
  std::copy(std::begin(band.bytes), std::end(band.bytes), m_adjust.bytes.begin());
  std::copy(std::begin(band.entries), std::end(band.entries), m_adjust.entryWords.begin());
  // The mobile fills the first eight bytes of its first eight rows; the portable's count of 0
  // means its null row table is never read.
  for (int r = 0; r < traits.defaultRowCount; ++r)
    std::copy(std::begin(traits.defaultRows[r]), std::end(traits.defaultRows[r]), m_adjust.Row(r));
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::SetDefaults() {
  SetZoneDefaults();
  // The header first: the channel defaults take their tune levels from it,
  // and they should not depend on whatever radio was loaded before.
  SetAdjustmentDefaults();
  // One context serves all 640 channels, built after the header defaults it reads.
  const ChannelCodecContext ctx = ChannelContext();
  for (int i = 0; i < kChannelCount; ++i) {
    Channel& channel = m_channels[i];
    channel.SetDefaults(ctx);
    char name[24];
    // Channel index 0 gets " CH-001 ", eight characters with the spaces.
    std::snprintf(name, sizeof name, " CH-%3.3d ", i + 1);
    channel.m_name = name;
    // Only the first channel starts programmed, so the channel list shows one row.
    channel.m_programmed = i == 0 ? 1 : 0;
  }
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::LoadFromImage(const std::uint8_t* image) {
  LoadZonesFromImage(image);
  // The image's own family code: the same band the radio-wide record has
  // just unpacked from it.
  SetBandDefaultFrequencies(IsUhfFamilyCode(image[area::kFamilyCode]));
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::LoadChannel(int i, const std::uint8_t* slot) {
  if (i < 0 || i >= kChannelCount) return;
  // The context is rebuilt on every call, so it reflects the current header, tuning bytes and
  // model code.
  m_channels[i].LoadFromSlotSettled(slot, ChannelContext());
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::StoreChannel(int i, std::uint8_t* slot) {
  if (i < 0 || i >= kChannelCount) return;
  m_channels[i].StoreToSlot(slot, ChannelContext());
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::LoadAdjustmentData(const std::uint8_t* image, const std::uint8_t* adjustCopy,
                                                     int decodeHeader) {
  const RadioFamilyTraits& traits = Traits();
  // The tuning bytes are copied whatever decodeHeader is; the traits set their offset and count.
  std::memcpy(m_tuning.data(), image + traits.tuningOffset, static_cast<std::size_t>(traits.tuningCount));
  // Only exactly 1 decodes the header; any other value keeps the current one.
  if (decodeHeader != 1) return;
  const std::uint8_t* p = adjustCopy;
  m_adjust.headerWord = GetBE16(p);
  std::memcpy(m_adjust.bytes.data(), p + 2, m_adjust.bytes.size());
  // The step of 5 past the word is fixed; it is not taken from bytes.size().
  p += 5;
  // Word k and row k alternate. At k == kRows the word is read and the loop ends before a row, so
  // the area ends with a word.
  for (std::size_t k = 0; k < Header::kEntries; ++k) {
    m_adjust.entryWords[k] = GetBE16(p);
    p += 2;
    if (k == Header::kRows) break;
    std::memcpy(m_adjust.Row(k), p, Header::kRowSize);
    p += Header::kRowSize;
  }
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::StoreAdjustmentData(std::uint8_t* adjustCopy) const {
  std::uint8_t* p = adjustCopy;
  // The header word is cut to 16 bits. The layout mirrors LoadAdjustmentData step for step, so a
  // store followed by a load gives back the same header.
  PutBE16(p, static_cast<std::uint16_t>(m_adjust.headerWord));
  std::memcpy(p + 2, m_adjust.bytes.data(), m_adjust.bytes.size());
  p += 5;
  for (std::size_t k = 0; k < Header::kEntries; ++k) {
    PutBE16(p, static_cast<std::uint16_t>(m_adjust.entryWords[k]));
    p += 2;
    if (k == Header::kRows) break;
    std::memcpy(p, m_adjust.Row(k), Header::kRowSize);
    p += Header::kRowSize;
  }
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::SetBandDefaultFrequencies(int uhf) {
  // The counts are 450 MHz for UHF and 150 MHz for VHF, given to both the receive and transmit
  // frequencies of every channel.
  const FrequencyCount count = (uhf ? 450 : 150) * kCountsPerMHz;
  for (Channel& channel : m_channels) {
    channel.m_rxFrequency = count;
    channel.m_txFrequency = count;
  }
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::SetChannelRxFrequency(int i, FrequencyCount count) {
  // Out-of-range indexes are silently ignored.
  if (i >= 0 && i < kChannelCount) m_channels[i].m_rxFrequency = count;
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::SetChannelTxFrequency(int i, FrequencyCount count) {
  if (i >= 0 && i < kChannelCount) m_channels[i].m_txFrequency = count;
}

template <class Channel, class Header>
void CRadioData<Channel, Header>::FillChannelList(IChoiceList& list, int current) const {
  list.Clear();
  const int none = list.Append("None TX       RX");
  list.SetRowValue(none, group_word::kNoChannel);
  // A current channel that exists but is not programmed leaves -1, because its row is never
  // appended.
  int selected = current < 0 || current >= kChannelCount ? none : -1;
  for (int i = 0; i < kChannelCount; ++i) {
    const Channel& channel = m_channels[i];
    if (!channel.IsProgrammed()) continue;
    char text[64];
    // Index 0 shows as channel "  1", with transmit and then receive frequency to five decimals.
    std::snprintf(text, sizeof text, "%3d   %9.5f %9.5f %s", i + 1, CountToMHz(channel.m_txFrequency),
                  CountToMHz(channel.m_rxFrequency), channel.IsWide() ? "Wide" : "Narrow");
    const int row = list.Append(text);
    list.SetRowValue(row, static_cast<std::uint32_t>(i));
    if (i == current) selected = row;
  }
  list.Select(selected);
}

// The template members are defined only in this file, so these two instantiations are the only
// ones that link.
template class CRadioData<CMobileChannelRecord, MobileAdjustmentHeader>;
template class CRadioData<CPortableChannelRecord, PortableAdjustmentHeader>;
