#include "model/RadioTakes.h"

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/Privilege.h"

std::string WhyRadioDoesNotTake(Family family, ImagePlace place) {
  if (place.count <= 0 || place.first < 0) return {};
  const std::uint8_t product = ModelOf(family).RadioDataView().ProductCode();
  return ConfigOf(family).Map().ForProductCode(product).NotTakenReason(place.first, place.count,
                                                                       IsMobileProductCode(product), g_manufacturerMode);
}
