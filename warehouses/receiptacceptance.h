#pragma once
#include <QString>
#include <functional>

class Connection;

// Acceptance of a raw-material receipt line into stock, as one user action: the quantity goes
// onto the receiving warehouse's stock row of the item, and the item's new average unit price
// over all its stock is given to every stock row of the item and to its cost price.
namespace receiptacceptance {

// The refusal when no average can be computed: nothing of the item in stock and a quantity of 0.
extern const QString kNoAverage;

// Accepts line `lineId` of stk_stocks.spec_in. Everything happens in one transaction under
// locks on the line, the item and its stock rows (in that order), on figures read under those
// locks, computed exactly by the server.
// A line already accepted (or deleted) elsewhere, or one that cannot be priced, is refused:
// its message is shown, `reread` runs and false is returned. Database errors propagate.
bool acceptLine(Connection* connection, qlonglong lineId, const std::function<void()>& reread = {});

} // namespace receiptacceptance
