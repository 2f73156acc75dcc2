#pragma once
// The clone link: single bytes with fixed time-outs over the single-wire
// programming cable (which echoes every byte sent), and the checksummed
// frame with the four memory commands 0xF0-0xF3.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/CloneStatus.h"
#include "link/LinkClock.h"
#include "link/SerialPort.h"

// Results of the byte primitives and the frame commands.
enum LinkResult : int {
  kLinkOk = 0,
  kLinkFailed = 1,   // the device failed, a wrong byte or a bad sum
  kLinkTimeout = 2,  // no byte within the time-out (RecoverReadByte: Esc)
};

// Results of a whole transfer.
enum TransferResult : int {
  kTransferDone = 0,
  kTransferAborted = 1,  // the user pressed Esc
  kTransferFailed = 2,   // the reason has been shown
};

inline constexpr std::uint8_t kAck = 0x06;
// The longest any drain reads a line that keeps talking: several times a
// block answer's 150 ms, with room for a late answer's quiet wait.
inline constexpr std::uint64_t kDrainLimitMicros = 2'000'000;
// A radio that answers later than this after a request is taken as silent.
inline constexpr std::uint32_t kLateAnswerMillis = 1000;
// How long after a spoiled exchange an answer may still be on its way: until
// then every answer is taken only when nothing follows it (a late answer
// taken for it would be followed by its own).
inline constexpr std::uint64_t kLateAnswerHorizonMicros = 5'000'000;
inline constexpr std::uint8_t kNak = 0x15;

enum CloneCommand : std::uint8_t {
  kCmdReadWord = 0xF0,
  kCmdWriteWord = 0xF1,
  kCmdReadBlock = 0xF2,
  kCmdWriteBlock = 0xF3,
};

// Set after a transfer completed; the commands that run the clone dialog look
// at it when the dialog has closed.
extern bool g_cloneOk;
// The password this program knows the radio by; all zero means none.
extern std::array<std::uint8_t, 8> g_radioPassword;

// Image block b travels as wire block (b - 2) modulo 256: blocks 0 and 1 are
// the EEPROM, which moves as words.
constexpr std::uint8_t WireBlockOf(int imageBlock) { return static_cast<std::uint8_t>(imageBlock - 2); }

// The flash start of the mobile radios that stream their memory.
inline constexpr std::uint32_t kStreamedFlashStart = 0x1DC00;
// The blocks a streamed send pushes, from block 0 on, which its header byte
// also gives: 33, or 37 in manufacturer mode.
int StreamedSendBlocks(bool manufacturerMode);

class CCloneLink {
public:
  // cancel is the user's Esc: set from anywhere, seen at every poll.
  CCloneLink(ISerialPort& port, ILinkClock& clock, const std::atomic<bool>& cancel, ICloneStatus& status);

  ISerialPort& Port() { return port_; }
  ILinkClock& Clock() { return clock_; }
  ICloneStatus& Status() { return status_; }

  // Opens the port; on failure shows "Open err" (with the port's reason on a
  // second line) and returns false.
  bool OpenCommPort();
  void CloseCommPort();

  // One byte, then the pause the radio needs between bytes.
  bool SendByte(std::uint8_t byte);
  // A whole buffer in one write, no pause.
  bool SendBytes(const std::uint8_t* data, std::size_t count);
  int ReadByte(std::uint8_t& byte);
  int ReadByteLong(std::uint8_t& byte);
  // One byte, waiting no later than the deadline on the link's clock (at
  // least a millisecond, so a byte already there is still taken).
  int ReadByteBefore(std::uint8_t& byte, std::uint64_t deadlineMicros);
  // Waits for one byte as long as it takes; kLinkTimeout means Esc.
  int RecoverReadByte(std::uint8_t& byte);
  // True when the user asked to stop.
  bool PollEscape();
  void DelayMicroseconds(std::uint32_t micros);
  void Sleep(std::uint32_t millis);

  int SendFrame(std::uint8_t cmd, std::uint8_t len, const std::uint8_t* data);
  int ReceiveFrame(std::uint8_t cmd, std::uint8_t len, std::uint8_t* data);

  int ReadWord(std::uint8_t address, std::uint16_t& word);
  int WriteWord(std::uint8_t address, std::uint16_t value, bool noVerify);
  // block: 128 bytes.
  int ReadBlock(std::uint8_t wireBlock, std::uint8_t* block);
  // frame: the wire block number, then 128 data bytes.
  int WriteBlock(const std::uint8_t* frame);

