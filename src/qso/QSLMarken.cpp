/*
 * Maintains the QSL marks in the logbook fields of a QSO row and copies QSO rows between tables.
 * The mark methods read a field with LbGet, treat its letters as a set without regard to case,
 * write it back with LbSet and store the row with Change. A copy runs either through SQL, when
 * both tables are in SQLite, or through a record that is fitted to the logbook type before it is
 * added or changed.
 */
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOIntern.h"
#include "qso/dbQSO.h"

#include <memory>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

// Removes one occurrence, in upper or lower case, and leaves v alone if c is absent.
void entferneErstes(QString &v, QChar c)
{
    const qsizetype i = v.indexOf(c, 0, Qt::CaseInsensitive);
    if (i >= 0)
        v.remove(i, 1);
}

bool zweckIn(enumLbWas w, std::initializer_list<enumLbWas> l)
{
    for (enumLbWas x : l)
        if (x == w)
            return true;
    return false;
}

// Used length of an own-data record: its length-prefixed strings up to the last one that
// holds text, so that an empty field does not end the record.
int32_t eigeneLaenge(const TLogbuchQd &r)
{
    int pos = 0, ende = 0;
    for (int k = 0; k < kEigeneStringsMax && pos < kLBGroesse; ++k) {
        // The cast keeps lengths above 127 positive, and the cap keeps pos within the buffer.
        // Strings of 3, 0 and 2 bytes move pos to 4, 5 and 8; if only empty ones follow, ende
        // stays 8.
        const int n = std::min<int>(uint8_t(r.LB[pos]), kLBGroesse - pos - 1);
        pos += n + 1;
        if (n > 0)
            ende = pos;
    }
    return ende > 0 ? ende : 1;
}

} // namespace

// A program outside the family has no marks to set here, which counts as success; a missing
// project or missing settings count as failure.
bool TdbQSO::Label_LBSet_QSLw()
{
    if (!dbProjectFest)
        return false;
    const QString prog = dbProjectFest->LogbuchProgramm();
    if (prog == QLatin1String("OVADEX")) {
        LbSet(13, QStringLiteral("S"));
        return Change(eDBChangeStd);
    }
    if (!istFamilie(prog))
        return true;
    if (!oSetups)
        return false;
    const ToSetupQSL &q = *oSetups->getQSL();
    QString v = LbGet(13);
    const QChar druck = q.LastQSLsentDruck;
    // With S as the printed mark and "R,Q" as the list, "R" becomes "RS" and then "S". Each letter
    // of the list is a mark of its own, and QSLversenden[0] counts only while the list is empty.
    if (!druck.isNull() && !v.contains(druck, Qt::CaseInsensitive))
        v += druck;
    if (!q.sQSLversendenDruck.isEmpty()) {
        for (QChar c : q.sQSLversendenDruck)
            if (c != QLatin1Char(','))
                entferneErstes(v, c);
    } else if (!q.QSLversenden[0].isNull()) {
        entferneErstes(v, q.QSLversenden[0]);
    }
    LbSet(13, v);
    return Change(eDBChangeStd);
}

bool TdbQSO::setQSLRS(uint8_t Wert, QChar csetzen, QChar cloeschen)
{
    if (Wert != 12 && Wert != 13)
        return false;
    QString v = LbGet(Wert);
    // Clearing comes before setting, so a csetzen equal to cloeschen or to N is present at the
    // end. A null character means there is nothing to clear or set.
    if (!cloeschen.isNull())
        entferneErstes(v, cloeschen);
    entferneErstes(v, QLatin1Char('N'));
    if (!csetzen.isNull() && !v.contains(csetzen, Qt::CaseInsensitive))
        v += csetzen;
    LbSet(Wert, v);
    return Change(eDBChangeStd);
}

