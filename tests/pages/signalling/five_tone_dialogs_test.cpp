/*
 * Tests the 5-tone common-system dialog and the encode/decode code dialog of both families through
 * their keyboard and mouse handling. FiveToneDialogTest keeps the one open dialog in dlg: Open
 * replaces any earlier dialog, shows the new one over host and activates it, In finds its controls
 * by id, and Key and Focus let events settle after each step. The tests compare the Common, Encode
 * and Decode records, g_dataModified, and what Pack, Unpack or Load find in g_pRadioImage, to show
 * that OK stores an edit while Cancel and Esc restore the record and the flag.
 * FiveToneCodeDialogTest adds helpers that move around the three CFlexGrid tables and the shared
 * cell editor.
 */
#include <QTest>
#include <QTimer>

#include "../radio/RadioPageFixture.h"
#include "model/FiveTone.h"
#include "pages/signalling/FiveToneDialogs.h"
#include "pages/signalling/SignallingPages.h"

namespace {

using namespace five_tone_dlg;
using Base = RadioPageFixture<CMobileFiveTonePage, CPortableFiveTonePage>;

class FiveToneDialogTest : public Base {
protected:
  // The dialog is deleted before the base teardown runs; deleting a child also takes it out of
  // host's children, so host never deletes it a second time.
  void TearDown() override {
    dlg.reset();
    Base::TearDown();
  }
  template <class Dlg>
  Dlg* Open() {
    // The old dialog is destroyed before the new one is built, so only one dialog exists at a
    // time.
    dlg.reset();
    auto* d = new Dlg(family, &host);
    dlg.reset(d);
    d->show();
    QApplication::setActiveWindow(d);
    Settle();
    return d;
  }
  template <class T = QWidget>
  T* In(int id) const {
    return FindControl<T>(dlg.get(), id);
  }
  void Key(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
    Settle();
  }
  void Focus(QWidget* w) {
    w->setFocus();
    Settle();
  }
  CFiveToneCommonRecord& Common() const { return ModelOf(family).fiveToneCommon; }
  CFiveToneCodeTable& Encode() const { return ModelOf(family).fiveToneEncode; }
  CFiveToneCodeTable& Decode() const { return ModelOf(family).fiveToneDecode; }

