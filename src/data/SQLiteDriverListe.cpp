/*
 * Gives each database slot a file name, a folder and at most one connection. The names are shared
 * by the whole process and filled on the first request, while the connections belong to the list
 * object and are made when first asked for. InitConnection joins the caller's folder with the
 * slot's name, creates a missing file and opens it. SchliesseFuerDateien and OeffneWieder work as
 * a pair that keeps the connection objects alive, whereas SchliesseConnections destroys them. Both
 * ways of closing walk the slots in the order of freigabeReihenfolge.
 */
#include "data/SQLiteDriverListe.h"

#include "base/ProtSS.h"

#include "base/Programm.h"
#include "data/dbBase_SqLiteIntern.h"
#include "data/dbMeldung.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Slots 0 to 62 are three runs of these names, so a slot's number modulo 21 gives its row.
constexpr int BasisAnzahl = 21;

struct BasisName
{
    const char *deutsch;
    const char *englisch;
};

// File names of the 21 base slots; the Extern slots share them.
constexpr BasisName basisNamen[BasisAnzahl] = {
    {"usertemp.db", "usertemp.db"},
    {":memory:", ":memory:"},
    {"userdaten.db", "userdata.db"},
    {"userdatendx.db", "userdatadx.db"},
    {"userlogbuch.db", "userlogbook.db"},
    {"usercalls.db", "usercalls.db"},
    {"usereinstellungen.db", "usersettings.db"},
    {"userdiplom.db", "useraward.db"},
    {"userdiplom2.db", "useraward2.db"},
    {"userimport.db", "userimport.db"},
    {"userstatistik.db", "userstatistics.db"},
    {"userstatistik2.db", "userstatistics2.db"},
    {"usercontest.db", "usercontest.db"},
    {"userLabel.db", "userLabel.db"},
    {"diplom.db", "diplom.db"},
    {"contest.db", "contest.db"},
    {"label.db", "label.db"},
    {"update.db", "update.db"},
    {"daten.db", "data.db"},
    {"datenf.db", "dataf.db"},
    {"userdatenf.db", "userdataf.db"},
};

// The chosen names of the run; empty until the first request.
std::array<QString, TreiberTabelleGruppeAnzahl> &dateiNamen()
{
    static std::array<QString, TreiberTabelleGruppeAnzahl> n;
    return n;
}

void waehleNamen()
{
    auto &n = dateiNamen();
    const bool englisch = QFileInfo::exists(StartVerzeichnis + QStringLiteral("qd_e.txt"));
    for (int i = 0; i < 3 * BasisAnzahl; ++i) {
        // Slot 39, for example, takes row 39 % 21 = 18 and so gets daten.db or data.db.
        const BasisName &b = basisNamen[i % BasisAnzahl];
        n[i] = QString::fromLatin1(englisch ? b.englisch : b.deutsch);
    }
    n[eTreiberTabDatenAppCall] = QStringLiteral("datenappcall.db");
    n[eTreiberTabDatenAppCallLoc] = QStringLiteral("datenappcallloc.db");
    n[eTreiberTabDatenAppDOK] = QStringLiteral("datenappdok.db");
    n[eTreiberTabFirmaPKLNRT] = QStringLiteral("firmaadressen.db");
    n[eTreiberTabFirmaGBY] = QStringLiteral("firmagby.db");
    n[eTreiberTabFirmaDvo] = QStringLiteral("firmadvo.db");
    n[eTreiberTabFirmaTemp] = QStringLiteral("firmatemp.db");
    n[eTreiberTabFirmaTempMem] = QStringLiteral(":memory:");
}

// The order in which the connections are held and freed.
std::array<int, TreiberTabelleGruppeAnzahl> freigabeReihenfolge()
{
    // The base slots, the three App slots and the Firma range must fill the array exactly: an
    // entry left unwritten would stay 0 and name slot 0 a second time.
    std::array<int, TreiberTabelleGruppeAnzahl> r{};
    int k = 0;
    for (int i = 0; i < 3 * BasisAnzahl; ++i) {
        r[k++] = i;
        if (i == eTreiberTabDaten) {
            r[k++] = eTreiberTabDatenAppDOK;
            r[k++] = eTreiberTabDatenAppCall;
            r[k++] = eTreiberTabDatenAppCallLoc;
        }
    }
    for (int i = eTreiberTabFirmaPKLNRT; i <= eTreiberTabFirmaTempMem; ++i)
        r[k++] = i;
    return r;
}

