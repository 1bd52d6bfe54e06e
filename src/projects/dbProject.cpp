#include "projects/dbProject.h"

#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "base/qvstring.h"
#include "data/dbSetup.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbTabelle.h"
#include "data/oSetups.h"
#include "projects/ProjectIntern.h"

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

ToDatProject *oDatProject = nullptr;

namespace {

using qdprojects::intern::leseInt;

// Record offsets the key texts and columns read.
namespace Ofs {
constexpr size_t autore = 4;
constexpr size_t projectName = offsetof(TRecProject, Name);
constexpr size_t projectImportDatei = offsetof(TRecProject, LL); // first field of the log block
constexpr size_t projectBemerkung = offsetof(TRecProject, Bemerkung);
constexpr size_t auswName = offsetof(TAuswertung, Name);
constexpr size_t auswBemerkung = offsetof(TAuswertung, Bemerkung);
constexpr size_t auswRefLBProject = 214;
constexpr size_t auswMark = 218;
constexpr size_t auswKennz = 219;
constexpr size_t auswErgebnis = 10362;
constexpr size_t labelGruppe = offsetof(TRecLabel, Gruppe);
constexpr size_t labelName = offsetof(TRecLabel, Name);
constexpr size_t labelLfdNummer = offsetof(TRecLabel, lfdNummer);
constexpr size_t eingabeName = offsetof(TEingabe, Name);
} // namespace Ofs

// Table groups of the family: the kinds that share a declaration.
enum class Gruppe { Project, Auswertung, Label, Notiz, Eingabe, Keine };

Gruppe gruppeVon(enumProject t)
{
    switch (t) {
    case eProjectProject:
    case eProjectProjectTemp:
        return Gruppe::Project;
    case eProjectAuswertung:
        return Gruppe::Auswertung;
    case eProjectLabel:
    case eProjectLabelVorlage:
    case eProjectLabelVorlage2:
    case eProjectLabelBsp:
    case eProjectLabelTemp:
        return Gruppe::Label;
    case eProjectLabelNotiz:
    case eProjectVorlageNotiz:
    case eProjectAuswertungNotiz:
        return Gruppe::Notiz;
    case eProjectEingabe:
        return Gruppe::Eingabe;
    default:
        return Gruppe::Keine;
    }
}

void schreibeInt(uint8_t *rec, size_t off, int32_t v)
{
    std::memcpy(rec + off, &v, 4);
}

// The used bytes of a short string of width n.
QByteArray kurz(const uint8_t *rec, size_t off, int n)
{
    return QByteArray(reinterpret_cast<const char *>(rec + off + 1), std::min<int>(rec[off], n));
}

QByteArray padded(const QByteArray &b, int n)
{
    return oStrings().PadCut(b, n, true);
}

QString text(const uint8_t *rec, size_t off, int n)
{
    return qvShortToString(kurz(rec, off, n));
}

QString zeichen(uint8_t c)
{
    return c ? qvShortToString(QByteArray(1, char(c))) : QString();
}

// An auto-number column: empty while the record has no number yet, so the table assigns one.
QString autoNummer(int32_t a)
{
    return a ? QString::number(a) : QString();
}

// Results of opening one table.
constexpr uint8_t kTabelleGeoeffnet = 0;
constexpr uint8_t kTabelleFehler = 2;

// Order of Open and of Close.
constexpr enumProject openFolge[] = {
    eProjectProject,       eProjectAuswertung,      eProjectLabel,     eProjectLabelVorlage,
    eProjectLabelVorlage2, eProjectLabelBsp,        eProjectLabelTemp, eProjectLabelNotiz,
    eProjectVorlageNotiz,  eProjectAuswertungNotiz, eProjectEingabe,
};
constexpr enumProject closeFolge[] = {
    eProjectProject,      eProjectAuswertung,      eProjectLabel,         eProjectLabelTemp,
    eProjectLabelBsp,     eProjectLabelVorlage,    eProjectLabelVorlage2, eProjectLabelNotiz,
    eProjectVorlageNotiz, eProjectAuswertungNotiz, eProjectEingabe,
};

// Whether was asks for kind t; the project table answers to both of its kinds.
bool imSatz(enumsetProject was, enumProject t)
{
    if (t == eProjectProject)
        return was & (projectBit(eProjectProject) | projectBit(eProjectProjectTemp));
    return was & projectBit(t);
}

enumTreiberTabelleGruppe slotVon(enumProject t)
{
    switch (t) {
    case eProjectProject:
    case eProjectProjectTemp:
        return eTreiberTabUserLogbuchExtern1;
    case eProjectAuswertung:
    case eProjectAuswertungNotiz:
        return eTreiberTabUserDiplom2;
    case eProjectLabel:
    case eProjectLabelNotiz:
    case eProjectEingabe:
        return eTreiberTabUserLabel;
    case eProjectLabelTemp:
        return eTreiberTabUserTempMem;
    default:
        return eTreiberTabLabel;
    }
}

enumDBKonvertTyp konvertVon(enumProject t)
{
    switch (gruppeVon(t)) {
    case Gruppe::Project:
        return eTreiberKonvertNo;
    case Gruppe::Label:
        return t == eProjectLabelTemp ? eTreiberKonvertNo : eTreiberKonvertStd;
    default:
        return eTreiberKonvertAutokey;
    }
}

// The table's folder, ending in "/" as the folders object keeps them.
QString ordnerVon(enumProject t, enumTreiberTyp typ)
{
    if (!oSetups)
        return QString();
    const ToSetupDirs &d = *oSetups->getDirs();
    switch (gruppeVon(t)) {
    case Gruppe::Project:
        return typ == eTreiberIsam ? d.DirEinstellungen : d.DirLogbuch;
    case Gruppe::Auswertung:
        return d.DirDiplom;
    default:
        if (t == eProjectAuswertungNotiz)
            return d.DirDiplom;
        if (t == eProjectLabelTemp)
            return d.DirTemp;
        return d.DirDaten;
    }
}

QString projectTabelle()
{
    if (!oSetups)
        return qdprojects::ProjectTabellenName(QString(), QString());
    const auto &p = oSetups->getExtern()->Programme;
    return qdprojects::ProjectTabellenName(p.OvadexPfadProg, p.OvadexPfadDaten);
}

qdprojects::KorrekturLauf &korrekturLauf()
{
    static qdprojects::KorrekturLauf l;
    return l;
}

} // namespace

