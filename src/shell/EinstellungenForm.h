#pragma once
// The classic program-settings form ("Optionen"): personal data for placeholders, print
// offset and card alignment, list and editor colours, undo, the family program's folder, the
// protocol marker and the secure-connection switch.
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"

#include <QFrame>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class TqvBitBtn;
class TSeitenMenue;

// A panel that shows one colour.
class TFarbPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TFarbPanel(QWidget *parent = nullptr);
    ColorRef farbe() const { return m_farbe; }
    void setFarbe(ColorRef c);

private:
    ColorRef m_farbe = 0;
};

// The alignment byte: low nibble 0 left, 1 centred, 2 right; high nibble 0 top, 16 centred,
// 32 bottom.
constexpr uint8_t kAusrichtHMaske = 0x0F;
constexpr uint8_t kAusrichtVMaske = 0xF0;

class TFormEinstellung : public TqvForm
{
    Q_OBJECT
public:
    explicit TFormEinstellung(QWidget *owner = nullptr);

    // The colour dialog preset with a colour; false when cancelled. Tests answer it.
    static qdbase::Seam<bool(ColorRef &)> &FarbDialog();
    // Writes all settings to the settings database and reads them back.
    static qdbase::Seam<bool()> &SetupsSchreiben();

    // Handlers
    void pagesChange();
    void panelMenueAllgemeinClick(int seite);
    void btnendevx3Click();
    void btnhilfevx3Click();
    void btnFListenClick();
    void btnFSListenClick();
    void btnmeHGFarbeClick();
    void btnFHGClick();
    void btnstandardClick();
    void btnOvadexClick();
    void e90gradClick();
    void cprotokollClick();

    // The alignment the buttons show, as stored in Ausricht_alt.
    uint8_t ausrichtung() const;

    // Left menu and pages
    QWidget *panelmenue = nullptr;
    TSeitenMenue *menue = nullptr; // Allgemein, Druckeinstellungen, Persönliche Daten
    QTabWidget *pages = nullptr;
    // General page
    QCheckBox *checkundo = nullptr;
    QLabel *lOvadex = nullptr;
    TqvBitBtn *btnOvadex = nullptr;
    QCheckBox *cprotokoll = nullptr;
    QCheckBox *cHTTPS = nullptr;
    QCheckBox *checkQSLVorschlag = nullptr;
    TqvBitBtn *btnFListen = nullptr;
    TFarbPanel *FListenPanel = nullptr;
    TqvBitBtn *btnFSListen = nullptr;
    TFarbPanel *FSListenPanel = nullptr;
    TqvBitBtn *btnmeHGFarbe = nullptr;
    TFarbPanel *PmeHGFarbe = nullptr;
    TqvBitBtn *btnFHG = nullptr;
    TFarbPanel *FHGPanel = nullptr;
    TqvBitBtn *btnstandard = nullptr;
    // Print page
    QLineEdit *eVersatzh = nullptr;
    QLineEdit *eVersatzv = nullptr;
    QRadioButton *eAusrLinks = nullptr, *eAusrHZentriert = nullptr, *eAusrRechts = nullptr;
    QRadioButton *eAusrOben = nullptr, *eAusrVZentriert = nullptr, *eAusrUnten = nullptr;
    QCheckBox *e90grad = nullptr;
    // Personal page
    QLineEdit *erufzeichen = nullptr;
    QLineEdit *eName = nullptr, *eStrasse = nullptr, *eOrt = nullptr, *eLand = nullptr,
              *eDOK = nullptr, *eLocator = nullptr, *eWAZ = nullptr, *eITU = nullptr,
              *eEMail = nullptr, *eInternet = nullptr, *eDIDAridida = nullptr;
    QLineEdit *eExCall[4] = {};
    QLineEdit *eMitglied[5] = {};
    QLineEdit *eStation[3] = {};
    // Buttons
    TqvBitBtn *btnendevx3 = nullptr, *btnhilfevx3 = nullptr;
    TqvBitBtn *btnendevx4 = nullptr, *btnhilfevx4 = nullptr, *btnabbruchvx4 = nullptr;

protected:
    void FormKeyDown(QKeyEvent *e) override;
    bool verlassenVerwirftEingaben() override { return geaendert(); }
    QAbstractButton *uebernahmeKnopf() const override;
    void FormShow() override;

private:
    void FormCreate();
    void baueAllgemein(QWidget *seite, QVBoxLayout *l);
    void baueDruck(QWidget *seite, QVBoxLayout *l);
    void bauePersoenlich(QWidget *seite, QVBoxLayout *l);
    void waehleFarbe(TFarbPanel *panel);
    void zeigeLayoutFarben();
    // The swatches' colours; the input notes on showing do not see them.
    QList<ColorRef> farben() const;
    // True when an input or a swatch differs from what the form showed first.
    bool geaendert() const;
    QList<ColorRef> m_gezeigteFarben;
    // The protocol marker file beside the program.
    static QString protokollMarker();
};

// Menu "Programm-Optionen": shows the form modally and frees it.
void ZeigeEinstellungen();
