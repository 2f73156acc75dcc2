#include "model/RadioTakes.h"

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"

std::string WhyRadioDoesNotTake(Family family, ImagePlace place) {
  if (place.count <= 0 || place.first < 0) return {};
  const bool mobileProduct = IsMobileProductCode(ModelOf(family).RadioDataView().ProductCode());
  return ConfigOf(family).Map().NotTakenReason(place.first, place.count, mobileProduct);
}
