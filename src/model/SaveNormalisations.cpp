/*
 * Lists, for each family, the bits of radio-wide image bytes that a save forces one way or works
 * out anew, and tests an edit against them. Each entry names a family mask, one image byte, a bit
 * mask and what the save leaves there. HoldsFor also requires the byte's whenSet bits to be set
 * and, for system options, that PackForcesSystemOptions holds. ASaveUndoes walks the whole table:
 * a kAny entry refuses any change to its bits, while kSet and kClear entries refuse only bits
 * newly turned against the save.
 */
#include "model/SaveNormalisations.h"

#include <array>

#include "model/GlobalRecordFields.h"

namespace {

// FamilyBit masks for entries that hold on one family only; kBothFamilies covers both.
constexpr unsigned kMobileOnly = FamilyBit(kMobile);
constexpr unsigned kPortableOnly = FamilyBit(kPortable);

constexpr std::uint8_t MaskOf(const GlobalField& field) { return static_cast<std::uint8_t>(field.bits.Mask()); }

// Builds an entry from a record field's image byte and bit mask, with whenSet 0, so it holds
// whatever the byte's other bits are.
constexpr SaveNormalisation Of(unsigned families, const GlobalField& field, SavedAs after, const char* reason) {
  return {families, static_cast<std::size_t>(field.imageByte), MaskOf(field), after, 0, reason};
}

// The entry holds only where PackForcesSystemOptions says the family's pack forces these options.
constexpr SaveNormalisation SystemOption(const GlobalField& field, SavedAs after, const char* reason) {
  SaveNormalisation n = Of(kBothFamilies, field, after, reason);
  n.systemOptions = true;
  return n;
}

// The portable unpack puts bits 3-6 of 31 to 3 whenever b2 is set.
constexpr std::uint8_t kPortableOption31Fixed = 0x04;

// Several entries may share one byte (31, 213); each is checked on its own, so any one of them can
// refuse an edit.
constexpr std::array kNormalisations = {
    SystemOption(global::kSystemBit6, SavedAs::kClear, "radio-wide options: b6 is cleared (not on a streamed radio)"),
    SystemOption(global::kSystemScan, SavedAs::kSet, "radio-wide options: b5 is set (not on a streamed radio)"),
    SaveNormalisation{kPortableOnly, 31, 0x18, SavedAs::kSet, kPortableOption31Fixed,
                      "portable, with b2 set, bits 3-6 read 3: the unpack sets b3-4"},
    SaveNormalisation{kPortableOnly, 31, 0x60, SavedAs::kClear, kPortableOption31Fixed,
                      "portable, with b2 set, bits 3-6 read 3: the unpack clears b5-6"},
    Of(kBothFamilies, global::kLcdBit4, SavedAs::kClear, "LCD options: b4 is never saved"),
    Of(kBothFamilies, global::kLcdBit5, SavedAs::kClear, "LCD options: the unpack drops b5"),
    Of(kPortableOnly, global::kMobileBackLight, SavedAs::kAny,
       "display options: b6 (the mobile back light) follows the portable back light, 42 b2"),
    Of(kBothFamilies, global::kSaveBit4, SavedAs::kClear, "save options: b4 is always cleared"),
    Of(kBothFamilies, global::kQalsBit1, SavedAs::kSet, "QALS options: b1 is always set"),
    SaveNormalisation{kBothFamilies, static_cast<std::size_t>(global::kAdvancedBit4.imageByte),
                      static_cast<std::uint8_t>(MaskOf(global::kAdvancedBit4) | MaskOf(global::kMicrophone)),
                      SavedAs::kSet, 0, "advanced options: b4 and the microphone bit b5 are always set"},
    SaveNormalisation{kBothFamilies, 213, 0x09, SavedAs::kSet, 0, "first digit delay: b0 and b3 are always set"},
    SaveNormalisation{kBothFamilies, 213, 0x06, SavedAs::kClear, 0,
                      "first digit delay: b1 and b2 are always cleared"},
    SaveNormalisation{kPortableOnly, 226, 0xFF, SavedAs::kClear, 0, "AF minimum level: always 0 on the portable radio"},
    SaveNormalisation{kBothFamilies, 252, 0xFF, SavedAs::kAny, 0,
                      "last channel block: recomputed from the last programmed channel"},
    SaveNormalisation{kBothFamilies, 253, 0xFF, SavedAs::kAny, 0,
                      "last group block: recomputed from the last enabled group"},
    Of(kMobileOnly, global::kDisplayFlashBit6, SavedAs::kSet,
       "display/flash options: b6 is always set on a saved mobile radio"),
};

// The bits of `value` that the entry's save would turn the other way.
std::uint8_t AgainstTheSave(const SaveNormalisation& n, Family family, std::size_t index, std::uint8_t value) {
  // Nonzero only for the bits the save would flip: with kSet, bits 0x09 and value 0x01, the result
  // is 0x08.
  if (!n.HoldsFor(family, index, value)) return 0;
  switch (n.after) {
    case SavedAs::kSet:
      return static_cast<std::uint8_t>(n.bits & ~value);
    case SavedAs::kClear:
      return static_cast<std::uint8_t>(n.bits & value);
    // kAny has no direction to be against, so ASaveUndoes handles it separately.
    case SavedAs::kAny:
      break;
  }
  return 0;
}

}  // namespace

std::span<const SaveNormalisation> SaveNormalisations() { return kNormalisations; }

bool ASaveUndoes(Family family, std::size_t index, std::uint8_t before, std::uint8_t after) {
  for (const SaveNormalisation& n : kNormalisations) {
    // Bits the save works out may not change at all; holding for either value also catches an edit
    // that moves the byte into or out of its whenSet condition.
    if (n.after == SavedAs::kAny) {
      if ((n.HoldsFor(family, index, before) || n.HoldsFor(family, index, after)) && ((before ^ after) & n.bits) != 0)
        return true;
      continue;
    }
    // Bits already against the save in `before` are not held against the edit: before 0x00, after
    // 0x01 on the 0x09 kSet entry gives was 0x09 and 0x08 against, and 0x08 & ~0x09 is 0.
    const std::uint8_t was = AgainstTheSave(n, family, index, before);
    if ((AgainstTheSave(n, family, index, after) & ~was) != 0) return true;
  }
  return false;
}
