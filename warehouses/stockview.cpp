/*
 * Builds the shared stock dialog from a Config: a grid over the given dataset and columns, four
 * buttons, a search box and the common window frame. Only "Выход" is connected here; the screens
 * built on this dialog connect the other buttons.
 */
#include "warehouses/stockview.h"
#include "data/dataset.h"
#include "ui/dbgrid.h"
#include "ui/escapekey.h"
#include "ui/formkit.h"
#include "ui/windowframe.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

StockViewForm::StockViewForm(const Config& config, QWidget* parent) : QDialog(parent), m_dataset(config.dataset)
{
    setObjectName(QString::fromLatin1(config.name));
    setWindowTitle(config.caption);
    setModal(true);

    DBGridEh1 = formkit::named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(config.caption);
    DBGridEh1->setDataset(config.dataset);
    DBGridEh1->setColumns(config.columns);
    // The grid's width is the row header, the scroll bar and both frame edges, plus every column's
    // width. For example, columns of 330, 90 and 100 add 520 to that base.
    int width = DBGridEh1->verticalHeader()->width() + DBGridEh1->verticalScrollBar()->sizeHint().width()
              + 2 * DBGridEh1->frameWidth();
    for (const GridColumn& column : config.columns)
        width += column.width;
    DBGridEh1->setFixedSize(width, 440);

    Button1 = formkit::button("Button1", QStringLiteral("Приход"), this);
    Button1->setDefault(true);
    Button2 = formkit::button("Button2", QStringLiteral("Расход"), this);
    Button3 = formkit::button("Button3", QStringLiteral("Перемещение"), this);
    Button4 = formkit::button("Button4", QStringLiteral("Выход"), this);
    Edit1 = formkit::named(new QLineEdit(this), "Edit1");
    Edit1->setAccessibleName(QStringLiteral("Поиск"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    auto* row = formkit::buttonRow({Button1, Button2, Button3, Edit1}, {Button4});
    row->setStretchFactor(Edit1, 1);
    layout->addLayout(row);

    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    escapekey::clicks(this, Button4);
    // Called last, once the layout is set, as applyWindowFrame requires.
    applyWindowFrame(this, config.centred);
}

