/*
 * Shows the update manager as two stacked views, a check page with one result panel at a time and
 * an update page with a short overview, a full list and notes, and also runs the settings pane
 * beside them. A check in btnInfovx3Click passes R to InfoLaden and then picks the view from the
 * ticked boxes. The items offered in both lists have two boxes, which the click handlers keep
 * equal, and cUPD1Click works out the start button from them. Sections are folded to a height of
 * one pixel rather than hidden, and istOffen reads the state from that height. Download reports
 * return through UpdateFortschritt for the rows and ArchivFortschritt for the bar.
 */
#include "web/UpdateFormVX7.h"
#include "ui/qvBitBtn.h"

#include "base/Sprache.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "rightpane/RechtsCtrl.h"
#include "base/ProgrammFkt.h"
#include "ui/BtnBilder.h"
#include "web/UpdateCtrl.h"
#include "web/UpdateIntern.h"
#include "web/Webbrowclick.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

// Translates a status name of this page into the name of a theme icon, so "Update-Lade" becomes
// "download". The keys are compared exactly, including case, hyphen and underscore, and an unknown
// name gives an empty string, which UpdateStatusBild answers with an empty picture.
QString qdweb::UpdateStatusIcon(const QString &bild)
{
    // Built at the first call and then shared by later ones.
    static const QHash<QString, const char *> icons = {
        {QStringLiteral("update-info"), "dialog-information"},
        {QStringLiteral("update-infoladen"), "system-software-update"},
        {QStringLiteral("Update-Lade"), "download"},
        {QStringLiteral("Update-Entpacke"), "archive-extract"},
        {QStringLiteral("Update-Update"), "system-software-update"},
        {QStringLiteral("Update-Fertig"), "dialog-ok-apply"},
        {QStringLiteral("Update-NichtOK"), "dialog-error"},
        {QStringLiteral("Update-Fehler"), "dialog-error"},
        // A cancelled item gets a picture of its own.
        {QStringLiteral("Update-Abbruch"), "process-stop"},
        {QStringLiteral("Update-istaktuell"), "security-high"},
        {QStringLiteral("Update_istaktuell2"), "update-none"},
    };
    const auto it = icons.constFind(bild);
    return it == icons.constEnd() ? QString() : QString::fromLatin1(*it);
}

// Returns a null pixmap for an unknown name, a size of zero or less, or an icon that the theme
// lacks; a label given that shows no picture. The icon theme is prepared before hasThemeIcon is
// asked, because the answer depends on the theme in use.
QPixmap qdweb::UpdateStatusBild(const QString &bild, int groesse)
{
    const QString icon = UpdateStatusIcon(bild);
    ensureButtonIconTheme();
    if (icon.isEmpty() || groesse <= 0 || !QIcon::hasThemeIcon(icon))
        return QPixmap();
    return QIcon::fromTheme(icon).pixmap(QSize(groesse, groesse));
}

namespace {

// cUPD1Click switches the start button between this caption and the next one. They are kept
// untranslated here and go through Sprachtext at each use.
const QString kVx7Starten = QStringLiteral("Ausgewählte Updates jetzt downloaden und installieren");
const QString kVx7KeineAuswahl = QStringLiteral("Keine Updates ausgewählt.");
const QString kVx7Pruefen = QStringLiteral("JETZT PRÜFEN");
constexpr int32_t kVx7Hilfethema = 200040007;

// An empty text is not sent through Sprachtext, so labels that are filled later start blank. A
// null name leaves the label without an object name, for labels that are not looked up.
QLabel *neuesLabel(QWidget *p, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text.isEmpty() ? QString() : Sprachtext(text), p);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton *neuerKnopf(QWidget *p, const char *name, const QString &text, bool link = false)
{
    auto *b = new QPushButton(Sprachtext(text), p);
    b->setObjectName(QLatin1String(name));
    if (link) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    }
    return b;
}

QWidget *neuesPanel(QWidget *p, const char *name)
{
    auto *w = new QWidget(p);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Counts from the widget's present font, so a second call adds again: 9 points and a delta of 4
// give 13, and another call gives 17. The floor of 1 is needed because setPointSizeF does not
// accept zero or negative sizes.
void punkteDazu(QWidget *w, qreal delta, bool fett = false)
{
    QFont f = w->font();
    f.setPointSizeF(std::max<qreal>(1.0, f.pointSizeF() + delta));
    if (fett)
        f.setBold(true);
    w->setFont(f);
}

// Folds a section by fixing its height at one pixel. To Qt the widget is still shown, so isHidden
// on it does not tell whether it is folded; istOffen does.
void klappeZu(QWidget *w)
{
    w->setFixedHeight(1);
}

// setFixedHeight has set both limits, so both must be released. This also drops a minimum height
// set earlier, so callers that want one set it afterwards.
void klappeAuf(QWidget *w)
{
    w->setMinimumHeight(0);
    w->setMaximumHeight(QWIDGETSIZE_MAX);
}

// The installed version behind "6.".
QString eigeneVersion()
{
    return TUpdateFkt::EigeneVersion();
}

} // namespace

// ---------------------------------------------------------------- the settings pane

TUpdateControlRechtsCtrl::TUpdateControlRechtsCtrl(TUpdateFormVX7 *owner) : RechtsOwner(owner) {}

TUpdateControlRechtsCtrl::~TUpdateControlRechtsCtrl() = default;

// Asks the owner at each call instead of keeping a pointer. The result is null without an owner,
// without a pane, or when the pane does not offer this interface, so each caller has to test it.
TRechtsCtrlInterface *TUpdateControlRechtsCtrl::pane() const
{
    return RechtsOwner ? dynamic_cast<TRechtsCtrlInterface *>(RechtsOwner->RechtsCtrl()) : nullptr;
}

// Fills the pane with the update settings. The switches are given the addresses of fields in
// RechtsRec, so that record has to live as long as the controls do; DatenAusForm of the pane
// brings the controls' state back before a save.
void TUpdateControlRechtsCtrl::EinstellungenRechts()
{
    TRechtsCtrlInterface *p = pane();
    if (!p || !oSetups)
        return;
    // Opens the way for SpeichereRechts. Before this point RechtsRec has not been read from the
    // settings, and a save would replace the stored values with whatever the record starts with.
    DatenInitialisiert = true;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.EinstellungenRechts in"));
    p->SetFarbNr(eFarbNrAllg);
    p->SetExpertenmodusIndex(11);
    p->AddStdHeader(Sprachtext(QStringLiteral("Einstellungen für Update")),
                    Sprachtext(QStringLiteral("Updateeinstellungen")));
    const ToSetupWeitereUpd &u = oSetups->getWeitere()->Upd;
    RechtsRec.UpdateGleichUebersicht = u.GleichUebersicht;
    RechtsRec.UpdateReleaseInfoGross = u.ReleaseInfoGross;
    // The setting is stored as "no restart" but offered as "restart", so it is negated here and
    // again in SpeichereRechts. A stored KeinNeustart of false shows as a ticked box.
    RechtsRec.UpdateNeustart = !u.KeinNeustart;
    const TNotifyEvent anpassen = [this](QObject *) { RechtsAnpassen(); };
    p->AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
    // Without expert mode the switch is missing, but its field in RechtsRec still holds the stored
    // value, so a save writes that value back unchanged.
    if (p->Expertenmodus())
        p->AddStdSwitch(Sprachtext(QStringLiteral(
                            "Nach UpdateCheck gleich zur Anzeige aller Downloads wechseln")),
                        &RechtsRec.UpdateGleichUebersicht, anpassen, eRechtsCtrlEinstellungenMitte,
                        false);
    p->AddStdSwitch(Sprachtext(QStringLiteral(
                        "Im Übersichtsfenster ausführliche Releaseinformationen anzeigen")),
                    &RechtsRec.UpdateReleaseInfoGross, anpassen, eRechtsCtrlEinstellungenMitte,
                    false);
    if (p->Expertenmodus()) {
        p->AddStdAbsatz(false, eRechtsCtrlEinstellungenMitte);
        p->AddStdCheckbox(Sprachtext(QStringLiteral("Nach dem Update Programm neustarten")),
                          &RechtsRec.UpdateNeustart, anpassen, false, eRechtsCtrlEinstellungenMitte,
                          0);
    }
    p->AddStdBedeutend(Sprachtext(QStringLiteral("weitere Hilfe")), eRechtsCtrlHilfeUnten);
    p->AddStdSchalter(
        Sprachtext(QStringLiteral("Programmhilfe zum Thema")),
        [this](QObject *) {
            if (RechtsOwner)
                RechtsOwner->btnHilfeVx3Click();
        },
        false, eRechtsCtrlHilfeUnten);
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.EinstellungenRechts out"));
}

