#pragma once
// The list of own data files: create, change, delete a file or open its records; with the
// take-over button it chooses a file for a label's binding. Files are named by row number.
#include "ui/qvForm.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class TEigDatenLogsForm;

struct TEigDatenLogsEintrag
{
    QString Text;   // name padded to 30, " (", import file, ".DAT)"
    int32_t Nr = 0; // row number of the file
};

struct TEigDatenLogsRec
{
    QList<TEigDatenLogsEintrag> Liste;
    int32_t aktLog = 0; // row number of the selected entry, 0 when none
};

namespace qdlists {
// All own data files with a name, in name order.
QList<TEigDatenLogsEintrag> eigDatenDateien();
} // namespace qdlists

class TEigDatenLogsCtrl
{
public:
    TEigDatenLogsCtrl();
    ~TEigDatenLogsCtrl();
    TEigDatenLogsCtrl(const TEigDatenLogsCtrl &) = delete;
    TEigDatenLogsCtrl &operator=(const TEigDatenLogsCtrl &) = delete;

    void Init(QWidget *aowner, bool MitUebernahme);
    // True when the user took a file over.
    bool Execute();
    void ErstelleForm();
    void ErstelleDatenRec(TEigDatenLogsRec &R);
    void EntferneDatenRec(TEigDatenLogsRec &R);
    void Neu(TEigDatenLogsRec &R);
    void Aendern(TEigDatenLogsRec &R);
    void Loeschen(TEigDatenLogsRec &R);
    void Bearbeiten(TEigDatenLogsRec &R);
    void UebernehmeDatei(const TEigDatenLogsRec &R);
    void DestroyForm();
    TEigDatenLogsForm *form() const { return Form.get(); }

    // The input-form editor for a new file (nr 0) or file nr; true when it saved.
    std::function<bool(bool neu, int32_t nr)> Editor;
    // Shows the records of file nr on the main window's page.
    std::function<void(int32_t nr)> BearbeiteEigLog;

    bool Mituebernahme = false;
    TEigDatenLogsRec R;
    int32_t RufzNummer = 0, FreqNummer = 0, Bandnummer = 0, ModeNummer = 0;
    QString iName;
    QString DateiName;
    bool IstKeinlogbuch = false;
    int32_t DateiNr = 0; // row number of the file taken over
    bool aktiv = false;

private:
    QWidget *aowner = nullptr;
    std::unique_ptr<TEigDatenLogsForm> Form;
};

class TEigDatenLogsForm : public TqvForm
{
public:
    TEigDatenLogsForm(QWidget *aowner, TEigDatenLogsCtrl *Ctrl, bool MitUebernahme);
    ~TEigDatenLogsForm() override;

    void DatenInForm(const TEigDatenLogsRec &R);
    void DatenAusForm(TEigDatenLogsRec &R) const;
    bool hatAuswahl() const;
    void btnNeuClick();
    void btnAendernClick();
    void btnLoeschenClick();
    void btnBearbeitenClick();
    void DatListDblClick();

    TEigDatenLogsCtrl *Ctrl;
    QListWidget *DatList = nullptr;
    QPushButton *btnNeu = nullptr;
    QPushButton *btnAendern = nullptr;
    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnBearbeiten = nullptr;
    QPushButton *btnAuswahlVx4 = nullptr;
    QPushButton *btnAbbruchVx4 = nullptr;
    QPushButton *btnHilfeVx4 = nullptr;

private:
    void befehl(void (TEigDatenLogsCtrl::*f)(TEigDatenLogsRec &), bool nurMitAuswahl);
};
