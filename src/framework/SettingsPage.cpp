/*
 * Builds a settings page from its row and box tables and keeps its lists in step with the records.
 * OnInitDialog resets the binder and the extra row controls, lays each box out through one
 * CSettingsForm, binds plain rows itself and hands every other kind to BuildCustomRow, then
 * refreshes. Each refresh refills and reselects every bound list, then marks the rows the
 * configured radio does not take. closing_ keeps show and hide events from refreshing once the
 * window starts to go, and OnDestroyWindow drops the bindings to lists that are going.
 */
#include "framework/SettingsPage.h"

#include "framework/NotTaken.h"
#include "model/RadioTakes.h"
#include "platform/ControlIds.h"

CSettingsPage::CSettingsPage(Family family, int templateId, QSize templateSize, int fontPoints)
    : CScrollablePage(templateId, templateSize, nullptr, fontPoints), family_(family) {}

bool CSettingsPage::OnInitDialog() {
  CScrollablePage::OnInitDialog();
  closing_ = false;
  bold_ = font();
  bold_.setWeight(QFont::Bold);
  // Cleared before building: a window built again would otherwise keep bindings and row controls
  // of the previous window's lists.
  binder_.Clear();
  rowControls_.clear();
  BuildRows();
  RefreshFromData();
  return true;
}

void CSettingsPage::BuildRows() {
  CSettingsForm form(*this, bold_, metrics_);
  for (const FamilyBox& box : boxes_) {
    // A box with x < 0 starts no column, so its rows go on below the box before.
    if (box.column.x >= 0) form.Column(box.column.x, box.column.y, box.column.width);
    if (box.heading != nullptr) form.BeginGroup(box.id, box.heading);
    for (const FamilyRow& row : rows_) {
      if (row.box != box.box) continue;
      if (row.kind != 0) {
        BuildCustomRow(row, form);
        continue;
      }
      auto* combo = form.Row<QComboBox>(row.labelId, row.label, row.id, row.hidden);
      BindChoice(combo, row);
    }
    if (box.heading != nullptr) form.EndGroup();
  }
}

void CSettingsPage::BindChoice(QComboBox* combo, const FamilyRow& row, std::function<void()> afterStore) {
  binder_.Bind({combo, row.choices, row.fallback, row.field(), row.group, std::move(afterStore)});
}

void CSettingsPage::RefreshFromData() {
  // With no window there are no lists to fill or mark.
  if (!HasWindow()) return;
  binder_.Refresh();
  ShowWhatTheRadioTakes();
}

void CSettingsPage::ShowWhatTheRadioTakes() const {
  // Asked at every refresh: the configuration, the family shown and the
  // data's product code may all have changed since the last one.
  for (const FamilyRow& row : rows_) {
    if (row.place.count <= 0) continue;
    const std::string reason = WhyRadioDoesNotTake(family_, row.place);
    SetNotTaken(FindControl<QWidget>(Body(), row.id), reason);
    for (const auto& [id, control] : rowControls_)
      if (id == row.id) SetNotTaken(control.data(), reason);
  }
}

void CSettingsPage::OnDestroyWindow() {
  closing_ = true;
  binder_.Clear();
  rowControls_.clear();
}

void CSettingsPage::showEvent(QShowEvent* event) {
  CScrollablePage::showEvent(event);
  // Both showing and hiding refresh, unless the window is closing and its lists are going.
  if (!closing_) RefreshFromData();
}

void CSettingsPage::hideEvent(QHideEvent* event) {
  CScrollablePage::hideEvent(event);
  if (!closing_) RefreshFromData();
}
