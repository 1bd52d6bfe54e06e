#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "ui/qvBitBtn.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/LabelMaskenEigenschaften.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvBlattAnsicht.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRotLab.h"
#include "label/formats/LabelBlattFkt.h"
#include "platform/windowmessages.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/qvEdit.h"

#include "ui/qvMenu.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdlabel {

using designer::farbe;
using designer::farbeVon;
using designer::setzeFarbe;

namespace {

} // namespace

namespace klassisch {

QWidget *flaeche(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QToolButton *werkzeug(QWidget *parent, const char *name, const char *text, int32_t tag)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(Sprachtext(QString::fromUtf8(text)));
    b->setProperty("Tag", tag);
    return b;
}

TqvEdit *zahlfeld(QWidget *parent, const char *name, const char *hint, const char *maske,
                  int laenge)
{
    auto *e = new TqvEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataType(dtReal);
    e->setPictureMask(QString::fromLatin1(maske));
    e->setMaxLength(laenge);
    e->setToolTip(Sprachtext(QString::fromUtf8(hint)));
    // Wide enough for the whole picture, so that no digit is cut off at the front.
    const int ziffern = std::max<int>(laenge, int(qstrlen(maske)));
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(ziffern, QLatin1Char('8'))) + 10);
    return e;
}

double zahlwert(TqvEdit *e)
{
    double d = 0;
    e->GetValueX(d);
    return d;
}

QPushButton *taste(QWidget *parent, const char *name, const char *text, const char *hint)
{
    auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(Sprachtext(QString::fromUtf8(hint)));
    return b;
}

QAction *punkt(QMenu *m, const char *name, const char *text)
{
    QAction *a = m->addAction(Sprachtext(QString::fromUtf8(text)));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A caption that holds no character yet: empty, or only the new-text mark "|".
bool ohneZeichen(const QString &c)
{
    const QString t = c.trimmed();
    return t.isEmpty() || t == QLatin1String("|");
}

} // namespace klassisch

using namespace klassisch;

// ---------------------------------------------------------------- window

TMaskenEditor::TMaskenEditor(QWidget *aowner, TLabelMaskenEditorQD3Ctrl *ctrl, QString &fehler)
    : TqvForm(aowner), Ctrl(ctrl), blatt_(std::make_unique<TQvBlatt>())
{
    setObjectName(QStringLiteral("MaskenEditor"));
    // In the editor Escape clears the selection; it never closes the design.
    setProperty(qdbase::kEscapeBleibt, true);
    setWindowTitle(QStringLiteral("MaskenEditor"));
    resize(900, 640);
    baue();
    if (FormCreate(fehler))
        Maskeditorinitok = true;
}

TMaskenEditor::~TMaskenEditor()
{
    if (Maskeditorinitok && !geschlossen_)
        schreibeEinstellungen();
    if (TLabelMaskenEditorCtrl *s = st()) {
        s->LoescheZwischenablage();
        s->LoescheMarkierung();
    }
    // The view goes before the sheet it shows.
    delete BlattAnsicht;
}

TLabelMaskenEditorCtrl *TMaskenEditor::st() const
{
    return Ctrl ? Ctrl->Ctrl : nullptr;
}

void TMaskenEditor::baue()
{
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    aussen->setMenuBar(MainMenu1);

    auto *mitte = new QHBoxLayout;
    ToolsUntergrund = flaeche(this, "ToolsUntergrund");
    auto *tl = new QVBoxLayout(ToolsUntergrund);
    MaskenTools = flaeche(ToolsUntergrund, "MaskenTools");
    auto *ml = new QVBoxLayout(MaskenTools);
    const struct
    {
        const char *name, *text;
        int32_t tag;
    } kTools[] = {{"WahlToolb", "Wählen", 605},  {"texttoolb", "Text", 610},
                  {"formtoolb", "Formen", 620},  {"symboltoolb", "Symbole", 641},
                  {"bildtoolb", "Bilder", 661},  {"PlatzhToolB", "Platzh.", 681},
                  {"zoomtoolb", "Zoom", 670},    {"tbDruck", "Druck", 694},
                  {"TBSpeichern", "Speich.", 0}, {"TBKreuz", "Kreuz", 0}};
    for (const auto &t : kTools) {
        QToolButton *b = werkzeug(MaskenTools, t.name, t.text, t.tag);
        ml->addWidget(b);
        b->installEventFilter(this);
        if (t.tag == 610 || t.tag == 620 || t.tag == 670)
            connect(b, &QToolButton::clicked, this, [this, tag = t.tag] { ShowPanel(tag); });
        else if (t.tag != 0)
            connect(b, &QToolButton::clicked, this, [this, tag = t.tag] { ToolBClick(tag); });
    }
    if (auto *s = MaskenTools->findChild<QToolButton *>(QStringLiteral("TBSpeichern")))
        connect(s, &QToolButton::clicked, this, [this] {
            if (st())
                st()->SpeicherLabel(*blatt_);
        });
    if (auto *k = MaskenTools->findChild<QToolButton *>(QStringLiteral("TBKreuz"))) {
        k->hide();
        k->setEnabled(false);
    }
    ml->addStretch();
    tl->addWidget(MaskenTools);
    mitte->addWidget(ToolsUntergrund);

    // Fly-outs: tag 222000 plus the tool button's tag.
    auto flyout = [this](const char *name, int32_t tag,
                         std::initializer_list<std::tuple<const char *, const char *, int32_t>> k) {
        QWidget *p = flaeche(this, name);
        p->setProperty("Tag", 222000 + tag);
        auto *l = new QHBoxLayout(p);
        for (const auto &[n, hint, t] : k) {
            QToolButton *b = werkzeug(p, n, hint, t);
            b->setToolTip(Sprachtext(QString::fromUtf8(hint)));
            connect(b, &QToolButton::clicked, this, [this, t = t] { ToolBClick(t); });
            l->addWidget(b);
        }
        p->hide();
        return p;
    };
    TextPanel = flyout("TextPanel", 610,
                       {{"TBText", "Text", 611},
                        {"TBTextRund", "Text am Kreis", 613},
                        {"TBTextDialog", "Eingabe beim Druck", 612}});
    FormPanel = flyout("FormPanel", 620,
                       {{"TBLinie", "Linie", 621},
                        {"TBRechteck", "Rechteck", 622},
                        {"TBKreis", "Kreis", 624},
                        {"TBPolyLinie", "Polylinie", 623},
                        {"TBPolygon", "Polygon", 625},
                        {"TBSpule", "Spule", 630}});
    ZoomPanel = flyout("ZoomPanel", 670,
                       {{"TBZplus", "Vergrößern", 671},
                        {"TBZminus", "Verkleinern", 672},
                        {"TBZSeite", "Gesamte Seite", 673},
                        {"TBZeinseins", "Originalgröße", 674}});

    panelUntergrund = flaeche(this, "panelUntergrund");
    auto *ul = new QVBoxLayout(panelUntergrund);
    ul->setContentsMargins(0, 0, 0, 0);
    BlattAnsicht = ErzeugeBlattAnsicht(*blatt_, panelUntergrund).release();
    BlattAnsicht->setObjectName(QStringLiteral("Blatt"));
    BlattAnsicht->installEventFilter(this);
    BlattAnsicht->setAcceptDrops(true);
    // The rulers above and left of the sheet, hidden until switched on.
    LinealOben = new TQvLineal(panelUntergrund, false);
    LinealOben->setObjectName(QStringLiteral("LinealOben"));
    LinealOben->setFixedHeight(20);
    LinealLinks = new TQvLineal(panelUntergrund, true);
    LinealLinks->setObjectName(QStringLiteral("LinealLinks"));
    LinealLinks->setFixedWidth(20);
    {
        QFont klein = LinealLinks->font();
        klein.setPointSize(7);
        for (TQvLineal *l : {LinealOben, LinealLinks}) {
            l->setFont(klein);
            l->Blatt = blatt_.get();
            l->BlattWidget = BlattAnsicht;
            l->hide();
        }
    }
    auto *gitter = new QGridLayout;
    gitter->setContentsMargins(0, 0, 0, 0);
    gitter->setSpacing(0);
    gitter->addWidget(LinealOben, 0, 1);
    gitter->addWidget(LinealLinks, 1, 0);
    gitter->addWidget(BlattAnsicht, 1, 1);
    ul->addLayout(gitter, 1);
    panelVorlageHinweis = flaeche(panelUntergrund, "panelVorlageHinweis");
    {
        auto *hl = new QVBoxLayout(panelVorlageHinweis);
        auto *t = new QLabel(
            Sprachtext(QStringLiteral(
                "Die ausgewählte Vorlage wurde eingefügt. Alle Elemente können jetzt normal "
                "bearbeitet, verschoben, geändert oder gelöscht werden. Blau umrandete Elemente "
                "sind Platzhalter.  Sind sie leer, so wurde ein entsprechendes Feld unter dem "
                "Programm-Hauptmenüpunkt <Extras - Einstellungen> nicht ausgefüllt. Diese leeren "
                "Platzhalter brauchen nicht gelöscht werden, da sie automatisch nicht gedruckt "
                "werden.")),
            panelVorlageHinweis);
        t->setObjectName(QStringLiteral("Label8"));
        t->setWordWrap(true);
        hl->addWidget(t);
        QPushButton *b =
            taste(panelVorlageHinweis, "btnVorlageHinweis", "Meldung verstecken", nullptr);
        connect(b, &QPushButton::clicked, panelVorlageHinweis, &QWidget::hide);
        hl->addWidget(b);
        panelVorlageHinweis->hide();
    }
    PlatzhalterListe = new TPlatzhalterListe(panelUntergrund);
    PlatzhalterListe->hide();
    PanelText = flaeche(panelUntergrund, "PanelText");
    {
        auto *l = new QHBoxLayout(PanelText);
        l->addWidget(new QLabel(Sprachtext(QStringLiteral("Text:")), PanelText));
        eText = new TqvEdit(PanelText);
        eText->setObjectName(QStringLiteral("eText"));
        l->addWidget(eText);
    }
    paneltextfeld = flaeche(panelUntergrund, "paneltextfeld");
    {
        auto *l = new QHBoxLayout(paneltextfeld);
        l->addWidget(new QLabel(Sprachtext(QStringLiteral("Text:")), paneltextfeld));
        etextfeld = new QPlainTextEdit(paneltextfeld);
        etextfeld->setObjectName(QStringLiteral("etextfeld"));
        l->addWidget(etextfeld);
    }
    ul->addWidget(PanelText);
    ul->addWidget(paneltextfeld);
    // Only a text or text field shows its panel.
    PanelText->hide();
    paneltextfeld->hide();
    mitte->addWidget(panelUntergrund, 1);
    mitte->addWidget(PlatzhalterListe);
    aussen->addLayout(mitte, 1);

    PanelUnten = flaeche(this, "PanelUnten");
    auto *pu = new QVBoxLayout(PanelUnten);
    pu->setContentsMargins(0, 0, 0, 0);
    Eigenschaftsleiste = flaeche(PanelUnten, "Eigenschaftsleiste");
    baueLeiste(Eigenschaftsleiste);
    pu->addWidget(Eigenschaftsleiste);
    Statuszeile = flaeche(PanelUnten, "Statuszeile");
    {
        auto *l = new QHBoxLayout(Statuszeile);
        l->addWidget(new QLabel(Sprachtext(QStringLiteral("Zoom:")), Statuszeile));
        LabelZoom = new QLabel(Statuszeile);
        LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
        l->addWidget(LabelZoom);
        l->addWidget(new QLabel(QStringLiteral("mm"), Statuszeile));
        l->addWidget(new QLabel(QStringLiteral("x:"), Statuszeile));
        Labelx = new QLabel(Statuszeile);
        Labelx->setObjectName(QStringLiteral("Labelx"));
        l->addWidget(Labelx);
        l->addWidget(new QLabel(QStringLiteral("y:"), Statuszeile));
        Labely = new QLabel(Statuszeile);
        Labely->setObjectName(QStringLiteral("Labely"));
        l->addWidget(Labely);
        lGeandert = new QLabel(Statuszeile);
        lGeandert->setObjectName(QStringLiteral("lGeandert"));
        l->addStretch();
        l->addWidget(lGeandert);
    }
    pu->addWidget(Statuszeile);
    aussen->addWidget(PanelUnten);
    baueMenue();
    bauePopups();
    qvOwnerDrawEditor(MainMenu1, TqvMenueStil::Art::Hauptmenue2,
                      {Objektpopup, PlatzhPopup, BlattPopup});
}

