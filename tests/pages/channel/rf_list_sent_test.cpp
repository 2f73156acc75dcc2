// What the RF channel list offers is what a send writes, on every memory
// layout a factory file can select: a radio of the layout is read, the page
// is walked through all 640 channels, the channels either side of each edge
// between offered and greyed are typed in where offered (and set in the data
// where greyed), the data is sent to the radio, and the radio holds each
// offered channel as typed and no greyed one as set. A greyed channel says
// why, and the page says it once on its note line.
#include <QLabel>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChannelPageFixture.h"
#include "ServedFile.h"
#include "SimLink.h"
#include "framework/NotTaken.h"
#include "link/CloneLink.h"
#include "link/RadioReader.h"
#include "model/ConfigFile.h"

namespace {

std::string TryFile(Family family) {
  return std::string(RP58_SOURCE_DIR) + "/tests/data/" + (family == kPortable ? "try-portable-vhf.P58" : "try-mobile-uhf.K58");
}

using namespace rf_list;

std::vector<std::uint8_t> SlotIn(Family family, const std::uint8_t* memory, int channel) {
  const std::uint8_t* slot = memory + ChannelOffset(family, channel);
  return {slot, slot + ChannelSlotSize(family)};
}

class RfListSentTest : public RfListFixture {
protected:
  void Start() override {}  // each layout reads its own radio first

  // A radio of the layout, read as the main window's Read does.
  bool ReadRadioOf(const FactoryLayout& l) {
    Close();
    ReadFactoryLayout(family, l.eepromEnd, l.flash);
    radio_ = RadioOfFactoryLayout(TryFile(family), l);
    if (!radio_) return false;
    original_ = radio_->Memory();
    CSimLink port(*radio_, clock_);
    CCloneLink link(port, clock_, cancel_, status_);
    const int r = ReadFromRadio(link, CurrentReadSettings(false),
                                ModelReadHooks([]() -> std::optional<std::string> { return "PASS5858"; }));
    link.CloseCommPort();
    return r == kTransferDone && g_isPortable == (family == kPortable);
  }

  void ShowChannel(int channel) {
    int first = 0;
    while (channel >= first + kColumns) first = NextFirstChannel(first);
    while (page->FirstChannel() < first) page->OnNextChannels();
    while (page->FirstChannel() > first) page->OnPrevChannels();
  }
  int ColumnOf(int channel) const { return channel - page->FirstChannel(); }

  // The reasons the channel's cells give, walked to: all the same, empty
  // where it is offered.
  std::string WhyGreyed(int channel) {
    ShowChannel(channel);
    const int c = ColumnOf(channel);
    const QString why = NotTakenReasonOf(EnableCell(c));
    EXPECT_EQ(NotTakenReasonOf(Rx(c)), why) << "channel " << channel + 1;
    EXPECT_EQ(NotTakenReasonOf(Tx(c)), why) << "channel " << channel + 1;
    EXPECT_EQ(NotTakenReasonOf(SpaceCell(c)), why) << "channel " << channel + 1;
    EXPECT_EQ(EnableCell(c)->isEnabled(), why.isEmpty()) << "channel " << channel + 1;
    return why.toStdString();
  }

