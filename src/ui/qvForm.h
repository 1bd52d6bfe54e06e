#pragma once
// Base class of every form of the program: scaling hooks, font factors, the flicker guard,
// the right-hand pane and the one modal display call.
#include "base/LayoutTypen.h"
#include "ui/Winskal.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QPushButton;
class QTimer;
class QScrollArea;

namespace qdui {
// Help and cancel buttons: Enter never presses them.
bool nimmtKeinEnter(const QAbstractButton &b);
} // namespace qdui

// The right-hand settings pane of a form. Only the newer layout creates one, so no form of
// this program has a pane; the form talks to it through this interface.
class TRechtsCtrlBasis
{
public:
    virtual ~TRechtsCtrlBasis() = default;
    virtual void ShowBtn() = 0;
    virtual void Aktualisieren(bool speichern, bool oeffnen, bool erzwingen) = 0;
    virtual void Schliessen(bool mitspeichern) = 0;
    virtual void Resize(int32_t newwidth, int32_t newheight, bool mitwidth) = 0;
    virtual bool IstSichtbar() const = 0;
    virtual void ManuellEinAus(bool mitlayout) = 0;
    virtual void OeffneGruppeManuell(int32_t GruppeID) = 0;
    virtual void KapitelEinAus(int32_t BtnID) = 0;
};

