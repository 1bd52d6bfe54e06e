#pragma once
// The screens of the two QSL-manager lists: operations, list windows, browse controllers and
// the entry dialog, and the imports that replace a list from its source file.
#include "ui/EingabeForm.h"
#include "browse/DatenBrowCtrl.h"
#include "lists/DatenListeCtrl.h"
#include "lists/dbQSLM.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class TDatenFenster;
class TqvBitBtn;
class TqvEdit;
class TDatenQSLMListeCtrl;
class TDatenQSLMEingCtrl;

// What an import did.
struct TQSLMImportErgebnis
{
    bool geoeffnet = false;   // the file could be opened
    bool abgebrochen = false; // cancelled: the former content was kept
    bool fehler = false;      // failed: the former content was kept
    QString fehlertext;
    int gelesen = 0;       // records or lines read
    int eingelesen = 0;    // entries stored
    int uebersprungen = 0; // records marked deleted and entries that could not be stored
};

namespace qdlists {
// The fixed total the imports report their progress against.
constexpr int32_t kImportGesamt = 20000;
// The record layout of MGR.DBF as the import reads it.
constexpr qint64 kMgrStart = 193;
constexpr int kMgrSatz = 47;

// Replaces the first list with the records of MGR.DBF (opened read-only) in one transaction.
TQSLMImportErgebnis ImportiereMgrDbf(const QString &datei,
                                     const PFortschrittDatenListeForm &fortschritt);
// Replaces the second list with the lines of the text file in one transaction.
TQSLMImportErgebnis ImportiereQSLMText(const QString &datei,
                                       const PFortschrittDatenListeForm &fortschritt);
// A line of the text file: call from columns 1 to 12, manager from column 13 on.
void QSLMTextZeile(const QString &zeile, QString &rufz, QString &manager);
} // namespace qdlists

class TDatenQSLMFkt : public TDatenFkt
{
public:
    explicit TDatenQSLMFkt(enumQSLM typ = eQSLMListe1) : Typ(typ) {}
    ~TDatenQSLMFkt() override;

    using TDatenFkt::Aendern;
    using TDatenFkt::Loeschen;
    using TDatenFkt::Neu;

    bool Aendern(int32_t aref, QWidget *aowner) override;
    bool Neu(int32_t &aref, QWidget *aowner) override;
    bool Loeschen(const QStringList &TS) override;
    bool Open() override { return true; }
    void Close() override {}

    void ZeigeQSLMManager(bool modal);
    bool HideQSLMManager();
    // True when the user agreed to replace the list, whatever happened afterwards.
    virtual bool Import();
    void StartePreloads(QWidget *aowner);
    void EntfernePreloads();

    // A list controller for this list.
    virtual std::unique_ptr<TDatenQSLMListeCtrl> neueListe() const;

    const enumQSLM Typ;
    std::unique_ptr<TDatenQSLMEingCtrl> DatenQSLMEingCtrl;
    int32_t HoleRef = 0;

protected:
    // Runs the entry dialog on t (the preloaded one, else one of its own); a failure of the
    // first list is logged and reads as no change.
    bool eingabe(TdbQSLM &t, bool neu, QWidget *aowner);
    // The import's dialogs around the work; the work itself is qdlists::Importiere*.
    bool importMitDialogen(const QString &hinweisVorher, bool frageZuerst,
                           const QString &fehlerOeffnen);
};

class TDatenQSLMonFkt : public TDatenQSLMFkt
{
public:
    TDatenQSLMonFkt() : TDatenQSLMFkt(eQSLMListe2) {}
    bool Import() override;
    std::unique_ptr<TDatenQSLMListeCtrl> neueListe() const override;
};

TDatenQSLMFkt &oDatenQSLMFkt();
TDatenQSLMonFkt &oDatenQSLMonFkt();

class TDatenQSLMListeCtrl : public TDatenListeCtrl
{
public:
    static constexpr int32_t kHilfeKontext = 300060001;

