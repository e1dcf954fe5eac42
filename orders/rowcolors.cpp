/*
 * This delegate asks the row function for the colours of each cell's row. It writes them into the
 * style option after the base class has filled the option, so any valid colour overrides the
 * grid's own.
 */
#include "orders/rowcolors.h"

RowColorsDelegate::RowColorsDelegate(std::function<RowColors(int row)> colors, QObject* parent)
    : QStyledItemDelegate(parent), m_colors(std::move(colors))
{
}

void RowColorsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const RowColors colors = m_colors(index.row());
    if (colors.background.isValid())
        option->backgroundBrush = colors.background;
    if (colors.text.isValid())
        option->palette.setColor(QPalette::Text, colors.text);
}
