#pragma once
#include "data/datasetmodel.h"

#include <QDialog>
#include <QVector>

class DbGrid;
class Query;
class QLineEdit;
class QPushButton;

// The frame the production overviews share: a grid DBGridEh1 over the screen's own query, a
// bottom panel with the screen's buttons, a text box Edit2 without action and "Выход" (the
// cancel button: Esc presses it). A fixed dialog centred on the desktop.
class OverviewForm : public QDialog {
    Q_OBJECT
public:
    Query* query() const { return m_query; }
    DbGrid* DBGridEh1;
    QLineEdit* Edit2;
    QPushButton* exitButton;

    // What the main menu does: opens the query, shows the screen modally, closes the query.
    void runFromMenu();

protected:
    OverviewForm(const char* name, const QString& caption, Query* query, const QVector<GridColumn>& columns,
                 QWidget* parent);
    // Lays out the bottom panel with `buttons` before Edit2 and applies the window frame; call
    // once, last in the constructor.
    void finish(std::initializer_list<QWidget*> buttons);
    // Closes and opens the query, keeping the row number when the list is not empty.
    void reread();

private:
    Query* m_query;
};
