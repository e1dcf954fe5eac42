#include "warehouses/receiptacceptance.h"
#include "data/datamodule6.h"
#include "data/useraction.h"

namespace receiptacceptance {

const QString kNoAverage = QStringLiteral("Невозможно рассчитать среднюю цену: ТМЦ нет на складе, а количество в "
                                          "строке равно 0.\nСтрока не принята на склад.");

double averagePrice(double stockValue, double stockCount, double unitPrice, double quantity)
{
    return (stockValue + unitPrice * quantity) / (stockCount + quantity);
}

bool acceptLine(Connection* connection, qlonglong lineId, const std::function<void()>& reread)
{
    const QString line = QString::number(lineId);
    return runAction(
        connection,
        [&](UserAction& a) {
            // The line first: a second acceptance of it waits here and then finds it accepted.
            const ActionRows seen = a.lock(
                QStringLiteral("select l.id_gds, l.cnt_gds, l.price, l.accept, si.id_department from "
                               "stk_stocks.spec_in l, stk_stocks.stock_in si where si.id = l.id_stock_in and l.id = %1 "
                               "for update of l")
                    .arg(line));
            a.check(!seen.isEmpty() && !seen.value(0, QStringLiteral("accept")).toBool(), Refusal::changedElsewhere());
            const QString item = QString::number(seen.value(0, QStringLiteral("id_gds")).toLongLong());
            const QString warehouse = QString::number(seen.value(0, QStringLiteral("id_department")).toLongLong());
            const double quantity = seen.value(0, QStringLiteral("cnt_gds")).toDouble();
            const double unitPrice = seen.value(0, QStringLiteral("price")).toDouble();

            // The item's stock rows in the same order as every other action takes them, then the
            // item itself, which also serialises acceptances of an item that has no stock row yet;
            // then the rows again, now including any row committed while this action waited.
            const QString stockRows =
                QStringLiteral("select id, id_stock, count, price from stk_stocks.stock where id_ii = %1 order by id "
                               "for update")
                    .arg(item);
            a.lock(stockRows);
            a.lock(QStringLiteral("select id from cmn_inventory_items.inventory_items where id = %1 for update").arg(item));
            const ActionRows stock = a.lock(stockRows);

            // N is the item's whole count; its value is N times the unit price the rows share
            // (each row's own price times its count, should the rows ever differ).
            double count = 0, value = 0;
            bool warehouseHasRow = false;
            for (int r = 0; r < stock.size(); ++r) {
                const double rowCount = stock.value(r, QStringLiteral("count")).toDouble();
                count += rowCount;
                value += rowCount * stock.value(r, QStringLiteral("price")).toDouble();
                if (QString::number(stock.value(r, QStringLiteral("id_stock")).toLongLong()) == warehouse)
                    warehouseHasRow = true;
            }
            a.check(count + quantity != 0, {kNoAverage});
            const QString price = DataModule6->normalize_number(averagePrice(value, count, unitPrice, quantity));

            a.change(QStringLiteral("UPDATE stk_stocks.spec_in SET accept=true WHERE id=%1 and not accept").arg(line),
                     Refusal::changedElsewhere());
            if (warehouseHasRow)
                a.exec(QStringLiteral("UPDATE stk_stocks.stock SET count=count+") + DataModule6->normalize_number(quantity)
                       + QStringLiteral(", price=") + price + QStringLiteral(" WHERE id_stock=") + warehouse
                       + QStringLiteral(" AND id_ii=") + item);
            else
                a.exec(QStringLiteral("INSERT INTO stk_stocks.stock (id_stock, id_ii, count, price)VALUES(") + warehouse
                       + QStringLiteral(", ") + item + QStringLiteral(", ") + DataModule6->normalize_number(quantity) + QStringLiteral(", ")
                       + price + QStringLiteral(")"));
            a.exec(QStringLiteral("UPDATE stk_stocks.stock SET price=") + price + QStringLiteral(" WHERE id_ii=") + item);
            a.exec(QStringLiteral("UPDATE cmn_inventory_items.inventory_items set cost_price = ") + price
                   + QStringLiteral(" WHERE id=") + item);
        },
        reread);
}

} // namespace receiptacceptance
