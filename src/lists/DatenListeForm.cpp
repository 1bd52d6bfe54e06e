/*
 * Lays out the list window and turns its buttons, menu entries, keys and double clicks into calls
 * on the list controller. The constructor builds the widgets, then scales them and installs the
 * key preview. Record commands run through befehl and the extra functions through zusatzfunktion,
 * which also connects the progress bar. Taking over a record by button or double click ends in
 * uebernommen, which closes with OK. The controller pointer can become null, so handlers test it
 * before use. The free functions at the top give lists common messages and a joint delete of
 * several records.
 */
#include "lists/DatenListeForm.h"
#include "base/ssMeldung.h"
#include "base/EingabenMerker.h"
#include "browse/BrowserVx4.h"

#include "base/oDates.h"
#include "base/oMessages.h"
#include "browse/DatenBrowCtrl.h"
#include "browse/qvBrow.h"
#include "data/dbMeldung.h"
#include "data/dbBase_SqLite.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "lists/ListenIntern.h"
#include "ui/Layout.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvMenu.h"
#include "ui/qvPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qdlistenintern {

void feldFehler(const QString &tabelle, const QString &meldung)
{
    oMessages().qvHinweis(QStringLiteral("Datenbankfehler"),
                          QStringLiteral("Feldzugriff fehlgeschlagen"),
                          tabelle + QLatin1Char(' ') + meldung, false);
}

// Day numbers of 0 and below give an empty text only when leerBeiNull is set; otherwise they are
// formatted like any other day.
QString datumText(int32_t tag, bool leerBeiNull)
{
    if (leerBeiNull && tag <= 0)
        return QString();
    return oDates().DateToDateString(tag, QStringLiteral("dd.mm.yyyy"));
}

// The caller's own wording is used for a count of 1 and also for 0; from 2 on the question speaks
// of all selected entries.
bool loeschenBestaetigt(qsizetype anzahl, const QString &einzeln)
{
    const QString frage =
        anzahl > 1 ? QStringLiteral("alle selektierten Einträge löschen?") : einzeln;
    return oMessages().qvJaNeinFrage(QString(), sicherheitsabfrage(), frage, true);
}

// Stops at the first record that cannot be deleted and reports one message for the whole batch. A
// reference that reloadRef does not find is skipped and is no failure: with 5, 6 and 7 where 6 is
// gone, 5 and 7 are deleted and the result is true. An empty list also succeeds.
bool loescheSaetze(TdbBase &t, const QStringList &refs)
{
    // The table layer's messages are held: a failing disk fails every record alike.
    qddata::DbMeldungenHalten meldungen;
    bool alle = true;
    QString ausnahme;
    try {
        TdbTreiber *tr = t.getDB();
        qdsql::Connection *con =
            tr && tr->SqLiteTreiber ? tr->SqLiteTreiber->getConnection() : nullptr;
        // Declared inside the try block, so the transaction object is destroyed before the error
        // message opens. Without an open connection the deletes run without it.
        std::unique_ptr<qdsql::Transaction> tx;
        if (con && con->isOpen())
            tx = std::make_unique<qdsql::Transaction>(*con);
        for (const QString &s : refs)
            if (t.reloadRef(s.toInt()) && !t.Loesche()) {
                alle = false;
                break;
            }
        // Reached with alle false after a failed delete, and then nothing is committed.
        if (alle && tx)
            tx->commit();
    } catch (const std::exception &e) {
        ausnahme = QString::fromUtf8(e.what());
        protokolliere(QStringLiteral("Löschen: ") + ausnahme);
        alle = false;
    }
    if (alle) {
        meldungen.weitergeben();
        return true;
    }
    // A failed commit throws; its cause is then in the exception alone.
    QString grund = meldungen.grund();
    if (grund.isEmpty())
        grund = qdsql::erklaerungIn(ausnahme);
    // The cause was read out above, so the held messages can go; the user gets a single message
    // with the cause in brackets.
    meldungen.verwerfen();
    QString text = refs.size() > 1 ? QStringLiteral("Die Einträge konnten nicht gelöscht werden")
                                   : QStringLiteral("Der Eintrag konnte nicht gelöscht werden");
    text += qdbase::grundInKlammern(grund);
    oMessages().qvFehler(text + QLatin1Char('.'));
    return false;
}

} // namespace qdlistenintern

