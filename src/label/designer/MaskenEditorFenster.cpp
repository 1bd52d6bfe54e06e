/*
 * Gives a label editor window its shared behaviour around the sheet it owns: tool changes, zoom,
 * stored view settings, help and menus. Menu entries reach the label controller through st() at
 * click time, or run by tag through ToolBClick, while the sheet reports back through callbacks to
 * the rulers and the change mark. The controller base at the end goes the other way, handing calls
 * and records to the window. The main menu has to exist before the help menu is added to it, and
 * the context menus before the menu drawing is set up.
 */
#include "label/designer/MaskenEditorFenster.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/MaskenEditorRec.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"
#include "ui/qvMenu.h"
#include "base/ProgrammFkt.h"

#include <QLabel>
#include <algorithm>
#include <QMenu>
#include <QMenuBar>

namespace qdlabel {

// The sheet exists before the body runs, so its owner can be set at once. The layout controller is
// kept as a plain pointer and may be null, which st() allows for.
TMaskenEditorFenster::TMaskenEditorFenster(QWidget *owner, TLabelMaskenEditorLayoutCtrl *layout,
                                           const char *name)
    : TqvForm(owner), layout_(layout), blatt_(std::make_unique<TQvBlatt>())
{
    setObjectName(QString::fromLatin1(name));
    blatt_->Besitzer = this;
    // In the editor Escape clears the selection; it never closes the design.
    setProperty(qdbase::kEscapeBleibt, true);
    // Leaving the designer asks about the label itself; its tool fields act at once.
    setProperty(qdbase::kVerlassenOhneFrage, true);
}

// Defined where QvBlatt.h is included, because deleting the sheet through its unique_ptr needs the
// complete type.
TMaskenEditorFenster::~TMaskenEditorFenster() = default;

// Null both without a layout controller and while that one has no label controller yet, so the
// result needs a check before use.
TLabelMaskenEditorCtrl *TMaskenEditorFenster::st() const
{
    return layout_ ? layout_->Ctrl : nullptr;
}

// Brings the editor back to the state without a tool. The order matters: beendePolylinie() reads
// NeuEingabe to tell whether a polyline is being drawn and then stores an undo step, so the tool
// may only be reset to eNeuEingabeNichts after it.
void TMaskenEditorFenster::werkzeugWechsel(TLabelMaskenEditorCtrl &s)
{
    blatt_->BeendeDrehung();
    s.LoescheMarkierung();
    beendePolylinie();
    designer::entferneUnfertigenText(s, *blatt_);
    DemarkiereElemente(*blatt_);
    s.NeuEingabe = eNeuEingabeNichts;
    ShowPanel(0);
}

void TMaskenEditorFenster::verbindeBlatt()
{
    blatt_->OnFadenkreuz = [this](int32_t x, int32_t y) {
        LinealOben->UpdateFaden(x, y);
        LinealLinks->UpdateFaden(x, y);
    };
    // The mark shows only while the design differs from the stored one.
    blatt_->OnGeaendert = [this](bool g) {
        // With a controller the mark takes the way through it; without one the window sets its own
        // label directly.
        if (TLabelMaskenEditorCtrl *s = st())
            s->SetGeaendertVermerk(g);
        else
            SetGeaendertVermerk(g);
    };
}

// Returns true when the format is on the sheet, and also when there is no controller to ask. Only
// a false result comes with a text in fehler.
bool TMaskenEditorFenster::formatAufsBlatt(QString &fehler)
{
    TLabelMaskenEditorCtrl *s = st();
    // A format that could not be read is not a missing one: the cause is told instead.
    qddata::DbMeldungenHalten meldungen;
    // On success the first held message is still passed on, so that holding messages back does not
    // swallow it.
    if (!s || s->setWerteAndPaintLabelBlatt(*blatt_)) {
        meldungen.ersteWeitergeben();
        return true;
    }
    // The most specific cause wins: first the reason for a failed read, then the first held
    // message as user text, and only with neither the statement that the label is missing.
    if (const QString grund = meldungen.grund(); !grund.isEmpty())
        fehler = Sprachtext(QStringLiteral("Das Format des Labels kann nicht gelesen werden: ")) +
                 grund + QLatin1Char('.');
    else if (!meldungen.erste().isEmpty())
        fehler = qddata::dbNutzerText(meldungen.erste());
    else
        fehler = Sprachtext(QStringLiteral("Etikette oder Karte nicht in Datenbank!"));
    // The cause has already gone into fehler, so the held messages are dropped here instead of
    // being passed on as well.
    meldungen.verwerfen();
    return false;
}

// p is a reference, and ZoomProzent writes it into the zoom field after this call, so the field
// shows the value as it stands afterwards. A false result makes ZoomProzent leave rulers and field
// alone.
bool TMaskenEditorFenster::zoomeAnsicht(double &p, int32_t x, int32_t y)
{
    // A margin of 20 pixels at 96 dpi, scaled in whole numbers: 144 dpi gives 20 * 144 / 96 = 30.
    // Multiplying before dividing keeps the fraction from being lost early.
    const int32_t rand = 20 * std::max(1, logicalDpiX()) / 96;
    // isHidden() asks whether the panel itself was hidden, so its height counts even while the
    // window is not on screen yet.
    const int32_t text = PanelText->isHidden() ? 0 : PanelText->height();
    return designer::zoomeBlatt(*blatt_, BlattAnsicht, p, x, y, rand, text);
}

void TMaskenEditorFenster::setzeFadenkreuz(bool an)
{
    blatt_->LabelBlatt.FFadenkreuz = an;
    // Each ruler gets its present visibility back unchanged; only the crosshair part switches.
    for (TQvLineal *l : {LinealOben, LinealLinks})
        l->SetVis(!l->isHidden(), an);
}

// A stored height of 0 means that no usable window geometry was kept; the window then stays at its
// default size unless it is to be maximized.
void TMaskenEditorFenster::ansichtAusSetups(const ToSetupLabels &lab)
{
    if (lab.meMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (lab.meHeight > 0)
        // Kept on a larger screen, the window still opens whole on this one.
        setGeometry(TScreenSS::GespeicherteGeometrie(
            this, QRect(lab.meLeft, lab.meTop, lab.meWidth, lab.meHeight)));
    // The grid is only ever switched on here. Without the flag, or with a spacing of 0, the sheet
    // keeps the grid settings it has.
    if (lab.meGitter && lab.meGitterW > 0) {
        blatt_->LabelBlatt.Gitterabstand = lab.meGitterW;
        blatt_->LabelBlatt.FGitter = true;
    }
    // Needs a stored height too, so a record without geometry does not hide the status line merely
    // because its flag is false.
    if (!lab.meSZeile && lab.meHeight > 0)
        Statuszeile->hide();
    designer::ausrichtungAusSetups(*blatt_, lab);
}

// The main window gets the first chance to show the help; the topic is opened directly only when
// that reports false.
void TMaskenEditorFenster::Hilfe(int32_t kontext)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!TProgrammFkt::HauptwinHilfe(s ? s->aOwner : nullptr, kontext))
        TqvBitBtn::HilfeOeffnen(kontext);
}

