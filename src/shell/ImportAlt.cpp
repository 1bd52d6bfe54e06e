#include "shell/ImportAlt.h"

#include "base/DateiOhneLink.h"
#include "base/FileBaseSS.h"
#include "ui/FortschrittWin.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "data/dbErsetzend.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kCaption = QStringLiteral("Import");
const QString kProgrammFilter = QStringLiteral(" (*.EXE)|*.EXE");

// The entries of a folder by their upper-case name; the first in name order wins.
QHash<QString, QString> ordnerInhalt(const QString &ordner)
{
    QHash<QString, QString> h;
    if (ordner.isEmpty())
        return h;
    const QDir d(ordner);
    for (const QString &e : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!h.contains(e.toUpper()))
            h.insert(e.toUpper(), e);
    return h;
}

// Removes every file of that name in any case from the folder.
bool entferneNamen(const QString &ordner, const QString &name)
{
    bool ok = true;
    const QDir d(ordner);
    for (const QString &e : d.entryList(QDir::Files | QDir::Hidden))
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            ok = QFile::remove(d.filePath(e)) && ok;
    return ok;
}

// The program file chosen in the open-file dialog; empty when none was chosen.
QString waehleProgramm(const char *frage, QString &ordner, QString &name)
{
    return fileBaseSS().HoleDateinameDlg(Sprachtext(frage), QString(),
                                         Sprachtext("Programmdateien") + kProgrammFilter, QString(),
                                         ordner, name);
}

struct TFortschritt
{
    std::unique_ptr<TFortschrittWinCtrl> ctrl;
    void operator()(const QString &zeile, int32_t position)
    {
        if (!ctrl)
            return;
        bool abbruch = false;
        ctrl->UpdateAnzeige(zeile, position, abbruch, 0);
    }
};

// Restores the page, and the tables while they are closed, on every way out.
class TSeite
{
public:
    explicit TSeite(TImportUmgebung &u) : m_u(u) { m_u.AusHauptform(); }
    ~TSeite()
    {
        oeffneTabellen();
        m_u.InHauptform();
    }
    TSeite(const TSeite &) = delete;
    TSeite &operator=(const TSeite &) = delete;

    // The tables close only once the old files are copied and checked.
    bool schliesse()
    {
        m_u.SchliesseTabellen();
        m_geschlossen = true;
        return true;
    }
    void oeffneTabellen()
    {
        if (m_geschlossen) {
            m_geschlossen = false;
            m_u.OeffneTabellen();
        }
    }

private:
    TImportUmgebung &m_u;
    bool m_geschlossen = false;
};

} // namespace

// ---------------------------------------------------------------- environment

void THauptWinImportUmgebung::AusHauptform()
{
    m_w.AusHauptform();
}

void THauptWinImportUmgebung::InHauptform()
{
    m_w.InHauptform();
}

bool THauptWinImportUmgebung::UebernimmLabel(QString &grund)
{
    const QString daten = oSetups ? oSetups->DirDaten() : QString();
    if (!labelDateiLiegtNoch(daten))
        return false;
    // The table layer replaces the rows with the old file's in one transaction and moves the
    // file aside; a refusal leaves the rows as they were. Its own message would name the table
    // and a folder the import clears: the import tells the outcome once.
    qddata::DbMeldungenHalten halten;
    bool ok = false;
    bool geoeffnet = false;
    {
        qddata::ErsetzendKonvertieren ersetzend;
        TdbProject label(eProjectLabel, 0, eTreiberSQLite);
        geoeffnet = label.getDB() != nullptr;
        ok = label.wurdeKonvertiert() == 1 && halten.erste().isEmpty();
    }
    grund = halten.grund();
    if (!grund.isEmpty())
        grund += QLatin1Char('.');
    // the label database itself did not open: the old file was never read
    if (!ok && grund.isEmpty() && !geoeffnet)
        grund = Sprachtext("Die Datenbankdatei kann nicht geöffnet werden") + QLatin1Char('.');
    if (!ok && grund.isEmpty())
        grund = Sprachtext("Die Labeldatei der älteren Version ist beschädigt oder nicht lesbar.");
    halten.verwerfen();
    // What was not taken over must not be taken over at a later start either.
    if (labelDateiLiegtNoch(daten))
        entferneLabelDatei(daten);
    return ok;
}

void THauptWinImportUmgebung::SchliesseTabellen()
{
    m_w.dienste().SchliesseTabelle(enumHauptTabelle::Gedruckt);
    m_w.dienste().SchliesseTabelle(enumHauptTabelle::Label);
    m_w.dienste().SchliesseTabelle(enumHauptTabelle::LabelModul);
}

