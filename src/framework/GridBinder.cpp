/*
 * Binds lines of grid cells to a paged run of items, where column c shows item first_ + c and an
 * optional default cell shows the Default item. A list line's cells are clickable statics that
 * open the line's shared CHotListBox; Commit stores the chosen row's value and Close or HideList
 * puts the list away. An edit line's QLineEdits are watched by this object's event filter: focus
 * in records the text, focus out commits it, and the user messages routed through OnUserMessage
 * report each keystroke's change. Refresh rewrites every cell's text, look and not-taken reason
 * from the callbacks of its line, and open_ holds the one open list. Clear undoes every connection
 * and event filter that AddLine and AddEditLine made.
 */
#include "framework/GridBinder.h"

#include <QApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "framework/ChoiceHelpers.h"
#include "framework/FocusNavigation.h"
#include "framework/NotTaken.h"
#include "framework/TextFit.h"
#include "model/RadioImage.h"
#include "model/RadioTakes.h"
#include "platform/Beep.h"
#include "platform/Colors.h"
#include "platform/ControlIds.h"

// Light grey marks the default column, white an editable cell, and a darker grey a disabled or
// read-only cell; the return after the switch also covers any value outside the enum.
QColor CellLookColor(CellLook look) {
  switch (look) {
    case CellLook::Editable:
      return FromColorRef(0xFFFFFF);
    case CellLook::DefaultColumn:
      return FromColorRef(0xE6E6E6);
    case CellLook::Disabled:
    case CellLook::ReadOnly:
      break;
  }
  return FromColorRef(0xC0C0C0);
}

// Both Window and Base are set, so one call colours a static and an edit alike.
void PaintCellLook(QWidget* cell, CellLook look) {
  QPalette p = cell->palette();
  p.setColor(QPalette::Window, CellLookColor(look));  // a static's background
  p.setColor(QPalette::Base, CellLookColor(look));    // an edit's
  // The grounds are light whatever the desktop's palette, so the text is
  // dark: black, but a grid cell's own mark (red while its list is open).
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Text, Qt::black);
    if (qobject_cast<CLinkStatic*>(cell) == nullptr) p.setColor(group, QPalette::WindowText, Qt::black);
  }
  // A disabled cell still shows its value, darker than its grey ground.
  p.setColor(QPalette::Disabled, QPalette::WindowText, FromColorRef(0x606060));
  p.setColor(QPalette::Disabled, QPalette::Text, FromColorRef(0x606060));
  cell->setPalette(p);
}

namespace {
// The edit being typed in keeps its caret and selection where the text
// stays the same.
void SetEditText(QLineEdit* edit, const QString& text) {
  // If the edit is not being typed in or its text changes, only the caret is kept, clamped to the
  // new length: a caret at 5 with new text "12" ends at 2.
  if (!edit->hasFocus() || edit->text() != text) {
    const int caret = edit->cursorPosition();
    edit->setText(text);
    if (edit->hasFocus()) edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    return;
  }
  // With the same text in a focused edit, setText would still drop the selection, so its start,
  // length and caret are saved and put back.
  const int start = edit->selectionStart();
  const int length = edit->selectionLength();
  const int caret = edit->cursorPosition();
  edit->setText(text);
  // A negative length puts the caret at the selection's start, so a selection whose caret sits at
  // its start is rebuilt from its end: start 2, length 3, caret 2 gives setSelection(5, -3).
  if (length > 0 && start >= 0)
    edit->setSelection(caret == start ? start + length : start, caret == start ? -length : length);
  else
    edit->setCursorPosition(caret);
}

// Only Disabled turns the cell off; a ReadOnly cell stays enabled, grey but still clickable.
void ApplyLook(QWidget* cell, CellLook look) {
  PaintCellLook(cell, look);
  cell->setEnabled(look != CellLook::Disabled);
  // A greyed edit shows no selection, which would look like the keyboard's place.
  if (auto* edit = qobject_cast<QLineEdit*>(cell); edit != nullptr && look == CellLook::Disabled) edit->deselect();
}
}  // namespace

