/*
 * Builds the shared frame of the production overview dialogs. The constructor makes the grid over
 * the screen's query, sized to its columns, and also makes the text box and the exit button. A
 * subclass then adds its own buttons and calls finish to lay them out. runFromMenu wraps the modal
 * run in opening and closing the query, and reread reopens the query through listrefresh.
 */
#include "orders/overviewform.h"
#include "catalogues/listrefresh.h"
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

OverviewForm::OverviewForm(const char* name, const QString& caption, Query* query, const QVector<GridColumn>& columns,
                           QWidget* parent)
    : QDialog(parent), m_query(query)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setModal(true);

    DBGridEh1 = formkit::named(new DbGrid(this), "DBGridEh1");
    DBGridEh1->setAccessibleName(caption);
    DBGridEh1->setDataset(query);
    DBGridEh1->setColumns(columns);
    // The width is the row header, plus the scroll bar, plus two frame widths, plus each column's
    // width. For example, a header of 30, a scroll bar of 17, a frame of 1 and columns of 70 and
    // 220 give 339.
    int width = DBGridEh1->verticalHeader()->width() + DBGridEh1->verticalScrollBar()->sizeHint().width()
              + 2 * DBGridEh1->frameWidth();
    for (const GridColumn& column : columns)
        width += column.width;
    // The fixed size keeps the grid at its columns' width and 460 high, whatever the window does.
    DBGridEh1->setFixedSize(width, 460);

    Edit2 = formkit::named(new QLineEdit(this), "Edit2");
    Edit2->setAccessibleName(QStringLiteral("Поле ввода"));
    exitButton = formkit::button("Button4", QStringLiteral("Выход"), this);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void OverviewForm::finish(std::initializer_list<QWidget*> buttons)
{
    // A widget takes only one layout, so finish is meant to run once.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    QVector<QWidget*> left(buttons);
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    // Edit2 takes the spare width between the subclass's buttons and the exit button.
    row->addWidget(Edit2, 1);
    row->addWidget(exitButton);
    layout->addLayout(row);
    escapekey::clicks(this, exitButton);
    applyWindowFrame(this, true);
}

void OverviewForm::runFromMenu()
{
    m_query->open();
    // exec blocks until the dialog closes, and the query is closed afterwards whatever button
    // ended it.
    exec();
    m_query->close();
}

void OverviewForm::reread()
{
    listrefresh::reopenKeepingRow(m_query);
}

