#pragma once
// Shared pieces of the shop floor tests: a fresh database with the data module, the journal,
// the work record dialog and the personnel picker; a small factory with a line in production
// (its operation rows and hand-out rows made directly, as the hand-out leaves them); and the
// steps a master takes in the dialog.
#include "app/forms.h"
#include "catalogues/tform5.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "shopfloor/dbtext.h"
#include "shopfloor/tform11.h"
#include "shopfloor/tform45.h"
#include "support/datamodule.h"
#include "support/gridactions.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/lookupcombo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

struct ShopDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    qlonglong material = 0, paint = 0, product = 0, process = 0;
    qlonglong store1 = 0, store2 = 0;
    qlonglong order = 0;
    QVector<qlonglong> operations;
    qlonglong ivanov = 0, petrov = 0, sidorov = 0, kozlov = 0;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        for (int shift = 1; shift <= 4; ++shift)
            dm->smena(shift)->setParam(QStringLiteral("OK"), QStringLiteral("ta")); // as the login sets it
        Form5 = new TForm5;
        Form11 = new TForm11;
        Form45 = new TForm45;
        TForm45::setToday(QDate(2026, 3, 5)); // a Thursday
        UserAction::injectFailureAt(0);

        const qlonglong dep = db->insertId("insert into cmn_department.department(s_caption, id_parent, type, s_type) "
                                           "values ('Участок', 0, -1, '') returning id");
        store1 = db->insertId("insert into cmn_department.department(s_caption, id_parent, type, s_type) "
                              "values ('Склад 1', 0, 2, 'Склад сырья') returning id");
        store2 = db->insertId("insert into cmn_department.department(s_caption, id_parent, type, s_type) "
                              "values ('Склад 2', 0, 2, 'Склад сырья') returning id");
        const qlonglong pos = db->insertId(QString("insert into hrms_staffpos.staffpos(s_caption, id_department) "
                                                   "values ('Слесарь', %1) returning id").arg(dep));
        const qlonglong role = db->insertId("insert into adm_role.roles(s_name, s_caption, b_active) "
                                            "values ('w', 'Рабочий', true) returning id");
        const auto person = [&](const QString& name) {
            return db->insertId(QString("insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, "
                                        "s_third_name, id_staffpos, id_department, id_role) values (%1, '', '', '', %2, %3, %4) "
                                        "returning id")
                                    .arg(sql::quote(name))
                                    .arg(pos)
                                    .arg(dep)
                                    .arg(role));
        };
        ivanov = person("Иванов Иван Иванович");
        petrov = person("Петров Пётр Петрович");
        sidorov = person("Сидоров Сидор Сидорович");
        kozlov = person("О'Козлов Ким Кимович");

        material = item("Лист 2 мм", 0, 1, 1);
        paint = item("RAL 9016", 3, 1, 1);
        product = item("Кронштейн К-1", 1, 4, 2.5);
        process = db->insertId(QString("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) "
                                       "values ('ТП', %1, %2) returning id").arg(product).arg(material));
        const qlonglong cut = db->insertId("insert into mnf_operation.operation_type(s_caption) values ('Резка') returning id");
        const qlonglong bend = db->insertId("insert into mnf_operation.operation_type(s_caption) values ('Гибка') returning id");
        operations << db->insertId(QString("insert into mnf_operation.operation(id_proc_tech, id_inventory_items, id_type, "
                                           "id_state, price, orderby) values (%1, %2, %3, 1, 1.2345, 1) returning id")
                                       .arg(process).arg(product).arg(cut))
                   << db->insertId(QString("insert into mnf_operation.operation(id_proc_tech, id_inventory_items, id_type, "
                                           "id_state, price, orderby) values (%1, %2, %3, 0, 2, 2) returning id")
                                       .arg(process).arg(product).arg(bend));
        order = db->insertId(QString("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) "
                                     "values (1, %1, current_date, current_date) returning id").arg(ivanov));
        // The material lies in two warehouses; the reserve booked the need on both rows.
        db->exec(QString("insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) values "
                         "(%1, %3, 100, 25, 10), (%2, %3, 100, 25, 10)").arg(store1).arg(store2).arg(material));
    }
    void stop()
    {
        UserAction::injectFailureAt(0);
        TForm45::setToday({});
        delete Form45;
        Form45 = nullptr;
        delete Form11;
        Form11 = nullptr;
        delete Form5;
        Form5 = nullptr;
        dm.reset();
        db.reset();
    }

    qlonglong item(const QString& name, int type, int msm, double massa)
    {
        return db->insertId(QString("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, massa) "
                                    "values (%1, %2, %3, %4) returning id")
                                .arg(sql::quote(name))
                                .arg(type)
                                .arg(msm)
                                .arg(massa));
    }

    // A line in production: state 2, its operation rows (the first `ops` operations of the
    // process) and its hand-out rows of material (from `store`) and paint, issued.
    qlonglong line(double cnt, int ops = 2, qlonglong store = -1, qlonglong ral = -1)
    {
        const qlonglong paintId = ral < 0 ? paint : ral;
        const qlonglong id = db->insertId(QString("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, state, accept) "
                                                  "values (%1, %2, %3, %4, %5, 2, true) returning id")
                                              .arg(order).arg(product).arg(cnt).arg(paintId).arg(material));
        for (int i = 0; i < ops; ++i)
            db->exec(QString("insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby) "
                             "values (%1, %2, %3, 0, %4, %5)").arg(id).arg(process).arg(operations[i]).arg(cnt).arg(i + 1));
        db->exec(QString("insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc, id_app_spec) "
                         "values (%1, %2, %3, 10, true, %4, %5), (%6, %2, 1, 5, true, %4, %5)")
                     .arg(material).arg(store < 0 ? store1 : store).arg(cnt * 2.5).arg(order).arg(id).arg(paintId));
        return id;
    }

    QVariant value(const QString& sql) { return db->scalar(sql); }
    double lineDone(qlonglong line) { return value(QString("select done from mnf_app.app_spec where id = %1").arg(line)).toDouble(); }
    int lineState(qlonglong line) { return value(QString("select state from mnf_app.app_spec where id = %1").arg(line)).toInt(); }
    int records() { return value("select count(*) from accounts_dep.smena").toInt(); }
    // A worker's hours in one timesheet cell; -1 when the month's row is missing.
    int cell(qlonglong worker, int day, int shift = 1, int month = 3, int year = 2026)
    {
        const QVariant v = value(QString("select d%1 from accounts_dep.h_tabel where w_id = %2 and smena = %3 and month = %4 "
                                         "and year = %5").arg(day).arg(worker).arg(shift).arg(month).arg(year));
        return v.isNull() ? -1 : v.toInt();
    }
};

