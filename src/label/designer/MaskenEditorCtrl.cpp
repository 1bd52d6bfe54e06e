/*
 * Steers the label editor between its form, the sheet of elements and the label's record. Layout()
 * picks one of two layout controllers for the form and the sheet, while cursor changes and redraws
 * go straight to QD4Ctrl. Starting a tool sets NeuEingabe, and the next press on the sheet acts on
 * it. Values travel through Panel: the selected element, the group or the sheet fills it, the form
 * shows it, and the user's edits come back the same way. Loading and saving store a reference
 * state, and later questions about unsaved changes compare against it.
 */
#include "label/designer/MaskenEditorCtrl.h"

#include "base/BaseHooks.h"
#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/QvEtik.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvTextfeld.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "lists/EigDaten.h"
#include "projects/dbProjectTabelle.h"
#include "ui/LayoutBasis.h"
#include "ui/qvEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

namespace qdlabel {

qdbase::Seam<bool()> &NeueresEditorLayout()
{
    // The default answer true means the constructor makes no QD3Ctrl. The answer is read only
    // there, so changing it does not affect an editor that already exists.
    static qdbase::Seam<bool()> s([] { return true; });
    return s;
}

TLabelMaskenEditorCtrl::TLabelMaskenEditorCtrl(QWidget *owner, TdbProject *label, bool leer,
                                               bool vonListe)
    : aOwner(owner), dbLabel(label), oeffneLeer(leer), VonLabelListe(vonListe),
      QD4Ctrl(std::make_unique<TLabelMaskenEditorQD4Ctrl>(this))
{
    // QD4Ctrl is made in either case, since cursor, redraw, pictures and links go through it;
    // QD3Ctrl is an addition that takes over the form.
    if (!NeueresEditorLayout()())
        QD3Ctrl = std::make_unique<TLabelMaskenEditorQD3Ctrl>(this);
}

TLabelMaskenEditorCtrl::~TLabelMaskenEditorCtrl()
{
    // a logbook or format change never saved leaves the label as it is stored
    VerwirfLogbuchAenderung();
    // dbLabel is only borrowed and must still be alive here, because this call may write the old
    // format back into it.
    VerwirfFormatAenderung();
    // The form and its sheet go first: the clipboard copies use the sheet's converters
    // only while they are copied.
    QD3Ctrl.reset();
    QD4Ctrl.reset();
    Zwischenablage.reset();
}

TLabelMaskenEditorLayoutCtrl &TLabelMaskenEditorCtrl::Layout() const
{
    // The mere presence of QD3Ctrl decides; there is no separate flag that would have to be kept
    // in step.
    if (QD3Ctrl)
        return *QD3Ctrl;
    return *QD4Ctrl;
}

QWidget *TLabelMaskenEditorCtrl::Hauptpanel()
{
    return Layout().Hauptpanel();
}

bool TLabelMaskenEditorCtrl::ME_aktiv() const
{
    return Layout().ME_aktiv();
}

QMenuBar *TLabelMaskenEditorCtrl::Hauptmenue()
{
    return Layout().Hauptmenue();
}

namespace {

// The design's records and the format it is laid out on.
QByteArray entwurfStand(const TLabelMaskenEditorCtrl &st, TQvBlatt &blatt)
{
    QString karte, etikette;
    uint8_t mail = 0;
    // The parts are joined with zero bytes, so that card "ab" with label "c" does not give the
    // same state as card "a" with label "bc".
    st.getAktKarteEtikName(karte, etikette, mail);
    return LabelBlattFkt().EntwurfDaten(blatt) + '\0' + karte.toUtf8() + '\0' +
           etikette.toUtf8() + '\0' + char(mail);
}

} // namespace

bool TLabelMaskenEditorCtrl::Sichern(bool mitFrage)
{
    // True means the caller may go on, whether the design was saved, unchanged or discarded; false
    // means stay in the editor.
    TQvBlatt *blatt = Blattcontainer();
    // Cleared on each call, so it tells only whether this call ended with the changes discarded.
    verworfen_ = false;
    if (!LabelGeladen || !dbLabel || !blatt)
        return true;
    if (mitFrage) {
        if (!EntwurfGeaendert())
            return true;
        switch (qvSpeichernFrage(QString(), Sprachtext(QStringLiteral("Aktuelles Label speichern?")))) {
        case SpeichernAntwort::Zurueck:
            // back to the editor, with the change
            return false;
        case SpeichernAntwort::Verwerfen:
            // Both changes are taken back before the state is recorded below; otherwise that state
            // would hold the rejected format, and the design would count as changed again.
            VerwirfLogbuchAenderung();
            VerwirfFormatAenderung();
            verworfen_ = true;
            // answered for this state: the way out that follows does not ask again
            gesicherterStand_ = entwurfStand(*this, *blatt);
            return true;
        case SpeichernAntwort::Speichern:
            break;
        }
        // Values still standing in the panel go into the element before it is stored. Without the
        // question this step is left out and the sheet is saved as it stands.
        EigenschaftenAnAktElementZuweisen();
    }
    // a logbook change waiting in the row's buffer is stored with the design, in its commit
    dbLabel->halteAenderungenZurueck(false);
    // The hold was lifted for this save. If it fails, HalteOffeneAenderungen sets it again for a
    // change still open, and the old reference state stays, so the design still counts as changed.
    if (!LabelBlattFkt().SaveLabel(*blatt, *dbLabel, blatt)) {
        // the message said why; the change stays pending
        HalteOffeneAenderungen();
        return false;
    }
    // The state and the format are taken anew together: the first answers EntwurfGeaendert, the
    // second tells VerwirfFormatAenderung what to go back to.
    gesicherterStand_ = entwurfStand(*this, *blatt);
    gesichertesFormat_ = TFormat{};
    getAktKarteEtikName(gesichertesFormat_->karte, gesichertesFormat_->etikette,
                        gesichertesFormat_->eMailTyp);
    // a logbook change is now the user's
    LogbuchAenderungUebernehmen();
    return true;
}

bool TLabelMaskenEditorCtrl::EntwurfGeaendert()
{
    // Compares content and does not rely on a flag, so an edit that is taken back to the same
    // records counts as no change. Each call builds the whole design state anew.
    TQvBlatt *blatt = Blattcontainer();
    // a logbook change not saved yet is a change too
    return LabelGeladen && blatt &&
           (logbuchVorher_ || entwurfStand(*this, *blatt) != gesicherterStand_);
}

void TLabelMaskenEditorCtrl::ErstelleImage(const QString &datei, QPoint screenPos)
{
    // Goes to QD4Ctrl even when the other layout is active. The position stays in screen
    // coordinates and is mapped to the sheet there.
    if (TQvBlatt *blatt = Blattcontainer())
        QD4Ctrl->ErstelleImage(*blatt, datei, screenPos.x(), screenPos.y());
}

void TLabelMaskenEditorCtrl::ShowVorlageHinweis()
{
    Layout().ShowVorlageHinweis();
}

bool TLabelMaskenEditorCtrl::setWerteAndPaintLabelBlatt(TQvBlatt &blatt)
{
    TQvEtik &o = blatt.LabelBlatt;
    TEtikKarteInfo info{};
    // Without the label functions or a label, the result is treated like a label that names no
    // format.
    const uint8_t r = oLabelFkt && dbLabel
                          ? oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0)
                          : uint8_t(kEtikKarteKeinFormat);
    // The sheet falls back to 140 x 90 mm. Only kEtikKarteFehlt is reported as false; a label
    // without a format is a normal case and gives true.
    if (r != kEtikKarteGefunden) {
        o.Widthmm = Length::fromMm(140);
        o.Heightmm = Length::fromMm(90);
        o.Rund = false;
        return r != kEtikKarteFehlt;
    }
    // The format gives centimetres: a Breite of 10.5 makes the sheet 105 mm wide.
    o.Widthmm = Length::fromCm(info.Breite);
    o.Heightmm = Length::fromCm(info.Hoehe);
    o.lrandmm = Length::fromCm(info.lRand);
    o.trandmm = Length::fromCm(info.oRand);
    o.format = info.FormatBlatt;
    o.anzhoriz = info.AnzSpalten;
    o.anzvert = info.AnzZeilen;
    o.habstand = Length::fromCm(info.HAbstand);
    o.vabstand = Length::fromCm(info.VAbstand);
    // For all other origins the sheet is the whole page, so the size of the single piece set above
    // is replaced.
    if (info.Herkunft != kHerkunftEtikette && info.Herkunft != kHerkunftEtiketteEig) {
        o.Widthmm = Length::fromCm(info.BlattBreite);
        o.Heightmm = Length::fromCm(info.BlattHoehe);
    }
    // A range test that relies on the order of the origin constants: a new one placed between
    // kHerkunftKarte and kHerkunftEMail would also switch Rund off.
    o.Rund = !(info.Herkunft >= kHerkunftKarte && info.Herkunft <= kHerkunftEMail);
    return true;
}

