/*
 * Turns one printed card into an e-mail to the station of its QSO, as text only, with one picture
 * or with the card cut into two. EMailQSLSchritt does this per card: it finds the QSO, settles the
 * address (QSO field, then address file, then a question), expands the label's note into the mail
 * text, writes the pictures and starts the mail. The pictures go to fixed names in the temp folder
 * and are moved to the folder of kept copies if wanted; one left in the temp folder makes the run
 * wait, since the next card reuses its name. The address file is plain text with one
 * "call;address" per line and "#" for comments.
 */
#include "print/EMailQSL.h"

#include "base/DateiOhneLink.h"
#include "base/BaseHooks.h"
#include "base/EMail.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/DatenUebernahme.h"
#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "platform/MailStarter.h"
#include "platform/codepage.h"
#include "label/formats/LabelDruckLauf.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>

namespace qdprint {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTabelleStart = QStringLiteral("<TABELLE_START>");
const QString kTabelleEnde = QStringLiteral("<TABELLE_ENDE>");

// Global columns of the kept-copy name.
constexpr uint8_t kSpalteDatum = 1;
constexpr uint8_t kSpalteCall = 2;
constexpr uint8_t kSpalteMode = 16;
constexpr uint8_t kSpalteBand = 17;
constexpr uint8_t kSpalteZeit = 28;

// The address file is the user's to fill: a pipe, a device or a file of holes there is never
// read. False when the file is there but refused.
bool leseZeilen(const QString &pfad, QStringList &zeilen, QString *grund = nullptr)
{
    // A missing file counts as success with no lines, so a first address can still be stored. On a
    // refusal zeilen stays empty and grund gets the cause.
    zeilen.clear();
    QByteArray inhalt;
    const qdbase::Lesen l = qdbase::leseKleineDatei(pfad, qdbase::kKleineTextdatei, inhalt);
    if (l == qdbase::Lesen::Fehlt)
        return true;
    if (l != qdbase::Lesen::Ok) {
        if (grund)
            *grund = qdbase::kleineDateiGrund(pfad, l);
        return false;
    }
    QString text = qdplatform::ansiToUnicode(inhalt);
    text.replace(kCRLF, QStringLiteral("\n"));
    // Text ending in a line break splits into one empty piece too many: "a;b\nc;d\n" gives three.
    // It is dropped, otherwise each rewrite through schreibeZeilen would add a blank line.
    QStringList z = text.split(QLatin1Char('\n'));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    zeilen = z;
    return true;
}

bool schreibeZeilen(const QString &pfad, const QStringList &zeilen, QString *grund = nullptr)
{
    // Each line gets its own CRLF, the last one included, which is what leseZeilen expects when it
    // drops the empty last piece.
    QString text;
    for (const QString &z : zeilen)
        text += z + kCRLF;
    return qddata::schreibeDateiSicher(pfad, qdplatform::unicodeToAnsi(text), grund);
}

QString callTeil(const QString &zeile)
{
    // The key by which calls are compared: " abc ; x" and "ABC;y" both give "ABC". A line without
    // a semicolon counts as a call as a whole.
    const qsizetype i = zeile.indexOf(QLatin1Char(';'));
    return (i < 0 ? zeile : zeile.left(i)).trimmed().toUpper();
}

// "dd.mm.yyyy" as "yyyymmdd"; anything else without its dots.
QString datumKompakt(const QString &d)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d\d)\.(\d\d)\.(\d{4})$)"));
    const auto m = re.match(d.trimmed());
    if (m.hasMatch())
        return m.captured(3) + m.captured(2) + m.captured(1);
    return QString(d).remove(QLatin1Char('.')).trimmed();
}

// A picture as the bytes of file type 0 (JPEG) or 1 (BMP); empty for any other type or when
// the picture cannot be encoded.
QByteArray bildDaten(const QImage &bild, uint8_t typ, uint8_t qualitaet)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    if (typ > 1 || !puffer.open(QIODevice::WriteOnly))
        return {};
    // Quality applies to JPEG only: 1 means 90, 2 means 80, and any other value leaves Qt's
    // default (-1).
    const int q = typ == 1 ? -1 : qualitaet == 1 ? 90 : qualitaet == 2 ? 80 : -1;
    if (!bild.save(&puffer, typ == 1 ? "BMP" : "JPEG", q))
        return {};
    return daten;
}

