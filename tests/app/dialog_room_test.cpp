// Every dialog on a short screen at a large font: within the available area,
// its buttons in sight and its settings in sight or scrolled to.
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <utility>
#include <functional>
#include <memory>
#include <string>

#include "LaptopScreens.h"
#include "MainDlgFixture.h"
#include "ShownTexts.h"
#include "app/AboutDlg.h"
#include "app/AlignStartDlg.h"
#include "app/CommandTable.h"
#include "app/FileConvertDlg.h"
#include "app/Help.h"
#include "app/PasswordDlg.h"
#include "pages/signalling/FiveToneDialogs.h"
#include "pages/signalling/FiveTonePage.h"
#include "pages/zone/SystemDataCopyDlg.h"
#include "platform/ControlIds.h"
#include "platform/ScreenArea.h"

namespace {

// Openbox's frame in screen pixels: a 20 pixel title bar, a 5 pixel handle
// below, 1 pixel borders.
constexpr QMargins kOpenboxFrame(1, 20, 1, 5);

// The last settings of the 5-Tone Common/System dialog: "Lead out delay" at
// the foot of one column, the fifth "Decode Code" box at the foot of the other.
constexpr int kLeadOutDelay = 16094;
constexpr int kLastDecodeCode = 16234;

// The push button shows its caption: its text colour is drawn inside it in
// the dialog's grabbed pixels.
bool ShowsCaption(QWidget& dialog, const QPushButton* button) {
  const QImage shot = dialog.grab().toImage();
  const QRect rect(button->mapTo(&dialog, QPoint(0, 0)), button->size());
  const QColor text = button->palette().color(QPalette::ButtonText);
  int inked = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c = shot.pixelColor(x * shot.width() / dialog.width(), y * shot.height() / dialog.height());
      if (std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) + std::abs(c.blue() - text.blue()) < 60)
        ++inked;
    }
  return inked > 10;
}

class DialogRoomTest : public MainDlgTest {
protected:
  void TearDown() override {
    SetAvailableScreenArea(QRect());
    SetWindowFrame(std::nullopt);
    MainDlgTest::TearDown();
  }

  // On the area and with the frame given (the program's pixels), every
  // dialog of either family.
  void CheckEveryDialog(const QRect& area, const QMargins& frame);
  // The dialog lies within the area, every push button whole in sight with
  // its caption drawn, and each of `last` whole in sight once scrolled to.
  void CheckRoom(QWidget& dialog, const std::string& what, const std::vector<int>& last = {});

  QRect area_;
};

void DialogRoomTest::CheckRoom(QWidget& dialog, const std::string& what, const std::vector<int>& last) {
  SCOPED_TRACE(what);
  Settle();
  const QRect framed = dialog.geometry().marginsAdded(WindowFrame(&dialog));
  EXPECT_TRUE(area_.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                                      << framed.height();
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    EXPECT_TRUE(WholeInSight(button, area_)) << button->text().toStdString();
    EXPECT_TRUE(ShowsCaption(dialog, button)) << button->text().toStdString();
  }
  if (last.empty()) return;
  ScrollToTheEnd(dialog);
  for (int id : last) {
    const QWidget* control = FindControl<QWidget>(&dialog, id);
    ASSERT_NE(control, nullptr) << id;
    EXPECT_TRUE(WholeInSight(control, area_)) << id;
  }
}

