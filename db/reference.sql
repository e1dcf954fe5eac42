-- ZORVEK.ERP reference data: rows that the program relies on but does not
-- maintain itself. Run once after schema.sql; running it again changes
-- nothing (every insert skips rows that are already there).
--
-- Rows with fixed ids are inserted with those ids; each identity sequence is
-- then moved past the highest id so that the program's own inserts do not
-- collide with them.

SET client_min_messages = warning;

-- Units of measure. Codes are the all-Russian classifier's (ОКЕИ). The
-- finished-goods receipt writes unit 4 on its lines, so 4 is "штука".
INSERT INTO cmn_msm.msm (id, s_code, s_caption, s_identification, n_round) VALUES
    (1, '166', 'Килограмм',         'кг',    3),
    (2, '006', 'Метр',              'м',     3),
    (3, '055', 'Квадратный метр',   'м2',    3),
    (4, '796', 'Штука',             'шт',    0),
    (5, '112', 'Литр',              'л',     3),
    (6, '168', 'Тонна',             'т',     3),
    (7, '113', 'Кубический метр',   'м3',    3),
    (8, '839', 'Комплект',          'компл', 0),
    (9, '778', 'Упаковка',          'упак',  0)
ON CONFLICT (id) DO NOTHING;

-- Item types: 0 bought materials and 3 paints are relied on by the program
-- (materials demand, paint choice of an order line).
INSERT INTO cmn_inventory_items.ii_type (id, s_caption) VALUES
    (0, 'Покупные материалы'),
    (1, 'Продукция'),
    (2, 'Полуфабрикаты'),
    (3, 'Краски')
ON CONFLICT (id) DO NOTHING;

-- Results of an operation: 0 the finished product, 1 a blank.
INSERT INTO mnf_operation.operation_state (id, s_caption) VALUES
    (0, 'Готовая продукция'),
    (1, 'Заготовки')
ON CONFLICT (id) DO NOTHING;

-- Counterparty 1 is the factory itself: orders made for stock name it.
INSERT INTO cmn_contractor.jur_person (id, s_caption, s_full_caption, s_ogrn, s_inn) VALUES
    (1, 'Собственное производство', 'Собственное производство (заказ на склад)', '', '')
ON CONFLICT (id) DO NOTHING;

-- No department row has id 0: the parents view offers its own row for 0, and
-- positions and nomenclature kinds saved without a department stay out of
-- their lists, which join the departments.

-- Nomenclature kind 7: paints. The hand-out issues rows of this kind only
-- together with their order line's material row.
INSERT INTO cmn_inventory_items.nomenclature (id, s_caption, id_department) VALUES
    (7, 'Лакокрасочные материалы', 0)
ON CONFLICT (id) DO NOTHING;

-- Item 0 stands for "no paint": order lines of products that need no paint
-- carry paint 0, and the journal, the reserve screen and the finished-goods
-- receipt join the line's paint item. It is typed as a paint so that the paint
-- list of an order line shows it for the preset "nothing chosen".
INSERT INTO cmn_inventory_items.inventory_items
       (id, marka, id_nom, id_type, id_msm, massa, width, thick, ral, ral_cons, cost_price) VALUES
    (0, 'Без покраски', 7, 3, 1, 0, 0, 0, false, 0, 0)
ON CONFLICT (id) DO NOTHING;

-- Version stamp: nothing built yet; numbers are written with a point.
INSERT INTO public.ver (d, t, delim)
SELECT 0, 0, '.'
 WHERE NOT EXISTS (SELECT 1 FROM public.ver);

-- The service account "sys" that the program connects with before the login.
-- Its database role is made by db/add_login.sh (roles are cluster-wide).
WITH p AS (
    INSERT INTO cmn_contractor.person (s_caption, s_second_name, s_first_name, s_third_name, b_employee)
    SELECT 'Служебная учётная запись', '', '', '', false
     WHERE NOT EXISTS (SELECT 1 FROM adm_user.users WHERE s_name = 'sys')
    RETURNING id
)
INSERT INTO adm_user.users (s_name, s_caption, d_registered, b_active, id_person)
SELECT 'sys', 'Служебная учётная запись', CURRENT_DATE, true, p.id FROM p;

-- Move the identity sequences past the explicit ids (next id = highest + 1;
-- a table whose only row is id 0 starts at 1).
DO $$ BEGIN PERFORM public.sync_id_sequences(ARRAY['cmn_msm.msm', 'cmn_inventory_items.ii_type', 'mnf_operation.operation_state', 'cmn_contractor.jur_person', 'cmn_department.department', 'cmn_inventory_items.nomenclature', 'cmn_inventory_items.inventory_items']); END $$;
