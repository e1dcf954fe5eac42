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

} // namespace listrefresh
