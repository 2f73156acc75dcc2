#include "framework/WholeScrollArea.h"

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
