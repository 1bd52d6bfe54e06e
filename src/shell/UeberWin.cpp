/*
 * Builds and shows three windows: the about window, the legal notices and the service window.
 * ZeigeInfo goes through zeigeFenster, which makes a controller, hands it the owner with Init and
 * then calls Execute; Execute needs that owner for the form. Each Execute keeps its form on the
 * stack while ShowTransparentModal runs, and a form with changing texts gets them from a record
 * beforehand. The about form keeps a pointer to its controller and asks it for the other two
 * windows, dimming itself for that time. The small helpers at the top give the three forms the
 * same frame and button row.
 */
#include "shell/UeberWin.h"

#include "base/Programm.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "shell/HauptWinDienste.h"
#include "shell/ShellIntern.h"
#include "shell/StartWin.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

using namespace qdshellintern;

namespace {

const QString kVersion = QStringLiteral("Qardisto 6 – QSL-Karten und Etiketten, Version 6.64.0");
const QString kWeb = QStringLiteral("www.qardisto.de");
constexpr int32_t kHilfeService = 300000004;
// The title picture is the start screen's, drawn for 499 x 300 pixels; it keeps those
// proportions at the window's width.
constexpr int kTitelBreite = 480;
// Adding half the divisor (249) makes the integer division round to the nearest pixel: (144000 +
// 249) / 499 gives 289, while 144000 / 499 alone would be cut from 288.58 down to 288.
constexpr int kTitelHoehe = (kTitelBreite * 300 + 499 / 2) / 499;

// The parent owns the label; the caller still has to put it into a layout. The name goes through
// QLatin1String, so it must stay within Latin-1.
QLabel *neuesInfoLabel(QWidget *eltern, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

TqvBitBtn *neuerInfoKnopf(QWidget *eltern, const char *name, const QString &text,
                          TqvBitBtnKind art = TqvBitBtnKind::bkCustom)
{
    auto *b = new TqvBitBtn(eltern);
    b->setObjectName(QLatin1String(name));
    // The kind goes first and the text after it, so the text passed in has the last word on the
    // caption.
    if (art != TqvBitBtnKind::bkCustom)
        b->setQvKind(art);
    b->setText(text);
    b->setMinimumWidth(110);
    return b;
}

// The frame of the info windows: name, caption "Info" and scaling; returns the main column.
QVBoxLayout *infoRahmen(TqvForm *f, const char *name)
{
    f->setObjectName(QLatin1String(name));
    f->setWindowTitle(Sprachtext("Info"));
    f->Scaled = oWinskal().Skal10(f, false);
    // A layout built with the form as its parent becomes the form's top layout, and widgets added
    // to it later become children of the form.
    return new QVBoxLayout(f);
}

// The button row of the info windows below the main column: the given buttons on the left,
// "OK" on the right; returns the OK button.
TqvBitBtn *infoKnopfzeile(TqvForm *f, QVBoxLayout *haupt, const char *okName,
                          std::initializer_list<TqvBitBtn *> links)
{
    auto *knoepfe = new QHBoxLayout;
    TqvBitBtn *ok = neuerInfoKnopf(f, okName, Sprachtext("OK"), TqvBitBtnKind::bkOK);
    ok->setText(Sprachtext("OK"));
    // No click handler is connected to this button in the three windows; what it carries is the
    // modal result.
    ok->setModalResult(mrOk);
    ok->setDefault(true);
    for (TqvBitBtn *b : links)
        knoepfe->addWidget(b);
    // The stretch takes the free width and pushes OK to the right edge, also when the list on the
    // left is empty.
    knoepfe->addStretch();
    knoepfe->addWidget(ok);
    haupt->addLayout(knoepfe);
    return ok;
}

// Runs a window over the dimmed form and restores the form whatever happens.
template <class F> void ueberGedimmt(QWidget *form, F lauf)
{
    // AusForm and InForm form a pair around lauf(): every path on which lauf() returns or throws
    // goes through one InForm call.
    oLayout().AusForm(form);
    try {
        lauf();
    } catch (...) {
        // Restored first and thrown on afterwards; the bare throw keeps the original exception
        // with its type.
        oLayout().InForm(form, nullptr);
        throw;
    }
    // Stands outside the try block, so an exception from this call does not trigger a second
    // restore.
    oLayout().InForm(form, nullptr);
}

// Shows one of the windows through its controller over the owner.
template <class Ctrl> void zeigeFenster(QWidget *owner)
{
    // The controller lives on the stack until Execute returns. That is long enough for the about
    // form, which holds a pointer to it, because the form is a local of Execute itself.
    Ctrl c;
    c.Init(owner);
    c.Execute();
}

} // namespace

// ---------------------------------------------------------------- about window

TInfowinForm::TInfowinForm(QWidget *owner, TInfoWinCtrl *ctrl)
    : TqvForm(owner, Qt::Dialog), Ctrl(ctrl)
{
    // Lives until the constructor returns, so the buttons and the FormVx4 call all fall within its
    // lifetime.
    TqvBitBtn::FormLaden laden;
    QVBoxLayout *haupt = infoRahmen(this, "InfowinForm");
    Image1 = neuesInfoLabel(this, "Image1");
    Image1->setPixmap(
        QPixmap::fromImage(TStartWinForm::titelBild(QSize(kTitelBreite, kTitelHoehe))));
    Image2 = neuesInfoLabel(this, "Image2");
    haupt->addWidget(Image1);
    haupt->addWidget(Image2);

    lVersion = neuesInfoLabel(this, "lVersion");
    QFont f = lVersion->font();
    f.setBold(true);
    lVersion->setFont(f);
    lCopyright1 =
        neuesInfoLabel(this, "lCopyright1",
                       Sprachtext("Qardisto ist ein Programm für Funkamateure: QSL-Karten, "
                                  "Etiketten und Listen aus dem Logbuch."));
    lCopyright2 = neuesInfoLabel(
        this, "lCopyright2", Sprachtext("Die Rechte am Programm liegen bei seinen Entwicklern."));
    // Without wrapping, these long sentences would ask for their full width on one line and widen
    // the window beyond the title picture.
    for (QLabel *l : {lCopyright1, lCopyright2})
        l->setWordWrap(true);
    lRelease = neuesInfoLabel(this, "lRelease");
    l64bit = neuesInfoLabel(this, "l64bit");
    // The folders shortened in the middle, whole in the tool tip.
    for (auto [ziel, name] : {std::pair{&lprogrammverzeichnis, "lprogrammverzeichnis"},
                              std::pair{&ldatenverzeichnis, "ldatenverzeichnis"}}) {
        // The members are plain QLabel pointers and QLabel::setText is not virtual, so the paths
        // set by DatenInForm go in through the base class's setText.
        auto *l = new TqvPfadLabel(this);
        l->setObjectName(QLatin1String(name));
        *ziel = l;
    }
    // One row holds the 64-bit text and the release right after it; the stretch keeps the two
    // together on the left.
    auto *release = new QHBoxLayout;
    release->addWidget(l64bit);
    release->addWidget(lRelease);
    release->addStretch();
    haupt->addWidget(lVersion);
    haupt->addWidget(lCopyright1);
    haupt->addWidget(lCopyright2);
    haupt->addLayout(release);
    haupt->addWidget(lprogrammverzeichnis);
    haupt->addWidget(ldatenverzeichnis);
    haupt->addSpacing(8);

    ZAKBtn1 = neuerInfoKnopf(this, "ZAKBtn1", Sprachtext("Rechtliche Hinweise"));
    ZAKBtn2 = neuerInfoKnopf(this, "ZAKBtn2", Sprachtext("Software-Service"));
    ZAKBtn4 = infoKnopfzeile(this, haupt, "ZAKBtn4", {ZAKBtn1, ZAKBtn2});

    // The numbers in the names do not match: ZAKBtn1 leads to BitBtn3Click and the notices,
    // ZAKBtn2 to BitBtn4Click and the service window.
    connect(ZAKBtn1, &QAbstractButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ZAKBtn2, &QAbstractButton::clicked, this, [this] { BitBtn4Click(); });

    // Called when the controls and their layout are complete; the visibility of the two images is
    // settled after it.
    oLayoutBasis().FormVx4(this, false, false, false, nullptr);
    Image1->show();
    // Image2 gets no picture here. Being hidden, it takes no room in the column although it was
    // added to the layout.
    Image2->hide();
}

// The constructor leaves these five labels empty, so this has to run before the window is shown,
// as TInfoWinCtrl::Execute does. The folder captions arrive with their leading words already in
// them.
void TInfowinForm::DatenInForm(const TInfoWinRec &r)
{
    lVersion->setText(r.lVersion_caption);
    lRelease->setText(r.lrelease_caption);
    ldatenverzeichnis->setText(r.ldatenverzeichnis_caption);
    lprogrammverzeichnis->setText(r.lprogrammverzeichnis_caption);
    l64bit->setText(r.l64bit_caption);
}

void TInfowinForm::BitBtn3Click()
{
    // With a null Ctrl the form is dimmed and restored again and no window opens.
    ueberGedimmt(this, [this] {
        if (Ctrl)
            Ctrl->ZeigeCopyright();
    });
}

void TInfowinForm::BitBtn4Click()
{
    ueberGedimmt(this, [this] {
        if (Ctrl)
            Ctrl->ZeigeSoftware();
    });
}

// ---------------------------------------------------------------- notices

TCopyrightWin::TCopyrightWin(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    TqvBitBtn::FormLaden laden;
    QVBoxLayout *haupt = infoRahmen(this, "CopyrightWin");
    ScrollBox1 = benannt<QScrollArea>("ScrollBox1", this);
    // The label follows the width of the visible area, so its text wraps there and the surplus
    // height is scrolled.
    ScrollBox1->setWidgetResizable(true);
    Label1 = neuesInfoLabel(ScrollBox1, "Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setMargin(8);
    Label1->setText(Sprachtext(
        "Qardisto\n\n"
        "Die Rechte am Programm, an seinen Vorlagen und an seiner Hilfe liegen bei seinen "
        "Entwicklern. Das Programm darf nur so genutzt und weitergegeben werden, wie es seine "
        "Lizenzbedingungen erlauben.\n\n"
        "Marken\n\n"
        "Namen von Betriebssystemen, die im Programm oder in seiner Hilfe genannt werden, sind "
        "Marken ihrer Inhaber.\n\n"
        "Die Namen der Hersteller von Etiketten und Karten und ihrer Produkte, die in den "
        "Etiketten- und Kartenformaten genannt werden, sind Marken ihrer Inhaber. Sie "
        "bezeichnen nur, zu welchem Bogen ein Format passt."));
    // The scroll area takes ownership of the label here.
    ScrollBox1->setWidget(Label1);
    // A scroll area can shrink far below its content, so the minimum keeps a readable part of the
    // text in view.
    ScrollBox1->setMinimumSize(420, 240);
    haupt->addWidget(ScrollBox1);

    BitBtn1 = infoKnopfzeile(this, haupt, "BitBtn1", {});

    oLayoutBasis().FormVx4(this, false, false, false, nullptr);
}

// ---------------------------------------------------------------- service window

TFirmaWin::TFirmaWin(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    TqvBitBtn::FormLaden laden;
    QVBoxLayout *haupt = infoRahmen(this, "FirmaWin");
    PageControl1 = benannt<QTabWidget>("PageControl1", this);
    // Made without a parent; addTab below hands the page over to the tab widget, which then owns
    // it together with its labels.
    auto *seite = new QWidget;
    seite->setObjectName(QStringLiteral("TabSheet1"));
    auto *s = new QVBoxLayout(seite);
    QLabel *projekt = neuesInfoLabel(seite, "lProjekt", Sprachtext("Qardisto"));
    QFont f = projekt->font();
    f.setBold(true);
    projekt->setFont(f);
    QLabel *service = neuesInfoLabel(
        seite, "lService",
        Sprachtext("Antworten auf Fragen zum Programm finden Sie in der Hilfe des Programms."));
    QLabel *info =
        neuesInfoLabel(seite, "lInfo",
                       Sprachtext("Ausführliche Informationen zum Programm sowie neueste "
                                  "Produktupdates können Sie finden unter:"));
    for (QLabel *l : {service, info})
        l->setWordWrap(true);
    // These two are members because DatenInForm fills them later; the other labels keep the text
    // they are built with and stay local.
    lweb = neuesInfoLabel(seite, "lweb");
    lemail = neuesInfoLabel(seite, "lemail");
    // Lets the user mark and copy the texts with the mouse; they are not clickable links.
    for (QLabel *l : {lweb, lemail})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    s->addWidget(projekt);
    s->addSpacing(6);
    s->addWidget(service);
    s->addSpacing(6);
    s->addWidget(info);
    s->addWidget(lweb);
    s->addWidget(lemail);
    s->addStretch();
    PageControl1->addTab(seite, Sprachtext("Softwareservice"));
    PageControl1->setMinimumSize(420, 220);
    haupt->addWidget(PageControl1);

    BitBtn2 = neuerInfoKnopf(this, "BitBtn2", Sprachtext("weitere Informationen / Bestellungen"));
    BitBtn1 = infoKnopfzeile(this, haupt, "BitBtn1", {BitBtn2});
    connect(BitBtn2, &QAbstractButton::clicked, this, [this] { BitBtn2Click(); });

    oLayoutBasis().FormVx4(this, false, false, false, nullptr);
}

void TFirmaWin::DatenInForm(const TFirmaWinRec &r)
{
    lweb->setText(r.lweb_caption);
    lemail->setText(r.lemail_caption);
}

void TFirmaWin::BitBtn2Click()
{
    // Opens a help topic by its number; the handler itself does not close the window.
    TqvBitBtn::HilfeOeffnen(kHilfeService);
}

// ---------------------------------------------------------------- controllers

bool TCopyrightWinCtrl::Execute()
{
    // This window has fixed texts and so needs no record. The result is true however the window
    // was closed.
    TCopyrightWin form(m_owner);
    form.ShowTransparentModal(m_owner);
    return true;
}

bool TFirmaWinCtrl::Execute()
{
    // Rec is filled anew on each call, so values a caller put there beforehand are overwritten.
    Rec.lweb_caption = kWeb;
    Rec.lemail_caption = Sprachtext("Kontakt über die Webseite");
    TFirmaWin form(m_owner);
    form.DatenInForm(Rec);
    form.ShowTransparentModal(m_owner);
    return true;
}

// Static, so the record can be had without a controller or a window. QCoreApplication must exist
// by then, since applicationDirPath depends on it.
TInfoWinRec TInfoWinCtrl::infoRec()
{
    TInfoWinRec r;
    r.lVersion_caption = kVersion;
    r.lrelease_caption = kRelease;
    // Before oSetups exists the path part stays empty and just the leading word with its blank is
    // shown.
    r.ldatenverzeichnis_caption =
        Sprachtext("Daten:") + QLatin1Char(' ') +
        (oSetups ? oSetups->getExtern()->Programme.QardistoPfadDaten : QString());
    // The folder of the program file, not the working folder it was started in.
    r.lprogrammverzeichnis_caption =
        Sprachtext("Programm:") + QLatin1Char(' ') +
        qdbase::mitTrenner(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    // The blank at the end sets the text apart from the release, whose label stands directly to
    // its right.
    r.l64bit_caption = QStringLiteral("(64-Bit) ");
    return r;
}

bool TInfoWinCtrl::Execute()
{
    // The form gets this controller for its two buttons, and being a local it is gone before the
    // controller is.
    TInfowinForm form(m_owner, this);
    form.DatenInForm(infoRec());
    form.ShowTransparentModal(m_owner);
    return true;
}

void TInfoWinCtrl::ZeigeCopyright()
{
    // The owner passed on is the one of the about window, not the about form itself; the form is
    // dimmed around this call by BitBtn3Click.
    zeigeFenster<TCopyrightWinCtrl>(m_owner);
}

void TInfoWinCtrl::ZeigeSoftware()
{
    zeigeFenster<TFirmaWinCtrl>(m_owner);
}

void ZeigeInfo(QWidget *owner)
{
    zeigeFenster<TInfoWinCtrl>(owner);
}
