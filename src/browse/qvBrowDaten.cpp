// The panel's data window: set-up for a table, record access, current row, header and footer.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

// Null until both a page browser and a table exist, so it is also null while initBrowserSchritte
// replaces the page browser. The methods below treat null as "no list" and return early or with a
// neutral value.
TdbTreiber *TqvBrow::TabellenTreiber() const
{
    return PBrowser && dbFeld ? dbFeld->getDB() : nullptr;
}

// The order matters for the string grid: iAktueller calls GetCurrentRec, which loads the current
// row into the work record, and only then does the work reference belong to that row. The other
// engines report the reference themselves. On false, refnr is 0.
bool TqvBrow::GetRef(int &refnr)
{
    refnr = 0;
    TdbTreiber *tr = TabellenTreiber();
    if (!tr || !iAktueller())
        return false;
    if (getBrowTyp() == eBrowTypStringgrid)
        refnr = tr->trGetWorkRefNr();
    else
        refnr = GetCurrentDatRef();
    return true;
}

// Key and reference are both read from the driver's work record, so they describe the same record.
// Both outputs are emptied first; a false result never leaves old values in them.
bool TqvBrow::GetKeyAndRef(TBrowKeyStr &keystr_, int &refnr)
{
    keystr_.clear();
    refnr = 0;
    TdbTreiber *tr = TabellenTreiber();
    if (!tr || !iAktueller())
        return false;
    keystr_ = tr->trBuildkeywithnumber(GetCurrentKeyNr());
    refnr = tr->trGetWorkRefNr();
    return true;
}

void TqvBrow::SperreNachUebernahme()
{
    if (PBrowser)
        PBrowser->SperreNachUebernahme = true;
}

// An OnDatensatz_Loeschen handler replaces everything after the Before_Loesch check: the question,
// the deletion and the repositioning are then up to the handler. Otherwise the order is: remember
// the position, ask, delete, move on.
void TqvBrow::iLoeschen_Datensatz()
{
    if (!iAktueller() || !Before_Loesch())
        return;
    if (OnDatensatz_Loeschen) {
        OnDatensatz_Loeschen();
        return;
    }
    TdbTreiber *tr = TabellenTreiber();
    // The list stands afterwards on the first row after the current one in key order.
    const QString altKey = tr ? tr->trBuildkeywithnumber(GetCurrentKeyNr()) : QString();
    // Key and reference are taken before the deletion, because afterwards the record can no longer
    // supply them.
    const int32_t altRef = GetCurrentDatRef();
    const QString frage = QStringLiteral("Löschen \"") + Loesch_Feld() + QLatin1Char('"');
    if (!oMessages().qvJaNeinFrage(QString(), QStringLiteral("Sicherheitsabfrage"), frage, true))
        return;
    const bool geloescht = Datensatz_Loeschen();
    if (!tr)
        return;
    // "Delete and move to the next row" also answers false when the record is gone but no row
    // follows it; only a record still there means nothing was deleted.
    if (!geloescht && (altRef <= 0 || tr->trFindByRef(altRef)))
        return;
    // The key and reference of the deleted row serve only as a starting point: eBrowRefNaechste
    // asks for the row that follows them, and the update is forced because the table has changed.
    SetAndUpdateBrowserEx(altKey, altRef, eBrowRefNaechste, true);
    UpdateBrowserScreen();
    update();
}

// Passes an empty parameter list, so the parameters of an earlier filter are dropped and not
// combined with the new text.
void TqvBrow::SetFDFilter(const QString &Filter, bool NoCase)
{
    SetFDFilter(Filter, NoCase, {});
}

// Only stores the three values; nothing is read again here.
void TqvBrow::SetFDFilter(const QString &Filter, bool NoCase,
                          const QVector<QPair<QString, QString>> &Parameter)
{
    FDFilter = Filter;
    FilterNoCase = NoCase;
    FDFilterParameter = Parameter;
}

