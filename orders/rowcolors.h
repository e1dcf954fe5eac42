#pragma once
#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

// Paints whole rows of a grid in a background and a text colour of the row's own choice (an
// invalid colour keeps the grid's).
struct RowColors {
    QColor background;
    QColor text;
};

class RowColorsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RowColorsDelegate(std::function<RowColors(int row)> colors, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::function<RowColors(int)> m_colors;
};
