#pragma once
// The user and factory configuration files: which serial port to use, and how
// the radio's memory is laid out in blocks (fixed by the factory file's EEPROM
// size and flash ROM start). Read once at start-up; only the mobile pair is
// ever written.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/RadioImage.h"
#include "model/SendWrites.h"

inline constexpr int kCfgRangeCount = 18;
inline constexpr int kCfgStoredRanges = 10;
// Upper limits of an alignment meter per alignment item; entries 0-9 live in
// the user file, the rest are set by every read.
using CfgRanges = std::array<std::int32_t, kCfgRangeCount>;

// What sets the two families' configuration objects apart.
struct ConfigVariant {
  const char* userFileName;
  const char* factoryFileName;
  std::uint32_t defaultFlashRomStart;
  std::int32_t range4Default; // default of the slider limit 4
  bool setsRangeTail;         // sets entries 16 and 17 of both tables
  Family family;              // whose radio the layout describes: the portable
                              // refuses 0x38000, the mobile 0x1A500 row differs
};

// How a radio checks the words it sums.
enum class CheckWordRule : std::uint8_t {
  kSum16,              // the whole word is the 16-bit sum of the summed words
  kProductAndByteSum,  // high byte: the product code, kept as the radio holds it;
                       // low byte: the 8-bit sum of the summed words' bytes
};

// The flash blocks whose records are in use: the group blocks up to
// lastGroupBlock and the channel blocks from the first one up to
// lastChannelBlock, as the image's bytes 253 and 252 count them (on a
// layout whose sends leave those bytes behind, every channel block:
// RadioMemoryMap::LastChannelBlockInUse).
struct BlocksInUse {
  int lastGroupBlock = 0;
  int lastChannelBlock = 0;
};

// How the radio and the PC talk: the PC polls words and blocks, or the radio
// streams its blocks. Only the mobile configuration chooses; a portable
// never streams.
enum class LinkProtocol : std::uint8_t { kPolled, kStreamed };

// A radio's whole memory map, for one layout row and family: which words and
// blocks the radio has, which of them are its own rather than the data
// file's, where the data file keeps each block, and which words a send
// outside manufacturer mode writes from the data. Word numbers are EEPROM
// words; block numbers are the radio's blocks (the polled protocol carries
// radio block b as wire block b - 2; the streamed one numbers them itself).
// The read, the sends, the alignment, the recovery and the memory editor take
// all of this from here; -1 marks a place the layout does not have, and a
// path that needs it refuses before anything is written.
struct RadioMemoryMap {
  Family family = kMobile;
  std::uint32_t flashRomStart = 0;
  bool streamed = false;
  int versionWord = 0;
  // Image byte of the product code (high byte of word 1): the radio is known
  // by it, so nothing but manufacturer mode writes it. -1: the family has none.
  int productCodeByte = -1;
  int identityWord = 16;  // family code low, hardware byte high
  // The model word (its high byte the model byte): the identification and
  // the send read it whatever the radio's EEPROM size.
  int modelWord = 124;
  // The highest of the leading words the alignment items store (from word 3
  // on; the portable one apart from them, word 111, no send writes either);
  // a send keeps them as the radio holds them.
  int alignWordHigh = 0;
  // A word no send writes, whatever the data holds.
  int unsentWord = 118;
  // The check word and the words it sums, by its rule.
  int checkWord = 0;
  int checkLow = 0;
  int checkHigh = 0;
  CheckWordRule checkRule = CheckWordRule::kSum16;
  // The block of the tune points (reference, base, slopes), which RX Tune
  // rewrites; -1 where the channel area is missing.
  int tuneBlock = -1;
  // The adjustment copy, block by block in copy order (128 bytes each), in
  // the radio and where a data file keeps it; copyBlockCount of the three
  // are used.
  std::array<int, 3> copyBlocks{-1, -1, -1};
  std::array<int, 3> copyFileBlocks{-1, -1, -1};
  int copyBlockCount = 0;
  // The serial number's four bytes at these offsets of the copy; -1: none.
  std::array<int, 4> serialCopyBytes{-1, -1, -1, -1};
  // The radio's EEPROM: words 0..lastEepromWord, which a data file keeps in
  // blocks 0..lastEepromBlock. A radio of 64 words has no block 1 and takes
  // no write past word 63, but it answers a read of every word up to
  // lastReadWord: its model word and radio-wide words are its own there,
  // which a read keeps in the data file's block 1 and no send writes.
  int lastEepromBlock = 1;
  int lastEepromWord = 127;
  int lastReadWord = 127;
  // The last EEPROM word, which a send sets invalid first and valid last.
  int validMarkerWord = 127;
  // The highest word a send writes from the data.
  int lastUserWord = 119;
  // Words past the user words a polled send writes from the data after them
  // (the mobile radio's word 122; on the rows whose radios get settings of
  // their own, words 123, 125 and 126); -1 ends the list.
  std::array<int, 4> laterWords{-1, -1, -1, -1};
  // Its flash blocks firstFlashBlock..lastFlashBlock, and a run of blocks
  // past them that the family keeps there (the portable 5-Tone area), -1
  // for none. blockCount counts the EEPROM and flash blocks.
  int firstFlashBlock = 2;
  int lastFlashBlock = 0;
  int blockCount = 0;
  int tailFirst = -1;
  int tailLast = -1;
  // The leading settings blocks end here, the memory editor's data view
  // starts here, and the records' last channel block byte (252) is capped
  // here; which blocks hold channel records is LastChannelRecordBlock's.
  int lastSettingsBlock = 0;
  int dataStartBlock = 0;
  int lastChannelBlock = 0;
  // Whether a normal read and send leave alone the flash blocks the data
  // marks unused (IsUnusedBlock), and a run of blocks in use whatever the
  // data says (the mobile big flash's 5-Tone area), -1 for none.
  bool skipsUnusedBlocks = false;
  int alwaysUsedFirst = -1;
  int alwaysUsedLast = -1;
  // The last flash block of a radio (and the data of one) whose product code
  // is not a mobile one: its memory, and a data file of it, end before the
  // blocks a mobile product carries (192..253); -1 where that makes no
  // difference. ForProductCode applies it.
  int foreignLastFlashBlock = -1;

