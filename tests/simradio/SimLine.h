#pragma once
// A line that is not clean between the program and the simulated radio, on
// virtual time: what the radio sends goes out answer by answer (an answer
// is what the radio puts on the line at one instant), and a plan says what
// the line does to each one: brings it whole, splits it with a gap, brings
// it late, surrounds it with stray bytes, brings it twice (back to back or
// a while later), loses it, holds
// it until the program writes again (a radio one request behind), or lets a
// USB adapter hold its last bytes until the next write or its timer. The
// radio itself answers cleanly; its own faults still work underneath.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "SimLink.h"

// What the line does to one answer.
struct LineAnswer {
  enum Kind : std::uint8_t {
    kWhole,      // as the radio sent it
    kSplit,      // the first `bytes` at once, the rest `delay` later
    kLate,       // all of it `delay` late
    kDuplicate,  // twice, back to back
    kCopied,     // whole, and again `delay` later (a line that copies answers)
    kDrop,       // lost
    kHeld,       // held until the program's next write, then ahead of that write's own answer
    kAdapter     // its last `bytes` held by the adapter until the next write, or `delay` (0: no timer)
    // What the radio says by itself, asked nothing (its 'P' at power-up), is
    // never held for the next write: kHeld brings it whole, and kAdapter
    // without a timer passes it on after the usual 16 ms.
  } kind = kWhole;
  std::uint64_t delay = 0;
  std::size_t bytes = 0;
  // Noise the line brings just before and just after the answer (never
  // inside an answer it has split or an adapter holds the end of: then
  // after that answer's last byte).
  std::vector<std::uint8_t> before, after;

  static LineAnswer Whole() { return {}; }
  static LineAnswer Split(std::size_t head, std::uint64_t gap) { return Of(kSplit, gap, head); }
  static LineAnswer Late(std::uint64_t delay) { return Of(kLate, delay, 0); }
  static LineAnswer Duplicate() { return Of(kDuplicate, 0, 0); }
  static LineAnswer Copied(std::uint64_t after) { return Of(kCopied, after, 0); }
  static LineAnswer Drop() { return Of(kDrop, 0, 0); }
  static LineAnswer Held() { return Of(kHeld, 0, 0); }
  static LineAnswer Adapter(std::size_t lastBytes, std::uint64_t timer) { return Of(kAdapter, timer, lastBytes); }
  // The same with stray bytes around the answer.
  LineAnswer Around(std::vector<std::uint8_t> strayBefore, std::vector<std::uint8_t> strayAfter) const {
    LineAnswer a = *this;
    a.before = std::move(strayBefore);
    a.after = std::move(strayAfter);
    return a;
  }

private:
  static LineAnswer Of(Kind kind, std::uint64_t delay, std::size_t bytes) {
    LineAnswer a;
    a.kind = kind;
    a.delay = delay;
    a.bytes = bytes;
    return a;
  }
};

class CSimLine : public CSimLink {
public:
  CSimLine(CSimRadio& radio, CVirtualClock& clock) : CSimLink(radio, clock) {}

  // What the line does to the radio's answer numbered `answer` (counted from
  // 0, every answer the radio gives); answers not planned come whole.
  void Plan(int answer, LineAnswer what) { plans_[answer] = std::move(what); }
  // The same for `count` answers in a row from `first` (a radio one request
  // behind for a stretch: kHeld).
  void PlanRun(int first, int count, const LineAnswer& what);
  // A late answer delays every answer after it, as a cable does, where
  // otherwise later answers may overtake it.
  void KeepOrder() { keepOrder_ = true; }
  // How many answers the radio has given so far, and when each came.
  int Answers() const { return static_cast<int>(answerTimes_.size()); }
  const std::vector<std::uint64_t>& AnswerTimes() const { return answerTimes_; }
  // How many bytes the program had written when each answer came (what
  // Sent() held then), to tell which request an answer belongs to.
  const std::vector<std::size_t>& AnswerAfterSent() const { return answerAfterSent_; }
  // When the line last did anything but bring an answer whole (the end of
  // it: a late answer's arrival, a held one's release); nothing when never.
  std::optional<std::uint64_t> LastFault() const { return lastFault_; }

  void Close() override;

protected:
  void Pull() override;
  std::optional<std::uint64_t> NextEvent() const override;
  void WriteStarting() override;
  void WriteDone() override;

private:
  // toWrite: the answer to the write just done, not one the radio gave by itself.
  void TakeAnswer(std::vector<std::uint8_t> answer, bool toWrite);
  static constexpr std::uint64_t kUsualAdapterTimer = 16'000;
  void Put(const std::vector<std::uint8_t>& bytes, std::uint64_t at);
  void PutStrays(const std::vector<std::uint8_t>& bytes, std::uint64_t at);
  void ReleaseDue();
  void ReleaseAdapter();

  std::map<int, LineAnswer> plans_;
  bool keepOrder_ = false;
  std::vector<std::uint64_t> answerTimes_;
  std::vector<std::size_t> answerAfterSent_;
  std::optional<std::uint64_t> lastFault_;
  void NoteFault(std::uint64_t at) { lastFault_ = std::max(lastFault_.value_or(0), at); }
  bool writing_ = false;
  // The radio's answer to the write under way: it goes on once the write is done.
  std::vector<std::uint8_t> answerToWrite_;
  std::vector<std::uint8_t> heldForWrite_;
  std::vector<std::uint8_t> adapter_;
  std::optional<std::uint64_t> adapterTimer_;
  // When the last answer the line split has all come.
  std::uint64_t incompleteUntil_ = 0;
  // Bytes on their way, in time order.
  std::deque<std::pair<std::uint64_t, std::uint8_t>> onTheWay_;
};
