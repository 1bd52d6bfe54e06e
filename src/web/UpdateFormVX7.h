#pragma once
// The update manager's page of the newer layout: a check page, then the short overview and the
// full list of the items with twin tick boxes, progress, and the notes in two browsers; its
// right-hand pane holds the update settings.
#include "ui/qvForm.h"
#include "web/UpdateFkt.h"
#include "web/UpdateZeile.h"

#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TRechtsCtrlInterface;
class TqvWebbrowSchnitt;
class TUpdateCtrl;
class TUpdateFormVX7;
class QPixmap;

namespace qdweb {
// The icon of the program's icon theme for a status picture of the update window ("Update-Lade",
// "Update-Fertig"...); empty for a name it does not know.
QString UpdateStatusIcon(const QString &bild);
// That picture at groesse × groesse pixels; empty when the theme lacks it.
QPixmap UpdateStatusBild(const QString &bild, int groesse);
} // namespace qdweb

// The settings of the pane, bound to its elements.
struct TUpdateRechtsRec
{
    bool UpdateGleichUebersicht = false;
    bool UpdateReleaseInfoGross = false;
    bool UpdateCalldaten = false;
    bool UpdateDXCCFotos = false;
    bool UpdateNeustart = false;
};

struct TUpdateRechtsIDRec
{
};

// Fills the window's right-hand pane with the update settings and stores them.
class TUpdateControlRechtsCtrl
{
public:
    explicit TUpdateControlRechtsCtrl(TUpdateFormVX7 *owner);
    ~TUpdateControlRechtsCtrl();

    void EinstellungenRechts();
    void RechtsAnpassen();
    void SpeichereRechts(bool onclose_oder_neuaufbau);
    void ShowHinweisRechts(const QString &s);
    void ShowZusatzRechts(QWidget *c);
    bool IstSichtbar() const;

    bool DatenInitialisiert = false;
    TUpdateFormVX7 *RechtsOwner = nullptr;
    TUpdateRechtsRec RechtsRec;
    TUpdateRechtsIDRec IDRec;

private:
    TRechtsCtrlInterface *pane() const;
};

class TUpdateFormVX7 : public TqvForm
{
    Q_OBJECT
public:
    TUpdateFormVX7(QWidget *aowner, TUpdateCtrl *ctrl);
    ~TUpdateFormVX7() override;

    TqvForm *GetSkalForm() override;
    void DoFormInitRechtsCtrl() override;
    void DoFormSpeichereRechtsCtrl(bool onclose_oder_neuaufbau) override;

    void DatenInForm(const TUpdateCtrlRec &r);
    void DatenAusForm(TUpdateCtrlRec &r) const;
    // Esc asks whether to leave the page.
    void FormKeyDown(QKeyEvent *e) override;
    // The check right after the page opens.
    void Infoladen();
    void afterdpichange();
    void AktualisiereRechts();

    void btnInfovx3Click();
    void btnStartvx3Click();
    void cUPD1Click();
    void btnanzeigenClick();
    void btnalleupdateszeigenClick();
    void lanzeigenClick();
    void btnreleaseinfosClick();
    void lbeendenundstartseiteClick();
    void btnProjectEndeClick() { lbeendenundstartseiteClick(); }
    void btnHilfeVx3Click();
    void btnInfo2vx3Click();
    void UpdateFortschritt(enumUpdateFormFortschritt mode, const QString &s,
                           bool &abbruchangefordert);
    // Progress inside an archive: position and total size in bytes.
    void ArchivFortschritt(int64_t position, int64_t gesamt);
    // Switches the release notes on or off (with scrolling into view when asked).
    void ReleaseInfos(bool an, bool scrollen);
    // Applies the pane's stored settings to the page.
    void EinstellungenAnwenden();
    void SetAktiv(bool b);
    // Re-lays the update page.
    void pFormUpdateverwaltungResize();

    // Whether a part that collapses to one pixel is open.
    static bool istOffen(const QWidget *w);

