/*
 * Keeps the key assignment record and moves it to and from the radio image. CodeByte maps each key
 * to its image byte, Unpack reads the codes, extra nibbles and flags, and Pack writes them back
 * while keeping the image's other bits. KeepImageBytes takes back only the bytes a caller names.
 * The in-use table is derived state: SetDefaults (called by the constructor), Unpack and any
 * change made by KeepImageBytes end in RebuildInUse, so the table stays consistent. Pack may
 * refuse and then writes nothing.
 */
#include "model/KeyAssignRecord.h"

#include <algorithm>

#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/GlobalRecordFields.h"
#include "model/MessageBox.h"

namespace {

// Image positions of the key record.
namespace key {
constexpr std::size_t kCodes = 188;      // codes 1..12, each pair of bytes swapped
constexpr std::size_t kCode13 = 201;
constexpr std::size_t kExtraZ = 202;     // high nibble
constexpr std::size_t kExtraXY = 203;    // X high, Y low
constexpr std::size_t kFlags = 208;      // b0-2
constexpr int kPairedCodes = 12;
}  // namespace key

// Key function of each extra-field value 1..13 (13 = Monitor); 0, 14 and 15
// name none. Both families' radios use these fields.
constexpr std::uint8_t kExtraFunctions[16] = {0, 3, 4, 5, 6, 7, 8, 30, 31, 18, 64, 65, 66, 1, 0, 0};


const KeyAssignFamily kMobileKeys = {kMobile, 46, 78, {1, 0, 0, 0, 12, 13, 64, 0, 0, 0, 67, 68, 0}};
const KeyAssignFamily kPortableKeys = {kPortable, 42, 73, {1, 2, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0}};

std::size_t CodeByte(int k) {
  // Keys 0..11 are swapped within each pair: key 0 is byte 189, key 1 is byte 188 and key 11 is
  // byte 198. Key 12 is byte 201.
  return k < key::kPairedCodes ? key::kCodes + static_cast<std::size_t>(k ^ 1) : key::kCode13;
}

}  // namespace

ImagePlace KeyCodePlace(int k) { return {static_cast<int>(CodeByte(k)), 1}; }

CKeyAssignRecord::CKeyAssignRecord(const KeyAssignFamily& family) : family_(&family) { SetDefaults(); }
CMobileKeyAssignRecord::CMobileKeyAssignRecord() : CKeyAssignRecord(kMobileKeys) {}
CPortableKeyAssignRecord::CPortableKeyAssignRecord() : CKeyAssignRecord(kPortableKeys) {}

std::uint8_t CKeyAssignRecord::ExtraCodeFunction(int value) {
  return (value >= 0 && value < 16) ? kExtraFunctions[value] : 0;
}

int CKeyAssignRecord::InUseIndex(int code) const {
  if (code >= 1 && code <= 31) return code - 1;
  // Codes 64 upward follow code 31's index 30: 64 gives 31, and the mobile's last code, 78, gives
  // 45, the last of its 46 flags.
  if (code >= 64 && code <= family_->lastCode) return code - 33;
  return -1;
}

bool CKeyAssignRecord::IsInUse(int code) const {
  const int i = InUseIndex(code);
  return i >= 0 && inUse[static_cast<std::size_t>(i)] != 0;
}

void CKeyAssignRecord::SetInUse(int code, bool on) {
  const int i = InUseIndex(code);
  if (i >= 0) inUse[static_cast<std::size_t>(i)] = on ? 1 : 0;
}

void CKeyAssignRecord::RebuildInUse() {
  inUse.fill(0);
  // A code outside the catalogue (from a file or a radio) marks nothing but
  // is kept, so it goes back to the radio unchanged.
  for (std::uint8_t code : keyFunc)
    if (code != 0) SetInUse(code, true);
  for (std::uint8_t value : extraCodes)
    if (value != 0) SetInUse(ExtraCodeFunction(value), true);
}

bool CKeyAssignRecord::HasCode(std::uint8_t code) const {
  return std::find(keyFunc.begin(), keyFunc.end(), code) != keyFunc.end();
}

void CKeyAssignRecord::SetDefaults() {
  keyFunc = family_->defaults;
  extraCodes.fill(0);
  keyFlags = {1, 0, 0};
  RebuildInUse();
}

