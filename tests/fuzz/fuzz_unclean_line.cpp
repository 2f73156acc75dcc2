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
// - a failure says the line failed: never "Hardware configuration
//   mismatched!", "Password mismatched!" or "Adjustment Data Checksum
//   mismatched!" where the clean run said nothing of the kind.
// Input: 11 header bytes, then the line's script (LineScript.h).
//   0 engine (% 6: polled read, polled send, streamed read, streamed send,
//     alignment start, alignment item); RP58_LINE_ENGINE=<n> in the
//     environment keeps every input on engine n
//   1 layout row (polled: % 6 over flash 0x38000, 0x1A500, 0x1B400 by EEPROM
//     end 127, 63; streamed: % 2 over EEPROM end 127, 63)
//   2 bit 0: manufacturer mode
//   3 low nibble: the radio's data file (tests/data), high nibble: the
//     program's data file of the same family (sends)
//   4 the item, 5 and 6 the values moved to, 7 bit 0: Ok (else Cancel)
//   8 the radio's own fault (% 4): none, a block it does not take and answers
//     with stray bytes only, a block it refuses (0x15), a block it does not
//     answer; 9 that block's number (streamed, or on the wire), 10 how many
//     times (% 4 + 1)
// RP58_LINE_TRACE=1 prints both runs' outcomes, for reading a reproducer.
#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "LineScript.h"
#include "LinkInput.h"
#include "ServedFile.h"
#include "SimLine.h"
#include "link/AlignItems.h"
#include "link/AlignStart.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/DataFile.h"

