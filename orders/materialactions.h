#pragma once
#include <QtGlobal>
#include <functional>

// The user actions of the reserve and hand-out of materials, each one transaction (see
// data/useraction.h) in the one lock order of every stock action: the order line (or hand-out
// row), then the items, then their stock rows by id. A refusal shows its message and runs
// `reread`; the result says whether the action was committed.
namespace materials {

// "Резерв": books line `lineId`'s own material and paint on every stock row of them, makes its
// hand-out rows and moves the line from state 0 to 1.
bool reserveLine(qlonglong lineId, const std::function<void()>& reread = {});

// "Выбрать" of the warehouse dialog: hand-out row `handOutRow` is to be taken from `warehouse`,
// which must still be able to give its quantity.
bool chooseWarehouse(qlonglong handOutRow, qlonglong warehouse, const std::function<void()>& reread = {});

// "Отгрузить" on hand-out row `handOutRow` of line `lineId`: the operations are copied to the line, its rows are
// issued, its materials cost stored, the paint written off, and the line goes from state 1 to 2.
bool issueLine(qlonglong handOutRow, qlonglong lineId, const std::function<void()>& reread = {});

// The refusal of a warehouse that cannot give a row's quantity.
extern const char* const kNotEnough;

} // namespace materials