void TMaskenEditor::baueLeiste(QWidget *leiste)
{
    auto *l = new QVBoxLayout(leiste);
    l->setSpacing(2);
    eLinks = zahlfeld(leiste, "eLinks", "linke obere Objektecke", "###.###", 7);
    eOben = zahlfeld(leiste, "eOben", "linke obere Objektecke", "###.###", 7);
    ebreite = zahlfeld(leiste, "ebreite", "Objektbreite", "###.###", 7);
    eHoehe = zahlfeld(leiste, "eHoehe", "Objekthöhe", "###.###", 7);
    eBreiteProz = zahlfeld(leiste, "eBreiteProz", "Skalierungsfaktor Breite", "####.##", 7);
    eHoeheProz = zahlfeld(leiste, "eHoeheProz", "Skalierungsfaktor Höhe", "####.##", 7);
    ewinkel = zahlfeld(leiste, "ewinkel", "Drehwinkel", "###.##", 6);
    btnWinkel = taste(leiste, "btnWinkel", "", "Drehwinkel");
    eLinie = zahlfeld(leiste, "eLinie", "Stiftstärke", "##.###", 6);
    lSGroesse = new QLabel(Sprachtext(QStringLiteral("Schriftgröße:")), leiste);
    lSGroesse->setObjectName(QStringLiteral("lSGroesse"));
    eSGroesse = zahlfeld(leiste, "eSGroesse", "", "##.##", 5);
    panelFarbeUmriss = flaeche(leiste, "panelFarbeUmriss");
    PanelFarbeVoll = flaeche(leiste, "PanelFarbeVoll");
    for (QWidget *w : {panelFarbeUmriss, PanelFarbeVoll}) {
        w->setAutoFillBackground(true);
        w->setFixedSize(16, 16);
    }
    btnFarbeUmriss = taste(leiste, "btnFarbeUmriss", "", "Stiftfarbe");
    btnFarbeVoll = taste(leiste, "btnFarbeVoll", "", "Farbe der Füllung");
    eStyle = new QComboBox(leiste);
    eStyle->setObjectName(QStringLiteral("eStyle"));
    eStyle->setToolTip(Sprachtext(QStringLiteral("Stifteigenschaften")));
    for (const char *s :
         {"durchgezogen", "Strichlinie", "Punktlinie", "Strich-Punkt", "Keine Linie"})
        eStyle->addItem(Sprachtext(QString::fromUtf8(s)));
    checkTransparent = new QCheckBox(Sprachtext(QStringLiteral("Transparent")), leiste);
    checkTransparent->setObjectName(QStringLiteral("checkTransparent"));
    checkTransparent->setToolTip(Sprachtext(QStringLiteral("Objekt transparent auf Hintergrund")));
    checkTransparent->setChecked(true);
    eSchriftbox = new QComboBox(leiste);
    eSchriftbox->setObjectName(QStringLiteral("eSchriftbox"));
    // The font names may be long: the number fields keep their room first.
    eSchriftbox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    eSchriftbox->setMinimumContentsLength(10);
    eSchrifttyp = new QComboBox(leiste);
    eSchrifttyp->setObjectName(QStringLiteral("eSchrifttyp"));
    for (const char *s : {"Standard", "Fett", "Kursiv", "Fett-Kursiv"})
        eSchrifttyp->addItem(Sprachtext(QString::fromUtf8(s)));
    checkSpezial = new QCheckBox(leiste);
    checkSpezial->setObjectName(QStringLiteral("checkSpezial"));
    btnZuweisen = taste(leiste, "btnZuweisen", "Zuweisen", "geänderte Werte zuweisen");
    btnZuweisen->setEnabled(false);
    btnZuweisen->setDefault(true);
    btnWeitere = taste(leiste, "btnWeitere", "weitere...", "weitere Objektwerte ändern");
    btnOptionen = taste(leiste, "btnOptionen", "Optionen", "weitere Objektwerte ändern");
    // Two rows: the numbers with their full pictures do not fit one row of a usual window.
    auto *zeile1 = new QHBoxLayout;
    auto *zeile2 = new QHBoxLayout;
    l->addLayout(zeile1);
    l->addLayout(zeile2);
    for (QWidget *w : std::initializer_list<QWidget *>{eLinks, eOben, ebreite, eHoehe, eBreiteProz,
                                                       eHoeheProz, ewinkel, btnWinkel, eLinie,
                                                       lSGroesse, eSGroesse, checkSpezial})
        zeile1->addWidget(w);
    zeile1->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{
             panelFarbeUmriss, btnFarbeUmriss, PanelFarbeVoll, btnFarbeVoll, eStyle,
             checkTransparent, eSchriftbox, eSchrifttyp, btnZuweisen, btnWeitere, btnOptionen})
        zeile2->addWidget(w);
    zeile2->addStretch();

    connect(btnZuweisen, &QPushButton::clicked, this, [this] { btnZuweisenClick(); });
    connect(btnFarbeUmriss, &QPushButton::clicked, this, [this] { btnFarbeClick(false); });
    connect(btnFarbeVoll, &QPushButton::clicked, this, [this] { btnFarbeClick(true); });
    connect(btnWinkel, &QPushButton::clicked, this, [this] { btnWinkelClick(); });
    connect(btnWeitere, &QPushButton::clicked, this, [this] { Ctrl->StartEigenschaften(2); });
    connect(btnOptionen, &QPushButton::clicked, this, [this] {
        if (st())
            st()->ZeigeOptionen(*blatt_, 0);
    });
    // Bar changes reach the element only through "Zuweisen".
    auto prozent = [this](TqvEdit *quelle, TqvEdit *ziel, bool breite) {
        TLabelMaskenEditorCtrl *s = st();
        if (!s || s->ChangeGesperrt())
            return;
        s->SetChangeGesperrt(true);
        ziel->SetValue((breite ? s->get_OrigBreite_() : s->get_OrigHoehe_()) * zahlwert(quelle) /
                       100);
        s->SetChangeGesperrt(false);
        CheckUebernahme();
    };
    connect(eBreiteProz, &QLineEdit::textChanged, this,
            [=, this] { prozent(eBreiteProz, ebreite, true); });
    connect(eHoeheProz, &QLineEdit::textChanged, this,
            [=, this] { prozent(eHoeheProz, eHoehe, false); });
    auto groesse = [this](TqvEdit *quelle, TqvEdit *ziel, bool breite) {
        TLabelMaskenEditorCtrl *s = st();
        if (!s || s->ChangeGesperrt())
            return;
        const double ref = breite ? s->get_OrigBreite_() : s->get_OrigHoehe_();
        if (ref == 0)
            return;
        s->SetChangeGesperrt(true);
        ziel->SetValue(zahlwert(quelle) * 100 / ref);
        s->SetChangeGesperrt(false);
        CheckUebernahme();
    };
    connect(ebreite, &QLineEdit::textChanged, this,
            [=, this] { groesse(ebreite, eBreiteProz, true); });
    connect(eHoehe, &QLineEdit::textChanged, this,
            [=, this] { groesse(eHoehe, eHoeheProz, false); });
    auto frei = [this](void (TLabelMaskenEditorCtrl::*setter)(bool)) {
        return [this, setter] {
            if (TLabelMaskenEditorCtrl *s = st(); s && !s->ChangeGesperrt()) {
                (s->*setter)(true);
                CheckUebernahme();
            }
        };
    };
    connect(eLinie, &QLineEdit::textChanged, this, frei(&TLabelMaskenEditorCtrl::SetLinieChanged));
    connect(eStyle, &QComboBox::currentIndexChanged, this,
            frei(&TLabelMaskenEditorCtrl::SetLinieStyleChanged));
    connect(checkTransparent, &QCheckBox::clicked, this,
            frei(&TLabelMaskenEditorCtrl::SetTransparentChanged));
    auto immer = [this](void (TLabelMaskenEditorCtrl::*setter)(bool)) {
        return [this, setter] {
            if (TLabelMaskenEditorCtrl *s = st())
                (s->*setter)(true);
            CheckUebernahme();
        };
    };
    connect(eSGroesse, &QLineEdit::textChanged, this,
            immer(&TLabelMaskenEditorCtrl::SetSchriftGroesseChanged));
    connect(eSchriftbox, &QComboBox::currentIndexChanged, this,
            immer(&TLabelMaskenEditorCtrl::SetSchriftChanged));
    connect(eSchrifttyp, &QComboBox::currentIndexChanged, this,
            immer(&TLabelMaskenEditorCtrl::SetSchrifttypChanged));
    connect(eLinks, &QLineEdit::textChanged, this, [this] { CheckUebernahme(); });
    connect(eOben, &QLineEdit::textChanged, this, [this] { CheckUebernahme(); });
    connect(checkSpezial, &QCheckBox::clicked, this, [this](bool an) {
        TLabelMaskenEditorCtrl *s = st();
        if (!s || s->ChangeGesperrt())
            return;
        s->SetChangeGesperrt(true);
        try {
            s->CheckSpezial(*blatt_, an);
        } catch (const std::exception &e) {
            qdprogramm::trace(QStringLiteral("TMaskenEditor.checkSpezialClick: ") +
                              QString::fromLocal8Bit(e.what()));
        }
        s->SetChangeGesperrt(false);
        CheckUebernahme();
    });
    connect(eText, &QLineEdit::textChanged, this, [this] {
        if (st())
            st()->eTextChange(*blatt_);
    });
}

