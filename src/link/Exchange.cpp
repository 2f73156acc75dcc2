#include "link/Exchange.h"

#include <algorithm>

#include "link/CloneLink.h"

bool CExchangeDiscipline::FrameAt(const Bytes& bytes, std::size_t at, AnswerShape shape) {
  if (shape.length == 0) return bytes[at] == kAck || bytes[at] == kNak;
  if (bytes.size() - at < shape.Size() || bytes[at] != shape.command || bytes[at + 1] != shape.length) return false;
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i + 1 < shape.Size(); ++i) sum = static_cast<std::uint8_t>(sum + bytes[at + i]);
  return bytes[at + shape.Size() - 1] == sum;
}

CExchangeDiscipline::Bytes CExchangeDiscipline::ValueOf(AnswerShape shape, const std::uint8_t* frame) {
  if (shape.length == 0) return {frame[0]};
  return Bytes(frame + 2, frame + 2 + (shape.length - 1));
}

bool CExchangeDiscipline::Alive(const MayCome& entry, std::uint64_t at) {
  return entry.held || std::any_of(entry.carries.begin(), entry.carries.end(),
                                   [&](const Carries& c) { return c.since + kOwedAnswerMicros > at; });
}

bool CExchangeDiscipline::CouldBe(const MayCome& entry, const std::optional<Bytes>& value, std::uint64_t at) {
  return std::any_of(entry.carries.begin(), entry.carries.end(), [&](const Carries& c) {
    return (entry.held || c.since + kOwedAnswerMicros > at) && (!c.value || !value || *c.value == *value);
  });
}

bool CExchangeDiscipline::OwnAsk(const MayCome& entry) const {
  return read_.open && entry.read == read_.serial;
}

bool CExchangeDiscipline::AnyOwed() const {
  const std::uint64_t now = link_.Clock().NowMicros();
  return std::any_of(mayCome_.begin(), mayCome_.end(), [&](const MayCome& e) { return e.owed && Alive(e, now); });
}

LineState CExchangeDiscipline::State() const {
  if (proven_) return LineState::kClean;
  return AnyOwed() ? LineState::kAnswerOwed : LineState::kRadioBehind;
}

void CExchangeDiscipline::Fault() {
  metFault_ = true;
  run_ = 0;
  proven_ = false;
}

void CExchangeDiscipline::Owe(AnswerShape shape, bool owed) {
  // While a read is open, every exchange is one of its asks.
  mayCome_.push_back({shape, lastKey_, owed, read_.open ? read_.serial : 0, false, false, false, {{std::nullopt, lastAsk_}}});
  if (owed) waitedOut_ = false;
  Fault();
}

void CExchangeDiscipline::KeepHeld(std::uint64_t at) {
  // On a line that proved itself the last request was answered in step:
  // a radio that fell behind there would have left it without an answer.
  if (read_.open || proven_ || lastKey_ < 0 || lastAsk_ + kOwedAnswerMicros > at || !behind_) return;
  if (std::any_of(mayCome_.begin(), mayCome_.end(), [](const MayCome& e) { return e.held; })) return;
  // It carries what the radio answers the last request: the value a read
  // of it stood on, else anything.
  MayCome held{behind_->first, lastKey_, false, 0, true, false, true, {{behind_->second, lastAsk_}}};
  mayCome_.push_back(std::move(held));
}

void CExchangeDiscipline::Lapse() {
  // Whatever could have come since the read under way began could still
  // have been one of its answers.
  const std::uint64_t at = read_.open ? read_.began : link_.Clock().NowMicros();
  KeepHeld(at);
  for (MayCome& e : mayCome_)
    if (!e.held) std::erase_if(e.carries, [&](const Carries& c) { return c.since + kOwedAnswerMicros <= at; });
  std::erase_if(mayCome_, [&](const MayCome& e) {
    if (!e.carries.empty()) return false;
    // Owed to the end: it never came.
    if (e.owed) LateAnswerCame(false);
    return true;
  });
  std::erase_if(cuts_, [&](const Cut& c) { return c.since + kOwedAnswerMicros <= at; });
}

