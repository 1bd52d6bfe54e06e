#pragma once
// Program-wide facts noted by the program body.
#include <QString>

// The folder that was current at program start, always ending in exactly one "/".
extern QString StartVerzeichnis;

// The current folder with a trailing "/" (also at "/").
QString aktuellesVerzeichnisMitTrenner();

namespace qdbase {
// Appends "/" unless the path already ends in one.
QString mitTrenner(const QString &path);
} // namespace qdbase

// The application's help file ("Qd.chm"); a missing file only gives a notice when help is asked for.
extern QString AnwendungHilfeDatei;
