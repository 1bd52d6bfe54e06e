/*
 * Builds the program's main window and carries it from start to shutdown. The constructor makes
 * the widgets, FormCreate settles folders, databases, settings and layout, and the first FormShow
 * starts the timers whose StartTimerTimer asks for consent and does the remaining start work.
 * Calls to databases, settings and pages go largely through m_dienste, which keeps this code to
 * order and state. Pages are shown by moving them onto pUntergrund and parked on tabbilder, so a
 * widget's parent tells whether it is open; hideall clears that layer before something else takes
 * it. Closing runs through FormCloseQuery, which both asks and shuts down. The functions at the
 * end hold the named mutex that lets one instance run.
 */
#include "shell/HauptWin.h"

#include "base/EingabenMerker.h"
#include "backup/BackupRestoreFkt.h"
#include "base/ssMeldung.h"
#include "base/BaseHooks.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "platform/namedmutex.h"
#include "platform/windowmessages.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/EigDatenSeite.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "base/ProgrammFkt.h"
#include "shell/ShellIntern.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/ProgrammStil.h"
#include "ui/ScreenSS.h"
#include "ui/Winskal.h"
#include "web/UpdateEinspielen.h"
#include "web/UpdateFkt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeySequence>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace qdshellintern;

THauptWin *HauptWin = nullptr;

namespace {

// Colour of the left strip ($72706F).
constexpr uint32_t kFarbeLinks = 7499887;

} // namespace

// The handler sits in a function-local static, so a replacement made through the returned
// reference lasts for later calls. The default handler just tells the event loop to end and then
// returns, so a caller has to leave its own function afterwards, as StartTimerTimer does.
qdbase::Seam<void(int)> &THauptWin::ProgrammHalt()
{
    // The event loop ends with the code; the program body then closes the connections.
    static qdbase::Seam<void(int)> halt([](int code) { QCoreApplication::exit(code); });
    return halt;
}

namespace {

// Log file name and name of every project row, in the table's order.
std::vector<std::pair<QString, QString>> logProjekte()
{
    std::vector<std::pair<QString, QString>> r;
    // An exception ends the walk through the table but not the caller's work: the pairs collected
    // up to then are still returned, and the error goes to the trace.
    try {
        TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
        // Rows without a readable logbook record, or whose file name is blank after trimming, give
        // no pair, so the result can be shorter than the table and may be empty.
        for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(false, true)) {
            TLLogbuch LL;
            if (p.getLL_(LL) && !LL.ImportDatei.str().trimmed().isEmpty())
                r.emplace_back(LL.ImportDatei.str().trimmed(), p.Name().trimmed());
        }
    } catch (const std::exception &e) {
        trace(QStringLiteral("THauptWin.logProjekte: ") + QString::fromLocal8Bit(e.what()));
    }
    return r;
}

// A current label whose row was deleted (label list) gives way to the first label, or to none.
void ersetzeGeloeschtesAktLabel()
{
    // Both a missing oProjecte and a blank name mean that there is no current label, and then
    // there is nothing to replace.
    TdbProject *akt = oProjecte ? oProjecte->getAktLabel() : nullptr;
    if (!akt || akt->Name().trimmed().isEmpty())
        return;
    // The look-up also finds a longer name that starts with this one.
    TdbProject da(eProjectLabel, 0, eTreiberSQLite);
    // Group and name are compared again after the look-up. With "Karte" deleted and "Karte 2"
    // still present, the look-up can succeed, but the trimmed names differ, so the label still
    // counts as deleted.
    if (da.FindeGruppeName(akt->Gruppe(), akt->Name(), 0) &&
        da.Gruppe().trimmed() == akt->Gruppe().trimmed() &&
        da.Name().trimmed() == akt->Name().trimmed())
        return;
    trace(QStringLiteral("THauptWin: aktuelles Label gelöscht: ") + akt->Name());
    // Not written back: the row is gone. The first label is read afresh, past what the current
    // label's own reading still holds.
    akt->Clear();
    // When the table has no first row, the current label stays cleared. The next call then returns
    // early at the test for a blank name.
    if (da.Erste(1, eDBLimit1))
        oProjecte->setAktLabel(da.Gruppe(), da.Name());
}

} // namespace

// A null dienste is replaced by a default THauptWinDienste, so the methods below use m_dienste
// without testing it. The databases are opened later in FormCreate, because that method can report
// a failure through its result.
THauptWin::THauptWin(std::unique_ptr<THauptWinDienste> dienste, QWidget *parent)
    : TqvForm(parent),
      m_dienste(dienste ? std::move(dienste) : std::make_unique<THauptWinDienste>())
{
    setObjectName(QStringLiteral("HauptWin"));
    // The program's main window stays open on Escape.
    setProperty(qdbase::kEscapeBleibt, true);
    setWindowTitle(QStringLiteral("Qardisto"));
    setMinimumSize(640, 460);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    // Invisible until the settings are read.
    setWindowOpacity(0.0);
    setAcceptDrops(true);
    baueFenster();
    m_beendenTaste = new QAction(this);
    m_beendenTaste->setObjectName(QStringLiteral("beendenTaste"));
    m_beendenTaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The shortcut starts switched off; pruefeBeendenTaste turns it on while a menu is merged.
    m_beendenTaste->setEnabled(false);
    // Qt fires a shortcut for an action that belongs to a widget. This action is put in no menu
    // here, so it has to be added to the window itself.
    addAction(m_beendenTaste);
    connect(m_beendenTaste, &QAction::triggered, this, &THauptWin::beendenTasteClick);
    resize(1024, 700);
    SetHauptwin(this, this);
    // The start screen that the program body showed before this window existed.
    if (oStartWinCtrl && !oStartWinCtrl->VXOwner) {
        // VXOwner marks who the start screen belongs to. FormCreate and DoStartfenster compare it
        // with this window and keep the screen when it matches, and the destructor frees the
        // screen by the same test.
        oStartWinCtrl->VXOwner = this;
        if (oStartWinCtrl->StartWinForm)
            oStartWinCtrl->StartWinForm->vxowner = this;
    }
}

// The globals are given up just where they still refer to this window. If another window has taken
// them over in the meantime, its start screen and registration stay untouched.
THauptWin::~THauptWin()
{
    if (oStartWinCtrl && oStartWinCtrl->VXOwner == this)
        freeStartWinCtrl();
    if (HauptWin == this)
        HauptWin = nullptr;
    if (GetHauptwin() == this)
        SetHauptwin(nullptr, nullptr);
}