  bool HasSerialNumber() const { return serialCopyBytes[0] >= 0; }
  // The first EEPROM word past the radio's own leading words (version, check
  // word, alignment words, identity): the data file's words start here.
  int FirstFileWord() const;
  bool IsCopyBlock(int block) const { return CopyIndexOf(block) >= 0; }
  // Which block of the copy a radio block is; -1 when it is none.
  int CopyIndexOf(int block) const;
  // Whether the radio has the block, and all its blocks in order.
  bool HasBlock(int block) const;
  std::vector<int> Blocks() const;
  // The data file's block that holds the radio's block.
  int FileBlockOf(int block) const;
  // The map of a radio, or of data, with this product code: a mobile one of
  // another product code has its flash blocks up to foreignLastFlashBlock
  // only, its adjustment copy where it was. The read asks it of the radio's
  // code, a polled send of the radio's and then the data's, the recovery of
  // the file's.
  RadioMemoryMap ForProductCode(std::uint8_t productCode) const;
  // The number a block travels as in the 0xF2 and 0xF3 frames (a polled
  // radio's and a streamed radio's command mode alike): its place among the
  // flash blocks, so radio block b of a polled radio is wire block b - 2.
  std::uint8_t WireBlockOf(int block) const { return static_cast<std::uint8_t>(block - firstFlashBlock); }
  // Whether a normal send writes the radio's last group and channel block
  // bytes (word 126) from the records it packs, so that they count the
  // blocks holding the radio's records. Where no send writes them, one that
  // puts a channel past them leaves them behind.
  bool KeepsBlockCounts() const;
  // The last of the radio's blocks that holds channel records: its flash
  // blocks from the first channel block on, up to the last channel's or to
  // its tune points, whichever comes first (the portable 0x1DC00 radio's
  // block 57 holds channels 1 to 5). -1 where the radio has none.
  int LastChannelRecordBlock() const;
  // The last channel block in use by a count of them (a radio's byte 252, a
  // send's records): the count where the sends keep the radio's byte; on a
  // layout whose sends leave it behind, any channel block may hold a
  // channel the radio holds, so every one the radio has is in use.
  int LastChannelBlockInUse(int counted) const;
  // Whether a normal read and send leave the radio's block alone, by the
  // blocks in use: a flash block past the group records in use and outside
  // the channel blocks in use. What comes before the groups, the radio's own
  // blocks and its 5-Tone areas are always in use, and nothing is unused on
  // a layout that skips nothing. The read asks it of what the radio holds
  // (InUseOn), the send of what the data's records put in use, so a send
  // writes a block the read left alone only when the data now has records
  // there; and the read leaves alone no channel block a send may have put a
  // channel in past the radio's count (LastChannelBlockInUse).
  bool IsUnusedBlock(int block, const BlocksInUse& use) const;
  // The blocks a radio's memory puts in use: those its own last group and
  // last channel block bytes say, every enabled group's block and the block
  // of each enabled group's channel, whichever reaches further. A radio
  // written by another path (a one-block send of a settings block) may say
  // less in its bytes than its enabled records use.
  BlocksInUse InUseOn(const std::uint8_t* image) const;
  // The blocks in use when every group is enabled and every channel the
  // radio has a place for is programmed: where a record can reach.
  BlocksInUse EveryRecordInUse() const;
  // Whether a full send (outside manufacturer mode unless manufacturer)
  // writes the radio's flash block from the data whose records put `use` in
  // use: a block the send carries, but outside manufacturer mode not the
  // band block, the tune points or the adjustment copy, nor a block the
  // records leave unused (IsUnusedBlock). The send skips blocks by it, and
  // every page and the put-back ask it, through SendTakesByte, of where a
  // record can reach, so a record field is editable exactly where a send
  // writes it.
  bool SendWritesBlock(int block, const BlocksInUse& use, bool manufacturer = false) const;
  // Whether a send writes word w from the data (outside manufacturer mode
  // unless manufacturer); mobileProduct: the data's product code is a
  // mobile one.
  bool SendWritesWord(int w, bool mobileProduct, bool manufacturer = false) const;
  // Whether a full send (outside manufacturer mode unless manufacturer)
  // puts the data's word w into the radio: in its word phase or as a later
  // word.
  bool SendTakesWord(int w, bool mobileProduct, bool manufacturer = false) const;
  // Whether it puts the data's image byte there: an EEPROM byte by its word,
  // a flash byte by whether it writes the radio's block from the file block
  // once the records reach it (SendWritesBlock with EveryRecordInUse).
  bool SendTakesByte(int imageByte, bool mobileProduct, bool manufacturer = false) const;
  // Why it leaves out some of the `count` image bytes from `firstByte`, as a
  // technician reads it; empty when it takes every one.
  std::string NotTakenReason(int firstByte, int count, bool mobileProduct, bool manufacturer = false) const;
  // The reason for a setting this layout has no place for, or (onPage > 0)
  // what a page says once over that many of them.
  std::string NoPlaceReason(int onPage = 0) const;
  // The patches a polled send applies on this layout (none in a stream).
  std::span<const WordPatch> SendPatches() const;
  // The family's condition the patches go by, from the data's product code
  // and the records' model byte: a mobile product, or a portable that can dial.
  bool PatchCondition(std::uint8_t productCode, std::uint8_t modelByte) const;
  // The edit a polled send outside manufacturer mode makes to a byte of the
  // radio's block as it goes; none for most blocks.
  std::optional<ByteEdit> SentBlockEdit(int block) const;
  // Whether a send carries the radio's block: a stream only the blocks its
  // header counts, a polled send every block the radio has (the memory
  // editor's one block reaches those a full send leaves alone).
  bool SendCarriesBlock(int block, bool manufacturer = false) const;
  // Whether every send the memory editor offers that writes image byte
  // `imageByte` writes `value` as it is: the polled sends set bits of some
  // bytes whatever the data holds (bit 0 of the display options; on the
  // patched layouts the patched words and block 3's mode bits), by the
  // patch condition given.
  bool SendKeepsByte(int imageByte, std::uint8_t value, bool patchCondition) const;
  // The check word as the radio's rule gives it for words in image layout
  // (word a at bytes 2a low, 2a + 1 high).
  std::uint16_t CheckWordOf(const std::uint8_t* words) const;
};

