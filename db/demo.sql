-- ZORVEK.ERP demo data: a small metalwork factory making brackets, shelves,
-- frames, fence sections and fasteners from sheet, pipe and angle, painted in
-- RAL colours. Run after schema.sql and reference.sql on a new database.
--
-- What a new user finds: raw materials and paints in stock (received through
-- accepted receipt orders, one more order still waiting for acceptance),
-- processes with priced operations for every product, and production orders
-- whose lines are new (state 0), ready to be reserved, handed out and worked
-- on in the journal.
--
-- Dates are relative to the day the script runs, so the demo always looks
-- current. Catalogue rows get fixed ids so the rows below can name them; the
-- identity sequences are moved past them at the end.

SET client_min_messages = warning;

-- Departments and warehouses (type -1 not a warehouse, 0 finished goods,
-- 1 blanks, 2 raw materials).
INSERT INTO cmn_department.department (id, s_caption, s_description, id_parent, "type", s_type) VALUES
    (1, 'Производство',                'Производственные участки завода',            0, -1, ''),
    (2, 'Заготовительный участок',     'Резка, гибка и сверловка металла',           1, -1, ''),
    (3, 'Сварочный участок',           'Сварка и зачистка швов',                     1, -1, ''),
    (4, 'Участок покраски и упаковки', 'Порошковая окраска, упаковка',               1, -1, ''),
    (5, 'Заводоуправление',            'Администрация, планово-экономический отдел', 0, -1, ''),
    (6, 'Склад готовой продукции',     'Отгрузка покупателям',                       0,  0, 'Склад ГП'),
    (7, 'Склад заготовок',             'Полуфабрикаты между участками',              1,  1, 'Склад заготовок'),
    (8, 'Склад металлопроката',        'Лист, трубы, уголок, полоса',                0,  2, 'Склад сырья'),
    (9, 'Склад ЛКМ',                   'Порошковые краски',                          0,  2, 'Склад сырья');

INSERT INTO hrms_staffpos.staffpos (id, s_caption, s_description, id_department, d_begin) VALUES
    (1,  'Резчик металла',                 'Гильотина, ленточная пила',         2, CURRENT_DATE - 400),
    (2,  'Оператор листогибочного пресса', 'Гибка листовых деталей',            2, CURRENT_DATE - 400),
    (3,  'Электросварщик',                 'Полуавтоматическая сварка',         3, CURRENT_DATE - 400),
    (4,  'Маляр',                          'Порошковая окраска',                4, CURRENT_DATE - 400),
    (5,  'Упаковщик',                      'Упаковка и маркировка продукции',   4, CURRENT_DATE - 400),
    (6,  'Мастер участка',                 'Ведёт табель и выдаёт задания',     1, CURRENT_DATE - 400),
    (7,  'Начальник производства',         'Руководит производством',           1, CURRENT_DATE - 400),
    (8,  'Кладовщик',                      'Приёмка и выдача ТМЦ',              8, CURRENT_DATE - 400),
    (9,  'Инженер-технолог',               'Техпроцессы и нормы расхода',       5, CURRENT_DATE - 400),
    (10, 'Экономист',                      'Себестоимость и оплата труда',      5, CURRENT_DATE - 400);

INSERT INTO adm_role.roles (id, s_name, s_caption, d_begin, b_active) VALUES
    (1, 'worker',      'Рабочий',      CURRENT_DATE - 400, true),
    (2, 'master',      'Мастер',       CURRENT_DATE - 400, true),
    (3, 'manager',     'Руководитель', CURRENT_DATE - 400, true),
    (4, 'storekeeper', 'Кладовщик',    CURRENT_DATE - 400, true),
    (5, 'specialist',  'Специалист',   CURRENT_DATE - 400, true);

-- Personnel. The last five are the people behind the demo logins
-- (db/demo_logins.sh finds them by their full names).
INSERT INTO cmn_contractor.person
       (s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role)
