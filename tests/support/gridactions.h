#pragma once
#include "ui/dbgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStringList>
#include <QToolButton>
#include <QtTest>

// What a user does to a grid and an input, for the tests of every screen.

// The texts of one column, row by row.
inline QStringList gridColumn(const DbGrid* grid, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->cellText(row, column);
    return texts;
}

// A click on the column's title.
inline void clickTitle(DbGrid* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Makes the grid's row (from 0) current, as a click on it does.
inline void selectRow(DbGrid* grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// A double-click on the grid's row (from 0) with the mouse.
inline void doubleClickRow(DbGrid* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The real "…" button in the current row's cell of an ellipsis column (null when there is none).
inline QToolButton* ellipsisButton(const DbGrid* grid, int column)
{
    QWidget* cover = grid->indexWidget(grid->model()->index(grid->currentIndex().row(), column));
    return cover ? cover->findChild<QToolButton*>(QStringLiteral("EllipsisButton")) : nullptr;
}

// Types a text key by key as a user does (QTest's own typing knows Latin-1 keys only).
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}
