#pragma once
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>
#include <QVector>
#include <functional>

class QAbstractButton;

// Plays scripted steps on modal dialogs and message boxes while the code under test sits in
// their exec(): a timer looks for the active modal widget and hands each new one to the next
// step. A modal widget that no step expects, or a handled one left waiting for a step that does
// not come, is recorded in unexpected() and closed, so a test fails instead of hanging.
class ModalDriver : public QObject {
    Q_OBJECT
public:
    struct Seen {
        QString className;
        QString caption;
        QString text;               // message box text, empty for other dialogs
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;        // message box button texts
    };
    using Action = std::function<void(QWidget* modal)>;

    ModalDriver();
    ~ModalDriver() override;

    // Next modal: a message box; it is answered with the given button.
    ModalDriver& answer(QMessageBox::StandardButton button = QMessageBox::Ok);
    // Next modal: any dialog; the action drives it (and usually closes it). With `again`, the
    // step may also act on a dialog that was handled before and is active again.
    ModalDriver& then(Action action, bool again = false);

    bool finished() const { return m_steps.isEmpty(); }
    int pending() const { return int(m_steps.size()); }
    const QVector<Seen>& seen() const { return m_seen; }
    QStringList messages() const;        // texts of the message boxes seen, in order
    const QStringList& unexpected() const { return m_unexpected; }

    // Finds a named child and clicks it; false when there is none.
    static bool click(QWidget* root, const QString& objectName);
    // Clicks the message box or dialog button with this caption.
    static bool clickText(QWidget* root, const QString& caption);

private:
    struct Step {
        Action action;
        bool again = false;
    };
    void tick();

    QTimer m_timer;
    QVector<Step> m_steps;
    QVector<Seen> m_seen;
    QStringList m_unexpected;
    QSet<QWidget*> m_handled;
    bool m_starting = false; // a step is scheduled and has not begun yet
    // A modal that was handled before and is active again while the next step does not expect
    // it (no `again`) would wait forever: after a few seconds it is recorded and closed.
    QPointer<QWidget> m_stalled;
    QElapsedTimer m_stalledFor;
};