// What a master types for one record.
struct Entry {
    qlonglong line = 0;
    qlonglong worker = 0;
    QString quantity = {};   // empty: what the line choice fills in
    QString time = QStringLiteral("1");
    QString defects = QStringLiteral("0");
    QDate date = QDate(2026, 3, 5);
};

// Chooses a lookup entry by key as a user does, closing the drop-down list.
inline void choose(LookupCombo* lookup, qlonglong key)
{
    lookup->setKeyValue(key);
    QVERIFY2(lookup->hasChoice(), qPrintable(QString("%1 has no entry %2").arg(lookup->objectName()).arg(key)));
    emit lookup->closeUp();
}

// The personnel picker step: the row of `person`, "Выбрать".
inline ModalDriver::Action pickPerson(qlonglong person)
{
    return [person](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            QFAIL(qPrintable("a message instead of the personnel list: " + box->text()));
        QCOMPARE(modal, static_cast<QWidget*>(Form5));
        QTest::qWait(30); // the list settles (its grid takes its first row) before the user points
        QVERIFY(Form5->dataset()->locate("id", person));
        QCOMPARE(Form5->dataset()->field("id").asLongLong(), person);
        QVERIFY(ModalDriver::click(Form5, "Button2"));
    };
}

// Fills the dialog for an entry: product, line, worker (through the picker, which the driver
// must expect), figures; then "Запись".
inline void fillAndSave(const Entry& e, qlonglong product)
{
    TForm11* f = Form11;
    choose(f->LCB_id_doc, product);
    choose(f->LCB_id_doc_item, e.line);
    f->Button3->click();
    if (!e.quantity.isEmpty())
        f->Edit3->setText(e.quantity);
    f->Edit6->setText(e.time);
    f->Edit4->setText(e.defects);
    f->DTimeP->setDate(e.date);
    f->Button1->click();
}

// A step that closes its dialog when a check inside it failed, so a failing test ends instead
// of waiting in the dialog's exec().
inline ModalDriver::Action inDialog(std::function<void(QWidget*)> body)
{
    return [body](QWidget* dialog) {
        body(dialog);
        if (QTest::currentTestFailed() && dialog->isVisible())
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
    };
}

inline void waitDriver(ModalDriver& driver)
{
    QTRY_VERIFY_WITH_TIMEOUT(driver.finished(), 10000);
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
}
