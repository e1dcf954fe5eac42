#pragma once
#include "app/forms.h"
#include "reports/reportform.h"

class DatePicker;
class LookupCombo;
class QLabel;
class Query;

// "Сдельная оплата (71)": for a period and optionally a department, per worker the number of
// work records, pieces made, defects, hours and the piecework pay (the journal's "Итого (р.)"
// summed), with a totals row. Opening a worker's row (double-click or "Работы") lists his
// records of the period (TForm72).
class TForm71 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm71(QWidget* parent = nullptr);

    static const char* const kPieceworkSql;
    static const char* const kDepartmentsSql;

    DatePicker* DateT1;   // from
    DatePicker* DateT2;   // to
    LookupCombo* LCB_department;
    DbGrid* DBGrid1;
    QPushButton* Button6; // "Работы"
    QLabel* Label4;
    Query* piecework;
    Query* departments;

    DbGrid* mainGrid() const override { return DBGrid1; }
    QString reportTitle() const override;
    QString reportPeriod() const override;

    void Button6Click(); // the current worker's records
    void DBGrid1DblClick();

protected:
    void setDefaults() override;
    void build() override;

private:
    QDate m_from;
    QDate m_to;
    QString m_department;
};

extern FormRef<TForm71> Form71;
