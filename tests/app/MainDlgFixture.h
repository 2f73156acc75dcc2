#pragma once
// A main window started in a scratch program folder, with scripted message
// boxes and file dialogs, and helpers to write data files of either family.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PageHost.h"
#include "ProgramState.h"
#include "QtTestSupport.h"
#include "ScriptedMessages.h"
#include "app/MainDlg.h"
#include "app/PageSet.h"
#include "app/PageTable.h"
#include "framework/GridPage.h"
#include "framework/ScrollablePage.h"
#include "model/Privilege.h"
#include "model/RadioImage.h"
#include "pages/zone/SystemPages.h"

inline constexpr int kPressMs = 20;  // how long a user holds a key or button down

// A left-button press and release at `at` in `widget`, through the window
// system as a user's, held as long as a user holds it.
inline void PressAndRelease(QWidget* widget, QPoint at) {
  QWindow* window = widget->window()->windowHandle();
  const QPoint p = widget->mapTo(widget->window(), at);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
  QTest::qWait(kPressMs);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
}

// A double-click at `at` in `widget` through the window system: two presses
// held and spaced as a user's are.
inline void DoubleClick(QWidget* widget, QPoint at) {
  QWindow* window = widget->window()->windowHandle();
  const QPoint p = widget->mapTo(widget->window(), at);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
  QTest::qWait(kPressMs);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p, kPressMs);
  // The test clock leaps the double-click interval after each release so
  // that single clicks never pair; the second press follows this one.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::qWait(2 * kPressMs);
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p, 2 * kPressMs);
  QTest::qWait(kPressMs);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p, kPressMs);
}

// A key pressed and released on the active window through the window
// system, held as long as a user holds it.
inline void PressKey(QWidget* window, Qt::Key key) {
  QTest::keyPress(window->windowHandle(), key);
  QTest::qWait(kPressMs);
  QTest::keyRelease(window->windowHandle(), key);
}

// The control's rectangle in the view of the page it lies on.
inline QRect InView(const CScrollablePage& page, const QWidget* w) {
  return {w->mapTo(page.viewport(), QPoint(0, 0)), w->size()};
}

// A data file of the family: a copy of a default file the build ships.
inline void WriteDataFile(const std::string& path, Family family, bool uhf = true) {
  const std::string source =
      std::string(RP58_PROGRAM_DIR) + "/Data/DEFAULT" + (uhf ? "U." : "V.") + (family == kPortable ? "P58" : "K58");
  const std::vector<unsigned char> bytes = ReadWholeFile(source);
  ASSERT_EQ(bytes.size(), kImageSize) << source;
  WriteWholeFile(path, bytes);
}

// Runs `open`, which opens a modal dialog and waits in it; `work` runs, from
// a timer, once that dialog is up and active, and the dialog is closed after.
inline void WhileModal(const std::function<void()>& open, const std::function<void(QDialog&)>& work) {
  QWidget* below = QApplication::activeModalWidget();
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == below || seen) return;
    seen = true;
    poll.stop();
    if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
      ADD_FAILURE() << "the dialog is not active";
    work(*dialog);
    if (dialog->isVisible()) dialog->reject();  // never leaves the test waiting
  });
  poll.start();
  open();
  EXPECT_TRUE(seen) << "a modal dialog opened";
}

// An answer to the save question and, after Yes, to the save dialog.
struct SaveAnswer {
  int answer;
  std::optional<std::string> saveAs = std::nullopt;  // nullopt: the save dialog is cancelled
};

class MainDlgTest : public ::testing::Test {
protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override {
    dlg.reset();
    ResetProgramState();
  }

  // Starts the window as the program does; returns the exit code if any.
  std::optional<int> Start(const std::vector<std::string>& args = {}) {
    dlg = std::make_unique<CMainDlg>();
    const auto rc = dlg->OnInitDialog(args, dir.path());
    if (!rc) dlg->show();
    return rc;
  }

  // Starts the main window as main() does and runs it under exec();
  // `whileRunning` runs from its event loop, and the run ends after it.
  void RunAsTheProgramDoes(const std::vector<std::string>& args, const std::function<void()>& whileRunning) {
    dlg = std::make_unique<CMainDlg>();
    ASSERT_FALSE(dlg->OnInitDialog(args, dir.path()));
    QTimer::singleShot(0, dlg.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
      whileRunning();
      dlg->done(0);
    });
    dlg->exec();
  }

  void Script(const SaveAnswer& a) {
    msgs.Answer(a.answer);
    if (a.answer != kIdYes) return;
    if (a.saveAs)
      files.Choose(dir.File(*a.saveAs));
    else
      files.Cancel();
  }

  // Starts the window on a copy of a file of tests/data, active, with the
  // loaded family's Zone tab shown.
  void StartOnZoneTab(const char* file) {
    std::filesystem::copy_file(std::string(RP58_SOURCE_DIR) + "/tests/data/" + file, dir.File(file));
    ASSERT_FALSE(Start({file}));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->TabBar()->setCurrentIndex(*TabPosition(g_isPortable ? kPortable : kMobile, TabKind::kZone));
    Settle();
  }

  // Template of the one page that has a window; -1 for none, -2 for several.
  int ShownTemplate() {
    int found = -1;
    for (int i = 0; i < kPageSlotCount; ++i) {
      const CScrollablePage* page = dlg->Pages().Built(static_cast<PageSlot>(i));
      if (page == nullptr || !page->HasWindow()) continue;
      if (found != -1) return -2;
      found = page->TemplateId();
    }
    return found;
  }
  // The slot shown, when exactly one.
  std::optional<PageSlot> ShownSlot() { return dlg->Pages().FirstWithWindow(); }

  // The grid page shown, when the page shown is one.
  CGridPage* ShownGridPage() {
    const auto slot = dlg->Pages().FirstWithWindow();
    return slot ? dynamic_cast<CGridPage*>(dlg->Pages().Built(*slot)) : nullptr;
  }

  // Clicks the Zone tab and, for a zone given, that zone's Repeaters button,
  // scrolled to; the grid page then shown, refreshed (null for none).
  CGridPage* OpenZonePageByClicks(Family family, int repeaterOfZone = -1) {
    QTabBar* tabs = dlg->TabBar();
    PressAndRelease(tabs, tabs->tabRect(*TabPosition(family, TabKind::kZone)).center());
    Settle();
    CGridPage* page = ShownGridPage();
    if (page != nullptr && repeaterOfZone >= 0) {
      QWidget* button =
          FindControl<QWidget>(page->Body(), system_page::kRepeaters[static_cast<std::size_t>(repeaterOfZone)]);
      if (button == nullptr) return nullptr;
      page->ScrollToShow(button);
      PressAndRelease(button, button->rect().center());
      Settle();
      page = ShownGridPage();
    }
    if (page != nullptr) page->RefreshGrid();
    return page;
  }

  std::vector<std::string> TabCaptions() {
    std::vector<std::string> out;
    for (int i = 0; i < dlg->TabBar()->count(); ++i) out.push_back(dlg->TabBar()->tabText(i).toStdString());
    return out;
  }

  TempDir dir;
  ScriptedMessages msgs;
  ScriptedFileDialogs files;
  std::unique_ptr<CMainDlg> dlg;
};
