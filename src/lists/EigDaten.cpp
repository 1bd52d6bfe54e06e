#include "lists/EigDaten.h"
#include "base/ssMeldung.h"

#include <QPair>

#include "data/dbBase_SqLite.h"
#include "data/dbMeldung.h"
#include "data/sqlitedb.h"
#include "lists/dbEingabe.h"
#include "projects/EigeneDatenNr.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOFeldFormat.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

namespace qdlists {

namespace {

constexpr int kEcke = 7; // grip size in pixels

// Nearest integer, halves to the even neighbour.
int32_t naechste(double v)
{
    return int32_t(std::nearbyint(v));
}

TLLogbuch leseLL(TdbProject &p)
{
    TLLogbuch ll;
    p.getLL_(ll);
    return ll;
}

void schreibeLL(TdbProject &p, const TLLogbuch &ll)
{
    p.setLL(ll);
}

// Positions of the loaded input fields that are kept, in their new order.
bool feldAusDerMitteEntfernt(const QList<TEingabeElement> &elemente, int altAnzahl)
{
    int erwartet = 1;
    for (const TEingabeElement &e : elemente) {
        if (e.Typ != 'F' || e.altPos <= 0)
            continue;
        if (e.altPos != erwartet)
            return true;
        ++erwartet;
    }
    // fields at the end may go: their values are simply no longer shown
    return erwartet - 1 > altAnzahl;
}

} // namespace

// ---------------------------------------------------------------- grips

void eckePosition(int nr, const TEckeRect &r, int32_t &x, int32_t &y)
{
    const int32_t L = r.L, T = r.T, R = r.L + r.W, B = r.T + r.H;
    const int32_t mx = L + (R - L + 1) / 2 - 3, my = T + (B - T + 1) / 2 - 3;
    switch (nr) {
    case 1:
        x = L - 10, y = T - 10;
        break;
    case 2:
        x = R + 3, y = T - 10;
        break;
    case 3:
        x = R + 3, y = B + 3;
        break;
    case 4:
        x = L - 10, y = B + 3;
        break;
    case 5:
        x = mx, y = T - 10;
        break;
    case 6:
        x = R + 3, y = my;
        break;
    case 7:
        x = mx, y = B + 3;
        break;
    case 8:
        x = L - 10, y = my;
        break;
    default:
        x = L, y = T;
        break;
    }
}

TEckeRect eckeUpdateOwner(int nr, const TEckeRect &r, int32_t x, int32_t y)
{
    TEckeRect n = r;
    const int32_t L = r.L, T = r.T, R = r.L + r.W, B = r.T + r.H, W = r.W, H = r.H;
    switch (nr) {
    case 5:
        n.T = y;
        return n;
    case 6:
        n.W = x - L;
        return n;
    case 7:
        n.H = y - T;
        return n;
    case 8:
        n.L = x;
        return n;
    default:
        break;
    }
    if (nr < 1 || nr > 4 || W == 0 || H == 0)
        return r;
    // The corner's edges and the corner itself; s is 1 for the top left and bottom right
    // corners, -1 for the other two.
    const bool links = nr == 1 || nr == 4, oben = nr <= 2;
    const int32_t ax = links ? L : R, ay = oben ? T : B, s = links == oben ? 1 : -1;
    // A point across the diagonal leaves the owner as it is.
    if (int64_t(s) * (x - ax) * (y - ay) < 0)
        return r;
    const double w = W, h = H;
    if (std::abs(ax - x) < std::abs(ay - y))
        y = ay + naechste(s * (x - ax) * h / w);
    else
        x = ax + s * naechste((y - ay) * w / h);
    if (links)
        n.L = x;
    else
        n.W = x - L;
    if (oben)
        n.T = y;
    else
        n.H = y - T;
    return n;
}

// ---------------------------------------------------------------- files

std::unique_ptr<TdbProject> eigDatei(int32_t projektNr)
{
    auto p = std::make_unique<TdbProject>(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    if (projektNr <= 0 || !p->FindeNr(projektNr) || p->autore() != projektNr)
        return nullptr;
    return p;
}

int32_t eigDateiNrDesLabels(TdbProject *label)
{
    return label ? label->EigeneDatenDateiNr() : 0;
}

int eigDatenAnzahl(int32_t projektNr)
{
    auto p = eigDatei(projektNr);
    if (!p || p->ImportDatei().isEmpty())
        return 0;
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    int n = 0;
    for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
        ++n;
    return n;
}

namespace {

// The labels bound to file projektNr take its new name, by which they know it is theirs.
bool benenneLabels(int32_t projektNr, const QString &name)
{
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    QList<int32_t> gebunden;
    for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true)) {
        TLLogbuch LL;
        if (l.getLL_(LL) && LL.DateiTyp == 6 && qdprojects::eigeneDatenNr(LL) == projektNr)
            gebunden << l.getWorkRefNr();
    }
    for (int32_t ref : gebunden) {
        if (!l.reloadRef(ref))
            continue;
        TLLogbuch LL;
        l.getLL_(LL);
        LL.Logbuchprogramm.setStr(name.left(20));
        l.setLL(LL);
        if (!l.Change(eDBChangeStd, QStringLiteral("Eingabeeditor")))
            return false;
    }
    return true;
}

} // namespace