namespace {

// The type number must match the one customEvent tests for; both are built from
// kMeldungUebernahme.
class UebernahmeEvent : public QEvent
{
public:
    UebernahmeEvent() : QEvent(QEvent::Type(QEvent::User + TDatenListeForm::kMeldungUebernahme)) {}
};

// A height of 0 leaves the size to the layout. The parent owns the panel.
TqvPanel *panel(QWidget *parent, const char *name, int hoehe)
{
    auto *p = new TqvPanel(parent);
    p->setObjectName(QLatin1String(name));
    if (hoehe > 0)
        p->setFixedHeight(hoehe);
    return p;
}

} // namespace

// The widgets must exist before FormCreate touches them, and the mode-dependent hiding comes last,
// after the layout has been applied.
TDatenListeForm::TDatenListeForm(QWidget *aowner, TDatenListeCtrl *Ctrl, bool ModeUebernahme_,
                                 bool Gross, const QString &caption,
                                 const TDatenListeCtrl::TFktUebernahme &FktUebernahme_)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ModeUebernahme(ModeUebernahme_), gross(Gross), ctrl(Ctrl), fCaption(caption),
      FktUebernahme(FktUebernahme_)
{
    // A list: Escape leaves it; its entries are changed in their own forms.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setObjectName(QStringLiteral("DatenListeForm"));
    baueAuf();
    FormCreate();
    panelPendrovaTitel->hide();
    if (ModeUebernahme) {
        // The event is posted, not sent: the callback and the closing run only after the panel's
        // double-click handler has returned. If the controller has no record to hand over, the
        // window stays open.
        Brow->OnBrowDoppelKlick = [this] {
            if (ctrl && ctrl->Uebernahme()) {
                Brow->SperreNachUebernahme();
                QApplication::postEvent(this, new UebernahmeEvent);
            }
        };
        panelCaptions->hide();
    } else {
        // A list without take-over has nothing to cancel, so the button reads as close. It still
        // yields mrCancel, and Execute returns false.
        btnabbruchvx4->setQvKind(TqvBitBtnKind::bkClose);
        btnabbruchvx4->setText(QStringLiteral("Schließen"));
    }
    // The large form shows its own title bar panel instead of the caption. Hiding panelschalter
    // removes both the cancel and the take-over button.
    if (gross) {
        panelPendrovaTitel->show();
        lPendrovaTitel->setText(fCaption);
        panelCaptions->hide();
        panelschalter->hide();
    }
}

TDatenListeForm::~TDatenListeForm()
{
    // The child widgets are destroyed later, by the base class. The panel's callbacks test this
    // pointer, so none of them reaches the controller by then.
    ctrl = nullptr;
}