std::size_t CExchangeDiscipline::CouldComeInPlace(const std::optional<Bytes>& value) const {
  const AnswerShape shape = read_.open ? read_.shape : lastShape_;
  const std::uint64_t at = read_.open ? read_.began : link_.Clock().NowMicros();
  return static_cast<std::size_t>(std::count_if(mayCome_.begin(), mayCome_.end(), [&](const MayCome& e) {
    return e.shape == shape && !OwnAsk(e) && CouldBe(e, value, at);
  }));
}

std::size_t CExchangeDiscipline::CouldComeInPlace(const std::uint8_t* answer, std::size_t size) const {
  return CouldComeInPlace(Bytes(answer, answer + size));
}

std::size_t CExchangeDiscipline::MayComeInPlace() const { return CouldComeInPlace(std::nullopt); }

std::size_t CExchangeDiscipline::MostAlikeInPlace() const {
  const AnswerShape shape = read_.open ? read_.shape : lastShape_;
  const std::uint64_t now = link_.Clock().NowMicros();
  // Each value's count takes in those that could carry anything; with no
  // value known, all could carry one.
  std::optional<std::size_t> most;
  for (const MayCome& e : mayCome_)
    if (e.shape == shape)
      for (const Carries& c : e.carries)
        if (c.value && (e.held || c.since + kOwedAnswerMicros > now))
          most = std::max(most.value_or(0), CouldComeInPlace(c.value));
  return most.value_or(MayComeInPlace());
}

std::size_t CExchangeDiscipline::AnswersToAgree(const std::uint8_t* answer, std::size_t size) const {
  return std::max<std::size_t>(2, 1 + CouldComeInPlace(answer, size));
}

void CExchangeDiscipline::Paid(AnswerShape shape, const Bytes& value, std::uint64_t at) {
  std::vector<std::size_t> could;
  for (std::size_t i = 0; i < mayCome_.size(); ++i)
    if (mayCome_[i].shape == shape && CouldBe(mayCome_[i], value, at)) could.push_back(i);
  // Which of them came cannot be told; dropping one leaves a list that
  // counts no less than the truth only when each of the others could carry
  // whatever it could, for as long.
  const auto covers = [](const MayCome& wide, const MayCome& narrow) {
    return std::all_of(narrow.carries.begin(), narrow.carries.end(), [&](const Carries& n) {
      return std::any_of(wide.carries.begin(), wide.carries.end(), [&](const Carries& w) {
        return w.since >= n.since && (!w.value || (n.value && *w.value == *n.value));
      });
    });
  };
  for (const std::size_t c : could) {
    if (std::all_of(could.begin(), could.end(), [&](std::size_t d) { return covers(mayCome_[d], mayCome_[c]); })) {
      mayCome_.erase(mayCome_.begin() + static_cast<std::ptrdiff_t>(c));
      return;
    }
  }
}