// ---------------------------------------------------------------- declarations

ToKeys ToDatProject::keys(enumProject Typ)
{
    ToKeys k;
    switch (gruppeVon(Typ)) {
    case Gruppe::Project:
        k.add(5, false, QStringLiteral("autore AUTOKEY"));
        k.add(20, true, QStringLiteral("Name"));
        k.add(8, true, QStringLiteral("LL_Importdatei"));
        k.add(20, true, QStringLiteral("Bemerkung"));
        break;
    case Gruppe::Auswertung:
        k.add(5, false, QStringLiteral("autore AUTOKEY"));
        k.add(30, true, QStringLiteral("Name"));
        k.add(31, true, QStringLiteral("mark,Name"));
        k.add(31, true, QStringLiteral("Kennz,Name"));
        k.add(3, true, QStringLiteral("Ergebnis DESC"));
        k.add(5, true, QStringLiteral("RefLBProject"));
        break;
    case Gruppe::Label:
        k.add(35, false, QStringLiteral("Gruppe,Name,lfdNummer"));
        break;
    case Gruppe::Notiz:
        k.add(5, false, QStringLiteral("autore AUTOKEY"));
        break;
    case Gruppe::Eingabe:
        k.add(5, false, QStringLiteral("autore"));
        k.add(30, true, QStringLiteral("Name"));
        break;
    case Gruppe::Keine:
        break;
    }
    return k;
}

