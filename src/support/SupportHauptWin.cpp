/*
 * Runs the support centre's window: a menu column, pages without visible tabs and a bottom bar,
 * from which a waiting program update or a packed update is put in place. The constructor only
 * builds the widgets; FormCreate has to follow, because it works out the start mode and the folder
 * set that the later handlers read. An automatic start is then driven by a timer, which does the
 * update, starts the next program and closes the window; a manual start waits for the buttons.
 * TSupportFkt does the file work, and this class shows the outcome. Closing ends in closeEvent and
 * FormClose, where a waiting new support centre is swapped in.
 */
#include "support/SupportHauptWin.h"
#include "base/BaseHooks.h"

#include "base/DateiOhneLink.h"
#include "base/EingabenMerker.h"
#include "tools/ZipMsgForm.h"
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "support/SupportAufraeumen.h"
#include "support/SupportFkt.h"
#include "support/SupportIntern.h"
#include "ui/PfadLabel.h"
#include "ui/TitelBand.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"
#include "web/UpdateEinspielen.h"
#include "web/WebSS.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <zip.h>

using namespace qdsupport;
using namespace qdsupport::intern;
using qdui::setzeTag;
using qdui::tagVon;

namespace {

const QString kFaqAdresse = QStringLiteral("https://www.qardisto.de/faq/");
const QString kWebAdresse = QStringLiteral("https://www.qardisto.de");
const QString kFehlgeschlagen = QStringLiteral("Das Update ist fehlgeschlagen.");
const QString kUpdateBeendet = QStringLiteral("Update beendet");
// Full range of the progress bar on the update page. btnupdatestartClick counts through it and
// lets the window repaint every 50 steps, which makes 200 repaints.
constexpr int32_t kFortschrittSchritte = 10000;

} // namespace

// The replaceable search for the data folder. The second argument says whether the user may be
// asked: FormCreate passes false for an automatic start, which takes the silent search. Without
// oVerzeichnisse the result is an empty path.
qdbase::Seam<QString(const QString &, bool)> &Tschauptwin::datenOrdnerSuche()
{
    // Made at the first call and then shared, so a replacement set through the returned reference
    // holds for every later caller.
    static qdbase::Seam<QString(const QString &, bool)> s(
        [](const QString &progDir, bool mitDialog) {
            if (!oVerzeichnisse)
                return QString();
            // A folder picked in the chooser is not written to the main program's settings.
            oVerzeichnisse->chooserInRegistry = false;
            return mitDialog ? oVerzeichnisse->GetQardistoPfadDaten(progDir, QString())
                             : oVerzeichnisse->findeQardistoPfadDatenStill(progDir);
        });
    return s;
}

// The replaceable message box behind melde. The default blocks in exec() until it is answered, and
// timers and other events go on running meanwhile; callers must be ready for that.
qdbase::Seam<void(const QString &, const QString &)> &Tschauptwin::meldung()
{
    static qdbase::Seam<void(const QString &, const QString &)> s(
        [](const QString &titel, const QString &text) {
            // The heading stands in the box as well: a title bar cuts long ones short.
            // It only informs: OK is the one answer.
            QMessageBox box(QMessageBox::Information, titel, titel, QMessageBox::Ok);
            box.setObjectName(QStringLiteral("supportMeldung"));
            box.setInformativeText(text);
            box.exec();
        });
    return s;
}

Tschauptwin::Tschauptwin(QWidget *parent) : TqvForm(parent)
{
    setObjectName(QStringLiteral("schauptwin"));
    // The support centre's window stays open on Escape.
    setProperty(qdbase::kEscapeBleibt, true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);
    baueFenster();
}

// The widgets and the timer built here hang below this window, so Qt deletes them with it.
Tschauptwin::~Tschauptwin() = default;

// Makes one page and appends it to pages, which must exist by then. The tag ties the page to the
// menu entry with the same tag, for example 1003 for "Aufräumen"; tag 0 means that no entry leads
// to the page. An empty ueberschrift leaves the heading out.
QWidget *Tschauptwin::baueSeite(const QString &name, int32_t tag, const QString &tab,
                                const QString &ueberschrift)
{
    // Made without a parent; addTab at the end hands the page over to the tab widget.
    auto *seite = new QWidget;
    seite->setObjectName(name);
    setzeTag(seite, tag);
    auto *lay = new QVBoxLayout(seite);
    if (!ueberschrift.isEmpty()) {
        auto *kopf = new QWidget(seite);
        setzeTag(kopf, 10001);
        auto *kl = new QHBoxLayout(kopf);
        auto *l = neuesLabel(kopf, name + QStringLiteral("Titel"), ueberschrift, true);
        setzeTag(l, 10003);
        QFont ft = l->font();
        ft.setPointSize(12);
        l->setFont(ft);
        kl->addWidget(l);
        lay->addWidget(kopf);
    }
    pages->addTab(seite, tab);
    return seite;
}