void CExchangeDiscipline::Settle(const std::optional<Bytes>& value) {
  if (!read_.open) return;
  // The asks it took besides those a read with nothing in its place takes.
  const int alone = proven_ ? 1 : 2;
  if (value && read_.asks > alone && CouldComeInPlace(value) > 0) {
    const std::uint64_t took = link_.Clock().NowMicros() - read_.began;
    spentInPlace_ += took * static_cast<std::uint64_t>(read_.asks - alone) / static_cast<std::uint64_t>(read_.asks);
  }
  // The read's own asks are counted again below, now that what they carry
  // is known. What a radio one behind held came with the read's first ask:
  // one answer more than its asks may come, the last ask's own being held in
  // its stead. Held for an ask of this read's, it is one of them.
  std::size_t ownOwed = 0;
  int heldOwn = 0;
  std::erase_if(mayCome_, [&](MayCome& e) {
    const bool own = OwnAsk(e);
    if (e.released) {
      e.released = false;
      if (own) ++heldOwn;
    }
    if (own && e.owed) ++ownOwed;
    return own;
  });
  const OpenRead read = std::move(read_);
  read_ = {};
  const auto carry = [&](MayCome& e) {
    const auto same = std::find_if(e.carries.begin(), e.carries.end(), [&](const Carries& c) { return c.value == value; });
    if (same == e.carries.end())
      e.carries.push_back({value, read.lastAsk});
    else
      same->since = std::max(same->since, read.lastAsk);
  };
  int ownMayHaveCome = 0;
  for (const std::optional<Bytes>& answer : read.answers) {
    if (value && answer && *answer != *value) {
      // Not the read's own: another's that could come came.
      Paid(read.shape, *answer, read.began);
      continue;
    }
    ++ownMayHaveCome;
    // It may have been another's instead, whose place the read's own then
    // takes among what could come.
    for (MayCome& e : mayCome_)
      if (e.shape == read.shape && CouldBe(e, answer, read.began)) carry(e);
  }
  for (int i = ownMayHaveCome; i < read.asks + heldOwn; ++i) {
    const bool owed = static_cast<std::size_t>(i - ownMayHaveCome) < ownOwed;
    mayCome_.push_back({read.shape, read.key, owed, 0, false, false, i >= read.asks, {{value, read.lastAsk}}});
  }
  behind_ = {read.shape, value};
}

template <class Frame>
void CExchangeDiscipline::Frames(const Bytes& all, const Frame& frame, std::size_t from) const {
  for (std::size_t at = from; at < all.size();) {
    std::optional<AnswerShape> found;
    if (read_.open && FrameAt(all, at, read_.shape)) found = read_.shape;
    for (const MayCome& e : mayCome_) {
      if (found) break;
      if (FrameAt(all, at, e.shape)) found = e.shape;
    }
    if (!found) {
      ++at;
      continue;
    }
    frame(at, *found);
    at += found->Size();
  }
}

void CExchangeDiscipline::Came(const Bytes& bytes, const std::vector<std::size_t>& quietBefore) {
  Bytes all;
  all.swap(carry_);
  const std::size_t carried = all.size();
  all.insert(all.end(), bytes.begin(), bytes.end());
  if (all.empty()) return;
  const std::uint64_t now = link_.Clock().NowMicros();
  // The rest of an answer cut short that came here joins no later frame, and
  // no frame is read out of it: bytes that run on from it into the next
  // answer's may make one whose sum is right.
  std::size_t rest = 0;
  std::erase_if(cuts_, [&](Cut& c) {
    // A head kept with the carried bytes is not its own rest.
    const std::size_t from = c.carried ? carried : 0;
    c.carried = false;
    const std::size_t need = c.shape.Size() - c.head.size();
    if (from + need > all.size()) return false;
    Bytes whole = c.head;
    whole.insert(whole.end(), all.begin() + static_cast<std::ptrdiff_t>(from),
                 all.begin() + static_cast<std::ptrdiff_t>(from + need));
    if (!FrameAt(whole, 0, c.shape)) return false;
    rest = std::max(rest, from + need);
    return true;
  });
  // Every frame of the read's shape read off the line while it is open
  // counts against its row, also one made of such a rest.
  if (read_.open)
    Frames(all, [&](std::size_t at, AnswerShape shape) {
      if (shape == read_.shape) read_.drained.push_back(ValueOf(shape, all.data() + at));
    });
  // The bytes between whole frames, and after the last.
  std::vector<std::pair<std::size_t, std::size_t>> gaps;
  std::size_t past = rest;
  Frames(all, [&](std::size_t at, AnswerShape shape) {
    if (at > past) gaps.emplace_back(past, at);
    past = at + shape.Size();
    const Bytes value = ValueOf(shape, all.data() + at);
    const auto owed = std::find_if(mayCome_.begin(), mayCome_.end(), [&](const MayCome& e) {
      return e.owed && e.shape == shape && CouldBe(e, value, now);
    });
    if (owed != mayCome_.end()) {
      owed->owed = false;
      LateAnswerCame(true);
    } else if (!read_.open) {
      // An answer nobody owes: the line brings more than was asked. (While
      // a read is under way it may be the read's own, displaced by another's.)
      copies_ = true;
    }
    // A line's copy comes right behind what it copies; a frame after a
    // quiet line is an answer that came.
    const bool afterQuiet =
        at >= carried && std::find(quietBefore.begin(), quietBefore.end(), at - carried) != quietBefore.end();
    if (!afterQuiet || copies_) return;
    if (read_.open)
      read_.answers.push_back(value);
    else
      Paid(shape, value, now);
  }, rest);
  // The first bytes of an answer whose rest is still to come, anywhere
  // between whole frames: its rest may come after a later frame. (What a
  // spoiled exchange read and carried here was looked at when it ended.)
  if (past < all.size()) gaps.emplace_back(past, all.size());
  for (const auto& [from, to] : gaps)
    if (to > carried)
      NoteCut(Bytes(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to)), true);
  // An answer that came late, or noise: either way the line is not to be trusted yet.
  Fault();
}

