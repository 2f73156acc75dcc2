// The exchange discipline's rules, event by event: what pays an answer
// owed, what is a fault, and what alone brings a faulted line back to clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "AlignFixture.h"
#include "SendFixture.h"
#include "SimLine.h"
#include "link/Exchange.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A link to a radio that is switched off: nothing comes but what a test hands in.
struct Discipline {
  Discipline() : ex(b.link.Exchanges()) {}
  // A word read whose answer did not come.
  void SpoilWordRead(std::uint8_t w) {
    ex.Begin(kCmdReadWord << 8 | w, AnswerShape::Frame(kCmdReadWord, 3));
    ex.End(AnswerCame::kSpoiled);
  }
  // Reads that agree at the first try, each answer another than the last.
  void AgreeFirstTry(int reads) {
    for (int i = 0; i < reads; ++i) {
      const std::uint8_t answer[2] = {static_cast<std::uint8_t>(next >> 8), static_cast<std::uint8_t>(next)};
      ++next;
      ex.Agreed(true, answer, 2);
    }
  }
  AlignBench b{kMobile};
  CExchangeDiscipline& ex;
  int next = 0x100;
};

Bytes WordAnswer(std::uint8_t hi, std::uint8_t lo) {
  return {kCmdReadWord, 3, hi, lo, static_cast<std::uint8_t>(kCmdReadWord + 3 + hi + lo)};
}

TEST(ExchangeDiscipline, OnlyAWholeAnswerOfTheOwedKindPaysIt) {
  const Bytes whole = WordAnswer(0x12, 0x34);
  Bytes badSum = whole;
  badSum.back() ^= 1;
  const Bytes block(3 + 128, 0x00);  // a block answer's length, not a word's
  struct Case {
    const char* name;
    Bytes came;
    LineState after;
  } cases[] = {
      {"ten zero bytes", Bytes(10, 0x00), LineState::kAnswerOwed},
      {"the answer's head", Bytes(whole.begin(), whole.begin() + 3), LineState::kAnswerOwed},
      {"the answer with a wrong sum", badSum, LineState::kAnswerOwed},
      {"an ACK", Bytes{kAck}, LineState::kAnswerOwed},
      {"another command's frame", Bytes{kCmdReadBlock, 3, 0x12, 0x34, static_cast<std::uint8_t>(kCmdReadBlock + 3 + 0x46)},
       LineState::kAnswerOwed},
      {"the whole answer", whole, LineState::kRadioBehind},
      {"noise, then the whole answer", Bytes{0x00, 0x5A, 0xF0, 0x13, 0xF0, 3, 0x12, 0x34, whole.back()},
       LineState::kRadioBehind},
  };
  for (const Case& c : cases) {
    Discipline d;
    d.SpoilWordRead(5);
    ASSERT_EQ(d.ex.State(), LineState::kAnswerOwed) << c.name;
    d.ex.Came(c.came);
    EXPECT_EQ(d.ex.State(), c.after) << c.name;
    EXPECT_TRUE(d.ex.MetFault()) << c.name;
  }
  // A block write's answer is its ACK or NAK.
  for (const std::uint8_t answer : {kAck, kNak}) {
    Discipline d;
    d.ex.Begin(kCmdWriteBlock << 8 | 9, AnswerShape::AckOrNak());
    d.ex.End(AnswerCame::kSpoiled);
    d.ex.Came({0x00, 0x13});
    EXPECT_EQ(d.ex.State(), LineState::kAnswerOwed);
    d.ex.Came({answer});
    EXPECT_EQ(d.ex.State(), LineState::kRadioBehind);
  }
}

TEST(ExchangeDiscipline, EveryFaultMakesTheLineSuspectAndAGarbledAnswerOwesNothing) {
  struct Case {
    const char* name;
    void (*fault)(Discipline&);
    LineState after;
  } cases[] = {
      {"a time-out", [](Discipline& d) { d.SpoilWordRead(3); }, LineState::kAnswerOwed},
      {"a garbled answer", [](Discipline& d) {
         d.ex.Begin(kCmdReadWord << 8 | 3, AnswerShape::Frame(kCmdReadWord, 3));
         d.ex.End(AnswerCame::kGarbled);
       }, LineState::kRadioBehind},
      {"stray bytes", [](Discipline& d) { d.ex.Came({0x00}); }, LineState::kRadioBehind},
      {"two answers that disagree", [](Discipline& d) { d.ex.Disagreed(); }, LineState::kRadioBehind},
  };
  for (const Case& c : cases) {
    Discipline d;
    EXPECT_FALSE(d.ex.Suspicious()) << c.name;
    c.fault(d);
    EXPECT_EQ(d.ex.State(), c.after) << c.name;
    EXPECT_TRUE(d.ex.Suspicious()) << c.name;
    EXPECT_TRUE(d.ex.MetFault()) << c.name;
  }
}

