// Transfers over lines that are not clean: another device talking on the
// port, stray bytes after an answer, a radio that answers late. Each runs on
// virtual time; a few, at least one per engine, run again over a
// pseudo-terminal with the program's own serial port and the system clock
// (without the protocol's pauses).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "SimLine.h"
#include "link/AdjustRecover.h"
#include "link/AlignItems.h"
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
  // planLine: on virtual time the cable is an unclean line with this plan.
  Line(CSimRadio& radio, bool pty, std::atomic<bool>& cancel, const std::function<void(CSimLine&)>& planLine = {})
      : pty_(pty), cancel_(cancel) {
    virtualClock_.cancel = &cancel;
    if (!pty) {
      if (planLine) {
        auto line = std::make_unique<CSimLine>(radio, virtualClock_);
        planLine(*line);
        line_ = line.get();
        sim_ = std::move(line);
      } else {
        sim_ = std::make_unique<CSimLink>(radio, virtualClock_);
      }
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
  // The unclean line on virtual time, when one was planned.
  CSimLine* Unclean() { return line_; }
  ISerialPort& Port() { return pty_ ? static_cast<ISerialPort&>(*port_) : *sim_; }
  ILinkClock& Clock() { return pty_ ? static_cast<ILinkClock&>(systemClock_) : virtualClock_; }

  // The user presses Esc once the transfer has run this long. Over the
  // terminal, should the transfer still run a patient user's time later, the
  // radio is taken off the line, so a transfer that does not hear Esc fails
  // the test instead of hanging it.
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
      if (!done_.wait_for(lock, TransferPatience(), [this] { return finished_; })) served_->Stop();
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
  CSimLine* line_ = nullptr;
  std::unique_ptr<CPtyRadio> served_;
  std::unique_ptr<CPosixSerialPort> port_;
  std::thread user_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::optional<std::uint64_t> pressedAt_;
};

// Transfers on virtual time, where whatever the machine's load the radio's
// timing is what the test plans.
class UncleanLine : public RadioSend {
public:
  // Runs a transfer over the radio's line and gives its result.
  int Over(CSimRadio& radio, const std::function<int(CCloneLink&)>& transfer,
           std::optional<std::uint64_t> escAfter = std::nullopt,
           const std::function<void(CSimLine&)>& plan = nullptr) {
    line_.emplace(radio, Pty(), cancel_, plan ? plan : linePlan_);
    if (!line_->Ready()) {
      ADD_FAILURE() << "no pseudo-terminal";
      return -1;
    }
    // Over the terminal a transfer nobody means to stop is still given up
    // after a while, never waited for without end.
    std::optional<PatientUser> user;
    if (escAfter)
      line_->PressEscAfter(*escAfter);
    else if (Pty())
      user.emplace(cancel_);
    CCloneLink link(line_->Port(), line_->Clock(), cancel_, status_);
    const std::uint64_t start = line_->Clock().NowMicros();
    const int result = transfer(link);
    metFault_ = link.Exchanges().MetFault();
    if (line_->Unclean()) {
      sent_ = line_->Unclean()->Sent();
      answerAfterSent_ = line_->Unclean()->AnswerAfterSent();
    }
    ran_ = line_->Clock().NowMicros() - start;
    ranOnAfterEsc_ = line_->RanOnAfterEsc();
    line_.reset();
    return result;
  }
  // Starts an alignment of the radio, which comes on by itself for it; every preset is taken.
  int StartAlignment(CSimRadio& radio, Family family, AlignData& data) {
    radio.ComeOnByItself(100'000, 2'000'000);
    AlignStartSettings settings;
    settings.currentFamily = family;
    AlignStartHooks hooks;
    hooks.askPreset = [](Family, std::uint8_t) { return true; };
    return Over(radio, [&](CCloneLink& link) {
      CAlignLink align(link, family);
      return RunAlignStart(align, settings, hooks, data);
    });
  }
  int SendOver(CSimRadio& radio, const SendSettings& settings) {
    return Over(radio, [&](CCloneLink& link) { return SendToRadio(link, settings, hooks_); });
  }

  // The answer, counted as the unclean line counts them, to the first
  // request that ends with these bytes in the last transfer over it.
  int AnswerTo(const std::vector<std::uint8_t>& request) const {
    for (std::size_t a = 0; a < answerAfterSent_.size(); ++a) {
      const std::size_t end = answerAfterSent_[a];
      if (end >= request.size() && std::equal(request.begin(), request.end(), sent_.begin() + static_cast<std::ptrdiff_t>(end - request.size())))
        return static_cast<int>(a);
    }
    ADD_FAILURE() << "no answer to that request";
    return 0;
  }

  // The transfer goes over a pseudo-terminal with the program's own serial port.
  virtual bool Pty() const { return false; }

  std::optional<Line> line_;
  // What the unclean line does to the radio's answers on virtual time.
  std::function<void(CSimLine&)> linePlan_;
  std::uint64_t ran_ = 0;  // how long the last transfer ran
  bool metFault_ = false;  // the last transfer met a fault of the line's
  std::vector<std::uint8_t> sent_;
  std::vector<std::size_t> answerAfterSent_;
  std::optional<std::uint64_t> ranOnAfterEsc_;
};

// These run on virtual time (false) and again over a pseudo-terminal (true),
// which proves each engine's path through a real port: at least one per
// engine, and Esc heard over it.
class UncleanPort : public UncleanLine, public ::testing::WithParamInterface<bool> {
protected:
  bool Pty() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(VirtualAndPty, UncleanPort, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pty" : "Virtual"; });

TEST_P(UncleanPort, EscEndsEveryTransferOnALineThatNeverGoesQuiet) {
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
    if (!c.escAfter && Pty()) continue;  // forty seconds of real time
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(c.protocol, RadioMemory(kMobile), 1, c.protocol == SimProtocol::kStreamed ? 58 : 256);
    radio.StartSwitchedOff();
    radio.TalkWithoutPause("PING 192.168.1.20: OK\r\n", 1'200);
    const int result = Over(radio, [&](CCloneLink& link) { return c.transfer(*this, link); }, c.escAfter);
    EXPECT_NE(result, kTransferDone);
    if (ranOnAfterEsc_) {
      EXPECT_LT(*ranOnAfterEsc_, 2'000'000u);
    } else if (c.escAfter) {
      // Word reads that never get an answer give up before Esc, saying so:
      // the streamed send's in the radio's service mode, the alignment start's.
      EXPECT_TRUE(status_.line1 == "Communication Error" ||
                  messages_.texts() == std::vector<std::string>{"special upload error -3\r\n"})
          << "ended before Esc without a word";
    } else {
      EXPECT_LT(ran_, 45'000'000u);
    }
    EXPECT_TRUE(radio.Writes().empty());
    messages_.clear();
  }
}

TEST_F(UncleanLine, StrayBytesNeverStandInForABlocksOwnAnswer) {
  // The radio answers block 0 with stray bytes only and does not take it:
  // the block goes again, and only then is it taken. Block 1 it refuses
  // every time or never answers: the send fails, says the radio is
  // half-written, and block 1 keeps the radio's data.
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
    EXPECT_EQ(radio.Writes(), (std::vector<SimWrite>{{SimWrite::kStreamBlock, 0}}));
    EXPECT_TRUE(SameBlock(radio.Memory().data(), original.data(), 1));
    ExpectProgramUntouched();
  }
}

TEST_F(UncleanLine, AStreamedBlockIsTakenOnlyWithTheRadiosOwnAck) {
  // Once earlier blocks were acknowledged, block 12 or 20 is not taken and
  // answered with stray bytes alone, twice: it goes again until the radio
  // says 0x06, and holds the program's data. Answered so every time, the
  // send fails saying so and the radio keeps its own block, where before two
  // such answers counted as taken and the send said it completed.
  for (const int block : {12, 20}) {
    for (const int times : {2, 1000}) {
      SCOPED_TRACE("block " + std::to_string(block) + ", " + std::to_string(times) + " times");
      Reset(kMobile);
      fields_.modelGroup = 0x60;
      CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
      PowerOnNow(radio);
      const std::vector<std::uint8_t> original = radio.Memory();
      radio.FaultOnBlock(block, SimFault::kStray, times);
      const int result = SendOver(radio, StreamSettings());
      if (times == 2) {
        ASSERT_EQ(result, kTransferDone);
        EXPECT_TRUE(SameBlock(radio.Memory().data(), before_.data(), block));
        EXPECT_EQ(radio.Writes().back(), (SimWrite{SimWrite::kStreamBlock, StreamedSendBlocks(false) - 1}));
        continue;
      }
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(status_.line1, " Download Error!");
      EXPECT_EQ(status_.line2, "Communication Error");
      EXPECT_TRUE(SameBlock(radio.Memory().data(), original.data(), block));
      EXPECT_EQ(radio.Writes().back(), (SimWrite{SimWrite::kStreamBlock, block - 1}));
      ExpectProgramUntouched();
    }
  }
}

// The word both families' sends read among the radio's alignment words, and
// one both write from the data.
constexpr int kAlignmentWord = 10;
constexpr int kDataWord = 30;

std::uint16_t ImageWordAt(const std::uint8_t* image, int w) {
  return static_cast<std::uint16_t>(image[2 * w + 1] << 8 | image[2 * w]);
}

TEST_F(UncleanLine, APolledSendThatMetAFaultReadsBackWhatItWrote) {
  // Stray bytes follow an alignment word's answer, then the radio answers the write of
  // block 4 and of word 30 as taken without storing them (as when an answer
  // not its own passed for it): the send reads back what it wrote, writes
  // them again and completes with the radio holding them. When the radio
  // never stores them the send fails saying so, the radio still marked
  // invalid, where before it said it completed.
  for (const Family family : {kMobile, kPortable}) {
    for (const int times : {1, 1000}) {
      SCOPED_TRACE(std::string(family == kMobile ? "mobile" : "portable") + ", " + std::to_string(times) + " times");
      Reset(family);
      CSimRadio radio(SimProtocol::kPolled, Radio(family), 1, 256);
      radio.FaultOnWord(kAlignmentWord, SimFault::kStray, 1);
      radio.FaultOnBlock(WireBlockOf(4), SimFault::kForged, times);
      radio.FaultOnWord(kDataWord, SimFault::kForged, times);
      const int result = SendOver(radio, family == kMobile ? MobileSettings() : PortableSettings());
      if (times == 1) {
        ASSERT_EQ(result, kTransferDone);
        EXPECT_TRUE(SameBlock(radio.Memory().data(), g_pRadioImage, 4));
        EXPECT_EQ(radio.Word(kDataWord), ImageWordAt(g_pRadioImage, kDataWord));
        EXPECT_EQ(radio.Word(kMarker), 0xA55A);
        continue;
      }
      EXPECT_EQ(result, kTransferFailed);
      EXPECT_EQ(status_.line1, " Download Error!");
      EXPECT_EQ(radio.Word(kMarker), 0xFFFF);
      ExpectProgramUntouched();
    }
  }
}

TEST_F(UncleanLine, APolledSendThatMetAFaultKeepsAndSumsOnlyWordsThatAgreed) {
  // Stray bytes follow the answer to the send's first block read; long after, when the
  // line has long proven itself again, the first answers to the radio's
  // check word and to its version word are well formed but not its own: the
  // send keeps the radio's version and its check word, and says nothing of
  // a checksum.
  for (const Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kMobile ? "mobile" : "portable");
    Reset(family);
    const std::vector<std::uint8_t> memory = Radio(family);
    const int checkWord = family == kMobile ? 2 : 1;
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    // After the identification's words: the mobile's product word and identity twice, the portable's identity.
    radio.Plan({SimFault::kStray, family == kMobile ? 6 : 4, 1});
    radio.FaultOnWord(0, SimFault::kForged, 1);
    radio.FaultOnWord(checkWord, SimFault::kForged, 1);
    ASSERT_EQ(SendOver(radio, family == kMobile ? MobileSettings() : PortableSettings()), kTransferDone);
    EXPECT_TRUE(messages_.texts().empty());
    EXPECT_EQ(radio.Word(0), WordOf(memory, 0));
    EXPECT_EQ(radio.Word(checkWord), WordOf(memory, checkWord));
  }
}

TEST_P(UncleanPort, AfterAFaultTheStreamedSendAndTheAlignmentStartKeepOnlyWordsThatAgreed) {
  // Stray bytes follow an answer early; long after, when the line has long proven
  // itself again, the first answer to a word is well formed but not the
  // radio's own. The streamed send keeps the radio's validity word 127 as
  // the radio holds it, and the alignment start uploads the radio's word 0.
  {
    SCOPED_TRACE("streamed send");
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    const std::vector<std::uint8_t> memory = StreamRadio(false);
    CSimRadio radio(SimProtocol::kStreamed, memory, 1, 58);
    PowerOnNow(radio);
    radio.FaultOnWord(0, SimFault::kStray, 1);
    radio.FaultOnWord(127, SimFault::kForged, 1);
    ASSERT_EQ(SendOver(radio, StreamSettings()), kTransferDone);
    EXPECT_EQ(radio.Word(127), WordOf(memory, 127));
  }
  {
    SCOPED_TRACE("alignment start");
    Reset(kPortable);
    const std::vector<std::uint8_t> memory = Radio(kPortable, 56, 60);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.SetFamily(true);
    radio.FaultOnWord(16, SimFault::kStray, 1);
    radio.FaultOnWord(0, SimFault::kForged, 1);
    AlignData data;
    ASSERT_EQ(StartAlignment(radio, kPortable, data), kAlignOk);
    EXPECT_EQ(data.Word(0), WordOf(memory, 0));
  }
}

TEST_F(UncleanLine, StrayBytesNeverStandInForAPolledBlocksAnswer) {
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

TEST_F(UncleanLine, AStreamedSendKeepsOnlyTheRadiosOwnWordsWhenAnswersComeLate) {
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

TEST_F(UncleanLine, APolledSendSumsOnlyTheRadiosOwnAlignmentWords) {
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

TEST_F(UncleanLine, LateAnswersNeverCrossWordsOrBlocks) {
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
         ASSERT_EQ(t.StartAlignment(radio, kMobile, data), kAlignOk);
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

TEST_P(UncleanPort, AnAnswerLateAfterASpoiledExchangeIsNeverTakenForTheNextWord) {
  // Stray bytes come 80 ms after the answer to word A, spoiling the
  // exchange of word B, whose first answer comes 448 ms late; the first
  // answer to word C comes 200 ms late. Whatever the engine, B's late answer
  // is never taken for C: before, the polled send wrote a wrong check word
  // and said "Adjustment Data Checksum mismatched!", the streamed send kept
  // word 4's value as word 5, and the polled read stored word 6 as word 7.
  struct Case {
    const char* name;
    int strayReply, b, c;
    std::function<void(UncleanLine&)> run;
  } cases[] = {
      {"polled send, words 16, 15, 14", 8, 15, 14,
       [](UncleanLine& t) {
         const std::vector<std::uint8_t> memory = Radio(kMobile);
         CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
         radio.Plan({SimFault::kStray, 8, 1, 80'000});
         radio.FaultOnWord(15, SimFault::kLate, 1, 448'000);
         radio.FaultOnWord(14, SimFault::kLate, 1, 200'000);
         ASSERT_EQ(t.SendOver(radio, MobileSettings()), kTransferDone);
         EXPECT_TRUE(t.messages_.texts().empty());
         for (int w = 2; w <= 16; ++w) EXPECT_EQ(radio.Word(w), WordOf(memory, w)) << w;
       }},
      {"streamed send, words 3, 4, 5", 3, 4, 5,
       [](UncleanLine& t) {
         t.fields_.modelGroup = 0x60;
         const std::vector<std::uint8_t> memory = StreamRadio(false);
         CSimRadio radio(SimProtocol::kStreamed, memory, 1, 58);
         PowerOnNow(radio);
         radio.Plan({SimFault::kStray, 3, 1, 80'000});
         radio.FaultOnWord(4, SimFault::kLate, 1, 448'000);
         radio.FaultOnWord(5, SimFault::kLate, 1, 200'000);
         ASSERT_EQ(t.SendOver(radio, StreamSettings()), kTransferDone);
         for (int w = 2; w <= 16; ++w) EXPECT_EQ(radio.Word(w), WordOf(memory, w)) << w;
       }},
      {"polled read, words 5, 6, 7", 5, 6, 7,
       [](UncleanLine& t) {
         const std::vector<std::uint8_t> memory = RadioMemory(kMobile, 56, 60);
         CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
         radio.Plan({SimFault::kStray, 5, 1, 80'000});
         radio.FaultOnWord(6, SimFault::kLate, 1, 448'000);
         radio.FaultOnWord(7, SimFault::kLate, 1, 200'000);
         AllocateRadioImage();
         ASSERT_EQ(t.Over(radio, [](CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }),
                   kTransferDone);
         for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(kMobile);
    c.run(*this);
  }
}

TEST_F(UncleanLine, AnAnswerLaterThanTheWaitIsNeverStoredAsAnotherWordOrBlock) {
  // The radio answers one request later than the engines wait out and the
  // rest 5 ms after each request: the read takes the radio's own bytes
  // everywhere, where before the late word landed on word 27 or 6 and block
  // 10 on block 256.
  struct Case {
    const char* name;
    Family family;
    std::function<void(CSimRadio&)> late;
  } cases[] = {
      {"mobile, word 5 1.4 s late", kMobile, [](CSimRadio& r) { r.FaultOnWord(5, SimFault::kLate, 1, 1'400'000); }},
      {"mobile, word 5 1.1 s late", kMobile, [](CSimRadio& r) { r.FaultOnWord(5, SimFault::kLate, 1, 1'100'000); }},
      {"portable, word 5 1.4 s late", kPortable, [](CSimRadio& r) { r.FaultOnWord(5, SimFault::kLate, 1, 1'400'000); }},
      {"mobile, block 10 1.4 s late", kMobile,
       [](CSimRadio& r) {
         r.Plan({SimFault::kLate, 128 + 8, 1, 1'400'000});
       }},
      {"mobile, word 5 held until the next request", kMobile,
       [](CSimRadio& r) { r.FaultOnWord(5, SimFault::kHeld, 1); }},
      {"mobile, answers 5 to 7 each held until the next request", kMobile,
       [](CSimRadio& r) { r.Plan({SimFault::kHeld, 5, 3}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.family);
    const std::vector<std::uint8_t> memory = RadioMemory(c.family, 56, 60);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.AnswerAfter(5'000);
    c.late(radio);
    AllocateRadioImage();
    ASSERT_EQ(Over(radio, [](CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }),
              kTransferDone);
    for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
    if (c.family == kMobile) {
      for (int b = 254; b <= 256; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
    }
  }
}

TEST_F(UncleanLine, AStreamedSendToADeviceThatOnlyTalksNeverCompletes) {
  // Manufacturer mode, a UHF streamed radio's data, and on the port only a
  // device that sends text: its 'P' passes for the power-up, but no block
  // is ever answered 0x06, so the send fails saying so, where before it
  // took any ten bytes for each block's acceptance and said it completed.
  fields_.modelGroup = 0x60;
  SendSettings settings = StreamSettings();
  settings.manufacturerMode = true;
  CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
  radio.StartSwitchedOff();
  radio.TalkWithoutPause("PING 192.168.1.20: OK\r\n", 1'042);
  EXPECT_EQ(SendOver(radio, settings), kTransferFailed);
  EXPECT_EQ(status_.line1, " Download Error!");
  EXPECT_EQ(status_.line2, "Communication Error");
  EXPECT_TRUE(radio.Writes().empty());
  ExpectProgramUntouched();
}

// A line's history told twice: answer by answer on the unclean line (on
// virtual time), and as the radio's own faults over the pseudo-terminal.
struct History {
  const char* name;
  std::function<void(CSimLine&)> line;
  std::vector<SimFaultPlan> radio;
};

const std::vector<std::uint8_t> kNoise{0x5A, 0x00, 0x13, 0x7E};

// The same answers, each held until the next request, as from a radio one behind.
void HeldRun(CSimLine& line, int first, int count) { line.PlanRun(first, count, LineAnswer::Held()); }

TEST_F(UncleanLine, AStreamedSendKeepsTheRadiosOwnWordsWhenTheirAnswersComeSplit) {
  // A word's answer is lost, stray bytes follow the next, then the words'
  // answers come in two with each tail 430 ms behind its head. A resend's
  // head never joins an earlier answer's tail into a frame (a word answer
  // names no word): the radio ends as a clean line leaves it, every word it
  // keeps its own and its check word summed over them, where before its word
  // 9 got word 7's value, summed into the check word, and the send said it
  // completed.
  const History history{"split tails",
                        [](CSimLine& line) {
                          line.Plan(1, LineAnswer::Drop().Around({}, kNoise));
                          line.PlanRun(2, 18, LineAnswer::Split(2, 430'000));
                        },
                        {{SimFault::kSilence, 0, 1}, {SimFault::kStray, 1, 1}, {SimFault::kSplit, 2, 5, 430'000}}};
  std::vector<std::uint8_t> original = StreamRadio(false);
  PutWord(original, 7, 0x1357);
  PutWord(original, 9, 0x2468);
  auto run = [&](const History* h) {
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, original, 1, 58);
    PowerOnNow(radio);
    if (h) {
      linePlan_ = h->line;
      for (const SimFaultPlan& plan : h->radio) radio.Plan(plan);
    }
    const int result = SendOver(radio, StreamSettings());
    linePlan_ = nullptr;
    return std::make_pair(result, radio.Memory());
  };
  const auto clean = run(nullptr);
  ASSERT_EQ(clean.first, kTransferDone);
  const auto [result, memory] = run(&history);
  if (result == kTransferDone) {
    EXPECT_TRUE(memory == clean.second) << Differences(clean.second, memory);
  } else {
    // A line that keeps splitting the words' answers fails the send before any block.
    EXPECT_EQ(status_.line1, "Communication Error");
    EXPECT_TRUE(memory == original) << Differences(original, memory);
  }
}

TEST_P(UncleanPort, AStreamedReadTakesABlockOnlyAsTheRadioSentIt) {
  // Block 20's answer comes in two, its tail 600 ms behind its head: the
  // read gives up on it and asks again, takes the block's second answer and
  // has block 21's head when block 20's late tail comes. Every block's head
  // and tail here sum so that a head joined to the tail of the block before
  // makes a frame whose sum holds. A block stands only once the radio has
  // sent it twice alike after the spoiled one, so the image is the radio's
  // own or the read fails saying so, where before block 21 was taken with
  // block 20's tail and the read completed.
  const History history{"a late tail joins the next head",
                        [](CSimLine& line) {
                          line.Plan(20, LineAnswer::Split(33, 600'000));
                          line.Plan(22, LineAnswer::Split(33, 1'000'000));
                        },
                        {{SimFault::kSplit, 20, 1, 600'000}, {SimFault::kSplit, 22, 1, 1'000'000}}};
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  // Past the EEPROM blocks: each head sums to the same less its block's
  // number, each tail is the same bytes turned by its block's number, and
  // no byte looks like a block's start.
  for (int b = 8; b < 57; ++b) {
    std::uint8_t* block = memory.data() + kBlockSize * static_cast<std::size_t>(b);
    std::uint8_t head = 0;
    for (std::size_t i = 0; i < 29; ++i) {
      block[i] = static_cast<std::uint8_t>(0x40 + i);
      head = static_cast<std::uint8_t>(head + block[i]);
    }
    block[29] = static_cast<std::uint8_t>(0x40 - b - head);
    for (std::size_t i = 30; i < kBlockSize; ++i)
      block[i] = static_cast<std::uint8_t>(0x40 + (i - 30 + static_cast<std::size_t>(b)) % (kBlockSize - 30));
  }
  ReadSettings settings;
  settings.layout = StreamSettings().layout;
  auto run = [&](const History* h) {
    Reset(kMobile);
    std::memset(g_pRadioImage, 0x77, kImageBufferSize);
    CSimRadio radio(SimProtocol::kStreamed, memory, 1, 58);
    status_.onLine = [&radio](const std::string& line) {
      if (line == "Switch radio OFF, then") radio.RequestPowerCycle();
    };
    if (h) {
      linePlan_ = h->line;
      for (const SimFaultPlan& plan : h->radio) radio.Plan(plan);
    }
    const int result = Over(radio, [&](CCloneLink& link) { return ReadFromRadio(link, settings, ReadHooks{}); });
    linePlan_ = nullptr;
    return std::make_pair(result, std::vector<std::uint8_t>(g_pRadioImage, g_pRadioImage + kImageBufferSize));
  };
  const auto clean = run(nullptr);
  ASSERT_EQ(clean.first, kTransferDone);
  EXPECT_EQ(std::count(sent_.begin(), sent_.end(), kNak), 0) << "a clean line is asked nothing again";
  const auto [result, image] = run(&history);
  if (result == kTransferDone) {
    EXPECT_TRUE(image == clean.second) << Differences(clean.second, image);
  } else {
    EXPECT_EQ(status_.line2, " Upload Error!") << result;
  }
}

// An alignment start of a portable radio over the line, and what it took.
struct StartOutcome {
  int result = -1;
  std::vector<std::uint8_t> words, image, radio;
  std::vector<std::string> told;
};

TEST_F(UncleanLine, AnAlignmentStartTakesAndSumsOnlyTheRadiosOwnWords) {
  // Portable, normal mode: short stretches of a radio one answer behind
  // with a few stray bytes; one answer whose last byte a USB adapter holds
  // until the next write; two one-behind stretches around an answer split
  // by 1 ms. The start takes the radio's own words and blocks and leaves its
  // check word as a clean line does, where before it wrote a check word
  // summed over crossed words (0x76AF became 0xE04D) without a word.
  const History histories[] = {
      {"one behind with stray bytes",
       [](CSimLine& line) {
         HeldRun(line, 6, 2);
         line.Plan(7, LineAnswer::Held().Around({}, kNoise));
         HeldRun(line, 17, 3);
         HeldRun(line, 24, 2);
       },
       {{SimFault::kHeld, 5, 2}, {SimFault::kStray, 7, 1}, {SimFault::kHeld, 16, 3}, {SimFault::kHeld, 23, 2}}},
      {"an adapter holding an answer's last byte",
       [](CSimLine& line) { line.Plan(8, LineAnswer::Adapter(1, 0)); },
       {{SimFault::kTailHeld, 7, 1}}},
      {"one behind around a split answer",
       [](CSimLine& line) {
         HeldRun(line, 12, 2);
         line.Plan(14, LineAnswer::Split(2, 1'000));
         HeldRun(line, 15, 2);
       },
       {{SimFault::kHeld, 11, 2}, {SimFault::kSplit, 13, 1, 1'000}, {SimFault::kHeld, 14, 2}}},
  };
  std::vector<std::uint8_t> original = Radio(kPortable, 56, 60);
  // The check word the radio holds is not the sum of its words.
  PutWord(original, 1, static_cast<std::uint16_t>(WordOf(original, 1) ^ 0x0F0F));
  auto run = [&](const History* h) {
    Reset(kPortable);
    CSimRadio radio(SimProtocol::kPolled, original, 1, 256);
    radio.SetFamily(true);
    if (h) {
      linePlan_ = h->line;
      for (const SimFaultPlan& plan : h->radio) radio.Plan(plan);
    }
    AlignData data;
    StartOutcome o;
    o.result = StartAlignment(radio, kPortable, data);
    linePlan_ = nullptr;
    o.words.assign(data.words.begin(), data.words.end());
    o.image = data.image;
    o.radio = radio.Memory();
    o.told = messages_.texts();
    messages_.clear();
    return o;
  };
  const StartOutcome clean = run(nullptr);
  ASSERT_EQ(clean.result, kAlignOk);
  for (const History& h : histories) {
    SCOPED_TRACE(h.name);
    const StartOutcome o = run(&h);
    if (o.result == kAlignOk) {
      EXPECT_TRUE(o.words == clean.words) << Differences(clean.words, o.words);
      EXPECT_TRUE(o.image == clean.image) << Differences(clean.image, o.image);
      EXPECT_TRUE(o.radio == clean.radio) << Differences(clean.radio, o.radio);
    } else {
      // Failed saying so, before the check word was written.
      EXPECT_EQ(o.told.size(), 1u);
      EXPECT_TRUE(o.radio == original) << Differences(original, o.radio);
    }
  }
}

// The read request of a word, as the line carries it.
std::vector<std::uint8_t> WordRequest(std::uint8_t w) {
  return {kCmdReadWord, 2, w, static_cast<std::uint8_t>(kCmdReadWord + 2 + w)};
}

// A full read of a portable radio, into a fresh image.
int ReadPortable(CCloneLink& link, bool manufacturer) {
  AllocateRadioImage();
  ReadSettings settings;
  settings.manufacturerMode = manufacturer;
  settings.currentFamily = kPortable;
  return ReadFromRadio(link, settings, ReadHooks{});
}

const std::vector<std::uint8_t> kTenZeros(10, 0x00);

TEST_F(UncleanLine, NoiseNeverPaysAnAnswerOwed) {
  // Word 9's first answer comes late; the answer to its retry comes whole,
  // ten stray bytes after it. The strays are no answer: the late one is
  // still owed, so the line is not trusted again before it came or could no
  // longer come, and it is never taken for another word. Before, the strays
  // paid what was owed and the late answer was taken for word 5: the polled
  // send said "Adjustment Data Checksum mismatched!" and overwrote the
  // check word, and a read stored word 9 as a later word.
  struct Case {
    const char* name;
    Family family;
    std::uint64_t late;
    bool send;
  } cases[] = {
      // The late answer lands while the send reads the words its check word sums.
      {"portable polled send, 990 ms late", kPortable, 990'000, true},
      // It lands once the line has answered well for long, while the read
      // still reads words.
      {"mobile polled read, 1.5 s late", kMobile, 1'500'000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> memory = c.send ? Radio(c.family) : RadioMemory(c.family, 56, 60);
    auto transfer = [&](CCloneLink& link) {
      if (c.send) return SendToRadio(link, c.family == kPortable ? PortableSettings() : MobileSettings(), hooks_);
      AllocateRadioImage();
      return ReadFromRadio(link, ReadSettings{}, ReadHooks{});
    };
    // The clean line's outcome, and where word 9's first answer is.
    Reset(c.family);
    CSimRadio clean(SimProtocol::kPolled, memory, 1, 256);
    clean.AnswerAfter(5'000);
    ASSERT_EQ(Over(clean, transfer, std::nullopt, [](CSimLine&) {}), kTransferDone);
    const int word9 = AnswerTo(WordRequest(9));

    Reset(c.family);
    messages_.clear();
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.AnswerAfter(5'000);
    const int result = Over(radio, transfer, std::nullopt, [&](CSimLine& line) {
      line.Plan(word9, LineAnswer::Late(c.late));
      line.Plan(word9 + 1, LineAnswer::Whole().Around({}, kTenZeros));
    });
    EXPECT_TRUE(metFault_);
    for (const std::string& text : messages_.texts()) EXPECT_NE(text, "Adjustment Data Checksum mismatched!");
    if (c.send) {
      // The radio holds what a clean line leaves, or the send says the line failed.
      if (result == kTransferDone) {
        EXPECT_TRUE(radio.Memory() == clean.Memory()) << "the radio holds other bytes";
      } else {
        EXPECT_EQ(status_.line1, " Download Error!");
      }
      EXPECT_EQ(radio.Word(2), WordOf(memory, 2));
    } else {
      ASSERT_EQ(result, kTransferDone);
      for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
    }
  }
}

TEST_F(UncleanLine, LateAnswersToAWordAskedAgainNeverAgreeForAnotherWord) {
  // Word 1's first five answers come 4.99 s late, all alike since they
  // answer one request asked again; once they come, the answers to word 99
  // are as late. Word 1's answers, alike, could agree for word 99 one after
  // another, so word 99 stands only once more of its answers agree than
  // are owed to word 1; before, word 99 stood as word 1's bytes.
  const std::vector<std::uint8_t> memory = RadioMemory(kMobile, 56, 60);
  ASSERT_NE(WordOf(memory, 1), WordOf(memory, 99));
  auto read = [](CCloneLink& link) {
    AllocateRadioImage();
    return ReadFromRadio(link, ReadSettings{}, ReadHooks{});
  };
  Reset(kMobile);
  CSimRadio clean(SimProtocol::kPolled, memory, 1, 256);
  clean.AnswerAfter(5'000);
  ASSERT_EQ(Over(clean, read, std::nullopt, [](CSimLine&) {}), kTransferDone);
  const int word1 = AnswerTo(WordRequest(1));
  auto word1Late = [&](CSimLine& line) { line.PlanRun(word1, 5, LineAnswer::Late(4'990'000)); };
  // Where word 99 is first asked once word 1's answers came late.
  Reset(kMobile);
  CSimRadio first(SimProtocol::kPolled, memory, 1, 256);
  first.AnswerAfter(5'000);
  ASSERT_EQ(Over(first, read, std::nullopt, word1Late), kTransferDone);
  const int word99 = AnswerTo(WordRequest(99));

  Reset(kMobile);
  CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
  radio.AnswerAfter(5'000);
  ASSERT_EQ(Over(radio, read, std::nullopt,
                 [&](CSimLine& line) {
                   word1Late(line);
                   line.PlanRun(word99, 5, LineAnswer::Late(4'990'000));
                 }),
            kTransferDone);
  for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
}

TEST_F(UncleanLine, AnAnswerSecondsLateIsOwedUntilItCouldNoLongerCome) {
  // A slow radio answers word 5 seconds late, past the time the read waits
  // and long after the line has answered well again, while the read still
  // reads words: the answer is still owed, so it is never taken for the
  // word being read, and the read takes the radio's own bytes everywhere.
  struct Case {
    std::uint64_t answerAfter, late;
  } cases[] = {{30'000, 6'000'000}, {60'000, 7'000'000}};
  const std::vector<std::uint8_t> memory = RadioMemory(kMobile, 56, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.late / 1000) + " ms late");
    Reset(kMobile);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.AnswerAfter(c.answerAfter);
    radio.FaultOnWord(5, SimFault::kLate, 1, c.late);
    AllocateRadioImage();
    ASSERT_EQ(Over(radio, [](CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }),
              kTransferDone)
        << status_.line1;
    ASSERT_GT(ran_, c.late);
    for (int b = 0; b <= 60; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
  }
}

TEST_F(UncleanLine, AWordNeverStandsOnThePreviousWordsAnswersFromARadioOneBehind) {
  // The radio is one answer behind for the whole read, and around words 117
  // and 118 three answers come 1.58 s late and a run 0.3-0.7 s late: word
  // 117 is FFFF, word 118 FF37. Two answers to word 118 alike can both be
  // word 117's, one from the radio being behind and one late, so an
  // agreement that repeats the previous read's answer takes one answer
  // more. Wherever the late answers fall, the read, in normal and in
  // manufacturer mode, takes the radio's bytes or says the line failed;
  // before, word 118 completed as FFFF.
  std::vector<std::uint8_t> memory = RadioMemory(kPortable);
  PutWord(memory, 117, 0xFFFF);
  PutWord(memory, 118, 0xFF37);
  for (const bool manufacturer : {false, true}) {
    auto read = [manufacturer](CCloneLink& link) { return ReadPortable(link, manufacturer); };
    Reset(kPortable);
    CSimRadio behind(SimProtocol::kPolled, memory, 1, 256);
    behind.Plan({SimFault::kHeld, 1, 100'000});
    ASSERT_EQ(Over(behind, read, std::nullopt, [](CSimLine&) {}), kTransferDone);
    const int word116 = AnswerTo(WordRequest(116));
    for (int at = word116; at < word116 + 12; ++at) {
      SCOPED_TRACE((manufacturer ? "manufacturer mode, late from answer " : "late from answer ") + std::to_string(at));
      Reset(kPortable);
      CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
      radio.Plan({SimFault::kHeld, 1, 100'000});
      const int result = Over(radio, read, std::nullopt, [at](CSimLine& line) {
        for (int k = 0; k < 3; ++k) line.Plan(at + 2 * k, LineAnswer::Late(1'580'000));
        for (int k = 0; k < 6; ++k) line.Plan(at + 7 + k, LineAnswer::Late(300'000 + 80'000 * k));
      });
      if (result == kTransferDone) {
        EXPECT_EQ(g_pRadioImage[2 * 117 + 1] << 8 | g_pRadioImage[2 * 117], 0xFFFF);
        EXPECT_EQ(g_pRadioImage[2 * 118 + 1] << 8 | g_pRadioImage[2 * 118], 0xFF37);
        for (int b = 0; b <= 1; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
      } else {
        EXPECT_EQ(status_.line1, " Upload Error!");
      }
    }
  }
}

TEST_F(UncleanLine, ARadioOneBehindOnASlowLineNeverGivesAWordThePreviousWordsValue) {
  // The radio is one answer behind for the whole read over a line that
  // brings every answer 30 ms late, so the read's first fault is forgotten
  // by word 117 (FFFF). The radio's third answer at word 117 comes 2.05 s
  // late, after the read has waited for the line to go quiet, and its
  // answer to word 118 (FF37) 0.6 s late: word 118's first answer is word
  // 117's from the radio being behind, its second the late one, and the two
  // agree. The read, in normal and in manufacturer mode, takes the radio's
  // bytes or says the line failed; before, word 118 completed as FFFF.
  std::vector<std::uint8_t> memory = RadioMemory(kPortable);
  PutWord(memory, 117, 0xFFFF);
  PutWord(memory, 118, 0xFF37);
  auto slowLine = [](CSimLine& line) { line.PlanRun(0, 100'000, LineAnswer::Late(30'000)); };
  for (const bool manufacturer : {false, true}) {
    SCOPED_TRACE(manufacturer ? "manufacturer mode" : "normal mode");
    auto read = [manufacturer](CCloneLink& link) { return ReadPortable(link, manufacturer); };
    Reset(kPortable);
    CSimRadio behind(SimProtocol::kPolled, memory, 1, 256);
    behind.Plan({SimFault::kHeld, 1, 100'000});
    ASSERT_EQ(Over(behind, read, std::nullopt, slowLine), kTransferDone);
    const int word117 = AnswerTo(WordRequest(117));
    Reset(kPortable);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.Plan({SimFault::kHeld, 1, 100'000});
    const int result = Over(radio, read, std::nullopt, [&](CSimLine& line) {
      slowLine(line);
      line.Plan(word117 + 2, LineAnswer::Late(2'050'000));
      line.Plan(word117 + 6, LineAnswer::Late(600'000));
    });
    if (result == kTransferDone) {
      EXPECT_EQ(g_pRadioImage[2 * 118 + 1] << 8 | g_pRadioImage[2 * 118], 0xFF37);
      for (int b = 0; b <= 1; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, memory.data(), b)) << b;
    } else {
      EXPECT_EQ(status_.line1, " Upload Error!");
    }
  }
}

TEST_F(UncleanLine, ANoisyLineIsReadSentAndStartedThroughExactly) {
  // One answer in 20 or 35 lost, 600 ms late or spoiled by four stray bytes
  // ahead of it: a polled read in manufacturer mode, a polled send and an
  // alignment start each end as on a clean line. Every read then asks its
  // word or block twice or more, and an exchange of the agreement that
  // fails is one of the read's tries: the failure limits count reads that
  // could not stand, so the line meets them no sooner than when each read
  // was asked once. Before, the read said " Upload Error!" and the start
  // "special upload error -3" where the build before the discipline got
  // through.
  struct Noise {
    const char* name;
    LineAnswer what;
  };
  const Noise noises[] = {{"lost", LineAnswer::Drop()},
                          {"600 ms late", LineAnswer::Late(600'000)},
                          {"stray-spoiled", LineAnswer::Whole().Around({0x11, 0x5A, 0x00, 0x7E}, {})}};
  const std::vector<std::uint8_t> memory = Radio(kPortable, 56, 60);
  auto read = [](CCloneLink& link) { return ReadPortable(link, true); };
  Reset(kPortable);
  CSimRadio cleanRead(SimProtocol::kPolled, memory, 1, 256);
  ASSERT_EQ(Over(cleanRead, read), kTransferDone);
  const std::vector<std::uint8_t> image(g_pRadioImage, g_pRadioImage + kImageBufferSize);
  Reset(kPortable);
  CSimRadio cleanSent(SimProtocol::kPolled, memory, 1, 256);
  ASSERT_EQ(SendOver(cleanSent, PortableSettings()), kTransferDone);
  Reset(kPortable);
  CSimRadio cleanStarted(SimProtocol::kPolled, memory, 1, 256);
  cleanStarted.SetFamily(true);
  AlignData started;
  ASSERT_EQ(StartAlignment(cleanStarted, kPortable, started), kAlignOk);

  for (const Noise& noise : noises) {
    for (const int every : {20, 35}) {
      SCOPED_TRACE(std::string("one answer in ") + std::to_string(every) + " " + noise.name);
      linePlan_ = [&](CSimLine& line) {
        for (int a = every - 1; a < 20'000; a += every) line.Plan(a, noise.what);
      };
      Reset(kPortable);
      CSimRadio reader(SimProtocol::kPolled, memory, 1, 256);
      EXPECT_EQ(Over(reader, read), kTransferDone) << status_.line1;
      EXPECT_TRUE(std::equal(image.begin(), image.end(), g_pRadioImage)) << "the read";
      Reset(kPortable);
      CSimRadio sent(SimProtocol::kPolled, memory, 1, 256);
      EXPECT_EQ(SendOver(sent, PortableSettings()), kTransferDone) << status_.line1;
      EXPECT_TRUE(sent.Memory() == cleanSent.Memory()) << "the send";
      Reset(kPortable);
      CSimRadio aligned(SimProtocol::kPolled, memory, 1, 256);
      aligned.SetFamily(true);
      AlignData data;
      EXPECT_EQ(StartAlignment(aligned, kPortable, data), kAlignOk);
      EXPECT_TRUE(data.words == started.words && data.image == started.image) << "the alignment start";
    }
  }
  linePlan_ = nullptr;
}

TEST_F(UncleanLine, ALateAnswerCostsAReadOrSendLittleMoreThanItsLateness) {
  // One answer comes 600 ms late. The word or block asked again takes its
  // answer at once (an answer owed to it is its own alike), the next read
  // goes on without waiting for the late one (its agreement counts it) and
  // a write waits for it only until it came: a portable read in
  // manufacturer mode and a send each end as on a clean line and run at
  // most 0.8 s longer, the send's read-back of what it wrote from the fault
  // on included. Before, the request asked again waited 300 ms for
  // anything following its answer and the next one a second of quiet after
  // the late answer came: 0.9 to 1.6 s a late answer.
  const std::vector<std::uint8_t> memory = Radio(kPortable, 56, 60);
  struct Engine {
    const char* name;
    std::function<int(UncleanLine&, CSimRadio&)> run;
    std::function<std::vector<std::uint8_t>(CSimRadio&)> outcome;
  };
  const Engine engines[] = {
      {"read",
       [](UncleanLine& t, CSimRadio& radio) {
         return t.Over(radio, [](CCloneLink& link) { return ReadPortable(link, true); });
       },
       [](CSimRadio&) { return std::vector<std::uint8_t>(g_pRadioImage, g_pRadioImage + kImageBufferSize); }},
      {"send", [](UncleanLine& t, CSimRadio& radio) { return t.SendOver(radio, PortableSettings()); },
       [](CSimRadio& radio) { return radio.Memory(); }},
  };
  for (const Engine& engine : engines) {
    Reset(kPortable);
    CSimRadio clean(SimProtocol::kPolled, memory, 1, 256);
    ASSERT_EQ(engine.run(*this, clean), kTransferDone) << engine.name;
    const std::uint64_t cleanTime = ran_;
    const std::vector<std::uint8_t> cleanOutcome = engine.outcome(clean);
    for (const int late : {30, 75, 120}) {
      SCOPED_TRACE(std::string(engine.name) + ", answer " + std::to_string(late) + " late");
      linePlan_ = [late](CSimLine& line) { line.Plan(late, LineAnswer::Late(600'000)); };
      Reset(kPortable);
      CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
      EXPECT_EQ(engine.run(*this, radio), kTransferDone) << status_.line1;
      EXPECT_TRUE(engine.outcome(radio) == cleanOutcome);
      EXPECT_LE(ran_, cleanTime + 800'000);
    }
    linePlan_ = nullptr;
  }
}

TEST_F(UncleanLine, ARadioOneAnswerBehindNeverProvesItself) {
  // From its 23rd answer on the radio stays one request behind for good:
  // each answer comes only once the next request went out, ahead of that
  // request's own (the radio holding it, or on virtual time also the line,
  // which lets it go at the next request's first byte). Its two answers to
  // one request disagree, so no read ever agrees at the first try and every
  // one stands on two agreeing answers, however long the transfer runs. A
  // portable read, in normal and in manufacturer mode, takes the radio's
  // own bytes or says the line failed, and so does a send, which leaves the
  // radio as a clean line does; neither ever says the radio is another or
  // its password another. Before, after five seconds every later answer was
  // taken for the next request's: the reads completed shifted by one, or
  // said "Hardware configuration mismatched!" or "Password mismatched!",
  // and a send wrote a wrong check word.
  struct Case {
    const char* name;
    bool send;
    bool manufacturer;
  } cases[] = {
      {"read", false, false},
      {"read in manufacturer mode", false, true},
      {"send", true, false},
  };
  for (const Case& c : cases) {
    for (const bool byLine : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (byLine ? ", the line holding the answers" : ", the radio holding them"));
      const std::vector<std::uint8_t> memory = c.send ? Radio(kPortable) : RadioMemory(kPortable);
      auto transfer = [&](CCloneLink& link) {
        if (c.send) return SendToRadio(link, PortableSettings(), hooks_);
        AllocateRadioImage();
        ReadSettings settings;
        settings.manufacturerMode = c.manufacturer;
        settings.currentFamily = kPortable;
        return ReadFromRadio(link, settings, ReadHooks{});
      };
      Reset(kPortable);
      CSimRadio clean(SimProtocol::kPolled, memory, 1, 256);
      ASSERT_EQ(Over(clean, transfer), kTransferDone);
      const std::vector<std::uint8_t> cleanRead(g_pRadioImage, g_pRadioImage + kImageBufferSize);

      Reset(kPortable);
      messages_.clear();
      CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
      if (!byLine) radio.Plan({SimFault::kHeld, 23, 100'000});
      const int result = Over(radio, transfer, std::nullopt, [byLine](CSimLine& line) {
        if (byLine)
          line.PlanRun(23, 100'000, LineAnswer::Held());
        else  // a slow line: the transfer runs for long
          line.PlanRun(0, 100'000, LineAnswer::Late(30'000));
      });
      EXPECT_TRUE(metFault_);
      for (const std::string& text : messages_.texts()) {
        EXPECT_NE(text, "Hardware configuration mismatched!");
        EXPECT_NE(text, "Password mismatched!");
        EXPECT_NE(text, "Adjustment Data Checksum mismatched!");
      }
      if (result == kTransferDone) {
        if (c.send) {
          EXPECT_TRUE(radio.Memory() == clean.Memory()) << "the radio holds other bytes";
        } else {
          EXPECT_TRUE(std::equal(cleanRead.begin(), cleanRead.end(), g_pRadioImage)) << "the read took other bytes";
        }
      } else {
        EXPECT_EQ(status_.line1, c.send ? " Download Error!" : " Upload Error!");
      }
      EXPECT_EQ(radio.Word(2), WordOf(memory, 2));
      if (!byLine && !c.send) {
        // A radio holding its answers is read through, for far longer than
        // an answer may be owed: no time lifts the suspicion.
        EXPECT_EQ(result, kTransferDone) << status_.line1;
        EXPECT_GT(ran_, 2 * kOwedAnswerMicros);
      }
    }
  }
}

TEST_F(UncleanLine, AnAlignmentItemStoresAndTunesOnlyWhatTheRadioHolds) {
  // Portable, normal mode, after a clean start: while RX Tune and Power High
  // are moved twice and stored, the radio is one answer behind for two
  // short stretches with stray bytes. The radio ends as a clean line leaves
  // it and is tuned only with values a clean line sends, where before an
  // item's Ok stored 0x05CD into word 11 and the radio was tuned with bytes
  // the window had from crossed words.
  const History history{"one behind with stray bytes",
                        [](CSimLine& line) {
                          HeldRun(line, 1, 2);
                          line.Plan(2, LineAnswer::Held().Around({}, kNoise));
                          HeldRun(line, 5, 2);
                        },
                        {}};
  struct Outcome {
    int result = -1;
    bool keyed = false;
    std::vector<std::uint8_t> radio;
    std::vector<std::vector<std::uint8_t>> tunings;
  };
  const std::vector<std::uint8_t> original = Radio(kPortable, 56, 60);
  auto run = [&](int item, const History* h) {
    Reset(kPortable);
    CSimRadio radio(SimProtocol::kPolled, original, 1, 256);
    radio.SetFamily(true);
    AlignData data;
    Outcome o;
    if (StartAlignment(radio, kPortable, data) != kAlignOk) {
      ADD_FAILURE() << "the clean start failed";
      return o;
    }
    const std::size_t framesBefore = radio.AlignFrames().size();
    if (h) {
      linePlan_ = h->line;
      // The radio too: its next answers, each held until the next request.
      const int next = radio.Replies();
      for (const SimFaultPlan& plan : std::vector<SimFaultPlan>{
               {SimFault::kHeld, next + 1, 2}, {SimFault::kStray, next + 2, 1}, {SimFault::kHeld, next + 5, 2}})
        radio.Plan(plan);
    }
    o.result = Over(radio, [&](CCloneLink& link) {
      CAlignLink align(link, kPortable);
      AlignRanges ranges;
      ranges.slider.fill(255);
      ranges.meter.fill(255);
      CAlignSession session(align, data, ranges);
      int r = session.Start(item);
      if (r == kAlignOk) r = session.Adjust(40);
      if (r == kAlignOk) r = session.Adjust(90);
      if (r == kAlignOk) r = session.Ok();
      const int closed = session.Cancel();
      return r != kAlignOk ? r : closed;
    });
    linePlan_ = nullptr;
    o.keyed = radio.Keyed();
    o.radio = radio.Memory();
    for (std::size_t i = framesBefore; i < radio.AlignFrames().size(); ++i) {
      const auto& frame = radio.AlignFrames()[i];
      if (!frame.empty() && (frame[0] == '2' || frame[0] == '3')) o.tunings.push_back(frame);
    }
    messages_.clear();
    return o;
  };
  for (const int item : {kItemRxTune, kItemPowerHigh}) {
    SCOPED_TRACE("item " + std::to_string(item));
    const Outcome clean = run(item, nullptr);
    ASSERT_EQ(clean.result, kAlignOk);
    const Outcome o = run(item, &history);
    EXPECT_FALSE(o.keyed);
    for (const auto& frame : o.tunings)
      EXPECT_NE(std::find(clean.tunings.begin(), clean.tunings.end(), frame), clean.tunings.end())
          << "tuned with bytes a clean line never sends";
    if (o.result == kAlignOk) {
      EXPECT_TRUE(o.radio == clean.radio) << Differences(clean.radio, o.radio);
    } else {
      for (std::size_t i = 0; i < o.radio.size(); ++i)
        EXPECT_TRUE(o.radio[i] == original[i] || o.radio[i] == clean.radio[i]) << "byte " << i;
    }
  }
}

}  // namespace

namespace {

// One engine run over a line: the transfer and what it left, judged against
// the same run over a clean line.
struct Outcome {
  int result = -1;
  bool told = false;                // a failure said why
  std::vector<std::uint8_t> radio;  // the radio's memory afterwards
  std::vector<std::uint8_t> taken;  // what the program took from the radio
};

// What a radio's line may bring in the middle of a transfer, at one reply.
struct LineHistory {
  const char* name;
  std::vector<SimFaultPlan> (*plans)(int reply);
};

const LineHistory kLineHistories[] = {
    {"stray bytes right after an answer",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kStray, r, 1}};
     }},
    {"stray bytes 80 ms after an answer",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kStray, r, 1, 80'000}};
     }},
    {"an answer split in two bursts",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kSplit, r, 2}};
     }},
    {"an answer sent twice",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kDuplicate, r, 1}};
     }},
    {"a garbled answer",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kGarbled, r, 1}};
     }},
    {"an answer 448 ms late",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kLate, r, 1, 448'000}};
     }},
    {"an answer 1.4 s late",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kLate, r, 1, 1'400'000}};
     }},
    {"an answer 3 s late",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kLate, r, 1, 3'000'000}};
     }},
    {"an answer held until the next request",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kHeld, r, 1}};
     }},
    {"two answers held, each until the next request",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kHeld, r, 2}};
     }},
    {"ten answers held, each until the next request",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kHeld, r, 10}};
     }},
    {"stray bytes 80 ms after an answer, the next two 448 and 200 ms late",
     [](int r) {
       return std::vector<SimFaultPlan>{{SimFault::kStray, r, 1, 80'000},
                                        {SimFault::kLate, r + 1, 1, 448'000},
                                        {SimFault::kLate, r + 2, 1, 200'000}};
     }},
};

class CrossedAnswers : public RadioSend {
public:
  // Runs the transfer on virtual time over a radio that takes 5 ms to
  // answer and whose line brings the plans; a user switches the radio off
  // and on when asked.
  int Over(CSimRadio& radio, const std::vector<SimFaultPlan>& plans, const std::function<int(CCloneLink&)>& transfer) {
    radio.AnswerAfter(5'000);
    for (const SimFaultPlan& plan : plans) radio.Plan(plan);
    status_.onLine = [&radio](const std::string& line) {
      if (line == "Switch radio OFF, then" || line == "switch radio OFF, then") radio.RequestPowerCycle();
    };
    Line line(radio, false, cancel_);
    CCloneLink link(line.Port(), line.Clock(), cancel_, status_);
    const int result = transfer(link);
    status_.onLine = nullptr;
    return result;
  }
  // A read's or send's outcome: a failure tells why with a beep or a box,
  // and the program took what its image holds.
  Outcome CloneOutcome(int result, CSimRadio& radio) {
    Outcome o;
    o.result = result;
    o.told = result == kTransferFailed && (status_.beeps > 0 || !messages_.texts().empty());
    o.radio = radio.Memory();
    o.taken.assign(g_pRadioImage, g_pRadioImage + kImageBufferSize);
    return o;
  }

  // The engine over a clean line, then over each history at each reply:
  // every run either ends as the clean one did, the radio's memory and what
  // the program took the same byte for byte, or fails saying why.
  void ExpectExactOrTold(const std::vector<int>& replies,
                         const std::function<Outcome(const std::vector<SimFaultPlan>&)>& run) {
    const Outcome clean = run({});
    ASSERT_EQ(clean.result, 0);
    for (const LineHistory& history : kLineHistories) {
      for (const int reply : replies) {
        SCOPED_TRACE(std::string(history.name) + " at reply " + std::to_string(reply));
        const Outcome o = run(history.plans(reply));
        if (o.result == 0) {
          EXPECT_TRUE(o.radio == clean.radio) << "the radio holds other bytes";
          EXPECT_TRUE(o.taken == clean.taken) << "the program took other bytes";
        } else {
          EXPECT_TRUE(o.told) << "failed with " << o.result << " without a word";
        }
      }
    }
  }
};

// Runs an alignment start on the radio and what it took: its words (the
// check word as the radio holds it) and its blocks.
Outcome AlignStartOutcome(CrossedAnswers& t, CSimRadio& radio, const std::vector<SimFaultPlan>& plans) {
  AlignData data;
  AlignStartHooks hooks;
  hooks.askPreset = [](Family, std::uint8_t) { return true; };
  Outcome o;
  o.result = t.Over(radio, plans, [&](CCloneLink& link) {
    CAlignLink align(link, kMobile);
    return RunAlignStart(align, AlignStartSettings{}, hooks, data);
  });
  o.told = !t.messages_.texts().empty();
  o.radio = radio.Memory();
  o.taken.assign(data.words.begin(), data.words.end());
  o.taken.insert(o.taken.end(), data.image.begin(), data.image.end());
  return o;
}

TEST_F(CrossedAnswers, APolledReadStoresTheRadiosBytesOrSaysWhyNot) {
  // Words, then blocks from 140 on.
  ExpectExactOrTold({3, 60, 127, 150}, [this](const std::vector<SimFaultPlan>& plans) {
    Reset(kMobile);
    std::memset(g_pRadioImage, 0x77, kImageBufferSize);
    CSimRadio radio(SimProtocol::kPolled, RadioMemory(kMobile, 56, 60), 1, 256);
    return CloneOutcome(
        Over(radio, plans, [](CCloneLink& link) { return ReadFromRadio(link, ReadSettings{}, ReadHooks{}); }), radio);
  });
}

TEST_F(CrossedAnswers, AStreamedReadStoresTheRadiosBytesOrSaysWhyNot) {
  ReadSettings settings;
  settings.layout = StreamSettings().layout;
  ExpectExactOrTold({0, 1, 20, 57}, [&](const std::vector<SimFaultPlan>& plans) {
    Reset(kMobile);
    std::memset(g_pRadioImage, 0x77, kImageBufferSize);
    CSimRadio radio(SimProtocol::kStreamed, RadioMemory(kMobile), 1, 58);
    return CloneOutcome(
        Over(radio, plans, [&](CCloneLink& link) { return ReadFromRadio(link, settings, ReadHooks{}); }), radio);
  });
}

TEST_F(CrossedAnswers, APolledSendWritesTheRadiosOwnBytesOrSaysWhyNot) {
  // Identification, the alignment words 16 down to 3 and their check word,
  // the adjustment blocks, the word writes and the block writes.
  ExpectExactOrTold({2, 8, 15, 22, 40, 200}, [this](const std::vector<SimFaultPlan>& plans) {
    Reset(kMobile);
    CSimRadio radio(SimProtocol::kPolled, Radio(kMobile), 1, 256);
    return CloneOutcome(
        Over(radio, plans, [&](CCloneLink& link) { return SendToRadio(link, MobileSettings(), hooks_); }), radio);
  });
}

TEST_F(CrossedAnswers, AStreamedSendWritesTheRadiosOwnBytesOrSaysWhyNot) {
  // The radio's own words in its service mode, then the blocks' answers.
  ExpectExactOrTold({1, 5, 17, 20, 40}, [this](const std::vector<SimFaultPlan>& plans) {
    Reset(kMobile);
    fields_.modelGroup = 0x60;
    CSimRadio radio(SimProtocol::kStreamed, StreamRadio(false), 1, 58);
    PowerOnNow(radio);
    return CloneOutcome(
        Over(radio, plans, [&](CCloneLink& link) { return SendToRadio(link, StreamSettings(), hooks_); }), radio);
  });
}

TEST_F(CrossedAnswers, AnAlignmentStartTakesTheRadiosBytesOrSaysWhyNot) {
  // The identification words, the upload's words and blocks, the check word.
  ExpectExactOrTold({1, 30, 135, 150, 262}, [this](const std::vector<SimFaultPlan>& plans) {
    Reset(kMobile);
    CSimRadio radio(SimProtocol::kPolled, RadioMemory(kMobile, 56, 60), 1, 256);
    radio.SetFamily(false);
    radio.ComeOnByItself(100'000, 2'000'000);
    return AlignStartOutcome(*this, radio, plans);
  });
}

}  // namespace

namespace {
// A portable radio whose words from 40 on are mostly FFFF, as unused words
// are, with a few others among them.
std::vector<std::uint8_t> AlikeWordsRadio() {
  std::vector<std::uint8_t> memory = Radio(kPortable, 56, 60);
  for (int w = 40; w < 120; ++w) PutWord(memory, w, w % 5 == 0 ? 0x0000 : 0xFFFF);
  PutWord(memory, 14, 0x00FF);
  PutWord(memory, 15, 0x1210);
  return memory;
}
}  // namespace

TEST_F(UncleanLine, LateAnswersOfAlikeWordsNeverStandForAnotherWord) {
  // Late answers owed to different words that hold the same bytes could
  // come one after the other in a third word's place and agree; a run of
  // answers each a little later than the wait, on a line that keeps their
  // order, brings one word's late answers into the next word's asks. A
  // polled read over either takes the radio's bytes or says the line failed.
  const std::vector<std::uint8_t> memory = AlikeWordsRadio();
  auto read = [](CCloneLink& link) { return ReadPortable(link, false); };
  struct Case {
    std::string name;
    std::function<void(CSimLine&)> plan;
  };
  std::vector<Case> cases;
  for (const std::uint64_t late : {612'000, 652'000, 700'000, 800'000, 900'000})
    cases.push_back({"42 answers in a row " + std::to_string(late / 1000) + " ms late, order kept", [late](CSimLine& line) {
                       line.KeepOrder();
                       line.PlanRun(20, 42, LineAnswer::Late(late));
                     }});
  for (int offset = 40; offset < 160; offset += 7)
    cases.push_back({"four answers 600-700 ms late from answer " + std::to_string(offset), [offset](CSimLine& line) {
                       for (int i = 0; i < 4; ++i) line.Plan(offset + 3 * i, LineAnswer::Late(600'000 + 30'000 * i));
                     }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(kPortable);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    if (Over(radio, read, std::nullopt, c.plan) != kTransferDone) {
      EXPECT_EQ(status_.line1, " Upload Error!");
      continue;
    }
    for (int w = 0; w < 128; ++w)
      ASSERT_EQ(ImageWordAt(g_pRadioImage, w), ImageWordAt(memory.data(), w)) << "word " << w;
  }
}

TEST_F(UncleanLine, ASendWhoseFirstAnswersComeSecondsLateKeepsTheRadiosCheckWord) {
  // Some 28 answers at the start of a portable send come 1.3 s or 2.6 s
  // late: the send reads the radio's own alignment words among them. It
  // writes exactly what a clean send writes, or says the line failed; the
  // radio's check word, right for its alignment words, stays as it was.
  const std::vector<std::uint8_t> memory = AlikeWordsRadio();
  Reset(kPortable);
  CSimRadio cleanSent(SimProtocol::kPolled, memory, 1, 256);
  ASSERT_EQ(SendOver(cleanSent, PortableSettings()), kTransferDone);
  for (const std::uint64_t late : {1'300'000, 2'600'000}) {
    for (const bool keepOrder : {false, true}) {
      SCOPED_TRACE(std::to_string(late / 1000) + " ms late" + (keepOrder ? ", order kept" : ""));
      Reset(kPortable);
      CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
      const int result = Over(radio, [&](CCloneLink& link) { return SendToRadio(link, PortableSettings(), hooks_); },
                              std::nullopt, [&](CSimLine& line) {
                                if (keepOrder) line.KeepOrder();
                                line.PlanRun(2, 28, LineAnswer::Late(late));
                              });
      if (result == kTransferDone) {
        EXPECT_TRUE(radio.Memory() == cleanSent.Memory());
      } else {
        // Stopped at its start, before it wrote anything (its identity is asked once).
        EXPECT_EQ(messages_.texts(), std::vector<std::string>{"Download Error!"});
        EXPECT_TRUE(radio.Memory() == memory);
      }
      messages_.clear();
    }
  }
}

TEST_F(UncleanLine, AnAlignmentStartGetsThroughBurstsOfFiveLostAnswers) {
  // Five answers lost in a row every 100 answers, wherever the bursts fall:
  // the five owed to one request are that request's own alike, and the
  // start completes with the radio's words.
  const std::vector<std::uint8_t> memory = Radio(kPortable, 56, 60);
  Reset(kPortable);
  CSimRadio clean(SimProtocol::kPolled, memory, 1, 256);
  clean.SetFamily(true);
  AlignData started;
  ASSERT_EQ(StartAlignment(clean, kPortable, started), kAlignOk);
  for (int first = 10; first < 80; first += 10) {
    SCOPED_TRACE("bursts from answer " + std::to_string(first));
    linePlan_ = [first](CSimLine& line) {
      for (int a = first; a < 20'000; a += 100) line.PlanRun(a, 5, LineAnswer::Drop());
    };
    Reset(kPortable);
    CSimRadio radio(SimProtocol::kPolled, memory, 1, 256);
    radio.SetFamily(true);
    AlignData data;
    EXPECT_EQ(StartAlignment(radio, kPortable, data), kAlignOk);
    EXPECT_TRUE(data.words == started.words && data.image == started.image);
  }
  linePlan_ = nullptr;
}

// Reads blocks `first`..`last` one after another as a read does, each asked
// by the caller up to eleven times: whether every block that stood holds
// the radio's bytes, and how many stood.
struct BlockReads {
  int stood = 0;
  std::vector<int> wrong;
};
BlockReads ReadBlocks(CCloneLink& link, const std::vector<std::uint8_t>& memory, int first, int last) {
  BlockReads out;
  for (int b = first; b <= last; ++b) {
    std::uint8_t data[kBlockSize] = {};
    for (int t = 0; t < 11; ++t) {
      if (link.ReadBlock(static_cast<std::uint8_t>(b), data) != kLinkOk) continue;
      ++out.stood;
      // The polled radio's wire block 0 is its image block 2.
      if (!std::equal(data, data + kBlockSize, memory.begin() + static_cast<std::ptrdiff_t>(kBlockSize * (b + 2))))
        out.wrong.push_back(b);
      break;
    }
  }
  return out;
}

TEST_F(UncleanLine, ARadioOneBehindNeverProvesItselfOnAlikeBlocks) {
  // Twenty answers 0.3-0.7 s late, then the radio one answer behind for
  // good, over 45 empty blocks read twice: once the late answers can no
  // longer come, every empty block's first two answers agree, the first
  // being the block before's. The blocks after them, each of other bytes,
  // are read exactly or not at all. Before, sixteen such agreements proved
  // the line and each later block stood on its first answer, the block
  // before's.
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  std::fill(memory.begin() + kBlockSize * 2, memory.begin() + kBlockSize * 47, 0xFF);
  CSimRadio radio(SimProtocol::kPolled, memory);
  radio.AnswerAfter(15'000);
  radio.Plan({SimFault::kHeld, 24, 100'000});
  BlockReads empty, after;
  Over(
      radio,
      [&](CCloneLink& link) {
        empty = ReadBlocks(link, memory, 0, 44);
        // Once the late answers can no longer come, the empty blocks again.
        link.Clock().SleepMicros(kOwedAnswerMicros);
        const BlockReads again = ReadBlocks(link, memory, 0, 44);
        empty.wrong.insert(empty.wrong.end(), again.wrong.begin(), again.wrong.end());
        after = ReadBlocks(link, memory, 45, 55);
        return kTransferDone;
      },
      std::nullopt,
      [](CSimLine& line) {
        line.KeepOrder();
        for (int a = 2; a < 22; a += 2) line.Plan(a, LineAnswer::Late(300'000 + 40'000 * (a % 11)));
      });
  EXPECT_TRUE(empty.wrong.empty());
  EXPECT_TRUE(after.wrong.empty()) << "block " << after.wrong.front() << " stood on another block's bytes";
  EXPECT_EQ(after.stood, 11);
}

TEST_F(UncleanLine, AnAnswerCutInTwoNeverJoinsTheNextIntoAFrameTheReadStandsOn) {
  // Seven block answers in a row cut after 35 bytes, at a record's start, their rest coming
  // 305 ms later, just past the time-out, over blocks of channel records
  // that repeat every 11 bytes and end with the byte a block of them sums
  // to: each answer's rest and the next answer's first bytes make a frame
  // whose sum is right, and such frames come alike, one after another.
  // Every block read stands on the radio's bytes or not at all; before, a
  // block stood on two such frames, its bytes turned by 33.
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  // The block's sum is 05 (mod 128), as is each record's last byte.
  const std::uint8_t record[11] = {kCmdReadBlock, 0x81, 0x13, 0x57, 0x9B, 0x24, 0x68, 0xAC, 0x35, 0x00, 0x05};
  for (std::size_t i = 0; i < kBlockSize * 20; ++i) memory[kBlockSize * 2 + i] = record[i % kBlockSize % 11];
  for (const bool keepOrder : {true, false}) {
    SCOPED_TRACE(keepOrder ? "order kept" : "late ones overtaken");
    CSimRadio radio(SimProtocol::kPolled, memory);
    radio.AnswerAfter(15'000);
    BlockReads reads;
    Over(
        radio, [&](CCloneLink& link) { reads = ReadBlocks(link, memory, 0, 19); return kTransferDone; }, std::nullopt,
        [keepOrder](CSimLine& line) {
          if (keepOrder) line.KeepOrder();
          line.PlanRun(3, 7, LineAnswer::Split(35, 305'000));
        });
    EXPECT_TRUE(reads.wrong.empty()) << "block " << reads.wrong.front() << " stood on a frame made of two answers";
    EXPECT_GE(reads.stood, 19);
  }
}

TEST_F(UncleanLine, ALineThatCopiesAnswersAFewHundredMillisecondsLaterNeverGivesAWordTheirValue) {
  // Once a fault has shown (an answer to word 67 lost), the line copies
  // the answers to words 69 and 70, both FFFF, a few hundred milliseconds
  // after them, wherever that brings the copies among the later words'
  // answers while the line has not proved itself again; each word's own
  // answer then comes right behind a copy. Every word stands on the
  // radio's value or not at all; before, a word's own answers were read
  // off the line as noise and it stood on copies.
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  for (int w = 60; w < 90; ++w) PutWord(memory, w, static_cast<std::uint16_t>(0x7F00 + w));
  PutWord(memory, 69, 0xFFFF);
  PutWord(memory, 70, 0xFFFF);
  for (std::uint64_t after = 100'000; after <= 400'000; after += 10'000) {
    SCOPED_TRACE("copies " + std::to_string(after / 1000) + " ms after");
    CSimRadio radio(SimProtocol::kPolled, memory);
    radio.AnswerAfter(15'000);
    std::vector<std::pair<int, std::uint16_t>> wrong;
    Over(
        radio,
        [&](CCloneLink& link) {
          for (int w = 60; w < 90; ++w) {
            std::uint16_t value = 0;
            for (int t = 0; t < 11; ++t) {
              if (link.ReadWord(static_cast<std::uint8_t>(w), value) != kLinkOk) continue;
              if (value != WordOf(memory, w)) wrong.emplace_back(w, value);
              break;
            }
          }
          return kTransferDone;
        },
        std::nullopt,
        [&](CSimLine& line) {
          // Each word's first two answers agree: word 67's first is answer 14,
          // words 69 and 70 are answers 19-22.
          line.Plan(14, LineAnswer::Drop());
          for (int a = 19; a < 23; ++a) line.Plan(a, LineAnswer::Copied(after));
        });
    for (const auto& [w, value] : wrong) ADD_FAILURE() << "word " << w << " stood on " << std::hex << value;
  }
}
