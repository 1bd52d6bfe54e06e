/*
 * Prints the rows of a list browser, either the marked ones or those within a from-to range, and
 * runs the dialog that asks for the range. The controller fills the form from the iterator; the
 * form's print button calls back into the controller, which writes the bounds into the iterator
 * and starts the print routine while the dialog is still open. The routine fetches its rows
 * through Erste, Check and Naechste, which need Init first. Progress returns to the form by a
 * callback, whose cancel flag stops the run.
 */
#include "tools/ToolsListeDrucken.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "browse/KBrowser.h"
#include "browse/qvBrow.h"
#include "data/dbbase.h"
#include "platform/codepage.h"
#include "label/druck/PrintSS.h"
#include "print/DruckerWahlForm.h"
#include "projects/dbProjectSpalten.h"
#include "qso/dbQSO.h"
#include "tools/ToolsFkt.h"
#include "tools/ToolsIntern.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvDatum.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <exception>
#include <utility>

// --- Iterator

TZDVonBis::TZDVonBis() = default;

// The run may have moved the browser's own table, since dbObject can be its dbFeld, so the display
// is refreshed when the iterator goes.
TZDVonBis::~TZDVonBis()
{
    if (brow && browWache)
        browWache->UpdateBrowserScreen();
}

// Check asks here for the value to compare when no QSO field is set (PVBConst 0). The empty text
// lies below a non-blank lower bound and above no upper bound; the 0 of the two methods below acts
// likewise for positive bounds.
QString TZDVonBis::getRefString(int32_t)
{
    return QString();
}

int32_t TZDVonBis::getRefLong(int32_t)
{
    return 0;
}

int32_t TZDVonBis::getRefDate(int32_t)
{
    return 0;
}

// Whether rows are marked is read once, here. From then on MitSelect makes Erste and Naechste walk
// the marked rows and Check leave out the keys and bounds.
void TZDVonBis::Init(TqvBrow *abrow, TdbProject *adbProject, TdbBase *adbObject,
                     const QString &header)
{
    brow = abrow;
    browWache = abrow;
    dbProject = adbProject;
    dbObject = adbObject;
    browheader = header;
    MitSelect = brow && brow->internselect_markiert();
}

// The table that the run steps through. With a QSO field set it is null until Erste has created
// dbQSO, so callers test the result.
TdbBase *TZDVonBis::gelaufen() const
{
    return PVBConst != 0 ? static_cast<TdbBase *>(dbQSO.get()) : dbObject;
}

// A step over marked rows is made by the browser, so the other tables are brought to the record
// its dbFeld stands on. dbObject is left alone when it is that same table.
void TZDVonBis::ladeMarke()
{
    const int ref = brow->dbFeld ? brow->dbFeld->getWorkRefNr() : 0;
    if (dbObject && dbObject != brow->dbFeld)
        dbObject->reloadRef(ref);
    if (dbQSO)
        dbQSO->reloadRef(ref);
}

// Builds the key text that Erste jumps to: the fixed prefix LKey, then the lower bound in the form
// that the table's driver uses. It is empty when there is neither prefix nor bound.
QString TZDVonBis::suchText(TdbBase &t) const
{
    const bool isam = t.getTreiberTyp() == eTreiberIsam;
    const QString op = t.sqlTrenner();
    const QString &L = LKey;
    QString s;
    switch (VBTyp) {
    case eVonBisString:
        if (VStr.isEmpty() && L.isEmpty())
            return QString();
        s = L.isEmpty() ? VStr : L + op + VStr;
        // Laenge counts for the whole text, prefix and separator included, and a longer text is
        // cut: with Laenge 4 and no prefix, "AB" gets two blanks and "ABCDEF" becomes "ABCD".
        s = s.leftJustified(Laenge, QLatin1Char(' '), true);
        return s;
    case eVonBisLong:
        if (Vlong == 0 && L.isEmpty())
            return QString();
        s = oStrings().link2KeyStr(Vlong, isam);
        return L.isEmpty() ? s : L + op + s;
    case eVonBisDate:
        if (VDate <= 0 && L.isEmpty())
            return QString();
        // An ISAM key holds the date as sort text directly behind the prefix. The other drivers
        // take the plain number behind prefix and separator, or the yyyymmdd text when there is no
        // prefix.
        if (isam)
            return L + oDates().DateToSortString(VDate, true);
        if (!L.isEmpty())
            return L + op + QString::number(VDate);
        return oDates().DateToDateString(VDate, QStringLiteral("yyyymmdd"));
    case eVonBisNone:
        break;
    }
    return QString();
}

