// The editor's main menu and its three pop-up menus, and the commands behind them that the
// form carries out itself.
#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "ui/qvBitBtn.h"
#include "base/oMessages.h"
#include "label/designer/AutoVorschau.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/QvLineal.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "platform/windowmessages.h"
#include "projects/dbProjectTabelle.h"
#include "ui/qvEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <initializer_list>

namespace qdlabel {

namespace {

using designer::kSeiteErweitert;
using designer::kSeitePosition;

// Adds one translated entry to m and returns it, so that the caller can connect it or change its
// state. With name nullptr the entry gets no object name, and UpdateMenu, which looks entries up
// by name, cannot reach it.
QAction *eintrag(QMenu *m, const char *name, const char *text)
{
    QAction *a = m->addAction(Sprachtext(QString::fromUtf8(text)));
    if (name)
        a->setObjectName(QString::fromLatin1(name));
    return a;
}

// One tool entry: the caption before translation and the number handed to ToolBClick when the
// entry is chosen.
struct Werkzeug
{
    const char *text;
    int32_t tag;
};

// Menu entries that pick a tool as its button in the tool bar does.
void werkzeuge(TMaskenEditorqd4 *f, QMenu *m, std::initializer_list<Werkzeug> liste)
{
    // The tag is copied into the lambda, because the list is gone by the time an entry is
    // triggered. With f as context the connection ends together with the form.
    for (const Werkzeug &w : liste)
        QObject::connect(eintrag(m, nullptr, w.text), &QAction::triggered, f,
                         [f, tag = w.tag] { f->ToolBClick(tag); });
}

} // namespace

// Builds the menu bar and connects its entries. The object names given here are the keys by which
// UpdateMenu finds an entry, so renaming one cuts it off from its flag. Entries whose check mark
// is set later are kept in members as well. The state owner is read once and its pointer copied
// into the lambdas: Ctrl->Ctrl must exist before this runs and stay the same object as long as the
// menu is used.
void TMaskenEditorqd4::baueMenue()
{
    MainMenu1 = new QMenuBar;
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    // Connects with the form as context and hands the action back, so that the call can be wrapped
    // around eintrag. The functions passed take no argument; the checked flag of triggered is
    // dropped.
    const auto verbinde = [this](QAction *a, auto f) {
        connect(a, &QAction::triggered, this, f);
        return a;
    };

    // A plain action on the bar rather than a menu: a click on it runs the same btnendeClick as
    // the last entry of the label menu.
    mmStartseite = MainMenu1->addAction(Sprachtext(QStringLiteral("  Startseite")));
    mmStartseite->setObjectName(QStringLiteral("mmStartseite"));
    verbinde(mmStartseite, [this] { btnendeClick(); });

    QMenu *label = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Label  ")));
    verbinde(eintrag(label, "mmNeu", "  Neu"), [this] { mmNeuClick(); });
    verbinde(eintrag(label, "mmOeffnen", "  Öffnen..."), [this] { mmOeffnenClick(); });
    verbinde(eintrag(label, "mmSpeichern", "  Speichern"), [this] { mmSpeichernClick(); });
    verbinde(eintrag(label, "neuemNamen1", "  Speichern unter ..."),
             [this] { neuemNamen1Click(); });
    verbinde(eintrag(label, "mmZurcksetzen", "  Zurücksetzen"), [this] { mmZurcksetzenClick(); });
    QAction *alsSymbol = eintrag(label, "mmalsSymbolspeichern", "  als Symbol speichern");
    alsSymbol->setVisible(false);
    werkzeuge(this, label, {{"  Drucken", 694}});
    verbinde(eintrag(label, "mmDruckereinrichtung", "  Druckereinrichtung"),
             [this] { mmDruckereinrichtungClick(); });
    verbinde(eintrag(label, "Druckvorschau1", "  Druckvorschau"),
             [this] { Druckvorschau1Click(); });
    mmBeenden = eintrag(label, "mmBeenden", "Beenden und zur Startseite");
    verbinde(mmBeenden, [this] { btnendeClick(); });

    QMenu *bearbeiten = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Bearbeiten  ")));
    verbinde(eintrag(bearbeiten, "mmAusschneiden", "  Ausschneiden"), [st] { st->Ausschneiden(); });
    verbinde(eintrag(bearbeiten, "mmKopieren", "  Kopieren"), [st] { st->Kopieren(); });
    verbinde(eintrag(bearbeiten, "mmEinfgen", "  Einfügen"), [st] { st->Einfuegen(); });
    verbinde(eintrag(bearbeiten, "mmLschen", "  Löschen"), [st] { st->Loeschen(); });
    verbinde(eintrag(bearbeiten, "mmDuplizieren", "  Duplizieren"), [st] { st->Duplizieren(); });
    verbinde(eintrag(bearbeiten, "Verknpfen1", "  Verknüpfen"), [this] { Ctrl->Verknuepfen(); });
    // Runs through ToolBClick and not directly on the state owner like its neighbours, so it has
    // no object name for UpdateMenu to find.
    werkzeuge(this, bearbeiten, {{"  Alles auswählen", 726}});
    verbinde(eintrag(bearbeiten, "mmEigenschaften", "  Eigenschaften..."),
             [this] { Pages->setCurrentIndex(kSeiteErweitert); });
    // Passes 0 as the kind; the buttons of the panel's options page call the same method with 1 to
    // 3.
    verbinde(eintrag(bearbeiten, "mmOptionen", "  Optionen..."),
             [this, st] { st->ZeigeOptionen(*blatt_, 0); });
    verbinde(eintrag(bearbeiten, "mmAuslagern", "Auswahl als Datei speichern"),
             [this, st] { st->Auslagern(*blatt_); });
    verbinde(eintrag(bearbeiten, "mmEinlagern", "Auswahl aus Datei laden"),
             [this, st] { st->Einlagern(*blatt_); });

    QMenu *werkzeugMenue = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Werkzeuge  ")));
    werkzeuge(this, werkzeugMenue, {{"Wählen", 605}});
    QMenu *text = werkzeugMenue->addMenu(Sprachtext(QStringLiteral("Text")));
    werkzeuge(this, text,
              {{"  normaler Text", 611},
               {"  Text am Kreis", 613},
               {"  Eingabe beim Druck", 612},
               {"  mehrzeiliger Text", 614}});
    QMenu *formen = werkzeugMenue->addMenu(Sprachtext(QStringLiteral("Formen")));
    werkzeuge(this, formen,
              {{"  Linie", 621},
               {"  Rechteck", 622},
               {"  Kreis", 624},
               {"  Spule", 630},
               {"  Polylinie", 623},
               {"  Polygon", 625}});
    werkzeuge(this, werkzeugMenue, {{"Symbole", 641}, {"Bilder", 661}, {"Platzhalter", 681}});

    QMenu *ansicht = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Ansicht  ")));
    // Makes a checkable entry. Qt has already flipped the mark when triggered arrives. The outer
    // lambda works by reference and is used only while the menu is built; the inner one copies the
    // member pointer, because it runs long afterwards.
    auto haken = [&](const char *name, const char *t, void (TMaskenEditorqd4::*f)()) {
        QAction *a = eintrag(ansicht, name, t);
        a->setCheckable(true);
        verbinde(a, [this, f] { (this->*f)(); });
        return a;
    };
    mmEigenschaftsleiste = haken("mmEigenschaftsleiste", "  Eigenschaftsleiste",
                                 &TMaskenEditorqd4::mmEigenschaftsleisteClick);
    mmLineale = haken("mmLineale", "  Lineale", &TMaskenEditorqd4::mmLinealeClick);
    mmFadenkreuz = haken("mmFadenkreuz", "  Fadenkreuz", &TMaskenEditorqd4::mmFadenkreuzClick);
    mmGitter = haken("mmGitter", "  Gitter", &TMaskenEditorqd4::mmGitterClick);
    mmDruckrand = haken("mmdruckrand", "  Druckrand", &TMaskenEditorqd4::mmDruckrandClick);
    mmStatuszeile = haken("mmStatuszeile", "  Statuszeile", &TMaskenEditorqd4::mmStatuszeileClick);
    QMenu *hilfs = ansicht->addMenu(Sprachtext(QStringLiteral("  Hilfslinien")));
    mmAnzeigen = eintrag(hilfs, "mmHilfsLinienAnzeigen", "  Anzeigen");
    mmAnzeigen->setCheckable(true);
    verbinde(mmAnzeigen, [this] { mmHilfsLinienAnzeigenClick(); });
    QMenu *erstellen = hilfs->addMenu(Sprachtext(QStringLiteral("  Erstellen")));
    verbinde(eintrag(erstellen, "mmHilfslinienHorizontal", "  Horizontal"),
             [this] { mmHilfslinienHorizontalClick(); });
    verbinde(eintrag(erstellen, "mmHilfslinienVertikal", "  Vertikal"),
             [this] { mmHilfslinienVertikalClick(); });
    werkzeuge(
        this, ansicht,
        {{"  Zoom +", 671}, {"  Zoom -", 672}, {"  Zoom gesamte Seite", 673}, {"  Zoom 1:1", 674}});

    QMenu *anordnen = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Anordnen  ")));
    verbinde(eintrag(anordnen, "mmPosition", "  Position..."), [this] { mmPositionClick(); });
    // Shares its handler with the rotate button of the panel, which verbindePanel connects.
    verbinde(eintrag(anordnen, "mmDrehen", "  Drehen"), [this] { btnWinkelClick(); });
    verbinde(eintrag(anordnen, "mmHorizontalSpiegeln", "  Horizontal spiegeln"),
             [this] { mmHorizontalspiegelnClick(); });
    verbinde(eintrag(anordnen, "mmVertikalSpiegeln", "  Vertikal spiegeln"),
             [this] { mmVertikalspiegelnClick(); });
    verbinde(eintrag(anordnen, "mmGroesse", "  Größe..."), [this] { mmGroesseClick(); });
    verbinde(eintrag(anordnen, "mmNachvorne", "  Nach vorne"), [st] { st->Nachvorne(); });
    verbinde(eintrag(anordnen, "mmNachhinten", "  Nach hinten"), [st] { st->Nachhinten(); });
    verbinde(eintrag(anordnen, "mmEinsNachvorne", "  Eins nach vorne"),
             [st] { st->EinsNachVorne(); });
    verbinde(eintrag(anordnen, "mmEinsNachhinten", "  Eins nach hinten"),
             [st] { st->EinsNachHinten(); });

    QMenu *textMenue = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Text  ")));
    // The name goes to the action that opens the menu, so that the whole text menu can be found
    // and switched like a single entry.
    textMenue->menuAction()->setObjectName(QStringLiteral("mmText"));
    verbinde(eintrag(textMenue, "mmtextFormatieren", "  Text formatieren..."),
             [this] { mmTextformatierenClick(); });

    QMenu *extras = MainMenu1->addMenu(Sprachtext(QStringLiteral("  Extras  ")));
    verbinde(eintrag(extras, "mmExOptionen", "  Optionen..."), [st] { st->EingabeGitter(); });
    verbinde(eintrag(extras, "mmanderesLogbuch", "  anderes Logbuch zuordnen"),
             [this] { mmanderesLogbuchClick(); });
    verbinde(eintrag(extras, "mmSymbolAufloesen", "  Symbol auflösen"),
             [this] { mmSymbolAufloesenClick(); });
    verbinde(eintrag(extras, "mmVorlageeinfuegen", "  Vorlage einfügen"),
             [this] { mmVorlageeinfuegenClick(); });
    eintrag(extras, "mmalsVorlagespeichern", "  als Vorlage speichern")->setVisible(false);

    baueHilfeMenue(false);

    // These two buttons are looked up by name and run the same handlers as their menu entries.
    // They have to exist before this point: a button that is not found is passed over and gets no
    // connection here.
    if (QPushButton *b = findChild<QPushButton *>(QStringLiteral("btnLBZuordnung")))
        connect(b, &QPushButton::clicked, this, [this] { mmanderesLogbuchClick(); });
    if (QPushButton *b = findChild<QPushButton *>(QStringLiteral("btnVorlageAendern")))
        connect(b, &QPushButton::clicked, this, [this] { mmVorlageeinfuegenClick(); });
}

// The two callbacks do the same as the entries for properties and linking in the edit menu: show
// the extended page, and call Verknuepfen.
void TMaskenEditorqd4::bauePopups()
{
    baueKontextmenues([this] { Pages->setCurrentIndex(kSeiteErweitert); },
                      [this] { Ctrl->Verknuepfen(); });
}

// Opens the pop-up menu that fits what lies under x, y, given in coordinates of BlattAnsicht.
// Where nothing is hit, or the element may not be selected on its own, the sheet's menu opens and
// the selection stays as it is. A placeholder gets PlatzhPopup, another element Objektpopup.
void TMaskenEditorqd4::ZeigePopup(int32_t x, int32_t y)
{
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    QMenu *m = BlattPopup;
    if (TQvShape *el = blatt_->Elemente.FindeGeklicktes(x, y); el && el->EinzelnWaehlbar()) {
        // An element that is already marked keeps the selection, so opening the menu on one of
        // several marked elements leaves the others marked. An unmarked one replaces the
        // selection, and the panel has to follow it.
        if (!el->Markiert()) {
            st.LoescheMarkierung();
            el->SetMarkiert(true);
            st.AktElementInEigenschaften();
        }
        m = dynamic_cast<TQvPlatzhalter *>(el) ? PlatzhPopup : Objektpopup;
    }
    // Redrawn first, so that the new marks show behind the menu. popup returns at once; the chosen
    // entry runs later through its own connection.
    Ctrl->NeuZeichnen();
    m->popup(BlattAnsicht->mapToGlobal(QPoint(x, y)));
}

// Enables and disables entries by the flags of rec. Only the name links the two: a flag
// mmKopieren_en would lose its last three characters and switch the action named mmKopieren. The
// comparison is case-sensitive, and a flag without a matching action is passed over. Before
// baueMenue has run there is nothing to set.
void TMaskenEditorqd4::UpdateMenu(const TMaskenEditorMenuRec &rec)
{
    if (!MainMenu1)
        return;
    const auto setze = [this](const char *feld, bool an) {
        QString name = QString::fromLatin1(feld);
        name.chop(3); // "_en"
        if (auto *a = MainMenu1->findChild<QAction *>(name))
            a->setEnabled(an);
    };
// F serves both as text for the lookup and as the member to read, so name and value cannot drift
// apart.
#define QD_SETZE_MENU(S, F) setze(#F, rec.F);
    QD_MENU_FLAGS(QD_SETZE_MENU)
#undef QD_SETZE_MENU
}

// ---- label menu

void TMaskenEditorqd4::mmNeuClick()
{
    Ctrl->Ctrl->NeuesLabel();
}

void TMaskenEditorqd4::mmOeffnenClick()
{
    Ctrl->Ctrl->LabelOeffnen(*blatt_);
}

void TMaskenEditorqd4::mmSpeichernClick()
{
    // Applies the panel first, so that a value typed but not yet confirmed is saved as well.
    // btnZuweisenClick may decline, for instance while changes are locked; the label is then saved
    // without the panel's values.
    btnZuweisenClick();
    Ctrl->Ctrl->SpeicherLabel(*blatt_);
}

void TMaskenEditorqd4::neuemNamen1Click()
{
    Ctrl->Ctrl->SpeichernUnter(*blatt_);
}

// Goes back to the last saved state after a question; answering no leaves everything as it is. The
// order is data first, then sheet and boxes, then panel and drawing, because each later step shows
// what the earlier one restored.
void TMaskenEditorqd4::mmZurcksetzenClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    if (!oMessages().qvJaNeinFrage(
            Sprachtext(QStringLiteral("Maskeneditor")),
            Sprachtext(QStringLiteral("Sicherheitsabfrage")),
            Sprachtext(QStringLiteral("Zustand nach dem letzten Speichern wiederherstellen?")),
            false))
        return;
    // the state stored last has the logbook and the format stored last
    st->Zuruecksetzen();
    // sheet, format box and logbook panel as a fresh open shows them; the steps stay undoable
    QString fehler;
    // A failure is reported but does not end the method: the state owner has been reset already,
    // so panel and drawing still have to follow it.
    if (!zeigeGespeichertesLabel(fehler))
        LabelMeldung()(Sprachtext(QStringLiteral("Maskeneditor")), fehler);
    st->AktElementInEigenschaften();
    Ctrl->NeuZeichnen();
}

