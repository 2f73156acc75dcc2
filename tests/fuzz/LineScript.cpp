/*
 * Decodes the line script byte by byte into plans for the simulated line and radio, into two
 * checks on the script's faults, and into a readable description, and CLineScript writes the same
 * bytes back for the seeds. Every reader goes through WalkScript, which keeps the answer counter
 * and hands each entry's first answer, count and LineAnswer to a callback, so all readers agree on
 * which answers an entry covers. The format carries no lengths or markers, so each writer must
 * emit an op's fields in exactly the order WalkScript reads them.
 */
#include "LineScript.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "SimRadio.h"

namespace {

// Bytes that could start a frame or an answer: noise never brings them.
std::uint8_t Noise(std::uint8_t b) {
  // Example: 0x30 and 0xF1 become 0x00, while 0x5A and 0x7E pass unchanged.
  const bool starts = b == 0x06 || b == 0x15 || (b >= 0x20 && b <= 0x3F) || b == 'P' || (b >= 0xF0 && b <= 0xF3);
  return starts ? 0x00 : b;
}

class Reader {
public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  // Past the end it returns 0 instead of failing, so a script cut off inside an entry still
  // decodes, its missing fields read as zero: no delay, a count of one.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t Delay(std::uint64_t unit = 100) {
    const std::uint64_t low = Byte();
    // Two bytes, low first, times the unit: bytes 0xCC 0x10 with the default unit give 4300 × 100
    // = 430,000 µs; with unit 1000 they count milliseconds.
    return unit * (low | static_cast<std::uint64_t>(Byte()) << 8);
  }
  std::vector<std::uint8_t> Strays() {
    // One to sixteen bytes: a count byte of 0x13 gives 19 % 16 + 1 = 4 bytes.
    std::vector<std::uint8_t> out(Byte() % 16 + 1);
    for (std::uint8_t& b : out) b = Noise(Byte());
    return out;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

namespace {

// The longest a late answer is held back: just under the window the link
// allows an answer to come in.
constexpr std::uint64_t kLongestLate = 7'900'000;
const char* KindName(LineAnswer::Kind kind) {
  switch (kind) {
    case LineAnswer::kWhole: return "whole";
    case LineAnswer::kSplit: return "split";
    case LineAnswer::kLate: return "late";
    case LineAnswer::kDuplicate: return "duplicated";
    case LineAnswer::kDrop: return "dropped";
    case LineAnswer::kHeld: return "held for the next write";
    case LineAnswer::kAdapter: return "adapter";
    case LineAnswer::kCopied: return "copied";
  }
  return "";
}

// "The rest of the transfer" for a radio one request behind.
constexpr int kEveryReply = 1 << 20;

// Walks the script: each planned run of answers with what the line does to
// them (radio: the radio holds its replies instead, what.kind kHeld);
// keepsOrder tells whether the line keeps the order of what it brings.
template <class Each>
void WalkScript(const std::uint8_t* script, std::size_t size, Each each, bool* keepsOrder = nullptr) {
  Reader in(script, size);
  // The answer the next entry starts at; only line entries move it on.
  int answer = 0;
  while (in.More()) {
    const std::uint8_t op = in.Byte();
    LineAnswer what;
    int count = 1;
    bool radio = false;
    switch (op & 7) {
      case 0:
        // A whole run only moves the counter and never reaches the callback; a byte of 255 skips
        // 256 answers.
        answer += in.Byte() + 1;
        continue;
      case 1: {
        const std::size_t head = in.Byte();
        // The head byte comes before the delay, and with bit 6 the count byte after it; Split and
        // SplitRun write them in that order.
        what = LineAnswer::Split(head, in.Delay());
        if (op & 0x40) count = in.Byte() % 64 + 1;
        break;
      }
      case 2:
        // Only millisecond delays are capped: bytes 0x40 0x1F (8000 ms) give 8,000,000 µs, cut to
        // 7,900,000; 100 µs units reach at most 6.5535 s anyway.
        what = LineAnswer::Late(op & 0x20 ? std::min(in.Delay(1000), kLongestLate) : in.Delay());
        if (op & 0x40) count = in.Byte() % 64 + 1;
        // Callers apply this only after the walk, so the line keeps order from its first answer
        // wherever in the script the bit appears.
        if ((op & 0x80) && keepsOrder) *keepsOrder = true;
        break;
      case 3: what = op & 0x20 ? LineAnswer::Copied(in.Delay(1000)) : LineAnswer::Duplicate(); break;
      case 4: what = LineAnswer::Drop(); break;
      case 5:
        what = LineAnswer::Held();
        count = in.Byte() % 64 + 1;
        radio = (op & 0x20) != 0;
        // No count byte can give more than 64, so 1 << 20 marks the rest of the transfer.
        if (radio && (op & 0x80)) count = kEveryReply;
        break;
      case 6: {
        const std::size_t kept = in.Byte() % 8 + 1;
        what = LineAnswer::Adapter(kept, in.Delay());
        break;
      }
      // Op 7 leaves the answer as constructed; only the stray-byte bits below change it.
      default: break;
    }
    // Stray bytes follow the op's own fields, before-bytes ahead of after-bytes.
    if (op & 0x08) what.before = in.Strays();
    if (op & 0x10) what.after = in.Strays();
    each(answer, count, what, radio);
    // The radio's own holding takes no answers from the line: the entries
    // after it say what the line does to the same answers.
    if (!radio) answer += count;
  }
}

}  // namespace

void PlanLineFromScript(CSimLine& line, CSimRadio& radio, const std::uint8_t* script, std::size_t size) {
  bool keepsOrder = false;
  WalkScript(
      script, size,
      [&](int first, int count, const LineAnswer& what, bool byRadio) {
        // A radio entry makes the radio hold `count` replies from answer `first`; the line itself
        // then brings that answer whole, carrying the entry's stray bytes if it has any.
        if (!byRadio) return line.PlanRun(first, count, what);
        radio.Plan({SimFault::kHeld, first, count});
        // Its stray bytes are still the line's.
        if (!what.before.empty() || !what.after.empty()) line.Plan(first, LineAnswer::Whole().Around(what.before, what.after));
      },
      &keepsOrder);
  // Applied after every entry is planned, so it covers the whole line.
  if (keepsOrder) line.KeepOrder();
}

bool LineFaultsNoDenserThan(const std::uint8_t* script, std::size_t size, int every, int wholeFirst,
                            std::uint64_t maxDelayMicros) {
  bool sparse = true;
  int lastFault = 0;
  bool keepsOrder = false;
  WalkScript(
      script, size,
      [&](int first, int count, const LineAnswer& what, bool) {
        // Only a whole answer without stray bytes is clean; an op 7 entry with stray bytes and any
        // radio entry count as faults.
        const bool whole = what.kind == LineAnswer::kWhole && what.before.empty() && what.after.empty();
        if (whole) return;
        // Example, every 10 and wholeFirst 5: faults at answers 20 and 25 fail, as 25 − 20 < 10.
        // lastFault starts at 0, so a first fault before answer `every` fails too, and any run
        // longer than one answer fails outright.
        if (count > 1 || first < wholeFirst || first - lastFault < every || what.delay > maxDelayMicros) sparse = false;
        lastFault = first + count - 1;
      },
      &keepsOrder);
  // A line that keeps order is never sparse, whatever its faults.
  return sparse && !keepsOrder;
}

bool ALaterCopyMayPassForTheRadios(const std::uint8_t* script, std::size_t size) {
  bool faultSeen = false;
  bool firstIsCopy = false;
  std::optional<int> copied;
  bool withheldAfter = false;
  WalkScript(script, size, [&](int first, int count, const LineAnswer& what, bool radio) {
    const bool whole = !radio && what.kind == LineAnswer::kWhole && what.before.empty() && what.after.empty();
    const bool copy = !radio && what.kind == LineAnswer::kCopied && what.delay > 0;
    // Decided by the first unclean entry alone, and a copy counts only with a delay above zero and
    // no stray bytes, so a back-to-back duplicate never does.
    if (!whole && !faultSeen) firstIsCopy = copy && what.before.empty() && what.after.empty();
    if (!whole) faultSeen = true;
    if (copy && !copied) copied = first;
    const bool withholds = radio || what.kind == LineAnswer::kDrop || what.kind == LineAnswer::kHeld ||
                           what.kind == LineAnswer::kLate || what.kind == LineAnswer::kSplit ||
                           what.kind == LineAnswer::kAdapter;
    // Example: a copy at answer 36, then a drop at answer 43: 43 > 36 sets it. Withholding entries
    // walked before the copy, or ending at or before its answer, do not count.
    if (withholds && copied && first + count - 1 > *copied) withheldAfter = true;
  });
  return firstIsCopy || withheldAfter;
}

std::string DescribeLineScript(const std::uint8_t* script, std::size_t size) {
  std::string out;
  WalkScript(script, size, [&out](int first, int count, const LineAnswer& what, bool radio) {
    char text[96];
    // Delays are held in µs: 430,000 prints as 430.0 ms.
    const double ms = static_cast<double>(what.delay) / 1000;
    const char* kind = radio ? "the radio one request behind" : KindName(what.kind);
    if (count == kEveryReply)
      std::snprintf(text, sizeof text, "from answer %d on %s", first, kind);
    else if (count > 1)
      std::snprintf(text, sizeof text, "answers %d-%d %s", first, first + count - 1, kind);
    else
      std::snprintf(text, sizeof text, "answer %d %s", first, kind);
    out += text;
    // The buffer is reused for the suffix; kinds without a delay write an empty one.
    if (what.kind == LineAnswer::kSplit) std::snprintf(text, sizeof text, " after %zu bytes, the rest %.1f ms later", what.bytes, ms);
    else if (what.kind == LineAnswer::kLate) std::snprintf(text, sizeof text, " by %.1f ms", ms);
    else if (what.kind == LineAnswer::kCopied) std::snprintf(text, sizeof text, ", the copy %.1f ms after it", ms);
    else if (what.kind == LineAnswer::kAdapter) std::snprintf(text, sizeof text, " holding the last %zu bytes (timer %.1f ms)", what.bytes, ms);
    else text[0] = 0;
    out += text;
    if (!what.before.empty()) out += ", " + std::to_string(what.before.size()) + " stray bytes before";
    if (!what.after.empty()) out += ", " + std::to_string(what.after.size()) + " stray bytes after";
    out += "; ";
  });
  // Whole runs never reach the callback, so a script made only of op 0 entries also reads as a
  // clean line.
  return out.empty() ? "a clean line" : out;
}

void CLineScript::Op(std::uint8_t op) {
  // Taken before the push, so it indexes the op byte just added, which Around marks later.
  lastOp_ = bytes_.size();
  bytes_.push_back(op);
}

void CLineScript::Delay(std::uint64_t micros) {
  // Units of 100 µs, capped at 0xFFFF (6.5535 s), the remainder dropped: 430,000 µs becomes 4300,
  // written 0xCC 0x10.
  const std::uint64_t units = std::min<std::uint64_t>(micros / 100, 0xFFFF);
  bytes_.push_back(static_cast<std::uint8_t>(units));
  bytes_.push_back(static_cast<std::uint8_t>(units >> 8));
}

CLineScript& CLineScript::Whole(int answers) {
  // One entry per 256 answers, the most a count byte covers: Whole(300) writes 255 then 43;
  // Whole(0) writes nothing.
  for (; answers > 0; answers -= 256) {
    Op(0);
    bytes_.push_back(static_cast<std::uint8_t>(std::min(answers, 256) - 1));
  }
  return *this;
}

CLineScript& CLineScript::Split(std::size_t head, std::uint64_t gapMicros) {
  Op(1);
  bytes_.push_back(static_cast<std::uint8_t>(head));
  Delay(gapMicros);
  return *this;
}

CLineScript& CLineScript::SplitRun(int answers, std::size_t head, std::uint64_t gapMicros) {
  // Chunks of 64 because the reader takes count % 64 + 1.
  for (; answers > 0; answers -= 64) {
    Op(1 | 0x40);
    bytes_.push_back(static_cast<std::uint8_t>(head));
    Delay(gapMicros);
    bytes_.push_back(static_cast<std::uint8_t>(std::min(answers, 64) - 1));
  }
  return *this;
}

CLineScript& CLineScript::Late(std::uint64_t delayMicros) {
  Op(2);
  Delay(delayMicros);
  return *this;
}

CLineScript& CLineScript::LateRun(int answers, std::uint64_t delayMicros) {
  for (; answers > 0; answers -= 64) {
    Op(2 | 0x20 | 0x40);
    // Bit 5 makes the delay milliseconds so a run can last seconds: 612,000 µs writes 612.
    const std::uint64_t millis = std::min<std::uint64_t>(delayMicros / 1000, 0xFFFF);
    bytes_.push_back(static_cast<std::uint8_t>(millis));
    bytes_.push_back(static_cast<std::uint8_t>(millis >> 8));
    bytes_.push_back(static_cast<std::uint8_t>(std::min(answers, 64) - 1));
  }
  return *this;
}

CLineScript& CLineScript::KeepOrder() {
  // Answer 0 late by nothing, the entry that makes the line keep its order.
  Op(2 | 0x80);
  // This takes one answer, so entries written after it start one answer later.
  Delay(0);
  return *this;
}

CLineScript& CLineScript::Duplicate() {
  Op(3);
  return *this;
}

CLineScript& CLineScript::Copied(std::uint64_t afterMicros) {
  Op(3 | 0x20);
  const std::uint64_t millis = std::min<std::uint64_t>(afterMicros / 1000, 0xFFFF);
  bytes_.push_back(static_cast<std::uint8_t>(millis));
  bytes_.push_back(static_cast<std::uint8_t>(millis >> 8));
  return *this;
}

CLineScript& CLineScript::Drop() {
  Op(4);
  return *this;
}

CLineScript& CLineScript::Held(int answers) {
  for (; answers > 0; answers -= 64) {
    Op(5);
    bytes_.push_back(static_cast<std::uint8_t>(std::min(answers, 64) - 1));
  }
  return *this;
}

CLineScript& CLineScript::RadioBehind(int replies) {
  if (replies == 0) {
    // A count byte is still needed: the reader reads one before it looks at bit 7, then ignores
    // its value.
    Op(5 | 0x20 | 0x80);
    bytes_.push_back(0);
  }
  for (; replies > 0; replies -= 64) {
    Op(5 | 0x20);
    bytes_.push_back(static_cast<std::uint8_t>(std::min(replies, 64) - 1));
  }
  return *this;
}

CLineScript& CLineScript::Adapter(std::size_t lastBytes, std::uint64_t timerMicros) {
  Op(6);
  // The reader adds 1 after % 8, so lastBytes 1 to 8 read back unchanged.
  bytes_.push_back(static_cast<std::uint8_t>(lastBytes - 1));
  Delay(timerMicros);
  return *this;
}

void CLineScript::Strays(const std::vector<std::uint8_t>& bytes) {
  // Counts 1 to 16 read back unchanged; Around calls this only with a non-empty vector. The bytes
  // go in raw, and Noise applies when they are read.
  bytes_.push_back(static_cast<std::uint8_t>(bytes.size() - 1));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

CLineScript& CLineScript::Around(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
  // A whole-answers entry carries no stray bytes: the answer becomes an entry of its own.
  if (bytes_.empty() || (bytes_[lastOp_] & 7) == 0) Op(7);
  if (!before.empty()) {
    // Before-bytes are written first because the reader reads bit 3's bytes ahead of bit 4's.
    bytes_[lastOp_] |= 0x08;
    Strays(before);
  }
  if (!after.empty()) {
    bytes_[lastOp_] |= 0x10;
    Strays(after);
  }
  return *this;
}
