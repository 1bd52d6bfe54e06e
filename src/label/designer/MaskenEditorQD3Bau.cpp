// The classic editor window: building its tool bar, fly-outs, sheet area, property bar,
// status line, main menu and pop-ups.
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
#include "label/designer/QvBlattAnsicht.h"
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
using designer::flaeche;
using designer::setzeFarbe;
using designer::zahlWert;

namespace klassisch {

// The object name is what finds a button again later: baueWerkzeuge looks up TBSpeichern and
// TBKreuz by it, so a renamed button loses its wiring without any compile error. The caption is
// read as UTF-8 because it may hold umlauts, and it goes through Sprachtext. The tag is stored as
// the dynamic property "Tag"; the click handlers in this class capture their own copy of the
// number and do not read the property.
QToolButton *werkzeug(QWidget *parent, const char *name, const char *text, int32_t tag)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(Sprachtext(QString::fromUtf8(text)));
    b->setProperty("Tag", tag);
    return b;
}

// The picture mask also sets the width: the longer of laenge and the mask counts as the number of
// digits. For "###.##" with laenge 6 that is six eights in the field's font plus 10 pixels. It is
// a minimum, so a layout may still make the field wider.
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

// A null hint leaves the button without a tool tip; an empty text is used for buttons such as
// btnWinkel and the two colour buttons.
QPushButton *taste(QWidget *parent, const char *name, const char *text, const char *hint)
{
    auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (hint)
        b->setToolTip(Sprachtext(QString::fromUtf8(hint)));
    return b;
}

// The menu owns the new action. Nothing is connected here: the caller wires the returned action,
// either directly or through the helpers an, tag and haken in baueMenue.
QAction *punkt(QMenu *m, const char *name, const char *text)
{
    QAction *a = m->addAction(Sprachtext(QString::fromUtf8(text)));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace klassisch

using namespace klassisch;

// Builds the window from top to bottom, and the order matters. blatt_ must already exist, because
// baueBlattflaeche dereferences it. baueBlattflaeche must run before baueLeiste, which connects a
// signal of eText, a field that is created with the sheet area and not with the bar.
void TMaskenEditor::baue()
{
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    aussen->setMenuBar(MainMenu1);

    auto *mitte = new QHBoxLayout;
    baueWerkzeuge(mitte);
    baueBlattflaeche(mitte);
    // The stretch of 1 gives spare height to the sheet area; PanelUnten below has no stretch and
    // keeps the height it needs.
    aussen->addLayout(mitte, 1);

    PanelUnten = flaeche(this, "PanelUnten");
    auto *pu = new QVBoxLayout(PanelUnten);
    pu->setContentsMargins(0, 0, 0, 0);
    // The member must be set before baueLeiste runs: that method builds into its parameter but
    // searches Eigenschaftsleiste itself for the controls whose events it filters.
    Eigenschaftsleiste = flaeche(PanelUnten, "Eigenschaftsleiste");
    baueLeiste(Eigenschaftsleiste);
    pu->addWidget(Eigenschaftsleiste);
    baueStatuszeile(PanelUnten);
    // baueStatuszeile creates the line as a child of PanelUnten but puts it in no layout, so that
    // is done here.
    pu->addWidget(Statuszeile);
    aussen->addWidget(PanelUnten);
    baueMenues(true);
}

// The tool bar on the left and its fly-outs.
void TMaskenEditor::baueWerkzeuge(QHBoxLayout *mitte)
{
    ToolsUntergrund = flaeche(this, "ToolsUntergrund");
    auto *tl = new QVBoxLayout(ToolsUntergrund);
    MaskenTools = flaeche(ToolsUntergrund, "MaskenTools");
    auto *ml = new QVBoxLayout(MaskenTools);
    // Tag 0 marks a button that takes no part in the common tool handling; TBSpeichern gets its
    // own handler after the loop.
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
        // The form sees the button's events first, in its eventFilter.
        b->installEventFilter(this);
        // These three tags stand for groups and open a fly-out; the other nonzero tags go straight
        // to ToolBClick. A click on texttoolb calls ShowPanel(610), and the matching panel carries
        // the tag 222610; its button TBText then calls ToolBClick(611). The tag is copied into the
        // handler because t refers to a table that is gone when this method returns.
        if (t.tag == 610 || t.tag == 620 || t.tag == 670)
            connect(b, &QToolButton::clicked, this, [this, tag = t.tag] { ShowPanel(tag); });
        else if (t.tag != 0)
            connect(b, &QToolButton::clicked, this, [this, tag = t.tag] { ToolBClick(tag); });
    }
    // st() is asked at the moment of the click, not while building, and may give null; the click
    // then does nothing. The other handlers that use st() follow the same pattern.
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
        // The fly-out is a child of the form but sits in no layout, so showing or hiding it does
        // not shift the other widgets, and its position has to be set by whoever shows it.
        QWidget *p = flaeche(this, name);
        p->setProperty("Tag", 222000 + tag);
        auto *l = new QHBoxLayout(p);
        for (const auto &[n, hint, t] : k) {
            QToolButton *b = werkzeug(p, n, hint, t);
            b->setToolTip(Sprachtext(QString::fromUtf8(hint)));
            // The init capture copies the number out of the initializer list, whose elements no
            // longer exist when the button is clicked.
            connect(b, &QToolButton::clicked, this, [this, t = t] { ToolBClick(t); });
            l->addWidget(b);
        }
        p->hide();
        return p;
    };
    // The tags of the three fly-outs appear again in the Werkzeuge and Ansicht menus of baueMenue,
    // so that button and menu entry reach ToolBClick with the same number. A tag changed here must
    // be changed there too.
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
}

