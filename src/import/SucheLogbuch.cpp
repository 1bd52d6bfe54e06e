/*
 * Finds out which kind of log a file is, or which logs a folder holds, and lets the user choose
 * the source. SucheLogbuch works on TAssiRec_: a filled ImpSuchePfad makes it search that folder,
 * otherwise it judges the single file in ImportDatei. Content counts before the file name, and the
 * result goes into ImportFilterName, ImpFilterErstellen and, for a folder, ImportDatei and the
 * list. WaehleLogbuchImOrdner runs the folder form and, if several logs turn up, the single-file
 * form on the one picked. WaehleEigeneDatendatei fills the same record from the dialog for the
 * user's own data files.
 */
#include "import/SucheLogbuch.h"

#include "base/DateiOhneLink.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "import/dbImport.h"
#include "lists/EigDatenLogs.h"
#include "lists/EingabeEditor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <exception>

namespace {

bool vx7()
{
    return oSetups && oSetups->VX7Erlaubt();
}

QString endungVon(const QString &name)
{
    return TFileBaseSS::JustExtension(name).toUpper();
}

// The kind a file name alone gives; empty when none.
QString artAusName(const QString &gross)
{
    const QString e = endungVon(gross);
    // The prefix is compared with case, so the caller passes the name in upper case. VEMPLB1.DAT
    // gives OVADEX3, while LOG.DAT gives no kind.
    const bool vemplb = gross.startsWith(QLatin1String("VEMPLB"));
    if (vemplb && e == QLatin1String("DAT"))
        return QStringLiteral("OVADEX3");
    if (vemplb && e == QLatin1String("DB"))
        return QStringLiteral("OVADEX6");
    if (e == QLatin1String("ADI"))
        return QStringLiteral("ADIF");
    // a contest log the user chose is read by its own reader, not by the text wizard
    if (e == QLatin1String("CBR"))
        return QStringLiteral("CABRILLO");
    if (e == QLatin1String("STF"))
        return QStringLiteral("STF");
    if (e == QLatin1String("EDI"))
        return QStringLiteral("EDI");
    return QString();
}

// The kind the first bytes of a file give, whatever its name says; empty when none. Contest
// logs begin with their own head line, an ADIF file ends its header with <EOH> or begins
// with its first field.
QString artAusInhalt(const QString &datei)
{
    QFile f;
    // A file that cannot be read has no kind by content, so its name decides.
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return QString();
    // Only the first 16 KB are looked at; an <EOH> further back is not seen, and the file must
    // then begin with a field to count as ADIF.
    QByteArray kopf = f.read(16384);
    // A UTF-8 byte order mark would otherwise hide the head line from the startsWith checks.
    if (kopf.startsWith("\xEF\xBB\xBF"))
        kopf.remove(0, 3);
    const QByteArray gross = kopf.toUpper();
    const QByteArray erste = gross.trimmed().left(64);
    if (erste.startsWith("START-OF-LOG:"))
        return QStringLiteral("CABRILLO");
    if (erste.startsWith("[REG1TEST"))
        return QStringLiteral("EDI");
    // Needs a line that begins with QSOORDER and, further down, a line with QSOLIST alone. The dot
    // also spans line ends, and \s*$ takes the carriage return of Windows lines.
    static const QRegularExpression stf(QStringLiteral("^QSOORDER\\s.*^QSOLIST\\s*$"),
                                        QRegularExpression::MultilineOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    if (stf.match(QString::fromLatin1(gross)).hasMatch())
        return QStringLiteral("STF");
    // Fits beginnings such as <CALL:5> and <QSO_DATE:8:D>; upper case is enough, as the text was
    // upper-cased above.
    static const QRegularExpression adifFeld(QStringLiteral("^<[A-Z][A-Z0-9_]*:\\d+[>:]"));
    if (gross.contains("<EOH>") || adifFeld.match(QString::fromLatin1(erste)).hasMatch())
        return QStringLiteral("ADIF");
    return QString();
}

// Whether an entry of that name belongs to the format head kopf; inhaltArt is the kind its
// content gives, which counts whatever the extension says.
bool passtZuKopf(const QString &gross, const QString &kopf, const QString &inhaltArt)
{
    // A file named LOG.ADI with a Cabrillo head line therefore belongs to CABRILLO and not to
    // ADIF.
    if (!inhaltArt.isEmpty())
        return inhaltArt == kopf;
    const QString e = endungVon(gross);
    if (!qdimport::IstLogEndung(e))
        return false;
    return (e == QLatin1String("ADI") && kopf == QLatin1String("ADIF")) ||
           (e == QLatin1String("CBR") && kopf == QLatin1String("CABRILLO")) ||
           (e == QLatin1String("STF") && kopf == QLatin1String("STF")) ||
           (e == QLatin1String("EDI") && kopf == QLatin1String("EDI")) ||
           (gross.startsWith(QLatin1String("VEMPLB")) && e == QLatin1String("DAT") &&
            kopf == QLatin1String("OVADEX3"));
}

// The file entries of a folder in name order: regular files only, no pipe or device a reader
// would wait on.
QStringList eintraege(const QString &ordner)
{
    QStringList r;
    TSearchRec F;
    if (fileBaseSS().FindFirst(ordner + QStringLiteral("*"), faAnyFile, F) == 0) {
        do {
            if (!(F.Attr & faDirectory) && qdbase::istNurDatei(ordner + F.Name))
                r << F.Name;
        } while (fileBaseSS().FindNext(F) == 0);
    }
    fileBaseSS().FindClose(F);
    return r;
}

void melde(enumEinlesenLBFortschritt m, int32_t akt, int32_t ges, const QString &s)
{
    // The callback wants a cancel flag by reference, but its answer is dropped here; the search
    // stops through ImpSucheStop instead.
    bool abbruch = false;
    if (auto &z = importDienste().StatusZeile)
        z(m, akt, ges, s, abbruch);
}

} // namespace

namespace qdimport {

// Expects the ending without its dot, in any case. The contest endings count only while the setup
// allows them, which is asked anew on each call.
bool IstLogEndung(const QString &endung)
{
    static const QStringList immer = {
        QStringLiteral("DAT"), QStringLiteral("DBF"), QStringLiteral("LGF"), QStringLiteral("CSV"),
        QStringLiteral("DA1"), QStringLiteral("ADI"), QStringLiteral("QDT")};
    static const QStringList kontest = {QStringLiteral("CBR"), QStringLiteral("EDI"),
                                        QStringLiteral("STF")};
    const QString e = endung.toUpper();
    return immer.contains(e) || (vx7() && kontest.contains(e));
}

} // namespace qdimport

void SucheLogbuch(TAssiRec_ &assi, bool /*vonMaskedit*/)
{
    const QString ordner =
        assi.ImpSuchePfad.isEmpty() ? QString() : TFileBaseSS::AddBackSlash(assi.ImpSuchePfad);
    // With neither folder nor file the record stays untouched.
    if (ordner.isEmpty() && assi.ImportDatei.isEmpty())
        return;

    // Single-file form: one candidate, its name without the folder.
    QStringList kandidaten;
    if (ordner.isEmpty()) {
        TSearchRec F;
        if (fileBaseSS().FindFirst(assi.ImportDatei, faAnyFile, F) == 0 &&
            !(F.Attr & faDirectory) && qdbase::istNurDatei(assi.ImportDatei))
            kandidaten << F.Name.toUpper();
        fileBaseSS().FindClose(F);
        if (kandidaten.isEmpty()) {
            assi.ImportFilterName.clear();
            return;
        }
        // A kind found here ends the search at once, before the import heads are read and without
        // any progress message.
        QString art = artAusInhalt(assi.ImportDatei);
        if (art.isEmpty())
            art = artAusName(kandidaten.first());
        if (!art.isEmpty()) {
            assi.ImportFilterName = art;
            assi.ImpFilterErstellen = qdimport::kSucheGefunden;
            return;
        }
    } else {
        kandidaten = eintraege(ordner);
    }

    // Reports the end on every way out from here on, also on the early return for an empty folder
    // or when an exception passes through.
    struct Ende
    {
        ~Ende() { melde(eEinlesenLBFEnd, 0, 0, QString()); }
    } ende;

    TdbImport kopf(eImport, eTreiberSQLite);
    QStringList koepfe;
    if (kopf.Erste(1, eDBLimitAll)) {
        int32_t letzte = -1;
        do {
            // a repeated number ends the walk
            if (kopf.autore() == letzte)
                break;
            letzte = kopf.autore();
            koepfe << kopf.Name();
        } while (kopf.Naechste(false, true));
    }
    if (kandidaten.isEmpty()) {
        assi.ImportFilterName.clear();
        return;
    }
    // One step per pair of head and file: 6 heads and 20 files give 120. The loop over the
    // remaining kinds further down is not counted.
    const int32_t gesamt = int32_t(koepfe.size() * kandidaten.size());
    melde(eEinlesenLBFStart, 0, gesamt, Sprachtext(QStringLiteral("Suche Logbuch...")));

    // the content of each file is looked at once, not once per head
    QStringList inhaltArten;
    // In the single-file form the content has already been checked without a result, so the file
    // is not read again.
    for (const QString &name : kandidaten)
        inhaltArten << (ordner.isEmpty() ? QString() : artAusInhalt(ordner + name));

    QString gefunden;
    int32_t zaehler = 0;
    for (const QString &k : koepfe) {
        if (assi.ImpSucheStop)
            break;
        for (qsizetype i = 0; i < kandidaten.size(); ++i) {
            if (assi.ImpSucheStop)
                break;
            const QString &name = kandidaten[i];
            const QString gross = name.toUpper();
            if (passtZuKopf(gross, k, inhaltArten[i])) {
                // Kind and path are set together, so after several hits both belong to the last
                // one; the list keeps them all as "kind:path".
                gefunden = k;
                if (!ordner.isEmpty()) {
                    assi.ImportDatei = ordner + name;
                    if (assi.ImportFilterListe)
                        *assi.ImportFilterListe << k + QLatin1Char(':') + assi.ImportDatei;
                }
            }
            melde(eEinlesenLBFProgress, ++zaehler, gesamt, QString());
            // Lets the interface repaint and react during the loop, so that ImpSucheStop can be
            // set while the search runs.
            QCoreApplication::processEvents();
        }
        if (ordner.isEmpty() && !gefunden.isEmpty())
            break;
    }
    // the contest logs have no head of their own: listed by what content and name say
    for (qsizetype i = 0; !ordner.isEmpty() && i < kandidaten.size() && !assi.ImpSucheStop; ++i) {
        const QString art =
            inhaltArten[i].isEmpty() ? artAusName(kandidaten[i].toUpper()) : inhaltArten[i];
        // Kinds that have a head are left to the loop above, so no file is listed twice.
        if (art.isEmpty() || koepfe.contains(art))
            continue;
        gefunden = art;
        assi.ImportDatei = ordner + kandidaten[i];
        if (assi.ImportFilterListe)
            *assi.ImportFilterListe << art + QLatin1Char(':') + assi.ImportDatei;
    }
    if (!gefunden.isEmpty()) {
        assi.ImpFilterErstellen = qdimport::kSucheGefunden;
        // the kind of the file that ImportDatei names
        assi.ImportFilterName = gefunden;
    } else {
        assi.ImpFilterErstellen = qdimport::kSucheNichtErkannt;
        assi.ImportFilterName.clear();
        // In the folder form no path may remain without a hit. A single file keeps its path, so
        // the import can go on with a file of unknown kind.
        if (!ordner.isEmpty())
            assi.ImportDatei.clear();
    }
}

bool WaehleLogbuchImOrdner(TAssiRec_ &assi, int32_t mode, bool vonMaskedit)
{
    const QString frage =
        mode == kEinlesenProgramm
            ? Sprachtext(QStringLiteral("In welchem Ordner speichert das Logbuchprogramm seine "
                                        "Logbücher?"))
            : Sprachtext(QStringLiteral("In welchem Ordner liegt die Logbuchdatei?"));
    QString ordner;
    // A cancelled chooser is no error: nothing shown.
    if (!fileBaseSS().AdvSelectDirectory(frage, QString(), ordner, false, false, false) ||
        ordner.isEmpty())
        return false;
    QStringList gefunden;
    // The search reports its hits only through this list, and their number decides what follows.
    // If the caller supplied none, a local list stands in.
    QStringList *liste = assi.ImportFilterListe ? assi.ImportFilterListe : &gefunden;
    liste->clear();
    assi.ImportFilterListe = liste;
    assi.ImportDatei.clear();
    assi.ImpSuchePfad = ordner;
    SucheLogbuch(assi, vonMaskedit);
    // Must be empty before the second search below, which would otherwise take the folder form
    // again.
    assi.ImpSuchePfad.clear();
    // The local list ends with this method, so the record must not keep pointing to it.
    if (liste == &gefunden)
        assi.ImportFilterListe = nullptr;
    if (liste->isEmpty()) {
        assi.ImportDatei.clear();
        if (auto &meldung = importDienste().Meldung)
            meldung(Sprachtext(QStringLiteral("Kein Logbuch gefunden")),
                    Sprachtext(QStringLiteral("Im Ordner „%1“ wurde keine Logbuchdatei gefunden."))
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(ordner))));
        return false;
    }
    // With a single hit, the search has already set path and kind.
    if (liste->size() == 1)
        return true;
    // Several logs: the user picks one of the folder.
    QString nurOrdner, nurName;
    const QString datei = fileBaseSS().HoleDateinameDlg(
        Sprachtext(QStringLiteral("Welches Logbuch soll eingelesen werden?")), ordner,
        LogbuchFilter(), QString(), nurOrdner, nurName);
    if (datei.isEmpty())
        return false;
    assi.ImportDatei = datei;
    assi.ImportFilterName.clear();
    // Determines the kind of the picked file. True is returned even if none is recognised;
    // ImportFilterName is then empty and ImpFilterErstellen is kSucheNichtErkannt.
    SucheLogbuch(assi, vonMaskedit);
    return true;
}

