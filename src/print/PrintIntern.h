#pragma once
// Helpers shared by the files of this folder.
#include "base/oMessages.h"
#include "data/oSetups.h"

#include <QString>

namespace qdprint::intern {
// Whether dialogs are kept loaded between uses.
inline bool mitPreloads()
{
    return oSetups && oSetups->preloadschecked();
}

// The help of a dialog: no help files are installed with this program, so it says so.
inline void zeigeHilfe(int kontext)
{
    oMessages().qvHinweis(QStringLiteral("Hilfe"), QString(),
                          QStringLiteral("Zu diesem Fenster ist keine Hilfe installiert "
                                         "(Hilfethema %1).")
                              .arg(kontext),
                          false);
}
} // namespace qdprint::intern
