#pragma once
#include <QColor>

// Receipt orders and lines that still wait for acceptance are painted pink; others keep the
// grid's colours.
namespace receiptcolours {

inline QColor rowColour(bool waiting)
{
    return waiting ? QColor(255, 238, 238) : QColor();
}

} // namespace receiptcolours
