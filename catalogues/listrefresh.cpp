/*
 * Re-reads a list after a change has reached the database. afterChange turns a DbError raised by
 * the reopen into a warning that begins with what was done; reopenKeepingRow restores the record
 * number.
 */
#include "catalogues/listrefresh.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "ui/messages.h"

namespace listrefresh {

bool afterChange(Dataset* list, const QString& done)
{
    try {
        list->reopen();
        return true;
    } catch (const DbError& e) {
        msg::warning(done + QStringLiteral(", но список не удалось перечитать: ") + e.text(), msg::kErrorCaption);
    }
    return false;
}

void reopenKeepingRow(Dataset* list)
{
    // When the saved record number is 0 or the reopened list is empty, the list stays where reopen
    // left it.
    const int recNo = list->recNo();
    list->reopen();
    if (!list->isEmpty() && recNo > 0)
        list->setRecNo(recNo);
}

} // namespace listrefresh