void THauptWin::baueFenster()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Left strip with the main tool bar, its splitter, and the right-hand panel with the pages.
    SplitterhauptLinks = benannt<QSplitter>("SplitterhauptLinks", Qt::Horizontal, this);
    // Dragging the splitter cannot fold a side away completely. Together with the minimum width of
    // 1 below, the left strip can become very narrow but stays there to be dragged open again.
    SplitterhauptLinks->setChildrenCollapsible(false);
    SplitterhauptLinks->setHandleWidth(3);
    panelhauptlinks_ = benannt<TqvPaintPanel>("panelhauptlinks_", SplitterhauptLinks);
    panelhauptlinks_->setMinimumWidth(1);
    panelschalterlinks_ = benannt<QWidget>("panelschalterlinks_", panelhauptlinks_);
    paneltoolbarhauptuntergrund_ =
        benannt<QWidget>("paneltoolbarhauptuntergrund_", panelschalterlinks_);
    paneltoolbarhauptuntergrund_->setAutoFillBackground(true);
    ToolBarHaupt_ = benannt<QToolBar>("ToolBarHaupt_", paneltoolbarhauptuntergrund_);
    ToolBarHaupt_->setOrientation(Qt::Vertical);
    ToolBarHaupt_->setMovable(false);
    ToolBarHaupt_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto knopf = [this](const char *name, const char *caption) {
        auto *b = new QToolButton(ToolBarHaupt_);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(Sprachtext(caption));
        b->setAutoRaise(true);
        ToolBarHaupt_->addWidget(b);
        return b;
    };
    btnHauptKarten_ = knopf("btnHauptKarten_", "Karten");
    btnHauptEtiketten_ = knopf("btnHauptEtiketten_", "Etiketten");
    btnHauptEmail_ = knopf("btnHauptEmail_", "Email");

    panelhauptrechts = benannt<TqvPaintPanel>("panelhauptrechts", SplitterhauptLinks);
    auto *rl = new QVBoxLayout(panelhauptrechts);
    rl->setContentsMargins(0, 0, 0, 0);
    container = benannt<QStackedWidget>("container", panelhauptrechts);
    rl->addWidget(container);
    tabaktuell = benannt<QWidget>("tabaktuell", container);
    container->addWidget(tabaktuell);
    // tabbilder is the parking sheet: setVisibleP moves pages that are not shown here unless it is
    // given another sheet. tabaktuell stays the current page of the stack, and its pUntergrund
    // carries the page in use.
    tabbilder = benannt<QWidget>("tabbilder", container);
    container->addWidget(tabbilder);
    auto *tl = new QVBoxLayout(tabaktuell);
    tl->setContentsMargins(0, 0, 0, 0);
    pUntergrund = benannt<TqvPaintPanel>("pUntergrund", tabaktuell);
    tl->addWidget(pUntergrund);
    // A layout constructed with a widget installs itself there. setVisibleP adds pages through
    // pUntergrund->layout() without a null test, so the layout has to exist before the first page
    // is shown.
    new QVBoxLayout(pUntergrund);
    pUntergrund->layout()->setContentsMargins(0, 0, 0, 0);
    // Extra width goes to the right-hand panel; the left strip keeps its width when the window
    // grows.
    SplitterhauptLinks->setStretchFactor(0, 0);
    SplitterhauptLinks->setStretchFactor(1, 1);
    layout->addWidget(SplitterhauptLinks, 1);

    StatusPanel = benannt<QWidget>("StatusPanel", this);
    StatusPanel->setAutoFillBackground(true);
    auto *sl = new QHBoxLayout(StatusPanel);
    sl->setContentsMargins(6, 2, 6, 2);
    lhersteller = benannt<QLabel>("lhersteller", Sprachtext("QARDISTO – QSL-Karten und Etiketten"),
                                  StatusPanel);
    Label2 = benannt<QLabel>("Label2", QStringLiteral("www.qardisto.de"), StatusPanel);
    for (QLabel *l : {lhersteller, Label2}) {
        l->setCursor(Qt::PointingHandCursor);
        // QLabel has no click signal, so the window watches these labels through its event filter.
        // The same holds for lneueversion and lsqlmonitor below.
        l->installEventFilter(this);
    }
    eFortschrittlabel = benannt<QLabel>("eFortschrittlabel", StatusPanel);
    eFortschrittlabel->hide();
    eFortschritt = benannt<QProgressBar>("eFortschritt", StatusPanel);
    eFortschritt->setTextVisible(false);
    // Progress is counted in ten-thousandths: a value of 2500 fills a quarter of the bar.
    eFortschritt->setRange(0, 10000);
    eFortschritt->setMaximumHeight(12);
    eFortschritt->hide();
    lneueversion =
        new QLabel(Sprachtext("neue Version liegt als OnlineUpdate bereit"), StatusPanel);
    lneueversion->setObjectName(QStringLiteral("lneueversion"));
    lneueversion->hide();
    lneueversion->setCursor(Qt::PointingHandCursor);
    lneueversion->installEventFilter(this);
    lsqlmonitor = benannt<QLabel>("lsqlmonitor", Sprachtext("SQL-Monitor"), StatusPanel);
    lsqlmonitor->hide();
    lsqlmonitor->installEventFilter(this);
    sl->addWidget(lhersteller);
    sl->addWidget(eFortschrittlabel);
    sl->addWidget(eFortschritt, 1);
    sl->addStretch();
    sl->addWidget(lneueversion);
    sl->addWidget(lsqlmonitor);
    sl->addWidget(Label2);
    layout->addWidget(StatusPanel);

    baueTimer();
    bauePopupZusatz();
    bauePopupKategorien();
    // The backup names a logbook file by the project that holds it.
    oBackupRestoreFkt().LogProjekte = logProjekte;
    installiereProgrammDienste();
}

// ---------------------------------------------------------------- creation

