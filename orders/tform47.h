#pragma once
#include "app/forms.h"
#include <QDialog>

class DbGrid;
class QLineEdit;
class QPushButton;

// "Потребность ТМЦ (47)": every hand-out row of material and paint over the shared `spec_out`.
// The ellipsis of "Склад отгрузки" names the warehouse a row is taken from; "Отгрузить" issues
// the current row's line: its operations are copied from the process, its rows are marked
// issued, its materials cost is stored and it goes into production (state 2).
class TForm47 : public QDialog {
    Q_OBJECT
public:
    explicit TForm47(QWidget* parent = nullptr);

    int Tag = 0;

    // Opens the screen as the raw-materials stock's "Расход" does: mode 0, `spec_out` opened,
    // "Отгрузить" visible, shown modally, `spec_out` closed afterwards.
    void showHandOut();

    DbGrid* DBGridEh1;
    QPushButton* Button1; // "Отгрузить"
    QLineEdit* Edit1;
    QPushButton* Button2; // "Выход"

    void Button1Click();
    void Button2Click();
    void DBGridEh1EditButtonClick();

    void done(int result) override;
};

extern FormRef<TForm47> Form47;
