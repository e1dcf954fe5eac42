#pragma once
#include "reports/sheet.h"

#include <QImage>
#include <QString>
#include <QVector>

class QPrinter;
class QWidget;

// A report on paper: on the first page the factory's name, the report's title, its period and
// when it was printed; then its tables (titles repeated on every page) and a picture (a chart);
// at the foot of every page "Страница N из M". A4, portrait or landscape.
struct PrintedReport {
    QString factory;   // the factory's name (the counterparty with id 1)
    QString title;
    QString period;
    bool landscape = false;
    QVector<Sheet> tables;
    QImage picture;    // printed after the tables when set
};

namespace reportprint {

// Lays the report out on the printer's pages and paints them. Returns the number of pages.
int paint(QPrinter* printer, const PrintedReport& report);

// Qt's print preview, from which the report can be printed.
void preview(QWidget* parent, const PrintedReport& report);

// Writes the report as a PDF file.
void savePdf(const PrintedReport& report, const QString& path);

// Asks for a file name and writes the PDF there; a written file is reported.
void askAndSavePdf(QWidget* parent, const PrintedReport& report);

// The factory's name as reports print it (empty when the database has none).
QString factoryName();

} // namespace reportprint