// Common to Erste and Naechste, which pass the browser's method for the first or next marked row.
// False means that no such row is left or there is no browser.
bool TZDVonBis::markeSchritt(bool (TqvBrow::*schritt)())
{
    if (!brow || !(brow->*schritt)())
        return false;
    if (brow->internselect_getDBFeld())
        ladeMarke();
    return true;
}

bool TZDVonBis::Erste()
{
    // Created on the first run and then kept. This comes before the branch for marked rows because
    // ladeMarke reloads dbQSO as well.
    if (PVBConst != 0 && !dbQSO)
        dbQSO = std::make_unique<TdbQSO>(dbProject, eLbLog, eDBFlushNein, eTreiberSQLite, false);
    if (MitSelect)
        return markeSchritt(&TqvBrow::internselect_erste);
    GKN = brow ? brow->GetCurrentKeyNr() : 0;
    if (GKN == 19 && PVBConst == 59)
        GKN = 1;
    TdbBase *t = gelaufen();
    if (!t)
        return false;
    // The extra condition sqlzusatz is passed on only when the QSO table exists.
    bool ok = t->Erste(GKN, eDBLimitAll, dbQSO ? sqlzusatz : QString());
    // The jump spares reading the records below the lower bound. Check tests that bound anyway, so
    // without VonSprung they are read and skipped. A search that fails ends the run before its
    // first record.
    if (ok && VonSprung) {
        const QString s = suchText(*t);
        if (VBTyp != eVonBisNone && (!s.isEmpty() || !LKey.isEmpty()))
            ok = t->SearchPrim(s, GKN, eDBLimitAll, eDBSearchCheckedAlle, QString());
    }
    return ok;
}

namespace {

// Key texts in the order of their table: an ISAM key by its 8-bit bytes.
int keyVergleich(const QString &a, const QString &b, TdbBase &t)
{
    if (t.getTreiberTyp() != eTreiberIsam)
        return a.compare(b);
    // Unicode order can differ from byte order: in Windows-1252 the euro sign is 0x80 and sorts
    // before "ä" (0xE4), while as U+20AC it sorts after it. Comparing QStrings could then stop a
    // run at the wrong key.
    const QByteArray x = qdplatform::unicodeToAnsi(a), y = qdplatform::unicodeToAnsi(b);
    return x < y ? -1 : y < x ? 1 : 0;
}

} // namespace