// Runs when the user changes a control. It does nothing while the pane is being built, filled or
// locked, since changes reported then do not come from the user.
void TUpdateControlRechtsCtrl::RechtsAnpassen()
{
    TRechtsCtrlInterface *p = pane();
    if (!p || p->inaufbau || p->gesperrt || p->inDateninForm)
        return;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.RechtsAnpassen in"));
    p->gesperrt = true;
    p->DatenAusForm();
    // The lock has to be off again here, because SpeichereRechts returns at once while gesperrt is
    // set and the change would not be saved.
    p->gesperrt = false;
    SpeichereRechts(false);
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.RechtsAnpassen out"));
}

// Writes the pane's values to the settings and applies them to the page. The parameter appears in
// the log text alone and does not change what is saved.
void TUpdateControlRechtsCtrl::SpeichereRechts(bool onclose_oder_neuaufbau)
{
    TRechtsCtrlInterface *p = pane();
    if (!p || p->gesperrt || p->inDateninForm || !DatenInitialisiert || !oSetups)
        return;
    TProgrammFkt::SQLMonitor(
        QStringLiteral("TUpdateControlRechtsCtrl.SpeichereRechts in (onclose_oder_neuaufbau:") +
        (onclose_oder_neuaufbau ? QStringLiteral("ja") : QStringLiteral("nein")) +
        QLatin1Char(')'));
    // Held until the settings are written and the page has applied them, so a change reported in
    // between cannot start another save. A return added below must release it first.
    p->gesperrt = true;
    p->DatenAusForm();
    // Works on a copy of the whole record, so settings that this pane does not show keep their
    // values.
    ToSetupWeitere w = *oSetups->getWeitere();
    w.Upd.GleichUebersicht = RechtsRec.UpdateGleichUebersicht;
    w.Upd.ReleaseInfoGross = RechtsRec.UpdateReleaseInfoGross;
    w.Upd.KeinNeustart = !RechtsRec.UpdateNeustart;
    oSetups->setWeitere(w);
    if (RechtsOwner)
        RechtsOwner->EinstellungenAnwenden();
    p->gesperrt = false;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.SpeichereRechts out"));
}

void TUpdateControlRechtsCtrl::ShowHinweisRechts(const QString &s)
{
    if (TRechtsCtrlInterface *p = pane())
        p->ShowHinweis(s);
}

void TUpdateControlRechtsCtrl::ShowZusatzRechts(QWidget *c)
{
    TRechtsCtrlInterface *p = pane();
    if (!p)
        return;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.ShowZusatzRechts in"));
    p->ShowZusatz(c);
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateControlRechtsCtrl.ShowZusatzRechts out"));
}

// Without a pane the answer is false.
bool TUpdateControlRechtsCtrl::IstSichtbar() const
{
    TRechtsCtrlInterface *p = pane();
    return p && p->IstSichtbar();
}

// ---------------------------------------------------------------- building the page

TUpdateFormVX7::TUpdateFormVX7(QWidget *aowner, TUpdateCtrl *ctrl)
    : TqvForm(aowner), Ctrl(ctrl), aowner(aowner)
{
    setObjectName(QStringLiteral("FormUpdateverwaltungVX7"));
    setWindowTitle(qdweb::updFensterTitel());
    pFormUpdateverwaltung = neuesPanel(this, "pFormUpdateverwaltung");
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(pFormUpdateverwaltung);
    // Has to come before the timers and before cUPD1Click, which reach the widgets made here.
    baueSeiten();

    // A one-shot timer that runs lauf when it fires.
    auto einmal = [this](const char *name, int ms, auto lauf) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        t->setSingleShot(true);
        // The slot is bound to the form as receiver, so Qt drops the connection when the form is
        // destroyed.
        connect(t, &QTimer::timeout, this, [t, lauf] {
            t->stop();
            lauf();
        });
        return t;
    };
    // The short delay sends the check through the event loop instead of running it directly from
    // Infoladen.
    TimerInfoLaden = einmal("TimerInfoLaden", 1, [this] { btnInfovx3Click(); });
    // SetAktiv starts this one when the page becomes active; the settings pane is then refreshed.
    TimerFormshow = einmal("TimerFormshow", 100, [this] { AktualisiereRechts(); });

    UpdateControlRechtsCtrl = std::make_unique<TUpdateControlRechtsCtrl>(this);
    // GetSkalForm returns another form when there is a main form whose pane can be refreshed.
    // Standing alone, the page skips this.
    if (GetSkalForm() != this)
        AktualisiereRechts();
    // Brings the start button into step with the boxes. None is ticked yet, so it is disabled and
    // says that no updates are selected.
    cUPD1Click();
}

TUpdateFormVX7::~TUpdateFormVX7()
{
    // Children go before the pane controller that their handlers reach.
    TimerInfoLaden->stop();
    TimerFormshow->stop();
}

int32_t TUpdateFormVX7::s(int32_t v)
{
    return Wert2ScreenX(v, false, eFontFaktorUndef);
}

// Builds both views and connects their buttons. The order matters: the helpers fill the button
// pointers that the connects at the end use, so a connect moved up would meet a null pointer.
void TUpdateFormVX7::baueSeiten()
{
    auto *seite = new QVBoxLayout(pFormUpdateverwaltung);
    seite->setContentsMargins(0, 0, 0, 0);
    seite->setSpacing(0);
    lTitel = neuesLabel(pFormUpdateverwaltung, "lTitel", QStringLiteral("Online-Update"));
    punkteDazu(lTitel, 0, true);
    seite->addWidget(lTitel);
    Pages = new QStackedWidget(pFormUpdateverwaltung);
    Pages->setObjectName(QStringLiteral("Pages"));
    seite->addWidget(Pages, 1);

    // These buttons are needed just for the connects below, so they are handed out through
    // references instead of becoming members. Qt owns them through their parent panels.
    QPushButton *btnanzeigen = nullptr, *lbeenden1 = nullptr, *lanzeigen = nullptr,
                *btnbeenden = nullptr, *lbeenden2 = nullptr;
    baueInfoseite(btnanzeigen, lbeenden1, lanzeigen, btnbeenden, lbeenden2);

    // The update page.
    tabupdate = neuesPanel(Pages, "tabupdate");
    Pages->addWidget(tabupdate);
    auto *tu = new QVBoxLayout(tabupdate);
    tu->setContentsMargins(0, 0, 0, 0);
    Scrollbox = new QScrollArea(tabupdate);
    Scrollbox->setObjectName(QStringLiteral("Scrollbox"));
    // Lets the content follow the width of the scroll box instead of keeping its own size.
    Scrollbox->setWidgetResizable(true);
    tu->addWidget(Scrollbox);
    QWidget *inhalt = neuesPanel(Scrollbox, "ScrollboxInhalt");
    Scrollbox->setWidget(inhalt);
    auto *il = new QVBoxLayout(inhalt);
    panelKurzInfoOuter = neuesPanel(inhalt, "panelKurzInfoOuter");
    il->addWidget(panelKurzInfoOuter);
    baueKurzInfo(panelKurzInfoOuter);
    panelUpdatesOuter = neuesPanel(inhalt, "panelUpdatesOuter");
    il->addWidget(panelUpdatesOuter);
    baueListe(panelUpdatesOuter);

    panelFortschritt = neuesPanel(inhalt, "panelFortschritt");
    il->addWidget(panelFortschritt);
    auto *fl = new QVBoxLayout(panelFortschritt);
    btnStartvx4 = neuerKnopf(panelFortschritt, "btnStartvx4", kVx7Starten);
    btnStartvx4->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(66, 175, 73); "
                                              "color: white; border: 1px solid white; }"
                                              "QPushButton:disabled { color: #dddddd; }"));
    fl->addWidget(btnStartvx4, 0, Qt::AlignHCenter);
    panelfortschrittunten = neuesPanel(panelFortschritt, "panelfortschrittunten");
    fl->addWidget(panelfortschrittunten);
    auto *pu = new QGridLayout(panelfortschrittunten);
    lProgressDatName = neuesLabel(panelfortschrittunten, "lProgressDatName");
    lProgressAnzByte = neuesLabel(panelfortschrittunten, "lProgressAnzByte");
    lProgressFunktion = neuesLabel(panelfortschrittunten, "lProgressFunktion");
    Progress = new QProgressBar(panelfortschrittunten);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setValue(0);
    pu->addWidget(lProgressDatName, 0, 0);
    pu->addWidget(lProgressFunktion, 0, 1);
    pu->addWidget(lProgressAnzByte, 0, 2, Qt::AlignRight);
    pu->addWidget(Progress, 1, 0, 1, 3);
    // The bar is hidden on its own in addition to its panel, so a download has to show both, as
    // btnStartvx3Click does.
    panelfortschrittunten->hide();
    Progress->hide();

    panelInfos = neuesPanel(inhalt, "panelInfos");
    il->addWidget(panelInfos, 1);
    auto *nl = new QVBoxLayout(panelInfos);
    // Makes a panel for a browser that comes later, with a hidden label inside. Its layout must
    // stay a QVBoxLayout, because browser() casts to that type to put the view above the label.
    auto notizen = [&](const char *name, const char *label) {
        QWidget *o = neuesPanel(panelInfos, name);
        auto *ol = new QVBoxLayout(o);
        ol->setContentsMargins(0, 0, 0, 0);
        auto *lw = neuesLabel(
            o, label, QStringLiteral("Updates und Info's: ") + oUpdateFkt().DownloadOrdner());
        lw->setCursor(Qt::PointingHandCursor);
        lw->hide();
        ol->addWidget(lw);
        nl->addWidget(o, 1);
        return o;
    };
    panelTippsOuter = notizen("panelTippsOuter", "LabelTipps");
    panelReleasesOuter = notizen("panelReleasesOuter", "labelreleases");
    // The release notes start folded. The settings, the release notes button or the button for the
    // full list open them.
    klappeZu(panelReleasesOuter);
    Pages->setCurrentWidget(tabinfo);

    // Colours of the plain layout: dark grey notes, progress texts like the banner.
    for (const char *n : {"laktuellinstalliert", "lEmpfehlung", "lKopfGroesse", "lKopfDatei",
                          "lKopfVerfuegbar", "lweitere"})
        if (auto *w = findChild<QLabel *>(QLatin1String(n)))
            w->setStyleSheet(QStringLiteral("color: rgb(85, 85, 85);"));

    connect(btnInfoladen, &QPushButton::clicked, this, [this] { btnInfovx3Click(); });
    connect(btnanzeigen, &QPushButton::clicked, this, [this] { btnanzeigenClick(); });
    connect(lanzeigen, &QPushButton::clicked, this, [this] { lanzeigenClick(); });
    // The three ways out of the result panels share one handler.
    for (QPushButton *b : {lbeenden1, lbeenden2, btnbeenden})
        connect(b, &QPushButton::clicked, this, [this] { lbeendenundstartseiteClick(); });
    connect(btnStartvx4, &QPushButton::clicked, this, [this] { btnStartvx3Click(); });
    connect(btnreleaseinfos, &QPushButton::clicked, this, [this] { btnreleaseinfosClick(); });
    connect(btnalleupdateszeigen, &QPushButton::clicked, this,
            [this] { btnalleupdateszeigenClick(); });
    btnInfoladen->setDefault(true);
    btnInfoladen->setFocus();
}

