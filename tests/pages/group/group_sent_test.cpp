// What a group page offers is what a send writes, on every memory layout a
// factory file can select: zone 2 holds groups 61 to 68 (records 60..67),
// whose slots straddle the last group block a stream carries (block 32,
// groups up to 64). Each group's TX ID is typed in where its cell is
// offered and set in the data where it is greyed, the data is sent to a
// radio of the layout, and the radio holds each offered ID and no greyed
// one. A greyed cell says why; the on/off cells, kept apart from the
// records, stay open, and a stream's groups past 64 are switched off there
// before it goes, since the send refuses to switch them on without their records.
#include <QPushButton>
#include <string>
#include <vector>

#include "GroupFixture.h"
#include "ServedFile.h"
#include "SimLink.h"
#include "framework/NotTaken.h"
#include "link/CloneLink.h"
#include "model/ConfigFile.h"

namespace {

std::string TryFile(Family family) {
  return std::string(RP58_SOURCE_DIR) + "/tests/data/" + (family == kPortable ? "try-portable-vhf.P58" : "try-mobile-uhf.K58");
}

constexpr std::array<int, kGroupColumns> kTxId = {1232, 12391, 12461, 12531, 12601, 12671};
constexpr std::array<int, kGroupColumns> kTag = {1717, 1718, 1719, 1720, 1721, 1722};  // mobile
constexpr std::array<int, kGroupColumns> kPortableTag = {1231, 12382, 12452, 12522, 12592, 12662};
constexpr std::array<int, kGroupColumns> kOnOff = {1337, 1338, 1339, 1340, 1341, 1342};
constexpr int kZone = 1;
constexpr int kFirst = 60, kLast = 67;
constexpr int kTxIdByte = 4;  // of the group's slot

class GroupSentTest : public GroupFixture {
protected:
  void Start() override { leaveTo_ = group_page::kClose; }

  // A radio of the layout serving the family's try file, whose data the
  // program then holds; zone 2 given groups 61 to 68.
  bool RadioOf(const FactoryLayout& l) {
    Close();
    ReadFactoryLayout(family, l.eepromEnd, l.flash);
    radio_ = RadioOfFactoryLayout(TryFile(family), l);
    if (!radio_) return false;
    Zones({kFirst, kLast - kFirst + 1}, {true, true});
    OpenLtrBasic(kZone);
    return page->FirstVisibleGroup() == kFirst;
  }

  void ShowGroup(int g) {
    while (g >= page->FirstVisibleGroup() + kGroupColumns) Control<QPushButton>(group_page::kScrollRight)->click();
  }
  std::size_t ColumnOf(int g) const { return static_cast<std::size_t>(g - page->FirstVisibleGroup()); }

  std::unique_ptr<CSimRadio> radio_;
  CVirtualClock clock_;
};

TEST_P(GroupSentTest, TheGroupFieldsOfferedAreTheOnesASendWrites) {
  for (const FactoryLayout& l : FactoryLayoutsOf(family)) {
    SCOPED_TRACE(l.Name());
    ASSERT_TRUE(RadioOf(l));
    const std::vector<std::uint8_t> original = radio_->Memory();
    std::vector<bool> offered;
    for (int g = kFirst; g <= kLast; ++g) {
      ShowGroup(g);
      const std::size_t c = ColumnOf(g);
      auto* id = Control<QLineEdit>(kTxId[c]);
      const QString why = NotTakenReasonOf(id);
      // A stream carries the group blocks up to 32: groups up to 64.
      EXPECT_EQ(why.isEmpty(), !l.streamed || GroupBlockOf(g) <= 32) << "group " << g + 1;
      EXPECT_EQ(NotTakenReasonOf(Control<QLineEdit>((family == kPortable ? kPortableTag : kTag)[c])), why)
          << "group " << g + 1;
      EXPECT_EQ(id->isEnabled(), why.isEmpty()) << "group " << g + 1;
      EXPECT_TRUE(Control(kOnOff[c])->isEnabled()) << "group " << g + 1;
      offered.push_back(why.isEmpty());
      const int value = 100 + g;
      if (why.isEmpty()) {
        Type(id, QString::number(value));
        Leave();
      } else {
        Group(g).Set(group_field::kTxId, static_cast<std::uint32_t>(value));  // as no cell of its can
      }
      ASSERT_EQ(Group(g).Value(group_field::kTxId), static_cast<std::uint32_t>(value)) << "group " << g + 1;
    }
    if (l.streamed) {
      // Switched on, groups 65 to 68 would reach the radio on without their
      // records: the send names them and writes nothing. Switched off
      // through their cells, they go.
      ASSERT_EQ(SendProgramData(*radio_, clock_, true), kTransferFailed);
      EXPECT_EQ(radio_->Memory(), original);
      ASSERT_FALSE(messages.texts().empty());
      EXPECT_EQ(messages.texts().back().rfind("Groups 65 to 68 are switched on, but this radio has no place", 0), 0u)
          << messages.texts().back();
      messages.clear();
      for (int g = 64; g <= kLast; ++g) {
        ShowGroup(g);
        Choose(kOnOff[ColumnOf(g)], 1);
        EXPECT_FALSE(Group(g).IsEnabled()) << "group " << g + 1;
      }
    }
    ASSERT_EQ(SendProgramData(*radio_, clock_, l.streamed), kTransferDone);
    const std::vector<std::uint8_t>& sent = radio_->Memory();
    for (int g = kFirst; g <= kLast; ++g) {
      const std::size_t at = GroupAt(g, kTxIdByte);
      ASSERT_NE(original[at], 100 + g) << "group " << g + 1;
      EXPECT_EQ(sent[at] == 100 + g, offered[static_cast<std::size_t>(g - kFirst)]) << "group " << g + 1;
    }
    for (const std::string& text : messages.texts()) EXPECT_EQ(text.rfind("FCC Rule Caution!", 0), 0u) << text;
    messages.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, GroupSentTest, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
