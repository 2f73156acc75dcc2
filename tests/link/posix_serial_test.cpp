// The terminal-device port against the simulated radio on a real
// pseudo-terminal. The link's own pauses run on virtual time; only the
// device's I/O is real.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LinkFixture.h"
#include "PatientUser.h"
#include "PtyRadio.h"
#include "ScriptedMessages.h"
#include "SimLink.h"
#include "link/RadioReader.h"
#include "platform/serial/PosixSerialPort.h"

namespace {

struct PtyBench {
  explicit PtyBench(Family family)
      : radio(SimProtocol::kPolled, RadioMemory(family)), pty(radio) {}
  bool Start() {
    if (!pty.Create()) return false;
    pty.Start();
    return true;
  }
  CSimRadio radio;
  CPtyRadio pty;
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  PatientUser user{cancel};
};

// The port asks the driver for low latency; a pseudo-terminal's driver
// refuses, as many do, and the port opens and carries frames all the same.
TEST(PosixSerialPort, FramesTravelOverAPseudoTerminal) {
  PtyBench bench(kMobile);
  ASSERT_TRUE(bench.Start());
  {
    const int fd = ::open(bench.pty.Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    serial_struct serial{};
    EXPECT_NE(ioctl(fd, TIOCGSERIAL, &serial), 0) << "this terminal offers the low-latency setting after all";
    ::close(fd);
  }
  setenv("RP58_COM1", bench.pty.Path().c_str(), 1);
  CPosixSerialPort port(ComPortDevicePath(0));
  unsetenv("RP58_COM1");
  ASSERT_TRUE(port.Open());
  CCloneLink link(port, bench.clock, bench.cancel, bench.status);

  std::uint16_t word = 0;
  ASSERT_EQ(link.ReadWord(124, word), kLinkOk);
  EXPECT_EQ(word >> 8, 0x25);
  std::uint8_t frame[1 + kBlockSize];
  frame[0] = WireBlockOf(60);
  for (std::size_t i = 0; i < kBlockSize; ++i) frame[1 + i] = static_cast<std::uint8_t>(255 - i);
  ASSERT_EQ(link.WriteBlock(frame), kLinkOk);
  std::uint8_t block[kBlockSize];
  ASSERT_EQ(link.ReadBlock(WireBlockOf(60), block), kLinkOk);
  EXPECT_EQ(std::memcmp(block, frame + 1, kBlockSize), 0);
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST(PosixSerialPort, WholeReadOverAPseudoTerminal) {
  PtyBench bench(kPortable);
  ASSERT_TRUE(bench.Start());
  AllocateRadioImage();
  g_isPortable = 0;
  CPosixSerialPort port(bench.pty.Path());
  CCloneLink link(port, bench.clock, bench.cancel, bench.status);
  ReadHooks hooks;
  ASSERT_EQ(ReadFromRadio(link, ReadSettings{}, hooks), kTransferDone);
  bench.pty.Stop();
  EXPECT_EQ(g_isPortable, 1);
  for (int b = 0; b <= 166; ++b) EXPECT_TRUE(SameBlock(g_pRadioImage, bench.radio.Memory().data(), b)) << b;
}

// The benchmark's paced cable: the request reaches the radio only after the
// line time of its four bytes (their echoes with it), and the five bytes of
// the answer follow one line time apart.
TEST(PosixSerialPort, PacedCableTakesEachByteItsLineTimeBothWays) {
  PtyBench bench(kMobile);
  bench.pty.PaceLine(kLineMicrosPerByte9600);
  ASSERT_TRUE(bench.Start());
  CPosixSerialPort port(bench.pty.Path());
  ASSERT_TRUE(port.Open());
  port.SetTimeouts(kLongReadTimeouts);
  const auto lineTime = [](int bytes) {
    return std::chrono::microseconds(static_cast<std::int64_t>(bytes * kLineMicrosPerByte9600));
  };
  const std::uint8_t request[4] = {kCmdReadWord, 2, 124, static_cast<std::uint8_t>(kCmdReadWord + 2 + 124)};
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(port.Write(request, sizeof request), 4);
  std::uint8_t got[9] = {};
  ASSERT_EQ(port.Read(got, 1), 1);
  const auto firstEcho = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(port.Read(got + 1, 8), 8);
  const auto whole = std::chrono::steady_clock::now() - start;
  bench.pty.Stop();

  EXPECT_EQ(std::memcmp(got, request, sizeof request), 0);
  EXPECT_EQ(got[4], kCmdReadWord);
  EXPECT_EQ(got[5], 3);
  EXPECT_EQ(got[6], 0x25);
  EXPECT_GE(firstEcho, lineTime(1));
  EXPECT_GE(whole, lineTime(9));
  EXPECT_EQ(bench.pty.BytesFromProgram(), 4u);
  EXPECT_EQ(bench.pty.BytesFromRadio(), 5u);
}

// The port takes all that has come in one go; what no read asked for yet
// goes with the close as the driver's queue does, and never reaches the
// next session.
TEST(PosixSerialPort, CloseDropsWhatCameButWasNotRead) {
  PtyBench bench(kMobile);
  ASSERT_TRUE(bench.Start());
  CPosixSerialPort port(bench.pty.Path());
  ASSERT_TRUE(port.Open());
  const std::uint8_t request[4] = {kCmdReadWord, 2, 124, static_cast<std::uint8_t>(kCmdReadWord + 2 + 124)};
  ASSERT_EQ(port.Write(request, sizeof request), 4);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (bench.pty.BytesFromRadio() < 5 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  bench.pty.Stop();  // the echoes and the answer are on their way, nothing more
  // The terminal hands written bytes to the reading side a moment later:
  // wait until all nine are there, so none can come after the close.
  const int watcher = ::open(bench.pty.Path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(watcher, 0);
  int waiting = 0;
  while (::ioctl(watcher, FIONREAD, &waiting) == 0 && waiting < 9 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::close(watcher);
  ASSERT_EQ(waiting, 9);

  port.SetTimeouts(kShortReadTimeouts);
  std::uint8_t byte = 0;
  ASSERT_EQ(port.Read(&byte, 1), 1);
  EXPECT_EQ(byte, kCmdReadWord);
  port.Close();
  ASSERT_TRUE(port.Open());
  port.SetTimeouts(kShortReadTimeouts);
  EXPECT_EQ(port.Read(&byte, 1), 0);
}

TEST(PosixSerialPort, ATalkingLineNobodyReadsStillStopsAtOnce) {
  // Another device talks on the line after the program has let the port go:
  // the terminal fills up, and serving it still stops when asked.
  CSimRadio talker(SimProtocol::kPolled, RadioMemory(kMobile));
  talker.StartSwitchedOff();
  talker.TalkWithoutPause("PING 192.168.1.20: OK\r\n", 10);
  CPtyRadio pty(talker);
  ASSERT_TRUE(pty.Create());
  pty.Start();
  // Some 150 KB: more than the terminal holds.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::future<void> stopped = std::async(std::launch::async, [&pty] { pty.Stop(); });
  const bool atOnce = stopped.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(atOnce) << "serving waited for room on a terminal nobody reads";
  if (!atOnce) {
    // Read the terminal empty until the server has stopped, so a failing test ends.
    CPosixSerialPort reader(pty.Path());
    reader.Open();
    reader.SetTimeouts({0, 0, 10, 0, 0});
    std::uint8_t sink[256];
    while (stopped.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) reader.Read(sink, sizeof sink);
  }
}

TEST(PosixSerialPort, MissingDeviceAndHangUpAreFailures) {
  CPosixSerialPort missing("/nonexistent/ttyS99");
  EXPECT_FALSE(missing.Open());

  auto bench = std::make_unique<PtyBench>(kMobile);
  ASSERT_TRUE(bench->Start());
  CPosixSerialPort port(bench->pty.Path());
  ASSERT_TRUE(port.Open());
  bench.reset();  // the far end goes away, as an unplugged adapter does
  port.SetTimeouts({0, 0, 30'000, 0, 0});
  std::uint8_t byte = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(&byte, 1), -1);
  // A failure is told at once, not after the read time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A read whose deadline went by while it waited (here a signal handler
// holds the reading thread past it) gives up at once instead of waiting on
// for bytes that never come.
TEST(PosixSerialPort, AReadPastItsDeadlineReturnsAtOnce) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  CPosixSerialPort port(ptsname(master));
  ASSERT_TRUE(port.Open());
  port.SetTimeouts({0, 0, 100, 0, 0});
  struct sigaction hold = {};
  struct sigaction before = {};
  hold.sa_handler = [](int) {
    const timespec pause{0, 200'000'000};
    nanosleep(&pause, nullptr);
  };
  sigemptyset(&hold.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &hold, &before), 0);

  std::atomic<bool> reading{false};
  std::promise<int> result;
  std::future<int> got = result.get_future();
  std::thread reader([&] {
    std::uint8_t byte = 0;
    reading = true;
    result.set_value(port.Read(&byte, 1));
  });
  while (!reading) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // inside its wait by now
  pthread_kill(reader.native_handle(), SIGUSR1);
  const bool returned = got.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!returned) ::close(master);  // the hang-up ends the wait, so the test can fail
  reader.join();
  sigaction(SIGUSR1, &before, nullptr);
  ASSERT_TRUE(returned) << "the read still waited twenty seconds after its deadline";
  EXPECT_EQ(got.get(), 0);
  port.Close();
  ::close(master);
}

// "Open err" alone can't tell a missing adapter from one in use or forbidden;
// the device and the system's reason follow on a second line.
TEST(PosixSerialPort, OpenFailureNamesTheDeviceAndTheReason) {
  TempDir dir;
  WriteWholeFile("plain-file", {0});
  ::mkdir("a-folder", 0755);
  struct Row {
    std::string device;
    std::string reason;
  };
  const Row rows[] = {
      {"/nonexistent/ttyS99", "No such file or directory"},
      {dir.File("a-folder"), "Is a directory"},
      {dir.File("plain-file"), "Inappropriate ioctl for device"},
  };
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.device);
    CPosixSerialPort port(row.device);
    CCloneLink link(port, clock, cancel, status);
    ScriptedMessages messages;
    EXPECT_FALSE(link.OpenCommPort());
    EXPECT_EQ(port.OpenFailure(), row.device + ": " + row.reason);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Open err\n" + row.device + ": " + row.reason);
    EXPECT_EQ(messages.shown()[0].caption, "err");
  }

  // The adapter plugged in after a failed try: the old reason is gone.
  PtyBench bench(kMobile);
  ASSERT_TRUE(bench.Start());
  CPosixSerialPort port(dir.File("ttyUSB0"));
  EXPECT_FALSE(port.Open());
  ASSERT_EQ(::symlink(bench.pty.Path().c_str(), "ttyUSB0"), 0);
  ASSERT_TRUE(port.Open());
  EXPECT_EQ(port.OpenFailure(), "");
}

// A line whose far end the test holds: nothing answers unless the test writes
// there, and what the port writes stays unread.
class PosixSerialPortQuietLine : public ::testing::Test {
protected:
  void SetUp() override {
    far_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(far_, 0);
    ASSERT_EQ(grantpt(far_), 0);
    ASSERT_EQ(unlockpt(far_), 0);
    port_ = std::make_unique<CPosixSerialPort>(ptsname(far_));
    ASSERT_TRUE(port_->Open());
  }
  void TearDown() override {
    port_.reset();
    if (far_ >= 0) ::close(far_);
  }

  // Runs `io` on its own thread; a call still waiting after a minute is
  // ended by hanging up the line, so a port that waits on fails instead of
  // hanging the test.
  template <class Io>
  std::pair<int, std::chrono::milliseconds> Timed(Io io) {
    std::promise<int> result;
    std::future<int> got = result.get_future();
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] { result.set_value(io()); });
    if (got.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "still waiting a minute later";
      ::close(far_);
      far_ = -1;
    }
    worker.join();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return {got.get(), took};
  }

  int far_ = -1;
  std::unique_ptr<CPosixSerialPort> port_;
};

// A read waits as long as its time-outs allow for what the radio has not sent
// yet, and not longer: the total grows with the bytes asked for, and once
// bytes have come a silence longer than the interval ends the read.
TEST_F(PosixSerialPortQuietLine, AReadWaitsAsLongAsItsTimeOutsAllowAndNoLonger) {
  struct Case {
    const char* what;
    CommTimeouts timeouts;
    std::size_t sent;  // bytes waiting before the read
    std::size_t asked;
    int result;
    int atLeastMs;
    int belowMs;
  } cases[] = {
      {"silence, a total for each byte", {0, 100, 100, 0, 0}, 0, 4, 0, 450, 2000},
      {"silence, a constant total", {0, 0, 300, 0, 0}, 0, 1, 0, 280, 2000},
      // A total far past the bound: a read that waited it out is told from
      // one that did not however busy the machine is.
      {"three bytes, then silence past the interval", {50, 0, 30'000, 0, 0}, 3, 10, 3, 0, 10'000},
      {"all that was asked has come", {0, 0, 30'000, 0, 0}, 5, 5, 5, 0, 10'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(::write(far_, bytes, c.sent), static_cast<ssize_t>(c.sent));
    port_->SetTimeouts(c.timeouts);
    std::uint8_t got[10] = {};
    const auto [result, took] = Timed([&] { return port_->Read(got, c.asked); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::memcmp(got, bytes, c.sent), 0);
    EXPECT_GE(took.count(), c.atLeastMs);
    EXPECT_LT(took.count(), c.belowMs);
  }
}

// A write the line cannot take (the far end reads nothing and its queue is
// full) gives up at its time-out and tells how much went out, so the link
// reports a failed transfer instead of one that seemed to work.
TEST_F(PosixSerialPortQuietLine, AWriteTheLineCannotTakeTellsHowMuchWentOut) {
  port_->SetTimeouts({0, 0, 0, 0, 200});
  const std::vector<std::uint8_t> data(1 << 20, 0x55);
  const auto [result, took] = Timed([&] { return port_->Write(data.data(), data.size()); });
  EXPECT_GT(result, 0);
  EXPECT_LT(result, static_cast<int>(data.size()));
  EXPECT_GE(took.count(), 150);
  EXPECT_LT(took.count(), 2000);
}

// What the radio sent that no read took yet goes with the close and never
// reaches the next session.
TEST_F(PosixSerialPortQuietLine, CloseDropsWhatNoReadTookYet) {
  const std::uint8_t bytes[3] = {7, 8, 9};
  ASSERT_EQ(::write(far_, bytes, sizeof bytes), 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // through the line discipline
  port_->Close();
  ASSERT_TRUE(port_->Open());
  port_->SetTimeouts(kShortReadTimeouts);
  std::uint8_t got[3] = {};
  EXPECT_EQ(Timed([&] { return port_->Read(got, sizeof got); }).first, 0);
}

// The radio talks at 9600 baud, 8 data bits, no parity, 2 stop bits, without
// flow control, and every byte as it comes.
TEST_F(PosixSerialPortQuietLine, OpenSetsTheRadiosLine) {
  termios tio{};
  ASSERT_EQ(tcgetattr(far_, &tio), 0);
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
  EXPECT_EQ(tio.c_cflag & (PARENB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

TEST(PosixSerialPort, ComPortsOutsideTheSixteenAreCom1) {
  for (const char* variable : {"RP58_COM1", "RP58_COM16"}) unsetenv(variable);
  EXPECT_EQ(ComPortDevicePath(0), "/dev/ttyS0");
  EXPECT_EQ(ComPortDevicePath(15), "/dev/ttyS15");
  EXPECT_EQ(ComPortDevicePath(16), "/dev/ttyS0");
  EXPECT_EQ(ComPortDevicePath(-1), "/dev/ttyS0");
}

}  // namespace