SELECT s || ' ' || f || ' ' || p, s, f, p, pos, dep, rol
  FROM (VALUES
    ('Кузнецов',   'Андрей',   'Викторович',   1, 2, 1),
    ('Смирнов',    'Дмитрий',  'Алексеевич',   1, 2, 1),
    ('Попов',      'Сергей',   'Николаевич',   2, 2, 1),
    ('Морозов',    'Алексей',  'Владимирович', 3, 3, 1),
    ('Новиков',    'Павел',    'Андреевич',    3, 3, 1),
    ('Фёдоров',    'Николай',  'Иванович',     4, 4, 1),
    ('Волков',     'Роман',    'Сергеевич',    4, 4, 1),
    ('Лебедева',   'Наталья',  'Викторовна',   5, 4, 1),
    ('Петров',     'Иван',     'Сергеевич',    6, 1, 2),
    ('Воронин',    'Леонид',   'Петрович',     7, 1, 3),
    ('Касаткин',   'Дмитрий',  'Олегович',     8, 8, 4),
    ('Остроумова', 'Елена',    'Игоревна',     9, 5, 5),
    ('Зайцева',    'Ольга',    'Михайловна',  10, 5, 5)
  ) AS v(s, f, p, pos, dep, rol);

-- Counterparties: suppliers of metal and paint, and customers.
INSERT INTO cmn_contractor.jur_person (id, s_caption, s_full_caption, s_ogrn, s_inn) VALUES
    (2, 'СтройМеталлТорг',   'ООО «СтройМеталлТорг»',        '1026601587430',   '6671045836'),
    (3, 'Уралсталь-Сервис',  'АО «Уралсталь-Сервис»',        '1077448012366',   '7448129070'),
    (4, 'Колорит-Пром',      'ООО «Колорит-Пром»',           '1125260009148',   '5260317440'),
    (5, 'СкладПро',          'ООО «СкладПро»',               '1157746332182',   '7734126507'),
    (6, 'ИП Гусев',          'ИП Гусев Алексей Викторович',  '316665800042172', '661204573983'),
    (7, 'ТеплоДом',          'ООО «ТеплоДом»',               '1186658044100',   '6658039216'),
    (8, 'ДачСтрой',          'ООО «ДачСтрой»',               '1046600129575',   '6633004814');

-- Nomenclature kinds; kind 7 (paints) comes with the reference data.
INSERT INTO cmn_inventory_items.nomenclature (id, s_caption, id_department) VALUES
    (1, 'Листовой прокат',       8),
    (2, 'Трубы и профиль',       8),
    (3, 'Сортовой прокат',       8),
    (4, 'Готовая продукция',     6),
    (5, 'Полуфабрикаты',         7),
    (6, 'Упаковочные материалы', 8);
UPDATE cmn_inventory_items.nomenclature SET id_department = 9 WHERE id = 7;

INSERT INTO mnf_operation.operation_type (id, s_caption, s_description) VALUES
    (1, 'Резка',     'Резка листа на гильотине, проката на ленточной пиле'),
    (2, 'Гибка',     'Гибка на листогибочном прессе'),
    (3, 'Сверловка', 'Сверление и пробивка отверстий'),
    (4, 'Сварка',    'Полуавтоматическая сварка в среде защитного газа'),
    (5, 'Зачистка',  'Зачистка сварных швов и кромок'),
    (6, 'Покраска',  'Порошковая окраска с полимеризацией в печи'),
    (7, 'Упаковка',  'Упаковка в стрейч-плёнку и маркировка');