// Builds the window from the outside in. The menu comes before the pages because pagesChange
// colours its entries, and pages has to exist before the first baueSeite. The order of the
// baueSeite calls is the order of the tabs, which is visible in the screen-reader form.
void Tschauptwin::baueFenster()
{
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    auto *mitte = new QHBoxLayout;
    mitte->setSpacing(0);
    haupt->addLayout(mitte, 1);

    // The menu column.
    panelmenue = new QWidget(this);
    panelmenue->setObjectName(QStringLiteral("panelmenue"));
    setzeTag(panelmenue, 10008);
    panelmenue->setFixedWidth(156);
    auto *ml = new QVBoxLayout(panelmenue);
    ml->setContentsMargins(6, 8, 0, 8);
    panelMenueGruppeAllgemein = new QWidget(panelmenue);
    panelMenueGruppeAllgemein->setObjectName(QStringLiteral("panelMenueGruppeAllgemein"));
    setzeTag(panelMenueGruppeAllgemein, 10006);
    auto *gl = new QVBoxLayout(panelMenueGruppeAllgemein);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    auto *gkopf = neuesLabel(panelMenueGruppeAllgemein, QStringLiteral("lMenueGruppeAllgemein"),
                             QStringLiteral("Funktionen"), true);
    setzeTag(gkopf, 10007);
    gl->addWidget(gkopf);
    // Text and tag of the menu entries. The tags 1001 to 1005 must match those of the pages and
    // the range tested in eventFilter and pagesChange, so a new entry needs a change in all of
    // these places. The tag also gives the object name: 1003 becomes "panelMenueAllgemein3".
    const std::pair<const char *, int32_t> eintraege[] = {{"Update", 1001},
                                                          {"E-Mail an die Hotline", 1002},
                                                          {"Aufräumen", 1003},
                                                          {"Datenüberprüfung", 1004},
                                                          {"Spezial", 1005}};
    for (const auto &[text, tag] : eintraege) {
        auto *linie = new QFrame(panelMenueGruppeAllgemein);
        linie->setFrameShape(QFrame::HLine);
        linie->setStyleSheet(QStringLiteral("color: #c0c0c0"));
        gl->addWidget(linie);
        auto *p = new TqvPanel(panelMenueGruppeAllgemein);
        p->setObjectName(QStringLiteral("panelMenueAllgemein%1").arg(tag - 1000));
        const QString caption = QStringLiteral("    ") + QString::fromUtf8(text);
        p->setProperty("caption", caption);
        setzeTag(p, tag);
        p->setCursor(Qt::PointingHandCursor);
        p->setMouseTracking(true);
        auto *pl = new QHBoxLayout(p);
        pl->setContentsMargins(0, 3, 0, 3);
        auto *l = new QLabel(caption, p);
        // The label covers the panel, but tag, caption and event filter belong to the panel.
        // Letting the mouse through makes the panel the receiver of clicks and of Enter and Leave.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        pl->addWidget(l);
        p->installEventFilter(this);
        gl->addWidget(p);
    }
    ml->addWidget(panelMenueGruppeAllgemein);
    ml->addStretch(1);
    for (const auto &[name, text, adresse] : {std::tuple{"lFAQ", "FAQ im Internet", kFaqAdresse},
                                              std::tuple{"lWeb", "www.qardisto.de", kWebAdresse}}) {
        auto *l = neuesLabel(panelmenue, QString::fromLatin1(name), QString::fromUtf8(text));
        l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
        l->setCursor(Qt::PointingHandCursor);
        // eventFilter reads the address back from this property, so one handler serves both links.
        l->setProperty("adresse", adresse);
        l->installEventFilter(this);
        ml->addWidget(l);
    }
    mitte->addWidget(panelmenue);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    mitte->addWidget(pages, 1);

    tabstart = baueSeite(QStringLiteral("tabstart"), 0, QStringLiteral("Start"), QString());
    {
        auto *lay = qobject_cast<QVBoxLayout *>(tabstart->layout());
        auto *t1 = neuesLabel(tabstart, QStringLiteral("lStartTitel"),
                              QStringLiteral("Supportcenter"), true);
        QFont ft = t1->font();
        ft.setPointSize(20);
        t1->setFont(ft);
        auto *t2 = neuesLabel(tabstart, QStringLiteral("lStartText"),
                              QStringLiteral("Starten Sie dieses Programm nur, wenn Qardisto "
                                             "ausgeschaltet ist."));
        // Full width and centred text: a wrapping label gets the height of its lines.
        for (QLabel *l : {t1, t2})
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The stretches 1 above and 2 below put a third of the free height over the text.
        lay->addStretch(1);
        lay->addWidget(t1);
        lay->addWidget(t2);
        lay->addStretch(2);
    }
    baueUpdateSeite();
    tabifd = baueSeite(QStringLiteral("tabifd"), 1005, QStringLiteral("Spezial"),
                       QStringLiteral("Spezielle Einstellungen"));
    tabreparatur = baueSeite(QStringLiteral("tabreparatur"), 1004, QStringLiteral("Reparatur"),
                             QStringLiteral("Datenüberprüfung"));
    tabaufraeumen = baueSeite(QStringLiteral("tabaufraeumen"), 1003, QStringLiteral("Aufräumen"),
                              QStringLiteral("Aufräumen"));
    tabemail = baueSeite(QStringLiteral("tabemail"), 1002, QStringLiteral("email"),
                         QStringLiteral("EMail an die Hotline"));
    // Tag 0: the page has no menu entry of its own, and FormCreate hides its tab in the
    // screen-reader form.
    tabdatanzeige = baueSeite(QStringLiteral("tabdatanzeige"), 0, QStringLiteral("aufr(2)"),
                              QStringLiteral("Aufräumen"));
    baueSpezialSeite();
    baueReparaturSeite();
    baueAufraeumSeite();
    baueEmailSeite();
    baueDatAnzeigeSeite();
    // Connected after the pages are in, because adding the first tab already changes the current
    // page and would call pagesChange during the build.
    connect(pages, &QTabWidget::currentChanged, this,
            [this](int i) { pagesChange(pages->widget(i)); });

    // The bottom bar.
    panelbuttons = new QWidget(this);
    panelbuttons->setObjectName(QStringLiteral("panelbuttons"));
    panelbuttons->setFixedHeight(50);
    auto *bl = new QHBoxLayout(panelbuttons);
    auto *info =
        neuesLabel(panelbuttons, QStringLiteral("lInfo"), QStringLiteral("Qardisto Supportcenter"));
    bl->addWidget(info, 1);
    btnhilfe = neuerKnopf(panelbuttons, QStringLiteral("btnhilfe"), QStringLiteral("Hilfe"));
    btnende = neuerKnopf(panelbuttons, QStringLiteral("btnende"), QStringLiteral("Beenden"));
    btnendevx = neuerKnopf(panelbuttons, QStringLiteral("btnendevx"),
                           QStringLiteral("Beenden und Qardisto starten"));
    for (TqvBitBtn *b : {btnhilfe, btnende, btnendevx}) {
        b->setMinimumWidth(90);
        bl->addWidget(b);
    }
    haupt->addWidget(panelbuttons);
    connect(btnhilfe, &QPushButton::clicked, this, &Tschauptwin::btnhilfeClick);
    connect(btnende, &QPushButton::clicked, this, &Tschauptwin::btnendeClick);
    connect(btnendevx, &QPushButton::clicked, this, &Tschauptwin::btnendevxClick);

    // Gets its interval in FormCreate and is started there for the automatic modes; in a manual
    // start it never runs.
    timerupdate = new QTimer(this);
    timerupdate->setObjectName(QStringLiteral("timerupdate"));
    connect(timerupdate, &QTimer::timeout, this, &Tschauptwin::timerupdateTimer);

    // FormCreate centres the window by this size, so it has to be fixed before that.
    setFixedSize(691, 456);
}

