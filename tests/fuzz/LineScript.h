#pragma once
// The fuzz input's part that drives an unclean line (SimLine.h): what the
// line does to each of the radio's answers, from its first on. Each entry
// starts with an op byte; the low three bits say what, bit 3 and bit 4 that
// stray bytes come before and after the answer (each a count byte, then
// count % 16 + 1 bytes):
//   0 n          n + 1 answers whole (no stray bytes)
//   1 h d d      split after h bytes, the rest d (100 us units, low byte first)
//                later; with bit 6 a count byte n follows: n % 64 + 1 answers
//                in a row split alike (a rest that comes after the read's
//                time-out may join the next answer's first bytes)
//   2 d d        late by d; with bit 5 d counts milliseconds (up to just
//                under the window an answer may still come in, 7.9 s),
//                with bit 6 a count byte n follows the delay: n % 64 + 1
//                answers in a row late by d; bit 7 makes the whole line keep
//                the order of what it brings (a late answer delays every
//                answer behind it)
//   3            duplicated, back to back; with bit 5 d d (milliseconds)
//                follow: the copy comes d after the answer
//   4            dropped
//   5 n          n % 64 + 1 answers each held until the program's next write;
//                with bit 5 the radio itself is one request behind instead:
//                from this answer on it holds each reply until the next
//                request has come, however long after, for n % 64 + 1
//                replies, or with bit 7 for the rest of the transfer (the
//                entries after it go on with the line from the same answer)
//   6 k d d      the adapter holds the last k % 8 + 1 bytes until the next write or d (0: no timer)
//   7            whole (with its stray bytes)
// Once the script is used up the line is clean. Stray bytes never start a
// frame or an answer of either protocol (0x06, 0x15, 0x20-0x3F, 'P',
// 0xF0-0xF3 become 0x00): a line that forges a whole answer out of noise is
// one no program can tell from the radio.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SimLine.h"

class CSimRadio;

// Plans the line, and the radio's own holding of its replies, by the script.
void PlanLineFromScript(CSimLine& line, CSimRadio& radio, const std::uint8_t* script, std::size_t size);
// Whether the line's faults are no denser than one answer in `every`: any
// two answers it does not bring whole (held, late, split, duplicated,
// dropped, held by the adapter, or with stray bytes, or the radio one
// request behind; a held or split run counts each answer) are at least `every` answers apart, none is among the first
// `wholeFirst` (the requests a transfer asks once: its wake-up and
// identification, and a send's reads of the radio's own words before it
// marks the radio not valid), none is held back longer than
// maxDelayMicros, and the line lets a late answer be overtaken (on a line
// that keeps order one late answer holds back every answer behind it).
bool LineFaultsNoDenserThan(const std::uint8_t* script, std::size_t size, int every, int wholeFirst,
                            std::uint64_t maxDelayMicros);
// Whether a copy of an answer that comes a while after it may pass for the
// radio's answer to a later request, which no program can tell from it
// (answers carry no address), as the README says: it is the line's first
// fault, so the line still seems clean when it comes, or the line withholds
// an answer after the one copied (loses it, holds it, brings it late or cut
// short, or the radio gives it a request late), so that a read may stand on
// the copy before its own answer comes.
bool ALaterCopyMayPassForTheRadios(const std::uint8_t* script, std::size_t size);
// What the script does, in words (for reading a reproducer).
std::string DescribeLineScript(const std::uint8_t* script, std::size_t size);

// Writing scripts (for the seeds): each call adds one entry.
class CLineScript {
public:
  CLineScript& Whole(int answers);
  CLineScript& Split(std::size_t head, std::uint64_t gapMicros);
  // `answers` in a row split alike.
  CLineScript& SplitRun(int answers, std::size_t head, std::uint64_t gapMicros);
  CLineScript& Late(std::uint64_t delayMicros);
  // `answers` in a row late by the same delay (whole milliseconds, up to 7.9 s).
  CLineScript& LateRun(int answers, std::uint64_t delayMicros);
  // The line keeps the order of what it brings from the start.
  CLineScript& KeepOrder();
  CLineScript& Duplicate();
  // A copy of the answer `afterMicros` after it (whole milliseconds).
  CLineScript& Copied(std::uint64_t afterMicros);
  CLineScript& Drop();
  CLineScript& Held(int answers);
  // The radio one request behind from here on: for `replies`, or with 0 for
  // the rest of the transfer.
  CLineScript& RadioBehind(int replies = 0);
  CLineScript& Adapter(std::size_t lastBytes, std::uint64_t timerMicros);
  // The last entry's answer gets stray bytes before and after it (0-16 bytes each).
  CLineScript& Around(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
  void Delay(std::uint64_t micros);
  std::vector<std::uint8_t> bytes_;
  void Op(std::uint8_t op);
  void Strays(const std::vector<std::uint8_t>& bytes);
  // Where the last entry's op byte is, for the stray bytes.
  std::size_t lastOp_ = 0;
};