namespace {

// A line of a panel of the check page: a text, a button or a link, kept where it is named.
struct PruefTeil
{
    // Decides which target is used: label for a text, knopf for a button or a link. A text may
    // leave its target null when nobody keeps the label, but knopf is written without a test, so a
    // button or link needs one.
    enum class Art { Text, Knopf, Link } art;
    const char *name;
    QString text;
    QLabel **label = nullptr;
    QPushButton **knopf = nullptr;
};

// A panel of the check page: its status picture and its lines.
struct PruefPanel
{
    // bild is a status name known to UpdateStatusIcon, and panel points to the member that
    // receives the finished panel.
    const char *name, *bild;
    QWidget **panel;
    std::vector<PruefTeil> teile;
};

} // namespace

// The check page: four panels, one shown at a time.
void TUpdateFormVX7::baueInfoseite(QPushButton *&btnanzeigen, QPushButton *&lbeenden1,
                                   QPushButton *&lanzeigen, QPushButton *&btnbeenden,
                                   QPushButton *&lbeenden2)
{
    tabinfo = neuesPanel(Pages, "tabinfo");
    Pages->addWidget(tabinfo);
    auto *ti = new QVBoxLayout(tabinfo);
    panelTabinfo = neuesPanel(tabinfo, "panelTabinfo");
    ti->addWidget(panelTabinfo);
    auto *tl = new QVBoxLayout(panelTabinfo);
    tl->addStretch();
    using Art = PruefTeil::Art;
    const QString aktuell = QStringLiteral("QARDISTO ist aktuell");
    const QString abbrechen = QStringLiteral("Abbrechen und zur Startseite wechseln");
    // The panels are described as data and built by the loop below. A new line is added here by
    // its kind, object name and text, plus the address of a pointer if the widget is needed later.
    const PruefPanel panels[] = {
        {"panelInfoladen", "update-infoladen", &panelInfoladen,
         {{Art::Text, "Label3", QStringLiteral("QARDISTO auf neue Version prüfen"), &Label3},
          {Art::Text, "lInfoladenText",
           QStringLiteral("Mit dem Onlineupdate kann überprüft werden, ob eine neue Version der "
                          "Logbuchsoftware zur Verfügung steht.")},
          {Art::Knopf, "btnInfoladen", kVx7Pruefen, nullptr, &btnInfoladen}}},
        {"panelIstAktuell1", "Update_istaktuell2", &panelIstAktuell1,
         {{Art::Text, "Label5", aktuell},
          {Art::Text, "laktuelleversion1", QString(), &laktuelleversion1},
          {Art::Text, "lIstAktuell1Text",
           QStringLiteral("Es stehen optional weitere Datenupdates zur Verfügung.")},
          {Art::Knopf, "btnanzeigen", QStringLiteral("jetzt anzeigen"), nullptr, &btnanzeigen},
          {Art::Link, "lbeendenundstartseite", abbrechen, nullptr, &lbeenden1}}},
        {"panelIstAktuell2", "Update-istaktuell", &panelIstAktuell2,
         {{Art::Text, "Label10", aktuell},
          {Art::Text, "laktuelleversion2", QString(), &laktuelleversion2},
          {Art::Text, "lIstAktuell2Text",
           QStringLiteral("Sämtliche Zusatzdaten sind auf  dem aktuellen Stand.")},
          {Art::Link, "lanzeigen", QStringLiteral("Informationen zu installierten Updates einsehen"),
           nullptr, &lanzeigen},
          {Art::Knopf, "btnbeendenundstartseite",
           QStringLiteral("Beenden und zur Startseite wechseln"), nullptr, &btnbeenden}}},
        {"panelFehler", "Update-Fehler", &panelFehler,
         {{Art::Text, "lFehlerText",
           QStringLiteral("Fehler beim Laden der Updateinformationen.")},
          {Art::Link, "lbeendenundstartseite2", abbrechen, nullptr, &lbeenden2}}},
    };
    for (const PruefPanel &pp : panels) {
        QWidget *p = neuesPanel(panelTabinfo, pp.name);
        *pp.panel = p;
        // Keeps the status name beside the picture, also when no pixmap could be made for it.
        p->setProperty("bild", QString::fromLatin1(pp.bild));
        auto *l = new QVBoxLayout(p);
        l->setAlignment(Qt::AlignHCenter);
        QLabel *b = neuesLabel(p, nullptr);
        b->setObjectName(QString::fromLatin1(pp.name) + QStringLiteral("Bild"));
        b->setAlignment(Qt::AlignHCenter);
        b->setPixmap(qdweb::UpdateStatusBild(QString::fromLatin1(pp.bild), 64));
        l->addWidget(b, 0, Qt::AlignHCenter);
        // Stretches on both sides centre the panel, and those above and below the panels centre
        // them vertically.
        auto *h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(p);
        h->addStretch();
        tl->addLayout(h);
        for (const PruefTeil &t : pp.teile) {
            QWidget *w = nullptr;
            if (t.art == Art::Text) {
                QLabel *label = neuesLabel(p, t.name, t.text);
                if (t.label)
                    *t.label = label;
                w = label;
            } else {
                QPushButton *knopf = neuerKnopf(p, t.name, t.text, t.art == Art::Link);
                *t.knopf = knopf;
                w = knopf;
            }
            l->addWidget(w);
        }
    }
    tl->addStretch();
    // Leaves panelInfoladen as the one panel shown at the start; zeigePruefPanel takes over from
    // there.
    panelIstAktuell1->hide();
    panelIstAktuell2->hide();
    panelFehler->hide();
}

