#pragma once
// A technician's round on a radio of one memory layout: the factory file of
// the layout, an aligned radio of it (or a streamed one serving a try file),
// and the main window's read, the alignment and the send over the simulated
// radio's cable, on virtual time or over a pseudo-terminal; the layout rows
// of both families and EEPROM ends.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LinkFixture.h"
#include "PatientUser.h"
#include "ProgramState.h"
#include "PtyRadio.h"
#include "ScriptedMessages.h"
#include "ServedFile.h"
#include "SimLink.h"
#include "link/AlignItems.h"
#include "link/AlignStart.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/ConfigFile.h"
#include "model/RadioData.h"
#include "model/RadioTakes.h"
#include "platform/serial/PosixSerialPort.h"

inline constexpr const char* kPassword = "PASS5858";  // the try files' radio password

struct LayoutCase {
  const char* name;
  const char* file;  // in tests/data
  std::uint32_t flash;
  // The radio's check word as it must be after the alignment: word, words summed.
  int checkWord, checkLow, checkHigh;
  int tuneBlock;
  std::vector<int> copyBlocks;  // besides the tune block
  // The radio came from a factory that put the sum of words 2..12 into word
  // 1, its high byte happening to be the product code 0x0B.
  bool sumInWord1 = false;
  int eepromEnd = 127;  // its last EEPROM word, which holds its validity marker
  // Where the data file keeps the tune block and the copy blocks, in the same order.
  std::vector<int> inFile = {};
};

// Every polled layout row of both families and both EEPROM sizes: the
// radio's tune and copy blocks, and where the data file keeps them.
const LayoutCase kEveryRow[] = {
    {"mobile 0x38000", "try-mobile-uhf.K58", 0x38000, 2, 3, 16, 254, {255, 256}, false, 127, {254, 255, 256}},
    {"mobile 0x38000, 64 words", "try-mobile-uhf.K58", 0x38000, 2, 3, 16, 254, {255, 256}, false, 63, {254, 255, 256}},
    {"mobile 0x1A500", "try-mobile-uhf.K58", 0x1A500, 2, 3, 16, 167, {255, 256}, false, 127, {254, 255, 256}},
    {"mobile 0x1A500, 64 words", "try-mobile-uhf.K58", 0x1A500, 2, 3, 16, 167, {255, 256}, false, 63, {254, 255, 256}},
    {"mobile 0x1B400", "try-mobile-uhf.K58", 0x1B400, 2, 3, 16, 137, {255, 256}, false, 127, {254, 255, 256}},
    {"mobile 0x1B400, 64 words", "try-mobile-uhf.K58", 0x1B400, 2, 3, 16, 137, {255, 256}, false, 63, {254, 255, 256}},
    {"portable 0x1A500", "try-portable-vhf.P58", 0x1A500, 1, 2, 14, 167, {}, false, 127, {167}},
    {"portable 0x1A500, 64 words", "try-portable-vhf.P58", 0x1A500, 1, 2, 14, 167, {}, false, 63, {167}},
    {"portable 0x1B400", "try-portable-vhf.P58", 0x1B400, 1, 2, 12, 137, {}, false, 127, {167}},
    {"portable 0x1B400, 64 words", "try-portable-vhf.P58", 0x1B400, 1, 2, 12, 137, {}, false, 63, {167}},
    {"portable 0x1DC00", "try-portable-vhf.P58", 0x1DC00, 1, 2, 11, 56, {}, false, 127, {167}},
    {"portable 0x1DC00, 64 words", "try-portable-vhf.P58", 0x1DC00, 1, 2, 11, 56, {}, false, 63, {167}},
};

// The streamed row, whose radios are mobile: the check word is word 1's low
// byte, the byte sum of words 2..12 beside the product code, and the
// adjustment copy is the last block the radio streams.
const LayoutCase kStreamedRows[] = {
    {"mobile 0x1DC00, streamed", "try-mobile-uhf.K58", 0x1DC00, 1, 2, 12, 57, {}, false, 127, {254}},
    {"mobile 0x1DC00, streamed, 64 words", "try-mobile-uhf.K58", 0x1DC00, 1, 2, 12, 56, {}, false, 63, {254}},
};

