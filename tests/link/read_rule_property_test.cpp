// The rule every read stands on, held over many seeded histories of a line
// that loses answers and brings them late, anywhere up to the whole window
// an answer may still come in, to a radio whose words are drawn from a small
// alphabet, so that many words are alike (as the unused FFFF words of a real
// radio are): no read ever stands on a value that is not its own word's, and
// on a line whose faults are no denser than one answer in 20 every read stands.
// Besides, the same over every line the README names: a radio one answer
// behind that gives each answer with the next request however long after,
// answers cut in two whose rest comes after the time-out, copies right
// behind what they copy and a few hundred milliseconds after (ahead of a
// read's own answers, so that they come in its place), garbled frames
// and stray bytes, over word and block reads of alike values, with writes
// between the reads and the program's own waits.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "SimLine.h"
#include "link/CloneLink.h"

namespace {

struct History {
  std::uint32_t seed;
  bool keepOrder;  // a late answer delays those behind it
  int faultEvery;  // one answer in this many, on average, is lost or late
  int alphabet;    // how many values the words are drawn from
  // Faults at least faultEvery answers apart, none late by over two
  // seconds, as a line a transfer must get through.
  bool sparse;
};

struct Outcome {
  int stood = 0;
  int failed = 0;
  std::string wrong;  // the first read that stood on another word's value
  bool overrun = false;
};

constexpr std::uint16_t kValues[] = {0xFFFF, 0x0000, 0x00FF, 0x1210};
constexpr int kReads = 80;
// Histories per line kind; RP58_RULE_HISTORIES asks for more on a longer run.
std::uint32_t Histories(std::uint32_t usual) {
  const char* asked = std::getenv("RP58_RULE_HISTORIES");
  return asked != nullptr ? static_cast<std::uint32_t>(std::atoi(asked)) : usual;
}
// A caller asks a read that did not stand again, as the engines do, up to
// their limit of failed word reads.
constexpr int kCallerTries = 11;

// A polled radio of these bytes behind an unclean line, on virtual time.
struct Rig {
  explicit Rig(const std::vector<std::uint8_t>& memory) : radio(SimProtocol::kPolled, memory) {
    // A radio's own time to answer, about a word's time on the wire at 9600 baud.
    radio.AnswerAfter(15'000);
  }
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  CSimRadio radio;
  CSimLine line{radio, clock};
  CCloneLink link{line, clock, cancel, status};
};

Outcome RunHistory(const History& h) {
  std::mt19937 rng(h.seed);
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  std::uniform_int_distribution<int> pick(0, h.alphabet - 1);
  // Words 0-127 from the alphabet; only those the reads below ask matter.
  for (int w = 0; w < 128; ++w) {
    const std::uint16_t v = kValues[pick(rng)];
    memory[2 * w] = static_cast<std::uint8_t>(v);
    memory[2 * w + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  Rig rig(memory);
  CSimLine& line = rig.line;
  CCloneLink& link = rig.link;
  if (h.keepOrder) line.KeepOrder();
  line.Open();

  // Each fault loses an answer, brings it late by anything up to the window
  // (or, where faults are to be sparse, up to two seconds), or, on a dense
  // line, makes a run of answers late by the same few hundred milliseconds
  // or each held until the next request goes out.
  std::uniform_int_distribution<int> gap(h.sparse ? h.faultEvery : 1, h.sparse ? 2 * h.faultEvery : 2 * h.faultEvery - 1);
  std::uniform_int_distribution<std::uint64_t> anyLate(300'000, h.sparse ? 2'000'000 : kOwedAnswerMicros - 500'000);
  std::uniform_int_distribution<std::uint64_t> runLate(300'000, 1'000'000);
  std::uniform_int_distribution<int> runLength(2, 12);
  for (int answer = gap(rng); answer < kReads * 40; answer += gap(rng)) {
    switch (rng() % (h.sparse ? 2 : 4)) {
      case 0:
        line.Plan(answer, LineAnswer::Drop());
        break;
      case 1:
        line.Plan(answer, LineAnswer::Late(anyLate(rng)));
        break;
      case 2: {
        // A radio one answer behind for a stretch, now and then for longer
        // than an answer may come late: each answer comes just ahead of the
        // next request's.
        const int length = rng() % 4 == 0 ? 300 + static_cast<int>(rng() % 200) : runLength(rng);
        line.PlanRun(answer, length, LineAnswer::Held());
        answer += length;
        break;
      }
      default: {
        const int length = runLength(rng);
        line.PlanRun(answer, length, LineAnswer::Late(runLate(rng)));
        answer += length;
      }
    }
  }

  Outcome out;
  std::uniform_int_distribution<int> word(0, 127);
  for (int i = 0; i < kReads; ++i) {
    const int w = rng() % 2 == 0 ? (i * 3) % 128 : word(rng);
    const std::uint16_t truth = static_cast<std::uint16_t>(memory[2 * w + 1] << 8 | memory[2 * w]);
    bool stood = false;
    for (int t = 0; t < kCallerTries && !stood; ++t) {
      std::uint16_t value = 0;
      int r = kLinkFailed;
      try {
        r = link.ReadWord(static_cast<std::uint8_t>(w), value);
      } catch (const SimLinkOverrun&) {
        // A dense line may outlast the cable's bounds: the history ends there.
        out.overrun = true;
        return out;
      }
      if (r != kLinkOk) continue;
      stood = true;
      if (value != truth && out.wrong.empty())
        out.wrong = "read " + std::to_string(i) + " of word " + std::to_string(w) + " stood on " +
                    std::to_string(value) + ", the radio holds " + std::to_string(truth);
    }
    ++(stood ? out.stood : out.failed);
  }
  return out;
}

std::string Describe(const History& h) {
  return "seed " + std::to_string(h.seed) + (h.keepOrder ? ", order kept" : ", late ones overtaken") +
         (h.sparse ? ", faults at least " + std::to_string(h.faultEvery) + " answers apart"
                   : ", one fault in about " + std::to_string(h.faultEvery) + " answers") +
         ", " + std::to_string(h.alphabet) + " values";
}

TEST(ReadRule, NoReadStandsOnAValueNotItsOwnOnAnyHistory) {
  int histories = 0;
  int failed = 0;
  for (const bool keepOrder : {true, false}) {
    for (std::uint32_t seed = 1; seed <= Histories(300); ++seed) {
      const History h{seed, keepOrder, 3 + static_cast<int>(seed % 8), 1 + static_cast<int>(seed % 4), false};
      const Outcome out = RunHistory(h);
      ++histories;
      failed += out.failed;
      ASSERT_TRUE(out.wrong.empty()) << Describe(h) << ": " << out.wrong;
    }
  }
  // Dense faults may make a read give up, but most stand.
  EXPECT_LT(failed, histories * kReads / 10);
}

TEST(ReadRule, EveryReadStandsOnALineWithFaultsNoDenserThanOneIn20) {
  for (const bool keepOrder : {true, false}) {
    for (std::uint32_t seed = 1; seed <= Histories(150); ++seed) {
      const History h{seed * 7919, keepOrder, 20, 1 + static_cast<int>(seed % 3), true};
      const Outcome out = RunHistory(h);
      ASSERT_TRUE(out.wrong.empty()) << Describe(h) << ": " << out.wrong;
      ASSERT_EQ(out.failed, 0) << Describe(h);
      ASSERT_FALSE(out.overrun) << Describe(h);
    }
  }
}

// Every line the README names, each a kind of history over word and block
// reads of alike values, with writes of what a word holds between them and,
// now and then, the program idle for longer than an answer may be late.
enum class Premise {
  // Answers a few hundred milliseconds late, then a radio one answer behind
  // for the rest: each answer comes with the next request, however long after.
  kBehind,
  // Runs of answers cut in two, the rest coming just after the time-out, so
  // that it may join the next answer's first bytes; some answers lost.
  kCut,
  // Copies right behind what they copy or a few hundred milliseconds after
  // it, garbled frames and stray bytes; the radio's own answers all come.
  kCopies,
  // Lost, late (over the whole window), held, cut, garbled and stray together.
  kMixed,
};

struct LineHistory {
  std::uint32_t seed;
  Premise premise;
  bool keepOrder;
  int alphabet;  // how many values the words and the blocks are drawn from
};

const char* NameOf(Premise p) {
  switch (p) {
    case Premise::kBehind: return "late, then a radio one answer behind";
    case Premise::kCut: return "answers cut in two";
    case Premise::kCopies: return "copies, garbled frames and stray bytes";
    case Premise::kMixed: return "every fault";
  }
  return "";
}

std::string Describe(const LineHistory& h) {
  return std::string(NameOf(h.premise)) + ", seed " + std::to_string(h.seed) +
         (h.keepOrder ? ", order kept" : ", late ones overtaken") + ", " + std::to_string(h.alphabet) + " values";
}

constexpr int kBlocks = 40;
constexpr std::size_t kWordAnswer = 5;
constexpr std::size_t kBlockAnswer = 3 + kBlockSize;

// A frame of a word or block answer whose sum is wrong.
std::vector<std::uint8_t> Garbled(std::mt19937& rng) {
  const bool block = rng() % 2 == 0;
  std::vector<std::uint8_t> frame(block ? kBlockAnswer : kWordAnswer);
  frame[0] = block ? kCmdReadBlock : kCmdReadWord;
  frame[1] = block ? 0x81 : 3;
  std::uint8_t sum = static_cast<std::uint8_t>(frame[0] + frame[1]);
  for (std::size_t i = 2; i + 1 < frame.size(); ++i) sum = static_cast<std::uint8_t>(sum + (frame[i] = static_cast<std::uint8_t>(rng() % 2 ? 0xFF : rng())));
  frame.back() = static_cast<std::uint8_t>(sum + 1);
  return frame;
}

// A whole word or block answer of a value the radio holds elsewhere: a copy
// of an answer that came a while before.
std::vector<std::uint8_t> Replayed(std::mt19937& rng, bool block) {
  std::vector<std::uint8_t> frame(block ? kBlockAnswer : kWordAnswer);
  frame[0] = block ? kCmdReadBlock : kCmdReadWord;
  frame[1] = block ? 0x81 : 3;
  const std::uint16_t v = kValues[rng() % 2];
  for (std::size_t i = 2; i + 1 < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(block ? 0xFF : (i == 2 ? v : v >> 8));
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
  frame.back() = sum;
  return frame;
}

void PlanLine(CSimLine& line, CSimRadio& radio, const LineHistory& h, std::mt19937& rng) {
  if (h.keepOrder) line.KeepOrder();
  constexpr int kAnswers = 40'000;
  std::uniform_int_distribution<std::uint64_t> fewHundred(300'000, 700'000);
  std::uniform_int_distribution<std::uint64_t> justPastTimeout(302'000, 420'000);
  std::uniform_int_distribution<std::uint64_t> anyLate(300'000, kOwedAnswerMicros - 500'000);
  // Cut anywhere in a word's answer or a block's.
  auto cut = [&rng] {
    if (rng() % 2 == 0) return static_cast<std::size_t>(2 + 11 * (1 + rng() % 10));
    return static_cast<std::size_t>(1 + rng() % (rng() % 2 ? kWordAnswer - 1 : kBlockAnswer - 1));
  };
  auto stray = [&rng] {
    std::vector<std::uint8_t> bytes(1 + rng() % 5);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
  };
  switch (h.premise) {
    case Premise::kBehind: {
      const int behindFrom = 20 + static_cast<int>(rng() % 60);
      for (int a = 2 + static_cast<int>(rng() % 4); a < behindFrom; a += 1 + static_cast<int>(rng() % 3))
        line.Plan(a, LineAnswer::Late(fewHundred(rng)));
      // The radio holds each answer until the next request has come.
      radio.Plan({SimFault::kHeld, behindFrom, kAnswers});
      break;
    }
    case Premise::kCut:
      for (int a = static_cast<int>(rng() % 20); a < kAnswers; a += 15 + static_cast<int>(rng() % 30)) {
        const int run = 1 + static_cast<int>(rng() % 8);
        const std::size_t head = cut();
        const std::uint64_t gap = justPastTimeout(rng);
        for (int k = 0; k < run; ++k) line.Plan(a + k, LineAnswer::Split(head, gap));
        if (rng() % 3 == 0) line.Plan(a + run + static_cast<int>(rng() % 5), LineAnswer::Drop());
        a += run;
      }
      break;
    case Premise::kCopies:
      // Faults close enough that the line never proves itself: no read can
      // tell a copy that comes while the line seems clean from the radio's answer.
      line.Plan(0, LineAnswer::Whole().Around(stray(), {}));
      for (int a = 1 + static_cast<int>(rng() % 4); a < kAnswers; a += 4 + static_cast<int>(rng() % 9)) {
        switch (rng() % 4) {
          case 0: line.Plan(a, LineAnswer::Duplicate()); break;
          case 1:
            if (rng() % 2 == 0) {
              line.Plan(a, LineAnswer::Copied(100'000 + rng() % 600'000));
            } else {
              // Copies of an answer that came a while before, each just
              // ahead of one of a few answers in a row: a read's asks take
              // them, its own answers right behind them.
              const bool block = rng() % 2 == 0;
              const std::vector<std::uint8_t> copy = Replayed(rng, block);
              const int run = 2 + static_cast<int>(rng() % 2);
              for (int k = 0; k < run; ++k) line.Plan(a + k, LineAnswer::Whole().Around(copy, {}));
              a += run;
            }
            break;
          case 2: line.Plan(a, LineAnswer::Whole().Around(Garbled(rng), {})); break;
          default: line.Plan(a, LineAnswer::Whole().Around(stray(), rng() % 2 ? stray() : std::vector<std::uint8_t>{}));
        }
      }
      break;
    case Premise::kMixed:
      for (int a = static_cast<int>(rng() % 10); a < kAnswers; a += 3 + static_cast<int>(rng() % 20)) {
        switch (rng() % 6) {
          case 0: line.Plan(a, LineAnswer::Drop()); break;
          case 1: line.Plan(a, LineAnswer::Late(anyLate(rng))); break;
          case 2: {
            const int run = rng() % 4 == 0 ? 100 + static_cast<int>(rng() % 300) : 2 + static_cast<int>(rng() % 10);
            radio.Plan({SimFault::kHeld, a, run});
            a += run;
            break;
          }
          case 3: {
            const int run = 1 + static_cast<int>(rng() % 5);
            line.PlanRun(a, run, LineAnswer::Split(cut(), justPastTimeout(rng)));
            a += run;
            break;
          }
          case 4: line.Plan(a, LineAnswer::Whole().Around(Garbled(rng), {})); break;
          default: line.Plan(a, LineAnswer::Whole().Around(stray(), {}));
        }
      }
      break;
  }
}

// Channel records 11 bytes long that begin as a block answer does, and end
// with the byte a block of them sums to: the answer turned at any record's
// start is then a frame whose sum is right, as a cut answer's rest and the
// next answer's first bytes make.
std::array<std::uint8_t, 11> Record(std::mt19937& rng) {
  for (;;) {
    std::array<std::uint8_t, 11> r{kCmdReadBlock, 0x81};
    for (std::size_t i = 2; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(rng());
    for (int last = 0; last < 256; ++last) {
      r[10] = static_cast<std::uint8_t>(last);
      auto sum = static_cast<std::uint8_t>(kCmdReadBlock + 0x81);
      for (std::size_t i = 0; i < kBlockSize; ++i) sum = static_cast<std::uint8_t>(sum + r[i % r.size()]);
      if (sum % 128 == r[10] % 128) return r;
    }
  }
}

Outcome RunLineHistory(const LineHistory& h) {
  std::mt19937 rng(h.seed);
  std::vector<std::uint8_t> memory = RadioMemory(kMobile);
  // Most words and blocks empty, as in a real radio; the rest of a few values.
  // (Behind a radio one answer behind, long stretches of them.)
  const unsigned empty = h.premise == Premise::kBehind ? 9 : 6;
  auto pick = [&] { return rng() % 10 < empty ? 0 : static_cast<int>(rng() % static_cast<unsigned>(h.alphabet)) + 1; };
  for (int w = 0; w < 128; ++w) {
    const std::uint16_t v = kValues[pick() % 4];
    memory[2 * w] = static_cast<std::uint8_t>(v);
    memory[2 * w + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  const std::array<std::array<std::uint8_t, 11>, 2> records{Record(rng), Record(rng)};
  for (int b = 0; b < kBlocks; ++b) {
    const int kind = pick();
    for (std::size_t i = 0; i < kBlockSize; ++i)
      memory[kBlockSize * static_cast<std::size_t>(b + 2) + i] = kind == 0 ? 0xFF : records[static_cast<std::size_t>(kind) % 2][i % 11];
  }
  Rig rig(memory);
  CCloneLink& link = rig.link;
  CVirtualClock& clock = rig.clock;
  PlanLine(rig.line, rig.radio, h, rng);
  rig.line.Open();

  Outcome out;
  int block = 0;
  // Reads come in runs of one kind, as a transfer asks them.
  bool blocks = true;
  for (int i = 0; i < kReads; ++i) {
    if (rng() % (h.premise == Premise::kBehind ? 40 : 12) == 0) blocks = !blocks;
    const unsigned what = rng() % (h.premise == Premise::kBehind ? 10 : 24);
    if (what == 0) {
      // The program idle for longer than an answer may be late.
      clock.SleepMicros(kOwedAnswerMicros + rng() % 4'000'000);
      continue;
    }
    if (what == 1) {
      // A word written with what it holds.
      const int w = static_cast<int>(rng() % 128);
      try {
        link.WriteWord(static_cast<std::uint8_t>(w), static_cast<std::uint16_t>(memory[2 * w + 1] << 8 | memory[2 * w]), false);
      } catch (const SimLinkOverrun&) {
        out.overrun = true;
        return out;
      }
      continue;
    }
    const bool isBlock = blocks;
    // Blocks mostly in order, as a read takes them.
    const int b = rng() % 4 == 0 ? static_cast<int>(rng() % kBlocks) : block++ % kBlocks;
    const int w = rng() % 2 == 0 ? (i * 3) % 128 : static_cast<int>(rng() % 128);
    bool stood = false;
    for (int t = 0; t < kCallerTries && !stood; ++t) {
      std::uint16_t word = 0;
      std::array<std::uint8_t, kBlockSize> data{};
      int r = kLinkFailed;
      try {
        r = isBlock ? link.ReadBlock(static_cast<std::uint8_t>(b), data.data()) : link.ReadWord(static_cast<std::uint8_t>(w), word);
      } catch (const SimLinkOverrun&) {
        out.overrun = true;
        return out;
      }
      if (r != kLinkOk) continue;
      stood = true;
      const bool right = isBlock ? std::equal(data.begin(), data.end(), memory.begin() + static_cast<std::ptrdiff_t>(kBlockSize * static_cast<std::size_t>(b + 2)))
                                 : word == static_cast<std::uint16_t>(memory[2 * w + 1] << 8 | memory[2 * w]);
      if (!right && out.wrong.empty())
        out.wrong = "read " + std::to_string(i) + (isBlock ? " of block " + std::to_string(b) : " of word " + std::to_string(w)) +
                    " stood on another value";
    }
    ++(stood ? out.stood : out.failed);
  }
  return out;
}

class ReadRuleOn : public ::testing::TestWithParam<Premise> {};

TEST_P(ReadRuleOn, NoReadStandsOnAValueNotItsOwn) {
  int reads = 0;
  int failed = 0;
  for (const bool keepOrder : {true, false}) {
    for (std::uint32_t seed = 1; seed <= Histories(12); ++seed) {
      const LineHistory h{seed * 104'729u + static_cast<std::uint32_t>(GetParam()), GetParam(), keepOrder,
                          1 + static_cast<int>(seed % 3)};
      const Outcome out = RunLineHistory(h);
      reads += out.stood + out.failed;
      failed += out.failed;
      ASSERT_TRUE(out.wrong.empty()) << Describe(h) << ": " << out.wrong;
    }
  }
  // Faults may make a read give up, but most stand.
  EXPECT_LT(failed, reads / 10);
}

// Each history ends with every read that stood on its own value, and some stood.
template <std::size_t N>
void ExpectEachReadsExact(const LineHistory (&histories)[N]) {
  for (const LineHistory& h : histories) {
    const Outcome out = RunLineHistory(h);
    EXPECT_TRUE(out.wrong.empty()) << Describe(h) << ": " << out.wrong;
    EXPECT_GT(out.stood, 0) << Describe(h);
  }
}

// Histories a longer run found a read standing on another value in, each a
// block answer cut short whose rest ran on into the next answer's first
// bytes over channel records, so that the line brought the blocks' data
// shifted by a few bytes, frame after frame, every sum right: an answer that
// began after noise on a drained line, and a rest that came on its own, were
// not taken for an answer's pieces; and over records that begin as a frame
// does, the head of an answer cut short, kept with a spoiled exchange's
// bytes, was taken for its own rest, a frame whose bytes read as the cut
// answer's rest at either end was read by one end only, and a frame made of
// a rest and another answer's first bytes that came with its sum wrong left
// that other answer's head unnoted.
TEST(ReadRule, HistoriesWhoseCutAnswersOnceCrossedBlocksReadExact) {
  const LineHistory histories[] = {
      {14'557'332, Premise::kCut, true, 2},
      {18'222'849, Premise::kMixed, true, 1},
      {10'577'632, Premise::kMixed, true, 3},
      {174'687'973, Premise::kCut, true, 1},
      {29'428'850, Premise::kCut, true, 3},
      {32'361'262, Premise::kCut, false, 1},
      {88'391'277, Premise::kCut, false, 2},
      {153'742'175, Premise::kMixed, true, 2},
      {166'414'384, Premise::kMixed, true, 3},
  };
  ExpectEachReadsExact(histories);
}

// Histories a longer run found a read standing on a copy in: the line
// brought copies of an earlier answer, each just ahead of one of the read's
// own, which came at the same instant right behind it. A frame of another
// value already on the line behind the answer a read would stand on ends its
// row.
TEST(ReadRule, HistoriesWhoseCopiesCameJustAheadOfTheReadsOwnReadExact) {
  const LineHistory histories[] = {
      {15'709'352, Premise::kCopies, false, 1},
      {245'484'778, Premise::kCopies, false, 2},
      {184'741'958, Premise::kCopies, false, 1},
  };
  ExpectEachReadsExact(histories);
}

INSTANTIATE_TEST_SUITE_P(EveryLineTheReadmeNames, ReadRuleOn,
                         ::testing::Values(Premise::kBehind, Premise::kCut, Premise::kCopies, Premise::kMixed),
                         [](const ::testing::TestParamInfo<Premise>& info) {
                           switch (info.param) {
                             case Premise::kBehind: return std::string("ARadioOneBehind");
                             case Premise::kCut: return std::string("AnswersCutInTwo");
                             case Premise::kCopies: return std::string("Copies");
                             case Premise::kMixed: return std::string("EveryFault");
                           }
                           return std::string();
                         });

}  // namespace