// Builds the short overview: the program's box and notes above, one small row for each data item
// below. The rows' boxes in the full list do not exist yet, since baueListe runs later, so the
// handlers here look them up at the click.
void TUpdateFormVX7::baueKurzInfo(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    panelkurzinfoprogramm = neuesPanel(p, "panelkurzinfoprogramm");
    l->addWidget(panelkurzinfoprogramm);
    auto *pl = new QGridLayout(panelkurzinfoprogramm);
    lVersionverfuegbar = neuesLabel(panelkurzinfoprogramm, "lVersionverfuegbar");
    lUpdateverfuegbar = neuesLabel(panelkurzinfoprogramm, "lUpdateverfuegbar",
                                   QStringLiteral("Verfügbares Programm-Update :"));
    cUPD2 = new QCheckBox(panelkurzinfoprogramm);
    cUPD2->setObjectName(QStringLiteral("cUPD2"));
    laktUpd2 = neuesLabel(panelkurzinfoprogramm, "laktUpd2");
    lreleaseinfokurz = neuesLabel(panelkurzinfoprogramm, "lreleaseinfokurz");
    lreleaseinfokurz->setWordWrap(true);
    btnreleaseinfos = neuerKnopf(panelkurzinfoprogramm, "btnreleaseinfos",
                                 QStringLiteral("Releaseinformationen anzeigen"));
    pl->addWidget(lVersionverfuegbar, 0, 0, 1, 3);
    pl->addWidget(lUpdateverfuegbar, 1, 0, 1, 3);
    pl->addWidget(cUPD2, 2, 0);
    pl->addWidget(laktUpd2, 2, 1);
    pl->addWidget(lreleaseinfokurz, 3, 1);
    pl->addWidget(btnreleaseinfos, 3, 2);
    // These four belong to an offered program update and stay hidden until a check has found one.
    for (QWidget *w : {static_cast<QWidget *>(lUpdateverfuegbar), static_cast<QWidget *>(cUPD2),
                       static_cast<QWidget *>(laktUpd2), static_cast<QWidget *>(lreleaseinfokurz)})
        w->hide();

    auto *dk =
        neuesLabel(p, "lDatenpaketUpdates", QStringLiteral("Verfügbare Datenpaket-Updates:"));
    l->addWidget(dk);
    panelKurzinfoCheckboxen = neuesPanel(p, "panelKurzinfoCheckboxen");
    l->addWidget(panelKurzinfoCheckboxen);
    auto *kl = new QVBoxLayout(panelKurzinfoCheckboxen);
    // Each row has a panel of its own, so DatenInForm can show or hide box and label together. The
    // program is missing because cUPD2 plays that part, and the Beta item has no short row.
    struct K
    {
        Zeile *z;
        const char *panel, *box, *text;
    } kurz[] = {{&zHilfe, "pHilfe2", "cHilfe2", "Hilfedateien"},
                {&zPrefix, "pprefix2", "cprefix2", "Präfixdatei"},
                {&zCall, "pCall2", "ccall2", "Call-Hintergrunddaten"},
                {&zIOTA, "pIOTA2", "cIOTA2", "IOTA / LH"},
                {&zDOK, "pDOK2", "cDOK2", "DOK / Gebiet1"},
                {&zLDK, "pLDK2", "cldk2", "LDK / Gebiet2"},
                {&zFotos, "pDXCCFotos2", "cdxccfotos2", "DXCC-Fotos"}};
    for (const K &k : kurz) {
        k.z->kurzPanel = neuesPanel(panelKurzinfoCheckboxen, k.panel);
        auto *h = new QHBoxLayout(k.z->kurzPanel);
        h->setContentsMargins(0, 0, 0, 0);
        k.z->kurzBox = new QCheckBox(k.z->kurzPanel);
        k.z->kurzBox->setObjectName(QLatin1String(k.box));
        h->addWidget(k.z->kurzBox);
        h->addWidget(neuesLabel(k.z->kurzPanel, nullptr, QString::fromUtf8(k.text)), 1);
        kl->addWidget(k.z->kurzPanel);
    }
    btnalleupdateszeigen =
        neuerKnopf(p, "btnalleupdateszeigen", QStringLiteral("alle Updates anzeigen"));
    l->addWidget(btnalleupdateszeigen, 0, Qt::AlignLeft);

    // Font sizes counted from the hidden reference label of the full list.
    const qreal basis = font().pointSizeF();
    // Sets a size from the fixed base and not from the widget's present size, so repeating it
    // changes nothing. With a base of 9 points, the deltas 2 and 4 give 11 and 13.
    auto setzePunkte = [basis](QWidget *w, qreal delta) {
        QFont f = w->font();
        f.setPointSizeF(basis + delta);
        w->setFont(f);
    };
    setzePunkte(dk, 2);
    for (QWidget *w : {static_cast<QWidget *>(lUpdateverfuegbar), static_cast<QWidget *>(laktUpd2),
                       static_cast<QWidget *>(lreleaseinfokurz)})
        setzePunkte(w, 2);
    for (const K &k : kurz)
        setzePunkte(k.z->kurzPanel, 2);
    setzePunkte(lVersionverfuegbar, 4);

    connect(cUPD2, &QCheckBox::clicked, this, [this] {
        {
            // Keeps the full list's box quiet while it takes over the tick. The inner scope ends
            // the blocker, so cUPD1Click runs with signals working again.
            const QSignalBlocker b(zUpd.box);
            zUpd.box->setChecked(cUPD2->isChecked());
        }
        cUPD1Click();
    });
    for (const K &k : kurz) {
        // The table is a local that is gone when a click arrives, so the handler captures the row
        // pointer, which leads to a member of the form.
        Zeile *z = k.z;
        connect(z->kurzBox, &QCheckBox::clicked, this, [this, z] { uebernimmKurz(*z); });
    }
}