const char *endung(uint8_t typ)
{
    return typ == 1 ? ".bmp" : ".jpg";
}

} // namespace

bool ErzeugeEMailAdressDatei(const QString &pfad)
{
    // An existing file is left untouched, as it may hold the user's addresses.
    if (QFileInfo::exists(pfad))
        return true;
    const QStringList kopf = {
        QStringLiteral("#") + Sprachtext(QStringLiteral("EMail-Adressen für den "
                                                        "EMAil-QSL-Versand.")),
        QStringLiteral("#") +
            Sprachtext(QStringLiteral("Ist in dieser Datei zu einem Rufzeichen keine "
                                      "EMail-Adresse eingetragen, dann wird die Adresse vor dem "
                                      "Versand vom Programm abgefragt.")),
        QStringLiteral("#") +
            Sprachtext(QStringLiteral("Die Adressen werden in der folgenden Form eingetragen "
                                      "(ohne # am Anfang, für jeden Eintrag eine neue Zeile):")),
        QStringLiteral("#") + Sprachtext(QStringLiteral("Rufzeichen;EMail-Adresse"))};
    return schreibeZeilen(pfad, kopf);
}

QString EMailAdresseAusDatei(const QString &pfad, const QString &call, QString *grund)
{
    // Cleared first, so a filled grund after the call means that this very read was refused.
    if (grund)
        grund->clear();
    const QString gesucht = call.trimmed().toUpper();
    if (gesucht.isEmpty())
        return QString();
    QStringList zeilen;
    // The result needs no check: after a refusal there are no lines, the search finds nothing and
    // grund carries the cause.
    leseZeilen(pfad, zeilen, grund);
    for (const QString &z : zeilen) {
        if (z.startsWith(QLatin1Char('#')) || !z.contains(QLatin1Char(';')))
            continue;
        // The first matching line wins. All text after its first semicolon is the address.
        if (callTeil(z) == gesucht)
            return z.mid(z.indexOf(QLatin1Char(';')) + 1).trimmed();
    }
    return QString();
}

bool SetzeEMailAdresse(const QString &pfad, const QString &call, const QString &adresse,
                       QString *grund)
{
    // One line per call: no line break nor anything but a plain address goes in.
    if (!qdplatform::mail::istEinfacheAdresse(adresse.trimmed()) ||
        call.contains(QLatin1Char('\n')) || call.contains(QLatin1Char('\r')))
        return false;
    // Compared in upper case, but the new line below keeps the call as it was passed.
    const QString gesucht = call.trimmed().toUpper();
    // a file that cannot be read whole is never written over with the one new line
    QStringList alt;
    // Fails without filling grund. EMailQSLSchritt relies on that: it stops the run only when
    // grund names a failed write, and otherwise goes on with the typed address.
    if (!leseZeilen(pfad, alt))
        return false;
    QStringList zeilen;
    // Drops all former lines of this call, duplicates included, and keeps comments and other calls
    // in their order. The new line goes to the end.
    for (const QString &z : alt)
        if (z.startsWith(QLatin1Char('#')) || callTeil(z) != gesucht)
            zeilen << z;
    zeilen << call.trimmed() + QLatin1Char(';') + adresse.trimmed();
    return schreibeZeilen(pfad, zeilen, grund);
}