// Puts two ways of updating on one page: above, the swap of a program already waiting in an update
// folder; below, the installation of a packed file chosen by the user. FormCreate decides which of
// them is shown.
void Tschauptwin::baueUpdateSeite()
{
    tabupdate = baueSeite(QStringLiteral("tabupdate"), 1001, QStringLiteral("Upd."),
                          QStringLiteral("Update"));
    QVBoxLayout *lay = seiteMitAbsaetzen(
        tabupdate, {{QStringLiteral("lUpdateFertig"),
                     QStringLiteral("Update der Programm-Updateverwaltung  fertigstellen"), true}});
    lgefunden2 = neuesLabel(tabupdate, QStringLiteral("lgefunden2"), QString(), true);
    lgefunden = neuesLabel(tabupdate, QStringLiteral("lgefunden"), QString());
    for (QLabel *l : {lgefunden2, lgefunden}) {
        l->setAlignment(Qt::AlignHCenter);
        lay->addWidget(l);
    }
    progress = new QProgressBar(tabupdate);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, kFortschrittSchritte);
    progress->setValue(0);
    progress->setTextVisible(false);
    lay->addWidget(progress);
    btnupdatestart =
        neuerKnopf(tabupdate, QStringLiteral("btnupdatestart"), QStringLiteral("&Update starten"));
    btnupdatestart->setMinimumWidth(140);
    // Hidden until FormCreate has found a waiting program.
    btnupdatestart->hide();
    lay->addWidget(btnupdatestart, 0, Qt::AlignHCenter);
    connect(btnupdatestart, &QPushButton::clicked, this, &Tschauptwin::btnupdatestartClick);

    Label32 = neuesLabel(tabupdate, QStringLiteral("Label32"),
                         QStringLiteral("Internet-Updatedatei entpacken"), true);
    Label33 = neuesLabel(tabupdate, QStringLiteral("Label33"),
                         QStringLiteral("Befinden sich Programm- und Datendateien in "
                                        "unterschiedlichen Ordnern,  kann die aus dem Internet "
                                        "geladene ZIP-Update-Datei mit der folgenden Funktion "
                                        "entpackt werden."));
    qvBitBtn14 = neuerKnopf(tabupdate, QStringLiteral("qvBitBtn14"),
                            QStringLiteral("Wo befindet sich die Datei QD6PROUPDEXE.ZIP ?"));
    // The chosen file shortened in the middle, whole in the tool tip.
    lupdatedatei = new TqvPfadLabel(tabupdate);
    lupdatedatei->setObjectName(QStringLiteral("lupdatedatei"));
    btnupdate2 =
        neuerKnopf(tabupdate, QStringLiteral("btnupdate2"), QStringLiteral("&Update starten"));
    // Enabled by qvBitBtn14Click once a file is chosen, so btnupdate2Click does not start with an
    // empty path.
    btnupdate2->setEnabled(false);
    lupdatebeendet = neuesLabel(tabupdate, QStringLiteral("lupdatebeendet"), QString(), true);
    lupdatebeendet->setStyleSheet(QStringLiteral("color: red"));
    lay->addSpacing(12);
    lay->addWidget(Label32);
    lay->addWidget(Label33);
    lay->addWidget(qvBitBtn14, 0, Qt::AlignLeft);
    lay->addWidget(lupdatedatei);
    lay->addWidget(btnupdate2, 0, Qt::AlignLeft);
    lay->addWidget(lupdatebeendet);
    lay->addStretch(1);
    connect(qvBitBtn14, &QPushButton::clicked, this, &Tschauptwin::qvBitBtn14Click);
    connect(btnupdate2, &QPushButton::clicked, this, &Tschauptwin::btnupdate2Click);
}

