// RX Tune and the next send each set every channel's tune byte from the
// radio's tune points, by rules of their own: RX Tune from the channel's
// exact receive frequency, its result truncated; the send from the frequency
// cut to 0.1 MHz, its offset from the tuned level truncated.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AlignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ServedFile.h"
#include "link/AlignItems.h"
#include "link/AlignStart.h"
#include "link/RadioReader.h"
#include "link/RadioSender.h"
#include "model/DataFile.h"
#include "model/RadioData.h"

namespace {

constexpr int kChannelBlock = 57;
constexpr std::size_t kTuneByte = 17;
// The tune points of the radio (block 254): reference 470.0 MHz (0.1 MHz
// units, high byte first), tune level, slope above and below it.
constexpr std::uint8_t kTunePoints[5] = {0x12, 0x5C, 100, 40, 35};
constexpr int kTunedLevel = 82;

struct TunedChannel {
  double rxMHz;
  int afterRxTune;
  int afterSend;
};
// Below the reference the two rules round the slope's share apart (82 - 21.7:
// 60, 82 - 21: 61); above it the send's 0.1 MHz cut can lose a step (82 +
// 11.12: 93, 82 + 10.8 cut to 10: 92); elsewhere they agree.
const TunedChannel kChannels[] = {
    {463.80, 0x3C, 0x3D},
    {470.02, 82, 82},
    {472.78, 93, 92},
    {475.02, 102, 102},
};

int TuneByteOf(const std::vector<std::uint8_t>& memory, int channel) {
  return memory[kBlockSize * kChannelBlock + 25 * static_cast<std::size_t>(channel) + kTuneByte];
}

}  // namespace

TEST(TuneAfterAlignment, RxTuneAndTheNextSendEachKeepTheirOwnRounding) {
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages msgs;
  ASSERT_TRUE(AllocateRadioImage());
  ASSERT_EQ(g_dataFile.LoadDataFile(std::string(RP58_PROGRAM_DIR) + "/Data/DEFAULTU.K58", RP58_PROGRAM_DIR), 1);
  const ChannelCodecContext ctx = g_mobileData.ChannelContext();
  for (std::size_t c = 0; c < std::size(kChannels); ++c) {
    auto& channel = g_mobileData.m_channels[c];
    channel.CommitRxFrequency(kChannels[c].rxMHz, ctx);
    channel.CommitTxFrequency(kChannels[c].rxMHz, ctx);
  }
  ASSERT_TRUE(g_dataFile.SaveDataFile("tune.K58"));

  const std::unique_ptr<CSimRadio> radio = RadioServingFile("tune.K58", SimProtocol::kPolled);
  ASSERT_TRUE(radio);
  std::vector<std::uint8_t>& memory = radio->Memory();
  memory[area::kProductCode] = 39;
  memory[249] = 0x25;
  std::memset(memory.data() + area::kRadioPassword, 0, 8);
  std::memcpy(memory.data() + kBlockSize * 254, kTunePoints, sizeof kTunePoints);

  // The program reads the radio, as a technician does before aligning it.
  CVirtualClock clock;
  std::atomic<bool> cancel{false};
  RecordingStatus status;
  {
    CSimLink cable(*radio, clock);
    CCloneLink link(cable, clock, cancel, status);
    ASSERT_EQ(ReadFromRadio(link, CurrentReadSettings(false), ModelReadHooks(nullptr)), kTransferDone);
  }

  // RX Tune on channel 1: the tune level set to 82, and every channel tuned from it.
  radio->ComeOnByItself(clock.NowMicros() + 100'000, 2'000'000);
  {
    CSimLink cable(*radio, clock);
    cable.Open();
    CCloneLink link(cable, clock, cancel, status);
    CAlignLink align(link, kMobile);
    AlignStartHooks hooks;
    hooks.askPreset = [](Family, std::uint8_t) { return true; };
    AlignData data;
    ASSERT_EQ(RunAlignStart(align, CurrentAlignStartSettings(false), hooks, data), kAlignOk);
    AlignRanges ranges;
    ranges.slider.fill(255);
    ranges.meter.fill(255);
    CAlignSession session(align, data, ranges);
    ASSERT_EQ(session.Start(kItemRxTune), kAlignOk);
    ASSERT_EQ(session.Adjust(kTunedLevel), kAlignOk);
    ASSERT_EQ(session.Ok(), kAlignOk);
  }
  EXPECT_EQ(memory[kBlockSize * 254 + 2], kTunedLevel);
  for (std::size_t c = 0; c < std::size(kChannels); ++c)
    EXPECT_EQ(TuneByteOf(memory, static_cast<int>(c)), kChannels[c].afterRxTune) << kChannels[c].rxMHz;

  // A send with no edit, the radio switched off and on in between.
  CSimRadio sendRadio(SimProtocol::kPolled, memory);
  {
    CSimLink cable(sendRadio, clock);
    CCloneLink link(cable, clock, cancel, status);
    ASSERT_EQ(SendToRadio(link, CurrentSendSettings(false, false), ModelSendHooks(nullptr)), kTransferDone);
  }
  const std::vector<std::uint8_t>& sent = sendRadio.Memory();
  EXPECT_EQ(sent[kBlockSize * 254 + 2], kTunedLevel);
  for (std::size_t c = 0; c < std::size(kChannels); ++c)
    EXPECT_EQ(TuneByteOf(sent, static_cast<int>(c)), kChannels[c].afterSend) << kChannels[c].rxMHz;
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}
