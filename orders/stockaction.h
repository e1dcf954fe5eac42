#pragma once
#include <QString>
#include <QVector>

struct ActionRows;
class UserAction;

// Pieces every action that moves stock shares: the reserve, the warehouse choice, the issue,
// the work record's write-off and the clearing of works.
//
// The figures they keep:
//   * count: what a warehouse holds of an item;
//   * reserve: one figure per item, carried by every stock row of the item: the needs booked
//     for order lines and not yet written off;
//   * a hand-out row's written_off: what of it has left its warehouse's count.
namespace stockaction {

// Locks the given items (0 ids are skipped), then every stock row of them, each in id order
// as on every workstation, and returns the stock rows with id, id_stock, id_ii, count and
// reserve. Holding the item also keeps a new stock row of it from appearing meanwhile.
ActionRows lockStock(UserAction& action, const QVector<qlonglong>& items);

// Refuses the action with `refusal` unless warehouse `warehouse` can still give `quantity`
// (an exact SQL number expression) of `item`: its count less what was issued from it and
// not yet written off.
void requireFree(UserAction& action, qlonglong warehouse, qlonglong item, const QString& quantity,
                 const QString& refusal);

// Takes `quantity` (an exact SQL number expression, evaluated once) of hand-out row
// `handOutRow`'s item off the count of the row's warehouse and off the reserve of every stock
// row of the item, and adds it to the row's written_off. A count that would go below zero
// refuses the action with a message naming the warehouse and what is missing. The caller
// holds the item's locks (lockStock).
void writeOff(UserAction& action, qlonglong handOutRow, const QString& quantity);

// Undoes writeOff for a hand-out row: what it wrote off goes back to its warehouse's count
// (into a new stock row when the old one is gone) and to the reserve of every stock row of the
// item; written_off is 0 again. The caller holds the item's locks.
void giveBack(UserAction& action, qlonglong handOutRow);

} // namespace stockaction
