#include "label/manage/LabelListeFkt.h"
#include "base/ssMeldung.h"

#include "base/DateiOhneLink.h"
#include "base/Dateidialoge.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "import/LogLeser.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

const QString kLeer = QStringLiteral("Leer");
const QString kFilter = QStringLiteral("Qardisto Austauschdatei (*.qd3)|*.qd3");

// Offsets inside the label record that the exchange file repairs.
constexpr int kOffGruppe = offsetof(TRecLabel, Gruppe);
constexpr int kOffName = offsetof(TRecLabel, Name);
constexpr int kOffBlockGroesse = offsetof(TRecLabel, LBlockGroesse);
constexpr int kOffLfdNummer = offsetof(TRecLabel, lfdNummer);
constexpr int kOffRefNotiz = 3210; // the note link inside the label settings
static_assert(TLabelListeFkt::kAustauschGroesse == sizeof(TRecLabel));
constexpr int32_t kBlockMax = 60000;
constexpr int kOffLL = qdprojects::kLLOfsLabel;
constexpr int kOffEMailTyp = 3241;
constexpr int kOffHoehe = 3194, kOffBreite = 3202; // the label's size in mm, 8-byte reals

// A short string of the record: offset of its length byte, its width, and whether it is text
// that a user or a path gave (no control characters).
struct KurzText
{
    int off;
    uint8_t breite;
    bool text;
};
constexpr KurzText kKurzTexte[] = {
    {kOffGruppe, 10, true},
    {kOffName, 20, true},
    {40, 30, true}, // stock key
    {71, 30, true}, // card key
    {kOffLL + int(offsetof(TLLogbuch, ImportDatei)), 255, true},
    {kOffLL + int(offsetof(TLLogbuch, Logbuchprogramm)), 20, true},
    {3245, 30, false}, // e-mail subject
};
// Highest e-mail kind (two pictures) and logbook file type the program writes.
constexpr uint8_t kEMailTypMax = 3;
constexpr uint8_t kDateiTypMax = 16;
constexpr double kGroesseMaxMm = 10000;

int32_t leseInt(const QByteArray &b, int off)
{
    int32_t v = 0;
    std::memcpy(&v, b.constData() + off, sizeof v);
    return v;
}

void schreibeInt(QByteArray &b, int off, int32_t v)
{
    std::memcpy(b.data() + off, &v, sizeof v);
}

double leseDouble(const QByteArray &b, int off)
{
    double v = 0;
    std::memcpy(&v, b.constData() + off, sizeof v);
    return v;
}

// Whether b holds a label record as the export writes it: short strings within their width,
// names and paths as text, the main row, known kinds and a used block and size in range.
// The design itself is checked when the label is loaded.
bool istHeilerSatz(const QByteArray &b)
{
    const auto kurz = [&](int off, uint8_t breite, bool text) {
        const auto n = uint8_t(b[off]);
        if (n > breite)
            return false;
        if (text)
            for (int i = off + 1; i <= off + n; ++i) {
                const auto c = uint8_t(b[i]);
                if (c < 0x20 || c == 0x7f)
                    return false;
            }
        return true;
    };
    for (const KurzText &t : kKurzTexte)
        if (!kurz(t.off, t.breite, t.text))
            return false;
    // the field table of the log settings: names and pictures within their width
    const int felder = kOffLL + int(offsetof(TLLogbuch, DBBlock));
    for (int k = 0; k < 52; ++k) {
        const int f = felder + k * int(sizeof(DBFeld));
        if (!kurz(f + int(offsetof(DBFeld, s)), 11, false) ||
            !kurz(f + int(offsetof(DBFeld, Format)), 8, false))
            return false;
    }
    const int32_t block = leseInt(b, kOffBlockGroesse);
    if (block < 0 || block > kBlockMax || leseInt(b, kOffLfdNummer) != 0 ||
        leseInt(b, int(offsetof(TRecLabel, DSAnzahl))) < 0)
        return false;
    if (uint8_t(b[kOffEMailTyp]) > kEMailTypMax ||
        uint8_t(b[kOffLL + int(offsetof(TLLogbuch, DateiTyp))]) > kDateiTypMax)
        return false;
    for (const int off : {kOffHoehe, kOffBreite}) {
        const double mm = leseDouble(b, off);
        if (!std::isfinite(mm) || mm < 0 || mm > kGroesseMaxMm)
            return false;
    }
    return true;
}

