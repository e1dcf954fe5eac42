#pragma once
// Shared pieces of the reserve and hand-out tests: a fresh database with the data module and
// the three screens, a small factory (a product of mass 2.5 and paint consumption 0.1 made from
// a material held in two warehouses, a paint, a process of three operations, an order line of
// 10 pieces), readers of what the user sees, and another workstation that holds row locks
// from its own connection on a thread of its own.
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "orders/tform47.h"
#include "orders/tform48.h"
#include "orders/tform57.h"
#include "support/datamodule.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/dbgrid.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <future>
#include <memory>
#include <thread>

struct MaterialsDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;
    std::vector<std::unique_ptr<QWidget>> forms;

    // Ids of the fixture.
    static constexpr int kMetalStore = 900, kPaintStore = 901, kProduct = 900, kMaterial = 901, kPaint = 902,
                         kProcess = 900, kOrder = 900, kLine = 900;

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        Form57 = new TForm57;
        forms.emplace_back(Form57);
        Form47 = new TForm47;
        forms.emplace_back(Form47);
        Form48 = new TForm48;
        forms.emplace_back(Form48);
        db->exec(R"(
insert into cmn_department.department(id, s_caption, type, s_type) values
  (900, 'Склад металла', 2, 'Склад сырья'), (901, 'Склад ЛКМ', 2, 'Склад сырья');
insert into cmn_inventory_items.nomenclature(id, s_caption, id_department) values (900, 'Лист', 900);
insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) values
  (900, 'Кронштейн', 900, 1, 4, 2.5, true, 0.1), (901, 'Лист 2 мм', 900, 0, 1, 1, false, 0),
  (902, 'RAL 9005', 7, 3, 1, 1, false, 0);
insert into mnf_operation.operation_type(id, s_caption) values (900, 'Резка'), (901, 'Гибка'), (902, 'Покраска');
insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (900, 'Кронштейн из листа', 900, 901);
insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values
  (900, 900, 900, 900, 1, 4.5, 1), (901, 900, 900, 901, 1, 3.2, 2), (902, 900, 900, 902, 0, 5, 3);
insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) values (900, 1, 0, current_date, current_date);
insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds) values (900, 900, 900, 10, 902, 901);
insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) values
  (900, 901, 30, 0, 10), (901, 901, 20, 0, 10), (901, 902, 5, 0, 400);
)");
    }
    void stop()
    {
        while (!forms.empty())
            forms.pop_back();
        Form47 = nullptr;
        Form48 = nullptr;
        Form57 = nullptr;
        dm.reset();
        db.reset();
    }

    QVariant value(const QString& sql) { return db->scalar(sql); }
    // Stock figures of an item, "count/reserve" per row in id order: "30/25 20/25".
    QString stock(int item)
    {
        return value(QStringLiteral("select string_agg(count::float8 || '/' || reserve::float8, ' ' order by id) "
                                    "from stk_stocks.stock where id_ii = %1").arg(item)).toString();
    }
    // Hand-out rows of the line: "item:warehouse:quantity:price:accept" in id order.
    QString handOut()
    {
        return value(QStringLiteral("select string_agg(concat_ws(':', id_gds, id_stock_out, cnt_gds::float8, price::float8, accept::text), ' ' "
                                    "order by id) from stk_stocks.spec_out where id_app_spec = %1").arg(kLine)).toString();
    }
    QString lineState()
    {
        return value(QStringLiteral("select concat_ws('/', state, accept::text, gds_price::float8) from mnf_app.app_spec where id = %1")
                         .arg(kLine)).toString();
    }

    // The reserve screen as current production leaves it: the product's lines read.
    void openReserve()
    {
        dm->app_spec->close();
        dm->app_spec->setParam("ii_id", kProduct);
        dm->app_spec->open();
    }
    // The hand-out screen as the raw stock's "Расход" leaves it, on the row of `item`.
    void openHandOut(int item = kMaterial)
    {
        dm->spec_out->close();
        dm->spec_out->open();
        QVERIFY(dm->spec_out->locate("ii_id", item));
    }
    // A reserved line (as the reserve screen leaves it), optionally with warehouses chosen.
    void reserved(int metalStore = 0, int paintStore = 0)
    {
        db->exec(QStringLiteral(R"(
update mnf_app.app_spec set state = 1, accept = true where id = 900;
update stk_stocks.stock set reserve = reserve + 25 where id_ii = 901;
update stk_stocks.stock set reserve = reserve + 1 where id_ii = 902;
insert into stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, accept, id_app_doc, id_app_spec) values
  (901, %1, 25, 10, false, 900, 900), (902, %2, 1, 400, false, 900, 900);
)").arg(metalStore).arg(paintStore));
    }
};

// Another workstation: on its own connection and thread it runs statements in a transaction,
// reports that they ran (its row locks are now held), holds them for a while and commits.
class OtherWorkstation {
public:
    OtherWorkstation(const QString& database, QStringList statements, int holdMs = 400)
    {
        std::promise<QString> ran;
        m_ran = ran.get_future();
        m_thread = std::thread([database, statements, holdMs, ran = std::move(ran)]() mutable {
            const QString name = QStringLiteral("other_workstation");
            QString error;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
                db.setHostName(TestDb::host());
                db.setPort(TestDb::port());
                db.setDatabaseName(database);
                db.setUserName(QStringLiteral("postgres"));
                if (!db.open())
                    error = db.lastError().text();
                QSqlQuery q(db);
                if (error.isEmpty() && !q.exec(QStringLiteral("begin")))
                    error = q.lastError().text();
                for (const QString& sql : statements)
                    if (error.isEmpty() && !q.exec(sql))
                        error = q.lastError().text();
                ran.set_value(error);
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                q.exec(error.isEmpty() ? QStringLiteral("commit") : QStringLiteral("rollback"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    ~OtherWorkstation() { m_thread.join(); }
    // Waits until the statements ran; their error, empty when they succeeded.
    QString waitUntilHeld() { return m_ran.get(); }

private:
    std::future<QString> m_ran;
    std::thread m_thread;
};