void CKeyAssignRecord::Unpack(const std::uint8_t* image) {
  for (int k = 0; k < kKeyCodeCount; ++k) keyFunc[static_cast<std::size_t>(k)] = image[CodeByte(k)];
  extraCodes = {static_cast<std::uint8_t>(image[key::kExtraXY] >> 4),
                static_cast<std::uint8_t>(image[key::kExtraXY] & 0x0F),
                static_cast<std::uint8_t>(image[key::kExtraZ] >> 4)};
  for (int i = 0; i < kKeyFlagCount; ++i)
    keyFlags[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((image[key::kFlags] >> i) & 1);
  RebuildInUse();
}

void CKeyAssignRecord::KeepImageBytes(const std::uint8_t* image, const std::function<bool(int)>& keep) {
  // The copy has the same family, and its Unpack gives every field the image's reading, whichever
  // bytes `keep` names.
  CKeyAssignRecord file = *this;
  file.Unpack(image);
  const CKeyAssignRecord before = *this;
  for (int k = 0; k < kKeyCodeCount; ++k)
    if (keep(static_cast<int>(CodeByte(k)))) keyFunc[static_cast<std::size_t>(k)] = file.keyFunc[static_cast<std::size_t>(k)];
  // One function on a key pressed and held is one choice (a pairing): taken
  // back in one row, it goes back in both, never left on one row alone.
  constexpr int kKeys = 6;
  for (int k = 0; k < kKeys; ++k) {
    const auto pressed = static_cast<std::size_t>(k), held = static_cast<std::size_t>(k + kKeys);
    // Example: key 0 and its held row 6 both held 17. Only key 0's byte 189 is kept, and the image
    // has 3 there. The rows now differ, so row 6 also takes the image's value.
    const bool paired = before.keyFunc[pressed] != 0 && before.keyFunc[pressed] == before.keyFunc[held];
    if (!paired || keyFunc[pressed] == keyFunc[held]) continue;
    keyFunc[pressed] = file.keyFunc[pressed];
    keyFunc[held] = file.keyFunc[held];
  }
  // X and Y share byte 203, so keeping that byte takes both nibbles together.
  const std::size_t extraBytes[kKeyExtraCount] = {key::kExtraXY, key::kExtraXY, key::kExtraZ};
  for (std::size_t i = 0; i < extraCodes.size(); ++i)
    if (keep(static_cast<int>(extraBytes[i]))) extraCodes[i] = file.extraCodes[i];
  if (keep(static_cast<int>(key::kFlags))) keyFlags = file.keyFlags;
  // The table is rebuilt only when something changed; an unchanged record keeps its in-use flags
  // as they were.
  if (*this != before) RebuildInUse();
}

bool CKeyAssignRecord::CanDial(const CFamilyModel& model) {
  if (model.family == kMobile) return IsMobileProductCode(model.RadioDataView().ProductCode());
  return ValueOf(model.global, global::kPortableCanDial) != 0;
}

int CKeyAssignRecord::Pack(const CFamilyModel& model, std::uint8_t* image) const {
  // The refusal is checked before any byte is written, so a refused pack leaves the image
  // untouched.
  if (HasCode(kKeyPhone) && CanDial(model) && model.dtmf.DialMemoryDigitCount(kDialMemoryZero) == 0) {
    ShowMessageBox(kPhoneKeyRefusal, kMsgOk);
    return 0;
  }
  for (int k = 0; k < kKeyCodeCount; ++k) image[CodeByte(k)] = keyFunc[static_cast<std::size_t>(k)];
  // The low nibble of byte 202 and bits 3-7 of byte 208 are kept from the image. Byte 203 is
  // written whole from X and Y.
  image[key::kExtraZ] = static_cast<std::uint8_t>((image[key::kExtraZ] & 0x0F) | ((extraCodes[2] & 0x0F) << 4));
  image[key::kExtraXY] = static_cast<std::uint8_t>(((extraCodes[0] & 0x0F) << 4) | (extraCodes[1] & 0x0F));
  std::uint8_t flags = image[key::kFlags] & 0xF8;
  for (int i = 0; i < kKeyFlagCount; ++i) flags |= static_cast<std::uint8_t>((keyFlags[static_cast<std::size_t>(i)] & 1) << i);
  image[key::kFlags] = flags;
  return 1;
}