// The design's record as bytes, and back.
QByteArray alsBytes(const TRecLabel &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

void ausBytes(const QByteArray &b, TRecLabel &r)
{
    std::memcpy(&r, b.constData(), sizeof r);
}

} // namespace

TLabelListeFkt &oLabelListeFkt()
{
    static TLabelListeFkt f;
    return f;
}

namespace qdlabel {

qdbase::Seam<QString(bool, const QString &)> &LabelAustauschDatei()
{
    static qdbase::Seam<QString(bool, const QString &)> s([](bool speichern, const QString &frage) {
        if (speichern)
            return fileBaseSS().SaveDateinameDlg(frage, QString(), QString(), kFilter,
                                                 QStringLiteral("qd3"));
        QString dir, name;
        return fileBaseSS().HoleDateinameDlg(frage, QString(), kFilter, QStringLiteral(".qd3"), dir,
                                             name);
    });
    return s;
}

qdbase::Seam<void(const QString &)> &LabelListeMeldung()
{
    static qdbase::Seam<void(const QString &)> s(
        [](const QString &text) { oMessages().qvFehler(text); });
    return s;
}

} // namespace qdlabel

int TLabelListeFkt::BearbeiteLeere(TdbProject *dbLabel)
{
    if (!dbLabel)
        return 0;
    // Rows without a group come first in key order; they are collected once, so a row that
    // cannot be written is skipped instead of being tried again and again.
    std::vector<std::pair<QString, int32_t>> leere;
    {
        TdbProject scan(dbLabel->GetTyp(), 0, eTreiberSQLite);
        for (bool ok = scan.Erste(1, eDBLimitAll); ok; ok = scan.Naechste(false, true)) {
            if (!scan.Gruppe().trimmed().isEmpty())
                break;
            leere.emplace_back(scan.Name(), scan.lfdNummer());
        }
    }
    int fehler = 0;
    // One message for the repair, with the cause; the table layer's own are held back.
    qddata::DbMeldungenHalten meldungen;
    for (const auto &[name, lfd] : leere) {
        if (!dbLabel->FindeGruppeName(QString(), name, lfd)) {
            ++fehler;
            continue;
        }
        dbLabel->setGruppe(kLeer);
        if (dbLabel->Name().trimmed().isEmpty())
            dbLabel->setName(kLeer);
        bool ok = dbLabel->Change(eDBChangeStd);
        for (int i = 2; !ok && i <= 101; ++i) {
            dbLabel->setName(kLeer + QString::number(i));
            ok = dbLabel->Change(eDBChangeStd);
        }
        if (!ok)
            ++fehler;
    }
    if (fehler == 0) {
        meldungen.weitergeben();
        return 0;
    }
    const QString grund = meldungen.grund();
    meldungen.verwerfen();
    qdlabel::LabelListeMeldung()(
        (fehler == 1
             ? QStringLiteral("1 Label ohne Gruppe konnte nicht repariert werden")
             : QStringLiteral("%1 Label ohne Gruppe konnten nicht repariert werden").arg(fehler)) +
        qdbase::grundInKlammern(grund) + QLatin1Char('.'));
    return fehler;
}

void TLabelListeFkt::Bearbeiten(TdbProject *dbLabel, const QString &G, const QString &N,
                                bool vonLabelliste)
{
    if (!dbLabel || !oLabelFkt || !dbLabel->FindeGruppeName(G, N, 0))
        return;
    if (dbLabel->EMailTyp() == kEMailNurText) {
        // A text-only e-mail label has no design: its print options instead.
        try {
            TLabelDruckoptionenCtrl c(dbLabel, true, 0, 0, false);
            c.Execute();
        } catch (const std::exception &e) {
            qdlabel::LabelListeMeldung()(qddata::dbNutzerText(QString::fromUtf8(e.what())));
        }
        return;
    }
    oLabelFkt->AufrufMaskeneditor(nullptr, dbLabel, nullptr, vonLabelliste);
}