void THauptWinImportUmgebung::OeffneTabellen()
{
    m_w.dienste().OeffneTabelle(enumHauptTabelle::Gedruckt);
    m_w.dienste().OeffneTabelle(enumHauptTabelle::Label);
    if (oLabelFkt)
        oLabelFkt->Init_Dateien(true);
}

int32_t THauptWinImportUmgebung::AnzahlLabel()
{
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    return label ? label->UsedRecs() : 0;
}

void THauptWinImportUmgebung::UpdateAll()
{
    m_w.UpdateAll(false);
}

// ---------------------------------------------------------------- copying

namespace {

// Whether two files hold the same bytes.
bool gleicheDateien(const QString &a, const QString &b)
{
    QFile fa, fb;
    if (qdbase::oeffneNurDatei(a, fa) != qdbase::Lesen::Ok ||
        qdbase::oeffneNurDatei(b, fb) != qdbase::Lesen::Ok || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16);
        if (x.isEmpty() || x != fb.read(x.size()))
            return false;
    }
    return true;
}

// Copies a regular file of the old folder to a new file; a pipe or device there is no file
// of the old version and would hold the import for good.
bool kopiereNurDatei(const QString &quelle, const QString &kopie)
{
    QFile q, z(kopie);
    if (qdbase::oeffneNurDatei(quelle, q) != qdbase::Lesen::Ok ||
        !z.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    while (!q.atEnd()) {
        const QByteArray b = q.read(1 << 16);
        if (b.isEmpty() || z.write(b) != b.size())
            return false;
    }
    return q.error() == QFileDevice::NoError && z.flush();
}

} // namespace

bool labelDateiLiegtNoch(const QString &datenOrdner)
{
    return !datenOrdner.isEmpty() &&
           ordnerInhalt(datenOrdner).contains(QStringLiteral("QDLABELS.DAT"));
}

void entferneLabelDatei(const QString &datenOrdner)
{
    if (datenOrdner.isEmpty())
        return;
    for (const QString &n : {QStringLiteral("QDLABELS.DAT"), QStringLiteral("QDLABELS.IX")})
        entferneNamen(datenOrdner, n);
}

namespace {

QString inMB(int64_t bytes)
{
    constexpr int64_t mb = int64_t(1) << 20;
    return QString::number((bytes + mb - 1) / mb);
}

// Before anything is copied: a file of the old folder that is mostly holes is no data of the
// old version (a required one stops the import, another is left out), and the copies must fit
// into the data folder. grund gets the cause in one sentence.
bool pruefeVorDemKopieren(const QString &alterOrdner, const QString &ziel,
                          QList<TImportDatei> &dateien, QString *grund)
{
    const QHash<QString, QString> alt = ordnerInhalt(alterOrdner);
    int64_t noetig = 0;
    for (qsizetype i = 0; i < dateien.size();) {
        const QString name = alt.value(dateien[i].quelle.toUpper());
        const QString quelle = qdbase::mitTrenner(alterOrdner) + name;
        if (!name.isEmpty() && qdbase::istMeistLoecher(quelle)) {
            if (dateien[i].pflicht) {
                if (grund)
                    *grund = Sprachtext("Die Datei „%1“ der älteren Version ist beschädigt: von "
                                        "ihren %2 MB ist fast nichts beschrieben.")
                                 .arg(QDir::toNativeSeparators(quelle),
                                      inMB(QFileInfo(quelle).size()));
                return false;
            }
            dateien.removeAt(i);
            continue;
        }
        if (!name.isEmpty())
            noetig += QFileInfo(quelle).size();
        ++i;
    }
    const QStorageInfo platz(ziel);
    if (platz.isValid() && platz.bytesAvailable() >= 0 && platz.bytesAvailable() < noetig) {
        if (grund)
            *grund = Sprachtext("Im Datenordner „%1“ ist nicht genug Platz frei: die Dateien der "
                                "älteren Version brauchen %2 MB, frei sind %3 MB.")
                         .arg(QDir::toNativeSeparators(ziel), inMB(noetig),
                              inMB(platz.bytesAvailable()));
        return false;
    }
    return true;
}

} // namespace

