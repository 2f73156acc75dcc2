// Each family's pages follow the layout of that family's own factory file:
// a setting its radio does not take is greyed with the reason when its
// family's data is loaded, and the other family's pages, shown after a file
// of that family is opened, follow theirs.
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <QLineEdit>
#include <filesystem>
#include <tuple>

#include "LaptopScreens.h"
#include "MainDlgFixture.h"
#include "ShownTexts.h"
#include "framework/ButtonsAndLists.h"
#include "pages/group/GroupPageBase.h"
#include "platform/ControlIds.h"
#include "platform/ScreenArea.h"

namespace {

class NotTakenTest : public MainDlgTest {
protected:
  QComboBox* Combo(int id) {
    const std::optional<PageSlot> slot = ShownSlot();
    return slot ? FindControl<QComboBox>(dlg->Pages().Page(*slot).Body(), id) : nullptr;
  }
  void CheckNotesOn(const QRect& area);
};

constexpr int kMobileScanResume = 1060, kPortableScanResume = 1671, kPortableLowBattery = 1661;

TEST_F(NotTakenTest, EachFamilysPagesFollowTheirOwnLayoutAsTheFamilyChanges) {
  // A mobile radio of 64 words, a portable one on flash start 0x1B400.
  WriteWholeFile(dir.File("MB925.CFG"), FactoryFileBytes(0x3F, 0x38000));
  WriteWholeFile(dir.File("MB407.CFG"), FactoryFileBytes(0x7F, 0x1B400));
  WriteDataFile(dir.File("m.K58"), kMobile);
  WriteDataFile(dir.File("p.P58"), kPortable);
  ASSERT_FALSE(Start({"m.K58"}));
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kMobileGlobal1);
  QComboBox* resume = Combo(kMobileScanResume);
  ASSERT_NE(resume, nullptr);
  EXPECT_FALSE(resume->isEnabled());
  EXPECT_NE(resume->toolTip().indexOf("flash start 38000H, EEPROM end 3FH) has no place for this setting"), -1);

  files.Choose(dir.File("p.P58"));
  dlg->Action(kCmdOpenFile)->trigger();
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kPortableGlobal1);
  EXPECT_TRUE(Combo(kPortableScanResume)->isEnabled());
  EXPECT_EQ(Combo(kPortableScanResume)->toolTip(), "");
  QComboBox* lowBattery = Combo(kPortableLowBattery);
  EXPECT_FALSE(lowBattery->isEnabled());
  EXPECT_NE(lowBattery->toolTip().indexOf("flash start 1B400H, EEPROM end 7FH) has no place for this setting"), -1);

  files.Choose(dir.File("m.K58"));
  dlg->Action(kCmdOpenFile)->trigger();
  Settle();
  ASSERT_EQ(ShownSlot(), PageSlot::kMobileGlobal1);
  EXPECT_FALSE(Combo(kMobileScanResume)->isEnabled());
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// A mobile radio of 64 words on flash 0x38000 takes neither the zones' on/off
// bits (word 71) nor the groups' Scan Memory bits of EEPROM (word 75), but
// takes the zones' group counts and the flash half of Scan Memory.
class NotTakenEditTest : public NotTakenTest {
protected:
  static constexpr const char* kFile = "try-mobile-uhf.K58";  // zones 1-4 hold 4, 3, 2, 1 groups

  void SetUp() override {
    NotTakenTest::SetUp();
    WriteWholeFile(dir.File("MB925.CFG"), FactoryFileBytes(0x3F, 0x38000));
    original_ = ReadWholeFile(std::string(RP58_SOURCE_DIR) + "/tests/data/" + kFile);
    ASSERT_EQ(original_[150], 0xFF);
    ASSERT_EQ(original_[143], 0x0F);
    StartOnZoneTab(kFile);
  }

  template <class T>
  T* Control(int id) {
    CGridPage* page = ShownGridPage();
    T* control = page != nullptr ? FindControl<T>(page->Body(), id) : nullptr;
    if (control != nullptr) page->ScrollToShow(control);
    return control;
  }

  // Types into an edit of the page, as a user does, and leaves it with Tab.
  void TypeAndLeave(int id, Qt::Key digit) {
    QLineEdit* edit = Control<QLineEdit>(id);
    ASSERT_NE(edit, nullptr);
    PressAndRelease(edit, edit->rect().center());
    edit->selectAll();
    PressKey(dlg.get(), digit);
    PressKey(dlg.get(), Qt::Key_Tab);
    Settle();
  }

  std::vector<unsigned char> SavedFile() {
    files.Choose(dir.File("saved.K58"));
    dlg->Action(kCmdSaveFile)->trigger();
    Settle();
    return ReadWholeFile(dir.File("saved.K58"));
  }

