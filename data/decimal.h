#pragma once
#include <QString>

// Puts the database's decimal delimiter into a number text on its way into SQL: the first
// comma (or, when there is none, the first point) is replaced by the whole delimiter; an
// empty text becomes "0"; everything else is left as it is.
QString normalizeDecimal(const QString& text, const QString& delimiter);
