// The settings of the radio-wide record and of the DTMF record keep to bits
// of their own: across every page that edits them (Global 1, Global 2,
// Mobile Special, DTMF ANI), no two settings of a family share a bit.
#include <gtest/gtest.h>

#include "FieldBits.h"
#include "ProgramState.h"
#include "pages/radio/Global1Page.h"
#include "pages/radio/Global2Page.h"
#include "pages/radio/MobileSpecialPage.h"
#include "pages/signalling/DtmfAniPage.h"

namespace {

template <class Row, class Field>
void AddRows(std::span<const Row> rows, Family family, std::vector<NamedField>& out, Field&& field) {
  for (const Row& row : rows) {
    if (row.id[family == kPortable ? 1 : 0] == 0) continue;  // not on this family's page
    out.push_back({row.label, field(row)});
  }
}

TEST(RecordFieldBits, EachSettingOfTheRadioWideAndDtmfRecordsHasBitsOfItsOwn) {
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kMobile ? "mobile" : "portable");
    ResetProgramState();
    CFamilyModel& model = ModelOf(family);
    std::vector<NamedField> global, dtmf;
    const auto resolve = [&model](const auto& row) { return Resolve(model.global, row.field); };
    AddRows(Global1Rows(), family, global, resolve);
    AddRows(Global2Rows(), family, global, resolve);
    if (family == kMobile) AddRows(MobileSpecialRows(), family, global, resolve);
    AddRows(DtmfAniRows(), family, global, [&model](const DtmfAniRow& row) { return Resolve(model.global, row.field.global); });
    AddRows(DtmfAniRows(), family, dtmf, [&model](const DtmfAniRow& row) { return Resolve(model.dtmf, row.field.dtmf); });
    EXPECT_GT(global.size(), 40u);
    EXPECT_GT(dtmf.size(), 10u);
    // A hidden list the page keeps over the visible one's bit.
    EXPECT_EQ(SharedBits(global, {{"Low Battery Alert", "Low Battery"}}), std::vector<std::string>{})
        << "the radio-wide record";
    EXPECT_EQ(SharedBits(dtmf), std::vector<std::string>{}) << "the DTMF record";
  }
  ResetProgramState();
}

}  // namespace