void TLabelListeFkt::Aendern(TdbProject *dbLabel, const QString &G, const QString &N)
{
    if (dbLabel && oLabelFkt && dbLabel->FindeGruppeName(G, N, 0))
        oLabelFkt->AufrufAendern(dbLabel);
}

void TLabelListeFkt::Neu(bool VonLabelListe)
{
    if (oLabelFkt)
        oLabelFkt->AufrufNeu(VonLabelListe);
}

void TLabelListeFkt::Assi()
{
    if (oLabelFkt)
        oLabelFkt->AufrufAssi();
}

void TLabelListeFkt::Startseite()
{
    if (oLabelFkt)
        oLabelFkt->AufrufStartseite();
}

void TLabelListeFkt::LabelListe(TdbProject *dbLabel)
{
    if (oLabelFkt)
        oLabelFkt->AufrufLabelListe(dbLabel);
}

void TLabelListeFkt::Maskeneditor(TdbProject *dbLabel, bool nachneu, bool vonLabelliste)
{
    if (oLabelFkt)
        oLabelFkt->AufrufMaskeneditor2(dbLabel, nachneu, vonLabelliste);
}

bool TLabelListeFkt::Exportieren(TdbProject *dbLabel, const QString &G, const QString &N)
{
    if (!dbLabel || !dbLabel->FindeGruppeName(G, N, 0))
        return false;
    if (AnzahlZeilen(*dbLabel, G, N) > 1 &&
        !qdlabel::LabelFrage()(
            QStringLiteral("Das Label ist zu groß für die Austauschdatei: sie enthält nur den "
                           "ersten Teil des Entwurfs, der Rest fehlt nach dem Import.\n\n"
                           "Trotzdem exportieren?"),
            false))
        return false;
    const QString pfad = qdlabel::LabelAustauschDatei()(
        true, QStringLiteral("Wo soll die Exportdatei abgelegt werden ?"));
    if (pfad.isEmpty())
        return false;
    QString grund;
    if (!ExportiereDatei(dbLabel, G, N, pfad, &grund)) {
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Die Exportdatei %1 konnte nicht geschrieben werden (%2).")
                .arg(pfad, qdbase::grundImSatz(grund)));
        return false;
    }
    return true;
}

bool TLabelListeFkt::ExportiereDatei(TdbProject *dbLabel, const QString &G, const QString &N,
                                     const QString &pfad, QString *grund)
{
    if (!dbLabel || !dbLabel->FindeGruppeName(G, N, 0))
        return false;
    auto rec = std::make_unique<TRecLabel>();
    dbLabel->getRecLabel(*rec);
    const QByteArray b = alsBytes(*rec);
    // A pipe or device at the name is neither waited on nor replaced.
    if (const QString h = qdbase::keinDateiZiel(pfad); !h.isEmpty()) {
        if (grund)
            *grund = h;
        return false;
    }
    // Written beside the target and put in its place only whole: a file there before stays
    // as it was when a write fails.
    QSaveFile f(pfad);
    int fehler = 0;
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fehler = errno ? errno : EACCES;
    else if (f.write(b) != b.size())
        fehler = errno ? errno : EIO;
    else if (::fsync(f.handle()) != 0)
        fehler = errno;
    if (fehler == 0 && !f.commit())
        fehler = errno ? errno : EIO;
    if (fehler == 0)
        return true;
    f.cancelWriting();
    if (grund)
        *grund = Sprachtext(fehler == ENOSPC || fehler == EDQUOT
                                ? QStringLiteral("Der Datenträger ist voll")
                            : fehler == EACCES || fehler == EPERM || fehler == EROFS
                                ? QStringLiteral("Die Datei darf dort nicht geschrieben werden")
                                : QStringLiteral("Lese- oder Schreibfehler des Datenträgers"));
    return false;
}

