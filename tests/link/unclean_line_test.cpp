// Transfers over lines that are not clean: another device talking on the
// port, stray bytes after an answer, a radio that answers late. Each runs on
// virtual time and again over a pseudo-terminal with the program's own
// serial port and the system clock (without the protocol's pauses).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "AlignFixture.h"
#include "PatientUser.h"
#include "PtyRadio.h"
#include "SendFixture.h"
#include "link/AdjustRecover.h"
#include "link/AlignStart.h"
#include "link/RadioReader.h"
#include "platform/serial/PosixSerialPort.h"

namespace {

// The system clock without the protocol's pauses: time-outs and deadlines
// are real, the transfer only goes faster than the protocol lets it.
class UnpausedClock : public CSystemClock {
public:
  void SleepMicros(std::uint64_t) override {}
};

// Virtual time in which the user presses Esc once the transfer has run for `pressAt`.
class EscAtClock : public CVirtualClock {
public:
  std::uint64_t NowMicros() override {
    const std::uint64_t now = CVirtualClock::NowMicros();
    if (pressAt && !pressedAt && now >= *pressAt) {
      *cancel = true;
      pressedAt = now;
    }
    return now;
  }
  std::atomic<bool>* cancel = nullptr;
  std::optional<std::uint64_t> pressAt;
  std::optional<std::uint64_t> pressedAt;
};

// The cable to the radio: in memory on virtual time, or a pseudo-terminal.
class Line {
public:
  Line(CSimRadio& radio, bool pty, std::atomic<bool>& cancel) : pty_(pty), cancel_(cancel) {
    virtualClock_.cancel = &cancel;
    if (!pty) {
      sim_ = std::make_unique<CSimLink>(radio, virtualClock_);
      sim_->Open();
      return;
    }
    served_ = std::make_unique<CPtyRadio>(radio);
    if (!served_->Create()) return;
    served_->Start();
    port_ = std::make_unique<CPosixSerialPort>(served_->Path());
    port_->Open();
  }
  ~Line() {
    StopUser();
    if (served_) served_->Stop();
  }
  bool Ready() const { return !pty_ || (port_ && port_->IsOpen()); }
  ISerialPort& Port() { return pty_ ? static_cast<ISerialPort&>(*port_) : *sim_; }
  ILinkClock& Clock() { return pty_ ? static_cast<ILinkClock&>(systemClock_) : virtualClock_; }

  // The user presses Esc once the transfer has run this long. Over the
  // terminal, should the transfer still run ten seconds later, the radio is
  // taken off the line, so a transfer that does not hear Esc fails the test
  // instead of hanging it.
  void PressEscAfter(std::uint64_t micros) {
    if (!pty_) {
      virtualClock_.pressAt = virtualClock_.NowMicros() + micros;
      return;
    }
    user_ = std::thread([this, micros] {
      std::unique_lock lock(mutex_);
      if (done_.wait_for(lock, std::chrono::microseconds(micros), [this] { return finished_; })) return;
      pressedAt_ = systemClock_.NowMicros();
      cancel_ = true;
      if (!done_.wait_for(lock, std::chrono::seconds(10), [this] { return finished_; })) served_->Stop();
    });
  }
  // How long the transfer ran on after Esc, once it has ended.
  std::optional<std::uint64_t> RanOnAfterEsc() {
    const std::uint64_t end = Clock().NowMicros();
    StopUser();
    const std::optional<std::uint64_t> pressed = pty_ ? pressedAt_ : virtualClock_.pressedAt;
    if (!pressed) return std::nullopt;
    return end - *pressed;
  }

private:
  void StopUser() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (user_.joinable()) user_.join();
  }

  bool pty_;
  std::atomic<bool>& cancel_;
  EscAtClock virtualClock_;
  UnpausedClock systemClock_;
  std::unique_ptr<CSimLink> sim_;
  std::unique_ptr<CPtyRadio> served_;
  std::unique_ptr<CPosixSerialPort> port_;
  std::thread user_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::optional<std::uint64_t> pressedAt_;
};

// Each test runs on virtual time (false) and over a pseudo-terminal (true).
class UncleanLine : public RadioSend, public ::testing::WithParamInterface<bool> {
public:
  // Runs a transfer over the radio's line and gives its result.
  int Over(CSimRadio& radio, const std::function<int(CCloneLink&)>& transfer,
           std::optional<std::uint64_t> escAfter = std::nullopt) {
    line_.emplace(radio, GetParam(), cancel_);
    if (!line_->Ready()) {
      ADD_FAILURE() << "no pseudo-terminal";
      return -1;
    }
    // Over the terminal a transfer nobody means to stop is still given up
    // after a while, never waited for without end.
    std::optional<PatientUser> user;
    if (escAfter)
      line_->PressEscAfter(*escAfter);
    else if (GetParam())
      user.emplace(cancel_);
    CCloneLink link(line_->Port(), line_->Clock(), cancel_, status_);
    const std::uint64_t start = line_->Clock().NowMicros();
    const int result = transfer(link);
    ran_ = line_->Clock().NowMicros() - start;
    ranOnAfterEsc_ = line_->RanOnAfterEsc();
    line_.reset();
    return result;
  }
  int SendOver(CSimRadio& radio, const SendSettings& settings) {
    return Over(radio, [&](CCloneLink& link) { return SendToRadio(link, settings, hooks_); });
  }