bool THauptWin::FormCreate()
{
    // False tells the caller that the start must end, either because the databases could not be
    // initialised or because the user chose to quit when the label tables would not open.
    // forminitok is set just before the successful return, so code called from here can tell that
    // creation is still running.
    trace(QStringLiteral("THauptWin.FormCreate in"));
    Scaled = oWinskal().Skal10(this, false);
    // The start screen is on the screen while the folders and tables are opened.
    if (!oStartWinCtrl || oStartWinCtrl->VXOwner != this) {
        freeStartWinCtrl();
        oStartWinCtrl = new TStartWinCtrl;
        oStartWinCtrl->Init(qApp, this);
        oStartWinCtrl->Execute();
    }

    FShowHoriz = false;
    FShowVert = true;
    container->setCurrentWidget(tabaktuell);
    allfilesopen = false;
    startseiteda = false;
    trace(QStringLiteral("THauptwin.Formcreate 1"));

    StartVerzeichnis = aktuellesVerzeichnisMitTrenner();
    m_dienste->FindeDatenordner(StartVerzeichnis);
    // A copy is changed and handed back through setDirs. The data folder is put in front of each
    // of the four names without a separator, so it has to end with one: "D:/Daten/" and "Temp"
    // give "D:/Daten/Temp". Nothing tests for a prefix already there, so this must run on the bare
    // names.
    ToSetupDirs dirs = *oSetups->getDirs();
    dirs.DirDaten = oSetups->getExtern()->Programme.QardistoPfadDaten;
    dirs.DirTemp = dirs.DirDaten + dirs.DirTemp;
    dirs.DirEMailQSL = dirs.DirDaten + dirs.DirEMailQSL;
    dirs.DirBackup = dirs.DirDaten + dirs.DirBackup;
    dirs.DirUpdate = dirs.DirDaten + dirs.DirUpdate;
    oSetups->setDirs(dirs);
    // Without a data folder the names would be relative to the current folder, and mkpath would
    // create them there. So nothing is created in that case.
    if (!dirs.DirDaten.isEmpty())
        for (const QString &d : {dirs.DirTemp, dirs.DirEMailQSL, dirs.DirBackup, dirs.DirUpdate})
            QDir().mkpath(d);
    qddata::applyFolderSettings();
    // A restore cut off while it swapped its files is finished or taken back first.
    TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(dirs.DirDaten);
    // So is an update cut off while it swapped the program's files, or the prefix archive's
    // files in the update folder.
    QStringList updateOrdner = {oUpdateFkt().StartDir};
    if (!dirs.DirDaten.isEmpty())
        updateOrdner << dirs.DirUpdate;
    for (const QString &o : std::as_const(updateOrdner)) {
        // An empty text means that there is nothing to tell the user; otherwise the text is shown
        // once for that folder.
        const QString update = qdupdate::schliesseEinspielenAb(o, dirs.DirDaten);
        if (!update.isEmpty())
            qdbase::zeigeMeldung(qdbase::MeldungArt::Einfach, update);
    }

    // The databases are initialised after the interrupted swaps above are settled, because those
    // exchange files that must not be in use. IsamInitialisiert below then tells the closing code
    // that there are tables and connections to close.
    if (!m_dienste->InitialisiereDatenbanken())
        return false;
    IsamInitialisiert = true;

    m_dienste->ErstelleBildressourcen(*this);
    DruckAlle = true;
    QCoreApplication::processEvents();
    // The start screen has had the time of the steps above to be mapped; it is painted
    // before the tables are opened.
    if (oStartWinCtrl && oStartWinCtrl->VXOwner == this)
        oStartWinCtrl->WarteAufAnzeige();

    // A false result alone does not stop the start. When the user declines to quit, closeverlangt
    // stays unset and the window runs on without the label tables; the start ends when
    // FormCloseQuery has already shut things down.
    if (!InitAlleDateien(true, true, true) && closeverlangt)
        return false;

    const QColor hg = ToGrafik::ZuQColor(oSetups->HintergrundColor_gc(0));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, hg);
    setPalette(pal);
    pUntergrund->setPalette(pal);

    DoStartfenster(0);
    m_dienste->InitEigDaten(*this);
    DoStartfenster(1);
    // The part of kRelease after "Rel. " is appended to "Rel.6.": a text ending in "Rel. 12" gives
    // "Rel.6.12" in the title.
    setWindowTitle(QStringLiteral("QARDISTO    (Rel.6.") +
                   kRelease.mid(kRelease.indexOf(QStringLiteral("Rel. ")) + 5) +
                   QStringLiteral(") "));
    InitialisiereDrucker(true);
    DoStartfenster(2);
    hideall(true);
    DoStartfenster(5);
    // InitLayout works out the tool-bar picture size from this width, so it has to be set before
    // that call.
    imgLabelliste =
        QSize(Wert2ScreenX(140, false, eFontFaktorNo), Wert2ScreenX(130, false, eFontFaktorNo));
    UpdateAll(true);
    InitLayout();
    InitHauptMenue();
    if (m_dienste->CheckBackupDatum(1))
        m_dienste->DoBackupRestore(*this, true, false, 1);
    UpdateAll(true);
    DoStartfenster(5);
    showpositionleft = x();
    showpositiontop = y();

    // Scaling must not move or resize a normal window.
    const Qt::WindowStates zustand = windowState();
    const QRect ort(pos(), size()); // the frame's place, as the window's bounds were restored
    zeigeLinks(false);
    oWinskal().ScaleForm(this, true, nullptr);
    // Just a window that was normal before scaling gets its state and place back. A maximised or
    // minimised one keeps what ScaleForm left.
    if (zustand == Qt::WindowNoState) {
        setWindowState(zustand);
        TScreenSS::SetzeFensterOrt(this, ort);
    }
    m_dienste->KorrekturLabel();
    oLayoutBasis().styleweg(this);

    // The help file from the current folder, else from the data folder.
    if (!QFileInfo(QDir::current().filePath(QStringLiteral("qd.chm"))).isFile())
        AnwendungHilfeDatei = oSetups->DirDaten() + QStringLiteral("qd.chm");

    // From here on InitLayout leaves the tool bar's position and the picture sizes alone when it
    // is called again.
    forminitok = true;
    trace(QStringLiteral("THauptWin.Formcreate out"));
    return true;
}

