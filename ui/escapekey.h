#pragma once

class QAbstractButton;
class QWidget;

namespace escapekey {

// Esc without modifiers on `form` (what its widgets let pass) clicks `exit` instead of
// merely rejecting the dialog, so that what the exit button does on leaving happens on Esc
// too.
void clicks(QWidget* form, QAbstractButton* exit);

} // namespace escapekey
