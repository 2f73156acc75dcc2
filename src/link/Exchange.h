#pragma once
// The one discipline every request of a transfer goes through: the clone
// link's memory commands, the alignment link's memory commands and command
// set, the streamed send's blocks. Answers carry no word or block number,
// so whether an answer belongs to its request cannot be told by its timing.
//
// The rule every read stands on: a read stands only when the answers in a
// row that agree on its value outnumber every answer that could have come
// in its place with that value, counted across all requests.
//
// What could come is one list (mayCome_): an answer for each request asked
// within kOwedAnswerMicros whose answer has not surely come: its exchange
// was spoiled (time-out, wrong bytes, a garbled frame), or it took an answer
// that may have been another's, so its own is still on its way. Each entry
// says what it may carry (any value, until a read that stood shows it) and
// until when; an entry known to carry another value never counts against a
// read. A read's own earlier asks never count against it (they are its own
// alike); once it stands on a value, the answers still to come for it carry
// that value, and every entry one of its answers could have been may now be
// its own in that entry's place, carrying that value, for as long as the
// read's own could come. A frame that came after a quiet line is surely an
// answer and pays an entry it could be, where dropping one cannot count
// fewer than could come; a line
// that brings frames nobody owes may be copying answers, and then only time
// ends what could come.
//
// Besides, the line is either proven or suspect: any fault (a time-out,
// noise, a garbled answer, two answers that disagree, a late answer) makes
// it suspect, and a run of kProvingReads reads agreeing at the first try
// proves it again. Outside a proven line every read stands only once two
// answers to it agree (more, by the rule above); on a proven line a read
// stands on its first answer when no answer that could come could be it.
// No time alone proves the line: a radio that stays one answer behind never
// proves itself. A request that takes the answer it gets once it came (a
// write, a command) first waits once for a quiet line, or until what is
// owed came, while an answer not yet come is owed.
//
// What the rule stands on, and how each holds on every line the README names:
// - An answer comes within kOwedAnswerMicros of its request, or not at all;
//   except that a radio one answer behind gives each answer with the next
//   request, however long after. So no wait ends the last request's answer
//   on a suspect line: once everything else has lapsed it alone may still
//   come (KeepHeld), carrying what a read of it stood on, and its window
//   starts when the next request goes out. It is then one answer more than
//   the asks it comes among: each ask may have taken the one before's, the
//   last ask's own still to come, so it counts until the line proves itself.
// - A first answer that agrees at the first try is the read's own only if
//   a radio one behind could not have given it: one equal to the last
//   request's answer tells nothing, and only reads whose first answer tells
//   prove the line again. (A radio falls behind or catches up only with a
//   fault: an ask left without its answer, or one that brought two.)
// - A whole frame with a right sum is one answer, unless the rest of an
//   answer cut short (Cut) is in it: such a frame, the rest at its start or
//   at its end, is taken as two answers' pieces, never as an answer, and
//   so is one whose sum is wrong; the other piece is the head of an answer
//   whose rest is still to come. A cut's rest comes after its head, never
//   out of the head's own bytes.
// - A frame of the read's shape read off the line while the read is open,
//   unlike its row's value, came in place of one of its answers and ends
//   the row (UnlikeCameBetween), and so does one already on the line right
//   behind the answer the read would stand on (UnlikeRightBehind): a line
//   that copies an answer right behind what it copies, or a while after it,
//   so that the copy comes just ahead of the read's own answer, is so caught
//   while the line is suspect. A copy that comes while the line seems clean (before any fault,
//   or once it proved itself again) is a whole, well-formed answer that is
//   not the radio's, and no rule can tell it from one: answers carry no
//   address.
// - The program's own waits (a read's start afresh, a wait till what could
//   come lapsed, a quiet line awaited, a read's wait for its ask's late
//   answer, a user who lets the program stand) end by time only what the
//   line may hold, never what a radio one behind holds (above).
//
// Not a premise but what keeps reads quick: an answer that may still come
// counts against every later read of its value for as long as it could
// come, and among alike values (empty blocks) each read that takes one
// may have taken it in place of its own, so it is never known to have
// come. On a line whose unanswered asks have of late been answered after
// all (AnswersComeLate), a read whose ask timed out so waits for that
// answer, until a slow radio's would have come, before it asks again: come
// after a quiet line while only its own request is out, it is the read's
// own, and nothing is left to come.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CCloneLink;

inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kNak = 0x15;
// The longest any drain reads a line that keeps talking: several times a
// block answer's 150 ms, with room for a late answer's quiet wait.
inline constexpr std::uint64_t kDrainLimitMicros = 2'000'000;
// A radio that answers later than this after a request is taken as silent.
inline constexpr std::uint32_t kLateAnswerMillis = 1000;
// How long after its request an answer may still come: longer than any line
// was seen to hold one back.
inline constexpr std::uint64_t kOwedAnswerMicros = 8'000'000;
// Tries a read has, besides its own few, for the answers that could come in
// its place, at the least (more while more could come).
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
  kGarbled,  // a frame whole to its sum, the sum wrong: nobody waits for more, but
             // it may have been another's, and the request's own could still come
  kSpoiled,  // missing, cut short or other bytes: the answer may still come
};

class CExchangeDiscipline {
public:
  // First-try agreements that prove the line again.
  static constexpr int kProvingReads = 16;

  explicit CExchangeDiscipline(CCloneLink& link) : link_(link) {}

  LineState State() const;
  // This transfer has met a fault, whether or not the line has proven itself since.
  bool MetFault() const { return metFault_; }
  // A read stands only on two agreeing answers.
  bool Suspicious() const { return !proven_; }
  // Whether a read asked with this trust may stand on its first answer, as
  // far as the line's state tells (the streamed read, whose blocks come
  // unasked).
  bool OneAnswerStands(ReadTrust trust) const {
    if (trust == ReadTrust::kTwoAgreeing || Suspicious()) return false;
    return trust == ReadTrust::kAsTheLineStands || !metFault_;
  }
  // The same for the read under way, whose first answer is this: no answer
  // that could come in its place could be it, and none of another value is
  // already on the line right behind it (UnlikeRightBehind reads what came).
  bool OneAnswerStands(ReadTrust trust, const std::uint8_t* answer, std::size_t size) {
    return OneAnswerStands(trust) && CouldComeInPlace(answer, size) == 0 && !UnlikeRightBehind(answer, size);
  }
  // The last exchange had its answer whole and in step.
  bool LastClean() const { return lastClean_; }
  // Reads agreed at the first try since the last fault.
  int ProvingRun() const { return run_; }

