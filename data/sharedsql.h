#pragma once
#include <QString>

// SQL texts of the datasets that several screens share.
namespace sharedsql {
extern const char* const workers;
extern const char* const department;
extern const char* const staffpos;
extern const char* const role;
extern const char* const jur_person;
extern const char* const nomenclature;
extern const char* const operation_type;
extern const char* const inventory_items;
extern const char* const proc_tech;
extern const char* const operation;
extern const char* const app_doc;
extern const char* const app_spec;
extern const char* const stock;
extern const char* const stock_in;
extern const char* const spec_out;
// The journal's view of one shift (1, 2, 3, or 4 for overtime) of one day.
QString smena(int shift);
} // namespace sharedsql