void TMaskenEditorqd4::mmDruckereinrichtungClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    if (!oLabelFkt || !st->dbLabel)
        return;
    // The values in these three locals are not read after the call; the margin below is set from
    // st->dbLabel.
    QString drucker;
    bool hochquer = false;
    int32_t kopien = 1;
    oLabelFkt->GetDruckerSetup(st->dbLabel, drucker, hochquer, kopien);
    // The print margin follows the printer just chosen.
    if (blatt_->LabelBlatt.FDruckrand) {
        // Off and on again: the margin is already shown, and passing through off has it set up
        // anew from the label.
        SetDruckrand(*blatt_, false, st->dbLabel);
        SetDruckrand(*blatt_, true, st->dbLabel);
    }
    BlattAnsicht->update();
}

void TMaskenEditorqd4::Druckvorschau1Click()
{
    Ctrl->Ctrl->DruckVorschau(*blatt_);
}

// ---- arrange, text, extras

void TMaskenEditorqd4::mmSymbolAufloesenClick()
{
    Ctrl->Ctrl->SymbolAufloesen(*blatt_);
    // The undo step is stored after the change, as in the other commands here; a new command that
    // alters the design should keep this order.
    Ctrl->Saveundo();
}

void TMaskenEditorqd4::mmHorizontalspiegelnClick()
{
    spiegleAktElement(AktElementHorizontalSpiegeln);
}

