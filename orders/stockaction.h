#pragma once
#include <QString>
#include <QVector>

struct ActionRows;
class UserAction;

// Pieces the reserve, the warehouse choice and the issue of materials share.
namespace stockaction {

// Locks every stock row of the given items (0 ids are skipped), in id order as on every
// workstation, and returns them with id, id_stock, id_ii, count and reserve.
ActionRows lockStock(UserAction& action, const QVector<qlonglong>& items);

} // namespace stockaction
