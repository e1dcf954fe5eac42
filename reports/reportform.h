#pragma once
#include "reports/reportprint.h"

#include <QDate>
#include <QDialog>

class Dataset;
class DatePicker;
class DbGrid;
class QHBoxLayout;
class Query;
struct GridColumn;
class QBoxLayout;
class QLayout;
class QPushButton;

// The frame the report screens share: a top panel with the report's inputs and "Сформировать",
// the report itself, and a bottom panel with "Печать" (print preview), "PDF", "Экспорт" (the
// main list to a spreadsheet, as Ctrl+E on any list) and "Выход" (the cancel button).
// A fixed dialog centred on the desktop.
class ReportForm : public QDialog {
    Q_OBJECT
public:
    QPushButton* Button1; // "Сформировать"
    QPushButton* Button2; // "Печать"
    QPushButton* Button3; // "PDF"
    QPushButton* Button4; // "Экспорт"
    QPushButton* Button5; // "Выход"

    void Button1Click(); // makes the report with the inputs as they are
    void Button2Click(); // print preview
    void Button3Click(); // save as PDF
    void Button4Click(); // the main list to a spreadsheet
    void Button5Click(); // closes the screen

    // What the menu does: the inputs at their defaults, the report made, the screen shown modally.
    void runFromMenu();

    // The report as it goes on paper: the factory, title, period, tables and picture.
    PrintedReport printed() const;
    // The list that "Экспорт" saves.
    virtual DbGrid* mainGrid() const = 0;
    // The title and period of the report last made (not of inputs changed since).
    virtual QString reportTitle() const = 0;
    virtual QString reportPeriod() const = 0;

protected:
    ReportForm(const char* name, const QString& caption, QWidget* parent);
    // Lays the screen out: `inputs` (left of "Сформировать"), then `body`, then the bottom panel
    // with `extraButtons` at its left; applies the window frame. Call once, last in the constructor.
    void finish(QLayout* inputs, QLayout* body, std::initializer_list<QWidget*> extraButtons = {});

    virtual void setDefaults() {}
    // A query of the screen's own, named as the screen calls it.
    Query* ownQuery(const char* name, const char* sql);
    // The period's inputs "С:" DateT1 and "по:" DateT2 (labels Label1, Label2) in a row, and
    // their default: the current month.
    QHBoxLayout* periodInputs(DatePicker*& from, DatePicker*& to);
    static void setCurrentMonth(DatePicker* from, DatePicker* to);
    // False, with the message, when the period ends before it begins.
    static bool checkPeriod(const QDate& from, const QDate& to);
    // Reads the report from the database with the inputs as they are; throws on failure.
    virtual void build() = 0;
    // What goes on paper besides the heading: the main list by default, landscape or not, a picture.
    virtual QVector<Sheet> printedTables() const;
    virtual bool printedLandscape() const { return false; }
    virtual QImage printedPicture() const { return {}; }
};

// A report's list over `rows`: named, its titles bold, as wide as its columns and `height` high,
// its totals row (the query's is_total) shaded.
DbGrid* reportGrid(QWidget* parent, const char* name, const QString& caption, Dataset* rows,
                   const QVector<GridColumn>& columns, int height);

// The sheet of a report's list, its totals row (the query's is_total) printed bold.
Sheet reportSheet(const DbGrid* grid);

// The first and the last day of the month of `day`.
QDate firstOfMonth(const QDate& day);
QDate lastOfMonth(const QDate& day);
// "с 01.03.2026 по 31.03.2026"
QString periodText(const QDate& from, const QDate& to);
