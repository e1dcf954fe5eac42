#include "app/accessrules.h"
#include "app/forms.h"
#include "app/tform1.h"
#include "shopfloor/tform45.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace accessrules {
namespace {
const QString kEconom = QStringLiteral("econom");

bool viewsOnly(const QString& login)
{
    return login == QLatin1String("vorlen") || login == QLatin1String("kasmit") || login == QLatin1String("ostrel");
}

// A control switched off says why in its tooltip; switched on again, it says nothing.
QString why(const QString& login, const QString& reason)
{
    return QStringLiteral("Недоступно для входа «%1»: %2").arg(login, reason);
}

void allow(QWidget* w, bool allowed, const QString& whyNot)
{
    w->setEnabled(allowed);
    w->setToolTip(allowed ? QString() : whyNot);
}
} // namespace

void applyRules(const QString& login, bool mayEmptyDatabase)
{
    const bool econom = login == kEconom;
    const bool mayEdit = !econom && !viewsOnly(login);

    // "Очистить базу" only where the database would let it run.
    Form1->N28->setEnabled(mayEmptyDatabase);
    Form1->N28->setToolTip(mayEmptyDatabase ? QString()
                                            : why(login, QStringLiteral("очистить базу может только администратор")));
    Form1->N28->setStatusTip(Form1->N28->toolTip());

    QAction* catalogues = Form1->N2->menuAction();
    catalogues->setEnabled(mayEdit);
    catalogues->setToolTip(mayEdit ? QString() : why(login, QStringLiteral("справочники ведут другие пользователи")));
    catalogues->setStatusTip(catalogues->toolTip());
    const QString readOnly = why(login, QStringLiteral("записи журнала добавляют и изменяют другие пользователи"));
    allow(Form45->Button1, mayEdit, readOnly);
    allow(Form45->Button2, mayEdit, readOnly);
    // "Отчёты" → "Сдельная оплата": pay figures are not for the restricted level.
    Form1->N41->setEnabled(seesPay(login));
    Form1->N41->setToolTip(seesPay(login) ? QString() : why(login, QStringLiteral("сдельная оплата ему не показывается")));
    Form1->N41->setStatusTip(Form1->N41->toolTip());

    // Every state is set, not only the restricted ones, so the result depends on the login alone.
    const QString viewOnly = why(login, QStringLiteral("журнал открыт только для просмотра смены, выбранной при входе"));
    for (QWidget* w : std::initializer_list<QWidget*>{Form45->RadioButton1, Form45->RadioButton2,
                                                      Form45->RadioButton3, Form45->RadioButton4, Form45->CBox1,
                                                      Form45->Button8, Form45->DateT})
        allow(w, !econom, viewOnly);
    // The records stay readable (scrolled, selected, copied); the grid offers no action of its
    // own, and the commands that act on it are switched off above.
    Form45->DBGrid2->setEnabled(true);
    Form45->DBGrid2->setToolTip(econom ? viewOnly : QString());
}

bool setsJournalCaption(const QString& login)
{
    return login != kEconom;
}

bool seesPay(const QString& login)
{
    return !viewsOnly(login);
}

} // namespace accessrules