void TMaskenEditorqd4::mmVertikalspiegelnClick()
{
    spiegleAktElement(AktElementVertikalSpiegeln);
}

// Shared body of the two mirror commands, which differ only in the function passed. Without a
// current element it returns before anything is marked as changed, so no empty undo step arises.
void TMaskenEditorqd4::spiegleAktElement(void (*spiegle)(TQvBlatt &))
{
    if (!blatt_->Aktelement())
        return;
    spiegle(*blatt_);
    blatt_->SetGeaendertVermerk(true);
    Ctrl->Saveundo();
    Ctrl->NeuZeichnen();
}

// Puts the focus into the first field that accepts input, left before top. With both disabled
// neither gets it.
void TMaskenEditorqd4::mmPositionClick()
{
    Pages->setCurrentIndex(kSeitePosition);
    if (eLinks->isEnabled())
        eLinks->setFocus();
    else if (eOben->isEnabled())
        eOben->setFocus();
}

void TMaskenEditorqd4::mmGroesseClick()
{
    Pages->setCurrentIndex(kSeitePosition);
    ebreite->setFocus();
}

void TMaskenEditorqd4::mmTextformatierenClick()
{
    Pages->setCurrentIndex(kSeitePosition);
    // Where Ctrl reports eingebettet, the page is brought to the front but the font box does not
    // take the focus.
    if (!Ctrl->eingebettet())
        eSchriftbox->setFocus();
}

