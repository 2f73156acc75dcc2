// A pick list opens where the user sees it: in the main window on an 800x600
// screen, where the pages scroll, a cell at the right or the bottom of what
// the page shows opens its list inside that part, beside the cell on the side
// in sight, and Enter stores into the cell's own zone or repeater.
#include <QScrollBar>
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
    SetWindowFrame(std::nullopt);
    MainDlgTest::TearDown();
  }

  // The main window on an 800x600 screen less its panel and the window's
  // frame, active, on a file of the family with five LTR zones of two groups.
  void StartSmall(Family family) {
    SetAvailableScreenArea(QRect(0, 0, 800, 550));
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    LayOutZones(ModelOf(family).radioData, {2, 2, 2, 2, 2}, {true, true, true, true, true});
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
    StartSmall(family);
    CRadioDataCore& data = ModelOf(family).radioData;
    // Repeater 13 of zone 1 names the channel its home repeater names.
    data.m_repeaters[0][12] = data.m_repeaters[0][0];
    for (const SightCase& c : cases) {
      SCOPED_TRACE(std::string(family == kPortable ? "portable: " : "mobile: ") + c.what);
      CGridPage* page = OpenZonePageByClicks(family, c.repeaterPage ? c.zone : -1);
      ASSERT_NE(page, nullptr);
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

// Every cell of the zone table and of a repeater page, scrolled to the right
// edge of the page's view and to its left edge, opens its list beside it,
// whole in sight, on whichever side has the room: a list laid over its own
// cell hides the value being changed.
TEST_F(PickListSightTest, AListOpensBesideItsCellOnTheSideInSight) {
  // A list opening right of its cell starts on the cell's last pixels.
  constexpr int kSeam = 6;
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    // An 800x600 screen, the window framed by openbox.
    SetAvailableScreenArea(QRect(0, 0, 800, 600));
    SetWindowFrame(QMargins(1, 20, 1, 5));
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    int besideOnlyLeft = 0;
    int besideOnlyRight = 0;
    RunAsTheProgramDoes({name}, [&] {
      LayOutZones(ModelOf(family).radioData, {2, 2, 2, 2, 2}, {true, true, true, true, true});
      for (const bool repeaterPage : {false, true}) {
        SCOPED_TRACE(repeaterPage ? "repeater page" : "zone table");
        CGridPage* page = OpenZonePageByClicks(family, repeaterPage ? 0 : -1);
        ASSERT_NE(page, nullptr);
        const QRect view = page->viewport()->rect();
        for (CLinkStatic* cell : page->Body()->findChildren<CLinkStatic*>()) {
          if (!cell->isVisible() || !cell->isEnabled()) continue;
          for (const bool fromTheFarEnd : {false, true}) {
            // The user scrolls until the cell shows and no further: from the
            // origin it stands at the right edge, from the far end at the left.
            page->ResetScroll();
            if (fromTheFarEnd) page->horizontalScrollBar()->setValue(page->HMax());
            page->ScrollToShow(cell);
            Settle();
            const QRect at = InView(*page, cell);
            if (!view.contains(at)) continue;  // wider than the view
            PressAndRelease(cell, cell->rect().center());
            Settle();
            CHotListBox* list = page->Grid().OpenList();
            if (list == nullptr) continue;  // a cell that opens nothing here
            const QRect shown = InView(*page, list);
            const bool roomLeft = at.left() - view.left() >= shown.width();
            const bool roomRight = view.right() + 1 - (at.right() + 1 - kSeam) >= shown.width();
            const int covered = std::min(shown.right(), at.right()) - std::max(shown.left(), at.left()) + 1;
            SCOPED_TRACE("cell " + std::to_string(ControlId(cell)) + " at " + std::to_string(at.x()) + ", list at " +
                         std::to_string(shown.x()) + " " + std::to_string(shown.width()) + " wide in a view of " +
                         std::to_string(view.width()));
            EXPECT_TRUE(view.contains(shown));
            if (roomLeft || roomRight) {
              EXPECT_LE(covered, kSeam) << "the list lies over its cell";
            }
            besideOnlyLeft += roomLeft && !roomRight;
            besideOnlyRight += roomRight && !roomLeft;
            PressKey(dlg.get(), Qt::Key_Escape);
            Settle();
            ASSERT_EQ(page->Grid().OpenList(), nullptr);
          }
        }
      }
    });
    // Both sides were the only one in sight for some cell.
    EXPECT_GT(besideOnlyLeft, 0);
    EXPECT_GT(besideOnlyRight, 0);
    dlg.reset();
    ResetProgramState();
  }
}

}  // namespace
