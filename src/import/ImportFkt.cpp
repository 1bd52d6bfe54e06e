/*
 * Gives the rest of the program one object for running a log import, binding a label to its log,
 * mapping columns and splitting contest log lines. Dialogs and readers sit behind a table of
 * replaceable functions, which gets its defaults on first use; binding and mapping look their
 * entry up at each call, so a replacement counts from the next call on. A busy flag in the object
 * admits one import at a time, and standard exceptions from a run, a binding or a mapping come
 * back as a false result. Starting and stopping work in opposite order, because the label side
 * calls back into the object.
 */
#include "import/ImportFkt.h"

#include "base/Dateidialoge.h"
#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "import/LogEinlesenAssi.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogImportFeldzuordnungKomplett.h"
#include "import/LogLeser.h"
#include "import/LogbuchZuordnung.h"
#include "import/OeffneLogbuch.h"
#include "import/SucheLogbuch.h"
#include "import/dbImport.h"
#include "import/dbImporteinstellung.h"
#include "label/formats/LabelVorlageAnpassung.h"

#include <QApplication>
#include <QWidget>
#include <exception>
#include <optional>

TImportFkt *oImportFkt = nullptr;

// The result is one string of descriptions and patterns separated by "|". A further kind of file
// needs its pattern in the combined first entry as well as a pair of its own in the list,
// otherwise one of the two choices hides it.
QString LogbuchFilter()
{
    using namespace qddateifilter;
    const QString STF = QStringLiteral("STF-Dateien (*.stf)|*.stf");
    return Sprachtext(QStringLiteral("Alle Logbücher")) +
           QStringLiteral("|*.adi;*.adif;*.csv;*.txt;*.dbf;*.log;*.cbr;*.stf;*.edi|") +
           QStringList{ADIF, Text, DBase, Cabrillo, STF, EDI}.join(QLatin1Char('|'));
}

TImportDienste &importDienste()
{
    // Built once, on the first call, and handed out by reference, so assigning to a member
    // replaces that service for the whole process. StatusZeile and Datenauswahl get no default
    // here and stay empty until someone sets them; calling an empty std::function throws.
    static TImportDienste d = [] {
        TImportDienste s;
        s.HoleDatei = [] {
            QString ordner, name;
            return fileBaseSS().HoleDateinameDlg(QString(), QString(), LogbuchFilter(), QString(),
                                                 ordner, name);
        };
        s.IstDBF = qdimport::IstDBF;
        s.LeseDBFKopf = qdimport::LeseDBFKopf;
        s.Einlesen_Logbuch_DBF = qdimport::Einlesen_Logbuch_DBF;
        s.Einlesen_Logbuch_Text = qdimport::Einlesen_Logbuch_Text;
        s.Einlesen_Logbuch_ADIF = qdimport::Einlesen_Logbuch_ADIF;
        s.Einlesen_Logbuch_STF = qdimport::Einlesen_Logbuch_STF;
        s.TextAssistent = qdimport::TextAssistent;
        s.FeldZuordnung = qdimport::FeldZuordnungKomplett;
        s.OeffneLogbuchDialog = qdimport::ZeigeOeffneLogbuch;
        s.Meldung = [](const QString &ueberschrift, const QString &text) {
            oMessages().qvHinweis(QStringLiteral("Logbuch einlesen"), ueberschrift, text, false);
        };
        s.LogSucheDatei = SucheLogbuch;
        s.LogSucheWahl = WaehleLogbuchImOrdner;
        s.EigeneDatenWahl = [](TAssiRec_ &assi, TLLogbuch &f) {
            // The choice goes into locals first, so a cancelled dialog leaves the column numbers
            // in f as they were. The file type in typ is not passed on.
            int32_t ruf = 0, mode = 0, freq = 0, band = 0;
            uint8_t typ = 0;
            if (!WaehleEigeneDatendatei(assi, ruf, mode, freq, band, typ))
                return false;
            f.RufZNr = ruf;
            f.ModeNr = mode;
            f.FreqNr = freq;
            f.BandNr = band;
            return true;
        };
        s.LogbuchZuordnung = [](QObject *aowner, TdbProject *label, QString *logbuch,
                                QString *datei, uint8_t *typ) {
            TLogbuchZuordnungCtrl c;
            // An owner that is no widget, such as the application object startImportFkt passes,
            // casts to nullptr, and the dialog then gets no parent.
            c.Init(qobject_cast<QWidget *>(aowner), label, false);
            if (!c.Execute())
                return false;
            // Each result pointer may be null when the caller has no use for that value;
            // ZuordnungLogbuchLabel passes three nulls.
            if (logbuch)
                *logbuch = c.UebLogbuch;
            if (datei)
                *datei = c.UebDatei;
            if (typ)
                *typ = c.UebDateityp;
            return true;
        };
        return s;
    }();
    return d;
}

