// The commands of the main window: menu, tiles and the extra-functions popup; the server mode
// and the update notice.
#include "base/ssMeldung.h"
#include "base/DateiOhneLink.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "base/ProgrammFkt.h"
#include "shell/ShellIntern.h"
#include "platform/windowmessages.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/qvBitBtn.h"
#include "ui/qvMenu.h"

#include <QApplication>
#include <QCursor>
#include <QToolButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QToolBar>
#include <QLabel>
#include <QMenu>
#include <optional>
#include <utility>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QStringDecoder>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qdshellintern;

namespace {

// The program item of the update information and the running release.
const QByteArray kUpdateSchluessel = "QD6PROUPD2-64";
const QString kProgrammVersion = QStringLiteral("6.64.0");
const QString kUpdateInfoDatei = QStringLiteral("updinfoqd6-.txt");
const QString kServerDatei = QStringLiteral("vempserv.000");
const QString kEtikettenShop = QStringLiteral("https://www.qardisto.de/etiketten");
const QString kHomepage = QStringLiteral("https://www.qardisto.de");
const QString kHerstellerSeite = QStringLiteral("https://www.qardisto.de/software");

// Captions of the commands whose screens belong to other subsystems.
struct TModalBefehl
{
    const char *handler;
    const char *caption;
};
const TModalBefehl kModal[] = {
    {"MenueLabelDatenVorlagenClick", "Vorlagen"},
    {"MenueLabelDatenEtikettenClick", "Etiketten-Formate"},
    {"MenueLabelDatenKartenClick", "Karten-Formate"},
    {"MenueLabelDatenQSLMClick", "QSL-Manager (Liste 1)"},
    {"MenueLabelDatenQSLMONClick", "QSL-Manager (Liste 2)"},
    {"MenueLabelDatenEigeneClick", "Eigene Datendateien"},
    {"MenueLabelDatenGedrucktClick", "Gedruckte Datensätze"},
    {"MenueLabelDatenSymboleClick", "Symbolbibliotheken"},
    {"MenueLabelExtrasEinstellungenClick", "Programm-Optionen"},
    {"MenueHilfeInfoClick", "Info"},
    {"MenueExtrasLocatorRechnerClick", "Locator-Rechner"},
    {"miZusatzExportClick", "Exportieren"},
    {"miZusatzImportClick", "Importieren"},
    {"miZusatzKopierenClick", "Kopieren"},
};

// Commands that run without dimming the page.
const TModalBefehl kDirekt[] = {
    {"MenueLabelExtrasImportClick", "Import aus älteren Versionen"},
    {"MenueLabelExtrasImportVXClick", "Import aus OVADEX"},
    {"MenueHilfeInhaltClick", "Hilfe"},
    {"MenueHilfeEinfuehrungClick", "Hilfe"},
    {"MenueHilfeSchritteClick", "Hilfe"},
    {"MenueHilfeBestellungenClick", "Hilfe"},
};

// The icon of the server mode: a dot in one of four colours.
QIcon serverIcon(int nr)
{
    static const QColor farben[4] = {QColor(0x40, 0x80, 0x40), QColor(0x80, 0xC0, 0x80),
                                     QColor(0xC0, 0x40, 0x40), QColor(0xF0, 0xA0, 0x40)};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(farben[(nr - 1) & 3]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 24, 24);
    return QIcon(pm);
}

// A line of the request file: UTF-8 when valid, else Windows-1252.
QString zeileDekodieren(const QByteArray &z)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(z);
    if (!utf8.hasError())
        return s;
    return qdplatform::ansiToUnicode(z);
}

} // namespace

// ---------------------------------------------------------------- commands

bool THauptWin::klickSperre(bool ausMeldung)
{
    if (timertoolbar->isActive() && m_klickAusMeldung == ausMeldung)
        return false;
    m_klickAusMeldung = ausMeldung;
    timertoolbar->start();
    return true;
}

void THauptWin::modal(const QString &handler, const QString &caption)
{
    AusHauptform();
    bool lief = false;
    try {
        lief = m_dienste->Befehl(*this, handler);
    } catch (...) {
        // A failing screen leaves the page as it was.
    }
    InHauptform();
    if (!lief)
        THauptWinDienste::nichtVerfuegbar(caption);
}

