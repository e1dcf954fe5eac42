#pragma once
#include "app/forms.h"
#include <QDialog>

class Command;
class DatePicker;
class DbGrid;
class DbText;
class LookupCombo;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

// The work record dialog "Заведение новой позиции (11)" / "Изменение данных о позиции (11)":
// records one worker's work on the next operation of an order line in production, or gives an
// existing record another worker and hours. After an add it stays open for the brigade that
// shared the work. The journal prepares it before each opening (mode flag, inputs, lists).
class TForm11 : public QDialog {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    // Mode flag: 1 add, 2 change.
    int Tag = 0;
    qlonglong worker_id = 0;        // the record's worker
    qlonglong seen_worker_id = 0;   // change mode: the worker and hours as the journal read them
    QString seen_time;
    qlonglong saved_worker_id = 0;  // the worker of this opening's add save; 0 before it
    qlonglong picked_person_id = 0; // last person chosen in the personnel picker
    qlonglong item_id = 0;          // the product
    qlonglong record_id = 0;        // the record changed, or just inserted; 0 before an add's save
    qlonglong order_id = 0;
    qlonglong order_line_id = 0;
    qlonglong material_item_id = 0; // the material of the operation's process
    double base_price = 0;
    double final_price = 0;
    double max_quantity = 0;        // the largest quantity a save accepts

    // Record group "Закрыто мастером".
    QGroupBox* GroupBox1;
    QLabel* Label13;                // "Продукция"
    LookupCombo* LCB_id_doc;        // the product
    QLabel* Label14;                // "Строка"
    LookupCombo* LCB_id_doc_item;   // the order line
    QLabel* Label1;                 // "ФИО"
    QLineEdit* Edit1;               // the worker; a click opens the picker
    QPushButton* Button3;           // "..."
    QLabel* Label2;                 // "Операция"
    DbText* DBText1;                // the operation that will be recorded
    QLabel* Label3;
    QLineEdit* Edit3;               // quantity
    QLabel* Label7;
    QLineEdit* Edit6;               // hours
    QLabel* Label5;
    DatePicker* DTimeP;             // work date
    QLabel* Label4;
    QLineEdit* Edit4;               // defects
    QLabel* Label11;
    QLineEdit* Edit7;               // base price
    QLabel* Label9;
    QLineEdit* Edit8;               // final price
    QLabel* Label8;
    QLineEdit* Edit5;               // sum
    QPushButton* Button1;           // "Запись"

    // Brigade.
    QLabel* Label6;                 // "Бригада"
    QLabel* Label10;                // the record id
    DbGrid* DBGrid2;
    QPushButton* Button7;           // "Добавить"
    QPushButton* Button8;           // "Удалить"
    QPushButton* Button9;           // "Сохранить"
    QPushButton* Button2;           // "Выход"

    // Lists of the dialog.
    Query* app_spec;
    Query* app_doc_by_gds;
    Query* v_mnf_requisition;
    Query* v_mnf_requisition_item;
    Query* tp_operation;
    Query* tp_o;
    Query* cnt_done;
    Query* smena_gds_use;
    Query* fio_smena_gds;
    Command* SmenaIU;
    Command* ins_person;
    Query* save_all;

    // Handlers.
    void RG1Click();               // mode reset: fresh product and line lists bound to the lookups
    void FormActivate();
    void LCB_id_docCloseUp();
    void LCB_id_doc_itemCloseUp();
    void Button3Click();           // worker choice
    void Edit3Exit();              // quantity left: prices and sum
    void Edit4Exit();
    void Edit6Exit();
    void Button1Click();           // "Запись"
    void Button2Click();           // "Выход"
    void Button7Click();           // brigade: add a member
    void Button8Click();           // brigade: remove a member
    void Button9Click();           // brigade: divide
    void FormClose();

    // Binds the two lookups to the lists of an add, or to the record-bound lists of a change.
    void bindLookupsToLines();
    void bindLookupsToRecord();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addBranch(double quantity);
    bool numbersValid();
    void changeBranch();
    void enterBrigadeStage();
    // Prepares the personnel list as this dialog's picker and shows it; true when it reports a
    // new choice.
    bool pickPerson(bool keepAddButton);
    void reopenBrigade(int recNo);
};

extern FormRef<TForm11> Form11;
