/*
 * Tests the buttons, link cell, list and combo box of ButtonsAndLists by parenting each to a
 * RecordingKeysWindow and giving it the id kId. The window's messages vector shows what a control
 * reported to its page, and its keys vector shows which keys fell through to the page's own key
 * handling. The repeat button is checked three ways: through the pure RepeatSchedule and
 * RepeatStepValue functions, through ticks driven by hand with RepeatTick, and through real
 * presses while a dialog runs under exec(). The remaining tests check which keys each control
 * turns into page messages instead of handling them itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "QtTestSupport.h"
#include "framework/ButtonsAndLists.h"
#include "platform/ControlIds.h"

namespace {
// Every control gets this id, so every expected message built by Msg carries it.
constexpr int kId = 1100;
// The record the page should hold: message m from control kId with argument l.
RecordedMessage Msg(unsigned m, LParam l = 0) { return {m, kId, l}; }

using Page = RecordingKeysWindow;

// A repeat button on `page` holding `value`, counting up from 5 in [0, 10].
CRepeatButton* RepeatButton(Page& page, int& value) {
  auto* button = new CRepeatButton(&page);
  SetControlId(button, kId);
  button->resize(40, 20);
  // The arguments are the notify window, the value, the start, whether it counts down, the step,
  // the minimum and the maximum. The start is written into `value` at once, so tests see 5 before
  // any press.
  button->SetupRepeat(nullptr, &value, 5, false, 1, 0, 10);
  return button;
}

template <class T>
T* Make(Page& page) {
  // Parented to the page, which owns and deletes it.
  auto* c = new T(&page);
  SetControlId(c, kId);
  return c;
}
}  // namespace

TEST(RepeatButton, ScheduleSpeedsUpAfterTenTwentyAndThirtySteps) {
  RepeatSchedule schedule;
  std::vector<int> gaps;
  int ticks = 0;
  // Each entry in gaps is the number of Tick calls up to and including the one that returned true.
  while (gaps.size() < 35) {
    ++ticks;
    if (schedule.Tick()) {
      gaps.push_back(ticks);
      ticks = 0;
    }
  }
  for (int i = 0; i < 35; ++i) {
    // Step 11 expects a gap of 5, step 21 a gap of 4, and step 31 a gap of 2.
    const int expected = i < 10 ? 8 : i < 20 ? 5 : i < 30 ? 4 : 2;
    EXPECT_EQ(gaps[static_cast<std::size_t>(i)], expected) << "step " << i + 1;
  }
}

TEST(RepeatButton, StepsClampToTheRange) {
  struct Case {
    int value;
    bool down;
    int step, min, max, result;
  } cases[] = {
      {5, false, 1, 0, 10, 6}, {10, false, 1, 0, 10, 10}, {0, true, 1, 0, 10, 0},
      {3, true, 5, 0, 10, 0},  {-7, false, 1, 0, 10, 0},  {2147483647, false, 1, 0, 2147483647, 2147483647},
  };
  // The clamping is traced through the cases: -7 stepped up lands on the minimum 0, not on -6; 3
  // stepped down by 5 stops at 0; INT_MAX stepped up stays INT_MAX without wrapping.
  for (const auto& c : cases)
    EXPECT_EQ(RepeatStepValue(c.value, c.down, c.step, c.min, c.max), c.result) << c.value;
}

TEST(RepeatButton, HoldingStepsToTheMaximumAndTheReleaseClicksOnce) {
  Page page;
  int value = 0;
  auto* button = RepeatButton(page, value);
  EXPECT_EQ(value, 5);
  QSignalSpy clicks(button, &QPushButton::clicked);

  QTest::mousePress(button, Qt::LeftButton);
  ASSERT_TRUE(button->IsRepeating());
  // 56 ticks make exactly seven steps, because each of the first ten steps takes 8 ticks.
  for (int i = 0; i < 8 * 7; ++i) button->RepeatTick();
  std::vector<RecordedMessage> expected;
  for (int v : {6, 7, 8, 9, 10, 10, 10}) expected.push_back(Msg(UM_REPEAT_STEP, v));
  // Steps 6 to 10 arrive first, then two more that stay at 10.
  EXPECT_EQ(page.messages, expected);  // the steps that stay at 10 are reported too
  EXPECT_EQ(value, 10);
  EXPECT_EQ(clicks.count(), 0);
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(button->IsRepeating());
  EXPECT_EQ(clicks.count(), 1);
}

TEST(RepeatButton, ShortClickMakesNoStepAndAMaximumBelowTheMinimumPinsTheValue) {
  Page page;
  int value = 0;
  auto* button = RepeatButton(page, value);
  // Counts down by 2 from 3 with the minimum 4 above the maximum 1.
  button->SetupRepeat(nullptr, &value, 3, true, 2, 4, 1);
  // A maximum below the minimum is raised to the minimum, so the range is the single value 4.
  EXPECT_EQ(button->m_max, 4);
  QTest::mousePress(button, Qt::LeftButton);
  // Seven ticks are one short of the 8 the first step needs.
  for (int i = 0; i < 7; ++i) button->RepeatTick();
  EXPECT_TRUE(page.messages.empty());
  button->RepeatTick();
  // 3 - 2 = 1 is clamped up to 4.
  EXPECT_EQ(page.messages, std::vector<RecordedMessage>{Msg(UM_REPEAT_STEP, 4)});
  QTest::mouseRelease(button, Qt::LeftButton);
}

TEST(RepeatButton, RepeatStopsWhenTheButtonIsNoLongerPressed) {
  Page page;
  int value = 0;
  auto* button = RepeatButton(page, value);

  QTest::mousePress(button, Qt::LeftButton);
  // The button no longer looks down, so the next tick ends the repeat.
  button->setDown(false);  // the press was lost
  button->RepeatTick();
  EXPECT_FALSE(button->IsRepeating());

  QTest::mousePress(button, Qt::LeftButton);
  QDialog box(&page);  // a message box takes the mouse
  box.setModal(true);
  box.show();
  // Twenty ticks would have made two steps if the modal box had not ended the repeat.
  for (int i = 0; i < 20; ++i) button->RepeatTick();
  EXPECT_FALSE(button->IsRepeating());
  EXPECT_FALSE(button->isDown());
  EXPECT_TRUE(page.messages.empty());
  EXPECT_EQ(value, 5);
}

// Real presses while the main window runs under exec(), as the program runs
// it, on a button in a window of its own: a short press steps once (the
// click), a held one repeats and then clicks once.
TEST(RepeatButton, RealPressesStepOnceOrRepeatWhileTheMainWindowRunsUnderExec) {
  QDialog mainWindow;
  auto* page = new Page;  // a window of its own, owned by the main window
  // Qt::Window makes the page a top-level window of its own while mainWindow still owns it.
  page->setParent(&mainWindow, Qt::Window);
  int value = 0;
  auto* button = RepeatButton(*page, value);
  // Resets the start to 0 with room up to 100, so value counts the steps taken.
  button->SetupRepeat(nullptr, &value, 0, false, 1, 0, 100);
  QSignalSpy clicks(button, &QPushButton::clicked);
  bool ran = false;
  const auto presses = [&] {
    ran = true;
    ASSERT_EQ(QApplication::activeModalWidget(), &mainWindow);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    // A step every 200 ms at most: the ticks it counts run on a coarse timer,
    // which may fire up to 5 % early; a busy machine makes them later only.
    const auto stepsAtMost = [](qint64 heldMs) { return static_cast<int>(heldMs * 100 / (200 * 95)); };
    QElapsedTimer holding;
    holding.start();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(100);
    QTest::mouseRelease(button, Qt::LeftButton);
    const int shortSteps = value;
    EXPECT_LE(shortSteps, stepsAtMost(holding.elapsed()));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button->IsRepeating());

    holding.start();
    QTest::mousePress(button, Qt::LeftButton);
    // Holds the press for up to 60 s, until five more steps have landed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return value >= shortSteps + 5; }, 60'000));
    EXPECT_TRUE(button->IsRepeating());
    QTest::mouseRelease(button, Qt::LeftButton);
    const qint64 heldFor = holding.elapsed();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_GE(value, shortSteps + 5);
    EXPECT_LE(value - shortSteps, stepsAtMost(heldFor));
    std::vector<RecordedMessage> expected;
    // Messages are never cleared, so both presses' steps are expected in one run: 1, 2, ... up to
    // value.
    for (int v = 1; v <= value; ++v) expected.push_back(Msg(UM_REPEAT_STEP, v));
    EXPECT_EQ(page->messages, expected);
    EXPECT_FALSE(button->IsRepeating());
  };
  // Runs once exec() has started its loop, and done(0) then ends that loop. An ASSERT inside
  // presses only returns from the lambda, so done still runs.
  QTimer::singleShot(0, &mainWindow, [&] {
    presses();
    mainWindow.done(0);
  });
  mainWindow.exec();
  // Shows the lambda ran at all.
  EXPECT_TRUE(ran);
}

TEST(Buttons, EnterAndFocusLossGoToThePage) {
  Page page;
  auto* flat = Make<CFlatButton>(page);
  QSignalSpy clicks(flat, &QPushButton::clicked);
  // Return becomes a page message, with no click and no key passed to the page.
  QTest::keyClick(flat, Qt::Key_Return);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(flat, &out);
  const std::vector<RecordedMessage> expected{Msg(UM_BUTTON_ENTER), Msg(UM_BUTTON_KILLFOCUS)};
  EXPECT_EQ(page.messages, expected);
  EXPECT_TRUE(page.keys.empty());
  EXPECT_EQ(clicks.count(), 0);

  page.messages.clear();
  auto* repeat = new CRepeatButton(&page);
  SetControlId(repeat, kId);
  // The repeat button treats keypad Enter the same way.
  QTest::keyClick(repeat, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(page.messages, std::vector<RecordedMessage>{Msg(UM_BUTTON_ENTER)});
}

TEST(LinkStatic, CellKeysGoToThePageAndFocusMarksTheCell) {
  Page page;
  auto* cell = Make<CLinkStatic>(page);
  cell->setText("https://example.invalid");
  QSignalSpy clicked(cell, &CLinkStatic::clicked);

  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(cell, &in);
  // Focus marks the cell with red text.
  EXPECT_EQ(cell->TextColor(), QColor(Qt::red));
  // Backtab clears the mark and goes to the page as UM_PREV_CONTROL.
  QTest::keyClick(cell, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(cell->TextColor(), QColor(Qt::black));
  QTest::keyClick(cell, Qt::Key_Tab);
  QTest::keyClick(cell, Qt::Key_Return);
  const std::vector<RecordedMessage> expected{Msg(UM_PREV_CONTROL), Msg(UM_NEXT_CONTROL), Msg(UM_CELL_ACTIVATE)};
  EXPECT_EQ(page.messages, expected);
  EXPECT_TRUE(page.keys.empty());  // none of them reaches the page's own key handling

  QTest::mouseClick(cell, Qt::LeftButton);
  // Clicking only emits clicked.
  EXPECT_EQ(clicked.count(), 1);  // the page hears of it; nothing is opened
  cell->SetTextColor(QColor(0, 0, 255));
  EXPECT_EQ(cell->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST(HotListBox, EnterChoosesAndTabLeaves) {
  Page page;
  auto* list = Make<CHotListBox>(page);
  list->addItems({"a", "b", "c"});
  list->setCurrentRow(1);
  QSignalSpy doubleClicked(list, &QListWidget::itemDoubleClicked);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Tab);
  const std::vector<RecordedMessage> expected{Msg(UM_LIST_CHOSEN), Msg(UM_LIST_TAB)};
  EXPECT_EQ(page.messages, expected);
  // Return chooses without moving the current row.
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(page.keys.empty());
}

TEST(KeyCombo, RefusesLettersOpenOrClosedButNotFKeysOrTheKeypad) {
  Page page;
  // Shown so that the popup can open.
  page.show();
  auto* combo = Make<CKeyCombo>(page);
  combo->addItems({"TM-6600-KS8B-50(UHF)", "Mobile", "1", "2"});
  // A limit of 0 makes letters do nothing, even though "Mobile" starts with M.
  combo->SetEditLimits(nullptr, 0);
  QTest::keyClick(combo, Qt::Key_M);
  EXPECT_EQ(combo->currentIndex(), 0);
  combo->showPopup();
  QTest::keyClick(combo->view(), Qt::Key_M);
  EXPECT_EQ(combo->view()->currentIndex().row(), 0);
  combo->hidePopup();
  EXPECT_TRUE(page.keys.empty());

  combo->SetEditLimits(nullptr, 1);
  QTest::keyClick(combo, Qt::Key_M);
  // With limit 1, M selects "Mobile".
  EXPECT_EQ(combo->currentIndex(), 1);

  combo->SetEditLimits(nullptr, 0);
  page.keys.clear();
  QTest::keyClick(combo, Qt::Key_F5);
  QTest::keyClick(combo, Qt::Key_1, Qt::KeypadModifier);
  // F5 and keypad digits pass through to the page's key handling.
  EXPECT_EQ(page.keys, (std::vector<int>{Qt::Key_F5, Qt::Key_1}));
}
