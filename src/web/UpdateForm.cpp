/*
 * Builds the update page as one table of items and passes the loading on to a controller.
 * DatenInForm keeps the record in R and fills the rows, DatenAusForm reads four rows back, and R
 * is what InfoLaden and LadeDateien are given. The information has to be loaded before a download,
 * because the start button is built disabled and btnInfovx3Click enables it. While files load, the
 * controller calls UpdateFortschritt, which finds the row for the reported item and changes its
 * texts and marks.
 */
#include "web/UpdateForm.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/TitelBand.h"
#include "ui/qvBitBtn.h"

#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "web/UpdateCtrl.h"
#include "web/UpdateIntern.h"
#include "web/Webbrowclick.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ampersand marks the shortcut letter. Both captions are constants because the buttons get
// them when they are built and again when a run has ended.
const QString kStart = QStringLiteral("&Download starten");
const QString kInfoLaden = QStringLiteral("Inf&o laden");

} // namespace

// Builds the page from top to bottom, sets the starting state, then connects the signals. The
// widgets and layouts end up with a Qt parent, so the form deletes them and no delete is needed
// here. The parent widget is also kept in aowner, because btnProjectEndeClick later posts its
// message there.
TUpdateForm::TUpdateForm(QWidget *aowner, TUpdateCtrl *ctrl)
    : TqvForm(aowner), Ctrl(ctrl), aowner(aowner)
{
    setObjectName(QStringLiteral("FormUpdateverwaltung"));
    setWindowTitle(qdweb::updFensterTitel());
    pFormUpdateverwaltung = new QWidget(this);
    pFormUpdateverwaltung->setObjectName(QStringLiteral("pFormUpdateverwaltung"));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(pFormUpdateverwaltung);
    auto *seite = new QVBoxLayout(pFormUpdateverwaltung);

    panelTitel = new QWidget(pFormUpdateverwaltung);
    panelTitel->setObjectName(QStringLiteral("panelTitel"));
    auto *titel = new QLabel(Sprachtext(QStringLiteral("Online-Update")), panelTitel);
    titel->setObjectName(QStringLiteral("lTitel"));
    QFont f = titel->font();
    f.setBold(true);
    titel->setFont(f);
    seite->addWidget(panelTitel);

    panelWebbrow = new QWidget(pFormUpdateverwaltung);
    panelWebbrow->setObjectName(QStringLiteral("panelWebbrow"));
    auto *brow = new QVBoxLayout(panelWebbrow);
    brow->setContentsMargins(0, 0, 0, 0);
    seite->addWidget(panelWebbrow, 1);

    auto *knoepfe = new QHBoxLayout;
    btnInfovx4 = new QPushButton(Sprachtext(kInfoLaden), pFormUpdateverwaltung);
    btnInfovx4->setObjectName(QStringLiteral("btnInfovx4"));
    btnInfo2vx4 = new QPushButton(Sprachtext(QStringLiteral("I&nfo gross")), pFormUpdateverwaltung);
    btnInfo2vx4->setObjectName(QStringLiteral("btnInfo2vx4"));
    knoepfe->addWidget(btnInfovx4);
    knoepfe->addStretch();
    knoepfe->addWidget(btnInfo2vx4);
    seite->addLayout(knoepfe);

    auto *tabelle = new QWidget(pFormUpdateverwaltung);
    tabelle->setObjectName(QStringLiteral("panelangaben"));
    auto *g = new QGridLayout(tabelle);
    // Writes a column head into grid rows 0 and 1 and returns the upper label, so that the caption
    // of the tick box column can be kept. With zweiteFett false the second line stays in normal
    // weight, as for the unit under the size.
    auto kopf = [&](int spalte, const QString &a, const QString &b, bool zweiteFett) {
        auto *l1 = new QLabel(Sprachtext(a), tabelle);
        auto *l2 = new QLabel(Sprachtext(b), tabelle);
        QFont bf = l1->font();
        bf.setBold(true);
        l1->setFont(bf);
        if (zweiteFett)
            l2->setFont(bf);
        g->addWidget(l1, 0, spalte);
        g->addWidget(l2, 1, spalte);
        return l1;
    };
    kopf(0, QStringLiteral("Datei"), QString(), true);
    kopf(1, QStringLiteral("letztes"), QStringLiteral("Update"), true);
    kopf(2, QStringLiteral("aktuelle Version"), QStringLiteral("im Internet"), true);
    kopf(3, QStringLiteral("Größe"), QStringLiteral("(in kByte)"), false);
    lDownloaden = kopf(4, QStringLiteral("Do&wnloaden"), QStringLiteral("(bitte ankreuzen)"), true);
    lDownloaden->setObjectName(QStringLiteral("lDownloaden"));
    // Stays grey until btnInfovx3Click has run.
    lDownloaden->setEnabled(false);

    // The item rows: caption, last update, version on the server, size and the tick box.
    const struct
    {
        Zeile *z;
        qdweb::TUpdZeilenNamen namen;
    } zeilen[] = {
        {&zUpd, {"Programmupdate", "lupd_", "lletztupd_", "laktUpd_", "lsizeUpd_", "cUPD_"}},
        {&zBeta,
         {"Programmupdate (Beta)", "lupdBeta", "lletztupdBeta", "laktUpdBeta", "lsizeUpdBeta",
          "cUPDBeta"}},
        {&zHilfe, {"Hilfedateien", "lHilfe", "lletztHilfe", "laktHilfe", "lsizeHilfe", "cHilfe"}},
        {&zPrefix,
         {"Präfixdatei", "lPrefix", "lletztPrefix", "laktPrefix", "lsizePrefix", "cPrefix"}},
        {&zCall, {"Vorlagen", "lCallUpd", "lletztCall", "laktCall", "lsizeCall", "cCall"}},
        {&zIOTA, {"IOTA / LH", "lIOTA", "lletztIOTA", "laktIOTA", "lsizeIOTA", "cIOTA"}},
        {&zDOK, {"DOK / Gebiet1", "lDOK", "lletztDOK", "laktDOK", "lsizeDOK", "cDOK"}},
        {&zLDK, {"LDK / Gebiet2", "lLDK", "lletztLDK", "laktLDK", "lsizeLDK", "cLDK"}},
        {&zFotos,
         {"DXCC-Fotos", "ldxccfotos", "lletztdxccfotos", "laktdxccfotos", "lsizedxccfotos",
          "cdxccfotos"}},
    };
    // Rows 0 and 1 hold the heads, so the nine items land in rows 2 to 10.
    int reihe = 2;
    for (const auto &e : zeilen) {
        // This call has to fill the row's widgets first, because the next line already uses the
        // box.
        qdweb::baueUpdZeile(*e.z, g, reihe++, e.namen, {0, 1, 2, 3, 4});
        e.z->box->setEnabled(false);
    }
    // A label's shortcut moves the focus to its buddy. The box comes from the loop above, so this
    // cannot stand beside the creation of the label.
    lDownloaden->setBuddy(zUpd.box);
    // These rows are hidden but still exist, so DatenInForm can clear them without testing for
    // null.
    for (Zeile *z : {&zIOTA, &zDOK, &zLDK, &zFotos}) {
        z->caption->hide();
        z->box->hide();
    }
    qdweb::zeigeUpdTeile(zBeta, false);
    seite->addWidget(tabelle);

    auto *panel1 = new QWidget(pFormUpdateverwaltung);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p1 = new QHBoxLayout(panel1);
    lDatName = new QLabel(panel1);
    lDatName->setObjectName(QStringLiteral("lDatName"));
    lAnzByte = new QLabel(panel1);
    lAnzByte->setObjectName(QStringLiteral("lAnzByte"));
    Progress = new QProgressBar(panel1);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setValue(0);
    btnStartvx4 = new QPushButton(Sprachtext(kStart), panel1);
    btnStartvx4->setObjectName(QStringLiteral("btnStartvx4"));
    p1->addWidget(lDatName);
    p1->addWidget(lAnzByte);
    p1->addWidget(Progress, 1);
    p1->addWidget(btnStartvx4);
    seite->addWidget(panel1);

    auto *unten = new QHBoxLayout;
    labelwww = new QLabel(Sprachtext(QStringLiteral("Updates und Info's: ")) +
                              oUpdateFkt().DownloadOrdner(),
                          pFormUpdateverwaltung);
    labelwww->setObjectName(QStringLiteral("labelwww"));
    csprache = new QCheckBox(pFormUpdateverwaltung);
    csprache->setObjectName(QStringLiteral("csprache"));
    lsprache = new QLabel(Sprachtext(QStringLiteral("englische Version")), pFormUpdateverwaltung);
    lsprache->setObjectName(QStringLiteral("lsprache"));
    ckeinneustart = new QCheckBox(pFormUpdateverwaltung);
    ckeinneustart->setObjectName(QStringLiteral("ckeinneustart"));
    lkeinneustart = new QLabel(Sprachtext(QStringLiteral("kein automatischer Neustart")),
                               pFormUpdateverwaltung);
    lkeinneustart->setObjectName(QStringLiteral("lkeinneustart"));
    btnHilfeVx4 = new QPushButton(Sprachtext(QStringLiteral("Hilfe")), pFormUpdateverwaltung);
    btnHilfeVx4->setObjectName(QStringLiteral("btnHilfeVx4"));
    // The lambda captures nothing, so it needs no receiver object to limit its lifetime.
    QObject::connect(btnHilfeVx4, &QPushButton::clicked, [] { TqvBitBtn::HilfeOeffnen(0); });
    btnEndevx4 = new QPushButton(Sprachtext(QStringLiteral("Schließen")), pFormUpdateverwaltung);
    btnEndevx4->setObjectName(QStringLiteral("btnEndevx4"));
    unten->addWidget(csprache);
    unten->addWidget(lsprache);
    unten->addWidget(ckeinneustart);
    unten->addWidget(lkeinneustart);
    unten->addWidget(labelwww, 1);
    unten->addWidget(btnHilfeVx4);
    unten->addWidget(btnEndevx4);
    // The bottom band: a line from white into the page's colour over the band's controls.
    auto *panelunten = new QWidget(pFormUpdateverwaltung);
    panelunten->setObjectName(QStringLiteral("panelunten"));
    panelunten->setFixedHeight(Wert2ScreenX(100, false, eFontFaktorUndef));
    auto *band = new QVBoxLayout(panelunten);
    band->setContentsMargins(0, Wert2ScreenX(8, false, eFontFaktorUndef), 0,
                             Wert2ScreenX(10, false, eFontFaktorUndef));
    auto *linie = new qdui::TSRGradient(panelunten);
    linie->setObjectName(QStringLiteral("gradientUnten"));
    linie->Style = qdui::gsHorizontal;
    linie->StartColor = clWhite;
    // The window colour is read once while the page is built; a later change of palette does not
    // reach this line.
    linie->EndColor = ToGrafik::VonQColor(palette().color(QPalette::Window));
    linie->setFixedHeight(Wert2ScreenX(2, false, eFontFaktorUndef));
    band->addWidget(linie);
    band->addStretch(1);
    auto *panelSchalter = new QWidget(panelunten);
    panelSchalter->setObjectName(QStringLiteral("panelSchalter_"));
    unten->setContentsMargins(0, 0, 0, 0);
    // The controls in this layout were created as children of the page. Setting the layout makes
    // them children of panelSchalter, so they move with the bottom band.
    panelSchalter->setLayout(unten);
    band->addWidget(panelSchalter);
    seite->addWidget(panelunten);

    btnStartvx4->setEnabled(false);
    btnInfo2vx4->setEnabled(false);
    btnInfovx4->setDefault(true);

    connect(btnInfovx4, &QPushButton::clicked, this, [this] { btnInfovx3Click(); });
    connect(btnStartvx4, &QPushButton::clicked, this, [this] { btnStartvx3Click(); });
    connect(btnInfo2vx4, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            Ctrl->InfoGross();
    });
    connect(btnEndevx4, &QPushButton::clicked, this, [this] { btnProjectEndeClick(); });
    // clicked comes from the user and not from setChecked, so filling the rows from a record does
    // not run this. The five remaining rows are left out because DatenInForm disables their boxes.
    for (QCheckBox *b : {zUpd.box, zBeta.box, zHilfe.box, zPrefix.box})
        connect(b, &QCheckBox::clicked, this, [b](bool an) {
            b->setText(Sprachtext(an ? QStringLiteral("laden") : QStringLiteral("nicht laden")));
        });
    connect(csprache, &QCheckBox::clicked, this, [this](bool an) {
        // The flag is set before the check starts, so the load that follows already runs with the
        // new language choice.
        oUpdateFkt().sprachumschaltung = an;
        btnInfovx3Click();
    });
    connect(ckeinneustart, &QCheckBox::clicked, this, [](bool an) {
        if (!oSetups)
            return;
        // setWeitere takes the whole record. Copying it, changing one field and writing it back
        // leaves the other settings as they were.
        ToSetupWeitere w = *oSetups->getWeitere();
        w.Upd.KeinNeustart = an;
        oSetups->setWeitere(w);
    });
    // The page's title band with the logo; its bottom band is laid out above.
    oLayout().FormLayoutVx5(nullptr, nullptr, nullptr, nullptr, 0, pFormUpdateverwaltung,
                            panelTitel, this, true, true);
}