// The popups are read into the list as pointers at the moment of the call, so bauePopups() must
// have set them before.
void TMaskenEditorFenster::baueMenues(bool klassisch)
{
    baueMenue();
    bauePopups();
    qvOwnerDrawEditor(MainMenu1,
                      klassisch ? TqvMenueStil::Art::Hauptmenue2 : TqvMenueStil::Art::Hauptmenue,
                      {Objektpopup, PlatzhPopup, BlattPopup});
}

void TMaskenEditorFenster::baueHilfeMenue(bool klassisch)
{
    // One row serves both menu styles, each with its own object name and text. The leading blanks
    // belong to the text handed to Sprachtext.
    static const struct
    {
        int32_t kontext;
        const char *name, *text, *nameKlassisch, *textKlassisch;
    } kHilfe[] = {
        {300010000, "Maskeneditor1", "  Maskeneditor", "mmHilfeMaskeneditor", "Maskeneditor"},
        {0, "Inhalt1", "  Inhalt", "mmHilfeInhalt", "Inhalt"},
        {300000001, "Einfhrung1", "  Einführung", "mmHilfeEinfuehrung", "Einführung"},
        {300000003, "SoftwareService1", "  Hotline, Bestellungen ...", "mmHilfeHotline",
         "Hotline, Bestellungen ..."},
        {300000006, "InternetService1", "  Internet- Service ...", "mmHilfeInternet",
         "Internet- Service ..."},
        {300000008, "EtikettenService1", "  Etiketten- Service ...", "mmHilfeEtiketten",
         "Etiketten- Service ..."},
    };
    QMenu *hilfe = MainMenu1->addMenu(
        Sprachtext(klassisch ? QStringLiteral("Hilfe") : QStringLiteral("  Hilfe")));
    for (const auto &h : kHilfe) {
        QAction *a =
            hilfe->addAction(Sprachtext(QString::fromUtf8(klassisch ? h.textKlassisch : h.text)));
        a->setObjectName(QString::fromLatin1(klassisch ? h.nameKlassisch : h.name));
        connect(a, &QAction::triggered, this, [this, k = h.kontext] { Hilfe(k); });
    }
}

