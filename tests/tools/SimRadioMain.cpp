// rp58-simradio: a radio without a radio. Opens a pseudo-terminal, prints
// its path and serves a data file's image as the radio's memory until
// interrupted, so Read from Radio and Send to Radio can be tried with
// RP58_COM1 pointing at it. With --factory it is an aligned radio of the
// layout the program's factory file (MB925.CFG, MB407.CFG) gives. Enter on
// its terminal switches the radio off and on, as the program asks before a
// streamed send and before an alignment;
// "d" tells what changed in its memory since the last "d" and whether its
// transmitter is keyed (also told when it ends); "l N" loses its next N
// answers, as a bad cable would; "late N" sends its next N answers 400 ms
// late; "stray N" puts stray bytes after its next N answers; "held N" holds
// each of its next N answers until the request after it. --talk puts a
// device on the line that sends text without pause.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PtyRadio.h"
#include "ServedFile.h"
#include "SimRadio.h"
#include "model/RadioImage.h"

namespace {
std::atomic<bool> g_stop{false};
// Ends a turn of serving, so the radio can be looked at or told something
// on this thread.
std::atomic<bool> g_interrupt{false};
std::atomic<bool> g_dump{false};
// Fault lines typed on the terminal ("l N", "late N", "stray N", "held N"), for the
// serving thread to plan.
std::mutex g_faultLinesMutex;
std::vector<std::string> g_faultLines;
void OnSignal(int) {
  g_stop = true;
  g_interrupt = true;
}

// Every byte that changed since `shown`, which then becomes the memory as it is.
void TellChanges(CSimRadio& radio, std::vector<std::uint8_t>& shown) {
  const std::vector<std::uint8_t>& memory = radio.Memory();
  int changed = 0;
  for (std::size_t i = 0; i < memory.size() && i < shown.size(); ++i) {
    if (memory[i] == shown[i]) continue;
    ++changed;
    if (i < 256)
      std::printf("  word %zu %s byte (offset %zu): %02X -> %02X\n", i / 2, i % 2 ? "high" : "low", i, shown[i], memory[i]);
    else
      std::printf("  block %zu offset %zu: %02X -> %02X\n", i / kBlockSize, i % kBlockSize, shown[i], memory[i]);
  }
  std::printf("%d byte(s) changed; transmitter %s\n", changed, radio.Keyed() ? "KEYED" : "not keyed");
  std::fflush(stdout);
  shown = memory;
}

int Usage() {
  std::fprintf(stderr,
               "usage: rp58-simradio [--stream] [--eeprom-end 63|127] [--factory FILE] [--off | --align]\n"
               "                     <file.K58|file.P58>\n"
               "       rp58-simradio --talk\n"
               "  --stream      speak the streamed block protocol (flash start 0x1DC00)\n"
               "  --factory     an aligned radio of the layout a factory file names: EEPROM end 63\n"
               "                or 127, flash start 0x38000 (mobile), 0x1A500, 0x1B400 or 0x1DC00\n"
               "                (portable; a mobile radio of 0x1DC00 streams)\n"
               "                (e.g. bytes 00 00 00 00 7f 00 00 b4 01 00);\n"
               "                give the program the same file as MB925.CFG or MB407.CFG\n"
               "  --eeprom-end  the radio's EEPROM end word for the streamed layout (default 127)\n"
               "  --off         start switched off; it comes on when you press Enter, as the program asks\n"
               "  --align       start switched off; it comes on by itself and says so every 2 s\n"
               "                until the program answers (Alignment without pressing Enter)\n"
               "  --talk        no radio (and no file): a device on the line sends text without pause\n"
               "Press Enter to switch the radio off and on; \"d\" Enter tells what changed in its memory\n"
               "and whether it is keyed; \"l N\" Enter loses its next N answers; \"late N\" Enter sends\n"
               "them 400 ms late; \"stray N\" Enter puts stray bytes after them; \"held N\" Enter holds\n"
               "each until the request after it (N = 0 cancels).\n");
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  bool stream = false;
  bool off = false;
  bool align = false;
  bool talk = false;
  int eepromEnd = 127;
  std::string file;
  std::string factory;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stream") {
      stream = true;
    } else if (arg == "--off") {
      off = true;
    } else if (arg == "--align") {
      align = true;
    } else if (arg == "--talk") {
      talk = true;
    } else if (arg == "--factory" && i + 1 < argc) {
      factory = argv[++i];
    } else if (arg == "--eeprom-end" && i + 1 < argc) {
      eepromEnd = std::atoi(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
      file = arg;
    } else {
      return Usage();
    }
  }
  if ((file.empty() && !talk) || (eepromEnd != 63 && eepromEnd != 127) || (align && (off || stream)) || (talk && (off || align)) ||
      (!factory.empty() && stream))
    return Usage();

