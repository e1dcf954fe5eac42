/*
 * Keeps the dialog's SQL as raw-string constants whose named parameters (:id_ii, :s_id,
 * :app_spec_id, :o_id, :kolvo, :p_id) are filled in by the caller, as worksave does for tp_o
 * through Query::bind. Placeholders are plain text in each constant, so a caller binds by those
 * exact names.
 */
#include "shopfloor/worksql.h"

namespace worksql {

// Remaining counts are summed per product. Lines of one product with cnt 10, done 4 and cnt 5,
// done 0 give cnt_done 11, and a caption of the mark, 11 and the unit.
const char* const app_spec =
    R"sql(SELECT sum(as1.cnt-as1.done) as cnt_done, sum(as1.cnt) as sum_all, sum(as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s'::text, ii.marka, sum(as1.cnt-as1.done), m.s_identification) AS s_full_caption FROM mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 group by id_ii, ii.marka, m.s_identification)sql";

// One row per line rather than per product. The caption adds the order's number and its date as
// dd.mm.yyyy.
const char* const app_doc_by_gds =
    R"sql(SELECT id_app_doc, as1.id as id_app_spec, (as1.cnt-as1.done) as cnt_done, (as1.cnt) as sum_all, (as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s, ЗВП №%s от %s'::text, ii.marka, (as1.cnt-as1.done), m.s_identification, ad.id, to_char(ad.d_date, 'dd.mm.yyyy')) AS s_full_caption from mnf_app.app_doc ad, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m  where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 and  ad.id=as1.id_app_doc  and ii.id=:id_ii)sql";

// f_qty_need counts the record's own quantity back in: cnt 10, done 6 and a record of 2 give 6.
// The caption shows the record's quantity, not what is left.
const char* const v_mnf_requisition =
    R"sql(SELECT id_app_doc, as1.id as id_app_spec, (as1.cnt-as1.done) as cnt_done, (as1.cnt) as sum_all, (as1.done) as done, id_ii, ii.marka as ii_s_caption, m.s_identification as msm_s_caption, format('%s - %s %s'::text, ii.marka, (s.kol_vo), m.s_identification) AS s_full_caption, as1.cnt-as1.done+s.kol_vo as f_qty_need from mnf_app.app_doc ad, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, cmn_msm.msm m, accounts_dep.smena s  where id_ii = ii.id and m.id = ii.id_msm and as1.state=2 and  ad.id=as1.id_app_doc  and ii.id=s.i_id and as1.id_app_doc = s.id_doc and s.id = :s_id)sql";

const char* const v_mnf_requisition_item =
    R"sql(select format('Заявка № %s от %s', doc.id::varchar, to_char(doc.d_date, 'dd.mm.yyyy')) as s_full_caption, doc.id as id_app_spec, smena.i_id  from accounts_dep.smena smena inner join mnf_app.app_doc doc on doc.id = smena.id_doc where smena.id=:s_id)sql";

// Operations whose cnt equals done drop out, so the first row by orderby is the one still open.
const char* const tp_operation =
    R"sql(select to2.*,ot.s_caption as vid_oper, o.price  from mnf_proc_tech.tp_operation to2 left join  mnf_operation.operation o on o.id=to2.operation_id  left join mnf_operation.operation_type ot on ot.id = o.id_type where to2.app_spec_id =:app_spec_id and to2.cnt> to2.done  order by to2.orderby)sql";

// Differs from tp_operation only in naming the type caption s_caption. addRecord reads an empty
// result as the line having no operation left.
const char* const tp_o =
    R"sql(select to2.*,ot.s_caption, o.price  from mnf_proc_tech.tp_operation to2 left join  mnf_operation.operation o on o.id=to2.operation_id  left join mnf_operation.operation_type ot on ot.id = o.id_type where to2.app_spec_id =:app_spec_id and to2.cnt> to2.done  order by to2.orderby)sql";

// Summed over a single id, so it yields one row, with a null sum when the id matches no line.
const char* const cnt_done =
    R"sql(SELECT sum(as1.cnt-as1.done) as cnt_done FROM mnf_app.app_spec as1  where id = :app_spec_id)sql";

// The mass is that of the process technology's item times :kolvo. The material named is the
// technology's id_gds item.
const char* const smena_gds_use =
    R"sql(select o.*, ii.marka, ii.id as id_gds, (select ii1.massa*:kolvo from cmn_inventory_items.inventory_items ii1 where ii1.id = pt.id_inventory_items) as massa from mnf_operation.operation o, mnf_proc_tech.proc_tech pt, cmn_inventory_items.inventory_items ii  where o.id_proc_tech = pt.id and o.id = :o_id and ii.id = pt.id_gds)sql";

const char* const fio_smena_gds =
    R"sql(select person_temp.id       ,person.s_caption as s_caption from accounts_dep.person_temp person_temp inner join cmn_contractor.person person on person.id = person_temp.id_person where person_temp.id_smena = :s_id)sql";

// Adds one brigade member to a record. The text itself does not check for a member already listed.
const char* const ins_person = R"sql(insert into accounts_dep.person_temp(id_smena, id_person) values(:s_id,:p_id))sql";

const char* const save_all = R"sql(select accounts_dep.divide_between_person(:s_id))sql";

} // namespace worksql
