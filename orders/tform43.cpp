#include "orders/tform43.h"
#include "app/forms.h"
#include "ui/formkit.h"

#include <QLineEdit>

FormRef<TForm43> Form43;

TForm43::TForm43(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form43"));
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    Edit2 = formkit::named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
}