TUpdateForm::~TUpdateForm() = default;

// Keeps the complete record in R before anything is shown, because the later load and download
// calls work on R and not on the widgets. The Beta row appears just when its record is enabled.
void TUpdateForm::DatenInForm(const TUpdateCtrlRec &r)
{
    R = r;
    const auto zeige = qdweb::zeigeUpdZeile<Zeile>;
    zeige(zUpd, r.U.UProgramm);
    zeige(zBeta, r.U.UBeta);
    zeige(zHilfe, r.U.UHilfe);
    zeige(zPrefix, r.U.UPrefix);
    qdweb::zeigeUpdTeile(zBeta, r.U.UBeta.enabled);
    // Nothing from the record is shown in these rows. Unticked and disabled, they cannot be chosen
    // by the user.
    for (Zeile *z : {&zCall, &zIOTA, &zDOK, &zLDK, &zFotos}) {
        z->letzt->clear();
        z->akt->clear();
        z->size->clear();
        z->box->setText(QString());
        z->box->setChecked(false);
        z->box->setEnabled(false);
    }
    lDatName->clear();
    lAnzByte->clear();
    ckeinneustart->hide();
    lkeinneustart->hide();
}

// Reads the same four items that DatenInForm shows. The rest of r is not touched here, so the
// caller should pass a record that is already filled.
void TUpdateForm::DatenAusForm(TUpdateCtrlRec &r) const
{
    const auto lies = qdweb::liesUpdZeile<Zeile>;
    lies(zUpd, r.U.UProgramm);
    lies(zBeta, r.U.UBeta);
    lies(zPrefix, r.U.UPrefix);
    lies(zHilfe, r.U.UHilfe);
}