void TLabelMaskenEditorCtrl::getAktKarteEtikName(QString &karte, QString &etikette,
                                                 uint8_t &eMailTyp) const
{
    // Without a label the names are empty and the mail type is 0, so the callers can compare and
    // join them without a test of their own.
    karte = dbLabel ? dbLabel->_Karte() : QString();
    etikette = dbLabel ? dbLabel->_Etikette() : QString();
    eMailTyp = dbLabel ? dbLabel->EMailTyp() : 0;
}

void TLabelMaskenEditorCtrl::getKarteEtikCaption(QString &name, QString &groesse, bool &karte,
                                                 bool &etikette)
{
    QString k, e;
    uint8_t m = 0;
    getAktKarteEtikName(k, e, m);
    karte = !k.trimmed().isEmpty();
    etikette = !e.trimmed().isEmpty();
    // The later choice wins: the label name replaces the card name, and a mail type replaces both.
    // A name of blanks only does not count as present.
    name = k;
    if (etikette)
        name = e;
    if (m != 0)
        name = Sprachtext(QStringLiteral("Label für Email"));
    // Stays empty unless a format is found, so no size from an earlier call is left in the
    // caller's string.
    groesse.clear();
    TEtikKarteInfo info{};
    if (oLabelFkt && dbLabel &&
        oLabelFkt->GetEtikKarteInfo(dbLabel, info, QString(), QString(), 0) == kEtikKarteGefunden) {
        const bool stock =
            info.Herkunft == kHerkunftEtikette || info.Herkunft == kHerkunftEtiketteEig;
        // Centimetres become millimetres: 10.5 x 7.4 is shown as "105,0 x 74,0". Which size counts
        // follows the same rule as in setWerteAndPaintLabelBlatt.
        const double b = (stock ? info.Breite : info.BlattBreite) * 10;
        const double h = (stock ? info.Hoehe : info.BlattHoehe) * 10;
        // A fixed German locale gives the decimal comma whatever the system is set to.
        const QLocale de(QLocale::German);
        groesse = Sprachtext(QStringLiteral("Format BxH in mm:")) + QLatin1Char(' ') +
                  de.toString(b, 'f', 1) + QStringLiteral(" x ") + de.toString(h, 'f', 1);
    }
}

