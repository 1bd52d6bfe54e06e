#pragma once
// Entry of one record of an own data file through its input form; in server mode every saved
// record also goes to the label's print list, which the form prints or previews.
#include "ui/qvForm.h"
#include "lists/EigDaten.h"
#include "ui/qvEdit.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TdbProject;
class TdbQSO;
class TqvPanel;
class TEigDatenEingForm;

// An input field of an input form; Pos is the value it edits.
class TQvEingFeld : public TqvEdit
{
public:
    using TqvEdit::TqvEdit;
    int32_t Pos = 0;
};

struct TEigDatenEingRec
{
    bool NeuAendern = true;
    QString lcaption2_caption;
    QList<qdlists::TEingabeZeile> TSFeldListe;
};

// What server mode takes from the main window.
struct TEigDatenServer
{
    int32_t SortIndex = 0;
    bool hintereinander = false;
    // Printer copies of each print (the main window's DruckKopien).
    int32_t DruckKopien = 1;
    // The label's record count after each save (the main window's AnzahlQSO).
    std::function<void(int32_t)> AnzahlQSO;
};

class TEigDatenEingCtrl
{
public:
    TEigDatenEingCtrl();
    ~TEigDatenEingCtrl();
    TEigDatenEingCtrl(const TEigDatenEingCtrl &) = delete;
    TEigDatenEingCtrl &operator=(const TEigDatenEingCtrl &) = delete;

    // Record use: the file's row number and a table object standing on the record to change
    // (or none: the controller makes one). server set: server mode for the label dbLabel,
    // whose bound own data file is used.
    void Init(QWidget *aowner, int32_t dateiNr, TdbQSO *dbQSOEigeneDaten, bool NeuAendern,
              TdbProject *dbLabel, const TEigDatenServer *server = nullptr);
    bool Execute();

    bool ErstelleDatenRec(TEigDatenEingRec &eing);
    void EntferneDatenRec(TEigDatenEingRec &eing);
    bool SpeicherFelder(const QStringList &TS);
    int32_t SpeicherAktuellesQSOalsDruckQSO();
    void Drucke(bool Vorschau, int32_t &Spalte, int32_t &Zeile, int32_t Kopien);
    void LoescheDruckAuswahl();
    void SpeichereAutoCheck(bool b);
    bool AutoCheck();
    QString AutoVervollstaendigung(const QString &s, int32_t pos) const;

    bool istServer() const { return serverModus; }
    TdbQSO *tabelle() const { return dbQSOEigeneDaten; }
    // The form while Execute runs.
    TEigDatenEingForm *form() const { return Form.get(); }
    // The last fault of a save, empty when it worked.
    QString letzterFehler;

private:
    QWidget *aowner = nullptr;
    int32_t dateiNr = 0;
    std::unique_ptr<TdbProject> datei;
    TdbQSO *dbQSOEigeneDaten = nullptr;
    std::unique_ptr<TdbQSO> eigeneTabelle;
    bool EigDatenDa = false;
    TdbProject *dbLabel = nullptr;
    bool NeuAendern = true;
    bool serverModus = false;
    TEigDatenServer server;
    std::unique_ptr<TEigDatenEingForm> Form;
};

class TEigDatenEingForm : public TqvForm
{
public:
    TEigDatenEingForm(QWidget *aowner, TEigDatenEingCtrl *Ctrl);
    ~TEigDatenEingForm() override;

    void DatenInForm(const TEigDatenEingRec &eing);
    void btnOKClick();
    void btnDruckVClick(QPushButton *sender);
    // The input fields in input-field order.
    QList<TQvEingFeld *> felder() const;

    bool keinautocheck = false;
    bool eingabegesperrt = false;
    TEigDatenEingCtrl *Ctrl;

    TqvPanel *PanelUnten = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lgespeichert = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbruch = nullptr;
    QPushButton *btnHilfe = nullptr;
    QCheckBox *eautocheck = nullptr;
    QLabel *lDruck = nullptr;
    TqvEdit *eSpalte = nullptr;
    QLabel *lstrich = nullptr;
    TqvEdit *eZeile = nullptr;
    QLabel *lAnzahl = nullptr;
    TqvEdit *eAnzahl = nullptr;
    QPushButton *btnDruckV = nullptr;
    QPushButton *btnDruck = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // The least client width of the form.
    static constexpr int kMindestBreite = 526;
    void FeldChange(TQvEingFeld *f);
    // Places the bottom bar's controls for a form of that width; answers the bar's height.
    int ordneUnten(int breite);
    // The bar at the bottom of the form, its controls placed.
    void platziereUnten();
    // The width the bottom bar needs; the left of the number fields right of their labels.
    int untenBreite() const;
    int zahlFeldX() const;
    QWidget *blatt = nullptr;
};
