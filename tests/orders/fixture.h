/*
 * Each test calls start, which builds a fresh TestDb, starts the data module, creates the order
 * screens and seeds the factory, so the member ids point at rows in that database, and stop, which
 * tears these down in reverse order. The row helpers build on id(), which runs an insert and
 * returns the new row's id, and several of them fill fixed defaults for the columns a test does
 * not name. The free functions let a test show a screen without modality, read a grid's column
 * titles and build ModalDriver steps that close a failing dialog.
 */
#pragma once
// Shared pieces of the production order tests: a fresh database with the data module, the
// order screens and the screens they open, fixtures of a small factory (a worker, a customer,
// products with processes, paints, warehouses with stock), and readers of what the user sees.
#include "catalogues/tform34.h"
#include "catalogues/tform5.h"
#include "data/datamodule6.h"
#include "data/dataset.h"
#include "data/sharedsql.h"
#include "data/sqltext.h"
#include "data/useraction.h"
#include "items/tform3.h"
#include "orders/tform41.h"
#include "orders/tform42.h"
#include "orders/tform43.h"
#include "orders/tform44.h"
#include "orders/tform46.h"
#include "orders/tform48.h"
#include "orders/tform55.h"
#include "orders/tform59.h"
#include "app/forms.h"
#include "shopfloor/tform45.h"
#include "support/datamodule.h"
#include "support/gridactions.h"
#include "support/modaldriver.h"
#include "support/testdb.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/lookupcombo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

struct OrdersDb {
    std::unique_ptr<TestDb> db;
    std::unique_ptr<TDataModule6> dm;

    qlonglong shop = 0, rawStore = 0, secondStore = 0;
    qlonglong petrov = 0, ivanov = 0;       // workers
    qlonglong alpha = 0, beta = 0;          // customers
    qlonglong sheet = 0, pipe = 0;          // bought materials
    qlonglong white = 0, black = 0;         // paints
    qlonglong bracket = 0, plate = 0;       // products: bracket painted (mass 2.5, paint 0.1), plate not (mass 0.5)
    qlonglong bracketProcess = 0, plateProcess = 0;
    qlonglong cutting = 0, bending = 0;     // the bracket's operations, in order

    template <class T>
    static void make(FormRef<T>& form) { form = new T; }
    // peek() hands delete the raw pointer; the reference is then set to null, so a later drop of
    // the same form deletes nothing.
    template <class T>
    static void drop(FormRef<T>& form) { delete form.peek(); form = nullptr; }

    void start()
    {
        db = std::make_unique<TestDb>();
        startDataModule(dm);
        // injectFailureAt is given 0 here and again in stop, so a test that sets another value
        // cannot leave it set for the next test.
        UserAction::injectFailureAt(0);
        // The screens exist before factory() runs and before any test shows one; stop deletes them
        // in the reverse of this order.
        make(Form3); make(Form5); make(Form34); make(Form41); make(Form42); make(Form43); make(Form44);
        make(Form45); make(Form46); make(Form48); make(Form55); make(Form59);
        factory();
    }
    void stop()
    {
        UserAction::injectFailureAt(0);
        drop(Form59); drop(Form55); drop(Form48); drop(Form46); drop(Form45); drop(Form44); drop(Form43); drop(Form42);
        drop(Form41); drop(Form34); drop(Form5); drop(Form3);
        dm.reset();
        db.reset();
    }

    // The statement must be a single insert with nothing after its values, since " returning id"
    // is appended to it.
    qlonglong id(const QString& sql) { return db->insertId(sql + QStringLiteral(" returning id")); }
    qlonglong item(const QString& name, int type, double mass = 0, double paint = 0)
    {
        // ral is derived from paint: item("Кронштейн", 1, 2.5, 0.1) stores ral true and ral_cons
        // 0.1, while item("Пластина", 1, 0.5) stores ral false and ral_cons 0; id_msm is always 4
        // and id_nom 0.
        return id(QStringLiteral("insert into cmn_inventory_items.inventory_items(marka, id_type, id_msm, id_nom, massa, ral, ral_cons) "
                                 "values (%1, %2, 4, 0, %3, %4, %5)")
                      .arg(sql::quote(name)).arg(type).arg(mass).arg(paint > 0 ? "true" : "false").arg(paint));
    }
    qlonglong process(qlonglong product, qlonglong material)
    {
        // Every process gets the same caption 'ТП'; only the product and material differ.
        return id(QStringLiteral("insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, id_gds) values ('ТП', %1, %2)")
                      .arg(product).arg(material));
    }
    qlonglong operation(qlonglong process, qlonglong product, int position)
    {
        // Operations get type 0, state 1 and price 5; position becomes orderby, so cutting is 1
        // and bending 2 on the bracket's process.
        return id(QStringLiteral("insert into mnf_operation.operation(id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) "
                                 "values (%1, %2, 0, 1, 5, %3)").arg(process).arg(product).arg(position));
    }
    void stock(qlonglong warehouse, qlonglong item, double count, double reserve = 0)
    {
        // Every stock row is priced 10.
        db->exec(QStringLiteral("insert into stk_stocks.stock(id_stock, id_ii, count, reserve, price) values (%1, %2, %3, %4, 10)")
                     .arg(warehouse).arg(item).arg(count).arg(reserve));
    }

