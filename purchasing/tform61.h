#pragma once
#include "app/forms.h"
#include <QDialog>

class QLineEdit;

// The purchase request dialog: the counterparty and person the pickers fill.
// The rest of the dialog comes with its screen.
class TForm61 : public QDialog {
    Q_OBJECT
public:
    explicit TForm61(QWidget* parent = nullptr);

    int Tag = 0;
    qlonglong person_id = 0;
    qlonglong jur_person_id = 0;
    QLineEdit* Edit1; // the counterparty
    QLineEdit* Edit2; // the person
};

extern FormRef<TForm61> Form61;
