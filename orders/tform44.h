#pragma once
#include "app/forms.h"
#include <QDialog>

class LookupCombo;
class Query;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Ведение данных (44)": a new line of a production order: a product that has a process (from
// the items list as picker), its quantity and, for a product that is painted, the paint.
class TForm44 : public QDialog {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent = nullptr);

    int Tag = 0;
    qlonglong item_id = 0;     // the product
    int needs_paint = 0;       // the product's paint flag, 1 or 0
    qlonglong material_id = 0; // the source material of the picked process

    // The item picker's query: products with their processes, one row per process.
    static const char* const kItemsSql;

    Query* ral; // the paints
    QGroupBox* GroupBox1;
    QLineEdit* Edit2;     // "Изделие:"
    QPushButton* Button5; // "..."
    QLineEdit* Edit3;     // "Количество:"
    QLabel* Label2;       // the product's unit
    LookupCombo* LCB_ral; // "RAL:"
    QPushButton* Button1; // "Записать"
    QPushButton* Button2; // "Отмена"

    void Button5Click();
    void Button1Click();
};

extern FormRef<TForm44> Form44;