TEST(ExchangeDiscipline, OnlyARequestWhoseAnswerIsTakenOnceItCameWaitsForAnAnswerOwed) {
  // Word 7's answer is owed. A read that stands on agreeing answers goes
  // out at once: its agreement counts what could come in its place. A
  // write, whose echo is taken once it came, waits a second for a quiet
  // line first, and the unkey waits even when it is asked again.
  struct Case {
    const char* name;
    RequestKind kind;
    int key;
    std::uint64_t waited;
  } cases[] = {
      {"a read of word 8", RequestKind::kAgreedRead, kCmdReadWord << 8 | 8, 0},
      {"a write of word 8", RequestKind::kAnswer, kCmdWriteWord << 8 | 8, 1'000'000},
      {"word 7 asked again", RequestKind::kAnswer, kCmdReadWord << 8 | 7, 0},
      {"the unkey", RequestKind::kOwnAnswer, kCmdReadWord << 8 | 7, 1'000'000},
  };
  for (const Case& c : cases) {
    Discipline d;
    d.SpoilWordRead(7);
    const std::uint64_t before = d.b.clock.NowMicros();
    d.ex.Begin(c.key, AnswerShape::Frame(static_cast<std::uint8_t>(c.key >> 8), 3), c.kind);
    EXPECT_EQ(d.b.clock.NowMicros() - before, c.waited) << c.name;
  }
}

TEST(ExchangeDiscipline, SixteenReadsAgreeingAtTheFirstTryProveTheLineAlikeOrNot) {
  Discipline d;
  d.ex.Disagreed();
  // Time alone proves nothing.
  d.b.clock.SleepMicros(60'000'000);
  d.ex.Begin(kCmdReadWord << 8 | 1, AnswerShape::Frame(kCmdReadWord, 3));
  EXPECT_TRUE(d.ex.Suspicious());
  // An agreement after a first disagreement does not count, nor does one
  // whose first answer repeats the last read's (unused words are alike): a
  // radio one answer behind gives that, so it tells nothing of the line;
  // neither ends the run.
  const std::uint8_t same[2] = {0xFF, 0xFF};
  d.ex.Agreed(true, same, 2);
  d.ex.Agreed(true, same, 2);
  d.ex.Agreed(false, same, 2);
  EXPECT_EQ(d.ex.ProvingRun(), 1);
  d.AgreeFirstTry(1);
  EXPECT_EQ(d.ex.ProvingRun(), 2);
  // A fault in the run starts it again.
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads - 3);
  d.ex.Came({0x00});
  EXPECT_EQ(d.ex.ProvingRun(), 0);
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads - 1);
  EXPECT_TRUE(d.ex.Suspicious());
  d.AgreeFirstTry(1);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  EXPECT_TRUE(d.ex.MetFault());
}