// The sheet with its rulers, the template note, the placeholder list and the text panels.
void TMaskenEditor::baueBlattflaeche(QHBoxLayout *mitte)
{
    panelUntergrund = flaeche(this, "panelUntergrund");
    auto *ul = new QVBoxLayout(panelUntergrund);
    ul->setContentsMargins(0, 0, 0, 0);
    // release() ends the smart pointer's ownership, since a Qt parent deletes its children;
    // without it the view would be destroyed at the end of this statement. The view is tied to
    // *blatt_, so that sheet must be there first.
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
        // One small font for both rulers, derived from the left one so that family and style stay
        // those of the widget.
        QFont klein = LinealLinks->font();
        klein.setPointSize(7);
        for (TQvLineal *l : {LinealOben, LinealLinks}) {
            l->setFont(klein);
            // A plain pointer, not ownership: if blatt_ were ever given another sheet, both rulers
            // would need the new pointer as well. The next assignment is the reason why
            // BlattAnsicht is created before the rulers are set up.
            l->Blatt = blatt_.get();
            l->BlattWidget = BlattAnsicht;
            l->hide();
        }
    }
    auto *gitter = new QGridLayout;
    gitter->setContentsMargins(0, 0, 0, 0);
    gitter->setSpacing(0);
    // The corner cell (0, 0) stays empty. Hidden widgets take no room in a grid and the spacing is
    // 0, so the sheet fills the whole area while both rulers are off.
    gitter->addWidget(LinealOben, 0, 1);
    gitter->addWidget(LinealLinks, 1, 0);
    gitter->addWidget(BlattAnsicht, 1, 1);
    ul->addLayout(gitter, 1);
    panelVorlageHinweis = flaeche(panelUntergrund, "panelVorlageHinweis");
    designer::baueVorlageHinweis(panelVorlageHinweis, "Label8");
    // The parent given here is temporary. The list is added to mitte at the end, and when baue
    // puts mitte into the form's layout, Qt makes the list a child of the form.
    PlatzhalterListe = new TPlatzhalterListe(panelUntergrund);
    PlatzhalterListe->hide();
    // The panel under the sheet in which a text or a text field is typed.
    const auto textPanel = [&](const char *name, QWidget *feld, const char *feldName) {
        QWidget *p = flaeche(panelUntergrund, name);
        auto *l = new QHBoxLayout(p);
        l->addWidget(new QLabel(Sprachtext(QStringLiteral("Text:")), p));
        // The field was created without a parent because its panel did not exist yet; from here on
        // the panel owns it.
        feld->setParent(p);
        feld->setObjectName(QString::fromLatin1(feldName));
        l->addWidget(feld);
        return p;
    };
    eText = new TqvEdit;
    PanelText = textPanel("PanelText", eText, "eText");
    etextfeld = new QPlainTextEdit;
    paneltextfeld = textPanel("paneltextfeld", etextfeld, "etextfeld");
    // Both panels share one strip (see designer::gibTextzeileRaum).
    QWidget *textzeile = flaeche(panelUntergrund, "paneltexte");
    auto *tz = new QVBoxLayout(textzeile);
    tz->setContentsMargins(0, 0, 0, 0);
    tz->setSpacing(0);
    tz->addWidget(PanelText);
    tz->addWidget(paneltextfeld);
    // The stretch takes up the rest of the strip, so that a visible panel stays at its top edge.
    tz->addStretch(1);
    designer::gibTextzeileRaum(textzeile, PanelText, paneltextfeld, etextfeld);
    ul->addWidget(textzeile);
    // Only a text or text field shows its panel.
    PanelText->hide();
    paneltextfeld->hide();
    // The sheet area takes the spare width; the placeholder list to its right has no stretch and
    // leaves the row entirely while it is hidden.
    mitte->addWidget(panelUntergrund, 1);
    mitte->addWidget(PlatzhalterListe);
}

