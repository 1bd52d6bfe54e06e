#pragma once
// The form of the generic list window: caption frame, browse panel, buttons and the menu of
// the list's commands, configured by its controller.
#include "ui/qvForm.h"
#include "data/DatenFkt.h"
#include "lists/DatenListeCtrl.h"

#include <QPoint>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class TqvBitBtn;
class TqvBrow;
class TqvPanel;

class TDatenListeForm : public TqvForm
{
    Q_OBJECT
public:
    // Private message sent after a take-over by double click.
    static constexpr int kMeldungUebernahme = 33236;

    TDatenListeForm(QWidget *aowner, TDatenListeCtrl *Ctrl, bool ModeUebernahme, bool Gross,
                    const QString &caption, const TDatenListeCtrl::TFktUebernahme &FktUebernahme);
    ~TDatenListeForm() override;

    // The controller is going away: the browse events do nothing from now on.
    void LoeseCtrl() { ctrl = nullptr; }
    // The progress handler handed to the controller's extra functions.
    void Fortschritt(enumDatenListeFormFortschritt mode, int32_t aktuell, int32_t gesamt,
                     bool &abbruchangefordert);
    // The close query; false keeps the form open.
    bool DarfSchliessen();
    TqvForm *GetSkalForm() override;

    // Command handlers (menu entries and buttons).
    void MenuItemNeuClick();
    void MenuItemAendernClick();
    void MenuItemLoeschenClick();
    void MenuItemSucheClick();
    void MenuItemDruckClick();
    void menuitemZusatzfunktion1Click();
    void menuitemZusatzfunktion2Click();
    void btnabbruchvx4Click();
    void btnEndevx4Click();

    TqvPanel *PForm = nullptr;
    QWidget *pFormInner = nullptr;
    TqvPanel *panelCaptions = nullptr;
    QLabel *lCaption1 = nullptr;
    TqvPanel *panelPendrovaTitel = nullptr;
    QLabel *lPendrovaTitel = nullptr;
    QWidget *panelrandlinks = nullptr;
    QWidget *panelrandrechts = nullptr;
    TqvBrow *Brow = nullptr;
    TqvPanel *panelbuttonsvx4 = nullptr;
    TqvBitBtn *btnSuchevx4 = nullptr;
    TqvBitBtn *btnzusatz = nullptr;
    QWidget *panelschalter = nullptr;
    TqvBitBtn *btnabbruchvx4 = nullptr;
    TqvBitBtn *btnEndevx4 = nullptr;
    QLabel *lHinweisUnterSchaltern = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QMenu *PopupIOTA = nullptr;
    QAction *menueitemUebernahme = nullptr;
    QAction *MenuItemNeu = nullptr;
    QAction *MenuItemAendern = nullptr;
    QAction *MenuItemLoeschen = nullptr;
    QAction *MenuItemSuche = nullptr;
    QAction *MenuItemDruck = nullptr;
    QAction *menuitemZusatzfunktion1 = nullptr;
    QAction *menuitemZusatzfunktion2 = nullptr;
    QTimer *TimerPreload = nullptr;

    bool ModeUebernahme = false;
    bool gross = false;
    bool Zusatzfunktionabbruchangefordert = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void customEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void baueAuf();
    void FormCreate();
    // Greys the buttons, runs the command and gives the list the focus again.
    void befehl(void (TDatenListeCtrl::*f)());
    // Runs an extra function of the list with the form's progress display.
    void zusatzfunktion(bool (TDatenListeCtrl::*f)());
    void uebernommen();
    // Greys the commands on the current row while the list holds none.
    void sperreZeilenbefehle();
    // A key before the controls; true when it was taken.
    bool tasteVorab(QKeyEvent *k);

    TDatenListeCtrl *ctrl = nullptr;
    QString fCaption;
    TDatenListeCtrl::TFktUebernahme FktUebernahme;
};
