#include "model/GlobalRecordFields.h"

#include "model/ConfigFile.h"

FieldRef Resolve(CGlobalRecord& record, const GlobalField& field) {
  if (field.word != nullptr) return FieldRef(&(record.*field.word));
  return FieldRef(record.FieldOfImageByte(field.imageByte), field.bits);
}

std::uint32_t ValueOf(const CGlobalRecord& record, const GlobalField& field) {
  // Reading through the reference changes nothing.
  return Resolve(const_cast<CGlobalRecord&>(record), field).Get();
}

bool PackForcesSystemOptions(Family family) { return family != kMobile || !g_config.UsesStreamProtocol(); }

ImagePlace PlaceOf(const GlobalField& field, Family family) {
  // The portable back light is one choice the pack writes into two bytes.
  if (field.word == global::kBackLight.word)
    return family == kPortable ? ImagePlace{global::kPortableBackLight.imageByte, 1, global::kMobileBackLight.imageByte}
                               : PlaceOf(global::kMobileBackLight, family);
  if (field.word != nullptr || field.imageByte < 0) return {};
  return {field.imageByte, 1};
}
