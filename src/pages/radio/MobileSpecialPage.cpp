/*
 * Builds the Mobile Special settings page from the MobileSpecialRows table: a Miscellaneous box, a
 * DSUB-15 port box and a group switch table. Rows of the plain choice kind are left to the
 * settings page base. BuildCustomRow makes the AF Min VR edit, the port headings, the input and
 * output lists of each accessory line, the zone list and the group position lists, and keeps
 * pointers to them. RefreshFromData stores any typed AF Min VR text first, then lets the base
 * refresh and refills the custom lists from the record. Every pick writes the record, calls
 * RecordsEdited and refills the lists it affects, because the rows each list offers are computed
 * from the record.
 */
#include "pages/radio/MobileSpecialPage.h"

#include <QEvent>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

#include "framework/SettingsForm.h"
#include "model/RadioTakes.h"
#include "pages/radio/RadioPageLayout.h"
#include "model/GlobalRecordText.h"
#include "model/RadioData.h"
#include "model/TextFields.h"

namespace {

using radio_layout::kLeftColumn;
using radio_layout::kRightColumn;
using radio_layout::SplitRow;

// The Miscellaneous box starts the left column and the group switch table starts the right one;
// the port box names no column of its own.
constexpr SettingsBox<MobileSpecialBox> kBoxes[] = {
    {MobileSpecialBox::kMisc, "Miscellaneous", {2301, 0}, kLeftColumn},
    {MobileSpecialBox::kPort, "DSUB-15 Port", {2302, 0}},
    {MobileSpecialBox::kGroupSwitch, "DSUB-15 Group Switch Table", {2303, 0}, kRightColumn},
};

// The AF Min VR edit takes at most two whole-number digits.
constexpr int kAfMinVrDigits = 2;
constexpr int kLineLabelRoom = 38;  // dialog units the port rows take from their labels
// Control ids of the Input and Output headings over the port lists.
constexpr int kInputHead = 2327, kOutputHead = 2328;


// Refills a list with the texts of its values and selects the row of `own`
// (row 0 when no row holds it).
template <class Text>
void FillValues(QComboBox* combo, const std::vector<std::uint8_t>& values, std::uint8_t own, Text text) {
  // Blocking the list's signals stops the clear and the new selection from raising change signals
  // while the list is refilled.
  const QSignalBlocker block(combo);
  combo->clear();
  int selected = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    combo->addItem(text(values[i]));
    // Only the first match after row 0 is taken; a match at row 0 needs no test because row 0 is
    // the fallback. For example, values {9, 3, 5, 3} with own 3 select row 1, and own 9 or own 7
    // select row 0.
    if (i > 0 && values[i] == own && selected == 0) selected = static_cast<int>(i);
  }
  combo->setCurrentIndex(selected);
}

}  // namespace

CMobileSpecialPage::CMobileSpecialPage() : CSettingsPage(kMobile, 232, QSize(367, 300), 9) {
  // The two callbacks let the base page read a row's field from the current record and find where
  // that field sits in the image for this page's family.
  SetRows(
      MobileSpecialRows(), kBoxes, [this](const GlobalField& field) { return Resolve(Record(), field); },
      [this](const GlobalField& field) { return PlaceOf(field, family_); });
}

bool CMobileSpecialPage::OnInitDialog() {
  // The typed mark and the kept list pointers are reset before the base builds the page, so
  // nothing is kept from an earlier window; BuildCustomRow fills them again as it builds the
  // custom rows.
  afMinVrTyped_ = false;
  inputs_ = {};
  outputs_ = {};
  groups_ = {};
  return CSettingsPage::OnInitDialog();
}

