// A pick list opens where the user sees it: in the main window on an 800x600
// screen, where the pages scroll, a cell at the right or the bottom of what
// the page shows opens its list inside that part, and Enter stores into the
// cell's own zone or repeater.
#include <QTest>
#include <array>
#include <string>

#include "MainDlgFixture.h"
#include "ZoneLayout.h"
#include "framework/GridPage.h"
#include "model/FamilyModel.h"
#include "pages/channel/ChannelPages.h"
#include "platform/ScreenArea.h"
#include "platform/UserMessages.h"

namespace {

class PickListSightTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    MainDlgTest::TearDown();
  }
};

struct SightCase {
  const char* what;
  bool repeaterPage;  // else the zone table
  int cellId;
  int zone;      // whose data the cell shows
  int repeater;  // on the repeater page; -1 on the zone table
};

// What the zone or repeater holds, to see which one a store went to.
std::array<std::uint8_t, kZoneByteCount> ZoneBytesOf(const CRadioDataCore& data, int zone) {
  std::array<std::uint8_t, kZoneByteCount> bytes{};
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = data.m_zoneBytes[k][static_cast<std::size_t>(zone)];
  return bytes;
}

TEST_F(PickListSightTest, AListOpensInsideTheShownPartOfThePageAndStoresIntoItsCellsItem) {
  const SightCase cases[] = {
      {"TX Timeout Timer of zone 4, at the right edge", false, 10951, 3, -1},
      {"Scan words of zone 2, at the bottom edge", false, 12271, 1, -1},
      {"Tx Data Phase of repeater 13, in the lower block", true, repeater_page::kTxPhases[12], 0, 12},
  };
  for (Family family : {kMobile, kPortable}) {
    // An 800x600 screen less its panel and the window's frame.
    SetAvailableScreenArea(QRect(0, 0, 800, 550));
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    CRadioDataCore& data = ModelOf(family).radioData;
    LayOutZones(data, {2, 2, 2, 2, 2}, {true, true, true, true, true});
    // Repeater 13 of zone 1 names the channel its home repeater names.
    data.m_repeaters[0][12] = data.m_repeaters[0][0];
    for (const SightCase& c : cases) {
      SCOPED_TRACE(std::string(family == kPortable ? "portable: " : "mobile: ") + c.what);
      dlg->TabBar()->setCurrentIndex(*TabPosition(family, TabKind::kZone));
      Settle();
      if (c.repeaterPage) SendUserMessage(dlg.get(), UM_OPEN_REPEATER, static_cast<WParam>(c.zone), 0);
      Settle();
      const auto slot = dlg->Pages().FirstWithWindow();
      ASSERT_TRUE(slot);
      auto* page = dynamic_cast<CGridPage*>(dlg->Pages().Built(*slot));
      ASSERT_NE(page, nullptr);
      page->RefreshGrid();
      auto* cell = FindControl<CLinkStatic>(page->Body(), c.cellId);
      ASSERT_NE(cell, nullptr);
      ASSERT_TRUE(cell->isEnabled());
      // The user scrolls until the cell shows, and no further: it stands at
      // the edge of the shown part.
      page->ScrollToShow(cell);
      Settle();
      const QRect view = page->viewport()->rect();
      ASSERT_TRUE(view.contains(QRect(cell->mapTo(page->viewport(), QPoint(0, 0)), cell->size())));
      // The page really is smaller than its grid here.
      ASSERT_GT(page->HMax() + page->VMax(), 0);

      const auto zoneBefore = ZoneBytesOf(data, c.zone);
      const auto repeatersBefore = data.m_repeaters;
      const auto bytesBefore = data.m_zoneBytes;
      QTest::mouseClick(cell, Qt::LeftButton);
      Settle();
      CHotListBox* list = page->Grid().OpenList();
      ASSERT_NE(list, nullptr);
      EXPECT_TRUE(list->isVisible());
      const QRect shown(list->mapTo(page->viewport(), QPoint(0, 0)), list->size());
      EXPECT_TRUE(view.contains(shown)) << "list at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                        << shown.height() << ", shown part " << view.width() << "x" << view.height();
      EXPECT_EQ(QApplication::focusWidget(), list);

      // Another row, then Enter: the cell's own zone or repeater takes it.
      const int row = list->currentRow() + 1 < list->count() ? list->currentRow() + 1 : 0;
      QTest::keyClick(list, row == 0 ? Qt::Key_Home : Qt::Key_Down);
      ASSERT_EQ(list->currentRow(), row);
      const QString chosen = list->item(row)->text();
      QTest::keyClick(list, Qt::Key_Return);
      Settle();
      EXPECT_EQ(page->Grid().OpenList(), nullptr);
      EXPECT_EQ(cell->text(), chosen);
      if (c.repeater >= 0) {
        auto expected = repeatersBefore;
        expected[static_cast<std::size_t>(c.zone)][static_cast<std::size_t>(c.repeater)] =
            data.m_repeaters[static_cast<std::size_t>(c.zone)][static_cast<std::size_t>(c.repeater)];
        EXPECT_NE(expected, repeatersBefore) << "repeater " << c.repeater + 1 << " unchanged";
        EXPECT_EQ(data.m_repeaters, expected) << "another repeater changed";
        EXPECT_EQ(data.m_zoneBytes, bytesBefore);
      } else {
        EXPECT_NE(ZoneBytesOf(data, c.zone), zoneBefore) << "zone " << c.zone + 1 << " unchanged";
        auto others = bytesBefore;
        for (std::size_t k = 0; k < others.size(); ++k)
          others[k][static_cast<std::size_t>(c.zone)] = data.m_zoneBytes[k][static_cast<std::size_t>(c.zone)];
        EXPECT_EQ(data.m_zoneBytes, others) << "another zone changed";
        EXPECT_EQ(data.m_repeaters, repeatersBefore);
      }
    }
    dlg.reset();
    ResetProgramState();
  }
}

}  // namespace
