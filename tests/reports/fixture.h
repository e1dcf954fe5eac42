#pragma once
// A small month for the reports, March 2026 (the 1st is a Sunday, so the 7th is a Saturday),
// made the way the program makes it: work records with their timesheet cells recomputed by the
// database, a brigade record divided by the database's own division, a shift 4 record on the
// Saturday, an order line whose works were cleared by the lines overview's action, a timesheet
// cell that no work record explains, a record of April and finished goods received in March
// and in April. Every figure the tests expect is summed by hand in the comments.
#include "app/forms.h"
#include "data/datamodule6.h"
#include "orders/clearworks.h"
#include "shopfloor/tform45.h"
#include "support/datamodule.h"
#include "support/testdb.h"

#include <QtTest>
#include <memory>

struct ReportsDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

    // Workers: A and B in department 101, C in department 102.
    static constexpr int A = 1001, B = 1002, C = 1003;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        if (!Form45.peek())
            Form45 = new TForm45;
        Form45->user_login = QStringLiteral("master");

        db->exec("insert into cmn_department.department(id, s_caption, id_parent, type, s_type) values "
                 "(101, 'Участок сборки', 0, -1, ''), (102, 'Участок окраски', 0, -1, ''), "
                 "(103, 'Склад ГП', 0, 0, 'Склад ГП');"
                 "insert into cmn_contractor.person(id, s_caption, id_department) values "
                 "(1001, 'Антонов Антон Антонович', 101), (1002, 'Борисов Борис Борисович', 101), "
                 "(1003, 'Васильев Василий Васильевич', 102);"
                 "insert into cmn_inventory_items.inventory_items(id, marka, id_type, id_msm, massa) values "
                 "(101, 'Лист 2 мм', 0, 1, 1), (102, 'RAL 9005', 3, 1, 1), (103, 'Кронштейн К-1', 1, 4, 0.5);"
                 "insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (101, 'ТП К-1', 103, 101);"
                 "insert into mnf_operation.operation_type(id, s_caption) values (101, 'Резка'), (102, 'Гибка');"
                 "insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values "
                 "(101, 101, 103, 101, 1, 4.5, 1), (102, 101, 103, 102, 0, 3.2, 2);"
                 "insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) values (101, 1, 1001, '2026-03-01', '2026-03-31');"
                 "insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds, state, accept) values "
                 "(101, 101, 103, 100, 102, 101, 2, true), (102, 101, 103, 50, 102, 101, 2, true);"
                 "insert into mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby) values "
                 "(101, 101, 101, 0, 100, 1), (101, 101, 102, 0, 100, 2), (102, 101, 101, 0, 50, 1), (102, 101, 102, 0, 50, 2)");

        // Work records (pay = round((kol_vo - brak) * cena, 2)):
        //   A 02.03 shift 1 Резка 10/1, 8 h, 4.5 -> 40.50
        //   A 02.03 shift 1 Гибка  5/0, 2 h, 3.2 -> 16.00
        //   A 03.03 shift 1 Гибка  9/1, 6 h, 3.2, divided with B: A 4.5/1, 3 h -> 11.20; B 4.5/0, 3 h -> 14.40
        //   B 07.03 (Saturday) shift 4 Резка 12/0, 4 h, 4.5 -> 54.00
        //   C 10.03 shift 1 Резка 10/2, 7 h, 1.2345 -> 9.876 -> 9.88
        //   A and C 04.03 shift 1 Гибка on line 102, 5 h and 3 h: cleared with the line
        //   A 01.04 shift 1 Резка 10/0, 8 h, 4.5 -> 45.00 (April)
        record("2026-03-02", 1, A, 101, 101, "4.5", "10", 1, 8);
        record("2026-03-02", 1, A, 101, 102, "3.2", "5", 0, 2);
        const qlonglong brigade = record("2026-03-03", 1, A, 101, 102, "3.2", "9", 1, 6);
        db->exec(QStringLiteral("insert into accounts_dep.person_temp(id_smena, id_person) values (%1, %2);"
                                "select accounts_dep.divide_between_person(%1)").arg(brigade).arg(B));
        record("2026-03-07", 4, B, 101, 101, "4.5", "12", 0, 4);
        record("2026-03-10", 1, C, 101, 101, "1.2345", "10", 2, 7);
        record("2026-03-04", 1, A, 102, 102, "3.2", "20", 0, 5);
        record("2026-03-04", 1, C, 102, 102, "3.2", "6", 0, 3);
        record("2026-04-01", 1, A, 101, 101, "4.5", "10", 0, 8);
        QVERIFY(clearLineWorks(dm->ADO_DB, 102, {}));
        QCOMPARE(db->scalar("select count(*) from accounts_dep.smena where id_doc_item = 102").toInt(), 0);
        // A timesheet cell that no work record explains: A, shift 1, 5 March, 2 hours.
        db->exec(QStringLiteral("update accounts_dep.h_tabel set d5 = 2 where w_id = %1 and smena = 1 and month = 3 and year = 2026").arg(A));

        // Finished goods received: 10 pieces costing 250.00 in March; 5 in April; a raw-material
        // line in March (not finished goods).
        db->exec("insert into stk_stocks.stock_in(id, date_in, id_accomp_doc, id_jur_pers, id_department) values "
                 "(101, '2026-03-20', '0', 101, 103), (102, '2026-04-05', '0', 101, 103), (103, '2026-03-12', '7', 1, 103);"
                 "insert into stk_stocks.spec_in(id_stock_in, id_gds, id_msm, cnt_gds, price, accept, id_app_spec) values "
                 "(101, 103, 4, 10, 250, true, 101), (102, 103, 4, 5, 130, true, 101), (103, 101, 1, 100, 1000, true, 0)");
    }

    qlonglong record(const char* day, int shift, int worker, int line, int operation, const char* price,
                     const char* quantity, int defects, int hours)
    {
        const qlonglong id = db->insertId(
            QStringLiteral("insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, "
                           "id_doc, id_doc_item, id_gds_use) values ('%1', %2, %3, 103, %4, %5, %6, %7, %8, 'no', 101, %9, 101) "
                           "returning id")
                .arg(QString::fromLatin1(day))
                .arg(shift)
                .arg(worker)
                .arg(operation)
                .arg(QString::fromLatin1(price), QString::fromLatin1(quantity))
                .arg(defects)
                .arg(hours)
                .arg(line));
        db->exec(QStringLiteral("select accounts_dep.h_tabel_recompute(%1, %2, '%3')").arg(worker).arg(shift).arg(QString::fromLatin1(day)));
        return id;
    }
};
