/*
 * Turns Esc on a form into a click on its exit button. An event filter parented to the form
 * watches only the form's own key presses, and clicks the button while it still exists.
 */
#include "ui/escapekey.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace {
class EscapeClicks : public QObject {
public:
    EscapeClicks(QWidget* form, QAbstractButton* exit) : QObject(form), m_form(form), m_exit(exit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_form || event->type() != QEvent::KeyPress || !m_exit)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Esc, Ctrl+Esc and other modified presses fall through to the form's usual
        // handling.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_exit->click();
        return true;
    }

private:
    QObject* m_form;
    QPointer<QAbstractButton> m_exit;
};
} // namespace

namespace escapekey {

void clicks(QWidget* form, QAbstractButton* exit)
{
    form->installEventFilter(new EscapeClicks(form, exit));
}

} // namespace escapekey
