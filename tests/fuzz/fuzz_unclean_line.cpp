// The link engines against the simulated radio behind an unclean line
// (SimLine.h) that the input drives answer by answer: the polled read and
// send of both families on every layout row and EEPROM end, the streamed
// read and send, the alignment start and an alignment item (key, moves,
// store or cancel, unkey), in normal or manufacturer mode. Each input is run
// on a clean line too, and that run is the reference:
// - a transfer that reports success moved exactly what the clean one did: the
//   read's image, adjustment copy and family, the radio's memory after a send
//   or an alignment, the alignment data uploaded;
// - whatever the outcome, every word the radio took was one the clean run
//   wrote, every other byte of the radio is as before or as the clean run
//   left it, and after a success every value the radio was tuned with is
//   one the clean run sent;
// - it ends within bounded virtual time: three clean runs and a minute after
//   the line's last fault;
// - the polled read and send and the alignment start complete on a line
//   whose faults are no denser than one answer in 20, none held back longer
//   than 2 s and none on a request the transfer asks once (its wake-up and
//   identification; a send's reads before it marks the radio not valid), with
//   a radio without faults of its own
//   (LineFaultsNoDenserThan). Not the streamed engines: a block the line
//   loses has the radio switched off and on, and it streams again from its
//   first block; nor an alignment item, whose channel select and item load
//   go once, as the command set says, and fail on one lost ACK;
// - a failure says the line failed: never "Hardware configuration
//   mismatched!", "Password mismatched!" or "Adjustment Data Checksum
//   mismatched!" where the clean run said nothing of the kind.
// All but the bounds on time are left out where a copy of an answer that
// comes a while after it may pass for the radio's answer to a later request
// (ALaterCopyMayPassForTheRadios): no program can tell it from the radio's
// own, as the README says.
// Input: the setup's 11 header bytes (LineRun.h), then the line's script
// (LineScript.h).
// RP58_LINE_TRACE=1 prints both runs' outcomes, for reading a reproducer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LineRun.h"
#include "LineScript.h"