bool istMemSlot(int s)
{
    // An in-memory database lives only as long as its connection, so freeing one of these slots
    // loses its tables. eTreiberTabFirmaTempMem is in memory too but not listed, so
    // SchliesseConnections(true) does free it.
    return s == eTreiberTabUserTempMem || s == eTreiberTabUserTempMemExtern1 ||
           s == eTreiberTabUserTempMemExtern2;
}

QString ordnerTeil(const QString &pfad)
{
    // Keeps the slash: "a/b/x.db" gives "a/b/". A bare folder has to end with a slash, since "a/b"
    // gives only "a/".
    const int p = int(pfad.lastIndexOf(QLatin1Char('/')));
    return p < 0 ? QString() : pfad.left(p + 1);
}

} // namespace

ToSQLiteDriverListe::ToSQLiteDriverListe() = default;

ToSQLiteDriverListe::~ToSQLiteDriverListe()
{
    // At the end of the process the protocol may be gone already.
    protokoll = nullptr;
    SchliesseConnections(false);
}

void ToSQLiteDriverListe::resetFileNames()
{
    // Empty names make the next GetDateiName choose again; connections already open stay on their
    // files.
    for (QString &s : dateiNamen())
        s.clear();
}

QString ToSQLiteDriverListe::GetDateiName(enumTreiberTabelleGruppe TreiberTab)
{
    // waehleNamen fills all names in one go, so this single name tells whether the set was chosen.
    if (dateiNamen()[eTreiberTabUserEinstellungen].isEmpty())
        waehleNamen();
    if (int(TreiberTab) >= TreiberTabelleGruppeAnzahl)
        return QString();
    return dateiNamen()[TreiberTab];
}

QString ToSQLiteDriverListe::GetDateiPfad(enumTreiberTabelleGruppe TreiberTab) const
{
    switch (TreiberTab) {
    case eTreiberTabUserTemp:
        return ordner_.DirTemp;
    case eTreiberTabUserDaten:
    case eTreiberTabUserDatenDX:
    case eTreiberTabUserImport:
    case eTreiberTabUserLabel:
    case eTreiberTabLabel:
    case eTreiberTabDaten:
    case eTreiberTabFotos:
    case eTreiberTabUserFotos:
    case eTreiberTabDatenAppCall:
    case eTreiberTabDatenAppCallLoc:
    case eTreiberTabDatenAppDOK:
        return ordner_.DirDaten;
    case eTreiberTabUserLogbuch:
    case eTreiberTabUserCalls:
        return ordner_.DirLogbuch;
    case eTreiberTabUserEinstellungen:
        return ordner_.DirEinstellungen;
    case eTreiberTabUserDiplom2:
        return ordner_.DirDiplom;
    case eTreiberTabUserStatistik:
    case eTreiberTabUserStatistik2:
        return ordner_.DirStatistik;
    case eTreiberTabUpdate:
        return ordner_.DirUpdate;
    case eTreiberTabFirmaPKLNRT:
    case eTreiberTabFirmaGBY:
    case eTreiberTabFirmaDvo:
    case eTreiberTabFirmaTemp:
        return StartVerzeichnis;
    default:
        return QString();
    }
}

qdsql::Connection *ToSQLiteDriverListe::connection(enumTreiberTabelleGruppe TreiberTab) const
{
    // Looks only and does not open. The object may be closed, after SchliesseFuerDateien or a
    // failed open, so callers have to ask isOpen().
    return int(TreiberTab) < TreiberTabelleGruppeAnzahl ? con_[TreiberTab].get() : nullptr;
}

