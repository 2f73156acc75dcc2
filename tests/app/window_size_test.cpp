// The main window's size as it opens: every page whole on a large screen,
// the scroll bars kept on a small one.
#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <utility>

#include "LaptopScreens.h"
#include "MainDlgFixture.h"
#include "ShownTexts.h"
#include "app/CommandTable.h"
#include "app/PageTable.h"
#include "pages/signalling/FiveTonePage.h"
#include "platform/ScreenArea.h"
#include "platform/UserMessages.h"

namespace {

// Calls `shown` with the window being shown, before its show event.
class ShowEventWatch : public QObject {
public:
  explicit ShowEventWatch(std::function<void(QWidget&)> shown) : shown_(std::move(shown)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) shown_(*static_cast<QWidget*>(watched));
    return false;
  }

private:
  std::function<void(QWidget&)> shown_;
};

class WindowSizeTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    SetWindowFrame(std::nullopt);
    MainDlgTest::TearDown();
  }
  // Starts with a file of the family on a screen of the given size.
  void StartOn(Family family, QSize screen) {
    SetAvailableScreenArea(QRect(QPoint(0, 0), screen));
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  }
  // Opens a file of the family as File Open does.
  void Open(Family family) {
    const std::string name = family == kPortable ? "g.P58" : "g.K58";
    WriteDataFile(dir.File(name), family);
    files.Choose(dir.File(name));
    dlg->OnOpenFile();
    ASSERT_EQ(g_isPortable != 0, family == kPortable);
  }
  void CheckEveryPageShowsWhole();
  // Clicks the 5-Tone page's button `id` and hands its dialog to `check` while it is up.
  void OpenFiveToneDialog(int id, const std::function<void(QDialog&)>& check) {
    QTabBar* tabs = dlg->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tabs->count() - 1).center(), 20);
    auto* button = FindControl<QPushButton>(dlg.get(), id);
    ASSERT_NE(button, nullptr) << id;
    WhileModal([button] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center(), 20); },
               check);
  }
  CScrollablePage* Shown() {
    const auto slot = ShownSlot();
    return slot ? dlg->Pages().Built(*slot) : nullptr;
  }
};

}  // namespace

// On a 1600x1200 screen: each tab clicked, and each of the Zone tab's pages
// opened as the zone table opens them, shows without scrolling.
void WindowSizeTest::CheckEveryPageShowsWhole() {
  EXPECT_LE(dlg->width(), 1600);
  EXPECT_LE(dlg->height(), 1200);
  QTabBar* tabs = dlg->TabBar();
  EXPECT_LE(tabs->tabRect(tabs->count() - 1).right(), tabs->width()) << "every tab shows";
  for (int t = 0; t < tabs->count(); ++t) {
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(t).center(), 20);
    CScrollablePage* page = Shown();
    ASSERT_NE(page, nullptr) << t;
    EXPECT_EQ(page->HMax(), 0) << tabs->tabText(t).toStdString();
    EXPECT_EQ(page->VMax(), 0) << tabs->tabText(t).toStdString();
    if (tabs->tabText(t) != QStringLiteral("5-Tone")) continue;
    // Its two buttons lie inside the window.
    for (int id : {five_tone_page::kCommonSystem, five_tone_page::kEncodeDecode}) {
      auto* button = FindControl<QPushButton>(dlg.get(), id);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(dlg->rect().contains(QRect(button->mapTo(dlg.get(), QPoint(0, 0)), button->size()))) << id;
    }
  }
  for (unsigned msg = UM_OPEN_INTERCONNECT; msg <= UM_OPEN_CONV_GROUPS_BASIC; ++msg) {
    dlg->OnUserMessage(msg, 0, 0);
    CScrollablePage* page = Shown();
    ASSERT_NE(page, nullptr) << std::hex << msg;
    EXPECT_EQ(page->HMax(), 0) << "template " << page->TemplateId();
    EXPECT_EQ(page->VMax(), 0) << "template " << page->TemplateId();
  }
}

