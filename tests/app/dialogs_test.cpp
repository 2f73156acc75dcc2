/*
 * Tests of the password dialogs, radio password byte comparison, the configuration dialog's port
 * storage and file writing, help context lookup and the help viewer, and the get-started text.
 * Modal cases share one pattern: a zero-delay timer is queued before exec(), so its keystrokes run
 * inside the dialog's own event loop, and kStillOpen closes any dialog the keys left open. Tests
 * touching global state build FreshProgramState and TempDir first, and ScriptedMessages collects
 * the message texts the code would show, so they can be compared as a list.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "ProgramState.h"
#include "QtTestSupport.h"
#include "ScriptedMessages.h"
#include "app/ConfigDlg.h"
#include "app/FileConvertDlg.h"
#include "app/Help.h"
#include "app/PasswordDlg.h"
#include "framework/EditControls.h"
#include "model/ConfigFile.h"
#include "pages/signalling/FiveToneDialogs.h"
#include "pages/zone/SystemDataCopyDlg.h"
#include "platform/ControlIds.h"

// Each privilege password matches only its own privilege; mixed case still matches, a text one
// character short fails, and an empty entry matches neither privilege.
TEST(PasswordDlg, PrivilegePasswordsMatchOnlyTheirOwnPrivilege) {
  EXPECT_TRUE(PasswordMatches("FACTORY7358", Privilege::kManufacturer));
  EXPECT_TRUE(PasswordMatches("factory7358", Privilege::kManufacturer));  // the entry is upper-cased
  EXPECT_FALSE(PasswordMatches("FACTORY7358", Privilege::kService));
  EXPECT_TRUE(PasswordMatches("Service7358", Privilege::kService));
  EXPECT_FALSE(PasswordMatches("SERVICE735", Privilege::kService));
  EXPECT_FALSE(PasswordMatches("", Privilege::kManufacturer));
  EXPECT_FALSE(PasswordMatches("", Privilege::kService));
}

// Edit 1002 masks its text. OK (id 1) keeps what was typed, while Cancel (id 2) leaves Password()
// empty even though text was typed; the second dialog starts fresh so the first one's text cannot
// carry over.
TEST(PasswordDlg, OkKeepsTheTypedTextAndCancelLeavesItEmpty) {
  CPasswordDlg dlg;
  dlg.show();
  auto* edit = FindControl<QLineEdit>(&dlg, 1002);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  QTest::keyClicks(edit, "abc");
  FindControl<QPushButton>(&dlg, 1)->click();
  EXPECT_EQ(dlg.Password(), "abc");

  CPasswordDlg cancelled;
  cancelled.show();
  QTest::keyClicks(FindControl<QLineEdit>(&cancelled, 1002), "abc");
  FindControl<QPushButton>(&cancelled, 2)->click();
  EXPECT_TRUE(cancelled.Password().isEmpty());
}

// Entry() upper-cases and pads to eight with spaces: typing "ab1" gives "AB1" plus five spaces.
// The edit takes only eight characters, so typing "cdefgh" next keeps "CDEFG" and drops "H",
// leaving no padding.
TEST(RadioPasswordDlg, EntryIsUpperCasedPaddedAndLimitedToEight) {
  CRadioPasswordDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.Entry(), "");  // OK without a key compares an empty text
  dlg.Edit()->setFocus();
  QTest::keyClicks(dlg.Edit(), "ab1");
  EXPECT_EQ(dlg.Entry(), "AB1     ");
  QTest::keyClicks(dlg.Edit(), "cdefgh");  // a ninth character is not taken
  EXPECT_EQ(dlg.Edit()->text(), "AB1CDEFG");
  EXPECT_EQ(dlg.Entry(), "AB1CDEFG");
}

namespace {
// kPressMs is passed as the QTest delay for each key; kStillOpen differs from Accepted (1) and
// Rejected (0), so a returned 99 shows the key did not close the dialog.
constexpr int kPressMs = 20;  // how long a key is held down
constexpr int kStillOpen = 99;

// Runs the dialog modally, as the program does, and types into the control
// that has the focus when it opens: `typed`, then `key`. The dialog's result,
// or kStillOpen when the key left it open.
int TypeAndPress(QDialog& dlg, QWidget* expectedFocus, const QString& typed, Qt::Key key) {
  // exec() blocks until the dialog closes, so the typing is queued first; a zero-delay timer fires
  // only once exec's event loop is running with the dialog shown.
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, expectedFocus) << "the entry has the focus when the dialog opens";
    // With the wrong focus the mismatch is already reported, and typing still goes to the expected
    // control so the later checks run and nothing is done to a null widget.
    if (focus == nullptr) focus = expectedFocus;
    QTest::keyClicks(focus, typed, Qt::NoModifier, kPressMs);
    QTest::keyClick(focus, key, Qt::NoModifier, kPressMs);
    // Ends the modal loop when the key left the dialog open, so exec() returns instead of hanging
    // the test.
    if (dlg.isVisible()) dlg.done(kStillOpen);
  });
  return dlg.exec();
}
}  // namespace

// Enter accepts at the first press and Esc cancels, as in every dialog.
TEST(PasswordDlgs, EnterAcceptsAndEscCancelsFromTheEntry) {
  // `result` is the expected exec() value; `entry` is what Entry() or Password() should hold
  // afterwards.
  struct Case {
    const char* what;
    QString typed;
    Qt::Key key;
    int result;
    std::string entry;
  };
  // Esc still leaves the radio dialog's Entry() holding the padded text, unlike the privilege
  // dialog, whose Password() is empty after a cancel.
  const Case radio[] = {
      {"radio password, Enter", "pass5858", Qt::Key_Return, QDialog::Accepted, "PASS5858"},
      {"radio password, keypad Enter", "ab", Qt::Key_Enter, QDialog::Accepted, "AB      "},
      {"radio password, Esc", "pass", Qt::Key_Escape, QDialog::Rejected, "PASS    "},
  };
  // Each case builds its own dialog, so earlier typing cannot change a later case's entry.
  for (const Case& c : radio) {
    CRadioPasswordDlg dlg;
    EXPECT_EQ(TypeAndPress(dlg, dlg.Edit(), c.typed, c.key), c.result) << c.what;
    EXPECT_EQ(dlg.Entry(), c.entry) << c.what;
  }
  const Case privilege[] = {
      {"privilege password, Enter", "Service7358", Qt::Key_Return, QDialog::Accepted, "Service7358"},
      {"privilege password, Esc", "Service7358", Qt::Key_Escape, QDialog::Rejected, ""},
  };
  for (const Case& c : privilege) {
    CPasswordDlg dlg;
    EXPECT_EQ(TypeAndPress(dlg, FindControl<QLineEdit>(&dlg, 1002), c.typed, c.key), c.result) << c.what;
    EXPECT_EQ(dlg.Password().toStdString(), c.entry) << c.what;
  }
}

// Enter on a focused Cancel cancels, as in any dialog, wherever Enter
// otherwise presses OK (the alignment preset's Start is tested with the
// alignment).
TEST(Dialogs, EnterOnAFocusedCancelCancels) {
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages messages;
  // Factories build each dialog inside the loop; File Convert's lambda takes `dir` by reference,
  // so its path lies in this test's temporary folder.
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
      {"Configuration", [] { return std::make_unique<CConfigDlg>(); }},
      {"privilege password", [] { return std::make_unique<CPasswordDlg>(); }},
      {"radio password", [] { return std::make_unique<CRadioPasswordDlg>(); }},
      {"System Data Copy", [] { return std::make_unique<CSystemDataCopyDlg>(3); }},
      {"File Convert", [&] { return std::make_unique<CFileConvertDlg>(dir.File("a.K58"), kMobile); }},
      {"mobile 5-Tone Common/System", [] { return std::make_unique<CFiveToneCommonDlg>(kMobile, nullptr); }},
      {"portable 5-Tone Common/System", [] { return std::make_unique<CFiveToneCommonDlg>(kPortable, nullptr); }},
      {"mobile 5-Tone Encode/Decode", [] { return std::make_unique<CFiveToneCodeDlg>(kMobile, nullptr); }},
      {"portable 5-Tone Encode/Decode", [] { return std::make_unique<CFiveToneCodeDlg>(kPortable, nullptr); }},
  };
  for (const auto& [name, make] : dialogs) {
    const std::unique_ptr<QDialog> dlg = make();
    // Cancel (id 2) gets the focus before Return is sent to it; a Rejected result shows Return
    // activated the focused button and not OK.
    QTimer::singleShot(0, dlg.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << name;
      auto* cancel = FindControl<QPushButton>(dlg.get(), 2);
      cancel->setFocus();
      QTest::keyClick(cancel, Qt::Key_Return, Qt::NoModifier, kPressMs);
      if (dlg->isVisible()) dlg->done(kStillOpen);
    });
    EXPECT_EQ(dlg->exec(), QDialog::Rejected) << name;
  }
}

// The radio's buffer is nine bytes with a zero terminator. The comparison takes the padding into
// account, so "AB1" alone fails. A buffer whose first byte is zero is matched by an empty entry,
// and nine bytes with no zero do not match eight A's.
TEST(RadioPasswordDlg, ComparisonAgainstTheRadiosBytes) {
  const std::uint8_t radio[9] = {'A', 'B', '1', ' ', ' ', ' ', ' ', ' ', 0};
  const std::uint8_t none[9] = {0, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 0};
  const std::uint8_t unterminated[9] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
  EXPECT_TRUE(RadioPasswordMatches("AB1     ", radio));
  EXPECT_FALSE(RadioPasswordMatches("AB1", radio));
  EXPECT_FALSE(RadioPasswordMatches("", radio));
  EXPECT_TRUE(RadioPasswordMatches("", none));
  EXPECT_FALSE(RadioPasswordMatches("AAAAAAAA", unterminated));
}

// Combo 4535 lists 16 ports, with index 4 captioned "COM 5". Cancel keeps index 0 and writes no
// file; OK stores 4 and writes it as the user file's first byte without creating the factory file.
TEST(ConfigDlg, OkStoresAndWritesThePortCancelDoesNot) {
  TempDir dir;
  g_config.ReadConfig();
  g_config.SetComPortIndex(0);
  {
    CConfigDlg dlg;
    dlg.show();
    auto* combo = FindControl<QComboBox>(&dlg, 4535);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 16);
    EXPECT_EQ(combo->itemText(4), "COM 5");
    combo->setCurrentIndex(4);
    FindControl<QPushButton>(&dlg, 2)->click();
    EXPECT_EQ(g_config.GetComPortIndex(), 0);
    EXPECT_FALSE(FileExists(dir.File("RP58.CFG")));
  }
  CConfigDlg dlg;
  dlg.show();
  FindControl<QComboBox>(&dlg, 4535)->setCurrentIndex(4);
  FindControl<QPushButton>(&dlg, 1)->click();
  EXPECT_EQ(g_config.GetComPortIndex(), 4);
  const auto bytes = ReadWholeFile(dir.File("RP58.CFG"));
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 4);
  EXPECT_FALSE(FileExists(dir.File("MB925.CFG")));
  // g_config is global, so the port is set back to 0 for the tests that follow.
  g_config.SetComPortIndex(0);
}

// Every configuration file that cannot be written is told, with the system's
// reason; the port chosen still serves this run.
TEST(ConfigDlg, OkTellsOfEveryFileThatCouldNotBeWritten) {
  // Which of the two configuration files is made unwritable in this row.
  struct Row {
    bool userBlocked, factoryBlocked;
  };
  for (const Row row : {Row{true, false}, Row{false, true}, Row{true, true}}) {
    SCOPED_TRACE(std::to_string(row.userBlocked) + std::to_string(row.factoryBlocked));
    FreshProgramState fresh;
    TempDir dir;
    if (row.userBlocked) std::filesystem::create_directory(dir.File("RP58.CFG"));  // in the file's way, even for root
    WriteWholeFile(dir.File("MB925.CFG"), {0, 0, 0, 0, 0x7F, 0, 0x00, 0x80, 0x03, 0x00});
    // Owner-read only, so writing the factory file fails with EACCES, the reason the expected
    // message ends with.
    if (row.factoryBlocked) std::filesystem::permissions(dir.File("MB925.CFG"), std::filesystem::perms::owner_read);
    g_config.ReadConfig();
    ScriptedMessages messages;
    CConfigDlg dlg;
    QTimer::singleShot(0, &dlg, [&] {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
      auto* combo = FindControl<QComboBox>(&dlg, 4535);
      combo->setFocus();
      // Four Down presses from index 0 select index 4, the port checked after exec().
      for (int i = 0; i < 4; ++i) QTest::keyClick(combo, Qt::Key_Down, Qt::NoModifier, kPressMs);
      QTest::mouseClick(FindControl<QPushButton>(&dlg, 1), Qt::LeftButton);
      if (dlg.isVisible()) dlg.done(kStillOpen);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(g_config.GetComPortIndex(), 4);
    // Expected messages in order: the user file first, then the factory file, each ending with the
    // system's text for its error.
    std::vector<std::string> told;
    if (row.userBlocked)
      told.push_back("Problem Saving file\n    " + dir.File("RP58.CFG") + "\n\n   Press any key\n" +
                     std::generic_category().message(EISDIR));
    if (row.factoryBlocked)
      told.push_back("Problem Saving file\n    " + dir.File("MB925.CFG") + "\n\n   Press any key\n" +
                     std::generic_category().message(EACCES));
    EXPECT_EQ(messages.texts(), told);
  }
}

// Return on the port list must not accept the dialog; hidePopup closes the list in case Return
// opened it.
TEST(ConfigDlg, EnterOnTheListDoesNotCloseTheDialog) {
  TempDir dir;
  CConfigDlg dlg;
  dlg.show();
  auto* combo = FindControl<QComboBox>(&dlg, 4535);
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  combo->hidePopup();
}

// Each pair maps a control id to its help context: cells of a shared row map to the row's context,
// while 1827 and 4535 map to themselves.
TEST(Help, ContextsOfSharedRowsAndOwnIdentifiers) {
  const std::pair<int, int> rows[] = {{10981, 1099}, {11031, 1099}, {1808, 1807}, {1826, 1807}, {1718, 1717},
                                      {1722, 1717},  {13051, 1293}, {17151, 1118}, {48575, 1137}, {1827, 1827},
                                      {4535, 4535},  {16114, 15904}, {1608, 15904}};
  for (const auto& [id, context] : rows) EXPECT_EQ(HelpContextOf(id), context) << id;
}

// With no help folder, one message gives the index path. Once the pages exist, the viewer opens
// the index and then page 1099 for cell 11001, and the message count staying at one shows no
// further message was shown.
TEST(Help, MissingPageGivesItsPathAndAPresentPageOpensTheViewer) {
  FreshProgramState fresh;
  TempDir dir;
  ScriptedMessages msgs;
  SetHelpFolder(dir.File("help"));
  ShowHelpContext(kHelpTopicsContext);
  EXPECT_EQ(msgs.texts(),
            std::vector<std::string>{"Not Exist Html Help File\n\n   File Path [ " + dir.File("help/index.html") + " ]"});

  std::filesystem::create_directory(dir.File("help"));
  std::ofstream(dir.File("help/index.html")) << "<html><body>Contents</body></html>";
  std::ofstream(dir.File("help/1099.html")) << "<html><body>Row</body></html>";
  ShowHelpContext(kHelpTopicsContext);
  ASSERT_NE(CHelpViewer::Instance(), nullptr);
  EXPECT_EQ(CHelpViewer::Instance()->CurrentPage().toStdString(), dir.File("help/index.html"));
  ShowHelpContext(11001);  // a cell of a row shows the row's page
  EXPECT_EQ(CHelpViewer::Instance()->CurrentPage().toStdString(), dir.File("help/1099.html"));
  EXPECT_EQ(msgs.texts().size(), 1u);
  // Closes the viewer that Instance() returns so it does not stay open after this test.
  CHelpViewer::Instance()->close();
}

// Control 1583 is read-only, so typing "x" leaves the text unchanged.
TEST(HelpDlg, GetStartedTextIsReadOnly) {
  CHelpDlg dlg;
  dlg.show();
  auto* edit = FindControl<QPlainTextEdit>(&dlg, 1583);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  const QString text = edit->toPlainText();
  EXPECT_TRUE(text.startsWith("GET STARTED\n\n(1)  Welcome to the RP58 programming software for the\n"));
  EXPECT_TRUE(text.endsWith("       upload process."));
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->toPlainText(), text);
  QTest::keyClick(&dlg, Qt::Key_Escape);  // Esc closes although there is no Cancel button
  EXPECT_FALSE(dlg.isVisible());
}