bool kopiereImportDateien(const QString &alterOrdner, const QString &zielOrdner,
                          QList<TImportDatei> dateien, const ImportFortschritt &fortschritt,
                          const std::function<bool()> &vorEinsetzen, QString *grund)
{
    if (alterOrdner.isEmpty() || zielOrdner.isEmpty())
        return false;
    const QString ziel = qdbase::mitTrenner(zielOrdner);
    if (!pruefeVorDemKopieren(alterOrdner, ziel, dateien, grund))
        return false;
    // In the data folder, so that putting a copy in place is a rename.
    QTemporaryDir temp(ziel + QStringLiteral("qdimport-XXXXXX"));
    if (!temp.isValid())
        return false;
    const QString tempOrdner = qdbase::mitTrenner(temp.path());
    const QHash<QString, QString> alt = ordnerInhalt(alterOrdner);

    QList<const TImportDatei *> kopiert;
    for (const TImportDatei &d : dateien) {
        if (fortschritt && !d.zeile.isEmpty())
            fortschritt(d.zeile, -1);
        bool ok = false;
        const QString name = alt.value(d.quelle.toUpper());
        if (!name.isEmpty()) {
            const QString quelle = qdbase::mitTrenner(alterOrdner) + name;
            const QString kopie = tempOrdner + d.ziel;
            ok = kopiereNurDatei(quelle, kopie) && gleicheDateien(quelle, kopie);
        }
        if (ok)
            kopiert << &d;
        else if (d.pflicht)
            return false;
        if (fortschritt)
            fortschritt(QString(), d.fortschritt);
    }
    if (vorEinsetzen && !vorEinsetzen())
        return false;
    bool ok = true;
    for (const TImportDatei *d : kopiert) {
        entferneNamen(ziel, d->ziel);
        if (!QFile::rename(tempOrdner + d->ziel, ziel + d->ziel) && d->pflicht)
            ok = false;
    }
    return ok;
}

QList<TImportDatei> importDateienAltversion(const QString &alterOrdner)
{
    QList<TImportDatei> l;
    auto paar = [&](const char *name, bool ixZuerst, int32_t pos, const char *zeile) {
        const QString n = QString::fromLatin1(name);
        const QString dat = n + QStringLiteral(".DAT");
        const QString ix = n + QStringLiteral(".IX");
        const QString z = zeile ? Sprachtext(zeile) : QString();
        if (ixZuerst) {
            l << TImportDatei{ix, ix, false, pos, z} << TImportDatei{dat, dat, false, pos + 5, {}};
        } else {
            l << TImportDatei{dat, dat, false, pos, z} << TImportDatei{ix, ix, false, pos + 5, {}};
        }
    };
    paar("QDLABELS", false, 10, nullptr);
    l.first().pflicht = true;
    paar("VEMP1EE1", false, 20, "Importiere eigene Etiketten...");
    paar("VEMP1EE2", false, 30, "Importiere eigene Karten...");
    paar("QDLABELN", false, 40, "Importiere Labelnotizen...");
    paar("QDINPUT", false, 50, "Importiere eigene Dateien...");
    paar("QDINPUTS", false, 60, nullptr);
    paar("PRINTED", true, 70, nullptr);

    const QHash<QString, QString> alt = ordnerInhalt(alterOrdner);
    QString zeile = Sprachtext("Importiere temporäre Dateien...");
    bool erste = true;
    for (int nr = 1; nr <= 1000; ++nr) {
        const QString n = QStringLiteral("QD00%1").arg(nr, 4, 10, QLatin1Char('0'));
        for (const char *ext : {".DAT", ".IX"}) {
            const QString datei = n + QLatin1String(ext);
            if (!alt.contains(datei))
                continue;
            l << TImportDatei{datei, datei, false, 80, erste ? zeile : QString()};
            erste = false;
        }
    }
    if (erste)
        l << TImportDatei{QString(), QString(), false, 80, zeile};

    static const QStringList bildEndungen = {QStringLiteral("bmp"), QStringLiteral("emf"),
                                             QStringLiteral("wmf"), QStringLiteral("png"),
                                             QStringLiteral("jpg"), QStringLiteral("gif")};
    zeile = Sprachtext("Importiere Bild-Dateien...");
    erste = true;
    for (const QString &endung : bildEndungen) {
        QStringList namen;
        for (const QString &e : alt)
            if (QFileInfo(e).suffix().compare(endung, Qt::CaseInsensitive) == 0)
                namen << e;
        namen.sort();
        for (const QString &e : namen) {
            l << TImportDatei{e, e, false, 90, erste ? zeile : QString()};
            erste = false;
        }
    }
    if (erste)
        l << TImportDatei{QString(), QString(), false, 90, zeile};
    return l;
}

// ---------------------------------------------------------------- commands

