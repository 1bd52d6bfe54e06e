#pragma once
// Helpers shared by the tool dialogs of this folder.
#include <QString>
#include <QStringList>

namespace qdbackup {

// The general settings' stamp; 0 before the settings exist.
int32_t aktuelleSetupId();
// The own call sign, trimmed; with dateiSicher also safe for a file name.
QString eigenesCall(bool dateiSicher);
// Writes the lines as UTF-8 text lines; false when the file cannot be written.
bool schreibeZeilen(const QString &datei, const QStringList &zeilen);

} // namespace qdbackup
