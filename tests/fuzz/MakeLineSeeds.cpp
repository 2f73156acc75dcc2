// rp58-line-seeds <folder>: writes the seeds of fuzz_unclean_line into
// <folder>/unclean_line: a clean line for every engine, and the histories
// that once ended "completed" with a wrong byte or with a wrong cause.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "LineScript.h"

namespace {

// The target's header: engine, layout row, flags, data files, item, values,
// Ok, and the radio's own fault on a block.
enum Engine : std::uint8_t { kPolledRead, kPolledSend, kStreamedRead, kStreamedSend, kAlignStart, kAlignItem };
struct RadioFault {
  std::uint8_t kind = 0;  // 1: not taken, stray bytes for an answer
  std::uint8_t block = 0;
  std::uint8_t times = 0;
  bool alikeWords = false;  // the radio's words 80-119 alike, as unused words are
};
// Rows of the polled layouts (flash 0x38000, 0x1A500, 0x1B400 by EEPROM end
// 127, then 63) and of the streamed ones (127, 63).
constexpr std::uint8_t kMobileBig = 0, kPortable1A5 = 1, kPortable1B4 = 2, kMobileBig63 = 3, kPortable1B4End63 = 5,
                       kStreamed127 = 0, kStreamed63 = 1;
// tests/data in name order: 0-2 and 5 mobile, 3, 4 and 6 portable. The
// first mobile file leaves its blocks 192-253 all FF, as a real radio's
// unused blocks are, with the tune block 254 behind them.
constexpr std::uint8_t kMobileFile = 0x00, kPortableFile = 0x03, kTryPortableFile = 0x06;

void Seed(const std::string& path, Engine engine, std::uint8_t row, bool manufacturer, std::uint8_t files,
          const CLineScript& script, std::uint8_t item = 0, std::uint8_t v1 = 0, std::uint8_t v2 = 0, bool ok = false,
          RadioFault fault = {}) {
  Bytes all{engine,
            row,
            static_cast<std::uint8_t>(manufacturer ? 1 : 0),
            files,
            item,
            v1,
            v2,
            static_cast<std::uint8_t>(ok ? 1 : 0),
            static_cast<std::uint8_t>(fault.kind | (fault.alikeWords ? 0x10 : 0)),
            fault.block,
            static_cast<std::uint8_t>(fault.times == 0 ? 0 : fault.times - 1)};
  all.insert(all.end(), script.Bytes().begin(), script.Bytes().end());
  WriteWholeFile(path, all.data(), all.size());
  std::printf("%s: %zu bytes\n", path.c_str(), all.size());
}

const std::vector<std::uint8_t> kTenZeros(10, 0x00);
const std::vector<std::uint8_t> kNoise{0x5A, 0x00, 0x13, 0x7E};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: rp58-line-seeds <folder>\n"), 2;
  const std::string dir = std::string(argv[1]) + "/unclean_line";
  std::filesystem::create_directories(dir);
  const CLineScript clean;
  Seed(dir + "/clean-polled-read-portable", kPolledRead, kPortable1A5, false, kPortableFile, clean);
  Seed(dir + "/clean-polled-send-mobile", kPolledSend, kMobileBig, false, kMobileFile, clean);
  Seed(dir + "/clean-streamed-read", kStreamedRead, kStreamed63, false, kMobileFile, clean);
  Seed(dir + "/clean-streamed-send", kStreamedSend, kStreamed127, false, kMobileFile, clean);
  Seed(dir + "/clean-align-start-mobile", kAlignStart, kMobileBig, false, kMobileFile, clean);
  Seed(dir + "/clean-align-item-portable", kAlignItem, kPortable1A5, false, kPortableFile, clean, 13, 40, 90, true);

