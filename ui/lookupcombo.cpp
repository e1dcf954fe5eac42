/*
 * Keeps a combo's items in step with a lookup dataset. setLookup ties the combo to the dataset's
 * reset signal, so each reopen reloads the rows. reload rebuilds the list with signals blocked and
 * restores the previous key. A user's choice moves the dataset's cursor to the matching key.
 */
#include "ui/lookupcombo.h"
#include "data/dataset.h"
#include "data/filterexpr.h"

#include <QAbstractItemView>

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(16);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { moveDatasetCursor(); });
}

void LookupCombo::setLookup(Dataset* dataset, const QString& keyField, const QString& listField)
{
    // Only one dataset is wired at a time: the old dataset's connections to this combo are dropped
    // before switching.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_keyField = keyField;
    m_listField = listField;
    if (m_dataset)
        connect(m_dataset, &Dataset::reset, this, [this] {
            if (m_dataset->isOpen())
                reload();
        });
    reload();
}

void LookupCombo::reload()
{
    if (!m_dataset || !m_dataset->isOpen())
        return;
    const QVariant chosen = keyValue();
    const int key = m_dataset->columnIndex(m_keyField);
    const int list = m_dataset->columnIndex(m_listField);
    // The blocker lasts for the rest of reload. Clearing, refilling and restoring the key
    // therefore never fire currentIndexChanged or move the dataset's cursor.
    QSignalBlocker block(this);
    clear();
    if (key >= 0 && list >= 0) {
        for (int row = 0; row < m_dataset->recordCount(); ++row)
            addItem(m_dataset->valueAt(row, list).toString(), m_dataset->valueAt(row, key));
    }
    // Starts from no choice, so a previously chosen key no longer listed stays unchosen.
    setCurrentIndex(-1);
    if (chosen.isValid())
        setKeyValue(chosen);
}

QVariant LookupCombo::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

qlonglong LookupCombo::keyOrZero() const
{
    return currentIndex() < 0 ? 0 : currentData().toLongLong();
}

void LookupCombo::setKeyValue(const QVariant& key)
{
    int found = -1;
    // A null or invalid key, or one not found among the items, leaves the index at -1: nothing
    // chosen.
    if (key.isValid() && !key.isNull()) {
        for (int i = 0; i < count(); ++i) {
            if (compareValues(itemData(i), key) == 0) {
                found = i;
                break;
            }
        }
    }
    setCurrentIndex(found);
}

void LookupCombo::moveDatasetCursor()
{
    if (m_dataset && m_dataset->isOpen() && currentIndex() >= 0 && !m_dataset->columns().isEmpty())
        m_dataset->locate(m_keyField, currentData());
}

void LookupCombo::hidePopup()
{
    // Qt also hides the list when nothing is open (the combo being disabled, for one): only
    // a list the user really had open counts as closed.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        emit closeUp();
}
