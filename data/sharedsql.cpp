/*
 * Holds the fixed SQL texts of the shared datasets, one constant per dataset, plus smena(), which
 * builds its statement for a given shift. The screens' filter and sort texts name the output
 * columns and aliases, so renaming one breaks any text that uses it. Statements with :name
 * placeholders need those values bound before they run. Several lists join their lookups in the
 * WHERE clause, which drops a row whose lookup row is absent; the LEFT JOINs keep such a row, with
 * NULLs.
 */
#include "data/sharedsql.h"

// The stored statements of the shared datasets, kept exactly as the screens rely on them.
namespace sharedsql {

// Only employees whose staff position, department and role rows all exist are listed. ORDER BY
// s_caption sorts by the person's caption, the only output column still named that way after the
// other captions are renamed.
const char* const workers =
    R"sql(SELECT person.s_caption, s_second_name, s_first_name, s_third_name, b_employee, person.id, staff.s_caption s_staffpos,  staff.id staff_id, dep.s_caption s_department, dep.id dep_id , roles.s_caption s_role, roles.id role_id  FROM hrms_staffpos.staffpos staff, cmn_contractor.person person, cmn_department.department dep, adm_role.roles roles  where person.b_employee = true and staff.id=person.id_staffpos and dep.id=person.id_department and roles.id = person.id_role  order by s_caption)sql";

// A department is listed only when its id_parent finds a row in v_department; that row's caption
// becomes s_parent.
const char* const department =
    R"sql(select d.*, d1.s_caption s_parent from cmn_department.department d, cmn_department.v_department d1  where d.id_parent = d1.id  order by s_caption;)sql";

const char* const staffpos =
    R"sql(SELECT s.*, d.s_caption s_dep FROM hrms_staffpos.staffpos s, cmn_department.department d  where d.id=s.id_department order by s.s_caption)sql";

const char* const role =
    R"sql(select *, case when b_active then '+' else '-' end as yesno from adm_role.roles order by s_caption)sql";

const char* const jur_person =
    R"sql(select jp.* from cmn_contractor.jur_person jp   order by jp.s_caption)sql";

// Items whose department row is absent are left out.
const char* const nomenclature =
    R"sql(select n.*, d.s_caption s_department from cmn_inventory_items.nomenclature n, cmn_department.department d where d.id=n.id_department order by s_caption)sql";

const char* const operation_type =
    R"sql(select * from mnf_operation.operation_type order by s_caption)sql";

// The items list counts each item's processes with one grouped join instead of a subquery per
// row: the same rows in the same order, a fraction of the server's time on a long list.
const char* const inventory_items =
    R"sql(select ii.*, (CASE ii.ral WHEN true THEN '+' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom,  m.s_identification, coalesce(ptc.tp_cnt, 0) as tp_cnt,pt2.id_gds, ii2.marka as s_caption_gds  from cmn_inventory_items.inventory_items ii  left join (select id_inventory_items, count(id) as tp_cnt from mnf_proc_tech.proc_tech group by id_inventory_items) ptc on ptc.id_inventory_items = ii.id  left join cmn_inventory_items.ii_type it on ii.id_type = it.id  left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = ii.id_msm  left join mnf_proc_tech.proc_tech pt2 on ii.id=pt2.id_inventory_items  left join cmn_inventory_items.inventory_items ii2 on ii2.id=pt2.id_gds  order by ii.marka)sql";

// full_price is the sum of the process's operation prices. It is 0 when the process has none,
// because the outer join keeps such a process with NULL prices.
const char* const proc_tech =
    R"sql(select (case when sum(o.price) is null then 0 else sum(o.price) end) as full_price, pt.id, pt.s_caption, ii.marka as s_ii, pt.id_inventory_items, pt.id_gds, ii2.marka s_gds from mnf_proc_tech.proc_tech pt  left outer join mnf_operation.operation o on pt.id = o.id_proc_tech left join cmn_inventory_items.inventory_items ii on  ii.id = pt.id_inventory_items left join cmn_inventory_items.inventory_items ii2 on  ii2.id = pt.id_gds  group by pt.id, ii.marka, ii2.marka order by s_ii)sql";

// :id_proc_tech picks one process. Its operations come in orderby order, and only when their type,
// item and state rows exist.
const char* const operation =
    R"sql(select distinct o.*, ot.s_caption s_type, ii.marka, os.s_caption s_state  from mnf_operation.operation o, mnf_operation.operation_type ot, cmn_inventory_items.inventory_items ii, mnf_operation.operation_state os   where ii.id=o.id_inventory_items and ot.id = o.id_type and o.id_proc_tech = :id_proc_tech and os.id = o.id_state  order by orderby)sql";

const char* const app_doc =
    R"sql(SELECT distinct ad.id, ad.d_date, jp.s_full_caption s_jp_caption, p.s_caption s_person_caption, d_mnf, d_out, jp.id as id_jp, p.id as id_person FROM mnf_app.app_doc ad, cmn_contractor.jur_person jp, cmn_contractor.person p where ad.id_jur_person = jp.id and ad.id_person = p.id  order by d_date DESC)sql";

// One row per line of the product :ii_id. The material is the one the line was ordered with;
// stock figures sum each stock row of the item once.
const char* const app_spec =
    R"sql(SELECT as1.id, as1.cnt-as1.done as cnt_done, as1.cnt, as1.done, as1.id_ii, ii.marka ii_s_caption, m.s_identification as msm_s_caption, as1.id_app_doc, ii.ral_cons, as1.job_price, as1.gds_price, ii.ral_cons*cnt as ral_need, ii2.marka as ral_s_caption, ii.massa*as1.cnt as gds_need, ii1.marka as gds_s_caption, ii1.id as id_gds, (select sum(s.count) from stk_stocks.stock s where s.id_ii = as1.id_gds) as stk_gds, (select sum(s.count) from stk_stocks.stock s where s.id_ii = as1.id_ral) as stk_ral, case when as1.accept then 'Да' else 'Нет' end as yesno,as1.accept, ii.massa*as1.cnt as massa_gds, as1.id_ral FROM mnf_app.app_spec as1 join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id join cmn_msm.msm m on m.id = ii.id_msm join cmn_inventory_items.inventory_items ii2 on ii2.id = as1.id_ral left join cmn_inventory_items.inventory_items ii1 on ii1.id = as1.id_gds where ii.id = :ii_id order by as1.id_app_doc DESC, as1.id DESC)sql";

// Only positive counts in departments whose type is 1 or 2 are listed.
const char* const stock =
    R"sql(select s.*, ii.marka as ii_caption, d.s_caption d_caption  from stk_stocks.stock s, cmn_inventory_items.inventory_items ii,  cmn_department.department d  where s.id_ii = ii.id and s.id_stock =d.id and s.count>0 and (d."type" =2 or d."type" =1))sql";

// cnt_accept counts the document's spec_in rows not yet accepted; departments of type 0 are left
// out.
const char* const stock_in =
    R"sql(select si.*, jp.s_full_caption as jp_caption, d.s_caption as dep_caption, (select count(si2.id)  from stk_stocks.spec_in si2 where si2.accept = false and si.id=si2.id_stock_in) as cnt_accept from stk_stocks.stock_in si, cmn_contractor.jur_person jp, cmn_department.department d   where si.id_jur_pers = jp.id and si.id_department = d.id and d."type" <>0 group by si.id, jp.s_full_caption, d.s_caption;)sql";

// Every hand-out row; the warehouse is joined from outside, so a row whose warehouse is not
// chosen yet (0) is listed with an empty warehouse name.
const char* const spec_out =
    R"sql(SELECT ii.marka, ii.id as ii_id, ii.id_nom, d.s_caption , id_stock_out, cnt_gds, d_datetime, so.accept, so.id, so.id_app_doc, m.s_identification as msm_caption, as2.id_ral, case when so.accept then 'Да' else 'Нет' end as yesno, id_app_spec, ii.ral_cons, so.price, so.price*so.cnt_gds::t_money as all_price_gds FROM stk_stocks.spec_out so left join cmn_department.department d on d.id = so.id_stock_out, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, mnf_app.app_spec as2 where ii.id = so.id_gds and ii.id_msm = m.id and as2.id=id_app_spec order by id_app_doc desc, so.id_app_spec asc, ii.marka asc)sql";

// The shift number is written into the text through %1, so smena(2) yields smena.smena=2, while
// :data and :OK still need binding; rows whose ok equals :OK are excluded. summa is (kol_vo -
// brak) * cena rounded to 2 places: 10, 2 and 1.5 give 12.00. nmn reads id_state 0 as finished
// product and any other value as blanks.
QString smena(int shift)
{
    return QStringLiteral(
        R"sql(select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id,  smena.cena,person.s_caption fio, ii1.marka, ot.s_caption vid_oper, (SELECT (CASE id_state WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, o.id, smena.kol_vo, smena.brak,  round((kol_vo::numeric-brak::numeric)*smena.cena::numeric, 2) as summa, smena.prize,time, smena.ok, date(vvod) as vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, smena.id_gds_use,  smena.id_cons_use, ii.marka as s_caption_color  from cmn_contractor.person person,cmn_inventory_items.inventory_items ii1, mnf_operation.operation o,accounts_dep.smena, mnf_operation.operation_type ot, mnf_app.app_spec as2, cmn_inventory_items.inventory_items ii  where smena.i_id=ii1.id and smena.o_id=o.id and ii.id = as2.id_ral and as2.id_ii = ii1.id and as2.id=smena.id_doc_item and  o.id_type=ot.id and smena.smena=%1 and smena.data=:data and ok!=:OK and smena.w_id= person.id  order by  ii1.marka, fio,ot.s_caption, o.id)sql")
        .arg(shift);
}

} // namespace sharedsql
