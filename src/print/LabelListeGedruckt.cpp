#include "print/LabelListeGedruckt.h"

#include "base/Sprache.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "print/dbGedruckt.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"

#include <QList>
#include <QPair>
#include <algorithm>
#include <memory>

namespace {

char bandModeCode(const QString &s)
{
    return s.isEmpty() ? '\0' : s.at(0).toLatin1();
}

enumSchluessel gespeicherteSortierung(int s, uint8_t dateiTyp)
{
    const bool familie = dateiTyp == qdprojects::kDateiTypStandard;
    switch (s == 0 ? 1 : s) {
    case 1:
        return eKDatum;
    case 2:
        return eKCall;
    case 3:
        return familie ? eKDOK : eKDXCC;
    case 4:
        return familie ? eKDXCC : eKAll;
    default:
        return eKAll;
    }
}

// Holds back the table layer's messages during a run: its failure is told in one message.
class MeldungenSammeln
{
public:
    MeldungenSammeln()
        : alt_(qddata::setDbMeldungHook([this](qddata::DbMeldungArt art, const QString &t) {
              texte_.push_back({art, t});
          }))
    {
    }
    ~MeldungenSammeln() { qddata::setDbMeldungHook(alt_); }
    MeldungenSammeln(const MeldungenSammeln &) = delete;
    MeldungenSammeln &operator=(const MeldungenSammeln &) = delete;

    QString erste() const { return texte_.isEmpty() ? QString() : texte_.first().second; }
    // Shows what was held back, after the run went through.
    void weitergeben()
    {
        qddata::setDbMeldungHook(alt_);
        for (const auto &[art, t] : texte_)
            qddata::zeigeDbMeldung(art, t);
        texte_.clear();
    }

private:
    QList<QPair<qddata::DbMeldungArt, QString>> texte_;
    qddata::DbMeldungHook alt_;
};

} // namespace

qdbase::Seam<void(int32_t)> &qdprint::NachErgebnisQSO()
{
    static qdbase::Seam<void(int32_t)> seam([](int32_t) {});
    return seam;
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
    const int nr = LL.QSOAktSchluessel == 0 ? 1 : LL.QSOAktSchluessel;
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
    if (oSetups) {
        ToSetupQSL q = *oSetups->getQSL();
        q.LastQSLsentDruck = ZeichenSetzen;
        q.sQSLversendenDruck = loeschen;
        oSetups->setQSL(q);
        SchreibeSetups();
    }
    if (!dbLabel)
        return e;
    TLLogbuch LL{};
    const bool keinLogbuch = dbLabel->getLL_(LL) && LL.IstNichtLogbuch;
    const bool nurLogdatei = NurLogdatei(dbLabel);
    e.NurLogdatei = nurLogdatei;
    TdbQSO liste(dbLabel, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO log(dbLabel, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    if (!liste.getDB() || !log.getDB()) {
        e.Fehler << Sprachtext(QStringLiteral("Das Logbuch des Labels kann nicht geöffnet "
                                              "werden; es wurde nichts als gedruckt markiert."));
        return e;
    }
    const bool mitProtokoll = !keinLogbuch && oPrintedFkt;
    std::unique_ptr<TdbGedruckt> gedruckt;
    if (mitProtokoll)
        gedruckt = std::make_unique<TdbGedruckt>(eGedruckt, eTreiberSQLite);

    // The whole run is one batch per database: every ticked QSO or none.
    MeldungenSammeln sammler;
    log.StartCache(true);
    if (gedruckt)
        gedruckt->StartCache(true);
    liste.StartCache(true);
    auto beende = [&](bool speichern) {
        // The print list last: a QSO never leaves it before its mark and record are stored.
        bool ok = log.EndCache(speichern);
        if (gedruckt)
            ok = gedruckt->EndCache(speichern && ok) && ok;
        ok = liste.EndCache(speichern && ok) && ok;
        return ok;
    };
    const QString abbruch = Sprachtext(QStringLiteral("Es wurde kein QSO als gedruckt "
                                                      "vermerkt; die Druckliste bleibt, wie "
                                                      "sie war."));
    auto scheitern = [&](const QString &grund) {
        beende(false);
        e.Markiert = e.Protokolliert = e.Entfernt = 0;
        const QString ursache = sammler.erste();
        e.Fehler = QStringList{grund +
                               (ursache.isEmpty() || grund.contains(ursache)
                                    ? QString()
                                    : QStringLiteral(" (") + ursache + QLatin1Char(')')) +
                               QLatin1Char(' ') + abbruch};
        return e;
    };

    QStringList fehlend;
    int32_t n = 0;
    for (const QString &zeile : gewaehlt) {
        const QString key = KeyAusZeile(zeile);
        if (key.isEmpty() || !liste.FindWithHauptKeyStr(key) || liste.getHauptKeyStr() != key)
            continue;
        if (!log.FindeLogbuchQSO(liste)) {
            fehlend << Sprachtext(QStringLiteral("%1: nicht mehr im Logbuch, bleibt in der "
                                                 "Druckliste."))
                           .arg(liste.LbGet(2));
            continue;
        }
        const QString call = log.LbGet(2);
        if (!nurLogdatei) {
            if (!log.Label_LBSet_QSLw())
                return scheitern(
                    Sprachtext(QStringLiteral("%1: QSL-Vermerk konnte nicht gesetzt werden."))
                        .arg(call));
            ++e.Markiert;
        }
        if (mitProtokoll && !oPrintedFkt->Bereitsgedruckt(dbLabel, &log)) {
            QString fehler;
            if (!oPrintedFkt->AddGedruckt(call, log.LbGet(16), bandModeCode(log.LbGet(14)),
                                          bandModeCode(log.LbGet(15)), log.LbGet(1), &fehler))
                return scheitern(Sprachtext(QStringLiteral("%1: Eintrag in die Liste der "
                                                           "gedruckten QSOs fehlgeschlagen (%2)."))
                                     .arg(call, fehler));
            ++e.Protokolliert;
        }
        const bool ok = VonPD ? (nurLogdatei || liste.Label_LBSet_QSLw()) : liste.Loesche();
        if (!ok)
            return scheitern(Sprachtext(QStringLiteral("%1: konnte nicht aus der Druckliste "
                                                       "entfernt werden."))
                                 .arg(call));
        if (!VonPD)
            ++e.Entfernt;
        qdprint::NachErgebnisQSO()(++n);
    }
    if (!beende(true)) {
        e.Markiert = e.Protokolliert = e.Entfernt = 0;
        const QString ursache = sammler.erste();
        e.Fehler = QStringList{
            Sprachtext(QStringLiteral("Das Ergebnis des Drucks konnte nicht "
                                      "gespeichert werden.")) +
            (ursache.isEmpty() ? QString() : QStringLiteral(" (") + ursache + QLatin1Char(')')) +
            QLatin1Char(' ') + abbruch};
        return e;
    }
    sammler.weitergeben();
    e.Fehler = fehlend;
    return e;
}
