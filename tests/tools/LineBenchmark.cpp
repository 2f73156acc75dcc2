// rp58-line-benchmark [--portable] [--manufacturer] [--eeprom63] [--late MS] [--engine N] [--shift K] [--random]: each link engine
// (polled read and send, streamed read and send, alignment start, an
// alignment item) over lines that lose, delay or spoil with stray bytes one
// answer in 20, 50 and 200, and one that loses bursts of 2-5 answers, on
// virtual time beside a clean line. Each cell is the transfer's virtual
// time in seconds and how it ended: ok (exactly what the clean line moved),
// FAIL (a failure said), WRONG (completed with other bytes than the clean
// line). --portable takes a portable radio (flash 1A500H) for the polled
// engines and the alignment, --manufacturer manufacturer mode (a read
// takes every block), --eeprom63 the layout of EEPROM end 63 (whose reads
// take every channel block); --late sets the late answers' delay (600 ms);
// --shift moves every fault K answers later, to see a cell at another
// placement of the same faults (the bursts too); --random places the single
// faults at random instead, seeded by K.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LineRun.h"
#include "LineScript.h"

namespace {

// Answers the scripts cover: more than any engine asks for on these lines.
constexpr int kScriptAnswers = 40'000;

struct Line {
  std::string name;
  std::vector<std::uint8_t> script;
};

// Answers before the first fault's placement (--shift), or the seed of
// faults placed at random (--random).
int g_shift = 0;
bool g_random = false;

// One answer in `every` treated by `fault`, the rest whole.
Line Every(const std::string& name, int every, const std::function<void(CLineScript&)>& fault) {
  CLineScript script;
  if (g_random) {
    // Each answer faulted with a chance of one in `every`, the draws seeded by --shift.
    std::minstd_rand draw(static_cast<std::uint_fast32_t>(g_shift) + 1u);
    for (int answer = 0; answer < kScriptAnswers; ++answer) {
      if (draw() % static_cast<unsigned>(every) == 0)
        fault(script);
      else
        script.Whole(1);
    }
    return {name + " 1/" + std::to_string(every), script.Bytes()};
  }
  if (g_shift > 0) script.Whole(g_shift);
  for (int answer = 0; answer + every <= kScriptAnswers; answer += every) {
    script.Whole(every - 1);
    fault(script);
  }
  return {name + " 1/" + std::to_string(every), script.Bytes()};
}

std::vector<Line> Lines(std::uint64_t lateMicros) {
  std::vector<Line> lines{{"clean", {}}};
  const char* late = lateMicros == 600'000 ? "late" : nullptr;
  const std::string lateName = late ? late : "late " + std::to_string(lateMicros / 1000) + "ms";
  for (const int every : {20, 50, 200}) lines.push_back(Every("lost", every, [](CLineScript& s) { s.Drop(); }));
  for (const int every : {20, 50, 200})
    lines.push_back(Every(lateName, every, [lateMicros](CLineScript& s) { s.Late(lateMicros); }));
  for (const int every : {20, 50, 200})
    lines.push_back(Every("stray", every, [](CLineScript& s) { s.Around({0x11, 0x5A, 0x00, 0x7E}, {}); }));
  // Every 200 answers a burst of 2, 3, 4 or 5 lost in turn.
  CLineScript bursts;
  if (g_shift > 0) bursts.Whole(g_shift);
  for (int answer = 0, n = 0; answer < kScriptAnswers; answer += 200, ++n) {
    const int lost = 2 + n % 4;
    bursts.Whole(200 - lost);
    for (int i = 0; i < lost; ++i) bursts.Drop();
  }
  lines.push_back({"burst 2-5 lost 1/200", bursts.Bytes()});
  return lines;
}

// The setup header of each engine: a mobile 0x38000 radio (or a portable
// 0x1A500 one), a streamed radio of EEPROM end 127; the item (maximum
// deviation) moves twice and is stored.
std::vector<std::uint8_t> HeaderOf(LineEngine engine, bool portable, bool manufacturer, bool eeprom63) {
  const bool streamed = engine == kStreamedRead || engine == kStreamedSend;
  const std::uint8_t row = static_cast<std::uint8_t>((streamed ? 0 : portable ? 1 : 0) + (eeprom63 ? (streamed ? 1 : 3) : 0));
  // tests/data in name order: 0 mobile, 3 portable.
  const std::uint8_t file = !streamed && portable ? 0x33 : 0x00;
  return {static_cast<std::uint8_t>(engine), row, static_cast<std::uint8_t>(manufacturer ? 1 : 0), file, 3, 0x40, 0x48, 1, 0, 0, 0};
}

bool Exact(const LineOutcome& clean, const LineOutcome& got) {
  return got.memory == clean.memory && got.image == clean.image && got.adjust == clean.adjust &&
         got.family == clean.family && got.align.words == clean.align.words && got.align.image == clean.align.image;
}

}  // namespace