// Returns the line's index, the number SetListPlacement takes and Find reports; the default cell
// is fitted and wired like the others but found through its own slot.
int CGridBinder::AddLine(GridListLine line) {
  const int index = static_cast<int>(lines_.size());
  std::vector<CLinkStatic*> cells = line.cells;
  if (line.defaultCell != nullptr) cells.push_back(line.defaultCell);
  // A cell makes room for the longest of its fixed choices.
  QStringList texts;
  for (const Choice& choice : line.line.choices) texts.append(QString::fromUtf8(choice.text));
  for (CLinkStatic* cell : cells) {
    SetFitTexts(cell, texts);
    // Every connection is kept so that Clear can disconnect it.
    connections_.push_back(connect(cell, &CLinkStatic::clicked, this, [this, cell] { Open(cell); }));
  }
  CHotListBox* list = line.list;
  connections_.push_back(connect(list, &CHotListBox::escaped, this, [this, list] {
    // Each handler acts only when this list is the one open, because one list may serve several
    // lines.
    if (open_.list == list) Close();
  }));
  connections_.push_back(connect(list, &QListWidget::itemDoubleClicked, this, [this, list] {
    if (open_.list == list) Commit();
  }));
  if (line.commitOnSelect) {
    // A click on the row already selected changes no row, yet is a choice.
    const auto chosen = [this, list] {
      // opening_ is set while Open fills and shows the list, so the row it selects there is not
      // taken as a choice.
      if (open_.list == list && !opening_) Commit();
    };
    connections_.push_back(connect(list, &QListWidget::currentRowChanged, this, chosen));
    connections_.push_back(connect(list, &QListWidget::itemClicked, this, chosen));
  }
  // A new list line opens a list one cell wide, with no side rule of its own.
  lines_.push_back({std::move(line), {}, false, 1, {}});
  return index;
}

void CGridBinder::SetListPlacement(int line, int widthCells, std::function<bool(int column)> opensLeft) {
  // A line number outside the lines added is ignored.
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  Line& l = lines_[static_cast<std::size_t>(line)];
  l.listWidthCells = widthCells;
  l.opensLeft = std::move(opensLeft);
}

// Focus changes arrive through eventFilter; filtered_ holds QPointers so that Clear removes the
// filter only from edits that still exist.
int CGridBinder::AddEditLine(GridEditLine line) {
  const int index = static_cast<int>(lines_.size());
  std::vector<QLineEdit*> edits = line.edits;
  if (line.defaultEdit != nullptr) edits.push_back(line.defaultEdit);
  for (QLineEdit* edit : edits) {
    edit->installEventFilter(this);
    filtered_.emplace_back(edit);
  }
  lines_.push_back({{}, std::move(line), true, 1, {}});
  return index;
}

// An open list is forgotten here, not hidden, and every line, filter, connection and hook is
// dropped before the next set of lines is added.
void CGridBinder::Clear() {
  for (const QMetaObject::Connection& c : connections_) disconnect(c);
  connections_.clear();
  for (const QPointer<QObject>& edit : filtered_)
    if (!edit.isNull()) edit->removeEventFilter(this);
  filtered_.clear();
  lines_.clear();
  afterRefresh_ = nullptr;
  open_ = {};
  currentColumn_ = kNoItem;
  focusText_.clear();
}

// Commits the focused edit's text at once, as a focus-out would; a focus outside the grid's edit
// lines finds no line and does nothing.
void CGridBinder::CommitFocusedEdit() {
  const auto* edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
  const CellAt at = Find(edit);
  if (at.line >= 0 && lines_[static_cast<std::size_t>(at.line)].isEdit) EditLeft(at, edit);
}

// With first_ 8 and ItemCount 10, column 1 is item 9 and column 2 is kNoItem; the default column
// always maps to kDefaultItem.
int CGridBinder::ItemOfColumn(int column) const {
  if (column == kDefaultColumn) return kDefaultItem;
  if (column < 0) return kNoItem;
  const int item = first_ + column;
  return item < ItemCount() ? item : kNoItem;
}

// The cell != nullptr checks keep a line without a default cell from matching a null widget; a
// widget found nowhere gives the empty CellAt, whose line callers test as negative.
CGridBinder::CellAt CGridBinder::Find(const QWidget* cell) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.isEdit) {
      if (l.edit.defaultEdit == cell && cell != nullptr) return {static_cast<int>(i), kDefaultColumn};
      for (std::size_t c = 0; c < l.edit.edits.size(); ++c)
        if (l.edit.edits[c] == cell) return {static_cast<int>(i), static_cast<int>(c)};
      continue;
    }
    if (l.list.defaultCell == cell && cell != nullptr) return {static_cast<int>(i), kDefaultColumn};
    for (std::size_t c = 0; c < l.list.cells.size(); ++c)
      if (l.list.cells[c] == cell) return {static_cast<int>(i), static_cast<int>(c)};
  }
  return {};
}