// Loads the update information, either from the button or after a change of language. The override
// cursor is a stack in Qt: each set needs its restore, so a return added between the two would
// leave the wait cursor on.
void TUpdateForm::btnInfovx3Click()
{
    btnInfovx4->setText(Sprachtext(QStringLiteral("Lade Info...")));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Ctrl) {
        // The browser is made at the first check and kept in qvWebbrow1 for later ones. Without a
        // factory, or when it returns null, the page works on without the notes, and the next
        // check tries again.
        if (!qvWebbrow1 && WebbrowFabrik()) {
            qvWebbrow1 = WebbrowFabrik()(panelWebbrow);
            if (qvWebbrow1 && qvWebbrow1->Widget()) {
                qvWebbrow1->Widget()->setObjectName(QStringLiteral("qvWebbrow1"));
                panelWebbrow->layout()->addWidget(qvWebbrow1->Widget());
            }
        }
        // Runs at each check, also with a browser that already exists, so the notes are requested
        // anew.
        if (qvWebbrow1)
            qvWebbrow1->NavigateTo(Ctrl->InfoDatei());
        Ctrl->InfoLaden(R, lAnzByte, Progress);
    }
    btnStartvx4->setEnabled(true);
    btnInfo2vx4->setEnabled(true);
    lDownloaden->setEnabled(true);
    btnInfovx4->setText(Sprachtext(kInfoLaden));
    QApplication::restoreOverrideCursor();
    // InfoLaden was given the same bar, so it goes back to zero for the download.
    Progress->setValue(0);
}

