#pragma once
#include "app/forms.h"
#include <QDialog>

class DbGrid;
class QLineEdit;
class QPushButton;

// "Резерв ТМЦ (48)": the lines of one product over the shared `app_spec`, with their needs of
// material and paint and what the stock holds. "Резерв" books a new line's material and paint
// on the stock rows, makes its two hand-out rows and moves the line to state 1.
class TForm48 : public QDialog {
    Q_OBJECT
public:
    explicit TForm48(QWidget* parent = nullptr);

    // Opens the screen on the lines of product `productId`: sets `:ii_id` of the shared
    // `app_spec`, opens it, shows the screen modally and closes `app_spec` afterwards.
    // Current production opens the screen this way.
    void showForProduct(qlonglong productId);

    QLineEdit* DBEdit1;    // the product
    QLineEdit* DBEdit2;    // the source material
    DbGrid* DBGridEh1;
    QPushButton* Button1;  // "Резерв"
    QLineEdit* Edit2;
    QPushButton* Button2;  // "Выход"

    void Button1Click();
    void Button2Click();

private:
    void showCurrentLine();
};

extern FormRef<TForm48> Form48;