// Prepares the window for its start mode. The order matters: the mode decides whether the folder
// search may ask, the data folder is needed to build the folder set, and an interrupted update is
// settled before the search for a new program, which could otherwise look at a half-changed
// folder.
void Tschauptwin::FormCreate(const QStringList &argumente, const QString &progDir)
{
    // 1.-3. Pages without tabs; the start page first.
    pages->tabBar()->hide();
    pages->setCurrentWidget(tabstart);
    // 4. The start folder is the program's own folder, never the current one.
    const QString prog = qdbase::mitTrenner(QFileInfo(progDir).absoluteFilePath());
    StartVerzeichnis = prog;
    // 5. Screen-reader form: tabs instead of the menu.
    screenreader = !qddata::dateiImOrdner(prog, QStringLiteral("VXscreenreader.DAT")).isEmpty();
    if (screenreader) {
        pages->tabBar()->show();
        pages->tabBar()->setTabVisible(pages->indexOf(tabdatanzeige), false);
        // The panels leave the tab order, so the keyboard goes to the tabs and the controls of the
        // page.
        for (QWidget *w : findChildren<QWidget *>())
            if (qobject_cast<TqvPanel *>(w))
                w->setFocusPolicy(Qt::NoFocus);
        panelMenueGruppeAllgemein->hide();
    }
    // 6.
    setWindowTitle(QStringLiteral("Qardisto Supportcenter"));
    timerupdate->setInterval(500);
    start = BestimmeStartModus(argumente);
    const bool automatisch = start.modus != enumSupportStart::Manuell;
    // 7.-9. Settings at their defaults; the data folder by the folder search.
    if (oSetups)
        oSetups->ResetSetupAllg();
    DatenDir = datenOrdnerSuche()(prog, !automatisch);
    // A copy of the folder settings as they stand after the reset above. Without oSetups, or with
    // an empty entry, the names "Update/" and "temp/" are used.
    const ToSetupDirs dirs = oSetups ? *oSetups->getDirs() : ToSetupDirs{};
    ordner = BildeSupportOrdner(
        prog, DatenDir, dirs.DirUpdate.isEmpty() ? QStringLiteral("Update/") : dirs.DirUpdate,
        dirs.DirTemp.isEmpty() ? QStringLiteral("temp/") : dirs.DirTemp);
    // The members are taken back from the finished set, so that they and ordner name the same
    // folders.
    DatenDir = ordner.DatenDir;
    sdirupdate = ordner.sdirupdate;
    sdirprogupdate = ordner.sdirprogupdate;
    sdirtemp = ordner.sdirtemp;
    // 10.
    paneldatanzeigeResize();
    // An update cut off in this program folder (or in the one a two-folder call names) is
    // finished or taken back before anything else.
    QStringList programmOrdner = {prog};
    // cleanPath makes "/opt/qd/" and "/opt/qd" equal. Without it the same folder could be listed
    // twice and be handled twice.
    if (start.modus == enumSupportStart::ZweiOrdner &&
        QDir::cleanPath(start.UpdateZielDir) != QDir::cleanPath(prog))
        programmOrdner << start.UpdateZielDir;
    for (const QString &p : programmOrdner) {
        // An empty text means there is nothing to tell; any other text is shown before the start
        // mode is acted on.
        const QString abgeschlossen = qdupdate::schliesseEinspielenAb(p, DatenDir);
        if (!abgeschlossen.isEmpty())
            melde(QStringLiteral("Qardisto - Update"), abgeschlossen);
    }

    // 11. The start mode.
    auto zipTeilZeigen = [this](bool an) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{Label32, Label33, qvBitBtn14, btnupdate2})
            w->setVisible(an);
        lupdatedatei->setVisible(an);
    };
    if (automatisch) {
        // Chooses the branch in timerupdateTimer: true for each automatic mode except Auto, so for
        // a call with two folders and also for Ungueltig, where start.fehler holds the reason.
        UpdateFehler = start.modus != enumSupportStart::Auto;
        UpdateFehlerDir = start.UpdateFehlerDir;
        UpdateZielDir = start.UpdateZielDir;
        lgefunden2->setText(QStringLiteral("Update wird ausgeführt ..."));
        lgefunden->clear();
        pages->setCurrentWidget(tabupdate);
        // The work is left to the timer, so it begins when the event loop runs and not inside
        // FormCreate.
        timerupdate->start();
        zipTeilZeigen(false);
    } else if (!FindeNeuesProgramm(ordner).isEmpty()) {
        lgefunden->setText(QStringLiteral("Starten Sie das Update durch Betätigung des Schalters"));
        lgefunden2->clear();
        // As the default button it also answers the Enter key.
        btnupdatestart->setDefault(true);
        btnupdatestart->setEnabled(true);
        btnupdatestart->show();
        zipTeilZeigen(false);
    } else {
        lgefunden2->setText(QStringLiteral("Keine Updatedatei gefunden."));
        lgefunden->setText(QStringLiteral("Das Update wird automatisch durchgeführt."));
        btnupdatestart->hide();
        btnupdatestart->setEnabled(false);
        btnupdatestart->setDefault(false);
        progress->hide();
        zipTeilZeigen(true);
        btnupdate2->setEnabled(false);
    }
    // The window is centred on its screen.
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // 14.
    ReadPerformanceFlags();
}

