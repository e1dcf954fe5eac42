#pragma once
#include "app/forms.h"
#include "items/itemslist.h"

class Query;

// "ТМЦ (3)", the second items picker: chooses the source material of a new process started
// for a given product, over a dataset of its own whose text the process editor sets. It has
// no "Добавить" and "Удалить".
class TForm303 : public ItemsListForm {
    Q_OBJECT
public:
    explicit TForm303(QWidget* parent = nullptr);

    Query* inventory_items;

protected:
    // Mode 3: the current row becomes the process editor's source material.
    void pick() override;
};

extern FormRef<TForm303> Form303;
