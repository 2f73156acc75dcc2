// File Convert as the command runs it: the save question first, the source
// file, the File Convert dialog, and the converted file written beside the
// source and loaded; a failure says why and changes nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "MainDlgFixture.h"
#include "app/FileConvertDlg.h"
#include "model/DataFile.h"
#include "model/FamilyModel.h"

namespace {

// Each test calls Start first and then Convert one or more times; Convert records whether the File
// Convert dialog opened and what it showed, and the tests compare that with the messages, file
// requests and globals left behind.
class FileConvertCommand : public MainDlgTest {
protected:
  // The program folder (the test's folder) with or without the default
  // files the conversion takes as its templates.
  void Start(bool templates) {
    // Without these copies the conversion has no template to read and fails, as the
    // missing-template test below expects.
    if (templates) {
      std::filesystem::create_directory(dir.File("Data"));
      for (const char* name : {"DEFAULTU.K58", "DEFAULTV.K58", "DEFAULTU.P58", "DEFAULTV.P58"})
        std::filesystem::copy_file(std::string(RP58_PROGRAM_DIR) + "/Data/" + name, dir.File(std::string("Data/") + name));
    }
    WriteDataFile(dir.File("m.K58"), kMobile);
    // MainDlgTest::Start returns false when it succeeds; clearing the messages keeps anything
    // shown at startup out of each test's checks.
    ASSERT_FALSE(MainDlgTest::Start({"m.K58"}));
    msgs.clear();
  }
  // Runs the command; `answer` works the File Convert dialog if it opens.
  void Convert(const std::function<void(CFileConvertDlg&)>& answer = {}) {
    opened = false;
    // The zero timer is queued before the command runs, so it fires at the first event processing:
    // inside the dialog's modal loop if the command opens it, otherwise at processEvents below,
    // where no modal widget is found.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<CFileConvertDlg*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      opened = true;
      source = d->SourceEdit()->text().toStdString();
      target = d->TargetList()->currentText().toStdString();
      if (answer) answer(*d);
      // Rejecting a dialog the answer left open ends its modal loop, so RunCommand returns instead
      // of waiting forever.
      if (d->isVisible()) d->reject();
    });
    dlg->RunCommand(kCmdFileConvert);
    // Lets the timer fire within this call, while `answer` still exists, even when no dialog
    // opened.
    QCoreApplication::processEvents();
  }
  // Clicks the push button with id 1 in the File Convert dialog.
  static void Accept(CFileConvertDlg& d) { FindControl<QPushButton>(&d, 1)->click(); }

  bool opened = false;
  std::string source, target;
};

TEST_F(FileConvertCommand, AMobileFileBecomesAPortableFileAndBack) {
  Start(true);
  std::filesystem::create_directory(dir.File("work"));
  WriteDataFile(dir.File("work/A.K58"), kMobile, false);
  g_dataModified = 1;
  msgs.Answer(kIdNo);  // the save question comes first
  files.Choose(dir.File("work/A.K58"));
  Convert(Accept);
  ASSERT_TRUE(opened);
  EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Save changes to m.K58?"});
  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& request = files.requests()[0].request;
  EXPECT_EQ(request.title, "Select file");
  EXPECT_EQ(request.folder, "Data");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].pattern, "*.K58");
  EXPECT_EQ(request.filters[1].pattern, "*.P58");
  EXPECT_EQ(source, dir.File("work/A.K58"));
  // The mobile source gets a portable target, and the converted file takes the other family's
  // extension beside the source: work/A.K58 gives work/A.P58.
  EXPECT_EQ(target, "TP-730A LTR (Portable)");
  EXPECT_EQ(ReadWholeFile(dir.File("work/A.P58")).size(), kImageSize);
  EXPECT_EQ(g_isPortable, 1);
  EXPECT_EQ(g_pRadioImage[area::kFamilyCode], kFamilyPortableVhf);
  EXPECT_EQ(dlg->FileLine(), "File:A.P58");
  EXPECT_EQ(dlg->TabBar()->count(), 7);
  EXPECT_EQ(g_dataModified, 0);
  EXPECT_EQ(g_saveWithoutPack, 0);

  // The load above cleared g_dataModified, so this second conversion asks no save question.
  msgs.clear();
  files.Choose(dir.File("work/A.P58"));
  Convert(Accept);
  EXPECT_EQ(target, "TM-6600LTR (Mobile)");
  EXPECT_TRUE(msgs.texts().empty());  // nothing changed: no question
  EXPECT_EQ(g_isPortable, 0);
  EXPECT_EQ(g_pRadioImage[area::kFamilyCode], kFamilyMobileVhf);
  EXPECT_EQ(dlg->FileLine(), "File:A.K58");
}