void THauptWin::Befehl(const QString &handler)
{
    const QByteArray h = handler.toLatin1();
    if (h == "MenueLabelLabelNeuClick") {
        LabelErstellen(enumLabelErstellen::Neu, false);
    } else if (h == "MenueLabelLabelBearbeitenClick") {
        imgbearbeitenlogo_pngClick(true, false);
    } else if (h == "MenueDatenauswahlClick") {
        imgdruckenlogoClick();
    } else if (h == "MenueLabelLabelListeClick") {
        AusHauptform();
        try {
            m_dienste->ZeigeLabelListe(*this);
        } catch (...) {
        }
        InHauptform();
        UpdateAll(true);
    } else if (h == "MenueBeendenClick") {
        keineCloseFrage = true;
        Close();
    } else if (h == "MenueLabelExtrasDatensicherungClick") {
        MenueLabelExtrasDatensicherungClick();
    } else if (h == "MenueLabelExtrasUpdateverwaltungClick") {
        if (m_dienste->Befehl(*this, handler))
            EnableHauptmenueItemStartseite(true);
        else
            THauptWinDienste::nichtVerfuegbar(Sprachtext("Online-Update"));
    } else if (h == "menueExtrasSupportcenterClick") {
        menueExtrasSupportcenterClick();
    } else if (h == "MenueExtrasDatenschutzClick") {
        // The choice is stored at once; when it cannot be, it is told once and the stored
        // choice stays in effect.
        std::optional<std::pair<ToSetupExtern, ToSetupWeitere>> vorher;
        if (oSetups)
            vorher.emplace(*oSetups->getExtern(), *oSetups->getWeitere());
        if (m_dienste->Datenschutz(false) && m_setupsGelesen) {
            qddata::DbMeldungenHalten meldungen;
            if (m_dienste->SchreibeSetups()) {
                meldungen.weitergeben();
            } else {
                const QString grund = meldungen.grund();
                meldungen.verwerfen();
                if (oSetups && vorher) {
                    oSetups->setExtern(vorher->first);
                    oSetups->setWeitere(vorher->second);
                }
                oMessages().qvFehler(
                    Sprachtext(QStringLiteral("Die Datenschutz-Einstellungen konnten nicht "
                                              "gespeichert werden")) +
                    qdbase::grundInKlammern(grund) +
                    QStringLiteral(". ") +
                    Sprachtext(QStringLiteral("Es gelten weiter die bisherigen Einstellungen.")));
            }
        }
    } else if (h == "MenueExtrasEtikettenBestellenClick") {
        m_dienste->OeffneWebseite(kEtikettenShop);
    } else if (h == "Label2Click") {
        m_dienste->OeffneWebseite(kHomepage);
    } else if (h == "lherstellerClick") {
        m_dienste->OeffneWebseite(kHerstellerSeite);
    } else if (h == "btnhauptzurueckvx5_Click") {
        btnhauptzurueckvx5_Click();
    } else if (h == "btnProjectEndeVx3Click") {
        hideall(true);
    } else {
        for (const TModalBefehl &b : kModal)
            if (h == b.handler) {
                modal(handler, Sprachtext(b.caption));
                if (handler.startsWith(QLatin1String("miZusatz")))
                    UpdateAll(true);
                return;
            }
        for (const TModalBefehl &b : kDirekt)
            if (h == b.handler) {
                if (!m_dienste->Befehl(*this, handler))
                    THauptWinDienste::nichtVerfuegbar(Sprachtext(b.caption));
                return;
            }
    }
}

void THauptWin::StartseiteWennLeer()
{
    if (closeverlangt || m_geschlossen || getVisibleP())
        return;
    hideall(true);
}

void THauptWin::oeffneAufLeererSeite(const std::function<void()> &oeffnen)
{
    const bool vonDruckseite = m_panelDruck && isVisibleP(m_panelDruck);
    if (!hideall(false))
        return;
    try {
        oeffnen();
    } catch (...) {
        // Nothing was opened: back to the page below.
    }
    // No editor came up (refused, cancelled or not there): the print page it was started
    // from comes back, else the start page.
    if (vonDruckseite && !closeverlangt && !m_geschlossen && !getVisibleP()) {
        try {
            m_dienste->OeffneDruckseite(*this);
        } catch (...) {
            // The start page below.
        }
    }
    StartseiteWennLeer();
}

void THauptWin::LabelErstellen(enumLabelErstellen art, bool vonListe)
{
    if (!klickSperre())
        return;
    trace(QStringLiteral("THauptWin.LabelErstellen in"));
    oeffneAufLeererSeite([&] { m_dienste->LabelErstellen(*this, art, vonListe); });
    trace(QStringLiteral("THauptWin.LabelErstellen out"));
}

void THauptWin::imgbearbeitenlogo_pngClick(bool frage, bool vonListe, QObject *Sender)
{
    if (!klickSperre())
        return;
    trace(QStringLiteral("THauptwin.imgbearbeitenlogo_pngClick in"));
    // The pop-up's category is chosen before the editor opens: the editor works on the label
    // that is current, and asks about that one.
    oeffneAufLeererSeite([&] {
        WaehleKategorieLabel(Sender);
        m_dienste->OeffneMaskeneditor(*this, frage, vonListe);
    });
    trace(QStringLiteral("THauptwin.imgbearbeitenlogo_pngClick out"));
}

void THauptWin::imgdruckenlogoClick(QObject *Sender, bool ausMeldung)
{
    if (!klickSperre(ausMeldung))
        return;
    trace(QStringLiteral("THauptWin.imgdruckenlogoClick in"));
    // Going to the print page closes a selection (which stores its columns) and reads the
    // label's lists: a failing disk makes each of them fail alike, one message says it.
    qddata::DbMeldungenHalten meldungen;
    m_dienste->OeffneDruckseite(*this);
    StartseiteWennLeer();
    WaehleKategorieLabel(Sender);
    meldungen.ersteWeitergeben();
}

void THauptWin::WaehleKategorieLabel(QObject *Sender)
{
    if (!Sender)
        return;
    enumLabelKategorie k = enumLabelKategorie::Keine;
    if (Sender->parent() == popupkarten)
        k = enumLabelKategorie::Karte;
    else if (Sender->parent() == popupetiketten)
        k = enumLabelKategorie::Etikette;
    else if (Sender->parent() == popupemail)
        k = enumLabelKategorie::EMail;
    // "Neu erstellen" chooses nothing.
    if (k == enumLabelKategorie::Keine || Sender->objectName() == QLatin1String("miNeu"))
        return;
    labelListeSeite(*this)->WaehleKategorieLabel(k);
}

