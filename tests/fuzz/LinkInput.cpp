/*
 * Builds the clone layouts that link fuzz inputs choose from, by writing small factory
 * configuration files and reading them through the program's own mobile and portable config
 * readers. The eight rows pair an EEPROM end with a flash start and are built once, on first use,
 * then cached. ParseLinkInput splits an input into flag bits, a layout row, typed text, block,
 * file and the script after the header; LinkHeader writes a matching header for seeds.
 */
#include "LinkInput.h"

#include <unistd.h>

#include <filesystem>

#include <vector>

#include "FuzzSupport.h"
#include "model/ConfigFile.h"

namespace {

struct LayoutChoice {
  std::uint16_t eepromEnd;
  std::uint32_t flashStart;
};
constexpr LayoutChoice kChoices[] = {{127, 0x38000}, {127, 0x1A500}, {127, 0x1B400}, {127, 0x1DC00},
                                     {63, 0x38000},  {63, 0x1A500},  {63, 0x1B400},  {63, 0x1DC00}};

std::vector<CloneLayout> ReadLayouts() {
  // The configuration files are found by their plain names in the working folder.
  const std::string dir = ScratchFile("layouts");
  std::filesystem::create_directories(dir);
  char here[4096];
  // The process's working folder changes while the layouts are read; failing to enter or leave it
  // stops the run through InvariantBroken.
  if (::getcwd(here, sizeof here) == nullptr || ::chdir(dir.c_str()) != 0) InvariantBroken("cannot enter " + dir);
  std::vector<CloneLayout> layouts;
  for (const LayoutChoice& c : kChoices) {
    // Byte 4 holds the EEPROM end and bytes 6 to 9 the flash start, low byte first: 0x1A500 gives
    // 00 A5 01 00.
    std::uint8_t factory[10] = {0, 0, 0, 0, static_cast<std::uint8_t>(c.eepromEnd), 0};
    for (int i = 0; i < 4; ++i) factory[6 + i] = static_cast<std::uint8_t>(c.flashStart >> (8 * i));
    // Both files get the same bytes, so a row's mobile and portable configs agree.
    WriteWholeFile("MB925.CFG", factory, sizeof factory);
    WriteWholeFile("MB407.CFG", factory, sizeof factory);
    CConfigFile mobile;
    CPortableConfigFile portable;
    mobile.ReadConfig();
    portable.ReadConfig();
    layouts.push_back(CloneLayoutFromConfig(mobile, portable));
  }
  if (::chdir(here) != 0) InvariantBroken("cannot go back to " + std::string(here));
  return layouts;
}

const std::vector<CloneLayout>& Layouts() {
  // Read on the first call only, so the folder change happens once.
  static const std::vector<CloneLayout> layouts = ReadLayouts();
  return layouts;
}

}  // namespace

int LayoutCount() { return static_cast<int>(Layouts().size()); }
const CloneLayout& ConfiguredLayout(int i) { return Layouts().at(static_cast<std::size_t>(i)); }
// Row 3 of kChoices is EEPROM end 127 by flash 0x1DC00.
int StreamedLayout() { return 3; }
int DefaultLayout() { return 0; }

std::optional<LinkInput> ParseLinkInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLinkHeaderSize) return std::nullopt;
  LinkInput in;
  const std::uint8_t flags = data[0];
  in.knownPassword = flags & 0x01;
  in.manufacturerMode = flags & 0x02;
  in.portable = flags & 0x04;
  // Echo is on when bit 3 is clear, so a zero flag byte has echo on.
  in.echo = !(flags & 0x08);
  in.failOpen = flags & 0x10;
  in.answers = flags & 0x20;
  in.oneBlock = flags & 0x40;
  in.rawOrRomEditor = flags & 0x80;
  // Any byte picks a row: 9 % 8 = 1.
  in.layout = ConfiguredLayout(data[1] % LayoutCount());
  in.streamed = in.layout.Streamed();
  in.layout.rawImageEdited = in.rawOrRomEditor;
  in.layout.mobile.romEditorMode = in.rawOrRomEditor;
  in.layout.portable.romEditorMode = in.rawOrRomEditor;
  // Eight bytes from offset 2, taken as they are, zero bytes included.
  in.typed.assign(reinterpret_cast<const char*>(data + 2), 8);
  in.block = data[10];
  in.file = data[11];
  in.script = data + kLinkHeaderSize;
  in.scriptSize = size - kLinkHeaderSize;
  return in;
}

std::array<std::uint8_t, kLinkHeaderSize> LinkHeader(bool portable, int layout, std::uint8_t file) {
  std::array<std::uint8_t, kLinkHeaderSize> h{};
  h[0] = static_cast<std::uint8_t>(portable ? 0x04 : 0);
  h[1] = static_cast<std::uint8_t>(layout);
  // The typed text becomes eight spaces; the block byte stays 0.
  for (int i = 2; i < 10; ++i) h[static_cast<std::size_t>(i)] = ' ';
  h[11] = file;
  return h;
}
