// The settings of a group and of the Default column keep to bits of their
// own: on the pages of a zone kind, both views together, no two settings
// share a bit of a group record or of the family's Default record.
#include <gtest/gtest.h>

#include "FieldBits.h"
#include "ProgramState.h"
#include "pages/group/GroupLines.h"

namespace {

TEST(GroupFieldBits, EachSettingOfAGroupAndOfTheDefaultColumnHasBitsOfItsOwn) {
  for (Family family : {kMobile, kPortable}) {
    for (GroupZoneKind kind : {GroupZoneKind::kLtr, GroupZoneKind::kConventional}) {
      SCOPED_TRACE(std::string(family == kMobile ? "mobile" : "portable") +
                   (kind == GroupZoneKind::kLtr ? " LTR" : " conventional"));
      ResetProgramState();
      CFamilyModel& model = ModelOf(family);
      std::vector<NamedField> group, defaults;
      std::vector<GroupPageRows> pages;
      for (GroupView view : {GroupView::kBasic, GroupView::kAdvanced})
        pages.push_back(MakeGroupRows(family, kind, view, model, 0));
      for (const GroupPageRows& page : pages) {
        for (const GroupRow& row : page.rows) {
          if (row.line.field) group.push_back({row.label, row.line.field(0)});
          if (row.line.defaultField) defaults.push_back({row.label, row.line.defaultField()});
        }
      }
      EXPECT_GT(group.size(), 8u);
      EXPECT_GT(defaults.size(), 8u);
      EXPECT_EQ(SharedBits(group), std::vector<std::string>{}) << "a group record";
      EXPECT_EQ(SharedBits(defaults), std::vector<std::string>{}) << "the Default record";
    }
  }
  ResetProgramState();
}

}  // namespace
