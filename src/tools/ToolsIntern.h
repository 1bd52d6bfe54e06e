#pragma once
// Helpers shared by the tool dialogs of this folder.
#include <QString>
#include <QStringList>

class QBoxLayout;
class QVBoxLayout;
class QWidget;
class TqvBitBtn;

namespace qdtools {

// Names and titles a tool dialog and answers its column, headed by kopf in bold.
QVBoxLayout *dialogSpalte(QWidget *form, const char *name, const QString &titel,
                          const QString &kopf);

// Adds the default button (result 1, objectName okName) and "Abbrechen" (result 2) to a
// dialog's button row.
void okAbbrechen(QWidget *form, QBoxLayout *bar, TqvBitBtn *&ok, const char *okName,
                 TqvBitBtn *&abbrechen);

// The general settings' stamp; 0 before the settings exist.
int32_t aktuelleSetupId();
// The own call sign, trimmed; with dateiSicher also safe for a file name.
QString eigenesCall(bool dateiSicher);
// Writes the lines as UTF-8 text lines; false when the file cannot be written.
bool schreibeZeilen(const QString &datei, const QStringList &zeilen);

} // namespace qdtools
