#include "ui/MeldungsCtrl.h"

#include "base/EingabenMerker.h"
#include "ui/LayoutBasis.h"
#include "ui/MeldungsFormen.h"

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
    if (qdui::Blinde())
        Form = std::make_unique<TJaNeinFrageFormBlinde>();
    else
        Form = std::make_unique<TJaNeinFrageForm>();
    Form->Ctrl = this;
    struct Freigabe
    {
        std::unique_ptr<TJaNeinFrageFormBase> &f;
        ~Freigabe() { f.reset(); }
    } freigabe{Form};

    TJaNeinFrageWinRec rec;
    rec.caption_text = Caption;
    rec.ueberschrift_text = Ueberschrift;
    rec.frage_text = Frage;
    rec.vorgabe = vorgabe;
    Form->DatenInForm(rec);
    return Form->ShowTransparentModal(nullptr) == 6;
}

// ---------------------------------------------------------------- notice

THinweisWinCtrl::~THinweisWinCtrl()
{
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
    if (nichtontop)
        return std::make_unique<THinweisFormNichtOnTop>();
    if (qdui::Blinde())
        return std::make_unique<THinweisFormBlinde>();
    return std::make_unique<THinweisForm>();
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
        FormNonModal = form.release();
        return false;
    }

    FormModal = neueForm(nichtontop);
    FormModal->Ctrl = this;
    struct Freigabe
    {
        std::unique_ptr<THinweisFormBase> &f;
        ~Freigabe() { f.reset(); }
    } freigabe{FormModal};
    THinweisWinRec r = rec();
    FormModal->DatenInForm(r);
    FormModal->ShowTransparentModal(nullptr);
    FormModal->DatenAusForm(r);
    return r.check_checked;
}

// ---------------------------------------------------------------- error, info error, warning

bool TFehlerWinCtrl::Execute()
{
    std::unique_ptr<TFehlerFormBase> form;
    if (qdui::Blinde())
        form = std::make_unique<TFehlerFormBlinde>();
    else
        form = std::make_unique<TFehlerForm>();
    form->Ctrl = this;
    TFehlerWinRec rec;
    rec.hinweis_text = Fehler;
    form->DatenInForm(rec);
    form->ShowTransparentModal(nullptr);
    return true;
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
    auto form = std::make_unique<TFehlerInfoForm>();
    form->Ctrl = this;
    TFehlerInfoWinRec rec;
    rec.hinweis_text = Fehler;
    rec.btnInfo_text = Infobtn;
    rec.Infoziel_text = Infoziel;
    form->DatenInForm(rec);
    form->ShowTransparentModal(nullptr);
    return true;
}

void TAchtungWinCtrl::Init(const QString &ueberschrift, const QString &hinweis)
{
    Ueberschrift = ueberschrift;
    Hinweis = hinweis;
}

bool TAchtungWinCtrl::Execute()
{
    std::unique_ptr<TAchtungFormBase> form;
    if (qdui::Blinde())
        form = std::make_unique<TAchtungFormBlinde>();
    else
        form = std::make_unique<TAchtungForm>();
    form->Ctrl = this;
    TAchtungWinRec rec;
    rec.ueberschrift_text = Ueberschrift;
    rec.hinweis_text = Hinweis;
    form->DatenInForm(rec);
    form->ShowTransparentModal(nullptr);
    return true;
}

SpeichernAntwort qvSpeichernFrage(const QString &caption, const QString &frage)
{
    std::unique_ptr<TJaNeinFrageFormBase> form;
    if (qdui::Blinde())
        form = std::make_unique<TJaNeinFrageFormBlinde>();
    else
        form = std::make_unique<TJaNeinFrageForm>();
    TJaNeinFrageWinRec rec;
    rec.caption_text = caption;
    rec.frage_text = frage;
    rec.vorgabe = false;
    rec.mitAbbrechen = true;
    form->DatenInForm(rec);
    switch (form->ShowTransparentModal(nullptr)) {
    case 6:
        return SpeichernAntwort::Speichern;
    case 7:
        return SpeichernAntwort::Verwerfen;
    default:
        return SpeichernAntwort::Zurueck;
    }
}