// Handles the clicks and the hovering of the widgets that carry this filter. It acts on the
// release of the left button and passes the event on to the base class in every case, so nothing
// is swallowed here. For an object that is not a widget w is null and no branch applies.
bool Tschauptwin::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (w && w == tabdatanzeige && e->type() == QEvent::Resize) {
        paneldatanzeigeResize();
    } else if (w && e->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        const QString adresse = w->property("adresse").toString();
        if (w == lalleauswaehlen)
            lalleauswaehlenClick();
        else if (!adresse.isEmpty() && !oWebSS().Go2Internet(adresse))
            // Without a web browser on the system the click would pass unnoticed.
            melde(QStringLiteral("Supportcenter"), qdbase::KeinBrowserText(adresse));
        else if (tagVon(w) >= 1001 && tagVon(w) <= 1005)
            panelMenueAllgemeinClick(w);
    } else if (w && e->type() == QEvent::Enter && tagVon(w) >= 1001 && tagVon(w) <= 1005) {
        w->setStyleSheet(QStringLiteral("background: #dde8f5"));
    } else if (w && e->type() == QEvent::Leave && tagVon(w) >= 1001 && tagVon(w) <= 1005) {
        // Removes the hover colour by marking the whole menu anew. Leaving entry 1003 while page
        // 1001 is open makes 1003 plain and keeps 1001 marked.
        pagesChange(pages->currentWidget());
    }
    return TqvForm::eventFilter(o, e);
}