// One read at the discipline, as the link asks it: each ask its answer
// (none: the exchange was spoiled), standing on `stood` when given.
// An ask whose exchange was spoiled.
const std::optional<std::uint16_t> kLost;
void Read(Discipline& d, std::uint8_t word, std::vector<std::optional<std::uint16_t>> answers,
          std::optional<std::uint16_t> stood) {
  for (const std::optional<std::uint16_t>& a : answers) {
    d.ex.Begin(kCmdReadWord << 8 | word, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
    if (a)
      d.ex.End(AnswerCame::kClean, WordAnswer(static_cast<std::uint8_t>(*a >> 8), static_cast<std::uint8_t>(*a)));
    else
      d.ex.End(AnswerCame::kSpoiled);
  }
  if (stood) {
    const std::uint8_t value[2] = {static_cast<std::uint8_t>(*stood >> 8), static_cast<std::uint8_t>(*stood)};
    d.ex.Agreed(false, value, 2);
  }
}
// How many answers of this value a read of `word` needs in a row. The read
// then stands on A5A5, which no word here holds, so that asking leaves
// nothing owed that the next question would count.
std::size_t ToAgree(Discipline& d, std::uint8_t word, std::uint16_t value) {
  d.ex.Begin(kCmdReadWord << 8 | word, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  const std::size_t asks = d.ex.AnswersToAgree(bytes, 2);
  d.ex.End(AnswerCame::kClean, WordAnswer(0xA5, 0xA5));
  const std::uint8_t none[2] = {0xA5, 0xA5};
  d.ex.Stood(none, 2);
  return asks;
}

TEST(ExchangeDiscipline, AReadOutnumbersEveryAnswerThatCouldComeInItsPlaceWithItsValueAcrossRequests) {
  struct Case {
    const char* name;
    void (*before)(Discipline&);
    std::size_t ffff, other;  // answers word 9 needs in a row, read as FFFF and as 1210
  } cases[] = {
      // Answers owed to two requests, alike in value, could come one after
      // the other in a third's place and agree.
      {"one lost to each of two FFFF words",
       [](Discipline& d) {
         Read(d, 3, {kLost, 0xFFFF, 0xFFFF}, 0xFFFF);
         Read(d, 4, {kLost, 0xFFFF, 0xFFFF}, 0xFFFF);
       },
       3, 2},
      {"two lost to one FFFF word", [](Discipline& d) { Read(d, 3, {kLost, kLost, 0xFFFF, 0xFFFF}, 0xFFFF); }, 3, 2},
      // Before a word's read stands, its late answers could carry anything.
      {"two lost to a word that never stood", [](Discipline& d) { Read(d, 3, {kLost, kLost}, std::nullopt); }, 3, 3},
      // A read's own asks are its own alike.
      {"lost to word 9 itself", [](Discipline& d) { Read(d, 9, {kLost, kLost}, std::nullopt); }, 2, 2},
      // What a read stood on on its first answer owes nothing.
      {"read at once", [](Discipline& d) { Read(d, 3, {0xFFFF}, 0xFFFF); }, 2, 2},
  };
  for (const Case& c : cases) {
    Discipline d;
    c.before(d);
    EXPECT_EQ(ToAgree(d, 9, 0xFFFF), c.ffff) << c.name;
    EXPECT_EQ(ToAgree(d, 9, 0x1210), c.other) << c.name;
    // Nothing comes later than the window after its request.
    d.b.clock.SleepMicros(kOwedAnswerMicros);
    Read(d, 10, {0x1111, 0x1111}, 0x1111);
    EXPECT_EQ(ToAgree(d, 9, 0xFFFF), 2u) << c.name;
  }
}

TEST(ExchangeDiscipline, AnAnswerTakenThatMayHaveBeenAnothersLeavesTheReadsOwnToCome) {
  // Word 3's two answers are owed, their value unknown. Word 5 stands on
  // 5678 taken three times; each may have been one of word 3's, so word 5's
  // own 5678 may still come in their place, for as long as word 5's asks
  // allow, after word 3's could no longer come.
  Discipline d;
  Read(d, 3, {kLost, kLost}, std::nullopt);
  d.b.clock.SleepMicros(kOwedAnswerMicros / 2);
  Read(d, 5, {0x5678, 0x5678, 0x5678}, 0x5678);
  EXPECT_EQ(ToAgree(d, 6, 0x5678), 3u);
  EXPECT_EQ(ToAgree(d, 6, 0x1210), 3u);
  d.b.clock.SleepMicros(kOwedAnswerMicros / 2 + 100'000);
  EXPECT_EQ(ToAgree(d, 6, 0x5678), 3u);
  EXPECT_EQ(ToAgree(d, 6, 0x1210), 2u);
  // An answer that was surely another's (it is not what the read stood on)
  // came in its place: what it could be is gone, the read's own is owed.
  Discipline o;
  Read(o, 3, {kLost, 0x1234, 0x1234}, 0x1234);
  Read(o, 5, {0x1234, 0x5678, 0x5678}, 0x5678);
  EXPECT_EQ(ToAgree(o, 6, 0x1234), 2u);
  EXPECT_EQ(ToAgree(o, 6, 0x5678), 2u);
  Read(o, 7, {kLost, 0x5678, 0x5678}, 0x5678);
  EXPECT_EQ(ToAgree(o, 8, 0x5678), 3u);
}

TEST(ExchangeDiscipline, AFrameAfterAQuietLinePaysWhatItCouldOnlyBe) {
  // Word 3's answer, 1234, is owed. A frame of 1234 after a quiet line is
  // it; right behind other bytes it may be the line's copy of another; and
  // once the line brought a frame nobody owed, no frame pays any more.
  const Bytes answer = WordAnswer(0x12, 0x34);
  Bytes behind{0x00, 0x13};
  behind.insert(behind.end(), answer.begin(), answer.end());
  struct Case {
    const char* name;
    Bytes came;
    std::vector<std::size_t> quietBefore;
    std::size_t after;
  } cases[] = {
      {"after a quiet line", answer, {0}, 2u},
      {"right behind other bytes", answer, {}, 3u},
      {"behind noise after a quiet line", behind, {0}, 3u},
      {"another value after a quiet line", WordAnswer(0x56, 0x78), {0}, 3u},
  };
  for (const Case& c : cases) {
    Discipline d;
    Read(d, 3, {kLost, kLost, 0x1234, 0x1234}, 0x1234);
    ASSERT_EQ(ToAgree(d, 4, 0x1234), 3u);
    Read(d, 4, {0x1234, 0x1234, 0x1234}, 0x1234);
    d.ex.Came(c.came, c.quietBefore);
    EXPECT_EQ(ToAgree(d, 5, 0x1234), c.after) << c.name;
  }
  // Two frames pay the two answers owed, though they may be copies; a
  // third nobody owes shows the line copies answers: then no frame pays.
  Discipline d;
  Read(d, 3, {kLost, kLost, 0x1234, 0x1234}, 0x1234);
  for (int i = 0; i < 3; ++i) d.ex.Came(answer);
  d.ex.Came(answer, {0});
  EXPECT_EQ(ToAgree(d, 4, 0x1234), 3u);
}

TEST(ExchangeDiscipline, ALineProvesItselfWithAnswersStillToComeButAReadTheyCouldBeAsksAgain) {
  // Word 7's answer, FFFF, may still come: sixteen first-try agreements
  // prove the line, but a read whose first answer is FFFF does not stand
  // on it until the answer can no longer come.
  Discipline d;
  Read(d, 7, {kLost, 0xFFFF, 0xFFFF}, 0xFFFF);
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  const std::uint8_t ffff[2] = {0xFF, 0xFF};
  const std::uint8_t other[2] = {0x12, 0x10};
  d.ex.Begin(kCmdReadWord << 8 | 8, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_FALSE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, ffff, 2));
  EXPECT_TRUE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, other, 2));
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  d.ex.Begin(kCmdReadWord << 8 | 9, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_TRUE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, ffff, 2));
}

