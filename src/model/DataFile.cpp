#include "model/DataFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "model/ConfigFile.h"
#include "model/Digits.h"
#include "model/FreshStart.h"
#include "model/MessageBox.h"
#include "model/RadioImage.h"
#include "model/ScreenData.h"
#include "model/WholeFile.h"

CDataFile g_dataFile;

namespace {

YearSource g_yearSource;  // set by the fresh start below

const char* const kReadError = "Problem reading from file";

std::string Formatted(const char* format, const std::string& path) {
  std::string out;
  const std::string f(format);
  const std::size_t at = f.find("%s");
  return f.substr(0, at) + path + f.substr(at + 2);
}

// Where a data file of the family ends: a mobile file goes on past 0x6000
// only for the products that have the tail (its alignment copy aside), a
// portable file ends with its 5-Tone areas.
constexpr std::size_t kPortableFileEnd = 0x5880;
std::size_t DataFileEnd(Family family, std::uint8_t productCode) {
  if (family == kPortable) return kPortableFileEnd;
  return IsMobileProductCode(productCode) ? kImageSize : area::kMobileCarried;
}

const char* PortableDefaultFileOf(const std::uint8_t* image) {
  return (image[area::kFamilyCode] & 0x80) != 0 ? kDefaultPortableUhfFile : kDefaultPortableVhfFile;
}

// The 5-Tone areas of a portable file written before they existed (or cut
// short inside them) come from the default file of the radio's band, from
// `from` on.
bool CompleteFromDefaultFile(std::uint8_t* image, std::size_t from, const std::string& programDir) {
  std::string name = PortableDefaultFileOf(image);
  if (!programDir.empty()) name = programDir + "/" + name;
  std::vector<std::uint8_t> bytes;
  if (!ReadPlainFile(name, kPortableFileEnd, bytes) || bytes.size() < kPortableFileEnd) return false;
  std::memcpy(image + from, bytes.data() + from, kPortableFileEnd - from);
  return true;
}

// What a short file lacks, for the user: the parts of the layout from the
// first missing byte on.
struct FilePart {
  std::size_t start;
  const char* name;
};
constexpr FilePart kMobileParts[] = {{area::kZoneRecords, "the zones"},
                                     {area::kGroupRecords, "the groups"},
                                     {area::kChannels, "the RF channels"},
                                     {area::kMobileFiveToneCommon, "the 5-Tone data"},
                                     {area::kMobileCarried, "the memory blocks kept for the radio"},
                                     {area::kMobileAdjust, "the adjustment data"}};
constexpr FilePart kPortableParts[] = {{area::kZoneRecords, "the zones"},
                                       {area::kGroupRecords, "the groups"},
                                       {area::kChannels, "the RF channels"},
                                       {area::kPortableAdjust, "the adjustment data"},
                                       {area::kPortableFiveToneCommon, "the 5-Tone data"}};

std::string ShortFileNote(const std::string& path, Family family, std::size_t held, std::size_t end,
                          const char* completedFrom) {
  std::vector<std::string> missing;
  const auto add = [&](const FilePart* first, const FilePart* last) {
    for (const FilePart* p = first; p != last; ++p) {
      const std::size_t partEnd = p + 1 != last ? p[1].start : end;
      if (partEnd <= held || p->start >= end) continue;
      missing.push_back(std::string(p->name) + (held > p->start ? " (in part)" : ""));
    }
  };
  if (family == kPortable)
    add(std::begin(kPortableParts), std::end(kPortableParts));
  else
    add(std::begin(kMobileParts), std::end(kMobileParts));
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i)
    list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  char at[16];
  std::snprintf(at, sizeof at, "0x%04zX", held);
  std::string text = "The file is shorter than a data file\n    " + path + "\n\nMissing from byte " + at + " on: " +
                     list + ".\n";
  if (completedFrom == nullptr) return text + "What is missing is left unwritten.";
  text += std::string("The missing 5-Tone data is taken from ") + completedFrom + ".";
  if (held < area::kPortableFiveToneCommon) text += "\nThe rest of what is missing is left unwritten.";
  return text;
}

void Tell(void (IDataFileView::*what)(const std::string&), const std::string& text) {
  if (IDataFileView* v = GetDataFileView()) (v->*what)(text);
}

