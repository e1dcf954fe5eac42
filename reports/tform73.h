#pragma once
#include "app/forms.h"
#include "reports/reportform.h"

#include <QMap>

class DatePicker;
class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class Query;

// "Выпуск продукции (73)": for a period, per product and operation the quantity made, the
// defects and the labour cost; the finished goods received into stock with their cost; and a
// chart of the pieces finished per day (work on the last operation of a process). Logins that
// may not see pay get the lists without their money columns.
class TForm73 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm73(QWidget* parent = nullptr);

    static const char* const kOperationsSql;
    static const char* const kReceivedSql;
    static const char* const kDailySql;

    DatePicker* DateT1;
    DatePicker* DateT2;
    DbGrid* DBGrid1; // per product and operation
    DbGrid* DBGrid2; // received into stock
    QChartView* Chart1;
    QLabel* Label3;
    QLabel* Label4;
    Query* operations;
    Query* received;
    Query* daily;

    DbGrid* mainGrid() const override { return DBGrid1; }
    QString reportTitle() const override;
    QString reportPeriod() const override;

    // The chart's figures: pieces finished per day of the period last made (every day, 0 when none).
    const QMap<QDate, double>& finishedPerDay() const { return m_perDay; }

protected:
    void setDefaults() override;
    void build() override;
    QVector<Sheet> printedTables() const override;
    QImage printedPicture() const override;

private:
    void showMoneyColumns();
    void fillChart();

    QDate m_from;
    QDate m_to;
    QMap<QDate, double> m_perDay;
};

extern FormRef<TForm73> Form73;