enumLabelImport TLabelListeFkt::Importieren(TdbProject *dbLabel, QString &G, QString &N)
{
    if (!dbLabel)
        return enumLabelImport::Abgebrochen;
    dbLabel->Clear();
    const QString pfad =
        qdlabel::LabelAustauschDatei()(false, QStringLiteral("Wo befindet sich die Importdatei ?"));
    if (pfad.isEmpty())
        return enumLabelImport::Abgebrochen;
    QString grund;
    const enumLabelImport e = ImportiereDatei(dbLabel, pfad, G, N, &grund);
    switch (e) {
    case enumLabelImport::Lesefehler:
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Die Importdatei %1 konnte nicht gelesen werden.").arg(pfad));
        break;
    case enumLabelImport::FalscheGroesse:
    case enumLabelImport::Beschaedigt:
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Die Datei %1 ist beschädigt oder keine Qardisto Austauschdatei. "
                           "Es wurde nichts importiert.")
                .arg(pfad));
        break;
    case enumLabelImport::KeinFreierName:
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Für das Label wurde kein freier Name gefunden. Es wurde nicht "
                           "importiert."));
        break;
    case enumLabelImport::NichtGespeichert:
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Das Label aus %1 konnte nicht gespeichert werden (%2).")
                .arg(pfad, qdbase::grundImSatz(grund)));
        break;
    default:
        break;
    }
    return e;
}

