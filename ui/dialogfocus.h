#pragma once

class QWidget;

// Where the keyboard starts in a form: when the form is shown, the focus goes to its first input
// still to fill, in tab order: an empty text box, a lookup list with nothing chosen, or, for an
// empty box that only a picker fills, the picker's "..." button beside it. Search boxes (named
// "Поиск") are not inputs to fill, and a form whose list comes before any input to fill (a list
// screen) starts on its list. A form with nothing left to fill keeps Qt's own choice.
//
// After a picker's "..." button has done its work, the focus goes to the box it filled when that
// box takes the focus, so that Tab goes on from there.
namespace dialogfocus {

// The widget that gets the focus when the form is shown, or null.
QWidget* firstToFill(QWidget* form);

// Makes the form follow these rules each time it is shown (the common window frame does this
// for every form).
void install(QWidget* form);

} // namespace dialogfocus
