// Dialogs shown on a screen of a given size: on the screen where they fit,
// and with their buttons on it where they are larger than the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/ScreenArea.h"

namespace {

class ScreenAreaTest : public ::testing::Test {
protected:
  void TearDown() override { SetAvailableScreenArea(QRect()); }
};

// A dialog of a fixed body with OK and Cancel below it on the right, or
// beside it at the top, as the dialog templates lay them out. A body that
// scrolls lets the dialog shrink; it opens at the size that shows it whole.
std::unique_ptr<QDialog> MakeDialog(QSize body, bool buttonsBeside, bool scrolls, bool hiddenButton = false) {
  auto dialog = std::make_unique<QDialog>();
  QBoxLayout* layout = buttonsBeside ? static_cast<QBoxLayout*>(new QHBoxLayout(dialog.get()))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(dialog.get()));
  auto* content = new QWidget(dialog.get());
  content->setFixedSize(body);
  if (scrolls) {
    auto* scroll = new QScrollArea(dialog.get());
    scroll->setWidget(content);
    layout->addWidget(scroll);
  } else {
    layout->addWidget(content);
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                   buttonsBeside ? Qt::Vertical : Qt::Horizontal, dialog.get());
  layout->addWidget(box, 0, buttonsBeside ? Qt::AlignTop : Qt::Alignment());
  if (hiddenButton) box->addButton(QDialogButtonBox::Help)->hide();
  if (scrolls) dialog->resize(body + QSize(150, 150));
  return dialog;
}

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

TEST_F(ScreenAreaTest, AShownDialogKeepsItsButtonsOnTheScreen) {
  struct Case {
    QRect screen;
    QSize body;
    bool buttonsBeside;
    bool whole;  // the dialog fits the screen
    bool scrolls = false;
    bool hiddenButton = false;
  };
  const Case cases[] = {
      {QRect(0, 0, 640, 480), QSize(700, 300), false, false},       // wider than the screen
      {QRect(0, 0, 640, 480), QSize(300, 520), false, false},       // taller, buttons below
      {QRect(0, 0, 640, 480), QSize(700, 520), true, false},        // both, buttons beside
      {QRect(1000, 200, 640, 480), QSize(700, 520), false, false},  // a screen away from the origin
      {QRect(1000, 200, 640, 480), QSize(300, 200), false, true},   // fits: shown whole
      {QRect(0, 0, 1600, 1200), QSize(300, 200), true, true},
      // Larger than the screen but for a body that scrolls: shrunk to fit.
      {QRect(0, 0, 640, 480), QSize(700, 520), false, true, true},
      {QRect(1000, 200, 640, 480), QSize(700, 520), true, true, true},
      // A button the dialog hides takes no room: the ones shown stay on.
      {QRect(0, 0, 640, 480), QSize(700, 300), false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body.width() << "x" << c.body.height() << " on " << c.screen.x() << ","
                                    << c.screen.y() << " " << c.screen.width() << "x" << c.screen.height()
                                    << (c.scrolls ? ", scrolls" : ""));
    SetAvailableScreenArea(c.screen);
    for (int shown = 0; shown < 2; ++shown) {  // and again after a hide
      auto dialog = MakeDialog(c.body, c.buttonsBeside, c.scrolls, c.hiddenButton);
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
      if (shown == 1) {
        dialog->hide();
        dialog->show();
      }
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isVisible()) continue;
        EXPECT_TRUE(c.screen.contains(GlobalRect(button))) << button->text().toStdString();
      }
      // As much of it on the screen as the screen holds.
      const QRect frame = dialog->frameGeometry();
      const QRect seen = frame & c.screen;
      EXPECT_EQ(seen.width(), std::min(frame.width(), c.screen.width()));
      EXPECT_EQ(seen.height(), std::min(frame.height(), c.screen.height()));
      EXPECT_EQ(seen == frame, c.whole);
    }
  }
}

// The room a window has is the area less its frame; a dialog the window
// manager has not framed yet (it frames a window as it first shows) is given
// the frame of the window it belongs to.
TEST_F(ScreenAreaTest, AWindowNotFramedYetIsGivenItsOwnersFrame) {
  SetAvailableScreenArea(QRect(0, 0, 640, 480));
  QDialog owner;
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QRect outer = owner.frameGeometry(), inner = owner.geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  ASSERT_FALSE(frame.isNull()) << "the platform frames its windows";
  EXPECT_EQ(AvailableClientSize(&owner), QSize(640, 480).shrunkBy(frame));
  QDialog dialog(&owner);
  ASSERT_EQ(dialog.windowHandle(), nullptr) << "not framed yet";
  EXPECT_EQ(AvailableClientSize(&dialog), QSize(640, 480).shrunkBy(frame));
}

// A dialog larger than the screen that has no buttons to keep on it shows its
// title bar and top left corner, so the user can still grab and move it.
TEST_F(ScreenAreaTest, ADialogWithoutButtonsLargerThanTheScreenShowsItsTitleBar) {
  const QRect screens[] = {QRect(0, 0, 640, 480), QRect(1000, 200, 640, 480)};
  for (const QRect& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x() << "," << screen.y());
    SetAvailableScreenArea(screen);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* body = new QWidget(&dialog);
    body->setFixedSize(700, 520);
    layout->addWidget(body);
    dialog.move(screen.topLeft() + QPoint(20, 20));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), screen.topLeft());
  }
}
