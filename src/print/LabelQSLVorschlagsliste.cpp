/*
 * Offers further QSOs of a callsign for QSL dispatch and marks the ones the user ticks.
 * UebernehmeMitVorschlag drives the move: it counts candidates with the SQL from Bedingung, leaves
 * the dialog to the controller's Execute and then moves the current QSO and the ticked ones.
 * Execute has ErstelleListe build text lines, shows them through the window seam and gives the
 * ticked lines to SetQSLs. The record key in brackets at the end of a line is what leads back to
 * the database record. The marks are stored in the logbook before a QSO moves.
 */
#include "print/LabelQSLVorschlagsliste.h"

#include "base/Sprache.h"
#include "browse/qvBrow.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/formats/LabelBlattFkt.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelQSLVorschlagslisteForm.h"
#include "print/PrintIntern.h"
#include "print/auswahlqso.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "qso/oMatchQSO.h"

#include <exception>

TLabelQSLVorschlagslisteFkt &oLabelQSLVorschlagslisteFkt()
{
    static TLabelQSLVorschlagslisteFkt f;
    return f;
}

QString TLabelQSLVorschlagslisteFkt::Bedingung(const QString &call, int32_t qsonr,
                                               TdbProject *dbLabel, QChar quelle, bool MitJa) const
{
    const ToSetupQSL *qsl = oSetups ? oSetups->getQSL() : nullptr;
    QString liste;
    if (qsl && !qsl->QSLgesendet[0].isNull())
        liste = qsl->QSLgesendet[0];
    // The list holds the QSL characters that rule a QSO out. With J as the sent character, V as
    // the one for dispatch and a null quelle it becomes "J,V,A"; with MitJa it stays "J", so QSOs
    // waiting for dispatch are offered again.
    if (!MitJa) {
        if (qsl && !qsl->QSLversenden[0].isNull())
            liste += QLatin1Char(',') + qsl->QSLversenden[0];
        liste += QStringLiteral(",A");
        if (!quelle.isNull())
            liste += QLatin1Char(',') + quelle;
    }
    const ToMatchQSO &m = oMatchQSO();
    QString s = QLatin1Char('(') + m.ErstelleSQL(2, eMatchGleich, call, dbLabel, false) +
                QStringLiteral(" AND ") +
                m.ErstelleSQL(13, eMatchEnthaeltNicht, liste, dbLabel, false) + QLatin1Char(')');
    // Field 59 holds the QSO number. A number of 0 or below adds no clause, so nothing is excluded
    // by number.
    if (qsonr > 0)
        s = QLatin1Char('(') + s + QStringLiteral(" AND ") +
            m.ErstelleSQL(59, eMatchUngleich, QString::number(qsonr), dbLabel, false) +
            QLatin1Char(')');
    return s;
}

bool TLabelQSLVorschlagslisteFkt::FindeEintraege(const QString &call, int32_t qsonr, TdbQSO &dbQSO,
                                                 TdbProject *dbLabel, bool MitJa) const
{
    if (!dbLabel || call.isEmpty())
        return false;
    // This is only a first test: the condition does not rule out the N mark that ErstelleListe
    // skips, so a count above 0 can still end in an empty list.
    return dbQSO.Zaehle(Bedingung(call, qsonr, dbLabel, QChar(), MitJa), QStringLiteral("*")) > 0;
}