// afterRefresh_ runs once, after every line has been rewritten.
void CGridBinder::Refresh() const {
  for (std::size_t i = 0; i < lines_.size(); ++i) RefreshLine(static_cast<int>(i));
  if (afterRefresh_) afterRefresh_();
}

void CGridBinder::RefreshLine(int index) const {
  const Line& l = lines_[static_cast<std::size_t>(index)];
  // No item greys the cell and the default column has its own look; a real item asks lookRule_ for
  // this line, and is editable when none is set.
  const auto lookOf = [&](int item) {
    if (item == kNoItem) return CellLook::Disabled;
    if (item == kDefaultItem) return CellLook::DefaultColumn;
    return lookRule_ ? lookRule_(index, item) : CellLook::Editable;
  };
  if (l.isEdit) {
    const Family family = g_isPortable ? kPortable : kMobile;  // a grid shows the family shown
    const auto write = [&](QLineEdit* edit, int item) {
      // Signals are blocked so the edit's own change handlers do not take the refresh for typing.
      const QSignalBlocker block(edit);
      SetEditText(edit, item != kNoItem && l.edit.text ? l.edit.text(item) : QString());
      // Only real items (item >= 0) are checked against the radio, and a reason overrides every
      // other look.
      const std::string why = item >= 0 && l.edit.placeOf ? WhyRadioDoesNotTake(family, l.edit.placeOf(item)) : "";
      ApplyLook(edit, why.empty() ? lookOf(item) : CellLook::Disabled);
      MarkNotTaken(edit, why);
      // Visibility is set only for real items, and only when the line has a shown rule.
      if (l.edit.shown && item != kNoItem && item != kDefaultItem) edit->setVisible(l.edit.shown(item));
    };
    for (std::size_t c = 0; c < l.edit.edits.size(); ++c) write(l.edit.edits[c], ItemOfColumn(static_cast<int>(c)));
    if (l.edit.defaultEdit != nullptr) write(l.edit.defaultEdit, kDefaultItem);
    return;
  }
  const GridLine& line = l.list.line;
  const Family family = g_isPortable ? kPortable : kMobile;  // a grid shows the family shown
  for (std::size_t c = 0; c < l.list.cells.size(); ++c) {
    const int item = ItemOfColumn(static_cast<int>(c));
    CLinkStatic* cell = l.list.cells[c];
    cell->setText(item != kNoItem ? QString::fromStdString(line.Text(item)) : QString());
    // A setting the radio does not take takes no clicks and says why.
    const std::string why = item >= 0 && line.placeOf ? WhyRadioDoesNotTake(family, line.placeOf(item)) : "";
    ApplyLook(cell, why.empty() ? lookOf(item) : CellLook::Disabled);
    MarkNotTaken(cell, why);
    if (why.empty() && item >= 0 && line.tip) cell->setToolTip(QString::fromStdString(line.tip(item)));
  }
  // Without a Default the default cell keeps its last text and look.
  if (l.list.defaultCell != nullptr && line.HasDefault()) {
    l.list.defaultCell->setText(QString::fromStdString(line.Text(kDefaultItem)));
    // A Default choice that reaches no item the radio takes would change only
    // what a send leaves out: it takes no clicks either, and says why.
    const std::string why = line.placeOf ? WhyNoItemTakes(line, family) : "";
    // defaultLookRule_ lets the owner give the default cell another look per line.
    const CellLook look = defaultLookRule_ ? defaultLookRule_(index) : CellLook::DefaultColumn;
    ApplyLook(l.list.defaultCell, why.empty() ? look : CellLook::Disabled);
    MarkNotTaken(l.list.defaultCell, why);
  }
}

// Items that the Default does not fan out to or cannot store do not count; the first item the
// radio takes returns empty, else the last item's reason is returned, or empty when no item was
// checked (ItemCount 0).
std::string CGridBinder::WhyNoItemTakes(const GridLine& line, Family family) const {
  std::string why;
  for (int item = 0; item < ItemCount(); ++item) {
    if ((line.fanOutTo && !line.fanOutTo(item)) || (line.storable && !line.storable(item))) continue;
    why = WhyRadioDoesNotTake(family, line.placeOf(item));
    if (why.empty()) return {};
  }
  return why;
}

// The default column (negative) always opens to the right; without a rule only the last cell opens
// left, column 3 of 4 cells.
bool CGridBinder::OpensLeft(const Line& l, int column) {
  // The last column opens to the left, so the list stays on the page.
  return column >= 0 && (l.opensLeft ? l.opensLeft(column) : column + 1 == static_cast<int>(l.list.cells.size()));
}

