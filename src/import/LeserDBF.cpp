#include "base/FileSS.h"
#include "base/oMessages.h"
#include "import/ImportIntern.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "import/NormiereSpalten.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kDeskriptorGroesse = 32;
constexpr int kSatzLaengeMax = 64000;

QString dbfUeberschrift()
{
    return QStringLiteral("Logbuchimport");
}

// Where a column of the stored layout takes its bytes from in a record of the file: offset
// and width, width 0 when the file has no such field.
struct DBFQuelle
{
    int von = 0;
    int breite = 0;
};

// Whether no column before k bears the name (compared as the codec compares names).
bool freierName(const TLLogbuch &LL, int k, const QByteArray &name)
{
    const QByteArray n = name.trimmed().toUpper();
    for (int i = 0; i < k; ++i)
        if (LL.DBBlock[i].s.bytes().trimmed().toUpper() == n)
            return false;
    return !n.isEmpty();
}

// A re-read takes the file's present widths: every column of the label keeps its place and
// finds its field by name with the width the file gives it now; the label's columns stay the
// ones its placeholders and lists know, and fields new to the file follow them.
// Returns the source of every column of LL, changed to that layout.
std::vector<DBFQuelle> dbfUmbau(TLLogbuch &LL, const DBFeld (&datei)[qdimport::kSpaltenMax],
                                int satzLaenge)
{
    std::vector<DBFQuelle> quelle(qdimport::kSpaltenMax);
    int von[qdimport::kSpaltenMax] = {};
    bool genommen[qdimport::kSpaltenMax] = {};
    int ofs = 1;
    for (int j = 0; j < qdimport::kSpaltenMax; ++j) {
        von[j] = ofs;
        ofs += datei[j].anz;
    }
    const auto name = [](const DBFeld &f) { return f.s.bytes().trimmed().toUpper(); };
    // the file's names as the first read renamed them
    auto benannt = std::make_unique<TLLogbuch>();
    std::copy(std::begin(datei), std::end(datei), std::begin(benannt->DBBlock));
    NormiereSpalten(*benannt, true);
    const auto nimm = [&](int k, int j) {
        genommen[j] = true;
        LL.DBBlock[k].anz = datei[j].anz;
        LL.DBBlock[k].NKomma = datei[j].NKomma;
        quelle[size_t(k)] = {von[j], datei[j].anz};
    };
    int k = 0;
    for (; k < qdimport::kSpaltenMax && !LL.DBBlock[k].s.bytes().isEmpty(); ++k)
        for (int j = 0; j < qdimport::kSpaltenMax; ++j)
            if (!genommen[j] && !datei[j].s.bytes().isEmpty() &&
                (name(datei[j]) == name(LL.DBBlock[k]) ||
                 name(benannt->DBBlock[j]) == name(LL.DBBlock[k]))) {
                nimm(k, j);
                break;
            }
    int laenge = 1;
    for (int i = 0; i < k; ++i)
        laenge += LL.DBBlock[i].anz;
    // fields new to the file become columns after the label's, named, typed and given their
    // roles as a first read would; a role the label already gives a column stays there
    for (int j = 0; j < qdimport::kSpaltenMax && k < qdimport::kSpaltenMax; ++j) {
        if (genommen[j] || datei[j].s.bytes().isEmpty() ||
            laenge + datei[j].anz > qdqso::kLBGroesse)
            continue;
        DBFeld neu = benannt->DBBlock[j];
        if (!freierName(LL, k, neu.s.bytes()))
            neu.s = datei[j].s;
        for (int i = 2; !freierName(LL, k, neu.s.bytes()); ++i) {
            const QByteArray n = QByteArray::number(i);
            neu.s.setBytes(datei[j].s.bytes().left(10 - n.size()) + '_' + n);
        }
        LL.DBBlock[k] = neu;
#define QD_X(ll, assi, kopf)                                                                       \
    if (benannt->ll == j + 1 && LL.ll == 0)                                                        \
        LL.ll = decltype(LL.ll)(k + 1);
        QD_IMPORT_ROLLEN(QD_X)
#undef QD_X
        nimm(k, j);
        laenge += LL.DBBlock[k].anz;
        ++k;
    }
    for (DBFQuelle &q : quelle)
        if (q.von + q.breite > satzLaenge)
            q = {};
    LL.Satzlaenge = uint16_t(laenge);
    return quelle;
}

// The message for a file whose head or records cannot be read as a dBase table.
QString dbfBeschaedigt(const TLogEinlesenFkt &run)
{
    return QStringLiteral("Die Logbuchdatei „%1“ ist beschädigt oder kann nicht gelesen werden.")
        .arg(QDir::toNativeSeparators(run.einlAssi.ImportDatei));
}

