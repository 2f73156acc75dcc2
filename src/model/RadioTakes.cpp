/*
 * Answers from the family's configured memory map which image bytes a full send writes, given the
 * data's product code and g_manufacturerMode. TakenBytes is built afresh on each call and caches
 * one answer per block from block 2 on. On top of it sit the checks for groups whose on bit is
 * sent without their record, the texts a send or page shows, and KeepNotTakenSettings, which edits
 * call through RecordsEdited to copy untaken bytes back from g_pRadioImage.
 */
#include "model/RadioTakes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/Privilege.h"

namespace {

// What a full send to the family's configured radio takes of the model's data.
struct TakenBytes {
  RadioMemoryMap map;
  bool mobileProduct;
  // Past the two blocks of words a send takes a block's bytes all or none:
  // each block is asked once (an edit's put-back asks every byte of every
  // group record).
  mutable std::vector<signed char> blocks;
  // Negative bytes and blocks 0-1 are asked every time. Any other block is asked on its first
  // byte, then stored as 1 or 0, with -1 meaning unknown. For example, byte 0x0C80 settles block
  // 25 for all of 0x0C80-0x0CFF. The vector grows on demand, filled with -1.
  bool Takes(int imageByte) const {
    const int block = imageByte / static_cast<int>(kBlockSize);
    if (imageByte < 0 || block < 2) return map.SendTakesByte(imageByte, mobileProduct, g_manufacturerMode);
    if (blocks.size() <= static_cast<std::size_t>(block)) blocks.resize(static_cast<std::size_t>(block) + 1, -1);
    signed char& known = blocks[static_cast<std::size_t>(block)];
    if (known < 0) known = map.SendTakesByte(imageByte, mobileProduct, g_manufacturerMode) ? 1 : 0;
    return known == 1;
  }
};

// The product code picks both the map variant and the mobile flag each query passes on.
TakenBytes TakenBytesOf(const CFamilyModel& model) {
  const std::uint8_t product = model.RadioDataView().ProductCode();
  return {ConfigOf(model.family).Map().ForProductCode(product), IsMobileProductCode(product), {}};
}

// A place covers count bytes from first, plus one separate byte unless apart is negative; every
// one of them must be taken.
bool TakesAll(const TakenBytes& taken, const ImagePlace& place) {
  for (int b = place.first; b < place.first + place.count; ++b)
    if (!taken.Takes(b)) return false;
  return place.apart < 0 || taken.Takes(place.apart);
}

bool OnBitWithoutRecord(const TakenBytes& taken, int g) {
  return TakesAll(taken, GroupOnPlace(g)) && !TakesAll(taken, GroupSlotPlace(g));
}

}  // namespace

std::string WhyRadioDoesNotTake(Family family, ImagePlace place) {
  if (place.count <= 0 || place.first < 0) return {};
  const TakenBytes taken = TakenBytesOf(ModelOf(family));
  const std::string why = taken.map.NotTakenReason(place.first, place.count, taken.mobileProduct, g_manufacturerMode);
  // The main run's reason wins; the apart byte is asked only when the run is fully taken.
  if (!why.empty() || place.apart < 0) return why;
  return taken.map.NotTakenReason(place.apart, 1, taken.mobileProduct, g_manufacturerMode);
}

bool SendLeavesOutRecordOfGroupOn(const CFamilyModel& model, int g) {
  return g >= 0 && g < kGroupCount && OnBitWithoutRecord(TakenBytesOf(model), g);
}

bool SendLeavesOutGroupRecord(const CFamilyModel& model, int g) {
  return g >= 0 && g < kGroupCount && !TakesAll(TakenBytesOf(model), GroupSlotPlace(g));
}