// Takes ownership of both objects. Without a browser it returns false and the previous browser and
// driver stay in place, while the ATreiber passed in is destroyed with the call.
bool TqvBrow::ConnectLowBrowser(std::unique_ptr<TKBrowser> ABrowser,
                                std::unique_ptr<KBrowserTreiber> ATreiber, const QString &AHeader,
                                const QString &AFooter)
{
    lwFInitDone = false;
    if (!ABrowser)
        return false;
    // The old browser goes before its driver is replaced, since a page browser works through the
    // driver it was built on.
    PBrowser.reset();
    PBrowserTreiber = std::move(ATreiber);
    PBrowser = std::move(ABrowser);
    lwHeader = AHeader;
    lwFooter = AFooter;
    Reinit();
    lwFInitDone = true;
    return true;
}

// The key number lives in the page browser whichever engine draws the rows; 0 means there is no
// page browser.
int TqvBrow::GetCurrentKeyNr() const
{
    return PBrowser ? PBrowser->KeyNr : 0;
}

// The value must fit into 16 bits, as higher bits are cut off by the cast. The call has no effect
// while the page browser may not be called.
void TqvBrow::SetKeyNr(int Value)
{
    if (CanCallLowBrowser())
        PBrowser->KeyNr = uint16_t(Value);
}

// Sets the bounds of the page browser only; the rows on screen are not read again here.
void TqvBrow::SetLowHighKey(const TBrowKeyStr &ALowKey, const TBrowKeyStr &AHighKey)
{
    if (!CanCallLowBrowser())
        return;
    PBrowser->LowKey_ = ALowKey;
    PBrowser->HighKey_ = AHighKey;
}

TBrowKeyStr TqvBrow::GetCurrentKeyStr() const
{
    return CanCallLowBrowser() ? PBrowser->GetCurrentKeyStr() : TBrowKeyStr();
}

// The string grid's reference comes from the page browser, that of the other engines from the
// serving engine. 0 stands for no reference, which is why iLoeschen_Datensatz tests for altRef <=
// 0.
int32_t TqvBrow::GetCurrentDatRef() const
{
    if (!CanCallLowBrowser())
        return 0;
    if (getBrowTyp() == eBrowTypStringgrid)
        return PBrowser->GetCurrentDatRef_();
    BrowEngine *e = serving();
    return e ? e->GetCurrentDatRef() : 0;
}

int TqvBrow::GetCurrentRec()
{
    BrowEngine *e = serving();
    return e ? e->GetCurrentRec() : KBrNichts;
}

// Besides answering, this makes the string grid load its current row into the work record through
// GetCurrentRec; GetRef and GetKeyAndRef depend on that. The record count is asked first, and only
// for drivers other than SQLite, so an empty table ends the check early.
bool TqvBrow::iAktueller()
{
    TdbTreiber *tr = TabellenTreiber();
    if (!tr)
        return false;
    if (BrowTreiberTyp != eTreiberSQLite && tr->trUsedRecs() <= 0)
        return false;
    return GetCurrentRec() == 0;
}

// Turns a reference into a key plus reference and leaves the positioning to SetAndUpdateBrowserEx.
// A positive reference is looked up first, so that the key is built from that record.
void TqvBrow::SetAndUpdateBrowser(int32_t NewRef, enumBrowRefMode RefMode, bool updateerzwingen)
{
    if (!PBrowser)
        return;
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowser in"));
    if (TdbTreiber *tr = TabellenTreiber()) {
        QString key;
        if (NewRef <= 0) {
            // Reference 0 with eBrowRefExakt means the record now in the work record, so its key
            // is used. In the other cases the key stays empty: -1 with eBrowRefExakt, for example,
            // passes on an empty key and reference 0.
            if (NewRef == 0 && RefMode == eBrowRefExakt)
                key = tr->trBuildkeywithnumber(GetCurrentKeyNr());
            NewRef = 0;
        } else {
            tr->trFindByRef(NewRef);
            key = tr->trBuildkeywithnumber(GetCurrentKeyNr());
        }
        SetAndUpdateBrowserEx(key.left(kSchnellsucheZeichen), NewRef, RefMode, updateerzwingen);
    }
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowser out"));
}

