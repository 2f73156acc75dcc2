// The group pages of a radio whose send leaves out some group records while
// it writes their on bits: the streamed mobile radio (records of groups 65
// on) and the portable radio of flash 0x1DC00 (groups 249 and 250, where its
// tune points are). Zone 2 shows six groups, the last two of them left out:
// every cell of their records is greyed and says why, on every page kind and
// view, a Default pick leaves their records as the file has them, and a
// group there that is off cannot be switched on.
#include <string>
#include <vector>

#include "GroupFixture.h"
#include "framework/NotTaken.h"
#include "model/RadioTakes.h"
#include "pages/group/GroupLines.h"

namespace {

constexpr int kZone = 1;
constexpr std::array<int, kGroupColumns> kOnOff = {1337, 1338, 1339, 1340, 1341, 1342};
constexpr int kOnRow = 0, kOffRow = 1;

class GroupLeftOutTest : public GroupFixture {
protected:
  void Start() override {
    GroupFixture::Start();
    ReadFactoryLayout(family, 0x7F, 0x1DC00);
  }
  // The first of zone 2's six groups; the last two are left out.
  int First() const { return family == kPortable ? 244 : 60; }

  void Lay(bool ltr) {
    Zones({First(), kGroupColumns}, {ltr, ltr});
    RecordsEdited();  // the records left out are the file's from here on
    g_dataModified = 0;
  }

  template <class Mobile, class Portable>
  void OpenPage(GroupZoneKind kind, GroupView view) {
    Lay(kind == GroupZoneKind::kLtr);
    Open<Mobile, Portable>(kZone);
    ASSERT_EQ(page->FirstVisibleGroup(), First());
    rows_ = MakeGroupRows(family, kind, view, Model(), kZone);
  }

  // Every pick-list cell of a group left out is greyed with a reason and
  // opens nothing; those of the other groups say nothing of the kind. The
  // Scan Memory bits lie apart from the records, with the on/off bits.
  void ExpectRecordCellsOfLeftOutGroupsGreyed() {
    int greyed = 0;
    for (const GroupRow& row : rows_.rows) {
      if (row.kind != GroupRowKind::kValue || std::string(row.label) == "Scan Memory") continue;
      for (int c = 0; c < kGroupColumns; ++c) {
        const int g = First() + c;
        SCOPED_TRACE(std::string(row.label) + ", group " + std::to_string(g + 1));
        CLinkStatic* cell = Control(row.ids[static_cast<std::size_t>(c)]);
        ASSERT_NE(cell, nullptr);
        const QString why = NotTakenReasonOf(cell);
        if (c < kGroupColumns - 2) {
          EXPECT_TRUE(why.isEmpty()) << why.toStdString();
          continue;
        }
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(cell->isEnabled());
        QTest::mouseClick(cell, Qt::LeftButton);
        EXPECT_EQ(page->Grid().OpenList(), nullptr);
        ++greyed;
      }
    }
    EXPECT_GE(greyed, 4);
  }

  // Each Default pick of the page, both rows: the left-out records stay as
  // the file has them, and some pick reaches the others.
  void ExpectDefaultsLeaveLeftOutRecords() {
    const auto file = Data().m_groups;
    bool reached = false;
    for (const GroupRow& row : rows_.rows) {
      if (row.kind != GroupRowKind::kValue || row.defaultId == 0 || !Control(row.defaultId)->isEnabled()) continue;
      for (const int pick : {1, 0}) {
        SCOPED_TRACE(std::string(row.label) + ", Default row " + std::to_string(pick));
        Choose(row.defaultId, pick);
        for (int g = First() + kGroupColumns - 2; g < First() + kGroupColumns; ++g)
          EXPECT_EQ(Record(Group(g)), Record(file[static_cast<std::size_t>(g)])) << "group " << g + 1;
        for (int g = First(); g < First() + kGroupColumns - 2; ++g) reached |= Group(g) != file[static_cast<std::size_t>(g)];
      }
    }
    EXPECT_TRUE(reached);
  }

  // A group's record as its slot holds it: its flags lie apart, with the
  // bits a send writes.
  static CGroupRecord Record(CGroupRecord group) {
    group.flags = 0;
    return group;
  }

  GroupPageRows rows_;
};

TEST_P(GroupLeftOutTest, LtrBasic) {
  OpenPage<CMobileLtrGroupBasicPage, CPortableLtrGroupBasicPage>(GroupZoneKind::kLtr, GroupView::kBasic);
  ExpectRecordCellsOfLeftOutGroupsGreyed();
  ExpectDefaultsLeaveLeftOutRecords();
}
TEST_P(GroupLeftOutTest, LtrAdvanced) {
  OpenPage<CMobileLtrGroupAdvancedPage, CPortableLtrGroupAdvancedPage>(GroupZoneKind::kLtr, GroupView::kAdvanced);
  ExpectRecordCellsOfLeftOutGroupsGreyed();
  ExpectDefaultsLeaveLeftOutRecords();
}
TEST_P(GroupLeftOutTest, ConventionalBasic) {
  OpenPage<CMobileConvGroupBasicPage, CPortableConvGroupBasicPage>(GroupZoneKind::kConventional, GroupView::kBasic);
  ExpectRecordCellsOfLeftOutGroupsGreyed();
  ExpectDefaultsLeaveLeftOutRecords();
}
TEST_P(GroupLeftOutTest, ConventionalAdvanced) {
  OpenPage<CMobileConvGroupAdvancedPage, CPortableConvGroupAdvancedPage>(GroupZoneKind::kConventional,
                                                                          GroupView::kAdvanced);
  ExpectRecordCellsOfLeftOutGroupsGreyed();
  ExpectDefaultsLeaveLeftOutRecords();
}

// A left-out group switched off stays off when On is picked, and the page
// says why; switched on (as a file can hold it), it can be switched off,
// and then not on again. A group whose record is sent switches as ever.
TEST_P(GroupLeftOutTest, ALeftOutGroupIsNeverSwitchedOn) {
  OpenPage<CMobileLtrGroupBasicPage, CPortableLtrGroupBasicPage>(GroupZoneKind::kLtr, GroupView::kBasic);
  const int last = First() + kGroupColumns - 1;
  ASSERT_TRUE(Group(last).IsEnabled());
  Choose(kOnOff[kGroupColumns - 1], kOffRow);
  EXPECT_FALSE(Group(last).IsEnabled());
  EXPECT_TRUE(messages.texts().empty());
  Choose(kOnOff[kGroupColumns - 1], kOnRow);
  EXPECT_FALSE(Group(last).IsEnabled());
  ASSERT_EQ(messages.texts().size(), 1u);
  EXPECT_EQ(messages.texts().front(), WhyGroupStaysOff(family, last));
  EXPECT_NE(messages.texts().front().find("no place for the settings of group " + std::to_string(last + 1)),
            std::string::npos);
  Choose(kOnOff[0], kOffRow);
  Choose(kOnOff[0], kOnRow);
  EXPECT_TRUE(Group(First()).IsEnabled());
  EXPECT_EQ(messages.texts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, GroupLeftOutTest, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