// Shows the first page whose tag equals that of the clicked entry; when no page has it, the
// current one stays.
void Tschauptwin::panelMenueAllgemeinClick(QWidget *sender)
{
    const int32_t tag = tagVon(sender);
    for (int i = 0; i < pages->count(); ++i)
        if (tagVon(pages->widget(i)) == tag) {
            pages->setCurrentIndex(i);
            break;
        }
    // currentChanged is not sent when the page was already open, so the marking is refreshed here
    // as well. After a real change this runs a second time with the same result.
    pagesChange(pages->currentWidget());
}

// Marks the menu entry that belongs to the page. A page with tag 0, such as the start page, leaves
// all entries plain. A null page changes nothing.
void Tschauptwin::pagesChange(QWidget *seite)
{
    if (!seite)
        return;
    m_menueGeaendert = true;
    // The entry of the active page is marked, the others plain.
    for (QWidget *w : panelMenueGruppeAllgemein->findChildren<QWidget *>()) {
        const int32_t t = tagVon(w);
        if (t < 1001 || t > 1005)
            continue;
        w->setStyleSheet(t == tagVon(seite) ? QStringLiteral("background: #b9d1ea") : QString());
    }
}

void Tschauptwin::melde(const QString &titel, const QString &text)
{
    // Also on standard error: the automatic modes run without anyone at the window.
    std::fprintf(stderr, "qdsupport: %s %s\n", qPrintable(titel), qPrintable(text));
    // Written out before the box opens, because the box blocks until someone answers it.
    std::fflush(stderr);
    meldung()(titel, text);
}

// Starts the main program in progDir without arguments and names the full path when that fails. It
// does not wait for the program to end.
void Tschauptwin::starteQardisto(const QString &progDir)
{
    const QString programm = qdbase::mitTrenner(progDir) + kProgramm;
    if (!TSupportFkt::StarteProgramm(programm, {}))
        melde(QStringLiteral("Qardisto konnte nicht gestartet werden."), programm);
}

// The first kTimerTicks calls only advance the bar; the call after them does the work once. With
// an interval of 500 ms a kTimerTicks of 4 would fill the bar after 2 seconds and begin the work
// after 2.5.
void Tschauptwin::timerupdateTimer()
{
    if (timerzaehler < kTimerTicks) {
        progress->show();
        progress->setRange(0, kTimerTicks);
        ++timerzaehler;
        progress->setValue(timerzaehler);
        return;
    }
    progress->setRange(0, kFortschrittSchritte);
    progress->setValue(0);
    // Stopped before the work, since message boxes and processEvents below let timer events
    // through, and a further tick would begin the same update again.
    timerupdate->stop();
    if (UpdateFehler) {
        // With an invalid call no folder is touched and no program is started; the reason is shown
        // and the window closes.
        if (start.modus == enumSupportStart::Ungueltig) {
            melde(kFehlgeschlagen, QStringLiteral("Qardisto - Update\n") + start.fehler);
        } else if (!VerschiebeUpdateDateien()) {
            // An update not wholly in place is not swapped in; the program runs as it is.
            starteQardisto(UpdateZielDir);
        } else {
            // The program folder's support centre swaps in the new main program.
            const QString support = UpdateZielDir + kSupport;
            if (!TSupportFkt::StarteProgramm(support, {QStringLiteral("auto")})) {
                melde(kFehlgeschlagen,
                      QStringLiteral("Das Supportcenter konnte nicht gestartet werden: ") +
                          support);
                starteQardisto(UpdateZielDir);
            }
        }
    } else {
        // btnupdatestartClick reports its own failure. Qardisto is started whatever the outcome,
        // because after a failed swap the old program is still in place.
        if (!FindeNeuesProgramm(ordner).isEmpty())
            btnupdatestartClick();
        else
            melde(QStringLiteral("Keine Updatedatei gefunden."), QStringLiteral("Update"));
        starteQardisto(ordner.ProgDir);
    }
    close();
}

