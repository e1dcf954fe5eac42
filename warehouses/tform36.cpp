/*
 * The stock screen "Склад ТМЦ (36)" over the shared DataModule6->stock, built on StockViewForm.
 * "Приход" opens the receipt orders of Form37 and "Расход" opens Form47's hand-out. Button3 and
 * Edit1 get no handler here.
 */
#include "warehouses/tform36.h"
#include "app/forms.h"
#include "data/datamodule6.h"
#include "orders/tform47.h"
#include "ui/guard.h"
#include "warehouses/tform37.h"

#include <QPushButton>

FormRef<TForm36> Form36;

namespace {
QVector<GridColumn> stockColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("ii_caption"), QStringLiteral("ТМЦ"), 330},
        {QStringLiteral("count"), QStringLiteral("Кол-во"), 90, right},
        {QStringLiteral("reserve"), QStringLiteral("Резерв"), 90, right},
        {QStringLiteral("d_caption"), QStringLiteral("Склад"), 220},
        {QStringLiteral("price"), QStringLiteral("Цена"), 100, right},
    };
}
} // namespace

TForm36::TForm36(QWidget* parent)
    : StockViewForm({.name = "Form36",
                     .caption = QStringLiteral("Склад ТМЦ (36)"),
                     .dataset = DataModule6->stock,
                     .columns = stockColumns()},
                    parent)
{
    // Registers this instance as the global Form36.
    Form36 = this;
    on(Button1, &QPushButton::clicked, this, &TForm36::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TForm36::Button2Click);
}

// The dataset is open only while the dialog runs: it is opened, sorted by item name and moved to
// its first row before exec, and closed after.
void TForm36::runFromMenu()
{
    Query* stock = DataModule6->stock;
    stock->open();
    stock->setSortText(QStringLiteral("ii_caption ASC"));
    stock->first();
    Button1->setVisible(true);
    Button2->setVisible(true);
    exec();
    stock->close();
}

void TForm36::Button1Click()
{
    Query* orders = DataModule6->stock_in;
    orders->open();
    // Newest orders first. stock_in stays open while Form37 runs and is closed when that screen
    // returns.
    orders->setSortText(QStringLiteral("date_in DESC"));
    orders->first();
    Form37->prepareForMenu(); // "Добавить" and "Удалить" shown
    Form37->exec();
    orders->close();
}

void TForm36::Button2Click()
{
    openHandOut();
}

void TForm36::openHandOut()
{
    Form47->showHandOut();
}
