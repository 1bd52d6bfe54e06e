#include "projects/oProjecte.h"
#include "base/ssMeldung.h"

#include "base/BaseHooks.h"
#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/SetupQd.h"
#include "data/oSetups.h"
#include "base/ProgrammFkt.h"
#include "data/dbMeldung.h"
#include "projects/dbProjectDienste.h"
#include "projects/dbProjectSpalten.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

ToProjecte *oProjecte = nullptr;

namespace {

// Whether the object stands on a row of its table (not on an empty table, not after Clear).
bool zeileAktuell(TdbProject &p)
{
    return p.getWorkRefNr() > 0;
}

// Writes a current row through the table class's write frame; without one there is nothing to
// write (an empty table, or a name that was not found).
bool speichereSatz(TdbProject &p)
{
    if (!zeileAktuell(p))
        return false;
    return p.Change(eDBChangeStd, QStringLiteral("oProjecte"));
}

// Writes back what was changed on the label row in memory since it was read (the printer
// settings a printer set-up puts in): only those bytes, laid over the row as it is stored now,
// so that a change stored meanwhile through another row object (the label list, the designer,
// the own data roles) stays. Nothing is written when nothing was changed, while the row holds
// a change the user has not finished, or when the row is no longer stored under the name it
// was read by. False when the write failed; grund then holds the cause in German words.
bool schreibeLabelZurueck(TdbProject &p, QString &grund, bool &gehalten)
{
    constexpr size_t n = sizeof(TRecLabel);
    const auto *gelesen = reinterpret_cast<const uint8_t *>(&p.iRecLabel);
    const auto *neu = reinterpret_cast<const uint8_t *>(&p.neuRecLabel);
    if (!zeileAktuell(p) || p.haeltAenderungenZurueck() || std::memcmp(gelesen, neu, n) == 0)
        return true;
    qddata::DbMeldungenHalten halten;
    gehalten = halten.aussenGehalten();
    TdbProject da(p.GetTyp(), 0, eTreiberSQLite);
    if (!da.FindeGruppeName(p.iRecLabel.Gruppe.str(), p.iRecLabel.Name.str(),
                            p.iRecLabel.lfdNummer) ||
        da.getWorkRefNr() != p.getWorkRefNr()) {
        halten.verwerfen();
        Protokoll(QStringLiteral("Label nicht mehr gespeichert, nicht zurückgeschrieben: ") +
                  p.iRecLabel.Name.str());
        return true;
    }
    auto zeile = std::make_unique<TRecLabel>();
    da.getRecLabel(*zeile);
    auto *z = reinterpret_cast<uint8_t *>(zeile.get());
    for (size_t i = 0; i < n; ++i)
        if (gelesen[i] != neu[i])
            z[i] = neu[i];
    da.setRecLabel(*zeile);
    const bool ok = da.Change(eDBChangeStd, QStringLiteral("oProjecte"));
    if (ok) {
        p.setRecLabel(*zeile);
        std::memcpy(&p.iRecLabel, zeile.get(), n);
    } else {
        grund = halten.grund();
        Protokoll(QStringLiteral("Label nicht zurückgeschrieben: ") + p.iRecLabel.Name.str() +
                  QStringLiteral(" ") + halten.ursache());
    }
    halten.verwerfen();
    return ok;
}

// The sentence that tells that the label's settings could not be written back.
QString nichtGespeichertText(const QString &name, const QString &grund)
{
    return QStringLiteral("Die Einstellungen des Labels „%1“ konnten nicht gespeichert werden")
               .arg(name.trimmed()) +
           qdbase::grundInKlammern(grund) + QLatin1Char('.');
}

} // namespace