void CMobileSpecialPage::BuildCustomRow(const FamilyRow& row, CSettingsForm& form) {
  using mobile_special::kLines;
  // Only the custom kinds build anything here; kChoice rows leave the switch untouched.
  switch (static_cast<MobileSpecialKind>(row.kind)) {
    case MobileSpecialKind::kAfMinVr: {
      auto* edit = form.Row<CValueEdit>(row.labelId, row.label, row.id);
      // The label reads with the ideographic space between its two words.
      if (auto* label = FindControl<QLabel>(Body(), row.labelId)) label->setText(QString::fromUtf8("AF Min VR\u3000level"));
      edit->SetupValueEdit({.intDigits = kAfMinVrDigits});
      for (const char c : {' ', '+', '-'}) edit->AddIgnoredChar(c);
      // The page filters the edit's events so that eventFilter can select its text on entry and
      // store it on leaving.
      edit->installEventFilter(this);
      afMinVr_ = edit;
      break;
    }
    case MobileSpecialKind::kPortHeads: {
      // The Input heading takes the row the form makes. The Output heading is made loose, and
      // SplitRow moves it into the row's right half with the same label room the port lines use,
      // so each heading sits over its lists.
      auto* input = form.Row<QLabel>(0, "", kInputHead);
      auto* output = Place<QLabel>(kOutputHead, 0, 0, 1, 1);
      input->setText(QStringLiteral("Input"));
      output->setText(QStringLiteral("Output"));
      SplitRow(input, output, Units().ToPixelsX(kLineLabelRoom));
      break;
    }
    case MobileSpecialKind::kAccPort: {
      // A line matches by its input id, or by its output id when it has no input. This is the rule
      // the rows table uses to give each ACC line its id, so Port5, which has only an output, is
      // found by its output id.
      const auto* line = std::find_if(std::begin(kLines), std::end(kLines), [&](const mobile_special::AccLine& l) {
        return l.input == row.id || (l.input == 0 && l.output == row.id);
      });
      // A row id that names no line builds nothing.
      if (line == std::end(kLines)) return;
      // Port5 has only an output, Port6 only an input: the other half stays empty.
      auto* left = form.Row<QComboBox>(0, row.label, row.id);
      auto* right = Place<QComboBox>(0, 0, 0, 1, 1);
      SplitRow(left, right, Units().ToPixelsX(kLineLabelRoom));
      // The lists open wide enough for their longest function.
      for (QComboBox* half : {left, right}) half->view()->setMinimumWidth(half->width() * 3 / 2);
      // The left half is always the input and the right half the output; a direction the line
      // lacks stays null here.
      QComboBox* input = line->input != 0 ? left : nullptr;
      QComboBox* output = line->output != 0 ? right : nullptr;
      // A half the line lacks loses its object name and is hidden, so only the halves of real
      // ports are shown.
      for (QComboBox* half : {left, right}) {
        const int id = half == left ? line->input : line->output;
        if (id != 0) {
          SetControlId(half, id);
        } else {
          half->setObjectName(QString());
          half->hide();
        }
      }
      if (input != nullptr) {
        // The lists are filed by the line's port number, not by row order. Only a user's pick
        // (activated) reaches OnAccPicked, so refilling a list stores nothing.
        inputs_[static_cast<std::size_t>(line->inputPort)].combo = input;
        connect(input, &QComboBox::activated, this, [this, port = line->inputPort](int r) { OnAccPicked(true, port, r); });
      }
      if (output != nullptr) {
        outputs_[static_cast<std::size_t>(line->outputPort)].combo = output;
        connect(output, &QComboBox::activated, this,
                [this, port = line->outputPort](int r) { OnAccPicked(false, port, r); });
      }
      break;
    }
    case MobileSpecialKind::kDsubZone: {
      auto* combo = form.Row<QComboBox>(0, row.label, row.id);
      // zone_ maps the list's rows to zone values; RefreshFromData fills it.
      zone_ = std::make_unique<CComboChoiceList>(combo);
      connect(combo, &QComboBox::activated, this, [this](int r) {
        // A row that holds no zone value is ignored.
        const std::optional<std::uint8_t> zone = zone_->ValueAt(r);
        if (!zone) return;
        // A new zone's groups are other groups: every position starts on none.
        if (*zone != Record().dsubZone) Record().dsubGroup.fill(kNoGroup);
        Record().dsubZone = *zone;
        RecordsEdited();
        // The group lists are refilled because the groups they offer belong to the zone.
        RefreshGroupSwitchTable();
      });
      break;
    }
    case MobileSpecialKind::kDsubGroup: {
      // The position is the id's offset from kFirstGroup, as Position in the rows table builds it;
      // for example, id kFirstGroup + 3 is position 3.
      const int n = row.id - mobile_special::kFirstGroup;
      auto* combo = form.Row<QComboBox>(0, row.label, row.id);
      groups_[static_cast<std::size_t>(n)].combo = combo;
      connect(combo, &QComboBox::activated, this, [this, n](int r) { OnGroupPicked(n, r); });
      break;
    }
    case MobileSpecialKind::kChoice:
      break;
  }
}

void CMobileSpecialPage::RefreshFromData() {
  // Nothing is done before the window exists or before BuildCustomRow has made the AF Min VR edit.
  if (!HasWindow() || afMinVr_ == nullptr) return;
  // Storing typed text first stops the refresh from writing the old level over unsaved typing.
  CommitAfMinVr();
  CSettingsPage::RefreshFromData();
  ShowAfMinVr();
  RefreshAcc(true);
  RefreshAcc(false);
  // The zone list is emptied before FillZoneCombo refills it with the record's zone.
  zone_->Clear();
  g_mobileData.FillZoneCombo(*zone_, Record().dsubZone);
  RefreshGroupSwitchTable();
}

// ---------------------------------------------------------------------------
// Accessory lines

void CMobileSpecialPage::RefreshAcc(bool input) {
  // Refills every input list or every output list. A port's rows come from AccFunctionRows over
  // the whole record, so a store on one port can change what the other ports offer.
  auto& lists = input ? inputs_ : outputs_;
  for (int port = 0; port < kAccPorts; ++port) {
    ValueList& list = lists[static_cast<std::size_t>(port)];
    // Ports whose line lacks this direction have no list.
    if (list.combo == nullptr) continue;
    list.values = AccFunctionRows(Record(), input, port);
    // own is the function the record holds for this port, and FillValues selects its row.
    const auto own = static_cast<std::uint8_t>(
        ValueOf(Record(), input ? global::AccInput(port) : global::AccOutput(port)));
    FillValues(list.combo, list.values, own,
               [input](std::uint8_t code) { return QString::fromLatin1(AccFunctionText(input, code)); });
  }
}

