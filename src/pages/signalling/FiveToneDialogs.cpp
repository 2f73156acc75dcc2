/*
 * Provides two modal 5-Tone dialogs that share a base: one for the common/system record and one
 * for the encode and decode code tables. Each dialog copies its records at open. Cancel, through
 * reject, puts that copy back and restores the global modified flag as it stood at open. OK stores
 * pending edits and, when a radio image exists, writes the records into it. The base's PreviewKey
 * handles F1 help and Enter itself, and lets a subclass's OwnKey claim keys first. The code dialog
 * shows three grids whose cells are read from and written to the tables. Typing, double-clicking
 * or pressing Enter opens a shared in-place editor over a code or tag cell, and Space or a
 * double-click toggles a switch cell.
 */
#include "pages/signalling/FiveToneDialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <span>

#include "framework/WholeScrollArea.h"
#include "model/FamilyModel.h"
#include "model/RadioTakes.h"
#include "pages/PageBase.h"
#include "platform/ControlIds.h"

namespace {

using namespace five_tone_dlg;

// Help context of the common dialog; the code dialog uses the encode grid's id as its help
// context.
constexpr int kCommonHelp = 15904;
constexpr int kCodesHelp = kEncodeGrid;
// A millisecond field takes at most four typed characters; after storing, it may show up to
// sixteen.
constexpr int kMsLength = 4;
constexpr int kShownLength = 16;
constexpr int kDigitInputMode = 1;  // digits, the point and the space
constexpr int kToneDigitMode = 2;
constexpr int kNameMode = 6;
constexpr int kCodeLength = kFiveToneCodeDigits;
constexpr int kTagLength = kFiveToneTagLength;

// Grid layouts: column widths in twips and the heading rows.
constexpr int kEncodeWidths[] = {1000, 800, 2000, 700, 600, 700, 400, 400, 400, 400, 400};
constexpr int kDecodeWidths[] = {1000, 800, 2000, 700, 700, 700, 700};
constexpr int kSpecialWidths[] = {1000, 800};
// Each grid has two heading rows. Merging lets equal neighbouring cells, such as the five "Input
// Digit" cells, read as one heading over the digits 1 to 5.
constexpr const char* kEncodeHeads[2][11] = {
    {"", "Code", "Tag", "Mute", "Select", "1st", "Input Digit", "Input Digit", "Input Digit", "Input Digit",
     "Input Digit"},
    {"", "", "", "Mode", "", "Ext", "1", "2", "3", "4", "5"}};
constexpr const char* kDecodeHeads[2][7] = {{"", "Code", "Tag", "Beep", "Beep", "LED", "PTT"},
                                            {"", "", "", "Tone", "Mode", "Blink", ""}};
// The special codes sit in the decode table from row kSpecialFirst on, one row per name.
constexpr const char* kSpecialNames[] = {"STUN", "KILL", "REVIVE"};
constexpr int kEncodeRows = kFiveToneRows;
// Five ordinary decode rows, which are table rows 0 to 4.
constexpr int kDecodeRows = 5;
constexpr int kSpecialFirst = 5;  // the table row of "STUN"
constexpr int kHeadRows = 2;
constexpr int kLeftTop = 0, kCentreTop = 3, kRightCentre = 7;

// Both the main Return key and the keypad Enter count as Enter.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A grid sized to show all of its cells without scroll bars.
void FitGrid(CFlexGrid* grid) {
  // Scroll bars are turned off and the grid is sized to its frame on both sides plus every column
  // and row. For example, a 1 px frame with columns of 100 and 80 px gives a width of 182 px.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int width = 2 * grid->frameWidth();
  for (int c = 0; c < grid->Cols(); ++c) width += grid->columnWidth(c);
  int height = 2 * grid->frameWidth();
  for (int r = 0; r < grid->Rows(); ++r) height += grid->rowHeight(r);
  grid->setFixedSize(width, height);
}

}  // namespace

// ===========================================================================

CFiveToneDialog::CFiveToneDialog(Family family, QWidget* parent, int helpContext)
    : QDialog(parent), family_(family), dataModifiedAtOpen_(g_dataModified), helpContext_(helpContext) {
  setWindowTitle(QStringLiteral("5-Tone"));
}

