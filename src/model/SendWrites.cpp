/*
 * Describes the bytes a send writes beyond the image's own, and answers from them whether the
 * memory editor may keep a given byte value. SendPatchesOf and SentBlockEditOf choose patches only
 * for one flash start per family, and the RadioMemoryMap methods return none for a streamed send.
 * A streamed send carries only its leading blocks. SendKeepsByte tests a value against every edit
 * that covers its byte, and keeps it only when no edit would change it.
 */
#include "model/SendWrites.h"

#include "model/ConfigFile.h"
#include "model/Digits.h"

namespace {

// Set keeps no bit, so the byte becomes value. Edit keeps the bits in keep and ORs in set. For
// example, Edit(42, 0x7F, 0x08) turns 0xF0 into (0xF0 & 0x7F) | 0x08 = 0x78.
constexpr ByteEdit Set(std::uint16_t offset, std::uint8_t value) { return {offset, 0x00, value}; }
constexpr ByteEdit Edit(std::uint16_t offset, std::uint8_t keep, std::uint8_t set = 0) { return {offset, keep, set}; }
// A default ByteEdit keeps every bit and sets none, so Patch(126) leaves each byte as it is, and
// so does an empty second edit.
constexpr WordPatch Patch(std::uint8_t w, ByteEdit a = {}, ByteEdit b = {}) { return {w, false, 0, {a, b}, {a, b}}; }
// Applies only where P holds, and the same single edit then stands in both ifP and ifNotP.
constexpr WordPatch PatchIfP(std::uint8_t w, ByteEdit a, std::uint16_t sendBits = 0) {
  return {w, true, sendBits, {a, {}}, {a, {}}};
}
// Always applies, with the pair of edits chosen by P.
constexpr WordPatch PatchByP(std::uint8_t w, std::array<ByteEdit, 2> ifP, std::array<ByteEdit, 2> ifNotP) {
  return {w, false, 0, ifP, ifNotP};
}

// The layouts whose radios get the patches.
constexpr std::uint32_t kMobilePatchFlash = 0x38000;
constexpr std::uint32_t kPortablePatchFlash = 0x1A500;

constexpr WordPatch kMobilePatches[] = {
    Patch(126),
    Patch(21, Edit(42, 0x7F, 0x08)),
    PatchIfP(91, Edit(182, 0x7F), 0x0001),
    Patch(92, Edit(185, 0xFC, 0x04)),
    PatchIfP(93, Edit(186, 0x38)),
    Patch(101, Set(203, 0), Edit(202, 0x0F)),
    Patch(102, Edit(205, 0x7D, 0x20)),
    Patch(104, Edit(209, 0xEF, 0x08), Edit(208, 0xF9)),
    Patch(106, Edit(213, 0xF1, 0x09)),
    Patch(112, Set(224, 0xFF), Set(225, 0xFF)),
    Patch(113, Set(227, 0xFE)),
    Patch(114, Set(228, 0xFF), Set(229, 0xFF)),
    Patch(115, Set(230, 0x33), Set(231, 0xFE)),
    PatchByP(116, {Edit(233, 0xE0, 0x05), Edit(232, 0xFF, 0x0F)}, {Edit(233, 0x80, 0x25), Edit(232, 0xFF, 0x0F)}),
    Patch(123, Edit(246, 0x20)),
    PatchByP(125, {Edit(251, 0xFF, 0xC0), {}}, {Set(250, 0xFF), Set(251, 0xF8)}),
};

// Unlike the mobile table, word 91 applies without P yet still sets sendBits, word 93 is absent,
// word 113 also clears byte 226, and word 125 without P sets byte 251 to 0xFF.
constexpr WordPatch kPortablePatches[] = {
    Patch(126),
    Patch(21, Edit(42, 0x7F, 0x08)),
    {91, false, 0x0001, {Edit(182, 0x7F), {}}, {Edit(182, 0x7F), {}}},
    Patch(92, Edit(185, 0xFC, 0x04)),
    Patch(101, Set(203, 0), Edit(202, 0x0F)),
    Patch(102, Edit(205, 0x7D, 0x20)),
    Patch(104, Edit(209, 0xEF, 0x08), Edit(208, 0xF9)),
    Patch(106, Edit(213, 0xF1, 0x09)),
    Patch(112, Set(224, 0xFF), Set(225, 0xFF)),
    Patch(113, Set(227, 0xFE), Set(226, 0)),
    Patch(114, Set(228, 0xFF), Set(229, 0xFF)),
    Patch(115, Set(230, 0x33), Set(231, 0xFE)),
    PatchByP(116, {Edit(233, 0xE0, 0x05), Edit(232, 0xFF, 0x0F)}, {Edit(233, 0x80, 0x25), Edit(232, 0xFF, 0x0F)}),
    Patch(123, Edit(246, 0x20)),
    PatchByP(125, {Edit(251, 0xFF, 0xC0), {}}, {Set(250, 0xFF), Set(251, 0xFF)}),
};

// Block 3 of the big mobile flash goes with its data byte 1's top bits as 01.
constexpr int kModeBlock = 3;
// Keep 0x3F clears the top two bits and set 0x40 makes them 01, so 0xC5 goes as 0x45.
constexpr ByteEdit kModeBlockEdit = Edit(1, 0x3F, 0x40);

}  // namespace

