#include "model/ConfigFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "model/Digits.h"
#include "model/FreshStart.h"
#include "model/GroupRecord.h"
#include "model/MessageBox.h"
#include "model/RadioImage.h"
#include "model/WholeFile.h"

namespace {

const ConfigVariant kMobileVariant{"RP58.CFG", "MB925.CFG", 0x38000, 255, true, kMobile};
const ConfigVariant kPortableVariant{"RB36.CFG", "MB407.CFG", 0x1A500, 51, false, kPortable};

// One row of the block layout by flash ROM start.
struct LayoutRow {
  std::uint32_t flashStart;
  int flashBlocks;
  int lastSettingsBlock;
  int dataStartBlock;
  int lastChannelBlock;
  int lastUserWord;  // of a polled send; a streamed one takes its EEPROM blocks whole
  bool streams;      // a mobile radio on this row streams its blocks
};
// The adjustment words, the adjustment copy and the validity marker are the
// radio's memory map's (kMapRows below), which every path takes.

constexpr LayoutRow kRow38000{.flashStart = 0x38000, .flashBlocks = 254, .lastSettingsBlock = 8, .dataStartBlock = 9,
                              .lastChannelBlock = 184, .lastUserWord = 119, .streams = false};
// Also the row of any flash start the object does not accept.
constexpr LayoutRow kRow1A500{.flashStart = 0x1A500, .flashBlocks = 166, .lastSettingsBlock = 8, .dataStartBlock = 9,
                              .lastChannelBlock = 166, .lastUserWord = 119, .streams = false};
constexpr LayoutRow kRow1B400{.flashStart = 0x1B400, .flashBlocks = 136, .lastSettingsBlock = 7, .dataStartBlock = 8,
                              .lastChannelBlock = 135, .lastUserWord = 97, .streams = false};
constexpr LayoutRow kRow1DC00{.flashStart = 0x1DC00, .flashBlocks = 56, .lastSettingsBlock = 6, .dataStartBlock = 6,
                              .lastChannelBlock = 55, .lastUserWord = 60, .streams = true};

// The row of a flash start for a family; nullptr when the family does not accept it.
// The mobile and portable radios of 0x1A500 differ only in their memory maps.
const LayoutRow* RowOf(Family family, std::uint32_t flashRomStart) {
  switch (flashRomStart) {
    case 0x38000: return family == kMobile ? &kRow38000 : nullptr;
    case 0x1A500: return &kRow1A500;
    case 0x1B400: return &kRow1B400;
    case 0x1DC00: return &kRow1DC00;
    default: return nullptr;
  }
}

// Each family's radio on each layout row. Every radio has its version in
// word 0, its identity in word 16 and its model word in word 124; the mobile
// radio's product code is the high byte of word 1.
// The mobile alignment items store words 3..15 on every layout and the
// portable ones words 3..15 and 111, whatever the row's adjustment word range.
// The mobile check word is word 2 on every polled layout: the rows that would
// put the sum into word 1 would overwrite the product code the radio is known
// by. A mobile copy has three blocks: the tune points first, in the row's
// tune block, then blocks 255 and 256, the last holding the serial number; a
// data file keeps them in blocks 254..256 whatever the radio's layout. A
// portable copy is its one tune block, which a data file keeps in block 167.
// A streamed radio sends its copy as its last block, has no tune points (its
// memory ends before the channel area) and no serial number.
// The copy of a streamed radio is its last block, by its EEPROM size.
constexpr int kLastRadioBlock = -2;
constexpr std::array<int, 4> kMobileSerial{380, 381, 382, 383};
constexpr std::array<int, 4> kPortableSerial{121, 124, 125, 126};
constexpr int kMobileCopyFileBlock = static_cast<int>(area::kMobileAdjust / kBlockSize);      // 254
constexpr int kPortableCopyFileBlock = static_cast<int>(area::kPortableAdjust / kBlockSize);  // 167
constexpr std::array<int, 3> kMobileCopyInFile{kMobileCopyFileBlock, kMobileCopyFileBlock + 1,
                                               kMobileCopyFileBlock + 2};
constexpr std::array<int, 3> kPortableCopyInFile{kPortableCopyFileBlock, -1, -1};
// The portable's standard deviation: data of a portable product carries it
// there, so no send writes that word from data that is not a mobile product's.
constexpr int kPortableApartWord = 111;
// A streamed radio keeps its validity marker in word 63 whatever its EEPROM size.
constexpr int kStreamedMarkerWord = 63;

// The mobile big flash's 5-Tone area, read and sent whatever the data says.
constexpr int kMobileFiveToneFirst = static_cast<int>(area::kMobileFiveToneCommon / kBlockSize);  // 185
constexpr int kMobileFiveToneLast = static_cast<int>(area::kMobileCarried / kBlockSize) - 1;      // 191
constexpr int kFirstGroupBlock = static_cast<int>(area::kGroupRecords / kBlockSize);              // 25
constexpr int kFirstChannelBlock = static_cast<int>(area::kChannels / kBlockSize);                // 57
// A mobile radio of another product code, and its data file, end before the
// blocks a mobile product carries.
constexpr int kMobileForeignLastBlock = static_cast<int>(area::kMobileCarried / kBlockSize) - 1;  // 191

// Only the big flash's mobile radios and the polled portables are read and
// sent without the blocks their data leaves unused.
constexpr RadioMemoryMap MobilePolled(std::uint32_t flash, int tuneBlock, bool skipsUnused = false) {
  return {.family = kMobile, .flashRomStart = flash, .productCodeByte = static_cast<int>(area::kProductCode),
          .alignWordHigh = 15, .checkWord = 2, .checkLow = 3, .checkHigh = 16,
          .tuneBlock = tuneBlock, .copyBlocks = {tuneBlock, 255, 256}, .copyFileBlocks = kMobileCopyInFile,
          .copyBlockCount = 3, .serialCopyBytes = kMobileSerial, .skipsUnusedBlocks = skipsUnused,
          .alwaysUsedFirst = skipsUnused ? kMobileFiveToneFirst : -1,
          .alwaysUsedLast = skipsUnused ? kMobileFiveToneLast : -1};
}
constexpr RadioMemoryMap Portable(std::uint32_t flash, int checkHigh, int tuneBlock, int tailFirst = -1,
                                  int tailLast = -1) {
  return {.family = kPortable, .flashRomStart = flash, .alignWordHigh = 15,
          .checkWord = 1, .checkLow = 2, .checkHigh = checkHigh, .tuneBlock = tuneBlock,
          .copyBlocks = {tuneBlock, -1, -1}, .copyFileBlocks = kPortableCopyInFile, .copyBlockCount = 1,
          .serialCopyBytes = kPortableSerial, .tailFirst = tailFirst, .tailLast = tailLast,
          .skipsUnusedBlocks = true};
}

constexpr RadioMemoryMap kMapRows[] = {
    MobilePolled(0x38000, 254, true),
    MobilePolled(0x1A500, 167),
    MobilePolled(0x1B400, 137),
    {.family = kMobile, .flashRomStart = 0x1DC00, .productCodeByte = static_cast<int>(area::kProductCode), .alignWordHigh = 15, .checkWord = 1, .checkLow = 2,
     .checkHigh = 12, .checkRule = CheckWordRule::kProductAndByteSum, .copyBlocks = {kLastRadioBlock, -1, -1},
     .copyFileBlocks = kMobileCopyInFile, .copyBlockCount = 1},
    Portable(0x1A500, 14, 167, 168, 176),  // its 5-Tone area follows the flash blocks
    Portable(0x1B400, 12, 137),
    Portable(0x1DC00, 11, 56),
};

// The bytes of the files the program reads; anything past them is kept.
constexpr std::size_t kUserFileSize = 56;
constexpr std::size_t kFactoryFileSize = 10;

std::uint8_t SwapNibbles(std::uint8_t b) { return static_cast<std::uint8_t>((b << 4) | (b >> 4)); }

// Reads a little-endian field of n bytes; false when the file has fewer left.
bool ReadLE(std::istream& in, int n, std::uint32_t& value) {
  unsigned char buf[4];
  in.read(reinterpret_cast<char*>(buf), n);
  if (in.gcount() != n) {
    in.clear(in.rdstate() & ~std::ios::failbit);
    return false;
  }
  value = 0;
  for (int i = n - 1; i >= 0; --i) value = (value << 8) | buf[i];
  return true;
}

void WriteLE(std::ostream& out, int n, std::uint32_t value) {
  for (int i = 0; i < n; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

CConfigFile g_config;
CPortableConfigFile g_portableConfig;

namespace {
// Fresh configuration objects and ranges, as built: nothing read from a file.
void FreshConfig() {
  BuildAnew(g_config);
  BuildAnew(g_portableConfig);
}
const FreshStartReset kFreshStart(&FreshConfig);
}  // namespace

CConfigFileBase& CurrentConfig() {
  if (g_isPortable) return g_portableConfig;
  return g_config;
}

const CConfigFileBase& ConfigOf(Family family) {
  if (family == kPortable) return g_portableConfig;
  return g_config;
}

CConfigFileBase::CConfigFileBase(const ConfigVariant& variant)
    : m_variant(variant),
      m_userFileName(variant.userFileName),
      m_factoryFileName(variant.factoryFileName),
      m_flashRomStart(variant.defaultFlashRomStart) {
  // Until a read, the layout is the one a folder without files gives: a save
  // must never cap the last channel block at a layout of zeros.
  ApplyLayout(1);
}

CConfigFile::CConfigFile() : CConfigFileBase(kMobileVariant) {}
CPortableConfigFile::CPortableConfigFile() : CConfigFileBase(kPortableVariant) {}

void CConfigFileBase::SetUnstoredRanges() {
  for (int i = 10; i <= 15; ++i) m_ranges[i] = 255;
  for (int i = 10; i <= 13; ++i) m_ranges2[i] = 0;
  m_ranges2[14] = m_ranges2[15] = 255;
  if (m_variant.setsRangeTail) {
    m_ranges[16] = m_ranges[17] = 255;
    m_ranges2[16] = m_ranges2[17] = 188;
  }
}

bool CConfigFileBase::ReadUserFile() {
  bool portsBad = false;
  std::vector<std::uint8_t> bytes;
  const bool opened = ReadPlainFile(m_userFileName, kUserFileSize, bytes);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  // A field that can't be read whole takes its default; so does every field
  // after it, which gives a short file defaults for its missing tail.
  auto field = [&](int n, std::uint32_t def) {
    std::uint32_t v = def;
    if (!opened || !ReadLE(in, n, v)) return def;
    return v;
  };
  std::uint32_t v = 0;
  // Bounded as a choice would be: the port opened, its name in the messages
  // and the dialog's selection must agree.
  if (opened && ReadLE(in, 2, v)) SetComPortIndex(static_cast<std::int16_t>(v));
  else portsBad = true;
  if (opened && ReadLE(in, 2, v)) m_lptPortIndex = static_cast<std::int16_t>(v);
  else portsBad = true;
  m_otherWord1 = static_cast<std::uint16_t>(field(2, 0));

  m_otherBytes.fill(0);
  if (opened) {
    unsigned char buf[8];
    in.read(reinterpret_cast<char*>(buf), 8);
    if (in.gcount() == 8) {
      for (int i = 0; i < 8; ++i) m_otherBytes[i] = SwapNibbles(buf[i]);
    } else {
      in.clear(in.rdstate() & ~std::ios::failbit);
    }
  }
  m_otherWord2 = static_cast<std::uint16_t>(field(2, 8));
  for (int i = 0; i < kCfgStoredRanges; ++i)
    m_ranges[i] = static_cast<std::int32_t>(field(2, i == 4 ? m_variant.range4Default : 255));
  for (int i = 0; i < kCfgStoredRanges; ++i) m_ranges2[i] = static_cast<std::int32_t>(field(2, i < 7 ? 0 : 255));
  SetUnstoredRanges();

  if (!opened) {
    m_comPortIndex = 0;
    m_lptPortIndex = 0;
    return false;
  }
  return portsBad;
}

void CConfigFileBase::ReadConfig() {
  // A short port field in either file sets both port indexes to 0 at the end.
  bool portsBad = ReadUserFile();
  std::vector<std::uint8_t> bytes;
  if (ReadPlainFile(m_factoryFileName, kFactoryFileSize, bytes)) {
    std::istringstream factory(std::string(bytes.begin(), bytes.end()));
    m_hasFactoryFile = true;
    std::uint32_t v = 0;
    if (ReadLE(factory, 2, v)) SetComPortIndex(static_cast<std::int16_t>(v));
    else portsBad = true;
    if (ReadLE(factory, 2, v)) m_lptPortIndex = static_cast<std::int16_t>(v);
    else portsBad = true;
    if (ReadLE(factory, 2, v)) m_eepromEndWord = static_cast<std::uint16_t>(v);
    else portsBad = true;
    if (ReadLE(factory, 4, v)) m_flashRomStart = v;
    else portsBad = true;
  } else {
    m_hasFactoryFile = false;
    m_eepromEndWord = 127;
    m_flashRomStart = m_variant.defaultFlashRomStart;
  }

  int lastEepromBlock = 1;
  if (m_eepromEndWord == 63) {
    lastEepromBlock = 0;
  } else if (m_eepromEndWord != 127) {
    ShowMessageBox("Bad EEPROM end address\ndefault data are used", kMsgOk);
    m_eepromEndWord = 127;
  }
  ApplyLayout(lastEepromBlock);

  if (portsBad) {
    m_comPortIndex = 0;
    m_lptPortIndex = 0;
  }
}

void CConfigFileBase::ApplyLayout(int lastEepromBlock) {
  const LayoutRow* row = RowOf(m_variant.family, m_flashRomStart);
  if (row == nullptr) {
    ShowMessageBox("Bad flash ROM start address\ndefault data are used", kMsgOk);
    m_flashRomStart = 0x1A500;
    row = &kRow1A500;
  }
  // The mobile configuration chooses the protocol by its row.
  m_map = MemoryMapOf(m_variant.family, m_flashRomStart, lastEepromBlock,
                      row->streams ? LinkProtocol::kStreamed : LinkProtocol::kPolled);
}

RadioMemoryMap MemoryMapOf(Family family, std::uint32_t flashRomStart, int lastEepromBlock, LinkProtocol protocol) {
  if (family != kPortable) family = kMobile;
  const LayoutRow* row = RowOf(family, flashRomStart);
  if (row == nullptr) row = &kRow1A500;  // what ReadConfig falls back to
  RadioMemoryMap p;
  for (const RadioMemoryMap& r : kMapRows)
    if (r.family == family && r.flashRomStart == row->flashStart) p = r;
  // A radio's EEPROM holds 64 or 128 words; its flash blocks are the same
  // wire blocks whatever that size, and where the EEPROM has no second
  // block the count is one less. A polled radio's validity marker is its
  // last EEPROM word.
  p.streamed = family == kMobile && protocol == LinkProtocol::kStreamed;
  p.lastEepromBlock = lastEepromBlock == 0 ? 0 : 1;
  p.lastEepromWord = (p.lastEepromBlock + 1) * static_cast<int>(kBlockSize / 2) - 1;
  p.blockCount = p.lastEepromBlock + 1 + row->flashBlocks;
  if (p.streamed) {
    // A streamed radio numbers its blocks itself, one after the other.
    p.firstFlashBlock = p.lastEepromBlock + 1;
    p.lastFlashBlock = p.blockCount - 1;
    p.validMarkerWord = kStreamedMarkerWord;
  } else {
    p.firstFlashBlock = 2;
    p.lastFlashBlock = 1 + row->flashBlocks;
    p.validMarkerWord = p.lastEepromWord;
  }
  // A streamed send writes every word of its EEPROM blocks but those it
  // keeps (the leading ones, the marker, the last word); a polled one the
  // row's user words, none at or past the marker.
  p.lastUserWord = p.streamed ? p.lastEepromWord - 1 : std::min(row->lastUserWord, p.validMarkerWord - 1);
  if (!p.streamed) {
    // What the polled send writes past the user words (its patches skip the
    // words a radio of 64 words lacks).
    std::vector<int> later;
    if (family == kMobile) later.push_back(kMobileLaterWord);
    for (const WordPatch& patch : SendPatchesOf(family, row->flashStart)) later.push_back(patch.word);
    std::sort(later.begin(), later.end());
    std::size_t n = 0;
    for (const int w : later)
      if (w > p.lastUserWord && w <= p.lastEepromWord && n < p.laterWords.size()) p.laterWords[n++] = w;
  }
  if (family == kMobile && p.lastFlashBlock > kMobileForeignLastBlock) p.foreignLastFlashBlock = kMobileForeignLastBlock;
  p.lastSettingsBlock = row->lastSettingsBlock;
  p.dataStartBlock = row->dataStartBlock;
  p.lastChannelBlock = row->lastChannelBlock;
  for (int& block : p.copyBlocks)
    if (block == kLastRadioBlock) block = p.lastFlashBlock;
  return p;
}

int RadioMemoryMap::FirstFileWord() const {
  return std::max({checkWord, checkHigh, alignWordHigh, identityWord}) + 1;
}

int RadioMemoryMap::CopyIndexOf(int block) const {
  for (int i = 0; i < copyBlockCount; ++i)
    if (copyBlocks[static_cast<std::size_t>(i)] == block) return i;
  return -1;
}

bool RadioMemoryMap::HasBlock(int block) const {
  return (block >= 0 && block <= lastEepromBlock) || (block >= firstFlashBlock && block <= lastFlashBlock) ||
         IsCopyBlock(block) || (tailFirst >= 0 && block >= tailFirst && block <= tailLast);
}

std::vector<int> RadioMemoryMap::Blocks() const {
  std::vector<int> blocks;
  const int last = std::max({lastFlashBlock, tailLast, copyBlocks[0], copyBlocks[1], copyBlocks[2]});
  for (int b = 0; b <= last; ++b)
    if (HasBlock(b)) blocks.push_back(b);
  return blocks;
}

bool RadioMemoryMap::KeepsBlockCounts() const {
  constexpr int kBlockCountsWord = static_cast<int>(area::kLastChannelBlock / 2);
  return SendTakesWord(kBlockCountsWord, true) && SendTakesWord(kBlockCountsWord, false);
}

int RadioMemoryMap::LastChannelRecordBlock() const {
  // The block of the last byte of the last channel's slot.
  const std::size_t slotEnd = ChannelOffset(family, kChannelCount - 1) + ChannelSlotSize(family);
  const int lastSlotBlock = static_cast<int>((slotEnd - 1) / kBlockSize);
  int last = -1;
  for (int b = kFirstChannelBlock; b <= std::min(lastSlotBlock, lastFlashBlock) && !IsCopyBlock(b); ++b) last = b;
  return last;
}

int RadioMemoryMap::LastChannelBlockInUse(int counted) const {
  return KeepsBlockCounts() ? counted : std::max(counted, LastChannelRecordBlock());
}

bool RadioMemoryMap::IsUnusedBlock(int block, const BlocksInUse& use) const {
  if (!skipsUnusedBlocks || streamed || block < firstFlashBlock || block > lastFlashBlock || IsCopyBlock(block))
    return false;
  // Settings and zones come before the groups, and are in use with no group.
  if (block <= std::max(use.lastGroupBlock, kFirstGroupBlock)) return false;
  if (block >= kFirstChannelBlock && block <= LastChannelBlockInUse(use.lastChannelBlock)) return false;
  return !(block >= alwaysUsedFirst && block <= alwaysUsedLast);
}

BlocksInUse RadioMemoryMap::InUseOn(const std::uint8_t* image) const {
  BlocksInUse use{image[area::kLastGroupBlock], image[area::kLastChannelBlock]};
  for (int g = 0; g < kGroupCount; ++g) {
    if (GetBitLsb(image + area::kGroupBits0, g)) continue;  // set: the group is off
    use.lastGroupBlock = std::max(use.lastGroupBlock, GroupBlockOf(g));
    const int channel = GetBE16(image + GroupOffset(g) + group_slot::kChannelWord) & group_word::kChannelMask;
    if (channel < kChannelCount) use.lastChannelBlock = std::max(use.lastChannelBlock, ChannelBlockOf(family, channel));
  }
  return use;
}

BlocksInUse RadioMemoryMap::EveryRecordInUse() const {
  return {GroupBlockOf(kGroupCount - 1), LastChannelRecordBlock()};
}

bool RadioMemoryMap::SendWritesBlock(int block, const BlocksInUse& use, bool manufacturer) const {
  if (block < firstFlashBlock || !SendCarriesBlock(block, manufacturer) || IsCopyBlock(block)) return false;
  if (manufacturer) return true;
  // The band block goes only in manufacturer mode, except in a stream.
  if (!streamed && block == firstFlashBlock) return false;
  return !IsUnusedBlock(block, use);
}

RadioMemoryMap RadioMemoryMap::ForProductCode(std::uint8_t productCode) const {
  RadioMemoryMap p = *this;
  if (foreignLastFlashBlock < 0 || IsMobileProductCode(productCode)) return p;
  p.blockCount -= p.lastFlashBlock - foreignLastFlashBlock;
  p.lastFlashBlock = foreignLastFlashBlock;
  p.foreignLastFlashBlock = -1;
  return p;
}

int RadioMemoryMap::FileBlockOf(int block) const {
  const int i = CopyIndexOf(block);
  return i < 0 ? block : copyFileBlocks[static_cast<std::size_t>(i)];
}

bool RadioMemoryMap::SendWritesWord(int w, bool mobileProduct, bool manufacturer) const {
  // The validity marker is the send's own.
  if (w == validMarkerWord) return false;
  if (streamed) {
    // The factory's stream keeps nothing else of the radio's.
    if (manufacturer) return w >= 0 && w <= lastEepromWord;
    return w >= FirstFileWord() && w <= lastUserWord;
  }
  const int first = manufacturer ? 0 : FirstFileWord();
  const int last = manufacturer ? lastEepromWord : lastUserWord;
  if (w < first || w > last || w == unsentWord) return false;
  // A mobile product's data ends at the model word; other data (a portable
  // product's) leaves the radio's leading words and word 111 alone and
  // carries one word more.
  if (family == kMobile && mobileProduct) return w <= modelWord;
  return w > identityWord && w != kPortableApartWord && w <= modelWord + 1;
}

bool RadioMemoryMap::SendTakesWord(int w, bool mobileProduct, bool manufacturer) const {
  return SendWritesWord(w, mobileProduct, manufacturer) ||
         std::find(laterWords.begin(), laterWords.end(), w) != laterWords.end();
}

bool RadioMemoryMap::SendTakesByte(int imageByte, bool mobileProduct, bool manufacturer) const {
  if (imageByte < 0) return false;
  const int block = imageByte / static_cast<int>(kBlockSize);
  if (block < 2) return SendTakesWord(imageByte / 2, mobileProduct, manufacturer);
  // The factory writes the copy from where the file keeps it, every other block from its own.
  if (manufacturer)
    for (int i = 0; i < copyBlockCount; ++i)
      if (copyFileBlocks[static_cast<std::size_t>(i)] == block) return true;
  // A record's byte goes once the record is in use, as the send decides it.
  return SendWritesBlock(block, EveryRecordInUse(), manufacturer);
}

std::string RadioMemoryMap::NotTakenReason(int firstByte, int count, bool mobileProduct, bool manufacturer) const {
  for (int b = firstByte; b < firstByte + count; ++b) {
    if (SendTakesByte(b, mobileProduct, manufacturer)) continue;
    // Said as a technician knows the radio: the layout its factory file
    // names, the product the data is of, the radio's own alignment places.
    if (!mobileProduct && SendTakesByte(b, true, manufacturer))
      return "A send of data of another product leaves this setting as the radio holds it. The file keeps its value.";
    const int block = b / static_cast<int>(kBlockSize);
    const bool radiosOwn = block < 2 ? b / 2 < FirstFileWord() || b / 2 == validMarkerWord
                                     : (block == firstFlashBlock && !streamed) || IsCopyBlock(block);
    if (radiosOwn && !manufacturer && SendTakesByte(b, mobileProduct, true))
      return "This radio keeps its own value here: only a send in manufacturer mode writes it. The file keeps its "
             "value.";
    return NoPlaceReason();
  }
  return {};
}

std::string RadioMemoryMap::NoPlaceReason(int onPage) const {
  char layout[96];
  std::snprintf(layout, sizeof layout, "This radio's layout (flash start %05XH, EEPROM end %02XH)",
                static_cast<unsigned>(flashRomStart), static_cast<unsigned>(lastEepromWord));
  char text[320];
  if (onPage <= 0)
    std::snprintf(text, sizeof text,
                  "%s has no place for this setting, so a send leaves it out. The file keeps its value.", layout);
  else if (onPage == 1)
    std::snprintf(text, sizeof text,
                  "%s has no place for one of the settings here, so a send leaves it out; it is greyed, and the file "
                  "keeps its value.",
                  layout);
  else
    std::snprintf(text, sizeof text,
                  "%s has no place for %d of the settings here, so a send leaves them out; they are greyed, and the "
                  "file keeps their values.",
                  layout, onPage);
  return text;
}

std::uint16_t RadioMemoryMap::CheckWordOf(const std::uint8_t* words) const {
  if (checkRule == CheckWordRule::kProductAndByteSum) {
    std::uint8_t sum = 0;
    for (int i = 2 * checkLow; i <= 2 * checkHigh + 1; ++i) sum = static_cast<std::uint8_t>(sum + words[i]);
    return static_cast<std::uint16_t>(words[2 * checkWord + 1] << 8 | sum);
  }
  std::uint16_t sum = 0;
  for (int a = checkLow; a <= checkHigh; ++a) sum = static_cast<std::uint16_t>(sum + (words[2 * a + 1] << 8 | words[2 * a]));
  return sum;
}

ConfigWriteResult CConfigFile::WriteConfig() {
  ConfigWriteResult result;
  const auto write = [&result](const std::string& file, const std::string& bytes) {
    // A write in place keeps what a longer file holds beyond our fields.
    if (const int error = WriteFileWhole(file, {bytes.begin(), bytes.end()}, OldTail::kKeep); error != 0)
      result.failures.push_back({file, error});
  };
  struct stat st {};
  std::ostringstream user;
  WriteLE(user, 2, static_cast<std::uint16_t>(m_comPortIndex));
  WriteLE(user, 2, static_cast<std::uint16_t>(m_lptPortIndex));
  WriteLE(user, 2, m_otherWord1);
  for (std::uint8_t b : m_otherBytes) user.put(static_cast<char>(SwapNibbles(b)));
  WriteLE(user, 2, m_otherWord2);
  for (int i = 0; i < kCfgStoredRanges; ++i) WriteLE(user, 2, static_cast<std::uint32_t>(m_ranges[i]) & 0xFFFF);
  if (::stat(m_userFileName.c_str(), &st) == 0) {
    for (int i = 0; i < kCfgStoredRanges; ++i) WriteLE(user, 2, static_cast<std::uint32_t>(m_ranges2[i]) & 0xFFFF);
  } else {
    // A new file gets only the fields up to the first table; reading it back
    // yields these second-table values, so the memory matches the disk.
    for (int i = 0; i <= 6; ++i) m_ranges2[i] = 0;
    for (int i = 7; i <= 9; ++i) m_ranges2[i] = 255;
    m_ranges2[10] = 0;
  }
  write(m_userFileName, user.str());

  // The factory file is never created; one that is there but cannot be
  // written must be told, or its old port comes back at the next start.
  if (::stat(m_factoryFileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return result;
  std::ostringstream factory;
  WriteLE(factory, 2, static_cast<std::uint16_t>(m_comPortIndex));
  WriteLE(factory, 2, static_cast<std::uint16_t>(m_lptPortIndex));
  WriteLE(factory, 2, m_eepromEndWord);
  WriteLE(factory, 4, m_flashRomStart);
  write(m_factoryFileName, factory.str());
  return result;
}
