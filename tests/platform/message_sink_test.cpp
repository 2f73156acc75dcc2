/*
 * Tests the Qt message-box sink. Show takes text, a title and a style that combines a button set
 * with an optional icon flag; it beeps, shows a modal box and returns the id of the answer. Each
 * test queues a zero-delay timer before the blocking call, which runs inside the box's modal loop,
 * reads what the box shows and presses a button or key so Show returns. A last test checks that
 * ShowMessageBox reaches the sink installed for the whole process.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "QtTestSupport.h"
#include "platform/QtMessageSink.h"

namespace {
// Filled in by the timer callback; the format starts at AutoText, so the PlainText check fails if
// the box was never read.
struct Seen {
  QString text, title;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Clicks `button` on the box once the modal loop runs, noting what it shows.
void ClickWhenShown(QMessageBox::StandardButton button, Seen& seen) {
  // seen is captured by reference, so it must stay alive until the box closes; each caller keeps
  // it in scope across Show.
  QTimer::singleShot(0, [button, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.text = box->text();
    seen.title = box->windowTitle();
    seen.format = box->textFormat();
    seen.icon = box->icon();
    for (auto* b : box->buttons()) seen.buttons << b->text();
    box->button(button)->click();
  });
}
}  // namespace

TEST(QtMessageSink, BeepsShowsTheTextAsWordedAndReturnsTheButton) {
  QtMessageSink sink;
  // Counts beeps while it lives; Show beeps once per call, so the seven cases give seven.
  BeepCounter beeps;
  struct Case {
    unsigned style;
    QMessageBox::StandardButton click;
    int result;
    int buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  } cases[] = {
      {kMsgOk, QMessageBox::Ok, kIdOk, 1},
      {kMsgOkCancel, QMessageBox::Cancel, kIdCancel, 2},
      {unsigned{kMsgYesNo} | kMsgIconQuestion, QMessageBox::No, kIdNo, 2, QMessageBox::Question},
      {kMsgYesNoCancel, QMessageBox::Yes, kIdYes, 3},
      {unsigned{kMsgYesNoCancel} | kMsgIconWarning, QMessageBox::Cancel, kIdCancel, 3, QMessageBox::Warning},
      {unsigned{kMsgOk} | kMsgIconError, QMessageBox::Ok, kIdOk, 1, QMessageBox::Critical},
      {unsigned{kMsgOkCancel} | kMsgIconInformation, QMessageBox::Ok, kIdOk, 2, QMessageBox::Information},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    Seen seen;
    ClickWhenShown(c.click, seen);
    // The newlines, leading spaces and angle brackets must come through untouched, which needs
    // plain text so that <a.K58> is not read as markup.
    const int result = sink.Show("Problem opening file\n    <a.K58>\n\n   Press any key", "Caution", c.style);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.text, "Problem opening file\n    <a.K58>\n\n   Press any key");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.title, "Caution");
    EXPECT_EQ(seen.buttons.size(), c.buttons);
    EXPECT_EQ(seen.icon, c.icon);
  }
  EXPECT_EQ(beeps.count(), 7);
}

// Enter answers with the box's default button (Yes where there is one, else
// OK); Esc with the answer that changes nothing.
TEST(QtMessageSink, EnterChoosesTheDefaultAnswerAndEscTheCautiousOne) {
  QtMessageSink sink;
  BeepCounter beeps;
  struct Case {
    unsigned style;
    Qt::Key key;
    // With OK as the only button, Esc also answers OK.
    int result;
  } cases[] = {
      {kMsgOk, Qt::Key_Return, kIdOk},          {kMsgOk, Qt::Key_Escape, kIdOk},
      {kMsgOkCancel, Qt::Key_Return, kIdOk},    {kMsgOkCancel, Qt::Key_Escape, kIdCancel},
      {kMsgYesNo, Qt::Key_Return, kIdYes},      {kMsgYesNo, Qt::Key_Escape, kIdNo},
      {kMsgYesNoCancel, Qt::Key_Enter, kIdYes}, {kMsgYesNoCancel, Qt::Key_Escape, kIdCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", key " << c.key);
    bool shown = false;
    QTimer::singleShot(0, [&c, &shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown = true;
      // If the box has not yet given focus to a button, the key goes to the box itself.
      QWidget* focus = box->focusWidget() != nullptr ? box->focusWidget() : box;
      QTest::keyClick(focus, c.key);
      // A key the box did not take leaves it open; close it so the test goes on.
      if (box->isVisible()) box->buttons().first()->click();
    });
    EXPECT_EQ(sink.Show("Save changes ?", "Caution", c.style), c.result);
    EXPECT_TRUE(shown);
  }
}

TEST(QtMessageSink, ShowMessageBoxGoesThroughTheInstalledSink) {
  // The installed sink is saved and restored so the tests that follow keep their own.
  IMessageSink* before = GetMessageSink();
  InstallQtMessageSink();
  BeepCounter beeps;
  Seen seen;
  ClickWhenShown(QMessageBox::Ok, seen);
  EXPECT_EQ(ShowMessageBox("Not enough memory !"), kIdOk);
  EXPECT_EQ(seen.text, "Not enough memory !");
  // Only a non-empty title is required, since this call passes no title of its own.
  EXPECT_FALSE(seen.title.isEmpty());
  SetMessageSink(before);
}
