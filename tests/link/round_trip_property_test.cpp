// A round trip on every memory layout, for edits a user can make: the radio
// is read, seeded random edits are made through the functions the pages
// call (group counts up and down to 0, zones on and off, Sys Copy, groups on
// and off, the Default Scan Memory fanned out, channel, key and 5-Tone
// cells, each ended as a page ends it), the radio meanwhile holds other
// values where the send says it writes nothing, the data is sent, the radio
// read back and aligned. Then the radio holds what the pages showed
// editable and what it held elsewhere, the read shows each zone on or off
// as the zone page said it would be, no group is on in the radio with a
// record it was not sent, the edits left what the radio does not take as
// the file had it, and RX Tune tunes every channel the pages offer. RP58_ROUND_TRIP_SEED and RP58_ROUND_TRIP_SEEDS
// choose the first seed and how many run on each row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutRound.h"
#include "model/FamilyModel.h"
#include "model/FiveTone.h"
#include "model/GroupEdits.h"
#include "model/GroupRecord.h"
#include "model/KeyAssignModel.h"
#include "model/KeyAssignRecord.h"
#include "model/RadioTakes.h"
#include "model/SendWrites.h"
#include "model/SystemCopy.h"
#include "model/ZoneGroups.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Takes(Family family, ImagePlace place) { return WhyRadioDoesNotTake(family, place).empty(); }

unsigned EnvOr(const char* name, unsigned fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 0)) : fallback;
}

// The edits of the pages, chosen at random; each is made only where its page
// lets a user make it, and ended as the page ends it (RecordsEdited).
class PageEdits {
public:
  PageEdits(Family family, std::uint32_t seed) : family_(family), model_(ModelOf(family)), rng_(seed) {}

  // One edit; what it was, for the failure's report ("" for none made).
  std::string Next() {
    std::ostringstream said;
    CRadioDataCore& data = model_.radioData;
    const int zone = Pick(6);
    switch (Pick(9)) {
      case 0:
      case 1: {
        // The count cell: a few groups, none, or as many as the page lets type.
        const int counts[] = {0, 1, 2, 3, 5, 62};
        const int n = counts[Pick(6)];
        if (CommitGroupCount(model_, zone, n).count.refused) return {};
        said << "zone " << zone + 1 << " count " << n;
        break;
      }
      case 2:
        if (Pick(2) == 0) {
          EnableZone(model_, zone);
          said << "zone " << zone + 1 << " Enable";
        } else {
          DisableZone(model_, zone);
          said << "zone " << zone + 1 << " Disable";
        }
        break;
      case 3: {
        const int source = Pick(6);
        if (!CopyZoneSettings(data, zone, source)) return {};
        said << "Sys Copy zone " << source + 1 << " to " << zone + 1;
        break;
      }
      case 4: {
        const ZoneGroupRange range = GroupRangeOf(data, zone);
        if (range.count == 0) return {};
        const int g = range.first + Pick(range.count);
        if (!Takes(family_, GroupOnPlace(g))) return {};
        const bool on = Pick(2) == 0;
        if (!SwitchGroup(data, zone, g, on, true)) return {};
        said << "zone " << zone + 1 << " group slot " << g + 1 << (on ? " on" : " off");
        break;
      }
      case 5: {
        const bool enable = Pick(2) == 0;
        SetDefaultScanMemory(data, zone, enable);
        said << "zone " << zone + 1 << " Default Scan Memory " << (enable ? "Enable" : "Disable");
        break;
      }
      case 6: {
        // Half of them among the last channels the list offers, where the
        // layout's channel area ends.
        int last = kChannelCount - 1;
        while (last > 0 && !ChannelOnPage(family_, last)) --last;
        const int channel = Pick(2) == 0 ? std::max(0, last - Pick(8)) : Pick(kChannelCount);
        if (!ChannelOnPage(family_, channel)) return {};
        const double mhz = EditChannel(channel);
        said << "channel " << channel + 1 << " RX " << mhz;
        break;
      }
      case 7: {
        // A key's function cleared, or moved to another free key: a
        // function the data could not hold before would only have the send
        // refuse it.
        CKeyAssignModel keys(family_, model_.keys);
        const int k = Pick(2 * kPhysicalKeys);
        const int to = Pick(2 * kPhysicalKeys);
        if (!Takes(family_, KeyCodePlace(k)) || !Takes(family_, KeyCodePlace(to)) || !keys.IsEnabled(k) ||
            !keys.IsEnabled(to))
          return {};
        const std::uint8_t code = keys.CodeOf(k);
        const std::vector<std::uint8_t> list = keys.ListFor(to);
        keys.Choose(k, 0);
        if (std::find(list.begin(), list.end(), code) != list.end() && keys.CodeOf(to) == 0) keys.Choose(to, code);
        said << "key " << k << " function " << static_cast<int>(code) << " to key " << (keys.CodeOf(to) == code ? to : -1);
        break;
      }
      default: {
        if (!Takes(family_, FiveToneAreaOf(family_))) return {};
        const int row = Pick(kFiveToneRows);
        const std::string code = std::to_string(10000 + Pick(90000));
        model_.fiveToneEncode.SetCellText(row, 1, code);
        said << "5-Tone encode row " << row + 1 << " code " << code;
        break;
      }
    }
    RecordsEdited();
    return said.str();
  }

private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // The RF Ch. List's frequency cells: channel 1's record on a frequency near it.
  double EditChannel(int channel) {
    double mhz = 0;
    const auto edit = [&](auto& data) {
      auto& record = data.m_channels[static_cast<std::size_t>(channel)];
      record = data.m_channels[0];
      mhz = CountToMHz(record.m_rxFrequency) + 0.0125 * (1 + Pick(64));
      record.CommitRxFrequency(mhz, data.ChannelContext());
    };
    if (family_ == kPortable) {
      edit(g_portableData);
    } else {
      edit(g_mobileData);
    }
    return mhz;
  }