// Positions every engine that exists, not just the serving one. RefMode and updateerzwingen reach
// only the two DB engines; the string grid is called with eBrowRefExakt and no forced update.
void TqvBrow::SetAndUpdateBrowserEx(const QString &NewKeyStr, int32_t NewRef,
                                    enumBrowRefMode RefMode, bool updateerzwingen)
{
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowserEx in"));
    ResizePrim();
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, eBrowRefExakt, false);
    if (BrowDBGridCtrl)
        BrowDBGridCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, RefMode, updateerzwingen);
    if (BrowDBListeCtrl)
        BrowDBListeCtrl->SetAndUpdateBrowserEx(NewKeyStr, NewRef, RefMode, updateerzwingen);
    ResizePrim();
    trace(QStringLiteral("TqvBrow.SetAndUpdateBrowserEx out"));
}

// Ignored while sperreheaderfooter is set, as it is during InitSortList in the set-up; the header
// and footer of that moment are then left as they are.
void TqvBrow::SetHeaderFooter(const QString &AHeader, const QString &AFooter,
                              const TCol2key &col2key, const TbrFormat &brFormat_,
                              const QString &sFelder)
{
    if (sperreheaderfooter)
        return;
    QString header = AHeader;
    if (brLayout == ebrLayoutKurz)
        header = ohneKlammerteile(header);
    SetHeaderFooterPrim(header, AFooter, 1, col2key, brFormat_, sFelder, false,
                        !keineAktualisierung_bei_wechslesortierung);
    if (!TabellenTreiber())
        return;
    // Remembered before Reinit, which computes the page size anew; the comparison below needs the
    // old value.
    const int vorher = BrowStringGridCtrl ? BrowStringGridCtrl->_lwFullPage : 0;
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    if (getBrowTyp() == eBrowTypStringgrid && BrowStringGridCtrl) {
        const uint16_t jetzt = BrowStringGridCtrl->_lwFullPage;
        // Fits the page browser's page to the new row count. From 20 to 15 rows it calls
        // HShrinkPage with 15; from 15 to 20, or with an unchanged 20, it calls HExpandPage with
        // 20.
        if (jetzt < vorher)
            PBrowser->HShrinkPage(*BrowStringGridCtrl, jetzt);
        else
            PBrowser->HExpandPage(*BrowStringGridCtrl, jetzt);
        UpdateBrowserScreen();
    }
}

void TqvBrow::SetHeaderFooterPrim(const QString &AHeader, const QString &AFooter, int Start,
                                  const TCol2key &col2key, const TbrFormat &brFormat_,
                                  const QString &sFelder, bool updateerzwingen,
                                  bool aktualisierebrowser)
{
    BrowEngine *e = serving();
    if (!e)
        return;
    // The engines take the texts as bytes, one per character; characters outside Latin-1 do not
    // survive the conversion.
    const QByteArray h = AHeader.toLatin1();
    const QByteArray f = AFooter.toLatin1();
    if (e == BrowStringGridCtrl.get())
        e->SetHeaderFooterPrim(h, f, Start, col2key, brFormat_, sFelder, false, false);
    else
        e->SetHeaderFooterPrim(h, f, Start, col2key, brFormat_, sFelder, updateerzwingen,
                               aktualisierebrowser);
}

