// The settings of a zone keep to bits of their own: across the zone table,
// LTR advanced and interconnect pages no two settings of a zone of one kind
// share a bit of its record, nor two of one page's Default column.
#include <gtest/gtest.h>

#include "FieldBits.h"
#include "ProgramState.h"
#include "model/FamilyModel.h"
#include "pages/zone/SystemLines.h"
#include "pages/zone/ZoneSettingsLines.h"

namespace {

// A line's name: its caption, or the page's and its place where it shares
// the caption of the line before.
std::string NameOf(const GridLine& line, const char* page, std::size_t i) {
  return *line.caption != '\0' ? std::string(line.caption) : std::string(page) + " line " + std::to_string(i);
}

// Whether a line is a setting of an LTR zone and of any other zone: bytes
// 2-9 of a zone hold LTR settings or the Connect Dial digits.
std::pair<bool, bool> ZoneKindsOf(const SystemLine& line) { return {true, !line.ltrOnly}; }
std::pair<bool, bool> ZoneKindsOf(const ZoneSettingsLine& line) {
  using S = ZoneSettingsLine::ShownFor;
  return {line.shownFor != S::kOther, line.shownFor != S::kLtr};
}

struct ZoneFields {
  std::vector<NamedField> ltr, other;  // of an LTR zone, of any other
};

template <class Lines>
void Add(const Lines& lines, const char* page, ZoneFields& zone, std::vector<NamedField>& defaults) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const GridLine& line = lines[i].line;
    const auto [ltr, other] = ZoneKindsOf(lines[i]);
    if (line.field && ltr) zone.ltr.push_back({NameOf(line, page, i), line.field(0)});
    if (line.field && other) zone.other.push_back({NameOf(line, page, i), line.field(0)});
    if (line.defaultField) defaults.push_back({NameOf(line, page, i), line.defaultField()});
  }
}

TEST(ZoneFieldBits, EachSettingOfAZoneAndOfEachDefaultColumnHasBitsOfItsOwn) {
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kMobile ? "mobile" : "portable");
    ResetProgramState();
    CFamilyModel& model = ModelOf(family);
    ZoneDefaults systemDefaults;
    LtrAdvancedDefaults ltrDefaults;
    InterconnectDefaults interconnectDefaults;
    ZoneFields zone;
    std::vector<NamedField> system, ltr, interconnect;
    Add(SystemLines(family, model, systemDefaults), "zone table", zone, system);
    Add(LtrAdvancedLines(model, ltrDefaults), "LTR advanced", zone, ltr);
    Add(InterconnectLines(family, model, interconnectDefaults), "interconnect", zone, interconnect);
    EXPECT_GT(zone.ltr.size(), 20u);
    EXPECT_EQ(SharedBits(zone.ltr), std::vector<std::string>{}) << "an LTR zone's record";
    EXPECT_EQ(SharedBits(zone.other), std::vector<std::string>{}) << "another zone's record";
    EXPECT_EQ(SharedBits(system), std::vector<std::string>{}) << "the zone table's Default column";
    EXPECT_EQ(SharedBits(ltr), std::vector<std::string>{}) << "the LTR advanced Default column";
    EXPECT_EQ(SharedBits(interconnect), std::vector<std::string>{}) << "the interconnect Default column";
  }
  ResetProgramState();
}

}  // namespace
