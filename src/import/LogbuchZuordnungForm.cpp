/*
 * Builds the dialog that offers the sources for a label's log and turns clicks into calls on the
 * controller. It opens with a short panel, which a switch button replaces with the panel of all
 * sources. Sources run through one helper that closes the dialog with mrOk only when the call
 * reports success, while taking over the old log closes it straight away. Import progress comes
 * back through a handler that the constructor installs in the controller, so that handler is bound
 * to the life of the form.
 */
#include "import/LogbuchZuordnungForm.h"

#include "base/Sprache.h"
#include "import/LogbuchZuordnung.h"
#include "ui/Layout.h"
#include "ui/ScreenSS.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent p owns the label, so nobody has to delete the returned pointer. Wrapping is on
// because the translated sentences can be longer than the dialog is wide.
QLabel *text(QWidget *p, const char *name, const QString &t)
{
    auto *l = new QLabel(t, p);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    return l;
}

QPushButton *knopf(QWidget *p, const char *name, const QString &t)
{
    auto *b = new QPushButton(t, p);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Ctrl is used without a null check and must already have been through Init, because the labels
// take their text from GetAltLog right here.
TLogbuchZuordnungForm::TLogbuchZuordnungForm(QWidget *aowner, TLogbuchZuordnungCtrl *Ctrl_)
    : TqvForm(aowner, Qt::Dialog), Ctrl(Ctrl_)
{
    setObjectName(QStringLiteral("LogbuchZuordnungForm"));
    Scaled = oWinskal().Skal10(this, false);
    auto *haupt = new QVBoxLayout(this);

    // The heading band shows title and sub-title, white on blue (its own colours: the layout
    // engine leaves a "panelKopf" alone).
    auto *kopf = new QWidget(this);
    kopf->setObjectName(QStringLiteral("panelKopf"));
    qvKopfBand(kopf);
    auto *kl = new QVBoxLayout(kopf);
    QLabel *titel = text(kopf, "lTitel", Sprachtext(QStringLiteral("Logbuch zuordnen")));
    qvKopfSchrift(titel);
    kl->addWidget(titel);
    kl->addWidget(text(kopf, "lUntertitel", Sprachtext(QStringLiteral("Zuordnung"))));
    haupt->addWidget(kopf);
    haupt->addWidget(text(
        this, "lErklaerung",
        Sprachtext(QStringLiteral(
            "Um Platzhalter für Logbucheinträge in das Label einfügen zu können, muß dem Label "
            "eine Logbuchdatei zugeordnet werden. Soll das Label erstmal nur "
            "Gestaltungselemente bekommen, kann dieser Schritt auch später durchgeführt "
            "werden."))));

    const QString aktiv1 = Sprachtext(QStringLiteral("Das aktive Logbuch ist:"));
    const QString aktiv3 = Sprachtext(
        QStringLiteral("Wollen Sie dieses Logbuch dem neuen Label zuordnen, so betätigen Sie die "
                       "'Übernehmen'- Schaltfläche:"));
    // The bar stands for the line break and is replaced after translation, so a translated text
    // has to contain it too if the caption is to break there.
    const QString ovadex = Sprachtext(QStringLiteral("Ovadex -|Logbuch auswählen"))
                               .replace(QLatin1Char('|'), QLatin1Char('\n'));
    const QString uebernehmen = Sprachtext(QStringLiteral("übernehmen"));

    // the short panel
    panelKlein = new QWidget(this);
    panelKlein->setObjectName(QStringLiteral("panelKlein"));
    auto *pk = new QVBoxLayout(panelKlein);
    pk->addWidget(laktiv1 = text(panelKlein, "laktiv1", aktiv1));
    pk->addWidget(laktiv2b = text(panelKlein, "laktiv2b", Ctrl->GetAltLog()));
    pk->addWidget(laktiv3 = text(panelKlein, "laktiv3", aktiv3));
    auto *pkKnoepfe = new QHBoxLayout;
    pkKnoepfe->addWidget(btnUebernehmen = knopf(panelKlein, "btnUebernehmen", uebernehmen));
    pkKnoepfe->addWidget(btnOvadex = knopf(panelKlein, "btnOvadex", ovadex));
    pkKnoepfe->addWidget(btnOvadexVerdeckt = knopf(panelKlein, "btnOvadexVerdeckt", ovadex));
    pkKnoepfe->addStretch(1);
    pk->addLayout(pkKnoepfe);
    pk->addWidget(btnUmschaltung =
                      knopf(panelKlein, "btnUmschaltung",
                            Sprachtext(QStringLiteral("weitere Auswahlmöglichkeiten >>"))));
    haupt->addWidget(panelKlein);

    // the panel with every source
    panelalle = new QWidget(this);
    panelalle->setObjectName(QStringLiteral("panelalle"));
    auto *pa = new QVBoxLayout(panelalle);
    pa->addWidget(laktiv1a = text(panelalle, "laktiv1a", aktiv1));
    pa->addWidget(laktiv2a = text(panelalle, "laktiv2a", Ctrl->GetAltLog()));
    pa->addWidget(laktiv3a = text(panelalle, "laktiv3a", aktiv3));
    pa->addWidget(btnUebernehmen2 = knopf(panelalle, "btnUebernehmen2", uebernehmen));
    auto *gruppe =
        new QGroupBox(Sprachtext(QStringLiteral(" neue Logbuchdatei öffnen")), panelalle);
    gruppe->setObjectName(QStringLiteral("GroupBox1"));
    auto *gl = new QGridLayout(gruppe);
    // Puts a button in column 0 and its wrapping text in column 1 of row z. The label takes the
    // button's name plus "Text", so "btnVerz" gives "btnVerzText".
    auto zeile = [&](QGridLayout *g, QWidget *p, int z, const char *name, const QString &t) {
        auto *b = new QToolButton(p);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(28, 28);
        auto *l = text(p, "", t);
        l->setObjectName(QLatin1String(name) + QStringLiteral("Text"));
        l->setBuddy(b);
        g->addWidget(b, z, 0);
        g->addWidget(l, z, 1);
        return b;
    };
    btnNameVerz =
        zeile(gl, gruppe, 0, "btnNameVerz",
              Sprachtext(QStringLiteral("Name und Verzeichnis der  Logbuchdatei sind bekannt")));
    btnVerz = zeile(gl, gruppe, 1, "btnVerz",
                    Sprachtext(QStringLiteral(
                        "Name der Logbuchdatei ist nicht bekannt, aber das Verzeichnis")));
    btnProgramm = zeile(
        gl, gruppe, 2, "btnProgramm",
        Sprachtext(QStringLiteral("Name des Logbuchprogrammes ist bekannt, aber nicht der Ort")));
    pa->addWidget(gruppe);
    auto *qd = new QGridLayout;
    btnQDLog = zeile(qd, panelalle, 0, "btnQDLog",
                     Sprachtext(QStringLiteral("Qardisto- Datendatei erstellen oder auswählen")));
    // Each choice button shows what it opens.
    btnNameVerz->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnVerz->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnProgramm->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    btnQDLog->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    pa->addLayout(qd);
    auto *paKnoepfe = new QHBoxLayout;
    paKnoepfe->addWidget(btnOvadex2 = knopf(panelalle, "btnOvadex2", ovadex));
    paKnoepfe->addWidget(btnOvadex2Verdeckt = knopf(panelalle, "btnOvadex2Verdeckt", ovadex));
    paKnoepfe->addStretch(1);
    pa->addLayout(paKnoepfe);
    pa->addWidget(lProgress = text(panelalle, "lProgress", QString()));
    ProgressBar = new QProgressBar(panelalle);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    pa->addWidget(ProgressBar);
    // Hidden until an import reports its start. Both sit in the full panel only; the short one
    // offers no import, and AuswahlVXLog reports no progress.
    lProgress->hide();
    ProgressBar->hide();
    haupt->addWidget(panelalle);

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    btnAbbrechen = TqvBitBtn::neu(this, QStringLiteral("btnAbbrechen"), TqvBitBtnKind::bkCancel);
    btnAbbrechen->setModalResult(mrCancel);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);

    connect(btnUebernehmen, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
    connect(btnUebernehmen2, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
    for (QPushButton *b : {btnOvadex, btnOvadexVerdeckt, btnOvadex2, btnOvadex2Verdeckt})
        connect(b, &QPushButton::clicked, this,
                [this] { quelle([this] { return Ctrl->AuswahlVXLog(); }); });
    connect(btnNameVerz, &QToolButton::clicked, this,
            [this] { quelle([this] { return Ctrl->ImportLog_NameVerzBekannt(); }); });
    connect(btnVerz, &QToolButton::clicked, this,
            [this] { quelle([this] { return Ctrl->ImportLog_VerzBekannt(); }); });
    connect(btnProgramm, &QToolButton::clicked, this,
            [this] { quelle([this] { return Ctrl->ImportLog_ProgrammBekannt(); }); });
    connect(btnQDLog, &QToolButton::clicked, this,
            [this] { quelle([this] { return Ctrl->AuswahlQDLog(); }); });
    connect(btnUmschaltung, &QPushButton::clicked, this, [this] { btnUmschaltungClick(); });

    oLayout().FormLayout(this, true);
    setWindowTitle(Sprachtext(QStringLiteral("Logbuch zuordnen")));
    btnOvadexVerdeckt->hide();
    btnOvadex2Verdeckt->hide();
    // Without a former log there is nothing to take over. Qt keeps an explicitly hidden widget
    // hidden when its parent is shown later, so the ones in panelalle stay away after the switch
    // too.
    if (Ctrl->GetAltLog().isEmpty()) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{laktiv1, laktiv2b, laktiv3, laktiv1a, laktiv2a,
                                              laktiv3a, btnUebernehmen, btnUebernehmen2}) {
            w->hide();
            w->setEnabled(false);
        }
    }
    // Hidden before adjustSize, so that the window is sized for the short panel alone.
    panelalle->hide();
    adjustSize();
    // Replaces any handler the controller had. It captures this form and must not be called once
    // the form is gone; TLogbuchZuordnungCtrl::Execute clears it then.
    Ctrl->OnFortschritt = [this](enumEinlesenLBFortschritt m, int32_t a, int32_t g,
                                 const QString &t,
                                 bool &abbruch) { Fortschritt(m, a, g, t, abbruch); };
}

