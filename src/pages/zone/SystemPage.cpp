/*
 * Builds and runs a page that shows five zones side by side, plus a Default column, as a grid
 * whose rows come from SystemLines for the page's family. BuildGrid places the labels, cells,
 * edits and buttons, then registers each line with grid_ in order, recording in lineRows_ which
 * SystemLine each grid line came from; LookOf reads that map to decide which cells can be edited.
 * Edits flow back into the family's radio data through OnEnableChosen, CommitCount and StoreAlias.
 * Buttons go through OnButton and Navigate, which commit the focused edit before posting to the
 * main window. Column c always shows zone m_firstSystem + c.
 */
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/EditControls.h"
#include "model/FamilyModel.h"
#include "model/MessageBox.h"
#include "model/RadioTakes.h"
#include "model/SystemCopy.h"
#include "model/ZoneGroups.h"
#include "pages/zone/SystemDataCopyDlg.h"
#include "pages/zone/SystemPages.h"
#include "platform/Beep.h"

namespace {

// Templates 163 and 115: 367 x 300 dialog units of a 9-point font.
constexpr QSize kTemplateSize{367, 300};
constexpr int kTemplateFontPoints = 9;

// Where the grid's cells go, in dialog units.
struct GridLayout {
  static constexpr int kLabelX = 0;
  static constexpr int kLabelWidth = 88;
  static constexpr int kDefaultX = 91;
  // Five column positions 44 or 45 units apart, so the 44-unit cells touch or leave a one-unit
  // gap.
  static constexpr std::array<int, kZoneColumns> kColumnX = {136, 181, 225, 270, 315};
  static constexpr int kCellWidth = 44;
  static constexpr int kCellHeight = 12;
  // Equal to kCellHeight, so stacked rows share their borders.
  static constexpr int kRowStep = 12;
  static constexpr int kCaptionY = 20;
  static constexpr int kEnableY = 30;
  static constexpr int kCountY = 42;
  static constexpr int kFormatY = 54;
  static constexpr int kAliasY = 66;
  // Four 12-unit rows (78, 90, 102, 114) fit before the Interconnect button at 128.
  static constexpr int kUpperRowsY = 78;  // the rows under Alias
  static constexpr int kInterconnectY = 128;
  static constexpr int kHeadingY = 146;
  // Five rows (160 to 208, the last ending at 220) fit before the LTR Advanced button at 222.
  static constexpr int kLtrRowsY = 160;   // the LTR information
  static constexpr int kLtrAdvancedY = 222;
  static constexpr int kRepeatersY = 240;
  static constexpr int kGroupsY = 257;
  static constexpr int kSysCopyY = 273;
  static constexpr int kButtonHeight = 15;

  // x of a column: kDefaultColumn or 0..4.
  static int X(int column) { return column < 0 ? kDefaultX : kColumnX[static_cast<std::size_t>(column)]; }
};

constexpr int kCountDigits = 3;
constexpr int kAliasLength = 8;
constexpr int kFirstLabelId = 1424;
constexpr int kHeadingId = 1439;
constexpr int kDefaultCaptionId = 1425;

// snprintf truncates anything past 63 characters and always terminates the buffer.
std::string Printf(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Maps a control id back to its column, e.g. the id at kRepeaters[2] gives 2; an id not in the
// array gives -1.
template <std::size_t N>
int ColumnOf(const std::array<int, N>& ids, WParam id) {
  for (std::size_t c = 0; c < N; ++c)
    if (static_cast<WParam>(ids[c]) == id) return static_cast<int>(c);
  return -1;
}

}  // namespace

CSystemPageBase::CSystemPageBase(Family family, int templateId)
    : CFirstSystemPageBase(templateId, kTemplateSize, kTemplateFontPoints), family_(family) {}

void CSystemPageBase::BuildGrid() {
  using L = GridLayout;
  // lines_ is filled first because row positions, cells and lineRows_ all index into it.
  lines_ = SystemLines(family_, ModelOf(family_), defaults_);
  QWidget* body = Body();
  int labelId = kFirstLabelId;
  const auto label = [&](const char* text, int y) {
    auto* l = Place<QLabel>(labelId++, L::kLabelX, y, L::kLabelWidth, L::kCellHeight);
    l->setText(QString::fromLatin1(text));
    l->setFont(BoldFont());
  };

  // Rows: the Enable row, the counts, the format, the aliases, then the
  // rows under Alias and the LTR information in their own blocks.
  std::vector<int> rowY(lines_.size());
  // std::exchange hands out the current y and advances it, so the first two non-LTR lines get 78
  // and 90, and LTR-only lines stack from 160 on their own.
  int upperY = L::kUpperRowsY;
  int ltrY = L::kLtrRowsY;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const SystemLine& l = lines_[i];
    if (l.row == SystemRow::kEnable)
      rowY[i] = L::kEnableY;
    else if (l.row == SystemRow::kFormat)
      rowY[i] = L::kFormatY;
    else if (l.ltrOnly)
      rowY[i] = std::exchange(ltrY, ltrY + L::kRowStep);
    else
      rowY[i] = std::exchange(upperY, upperY + L::kRowStep);
  }