void DialogRoomTest::CheckEveryDialog(const QRect& area, const QMargins& frame) {
  area_ = area;
  SetWindowFrame(frame);
  for (Family family : {kMobile, kPortable}) {
    SCOPED_TRACE(family == kPortable ? "portable" : "mobile");
    SetAvailableScreenArea(area);
    const std::string name = family == kPortable ? "f.P58" : "f.K58";
    WriteDataFile(dir.File(name), family);
    ASSERT_FALSE(Start({name}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const int fiveTone = dlg->TabBar()->count() - 1;
    dlg->TabBar()->setCurrentIndex(fiveTone);
    Settle();
    const std::pair<int, std::vector<int>> fiveToneDialogs[] = {
        {five_tone_page::kCommonSystem, {kLeadOutDelay, kLastDecodeCode}},
        {five_tone_page::kEncodeDecode, {five_tone_dlg::kSpecialGrid[family == kPortable]}}};
    for (const auto& [id, last] : fiveToneDialogs) {
      auto* button = FindControl<QPushButton>(dlg.get(), id);
      ASSERT_NE(button, nullptr) << id;
      WhileModal([button] { button->click(); },
                 [&](QDialog& dialog) { CheckRoom(dialog, button->text().toStdString(), last); });
    }
    for (int command : {kCmdReadFromRadio, kCmdAdjustmentRecover, kCmdConfigure, kCmdAbout}) {
      WhileModal([&] { dlg->Action(command)->trigger(); },
                 [&](QDialog& dialog) { CheckRoom(dialog, dlg->Action(command)->text().toStdString()); });
    }
    // The dialogs the menu opens after a question, a file dialog or a radio.
    const std::pair<const char*, std::function<QDialog*()>> others[] = {
        {"password", [&] { return new CPasswordDlg(dlg.get()); }},
        {"radio password", [&] { return new CRadioPasswordDlg(dlg.get()); }},
        {"get started", [&] { return new CHelpDlg(dlg.get()); }},
        {"help", [&] { return new CHelpViewer(dlg.get()); }},
        {"system data copy", [&] { return new CSystemDataCopyDlg(0, dlg.get()); }},
        {"file convert", [&] { return new CFileConvertDlg(dir.File(name), family, dlg.get()); }},
        {"alignment start", [&] { return new CAlignStartDlg(family, dlg.get()); }},
        {"alignment preset", [&] { return new CAlignPresetDlg(family, 0, dlg.get()); }},
    };
    for (const auto& [what, make] : others) {
      std::unique_ptr<QDialog> dialog(make());
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << what;
      CheckRoom(*dialog, what);
    }
    dlg.reset();
    ResetProgramState();
  }
}

}  // namespace

// QT_FONT_DPI=192 as the platform takes it on X11: the program at a scale of
// 2 on a 1366x768 screen, 683x384 of its own pixels, under openbox.
TEST_F(DialogRoomTest, AtAScaleOfTwoOnA1366x768ScreenEveryDialogHasRoom) {
  if (RanElsewhereAtScale(2)) return;
  CheckEveryDialog(QRect(0, 0, 683, 384), QMargins(1, 10, 1, 3));
}

// The same desktop with the fonts doubled in pixels (no scaling).
TEST_F(DialogRoomTest, AtADoubledFontOnA1366x768ScreenEveryDialogHasRoom) {
  if (RanElsewhereAtDpi(192)) return;
  CheckEveryDialog(QRect(0, 0, 1366, 768), kOpenboxFrame);
}

// A sharded run hands its shard to the child that reruns a test elsewhere:
// there, this one test is all there is, and it still runs.
TEST(RanElsewhere, TheChildRunsTheTestWhateverShardTheRunIsIn) {
  // This process's own shard stays as the run gave it.
  struct ShardOfAnother {
    const QByteArray total = qgetenv("GTEST_TOTAL_SHARDS");
    const QByteArray index = qgetenv("GTEST_SHARD_INDEX");
    ShardOfAnother() {
      qputenv("GTEST_TOTAL_SHARDS", "2");
      qputenv("GTEST_SHARD_INDEX", "1");
    }
    ~ShardOfAnother() {
      for (const auto& [name, value] : {std::pair{"GTEST_TOTAL_SHARDS", total}, std::pair{"GTEST_SHARD_INDEX", index}}) {
        if (value.isNull())
          qunsetenv(name);
        else
          qputenv(name, value);
      }
    }
  } shard;
  if (RanElsewhereAtDpi(144)) return;
  EXPECT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()), 144);
}
