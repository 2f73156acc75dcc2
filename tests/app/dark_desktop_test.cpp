// Every page of both families under a desktop with a dark palette and an
// 11 pt font: each value a grid cell or edit shows reads on its ground and
// stands whole in it.
#include <QTest>
#include <string>

#include "MainDlgFixture.h"
#include "ZoneLayout.h"
#include "model/FamilyModel.h"
#include "platform/UserMessages.h"

namespace {

using DarkDesktopTest = MainDlgTest;

TEST_F(DarkDesktopTest, EveryPageShowsItsValuesReadableAndWhole) {
  const DarkDesktop desktop(11);
  for (Family family : {kMobile, kPortable}) {
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // LTR and conventional zones in use, and zones not in use.
    LayOutZones(ModelOf(family).radioData, {3, 2, 0, 4}, {true, false, true, true});
    const auto row = TabRow(family);
    const int zoneTab = *TabPosition(family, TabKind::kZone);
    std::vector<std::pair<std::string, unsigned>> pages;
    for (int t = 0; t < static_cast<int>(row.size()); ++t) pages.emplace_back(row[t].caption, t);
    for (unsigned msg = UM_OPEN_INTERCONNECT; msg <= UM_OPEN_CONV_GROUPS_BASIC; ++msg)
      if (msg != UM_OPEN_SYSTEM_PAGE)
        pages.emplace_back("zone message 0x" + QString::number(msg, 16).toStdString(), msg);
    for (const auto& [what, open] : pages) {
      SCOPED_TRACE(std::string(family == kPortable ? "portable " : "mobile ") + what);
      if (open < row.size()) {
        dlg->SelectTab(static_cast<int>(open));
      } else {
        dlg->SelectTab(zoneTab);
        // The conventional zone's group pages open on zone 2, the others on zone 1.
        const bool conventional = open >= UM_OPEN_CONV_GROUPS && open <= UM_OPEN_CONV_GROUPS_BASIC;
        SendUserMessage(dlg.get(), open, conventional ? 1 : 0, 0);
      }
      Settle();
      const auto slot = dlg->Pages().FirstWithWindow();
      ASSERT_TRUE(slot);
      const CScrollablePage* page = dlg->Pages().Built(*slot);
      dlg->TabBar()->setFocus();  // no cell marked
      Settle();
      EXPECT_EQ(UnreadableCells(page->Body()), std::vector<std::string>{});
    }
    dlg.reset();
    ResetProgramState();
  }
}

}  // namespace
