#include "framework/WholeScrollArea.h"

CWholeScrollArea::CWholeScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
}

QSize CWholeScrollArea::sizeHint() const {
  return widget() != nullptr ? widget()->sizeHint().grownBy(contentsMargins()) : QScrollArea::sizeHint();
}
