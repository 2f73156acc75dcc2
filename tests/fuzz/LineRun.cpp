/*
 * Runs one fuzz case of a transfer over a simulated serial line. LineSetupOf turns the first
 * eleven input bytes into a setup: engine, layout row, radio and program files, align item, and a
 * radio fault. RunOverLine then resets the model and builds a simulated radio from the radio file.
 * For an align item it first runs an align start on a clean link. It then plans the line from the
 * script bytes, runs the chosen engine on a virtual clock, and gathers a LineOutcome. The outcome
 * holds the result, the radio's memory, writes and align frames, the timing, and every text the
 * user saw. Message boxes and status lines are collected together, and a status line asking to
 * switch the radio off schedules the radio to come back on.
 */
#include "LineRun.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "LineScript.h"
#include "LinkInput.h"
#include "ServedFile.h"
#include "SimLine.h"
#include "link/AlignItems.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/DataFile.h"

namespace {

// Streamed engines draw their layout row from kStreamedRows and polled engines from kPolledRows.
constexpr int kPolledRows[] = {0, 1, 2, 4, 5, 6};
constexpr int kStreamedRows[] = {3, 7};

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
    // rfind at position 0 is a prefix test, and both capitalisations trigger the switch.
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

const std::vector<std::string>& FilesOf(Family family) {
  // Built once. Index 1 holds portable files and index 0 the rest, and a file too short to hold
  // the family code is in neither list.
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


// A mobile map with lastEepromBlock 0 gives 63, and any other value gives 127.
int EepromEndOf(const CloneLayout& layout) { return layout.mobile.map.lastEepromBlock == 0 ? 63 : 127; }

std::unique_ptr<CSimRadio> MakeRadio(const LineSetup& s) {
  const CloneLayout& layout = ConfiguredLayout(s.row);
  // A streamed radio serves the file as it is. A polled radio is aligned at the flashRomStart of
  // its own family's map in the layout.
  if (s.Streamed()) return RadioServingFile(s.radioFile, SimProtocol::kStreamed, EepromEndOf(layout));
  const Family family = FamilyOfCode(ReadWholeFile(s.radioFile)[area::kFamilyCode]);
  const CloneFamilyLayout& own = family == kPortable ? layout.portable : layout.mobile;
  return AlignedRadioOfLayout(s.radioFile, own.map.flashRomStart, EepromEndOf(layout));
}

void LoadProgramFile(const std::string& file) {
  // CautiousUser comes after ResetModel, which gives the year back to the clock. A load must
  // return 1, or the case aborts.
  ResetModel();
  CautiousUser(true);
  if (g_dataFile.LoadDataFile(file, ProgramDir()) != 1) InvariantBroken("tests/data file refused: " + file);
}

AlignStartSettings StartSettings(const LineSetup& s, CSimRadio& radio) {
  AlignStartSettings settings;
  settings.manufacturerMode = s.manufacturer;
  settings.layout = ConfiguredLayout(s.row);
  settings.currentFamily = FamilyOfCode(radio.Memory()[area::kFamilyCode]);
  // The first 8 bytes at the radio's password offset are passed on as already known, so no
  // password needs asking.
  std::memcpy(settings.knownPassword.data(), radio.Memory().data() + area::kRadioPassword, 8);
  return settings;
}

AlignStartHooks StartHooks() {
  AlignStartHooks hooks;
  // Asked for a password, the hooks give none, and every preset is accepted.
  hooks.askRadioPassword = [] { return std::nullopt; };
  hooks.askPreset = [](Family, std::uint8_t) { return true; };
  return hooks;
}


}  // namespace

// Reads data[0] through data[10], so the caller must supply at least 11 bytes. For example, a
// polled engine with data[1] = 9 takes kPolledRows[3], which is row 4. The low nibble of data[3]
// picks the radio file, and streamed engines pick only from mobile files. The high nibble picks a
// program file of the radio file's family.
std::optional<LineSetup> LineSetupOf(const std::uint8_t* data) {
  // Read once. When set, its number replaces data[0] in choosing the engine.
  static const char* forced = std::getenv("RP58_LINE_ENGINE");
  LineSetup s;
  s.engine = static_cast<LineEngine>((forced ? std::atoi(forced) : data[0]) % kEngines);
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
  // Only the align item engine keeps the item, the values and ok; all other engines get zeros.
  if (s.engine != kAlignItem) s.item = s.value1 = s.value2 = 0, s.ok = false;
  // A fault of 0 means none, and then the fault block and count are zero too. Otherwise the count
  // is 1 to 4.
  s.radioFault = data[8] % 4;
  s.alikeWords = (data[8] & 0x10) != 0;
  s.faultBlock = s.radioFault == 0 ? 0 : data[9];
  s.faultTimes = s.radioFault == 0 ? 0 : static_cast<std::uint8_t>(data[10] % 4 + 1);
  return s;
}


LineOutcome RunOverLine(const LineSetup& s, const std::uint8_t* script, std::size_t size) {
  LineOutcome out;
  ResetModel();
  // One static sink is shared across runs and cleared for each run.
  static ShownTexts shown;
  shown.texts.clear();
  SetMessageSink(&shown);
  SetYearSource([] { return 2012; });
  const std::unique_ptr<CSimRadio> radio = MakeRadio(s);
  if (!radio) InvariantBroken("no radio of " + s.radioFile + " on layout row " + std::to_string(s.row));
  // Words 80 to 119 cover bytes 160 to 239. Every fifth word becomes 0x00 and the rest 0xFF, so w
  // = 80 gives 0x00 and w = 81 gives 0xFF.
  if (s.alikeWords)
    for (int w = 80; w < 120; ++w) {
      const std::uint8_t b = w % 5 == 0 ? 0x00 : 0xFF;
      radio->Memory()[2 * w] = radio->Memory()[2 * w + 1] = b;
    }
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
    // The cable lets go of the radio before the fuzzed line is attached.
    cable.Release();
  }
  // The radio's flash holds other bytes than the program's data, so a block a
  // send did not write shows.
  if (s.engine == kPolledSend || s.engine == kStreamedSend)
    for (std::size_t i = 2 * kBlockSize; i < radio->Memory().size(); ++i) radio->Memory()[i] ^= 0x5A;
  // Taken after the flash is changed and before the program file is loaded. The write and frame
  // counts mark where this run's records begin.
  out.before = radio->Memory();
  const std::size_t writesBefore = radio->Writes().size();
  const std::size_t framesBefore = radio->AlignFrames().size();
  if (s.engine == kPolledSend || s.engine == kStreamedSend) LoadProgramFile(s.programFile);
  // LoadProgramFile installed CautiousUser's sink, so the collecting sink is put back.
  SetMessageSink(&shown);