  auto* prev = Place<CRepeatButton>(system_page::kPrevZone, L::kColumnX[0], 0, 30, 20);
  prev->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  // The button steps m_firstSystem by 1 within 0..kLastFirstSystem; the click also calls StepZone.
  prev->SetupRepeat(this, &m_firstSystem, m_firstSystem, true, 1, 0, kLastFirstSystem);
  connect(prev, &QPushButton::clicked, this, [this] { StepZone(-1); });
  auto* next = Place<CRepeatButton>(system_page::kNextZone, 330, 0, 30, 20);
  next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  next->SetupRepeat(this, &m_firstSystem, m_firstSystem, false, 1, 0, kLastFirstSystem);
  connect(next, &QPushButton::clicked, this, [this] { StepZone(1); });

  auto* caption = Place<QLabel>(kDefaultCaptionId, L::kDefaultX, L::kCaptionY, L::kCellWidth, 10);
  caption->setText(QStringLiteral("Default"));
  caption->setAlignment(Qt::AlignCenter);
  for (int c = 0; c < kZoneColumns; ++c) {
    // The header text is left empty here; UpdateButtons writes the zone number each refresh.
    headers_[c] = Place<QLabel>(system_page::kHeaders[c], L::X(c), L::kCaptionY, L::kCellWidth, 10);
    headers_[c]->setAlignment(Qt::AlignCenter);
  }
  label("Number of Groups", L::kCountY);
  label("Alias", L::kAliasY);
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (*lines_[i].line.caption != '\0') label(lines_[i].line.caption, rowY[i]);
  auto* heading = Place<QLabel>(kHeadingId, L::kLabelX, L::kHeadingY, 120, L::kCellHeight);
  heading->setText(QStringLiteral("LTR Information"));
  heading->setFont(BoldFont());

