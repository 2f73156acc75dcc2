#pragma once
// The screens the program meets on a technician's laptop, as the available
// area a window may take (panels off), in the program's own pixels.
#include <QApplication>
#include <QRect>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

struct LaptopScreen {
  const char* name;
  QRect area;
  bool roomy;  // every window shows whole; on the others its buttons show
};

inline const LaptopScreen kLaptopScreens[] = {
    {"1280x720, 40 px panel", QRect(0, 0, 1280, 680), true},
    {"1366x768, 40 px panel", QRect(0, 0, 1366, 728), true},
    // 144 dpi: the program scales by 1.5; the panel is 40 screen pixels.
    {"1280x1024 at 144 dpi, panel", QRect(0, 0, 853, 656), true},
    {"640x480", QRect(0, 0, 640, 480), false},
};

// The control lies in the area, and none of it is clipped by what holds it.
inline bool WholeInSight(const QWidget* w, const QRect& area) {
  return w->isVisible() && area.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())) &&
         w->visibleRegion().boundingRect() == w->rect();
}

// What scrolls in the window shows whole (no scroll bar), its controls side
// by side, none laid over another.
inline bool ScrolledPartsWhole(const QWidget* window) {
  for (const QScrollArea* scroll : window->findChildren<QScrollArea*>()) {
    if (scroll->horizontalScrollBar()->maximum() != 0 || scroll->verticalScrollBar()->maximum() != 0) return false;
    if (scroll->widget() == nullptr) continue;
    const QList<QWidget*> shown = scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* a : shown)
      for (const QWidget* b : shown)
        if (a != b && a->isVisible() && b->isVisible() && a->geometry().intersects(b->geometry())) return false;
  }
  return true;
}

// Drags each scroll bar of the window to its end, as a user looking for the
// last of what scrolls does.
inline void ScrollToTheEnd(QWidget& window) {
  for (QScrollArea* scroll : window.findChildren<QScrollArea*>()) {
    for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()}) bar->setValue(bar->maximum());
  }
  QApplication::processEvents();
}