// LabelZoom, Labelx, Labely and lGeandert are kept as members and start empty, since this method
// sets no values in them. The fixed captions between them need no member.
void TMaskenEditor::baueStatuszeile(QWidget *unten)
{
    Statuszeile = flaeche(unten, "Statuszeile");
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
        // The stretch pushes lGeandert to the right end of the line.
        l->addStretch();
        l->addWidget(lGeandert);
    }
}

// Creates the controls, lays them out in two rows and only then connects them. Filling a combo box
// moves its current index from -1 to 0 and emits currentIndexChanged; with the connections made
// last, building the bar does not mark any property as changed.
void TMaskenEditor::baueLeiste(QWidget *leiste)
{
    auto *l = new QVBoxLayout(leiste);
    l->setSpacing(2);
    eLinks = zahlfeld(leiste, "eLinks", "linke obere Objektecke", "###.###", 7);
    eOben = zahlfeld(leiste, "eOben", "linke obere Objektecke", "###.###", 7);
    ebreite = zahlfeld(leiste, "ebreite", "Objektbreite", "###.###", 7);
    eHoehe = zahlfeld(leiste, "eHoehe", "Objekthöhe", "###.###", 7);
    // The percent fields and the size fields ebreite and eHoehe drive each other; see prozent and
    // groesse below.
    eBreiteProz = zahlfeld(leiste, "eBreiteProz", "Skalierungsfaktor Breite", "####.##", 7);
    eHoeheProz = zahlfeld(leiste, "eHoeheProz", "Skalierungsfaktor Höhe", "####.##", 7);
    ewinkel = zahlfeld(leiste, "ewinkel", "Drehwinkel", "###.##", 6);
    btnWinkel = taste(leiste, "btnWinkel", "", "Drehwinkel");
    eLinie = zahlfeld(leiste, "eLinie", "Stiftstärke", "##.###", 6);
    // Kept as a member because FormResize hides the caption together with its number field.
    lSGroesse = new QLabel(Sprachtext(QStringLiteral("Schriftgröße:")), leiste);
    lSGroesse->setObjectName(QStringLiteral("lSGroesse"));
    eSGroesse = zahlfeld(leiste, "eSGroesse", "", "##.##", 5);
    panelFarbeUmriss = flaeche(leiste, "panelFarbeUmriss");
    PanelFarbeVoll = flaeche(leiste, "PanelFarbeVoll");
    // A plain child widget shows its parent's background. Filling its own background lets each of
    // these squares show the colour of its own palette next to its colour button.
    for (QWidget *w : {panelFarbeUmriss, PanelFarbeVoll}) {
        w->setAutoFillBackground(true);
        w->setFixedSize(16, 16);
    }
    btnFarbeUmriss = taste(leiste, "btnFarbeUmriss", "", "Stiftfarbe");
    btnFarbeVoll = taste(leiste, "btnFarbeVoll", "", "Farbe der Füllung");
    eStyle = new QComboBox(leiste);
    eStyle->setObjectName(QStringLiteral("eStyle"));
    eStyle->setToolTip(Sprachtext(QStringLiteral("Stifteigenschaften")));
    // The visible texts pass through Sprachtext and may differ with the language, so a style
    // should be identified by its position in the list, not by its wording. The same goes for
    // eSchrifttyp.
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
    // Starts disabled, as there is no change to assign yet.
    btnZuweisen->setEnabled(false);
    btnZuweisen->setDefault(true);
    btnWeitere = taste(leiste, "btnWeitere", "weitere...", "weitere Objektwerte ändern");
    btnOptionen = taste(leiste, "btnOptionen", "Optionen", "weitere Objektwerte ändern");
    // Two rows: the numbers with their full pictures do not fit one row of a usual window.
    auto *zeile1 = new QHBoxLayout;
    auto *zeile2 = new QHBoxLayout;
    l->addLayout(zeile1);
    l->addLayout(zeile2);
    // The list type is spelled out because the controls are pointers to different classes, from
    // which a bare braced list could not deduce a common type.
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
    // This must come after the last control has been created: findChildren takes what exists now,
    // including nested children, and a control added later would escape the form's eventFilter.
    for (QWidget *w : Eigenschaftsleiste->findChildren<QWidget *>())
        w->installEventFilter(this);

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
        // Turns a percentage into a size, based on the original size that the controller holds.
        // With an original width of 80, typing 50 in eBreiteProz puts 80 * 50 / 100 = 40 into
        // ebreite. While the lock is set the fields are being written by code, and the change is
        // ignored.
        TLabelMaskenEditorCtrl *s = st();
        if (!s || s->ChangeGesperrt())
            return;
        // Writing the target emits its textChanged, which leads to groesse. Without the lock,
        // groesse would write the percentage back into the field the user is still typing in.
        s->SetChangeGesperrt(true);
        ziel->SetValue((breite ? s->get_OrigBreite_() : s->get_OrigHoehe_()) * zahlWert(quelle) /
                       100);
        s->SetChangeGesperrt(false);
        // Called here because groesse returned early under the lock and did not do it. The lock
        // has to be off again by now, so that later input is accepted.
        CheckUebernahme();
    };
    // The handler takes its own copy of the local lambda prozent, which would otherwise be gone
    // after this method; the fields are members and are reached through this.
    connect(eBreiteProz, &QLineEdit::textChanged, this,
            [=, this] { prozent(eBreiteProz, ebreite, true); });
    connect(eHoeheProz, &QLineEdit::textChanged, this,
            [=, this] { prozent(eHoeheProz, eHoehe, false); });
    // The way back from prozent, with the same lock for the same reason. With an original width of
    // 80, a width of 40 gives 40 * 100 / 80 = 50 percent.
    auto groesse = [this](TqvEdit *quelle, TqvEdit *ziel, bool breite) {
        TLabelMaskenEditorCtrl *s = st();
        if (!s || s->ChangeGesperrt())
            return;
        const double ref = breite ? s->get_OrigBreite_() : s->get_OrigHoehe_();
        // An original size of 0 has no percentage. Leaving here avoids the division, keeps the
        // percent field as it is and skips CheckUebernahme.
        if (ref == 0)
            return;
        s->SetChangeGesperrt(true);
        ziel->SetValue(zahlWert(quelle) * 100 / ref);
        s->SetChangeGesperrt(false);
        CheckUebernahme();
    };
    connect(ebreite, &QLineEdit::textChanged, this,
            [=, this] { groesse(ebreite, eBreiteProz, true); });
    connect(eHoehe, &QLineEdit::textChanged, this,
            [=, this] { groesse(eHoehe, eHoeheProz, false); });
    // Builds a handler that records through the given setter that one property was changed, and
    // then calls CheckUebernahme. Changes made under the lock are not recorded, so fields that
    // code fills with the lock set do not count as user input. The handler takes no arguments; Qt
    // drops those of the signal.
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
    // clicked comes from the user's action and not from setChecked, so setting the box from code
    // leaves the property unmarked. currentIndexChanged and textChanged, used for the other
    // controls, fire for both.
    connect(checkTransparent, &QCheckBox::clicked, this,
            frei(&TLabelMaskenEditorCtrl::SetTransparentChanged));
    // Unlike frei, this handler does not ask for the lock: the setter for font size, font or font
    // style is called even when code changes the control while the lock is set. CheckUebernahme
    // runs here even if st() gives null.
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
    // The position has no partner field and no change flag of its own here; CheckUebernahme is all
    // that follows.
    connect(eLinks, &QLineEdit::textChanged, this, [this] { CheckUebernahme(); });
    connect(eOben, &QLineEdit::textChanged, this, [this] { CheckUebernahme(); });
    // The lock keeps the number fields from reacting to one another if CheckSpezial writes to
    // them. A std::exception is caught and traced so that the lock is still released afterwards;
    // if it stayed set, later input in the size, percent and line fields would be ignored.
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
    // The typed text skips the "Zuweisen" step: each change goes directly to eTextChange with the
    // current sheet.
    connect(eText, &QLineEdit::textChanged, this, [this] {
        if (st())
            st()->eTextChange(*blatt_);
    });
}

