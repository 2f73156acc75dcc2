#include "SimLine.h"

#include <algorithm>
#include <iterator>

void CSimLine::PlanRun(int first, int count, const LineAnswer& what) {
  for (int i = first; i < first + count; ++i) plans_[i] = what;
}

void CSimLine::Close() {
  CSimLink::Close();
  // What was on its way goes nowhere once the port is closed.
  onTheWay_.clear();
  answerToWrite_.clear();
  heldForWrite_.clear();
  adapter_.clear();
  adapterTimer_.reset();
  incompleteUntil_ = 0;
}

void CSimLine::Put(const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  if (keepOrder_ && !onTheWay_.empty()) at = std::max(at, onTheWay_.back().first);
  // After everything due at the same time or earlier, so the line keeps the order it was given.
  auto it = onTheWay_.end();
  while (it != onTheWay_.begin() && std::prev(it)->first > at) --it;
  for (const std::uint8_t b : bytes) it = std::next(onTheWay_.insert(it, {at, b}));
}

void CSimLine::ReleaseDue() {
  const std::uint64_t now = clock_.NowMicros();
  while (!onTheWay_.empty() && onTheWay_.front().first <= now) {
    incoming_.push_back(onTheWay_.front().second);
    onTheWay_.pop_front();
  }
}

void CSimLine::ReleaseAdapter() {
  adapterTimer_.reset();
  if (adapter_.empty()) return;
  NoteFault(clock_.NowMicros());
  Put(adapter_, clock_.NowMicros());
  adapter_.clear();
}

void CSimLine::TakeAnswer(std::vector<std::uint8_t> answer, bool toWrite) {
  const std::uint64_t now = clock_.NowMicros();
  const int number = Answers();
  answerTimes_.push_back(now);
  answerAfterSent_.push_back(Sent().size());
  // The adapter passes on what it held before it takes more.
  ReleaseAdapter();
  LineAnswer what;
  if (const auto it = plans_.find(number); it != plans_.end()) what = it->second;
  // What the radio says by itself (its 'P' at power-up) answers no request:
  // nothing holds it for the next one, and an adapter passes it on at its usual timer.
  if (!toWrite && what.kind == LineAnswer::kHeld) what.kind = LineAnswer::kWhole;
  if (!toWrite && what.kind == LineAnswer::kAdapter && what.delay == 0) what.delay = kUsualAdapterTimer;
  const bool fault = what.kind != LineAnswer::kWhole || !what.before.empty() || !what.after.empty();
  if (fault) NoteFault(now);

  const std::size_t size = answer.size();
  const auto at = [&answer](std::size_t n) { return answer.begin() + static_cast<std::ptrdiff_t>(n); };
  std::uint64_t headAt = now;
  std::uint64_t lastAt = now;
  if (what.kind == LineAnswer::kLate) headAt = lastAt = now + what.delay;
  if (what.kind != LineAnswer::kHeld) PutStrays(what.before, headAt);
  switch (what.kind) {
    case LineAnswer::kWhole:
    case LineAnswer::kLate:
      Put(answer, headAt);
      break;
    case LineAnswer::kSplit: {
      const std::size_t cut = size < 2 ? size : std::clamp<std::size_t>(what.bytes, 1, size - 1);
      Put(std::vector<std::uint8_t>(answer.begin(), at(cut)), now);
      lastAt = now + what.delay;
      Put(std::vector<std::uint8_t>(at(cut), answer.end()), lastAt);
      if (cut < size) incompleteUntil_ = std::max(incompleteUntil_, lastAt);
      break;
    }
    case LineAnswer::kDuplicate:
      Put(answer, now);
      Put(answer, now);
      break;
    case LineAnswer::kCopied:
      Put(answer, now);
      lastAt = now + what.delay;
      Put(answer, lastAt);
      break;
    case LineAnswer::kDrop:
      break;
    case LineAnswer::kHeld:
      // The stray bytes are the line's, not the radio's: they come now.
      PutStrays(what.before, now);
      heldForWrite_.insert(heldForWrite_.end(), answer.begin(), answer.end());
      break;
    case LineAnswer::kAdapter: {
      const std::size_t kept = std::min(what.bytes, size);
      Put(std::vector<std::uint8_t>(answer.begin(), at(size - kept)), now);
      adapter_.assign(at(size - kept), answer.end());
      if (what.delay > 0 && !adapter_.empty()) adapterTimer_ = now + what.delay;
      break;
    }
  }
  PutStrays(what.after, lastAt);
  if (fault) NoteFault(lastAt);
  ReleaseDue();
}

void CSimLine::PutStrays(const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  if (bytes.empty()) return;
  // Noise never lands inside an answer the line has only half brought, where
  // it could stand in for the rest with a sum that happens to fit: it comes
  // after the rest.
  if (!adapter_.empty()) {
    adapter_.insert(adapter_.end(), bytes.begin(), bytes.end());
    return;
  }
  Put(bytes, std::max(at, incompleteUntil_));
}

void CSimLine::Pull() {
  const std::uint64_t now = clock_.NowMicros();
  radio_.Advance(now);
  auto& out = radio_.Output();
  if (Unplugged()) {
    out.clear();
    return;
  }
  if (!out.empty()) {
    std::vector<std::uint8_t> answer(out.begin(), out.end());
    out.clear();
    if (writing_)
      answerToWrite_.insert(answerToWrite_.end(), answer.begin(), answer.end());
    else
      TakeAnswer(std::move(answer), false);
  }
  if (adapterTimer_ && *adapterTimer_ <= now) ReleaseAdapter();
  ReleaseDue();
}

std::optional<std::uint64_t> CSimLine::NextEvent() const {
  std::optional<std::uint64_t> next = CSimLink::NextEvent();
  auto take = [&next](std::optional<std::uint64_t> at) {
    if (at && (!next || *at < *next)) next = at;
  };
  if (!onTheWay_.empty()) take(onTheWay_.front().first);
  take(adapterTimer_);
  return next;
}

void CSimLine::WriteStarting() {
  writing_ = true;
  ReleaseAdapter();
  ReleaseDue();
}

void CSimLine::WriteDone() {
  writing_ = false;
  // A radio one request behind: the answer it owed goes out ahead of this request's.
  if (!heldForWrite_.empty()) {
    NoteFault(clock_.NowMicros());
    Put(heldForWrite_, clock_.NowMicros());
    heldForWrite_.clear();
  }
  if (!answerToWrite_.empty()) {
    std::vector<std::uint8_t> answer;
    answer.swap(answerToWrite_);
    TakeAnswer(std::move(answer), true);
  }
  ReleaseDue();
}