// A label bound to an own data file carries 0 for each of the file's call, date, mode, band
// and frequency fields it was not given: bound by an older version, bound while the file had
// no records to tell its date field, or a field added to the file later. Those are found in
// the file and stored with the row; roles already set stay. A store that fails tells nothing;
// the row holds them until it is written, and the next opening finds them again.
void qdprojects::ergaenzeEigeneDatenRollen(TdbProject &l, bool speichern)
{
    TLLogbuch LL;
    if (!zeileAktuell(l) || !l.getLL_(LL) || LL.DateiTyp != qdprojects::kDateiTypEigeneDaten)
        return;
    const auto rollen = [](const TLLogbuch &ll) {
        return std::array<int32_t, 5>{ll.RufZNr, ll.DatumNr, ll.ModeNr, ll.BandNr, ll.FreqNr};
    };
    const std::array<int32_t, 5> vorher = rollen(LL);
    if (std::find(vorher.begin(), vorher.end(), 0) == vorher.end())
        return;
    // Finding them reads the file, and opening its tables may write: whatever fails here is
    // retried at the next use, without a word to the user.
    qddata::DbMeldungenHalten halten;
    // a file that is gone keeps the label without roles
    const int32_t nr = l.EigeneDatenDateiNr();
    TdbProject datei(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    if (nr <= 0 || !datei.FindeNr(nr) || datei.autore() != nr)
        return;
    // the file as the last search that found nothing new read it
    const int32_t zeile = l.getWorkRefNr();
    QString stand = qdprojects::eigeneDatenStand()(datei);
    if (!stand.isEmpty())
        stand = QString::number(nr) + QLatin1Char('\n') + stand;
    if (oProjecte && !stand.isEmpty() && oProjecte->eigeneRollenStand.value(zeile) == stand)
        return;
    qdprojects::eigeneDatenRollenFinden()(datei, LL);
    if (rollen(LL) == vorher) {
        if (oProjecte && !stand.isEmpty())
            oProjecte->eigeneRollenStand.insert(zeile, stand);
        return;
    }
    if (oProjecte)
        oProjecte->eigeneRollenStand.remove(zeile);
    l.setLL(LL);
    if (!speichern)
        return;
    if (!l.Change(eDBChangeStd, QStringLiteral("oProjecte.EigeneDatenRollen")))
        Protokoll(QStringLiteral("Rollen der eigenen Daten nicht gespeichert: ") + l.Name() +
                  QStringLiteral(" ") + halten.ursache());
    else if (oProjecte && !stand.isEmpty())
        // stored: the row read again holds them
        oProjecte->eigeneRollenStand.insert(zeile, stand);
    halten.verwerfen();
}

ToProjecte::ToProjecte()
{
    qdprojects::InitProjectVX3(0, VX3LBFelder, eProjectLabel);
}

TdbProject *ToProjecte::erzeuge(std::unique_ptr<TdbProject> &p, enumProject typ, bool *positioniert)
{
    if (!p) {
        p = std::make_unique<TdbProject>(typ, 0, eTreiberSQLite);
        const bool ok = p->Erste(1, eDBLimit1, QString());
        if (positioniert)
            *positioniert = ok;
    }
    return p.get();
}

TdbProject *ToProjecte::getAktProject()
{
    return erzeuge(aktProject, eProjectProject, nullptr);
}

TdbProject *ToProjecte::getAktLabel()
{
    if (!aktLabel)
        rollenGeprueft = 0;
    erzeuge(aktLabel, eProjectLabel, nullptr);
    // a row the label object was moved onto by any path, once
    if (aktLabel->getWorkRefNr() != rollenGeprueft)
        pruefeRollen();
    return aktLabel.get();
}

void ToProjecte::pruefeRollen()
{
    rollenGeprueft = aktLabel->getWorkRefNr();
    qdprojects::ergaenzeEigeneDatenRollen(*aktLabel);
}

bool ToProjecte::hatAktLabel()
{
    TdbProject *l = getAktLabel();
    return l && zeileAktuell(*l);
}

TdbProject *ToProjecte::getAktEingabe()
{
    return erzeuge(aktEingabe, eProjectEingabe, nullptr);
}

bool ToProjecte::setAktProject(int32_t Nr, bool altspeichern)
{
    if (Nr == 0)
        qdbase::ssProt(QStringLiteral("setAktProject 0"), true);
    bool r = true;
    if (!aktProject) {
        erzeuge(aktProject, eProjectProject, &r);
    } else if (altspeichern) {
        speichereSatz(*aktProject);
    }
    if (Nr != 0 && Nr != aktProject->autore() && !aktProject->FindeNr(Nr))
        r = false;
    return r;
}

bool ToProjecte::setAktLabel(const QString &Gruppe, const QString &Name)
{
    bool r = true;
    if (aktLabel) {
        schreibeZurueck();
    } else {
        erzeuge(aktLabel, eProjectLabel, &r);
    }
    if (!aktLabel->FindeGruppeName(Gruppe, Name, 0)) {
        aktLabel->Clear();
        rollenGeprueft = 0;
        r = false;
    } else {
        pruefeRollen();
    }
    return r;
}

void ToProjecte::leereAktLabel()
{
    if (!aktLabel)
        return;
    schreibeZurueck();
    aktLabel->Clear();
    rollenGeprueft = 0;
}

void ToProjecte::sichereAktLabel()
{
    if (aktLabel && zeileAktuell(*aktLabel))
        schreibeZurueck();
}

bool ToProjecte::liesAktLabelNeu()
{
    // a change the user has not finished stays in memory, not read over
    if (!aktLabel || !zeileAktuell(*aktLabel) || aktLabel->haeltAenderungenZurueck())
        return false;
    schreibeZurueck();
    const QString gruppe = aktLabel->iRecLabel.Gruppe.str();
    const QString name = aktLabel->iRecLabel.Name.str();
    const auto lfd = aktLabel->iRecLabel.lfdNummer;
    TdbProject da(aktLabel->GetTyp(), 0, eTreiberSQLite);
    if (!da.FindeGruppeName(gruppe, name, lfd) || da.getWorkRefNr() != aktLabel->getWorkRefNr())
        return false;
    if (!aktLabel->FindeGruppeName(gruppe, name, lfd))
        return false;
    pruefeRollen();
    return true;
}

void ToProjecte::schreibeZurueck()
{
    QString grund;
    bool gehalten = false;
    const QString name = aktLabel->iRecLabel.Name.str();
    if (schreibeLabelZurueck(*aktLabel, grund, gehalten))
        return;
    const QString text = nichtGespeichertText(name, grund);
    if (!gehalten) {
        oMessages().qvFehler(text);
        return;
    }
    // the run that holds the messages tells it once; its cause goes to the held ones
    nichtGespeichert_ = text;
    qddata::zeigeDbMeldung(qddata::DbMeldungArt::Fehler, text);
}

QString ToProjecte::nimmNichtGespeichert()
{
    return std::exchange(nichtGespeichert_, QString());
}

bool ToProjecte::setAktEingabe(const QString &Name)
{
    const QString name = Name.left(30);
    bool r = true;
    if (aktEingabe)
        speichereSatz(*aktEingabe);
    else
        erzeuge(aktEingabe, eProjectEingabe, &r);
    if (!aktEingabe->FindeName(name)) {
        aktEingabe->Erste(1, eDBLimit1, QString());
        r = false;
    }
    return r;
}

void ToProjecte::reloadAktProject(int32_t Nr)
{
    if (aktProject && aktProject->FindeNr(Nr))
        aktProject->reload_(true, true, false);
}

std::unique_ptr<TdbProject> ToProjecte::AktProjectNil()
{
    return std::move(aktProject);
}

void ToProjecte::closeAktProject()
{
    if (!aktProject)
        return;
    speichereSatz(*aktProject);
    aktProject.reset();
}

void ToProjecte::closeAktLabel()
{
    if (!aktLabel)
        return;
    if (aktLabel->autore() > 0)
        schreibeZurueck();
    aktLabel.reset();
}

void ToProjecte::EntferneTreiber()
{
    aktProject.reset();
    aktLabel.reset();
    aktEingabe.reset();
}

void ToProjecte::getListeEingabe(QStringList &TL)
{
    TL.clear();
    TdbProject p(eProjectEingabe, 0, eTreiberSQLite);
    if (!p.Erste(2, eDBLimitAll))
        return;
    do {
        const QString name = p.Name();
        if (!name.isEmpty())
            TL << oStrings().PadCut(name, 30, true) + QStringLiteral(" (") + p.ImportDatei() +
                      QStringLiteral(".DAT)");
    } while (p.Naechste(false, true));
}

void ToProjecte::getListeLogs(QStringList &Liste, int32_t &Listeindex, uint8_t sort)
{
    Liste.clear();
    if (sort == 0)
        sort = 1;
    const int32_t akt = getAktProject()->autore();
    int32_t zaehler = 0;
    int32_t position = 0;
    TdbProject p(eProjectProject, 0, eTreiberSQLite);
    if (p.Erste(sort, eDBLimitAll)) {
        do {
            Liste << p.Name() + QStringLiteral("  (") + p.ImportDatei() + QLatin1Char(')');
            if (p.autore() != akt)
                ++zaehler;
            else
                position = zaehler;
        } while (p.Naechste(false, true));
    }
    Listeindex = sort == 1 ? zaehler : position;
}

void ToProjecte::verkuerzeListeLogs(QStringList &Liste)
{
    for (QString &s : Liste)
        if (s.contains(QLatin1String("(LB60"))) {
            s = oStrings().strErsetze(s, QStringLiteral("(LB60"), QStringLiteral("("));
            s = oStrings().strErsetze(s, QStringLiteral(".DAT)"), QStringLiteral(")"));
        }
}

QString ToProjecte::GetVXLogName(const QString &importdatei)
{
    QString r;
    TdbProject p(eProjectProject, 0, eTreiberSQLite);
    if (!p.Erste(1, eDBLimitAll))
        return r;
    do {
        if (oStrings().strPos1(p.ImportDatei(), importdatei) > 0)
            r = p.Name();
    } while (p.Naechste(true, true));
    return r;
}

enumTreiberTyp ToProjecte::TestVXTreiber()
{
    enumTreiberTyp r = eTreiberSQLite;
    TProgrammFkt::SQLMonitor(QStringLiteral("ToProjecte.TestVXTreiber"));
    if (!oSetups)
        return r;
    // fileexists finds the marker files whatever the case of their names.
    const QString ordner =
        TFileBaseSS::AddBackSlash(oSetups->getExtern()->Programme.OvadexPfadProg);
    if (fileBaseSS().fileexists(ordner + QStringLiteral("OVADEX4.EXE"))) {
        r = eTreiberIsam;
        Protokoll(QStringLiteral("VX4 i VX6"));
    }
    if (fileBaseSS().fileexists(ordner + QStringLiteral("OVADEX5.EXE"))) {
        r = eTreiberIsam;
        Protokoll(QStringLiteral("VX5 i VX6"));
    }
    return r;
}

enumTreiberTyp TestVXTreiber()
{
    return ToProjecte::TestVXTreiber();
}

namespace qdprojects {

void startProjecte()
{
    qdbase::starteDienst(oProjecte);
    qddata::aktLabelName.set([] {
        if (!oProjecte)
            return QString();
        TdbProject *l = oProjecte->getAktLabel();
        const QString g =
            l->neuRecLabel.Gruppe.str().left(10).leftJustified(10, QLatin1Char(' '));
        const QString n = l->neuRecLabel.Name.str().left(20).leftJustified(20, QLatin1Char(' '));
        return g + n;
    });
    qddata::setzeAktLabel.set([](const QString &gruppe, const QString &name) {
        if (oProjecte)
            oProjecte->setAktLabel(gruppe, name);
    });
}

void stopProjecte()
{
    qddata::aktLabelName.set({});
    qddata::setzeAktLabel.set({});
    qdbase::stoppeDienst(oProjecte);
}

} // namespace qdprojects
