#pragma once
#include <QString>
#include <stdexcept>

// The one exception of the data layer: every failure of the server or of a client-side
// dataset operation (bad filter text, field not found) carries the text the user is shown.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
