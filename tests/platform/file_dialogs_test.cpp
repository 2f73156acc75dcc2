/*
 * Tests the file-dialog layer. It covers how a label and a pattern list become a Qt name filter,
 * and how the Show functions pass a request to the process-wide sink, failing when none is set. It
 * also covers the Qt-backed dialogs themselves. Tests of real dialogs queue a zero-delay timer
 * before the blocking call, so it fires inside the dialog's modal loop. There it finds the dialog
 * as the active modal widget, records its settings, and accepts or rejects it so the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>

#include "QtTestSupport.h"
#include "ScriptedMessages.h"
#include "platform/FileDialogs.h"

TEST(FileDialogs, NameFiltersMatchEitherCase) {
  // The label is kept as given even when it already names the pattern; only the bracketed list
  // after it is what Qt matches.
  EXPECT_EQ(QtNameFilter({"RP58 Files (*.K58)", "*.K58"}), "RP58 Files (*.K58) (*.K58 *.k58)");
  EXPECT_EQ(QtNameFilter({"*.p58", "*.p58"}), "*.p58 (*.p58 *.P58)");
  // Patterns separated by a semicolon are split with their spaces dropped, and each is followed by
  // its case-swapped copy in order: *.K58 *.k58 *.p58 *.P58.
  EXPECT_EQ(QtNameFilter({"RP58 Files", "*.K58; *.p58"}), "RP58 Files (*.K58 *.k58 *.p58 *.P58)");
}

TEST(FileDialogs, WithoutASinkEveryDialogIsCancelled) {
  // The sink is shared by the whole process, so it is saved here and put back at the end for the
  // tests that follow.
  IFileDialogSink* before = GetFileDialogSink();
  SetFileDialogSink(nullptr);
  std::string path = "unchanged";
  EXPECT_FALSE(ShowOpenFileDialog({"Select file", "Data", {}, true}, path));
  // A cancelled dialog leaves the output path as it was.
  EXPECT_EQ(path, "unchanged");
  SetFileDialogSink(before);
}

TEST(FileDialogs, ScriptedAnswersComeInOrderAndRequestsAreRecorded) {
  ScriptedFileDialogs dialogs;
  dialogs.Choose("/tmp/a.K58");
  dialogs.Cancel();
  std::string path;
  EXPECT_TRUE(ShowOpenFileDialog({"Select file", "Data", {{"RP58 Files (*.K58)", "*.K58"}}, true}, path));
  EXPECT_EQ(path, "/tmp/a.K58");
  EXPECT_FALSE(ShowSaveFileDialog({"Select save file", "Data", {{"*.K58", "*.K58"}}, true}, path));
  EXPECT_FALSE(ShowSaveFileDialog({"Select save file", "Data", {}, true}, path));  // script ran out
  // The call made after the script ran out is recorded too, which makes three requests.
  ASSERT_EQ(dialogs.requests().size(), 3u);
  EXPECT_EQ(dialogs.requests()[0].request.title, "Select file");
  EXPECT_FALSE(dialogs.requests()[0].save);
  EXPECT_TRUE(dialogs.requests()[1].save);
}

TEST(FileDialogs, TheQtOpenDialogStartsInTheFolderAndReturnsTheChosenFile) {
  TempDir dir;
  std::filesystem::create_directory("Data");
  WriteWholeFile("Data/radio.k58", {1, 2, 3});
  QString title, folder;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    folder = dialog->directory().dirName();
    dialog->selectFile("radio.k58");
    // QFileDialog keeps accept protected; calling it through QDialog still runs the dialog's own
    // accept, which takes the selected file.
    static_cast<QDialog*>(dialog)->accept();
  });
  QtFileDialogs qt;
  std::string path;
  ASSERT_TRUE(qt.GetOpenFileName({"Select file", "Data", {{"RP58 Files (*.K58)", "*.K58"}}, true}, path));
  EXPECT_EQ(title, "Select file");
  EXPECT_EQ(folder, "Data");
  // Only the file name is compared, since the returned path may carry the full folder.
  EXPECT_EQ(std::filesystem::path(path).filename(), "radio.k58");
}

// What the user picks comes back exactly as named, from a dialog that opens
// or saves as asked, lists the filters given, and lets only existing files be
// chosen where they must exist; Cancel gives nothing even with a name typed.
TEST(FileDialogs, TheQtDialogsAskAsRequestedAndReturnTheNameAsChosen) {
  TempDir dir;
  std::filesystem::create_directory("Data");
  WriteWholeFile("Data/Radio 2.K58", {1, 2, 3});
  const std::vector<FileFilter> filters{{"RP58 Files (*.K58)", "*.K58"}, {"RP58 handheld Files (*.P58)", "*.P58"}};
  struct Case {
    bool save;
    bool mustExist;
    const char* name;
    bool accept;
  } cases[] = {
      {false, true, "Radio 2.K58", true},
      {true, false, "New Radio.K58", true},
      {true, true, "Radio 2.K58", false},
      {false, true, "Radio 2.K58", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.save ? "save " : "open ") << c.name << (c.accept ? "" : ", cancelled"));
    bool shown = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    // Directory is never an expected mode, so the check below fails if the timer never recorded
    // the dialog.
    QFileDialog::FileMode fileMode = QFileDialog::Directory;
    QStringList nameFilters;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = true;
      acceptMode = dialog->acceptMode();
      fileMode = dialog->fileMode();
      nameFilters = dialog->nameFilters();
      dialog->selectFile(QString::fromUtf8(c.name));
      if (c.accept)
        static_cast<QDialog*>(dialog)->accept();
      else
        static_cast<QDialog*>(dialog)->reject();
    });
    QtFileDialogs qt;
    const FileDialogRequest request{"Select file", "Data", filters, c.mustExist};
    std::string path = "unchanged";
    // The result must match whether the dialog was accepted; a cancel gives false and leaves the
    // path untouched.
    EXPECT_EQ(c.save ? qt.GetSaveFileName(request, path) : qt.GetOpenFileName(request, path), c.accept);
    ASSERT_TRUE(shown);
    EXPECT_EQ(acceptMode, c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    EXPECT_EQ(fileMode, c.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    EXPECT_EQ(nameFilters,
              QStringList({"RP58 Files (*.K58) (*.K58 *.k58)", "RP58 handheld Files (*.P58) (*.P58 *.p58)"}));
    if (c.accept) {
      EXPECT_EQ(std::filesystem::path(path).filename(), c.name);
      // The chosen file must come back inside the Data folder the dialog was opened in.
      EXPECT_EQ(std::filesystem::path(path).parent_path().filename(), "Data");
    } else {
      EXPECT_EQ(path, "unchanged");
    }
  }
}