// An empty verknuepfen leaves out the linking entry and the group separators. eigenschaften must
// be callable, since triggering an entry with an empty std::function throws.
void TMaskenEditorFenster::baueKontextmenues(const std::function<void()> &eigenschaften,
                                             const std::function<void()> &verknuepfen)
{
    const bool gruppen = bool(verknuepfen);
    const auto eintrag = [this](QMenu *m, const char *text, const std::function<void()> &f) {
        QAction *a = m->addAction(Sprachtext(QString::fromUtf8(text)));
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    // The controller is looked up when the entry is clicked, so the menu can be built before there
    // is one; without one the click does nothing. The method pointer is copied into the lambda
    // because the list is gone by then.
    const auto befehle = [this, &eintrag](
                             QMenu *m,
                             std::initializer_list<std::pair<const char *, void (TLabelMaskenEditorCtrl::*)()>>
                                 liste) {
        for (const auto &[text, f] : liste)
            eintrag(m, text, [this, f = f] {
                if (TLabelMaskenEditorCtrl *s = st())
                    (s->*f)();
            });
    };
    // Goes through ToolBClick like the tool strip, so the running tool is ended in the same way
    // before the new one starts.
    const auto werkzeuge = [this, &eintrag](
                               QMenu *m, std::initializer_list<std::pair<const char *, int32_t>> liste) {
        for (const auto &[text, tag] : liste)
            eintrag(m, text, [this, tag = tag] { ToolBClick(tag); });
    };
    using C = TLabelMaskenEditorCtrl;
    const auto element = [&](const char *name, bool platzhalter) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        eintrag(m, "Eigenschaften...", eigenschaften);
        eintrag(m, "Optionen...", [this] {
            if (TLabelMaskenEditorCtrl *s = st())
                s->ZeigeOptionen(*blatt_, 0);
        });
        if (gruppen)
            m->addSeparator();
        befehle(m, {{"Ausschneiden", &C::Ausschneiden},
                    {"Kopieren", &C::Kopieren},
                    {"Einfügen", &C::Einfuegen}});
        // The order differs only in the placeholder menu with groups, where duplicating comes
        // before deleting; the other combinations put deleting first.
        if (gruppen && platzhalter)
            befehle(m, {{"Duplizieren", &C::Duplizieren}, {"Löschen", &C::Loeschen}});
        else
            befehle(m, {{"Löschen", &C::Loeschen}, {"Duplizieren", &C::Duplizieren}});
        if (gruppen) {
            m->addSeparator();
            eintrag(m, "Verknüpfen", verknuepfen);
            m->addSeparator();
        }
        befehle(m, {{"nach hinten", &C::Nachhinten},
                    {"nach vorne", &C::Nachvorne},
                    {"eins nach hinten", &C::EinsNachHinten},
                    {"eins nach vorne", &C::EinsNachVorne}});
        return m;
    };
    Objektpopup = element("Objektpopup", false);
    PlatzhPopup = element("PlatzhPopup", true);

    BlattPopup = new QMenu(this);
    BlattPopup->setObjectName(QStringLiteral("BlattPopup"));
    befehle(BlattPopup, {{"Einfügen", &C::Einfuegen}});
    // Listed out of tag order: 674 is "1 : 1" and reaches Zoom as 3 through zoomVonTag, 673 is the
    // whole page and reaches it as 4.
    werkzeuge(BlattPopup->addMenu(Sprachtext(QStringLiteral("Zoom"))),
              {{"Zoom +", 671}, {"Zoom -", 672}, {"1 : 1", 674}, {"Bildschirm", 673}});
    eintrag(BlattPopup, "Eigenschaften", eigenschaften);
    if (gruppen)
        BlattPopup->addSeparator();
    werkzeuge(BlattPopup->addMenu(Sprachtext(QStringLiteral("Text"))),
              {{"einfach", 611}, {"am Kreis", 613}});
    werkzeuge(
        BlattPopup->addMenu(Sprachtext(QStringLiteral("Form erstellen"))),
        {{"Linie", 621}, {"Rechteck", 622}, {"Ellipse", 624}, {"Polylinie", 623}, {"Spule", 630}});
    werkzeuge(BlattPopup, {{"Bild einfügen", 661}, {"Symbol einfügen", 641}});
}