const QStringList &ToDatProject::felder(enumProject Typ)
{
    static const QStringList project = {
        QStringLiteral("autore:longint:KEY"), QStringLiteral("Name:string:KEY"),
        QStringLiteral("LL_Importdatei:string:KEY"), QStringLiteral("Bemerkung:string:KEY"),
        QStringLiteral("Rec:BLOB:")};
    static const QStringList auswertung = {
        QStringLiteral("autore:longint:KEY"), QStringLiteral("Name:string:KEY"),
        QStringLiteral("mark:ansichar:KEY"),  QStringLiteral("Kennz:ansichar:KEY"),
        QStringLiteral("Ergebnis:byte:KEY"),  QStringLiteral("RefLBProject:longint:KEY"),
        QStringLiteral("Bemerkung:string"),   QStringLiteral("Rec:BLOB:")};
    static const QStringList label = {
        QStringLiteral("lfdNummer:longint:KEY"), QStringLiteral("Gruppe:string:KEY"),
        QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    static const QStringList notiz = {QStringLiteral("autore:longint:KEY"),
                                      QStringLiteral("Rec:BLOB:")};
    static const QStringList eingabe = {QStringLiteral("autore:longint:KEY"),
                                        QStringLiteral("Name:string:KEY"),
                                        QStringLiteral("Rec:BLOB:")};
    static const QStringList keine;
    switch (gruppeVon(Typ)) {
    case Gruppe::Project:
        return project;
    case Gruppe::Auswertung:
        return auswertung;
    case Gruppe::Label:
        return label;
    case Gruppe::Notiz:
        return notiz;
    case Gruppe::Eingabe:
        return eingabe;
    case Gruppe::Keine:
        break;
    }
    return keine;
}

QByteArray ToDatProject::keyFunc(enumProject Typ, const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const QByteArray link = IFDLongToKey(leseInt(rec, Ofs::autore));
    switch (gruppeVon(Typ)) {
    case Gruppe::Project:
        switch (keyNr) {
        case 1:
            return link;
        case 2:
            return padded(kurz(rec, Ofs::projectName, 20), 20);
        case 3:
            return padded(kurz(rec, Ofs::projectImportDatei, 255), 8);
        case 4:
            return padded(kurz(rec, Ofs::projectBemerkung, 200), 20);
        }
        break;
    case Gruppe::Auswertung: {
        const QByteArray name = padded(kurz(rec, Ofs::auswName, 100), 30);
        switch (keyNr) {
        case 1:
            return link;
        case 2:
            return name;
        case 3:
            return char(rec[Ofs::auswMark]) + name;
        case 4:
            return char(rec[Ofs::auswKennz]) + name;
        case 5: {
            // Higher results sort first.
            char b[16];
            std::snprintf(b, sizeof b, "%03d", 100 - int(rec[Ofs::auswErgebnis]));
            return QByteArray(b);
        }
        case 6:
            return IFDLongToKey(leseInt(rec, Ofs::auswRefLBProject));
        }
        break;
    }
    case Gruppe::Label:
        if (keyNr == 1)
            return padded(kurz(rec, Ofs::labelGruppe, 10), 10) +
                   padded(kurz(rec, Ofs::labelName, 20), 20) +
                   IFDLongToKey(leseInt(rec, Ofs::labelLfdNummer));
        break;
    case Gruppe::Notiz:
        if (keyNr == 1)
            return link;
        break;
    case Gruppe::Eingabe:
        if (keyNr == 1)
            return link;
        if (keyNr == 2)
            return padded(kurz(rec, Ofs::eingabeName, 20), 30);
        break;
    case Gruppe::Keine:
        break;
    }
    return QByteArray();
}

void ToDatProject::zuordnen(enumProject Typ, uint8_t *WorkBuffer, TSqliteFelder &Felder,
                            bool InBuffer)
{
    const Gruppe g = gruppeVon(Typ);
    if (!WorkBuffer || g == Gruppe::Keine)
        return;
    if (InBuffer) {
        if (g != Gruppe::Label)
            schreibeInt(WorkBuffer, Ofs::autore, Felder.getWert(QStringLiteral("autore")).toInt());
        return;
    }
    const uint8_t *r = WorkBuffer;
    const int32_t a = leseInt(r, Ofs::autore);
    // The stored length, clamped into the record: RecSize always covers the fixed part.
    const QString recSize = QString::number(qdprojects::GespeicherteLaenge(Typ, r));
    switch (g) {
    case Gruppe::Project:
        Felder.SetWert(QStringLiteral("autore"), autoNummer(a));
        Felder.SetWert(QStringLiteral("Name"), text(r, Ofs::projectName, 20));
        Felder.SetWert(QStringLiteral("Bemerkung"), text(r, Ofs::projectBemerkung, 200));
        Felder.SetWert(QStringLiteral("LL_Importdatei"), text(r, Ofs::projectImportDatei, 255));
        Felder.SetWert(QStringLiteral("RecSize"), recSize);
        break;
    case Gruppe::Auswertung:
        Felder.SetWert(QStringLiteral("autore"), autoNummer(a));
        Felder.SetWert(QStringLiteral("Name"), text(r, Ofs::auswName, 100));
        Felder.SetWert(QStringLiteral("Ergebnis"), QString::number(r[Ofs::auswErgebnis]));
        Felder.SetWert(QStringLiteral("RefLBProject"),
                       QString::number(leseInt(r, Ofs::auswRefLBProject)));
        Felder.SetWert(QStringLiteral("mark"), zeichen(r[Ofs::auswMark]));
        Felder.SetWert(QStringLiteral("Kennz"), zeichen(r[Ofs::auswKennz]));
        Felder.SetWert(QStringLiteral("Bemerkung"), text(r, Ofs::auswBemerkung, 100));
        break;
    case Gruppe::Label:
        Felder.SetWert(QStringLiteral("lfdNummer"),
                       QString::number(leseInt(r, Ofs::labelLfdNummer)));
        Felder.SetWert(QStringLiteral("Name"), text(r, Ofs::labelName, 20));
        Felder.SetWert(QStringLiteral("Gruppe"), text(r, Ofs::labelGruppe, 10));
        Felder.SetWert(QStringLiteral("RecSize"), recSize);
        break;
    case Gruppe::Notiz:
        Felder.SetWert(QStringLiteral("autore"), autoNummer(a));
        Felder.SetWert(QStringLiteral("RecSize"), recSize);
        break;
    case Gruppe::Eingabe:
        Felder.SetWert(QStringLiteral("autore"), QString::number(a));
        Felder.SetWert(QStringLiteral("Name"), text(r, Ofs::eingabeName, 20));
        break;
    case Gruppe::Keine:
        break;
    }
}

QString ToDatProject::GetDatName(enumProject was)
{
    if (was == eProjectProject || was == eProjectProjectTemp) {
        const QString daten = oSetups ? oSetups->getExtern()->Programme.OvadexPfadDaten : QString();
        if (daten.contains(QLatin1Char('5')))
            return QStringLiteral("vx5pro");
        if (daten.contains(QLatin1Char('6')))
            return QStringLiteral("vx6pro");
        return QStringLiteral("VX4PRO");
    }
    if (was == eProjectLabelTemp)
        return QStringLiteral("QDLTMP");
    return qdprojects::TabellenName(was, 0, QString());
}

std::unique_ptr<TdbTreiber> *ToDatProject::geteilt(enumProject Typ)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
        return &dbTreiberProject;
    case eProjectAuswertung:
        return &dbTreiberAuswertung;
    case eProjectLabel:
        return &dbTreiberLabel;
    case eProjectLabelVorlage:
        return &dbTreiberLabelVorlage;
    case eProjectLabelVorlage2:
        return &dbTreiberLabelVorlage2;
    case eProjectLabelBsp:
        return &dbTreiberLabelBsp;
    case eProjectLabelTemp:
        return &dbTreiberLabelTemp;
    case eProjectLabelNotiz:
        return &dbTreiberLabelNotiz;
    case eProjectVorlageNotiz:
        return &dbTreiberVorlageNotiz;
    case eProjectAuswertungNotiz:
        return &dbTreiberAuswertungNotiz;
    case eProjectEingabe:
        return &dbTreiberEingabe;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- open and close

bool ToDatProject::HatZeilen(enumProject was, uint8_t Nr)
{
    // Without the folder settings no folder is known to ask in.
    if (!oSetups)
        return false;
    const QString name = qdprojects::TabellenName(was, Nr, projectTabelle());
    return sqliteDriverListe().TabelleHatZeilen(slotVon(was), ordnerVon(was, eTreiberSQLite) + name,
                                                name);
}

bool ToDatProject::oeffneEins(enumProject Typ, std::unique_ptr<TdbTreiber> &TreiberLocal,
                              uint8_t Nr, enumTreiberTyp TreiberTyp)
{
    std::unique_ptr<TdbTreiber> &tr = *geteilt(Typ);
    TTabelle t;
    t.name = qdprojects::TabellenName(Typ, Nr, projectTabelle());
    const QString ordner = ordnerVon(Typ, TreiberTyp);
    if (Typ == eProjectLabelTemp && !ordner.isEmpty())
        QDir().mkpath(ordner);
    t.datei = ordner + t.name;
    t.groesse = qdprojects::RecGroesse(Typ);
    t.kopf = qdprojects::FesterTeil(Typ);
    t.keys = keys(Typ);
    t.keyFunc = [Typ](const uint8_t *rec, int keyNr) { return keyFunc(Typ, rec, keyNr); };
    t.felder = felder(Typ);
    t.zuordnen = [Typ](uint8_t *buf, TSqliteFelder &f, bool in, TSqLiteDriver *) {
        zuordnen(Typ, buf, f, in);
    };
    t.gruppe = slotVon(Typ);
    t.konvert = konvertVon(Typ);
    t.netz = Typ != eProjectEingabe;
    const bool isam = TreiberTyp == eTreiberIsam;
    const uint8_t r = qddata::oeffneTabelle(*this, t, tr, TreiberLocal, TreiberTyp);
    if (r == kTabelleFehler)
        return false;
    // A table that was open already gets no follow-up, except the input-file table.
    if (r != kTabelleGeoeffnet && Typ != eProjectEingabe)
        return true;

    uint8_t *autore = isam && tr->IsamRec ? tr->IsamRec + Ofs::autore : nullptr;
    switch (Typ) {
    case eProjectProject:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        if (!tr->trFinde(1, oStrings().link2KeyStr(1, isam), eDBLimit1, QString()) &&
            !tr->trErste(1, eDBLimit1, QString()))
            tr->trClear();
        break;
    case eProjectAuswertung:
    case eProjectAuswertungNotiz:
    case eProjectLabelNotiz:
    case eProjectVorlageNotiz:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        break;
    case eProjectEingabe:
        if (autore)
            SetAutoKey_(tr.get(), 1, autore, TreiberTyp);
        InitFlush(tr.get(), true, TreiberTyp);
        break;
    case eProjectLabel:
        InitFlush(tr.get(), true, TreiberTyp);
        [[fallthrough]];
    case eProjectLabelTemp:
        if (autore && !tr->trErste(1, eDBLimit1, QString()))
            schreibeInt(tr->IsamRec, Ofs::autore, 0);
        break;
    case eProjectLabelVorlage:
        Korrektur(eDBKorrekturStartImmer, projectBit(eProjectLabelVorlage), TreiberTyp,
                  TreiberLocal);
        break;
    default:
        break;
    }
    return true;
}

bool ToDatProject::Open(enumsetProject was, std::unique_ptr<TdbTreiber> &TreiberLocal, uint8_t Nr,
                        enumTreiberTyp TreiberTyp)
{
    for (enumProject t : openFolge) {
        if (!imSatz(was, t))
            continue;
        const enumTreiberTyp typ = t == eProjectProject ? TestVXTreiber() : TreiberTyp;
        if (!oeffneEins(t, TreiberLocal, Nr, typ))
            return false;
    }
    return true;
}

void ToDatProject::Close(enumsetProject was, bool closekomplett,
                         std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (!DBIstInitialisiert(TreiberTyp))
        return;
    for (enumProject t : closeFolge) {
        if (!imSatz(was, t))
            continue;
        const enumTreiberTyp typ = t == eProjectProject ? TestVXTreiber() : TreiberTyp;
        closeTreiber(typ, *geteilt(t), closekomplett, TreiberLocal);
    }
}

TdbTreiber *ToDatProject::GetDB(enumProject was, enumTreiberTyp TreiberTyp,
                                TdbTreiber *TreiberLocal, bool TestTreiber)
{
    std::unique_ptr<TdbTreiber> *g = geteilt(was);
    if (!g)
        return nullptr;
    if (TestTreiber && (was == eProjectProject || was == eProjectProjectTemp))
        TreiberTyp = TestVXTreiber();
    return qddata::treiberFuer(g->get(), TreiberTyp, TreiberLocal);
}

void ToDatProject::Korrektur(enumDBKorrektur eK, enumsetProject was, enumTreiberTyp TreiberTyp,
                             std::unique_ptr<TdbTreiber> &)
{
    if (inKorrektur)
        return;
    inKorrektur = true;
    struct Zurueck
    {
        bool &b;
        ~Zurueck() { b = false; }
    } zurueck{inKorrektur};
    const qdprojects::KorrekturLauf lauf = korrekturLauf();
    if (!lauf)
        return;
    if ((was & projectBit(eProjectLabel)) && (eK == eDBKorrekturClose || eK == eDBKorrekturUpdate))
        lauf(eProjectLabel, 2, TreiberTyp);
    if ((was & projectBit(eProjectLabelVorlage)) && eK == eDBKorrekturStartImmer)
        lauf(eProjectLabelVorlage, 1, TreiberTyp);
}

namespace qdprojects {

KorrekturLauf setKorrekturLauf(KorrekturLauf lauf)
{
    KorrekturLauf alt = std::move(korrekturLauf());
    korrekturLauf() = std::move(lauf);
    return alt;
}

} // namespace qdprojects
