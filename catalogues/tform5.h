#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The workers list "Список рабочих (5)" over the shared `workers`. As a picker it writes the
// chosen person into the work record dialog (Tag 11), the order header (43) or the purchase
// request (61).
class TForm5 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // 1 after the work record dialog's picker handed over a new worker, 0 otherwise; 0 each
    // time the list is shown.
    int worker_chosen = 0;

protected:
    void prepareAdd(EditDialog* dialog) override;
    void prepareChange(EditDialog* dialog) override;
    void pick() override;
    QString deleteSql() const override;
    Command* command() const override;
    void showEvent(QShowEvent* event) override;

private:
    void pickForWorkRecord();
};

extern FormRef<TForm5> Form5;