  // Reads and drops whatever is still arriving of a garbled reply, until the
  // line has been quiet for a short read time-out, so the next command's
  // reply is not read out of step.
  void DiscardReply();
  // Reads and drops what arrives until the line has been quiet for
  // quietMillis (0: only what has come already). A line that never goes
  // quiet (another device talking on the port) is given up once bytes have
  // kept coming without a pause for talkMicros, and after kDrainLimitMicros
  // in any case; Esc ends the wait at once: no drain holds a transfer. True
  // when the line went quiet; Drained() tells how many bytes it dropped.
  bool DrainInput(std::uint32_t quietMillis, std::uint64_t talkMicros = kDrainLimitMicros);
  std::size_t Drained() const { return drained_; }

  // Answers to the memory commands carry no word or block number, so a late
  // one would be taken for the answer to the next request. This link alone
  // keeps each exchange to its own answer. A request names its command and
  // address here before it goes out: what is left of earlier exchanges is
  // dropped (bytes found there spoil the line as a late answer does), and
  // after a spoiled exchange one for another word or block first waits until
  // the line has been quiet for longer than a slow radio takes to answer.
  void BeginRequest(std::uint8_t command, std::uint8_t address);
  // Ends a request's exchange: clean when its answer came whole and as
  // expected. An unclean exchange leaves its answer owed: possibly on its
  // way. While one is owed (for kLateAnswerHorizonMicros at most), a clean
  // answer is trusted only when nothing follows it within the exchange's
  // read time-out (readMillis):
  // had a late answer been taken for it, its own would follow. Bytes that
  // follow, or that wait before a request, are taken for an owed answer.
  // False when the answer must not be taken (the request is to be asked
  // again).
  // An unclean answer whose frame came whole, command, length and all, only
  // garbled (garbledWhole), was the radio's own and leaves nothing owed.
  bool TrustAnswer(bool clean, std::uint32_t readMillis = kShortReadTimeouts.readTotalConstant,
                   bool garbledWhole = false);
  // Whether an exchange was spoiled since the line was last waited out, so
  // an answer to an earlier request may still come.
  bool LateAnswerDue() const { return lateAnswerDue_; }
  // Bytes nobody asked for came: an answer owed, or noise.
  void Crossed();
  // Whether a spoiled exchange's answer is still owed: until it is seen, a
  // read is taken only once two answers to it agree (a radio one answer
  // behind gives the previous request's first).
  bool AnswerOwed() const { return answersOwed_ > 0; }
  // Waits until the line has been quiet for longer than a slow radio takes
  // to answer, when an answer may still be due (a line that keeps talking
  // is given up after talkMicros).
  void WaitOutLateAnswer(std::uint64_t talkMicros = kDrainLimitMicros);

  // Steps shared by the read and the send.
  // Asks the user to switch the radio off and on and waits for its 'P'.
  // kTransferDone once it came, kTransferAborted on Esc, kTransferFailed when
  // the port failed (the lead message is then shown).
  int AwaitPowerOn(const std::string& line2, int comPortIndex);
  // The polled radio's wake-up: AwaitPowerOn, then the byte that tells it
  // the PC is there, and both status lines cleared. Same results.
  int AwakePolledRadio(const std::string& line2, int comPortIndex);
  // Beeps and shows "Check that lead is" / "connected to COM<n>".
  int ReportLeadFailure(int comPortIndex);
  // Beeps, shows the text in status line 1 and gives kTransferFailed.
  int ReportFailure(const std::string& line1);
  // A failed exchange that the caller will try again: failures (result 1)
  // count against limit and drop what is left of the garbled reply;
  // time-outs count in their own tally against the same limit, so a radio
  // that has gone quiet is not asked for ever. kTransferDone to try again,
  // kTransferFailed with the text shown once the limit is passed.
  int CountRetry(int linkResult, int& failures, int& timeouts, int limit, const std::string& failText);
  // "Receive block %i / %i" and its kin.
  void ShowBlockCounter(const char* format, int block, int total);

private:
  // A memory command's answer result as TrustAnswer takes it.
  int Answered(int result);
  // One read request (0xF0, 0xF2) and its answer of len - 1 data bytes.
  int ReadOnce(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data);
  // The same, asked again while an answer is owed until two agree.
  int ReadMemory(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data);
  // The exchange just ended was spoiled: an answer may still be on its way.
  void Spoiled();
  int ReadOne(const CommTimeouts& timeouts, std::uint8_t& byte);
  // Reads and drops up to count echo bytes.
  void DropEcho(std::size_t count);

  ISerialPort& port_;
  ILinkClock& clock_;
  const std::atomic<bool>& cancel_;
  ICloneStatus& status_;
  bool lateAnswerDue_ = false;
  // The last ReceiveFrame read its frame up to the sum.
  bool frameWhole_ = false;
  // Answers of spoiled exchanges that may still come; until suspectUntil_
  // every answer is checked for one following it while any is owed.
  int answersOwed_ = 0;
  std::uint64_t suspectUntil_ = 0;
  std::size_t drained_ = 0;
  int lastRequest_ = -1;
};
