#pragma once
// The part of a dialog that scrolls on a small screen. It asks for the room
// to show its contents whole, so the dialog opens unscrolled where the
// screen has that room; a smaller screen shrinks the dialog
// (KeepDialogOnScreen) and this part scrolls, the buttons outside it in sight.
#include <QScrollArea>

class QDialog;
class QLayout;

class CWholeScrollArea : public QScrollArea {
public:
  explicit CWholeScrollArea(QWidget* parent);
  QSize sizeHint() const override;
};

// Lays `dialog` out as its settings above its buttons: `settings`, its
// controls laid out in it, in a CWholeScrollArea and the `buttons` under it,
// the dialog sized to show them whole. On a screen too short or narrow for
// them the settings scroll and the buttons stay in sight.
void LayOutSettingsAboveButtons(QDialog* dialog, QWidget* settings, QLayout* buttons);