  Family family_;
  CFamilyModel& model_;
  std::mt19937 rng_;
};

// The radio's own places and those a send works out whatever the data says,
// on the radio's memory: its leading words, its model word, on a radio of
// 64 words the block that lies past them, the band block, the tune points
// and the copy, the check word a stream writes, the display option bit and
// the patched words, the block counts of word 126 and the channel bytes
// worked out from the tune points.
std::vector<bool> RadioOwnBytes(const RadioMemoryMap& map, Family family, const Bytes& radio) {
  std::vector<bool> own(kImageSize);
  for (std::size_t b = 0; b < 2 * kBlockSize; ++b) {
    const int word = static_cast<int>(b / 2);
    own[b] = word < map.FirstFileWord() || word > map.lastEepromWord || word == map.modelWord ||
             word == map.validMarkerWord || word == static_cast<int>(area::kLastChannelBlock / 2) ||
             b == kDisplayOptionsByte || !map.SendKeepsByte(static_cast<int>(b), radio[b], true) ||
             !map.SendKeepsByte(static_cast<int>(b), radio[b], false);
  }
  for (int block = 2; block < static_cast<int>(kImageBlocks); ++block) {
    const bool whole = block == map.firstFlashBlock || map.IsCopyBlock(block) || !map.HasBlock(block) ||
                       std::find(map.copyFileBlocks.begin(), map.copyFileBlocks.end(), block) !=
                           map.copyFileBlocks.end() ||
                       map.SentBlockEdit(block).has_value();
    const std::size_t at = kBlockSize * static_cast<std::size_t>(block);
    std::fill(own.begin() + static_cast<std::ptrdiff_t>(at), own.begin() + static_cast<std::ptrdiff_t>(at + kBlockSize), whole);
  }
  for (int ch = 0; ch < kChannelCount; ++ch)
    if (ProgrammedInMemory(family, radio, ch))
      for (const int k : RecomputedSlotBytes(family)) own[ChannelOffset(family, ch) + static_cast<std::size_t>(k)] = true;
  return own;
}

std::string Joined(const std::vector<std::string>& edits) {
  std::string text;
  for (const std::string& e : edits) text += e + "; ";
  return text;
}

std::string Places(const std::vector<std::size_t>& bytes) {
  std::ostringstream text;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i)
    text << (i ? ", " : "") << "block " << bytes[i] / kBlockSize << " byte " << bytes[i] % kBlockSize;
  if (bytes.size() > 8) text << " and " << bytes.size() - 8 << " more";
  return text.str();
}