// OK and Cancel sit in a row pushed right by a stretch, and LayOutSettingsAboveButtons puts the
// settings above that row.
void CFiveToneDialog::LayOut(QWidget* settings) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  SetControlId(ok_, kOk);
  SetControlId(cancel_, kCancel);
  // Enter is the dialog's to judge (PreviewKey): no default button.
  for (QPushButton* b : {ok_.data(), cancel_.data()}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    row->addWidget(b);
  }
  // OK runs the dialog's own OnOk; Cancel goes through reject, which restores the records.
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  LayOutSettingsAboveButtons(this, settings, row);
}

// Returns true when the key has been used up here.
bool CFiveToneDialog::PreviewKey(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  const int key = event->key();
  if (key == Qt::Key_F1) {
    // The focused control's help; OK and Cancel have the dialog's.
    int id = focus != nullptr ? ControlId(focus) : 0;
    // OK, Cancel and any id that HelpIsTheDialogs accepts fall back to the dialog's help context.
    if (id == kOk || id == kCancel || HelpIsTheDialogs(id)) id = helpContext_;
    // Help is shown only when the main dialog exists, but F1 is consumed in either case.
    if (g_pMainDlg != nullptr) g_pMainDlg->ShowHelp(id);
    return true;
  }
  // A subclass's OwnKey is asked first and can take Tab, Enter or any other key before the
  // handling below.
  if (OwnKey(event)) return true;
  if (IsEnter(key)) {
    // Enter presses a focused OK or Cancel; on a check box it ticks or clears it.
    if (focus != nullptr && focus == ok_) {
      OnOk();
    } else if (focus != nullptr && focus == cancel_) {
      reject();
    } else if (auto* box = qobject_cast<QCheckBox*>(focus)) {
      box->toggle();
    }
    // Enter is consumed wherever the focus is, so it never closes the dialog by itself.
    return true;
  }
  // Other keys go on to normal handling.
  return false;
}

void CFiveToneDialog::reject() {
  // The records are put back first, then the modified flag as it was at open, so a cancelled
  // session leaves no modified mark.
  Restore();
  g_dataModified = dataModifiedAtOpen_;
  QDialog::reject();
}

// ===========================================================================
// Common/System

CFiveToneCommonDlg::CFiveToneCommonDlg(Family family, QWidget* parent)
    : CFiveToneDialog(family, parent, kCommonHelp), record_(ModelOf(family).fiveToneCommon) {
  // Whatever the record holds now is what a Cancel gives back.
  static_cast<CFiveToneCommonRecord&>(atOpen_) = record_;
  // The record is filled from the image after that copy, so a Cancel gives back the model's record
  // rather than the image's.
  if (g_pRadioImage != nullptr) record_.Unpack(g_pRadioImage);

  auto* settings = new QWidget(this);
  auto* columns = new QHBoxLayout(settings);
  // There are two grid columns side by side; each item's column picks one of them, and each column
  // counts its own rows.
  QGridLayout* grids[2] = {new QGridLayout, new QGridLayout};
  int rows[2] = {0, 0};
  for (QGridLayout* g : grids) columns->addLayout(g);
  for (const FiveToneCommonItem& item : FiveToneCommonItems()) {
    QGridLayout* grid = grids[item.column];
    int& row = rows[item.column];
    switch (item.kind) {
      case FiveToneCommonKind::kList: {
        auto* label = new QLabel(QString::fromLatin1(item.label), settings);
        auto* combo = new QComboBox(settings);
        SetControlId(combo, item.ids[0]);
        // The list is bound to the whole byte of the item's field, using the item's choices and
        // fallback.
        binder_.Bind({combo, item.choices, item.fallback, FieldRef(&(record_.*item.field), kWholeByte), 0, {}});
        // A hidden item stays bound but takes no grid row.
        if (item.hidden) {
          label->hide();
          combo->hide();
          break;
        }
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1);
        break;
      }
      case FiveToneCommonKind::kDigits: {
        auto* box = new QGroupBox(QString::fromLatin1(item.label), settings);
        auto* line = new QHBoxLayout(box);
        auto& elements = record_.*item.digits;
        for (std::size_t i = 0; i < elements.size(); ++i) {
          auto* check = new QCheckBox(QString::number(i + 1), box);
          SetControlId(check, item.ids[i]);
          // A box is ticked when its element is 0.
          check->setChecked(elements[i] == 0);
          line->addWidget(check);
          // Each box keeps a pointer into the record; OnOk writes the tick back through it.
          digits_.push_back({check, &elements[i]});
        }
        grid->addWidget(box, row++, 0, 1, 2);
        break;
      }
      case FiveToneCommonKind::kMilliseconds: {
        auto* edit = new CFilterEdit(settings);
        SetControlId(edit, item.ids[0]);
        // The field accepts digits, the point and the space, up to four characters.
        edit->m_filterMode = kDigitInputMode;
        edit->m_maxLength = kMsLength;
        edit->setText(QString::fromStdString(FiveToneMsText(record_.*item.field)));
        edit->installEventFilter(this);
        // The field's pointer into the record is where CommitMsFields stores the typed value.
        msFields_.push_back({edit, &(record_.*item.field)});
        grid->addWidget(new QLabel(QString::fromLatin1(item.label), settings), row, 0);
        grid->addWidget(edit, row++, 1);
        break;
      }
    }
  }
  // Both grids stretch the row after the taller column's last row, so both columns pack to the
  // top. With 5 and 3 rows, row 5 stretches in each grid.
  for (QGridLayout* g : grids) g->setRowStretch(std::max(rows[0], rows[1]), 1);
  // The bound lists are filled from the record just unpacked.
  binder_.Refresh();
  LayOut(settings);
}