// Steps are labels rather than a strict sequence: 2 and 5 show the same text, and an unlisted
// number shows "...". Step 0 may create the start screen; the others skip the display when there
// is none.
void THauptWin::DoStartfenster(int32_t schritt)
{
    trace(QStringLiteral("THauptWin.DoStartfenster in ") + QString::number(schritt));
    switch (schritt) {
    case 0:
        // Shown since the creation began; made anew only when it is not this window's.
        if (!oStartWinCtrl || oStartWinCtrl->VXOwner != this) {
            freeStartWinCtrl();
            oStartWinCtrl = new TStartWinCtrl;
            oStartWinCtrl->Init(qApp, this);
        }
        oStartWinCtrl->Execute();
        break;
    case 1:
        if (oStartWinCtrl) {
            oStartWinCtrl->UpdateDaten();
            oStartWinCtrl->UpdateAnzeige(
                Sprachtext(QStringLiteral("Öffne Datenbanken...")).toUtf8(), 0, 0);
        }
        break;
    case 2:
    case 5:
        if (oStartWinCtrl)
            oStartWinCtrl->UpdateAnzeige(
                Sprachtext(QStringLiteral("Initialisiere Hauptfenster...")).toUtf8(), 0, 0);
        break;
    default:
        if (oStartWinCtrl)
            oStartWinCtrl->UpdateAnzeige(QByteArrayLiteral("..."), 0, 0);
        break;
    }
    // Creation keeps the event loop busy, so pending events are handled here to let the start
    // screen repaint. Other waiting events run at this point too, while the window may be half
    // built.
    QCoreApplication::processEvents();
    trace(QStringLiteral("THauptWin.DoStartfenster out"));
}

bool THauptWin::InitAlleDateien(bool MitHauptwinanpassung, bool MitLeseSetup, bool Programmstart)
{
    trace(QStringLiteral("THauptWin.InitAlleDateien in"));
    // The result says whether both label tables are open. LabelModul is not tried when Label
    // fails.
    bool labelOk = m_dienste->OeffneTabelle(enumHauptTabelle::Label);
    if (labelOk)
        labelOk = m_dienste->OeffneTabelle(enumHauptTabelle::LabelModul);
    // Close runs the whole shutdown when the user agrees, so after a true result no further table
    // may be opened and the method leaves at once.
    if (!labelOk) {
        // The close question decides: end now, or run on without the label tables.
        if (Close()) {
            trace(QStringLiteral("THauptWin.InitAlleDateien out (geschlossen)"));
            return false;
        }
        ohneLabelTabellen = true;
    }
    // The results of these five are not looked at; unlike the label tables, a failure here does
    // not bring up the question about ending.
    m_dienste->OeffneTabelle(enumHauptTabelle::QSLM);
    m_dienste->OeffneTabelle(enumHauptTabelle::Prefix);
    m_dienste->OeffneTabelle(enumHauptTabelle::Gedruckt);
    m_dienste->OeffneTabelle(enumHauptTabelle::Eingabedateien);
    m_dienste->OeffneTabelle(enumHauptTabelle::Eingabe);
    if (MitLeseSetup) {
        m_dienste->LeseSetups();
        // EntferneAlleDateien writes the settings back just when this is set, so it must follow
        // the reading.
        m_setupsGelesen = true;
        // At the start the notices wait for the start work, after the consent; the tables
        // opened again after a restore bring none.
        if (Programmstart && formshowok && !StartTimer->isActive())
            m_dienste->HinweiseNachStart();
        // The constructor made the window fully transparent. It becomes visible here, once the
        // settings for its look have been read.
        setWindowOpacity(1.0);
        if (Programmstart)
            KeinFlackern(false, true);
    }
    const ToSetupLayout *l = oSetups->getLayout();
    // Face and size are taken over separately. An empty name or a size of 0 keeps what the
    // window's font has now.
    if (!l->FontName.isEmpty() || l->FontSize > 0) {
        QFont f = font();
        if (!l->FontName.isEmpty())
            f.setFamily(l->FontName);
        if (l->FontSize > 0)
            f.setPointSize(l->FontSize);
        setFont(f);
    }
    allfilesopen = true;
    if (MitHauptwinanpassung)
        InitFensterGroesse(Programmstart);
    trace(QStringLiteral("THauptWin.InitAlleDateien out"));
    return labelOk;
}

void THauptWin::InitFensterGroesse(bool komplett)
{
    // A first start has no normal size yet: the window would come back from maximised at its
    // minimum size. It gets most of the desktop, centred.
    if (!oSetups)
        return;
    // This is a reference into the settings object, so the sizes worked out below count as the
    // stored layout from now on and are not computed again next time.
    ToSetupLayout &l = oSetups->Layout;
    if (l.HauptWinWidth <= 0 || l.HauptWinHeight <= 0) {
        const QRect d = TScreenSS::Desktop()();
        // On a desktop of 1920 x 1080 at 0,0 this gives 1536 x 864, placed at left 192 and top
        // 108. On a desktop 700 wide, four fifths would be 560, so the window's minimum width of
        // 640 is used instead.
        const QSize g = QSize(d.width() * 4 / 5, d.height() * 4 / 5).expandedTo(minimumSize());
        l.HauptWinWidth = g.width();
        l.HauptWinHeight = g.height();
        l.HauptWinLeftNormal = d.left() + (d.width() - g.width()) / 2;
        l.HauptWinTopNormal = d.top() + (d.height() - g.height()) / 2;
        // The position for the maximised window is filled in just when both values are still 0; a
        // stored one is kept.
        if (l.HauptWinLeftMax == 0 && l.HauptWinTopMax == 0) {
            l.HauptWinLeftMax = l.HauptWinLeftNormal;
            l.HauptWinTopMax = l.HauptWinTopNormal;
        }
    }
    oLayoutBasis().InitFensterGroesseHauptwin(this, false, komplett);
}

void THauptWin::ResetFensterGroesse()
{
    oLayoutBasis().ResetFensterGroesseHauptwin(this);
    RahmenAufDesktop();
}

QRect rahmenAufDesktop(const QRect &rahmen, const QRect &desktop)
{
    return TScreenSS::RahmenAufFlaeche(rahmen, desktop);
}

