// The template picker's controller and the label module's template operations.
#include "label/manage/LabelVorlagenEingCtrl.h"
#include "base/ssMeldung.h"

#include "label/manage/LabelFormTeile.h"
#include "label/manage/LabelListeFkt.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorlagen.h"
#include "label/formats/LabelVorschau.h"
#include "label/manage/LabelVorlagenEingForm.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"

#include <exception>

namespace qdlabel {

namespace {

// Execute with a fault of the run taken as cancel.
bool vorlagenAusfuehren(TLabelVorlagenEingCtrl &ctrl)
{
    return ohneAbbruch("TLabelVorlagenEingCtrl.Execute", [&ctrl] { return ctrl.Execute(); });
}

} // namespace

QString VorlageKey(const QString &gruppe, const QString &name)
{
    // Always 30 characters: 10 for the group and 20 for the name, cut or filled. The rest of the
    // code splits such keys at position 10, so the first width must not change alone.
    return oStrings().PadCut(gruppe, 10, true) + oStrings().PadCut(name, 20, true);
}

QString VorlageOhneEndBlanks(const QString &s)
{
    // Unlike trimmed(), this keeps leading blanks: "  Karte  " becomes "  Karte". A text of blanks
    // only becomes empty.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString VorlagenUebersetzt(const QString &s)
{
    return oLabelFkt ? oLabelFkt->UebersetzeVorlagen(s) : s;
}

TLabelVorlagenEingCtrl::TLabelVorlagenEingCtrl(QWidget *aowner_, bool edit_, TdbQSO *dbQSO_,
                                               bool TempAnlegen, TdbProject *aktdbLabel_,
                                               const QString &Gruppe, bool initKarte_,
                                               bool initEtiketten, bool initEmail_)
    : edit(edit_), dbQSO(dbQSO_), aktdbLabel(aktdbLabel_), aowner(aowner_),
      tempanlegen(TempAnlegen), initKarte(initKarte_), initEtikette(initEtiketten),
      initEmail(initEmail_), NurGruppe(Gruppe)
{
    // The record in this object is shared by all methods: finding, loading, saving and deleting
    // act on whatever row was read last. It starts out cleared.
    dbVorlage = std::make_unique<TdbProject>(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    dbVorlage->Clear();
}

TLabelVorlagenEingCtrl::~TLabelVorlagenEingCtrl()
{
    DestroyForm();
}

void TLabelVorlagenEingCtrl::InitMitDaten(const QString &Gruppe)
{
    // Only stored here; the next ErstelleForm passes it to the form.
    NurGruppe = Gruppe;
}

// Shows the dialog and leaves the result in UebVorlage and R. With tempanlegen set, a pick does
// not return the template's key but that of a copy made from it.
bool TLabelVorlagenEingCtrl::Execute()
{
    ErstelleForm(false, false);
    // Destroys the form on every way out, early returns and exceptions included. f refers into
    // that form, so everything needed from it has to be read before the function ends.
    struct Freigabe
    {
        TLabelVorlagenEingCtrl &c;
        ~Freigabe() { c.DestroyForm(); }
    } freigabe{*this};
    TLabelVorlagenEingFormVX4 &f = *LabelVorlagenEingForm;
    if (f.ShowTransparentModal(nullptr) != 1)
        return false;
    UebVorlage = f.uebVorlage;
    // Puts dbVorlage on the chosen row, which the copy below is made from. If the row cannot be
    // found, the run counts as not chosen.
    if (!dbVorlage->FindeGruppeName(VorlageOhneEndBlanks(UebVorlage.left(10)),
                                    VorlageOhneEndBlanks(UebVorlage.mid(10)), 0))
        return false;
    f.DatenAusForm(R);
    if (!edit && tempanlegen) {
        // The copy is made from the plain template, not from a preview with sample data.
        TQvLabelPanel blatt;
        blatt.dpix = 10;
        LabelBlattFkt().LoadVorlage(blatt, false, nullptr, *dbVorlage);
        UebVorlage = oLabelFkt ? oLabelFkt->ErstelleTempVorlage(aktdbLabel, *dbVorlage, blatt, true)
                               : QString();
        // An empty key means that no copy was made, and the caller is told that nothing was
        // picked.
        return !UebVorlage.isEmpty();
    }
    return true;
}

// Fills R_ from dbVorlage after moving it as the mode asks: a new template starts from a cleared
// record, changing and showing look up the given one. Other modes take the record as it stands.
void TLabelVorlagenEingCtrl::InitDatenRec(TLabelVorlagenEingRec &R_, enumLabelVorlagenEingMode Mode,
                                          const QString &Gruppe, const QString &Name)
{
    if (Mode == eLabelVorlagenResetNeu)
        dbVorlage->Clear();
    else if (Mode == eLabelVorlagenResetAendern || Mode == eLabelVorlagenAnzeigen)
        if (!dbVorlage->FindeGruppeName(VorlageOhneEndBlanks(Gruppe), VorlageOhneEndBlanks(Name),
                                        0))
            dbVorlage->Clear();
    R_.eName_text = VorlagenUebersetzt(dbVorlage->Name());
    R_.eGruppe_text = VorlagenUebersetzt(dbVorlage->Gruppe());
    R_.eHoehe_d = dbVorlage->vhoehe();
    R_.eBreite_d = dbVorlage->vbreite();
}

// Writes the fields into the current record and stores it. When changing, dbVorlage must therefore
// still hold the row that is meant, usually the one InitDatenRec looked up.
bool TLabelVorlagenEingCtrl::SpeichereDatenRec(const TLabelVorlagenEingRec &R_,
                                               enumLabelVorlagenEingMode Mode)
{
    dbVorlage->setGruppe(R_.eGruppe_text);
    dbVorlage->setName(R_.eName_text);
    dbVorlage->setvhoehe(R_.eHoehe_d);
    dbVorlage->setvbreite(R_.eBreite_d);
    if (Mode == eLabelVorlagenSpeichereNeu) {
        // Without this the new row would carry the number of the record loaded before.
        dbVorlage->setlfdNummer(0);
        return dbVorlage->Add(QStringLiteral("TLabelVorlagenEingCtrl"));
    }
    return dbVorlage->Change(eDBChangeStd, QStringLiteral("TLabelVorlagenEingCtrl"));
}

void TLabelVorlagenEingCtrl::ErstelleListe(QStringList &TS, QString &expandgruppe)
{
    TS.clear();
    if (oLabelEtikettenEingFkt)
        oLabelEtikettenEingFkt->ErstelleListeVorlagen(TS, false);
    else
        TLabelEtikettenEingFkt().ErstelleListeVorlagen(TS, false);
    // If several flags are set, the first one counts: card before label before e-mail. With none
    // set, no group is to be opened.
    if (initKarte)
        expandgruppe = QString::fromLatin1(kVorlagenGruppeKarte);
    else if (initEtikette)
        expandgruppe = QString::fromLatin1(kVorlagenGruppeEtikette);
    else if (initEmail)
        expandgruppe = VorlagenUebersetzt(QString::fromLatin1(kVorlagenGruppeEMail));
    else
        expandgruppe.clear();
}

bool TLabelVorlagenEingCtrl::LoescheVorlage(QString &G, QString &N)
{
    // Copies, because G and N are overwritten further down, while the search, the deletion and the
    // message need the original template.
    const QString g = VorlageOhneEndBlanks(G), n = VorlageOhneEndBlanks(N);
    if (!dbVorlage->FindeGruppeName(g, n, 0))
        return false;
    QString grund;
    if (!TLabelListeFkt::GanzOderGarNicht(
            *dbVorlage, [&](QString &) { return TLabelListeFkt::LoescheZeilen(*dbVorlage, g, n); },
            grund)) {
        qdlabel::LabelListeMeldung()(
            QStringLiteral("Die Vorlage %1 konnte nicht gelöscht werden (%2).").arg(n, qdbase::grundImSatz(grund)));
        // The failed attempt may have left dbVorlage on another record; this puts it back on the
        // template that still exists. G and N are unchanged on this path.
        dbVorlage->FindeGruppeName(g, n, 0);
        return false;
    }
    G.clear();
    N.clear();
    // After the deletion G and N name the table's first template. In an empty table they stay
    // empty and the deleted record is cleared from dbVorlage.
    if (dbVorlage->Erste(1, eDBLimit1)) {
        G = dbVorlage->Gruppe();
        N = dbVorlage->Name();
    } else {
        dbVorlage->Clear();
    }
    return true;
}

// Fits the preview panel into the space of LabelUntergrund for the given label size and draws the
// template held in dbVorlage without contact data. The old elements are removed first, so an
// unusable size leaves an empty, hidden panel.
void TLabelVorlagenEingCtrl::LabelFormatChange(TVorlagenVorschauPanel &LabelBlatt,
                                               QWidget &LabelUntergrund, double akthoehe,
                                               double aktbreite, TqvForm *f)
{
    TQvLabelPanel &p = LabelBlatt.Panel();
    p.Elemente.Clear();
    // The resolution comes from the form where there is one, otherwise from the background widget.
    const QWidget *w = f ? static_cast<const QWidget *>(f) : &LabelUntergrund;
    TVorschauGroesse g;
    if (!ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
            nullptr, QString(), QString(), 0, akthoehe / 10, aktbreite / 10, 0, 0, w->logicalDpiX(),
            LabelUntergrund.size(), g) ||
        g.panel.isEmpty()) {
        LabelBlatt.setGeometry(0, 0, 0, 0);
        LabelBlatt.hide();
        return;
    }
    LabelBlatt.setGeometry(g.panel);
    // Size and resolution are set before LoadVorlage, so that the template is loaded into a panel
    // that already has its final measures.
    p.Width = g.panel.width();
    p.Height = g.panel.height();
    p.dpix = g.dpix;
    // With a cleared record the panel is shown blank in the label's size.
    if (!dbVorlage->Name().isEmpty())
        LabelBlattFkt().LoadVorlage(p, false, nullptr, *dbVorlage);
    LabelBlatt.show();
    LabelBlatt.update();
}

// Fills the preview again, this time with data from dbQSO. Size and resolution stay as
// LabelFormatChange left them, so that has to run first. If the template is not found, the present
// preview remains.
void TLabelVorlagenEingCtrl::Beispiel(TVorlagenVorschauPanel &LabelBlatt, const QString &g,
                                      const QString &n)
{
    if (!dbVorlage->FindeGruppeName(VorlageOhneEndBlanks(g), VorlageOhneEndBlanks(n), 0))
        return;
    TQvLabelPanel &p = LabelBlatt.Panel();
    p.Elemente.Clear();
    LabelBlattFkt().LoadVorlage(p, true, dbQSO, *dbVorlage);
    LabelBlatt.update();
}

// An existing form is kept and only gets the group again; gross and neben count just for a new
// one. Either way R is rebuilt from the template named in UebVorlage, which also moves dbVorlage
// to that row or clears it.
void TLabelVorlagenEingCtrl::ErstelleForm(bool gross, bool neben)
{
    if (!LabelVorlagenEingForm)
        LabelVorlagenEingForm = std::make_unique<TLabelVorlagenEingFormVX4>(
            aowner, this, edit, gross, neben, NurGruppe);
    else
        LabelVorlagenEingForm->InitMitDaten(NurGruppe);
    R = TLabelVorlagenEingRec();
    InitDatenRec(R, eLabelVorlagenAnzeigen, VorlageOhneEndBlanks(UebVorlage.left(10)).trimmed(),
                 VorlageOhneEndBlanks(UebVorlage.mid(10, 20)).trimmed());
    LabelVorlagenEingForm->DatenInForm(R);
    aktiv = true;
}

void TLabelVorlagenEingCtrl::DestroyForm()
{
    LabelVorlagenEingForm.reset();
    aktiv = false;
}

} // namespace qdlabel

using qdlabel::TLabelVorlagenEingCtrl;

void TLabelFkt::ZeigeVorlagen(TdbProject *dbLabel, bool, QWidget *, const QString &)
{
    // Opened for editing, without contact data or a group to expand. The result is dropped, as
    // there is nothing to pick.
    TLabelVorlagenEingCtrl ctrl(nullptr, true, nullptr, false, dbLabel, QString(), false, false,
                                false);
    qdlabel::vorlagenAusfuehren(ctrl);
}

bool TLabelFkt::HoleVorlageTemp(QWidget *aowner, TdbQSO *dbQSO, TdbProject &dbVorlage,
                                TdbProject *dbLabel)
{
    // The fourth argument asks for a copy, so UebVorlage names that copy afterwards and the lookup
    // below puts the caller's table on it.
    TLabelVorlagenEingCtrl ctrl(aowner, false, dbQSO, true, dbLabel, QString(), false, false,
                                false);
    if (!qdlabel::vorlagenAusfuehren(ctrl))
        return false;
    return dbVorlage.FindeGruppeName(ctrl.UebVorlage.left(10).trimmed(),
                                     ctrl.UebVorlage.mid(10).trimmed(), 0);
}

bool TLabelFkt::HoleVorlageGruppeName(QWidget *aowner, QString &UebVorlage, TdbProject *dbLabel,
                                      bool initKarte, bool initEtiketten, bool initEmail)
{
    TLabelVorlagenEingCtrl ctrl(aowner, false, nullptr, false, dbLabel, QString(), initKarte,
                                initEtiketten, initEmail);
    if (!qdlabel::vorlagenAusfuehren(ctrl))
        return false;
    // Written only after a pick; on cancel the caller's key stays as it was. The key is passed on
    // in full, blanks included.
    UebVorlage = ctrl.UebVorlage;
    return true;
}
