#pragma once
// The one discipline every request of a transfer goes through: the clone
// link's memory commands, the alignment link's memory commands and command
// set, the streamed send's blocks. Answers carry no word or block number,
// so whether an answer belongs to its request cannot be told by its timing;
// the discipline keeps one state per transfer instead:
// - clean: no fault since the line last proved itself; an answer is taken
//   as it comes;
// - answer owed: an exchange was spoiled (time-out, wrong bytes) and its
//   answer may still come. Only a frame of the owed answer's shape
//   (command, length, sum; a lone ACK or NAK for a block write) pays it;
//   noise leaves it owed. A request for another word or block, other than
//   a read that stands on agreeing answers, first waits once for the line
//   to be quiet, or until what is owed came; the request asked again may
//   take the answer owed to it, which is its own alike. The answer stays
//   owed until it came or could no longer come (kOwedAnswerMicros);
// - radio behind: the line has met a fault and has not proven itself since.
// Outside the clean state every read stands only once two answers to it
// agree (more while answers of its kind to one earlier request could
// still come, and one more when it repeats the previous read's answer
// while an answer of its kind is still to come: AnswersToAgree); an
// exchange of the agreement that fails is one of the read's tries, not a
// failure of the read (CCloneLink::ReadMemory); a run of kProvingReads
// reads agreeing at the first try, with no answer still to come, brings
// the line back to clean, and any fault (a time-out, noise, a garbled answer, two answers that
// disagree, a late answer) starts the run again. No time alone lifts it: a radio that stays one answer
// behind never proves itself.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class CCloneLink;

inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
// The longest any drain reads a line that keeps talking: several times a
// block answer's 150 ms, with room for a late answer's quiet wait.
inline constexpr std::uint64_t kDrainLimitMicros = 2'000'000;
// A radio that answers later than this after a request is taken as silent.
inline constexpr std::uint32_t kLateAnswerMillis = 1000;
// How long an answer owed may still come: longer than any line was seen to
// hold one back. Until then the line cannot be clean again, however well it
// answers.
inline constexpr std::uint64_t kOwedAnswerMicros = 8'000'000;
// Owed answers kept at most: a line that loses every answer owes no more
// than a radio could still send.
inline constexpr int kOwedLimit = 8;

// What an answer looks like on the wire.
struct AnswerShape {
  std::uint8_t command = 0;
  std::uint8_t length = 0;  // the frame's length byte; 0: one byte, ACK or NAK
  static constexpr AnswerShape Frame(std::uint8_t command, std::uint8_t length) { return {command, length}; }
  static constexpr AnswerShape AckOrNak() { return {0, 0}; }
  std::size_t Size() const { return length == 0 ? 1u : length + 2u; }
  bool operator==(const AnswerShape&) const = default;
};

enum class LineState { kClean, kAnswerOwed, kRadioBehind };

// What a request's answer is taken as, for whether it waits for answers owed.
enum class RequestKind {
  // An answer taken once it came: an answer owed to an earlier request
  // could pass for it, so the request waits for the line first.
  kAnswer,
  // A read that, while anything is owed, stands only on as many answers in
  // a row agreeing as could come in its place and one more
  // (CReadAgreement): an owed answer taken for it is one of those, so it
  // never waits.
  kAgreedRead,
  // The unkey: its answer must be its own even when it is asked again.
  kOwnAnswer,
};

// How a read is to stand: as the line's state asks; on two agreeing answers
// whatever the state; or, for words something written is computed from, on
// two agreeing answers once the transfer has met a fault, even after the
// line has proven itself (on a clean transfer it costs nothing).
enum class ReadTrust { kAsTheLineStands, kTwoAgreeing, kAgreedOnceFaulted };

// How an exchange's answer came.
enum class AnswerCame {
  kClean,    // whole and as expected (a refusal is an answer in step)
  kGarbled,  // a frame whole to its sum, the sum wrong: the radio's own, owing nothing
  kSpoiled,  // missing, cut short or other bytes: the answer may still come
};

class CExchangeDiscipline {
public:
  // First-try agreements that prove the line again.
  static constexpr int kProvingReads = 16;

  explicit CExchangeDiscipline(CCloneLink& link) : link_(link) {}

