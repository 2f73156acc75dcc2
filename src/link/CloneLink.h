#pragma once
// The clone link: single bytes with fixed time-outs over the single-wire
// programming cable (which echoes every byte sent), and the checksummed
// frame with the four memory commands 0xF0-0xF3.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/CloneStatus.h"
#include "link/Exchange.h"
#include "link/LinkClock.h"
#include "link/SerialPort.h"
#include "model/SendWrites.h"  // StreamedSendBlocks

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
  // One byte within millis.
  int ReadByteWithin(std::uint8_t& byte, std::uint32_t millis);
  // One byte, waiting no later than the deadline on the link's clock (at
  // least a millisecond, so a byte already there is still taken).
  int ReadByteBefore(std::uint8_t& byte, std::uint64_t deadlineMicros);
  // Waits for one byte as long as it takes; kLinkTimeout means Esc.
  int RecoverReadByte(std::uint8_t& byte);
  // Reads and drops up to count bytes of the cable's echo of what was just
  // written (count at most 17), waiting as the time-outs say. An echo that
  // did not come at all says nothing comes back over the cable (its radio
  // end is loose), and no answer will either: until a byte comes again,
  // echoes are taken as far as they have come, without a wait, so that a
  // try costs its answer's wait and little more. After Esc no echo is
  // waited for.
  void DropEcho(std::size_t count, const CommTimeouts& timeouts);
  // True when the user asked to stop.
  bool PollEscape();
  // From now on Esc is heard from this flag (a window that goes on with the
  // link of the dialog before it has an Esc of its own); the flag heard
  // before, to give back.
  const std::atomic<bool>& HearEscFrom(const std::atomic<bool>& cancel);
  void DelayMicroseconds(std::uint32_t micros);
  void Sleep(std::uint32_t millis);

  int SendFrame(std::uint8_t cmd, std::uint8_t len, const std::uint8_t* data);
  int ReceiveFrame(std::uint8_t cmd, std::uint8_t len, std::uint8_t* data);

  // A read stands on one answer on a clean line, on two agreeing ones
  // while the line is suspect, and always with ReadTrust::kTwoAgreeing.
  int ReadWord(std::uint8_t address, std::uint16_t& word, ReadTrust trust = ReadTrust::kAsTheLineStands);
  int WriteWord(std::uint8_t address, std::uint16_t value, bool noVerify);
  // block: 128 bytes.
  int ReadBlock(std::uint8_t wireBlock, std::uint8_t* block, ReadTrust trust = ReadTrust::kAsTheLineStands);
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
  // What it drops is handed to the discipline: an owed answer, or noise.
  bool DrainInput(std::uint32_t quietMillis, std::uint64_t talkMicros = kDrainLimitMicros);
  // The same, ending as soon as what came pays every answer owed: a wait
  // for an owed answer is over when it came. True then too.
  bool DrainUntilOwedCame(std::uint32_t quietMillis, std::uint64_t talkMicros = kDrainLimitMicros);
  // The same until a whole answer of the last request's shape came, or the
  // line was quiet for quietMillis; quietBefore: the line was quiet when it
  // began (the exchange before it read nothing), so a frame at its start
  // came after a quiet line.
  bool DrainUntilAnAnswer(std::uint32_t quietMillis, bool quietBefore);
  std::size_t Drained() const { return drained_; }

  // Every request of the transfer goes through this one discipline (see
  // Exchange.h), which knows whether an answer may still be on its way and
  // whether the line is to be trusted.
  CExchangeDiscipline& Exchanges() { return exchanges_; }
  const CExchangeDiscipline& Exchanges() const { return exchanges_; }
  // A memory command's request (0xF0-0xF3) is about to go out, naming its
  // word or block: CExchangeDiscipline::Begin with the command's answer shape.
  void BeginRequest(std::uint8_t command, std::uint8_t address, RequestKind kind = RequestKind::kAnswer);
  // Ends it with ReceiveFrame's result, telling the discipline how the
  // answer came; the result as it was.
  int EndRequest(int frameResult);
  // The bytes the last drain read.
  const std::vector<std::uint8_t>& DrainedBytes() const { return drainedBytes_; }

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
  // One read request (0xF0, 0xF2) and its answer of len - 1 data bytes.
  int ReadOnce(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data);
  // The same, asked again until two answers agree when the line is suspect or trust asks it.
  int ReadMemory(std::uint8_t command, std::uint8_t address, std::uint8_t len, std::uint8_t* data, ReadTrust trust);
  int ReadOne(const CommTimeouts& timeouts, std::uint8_t& byte);
  // DrainInput without handing what it read to the discipline.
  enum class DrainEnd { kQuiet, kOwedCame, kAnAnswer };
  bool DrainOnly(std::uint32_t quietMillis, std::uint64_t talkMicros, DrainEnd end = DrainEnd::kQuiet,
                 bool quietBefore = false);

  ISerialPort& port_;
  ILinkClock& clock_;
  const std::atomic<bool>* cancel_;
  ICloneStatus& status_;
  // The last ReceiveFrame read its frame up to the sum, and the bytes it read.
  bool frameWhole_ = false;
  std::vector<std::uint8_t> frameBytes_;
  // The last echo read found nothing, and no byte came since.
  bool echoMissing_ = false;
  std::size_t drained_ = 0;
  std::vector<std::uint8_t> drainedBytes_;
  // Where in drainedBytes_ bytes began after a quiet line.
  std::vector<std::size_t> drainedAfterQuiet_;
  CExchangeDiscipline exchanges_{*this};
};
