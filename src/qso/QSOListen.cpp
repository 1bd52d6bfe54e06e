#include "qso/QSOListen.h"

#include "base/DateiOhneLink.h"
#include "base/FileBaseSS.h"
#include "base/ProtSS.h"
#include "base/oStrings.h"
#include "base/qvstring.h"
#include "qso/QSOPrefix.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/QSOIntern.h"
#include "qso/dbCall.h"
#include "qso/dbQSO.h"

#include <QFile>
#include <QSet>
#include <QTextStream>
#include <cstring>
#include <map>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

constexpr enumMatchOperator kOperatoren[15] = {
    eMatchGleich,    eMatchUngleich, eMatchKleinerAls,      eMatchGroesserAls,   eMatchLeer,
    eMatchNichtLeer, eMatchEnthaelt, eMatchEnthaeltNicht,   eMatchBeginntMit,    eMatchEndetMit,
    eMatchAehnlich,  eMatchInDatei,  eMatchBeginntNichtMit, eMatchEndetNichtMit, eMatchNichtInDatei,
};

bool istAktiv(const PHListE *e)
{
    return e && e->opNr != kOpInaktiv;
}

bool mitDatei(uint8_t opNr)
{
    return opNr == 11 || opNr == 14;
}

TdbProject *projektOder(TdbProject *p)
{
    if (p)
        return p;
    return oProjecte ? oProjecte->getAktProject() : nullptr;
}

bool brauchtCall(int n)
{
    switch (n) {
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 79:
    case 80:
    case 81:
    case 82:
        return true;
    default:
        return false;
    }
}

bool brauchtNotiz(int n)
{
    return n == 57 || n == 58;
}

int spalteVon(TdbProject &p, const PHListE &e, bool Matchliste, enumLbWas was)
{
    int n = e.FeldNr + 1;
    if (Matchliste && p.DateiTyp() == kDateiTypStandard)
        n = p.Matchliste2GlobCNr(n, istAward(was), false);
    return n;
}

// How a field of a log that numbers its own fields (an own data file, the older program's
// log) compares: as the global column it holds when that is a date, time, number or band
// column, else as text.
int feldArt(TdbProject &p, int feld)
{
    static const int arten[] = {1, 28, 37, 44, 18, 41, 32, 15, 17, 40};
    for (int g : arten)
        if (feld > 0 && p.LogFeld(g) == feld)
            return g;
    return 0;
}

// Logs read from ADIF, contest and text files: the field list names the file's columns in
// the file's order, and the table holds the values as the file has them.
bool istImportLog(TdbProject &p)
{
    const uint8_t typ = p.DateiTyp();
    return typ != kDateiTypStandard && typ != qdprojects::kDateiTypFremdLogbuch &&
           typ != qdprojects::kDateiTypEigeneDaten;
}

// One condition field of an imported log: its file column and how its values compare.
struct ImportFeld
{
    int spalte = 0;    // file column from 1; 0 when the log has no such field
    int art = 0;       // the matcher's column kind; 0 compares as text
    QString sqlSpalte; // the column expression for SQL; empty when SQL cannot test it
};

ImportFeld importFeldNeu(TdbProject &p, const TLLogbuch &LL, uint8_t FeldNr)
{
    ImportFeld r;
    // The field list counts the named columns only.
    int n = 0;
    for (int c = 1; c <= qdprojects::kDBBlockSpalten; ++c) {
        if (LL.DBBlock[c - 1].s.str().isEmpty())
            continue;
        if (n++ == FeldNr) {
            r.spalte = c;
            break;
        }
    }
    if (r.spalte == 0)
        return r;
    const DBFeld &f = LL.DBBlock[r.spalte - 1];
    const QString bild = f.Format.str();
    // a time picture, or a sample of the text import wizard ("01:23", "0123")
    const bool zeit = qdprojects::spaltenForm(f.typ, bild).zeit;
    // The kind of the standard column the file column stands for.
    static const int arten[] = {1, 28, 37, 44, 18, 41, 68, 32, 15, 17, 40};
    for (int g : arten) {
        if (p.GlobCNr2Feldindex(g) != r.spalte)
            continue;
        const bool istZeit = g == 28 || g == 37 || g == 44;
        // Dates are told by the value itself; times need a time column.
        if (g != 1 && (!istZeit || zeit))
            r.art = g;
        break;
    }
    // Plain text columns only: SQL sees the value as stored, the test as the file gives it.
    if (r.art == 0 && f.typ == 0 && bild.isEmpty()) {
        QString q = f.s.str();
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        r.sqlSpalte = QStringLiteral("trim(ifnull(\"") + q + QStringLiteral("\",''))");
    }
    return r;
}

