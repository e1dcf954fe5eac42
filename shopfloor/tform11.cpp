#include "shopfloor/tform11.h"
#include "app/forms.h"
#include "ui/formkit.h"

#include <QLineEdit>

FormRef<TForm11> Form11;

TForm11::TForm11(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form11"));
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
}
