/*
 * Puts keyboard focus, each time a form is shown, on the first field the user still has to fill,
 * and moves focus into a text box once its picker button "..." has filled it. install attaches one
 * Follower event filter per form, leaving message boxes out. On each Show event the Follower wires
 * the picker buttons (on the first show only) and then asks firstToFill, which walks the form's
 * tab chain, for the widget to focus.
 */
#include "ui/dialogfocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>

namespace dialogfocus {
namespace {
const QString kSearchName = QStringLiteral("Поиск");

bool takesFocus(const QWidget* w)
{
    // Visible, enabled and reachable by Tab.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

bool isPickerButton(const QWidget* w)
{
    auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->text() == QLatin1String("...");
}

// The box a picker button fills: the text box just before it in tab order.
QLineEdit* pickedBox(QAbstractButton* button)
{
    return qobject_cast<QLineEdit*>(button->previousInFocusChain());
}

class Follower : public QObject {
public:
    explicit Follower(QWidget* form) : QObject(form), m_form(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && event->type() == QEvent::Show) {
            followPickers();
            if (QWidget* first = firstToFill(m_form))
                first->setFocus(Qt::TabFocusReason);
        }
        return false;
    }

private:
    // Connected on first show, after the form's own handlers, so this runs once the picker has
    // closed and the box holds its pick.
    void followPickers()
    {
        if (m_followed)
            return;
        m_followed = true;
        for (QAbstractButton* button : m_form->findChildren<QAbstractButton*>()) {
            if (!isPickerButton(button))
                continue;
            QPointer<QLineEdit> box = pickedBox(button);
            if (!box)
                continue;
            connect(button, &QAbstractButton::clicked, box, [box] {
                // Focus moves only if the box now holds text, so a cancelled picker leaves focus
                // on the button.
                if (box && takesFocus(box) && !box->text().isEmpty())
                    box->setFocus(Qt::OtherFocusReason);
            });
        }
    }

    QWidget* m_form;
    bool m_followed = false;
};
} // namespace

QWidget* firstToFill(QWidget* form)
{
    QWidget* w = form;
    bool boxAwaitsPicker = false;
    // Walks the tab chain once around, back to the form, skipping hidden and disabled widgets and
    // those in other windows.
    while ((w = w->nextInFocusChain()) != form) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != form)
            continue;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            // The search box and boxes that already hold text need nothing.
            if (box->accessibleName() == kSearchName || !box->text().isEmpty())
                continue;
            if (!box->isReadOnly() && takesFocus(box))
                return box;
            // An empty read-only box is filled by a picker. If the next widget that takes focus is
            // a "..." button it is chosen; any other focusable widget clears the flag.
            boxAwaitsPicker = box->isReadOnly();
            continue;
        }
        // A list screen starts on its list.
        if (qobject_cast<QAbstractItemView*>(w) && takesFocus(w))
            return nullptr;
        if (boxAwaitsPicker && takesFocus(w)) {
            if (isPickerButton(w))
                return w;
            boxAwaitsPicker = false;
        }
        // A combo box with nothing selected still needs a choice.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->currentIndex() < 0 && takesFocus(combo))
            return combo;
        if (auto* text = qobject_cast<QPlainTextEdit*>(w); text && text->toPlainText().isEmpty() && takesFocus(text))
            return text;
    }
    return nullptr;
}

void install(QWidget* form)
{
    static const char* const kInstalled = "dialogfocusInstalled";
    // The property marks a form once, so a second install adds no second filter.
    if (qobject_cast<QMessageBox*>(form) || form->property(kInstalled).toBool())
        return;
    form->setProperty(kInstalled, true);
    form->installEventFilter(new Follower(form));
}

} // namespace dialogfocus
