#pragma once
// A setting the radio does not take (its memory map says no send writes
// where the data keeps it) is shown disabled, its label greyed with it, and
// says why in its tooltip and its label's, whatever the page's own rules
// want of it: the page says what it wants through SetWantedEnabled, and a
// control is enabled only when it is wanted and the radio takes it. The
// value stays in the data as it was. The page that holds the control says
// once, on a note line of its own, what its marked controls have in common.
#include <QWidget>
#include <string>

// Marks the control (and the row label the form put beside it) as one the
// radio does not take, with the reason; an empty reason: the radio takes it.
void SetNotTaken(QWidget* control, const std::string& reason);
bool IsNotTaken(const QWidget* control);
// The page's own enable rule for a control.
void SetWantedEnabled(QWidget* control, bool enabled);
// The label a settings form put beside a control, so a row greys as one.
void SetRowLabel(QWidget* control, QWidget* label);
// Marks a grid cell, whose look its binder keeps, as one the radio does not
// take: the reason in its tooltip; an empty reason: the radio takes it.
void MarkNotTaken(QWidget* cell, const std::string& reason);
// The reason a control or cell was marked with; empty when the radio takes it.
QString NotTakenReasonOf(const QWidget* control);