void CMobileSpecialPage::OnAccPicked(bool input, int port, int row) {
  const ValueList& list = (input ? inputs_ : outputs_)[static_cast<std::size_t>(port)];
  // A row outside the list, such as -1, stores nothing.
  if (row < 0 || row >= static_cast<int>(list.values.size())) return;
  StoreAccFunction(Record(), input, port, list.values[static_cast<std::size_t>(row)]);
  RecordsEdited();
  // Both directions are refilled because the rows of either one are computed from the whole
  // record.
  RefreshAcc(true);
  RefreshAcc(false);
}

// ---------------------------------------------------------------------------
// Group switch table

void CMobileSpecialPage::RefreshGroupSwitchTable() {
  // The enabled groups of the zone, in group order, as the radio data lists them.
  CComboChoiceList zoneGroups(nullptr);
  g_mobileData.FillGroupCombo(zoneGroups, Record().dsubZone, kNoGroup);
  // Every value after the list's first becomes a candidate group; kNoGroup is handed to
  // ExclusiveRows separately.
  const std::vector<std::uint8_t> candidates(zoneGroups.Values().begin() + 1, zoneGroups.Values().end());
  const auto& held = Record().dsubGroup;
  for (std::size_t n = 0; n < groups_.size(); ++n) {
    ValueList& list = groups_[n];
    if (list.combo == nullptr) continue;
    // Each position's rows are built by ExclusiveRows from kNoGroup, the candidates, what every
    // position holds and this position's index.
    list.values = ExclusiveRows(kNoGroup, candidates, held, n);
    FillValues(list.combo, list.values, held[n], [](std::uint8_t g) {
      // Groups show one-based, so group 0 reads "Grp  1" and group 15 reads "Grp 16"; kNoGroup
      // reads "None".
      return g == kNoGroup ? QStringLiteral("None") : QString::asprintf("Grp %2d", g + 1);
    });
  }
}

void CMobileSpecialPage::OnGroupPicked(int position, int row) {
  const ValueList& list = groups_[static_cast<std::size_t>(position)];
  // A row outside the list, such as -1, stores nothing.
  if (row < 0 || row >= static_cast<int>(list.values.size())) return;
  Record().dsubGroup[static_cast<std::size_t>(position)] = list.values[static_cast<std::size_t>(row)];
  RecordsEdited();
  // The whole table is refilled because each position's rows depend on what the other positions
  // hold.
  RefreshGroupSwitchTable();
}

// ---------------------------------------------------------------------------
// AF Min VR level

void CMobileSpecialPage::ShowAfMinVr() {
  // Signals are blocked so the rewrite raises none from the edit.
  const QSignalBlocker block(afMinVr_.data());
  afMinVr_->setText(QString::number(Record().afMinVrLevel));
}

void CMobileSpecialPage::CommitAfMinVr() {
  // An edit the user has not typed in changes nothing.
  if (!afMinVrTyped_ || afMinVr_ == nullptr) return;
  // The mark is cleared before storing, so a second commit, such as one from a later focus-out,
  // does nothing.
  afMinVrTyped_ = false;
  // Text that AfMinVrLevelOfText cannot read leaves the record unchanged.
  if (const auto level = AfMinVrLevelOfText(afMinVr_->text().toStdString())) {
    Record().afMinVrLevel = *level;
    RecordsEdited();
  }
  // The edit is rewritten from the record in both cases, so unreadable text is replaced by the
  // stored level.
  ShowAfMinVr();
}

void CMobileSpecialPage::OnDestroyWindow() {
  // A typed level is stored before the window goes, and the zone wrapper goes with the window.
  CommitAfMinVr();
  zone_.reset();
  CSettingsPage::OnDestroyWindow();
}

bool CMobileSpecialPage::eventFilter(QObject* watched, QEvent* event) {
  if (ControlId(watched) == mobile_special::kAfMinVr) {
    // Entering the edit selects its text, so typing replaces it; leaving it stores it.
    if (event->type() == QEvent::FocusIn)
      QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    // The select-all is queued so it runs after the edit's own focus-in handling. While the page
    // is closing, OnDestroyWindow does the storing instead.
    if (event->type() == QEvent::FocusOut && !IsClosing()) CommitAfMinVr();
  }
  return CSettingsPage::eventFilter(watched, event);
}

// Other messages and other controls are ignored, and every message returns 0.
LParam CMobileSpecialPage::OnUserMessage(unsigned msg, WParam wParam, LParam) {
  // The edit reports every key it takes; the level is stored when the edit is left.
  if (msg == UM_VALUE_EDITED && static_cast<int>(wParam) == mobile_special::kAfMinVr) afMinVrTyped_ = true;
  return 0;
}
