#pragma once
#include "app/forms.h"
#include <QDialog>

class DbGrid;
class Query;
class QLineEdit;
class QPushButton;

// "Ведение спецификаций (38)": the lines of one raw-material receipt order, pink until accepted.
// "Добавить" opens the line dialog, "Удалить" deletes a line not yet accepted, a double-click
// accepts the current line into stock.
class TForm38 : public QDialog {
    Q_OBJECT
public:
    explicit TForm38(QWidget* parent = nullptr);

    qlonglong order_id = 0; // the receipt order whose lines are shown; set by the orders list
    Query* spec_in;         // its lines; parameter :id_stock_in

    // Header, read-only, from the current row of the receipt orders list.
    QLineEdit* DBEdit1; // "Номер:"
    QLineEdit* DBEdit2; // "Дата:"
    QLineEdit* DBEdit3; // "Контрагент:"
    QLineEdit* DBEdit4; // "Сопроводит. док-т:"
    QLineEdit* DBEdit5; // the warehouse, under "Спецификация:"

    DbGrid* DBGridEh1;
    QLineEdit* Edit2;     // no action
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Удалить"
    QPushButton* Button3; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void DBGridEh1DblClick();

    static const QString kAcceptedLine;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void fillHeader();
    // Re-reads the lines and goes back to the row number (when there are rows).
    void rereadLines(int recNo);
};

extern FormRef<TForm38> Form38;