// Judges the current record and builds its row text. eVonBisDrucken leaves the position alone, so
// the caller steps on itself. For a skipped record Check has already called Naechste:
// eVonBisWeiter means the next one is loaded, eVonBisKeinWeiter that there is none. eVonBisStopp
// ends the run.
enumVonBisCheck TZDVonBis::Check(RowRec &rr)
{
    bool imBereich = true;
    bool stopp = false;
    TdbBase *t = gelaufen();
    if (!MitSelect && t) {
        const QString key = t->getCurrentKeyStr(GKN);
        // Only as many characters as HKey has are compared, so HKey "AB" still admits the key
        // "ABZ", while "AC1" ends the run. This return leaves rr as the previous call filled it.
        if (!HKey.isEmpty() && keyVergleich(key.left(HKey.size()), HKey, *t) > 0)
            return eVonBisStopp;
        // A key below the prefix is skipped and does not end the run, since the keys wanted may
        // still follow.
        if (keyVergleich(key, LKey, *t) < 0)
            imBereich = false;
        const int32_t ref = t->getWorkRefNr();
        const bool qso = PVBConst != 0 && dbQSO;
        // BisAbbruch may be set only when the records come sorted by the compared value. Otherwise
        // later records could still be in range, and a value above the bound must only be skipped.
        auto oben = [&](bool drueber) {
            if (drueber) {
                imBereich = false;
                if (BisAbbruch)
                    stopp = true;
            }
        };
        switch (VBTyp) {
        case eVonBisString: {
            // An empty bound does not limit. Whole texts are compared, so with BStr "K" the value
            // "K1" already lies above the range.
            const QString w = (qso ? dbQSO->LbGet(uint8_t(PVBConst)) : getRefString(ref)).trimmed();
            if (!VStr.isEmpty() && w < VStr.trimmed())
                imBereich = false;
            oben(!BStr.isEmpty() && w > BStr.trimmed());
            break;
        }
        case eVonBisLong: {
            // Here 0 stands for no bound, on either side.
            const int32_t w = qso ? dbQSO->getAutore() : getRefLong(ref);
            if (Vlong != 0 && w < Vlong)
                imBereich = false;
            oben(BLong != 0 && w > BLong);
            break;
        }
        case eVonBisDate: {
            const int32_t w =
                qso ? oDates().DateStringToDate(dbQSO->LbGet(uint8_t(PVBConst)).trimmed(),
                                                qddates::DeutschesDatum)
                    : getRefDate(ref);
            if (VDate > 0 && w < VDate)
                imBereich = false;
            oben(BDate > 0 && w > BDate);
            break;
        }
        case eVonBisNone:
            break;
        }
    }

    // The row is built for skipped records too, because the caller shows its text as progress.
    // Clearing rr first keeps values of the previous record out of it.
    rr = RowRec();
    if (PVBConst != 0 && dbQSO)
        rr.Ref = dbQSO->getWorkRefNr();
    else if (dbObject)
        rr.Ref = dbObject->getWorkRefNr();
    else if (brow && brow->dbFeld)
        rr.Ref = brow->dbFeld->getWorkRefNr();
    if (brow) {
        if (brow->BrowStringGridCtrl)
            brow->BrowStringGridCtrl->BuildRow(rr);
        else if (brow->OnBuildRow)
            brow->OnBuildRow(rr);
    }

    // Steps on by itself, so a caller that also called Naechste after this would lose a record.
    if (!MitSelect && !imBereich) {
        if (stopp)
            return eVonBisStopp;
        return Naechste() ? eVonBisWeiter : eVonBisKeinWeiter;
    }
    return eVonBisDrucken;
}

// Moves on in the same way as Erste began: over the marked rows, or through the table that
// gelaufen names.
bool TZDVonBis::Naechste()
{
    if (MitSelect)
        return markeSchritt(&TqvBrow::internselect_naechste);
    TdbBase *t = gelaufen();
    return t && t->Naechste(false, true);
}

// --- Print routine

TToolsListeDruckFkt &oToolsListeDruckFkt()
{
    static TToolsListeDruckFkt f;
    return f;
}

namespace {

// The grid's column titles: a DB grid's header captions, or the string grid's first row.
QString spaltenTitel(TqvBrow &brow, int index)
{
    // QTableWidget is itself a QTableView, so it has to be tested first; otherwise its titles
    // would be looked up in the header and not in row 0.
    if (auto *tw = qobject_cast<QTableWidget *>(brow.GetDBControl())) {
        const QTableWidgetItem *it = tw->item(0, index);
        return it ? it->text() : QString();
    }
    if (auto *tv = qobject_cast<QTableView *>(brow.GetDBControl()))
        if (tv->model())
            return tv->model()->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString();
    return QString();
}

// Point size of the grid's screen font; 0 when it has none.
double bildschirmPunkte(const QWidget &w)
{
    const QFont f = w.font();
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    // A font set in pixels reports no point size, so it is converted with 72 points to the inch:
    // 16 pixels at 96 dpi give 12 points.
    if (f.pixelSize() > 0 && w.logicalDpiY() > 0)
        return f.pixelSize() * 72.0 / w.logicalDpiY();
    return 0;
}

} // namespace