// Builds the full list: the program and Beta rows by hand, the data rows from a table, then the
// two options that start a new check. The short overview must exist before the first click,
// because the handler reaches the twin boxes made there.
void TUpdateFormVX7::baueListe(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    QWidget *prog = neuesPanel(p, "panelUpdateProgramm");
    l->addWidget(prog);
    auto *pl = new QGridLayout(prog);
    auto *kopf1 = neuesLabel(prog, "lKopfHauptprogramm", QStringLiteral("Hauptprogramm"));
    auto *kopf2 =
        neuesLabel(prog, "lKopfHauptprogramm2", QStringLiteral("(Funktions- & Qualitätsupdates)"));
    pl->addWidget(kopf1, 0, 0, 1, 3);
    pl->addWidget(kopf2, 1, 0, 1, 3);
    pl->addWidget(
        neuesLabel(prog, "lImInternet", QStringLiteral("Im Internet verfügbare Version:")), 2, 0);
    zUpd.caption = neuesLabel(prog, "lupd_", QStringLiteral("Programmupdate"));
    // The caption is not displayed but must exist, because UpdateFortschritt marks the caption of
    // whichever row it is given. The last update below is kept for a similar reason: DatenInForm
    // writes to it.
    zUpd.caption->hide();
    zUpd.akt = neuesLabel(prog, "laktUpd1");
    punkteDazu(zUpd.akt, 0, true);
    zUpd.size = neuesLabel(prog, "lsizeUpd_");
    zUpd.letzt = neuesLabel(prog, "lletztupd_");
    zUpd.letzt->hide();
    zUpd.bild = neuesLabel(prog, "imgupd");
    zUpd.box =
        new QCheckBox(Sprachtext(QStringLiteral("neues Release laden und installieren")), prog);
    zUpd.box->setObjectName(QStringLiteral("cUPD1"));
    zUpd.anzeigeName = Sprachtext(QStringLiteral("Programm-Update"));
    laktuellinstalliert = neuesLabel(prog, "laktuellinstalliert");
    pl->addWidget(zUpd.akt, 2, 1);
    pl->addWidget(zUpd.size, 2, 2);
    pl->addWidget(laktuellinstalliert, 3, 0, 1, 3);
    pl->addWidget(zUpd.bild, 4, 0);
    pl->addWidget(zUpd.box, 4, 1, 1, 2);

    zBeta.caption = neuesLabel(prog, "lupdBeta", QStringLiteral("Programmupdate (Beta)"));
    zBeta.akt = neuesLabel(prog, "laktUpdBeta");
    zBeta.letzt = neuesLabel(prog, "lletztupdBeta");
    zBeta.size = neuesLabel(prog, "lsizeUpdBeta");
    zBeta.box = new QCheckBox(prog);
    zBeta.box->setObjectName(QStringLiteral("cUPDBeta"));
    // The Beta row shares picture and display name with the program row, so progress on either one
    // appears in the same place.
    zBeta.bild = zUpd.bild;
    zBeta.anzeigeName = zUpd.anzeigeName;
    pl->addWidget(zBeta.caption, 5, 0);
    pl->addWidget(zBeta.akt, 5, 1);
    pl->addWidget(zBeta.size, 5, 2);
    pl->addWidget(zBeta.box, 5, 3);
    qdweb::zeigeUpdTeile(zBeta, false);

    QWidget *angaben = neuesPanel(p, "panelangaben");
    l->addWidget(angaben);
    auto *g = new QGridLayout(angaben);
    auto *z1 = neuesLabel(angaben, "lKopfZusatzdaten", QStringLiteral("Zusatzdaten"));
    auto *z2 =
        neuesLabel(angaben, "lKopfZusatzdaten2",
                   QStringLiteral("(Hilfedateien, Hintergrunddaten, Startseiten-Bilder u.a.)"));
    g->addWidget(z1, 0, 0, 1, 5);
    g->addWidget(z2, 1, 0, 1, 5);
    g->addWidget(neuesLabel(angaben, "lKopfDatei", QStringLiteral("Datei / Datenpaket")), 2, 1);
    g->addWidget(neuesLabel(angaben, "lKopfVerfuegbar", QStringLiteral("Verfügbar")), 2, 2);
    g->addWidget(neuesLabel(angaben, "lKopfGroesse", QStringLiteral("Größe (kB)")), 2, 3);
    lweitere = neuesLabel(angaben, "lweitere", QStringLiteral("weitere"));
    lweitere->setEnabled(false);
    g->addWidget(lweitere, 2, 4);
    // The data rows: picture, caption, version on the server, size and the tick box; the last
    // update stays hidden.
    const struct
    {
        Zeile *z;
        qdweb::TUpdZeilenNamen namen;
        const char *bild, *anzeige;
    } zeilen[] = {
        {&zHilfe, {"Hilfedateien", "lHilfe", "lletztHilfe", "laktHilfe", "lsizeHilfe", "cHilfe1"},
         "imghilfe", "Hilfedateien"},
        {&zPrefix,
         {"Präfixdatei", "lPrefix", "lletztPrefix", "laktPrefix", "lsizePrefix", "cPrefix1"},
         "imgprefix", "Präfix-Daten"},
        {&zCall, {"Vorlagen", "lCallUpd1", "lletztCall", "laktCall", "lsizeCall", "cCall1"},
         "imgcall", "Call-Hintergrunddaten"},
        {&zIOTA, {"IOTA / LH", "lIOTA", "lletztIOTA", "laktIOTA", "lsizeIOTA", "cIOTA1"},
         "imgiota", "IOTA-Daten"},
        {&zDOK, {"DOK / Gebiet1", "lDOK", "lletztDOK", "laktDOK", "lsizeDOK", "cDOK1"}, "imgdok",
         "DOK-Daten"},
        {&zLDK, {"LDK / Gebiet2", "lLDK", "lletztLDK", "laktLDK", "lsizeLDK", "cLDK1"}, "imgldk",
         "LDK-Daten"},
        {&zFotos,
         {"DXCC-Fotos", "ldxccfotos", "lletztdxccfotos", "laktdxccfotos", "lsizedxccfotos",
          "cdxccfotos1"},
         "imgdxccfotos", "DXCC-Fotos"},
    };
    // Rows 0 to 2 hold the heads. The seven data items take rows 3 to 9, which leaves reihe at 10
    // for the language option, 11 for the replace option and 12 for the recommendation below it.
    int reihe = 3;
    for (const auto &e : zeilen) {
        Zeile &z = *e.z;
        z.bild = neuesLabel(angaben, e.bild);
        g->addWidget(z.bild, reihe, 0);
        // The picture above was placed with the same reihe, so the increment has to stay in this
        // call. The -1 stands where the other rows' table has a column for the last update.
        qdweb::baueUpdZeile(z, g, reihe++, e.namen, {1, -1, 2, 3, 4});
        z.anzeigeName = Sprachtext(QString::fromUtf8(e.anzeige));
    }
    // A grid row has no container of its own, so its parts are hidden one by one.
    for (Zeile *z : {&zIOTA, &zDOK, &zLDK, &zFotos})
        for (QWidget *w : {static_cast<QWidget *>(z->bild), static_cast<QWidget *>(z->caption),
                           static_cast<QWidget *>(z->akt), static_cast<QWidget *>(z->size),
                           static_cast<QWidget *>(z->box)})
            w->hide();

    csprache_ = new QCheckBox(angaben);
    csprache_->setObjectName(QStringLiteral("csprache_"));
    g->addWidget(csprache_, reihe, 0);
    g->addWidget(
        neuesLabel(angaben, "lsprache", QStringLiteral("Download the English-language update")),
        reihe++, 1, 1, 4);
    calleersetzen = new QCheckBox(angaben);
    calleersetzen->setObjectName(QStringLiteral("calleersetzen"));
    g->addWidget(calleersetzen, reihe, 0);
    g->addWidget(neuesLabel(angaben, "lalle",
                            QStringLiteral("Alle Datenpakete ersetzen bzw. aktualisieren")),
                 reihe++, 1, 1, 4);
    auto *empf = neuesLabel(angaben, "lEmpfehlung",
                            QStringLiteral("(Empfehlung nach Beschädigung und Austausch der Basis- "
                                           "Datenbank)"));
    g->addWidget(empf, reihe, 1, 1, 4);

    // Heads and their sizes.
    for (QLabel *k : {kopf1, z1})
        punkteDazu(k, 4, true);
    for (QLabel *k : {kopf2, z2})
        punkteDazu(k, 2);
    punkteDazu(empf, -2);
    for (QLabel *k : {kopf1, kopf2, z1, z2})
        k->setStyleSheet(QStringLiteral("color: white; background-color: rgb(64, 64, 64);"));

    for (QCheckBox *b : {zUpd.box, zBeta.box, zHilfe.box, zPrefix.box, zCall.box, zIOTA.box,
                         zDOK.box, zLDK.box, zFotos.box})
        connect(b, &QCheckBox::clicked, this, [this, b] {
            // The short overview's twin follows.
            for (Zeile *z : {&zUpd, &zHilfe, &zPrefix, &zCall, &zIOTA, &zDOK, &zLDK, &zFotos}) {
                // The program's short box is cUPD2, the others have theirs in kurzBox. The Beta
                // box matches no row in this list, so a click on it goes straight to cUPD1Click.
                QCheckBox *twin = z == &zUpd ? cUPD2 : z->kurzBox;
                if (z->box == b && twin) {
                    // The twin takes the tick without sending signals of its own; together with
                    // uebernimmKurz for the other direction, this keeps both lists equal.
                    const QSignalBlocker sb(twin);
                    twin->setChecked(b->isChecked());
                }
            }
            cUPD1Click();
        });
    connect(csprache_, &QCheckBox::clicked, this, [this](bool an) {
        // Set before the new check, so the load already runs with the chosen language.
        oUpdateFkt().sprachumschaltung = an;
        btnInfovx3Click();
    });
    connect(calleersetzen, &QCheckBox::clicked, this, [this](bool an) {
        // The whole offer is checked again with the flag in place, because the rows on the page
        // were filled under the old choice.
        oUpdateFkt().LetztesDatumIgnorieren = an;
        btnInfovx3Click();
    });
    // The full list starts folded and the short overview open; cUPD1Click depends on this state to
    // decide whether the start button is visible.
    klappeZu(p);
}

// ---------------------------------------------------------------- record

void TUpdateFormVX7::DatenInForm(const TUpdateCtrlRec &r)
{
    // The copy serves the later load and download calls, and DatenAusForm takes the program's
    // status from it.
    R = r;
    const auto zeige = qdweb::zeigeUpdZeile<Zeile>;
    zeige(zBeta, r.U.UBeta);
    for (QWidget *w : {static_cast<QWidget *>(zBeta.caption), static_cast<QWidget *>(zBeta.akt),
                       static_cast<QWidget *>(zBeta.size), static_cast<QWidget *>(zBeta.box)})
        w->setVisible(r.U.UBeta.enabled);

    const TUpdateRec &p = r.U.UProgramm;
    zUpd.letzt->setText(qdweb::updDatumText(p.letztesDatum));
    zUpd.akt->setText(p.aktuellesDatum);
    laktUpd2->setText(p.aktuellesDatum);
    // Sizes in kB shown as whole MB, halves to the even one.
    zUpd.size->setText(QStringLiteral("(") +
                       QString::number(qint64(std::nearbyint(double(p.size) / 1000.0))) +
                       QStringLiteral(" MB)"));
    zUpd.box->setChecked(p.checked);
    zUpd.box->setEnabled(p.enabled);
    cUPD2->setChecked(p.checked);
    cUPD2->setEnabled(p.enabled);
    // The short note arrives as bytes; UTF-8 with non-ASCII bytes is decoded.
    QString kurz = p.KurzInfo;
    // Tells apart three kinds of text: plain ASCII, units that all fit into one byte, and text
    // with larger characters. Just the second kind with a non-ASCII unit can be undecoded UTF-8.
    bool nurAscii = true, nurBytes = true;
    for (QChar c : p.KurzInfo) {
        nurAscii = nurAscii && c.unicode() < 0x80;
        nurBytes = nurBytes && c.unicode() <= 0xFF;
    }
    if (!nurAscii && nurBytes) {
        // The units C3 BC turn into the bytes of one "ü". A lone FC is not valid UTF-8 and yields
        // the replacement character, so the text is then kept as it came.
        const QString utf8 = QString::fromUtf8(p.KurzInfo.toLatin1());
        if (!utf8.contains(QChar::ReplacementCharacter))
            kurz = utf8;
    }
    lreleaseinfokurz->setText(kurz);

    for (auto [z, u] : {std::pair<Zeile *, const TUpdateRec *>{&zPrefix, &r.U.UPrefix},
                        std::pair<Zeile *, const TUpdateRec *>{&zHilfe, &r.U.UHilfe}}) {
        z->letzt->setText(qdweb::updDatumText(u->letztesDatum));
        z->akt->setText(u->aktuellesDatum);
        z->size->setText(QString::number(u->size));
        z->box->setText(u->Status);
        z->box->setChecked(u->checked);
        z->box->setEnabled(u->enabled);
        z->kurzBox->setChecked(u->checked);
        // The short overview lists an item when its record arrives ticked; otherwise the row
        // disappears there and remains in the full list.
        z->kurzPanel->setVisible(u->checked);
    }
    for (Zeile *z : {&zCall, &zIOTA, &zDOK, &zLDK})
        z->kurzPanel->hide();
    // The record's values are not used for these rows. They are unticked because cUPD1Click counts
    // their boxes too, and an old tick would keep the start button enabled.
    for (Zeile *z : {&zCall, &zIOTA, &zDOK, &zLDK, &zFotos}) {
        z->box->setChecked(false);
        z->kurzBox->setChecked(false);
        z->box->setText(QString());
        z->kurzBox->setText(QString());
        z->akt->clear();
        z->size->clear();
    }
    for (Zeile *z : {&zCall, &zIOTA, &zDOK, &zFotos})
        z->box->setEnabled(false);
    lProgressDatName->clear();
    lProgressAnzByte->clear();
    lProgressFunktion->clear();
    laktuellinstalliert->setText(Sprachtext(QStringLiteral("Aktuell installiert:")) +
                                 QStringLiteral("  ") + eigeneVersion());
    // Comes last, since it reads the boxes and the visible short rows that were set above.
    cUPD1Click();
}

