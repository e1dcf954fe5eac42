/*
 * Every box is built the same way: the parent is the active modal widget, else the active window,
 * the object name "MessageBox" is set, and exec runs it modally. The small wrappers only fix the
 * icon and buttons. serverRefusal repeats those steps itself to put the server's text behind the
 * detailed-text button instead of as informative text.
 */
#include "ui/messages.h"

#include <QApplication>

namespace msg {

QMessageBox::StandardButton box(QMessageBox::Icon icon, const QString& text, const QString& caption,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                const QString& detail)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    // exec returns the pressed button's StandardButton value, so the cast hands the caller the
    // button itself.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void error(const QString& text, const QString& caption)
{
    box(QMessageBox::Critical, text, caption, QMessageBox::Ok);
}

void error(const QString& text, const QString& caption, const QString& detail)
{
    box(QMessageBox::Critical, text, caption, QMessageBox::Ok, QMessageBox::NoButton, detail);
}

void warning(const QString& text, const QString& caption)
{
    box(QMessageBox::Warning, text, caption, QMessageBox::Ok);
}

void info(const QString& text, const QString& caption)
{
    box(QMessageBox::Information, text, caption, QMessageBox::Ok);
}

bool askYesNo(const QString& text, const QString& caption)
{
    // No is the default button, so a plain Enter answers No.
    return box(QMessageBox::Question, text, caption, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void showError(const QString& text)
{
    // The caption here is the program's name, not kErrorCaption.
    box(QMessageBox::Critical, text, QStringLiteral("ZORVEK.ERP"), QMessageBox::Ok);
}

void serverRefusal(const QString& text, const QString& serverText)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, kErrorCaption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDetailedText(QStringLiteral("Сообщение сервера: ") + serverText);
    box.exec();
}

} // namespace msg