bool CExchangeDiscipline::AllOwedCame(const Bytes& bytes) const {
  if (!AnyOwed()) return false;
  Bytes all(carry_);
  all.insert(all.end(), bytes.begin(), bytes.end());
  const std::uint64_t now = link_.Clock().NowMicros();
  std::vector<bool> owed;
  for (const MayCome& e : mayCome_) owed.push_back(e.owed && Alive(e, now));
  Frames(all, [&](std::size_t at, AnswerShape shape) {
    const std::optional<Bytes> value = ValueOf(shape, all.data() + at);
    for (std::size_t i = 0; i < mayCome_.size(); ++i) {
      if (owed[i] && mayCome_[i].shape == shape && CouldBe(mayCome_[i], value, now)) {
        owed[i] = false;
        return;
      }
    }
  });
  return std::none_of(owed.begin(), owed.end(), [](bool b) { return b; });
}

void CExchangeDiscipline::WaitOut(std::uint64_t talkMicros) {
  waitedOut_ = true;
  link_.DrainUntilOwedCame(kLateAnswerMillis, talkMicros);
}

std::uint64_t CExchangeDiscipline::LapsedAt(AnswerShape shape) const {
  std::uint64_t until = 0;
  // No wait ends what a radio one answer behind holds.
  for (const MayCome& e : mayCome_)
    if (e.shape == shape && !e.held)
      for (const Carries& c : e.carries) until = std::max(until, c.since + kOwedAnswerMicros);
  return until;
}

void CExchangeDiscipline::WaitTillLapsed(AnswerShape shape) {
  spentInPlace_ = 0;
  const std::uint64_t until = LapsedAt(shape);
  while (link_.Clock().NowMicros() < until && !link_.PollEscape()) {
    const std::uint64_t before = link_.Clock().NowMicros();
    // A drain that ends at once has met a port that fails: the transfer finds out.
    if (!link_.DrainInput(static_cast<std::uint32_t>((until - before + 999) / 1000)) &&
        link_.Clock().NowMicros() == before)
      break;
  }
  Lapse();
}

bool CExchangeDiscipline::HoldsAnAnswer(const Bytes& bytes) const {
  Bytes all(carry_);
  all.insert(all.end(), bytes.begin(), bytes.end());
  for (std::size_t at = 0; at < all.size(); ++at)
    if (FrameAt(all, at, lastShape_)) return true;
  return false;
}

void CExchangeDiscipline::WaitForLateAnswer() {
  const std::uint64_t until = lastAsk_ + 1000ull * kLateAnswerMillis;
  const std::uint64_t now = link_.Clock().NowMicros();
  if (now >= until) return;
  const int before = lateScore_;
  link_.DrainUntilAnAnswer(static_cast<std::uint32_t>((until - now + 999) / 1000), nothingCame_);
  // Nothing came: the answer was lost.
  if (lateScore_ <= before) LateAnswerCame(false);
}

void CExchangeDiscipline::StartReadAfresh() {
  const AnswerShape shape = read_.open ? read_.shape : lastShape_;
  Settle(std::nullopt);
  WaitTillLapsed(shape);
}

