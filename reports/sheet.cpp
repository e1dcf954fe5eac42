/*
 * Builds a Sheet from a grid and reads its cells. fromGrid walks the header in visual order and
 * keeps each shown column's title, width, alignment and decimals, recording the model column it
 * came from. value and text then read the grid's model live through that mapping, so the sheet
 * follows later changes to the rows.
 */
#include "reports/sheet.h"
#include "ui/dbgrid.h"

#include <QHeaderView>

// The heading is kept on the grid itself, so whoever takes the grid's sheet finds it.
static const char* const kHeadingProperty = "sheetHeading";

void Sheet::setHeading(DbGrid* grid, const QStringList& lines)
{
    grid->setProperty(kHeadingProperty, lines);
}

Sheet Sheet::fromGrid(const DbGrid* grid)
{
    Sheet sheet;
    sheet.m_model = grid->model();
    const QWidget* window = grid->window();
    sheet.name = window ? window->windowTitle() : QString();
    // Empty when setHeading was never called for this grid.
    sheet.heading = grid->property(kHeadingProperty).toStringList();
    const QVector<GridColumn>& columns = grid->gridColumns();
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Hidden columns and header sections the grid has no GridColumn for are left out.
        if (logical < 0 || logical >= columns.size() || grid->isColumnHidden(logical))
            continue;
        const GridColumn& c = columns[logical];
        SheetColumn out;
        out.title = c.title;
        out.width = grid->columnWidth(logical);
        out.align = c.align;
        out.decimals = c.decimals;
        sheet.columns << out;
        sheet.m_sourceColumns << logical;
    }
    return sheet;
}

int Sheet::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariant Sheet::value(int row, int column) const
{
    // Callers keep row below rowCount() and column below columns.size(), with a model set.
    return m_model->data(m_model->index(row, m_sourceColumns[column]), Qt::EditRole);
}

QString Sheet::text(int row, int column) const
{
    return m_model->data(m_model->index(row, m_sourceColumns[column]), Qt::DisplayRole).toString();
}