// Stacks caption, title, browser and button panel without gaps. Only the browser stretches: before
// scaling, a height of 472 leaves it 355 with the caption (57) and buttons (60) showing, and 412
// once the caption is hidden.
void TDatenListeForm::baueAuf()
{
    resize(458, 472);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);

    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    PForm = panel(this, "PForm", 0);
    aussen->addWidget(PForm);
    auto *pl = new QVBoxLayout(PForm);
    pl->setContentsMargins(0, 0, 0, 0);
    pFormInner = new QWidget(PForm);
    pFormInner->setObjectName(QStringLiteral("pFormInner"));
    pl->addWidget(pFormInner);
    auto *il = new QVBoxLayout(pFormInner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);

    panelCaptions = panel(pFormInner, "panelCaptions", 57);
    lCaption1 = new QLabel(panelCaptions);
    lCaption1->setObjectName(QStringLiteral("lCaption1"));
    QFont fc = font();
    fc.setBold(true);
    fc.setPixelSize(16);
    lCaption1->setFont(fc);
    auto *cl = new QHBoxLayout(panelCaptions);
    cl->setContentsMargins(10, 0, 10, 0);
    cl->addWidget(lCaption1);
    il->addWidget(panelCaptions);

    panelPendrovaTitel = panel(pFormInner, "panelPendrovaTitel", 33);
    lPendrovaTitel = new QLabel(panelPendrovaTitel);
    lPendrovaTitel->setObjectName(QStringLiteral("lPendrovaTitel"));
    lPendrovaTitel->setFont(fc);
    auto *tl = new QHBoxLayout(panelPendrovaTitel);
    tl->setContentsMargins(10, 0, 10, 0);
    tl->addWidget(lPendrovaTitel);
    il->addWidget(panelPendrovaTitel);

    auto *mitte = new QWidget(pFormInner);
    auto *ml = new QHBoxLayout(mitte);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->setSpacing(0);
    panelrandlinks = new QWidget(mitte);
    panelrandlinks->setObjectName(QStringLiteral("panelrandlinks"));
    panelrandlinks->setFixedWidth(10);
    panelrandrechts = new QWidget(mitte);
    panelrandrechts->setObjectName(QStringLiteral("panelrandrechts"));
    panelrandrechts->setFixedWidth(10);
    Brow = new TqvBrow(mitte);
    Brow->setObjectName(QStringLiteral("Brow"));
    ml->addWidget(panelrandlinks);
    ml->addWidget(Brow, 1);
    ml->addWidget(panelrandrechts);
    il->addWidget(mitte, 1);

    panelbuttonsvx4 = panel(pFormInner, "panelbuttonsvx4", 60);
    auto *bl = new QVBoxLayout(panelbuttonsvx4);
    bl->setContentsMargins(10, 4, 10, 2);
    bl->setSpacing(2);
    auto *knoepfe = new QHBoxLayout;
    btnSuchevx4 = TqvBitBtn::neu(panelbuttonsvx4, QStringLiteral("btnSuchevx4"),
                                 TqvBitBtnKind::bkSuche, QStringLiteral("&Suche"));
    btnzusatz = TqvBitBtn::neu(panelbuttonsvx4, QStringLiteral("btnzusatz"),
                               TqvBitBtnKind::bkZusatz, QStringLiteral("&Funktionen"));
    panelschalter = new QWidget(panelbuttonsvx4);
    panelschalter->setObjectName(QStringLiteral("panelschalter"));
    auto *sl = new QHBoxLayout(panelschalter);
    sl->setContentsMargins(0, 0, 0, 0);
    btnabbruchvx4 = TqvBitBtn::neu(panelschalter, QStringLiteral("btnabbruchvx4"),
                                   TqvBitBtnKind::bkCancel, QStringLiteral("&Abbrechen"));
    btnEndevx4 = TqvBitBtn::neu(panelschalter, QStringLiteral("btnEndevx4"),
                                TqvBitBtnKind::bkUebernahme, QStringLiteral("&Übernehmen"));
    sl->addWidget(btnabbruchvx4);
    sl->addWidget(btnEndevx4);
    knoepfe->addWidget(btnSuchevx4);
    knoepfe->addWidget(btnzusatz);
    knoepfe->addStretch(1);
    knoepfe->addWidget(panelschalter);
    bl->addLayout(knoepfe);
    // Hidden until the controller's ErstelleForm finds a hint text to put in it.
    lHinweisUnterSchaltern = new QLabel(panelbuttonsvx4);
    lHinweisUnterSchaltern->setObjectName(QStringLiteral("lHinweisUnterSchaltern"));
    lHinweisUnterSchaltern->hide();
    bl->addWidget(lHinweisUnterSchaltern);
    // Shares the button panel's fixed height and appears only between the start and end reports of
    // Fortschritt.
    ProgressBar = new QProgressBar(panelbuttonsvx4);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedHeight(12);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    bl->addWidget(ProgressBar);
    il->addWidget(panelbuttonsvx4);

    PopupIOTA = new QMenu(this);
    PopupIOTA->setObjectName(QStringLiteral("PopupIOTA"));
    auto eintrag = [this](const char *name, const QString &text) {
        QAction *a = PopupIOTA->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    menueitemUebernahme = eintrag("menueitemUebernahme", QStringLiteral("Übernehmen"));
    PopupIOTA->addSeparator();
    MenuItemNeu = eintrag("MenuItemNeu", QStringLiteral("Neu"));
    MenuItemAendern = eintrag("MenuItemAendern", QStringLiteral("Ändern"));
    MenuItemLoeschen = eintrag("MenuItemLoeschen", QStringLiteral("Löschen"));
    PopupIOTA->addSeparator();
    MenuItemSuche = eintrag("MenuItemSuche", QStringLiteral("erweiterte Suche"));
    MenuItemDruck = eintrag("MenuItemDruck", QStringLiteral("Drucken"));
    // Both extra entries start hidden and without text; the controller's PostCreate fills in
    // caption and visibility.
    menuitemZusatzfunktion1 = eintrag("menuitemZusatzfunktion1", QString());
    menuitemZusatzfunktion2 = eintrag("menuitemZusatzfunktion2", QString());
    menuitemZusatzfunktion1->setVisible(false);
    menuitemZusatzfunktion2->setVisible(false);
    qvOwnerDraw(PopupIOTA, TqvMenueStil::Art::Popup, this);
    // The same menu opens from this button and, through FormCreate, from the grid, so both offer
    // the same commands.
    btnzusatz->setQvMenue(PopupIOTA);
    // The current row can change between two openings, so the row commands are judged anew each
    // time.
    connect(PopupIOTA, &QMenu::aboutToShow, this, [this] { sperreZeilenbefehle(); });

    connect(menueitemUebernahme, &QAction::triggered, this, [this] { btnEndevx4Click(); });
    connect(MenuItemNeu, &QAction::triggered, this, [this] { MenuItemNeuClick(); });
    connect(MenuItemAendern, &QAction::triggered, this, [this] { MenuItemAendernClick(); });
    connect(MenuItemLoeschen, &QAction::triggered, this, [this] { MenuItemLoeschenClick(); });
    connect(MenuItemSuche, &QAction::triggered, this, [this] { MenuItemSucheClick(); });
    connect(MenuItemDruck, &QAction::triggered, this, [this] { MenuItemDruckClick(); });
    connect(menuitemZusatzfunktion1, &QAction::triggered, this,
            [this] { menuitemZusatzfunktion1Click(); });
    connect(menuitemZusatzfunktion2, &QAction::triggered, this,
            [this] { menuitemZusatzfunktion2Click(); });
    connect(btnSuchevx4, &QAbstractButton::clicked, this, [this] { MenuItemSucheClick(); });
    connect(btnabbruchvx4, &QAbstractButton::clicked, this, [this] { btnabbruchvx4Click(); });
    connect(btnEndevx4, &QAbstractButton::clicked, this, [this] { btnEndevx4Click(); });
    // A label has no clicked signal, so eventFilter watches for the mouse release. FormCreate
    // installs the filter again; Qt then only moves it, and a click is not handled twice.
    lHinweisUnterSchaltern->installEventFilter(this);

    // Each showEvent restarts this single shot, so preloading begins 500 ms after the last one:
    // shown at 0 and again at 300 ms, it fires at 800 ms.
    TimerPreload = new QTimer(this);
    TimerPreload->setInterval(500);
    TimerPreload->setSingleShot(true);
    connect(TimerPreload, &QTimer::timeout, this, [this] {
        if (ctrl)
            ctrl->StartePreloads();
    });

    // The panel's events go to the browse controller while there is one.
    Brow->OnBuildRow = [this](RowRec &RR) {
        if (ctrl && ctrl->BrowCtrl)
            ctrl->BrowCtrl->DoBrowBuildRow(RR);
    };
    Brow->OnSetHeaderFooter = [this] {
        if (ctrl && ctrl->BrowCtrl)
            ctrl->BrowCtrl->DoBrowSetHeaderFooter();
    };
    Brow->OnInitSortList = [this] {
        if (ctrl && ctrl->BrowCtrl)
            ctrl->BrowCtrl->DoBrowInitSortList();
    };
    Brow->OnSortList2Key = [this](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
        return ctrl && ctrl->BrowCtrl ? ctrl->BrowCtrl->DoBrowSortList2Key(i, l, h) : 1;
    };
    Brow->OnSuchFeld2KeyStr = [this] {
        return ctrl && ctrl->BrowCtrl ? ctrl->BrowCtrl->DoBrowSuchFeld2KeyStr() : TBrowKeyStr();
    };
    // Records are deleted only by the delete command, never by the panel's own deletion.
    Brow->OnBefore_Loesch = [] { return false; };
}

