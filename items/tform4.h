#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// "Техпроцессы (4)": the technological processes over the shared `proc_tech`, each with its
// price (the sum of its operations). "Добавить" and "Изменить" open the process editor. Opened
// from an item's row (Tag 2) it lists that product's processes, and a new process starts with
// that product.
class TForm4 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    qlonglong filter_item_id = 0;
    QString filter_item_name;

    void addClick() override;
    void changeClick() override;
    void DBGrid1TitleClick(const QString& field);

protected:
    void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm4> Form4;
