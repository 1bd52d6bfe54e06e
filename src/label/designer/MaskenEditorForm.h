#pragma once
// The template editor's window: the sheet with outline and rulers, the tool strip, the
// property pages with the format choice, the status line and the exit buttons. Its client
// panel pFormMaskeneditor is what the main window embeds.
#include "base/qvForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qdlabel {

class TLabelMaskenEditorQD4Ctrl;
class TQvBlatt;
class TQvLineal;

class TMaskenEditorqd4 : public TqvForm
{
public:
    // Builds the form; none, with the error text in fehler, when the design's stock or card
    // is not in the database.
    static std::unique_ptr<TMaskenEditorqd4> Init(QWidget *owner, bool OeffneLeer,
                                                  TLabelMaskenEditorQD4Ctrl *ctrl, QString &fehler);
    ~TMaskenEditorqd4() override;

    TQvBlatt &Blatt() { return *blatt_; }
    // Sizes the outline for 100 % and centres it on the sheet.
    void LabelblattZentrieren();
    // Reloads the design onto the sheet; false when its format is not in the database.
    bool LabelNeuLaden(QString &fehler);
    void aktiviereInHaupt();
    // Panels, buttons and the sheet colour of a working editor (without reloading).
    void zeigeArbeitsansicht();
    // The format list, name and logbook from the label row.
    void fuelleFormatGruppe();
    void deaktiviereInHaupt();
    void ZoomProzent(double prozent, int32_t x, int32_t y);
    void SetGeaendertVermerk(bool b);
    void ShowVorlageHinweis();
    // Rulers and status line as the state owner wants them.
    void ZeigeAnsicht(bool lineal, bool statuszeile);
    // The sheet's cursor: a drawing-tool slot of the cursor table, 0 the default one.
    void SetzeBlattCursor(int32_t slot);
    // The typed zoom percentage.
    void eLabelzoomExit();

    // ---- view switches (menu items and top-bar buttons)
    void mmLinealeClick();
    void mmFadenkreuzClick();
    void mmGitterClick();
    void mmDruckrandClick();
    void mmStatuszeileClick();
    void mmEigenschaftsleisteClick();

    // ---- format group
    void cFormatChange();
    void btnKarteClick();
    void btnEtiketteClick();
    void AktualisiereFormatGruppe();

    // "Startseite", "Schließen" and the menu's "Beenden und zur Startseite".
    void btnendeClick();

    TLabelMaskenEditorQD4Ctrl *Ctrl = nullptr;
    bool OeffneLeer = false;

    QPointer<QWidget> pFormMaskeneditor;
    QMenuBar *MainMenu1 = nullptr;
    QAction *mmEigenschaftsleiste = nullptr, *mmStatuszeile = nullptr, *mmLineale = nullptr,
            *mmFadenkreuz = nullptr, *mmGitter = nullptr, *mmDruckrand = nullptr,
            *mmAnzeigen = nullptr, *mmStartseite = nullptr, *mmBeenden = nullptr;
    QWidget *paneloben = nullptr, *panellinks_ = nullptr, *panelUntergrund = nullptr;
    QLabel *panelobenlinks = nullptr;
    QToolButton *btngitter = nullptr, *btnlineal = nullptr, *btndruckrand = nullptr,
                *btnundo = nullptr, *btnredo = nullptr, *btnende = nullptr;
    QWidget *panelLinealOben = nullptr;
    TQvLineal *LinealOben = nullptr, *LinealLinks = nullptr;
    QWidget *BlattAnsicht = nullptr;
    QWidget *panelVorlageHinweis = nullptr;
    QWidget *panelZuListview = nullptr;
    QPushButton *btnZuListview = nullptr;
    QWidget *PanelUnten = nullptr, *Statuszeile = nullptr, *panelschalterexit = nullptr;
    QTabWidget *Pages = nullptr;
    QLabel *lName = nullptr, *lDatei = nullptr, *lKarte_ = nullptr, *lformatlabel = nullptr;
    QComboBox *cFormat = nullptr;
    QPushButton *btnKarte = nullptr, *btnEtikette = nullptr;
    QWidget *tabBlattBlattuntergrund = nullptr;
    QLabel *Labelx = nullptr, *Labely = nullptr, *lGeandert = nullptr;
    QLineEdit *eLabelzoom = nullptr;
    QCheckBox *checkautovorschau = nullptr;
    // The underlay's colour while the editor works (silver while it is a background).
    uint32_t UntergrundFarbe = 0;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    TMaskenEditorqd4(QWidget *owner, bool OeffneLeer, TLabelMaskenEditorQD4Ctrl *ctrl);
    void baue();
    bool FormCreate(QString &fehler);
    void leseEinstellungen();
    void schreibeEinstellungen();
    void setzeHaken();
    void setzeBlattFarbe(uint32_t farbe);
    void paintLabelBlatt(QPainter &p);
    // A press on the sheet: true when the tool took it.
    bool BlattMausDruck(QMouseEvent &e);

    std::unique_ptr<TQvBlatt> blatt_;
    uint32_t blattFarbe_ = 0;
    bool passiv_ = false;
    QRect altUntergrund_;
    bool geschlossen_ = false;
};

} // namespace qdlabel