bool WaehleEigeneDatendatei(TAssiRec_ &assi, int32_t &RufzNummer, int32_t &ModeNummer,
                            int32_t &FreqNummer, int32_t &Bandnummer, uint8_t &DateiTyp)
{
    try {
        TEigDatenLogsCtrl c;
        QWidget *owner = QApplication::activeWindow();
        c.Init(owner, true);
        // Gives the list dialog its editor; the owner is captured by value, since the function is
        // stored in the controller and called later from Execute.
        c.Editor = [owner](bool neu, int32_t nr) {
            return qdlists::ZeigeEingabeEditor(owner, neu, nr);
        };
        // On cancel the record and the reference parameters keep their values, as they are written
        // only after this point.
        if (!c.Execute())
            return false;
        assi.ImportDatei = c.DateiName;
        assi.IstKeinLogbuch = c.IstKeinlogbuch;
        assi.ImportFilterName = c.iName;
        assi.EigeneDatenNr = c.DateiNr;
        RufzNummer = c.RufzNummer;
        ModeNummer = c.ModeNummer;
        FreqNummer = c.FreqNummer;
        Bandnummer = c.Bandnummer;
        DateiTyp = 6;
        // A standard exception from the dialog or its data is logged and answered like a cancel,
        // so the caller sees only false.
        return true;
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("WaehleEigeneDatendatei: ") +
                            QString::fromLocal8Bit(e.what()));
        return false;
    }
}