// The fields as the log settings give them, kept while the settings stay the same: the test
// runs once per QSO and condition.
ImportFeld importFeld(TdbProject &p, uint8_t FeldNr)
{
    static QByteArray merkLL;
    static std::map<uint8_t, ImportFeld> merk;
    TLLogbuch LL;
    if (!p.getLL_(LL))
        return ImportFeld();
    const QByteArray roh(reinterpret_cast<const char *>(&LL), sizeof LL);
    if (roh != merkLL) {
        merkLL = roh;
        merk.clear();
    }
    const auto it = merk.find(FeldNr);
    if (it != merk.end())
        return it->second;
    return merk[FeldNr] = importFeldNeu(p, LL, FeldNr);
}

// The value of a record: the condition, or for the file codes the file's list when it has one.
QString wertVon(const PHListE &e)
{
    const QString b = bedingungText(e);
    if (!mitDatei(e.opNr))
        return b;
    const QString l = dateiListe(b);
    return l.isEmpty() ? b : l;
}

QSet<QString> &gemeldeteDateien()
{
    static QSet<QString> s;
    return s;
}

} // namespace

QString qdqso::bedingungText(const PHListE &e)
{
    return qvShortToString(
        QByteArray(reinterpret_cast<const char *>(e.bedingung) + 1, e.bedingung[0]));
}

void qdqso::setBedingung(PHListE &e, const QString &s)
{
    const QByteArray b = ansiBytes(s).left(255);
    std::memset(e.bedingung, 0, sizeof e.bedingung);
    e.bedingung[0] = uint8_t(b.size());
    std::memcpy(e.bedingung + 1, b.constData(), size_t(b.size()));
}

enumMatchOperator qdqso::opNr2Operator(uint8_t opNr)
{
    return opNr < 15 ? kOperatoren[opNr] : eMatchGleich;
}

TListenDienste &qdqso::listenDienste()
{
    static TListenDienste d{
        qdbase::Seam<void(const QString &)>([](const QString &t) { ::Protokoll(t); }),
        qdbase::Seam<QString(const QString &)>([](const QString &call) {
            const auto &p = qdqso::prefixDienst();
            return p.callAusCall ? p.callAusCall(call) : oStrings().AnsiUpperCase(call.trimmed());
        }),
    };
    return d;
}

QString qdqso::dateiFrequenz(const TLLogbuch &LL, int spalte, const QString &text, int nachkomma)
{
    if (spalte <= 0 || (spalte != LL.FreqNr && spalte != LL.Freq2Nr))
        return text;
    bool zahl = false;
    const double f =
        QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&zahl);
    return zahl ? oStrings().Str(f, 6, nachkomma, QLatin1Char(',')) : text;
}

QString qdqso::dateiListe(const QString &datei)
{
    if (!fileBaseSS().fileexists(datei)) {
        if (!gemeldeteDateien().contains(datei)) {
            gemeldeteDateien().insert(datei);
            listenDienste().Protokoll(QStringLiteral("Wertedatei nicht gefunden: ") + datei);
        }
        return QString();
    }
    // A pipe or device named as the value file would hold the list for good, a file of
    // holes would take its size in memory.
    QByteArray inhalt;
    if (const qdbase::Lesen l = qdbase::leseKleineDatei(datei, qdbase::kKleineTextdatei, inhalt);
        l != qdbase::Lesen::Ok) {
        if (!gemeldeteDateien().contains(datei)) {
            gemeldeteDateien().insert(datei);
            listenDienste().Protokoll(QStringLiteral("Wertedatei nicht lesbar: ") +
                                      qdbase::kleineDateiGrund(datei, l));
        }
        return QString();
    }
    QString r;
    const QStringList zeilen = qvShortToString(inhalt).split(QLatin1Char('\n'));
    for (int i = 0; i < zeilen.size(); ++i) {
        QString z = zeilen[i];
        if (z.endsWith(QLatin1Char('\r')))
            z.chop(1);
        if (i == zeilen.size() - 1 && z.isEmpty())
            break;
        r += z;
        if (!z.contains(QLatin1Char(',')))
            r += QLatin1Char(',');
    }
    if (r.endsWith(QLatin1Char(',')))
        r.chop(1);
    return r;
}

