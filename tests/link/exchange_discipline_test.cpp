// The exchange discipline's rules, event by event: what pays an answer
// owed, what is a fault, and what alone brings a faulted line back to clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AlignFixture.h"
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

TEST(ExchangeDiscipline, OnlySixteenReadsAgreeingAtTheFirstTryProveTheLineAgain) {
  Discipline d;
  d.ex.Disagreed();
  // Time alone proves nothing.
  d.b.clock.SleepMicros(60'000'000);
  d.ex.Begin(kCmdReadWord << 8 | 1, AnswerShape::Frame(kCmdReadWord, 3));
  EXPECT_TRUE(d.ex.Suspicious());
  // Agreements after a first disagreement, and one repeating the last
  // read's answer (a radio one behind gives it too), do not count.
  const std::uint8_t same[2] = {0x55, 0xAA};
  d.ex.Agreed(true, same, 2);
  d.ex.Agreed(true, same, 2);
  d.ex.Agreed(false, same + 1, 1);
  EXPECT_EQ(d.ex.ProvingRun(), 1);
  // A fault in the run starts it again.
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads - 2);
  d.ex.Came({0x00});
  EXPECT_EQ(d.ex.ProvingRun(), 0);
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads - 1);
  EXPECT_TRUE(d.ex.Suspicious());
  d.AgreeFirstTry(1);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  EXPECT_TRUE(d.ex.MetFault());
}

TEST(ExchangeDiscipline, AnAnswerOwedKeepsTheLineSuspectUntilItCameOrCouldNoLongerCome) {
  Discipline d;
  d.SpoilWordRead(7);
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads + 4);
  EXPECT_EQ(d.ex.State(), LineState::kAnswerOwed);
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  d.ex.Begin(kCmdReadWord << 8 | 8, AnswerShape::Frame(kCmdReadWord, 3));
  EXPECT_EQ(d.ex.State(), LineState::kClean);
}

TEST(ExchangeDiscipline, AReadStandsOnOneAnswerMoreThanTheAnswersOwedToAnotherThatCouldTakeItsPlace) {
  Discipline d;
  const AnswerShape word = AnswerShape::Frame(kCmdReadWord, 3);
  for (int i = 0; i < 3; ++i) d.SpoilWordRead(1);
  // Word 1's three answers, alike, could come in word 99's place one after another.
  d.ex.Begin(kCmdReadWord << 8 | 99, word);
  EXPECT_EQ(d.ex.AnswersToAgree(), 4u);
  // A frame of their shape pays one, but it may have been a line's copy of
  // another answer: all three could still come.
  d.ex.Came(WordAnswer(0x12, 0x34));
  EXPECT_EQ(d.ex.State(), LineState::kAnswerOwed);
  EXPECT_EQ(d.ex.AnswersToAgree(), 4u);
  // Word 99's own answers owed do not count against it, but against the
  // next word, apart from word 1's: answers to two requests are not alike.
  d.ex.End(AnswerCame::kSpoiled);
  d.ex.Begin(kCmdReadWord << 8 | 99, word);
  EXPECT_EQ(d.ex.AnswersToAgree(), 4u);
  d.ex.Begin(kCmdReadWord << 8 | 100, word);
  EXPECT_EQ(d.ex.AnswersToAgree(), 4u);
  for (int i = 0; i < 3; ++i) {
    d.ex.Begin(kCmdReadWord << 8 | 99, word);
    d.ex.End(AnswerCame::kSpoiled);
  }
  d.ex.Begin(kCmdReadWord << 8 | 101, word);
  EXPECT_EQ(d.ex.AnswersToAgree(), 5u);
  // An answer taken while several are owed may have been one of them, and
  // the request's own is owed from now on.
  d.b.clock.SleepMicros(kOwedAnswerMicros - 2'000'000);
  EXPECT_TRUE(d.ex.End(AnswerCame::kClean));
  d.b.clock.SleepMicros(2'000'000);
  d.ex.Begin(kCmdReadWord << 8 | 102, word);
  EXPECT_EQ(d.ex.State(), LineState::kAnswerOwed);
  EXPECT_EQ(d.ex.AnswersToAgree(), 2u);
  d.b.clock.SleepMicros(kOwedAnswerMicros);
  d.ex.Begin(kCmdReadWord << 8 | 103, word);
  EXPECT_EQ(d.ex.State(), LineState::kRadioBehind);
  EXPECT_EQ(d.ex.AnswersToAgree(), 2u);
}

