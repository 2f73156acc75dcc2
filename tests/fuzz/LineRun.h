#pragma once
// One link engine against the simulated radio behind an unclean line that a
// script drives answer by answer (LineScript.h), on virtual time: what the
// unclean-line fuzz target judges and the line benchmark times.
// The setup's header, 11 bytes:
//   0 engine (% 6: polled read, polled send, streamed read, streamed send,
//     alignment start, alignment item); RP58_LINE_ENGINE=<n> in the
//     environment keeps every header on engine n
//   1 layout row (polled: % 6 over flash 0x38000, 0x1A500, 0x1B400 by EEPROM
//     end 127, 63; streamed: % 2 over EEPROM end 127, 63)
//   2 bit 0: manufacturer mode
//   3 low nibble: the radio's data file (tests/data), high nibble: the
//     program's data file of the same family (sends)
//   4 the item, 5 and 6 the values moved to, 7 bit 0: Ok (else Cancel)
//   8 the radio's own fault (% 4): none, a block it does not take and answers
//     with stray bytes only, a block it refuses (0x15), a block it does not
//     answer; 9 that block's number (streamed, or on the wire), 10 how many
//     times (% 4 + 1); bit 4 of byte 8: the radio's words 80-119 are alike
//     (FFFF, every fifth 0000), as unused words are
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "link/AlignStart.h"
#include "model/RadioData.h"

inline constexpr std::size_t kLineHeader = 11;
enum LineEngine { kPolledRead, kPolledSend, kStreamedRead, kStreamedSend, kAlignStart, kAlignItem, kEngines };
const char* const kLineEngineNames[kEngines] = {"polled read", "polled send", "streamed read",
                                            "streamed send", "alignment start", "alignment item"};
// Rows of LinkInput's configured layouts.

struct LineSetup {
  LineEngine engine;
  int row;
  bool manufacturer;
  std::string radioFile, programFile;
  std::uint8_t item, value1, value2;
  bool ok;
  std::uint8_t radioFault, faultBlock, faultTimes;
  bool alikeWords;
  auto Key() const {
    return std::tie(engine, row, manufacturer, radioFile, programFile, item, value1, value2, ok, radioFault,
                    faultBlock, faultTimes, alikeWords);
  }
  bool operator<(const LineSetup& o) const { return Key() < o.Key(); }
  bool Streamed() const { return engine == kStreamedRead || engine == kStreamedSend; }
  bool Aligning() const { return engine == kAlignStart || engine == kAlignItem; }
};

struct LineOutcome {
  bool ok = false;
  int result = 0;
  std::string overrun;
  std::vector<std::string> texts;
  Bytes before, memory;
  std::vector<SimWrite> writes;
  std::set<std::vector<std::uint8_t>> tunings;  // the '2' and '3' frames the radio got
  Bytes image;
  std::array<std::uint8_t, kAdjustCopySize> adjust{};
  Family family = kMobile;
  AlignData align;
  bool keyed = false;
  std::uint64_t micros = 0;
  std::optional<std::uint64_t> lastFault;
};

// Nothing when the header names a radio its layout cannot have.
std::optional<LineSetup> LineSetupOf(const std::uint8_t* header);
// The engine over a line planned by the script (clean when it is empty).
LineOutcome RunOverLine(const LineSetup& s, const std::uint8_t* script, std::size_t size);