class TqvForm : public QWidget
{
    Q_OBJECT
public:
    explicit TqvForm(QWidget *owner = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~TqvForm() override;

    // --- Fields
    int32_t aktold = 0, aktnew = 0, aktoldafter = 0, aktnewafter = 0;
    QTimer *TimerOnShow = nullptr;
    int32_t MonitorNum = 0;
    std::unique_ptr<TRechtsCtrlBasis> RechtsCtrl_;
    bool Scaled = true; // the form's design-time scaled flag
    bool Form_warscaled = false;
    bool Form_neuscaled = false;
    bool Form_windowlockeddpichange = false;
    bool Form_norescale = false;
    double Form_SkalFaktorFontFont = 1.0;
    double Form_SkalFaktorFontHeight = 1.0;
    double Form_SkalFaktorFontWidth = 1.0;
    int32_t Form_SkalFaktorRescale = 0;
    bool Form_origscaled = false;
    bool Form_scale_wie_nosizeable = false;
    bool Form_HatScrollbox = false;
    QScrollArea *Form_scrollboxInhalt = nullptr;
    QScrollArea *Form_scrollboxMenue = nullptr;
    bool Form_dpiwurdegesetzt = false;
    int32_t origWidth = 0;
    int32_t origHeight = 0;
    bool PreloadUngueltig = false;
    int32_t SetupID = 0;
    bool ForceTaskIcon = false;
    std::unique_ptr<QImage> tbuntergrundseiten;
    std::unique_ptr<QImage> tbuntergrundseitenhell;
    std::unique_ptr<QImage> tbuntergrundseitenhellhell;
    QImage *tbuntergrundstart = nullptr;
    QImage *tbuntergrundstartOrig = nullptr;
    QImage *tbuntergrundseitenOrig = nullptr;
    QImage *tbuntergrundseitenOrigGrau = nullptr;
    QImage *tbuntergrundseitenhellOrig = nullptr;
    enumPaintPanelMuster altHWintbuntergrundseitenMuster = ePaintPanelMusterKeins;
    enumThemaMusterID altHWintbuntergrundseitenMusterID = eThemaMusterIDKeins;
    QColor altHWintbuntergrundseitenColor;
    enumPaintPanelMuster altHWintbuntergrundseitenhellMuster = ePaintPanelMusterKeins;
    enumThemaMusterID altHWintbuntergrundseitenhellMusterID = eThemaMusterIDKeins;
    QColor altHWintbuntergrundseitenhellColor;
    enumPaintPanelMuster altHWintbuntergrundseitenhellhellMuster = ePaintPanelMusterKeins;
    enumThemaMusterID altHWintbuntergrundseitenhellhellMusterID = eThemaMusterIDKeins;
    QColor altHWintbuntergrundseitenhellhellColor;
    bool Form_showausgeloest = false;

    // --- Virtual hooks
    virtual void DoFormAfterMonitorDpiChanged(QObject *Sender, int32_t OldDPI, int32_t NewDPI) {}
    virtual void DoFormBeforeMonitorDpiChanged(QObject *Sender, int32_t OldDPI, int32_t NewDPI) {}
    virtual TqvForm *GetSkalForm() { return this; }
    // The form this one sits in, or the one that sits in; this without either.
    TqvForm *EigentuemerForm();
    virtual void DoFormInitRechtsCtrl() {}
    virtual void DoFormSpeichereRechtsCtrl(bool onclose_oder_neuaufbau) {}
    // Design value (96 dpi) to screen pixels; 0 when the conversion fails.
    virtual int32_t Wert2ScreenX(int32_t i, bool schrift, enumFontFaktor eFontFaktor);

    int32_t Screen2WertX(int32_t i, bool schrift, enumFontFaktor eFontFaktor);
    int32_t MultFontFaktor(int32_t i, enumFontFaktor e);
    int32_t DivFontFaktor(int32_t i, enumFontFaktor e);
    // The scaling form's factor of that kind; 0 when none is set.
    double fontFaktor(enumFontFaktor e);
    bool BerechneFontFaktor(bool erzwingen);

    // Flicker guard: trace lines only, unless the fade-in setting is on.
    void KeinFlackern(bool b, bool hauptwin);
    void UnterdrueckeFlackern(bool hauptwin);
    void RescaleZweiterMonitor();

    // Shows the form modally and returns the modal result. Every modal display of the
    // program goes through here.
    int32_t ShowTransparentModal(QWidget *AParent = nullptr);

    void SetRechtsCtrlAktiv();
    void AktualisiereRechtsCtrl();
    void SchliesseRechtsCtrl();
    void OeffneRechts(int32_t Gruppe_ID, int32_t KapitelBtn_ID);
    TRechtsCtrlBasis *RechtsCtrl();

    // The visible default button (switched off or not); nullptr without one.
    QPushButton *StandardKnopf() const;

    QWidget *FindeNextControl(QWidget *CurControl, bool GoForward, bool CheckTabStop,
                              bool CheckParent);

    // --- Modal state (the platform form's modal result)
    int32_t ModalResult() const { return m_modalResult; }
    // A non-zero result closes a form that is shown modally.
    void setModalResult(int32_t r);
    bool istModal() const { return m_modal; }
    // The plain modal display: shows the form and hands it to the modal runner.
    int32_t ShowModal();

    // The runner answers a form shown modally: the default one waits in an event loop
    // until the form closes; tests install one that presses a control instead.
    using ModalRunner = std::function<int32_t(TqvForm &)>;
    static ModalRunner setModalRunner(ModalRunner runner);

    // Creates the pane of the newer layout (no pane exists without it).
    using RechtsCtrlFabrik = std::function<std::unique_ptr<TRechtsCtrlBasis>(TqvForm &)>;
    static void setRechtsCtrlFabrik(RechtsCtrlFabrik fabrik);

signals:
    void modalBeendet();

protected:
    // Key handler of the form itself; Escape reaches it when no cancel button takes it.
    virtual void FormKeyDown(QKeyEvent *e);
    // The form's show handler; empty unless a form sets one.
    virtual void FormShow() {}

    // For a form that may drop input: Escape and the window's close button leave it only when
    // darfGehen() says so, and Escape then ends it with mrCancel unless the answer ended it.
    // escapeNachFrage is true when it took the key; schliessenNachFrage is false when it kept
    // the form open (the event ignored).
    bool escapeNachFrage(QKeyEvent *e, const std::function<bool()> &darfGehen);
    bool schliessenNachFrage(QCloseEvent *e, const std::function<bool()> &darfGehen);
    // The close of a modal form whose input is geaendert asks "Änderungen speichern?" first ("Ja"
    // runs speichern, as qvVerlassenNachFrage); false when it kept the form open (the event
    // ignored).
    bool schliessenNachSpeichernFrage(QCloseEvent *e, bool geaendert,
                                      const std::function<bool()> &speichern);
    // "Änderungen speichern?" once an input differs from when the form was shown; "Ja" runs ok,
    // which closes the form or keeps it open. True when the form may go.
    bool verlassenNachFrage(const std::function<void()> &ok);

    // What leaving through Escape or the close box would drop: by default an input that holds
    // another value than when the form was shown.
    virtual bool verlassenVerwirftEingaben();
    // "Ja" to "Änderungen speichern?": by default presses the form's OK, save or take-over
    // button, which closes the form or says why not and keeps it open. True when the form is
    // to go on closing.
    virtual bool eingabenUebernehmen();
    // The button "Ja" presses: OK, save or take-over; nullptr when the form has none.
    virtual QAbstractButton *uebernahmeKnopf() const;

    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    int32_t aktuellerMonitor() const;
    void waehleStandardKnopf();
    void verbindeDpiEreignisse();
    // The one question before Escape or the close box drops input; true when the form may go.
    // gefragt tells whether the question was shown.
    bool darfVerlassen(bool &gefragt);

    int32_t m_modalResult = 0;
    bool m_modal = false;
    bool m_dpiVerbunden = false;
    int32_t m_letzteDpi = 0;
    // The leave under way was decided already: no second question on its way out.
    bool m_verlassenGeklaert = false;
};