  std::unique_ptr<QDialog> dlg;
};

constexpr int kPressMs = 20;  // how long a key is held down
// Control ids in the common dialog: the group tone list, the call 1 encode list, the lead-in
// field, a decode box and the third compare box.
constexpr int kGroupTone = 15924, kCall1 = 16104, kLeadIn = 16074, kDecode1 = 16194, kCompare3 = 16014;

TEST_P(FiveToneDialogTest, MillisecondFieldsStoreWholeTensWithinTheirRange) {
  struct Case {
    const char* typed;
    std::uint8_t stored;
    const char* shown;
  };
  // Each value is stored in tens of milliseconds, truncated and capped at 250: 3000 gives 250
  // (2500 ms), and 1275 gives 127 (1270 ms) because it is not rounded. The shown text is
  // right-aligned in four places followed by " ms".
  const Case cases[] = {{"3000", 250, "2500 ms"},
                        {"7", 0, "   0 ms"},
                        {"12.9", 1, "  10 ms"},
                        {"1275", 127, "1270 ms"},
                        {"12345", 123, "1230 ms"}};  // a fifth digit is not taken
  Open<CFiveToneCommonDlg>();
  auto* field = In<QLineEdit>(kLeadIn);
  ASSERT_NE(field, nullptr);
  for (const Case& c : cases) {
    // The flag is cleared for every case, so each case must set it again when the field is left.
    g_dataModified = 0;
    Focus(field);
    QTest::keyClicks(field, c.typed);
    Focus(In(kGroupTone));  // leaving the field stores it
    EXPECT_EQ(Common().leadInDelay, c.stored) << c.typed;
    EXPECT_EQ(field->text(), c.shown) << c.typed;
    EXPECT_EQ(g_dataModified, 1) << c.typed;
  }
}

TEST_P(FiveToneDialogTest, EscInAMillisecondFieldShowsItsValueWithTheUnitAgain) {
  Open<CFiveToneCommonDlg>();
  auto* field = In<QLineEdit>(kLeadIn);
  ASSERT_NE(field, nullptr);
  const std::uint8_t stored = Common().leadInDelay;
  const QString shown = field->text();
  ASSERT_TRUE(shown.endsWith(" ms"));
  // Started by a typed digit, and by Enter (which cuts the text to the typing limit).
  for (const std::vector<Qt::Key>& start : {std::vector<Qt::Key>{Qt::Key_5}, std::vector<Qt::Key>{Qt::Key_Return}}) {
    g_dataModified = 0;
    Focus(field);
    for (Qt::Key k : start) QTest::keyClick(field, k, Qt::NoModifier, kPressMs);
    // The text must differ from the shown value, or the check that Esc restored it would prove
    // nothing.
    ASSERT_NE(field->text(), shown);
    QTest::keyClick(field, Qt::Key_Escape, Qt::NoModifier, kPressMs);
    Settle();
    EXPECT_EQ(field->text(), shown);
    EXPECT_TRUE(dlg->isVisible());  // the field took the Esc
    Focus(In(kGroupTone));
    EXPECT_EQ(field->text(), shown);
    EXPECT_EQ(Common().leadInDelay, stored);
    // Esc drops the edit, so neither the record nor the flag changes.
    EXPECT_EQ(g_dataModified, 0);
  }
  // The field still takes a value afterwards.
  Focus(field);
  QTest::keyClicks(field, "40", Qt::NoModifier, kPressMs);
  Focus(In(kGroupTone));
  EXPECT_EQ(field->text(), "  40 ms");
}

// Enter ends the edit and stores the value at once; Enter again and Esc only
// start and drop a new edit, so OK keeps the value.
TEST_P(FiveToneDialogTest, EnterInAMillisecondFieldStoresItsValue) {
  // Member pointers let one loop check three uint8 fields of the common record, each paired with
  // the id of its field.
  const struct {
    int id;
    std::uint8_t CFiveToneCommonRecord::*field;
  } fields[] = {{16054, &CFiveToneCommonRecord::extendedFirstTone},
                {kLeadIn, &CFiveToneCommonRecord::leadInDelay},
                {16094, &CFiveToneCommonRecord::leadOutDelay}};
  for (const auto& f : fields) {
    // The record and the image both hold 0 before the dialog opens.
    Common().*f.field = 0;
    Common().Pack(g_pRadioImage);
    Open<CFiveToneCommonDlg>();
    auto* field = In<QLineEdit>(f.id);
    ASSERT_NE(field, nullptr) << f.id;
    ASSERT_EQ(field->text(), "   0 ms") << f.id;
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "70", Qt::NoModifier, kPressMs);
    Key(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "  70 ms") << f.id;
    // 70 ms is stored as 7 tens.
    EXPECT_EQ(Common().*f.field, 7) << f.id;
    Key(field, Qt::Key_Return);
    // A second Enter and an Esc only start and drop a new edit, leaving 70 ms in place.
    Key(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "  70 ms") << f.id;
    QTest::mouseClick(In(kOk), Qt::LeftButton);
    Settle();
    EXPECT_EQ(dlg->result(), QDialog::Accepted) << f.id;
    // Reopening shows that OK kept the stored value.
    Open<CFiveToneCommonDlg>();
    EXPECT_EQ(In<QLineEdit>(f.id)->text(), "  70 ms") << f.id;
    EXPECT_EQ(Common().*f.field, 7) << f.id;
  }
}