// Reads the rows back into r. The program row needs extra work after the shared reader, because
// its box carries a fixed caption instead of a status and its size is shown in another unit.
void TUpdateFormVX7::DatenAusForm(TUpdateCtrlRec &r) const
{
    const auto lies = qdweb::liesUpdZeile<Zeile>;
    lies(zUpd, r.U.UProgramm);
    lies(zBeta, r.U.UBeta);
    lies(zPrefix, r.U.UPrefix);
    lies(zHilfe, r.U.UHilfe);
    // The program's status is not a caption here, and its size reads back from "(n MB)".
    r.U.UProgramm.Status = R.U.UProgramm.Status;
    // A size of 12345 is shown as "(12 MB)"; the digits between the bracket and " MB" give 12, and
    // the result is 12000. The part below a whole MB is lost on the way. A text without this
    // pattern gives 0.
    const QString t = zUpd.size->text();
    const int a = t.indexOf(QLatin1Char('('));
    const int e = t.indexOf(QStringLiteral(" MB"));
    r.U.UProgramm.size = a >= 0 && e > a ? qdweb::updZahl(t.mid(a + 1, e - a - 1)) * 1000 : 0;
    // Returns the text as displayed, so a note that DatenInForm decoded comes back decoded.
    r.U.UProgramm.KurzInfo = lreleaseinfokurz->text();
}

// ---------------------------------------------------------------- the check

void TUpdateFormVX7::Infoladen()
{
    // The new heading is set first and the check is left to the timer. btnInfovx3Click does its
    // work in one go, and called directly it would leave the heading no chance to be painted
    // before.
    Label3->setText(Sprachtext(QStringLiteral("QARDISTO PRÜFT AUF NEUE VERSION")));
    TimerInfoLaden->start();
}

// Shows the given panel, hides the other three and brings the check page to the front, so a result
// is seen even if the check was started from the update page.
void TUpdateFormVX7::zeigePruefPanel(QWidget *panel)
{
    for (QWidget *w : {panelInfoladen, panelIstAktuell1, panelIstAktuell2, panelFehler})
        w->setVisible(w == panel);
    Pages->setCurrentWidget(tabinfo);
}

// Runs a check and shows its outcome. A failed load ends at the error panel, a ticked program
// update leads to the update page, and otherwise a panel says that the program is current. The
// button, the timer and the two options of the full list all come through here.
void TUpdateFormVX7::btnInfovx3Click()
{
    btnInfoladen->setText(Sprachtext(QStringLiteral("Lade Info...")));
    // Restored below before the early return for a failed load, so both ways out leave the cursor
    // as it was.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lProgressFunktion->setText(Sprachtext(QStringLiteral("Lade...")));
    lProgressDatName->setText(Sprachtext(QStringLiteral("Update-Info")));
    // A missing controller counts as a failed load.
    const bool geladen = Ctrl && Ctrl->InfoLaden(R, lProgressAnzByte, Progress);
    lProgressDatName->clear();
    lProgressAnzByte->clear();
    lProgressFunktion->clear();
    // The load may have changed the boxes, so the start button is worked out again before any view
    // is chosen.
    cUPD1Click();
    lweitere->setEnabled(true);
    QApplication::restoreOverrideCursor();
    Progress->setValue(0);
    // Shown first for the case of an offered program update. The branches for a failed load and
    // for a current program hide them again.
    for (QWidget *w : {static_cast<QWidget *>(lUpdateverfuegbar), static_cast<QWidget *>(cUPD2),
                       static_cast<QWidget *>(laktUpd2), static_cast<QWidget *>(lreleaseinfokurz)})
        w->show();
    if (!geladen) {
        // Nothing is known about the offered versions: say so instead of "up to date".
        for (QWidget *w :
             {static_cast<QWidget *>(lUpdateverfuegbar), static_cast<QWidget *>(cUPD2),
              static_cast<QWidget *>(laktUpd2), static_cast<QWidget *>(lreleaseinfokurz)})
            w->hide();
        lVersionverfuegbar->clear();
        zeigePruefPanel(panelFehler);
        btnInfoladen->setText(Sprachtext(kVx7Pruefen));
        return;
    }
    // The tick on the program row stands for an offered update at this point; DatenInForm sets it
    // from the record.
    if (zUpd.box->isChecked()) {
        jetztAnzeigen();
    } else {
        const QString zeile = Sprachtext(QStringLiteral("Es ist die aktuelle Version ")) +
                              eigeneVersion() + QStringLiteral("  ") +
                              Sprachtext(QStringLiteral("installiert"));
        laktuelleversion1->setText(zeile);
        laktuelleversion2->setText(zeile);
        for (QWidget *w :
             {static_cast<QWidget *>(lUpdateverfuegbar), static_cast<QWidget *>(cUPD2),
              static_cast<QWidget *>(laktUpd2), static_cast<QWidget *>(lreleaseinfokurz)})
            w->hide();
        panelInfoladen->hide();
        pFormUpdateverwaltungResize();
        // With this setting the result panel is skipped and the update page opens, although there
        // is no program update.
        if (oSetups && oSetups->getWeitere()->Upd.GleichUebersicht) {
            jetztAnzeigen();
        } else {
            // One ticked data item is enough for the panel that offers to show further updates.
            // With none ticked, the other panel says that the additional data are current too.
            bool daten = false;
            for (Zeile *z : {&zHilfe, &zCall, &zPrefix, &zDOK, &zLDK, &zFotos, &zIOTA})
                daten = daten || z->box->isChecked();
            zeigePruefPanel(daten ? panelIstAktuell1 : panelIstAktuell2);
        }
    }
    // The heading of the update page is set here for the two successful outcomes; a failed load
    // has cleared it and returned earlier.
    lVersionverfuegbar->setText(Sprachtext(zUpd.box->isChecked()
                                               ? QStringLiteral("NEUE QARDISTO VERSION VERFÜGBAR !")
                                               : QStringLiteral("QARDISTO IST AKTUELL !")));
    btnInfoladen->setText(Sprachtext(kVx7Pruefen));
}

// Works out the start button afresh from the boxes, so it does not matter which one changed. Code
// that changes ticks without a click has to call this itself, because the boxes report clicks and
// setChecked does not count as one.
void TUpdateFormVX7::cUPD1Click()
{
    bool gewaehlt = false;
    for (Zeile *z : {&zUpd, &zCall, &zIOTA, &zLDK, &zHilfe, &zFotos, &zPrefix, &zDOK})
        gewaehlt = gewaehlt || (z->box && z->box->isChecked());
    btnStartvx4->setEnabled(gewaehlt);
    btnStartvx4->setText(Sprachtext(gewaehlt ? kVx7Starten : kVx7KeineAuswahl));
    // With the full list folded, the button is visible if the short overview has something to
    // offer. Once the list is open, visibility is left alone, since btnalleupdateszeigenClick has
    // shown the button for good.
    if (!istOffen(panelUpdatesOuter)) {
        // isHidden asks for the widget's own state. isVisible would be false while the check page
        // covers this one, and the button would then be hidden although there are rows to offer.
        bool kurz = !panelkurzinfoprogramm->isHidden() && !cUPD2->isHidden();
        for (Zeile *z : {&zHilfe, &zPrefix, &zCall, &zIOTA, &zDOK, &zLDK, &zFotos})
            kurz = kurz || !z->kurzPanel->isHidden();
        btnStartvx4->setVisible(kurz);
    }
}

