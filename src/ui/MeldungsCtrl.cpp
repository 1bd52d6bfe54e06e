/*
 * Runs the message windows: each controller packs its texts into a record, creates a form, passes
 * the record in and shows the form. Modal forms live for one run, and the answer comes from the
 * modal result or, for the notice, from the record read back. A notice can also be shown without
 * waiting; that form outlives the call and is deleted with its controller. The two functions at
 * the end ask about unsaved changes without a controller and turn the answer into a decision to
 * leave or stay.
 */
#include "ui/MeldungsCtrl.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "ui/LayoutBasis.h"
#include "ui/MeldungsFormen.h"

namespace {

// The form, or its twin for blind users where the setting asks for it.
template <class Basis, class Normal, class Blind> std::unique_ptr<Basis> formFuerNutzer()
{
    // Asked each time a form is created, so a changed setting takes effect with the next window.
    if (qdui::Blinde())
        return std::make_unique<Blind>();
    return std::make_unique<Normal>();
}

// Frees the controller's modal form however its run ends.
template <class Form> struct FormFreigabe
{
    // A reference to the controller's own pointer, so leaving the scope empties that member. The
    // return value is worked out before that, which lets Execute still read from the form in its
    // return statement.
    std::unique_ptr<Form> &f;
    ~FormFreigabe() { f.reset(); }
};

// Shows the record in the controller's form, modally; true.
template <class Form, class Ctrl, class Rec>
bool zeigeModal(std::unique_ptr<Form> form, Ctrl *ctrl, const Rec &rec)
{
    form->Ctrl = ctrl;
    form->DatenInForm(rec);
    // The modal result is not used; callers get the constant true. The form belongs to this
    // function and is freed on return.
    form->ShowTransparentModal(nullptr);
    return true;
}

} // namespace

// ---------------------------------------------------------------- question

TJaNeinFrageWinCtrl::~TJaNeinFrageWinCtrl() = default;

std::unique_ptr<TJaNeinFrageWinCtrl> TJaNeinFrageWinCtrl::InitDirekt(const QString &caption,
                                                                     const QString &ueberschrift,
                                                                     const QString &frage,
                                                                     bool vorgabe)
{
    auto c = std::make_unique<TJaNeinFrageWinCtrl>();
    c->InitMitDaten(caption, ueberschrift, frage, vorgabe);
    c->setupid = qdui::SetupIdAllg();
    return c;
}

void TJaNeinFrageWinCtrl::InitMitDaten(const QString &caption, const QString &ueberschrift,
                                       const QString &frage, bool vorgabe_)
{
    Caption = caption;
    Ueberschrift = ueberschrift;
    Frage = frage;
    vorgabe = vorgabe_;
}

bool TJaNeinFrageWinCtrl::Execute()
{
    Form = formFuerNutzer<TJaNeinFrageFormBase, TJaNeinFrageForm, TJaNeinFrageFormBlinde>();
    Form->Ctrl = this;
    FormFreigabe<TJaNeinFrageFormBase> freigabe{Form};

    TJaNeinFrageWinRec rec;
    rec.caption_text = Caption;
    rec.ueberschrift_text = Ueberschrift;
    rec.frage_text = Frage;
    rec.vorgabe = vorgabe;
    Form->DatenInForm(rec);
    // 6 is the result for yes, the same number qvSpeichernFrage maps to Speichern. Every other
    // result counts as no.
    return Form->ShowTransparentModal(nullptr) == 6;
}

// ---------------------------------------------------------------- notice

THinweisWinCtrl::~THinweisWinCtrl()
{
    // The form holds a pointer to this controller and must not outlive it. If it is already gone,
    // the QPointer is null and delete does nothing.
    delete FormNonModal.data();
}

std::unique_ptr<THinweisWinCtrl> THinweisWinCtrl::InitDirekt(const QString &caption,
                                                             const QString &ueberschrift,
                                                             const QString &hinweis, bool weiter,
                                                             bool check)
{
    auto c = std::make_unique<THinweisWinCtrl>();
    c->InitMitDaten(caption, ueberschrift, hinweis, weiter, check);
    c->setupid = qdui::SetupIdAllg();
    return c;
}

void THinweisWinCtrl::InitMitDaten(const QString &caption_, const QString &ueberschrift_,
                                   const QString &hinweis_, bool weiter_, bool check_)
{
    caption = caption_;
    ueberschrift = ueberschrift_;
    hinweis = hinweis_;
    weiter = weiter_;
    check = check_;
}