void TLogbuchZuordnungForm::quelle(const std::function<bool()> &aufruf)
{
    // AusForm and InForm belong together, so InForm also runs when the call throws, and the
    // exception is then passed on.
    oLayout().AusForm(this);
    bool ok = false;
    try {
        ok = aufruf();
    } catch (...) {
        oLayout().InForm(this, nullptr);
        throw;
    }
    oLayout().InForm(this, nullptr);
    // A false result, such as a cancelled choice, leaves the dialog open for another source.
    if (ok)
        setModalResult(mrOk);
}

void TLogbuchZuordnungForm::btnUebernehmenClick()
{
    oLayout().AusForm(this);
    // SetzeAktivLog returns nothing, so there is no result to test before closing with mrOk.
    // Without a label Execute still answers false.
    Ctrl->SetzeAktivLog();
    oLayout().InForm(this, nullptr);
    setModalResult(mrOk);
}

void TLogbuchZuordnungForm::btnUmschaltungClick()
{
    // One way only: the switch button lies in panelKlein and vanishes with it.
    panelKlein->hide();
    panelalle->show();
    adjustSize();
    // The taller panel may push the lower edge off the screen. With a screen height of 1080, y 500
    // and a new height of 700 the edge is at 1200, so the window is centred in the available area.
    if (TScreenSS::currentheight(this) < y() + height()) {
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

void TLogbuchZuordnungForm::Fortschritt(enumEinlesenLBFortschritt mode, int32_t aktuell,
                                        int32_t gesamt, const QString &t, bool &)
{
    switch (mode) {
    case eEinlesenLBFStart:
        lProgress->setText(t);
        lProgress->show();
        // Each start sets the range anew and puts the bar back to 0, so nothing of an earlier run
        // remains. If gesamt is 0, Qt shows a busy indicator instead of a percentage.
        ProgressBar->setMaximum(gesamt);
        ProgressBar->setValue(0);
        ProgressBar->show();
        break;
    case eEinlesenLBFProgress:
        ProgressBar->setValue(aktuell);
        break;
    case eEinlesenLBFEnd:
        lProgress->hide();
        ProgressBar->hide();
        break;
    }
    // The import runs inside the click handler, so control does not return to the event loop, and
    // the bar might not be repainted without this call. It delivers user input as well as paint
    // events.
    QCoreApplication::processEvents();
}