TEST_F(FileConvertCommand, NothingHappensUnlessTheUserGoesOn) {
  Start(true);
  g_dataModified = 1;
  struct Case {
    const char* name;
    std::function<void()> script;
    bool asksForSource;
    bool dialog;
  };
  // Each case stops one step further along: at the save question, the file dialog, the extension
  // check or the File Convert dialog.
  const Case cases[] = {
      {"save question cancelled", [this] { msgs.Answer(kIdCancel); }, false, false},
      {"file dialog cancelled", [this] { msgs.Answer(kIdNo); files.Cancel(); }, true, false},
      {"other extension", [this] { msgs.Answer(kIdNo); files.Choose(dir.File("notes.txt")); }, true, false},
      {"convert dialog cancelled", [this] { msgs.Answer(kIdNo); files.Choose(dir.File("m.K58")); }, true, true},
  };
  for (const Case& c : cases) {
    msgs.clear();
    c.script();
    // Counting requests first makes the check below see only this pass's file dialogs.
    const std::size_t fileDialogs = files.requests().size();
    Convert();
    EXPECT_EQ(files.requests().size() - fileDialogs, c.asksForSource ? 1u : 0u) << c.name;
    EXPECT_EQ(opened, c.dialog) << c.name;
    EXPECT_FALSE(FileExists(dir.File("m.P58"))) << c.name;
    EXPECT_EQ(g_isPortable, 0) << c.name;
    EXPECT_EQ(g_dataModified, 1) << c.name;
  }
  // The messages are cleared on every pass, so this sees only the last case: the save question,
  // with no error after it.
  EXPECT_EQ(msgs.texts().size(), 1u);
}

TEST_F(FileConvertCommand, AMissingTemplateChangesNothingAndALaterSaveKeepsTheEdits) {
  Start(false);
  // An unsaved edit of the working data.
  Text9& alias = g_mobileData.m_zoneNames[0];
  alias = Text9{'E', 'D', 'I', 'T', 'E', 'D', ' ', ' ', '\0'};
  g_dataModified = 1;
  // A byte copy of the image, so the failed conversion can be shown to leave it untouched.
  const std::vector<std::uint8_t> image(g_pRadioImage, g_pRadioImage + kImageSize);
  msgs.Answer(kIdNo);
  files.Choose(dir.File("m.K58"));
  Convert(Accept);
  ASSERT_TRUE(opened);
  ASSERT_EQ(msgs.texts().size(), 2u);
  EXPECT_EQ(msgs.texts()[1], "Problem opening file\n    " + dir.File("Data/DEFAULTU.P58") + "\n\n   Press any key");
  EXPECT_FALSE(FileExists(dir.File("m.P58")));
  EXPECT_EQ(std::vector<std::uint8_t>(g_pRadioImage, g_pRadioImage + kImageSize), image);
  EXPECT_EQ(g_isPortable, 0);
  EXPECT_EQ(g_saveWithoutPack, 0);
  EXPECT_EQ(g_dataModified, 1);
  EXPECT_EQ(dlg->FileLine(), "File:m.K58");

  // The edit survives the failure: saving now writes "EDITED  " at the zone-name offset of the new
  // file.
  files.Choose(dir.File("saved.K58"));
  ASSERT_TRUE(dlg->OnSaveFile());
  const std::vector<unsigned char> saved = ReadWholeFile(dir.File("saved.K58"));
  // Makes sure the eight bytes read below lie inside the file.
  ASSERT_GE(saved.size(), area::kZoneNames + 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[area::kZoneNames]), 8), "EDITED  ");
}

}  // namespace
