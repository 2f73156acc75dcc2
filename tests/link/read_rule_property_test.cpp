// The rule every read stands on, held over many seeded histories of a line
// that loses answers and brings them late, anywhere up to the whole window
// an answer may still come in, to a radio whose words are drawn from a small
// alphabet, so that many words are alike (as the unused FFFF words of a real
// radio are): no read ever stands on a value that is not its own word's, and
// on a line whose faults are no denser than one answer in 20 every read stands.
#include <gtest/gtest.h>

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
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  CSimRadio radio(SimProtocol::kPolled, memory);
  // A radio's own time to answer, about a word's time on the wire at 9600 baud.
  radio.AnswerAfter(15'000);
  CSimLine line(radio, clock);
  if (h.keepOrder) line.KeepOrder();
  line.Open();
  CCloneLink link(line, clock, cancel, status);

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

}  // namespace