// Carries a tick from the short overview into the full list, where the boxes are read by
// cUPD1Click and DatenAusForm.
void TUpdateFormVX7::uebernimmKurz(Zeile &z)
{
    {
        const QSignalBlocker b(z.box);
        z.box->setChecked(z.kurzBox->isChecked());
    }
    cUPD1Click();
}

// klappeZu leaves a maximum height of 1 and klappeAuf a very large one, so the limit of 2
// separates them. A section that was never folded counts as open, a null pointer as closed.
bool TUpdateFormVX7::istOffen(const QWidget *w)
{
    return w && w->maximumHeight() > 2;
}

// ---------------------------------------------------------------- page steps

TqvWebbrowSchnitt *TUpdateFormVX7::browser(QWidget *outer, TqvWebbrowSchnitt *&slot,
                                           const char *name)
{
    // slot refers to a member, so the browser is made once and reused. Without a factory, or if it
    // returns null, the slot stays null and the next call tries again.
    if (!slot) {
        slot = WebbrowFabrik() ? WebbrowFabrik()(outer) : nullptr;
        if (slot && slot->Widget()) {
            slot->Widget()->setObjectName(QLatin1String(name));
            // Position 0 puts the view above the panel's label, and the stretch of 1 lets it take
            // the free height.
            if (auto *l = qobject_cast<QVBoxLayout *>(outer->layout()))
                l->insertWidget(0, slot->Widget(), 1);
        }
    }
    return slot;
}

// Without a browser the call has no effect, so the page can be used without its notes.
void TUpdateFormVX7::navigiere(QWidget *outer, TqvWebbrowSchnitt *&slot, const char *name,
                               const QString &url)
{
    if (TqvWebbrowSchnitt *b = browser(outer, slot, name))
        b->NavigateTo(url);
}

// Opens the update page after a check. Activation goes through the controller if there is one;
// without it the form sets itself active, which also starts the refresh of the settings pane.
void TUpdateFormVX7::jetztAnzeigen()
{
    if (Ctrl)
        Ctrl->SetAktiv(true);
    else
        SetAktiv(true);
    Pages->setCurrentWidget(tabupdate);
    // The start button's width depends on the scroll box, so it is measured again once this page
    // is in front.
    pFormUpdateverwaltungResize();
    if (Ctrl)
        navigiere(panelTippsOuter, qvWebbrowTipps, "qvWebbrowTipps", Ctrl->TippsDatei());
    if (oSetups && oSetups->getWeitere()->Upd.ReleaseInfoGross)
        ReleaseInfos(true, true);
    // ReleaseInfos may just have scrolled down to the release notes. Coming last, this returns the
    // view to the overview, or to the full list if the overview is folded.
    Scrollbox->ensureWidgetVisible(istOffen(panelKurzInfoOuter) ? panelKurzInfoOuter
                                                                : panelUpdatesOuter);
}

void TUpdateFormVX7::btnanzeigenClick()
{
    jetztAnzeigen();
}

// Opens or folds the release notes; scrollen decides whether the view follows them. The button is
// hidden while the notes are open and returns when they are folded. Folding keeps the browser, so
// opening again reuses it.
void TUpdateFormVX7::ReleaseInfos(bool an, bool scrollen)
{
    if (an) {
        klappeAuf(panelReleasesOuter);
        // Gives the notes as much room as the tips have now. It must follow klappeAuf, which sets
        // the minimum height to zero.
        panelReleasesOuter->setMinimumHeight(panelTippsOuter->height());
        pFormUpdateverwaltungResize();
        btnreleaseinfos->hide();
        if (scrollen)
            Scrollbox->ensureWidgetVisible(panelReleasesOuter);
        if (Ctrl)
            navigiere(panelReleasesOuter, qvWebbrowReleases, "qvWebbrowReleases",
                      Ctrl->InfoDatei());
    } else {
        klappeZu(panelReleasesOuter);
        btnreleaseinfos->show();
    }
}

void TUpdateFormVX7::btnreleaseinfosClick()
{
    ReleaseInfos(true, true);
}

// Exchanges the short overview for the full list and opens the release notes with it. The notes
// panel again takes its minimum height from the tips panel after unfolding.
void TUpdateFormVX7::btnalleupdateszeigenClick()
{
    klappeAuf(panelUpdatesOuter);
    klappeAuf(panelReleasesOuter);
    panelReleasesOuter->setMinimumHeight(panelTippsOuter->height());
    klappeZu(panelKurzInfoOuter);
    // cUPD1Click may have hidden the button for an empty overview, and with the list open it no
    // longer shows it, so that has to happen here.
    btnStartvx4->show();
    pFormUpdateverwaltungResize();
    if (Ctrl)
        navigiere(panelReleasesOuter, qvWebbrowReleases, "qvWebbrowReleases", Ctrl->InfoDatei());
}

// Comes from the panel that reports everything as current. No item is offered then, so the short
// overview would be empty, and the page goes straight to the full list.
void TUpdateFormVX7::lanzeigenClick()
{
    if (Ctrl)
        Ctrl->SetAktiv(true);
    else
        SetAktiv(true);
    Pages->setCurrentWidget(tabupdate);
    btnalleupdateszeigenClick();
    Scrollbox->ensureWidgetVisible(panelUpdatesOuter);
}

// In the main window the page asks for the start page by a posted message instead of closing
// itself; as a window of its own it closes.
void TUpdateFormVX7::lbeendenundstartseiteClick()
{
    if (TProgrammFkt::SichtbarInHauptwin(pFormUpdateverwaltung))
        TProgrammFkt::HauptwinPostMessage(qdplatform::qdmsg::Startseite, 0, 0);
    else
        close();
}

void TUpdateFormVX7::btnHilfeVx3Click()
{
    TqvBitBtn::HilfeOeffnen(kVx7Hilfethema);
}

void TUpdateFormVX7::btnInfo2vx3Click()
{
    if (Ctrl)
        Ctrl->InfoGross();
}

void TUpdateFormVX7::FormKeyDown(QKeyEvent *e)
{
    if (qdweb::updVerlassenFrage(e))
        lbeendenundstartseiteClick();
}

// ---------------------------------------------------------------- download and progress

void TUpdateFormVX7::btnStartvx3Click()
{
    // A click during a run is meant as a stop. When updAbbruchKlick returns true, it has dealt
    // with the click and nothing more may start here.
    if (qdweb::updAbbruchKlick(btnStartvx4, doabbruch))
        return;
    qdweb::updLadeOhneDateien(aowner, [this] {
        panelfortschrittunten->show();
        Progress->show();
        // ArchivFortschritt measures its steps from this position, so a new run must not start
        // from where the last one ended.
        alttotalposition = 0;
        if (Ctrl)
            Ctrl->LadeDateien(
                R,
                [this](enumUpdateFormFortschritt m, const QString &s, bool &abbruch) {
                    UpdateFortschritt(m, s, abbruch);
                },
                lProgressAnzByte, Progress,
                [this](const TUpdateZipFortschritt &d) {
                    // Only the reports from inside the archive move the bar.
                    if (d.art == enumZipFortschritt::ProgressUpdate)
                        ArchivFortschritt(d.TotalPosition, d.TotalSize);
                });
    });
    btnStartvx4->setText(Sprachtext(kVx7Starten));
    // After the download the information is loaded again, so that versions and ticks reflect the
    // state after the run. The progress labels serve this load too and are cleared afterwards.
    lProgressFunktion->setText(Sprachtext(QStringLiteral("Lade...")));
    lProgressDatName->setText(Sprachtext(QStringLiteral("Update-Info")));
    if (Ctrl)
        Ctrl->InfoLaden(R, lProgressAnzByte, Progress);
    lProgressDatName->clear();
    lProgressAnzByte->clear();
    lProgressFunktion->clear();
    // setChecked sends no clicked signal, so the boxes of the full list keep the ticks that the
    // new load gave them and cUPD1Click does not run.
    for (QCheckBox *b : {cUPD2, zHilfe.kurzBox, zPrefix.kurzBox, zCall.kurzBox, zIOTA.kurzBox,
                         zDOK.kurzBox, zLDK.kurzBox, zFotos.kurzBox})
        b->setChecked(false);
    // Stays on the button until cUPD1Click sets the caption again, for example at the next tick.
    btnStartvx4->setText(Sprachtext(QStringLiteral("Update beendet.")));
    panelfortschrittunten->hide();
    qdweb::meldeUpdateBeendet(Ctrl);
}

