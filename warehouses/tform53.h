#pragma once
#include "app/forms.h"
#include <QDialog>

class DbGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class Query;

// The receipt screen "Приход готовой продукци (53)" for the receipt order current in the
// receipt orders list. It has two faces: an order that holds lines shows them read-only; an
// empty order offers the finished order lines not yet received, which "Принять" (or a
// double-click) marks for receipt with the labour cost recorded on the shop floor and unmarks
// again, "Принять все" marks all of them, and "Сохранить" receives the marked lines into the
// order's warehouse as one action.
class TForm53 : public QDialog {
    Q_OBJECT
public:
    explicit TForm53(QWidget* parent = nullptr);

    // Received lines of a filled order, and finished lines offered to an empty one.
    Query* spec_in;
    Query* app_spec_in;

    QGroupBox* GroupBox1;
    QLineEdit* date_in;     // "Дата:"
    QLineEdit* jp_caption;  // "Подразделение:"
    QLineEdit* dep_caption; // "Склад отгрузки:"
    DbGrid* DBGridEh1;      // finished lines
    DbGrid* DBGridEh2;      // received lines
    QPushButton* Button1;   // "Принять"
    QPushButton* Button2;   // "Принять все"
    QPushButton* Button3;   // "Сохранить"
    QPushButton* Button4;   // "Отмена"
    QLineEdit* Edit2;

    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Re-reads the finished lines and goes back to the row number it had.
    void rereadLines();
    // After a save: the stock lists that show the received goods, and the orders list with the
    // order still current.
    void rereadAfterSave(qlonglong orderId);
    // The finished-goods stock screen's list (its own dataset).
    void rereadFinishedGoodsStock();
};

extern FormRef<TForm53> Form53;
