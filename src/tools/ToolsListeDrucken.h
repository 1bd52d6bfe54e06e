#pragma once
// List printing: the rows of a browse list as a plain table on the printer. TZDVonBis walks
// the records behind the panel (all, a from-to range, or the marked rows), the dialog sets
// the range and starts the run, and TToolsListeDruckFkt prints.
#include "ui/qvForm.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class TdbBase;
class TdbProject;
class TdbQSO;
class TqvBitBtn;
class TqvBrow;
class TqvDatum;
class TqvEdit;
struct RowRec;

enum enumVonBis : uint8_t {
    eVonBisNone = 0, // all records, or the marked rows
    eVonBisString = 1,
    eVonBisLong = 2,
    eVonBisDate = 3,
};

// What Check says about the current record.
enum enumVonBisCheck : int32_t {
    eVonBisDrucken = 0,    // print this row
    eVonBisWeiter = 1,     // out of range; moved on to the next record
    eVonBisKeinWeiter = 2, // out of range; there is no next record
    eVonBisStopp = 3,      // the walk ends here
};

enum enumListendruckFortschritt : uint8_t {
    eListendruckFInit,
    eListendruckFProgress1, // a record that is skipped
    eListendruckFProgress2, // a record that is printed
    eListendruckFEnd,
};

// Progress report of a print run; setting abbruchangefordert cancels it.
using PFortschrittListendruck = std::function<void(enumListendruckFortschritt mode,
                                                   const QString &zeile, bool &abbruchangefordert)>;

// At most this many columns are printed.
constexpr int kListendruckSpalten = 52;

class TZDVonBis
{
public:
    TZDVonBis();
    // Repaints the panel's rows and frees the own QSO table object.
    virtual ~TZDVonBis();
    TZDVonBis(const TZDVonBis &) = delete;
    TZDVonBis &operator=(const TZDVonBis &) = delete;

    // The values of a range tested on the list's own table; this class has none.
    virtual QString getRefString(int32_t ref);
    virtual int32_t getRefLong(int32_t ref);
    virtual int32_t getRefDate(int32_t ref);

    void Init(TqvBrow *abrow, TdbProject *adbProject, TdbBase *adbObject, const QString &header);
    // Positions on the first record of the walk.
    bool Erste();
    // Whether the current record prints; builds its row into rr.
    enumVonBisCheck Check(RowRec &rr);
    bool Naechste();

    std::unique_ptr<TdbQSO> dbQSO;
    TdbProject *dbProject = nullptr;
    int32_t GKN = 0;
    TdbBase *dbObject = nullptr;
    enumVonBis VBTyp = eVonBisNone;
    TqvBrow *brow = nullptr;
    QString FrageName;
    uint8_t Laenge = 0;
    bool MitSelect = false;
    bool BisAbbruch = false;
    bool VonSprung = false;
    QString VStr, BStr;
    int32_t VDate = 0, BDate = 0;
    int32_t Vlong = 0, BLong = 0;
    QString browheader;
    // Global column number of the tested QSO field; 0: the list's own table.
    int32_t PVBConst = 0;
    QString HKey;
    QString LKey;
    QString sqlzusatz;

private:
    // The table walked: the own QSO table object, else the list's table object.
    TdbBase *gelaufen() const;
    // Reloads the table objects at the panel table's current record after a mark was found.
    void ladeMarke();
    // A step through the panel's marked records (first or next); false at the end.
    bool markeSchritt(bool (TqvBrow::*schritt)());
    QString suchText(TdbBase &t) const;

    // The panel may go before the iterator.
    QPointer<TqvBrow> browWache;
};

// The print routine.
class TToolsListeDruckFkt
{
public:
    // False when nothing could be printed (not the detail layout, or a failure); a cancelled
    // run ends its job with what was printed and answers true.
    bool DruckeListe(TZDVonBis &ZDVonBis, const PFortschrittListendruck &OnFortschritt,
                     bool Liniensenkrecht);
};

TToolsListeDruckFkt &oToolsListeDruckFkt();

struct TToolsListeDruckCtrlRec
{
    QString lDruckBereich_s;
    bool eVon_v = false, eBis_v = false;
    bool dVon_v = false, dBis_v = false;
    bool lVon_v = false, lBis_v = false;
    QString eVon_s, eBis_s, dVon_s, dBis_s;
    bool lalle_v = false;
    QString lalle_s;
    bool eSenkrecht_b = false;
};

class TToolsListeDruckForm;

class TToolsListeDruckCtrl
{
public:
    TToolsListeDruckCtrl();
    ~TToolsListeDruckCtrl();
    TToolsListeDruckCtrl(const TToolsListeDruckCtrl &) = delete;
    TToolsListeDruckCtrl &operator=(const TToolsListeDruckCtrl &) = delete;

    static std::unique_ptr<TToolsListeDruckCtrl> InitDirekt(int32_t Nr, TZDVonBis *ZDVonBis);
    void InitMitDaten(int32_t Nr, TZDVonBis *ZDVonBis);
    // True when the dialog closed after a print run.
    bool Execute();
    // Applies the range and prints.
    bool DruckeListe(const TToolsListeDruckCtrlRec &r, const PFortschrittListendruck &fortschritt);
    // The printer and font dialog.
    void DruckDialog();
    // The form's range fields into the iterator.
    void BereichAnwenden(const TToolsListeDruckCtrlRec &r);

    int32_t Nr = 0;
    TZDVonBis *ZDVonBis = nullptr; // the caller's
    std::unique_ptr<TToolsListeDruckForm> Form;
    bool InDruck = false;
    int32_t setupID = 0;
};

class TToolsListeDruckForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TToolsListeDruckForm(TToolsListeDruckCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm(const TToolsListeDruckCtrlRec &r);
    void DatenAusForm(TToolsListeDruckCtrlRec &r) const;
    void Fortschritt(enumListendruckFortschritt mode, const QString &zeile,
                     bool &abbruchangefordert);

    QLabel *lDruckBereich = nullptr;
    QLabel *lVon = nullptr, *lBis = nullptr;
    TqvEdit *eVon = nullptr, *eBis = nullptr;
    TqvDatum *dVon = nullptr, *dBis = nullptr;
    QLabel *lalle = nullptr;
    QCheckBox *cSenkrecht = nullptr;
    TqvBitBtn *btnEinstellungen = nullptr;
    QLabel *lFortschritt = nullptr;
    TqvBitBtn *btnDrucken = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

    bool druckabbruchangefordert = false;

private:
    void druckenClick();
    void abbrechenClick();

    TToolsListeDruckCtrl &m_ctrl;
};