  // 1. Streamed send: an answer lost, stray bytes, then word answers split
  // with their tails 430 ms behind (answer 0 is the radio's 'P', 1-19 its words).
  CLineScript one;
  one.Whole(1).Drop().Around({}, kNoise);
  for (int i = 0; i < 18; ++i) one.Split(2, 430'000);
  Seed(dir + "/history1-streamed-send-split-tails", kStreamedSend, kStreamed127, false, kMobileFile, one);

  // 2. Polled send, portable 0x1A500: word 9's read (answer 12) 990 ms late,
  // the retry's answer followed by ten stray 0x00.
  CLineScript two;
  two.Whole(12).Late(990'000).Around({}, kTenZeros);
  Seed(dir + "/history2-polled-send-late-word", kPolledSend, kPortable1A5, false, kPortableFile, two);

  // 3. A radio one request behind from its 23rd answer on, for long: a
  // portable read in normal and in manufacturer mode, and a send.
  CLineScript three;
  three.Whole(22).Held(400);
  Seed(dir + "/history3-polled-read-one-behind", kPolledRead, kPortable1A5, false, kPortableFile, three);
  Seed(dir + "/history3-polled-read-one-behind-manufacturer", kPolledRead, kPortable1A5, true, kPortableFile, three);
  Seed(dir + "/history3-polled-send-one-behind", kPolledSend, kPortable1A5, false, kPortableFile, three);

  // 4. Alignment start and items, normal mode: short one-behind stretches
  // with stray bytes; an answer whose last byte the adapter holds until the
  // next write; two one-behind stretches around an answer split by 1 ms.
  CLineScript fourA;
  fourA.Whole(6).Held(2).Around({}, kNoise).Whole(9).Held(3).Whole(4).Held(2);
  Seed(dir + "/history4-align-start-one-behind-strays", kAlignStart, kPortable1A5, false, kPortableFile, fourA);
  CLineScript fourB;
  fourB.Whole(8).Adapter(1, 0);
  Seed(dir + "/history4-align-start-adapter", kAlignStart, kPortable1A5, false, kPortableFile, fourB);
  CLineScript fourC;
  fourC.Whole(12).Held(2).Split(2, 1'000).Held(2);
  Seed(dir + "/history4-align-start-split", kAlignStart, kPortable1B4, false, kPortableFile, fourC);
  CLineScript fourD;
  fourD.Whole(1).Held(2).Around({}, kNoise).Whole(2).Held(2);
  Seed(dir + "/history4-align-item-one-behind", kAlignItem, kPortable1A5, false, kPortableFile, fourD, 13, 40, 90, true);

  // 5. Streamed send: a block the radio does not take, answered twice with
  // stray bytes alone, after earlier blocks were acknowledged; blocks 12 and 20.
  for (const std::uint8_t block : {12, 20})
    Seed(dir + "/history5-streamed-send-stray-answers-block" + std::to_string(block), kStreamedSend, kStreamed127,
         false, kMobileFile, clean, 0, 0, 0, false, {1, block, 2});

  // 6. Late answers that agree in another word's place. A run of answers
  // a little later than the wait on a line that keeps order; four late
  // answers among alike words; a send's first answers seconds late; a
  // streamed send's answers late with stray bytes between; an alignment
  // start through bursts of five lost answers.
  const RadioFault alike{0, 0, 0, true};
  CLineScript order;
  order.KeepOrder().Whole(20).LateRun(42, 612'000);
  Seed(dir + "/history6-polled-read-run-612ms-late-in-order", kPolledRead, kPortable1A5, false, kPortableFile, order);
  CLineScript four;
  four.Whole(100);
  for (int i = 0; i < 4; ++i) four.Late(600'000 + 30'000 * i).Whole(2);
  Seed(dir + "/history6-polled-read-alike-words-four-late", kPolledRead, kPortable1A5, false, kPortableFile, four, 0, 0,
       0, false, alike);
  Seed(dir + "/history6-polled-read-alike-words-four-late-mobile", kPolledRead, kMobileBig, true, kMobileFile, four, 0,
       0, 0, false, alike);
  CLineScript sendLate;
  sendLate.Whole(2).LateRun(28, 1'300'000);
  Seed(dir + "/history6-polled-send-first-answers-seconds-late", kPolledSend, kPortable1A5, false, kPortableFile,
       sendLate, 0, 0, 0, false, alike);
  CLineScript streamed;
  for (int i = 0; i < 12; ++i) {
    streamed.Whole(3).Late(300'000 + 35'000 * i);
    if (i % 4 == 0) streamed.Whole(1).Around(kNoise, kNoise);
  }
  Seed(dir + "/history6-streamed-send-late-and-stray", kStreamedSend, kStreamed127, false, kMobileFile, streamed);
  CLineScript bursts;
  for (int b = 0; b < 40; ++b) {
    bursts.Whole(95);
    for (int i = 0; i < 5; ++i) bursts.Drop();
  }
  Seed(dir + "/history6-align-start-bursts-of-five-lost", kAlignStart, kPortable1A5, false, kPortableFile, bursts);
  CLineScript window;
  window.Whole(30).LateRun(3, 7'500'000).Whole(40).Late(6'000'000);
  Seed(dir + "/history6-polled-read-answers-late-most-of-the-window", kPolledRead, kMobileBig, true, kMobileFile,
       window, 0, 0, 0, false, alike);

  // 7. A radio one request behind: it gives each answer with the next
  // request, however long after, so no wait of the program ends what it
  // still holds. Alike empty blocks after a few hundred ms late answers
  // (the wait until these lapse reached while the radio is one behind); a
  // portable and a mobile whose reads wait on a line that keeps order; a
  // streamed send's word reads.
  CLineScript behindBlocks;
  behindBlocks.Whole(130);
  for (int i = 0; i < 42; ++i) behindBlocks.Late(300'000 + (i * 97'000) % 400'000).Whole(1);
  behindBlocks.RadioBehind();
  Seed(dir + "/history7-polled-read-late-then-one-behind-over-empty-blocks", kPolledRead, kMobileBig63, true,
       kMobileFile, behindBlocks);
  CLineScript behindWait;
  behindWait.KeepOrder().Whole(60).LateRun(8, 500'000).Whole(22).RadioBehind();
  Seed(dir + "/history7-polled-read-one-behind-through-a-wait", kPolledRead, kPortable1B4End63, true,
       kTryPortableFile, behindWait, 0, 0, 0, false, alike);
  CLineScript behindWaitMobile;
  behindWaitMobile.KeepOrder().Whole(40);
  for (int i = 0; i < 12; ++i) behindWaitMobile.Late(400'000 + 30'000 * i).Whole(2);
  behindWaitMobile.RadioBehind();
  Seed(dir + "/history7-polled-read-one-behind-through-a-wait-mobile", kPolledRead, kMobileBig63, true, kMobileFile,
       behindWaitMobile);
  CLineScript behindStreamed;
  behindStreamed.KeepOrder().Whole(3).Late(500'000).Whole(2).RadioBehind();
  Seed(dir + "/history7-streamed-send-one-behind", kStreamedSend, kStreamed127, false, kMobileFile, behindStreamed);

  // 8. Seven block answers in a row cut in two, their rest 305 ms after
  // their first bytes, just past the read's time-out: a rest may join the
  // next block's first bytes, where the sums of both blocks' first bytes
  // agree (channel records that repeat).
  CLineScript cut;
  cut.Whole(170).SplitRun(7, 8, 305'000);
  Seed(dir + "/history8-polled-read-cut-answers-1A500", kPolledRead, kPortable1A5, true, kTryPortableFile, cut);
  Seed(dir + "/history8-polled-read-cut-answers-1B400", kPolledRead, kPortable1B4, true, kTryPortableFile, cut);

  // 9. A radio one behind for 145 answers among answers 0.3-7.9 s late and
  // a few stray bytes, in normal mode.
  CLineScript behindLate;
  behindLate.Whole(20);
  for (int i = 0; i < 70; ++i) {
    behindLate.Late(300'000 + (i * 1'237'000) % 7'600'000).Whole(1 + i % 3);
    if (i % 9 == 4) behindLate.Whole(1).Around(kNoise, {});
    if (i == 35) behindLate.RadioBehind(145);
  }
  // (kPortable1B4 is the row of flash 0x1B400 by EEPROM end 127, here with a mobile radio.)
  Seed(dir + "/history9-polled-read-one-behind-among-late-answers", kPolledRead, kPortable1B4, false, kMobileFile,
       behindLate);

  // 10. A line that copies answers a few hundred ms after them once a fault
  // has shown, so that a read's own answers come right behind the copies,
  // over alike words: a read, and a send, which reads before it writes.
  CLineScript copies;
  copies.Whole(30).Drop();
  for (int i = 0; i < 12; ++i) copies.Whole(6).Copied(250'000 + 40'000 * i);
  Seed(dir + "/history10-polled-read-copies-after-a-fault", kPolledRead, kPortable1A5, false, kPortableFile, copies, 0,
       0, 0, false, alike);
  Seed(dir + "/history10-polled-send-copies-after-a-fault", kPolledSend, kPortable1A5, false, kPortableFile, copies, 0,
       0, 0, false, alike);
  return 0;
}
