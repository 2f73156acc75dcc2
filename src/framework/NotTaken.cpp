/*
 * Keeps three dynamic Qt properties on a widget: whether the page wants it enabled, why the radio
 * does not take it, and the row label beside it. SetNotTaken and SetWantedEnabled combine the
 * first two, so a control is enabled only when wanted and its reason is empty. MarkNotTaken only
 * records the reason and tooltip, since a grid cell's enabled state is its binder's. A changed
 * reason tells the nearest enclosing CScrollablePage, which rebuilds its note later.
 */
#include "framework/NotTaken.h"

#include <QPointer>
#include <QVariant>

#include "framework/ScrollablePage.h"

namespace {

constexpr const char* kWanted = "rp58WantedEnabled";
constexpr const char* kReason = "rp58NotTaken";
constexpr const char* kLabel = "rp58RowLabel";

// A control never given a wanted state counts as wanted, because the property is then invalid.
bool Wanted(const QWidget* control) {
  const QVariant v = control->property(kWanted);
  return !v.isValid() || v.toBool();
}

QWidget* LabelOf(const QWidget* control) {
  return qobject_cast<QWidget*>(control->property(kLabel).value<QObject*>());
}

// The page holding the control says again what its marked controls share.
void TellPage(QWidget* control) {
  for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* page = dynamic_cast<CScrollablePage*>(w)) {
      page->NotTakenChanged();
      return;
    }
  }
}

void Apply(QWidget* control) {
  const QString reason = control->property(kReason).toString();
  control->setEnabled(Wanted(control) && reason.isEmpty());
  control->setToolTip(reason);
  // The label follows the reason only, not the page's wanted state.
  if (QWidget* label = LabelOf(control)) {
    label->setEnabled(reason.isEmpty());
    label->setToolTip(reason);
  }
  TellPage(control);
}

}  // namespace

void SetNotTaken(QWidget* control, const std::string& reason) {
  if (control == nullptr) return;
  const QString text = QString::fromStdString(reason);
  // A control never marked keeps its tooltip and state until the radio leaves something out.
  if (text.isEmpty() && !control->property(kReason).isValid()) return;
  control->setProperty(kReason, text);
  Apply(control);
}

bool IsNotTaken(const QWidget* control) {
  return control != nullptr && !control->property(kReason).toString().isEmpty();
}

void SetWantedEnabled(QWidget* control, bool enabled) {
  if (control == nullptr) return;
  // The reason is unchanged here, so the page is not told.
  control->setProperty(kWanted, enabled);
  control->setEnabled(enabled && !IsNotTaken(control));
}

void SetRowLabel(QWidget* control, QWidget* label) {
  if (control != nullptr) control->setProperty(kLabel, QVariant::fromValue<QObject*>(label));
}

void MarkNotTaken(QWidget* cell, const std::string& reason) {
  if (cell == nullptr) return;
  const QString text = QString::fromStdString(reason);
  cell->setToolTip(text);
  // The tooltip is rewritten every time, but an unchanged reason does not tell the page again.
  if (cell->property(kReason).toString() == text) return;
  cell->setProperty(kReason, text);
  TellPage(cell);
}

QString NotTakenReasonOf(const QWidget* control) {
  return control != nullptr ? control->property(kReason).toString() : QString();
}