// Expects all widgets from baueAuf. Controls added after this method do not get the event filter
// and so bypass the key preview unless it is installed on them too.
void TDatenListeForm::FormCreate()
{
    Scaled = oWinskal().Skal10(this, false);
    setWindowTitle(fCaption);
    // Copies the window title, which therefore has to be set first.
    lCaption1->setText(windowTitle());
    Brow->GridSetPopupMenue(PopupIOTA);
    BrowserVx4(Brow);
    panelrandlinks->show();
    panelrandrechts->show();
    oLayout().FormLayout(this, true);
    BrowserVx4(Brow);
    // The constructor hides the caption only after this method, so it can be hidden here only
    // through the scaling and layout calls above. The title bar must then carry the caption.
    if (panelCaptions->isHidden())
        setWindowTitle(fCaption);
    // Key preview: the form sees every key before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TqvForm *TDatenListeForm::GetSkalForm()
{
    return EigentuemerForm();
}

// Frames a controller command with AusForm and InForm. The member pointer still dispatches
// virtually, so a concrete list's override runs.
void TDatenListeForm::befehl(void (TDatenListeCtrl::*f)())
{
    if (!ctrl)
        return;
    oLayout().AusForm(this);
    try {
        (ctrl->*f)();
    } catch (...) {
        // InForm has to follow AusForm on failure as well. The exception then goes on to the
        // caller, and the focus is left alone.
        oLayout().InForm(this, Brow->GetDBControl());
        throw;
    }
    oLayout().InForm(this, Brow->GetDBControl());
    // The command may have moved the focus to another window; it goes to the control chosen for
    // the browser, if there is one.
    if (QWidget *w = oSetups ? oSetups->ControlweicheFuerVX7(Brow) : nullptr)
        w->setFocus();
}

void TDatenListeForm::MenuItemNeuClick()
{
    befehl(&TDatenListeCtrl::Neu);
}

void TDatenListeForm::MenuItemAendernClick()
{
    befehl(&TDatenListeCtrl::Aendern);
}

void TDatenListeForm::MenuItemLoeschenClick()
{
    befehl(&TDatenListeCtrl::Loeschen);
}

void TDatenListeForm::MenuItemSucheClick()
{
    befehl(&TDatenListeCtrl::Suche);
}

void TDatenListeForm::MenuItemDruckClick()
{
    befehl(&TDatenListeCtrl::Drucken);
}

// Unlike befehl it leaves AusForm and InForm out. It does not set InZusatzFunktion either: the
// extra function must do so itself while it runs, or Escape and closing will not treat it as
// running.
void TDatenListeForm::zusatzfunktion(bool (TDatenListeCtrl::*f)())
{
    if (!ctrl)
        return;
    ctrl->OnFortschritt = [this](enumDatenListeFormFortschritt m, int32_t a, int32_t g,
                                 bool &abbruch) { Fortschritt(m, a, g, abbruch); };
    // Cleared for each run, or an abort requested during the last one would stop the new one at
    // its first report.
    Zusatzfunktionabbruchangefordert = false;
    (ctrl->*f)();
}

void TDatenListeForm::menuitemZusatzfunktion1Click()
{
    zusatzfunktion(&TDatenListeCtrl::ListeZusatzfunktion1);
}

void TDatenListeForm::menuitemZusatzfunktion2Click()
{
    zusatzfunktion(&TDatenListeCtrl::ListeZusatzfunktion2);
}

// Take-over, change and delete need a current row. New, search and print stay available on an
// empty list.
void TDatenListeForm::sperreZeilenbefehle()
{
    const bool zeile = Brow->iAktueller();
    for (QAction *a : {menueitemUebernahme, MenuItemAendern, MenuItemLoeschen})
        a->setEnabled(zeile);
}

void TDatenListeForm::btnabbruchvx4Click()
{
    // Embedded in a panel the form is no window of its own, so the host panel is hidden and no
    // modal result is set.
    if (qobject_cast<TqvPanel *>(parentWidget()) && !isWindow()) {
        parentWidget()->hide();
        return;
    }
    setModalResult(mrCancel);
}

// Requires a successful Uebernahme on the controller, which has stored the reference by then. The
// callback runs before the result is set, so it still finds the form open.
void TDatenListeForm::uebernommen()
{
    if (FktUebernahme)
        FktUebernahme(this);
    setModalResult(mrOk);
}

void TDatenListeForm::btnEndevx4Click()
{
    // The menu entry leads here too, so the mode is tested again. A refused take-over leaves the
    // window open.
    if (!ModeUebernahme || !ctrl || !ctrl->Uebernahme())
        return;
    Brow->SperreNachUebernahme();
    uebernommen();
}

void TDatenListeForm::customEvent(QEvent *e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMeldungUebernahme)) {
        uebernommen();
        return;
    }
    TqvForm::customEvent(e);
}