-- Items. Bought materials (type 0) carry the mass of one unit in kg; a
-- product's massa is the quantity of its source material per piece, its
-- ral_cons the kg of paint per piece.
INSERT INTO cmn_inventory_items.inventory_items
       (id, marka, id_nom, id_type, id_msm, massa, width, thick, ral, ral_cons) VALUES
    (1,  'Лист г/к 2 мм Ст3сп',        1, 0, 1, 1,    2500, 2,   false, 0),
    (2,  'Лист х/к 1,5 мм 08пс',       1, 0, 1, 1,    2500, 1.5, false, 0),
    (3,  'Труба профильная 40×20×2',   2, 0, 2, 1.72, 6000, 2,   false, 0),
    (4,  'Труба профильная 20×20×1,5', 2, 0, 2, 0.82, 6000, 1.5, false, 0),
    (5,  'Уголок 40×40×4',             3, 0, 2, 2.42, 6000, 4,   false, 0),
    (6,  'Полоса 40×4',                3, 0, 1, 1,    6000, 4,   false, 0),
    (10, 'RAL 9016 Белый',             7, 3, 1, 1,    0,    0,   false, 0),
    (11, 'RAL 7024 Графитовый серый',  7, 3, 1, 1,    0,    0,   false, 0),
    (12, 'RAL 3005 Винно-красный',     7, 3, 1, 1,    0,    0,   false, 0),
    (13, 'RAL 6005 Зелёный мох',       7, 3, 1, 1,    0,    0,   false, 0),
    (14, 'RAL 9005 Чёрный',            7, 3, 1, 1,    0,    0,   false, 0),
    (20, 'Кронштейн КР-200',           4, 1, 4, 0.85, 200,  2,   true,  0.04),
    (21, 'Полка стеллажная ПС-1000',   4, 1, 4, 7.2,  1000, 1.5, true,  0.25),
    (22, 'Рама опорная РО-1200',       4, 1, 4, 6.4,  1200, 2,   true,  0.3),
    (23, 'Секция ограждения СО-2000',  4, 1, 4, 14.5, 2000, 1.5, true,  0.6),
    (24, 'Пластина монтажная ПМ-100',  4, 1, 4, 0.5,  100,  4,   false, 0),
    (25, 'Уголок крепёжный УК-40',     4, 1, 4, 0.12, 40,   4,   false, 0);

-- Technological processes: product, source material, priced operations in
-- order; the last operation yields the finished product (0), the others
-- blanks (1).
INSERT INTO mnf_proc_tech.proc_tech (id, s_caption, id_inventory_items, id_gds) VALUES
    (1, 'Кронштейн КР-200 из листа 2 мм',          20, 1),
    (2, 'Полка ПС-1000 из листа 1,5 мм',           21, 2),
    (3, 'Рама РО-1200 из трубы 40×20',             22, 3),
    (4, 'Секция ограждения СО-2000 из трубы 20×20', 23, 4),
    (5, 'Пластина ПМ-100 из полосы 40×4',          24, 6),
    (6, 'Уголок УК-40 из уголка 40×40',            25, 5);

INSERT INTO mnf_operation.operation (id_proc_tech, id_inventory_items, id_type, id_state, price, orderby)
SELECT v.pt, pt.id_inventory_items, v.op,
       CASE WHEN v.n = max(v.n) OVER (PARTITION BY v.pt) THEN 0 ELSE 1 END,
       v.price, v.n
  FROM (VALUES
    (1, 1, 1, 4.50), (1, 2, 2, 3.20), (1, 3, 3, 2.00), (1, 4, 6, 5.00),
    (2, 1, 1, 8.00), (2, 2, 2, 10.50), (2, 3, 4, 12.00), (2, 4, 6, 14.00), (2, 5, 7, 3.00),
    (3, 1, 1, 9.00), (3, 2, 4, 28.00), (3, 3, 5, 8.00), (3, 4, 6, 16.00),
    (4, 1, 1, 12.00), (4, 2, 4, 45.00), (4, 3, 5, 15.00), (4, 4, 6, 30.00), (4, 5, 7, 5.00),
    (5, 1, 1, 2.50), (5, 2, 3, 3.00), (5, 3, 7, 1.00),
    (6, 1, 1, 1.20), (6, 2, 3, 1.50), (6, 3, 7, 0.50)
  ) AS v(pt, n, op, price)
  JOIN mnf_proc_tech.proc_tech pt ON pt.id = v.pt
 ORDER BY v.pt, v.n;

-- Receipt orders of raw materials and paints. The first four are accepted
-- into stock; the last one still waits for the storekeeper.
INSERT INTO stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department, d_datetime) VALUES
    (1, CURRENT_DATE - 21, '1457', 3, 8, now() - interval '21 days'),
    (2, CURRENT_DATE - 14, '388',  2, 8, now() - interval '14 days'),
    (3, CURRENT_DATE - 10, '2291', 4, 9, now() - interval '10 days'),
    (4, CURRENT_DATE - 3,  '1502', 3, 8, now() - interval '3 days'),
    (5, CURRENT_DATE - 1,  '415',  2, 8, now() - interval '1 day');

