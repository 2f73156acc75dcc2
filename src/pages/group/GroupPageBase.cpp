/*
 * Builds and runs the grid page of one zone's groups. BuildGrid takes the rows from MakeGroupRows,
 * places the header, the scroll and Close buttons, the headings, the labels and the cells, and
 * then registers each row with grid_, as a pick-list line (on/off and value rows) or as an edit
 * line (tags, IDs, shown-only text). LookOf and the Default look rule find a row through
 * lineRows_, which gets one entry per row in the order the rows are added to grid_. firstVisible_,
 * the first group shown, is moved by the scroll buttons and repeat steps, and each refresh
 * rewrites the headings through the after-refresh hook. Tag edits are stored on each text message
 * and ID edits are checked on each value message; txEdited_ records the group whose TX ID was
 * accepted since its edit took focus, so the TX line's commit can copy that ID to RX.
 */
#include "pages/group/GroupPageBase.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "framework/EditControls.h"
#include "model/FamilyModel.h"
#include "model/MessageBox.h"
#include "model/RadioTakes.h"
#include "platform/Beep.h"

namespace {

// Where the grid goes, in dialog units.
struct GridLayout {
  static constexpr int kLabelX = 0;
  static constexpr int kLabelWidth = 84;
  static constexpr int kDefaultX = 85;
  static constexpr int kFirstColumnX = 125;
  static constexpr int kColumnStep = 40;
  static constexpr int kCellWidth = 40;
  static constexpr int kCellHeight = 12;
  static constexpr int kHeaderY = 2;
  static constexpr int kButtonsY = 15;
  static constexpr int kHeadingY = 35;
  static constexpr int kViewButtonGap = 18;

