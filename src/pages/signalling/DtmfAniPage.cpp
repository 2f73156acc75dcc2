/*
 * Builds the DTMF/ANI settings page for either family, with global settings, dial memories, paging
 * parameters, individual paging codes and ANI codes in five boxes over two columns. Plain choice
 * rows go to the settings page base. The base reads a field from the DTMF record when the row
 * names a DTMF byte or paging word, and from the family's radio-wide record otherwise.
 * BuildCustomRow builds the digit boxes and the two-control rows, a dial tag with its number or a
 * paging code with its decoding list, by placing a second control on the row the form made. Typed
 * text reaches the record through OnUserMessage at each keystroke, and RefreshFromData rewrites
 * the boxes from the record.
 */
#include "pages/signalling/DtmfAniPage.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "framework/EditControls.h"
#include "framework/SettingsForm.h"
#include "model/Digits.h"
#include "model/RadioData.h"
#include "model/RadioTakes.h"

namespace {

constexpr SettingsColumn kLeftColumn = {6, 6, 176};
constexpr SettingsColumn kRightColumn = {186, 6, 176};

// The first box starts the left column and the third starts the right one; the other boxes name no
// column.
constexpr SettingsBox<DtmfAniBox> kBoxes[] = {
    {DtmfAniBox::kGlobal, "Global seting", {1424, 1424}, kLeftColumn},
    {DtmfAniBox::kDialMemory, "Individual Dial Memory setting", {1426, 1426}},
    {DtmfAniBox::kPagingParameters, "Paging Parameter setting Menu", {1427, 1427}, kRightColumn},
    {DtmfAniBox::kPagingCodes, "Individual Paging code setting", {1428, 1428}},
    {DtmfAniBox::kAni, "ANI Setting", {1429, 1429}},
};

// Dialog units: a label's room, and where a row's boxes start from its label.
constexpr int kLabelWidth = 100;
constexpr int kControlWidth = 62;
// The dial and paging offsets are measured from the row label's left edge, which is where put in
// BuildCustomRow measures from.
constexpr int kDialTagX = 46, kDialTagWidth = 42, kDialDigitsWidth = 72;
constexpr int kPagingCodeX = 30, kPagingCodeWidth = 24, kDecodingWidth = 40;
constexpr int kPauseCodeWidth = 16;
constexpr int kGap = 3;
// The right column's lists and boxes take this much from their short labels.
constexpr int kRightBorrow = 24;
// OnInitDialog widens these controls leftward by kRightBorrow.
constexpr int kWideRows[] = {1184, 1187, 1188, 11564, dtmf_ani::kAniCode, dtmf_ani::kAniPttOffCode};

// Dial numbers and ANI codes take up to 15 characters; a paging code takes 3.
constexpr int kDialLength = 15;
constexpr int kPagingLength = 3;

// A digit box takes 0-9 and A-D; `extras`: also '*' and '#'.
void SetUpDigitBox(CNameEdit* edit, int length, bool extras) {
  edit->SetEditLimits(nullptr, length);
  if (extras)
    for (const char c : {'*', '#'}) edit->AddAllowedChar(c);
  for (const char c : {'e', 'f', 'E', 'F'}) edit->AddRejectedChar(c);
}

// Gives the index of id in ids, or -1 when id is absent.
template <std::size_t N>
int IndexOf(const std::array<int, N>& ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

}  // namespace

// A portable greys the key pad when kPortableCanDial is set. A mobile greys it only when its
// product code is a mobile one and kMobileNoKeyPad is set.
bool dtmf_ani::KeyPadGreyed(const CFamilyModel& model, Family family) {
  if (family == kPortable) return ValueOf(model.global, global::kPortableCanDial) != 0;
  return IsMobileProductCode(model.RadioDataView().ProductCode()) &&
         ValueOf(model.global, global::kMobileNoKeyPad) != 0;
}

CDtmfAniPage::CDtmfAniPage(Family family, int templateId) : CSettingsPage(family, templateId, QSize(365, 300), 9) {
  // put in BuildCustomRow finds a row's label edge by going back kLabelWidth + 2 units from the
  // control, so the form's label width must stay kLabelWidth.
  CSettingsForm::Metrics metrics;
  metrics.labelWidth = kLabelWidth;
  metrics.controlWidth = kControlWidth;
  SetFormMetrics(metrics);
  SetRows(DtmfAniRows(), kBoxes, [this](const DtmfAniField& field) {
    // A field that names a DTMF byte or a paging word is read from the DTMF record; any other
    // field is read from this family's radio-wide record.
    if (field.dtmf.byte != nullptr || field.dtmf.pagingWord >= 0) return Resolve(Dtmf(), field.dtmf);
    return Resolve(ModelOf(family_).global, field.global);
  }, [this](const DtmfAniField& field) {
    // The DTMF record is one area of the image; the rest are the radio-wide record's.
    if (field.dtmf.byte != nullptr || field.dtmf.pagingWord >= 0)
      return ImagePlace{static_cast<int>(area::kDtmf), static_cast<int>(area::kDtmfSize)};
    return PlaceOf(field.global, family_);
  });
}

bool CDtmfAniPage::OnInitDialog() {
  // The base builds the rows first; only after that do the wide rows exist to be moved.
  CSettingsPage::OnInitDialog();
  const int borrow = Units().ToPixelsX(kRightBorrow);
  // Each listed control keeps its right edge and gains kRightBorrow units on the left; an id not
  // found on the page is skipped.
  for (const int id : kWideRows) {
    if (QWidget* w = FindControl(Body(), id)) {
      QRect g = w->geometry();
      g.setLeft(g.left() - borrow);
      w->setGeometry(g);
    }
  }
  // The page reports success whatever the base returned.
  return true;
}

// Digit boxes install the page as their event filter so SelectAllOnEntry sees their focus events.
CNameEdit* CDtmfAniPage::DigitBox(CSettingsForm& form, const FamilyRow& row, int length, bool extras) {
  auto* edit = form.Row<CNameEdit>(row.labelId, row.label, row.id, row.hidden);
  SetUpDigitBox(edit, length, extras);
  edit->installEventFilter(this);
  return edit;
}

void CDtmfAniPage::BuildCustomRow(const FamilyRow& row, CSettingsForm& form) {
  const DialogUnits& u = Units();
  // Puts `w` on the row of `anchor` (a control the form placed), `x` dialog
  // units right of the row's label.
  const auto put = [&u](QWidget* anchor, QWidget* w, int x, int width) {
    const QRect a = anchor->geometry();
    // The label's left edge is found by going back the label width plus 2 units from the anchor,
    // and x is measured from there. For example, a dial box goes at 46 + 42 + 3 = 91 units.
    const int labelLeft = a.left() - u.ToPixelsX(kLabelWidth + 2);
    w->setGeometry(labelLeft + u.ToPixelsX(x), a.top(), u.ToPixelsX(width), a.height());
  };
  switch (static_cast<DtmfAniKind>(row.kind)) {
    case DtmfAniKind::kPauseCode: {
      // The pause code is one character, with '*' and '#' allowed.
      pauseCode_ = DigitBox(form, row, 1, true);
      pauseCode_->resize(u.ToPixelsX(kPauseCodeWidth), pauseCode_->height());
      break;
    }
    // The row id decides whether the ANI code box or the ANI PTT-off box is filled.
    case DtmfAniKind::kAniCode:
      (row.id == dtmf_ani::kAniCode ? aniCode_ : aniPttOffCode_) = DigitBox(form, row, kDialLength, true);
      break;
    case DtmfAniKind::kDialHeads:
    case DtmfAniKind::kPagingHeads: {
      const bool dial = static_cast<DtmfAniKind>(row.kind) == DtmfAniKind::kDialHeads;
      auto* first = form.Row<QLabel>(0, "", 0);
      auto* second = Place<QLabel>(0, 0, 0, 1, 1);
      first->setText(dial ? QStringLiteral("Dial Tagging") : QStringLiteral("Code"));
      second->setText(dial ? QStringLiteral("Dial #") : QStringLiteral("Decoding"));
      // The second heading is placed before the first one moves, because put measures from the
      // anchor's current place. Dial headings end up at 46 and 91 units, and paging headings at 30
      // and 57 units.
      put(first, second, dial ? kDialTagX + kDialTagWidth + kGap : kPagingCodeX + kPagingCodeWidth + kGap,
          dial ? kDialDigitsWidth : kDecodingWidth);
      put(first, first, dial ? kDialTagX : kPagingCodeX, dial ? kDialTagWidth : kPagingCodeWidth + kGap);
      break;
    }
    case DtmfAniKind::kDialMemory: {
      // A tag id that is not among kTagIds builds nothing.
      const int m = IndexOf(dtmf_ani::kTagIds, row.id);
      if (m < 0) break;
      auto* tag = form.Row<CUpperEdit>(row.labelId, row.label, row.id);
      tag->SetEditLimits(nullptr, kDialTagLength);
      tag->AddAllowedChar(' ');
      tag->installEventFilter(this);
      // The dial box takes the id at the same index in kDialIds, so tag m and dial m edit the same
      // memory.
      auto* dial = Place<CNameEdit>(dtmf_ani::kDialIds[static_cast<std::size_t>(m)], 0, 0, 1, 1);
      SetUpDigitBox(dial, kDialLength, true);
      dial->installEventFilter(this);
      // As with the headings, the second control is placed before its anchor moves.
      put(tag, dial, kDialTagX + kDialTagWidth + kGap, kDialDigitsWidth);
      put(tag, tag, kDialTagX, kDialTagWidth);
      tags_[static_cast<std::size_t>(m)] = tag;
      dials_[static_cast<std::size_t>(m)] = dial;
      break;
    }
    case DtmfAniKind::kPagingCode: {
      // The paging ids come from the table for this page's Column(); a row whose id is not a code
      // there builds nothing.
      const auto& ids = dtmf_ani::kPagingIds[Column()];
      const auto* at = std::find_if(std::begin(ids), std::end(ids), [&](const auto& p) { return p.code == row.id; });
      if (at == std::end(ids)) break;
      // i, the code's index in that table, picks both the stored paging code and the box slot.
      const int i = static_cast<int>(at - std::begin(ids));
      auto* code = DigitBox(form, row, kPagingLength, false);
      auto* decoding = Place<QComboBox>(at->decoding, 0, 0, 1, 1);
      put(code, decoding, kPagingCodeX + kPagingCodeWidth + kGap, kDecodingWidth);
      put(code, code, kPagingCodeX, kPagingCodeWidth);
      pagingCodes_[static_cast<std::size_t>(i)] = code;
      // The decoding list is bound to the row's field. Each change shows the code again, since
      // whether the code can be typed follows the decode.
      BindChoice(decoding, row, [this, i] { ShowPagingCode(i); });
      break;
    }
    case DtmfAniKind::kChoice:
      break;
  }
}

void CDtmfAniPage::ShowPagingCode(int i) {
  CNameEdit* code = pagingCodes_[static_cast<std::size_t>(i)];
  // An index that has no box is skipped.
  if (code == nullptr) return;
  // Signals are blocked so the rewrite raises none from the box.
  const QSignalBlocker block(code);
  code->setText(QString::fromStdString(Dtmf().FormatPagingCode(i)));
  // A code is typed only while its decode is on.
  SetWantedEnabled(code, PagingDecodeOn(Dtmf().pagingCodes[static_cast<std::size_t>(i)]));
}

void CDtmfAniPage::RefreshFromData() {
  // Nothing runs before the window exists or before the custom rows are built; OnDestroyWindow
  // clears pauseCode_ to mark that the rows are gone.
  if (!HasWindow() || pauseCode_ == nullptr) return;
  CSettingsPage::RefreshFromData();
  const CDtmfData& dtmf = Dtmf();
  const auto set = [](QLineEdit* edit, const std::string& text) {
    if (edit == nullptr) return;
    const QSignalBlocker block(edit);
    edit->setText(QString::fromStdString(text));
  };
  set(pauseCode_, std::string(1, PauseCharacterText(dtmf.pauseOptions)));
  // The pause box shows the one character PauseCharacterText gives for the pause options. The
  // key-pad group is live unless KeyPadGreyed holds for this family's model.
  SetGroupEnabled(dtmf_ani::kKeyPadGroup, !dtmf_ani::KeyPadGreyed(ModelOf(family_), family_));
  // One pass covers both the dial memories and the paging codes; ShowPagingCode skips indices that
  // have no box.
  for (int m = 0; m < kDialMemories; ++m) {
    set(tags_[static_cast<std::size_t>(m)], dtmf.DialTagText(m));
    set(dials_[static_cast<std::size_t>(m)], dtmf.FormatDialNumber(m));
    ShowPagingCode(m);
  }
  set(aniCode_, dtmf.FormatAniCode());
  set(aniPttOffCode_, dtmf.FormatAniPttOffCode());
}

void CDtmfAniPage::OnDestroyWindow() {
  // Clearing pauseCode_ makes RefreshFromData do nothing until the rows are built again.
  pauseCode_ = nullptr;
  CSettingsPage::OnDestroyWindow();
}

bool CDtmfAniPage::eventFilter(QObject* watched, QEvent* event) {
  // Every filtered box has its text selected when it gains focus.
  SelectAllOnEntry(watched, event);
  return CSettingsPage::eventFilter(watched, event);
}

LParam CDtmfAniPage::OnUserMessage(unsigned msg, WParam wParam, LParam) {
  // Every box stores its whole text at each keystroke.
  const int id = static_cast<int>(wParam);
  auto* edit = FindControl<QLineEdit>(Body(), id);
  const std::string text = edit != nullptr ? edit->text().toStdString() : std::string();
  CDtmfData& dtmf = Dtmf();
  // Name edits are matched in order: pause code, dial number, paging code, ANI code, ANI PTT-off
  // code.
  if (msg == UM_NAME_EDITED) {
    const auto& paging = dtmf_ani::kPagingIds[Column()];
    const auto* code = std::find_if(std::begin(paging), std::end(paging), [id](const auto& p) { return p.code == id; });
    if (id == dtmf_ani::kPauseCode) {
      // Only the pause code's bits of pauseOptions change; the other bits are kept.
      dtmf.pauseOptions = static_cast<std::uint8_t>(
          dtmf_field::kPauseCode.bits.Put(dtmf.pauseOptions, static_cast<std::uint32_t>(PauseCharacterValue(text))));
    } else if (const int m = IndexOf(dtmf_ani::kDialIds, id); m >= 0) {
      dtmf.StoreDialNumber(m, text);
    } else if (code != std::end(paging)) {
      dtmf.StorePagingCode(static_cast<int>(code - std::begin(paging)), text);
    } else if (id == dtmf_ani::kAniCode) {
      dtmf.StoreAniCode(text);
    } else if (id == dtmf_ani::kAniPttOffCode) {
      dtmf.StoreAniPttOffCode(text);
    }
    // RecordsEdited follows every name edit, whichever box sent it.
    RecordsEdited();
  } else if (msg == UM_TEXT_EDITED) {
    if (const int m = IndexOf(dtmf_ani::kTagIds, id); m >= 0) {
      dtmf.StoreDialTag(m, text);
      RecordsEdited();
    }
  }
  // Every message returns 0.
  return 0;
}
