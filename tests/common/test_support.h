#pragma once

#include <QString>
#include <ostream>

// Failures print text, not bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