  // A request is about to go out. What is left of earlier exchanges is read
  // off the line first; while an answer is owed and was not yet waited for,
  // a request other than the last one (`key` tells them apart) waits for
  // the line to be quiet for longer than a slow radio takes to answer, or
  // until every answer owed came. The same request asked again does not
  // wait: an answer owed to it is its own alike. A read (kAgreedRead) never
  // waits: its agreement counts what could come in its place; its asks, the
  // same key again and again, are one read until it stands or another
  // request goes out. The unkey waits after any exchange that was not
  // clean, even when it is asked again. A line that keeps talking is given
  // up after talkMicros.
  void Begin(int key, AnswerShape shape, RequestKind kind = RequestKind::kAnswer,
             std::uint64_t talkMicros = kDrainLimitMicros);
  // Ends the exchange begun last; true when its answer may be taken.
  // bytes: what the exchange read: the whole answer when it came clean
  // (a read's answer is then one of the read's), else the bytes of a
  // spoiled answer, so a frame they begin can still pay what is owed.
  bool End(AnswerCame came, const std::vector<std::uint8_t>& bytes = {});
  // How many answers of this value in a row a read that does not stand on
  // its first answer needs: one more than the answers that could come in
  // its place carrying it, two at least.
  std::size_t AnswersToAgree(const std::uint8_t* answer, std::size_t size) const;
  // Answers of other requests that could still come in the read's place, of any value.
  std::size_t MayComeInPlace() const;
  // The most that could come in the read's place carrying any one value.
  std::size_t MostAlikeInPlace() const;
  // The tries a read has besides its own few: enough to outlast what could
  // come in its place.
  int TriesForAnswersInPlace() const { return std::max(kOwedLimit, static_cast<int>(MayComeInPlace())); }
  // The read under way could not stand within its asks: it ends as one left
  // without standing, and nothing is asked until nothing of its kind could
  // come, so that the read, asked again, counts none of it.
  void StartReadAfresh();
  // A read asked twice or more stood on answers that agreed; firstTry:
  // its first two answers did.
  void Agreed(bool firstTry, const std::uint8_t* answer, std::size_t size);
  // A read stood on its first answer.
  void Stood(const std::uint8_t* answer, std::size_t size);
  // Two answers to one request disagreed.
  void Disagreed();
  // Whether a frame of the read's shape unlike `answer` (the value the
  // read's row holds) was read off the line since the read last asked
  // this: an answer of another value came between those of its row.
  bool UnlikeCameBetween(const std::uint8_t* answer, std::size_t size);
  // The read under way would stand on `answer`: whether what the line
  // already holds (nothing is waited for) has, right behind that answer, a
  // frame of its shape carrying another value, which then came in the place
  // of one of its answers: a copy taken ahead of the read's own.
  bool UnlikeRightBehind(const std::uint8_t* answer, std::size_t size);
  // An answer that owes nothing more came spoiled or not at all (a streamed
  // block, which the radio sends again when asked): the line is suspect.
  void Spoiled();
  // Whether the line's answers that did not come in time have of late come
  // after all, rather than not at all: a read whose ask went unanswered
  // then waits for it (WaitForLateAnswer), where asking on would leave it to
  // come in some later read's place.
  bool AnswersComeLate() const { return lateScore_ > 0; }
  // The read under way waits for its last ask's answer, which did not come
  // in time, until a slow radio's answer would have come (kLateAnswerMillis
  // after the ask): it may come late, or not at all.
  void WaitForLateAnswer();
  // Whether these bytes, come since the last Came, hold a whole answer of
  // the last request's shape.
  bool HoldsAnAnswer(const std::vector<std::uint8_t>& bytes) const;
  // Bytes came that no exchange was reading: the link's drains hand them
  // here. quietBefore: where in them bytes began after the line had been
  // quiet; a frame there is no copy of one that came before it.
  void Came(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& quietBefore = {});
  // Whether these bytes, come since the last Came, would pay every answer
  // owed (some answer is owed).
  bool AllOwedCame(const std::vector<std::uint8_t>& bytes) const;
  // The radio has just been switched on: nothing is waited for, and what
  // came before was no fault of the line's; answers of before that the
  // line still holds may yet come. fresh: the transfer starts here.
  void RadioRestarted(bool fresh);

private:
  using Bytes = std::vector<std::uint8_t>;
  // One thing an answer that could still come may carry, and from when its
  // request went out (it can come until since + kOwedAnswerMicros); no
  // value: anything.
  struct Carries {
    std::optional<Bytes> value;
    std::uint64_t since = 0;
  };
  // An answer that could still come.
  struct MayCome {
    AnswerShape shape;
    int key = 0;               // the request whose ask it was owed to
    bool owed = true;          // no frame it could be came yet: a request may wait for it
    std::uint64_t read = 0;    // the open read it is an ask of (OpenRead::serial), else 0
    // The last request's answer, which a radio one answer behind holds
    // until the next request goes out however long that takes: no time
    // ends it; the next request's going out starts its window.
    bool held = false;
    // A held answer whose next request went out: it may come from there on.
    // It is one answer more than that request's asks: the one each of them
    // took may have been it, and then the last ask's own is what the radio
    // still holds.
    bool released = false;
    // It stands for what a radio one answer behind holds: a line that
    // proves itself is answered in step, and nothing is held.
    bool fromHeld = false;
    std::vector<Carries> carries;
  };
  // The first bytes of an answer cut short, whose rest may still come and
  // join any later frame.
  struct Cut {
    AnswerShape shape;
    Bytes head;
    std::uint64_t since = 0;
    // Its head is the bytes kept of a spoiled answer (carry_): its rest can
    // only come after them.
    bool carried = false;
  };
  // The read under way: its asks, the same request again and again.
  struct OpenRead {
    bool open = false;
    std::uint64_t serial = 0;  // which read of the transfer, from 1
    int key = 0;
    AnswerShape shape;
    std::uint64_t began = 0;
    std::uint64_t lastAsk = 0;
    int asks = 0;
    // The answers that came while it was asked, taken or read off the line
    // after a quiet line; no value: a whole answer whose bytes were not told.
    std::vector<std::optional<Bytes>> answers;
    // Frames of its shape read off the line while it was open, not yet
    // held against its row (UnlikeCameBetween).
    std::vector<Bytes> drained;
    // What a radio one answer behind would give as its first answer: the
    // last request's answer when it opened (CExchangeDiscipline::behind_).
    std::optional<std::pair<AnswerShape, std::optional<Bytes>>> behind;
  };