// Finds the sort list entry belonging to a column by comparing key numbers; -1 if the layout is
// not the long one, the column has no key or no entry selects it. The string grid's columns are
// shifted by one: acol 2 looks at brCol2Key[3] there and at brCol2Key[2] for the other engines.
int TqvBrow::GetCol2KeyVis(int acol)
{
    if (brLayout != ebrLayoutLang)
        return -1;
    if (getBrowTyp() == eBrowTypStringgrid)
        ++acol;
    const uint8_t key = brCol2Key[acol];
    if (key == 0)
        return -1;
    // SortList2Key is called here only to compare, so its side effects are switched off for the
    // loop. The previous value is restored, not simply false, so that a caller which had already
    // set the flag keeps it.
    const bool alt = SortList2KeyOhneAction;
    SortList2KeyOhneAction = true;
    int ergebnis = -1;
    for (int i = 0; i < SortListItemsCount(); ++i) {
        TBrowKeyStr l, h;
        if (SortList2Key(i, l, h) == key) {
            ergebnis = i;
            break;
        }
    }
    SortList2KeyOhneAction = alt;
    return ergebnis;
}

// True for the column whose key is the current one; acol 0 is compared through brCol2Key[1]. An
// empty sort list gives false.
bool TqvBrow::GetCol2CurKeyVis(int acol) const
{
    if (brLayout != ebrLayoutLang || SortListItemsCount() < 1)
        return false;
    return brCol2Key[acol + 1] == GetCurrentKeyNr();
}

// The handler is asked here too, for callers that do not come through iLoeschen_Datensatz, which
// has already returned when a handler exists.
bool TqvBrow::Datensatz_Loeschen()
{
    if (OnDatensatz_Loeschen)
        return OnDatensatz_Loeschen();
    TdbTreiber *tr = TabellenTreiber();
    return tr && tr->trLoesche(true, GetCurrentKeyNr(), QString());
}

// Sets the panel up for a table: options, table and layout first, then the visibility of the
// engines' controls, then the numbered steps of initBrowserSchritte. It returns true or throws;
// inInitBrowser and StartOhneAktualisierung are reset in both cases, so the latter holds for one
// set-up only.
bool TqvBrow::InitBrowser(const TBrowInitOptionen &o)
{
    MitSuche = o.MitSuche;
    MitMax = o.MitMax;
    MitHochrunter = o.MitHochrunter;
    BrowID = o.BrowID;
    SkalForm = o.SkalForm;
    inInitBrowser = true;
    // Without a table in the options, the table of an earlier call is kept and only its driver
    // type is read again.
    if (o.Tabelle) {
        BrowTreiberTyp = o.Tabelle->getTreiberTyp();
        dbFeld = o.Tabelle;
    } else if (dbFeld) {
        BrowTreiberTyp = dbFeld->getTreiberTyp();
    }

    lese_aus_registry(BrowID, RegArr);

    // Checks that the current layout is among the views on offer, taken from the menu if there is
    // one, else from the combo box. If it is missing, the layout of the first view takes its
    // place; with no views at all brLayout stays unchanged.
    if (!o.KeinTestbrlayout) {
        QStringList ansichten;
        if (AnsichtMenu) {
            for (QAction *a : AnsichtMenu->actions())
                ansichten << a->text();
        } else {
            for (int i = 0; i < comboBoxAnsicht->count(); ++i)
                ansichten << comboBoxAnsicht->itemText(i);
        }
        bool gefunden = false;
        for (const QString &s : ansichten) {
            enumbrLayoutInhalt l;
            if (layoutVonAnsicht(s, l) && l == brLayout)
                gefunden = true;
        }
        if (gefunden) {
            SetbrLayout(brLayout);
        } else if (!ansichten.isEmpty()) {
            enumbrLayoutInhalt l;
            if (layoutVonAnsicht(ansichten.first(), l))
                brLayout = l;
        }
    }

    // Asked only now, because the layout chosen above decides the engine: the painted list serves
    // only the list layouts. forceeditormodus shows the string grid and hides both DB engines
    // whatever the type.
    const enumBrowTyp typ = getBrowTyp();
    if (BrowStringGridCtrl && BrowStringGridCtrl->DBControl)
        BrowStringGridCtrl->DBControl->setVisible(typ == eBrowTypStringgrid || forceeditormodus);
    if (BrowDBGridCtrl && BrowDBGridCtrl->DBControl)
        BrowDBGridCtrl->DBControl->setVisible(typ == eBrowTypDBGrid && !forceeditormodus);
    if (BrowDBListeCtrl && BrowDBListeCtrl->DBControl)
        BrowDBListeCtrl->DBControl->setVisible(typ == eBrowTypDBliste && !forceeditormodus);
    if (auto *liste = BrowDBListeCtrl && BrowDBListeCtrl->DBControl
                          ? qobject_cast<TqvPaintPanel *>(BrowDBListeCtrl->DBControl)
                          : nullptr)
        liste->ThemaMusterID = brThemaMusterID;
    // isHidden tells whether the control itself was hidden. isVisible would also be false while
    // the surrounding window is not shown yet, and the header panel would then stay hidden.
    DBListeHeaderPanel->setVisible(BrowDBListeCtrl && BrowDBListeCtrl->DBControl &&
                                   !BrowDBListeCtrl->DBControl->isHidden());

    QString marke;
    // marke is filled by reference and names the step reached when an exception arrives. The
    // message carries only this mark, not the text of the original exception.
    try {
        initBrowserSchritte(o.Tabelle ? o.Tabelle : dbFeld, o, marke);
    } catch (...) {
        inInitBrowser = false;
        StartOhneAktualisierung = false;
        throw EConstructorInvalid(
            (QStringLiteral("Fehler beim Erstellen der Liste! (") + marke + QLatin1Char(')'))
                .toStdString());
    }
    GridSetFontSettingsX(QString(), 0, 0);
    inInitBrowser = false;
    StartOhneAktualisierung = false;
    ausrichten();
    return true;
}