    void InitBrowCtrl() override;
    bool ListeZusatzfunktion1() override;
    void StartePreloads() override;
    void EntfernePreloads() override;
    virtual void Init(QWidget *AOwner, bool MitUebernahme, QWidget *Aufpanel);

protected:
    virtual TDatenQSLMFkt &fkt() const { return oDatenQSLMFkt(); }
    virtual QString kuerzel() const { return QStringLiteral("liQM"); }
    virtual QString titel() const { return QStringLiteral("QSL-Manager (Liste 1)"); }
};

class TDatenQSLMonListeCtrl : public TDatenQSLMListeCtrl
{
protected:
    TDatenQSLMFkt &fkt() const override { return oDatenQSLMonFkt(); }
    QString kuerzel() const override { return QStringLiteral("liQMon"); }
    QString titel() const override { return QStringLiteral("QSL-Manager (Liste 2)"); }
};

class TDatenQSLMBrowCtrl : public TDatenBrowCtrl
{
public:
    TDatenQSLMBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld, TqvForm *SkalForm,
                       enumbrLayoutInhalt ebrLayout, enumQSLM typ = eQSLMListe1);
    ~TDatenQSLMBrowCtrl() override;

    void BrowOnDrawDBListeUeberschrift() override;
    void DoBrowBuildRow(RowRec &RR) override;
    void DoBrowSetHeaderFooter() override;
    void DoBrowInitSortList() override;
    int DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey) override;
    void DoBrowTextausZelle(QObject *sender, int ACol, int ARow, const QString &Value) override;
    bool DoBrowTextSelectCell(QObject *sender, int ACol, int ARow, const QString &Header) override;

    static QString DoBrowGetCalcField(const QString &Fieldname, TdbQSLM &db);
    void DoBrowCalcFields(TDatenFenster &DataSet);
    void DoBrowEditorModusSave(QObject *sender, const QString &Header, const QString &Value);
    // The header of the grid in the "Details" view.
    QString KopfText() const;
    // The row text of the string grid for the entry in db.
    QString ZeilenText(TdbQSLM &db) const;

    const enumQSLM Typ;
    std::unique_ptr<TdbQSLM> dbQSLMBuildrow;

private:
    TdbQSLM &buildrow(enumTreiberTyp t);
    bool kurzeAnsicht() const;
};

struct TDatenQSLMEingRec
{
    bool NeuAendern = false;
    QByteArray lcaption2_caption;
    QByteArray eCall_text;
    QByteArray eName_text;
};

class TDatenQSLMEingForm;

class TDatenQSLMEingCtrl
{
public:
    // For one use; the form is made by Execute.
    static std::unique_ptr<TDatenQSLMEingCtrl> InitDirekt(QWidget *aowner, TdbQSLM *dbQSLM,
                                                          bool NeuAendern);
    // Kept between uses with its form.
    static std::unique_ptr<TDatenQSLMEingCtrl> Preload(QWidget *aowner);
    void InitMitDaten(TdbQSLM *dbQSLM, bool NeuAendern);
    ~TDatenQSLMEingCtrl();

    // True when the form ended with OK; the entry is then stored.
    bool Execute();
    // Stores what the form holds; false after saying why not.
    bool Speichere();

    TdbQSLM *dbQSLM = nullptr; // not owned
    QWidget *aowner = nullptr;
    bool NeuAendern = false;
    std::unique_ptr<TDatenQSLMEingForm> Form;
};

class TDatenQSLMEingForm : public TEingabeForm
{
    Q_OBJECT
public:
    static constexpr int32_t kHilfeKontext = 310110012;

    TDatenQSLMEingForm(QWidget *owner, TDatenQSLMEingCtrl *ctrl);

    void DatenInForm(const TDatenQSLMEingRec &R);
    void DatenAusForm(TDatenQSLMEingRec &R) const;
    void btnOKClick() override;

    TqvEdit *eCall = nullptr;
    TqvEdit *eName = nullptr;

private:
    TDatenQSLMEingCtrl *ctrl;
};