    TUpdateCtrl *Ctrl = nullptr;
    QWidget *aowner = nullptr;
    TUpdateCtrlRec R;
    bool doabbruch = false;
    bool aktiv = false;
    int64_t alttotalposition = 0;
    std::unique_ptr<TUpdateControlRechtsCtrl> UpdateControlRechtsCtrl;

    // One row of the items: the full-list box and its short-overview twin.
    struct Zeile : qdweb::TUpdZeile
    {
        QLabel *bild = nullptr;
        QWidget *kurzPanel = nullptr;
        QCheckBox *kurzBox = nullptr;
        QString anzeigeName;
    };

    QWidget *pFormUpdateverwaltung = nullptr;
    QLabel *lTitel = nullptr;
    QStackedWidget *Pages = nullptr;
    QWidget *tabinfo = nullptr;
    QWidget *tabupdate = nullptr;
    QWidget *panelTabinfo = nullptr;
    QWidget *panelInfoladen = nullptr;
    QWidget *panelIstAktuell1 = nullptr;
    QWidget *panelIstAktuell2 = nullptr;
    QWidget *panelFehler = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *laktuelleversion1 = nullptr;
    QLabel *laktuelleversion2 = nullptr;
    QPushButton *btnInfoladen = nullptr;
    QScrollArea *Scrollbox = nullptr;
    QWidget *panelKurzInfoOuter = nullptr;
    QWidget *panelkurzinfoprogramm = nullptr;
    QWidget *panelKurzinfoCheckboxen = nullptr;
    QLabel *lVersionverfuegbar = nullptr;
    QLabel *lUpdateverfuegbar = nullptr;
    QCheckBox *cUPD2 = nullptr;
    QLabel *laktUpd2 = nullptr;
    QLabel *lreleaseinfokurz = nullptr;
    QPushButton *btnreleaseinfos = nullptr;
    QPushButton *btnalleupdateszeigen = nullptr;
    QWidget *panelUpdatesOuter = nullptr;
    QLabel *laktuellinstalliert = nullptr;
    QLabel *lweitere = nullptr;
    QCheckBox *csprache_ = nullptr;
    QCheckBox *calleersetzen = nullptr;
    QWidget *panelFortschritt = nullptr;
    QWidget *panelfortschrittunten = nullptr;
    QPushButton *btnStartvx4 = nullptr;
    QLabel *lProgressDatName = nullptr;
    QLabel *lProgressAnzByte = nullptr;
    QLabel *lProgressFunktion = nullptr;
    QProgressBar *Progress = nullptr;
    QWidget *panelInfos = nullptr;
    QWidget *panelTippsOuter = nullptr;
    QWidget *panelReleasesOuter = nullptr;
    QTimer *TimerInfoLaden = nullptr;
    QTimer *TimerFormshow = nullptr;
    Zeile zUpd, zBeta, zHilfe, zPrefix, zCall, zIOTA, zDOK, zLDK, zFotos;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void baueSeiten();
    void baueInfoseite(QPushButton *&btnanzeigen, QPushButton *&lbeenden1,
                       QPushButton *&lanzeigen, QPushButton *&btnbeenden,
                       QPushButton *&lbeenden2);
    void baueKurzInfo(QWidget *p);
    void baueListe(QWidget *p);
    // The short overview's rows and the check page's panels.
    void zeigePruefPanel(QWidget *panel);
    // The browser of a notes area, made on first use; null without a browser.
    TqvWebbrowSchnitt *browser(QWidget *outer, TqvWebbrowSchnitt *&slot, const char *name);
    void navigiere(QWidget *outer, TqvWebbrowSchnitt *&slot, const char *name, const QString &url);
    void jetztAnzeigen();
    // Copies a short-overview box into its full-list twin.
    void uebernimmKurz(Zeile &z);
    int32_t s(int32_t v);

    TqvWebbrowSchnitt *qvWebbrowTipps = nullptr;
    TqvWebbrowSchnitt *qvWebbrowReleases = nullptr;
};