TEST(ExchangeDiscipline, ReadsWaitUntilWhatCouldComeInTheirPlaceCannotOnceAskingForItCostAsLong) {
  // Two FFFF answers may still come: every FFFF read needs three alike in
  // a row, one ask more than two answers agreeing. Each ask takes half a
  // second, so each such read spends half a second on that ask. Reads go
  // on asking while that is cheaper than asking nothing until the two can
  // no longer come; once the asks cost as long as the wait would, the next
  // read waits, and then two agreeing answers stand again.
  Discipline d;
  constexpr std::uint64_t kAsk = 500'000;
  const auto readFfff = [&](std::uint8_t word, int asks) {
    for (int i = 0; i < asks; ++i) {
      d.ex.Begin(kCmdReadWord << 8 | word, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
      d.b.clock.SleepMicros(kAsk);
      d.ex.End(AnswerCame::kClean, WordAnswer(0xFF, 0xFF));
    }
    const std::uint8_t ffff[2] = {0xFF, 0xFF};
    d.ex.Agreed(false, ffff, 2);
  };
  d.SpoilWordRead(3);
  d.SpoilWordRead(3);
  readFfff(3, 2);
  // The wait, seen from the start of each read, is 7.5 s: fifteen reads'
  // extra asks cost as long.
  for (std::uint8_t word = 10; word < 25; ++word) {
    const std::uint64_t before = d.b.clock.NowMicros();
    EXPECT_EQ(ToAgree(d, word, 0xFFFF), 3u) << int{word};
    EXPECT_EQ(d.b.clock.NowMicros(), before) << int{word};
    readFfff(word, 3);
  }
  const std::uint64_t before = d.b.clock.NowMicros();
  EXPECT_EQ(ToAgree(d, 30, 0xFFFF), 2u);
  EXPECT_EQ(d.b.clock.NowMicros() - before, kOwedAnswerMicros - kAsk);
}

TEST(ExchangeDiscipline, AReadThatRanOutOfAsksStartsAfreshOnceNothingCanComeInItsPlace) {
  // Seven FFFF answers may still come: a read of another FFFF word needs
  // eight alike in a row, which a line that keeps spoiling answers may
  // never give within its asks. It ends as a read left without standing
  // (its asks owe answers of any value now) and nothing is asked until
  // none of them can come; then two agreeing answers stand again.
  Discipline d;
  Read(d, 3, {kLost, kLost, kLost, kLost, kLost, kLost, kLost, 0xFFFF, 0xFFFF}, 0xFFFF);
  Read(d, 4, {0xFFFF, kLost, 0xFFFF, 0xFFFF, kLost}, std::nullopt);
  d.ex.Begin(kCmdReadWord << 8 | 4, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  const std::uint8_t ffff[2] = {0xFF, 0xFF};
  ASSERT_EQ(d.ex.AnswersToAgree(ffff, 2), 8u);
  const std::uint64_t before = d.b.clock.NowMicros();
  d.ex.StartReadAfresh();
  EXPECT_GE(d.b.clock.NowMicros() - before, kOwedAnswerMicros - 1'000'000);
  EXPECT_EQ(ToAgree(d, 4, 0xFFFF), 2u);
}

TEST(ExchangeDiscipline, ARadioJustSwitchedOnStartsTheTransferCleanButWhatTheLineHoldsMayStillCome) {
  // Word 2's answer, lost before the radio was switched off and on, may be
  // held on the line and come after: a read it could stand in for still
  // asks again.
  Discipline d;
  Read(d, 2, {kLost}, std::nullopt);
  d.ex.RadioRestarted(false);
  EXPECT_TRUE(d.ex.Suspicious());
  EXPECT_TRUE(d.ex.MetFault());
  d.ex.RadioRestarted(true);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  EXPECT_FALSE(d.ex.MetFault());
  const std::uint8_t any[2] = {0x03, 0x12};
  d.ex.Begin(kCmdReadWord << 8 | 0, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_FALSE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, any, 2));
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  d.ex.Begin(kCmdReadWord << 8 | 1, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_TRUE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, any, 2));
}