// Told once after the read: the label's columns its placeholders use that the file no longer
// has (they print empty).
void fehlendeFelder(TLogEinlesenFkt &run, const TLLogbuch &LL, const std::vector<DBFQuelle> &quelle)
{
    QStringList fehlt;
    QList<int32_t> benutzt;
    bool geladen = false;
    for (int k = 0; k < qdimport::kSpaltenMax && !LL.DBBlock[k].s.bytes().isEmpty(); ++k) {
        if (quelle[size_t(k)].breite > 0)
            continue;
        if (!geladen) {
            benutzt = qdlabel::PlatzhalterFelder(*run.dbProjectFest);
            geladen = true;
        }
        if (benutzt.contains(k + 1))
            fehlt << LL.DBBlock[k].s.str().trimmed();
    }
    if (!fehlt.isEmpty())
        run.hinweise << QStringLiteral("Folgende Felder, die das Label verwendet, fehlen in der "
                                       "neuen Logbuchdatei: %1.")
                            .arg(fehlt.join(QStringLiteral(", ")));
}

} // namespace

int qdimport::dbfDeskriptoren(const DBFHeader &kopf)
{
    return kopf.KopfLaenge < kDeskriptorGroesse
               ? 0
               : (kopf.KopfLaenge - kDeskriptorGroesse) / kDeskriptorGroesse;
}

qdimport::DBFKopfArt qdimport::pruefeDBFKopf(const DBFHeader &kopf, const QString &pfad,
                                             int64_t dateiGroesse, bool &zuVieleSpalten)
{
    zuVieleSpalten = false;
    if (kopf.SatzLaenge > kSatzLaengeMax || kopf.Anzahl < 0 || kopf.KopfLaenge < kDeskriptorGroesse)
        return DBFKopfArt::KeinDBF;
    const int n = dbfDeskriptoren(kopf);
    zuVieleSpalten = n > kSpaltenMax;
    if (n < 1 || !pfad.toUpper().contains(QLatin1String(".DBF")) || kopf.KopfLaenge > dateiGroesse)
        return DBFKopfArt::KeinDBF;
    return DBFKopfArt::DBF;
}

void qdimport::dbfSpalte(const char *d, DBFeld &f)
{
    const char *ende = static_cast<const char *>(std::memchr(d, 0, 11));
    f.s.setBytes(QByteArray(d, ende ? int(ende - d) : 11));
    f.typ = d[11];
    f.anz = uint8_t(d[16]);
    f.NKomma = uint8_t(d[17]);
}

bool qdimport::IstDBF(const QString &datei)
{
    TFileSS f(datei, eFileFile, false, true, 1);
    if (!f.open())
        return false;
    DBFHeader kopf{};
    int64_t n = 0;
    if (!f.GetBuf(&kopf, sizeof kopf, n) || n < int64_t(sizeof kopf))
        return false;
    bool zuViele = false;
    const DBFKopfArt art = pruefeDBFKopf(kopf, datei, f.size(), zuViele);
    f.close();
    // the warning belongs to dBase tables, not to text logs whose first bytes look like a head
    if (zuViele && art == DBFKopfArt::DBF)
        oMessages().qvAchtung(dbfUeberschrift(),
                              QStringLiteral("In der Datei dürfen max. 52 Spalten enthalten "
                                             "sein. Die letzten Felder werden abgeschnitten."));
    return art == DBFKopfArt::DBF;
}

bool qdimport::LeseDBFKopf(TLogEinlesenFkt &run)
{
    run.ifile = std::make_unique<TFileSS>(run.einlAssi.ImportDatei, eFileFile, false, false, 1);
    auto fehler = [&run] {
        run.ifile.reset();
        return false;
    };
    int64_t n = 0;
    if (!run.ifile->open() || !run.ifile->GetBuf(&run.iDBFHeader, sizeof run.iDBFHeader, n) ||
        n < int64_t(sizeof run.iDBFHeader))
        return fehler();
    if (run.iDBFHeader.KopfLaenge < 2 * kDeskriptorGroesse || !run.ifile->seek(kDeskriptorGroesse))
        return fehler();
    // A record must fit into the QSO record's field block.
    if (run.iDBFHeader.SatzLaenge > qdqso::kLBGroesse) {
        oMessages().qvAchtung(
            dbfUeberschrift(),
            QStringLiteral("Die Datensätze der Datei sind %1 Byte lang; eingelesen werden "
                           "können Datensätze bis %2 Byte. Die Datei wird nicht eingelesen.")
                .arg(run.iDBFHeader.SatzLaenge)
                .arg(qdqso::kLBGroesse));
        return fehler();
    }
    for (DBFeld &f : run.einlDBBlock)
        f = DBFeld{};
    const int anzahl = dbfDeskriptoren(run.iDBFHeader);
    char d[kDeskriptorGroesse];
    for (int i = 1; i <= anzahl; ++i) {
        if (!run.ifile->GetBuf(d, kDeskriptorGroesse, n) || n < kDeskriptorGroesse)
            return fehler();
        if (i <= kSpaltenMax)
            dbfSpalte(d, run.einlDBBlock[i - 1]);
    }
    return true;
}

