// A choice made with the mouse on an 800x600 screen, where the pages scroll:
// the focus moves on to the next control while the page stays where it is,
// so the user's next click lands on the control aimed at; a choice made
// with the keyboard brings the next control into sight.
#include <QTest>
#include <string>

#include "MainDlgFixture.h"
#include "ZoneLayout.h"
#include "framework/GridPage.h"
#include "model/FamilyModel.h"
#include "pages/channel/ChannelPages.h"
#include "pages/zone/SystemPages.h"
#include "platform/ScreenArea.h"

namespace {

struct ChoiceCase {
  const char* what;
  int repeaterOfZone;  // the zone whose repeater page shows the cell; -1: the zone table
  int cellId;
};

// Openbox's frame on an 800x600 screen with no panel.
constexpr QMargins kFrame(1, 20, 1, 5);

// The tab stop of the page that comes after `control`, as Tab would reach it.
QWidget* NextTabStop(const CScrollablePage& page, QWidget* control) {
  for (QWidget* w = control->nextInFocusChain(); w != control; w = w->nextInFocusChain())
    if (page.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(&page))
      return w;
  return nullptr;
}

class MouseChoiceTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    SetWindowFrame(std::nullopt);
    MainDlgTest::TearDown();
  }

  // The number of the cell whose list is open (marked red); 0 for none.
  static int MarkedCell(CGridPage& page) {
    if (page.Grid().OpenList() == nullptr) return 0;
    for (const CLinkStatic* cell : page.Body()->findChildren<CLinkStatic*>())
      if (cell->TextColor() == Qt::red) return ControlId(cell);
    return 0;
  }
};

TEST_F(MouseChoiceTest, AMouseChoiceLeavesThePageSoTheNextClickLandsWhereAimed) {
  const ChoiceCase cases[] = {
      {"Scan words of zone 2, above its Repeater button", -1, 12271},
      {"Scan words of zone 4, at the right edge above its Repeater button", -1, 12291},
      {"Tx Data Phase of repeater 13", 0, repeater_page::kTxPhases[12]},
  };
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    SetAvailableScreenArea(QRect(0, 0, 800, 600));
    SetWindowFrame(kFrame);
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    RunAsTheProgramDoes({name}, [&] {
      CRadioDataCore& data = ModelOf(family).radioData;
      LayOutZones(data, {2, 2, 2, 2, 2}, {true, true, true, true, true});
      data.m_repeaters[0][12] = data.m_repeaters[0][0];
      for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CGridPage* page = OpenZonePageByClicks(family, c.repeaterOfZone);
        ASSERT_NE(page, nullptr);
        auto* cell = FindControl<CLinkStatic>(page->Body(), c.cellId);
        ASSERT_NE(cell, nullptr);
        // The user has scrolled from the page's origin until the cell shows,
        // at the edge of the view.
        page->ResetScroll();
        page->ScrollToShow(cell);
        Settle();
        ASSERT_GT(page->HMax() + page->VMax(), 0) << "the page scrolls here";
        const QRect view = page->viewport()->rect();
        ASSERT_TRUE(view.contains(InView(*page, cell)));
        QWidget* next = NextTabStop(*page, cell);
        ASSERT_NE(next, nullptr);
        ASSERT_FALSE(view.contains(InView(*page, next))) << "the next control is not whole in sight here";

        // The cell aimed at next: another one in sight, as far from this one
        // as the view holds.
        const CLinkStatic* aimed = nullptr;
        for (const CLinkStatic* other : page->Body()->findChildren<CLinkStatic*>()) {
          if (other == cell || !other->isEnabled() || !other->isVisible() || !view.contains(InView(*page, other)))
            continue;
          const auto distance = [&](const CLinkStatic* w) {
            return (InView(*page, w).center() - InView(*page, cell).center()).manhattanLength();
          };
          if (aimed == nullptr || distance(other) > distance(aimed)) aimed = other;
        }
        ASSERT_NE(aimed, nullptr);
        const QPoint aimedAt = aimed->mapToGlobal(aimed->rect().center());

        // The choice, with the mouse: another row double-clicked.
        PressAndRelease(cell, cell->rect().center());
        Settle();
        CHotListBox* list = page->Grid().OpenList();
        ASSERT_NE(list, nullptr);
        const int row = (list->currentRow() + 1) % list->count();
        const QString chosen = list->item(row)->text();
        const int h = page->HPos();
        const int v = page->VPos();
        DoubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
        Settle();
        EXPECT_EQ(page->Grid().OpenList(), nullptr);
        EXPECT_EQ(cell->text(), chosen);
        EXPECT_EQ(QApplication::focusWidget(), next) << "the focus moves on";
        EXPECT_EQ(page->HPos(), h) << "the page stays where it was";
        EXPECT_EQ(page->VPos(), v) << "the page stays where it was";

        // The next click lands on the cell aimed at: its list opens.
        PressAndRelease(dlg.get(), dlg->mapFromGlobal(aimedAt));
        Settle();
        EXPECT_EQ(MarkedCell(*page), ControlId(aimed)) << "the list of the cell clicked opens";
        PressKey(dlg.get(), Qt::Key_Escape);
        Settle();

        // The same choice with the keyboard brings the next control into sight.
        PressAndRelease(cell, cell->rect().center());
        Settle();
        ASSERT_NE(page->Grid().OpenList(), nullptr);
        PressKey(dlg.get(), Qt::Key_Down);
        PressKey(dlg.get(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(page->Grid().OpenList(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), next);
        EXPECT_TRUE(view.contains(InView(*page, next))) << "the keyboard's choice shows the control it moved to";
      }
    });
    dlg.reset();
    ResetProgramState();
  }
}

}  // namespace
