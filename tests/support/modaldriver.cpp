/*
 * Drives modal dialogs from a polling timer. The constructor starts a 5 ms timer whose tick()
 * records the active modal widget and hands it to the first queued step; answer() and then()
 * append those steps in the order the modals are expected. A handled modal is remembered until it
 * is destroyed, so it gets a step only once unless that step is marked again. A modal with no
 * step, or one left waiting too long, goes into unexpected() and is closed.
 */
#include "support/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

ModalDriver::ModalDriver()
{
    // The timer starts at once, so steps must be queued before the code under test opens its first
    // modal, or that modal is taken as unexpected.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::tick);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

ModalDriver& ModalDriver::answer(QMessageBox::StandardButton button)
{
    m_steps.append({[button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a message box, reached by a box step, is warned about and rejected
        // if it is a QDialog. The step is still used up, so the test fails on its checks instead
        // of waiting.
        if (!box) {
            qWarning("ModalDriver: expected a message box, got %s", modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // When the box shows no button of that kind, done(button) still ends its exec() with that
        // code, so answer(QMessageBox::No) on an Ok-only box makes exec() return No.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->done(button);
    }});
    return *this;
}

ModalDriver& ModalDriver::then(Action action, bool again)
{
    m_steps.append({std::move(action), again});
    return *this;
}

QStringList ModalDriver::messages() const
{
    QStringList texts;
    for (const Seen& s : m_seen)
        if (s.className == QLatin1String("QMessageBox"))
            texts << s.text;
    return texts;
}

bool ModalDriver::click(QWidget* root, const QString& objectName)
{
    auto* b = root->findChild<QAbstractButton*>(objectName);
    if (!b)
        return false;
    b->click();
    return true;
}

bool ModalDriver::clickText(QWidget* root, const QString& caption)
{
    for (auto* b : root->findChildren<QAbstractButton*>()) {
        // Mnemonic ampersands are dropped before comparing, so a button labelled "&Yes" matches
        // the caption "Yes".
        if (b->text().remove(QLatin1Char('&')) == caption) {
            b->click();
            return true;
        }
    }
    return false;
}

void ModalDriver::tick()
{
    // While a scheduled step has not started, its modal is still active; skipping here keeps it
    // from being taken as new or stalled.
    if (m_starting)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    const bool known = m_handled.contains(modal);
    // A handled modal that is active again, for example after a box it opened has closed, goes on
    // only when the next step is marked again; otherwise the stall clock below runs.
    if (known && (m_steps.isEmpty() || !m_steps.first().again)) {
        if (m_steps.isEmpty())
            return; // the code under test goes on by itself (or the test drives it directly)
        if (m_stalled != modal) {
            m_stalled = modal;
            m_stalledFor.start();
        } else if (m_stalledFor.elapsed() > 5000) {
            m_unexpected << QStringLiteral("stalled: %1 \"%2\" is active again, but the next step is not marked `again`")
                                .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
            m_stalled = nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        return;
    }
    m_stalled = nullptr;

    Seen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.caption = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.className = QStringLiteral("QMessageBox");
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
    }
    m_seen << seen;
    m_handled.insert(modal);
    // Removing the pointer on destruction keeps a later widget at the same address from being
    // mistaken for a handled one.
    connect(modal, &QObject::destroyed, this, [this, modal] { m_handled.remove(modal); });

    if (m_steps.isEmpty()) {
        m_unexpected << seen.className + QStringLiteral(": ") + seen.caption + QStringLiteral(" ") + seen.text;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    const Step step = m_steps.takeFirst();
    // The step runs from a zero-delay timer of its own, not inside tick(): Qt does not fire a
    // timer again while its handler runs, so modals that the step opens in turn would never be
    // reached. Once the step has begun, the driver's timer runs inside its modal loops.
    m_starting = true;
    // The QPointer skips the action when the modal is gone before the zero-delay timer fires.
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [this, step, target] {
        m_starting = false;
        if (target)
            step.action(target);
    });
}
