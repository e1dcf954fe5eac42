#pragma once
#include "app/forms.h"
#include "catalogues/editdialog.h"

class Command;
class LookupCombo;
class QLineEdit;
class Query;

// The worker dialog "Работники": surname, first name, patronymic, department, position and
// role of a person. The full name s_caption is always built from the three trimmed parts.
// Its own command cmd_person sends its statements (and the workers list's deletions); the
// list reopens `workers` itself after the dialog returns.
class TForm2 : public EditDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    qlonglong person_id = 0; // the person being changed; set by the list

    QLineEdit* Edit1;            // "Фамилия"
    QLineEdit* Edit2;            // "Имя"
    QLineEdit* Edit3;            // "Отчество"
    LookupCombo* LCB_department; // "Подразделение"
    LookupCombo* LCB_staffpos;   // "Должность"
    LookupCombo* LCB_roles;      // "Роль"
    Query* department;
    Query* staffpos;
    Query* roles;
    Command* cmd_person;

protected:
    QString insertSql() const override;
    QString updateSql() const override;

private:
    QString fullName() const;
};

extern FormRef<TForm2> Form2;
