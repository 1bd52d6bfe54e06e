#pragma once
// Helpers shared by the source files of the prefix folder.
#include <QChar>

namespace qdprefix::intern {

// Character classes of call signs and prefixes (upper-case ASCII only).
inline bool istZiffer(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

inline bool istBuchstabe(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

} // namespace qdprefix::intern
