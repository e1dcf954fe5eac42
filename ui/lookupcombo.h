#pragma once
#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include "data/dataset.h"

// A drop-down list of another dataset's rows: shows the list field, keeps the key field.
// It takes its rows each time the dataset opens (and keeps them while it is closed), and a
// choice moves the dataset's cursor to the chosen row. No choice reads as a null key.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void setLookup(Dataset* dataset, const QString& keyField, const QString& listField);
    Dataset* lookupDataset() const { return m_dataset; }

    QVariant keyValue() const;          // null when nothing is chosen
    qlonglong keyOrZero() const;         // 0 when nothing is chosen
    void setKeyValue(const QVariant& key); // nothing chosen when the key is not listed
    void clearChoice() { setCurrentIndex(-1); }
    bool hasChoice() const { return currentIndex() >= 0; }

    // Re-reads the rows from the dataset, keeping the chosen key where it is still listed.
    void reload();

signals:
    // The user closed the drop-down list (by a choice or not); only after the list was shown.
    void closeUp();

protected:
    void hidePopup() override;

private:
    void moveDatasetCursor();

    QPointer<Dataset> m_dataset;
    QString m_keyField;
    QString m_listField;
};