// The clone link to a radio over a line whose answers a test plans, on
// virtual time in which the user may press Esc.
struct LineBench {
  LineBench() {
    clock.cancel = &cancel;
    line.Open();
  }
  // When the radio's answer `n` reached the program (planned no later than `late`).
  std::uint64_t CameAt(int n, std::uint64_t late) const { return line.AnswerTimes()[static_cast<std::size_t>(n)] + late; }
  // When request `n` reached the radio, which answers it at once.
  std::uint64_t AskedAt(int n) const { return line.AnswerTimes()[static_cast<std::size_t>(n)]; }

  EscClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  CSimRadio radio{SimProtocol::kPolled, RadioMemory(kMobile)};
  CSimLine line{radio, clock};
  CCloneLink link{line, clock, cancel, status};
};

TEST(ExchangeDiscipline, AWaitForAnswersOwedToTwoReadsEndsWhenBothCame) {
  // Words 20 and 21 are each asked once and answered late, 1.2 s and 1.5 s,
  // past the reads' waits. A write then waits for the line: its request goes
  // out once the second late answer came, not at the first, and not before.
  LineBench b;
  b.line.Plan(0, LineAnswer::Late(1'200'000));
  b.line.Plan(1, LineAnswer::Late(1'500'000));
  std::uint16_t word = 0;
  ASSERT_EQ(b.link.ReadWord(20, word), kLinkTimeout);
  ASSERT_EQ(b.link.ReadWord(21, word), kLinkTimeout);
  ASSERT_EQ(b.link.WriteWord(30, 0x1234, false), kLinkOk);
  ASSERT_EQ(b.line.Answers(), 3);
  EXPECT_GE(b.AskedAt(2), b.CameAt(1, 1'500'000));
  // The wait ended as the answer came, not after a quiet second.
  EXPECT_LT(b.AskedAt(2), b.CameAt(1, 1'500'000) + 100'000);
}

TEST(ExchangeDiscipline, AReadWaitsForItsLateAnswerWhereLateAnswersHaveComeAndAsksOnWhereTheyWereLost) {
  // Word 20's only ask goes unanswered; the program then stands a while.
  // On the first line its answer comes 0.6 s late, in that while; on the
  // second it never comes (and the while outlasts the window). Word 21 is
  // then read, its second ask unanswered the same way. Where late answers
  // have come, the read waits for it (the answer then comes after a quiet
  // line with only the read's request out, so it is the read's own) and
  // leaves nothing more that could come in a later read's place; where they
  // were lost, the read asks again at once and its unanswered ask may still
  // be answered.
  struct Row {
    const char* name;
    LineAnswer fault;
    std::uint64_t idle;
    bool waits;
  };
  for (const Row& r : {Row{"late", LineAnswer::Late(600'000), 1'000'000, true},
                       Row{"lost", LineAnswer::Drop(), kOwedAnswerMicros + 1'000'000, false}}) {
    SCOPED_TRACE(r.name);
    LineBench b;
    b.line.Plan(0, r.fault);
    b.line.Plan(2, r.fault);
    std::uint16_t word = 0;
    ASSERT_EQ(b.link.ReadWord(20, word), kLinkTimeout);
    b.clock.SleepMicros(r.idle);
    const std::uint64_t before = b.clock.NowMicros();
    ASSERT_EQ(b.link.ReadWord(21, word), kLinkOk);
    const std::uint64_t took = b.clock.NowMicros() - before;
    ASSERT_GE(b.line.Answers(), 3);
    if (r.waits) {
      EXPECT_GE(took, 600'000u);
      EXPECT_LT(took, 1'000'000u);
    } else {
      EXPECT_LT(took, 400'000u);
    }
    // Late: word 20's answer, read off the line with nothing to tell it
    // from a copy, could still be owed; lost: word 21's unanswered ask.
    EXPECT_EQ(b.link.Exchanges().MayComeInPlace(), 1u);
  }
}

TEST(ExchangeDiscipline, EscEndsAWaitForAnswersOwed) {
  // Four reads answered late, each answer within a second of the one
  // before: a write waits for the line until its drain's limit, two
  // seconds. Esc a fifth of a second into the wait sends the write within
  // a second (at the drain's next read, 0.1 s later).
  LineBench b;
  const std::uint64_t late[] = {2'000'000, 2'600'000, 3'200'000, 3'800'000};
  for (int n = 0; n < 4; ++n) b.line.Plan(n, LineAnswer::Late(late[n]));
  std::uint16_t word = 0;
  for (int n = 0; n < 4; ++n) ASSERT_EQ(b.link.ReadWord(static_cast<std::uint8_t>(20 + n), word), kLinkTimeout);
  b.clock.pressAt = b.clock.NowMicros() + 200'000;
  b.link.WriteWord(30, 0x1234, false);
  ASSERT_TRUE(b.clock.pressedAt);
  ASSERT_GE(b.line.Answers(), 5);
  EXPECT_LT(b.AskedAt(4) - *b.clock.pressedAt, 1'000'000u);
}

}  // namespace

namespace {

// Words 40 and 41 hold FFFF; word 40's answers are lost `lost` times before
// two agree, so that many FFFF answers may still come. Word 40 is read as
// the engines read: each call whose first exchange fails is theirs to count.
void ReadWord40AfterLostAnswers(LineBench& b, int lost) {
  for (const int w : {40, 41}) {
    b.radio.Memory()[2 * w] = 0xFF;
    b.radio.Memory()[2 * w + 1] = 0xFF;
  }
  b.line.PlanRun(0, lost, LineAnswer::Drop());
  std::uint16_t word = 0;
  int calls = 0;
  while (b.link.ReadWord(40, word) != kLinkOk) ASSERT_LT(++calls, 10);
  ASSERT_EQ(word, 0xFFFF);
}

TEST(ExchangeDiscipline, AnAskWhoseAnswerDidNotComeLeavesTheAlikeAnswersBeforeItCounting) {
  // Two FFFF answers may still come, so word 41 needs three alike. Its
  // second answer is lost: the first still counts, and the read stands on
  // its fourth ask, not its fifth.
  LineBench b;
  ASSERT_NO_FATAL_FAILURE(ReadWord40AfterLostAnswers(b, 2));
  std::uint16_t word = 0;
  const int first = b.line.Answers();
  b.line.Plan(first + 1, LineAnswer::Drop());
  ASSERT_EQ(b.link.ReadWord(41, word), kLinkOk);
  EXPECT_EQ(word, 0xFFFF);
  EXPECT_EQ(b.line.Answers() - first, 4);
}

TEST(ExchangeDiscipline, AReadThatCannotSeeEnoughAgreeWaitsOnceAndThenStands) {
  // Seven FFFF answers may still come. Word 41 then has two answers in
  // three lost for its first 24 asks, so it never sees the eight alike it
  // needs within its asks; once out of them it waits until word 40's
  // answers can no longer come and stands on two that agree.
  LineBench b;
  ASSERT_NO_FATAL_FAILURE(ReadWord40AfterLostAnswers(b, 7));
  std::uint16_t word = 0;
  const int first = b.line.Answers();
  for (int a = first; a < first + 24; ++a)
    if ((a - first) % 3 != 1) b.line.Plan(a, LineAnswer::Drop());
  ASSERT_EQ(b.link.ReadWord(41, word), kLinkTimeout);
  const std::uint64_t before = b.clock.NowMicros();
  EXPECT_EQ(b.link.ReadWord(41, word), kLinkOk);
  EXPECT_EQ(word, 0xFFFF);
  EXPECT_GE(b.clock.NowMicros() - before, 4'000'000u);
}

TEST(ExchangeDiscipline, NoWaitEndsTheAnswerARadioOneBehindHolds) {
  // On a line that has not proved itself, word 5A stands on FFFF and the
  // program then asks nothing for longer than an answer may be late. A
  // radio one answer behind still holds word 5A's last answer and gives it
  // with the next request: the next read counts it among what could come
  // in its place, carrying FFFF, until eight seconds after its own first
  // ask; before, the wait had ended it.
  Discipline d;
  d.ex.Disagreed();
  Read(d, 0x5A, {0xFFFF, 0xFFFF}, 0xFFFF);
  d.b.clock.SleepMicros(kOwedAnswerMicros + 1'000'000);
  d.ex.Begin(kCmdReadWord << 8 | 0x5B, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_EQ(d.ex.MayComeInPlace(), 1u);
  const std::uint8_t ffff[2] = {0xFF, 0xFF};
  const std::uint8_t other[2] = {0x33, 0x18};
  EXPECT_EQ(d.ex.AnswersToAgree(ffff, 2), 2u);
  EXPECT_FALSE(d.ex.OneAnswerStands(ReadTrust::kAsTheLineStands, other, 2));
  d.ex.End(AnswerCame::kClean, WordAnswer(0xFF, 0xFF));
  d.ex.Begin(kCmdReadWord << 8 | 0x5B, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  d.ex.End(AnswerCame::kClean, WordAnswer(0x33, 0x18));
  d.ex.Begin(kCmdReadWord << 8 | 0x5B, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  d.ex.End(AnswerCame::kClean, WordAnswer(0x33, 0x18));
  d.ex.Agreed(false, other, 2);
  // What it held came, or may come late, from the first ask of word 5B on.
  d.ex.Begin(kCmdReadWord << 8 | 0x5C, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_GE(d.ex.MayComeInPlace(), 1u);
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  d.ex.Begin(kCmdReadWord << 8 | 0x5D, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
  EXPECT_LE(d.ex.MayComeInPlace(), 1u);
}

TEST(ExchangeDiscipline, WhatARadioOneBehindHeldIsOneAnswerMoreThanTheAsksOfTheReadItCameIn) {
  // Word 5A is left without standing on a suspect line, and nothing is
  // asked until nothing but what a radio one answer behind holds can come.
  // Asked again four times, word 5A reads nothing, FFFF, nothing, FFFF and
  // stands. The held answer came with its first ask: five answers were on
  // their way and two came, so three carrying FFFF may still come in word
  // 5B's place (on a line that brings every answer half a second late, in
  // order, from a radio one behind, all three do) and it needs four alike.
  Discipline d;
  d.ex.Disagreed();
  Read(d, 0x5A, {0xFFFF, 0x1234}, std::nullopt);
  d.ex.StartReadAfresh();
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  Read(d, 0x5A, {kLost, 0xFFFF, kLost, 0xFFFF}, 0xFFFF);
  EXPECT_EQ(ToAgree(d, 0x5B, 0xFFFF), 4u);
  // A line that proves itself is answered in step: nothing is held, and
  // only word 5A's own two answers may still come.
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
  EXPECT_EQ(ToAgree(d, 0x5C, 0xFFFF), 3u);
}

TEST(ExchangeDiscipline, AFrameOfAnotherValueReadOffTheLineBetweenARowsAnswersEndsTheRow) {
  // Word 73 (7FFF) is asked on a suspect line that copies: each ask's
  // answer is a copy of an earlier FFFF, and word 73's own comes right
  // behind it and is read off the line as noise before the next ask. The
  // two FFFF answers are no row: the read stands only on 7FFF twice.
  Discipline d;
  d.ex.Disagreed();
  CReadAgreement agreement(d.ex);
  const std::uint8_t ffff[2] = {0xFF, 0xFF};
  const std::uint8_t own[2] = {0x7F, 0xFF};
  auto ask = [&](const std::uint8_t* answer) {
    d.ex.Begin(kCmdReadWord << 8 | 73, AnswerShape::Frame(kCmdReadWord, 3), RequestKind::kAgreedRead);
    d.ex.End(AnswerCame::kClean, WordAnswer(answer[0], answer[1]));
    return agreement.Take(answer, 2);
  };
  EXPECT_FALSE(ask(ffff));
  d.ex.Came(WordAnswer(0x7F, 0xFF));
  EXPECT_FALSE(ask(ffff));
  d.ex.Came(WordAnswer(0x7F, 0xFF));
  EXPECT_FALSE(ask(own));
  EXPECT_TRUE(ask(own));
}

TEST(ExchangeDiscipline, WhatCouldComeWhenAReadBeganCountsForAllItsAsks) {
  // Two answers to word 7 did not come at 0 s. A read of word 9 begins at
  // 7.9 s and asks again at 8.1 s, when they could no longer come: they
  // could still have been its first answer, so it still needs three alike.
  Discipline d;
  d.SpoilWordRead(7);
  d.SpoilWordRead(7);
  d.b.clock.SleepMicros(kOwedAnswerMicros - 100'000);
  const AnswerShape word = AnswerShape::Frame(kCmdReadWord, 3);
  d.ex.Begin(kCmdReadWord << 8 | 9, word, RequestKind::kAgreedRead);
  d.ex.End(AnswerCame::kClean, WordAnswer(0xFF, 0xFF));
  d.b.clock.SleepMicros(200'000);
  d.ex.Begin(kCmdReadWord << 8 | 9, word, RequestKind::kAgreedRead);
  const std::uint8_t ffff[2] = {0xFF, 0xFF};
  EXPECT_EQ(d.ex.AnswersToAgree(ffff, 2), 3u);
}

TEST(ExchangeDiscipline, AFrameAfterAQuietLinePaysOnlyAnAnswerTheOthersCover) {
  // Two answers to word 7 may come with any value; word 5, one of whose
  // asks was lost, stood on 1234, so its own may come with 1234 (and so
  // may each of word 7's, which its answers could have been). A 1234 frame
  // after a quiet line is one of them: only word 5's may go, as the others
  // could carry whatever it could. Word 9 (5678) still needs three alike.
  Discipline d;
  d.SpoilWordRead(7);
  d.SpoilWordRead(7);
  Read(d, 5, {kLost, 0x1234, 0x1234}, 0x1234);
  d.ex.Came(WordAnswer(0x12, 0x34), {0});
  EXPECT_EQ(ToAgree(d, 9, 0x5678), 3u);
}

TEST(ExchangeDiscipline, WhileTwoAnswersAreOwedToOneWriteTheOldestStaysOwedAsLongAsTheNextWritesOwn) {
  // Word 3's write was answered by neither of its two asks; word 4's write
  // then takes an answer, which may have been one of word 3's. Its own is
  // then still to come, so an answer stays owed eight seconds after word
  // 4's write went out, not after word 3's.
  Discipline d;
  const AnswerShape write = AnswerShape::Frame(kCmdWriteWord, 3);
  for (int ask = 0; ask < 2; ++ask) {
    d.ex.Begin(kCmdWriteWord << 8 | 3, write);
    d.ex.End(AnswerCame::kSpoiled);
  }
  d.ex.Begin(kCmdWriteWord << 8 | 4, write);
  const std::uint64_t asked = d.b.clock.NowMicros();
  ASSERT_GT(asked, 0u);
  d.ex.End(AnswerCame::kClean, {kCmdWriteWord, 3, 0x12, 0x34, static_cast<std::uint8_t>(kCmdWriteWord + 3 + 0x12 + 0x34)});
  d.b.clock.SleepMicros(kOwedAnswerMicros - (d.b.clock.NowMicros() - asked) - 100'000);
  EXPECT_EQ(d.ex.State(), LineState::kAnswerOwed);
  d.b.clock.SleepMicros(200'000);
  EXPECT_EQ(d.ex.State(), LineState::kRadioBehind);
}

}  // namespace
