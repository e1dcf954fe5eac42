#pragma once
#include "app/forms.h"
#include <QDialog>

class QLineEdit;

// The production order header dialog: the executor and counterparty the pickers fill.
// The rest of the dialog comes with its screen.
class TForm43 : public QDialog {
    Q_OBJECT
public:
    explicit TForm43(QWidget* parent = nullptr);

    int Tag = 0;
    qlonglong person_id = 0;       // the executor
    qlonglong counterparty_id = 0; // the customer
    QLineEdit* Edit1;              // "Контрагент:"
    QLineEdit* Edit2;              // "Исполнитель:"
};

extern FormRef<TForm43> Form43;
