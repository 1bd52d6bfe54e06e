#pragma once
// The update manager's page: the items with their dates and sizes, tick boxes, progress and
// the buttons that load the information and run the download.
#include "ui/qvForm.h"
#include "web/UpdateFkt.h"
#include "web/UpdateZeile.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TUpdateCtrl;
class TqvWebbrowSchnitt;

class TUpdateForm : public TqvForm
{
    Q_OBJECT
public:
    TUpdateForm(QWidget *aowner, TUpdateCtrl *ctrl);
    ~TUpdateForm() override;

    void DatenInForm(const TUpdateCtrlRec &r);
    void DatenAusForm(TUpdateCtrlRec &r) const;
    void btnInfovx3Click();
    void btnStartvx3Click();
    void UpdateFortschritt(enumUpdateFormFortschritt mode, const QString &s,
                           bool &abbruchangefordert);
    // Esc asks whether to leave the page; true for every key while the page exists.
    void FormKeyDown(QKeyEvent *e);
    void btnProjectEndeClick();

    // One row of the items table.
    using Zeile = qdweb::TUpdZeile;

    TUpdateCtrl *Ctrl = nullptr;
    QWidget *aowner = nullptr;
    TUpdateCtrlRec R;
    bool doabbruch = false;
    bool aktiv = false;

    QWidget *pFormUpdateverwaltung = nullptr;
    // Holds the browser with the update notes; the browser is made at the first page shown.
    QWidget *panelWebbrow = nullptr;
    TqvWebbrowSchnitt *qvWebbrow1 = nullptr;
    QPushButton *btnInfovx4 = nullptr;
    QPushButton *btnInfo2vx4 = nullptr;
    QPushButton *btnStartvx4 = nullptr;
    QPushButton *btnEndevx4 = nullptr;
    QWidget *panelTitel = nullptr; // the title band
    QPushButton *btnHilfeVx4 = nullptr;
    QLabel *lDownloaden = nullptr;
    QLabel *lDatName = nullptr;
    QLabel *lAnzByte = nullptr;
    QProgressBar *Progress = nullptr;
    QCheckBox *csprache = nullptr;
    QLabel *lsprache = nullptr;
    QCheckBox *ckeinneustart = nullptr;
    QLabel *lkeinneustart = nullptr;
    QLabel *labelwww = nullptr;
    Zeile zUpd, zBeta, zHilfe, zPrefix, zCall, zIOTA, zDOK, zLDK, zFotos;
};
