// The unclean line between the program and the simulated radio: each way it
// can treat an answer brings the radio's bytes at the right virtual time and
// in the right order.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "LinkFixture.h"
#include "SimLine.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// A byte and when it was read, in virtual milliseconds from the request.
using Arrival = std::pair<std::uint64_t, std::uint8_t>;

struct Bench {
  Bench() : radio(SimProtocol::kPolled, RadioMemory(kMobile)), line(radio, clock) {
    line.DisableEcho();
    line.Open();
    line.SetTimeouts({0, 0, 5000, 100, 5000});
  }
  // The read frame for a word, and the radio's answer to it.
  static Bytes Request(std::uint8_t word) {
    return {0xF0, 0x02, word, static_cast<std::uint8_t>(0xF2 + word)};
  }
  Bytes Answer(std::uint8_t word) const {
    const std::uint16_t value = radio.Word(word);
    const auto hi = static_cast<std::uint8_t>(value >> 8), lo = static_cast<std::uint8_t>(value);
    return {0xF0, 0x03, hi, lo, static_cast<std::uint8_t>(0xF3 + hi + lo)};
  }
  void Ask(std::uint8_t word) {
    const Bytes frame = Request(word);
    askedAt = clock.NowMicros();
    ASSERT_EQ(line.Write(frame.data(), frame.size()), static_cast<int>(frame.size()));
  }
  // Everything the line brings until it has been quiet for five seconds.
  std::vector<Arrival> Arrivals() {
    std::vector<Arrival> got;
    std::uint8_t byte = 0;
    while (line.Read(&byte, 1) == 1) got.push_back({(clock.NowMicros() - askedAt) / 1000, byte});
    return got;
  }
  CVirtualClock clock;
  CSimRadio radio;
  CSimLine line;
  std::uint64_t askedAt = 0;
};

std::vector<Arrival> At(std::uint64_t ms, const Bytes& bytes) {
  std::vector<Arrival> out;
  for (const std::uint8_t b : bytes) out.push_back({ms, b});
  return out;
}

std::vector<Arrival> operator+(std::vector<Arrival> a, const std::vector<Arrival>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Part(const Bytes& b, std::size_t from, std::size_t to) { return Bytes(b.begin() + from, b.begin() + to); }

TEST(SimLine, EachWayOfBringingAnAnswerDeliversItsBytesWhenAndAsPlanned) {
  const Bytes r = Bench().Answer(5);
  struct Case {
    const char* name;
    LineAnswer what;
    std::vector<Arrival> expected;
  } cases[] = {
      {"whole", LineAnswer::Whole(), At(0, r)},
      {"split", LineAnswer::Split(2, 430'000), At(0, Part(r, 0, 2)) + At(430, Part(r, 2, 5))},
      {"late", LineAnswer::Late(976'000), At(976, r)},
      {"duplicated", LineAnswer::Duplicate(), At(0, r) + At(0, r)},
      {"dropped", LineAnswer::Drop(), {}},
      {"adapter with its timer", LineAnswer::Adapter(1, 16'000), At(0, Part(r, 0, 4)) + At(16, Part(r, 4, 5))},
      {"stray bytes around", LineAnswer::Whole().Around({0x00, 0x00}, {0xA5}), At(0, Bytes{0, 0}) + At(0, r) + At(0, Bytes{0xA5})},
      {"late with stray bytes after", LineAnswer::Late(200'000).Around({}, {0x13}), At(200, r) + At(200, Bytes{0x13})},
      {"split with stray bytes", LineAnswer::Split(2, 430'000).Around({0x13}, {0xA5}),
       At(0, Bytes{0x13}) + At(0, Part(r, 0, 2)) + At(430, Part(r, 2, 5)) + At(430, Bytes{0xA5})},
      {"adapter with stray bytes after", LineAnswer::Adapter(1, 16'000).Around({}, {0xA5}),
       At(0, Part(r, 0, 4)) + At(16, Part(r, 4, 5)) + At(16, Bytes{0xA5})},
  };
  for (const Case& c : cases) {
    Bench b;
    b.line.Plan(0, c.what);
    b.Ask(5);
    EXPECT_EQ(b.Arrivals(), c.expected) << c.name;
    EXPECT_EQ(b.line.Answers(), 1) << c.name;
    EXPECT_EQ(b.line.LastFault().has_value(), c.what.kind != LineAnswer::kWhole || !c.what.before.empty()) << c.name;
  }
}

TEST(SimLine, AnAnswerHeldForTheNextRequestComesAheadOfThatRequestsOwn) {
  Bench b;
  // A radio one request behind for two answers, then caught up.
  b.line.PlanRun(0, 2, LineAnswer::Held());
  b.Ask(5);
  EXPECT_TRUE(b.Arrivals().empty());
  b.Ask(6);
  EXPECT_EQ(b.Arrivals(), At(0, b.Answer(5)));
  b.Ask(7);
  EXPECT_EQ(b.Arrivals(), At(0, b.Answer(6)) + At(0, b.Answer(7)));
  EXPECT_EQ(b.line.Answers(), 3);
}

TEST(SimLine, AnAdapterWithoutTimerPassesItsLastBytesOnAtTheNextWrite) {
  Bench b;
  b.line.Plan(0, LineAnswer::Adapter(2, 0));
  b.Ask(5);
  const Bytes first = b.Answer(5);
  EXPECT_EQ(b.Arrivals(), At(0, Part(first, 0, 3)));
  b.Ask(6);
  EXPECT_EQ(b.Arrivals(), At(0, Part(first, 3, 5)) + At(0, b.Answer(6)));
}

// Another answer can come between a split answer's head and its tail, but
// stray bytes never do: they could stand in for the tail, sum and all.
TEST(SimLine, AnAnswersSplitTailCanFollowTheNextAnswerButNoStrayByte) {
  Bench b;
  b.line.Plan(0, LineAnswer::Split(3, 430'000));
  b.line.Plan(1, LineAnswer::Whole().Around({0x13}, {0xA5}));
  b.Ask(5);
  const Bytes first = b.Answer(5);
  std::uint8_t head[3] = {};
  ASSERT_EQ(b.line.Read(head, 3), 3);
  b.Ask(6);
  // The second answer at once, the first one's tail when its gap is over,
  // then the second answer's stray bytes.
  EXPECT_EQ(b.Arrivals(), At(0, b.Answer(6)) + At(430, Part(first, 3, 5)) + At(430, Bytes{0x13, 0xA5}));
}

}  // namespace
