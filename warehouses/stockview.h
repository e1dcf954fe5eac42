#pragma once
#include "data/datasetmodel.h"

#include <QDialog>
#include <QVector>

class Dataset;
class DbGrid;
class QLineEdit;
class QPushButton;

// What the two stock screens share: a read-only grid of stock rows, "Приход" (default button),
// "Расход", "Перемещение", the search box Edit1 and "Выход" (cancel button). The screens differ
// in their rows, columns and what their buttons open.
class StockViewForm : public QDialog {
    Q_OBJECT
public:
    struct Config {
        const char* name = nullptr;
        QString caption{};
        Dataset* dataset = nullptr;
        QVector<GridColumn> columns{};
        bool centred = false;
    };
    explicit StockViewForm(const Config& config, QWidget* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }

    DbGrid* DBGridEh1;
    QLineEdit* Edit1;      // search box; no action
    QPushButton* Button1;  // "Приход"
    QPushButton* Button2;  // "Расход"
    QPushButton* Button3;  // "Перемещение"; no action
    QPushButton* Button4;  // "Выход"

private:
    Dataset* m_dataset;
};
