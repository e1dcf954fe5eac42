#pragma once
#include "app/forms.h"
#include "reports/reportform.h"

class QLabel;
class Query;

// "Работы за период (72)": one worker's work records of a period with the journal's figures,
// opened from the piecework report.
class TForm72 : public ReportForm {
    Q_OBJECT
public:
    explicit TForm72(QWidget* parent = nullptr);

    static const char* const kRecordsSql;

    QLabel* Label1; // the worker and the period
    DbGrid* DBGrid1;
    Query* records;

    // Reads the worker's records of the period and shows them modally.
    void showRecords(int workerId, const QString& workerName, const QDate& from, const QDate& to);

    DbGrid* mainGrid() const override { return DBGrid1; }
    QString reportTitle() const override;
    QString reportPeriod() const override;

protected:
    void build() override;

private:
    int m_worker = 0;
    QString m_name;
    QDate m_from;
    QDate m_to;
};

extern FormRef<TForm72> Form72;
