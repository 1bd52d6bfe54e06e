#include "print/LabelListeGedruckt.h"
#include "base/ssMeldung.h"

#include "base/Sprache.h"
#include "data/DatenUebernahme.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/formats/SeitenRenderer.h"
#include "print/dbGedruckt.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The stored sort key counts from 1; 0 stands for the date.
enumSchluessel gespeicherteSortierung(uint8_t s, uint8_t dateiTyp)
{
    return qdprint::SortierungAusIndex(s == 0 ? 0 : s - 1, dateiTyp);
}

// ---- the journal of a run being stored: what each database holds once the run is stored.
// It is on disk before the first database is stored and goes once the last one is; a run
// stopped in between is finished from it. Every step gives the final value, so running a
// step twice does no harm.

bool schreibeJournal(const QJsonObject &j, QString &grund)
{
    return qddata::schreibeDateiSicher(TLabelListeGedrucktFkt::JournalDatei(),
                                       QJsonDocument(j).toJson(QJsonDocument::Compact), &grund);
}

void entferneJournal()
{
    qddata::entferneDateiSicher(TLabelListeGedrucktFkt::JournalDatei());
}

bool findeQSO(TdbQSO &t, const QString &key)
{
    return !key.isEmpty() && t.FindWithHauptKeyStr(key) && t.getHauptKeyStr() == key;
}

// Sets the QSL-sent field of the QSO with this key to wert; a QSO gone since is passed over.
bool setzeQSLsent(TdbQSO &t, const QString &key, const QString &wert)
{
    if (!findeQSO(t, key) || t.LbGet(13) == wert)
        return true;
    t.LbSet(13, wert);
    return t.Change(eDBChangeStd);
}