void ToSQLiteDriverListe::InitConnection(enumTreiberTabelleGruppe TreiberTab,
                                         const QString &DateiPfad, qdsql::Connection *&aconnection)
{
    aconnection = nullptr;
    if (int(TreiberTab) >= TreiberTabelleGruppeAnzahl)
        return;
    const QString N = GetDateiName(TreiberTab);
    auto &slot = con_[TreiberTab];
    // An occupied slot answers with its connection whatever DateiPfad says and without opening it
    // again, so one that is closed at the moment comes back closed.
    if (slot) {
        aconnection = slot.get();
        return;
    }
    slot = std::make_unique<qdsql::Connection>();
    aconnection = slot.get();
    const bool mem = N == QLatin1String(":memory:");
    const QString ordner = ordnerTeil(DateiPfad);
    const QString P = ordner + N;
    // SQLite takes an empty file for a new database. NewOnly makes the open fail if the file has
    // appeared since the check, so existing data is not truncated.
    if (!mem && !QFileInfo::exists(P)) {
        prot(QStringLiteral("IC 1 ") + P);
        QFile f(P);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            qddata::zeigeDbMeldung(qddata::DbMeldungArt::Fehler,
                                   QStringLiteral("Datei kann nicht geöffnet werden.") +
                                       QLatin1Char(' ') + P);
            // Freeing the slot lets a later call try to create the file again; a kept object would
            // be handed out as it is.
            slot.reset();
            aconnection = nullptr;
            return;
        }
    }
    prot(QStringLiteral("IC 2 ") + ordner + N);
    try {
        slot->open(mem ? N : P);
    } catch (const qdsql::DbError &e) {
        // The slot keeps its connection, which is not open.
        qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach, ordner + N + QLatin1Char(' ') + e.text());
    }
}

std::vector<enumTreiberTabelleGruppe>
ToSQLiteDriverListe::SchliesseFuerDateien(const QStringList &dateien)
{
    QStringList echt;
    for (const QString &d : dateien) {
        // A file that does not exist has an empty canonical path. Left in the list, it would match
        // a connection whose own file has vanished.
        const QString c = QFileInfo(d).canonicalFilePath();
        if (!c.isEmpty())
            echt << c;
    }
    std::vector<enumTreiberTabelleGruppe> r;
    for (int s : freigabeReihenfolge()) {
        qdsql::Connection *c = con_[s].get();
        if (!c || !c->isOpen() || c->database() == QLatin1String(":memory:"))
            continue;
        if (!echt.contains(QFileInfo(c->database()).canonicalFilePath()))
            continue;
        // Closes without destroying, so pointers handed out earlier stay valid. OeffneWieder takes
        // the path from database(), which must therefore outlast the close.
        c->close();
        r.push_back(enumTreiberTabelleGruppe(s));
    }
    return r;
}

void ToSQLiteDriverListe::OeffneWieder(const std::vector<enumTreiberTabelleGruppe> &getrennt)
{
    for (const enumTreiberTabelleGruppe s : getrennt) {
        qdsql::Connection *c = connection(s);
        // Slots freed or opened again in the meantime are passed over, as are those without a
        // path.
        if (!c || c->isOpen() || c->database().isEmpty())
            continue;
        const QString datei = c->database();
        prot(QStringLiteral("IC 2 ") + datei);
        try {
            // Each failure is caught inside the loop, so one bad file does not keep the others
            // closed.
            c->open(datei);
        } catch (const qdsql::DbError &e) {
            qddata::zeigeDbMeldung(qddata::DbMeldungArt::Einfach,
                                   c->database() + QLatin1Char(' ') + e.text());
        }
    }
}

bool ToSQLiteDriverListe::TabelleHatZeilen(enumTreiberTabelleGruppe TreiberTab,
                                           const QString &DateiPfad, const QString &Tabelle)
{
    qdsql::Connection *con = nullptr;
    // The question has the side effects of a first open: it can create an empty file and fix the
    // slot's folder.
    InitConnection(TreiberTab, DateiPfad, con);
    return con && qdsqlintern::hatZeilen(*con, Tabelle);
}

void ToSQLiteDriverListe::SchliesseConnections(bool nichtmem)
{
    for (int s : freigabeReihenfolge()) {
        if (nichtmem && istMemSlot(s))
            continue;
        // Destroys the connection object, so pointers from InitConnection must not be used
        // afterwards.
        con_[s].reset();
    }
    prot(QStringLiteral("SC"));
}

ToSQLiteDriverListe &sqliteDriverListe()
{
    static ToSQLiteDriverListe liste;
    // A static initialiser runs once, so the protocol is connected on the first call and a
    // protokoll set later is not overwritten.
    static const bool mitProtokoll = [] {
        liste.protokoll = [](const QString &s) { Protokoll(s); };
        return true;
    }();
    (void)mitProtokoll;
    return liste;
}
