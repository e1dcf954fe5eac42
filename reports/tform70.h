#pragma once
#include "app/forms.h"
#include "reports/reportform.h"

class QComboBox;
class QLabel;
class QSpinBox;
class Query;

// "Табель за месяц (70)": for a month, year and shift, a row per worker with the hours of each
// day from the timesheet, the month's hours and days worked, and a totals row. Weekends are
// shaded; a cell whose hours differ from the sum of that day's work records is marked red.
class TForm70 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm70(QWidget* parent = nullptr);

    static const char* const kTimesheetSql;

    QComboBox* ComboBox1; // month
    QSpinBox* SpinBox1;   // year
    QComboBox* ComboBox2; // shift: "Смена №1" … "Переработка", "Все смены"
    DbGrid* DBGrid1;
    QLabel* Label4;       // what the shading and the marks mean
    Query* timesheet;

    DbGrid* mainGrid() const override { return DBGrid1; }
    QString reportTitle() const override;
    QString reportPeriod() const override;

    // The shift the report was made for (1-4, 0 for all) and its month.
    int builtShift() const { return m_shift; }
    QDate builtMonth() const { return m_month; }
    // Whether day `day` of worker row `row` (from 0) is marked, and whether it is a weekend.
    bool isMarked(int row, int day) const;
    bool isWeekend(int day) const;
    // The cell colour the screen and the printout give a cell (grid column), invalid for none.
    QColor cellColor(int row, int column) const;

protected:
    void setDefaults() override;
    void build() override;
    QVector<Sheet> printedTables() const override;
    bool printedLandscape() const override { return true; }

private:
    int dayOfColumn(int column) const; // 0 for a column that is not a day

    int m_shift = 1;
    QDate m_month;
};

extern FormRef<TForm70> Form70;