bool NurNichtWennErfuellt(TdbProject *dbProject, TdbQSO &dbQSO, TdbCall *dbCall,
                          TdbCall *dbCallNotiz, const TPHListe &Liste, bool Matchliste)
{
    int aktiv = 0;
    for (const PHListE *e : Liste)
        aktiv += istAktiv(e) ? 1 : 0;
    if (aktiv == 0)
        return !Liste.empty();
    TdbProject *p = projektOder(dbProject);
    if (!p)
        return false;
    const bool standard = p->DateiTyp() == kDateiTypStandard;
    const enumLbWas was = dbQSO.getLbWas();
    if ((dbCall || dbCallNotiz) && standard) {
        bool call = false, notiz = false;
        for (const PHListE *e : Liste) {
            if (!istAktiv(e))
                continue;
            const int n = spalteVon(*p, *e, Matchliste, was);
            call = call || brauchtCall(n);
            notiz = notiz || brauchtNotiz(n);
        }
        const QString basis = (call && dbCall) || (notiz && dbCallNotiz)
                                  ? listenDienste().BasisCall(dbQSO.LbGet(2))
                                  : QString();
        if (call && dbCall && !dbCall->FindeCall(basis, true))
            dbCall->Clear();
        if (notiz && dbCallNotiz && !dbCallNotiz->FindeCall(basis, true))
            dbCallNotiz->Clear();
    }
    const bool importLog = istImportLog(*p);
    for (const PHListE *e : Liste) {
        if (!istAktiv(e))
            continue;
        if (importLog) {
            const ImportFeld f = importFeld(*p, e->FeldNr);
            QString roh;
            int art = f.art;
            if (f.spalte != 0) {
                bool istDatum = false;
                int32_t datum = 0;
                roh = dbQSO.Logbuch_GetQSOStr(f.spalte, QString(), istDatum, datum);
                if (istDatum)
                    art = 1;
            }
            const QString feld = oStrings().AnsiUpperCase(roh.trimmed());
            if (!oMatchQSO().ExecuteVergleich(feld, wertVon(*e), art, opNr2Operator(e->opNr)))
                return false;
            continue;
        }
        const int n = spalteVon(*p, *e, Matchliste, was);
        const QString roh = standard ? dbQSO.LbGet(uint8_t(n)) : dbQSO.Logbuch_GetQSOStr(n);
        const QString feld = oStrings().AnsiUpperCase(roh.trimmed());
        if (!oMatchQSO().ExecuteVergleich(feld, wertVon(*e), standard ? n : feldArt(*p, n),
                                          opNr2Operator(e->opNr)))
            return false;
    }
    return true;
}