namespace {

// Marks the facade busy for the length of one run.
class Belegt
{
public:
    explicit Belegt(bool &b) : b_(b) { b_ = true; }
    ~Belegt() { b_ = false; }
    // A copy would clear the flag in its own destructor while the run is still going.
    Belegt(const Belegt &) = delete;
    Belegt &operator=(const Belegt &) = delete;

private:
    bool &b_;
};

} // namespace

bool TImportFkt::EinlesenLogbuch(int32_t OpenMode, bool vonMaskedit, TdbProject *dbProjectFest,
                                 const PFortschrittEinlesenLB &OnFortschritt, bool hintergrund)
{
    // the run lets the event loop work between records: no second run meanwhile
    if (laeuft_)
        return false;
    // Must come after the test of laeuft_, since the guard sets the flag unconditionally. It is
    // declared before run, so the run is destroyed first and the flag falls last, on every way
    // out.
    Belegt belegt(laeuft_);
    // A call turned away above does not get here, so it cannot wipe the result of the run in
    // progress.
    scheiternGemeldet_ = false;
    // Lives outside the try block so that the handlers can still ask the run whether it has told
    // the user. If its constructor throws, the optional stays empty and the handlers record false.
    std::optional<TLogEinlesenFkt> run;
    try {
        run.emplace(vonMaskedit, OpenMode, dbProjectFest, OnFortschritt, hintergrund);
        const bool ok = run->Execute();
        scheiternGemeldet_ = run->scheiternGemeldet;
        return ok;
    } catch (const std::exception &e) {
        scheiternGemeldet_ = run && run->scheiternGemeldet;
        oProtSS().Protokoll(QStringLiteral("Import: ") + QString::fromLocal8Bit(e.what()));
        return false;
    } catch (...) {
        scheiternGemeldet_ = run && run->scheiternGemeldet;
        oProtSS().Protokoll(QStringLiteral("Import: unbekannter Fehler"));
        return false;
    }
}

bool TImportFkt::ZuordnungLogbuchLabel(QObject *aowner, TdbProject *dbLabel)
{
    auto &z = importDienste().LogbuchZuordnung;
    if (!z)
        return false;
    try {
        return z(aowner, dbLabel, nullptr, nullptr, nullptr);
    } catch (const std::exception &) {
        return false;
    }
}

bool TImportFkt::ZuordnungLogbuchName(QObject *aowner, QString &LogbuchName, QString &LogbuchDatei,
                                      uint8_t &LogbuchDateityp, TdbProject *dbLabel)
{
    auto &z = importDienste().LogbuchZuordnung;
    if (!z)
        return false;
    // Working copies: the caller's three values change together after a confirmed dialog, or not
    // at all on cancel or an exception.
    QString name = LogbuchName;
    QString datei = LogbuchDatei;
    uint8_t typ = LogbuchDateityp;
    try {
        if (!z(aowner, dbLabel, &name, &datei, &typ))
            return false;
    } catch (const std::exception &) {
        return false;
    }
    LogbuchName = name;
    LogbuchDatei = datei;
    LogbuchDateityp = typ;
    return true;
}