void THauptWin::MenueLabelExtrasDatensicherungClick()
{
    if (!hideall(false))
        return;
    AusHauptform();
    bool lief = false;
    try {
        lief = m_dienste->Befehl(*this, QStringLiteral("MenueLabelExtrasDatensicherungClick"));
    } catch (...) {
    }
    UpdateAll(true);
    InHauptform();
    if (!lief)
        THauptWinDienste::nichtVerfuegbar(Sprachtext("Datensicherung"));
    StartseiteWennLeer();
}

QString THauptWin::SupportcenterPfad()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("qdsupport"));
}

void THauptWin::menueExtrasSupportcenterClick()
{
    if (!oMessages().qvJaNeinFrage(
            QString(), Sprachtext("Supportcenter"),
            Sprachtext("Qardisto wird jetzt beendet und das Supportcenter gestartet. Fortfahren?"),
            true))
        return;
    if (!m_dienste->StarteProgramm(SupportcenterPfad())) {
        THauptWinDienste::Hinweis()(
            Sprachtext("Das Supportcenter konnte nicht gestartet werden:\n") + SupportcenterPfad());
        return;
    }
    keineCloseFrage = true;
    keinAutoBackup = true;
    Close();
}

void THauptWin::bauePopupZusatz()
{
    PopupZusatz = benannt<QMenu>("PopupZusatz", this);
    const TModalBefehl eintraege[] = {
        {"MenueLabelLabelListeClick", "LabelListe"},
        {"miZusatzExportClick", "Exportieren"},
        {"miZusatzImportClick", "Importieren"},
        {"miZusatzKopierenClick", "Kopieren"},
        {"MenueLabelDatenEtikettenClick", "Etikettenformate"},
        {"MenueLabelDatenKartenClick", "Kartenformate"},
        {"MenueLabelDatenGedrucktClick", "gedruckte Datensätze"},
        {"MenueLabelExtrasEinstellungenClick", "Programmeinstellungen"},
        {"MenueLabelExtrasDatensicherungClick", "Datensicherung"},
        {"MenueLabelExtrasUpdateverwaltungClick", "Online-Update"},
    };
    for (const TModalBefehl &e : eintraege) {
        const QString handler = QString::fromLatin1(e.handler);
        QAction *a = PopupZusatz->addAction(Sprachtext(e.caption));
        a->setObjectName(handler);
        connect(a, &QAction::triggered, this, [this, handler] { Befehl(handler); });
    }
    qvOwnerDraw(PopupZusatz, TqvMenueStil::Art::Popup, this);
}

void THauptWin::bauePopupKategorien()
{
    struct TKategorie
    {
        QMenu **menue;
        QToolButton *knopf;
        const char *name;
        const char *drucken;
        enumLabelErstellen art; // what "Neu erstellen" starts the label with
    } kategorien[] = {
        {&popupkarten, btnHauptKarten_, "popupkarten", "Drucken", enumLabelErstellen::NeuKarte},
        {&popupetiketten, btnHauptEtiketten_, "popupetiketten", "Drucken",
         enumLabelErstellen::NeuEtikette},
        {&popupemail, btnHauptEmail_, "popupemail", "Email senden", enumLabelErstellen::NeuEmail},
    };
    for (const TKategorie &k : kategorien) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(k.name));
        QAction *neu = m->addAction(Sprachtext("Neu erstellen"));
        neu->setObjectName(QStringLiteral("miNeu"));
        QAction *aendern = m->addAction(Sprachtext("Ändern / Bearbeiten"));
        aendern->setObjectName(QStringLiteral("miAendern"));
        QAction *drucken = m->addAction(Sprachtext(k.drucken));
        drucken->setObjectName(QStringLiteral("miDrucken"));
        connect(neu, &QAction::triggered, this,
                [this, art = k.art] { LabelErstellen(art, false); });
        connect(aendern, &QAction::triggered, this,
                [this, aendern] { imgbearbeitenlogo_pngClick(true, false, aendern); });
        connect(drucken, &QAction::triggered, this,
                [this, drucken] { imgdruckenlogoClick(drucken); });
        qvOwnerDraw(m, TqvMenueStil::Art::Popup, this);
        // The category items are 1.7 times as high as the layout measures them.
        if (auto *stil = qobject_cast<TqvMenueStil *>(m->style()))
            stil->HoehenFaktor = 1.7;
        *k.menue = m;
        // Opens on the mouse-up, at the button's left edge and the mouse's height.
        QToolButton *b = k.knopf;
        connect(b, &QToolButton::clicked, this,
                [b, m] { m->popup(QPoint(b->mapToGlobal(QPoint(0, 0)).x(), QCursor::pos().y())); });
    }
}

// ---------------------------------------------------------------- dimming and merge

namespace {

// The pattern a page panel had before it was dimmed.
constexpr char kSeitenMuster[] = "qdSeitenMuster";
// The pattern of the background layer before it was dimmed.
constexpr char kUntergrundMuster[] = "qdUntergrundMuster";

} // namespace

