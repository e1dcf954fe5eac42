#pragma once

// SQL texts of the work record dialog's lists, as the dialog stores them.
namespace worksql {
// Products that have lines in production, one row per product.
extern const char* const app_spec;
// The chosen product's lines in production (:id_ii).
extern const char* const app_doc_by_gds;
// The product row of an existing record (:s_id).
extern const char* const v_mnf_requisition;
// The order row of an existing record (:s_id).
extern const char* const v_mnf_requisition_item;
// The line's unfinished operations in process order (:app_spec_id); the first is the next one.
extern const char* const tp_operation;
// The same, to test whether a line has unfinished operations left.
extern const char* const tp_o;
// What the line's current operation still lacks (:app_spec_id).
extern const char* const cnt_done;
// The operation's material and its mass for a quantity (:o_id, :kolvo).
extern const char* const smena_gds_use;
// The brigade list of a record (:s_id).
extern const char* const fio_smena_gds;
extern const char* const ins_person;
extern const char* const save_all;
} // namespace worksql