// Needs an iterator after Init whose browser is in the detail layout. False means that nothing was
// started or an error occurred. A run stopped by the user still closes its document and returns
// true if that succeeds.
bool TToolsListeDruckFkt::DruckeListe(TZDVonBis &zd, const PFortschrittListendruck &OnFortschritt,
                                      bool Liniensenkrecht)
{
    TqvBrow *brow = zd.brow;
    if (!brow || brow->brLayout != ebrLayoutLang) {
        oMessages().qvHinweis(
            Sprachtext(QStringLiteral("Drucken")),
            Sprachtext(QStringLiteral("Druck nur in der Detailansicht möglich")),
            Sprachtext(QStringLiteral(
                "Um die Liste auszudrucken, ändern Sie die Ansicht der Liste in \"Details\".")),
            false);
        return false;
    }

    qdprint::TPrintSS &ps = qdprint::oPrintSS();
    bool abbruch = false;
    // The callback gets abbruch by reference, so each report is also the moment at which the
    // user's cancel reaches the loop.
    auto melde = [&](enumListendruckFortschritt m, const QString &zeile) {
        if (OnFortschritt)
            OnFortschritt(m, zeile, abbruch);
    };
    // A page break prints our own header; the service's header hook stays out of it.
    struct KopfZurueck
    {
        qdprint::TPrintSS &ps;
        std::function<void()> alt;
        ~KopfZurueck() { ps.onPrintKopf = std::move(alt); }
    } kopfZurueck{ps, std::exchange(ps.onPrintKopf, nullptr)};

    // The PDF printer prints the list into a file the user names first.
    const qdprint::TPdfDateiFuerAuftrag pdf(brow->window(), brow->window()->windowTitle());
    // Leaves before eListendruckFInit is reported, so the form has nothing to restore.
    if (pdf.abgebrochen())
        return false;
    bool ergebnis = true;
    try {
        // A report of Init needs a matching End, on a failed start as well, because the form locks
        // its print button in between.
        melde(eListendruckFInit, QString());
        ps.setFontParam(ps.DruckFName, ps.DruckFSize, ps.DruckFStyle, ps.DruckFColor);

        QWidget *grid = brow->GetDBControl() ? brow->GetDBControl() : brow;
        const double punkte = bildschirmPunkte(*grid);
        // Scales the columns by printed to screen font size, at least by half, so that a column
        // holds about as much text as on the screen. An unknown screen size counts as 1.
        double f = punkte > 0 ? std::max(0.5, ps.DruckFSize / punkte) : 1.0;
        const int dpi = ps.getAktPrinterLogpixelsX();
        f *= dpi < 1 ? 100 : dpi;

        if (!ps.BegindocPrim(QString())) {
            // Reported before the message box, so that the form is usable again behind it.
            melde(eListendruckFEnd, QString());
            const QString ursache = ps.drucker.BegindocFehler();
            oMessages().qvFehler(
                ursache.isEmpty()
                    ? Sprachtext(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."))
                    : Sprachtext(QStringLiteral("Der Druckauftrag konnte nicht gestartet "
                                                "werden: %1."))
                          .arg(ursache));
            return false;
        }
        // From here a document is open. The inner try makes sure that it is ended before an
        // exception moves on to the outer handler.
        try {
            const int32_t h = ps.getZeilenhoehe(1.1);

            const int spalten = std::min(brow->GridColCount(), kListendruckSpalten);
            const int bildschirmDpi = grid->logicalDpiX() > 0 ? grid->logicalDpiX() : 96;
            // Columns count from 1 here, as for FindeWertCSV, and w[0] stays unused; the grid
            // calls take i - 1.
            std::array<int32_t, kListendruckSpalten + 1> w{}; // w[1..52]
            bool breit = false;
            for (int i = 1; i <= spalten; ++i) {
                // Turns screen pixels into printer pixels. With equal font sizes, a 600 dpi
                // printer and a 96 dpi screen, a column of 96 pixels gets 96 * 600 / (96 * 1.1) =
                // 545.
                w[size_t(i)] =
                    int32_t(brow->GridColWidths(i - 1, false, false) * f / (bildschirmDpi * 1.1));
                if (w[size_t(i)] >= 1)
                    breit = true;
            }
            // When not one column has a usable width, all get 200 pixels, so that they don't fall
            // on top of each other.
            if (!breit)
                for (int i = 1; i <= spalten; ++i)
                    w[size_t(i)] = 200;

            QString bereichszeile;
            if (!zd.VStr.isEmpty() || !zd.BStr.isEmpty())
                bereichszeile =
                    zd.FrageName + QStringLiteral("  ") + zd.VStr + QLatin1Char('-') + zd.BStr;

            auto linien = [&] {
                if (!Liniensenkrecht)
                    return;
                const int32_t y = ps.getAktYPix();
                int32_t x = 0;
                for (int i = 1; i <= kListendruckSpalten; ++i)
                    if (w[size_t(i)] > 0) {
                        // Columns lie 10 pixels apart and the line runs in the middle of the gap:
                        // after a first column of 545 the next begins at 555 and the line stands
                        // at 550.
                        x += w[size_t(i)] + 10;
                        ps.linepix(x - 5, y, x - 5, y + h);
                    }
            };
            auto zelle = [&](int32_t x, int i, const QString &text) {
                // The cell may use 8 of the 10 gap pixels, which leaves 2 before the next column.
                ps.textrectxpix(QRect(x, 0, w[size_t(i)] + 8, h), x, 0, text);
            };
            const QString kopfzeile = zd.browheader + QStringLiteral("  (") +
                                      qdtools::eigenesCall(false) + QLatin1Char(')');
            // Prints the page number, the list's title with the own call sign, the column titles
            // and a blank line. It runs once before the first record and again from zeile on a new
            // page.
            auto seitenkopf = [&] {
                ps.setlnParam(0, h);
                ps.printPageNumber(true);
                ps.textoutxpixln(0, kopfzeile);
                ps.textoutxpixln(0, QStringLiteral("  "));
                if (!bereichszeile.isEmpty()) {
                    ps.textoutxpixln(0, bereichszeile);
                    ps.textoutxpixln(0, QStringLiteral("  "));
                    // Emptied after printing, so the range stands on the first page only.
                    bereichszeile.clear();
                }
                int32_t x = 0;
                for (int i = 1; i <= spalten; ++i) {
                    const QString titel = spaltenTitel(*brow, i - 1);
                    if (!titel.isEmpty())
                        zelle(x, i, titel);
                    x += w[size_t(i)] + 10;
                }
                linien();
                ps.newln();
                ps.textoutxpixln(0, QStringLiteral("  "));
            };
            auto zeile = [&](const QString &row) {
                // The page is checked before anything of the row is drawn, so a row starts below
                // the new page's head.
                if (ps.TestNeueSeite(2, true))
                    seitenkopf();
                int32_t x = 0;
                for (int i = 1; i <= spalten; ++i) {
                    const QString wert = oStrings().FindeWertCSV(i, row, true);
                    if (!wert.isEmpty())
                        zelle(x, i, wert);
                    x += w[size_t(i)] + 10;
                }
                // Has to come before newln, since the lines start at the current height and reach
                // down by one row.
                linien();
                ps.newln();
            };

            // Printed ahead of the first record, so a list without records still gives a page with
            // its titles.
            seitenkopf();
            RowRec rr;
            bool weiter = zd.Erste();
            while (weiter && !abbruch) {
                const enumVonBisCheck c = zd.Check(rr);
                if (c == eVonBisWeiter) {
                    melde(eListendruckFProgress1, rr.Row);
                    // No Naechste here: Check has already loaded the next record.
                    continue;
                }
                if (c == eVonBisKeinWeiter) {
                    melde(eListendruckFProgress1, rr.Row);
                    break;
                }
                if (c == eVonBisStopp)
                    break;
                melde(eListendruckFProgress2, rr.Row);
                // The report just made may have set abbruch; testing it here keeps the row from
                // being printed after a cancel.
                if (abbruch)
                    break;
                zeile(rr.Row);
                weiter = zd.Naechste();
            }
        } catch (...) {
            ps.Enddoc();
            throw;
        }
        if (!ps.Enddoc()) {
            ergebnis = false;
            oMessages().qvFehler(Sprachtext(QStringLiteral("Der Druck konnte nicht geschrieben "
                                                           "werden: %1."))
                                     .arg(ps.drucker.EnddocFehler()));
        }
    } catch (const std::exception &e) {
        // Exceptions from the run end here as a log entry and a false result, and the End report
        // below still goes out.
        qdbase::SQLMonitor(QStringLiteral("TToolsListeDruckFkt.DruckeListe Fehler: ") +
                           QString::fromUtf8(e.what()));
        ergebnis = false;
    }
    melde(eListendruckFEnd, QString());
    return ergebnis;
}

// --- Controller

TToolsListeDruckCtrl::TToolsListeDruckCtrl() = default;
TToolsListeDruckCtrl::~TToolsListeDruckCtrl() = default;

// The controller only keeps the pointer. The iterator belongs to the caller and must live as long
// as the controller uses it.
std::unique_ptr<TToolsListeDruckCtrl> TToolsListeDruckCtrl::InitDirekt(int32_t Nr,
                                                                       TZDVonBis *ZDVonBis)
{
    auto c = std::make_unique<TToolsListeDruckCtrl>();
    c->InitMitDaten(Nr, ZDVonBis);
    return c;
}

void TToolsListeDruckCtrl::InitMitDaten(int32_t aNr, TZDVonBis *aZDVonBis)
{
    Nr = aNr;
    ZDVonBis = aZDVonBis;
}

// Shows the dialog and returns true when it closed with result 1. By then the list has been
// printed, because the print button does its work while the dialog is open.
bool TToolsListeDruckCtrl::Execute()
{
    if (!ZDVonBis)
        return false;
    if (!Form)
        Form = std::make_unique<TToolsListeDruckForm>(*this, nullptr);
    TZDVonBis &zd = *ZDVonBis;
    TToolsListeDruckCtrlRec r;
    // The title is changed in the iterator itself, as DruckeListe prints it in front of the range.
    zd.FrageName = Sprachwahl(Sprachtext(QStringLiteral("Auswahlbereich")) + QStringLiteral(" : "),
                              QStringLiteral("range : ")) +
                   zd.FrageName;
    r.lDruckBereich_s = zd.FrageName;
    if (zd.VBTyp == eVonBisDate)
        zd.Laenge = 10;
    r.eVon_v = r.eBis_v = r.dVon_v = r.dBis_v = r.lVon_v = r.lBis_v = true;
    // Without a range there is nothing to jump to or stop at, so both switches go off, the input
    // fields are hidden and a line says what will be printed.
    if (zd.VBTyp == eVonBisNone || zd.MitSelect) {
        zd.VonSprung = false;
        zd.BisAbbruch = false;
        r.eVon_v = r.eBis_v = r.dVon_v = r.dBis_v = r.lVon_v = r.lBis_v = false;
        r.lalle_s = Sprachtext(zd.MitSelect ? QStringLiteral("Druck der selektierten Einträge")
                                            : QStringLiteral("Druck der angezeigten Liste"));
        r.lalle_v = true;
    } else if (zd.VBTyp == eVonBisDate) {
        r.dVon_s = zd.VStr;
        r.dBis_s = zd.BStr;
        r.eVon_v = r.eBis_v = false;
    } else {
        r.eVon_s = zd.VStr;
        r.eBis_s = zd.BStr;
        r.dVon_v = r.dBis_v = false;
    }
    Form->DatenInForm(r);
    const int32_t mr = Form->ShowTransparentModal(nullptr);
    if (mr == 1 && Form) {
        Form->DatenAusForm(r);
        BereichAnwenden(r);
    }
    // With preloading on, the form is kept for the next call, which fills it anew through
    // DatenInForm.
    if (!qdui::preloadschecked)
        Form.reset();
    return mr == 1;
}

// Takes each bound from the field that is shown, text or date. When both are hidden the bounds
// become empty, and no range line is printed.
void TToolsListeDruckCtrl::BereichAnwenden(const TToolsListeDruckCtrlRec &r)
{
    TZDVonBis &zd = *ZDVonBis;
    zd.VStr = r.eVon_v ? r.eVon_s : r.dVon_v ? r.dVon_s : QString();
    zd.BStr = r.eBis_v ? r.eBis_s : r.dBis_v ? r.dBis_s : QString();
    if (zd.VBTyp == eVonBisDate) {
        // An empty or unreadable date is no bound.
        zd.VDate = oDates().DateStringToDate(zd.VStr.trimmed(), qddates::DeutschesDatum);
        zd.BDate = oDates().DateStringToDate(zd.BStr.trimmed(), qddates::DeutschesDatum);
    } else if (zd.VBTyp == eVonBisLong) {
        // Text that is no number, such as "12a", becomes 0, which Check treats as no bound.
        if (!zd.VStr.trimmed().isEmpty())
            zd.Vlong = zd.VStr.trimmed().toInt();
        if (!zd.BStr.trimmed().isEmpty())
            zd.BLong = zd.BStr.trimmed().toInt();
    }
}

// Called by the form's print button. InDruck is true for the length of the run, which makes the
// cancel button stop the print and not close the form. The guard resets it on every way out,
// exceptions included.
bool TToolsListeDruckCtrl::DruckeListe(const TToolsListeDruckCtrlRec &r,
                                       const PFortschrittListendruck &fortschritt)
{
    if (!ZDVonBis)
        return false;
    BereichAnwenden(r);
    InDruck = true;
    struct Ende
    {
        bool &b;
        ~Ende() { b = false; }
    } ende{InDruck};
    return oToolsListeDruckFkt().DruckeListe(*ZDVonBis, fortschritt, r.eSenkrecht_b);
}

void TToolsListeDruckCtrl::DruckDialog()
{
    // The dialog works on the print service, whose font DruckeListe reads when it starts, so a
    // change there counts from the next print.
    oToolsFkt().DoDruckDialog(Nr, 10, 10, 10, 10, false, QString(), 9, 0, 0);
}

// --- Form

TToolsListeDruckForm::TToolsListeDruckForm(TToolsListeDruckCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctrl(ctrl)
{
    QVBoxLayout *lay =
        qdtools::dialogSpalte(this, "ToolsListeDruckForm", Sprachtext(QStringLiteral("Drucken")),
                              Sprachtext(QStringLiteral("Druckeinstellungen")));

    lDruckBereich = new QLabel(Sprachtext(QStringLiteral("Druckbereich")), this);
    lDruckBereich->setObjectName(QStringLiteral("lDruckBereich"));
    lay->addWidget(lDruckBereich);

    auto *gl = new QGridLayout;
    lVon = new QLabel(Sprachtext(QStringLiteral("von")), this);
    lVon->setObjectName(QStringLiteral("lVon"));
    lBis = new QLabel(Sprachtext(QStringLiteral("bis")), this);
    lBis->setObjectName(QStringLiteral("lBis"));
    eVon = new TqvEdit(this);
    eVon->setObjectName(QStringLiteral("eVon"));
    // Check compares text with regard to case, so the bounds are entered in upper case.
    eVon->setCharCase(ecUpperCase);
    eBis = new TqvEdit(this);
    eBis->setObjectName(QStringLiteral("eBis"));
    eBis->setCharCase(ecUpperCase);
    dVon = new TqvDatum(this);
    dVon->setObjectName(QStringLiteral("dVon"));
    // Room for a date such as 31.12.2000.
    dVon->setMaxLength(10);
    dBis = new TqvDatum(this);
    dBis->setObjectName(QStringLiteral("dBis"));
    dBis->setMaxLength(10);
    gl->addWidget(lVon, 0, 0);
    gl->addWidget(eVon, 0, 1);
    gl->addWidget(dVon, 0, 2);
    gl->addWidget(lBis, 1, 0);
    gl->addWidget(eBis, 1, 1);
    gl->addWidget(dBis, 1, 2);
    lay->addLayout(gl);

    lalle = new QLabel(this);
    lalle->setObjectName(QStringLiteral("lalle"));
    lalle->setAlignment(Qt::AlignCenter);
    lay->addWidget(lalle);

    auto *weitere = new QGroupBox(Sprachtext(QStringLiteral("weitere")), this);
    auto *wl = new QHBoxLayout(weitere);
    cSenkrecht = new QCheckBox(Sprachtext(QStringLiteral("senkrechte Linien")), weitere);
    cSenkrecht->setObjectName(QStringLiteral("cSenkrecht"));
    wl->addWidget(cSenkrecht);
    wl->addStretch(1);
    btnEinstellungen = new TqvBitBtn(weitere);
    btnEinstellungen->setObjectName(QStringLiteral("btnEinstellungen"));
    btnEinstellungen->setText(Sprachtext(QStringLiteral("Einstellungen")));
    wl->addWidget(btnEinstellungen);
    lay->addWidget(weitere);

    lFortschritt = new QLabel(Sprachtext(QStringLiteral("wird gedruckt...")), this);
    lFortschritt->setObjectName(QStringLiteral("lFortschritt"));
    lFortschritt->hide();
    lay->addWidget(lFortschritt);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    btnDrucken = new TqvBitBtn(this);
    btnDrucken->setObjectName(QStringLiteral("btnDrucken"));
    btnDrucken->setText(Sprachtext(QStringLiteral("&Drucken")));
    btnDrucken->setDefault(true);
    bar->addWidget(btnDrucken);
    btnAbbrechen = new TqvBitBtn(this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    btnAbbrechen->setText(Sprachtext(QStringLiteral("&Abbrechen")));
    bar->addWidget(btnAbbrechen);
    lay->addLayout(bar);

    if (btnDrucken->focusPolicy() != Qt::NoFocus)
        btnDrucken->setFocus();
    // The buttons carry no modal result of their own: printing has to run first, and its outcome
    // decides whether the form closes.
    connect(btnDrucken, &QPushButton::clicked, this, [this] { druckenClick(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { abbrechenClick(); });
    connect(btnEinstellungen, &QPushButton::clicked, this, [this] { m_ctrl.DruckDialog(); });
}

void TToolsListeDruckForm::DatenInForm(const TToolsListeDruckCtrlRec &r)
{
    lDruckBereich->setText(r.lDruckBereich_s);
    eVon->setVisible(r.eVon_v);
    eBis->setVisible(r.eBis_v);
    dVon->setVisible(r.dVon_v);
    dBis->setVisible(r.dBis_v);
    lVon->setVisible(r.lVon_v);
    lBis->setVisible(r.lBis_v);
    eVon->SetValue(r.eVon_s);
    eBis->SetValue(r.eBis_s);
    dVon->setText(r.dVon_s);
    dBis->setText(r.dBis_s);
    lalle->setVisible(r.lalle_v);
    lalle->setText(r.lalle_s);
    cSenkrecht->setChecked(r.eSenkrecht_b);
    // The label's buddy must be the field that is shown, as a hidden one can't take the focus.
    lVon->setBuddy(r.dVon_v ? static_cast<QWidget *>(dVon) : eVon);
    lBis->setBuddy(r.dBis_v ? static_cast<QWidget *>(dBis) : eBis);
}

void TToolsListeDruckForm::DatenAusForm(TToolsListeDruckCtrlRec &r) const
{
    r.lDruckBereich_s = lDruckBereich->text();
    // isHidden tells whether the field itself was hidden. isVisible would also be false once the
    // dialog has closed, and Execute, which reads the form after that, would then lose the bounds.
    r.eVon_v = !eVon->isHidden();
    r.eBis_v = !eBis->isHidden();
    r.dVon_v = !dVon->isHidden();
    r.dBis_v = !dBis->isHidden();
    r.lVon_v = !lVon->isHidden();
    r.lBis_v = !lBis->isHidden();
    r.eVon_s = eVon->text();
    r.eBis_s = eBis->text();
    r.dVon_s = dVon->text();
    r.dBis_s = dBis->text();
    r.lalle_v = !lalle->isHidden();
    r.lalle_s = lalle->text();
    r.eSenkrecht_b = cSenkrecht->isChecked();
}

// Prints within the click handler. The result stays 0 during the run, success sets 1 and closes
// the form, and after a failure it stays open for another try.
void TToolsListeDruckForm::druckenClick()
{
    setModalResult(0);
    TToolsListeDruckCtrlRec r;
    DatenAusForm(r);
    const bool ok = m_ctrl.DruckeListe(r, [this](enumListendruckFortschritt m, const QString &z,
                                                 bool &abbruch) { Fortschritt(m, z, abbruch); });
    if (ok)
        setModalResult(1);
}

void TToolsListeDruckForm::abbrechenClick()
{
    // Only a flag is set here; Fortschritt passes it to the print loop with its next report.
    druckabbruchangefordert = true;
    // While printing runs the form stays open; the run stops at the next record.
    setModalResult(m_ctrl.InDruck ? 0 : 2);
}

// Called by the print routine for each step. The flag is read before events are handled, so a
// cancel clicked during this call takes effect with the following report.
void TToolsListeDruckForm::Fortschritt(enumListendruckFortschritt mode, const QString &zeile,
                                       bool &abbruchangefordert)
{
    if (druckabbruchangefordert)
        abbruchangefordert = true;
    switch (mode) {
    case eListendruckFInit:
        // Events are handled during the run, so an enabled button could start a second print
        // inside the first.
        btnDrucken->setEnabled(false);
        lFortschritt->clear();
        lFortschritt->show();
        break;
    case eListendruckFProgress1:
    case eListendruckFProgress2: {
        QPalette p = lFortschritt->palette();
        // Blue marks a record that was skipped, red one that is printed.
        p.setColor(QPalette::WindowText,
                   mode == eListendruckFProgress1 ? QColor(Qt::blue) : QColor(Qt::red));
        lFortschritt->setPalette(p);
        lFortschritt->setText(zeile);
        break;
    }
    case eListendruckFEnd:
        lFortschritt->hide();
        btnDrucken->setEnabled(true);
        break;
    }
    // The print runs in the GUI thread. Without this call the label would not be repainted and a
    // click on cancel would wait until the list is done.
    QApplication::processEvents();
}
