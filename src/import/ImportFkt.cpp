#include "import/ImportFkt.h"

#include "base/Dateidialoge.h"
#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "import/LogEinlesenFkt.h"
#include "import/dbImport.h"
#include "import/dbImporteinstellung.h"

#include <exception>

TImportFkt *oImportFkt = nullptr;

TImportDienste &importDienste()
{
    static TImportDienste d = [] {
        TImportDienste s;
        s.HoleDatei = [] {
            QString ordner, name;
            return fileBaseSS().HoleDateinameDlg(QString(), QString(), QString(), QString(), ordner,
                                                 name);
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
    Belegt belegt(laeuft_);
    try {
        TLogEinlesenFkt run(vonMaskedit, OpenMode, dbProjectFest, OnFortschritt, hintergrund);
        return run.Execute();
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("Import: ") + QString::fromLocal8Bit(e.what()));
        return false;
    } catch (...) {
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

namespace qdimport {

void startImportFkt()
{
    startDatImporteinstellung();
    startDatImport();
    qdbase::starteDienst(oImportFkt);
}

void stopImportFkt()
{
    qdbase::stoppeDienst(oImportFkt);
    stopDatImport();
    stopDatImporteinstellung();
}

} // namespace qdimport