  std::unique_ptr<CSimRadio> radio_;
  std::vector<std::uint8_t> original_;
  CVirtualClock clock_;
  std::atomic<bool> cancel_{false};
  CNullCloneStatus status_;
};

TEST_P(RfListSentTest, TheChannelsOfferedAreTheChannelsASendWrites) {
  for (const FactoryLayout& l : FactoryLayoutsOf(family)) {
    SCOPED_TRACE(l.Name());
    ASSERT_TRUE(ReadRadioOf(l));
    Make<CMobileRfChannelListPage, CPortableRfChannelListPage>();
    Show({850, 650});

    std::vector<std::string> why(kChannelCount);
    for (int i = 0; i < kChannelCount; ++i) why[static_cast<std::size_t>(i)] = WhyGreyed(i);
    // The channels either side of each edge between offered and greyed, and the first and last.
    std::set<int> probes{0, kChannelCount - 1};
    for (int i = 0; i + 1 < kChannelCount; ++i) {
      if (why[static_cast<std::size_t>(i)].empty() == why[static_cast<std::size_t>(i) + 1].empty()) continue;
      probes.insert({i, i + 1});
    }
    const double base = CountToMHz(RxOf(0));
    int k = 0;
    for (const int i : probes) {
      const double mhz = base + 0.0125 * ++k;
      if (!why[static_cast<std::size_t>(i)].empty()) {
        Program(i, mhz);  // as no cell of its can
        continue;
      }
      ShowChannel(i);
      if (!Programmed(i)) Choose(EnableCell(ColumnOf(i)), 0);  // "Enable"
      char typed[16];
      std::snprintf(typed, sizeof typed, "%.4f", mhz);
      Type(Rx(ColumnOf(i)), QString::fromLatin1(typed));
      Tab();
      EXPECT_TRUE(Programmed(i)) << "channel " << i + 1;
    }
    ASSERT_EQ(SendProgramData(*radio_, clock_, l.streamed), kTransferDone);
    const std::vector<std::uint8_t>& sent = radio_->Memory();
    for (const int i : probes) {
      const std::vector<std::uint8_t> packed = SlotIn(family, g_pRadioImage, i);
      ASSERT_NE(packed, SlotIn(family, original_.data(), i)) << "channel " << i + 1;
      EXPECT_EQ(SlotIn(family, sent.data(), i) == packed, why[static_cast<std::size_t>(i)].empty())
          << "channel " << i + 1;
    }
    // The portable file's wide VHF channels are narrowed as the send starts.
    for (const std::string& text : messages.texts()) EXPECT_EQ(text.rfind("FCC Rule Caution!", 0), 0u) << text;
    messages.clear();
  }
}

// The portable 0x1DC00 radio has channels 1 to 5 (block 57) and no place
// for channel 6 on (which runs into block 58); a streamed radio is sent no
// channel. The greyed cells say why and the page says it once above them;
// the family's default layout greys nothing.
TEST_P(RfListSentTest, AChannelTheRadioHasNoPlaceForIsGreyedWithTheReason) {
  const FactoryLayout layout{0x1DC00, 0x7F, family == kMobile};
  ASSERT_TRUE(ReadRadioOf(layout));
  Make<CMobileRfChannelListPage, CPortableRfChannelListPage>();
  Show({850, 650});
  const int open = family == kPortable ? 5 : 0;
  const std::string noPlace =
      "This radio's layout (flash start 1DC00H, EEPROM end 7FH) has no place for this setting, so a send leaves it "
      "out. The file keeps its value.";
  for (int c = 0; c < kColumns; ++c) {
    EXPECT_EQ(WhyGreyed(c), c < open ? "" : noPlace) << "channel " << c + 1;
    EXPECT_EQ(Rx(c)->isEnabled(), c < open && Programmed(c)) << "channel " << c + 1;
  }
  auto* note = page->findChild<QLabel*>(QStringLiteral("pageNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text().toStdString().rfind("This radio's layout (flash start 1DC00H, EEPROM end 7FH) has no place for ", 0),
            0u)
      << note->text().toStdString();

  // The default layout of a folder without a factory file.
  Close();
  ASSERT_TRUE(std::filesystem::remove(family == kPortable ? "MB407.CFG" : "MB925.CFG"));
  g_config.ReadConfig();
  g_portableConfig.ReadConfig();
  Show({850, 650});
  for (int i = 0; i < kChannelCount; i += kColumns) EXPECT_EQ(WhyGreyed(i), "") << "channel " << i + 1;
  EXPECT_EQ(WhyGreyed(kChannelCount - 1), "");
  note = page->findChild<QLabel*>(QStringLiteral("pageNote"));
  EXPECT_TRUE(note == nullptr || note->isHidden());
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, RfListSentTest, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