bool qdimport::Einlesen_Logbuch_DBF(TLogEinlesenFkt &run)
{
    TdbProject *label = run.dbProjectFest;
    if (!run.ifile)
        return false;
    TLLogbuch LL;
    label->getLL_(LL);
    // a re-read lays the records out by the file's present fields, not by the first read's;
    // the layout is set before the table opens, whose key columns are filled by it (the run
    // puts the label back as it was when the read fails)
    std::vector<DBFQuelle> quelle;
    std::optional<DrucklisteSichern> druckliste;
    if (run.updateDatei) {
        if (!LeseDBFKopf(run)) {
            if (run.fehlerText.isEmpty())
                run.fehlerText = dbfBeschaedigt(run);
            return false;
        }
        druckliste.emplace(label);
        const TLLogbuch vorher = LL;
        quelle = dbfUmbau(LL, run.einlDBBlock, run.iDBFHeader.SatzLaenge);
        fehlendeFelder(run, vorher, quelle);
        label->setLL(LL);
    }
    TEinlesenKlammer klammer(label);
    label->getLL_(LL);
    klammer.log().LeereTabelle(false);
    klammer.OhneIndexe();
    const DBFHeader kopf = run.iDBFHeader;
    std::vector<char> satz(quelle.empty() ? 0 : size_t(LL.Satzlaenge));
    int32_t gespeichert = 0;
    bool abgebrochen = false;
    bool speicherFehler = false;
    if (run.ifile->seek(kopf.KopfLaenge)) {
        std::vector<char> puffer(kopf.SatzLaenge);
        run.Fortschritt(eEinlesenLBFStart, 0, kopf.Anzahl,
                        LL.IstNichtLogbuch ? QStringLiteral("Einlesen Daten")
                                           : QStringLiteral("Einlesen Logbuch"));
        int32_t zaehler = 1;
        while (!puffer.empty() && !run.ifile->Ende()) {
            int64_t n = 0;
            if (!run.ifile->GetBuf(puffer.data(), kopf.SatzLaenge, n) || n < kopf.SatzLaenge)
                break;
            if (!satz.empty()) {
                std::fill(satz.begin(), satz.end(), ' ');
                satz[0] = puffer[0];
                int ziel = 1;
                for (int k = 0; k < kSpaltenMax && !LL.DBBlock[k].s.bytes().isEmpty(); ++k) {
                    const DBFQuelle &q = quelle[size_t(k)];
                    std::memcpy(satz.data() + ziel, puffer.data() + q.von,
                                size_t(std::min<int>(q.breite, LL.DBBlock[k].anz)));
                    ziel += LL.DBBlock[k].anz;
                }
            }
            const bool gespeichertOk =
                satz.empty()
                    ? klammer.Speichere(puffer.data(), kopf.SatzLaenge, kopf.SatzLaenge, eDBAddFast)
                    : klammer.Speichere(satz.data(), int(satz.size()), int(satz.size()),
                                        eDBAddFast);
            if (!gespeichertOk) {
                speicherFehler = true;
                break;
            }
            ++gespeichert;
            if (zaehler == kopf.Anzahl)
                break;
            ++zaehler;
            // a stop leaves the label's log as it was
            if (run.Fortschritt(eEinlesenLBFProgress, zaehler, 0, QString())) {
                abgebrochen = true;
                break;
            }
            if (zaehler % 100 == 0)
                QCoreApplication::processEvents();
        }
        run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
    }
    // a file that ends before the records its head counts is named, with what was read
    if (!abgebrochen && !speicherFehler && gespeichert < kopf.Anzahl)
        run.hinweise << QStringLiteral("Die Logbuchdatei „%1“ ist unvollständig: %2 von %3 "
                                       "Datensätzen, die sie nennt, wurden eingelesen.")
                            .arg(QDir::toNativeSeparators(run.einlAssi.ImportDatei))
                            .arg(gespeichert)
                            .arg(kopf.Anzahl);
    bool ok = klammer.Ende();
    LL.LogbuchAnzahl = gespeichert;
    label->setLL(LL);
    if (ok && !abgebrochen && druckliste)
        ok = druckliste->Zurueck(label);
    return ok && !abgebrochen;
}