// Receives the progress reports of a running extra function. The abort flag is only ever raised
// here, never reset, and the function has to look at it after each report.
void TDatenListeForm::Fortschritt(enumDatenListeFormFortschritt mode, int32_t aktuell,
                                  int32_t gesamt, bool &abbruchangefordert)
{
    if (Zusatzfunktionabbruchangefordert)
        abbruchangefordert = true;
    switch (mode) {
    case eDatenListeFormFInit:
        // A negative total becomes 0, and Qt shows a range of 0 to 0 as a busy indicator.
        ProgressBar->setRange(0, qMax(gesamt, 0));
        ProgressBar->setValue(0);
        ProgressBar->show();
        break;
    case eDatenListeFormFProgress:
        // Keeps the value in range: with a total of 200, a report of 250 shows 200 and one of -5
        // shows 0.
        ProgressBar->setValue(qBound(0, aktuell, ProgressBar->maximum()));
        break;
    case eDatenListeFormFEnd:
        // The extra function may have changed records, so the browser is updated before the bar
        // goes.
        Brow->SetAndUpdateBrowser(0, eBrowRefExakt, true);
        ProgressBar->hide();
        break;
    }
}

// The refused close is not repeated when the function ends; the user has to close again. Preloads
// are removed only when closing is granted.
bool TDatenListeForm::DarfSchliessen()
{
    if (ctrl && ctrl->InZusatzFunktion) {
        // The running function stops at its next progress report.
        Zusatzfunktionabbruchangefordert = true;
        return false;
    }
    if (ctrl)
        ctrl->EntfernePreloads();
    return true;
}