// Any other flash start yields an empty span, so that radio's words go unpatched.
std::span<const WordPatch> SendPatchesOf(Family family, std::uint32_t flashRomStart) {
  if (family == kPortable) return flashRomStart == kPortablePatchFlash ? kPortablePatches : std::span<const WordPatch>();
  return flashRomStart == kMobilePatchFlash ? kMobilePatches : std::span<const WordPatch>();
}

std::optional<ByteEdit> SentBlockEditOf(Family family, std::uint32_t flashRomStart, int block) {
  if (family == kMobile && flashRomStart == kMobilePatchFlash && block == kModeBlock) return kModeBlockEdit;
  return std::nullopt;
}

// That is 37 blocks in manufacturer mode and 33 otherwise, counted from block 0.
int StreamedSendBlocks(bool manufacturerMode) { return manufacturerMode ? 0x25 : 0x21; }

// ---- the memory map's answers ----

std::span<const WordPatch> RadioMemoryMap::SendPatches() const {
  if (streamed) return {};
  return SendPatchesOf(family, flashRomStart);
}

// P is bit 5 of the model byte for a portable, and a mobile product code otherwise.
bool RadioMemoryMap::PatchCondition(std::uint8_t productCode, std::uint8_t modelByte) const {
  constexpr std::uint8_t kPortableDialBit = 0x20;
  return family == kPortable ? (modelByte & kPortableDialBit) != 0 : IsMobileProductCode(productCode);
}

std::optional<ByteEdit> RadioMemoryMap::SentBlockEdit(int block) const {
  if (streamed) return std::nullopt;
  return SentBlockEditOf(family, flashRomStart, block);
}

// Outside manufacturer mode, a streamed send drops block 34 and later, since 34 >= 33.
bool RadioMemoryMap::SendCarriesBlock(int block, bool manufacturer) const {
  if (!HasBlock(block)) return false;
  return !streamed || block < StreamedSendBlocks(manufacturer);
}

bool RadioMemoryMap::SendKeepsByte(int imageByte, std::uint8_t value, bool patchCondition) const {
  if (streamed || imageByte < 0) return true;
  // The display options byte is never kept with bit 0 clear, because every polled send sets it.
  if (static_cast<std::size_t>(imageByte) == kDisplayOptionsByte && (value & kDisplayOptionsSentBit) == 0) return false;
  const int block = imageByte / static_cast<int>(kBlockSize);
  if (block <= lastEepromBlock) {
    for (const WordPatch& patch : SendPatches()) {
      // Byte 233 belongs to word 116. Patches on words past lastEepromWord, and P-only patches
      // when P fails, are skipped.
      if (patch.word != imageByte / 2 || patch.word > lastEepromWord || (patch.onlyIfP && !patchCondition)) continue;
      // Word 116 with P keeps 0x25, since (0x25 & 0xE0) | 0x05 = 0x25, but it refuses 0x3F, which
      // would go as 0x25.
      for (const ByteEdit& e : patchCondition ? patch.ifP : patch.ifNotP)
        if (e.offset == imageByte && e.Applied(value) != value) return false;
    }
    return true;
  }
  // A flash byte: the file block holds the radio's block of the same number
  // but for the copy, which goes as it is.
  const std::optional<ByteEdit> edit = SentBlockEdit(block);
  // The value is kept unless the block's edit covers this byte's offset within its block and would
  // change the value.
  return !edit || edit->offset != imageByte % static_cast<int>(kBlockSize) || edit->Applied(value) == value;
}
