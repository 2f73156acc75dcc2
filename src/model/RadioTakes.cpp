#include "model/RadioTakes.h"

#include <algorithm>
#include <cstdio>

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/Privilege.h"

namespace {

// What a full send to the family's configured radio takes of the model's data.
struct TakenBytes {
  RadioMemoryMap map;
  bool mobileProduct;
  bool Takes(int imageByte) const { return map.SendTakesByte(imageByte, mobileProduct, g_manufacturerMode); }
};

TakenBytes TakenBytesOf(const CFamilyModel& model) {
  const std::uint8_t product = model.RadioDataView().ProductCode();
  return {ConfigOf(model.family).Map().ForProductCode(product), IsMobileProductCode(product)};
}

}  // namespace

std::string WhyRadioDoesNotTake(Family family, ImagePlace place) {
  if (place.count <= 0 || place.first < 0) return {};
  const TakenBytes taken = TakenBytesOf(ModelOf(family));
  const std::string why = taken.map.NotTakenReason(place.first, place.count, taken.mobileProduct, g_manufacturerMode);
  if (!why.empty() || place.apart < 0) return why;
  return taken.map.NotTakenReason(place.apart, 1, taken.mobileProduct, g_manufacturerMode);
}

void KeepNotTakenSettings(CFamilyModel& model) {
  // The image holds the file of the family shown, and of no other.
  if (g_pRadioImage == nullptr || model.family != (g_isPortable ? kPortable : kMobile)) return;
  const TakenBytes taken = TakenBytesOf(model);
  const auto notTaken = [&taken](int imageByte) { return !taken.Takes(imageByte); };
  model.radioData.KeepImageBytes(g_pRadioImage, notTaken);
  model.global.KeepImageBytes(model, g_pRadioImage, notTaken);
  model.keys.KeepImageBytes(g_pRadioImage, notTaken);
}

void RecordsEdited() {
  KeepNotTakenSettings(CurrentModel());
  g_dataModified = true;
}

std::string LeftOutNote(Family family, const std::vector<std::string>& reasons) {
  if (reasons.empty()) return {};
  const RadioMemoryMap& map = ConfigOf(family).Map();
  const int count = static_cast<int>(reasons.size());
  const std::string noPlace = map.NoPlaceReason();
  if (std::all_of(reasons.begin(), reasons.end(), [&](const std::string& r) { return r == noPlace; }))
    return map.NoPlaceReason(count);
  if (count == 1)
    return "A send to this radio leaves out one of the settings here (greyed: point at it to see why). The file "
           "keeps its value.";
  char text[160];
  std::snprintf(text, sizeof text,
                "A send to this radio leaves out %d of the settings here (greyed: point at one to see why). The file "
                "keeps their values.",
                count);
  return text;
}