// The one place a memory map is made: a family's radio on the layout of a
// flash start and EEPROM end block (0 or 1), talking by the protocol the
// mobile configuration chose (a portable's is always polled). A flash start
// the family does not accept gives the map of the layout it falls back to.
// A configuration object holds the map of its layout (Map()), and the link
// a copy of both (CloneLayout).
RadioMemoryMap MemoryMapOf(Family family, std::uint32_t flashRomStart, int lastEepromBlock, LinkProtocol protocol);

class CConfigFileBase {
public:
  virtual ~CConfigFileBase() = default;

  void ReadConfig();

  std::int16_t GetComPortIndex() const { return m_comPortIndex; }
  // COM1..COM16 are indexes 0..15; anything else stores 0 (COM1).
  void SetComPortIndex(std::int16_t n) { m_comPortIndex = (n < 0 || n > 15) ? 0 : n; }
  std::int16_t GetLptPortIndex() const { return m_lptPortIndex; }
  void SetLptPortIndex(std::int16_t n) { m_lptPortIndex = (n < 0 || n > 1) ? 0 : n; }

  std::uint32_t GetFlashRomStart() const { return m_flashRomStart; }
  std::uint16_t GetEepromEndWord() const { return m_eepromEndWord; }
  // The layout's counts, as the memory map gives them.
  std::uint16_t GetBlockCount() const { return static_cast<std::uint16_t>(m_map.blockCount); }
  std::uint16_t GetLastEepromBlock() const { return static_cast<std::uint16_t>(m_map.lastEepromBlock); }
  std::uint16_t GetLastSettingsBlock() const { return static_cast<std::uint16_t>(m_map.lastSettingsBlock); }
  std::uint16_t GetDataStartBlock() const { return static_cast<std::uint16_t>(m_map.dataStartBlock); }
  std::uint16_t GetLastChannelBlock() const { return static_cast<std::uint16_t>(m_map.lastChannelBlock); }
  // Whether an image byte is one of the validity-marker word's two bytes.
  bool IsValidMarkerByte(std::size_t imageByte) const {
    return static_cast<int>(imageByte / 2) == m_map.validMarkerWord;
  }
  bool UsesStreamProtocol() const { return m_map.streamed; }
  // The memory map of this family's radio on the configured layout: its
  // words and blocks, its own places, the adjustment words and copy, the
  // validity marker and the words a send writes.
  const RadioMemoryMap& Map() const { return m_map; }
  bool HasFactoryFile() const { return m_hasFactoryFile; }
  bool IsRawImageEdited() const { return m_rawImageEdited; }
  void SetRawImageEdited(bool on) { m_rawImageEdited = on; }
  bool IsRomEditorMode() const { return m_romEditorMode; }
  void SetRomEditorMode(bool on) { m_romEditorMode = on; }

