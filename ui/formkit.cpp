/*
 * Builds named, labelled controls and button rows. labelFor derives an accessible name from the
 * label text, and hands that text to showsValue when the input is itself a value-showing label.
 */
#include "ui/formkit.h"

#include <QHBoxLayout>

namespace formkit {

QLabel* labelFor(QWidget* input, const QString& text, const char* labelName)
{
    auto* label = new QLabel(text, input->parentWidget());
    if (labelName)
        label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(input);
    // For example "&Name:" becomes "Name": the mnemonic ampersand and one trailing colon are
    // dropped before the text names the input.
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    if (plain.endsWith(QLatin1Char(':')))
        plain.chop(1);
    if (auto* value = qobject_cast<QLabel*>(input))
        showsValue(value, plain);
    else
        input->setAccessibleName(plain);
    return label;
}

void showsValue(QLabel* value, const QString& caption)
{
    value->setAccessibleName(QString());
    value->setAccessibleDescription(caption);
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    // Without autoDefault the button does not become the dialog's default on getting focus, so
    // Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

QBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : right)
        row->addWidget(w);
    return row;
}

} // namespace formkit