bool CFiveToneCommonDlg::OwnKey(QKeyEvent* event) {
  // The field has just seen this Enter and ended its edit, but the key stops
  // at the dialog and never reaches it: store the value now.
  if (IsEnter(event->key())) CommitMsFields();
  // Returning false lets the base's Enter handling still run.
  return false;
}

bool CFiveToneCommonDlg::eventFilter(QObject* watched, QEvent* event) {
  // A field's own handling ends an edit on these; its value is stored after.
  switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::MouseButtonDblClick:
      // A single deferred pass over all fields stores whichever field has ended its edit.
      QTimer::singleShot(0, this, [this] { CommitMsFields(); });
      break;
    default:
      break;
  }
  return CFiveToneDialog::eventFilter(watched, event);
}

void CFiveToneCommonDlg::CommitMsFields() {
  for (const MsField& f : msFields_) {
    // A field that has not ended an edit since its last store is skipped; clearing the mark makes
    // each ended edit store only once.
    if (f.edit->m_committed == 0) continue;
    f.edit->m_committed = 0;
    *f.field = FiveToneMsFromText(f.edit->text().toStdString());
    f.edit->setMaxLength(kShownLength);  // the limit is the typing's, not the shown text's
    // The field is rewritten with the stored value's text, so it shows what the record holds.
    f.edit->setText(QString::fromStdString(FiveToneMsText(*f.field)));
    // RecordsEdited is called once for each field stored.
    RecordsEdited();
  }
}

void CFiveToneCommonDlg::OnOk() {
  // Pending millisecond edits are stored before the ticks are read.
  CommitMsFields();
  for (const DigitBox& d : digits_) {
    const bool ticked = d.box->isChecked();
    // A box whose tick already matches its element changes nothing. Ticking a box whose element is
    // 1 sets it to 0, and clearing a box whose element is 0 sets it to 1.
    if (ticked == (*d.element == 0)) continue;
    *d.element = ticked ? 0 : 1;
    RecordsEdited();
  }
  // The record reaches the image only here, on OK.
  if (g_pRadioImage != nullptr) record_.Pack(g_pRadioImage);
  accept();
}

void CFiveToneCommonDlg::Restore() {
  binder_.Clear();
  record_ = atOpen_;
}

// ===========================================================================
// Encode/Decode