TEST_P(FiveToneDialogTest, CancelPutsTheRecordAndTheChangedFlagBack) {
  TempDir dir;
  const std::string file = LoadDefaultFile(dir);
  const std::size_t area = Common().AreaOffset();
  // The 16 bytes of the common area are kept, so they can be compared after a cancelled edit and a
  // save.
  const std::vector<std::uint8_t> before(g_pRadioImage + area, g_pRadioImage + area + 16);
  const std::uint8_t tone = Common().groupTone;
  g_dataModified = 0;
  Open<CFiveToneCommonDlg>();
  // The picked tone always differs from the current one, so the record changes.
  UserPicks(In<QComboBox>(kGroupTone), tone == 3 ? "Tone 4" : "Tone 3");
  In<QCheckBox>(kDecode1)->toggle();
  EXPECT_EQ(g_dataModified, 1);
  // Esc on a list cancels the whole dialog.
  Key(In(kGroupTone), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(Common().groupTone, tone);
  // Cancel returns the flag to 0 as well, even though the edits had set it.
  EXPECT_EQ(g_dataModified, 0);
  ASSERT_TRUE(g_dataFile.SaveDataFile(file));
  // The save writes the same 16 bytes, so nothing cancelled reached the image.
  EXPECT_EQ(std::vector<std::uint8_t>(g_pRadioImage + area, g_pRadioImage + area + 16), before);
  Open<CFiveToneCommonDlg>();
  EXPECT_EQ(In<QComboBox>(kGroupTone)->currentIndex(), tone);
}

TEST_P(FiveToneDialogTest, OkPacksTheListsAndTheBoxesThatChanged) {
  Open<CFiveToneCommonDlg>();
  UserPicks(In<QComboBox>(kGroupTone), "Tone C");
  auto* box = In<QCheckBox>(kCompare3);
  const bool ticked = box->isChecked();
  // Enter on a box ticks or clears it; the dialog stays open.
  Focus(box);
  Key(box, Qt::Key_Return);
  EXPECT_NE(box->isChecked(), ticked);
  EXPECT_TRUE(dlg->isVisible());
  Key(box, Qt::Key_Space);  // back, and over again: the field is untouched by it
  Key(box, Qt::Key_Space);
  // The flag is cleared so that only OK can set it.
  g_dataModified = 0;
  Focus(In(kOk));
  Key(In(kOk), Qt::Key_Return);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(Common().compareDigit[2], ticked ? 1 : 0);
  EXPECT_EQ(g_dataModified, 1);
  CMobileFiveToneCommonRecord back;
  // back starts as a copy of the base part of Common; Unpack then reads over it what OK packed
  // into the image.
  static_cast<CFiveToneCommonRecord&>(back) = Common();
  back.Unpack(g_pRadioImage);
  // "Tone C" is stored as 12.
  EXPECT_EQ(back.groupTone, 12);
  EXPECT_EQ(back.compareDigit[2], ticked ? 1 : 0);
}

TEST_P(FiveToneDialogTest, AValueWithoutARowShowsTheInitialRowAndStays) {
  // Code 9 has no row in the list; the list shows "ENC NO.1", yet the record keeps 9.
  Common().call1EncodeCode = 9;
  Common().Pack(g_pRadioImage);
  Open<CFiveToneCommonDlg>();
  EXPECT_EQ(In<QComboBox>(kCall1)->currentText(), "ENC NO.1");
  EXPECT_EQ(Common().call1EncodeCode, 9);
  // Enter on a list does nothing.
  Focus(In(kCall1));
  Key(In(kCall1), Qt::Key_Return);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(Common().call1EncodeCode, 9);
}

TEST_P(FiveToneDialogTest, F1ShowsTheFocusedControlsHelp) {
  Open<CFiveToneCommonDlg>();
  Focus(In(kGroupTone));
  Key(In(kGroupTone), Qt::Key_F1);
  Focus(In(kOk));
  Key(In(kOk), Qt::Key_F1);
  // helps records the help ids asked for, in order: the group tone list's own id, then the one
  // asked for from OK.
  EXPECT_EQ(mainDlg.helps, (std::vector<int>{kGroupTone, 15904}));
  // Every control of the Encode/Decode dialog shows that dialog's page.
  auto* codes = Open<CFiveToneCodeDlg>();
  Focus(codes->SpecialGrid());
  Key(codes->SpecialGrid(), Qt::Key_F1);
  EXPECT_EQ(mainDlg.helps.back(), kEncodeGrid);
}

// ---------------------------------------------------------------------------

class FiveToneCodeDialogTest : public FiveToneDialogTest {
protected:
  // OpenCodes opens the code dialog, and Codes casts dlg back to it for the grid getters.
  CFiveToneCodeDlg* OpenCodes() { return Open<CFiveToneCodeDlg>(); }
  CFiveToneCodeDlg* Codes() const { return static_cast<CFiveToneCodeDlg*>(dlg.get()); }
  QLineEdit* Editor() const { return In<QLineEdit>(kEditor); }
  void GoTo(CFlexGrid* grid, int row, int col) {
    // The grid gets focus before its current cell is set.
    grid->setFocus();
    grid->SetCurrent(row, col);
    Settle();
  }
};

TEST_P(FiveToneCodeDialogTest, TypingOnACodeCellOpensTheEditorAndEnterStoresIt) {
  OpenCodes();
  CFlexGrid* encode = Codes()->EncodeGrid();
  GoTo(encode, 2, 1);
  // Neither 'f' nor any other non-digit opens the editor on a code cell.
  QTest::keyClicks(encode, "f");  // no 5-tone digit
  EXPECT_FALSE(Editor()->isVisible());
  QTest::keyClicks(encode, "3");
  ASSERT_TRUE(Editor()->isVisible());
  EXPECT_EQ(Editor()->text(), "3");
  // The cursor sits after the first character, so later typing appends to it.
  EXPECT_EQ(Editor()->cursorPosition(), 1);
  Key(Editor(), Qt::Key_Return);
  EXPECT_FALSE(Editor()->isVisible());
  // Encode grid row 2 holds table row 0; codes are padded to five characters with spaces.
  EXPECT_EQ(encode->TextMatrix(2, 1), "3    ");
  EXPECT_STREQ(Encode().rows[0].code, "3    ");
  // A tag takes letters.
  GoTo(encode, 3, 2);
  QTest::keyClicks(encode, "f");
  ASSERT_TRUE(Editor()->isVisible());
  QTest::keyClicks(Editor(), "ire");
  Key(Editor(), Qt::Key_Return);
  // A tag is upper-cased and padded to eight characters.
  EXPECT_EQ(encode->TextMatrix(3, 2), "FIRE    ");
  // A code takes five digits, a tag eight characters.
  GoTo(encode, 4, 1);
  QTest::keyClicks(encode, "1");
  QTest::keyClicks(Editor(), "234567");
  Key(Editor(), Qt::Key_Return);
  // Grid row 4 is table row 2; of "1234567" only the first five digits are kept.
  EXPECT_STREQ(Encode().rows[2].code, "12345");
  GoTo(encode, 4, 2);
  QTest::keyClicks(encode, "a");
  QTest::keyClicks(Editor(), "mbulance");
  Key(Editor(), Qt::Key_Return);
  EXPECT_STREQ(Encode().rows[2].tag, "AMBULANC");
}

TEST_P(FiveToneCodeDialogTest, SpaceSwitchesEachKindOfCell) {
  // The low three bits of the decode head select the beep tone; 6 shows as "G", and Space cycles
  // from G to Disable to A.
  Decode().rows[0].head[0] = static_cast<std::uint8_t>((Decode().rows[0].head[0] & ~7) | 6);  // beep tone G
  // Store writes both tables into the image before the dialog opens and reads them.
  Encode().rows[0].head[0] &= static_cast<std::uint8_t>(~0xE0);  // mute Null, selected
  Decode().Store(g_pRadioImage);
  Encode().Store(g_pRadioImage);
  OpenCodes();
  CFlexGrid* decode = Codes()->DecodeGrid();
  CFlexGrid* encode = Codes()->EncodeGrid();
  GoTo(decode, 2, 3);
  EXPECT_EQ(decode->Text(), "G");
  Key(decode, Qt::Key_Space);
  EXPECT_EQ(decode->Text(), "Disable");
  Key(decode, Qt::Key_Space);
  EXPECT_EQ(decode->Text(), "A");
  GoTo(encode, 2, 3);
  for (const char* shown : {"Open ", " Close", "Null "}) {
    Key(encode, Qt::Key_Space);
    EXPECT_EQ(encode->Text(), shown);
  }
  GoTo(encode, 2, 4);
  EXPECT_TRUE(encode->CellCheck(2, 4));
  Key(encode, Qt::Key_Space);
  // Column 4 shows "-" when its switch is cleared.
  EXPECT_EQ(encode->Text(), "-");
  EXPECT_FALSE(encode->CellCheck(2, 4));
  // A double click on a switch switches it; on a heading it does nothing.
  QTest::mouseDClick(encode->viewport(), Qt::LeftButton, {}, encode->CellRect(2, 4, encode->viewport()).center());
  Settle();
  EXPECT_TRUE(encode->CellCheck(2, 4));
  // Row 0 is a heading: a double click there opens no editor and leaves the current row at 2.
  QTest::mouseDClick(encode->viewport(), Qt::LeftButton, {}, encode->CellRect(0, 2, encode->viewport()).center());
  Settle();
  EXPECT_FALSE(Editor()->isVisible());
  EXPECT_EQ(encode->Row(), 2);
}

TEST_P(FiveToneCodeDialogTest, AnEditLandsOnItsOwnGridAndRow) {
  OpenCodes();
  CFlexGrid* decode = Codes()->DecodeGrid();
  CFlexGrid* special = Codes()->SpecialGrid();
  // Decode row 6 is the one the special grid's first row edits, so it must stay as it was while
  // decode row 2 is edited.
  const std::string kill = Decode().rows[6].code;
  GoTo(decode, 4, 1);  // "Decode 3"
  QTest::keyClicks(decode, "1");
  QTest::keyClicks(Editor(), "2345");
  // Clicking the special codes moves their current cell, then the editor goes.
  special->SetCurrent(1, 1);
  special->setFocus();
  Settle();
  // Moving to the special grid commits the open editor into decode row 2 (grid row 4).
  EXPECT_STREQ(Decode().rows[2].code, "12345");
  EXPECT_EQ(Decode().rows[6].code, kill);
  EXPECT_EQ(decode->TextMatrix(4, 1), "12345");
  // Editing "KILL" writes decode row 6.
  QTest::keyClicks(special, "9");
  Key(Editor(), Qt::Key_Return);
  EXPECT_STREQ(Decode().rows[6].code, "9    ");
  EXPECT_EQ(special->TextMatrix(1, 1), "9    ");
}

TEST_P(FiveToneCodeDialogTest, CancelAndEscGiveTheTablesBackOkStoresThem) {
  // Encode row 1 is shown in grid row 3.
  const std::string code = Encode().rows[1].code;
  g_dataModified = 0;
  OpenCodes();
  CFlexGrid* encode = Codes()->EncodeGrid();
  GoTo(encode, 3, 1);
  QTest::keyClicks(encode, "4");
  Key(Editor(), Qt::Key_Return);
  GoTo(encode, 3, 5);
  Key(encode, Qt::Key_Space);
  // Esc in an open editor commits the cell's own text, then cancels.
  GoTo(encode, 4, 1);
  QTest::keyClicks(encode, "5");
  Key(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  // After Esc, the cell typed earlier and the switch toggled earlier are both given back, and the
  // flag returns to 0.
  EXPECT_EQ(Encode().rows[1].code, code);
  EXPECT_EQ(g_dataModified, 0);

  OpenCodes();
  encode = Codes()->EncodeGrid();
  EXPECT_EQ(encode->TextMatrix(3, 1).toStdString(), code);
  GoTo(encode, 3, 1);
  QTest::keyClicks(encode, "4");
  Key(Editor(), Qt::Key_Return);
  // OK with the editor open commits first.
  GoTo(encode, 5, 2);
  QTest::keyClicks(encode, "x");
  // The OK button is found by its object name, which is its id number.
  Codes()->findChild<QPushButton*>(QString::number(kOk))->click();
  Settle();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  CMobileFiveToneEncodeTable mobile;
  CPortableFiveToneEncodeTable portable;
  // A fresh table of the family's type loads from the image, showing what OK stored there.
  CFiveToneCodeTable& back = family == kMobile ? static_cast<CFiveToneCodeTable&>(mobile) : portable;
  back.Load(g_pRadioImage);
  EXPECT_STREQ(back.rows[1].code, "4    ");
  // Grid row 5 is table row 3; "x" is upper-cased and padded to eight characters.
  EXPECT_STREQ(back.rows[3].tag, "X       ");
  EXPECT_EQ(g_dataModified, 1);
}

// The last decode row and the last special code: OK keeps a typed code for
// the next opening, Cancel gives the old one back.
TEST_P(FiveToneCodeDialogTest, DecodeAndSpecialCodesAreStoredOnOkAndGivenBackOnCancel) {
  struct Case {
    const char* name;
    CFlexGrid* (CFiveToneCodeDlg::*grid)() const;
    int gridRow;
    int tableRow;
  };
  // Decode grid row 6 holds decode table row 4; special grid row 2 holds decode table row 7. The
  // member-function pointer picks which grid to use.
  const Case cases[] = {{"Decode 5", &CFiveToneCodeDlg::DecodeGrid, 6, 4},
                        {"REVIVE", &CFiveToneCodeDlg::SpecialGrid, 2, 7}};
  const auto type70 = [this](CFlexGrid* grid, int row) {
    GoTo(grid, row, 1);
    QTest::keyClicks(grid, "7");
    QTest::keyClicks(Editor(), "0");
    Key(Editor(), Qt::Key_Return);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Decode().rows[static_cast<std::size_t>(c.tableRow)].code;
    // The starting code must differ from "70", so the cancel and OK checks show a real change.
    ASSERT_NE(before, "70   ");
    g_dataModified = 0;
    OpenCodes();
    CFlexGrid* grid = (Codes()->*c.grid)();
    type70(grid, c.gridRow);
    EXPECT_EQ(grid->TextMatrix(c.gridRow, 1), "70   ");
    // The record changes as soon as the editor commits, while the dialog is still open; Cancel has
    // to undo it.
    EXPECT_STREQ(Decode().rows[static_cast<std::size_t>(c.tableRow)].code, "70   ");
    QTest::mouseClick(In(kCancel), Qt::LeftButton);
    Settle();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(Decode().rows[static_cast<std::size_t>(c.tableRow)].code, before);
    EXPECT_EQ(g_dataModified, 0);

    OpenCodes();
    grid = (Codes()->*c.grid)();
    EXPECT_EQ(grid->TextMatrix(c.gridRow, 1).toStdString(), before);
    type70(grid, c.gridRow);
    QTest::mouseClick(In(kOk), Qt::LeftButton);
    Settle();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(g_dataModified, 1);
    OpenCodes();
    EXPECT_EQ((Codes()->*c.grid)()->TextMatrix(c.gridRow, 1), "70   ");
  }
}

TEST_P(FiveToneCodeDialogTest, TabFromCancelWalksTheThreeGrids) {
  OpenCodes();
  auto* cancel = In(kCancel);
  Focus(cancel);
  Key(cancel, Qt::Key_Tab);
  EXPECT_TRUE(Codes()->EncodeGrid()->hasFocus());
  // Tab lands on the encode grid's first data row, 2.
  EXPECT_EQ(Codes()->EncodeGrid()->Row(), 2);
  Key(Codes()->EncodeGrid(), Qt::Key_Tab);
  EXPECT_TRUE(Codes()->DecodeGrid()->hasFocus());
  Key(Codes()->DecodeGrid(), Qt::Key_Tab);
  EXPECT_TRUE(Codes()->SpecialGrid()->hasFocus());
  // The special grid is entered at row 0, column 1.
  EXPECT_EQ(Codes()->SpecialGrid()->Row(), 0);
  EXPECT_EQ(Codes()->SpecialGrid()->Col(), 1);
  EXPECT_EQ(Codes()->EncodeGrid()->TextMatrix(0, 6), "Input Digit");
  EXPECT_EQ(Codes()->EncodeGrid()->columnSpan(0, 6), 5);
  EXPECT_EQ(Codes()->DecodeGrid()->columnSpan(0, 3), 2);
  // The twip widths grow where the font needs it: no switch text is cut.
  CFlexGrid* decode = Codes()->DecodeGrid();
  EXPECT_GT(decode->columnWidth(3), decode->fontMetrics().horizontalAdvance("Disable"));
  EXPECT_GE(decode->columnWidth(1), 800 / 15);
}

// The page's buttons open the dialogs modally over the main window.
TEST_P(FiveToneDialogTest, PageButtonsOpenTheDialogsOverTheMainWindow) {
  for (const int button : {five_tone_page::kCommonSystem, five_tone_page::kEncodeDecode}) {
    QWidget* seenParent = nullptr;
    QString title;
    // The single-shot runs inside the event loop of the modal dialog that click() opens. It
    // records that dialog's parent and title, then rejects it so click() returns; if no modal
    // widget is up, both values stay empty and the checks fail.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      seenParent = modal->parentWidget();
      title = modal->windowTitle();
      static_cast<QDialog*>(modal)->reject();
    });
    Control<QPushButton>(button)->click();
    EXPECT_EQ(seenParent, &host) << button;
    EXPECT_EQ(title, "5-Tone") << button;
  }
}

// Both fixtures run every test once for each family.
INSTANTIATE_TEST_SUITE_P(Families, FiveToneDialogTest, ::testing::Values(kMobile, kPortable), FamilyName);
INSTANTIATE_TEST_SUITE_P(Families, FiveToneCodeDialogTest, ::testing::Values(kMobile, kPortable), FamilyName);

}  // namespace
