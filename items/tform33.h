#pragma once
#include "app/forms.h"
#include <QDialog>

class Dataset;
class DbGrid;
class Query;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Список операций (33)": one technological process, its header (product, name, source
// material) and its operations in order, with the process price. A new process is first
// saved with its header; only then can operations be added.
class TForm33 : public QDialog {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

    int Tag = 0;              // 1 new process, 11 new process for a given product, 0 existing
    qlonglong process_id = 0; // 0 while a new process is not saved
    qlonglong product_id = 0;
    qlonglong material_id = 0;
    // The header texts as last loaded or saved: a save is offered only when one differs.
    QString saved_product_name;
    QString saved_process_name;
    QString saved_material_name;

    QGroupBox* GroupBox1;
    QLineEdit* Edit2;     // "Изделие:"
    QPushButton* Button5; // product picker
    QLineEdit* Edit3;     // "Наименование ТП:"
    QLineEdit* Edit4;     // "Исходный ТМЦ:"
    QPushButton* Button7; // source material picker
    QLabel* DBText1;      // the process price after "Итого:"
    QPushButton* Button6; // "Сохранить"
    DbGrid* DBGrid1;      // the operations
    QPushButton* Button1; // "Добавить"
    QPushButton* Button2; // "Изменить"
    QPushButton* Button3; // "Удалить"
    QLineEdit* Edit1;
    QPushButton* Button4; // "Сохранить и выйти"
    QPushButton* Button8; // "Отмена"

    Query* full_price; // the process price
    Query* insert_pt;  // inserts a new process and returns its id

    // Opens the editor on a new process; with a product (from an item's row) the product is
    // fixed beforehand. Returns when the editor closes.
    void editNew(qlonglong productId = 0, const QString& productName = {});
    // Opens the editor on the current process of `processes` (rows of `proc_tech`).
    void editExisting(Dataset* processes);

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();

private:
    void showProcessNumber();
    void setSavedState(bool saved);
    void runEditor();
    void showTotal();
};

extern FormRef<TForm33> Form33;

// Query texts of the pickers that the process editor opens.
namespace procsql {
extern const char* const products;              // every item but bought materials
extern const char* const materials;             // every item
extern const char* const materialsForProduct;   // neither products nor paints
} // namespace procsql
