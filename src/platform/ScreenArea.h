#pragma once
// The part of the screen a window may take: the screen's available geometry
// (without panels and docks). Tests give another.
#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

// The available area of the window's screen, or the one set below.
QRect AvailableScreenArea(const QWidget* window);
// Stands in for every screen's available area; a null rectangle restores them.
void SetAvailableScreenArea(const QRect& area);

// The frame (title bar and borders) the window manager has put around the
// window, as it tells it: null while the window is not framed. A window
// manager may declare its frame only after the window first shows, and the
// platform's guess until then can be a pixel or more off. At a fractional
// scale each side counts a pixel more than the platform's rounded one. A
// test gives another, as the platform would.
QMargins WindowFrame(const QWidget* window);
// Stands in for every window's frame; nullopt restores the platform's.
void SetWindowFrame(std::optional<QMargins> frame);

// The largest size of the window whose frame (title bar and borders) the
// available area holds.
QSize AvailableClientSize(const QWidget* window);

// The frame the window will have: its own once shown (none without a window
// manager), else that of the shown window it belongs to; while no window has
// shown, room for the frame of any usual window manager.
QMargins ExpectedFrameMargins(const QWidget* window);

// For a dialog about to show (the application object calls it for every
// window after its show event, once the dialog has placed itself): one
// larger than the area shrinks as far as its layout lets it, then it moves
// onto the area; one still wider or taller keeps its push buttons on it and
// as much of itself as the area holds. Other windows stay.
void KeepDialogOnScreen(QWidget* window);