void TLabelMaskenEditorCtrl::getAktLogbuchLabelName(QString &logbuch, QString &name) const
{
    logbuch = qdlists::labelDatenName(dbLabel);
    name = dbLabel ? dbLabel->Name().trimmed() : QString();
}

QString TLabelMaskenEditorCtrl::GetEditorCaption() const
{
    const QString call = oSetups ? oSetups->GetGlobCall() : QString();
    return call + QStringLiteral("      MaskenEditor  : ") +
           (dbLabel ? dbLabel->Name().trimmed() : QString());
}

void TLabelMaskenEditorCtrl::LoadLabel()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!dbLabel || !blatt)
        return;
    LabelBlattFkt().LoadLabel(*blatt, nullptr, *dbLabel, false, blatt);
    // Until this is set, Sichern returns true without storing anything and EntwurfGeaendert
    // reports no change.
    LabelGeladen = true;
    // Taken after loading, so that a freshly loaded label compares as unchanged.
    gesicherterStand_ = entwurfStand(*this, *blatt);
    gesichertesFormat_ = TFormat{};
    getAktKarteEtikName(gesichertesFormat_->karte, gesichertesFormat_->etikette,
                        gesichertesFormat_->eMailTyp);
}

bool TLabelMaskenEditorCtrl::FormatGeaendert() const
{
    // Before the first load or save there is no format to compare with, and nothing counts as
    // changed.
    if (!gesichertesFormat_ || !dbLabel)
        return false;
    QString karte, etikette;
    uint8_t mail = 0;
    getAktKarteEtikName(karte, etikette, mail);
    const TFormat &f = *gesichertesFormat_;
    return karte != f.karte || etikette != f.etikette || mail != f.eMailTyp;
}

void TLabelMaskenEditorCtrl::HalteOffeneAenderungen()
{
    // Worked out from both open changes each time, so that dropping one of them does not release
    // the hold the other still needs.
    if (dbLabel)
        dbLabel->halteAenderungenZurueck(bool(logbuchVorher_) || FormatGeaendert());
}

void TLabelMaskenEditorCtrl::VerwirfFormatAenderung()
{
    // A true answer also proves that gesichertesFormat_ and dbLabel are set, so both can be used
    // below without another test.
    if (!FormatGeaendert())
        return;
    // only the buffer: the stored row never held the other format
    const TFormat &f = *gesichertesFormat_;
    dbLabel->set_Karte(f.karte);
    dbLabel->set_Etikette(f.etikette);
    dbLabel->setEMailTyp(f.eMailTyp);
    // The format now matches again; the hold stays on only if a logbook change is still waiting.
    HalteOffeneAenderungen();
}

void TLabelMaskenEditorCtrl::Zuruecksetzen()
{
    VerwirfLogbuchAenderung();
    VerwirfFormatAenderung();
    LeereBlatt();
}

void TLabelMaskenEditorCtrl::SetGeaendertVermerk(bool b)
{
    // The mark shows only while the design differs from what was loaded or stored.
    Layout().SetGeaendertVermerk(b && (!LabelGeladen || EntwurfGeaendert()));
}

// ---- forwarders

TQvBlatt *TLabelMaskenEditorCtrl::Blattcontainer() const
{
    // May be null, which is why the methods that work on the sheet test the result first.
    return Layout().Blattcontainer();
}

void TLabelMaskenEditorCtrl::ZoomProzent(double prozent, int32_t x, int32_t y)
{
    Layout().ZoomProzent(prozent, x, y);
}

void TLabelMaskenEditorCtrl::ResetToolPanel()
{
    Layout().ResetToolPanel();
}

QWidget *TLabelMaskenEditorCtrl::MEGetAktiveControl() const
{
    return Layout().MEGetAktiveControl();
}

void TLabelMaskenEditorCtrl::SaveUndo()
{
    Layout().SaveUndo();
}

void TLabelMaskenEditorCtrl::FormKeyUp(QKeyEvent *e)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!e || !blatt)
        return;
    // AllKeyUp takes the key by reference and sets it to 0 when it has used it; only then is the
    // event accepted.
    int key = e->key();
    AllKeyUp(*blatt, key, e->modifiers());
    if (key == 0)
        e->accept();
}

// ---- tools and the sheet

double NaechsterZoom(double z, bool rein)
{
    if (rein) {
        // At the upper limit the value comes back unchanged, which ZoomSchritt takes as nothing to
        // do.
        if (z >= TQvBlatt::kZoomMax)
            return z;
        // Below 200 the zoom grows by 50, from there on it doubles: 100 gives 150, 150 gives 200,
        // 200 gives 400, each capped at kZoomMax.
        return std::min(z < 200 ? z + 50 : z * 2, TQvBlatt::kZoomMax);
    }
    // Zooming out halves at every size, so it does not retrace the steps in: 150 goes in to 200,
    // but 200 goes out to 100. At 2 or below the value stays.
    return z > 2 ? z / 2 : z;
}

