#include "purchasing/tform61.h"
#include "app/forms.h"
#include "ui/formkit.h"

#include <QLineEdit>

FormRef<TForm61> Form61;

TForm61::TForm61(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form61"));
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    Edit2 = formkit::named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
}
