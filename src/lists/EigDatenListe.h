#pragma once
// The records of an own data file on the main window's page: the browse controller and the
// record operations behind its buttons. Both act on the file given by its row number.
#include "browse/DatenBrowCtrl.h"
#include "data/DatenFkt.h"

#include <memory>

class TDatenFenster;
class TdbProject;
class TdbQSO;

class TEigDatenBrowCtrl : public TDatenBrowCtrl
{
public:
    TEigDatenBrowCtrl(TqvBrow *Brow, bool Uebernahme, TdbBase *dbFeld, TqvForm *SkalForm,
                      enumbrLayoutInhalt ebrLayout);
    ~TEigDatenBrowCtrl() override;

    // Binds the panel to file nr; the panel gets a new table object, which it keeps.
    void ReInitBrow(int32_t nr);
    int32_t dateiNr() const { return DateiNr; }

    void DoBrowBuildRow(RowRec &RR) override;
    // The table's fields "Fe1." and on: each value of the row's record as typed.
    void DoBrowCalcFields(TDatenFenster &DataSet);
    void DoBrowSetHeaderFooter() override;
    void DoBrowInitSortList() override;
    int DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey) override;
    void NachNeu(bool ok, int aref) override;
    void NachAendern(bool ok, int aref) override;

    void SaveBrowSettings();
    int16_t DoBrowColWidths(int i);
    // The sort choices of file nr: "Erstellungsnummer", then the field captions by position.
    static QStringList sortListe(int32_t nr);

private:
    int32_t DateiNr = 0;
    std::unique_ptr<TdbProject> datei;
    std::unique_ptr<TdbQSO> dbQSO6_EigeneDatenBuildrow;
    std::unique_ptr<TdbQSO> panelTabelle;
};

class TEigDatenFkt : public TDatenFkt
{
public:
    using TDatenFkt::Aendern;
    using TDatenFkt::Loeschen;
    using TDatenFkt::Neu;

    // The file the primitives work on.
    int32_t DateiNr = 0;

    bool Aendern(int32_t aref, QWidget *aowner) override;
    bool Neu(int32_t &aref, QWidget *aowner) override;
    bool Loeschen(const QStringList &TS) override;
    bool Open() override;
    void Close() override;
};

TEigDatenFkt &oEigDatenFkt();

namespace qdlists {
// The page's commands on file nr through the list's controller (current row, marks).
bool eigDatenNeu(int32_t nr, QWidget *aowner, TDatenBrowCtrl *ctrl);
bool eigDatenAendern(int32_t nr, QWidget *aowner, TDatenBrowCtrl *ctrl);
bool eigDatenLoeschen(int32_t nr, TDatenBrowCtrl *ctrl);
} // namespace qdlists