// Runs the journal's steps on the label's tables; fehler names the first that failed.
bool fuehreJournalAus(const QJsonObject &j, TdbProject *dbLabel, QString &fehler)
{
    TdbQSO log(dbLabel, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO liste(dbLabel, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    const QJsonArray logSchritte = j.value(QLatin1String("log")).toArray();
    const QJsonArray gedrucktSchritte = j.value(QLatin1String("gedruckt")).toArray();
    const QJsonArray listeSchritte = j.value(QLatin1String("liste")).toArray();
    if ((!logSchritte.isEmpty() && !log.getDB()) || (!listeSchritte.isEmpty() && !liste.getDB()) ||
        (!gedrucktSchritte.isEmpty() && !oPrintedFkt)) {
        fehler = Sprachtext(QStringLiteral("Das Logbuch des Labels kann nicht geöffnet werden."));
        return false;
    }
    std::unique_ptr<TdbGedruckt> gedruckt;
    if (!gedrucktSchritte.isEmpty())
        gedruckt = std::make_unique<TdbGedruckt>(eGedruckt, eTreiberSQLite);
    log.StartCache(true);
    if (gedruckt)
        gedruckt->StartCache(true);
    liste.StartCache(true);
    bool ok = true;
    for (const QJsonValue &v : logSchritte) {
        const QJsonObject o = v.toObject();
        ok = ok && setzeQSLsent(log, o.value(QLatin1String("key")).toString(),
                                o.value(QLatin1String("qslsent")).toString());
    }
    for (const QJsonValue &v : gedrucktSchritte) {
        if (!ok)
            break;
        const QJsonObject o = v.toObject();
        const QString call = o.value(QLatin1String("call")).toString();
        const char modeC = char(o.value(QLatin1String("modec")).toInt());
        const char bandC = char(o.value(QLatin1String("bandc")).toInt());
        if (!oPrintedFkt->Bereitsgedruckt(call, modeC, bandC))
            ok = oPrintedFkt->AddGedruckt(call, o.value(QLatin1String("mode")).toString(), modeC,
                                          bandC, o.value(QLatin1String("datum")).toString(),
                                          &fehler);
    }
    for (const QJsonValue &v : listeSchritte) {
        if (!ok)
            break;
        const QJsonObject o = v.toObject();
        const QString key = o.value(QLatin1String("key")).toString();
        if (o.value(QLatin1String("loeschen")).toBool())
            ok = !findeQSO(liste, key) || liste.Loesche();
        else
            ok = setzeQSLsent(liste, key, o.value(QLatin1String("qslsent")).toString());
    }
    ok = log.EndCache(ok) && ok;
    if (gedruckt)
        ok = gedruckt->EndCache(ok) && ok;
    ok = liste.EndCache(ok) && ok;
    if (!ok && fehler.isEmpty())
        fehler = Sprachtext(QStringLiteral("Schreibfehler"));
    return ok;
}

// The run's choices are kept in the settings; the settings in memory change only with the
// stored ones. False when they cannot be stored; vorher gets the settings they replaced.
bool speichereWahl(QChar zeichen, const QString &loeschen, std::optional<ToSetupQSL> &vorher)
{
    if (!oSetups || (zeichen == TLabelListeGedrucktFkt::VorschlagSetzen() &&
                     loeschen == TLabelListeGedrucktFkt::VorschlagLoeschen()))
        return true;
    const ToSetupQSL alt = *oSetups->getQSL();
    ToSetupQSL q = alt;
    q.LastQSLsentDruck = zeichen;
    q.sQSLversendenDruck = loeschen;
    oSetups->setQSL(q);
    if (SchreibeSetups()) {
        vorher = alt;
        return true;
    }
    oSetups->setQSL(alt);
    return false;
}

QString keinQSOVermerkt()
{
    return Sprachtext(QStringLiteral("Es wurde kein QSO als gedruckt vermerkt; die Druckliste "
                                     "bleibt, wie sie war."));
}

// "Nothing of the run was stored", with the cause a failing disk or database gave.
QString nichtsGespeichert(const QString &grund)
{
    return Sprachtext(QStringLiteral("Das Ergebnis des Drucks konnte nicht gespeichert werden: "
                                     "%1. "))
               .arg(grund) +
           keinQSOVermerkt();
}

} // namespace

qdbase::Seam<void(int32_t)> &qdprint::NachErgebnisQSO()
{
    static qdbase::Seam<void(int32_t)> seam([](int32_t) {});
    return seam;
}

qdbase::Seam<void(int32_t)> &qdprint::NachErgebnisGespeichert()
{
    static qdbase::Seam<void(int32_t)> seam([](int32_t) {});
    return seam;
}

QChar TLabelListeGedrucktFkt::VorschlagSetzen()
{
    const ToSetupQSL *qsl = oSetups ? oSetups->getQSL() : nullptr;
    return qsl && !qsl->LastQSLsentDruck.isNull() ? qsl->LastQSLsentDruck : QLatin1Char('S');
}

QString TLabelListeGedrucktFkt::VorschlagLoeschen()
{
    const ToSetupQSL *qsl = oSetups ? oSetups->getQSL() : nullptr;
    if (qsl && !qsl->sQSLversendenDruck.isEmpty())
        return qsl->sQSLversendenDruck;
    return QString(qsl && !qsl->QSLversendenDruck.isNull() ? qsl->QSLversendenDruck
                                                           : QLatin1Char('J')) +
           QStringLiteral(",A");
}

TLabelListeGedrucktFkt &oLabelListeGedrucktFkt()
{
    static TLabelListeGedrucktFkt f;
    return f;
}

QString TLabelListeGedrucktFkt::KeyAusZeile(const QString &zeile)
{
    const int a = zeile.indexOf(QLatin1Char('['));
    if (a < 0)
        return {};
    const int b = zeile.indexOf(QLatin1Char(']'), a + 1);
    return b < 0 ? QString() : zeile.mid(a + 1, b - a - 1);
}

QStringList TLabelListeGedrucktFkt::MitHaken(const QStringList &zeilen, const QStringList &gewaehlt)
{
    const QSet<QString> an(gewaehlt.cbegin(), gewaehlt.cend());
    QStringList r;
    for (const QString &z : zeilen)
        r << QLatin1Char(an.contains(z.mid(1)) ? '+' : '-') + z.mid(1);
    return r;
}

void TLabelListeGedrucktFkt::ErstelleListe(TdbProject *dbLabel, QStringList &ts,
                                           enumSchluessel eSchluessel, const QStringList *tsauswahl,
                                           bool MitMarkierung, const QSet<QString> *ausgelegt)
{
    ts.clear();
    if (!dbLabel)
        return;
    TLLogbuch LL{};
    dbLabel->getLL_(LL);
    if (dbLabel->ImportDatei().isEmpty())
        return;
    const uint8_t typ = LL.DateiTyp;
    const enumSchluessel sort =
        eSchluessel != eKAll ? eSchluessel : gespeicherteSortierung(LL.QSOAktSchluessel, typ);
    QStringList auswahl;
    if (tsauswahl) {
        auswahl = *tsauswahl;
        auswahl.sort();
    }
    TdbQSO q(dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    if (!q.getDB())
        return;
    const bool familie =
        typ == qdprojects::kDateiTypFremdLogbuch || typ == qdprojects::kDateiTypStandard;
    // No sort chosen on the print page yet: the lines follow the first sort the page shows,
    // as the print did.
    int nr = LL.QSOAktSchluessel;
    if (!familie && nr < 2)
        nr = qdprint::DruckSchluesselNr(LL, 0);
    if (nr == 0)
        nr = 1;
    bool ok = familie ? q.Erste(sort, eDBLimitAll) : q.Erste(nr, eDBLimitAll);
    int n = 0;
    for (; ok; ok = q.Naechste(false, true)) {
        if (tsauswahl && !std::binary_search(auswahl.cbegin(), auswahl.cend(),
                                             QString::number(q.getWorkRefNr())))
            continue;
        const QString key = q.getHauptKeyStr();
        const bool haken = MitMarkierung && (!ausgelegt || ausgelegt->contains(key));
        ts << QLatin1Char(haken ? '+' : '-') + QString::number(++n) + QLatin1Char(')') +
                  QSOSpalten2Str(dbLabel, q, eLbQSO, false, QString(), nullptr, nullptr,
                                 ebrLayoutLang) +
                  QLatin1Char('[') + key + QLatin1Char(']');
    }
}

QString TLabelListeGedrucktFkt::JournalDatei()
{
    const QString ordner = oSetups ? oSetups->getDirs()->DirDaten : QString();
    return (ordner.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : ordner) +
           QStringLiteral("ergebnisdruck.journal");
}

bool TLabelListeGedrucktFkt::Nachholen(QString *fehler)
{
    const QString datei = JournalDatei();
    QFile f(datei);
    if (!f.exists())
        return true;
    QString grund;
    const auto melde = [&](const QString &text) {
        if (fehler)
            *fehler = text;
        return false;
    };
    if (!f.open(QIODevice::ReadOnly))
        return melde(Sprachtext(QStringLiteral("Das Ergebnis des letzten Drucks kann nicht "
                                               "nachgetragen werden: %1 ist nicht lesbar."))
                         .arg(QDir::toNativeSeparators(datei)));
    const QJsonObject j = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    TdbProject label(enumProject(j.value(QLatin1String("typ")).toInt()), 0, eTreiberSQLite);
    const int32_t nr = j.value(QLatin1String("label")).toInt();
    // A label is found by group and name (its rows share them), other rows by their number.
    const bool gefunden =
        (label.FindeNr(nr) && label.autore() == nr) ||
        label.FindeGruppeName(j.value(QLatin1String("gruppe")).toString(),
                              j.value(QLatin1String("name")).toString(), 0);
    if (j.isEmpty() || !gefunden) {
        // Nothing of it can be finished any more: the label is gone or the file is no journal.
        entferneJournal();
        return melde(Sprachtext(QStringLiteral("Das Ergebnis des letzten Drucks konnte nicht "
                                               "nachgetragen werden: das Label gibt es nicht "
                                               "mehr.")));
    }
    // The table layer's messages are held back: the one message names their cause.
    qddata::DbMeldungenHalten sammler;
    if (!fuehreJournalAus(j, &label, grund)) {
        if (const QString g = sammler.grund(); !g.isEmpty())
            grund = g;
        sammler.verwerfen();
        return melde(Sprachtext(QStringLiteral("Das Ergebnis des letzten Drucks konnte nicht "
                                               "vollständig nachgetragen werden (%1); es wird "
                                               "beim nächsten Start erneut versucht."))
                         .arg(qdbase::grundImSatz(grund)));
    }
    sammler.weitergeben();
    entferneJournal();
    return true;
}

bool TLabelListeGedrucktFkt::NurLogdatei(TdbProject *dbLabel)
{
    TLLogbuch LL{};
    if (!dbLabel || !dbLabel->getLL_(LL))
        return false;
    // Only these layouts store a changed field; a log file keeps its QSOs as they are.
    switch (LL.DateiTyp) {
    case qdqso::kDateiTypDBase:
    case qdqso::kDateiTypOvadexAlt:
    case qdqso::kDateiTypEigene:
    case qdqso::kDateiTypStandard:
        return false;
    default:
        return !dbLabel->ImportDatei().isEmpty();
    }
}

TLabelListeGedrucktErgebnis TLabelListeGedrucktFkt::SetQSLs(const QStringList &gewaehlt,
                                                            TdbProject *dbLabel, bool VonPD,
                                                            QChar ZeichenSetzen,
                                                            const QString &loeschen)
{
    TLabelListeGedrucktErgebnis e;
    // The table layer's messages of the run are held back: a failed run is told in one line.
    qddata::DbMeldungenHalten sammler;
    // A run whose choices cannot be stored stores nothing.
    std::optional<ToSetupQSL> wahlVorher;
    if (!speichereWahl(ZeichenSetzen, loeschen, wahlVorher)) {
        const QString grund = sammler.grund();
        sammler.verwerfen();
        e.Fehler << nichtsGespeichert(
            grund.isEmpty()
                ? Sprachtext(QStringLiteral("Die Einstellungen können nicht gespeichert werden"))
                : grund);
        e.NichtsGespeichert = true;
        return e;
    }
    // A run that stores nothing leaves the settings as they were before it.
    auto nimmWahlZurueck = [&] {
        if (!wahlVorher)
            return;
        oSetups->setQSL(*std::exchange(wahlVorher, std::nullopt));
        SchreibeSetups();
    };
    if (!dbLabel) {
        sammler.weitergeben();
        return e;
    }
    // A run stopped while it was being stored is finished first.
    if (QString offen; !Nachholen(&offen)) {
        e.Fehler << offen;
        e.NichtsGespeichert = true;
        nimmWahlZurueck();
        return e;
    }
    TLLogbuch LL{};
    const bool keinLogbuch = dbLabel->getLL_(LL) && LL.IstNichtLogbuch;
    const bool nurLogdatei = NurLogdatei(dbLabel);
    e.NurLogdatei = nurLogdatei;
    TdbQSO liste(dbLabel, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO log(dbLabel, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    if (!liste.getDB() || !log.getDB()) {
        // A failing disk or database (the settings', say) is named as the cause; the logbook
        // only when nothing else was told.
        const QString grund = sammler.grund();
        e.Fehler << (grund.isEmpty()
                         ? Sprachtext(QStringLiteral("Das Logbuch des Labels kann nicht geöffnet "
                                                     "werden; es wurde nichts als gedruckt "
                                                     "markiert.")) +
                               (sammler.erste().isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (") + sammler.ursache() + QLatin1Char(')'))
                         : nichtsGespeichert(grund));
        e.NichtsGespeichert = true;
        nimmWahlZurueck();
        return e;
    }
    const bool mitProtokoll = !keinLogbuch && oPrintedFkt;
    std::unique_ptr<TdbGedruckt> gedruckt;
    if (mitProtokoll)
        gedruckt = std::make_unique<TdbGedruckt>(eGedruckt, eTreiberSQLite);

    // The whole run is one batch per database: every ticked QSO or none.
    log.StartCache(true);
    if (gedruckt)
        gedruckt->StartCache(true);
    liste.StartCache(true);
    auto verwerfe = [&] {
        log.EndCache(false);
        if (gedruckt)
            gedruckt->EndCache(false);
        liste.EndCache(false);
    };
    const QString abbruch = keinQSOVermerkt();
    // Nothing of the run is stored: a cause the disk gave is told once for the whole run,
    // any other with the QSO it stopped at.
    auto scheitern = [&](const QString &grund) {
        verwerfe();
        e.Markiert = e.Protokolliert = e.Entfernt = 0;
        const QString platte = sammler.grund();
        QString ursache = sammler.ursache();
        while (ursache.endsWith(QLatin1Char('.')))
            ursache.chop(1);
        e.Fehler = QStringList{
            !platte.isEmpty()
                ? nichtsGespeichert(platte)
                : grund +
                      (ursache.isEmpty() || grund.contains(ursache, Qt::CaseInsensitive)
                           ? QString()
                           : QStringLiteral(" (") + ursache + QLatin1Char(')')) +
                      QLatin1Char(' ') + abbruch};
        e.NichtsGespeichert = true;
        nimmWahlZurueck();
        return e;
    };

    QJsonArray logSchritte, gedrucktSchritte, listeSchritte;
    QStringList fehlend;
    int32_t n = 0;
    for (const QString &zeile : gewaehlt) {
        const QString key = KeyAusZeile(zeile);
        if (key.isEmpty() || !liste.FindWithHauptKeyStr(key) || liste.getHauptKeyStr() != key)
            continue;
        if (!log.FindeLogbuchQSO(liste)) {
            fehlend << Sprachtext(QStringLiteral("%1: nicht mehr im Logbuch, bleibt in der "
                                                 "Druckliste."))
                           .arg(TPrintedFkt::GedrucktWerte(dbLabel, liste).call);
            continue;
        }
        const TGedrucktWerte werte = TPrintedFkt::GedrucktWerte(dbLabel, log);
        const QString call = werte.call;
        if (!nurLogdatei) {
            if (!log.Label_LBSet_QSLw())
                return scheitern(
                    Sprachtext(QStringLiteral("%1: QSL-Vermerk konnte nicht gesetzt werden."))
                        .arg(call));
            logSchritte.append(QJsonObject{{QStringLiteral("key"), log.getHauptKeyStr()},
                                           {QStringLiteral("qslsent"), log.LbGet(13)}});
            ++e.Markiert;
        }
        if (mitProtokoll && !oPrintedFkt->Bereitsgedruckt(dbLabel, &log)) {
            QString fehler;
            const char modeC = werte.modeC;
            const char bandC = werte.bandC;
            if (!oPrintedFkt->AddGedruckt(call, werte.modeS, modeC, bandC, werte.datum, &fehler)) {
                return scheitern(Sprachtext(QStringLiteral("%1: Eintrag in die Liste der "
                                                           "gedruckten QSOs fehlgeschlagen (%2)."))
                                     .arg(call, qdbase::grundImSatz(fehler)));
            }
            gedrucktSchritte.append(QJsonObject{{QStringLiteral("call"), call},
                                                {QStringLiteral("mode"), werte.modeS},
                                                {QStringLiteral("modec"), int(modeC)},
                                                {QStringLiteral("bandc"), int(bandC)},
                                                {QStringLiteral("datum"), werte.datum}});
            ++e.Protokolliert;
        }
        const bool ok = VonPD ? (nurLogdatei || liste.Label_LBSet_QSLw()) : liste.Loesche();
        if (!ok)
            return scheitern(Sprachtext(QStringLiteral("%1: konnte nicht aus der Druckliste "
                                                       "entfernt werden."))
                                 .arg(call));
        if (VonPD) {
            if (!nurLogdatei)
                listeSchritte.append(QJsonObject{{QStringLiteral("key"), key},
                                                 {QStringLiteral("qslsent"), liste.LbGet(13)}});
        } else {
            listeSchritte.append(
                QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("loeschen"), true}});
            ++e.Entfernt;
        }
        qdprint::NachErgebnisQSO()(++n);
    }

    // The databases are stored one after the other: the journal written before the first
    // finishes the run at the next start when the program stops in between.
    const bool mitJournal = n > 0;
    if (mitJournal) {
        const QJsonObject journal{{QStringLiteral("typ"), int(dbLabel->GetTyp())},
                                  {QStringLiteral("label"), int(dbLabel->autore())},
                                  {QStringLiteral("gruppe"), dbLabel->Gruppe()},
                                  {QStringLiteral("name"), dbLabel->Name()},
                                  {QStringLiteral("log"), logSchritte},
                                  {QStringLiteral("gedruckt"), gedrucktSchritte},
                                  {QStringLiteral("liste"), listeSchritte}};
        if (QString grund; !schreibeJournal(journal, grund))
            return scheitern(Sprachtext(QStringLiteral("Das Ergebnis des Drucks konnte nicht "
                                                       "vorgemerkt werden (%1)."))
                                 .arg(qdbase::grundImSatz(grund)));
    }
    if (!log.EndCache(true)) {
        // Nothing is stored yet: the others are rolled back and the journal goes.
        entferneJournal();
        return scheitern(Sprachtext(QStringLiteral("Das Ergebnis des Drucks konnte nicht "
                                                   "gespeichert werden.")));
    }
    qdprint::NachErgebnisGespeichert()(1);
    bool rest = !gedruckt || gedruckt->EndCache(true);
    qdprint::NachErgebnisGespeichert()(2);
    rest = liste.EndCache(true) && rest;
    qdprint::NachErgebnisGespeichert()(3);
    QString offen;
    if (rest && mitJournal)
        entferneJournal();
    if (rest || Nachholen(&offen)) {
        sammler.weitergeben();
        e.Fehler = fehlend;
        return e;
    }
    // Stored in part: the journal stays and finishes the run at the next start.
    const QString ursache = sammler.ursache();
    e.Fehler = QStringList{
        Sprachtext(QStringLiteral("Das Ergebnis des Drucks ist erst zum Teil gespeichert.")) +
        (ursache.isEmpty() ? QString() : QStringLiteral(" (") + ursache + QLatin1Char(')')) +
        QLatin1Char(' ') + offen};
    return e;
}