void CExchangeDiscipline::Begin(int key, AnswerShape shape, RequestKind kind, std::uint64_t talkMicros) {
  // Bytes nobody asked for: an earlier request's answer, or noise that may
  // have hidden one; the rest of them is read too.
  Lapse();
  link_.DrainInput(0);
  if (link_.Drained() > 0) link_.DrainInput(kShortReadTimeouts.readTotalConstant, talkMicros);
  const bool owing = AnyOwed() && !waitedOut_;
  switch (kind) {
    case RequestKind::kAnswer:
      if (owing && key != lastKey_) WaitOut(talkMicros);
      break;
    case RequestKind::kAgreedRead:
      break;
    case RequestKind::kOwnAnswer:
      if (AnyOwed() || !lastClean_) WaitOut(talkMicros);
      break;
  }
  // Another request ends a read that did not stand: what its asks carry is not known.
  const bool sameRead = read_.open && kind == RequestKind::kAgreedRead && key == read_.key;
  if (read_.open && !sameRead) Settle(std::nullopt);
  if (kind == RequestKind::kAgreedRead && !read_.open) {
    lastShape_ = shape;
    // Once reads asked again for what could come in their place have cost
    // as long as asking nothing until it can no longer come would now,
    // waiting is the better bet: asking never costs much more than a wait.
    if (MostAlikeInPlace() == 0)
      spentInPlace_ = 0;
    else if (link_.Clock().NowMicros() + spentInPlace_ >= LapsedAt(shape))
      WaitTillLapsed(shape);
    read_ = OpenRead{};
    read_.open = true;
    read_.serial = ++reads_;
    read_.key = key;
    read_.shape = shape;
    read_.began = link_.Clock().NowMicros();
    read_.behind = behind_;
  }
  const std::uint64_t now = link_.Clock().NowMicros();
  // What a radio one answer behind held comes with this request, and may
  // be late from here.
  for (MayCome& e : mayCome_) {
    if (!e.held) continue;
    e.held = false;
    e.released = true;
    for (Carries& c : e.carries) c.since = now;
    // Asked again, it is the read's own alike.
    if (read_.open && e.key == read_.key && e.shape == read_.shape) e.read = read_.serial;
  }
  if (read_.open) {
    ++read_.asks;
    read_.lastAsk = now;
  }
  lastKey_ = key;
  lastShape_ = shape;
  lastAsk_ = now;
}

void CExchangeDiscipline::NoteCut(const Bytes& bytes, bool anywhere) {
  // An answer may begin wherever noise left off: in drained bytes, the first
  // place where a frame of the shape could begin and that runs to their end
  // short of a whole frame. (Not every such place: inside an answer over
  // channel records each record starts as a frame does, and the next
  // answer would make any of them whole.)
  if (lastShape_.length == 0) return;
  const std::size_t size = lastShape_.Size();
  const std::size_t last = anywhere ? bytes.size() : std::min<std::size_t>(bytes.size(), 1);
  for (std::size_t at = bytes.size() >= size ? bytes.size() - size + 1 : 0; at < last; ++at) {
    if (bytes[at] != lastShape_.command || (at + 1 < bytes.size() && bytes[at + 1] != lastShape_.length)) continue;
    cuts_.push_back({lastShape_, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end()), lastAsk_});
    return;
  }
}