    void factory()
    {
        shop = id("insert into cmn_department.department(s_caption) values ('Цех')");
        // rawStore and secondStore are given type 2; shop keeps the column's default type.
        rawStore = id("insert into cmn_department.department(s_caption, type) values ('Склад сырья', 2)");
        secondStore = id("insert into cmn_department.department(s_caption, type) values ('Склад 2', 2)");
        const qlonglong welder = id(QStringLiteral("insert into hrms_staffpos.staffpos(s_caption, id_department) values ('Сварщик', %1)").arg(shop));
        const qlonglong role = id("insert into adm_role.roles(s_name, s_caption) values ('worker','Рабочий')");
        auto person = [&](const QString& name) {
            // Both workers share the welder post, the shop department and the worker role, and
            // differ only in caption.
            return id(QStringLiteral("insert into cmn_contractor.person(s_caption, s_second_name, s_first_name, s_third_name, "
                                     "id_staffpos, id_department, id_role) values (%1, '', '', '', %2, %3, %4)")
                          .arg(sql::quote(name)).arg(welder).arg(shop).arg(role));
        };
        petrov = person(QStringLiteral("Петров П.П."));
        ivanov = person(QStringLiteral("Иванов И.И."));
        auto customer = [&](const QString& name) {
            return id(QStringLiteral("insert into cmn_contractor.jur_person(s_caption, s_full_caption, s_ogrn, s_inn) "
                                     "values (%1, %1, '', '')").arg(sql::quote(name)));
        };
        alpha = customer(QStringLiteral("ООО «Альфа»"));
        beta = customer(QStringLiteral("АО «Бета»"));
        sheet = item(QStringLiteral("Лист 2 мм"), 0, 1);
        pipe = item(QStringLiteral("Труба 20×20"), 0, 1);
        white = item(QStringLiteral("RAL 9016"), 3, 1);
        black = item(QStringLiteral("RAL 9005"), 3, 1);
        bracket = item(QStringLiteral("Кронштейн"), 1, 2.5, 0.1);
        plate = item(QStringLiteral("Пластина"), 1, 0.5);
        bracketProcess = process(bracket, sheet);
        plateProcess = process(plate, pipe);
        cutting = operation(bracketProcess, bracket, 1);
        bending = operation(bracketProcess, bracket, 2);
    }

    qlonglong order(qlonglong customer = 0, qlonglong executor = 0)
    {
        // A customer or executor of 0 falls back to alpha or petrov, so 0 cannot be stored in
        // either column through this helper.
        return id(QStringLiteral("insert into mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out) values (%1, %2, current_date, current_date)")
                      .arg(customer ? customer : alpha).arg(executor ? executor : petrov));
    }
    qlonglong line(qlonglong order, qlonglong product, double count, qlonglong paint = 0, int state = 0)
    {
        // Only the bracket is made from sheet; any other product, plate included, is given pipe as
        // its material.
        const qlonglong material = product == bracket ? sheet : pipe;
        return id(QStringLiteral("insert into mnf_app.app_spec(id_app_doc, id_ii, cnt, id_ral, id_gds, state, accept) "
                                 "values (%1, %2, %3, %4, %5, %6, %7)")
                      .arg(order).arg(product).arg(count).arg(paint).arg(material).arg(state).arg(state > 0 ? "true" : "false"));
    }
    QVariant scalar(const QString& sql) { return db->scalar(sql); }
};

// Shows a screen that the code under test drives, not modally: the dialogs and messages it
// opens run their real exec().
inline void showScreen(QWidget* screen)
{
    // Modality is cleared before show(), since it is applied when the window is shown.
    screen->setWindowModality(Qt::NonModal);
    screen->show();
    // QVERIFY returns from this function on failure, so the calling test has to check
    // QTest::currentTestFailed() itself.
    QVERIFY(QTest::qWaitForWindowExposed(screen));
}

inline QStringList gridTitles(const DbGrid* grid)
{
    QStringList titles;
    // Titles come out in the order gridColumns() returns them.
    for (const GridColumn& c : grid->gridColumns())
        titles << c.title;
    return titles;
}

// A driver step that closes its dialog when a check inside it failed, so a failing test ends
// instead of waiting in the dialog's exec().
inline ModalDriver::Action inDialog(std::function<void(QWidget*)> body)
{
    return [body](QWidget* dialog) {
        body(dialog);
        // Only a QDialog that is still visible is rejected; other widgets are left open.
        if (QTest::currentTestFailed() && dialog->isVisible())
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
    };
}

inline ModalDriver::Action clickIn(QString button)
{
    // The button name is the failure message, so a missing button shows up in the test log.
    return inDialog([button](QWidget* dialog) { QVERIFY2(ModalDriver::click(dialog, button), qPrintable(button)); });
}
