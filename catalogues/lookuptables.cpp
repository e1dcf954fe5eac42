/*
 * Builds the department lookup query on DataModule6's connection, ordered by s_caption and owned
 * by the caller's object.
 */
#include "catalogues/lookuptables.h"
#include "data/datamodule6.h"

namespace lookuptables {

Query* departments(QObject* owner)
{
    auto* query = new Query(DataModule6->ADO_DB,
                            QStringLiteral("select * from cmn_department.department order by s_caption"), owner);
    query->setObjectName(QStringLiteral("cb_department"));
    return query;
}

} // namespace lookuptables
