/*
 * Builds and drives the page listing the user's own data files, with a label list at the left and
 * a title, caption, grid and button bar at the right. The grid's callbacks go to a controller,
 * EigDatenBrowCtrl, while the commands go to the service object of the main window, so the page
 * holds little logic itself. BearbeiteEigLog opens the page: it has the table opened, swaps out
 * the visible page and then triggers the layout. That layout does nothing while the page is
 * hidden, so it has to run after showing.
 */
#include "shell/EigDatenSeite.h"
#include "browse/BrowserVx4.h"

#include "base/Sprache.h"
#include "browse/DatenBrowCtrl.h"
#include "browse/qvBrow.h"
#include "data/dbbase.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "shell/DruckSeite.h"
#include "shell/LabelListeSeite.h"
#include "shell/ShellIntern.h"
#include "ui/LayoutBasis.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPaintPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// Creates the widgets without positions for the right part. The controller comes last because it
// is built on the finished grid; until then the grid callbacks find it null and fall back to doing
// nothing or returning 1.
TEigDatenSeite::TEigDatenSeite(THauptWin &w, QWidget *parent) : QWidget(parent), w(w)
{
    setObjectName(QStringLiteral("panelEigDaten"));
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    panellistviewuntergrundqddaten =
        qdshellintern::benannt<QWidget>("panellistviewuntergrundqddaten", this);
    auto *links = new QVBoxLayout(panellistviewuntergrundqddaten);
    links->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(panellistviewuntergrundqddaten);

    // The right part is laid out by hand (see panelEigDatenResize).
    auto *rechts = qdshellintern::benannt<TqvPaintPanel>("panelEigDatenrechts", this);
    rechts->SetMusterPrim(ePaintPSeiten);
    panelEigDatenrechts = rechts;
    // Stretch 1 gives the right part the spare width; the left part has no stretch.
    lay->addWidget(panelEigDatenrechts, 1);
    seitenTitel(panelEigDatenrechts, "EigDatenOben", "Eigene Datendateien", PanelEigDatenOben,
                lPanelEigDatenOben);
    seitenTitelBand(w, PanelEigDatenOben);
    lpanelEigDatenCaption =
        qdshellintern::benannt<QLabel>("lpanelEigDatenCaption", panelEigDatenrechts);
    QFont fett = lpanelEigDatenCaption->font();
    fett.setBold(true);
    // A font set in pixels reports a point size of -1, so it is enlarged through its pixel size
    // instead. Both branches scale by 1.3: 10 pt becomes 13 pt, 10 px becomes 13 px.
    if (fett.pointSizeF() > 0)
        fett.setPointSizeF(fett.pointSizeF() * 1.3);
    else
        fett.setPixelSize(fett.pixelSize() * 13 / 10);
    lpanelEigDatenCaption->setFont(fett);

    browEigDaten = qdshellintern::benannt<TqvBrow>("browEigDaten", panelEigDatenrechts);
    // The grid is opaque on the page, as the print page's list is.
    {
        QPalette p = browEigDaten->palette();
        p.setColor(QPalette::Window, Qt::white);
        browEigDaten->setPalette(p);
        browEigDaten->setAutoFillBackground(true);
    }
    browEigDaten->OnBuildRow = [this](RowRec &RR) { browEigDatenBuildRow(RR); };
    browEigDaten->OnInitSortList = [this] { browEigDatenInitSortList(); };
    browEigDaten->OnSetHeaderFooter = [this] { browEigDatenSetHeaderFooter(); };
    browEigDaten->OnSortList2Key = [this](int i, TBrowKeyStr &L, TBrowKeyStr &H) {
        return browEigDatenSortList2Key(i, L, H);
    };
    browEigDaten->OnBrowColWidths = [this](int i) { return browEigDatenBrowColWidths(i); };
    // Double click and Enter take the same path as the change button.
    browEigDaten->OnBrowDoppelKlick = [this] { Aendern(); };
    browEigDaten->OnBrowEnter = [this] { Aendern(); };
    // The grid's delete hook and the delete button reach the same service call; here its result is
    // handed back to the grid.
    browEigDaten->OnBefore_Loesch = [this] { return browEigDatenBefore_Loesch(); };

    panelEigDatenschalterUntergrund = new TqvPaintPanel(panelEigDatenrechts);
    panelEigDatenschalterUntergrund->setObjectName(
        QStringLiteral("panelEigDatenschalterUntergrund"));
    panelEigDatenschalterUntergrund->SetMusterPrim(ePaintPSeitenHell);
    panelEigDatenSchalter =
        qdshellintern::benannt<QWidget>("panelEigDatenSchalter", panelEigDatenschalterUntergrund);
    auto *knoepfe = new QHBoxLayout(panelEigDatenSchalter);
    knoepfe->setContentsMargins(0, 0, 0, 0);
    auto knopf = [this, knoepfe](const char *name, const char *caption, TqvBitBtnKind bild) {
        return neuerSeitenKnopf(panelEigDatenSchalter, knoepfe, name, caption, bild);
    };
    btnEigDatenNeuvx4 = knopf("btnEigDatenNeuvx4", "Neu", TqvBitBtnKind::bkNeu);
    btnEigDatenAendernvx4 = knopf("btnEigDatenAendernvx4", "Ändern", TqvBitBtnKind::bkAendern);
    btnEigDatenLoeschenvx4 = knopf("btnEigDatenLoeschenvx4", "Löschen", TqvBitBtnKind::bkLoeschen);
    btnEigDatenHilfevx4 = knopf("btnEigDatenHilfevx4", "Hilfe", TqvBitBtnKind::bkHelp);
    btnEigDatenEndevx4 = knopf("btnEigDatenEndevx4", "Schließen", TqvBitBtnKind::bkClose);
    // The picture kind brings no action with it, so each button needs its own connection, even
    // Close and Help.
    connect(btnEigDatenNeuvx4, &QAbstractButton::clicked, this,
            [this] { btnEigDatenNeuvx4Click(); });
    connect(btnEigDatenAendernvx4, &QAbstractButton::clicked, this, [this] { Aendern(); });
    connect(btnEigDatenLoeschenvx4, &QAbstractButton::clicked, this,
            [this] { btnEigDatenLoeschenvx4Click(); });
    connect(btnEigDatenHilfevx4, &QAbstractButton::clicked, this,
            [this] { btnEigDatenHilfevx4Click(); });
    connect(btnEigDatenEndevx4, &QAbstractButton::clicked, this,
            [this] { btnEigDatenEndevx4Click(); });
    EigDatenBrowCtrl = w.dienste().ErstelleEigDatenBrowCtrl(w, browEigDaten);
}

