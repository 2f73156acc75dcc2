#pragma once
// The part of a dialog that scrolls on a small screen. It asks for the room
// to show its contents whole, so the dialog opens unscrolled where the
// screen has that room; a smaller screen shrinks the dialog
// (KeepDialogOnScreen) and this part scrolls, the buttons outside it in sight.
#include <QScrollArea>

class CWholeScrollArea : public QScrollArea {
public:
  explicit CWholeScrollArea(QWidget* parent);
  QSize sizeHint() const override;
};
