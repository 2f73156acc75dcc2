#include "platform/ScreenArea.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {
QRect g_area;
std::optional<QMargins> g_frame;

// How far to move the span [first, last] of what must show into [low, high];
// a span longer than that keeps its start in.
int ShiftInto(int first, int last, int low, int high) {
  if (first < low || last - first > high - low) return low - first;
  if (last > high) return high - last;
  return 0;
}

// What must show of a dialog larger than the area along one axis: its buttons
// and what lies between them and the nearer edge (the margin around them).
int ShiftButtonsInto(int first, int last, int frameFirst, int frameLast, int low, int high) {
  if (first + last >= frameFirst + frameLast) return ShiftInto(first, frameLast, low, high);
  return ShiftInto(frameFirst, last, low, high);
}

// The window frame around a window's client area. A window not yet framed
// by the window manager (it frames a window as it first shows) is given the
// frame of the window it belongs to.
QMargins FrameMargins(const QWidget* window) {
  for (const QWidget* w = window; w != nullptr; w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
    if (const QMargins frame = WindowFrame(w); !frame.isNull()) return frame;
  }
  return QMargins();
}

// Room for the frame of a window when no window has been framed yet: more
// than the title bars and borders the usual window managers draw (20 to 30
// pixels above, 1 to 5 around).
constexpr QMargins kUnframedAllowance(10, 40, 10, 10);

// Where the window will lie with its frame.
QRect FramedGeometry(const QWidget* window) { return window->geometry().marginsAdded(FrameMargins(window)); }

// The dialog's own push buttons, in screen coordinates; empty without any.
QRect ButtonsOf(const QWidget* dialog) {
  QRect buttons;
  for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->window() == dialog && b->isVisibleTo(dialog)) buttons |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
  }
  return buttons;
}
}  // namespace

QRect AvailableScreenArea(const QWidget* window) {
  if (!g_area.isNull()) return g_area;
  const QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void SetAvailableScreenArea(const QRect& area) { g_area = area; }

QMargins WindowFrame(const QWidget* window) {
  const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  if (handle == nullptr) return QMargins();
  const QMargins frame = g_frame ? *g_frame : handle->frameMargins();
  // At a scale that is no whole number the frame and the screen's area come
  // in the program's pixels rounded to the nearest, each up to half a pixel
  // short: a pixel more on each side keeps the frame on the screen.
  const qreal ratio = handle->devicePixelRatio();
  if (ratio == std::floor(ratio)) return frame;
  const auto more = [](int side) { return side > 0 ? side + 1 : side; };
  return QMargins(more(frame.left()), more(frame.top()), more(frame.right()), more(frame.bottom()));
}

void SetWindowFrame(std::optional<QMargins> frame) { g_frame = frame; }

QSize AvailableClientSize(const QWidget* window) {
  return AvailableScreenArea(window).size().shrunkBy(FrameMargins(window));
}

QMargins ExpectedFrameMargins(const QWidget* window) {
  // A window manager frames a window as it first shows it; until then the
  // platform can only guess.
  for (const QWidget* w = window; w != nullptr; w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
    if (const QWindow* handle = w->windowHandle(); handle != nullptr && handle->isVisible()) return WindowFrame(w);
  }
  return kUnframedAllowance;
}

void KeepDialogOnScreen(QWidget* window) {
  if (window == nullptr || !window->isWindow() || qobject_cast<QDialog*>(window) == nullptr) return;
  const QRect area = AvailableScreenArea(window);
  if (area.isEmpty()) return;
  // Larger than the area: as small as its layout lets it be. Moving it alone
  // would put its title bar above the area, where no window manager lets a
  // window go, and leave the rest below it.
  const QSize room = AvailableClientSize(window);
  if (window->width() > room.width() || window->height() > room.height()) window->resize(window->size().boundedTo(room));
  const QRect frame = FramedGeometry(window);
  // First the whole dialog as far as the area holds it, then its buttons.
  QPoint shift(ShiftInto(frame.left(), frame.right(), area.left(), area.right()),
               ShiftInto(frame.top(), frame.bottom(), area.top(), area.bottom()));
  const QRect buttons = ButtonsOf(window);
  if (!buttons.isEmpty()) {
    const QRect placed = frame.translated(shift);
    const QRect keep = buttons.translated(shift);
    if (frame.width() > area.width())
      shift.rx() +=
          ShiftButtonsInto(keep.left(), keep.right(), placed.left(), placed.right(), area.left(), area.right());
    if (frame.height() > area.height())
      shift.ry() +=
          ShiftButtonsInto(keep.top(), keep.bottom(), placed.top(), placed.bottom(), area.top(), area.bottom());
  }
  if (shift.isNull()) return;
  window->move(window->pos() + shift);
}
