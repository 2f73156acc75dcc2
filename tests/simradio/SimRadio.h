#pragma once
// A simulated radio for the tests: it holds a memory image and speaks the
// radio's side of the streamed block protocol and of the 0xF0-0xF3 command
// frames, one byte at a time, with faults to inject. It also takes a send:
// words and blocks written with the frames, or streamed blocks after the
// wake-up, with the configuration-block exchange of the older radios. The cable's echo is not
// the radio's business: the links that carry it (SimLink, CPtyRadio) add it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/RadioImage.h"

enum class SimProtocol { kPolled, kStreamed };

enum class SimFault {
  kBadSum,       // the reply's sum is one off
  kBadLength,    // the reply's length byte (streamed: the 0x82 mark) is wrong
  kTruncate,     // the reply stops after its data bytes
  kSilence,      // no reply at all
  kNak,          // a block write is answered 0x15
  kOtherValue,   // a word write is answered with another value than written
  kWrongNumber,  // a streamed block carries a number past the radio's last block
  kAheadNumber,  // a streamed block is the one after it, number and data, as from a radio that skipped one
  kGarbled,      // a frame reply's first data byte arrives changed, its sum that of the bytes sent
  kLate,         // a frame reply comes whole but late (SetLateAnswerDelay), as from a slow radio
  kStray,        // stray bytes follow a frame reply; a streamed block is not taken and
                 // answered with stray bytes only, neither 0x06 nor 0x15
  kHeld,         // a reply is held until the next request has come, then goes out in
                 // front of that request's own reply, as from a radio that answers late
  kDuplicate,    // a reply goes out twice
  kSplit,        // a reply's second half comes 100 ms after its first (unless the plan
                 // gives another pause), as over an adapter that sends in bursts
  kTailHeld,     // a reply's last byte is held until the next request has come, as by a
                 // USB adapter that waits for more before it passes on what it has
  kForged        // a reply comes whole and well formed but is not the radio's own, as an
                 // answer crossed with another request's: a read carries other bytes
                 // (its first data byte changed, the sum to match), a word or block
                 // write is answered as taken but nothing is stored
};

// How many stray bytes a kStray reply brings.
inline constexpr int kSimStrayBytes = 21;

// One write the radio carried out, in order.
struct SimWrite {
  enum Kind { kWord, kBlock, kStreamBlock } kind;
  int address;  // word address; wire block number (kBlock); block number (kStreamBlock)
  std::uint16_t value = 0;  // kWord: the value written
  bool operator==(const SimWrite&) const = default;
};

// Faults of a radio in alignment mode besides the planned replies (a planned
// kNak answers an ACK command 0x15, kSilence leaves it unanswered).
enum class SimAlignFault {
  kNeverBack,    // after '8' the radio never comes back
  kStrayBytes,   // noise on the line while it restarts
  kNakAtPowerUp  // it says 0x15 instead of 'P' when it comes on
};

struct SimFaultPlan {
  SimFault fault;
  int firstReply;  // the radio's replies are counted from 0
  int count;       // how many replies in a row it spoils
  // kLate: how late (0: SetLateAnswerDelay's); kStray: how long after the
  // reply the stray bytes come; kSplit: the pause inside the reply.
  std::uint64_t delay = 0;
};

class CSimRadio {
public:
  using Micros = std::uint64_t;

  // memory: image layout (word a at bytes 2a (low) and 2a + 1 (high), image
  // block b travelling as wire block b - 2). lastEepromBlock and blockCount
  // give the streamed layout: blocks up to lastEepromBlock go out with each
  // word's bytes swapped, block blockCount - 1 is the adjustment block, and
  // the 0xF2 and 0xF3 frames of its command mode number the blocks after the
  // EEPROM from 0, so with 64 EEPROM words block b is wire block b - 1.
  CSimRadio(SimProtocol protocol, std::vector<std::uint8_t> memory, int lastEepromBlock = 1, int blockCount = 58);

