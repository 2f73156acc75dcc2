#include "framework/WholeScrollArea.h"

#include <QDialog>
#include <QVBoxLayout>

CWholeScrollArea::CWholeScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
}

namespace {
// A window manager may round a window's size down to its size steps (two
// screen pixels at a scale of 1.5): the room asked for leaves it that.
constexpr int kRoundingSlack = 2;
}  // namespace

QSize CWholeScrollArea::sizeHint() const {
  if (widget() == nullptr) return QScrollArea::sizeHint();
  return widget()->sizeHint().grownBy(contentsMargins()) + QSize(kRoundingSlack, kRoundingSlack);
}

void LayOutSettingsAboveButtons(QDialog* dialog, QWidget* settings, QLayout* buttons) {
  auto* body = new QVBoxLayout(dialog);
  auto* scroll = new CWholeScrollArea(dialog);
  if (QLayout* own = settings->layout()) own->setContentsMargins(QMargins());
  // Measured now its controls are laid out.
  scroll->setWidget(settings);
  body->addWidget(scroll);
  body->addLayout(buttons);
  // Whole where the screen has the room, not at Qt's two thirds of the screen.
  dialog->resize(dialog->sizeHint());
}