namespace {

// The sheet cursor of a drawing tool (cursor table slot), 0 for the tools that keep it.
int32_t toolCursor(enumNeuEingabe e)
{
    switch (e) {
    case eNeuEingabeTextLabel:
    case eNeuEingabeTextDialog:
    case eNeuEingabeTextFeld:
        return 9;
    case eNeuEingabeTextRund:
        return 15;
    case eNeuEingabeFormLinie:
        return 10;
    case eNeuEingabeFormRechteck:
        return 1;
    case eNeuEingabeFormPolyLinie:
    case eNeuEingabeFormPolygon:
        return 14;
    case eNeuEingabeFormKreis:
    case eNeuEingabeFormWelle:
        return 2;
    case eNeuEingabeFormRundRechteck:
        return 4;
    case eNeuEingabeFormEllipse:
        return 3;
    case eNeuEingabeFormSpule:
        return 6;
    default:
        // eNeuEingabeFormKKreuz lands here too: it makes an element, but starting it leaves the
        // cursor and the selection alone.
        return 0;
    }
}

// Type letter and variant letter of the element a drawing tool makes; false for the others.
bool elementBuchstaben(enumNeuEingabe e, char &was, char &zusatz)
{
    // A blank is the plain variant: a polyline is 'P' with a blank, a polygon 'P' with 'P'. On
    // false, was keeps the caller's value.
    zusatz = ' ';
    switch (e) {
    case eNeuEingabeTextLabel:
        was = 'T';
        return true;
    case eNeuEingabeTextDialog:
        was = 'T';
        zusatz = 'D';
        return true;
    case eNeuEingabeTextRund:
        was = 'O';
        return true;
    case eNeuEingabeTextFeld:
        was = 'B';
        return true;
    case eNeuEingabeFormLinie:
        was = 'L';
        return true;
    case eNeuEingabeFormRechteck:
        was = 'R';
        return true;
    case eNeuEingabeFormPolyLinie:
        was = 'P';
        return true;
    case eNeuEingabeFormKreis:
        was = 'C';
        zusatz = 'K';
        return true;
    case eNeuEingabeFormPolygon:
        was = 'P';
        zusatz = 'P';
        return true;
    case eNeuEingabeFormRundRechteck:
        was = 'R';
        zusatz = 'R';
        return true;
    case eNeuEingabeFormEllipse:
        was = 'C';
        return true;
    case eNeuEingabeFormWelle:
        was = 'W';
        return true;
    case eNeuEingabeFormSpule:
        was = 'S';
        return true;
    case eNeuEingabeFormKKreuz:
        was = 'Z';
        return true;
    default:
        return false;
    }
}

bool istText(const TQvShape *e)
{
    // Null gives false, since a dynamic_cast of a null pointer is null.
    return dynamic_cast<const TQvLabel *>(e) || dynamic_cast<const TQvRotLab *>(e);
}

} // namespace

void TLabelMaskenEditorCtrl::NeuEingabeStart(enumNeuEingabe e)
{
    TQvBlatt *blatt = Blattcontainer();
    if (blatt)
        blatt->CursorHilfslinien(false);
    // Set before the early return below, so that tools without a cursor of their own become active
    // too.
    NeuEingabe = e;
    const int32_t cursor = toolCursor(e);
    if (cursor == 0)
        return;
    const bool text = istTextWerkzeug(e);
    // A text tool keeps a selected text and drops any other element; a drawing tool drops texts
    // and pictures but keeps shapes. A selected polyline therefore stays current, and the next
    // press can extend it.
    ResetAktElement(text, !text, false, false, false, false);
    BlattCursor = cursor;
    QD4Ctrl->SetzeBlattCursor(BlattCursor);
}

void TLabelMaskenEditorCtrl::BlattMouseDown(int32_t x, int32_t y)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // Done before any tool acts, so that an unfinished text neither stays behind nor is still the
    // current element when the press is handled.
    designer::entferneUnfertigenText(*this, *blatt);
    // NeuEingabe is not reset here: with the polyline tool the next press adds another point.
    if (istTextWerkzeug(NeuEingabe) || istFormWerkzeug(NeuEingabe)) {
        CreateShape(NeuEingabe, x, y);
        QD4Ctrl->NeuZeichnen();
        return;
    }
    switch (NeuEingabe) {
    case eNeuEingabeBild:
        QD4Ctrl->CreateImage(x, y);
        break;
    case eNeuEingabeSymbol:
        QD4Ctrl->CreateSymbol(x, y);
        break;
    // Unlike picture and symbol, zooming leaves its tool active, so a further press zooms once
    // more.
    case eNeuEingabeZoomPlus:
    case eNeuEingabeZoomMinus:
        ZoomSchritt(x, y, NeuEingabe);
        break;
    case eNeuEingabeVerknuepfung:
        // The element clicked comes before the one linking started at; the empty sheet
        // removes its link.
        QD4Ctrl->Verknuepfe(blatt->Elemente.FindeGeklicktes(x, y), blatt->alVerknuepfung);
        break;
    default: {
        // A new rubber band.
        if (TQvShape *akt = blatt->Aktelement()) {
            // The old selection goes before the marker is made, so that element and rubber band
            // are not selected together.
            akt->SetMarkiert(false);
            ResetToolPanel();
        }
        TqvMark *m = blatt->NeueMarkierung(x, y);
        m->_InitEcken();
        m->SetMarkiert(true);
        // The band gets no active corners at first; AddMarker enables them once it holds a group.
        m->_EnableEcken(false);
        m->InEigenschaften(Panel);
        NeuEingabe = eNeuEingabeMarkierung;
        break;
    }
    }
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::CreateShape(enumNeuEingabe was, int32_t x, int32_t y)
{
    qdbase::SQLMonitor(QStringLiteral("TLabelMaskenEditorCtrl.CreateShape in"));
    TQvBlatt *blatt = Blattcontainer();
    char typ = 0, zusatz = ' ';
    // A tool without a type letter makes nothing but still reaches the steps at the end, which
    // turn the guide lines back on.
    if (blatt && elementBuchstaben(was, typ, zusatz)) {
        auto *pl = dynamic_cast<TQvPolyLinie *>(blatt->Aktelement());
        // While a polyline is the current element, a press adds a point to it; only the first
        // press makes a new element.
        if (pl && (was == eNeuEingabeFormPolyLinie || was == eNeuEingabeFormPolygon)) {
            pl->AddPoint(x, y, true);
            pl->_EnableEcken(false);
        } else {
            int32_t index = 0;
            // The factory may return nothing; then no element is added and the design is not
            // marked as changed.
            if (auto el = LabelBlattFkt().CreateElement(typ, zusatz, *blatt, x, y, false, nullptr,
                                                        nullptr, index, nullptr, nullptr, 0)) {
                TQvShape *neu = blatt->Add(std::move(el));
                blatt->SetGeaendertVermerk(true);
                // Added after the factory marked it: the panel shows it now.
                if (neu->Markiert())
                    AktElementInEigenschaften();
            }
        }
    }
    if (blatt) {
        blatt->HinterTexte();
        blatt->CursorHilfslinien(true);
    }
    qdbase::SQLMonitor(QStringLiteral("TLabelMaskenEditorCtrl.CreateShape out"));
}