QRect CGridBinder::ListPlace(const CLinkStatic* cell, int column, int rows, bool& left) const {
  const Line& l = lines_[static_cast<std::size_t>(open_.line)];
  CHotListBox* list = l.list.list;
  const QRect r(cell->mapTo(list->parentWidget(), QPoint(0, 0)), cell->size());
  // The list starts 5 pixels inside the cell's right edge, hence the extra 5: two cells 60 wide
  // give 125.
  const int width = l.listWidthCells * r.width() + 5;
  // The list is as many cells high as its line asks, but never shorter than
  // that many of its own rows: at the desktop's font a list row can be taller
  // than a cell, and a two-choice list would otherwise scroll its second row.
  const int shown = std::min(rows, list->count());
  // Row 0's height stands for every row: two rows of 18 with a frame of 1 need 38.
  const int fitted = shown > 0 ? shown * list->sizeHintForRow(0) + 2 * list->frameWidth() : 0;
  const int height = std::max(rows * r.height(), fitted);
  // It opens beside the cell on its line's side, or on the other side where
  // only that one lies in sight (the page scrolled, a column at its edge).
  const int whole = std::max(width, PickListWidth(list, height));
  const auto xOf = [&](bool toLeft) { return toLeft ? r.left() - whole : r.right() - 5; };
  const QRect inSight = ShownPart(list->parentWidget());
  const auto fits = [&](bool toLeft) { return xOf(toLeft) >= inSight.left() && xOf(toLeft) + whole <= inSight.right() + 1; };
  left = OpensLeft(l, column);
  // The side flips only when the other side fits; when neither fits the line's own side stays.
  if (!fits(left) && fits(!left)) left = !left;
  // The list's top sits 10 pixels above the cell's.
  return {left ? r.left() - width : r.right() - 5, r.top() - 10, width, height};
}

// Disabled cells, empty columns and a Default cell on a line without a Default open nothing.
void CGridBinder::Open(CLinkStatic* cell) {
  const CellAt at = Find(cell);
  if (at.line < 0 || lines_[static_cast<std::size_t>(at.line)].isEdit || !cell->isEnabled()) return;
  const GridListLine& l = lines_[static_cast<std::size_t>(at.line)].list;
  const int item = ItemOfColumn(at.column);
  if (item == kNoItem || (item == kDefaultItem && !l.line.HasDefault())) return;
  MessageBeep();
  // The list open before, on any line, is hidden and its cell unmarked before open_ takes the new
  // one.
  HideList();
  currentColumn_ = at.column;
  // The rows are kept in open_ so that Commit turns the chosen row back into its value.
  open_ = {l.list, cell, at.line, item, l.line.Rows(item)};
  opening_ = true;
  {
    // Signals are blocked so that clearing and refilling the list reports no row change.
    const QSignalBlocker block(l.list);
    l.list->clear();
    for (const ChoiceRow& row : open_.rows) l.list->addItem(QString::fromStdString(row.text));
  }
  bool left = false;
  // A line's fixedPlace overrides the placement computed beside the cell, leaving left false.
  const QRect place = l.fixedPlace ? l.fixedPlace(at.column) : ListPlace(cell, at.column, l.listRows, left);
  ShowPickerList(l.list, place.x(), place.y(), place.width(), place.height(), l.line.RowOf(item, open_.rows), false,
                 left);
  // After the list has taken the focus, whose leaving turns the cell black.
  cell->SetTextColor(Qt::red);
  opening_ = false;
}

// Nothing happens without an open list and cell and a current row inside the rows shown.
void CGridBinder::Commit() {
  if (open_.list.isNull() || open_.cell.isNull()) return;
  const int row = open_.list->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= open_.rows.size()) return;
  MessageBeep();
  const GridListLine& l = lines_[static_cast<std::size_t>(open_.line)].list;
  // The old value is read before Store, so afterCommit sees both old and new.
  const std::uint32_t oldValue = l.line.Value(open_.item);
  const std::uint32_t value = open_.rows[static_cast<std::size_t>(row)].value;
  // With hookStores the line stores nothing itself and leaves the value to afterCommit.
  if (!l.hookStores) l.line.Store(open_.item, value, ItemCount());
  if (l.afterCommit) l.afterCommit(open_.item, oldValue, value);
  RecordsEdited();
  // Close clears open_, so the cell to move on from is taken first.
  CLinkStatic* cell = open_.cell;
  Close();
  Refresh();
  OnNextControl(NotifyTargetOf(cell));
}