TEST_F(WindowSizeTest, OnALargeScreenEveryMobilePageShowsWhole) {
  StartOn(kMobile, QSize(1600, 1200));
  CheckEveryPageShowsWhole();
}
TEST_F(WindowSizeTest, OnALargeScreenEveryPortablePageShowsWhole) {
  StartOn(kPortable, QSize(1600, 1200));
  CheckEveryPageShowsWhole();
}

// A file of the other family opened after the start: its pages show whole
// too, and the window keeps what it had gained for the first family and stays
// on the screen.
TEST_F(WindowSizeTest, AfterOpeningAFileOfTheOtherFamilyEveryPageShowsWhole) {
  for (const auto& [first, then] : {std::pair{kMobile, kPortable}, std::pair{kPortable, kMobile}}) {
    SCOPED_TRACE(then == kPortable ? "mobile, then portable" : "portable, then mobile");
    StartOn(first, QSize(1600, 1200));
    const QSize before = dlg->size();
    // Against the screen's bottom right corner: growing keeps it on the screen.
    dlg->move(1600 - dlg->frameGeometry().width(), 1200 - dlg->frameGeometry().height());
    Open(then);
    EXPECT_TRUE(QRect(0, 0, 1600, 1200).contains(dlg->frameGeometry()));
    CheckEveryPageShowsWhole();
    EXPECT_GE(dlg->width(), before.width());
    EXPECT_GE(dlg->height(), before.height());
    dlg.reset();
    ResetProgramState();
  }
}

// A window manager frames the main window only as it first shows it, so the
// window sizes and places itself before its frame is known: it leaves room
// for the frame of any usual window manager (their frames as measured:
// icewm, fluxbox, openbox, xfwm4) and opens whole on the screen with any of
// them from its first paint; once framed, it takes the room its own frame
// leaves, still whole on the screen.
TEST_F(WindowSizeTest, TheMainWindowOpensWithRoomForTheWindowManagersFrame) {
  const QMargins frames[] = {{5, 24, 5, 5}, {1, 20, 1, 4}, {1, 20, 1, 5}, {4, 30, 4, 4}};
  // 800x600, 1366x768, and 1920x1080 at scale 2 in the program's pixels.
  const QSize screens[] = {{800, 600}, {1366, 768}, {960, 540}};
  for (Family family : {kMobile, kPortable}) {
    for (const QSize& size : screens) {
      SCOPED_TRACE(testing::Message() << (family == kPortable ? "portable " : "mobile ") << size.width() << "x"
                                      << size.height());
      const QRect area(QPoint(0, 0), size);
      SetAvailableScreenArea(area);
      const std::string name = family == kPortable ? "f.P58" : "f.K58";
      WriteDataFile(dir.File(name), family);
      dlg = std::make_unique<CMainDlg>();
      ASSERT_FALSE(dlg->OnInitDialog({name}, dir.path()));
      // What the window is as the window system is asked to show it.
      QRect firstShown;
      ShowEventWatch watch([&](QWidget& w) {
        QObject::connect(w.windowHandle(), &QWindow::visibleChanged, &w, [&firstShown, &w](bool shown) {
          if (shown && firstShown.isNull()) firstShown = w.geometry();
        });
      });
      dlg->installEventFilter(&watch);
      dlg->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
      ASSERT_FALSE(firstShown.isNull());
      for (const QMargins& frame : frames)
        EXPECT_TRUE(area.contains(firstShown.marginsAdded(frame))) << frame.top() << " above";
      // Framed: a window whose page is taller than the screen holds grows to
      // the screen's height with its own frame.
      ASSERT_FALSE(dlg->windowHandle()->frameMargins().isNull()) << "the platform frames its windows";
      const CScrollablePage& page = dlg->Pages().Page(*ShownSlot());
      const bool tall = page.ScrollExtent().height() + dlg->height() - page.height() > size.height();
      if (size.height() == 600) {
        EXPECT_TRUE(tall);
      }
      if (tall) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->frameGeometry().height() == size.height(); }));
      }
      Settle();
      EXPECT_TRUE(area.contains(dlg->frameGeometry()));
      dlg.reset();
      ResetProgramState();
    }
  }
}

