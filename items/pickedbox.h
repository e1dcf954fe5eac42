#pragma once
#include <QLineEdit>

// A box that shows what a picker ("...") chose: it takes no typing and no focus, like a
// disabled box, but its text stays as legible as any other's in every style.
inline void makePickedBox(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}
