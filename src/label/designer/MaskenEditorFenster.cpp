#include "label/designer/MaskenEditorFenster.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/MaskenEditorRec.h"
#include "ui/qvBitBtn.h"
#include "base/ProgrammFkt.h"

#include <QLabel>
#include <algorithm>
#include <QMenu>
#include <QMenuBar>

namespace qdlabel {

TMaskenEditorFenster::TMaskenEditorFenster(QWidget *owner, TLabelMaskenEditorLayoutCtrl *layout,
                                           const char *name)
    : TqvForm(owner), layout_(layout), blatt_(std::make_unique<TQvBlatt>())
{
    setObjectName(QString::fromLatin1(name));
    // In the editor Escape clears the selection; it never closes the design.
    setProperty(qdbase::kEscapeBleibt, true);
}

TMaskenEditorFenster::~TMaskenEditorFenster() = default;

TLabelMaskenEditorCtrl *TMaskenEditorFenster::st() const
{
    return layout_ ? layout_->Ctrl : nullptr;
}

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
    blatt_->OnGeaendert = [this](bool g) { SetGeaendertVermerk(g); };
}

bool TMaskenEditorFenster::formatAufsBlatt(QString &fehler)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s || s->setWerteAndPaintLabelBlatt(*blatt_))
        return true;
    fehler = Sprachtext(QStringLiteral("Etikette oder Karte nicht in Datenbank!"));
    return false;
}

bool TMaskenEditorFenster::zoomeAnsicht(double &p, int32_t x, int32_t y)
{
    const int32_t rand = 20 * std::max(1, logicalDpiX()) / 96;
    const int32_t text = PanelText->isHidden() ? 0 : PanelText->height();
    return designer::zoomeBlatt(*blatt_, BlattAnsicht, p, x, y, rand, text);
}

void TMaskenEditorFenster::setzeFadenkreuz(bool an)
{
    blatt_->LabelBlatt.FFadenkreuz = an;
    for (TQvLineal *l : {LinealOben, LinealLinks})
        l->SetVis(!l->isHidden(), an);
}

void TMaskenEditorFenster::ansichtAusSetups(const ToSetupLabels &lab)
{
    if (lab.meMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (lab.meHeight > 0)
        setGeometry(lab.meLeft, lab.meTop, lab.meWidth, lab.meHeight);
    if (lab.meGitter && lab.meGitterW > 0) {
        blatt_->LabelBlatt.Gitterabstand = lab.meGitterW;
        blatt_->LabelBlatt.FGitter = true;
    }
    if (!lab.meSZeile && lab.meHeight > 0)
        Statuszeile->hide();
    designer::ausrichtungAusSetups(*blatt_, lab);
}

void TMaskenEditorFenster::Hilfe(int32_t kontext)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!TProgrammFkt::HauptwinHilfe(s ? s->aOwner : nullptr, kontext))
        TqvBitBtn::HilfeOeffnen(kontext);
}

void TMaskenEditorFenster::baueHilfeMenue(bool klassisch)
{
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

void TMaskenEditorFenster::baueBlattPopup(const std::function<void()> &eigenschaften,
                                          bool trenner)
{
    BlattPopup = new QMenu(this);
    BlattPopup->setObjectName(QStringLiteral("BlattPopup"));
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Einfügen"))), &QAction::triggered,
            this, [this] {
                if (TLabelMaskenEditorCtrl *s = st())
                    s->Einfuegen();
            });
    const auto werkzeuge = [this](QMenu *m,
                                  std::initializer_list<std::pair<const char *, int32_t>> liste) {
        for (const auto &[text, tag] : liste)
            connect(m->addAction(Sprachtext(QString::fromUtf8(text))), &QAction::triggered, this,
                    [this, tag = tag] { ToolBClick(tag); });
    };
    werkzeuge(BlattPopup->addMenu(Sprachtext(QStringLiteral("Zoom"))),
              {{"Zoom +", 671}, {"Zoom -", 672}, {"1 : 1", 674}, {"Bildschirm", 673}});
    connect(BlattPopup->addAction(Sprachtext(QStringLiteral("Eigenschaften"))), &QAction::triggered,
            this, eigenschaften);
    if (trenner)
        BlattPopup->addSeparator();
    werkzeuge(BlattPopup->addMenu(Sprachtext(QStringLiteral("Text"))),
              {{"einfach", 611}, {"am Kreis", 613}});
    werkzeuge(
        BlattPopup->addMenu(Sprachtext(QStringLiteral("Form erstellen"))),
        {{"Linie", 621}, {"Rechteck", 622}, {"Ellipse", 624}, {"Polylinie", 623}, {"Spule", 630}});
    werkzeuge(BlattPopup, {{"Bild einfügen", 661}, {"Symbol einfügen", 641}});
}

void TMaskenEditorFenster::SetGeaendertVermerk(bool b)
{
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