void TDatenListeForm::closeEvent(QCloseEvent *e)
{
    if (!DarfSchliessen()) {
        // An ignored close event keeps the window open in Qt.
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

void TDatenListeForm::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    TimerPreload->start();
}

// Returns true when the key is used up and must not reach a control.
bool TDatenListeForm::tasteVorab(QKeyEvent *k)
{
    if (k->key() == Qt::Key_Escape) {
        // During an extra function Escape only asks it to stop; the window itself stays.
        if (ctrl && ctrl->InZusatzFunktion) {
            Zusatzfunktionabbruchangefordert = true;
            return true;
        }
        setModalResult(mrCancel);
        return true;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && ModeUebernahme) {
        // The click goes through btnEndevx4Click, so its checks apply here as well. In the large
        // form the button is not visible, and Enter is swallowed without effect.
        if (btnEndevx4->isDefault() && btnEndevx4->isVisible())
            btnEndevx4->click();
        return true;
    }
    return false;
}

void TDatenListeForm::keyPressEvent(QKeyEvent *e)
{
    // Covers keys that arrive at the form itself, which eventFilter leaves out.
    if (!tasteVorab(e))
        TqvForm::keyPressEvent(e);
}

bool TDatenListeForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o != this) {
        auto *w = qobject_cast<QWidget *>(o);
        // A popup menu is its own window, so it keeps its Escape and Enter. The test also fails
        // when the form sits inside another window; then only keyPressEvent sees the keys.
        if (w && w->window() == this && tasteVorab(static_cast<QKeyEvent *>(e)))
            return true;
    }
    // The release is still passed on below, and the controller ignores the click when no link is
    // set.
    if (o == lHinweisUnterSchaltern && e->type() == QEvent::MouseButtonRelease && ctrl)
        ctrl->LinkUnterSchalternClick();
    return TqvForm::eventFilter(o, e);
}
