#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The roles administration list "Роли" over the shared `role`. It opens `role` itself when it
// is shown and closes it when it closes, and reopens it after its dialog returns. "Удалить" and
// the search box carry no action here.
class TForm35 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

extern FormRef<TForm35> Form35;
