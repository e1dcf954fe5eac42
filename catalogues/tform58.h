#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class QCheckBox;
class QLineEdit;

// The role dialog "Ведение ролей (58)": name, system name and whether the role is active.
// Its mode flags are the other way round: 0 adds, anything else changes. Activating or
// deactivating a role stamps today's date into d_begin or d_end.
class TForm58 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm58(QWidget* parent = nullptr);

    QLineEdit* Edit2;      // "Наименование"
    QLineEdit* Edit1;      // "Ситемное имя"
    QCheckBox* CheckBox1;  // "Активна"

protected:
    QString insertSql() const override;
    QString updateSql() const override;
};

extern FormRef<TForm58> Form58;