// Menu entries take one of three routes: an runs a call on the controller from st(), tag sends a
// tool number to ToolBClick, and the rest is connected to the form or to Ctrl directly. Ctrl is
// used without a null check, so it must be set before an entry can be chosen.
void TMaskenEditor::baueMenue()
{
    // Wires an action to a call on the controller and returns the action. The controller is
    // fetched at the click; if there is none, the entry does nothing. f is held by value, so the
    // handler does not depend on this method's locals.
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
    // The same tag as the button tbDruck, so both start printing by the same path.
    tag(label, "mmDrucken", "&Drucken", 694);
    QMenu *einr = label->addMenu(Sprachtext(QStringLiteral("Dr&uckereinrichtung")));
    connect(punkt(einr, "mmDrucker", "Drucker"), &QAction::triggered, this,
            [this] { Ctrl->Druckereinrichtung(); });
    an(punkt(einr, "mmBlattausrichtung", "Blattausrichtung"), [](auto &s) { s.EingabeGitter(); });
    an(punkt(label, "mmDruckvorschau", "Druckvorschau"),
       [this](auto &s) { s.DruckVorschau(*blatt_); });
    // close() sends the form a close event, so whatever its closeEvent decides also applies to
    // this entry.
    connect(punkt(label, "mmBeenden", "&Beenden"), &QAction::triggered, this, [this] { close(); });

    QMenu *bearb = MainMenu1->addMenu(Sprachtext(QStringLiteral("  &Bearbeiten  ")));
    an(punkt(bearb, "mmAusschneiden", "&Ausschneiden"), [](auto &s) { s.Ausschneiden(); });
    an(punkt(bearb, "mmKopieren", "Ko&pieren"), [](auto &s) { s.Kopieren(); });
    an(punkt(bearb, "mmEinfgen", "Ei&nfügen"), [](auto &s) { s.Einfuegen(); });
    an(punkt(bearb, "mmLschen", "&Löschen"), [](auto &s) { s.Loeschen(); });
    an(punkt(bearb, "mmDuplizieren", "&Duplizieren"), [](auto &s) { s.Duplizieren(); });
    // This tag has no button in the tool bar or the fly-outs; the menu is its way to ToolBClick
    // here.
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
    // Builds a checkable entry whose handler receives the new state. triggered is not emitted by
    // setChecked, so code can bring the tick in line with the actual state without running f.
    auto haken = [&](const char *name, const char *text, std::function<void(bool)> f) {
        QAction *a = punkt(ansicht, name, text);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    // This switches the whole lower panel, so the status line inside it disappears and returns
    // together with the property bar. mmStatuszeile below switches the status line alone.
    mmEigenschaftsleiste = haken("mmEigenschaftsleiste", "&Eigenschaftsleiste",
                                 [this](bool b) { PanelUnten->setVisible(b); });
    mmLineale = haken("mmLineale", "&Lineale", [this](bool b) {
        if (st())
            st()->Lineal_setVisible(b);
    });
    mmFadenkreuz = haken("mmFadenkreuz", "&Fadenkreuz", [this](bool b) {
        setzeFadenkreuz(b);
        BlattAnsicht->update();
    });
    // The grid is a flag of the sheet itself, not of the view, so the view has to be told to
    // repaint before the change can be seen.
    mmGitter = haken("mmGitter", "&Gitter", [this](bool b) {
        blatt_->LabelBlatt.FGitter = b;
        BlattAnsicht->update();
    });
    mmStatuszeile =
        haken("mmStatuszeile", "&Statuszeile", [this](bool b) { Statuszeile->setVisible(b); });
    QMenu *hl = ansicht->addMenu(Sprachtext(QStringLiteral("Hilfslinien")));
    mmAnzeigen = punkt(hl, "mmAnzeigen", "Anzeigen");
    mmAnzeigen->setCheckable(true);
    // The ticked state is not passed on: HilfslinienAnzeigen is called without it.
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
    // Puts the cursor into the bar's field if it can be used and otherwise calls
    // StartEigenschaften(1). isVisible is also false when a parent is hidden, so this covers a
    // lower panel switched off in the Ansicht menu as well as eSGroesse hidden by FormResize in a
    // narrow window.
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
    // The name goes to the menu's action, since that action is what stands in the menu bar and
    // what has to be used to hide or disable the menu as a whole.
    text->menuAction()->setObjectName(QStringLiteral("mmText"));
    connect(punkt(text, "mmtextFormatieren", "&Text formatieren..."), &QAction::triggered, this,
            [=, this] { fokusOder(eSGroesse); });

    QMenu *extras = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Ex&tras  ")));
    an(punkt(extras, "mmExtrasOptionen", "&Optionen..."), [](auto &s) { s.EingabeGitter(); });
    // The sheet is repainted only if LogbuchAendern reports true. The string it can fill is not
    // used any further here.
    an(punkt(extras, "mmanderesLogbuch", "anderes Logbuch zuordnen"), [this](auto &s) {
        QString logbuch;
        if (s.LogbuchAendern(*blatt_, logbuch))
            BlattAnsicht->update();
    });
    punkt(extras, "mmSymbolAufloesen", "Symbol auflösen");
    punkt(extras, "mmalsVorlage", "als Vorlage speichern")->setVisible(false);
    an(punkt(extras, "mmVorlageeinfuegen", "Vorlage einfügen"),
       [](auto &s) { s.VorlageEinfuegen(); });
    baueHilfeMenue(true);
}

// FormResize uses the bar's controls without checking them, so baue must have run before the first
// resize event arrives.
void TMaskenEditor::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    FormResize();
}

