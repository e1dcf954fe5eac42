#include "orders/stockaction.h"
#include "data/datamodule6.h"
#include "data/useraction.h"

#include <QStringList>

namespace stockaction {

ActionRows lockStock(UserAction& action, const QVector<qlonglong>& items)
{
    QStringList ids;
    for (qlonglong id : items)
        if (id != 0 && !ids.contains(QString::number(id)))
            ids << QString::number(id);
    if (ids.isEmpty())
        return {};
    return action.lock(QStringLiteral("select id, id_stock, id_ii, count, reserve from stk_stocks.stock "
                                      "where id_ii in (%1) order by id for update")
                           .arg(ids.join(QLatin1Char(','))));
}

} // namespace stockaction