void TMaskenEditorqd4::mmanderesLogbuchClick()
{
    QString logbuch;
    // Only the redraw depends on the result. The caption below takes whatever stands in logbuch,
    // also after false, so LogbuchAendern has to fill in the name to show even when it changes
    // nothing.
    if (Ctrl->Ctrl->LogbuchAendern(*blatt_, logbuch))
        Ctrl->NeuZeichnen();
    lDatei->setText(logbuch);
}

void TMaskenEditorqd4::mmVorlageeinfuegenClick()
{
    Ctrl->Ctrl->VorlageEinfuegen();
    Ctrl->Saveundo();
    Ctrl->NeuZeichnen();
}

void TMaskenEditorqd4::mmHilfsLinienAnzeigenClick()
{
    // Qt has toggled the mark on the click already; it is set again from the answer of the state
    // owner, so that the entry cannot disagree with it.
    mmAnzeigen->setChecked(Ctrl->Ctrl->HilfslinienAnzeigen(*blatt_));
    BlattAnsicht->update();
}

void TMaskenEditorqd4::mmHilfslinienHorizontalClick()
{
    Ctrl->Ctrl->ErstelleHilfslinieHorizontal(*blatt_);
    neueHilfslinie();
}

void TMaskenEditorqd4::mmHilfslinienVertikalClick()
{
    Ctrl->Ctrl->ErstelleHilfslinieVertikal(*blatt_);
    neueHilfslinie();
}

