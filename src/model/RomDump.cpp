#include "model/RomDump.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FamilyModel.h"
#include "model/RadioData.h"
#include "model/RadioImage.h"
#include "model/SaveNormalisations.h"
#include "model/ScreenData.h"

namespace {

int DigitValue(char key) {
  if (key >= '0' && key <= '9') return key - '0';
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (up >= 'A' && up <= 'F') return up - 'A' + 10;
  return -1;
}

std::uint8_t ShownByte(const DumpByte& at, const std::uint8_t* image, const std::uint8_t* adjustCopy) {
  return at.shownFromCopy ? adjustCopy[*at.adjustIndex] : image[at.imageIndex];
}

}  // namespace

DumpLayout DumpLayoutOf(const CConfigFileBase& config) {
  const RadioMemoryMap& map = config.Map();
  const std::uint8_t productCode = g_pRadioImage != nullptr ? g_pRadioImage[area::kProductCode] : 0;
  return {map, g_unreadBlocks, map.PatchCondition(productCode, ModelOf(map.family).global.modelByte)};
}

DumpByte DumpByteAt(const DumpLayout& layout, int block, int byteInBlock) {
  DumpByte at;
  const std::size_t index = static_cast<std::size_t>(layout.map.FileBlockOf(block)) * kBlockSize +
                            static_cast<std::size_t>(byteInBlock);
  // EEPROM words go high byte first: the byte shown at an even place is the odd one.
  at.imageIndex = block <= layout.map.lastEepromBlock ? index ^ 1U : index;
  const int copy = layout.map.CopyIndexOf(block);
  if (copy >= 0) {
    at.adjustIndex = static_cast<std::size_t>(copy) * kBlockSize + static_cast<std::size_t>(byteInBlock);
    at.shownFromCopy = layout.map.family == kMobile;
  }
  return at;
}

std::string DumpText(const DumpLayout& layout, int block, const std::uint8_t* image, const std::uint8_t* adjustCopy) {
  std::string text;
  text.reserve(kDumpLines * kDumpLineLength);
  char field[16];
  for (int r = 0; r < kDumpLines; ++r) {
    const int lineStart = block * static_cast<int>(kBlockSize) + r * 16;
    if (block <= layout.map.lastEepromBlock) {
      std::snprintf(field, sizeof field, "0%4.4X: ", static_cast<unsigned>(lineStart / 2));
    } else {
      const auto flash =
          static_cast<std::uint32_t>(lineStart - layout.map.firstFlashBlock * static_cast<int>(kBlockSize)) +
          layout.map.flashRomStart;
      std::snprintf(field, sizeof field, "%5.4X: ", static_cast<unsigned>(flash));
    }
    text += field;
    for (int k = 0; k < 16; ++k) {
      if (layout.IsUnread(block)) {
        text += "-- ";
        continue;
      }
      const DumpByte at = DumpByteAt(layout, block, r * 16 + k);
      const std::uint8_t v = ShownByte(at, image, adjustCopy);
      std::snprintf(field, sizeof field, "%2.2X ", static_cast<unsigned>(v));
      text += field;
    }
    text += "\r\n";
  }
  return text;
}

std::string BlockNumberText(int block) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2Xh", static_cast<unsigned>(block));
  return text;
}

namespace {

// Whether the editor takes image byte `at` from `before` to `after`: no
// send the editor offers writes it otherwise, and no rule a save keeps to
// turns part of it back.
bool ByteTaken(const DumpLayout& layout, const DumpByte& at, std::uint8_t before, std::uint8_t after) {
  return layout.map.SendKeepsByte(static_cast<int>(at.imageIndex), after, layout.patchCondition) &&
         !ASaveUndoes(layout.map.family, at.imageIndex, before, after);
}

char HexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

// What the list of forced bits cannot say (a value checked against other
// records, such as a zone's selected group against its group count) the
// save itself tells: it is tried on copies with the byte changed. A save
// that a check refuses undoes nothing quietly; it says why.
bool ASaveKeeps(const HexKeyResult& r, const std::uint8_t* image, const std::uint8_t* adjustCopy) {
  const std::uint8_t mask = ChangedNibbles(r);
  if (mask == 0) return true;
  std::vector<std::uint8_t> edited(image, image + kImageSize);
  std::vector<std::uint8_t> adjust(adjustCopy, adjustCopy + kAdjustCopySize);
  edited[r.byte.imageIndex] = r.value;
  if (r.byte.adjustIndex) adjust[*r.byte.adjustIndex] = r.value;
  const std::optional<std::vector<std::uint8_t>> saved = SavedFileOf(edited.data(), adjust.data());
  if (!saved) return true;
  return ((*saved)[r.byte.imageIndex] & mask) == (r.value & mask);
}

// A zone's selected group: every save gives the radio its own choice (FF),
// but the editor's sends write the byte as typed, and the records hold a
// group of the zone's own. So the editor takes what the records hold: none
// (FF) or an index inside the zone's groups. Nothing for any other byte.
std::optional<bool> SelectedGroupTaken(Family family, std::size_t index, std::uint8_t value) {
  if (index < area::kZoneSelectedGroup || index >= area::kZoneSelectedGroup + kZoneCount) return std::nullopt;
  const CRadioDataCore& data = family == kPortable ? static_cast<const CRadioDataCore&>(g_portableData)
                                                   : static_cast<const CRadioDataCore&>(g_mobileData);
  return value == 0xFF || value < data.m_groupCounts[index - area::kZoneSelectedGroup];
}

}  // namespace