QString ErsetzeFeldMakros(const QString &text, const std::function<QString(int)> &feld)
{
    // Copies the text and replaces each macro of the form <"name(number)"> by that field's value.
    // In <"Call(2)"> only the 2 counts; the name is for the reader. Inserted values are not
    // searched again, so a field that contains such a macro is not expanded.
    QString r;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype a = text.indexOf(QStringLiteral("<\""), pos);
        const qsizetype e = a < 0 ? -1 : text.indexOf(QStringLiteral("\">"), a + 2);
        // An opening mark without its closing one is no macro: the rest of the text is taken over
        // as it stands.
        if (a < 0 || e < 0) {
            r += text.mid(pos);
            return r;
        }
        r += text.mid(pos, a - pos);
        const QString innen = text.mid(a + 2, e - a - 2);
        // The last opening bracket is used, so a name may have brackets of its own: <"Band
        // (MHz)(17)"> gives 17.
        const qsizetype auf = innen.lastIndexOf(QLatin1Char('('));
        const qsizetype zu = auf < 0 ? -1 : innen.indexOf(QLatin1Char(')'), auf);
        const QString nr = zu < 0 ? QString() : innen.mid(auf + 1, zu - auf - 1);
        bool ok = false;
        const int f = nr.toInt(&ok);
        // Valid numbers are 1 to 99 in at most two characters. Any other macro, such as one
        // without a number, vanishes from the text.
        if (ok && nr.size() <= 2 && f > 0)
            r += feld(f);
        pos = e + 2;
    }
}

QString ErweitereEMailText(const QString &notiz, const std::function<QString(int)> &feld,
                           const TKartenWerte &werte)
{
    // Text outside the two marks is filled from the card's own QSO through feld. The part between
    // them is a template, repeated once per record of werte.
    const qsizetype start = notiz.indexOf(kTabelleStart);
    if (start < 0)
        return ErsetzeFeldMakros(notiz, feld);
    const qsizetype vorlageAb = start + kTabelleStart.size();
    const qsizetype ende = notiz.indexOf(kTabelleEnde, vorlageAb);
    // Without an end mark the template runs to the end of the text, and nothing follows the table.
    const QString vorlage = notiz.mid(vorlageAb, ende < 0 ? -1 : ende - vorlageAb);
    QString r = ErsetzeFeldMakros(notiz.left(start), feld);
    // At most ten records are written; with 12 in werte the last two are left out.
    const size_t saetze = std::min<size_t>(werte.Saetze.size(), 10);
    for (size_t s = 0; s < saetze; ++s) {
        const QStringList &satz = werte.Saetze[s];
        // Field numbers start at 1, list positions at 0: macro 3 reads satz[2]. A number beyond
        // the record gives empty text.
        r += ErsetzeFeldMakros(vorlage, [&satz](int f) {
            return f >= 1 && f <= satz.size() ? satz[f - 1] : QString();
        });
        r += kCRLF;
    }
    if (ende >= 0)
        r += ErsetzeFeldMakros(notiz.mid(ende + kTabelleEnde.size()), feld);
    return r;
}

QString DateinameSicher(const QString &teil)
{
    QString r;
    r.reserve(teil.size());
    // Makes one part of a file name, not a path: separators, characters reserved on Windows and
    // control characters become "_". "a/b" turns into "a_b".
    for (const QChar c : teil.trimmed()) {
        const bool reserviert = c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                                c == QLatin1Char(':') || c == QLatin1Char('*') ||
                                c == QLatin1Char('?') || c == QLatin1Char('"') ||
                                c == QLatin1Char('<') || c == QLatin1Char('>') ||
                                c == QLatin1Char('|') || c.unicode() < 0x20 || c.unicode() == 0x7f;
        r += reserviert ? QLatin1Char('_') : c;
    }
    // No run of dots survives, so no part can name a parent folder.
    static const QRegularExpression punkte(QStringLiteral(R"(\.{2,})"));
    // A run of dots shrinks to one "_", while a single dot stays, so an extension such as ".jpg"
    // passes unchanged.
    r.replace(punkte, QStringLiteral("_"));
    return r;
}