INSERT INTO stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price, accept, d_datetime)
SELECT v.doc, v.item, ii.id_msm, v.cnt, v.price, v.accepted, si.date_in
  FROM (VALUES
    (1, 1, 1500, 76.00, true), (1, 2, 1000, 90.00, true), (1, 6, 250, 81.00, true),
    (2, 3, 600, 118.00, true), (2, 4, 900, 64.40, true),  (2, 5, 300, 152.00, true),
    (3, 10, 120, 420.00, true), (3, 11, 80, 455.00, true), (3, 12, 40, 470.00, true),
    (3, 13, 35, 465.00, true),  (3, 14, 60, 410.00, true),
    (4, 1, 900, 82.70, true),  (4, 2, 800, 94.90, true),
    (5, 4, 400, 66.00, false), (5, 5, 150, 149.50, false)
  ) AS v(doc, item, cnt, price, accepted)
  JOIN cmn_inventory_items.inventory_items ii ON ii.id = v.item
  JOIN stk_stocks.stock_in si ON si.id = v.doc;

-- Stock is what the accepted lines brought, at their average unit price,
-- and that price is the item's cost price, as acceptance leaves them.
INSERT INTO stk_stocks.stock (id_stock, id_ii, count, reserve, price)
SELECT si.id_department, l.id_gds, sum(l.cnt_gds), 0,
       round(sum(l.cnt_gds * l.price) / sum(l.cnt_gds), 4)
  FROM stk_stocks.spec_in l
  JOIN stk_stocks.stock_in si ON si.id = l.id_stock_in
 WHERE l.accept
 GROUP BY si.id_department, l.id_gds
 ORDER BY si.id_department, l.id_gds;

UPDATE cmn_inventory_items.inventory_items ii
   SET cost_price = s.price
  FROM stk_stocks.stock s
 WHERE s.id_ii = ii.id;

-- Production orders with new lines; a line's id_gds is the source material
-- of its product's process, its id_ral the paint (0 = no paint).
INSERT INTO mnf_app.app_doc (id, d_date, id_jur_person, id_person, d_mnf, d_out)
SELECT v.id, now() - v.age * interval '1 day', v.customer, p.id,
       CURRENT_DATE + v.mnf, CURRENT_DATE + v.out_
  FROM (VALUES
    (1, 5, 5, 'Петров Иван Сергеевич',   2, 7),
    (2, 7, 3, 'Петров Иван Сергеевич',   4, 10),
    (3, 6, 1, 'Петров Иван Сергеевич',   3, 6),
    (4, 8, 0, 'Воронин Леонид Петрович', 7, 14)
  ) AS v(id, customer, age, executor, mnf, out_)
  JOIN cmn_contractor.person p ON p.s_caption = v.executor;

INSERT INTO mnf_app.app_spec (id_app_doc, id_ii, cnt, id_ral, id_gds)
SELECT v.doc, v.item, v.cnt, v.paint, pt.id_gds
  FROM (VALUES
    (1, 21, 40, 11), (1, 22, 20, 11),
    (2, 23, 25, 13), (2, 24, 200, 0),
    (3, 20, 150, 10), (3, 25, 300, 0),
    (4, 20, 80, 14)
  ) AS v(doc, item, cnt, paint)
  JOIN mnf_proc_tech.proc_tech pt ON pt.id_inventory_items = v.item
 ORDER BY v.doc, v.item;

-- Purchase requests for the pipe that the fence sections use up.
INSERT INTO stk_purchase.purchase_doc (d_date, id_jur_person, id_person, d_in)
SELECT now() - v.age * interval '1 day', v.supplier, p.id, CURRENT_DATE + v.due
  FROM (VALUES (2, 2, 5), (3, 1, 12)) AS v(supplier, age, due)
  JOIN cmn_contractor.person p ON p.s_caption = 'Касаткин Дмитрий Олегович';

-- Move the identity sequences past the fixed ids.
DO $$ BEGIN PERFORM public.sync_id_sequences(ARRAY['cmn_department.department', 'hrms_staffpos.staffpos', 'adm_role.roles', 'cmn_contractor.jur_person', 'cmn_inventory_items.nomenclature', 'mnf_operation.operation_type', 'cmn_inventory_items.inventory_items', 'mnf_proc_tech.proc_tech', 'stk_stocks.stock_in', 'mnf_app.app_doc']); END $$;
