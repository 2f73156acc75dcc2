/*
 * Maps a radio's stored values to list and combo rows through value tables, fills those controls,
 * and places a pop-up pick list. RowOfValue is the one lookup the select and text functions share,
 * and each handles a miss in its own way. ShowPickerList sizes the list by its widest row, then
 * uses ShownPart to pull it into the part of the page in sight.
 */
#include "framework/ChoiceHelpers.h"

#include "framework/TextFit.h"

#include <QSignalBlocker>

int RowOfValue(ValueTable table, int rows, std::uint32_t value) {
  // The search stops at `rows` or at the table's end, whichever comes first; with rows 4 and a
  // table of size 3, only rows 0 and 1 are checked.
  for (int i = 0; i < rows && static_cast<std::size_t>(i) + 1 < table.size(); ++i)
    if (table[static_cast<std::size_t>(i) + 1] == value) return i;
  return -1;
}

void FillCombo(QComboBox* combo, const QStringList& texts, int select) {
  for (int i = 0; i < texts.size(); ++i) combo->insertItem(i, texts[i]);
  combo->setCurrentIndex(select);
}

void FillListBox(QListWidget* list, const QStringList& texts, int select) {
  for (int i = 0; i < texts.size(); ++i) list->insertItem(i, texts[i]);
  list->setCurrentRow(select);
}

void AppendListBox(QListWidget* list, const QStringList& texts, int select) {
  list->addItems(texts);
  list->setCurrentRow(select);
}

int SelectComboByValue(QComboBox* combo, ValueTable table, int rows, std::uint32_t value) {
  const int row = RowOfValue(table, rows, value);
  // A miss returns `rows` rather than -1, so callers tell it apart from a real row by comparing
  // with the row count.
  if (row < 0) return rows;
  combo->setCurrentIndex(row);
  return row;
}

int SelectModelComboByValue(QComboBox* combo, ValueTable table, std::uint8_t modelCode, std::uint8_t modelByte) {
  // The high nibble of the model byte picks the half of the combo. For byte 0x35 the nibble is 3,
  // so only rows 2 and 3 can match; bytes below 0x10 count as mobile.
  const int nibble = modelByte >> 4;
  const bool mobileWord = nibble == 0x2 || modelByte < 0x10;
  const bool portableWord = nibble == 0x3 || nibble == 0x1;
  for (int i = 0; i < 4 && static_cast<std::size_t>(i) + 1 < table.size(); ++i) {
    if (table[static_cast<std::size_t>(i) + 1] != modelCode) continue;
    if (i < 2 ? mobileWord : portableWord) {
      combo->setCurrentIndex(i);
      return i;
    }
  }
  return -1;
}

QString ChoiceTextByValue(const QListWidget* list, ValueTable table, int rows, std::uint32_t value) {
  int row = RowOfValue(table, rows, value);
  // An unmatched value falls back to the table's default row, and to row 0 when the table is
  // empty; a row past the list's end gives an empty text.
  if (row < 0) row = table.empty() ? 0 : static_cast<int>(table[0]);
  const QListWidgetItem* item = list->item(row);
  return item != nullptr ? item->text() : QString();
}

QString ChoiceTextByValue21(const QListWidget* list, ValueTable table, std::uint32_t value) {
  if (list->count() == 0) return QStringLiteral("None");
  return ChoiceTextByValue(list, table, 21, value);
}

QRect ShownPart(const QWidget* widget) {
  QRect shown = widget->rect();
  // Each ancestor up to the window clips the shown part, mapped into the widget's own coordinates.
  for (const QWidget* w = widget; !w->isWindow() && w->parentWidget() != nullptr; w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    shown &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
  }
  return shown;
}

void ShowPickerList(QListWidget* list, int x, int y, int width, int height, int row, bool redraw, bool growsLeft) {
  const int fitted = std::max(width, PickListWidth(list, height));
  // This keeps the right edge fixed: a width of 80 fitted to 120 moves x left by 40.
  if (growsLeft) x -= fitted - width;
  width = fitted;
  // Moved into the part of the page in sight (its scrolled view): a list
  // the user cannot see would still take the keys.
  if (const QWidget* parent = list->parentWidget()) {
    const QRect shown = ShownPart(parent);
    if (!shown.isEmpty()) {
      // The right edge is inclusive, hence the +1. With shown 0..199, width 120 and x 150, x
      // becomes 80; a list wider than the shown part is pinned to its left edge.
      x = std::max(std::min(x, shown.right() + 1 - width), shown.left());
      y = std::max(std::min(y, shown.bottom() + 1 - height), shown.top());
    }
  }
  list->show();
  list->raise();  // it floats over the cells made after it
  list->setGeometry(x, y, width, height);
  if (list->count() > 0) {
    const QSignalBlocker block(list);
    list->setCurrentRow(row >= 0 && row < list->count() ? row : 0);
  }
  if (redraw && list->parentWidget() != nullptr) list->parentWidget()->repaint();
  // A pop-up's focus: the page does not scroll to it, which would close it.
  list->setFocus(Qt::PopupFocusReason);
}