void TMaskenEditor::baueMenue()
{
    auto an = [this](QAction *a, std::function<void(TLabelMaskenEditorCtrl &)> f) {
        connect(a, &QAction::triggered, this, [this, f] {
            if (TLabelMaskenEditorCtrl *s = st())
                f(*s);
        });
        return a;
    };
    auto tag = [this](QMenu *m, const char *name, const char *text, int32_t t) {
        QAction *a = punkt(m, name, text);
        connect(a, &QAction::triggered, this, [this, t] { ToolBClick(t); });
        return a;
    };
    QMenu *label = MainMenu1->addMenu(Sprachtext(QStringLiteral("   &Label  ")));
    punkt(label, "mmNeu", "&Neu");
    an(punkt(label, "mmOeffnen", "Ö&ffnen..."), [this](auto &s) { s.LabelOeffnen(*blatt_); });
    an(punkt(label, "mmSpeichern", "&Speichern"), [this](auto &s) { s.SpeicherLabel(*blatt_); });
    punkt(label, "mmSpeichernunter", "Sp&eichern unter ...");
    connect(punkt(label, "mmZuruecksetzen", "&Zurücksetzen"), &QAction::triggered, this,
            [this] { mmZuruecksetzenClick(); });
    punkt(label, "mmalsSymbolspeichern", "als Symbol speichern")->setVisible(false);
    punkt(label, "mmImportieren", "I&mportieren");
    punkt(label, "mmExportieren", "E&xportieren");
    tag(label, "mmDrucken", "&Drucken", 694);
    QMenu *einr = label->addMenu(Sprachtext(QStringLiteral("Dr&uckereinrichtung")));
    connect(punkt(einr, "mmDrucker", "Drucker"), &QAction::triggered, this,
            [this] { Ctrl->Druckereinrichtung(); });
    an(punkt(einr, "mmBlattausrichtung", "Blattausrichtung"), [](auto &s) { s.EingabeGitter(); });
    an(punkt(label, "mmDruckvorschau", "Druckvorschau"),
       [this](auto &s) { s.DruckVorschau(*blatt_); });
    connect(punkt(label, "mmBeenden", "&Beenden"), &QAction::triggered, this, [this] { close(); });

    QMenu *bearb = MainMenu1->addMenu(Sprachtext(QStringLiteral("  &Bearbeiten  ")));
    an(punkt(bearb, "mmAusschneiden", "&Ausschneiden"), [](auto &s) { s.Ausschneiden(); });
    an(punkt(bearb, "mmKopieren", "Ko&pieren"), [](auto &s) { s.Kopieren(); });
    an(punkt(bearb, "mmEinfgen", "Ei&nfügen"), [](auto &s) { s.Einfuegen(); });
    an(punkt(bearb, "mmLschen", "&Löschen"), [](auto &s) { s.Loeschen(); });
    an(punkt(bearb, "mmDuplizieren", "&Duplizieren"), [](auto &s) { s.Duplizieren(); });
    tag(bearb, "mmAllesauswaehlen", "All&es auswählen", 726);
    connect(punkt(bearb, "mmEigenschaften", "Eigens&chaften..."), &QAction::triggered, this,
            [this] { Ctrl->StartEigenschaften(2); });
    an(punkt(bearb, "mmOptionen", "Optionen..."), [this](auto &s) { s.ZeigeOptionen(*blatt_, 0); });
    punkt(bearb, "mmAuslagern", "Auslagern")->setVisible(false);
    punkt(bearb, "mmEinlagern", "Einlagern")->setVisible(false);

    QMenu *wz = MainMenu1->addMenu(Sprachtext(QStringLiteral("  &Werkzeuge  ")));
    tag(wz, "mmWaehlen", "Wählen", 605);
    QMenu *txt = wz->addMenu(Sprachtext(QStringLiteral("Text")));
    tag(txt, "mmnormalerText", "normaler Text", 611);
    tag(txt, "mmTextamKreis", "Text am Kreis", 613);
    tag(txt, "mmEingabebeimDruck", "Eingabe beim Druck", 612);
    QMenu *formen = wz->addMenu(Sprachtext(QStringLiteral("Formen")));
    tag(formen, "mmLinie", "Linie", 621);
    tag(formen, "mmRechteck", "Rechteck", 622);
    tag(formen, "mmKreis", "Kreis", 624);
    tag(formen, "mmSpule", "Spule", 630);
    tag(formen, "mmPolylinie", "Polylinie", 623);
    tag(formen, "mmPolygon", "Polygon", 625);
    tag(wz, "mmSymbole", "Symbole", 641);
    tag(wz, "mmBilder", "Bilder", 661);
    tag(wz, "mmPlatzhalter", "Platzhalter", 681);

    QMenu *ansicht = MainMenu1->addMenu(Sprachtext(QStringLiteral("  &Ansicht  ")));
    auto haken = [&](const char *name, const char *text, std::function<void(bool)> f) {
        QAction *a = punkt(ansicht, name, text);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    mmEigenschaftsleiste = haken("mmEigenschaftsleiste", "&Eigenschaftsleiste",
                                 [this](bool b) { PanelUnten->setVisible(b); });
    mmLineale = haken("mmLineale", "&Lineale", [this](bool b) {
        if (st())
            st()->Lineal_setVisible(b);
    });
    mmFadenkreuz = haken("mmFadenkreuz", "&Fadenkreuz", [this](bool b) {
        blatt_->LabelBlatt.FFadenkreuz = b;
        for (TQvLineal *l : {LinealOben, LinealLinks})
            l->SetVis(!l->isHidden(), b);
        BlattAnsicht->update();
    });
    mmGitter = haken("mmGitter", "&Gitter", [this](bool b) {
        blatt_->LabelBlatt.FGitter = b;
        BlattAnsicht->update();
    });
    mmStatuszeile =
        haken("mmStatuszeile", "&Statuszeile", [this](bool b) { Statuszeile->setVisible(b); });
    QMenu *hl = ansicht->addMenu(Sprachtext(QStringLiteral("Hilfslinien")));
    mmAnzeigen = punkt(hl, "mmAnzeigen", "Anzeigen");
    mmAnzeigen->setCheckable(true);
    connect(mmAnzeigen, &QAction::triggered, this, [this] { Ctrl->HilfslinienAnzeigen(); });
    QMenu *erst = hl->addMenu(Sprachtext(QStringLiteral("Erstellen")));
    an(punkt(erst, "mmHorizontal", "Horizontal"),
       [this](auto &s) { s.ErstelleHilfslinieHorizontal(*blatt_); });
    an(punkt(erst, "mmVertikal", "Vertikal"),
       [this](auto &s) { s.ErstelleHilfslinieVertikal(*blatt_); });
    tag(ansicht, "mmZoomplus", "Zoom +", 671);
    tag(ansicht, "mmZoomminus", "Zoom -", 672);
    tag(ansicht, "mmZoomSeite", "Zoom gesamte Seite", 673);
    tag(ansicht, "mmZoom11", "Zoom 1:1", 674);

    QMenu *anordnen = MainMenu1->addMenu(Sprachtext(QStringLiteral("  A&nordnen  ")));
    auto fokusOder = [this](QWidget *w) {
        if (w->isVisible() && w->isEnabled())
            w->setFocus();
        else
            Ctrl->StartEigenschaften(1);
    };
    connect(punkt(anordnen, "mmPosition", "&Position..."), &QAction::triggered, this,
            [=, this] { fokusOder(eLinks); });
    connect(punkt(anordnen, "mmGroesse", "&Größe..."), &QAction::triggered, this,
            [=, this] { fokusOder(ebreite); });
    connect(punkt(anordnen, "mmDrehen", "&Drehen"), &QAction::triggered, this,
            [this] { btnWinkelClick(); });
    an(punkt(anordnen, "mmNachvorne", "N&ach vorne"), [](auto &s) { s.Nachvorne(); });
    an(punkt(anordnen, "mmNachhinten", "Nach &hinten"), [](auto &s) { s.Nachhinten(); });
    an(punkt(anordnen, "mmEinsNachhinten", "E&ins nach hinten"),
       [](auto &s) { s.EinsNachHinten(); });
    an(punkt(anordnen, "mmEinsNachvorne", "&Eins nach vorne"), [](auto &s) { s.EinsNachVorne(); });

    QMenu *text = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Te&xt  ")));
    text->menuAction()->setObjectName(QStringLiteral("mmText"));
    connect(punkt(text, "mmtextFormatieren", "&Text formatieren..."), &QAction::triggered, this,
            [=, this] { fokusOder(eSGroesse); });

    QMenu *extras = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Ex&tras  ")));
    an(punkt(extras, "mmExtrasOptionen", "&Optionen..."), [](auto &s) { s.EingabeGitter(); });
    punkt(extras, "mmanderesLogbuch", "anderes Logbuch zuordnen");
    punkt(extras, "mmSymbolAufloesen", "Symbol auflösen");
    punkt(extras, "mmalsVorlage", "als Vorlage speichern")->setVisible(false);
    an(punkt(extras, "mmVorlageeinfuegen", "Vorlage einfügen"),
       [](auto &s) { s.VorlageEinfuegen(); });
    QMenu *hilfe = MainMenu1->addMenu(Sprachtext(QStringLiteral("Hilfe")));
    const struct
    {
        const char *name, *text;
        int32_t kontext;
    } kHilfe[] = {{"mmHilfeMaskeneditor", "Maskeneditor", 300010000},
                  {"mmHilfeInhalt", "Inhalt", 0},
                  {"mmHilfeEinfuehrung", "Einführung", 300000001},
                  {"mmHilfeHotline", "Hotline, Bestellungen ...", 300000003},
                  {"mmHilfeInternet", "Internet- Service ...", 300000006},
                  {"mmHilfeEtiketten", "Etiketten- Service ...", 300000008}};
    for (const auto &h : kHilfe)
        connect(punkt(hilfe, h.name, h.text), &QAction::triggered, this, [this, k = h.kontext] {
            if (!TProgrammFkt::HauptwinHilfe(st() ? st()->aOwner : nullptr, k))
                TqvBitBtn::HilfeOeffnen(k);
        });
}

void TMaskenEditor::btnWinkelClick()
{
    TLabelMaskenEditorCtrl *s = st();
    TQvShape *akt = blatt_->Aktelement();
    if (!s || !akt || blatt_->Drehung())
        return;
    blatt_->CursorHilfslinien(false);
    beendePolylinie();
    s->NeuEingabe = eNeuEingabeNichts;
    blatt_->StarteDrehung(akt);
    BlattAnsicht->update();
}

void TMaskenEditor::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    FormResize();
}