  std::optional<Line> line_;
  std::uint64_t ran_ = 0;  // how long the last transfer ran
  std::optional<std::uint64_t> ranOnAfterEsc_;
};

INSTANTIATE_TEST_SUITE_P(VirtualAndPty, UncleanLine, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pty" : "Virtual"; });

TEST_P(UncleanLine, EscEndsEveryTransferOnALineThatNeverGoesQuiet) {
  // COM1 is another device that sends text without pause, a 'P' among it:
  // whatever the transfer takes it for, Esc ends it within two seconds and
  // nothing reaches a radio. Without Esc a send fails by itself (on virtual
  // time), each of its twenty waits for a quiet line ending after two seconds.
  struct Case {
    const char* name;
    SimProtocol protocol;
    std::function<int(UncleanLine&, CCloneLink&)> transfer;
    std::optional<std::uint64_t> escAfter = 3'000'000;
  } cases[] = {
      {"polled read", SimProtocol::kPolled,
       [](UncleanLine&, CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }},
      {"polled send", SimProtocol::kPolled,
       [](UncleanLine& t, CCloneLink& link) { return SendToRadio(link, MobileSettings(), t.hooks_); }},
      {"streamed send", SimProtocol::kStreamed,
       [](UncleanLine& t, CCloneLink& link) { return SendToRadio(link, StreamSettings(), t.hooks_); }},
      {"adjustment recovery", SimProtocol::kPolled,
       [](UncleanLine&, CCloneLink& link) { return CAdjustRecover(link, CloneLayout{}, RecoverHooks{}).Run(); }},
      {"alignment start", SimProtocol::kPolled,
       [](UncleanLine&, CCloneLink& link) {
         CAlignLink align(link, kMobile);
         AlignData data;
         return RunAlignStart(align, AlignStartSettings{}, AlignStartHooks{}, data);
       }},
      {"polled send without Esc", SimProtocol::kPolled,
       [](UncleanLine& t, CCloneLink& link) { return SendToRadio(link, MobileSettings(), t.hooks_); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.escAfter && GetParam()) continue;  // forty seconds of real time
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(c.protocol, RadioMemory(kMobile), 1, c.protocol == SimProtocol::kStreamed ? 58 : 256);
    radio.StartSwitchedOff();
    radio.TalkWithoutPause("PING 192.168.1.20: OK\r\n", 1'200);
    const int result = Over(radio, [&](CCloneLink& link) { return c.transfer(*this, link); }, c.escAfter);
    EXPECT_NE(result, kTransferDone);
    if (c.escAfter) {
      ASSERT_TRUE(ranOnAfterEsc_) << "ended before Esc";
      EXPECT_LT(*ranOnAfterEsc_, 2'000'000u);
    } else {
      EXPECT_LT(ran_, 45'000'000u);
    }
    EXPECT_TRUE(radio.Writes().empty());
    messages_.clear();
  }
}

TEST_P(UncleanLine, StrayBytesNeverStandInForABlocksOwnAnswer) {
  // The radio answers block 0 with stray bytes only and takes neither it nor
  // block 1, which it refuses every time or never answers: the send fails,
  // says the radio is half-written, and blocks 0 and 1 keep the radio's data.
  for (const StreamRefusal& c : kStreamRefusals) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
    PowerOnNow(radio);
    const std::vector<std::uint8_t> original = radio.Memory();
    radio.Plan({SimFault::kStray, kStreamWordReplies, 1});
    radio.FaultOnBlock(1, c.fault, 1000);
    EXPECT_EQ(SendOver(radio, StreamSettings()), kTransferFailed);
    EXPECT_EQ(status_.line1, " Download Error!");
    EXPECT_EQ(status_.line2, c.reason);
    EXPECT_TRUE(radio.Writes().empty());
    EXPECT_TRUE(SameBlock(radio.Memory().data(), original.data(), 0));
    EXPECT_TRUE(SameBlock(radio.Memory().data(), original.data(), 1));
    ExpectProgramUntouched();
  }
}

TEST_P(UncleanLine, StrayBytesNeverStandInForAPolledBlocksAnswer) {
  // Stray bytes follow block 4's answer; block 5 is refused once. The echo
  // byte the strays would push into block 5's answer is an ACK, yet block 5
  // is sent again and the radio holds every block the send wrote.
  constexpr int kStrayBlock = 4;
  constexpr int kRefused = kStrayBlock + 1;
  // The strays stand in for the first echoes, so the answer read would be
  // the echo of data byte 108.
  constexpr std::size_t kPushedIntoAnswer = 108;
  g_pRadioImage[kBlockSize * kRefused + kPushedIntoAnswer] = kAck;
  before_ = std::vector<std::uint8_t>(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  CSimRadio radio(SimProtocol::kPolled, Radio(kMobile), 1, 256);
  radio.FaultOnBlock(WireBlockOf(kStrayBlock), SimFault::kStray, 1);
  radio.FaultOnBlock(WireBlockOf(kRefused), SimFault::kNak, 1);
  ASSERT_EQ(SendOver(radio, MobileSettings()), kTransferDone);
  EXPECT_EQ(radio.Memory()[kBlockSize * kRefused + kPushedIntoAnswer], kAck);
  for (int b = kStrayBlock; b <= 8; ++b) EXPECT_TRUE(SameBlock(radio.Memory().data(), g_pRadioImage, b)) << b;
}

TEST_P(UncleanLine, AStreamedSendKeepsOnlyTheRadiosOwnWordsWhenAnswersComeLate) {
  // The first two reads of word 1 and the first of word 4 are answered
  // 400 ms late: every word the send keeps is still the radio's own.
  fields_.modelGroup = 0x60;
  std::vector<std::uint8_t> memory = StreamRadio(false);
  PutWord(memory, 1, 0x2711);
  PutWord(memory, 4, 0x1234);
  CSimRadio radio(SimProtocol::kStreamed, memory, 1, 58);
  PowerOnNow(radio);
  radio.Plan({SimFault::kLate, 1, 2});
  radio.Plan({SimFault::kLate, 6, 1});
  ASSERT_EQ(SendOver(radio, StreamSettings()), kTransferDone);
  for (int w = 0; w < 64; ++w) {
    if (StreamedSendKeepsWord(static_cast<std::size_t>(w))) {
      EXPECT_EQ(radio.Word(w), WordOf(memory, w)) << w;
    }
  }
  EXPECT_EQ(radio.Word(1) >> 8, memory[area::kProductCode]);
}

TEST_P(UncleanLine, APolledSendSumsOnlyTheRadiosOwnAlignmentWords) {
  // Late answers while the send reads the radio's alignment words: their sum
  // still matches the radio's checksum word, which stays as it was.
  const std::vector<std::uint8_t> memory = Radio(kMobile);
  CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
  radio.Plan({SimFault::kLate, 8, 2});
  radio.Plan({SimFault::kLate, 12, 1});
  ASSERT_EQ(SendOver(radio, MobileSettings()), kTransferDone);
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_EQ(radio.Word(2), WordOf(memory, 2));
  for (int w = 3; w <= 16; ++w) EXPECT_EQ(radio.Word(w), WordOf(memory, w)) << w;
}

TEST_P(UncleanLine, LateAnswersNeverCrossWordsOrBlocks) {
  // Late answers to word and block reads: what the read, the alignment start
  // and its check word take is the radio's own, word for word and block for
  // block.
  const std::vector<std::uint8_t> memory = RadioMemory(kMobile, 56, 60);
  struct Case {
    const char* name;
    std::vector<SimFaultPlan> late;
    std::function<void(UncleanLine&, CSimRadio&)> run;
  } cases[] = {
      {"polled read",
       // Words 1 and 4, then a block.
       {{SimFault::kLate, 1, 2}, {SimFault::kLate, 4, 1}, {SimFault::kLate, 140, 1}},
       [&memory](UncleanLine& t, CSimRadio& radio) {
         AllocateRadioImage();
         ASSERT_EQ(t.Over(radio, [](CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }),
                   kTransferDone);
         for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
       }},
      {"alignment start",
       // Words 1 and 4 of the upload, then block 58.
       {{SimFault::kLate, 130, 2}, {SimFault::kLate, 135, 1}, {SimFault::kLate, 264, 1}},
       [&memory](UncleanLine& t, CSimRadio& radio) {
         AlignData data;
         radio.ComeOnByItself(100'000, 2'000'000);
         AlignStartHooks hooks;
         hooks.askPreset = [](Family, std::uint8_t) { return true; };
         ASSERT_EQ(t.Over(radio,
                          [&](CCloneLink& link) {
                            CAlignLink align(link, kMobile);
                            return RunAlignStart(align, AlignStartSettings{}, hooks, data);
                          }),
                   kAlignOk);
         const std::vector<std::uint8_t> words(data.words.begin(), data.words.end());
         for (int w = 0; w < 128; ++w) {
           if (w != 2) {
             EXPECT_EQ(WordOf(words, w), WordOf(memory, w)) << w;
           }
         }
         for (const int b : {2, 3, 4, 5, 57, 58, 59, 60, 254, 255, 256}) {
           EXPECT_TRUE(std::equal(data.Block(b), data.Block(b) + kBlockSize, memory.begin() + kBlockSize * b)) << b;
         }
         std::uint16_t sum = 0;
         for (int w = 3; w <= 16; ++w) sum = static_cast<std::uint16_t>(sum + WordOf(memory, w));
         EXPECT_EQ(radio.Word(2), sum);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.SetFamily(false);
    for (const SimFaultPlan& plan : c.late) radio.Plan(plan);
    c.run(*this, radio);
  }
}

}  // namespace
