#include "shopfloor/tform45.h"
#include "app/forms.h"
#include "ui/datepicker.h"
#include "ui/dbgrid.h"
#include "ui/formkit.h"
#include "ui/guard.h"
#include "ui/windowframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FormRef<TForm45> Form45;

using formkit::button;
using formkit::named;

TForm45::TForm45(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("Производство (45)"));

    // Top panel: the shift switches, the journal date and the day-off mark.
    RadioButton1 = named(new QRadioButton(QStringLiteral("Смена №1"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Смена №2"), this), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Смена №3"), this), "RadioButton3");
    RadioButton4 = named(new QRadioButton(QStringLiteral("Переработка"), this), "RadioButton4");
    auto* shifts = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        shifts->addButton(r);
    RadioButton1->setChecked(true);
    DateT = named(new DatePicker(this), "DateT");
    DateT->setAccessibleName(QStringLiteral("Дата"));
    CBox1 = named(new QCheckBox(QStringLiteral("Выходной"), this), "CBox1");

    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        top->addWidget(w);
    top->addSpacing(24);
    top->addWidget(DateT);
    top->addSpacing(12);
    top->addWidget(CBox1);
    top->addStretch(1);

    DBGrid2 = named(new DbGrid(this), "DBGrid2");
    DBGrid2->setAccessibleName(QStringLiteral("Работы смены"));
    const auto centred = Qt::AlignCenter;
    DBGrid2->setColumns({
        {QStringLiteral("fio"), QStringLiteral("Фамилия И.О."), 250},
        {QStringLiteral("marka"), QStringLiteral("Марка изделия"), 260},
        {QStringLiteral("vid_oper"), QStringLiteral("Операция"), 155},
        {QStringLiteral("nmn"), QStringLiteral("Вид"), 157},
        {QStringLiteral("s_caption_color"), QStringLiteral("Цвет"), 176, centred},
        {QStringLiteral("time"), QStringLiteral("Часы"), 64},
        {QStringLiteral("kol_vo"), QStringLiteral("Кол-во"), 57},
        {QStringLiteral("brak"), QStringLiteral("Брак"), 49},
        {QStringLiteral("summa"), QStringLiteral("Итого (р.)"), 78},
        {QStringLiteral("prize"), QStringLiteral("Премия (%)"), 60},
        {QStringLiteral("ok"), QStringLiteral("OK"), 37, centred},
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), 72, centred},
        {QStringLiteral("id_doc"), QStringLiteral("№ ЗВП"), 65},
    });
    DBGrid2->setColumnHidden(9, true); // "Премия (%)" is kept but not shown

    // Bottom panel.
    Button1 = button("Button1", QStringLiteral("Добавить"), this);
    Button2 = button("Button2", QStringLiteral("Изменить"), this);
    Button7 = button("Button7", QStringLiteral("Заявки"), this);
    Button8 = button("Button8", QStringLiteral("Обновить"), this);
    Button4 = button("Button4", QStringLiteral("Выход"), this);
    Button3 = button("Button3", QStringLiteral("Удалить"), this);
    Button5 = button("Button5", QStringLiteral("Принять"), this);
    Button6 = button("Button6", QStringLiteral("Принять ВСЕ"), this);
    for (QPushButton* hidden : {Button3, Button5, Button6})
        hidden->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(formkit::buttonRow({Button1, Button2, Button7, Button8}, {Button4}));

    on(Button4, &QPushButton::clicked, this, &TForm45::Button4Click);

    applyWindowFrame(this, 1471, 749);
}

void TForm45::Button4Click()
{
    close();
}

void TForm45::keyPressEvent(QKeyEvent* event)
{
    // "Выход" is the cancel button: Esc goes through it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button4->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