std::unique_ptr<THinweisFormBase> THinweisWinCtrl::neueForm(bool nichtontop) const
{
    // Checked before the setting for blind users, so a notice that is not to stay on top has one
    // form for everybody.
    if (nichtontop)
        return std::make_unique<THinweisFormNichtOnTop>();
    return formFuerNutzer<THinweisFormBase, THinweisForm, THinweisFormBlinde>();
}

THinweisWinRec THinweisWinCtrl::rec() const
{
    THinweisWinRec r;
    r.caption_text = caption;
    r.ueberschrift_text = ueberschrift;
    r.hinweis_text = hinweis;
    r.weiter = weiter;
    r.check_visible = check;
    return r;
}

bool THinweisWinCtrl::Execute(bool modal, bool nichtontop)
{
    if (!modal) {
        // A living notice is shown again as it is, without new texts from the controller. If it
        // has been destroyed meanwhile, the QPointer is null and a new one is made.
        if (FormNonModal) {
            FormNonModal->show();
            if (nichtontop)
                FormNonModal->raise();
            return true;
        }
        auto form = neueForm(nichtontop);
        form->Ctrl = const_cast<THinweisWinCtrl *>(this);
        form->DatenInForm(rec());
        form->show();
        // Ownership leaves the unique_ptr here, since the QPointer only observes; the destructor
        // frees the form.
        FormNonModal = form.release();
        return false;
    }

    FormModal = neueForm(nichtontop);
    FormModal->Ctrl = this;
    FormFreigabe<THinweisFormBase> freigabe{FormModal};
    THinweisWinRec r = rec();
    FormModal->DatenInForm(r);
    FormModal->ShowTransparentModal(nullptr);
    // Reads the tick into the same record after the window has closed and before the guard frees
    // the form.
    FormModal->DatenAusForm(r);
    return r.check_checked;
}

// ---------------------------------------------------------------- error, info error, warning

bool TFehlerWinCtrl::Execute()
{
    TFehlerWinRec rec;
    rec.hinweis_text = Fehler;
    return zeigeModal(formFuerNutzer<TFehlerFormBase, TFehlerForm, TFehlerFormBlinde>(), this, rec);
}

void TFehlerInfoWinCtrl::Init(const QString &fehler, const QString &infobtn,
                              const QString &infoziel)
{
    Fehler = fehler;
    Infobtn = infobtn;
    Infoziel = infoziel;
}

bool TFehlerInfoWinCtrl::Execute()
{
    TFehlerInfoWinRec rec;
    rec.hinweis_text = Fehler;
    rec.btnInfo_text = Infobtn;
    rec.Infoziel_text = Infoziel;
    // This window has a single form, whatever formFuerNutzer would choose elsewhere.
    return zeigeModal(std::make_unique<TFehlerInfoForm>(), this, rec);
}

void TAchtungWinCtrl::Init(const QString &ueberschrift, const QString &hinweis)
{
    Ueberschrift = ueberschrift;
    Hinweis = hinweis;
}

bool TAchtungWinCtrl::Execute()
{
    TAchtungWinRec rec;
    rec.ueberschrift_text = Ueberschrift;
    rec.hinweis_text = Hinweis;
    return zeigeModal(formFuerNutzer<TAchtungFormBase, TAchtungForm, TAchtungFormBlinde>(), this,
                      rec);
}

SpeichernAntwort qvSpeichernFrage(const QString &caption, const QString &frage)
{
    auto form = formFuerNutzer<TJaNeinFrageFormBase, TJaNeinFrageForm, TJaNeinFrageFormBlinde>();
    TJaNeinFrageWinRec rec;
    rec.caption_text = caption;
    rec.frage_text = frage;
    // Enter saves: the key most pressed without reading never throws the user's input away
    rec.vorgabe = true;
    rec.mitAbbrechen = true;
    form->DatenInForm(rec);
    // Only 6 and 7 are definite answers. Anything else means going back, so an unclear end neither
    // saves nor discards.
    switch (form->ShowTransparentModal(nullptr)) {
    case 6:
        return SpeichernAntwort::Speichern;
    case 7:
        return SpeichernAntwort::Verwerfen;
    default:
        return SpeichernAntwort::Zurueck;
    }
}

bool qvVerlassenNachFrage(const QString &caption, const std::function<bool()> &speichern)
{
    switch (qvSpeichernFrage(caption, Sprachtext(QStringLiteral("Änderungen speichern?")))) {
    case SpeichernAntwort::Speichern:
        // The result of saving decides: if speichern returns false, the caller is told not to
        // leave, and the input stays open.
        return speichern();
    case SpeichernAntwort::Verwerfen:
        return true;
    case SpeichernAntwort::Zurueck:
        break;
    }
    return false;
}