void TMaskenEditor::FormResize()
{
    const double f = std::max(1, logicalDpiX()) / 96.0;
    const bool breit = width() >= 700 * f;
    for (QWidget *w : std::initializer_list<QWidget *>{eSchrifttyp, eSGroesse, lSGroesse})
        w->setVisible(breit);
    eSchriftbox->setFixedWidth(int(std::lround((breit ? 105 : 90) * f)));
    checkSpezial->setVisible(width() >= 800 * f);
}

void TMaskenEditor::bauePopups()
{
    auto element = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        connect(m->addAction(Sprachtext(QStringLiteral("Eigenschaften..."))), &QAction::triggered,
                this, [this] { Ctrl->StartEigenschaften(2); });
        const struct
        {
            const char *text;
            void (TLabelMaskenEditorCtrl::*f)();
        } k[] = {{"Ausschneiden", &TLabelMaskenEditorCtrl::Ausschneiden},
                 {"Kopieren", &TLabelMaskenEditorCtrl::Kopieren},
                 {"Einfügen", &TLabelMaskenEditorCtrl::Einfuegen},
                 {"Löschen", &TLabelMaskenEditorCtrl::Loeschen},
                 {"Duplizieren", &TLabelMaskenEditorCtrl::Duplizieren},
                 {"nach hinten", &TLabelMaskenEditorCtrl::Nachhinten},
                 {"nach vorne", &TLabelMaskenEditorCtrl::Nachvorne},
                 {"eins nach hinten", &TLabelMaskenEditorCtrl::EinsNachHinten},
                 {"eins nach vorne", &TLabelMaskenEditorCtrl::EinsNachVorne}};
        connect(m->addAction(Sprachtext(QStringLiteral("Optionen..."))), &QAction::triggered, this,
                [this] {
                    if (st())
                        st()->ZeigeOptionen(*blatt_, 0);
                });
        for (const auto &e : k)
            connect(m->addAction(Sprachtext(QString::fromUtf8(e.text))), &QAction::triggered, this,
                    [this, f = e.f] {
                        if (TLabelMaskenEditorCtrl *s = st())
                            (s->*f)();
                    });
        return m;
    };
    Objektpopup = element("Objektpopup");
    PlatzhPopup = element("PlatzhPopup");
    BlattPopup = new QMenu(this);
    BlattPopup->setObjectName(QStringLiteral("BlattPopup"));
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Einfügen"))), &QAction::triggered,
            this, [this] {
                if (st())
                    st()->Einfuegen();
            });
    auto sub = [this](const char *titel,
                      std::initializer_list<std::pair<const char *, int32_t>> k) {
        QMenu *m = BlattPopup->addMenu(Sprachtext(QString::fromUtf8(titel)));
        for (const auto &[t, tag] : k)
            connect(m->addAction(Sprachtext(QString::fromUtf8(t))), &QAction::triggered, this,
                    [this, tag = tag] { ToolBClick(tag); });
    };
    sub("Zoom", {{"Zoom +", 671}, {"Zoom -", 672}, {"1 : 1", 674}, {"Bildschirm", 673}});
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Eigenschaften"))), &QAction::triggered,
            this, [this] { Ctrl->StartEigenschaften(2); });
    sub("Text", {{"einfach", 611}, {"am Kreis", 613}});
    sub("Form erstellen",
        {{"Linie", 621}, {"Rechteck", 622}, {"Ellipse", 624}, {"Polylinie", 623}, {"Spule", 630}});
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Bild einfügen"))), &QAction::triggered,
            this, [this] { ToolBClick(661); });
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Symbol einfügen"))),
            &QAction::triggered, this, [this] { ToolBClick(641); });
}

