// Every shared dataset of the data module opens against the schema, with its parameters set,
// and yields the fields the screens read, on a small production chain that every one of them
// lists: a department and warehouse, a worker, a counterparty, a product made from a material
// and painted, its process and operation, an order line, stock, a receipt, a hand-out row and
// a work record in each of the four shifts.
#include "fixture.h"

class TestSharedDatasets : public QObject {
    Q_OBJECT
    CatalogueDb fx;

    // Every seeded row uses an id of 900 or just above, which the data rows below use as keys.
    // Department 900 is the raw-material store and 901 the workshop of person 900. Item 900 is the
    // product, made from item 901 and painted with 902. Stock holds 100 of 901 at price 3 and 10
    // of 902 at price 5. The hand-out row gives 10 of 901 at price 3. The last insert uses
    // generate_series(1,4) to write one work record per shift, each with cena 10, kol_vo 4 and
    // brak 1.
    void seedChain()
    {
        // Rows go in parents first, so each id a row refers to is already present. The whole chain
        // is sent as one text.
        fx.db->exec(R"(
insert into cmn_department.department(id, s_caption, type, s_type) values (900,'Склад сырья',2,'Склад сырья'),(901,'Цех',-1,'');
insert into hrms_staffpos.staffpos(id, s_caption, id_department) values (900,'Сварщик',901);
insert into adm_role.roles(id, s_name, s_caption, b_active) values (900,'welder','Сварщики',true);
insert into cmn_contractor.person(id, s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role)
  values (900,'Иванов Иван Иванович','Иванов','Иван','Иванович',900,901,900);
insert into cmn_contractor.jur_person(id, s_caption, s_full_caption, s_ogrn, s_inn) values (900,'Альфа','ООО «Альфа»','1027700000001','7701000001');
insert into cmn_inventory_items.nomenclature(id, s_caption, id_department) values (900,'Листы',900);
insert into cmn_inventory_items.inventory_items(id, marka, id_nom, id_type, id_msm, massa, ral, ral_cons) values
  (900,'Кронштейн',900,1,4,2,true,0.1),(901,'Лист 2 мм',900,0,1,0,false,0),(902,'RAL 9005',900,3,1,0,false,0);
insert into mnf_operation.operation_type(id, s_caption, s_description) values (900,'Гибка','на прессе');
insert into mnf_proc_tech.proc_tech(id, s_caption, id_inventory_items, id_gds) values (900,'Кронштейн из листа',900,901);
insert into mnf_operation.operation(id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values (900,900,900,900,0,10,1);
insert into mnf_app.app_doc(id, id_jur_person, id_person, d_mnf, d_out) values (900,900,900,current_date,current_date);
insert into mnf_app.app_spec(id, id_app_doc, id_ii, cnt, id_ral, id_gds) values (900,900,900,5,902,901);
insert into stk_stocks.stock(id_stock, id_ii, count, price) values (900,901,100,3),(900,902,10,5);
insert into stk_stocks.stock_in(id, date_in, id_jur_pers, id_department, id_accomp_doc) values (900,current_date,900,900,'ТН-1');
insert into stk_stocks.spec_in(id_stock_in, id_gds, cnt_gds) values (900,901,1);
insert into stk_stocks.spec_out(id, id_gds, id_stock_out, cnt_gds, price, id_app_doc, id_app_spec) values (900,901,900,10,3,900,900);
insert into accounts_dep.smena(data, smena, w_id, i_id, o_id, cena, kol_vo, brak, id_doc, id_doc_item)
  select current_date, s, 900, 900, 900, 10, 4, 1, 900, 900 from generate_series(1,4) s;
)");
    }

private slots:
    // Each data row of the test gets a freshly started database with the chain seeded again, so no
    // row depends on what an earlier one opened or moved.
    void init()
    {
        fx.start();
        seedChain();
    }
    void cleanup() { fx.stop(); }

    // Each row names a dataset by its object name in the data module. It gives a field=value key
    // that locates the chain's row, the fields that must exist, and field=value checks on the
    // located row.
    void opensWithTheFieldsTheScreensRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");       // field=value locating the chain's row
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("values"); // field=value checks on that row
        // Fields are split on spaces and checks on semicolons, so an empty check string gives an
        // empty list, as for operation_type. A checked value may not itself contain '=' or ';',
        // because the test later takes only the text between the first and second '='.
        const auto row = [](const char* name, const char* key, const char* fields, const char* values) {
            QTest::newRow(name) << QString(name) << QString(key) << QString(fields).split(' ', Qt::SkipEmptyParts)
                                << QString(values).split(';', Qt::SkipEmptyParts);
        };
        // The staff position, department and role captions come from the rows that person 900
        // points at: 900, 901 and 900.
        row("workers", "id=900",
            "s_caption s_second_name s_first_name s_third_name b_employee id s_staffpos staff_id s_department dep_id s_role role_id",
            "s_staffpos=Сварщик;s_department=Цех;s_role=Сварщики");
        row("department", "id=900", "s_caption s_description id_parent type s_type id s_parent", "type=2;s_type=Склад сырья");
        row("staffpos", "id=900", "id_department s_caption d_begin d_end s_description id s_dep", "s_dep=Цех");
        // b_active was inserted as true, and the dataset shows it in yesno as "+".
        row("role", "id=900", "id s_name s_caption d_begin d_end b_active yesno", "yesno=+");
        row("jur_person", "id=900", "s_caption s_full_caption s_ogrn s_inn id", "s_full_caption=ООО «Альфа»");
        row("nomenclature", "id=900", "s_caption id id_department s_department", "s_department=Склад сырья");
        row("operation_type", "id=900", "s_caption s_description id", "");
        // Unit 4 is not inserted by seedChain, so it has to be present in the schema the fixture
        // starts. Product 900 refers to it through id_msm.
        row("msm", "id=4", "id s_caption s_identification n_round", "s_identification=шт");
        // s_ral reads "+" because the product was inserted with ral true. id_gds 901 and its
        // caption match the single process 900, which makes the product from item 901.
        row("inventory_items", "id=900",
            "s_type marka massa id id_nom s_nom id_type width thick ral s_ral id_msm ral_cons s_identification tp_cnt cost_price id_gds s_caption_gds",
            "s_ral=+;s_nom=Листы;tp_cnt=1;id_gds=901;s_caption_gds=Лист 2 мм");
        // full_price 10 equals the price of operation 900, the only operation of this process.
        row("proc_tech", "id=900", "s_ii s_caption full_price id_inventory_items id id_gds s_gds", "s_ii=Кронштейн;s_gds=Лист 2 мм;full_price=10");
        row("operation", "id=900", "id_type id id_state price id_inventory_items id_proc_tech s_type marka s_state orderby",
            "s_type=Гибка;marka=Кронштейн");
        row("app_doc", "id=900", "id d_date d_mnf d_out s_jp_caption s_person_caption id_jp id_person",
            "s_jp_caption=ООО «Альфа»;s_person_caption=Иванов Иван Иванович");
        // stk_gds 100 and stk_ral 10 are the stock counts of items 901 and 902. massa_gds 10
        // equals product massa 2 times the line's cnt 5. cnt_done 5 equals that cnt.
        row("app_spec", "id=900",
            "id cnt_done cnt done id_ii ii_s_caption msm_s_caption yesno accept massa_gds id_ral ral_s_caption ral_need gds_need "
            "stk_gds stk_ral ral_cons gds_s_caption id_gds job_price gds_price id_app_doc",
            "cnt_done=5;yesno=Нет;ral_s_caption=RAL 9005;gds_s_caption=Лист 2 мм;stk_gds=100;stk_ral=10;massa_gds=10");
        // Stock rows were inserted without an explicit id, so the row is found by its item 901.
        row("stock", "id_ii=901", "id id_stock id_ii count price ii_caption d_caption reserve", "ii_caption=Лист 2 мм;d_caption=Склад сырья");
        // cnt_accept 1 matches the single receipt line of one unit.
        row("stock_in", "id=900", "id_jur_pers date_in d_datetime jp_caption id_department dep_caption id id_accomp_doc cnt_accept",
            "cnt_accept=1;dep_caption=Склад сырья");
        row("spec_out", "id=900",
            "marka id_stock_out cnt_gds d_datetime accept id id_app_doc msm_caption yesno id_app_spec ral_cons price s_caption "
            "ii_id id_nom all_price_gds id_ral",
            "yesno=Нет;s_caption=Склад сырья;all_price_gds=30;id_ral=902");
        // All four shift datasets are located by the same worker 900 with the same checks. Only
        // the check on smena, made in the test itself, tells them apart. The expected summa of 30
        // equals cena 10 times kol_vo 4 less brak 1.
        for (const char* shift : {"Smena1", "Smena2", "Smena3", "Smena4"})
            row(shift, "w_id=900",
                "id data smena i_id o_id w_id cena fio marka vid_oper nmn id_1 kol_vo brak summa prize time ok vvod id_doc "
                "id_doc_item f_gds_qty_use id_gds_use id_cons_use s_caption_color",
                "fio=Иванов Иван Иванович;vid_oper=Гибка;nmn=Готовая продукция;id_1=900;summa=30;s_caption_color=RAL 9005");
    }
    void opensWithTheFieldsTheScreensRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, values);
        // The dataset is looked up by exact object name among the data module's children, so
        // renaming an object breaks its row here.
        auto* ds = fx.dm->findChild<Dataset*>(name);
        QVERIFY2(ds, qPrintable(name));
        // Every query gets the same four parameters, chosen so that the chain matches them:
        // process 900, item 900, today at midnight and "ta". Datasets that are not queries open
        // without parameters.
        if (auto* query = qobject_cast<Query*>(ds)) {
            query->setParam("id_proc_tech", 900);
            query->setParam("ii_id", 900);
            // Midnight today matches the current_date written into the work records.
            query->setParam("data", QDateTime(QDate::currentDate(), QTime(0, 0)));
            query->setParam("OK", "ta");
        }
        ds->open();
        // "id=900" splits into "id" and "900", and locate receives the text "900".
        const QStringList kv = key.split('=');
        QVERIFY2(ds->locate(kv[0], kv[1]), qPrintable(name + ": no row " + key));
        for (const QString& field : fields)
            QVERIFY2(ds->hasField(field), qPrintable(name + ": no field " + field));
        for (const QString& check : values) {
            const QStringList fv = check.split('=');
            // Values are compared as text, so a numeric check such as full_price=10 depends on the
            // field's string form.
            QCOMPARE(ds->field(fv[0]).asString(), fv[1]);
        }
        // "Smena3" ends in 3, so that dataset must be on the work record of shift 3.
        if (name.startsWith("Smena"))
            QCOMPARE(ds->field("smena").asInt(), name.right(1).toInt());
    }
};

QTEST_MAIN(TestSharedDatasets)
#include "test_shared_datasets.moc"
