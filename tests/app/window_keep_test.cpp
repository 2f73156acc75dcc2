// The main window after it has opened is the user's: a tab change leaves it
// where the user dragged it, as small as the user made it and maximised,
// under the frames of the usual window managers, on a small and a laptop
// screen, with the window run as the program runs it.
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "MainDlgFixture.h"
#include "platform/ScreenArea.h"

namespace {

struct KeepCase {
  Family family;
  QRect area;  // the screen less the window manager's panel
  QMargins frame;
};

// The frames as measured: icewm, fluxbox, openbox, xfwm4.
constexpr QMargins kFrames[] = {{5, 24, 5, 5}, {1, 20, 1, 4}, {1, 20, 1, 5}, {4, 30, 4, 4}};

// An 800x600 screen, a 1024x768 one (where the Zone tab grows the window)
// and a 1366x768 one, each with either family, the frames taking turns.
std::vector<KeepCase> Cases() {
  std::vector<KeepCase> cases;
  const QRect areas[] = {{0, 0, 800, 580}, {0, 0, 1024, 748}, {0, 0, 1366, 768}};
  std::size_t turn = 0;
  for (const QRect& area : areas)
    for (Family family : {kMobile, kPortable}) cases.push_back({family, area, kFrames[turn++ % std::size(kFrames)]});
  return cases;
}

std::string Name(const KeepCase& c) {
  return testing::PrintToString(c.area.width()) + "x" + testing::PrintToString(c.area.height()) + ", frame top " +
         testing::PrintToString(c.frame.top()) + (c.family == kPortable ? ", portable" : ", mobile");
}

class WindowKeepTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    SetWindowFrame(std::nullopt);
    MainDlgTest::TearDown();
  }

  // Runs the program on a file of the case's family on its screen, under a
  // window manager that frames the window with its frame; `user` acts once
  // the window has taken its frame.
  void RunWith(const KeepCase& c, const std::function<void()>& user) {
    frame_ = c.frame;
    SetAvailableScreenArea(c.area);
    SetWindowFrame(c.frame);
    const std::string name = c.family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), c.family);
    RunAsTheProgramDoes({name}, [&] {
      QTest::qWait(3 * kFrameWatchIntervalMs);
      user();
    });
    dlg.reset();
    ResetProgramState();
  }

  // The window with its frame.
  QRect Framed() const { return dlg->geometry().marginsAdded(frame_); }

  // Clicks each tab in turn, then the first again; `check` sees the framed
  // window before and after each click.
  void ClickEveryTab(const std::function<void(const QRect& before, const QRect& after, const QString& tab)>& check) {
    QTabBar* tabs = dlg->TabBar();
    for (int t = 1; t <= tabs->count(); ++t) {
      const int tab = t % tabs->count();
      const QRect before = Framed();
      PressAndRelease(tabs, tabs->tabRect(tab).center());
      Settle();
      ASSERT_EQ(dlg->CurrentTab(), tab);
      check(before, Framed(), tabs->tabText(tab));
    }
  }

  QMargins frame_;
};

// How far the window passes each edge of the area: left, top, right, bottom.
QMargins PastEdges(const QRect& window, const QRect& area) {
  return QMargins(std::max(0, area.left() - window.left()), std::max(0, area.top() - window.top()),
                  std::max(0, window.right() - area.right()), std::max(0, window.bottom() - area.bottom()));
}

}  // namespace

// Dragged partly past the right and bottom edges, past the left edge, and
// against the bottom right corner: after every tab change as much of the
// window lies past each edge as the user left there; a page that grows it
// moves it no further than it grew.
TEST_F(WindowKeepTest, ATabChangeLeavesTheWindowWhereTheUserDraggedIt) {
  for (const KeepCase& c : Cases()) {
    SCOPED_TRACE(Name(c));
    RunWith(c, [&] {
      // Where the framed window's top left corner goes, from where it is.
      const std::function<QPoint(const QRect&)> drags[] = {
          [&](const QRect& w) { return QPoint(c.area.right() + 151 - w.width(), c.area.bottom() + 101 - w.height()); },
          [&](const QRect& w) { return QPoint(c.area.left() - 120, w.top()); },
          [&](const QRect& w) { return QPoint(c.area.right() + 1 - w.width(), c.area.bottom() + 1 - w.height()); },
      };
      for (const auto& drag : drags) {
        const QRect framed = Framed();
        const QPoint to = dlg->geometry().topLeft() + drag(framed) - framed.topLeft();
        dlg->windowHandle()->setPosition(to);
        QTest::qWait(2 * kFrameWatchIntervalMs);
        // The offscreen platform keeps its own frame of 2 pixels on the screen.
        ASSERT_LE((dlg->geometry().topLeft() - to).manhattanLength(), 2) << "the window stays where it was dragged";
        const QMargins past = PastEdges(Framed(), c.area);
        ClickEveryTab([&](const QRect& before, const QRect& after, const QString& tab) {
          SCOPED_TRACE(tab.toStdString());
          EXPECT_EQ(PastEdges(after, c.area), past);
          EXPECT_GE(after.width(), before.width());
          EXPECT_GE(after.height(), before.height());
          EXPECT_LE(std::abs(after.left() - before.left()), after.width() - before.width());
          EXPECT_LE(std::abs(after.top() - before.top()), after.height() - before.height());
        });
      }
    });
  }
}

// Made smaller by the user: every tab change keeps the size and the place.
TEST_F(WindowKeepTest, ATabChangeLeavesTheWindowAsSmallAsTheUserMadeIt) {
  for (const KeepCase& c : Cases()) {
    SCOPED_TRACE(Name(c));
    RunWith(c, [&] {
      // A quarter less high, and narrower by the room right of the last tab.
      QTabBar* tabs = dlg->TabBar();
      const int spare = tabs->width() - 1 - tabs->tabRect(tabs->count() - 1).right();
      const QSize chosen = QSize(dlg->width() - spare, dlg->height() * 3 / 4).expandedTo(dlg->minimumSizeHint());
      ASSERT_LT(chosen.height(), dlg->height());
      dlg->windowHandle()->resize(chosen);
      EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->size() == chosen; }));
      QTest::qWait(2 * kFrameWatchIntervalMs);
      ASSERT_EQ(dlg->size(), chosen);
      const QRect placed = dlg->geometry();
      ClickEveryTab([&](const QRect&, const QRect&, const QString& tab) {
        EXPECT_EQ(dlg->geometry(), placed) << tab.toStdString();
      });
    });
  }
}

// Maximised: every tab change leaves it maximised, as large as it is.
TEST_F(WindowKeepTest, ATabChangeLeavesTheWindowMaximised) {
  for (const KeepCase& c : Cases()) {
    SCOPED_TRACE(Name(c));
    RunWith(c, [&] {
      dlg->windowHandle()->showMaximized();
      ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->isMaximized(); }));
      QTest::qWait(2 * kFrameWatchIntervalMs);
      const QRect maximised = dlg->geometry();
      ClickEveryTab([&](const QRect&, const QRect&, const QString& tab) {
        EXPECT_TRUE(dlg->isMaximized()) << tab.toStdString();
        EXPECT_EQ(dlg->geometry(), maximised) << tab.toStdString();
      });
    });
  }
}