TEST(ExchangeDiscipline, AnAnswerThatCameAfterAQuietLineIsNoLongerToComeButACopyOfOneIs) {
  // A late answer drained after a quiet line answers the request it was
  // owed to: sixteen first-try reads prove the line again at once. A frame
  // right behind other bytes may be the line's copy of an answer, and once
  // the line brought a frame with none owed, no frame settles one any more:
  // only the window ends what could come.
  const Bytes answer = WordAnswer(0x12, 0x34);
  const auto behind = [&answer](Bytes before) {
    before.insert(before.end(), answer.begin(), answer.end());
    return before;
  };
  struct Case {
    const char* name;
    Bytes came;
    std::vector<std::size_t> quietBefore;
    bool provedAtOnce;
  } cases[] = {
      {"after a quiet line", answer, {0}, true},
      {"right behind other bytes", answer, {}, false},
      {"behind noise after a quiet line", behind({0x00, 0x13}), {0}, false},
  };
  for (const Case& c : cases) {
    Discipline d;
    d.SpoilWordRead(7);
    d.ex.Came(c.came, c.quietBefore);
    d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
    EXPECT_EQ(d.ex.State(), c.provedAtOnce ? LineState::kClean : LineState::kRadioBehind) << c.name;
    d.b.clock.SleepMicros(kOwedAnswerMicros);
    d.ex.Begin(kCmdReadWord << 8 | 8, AnswerShape::Frame(kCmdReadWord, 3));
    d.AgreeFirstTry(1);
    EXPECT_EQ(d.ex.State(), LineState::kClean) << c.name;
  }
  Discipline d;
  d.SpoilWordRead(7);
  d.ex.Came(behind(answer), {0});
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  d.SpoilWordRead(9);
  d.ex.Came(answer, {0});
  d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
  EXPECT_EQ(d.ex.State(), LineState::kRadioBehind);
}

TEST(ExchangeDiscipline, ARepeatedAnswerTakesOneMoreOnlyWhileAnAnswerOfItsKindIsStillToCome) {
  // A radio one behind gives the previous read's answer first; only another
  // of its kind still to come can make a second that agrees with it.
  const std::uint8_t value[2] = {0xFF, 0xFF};
  const std::uint8_t other[2] = {0xFF, 0x37};
  Discipline d;
  d.SpoilWordRead(4);
  d.ex.Stood(value, 2);
  d.ex.Begin(kCmdReadWord << 8 | 5, AnswerShape::Frame(kCmdReadWord, 3));
  EXPECT_EQ(d.ex.AnswersToAgree(value, 2), 3u);
  EXPECT_EQ(d.ex.AnswersToAgree(other, 2), 2u);
  d.ex.Came(WordAnswer(0xFF, 0xFF), {0});
  EXPECT_TRUE(d.ex.Suspicious());
  EXPECT_EQ(d.ex.AnswersToAgree(value, 2), 2u);
}