  // Starts switched off: it answers nothing until powered on (the cable
  // still echoes what the program sends), then sends 'P' and waits for the
  // wake-up byte. Without this it is already listening.
  void StartSwitchedOff() { state_ = State::kOff; }
  // Powers on this long after the first byte it hears while off, as a
  // technician would when the program asks.
  void PowerOnAfterFirstByte(Micros delay) { autoPowerOn_ = delay; }
  // While it is off the line picks up a stray byte every `every` (never a
  // streamed block header, never 'P'), as a loose or long cable does.
  void NoiseWhileOff(Micros every) {
    noiseEvery_ = every;
    noiseStarted_ = false;
  }
  // Whatever it does, the line brings a byte of this text every `every`, as
  // another device on the chosen port or a receive line that floats does.
  void TalkWithoutPause(std::string text, Micros every) {
    talk_ = std::move(text);
    NoiseWhileOff(every);
  }
  // How long a kLate reply is held back (400 ms unless set).
  void SetLateAnswerDelay(Micros delay) { lateDelay_ = delay; }
  // Every frame reply starts this long after the request, as a radio's own
  // time to answer (none unless set).
  void AnswerAfter(Micros delay) { answerDelay_ = delay; }
  // How many stray bytes it has put on the line.
  int StrayBytes() const { return strayBytes_; }
  void PowerOn(Micros now);
  // The user switches the radio off and on: it comes on at the next Advance.
  // Safe to call from another thread than the one serving the radio.
  void RequestPowerCycle() { powerCycle_ = true; }

  void Plan(const SimFaultPlan& plan) { plans_.push_back(plan); }
  // Its next `count` replies get the fault, in place of any still planned
  // for it (none when count is 0), as the simulator's terminal asks.
  void PlanNext(SimFault fault, int count);
  // Once it has taken this many more blocks (streamed, or written with 0xF3)
  // it answers no more: the cable still echoes, but no frame, 0x06 or 0x15
  // comes, as from a radio that hangs in the middle of a send.
  void FallSilentAfterBlocks(int blocks) { silentAfterBlocks_ = takenBlocks_ + blocks; }
  // The next `times` answers to this block, streamed (its number) or written
  // with 0xF3 (its wire number), get the fault instead of any planned one.
  void FaultOnBlock(int number, SimFault fault, int times) { blockFaults_.push_back({number, fault, times}); }
  // The next `times` answers to a read or write of this word get the fault
  // (with the delay of SimFaultPlan) instead of any planned one.
  void FaultOnWord(int address, SimFault fault, int times, Micros delay = 0) {
    wordFaults_.push_back({address, fault, times, delay});
  }
  // It answers each streamed block this long after taking it, as a radio
  // busy writing its memory does.
  void AnswerStreamBlocksAfter(Micros delay) { streamAnswerDelay_ = delay; }
  // The radio has only these blocks (image block numbers, first to last of
  // each run): a read or write of any other is refused with 0x15, as by a
  // radio whose memory ends before it. Without this it has every block.
  void HasOnlyBlocks(std::vector<std::pair<int, int>> runs) { blockRuns_ = std::move(runs); }
  bool HasBlock(int imageBlock) const;
  // The image blocks asked for that it does not have, in order.
  const std::vector<int>& LackedBlocksAsked() const { return lackedAsked_; }
  // Every write of this word is answered with another value than written,
  // as for a word the radio changes by itself.
  void MisreportWord(int address) { misreported_.push_back(address); }
  // Its EEPROM ends at this word (63 for a 64-word part): a write past it is
  // refused with 0x15 and noted; a read past it is answered from its memory,
  // as the radio answers its model and radio-wide words.
  void EepromEndsAt(int lastWord) { lastEepromWord_ = lastWord; }
  // The words written past its EEPROM, in order.
  const std::vector<int>& LackedWordsWritten() const { return lackedWords_; }

  // A byte from the PC.
  void Receive(std::uint8_t byte, Micros now);
  // Lets timed events (power-on) happen.
  void Advance(Micros now);
  // When the next timed event is due, if any.
  std::optional<Micros> NextEvent() const;
  // What the radio has sent and nobody has taken yet.
  std::deque<std::uint8_t>& Output() { return output_; }