void THauptWin::RahmenAufDesktop()
{
    // A hidden window has no dependable frame yet, and the place of a maximised, minimised or
    // full-screen window belongs to the window manager. Those are left alone.
    if (!isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QRect rahmen = frameGeometry();
    QRect desktop = TScreenSS::Desktop()();
    // Without panels and docks where the screen says so.
    if (QScreen *s = screen())
        desktop = desktop.intersected(s->availableVirtualGeometry());
    const QRect neu = rahmenAufDesktop(rahmen, desktop);
    if (neu == rahmen)
        return;
    trace(QStringLiteral("THauptWin.RahmenAufDesktop"));
    // The rectangles include the frame, but resize() sets the inner size, so just the difference
    // is taken off. With an inner width of 984 in a frame of 1000, a new frame of 900 gives 984 -
    // 100 = 884.
    if (neu.size() != rahmen.size())
        resize(size() - (rahmen.size() - neu.size()));
    // move() places a window by its frame.
    move(neu.topLeft());
}

void THauptWin::changeEvent(QEvent *e)
{
    TqvForm::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const auto *ev = static_cast<QWindowStateChangeEvent *>(e);
    if ((ev->oldState() & Qt::WindowMaximized) && !isMaximized()) {
        // The window manager applies the normal geometry after the state: correct it then.
        QPointer<THauptWin> selbst(this);
        // RahmenAufDesktop looks at the state again when the 150 ms are over, so a window that was
        // minimised or maximised again in between is not moved.
        QTimer::singleShot(150, this, [selbst] {
            if (selbst)
                selbst->RahmenAufDesktop();
        });
    }
}

void THauptWin::InitialisiereDrucker(bool OrigSpeichern)
{
    trace(QStringLiteral("THauptWin.InitialisiereDrucker in (OrigSpeichern:") +
          (OrigSpeichern ? QStringLiteral("ja") : QStringLiteral("nein")) + QLatin1Char(')'));
}

void THauptWin::DeInitialisiereDrucker()
{
    trace(QStringLiteral("THauptWin.DeInitialisiereDrucker in"));
}

// ---------------------------------------------------------------- first show and start work

void THauptWin::FormShow()
{
    // The geometry steps run on each show. What follows the test of startseiteda belongs to the
    // first show and must not be repeated, since it starts the timers of the start work.
    trace(QStringLiteral("THauptWin.FormShow in"));
    InitFensterGroesse(true);
    ResetFensterGroesse();
    KeinFlackern(true, true);
    showpositionleft = 0;
    showpositiontop = 0;
    if (startseiteda)
        return;
    // The start screen stays above the window until its timer closes it.
    if (oStartWinCtrl && oStartWinCtrl->VXOwner == this)
        oStartWinCtrl->UeberHauptfenster();
    startseiteda = true;
    startfenstertimer->start();
    showtimer->start();
    // While StartTimer runs, InitAlleDateien does not bring up the start notices itself. They come
    // from StartTimerTimer after the consent.
    formshowok = true;
    StartTimer->start();
    trace(QStringLiteral("THauptWin.FormShow out"));
}

void THauptWin::StartTimerTimer()
{
    trace(QStringLiteral("THauptWin.StartTimerTimer in"));
    // The timer is stopped before anything else because a dialog below runs its own event loop, in
    // which a repeating timer would fire again and start this work a second time.
    StartTimer->stop();
    if (!m_dienste->Datenschutz(true)) {
        // The halt just requests the end of the event loop, so the return is needed to keep the
        // notices and the update check from running without consent.
        ProgrammHalt()(1);
        return;
    }
    // One window at a time: the notices of the start follow the consent.
    m_dienste->HinweiseNachStart();
    PruefeNeueVersion();
    ToSetupWeitere w = *oSetups->getWeitere();
    // 0 means that no update left a size to compare. With 5000000 expected and 4900000 found the
    // notice appears; a found size of 0 or less counts as unknown and stays silent.
    const int64_t erwartet = w.Upd.UpdExeNeuGroesse;
    if (erwartet > 0) {
        const int64_t ist = m_dienste->ProgrammGroesse();
        if (ist > 0 && ist != erwartet)
            oMessages().qvHinweis(
                Sprachtext("Hinweis"), Sprachtext("Evtl.Update fehlgeschlagen"),
                Sprachtext("Die Größe der Anwendung entspricht nicht der Updateinformation. "
                           "Wahrscheinlich ist das letzte Update fehlgeschlagen.") +
                    QLatin1Char('\n') +
                    Sprachtext(
                        "Wiederholen Sie das Update oder nehmen mit der Hotline Verbindung auf."),
                false);
    }
    // The check runs once after an update.
    w.Upd.UpdExeNeuGroesse = 0;
    oSetups->setWeitere(w);
    SetRechtsCtrlAktiv();
    AktualisiereRechtsCtrl();
    trace(QStringLiteral("THauptWin.StartTimerTimer out"));
}

void THauptWin::PruefeNeueVersion()
{
    // The label is hidden first, so an earlier notice disappears even when the setting is off and
    // no new information is fetched.
    lneueversion->hide();
    if (!oSetups->getWeitere()->UpdatebereitInfo)
        return;
    // The answer may arrive after the window is gone. The guarded pointer is then null and the
    // callback does nothing.
    QPointer<THauptWin> selbst(this);
    m_dienste->HoleUpdateInfo([selbst] {
        if (selbst)
            selbst->NeueVersionFertig();
    });
}

// ---------------------------------------------------------------- closing

bool THauptWin::Close()
{
    bool CanClose = false;
    FormCloseQuery(CanClose);
    if (!CanClose)
        return false;
    // QWidget::close() leads to closeEvent, which would ask and shut down a second time without
    // this flag.
    m_geschlossen = true;
    QWidget::close();
    return true;
}

void THauptWin::closeEvent(QCloseEvent *e)
{
    // Reached with the flag unset when the window is closed from outside Close(), for example
    // through its frame. The question and the shutdown then happen here, and a refusal ignores the
    // event so that the window stays.
    if (!m_geschlossen) {
        bool CanClose = false;
        FormCloseQuery(CanClose);
        if (!CanClose) {
            e->ignore();
            return;
        }
        m_geschlossen = true;
    }
    TqvForm::closeEvent(e);
    e->accept();
}

void THauptWin::pruefeBeendenTaste()
{
    // baueFenster runs in the constructor before the action is created, so the pointer is tested.
    if (m_beendenTaste)
        m_beendenTaste->setEnabled(!m_gemergt.isEmpty() || mergedmenue);
}

void THauptWin::beendenTasteClick()
{
    // An embedded editor is left first, saving with its question; then "Beenden". Going
    // back to the editor on the question ends nothing.
    if (LabelMaskeneditorCtrl && isVisibleP(LabelMaskeneditorCtrl->Hauptpanel())) {
        // With an editor open, FormCloseQuery leaves the editor and refuses the close, so this
        // call ends no program. If the controller still exists afterwards, the user went back to
        // the editor and the command is dropped; otherwise "Beenden" follows as usual.
        Close();
        if (LabelMaskeneditorCtrl)
            return;
    }
    Befehl(QStringLiteral("MenueBeendenClick"));
}

// More than a question: when CanClose comes back true, the layout is stored, the tables and
// databases are closed and the timers are stopped. A caller must then let the window close and not
// use it further.
void THauptWin::FormCloseQuery(bool &CanClose)
{
    trace(QStringLiteral("THauptWin.FormCloseQuery in"));
    if (LabelMaskeneditorCtrl && isVisibleP(LabelMaskeneditorCtrl->Hauptpanel())) {
        // Back to the start page with the design saved (the editor asks, and stays when the
        // user goes back); a second close proceeds.
        hideall(true);
        CanClose = false;
        return;
    }
    // keineCloseFrage skips the question and goes straight to the shutdown.
    if (!keineCloseFrage && !oMessages().qvJaNeinFrage(Sprachtext("Beenden"), QString(),
                                                       Sprachtext("Qardisto beenden?"), true)) {
        CanClose = false;
        return;
    }
    hideall(true);
    CanClose = true;
    update();
    // FormCreate reads this to tell a wanted end from a start that goes on without label tables.
    closeverlangt = true;

    ToSetupLayout l = *oSetups->getLayout();
    // 1 stands for a normal window and 0 for any other state, such as maximised.
    l.HauptWinState = windowState() == Qt::WindowNoState ? 1 : 0;
    l.HauptWinTopNormal = y();
    l.HauptWinLeftNormal = x();
    l.HauptWinWidth = width();
    l.HauptWinHeight = height();
    if (isMaximized()) {
        l.HauptWinTopMax = y();
        l.HauptWinLeftMax = x();
    }
    // The layout has to be handed over before EntferneAlleDateien, because that call writes the
    // settings out.
    oSetups->setLayout(l);

    // The tables are closed before the automatic backup, so the backup does not copy files the
    // window still has open. The databases themselves follow in BeendeHauptfenster.
    EntferneAlleDateien();
    const ToSetupBackup *b = oSetups->getBackup();
    if (!keinAutoBackup && b->Autobackup)
        m_dienste->AutoBackup(b->nAutobackupFrage, false);
    BeendeHauptfenster();
    trace(QStringLiteral("THauptWin.FormCloseQuery out"));
}

void THauptWin::EntferneAlleDateien()
{
    // When the databases were never initialised there is nothing to write or close, for example
    // after a start that failed early.
    if (!IsamInitialisiert)
        return;
    trace(QStringLiteral("THauptWin.EntferneAlleDateien in"));
    allfilesopen = false;
    // Settings that were never read would overwrite the stored ones with defaults.
    if (m_setupsGelesen)
        m_dienste->SchreibeSetups();
    // Label is closed last, after LabelModul, the reverse of the order in which InitAlleDateien
    // opens the two. QSOEingabe is in the list although InitAlleDateien does not open it.
    for (enumHauptTabelle t :
         {enumHauptTabelle::QSOEingabe, enumHauptTabelle::Prefix, enumHauptTabelle::QSLM,
          enumHauptTabelle::Eingabedateien, enumHauptTabelle::Eingabe, enumHauptTabelle::Gedruckt,
          enumHauptTabelle::LabelModul, enumHauptTabelle::Label})
        m_dienste->SchliesseTabelle(t);
    trace(QStringLiteral("THauptWin.EntferneAlleDateien out"));
}

void THauptWin::BeendeHauptfenster()
{
    trace(QStringLiteral("THauptWin.BeendeHauptfenster in"));
    RechtsCtrl_.reset();
    // The timers stop before tables and connections are closed, so that no tick works on data that
    // is already gone.
    DisableTimer(qApp);
    DisableTimer(this);
    DeInitialisiereDrucker();
    tbuntergrundseiten.reset();
    tbuntergrundseitenhell.reset();
    tbuntergrundseitenhellhell.reset();
    m_dienste->FreigebenEigDaten(*this);
    // On the way through FormCloseQuery this is the second call. IsamInitialisiert is not reset,
    // so the settings are written and the tables closed again; SchreibeSetups and SchliesseTabelle
    // have to bear being called twice.
    EntferneAlleDateien();
    if (IsamInitialisiert)
        m_dienste->SchliesseDatenbanken();
    trace(QStringLiteral("THauptWin.BeendeHauptfenster out"));
}

void THauptWin::DisableTimer(QObject *c)
{
    if (!c)
        return;
    // findChildren searches the whole tree below the object, so timers of nested children are
    // stopped as well.
    for (QTimer *t : c->findChildren<QTimer *>())
        if (t->isActive())
            t->stop();
}

// ---------------------------------------------------------------- page layer

void THauptWin::zeigeLinks(bool an)
{
    panelhauptlinks_->setVisible(an);
    // In a QSplitter, handle 0 lies before the first widget and is not shown; handle 1 is the one
    // between strip and pages. It is hidden along with the strip, so that no loose bar remains.
    if (QSplitterHandle *h = SplitterhauptLinks->handle(1))
        h->setVisible(an);
    if (an) {
        // A narrow strip; it opens only as far as the user drags the splitter.
        const int links = std::max(1, Wert2ScreenX(5, false, eFontFaktorNo));
        // With a splitter width of 1000 and a scaled strip of 5 the sizes are 5 and 995. The lower
        // limit of 1 covers a splitter that has no width yet.
        const int rest = std::max(1, SplitterhauptLinks->width() - links);
        SplitterhauptLinks->setSizes({links, rest});
    }
}

bool THauptWin::hideall(bool mitstartseite)
{
    trace(QStringLiteral("THauptWin.HideAll in"));
    // An embedded editor is left with its question: "Abbrechen" keeps it and everything else.
    if (LabelMaskeneditorCtrl && isVisibleP(LabelMaskeneditorCtrl->Hauptpanel()) &&
        !LabelMaskeneditorCtrl->Sichern(true)) {
        trace(QStringLiteral("THauptWin.HideAll out (Editor bleibt)"));
        return false;
    }
    // The result tells whether this call obtained the lock, and just then is it released below.
    // The catch block releases it too before passing the exception on, or the window would stay
    // locked.
    const bool gesperrt = oScreenSS().LockHauptWin(QStringLiteral("THauptWin.HideAll"));
    try {
        if (LabelMaskeneditorCtrl) {
            // The merged menu is taken out while the editor still exists, and the main menu is
            // rebuilt once the controller is gone.
            hauptmenuemerge(nullptr, false);
            LabelMaskeneditorCtrl.reset();
            InitHauptMenue();
            StatusPanel->show();
            m_dienste->UpdateListView(*this, false);
        }
        hauptmenuemerge(nullptr, false);
        mergedmenue = nullptr;
        // The pages show the print list as the selection left it.
        if (m_panelDruck && m_panelDruck->SchliesseAuswahl())
            UpdateAll(true);
        if (m_dienste->SchliesseSeiten(*this)) {
            // The update page was open.
            PruefeNeueVersion();
            UpdateAll(true);
        }
        // The own-data page keeps the column widths it was given.
        if (auto *eig = findChild<TEigDatenSeite *>();
            eig && isVisibleP(eig) && eig->EigDatenBrowCtrl)
            m_dienste->EigDatenSpaltenSichern(*eig->EigDatenBrowCtrl);
        // Everything embedded leaves the layer.
        for (QWidget *c : pUntergrund->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c != startseite)
                setVisibleP(c, false, tabbilder);
        zeigeLinks(true);
        if (mitstartseite) {
            ShowStartbildschirm();
            // Without a sender FormResize takes no lock of its own; the one from this method
            // already covers the redraw.
            FormResize(nullptr);
        } else if (startseite) {
            // The layer stays empty.
            setVisibleP(startseite, false, tabbilder);
            startbildschirmsichtbar = false;
        }
    } catch (...) {
        if (gesperrt)
            oScreenSS().UnlockHauptwin(QStringLiteral("THauptWin.HideAll"));
        throw;
    }
    if (gesperrt)
        oScreenSS().UnlockHauptwin(QStringLiteral("THauptWin.HideAll"));
    AktualisiereToolbarHaupt(nullptr, false);
    EnableHauptmenueItemStartseite(false);
    trace(QStringLiteral("THauptWin.HideAll out"));
    return true;
}

void THauptWin::ShowStartbildschirm()
{
    zeigeLinks(true);
    startbildschirmsichtbar = true;
    // The pattern is set just while the layer has none, so one chosen elsewhere is kept.
    if (pUntergrund->Muster() == ePaintPNone) {
        pUntergrund->SetMuster(ePaintPHauptwin);
        pUntergrund->update();
    }
    // The start page is created on first need and then reused, which also keeps its signals
    // connected once. It begins on tabbilder, and setVisibleP moves it to the layer.
    if (!startseite) {
        auto *s = benannt<TStartSeite>("startseite", tabbilder);
        connect(s, &TStartSeite::erstellen, this,
                [this] { LabelErstellen(enumLabelErstellen::Neu, false); });
        connect(s, &TStartSeite::bearbeiten, this,
                [this] { imgbearbeitenlogo_pngClick(true, false); });
        connect(s, &TStartSeite::drucken, this, [this] { imgdruckenlogoClick(nullptr); });
        connect(s, &TStartSeite::zusatz, this, [this](QPoint pos) { PopupZusatz->popup(pos); });
        startseite = s;
    }
    // Set before the page is shown, so that it appears in the right state with or without a
    // current label.
    startseite->setMitLabel(m_dienste->HatAktLabel());
    setVisibleP(startseite, true);
    EnableHauptmenueItemStartseite(false);
    ToolBarHaupt_->move(ToolBarHaupt_->x(), Wert2ScreenX(5, false, eFontFaktorNo));
    emit startseiteGezeigt();
}

void THauptWin::hideStartbildschirm()
{
    // Takes away just the start page and leaves other pages and the editor as they are; hideall is
    // the method that clears the layer.
    startbildschirmsichtbar = false;
    if (startseite)
        setVisibleP(startseite, false, tabbilder);
    EnableHauptmenueItemStartseite(true);
}

void THauptWin::AnpassungStartBildschirm()
{
    if (startseite && isVisibleP(startseite))
        startseite->AnpassungStartBildschirm();
}

bool THauptWin::isVisibleP(QWidget *c) const
{
    // Open means sitting on pUntergrund, not visible in Qt's sense. A page therefore still counts
    // while the window is minimised or not yet shown.
    return c && c->parentWidget() == pUntergrund;
}

void THauptWin::setVisibleP(QWidget *c, bool sichtbar, QWidget *blatt)
{
    pUntergrund->update();
    if (!c)
        return;
    if (sichtbar) {
        // One page at a time: whatever else sits on the layer goes to the sheet.
        for (QWidget *w : pUntergrund->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != c) {
                w->hide();
                w->setParent(tabbilder);
            }
        // A page already on the layer is not added to the layout again. For the others show()
        // below is essential, because setParent() hides a widget.
        if (c->parentWidget() != pUntergrund) {
            c->setParent(pUntergrund);
            pUntergrund->layout()->addWidget(c);
        }
        c->show();
        startbildschirmsichtbar = c == startseite;
        EnableHauptmenueItemStartseite(!startbildschirmsichtbar);
    } else {
        c->hide();
        // A page that is parked elsewhere is just hidden and keeps its parent; one on the layer
        // goes to blatt, or to tabbilder when blatt is null.
        if (c->parentWidget() == pUntergrund) {
            pUntergrund->layout()->removeWidget(c);
            c->setParent(blatt ? blatt : tabbilder);
        }
    }
}

QWidget *THauptWin::getVisibleP() const
{
    // isHidden() reports an explicit hide, so this works before the window is on the screen. With
    // several candidates the last child wins, and an empty layer gives null.
    QWidget *letzte = nullptr;
    for (QWidget *w : pUntergrund->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            letzte = w;
    return letzte;
}

void THauptWin::btnhauptzurueckvx5_Click()
{
    hideall(true);
}

void THauptWin::UpdateAll(bool mitDatenauswahl)
{
    trace(QStringLiteral("THauptWin.UpdateAll in (mitDatenauswahl:") +
          (mitDatenauswahl ? QStringLiteral("ja") : QStringLiteral("nein")) + QLatin1Char(')'));
    // A refresh can lead back here. The inner call returns at once and leaves the work to the
    // outer one.
    if (inUpdateAll)
        return;
    inUpdateAll = true;
    try {
        // An open design editor keeps its label until it closes.
        if (!LabelMaskeneditorCtrl)
            ersetzeGeloeschtesAktLabel();
        // Also without a current label: the list and the print page then show that none is.
        QWidget *fokus = QApplication::focusWidget();
        m_dienste->UpdateListView(*this, mitDatenauswahl);
        // The label list gets the focus back when it had it.
        if (fokus && fokus != QApplication::focusWidget() && fokus->isVisible() &&
            fokus->isEnabled())
            fokus->setFocus();
        if (startseite)
            startseite->setMitLabel(m_dienste->HatAktLabel());
    } catch (...) {
        // Without this reset an exception would leave the guard set, and later refreshes would be
        // skipped silently.
        inUpdateAll = false;
        throw;
    }
    inUpdateAll = false;
    trace(QStringLiteral("THauptWin.UpdateAll out"));
}

void THauptWin::AnpassungLabelvorschau(bool DruckFensterKomplett)
{
    // The preview needs a current label, and a call made while one is being drawn is dropped.
    if (inAnpassungLabelvorschau || !m_dienste->HatAktLabel())
        return;
    inAnpassungLabelvorschau = true;
    trace(QStringLiteral("THauptWin.AnpassungLabelvorschau (DruckFensterKomplett:") +
          (DruckFensterKomplett ? QStringLiteral("ja") : QStringLiteral("nein")) +
          QLatin1Char(')'));
    try {
        m_dienste->ZeichneLabelvorschau(*this, DruckFensterKomplett);
    } catch (...) {
        inAnpassungLabelvorschau = false;
        trace(QStringLiteral("THauptWin.AnpassungLabelvorschau out"));
        throw;
    }
    inAnpassungLabelvorschau = false;
    trace(QStringLiteral("THauptWin.AnpassungLabelvorschau out"));
}

void THauptWin::InitLayout()
{
    trace(QStringLiteral("THauptWin.InitLayout in"));
    // The layout's face and size as read from the settings.
    qdui::installProgramFont();
    if (!forminitok)
        ToolBarHaupt_->move(ToolBarHaupt_->x(), 0);

    ToSetupLayout l = *oSetups->getLayout();
    const int32_t schirm = TScreenSS::currentheight(this);
    // A missing height, or one larger than the screen, becomes the screen height: 1200 stored on a
    // screen of 1080 turns into 1080.
    if (l.HauptWinHeight == 0 || l.HauptWinHeight > schirm)
        l.HauptWinHeight = schirm;
    oSetups->setLayout(l);

    // The tool-bar pictures take half the width of the large label-list pictures.
    // They are painted once, below.
    const int32_t n = rundeGerade(imgLabelliste.width() * 1.5 / 3);
    if (!forminitok && n != ImageListHaupt.Height())
        for (TToolbarBilder *b :
             {&ImageListHaupt, &ImageListHauptHot, &ImageListHauptLV, &ImageListHauptHotLV})
            b->setGroesse(n, n);

    // The label list's tool bar row is as high as its pictures are wide.
    if (ToolBarListview)
        ToolBarListview->setFixedHeight(std::max(1, ImageListHauptLV.Width()));

    const uint32_t schrift =
        ToGrafik::GetColorSchwarzWeiss_gc(oSetups->getLayout()->HGColorEingFenster_gc);
    QPalette sp = StatusPanel->palette();
    sp.setColor(QPalette::WindowText, ToGrafik::ZuQColor(schrift));
    sp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    StatusPanel->setPalette(sp);
    // The tool bar is built after the picture lists have their size, and the panel behind it takes
    // over the tool bar's width further down.
    ErstelleToolbar(ToolBarHaupt_, ImageListHaupt, ImageListHauptHot);

    const QColor hg = ToGrafik::ZuQColor(oSetups->HintergrundColor_gc(0));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, hg);
    setPalette(pal);
    pUntergrund->setPalette(pal);
    QPalette weiss = panelhauptrechts->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    panelhauptrechts->setPalette(weiss);
    // A plain widget does not paint its palette's window colour by itself; without this the white
    // would not show.
    panelhauptrechts->setAutoFillBackground(true);
    QPalette links = panelhauptlinks_->palette();
    links.setColor(QPalette::Window, ToGrafik::ZuQColor(kFarbeLinks));
    panelhauptlinks_->setPalette(links);
    panelhauptlinks_->setAutoFillBackground(true);
    panelschalterlinks_->setPalette(links);

    paneltoolbarhauptuntergrund_->resize(ToolBarHaupt_->width(),
                                         paneltoolbarhauptuntergrund_->height());
    trace(QStringLiteral("THauptWin.InitLayout out"));
}

void THauptWin::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    // Passing the window as sender makes FormResize lock the screen updates during a real resize.
    FormResize(this);
}