void RoundTrip(const LayoutCase& c, std::uint32_t seed, int editCount) {
  SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
  Round round(c, false);
  ASSERT_TRUE(round.radio);
  const Family family = IsPortable(c) ? kPortable : kMobile;
  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1;
  const Bytes read(g_pRadioImage, g_pRadioImage + kImageSize);
  const RadioMemoryMap& map = ConfigOf(family).Map();
  const std::vector<bool> own = RadioOwnBytes(map, family, round.Memory());

  PageEdits pages(family, seed);
  std::vector<std::string> edits;
  while (static_cast<int>(edits.size()) < editCount)
    if (std::string e = pages.Next(); !e.empty()) edits.push_back(std::move(e));
  SCOPED_TRACE("edits: " + Joined(edits));

  // What a read must show of each zone's on/off: where the radio keeps it,
  // what the zone page showed; where it keeps none and the Enable cell
  // stays open, what its tip says the radio takes instead (a zone with
  // groups on, one without off).
  CRadioDataCore& data = ModelOf(family).radioData;
  std::array<std::optional<bool>, kZoneCount> zoneReadsOn{};
  std::array<bool, kZoneCount> openWithoutPlace{};
  for (int z = 0; z < kZoneCount; ++z) {
    const std::size_t i = static_cast<std::size_t>(z);
    if (Takes(family, ZoneBitPlace(area::kZoneEnableBits, z))) {
      zoneReadsOn[i] = (data.m_zoneFlags[i] & zone_flag::kEnabled) != 0;
    } else if (!ZoneOnOffTip(family, z).empty()) {
      zoneReadsOn[i] = GroupRangeOf(data, z).count > 0;
      openWithoutPlace[i] = true;
    }
  }

  // Which image bytes the send takes, as the pages ask it.
  // A flash block is taken whole or not at all, an EEPROM word by word.
  std::vector<bool> taken(kImageSize);
  for (std::size_t block = 0; block < kImageBlocks; ++block) {
    const std::size_t at = kBlockSize * block;
    const bool whole = Takes(family, {static_cast<int>(at), static_cast<int>(kBlockSize)});
    for (std::size_t b = at; b < at + kBlockSize; b += 2)
      taken[b] = taken[b + 1] = whole || (block < 2 && Takes(family, {static_cast<int>(b), 2}));
  }

  // A zone's on/off the zone page left open where the radio keeps none,
  // which the zones' check below holds to what the page said.
  const auto openZoneBit = [&](std::size_t b) {
    for (int z = 0; z < kZoneCount; ++z)
      if (openWithoutPlace[static_cast<std::size_t>(z)] && static_cast<int>(b) == ZoneBitPlace(area::kZoneEnableBits, z).first)
        return true;
    return false;
  };

  // The radio holds other values where the send writes nothing.
  std::mt19937 other(seed ^ 0x5A5A5A5Au);
  round.cable->WithRadio([&](CSimRadio& r) {
    Bytes& m = r.Memory();
    for (std::size_t b = 0; b < std::min(m.size(), kImageSize); ++b)
      if (!taken[b] && !own[b] && other() % 8 == 0) m[b] = static_cast<std::uint8_t>(other());
  });
  const Bytes held = round.Memory();

  if (const int r = round.Send(); r != kTransferDone) {
    // The send's checks refused the data before its first write ("Home
    // Channel of SYS # 6 has not been programmed."): said, and nothing written.
    EXPECT_FALSE(round.messages.texts().empty()) << "send " << r << ": " << round.status.line1;
    EXPECT_EQ(round.Memory(), held) << "a refused send wrote";
    return;
  }
  const Bytes sent(g_pRadioImage, g_pRadioImage + kImageSize);
  const Bytes radio = round.Memory();

  // The radio: what the pages showed editable as sent, what they greyed as it held it.
  std::vector<std::size_t> notAsSent, notAsHeld, greyedEdited;
  const BlocksInUse use = map.InUseOn(sent.data());
  for (std::size_t b = 0; b < std::min(radio.size(), kImageSize); ++b) {
    if (own[b]) continue;
    const int block = static_cast<int>(b / kBlockSize);
    if (!taken[b]) {
      if (radio[b] != held[b]) notAsHeld.push_back(b);
      if (sent[b] != read[b] && !openZoneBit(b)) greyedEdited.push_back(b);
    } else if (!map.IsUnusedBlock(block, use) && radio[b] != sent[b]) {
      notAsSent.push_back(b);
    }
  }
  EXPECT_EQ(notAsSent, std::vector<std::size_t>{}) << "taken, not as sent: " << Places(notAsSent);
  EXPECT_EQ(notAsHeld, std::vector<std::size_t>{}) << "left out, yet written: " << Places(notAsHeld);
  EXPECT_EQ(greyedEdited, std::vector<std::size_t>{}) << "left out, yet edited: " << Places(greyedEdited);

  // No group the radio has on with a record it was not sent, unless it was its own.
  std::vector<int> onWithoutRecord;
  for (int g = 0; g < kGroupCount; ++g) {
    const bool on = !GetBitLsb(radio.data() + area::kGroupBits0, g);
    const bool wasOn = !GetBitLsb(held.data() + area::kGroupBits0, g);
    if (on && !wasOn && !Takes(family, {static_cast<int>(GroupOffset(g)), 16})) onWithoutRecord.push_back(g + 1);
  }
  EXPECT_EQ(onWithoutRecord, std::vector<int>{}) << "group slots sent on without their records";

  // A read back shows each zone on or off as the zone page said; a streamed
  // radio streams once it is switched off and on.
  if (IsStreamed(c)) {
    round.cable->WithRadio([](CSimRadio& r) {
      r.StartSwitchedOff();
      r.PowerOnAfterFirstByte(100'000);
    });
  }
  ASSERT_EQ(round.Read(), kTransferDone) << round.status.line1 << " | " << round.status.line2 << " | " << Joined(round.messages.texts());
  std::vector<int> zonesNotAsShown;
  for (int z = 0; z < kZoneCount; ++z) {
    const std::size_t i = static_cast<std::size_t>(z);
    if (zoneReadsOn[i] && ((data.m_zoneFlags[i] & zone_flag::kEnabled) != 0) != *zoneReadsOn[i])
      zonesNotAsShown.push_back(z + 1);
  }
  EXPECT_EQ(zonesNotAsShown, std::vector<int>{}) << "zones read back on or off otherwise than the zone page said";

  // RX Tune over that radio tunes every programmed channel the pages offer.
  std::vector<int> offered;
  for (int i = 1; i < kChannelCount; ++i)
    if (ChannelOnPage(family, i) && ModelOf(family).RadioDataView().IsChannelProgrammed(i)) offered.push_back(i);
  round.cable->WithRadio([&](CSimRadio& r) {
    for (const int i : offered) r.Memory()[TuneByteOf(family, i)] ^= 0x80;
  });
  const Bytes spoiled = round.Memory();
  AlignData uploaded;
  ASSERT_EQ(round.Align(&uploaded), kAlignOk) << (round.messages.texts().empty() ? "" : round.messages.texts().front());
  const Bytes tuned = round.Memory();
  std::vector<int> untuned;
  for (const int i : offered)
    if (!AlignChannelAt(uploaded, i).programmed || tuned[TuneByteOf(family, i)] == spoiled[TuneByteOf(family, i)])
      untuned.push_back(i + 1);
  EXPECT_EQ(untuned, std::vector<int>{}) << "channels RX Tune did not reach";
  EXPECT_EQ(round.Refused(), std::vector<int>{});
}

}  // namespace

TEST(RoundTripProperty, EveryLayoutHoldsWhatThePagesShowAfterRandomEdits) {
  const std::uint32_t first = EnvOr("RP58_ROUND_TRIP_SEED", 2072);
  const unsigned seeds = EnvOr("RP58_ROUND_TRIP_SEEDS", 1);
  std::vector<LayoutCase> rows(std::begin(kEveryRow), std::end(kEveryRow));
  rows.insert(rows.end(), std::begin(kStreamedRows), std::end(kStreamedRows));
  for (unsigned s = 0; s < seeds; ++s)
    for (std::size_t r = 0; r < rows.size(); ++r)
      RoundTrip(rows[r], first + 1000 * s + static_cast<std::uint32_t>(r), static_cast<int>(EnvOr("RP58_ROUND_TRIP_EDITS", 24)));
}
