#pragma once
#include "app/forms.h"
#include <QDialog>

class QLineEdit;

// The work record dialog: the worker fields the personnel picker fills.
// The rest of the dialog comes with its screen.
class TForm11 : public QDialog {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    int Tag = 0;
    qlonglong saved_worker_id = 0;  // the worker of the last save; 0 before one
    qlonglong worker_id = 0;
    qlonglong picked_person_id = 0;
    QLineEdit* Edit1;               // the worker box
};

extern FormRef<TForm11> Form11;