CFiveToneCodeDlg::CFiveToneCodeDlg(Family family, QWidget* parent)
    : CFiveToneDialog(family, parent, kCodesHelp),
      encodeTable_(ModelOf(family).fiveToneEncode),
      decodeTable_(ModelOf(family).fiveToneDecode),
      encodeAtOpen_(encodeTable_.rows),
      decodeAtOpen_(decodeTable_.rows) {
  // The tables are loaded after the copies are taken, so Cancel gives back the model's rows.
  if (g_pRadioImage != nullptr) {
    encodeTable_.Load(g_pRadioImage);
    decodeTable_.Load(g_pRadioImage);
  }
  // The family picks the decode and special grid ids: index 1 for portable, 0 for mobile.
  const std::size_t f = family == kPortable ? 1 : 0;
  auto* lists = new QWidget(this);
  auto* column = new QVBoxLayout(lists);
  column->addWidget(new QLabel(QStringLiteral("Encode List"), lists));
  encode_ = new CFlexGrid(lists);
  SetControlId(encode_, kEncodeGrid);
  column->addWidget(encode_);
  column->addWidget(new QLabel(QStringLiteral("Decode List"), lists));
  auto* lower = new QHBoxLayout;
  decode_ = new CFlexGrid(lists);
  special_ = new CFlexGrid(lists);
  SetControlId(decode_, kDecodeGrid[f]);
  SetControlId(special_, kSpecialGrid[f]);
  lower->addWidget(decode_, 0, Qt::AlignTop);
  lower->addWidget(special_, 0, Qt::AlignTop);
  lower->addStretch();
  column->addLayout(lower);
  // Over the cell it edits, scrolled with the lists.
  editor_ = new CFiveToneEdit(lists);
  SetControlId(editor_, kEditor);
  UpperCaseAsTyped(editor_);
  // A commit writes the text into the table row and then rewrites the cell from the table, so the
  // grid shows what the table kept; a heading row writes nothing.
  cellEditor_ = new CGridCellEditor(editor_, [this](CFlexGrid& grid, int row, int col, const QString& text) {
    const int tableRow = TableRow(&grid, row);
    if (tableRow < 0) return;
    TableOf(&grid).SetCellText(tableRow, col, text.toStdString());
    WriteCell(&grid, row, col);
  });
  for (CFlexGrid* grid : {encode_.data(), decode_.data(), special_.data()}) {
    BuildGrid(grid);
    // Each grid sends typed characters to OnKeyPressGrid and passes only double-clicks to
    // OnGridDoubleClick, whose result says the event was handled.
    grid->onKeyPress = [this, grid](QChar c) { OnKeyPressGrid(grid, c); };
    grid->onGridEvent = [this, grid](QEvent* event) {
      return event->type() == QEvent::MouseButtonDblClick && OnGridDoubleClick(grid);
    };
  }
  LayOut(lists);
}

CFiveToneCodeDlg::~CFiveToneCodeDlg() {
  // The grids go with the dialog: nothing may commit into them after this.
  if (cellEditor_ != nullptr) cellEditor_->Commit();
  // The cell editor's filter comes off the editor so that no event reaches the cell editor after
  // this.
  if (editor_ != nullptr && cellEditor_ != nullptr) editor_->removeEventFilter(cellEditor_);
}

CFiveToneCodeTable& CFiveToneCodeDlg::TableOf(const CFlexGrid* grid) const {
  // The decode and special grids both edit the decode table; any grid other than encode_ gets it.
  return grid == encode_ ? encodeTable_ : decodeTable_;
}

int CFiveToneCodeDlg::TableRow(const CFlexGrid* grid, int gridRow) const {
  // Heading rows and rows past the table map to -1. In the special grid, row 1 (KILL) maps to
  // table row 6.
  if (grid == encode_) return gridRow >= kHeadRows && gridRow < kHeadRows + kEncodeRows ? gridRow - kHeadRows : -1;
  if (grid == decode_) return gridRow >= kHeadRows && gridRow < kHeadRows + kDecodeRows ? gridRow - kHeadRows : -1;
  if (grid == special_) return gridRow >= 0 && gridRow < 3 ? gridRow + kSpecialFirst : -1;
  return -1;
}

bool CFiveToneCodeDlg::IsEditableColumn(const CFlexGrid* grid, int col) const {
  // Column 1 (code) is editable in every grid, and column 2 (tag) in every grid except the special
  // one; column 0 holds titles.
  return col == 1 || (col == 2 && grid != special_);
}