namespace {

constexpr std::size_t kHeader = 11;
enum Engine { kPolledRead, kPolledSend, kStreamedRead, kStreamedSend, kAlignStart, kAlignItem, kEngines };
const char* const kEngineNames[kEngines] = {"polled read", "polled send", "streamed read",
                                            "streamed send", "alignment start", "alignment item"};
// Rows of LinkInput's configured layouts.
constexpr int kPolledRows[] = {0, 1, 2, 4, 5, 6};
constexpr int kStreamedRows[] = {3, 7};
const char* const kWrongCauses[] = {"Hardware configuration mismatched!", "Password mismatched!",
                                    "Adjustment Data Checksum mismatched!"};

struct Setup {
  Engine engine;
  int row;
  bool manufacturer;
  std::string radioFile, programFile;
  std::uint8_t item, value1, value2;
  bool ok;
  std::uint8_t radioFault, faultBlock, faultTimes;
  auto Key() const {
    return std::tie(engine, row, manufacturer, radioFile, programFile, item, value1, value2, ok, radioFault,
                    faultBlock, faultTimes);
  }
  bool operator<(const Setup& o) const { return Key() < o.Key(); }
  bool Streamed() const { return engine == kStreamedRead || engine == kStreamedSend; }
  bool Aligning() const { return engine == kAlignStart || engine == kAlignItem; }
};

// Every text the user was shown, in boxes and on the status lines.
class ShownTexts : public CCautiousMessages {
public:
  int Show(const std::string& text, const std::string& caption, unsigned style) override {
    texts.push_back(text);
    return CCautiousMessages::Show(text, caption, style);
  }
  std::vector<std::string> texts;
};

// The status lines, kept with the boxes' texts; the user switches the
// radio off and on whenever the program asks.
class StatusTexts : public ICloneStatus {
public:
  StatusTexts(std::vector<std::string>& texts, std::function<void()> switchOffAndOn)
      : texts_(texts), switchOffAndOn_(std::move(switchOffAndOn)) {}
  void SetStatusLine1(const std::string& text) override {
    texts_.push_back(text);
    if (text.rfind("Switch radio OFF", 0) == 0 || text.rfind("switch radio OFF", 0) == 0) switchOffAndOn_();
  }
  void SetStatusLine2(const std::string& text) override { texts_.push_back(text); }
  void SetBlockCounter(const std::string&) override {}
  void SetProgressRange(int) override {}
  void SetProgress(int) override {}
  void Beep() override {}

private:
  std::vector<std::string>& texts_;
  std::function<void()> switchOffAndOn_;
};

struct Outcome {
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

const std::vector<std::string>& FilesOf(Family family) {
  static const auto files = [] {
    std::array<std::vector<std::string>, 2> out;
    for (const std::string& f : LibraryFiles()) {
      const Bytes bytes = ReadWholeFile(f);
      if (bytes.size() > area::kFamilyCode) out[FamilyOfCode(bytes[area::kFamilyCode]) == kPortable].push_back(f);
    }
    return out;
  }();
  return files[family == kPortable];
}

std::optional<Setup> SetupOf(const std::uint8_t* data) {
  static const char* forced = std::getenv("RP58_LINE_ENGINE");
  Setup s;
  s.engine = static_cast<Engine>((forced ? std::atoi(forced) : data[0]) % kEngines);
  s.row = s.Streamed() ? kStreamedRows[data[1] % 2] : kPolledRows[data[1] % 6];
  s.manufacturer = data[2] & 1;
  const std::vector<std::string>& all = LibraryFiles();
  s.radioFile = s.Streamed() ? FilesOf(kMobile)[(data[3] & 0x0F) % FilesOf(kMobile).size()]
                             : all[(data[3] & 0x0F) % all.size()];
  const Family family = FamilyOfCode(ReadWholeFile(s.radioFile)[area::kFamilyCode]);
  const std::vector<std::string>& same = FilesOf(family);
  s.programFile = same[(data[3] >> 4) % same.size()];
  // A portable radio has no layout with the big flash.
  if (family == kPortable && ConfiguredLayout(s.row).portable.map.flashRomStart == 0x38000) return std::nullopt;
  s.item = static_cast<std::uint8_t>(data[4] % kItemNone);
  s.value1 = data[5];
  s.value2 = data[6];
  s.ok = data[7] & 1;
  if (s.engine != kAlignItem) s.item = s.value1 = s.value2 = 0, s.ok = false;
  s.radioFault = data[8] % 4;
  s.faultBlock = s.radioFault == 0 ? 0 : data[9];
  s.faultTimes = s.radioFault == 0 ? 0 : static_cast<std::uint8_t>(data[10] % 4 + 1);
  return s;
}

int EepromEndOf(const CloneLayout& layout) { return layout.mobile.map.lastEepromBlock == 0 ? 63 : 127; }

std::unique_ptr<CSimRadio> MakeRadio(const Setup& s) {
  const CloneLayout& layout = ConfiguredLayout(s.row);
  if (s.Streamed()) return RadioServingFile(s.radioFile, SimProtocol::kStreamed, EepromEndOf(layout));
  const Family family = FamilyOfCode(ReadWholeFile(s.radioFile)[area::kFamilyCode]);
  const CloneFamilyLayout& own = family == kPortable ? layout.portable : layout.mobile;
  return AlignedRadioOfLayout(s.radioFile, own.map.flashRomStart, EepromEndOf(layout));
}

void LoadProgramFile(const std::string& file) {
  ResetModel();
  CautiousUser(true);
  if (g_dataFile.LoadDataFile(file, ProgramDir()) != 1) InvariantBroken("tests/data file refused: " + file);
}

AlignStartSettings StartSettings(const Setup& s, CSimRadio& radio) {
  AlignStartSettings settings;
  settings.manufacturerMode = s.manufacturer;
  settings.layout = ConfiguredLayout(s.row);
  settings.currentFamily = FamilyOfCode(radio.Memory()[area::kFamilyCode]);
  std::memcpy(settings.knownPassword.data(), radio.Memory().data() + area::kRadioPassword, 8);
  return settings;
}

AlignStartHooks StartHooks() {
  AlignStartHooks hooks;
  hooks.askRadioPassword = [] { return std::nullopt; };
  hooks.askPreset = [](Family, std::uint8_t) { return true; };
  return hooks;
}

// The engine over a line planned by the script (clean when it is empty).
Outcome Run(const Setup& s, const std::uint8_t* script, std::size_t size) {
  Outcome out;
  ResetModel();
  static ShownTexts shown;
  shown.texts.clear();
  SetMessageSink(&shown);
  SetYearSource([] { return 2012; });
  const std::unique_ptr<CSimRadio> radio = MakeRadio(s);
  if (!radio) InvariantBroken("no radio of " + s.radioFile + " on layout row " + std::to_string(s.row));
  const Family radioFamily = FamilyOfCode(radio->Memory()[area::kFamilyCode]);
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  std::vector<std::string> status;
  // As a user does: off, and on again a moment later.
  StatusTexts statusSink(status, [&] { radio->ComeOnByItself(clock.NowMicros() + 1'500'000, 2'000'000); });
  AlignData align;
  align.family = radioFamily;

  // An item works on what a clean start uploaded.
  if (s.engine == kAlignItem) {
    CSimLink cable(*radio, clock);
    cable.Open();
    CCloneLink link(cable, clock, cancel, statusSink);
    CAlignLink alignLink(link, radioFamily);
    if (RunAlignStart(alignLink, StartSettings(s, *radio), StartHooks(), align) != kAlignOk) {
      out.result = -100;
      return out;
    }
    cable.Release();
  }
  // The radio's flash holds other bytes than the program's data, so a block a
  // send did not write shows.
  if (s.engine == kPolledSend || s.engine == kStreamedSend)
    for (std::size_t i = 2 * kBlockSize; i < radio->Memory().size(); ++i) radio->Memory()[i] ^= 0x5A;
  out.before = radio->Memory();
  const std::size_t writesBefore = radio->Writes().size();
  const std::size_t framesBefore = radio->AlignFrames().size();
  if (s.engine == kPolledSend || s.engine == kStreamedSend) LoadProgramFile(s.programFile);
  SetMessageSink(&shown);

  constexpr SimFault kRadioFaults[] = {SimFault::kStray, SimFault::kStray, SimFault::kNak, SimFault::kSilence};
  if (s.radioFault != 0) radio->FaultOnBlock(s.faultBlock, kRadioFaults[s.radioFault], s.faultTimes);

  const std::uint64_t began = clock.NowMicros();
  CSimLine line(*radio, clock);
  PlanLineFromScript(line, script, size);
  CCloneLink link(line, clock, cancel, statusSink);
  try {
    switch (s.engine) {
      case kPolledRead:
      case kStreamedRead: {
        ReadSettings settings;
        settings.layout = ConfiguredLayout(s.row);
        settings.manufacturerMode = s.manufacturer;
        settings.currentFamily = radioFamily;
        std::memcpy(settings.knownPassword.data(), radio->Memory().data() + area::kRadioPassword, 8);
        const ReadHooks hooks = ModelReadHooks([] { return std::nullopt; });
        CRadioReader reader(link, settings, hooks);
        out.result = reader.ReceiveAll();
        out.ok = out.result == kTransferDone;
        out.image.assign(reader.Image(), reader.Image() + kImageSize);
        out.adjust = reader.AdjustCopy();
        out.family = reader.RadioFamily();
        break;
      }
      case kPolledSend:
      case kStreamedSend: {
        SendSettings settings;
        settings.layout = ConfiguredLayout(s.row);
        settings.family = g_isPortable ? kPortable : kMobile;
        settings.manufacturerMode = s.manufacturer;
        out.result = SendToRadio(link, settings, ModelSendHooks([](const std::string&) { return std::nullopt; }));
        out.ok = out.result == kTransferDone;
        break;
      }
      case kAlignStart: {
        CAlignLink alignLink(link, radioFamily);
        out.result = RunAlignStart(alignLink, StartSettings(s, *radio), StartHooks(), align);
        out.ok = out.result == kAlignOk;
        break;
      }
      case kAlignItem: {
        line.Open();
        CAlignLink alignLink(link, align.family);
        AlignRanges ranges;
        ranges.slider.fill(255);
        ranges.meter.fill(255);
        CAlignSession session(alignLink, align, ranges);
        int r = session.Start(s.item);
        if (r == kAlignOk) r = session.Adjust(s.value1);
        if (r == kAlignOk) r = session.Adjust(s.value2);
        if (r == kAlignOk) r = s.ok ? session.Ok() : session.Cancel();
        // The window closes.
        const int closed = session.Cancel();
        out.result = r;
        out.ok = r == kAlignOk && closed == kAlignOk;
        out.keyed = radio->Keyed();
        break;
      }
      case kEngines: break;
    }
  } catch (const SimLinkOverrun& e) {
    out.overrun = e.what();
  }
  out.micros = clock.NowMicros() - began;
  static const bool answers = std::getenv("RP58_LINE_ANSWERS") != nullptr;
  if (answers) {
    // Each answer with the end of what the program had written before it.
    for (int a = 0; a < line.Answers(); ++a) {
      const std::size_t sent = line.AnswerAfterSent()[static_cast<std::size_t>(a)];
      const std::size_t from = sent > 6 ? sent - 6 : 0;
      std::fprintf(stderr, "answer %d at %.3f s after ...%s\n", a,
                   static_cast<double>(line.AnswerTimes()[static_cast<std::size_t>(a)] - began) / 1e6,
                   Hex(line.Sent().data() + from, sent - from).c_str());
    }
  }
  out.lastFault = line.LastFault();
  if (out.lastFault) *out.lastFault -= std::min(*out.lastFault, began);
  out.memory = radio->Memory();
  out.writes.assign(radio->Writes().begin() + static_cast<std::ptrdiff_t>(writesBefore), radio->Writes().end());
  for (std::size_t i = framesBefore; i < radio->AlignFrames().size(); ++i) {
    const auto& frame = radio->AlignFrames()[i];
    if (!frame.empty() && (frame[0] == '2' || frame[0] == '3')) out.tunings.insert(frame);
  }
  out.align = align;
  out.texts = shown.texts;
  out.texts.insert(out.texts.end(), status.begin(), status.end());
  return out;
}

// The same transfer on a clean line with a radio without faults.
const Outcome& Reference(Setup s) {
  s.radioFault = s.faultBlock = s.faultTimes = 0;
  static std::map<Setup, Outcome> cache;
  const auto it = cache.find(s);
  if (it != cache.end()) return it->second;
  // The items' values make many setups: keep the cache small.
  if (cache.size() > 256) cache.clear();
  return cache.emplace(s, Run(s, nullptr, 0)).first->second;
}

bool Shows(const Outcome& o, const std::string& text) {
  return std::any_of(o.texts.begin(), o.texts.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

std::string Word(const Bytes& m, int w) {
  return Hex(m.data() + 2 * static_cast<std::size_t>(w), 2);
}

void Check(const Setup& s, const Outcome& clean, const Outcome& got) {
  const std::string engine = kEngineNames[s.engine];
  FUZZ_CHECK(got.overrun.empty(), engine + ": " + got.overrun);
  const std::uint64_t bound = got.lastFault.value_or(0) + 3 * clean.micros + 60'000'000;
  FUZZ_CHECK(got.micros <= bound, engine + " ran " + std::to_string(got.micros / 1000) + " ms, past its bound of " +
                                      std::to_string(bound / 1000) + " ms");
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

void Trace(const char* which, const Setup& s, const Outcome& o) {
  std::fprintf(stderr, "%s %s, row %d%s, radio %s, program %s: result %d%s after %.3f s (last fault at %.3f s), %zu words and blocks written\n",
               which, kEngineNames[s.engine], s.row, s.manufacturer ? ", manufacturer mode" : "", s.radioFile.c_str(),
               s.programFile.c_str(), o.result, o.ok ? " (success)" : "", static_cast<double>(o.micros) / 1e6,
               static_cast<double>(o.lastFault.value_or(0)) / 1e6, o.writes.size());
  for (const std::string& t : o.texts) std::fprintf(stderr, "  shown: %s\n", t.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const std::optional<Setup> s = SetupOf(data);
  if (!s) return 0;
  const Outcome& clean = Reference(*s);
  // Only what a clean line carries through is worth spoiling.
  if (!clean.ok || !clean.overrun.empty()) return 0;
  const Outcome got = Run(*s, data + kHeader, size - kHeader);
  static const bool trace = std::getenv("RP58_LINE_TRACE") != nullptr;
  if (trace) {
    std::fprintf(stderr, "line: %s\n", DescribeLineScript(data + kHeader, size - kHeader).c_str());
    if (s->radioFault != 0)
      std::fprintf(stderr, "radio: block %d %s %d times\n", s->faultBlock,
                   s->radioFault == 1 ? "not taken, stray bytes for its answer," : s->radioFault == 2 ? "refused" : "unanswered",
                   s->faultTimes);
    Trace("clean", *s, clean);
    Trace("unclean", *s, got);
  }
  Check(*s, clean, got);
  return 0;
}