bool TMaskenEditor::FormCreate(QString &fehler)
{
    qdprogramm::trace(QStringLiteral("TMaskenEditor.FormCreate in"));
    TLabelMaskenEditorCtrl *s = st();
    blatt_->dbLabel = s ? s->dbLabel : nullptr;
    blatt_->PaintLabelBlatt = [this](QPainter &p) {
        ZeichneLabelBlatt(p, *blatt_, blatt_->dbLabel, farbe(designer::kBlattFarbe),
                          QColor(Qt::white), 1);
    };
    blatt_->OnGeaendert = [this](bool g) { SetGeaendertVermerk(g); };
    blatt_->OnFadenkreuz = [this](int32_t x, int32_t y) {
        LinealOben->UpdateFaden(x, y);
        LinealLinks->UpdateFaden(x, y);
    };
    TQvEtik &o = blatt_->LabelBlatt;
    o.Gitterabstand = 10;
    o.FGitter = false;
    o.FFadenkreuz = false;
    if (s && !s->setWerteAndPaintLabelBlatt(*blatt_)) {
        fehler = Sprachtext(QStringLiteral("Etikette oder Karte nicht in Datenbank!"));
        return false;
    }
    zentriere();
    lGeandert->clear();
    setWindowTitle(s ? s->GetEditorCaption() : QStringLiteral("MaskenEditor"));
    QStringList fonts;
    qdprint::oPrintSS().getFontsTS(&fonts);
    fonts.removeDuplicates();
    fonts.sort(Qt::CaseInsensitive);
    eSchriftbox->addItems(fonts);
    leseEinstellungen();
    setzeHaken();
    btnFarbeUmriss->setFocus();
    qdprogramm::trace(QStringLiteral("TMaskenEditor.FormCreate out"));
    return true;
}

void TMaskenEditor::zentriere()
{
    TQvPuli &u = blatt_->Blattuntergrund;
    u.Left = u.Top = 0;
    u.Width = std::max(blatt_->ClientWidth, 0);
    u.Height = std::max(blatt_->ClientHeight, 0);
    ZentriereLabelBlatt(*blatt_);
    SetTopmm(*blatt_);
    SetLeftmm(*blatt_);
    AnpassungBlattElementeNachZoom(*blatt_);
    LabelZoom->setText(QString::number(std::lround(blatt_->aktzoomprozent)));
}

void TMaskenEditor::leseEinstellungen()
{
    if (!oSetups)
        return;
    const ToSetupLabels lab = *oSetups->getLabels();
    if (lab.meMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (lab.meHeight > 0)
        setGeometry(lab.meLeft, lab.meTop, lab.meWidth, lab.meHeight);
    // The window is not yet its controller's: the rulers are switched here, not through it.
    if (lab.meLineal && lab.meFadenkreuz)
        blatt_->LabelBlatt.FFadenkreuz = true;
    if (lab.meLineal)
        for (TQvLineal *l : {LinealOben, LinealLinks})
            l->SetVis(true, blatt_->LabelBlatt.FFadenkreuz);
    Ctrl->HilfslinienAnzeigen();
    if (lab.meGitter && lab.meGitterW > 0) {
        blatt_->LabelBlatt.Gitterabstand = lab.meGitterW;
        blatt_->LabelBlatt.FGitter = true;
    }
    if (!lab.meSZeile && lab.meHeight > 0)
        Statuszeile->hide();
    if (!lab.meEFenster && lab.meHeight > 0)
        PanelUnten->hide();
    designer::ausrichtungAusSetups(*blatt_, lab);
}

void TMaskenEditor::schreibeEinstellungen()
{
    if (!oSetups)
        return;
    ToSetupLabels lab = *oSetups->getLabels();
    lab.meMaximized = designer::flagge(isMaximized());
    const QRect g = geometry();
    lab.meLeft = int16_t(g.left());
    lab.meTop = int16_t(g.top());
    lab.meHeight = int16_t(g.height());
    lab.meWidth = int16_t(g.width());
    lab.meLineal = designer::flagge(mmLineale->isChecked());
    lab.meFadenkreuz = designer::flagge(mmFadenkreuz->isChecked());
    lab.meGitter = designer::flagge(mmGitter->isChecked());
    lab.meSZeile = designer::flagge(mmStatuszeile->isChecked());
    lab.meEFenster = designer::flagge(mmEigenschaftsleiste->isChecked());
    designer::ausrichtungInSetups(lab, *blatt_);
    oSetups->setLabels(lab);
}

void TMaskenEditor::setzeHaken()
{
    mmEigenschaftsleiste->setChecked(!PanelUnten->isHidden());
    mmStatuszeile->setChecked(!Statuszeile->isHidden());
    mmLineale->setChecked(!LinealOben->isHidden());
    mmFadenkreuz->setChecked(blatt_->LabelBlatt.FFadenkreuz);
    mmGitter->setChecked(blatt_->LabelBlatt.FGitter);
    mmAnzeigen->setChecked(blatt_->Hilfslinien);
}

void TMaskenEditor::NachEingabeGitter()
{
    setzeHaken();
}

void TMaskenEditor::closeEvent(QCloseEvent *e)
{
    if (TLabelMaskenEditorCtrl *s = st())
        s->Sichern(true);
    if (!geschlossen_ && Maskeditorinitok) {
        schreibeEinstellungen();
        geschlossen_ = true;
    }
    TqvForm::closeEvent(e);
}

void TMaskenEditor::ShowPanel(int32_t was)
{
    for (QWidget *p : {TextPanel, FormPanel, ZoomPanel}) {
        const int32_t t = p->property("Tag").toInt();
        const bool an = was != 0 && t / 1000 == 222 && was == t % 1000;
        p->setVisible(an);
        if (an) {
            // Beside its button, right of the tool strip, as large as its buttons need.
            QPoint ort(0, 0);
            for (auto *b : MaskenTools->findChildren<QToolButton *>())
                if (b->property("Tag").toInt() == was)
                    ort = b->mapTo(this, QPoint(0, 0));
            const int32_t rechts = MaskenTools->mapTo(this, QPoint(MaskenTools->width(), 0)).x();
            p->adjustSize();
            p->resize(p->sizeHint());
            p->move(rechts + 4, ort.y());
            p->raise();
        }
    }
}

void TMaskenEditor::beendePolylinie()
{
    if (TLabelMaskenEditorCtrl *s = st())
        designer::beendePolylinie(*s, *blatt_);
}

void TMaskenEditor::ToolBClick(int32_t tag)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s)
        return;
    blatt_->BeendeDrehung();
    s->LoescheMarkierung();
    beendePolylinie();
    // A text that never got a character does not stay behind.
    if (auto *t = dynamic_cast<TQvLabel *>(blatt_->Aktelement());
        t && (t->Getcaption().isEmpty() || t->Getcaption() == QLatin1String("|"))) {
        if (s->GetObjekt() == t)
            s->SetObjekt(nullptr);
        blatt_->Entferne(t);
    }
    s->DemarkiereElemente();
    s->NeuEingabe = eNeuEingabeNichts;
    ShowPanel(0);
    const enumNeuEingabe w = designer::werkzeugVonTag(tag);
    if (w != eNeuEingabeNichts) {
        s->NeuEingabeStart(w);
        return;
    }
    switch (tag) {
    case 605:
        s->ResetAktElement(true, true, true, true, true, true);
        s->SetAktElement();
        break;
    case 641:
    case 661:
    case 662:
        // Symbols and pictures come through the state owner's own choosers.
        s->NeuEingabeStart(tag == 641 ? eNeuEingabeSymbol : eNeuEingabeBild);
        break;
    case 671:
        s->Zoom(1);
        break;
    case 672:
        s->Zoom(2);
        break;
    case 673:
        s->Zoom(4);
        break;
    case 674:
        s->Zoom(3);
        break;
    case 681: {
        QStringList l;
        s->PlatzhalterEingabe(l);
        PlatzhalterListe->setzeEintraege(l);
        break;
    }
    case 693:
        s->EingabeGitter();
        break;
    case 694:
        if (qdprint::oPrintSS().DoPrintSetupDialog()) {
            s->ResetAktElement(true, true, true, true, true, true);
            s->MaskDruck();
        }
        break;
    case 726:
        s->ResetAktElement(true, true, true, true, true, true);
        s->SetAktElement();
        s->MarkiereAlles();
        break;
    default:
        break;
    }
    BlattAnsicht->update();
}

void TMaskenEditor::CheckUebernahme()
{
    bool an = true;
    if (zahlwert(eHoehe) == 0 || zahlwert(ebreite) == 0) {
        TQvShape *o = st() ? st()->GetObjekt() : nullptr;
        an = dynamic_cast<TQvLinie *>(o) || dynamic_cast<TQvPolyLinie *>(o) ||
             dynamic_cast<TQvHilfsLinie *>(o);
    }
    btnZuweisen->setEnabled(an);
    btnZuweisen->setDefault(an);
    btnWeitere->setDefault(!an);
}

void TMaskenEditor::btnZuweisenClick()
{
    if (TLabelMaskenEditorCtrl *s = st()) {
        s->EigenschaftenAnAktElementZuweisen();
        s->SetGeaendertVermerk(true);
    }
    btnZuweisen->setEnabled(false);
    BlattAnsicht->update();
}