// Unlike HideList, Close gives the focus back to the cell before the list goes.
void CGridBinder::Close() {
  if (open_.list.isNull()) return;
  // The cell takes the focus before the list goes, so it does not wander.
  if (!open_.cell.isNull()) open_.cell->setFocus();
  HideList();
}

void CGridBinder::HideList() {
  if (!open_.list.isNull()) open_.list->hide();
  open_ = {};
  // The cell that has the focus (the list's own, back from Esc) stays red.
  const auto unmark = [](CLinkStatic* cell) { cell->SetTextColor(cell->hasFocus() ? Qt::red : Qt::black); };
  for (const Line& l : lines_) {
    if (l.isEdit) continue;
    for (CLinkStatic* cell : l.list.cells) unmark(cell);
    if (l.list.defaultCell != nullptr) unmark(l.list.defaultCell);
  }
}

// Returns true when the message was a grid control's; id 0 names no control.
bool CGridBinder::OnUserMessage(unsigned msg, WParam id) {
  if (id == 0) return false;
  if (msg == UM_VALUE_EDITED || msg == UM_NAME_EDITED) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& l = lines_[i];
      // Only edit lines with an edited callback take per-keystroke messages.
      if (!l.isEdit || !l.edit.edited) continue;
      std::vector<QLineEdit*> edits = l.edit.edits;
      if (l.edit.defaultEdit != nullptr) edits.push_back(l.edit.defaultEdit);
      for (QLineEdit* edit : edits) {
        if (static_cast<WParam>(ControlId(edit)) != id) continue;
        Edited(Find(edit), edit);
        return true;
      }
    }
    return false;
  }
  for (const Line& l : lines_) {
    if (l.isEdit) continue;
    if (msg == UM_LIST_CHOSEN && static_cast<WParam>(ControlId(l.list.list)) == id) {
      // A chosen message from a list that is not open is still taken, with nothing done.
      if (open_.list == l.list.list) Commit();
      return true;
    }
    if (msg != UM_CELL_ACTIVATE) continue;
    std::vector<CLinkStatic*> cells = l.list.cells;
    if (l.list.defaultCell != nullptr) cells.push_back(l.list.defaultCell);
    for (CLinkStatic* cell : cells) {
      if (static_cast<WParam>(ControlId(cell)) == id) {
        Open(cell);
        return true;
      }
    }
  }
  return false;
}

// The filter only watches: the edit still receives every focus event.
bool CGridBinder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    const auto* edit = qobject_cast<const QLineEdit*>(watched);
    const CellAt at = Find(edit);
    if (at.line >= 0) {
      if (event->type() == QEvent::FocusIn)
        EditFocused(at);
      else
        EditLeft(at, edit);
    }
  }
  return QObject::eventFilter(watched, event);
}

// focusText_ keeps the text the edit had when the focus came, and is brought up to date after each
// commit.
void CGridBinder::EditFocused(const CellAt& at) {
  HideList();
  currentColumn_ = at.column;
  const GridEditLine& l = lines_[static_cast<std::size_t>(at.line)].edit;
  const QLineEdit* edit = at.column == kDefaultColumn ? l.defaultEdit : l.edits[static_cast<std::size_t>(at.column)];
  focusText_ = edit != nullptr ? edit->text() : QString();
}

// Runs for each keystroke's message; the line's edited callback says whether the text was stored,
// refused or neither.
void CGridBinder::Edited(const CellAt& at, QLineEdit* edit) {
  const GridEditLine& l = lines_[static_cast<std::size_t>(at.line)].edit;
  const int item = ItemOfColumn(at.column);
  if (item == kNoItem) return;
  switch (l.edited(item, edit->text())) {
    case EditOutcome::kStored:
      RecordsEdited();
      // A stored Default refreshes every line, while a stored item already shows its own text.
      if (item == kDefaultItem) Refresh();
      break;
    case EditOutcome::kRefused: {
      const QSignalBlocker block(edit);
      // A refused text is replaced by the item's stored text, with signals blocked so the restore
      // reports no change.
      edit->setText(l.text ? l.text(item) : QString());
      break;
    }
    case EditOutcome::kNothing:
      break;
  }
}

// The line's commit callback returns true when it stored the text; only then are the records
// marked edited and the grid refreshed.
void CGridBinder::EditLeft(const CellAt& at, const QLineEdit* edit) {
  const GridEditLine& l = lines_[static_cast<std::size_t>(at.line)].edit;
  const int item = ItemOfColumn(at.column);
  if (item == kNoItem || !l.commit || !l.commit(item, edit->text())) return;
  RecordsEdited();
  Refresh();
  focusText_ = edit->text();
}
