/*
 * Keeps a label's text in step with one field of a dataset: bind routes the dataset's reset and
 * currentChanged signals to refresh, which reads the field from the current row or clears the
 * label.
 */
#include "shopfloor/dbtext.h"
#include "data/dataset.h"

DbText::DbText(QWidget* parent) : QLabel(parent) {}

void DbText::bind(Dataset* dataset, const QString& field)
{
    // The old dataset's connections are cut, so it no longer updates this label.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (m_dataset) {
        connect(m_dataset, &Dataset::reset, this, &DbText::refresh);
        connect(m_dataset, &Dataset::currentChanged, this, &DbText::refresh);
    }
    // The label shows the new binding at once, without waiting for a signal.
    refresh();
}

void DbText::refresh()
{
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->isEmpty() || !m_dataset->hasField(m_field)) {
        clear();
        return;
    }
    setText(m_dataset->field(m_field).asString());
}
