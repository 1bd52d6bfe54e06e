#pragma once
// The table of the plain statistics and export fields of project rows, built from the same
// lists as their named accessors, with a getter and a setter per entry that call those
// accessors.
#include "projects/ProjectFelder.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace qdprojects {

enum class LSWertArt : uint8_t { Bool, Byte, Int, Text, Char, Band };

struct LogStatFeld
{
    const char *name;
    FeldDef def;
    LSWertArt art;
    // Numbers, flags and characters (QChar as its code) ...
    int64_t (*leseZahl)(const TProjectFelder &);
    void (*setzeZahl)(TProjectFelder &, int64_t);
    // ... or texts.
    QString (*leseText)(const TProjectFelder &);
    void (*setzeText)(TProjectFelder &, const QString &);
};

const std::vector<LogStatFeld> &logStatFelder();

} // namespace qdprojects
