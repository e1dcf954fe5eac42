#pragma once
#include <QIcon>

class QWidget;

// The program's window icon "Icon_1", drawn once.
QIcon appIcon();

// The common window frame every form gets on creation: the icon, a single fixed border and no
// minimize or maximize button (the close button stays), and the focus on the first input to fill
// when shown (ui/dialogfocus.h). Call it once the form's layout is set:
// the form keeps the size its layout asks for, or, on a screen with less room, shrinks to the
// room with its lists scrolling. `centred` places it in the middle of the screen.
void applyWindowFrame(QWidget* form, bool centred = false);

// The same frame with a fixed client size in pixels (bounded by the screen's room).
void applyWindowFrame(QWidget* form, int width, int height, bool centred = false);

// Moves a window to the middle of the screen it is on.
void centreOnScreen(QWidget* form);
