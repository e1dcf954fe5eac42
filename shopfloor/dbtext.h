#pragma once
#include <QLabel>
#include <QPointer>

class Dataset;

// A label that shows one field of a dataset's current row, following the cursor and every
// re-read; empty while the dataset is closed or has no rows.
class DbText : public QLabel {
    Q_OBJECT
public:
    explicit DbText(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& field);
    Dataset* dataset() const { return m_dataset; }

private:
    void refresh();

    QPointer<Dataset> m_dataset;
    QString m_field;
};