namespace {

// The text of the box of a failed import: the cause when known, and that nothing changed.
// The cause the database gives when it rolled a write back by itself.
const char *const kAufgegeben = "Die Datenbank hat den Schreibvorgang von sich aus abgebrochen";

// The cause of a failed takeover: a disk's cause the table layer named meanwhile is the better
// one than a write the database gave up.
QString besterGrund(const QString &grund, const qddata::DbMeldungenHalten &halten)
{
    const QString platte = halten.grund();
    if (!platte.isEmpty() && (grund.isEmpty() || grund.startsWith(Sprachtext(kAufgegeben))))
        return platte + QLatin1Char('.');
    return grund;
}

QString labelsUnveraendert(const QString &grund)
{
    const QString bleibt = Sprachtext("Ihre bisherigen Label sind unverändert.");
    return grund.isEmpty() ? bleibt : grund + QLatin1Char(' ') + bleibt;
}

} // namespace

void ImportAltversion(TImportUmgebung &u)
{
    // Held from the run's start until the page is back (the page below goes first).
    std::optional<qddata::DbMeldungenHalten> halten;
    TSeite seite(u);
    const QString frage =
        Sprachtext("Mit der folgenden Funktion werden die Label sowie selbst erstellte "
                   "Etiketten- und Kartenformate in Qardisto übernommen.") +
        QLatin1Char('\n') +
        Sprachtext("Bereits in Qardisto erstellte Etiketten und Karten werden dabei "
                   "überschrieben.") +
        QLatin1Char('\n') +
        Sprachtext("Geben Sie im folgenden Dialog an, wo Qardisto 4 oder Qardisto 5 "
                   "installiert ist.") +
        QLatin1Char('\n') + Sprachtext("Fortsetzen?");
    if (!oMessages().qvJaNeinFrage(kCaption,
                                   Sprachtext("Datenübernahme aus einer älteren Qardisto-Version"),
                                   frage, false))
        return;
    QString ordner, name;
    if (waehleProgramm("Wo befindet sich die Qardisto - Anwendung ?", ordner, name).isEmpty())
        return;
    const QString gross = name.toUpper();
    if (gross != QLatin1String("QARDISTO4.EXE") && gross != QLatin1String("QARDISTO5.EXE")) {
        oMessages().qvFehler(Sprachtext("Datei QARDISTO.EXE nicht gefunden!"));
        return;
    }

    const QString version = gross.mid(8, 1);
    const QString alt =
        oVerzeichnisse ? oVerzeichnisse->GetQardistoPfadDaten(ordner, version) : QString();
    // The search told a folder without the data itself; the user's cancel needs no word.
    if (alt.isEmpty())
        return;

    halten.emplace();
    TFortschritt fortschritt;
    fortschritt.ctrl = TFortschrittWinCtrl::Init(
        nullptr, kCaption, Sprachtext("Importiere Label..."), 100, false, false, false);
    fortschritt.ctrl->Execute();
    const QString daten = oSetups ? oSetups->DirDaten() : QString();
    bool eingesetzt = false;
    QString grund;
    bool ok = kopiereImportDateien(alt, daten, importDateienAltversion(alt), std::ref(fortschritt),
                                   [&] { return eingesetzt = seite.schliesse(); }, &grund);
    // The labels are replaced in one step only when every file is in place; until then, and
    // on any failure, the former labels stay whole.
    // A failure is told once: what the table layer says meanwhile, also while the tables open
    // again and the window shows them, follows from it. A disk's cause it names is the better
    // one than a write the database gave up.
    if (ok)
        ok = u.UebernimmLabel(grund);
    else if (eingesetzt)
        entferneLabelDatei(daten);
    seite.oeffneTabellen();
    if (!ok)
        grund = besterGrund(grund, *halten);

    if (ok)
        oMessages().qvHinweis(
            kCaption, Sprachtext("Datenübernahme"),
            Sprachtext("Die Übernahme der Daten aus der älteren Qardisto-Version ist "
                       "beendet. Starten Sie Qardisto neu."),
            false);
    else
        oMessages().qvHinweis(kCaption, Sprachtext("Labeldaten konnten nicht importiert werden."),
                              labelsUnveraendert(grund), false);
    fortschritt.ctrl.reset();
    u.UpdateAll();
    if (ok)
        halten->weitergeben();
    else
        halten->verwerfen();
}

