#pragma once
// The e-mail QSL step of a print run: the partner's address (QSO field, address file or a
// question), the card's pictures with their kept copies, the message text from the label's
// note with its field macros and table block, and the hand-over to the mail program.
#include "base/Seam.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QImage;
class TdbProject;

namespace qdprint {

struct TKartenWerte;

// The address file in the data folder.
inline const QString kEMailAdressDatei = QStringLiteral("EMailQSLAdressen.txt");

// Creates the address file with its four comment lines when it is missing; true when it
// exists afterwards.
bool ErzeugeEMailAdressDatei(const QString &pfad);
// The address of the first line whose call part (upper-cased) is call; empty when none.
// grund, when given, gets the sentence why a file that is there was not read (else empty).
QString EMailAdresseAusDatei(const QString &pfad, const QString &call, QString *grund = nullptr);
// Drops every line of call and appends "call;adresse"; comment lines stay. False when the
// address is no plain one, when the file cannot be read whole (it stays; grund stays empty, the
// reader tells why) or when it could not be written (the cause in German in grund).
bool SetzeEMailAdresse(const QString &pfad, const QString &call, const QString &adresse,
                       QString *grund = nullptr);

// Replaces every field macro <"name(nr)"> by feld(nr); a macro without a number of one or
// two digits disappears.
QString ErsetzeFeldMakros(const QString &text, const std::function<QString(int)> &feld);
// The message text of a card: field macros from the QSO, and a block between
// "<TABELLE_START>" and "<TABELLE_ENDE>" once per record of the card from its values.
QString ErweitereEMailText(const QString &notiz, const std::function<QString(int)> &feld,
                           const TKartenWerte &werte);

// A part of a file name with every path separator, drive colon, reserved character and run
// of dots made harmless.
QString DateinameSicher(const QString &teil);
// The kept copy of a picture file: folder + base name + "-" + call + "-" + yyyymmdd + hhmm +
// "-" + band + "-" + mode + extension; date "dd.mm.yyyy", time "hh:mm".
QString EMailKopieName(const QString &ordner, const QString &datei, const QString &call,
                       const QString &datum, const QString &zeit, const QString &band,
                       const QString &mode);

// The picture with a grey frame of one pixel along its edge.
QImage MitGrauemRahmen(const QImage &bild);
// Front (left half) and back (right half) of a two-picture card, each framed.
std::pair<QImage, QImage> TeileKarte(const QImage &bild);

// Asks for a missing address (caption, prompt, the address file offered to pick from);
// true when confirmed. The one-line input of the tool dialogs serves it (installed at start).
qdbase::Seam<bool(const QString &call, QString &adresse, const QString &adressDatei)> &
EMailAdresseAbfrage();

// One card of an e-mail run; true when the mail program was started or nothing had to be
// sent. A card whose QSO is not in the print list is skipped and reported. False with the
// cause in fehler (German, for the run's one message) when a picture or the address asked for
// could not be written: the run stops there; without fehler that is reported here.
bool EMailQSLSchritt(TdbProject &dbLabel, const QString &key, const QImage *bild,
                     const TKartenWerte &werte, QString *fehler = nullptr);

// Makes EMailQSLSchritt the e-mail step of print runs (at program start).
void installiereEMailQSL();

} // namespace qdprint