void THauptWin::FormResize(QObject *Sender)
{
    if (sperreformresize)
        return;
    trace(QStringLiteral("THauptWin.FormResize in"));
    const bool gesperrt =
        Sender && oScreenSS().LockHauptWin(QStringLiteral("THauptWin.FormResize"));
    pUntergrund->update();
    panelhauptrechts->update();
    // Before the first FormShow there is no start page layout to adapt, although resize events
    // already arrive during creation.
    if (startseiteda)
        AnpassungStartBildschirm();
    if (gesperrt)
        oScreenSS().UnlockHauptwin(QStringLiteral("THauptWin.FormResize"));
    pUntergrund->forcewechsel = true;
    pUntergrund->update();
    // The title-bar clock of the newer layout.
    zeittimerTimer();
    trace(QStringLiteral("THauptWin.FormResize out"));
}

void THauptWin::MeldunganAlle(int msg, qintptr wParam, qintptr lParam)
{
    qdplatform::postMessageToAll(msg, wParam, lParam);
}

// ---------------------------------------------------------------- single instance

namespace {
std::unique_ptr<qdplatform::NamedMutex> &instanzMutex()
{
    // The mutex has to outlive the check, since holding it is what marks the running instance. It
    // is kept until EinzelInstanzFreigeben or the end of the program.
    static std::unique_ptr<qdplatform::NamedMutex> m;
    return m;
}
} // namespace

qdbase::Seam<void(const QString &)> &EinzelInstanzMeldung()
{
    static qdbase::Seam<void(const QString &)> meldung([](const QString &text) {
        // The plain box: the program's own dialogs are not trusted yet.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Qardisto"), text, QMessageBox::Ok);
        box.exec();
    });
    return meldung;
}

bool EinzelInstanzPruefung()
{
    // With this file in the current folder several instances may run. No mutex is created then, so
    // such an instance does not block others either.
    if (QFileInfo::exists(QDir::current().filePath(QStringLiteral("vxmehrfach.dat"))))
        return true;
    auto &m = instanzMutex();
    if (!m)
        m = std::make_unique<qdplatform::NamedMutex>(QStringLiteral("Qardisto 6"));
    if (m->tryLock())
        return true;
    // The object is dropped before the message box opens, so a refused instance does not hold on
    // to the mutex while the user reads, and a later check starts with a new one.
    m.reset();
    EinzelInstanzMeldung()(QStringLiteral("Anwendung läuft bereits."));
    return false;
}

void EinzelInstanzFreigeben()
{
    // Destroying the object gives the name up, so another instance can pass the check while this
    // process still runs. Without a mutex this does nothing.
    instanzMutex().reset();
}