  // Fault 1 gives stray bytes, 2 a NAK and 3 silence. Entry 0 is never used, because a fault of 0
  // installs nothing.
  constexpr SimFault kRadioFaults[] = {SimFault::kStray, SimFault::kStray, SimFault::kNak, SimFault::kSilence};
  if (s.radioFault != 0) radio->FaultOnBlock(s.faultBlock, kRadioFaults[s.radioFault], s.faultTimes);

  const std::uint64_t began = clock.NowMicros();
  CSimLine line(*radio, clock);
  PlanLineFromScript(line, *radio, script, size);
  CCloneLink link(line, clock, cancel, statusSink);
  // On an overrun, only the overrun text is set, and the other results keep their defaults.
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
        // The family comes from the program file just loaded, not from the radio.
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
        // Each step runs only if the one before it succeeded. The closing Cancel always runs, and
        // ok needs both it and the steps to succeed.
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
      // kEngines counts the engines and is not one, so it does nothing.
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
      // Shows up to six bytes written before each answer; with sent = 4, from is 0 and bytes 0 to
      // 3 are shown.
      const std::size_t from = sent > 6 ? sent - 6 : 0;
      std::fprintf(stderr, "answer %d at %.3f s after ...%s\n", a,
                   static_cast<double>(line.AnswerTimes()[static_cast<std::size_t>(a)] - began) / 1e6,
                   Hex(line.Sent().data() + from, sent - from).c_str());
    }
  }
  out.lastFault = line.LastFault();
  // Made relative to the start of the run, and the min keeps the subtraction from going below
  // zero.
  if (out.lastFault) *out.lastFault -= std::min(*out.lastFault, began);
  out.memory = radio->Memory();
  out.writes.assign(radio->Writes().begin() + static_cast<std::ptrdiff_t>(writesBefore), radio->Writes().end());
  for (std::size_t i = framesBefore; i < radio->AlignFrames().size(); ++i) {
    const auto& frame = radio->AlignFrames()[i];
    // Only frames from this run that begin with '2' or '3' are kept, each distinct frame once.
    if (!frame.empty() && (frame[0] == '2' || frame[0] == '3')) out.tunings.insert(frame);
  }
  out.align = align;
  out.texts = shown.texts;
  // Box texts come first and status lines after them, so their order relative to each other is not
  // kept.
  out.texts.insert(out.texts.end(), status.begin(), status.end());
  return out;
}