void TMaskenEditor::btnFarbeClick(bool voll)
{
    QWidget *swatch = voll ? PanelFarbeVoll : panelFarbeUmriss;
    uint32_t f = farbeVon(swatch);
    if (FarbDialog()(this, f)) {
        setzeFarbe(swatch, f);
        if (TLabelMaskenEditorCtrl *s = st()) {
            if (voll) {
                checkTransparent->setChecked(false);
                s->SetFuellungFarbeChanged(true);
            } else {
                s->SetUmrissFarbeChanged(true);
            }
        }
    }
    btnZuweisen->setEnabled(true);
}

void TMaskenEditor::mmZuruecksetzenClick()
{
    if (!oMessages().qvJaNeinFrage(QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                                   Sprachtext(QStringLiteral("Alle Objekte löschen?")), false))
        return;
    blatt_->BeendeDrehung();
    if (TLabelMaskenEditorCtrl *s = st()) {
        s->LeereBlatt();
        s->LoadLabel();
    }
    BlattAnsicht->update();
}

void TMaskenEditor::DeaktiviereActiveControl()
{
    if (QWidget *f = focusWidget())
        f->clearFocus();
    btnZuweisen->setEnabled(false);
    btnZuweisen->setDefault(false);
    btnWeitere->setDefault(true);
}

bool TMaskenEditor::FormKeyDown(int key, Qt::KeyboardModifiers m)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s || qobject_cast<TqvEdit *>(focusWidget()))
        return false;
    if (!blatt_->Aktelement() && s->MarkierungAus())
        return false;
    const bool pfeil =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if ((m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
        // Arrows with a modifier move nothing but are consumed.
        if (pfeil)
            Ctrl->VerschiebeAktElement(0, 0);
        return pfeil;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!btnZuweisen->isEnabled())
            return false;
        btnZuweisenClick();
        return true;
    case Qt::Key_Escape:
        s->LoescheMarkierung();
        return false;
    case Qt::Key_Delete:
        s->Loeschen();
        BlattAnsicht->update();
        return true;
    case Qt::Key_Left:
        Ctrl->VerschiebeAktElement(-2, 0);
        return true;
    case Qt::Key_Up:
        Ctrl->VerschiebeAktElement(0, -2);
        return true;
    case Qt::Key_Right:
        Ctrl->VerschiebeAktElement(2, 0);
        return true;
    case Qt::Key_Down:
        Ctrl->VerschiebeAktElement(0, 2);
        return true;
    default:
        return false;
    }
}

bool TMaskenEditor::FormKeyPress(QChar c)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s || c.isNull() || qobject_cast<TqvEdit *>(focusWidget()))
        return false;
    TQvShape *akt = blatt_->Aktelement();
    auto *t = dynamic_cast<TQvLabel *>(akt);
    auto *r = dynamic_cast<TQvRotLab *>(akt);
    if (!t && !r)
        return false;
    QString text = t ? t->Getcaption() : r->Getcaption();
    auto setze = [&](const QString &v) {
        if (t)
            t->Setcaption(v);
        else
            r->Setcaption(v);
    };
    auto freigeben = [&] {
        if (s->GetObjekt() == akt)
            s->SetObjekt(nullptr);
        blatt_->Entferne(akt);
        blatt_->EnableEingabe(s->Panel);
        s->AktElementInEigenschaften();
        BlattAnsicht->update();
    };
    const ushort code = c.unicode();
    if (code == 8) {
        if (text.endsWith(QLatin1Char('|')) && text.size() >= 2)
            text.remove(text.size() - 2, 1);
        else if (!text.isEmpty() && !text.endsWith(QLatin1Char('|')))
            text.chop(1);
        setze(text);
        // A text asked at print time and a placeholder keep their element.
        const bool bleibt = t && (t->DialogText || dynamic_cast<TQvPlatzhalter *>(t));
        if (ohneZeichen(text) && !bleibt) {
            freigeben();
            return true;
        }
    } else if (code == 13 || code == 27) {
        akt->SetMarkiert(false);
        if (ohneZeichen(text))
            freigeben();
        BlattAnsicht->update();
        return true;
    } else {
        setze(text == QLatin1String("|") ? QString(c) : text + c);
    }
    const bool altText = s->TextChangeGesperrt(), altChange = s->ChangeGesperrt();
    s->SetTextChangeGesperrt(true);
    s->SetChangeGesperrt(true);
    {
        const QSignalBlocker b(eText);
        eText->setText(t ? t->Getcaption() : r->Getcaption());
    }
    s->SetChangeGesperrt(altChange);
    s->SetTextChangeGesperrt(altText);
    if (t)
        t->AnpassungCaption();
    blatt_->SetGeaendertVermerk(true);
    BlattAnsicht->update();
    return true;
}

void TMaskenEditor::keyPressEvent(QKeyEvent *e)
{
    if (FormKeyDown(e->key(), e->modifiers()))
        return;
    const QString t = e->text();
    if (t.size() == 1 &&
        (t.at(0).isPrint() || t.at(0).unicode() == 8 || t.at(0).unicode() == 13 ||
         t.at(0).unicode() == 27) &&
        FormKeyPress(t.at(0)))
        return;
    TqvForm::keyPressEvent(e);
}

bool TMaskenEditor::eventFilter(QObject *o, QEvent *e)
{
    TLabelMaskenEditorCtrl *s = st();
    if (o->parent() == MaskenTools && e->type() == QEvent::Enter) {
        const int32_t t = o->property("Tag").toInt();
        ShowPanel(t == 610 || t == 620 || t == 670 ? t : 0);
        return false;
    }
    if (o != BlattAnsicht || !s)
        return TqvForm::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Resize:
        // The view sizes its client area first; the outline then stays centred.
        static_cast<QObject *>(BlattAnsicht)->event(e);
        zentriere();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *d = static_cast<QDropEvent *>(e);
        if (TPlatzhalterListe::abgelegteZeile(d->mimeData()) >= 0)
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        const QPoint p = d->position().toPoint();
        if (platzhalterAbgelegt(d->mimeData(), p.x(), p.y()))
            d->acceptProposedAction();
        return true;
    }
    case QEvent::MouseMove: {
        static_cast<QObject *>(BlattAnsicht)->event(e);
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        designer::blattMausBewegung(*s, *blatt_, p.x(), p.y(), m->buttons(), m->modifiers());
        Labelx->setText(blatt_->Labelx.trimmed());
        Labely->setText(blatt_->Labely.trimmed());
        ShowPanel(0);
        BlattAnsicht->update();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        static_cast<QObject *>(BlattAnsicht)->event(e);
        if (blatt_->Aktelement())
            Ctrl->StartEigenschaften(2);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        const QPoint p = m->position().toPoint();
        const bool auswahl =
            s->NeuEingabe == eNeuEingabeNichts || s->NeuEingabe == eNeuEingabeMarkierung;
        if (m->button() == Qt::RightButton) {
            TQvShape *el = blatt_->Elemente.FindeElement(p.x(), p.y(), false);
            QMenu *menu = !el                                  ? BlattPopup
                          : dynamic_cast<TQvPlatzhalter *>(el) ? PlatzhPopup
                                                               : Objektpopup;
            menu->popup(BlattAnsicht->mapToGlobal(p));
            return true;
        }
        if (!auswahl && m->button() == Qt::LeftButton)
            s->BlattMouseDown(p.x(), p.y());
        else if (auswahl && m->button() == Qt::LeftButton && (m->modifiers() & Qt::ShiftModifier) &&
                 designer::mitUmschaltMarkieren(*s, *blatt_, p.x(), p.y()))
            ; // the element joined the multi-selection
        else
            static_cast<QObject *>(BlattAnsicht)->event(e);
        BlattAnsicht->update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        static_cast<QObject *>(BlattAnsicht)->event(e);
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            const QPoint p = m->position().toPoint();
            const enumNeuEingabe tool = s->NeuEingabe;
            if (designer::blattMausLos(*s, *blatt_, p.x(), p.y()) && tool != eNeuEingabeNichts &&
                tool != eNeuEingabeMarkierung)
                blatt_->SetGeaendertVermerk(true);
            // Shapes drawn by dragging end their tool; texts, polylines, symbols and
            // pictures keep theirs.
            switch (tool) {
            case eNeuEingabeFormLinie:
            case eNeuEingabeFormRechteck:
            case eNeuEingabeFormKreis:
            case eNeuEingabeFormRundRechteck:
            case eNeuEingabeFormEllipse:
            case eNeuEingabeFormWelle:
            case eNeuEingabeFormSpule:
            case eNeuEingabeFormKKreuz:
                s->NeuEingabe = eNeuEingabeNichts;
                break;
            default:
                break;
            }
            if (s->NeuEingabe == eNeuEingabeNichts || s->NeuEingabe == eNeuEingabeMarkierung) {
                TqvMark *mk = blatt_->Markierung();
                s->NeuEingabe = mk && mk->IstGruppe() ? eNeuEingabeMarkierung : eNeuEingabeNichts;
            }
        }
        s->AktElementInEigenschaften();
        BlattAnsicht->update();
        return true;
    }
    default:
        return TqvForm::eventFilter(o, e);
    }
}

bool TMaskenEditor::event(QEvent *e)
{
    if (e->type() == qdplatform::WindowMessageEvent::eventType() &&
        static_cast<qdplatform::WindowMessageEvent *>(e)->msg ==
            qdplatform::qdmsg::AktElementInEigenschaften) {
        if (TLabelMaskenEditorCtrl *s = st())
            s->AktElementInEigenschaften();
        return true;
    }
    return TqvForm::event(e);
}