  // Cells in the Tab order: the Default column, then column by column.
  const auto cell = [&](int id, int column, int y) {
    auto* c = Place<CLinkStatic>(id, L::X(column), y, L::kCellWidth, L::kCellHeight);
    c->setFrameStyle(QFrame::Box | QFrame::Plain);
    c->setAlignment(Qt::AlignCenter);
    // The desktop font is wider than the template's: "Conventional" must fit.
    QFont f = c->font();
    f.setPointSizeF(f.pointSizeF() - 1);
    c->setFont(f);
    return c;
  };
  std::vector<CLinkStatic*> defaults(lines_.size(), nullptr);
  // A line whose Default id is 0 has no Default cell; its defaults entry stays nullptr.
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].ids[0] != 0) defaults[i] = cell(lines_[i].ids[0], kDefaultColumn, rowY[i]);
  std::vector<std::vector<CLinkStatic*>> cells(lines_.size());
  for (int c = 0; c < kZoneColumns; ++c) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      // ids[0] is the Default cell, so column c uses ids[c + 1].
      cells[i].push_back(cell(lines_[i].ids[static_cast<std::size_t>(c) + 1], c, rowY[i]));
      // The count edit of each column is created when its Enable line is reached and the alias
      // edit at the Format line, so each column gets exactly one of each in Tab order.
      if (lines_[i].row == SystemRow::kEnable) {
        // Digits only: a blank or a sign would make "0" of a count.
        auto* count = Place<CValueEdit>(system_page::kCounts[c], L::X(c), L::kCountY, L::kCellWidth, L::kCellHeight);
        count->SetupValueEdit({.intDigits = kCountDigits});
        for (const char ch : {' ', '+', '-'}) count->AddRejectedChar(ch);
        counts_[c] = count;
      } else if (lines_[i].row == SystemRow::kFormat) {
        auto* alias = Place<CUpperEdit>(system_page::kAliases[c], L::X(c), L::kAliasY, L::kCellWidth, L::kCellHeight);
        // Limits an alias to kAliasLength (8) characters and explicitly admits a space.
        alias->SetEditLimits(nullptr, kAliasLength);
        alias->AddAllowedChar(' ');
        aliases_[c] = alias;
      }
    }
    repeaters_[c] = Place<CFlatButton>(system_page::kRepeaters[c], L::X(c), L::kRepeatersY, L::kCellWidth + 1, L::kButtonHeight);
    repeaters_[c]->setText(QStringLiteral("Repeaters"));
    groups_[c] = Place<CFlatButton>(system_page::kGroups[c], L::X(c), L::kGroupsY, L::kCellWidth + 1, L::kButtonHeight);
    groups_[c]->setText(QStringLiteral("Groups"));
    sysCopy_[c] = Place<CFlatButton>(system_page::kSysCopy[c], L::X(c), L::kSysCopyY, L::kCellWidth + 1, L::kButtonHeight);
    sysCopy_[c]->setText(QStringLiteral("Sys Copy"));
    // Hidden, yet UpdateButtons still enables or disables it with the zone.
    sysCopy_[c]->hide();
    connect(sysCopy_[c], &QPushButton::clicked, this, [this, c] { OnSysCopy(c); });
  }
  auto* interconnect = Place<CFlatButton>(system_page::kInterconnect, 135, L::kInterconnectY, 225, L::kButtonHeight);
  interconnect->setText(QStringLiteral("Interconnect Setting"));
  auto* advanced = Place<CFlatButton>(system_page::kLtrAdvanced, 135, L::kLtrAdvancedY, 225, L::kButtonHeight);
  advanced->setText(QStringLiteral("LTR Advanced features"));
  // OnButton tells these buttons apart by id, so each lambda captures its own id.
  for (int id : {system_page::kInterconnect, system_page::kLtrAdvanced})
    connect(FindControl<QPushButton>(body, id), &QPushButton::clicked, this, [this, id] { OnButton(id); });
  for (int c = 0; c < kZoneColumns; ++c) {
    for (int id : {system_page::kRepeaters[c], system_page::kGroups[c]})
      connect(FindControl<QPushButton>(body, id), &QPushButton::clicked, this, [this, id] { OnButton(id); });
  }

  // The lines, in their order: the look rule gets the binder's number.
  grid_.SetItemCount([] { return kZoneCount; });
  lineRows_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const SystemLine& l = lines_[i];
    // Each line gets its own hidden list box, shown by the grid when a cell is chosen.
    auto* list = Place<CHotListBox>(l.listId, 0, 0, 10, 10);
    list->hide();
    GridListLine line{l.line, list, cells[i], defaults[i], l.listRows, l.afterCommit, l.hookStores};
    if (l.row == SystemRow::kEnable)
      line.afterCommit = [this](int item, std::uint32_t, std::uint32_t value) { OnEnableChosen(item, value); };
    grid_.AddLine(std::move(line));
    lineRows_.push_back(static_cast<int>(i));
  }
  // The lambdas below capture this data by reference, so it is read afresh on every refresh.
  CRadioDataCore& data = ModelOf(family_).radioData;
  countLine_ = grid_.AddEditLine(
      {{counts_.begin(), counts_.end()},
       [&data](int item) { return QString::number(data.GetSystemGroupCount(item)); },
       [this](int item, const QString& text) { return CommitCount(item, text); }});
  // -1 marks an edit line with no SystemLine behind it; LookOf then goes by the zone being enabled
  // only.
  lineRows_.push_back(-1);
  aliasLine_ = grid_.AddEditLine(
      {{aliases_.begin(), aliases_.end()},
       [&data](int item) {
         // The blanks that pad the slot are not part of what the user typed.
         const Text9& name = data.m_zoneNames[static_cast<std::size_t>(item)];
         // strnlen stops at 8 bytes, so a slot with no terminator still reads as at most 8
         // characters; "AB" padded with six blanks comes back as "AB".
         QString text = QString::fromLatin1(name.data(), static_cast<int>(strnlen(name.data(), kAliasLength)));
         while (text.endsWith(QLatin1Char(' '))) text.chop(1);
         return text;
       },
       // Stored at each keystroke: merely passing through leaves a file's
       // alias as it was.
       nullptr});
  lineRows_.push_back(-1);
  // The look rule and the after-refresh hook run on every refresh, so the buttons follow the
  // zones' state.
  grid_.SetLookRule([this](int line, int item) { return LookOf(line, item); });
  grid_.SetAfterRefresh([this] { UpdateButtons(); });
}

