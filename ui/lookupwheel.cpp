/*
 * install creates one filter parented to the form and puts it on the form, plus either every child
 * or just the lookups. The filter turns wheel events into Up or Down key presses sent to the
 * focused, enabled moving lookup.
 */
#include "ui/lookupwheel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

void LookupWheel::install(QWidget* form, const QVector<QComboBox*>& moving, const QVector<QComboBox*>& still,
                          Reach reach)
{
    auto* filter = new LookupWheel(form, moving, still);
    form->installEventFilter(filter);
    if (reach == EveryWidget) {
        // The child list is taken now, so widgets created after install get no filter.
        for (QWidget* child : form->findChildren<QWidget*>())
            child->installEventFilter(filter);
        return;
    }
    for (QComboBox* lookup : moving + still)
        lookup->installEventFilter(filter);
}

bool LookupWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    QComboBox* focused = nullptr;
    for (QComboBox* lookup : m_moving)
        if (lookup->hasFocus() && lookup->isEnabled())
            focused = lookup;
    if (!focused) {
        auto* over = qobject_cast<QComboBox*>(watched);
        return over && (m_moving.contains(over) || m_still.contains(over));
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    // For example, a delta of -360 gives three Down presses, while a high-resolution delta of 40
    // still gives one.
    const int notches = qMax(1, qAbs(delta) / 120);
    for (int i = 0; delta != 0 && i < notches; ++i) {
        QKeyEvent press(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
    }
    return true;
}
