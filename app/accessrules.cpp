#include "app/accessrules.h"
#include "app/forms.h"
#include "app/tform1.h"
#include "shopfloor/tform45.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"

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
} // namespace

void applyRules(const QString& login)
{
    const bool econom = login == kEconom;
    const bool mayEdit = !econom && !viewsOnly(login);

    Form1->N2->menuAction()->setEnabled(mayEdit);
    Form45->Button1->setEnabled(mayEdit);
    Form45->Button2->setEnabled(mayEdit);
    Form1->N41->setEnabled(seesPay(login)); // "Отчёты" → "Сдельная оплата"

    // Every state is set, not only the restricted ones, so the result depends on the login alone.
    for (QWidget* w : std::initializer_list<QWidget*>{Form45->RadioButton1, Form45->RadioButton2,
                                                      Form45->RadioButton3, Form45->RadioButton4, Form45->CBox1,
                                                      Form45->Button8, Form45->DBGrid2, Form45->DateT})
        w->setEnabled(!econom);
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