bool TImportFkt::DBFeldZuordnung(uint8_t import, const TdbProject *dbProjectFest,
                                 TdbImporteinstellung &dbImportEinstellung)
{
    auto &z = importDienste().FeldZuordnung;
    if (!z)
        return false;
    try {
        return z(import, dbProjectFest, dbImportEinstellung);
    } catch (const std::exception &e) {
        // a mapping that failed has assigned nothing
        oProtSS().Protokoll(QStringLiteral("Feldzuordnung: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

namespace {

// The parts of a parsed contact into the facade's parameters.
struct KontestTeile
{
    // Matched to the array w in setze by position alone, so the initialiser lists in the three
    // parsers below must keep the same order. Index 4 is the frequency, 6 the first sent part and
    // 10 the first received part; two swapped entries would still compile.
    QString *teil[14];
    void setze(const qdimport::KontestQSO &q) const
    {
        const QString *w[14] = {&q.call,  &q.datum, &q.utc,   &q.band,  &q.freq,
                                &q.mode,  &q.rsts1, &q.rsts2, &q.rsts3, &q.rsts4,
                                &q.rstr1, &q.rstr2, &q.rstr3, &q.rstr4};
        for (int i = 0; i < 14; ++i)
            *teil[i] = *w[i];
    }
};

} // namespace

bool TImportFkt::ImportQSOCabrillo(const QString &zeile, QString &call, QString &datum,
                                   QString &utc, QString &band, QString &freq, QString &mode,
                                   QString &rsts1, QString &rsts2, QString &rsts3, QString &rsts4,
                                   QString &rstr1, QString &rstr2, QString &rstr3, QString &rstr4,
                                   bool &qsoda)
{
    // The parts are copied out whatever the parser returns, so after a line that is no contact the
    // caller's strings hold what q holds, not their earlier values.
    qdimport::KontestQSO q;
    const bool r = qdimport::ImportQSOCabrillo(zeile, q, qsoda);
    KontestTeile{{&call, &datum, &utc, &band, &freq, &mode, &rsts1, &rsts2, &rsts3, &rsts4, &rstr1,
                  &rstr2, &rstr3, &rstr4}}
        .setze(q);
    return r;
}

bool TImportFkt::ImportQSOSTF(const QString &zeile, QString &header, QString &call, QString &datum,
                              QString &utc, QString &band, QString &freq, QString &mode,
                              QString &rsts1, QString &rsts2, QString &rsts3, QString &rsts4,
                              QString &rstr1, QString &rstr2, QString &rstr3, QString &rstr4,
                              bool &qsoda)
{
    // The header does not go through KontestTeile; the parser works with the caller's own string.
    qdimport::KontestQSO q;
    const bool r = qdimport::ImportQSOSTF(zeile, header, q, qsoda);
    KontestTeile{{&call, &datum, &utc, &band, &freq, &mode, &rsts1, &rsts2, &rsts3, &rsts4, &rstr1,
                  &rstr2, &rstr3, &rstr4}}
        .setze(q);
    return r;
}

bool TImportFkt::ImportQSOEdi(const QString &zeile, QString &call, QString &datum, QString &utc,
                              QString &band, QString &freq, QString &mode, QString &rsts1,
                              QString &rsts2, QString &rsts3, QString &rsts4, QString &rstr1,
                              QString &rstr2, QString &rstr3, QString &rstr4, bool &qsoda)
{
    qdimport::KontestQSO q;
    const bool r = qdimport::ImportQSOEdi(zeile, q, qsoda);
    KontestTeile{{&call, &datum, &utc, &band, &freq, &mode, &rsts1, &rsts2, &rsts3, &rsts4, &rstr1,
                  &rstr2, &rstr3, &rstr4}}
        .setze(q);
    return r;
}

namespace qdimport {

void startImportFkt()
{
    startDatImporteinstellung();
    startDatImport();
    qdbase::starteDienst(oImportFkt);
    // The callback reads the global pointer when it is called instead of capturing it, so without
    // a facade it answers false.
    qdlabel::LogbuchBindung().set([](TdbProject *dbLabel) {
        return oImportFkt && oImportFkt->ZuordnungLogbuchLabel(qApp, dbLabel);
    });
}

void stopImportFkt()
{
    // The binding goes first, so that no label can reach the facade while it is being taken down;
    // the rest undoes startImportFkt in reverse.
    qdlabel::LogbuchBindung().set(nullptr);
    qdbase::stoppeDienst(oImportFkt);
    stopDatImport();
    stopDatImporteinstellung();
}

} // namespace qdimport