// Some window managers (fluxbox) frame the main window only after its first
// paint, with no event to it, and declare their frame later still, the
// platform guessing it a pixel off until then: the window still takes the
// room its frame leaves, placed by the frame the window manager declares,
// and so does a page that grows it later (the Zone tab at 1024x768).
TEST_F(WindowSizeTest, TheMainWindowTakesTheFrameTheWindowManagerDeclaresWhenever) {
  const QMargins guessed(1, 19, 1, 5);
  const QMargins declared(1, 20, 1, 4);
  struct Row {
    Family family;
    QSize area;  // the screen without the window manager's toolbar
    bool zoneTab;
  } rows[] = {{kMobile, {800, 580}, false}, {kPortable, {800, 580}, false}, {kMobile, {1024, 748}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.family == kPortable ? "portable " : "mobile ") << row.area.width());
    const QRect area(QPoint(0, 0), row.area);
    SetWindowFrame(QMargins());  // not framed yet
    StartOn(row.family, row.area);
    const QRect unframed = dlg->geometry();
    Settle();
    EXPECT_EQ(dlg->geometry(), unframed);
    SetWindowFrame(guessed);
    // The page is taller than the room the window left for any frame.
    if (row.area.height() == 580) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->geometry() != unframed; }));
    }
    SetWindowFrame(declared);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(dlg->geometry().marginsAdded(declared)); }));
    if (row.zoneTab) {
      const int width = dlg->width();
      dlg->TabBar()->setCurrentIndex(*TabPosition(row.family, TabKind::kZone));
      Settle();
      EXPECT_GT(dlg->width(), width);
    }
    Settle();
    const QRect framed = dlg->geometry().marginsAdded(declared);
    EXPECT_TRUE(area.contains(framed)) << framed.left() << "," << framed.top() << " " << framed.width() << "x"
                                       << framed.height();
    if (row.area.height() == 580) {
      EXPECT_EQ(framed.height(), 580);
    }
    dlg.reset();
    ResetProgramState();
  }
  SetWindowFrame(std::nullopt);
}

// At a scale of 1.5 the window manager's frame (fluxbox: 1, 20, 1 and 4
// screen pixels) and the work area (800x580) come to the program rounded to
// its pixels, a side up to half a pixel short: the framed window still ends
// inside the work area in screen pixels.
TEST_F(WindowSizeTest, AtAScaleOfOneAndAHalfTheFramedWindowStaysInTheWorkArea) {
  if (RanElsewhereAtScale(1.5)) return;
  const QMargins screenFrame(1, 20, 1, 4);
  const QSize screenArea(800, 580);
  SetWindowFrame(QMargins(qRound(1 / 1.5), qRound(20 / 1.5), qRound(1 / 1.5), qRound(4 / 1.5)));
  StartOn(kMobile, QSize(qRound(800 / 1.5), qRound(580 / 1.5)));
  // The page is taller than the area: the window grows once framed.
  const int unframed = dlg->height();
  EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->height() != unframed; }));
  Settle();
  const QRect g = dlg->geometry();
  const QRect onScreen(qRound(g.x() * 1.5), qRound(g.y() * 1.5), qRound(g.width() * 1.5), qRound(g.height() * 1.5));
  const QRect framed = onScreen.marginsAdded(screenFrame);
  EXPECT_TRUE(QRect(QPoint(0, 0), screenArea).contains(framed))
      << framed.left() << "," << framed.top() << " " << framed.width() << "x" << framed.height();
}

TEST_F(WindowSizeTest, OnASmallScreenTheWindowFitsAndThePageScrolls) {
  StartOn(kMobile, QSize(640, 480));
  EXPECT_LE(dlg->width(), 640);
  EXPECT_LE(dlg->height(), 480);
  CScrollablePage* page = Shown();
  ASSERT_NE(page, nullptr);
  EXPECT_GT(page->VMax(), 0);
}