void THauptWin::dimmeSeite(QWidget *seite, bool aus)
{
    QList<TqvPaintPanel *> panels = seite->findChildren<TqvPaintPanel *>();
    if (auto *pp = qobject_cast<TqvPaintPanel *>(seite))
        panels.prepend(pp);
    for (TqvPaintPanel *pp : panels) {
        if (aus) {
            const enumPaintPanelMuster m = pp->Muster();
            if (m != ePaintPSeiten && m != ePaintPSeitenHell)
                continue;
            pp->setProperty(kSeitenMuster, int(m));
            pp->SetMuster(ePaintPSeitenGrau);
        } else {
            const QVariant alt = pp->property(kSeitenMuster);
            if (!alt.isValid())
                continue;
            // Body panels back to the page pattern, button bars back to the light one.
            pp->SetMuster(alt.toInt() == ePaintPSeitenHell ? ePaintPSeitenHell : ePaintPSeiten);
            pp->setProperty(kSeitenMuster, QVariant());
        }
    }
    const bool nacht = oLayoutBasis().Farbschema() == 5;
    for (TqvBitBtn *b : seite->findChildren<TqvBitBtn *>()) {
        if (!aus)
            b->zeigehauptuntergrund_startseiten = 2;
        else if (!nacht)
            b->zeigehauptuntergrund_startseiten = 3;
        QWidget *panel = b->parentWidget();
        const uint32_t farbe = ToGrafik::GetColorSchwarzWeiss_gc(panel);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, ToGrafik::ZuQColor(farbe));
        b->setPalette(p);
        b->update();
    }
    if (aus)
        oLayout().AusForm(seite);
    else
        oLayout().InForm(seite, nullptr);
}

// The empty layer (a child screen that runs before its page is there) takes the dimmed page
// pattern, and its own pattern back afterwards.
void THauptWin::dimmeUntergrund(bool aus)
{
    if (!pUntergrund)
        return;
    const QVariant alt = pUntergrund->property(kUntergrundMuster);
    if (aus == alt.isValid())
        return;
    if (aus) {
        pUntergrund->setProperty(kUntergrundMuster, int(pUntergrund->Muster()));
        pUntergrund->SetMuster(ePaintPSeitenGrau);
    } else {
        pUntergrund->SetMuster(enumPaintPanelMuster(alt.toInt()));
        pUntergrund->setProperty(kUntergrundMuster, QVariant());
    }
    pUntergrund->forcewechsel = true;
    pUntergrund->repaint();
}

void THauptWin::AusHauptform()
{
    trace(QStringLiteral("THauptWin.AusHauptform in"));
    m_gedimmt = true;
    QWidget *c = getVisibleP();
    m_gedimmteSeite = c;
    if (!c) {
        dimmeUntergrund(true);
        return;
    }
    pUntergrund->forcewechsel = true;
    if (c == startseite) {
        // The grey background picture and the grey tile pictures.
        startseite->setGrau(true);
        pUntergrund->repaint();
    } else {
        dimmeSeite(c, true);
    }
}

void THauptWin::InHauptform(bool startseiteWennLeer)
{
    trace(QStringLiteral("THauptWin.InHauptform in"));
    m_gedimmt = false;
    dimmeUntergrund(false);
    // The page that was dimmed, even when the child screen changed the page meanwhile.
    if (startseite)
        startseite->setGrau(false);
    if (m_gedimmteSeite && m_gedimmteSeite != startseite)
        dimmeSeite(m_gedimmteSeite, false);
    m_gedimmteSeite = nullptr;
    // The start page, also when the command left the layer empty.
    QWidget *sichtbar = getVisibleP();
    if (!closeverlangt && (sichtbar ? startseite && sichtbar == startseite : startseiteWennLeer)) {
        hideStartbildschirm();
        ShowStartbildschirm();
        QCoreApplication::processEvents();
    }
}

void THauptWin::hauptmenuemerge(QMenuBar *menue, bool merge)
{
    const bool startseiteAn = hauptmenuitemstartseiteenabled();
    if (hauptmenue_) {
        // The classic menu: the screen's menus take the place of the window's (all of one
        // group) and give it back when they leave.
        static const char *const kVerdeckt = "verdecktDurchMerge";
        if (merge) {
            if (!menue)
                return;
            QVariantList verdeckt = hauptmenue_->property(kVerdeckt).toList();
            for (QAction *a : hauptmenue_->actions())
                if (!m_gemergt.contains(a)) {
                    hauptmenue_->removeAction(a);
                    verdeckt << QVariant::fromValue<QObject *>(a);
                }
            hauptmenue_->setProperty(kVerdeckt, verdeckt);
            for (QAction *a : menue->actions()) {
                if (m_gemergt.contains(a))
                    continue;
                hauptmenue_->addAction(a);
                m_gemergt << a;
            }
        } else {
            for (QAction *a : std::as_const(m_gemergt))
                hauptmenue_->removeAction(a);
            m_gemergt.clear();
            const QVariantList verdeckt = hauptmenue_->property(kVerdeckt).toList();
            hauptmenue_->setProperty(kVerdeckt, QVariant());
            for (const QVariant &v : verdeckt)
                if (auto *a = qobject_cast<QAction *>(v.value<QObject *>()))
                    hauptmenue_->addAction(a);
        }
        EnableHauptmenueItemStartseite(startseiteAn);
        pruefeBeendenTaste();
        return;
    }
    if (!hauptmenuebar)
        return;
    if (merge) {
        if (!menue)
            return;
        // The action bar shows the screen's menu alone.
        mergedmenue = menue;
        auto *struktur = new QMenu(this);
        for (QAction *a : menue->actions())
            struktur->addAction(a);
        baueMenueLeiste(hauptmenuebar, struktur, startseiteAn);
        delete struktur;
    } else if (mergedmenue) {
        InitHauptMenue();
        mergedmenue = nullptr;
    }
    pruefeBeendenTaste();
}