inline bool IsPortable(const LayoutCase& c) { return std::string(c.file).find(".P58") != std::string::npos; }
inline bool IsStreamed(const LayoutCase& c) { return c.flash == 0x1DC00 && !IsPortable(c); }

// The highest word a polled send writes from the data: the layout table's
// last user word, below the validity marker.
inline int LastUserWordOf(const LayoutCase& c) {
  const int row = c.flash == 0x1B400 ? 97 : c.flash == 0x1DC00 ? 60 : 119;
  return std::min(row, c.eepromEnd - 1);
}

// The radio's tune block and copy blocks.
inline std::vector<int> OwnBlocks(const LayoutCase& c) {
  std::vector<int> own{c.tuneBlock};
  own.insert(own.end(), c.copyBlocks.begin(), c.copyBlocks.end());
  return own;
}

inline std::string Hex(int block) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(block));
  return text;
}

inline std::string DataFile(const char* name) { return std::string(RP58_SOURCE_DIR) + "/tests/data/" + name; }

inline std::uint16_t WordIn(const std::vector<std::uint8_t>& m, int w) {
  return static_cast<std::uint16_t>(m[2 * static_cast<std::size_t>(w) + 1] << 8 | m[2 * static_cast<std::size_t>(w)]);
}

inline void SetWordIn(std::vector<std::uint8_t>& m, int w, std::uint16_t v) {
  m[2 * static_cast<std::size_t>(w)] = static_cast<std::uint8_t>(v);
  m[2 * static_cast<std::size_t>(w) + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline std::uint16_t SumOf(const std::vector<std::uint8_t>& m, int low, int high) {
  std::uint16_t sum = 0;
  for (int w = low; w <= high; ++w) sum = static_cast<std::uint16_t>(sum + WordIn(m, w));
  return sum;
}

// Over a pseudo-terminal the radio keeps real time: the device's waits pass
// for real, while the link's own pauses are skipped, added to the time told.
class SkippingClock : public ILinkClock {
public:
  std::uint64_t NowMicros() override {
    const auto real = std::chrono::steady_clock::now() - start_;
    return skipped_ + static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(real).count());
  }
  void SleepMicros(std::uint64_t micros) override { skipped_ += micros; }

private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::uint64_t skipped_ = 0;
};

// The cable between program and radio: the simulator's own, or a pseudo-terminal.
class Cable {
public:
  Cable(CSimRadio& radio, ILinkClock& clock, bool overPty) : radio_(radio) {
    if (!overPty) {
      sim_.emplace(radio, static_cast<CVirtualClock&>(clock));
      return;
    }
    pty_ = std::make_unique<CPtyRadio>(radio);
    if (!pty_->Create()) return;
    posix_ = std::make_unique<CPosixSerialPort>(pty_->Path());
    pty_->Start();
  }
  ~Cable() {
    if (pty_) pty_->Stop();
  }
  bool Ready() const { return sim_ || posix_; }
  ISerialPort& Port() { return sim_ ? static_cast<ISerialPort&>(*sim_) : *posix_; }
  // The radio is looked at or told something only while nothing serves it.
  template <typename F>
  void WithRadio(F f) {
    if (pty_) pty_->Stop();
    f(radio_);
    if (pty_) pty_->Start();
  }

private:
  CSimRadio& radio_;
  std::optional<CSimLink> sim_;
  std::unique_ptr<CPtyRadio> pty_;
  std::unique_ptr<CPosixSerialPort> posix_;
};

struct Round {
  Round(const LayoutCase& c, bool overPty) : layout(c) {
    overPty_ = overPty;
    if (overPty) clock = std::make_unique<SkippingClock>();
    // The factory file: COM1, the EEPROM end word, the flash start.
    WriteWholeFile(IsPortable(c) ? "MB407.CFG" : "MB925.CFG", FactoryFileBytes(c.eepromEnd, c.flash));
    g_config.ReadConfig();
    g_portableConfig.ReadConfig();
    radio = IsStreamed(c) ? RadioServingFile(DataFile(c.file), SimProtocol::kStreamed, c.eepromEnd)
                          : AlignedRadioOfLayout(DataFile(c.file), c.flash, c.eepromEnd);
    if (!radio) return;
    if (c.sumInWord1) {
      std::vector<std::uint8_t>& m = radio->Memory();
      m[area::kProductCode] = 0x0B;
      const std::uint16_t want = static_cast<std::uint16_t>(0x0B00 | m[2]);
      SetWordIn(m, 12, static_cast<std::uint16_t>(want - SumOf(m, 2, 11)));
    }
    original = radio->Memory();
    cable.emplace(*radio, *clock, overPty);
  }

  // The main window's read, the memory editor's (romEditor) or the factory's (manufacturer).
  int Read(bool romEditor = false, bool manufacturer = false) {
    std::optional<PatientUser> user;
    if (overPty_) user.emplace(cancel);
    CCloneLink link(cable->Port(), *clock, cancel, status);
    const ReadHooks hooks = ModelReadHooks([]() -> std::optional<std::string> { return kPassword; });
    g_config.SetRomEditorMode(romEditor);
    g_portableConfig.SetRomEditorMode(romEditor);
    const int r = ReadFromRadio(link, CurrentReadSettings(manufacturer), hooks);
    link.CloseCommPort();
    return r;
  }

  int StartAlignment(CAlignLink& align, AlignData& data) {
    cable->WithRadio([](CSimRadio& r) { r.ComeOnByItself(100'000, 2'000'000); });
    AlignStartHooks hooks;
    hooks.askRadioPassword = []() -> std::optional<std::string> { return kPassword; };
    hooks.askPreset = [](Family, std::uint8_t) { return true; };
    return RunAlignStart(align, CurrentAlignStartSettings(false), hooks, data);
  }

  int StartAlignment() {
    std::optional<PatientUser> user;
    if (overPty_) user.emplace(cancel);
    CCloneLink link(cable->Port(), *clock, cancel, status);
    CAlignLink align(link, kMobile);
    AlignData data;
    const int r = StartAlignment(align, data);
    link.CloseCommPort();
    return r;
  }

  // Power High +2, RX Tune +2 and, on a mobile radio, TX VCV +3, each stored
  // with Ok; what the start uploaded into `uploaded` when given.
  int Align(AlignData* uploaded = nullptr) {
    std::optional<PatientUser> user;
    if (overPty_) user.emplace(cancel);
    CCloneLink link(cable->Port(), *clock, cancel, status);
    CAlignLink align(link, kMobile);
    AlignData data;
    int r = StartAlignment(align, data);
    if (uploaded != nullptr) *uploaded = data;
    AlignRanges ranges;
    ranges.slider.fill(255);
    ranges.meter.fill(255);
    CAlignSession session(align, data, ranges);
    std::vector<std::pair<int, int>> items = {{kItemPowerHigh, 2}};
    // RX Tune tunes channels, which a streamed radio has no room for.
    if (data.HasChannelArea()) items.push_back({kItemRxTune, 2});
    if (data.family == kMobile) items.push_back({kItemTxVcv, 3});
    for (const auto& [item, step] : items) {
      if (r == kAlignOk) r = session.Start(item);
      if (r == kAlignOk) r = session.Adjust(session.Value() + step);
      if (r == kAlignOk) r = session.Ok();
    }
    link.CloseCommPort();
    return r;
  }

  // The main window's send, the factory's (manufacturer) or the memory
  // editor's one block (the block number as typed).
  int Send(bool manufacturer = false, std::optional<std::string> oneBlock = std::nullopt) {
    std::optional<PatientUser> user;
    if (overPty_) user.emplace(cancel);
    CCloneLink link(cable->Port(), *clock, cancel, status);
    g_config.SetRomEditorMode(oneBlock.has_value());
    g_portableConfig.SetRomEditorMode(oneBlock.has_value());
    SendSettings settings = CurrentSendSettings(manufacturer, false);
    settings.oneBlockText = std::move(oneBlock);
    // A streamed send starts when the radio is switched on.
    if (settings.layout.Streamed()) {
      cable->WithRadio([this](CSimRadio& r) {
        r.StartSwitchedOff();
        r.PowerOn(clock->NowMicros());
      });
    }
    const int r = SendToRadio(link, settings, ModelSendHooks(nullptr));
    link.CloseCommPort();
    return r;
  }

  // What the radio holds, asked where the radio runs.
  template <class Get>
  auto FromRadio(const Get& get) {
    decltype(get(std::declval<CSimRadio&>())) value{};
    cable->WithRadio([&](CSimRadio& r) { value = get(r); });
    return value;
  }
  std::vector<std::uint8_t> Memory() { return FromRadio([](CSimRadio& r) { return r.Memory(); }); }
  std::vector<int> Refused() { return FromRadio([](CSimRadio& r) { return r.LackedBlocksAsked(); }); }
  // Words written past the radio's EEPROM.
  std::vector<int> WordsPastEeprom() { return FromRadio([](CSimRadio& r) { return r.LackedWordsWritten(); }); }
  // Every word and block written to the radio, in order.
  std::vector<SimWrite> Writes() { return FromRadio([](CSimRadio& r) { return r.Writes(); }); }

  const LayoutCase& layout;
  bool overPty_ = false;  // then every transfer is given up after a while, never waited for without end
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages messages;
  std::unique_ptr<ILinkClock> clock = std::make_unique<CVirtualClock>();
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  std::unique_ptr<CSimRadio> radio;
  std::vector<std::uint8_t> original;
  std::optional<Cable> cable;
};

// The bytes of a programmed channel's slot that a send works out again from
// the radio's own tune points (band words and bytes, tune level, band and
// tune bytes), which an aligned radio holds apart from the file's: their
// offsets in the slot, and whether image byte i is one of a channel the
// radio's memory m programs.
inline const std::vector<int>& RecomputedSlotBytes(Family family) {
  static const std::vector<int> mobile = {4, 5, 6, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24};
  static const std::vector<int> portable = {3, 9, 13, 15, 16, 17, 18, 19, 20, 21};
  return family == kPortable ? portable : mobile;
}
inline bool ProgrammedInMemory(Family family, const std::vector<std::uint8_t>& m, int channel) {
  const std::size_t slot = ChannelOffset(family, channel);
  return family == kPortable ? m[slot] != 0xFF : m[slot + 1] != 0xFF;
}
inline bool RecomputedChannelByte(Family family, const std::vector<std::uint8_t>& m, std::size_t i) {
  for (int ch = 0; ch < kChannelCount; ++ch) {
    const std::size_t slot = ChannelOffset(family, ch);
    if (!ProgrammedInMemory(family, m, ch) || i < slot || i >= slot + 25) continue;
    for (const int k : RecomputedSlotBytes(family))
      if (i == slot + static_cast<std::size_t>(k)) return true;
  }
  return false;
}

// The record of a channel the data holds: a copy of channel 1's (index 0),
// on its frequency, or an empty one.
inline void PutChannel(Family family, int channel, int from) {
  auto put = [channel, from](auto& data) {
    data.m_channels[static_cast<std::size_t>(channel)] = data.m_channels[static_cast<std::size_t>(from)];
  };
  if (family == kPortable) {
    put(g_portableData);
  } else {
    put(g_mobileData);
  }
}

// Where a channel's tune byte is, which RX Tune sets.
inline std::size_t TuneByteOf(Family family, int channel) { return ChannelOffset(family, channel) + (family == kPortable ? 13 : 17); }

// Whether the pages offer the channel: the memory map gives its whole slot a
// place a send writes.
inline bool ChannelOnPage(Family family, int channel) {
  return WhyRadioDoesNotTake(family, {static_cast<int>(ChannelOffset(family, channel)),
                                      static_cast<int>(ChannelSlotSize(family))})
      .empty();
}