// A new guide line is part of the design: changed, and a step of its own to undo.
void TMaskenEditorqd4::neueHilfslinie()
{
    // The mark is read from the sheet, so it stays right also if creating the line switched the
    // guide lines on.
    mmAnzeigen->setChecked(blatt_->Hilfslinien);
    blatt_->SetGeaendertVermerk(true);
    Ctrl->Saveundo();
}

// ---- automatic preview

void TMaskenEditorqd4::checkautovorschauClick()
{
    // Preview, QSO box and choice button appear and vanish together. Switching off only hides
    // them; the entries of comboqso stay for the next time.
    const bool an = checkautovorschau->isChecked();
    LabelUntergrundAutovorschau->setVisible(an);
    comboqso->setVisible(an);
    btnqsoauswahl->setVisible(an);
    if (an) {
        // Size and place come first, then the content, so that the preview is drawn at the size it
        // will be shown in.
        PlatziereAutovorschau();
        Ctrl->Autovorschau();
    }
}

void TMaskenEditorqd4::btnqsoauswahlClick()
{
    QStringList liste;
    Ctrl->QSOAuswahl(liste);
    comboqso->clear();
    // QSO lines line up in a fixed-pitch face; the note that there are none is plain text.
    QFont schrift = comboqso->font();
    // The face is chosen while liste still tells whether there are QSOs; the note added below
    // makes the list non-empty in either case.
    schrift.setFamily(liste.isEmpty() ? QStringLiteral("Arial") : QStringLiteral("Courier New"));
    comboqso->setFont(schrift);
    if (liste.isEmpty())
        liste << Sprachtext(QStringLiteral("kein QSO in der Auswahlliste"));
    comboqso->addItems(liste);
    // The list has at least one entry by now, so index 0 exists. The preview is refreshed last,
    // with that entry selected.
    comboqso->setCurrentIndex(0);
    Ctrl->Autovorschau();
}