void TMaskenEditor::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    if (x() < 0)
        move(0, y());
    // Small screens: the controller moves the bar's right part below.
    const QScreen *bildschirm = screen();
    const int32_t rechts = btnWeitere ? btnWeitere->mapTo(this, QPoint(0, 0)).x() : 0;
    if (bildschirm && bildschirm->geometry().width() < 1000 &&
        bildschirm->geometry().width() < rechts + 70)
        if (TLabelMaskenEditorCtrl *s = st())
            s->setzeumaufklein(this, 0, rechts);
}

bool TMaskenEditor::platzhalterAbgelegt(const QMimeData *daten, int32_t x, int32_t y)
{
    TLabelMaskenEditorCtrl *s = st();
    const int32_t index = TPlatzhalterListe::abgelegteZeile(daten);
    if (!s || index < 0)
        return false;
    const QStringList liste = PlatzhalterListe->eintraege();
    const bool ok = index < liste.size() && !TPlatzhalterListe::istUeberschrift(liste[index]);
    if (!ok || !s->CreatePlatzhalter(x, y, liste, index))
        return false;
    BlattAnsicht->update();
    return true;
}

void TMaskenEditor::SetGeaendertVermerk(bool b)
{
    const QString t = b ? Sprachtext(QStringLiteral("Geändert")) : QString();
    if (lGeandert->text() != t)
        lGeandert->setText(t);
}

void TMaskenEditor::ShowVorlageHinweis()
{
    panelVorlageHinweis->setFixedWidth(360 * std::max(1, logicalDpiX()) / 96);
    designer::zeigeVorlageHinweis(panelVorlageHinweis, 10, 10);
}

bool TMaskenEditor::LabelNeuLaden()
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s)
        return false;
    s->LoescheMarkierung();
    s->LeereBlatt();
    PlatzhalterListe->setzeEintraege({});
    PlatzhalterListe->hide();
    if (!s->setWerteAndPaintLabelBlatt(*blatt_)) {
        oMessages().qvFehler(Sprachtext(QStringLiteral("Etikette oder Karte nicht in Datenbank!")));
        return false;
    }
    blatt_->aktzoomprozent = 100;
    zentriere();
    setWindowTitle(s->GetEditorCaption());
    s->LoadLabel();
    return true;
}

void TMaskenEditor::ZoomProzent(double p, int32_t x, int32_t y)
{
    const int32_t rand = 20 * std::max(1, logicalDpiX()) / 96;
    const int32_t text = PanelText->isHidden() ? 0 : PanelText->height();
    if (!designer::zoomeBlatt(*blatt_, BlattAnsicht, p, x, y, rand, text))
        return;
    for (TQvLineal *l : {LinealOben, LinealLinks}) {
        l->Reset();
        l->update();
    }
    LabelZoom->setText(QLocale(QLocale::German).toString(p, 'f', 0));
    BlattAnsicht->update();
}

// ---- panel records

void TMaskenEditor::DatenInForm(const TMaskenEditorDatenRec &r)
{
    TLabelMaskenEditorCtrl *s = st();
    const bool alt = s ? s->ChangeGesperrt() : false;
    if (s)
        s->SetChangeGesperrt(true);
    {
        const QSignalBlocker b(eText);
        eText->setText(r.eText);
    }
    etextfeld->setPlainText(r.eTextfeld);
    eSGroesse->SetValue(r.eSGroesse);
    eHoehe->SetValue(r.eHoehe);
    ebreite->SetValue(r.eBreite);
    eOben->SetValue(r.eOben);
    eLinks->SetValue(r.eLinks);
    eHoeheProz->SetValue(r.eHoeheProz);
    eBreiteProz->SetValue(r.eBreiteProz);
    ewinkel->SetValue(r.eWinkel);
    eLinie->SetValue(r.eLinie);
    setzeFarbe(PanelFarbeVoll, r.FarbeVoll);
    setzeFarbe(panelFarbeUmriss, r.FarbeUmriss);
    checkTransparent->setChecked(r.Transparent);
    eStyle->setCurrentIndex(r.eStyle);
    const int i = eSchriftbox->findText(r.Schrift, Qt::MatchFixedString);
    if (i >= 0)
        eSchriftbox->setCurrentIndex(i);
    const bool fett = r.Schrifttyp & fsBold, kursiv = r.Schrifttyp & fsItalic;
    eSchrifttyp->setCurrentIndex(fett && kursiv ? 3 : kursiv ? 2 : fett ? 1 : 0);
    checkSpezial->setChecked(r.Spezial);
    internDSNummer = r.eDSNummer;
    internFormat = r.eFormat;
    internHoriz = r.eHoriz;
    internVertikal = r.eVertikal;
    internSpezial1 = r.eSpezial1;
    internSpezial2 = r.eSpezial2;
    internSpezial3 = r.eSpezial3;
    if (s)
        s->SetChangeGesperrt(alt);
}

void TMaskenEditor::DatenAusform(TMaskenEditorDatenRec &r)
{
    r.eText = eText->text();
    r.eTextfeld = etextfeld->toPlainText();
    r.eSGroesse = zahlwert(eSGroesse);
    r.eHoehe = zahlwert(eHoehe);
    r.eBreite = zahlwert(ebreite);
    r.eOben = zahlwert(eOben);
    r.eLinks = zahlwert(eLinks);
    r.eHoeheProz = zahlwert(eHoeheProz);
    r.eBreiteProz = zahlwert(eBreiteProz);
    r.eWinkel = zahlwert(ewinkel);
    r.eLinie = zahlwert(eLinie);
    r.FarbeVoll = farbeVon(PanelFarbeVoll);
    r.FarbeUmriss = farbeVon(panelFarbeUmriss);
    r.FarbeVollWidth = PanelFarbeVoll->width();
    r.Transparent = checkTransparent->isChecked();
    r.eStyle = eStyle->currentIndex();
    r.Schrift = eSchriftbox->currentText();
    switch (eSchrifttyp->currentIndex()) {
    case 0:
        r.Schrifttyp = 0;
        break;
    case 1:
        r.Schrifttyp = fsBold;
        break;
    case 2:
        r.Schrifttyp = fsItalic;
        break;
    case 3:
        r.Schrifttyp = fsBold | fsItalic;
        break;
    default:
        break;
    }
    r.Spezial = checkSpezial->isChecked();
    r.eDSNummer = internDSNummer;
    r.eFormat = internFormat;
    r.eHoriz = internHoriz;
    r.eVertikal = internVertikal;
    r.eSpezial1 = double(internSpezial1);
    r.eSpezial2 = double(internSpezial2);
    r.eSpezial3 = double(internSpezial3);
}

namespace klassisch {

struct LeistenBindung
{
    bool TMaskenEditorVisuRec::*flag;
    bool sichtbar;
    QWidget *ziel;
};

std::vector<LeistenBindung> leistenBindungen(TMaskenEditor &f)
{
    using R = TMaskenEditorVisuRec;
    return {
        {&R::eWinkel_en, false, f.ewinkel},
        {&R::btnOptionen_en, false, f.btnOptionen},
        {&R::PanelTextfeld_en, false, f.paneltextfeld},
        {&R::PanelText_en, false, f.PanelText},
        {&R::CheckTransparent_en, false, f.checkTransparent},
        {&R::eStyle_en, false, f.eStyle},
        {&R::btnFarbeVoll_en, false, f.btnFarbeVoll},
        {&R::btnFarbeUmriss_en, false, f.btnFarbeUmriss},
        {&R::eLinie_en, false, f.eLinie},
        {&R::eHoeheproz_en, false, f.eHoeheProz},
        {&R::eBreiteProz_en, false, f.eBreiteProz},
        {&R::eHoehe_en, false, f.eHoehe},
        {&R::eBreite_en, false, f.ebreite},
        {&R::eOben_en, false, f.eOben},
        {&R::eLinks_en, false, f.eLinks},
        {&R::btnZuweisen_en, false, f.btnZuweisen},
        {&R::btnWinkel_en, false, f.btnWinkel},
        {&R::eSchriftbox_en, false, f.eSchriftbox},
        {&R::eSchrifttyp_en, false, f.eSchrifttyp},
        {&R::eSGroesse_en, false, f.eSGroesse},
        {&R::lSGroesse_en, false, f.lSGroesse},
        {&R::CheckSpezial_en, false, f.checkSpezial},
        {&R::StatusZeile_vis, true, f.Statuszeile},
        {&R::eStyle_vis, true, f.eStyle},
        {&R::btnFarbeVoll_vis, true, f.btnFarbeVoll},
        {&R::panelFarbeVollUntergrund_vis, true, f.PanelFarbeVoll},
        {&R::btnFarbeUmriss_vis, true, f.btnFarbeUmriss},
        {&R::panelFarbeUmrissUntergrund_vis, true, f.panelFarbeUmriss},
        {&R::eLinie_vis, true, f.eLinie},
        {&R::eHoeheproz_vis, true, f.eHoeheProz},
        {&R::eBreiteProz_vis, true, f.eBreiteProz},
        {&R::eBreite_vis, true, f.ebreite},
        {&R::eHoehe_vis, true, f.eHoehe},
        {&R::eSGroesse_vis, true, f.eSGroesse},
        {&R::lSGroesse_vis, true, f.lSGroesse},
        {&R::PanelText_vis, true, f.PanelText},
        {&R::PanelTextfeld_vis, true, f.paneltextfeld},
        {&R::eText_vis, true, f.eText},
        {&R::eTextfeld_vis, true, f.etextfeld},
    };
}

} // namespace klassisch