  LineState State() const { return state_; }
  // This transfer has met a fault, whether or not the line has proven itself since.
  bool MetFault() const { return metFault_; }
  // A read stands only on two agreeing answers.
  bool Suspicious() const { return state_ != LineState::kClean; }
  // Whether a read asked with this trust stands on its first answer.
  bool OneAnswerStands(ReadTrust trust) const {
    if (trust == ReadTrust::kTwoAgreeing || Suspicious()) return false;
    return trust == ReadTrust::kAsTheLineStands || !metFault_;
  }
  // The last exchange had its answer whole and in step.
  bool LastClean() const { return lastClean_; }
  // Reads agreed at the first try since the last fault.
  int ProvingRun() const { return run_; }

  // A request is about to go out. What is left of earlier exchanges is read
  // off the line first; while an answer is owed and was not yet waited for,
  // a request other than the last one (`key` tells them apart) waits for
  // the line to be quiet for longer than a slow radio takes to answer, or
  // until every answer owed came: an answer that came needs no more quiet.
  // The same request asked again does not wait: an answer owed to it is its
  // own alike, and the answer of its own that then follows is read off the
  // line before the next request and pays what is owed. An agreed read
  // never waits; the unkey waits after any exchange that was not clean,
  // even when it is asked again. A line that keeps talking is given up
  // after talkMicros.
  void Begin(int key, AnswerShape shape, RequestKind kind = RequestKind::kAnswer,
             std::uint64_t talkMicros = kDrainLimitMicros);
  // Ends the exchange begun last; true when its answer may be taken.
  // consumed: the bytes the exchange read of a spoiled answer, so a frame
  // they begin can still pay what is owed.
  bool End(AnswerCame came, const std::vector<std::uint8_t>& consumed = {});
  // How many answers in a row must agree for a read that does not stand on
  // its first: two, and more while answers of its kind to one earlier
  // request could still come, for those, alike since they answer one
  // request asked again, could come one after another in its place and
  // agree with each other. One more than those leaves at least one of the
  // read's own among them. Answers owed to different requests are counted
  // apart: on a line that loses an answer now and then, counting them all
  // would have every read wait for a run of answers it rarely gets.
  std::size_t AnswersToAgree() const;
  // A read asked twice or more stood on answers that agreed; firstTry:
  // its first two answers did. A first-try agreement that repeats the
  // previous read's answer proves nothing (a radio one behind gives it too).
  void Agreed(bool firstTry, const std::uint8_t* answer, std::size_t size);
  // A read stood on its first answer.
  void Stood(const std::uint8_t* answer, std::size_t size);
  // Answers in a row a read must have alike before it stands on this one:
  // AnswersToAgree, counting only the answers owed that could be this one
  // (those to a request whose read stood on another value cannot: the
  // radio answers a request asked again alike), and one more while the
  // line is suspect when it repeats what the previous read stood on, which
  // a radio one behind gives too.
  std::size_t AnswersToAgree(const std::uint8_t* answer, std::size_t size) const;
  // Two answers to one request disagreed.
  void Disagreed();
  // An answer that owes nothing more came spoiled or not at all (a streamed
  // block, which the radio sends again when asked): the line is suspect.
  void Spoiled();
  // Bytes came that no exchange was reading: the link's drains hand them
  // here. quietBefore: where in them bytes began after the line had been
  // quiet; a frame there is no copy of one that came before it.
  void Came(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& quietBefore = {});
  // Whether these bytes, come since the last Came, would pay every answer
  // owed (some answer is owed).
  bool AllOwedCame(const std::vector<std::uint8_t>& bytes) const;
  // The radio has just been switched on: it owes nothing, and what came
  // before was no fault of the line's. fresh: the transfer starts here.
  void RadioRestarted(bool fresh);

private:
  void Fault();
  void Owe(AnswerShape shape);
  // Drops the owed answers that can no longer come.
  void Lapse();
  struct Owed {
    AnswerShape shape;
    std::uint64_t since;
    int key;  // the request it answers
    // A frame of its shape that was no line's copy came: one of its shape
    // came for it, though this one may still come if that was another's.
    bool settled = false;
    // What the request's read stood on, once it stood: the answer that may
    // still come is that, for the radio answers a request asked again alike.
    std::optional<std::vector<std::uint8_t>> value;
    // Owed again after an answer that may have been it was taken for
    // another request's (Renew): it is either's, so its value is never known.
    bool renewed = false;
  };
  // The most answers `which` picks in the list to any one request.
  template <class Which>
  static std::size_t MostToOne(const std::deque<Owed>& list, const Which& which);
  // The most answers of this shape in the list to any one request, which,
  // asked again, gives answers alike.
  static std::size_t AlikeToOne(const std::deque<Owed>& list, AnswerShape shape);
  // Of the answers that could come in the last request's place, from when
  // it was first made, the most to any one request that could still come
  // and could be this answer (any answer: nullptr).
  std::size_t AlikeToOneCouldBe(const std::uint8_t* answer = nullptr, std::size_t size = 0) const;
  // The last request's read stood on this answer: what is owed to it since
  // it was first made, with no other request between, is known.
  void Known(const std::uint8_t* answer, std::size_t size);
  // The oldest of the last request's shape is owed from now on, its value
  // unknown: the answer taken may have been it, and the last request's own
  // is owed in its place.
  void Renew(std::deque<Owed>& list);
  // An answer of the shape may still come that no frame settled: the
  // answers owed of the shape outnumber the frames that came for them.
  bool ToCome(AnswerShape shape) const;
  bool AnyToCome() const;
  // Waits once for a quiet line while an answer is owed.
  void WaitOut(std::uint64_t talkMicros);
  // The size of a frame at `at` of a shape that may still come (a line's
  // copy when none is owed), or 0.
  std::size_t CopyAt(const std::vector<std::uint8_t>& bytes, std::size_t at) const;
  // Walks bytes as the line brought them: each whole frame of a shape in
  // `owed` pays the first answer of that shape (told to `paid`, then taken
  // off the list), a frame of a shape that may still come with none owed is
  // a line's copy (copies then holds), every other byte is noise.
  template <class Paid>
  void PayFrom(const std::vector<std::uint8_t>& all, std::deque<Owed>& owed, bool& copies, const Paid& paid) const;
  // Whether bytes at `at` make up a whole frame of the shape, sum and all.
  static bool FrameAt(const std::vector<std::uint8_t>& bytes, std::size_t at, AnswerShape shape);

