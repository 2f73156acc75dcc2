#include "link/Exchange.h"

#include <algorithm>
#include <iterator>

#include "link/CloneLink.h"

bool CExchangeDiscipline::FrameAt(const std::vector<std::uint8_t>& bytes, std::size_t at, AnswerShape shape) {
  if (shape.length == 0) return bytes[at] == kAck || bytes[at] == kNak;
  if (bytes.size() - at < shape.Size() || bytes[at] != shape.command || bytes[at + 1] != shape.length) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < shape.Size(); ++i) sum = static_cast<std::uint8_t>(sum + bytes[at + i]);
  return bytes[at + shape.Size() - 1] == sum;
}

void CExchangeDiscipline::Fault() {
  metFault_ = true;
  run_ = 0;
  lastAgreed_.clear();
  state_ = owed_.empty() ? LineState::kRadioBehind : LineState::kAnswerOwed;
}

void CExchangeDiscipline::Owe(AnswerShape shape) {
  for (std::deque<Owed>* list : {&owed_, &mayCome_}) {
    if (list->size() == static_cast<std::size_t>(kOwedLimit)) list->pop_front();
    list->push_back({shape, link_.Clock().NowMicros(), lastKey_, false, std::nullopt, false});
  }
  waitedOut_ = false;
  Fault();
}

template <class Paid>
void CExchangeDiscipline::PayFrom(const std::vector<std::uint8_t>& all, std::deque<Owed>& owed, bool& copies,
                                  const Paid& paid) const {
  for (std::size_t at = 0; at < all.size();) {
    const auto it = std::find_if(owed.begin(), owed.end(), [&](const Owed& o) { return FrameAt(all, at, o.shape); });
    if (it == owed.end()) {
      const std::size_t copy = CopyAt(all, at);
      if (copy > 0) copies = true;
      at += copy > 0 ? copy : 1;
      continue;
    }
    paid(at, *it);
    at += it->shape.Size();
    owed.erase(it);
  }
}

void CExchangeDiscipline::Came(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& quietBefore) {
  std::vector<std::uint8_t> all;
  all.swap(carry_);
  const std::size_t carried = all.size();
  all.insert(all.end(), bytes.begin(), bytes.end());
  if (all.empty()) return;
  PayFrom(all, owed_, copies_, [&](std::size_t at, const Owed& paid) {
    // A line's copy comes right behind what it copies; a frame after a quiet
    // line answers one of the requests its shape is owed to, and the answers
    // still to come are one fewer.
    const bool afterQuiet =
        at >= carried && std::find(quietBefore.begin(), quietBefore.end(), at - carried) != quietBefore.end();
    if (!afterQuiet || copies_) return;
    const auto one = std::find_if(mayCome_.begin(), mayCome_.end(),
                                  [&](const Owed& o) { return o.shape == paid.shape && !o.settled; });
    if (one != mayCome_.end()) one->settled = true;
  });
  // An answer that came late, or noise: either way the line is not to be trusted yet.
  Fault();
}

std::size_t CExchangeDiscipline::CopyAt(const std::vector<std::uint8_t>& bytes, std::size_t at) const {
  const auto extra =
      std::find_if(mayCome_.begin(), mayCome_.end(), [&](const Owed& o) { return FrameAt(bytes, at, o.shape); });
  return extra != mayCome_.end() && extra->shape.length > 0 ? extra->shape.Size() : 0;
}

bool CExchangeDiscipline::AllOwedCame(const std::vector<std::uint8_t>& bytes) const {
  if (owed_.empty()) return false;
  std::vector<std::uint8_t> all(carry_);
  all.insert(all.end(), bytes.begin(), bytes.end());
  std::deque<Owed> owed = owed_;
  bool copies = copies_;
  PayFrom(all, owed, copies, [](std::size_t, const Owed&) {});
  return owed.empty();
}

void CExchangeDiscipline::WaitOut(std::uint64_t talkMicros) {
  waitedOut_ = true;
  link_.DrainUntilOwedCame(kLateAnswerMillis, talkMicros);
}

void CExchangeDiscipline::Renew(std::deque<Owed>& list) {
  const auto oldest = std::find_if(list.begin(), list.end(), [&](const Owed& o) { return o.shape == lastShape_; });
  if (oldest == list.end()) return;
  // It stays in its request's count, which then covers this request's own
  // too: a request's count never drops on a guess of which answer was taken.
  const int key = oldest->key;
  list.erase(oldest);
  list.push_back({lastShape_, link_.Clock().NowMicros(), key, false, std::nullopt, true});
}

template <class Which>
std::size_t CExchangeDiscipline::MostToOne(const std::deque<Owed>& list, const Which& which) {
  std::size_t most = 0;
  for (const Owed& owed : list) {
    if (!which(owed)) continue;
    const auto toIt = static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [&](const Owed& o) { return which(o) && o.key == owed.key; }));
    most = std::max(most, toIt);
  }
  return most;
}

std::size_t CExchangeDiscipline::AlikeToOne(const std::deque<Owed>& list, AnswerShape shape) {
  return MostToOne(list, [&](const Owed& o) { return o.shape == shape; });
}

bool CExchangeDiscipline::ToCome(AnswerShape shape) const {
  return std::any_of(mayCome_.begin(), mayCome_.end(), [&](const Owed& o) { return o.shape == shape && !o.settled; });
}

bool CExchangeDiscipline::AnyToCome() const {
  return std::any_of(mayCome_.begin(), mayCome_.end(), [](const Owed& o) { return !o.settled; });
}

std::size_t CExchangeDiscipline::AnswersToAgree() const { return 1 + std::max<std::size_t>(1, AlikeToOneCouldBe()); }

