// A page shows what was stored at once: a save or a send whose checks
// change the records (the home repeater's Dispatch and Interconnect) leaves
// the shown page with the stored values, not the ones the user picked.
#include "CloneFixture.h"
#include "framework/ButtonsAndLists.h"
#include "framework/GridBinder.h"
#include "pages/channel/ChannelPages.h"

namespace {

using repeater_page::kDispatches;
using repeater_page::kInterconnects;

class ShownAfterSaveTest : public CloneDlgTest {
protected:
  // Zone 1's home repeater is repeater 1, on the first RF channel with both
  // attributes on; its page is shown and the user switches both off.
  void OpenHomeRepeaterSwitchedOff(Family family) {
    StartWith(family);
    CRadioDataCore& data = ModelOf(family).radioData;
    data.ZoneRef(0, zone_field::kHomeRepeater).Set(1);
    data.m_repeaters[0][0] = repeater_word::kHomeMarks;
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->TabBar()->setCurrentIndex(*TabPosition(family, TabKind::kZone));
    SendUserMessage(dlg.get(), UM_OPEN_REPEATER, 0, 0);
    Settle();
    ASSERT_EQ(ShownSlot(), ZoneSubPageSlot(family, ZoneSubPage::kRepeater));
    for (const auto* cells : {&kDispatches, &kInterconnects}) {
      SCOPED_TRACE(cells == &kDispatches ? "Dispatch" : "Interconnect");
      CLinkStatic* cell = Cell(*cells);
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(cell->text(), "Enable");
      QTest::mouseClick(cell, Qt::LeftButton);
      CHotListBox* list = RepeaterPage().Grid().OpenList();
      ASSERT_NE(list, nullptr);
      list->setCurrentRow(0);  // "Disable"
      QTest::keyClick(list, Qt::Key_Return);
      Settle();
      EXPECT_EQ(cell->text(), "Disable");
    }
    EXPECT_EQ(data.m_repeaters[0][0], 0);
  }
  CRepeaterPageBase& RepeaterPage() {
    return dynamic_cast<CRepeaterPageBase&>(dlg->Pages().Page(*ShownSlot()));
  }
  CLinkStatic* Cell(const std::array<int, repeater_page::kColumns>& ids) {
    return FindControl<CLinkStatic>(RepeaterPage().Body(), ids[0]);
  }
  void ExpectHomeCellsShowEnable(Family family) {
    EXPECT_EQ(ModelOf(family).radioData.m_repeaters[0][0], repeater_word::kHomeMarks);  // what was stored
    EXPECT_EQ(Cell(kDispatches)->text().toStdString(), "Enable");
    EXPECT_EQ(Cell(kInterconnects)->text().toStdString(), "Enable");
  }
};

TEST_F(ShownAfterSaveTest, TheHomeRepeaterShowsEnableRightAfterASave) {
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kMobile ? "mobile" : "portable");
    OpenHomeRepeaterSwitchedOff(family);
    const std::string name = family == kMobile ? "saved.K58" : "saved.P58";
    files.Choose(dir.File(name));
    dlg->Action(kCmdSaveFile)->trigger();
    Settle();
    EXPECT_TRUE(msgs.texts().empty());
    const std::vector<unsigned char> file = ReadWholeFile(dir.File(name));
    ASSERT_EQ(file.size(), kImageSize);
    ExpectHomeCellsShowEnable(family);
    dlg.reset();
  }
}

TEST_F(ShownAfterSaveTest, TheHomeRepeaterShowsEnableRightAfterASend) {
  OpenHomeRepeaterSwitchedOff(kMobile);
  Radio(SimProtocol::kPolled, RadioInService(kMobile));
  Serve();
  const CloneOutcome out = Send();
  EXPECT_EQ(out.line1, "Download is completed");
  ExpectHomeCellsShowEnable(kMobile);
}

}  // namespace
