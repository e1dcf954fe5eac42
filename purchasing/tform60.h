#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

class Query;

// Purchase requests "Завки на закупку (60)": who buys from which counterparty by when.
// "Добавить" opens the request dialog for a new request with tomorrow's delivery date and the
// counterparty and executor last chosen; "Изменить" (or a double-click) loads the current
// request into it; "Удалить" deletes the current request.
class TForm60 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm60(QWidget* parent = nullptr);

    Query* stk_purchase;

    void addClick() override;
    void changeClick() override;
    void deleteClick() override;

private:
    TForm60(Query* requests, QWidget* parent);
};

extern FormRef<TForm60> Form60;
