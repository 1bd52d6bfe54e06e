#include "print/LabelListeGedruckt.h"

#include "base/Sprache.h"
#include "data/SetupQd.h"
#include "data/oSetups.h"
#include "print/dbGedruckt.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"

#include <algorithm>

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

} // namespace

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
    TdbQSO liste(dbLabel, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO log(dbLabel, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    if (!liste.getDB() || !log.getDB()) {
        e.Fehler << Sprachtext(QStringLiteral("Das Logbuch des Labels kann nicht geöffnet "
                                              "werden; es wurde nichts als gedruckt markiert."));
        return e;
    }
    for (const QString &zeile : gewaehlt) {
        const QString key = KeyAusZeile(zeile);
        if (key.isEmpty() || !liste.FindWithHauptKeyStr(key))
            continue;
        if (!log.FindWithHauptKeyStr(key)) {
            e.Fehler << Sprachtext(QStringLiteral("%1: nicht mehr im Logbuch, bleibt in der "
                                                  "Druckliste."))
                            .arg(liste.LbGet(2));
            continue;
        }
        const QString call = log.LbGet(2);
        if (!log.Label_LBSet_QSLw()) {
            e.Fehler << Sprachtext(QStringLiteral("%1: QSL-Vermerk konnte nicht gesetzt werden, "
                                                  "bleibt in der Druckliste."))
                            .arg(call);
            continue;
        }
        ++e.Markiert;
        if (!keinLogbuch && oPrintedFkt && !oPrintedFkt->Bereitsgedruckt(dbLabel, &log)) {
            QString fehler;
            if (!oPrintedFkt->AddGedruckt(call, log.LbGet(16), bandModeCode(log.LbGet(14)),
                                          bandModeCode(log.LbGet(15)), log.LbGet(1), &fehler)) {
                e.Fehler << Sprachtext(QStringLiteral("%1: Eintrag in die Liste der gedruckten "
                                                      "QSOs fehlgeschlagen (%2), bleibt in der "
                                                      "Druckliste."))
                                .arg(call, fehler);
                continue;
            }
            ++e.Protokolliert;
        }
        const bool ok = VonPD ? liste.Label_LBSet_QSLw() : liste.Loesche();
        if (!ok) {
            e.Fehler << Sprachtext(QStringLiteral("%1: konnte nicht aus der Druckliste entfernt "
                                                  "werden."))
                            .arg(call);
            continue;
        }
        if (!VonPD)
            ++e.Entfernt;
    }
    return e;
}