  // A negative column gives the Default cell's x; column c is otherwise 125 + 40·c, e.g. column 2
  // at 205.
  static int X(int column) { return column < 0 ? kDefaultX : kFirstColumnX + kColumnStep * column; }
};

constexpr int kTagLength = 8;
constexpr int kIdDigits = 3;
constexpr int kIdMaxValue = 999;
constexpr int kGroupNumberLabel = 1424;
constexpr int kDefaultCaption = 1425;
constexpr int kNumberCaption = 1449;
constexpr int kAliasCaption = 1450;
constexpr int kFormatCaption = 1451;
constexpr const char* kIdMessage = "The code you set up is wrong.\nYou can set up between 1 to 250.";

// Formats one int into a 64-byte buffer; snprintf truncates anything longer.
std::string Printf(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A zone alias or group tag as its cell shows it: the blanks that pad the
// 8 characters are not part of what was typed.
QString PaddedText(const char* text) {
  // strnlen stops at 8, so a tag that fills all 8 bytes needs no terminator; e.g. "AB      "
  // becomes "AB".
  QString s = QString::fromLatin1(text, static_cast<int>(strnlen(text, kTagLength)));
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

// kClosed, and any value the switch does not name, gives Disabled.
CellLook LookOfState(GroupCellState state) {
  switch (state) {
    case GroupCellState::kOpen:
      return CellLook::Editable;
    case GroupCellState::kReadOnly:
      return CellLook::ReadOnly;
    case GroupCellState::kDefault:
      return CellLook::DefaultColumn;
    case GroupCellState::kClosed:
      break;
  }
  return CellLook::Disabled;
}

}  // namespace

CGroupPageBase::CGroupPageBase(Family family, GroupZoneKind kind, GroupView view, int templateId)
    : CZonePageBase(templateId), family_(family), kind_(kind), view_(view) {}

// Worked out again from the current radio data and m_zone on each call, so a changed zone or
// record is seen at once.
ZoneGroupRange CGroupPageBase::Range() const { return GroupRangeOf(ModelOf(family_).radioData, m_zone); }

void CGroupPageBase::BuildGrid() {
  using L = GridLayout;
  // Leftovers from an earlier build are dropped before the new rows are made.
  edits_.clear();
  txEdited_.reset();
  rows_ = MakeGroupRows(family_, kind_, view_, ModelOf(family_), m_zone);
  // The page opens on the zone's first group.
  firstVisible_ = Range().first;
  const ZoneGroupRange range = Range();
  const auto label = [&](int id, const char* text, int x, int y, int width, bool bold) {
    auto* l = Place<QLabel>(id, x, y, width, L::kCellHeight);
    l->setText(QString::fromUtf8(text));
    if (bold) l->setFont(BoldFont());
    return l;
  };
  const auto field = [&](int id, int x, int width) {
    auto* l = Place<QLabel>(id, x, L::kHeaderY, width, L::kCellHeight - 2);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
  };

  // The header: the zone's number, alias and format.
  label(kNumberCaption, "Zone #", 0, L::kHeaderY, 28, false);
  field(group_page::kZoneNumber, 28, 20);
  label(kAliasCaption, "Alias", 54, L::kHeaderY, 22, false);
  field(group_page::kAlias, 76, 45);
  label(kFormatCaption, "Zone format", 127, L::kHeaderY, 45, false);
  field(group_page::kZoneFormat, 172, 55);

  // The buttons over the columns.
  const int maxFirst = std::max(range.first, range.End() - kGroupColumns);
  auto* left = Place<CRepeatButton>(group_page::kScrollLeft, L::kDefaultX, L::kButtonsY, 30, 20);
  left->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  // Both repeat buttons step firstVisible_ by 1 between range.first and maxFirst.
  left->SetupRepeat(this, &firstVisible_, firstVisible_, true, 1, range.first, maxFirst);
  connect(left, &QPushButton::clicked, this, [this] { OnButton(group_page::kScrollLeft); });
  auto* close = Place<CFlatButton>(group_page::kClose, 200, L::kButtonsY, 45, 15);
  close->setText(QStringLiteral("Close"));
  connect(close, &QPushButton::clicked, this, [this] { OnButton(group_page::kClose); });
  auto* right = Place<CRepeatButton>(group_page::kScrollRight, 335, L::kButtonsY, 30, 20);
  right->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  right->SetupRepeat(this, &firstVisible_, firstVisible_, false, 1, range.first, maxFirst);
  connect(right, &QPushButton::clicked, this, [this] { OnButton(group_page::kScrollRight); });

  // Headings and row labels.
  label(kGroupNumberLabel, "Group #", L::kLabelX, L::kHeadingY, L::kLabelWidth, true);
  auto* caption = label(kDefaultCaption, "Default", L::kDefaultX, L::kHeadingY, L::kCellWidth, false);
  caption->setAlignment(Qt::AlignCenter);
  for (int c = 0; c < kGroupColumns; ++c) {
    // Only the first heading gets text here; UpdateHeadings writes all six after each refresh.
    headings_[c] = label(group_page::kHeadings[c], c == 0 ? "Grp  #1" : "", L::X(c), L::kHeadingY, L::kCellWidth, false);
    headings_[c]->setAlignment(Qt::AlignCenter);
  }
  // lastY ends on the lowest row, so the view button sits under the last row.
  int lastY = L::kHeadingY;
  for (const GroupRow& row : rows_.rows) {
    // A row with an empty label gets no label widget.
    if (*row.label != '\0') label(row.labelId, row.label, L::kLabelX, row.y, L::kLabelWidth, true);
    lastY = std::max(lastY, row.y);
  }
  for (const GroupPageRows::Note& note : rows_.notes)
    label(note.id, note.text, L::kDefaultX, note.y, 280, false)->setAlignment(Qt::AlignCenter);

  // Cells in the Tab order: the Default column, then column by column.
  const auto cell = [&](int id, int column, int y) {
    // Each pick-list cell is a framed, centred static with a font one point smaller than its
    // default.
    auto* c = Place<CLinkStatic>(id, L::X(column), y, L::kCellWidth, L::kCellHeight);
    c->setFrameStyle(QFrame::Box | QFrame::Plain);
    c->setAlignment(Qt::AlignCenter);
    QFont f = c->font();
    f.setPointSizeF(f.pointSizeF() - 1);
    c->setFont(f);
    return c;
  };
  const std::size_t n = rows_.rows.size();
  // nullptr stands for a row without a Default cell, and is passed as such to AddLine.
  std::vector<CLinkStatic*> defaults(n, nullptr);
  for (std::size_t i = 0; i < n; ++i)
    if (rows_.rows[i].defaultId != 0) defaults[i] = cell(rows_.rows[i].defaultId, kDefaultColumn, rows_.rows[i].y);
  std::vector<std::vector<CLinkStatic*>> cells(n);
  std::vector<std::array<QPointer<QLineEdit>, kGroupColumns>> edits(n);
  // Columns outside and rows inside, so the widgets are made column by column.
  for (int c = 0; c < kGroupColumns; ++c) {
    for (std::size_t i = 0; i < n; ++i) {
      const GroupRow& row = rows_.rows[i];
      const int id = row.ids[static_cast<std::size_t>(c)];
      switch (row.kind) {
        case GroupRowKind::kOnOff:
        case GroupRowKind::kValue:
          cells[i].push_back(cell(id, c, row.y));
          break;
        case GroupRowKind::kTag: {
          auto* tag = Place<CUpperEdit>(id, L::X(c), row.y, L::kCellWidth, L::kCellHeight);
          tag->SetEditLimits(nullptr, kTagLength);
          tag->AddAllowedChar(' ');
          edits[i][c] = tag;
          break;
        }
        case GroupRowKind::kReadOnly: {
          // Plain text: no focus, no typing.
          auto* shown = Place<QLineEdit>(id, L::X(c), row.y, L::kCellWidth, L::kCellHeight);
          shown->setReadOnly(true);
          shown->setFocusPolicy(Qt::NoFocus);
          shown->setAlignment(Qt::AlignCenter);
          edits[i][c] = shown;
          // continue skips the shared alignment below, which this edit has already set.
          continue;
        }
        case GroupRowKind::kTxId:
        case GroupRowKind::kRxId: {
          auto* edit = Place<CValueEdit>(id, L::X(c), row.y, L::kCellWidth, L::kCellHeight);
          // Up to three digits and 999; only the TX edit moves on at Enter.
          edit->SetupValueEdit({.intDigits = kIdDigits, .maxValue = kIdMaxValue, .nextOnEnter = row.kind == GroupRowKind::kTxId});
          for (const char ch : {' ', '+', '-'}) edit->AddAllowedChar(ch);
          edits[i][c] = edit;
          break;
        }
      }
      // On/off and value rows leave edits null and are skipped here.
      if (edits[i][c] != nullptr) edits[i][c]->setAlignment(Qt::AlignCenter);
    }
  }
  auto* view = Place<CFlatButton>(rows_.viewButtonId, L::kDefaultX, lastY + L::kViewButtonGap, 280, 15);
  view->setText(QString::fromLatin1(rows_.viewButtonText));
  const int viewId = rows_.viewButtonId;
  connect(view, &QPushButton::clicked, this, [this, viewId] { OnButton(viewId); });

  // The lines, in row order: the look rule gets the binder's number.
  grid_.SetItemCount([this] { return Range().count == 0 ? 0 : kGroupCount; });
  lineRows_.clear();
  // Rows with the same listId share one hidden list box, made the first time that number is seen.
  std::map<int, CHotListBox*> lists;
  CRadioDataCore& data = ModelOf(family_).radioData;
  for (std::size_t i = 0; i < n; ++i) {
    const GroupRow& row = rows_.rows[i];
    if (row.kind == GroupRowKind::kOnOff || row.kind == GroupRowKind::kValue) {
      // A reference into the map, so the new list is stored under its number.
      CHotListBox*& list = lists[row.listId];
      if (list == nullptr) {
        list = Place<CHotListBox>(row.listId, 0, 0, 10, 10);
        list->hide();
      }
      const int line = grid_.AddLine({row.line, list, cells[i], defaults[i], row.listRows, row.afterCommit, row.hookStores});
      // A list several cells wide opens left of its cell in the last three
      // columns, so it stays on the page.
      if (row.listColumns > 1)
        grid_.SetListPlacement(line, row.listColumns, [](int column) { return column >= kGroupColumns / 2; });
    } else {
      GridEditLine line;
      line.edits.assign(edits[i].begin(), edits[i].end());
      line.placeOf = row.line.placeOf;
      if (row.kind == GroupRowKind::kReadOnly) {
        // A read-only row without readText shows empty cells.
        line.text = [read = row.readText](int g) { return QString::fromStdString(read ? read(g) : std::string()); };
      } else if (row.kind == GroupRowKind::kTag) {
        line.text = [&data](int g) { return PaddedText(data.m_groups[static_cast<std::size_t>(g)].tag.data()); };
      } else {
        const GroupField id = row.kind == GroupRowKind::kTxId ? group_field::kTxId : group_field::kRxId;
        line.text = [&data, id](int g) {
          // The stored ID is narrowed to a byte before GroupIdText formats it.
          return QString::fromStdString(
              GroupIdText(static_cast<std::uint8_t>(data.m_groups[static_cast<std::size_t>(g)].Value(id))));
        };
        // Committing a TX edit copies it to RX only if CopyTxToRx finds that group's TX was
        // accepted in this typing.
        if (row.kind == GroupRowKind::kTxId) line.commit = [this](int g, const QString&) { return CopyTxToRx(g); };
      }
      grid_.AddEditLine(std::move(line));
      edits_.push_back({row.kind, edits[i]});
    }
    // One entry per row, whatever its kind, so line numbers map back to rows_.
    lineRows_.push_back(static_cast<int>(i));
  }
  grid_.SetLookRule([this](int line, int item) { return LookOf(line, item); });
  grid_.SetDefaultLookRule([this](int line) {
    const GroupRow& row = rows_.rows[static_cast<std::size_t>(lineRows_[static_cast<std::size_t>(line)])];
    // A row without defaultState shows its Default cell in the Default column's look.
    return LookOfState(row.defaultState ? row.defaultState() : GroupCellState::kDefault);
  });
  grid_.SetAfterRefresh([this] { UpdateHeadings(); });
}

CellLook CGroupPageBase::LookOf(int line, int item) const {
  // Groups outside the zone and unknown lines are always disabled.
  if (!Range().Contains(item)) return CellLook::Disabled;
  if (line < 0 || line >= static_cast<int>(lineRows_.size())) return CellLook::Disabled;
  const GroupRow& row = rows_.rows[static_cast<std::size_t>(lineRows_[static_cast<std::size_t>(line)])];
  // On/off cells stay open inside the zone, whether the group is on or off.
  if (row.kind == GroupRowKind::kOnOff) return CellLook::Editable;
  // Without its own rule a row follows the group's on/off state through StateOfOnGroup.
  return LookOfState(row.state ? row.state(item) : StateOfOnGroup(ModelOf(family_).radioData, item));
}

void CGroupPageBase::UpdateHeadings() {
  const CRadioDataCore& data = ModelOf(family_).radioData;
  const ZoneGroupRange range = Range();
  for (int c = 0; c < kGroupColumns; ++c) {
    QLabel* heading = headings_[c];
    if (heading == nullptr) continue;
    // Heading numbers are 1-based: firstVisible_ 0 and column 2 give "GRP.   3". A column past
    // kGroupCount keeps its old text.
    const int number = firstVisible_ + c + 1;
    if (number <= kGroupCount) heading->setText(QString::fromStdString(Printf("GRP. %3d", number)));
    // A zone of 4 groups greys columns 4 and 5.
    heading->setEnabled(c < range.count);
  }
  if (auto* number = FindControl<QLabel>(Body(), group_page::kZoneNumber))
    number->setText(QString::number(m_zone + 1));
  if (auto* alias = FindControl<QLabel>(Body(), group_page::kAlias))
    alias->setText(PaddedText(data.m_zoneNames[m_zone].data()));
  if (auto* format = FindControl<QLabel>(Body(), group_page::kZoneFormat))
    format->setText(QString::fromLatin1(rows_.zoneFormat));
}

void CGroupPageBase::ScrollGroups(int delta) {
  // Beeps on every call, even when firstVisible_ is already at its limit.
  MessageBeep();
  const ZoneGroupRange range = Range();
  if (delta < 0 && firstVisible_ > range.first) --firstVisible_;
  // The step right stops where six columns still fit both in the zone and in the kGroupCount
  // groups.
  if (delta > 0 && firstVisible_ < range.End() - kGroupColumns && firstVisible_ < kGroupCount - kGroupColumns)
    ++firstVisible_;
  grid_.Dismiss();
  RefreshGrid();
}

// ---------------------------------------------------------------------------
// Tags and IDs

std::optional<std::pair<const CGroupPageBase::EditCells*, int>> CGroupPageBase::EditAt(WParam id) const {
  // A linear search over every edit cell for the control number; it returns the cell's row and
  // column.
  for (const EditCells& row : edits_)
    for (int c = 0; c < kGroupColumns; ++c)
      if (row.edits[c] != nullptr && static_cast<WParam>(ControlId(row.edits[c])) == id)
        return std::make_pair(&row, c);
  return std::nullopt;
}

void CGroupPageBase::StoreTag(int column, const QString& text) {
  // The visible column is mapped to its absolute group before the zone check.
  const int g = grid_.ItemOfColumn(column);
  if (!Range().Contains(g)) return;
  // The tag is upper-cased before SetPaddedTag stores it.
  ModelOf(family_).radioData.m_groups[static_cast<std::size_t>(g)].SetPaddedTag(text.toUpper().toStdString());
  RecordsEdited();
}

void CGroupPageBase::CheckId(GroupRowKind kind, int column) {
  const int g = grid_.ItemOfColumn(column);
  const EditCells* row = nullptr;
  // If several rows have that kind, the last one is used.
  for (const EditCells& r : edits_)
    if (r.kind == kind) row = &r;
  // A group outside the zone or a missing edit leaves everything unchanged.
  if (!Range().Contains(g) || row == nullptr || row->edits[column] == nullptr) return;
  QLineEdit* edit = row->edits[column];
  const FieldRef stored = ModelOf(family_).radioData.m_groups[static_cast<std::size_t>(g)].Ref(
      kind == GroupRowKind::kTxId ? group_field::kTxId : group_field::kRxId);
  const std::optional<std::uint8_t> id = ParseGroupId(edit->text().toStdString());
  // Text that does not parse stores nothing and leaves txEdited_ as it was; the edit gets back the
  // stored ID's text.
  if (!id) {
    ShowMessageBox(kIdMessage);
    edit->setText(QString::fromStdString(GroupIdText(static_cast<std::uint8_t>(stored.Get()))));
    return;
  }
  stored.Set(*id);
  // Marks the group so that leaving the TX edit copies the new ID to RX.
  if (kind == GroupRowKind::kTxId) txEdited_ = g;
  RecordsEdited();
}

bool CGroupPageBase::CopyTxToRx(int g) {
  // Copies only for the group whose TX was accepted since its edit took focus; clearing txEdited_
  // makes the copy happen once.
  if (txEdited_ != g) return false;
  txEdited_.reset();
  CGroupRecord& group = ModelOf(family_).radioData.m_groups[static_cast<std::size_t>(g)];
  group.Set(group_field::kRxId, group.Value(group_field::kTxId));
  return true;
}

// ---------------------------------------------------------------------------
// Navigation

void CGroupPageBase::Navigate(unsigned msg, WParam wParam, LParam lParam) {
  MessageBeep();
  // The focused edit is committed before the message is posted, so typed text is stored before
  // another page opens.
  grid_.CommitFocusedEdit();
  PostToMainWindow(this, msg, wParam, lParam);
}

void CGroupPageBase::OnButton(int id) {
  if (id == group_page::kScrollLeft) return ScrollGroups(-1);
  if (id == group_page::kScrollRight) return ScrollGroups(1);
  if (id == group_page::kClose) return Navigate(UM_OPEN_SYSTEM_PAGE, 0, 255);
  // The view button sends the page's own message with the zone as wParam.
  if (id == rows_.viewButtonId) return Navigate(rows_.viewMessage, m_zone, 0);
}

LParam CGroupPageBase::OnUserMessage(unsigned msg, WParam wParam, LParam lParam) {
  switch (msg) {
    case UM_REPEAT_STEP:
      // The repeat button's new first group arrives in lParam.
      firstVisible_ = static_cast<int>(lParam);
      grid_.Dismiss();
      RefreshGrid();
      return 0;
    case UM_BUTTON_ENTER: {
      // Only the page's four buttons are clicked by Enter, and a disabled one is left alone.
      const bool known = wParam == group_page::kScrollLeft || wParam == group_page::kScrollRight ||
                         wParam == group_page::kClose || wParam == static_cast<WParam>(rows_.viewButtonId);
      auto* button = known ? FindControl<QPushButton>(Body(), static_cast<int>(wParam)) : nullptr;
      if (button != nullptr && button->isEnabled()) button->click();
      return 0;
    }
    case UM_VALUE_EDITED:
      // Each value message from an ID edit checks and stores that cell at once.
      if (const auto at = EditAt(wParam)) CheckId(at->first->kind, at->second);
      return 0;
    case UM_TEXT_EDITED:
      // Text messages are stored only for tag edits; other edits are ignored here.
      if (const auto at = EditAt(wParam); at && at->first->kind == GroupRowKind::kTag)
        StoreTag(at->second, at->first->edits[at->second]->text());
      return 0;
    default:
      return CZonePageBase::OnUserMessage(msg, wParam, lParam);
  }
}

bool CGroupPageBase::PreviewKey(QKeyEvent* event) {
  // F1 without modifiers is always taken, even when there is no main dialog to show help.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (g_pMainDlg != nullptr) g_pMainDlg->ShowHelpPage(rows_.helpPage);
    return true;
  }
  return CZonePageBase::PreviewKey(event);
}

// ---------------------------------------------------------------------------
// Window life

bool CGroupPageBase::eventFilter(QObject* watched, QEvent* event) {
  // Entering the TX ID starts a new typing of it.
  if (event->type() == QEvent::FocusIn) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // Clearing txEdited_ on FocusIn means an RX copy needs a valid TX entry made during this
      // focus.
      if (const auto at = EditAt(static_cast<WParam>(ControlId(edit))); at && at->first->kind == GroupRowKind::kTxId)
        txEdited_.reset();
    }
  }
  return CZonePageBase::eventFilter(watched, event);
}

void CGroupPageBase::scrollContentsBy(int dx, int dy) {
  CZonePageBase::scrollContentsBy(dx, dy);
  // Any open list is dismissed when the page scrolls.
  grid_.Dismiss();
}

void CGroupPageBase::OnDestroyWindow() {
  // A TX ID still being typed is copied to its RX ID as its focus loss would.
  CZonePageBase::OnDestroyWindow();
  edits_.clear();
  headings_ = {};
  txEdited_.reset();
}
