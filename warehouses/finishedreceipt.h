#pragma once
#include <QString>
#include <QVector>
#include <functional>

// An order line marked for receipt, as the receipt screen lists it.
struct MarkedLine {
    qlonglong id = 0;
    QString product; // the item's name, for messages
    qlonglong order = 0;
};

// Receives the marked lines into receipt order `orderId` as one user action, line after line in
// the given order: a receipt line per order line, the quantity added to the order's warehouse,
// the item's new average unit cost with its labour and materials parts given to every stock row
// of the item and to its cost price, the order line received (1 -> 2, refused unless it is still
// marked and finished) and its work records closed ("ok").
//
// Locks, in the same order on every workstation: the receipt order, the order lines, the items,
// the items' stock rows. The order must still exist and be empty. A line that cannot be priced
// (nothing held and a quantity of 0) refuses the whole save with its own message. Either every
// line is received or none; `reread` runs after a refusal. True when the save was committed.
bool receiveFinishedLines(qlonglong orderId, const QVector<MarkedLine>& lines, const std::function<void()>& reread);

// The refusal of a line that cannot be priced.
QString unpricedLineMessage(const MarkedLine& line);
