#include "base/FileSS.h"
#include "base/oMessages.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"

#include <QCoreApplication>
#include <cstring>
#include <vector>

namespace {

constexpr int kDeskriptorGroesse = 32;
constexpr int kSatzLaengeMax = 64000;

QString dbfUeberschrift()
{
    return QStringLiteral("Logbuchimport");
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
    TEinlesenKlammer klammer(label);
    TLLogbuch LL;
    label->getLL_(LL);
    klammer.log().LeereTabelle(false);
    if (!run.ifile)
        return false;
    klammer.OhneIndexe();
    const DBFHeader kopf = run.iDBFHeader;
    int32_t gespeichert = 0;
    bool abgebrochen = false;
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
            if (!klammer.Speichere(puffer.data(), kopf.SatzLaenge, kopf.SatzLaenge, eDBAddFast))
                break;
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
    const bool ok = klammer.Ende();
    LL.LogbuchAnzahl = gespeichert;
    label->setLL(LL);
    return ok && !abgebrochen;
}