bool CExchangeDiscipline::Spliced(const Bytes& frame, Bytes& rest) {
  const std::size_t size = lastShape_.Size();
  if (frame.size() < size) return false;
  for (auto c = cuts_.begin(); c != cuts_.end(); ++c) {
    if (c->shape != lastShape_) continue;
    const std::size_t need = size - c->head.size();
    // The rest came first, or after the head of another answer whose own
    // rest is still to come. A frame that is the cut answer whole is one
    // answer by that reading. Where the frame's bytes read both ways it
    // holds pieces: no answer came whole, and the cut may still be waiting.
    struct Reading {
      std::size_t at;
      bool pieces;
    };
    std::vector<Reading> readings;
    for (const std::size_t at : {std::size_t{0}, size - need}) {
      Bytes whole = c->head;
      whole.insert(whole.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                   frame.begin() + static_cast<std::ptrdiff_t>(at + need));
      if (FrameAt(whole, 0, lastShape_))
        readings.push_back({at, !std::equal(whole.begin(), whole.end(), frame.begin())});
    }
    if (std::none_of(readings.begin(), readings.end(), [](const Reading& r) { return r.pieces; })) continue;
    // What is left of the frame by each reading is the head of another
    // answer: the rest it keeps to be read with what comes next, or, left by
    // the rest taken last where the frame reads both ways, a cut of its own.
    const bool bothWays = readings.size() > 1;
    if (!bothWays) cuts_.erase(c);
    for (const Reading& r : readings) {
      Bytes left(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(r.at));
      left.insert(left.end(), frame.begin() + static_cast<std::ptrdiff_t>(r.at + need),
                  frame.begin() + static_cast<std::ptrdiff_t>(size));
      if (bothWays && r.at != 0)
        cuts_.push_back({lastShape_, std::move(left), lastAsk_});
      else
        rest = std::move(left);
    }
    return true;
  }
  return false;
}

bool CExchangeDiscipline::End(AnswerCame came, const Bytes& bytes) {
  lastClean_ = false;
  nothingCame_ = bytes.empty();
  Bytes rest;
  if (came != AnswerCame::kSpoiled && Spliced(bytes, rest)) {
    // The rest of an answer cut short and the first bytes of another made
    // a frame, its sum wrong or happening to be right: no answer came
    // whole, and the other's rest is still to come.
    came = AnswerCame::kSpoiled;
  } else {
    rest = bytes;
  }
  switch (came) {
    case AnswerCame::kSpoiled: {
      Owe(lastShape_, true);
      const std::size_t cuts = cuts_.size();
      NoteCut(rest, false);
      if (cuts_.size() > cuts) cuts_.back().carried = true;
      carry_ = rest;
      if (!read_.open) behind_ = {lastShape_, std::nullopt};
      return false;
    }
    case AnswerCame::kGarbled:
      Owe(lastShape_, false);
      if (!read_.open) behind_ = {lastShape_, std::nullopt};
      return false;
    case AnswerCame::kClean:
      break;
  }
  lastClean_ = true;
  if (read_.open && lastKey_ == read_.key) {
    read_.answers.push_back(bytes.size() >= lastShape_.Size() ? std::optional<Bytes>(ValueOf(lastShape_, bytes.data()))
                                                              : std::nullopt);
    return true;
  }
  behind_ = {lastShape_, bytes.size() >= lastShape_.Size() ? std::optional<Bytes>(ValueOf(lastShape_, bytes.data()))
                                                           : std::nullopt};
  // What a radio one behind held may have been this answer, and this
  // request's own is then held: it stays one that may come.
  for (MayCome& e : mayCome_) e.released = false;
  // An answer a write or a command takes once it came may have been one
  // owed to an earlier request of its kind while two or more are owed to
  // one request (one owed alone cannot pass for a read's agreement): the
  // oldest then stays owed as long as this request's own could come.
  const std::uint64_t now = link_.Clock().NowMicros();
  std::size_t most = 0;
  for (const MayCome& e : mayCome_) {
    if (!e.owed || e.shape != lastShape_ || !Alive(e, now)) continue;
    most = std::max(most, static_cast<std::size_t>(std::count_if(mayCome_.begin(), mayCome_.end(), [&](const MayCome& o) {
                        return o.owed && o.shape == lastShape_ && o.key == e.key && Alive(o, now);
                      })));
  }
  if (most >= 2) {
    const auto oldest = std::find_if(mayCome_.begin(), mayCome_.end(),
                                     [&](const MayCome& e) { return e.owed && e.shape == lastShape_ && Alive(e, now); });
    oldest->carries.push_back({std::nullopt, lastAsk_});
  }
  return true;
}