  CCloneLink& link_;
  LineState state_ = LineState::kClean;
  bool metFault_ = false;
  bool lastClean_ = true;
  int run_ = 0;
  std::deque<Owed> owed_;
  // Every answer owed that could still come, whether or not a frame of its
  // shape came since: a line that duplicates an answer sends a frame that
  // pays what is still to come. Only time ends these.
  std::deque<Owed> mayCome_;
  // A frame came of a shape that may still come with none owed: the line
  // brings more than was asked, and no frame settles an answer any more.
  bool copies_ = false;
  // The owed answers were waited for once already.
  bool waitedOut_ = false;
  int lastKey_ = -1;
  // When the last request was first made; asked again since, it keeps this.
  std::uint64_t keyBegan_ = 0;
  AnswerShape lastShape_;
  // The answers of the last request's shape that could come in its place,
  // as they were owed when it was first made.
  std::deque<Owed> mayComeAtBegin_;
  // What the last agreed read stood on.
  std::vector<std::uint8_t> lastAgreed_;
  // What the last read stood on, whatever came since.
  std::vector<std::uint8_t> lastRead_;
  // Bytes of a spoiled answer kept to be read with what comes next.
  std::vector<std::uint8_t> carry_;
};

// The answers of one read that did not stand on its first, for the link
// that asks again: a radio one answer behind gives the previous request's
// first, so the read stands once answers in a row agree, as many as the
// discipline asks, and tells the discipline how they came.
class CReadAgreement {
public:
  explicit CReadAgreement(CExchangeDiscipline& exchanges) : exchanges_(exchanges) {}
  // No answer is held: the read's first, or the first after a failed exchange.
  bool Empty() const { return held_.empty(); }
  // An answer came whole; true when the read stands on it.
  bool Take(const std::uint8_t* answer, std::size_t size);
  // An exchange of the read failed: the answers before it prove nothing.
  void Broken();

private:
  CExchangeDiscipline& exchanges_;
  std::vector<std::uint8_t> held_;
  std::size_t inRow_ = 0;  // answers in a row alike held_
  int answers_ = 0;
  bool broken_ = false;
};