std::vector<int> GroupsOnWithoutRecord(const CFamilyModel& model) {
  const TakenBytes taken = TakenBytesOf(model);
  const CRadioDataCore& data = model.radioData;
  // The pack switches off every group past the zones' own.
  int assigned = 0;
  // The counts' sum is how many leading groups the zones use, capped at 250. For example, counts
  // of 40 and 30 check groups 0-69.
  for (const std::uint8_t count : data.m_groupCounts) assigned += count;
  assigned = std::min(assigned, kGroupCount);
  std::vector<int> groups;
  for (int g = 0; g < assigned; ++g)
    if (data.m_groups[static_cast<std::size_t>(g)].IsEnabled() && OnBitWithoutRecord(taken, g)) groups.push_back(g);
  return groups;
}

std::string GroupNumbersText(const std::vector<int>& groups) {
  std::vector<std::string> runs;
  // For {2, 64, 65, 66, 67, 69} this gives "3", "65 to 68" and "70", read as "groups 3, 65 to 68
  // and 70". For {4, 5}, the two-long run is cut, giving "groups 5 and 6".
  for (std::size_t i = 0; i < groups.size();) {
    std::size_t j = i;
    while (j + 1 < groups.size() && groups[j + 1] == groups[j] + 1) ++j;
    // A run of two reads as two numbers.
    if (j == i + 1) j = i;
    runs.push_back(j == i ? std::to_string(groups[i] + 1)
                          : std::to_string(groups[i] + 1) + " to " + std::to_string(groups[j] + 1));
    i = j + 1;
  }
  if (runs.empty()) return {};
  std::string text = groups.size() == 1 ? "group " : "groups ";
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (r > 0) text += r + 1 == runs.size() ? " and " : ", ";
    text += runs[r];
  }
  return text;
}

std::string GroupsOnWithoutRecordRefusal(const CFamilyModel& model) {
  const std::vector<int> groups = GroupsOnWithoutRecord(model);
  if (groups.empty()) return {};
  std::string names = GroupNumbersText(groups);
  // Turns the leading "group" into "Group" for a sentence start; groups is non-empty here, so
  // names has a first character.
  names[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(names[0])));
  const bool one = groups.size() == 1;
  return names + (one ? " is switched on, but this radio has no place for its settings: a send would switch it on"
                      : " are switched on, but this radio has no place for their settings: a send would switch them on") +
         " with no channel. Switch " + (one ? "it" : "them") + " off, or give the zones fewer groups, and send again.";
}

void KeepNotTakenSettings(CFamilyModel& model) {
  // The image holds the file of the family shown, and of no other.
  if (g_pRadioImage == nullptr || model.family != (g_isPortable ? kPortable : kMobile)) return;
  const TakenBytes taken = TakenBytesOf(model);
  const auto notTaken = [&taken](int imageByte) { return !taken.Takes(imageByte); };
  // Each part of the records restores, from the image, the bytes the predicate marks as not taken.
  model.radioData.KeepImageBytes(g_pRadioImage, notTaken);
  model.global.KeepImageBytes(model, g_pRadioImage, notTaken);
  model.keys.KeepImageBytes(g_pRadioImage, notTaken);
}

void RecordsEdited() {
  // The untaken bytes are put back before the data is flagged as changed.
  KeepNotTakenSettings(CurrentModel());
  g_dataModified = true;
}

std::string LeftOutNote(Family family, const std::vector<std::string>& reasons) {
  if (reasons.empty()) return {};
  const RadioMemoryMap& map = ConfigOf(family).Map();
  const int count = static_cast<int>(reasons.size());
  const std::string noPlace = map.NoPlaceReason();
  // When every setting lacks a place, the layout's own wording for that count is used instead of
  // the generic text.
  if (std::all_of(reasons.begin(), reasons.end(), [&](const std::string& r) { return r == noPlace; }))
    return map.NoPlaceReason(count);
  if (count == 1)
    return "A send to this radio leaves out one of the settings here (greyed: point at it to see why). The file "
           "keeps its value.";
  char text[160];
  // snprintf keeps the text within the 160-byte buffer, truncating rather than overrunning.
  std::snprintf(text, sizeof text,
                "A send to this radio leaves out %d of the settings here (greyed: point at one to see why). The file "
                "keeps their values.",
                count);
  return text;
}