// The order of the steps is binding: open the tables, build the page browser, attach the data
// windows, compute the page, then sorting, views and colours. A failure up to the attaching of the
// data windows calls Entf_brDats; later exceptions pass straight to InitBrowser.
void TqvBrow::initBrowserSchritte(TdbBase *tabelle, const TBrowInitOptionen &o, QString &marke)
{
    marke = QStringLiteral("FNr 1");
    if (!Init_brDats()) {
        Entf_brDats();
        throw std::runtime_error("Fehler beim Öffnen der Datenbanken!");
    }
    marke = QStringLiteral("FNr 2");
    TdbTreiber *tr = tabelle ? tabelle->getDB() : nullptr;
    if (!tr) {
        Entf_brDats();
        throw std::runtime_error("ungültiger Treiber");
    }
    marke = QStringLiteral("FNr 4");
    try {
        // The old page browser goes first; it reads through tables that are set up anew.
        lwFInitDone = false;
        PBrowser.reset();
        PBrowserTreiber.reset();
        // Both objects are built as locals first, so if the TKBrowser constructor throws, the
        // members are still empty. Moving the driver afterwards does not disturb the browser's
        // reference to it, as only the pointer changes hands.
        std::unique_ptr<KBrowserTreiber> treiber = SeitenTreiberFabrik()(*tr);
        auto browser =
            std::make_unique<TKBrowser>(*treiber, 1, 250, o.StKey, o.LowKey, o.HighKey, false);
        PBrowserTreiber = std::move(treiber);
        PBrowser = std::move(browser);
        // Must follow the assignment of PBrowser: the data windows are set up for the current key,
        // which GetCurrentKeyNr reads from it. Each DB engine that exists is set up, not only the
        // serving one.
        if (BrowTreiberTyp == eTreiberSQLite) {
            if (BrowDBGridCtrl)
                BrowDBGridCtrl->InitDataSource(o.ReinitFields);
            if (BrowDBListeCtrl)
                BrowDBListeCtrl->InitDataSource(o.ReinitFields);
        }
    } catch (...) {
        // Dismantled in reverse order of construction: browser, driver, then the tables below
        // them.
        PBrowser.reset();
        PBrowserTreiber.reset();
        Entf_brDats();
        throw;
    }
    marke = QStringLiteral("FNr 5");
    marke = QStringLiteral("FNr 6");
    if (!lwFInitDone) {
        Reinit();
        lwFInitDone = true;
    }
    marke = QStringLiteral("FNr 7");
    CloseFrage = false;
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    marke = QStringLiteral("FNr 8");
    // Needs the page size from Reinit. With 20 rows per page and one fixed row, the grid gets 22
    // rows.
    if (BrowStringGridCtrl)
        BrowStringGridCtrl->SetRowCount(BrowStringGridCtrl->_lwFullPage +
                                        BrowStringGridCtrl->FixedRows() + 1);
    marke = QStringLiteral("FNr 9");
    if (getBrowTyp() != eBrowTypDBliste)
        Reinit();
    marke = QStringLiteral("FNr 10");
    update();
    marke = QStringLiteral("FNr 11");
    Wechsle_Sortierung(!StartOhneAktualisierung);
    marke = QStringLiteral("FNr 12");
    // Keeps SetHeaderFooter from acting while the sort list is filled. The lock is also released
    // on an exception; otherwise header and footer could not be changed afterwards.
    sperreheaderfooter = true;
    try {
        InitSortList();
    } catch (...) {
        sperreheaderfooter = false;
        throw;
    }
    sperreheaderfooter = false;
    marke = QStringLiteral("FNr 13");
    InitAnsicht();
    // With fewer than two views there is nothing to choose, so the selection is disabled; with
    // exactly one, its text is emptied as well.
    if (AnsichtItemsCount() < 2)
        SetAnsichtEnabled(false);
    if (AnsichtItemsCount() == 1)
        SetAnsichtItem(QString());
    marke = QStringLiteral("FNr 14");
    // The flag marks the clearing as a change made by the program, not input in the search field.
    Suchfelddontchange = true;
    eSuchFeld->clear();
    Suchfelddontchange = false;
    marke = QStringLiteral("FNr 15");
    SetSortlistItemIndex(-1);
    marke = QStringLiteral("FNr 16");
    if (comboboxSortList->isEditable())
        comboboxSortList->setEditText(QStringLiteral("Sortierung"));
    marke = QStringLiteral("FNr 17");

    const QColor zelle = alsFarbe(
        oLayoutBasis().ColorSwitch_gc(0xEEEEEE, QStringLiteral("Grid"), QStringLiteral("Zelle")));
    // Skips engines that do not exist or have no control yet, since DBControl is null before
    // InitBrow. The string grid is coloured whatever the type, the DB engines only when they
    // serve.
    auto faerbe = [&](BrowEngine *e) {
        if (!e || !e->DBControl)
            return;
        QPalette pal = e->DBControl->palette();
        pal.setColor(QPalette::Base, zelle);
        pal.setColor(QPalette::Text, Qt::black);
        e->DBControl->setPalette(pal);
    };
    faerbe(BrowStringGridCtrl.get());
    // Both of the panel's scroll bars belong to the string grid; the DB grid uses the vertical one
    // only, the painted list and the list view neither.
    switch (getBrowTyp()) {
    case eBrowTypDBGrid:
        faerbe(BrowDBGridCtrl.get());
        VertScrollBar->show();
        HorizScrollBar->hide();
        break;
    case eBrowTypDBliste:
        faerbe(BrowDBListeCtrl.get());
        VertScrollBar->hide();
        HorizScrollBar->hide();
        break;
    case eBrowTypListView:
        VertScrollBar->hide();
        HorizScrollBar->hide();
        break;
    case eBrowTypStringgrid:
        VertScrollBar->show();
        HorizScrollBar->show();
        break;
    }
}