namespace {

// A line this sparse is one the engines that ask every exchange again get through.
constexpr int kSparseEvery = 20;
// A polled send asks once for the radio's identity, hardware, version and
// alignment check before it marks the radio not valid, within its first 64
// answers on every layout, mode and data file (a single lost, adapter-held or
// stray-spoiled answer at 62 to 110 never fails it); the other engines ask
// once only for their wake-up and identification.
constexpr int kSendAsksOnceUpTo = 64;
constexpr std::uint64_t kSparseDelayMicros = 2'000'000;
const char* const kWrongCauses[] = {"Hardware configuration mismatched!", "Password mismatched!",
                                    "Adjustment Data Checksum mismatched!"};

// The same transfer on a clean line with a radio without faults.
const LineOutcome& Reference(LineSetup s) {
  s.radioFault = s.faultBlock = s.faultTimes = 0;
  static std::map<LineSetup, LineOutcome> cache;
  const auto it = cache.find(s);
  if (it != cache.end()) return it->second;
  // The items' values make many setups: keep the cache small.
  if (cache.size() > 256) cache.clear();
  return cache.emplace(s, RunOverLine(s, nullptr, 0)).first->second;
}

bool Shows(const LineOutcome& o, const std::string& text) {
  return std::any_of(o.texts.begin(), o.texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

std::string Word(const Bytes& m, int w) {
  return Hex(m.data() + 2 * static_cast<std::size_t>(w), 2);
}

void Check(const LineSetup& s, const LineOutcome& clean, const LineOutcome& got, bool mayBeFooled) {
  const std::string engine = kLineEngineNames[s.engine];
  FUZZ_CHECK(got.overrun.empty(), engine + ": " + got.overrun);
  const std::uint64_t bound = got.lastFault.value_or(0) + 3 * clean.micros + 60'000'000;
  FUZZ_CHECK(got.micros <= bound, engine + " ran " + std::to_string(got.micros / 1000) + " ms, past its bound of " +
                                      std::to_string(bound / 1000) + " ms");
  if (mayBeFooled) return;
  for (const char* wrong : kWrongCauses)
    FUZZ_CHECK(!Shows(got, wrong) || Shows(clean, wrong),
               engine + (got.ok ? " completed" : " failed") + " and said \"" + wrong + "\" over an unclean line");

  // The words the radio took, and what the rest of it holds.
  std::set<std::pair<int, std::uint16_t>> cleanWords;
  for (const SimWrite& w : clean.writes)
    if (w.kind == SimWrite::kWord) cleanWords.insert({w.address, w.value});
  for (const SimWrite& w : got.writes) {
    if (w.kind != SimWrite::kWord) continue;
    char what[64];
    std::snprintf(what, sizeof what, "word %d got %04X, which the clean run never wrote", w.address, w.value);
    FUZZ_CHECK(cleanWords.count({w.address, w.value}) > 0 || w.value == ((got.before[2 * static_cast<std::size_t>(w.address) + 1] << 8) | got.before[2 * static_cast<std::size_t>(w.address)]),
               engine + (got.ok ? " completed" : " failed") + ": " + what);
  }
  for (std::size_t i = kBlockSize * 2; i < got.memory.size(); ++i)
    FUZZ_CHECK(got.memory[i] == got.before[i] || got.memory[i] == clean.memory[i],
               engine + (got.ok ? " completed" : " failed") + " and left a byte the clean run did not: " +
                   Differences(clean.memory, got.memory));
  if (!got.ok) return;
  // (A failed store is followed by the value Cancel puts back, which a clean run never needs.)
  for (const auto& frame : got.tunings)
    FUZZ_CHECK(clean.tunings.count(frame) > 0,
               engine + " tuned the radio with " + Hex(frame.data(), frame.size()) + ", which the clean run never sent");
  FUZZ_CHECK(got.memory == clean.memory, engine + " completed with the radio not as a clean line leaves it: " +
                                             Differences(clean.memory, got.memory) + " (check word " +
                                             Word(clean.memory, 1) + Word(clean.memory, 2) + " clean, " +
                                             Word(got.memory, 1) + Word(got.memory, 2) + " here)");
  FUZZ_CHECK(got.image == clean.image, engine + " completed with another image than a clean read: " +
                                           Differences(clean.image, got.image));
  FUZZ_CHECK(got.adjust == clean.adjust, engine + " completed with another adjustment copy than a clean read");
  FUZZ_CHECK(got.family == clean.family, engine + " completed with another family than a clean read");
  const Bytes cleanWordsUp(clean.align.words.begin(), clean.align.words.end());
  const Bytes gotWordsUp(got.align.words.begin(), got.align.words.end());
  FUZZ_CHECK(gotWordsUp == cleanWordsUp,
             engine + " completed with other alignment words than a clean line: " + Differences(cleanWordsUp, gotWordsUp));
  FUZZ_CHECK(got.align.image == clean.align.image && got.align.loaded == clean.align.loaded &&
                 got.align.blockCount == clean.align.blockCount,
             engine + " completed with other alignment blocks than a clean line: " +
                 Differences(clean.align.image, got.align.image));
  FUZZ_CHECK(!got.keyed, engine + " completed and left the transmitter keyed");
}

void Trace(const char* which, const LineSetup& s, const LineOutcome& o) {
  std::fprintf(stderr, "%s %s, row %d%s, radio %s, program %s: result %d%s after %.3f s (last fault at %.3f s), %zu words and blocks written\n",
               which, kLineEngineNames[s.engine], s.row, s.manufacturer ? ", manufacturer mode" : "", s.radioFile.c_str(),
               s.programFile.c_str(), o.result, o.ok ? " (success)" : "", static_cast<double>(o.micros) / 1e6,
               static_cast<double>(o.lastFault.value_or(0)) / 1e6, o.writes.size());
  for (const std::string& t : o.texts) std::fprintf(stderr, "  shown: %s\n", t.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kLineHeader) return 0;
  const std::optional<LineSetup> s = LineSetupOf(data);
  if (!s) return 0;
  const LineOutcome& clean = Reference(*s);
  // Only what a clean line carries through is worth spoiling.
  if (!clean.ok || !clean.overrun.empty()) return 0;
  const LineOutcome got = RunOverLine(*s, data + kLineHeader, size - kLineHeader);
  static const bool trace = std::getenv("RP58_LINE_TRACE") != nullptr;
  if (trace) {
    std::fprintf(stderr, "line: %s\n", DescribeLineScript(data + kLineHeader, size - kLineHeader).c_str());
    if (s->radioFault != 0)
      std::fprintf(stderr, "radio: block %d %s %d times\n", s->faultBlock,
                   s->radioFault == 1 ? "not taken, stray bytes for its answer," : s->radioFault == 2 ? "refused" : "unanswered",
                   s->faultTimes);
    Trace("clean", *s, clean);
    Trace("unclean", *s, got);
  }
  Check(*s, clean, got, ALaterCopyMayPassForTheRadios(data + kLineHeader, size - kLineHeader));
  const bool retriesEveryExchange = s->engine == kPolledRead || s->engine == kPolledSend || s->engine == kAlignStart;
  if (s->radioFault == 0 && retriesEveryExchange &&
      LineFaultsNoDenserThan(data + kLineHeader, size - kLineHeader, kSparseEvery,
                             s->engine == kPolledSend ? kSendAsksOnceUpTo : kSparseEvery, kSparseDelayMicros))
    FUZZ_CHECK(got.ok, std::string(kLineEngineNames[s->engine]) + " failed on a line with faults no denser than one answer in " +
                           std::to_string(kSparseEvery) + ": " + (got.texts.empty() ? got.overrun : got.texts.back()));
  return 0;
}