void TMaskenEditor::UpdateVisu(const TMaskenEditorVisuRec &r)
{
    for (const LeistenBindung &b : leistenBindungen(*this)) {
        const bool v = r.*b.flag;
        if (b.sichtbar) {
            if (b.ziel->isHidden() == v)
                b.ziel->setVisible(v);
        } else if (b.ziel->isEnabled() != v) {
            b.ziel->setEnabled(v);
        }
    }
    if (PlatzhalterListe->isHidden() == r.platzhalter_vis)
        PlatzhalterListe->setVisible(r.platzhalter_vis);
    if (LinealOben->isHidden() == r.Lineal_vis)
        for (TQvLineal *l : {LinealOben, LinealLinks})
            l->SetVis(r.Lineal_vis, blatt_->LabelBlatt.FFadenkreuz);
    if (checkSpezial->text() != r.CheckSpezial_caption)
        checkSpezial->setText(r.CheckSpezial_caption);
}

void TMaskenEditor::GetVisu(TMaskenEditorVisuRec &r)
{
    r = TMaskenEditorVisuRec{};
    for (const LeistenBindung &b : leistenBindungen(*this))
        r.*b.flag = b.sichtbar ? !b.ziel->isHidden() : b.ziel->isEnabled();
    r.platzhalter_vis = !PlatzhalterListe->isHidden();
    r.Lineal_vis = !LinealOben->isHidden();
    r.CheckSpezial_caption = checkSpezial->text();
}

namespace klassisch {

QAction *menuePunkt(TMaskenEditor &f, const char *name)
{
    return f.MainMenu1->findChild<QAction *>(QString::fromLatin1(name),
                                             Qt::FindChildrenRecursively);
}

} // namespace klassisch

void TMaskenEditor::UpdateMenu(const TMaskenEditorMenuRec &r)
{
#define QD3_MENU(S, F)                                                                             \
    if (QAction *a = menuePunkt(*this, #F))                                                        \
        a->setEnabled(r.F);
    QD_MENU_FLAGS(QD3_MENU)
#undef QD3_MENU
}

void TMaskenEditor::GetMenu(TMaskenEditorMenuRec &r)
{
    r = TMaskenEditorMenuRec{};
#define QD3_MENU(S, F)                                                                             \
    if (QAction *a = menuePunkt(*this, #F))                                                        \
        r.F = a->isEnabled();
    QD_MENU_FLAGS(QD3_MENU)
#undef QD3_MENU
}

// ---------------------------------------------------------------- adaptor

TLabelMaskenEditorQD3Ctrl::TLabelMaskenEditorQD3Ctrl(TLabelMaskenEditorCtrl *ctrl)
    : aowner(ctrl ? ctrl->aOwner : nullptr), Ctrl(ctrl), vonForm(ctrl ? ctrl->vonForm : nullptr)
{
}

TLabelMaskenEditorQD3Ctrl::~TLabelMaskenEditorQD3Ctrl() = default;

bool TLabelMaskenEditorQD3Ctrl::Execute()
{
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute in"));
    if (!Editor) {
        QString fehler;
        Editor = std::make_unique<TMaskenEditor>(aowner, this, fehler);
        if (!Editor->Maskeditorinitok) {
            Editor.reset();
            oMessages().qvFehler(fehler);
            qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute out"));
            return false;
        }
        Editor->Blatt().Panel = &Ctrl->Panel;
    }
    Ctrl->InitVisu();
    if (vonForm) {
        if (vonForm->isMaximized()) {
            Editor->move(0, 0);
            Editor->setWindowState(Editor->windowState() | Qt::WindowMaximized);
        } else {
            Editor->setGeometry(vonForm->geometry());
        }
    }
    TQvBlatt &b = Editor->Blatt();
    b.EnableEingabe(Ctrl->Panel);
    b.InEigenschaften(Ctrl->Panel);
    Ctrl->LoadLabel();
    Ctrl->FuegeVorlageEinWennLeer();
    Editor->ShowTransparentModal();
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute out"));
    return true;
}

QMenuBar *TLabelMaskenEditorQD3Ctrl::Hauptmenue() const
{
    return Editor ? Editor->MainMenu1 : nullptr;
}

QWidget *TLabelMaskenEditorQD3Ctrl::Hauptpanel() const
{
    return Editor ? Editor->panelUntergrund : nullptr;
}

TQvBlatt *TLabelMaskenEditorQD3Ctrl::Blattcontainer() const
{
    return Editor ? &Editor->Blatt() : nullptr;
}

TQvEtik *TLabelMaskenEditorQD3Ctrl::GetLabelblatt() const
{
    return Editor ? &Editor->Blatt().LabelBlatt : nullptr;
}

void TLabelMaskenEditorQD3Ctrl::DatenInForm(const TMaskenEditorDatenRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->DatenInForm(aRec);
    else if (Editor)
        Editor->DatenInForm(aRec);
}

void TLabelMaskenEditorQD3Ctrl::DatenAusForm(TMaskenEditorDatenRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->DatenAusform(aRec);
    else if (Editor)
        Editor->DatenAusform(aRec);
}

void TLabelMaskenEditorQD3Ctrl::UpdateVisu(const TMaskenEditorVisuRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->UpdateVisu(aRec);
    else if (Editor)
        Editor->UpdateVisu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::GetVisu(TMaskenEditorVisuRec &aRec)
{
    aRec = TMaskenEditorVisuRec{};
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->GetVisu(aRec);
    else if (Editor)
        Editor->GetVisu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::UpdateMenu(const TMaskenEditorMenuRec &aRec)
{
    if (Editor)
        Editor->UpdateMenu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::GetMenu(TMaskenEditorMenuRec &aRec)
{
    aRec = TMaskenEditorMenuRec{};
    if (Editor)
        Editor->GetMenu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::SetGeaendertVermerk(bool b)
{
    if (Editor)
        Editor->SetGeaendertVermerk(b);
}

void TLabelMaskenEditorQD3Ctrl::ShowVorlageHinweis()
{
    if (Editor)
        Editor->ShowVorlageHinweis();
}

void TLabelMaskenEditorQD3Ctrl::LabelNeuLaden()
{
    if (Editor)
        Editor->LabelNeuLaden();
}

void TLabelMaskenEditorQD3Ctrl::DeaktiviereActiveControl()
{
    if (Editor)
        Editor->DeaktiviereActiveControl();
}

void TLabelMaskenEditorQD3Ctrl::NachEingabeGitter()
{
    if (Editor)
        Editor->NachEingabeGitter();
}

void TLabelMaskenEditorQD3Ctrl::ResetToolPanel()
{
    if (Editor)
        Editor->ShowPanel(0);
}

QWidget *TLabelMaskenEditorQD3Ctrl::MEGetAktiveControl() const
{
    return Editor ? Editor->focusWidget() : nullptr;
}

void TLabelMaskenEditorQD3Ctrl::ZoomProzent(double prozent, int32_t x, int32_t y)
{
    if (Editor)
        Editor->ZoomProzent(prozent, x, y);
}

bool TLabelMaskenEditorQD3Ctrl::HilfslinienAnzeigen()
{
    if (!Editor)
        return false;
    const bool an = Ctrl->HilfslinienAnzeigen(Editor->Blatt());
    if (Editor->mmAnzeigen)
        Editor->mmAnzeigen->setChecked(an);
    return an;
}

void TLabelMaskenEditorQD3Ctrl::StartEigenschaften(uint8_t tabnr)
{
    if (LabelMaskenEigenschaftenCtrl)
        return;
    auto dlg = std::make_unique<TLabelMaskenEigenschaftenCtrl>(aowner, Ctrl, tabnr);
    LabelMaskenEigenschaftenCtrl = dlg.get();
    try {
        dlg->Execute();
    } catch (const std::exception &e) {
        qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.StartEigenschaften: ") +
                          QString::fromLocal8Bit(e.what()));
    }
    dlg.reset();
    LabelMaskenEigenschaftenCtrl = nullptr;
    Ctrl->AktElementInEigenschaften();
    if (Editor)
        Editor->BlattAnsicht->update();
}

void TLabelMaskenEditorQD3Ctrl::Druckereinrichtung()
{
    qdprint::oPrintSS().DoPrintSetupDialog();
}

void TLabelMaskenEditorQD3Ctrl::VerschiebeAktElement(int32_t dx, int32_t dy)
{
    if (!Editor)
        return;
    // The state owner moves the current element, else the marked group.
    Ctrl->VerschiebeAktElement(dx, dy);
    Editor->BlattAnsicht->update();
}

} // namespace qdlabel
