/*
 * Shows the records of one own data file in a browse panel and carries out new, change and delete
 * on them. ReInitBrow opens the file and gives the panel a table; the row texts and calculated
 * fields come from a second table object, made at first use, which loads each record by its
 * reference. Column widths are stored when the panel changes file and when the controller goes.
 * The record operations share one TEigDatenFkt object and open the file anew on each call, so
 * DateiNr must be set before them, as the qdlists functions at the end do.
 */
#include "lists/EigDatenListe.h"
#include "browse/DatenFenster.h"

#include "base/oMessages.h"
#include "browse/qvBrow.h"
#include "data/dbMeldung.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenEing.h"
#include "lists/ListenIntern.h"
#include "lists/dbEingabe.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOFeldFormat.h"
#include "qso/dbQSO.h"

// ---------------------------------------------------------------- browse controller

TEigDatenBrowCtrl::TEigDatenBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld,
                                     TqvForm *SkalForm_, enumbrLayoutInhalt ebrLayout)
    : TDatenBrowCtrl(Brow, Uebernahme, dbFeld, SkalForm_, ebrLayout)
{
    if (brow) {
        brow->OhneDrag = true;
        // the fields show each value as typed
        brow->OnCalcFields = [this](TDatenFenster &d) { DoBrowCalcFields(d); };
    }
}

// The widths are saved while panelTabelle still exists, since SaveBrowSettings does nothing
// without it. The calc callback holds this controller's address and is removed so that a panel
// living longer cannot call it.
TEigDatenBrowCtrl::~TEigDatenBrowCtrl()
{
    SaveBrowSettings();
    if (brow)
        brow->OnCalcFields = nullptr;
}

