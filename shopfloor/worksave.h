#pragma once
#include <QDate>
#include <QString>
#include <functional>

class TDataModule6;

// The two saves of the work record dialog, each one user action: everything it writes lands
// together or not at all.
namespace worksave {

// What the dialog hands to the add save: the chosen line, its next operation as the screen
// showed it, the worker and the typed figures.
struct NewRecord {
    qlonglong workerId = 0;
    qlonglong itemId = 0;
    qlonglong orderId = 0;
    qlonglong lineId = 0;
    qlonglong tpId = 0;          // process of the next operation
    qlonglong operationId = 0;   // the next operation
    QString quantityText;        // as typed: comma or point
    QString priceText;           // the final price as it goes into SQL
    QString defectsText;
    QString timeText;
    QDate date;
    int shift = 1;
};

struct AddResult {
    bool saved = false;
    qlonglong recordId = 0;
    qlonglong materialItemId = 0;
};

// Inserts the record, advances the line and its operation, finishes the line after its last
// operation, writes the material off when the first operation is recorded and recomputes the
// worker's timesheet cell. The line is locked first and the quantity re-checked against what
// its operation still lacks; a refusal shows its message and calls `reread`.
AddResult addRecord(TDataModule6* dm, const NewRecord& record, const std::function<void()>& reread = {});

// The worker and hours of a record as the dialog read them.
struct SeenRecord {
    qlonglong workerId = 0;
    QString timeText;
};

// Gives an existing record (not yet received) another worker and hours, and recomputes the
// timesheet cells of the record's day for the former and the new worker. Refused (another
// workstation changed it first) unless the record still has the worker and hours it was read
// with.
bool changeRecord(TDataModule6* dm, qlonglong recordId, qlonglong workerId, const QString& timeText,
                  const SeenRecord& seen, const std::function<void()>& reread = {});

// The quantity box's text as a number: comma or point as decimal mark. Throws DbError when
// the text is not a number (an empty one included).
double quantityValue(const QString& text);

// A figure as the dialog shows it: general format, up to 15 significant digits, comma mark.
QString shownNumber(double value);
// The price as it goes into SQL: rounded to four decimals (ties to even), general format,
// point mark.
QString priceSqlText(double price);

} // namespace worksave