// Adapts the bar to the window's width: schriftPlatz decides whether the font style and size
// controls and checkSpezial have room.
void TMaskenEditor::FormResize()
{
    // Scales pixel widths from a base of 96 dpi: 96 gives 1.0 and 144 gives 1.5. The lower limit
    // of 1 keeps the factor positive.
    const double f = std::max(1, logicalDpiX()) / 96.0;
    const designer::SchriftPlatz platz = designer::schriftPlatz(*this, width());
    for (QWidget *w : std::initializer_list<QWidget *>{eSchrifttyp, eSGroesse, lSGroesse})
        w->setVisible(platz.schrift);
    // The font box stays visible in both cases but gets narrower when its neighbours are hidden.
    // At 144 dpi it is 105 * 1.5 = 157.5, rounded to 158 pixels, or 90 * 1.5 = 135.
    eSchriftbox->setFixedWidth(int(std::lround((platz.schrift ? 105 : 90) * f)));
    checkSpezial->setVisible(platz.spezial);
}

// The callback makes the same call as btnWeitere and the menu entry mmEigenschaften, so all three
// open the properties alike.
void TMaskenEditor::bauePopups()
{
    baueKontextmenues([this] { Ctrl->StartEigenschaften(2); }, {});
}

} // namespace qdlabel