// On a 640x480 screen the 5-Tone dialogs, the wider Encode/Decode among them,
// open with OK and Cancel on the screen.
TEST_F(WindowSizeTest, OnASmallScreenTheFiveToneDialogsShowTheirButtons) {
  const QRect screen(0, 0, 640, 480);
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    StartOn(family, screen.size());
    for (int id : {five_tone_page::kCommonSystem, five_tone_page::kEncodeDecode}) {
      OpenFiveToneDialog(id, [&](QDialog& dialog) {
        for (int buttonId : {1, 2}) {
          auto* shown = FindControl<QPushButton>(&dialog, buttonId);
          ASSERT_NE(shown, nullptr) << buttonId;
          EXPECT_TRUE(screen.contains(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size())))
              << id << " " << shown->text().toStdString();
        }
      });
    }
    dlg.reset();
    ResetProgramState();
  }
}

// A window manager may round a window's size down to its size steps (two
// screen pixels at a scale of 1.5, as at 144 dpi): the 5-Tone Encode/Decode
// dialog, a pixel smaller each way than it asked, still shows its lists
// whole, without scroll bars.
TEST_F(WindowSizeTest, TheEncodeDecodeDialogShowsWholeWhenTheWindowManagerRoundsItsSize) {
  const QRect area(0, 0, 1366, 728);
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    StartOn(family, area.size());
    OpenFiveToneDialog(five_tone_page::kEncodeDecode, [&](QDialog& dialog) {
      EXPECT_TRUE(ScrolledPartsWhole(&dialog));
      dialog.resize(dialog.size() - QSize(1, 1));
      Settle();
      EXPECT_TRUE(ScrolledPartsWhole(&dialog)) << dialog.width() << "x" << dialog.height();
    });
    dlg.reset();
    ResetProgramState();
  }
}

// On each laptop screen, for either family: the main window with its frame
// lies within the available area on every tab (its pages scroll); the 5-Tone
// dialogs, and the dialogs the menu opens at once, open within the area with
// every button whole in sight, and where the screen has the room unscrolled.
TEST_F(WindowSizeTest, EveryWindowFitsEveryLaptopScreen) {
  for (Family family : {kMobile, kPortable}) {
    for (const LaptopScreen& screen : kLaptopScreens) {
      SCOPED_TRACE(std::string(family == kPortable ? "portable, " : "mobile, ") + screen.name);
      StartOn(family, screen.area.size());
      EXPECT_TRUE(screen.area.contains(dlg->frameGeometry()));
      QTabBar* tabs = dlg->TabBar();
      for (int t = 0; t < tabs->count(); ++t) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(t).center(), 20);
        ASSERT_NE(Shown(), nullptr) << t;
        // A page may grow the window as it opens.
        EXPECT_TRUE(screen.area.contains(dlg->frameGeometry())) << tabs->tabText(t).toStdString();
      }
      for (int id : {five_tone_page::kCommonSystem, five_tone_page::kEncodeDecode}) {
        auto* button = FindControl<QPushButton>(dlg.get(), id);
        ASSERT_NE(button, nullptr) << id;
        WhileModal([button] { button->click(); },
                   [&](QDialog& dialog) {
                     EXPECT_TRUE(screen.area.contains(dialog.frameGeometry())) << id;
                     EXPECT_TRUE(!screen.roomy || ScrolledPartsWhole(&dialog)) << id;
                     for (int buttonId : {1, 2})
                       EXPECT_TRUE(WholeInSight(FindControl<QPushButton>(&dialog, buttonId), screen.area))
                           << id << " " << buttonId;
                   });
      }
      // The dialogs the menu opens at once.
      for (int command : {kCmdReadFromRadio, kCmdAdjustmentRecover, kCmdConfigure, kCmdAbout}) {
        WhileModal([&] { dlg->Action(command)->trigger(); },
                   [&](QDialog& dialog) {
                     EXPECT_TRUE(screen.area.contains(dialog.frameGeometry())) << command;
                     for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
                       if (button->isVisible()) {
                         EXPECT_TRUE(WholeInSight(button, screen.area)) << command;
                       }
                     }
                   });
      }
      dlg.reset();
      ResetProgramState();
    }
  }
}