TEigDatenSeite::~TEigDatenSeite() = default;

void TEigDatenSeite::browEigDatenBuildRow(RowRec &RR)
{
    if (EigDatenBrowCtrl)
        EigDatenBrowCtrl->DoBrowBuildRow(RR);
}

void TEigDatenSeite::browEigDatenInitSortList()
{
    if (EigDatenBrowCtrl)
        EigDatenBrowCtrl->DoBrowInitSortList();
}

void TEigDatenSeite::browEigDatenSetHeaderFooter()
{
    if (EigDatenBrowCtrl)
        EigDatenBrowCtrl->DoBrowSetHeaderFooter();
}

int TEigDatenSeite::browEigDatenSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey)
{
    return EigDatenBrowCtrl ? EigDatenBrowCtrl->DoBrowSortList2Key(i, LKey, HKey) : 1;
}

int TEigDatenSeite::browEigDatenBrowColWidths(int i)
{
    // The service takes the controller by reference here, so the null check must come before the
    // call.
    return EigDatenBrowCtrl ? w.dienste().EigDatenSpaltenbreite(*EigDatenBrowCtrl, i) : 1;
}

bool TEigDatenSeite::browEigDatenBefore_Loesch()
{
    return w.dienste().EigDatenLoeschen(w, EigDatenBrowCtrl.get());
}

void TEigDatenSeite::Aendern()
{
    // The command handlers pass the controller as a pointer without checking it, so the service
    // receives null if none was created.
    w.dienste().EigDatenAendern(w, EigDatenBrowCtrl.get());
}

void TEigDatenSeite::btnEigDatenNeuvx4Click()
{
    w.dienste().EigDatenNeu(w, EigDatenBrowCtrl.get());
}

void TEigDatenSeite::btnEigDatenLoeschenvx4Click()
{
    w.dienste().EigDatenLoeschen(w, EigDatenBrowCtrl.get());
}

void TEigDatenSeite::btnEigDatenHilfevx4Click()
{
    w.dienste().Hilfe(w, kHilfeEigDaten);
}

void TEigDatenSeite::btnEigDatenEndevx4Click()
{
    w.hideall(true);
}

void TEigDatenSeite::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    panelEigDatenResize();
}