  std::vector<std::uint8_t>& Memory() { return memory_; }
  int Replies() const { return replies_; }
  int StreamedBlocks() const { return streamedBlocks_; }
  // True once the last streamed block was acknowledged.
  bool StreamFinished() const { return streamFinished_; }
  // Every word and block written to the radio, in order.
  const std::vector<SimWrite>& Writes() const { return writes_; }
  // The word at an EEPROM address, as the radio holds it.
  std::uint16_t Word(int address) const;

  // Alignment (SimAlign.cpp). A polled radio enters it with a raw '0' after
  // its 'P'; it then answers the alignment commands of its family.
  void SetFamily(bool portable) { alignPortable_ = portable; }
  void AlignFault(SimAlignFault fault) { alignFaults_.push_back(fault); }
  // How long '8' takes until the radio says 'P' again.
  void SetRestartDelay(Micros delay) { restartDelay_ = delay; }
  // Switched off, it comes on by itself after `delay` and then says 'P'
  // every `every` until the program answers, so a program that opens the
  // port later still sees it power up.
  void ComeOnByItself(Micros delay, Micros every);
  bool Aligning() const { return state_ == State::kAligning || state_ == State::kConfig; }
  // The next `times` unkey commands ('5'; every one when negative) are
  // answered 0x15 (or, silently, not at all) and leave the transmitter keyed.
  void RefuseUnkey(int times, bool silently = false) {
    refusedUnkeys_ = times;
    refuseSilently_ = silently;
  }
  // `after` the transmitter is first keyed, the line starts to bring a byte
  // of this text every `every`, as another device that starts talking on
  // the port.
  void TalkOnceKeyed(std::string text, Micros every, Micros after) {
    talkOnceKeyed_ = std::move(text);
    talkEvery_ = every;
    talkAfterKey_ = after;
  }
  // True between '4' and a '5' it took (or a restart).
  bool Keyed() const { return keyed_; }
  int AlignChannel() const { return alignChannel_; }
  int Restarts() const { return restarts_; }
  // Every alignment command received (command and data, no sum; the
  // portable's raw 0x00 as {0x00}), in order.
  const std::vector<std::vector<std::uint8_t>>& AlignFrames() const { return alignFrames_; }
  // Only the frames of one command.
  std::vector<std::vector<std::uint8_t>> AlignFramesOf(std::uint8_t command) const;
  // When each of AlignFrames() came, on the clock the radio is served by.
  const std::vector<Micros>& AlignFrameTimes() const { return alignFrameTimes_; }

private:
  // kConfig: a streamed radio's command mode for its configuration block;
  // kReceiving: it takes streamed blocks from the PC.
  enum class State { kOff, kWaitingWakeUp, kListening, kStreaming, kConfig, kReceiving, kAligning, kRestarting };

  std::optional<SimFault> PeekFault() const;
  // The fault planned for the reply about to go out; counts the reply.
  std::optional<SimFault> FaultForReply();
  void HandleFrameByte(std::uint8_t byte);
  void AnswerFrame();
  void SendFrame(std::uint8_t cmd, const std::vector<std::uint8_t>& data);
  void SendStreamBlock();
  void ReceiveStreamByte(std::uint8_t byte, Micros now);
  void AnswerStreamBlock(std::uint8_t answer, Micros now);
  void HandleConfigByte(std::uint8_t byte);
  std::uint8_t MemoryByte(std::size_t offset) const;
  // The memory block of wire block 0.
  int FirstFlashBlock() const { return protocol_ == SimProtocol::kStreamed ? lastEepromBlock_ + 1 : 2; }

