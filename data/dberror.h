#pragma once
#include <QString>
#include <stdexcept>

// The one exception of the data layer: every failure of the server or of a client-side
// dataset operation (bad filter text, field not found) carries the text the user is shown.
// A refusal by the server also carries its error code (SQLSTATE) and, when the text is the
// program's Russian explanation of it, the server's own text as detail.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& code = {}, const QString& detail = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_code(code), m_detail(detail)
    {
    }
    const QString& text() const { return m_text; }
    const QString& code() const { return m_code; }
    const QString& detail() const { return m_detail; }

private:
    QString m_text;
    QString m_code;
    QString m_detail;
};