int main(int argc, char** argv) {
  bool portable = false;
  bool manufacturer = false;
  bool eeprom63 = false;
  std::uint64_t lateMicros = 600'000;
  int only = -1;
  // What a failed transfer said goes to stderr.
  const bool trace = std::getenv("RP58_LINE_TRACE") != nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--portable") == 0) {
      portable = true;
    } else if (std::strcmp(argv[i], "--manufacturer") == 0) {
      manufacturer = true;
    } else if (std::strcmp(argv[i], "--eeprom63") == 0) {
      eeprom63 = true;
    } else if (std::strcmp(argv[i], "--late") == 0 && i + 1 < argc) {
      lateMicros = 1000ull * std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--engine") == 0 && i + 1 < argc) {
      only = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--shift") == 0 && i + 1 < argc) {
      g_shift = std::max(0, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--random") == 0) {
      g_random = true;
    } else {
      std::fprintf(stderr, "usage: rp58-line-benchmark [--portable] [--manufacturer] [--eeprom63] [--late MS] [--engine N] [--shift K] [--random]\n"
                           "  --portable  a portable radio (flash 1A500H) for the polled engines and the alignment\n"
                           "  --manufacturer  in manufacturer mode: a read takes every block\n"
                           "  --eeprom63  the layout of EEPROM end 63, whose reads take every channel block\n"
                           "  --late MS   the late answers' delay (600)\n"
                           "  --engine N  only engine N (0 polled read ... 5 alignment item)\n"
                           "  --shift K   every fault K answers later\n"
                           "  --random    faults at random, one in 20, 50 or 200 on average (seed: --shift)\n");
      return 1;
    }
  }
  const std::vector<Line> lines = Lines(lateMicros);
  std::printf("%-22s", "line");
  for (int e = 0; e < kEngines; ++e)
    if (only < 0 || only == e) std::printf(" %16s", kLineEngineNames[e]);
  std::printf("\n");
  std::vector<LineOutcome> clean(kEngines);
  std::vector<LineSetup> setups(kEngines);
  for (const Line& line : lines) {
    std::printf("%-22s", line.name.c_str());
    for (int e = 0; e < kEngines; ++e) {
      if (only >= 0 && only != e) continue;
      const std::vector<std::uint8_t> header = HeaderOf(static_cast<LineEngine>(e), portable, manufacturer, eeprom63);
      const std::optional<LineSetup> setup = LineSetupOf(header.data());
      if (!setup) {
        std::printf(" %16s", "-");
        continue;
      }
      const LineOutcome got = RunOverLine(*setup, line.script.data(), line.script.size());
      if (line.script.empty()) clean[static_cast<std::size_t>(e)] = got;
      const LineOutcome& reference = clean[static_cast<std::size_t>(e)];
      const char* end = !got.ok ? "FAIL" : Exact(reference, got) ? "ok" : "WRONG";
      char cell[32];
      std::snprintf(cell, sizeof cell, "%s %.1f s", end, static_cast<double>(got.micros) / 1e6);
      std::printf(" %16s", cell);
      if (trace && !got.ok) {
        std::fprintf(stderr, "%s, %s:%s", line.name.c_str(), kLineEngineNames[e], got.overrun.c_str());
        for (const std::string& text : got.texts)
          if (!text.empty()) std::fprintf(stderr, " \"%s\"", text.c_str());
        std::fprintf(stderr, "\n");
      }
      std::fflush(stdout);
    }
    std::printf("\n");
  }
  return 0;
}