// Receives the reports about single items from LadeDateien and shows them as a picture in the row
// and as text beside the bar. fortschrittZeile picks the row from s and is handed the abort flag;
// without a row the report ends here.
void TUpdateFormVX7::UpdateFortschritt(enumUpdateFormFortschritt mode, const QString &s,
                                       bool &abbruchangefordert)
{
    Zeile *z = qdweb::fortschrittZeile(*this, s, abbruchangefordert);
    if (!z)
        return;
    // Changes picture and stored name together, so the property always tells which status the row
    // shows.
    auto bild = [z](const char *name) {
        z->bild->setProperty("bild", QString::fromLatin1(name));
        z->bild->setPixmap(qdweb::UpdateStatusBild(QString::fromLatin1(name), 16));
    };
    switch (mode) {
    case eUpdateFLadeStart:
        bild("Update-Lade");
        lProgressDatName->setText(s);
        lProgressFunktion->setText(Sprachtext(QStringLiteral("Lade...")));
        qdweb::updRot(z->caption, true);
        // Loading, unpacking and updating each start the bar from zero, because each phase counts
        // for itself.
        Progress->setValue(0);
        break;
    case eUpdateFLadeEnde:
        Progress->setValue(Progress->maximum());
        break;
    // A failed load and a failed unpacking share one picture, while an abort by the user has
    // another.
    case eUpdateFLadeNichtOK:
    case eUpdateFExpandNichtOK:
        bild("Update-NichtOK");
        break;
    case eUpdateFLadeAbbruch:
        bild("Update-Abbruch");
        break;
    case eUPdateFExpandStart:
        bild("Update-Entpacke");
        lProgressFunktion->setText(Sprachtext(QStringLiteral("Entpacke...")));
        Progress->setValue(0);
        break;
    // Unpacking ends the item's work unless an update phase follows; that phase then replaces the
    // finished picture and sets it again at its own end.
    case eUpdateFExpandEnde:
        lProgressDatName->setText(z->anzeigeName);
        lProgressFunktion->clear();
        qdweb::updRot(z->caption, false);
        bild("Update-Fertig");
        break;
    case eUpdateFUpdateStart:
        lProgressDatName->setText(z->anzeigeName);
        lProgressFunktion->setText(Sprachtext(QStringLiteral("Update...")));
        bild("Update-Update");
        Progress->setValue(0);
        break;
    case eUpdateFUpdateEnde:
        Progress->setValue(Progress->maximum());
        lProgressFunktion->setText(Sprachtext(QStringLiteral("Fertig")));
        bild("Update-Fertig");
        break;
    case eUpdateFStart:
    case eUpdateFProgress:
    case eUpdateFEnd:
        break;
    }
}

// Moves the bar while an archive is unpacked. With a total of 5000000 and a last drawn position of
// 0, a report of 100000 is skipped and one of 150000 is drawn and becomes the new reference. The
// distance is absolute, so a jump back to the start of the next archive is drawn as well. Totals
// up to 1000000 draw each report.
void TUpdateFormVX7::ArchivFortschritt(int64_t position, int64_t gesamt)
{
    // Large archives redraw only after big moves.
    if (gesamt > 1000000) {
        if (std::llabs(position - alttotalposition) <= 100000)
            return;
        alttotalposition = position;
    }
    // The bar counts in int, so larger values are cut: a total of 3000000000 becomes 2147483647,
    // and the position is held to the same limit. The label below shows the uncut numbers.
    const int max = int(std::min<int64_t>(gesamt, std::numeric_limits<int>::max()));
    if (Progress->maximum() != max)
        Progress->setMaximum(max);
    Progress->setValue(int(std::min<int64_t>(position, max)));
    lProgressAnzByte->setText(QString::number(position) + QLatin1Char('/') +
                              QString::number(gesamt));
    // The work runs without returning to the event loop, so the window is given a chance to
    // repaint here. User input is held back in the queue, which keeps a click from starting
    // another action in the middle of a report.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- pane, activity, layout

TqvForm *TUpdateFormVX7::GetSkalForm()
{
    // Falls back to this form when there is no main form, so the result is not null.
    TqvForm *h = TProgrammFkt::GetHauptSkalForm();
    return h ? h : this;
}

// Fills the settings pane, provided the new layout is in use and this page is the active one. An
// inactive page must not write its settings into a pane that may belong to another page.
void TUpdateFormVX7::DoFormInitRechtsCtrl()
{
    if (!TUpdateCtrl::neuesLayout()() || !aktiv || !UpdateControlRechtsCtrl)
        return;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.DoFormInitRechtsCtrl in"));
    UpdateControlRechtsCtrl->EinstellungenRechts();
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.DoFormInitRechtsCtrl out"));
}

void TUpdateFormVX7::DoFormSpeichereRechtsCtrl(bool onclose_oder_neuaufbau)
{
    // Unlike filling, saving does not ask for aktiv, so a page that has just become inactive can
    // still store its values.
    if (!TUpdateCtrl::neuesLayout()() || !UpdateControlRechtsCtrl)
        return;
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.DoFormSpeichereRechtsCtrl in"));
    UpdateControlRechtsCtrl->SpeichereRechts(onclose_oder_neuaufbau);
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.DoFormSpeichereRechtsCtrl out"));
}

// Empties the extra area of the pane, then asks the form that holds the pane to refresh it. The
// pane is not filled directly from here.
void TUpdateFormVX7::AktualisiereRechts()
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.AktualisiereRechts in"));
    if (UpdateControlRechtsCtrl)
        UpdateControlRechtsCtrl->ShowZusatzRechts(nullptr);
    if (TqvForm *f = GetSkalForm())
        f->AktualisiereRechtsCtrl();
    TProgrammFkt::SQLMonitor(QStringLiteral("TUpdateFormVX7.AktualisiereRechts out"));
}

void TUpdateFormVX7::EinstellungenAnwenden()
{
    if (!oSetups)
        return;
    const bool gross = oSetups->getWeitere()->Upd.ReleaseInfoGross;
    if (!istOffen(panelUpdatesOuter))
        btnreleaseinfos->setVisible(gross);
    // The view stays where it is, because this runs after a change in the settings pane and not
    // after a wish to read the notes.
    ReleaseInfos(gross, false);
    zCall.kurzPanel->hide();
    zFotos.kurzPanel->hide();
    for (Zeile *z : {&zCall, &zFotos})
        for (QWidget *w : {static_cast<QWidget *>(z->box), static_cast<QWidget *>(z->akt),
                           static_cast<QWidget *>(z->size)})
            w->hide();
}

// The pane is refreshed by the timer and not at once. A second call within the 100 milliseconds
// restarts the timer, so several calls in a row lead to one refresh.
void TUpdateFormVX7::SetAktiv(bool b)
{
    aktiv = b;
    if (b)
        TimerFormshow->start();
}

void TUpdateFormVX7::FormShow()
{
    aktiv = true;
}

void TUpdateFormVX7::closeEvent(QCloseEvent *e)
{
    // Cleared before the base class handles the closing, so a refresh of the pane during that step
    // no longer takes in this page.
    aktiv = false;
    TqvForm::closeEvent(e);
}

// The start button has a fixed width in pixels, which does not follow a new resolution, so it is
// calculated again after the tick box panel has announced its changed size.
void TUpdateFormVX7::afterdpichange()
{
    panelKurzinfoCheckboxen->updateGeometry();
    pFormUpdateverwaltungResize();
}

void TUpdateFormVX7::pFormUpdateverwaltungResize()
{
    // The start button: as wide as the items plus the program panel, at most four fifths of
    // the scroll box.
    const QWidget *angaben = findChild<QWidget *>(QStringLiteral("panelangaben"));
    // If s() leaves the lengths unchanged and the items need 400 pixels, this gives 400 + 270 + 20
    // = 690. In a viewport of 800 the limit is 640 and wins; in one of 1000 the limit is 800 and
    // the button gets 690.
    const int breite = (angaben ? angaben->sizeHint().width() : 0) + s(270) + s(20);
    const int grenze = Scrollbox->viewport()->width() * 4 / 5;
    // Before the layout has given the viewport a width the limit can be zero; it is then ignored,
    // as the button would otherwise shrink to nothing.
    btnStartvx4->setFixedWidth(std::max(1, grenze > 0 ? std::min(breite, grenze) : breite));
    // This minimum also reaches the release notes, which take their minimum height from this panel
    // when they are opened.
    panelTippsOuter->setMinimumHeight(s(200));
}