void ImportOvadex(TImportUmgebung &u)
{
    // Held from the run's start until the page is back (the page below goes first).
    std::optional<qddata::DbMeldungenHalten> halten;
    TSeite seite(u);
    const QString frage =
        Sprachtext("Mit der folgenden Funktion werden die selbst erstellten Label aus Ovadex in "
                   "Qardisto übernommen.") +
        QLatin1Char('\n') +
        Sprachtext(
            "Bereits in Qardisto erstellte Label und Karten werden dabei überschrieben (gilt "
            "auch für Nutzer einer anderen Ovadex-Ausgabe).") +
        QLatin1Char('\n') +
        Sprachtext("Geben Sie im folgenden Dialog an, wo Ovadex installiert ist.") +
        QLatin1Char('\n') + Sprachtext("Fortsetzen?");
    if (!oMessages().qvJaNeinFrage(kCaption, Sprachtext("Datenübernahme aus Ovadex 4 oder 5"),
                                   frage, false))
        return;
    QString ordner, name;
    if (!waehleProgramm("Wo befindet sich die Ovadex - Anwendung ?", ordner, name).isEmpty()) {
        const QString gross = name.toUpper();
        if (gross != QLatin1String("OVADEX4.EXE") && gross != QLatin1String("OVADEX5.EXE")) {
            oMessages().qvFehler(Sprachtext("Ovadex - Anwendung nicht gefunden!"));
            return;
        }
        if (oSetups) {
            ToSetupExtern ext = *oSetups->getExtern();
            ext.Programme.OvadexPfadProg = qdbase::mitTrenner(ordner);
            ext.Programme.OvadexPfadDaten.clear();
            oSetups->setExtern(ext);
        }
    }

    QString daten;
    if (oVerzeichnisse && oSetups) {
        // The search told a folder without the data itself; the user's cancel needs no word.
        if (oVerzeichnisse
                ->GetOvadexPfadDaten(oSetups->getExtern()->Programme.OvadexPfadProg, QString(),
                                     true)
                .isEmpty())
            return;
        if (oVerzeichnisse->InitExtern()) {
            daten = QStringLiteral("Daten/");
            oVerzeichnisse->Finde(eVerzeichnisDaten, daten);
            oVerzeichnisse->EntferneExtern();
        }
    }
    // Without the family's folder list the files are looked for in the current folder.
    if (daten.isEmpty())
        daten = aktuellesVerzeichnisMitTrenner();

    const QList<TImportDatei> dateien = {
        {QStringLiteral("VXLABELS.DAT"), QStringLiteral("QDLABELS.DAT"), true, 0, {}},
        {QStringLiteral("VXLABELS.IX"), QStringLiteral("QDLABELS.IX"), false, 0, {}},
    };
    const QString ziel = oSetups ? oSetups->DirDaten() : QString();
    bool eingesetzt = false;
    // A failure is told once: what the table layer says meanwhile follows from it.
    halten.emplace();
    QString grund;
    bool ok = kopiereImportDateien(daten, ziel, dateien, {},
                                   [&] { return eingesetzt = seite.schliesse(); }, &grund);
    if (ok)
        ok = u.UebernimmLabel(grund);
    else if (eingesetzt)
        entferneLabelDatei(ziel);
    seite.oeffneTabellen();
    if (!ok) {
        grund = besterGrund(grund, *halten);
        oMessages().qvHinweis(kCaption,
                              Sprachtext("Die Labeldaten konnten nicht importiert werden."),
                              labelsUnveraendert(grund), false);
    }
    else if (u.AnzahlLabel() == 0)
        // The table layer took nothing over (a damaged or empty label file).
        oMessages().qvHinweis(kCaption, Sprachtext("Übernahme aus Ovadex"),
                              Sprachtext("Es wurden keine Label aus Ovadex übernommen."), false);
    else
        oMessages().qvHinweis(
            kCaption, Sprachtext("Übernahme aus Ovadex"),
            Sprachtext("Der Import der Labeldaten aus Ovadex ist beendet. Starten Sie "
                       "das Programm neu."),
            false);
    u.UpdateAll();
    if (ok)
        halten->weitergeben();
    else
        halten->verwerfen();
}

namespace {

// A fault of the table layer ends the import with its message instead of leaving the event
// loop; the page and the tables were restored on the way out.
template <class F> void mitFehlermeldung(F lauf)
{
    try {
        lauf();
    } catch (const std::exception &e) {
        oMessages().qvFehler(Sprachtext("Der Import wurde wegen eines Fehlers abgebrochen:") +
                             QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

void StarteImportAltversion(THauptWin &w)
{
    THauptWinImportUmgebung u(w);
    mitFehlermeldung([&] { ImportAltversion(u); });
}

void StarteImportOvadex(THauptWin &w)
{
    THauptWinImportUmgebung u(w);
    mitFehlermeldung([&] { ImportOvadex(u); });
}