void CFiveToneCodeDlg::BuildGrid(CFlexGrid* grid) {
  // Drawing is off while the grid is built and is turned back on at the end.
  grid->setUpdatesEnabled(false);
  std::span<const int> widths;
  if (grid == special_) {
    // The special grid has three rows and two columns, and its names fill column 0.
    grid->SetShape(3, 2, 0, 1);
    widths = kSpecialWidths;
    for (int r = 0; r < 3; ++r) grid->SetTextMatrix(r, 0, QString::fromLatin1(kSpecialNames[r]));
  } else {
    const bool encode = grid == encode_;
    const int rows = encode ? kEncodeRows : kDecodeRows;
    widths = encode ? std::span<const int>(kEncodeWidths) : std::span<const int>(kDecodeWidths);
    // Encode and decode grids get the two heading rows above the table rows, with one column per
    // width entry.
    grid->SetShape(kHeadRows + rows, static_cast<int>(widths.size()), kHeadRows, 1);
    for (int h = 0; h < kHeadRows; ++h) {
      grid->SetMergeRow(h, true);
      for (int c = 0; c < grid->Cols(); ++c)
        grid->SetTextMatrix(h, c, QString::fromLatin1(encode ? kEncodeHeads[h][c] : kDecodeHeads[h][c]));
    }
    // Data rows are titled one-based, for example "Encode 1" and "Decode 5".
    for (int r = 0; r < rows; ++r)
      grid->SetTextMatrix(kHeadRows + r, 0, QStringLiteral("%1 %2").arg(encode ? "Encode" : "Decode").arg(r + 1));
  }
  for (int c = 0; c < grid->Cols(); ++c) {
    // Each column's width comes from the width table at the same index.
    grid->SetColWidth(c, widths[static_cast<std::size_t>(c)]);
    grid->SetFixedAlignment(c, kCentreTop);
    if (grid == special_) {
      grid->SetColAlignment(c, c == 0 ? kCentreTop : kRightCentre);
    } else {
      grid->SetColAlignment(c, c == 1 || c == 2 ? kLeftTop : kCentreTop);
    }
  }
  // Columns wide enough for their widest switch text, whatever the font.
  if (grid != special_)
    for (int c = 3; c < grid->Cols(); ++c) grid->SetTextMatrix(grid->FixedRows(), c, QStringLiteral("Disable"));
  // The "Disable" placeholders must be in before the fit; WriteCell below then replaces them with
  // the real text.
  grid->FitColumnsToText();
  // Column 0 keeps its titles.
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
    for (int c = 1; c < grid->Cols(); ++c) WriteCell(grid, r, c);
  // The current cell starts at row 1, column 0.
  grid->SetCurrent(1, 0);
  // The grid is sized only after its column widths are final.
  FitGrid(grid);
  grid->setUpdatesEnabled(true);
}

void CFiveToneCodeDlg::WriteCell(CFlexGrid* grid, int row, int col) {
  const int tableRow = TableRow(grid, row);
  // Column 0 and rows outside the table keep their text.
  if (tableRow < 0 || col < 1) return;
  // The cell's text and check both come from FiveToneCodeCell.
  const FiveToneCell cell = FiveToneCodeCell(TableOf(grid), tableRow, col);
  grid->SetTextMatrix(row, col, QString::fromStdString(cell.text));
  grid->SetCellCheck(row, col, cell.check);
}

void CFiveToneCodeDlg::OpenEditor(CFlexGrid* grid, const QString& text) {
  const int row = grid->Row();
  const int col = grid->Col();
  const int tableRow = TableRow(grid, row);
  std::string ignored;
  // The editor opens only on a table row, in an editable column whose text the table gives; the
  // text itself is not used.
  if (tableRow < 0 || !IsEditableColumn(grid, col) || !TableOf(grid).GetCellText(tableRow, col, ignored)) return;
  const bool code = col == 1;
  // Code cells take tone digits up to kCodeLength; tag cells take name characters up to
  // kTagLength.
  editor_->m_inputMode = code ? kToneDigitMode : kNameMode;
  editor_->setMaxLength(code ? kCodeLength : kTagLength);
  // The starting text is shown in upper case.
  cellEditor_->Open(*grid, row, col, text.toUpper());
}

void CFiveToneCodeDlg::Toggle(CFlexGrid* grid) {
  // The special codes have nothing to switch.
  if (grid == special_) return;
  const int tableRow = TableRow(grid, grid->Row());
  // Heading rows toggle nothing.
  if (tableRow < 0) return;
  // The table toggles the cell, and WriteCell then shows the result.
  TableOf(grid).ToggleCell(tableRow, grid->Col());
  WriteCell(grid, grid->Row(), grid->Col());
}

