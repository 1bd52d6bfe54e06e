#pragma once
// The controller of a QSO list: binds a browse panel to the QSO table of one project row (a
// logbook or a label's print list) and answers the panel with row texts, computed fields,
// columns and field map, sort choices, periods, the typed search and cells edited in the grid.
#include "base/Seam.h"
#include "browse/DatenBrowCtrl.h"
#include "data/dbBase_type.h"
#include "lists/DatenQSOFkt.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class TdbCall;
class TdbPrefix;
class TdbProject;
class TdbQSO;
class TDatenFenster;
class TqvBrowDBListeCtrl;
struct TBrowDBListeFelderRec;

// Keeps the worked and confirmed counters of a project in step with a changed QSO: the QSO is
// taken out before the change and counted in after it, inside one write batch. Each step
// answers false when the counters could not be kept; Verwerfen takes back all the batch did.
class TQSOStatistik
{
public:
    virtual ~TQSOStatistik() = default;
    virtual bool StartCache() { return true; }
    virtual bool SubStatistik(TdbQSO &) { return true; }
    virtual bool AddStatistik2(TdbQSO &) { return true; }
    virtual bool EndCache() { return true; }
    virtual void Verwerfen() {}
};

namespace qdlists {
// The statistics object of a project: by default its statistics table.
qdbase::Seam<std::unique_ptr<TQSOStatistik>(TdbProject *)> &qsoStatistikFabrik();

// A year text of the search field: four digits from 1951 to 2049, or five characters for the
// descending key (the fifth must be "-" for years from 2000). Sets jahr and absteigend.
bool istSuchJahr(const QString &s, int &jahr, bool &absteigend);

// Cuts or pads a caption to the default width of global column g (unchanged for columns
// without one).
QString kopfBreite(const QString &caption, int g);
} // namespace qdlists

// What DoBrowSetHeaderFooter hands to the panel.
struct TQSOKopf
{
    bool gesetzt = false; // false: the row names no import file, the panel keeps its columns
    QString header;
    QString felder; // caption ":" field name ";" per bound column
    TCol2key col2key;
    // The caption of each list column 1..52 after the substitutions (uncut), and its global
    // column; index 0 unused.
    std::array<QString, 53> captions;
    std::array<QString, 53> rohcaptions; // the same before the substitutions
    std::array<int, 53> globc{};
};

class TDatenQSOBrowCtrl : public TDatenBrowCtrl
{
public:
    TDatenQSOBrowCtrl(int browid, TqvBrow *Brow, bool Uebernahme, TdbProject *dbProjectFest,
                      TdbBase *browdbfeld, TqvForm *Skalform);
    ~TDatenQSOBrowCtrl() override;

    void reinit(int browid, QString &caption, QString &AnzEintraege, enumLbWas eLbWas,
                enumShowLogWas eShowLogWas, bool mitInit, bool anderetabelle,
                TdbProject *dbProjectFest, TdbBase *dbQSOBrow, bool reinitfields, int rkey,
                const TBrowKeyStr &rlkey, const TBrowKeyStr &rhkey);
    QString GetCaption(enumShowLogWas eShowLogWas, TdbProject *dbProjectFest) const;
    void Aufraeumen();
    void EntferneDBFelder(bool auchqso);
    void SchreibeSpalten() override;

    // The start key of reinit (step 4): by list kind, capped by the stored key count; a nonzero
    // rkey replaces it.
    int StartKey(int rkey) const;

    // Rows and computed fields.
    void DoBrowBuildRow(RowRec &RR) override;
    QString DoBrowGetCalcField(const QString &Fieldname, TdbQSO &dbQSO, TdbPrefix &dbPrefix,
                               TdbCall *dbCall);
    void DoBrowCalcFields(TDatenFenster &DataSet);

    // Columns and field map.
    void DoBrowSetHeaderFooter() override;
    TQSOKopf BaueKopf();