  SimProtocol protocol_;
  std::vector<std::uint8_t> memory_;
  int lastEepromBlock_;
  int blockCount_;
  State state_ = State::kListening;
  std::optional<Micros> autoPowerOn_;
  std::optional<Micros> powerOnAt_;
  std::optional<Micros> noiseEvery_;
  // The line starts to pick up noise when the radio is first looked at:
  // over a terminal its clock is the machine's, far from zero.
  Micros nextNoise_ = 0;
  bool noiseStarted_ = false;
  int strayBytes_ = 0;
  void AdvanceNoise(Micros now);
  std::vector<SimFaultPlan> plans_;
  std::deque<std::uint8_t> output_;
  std::vector<std::uint8_t> frame_;
  int replies_ = 0;
  int streamBlock_ = 0;
  int streamedBlocks_ = 0;
  int takenBlocks_ = 0;
  std::optional<int> silentAfterBlocks_;
  std::optional<Micros> streamAnswerDelay_;
  struct BlockFault {
    int number;
    SimFault fault;
    int times;
    Micros delay = 0;
  };
  std::vector<BlockFault> blockFaults_;
  std::vector<BlockFault> wordFaults_;
  // The word the reply about to go out carries; -1 for none.
  int replyWord_ = -1;
  // The delay of the fault just taken for a reply.
  Micros faultDelay_ = 0;
  // Replies held until the next request (kHeld).
  std::vector<std::uint8_t> heldForNext_;
  // A request has come: what was held for it goes out first.
  void ReleaseHeld();
  // The fault of a block's answer: its own, else the one planned.
  std::optional<SimFault> FaultForBlock(int number);
  // Bytes held back until their time, in time order.
  std::deque<std::pair<Micros, std::uint8_t>> held_;
  void Hold(std::uint8_t byte, Micros at);
  // Puts a reply out, at once or held back by kLate, followed by stray bytes for kStray.
  void Emit(const std::vector<std::uint8_t>& reply, std::optional<SimFault> fault);
  // Stray bytes, this long after now (0: at once).
  void EmitStray(Micros delay = 0);
  Micros now_ = 0;  // when the byte being handled came
  Micros lateDelay_ = 400'000;
  Micros answerDelay_ = 0;
  std::string talk_;
  bool streamFinished_ = false;
  std::vector<SimWrite> writes_;
  std::vector<int> misreported_;
  std::vector<std::pair<int, int>> blockRuns_;
  std::vector<int> lackedAsked_;
  int lastEepromWord_ = 127;
  std::vector<int> lackedWords_;
  // A block frame for a block it lacks: refused and noted.
  bool RefusesBlock(int imageBlock);
  std::atomic<bool> powerCycle_{false};
  std::size_t restartMatched_ = 0;

  // Alignment (SimAlign.cpp).
  bool HasAlignFault(SimAlignFault fault) const;
  static bool IsAlignCommandByte(std::uint8_t byte) { return byte >= '0' && byte <= '?'; }
  void HandleAlignByte(std::uint8_t byte, Micros now);
  void AnswerAlignFrame();
  void AlignAck();
  void AdvanceAlign(Micros now);
  std::optional<Micros> NextAlignEvent() const;
  // 'P', or 0x15 for a radio with that fault.
  std::uint8_t PowerUpByte() const;
  bool alignPortable_ = false;
  Micros alignNow_ = 0;  // when the byte being handled came
  std::vector<SimAlignFault> alignFaults_;
  Micros restartDelay_ = 500'000;
  std::optional<Micros> restartAt_;
  std::optional<Micros> strayAt_;
  std::optional<Micros> repeatPowerUp_;
  std::optional<Micros> nextPowerUp_;
  bool keyed_ = false;
  int refusedUnkeys_ = 0;
  bool refuseSilently_ = false;
  std::string talkOnceKeyed_;
  Micros talkEvery_ = 0;
  Micros talkAfterKey_ = 0;
  std::optional<Micros> talkAt_;
  std::vector<Micros> alignFrameTimes_;
  int alignChannel_ = 0;
  int restarts_ = 0;
  std::uint8_t work_[4] = {};
  std::uint8_t channelValues_[4] = {};
  std::vector<std::vector<std::uint8_t>> alignFrames_;
};

// The offsets where two memories differ, at most limit of them, as text
// (for failure messages).
std::string Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, std::size_t limit = 8);
