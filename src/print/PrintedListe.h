#pragma once
// The screens of the printed log: its list window, the browse controller that plugs the table
// PRINTED into the panel, the entry dialog and the record operations behind the buttons.
#include "ui/EingabeForm.h"
#include "browse/DatenBrowCtrl.h"
#include "lists/DatenListeCtrl.h"
#include "print/dbGedruckt.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QLabel;
class TDatenFenster;
class TqvBitBtn;
class TqvEdit;

// The printed log's operations with the screens' record primitives.
class TPrintedListeFkt : public TPrintedFkt
{
public:
    using TDatenFkt::Aendern;
    using TDatenFkt::Loeschen;
    using TDatenFkt::Neu;

    bool Aendern(int32_t aref, QWidget *aowner) override;
    bool Neu(int32_t &aref, QWidget *aowner) override;
    // Deletes the rows of TS (references as decimal texts) after one question.
    bool Loeschen(const QStringList &TS) override;

    // Shows the list; this program always asks for the modal window.
    void ZeigeGedruckt(bool modal);
    // The embedded list exists only in the newer layout; false without one.
    bool HideGedruckt();
};

TPrintedListeFkt &oPrintedListeFkt();

class TPrintedListeCtrl : public TDatenListeCtrl
{
public:
    static constexpr int32_t kHilfeKontext = 300060001;

    void InitBrowCtrl() override;
    virtual void Init(QWidget *AOwner, bool MitUebernahme);
};

class TPrintedBrowCtrl : public TDatenBrowCtrl
{
public:
    static constexpr int kBrowID = 56;

    TPrintedBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld, TqvForm *SkalForm,
                     enumbrLayoutInhalt ebrLayout);
    ~TPrintedBrowCtrl() override;

    void BrowOnDrawDBListeUeberschrift() override;
    void DoBrowBuildRow(RowRec &RR) override;
    void DoBrowSetHeaderFooter() override;
    void DoBrowInitSortList() override;
    int DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey) override;

    // The text of a calculated field of the row in db; empty for other names.
    static QString DoBrowGetCalcField(const QString &Fieldname, TdbGedruckt &db);
    void DoBrowCalcFields(TDatenFenster &DataSet);
    // The row text of the string grid for the record in db.
    static QString ZeilenText(TdbGedruckt &db);
    // The header text of the grid.
    static QString KopfText();
    static QString ModeText(TdbGedruckt &db);
    static QString BandText(TdbGedruckt &db);

    std::unique_ptr<TdbGedruckt> dbGedrucktbuildrow;

private:
    TdbGedruckt &buildrow();
};

struct TPrintedEingRec
{
    bool NeuAendern = false;
    QByteArray lcaption2_caption;
    QByteArray eGDatum_text;
    QByteArray eCall_text;
    QByteArray eDIDAridida_text;
    QByteArray eQSODatum_text;
    QByteArray eBemerkung_text;
    QByteArray eMode_text;
    QByteArray eBand_text;
};

class TPrintedEingForm;

class TPrintedEingCtrl
{
public:
    void Init(QWidget *aowner, TdbGedruckt *dbGedruckt, bool NeuAendern);
    // True when the user confirmed with OK; the record is then stored.
    bool Execute();
    // Stores what the form holds; a failure is told once and answers false.
    bool Speichere(const TPrintedEingForm &form);

    TdbGedruckt *dbGedruckt = nullptr; // not owned
    QWidget *aowner = nullptr;
    bool NeuAendern = false;
};

class TPrintedEingForm : public TEingabeForm
{
    Q_OBJECT
public:
    TPrintedEingForm(QWidget *owner, TPrintedEingCtrl *ctrl);

    void DatenInForm(const TPrintedEingRec &R);
    void DatenAusForm(TPrintedEingRec &R) const;
    void btnOKClick() override;
    void eGDatumChange();

    TqvEdit *eGDatum = nullptr;
    TqvEdit *eCall = nullptr;
    TqvEdit *eQSODatum = nullptr;
    TqvEdit *eMode = nullptr;
    TqvEdit *eBand = nullptr;
    TqvEdit *eDIDAridida = nullptr;
    TqvEdit *eBemerkung = nullptr;

private:
    TPrintedEingCtrl *ctrl;
};