enumLabelImport TLabelListeFkt::ImportiereDatei(TdbProject *dbLabel, const QString &pfad,
                                                QString &G, QString &N, QString *grund)
{
    if (!dbLabel)
        return enumLabelImport::NichtGespeichert;
    // Only a regular file: a pipe or a device would block the read or never end.
    QFile f;
    switch (qdbase::oeffneNurDatei(pfad, f)) {
    case qdbase::Lesen::Ok:
        break;
    case qdbase::Lesen::KeineDatei:
        return enumLabelImport::FalscheGroesse;
    default:
        return enumLabelImport::Lesefehler;
    }
    if (f.size() != kAustauschGroesse)
        return enumLabelImport::FalscheGroesse;
    QByteArray b = f.readAll();
    if (b.size() != kAustauschGroesse)
        return enumLabelImport::Lesefehler;

    // A record no export writes is refused whole: nothing of it reaches the table.
    if (!istHeilerSatz(b))
        return enumLabelImport::Beschaedigt;
    // It owns no note row here, and its row numbers are the table's.
    schreibeInt(b, kOffRefNotiz, 0);
    schreibeInt(b, 0, 0); // dele
    schreibeInt(b, 4, 0); // autore, given by the table

    auto rec = std::make_unique<TRecLabel>();
    ausBytes(b, *rec);
    QString gruppe = rec->Gruppe.str().trimmed();
    QString name = rec->Name.str().trimmed();
    // No export writes a row without group and name: such a file (one of zeros, say) holds no
    // label.
    if (gruppe.isEmpty() && name.isEmpty())
        return enumLabelImport::Beschaedigt;
    if (gruppe.isEmpty())
        gruppe = kLeer;
    if (name.isEmpty())
        name = kLeer;

    TdbProject test(eProjectLabel, 0, eTreiberSQLite);
    QString kandidat = name;
    int i = 0;
    while (test.FindeGruppeName(gruppe, kandidat, 0)) {
        if (++i > kMaxImportNr)
            return enumLabelImport::KeinFreierName;
        // each try numbers the imported name, not the taken candidate before it
        kandidat = (name.left(13) + QStringLiteral("_Neu") +
                    QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')))
                       .left(20);
    }
    rec->Gruppe.setStr(gruppe);
    rec->Name.setStr(kandidat);

    dbLabel->Clear();
    dbLabel->setRecLabel(*rec);
    // The log table and print list numbers are the exporting database's: here they may name
    // another label's. The label gets its own, empty ones; its log is read as for a new label.
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    LL.LBTabelle = qdimport::NeueLogTabelleNr();
    LL.QSOTabelle = qdimport::NeueDrucklisteNr();
    // 0 would be the shared tables of older data: no number, no label
    if (LL.LBTabelle == 0 || LL.QSOTabelle == 0) {
        if (grund)
            *grund = QStringLiteral("die gespeicherten Labels konnten nicht vollständig gelesen "
                                    "werden");
        dbLabel->Clear();
        return enumLabelImport::NichtGespeichert;
    }
    // a log read straight from its file (another program's, own data, the family's) keeps
    // its count
    if (LL.DateiTyp != qdprojects::kDateiTypFremdLogbuch &&
        LL.DateiTyp != qdprojects::kDateiTypEigeneDaten &&
        LL.DateiTyp != qdprojects::kDateiTypStandard)
        LL.LogbuchAnzahl = 0;
    LL.QSOAnzahl = 0;
    dbLabel->setLL(LL);
    QString ursache;
    if (!GanzOderGarNicht(
            *dbLabel, [&](QString &) { return dbLabel->Add(); }, ursache)) {
        if (grund)
            *grund = ursache;
        dbLabel->Clear();
        return enumLabelImport::NichtGespeichert;
    }
    G = gruppe;
    N = kandidat;
    dbLabel->FindeGruppeName(G, N, 0);
    return enumLabelImport::Importiert;
}

bool TLabelListeFkt::KonvertErlaubt(TdbProject *dbLabel)
{
    if (!dbLabel || dbLabel->UsedRecs() == 0)
        return false;
    TLLogbuch LL;
    dbLabel->getLL_(LL);
    return LL.Logbuchprogramm.bytes() != QByteArrayLiteral("OVADEX6");
}

int TLabelListeFkt::AnzahlZeilen(TdbProject &db, const QString &G, const QString &N)
{
    int k = 0;
    while (db.FindeGruppeName(G, N, k))
        ++k;
    return k;
}

bool TLabelListeFkt::KopiereZeilen(TdbProject &db, const QString &G, const QString &N,
                                   const QString &nG, const QString &nN, bool verschieben,
                                   QString *grund)
{
    const int anzahl = AnzahlZeilen(db, G, N);
    if (anzahl == 0 || db.FindeGruppeName(nG, nN, 0)) {
        if (grund)
            *grund = anzahl == 0 ? Sprachtext(QStringLiteral("das Label gibt es nicht mehr"))
                                 : Sprachtext(QStringLiteral("der Name ist schon vergeben"));
        db.FindeGruppeName(G, N, 0);
        return false;
    }
    QString ursache;
    const bool ok = GanzOderGarNicht(
        db,
        [&](QString &) {
            // Continuation rows left over from an earlier design under the new key.
            if (!LoescheZeilen(db, nG, nN))
                return false;
            auto rec = std::make_unique<TRecLabel>();
            for (int k = 0; k < anzahl; ++k) {
                if (!db.FindeGruppeName(G, N, k))
                    return false;
                QString notiz;
                const bool mitNotiz = k == 0 && db.RefNotiz() > 0;
                if (mitNotiz)
                    notiz = db.getNotiz();
                db.getRecLabel(*rec);
                db.Clear();
                db.setRecLabel(*rec);
                db.setGruppe(nG);
                db.setName(nN);
                db.setlfdNummer(k);
                if (k == 0) {
                    // The copy gets a note row of its own; a shared one would follow both
                    // labels.
                    db.setRefNotiz(0);
                    if (mitNotiz && (db.setNotiz(notiz, false) <= 0 || db.getNotiz() != notiz))
                        return false;
                }
                if (!db.Add())
                    return false;
            }
            return !verschieben || LoescheZeilen(db, G, N);
        },
        ursache);
    if (!ok) {
        if (grund)
            *grund = ursache;
        db.FindeGruppeName(G, N, 0);
        return false;
    }
    return db.FindeGruppeName(nG, nN, 0);
}

bool TLabelListeFkt::LoescheZeilen(TdbProject &db, const QString &G, const QString &N)
{
    return qdlabel::LabelBlattFkt().LoescheLabel(db, G, N);
}

bool TLabelListeFkt::GanzOderGarNicht(TdbBase &db,
                                      const std::function<bool(QString &)> &schreibe,
                                      QString &grund)
{
    return qddata::ganzOderGarNicht(db, schreibe, grund, QStringLiteral("Label schreiben: "));
}
