#pragma once
#include "app/forms.h"
#include <QDialog>

class DbGrid;
class Query;
class QLineEdit;
class QPushButton;

// "Ведение данных (42)": the lines of one production order. New lines (state 0) are shown in
// light red; a line is added in the line dialog and deleted while it is new. Lines cannot be
// changed.
class TForm42 : public QDialog {
    Q_OBJECT
public:
    explicit TForm42(QWidget* parent = nullptr);

    int Tag = 0;
    qlonglong order_id = 0; // the order whose lines are shown

    Query* app_spec;
    DbGrid* DBGridEh1;
    // The order's header, from the orders list's current row.
    QLineEdit* DBEdit1; // "Номер:"
    QLineEdit* DBEdit2; // "Дата пр-ва:"
    QLineEdit* DBEdit3; // "Контрагент:"
    QLineEdit* DBEdit4; // "Дата отгр.:"
    QLineEdit* DBEdit5; // "Исполнитель:"
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Удалить"
    QLineEdit* Edit2;
    QPushButton* Button3; // "Выход"

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm42> Form42;