QString EMailKopieName(const QString &ordner, const QString &datei, const QString &call,
                       const QString &datum, const QString &zeit, const QString &band,
                       const QString &mode)
{
    const QString name = QFileInfo(datei).fileName();
    // The base ends at the first dot and the extension starts at the last: "a.b.jpg" gives "a" and
    // ".jpg".
    const qsizetype punkt = name.indexOf(QLatin1Char('.'));
    const QString basis = punkt < 0 ? name : name.left(punkt);
    const QString ext = punkt < 0 ? QString() : name.mid(name.lastIndexOf(QLatin1Char('.')));
    // With file "qsl1.jpg", call "ABC", no date, time "12:34", band "20m" and mode "CW" this gives
    // "qsl1-ABC-1234-20m-CW.jpg". The same QSO gives the same name again, so a repeated run
    // replaces its copy. Each part is cleaned on its own; ordner is used as passed.
    const QString datei2 =
        DateinameSicher(basis) + QLatin1Char('-') + DateinameSicher(call) + QLatin1Char('-') +
        DateinameSicher(datumKompakt(datum) + QString(zeit).remove(QLatin1Char(':'))) +
        QLatin1Char('-') + DateinameSicher(band) + QLatin1Char('-') + DateinameSicher(mode) +
        DateinameSicher(ext);
    QString o = ordner;
    if (!o.isEmpty() && !o.endsWith(QLatin1Char('/')))
        o += QLatin1Char('/');
    return o + datei2;
}