  // Opens the cell's list with a click and picks the row with Enter.
  void Pick(int cellId, Qt::Key row) {
    CLinkStatic* cell = Control<CLinkStatic>(cellId);
    ASSERT_NE(cell, nullptr);
    PressAndRelease(cell, cell->rect().center());
    ASSERT_NE(qobject_cast<CHotListBox*>(QApplication::focusWidget()), nullptr);
    PressKey(dlg.get(), row);
    PressKey(dlg.get(), Qt::Key_Return);
    Settle();
  }

  std::vector<unsigned char> original_;
};

// Scan Memory is one setting in two bits, and the radio takes only one: the
// group cells and the Default cell of the LTR group page are greyed with the
// reason, and the file keeps both bits. Before, Enable in the Default cell
// set the flash half of groups 5-7, which then showed "Dealer".
TEST_F(NotTakenEditTest, TheScanMemoryDefaultCellIsGreyedWhereTheRadioTakesOnlyHalfOfIt) {
  QWidget* groups = Control<QWidget>(system_page::kGroups[1]);
  ASSERT_NE(groups, nullptr);
  PressAndRelease(groups, groups->rect().center());
  Settle();
  constexpr int kScanMemoryDefault = 17501;
  constexpr std::array<int, 3> kScanMemoryOfGroups5To7 = {1749, 17481, 17471};
  CLinkStatic* cell = Control<CLinkStatic>(kScanMemoryDefault);
  ASSERT_NE(cell, nullptr);
  for (int id : kScanMemoryOfGroups5To7) ASSERT_FALSE(Control<CLinkStatic>(id)->isEnabled()) << id;
  EXPECT_FALSE(cell->isEnabled());
  EXPECT_NE(cell->toolTip().indexOf("EEPROM end 3FH) has no place for this setting"), -1)
      << cell->toolTip().toStdString();
  PressAndRelease(cell, cell->rect().center());
  PressKey(dlg.get(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(qobject_cast<CHotListBox*>(QApplication::focusWidget()), nullptr);
  for (int id : kScanMemoryOfGroups5To7) EXPECT_EQ(Control<CLinkStatic>(id)->text().toStdString(), "Disable") << id;

  const std::vector<unsigned char> saved = SavedFile();
  ASSERT_EQ(saved.size(), kImageSize);
  EXPECT_EQ(saved[150], 0xFF) << "word 75, which the send does not write";
  EXPECT_EQ(saved[614], original_[614]) << "the flash half, which it writes";
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// The radio keeps no on/off for a zone, so its Enable cells stay open and say
// what a send does instead: 0 typed as zone 4's count switches the zone off,
// and Enable switches it on again for a new count; zone 5, off in the file,
// is switched on, takes 3 groups and opens its group page. Before, zone 4
// stayed on and zone 5's Enable cell was greyed, with every other cell of the
// zone, for good.
TEST_F(NotTakenEditTest, AZoneIsSwitchedOffAndOnAndTakesItsCountOnARadioWithoutItsOnOff) {
  constexpr int kZone4Enable = 1514, kZone5Enable = 1515;
  TypeAndLeave(system_page::kCounts[3], Qt::Key_0);
  CLinkStatic* enable = Control<CLinkStatic>(kZone4Enable);
  ASSERT_NE(enable, nullptr);
  EXPECT_EQ(enable->text().toStdString(), "Disable");
  EXPECT_TRUE(enable->isEnabled());
  EXPECT_NE(enable->toolTip().indexOf("keeps no on/off for a zone"), -1) << enable->toolTip().toStdString();
  EXPECT_FALSE(Control<QLineEdit>(system_page::kCounts[3])->isEnabled());
  EXPECT_EQ(SavedFile()[area::kZoneGroupCounts + 3], 0);

  for (const auto& [enableId, column, digit, count] :
       {std::tuple{kZone4Enable, 3, Qt::Key_2, 2}, std::tuple{kZone5Enable, 4, Qt::Key_3, 3}}) {
    SCOPED_TRACE(enableId);
    Pick(enableId, Qt::Key_Home);  // "Enable"
    EXPECT_EQ(Control<CLinkStatic>(enableId)->text().toStdString(), "Enable");
    ASSERT_TRUE(Control<QLineEdit>(system_page::kCounts[column])->isEnabled());
    TypeAndLeave(system_page::kCounts[column], digit);
    EXPECT_EQ(Control<QLineEdit>(system_page::kCounts[column])->text().toStdString(), std::to_string(count));
    EXPECT_TRUE(Control<QPushButton>(system_page::kGroups[column])->isEnabled());
    EXPECT_EQ(SavedFile()[area::kZoneGroupCounts + static_cast<std::size_t>(column)], count);
  }
  QWidget* groups = Control<QWidget>(system_page::kGroups[4]);
  PressAndRelease(groups, groups->rect().center());
  Settle();
  EXPECT_EQ(Control<QLabel>(group_page::kZoneNumber)->text().toStdString(), "5");
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// On a laptop's screen, as a technician clicks through the tabs with a
// factory file of a 64-word mobile radio: a page that greys settings the
// radio has no place for says so once, on a note line above its controls,
// drawn and whole in sight with the window on the screen, counting the
// greyed controls that say why; a page that leaves nothing out shows no note,
// and a file of the other family brings its own layout's note.
void NotTakenTest::CheckNotesOn(const QRect& area) {
  SetAvailableScreenArea(area);
  WriteWholeFile(dir.File("MB925.CFG"), FactoryFileBytes(0x3F, 0x38000));
  WriteDataFile(dir.File("m.K58"), kMobile);
  ASSERT_FALSE(Start({"m.K58"}));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  QTabBar* tabs = dlg->TabBar();
  for (const char* tab : {"Global 1", "Key Assignment", "RF Ch. List", "Zone"}) {
    SCOPED_TRACE(tab);
    int index = 0;
    while (index < tabs->count() && tabs->tabText(index) != QLatin1String(tab)) ++index;
    ASSERT_LT(index, tabs->count());
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    Settle();
    const std::optional<PageSlot> slot = ShownSlot();
    ASSERT_TRUE(slot);
    const CScrollablePage& page = dlg->Pages().Page(*slot);
    EXPECT_TRUE(area.contains(dlg->frameGeometry()));
    const QLabel* note = page.Note();
    if (std::string(tab) == "RF Ch. List") {
      EXPECT_TRUE(note == nullptr || !note->isVisible()) << note->text().toStdString();
      continue;
    }
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(WholeInSight(note, area));
    const std::string text = note->text().toStdString();
    EXPECT_TRUE(text.starts_with("This radio's layout (flash start 38000H, EEPROM end 3FH) has no "
                                 "place for "))
        << text;
    EXPECT_TRUE(text.ends_with(" of the settings here, so a send leaves them out; they are greyed, and the file "
                               "keeps their values."))
        << text;
    if (std::string(tab) != "Zone") {
      // The controls greyed with a reason of their own (their row labels apart).
      int greyed = 0;
      for (const QWidget* w : page.Body()->findChildren<QWidget*>())
        if (qobject_cast<const QLabel*>(w) == nullptr && w->isVisible() && !w->isEnabled() && !w->toolTip().isEmpty())
          ++greyed;
      EXPECT_GT(greyed, 1);
      EXPECT_NE(text.find(" place for " + std::to_string(greyed) + " of the settings"), std::string::npos) << greyed;
    }
    // Drawn: its line holds text in the window's pixels, and the first control below it shows whole.
    const QImage shot = dlg->grab(QRect(note->mapTo(dlg.get(), QPoint(0, 0)), note->size())).toImage();
    const QRgb ground = shot.pixel(1, 1);
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) inked += shot.pixel(x, y) != ground;
    EXPECT_GT(inked, 200);
    // And it reads on its ground, light or dark.
    EXPECT_GE(ReadCell(note).contrast, 4.5);
    // The page's top left control.
    const QWidget* first = nullptr;
    for (QWidget* w : page.Body()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && (first == nullptr || std::pair(w->x(), w->y()) < std::pair(first->x(), first->y())))
        first = w;
    ASSERT_NE(first, nullptr);
    EXPECT_GE(first->mapToGlobal(QPoint(0, 0)).y(), note->mapToGlobal(QPoint(0, note->height())).y());
    EXPECT_TRUE(WholeInSight(first, area));
  }
  // A portable file: its own family's layout (the default one, which has no
  // place for the microphone sensitivity and back-light dimmer words).
  WriteDataFile(dir.File("p.P58"), kPortable);
  files.Choose(dir.File("p.P58"));
  dlg->Action(kCmdOpenFile)->trigger();
  Settle();
  const std::optional<PageSlot> slot = ShownSlot();
  ASSERT_TRUE(slot);
  const QLabel* note = dlg->Pages().Page(*slot).Note();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(WholeInSight(note, area));
  EXPECT_TRUE(note->text().startsWith("This radio's layout (flash start 1A500H, EEPROM end 7FH) has "
                                      "no place for 2 of the settings here"))
      << note->text().toStdString();
  EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
  SetAvailableScreenArea(QRect());
}

TEST_F(NotTakenTest, APageSaysOnceWhatTheRadioHasNoPlaceForOnA1366x768Screen) {
  CheckNotesOn(QRect(0, 0, 1366, 728));
}

TEST_F(NotTakenTest, APageSaysOnceWhatTheRadioHasNoPlaceForUnderADarkPalette) {
  const DarkDesktop desktop;
  CheckNotesOn(QRect(0, 0, 1366, 728));
}

// 1920x1080 at a scale of 1.5, its 40 px panel: 1280x693 of the program's pixels.
TEST_F(NotTakenTest, APageSaysOnceWhatTheRadioHasNoPlaceForAtAScaleOfOneAndAHalf) {
  if (RanElsewhereAtScale(1.5)) return;
  CheckNotesOn(QRect(0, 0, 1280, 693));
}

}  // namespace