void TMaskenEditorFenster::SetPlatzhalterliste_items(const QStringList &eintraege)
{
    PlatzhalterListe->setzeEintraege(eintraege);
}

void TMaskenEditorFenster::SetGeaendertVermerk(bool b)
{
    // Clearing the mark means an empty text, not a hidden label. An unchanged text is not set
    // again, so repeated reports cost no repaint.
    const QString t = b ? Sprachtext(QStringLiteral("Geändert")) : QString();
    if (lGeandert->text() != t)
        lGeandert->setText(t);
}

// ---- controller base

QMenuBar *TLabelMaskenEditorLayoutCtrl::Hauptmenue() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? f->MainMenu1 : nullptr;
}

QWidget *TLabelMaskenEditorLayoutCtrl::Hauptpanel() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? f->Hauptpanel() : nullptr;
}

// Points at the sheet inside the window, so it is valid only as long as the window lives, and null
// without a window.
TQvBlatt *TLabelMaskenEditorLayoutCtrl::Blattcontainer() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? &f->Blatt() : nullptr;
}

TQvEtik *TLabelMaskenEditorLayoutCtrl::GetLabelblatt() const
{
    TMaskenEditorFenster *f = Fenster();
    return f ? &f->Blatt().LabelBlatt : nullptr;
}

void TLabelMaskenEditorLayoutCtrl::SetGeaendertVermerk(bool b)
{
    // The lambda holds its argument by reference, as do those below, so it may run only during
    // this call and must not be stored for later.
    imFenster([&](TMaskenEditorFenster &f) { f.SetGeaendertVermerk(b); });
}

void TLabelMaskenEditorLayoutCtrl::ShowVorlageHinweis()
{
    imFenster([](TMaskenEditorFenster &f) { f.ShowVorlageHinweis(); });
}

void TLabelMaskenEditorLayoutCtrl::ZoomProzent(double prozent, int32_t x, int32_t y)
{
    imFenster([&](TMaskenEditorFenster &f) { f.ZoomProzent(prozent, x, y); });
}

void TLabelMaskenEditorLayoutCtrl::ResetToolPanel()
{
    // Tag 0 matches no drop-down panel, so ShowPanel hides whichever one is open.
    imFenster([](TMaskenEditorFenster &f) { f.ShowPanel(0); });
}

void TLabelMaskenEditorLayoutCtrl::NachEingabeGitter()
{
    imFenster([](TMaskenEditorFenster &f) { f.NachEingabeGitter(); });
}

void TLabelMaskenEditorLayoutCtrl::DatenInForm(const TMaskenEditorDatenRec &rec)
{
    imFenster([&](TMaskenEditorFenster &f) { f.DatenInForm(rec); });
}

void TLabelMaskenEditorLayoutCtrl::DatenAusForm(TMaskenEditorDatenRec &rec)
{
    // The window fills the caller's record in place; if the lambda does not run, the record keeps
    // what the caller put into it.
    imFenster([&](TMaskenEditorFenster &f) { f.DatenAusform(rec); });
}

void TLabelMaskenEditorLayoutCtrl::UpdateVisu(const TMaskenEditorVisuRec &rec)
{
    imFenster([&](TMaskenEditorFenster &f) { f.UpdateVisu(rec); });
}

void TLabelMaskenEditorLayoutCtrl::GetVisu(TMaskenEditorVisuRec &rec)
{
    imFenster([&](TMaskenEditorFenster &f) { f.GetVisu(rec); });
}

void TLabelMaskenEditorLayoutCtrl::UpdateMenu(const TMaskenEditorMenuRec &rec)
{
    imFenster([&](TMaskenEditorFenster &f) { f.UpdateMenu(rec); });
}

} // namespace qdlabel