// Sizes the preview to a third of the view each way, then places the caption. The order matters,
// because PlatziereVorschauText starts from the width and height of the preview.
void TMaskenEditorqd4::PlatziereAutovorschau()
{
    if (!LabelUntergrundAutovorschau || !Ctrl->Ctrl)
        return;
    // Integer division: a view of 1000 by 700 pixels asks for 333 by 233.
    Ctrl->ResizeUndZeichne_LabelblattUndUntergrund(BlattAnsicht->width() / 3,
                                                   BlattAnsicht->height() / 3);
    PlatziereVorschauText();
}

// Works from the inside out: width b, preview, caption, then the panel around them. Example: a
// preview of 200 by 120 and a widest word of 230 pixels with margin 2 give b = 235. The preview
// moves to x 35, the caption starts at y 121, and with a caption 30 high the panel is 235 by 151.
// With rechts at 800 its left edge lies at 565.
void TMaskenEditorqd4::PlatziereVorschauText()
{
    if (!LabelUntergrundAutovorschau)
        return;
    // The caption wraps between words; a word wider than the preview widens the panel to the
    // left, the preview staying at its right.
    const QFontMetrics fm(lautovorschau->font());
    int32_t b = LabelblattVorschau->width();
    // A word needs its own advance, the margin on both sides and one spare pixel; b only ever
    // grows from the preview's width.
    for (const QString &wort : lautovorschau->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        b = std::max<int32_t>(b, fm.horizontalAdvance(wort) + 2 * lautovorschau->margin() + 1);
    // Asked only now, because the height of the wrapped caption depends on the final width.
    const int32_t hText = lautovorschau->heightForWidth(b);
    const int32_t oben = LabelblattVorschau->height() + 1;
    LabelblattVorschau->move(b - LabelblattVorschau->width(), 0);
    lautovorschau->setGeometry(0, oben, b, hText);
    // The top right corner of the sheet's client area: the vertical scroll bar stays free.
    const int32_t rechts = blatt_->ClientWidth > 0 ? std::min<int32_t>(blatt_->ClientWidth,
                                                                       BlattAnsicht->width())
                                                   : BlattAnsicht->width();
    LabelUntergrundAutovorschau->setGeometry(rechts - b, 0, b, oben + hText);
    // Raised on each placement, so that the panel lies above its sibling widgets.
    LabelUntergrundAutovorschau->raise();
}

} // namespace qdlabel
