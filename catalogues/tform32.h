#pragma once
#include "app/forms.h"
#include "catalogues/catalogue.h"

// The read-only roles list "Роли" over the shared `role`: search and keys work; "Добавить",
// "Изменить" and "Удалить" are shown but do nothing, and a double-click does nothing. Each
// showing applies its kept search text again, since the roles administration, which shares
// `role`, shows it unfiltered.
class TForm32 : public CatalogueForm {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

extern FormRef<TForm32> Form32;