// ---------------------------------------------------------------- timers

void THauptWin::baueTimer()
{
    auto timer = [this](const char *name, int ms) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        return t;
    };
    StartTimer = timer("StartTimer", 3000);
    startfenstertimer = timer("startfenstertimer", 1000);
    showtimer = timer("showtimer", 1000);
    IconTimer = timer("IconTimer", 500);
    zeittimer = timer("zeittimer", 30000);
    TimerInitDrucker = timer("TimerInitDrucker", 1);
    TimerStartwinschliessen = timer("TimerStartwinschliessen", 100);
    TimerAfterMonitorDpiChanged = timer("TimerAfterMonitorDpiChanged", 1);
    TimerListView = timer("TimerListView", 10);
    timertoolbar = timer("timertoolbar", 500);
    timertoolbar->setSingleShot(true);
    connect(StartTimer, &QTimer::timeout, this, &THauptWin::StartTimerTimer);
    connect(startfenstertimer, &QTimer::timeout, this, [this] {
        startfenstertimer->stop();
        freeStartWinCtrl();
        MeldunganAlle(qdplatform::qdmsg::StartfensterZu, 0, 0);
    });
    connect(showtimer, &QTimer::timeout, this, [this] {
        showtimer->stop();
        ResetFensterGroesse();
    });
    connect(IconTimer, &QTimer::timeout, this, &THauptWin::IconTimerTimer);
    connect(zeittimer, &QTimer::timeout, this, &THauptWin::zeittimerTimer);
    connect(TimerInitDrucker, &QTimer::timeout, this, &THauptWin::TimerInitDruckerTimer);
    connect(TimerStartwinschliessen, &QTimer::timeout, this, [this] {
        TimerStartwinschliessen->stop();
        MeldunganAlle(qdplatform::qdmsg::StartfensterZu, 0, 0);
    });
    connect(TimerAfterMonitorDpiChanged, &QTimer::timeout, this,
            &THauptWin::TimerAfterMonitorDpiChangedTimer);
    // Only the newer layout's print tile starts it.
    connect(TimerListView, &QTimer::timeout, this, [this] { TimerListView->stop(); });
    zeittimer->start();
}

void THauptWin::zeittimerTimer()
{
    // The title-bar clock belongs to the newer layout.
}

void THauptWin::TimerInitDruckerTimer()
{
    TimerInitDrucker->stop();
    InitialisiereDrucker(false);
}

void THauptWin::TimerAfterMonitorDpiChangedTimer()
{
    trace(QStringLiteral("THauptWin.TimerAfterMonitorDpiChangedTimer in"));
    TimerAfterMonitorDpiChanged->stop();
    trace(QStringLiteral("THauptWin.TimerAfterMonitorDpiChangedTimer out"));
}

// ---------------------------------------------------------------- DPI and keys

void THauptWin::DoFormBeforeMonitorDpiChanged(QObject *, int32_t, int32_t) {}

void THauptWin::DoFormAfterMonitorDpiChanged(QObject *, int32_t, int32_t)
{
    trace(QStringLiteral("THauptWin.DoFormAfterMonitorDpiChanged in"));
    Form_dpiwurdegesetzt = true;
    AktualisiereToolbarHaupt(nullptr, true);
    // The label-list tool bar follows the new picture size.
    if (ToolBarListview) {
        ToolBarListview->setIconSize(QSize(ImageListHauptLV.Width(), ImageListHauptLV.Height()));
        ToolBarListview->setFixedWidth(Wert2ScreenX(5, false, eFontFaktorNo) +
                                       3 * ImageListHauptLV.Width());
    }
    if (panellistview)
        panellistview->setFixedWidth(3 * ImageListHauptLV.Width() +
                                     Wert2ScreenX(25, false, eFontFaktorNo) + 15);
    // One pixel wider forces the relayout.
    resize(width() + 1, height());
    UpdateAll(true);
    TimerAfterMonitorDpiChanged->start();
    trace(QStringLiteral("THauptWin.DoFormAfterMonitorDpiChanged out"));
}

void THauptWin::FormKeyDown(QKeyEvent *e)
{
    // The update page first, then the embedded editor.
    if (m_dienste->UpdateSeiteTaste(*this, e, true))
        return;
    if (LabelMaskeneditorCtrl) {
        LabelMaskeneditorCtrl->FormKeyDown(e);
        if (!e->text().isEmpty())
            LabelMaskeneditorCtrl->FormKeyPress(e);
        return;
    }
    TqvForm::FormKeyDown(e);
}

void THauptWin::keyReleaseEvent(QKeyEvent *e)
{
    // The update page first, then the embedded editor.
    if (m_dienste->UpdateSeiteTaste(*this, e, false))
        return;
    if (LabelMaskeneditorCtrl)
        LabelMaskeneditorCtrl->FormKeyUp(e);
    else
        TqvForm::keyReleaseEvent(e);
}

// ---------------------------------------------------------------- server mode