void RebuildTabs() {
  if (IDataFileView* v = GetDataFileView()) v->RebuildTabs();
}

std::vector<std::uint8_t> FileImage() { return FileImageOf(g_pRadioImage, g_adjustCopy.data()); }

}  // namespace

std::vector<std::uint8_t> FileImageOf(const std::uint8_t* image, const std::uint8_t* adjustCopy) {
  std::vector<std::uint8_t> file(image, image + kImageSize);
  const bool mobile = FamilyOfCode(image[area::kFamilyCode]) == kMobile;
  if (!mobile && !g_saveWithoutPack) std::memcpy(file.data() + area::kPortableAdjust, adjustCopy, kBlockSize);
  std::memcpy(file.data() + area::kMobileAdjust, adjustCopy, kAdjustCopySize);
  return file;
}

void SetYearSource(YearSource source) { g_yearSource = source; }

namespace {
void FreshYearSource() { SetYearSource(nullptr); }  // the real clock
const FreshStartReset kFreshStart(&FreshYearSource);
}  // namespace

int CurrentYear() {
  if (g_yearSource != nullptr) return g_yearSource();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string FileLineText(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return kFileLineLabel + (slash == std::string::npos ? path : path.substr(slash + 1));
}

bool ConfirmNarrowbandCaution() {
  const int first = FindWideNarrowbandChannel();
  if (first < 0) return true;
  const bool from2013 = CurrentYear() >= 2013;
  std::string text =
      "FCC Rule Caution!\n"
      "Your Data includes some Wide bandwidth CHs in 150-174 MHz or 421-512 MHz band.\n"
      "After Jan.1.2013.You must change their CHs to Narrow bandwidth\n";
  if (from2013) {
    text +=
        "So,the Wide bandwidth CHs in your data was changed to Narrow bandwidth automatically.\n"
        "Do you start downloading them?";
  } else {
    text +=
        "Do you change their CHs to Narrow bandwidth automatically, and start. Do you start downloading them?\n"
        "Yes:It will be change the bandwidth into Narrow and start downloading\n"
        "No:It will start downloading(w/o changing the bandwidth)";
  }
  if (ShowMessageBox(text, kMsgYesNo | kMsgIconWarning) == kIdYes) {
    NarrowWideChannelsFrom(first);
    g_dataModified = true;
    return true;
  }
  return !from2013;
}

namespace {

enum class ReadResult { kRead, kNotOpened, kRefused };

ReadResult ReadFileContents(const std::string& path, const std::string& programDir, DataFileContents& out,
                            const std::string& refusalNote) {
  const auto refuse = [&refusalNote](const std::string& text, unsigned style = kMsgOk) {
    ShowMessageBox(text + refusalNote, style);
    return ReadResult::kRefused;
  };
  std::vector<std::uint8_t> bytes;
  if (!ReadPlainFile(path, kImageSize, bytes)) {
    refuse(Formatted("Problem opening file\n    %s\n\n   Press any key", path));
    return ReadResult::kNotOpened;
  }
  // The copies start unwritten: what the file does not define (a portable
  // file ends at 0x5880, a mobile tail may be missing, a file may be cut
  // short) must not keep the bytes of the file open before, or a save would
  // write them into this one.
  std::vector<std::uint8_t> image(kImageSize);
  ClearRadioImage(image.data());
  std::array<std::uint8_t, kAdjustCopySize> adjust;
  adjust.fill(kUnwrittenByte);
  std::uint8_t* img = image.data();

  // Every chunk of the layout sits at its image offset, so the file is read
  // whole and a short file keeps every byte it holds.
  const std::size_t length = bytes.size();
  std::copy(bytes.begin(), bytes.end(), img);
  if (length < area::kZoneRecords) return refuse(kReadError);
  const Family family = FamilyOfCode(img[area::kFamilyCode]);
  if (family == kUnknownFamily) return refuse("Hardware configuration mismatched!", kMsgOk | kMsgIconWarning);
  // Past the family's layout the bytes are not this radio's: a portable
  // file's are no mobile tail, whatever its product code says.
  const std::size_t end = DataFileEnd(family, img[area::kProductCode]);
  const std::size_t held = std::min(length, end);
  // The alignment copy closes every mobile file the program writes, whatever
  // the product code (a streamed send leaves it 0); only the blocks before it
  // follow the product code.
  const std::size_t copyHeld = family == kMobile && length > area::kMobileAdjust ? length - area::kMobileAdjust : 0;
  std::fill(img + held, img + (copyHeld > 0 ? std::max(held, area::kMobileAdjust) : kImageSize), kUnwrittenByte);
  const char* completedFrom = nullptr;
  if (family == kPortable) {
    if (held > area::kPortableAdjust)
      std::memcpy(adjust.data(), img + area::kPortableAdjust, std::min<std::size_t>(held - area::kPortableAdjust, kBlockSize));
    if (held < end) {
      if (!CompleteFromDefaultFile(img, std::max(held, area::kPortableFiveToneCommon), programDir))
        return refuse(kReadError);
      completedFrom = PortableDefaultFileOf(img);
    }
  } else if (copyHeld > 0) {
    std::memcpy(adjust.data(), img + area::kMobileAdjust, copyHeld);
  }
  // A portable file that ends where the 5-Tone areas begin is a file of the
  // days before them, not a short one.
  const bool olderPortable = family == kPortable && held == area::kPortableFiveToneCommon;
  out.shortfall = held < end && !olderPortable ? ShortFileNote(path, family, held, end, completedFrom) : "";
  out.image = std::move(image);
  out.adjust = adjust;
  out.family = family;
  return ReadResult::kRead;
}

}  // namespace

int ReadDataFile(const std::string& path, const std::string& programDir, DataFileContents& out,
                 const std::string& refusalNote) {
  if (ReadFileContents(path, programDir, out, refusalNote) != ReadResult::kRead) return 0;
  if (!out.shortfall.empty()) ShowMessageBox(out.shortfall, kMsgOk | kMsgIconWarning);
  return 1;
}

void ShowSaveProblem(const std::string& path, int error) {
  // The system's reason on a line of its own, as the port errors give it.
  ShowMessageBox(Formatted("Problem Saving file\n    %s\n\n   Press any key", path) + "\n" +
                 std::generic_category().message(error));
}

bool WriteDataFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int error = WriteFileWhole(path, bytes, OldTail::kKeep);
  if (error == 0) return true;
  ShowSaveProblem(path, error);
  return false;
}