  void Fault();
  void Owe(AnswerShape shape, bool owed);
  // Drops what can no longer come (what could have come since the read
  // under way began stays).
  void Lapse();
  static bool CouldBe(const MayCome& entry, const std::optional<Bytes>& value, std::uint64_t at);
  static bool Alive(const MayCome& entry, std::uint64_t at);
  // Whether `entry` belongs to an ask of the read under way.
  bool OwnAsk(const MayCome& entry) const;
  // The answers that could come in the read's place carrying `value` (any: none).
  std::size_t CouldComeInPlace(const std::uint8_t* answer, std::size_t size) const;
  std::size_t CouldComeInPlace(const std::optional<Bytes>& value) const;
  // An answer of the shape carrying `value` surely came and was not the
  // read's own: the entry it was (one that could carry it at `at`) is
  // dropped, where dropping one cannot undercount.
  void Paid(AnswerShape shape, const Bytes& value, std::uint64_t at);
  // The read under way ended: stood on `value`, or left without standing.
  void Settle(const std::optional<Bytes>& value);
  // The value an answer frame carries (its data bytes; a lone byte for ACK or NAK).
  static Bytes ValueOf(AnswerShape shape, const std::uint8_t* frame);
  // Waits once for a quiet line while an answer is owed.
  void WaitOut(std::uint64_t talkMicros);
  // When no answer of the shape that could still come can come any more.
  std::uint64_t LapsedAt(AnswerShape shape) const;
  // Asks nothing until no answer of the shape could still come (or Esc).
  void WaitTillLapsed(AnswerShape shape);
  // Walks bytes as the line brought them, from `from` on, calling
  // frame(at, shape) for each whole frame of a shape that could still come;
  // every other byte is noise.
  template <class Frame>
  void Frames(const Bytes& all, const Frame& frame, std::size_t from = 0) const;
  // Whether bytes at `at` make up a whole frame of the shape, sum and all.
  static bool FrameAt(const Bytes& bytes, std::size_t at, AnswerShape shape);
  // Whether a whole frame taken holds the rest of an answer cut short: it
  // is then not one answer; the cut is taken off, and the frame's bytes
  // that are not that rest are left as another answer cut short. Where the
  // rest may be at either end of the frame, the cut stays, and what is left
  // by each reading is a head.
  bool Spliced(const Bytes& frame, Bytes& rest);
  // Bytes read that hold the beginning of a frame of the last request's
  // shape running to their end short of a whole frame: its rest may still
  // come. anywhere: noise may come before it (bytes drained off the line:
  // the first place such a frame could begin); else they begin where the
  // answer was to (what an exchange read).
  void NoteCut(const Bytes& bytes, bool anywhere);
  // The last request's answer may be held by a radio one answer behind: once
  // no other answer could come, it alone could.
  void KeepHeld(std::uint64_t at);
  bool AnyOwed() const;

  CCloneLink& link_;
  bool proven_ = true;
  bool metFault_ = false;
  bool lastClean_ = true;
  int run_ = 0;
  std::vector<MayCome> mayCome_;
  OpenRead read_;
  std::uint64_t reads_ = 0;
  // The line brought a frame nobody could owe: it may copy answers, and
  // no frame pays an entry any more.
  bool copies_ = false;
  // The owed answers were waited for once already.
  bool waitedOut_ = false;
  int lastKey_ = -1;
  AnswerShape lastShape_;
  std::uint64_t lastAsk_ = 0;
  // The last exchange read nothing at all: the line has been quiet since its ask.
  bool nothingCame_ = false;
  // How the answers that did not come in time have ended of late: up for
  // each that came after all, down for each that never came.
  int lateScore_ = 0;
  void LateAnswerCame(bool came) { lateScore_ = std::clamp(lateScore_ + (came ? 1 : -1), -kLateScoreLimit, kLateScoreLimit); }
  static constexpr int kLateScoreLimit = 4;
  // Time reads spent on asks for what could come in their place since
  // nothing could, or since the last wait till it lapsed.
  std::uint64_t spentInPlace_ = 0;
  // Bytes of a spoiled answer kept to be read with what comes next.
  Bytes carry_;
  // Answers cut short whose rest may still come.
  std::vector<Cut> cuts_;
  // What the radio's answer to the last request is: its shape and, when
  // known, its value (none: the radio holds nothing, it was just switched on).
  std::optional<std::pair<AnswerShape, std::optional<Bytes>>> behind_;
};

// The answers of one read that did not stand on its first, for the link
// that asks again: a radio one answer behind gives the previous request's
// first, so the read stands once answers in a row agree, as many as the
// discipline asks, and tells the discipline how they came.
class CReadAgreement {
public:
  explicit CReadAgreement(CExchangeDiscipline& exchanges) : exchanges_(exchanges) {}
  // No answer is held: the read's first, or its first after starting afresh.
  bool Empty() const { return held_.empty(); }
  // An answer came whole; true when the read stands on it.
  bool Take(const std::uint8_t* answer, std::size_t size);
  // An exchange of the read failed: the read did not agree at its first try.
  // No answer came in it, so the answers held before it still count.
  void Broken();
  // The read ran out of asks: once, while anything could come in its place,
  // it waits until nothing can (CExchangeDiscipline::StartReadAfresh) and
  // starts again, nothing it took counting; false when it may not.
  bool StartAfresh();

private:
  CExchangeDiscipline& exchanges_;
  std::vector<std::uint8_t> held_;
  std::size_t inRow_ = 0;  // answers in a row alike held_
  int answers_ = 0;
  bool broken_ = false;
  bool afresh_ = false;
};