std::size_t CExchangeDiscipline::AlikeToOneCouldBe(const std::uint8_t* answer, std::size_t size) const {
  const std::uint64_t now = link_.Clock().NowMicros();
  return MostToOne(mayComeAtBegin_, [&](const Owed& o) {
    return now - o.since < kOwedAnswerMicros &&
           (answer == nullptr || !o.value ||
            (o.value->size() == size && std::equal(o.value->begin(), o.value->end(), answer)));
  });
}

void CExchangeDiscipline::Known(const std::uint8_t* answer, std::size_t size) {
  for (std::deque<Owed>* list : {&owed_, &mayCome_})
    for (Owed& o : *list)
      if (o.key == lastKey_ && o.since >= keyBegan_ && !o.value && !o.renewed) o.value.emplace(answer, answer + size);
}

void CExchangeDiscipline::Stood(const std::uint8_t* answer, std::size_t size) {
  lastRead_.assign(answer, answer + size);
  Known(answer, size);
}

void CExchangeDiscipline::Lapse() {
  const std::uint64_t now = link_.Clock().NowMicros();
  for (std::deque<Owed>* list : {&owed_, &mayCome_})
    while (!list->empty() && now - list->front().since >= kOwedAnswerMicros) list->pop_front();
  if (owed_.empty() && state_ == LineState::kAnswerOwed)
    state_ = run_ >= kProvingReads && !AnyToCome() ? LineState::kClean : LineState::kRadioBehind;
}

void CExchangeDiscipline::Begin(int key, AnswerShape shape, RequestKind kind, std::uint64_t talkMicros) {
  // Bytes nobody asked for: an earlier request's answer, or noise that may
  // have hidden one; the rest of them is read too.
  Lapse();
  link_.DrainInput(0);
  if (link_.Drained() > 0) link_.DrainInput(kShortReadTimeouts.readTotalConstant, talkMicros);
  const bool owing = !owed_.empty() && !waitedOut_;
  switch (kind) {
    case RequestKind::kAnswer:
      if (owing && key != lastKey_) WaitOut(talkMicros);
      break;
    case RequestKind::kAgreedRead:
      break;
    case RequestKind::kOwnAnswer:
      if (!owed_.empty() || !lastClean_) WaitOut(talkMicros);
      break;
  }
  if (key != lastKey_) {
    mayComeAtBegin_.clear();
    std::copy_if(mayCome_.begin(), mayCome_.end(), std::back_inserter(mayComeAtBegin_),
                 [&](const Owed& o) { return o.shape == shape; });
    keyBegan_ = link_.Clock().NowMicros();
  }
  lastKey_ = key;
  lastShape_ = shape;
}

bool CExchangeDiscipline::End(AnswerCame came, const std::vector<std::uint8_t>& consumed) {
  lastClean_ = false;
  switch (came) {
    case AnswerCame::kSpoiled:
      Owe(lastShape_);
      carry_ = consumed;
      return false;
    case AnswerCame::kGarbled:
      Fault();
      return false;
    case AnswerCame::kClean:
      break;
  }
  if (AlikeToOne(owed_, lastShape_) >= 2) {
    // The answer taken may have been one owed, and this request's own is
    // owed in its place: the oldest is owed from now on. (One answer owed
    // to a request cannot make a read stand on two that agree, nor can
    // answers to different requests, which are not alike: those are not
    // renewed, and lapse in time on a line that loses one now and then.)
    Renew(owed_);
    Renew(mayCome_);
  }
  lastClean_ = true;
  return true;
}

std::size_t CExchangeDiscipline::AnswersToAgree(const std::uint8_t* answer, std::size_t size) const {
  // Both answers could be the previous request's only if one of its kind is
  // still to come besides the one a radio behind gives.
  const bool repeats =
      Suspicious() && ToCome(lastShape_) && std::equal(answer, answer + size, lastRead_.begin(), lastRead_.end());
  return 1 + std::max<std::size_t>(1, AlikeToOneCouldBe(answer, size)) + (repeats ? 1 : 0);
}

void CExchangeDiscipline::Agreed(bool firstTry, const std::uint8_t* answer, std::size_t size) {
  Stood(answer, size);
  std::vector<std::uint8_t> now(answer, answer + size);
  if (firstTry && now != lastAgreed_ && ++run_ >= kProvingReads && !AnyToCome()) state_ = LineState::kClean;
  lastAgreed_ = std::move(now);
}

void CExchangeDiscipline::Disagreed() { Fault(); }

bool CReadAgreement::Take(const std::uint8_t* answer, std::size_t size) {
  ++answers_;
  if (!held_.empty() && std::equal(answer, answer + size, held_.begin(), held_.end())) {
    if (++inRow_ < exchanges_.AnswersToAgree(answer, size)) return false;
    exchanges_.Agreed(!broken_ && answers_ == 2, answer, size);
    return true;
  }
  if (!held_.empty()) exchanges_.Disagreed();
  held_.assign(answer, answer + size);
  inRow_ = 1;
  return false;
}

void CReadAgreement::Broken() {
  held_.clear();
  inRow_ = 0;
  broken_ = true;
}

void CExchangeDiscipline::Spoiled() { Fault(); }

void CExchangeDiscipline::RadioRestarted(bool fresh) {
  owed_.clear();
  mayCome_.clear();
  mayComeAtBegin_.clear();
  if (fresh) copies_ = false;
  carry_.clear();
  waitedOut_ = false;
  lastKey_ = -1;
  lastClean_ = true;
  if (fresh) {
    state_ = LineState::kClean;
    metFault_ = false;
    run_ = 0;
    lastAgreed_.clear();
    lastRead_.clear();
  } else if (state_ == LineState::kAnswerOwed) {
    state_ = LineState::kRadioBehind;
  }
}