std::uint8_t ChangedNibbles(const HexKeyResult& r) {
  if (!r.applied) return 0;
  const std::uint8_t changed = r.before ^ r.value;
  return static_cast<std::uint8_t>(((changed & 0xF0) != 0 ? 0xF0 : 0) | ((changed & 0x0F) != 0 ? 0x0F : 0));
}

HexKeyResult HexKey(const DumpLayout& layout, int block, int caret, char key, const std::uint8_t* image,
                    const std::uint8_t* adjustCopy, int heldFirst) {
  HexKeyResult r;
  r.caret = caret;
  const int v = DigitValue(key);
  if (v < 0 || caret < 0 || caret >= kDumpLines * kDumpLineLength) {
    r.beep = true;
    return r;
  }
  const int c = caret % kDumpLineLength;
  const int row = caret / kDumpLineLength;
  if (c < kDumpFirstDigitColumn) {
    // In the address field: to the line's first digit, nothing changes.
    r.beep = true;
    r.caret = row * kDumpLineLength + kDumpFirstDigitColumn;
    return r;
  }
  // Only a block a send the editor offers carries, and one a read brought.
  if (c > 54 || caret % 3 == 0 || !layout.map.SendCarriesBlock(block) || layout.IsUnread(block)) {
    r.beep = true;
    return r;
  }
  if (block <= layout.map.lastEepromBlock) {
    // Only a word a send writes from the data: the radio's own words, its
    // validity marker and the words above the user range stay as they are.
    const int word = (row + 8 * block) * 8 + (c - kDumpFirstDigitColumn) / 6;
    if (!layout.map.SendWritesWord(word, IsMobileProductCode(image[area::kProductCode]))) {
      r.beep = true;
      return r;
    }
  }
  r.byte = DumpByteAt(layout, block, row * 16 + (c - kDumpFirstDigitColumn) / 3);
  r.before = ShownByte(r.byte, image, adjustCopy);
  r.digit = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  if (caret % 3 == 1) {
    // A first digit waits for the second, unless no second makes a byte the editor takes.
    bool anyTaken = false;
    for (int low = 0; low < 16 && !anyTaken; ++low)
      anyTaken = ByteTaken(layout, r.byte, r.before, static_cast<std::uint8_t>(v << 4 | low));
    if (!anyTaken) {
      r.beep = true;
      return r;
    }
    r.held = true;
    r.value = static_cast<std::uint8_t>(v);
    r.caret = caret + 1;
    return r;
  }
  const int high = heldFirst >= 0 ? heldFirst & 0x0F : r.before >> 4;
  const auto after = static_cast<std::uint8_t>(high << 4 | v);
  if (!ByteTaken(layout, r.byte, r.before, after)) {
    // Back to the byte's first digit when it was typed too: the pair is typed again.
    r.beep = true;
    r.caret = heldFirst >= 0 ? caret - 1 : caret;
    return r;
  }
  r.applied = true;
  r.value = after;
  r.caret = caret + (c == kDumpLastByteSecondDigit ? 11 : 2);
  return r;
}

void ApplyHexKey(const HexKeyResult& r, int caret, std::string& text, std::uint8_t* image, std::uint8_t* adjustCopy) {
  if (r.held) {
    text[static_cast<std::size_t>(caret)] = r.digit;
    return;
  }
  if (!r.applied) return;
  text[static_cast<std::size_t>(caret) - 1] = HexDigit(r.value >> 4);
  text[static_cast<std::size_t>(caret)] = HexDigit(r.value);
  // The byte the dump showed changes; image and copy then hold the same.
  image[r.byte.imageIndex] = r.value;
  if (r.byte.adjustIndex) adjustCopy[*r.byte.adjustIndex] = r.value;
}

HexKeyResult HexKeyToSave(const DumpLayout& layout, int block, int caret, char key, const std::uint8_t* image,
                          const std::uint8_t* adjustCopy, int heldFirst) {
  HexKeyResult r = HexKey(layout, block, caret, key, image, adjustCopy, heldFirst);
  if (!r.applied) return r;
  const bool eeprom = block <= layout.map.lastEepromBlock;
  const std::optional<bool> selected =
      eeprom ? SelectedGroupTaken(layout.map.family, r.byte.imageIndex, r.value) : std::nullopt;
  if (selected ? !*selected : !ASaveKeeps(r, image, adjustCopy)) {
    r.applied = false;
    r.beep = true;
    r.caret = heldFirst >= 0 ? caret - 1 : caret;
  }
  return r;
}