void CExchangeDiscipline::Stood(const std::uint8_t* answer, std::size_t size) {
  const AnswerShape shape = read_.open ? read_.shape : lastShape_;
  Settle(Bytes(answer, answer + size));
  behind_ = {shape, Bytes(answer, answer + size)};
}

void CExchangeDiscipline::Agreed(bool firstTry, const std::uint8_t* answer, std::size_t size) {
  // A radio one answer behind gives as a read's first answer the last
  // request's: a first answer that could be it tells nothing of the line,
  // and neither counts nor ends the run.
  const auto& behind = read_.open ? read_.behind : behind_;
  const AnswerShape shape = read_.open ? read_.shape : lastShape_;
  const bool tells = !behind || behind->first != shape ||
                     (behind->second && !std::equal(answer, answer + size, behind->second->begin(), behind->second->end()));
  Stood(answer, size);
  if (firstTry && tells && ++run_ >= kProvingReads) {
    proven_ = true;
    std::erase_if(mayCome_, [](const MayCome& e) { return e.fromHeld; });
  }
}

bool CExchangeDiscipline::UnlikeCameBetween(const std::uint8_t* answer, std::size_t size) {
  const bool unlike = read_.open && std::any_of(read_.drained.begin(), read_.drained.end(), [&](const Bytes& d) {
                        return !std::equal(answer, answer + size, d.begin(), d.end());
                      });
  read_.drained.clear();
  return unlike;
}

bool CExchangeDiscipline::UnlikeRightBehind(const std::uint8_t* answer, std::size_t size) {
  if (!read_.open) return false;
  link_.DrainInput(0);
  return std::any_of(read_.drained.begin(), read_.drained.end(),
                     [&](const Bytes& d) { return !std::equal(answer, answer + size, d.begin(), d.end()); });
}

void CExchangeDiscipline::Disagreed() { Fault(); }

void CExchangeDiscipline::Spoiled() { Fault(); }

bool CReadAgreement::Take(const std::uint8_t* answer, std::size_t size) {
  ++answers_;
  // A frame of another value read off the line between the row's answers
  // came in their place: the row ends there.
  const bool between = exchanges_.UnlikeCameBetween(held_.empty() ? answer : held_.data(), held_.empty() ? size : held_.size()) &&
                       !held_.empty();
  if (!held_.empty() && !between && std::equal(answer, answer + size, held_.begin(), held_.end())) {
    if (++inRow_ < exchanges_.AnswersToAgree(answer, size)) return false;
    if (!exchanges_.UnlikeRightBehind(answer, size)) {
      exchanges_.Agreed(!broken_ && answers_ == 2, answer, size);
      return true;
    }
    // Another value came right behind the row's last answer: the row ends,
    // and the next answer begins one.
    exchanges_.Disagreed();
    held_.clear();
    inRow_ = 0;
    return false;
  }
  if (!held_.empty()) exchanges_.Disagreed();
  held_.assign(answer, answer + size);
  inRow_ = 1;
  return false;
}

bool CReadAgreement::StartAfresh() {
  if (afresh_ || exchanges_.MayComeInPlace() == 0) return false;
  afresh_ = true;
  exchanges_.StartReadAfresh();
  held_.clear();
  inRow_ = 0;
  broken_ = true;
  answers_ = 0;
  return true;
}

// An exchange that brought no answer adds none that could agree: the
// answers held still count, and only what the next one carries can end
// their row. The read no longer agrees at the first try.
void CReadAgreement::Broken() { broken_ = true; }

void CExchangeDiscipline::RadioRestarted(bool fresh) {
  // What the line still holds of the radio's answers from before can come
  // after it: what could come stays.
  Settle(std::nullopt);
  // A radio just switched on holds no answer.
  behind_.reset();
  carry_.clear();
  waitedOut_ = false;
  lastKey_ = -1;
  lastClean_ = true;
  if (fresh) {
    proven_ = true;
    metFault_ = false;
    run_ = 0;
    copies_ = false;
    lateScore_ = 0;
  }
}