CellLook CSystemPageBase::LookOf(int line, int item) const {
  const CRadioDataCore& data = ModelOf(family_).radioData;
  // A line number outside lineRows_ counts as one with no SystemLine.
  const int row = line >= 0 && line < static_cast<int>(lineRows_.size()) ? lineRows_[static_cast<std::size_t>(line)] : -1;
  const SystemLine* l = row >= 0 ? &lines_[static_cast<std::size_t>(row)] : nullptr;
  // The Enable row is always editable, so a disabled zone can be switched back on.
  if (l != nullptr && l->row == SystemRow::kEnable) return CellLook::Editable;
  if (!data.IsZoneEnabled(item)) return CellLook::Disabled;
  // Zone kinds other than LTR and conventional keep their LTR rows open.
  if (l != nullptr && l->ltrOnly && ZoneKindOf(data, item) == ZoneKind::kConventional) return CellLook::Disabled;
  return CellLook::Editable;
}

void CSystemPageBase::UpdateButtons() {
  const CRadioDataCore& data = ModelOf(family_).radioData;
  for (int c = 0; c < kZoneColumns; ++c) {
    const int zone = m_firstSystem + c;
    // The zone is shown 1-based and right-aligned in two places: m_firstSystem 5 in column 0 gives
    // "Zone  6".
    if (headers_[c] != nullptr) headers_[c]->setText(QString::fromStdString(Printf("Zone %2d", zone + 1)));
    const bool inUse = data.IsZoneEnabled(zone);
    // Repeaters open only for an enabled zone whose kind is not conventional.
    if (repeaters_[c] != nullptr) repeaters_[c]->setEnabled(inUse && ZoneKindOf(data, zone) != ZoneKind::kConventional);
    // A zone switched on with no group yet has no group page to show.
    if (groups_[c] != nullptr) groups_[c]->setEnabled(inUse && data.GetSystemGroupCount(zone) > 0);
    // Sys Copy only needs the zone to be enabled.
    if (sysCopy_[c] != nullptr) sysCopy_[c]->setEnabled(inUse);
  }
}

// ---------------------------------------------------------------------------
// Group counts and zone switching

void CSystemPageBase::ReportZoneOff(int zone, bool emergency, bool home) {
  // One message box for each role cleared, naming the zone 1-based.
  if (emergency) ShowMessageBox(Printf("Delete Emergency System %d", zone + 1));
  if (home) ShowMessageBox(Printf("Delete Home System %d", zone + 1));
}

void CSystemPageBase::OnEnableChosen(int zone, std::uint32_t value) {
  // A negative zone is no zone and is ignored.
  if (zone < 0) return;
  CFamilyModel& model = ModelOf(family_);
  // Any nonzero value switches the zone on; 0 switches it off and reports which roles went with
  // it.
  if (value == 0) {
    const ZoneOffResult off = DisableZone(model, zone);
    ReportZoneOff(zone, off.emergencyCleared, off.homeCleared);
  } else {
    EnableZone(model, zone);
  }
}

bool CSystemPageBase::CommitCount(int zone, const QString& text) {
  // The edit holds digits only; "", "0" and "00" alike are a count of 0.
  const ZoneOffResult r = CommitGroupCount(ModelOf(family_), zone, text.toInt());
  // Refreshing before the message lets the edit show the count kept while the box is up; returning
  // false tells the grid nothing was stored.
  if (!r.count.stranded.empty()) {
    grid_.Refresh();  // the edit shows the count kept
    ShowMessageBox(StrandedGroupsText(r.count.stranded));
    return false;
  }
  ReportZoneOff(zone, r.emergencyCleared, r.homeCleared);
  // An unchanged count still refreshes, so text like "007" is redrawn as the stored count.
  if (!r.count.changed) grid_.Refresh();  // shows what the count is
  return r.count.changed;
}

void CSystemPageBase::CheckGroupTotal(int column) {
  CValueEdit* edit = counts_[static_cast<std::size_t>(column)];
  const int zone = m_firstSystem + column;
  // Called for each keystroke in a count edit, so the page is marked edited before the total is
  // checked.
  RecordsEdited();
  const CRadioDataCore& data = ModelOf(family_).radioData;
  // A count that fits is left for the commit on focus loss.
  if (edit == nullptr || GroupCountFits(data, zone, edit->text().toInt())) return;
  // The count goes back before the box takes the focus, so the commit that
  // the focus loss runs sees the zone's own count.
  edit->setText(QString::number(data.GetSystemGroupCount(zone)));
  ShowMessageBox("Too many groups");
}

