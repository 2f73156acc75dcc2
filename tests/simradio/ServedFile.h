#pragma once
// A data file served as a radio's memory, as rp58-simradio serves it, so a
// test meets the radio a user starts from the README.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimLink.h"
#include "SimRadio.h"
#include "model/RadioImage.h"

// Loads the file into the working data (the image, the records) and gives a
// radio holding its image; nullptr when the file does not load. A streamed
// radio's layout follows its EEPROM end word (63 or 127), and it holds
// version, alignment, hardware and validity words of its own, as an aligned
// radio does; its alignment mode answers as a radio of the file's family.
std::unique_ptr<CSimRadio> RadioServingFile(const std::string& path, SimProtocol protocol, int eepromEnd = 127);

// The serial number an aligned radio of a factory layout holds, as the
// program shows it.
inline constexpr const char* kServedSerialNumber = "1D345678";

// A polled radio of the memory layout a factory file gives (flash start
// 0x38000 (mobile), 0x1A500, 0x1B400 or 0x1DC00 (portable), EEPROM to word
// 127 or 63), served
// from a data file and aligned: its version, alignment words, check word,
// hardware byte, validity marker (its last EEPROM word), tune points and
// serial number are its own, not the file's, and it has only the blocks of
// its layout: EEPROM block 0 and, with 128 words, block 1; flash blocks
// 2..255 (0x38000), 2..167 (0x1A500), 2..137 (0x1B400) or 2..57 (0x1DC00),
// its tune points in block 254 (0x38000), 56 (0x1DC00) or its last flash
// block; on a mobile radio its
// alignment copy goes on in blocks 255 and 256, on a portable 0x1A500 radio
// its 5-Tone area follows in 168..176. A 64-word radio answers a read of
// every word (its model and radio-wide words past word 63 as the file has
// them) but takes no write past word 63. A mobile radio's check
// word is word 2, the 16-bit sum of words 3..16; a portable one's is word 1,
// the sum of words 2..14 (0x1A500), 2..12 (0x1B400) or 2..11 (0x1DC00).
// nullptr when the file
// does not load or the layout is none of these.
std::unique_ptr<CSimRadio> AlignedRadioOfLayout(const std::string& path, std::uint32_t flashStart,
                                                int eepromEnd = 127);

// A layout a factory file can select for a family's radio: the flash
// start, the EEPROM end word, and whether the radio streams (a mobile one of
// 0x1DC00 does).
struct FactoryLayout {
  std::uint32_t flash = 0;
  int eepromEnd = 127;
  bool streamed = false;
  std::string Name() const;  // "flash 1DC00, EEPROM end 7F, streamed"
};
// Every row the family's factory file accepts, at both EEPROM ends.
std::vector<FactoryLayout> FactoryLayoutsOf(Family family);
// A radio of the layout serving the data file, whose data the program then
// holds: RadioServingFile for a streamed one, AlignedRadioOfLayout else.
std::unique_ptr<CSimRadio> RadioOfFactoryLayout(const std::string& path, const FactoryLayout& layout);
// The main window's send of the program's data to the radio over the
// simulator's cable on virtual time, the radio switched on for a stream.
int SendProgramData(CSimRadio& radio, CVirtualClock& clock, bool streamed);

// The flash start a factory file (MB925.CFG, MB407.CFG) names, or 0 when it
// is too short to name one.
std::uint32_t FlashStartOfFactoryFile(const std::string& path);

// A fault the simulator's terminal line plans for the radio's next answers:
// "l N" loses them, "late N" sends them 400 ms late, "stray N" puts stray
// bytes after them; N replaces what the last such line asked (0 cancels it).
// Gives what the terminal prints, or nothing when the line asks no fault.
std::optional<std::string> PlanFaultOfTerminalLine(CSimRadio& radio, const std::string& line);

// The EEPROM end word a factory file names (127 when it is too short to name one).
int EepromEndOfFactoryFile(const std::string& path);