QString BedingungenZuSQL(TdbProject *dbProject, const TPHListe &Liste)
{
    TdbProject *p = projektOder(dbProject);
    QString r;
    if (!p)
        return r;
    const bool importLog = istImportLog(*p);
    for (const PHListE *e : Liste) {
        if (!istAktiv(e))
            continue;
        QString teil;
        if (importLog) {
            // Columns that are not plain text are left to the test of each QSO.
            const ImportFeld f = importFeld(*p, e->FeldNr);
            teil = oMatchQSO().ErstelleSQLSpalte(0, opNr2Operator(e->opNr), wertVon(*e),
                                                 f.sqlSpalte, false, true);
        } else if (p->DateiTyp() == qdprojects::kDateiTypEigeneDaten) {
            // its table keeps a date in its sort form: each record's test compares the values
            // as typed
            continue;
        } else {
            const int n = p->Matchliste2GlobCNr(e->FeldNr + 1, true, false);
            if (n != 17 && !p->IstSQLFeld(n))
                continue;
            if ((n == 15 || n == 17 || n == 40) && e->opNr != 1 && e->opNr != 2)
                continue;
            teil = oMatchQSO().ErstelleSQL(n, opNr2Operator(e->opNr), wertVon(*e), p, true);
        }
        if (teil.isEmpty())
            continue;
        if (!r.isEmpty())
            r += QStringLiteral(" AND (") + teil + QLatin1Char(')');
        else
            r = QStringLiteral(" (") + teil + QLatin1Char(')');
    }
    return r;
}

QString QSOSpalten2Str(TdbProject *dbProject, TdbQSO &dbQSO, enumLbWas eLbWas, bool Semikolon,
                       const QString &Spalte46, TdbCall *dbCall, TdbCall *dbCallNotiz,
                       uint8_t Layout, const std::array<QString, 53> *kopf)
{
    Q_UNUSED(dbCall);
    Q_UNUSED(dbCallNotiz);
    QString r;
    TdbProject *p = projektOder(dbProject);
    if (Layout == ebrLayoutKurz || Layout == ebrLayoutIcons) {
        static const std::pair<int, const char *> felder[] = {
            {2, "[14] "}, {1, "[10] "}, {28, "[5] "}, {18, "[0] "},
            {16, "[0] "}, {12, "[0] "}, {19, "[0] "},
        };
        for (const auto &f : felder)
            r += dbQSO.LbGet(uint8_t(f.first)) + QLatin1String(f.second);
        return r;
    }
    if (Layout != ebrLayoutLang || !p)
        return r;
    const QString sep = Semikolon ? QStringLiteral(";") : QStringLiteral(" ");
    const QString prog = p->LogbuchProgramm();
    const bool familie = prog == QLatin1String("OVADEX3") || prog == QLatin1String("OVADEX4") ||
                         prog == QLatin1String("OVADEX5") || prog == QLatin1String("OVADEX6");
    const TQSOProjekt kontext = QSOProjektAus(*p);
    auto rec = std::make_unique<TLogbuchQd>(dbQSO.getRecVx3());
    const TQSOSatz satz{rec.get(), nullptr};
    const int nachkomma = oSetups ? oSetups->getWeitere()->AnzNachkomma : 0;
    TLLogbuch LL{};
    p->getLL_(LL);
    // The call's column: global column 2, or the file's own column of the call.
    const uint8_t typ = p->DateiTyp();
    const int callSpalte = typ == kDateiTypStandard || typ == qdprojects::kDateiTypFremdLogbuch
                               ? 2
                               : p->LogFeld(2);
    // a file's log numbers its own columns: its column 46 is no special column
    const bool importLog = istImportLog(*p);
    for (int i = 1; i <= 52; ++i) {
        const int n = p->SpaltenNr2GlobCNr(i, eLbWas);
        if (n == 0)
            break;
        if (kopf && (*kopf)[size_t(i)].isEmpty())
            continue;
        if (n == 46 && !importLog) {
            if (!Spalte46.isEmpty())
                r += dbQSO.LbGet(46) + sep;
            continue;
        }
        QString w;
        if (!familie) {
            w = qdqso::dateiFrequenz(LL, n, dbQSO.Logbuch_GetQSOStr(n), nachkomma);
        } else {
            w = LbGetFeld(kontext, satz, uint8_t(n == 44 ? 28 : n), false);
            if (n == 18 || n == 41)
                w = oStrings().Str(oStrings().Str2Double(w), 6, nachkomma, QLatin1Char(','));
        }
        if (p->GetTyp() == eProjectLabel && (eLbWas == eLbQSO || eLbWas == eLbQSO2) && !Semikolon &&
            n == callSpalte)
            w = oStrings().Pad(w, 8); // lines the list up, never cuts the call
        r += w + sep;
    }
    return r;
}