// This table is the target and db2 the source. For a QSO target the purpose of the source does not
// matter; a pair without a branch passes an empty wer on.
bool TdbQSO::CopyAddSQL(TdbQSO *db2, const QString &zusatz)
{
    if (TreiberTyp != eTreiberSQLite || !db2)
        return false;
    const enumLbWas a = eLbWas, b = db2->eLbWas;
    const auto award = {eLbFiEingereicht, eLbFiBestaetigt, eLbFiGesperrt};
    const auto dip = {eLbFiVorauswahl, eLbFiAuswahl};
    QString wer;
    if (a == eLbQSO || a == eLbQSO2)
        wer = QStringLiteral("QSO");
    else if (zweckIn(a, award) && b == eLbFiGesamt)
        wer = QStringLiteral("LOG2DIPEBG");
    else if (zweckIn(a, award) && zweckIn(b, dip))
        wer = QStringLiteral("DIP2DIPEBG");
    else if (zweckIn(a, dip) && b == eLbFiGesamt)
        wer = QStringLiteral("LOG2DIP");
    else if (zweckIn(a, dip) && zweckIn(b, award))
        wer = QStringLiteral("DIPEBG2DIP");
    return CopyAddSQLPrim(db2, wer, zusatz);
}

bool TdbQSO::CopyFrom(TdbBase *d, enumDBcopyWie wie, bool schnell, const QString &Zusatz,
                      bool MitProjectChange)
{
    if (!dbProjectFest || !d)
        return false;
    auto *dq = dynamic_cast<TdbQSO *>(d);
    auto *quelle = dynamic_cast<TdbQSOBase *>(d);
    const bool inListe = GetTyp() == eQSOQVX3 || GetTyp() == eQSOQVx3_2;
    const bool ausLogbuch = quelle && (quelle->GetTyp() == eQSOLVX3 || quelle->GetTyp() == eQSOLB6);
    // The row copy keeps the logbook's number only where the print list keys by it.
    TLLogbuch LL;
    dbProjectFest->getLL_(LL);
    const uint8_t T = LL.DateiTyp;
    const bool nrBleibt = !(inListe && ausLogbuch) || T == kDateiTypStandard;
    // A failed SQL copy returns false and is not retried by record. The counter is moved here
    // because this path does not go through Add. Zusatz and MitProjectChange have an effect only
    // on this path.
    if (wie == eDBcopyAdd && schnell && TreiberTyp == eTreiberSQLite &&
        d->getTreiberTyp() == eTreiberSQLite && dq && nrBleibt) {
        const bool r = CopyAddSQL(dq, Zusatz);
        if (r && HatZaehler() && zaehlerArt() != 0) {
            setzeZaehler(zaehler() + 1);
            if (MitProjectChange)
                speichereProject(eDBChangeFast);
        }
        return r;
    }
    if (!quelle)
        return false;
    // The record of an older ISAM table goes through the same modes as any other: a change
    // overwrites the current row, an add adds a row and counts it.
    auto r = std::make_unique<TLogbuchQd>(quelle->getRecVx3());
    // Taken before Clear, because this number goes into the new record below.
    const int32_t a = getAutore();
    if (wie == eDBcopyAdd)
        Clear();
    if (!(T == kDateiTypStandard && (GetTyp() == eQSOQVX3 || GetTyp() == eQSOQVx3_2)))
        r->autore = a;
    // A print-list row remembers its logbook QSO; a logbook row names none.
    if (inListe && ausLogbuch)
        r->LogNr = quelle->getAutore();
    else if (!inListe)
        r->LogNr = 0;
    // Other types keep the copied length. It has to be settled before setRec takes the record
    // over.
    if (T == kDateiTypDBase)
        r->LBLaenge = LL.Satzlaenge;
    else if (T == kDateiTypTrenn || T == kDateiTypFest)
        r->LBLaenge = textZeilenLaenge(*r);
    else if (T == kDateiTypEigene)
        r->LBLaenge = eigeneLaenge(*r);
    setRec(*r);
    switch (wie) {
    case eDBcopyAdd:
        return schnell ? Add(eDBAddFast, false) : Add(eDBAddStd, true);
    case eDBcopyAddFastChecked:
        return Add(eDBAddFastChecked, false);
    case eDBcopyChange:
        return Change(schnell ? eDBChangeFast : eDBChangeStd);
    // Stops after setRec: the record is filled, but neither Add nor Change is called.
    case eDBcopyPrim:
        return true;
    }
    return false;
}