TEST(ExchangeDiscipline, AnswersOwedToAReadThatStoodCountOnlyAgainstItsValue) {
  // Two answers to word 4 are lost; word 4 is then read on 12 34. The radio
  // answers a word asked again alike (nothing else asked between), so what
  // may still come for word 4 is 12 34: word 5 answered 56 78 stands on two
  // agreeing answers, while 12 34 takes one more than word 4's two that
  // could come in its place (and another, repeating the previous read's
  // while one is to come). Before word 4's read stood, its answers could
  // be anything.
  const std::uint8_t word4[2] = {0x12, 0x34};
  const std::uint8_t other[2] = {0x56, 0x78};
  const AnswerShape word = AnswerShape::Frame(kCmdReadWord, 3);
  Discipline d;
  d.SpoilWordRead(4);
  d.SpoilWordRead(4);
  d.ex.Begin(kCmdReadWord << 8 | 5, word);
  EXPECT_EQ(d.ex.AnswersToAgree(other, 2), 3u) << "word 4 not read yet";
  Discipline r;
  r.SpoilWordRead(4);
  r.SpoilWordRead(4);
  r.ex.Begin(kCmdReadWord << 8 | 4, word);
  ASSERT_TRUE(r.ex.End(AnswerCame::kClean));
  r.ex.Agreed(false, word4, 2);
  r.ex.Begin(kCmdReadWord << 8 | 5, word);
  EXPECT_EQ(r.ex.AnswersToAgree(other, 2), 2u);
  EXPECT_EQ(r.ex.AnswersToAgree(word4, 2), 4u);
  // Word 4 written between: what its earlier answers say is not known from
  // the read after the write.
  Discipline x;
  x.SpoilWordRead(4);
  x.SpoilWordRead(4);
  x.ex.Begin(kCmdWriteWord << 8 | 4, AnswerShape::Frame(kCmdWriteWord, 3));
  ASSERT_TRUE(x.ex.End(AnswerCame::kClean));
  x.ex.Begin(kCmdReadWord << 8 | 4, word);
  ASSERT_TRUE(x.ex.End(AnswerCame::kClean));
  x.ex.Agreed(false, word4, 2);
  x.ex.Begin(kCmdReadWord << 8 | 5, word);
  EXPECT_EQ(x.ex.AnswersToAgree(other, 2), 3u);
  // Answers to word 4 may still come; word 5's clean answers, taken while
  // they are owed, may each have been one of them or word 5's own, so each
  // keeps one owed in word 4's count, its value unknown: word 6 answered as
  // word 4 was still asks one more than word 4's count.
  struct Renewed {
    int lost;   // word 4's answers lost
    int taken;  // word 5's clean answers taken while they were owed
    std::size_t asks;
  } renewed[] = {{3, 3, 4u}, {4, 2, 5u}};
  for (const Renewed& c : renewed) {
    Discipline w;
    for (int i = 0; i < c.lost; ++i) w.SpoilWordRead(4);
    w.ex.Begin(kCmdReadWord << 8 | 5, word);
    for (int i = 0; i < c.taken; ++i) ASSERT_TRUE(w.ex.End(AnswerCame::kClean));
    w.ex.Agreed(false, other, 2);
    w.ex.Begin(kCmdReadWord << 8 | 6, word);
    EXPECT_EQ(w.ex.AnswersToAgree(word4, 2), c.asks) << c.lost << " lost, " << c.taken << " taken";
  }
  // Word 5's own answers lost, more than the discipline keeps owed, push
  // word 4's three out of its list: they could still come in word 5's place.
  Discipline p;
  for (int i = 0; i < 3; ++i) p.SpoilWordRead(4);
  p.ex.Begin(kCmdReadWord << 8 | 5, word);
  for (int i = 0; i < kOwedLimit; ++i) {
    p.ex.Begin(kCmdReadWord << 8 | 5, word);
    p.ex.End(AnswerCame::kSpoiled);
  }
  EXPECT_EQ(p.ex.AnswersToAgree(other, 2), 4u);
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

TEST(ExchangeDiscipline, AnswersLostToDifferentRequestsLapseInTime) {
  // One answer lost to each of two words, then a word answered clean: the
  // two owed, answers to different requests, are not alike, so the answer
  // taken keeps none of them owed longer, and a line that loses an answer
  // now and then proves itself again once they could no longer come. Two
  // lost to one word keep one owed from the answer taken on.
  const AnswerShape word = AnswerShape::Frame(kCmdReadWord, 3);
  struct Case {
    const char* name;
    std::uint8_t second;  // the word whose answer is lost second
    LineState after;
  } cases[] = {{"two words", 4, LineState::kClean}, {"one word twice", 3, LineState::kAnswerOwed}};
  for (const Case& c : cases) {
    Discipline d;
    d.SpoilWordRead(3);
    d.SpoilWordRead(c.second);
    d.b.clock.SleepMicros(kOwedAnswerMicros / 2);
    d.ex.Begin(kCmdReadWord << 8 | 5, word);
    EXPECT_TRUE(d.ex.End(AnswerCame::kClean)) << c.name;
    d.AgreeFirstTry(CExchangeDiscipline::kProvingReads);
    d.b.clock.SleepMicros(kOwedAnswerMicros / 2);
    d.ex.Begin(kCmdReadWord << 8 | 6, word);
    EXPECT_EQ(d.ex.State(), c.after) << c.name;
  }
}

TEST(ExchangeDiscipline, ARadioJustSwitchedOnStartsTheTransferClean) {
  Discipline d;
  d.SpoilWordRead(2);
  d.ex.RadioRestarted(false);
  EXPECT_EQ(d.ex.State(), LineState::kRadioBehind);
  EXPECT_TRUE(d.ex.MetFault());
  d.ex.RadioRestarted(true);
  EXPECT_EQ(d.ex.State(), LineState::kClean);
  EXPECT_FALSE(d.ex.MetFault());
}

}  // namespace