void TLabelMaskenEditorCtrl::Zoom(uint8_t wie)
{
    TQvBlatt *blatt = Blattcontainer();
    if (blatt)
        blatt->CursorHilfslinien(false);
    // Whatever wie is, the current tool and selection end first; an unknown value does no more
    // than that.
    NeuEingabe = eNeuEingabeNichts;
    BlattCursor = 0;
    if (blatt)
        if (TQvShape *akt = blatt->Aktelement()) {
            akt->SetMarkiert(false);
            ResetToolPanel();
        }
    // 1 and 2 only choose a tool, and the zoom step follows at the next press through ZoomSchritt;
    // 3 and 4 act at once.
    switch (wie) {
    case 1:
        NeuEingabe = eNeuEingabeZoomPlus;
        BlattCursor = 8;
        break;
    case 2:
        NeuEingabe = eNeuEingabeZoomMinus;
        BlattCursor = 7;
        break;
    case 3:
        ZoomProzent(100, 0, 0);
        break;
    case 4:
        ZoomProzent(0, 0, 0);
        break;
    default:
        break;
    }
    QD4Ctrl->SetzeBlattCursor(BlattCursor);
}

void TLabelMaskenEditorCtrl::ZoomSchritt(int32_t x, int32_t y, enumNeuEingabe was)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    const double z = blatt->aktzoomprozent;
    const double neu = NaechsterZoom(z, was == eNeuEingabeZoomPlus);
    // NaechsterZoom returns its input untouched at either limit, so this exact comparison of
    // doubles is enough to skip a needless zoom.
    if (neu != z)
        ZoomProzent(neu, x, y);
}

void TLabelMaskenEditorCtrl::SetAktElement()
{
    if (TQvBlatt *blatt = Blattcontainer()) {
        auto *pl = dynamic_cast<TQvPolyLinie *>(blatt->Aktelement());
        // Ending the drawing drops the point added last. The test reads NeuEingabe, so it must run
        // before the tool is reset below.
        if (pl && (NeuEingabe == eNeuEingabeFormPolyLinie || NeuEingabe == eNeuEingabeFormPolygon))
            pl->DeleteLastPoint();
    }
    NeuEingabe = eNeuEingabeNichts;
    BlattCursor = 0;
    QD4Ctrl->SetzeBlattCursor(0);
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::ResetAktElement(bool TextEingabe, bool FormEingabe, bool SymbolEingabe,
                                             bool Bildeingabe, bool ZoomEingabe,
                                             bool PlatzhalterEingabe)
{
    TQvBlatt *blatt = Blattcontainer();
    TQvShape *akt = blatt ? blatt->Aktelement() : nullptr;
    // Only the mark is at stake here; the element itself stays on the sheet.
    if (!akt)
        return;
    const bool text = istText(akt);
    const bool bild = dynamic_cast<TQvImage *>(akt) != nullptr;
    // Each test can only add a reason to drop the mark. Form input drops a picture but keeps a
    // rectangle, picture input does the reverse, and zoom input alone keeps everything.
    bool weg = false;
    if (TextEingabe && !text)
        weg = true;
    if ((FormEingabe || SymbolEingabe) && (text || bild))
        weg = true;
    // These two inputs drop the selection whatever its kind.
    if (SymbolEingabe || PlatzhalterEingabe)
        weg = true;
    if (Bildeingabe && !bild)
        weg = true;
    // A call with no flag at all is a plain request to deselect.
    if (!TextEingabe && !FormEingabe && !SymbolEingabe && !Bildeingabe && !ZoomEingabe &&
        !PlatzhalterEingabe)
        weg = true;
    if (weg)
        akt->SetMarkiert(false);
}

void TLabelMaskenEditorCtrl::AddMarker()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    TqvMark *m = blatt->Markierung();
    // A missing marker is made at 0, 0 with its corners off; it becomes visible as a selection
    // only if a group results.
    if (!m) {
        m = blatt->NeueMarkierung(0, 0);
        m->_InitEcken();
        m->_EnableEcken(false);
    }
    NeuEingabe = eNeuEingabeMarkierung;
    // Nothing was added and there is no group, so the marker goes again. LoescheMarkierung also
    // takes back the tool set just above.
    if (m->AddMarker() == 0 && !m->IstGruppe()) {
        LoescheMarkierung();
        return;
    }
    if (m->IstGruppe()) {
        m->SetMarkiert(true);
        m->_EnableEcken(true);
    }
    QD4Ctrl->NeuZeichnen();
}