// Places the right part by hand, from percentages of its height plus scaled margins. With height
// 1000, a caption 20 high, buttons 40 high and W leaving values unchanged, the caption starts at
// 160, the grid at 190 and the bar at 790, which leaves the grid 600.
void TEigDatenSeite::panelEigDatenResize()
{
    if (!isVisible())
        return;
    auto W = [this](int v) { return w.Wert2ScreenX(v, false, eFontFaktorNo); };
    // The title strip shows only when the main window, not this page, is taller than 790. The rest
    // is placed independently of it, so nothing shifts when it disappears.
    PanelEigDatenOben->setVisible(w.height() > 790);
    PanelEigDatenOben->setGeometry(0, 0, panelEigDatenrechts->width(),
                                   PanelEigDatenOben->height());
    const int breite = panelEigDatenrechts->width();
    const int hoehe = panelEigDatenrechts->height();
    const int capH = lpanelEigDatenCaption->sizeHint().height();
    lpanelEigDatenCaption->setGeometry(W(30), hoehe * 16 / 100, breite - W(90), capH);
    const int gridTop = hoehe * 17 / 100 + capH;
    // The extra 40 is the space of 20 above and below the buttons, matching their offset inside
    // the bar.
    const int barH = panelEigDatenSchalter->sizeHint().height() + W(40);
    int barTop = hoehe * 79 / 100;
    // On a low page the bar would run over the bottom edge, so it moves up. With height 300 and a
    // bar of 80, 237 + 80 exceeds 300 and the bar goes to 180.
    if (barTop + barH > hoehe)
        barTop = hoehe - W(40) - barH;
    panelEigDatenschalterUntergrund->setGeometry(0, barTop, breite, barH);
    const QSize sh = panelEigDatenSchalter->sizeHint();
    panelEigDatenSchalter->setGeometry(breite - W(30) - sh.width(), W(20), sh.width(), sh.height());
    // The grid takes what is left between caption and bar; the lower limit of 0 avoids a negative
    // height on a very low page.
    browEigDaten->setGeometry(W(30), gridTop, breite - W(60), std::max(0, barTop - gridTop));
}

// Searches the window's object tree before creating the page, so repeated calls reuse it. A new
// page starts hidden and is owned by its Qt parent.
TEigDatenSeite *eigDatenSeite(THauptWin &w)
{
    if (auto *s = w.findChild<TEigDatenSeite *>())
        return s;
    auto *s = new TEigDatenSeite(w, w.tabbilder);
    s->hide();
    return s;
}

void THauptWin::BearbeiteEigLog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result tells whether this call took the lock; only then is it released below.
    const bool gesperrt = oScreenSS().LockHauptWin(QStringLiteral("THauptWin.BearbeiteEigLog"));
    TEigDatenSeite *seite = eigDatenSeite(*this);
    TdbProject *eingabe = oProjecte ? oProjecte->getAktEingabe() : nullptr;
    try {
        m_dienste->OeffneEigDatenTabelle(*this, seite->browEigDaten, seite->EigDatenBrowCtrl.get());
        BrowserVx4ohneKey(seite->browEigDaten);
        // The sort box names the order the records are in from the start.
        seite->browEigDaten->ZeigeAktuelleSortierung();
        // Must precede setVisibleP, as the page's Close button uses this same call to leave the
        // page.
        hideall(true);
        hideStartbildschirm();
        panelhauptlinks_->hide();
        // The handle is null when the splitter has no second widget.
        if (QSplitterHandle *h = SplitterhauptLinks->handle(1))
            h->hide();
        TLabelListeSeite *liste = labelListeSeite(*this);
        liste->setParent(seite->panellistviewuntergrundqddaten);
        seite->panellistviewuntergrundqddaten->layout()->addWidget(liste);
        // Changing the parent hides a Qt widget, so the list has to be shown again explicitly.
        liste->show();
        setVisibleP(seite, true);
        seite->update();
        liste->btnservermode->setEnabled(false);
        liste->btnservermode->setStyleSheet(QStringLiteral("color: silver"));
    } catch (...) {
        // Undoes lock and wait cursor before passing the error on. Override cursors are stacked,
        // so each set needs its own restore.
        if (gesperrt)
            oScreenSS().UnlockHauptwin(QStringLiteral("THauptWin.BearbeiteEigLog"));
        QApplication::restoreOverrideCursor();
        throw;
    }
    if (gesperrt)
        oScreenSS().UnlockHauptwin(QStringLiteral("THauptWin.BearbeiteEigLog"));
    QApplication::restoreOverrideCursor();
    // Without a current input project the caption is just the translated word and a space.
    seite->lpanelEigDatenCaption->setText(Sprachtext("Logbuch") + QLatin1Char(' ') +
                                          (eingabe ? eingabe->Name() : QString()));
    // Needed even if the page kept its size: the caption's height is taken from the text just set,
    // and earlier calls returned early while the page was hidden.
    seite->panelEigDatenResize();
}
