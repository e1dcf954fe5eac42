/*
 * Turns a server refusal, given by its SQLSTATE code and text, into the Russian sentence a user
 * reads, and tells whether the action may simply be run again. explain() compares the code against
 * a fixed set and returns a set sentence for each. For a failed check it passes the server text to
 * one of two helpers: one maps the named constraint to a sentence, the other lifts the guard's own
 * message and hint out of the server's wrapping. An empty result means none of the cases applied.
 */
#include "data/servermessage.h"

#include <QRegularExpression>

namespace servermessage {

namespace {

// The program's own figure guards, by constraint name: the server words them in English.
QString constraintText(const QString& serverText)
{
    // Only a name of lowercase letters and underscores in double quotes is captured. With no
    // match, captured(1) is empty and the general sentence at the end is returned.
    static const QRegularExpression name(QStringLiteral("constraint \"([a-z_]+)\""));
    const QString constraint = name.match(serverText).captured(1);
    if (constraint == QLatin1String("stock_count_not_negative"))
        return QStringLiteral("Остаток на складе не может стать меньше нуля.");
    if (constraint == QLatin1String("stock_reserve_not_negative"))
        return QStringLiteral("Резерв не может стать меньше нуля.");
    if (constraint == QLatin1String("app_spec_done_within_cnt") || constraint == QLatin1String("tp_operation_done_within_cnt"))
        return QStringLiteral("Сделано не может быть больше количества строки заявки.");
    if (constraint == QLatin1String("app_spec_state_known"))
        return QStringLiteral("Такого состояния строки заявки нет.");
    return QStringLiteral("Данные не прошли проверку базы данных.");
}

// A guard's own refusal without the server's wrapping: its message and its hint.
QString guardText(const QString& serverText)
{
    QString message;
    QString hint;
    // Each line is trimmed and has a leading ERROR: stripped before the HINT test. The first
    // remaining line that is neither empty nor CONTEXT: becomes the message, and a later HINT
    // overwrites an earlier one. For "ERROR:  too low\nHINT:  order more\nCONTEXT: ..." the result
    // is "too low\norder more\n" followed by the nothing-written sentence.
    for (QString line : serverText.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("ERROR:")))
            line = line.mid(6).trimmed();
        if (line.startsWith(QLatin1String("HINT:")))
            hint = line.mid(5).trimmed();
        else if (message.isEmpty() && !line.isEmpty() && !line.startsWith(QLatin1String("CONTEXT:")))
            message = line;
    }
    // A text with no message line gives empty, so explain() returns empty for that check failure
    // too.
    if (message.isEmpty())
        return {};
    return message + (hint.isEmpty() ? QString() : QStringLiteral("\n") + hint) + QStringLiteral("\nНичего не записано.");
}

} // namespace

QString explain(const QString& sqlstate, const QString& serverText)
{
    // The leading space is there because this is appended directly after a sentence's full stop.
    const QString again = QStringLiteral(" Ничего не записано; повторите действие.");
    if (sqlstate == QLatin1String("42501"))
        return QStringLiteral("Недостаточно прав: это действие вашему уровню доступа не разрешено.\n"
                              "Обратитесь к администратору, если оно вам нужно.");
    if (sqlstate == QLatin1String("40P01"))
        return QStringLiteral("Два рабочих места одновременно меняли одни и те же данные, и сервер прервал "
                              "это действие.") + again;
    if (sqlstate == QLatin1String("40001"))
        return QStringLiteral("Данные изменились на другом рабочем месте во время действия.") + again;
    if (sqlstate == QLatin1String("55P03"))
        return QStringLiteral("Эти данные сейчас изменяются на другом рабочем месте.\n"
                              "Ничего не записано; повторите действие через несколько секунд.");
    if (sqlstate == QLatin1String("57014"))
        return QStringLiteral("Сервер прервал слишком долгое действие.") + again;
    if (sqlstate == QLatin1String("22003"))
        return QStringLiteral("Число слишком велико для этого поля.\nНичего не записано; исправьте число.");
    if (sqlstate == QLatin1String("22P02") || sqlstate == QLatin1String("22007") || sqlstate == QLatin1String("22008"))
        return QStringLiteral("Значение не подходит к полю (число или дата записаны неверно).\n"
                              "Ничего не записано; исправьте значение.");
    if (sqlstate == QLatin1String("23514")) {
        // A plain check names its constraint; the guards word their own refusal.
        if (serverText.contains(QLatin1String("violates check constraint")))
            return constraintText(serverText) + QStringLiteral("\nНичего не записано.");
        return guardText(serverText);
    }
    return {};
}

// Returns true for exactly two codes, the ones explain() words as a concurrent change at another
// workstation. Every other code, including the lock wait and the timeout, gives false.
bool worthRetrying(const QString& sqlstate)
{
    return sqlstate == QLatin1String("40P01") || sqlstate == QLatin1String("40001");
}

} // namespace servermessage