bool TLabelMaskenEditorCtrl::AuswahlNachLoslassen()
{
    // False tells the caller that no selection was under way, and the active tool is left alone.
    if (!istAuswahl(NeuEingabe))
        return false;
    TQvBlatt *blatt = Blattcontainer();
    TqvMark *mk = blatt ? blatt->Markierung() : nullptr;
    // The selection tool stays on only while the marker holds a group; an empty band ends it.
    NeuEingabe = mk && mk->IstGruppe() ? eNeuEingabeMarkierung : eNeuEingabeNichts;
    return true;
}

void TLabelMaskenEditorCtrl::LoescheMarkierung()
{
    // Only a marker that existed ends the multi-selection tool.
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt || !blatt->Markierung())
        return;
    blatt->LoescheMarkierung();
    NeuEingabe = eNeuEingabeNichts;
}

void TLabelMaskenEditorCtrl::Loeschen()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    if (TQvShape *akt = blatt->Aktelement()) {
        // Panel.Objekt is a plain pointer to the element and would dangle once the sheet has
        // removed it.
        if (Panel.Objekt == akt)
            Panel.Objekt = nullptr;
        // A selected element comes before a group: with both present only the element is deleted.
        blatt->Entferne(akt);
    } else if (TqvMark *m = blatt->Markierung(); m && m->IstGruppe()) {
        Panel.Objekt = nullptr;
        // The objects must go first, because the marker that knows them is removed in the next
        // step.
        m->LoescheMarkierteObjekte();
        blatt->LoescheMarkierung();
        NeuEingabe = eNeuEingabeNichts;
    } else {
        // Nothing was selected, so neither the change mark nor an undo state is made.
        return;
    }
    blatt->SetGeaendertVermerk(true);
    AktElementInEigenschaften();
    SaveUndo();
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::VerschiebeAktElement(int32_t dx, int32_t dy)
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // The namespace is spelled out because this method has the same name and would be found first.
    // False means no single element was moved, and the group gets its turn.
    if (!qdlabel::VerschiebeAktElement(*blatt, dx, dy)) {
        TqvMark *m = blatt->Markierung();
        if (!m || !m->IstGruppe())
            return;
        m->Verschiebe(dx, dy, false, false);
        m->UpdateMarkierteObjekte(true);
    }
    // No undo state is saved here; AllKeyUp saves one when an arrow key is let go, so a run of
    // small moves need not fill the undo list.
    blatt->SetGeaendertVermerk(true);
    AktElementInEigenschaften();
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::AllKeyUp(TQvBlatt &blatt, int &Key, Qt::KeyboardModifiers Shift)
{
    // While an edit field has the focus, arrow keys belong to its text cursor and not to the
    // element.
    if (qobject_cast<TqvEdit *>(MEGetAktiveControl()))
        return;
    TQvShape *akt = blatt.Aktelement();
    if (!akt && !blatt.Markierung())
        return;
    // Arrow keys of the number pad carry the keypad flag; it is no held modifier.
    if ((Shift & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    // Qt numbers the keys left, up, right and down one after another, so this range is exactly the
    // four arrows.
    if (Key < Qt::Key_Left || Key > Qt::Key_Down)
        return;
    // Zero tells FormKeyUp that the key was used.
    Key = 0;
    SaveUndo();
}

// ---- property panel: whole records

void TLabelMaskenEditorCtrl::DatenAusForm(TMaskenEditorDatenRec &aRec)
{
    // With an inactive editor aRec is left untouched, so the single getters below then return the
    // defaults of a fresh record.
    if (!ME_aktiv())
        return;
    // The fields the user changed come from the form, the rest are the record's own.
    Layout().DatenAusForm(Panel.Daten);
    // A caller may pass Panel.Daten itself; the assignment then changes nothing.
    aRec = Panel.Daten;
}

void TLabelMaskenEditorCtrl::DatenInForm(const TMaskenEditorDatenRec &aRec)
{
    if (!ME_aktiv())
        return;
    // Kept in step with the form, because DatenAusForm starts from this record and replaces only
    // what the user changed.
    Panel.Daten = aRec;
    Layout().DatenInForm(aRec);
}

void TLabelMaskenEditorCtrl::GetVisu(TMaskenEditorVisuRec &rec)
{
    // Cleared first, so that fields the layout does not fill hold defaults and nothing from the
    // caller.
    rec = TMaskenEditorVisuRec{};
    Layout().GetVisu(rec);
}

void TLabelMaskenEditorCtrl::UpdateVisu()
{
    // The lock holds back refreshes only in the modern layout generation.
    if (UpdateVisuGesperrt && qdui::VX7Erlaubt)
        return;
    Layout().UpdateVisu(Panel.Visu);
}

void TLabelMaskenEditorCtrl::InitVisu()
{
    // Starts the panel state from what the form really shows; without it the first single setter
    // would send defaults for all the other controls.
    GetVisu(Panel.Visu);
}

void TLabelMaskenEditorCtrl::GetMenu(TMaskenEditorMenuRec &rec)
{
    rec = TMaskenEditorMenuRec{};
    Layout().GetMenu(rec);
}

void TLabelMaskenEditorCtrl::UpdateMenu(const TMaskenEditorMenuRec &rec)
{
    Layout().UpdateMenu(rec);
}

// ---- property panel: single values

#define QD_DEF_WERT(T, N)                                                                          \
    T TLabelMaskenEditorCtrl::get_##N##_(bool)                                                     \
    {                                                                                              \
        TMaskenEditorDatenRec r;                                                                   \
        DatenAusForm(r);                                                                           \
        return r.N;                                                                                \
    }                                                                                              \
    void TLabelMaskenEditorCtrl::set_##N##_(const T &v, bool)                                      \
    {                                                                                              \
        TMaskenEditorDatenRec r;                                                                   \
        DatenAusForm(r);                                                                           \
        r.N = v;                                                                                   \
        DatenInForm(r);                                                                            \
    }
// Makes a getter and a setter for each listed value. The setter reads the whole record from the
// form first, so that edits in other fields survive when the record is written back. With an
// inactive editor it has no effect.
QD_DATEN_WERTE(QD_DEF_WERT)
#undef QD_DEF_WERT

int32_t TLabelMaskenEditorCtrl::get_FarbeVollWidth_(bool)
{
    TMaskenEditorDatenRec r;
    DatenAusForm(r);
    return r.FarbeVollWidth;
}

void TLabelMaskenEditorCtrl::get_Schrifttyp_(TFontStyles &t, bool)
{
    TMaskenEditorDatenRec r;
    DatenAusForm(r);
    t = r.Schrifttyp;
}

void TLabelMaskenEditorCtrl::set_Schrifttyp_(TFontStyles t, bool)
{
    TMaskenEditorDatenRec r;
    DatenAusForm(r);
    r.Schrifttyp = t;
    DatenInForm(r);
}

void TLabelMaskenEditorCtrl::get_Gradient_(uint32_t &startcolor, uint32_t &endcolor,
                                           int32_t &gradientwidth)
{
    TMaskenEditorDatenRec r;
    DatenAusForm(r);
    startcolor = r.Gradientstartcolor;
    endcolor = r.Gradientendcolor;
    gradientwidth = r.gradientwidth;
}

void TLabelMaskenEditorCtrl::set_Gradient_(uint32_t startcolor, uint32_t endcolor,
                                           int32_t gradientwidth, TMaskenEditorDatenRec *arec)
{
    // With a record given, only that record is filled and the form stays as it is, so a caller can
    // gather several changes before showing them.
    if (arec) {
        arec->Gradientstartcolor = startcolor;
        arec->Gradientendcolor = endcolor;
        arec->gradientwidth = gradientwidth;
        return;
    }
    TMaskenEditorDatenRec r;
    DatenAusForm(r);
    r.Gradientstartcolor = startcolor;
    r.Gradientendcolor = endcolor;
    r.gradientwidth = gradientwidth;
    DatenInForm(r);
}

// ---- property panel: control state and menu state

#define QD_DEF_VISU(S, F)                                                                          \
    void TLabelMaskenEditorCtrl::S(bool b)                                                         \
    {                                                                                              \
        Panel.Visu.F = b;                                                                          \
        UpdateVisu();                                                                              \
    }
// Each setter changes the kept panel state and then asks for a refresh. Under the lock of
// SperreUpdateVisu only the state changes, and a later refresh shows all of it together.
QD_VISU_FLAGS(QD_DEF_VISU)
#undef QD_DEF_VISU
#define QD_DEF_VISU(S, F)                                                                          \
    void TLabelMaskenEditorCtrl::S(const QString &s)                                               \
    {                                                                                              \
        Panel.Visu.F = s;                                                                          \
        UpdateVisu();                                                                              \
    }
QD_VISU_TEXTE(QD_DEF_VISU)
#undef QD_DEF_VISU

void TLabelMaskenEditorCtrl::set_OptionCaption_(const QString &nur, const QString &nicht,
                                                const QString &optional)
{
    // All three captions are set before the one refresh, so the form is not updated with a mixed
    // set.
    Panel.Visu.lOptionenNur_caption = nur;
    Panel.Visu.lOptionenNicht_caption = nicht;
    Panel.Visu.lOptionenOptional_caption = optional;
    UpdateVisu();
}

bool TLabelMaskenEditorCtrl::Platzhalter_getVisible()
{
    TMaskenEditorVisuRec r;
    GetVisu(r);
    // The form is asked and its answer is also stored, so that the next UpdateVisu does not send
    // an outdated value back.
    return Panel.Visu.platzhalter_vis = r.platzhalter_vis;
}

bool TLabelMaskenEditorCtrl::Lineal_getVisible()
{
    TMaskenEditorVisuRec r;
    GetVisu(r);
    return Panel.Visu.Lineal_vis = r.Lineal_vis;
}

bool TLabelMaskenEditorCtrl::StatusZeile_getVisible()
{
    TMaskenEditorVisuRec r;
    GetVisu(r);
    return Panel.Visu.StatusZeile_vis = r.StatusZeile_vis;
}

// Menu flags have no kept state in Panel: the current record is read from the layout, one flag is
// changed and the whole is written back, so the other flags keep their values.
#define QD_DEF_MENU(S, F)                                                                          \
    void TLabelMaskenEditorCtrl::S(bool b)                                                         \
    {                                                                                              \
        TMaskenEditorMenuRec r;                                                                    \
        GetMenu(r);                                                                                \
        r.F = b;                                                                                   \
        UpdateMenu(r);                                                                             \
    }
QD_MENU_FLAGS(QD_DEF_MENU)
#undef QD_DEF_MENU

bool TLabelMaskenEditorCtrl::SperreUpdateVisu(bool b)
{
    // Returns the earlier lock so that calls can be nested: an inner caller hands it back at its
    // end, and the refresh comes only when the outermost one unlocks.
    const bool alt = std::exchange(UpdateVisuGesperrt, b);
    if (!b)
        UpdateVisu();
    return alt;
}

// ---- values between panel and element

void TLabelMaskenEditorCtrl::AktElementInEigenschaften()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // The elements fill the panel state; the form then shows it in one go.
    const bool alt = SperreUpdateVisu(true);
    // The panel describes the selected element, else the marker, else the sheet itself.
    if (TQvShape *akt = blatt->Aktelement()) {
        akt->EnableEingabe(Panel);
        akt->InEigenschaften(Panel);
    } else if (TqvMark *m = blatt->Markierung()) {
        m->EnableEingabe(Panel);
        m->InEigenschaften(Panel);
    } else {
        blatt->EnableEingabe(Panel);
        blatt->InEigenschaften(Panel);
    }
    // If the lock was free before, this is where the one refresh for all the changes happens.
    SperreUpdateVisu(alt);
    textInsPanel(blatt->Aktelement());
    // The panel shows the new values in full; edits meant for the previous one are gone.
    Layout().DatenInForm(Panel.Daten);
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::PanelZeigen()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // Renews only the text and font values and then shows the panel as it stands; the element is
    // not asked for its other properties.
    textInsPanel(blatt->Aktelement());
    Layout().DatenInForm(Panel.Daten);
}

void TLabelMaskenEditorCtrl::textInsPanel(TQvShape *akt)
{
    // The text lines and the font show the current text's own (its words without a typing
    // mark), never those of the element shown before.
    const TQvSchriftKopf *k = nullptr;
    if (auto *t = dynamic_cast<TQvLabel *>(akt))
        k = t;
    else if (auto *r = dynamic_cast<TQvRotLab *>(akt))
        k = r;
    // For an element that is no text, the panel keeps the text and font values it has.
    if (!k)
        return;
    TMaskenEditorDatenRec &d = Panel.Daten;
    // The mark shown while typing is part of the caption but not of the words, so it must not
    // reach the input line.
    const QString text = designer::ohneSchreibmarke(k->Getcaption());
    // Text fields have an input of their own; the other one keeps its content.
    if (dynamic_cast<TqvTextfeld *>(akt))
        d.eTextfeld = text;
    else
        d.eText = text;
    d.Schrift = k->Fontname;
    d.Schrifttyp = k->Fontstyle;
    d.eSGroesse = k->Fontheight;
}

void TLabelMaskenEditorCtrl::EigenschaftenAnAktElementZuweisen()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // The user's edits have to be in Panel before the element reads it.
    DatenAusForm(Panel.Daten);
    // The panel then shows what the element made of the values (a turned picture's new box,
    // the angle back at 0, the size as the new reference of the percentages), so that applying
    // it again changes nothing.
    if (TQvShape *akt = blatt->Aktelement()) {
        akt->EigenschaftenZuweisen(Panel);
        // Assigning may change the selection; then akt is not touched again, and the panel is not
        // filled from an element that is no longer current.
        if (blatt->Aktelement() == akt)
            akt->InEigenschaften(Panel);
    } else if (TqvMark *m = blatt->Markierung()) {
        m->EigenschaftenZuweisen(Panel);
        m->InEigenschaften(Panel);
    } else {
        blatt->EigenschaftenZuweisen(Panel);
    }
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::eTextChange(TQvBlatt &Blatt)
{
    // The lock stops the form update at the end of this method from starting the same handling
    // again.
    if (TextChangeGesperrt())
        return;
    TQvShape *akt = Blatt.Aktelement();
    const QString text = get_eText_();
    if (auto *t = dynamic_cast<TQvLabel *>(akt)) {
        t->Setcaption(text);
        // A straight text fits its box to the new words; a rotated one only takes the caption.
        t->AnpassungCaption();
    } else if (auto *r = dynamic_cast<TQvRotLab *>(akt)) {
        r->Setcaption(text);
    } else {
        // Typing without a selected text changes nothing on the sheet and sets no change mark.
        return;
    }
    Blatt.SetGeaendertVermerk(true);
    // The panel takes the size the text grew to, so that applying it keeps that size; the
    // line keeps what is typed in it.
    const bool alt = TextChangeGesperrt();
    // The earlier lock is kept in alt and put back below, so a caller that had already locked
    // stays locked.
    SetTextChangeGesperrt(true);
    akt->InEigenschaften(Panel);
    // InEigenschaften may have overwritten the line with the element's own version of the caption;
    // the typed text is put back before the form is filled.
    Panel.Daten.eText = text;
    Layout().DatenInForm(Panel.Daten);
    SetTextChangeGesperrt(alt);
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::CheckSpezial(TQvBlatt &blatt, bool anaus)
{
    TQvShape *akt = blatt.Aktelement();
    if (dynamic_cast<TQvSpule *>(akt)) {
        const double w = get_eSpezial3_();
        // Turns the value by half a circle and keeps it within 0 to 360: 30 becomes 210, and 210
        // becomes 30 again. This happens whatever anaus says, while a picture reacts only when it
        // is set.
        set_eSpezial3_(w < 180 ? w + 180 : w - 180);
    } else if (dynamic_cast<TQvImage *>(akt) && anaus) {
        blatt.NachHinten();
        QD4Ctrl->NeuZeichnen();
    }
}

} // namespace qdlabel
