#pragma once
// The memory-block editor's dump: one 128-byte block as eight lines of 57
// characters (a 7-character address, sixteen "XX " bytes, "\r\n"), and what a
// hex digit typed at a caret position does to the text and the image. Caret
// positions count the "\r\n" of every line, as the dump text holds them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/ConfigFile.h"

inline constexpr int kDumpLineLength = 57;
inline constexpr int kDumpLines = 8;
inline constexpr int kDumpFirstDigitColumn = 7;
inline constexpr int kDumpLastByteSecondDigit = 53;

// The editor's blocks are the radio's, as the open family's memory map has
// them: each shows the data file's block that holds it, and a key goes only
// where a send the editor offers writes what was typed (RadioMemoryMap:
// SendWritesWord, SendCarriesBlock, SendKeepsByte). A block no read brought
// shows "--" for every byte and takes no key.
struct DumpLayout {
  RadioMemoryMap map;  // a mobile image keeps its adjustment copy apart from the image
  ImageBlockSet unread{};  // by the data file's block
  // The condition the send's patches go by (RadioMemoryMap::PatchCondition).
  bool patchCondition = true;
  // Whether the radio's block holds the fill of a read that left it alone.
  bool IsUnread(int block) const { return unread.test(static_cast<std::size_t>(map.FileBlockOf(block))); }
};
// The layout of the family the configuration object serves, over the blocks
// the last read left unread (g_unreadBlocks) and the patch condition of the
// data open (its product code and its records' model byte).
DumpLayout DumpLayoutOf(const CConfigFileBase& config);

// Where a byte of radio block `block` lives: its image index (in the data
// file's block that holds the radio's) and, inside the family's adjustment
// copy, its index there, which a saved file takes that area from. A mobile
// radio's copy is shown from the copy; the portable one from the image,
// like every block.
struct DumpByte {
  std::size_t imageIndex = 0;
  std::optional<std::size_t> adjustIndex;
  bool shownFromCopy = false;
};
DumpByte DumpByteAt(const DumpLayout& layout, int block, int byteInBlock);

// The block's text from the image and the adjustment copy.
std::string DumpText(const DumpLayout& layout, int block, const std::uint8_t* image, const std::uint8_t* adjustCopy);
// "%.2Xh" of the block number.
std::string BlockNumberText(int block);

struct HexKeyResult {
  bool applied = false;    // the byte changed: its second digit was typed
  bool held = false;       // a first digit, shown: the byte changes with the second
  bool beep = false;
  int caret = 0;           // where the caret goes
  char digit = 0;          // the upper-cased digit written at the old caret
  DumpByte byte;
  std::uint8_t before = 0; // the byte as shown before the key
  std::uint8_t value = 0;  // held: the first digit's value; applied: the byte's new value
  // Whether the key is taken: held, or the byte changed.
  bool Taken() const { return applied || held; }
};
// A key typed at caret position `caret` of block `block`'s text, over the
// image and adjustment copy the text shows. A byte is checked once both its
// digits are typed, so a byte that passes only through a value no save
// keeps (a zone's selected group from FF to 01) can be typed: a first digit
// is held, shown but not yet in the image, and `heldFirst` gives its value
// when the key is the same byte's second digit (-1: none held; the byte's
// own first digit stands). A first digit is refused at once when no second
// digit could make a byte the editor takes. A byte that a save would undo
// (a bit the radio needs one way, or one the records work out) is refused,
// so the dump never shows a value the file won't hold.
HexKeyResult HexKey(const DumpLayout& layout, int block, int caret, char key, const std::uint8_t* image,
                    const std::uint8_t* adjustCopy, int heldFirst = -1);
// HexKey, and a byte that a save of the image would turn back by a rule no
// list of bits can hold is refused too: the save is tried on copies
// (SavedFileOf), so it needs the records of the image's family. A zone's
// selected group, which every save gives back to the radio (FF) and the
// editor's sends write as typed, is taken when the records hold it: none or
// one of the zone's groups. What the memory editor runs.
HexKeyResult HexKeyToSave(const DumpLayout& layout, int block, int caret, char key, const std::uint8_t* image,
                          const std::uint8_t* adjustCopy, int heldFirst = -1);
// The nibbles of a byte a key changed: 0xF0, 0x0F, both or none.
std::uint8_t ChangedNibbles(const HexKeyResult& r);
// Writes a held digit into the text, and an applied byte into the text, the
// image and (for the adjustment blocks) the adjustment copy.
void ApplyHexKey(const HexKeyResult& r, int caret, std::string& text, std::uint8_t* image, std::uint8_t* adjustCopy);