// The same button starts and stops a run. updAbbruchKlick looks at the click first; when it
// returns true the click is used up and no second download begins.
void TUpdateForm::btnStartvx3Click()
{
    if (qdweb::updAbbruchKlick(btnStartvx4, doabbruch))
        return;
    qdweb::updLadeOhneDateien(aowner, [this] {
        if (Ctrl)
            Ctrl->LadeDateien(
                R,
                [this](enumUpdateFormFortschritt m, const QString &s, bool &abbruch) {
                    UpdateFortschritt(m, s, abbruch);
                },
                lAnzByte, Progress);
    });
    // Puts the starting caption back after the run, so the button is ready for the next one.
    btnStartvx4->setText(Sprachtext(kStart));
    qdweb::meldeUpdateBeendet(Ctrl);
}

// Called back from LadeDateien with the item's name in s. fortschrittZeile also gets the abort
// flag, so it has to run before the row is tested; a null row means there is nothing to mark and
// the report ends here.
void TUpdateForm::UpdateFortschritt(enumUpdateFormFortschritt mode, const QString &s,
                                    bool &abbruchangefordert)
{
    Zeile *z = qdweb::fortschrittZeile(*this, s, abbruchangefordert);
    if (!z)
        return;
    auto status = [z](const char *t) { z->box->setText(Sprachtext(QString::fromUtf8(t))); };
    switch (mode) {
    // Caption and box are marked for the whole work on the item. The end of unpacking takes both
    // marks off, while the failure and abort cases leave them, so such a row stays marked beside
    // its status text.
    case eUpdateFLadeStart:
        status("Lade...");
        lDatName->setText(s);
        qdweb::updRot(z->caption, true);
        qdweb::updRot(z->box, true);
        break;
    // Fills the bar even if the last report stopped short of the maximum.
    case eUpdateFLadeEnde:
        Progress->setValue(Progress->maximum());
        break;
    case eUpdateFLadeNichtOK:
        status("nicht geladen");
        break;
    case eUpdateFLadeAbbruch:
        status("abgebrochen");
        break;
    case eUPdateFExpandStart:
        status("Entpacke...");
        break;
    case eUpdateFExpandEnde:
        lDatName->clear();
        qdweb::updRot(z->caption, false);
        qdweb::updRot(z->box, false);
        status("fertig");
        break;
    case eUpdateFExpandNichtOK:
        status("Fehler");
        break;
    case eUpdateFUpdateStart:
        status("update...");
        break;
    case eUpdateFUpdateEnde:
        Progress->setValue(Progress->maximum());
        qdweb::updRot(z->box, false);
        status("fertig");
        break;
    // Nothing in a row changes for these modes. They are listed in place of a default, so a
    // compiler can warn when a new mode is added.
    case eUpdateFStart:
    case eUpdateFProgress:
    case eUpdateFEnd:
        break;
    }
}

void TUpdateForm::FormKeyDown(QKeyEvent *e)
{
    if (qdweb::updVerlassenFrage(e))
        btnProjectEndeClick();
}

// Inside the main window the page must not close itself: the owner is sent a message to change to
// its start page. Standing alone, the form is simply closed.
void TUpdateForm::btnProjectEndeClick()
{
    if (TProgrammFkt::HauptwinZeigt(aowner, pFormUpdateverwaltung))
        qdplatform::postMessage(aowner, qdplatform::qdmsg::Startseite);
    else
        close();
}