namespace {

// Device, inode, size and time of change: tells one request file from the next.
QString serverDateiKennung(const QString &datei)
{
    const auto k = qdbase::kennungOhneLink(datei);
    return k ? k->text() : QString();
}

// Renames von to the private name nach inside the folder dir, never replacing an entry nach;
// errno tells why not. No other process takes a private name, so where the file system has
// no rename that refuses to replace, a look that nach is free and a plain rename do: one
// step, so that a request renamed to von meanwhile is never the one that goes.
bool umbenennenInsPrivate(int dir, const char *von, const char *nach)
{
    TServerUmbenennen &u = ServerUmbenennen();
    if (u.renameat2(dir, von, nach, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat sb
    {
    };
    if (::fstatat(dir, nach, &sb, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return u.renameat(dir, von, nach) == 0;
}

bool gleicherEintrag(int dir, const char *a, const char *b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::fstatat(dir, a, &sa, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(dir, b, &sb, AT_SYMLINK_NOFOLLOW) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Writes the content of the regular file held as fd to the new entry name inside dir.
bool kopiereGehaltene(int fd, int dir, const char *name)
{
    struct stat sb
    {
    };
    if (::fstat(fd, &sb) != 0)
        return false;
    const qdbase::Deskriptor ziel(::openat(
        dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, sb.st_mode & 0777));
    if (!ziel)
        return false;
    char puffer[8192];
    for (off_t pos = 0;;) {
        const ssize_t n = ::pread(fd, puffer, sizeof puffer, pos);
        if (n == 0)
            return ::fsync(ziel.fd()) == 0;
        if (n < 0 || ::write(ziel.fd(), puffer, size_t(n)) != n) {
            ::unlinkat(dir, name, 0);
            return false;
        }
        pos += n;
    }
}

// Renames the private name von to nach inside the folder dir, never replacing an entry nach;
// errno tells why not. Where the file system has no such rename, a hard link (which never
// replaces either) and the removal of the private name. An entry renamed over nach meanwhile
// leaves the private name in place (EEXIST); one renamed over it the moment the private name
// went is written back under that name from the file still held.
bool umbenennenOhneErsetzen(int dir, const char *von, const char *nach)
{
    TServerUmbenennen &u = ServerUmbenennen();
    if (u.renameat2(dir, von, nach, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat sb
    {
    };
    qdbase::Deskriptor gehalten;
    if (::fstatat(dir, von, &sb, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(sb.st_mode))
        gehalten = qdbase::Deskriptor(::openat(dir, von, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (u.linkat(dir, von, nach) != 0)
        return false;
    if (!gleicherEintrag(dir, von, nach)) {
        errno = EEXIST;
        return false;
    }
    if (u.unlinkat(dir, von) != 0)
        return true; // both names hold it; the request name is served
    if (gehalten && ::fstat(gehalten.fd(), &sb) == 0 && sb.st_nlink == 0 &&
        kopiereGehaltene(gehalten.fd(), dir, von)) {
        errno = EEXIST;
        return false;
    }
    return true;
}

qdbase::Deskriptor oeffneOrdner(const QString &datei)
{
    return qdbase::Deskriptor(::open(QFile::encodeName(QFileInfo(datei).absolutePath()).constData(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

enum class Weg : uint8_t {
    Entfernt, // the entry was the one held and is gone
    Fehlt,    // no entry of that name any more
    Zurueck,  // another entry had taken its place: it is back under the name
    Geparkt,  // another entry, which could not go back: kept under a private name
    Fehler,   // not renamed or not removed
};

// Removes the entry datei only when it is the file held open as fd and, when kennung is given,
// unchanged since it was read (device, inode, size, time). The entry is first renamed to a
// private name and compared there, so that a request written in its place meanwhile is never
// the one removed; such a request goes back under its name without replacing a newer one, or
// else waits under the private name in geparkt.
Weg nimmAnfrageWeg(const QString &datei, int fd, const QString &kennung, QStringList &geparkt)
{
    struct stat gehalten
    {
    };
    if (fd < 0 || ::fstat(fd, &gehalten) != 0)
        return Weg::Fehler;
    const qdbase::Deskriptor ordner = oeffneOrdner(datei);
    if (!ordner)
        return Weg::Fehler;
    const QByteArray name = QFile::encodeName(QFileInfo(datei).fileName());
    ServerAnfrageUmbenennen()(datei, true);
    QByteArray privat;
    for (int i = 0;; ++i) {
        privat =
            '.' + name + ".weg-" + QByteArray::number(::getpid()) + '-' + QByteArray::number(i);
        if (umbenennenInsPrivate(ordner.fd(), name.constData(), privat.constData()))
            break;
        if (errno == ENOENT)
            return Weg::Fehlt;
        if (errno != EEXIST || i >= 100)
            return Weg::Fehler;
    }
    struct stat dort
    {
    };
    const bool derselbe =
        ::fstatat(ordner.fd(), privat.constData(), &dort, AT_SYMLINK_NOFOLLOW) == 0 &&
        dort.st_dev == gehalten.st_dev && dort.st_ino == gehalten.st_ino &&
        (kennung.isEmpty() || qdbase::DateiKennung::aus(dort).text() == kennung);
    if (derselbe && ::unlinkat(ordner.fd(), privat.constData(), 0) == 0)
        return Weg::Entfernt;
    if (!derselbe)
        ServerAnfrageUmbenennen()(datei, false);
    if (umbenennenOhneErsetzen(ordner.fd(), privat.constData(), name.constData()))
        return derselbe ? Weg::Fehler : Weg::Zurueck;
    geparkt << QFileInfo(datei).absoluteDir().filePath(QFile::decodeName(privat));
    return derselbe ? Weg::Fehler : Weg::Geparkt;
}

// Puts requests set aside back under the request name while it is free, the oldest first;
// one that vanished is forgotten.
void legeGeparkteZurueck(const QString &datei, QStringList &geparkt)
{
    if (geparkt.isEmpty() || qdbase::existiertOhneLink(datei))
        return;
    const qdbase::Deskriptor ordner = oeffneOrdner(datei);
    if (!ordner)
        return;
    const QByteArray von = QFile::encodeName(QFileInfo(geparkt.first()).fileName());
    if (umbenennenOhneErsetzen(ordner.fd(), von.constData(),
                               QFile::encodeName(QFileInfo(datei).fileName()).constData()) ||
        errno == ENOENT)
        geparkt.removeFirst();
}

} // namespace

qdbase::Seam<void(const QString &, bool)> &ServerAnfrageUmbenennen()
{
    static qdbase::Seam<void(const QString &, bool)> seam([](const QString &, bool) {});
    return seam;
}

TServerUmbenennen &ServerUmbenennen()
{
    static TServerUmbenennen u = [] {
        TServerUmbenennen s;
        s.renameat2.set([](int dir, const char *von, const char *nach, unsigned flags) {
            return ::renameat2(dir, von, dir, nach, flags);
        });
        s.renameat.set([](int dir, const char *von, const char *nach) {
            return ::renameat(dir, von, dir, nach);
        });
        s.linkat.set([](int dir, const char *von, const char *nach) {
            return ::linkat(dir, von, dir, nach, 0);
        });
        s.unlinkat.set([](int dir, const char *name) { return ::unlinkat(dir, name, 0); });
        return s;
    }();
    return u;
}

TServerAnfrage leseServerZeilen(const QByteArray &inhalt)
{
    QList<QByteArray> zeilen = inhalt.split('\n');
    // The text after the last line break is a line only when it is not empty.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    for (QByteArray &z : zeilen)
        if (z.endsWith('\r'))
            z.chop(1);
    TServerAnfrage a;
    for (qsizetype i = 0; i < zeilen.size(); i += 2) {
        ++a.anzahl;
        // A pair cut off by the end of the file reads as empty.
        const bool fehlt = i + 1 >= zeilen.size();
        const QString z1 = fehlt ? QString() : zeileDekodieren(zeilen[i]);
        const QString z2 = fehlt ? QString() : zeileDekodieren(zeilen[i + 1]);
        if (z1.isEmpty() && z2.isEmpty())
            break;
        a.eintraege << z1 + QLatin1Char(';') + z2;
    }
    return a;
}

void THauptWin::SetServerMode(bool an)
{
    if (an && ServerMode != 2) {
        Hauptico = QApplication::windowIcon();
        ServerMode = 2;
        IconTimer->start();
    } else if (!an && ServerMode == 2) {
        IconTimer->stop();
        ServerMode = 0;
        QApplication::setWindowIcon(Hauptico);
    }
}

void THauptWin::IconTimerTimer()
{
    const QString datei = QDir::current().filePath(kServerDatei);
    legeGeparkteZurueck(datei, ServerDateienGeparkt);
    QFileInfo fi(datei);
    if (fi.exists() || fi.isSymLink() || ServerDruck) {
        QApplication::setWindowIcon(serverIcon(Serverico ? 4 : 3));
        // A refused request waits until it is replaced or removed.
        if (!ServerDruck && serverDateiKennung(datei) != ServerDateiAbgewiesen) {
            switch (LeseServerDatei()) {
            case ServerLesen::Gelesen:
                StarteServerDruck();
                break;
            case ServerLesen::Beschaedigt:
                serverAnfrageAbweisen(
                    Sprachtext("Der Druckauftrag „%1“ ist beschädigt und kann nicht gelesen "
                               "werden. Die Datei bleibt erhalten.")
                        .arg(datei));
                break;
            case ServerLesen::KeinAuftrag:
                break;
            }
        }
    } else {
        QApplication::setWindowIcon(serverIcon(Serverico ? 2 : 1));
    }
    Serverico = !Serverico;
}

THauptWin::ServerLesen THauptWin::LeseServerDatei()
{
    const QString datei = QDir::current().filePath(kServerDatei);
    AnzahlQSO = 0;
    qsoliste.clear();
    ServerDateiGelesen.clear();
    // Only a regular file of limited size is read; a link is never followed. The request is
    // known by the descriptor that was read, so only that file goes after the print.
    QByteArray inhalt;
    qdbase::DateiKennung gelesen;
    switch (qdbase::leseOhneLink(datei, kServerDateiMax, inhalt, &gelesen, &ServerDateiOffen)) {
    case qdbase::Lesen::Ok:
        break;
    case qdbase::Lesen::Fehlt:
        return ServerLesen::KeinAuftrag; // gone meanwhile
    case qdbase::Lesen::ZuGross:
    case qdbase::Lesen::Fehler:
        return ServerLesen::Beschaedigt; // kept for the user
    case qdbase::Lesen::KeineDatei: {
        // The entry itself (a link not followed, a pipe or device not opened), held so that
        // no other entry takes its inode while it is looked at.
        const qdbase::Deskriptor eintrag(
            ::open(QFile::encodeName(datei).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat lb
        {
        };
        if (!eintrag || ::fstat(eintrag.fd(), &lb) != 0)
            return ServerLesen::KeinAuftrag;
        if (S_ISREG(lb.st_mode))
            return ServerLesen::Beschaedigt; // replaced by a file meanwhile: the next tick reads it
        // No regular file is no print order: a folder stays, any other entry itself goes (never
        // what a link points to, nor a request written in its place meanwhile); the user hears
        // of it once.
        const QString kennung = qdbase::DateiKennung::aus(lb).text();
        QString text;
        if (S_ISDIR(lb.st_mode)) {
            text = Sprachtext("„%1“ ist ein Ordner und kein Druckauftrag; es wird nichts "
                              "gedruckt.");
        } else {
            switch (nimmAnfrageWeg(datei, eintrag.fd(), QString(), ServerDateienGeparkt)) {
            case Weg::Entfernt:
            case Weg::Fehlt:
                text = Sprachtext("„%1“ ist keine Datei und kein Druckauftrag; der Eintrag wurde "
                                  "entfernt, es wird nichts gedruckt.");
                break;
            case Weg::Zurueck:
            case Weg::Geparkt:
                return ServerLesen::KeinAuftrag; // another entry came: the next tick looks at it
            case Weg::Fehler:
                text = Sprachtext("„%1“ ist keine Datei und kein Druckauftrag und kann nicht "
                                  "entfernt werden; es wird nichts gedruckt.");
                break;
            }
        }
        ServerDateiAbgewiesen = kennung;
        THauptWinDienste::Hinweis()(text.arg(datei));
        return ServerLesen::KeinAuftrag;
    }
    }
    ServerDateiGelesen = gelesen.text();
    const TServerAnfrage a = leseServerZeilen(inhalt);
    AnzahlQSO = a.anzahl;
    qsoliste = a.eintraege;
    return ServerLesen::Gelesen;
}

void THauptWin::StarteServerDruck()
{
    if (ServerDruck)
        return;
    ServerDruck = true;
    const QString datei = QDir::current().filePath(kServerDatei);
    const QString gelesen = std::exchange(ServerDateiGelesen, QString());
    const qdbase::Deskriptor offen = std::exchange(ServerDateiOffen, qdbase::Deskriptor());
    if (!m_dienste->ServerDruck(*this, qsoliste)) {
        ServerDruck = false;
        if (!gelesen.isEmpty() && serverDateiKennung(datei) == gelesen)
            ServerDateiAbgewiesen = gelesen;
        return;
    }
    // Only the file that was read goes; one written meanwhile stays.
    if (!gelesen.isEmpty())
        nimmAnfrageWeg(datei, offen.fd(), gelesen, ServerDateienGeparkt);
}

void THauptWin::serverAnfrageAbweisen(const QString &text)
{
    ServerDateiAbgewiesen = serverDateiKennung(QDir::current().filePath(kServerDatei));
    THauptWinDienste::Hinweis()(text);
}

void THauptWin::ServerDruckFertig()
{
    ServerDruck = false;
    eFortschritt->hide();
}

// ---------------------------------------------------------------- update notice

bool istNeuereVersion(const QString &version, const QString &bezug)
{
    auto zahlen = [](const QString &v, bool &ok) {
        QList<qint64> z;
        ok = !v.trimmed().isEmpty();
        for (const QString &teil : v.trimmed().split(QLatin1Char('.'))) {
            bool zahl = false;
            const qint64 n = teil.trimmed().toLongLong(&zahl);
            if (!zahl || n < 0)
                ok = false;
            z << n;
        }
        return z;
    };
    bool okV = false, okB = false;
    QList<qint64> v = zahlen(version, okV);
    QList<qint64> b = zahlen(bezug, okB);
    if (!okV || !okB)
        return false;
    while (v.size() < b.size())
        v << 0;
    while (b.size() < v.size())
        b << 0;
    return v > b;
}

QString programmVersionAusUpdateInfo(const QByteArray &inhalt)
{
    for (QByteArray zeile : inhalt.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        const qsizetype s1 = zeile.indexOf(';');
        const QByteArray schluessel = s1 < 0 ? zeile : zeile.left(s1);
        if (schluessel != kUpdateSchluessel)
            continue;
        qsizetype pos = s1;
        for (int i = 0; i < 2 && pos >= 0; ++i)
            pos = zeile.indexOf(';', pos + 1);
        return pos < 0 ? QString() : QString::fromLatin1(zeile.mid(pos + 1));
    }
    return QString();
}

bool THauptWin::eventFilter(QObject *o, QEvent *e)
{
    if (o == lsqlmonitor && e->type() == QEvent::MouseButtonRelease) {
        m_dienste->Befehl(*this, QStringLiteral("lsqlmonitorClick"));
        return true;
    }
    if (o == lneueversion && e->type() == QEvent::MouseButtonRelease) {
        Befehl(QStringLiteral("MenueLabelExtrasUpdateverwaltungClick"));
        return true;
    }
    if (o == lhersteller || o == Label2) {
        auto *l = static_cast<QLabel *>(o);
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            // The links underline while the mouse is over them.
            QFont f = l->font();
            f.setUnderline(e->type() == QEvent::Enter);
            l->setFont(f);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            Befehl(o == Label2 ? QStringLiteral("Label2Click")
                               : QStringLiteral("lherstellerClick"));
            return true;
        }
    }
    return TqvForm::eventFilter(o, e);
}

void THauptWin::NeueVersionFertig()
{
    QFile f(oSetups->getDirs()->DirUpdate + kUpdateInfoDatei);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const QString version = programmVersionAusUpdateInfo(f.readAll());
    if (istNeuereVersion(version, kProgrammVersion))
        lneueversion->show();
}
