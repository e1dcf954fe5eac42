/*
 * A single filter object, parented to the form, is installed on the form and on each child widget
 * present at that moment. On a wheel event it looks for an enabled lookup with the keyboard focus.
 * If it finds one, it turns the wheel into Up or Down key presses sent to that lookup.
 */
#include "shopfloor/lookupwheel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

void LookupWheel::install(QWidget* form, const QVector<QComboBox*>& lookups)
{
    auto* filter = new LookupWheel(form, lookups);
    form->installEventFilter(filter);
    // Only widgets that exist at this call are watched; children added later are not.
    for (QWidget* child : form->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

bool LookupWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    QComboBox* focused = nullptr;
    // When two lookups report focus, the last one in the list wins.
    for (QComboBox* lookup : m_lookups)
        if (lookup->hasFocus() && lookup->isEnabled())
            focused = lookup;
    if (!focused)
        // Only a lookup is kept from turning its own selection under the mouse.
        return m_lookups.contains(qobject_cast<QComboBox*>(watched));
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    // One notch is 120 units of angleDelta, so -240 sends two Down presses. A small touchpad step
    // such as 40 still sends one. A delta of 0 sends none, but the event is still consumed.
    const int notches = qMax(1, qAbs(delta) / 120);
    for (int i = 0; delta != 0 && i < notches; ++i) {
        QKeyEvent press(QEvent::KeyPress, delta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
    }
    return true;
}