namespace {

const QString kLoeschProt = QStringLiteral("Datendatei löschen: ");

QString eintraegeTabelle(int32_t projektNr)
{
    return QStringLiteral("QD%1").arg(projektNr, 6, 10, QLatin1Char('0'));
}

// Runs one clean-up step; a step that found nothing to remove because the disk failed while
// it looked is no success either. False with the cause in grund.
bool raeumeSchritt(QString &grund, const std::function<bool(QString &)> &schritt)
{
    qddata::DbMeldungenHalten halten;
    bool ok = schritt(grund);
    if (ok && !halten.erste().isEmpty()) {
        grund = halten.grund();
        ok = false;
    }
    if (!ok && grund.isEmpty())
        grund = QStringLiteral("Die Datenbank meldet einen Schreibfehler");
    halten.verwerfen();
    return ok;
}

// Empties the records table of file number projektNr, whether a file row holds the number or
// not: a deleted file may have left its records behind.
bool leereEintraege(int32_t projektNr, QString &grund)
{
    return raeumeSchritt(grund, [projektNr](QString &grund) {
        TdbProject leer(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
        leer.Clear();
        TLLogbuch ll = leseLL(leer);
        ll.ImportDatei.setStr(eintraegeTabelle(projektNr));
        ll.DateiTyp = 6;
        schreibeLL(leer, ll);
        TdbQSO q(&leer, eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        return qddata::ganzOderGarNicht(
            q,
            [&](QString &g) {
                if (q.LeereTabelle(false))
                    return true;
                g = QStringLiteral("Die Einträge der Datendatei konnten nicht gelöscht werden.");
                return false;
            },
            grund, kLoeschProt);
    });
}

bool leereMaske(int32_t projektNr, QString &grund)
{
    return raeumeSchritt(grund, [projektNr](QString &grund) {
        TdbEingabe eingabe(eEingabeFeld, eTreiberSQLite);
        return qddata::ganzOderGarNicht(
            eingabe, [&](QString &g) { return loescheEingabeZeilen(projektNr, &g); }, grund,
            kLoeschProt);
    });
}

// What a deleted file leaves behind: its layout rows, its records and the print lists of the
// labels that were bound to it, each store on its own. False with the first cause in grund.
bool raeumeAuf(int32_t projektNr, const std::vector<std::unique_ptr<TdbProject>> &labels,
               QString &grund)
{
    grund.clear();
    QString g;
    const auto merke = [&](bool ok) {
        if (!ok && grund.isEmpty())
            grund = g;
    };
    merke(leereMaske(projektNr, g));
    merke(leereEintraege(projektNr, g));
    for (const auto &l : labels)
        merke(raeumeSchritt(g, [&l](QString &grund) {
            TdbQSO liste(l.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
            return qddata::ganzOderGarNicht(
                liste,
                [&](QString &h) {
                    if (liste.LeereTabelle(false))
                        return true;
                    h = QStringLiteral("Die Druckliste eines Labels konnte nicht geleert werden.");
                    return false;
                },
                grund, kLoeschProt);
        }));
    return grund.isEmpty();
}

std::vector<std::unique_ptr<TdbProject>> gebundeneLabels(int32_t projektNr)
{
    std::vector<std::unique_ptr<TdbProject>> labels;
    QList<QPair<QString, QString>> namen;
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
        if (l.DateiTyp() == 6 && l.EigeneDatenDateiNr() == projektNr)
            namen.append({l.Gruppe(), l.Name()});
    for (const auto &[gruppe, labelName] : namen) {
        auto g = std::make_unique<TdbProject>(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        if (g->FindeGruppeName(gruppe, labelName, 0))
            labels.push_back(std::move(g));
    }
    return labels;
}

// The layout rows of file projektNr replaced by zeilen, in one transaction. False with the
// cause in grund.
bool schreibeMaske(int32_t projektNr, const QList<TEingabeFeld> &zeilen, QString &grund)
{
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    return qddata::ganzOderGarNicht(
        t,
        [&](QString &g) {
            while (t.SearchProject_(projektNr) && t.getRec().Ref == projektNr)
                if (!t.Loesche()) {
                    g = QStringLiteral("Die alte Eingabemaske lässt sich nicht löschen.");
                    return false;
                }
            for (const TEingabeFeld &z : zeilen) {
                t.Clear();
                TEingabeFeld f = t.getRec();
                f.Ref = projektNr;
                f.Left = z.Left, f.Top = z.Top, f.Width = z.Width, f.Height = z.Height;
                f.Caption = z.Caption;
                f.Format = z.Format;
                f.Typ = z.Typ;
                f.Pos = z.Pos;
                t.setRec(f);
                if (!t.Add(eDBAddStd))
                    return false;
            }
            return true;
        },
        grund, QStringLiteral("Eingabemaske speichern: "));
}

QString ohnePunkt(QString s)
{
    while (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

bool SpeichereEingabe(bool neu, int32_t &projektNr, const QString &name,
                      const QList<TEingabeElement> &elemente, QString &fehler)
{
    fehler.clear();
    if (name.trimmed().isEmpty()) {
        fehler = QStringLiteral("Kein Name angegeben!");
        return false;
    }
    int felder = 0;
    for (const TEingabeElement &e : elemente)
        felder += e.Typ == 'F';
    if (felder > kMaxEigFelder) {
        fehler = QStringLiteral("Zu viele Eingabefelder: Ein Eintrag kann höchstens %1 Werte "
                                "aufnehmen, die Maske hat %2.")
                     .arg(kMaxEigFelder)
                     .arg(felder);
        return false;
    }
    std::unique_ptr<TdbProject> p;
    if (neu) {
        p = std::make_unique<TdbProject>(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
        // input-file rows carry no auto number of the table: the next free one
        int32_t hoechste = 0;
        if (p->Erste(1, eDBLimitAll))
            do
                hoechste = std::max(hoechste, p->autore());
            while (p->Naechste(false, true));
        // nor the number of a deleted file that a label is still bound to: its table would
        // be the new file's
        {
            TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
            TLLogbuch LL;
            for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
                if (l.getLL_(LL) && LL.DateiTyp == 6)
                    hoechste = std::max(hoechste, qdprojects::eigeneDatenNr(LL));
        }
        // a number once used may still hold a deleted file's records or layout rows: they are
        // removed before the new file's row is stored, so it never shows them
        QString grund;
        if (!leereEintraege(hoechste + 1, grund) || !leereMaske(hoechste + 1, grund)) {
            fehler = QStringLiteral("Die Datendatei \"%1\" konnte nicht angelegt werden: %2")
                         .arg(name, grund);
            return false;
        }
        p->Clear();
        p->neuRecEingabe.autore = hoechste + 1;
    } else {
        p = eigDatei(projektNr);
        if (!p) {
            fehler = QStringLiteral("Die Datendatei ist nicht mehr vorhanden.");
            return false;
        }
        int altFelder = 0;
        for (const TEingabeFeld &f : eingabeZeilen(projektNr))
            altFelder += f.Typ == 'F';
        if (feldAusDerMitteEntfernt(elemente, altFelder) && eigDatenAnzahl(projektNr) > 0) {
            fehler = QStringLiteral("Die Datei enthält bereits Einträge: Eingabefelder können "
                                    "nur am Ende entfernt und nicht umgestellt werden, sonst "
                                    "stünden gespeicherte Werte unter einem anderen Feld.");
            return false;
        }
    }
    const QString alterName = neu ? QString() : p->Name();
    const int32_t nr = neu ? p->neuRecEingabe.autore : projektNr;

    // The layout rows and the keys they give the records.
    TLLogbuch ll = leseLL(*p);
    ll.LBIndexe = 1;
    std::memset(ll._LBSchluessel, 0, sizeof ll._LBSchluessel);
    QList<TEingabeFeld> zeilen;
    int32_t k = 1;
    for (const TEingabeElement &e : elemente) {
        TEingabeFeld f{};
        f.Left = e.Left, f.Top = e.Top, f.Width = e.Width, f.Height = e.Height;
        f.Caption.setStr(e.Text.left(50));
        if (e.Typ == 'F') {
            f.Pos = k;
            f.Typ = 'F';
            ++ll.LBIndexe;
            ll._LBSchluessel[k - 1] = uint8_t(k);
            ++k;
        } else {
            f.Pos = 0;
            f.Typ = 'T';
        }
        zeilen << f;
    }
    if (neu) {
        ll.ImportDatei.setStr(eintraegeTabelle(nr));
        ll.DateiTyp = 6;
    }

    // The layout lies in another database than the file's row and its labels: it is stored
    // first, whole or not at all; the row, its settings and the labels' names follow in one
    // transaction. When they fail, the layout stored before is put back (a new file's rows
    // are invisible without its row and are removed before the number is used again).
    const QList<TEingabeFeld> alteZeilen = neu ? QList<TEingabeFeld>() : eingabeZeilen(nr);
    QString grund;
    if (!schreibeMaske(nr, zeilen, grund)) {
        fehler = QStringLiteral("Die Datendatei \"%1\" wurde nicht gespeichert (%2). Sie bleibt, "
                                "wie sie war.")
                     .arg(name, qdbase::grundImSatz(ohnePunkt(grund)));
        return false;
    }
    const bool ok = qddata::ganzOderGarNicht(
        *p,
        [&](QString &) {
            p->setName(name);
            if (neu ? !p->Add(QStringLiteral("Eingabeeditor"))
                    : !p->Change(eDBChangeStd, QStringLiteral("Eingabeeditor")))
                return false;
            schreibeLL(*p, ll);
            if (!p->Change(eDBChangeStd, QStringLiteral("Eingabeeditor")))
                return false;
            // a renamed file: the labels bound to it keep it under its new name
            return neu || alterName == name || benenneLabels(nr, name);
        },
        grund, QStringLiteral("Eingabeeditor: "));
    if (!ok) {
        QString zurueck;
        const bool zurueckOk = schreibeMaske(nr, alteZeilen, zurueck);
        if (neu || zurueckOk) {
            fehler = QStringLiteral("Die Datendatei \"%1\" wurde nicht gespeichert (%2). ")
                         .arg(name, qdbase::grundImSatz(ohnePunkt(grund))) +
                     (neu ? QStringLiteral("Es wurde keine Datendatei angelegt.")
                          : QStringLiteral("Sie bleibt, wie sie war."));
        } else {
            fehler = QStringLiteral("Die Datendatei \"%1\" wurde nur zum Teil gespeichert (%2): "
                                    "Die Eingabemaske ist neu, Name und Einstellungen der Datei "
                                    "sind die alten. Speichern Sie die Maske erneut.")
                         .arg(name, qdbase::grundImSatz(ohnePunkt(grund)));
        }
        return false;
    }
    projektNr = p->autore();
    return true;
}

QStringList eigDateiLabels(int32_t projektNr)
{
    QStringList r;
    if (projektNr <= 0)
        return r;
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
        if (l.DateiTyp() == 6 && l.EigeneDatenDateiNr() == projektNr)
            r << l.Name();
    r.sort(Qt::CaseInsensitive);
    return r;
}

QString eigDateiFehltText(TdbProject *label)
{
    if (!label || label->DateiTyp() != 6 || label->EigeneDatenDateiNr() != 0)
        return QString();
    // a label that was never bound to a file (neither number nor name) lost none
    const TLLogbuch LL = leseLL(*label);
    if (qdprojects::eigeneDatenNr(LL) <= 0 && LL.Logbuchprogramm.str().isEmpty())
        return QString();
    return QStringLiteral("Daten: Die Datendatei „%1“ dieses Labels ist nicht mehr vorhanden. "
                          "Bitte ordnen Sie dem Label eine Datendatei zu.")
        .arg(LL.Logbuchprogramm.str());
}

QString labelDatenName(TdbProject *label)
{
    return label ? label->DatenName() : QString();
}


bool LoescheEigDatei(int32_t projektNr, QString &fehler)
{
    fehler.clear();
    // opening and closing the tables may fail too: told once, with the deletion
    qddata::DbMeldungenHalten halten;
    auto p = eigDatei(projektNr);
    if (!p) {
        halten.weitergeben();
        fehler = QStringLiteral("Die Datendatei ist nicht mehr vorhanden.");
        return false;
    }
    const QString name = p->Name();
    // the labels bound to it, found while the file is still there
    const auto labels = gebundeneLabels(projektNr);
    // Four stores cannot commit together: the file's row goes first, on its own, so a failure
    // or a kill later leaves no listed file without its data. What it leaves behind is never
    // read: a label whose file is gone reads no print list, and a new file under the same
    // number finds its table emptied.
    QString grund;
    const bool ok = qddata::ganzOderGarNicht(
        *p,
        [&](QString &g) {
            if (p->Loesche())
                return true;
            g = QStringLiteral("Die Datendatei konnte nicht gelöscht werden.");
            return false;
        },
        grund, kLoeschProt);
    p.reset();
    if (!ok) {
        halten.verwerfen();
        fehler = QStringLiteral("Die Datendatei „%1“ wurde nicht gelöscht: %2").arg(name, grund);
        return false;
    }
    if (!raeumeAuf(projektNr, labels, grund)) {
        halten.verwerfen();
        fehler = QStringLiteral("Die Datendatei „%1“ wurde gelöscht. Ein Teil ihrer Daten "
                                "konnte noch nicht entfernt werden: %2")
                     .arg(name, grund);
        return true;
    }
    halten.weitergeben();
    return true;
}

// ---------------------------------------------------------------- records list

TEigDatenKopf eigDatenKopf(int32_t projektNr)
{
    TEigDatenKopf k;
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    for (int32_t pos = 1; pos <= kMaxEigSpalten && t.FindeProjectPos(projektNr, pos); ++pos) {
        const QString c = t.getRec().Caption.str();
        k.Ueberschrift += c + QLatin1Char(';');
        // shown as typed (computed from the record): the column keeps a date's sort form
        k.Felder += c + QStringLiteral(":Fe") + QString::number(pos) + QStringLiteral(".;");
    }
    k.Ueberschrift += QStringLiteral("Erstellungsnummer;");
    k.Felder += QStringLiteral("Erstellungsnummer:hrowID;");
    return k;
}

int16_t eigDatenSpaltenbreite(TdbProject &datei, int i)
{
    if (i < 1 || i > kMaxEigSpalten)
        return 0;
    return leseLL(datei).LBSpalten_[i - 1];
}

bool speichereEigDatenSpaltenbreiten(int32_t projektNr, const QList<int> &breiten)
{
    auto p = eigDatei(projektNr);
    if (!p)
        return false;
    TLLogbuch ll = leseLL(*p);
    for (int i = 0; i < breiten.size() && i < kMaxEigSpalten; ++i)
        ll.LBSpalten_[i] = int16_t(breiten[i]);
    schreibeLL(*p, ll);
    return p->Change(eDBChangeStd, QStringLiteral("Spaltenbreiten"));
}

// ---------------------------------------------------------------- record entry

QString eigenerWert(const TLogbuchQd &rec, int32_t pos)
{
    // the values lie one after the other, each as a length byte and its characters; the
    // field reader trims them, so a blank saved for an empty field would show as empty
    int p = 0;
    for (int k = 1; p < int(sizeof rec.LB); ++k) {
        const int n = uint8_t(rec.LB[p]);
        if (p + 1 + n > int(sizeof rec.LB))
            break;
        if (k == pos)
            return qdqso::codeText(QByteArray(rec.LB + p + 1, n));
        p += n + 1;
    }
    return QString();
}

QList<TEingabeZeile> eingabeZeilenMitWerten(TdbProject &datei, TdbQSO *rec)
{
    QList<TEingabeZeile> r;
    TLogbuchQd satz;
    if (rec)
        satz = rec->getRecVx3();
    const TQSOProjekt projekt = QSOProjektAus(datei);
    for (const TEingabeFeld &f : eingabeZeilen(datei.autore())) {
        TEingabeZeile z;
        z.Typ = f.Typ;
        z.Left = f.Left, z.Top = f.Top, z.Width = f.Width, z.Height = f.Height;
        z.Caption = f.Caption.str();
        z.Pos = f.Pos;
        if (f.Typ == 'F' && rec)
            z.Wert = eigenerWert(satz, f.Pos).left(255);
        r << z;
    }
    return r;
}

bool SpeicherFelder(TdbProject &datei, TdbQSO &tabelle, bool neu, const QStringList &werte)
{
    // A new entry starts empty; a loaded one keeps its head (its number names its row) and
    // takes the new fields.
    if (neu)
        tabelle.Clear();
    TLogbuchQd satz = tabelle.getRecVx3();
    if (!neu) {
        std::memset(satz.LB, 0, sizeof satz.LB);
        satz.LBLaenge = 0;
    }
    const TQSOProjekt projekt = QSOProjektAus(datei);
    for (int k = 1; k <= werte.size() && k <= kMaxEigFelder; ++k) {
        QString w = werte[k - 1].left(255);
        if (w.isEmpty())
            w = QStringLiteral(" ");
        LbSetFeld(projekt, TQSOSatz{&satz, nullptr}, k, w);
    }
    tabelle.setRec(satz);
    return neu ? tabelle.Add(eDBAddStd, true) : tabelle.Change(eDBChangeStd);
}

int32_t SpeicherAlsDruckQSO(TdbProject &label, TdbQSO &eigTabelle, QString &fehler)
{
    fehler.clear();
    // A failure is one message with its cause, told by the caller: the table layer's own
    // messages of the opening and the write follow from it.
    qddata::DbMeldungenHalten meldungen;
    bool ok = false;
    {
        TdbQSO druck(&label, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
        druck.Clear();
        TLogbuchQd d = druck.getRecVx3();
        const TLogbuchQd e = eigTabelle.getRecVx3();
        std::memcpy(d.LB, e.LB, sizeof d.LB);
        const void *null = std::memchr(d.LB, 0, sizeof d.LB);
        d.LBLaenge =
            null ? int32_t(static_cast<const char *>(null) - d.LB) + 1 : int32_t(sizeof d.LB);
        druck.setRec(d);
        ok = druck.Add(eDBAddStd, true);
    }
    if (ok) {
        meldungen.ersteWeitergeben();
    } else {
        const QString grund = meldungen.grund();
        meldungen.verwerfen();
        fehler = QStringLiteral("Der Eintrag wurde gespeichert, konnte aber nicht in die "
                                "Druckliste übernommen werden") +
                 qdbase::grundInKlammern(grund) + '.';
    }
    return label.QSOAnzahl();
}

} // namespace qdlists