void TEigDatenBrowCtrl::ReInitBrow(int32_t nr)
{
    // Must come before DateiNr and panelTabelle change: the widths in the grid belong to the old
    // file and are stored under its number.
    SaveBrowSettings();
    // This table was built on the old file object and has to go before that file does.
    dbQSO6_EigeneDatenBuildrow.reset();
    // A table reads its file when it is closed: the old file stays until the panel's old table
    // is gone (the locals go in reverse order, also when InitBrowser throws).
    const std::unique_ptr<TdbProject> alteDatei = std::move(datei);
    const std::unique_ptr<TdbQSO> alteTabelle = std::move(panelTabelle);
    DateiNr = nr;
    datei = qdlists::eigDatei(nr);
    // With no file to show, the panel must not keep a pointer to the old table, which is freed on
    // return. A table that someone else gave the panel is left in place.
    if (!brow || !datei || datei->ImportDatei().isEmpty()) {
        if (brow && alteTabelle && brow->dbFeld == alteTabelle.get())
            brow->dbFeld = nullptr;
        return;
    }
    TLLogbuch ll;
    datei->getLL_(ll);
    // The stored sort key counts only within 1 to LBIndexe, otherwise sorting starts with key 1: a
    // stored 7 in a file with 5 indexes gives 1, a stored 3 stays 3.
    uint16_t start = 1;
    if (ll.LBAktSchluessel != 0 && ll.LBIndexe >= ll.LBAktSchluessel)
        start = ll.LBAktSchluessel;
    auto neu = std::make_unique<TdbQSO>(datei.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    brow->InitBrowser({.Tabelle = neu.get(),
                       .StKey = start,
                       .MitSuche = true,
                       .SkalForm = SkalForm,
                       .MitMax = true,
                       .MitHochrunter = true});
    // Until here panelTabelle is null, so SaveBrowSettings stores no widths for a panel whose
    // set-up has not finished.
    panelTabelle = std::move(neu);
}

// Each cell ends with a semicolon, and the row is filled up to the grid's column count: values a,
// b, c in a grid of 5 columns give "a;b;c;;;". A record that can no longer be loaded leaves the
// row empty.
void TEigDatenBrowCtrl::DoBrowBuildRow(RowRec &RR)
{
    RR.Row.clear();
    if (!datei)
        return;
    if (!dbQSO6_EigeneDatenBuildrow)
        dbQSO6_EigeneDatenBuildrow =
            std::make_unique<TdbQSO>(datei.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    TdbQSO &q = *dbQSO6_EigeneDatenBuildrow;
    if (!q.reloadRef(RR.Ref))
        return;
    TLLogbuch ll;
    datei->getLL_(ll);
    TLogbuchQd satz = q.getRecVx3();
    const TQSOProjekt projekt = QSOProjektAus(*datei);
    int zellen = 0;
    for (int i = 1; i <= ll.LBIndexe; ++i, ++zellen)
        RR.Row += LbGetFormat(projekt, TQSOSatz{&satz, nullptr}, i, false) + QLatin1Char(';');
    const int spalten = brow ? brow->GridColCount() : 0;
    for (; zellen < spalten; ++zellen)
        RR.Row += QLatin1Char(';');
}

void TEigDatenBrowCtrl::DoBrowCalcFields(TDatenFenster &DataSet)
{
    if (!datei || (brow && brow->sperrecalcfields))
        return;
    if (!dbQSO6_EigeneDatenBuildrow)
        dbQSO6_EigeneDatenBuildrow =
            std::make_unique<TdbQSO>(datei.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    TdbQSO &q = *dbQSO6_EigeneDatenBuildrow;
    if (!q.reloadRef(int32_t(DataSet.RowID())))
        return;
    TLogbuchQd satz = q.getRecVx3();
    const TQSOProjekt projekt = QSOProjektAus(*datei);
    // Runs over the highest possible column number, not the file's own count; names the window
    // does not have, and fields not marked as calculated, are passed over.
    for (int i = 1; i <= qdlists::kMaxEigSpalten; ++i) {
        const QString name = QStringLiteral("Fe%1.").arg(i);
        const int k = DataSet.FieldIndex(name);
        if (k >= 0 && DataSet.Fields[k].berechnet)
            DataSet.SetzeWert(name, LbGetFormat(projekt, TQSOSatz{&satz, nullptr}, i, false));
    }
}

void TEigDatenBrowCtrl::DoBrowSetHeaderFooter()
{
    if (!brow)
        return;
    const qdlists::TEigDatenKopf k = qdlists::eigDatenKopf(DateiNr);
    brow->SetHeaderFooter(k.Ueberschrift, QString(), TCol2key{}, TbrFormat{}, k.Felder);
}

QStringList TEigDatenBrowCtrl::sortListe(int32_t nr)
{
    return QStringList{QStringLiteral("Erstellungsnummer")} + qdlists::eingabeSpaltenNamen(nr);
}

void TEigDatenBrowCtrl::DoBrowInitSortList()
{
    if (!brow)
        return;
    brow->Sortlistitemsclear();
    for (const QString &s : sortListe(DateiNr))
        brow->SortlistItemsadd(s);
}

// List positions count from 0, keys from 1: "Erstellungsnummer" at 0 gives key 1, the first field
// caption gives 2. No choice (-1) gives 0. The key range arguments stay as they came.
int TEigDatenBrowCtrl::DoBrowSortList2Key(int i, TBrowKeyStr &, TBrowKeyStr &)
{
    return i >= 0 ? i + 1 : 0;
}

// The base class is told of success even after a cancelled input; as there is no new record then,
// the current row's reference takes its place.
void TEigDatenBrowCtrl::NachNeu(bool ok, int aref)
{
    if (!ok && brow)
        aref = brow->GetCurrentDatRef();
    TDatenBrowCtrl::NachNeu(true, aref);
}

void TEigDatenBrowCtrl::NachAendern(bool, int aref)
{
    TDatenBrowCtrl::NachAendern(true, aref);
}

void TEigDatenBrowCtrl::SaveBrowSettings()
{
    if (!brow || DateiNr <= 0 || !panelTabelle)
        return;
    // Entry i is the i-th column after the fixed ones, as DoBrowColWidths hands it back.
    QList<int> breiten;
    // With 1 fixed column out of 4, i runs from 1 to 3 and reads grid columns 1 to 3.
    const int fest = brow->GridFixedCols();
    const int n = brow->GridColCount();
    for (int i = 1; i <= n - fest; ++i)
        breiten << brow->GridColWidths(fest + i - 1, false, false);
    qdlists::speichereEigDatenSpaltenbreiten(DateiNr, breiten);
}

int16_t TEigDatenBrowCtrl::DoBrowColWidths(int i)
{
    return datei ? qdlists::eigDatenSpaltenbreite(*datei, i) : 0;
}

// ---------------------------------------------------------------- operations

TEigDatenFkt &oEigDatenFkt()
{
    static TEigDatenFkt f;
    return f;
}

// Only tests whether the file can be had; the object is dropped at once, and each operation opens
// its own. Close therefore has nothing to release.
bool TEigDatenFkt::Open()
{
    return qdlists::eigDatei(DateiNr) != nullptr;
}

void TEigDatenFkt::Close() {}

bool TEigDatenFkt::Aendern(int32_t aref, QWidget *aowner)
{
    auto p = qdlists::eigDatei(DateiNr);
    if (!p || p->ImportDatei().isEmpty())
        return false;
    // Declared before the controller, which works on q by pointer, so q outlives it.
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    if (!q.reloadRef(aref))
        return false;
    TEigDatenEingCtrl c;
    c.Init(aowner, DateiNr, &q, false, oProjecte ? oProjecte->getAktLabel() : nullptr);
    return c.Execute();
}

bool TEigDatenFkt::Neu(int32_t &aref, QWidget *aowner)
{
    auto p = qdlists::eigDatei(DateiNr);
    if (!p || p->ImportDatei().isEmpty())
        return false;
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    TEigDatenEingCtrl c;
    c.Init(aowner, DateiNr, &q, true, oProjecte ? oProjecte->getAktLabel() : nullptr);
    const bool ok = c.Execute();
    // aref is written only after a completed input; on cancel the caller's value stays.
    if (ok)
        aref = q.getWorkRefNr();
    return ok;
}

bool TEigDatenFkt::Loeschen(const QStringList &TS)
{
    if (TS.isEmpty())
        return false;
    const QString frage = TS.size() > 1 ? QStringLiteral("alle selektierten Einträge löschen?")
                                        : QStringLiteral("Eintrag löschen?");
    if (!oMessages().qvJaNeinFrage(QString(), qdlistenintern::sicherheitsabfrage(), frage, true))
        return false;
    // A failing disk fails the opening of the file as it fails the deletes: told once below.
    qddata::DbMeldungenHalten oeffnen;
    auto p = qdlists::eigDatei(DateiNr);
    if (!p || p->ImportDatei().isEmpty()) {
        // Without a file no delete follows that could report the cause, so the held messages are
        // let out here.
        oeffnen.weitergeben();
        return false;
    }
    TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
    const bool ok = qdlistenintern::loescheSaetze(q, TS);
    if (ok)
        oeffnen.weitergeben();
    else
        oeffnen.verwerfen();
    return ok;
}

namespace qdlists {

// The overload taking the hooks comes from the base class; the using lines in the header keep it
// visible beside the overrides.
bool eigDatenNeu(int32_t nr, QWidget *aowner, TDatenBrowCtrl *ctrl)
{
    qdlistenintern::BrowHooks h(ctrl);
    oEigDatenFkt().DateiNr = nr;
    return oEigDatenFkt().Neu(aowner, &h);
}

bool eigDatenAendern(int32_t nr, QWidget *aowner, TDatenBrowCtrl *ctrl)
{
    qdlistenintern::BrowHooks h(ctrl);
    oEigDatenFkt().DateiNr = nr;
    return oEigDatenFkt().Aendern(aowner, &h, -1);
}

bool eigDatenLoeschen(int32_t nr, TDatenBrowCtrl *ctrl)
{
    qdlistenintern::BrowHooks h(ctrl);
    oEigDatenFkt().DateiNr = nr;
    return oEigDatenFkt().Loeschen(&h, -1);
}

} // namespace qdlists