  // The family's own meter limits, as its user file gave them: the slider's
  // (first meter) and the second meter's. Each family's alignment window
  // reads its own, so one file's values never end up in the other's window.
  const CfgRanges& Ranges() const { return m_ranges; }
  const CfgRanges& Ranges2() const { return m_ranges2; }

  const std::string& UserFileName() const { return m_userFileName; }
  const std::string& FactoryFileName() const { return m_factoryFileName; }

protected:
  explicit CConfigFileBase(const ConfigVariant& variant);

  const ConfigVariant& m_variant;
  std::string m_userFileName;
  std::string m_factoryFileName;
  std::uint32_t m_flashRomStart;
  std::int16_t m_lptPortIndex = 0;
  std::int16_t m_comPortIndex = 0;
  std::uint16_t m_eepromEndWord = 127;
  RadioMemoryMap m_map;
  bool m_hasFactoryFile = false;
  bool m_rawImageEdited = false;
  bool m_romEditorMode = false;
  std::uint16_t m_otherWord1 = 0;
  std::array<std::uint8_t, 8> m_otherBytes{};
  std::uint16_t m_otherWord2 = 8;
  CfgRanges m_ranges{};
  CfgRanges m_ranges2{};

private:
  bool ReadUserFile();  // true when a port field was short
  void SetUnstoredRanges();
  void ApplyLayout(int lastEepromBlock);
};

// A configuration file that could not be written, and the system's error number.
struct ConfigWriteFailure {
  std::string file;
  int error = 0;
};
// What a configuration write came to: true when every file was written;
// otherwise every file that failed, in the order written.
struct ConfigWriteResult {
  std::vector<ConfigWriteFailure> failures;
  explicit operator bool() const { return failures.empty(); }
};

// The mobile pair "RP58.CFG" / "MB925.CFG"; also holds the COM port of every
// serial task of both families.
class CConfigFile : public CConfigFileBase {
public:
  CConfigFile();
  // Writes the user file (created when missing, with its first 36 bytes) and,
  // only if it exists, the factory file; each whole or not at all.
  ConfigWriteResult WriteConfig();
};

// The portable pair "RB36.CFG" / "MB407.CFG"; never written.
class CPortableConfigFile : public CConfigFileBase {
public:
  CPortableConfigFile();
};

extern CConfigFile g_config;
extern CPortableConfigFile g_portableConfig;

// The configuration object of the current family.
CConfigFileBase& CurrentConfig();
// The configuration object of a family.
const CConfigFileBase& ConfigOf(Family family);