    // Sorting, periods and typed search.
    void DoBrowInitSortList() override;
    int DoBrowSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey) override;
    int DoBrowKey2SortList();
    bool DoOnSuchfeldchange(const QString &ss);
    TBrowKeyStr DoBrowSuchFeld2KeyStr() override;
    void SuchText2KeyStr(TBrowKeyStr &key, const QString &text);
    // The low and high key of a period or year text for key keynr; false when the text is
    // none. The last-100 texts need the table and are not answered here.
    static bool PeriodeBereich(const QString &text, int keynr, const QDate &heute, TBrowKeyStr &lo,
                               TBrowKeyStr &hi);

    // Direct edit.
    bool DoBrowTextSelectCell(QObject *sender, int ACol, int ARow, const QString &Header) override;
    virtual void DoBrowTextausZelle(QObject *sender, int ACol, int ARow, const QString &Value,
                                    const QString &Header);
    void DoBrowEditorModusSave(QObject *sender, const QString &Header, const QString &Value);

    // Painted list (newer layout only).
    void BrowOnDrawDBListeUeberschrift() override;
    // Paints row Index of the painted list's control grid.
    void BrowOnDrawDBListePanel(QWidget *DBCtrlGrid, int Index) override;
    // The search panel's search: its text becomes the panel's filter.
    void DoBrowSuchPanelSuche(QObject *sender) override;
    void DoSuchPanelSuche(const QString &text, bool nurSortierung);
    // The filter of the search words (each word a bound parameter, never part of the SQL
    // text) without AllFDFilter; empty when no word gives a condition.
    struct TSuchFilter
    {
        QString filter;
        QVector<QPair<QString, QString>> parameter;
    };
    TSuchFilter SuchFilter(const QString &text);
    // The words of a search text: two characters or more, modes and "DIGITAL" expanded.
    static QStringList SuchWorte(const QString &text);
    void BrowOnDrawDBListeColors() override;
    void BerechneListeFeldBreiten(int &abstand, bool mitcanvas);
    // The width table, applied once while column 1 has no minimum yet.
    static void SetzeListeFeldBreiten(std::array<TBrowDBListeFelderRec, 100> &felder, int browid);
    // The descriptors of the list columns that have a caption, in column order: global column,
    // field name, caption and sort key text ("6" as "6-36").
    void FuelleListeFelder(std::array<TBrowDBListeFelderRec, 100> &felder);
    // The cell texts of the row in q.
    void FuelleListeWerte(std::array<TBrowDBListeFelderRec, 100> &felder, TdbQSO &q, TdbPrefix &p);
    DBListeFarben ListeFarben(int browid) const;
    void SetzeListeFarben(TqvBrowDBListeCtrl &liste, int browid) const;
    // Moves the width of list column von (1-based) to nach in the list kind's width table and
    // stores the project row; browse ids 39, 41 and 42 only. False when nothing moved.
    bool SpalteVerschieben(int von, int nach);
    // Whether the row's logbook shows the country name in column 3.
    static bool LandnameAn(TdbProject *p);

    // Fields.
    std::unique_ptr<TdbQSO> dbQSOBuildrow;
    std::unique_ptr<TdbPrefix> dbPrefixBuildrow;
    bool mitinit = false;
    bool spalteninitialisiert = false;
    QString pdstring;
    bool mitlandname = false;
    TdbProject *dbProjectFest = nullptr;
    enumShowLogWas eShowLogWas = eShowLogbuch;
    enumLbWas eLbWas = eLbLog;
    bool EndeOhneAufraeumen = false;
    bool Aufraeumenohnespalten = false;
    bool MitBCMC = false;
    bool PDdirektmode = false;
    enumTreiberTyp FTreiberTyp = eTreiberSQLite;
    bool ForceTreiberTyp = false;
    bool keincsuchfeldjahr = false;
    QString AllFDFilter;

private:
    void sichereBuildrow();
    void sicherePrefix();
    bool gruppe() const;
    // The list columns whose caption (or its field-map value) is Header, in column order.
    QList<int> passendeSpalten(const QString &Header);
    QString feldmapWert(const QString &text) const;
    void fuelleJahre(const QString &suffix);
    bool letzte100(bool absteigend, TBrowKeyStr &lo, TBrowKeyStr &hi);
    bool sucheCall(const QString &ss);
    void setzeBereich(const TBrowKeyStr &lo, const TBrowKeyStr &hi);
    // Writes field g of the QSO q with the statistics and, for a print list, the logbook QSO it
    // came from; on any failure all stays as it was and the user is told. True when stored.
    bool aendereZelle(TdbQSO &q, uint8_t g, const QString &Value);
    TQSOKopf kopf; // the last header built
};