QImage MitGrauemRahmen(const QImage &bild)
{
    // Works on a converted copy, so the caller's picture keeps its look. A null picture is
    // returned before a painter is opened on it.
    QImage r = bild.convertToFormat(QImage::Format_RGB32);
    if (r.isNull())
        return r;
    QPainter p(&r);
    p.setPen(QPen(Qt::gray, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given width and height; the -1 keeps the right
    // and bottom lines inside the picture.
    p.drawRect(0, 0, r.width() - 1, r.height() - 1);
    return r;
}

std::pair<QImage, QImage> TeileKarte(const QImage &bild)
{
    // Both halves get the same width. With an odd width the last column is lost: 1001 pixels give
    // columns 0 to 499 and 500 to 999.
    const int halb = bild.width() / 2;
    return {MitGrauemRahmen(bild.copy(0, 0, halb, bild.height())),
            MitGrauemRahmen(bild.copy(halb, 0, halb, bild.height()))};
}

qdbase::Seam<bool(const QString &, QString &, const QString &)> &EMailAdresseAbfrage()
{
    // The tool dialogs install the question at start; without them no address is given.
    static qdbase::Seam<bool(const QString &, QString &, const QString &)> seam(
        [](const QString &, QString &, const QString &) { return false; });
    return seam;
}

bool EMailQSLSchritt(TdbProject &dbLabel, const QString &key, const QImage *bild,
                     const TKartenWerte &werte, QString *fehler)
{
    const QString titel = Sprachtext(QStringLiteral("E-Mail-QSL"));
    // A write that failed stops the run: its caller tells it once with the run's outcome.
    const auto schreibfehler = [&](const QString &text) {
        // With fehler the caller gets the text and reports it; without it the message is shown
        // here. Returning false lets the callers below end with a single return.
        if (fehler)
            *fehler = text;
        else
            qdlabel::LabelMeldung()(titel, text);
        return false;
    };
    // 1. The QSO; a card without it goes nowhere, never with another QSO's data.
    TdbQSO q(&dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    // The key is compared again after the search, so a hit on a different record is refused as
    // well.
    if (!q.getDB() || key.isEmpty() || !q.FindWithHauptKeyStr(key) || q.getHauptKeyStr() != key) {
        qdlabel::LabelMeldung()(titel, Sprachtext(QStringLiteral("Das QSO einer Karte wurde in "
                                                                 "der Druckliste nicht gefunden. "
                                                                 "Für diese Karte wird keine "
                                                                 "E-Mail erstellt.")));
        return false;
    }
    const QString call = q.LbGetBedeutung(kSpalteCall).trimmed();
    // The limit keeps the cast to uint8_t from wrapping, which would turn field 257 into field 1.
    const auto feld = [&q](int f) { return f <= 255 ? q.LbGet(uint8_t(f)) : QString(); };

    // 2. Address from the QSO.
    QString adresse;
    // Field number 0 means that the label names no address field.
    if (dbLabel.EMailFeld() != 0)
        adresse = q.LbGet(dbLabel.EMailFeld()).trimmed();

    // 3. The address file.
    ToSetupDirs *dirs = oSetups ? oSetups->getDirs() : nullptr;
    // oSetups is not null from here on, because dirs comes from it; the subject below depends on
    // that.
    if (!dirs)
        return false;
    const QString adressDatei = QDir(dirs->DirDaten).filePath(kEMailAdressDatei);
    ErzeugeEMailAdressDatei(adressDatei);

    // 4. Subject.
    if (dbLabel.EMailBetreff().trimmed().isEmpty())
        dbLabel.setEMailBetreff(Sprachtext(QStringLiteral("QSL-Karte von")) + QLatin1Char(' ') +
                                oSetups->GetGlobCall());

    // 5. and 6. Address from the file, else asked for.
    const bool keineMail = dbLabel.EMailspeichernkeineMail() != 0;
    // Creating the file above may have failed. Then the question below is the next source of an
    // address.
    if (adresse.isEmpty() && QFileInfo::exists(adressDatei)) {
        QString grund;
        adresse = EMailAdresseAusDatei(adressDatei, call, &grund);
        // told once, not once per card of the run
        static QSet<QString> gemeldet;
        if (!grund.isEmpty() && !gemeldet.contains(grund)) {
            gemeldet.insert(grund);
            qdlabel::LabelMeldung()(
                titel, grund + QLatin1Char(' ') +
                           Sprachtext(QStringLiteral("Ihre Adressen werden nicht verwendet, und "
                                                     "die Datei bleibt unverändert.")));
        }
    }
    // The question comes only when the QSO and the file gave nothing, a mail is wanted and the
    // label's value 0 permits asking.
    if (adresse.isEmpty() && !keineMail && dbLabel.nEMailAbfrage() == 0) {
        QString eingabe;
        if (EMailAdresseAbfrage()(call, eingabe, adressDatei) && !eingabe.trimmed().isEmpty()) {
            adresse = eingabe.trimmed();
            // An address that is no plain one is refused below; a plain one must be kept.
            QString grund;
            if (qdplatform::mail::istEinfacheAdresse(adresse) &&
                !SetzeEMailAdresse(adressDatei, call, adresse, &grund) && !grund.isEmpty())
                return schreibfehler(
                    Sprachtext(QStringLiteral("Die E-Mail-Adresse „%1“ für %2 konnte nicht "
                                              "gespeichert werden: %3."))
                        .arg(adresse, call, grund));
        }
    }
    // No address after all sources: the card is skipped without a message.
    if (adresse.isEmpty() && !keineMail)
        return false;
    // Checked whatever the source, and also when pictures are only stored: a malformed address
    // ends the card before any file is written.
    if (!adresse.isEmpty() && !qdplatform::mail::istEinfacheAdresse(adresse)) {
        qdlabel::LabelMeldung()(
            titel, Sprachtext(QStringLiteral("Die E-Mail-Adresse des QSOs ist ungültig; für "
                                             "dieses QSO wird keine E-Mail erstellt.")) +
                       QStringLiteral("\n") + call + QLatin1Char(' ') + q.LbGetBedeutung(kSpalteDatum) +
                       QLatin1Char(' ') + q.LbGetBedeutung(kSpalteZeit) + QStringLiteral(": \"") + adresse +
                       QLatin1Char('"'));
        return false;
    }

    // 7. to 9.
    const QString text = ErweitereEMailText(dbLabel.getNotiz(), feld, werte);
    const QString betreff = dbLabel.EMailBetreff();
    const bool dialog = dbLabel.nEMailDialog() == 0;
    const bool ordnerOffen = dbLabel.EMailOrdner() == 1;
    const uint8_t typ = dbLabel.EMailTyp();
    // Text mails need no picture, so this comes before the check of bild, which may be null here.
    if (typ == kEMailNurText) {
        if (keineMail)
            return true;
        return qdbase::SendMail(betreff, text, adresse, adresse, adresse, adresse, QString(),
                                QString(), QString(), QString(), dialog, ordnerOffen);
    }
    if ((typ != kEMailRueckseite && typ != kEMailZweiBilder) || !bild || bild->isNull())
        return false;
    const uint8_t bildtyp = dbLabel.EMailBildtyp();
    if (bildtyp > 1)
        return false;

    std::vector<std::pair<QString, QImage>> bilder;
    if (typ == kEMailRueckseite) {
        bilder.emplace_back(QStringLiteral("qsl"), MitGrauemRahmen(*bild));
    } else {
        auto [vorn, hinten] = TeileKarte(*bild);
        bilder.emplace_back(QStringLiteral("qsl1"), std::move(vorn));
        bilder.emplace_back(QStringLiteral("qsl2"), std::move(hinten));
    }
    // Storing without a mail always keeps the pictures; the temp file alone would be overwritten
    // by the next card.
    const bool behalten = dbLabel.nEMailSpeichern() != 1 || keineMail;
    QStringList anhaenge;
    bool inTemp = false;
    for (const auto &[basis, b] : bilder) {
        // The name is the same for each card ("qsl.jpg", or "qsl1.jpg" and "qsl2.jpg"), so a
        // picture left here lasts only until the next one.
        const QString temp = QDir(dirs->DirTemp).filePath(basis + QLatin1String(endung(bildtyp)));
        // The picture appears under its name only whole: a full or failing disk leaves none.
        const QByteArray daten = bildDaten(b, bildtyp, dbLabel.EMailBildqualitaet());
        if (daten.isEmpty())
            return schreibfehler(Sprachtext(QStringLiteral("Das QSL-Bild für %1 konnte nicht "
                                                           "erstellt werden."))
                                     .arg(call));
        if (QString grund; !qddata::schreibeDateiSicher(temp, daten, &grund))
            return schreibfehler(Sprachtext(QStringLiteral("Das QSL-Bild für %1 konnte nicht "
                                                           "geschrieben werden: %2."))
                                     .arg(call, grund));
        // The temp file is attached unless the move below succeeds. A failed move thus does not
        // stop the mail.
        QString anhang = temp;
        if (behalten) {
            QDir().mkpath(dirs->DirEMailQSL);
            const QString kopie =
                EMailKopieName(dirs->DirEMailQSL, temp, call, q.LbGetBedeutung(kSpalteDatum),
                               q.LbGetBedeutung(kSpalteZeit), q.LbGetBedeutung(kSpalteBand), q.LbGetBedeutung(kSpalteMode));
            // A copy of the same QSO made before gives way to the new picture in one step; on
            // another file system the kept copy is written whole and the temporary one goes.
            const QByteArray von = QFile::encodeName(temp), nach = QFile::encodeName(kopie);
            // Reset so that the EXDEV test below sees the error of this rename and not an older
            // one.
            errno = 0;
            if (qddata::dateiSchreiben().umbenennen(von.constData(), nach.constData()) == 0) {
                anhang = kopie;
            } else if (errno == EXDEV && qddata::schreibeDateiSicher(kopie, daten)) {
                QFile::remove(temp);
                anhang = kopie;
            }
        }
        // One picture still under its temp name is enough to make the run wait after the mail was
        // started.
        inTemp = inTemp || anhang == temp;
        anhaenge << anhang;
    }
    if (behalten && ordnerOffen)
        qdbase::Go2Internet(dirs->DirEMailQSL);
    if (keineMail)
        return true;
    // bilder holds one or two pictures here, so anhaenge[0] exists; the second attachment is empty
    // for a one-picture mail.
    const QString a2 = anhaenge.size() > 1 ? anhaenge[1] : QString();
    const bool gestartet = qdbase::SendMail(betreff, text, adresse, adresse, adresse, adresse,
                                            anhaenge[0], anhaenge[0], a2, a2, dialog, ordnerOffen);
    // The mail program may read the attachment only later. Going on at once would let the next
    // card replace the file under a mail not yet sent.
    if (gestartet && inTemp)
        oMessages().qvWeiter(Sprachtext(QStringLiteral("QSL-Druck")),
                             Sprachtext(QStringLiteral("EMail gestartet")),
                             Sprachtext(QStringLiteral("Das QSL-Bild ist der E-Mail angehängt. "
                                                       "Klicken Sie auf \"Weiter\", wenn die "
                                                       "E-Mail versandt ist: die nächste Karte "
                                                       "überschreibt die Bilddatei.")),
                             false);
    return gestartet;
}

void installiereEMailQSL()
{
    // Until this has run, EMailSchritt does not lead to EMailQSLSchritt, so it has to come before
    // the first e-mail run.
    EMailSchritt().set(EMailQSLSchritt);
}

} // namespace qdprint