int CDataFile::LoadDataFile(const std::string& path, const std::string& programDir, const std::string& refusalNote,
                            std::string* shortfall) {
  // Everything is read into scratch copies and committed only when the whole
  // file has loaded, so a refused file leaves the working data as it was.
  DataFileContents file;
  switch (ReadFileContents(path, programDir, file, refusalNote)) {
    case ReadResult::kNotOpened:
      RebuildTabs();
      return 0;
    case ReadResult::kRefused:
      return 0;
    case ReadResult::kRead:
      break;
  }
  std::memcpy(g_pRadioImage, file.image.data(), kImageSize);
  g_adjustCopy = file.adjust;
  // The file gives every block, and no key has changed one yet.
  g_unreadBlocks.reset();
  g_typedBlocks.reset();
  // A loaded image holds no hex edits: sends pack the records again.
  g_config.SetRawImageEdited(false);
  g_isPortable = file.family == kPortable;
  UnpackImageToScreens(g_pRadioImage);
  UnpackAdjustmentData(g_pRadioImage, g_adjustCopy.data(), 1);
  g_imageLoaded = false;
  g_dataModified = false;
  Tell(&IDataFileView::SetFileLine, FileLineText(path));
  Tell(&IDataFileView::SetSerialText, CurrentSerialText());
  RebuildTabs();
  if (shortfall != nullptr)
    *shortfall = file.shortfall;
  else if (!file.shortfall.empty())
    ShowMessageBox(file.shortfall, kMsgOk | kMsgIconWarning);
  return 1;
}

bool CDataFile::SaveDataFile(const std::string& path) {
  if (!ConfirmNarrowbandCaution()) return false;
  if (!g_saveWithoutPack && PackScreensToImage(g_pRadioImage) == 0) return false;
  if (!WriteDataFileBytes(path, FileImage())) return false;
  Tell(&IDataFileView::SetFileLine, FileLineText(path));
  g_dataModified = false;
  return true;
}