void CSystemPageBase::StoreAlias(int zone, const QString& text) {
  Text9& name = ModelOf(family_).radioData.m_zoneNames[static_cast<std::size_t>(zone)];
  // Upper-cased Latin-1, cut to the first 8 bytes.
  const QByteArray typed = text.toUpper().toLatin1().left(kAliasLength);
  Text9 now{};
  // Short aliases are padded with blanks to 8, e.g. "ab" becomes "AB" and six blanks; any element
  // past the eighth stays zero from now{}.
  for (int i = 0; i < kAliasLength; ++i) now[static_cast<std::size_t>(i)] = i < typed.size() ? typed[i] : ' ';
  name = now;
  RecordsEdited();
}

// ---------------------------------------------------------------------------
// Copying a zone's settings

void CSystemPageBase::OnSysCopy(int column) {
  // Only the five shown columns have a source zone.
  if (column < 0 || column >= kZoneColumns) return;
  const int source = m_firstSystem + column;
  // A pending edit is stored and any open list closed before the modal dialog, so the copy sees
  // the zone's current settings.
  grid_.CommitFocusedEdit();
  grid_.Dismiss();
  MessageBeep();
  CSystemDataCopyDlg dialog(source, window());
  dialog.exec();
  // The destination is whatever the dialog returns; CopySystem does nothing when CopyZoneSettings
  // refuses.
  CopySystem(dialog.Result(), source);
}

void CSystemPageBase::CopySystem(int destination, int source) {
  if (!CopyZoneSettings(ModelOf(family_).radioData, destination, source)) return;
  // The page is marked edited and redrawn only after a copy that took place.
  RecordsEdited();
  RefreshGrid();
}

// ---------------------------------------------------------------------------
// Navigation

void CSystemPageBase::Navigate(unsigned msg, WParam wParam, LParam lParam) {
  MessageBeep();
  // Committing before posting lets the page that opens see what was typed here.
  grid_.CommitFocusedEdit();
  PostToMainWindow(this, msg, wParam, lParam);
}

void CSystemPageBase::OnButton(int id) {
  const CRadioDataCore& data = ModelOf(family_).radioData;
  // Interconnect and LTR Advanced get the first zone shown in lParam; the repeater and group pages
  // get their zone in wParam.
  if (id == system_page::kInterconnect) return Navigate(UM_OPEN_INTERCONNECT, 0, m_firstSystem);
  if (id == system_page::kLtrAdvanced) return Navigate(UM_OPEN_LTR_ADVANCED, 0, m_firstSystem);
  if (const int c = ColumnOf(system_page::kRepeaters, static_cast<WParam>(id)); c >= 0)
    return Navigate(UM_OPEN_REPEATER, static_cast<WParam>(m_firstSystem + c), 0);
  if (const int c = ColumnOf(system_page::kGroups, static_cast<WParam>(id)); c >= 0) {
    const int zone = m_firstSystem + c;
    // LTR zones open the LTR group page; every other kind opens the conventional one.
    Navigate(ZoneKindOf(data, zone) == ZoneKind::kLtr ? UM_OPEN_LTR_GROUPS : UM_OPEN_CONV_GROUPS,
             static_cast<WParam>(zone), 0);
  }
}

LParam CSystemPageBase::OnUserMessage(unsigned msg, WParam wParam, LParam lParam) {
  switch (msg) {
    case UM_BUTTON_ENTER: {
      // Enter clicks only the page's own navigation buttons, and only when enabled.
      const bool known = wParam == system_page::kPrevZone || wParam == system_page::kNextZone ||
                         wParam == system_page::kInterconnect || wParam == system_page::kLtrAdvanced ||
                         ColumnOf(system_page::kRepeaters, wParam) >= 0 || ColumnOf(system_page::kGroups, wParam) >= 0;
      auto* button = known ? FindControl<QPushButton>(Body(), static_cast<int>(wParam)) : nullptr;
      if (button != nullptr && button->isEnabled()) button->click();
      return 0;
    }
    case UM_VALUE_EDITED:
      // Checked at every keystroke in a count edit.
      if (const int c = ColumnOf(system_page::kCounts, wParam); c >= 0) CheckGroupTotal(c);
      return 0;
    case UM_TEXT_EDITED:
      // Each keystroke stores the alias at once, which is why the alias line has no commit
      // function.
      if (const int c = ColumnOf(system_page::kAliases, wParam); c >= 0 && aliases_[c] != nullptr) {
        StoreAlias(m_firstSystem + c, aliases_[c]->text());
      }
      return 0;
    default:
      return CFirstSystemPageBase::OnUserMessage(msg, wParam, lParam);
  }
}

void CSystemPageBase::OnDestroyWindow() {
  // A count still being typed commits as its focus loss would.
  CFirstSystemPageBase::OnDestroyWindow();
  // Cleared after the base teardown, so a late edit message finds null pointers and does nothing.
  counts_ = {};
  aliases_ = {};
}
