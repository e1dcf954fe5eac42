#pragma once
#include "app/forms.h"
#include "orders/overviewform.h"

// "Заявки в производство (55)": every order line with its progress, needs and stock. From the
// production journal it also clears a line's works; "На склад" opens an empty order for stock
// in the name of the logged-in user.
class TForm55 : public OverviewForm {
    Q_OBJECT
public:
    explicit TForm55(QWidget* parent = nullptr);

    static const char* const kAppSpecSql;

    QPushButton* Button1; // "Очистить работы", shown only while the journal has the screen open
    QPushButton* Button2; // "На склад"

    // What the production journal's "Заявки" does: the screen with "Очистить работы".
    void runFromJournal();

    void Button1Click();
    void Button2Click();
};

extern FormRef<TForm55> Form55;