  std::unique_ptr<CSimRadio> served;
  if (!factory.empty()) {
    const std::uint32_t flash = FlashStartOfFactoryFile(factory);
    if (flash != 0x38000 && flash != 0x1A500 && flash != 0x1B400 && flash != 0x1DC00) {
      std::fprintf(stderr, "rp58-simradio: %s names no flash start 0x38000, 0x1A500, 0x1B400 or 0x1DC00\n",
                   factory.c_str());
      return 1;
    }
    served = AlignedRadioOfLayout(file, flash, EepromEndOfFactoryFile(factory));
    if (!served && flash == 0x1DC00) {
      std::fprintf(stderr, "rp58-simradio: cannot load %s as a polled radio of flash start 0x1DC00 "
                           "(a mobile radio there streams: serve it with --stream)\n", file.c_str());
      return 1;
    }
  } else if (file.empty()) {
    // Only talk: the memory behind it is never read.
    served = std::make_unique<CSimRadio>(SimProtocol::kPolled, std::vector<std::uint8_t>(kImageBufferSize, 0xFF));
  } else {
    served = RadioServingFile(file, stream ? SimProtocol::kStreamed : SimProtocol::kPolled, eepromEnd);
  }
  if (!served) {
    std::fprintf(stderr, "rp58-simradio: cannot load %s\n", file.c_str());
    return 1;
  }
  CSimRadio& radio = *served;
  // Off until the user switches it on, so the program's request to switch the
  // radio off and on stays on screen until Enter answers it.
  if (off) radio.StartSwitchedOff();
  if (align) radio.ComeOnByItself(1'000'000, 2'000'000);
  if (talk) {
    // It never comes on; the text has a 'P' in it, as a radio's power-up byte.
    radio.StartSwitchedOff();
    radio.TalkWithoutPause("PING 192.168.1.20: OK\r\n", 1'200);
  }
  CPtyRadio pty(radio);
  if (!pty.Create()) {
    std::perror("rp58-simradio: openpty");
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", pty.Path().c_str());
  std::fflush(stdout);
  std::thread keys([&radio] {
    std::string line;
    for (int c; (c = std::getchar()) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      if (line.empty()) {
        radio.RequestPowerCycle();
        std::printf("switched off and on\n");
        std::fflush(stdout);
      } else if (line == "d") {
        g_dump = true;
        g_interrupt = true;
      } else {
        const std::lock_guard lock(g_faultLinesMutex);
        g_faultLines.push_back(line);
        g_interrupt = true;
      }
      line.clear();
    }
  });
  keys.detach();
  std::vector<std::uint8_t> shown = radio.Memory();
  for (;;) {
    pty.Serve(g_interrupt);
    g_interrupt = false;
    if (g_stop) break;
    if (g_dump.exchange(false)) TellChanges(radio, shown);
    std::vector<std::string> lines;
    {
      const std::lock_guard lock(g_faultLinesMutex);
      lines.swap(g_faultLines);
    }
    for (const std::string& line : lines) {
      if (const std::optional<std::string> told = PlanFaultOfTerminalLine(radio, line))
        std::printf("%s\n", told->c_str());
      else
        std::printf("? %s: Enter, d, l N, late N, stray N or held N\n", line.c_str());
      std::fflush(stdout);
    }
  }
  TellChanges(radio, shown);
  return 0;
}
