#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

// The program's own message boxes, with the exact texts, captions, icons and buttons of each
// screen, and the standard error box that shows an error's text. All of them are modal over
// the active window and carry the object name "MessageBox" so tests and tools can find them.
namespace msg {

inline const QString kErrorCaption = QStringLiteral("Ошибка");

// Error icon, OK.
void error(const QString& text, const QString& caption = kErrorCaption);
// Error icon, OK, and below the text (which stays as it is) what the user needs to go on.
void error(const QString& text, const QString& caption, const QString& detail);
// Warning icon, OK.
void warning(const QString& text, const QString& caption);
// Information icon, OK.
void info(const QString& text, const QString& caption);
// Question icon, Yes and No; true for Yes. Every question of the program deletes or writes
// something, so "Нет" is the default button: a stray Enter never does the work.
bool askYesNo(const QString& text, const QString& caption);
// The standard error box for an error the program did not expect of the user: the server's
// text, the program's name as caption, error icon, OK.
void showError(const QString& text);
// A refusal by the server that the program explains in Russian: error icon, caption "Ошибка",
// OK; the server's own text under "Show details".
void serverRefusal(const QString& text, const QString& serverText);

// Any other combination; returns the button pressed.
QMessageBox::StandardButton box(QMessageBox::Icon icon, const QString& text, const QString& caption,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                const QString& detail = QString());

} // namespace msg