// Swaps in the waiting main program, called by the button and by timerupdateTimer. The button is
// disabled first and stays so after success and failure alike; its caption then shows the result.
void Tschauptwin::btnupdatestartClick()
{
    btnupdatestart->setDefault(false);
    btnupdatestart->setEnabled(false);
    progress->show();
    progress->setRange(0, kFortschrittSchritte);
    // The bar runs full before the swap begins and does not measure it. User input is held back
    // during the repaints, so no click can come in between.
    for (int32_t i = 1; i <= kFortschrittSchritte; ++i) {
        progress->setValue(i);
        if (i % 50 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QString fehler;
    // Blocks the window's own code until the swap has ended; when the rename fails, that includes
    // the default wait of 5000 ms before the retry.
    const enumTausch r = TSupportFkt::ProgrammTausch(ordner, fehler);
    if (r == enumTausch::OK) {
        lgefunden->setText(kUpdateBeendet);
        btnupdatestart->setText(kUpdateBeendet);
        return;
    }
    lgefunden2->setText(kFehlgeschlagen);
    lgefunden->setText(fehler);
    btnupdatestart->setText(kFehlgeschlagen);
    melde(kFehlgeschlagen, QStringLiteral("Qardisto - Update\n") + fehler);
}

// Moves the files from UpdateFehlerDir to UpdateZielDir, both taken from the start arguments. On
// failure the user has already been told when false comes back, so the caller only has to choose
// what to start.
bool Tschauptwin::VerschiebeUpdateDateien()
{
    QString fehler;
    if (TSupportFkt::VerschiebeUpdateDateien(UpdateFehlerDir, UpdateZielDir, fehler))
        return true;
    melde(kFehlgeschlagen, QStringLiteral("Qardisto - Update\n") + fehler +
                               QStringLiteral("Die Dateien des Updates bleiben im "
                                              "Update-Ordner; Qardisto wird gestartet."));
    return false;
}

void Tschauptwin::qvBitBtn14Click()
{
    QString dir, name;
    const QString datei = oFileShell().HoleDateinameDlg(
        QStringLiteral("Wo befindet sich die Datei \"") + kZipUpdate + QStringLiteral("\" ?"),
        QString(), kZipUpdate + QLatin1Char('|') + kZipUpdate, kZipUpdate, dir, name);
    // After a cancelled dialog an earlier choice and the state of the button stay as they were.
    if (datei.isEmpty())
        return;
    lupdatedatei->setText(datei);
    // Also enables the button again after an archive was refused, now for the newly chosen file.
    btnupdate2->setEnabled(true);
}

// The unpacker that btnupdate2Click hands to InstalliereZipUpdate. It first reads the archive's
// directory for the figures in the window, closes it and then lets EntpackeSicher unpack. The
// result, unsicher and fehler come from EntpackeSicher alone.
bool Tschauptwin::EntpackeUpdate(const QString &zip, const QString &ziel, bool &unsicher,
                                 QString &fehler)
{
    // The zip window shows the archive's size and count; the safe unpacker does the work.
    TZipMsgform fenster(this);
    // The shared pointer refers to a local window, so it must be set back to null before this
    // method returns. An added early return would have to do the same.
    ZipMsgform() = &fenster;
    fenster.Memo1->clear();
    FNewCount = 0;
    int err = 0;
    qint64 groesse = 0, anzahl = 0;
    // When the archive cannot be opened, the figures stay 0 and the unpacker still runs and
    // decides about the error.
    if (zip_t *z = qdbase::oeffneZipNurDatei(zip, 0, &err)) {
        anzahl = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < anzahl; ++i) {
            zip_stat_t st;
            // Adds up the unpacked sizes; an entry without a known size counts in anzahl but not
            // in groesse.
            if (zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
                groesse += qint64(st.size);
        }
        zip_close(z);
    }
    fenster.FileBeingZipped->setText(QFileInfo(zip).fileName());
    fenster.FileBeingZipped->show();
    // Whole kilobytes, rounded down: 5000 bytes are shown as 4 Kb.
    fenster.StatusPanel0->setText(QStringLiteral("Total size: %1 Kb").arg(groesse / 1024));
    fenster.StatusPanel1->setText(QStringLiteral("%1 files").arg(anzahl));
    for (QProgressBar *b : {fenster.ProgressBar1, fenster.ProgressBar2}) {
        b->setRange(1, 100);
        b->setValue(1);
    }
    fenster.show();
    // Lets the window paint itself before the unpacking, while user input stays held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool ok = TSupportFkt::EntpackeSicher(zip, ziel, unsicher, fehler);
    fenster.ProgressBar1->setValue(100);
    fenster.ProgressBar2->setValue(100);
    fenster.Memo1->setPlainText(ok ? QStringLiteral("%1 files").arg(anzahl) : fehler);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ZipMsgform() = nullptr;
    return ok;
}

void Tschauptwin::btnupdate2Click()
{
    // qvBitBtn14Click keeps the chosen path in this label and nowhere else, so text() has to
    // return the whole path and not the shortened display.
    const QString zip = lupdatedatei->text();
    QString fehler;
    const enumZipUpdate r = TSupportFkt::InstalliereZipUpdate(
        zip, ordner, ordner.DatenDirPfad(oSetups ? oSetups->getDirs()->DirDaten : QString()),
        TSupportFkt::DatumsOrdnerName(),
        [this](const QString &z, const QString &ziel, bool &unsicher, QString &f) {
            return EntpackeUpdate(z, ziel, unsicher, f);
        },
        fehler);
    if (r == enumZipUpdate::OK) {
        lupdatebeendet->setText(kUpdateBeendet);
        // Prevents the same archive from being installed twice; choosing a file enables the button
        // again.
        btnupdate2->setEnabled(false);
        return;
    }
    lupdatebeendet->setText(kFehlgeschlagen);
    melde(kFehlgeschlagen, fehler);
    // A refused archive needs another file; after a fault of the disk or a folder the same file
    // can be tried again.
    if (r == enumZipUpdate::SignaturUngueltig || r == enumZipUpdate::Unsicher)
        btnupdate2->setEnabled(false);
}

void Tschauptwin::btnhilfeClick()
{
    TqvBitBtn::HilfeOeffnen(kHilfeKontext);
}

// The flags are written only after darfSchliessen has agreed, and a false from either keeps the
// window open. close() then leads to closeEvent, which asks darfSchliessen once more, so that call
// must bear being repeated.
void Tschauptwin::btnendeClick()
{
    if (!darfSchliessen() || !WritePerformanceFlags())
        return;
    close();
}

void Tschauptwin::btnendevxClick()
{
    if (!darfSchliessen() || !WritePerformanceFlags())
        return;
    // Started before close(), so Qardisto is already launched when FormClose looks for a waiting
    // support centre.
    starteQardisto(ordner.ProgDir);
    close();
}

// The last work before the window goes, done once however many close events arrive.
void Tschauptwin::FormClose()
{
    if (m_geschlossen)
        return;
    // Set before the swap, because the message box below handles events and a second close event
    // could otherwise come in here again.
    m_geschlossen = true;
    // A support centre left by a packed update takes this one's place; when it cannot, it waits
    // for the next close.
    QString grund;
    // False with an empty grund means that no new support centre is waiting, which is no error.
    // False with a reason is reported, and a successful swap passes silently.
    if (!TSupportFkt::TauscheSupportprogramm(ordner.ProgDir, &grund) && !grund.isEmpty())
        melde(QStringLiteral("Das neue Supportcenter wurde nicht übernommen."),
              grund + QStringLiteral(". Es wird beim nächsten Beenden erneut versucht."));
}

// The common end of the buttons, the timer and the title bar. While darfSchliessen refuses, the
// window stays open and FormClose is not reached; once FormClose has run, a further close is no
// longer asked about.
void Tschauptwin::closeEvent(QCloseEvent *e)
{
    if (!m_geschlossen && !darfSchliessen()) {
        e->ignore();
        return;
    }
    FormClose();
    TqvForm::closeEvent(e);
}