void TLabelQSLVorschlagslisteFkt::ErstelleListe(TdbProject *dbLabel, QStringList &ts,
                                                const QString &call, int32_t qsonr, QChar qsl,
                                                bool mitJa) const
{
    ts.clear();
    if (!dbLabel || dbLabel->ImportDatei().isEmpty())
        return;
    TdbQSO q(dbLabel, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    if (!q.getDB())
        return;
    TLLogbuch LL{};
    dbLabel->getLL_(LL);
    // Only the standard file type gets the SQL filter. For other types the condition stays empty
    // and the loop walks the records, which is why the loop tests call, number and mark itself.
    const QString sql = LL.DateiTyp == qdprojects::kDateiTypStandard
                            ? Bedingung(call, qsonr, dbLabel, qsl, mitJa)
                            : QString();
    int n = 0;
    for (bool ok = q.Erste(eKCall, eDBLimitAll, sql); ok; ok = q.Naechste(false, true)) {
        const QString sent = q.LbGet(13);
        // The call must match exactly, including case, and the QSO that started the search is left
        // out of its own suggestions.
        if (q.LbGet(2) != call || q.LbGet(59).toInt() == qsonr)
            continue;
        if (!mitJa && !qsl.isNull() && sent.contains(qsl, Qt::CaseInsensitive))
            continue;
        if (sent.contains(QLatin1Char('N'), Qt::CaseInsensitive))
            continue;
        // The counter rises only for accepted records, so the numbers have no gaps: the first two
        // lines start with "+1)" and "+2)", whatever was skipped between them.
        ts << QStringLiteral("+") + QString::number(++n) + QLatin1Char(')') +
                  QSOSpalten2Str(dbLabel, q, eLbLog, false, QString(), nullptr, nullptr,
                                 ebrLayoutLang) +
                  QLatin1Char('[') + q.getHauptKeyStr() + QLatin1Char(']');
    }
}

int TLabelQSLVorschlagslisteFkt::SetQSLs(const QStringList &zeilen, TdbProject *dbLabel,
                                         bool mitQSOKopie, QChar qsl, QString *fehler) const
{
    if (!dbLabel || zeilen.isEmpty())
        return 0;
    // The table layer's messages are held back: a failed run is told in one line.
    qddata::DbMeldungenHalten sammler;
    // Reads the cause from the held messages before verwerfen drops them; grund wins over ursache,
    // and the cause is put in brackets behind the message. The answer is -1 even when the caller
    // passed no fehler.
    const auto scheitern = [&](const QString &grund) {
        // The cause in plain words, not the table's name.
        const QString ursache = sammler.grund().isEmpty() ? sammler.ursache() : sammler.grund();
        if (fehler)
            *fehler =
                grund +
                (ursache.isEmpty() ? QString() : QStringLiteral(" (") + ursache + QLatin1Char(')'));
        sammler.verwerfen();
        return -1;
    };
    const QString keinVermerk =
        Sprachtext(QStringLiteral("Die QSL-Vermerke konnten nicht gesetzt werden; es wurde kein "
                                  "QSO vorgemerkt."));
    TdbQSO log(dbLabel, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    if (!log.getDB())
        return scheitern(keinVermerk);
    std::unique_ptr<TdbQSO> kopie;
    if (mitQSOKopie) {
        kopie = std::make_unique<TdbQSO>(dbLabel, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        if (!kopie->getDB())
            return scheitern(keinVermerk);
    }
    // Every ticked QSO or none.
    log.StartCache(true);
    if (kopie)
        kopie->StartCache(true);
    const auto verwerfe = [&] {
        log.EndCache(false);
        if (kopie)
            kopie->EndCache(false);
    };
    int n = 0;
    for (const QString &zeile : zeilen) {
        const QString key = TLabelListeGedrucktFkt::KeyAusZeile(zeile);
        if (key.isEmpty())
            continue;
        // A key that is not in the logbook is no error: the line is just not counted. The print
        // list is searched separately below, so it can be marked even then.
        if (log.FindWithHauptKeyStr(key)) {
            if (!log.setQSLRS(13, qsl, QChar())) {
                verwerfe();
                return scheitern(keinVermerk);
            }
            ++n;
        }
        if (kopie && kopie->FindWithHauptKeyStr(key) && !kopie->setQSLRS(13, qsl, QChar())) {
            verwerfe();
            return scheitern(keinVermerk);
        }
    }
    // The logbook is committed first. If that fails, the print list's cache is dropped too, so its
    // marks do not get ahead of the logbook.
    if (!log.EndCache(true)) {
        if (kopie)
            kopie->EndCache(false);
        return scheitern(keinVermerk);
    }
    // By now the logbook marks are stored, hence the separate message for this case.
    if (kopie && !kopie->EndCache(true))
        return scheitern(Sprachtext(QStringLiteral("Die QSL-Vermerke sind im Logbuch gesetzt, "
                                                   "in der Druckliste aber nicht.")));
    sammler.weitergeben();
    return n;
}

TLabelQSLVorschlagslisteCtrl::TLabelQSLVorschlagslisteCtrl(TdbProject *p, const QString &c,
                                                           int32_t nr, bool kopie, bool ja)
{
    initMitDaten(p, c, nr, kopie, ja);
}

TLabelQSLVorschlagslisteCtrl::~TLabelQSLVorschlagslisteCtrl() = default;

void TLabelQSLVorschlagslisteCtrl::initMitDaten(TdbProject *p, const QString &c, int32_t nr,
                                                bool kopie, bool ja)
{
    dbProject = p;
    call = c;
    qsonr = nr;
    mitQSOKopie = kopie;
    mitJa = ja;
    setupid = oSetups ? oSetups->getSetupAllg()->setupid : 0;
}

bool TLabelQSLVorschlagslisteCtrl::Execute(QStringList *keys)
{
    TLabelQSLVorschlagslisteCtrlRec R;
    const ToSetupQSL *qsl = oSetups ? oSetups->getQSL() : nullptr;
    R.esetzen_c = qsl ? qsl->QSLversenden[0] : QChar();
    // Without a project the character field is hidden as well.
    R.nichtvx = !dbProject || !qdprint::intern::familienProgrammName(dbProject->LogbuchProgramm());
    const TLabelQSLVorschlagslisteFkt &fkt = oLabelQSLVorschlagslisteFkt();
    fkt.ErstelleListe(dbProject, R.liste_ts_vorschlag, call, qsonr, R.esetzen_c, mitJa);
    // Nothing to offer: no window that claims further QSOs.
    if (R.liste_ts_vorschlag.isEmpty())
        return false;
    try {
        for (;;) {
            if (!qdprint::QSLVorschlagsFenster()(R, QSLDruck))
                return false;
            QString fehler;
            if (fkt.SetQSLs(R.liste_ts_ergebnis, dbProject, mitQSOKopie, R.esetzen_c, &fehler) >= 0)
                break;
            // Nothing marked: the list comes back as the user left it, to try again or cancel.
            qdlabel::LabelFehler()(Sprachtext(QStringLiteral("QSL-Vorschlag")), fehler);
            R.liste_ts_vorschlag =
                TLabelListeGedrucktFkt::MitHaken(R.liste_ts_vorschlag, R.liste_ts_ergebnis);
            R.liste_ts_ergebnis.clear();
        }
    } catch (const std::exception &) {
        // The window failed: nothing was marked, the move goes on without the suggestions.
        return false;
    }
    // Keys are appended, so entries already in the caller's list stay. OK without a tick adds
    // nothing and still answers true.
    if (keys)
        for (const QString &z : R.liste_ts_ergebnis)
            *keys << TLabelListeGedrucktFkt::KeyAusZeile(z);
    return true;
}

namespace qdprint {

bool QSLVorschlagAktiv(bool vx7)
{
    return vx7 && oSetups && oSetups->getQSL()->QSLVorschlag;
}

bool UebernehmeMitVorschlag(Tauswahlqso &a, QObject *sender, bool vx7)
{
    if (!QSLVorschlagAktiv(vx7) || !a.dbLabel || !a.dbQSOL || !a.dbQSOR)
        return false;
    // With a sender, the QSO comes from the selected row of the left list and is reloaded by its
    // reference. Without one, dbQSOL must already stand on the QSO to move.
    if (sender) {
        int ref = 0;
        if (!a.BrowLinks || !a.BrowLinks->GetRef(ref) || !a.dbQSOL->reloadRef(ref))
            return false;
    }
    const QString call = a.dbQSOL->LbGet(2);
    const int32_t nr = a.dbQSOL->LbGet(59).toInt();
    if (!oLabelQSLVorschlagslisteFkt().FindeEintraege(call, nr, *a.dbQSOL, a.dbLabel, false))
        return false;
    // Kept before the dialog runs, so that the starting QSO can be found again by key and not by a
    // record position that may have changed.
    const QString eigenerKey = a.dbQSOL->getHauptKeyStr();
    TLabelQSLVorschlagslisteCtrl ctrl(a.dbLabel, call, nr, false, false);
    QStringList keys;
    // OK without ticks ends here too, and the false leaves the plain move of the current QSO to
    // the caller.
    if (!ctrl.Execute(&keys) || keys.isEmpty())
        return false;
    if (a.dbQSOL->FindWithHauptKeyStr(eigenerKey))
        a.UebernehmeQSO(nullptr);
    // Each ticked QSO is made the current record before its move; a key that is no longer found is
    // passed over.
    for (const QString &k : keys)
        if (a.dbQSOL->FindWithHauptKeyStr(k))
            a.UebernehmeQSO(nullptr);
    return true;
}

} // namespace qdprint
