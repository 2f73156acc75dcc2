// The keyboard focus on a small screen: Tab and Shift+Tab through every page
// of both families, in the main window on an 800x600 screen where the pages
// scroll, never leave the focus on a control out of sight, and every control
// the focus stops at shows that it has it.
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MainDlgFixture.h"
#include "platform/ScreenArea.h"
#include "platform/UserMessages.h"

namespace {

struct PageCase {
  std::string name;
  std::function<void(CMainDlg&)> open;
};

// Every tab of the family's row, and each Zone-tab sub-page as the zone
// table's buttons open it.
std::vector<PageCase> EveryPage(Family family) {
  std::vector<PageCase> pages;
  const auto row = TabRow(family);
  for (int t = 0; t < static_cast<int>(row.size()); ++t)
    pages.push_back({row[t].caption, [t](CMainDlg& dlg) { dlg.SelectTab(t); }});
  const int zoneTab = *TabPosition(family, TabKind::kZone);
  for (unsigned msg = UM_OPEN_INTERCONNECT; msg <= UM_OPEN_CONV_GROUPS_BASIC; ++msg) {
    if (msg == UM_OPEN_SYSTEM_PAGE) continue;  // the zone table, a tab above
    pages.push_back({"zone message 0x" + QString::number(msg, 16).toStdString(), [zoneTab, msg](CMainDlg& dlg) {
                       dlg.SelectTab(zoneTab);
                       SendUserMessage(&dlg, msg, 0, 0);
                     }});
  }
  return pages;
}

// In sight as far as its page's view holds it: whole, or one larger than the
// view from its left (top) edge, within a scroll step, to the view's far edge.
bool InSight(const QWidget* w) {
  const QWidget* page = w->parentWidget();
  while (page != nullptr && dynamic_cast<const CScrollablePage*>(page) == nullptr) page = page->parentWidget();
  if (page == nullptr) return w->isVisible();
  const QWidget* view = static_cast<const CScrollablePage*>(page)->viewport();
  const QRect r(w->mapTo(view, QPoint(0, 0)), w->size());
  auto along = [](int first, int last, int viewLast, int step) {
    if (last - first <= viewLast) return first >= 0 && last <= viewLast;
    return first >= 0 && first < step && last >= viewLast;
  };
  return w->isVisible() && along(r.left(), r.right(), view->width() - 1, 8) &&
         along(r.top(), r.bottom(), view->height() - 1, 4);
}

class KeyboardFocusTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    MainDlgTest::TearDown();
  }
  // The main window on an 800x600 screen, active, with a file of the family.
  void StartSmall(Family family) {
    SetAvailableScreenArea(QRect(0, 0, 800, 600));
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  }
  // From the tab row, presses Tab (with `mods`) until the focus comes round to
  // a control it stopped at before: the tab row, or the first stop of a page
  // whose cells take Tab themselves and keep the focus in the page. `stop`
  // sees each stop on the way, with the press that leaves it.
  void Walk(Qt::KeyboardModifiers mods,
            const std::function<void(QWidget* stop, const std::function<void()>& leave)>& stop) {
    dlg->TabBar()->setFocus(Qt::TabFocusReason);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), dlg->TabBar());
    std::set<const QWidget*> seen;
    for (int presses = 0; presses < 400; ++presses) {
      QWidget* from = QApplication::focusWidget();
      ASSERT_NE(from, nullptr);
      if (!seen.insert(from).second) return;
      const auto leave = [&] {
        QTest::keyClick(from, Qt::Key_Tab, mods);
        Settle();
      };
      if (presses == 0)
        leave();
      else
        stop(from, leave);
    }
    ADD_FAILURE() << "the focus never came round";
  }
};

}  // namespace

// Each control the focus reaches by Tab or Shift+Tab lies whole in sight, the
// page scrolled to it; a page larger than the window scrolls both ways.
TEST_F(KeyboardFocusTest, TabAndShiftTabScrollThePageToTheFocus) {
  for (Family family : {kMobile, kPortable}) {
    StartSmall(family);
    for (const PageCase& page : EveryPage(family)) {
      page.open(*dlg);
      Settle();
      for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(std::string(family == kPortable ? "portable " : "mobile ") + page.name +
                     (mods == Qt::ShiftModifier ? ", Shift+Tab" : ", Tab"));
        int stops = 0;
        Walk(mods, [&](QWidget* stop, const std::function<void()>& leave) {
          ++stops;
          EXPECT_TRUE(InSight(stop)) << "stop " << stops << ": " << stop->metaObject()->className() << " "
                                     << ControlId(stop);
          leave();
        });
        EXPECT_GT(stops, 0);
      }
    }
    dlg.reset();
    ResetProgramState();
  }
}

// The focus shows where it is: each stop looks different with the focus than
// after Tab has taken it on, the first stop after the tab row included.
TEST_F(KeyboardFocusTest, EveryTabStopShowsItsFocus) {
  for (Family family : {kMobile, kPortable}) {
    StartSmall(family);
    for (const PageCase& page : EveryPage(family)) {
      SCOPED_TRACE(std::string(family == kPortable ? "portable " : "mobile ") + page.name);
      page.open(*dlg);
      Settle();
      int stops = 0;
      Walk(Qt::NoModifier, [&](QWidget* stop, const std::function<void()>& leave) {
        ++stops;
        const QImage focused = stop->grab().toImage();
        leave();
        if (QApplication::focusWidget() == stop) return;
        EXPECT_NE(stop->grab().toImage(), focused)
            << "stop " << stops << ": " << stop->metaObject()->className() << " " << ControlId(stop);
      });
      EXPECT_GT(stops, 0);
    }
    dlg.reset();
    ResetProgramState();
  }
}