void CFiveToneCodeDlg::OnKeyPressGrid(CFlexGrid* grid, QChar c) {
  // Characters that reach a grid without focus are dropped.
  if (!grid->hasFocus()) return;
  editGrid_ = grid;
  const int col = grid->Col();
  const int ch = c.unicode();
  // Column 1 accepts tone digits, and other editable columns accept letters, digits and space; any
  // other column opens nothing.
  const bool passes = col == 1 ? FilterFiveToneDigitChar(ch) != 0
                               : IsEditableColumn(grid, col) && FilterAlnumSpaceChar(ch) != 0;
  // The editor opens seeded with the typed character.
  if (passes) OpenEditor(grid, QString(c));
  // Typing goes on after the character.
  if (cellEditor_->IsOpen()) editor_->deselect();
}

bool CFiveToneCodeDlg::OnGridDoubleClick(CFlexGrid* grid) {
  editGrid_ = grid;
  // A double-click on a heading row is consumed with no effect.
  if (grid->MouseRow() < grid->FixedRows()) return true;
  if (IsEditableColumn(grid, grid->Col())) {
    OpenEditor(grid, grid->Text());
  } else {
    Toggle(grid);
  }
  return true;
}

CFlexGrid* CFiveToneCodeDlg::FocusedGrid() const {
  QWidget* focus = QApplication::focusWidget();
  for (CFlexGrid* grid : {encode_.data(), decode_.data(), special_.data()})
    if (grid != nullptr && focus == grid) return grid;
  return nullptr;
}

bool CFiveToneCodeDlg::OwnKey(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  const int key = event->key();
  // Tab and Backtab both run Cancel, then the encode grid, then the decode grid, then the special
  // grid; from the special grid or any other control, the normal focus chain takes over.
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Cancel, then each grid from its first data cell.
    CFlexGrid* next = focus == cancel_    ? encode_.data()
                      : focus == encode_  ? decode_.data()
                      : focus == decode_  ? special_.data()
                                          : nullptr;
    if (next == nullptr) return false;
    // Focus lands on the first data cell: row 2, column 1, or row 0, column 1 in the special grid.
    next->SetCurrent(next == special_ ? 0 : kHeadRows, 1);
    next->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (focus != nullptr && focus == editor_ && cellEditor_->IsOpen()) {
    // Enter stores the edit and keeps the dialog open.
    if (IsEnter(key)) {
      cellEditor_->Commit();
      return true;
    }
    if (key == Qt::Key_Escape) {
      // The cell's text goes back and is committed; Esc then cancels the dialog.
      cellEditor_->Cancel(cellEditor_->Grid()->TextMatrix(cellEditor_->EditRow(), cellEditor_->EditCol()));
      return false;
    }
  }
  CFlexGrid* grid = FocusedGrid();
  // Keys on controls other than the grids go on to normal handling.
  if (grid == nullptr) return false;
  editGrid_ = grid;
  if (IsEnter(key)) {
    // Enter on a code or tag cell opens the editor with its text, and the cell is then rewritten
    // from the table; Enter on a switch column is consumed with no effect.
    if (IsEditableColumn(grid, grid->Col())) {
      OpenEditor(grid, grid->Text());
      WriteCell(grid, grid->Row(), grid->Col());
    }
    return true;
  }
  // Space toggles a switch cell; in the special grid it does nothing.
  if (key == Qt::Key_Space) {
    Toggle(grid);
    return true;
  }
  return false;
}

void CFiveToneCodeDlg::OnOk() {
  // An edit still open is stored before the tables are written.
  if (cellEditor_ != nullptr) cellEditor_->Commit();
  // The tables reach the image only when an image exists.
  if (g_pRadioImage != nullptr) {
    encodeTable_.Store(g_pRadioImage);
    decodeTable_.Store(g_pRadioImage);
  }
  accept();
}

void CFiveToneCodeDlg::Restore() {
  // Only the rows are put back; the image is written only on OK, so there is nothing in it to
  // undo.
  encodeTable_.rows = encodeAtOpen_;
  decodeTable_.rows = decodeAtOpen_;
}
