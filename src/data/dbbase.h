#pragma once
// The table layer: key lists and descriptors, the driver pair of an open table with its
// dispatch to the ISAM engine and the SQLite driver, the record API every table class
// derives from, and the start and stop of the storage engines.
#include "data/dbBase_SqLite.h"
#include "data/dbBase_type.h"
#include "isam/dbIsam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

using qddata::FuncBuildKey;

// One key of a table.
struct TRecKey
{
    uint8_t len = 0;  // key length for the ISAM engine (1 to 50)
    bool dup = false; // duplicates allowed (ISAM)
    QString sql;      // column list in key order; " AUTOKEY" after the auto-number column
};

// The key list of one table; keys are numbered from 1.
class ToKeys
{
public:
    ToKeys() { arr.reserve(20); }
    void add(uint8_t len, bool dup, const QString &sql);
    // Key k (1-based); an empty key for 0 or k above the count.
    TRecKey get(uint8_t k) const;
    uint8_t getLen() const { return uint8_t(MaxIndex); }

    QVector<TRecKey> arr;
    int MaxIndex = 0;
};

// The driver pair of one open table: its ISAM part and its SQLite part.
class TdbTreiber
{
public:
    TdbTreiber() = default;
    ~TdbTreiber();
    TdbTreiber(const TdbTreiber &) = delete;
    TdbTreiber &operator=(const TdbTreiber &) = delete;

    bool istDummy = false;
    qddata::IsamDriverInterface *IsamTreiber = nullptr;
    qddata::IsamDriverInterface *IsamDrv = nullptr; // the driver this pair created
    uint8_t *IsamRec = nullptr;
    int IsamSize = 0;
    TSqLiteDriver *SqLiteTreiber = nullptr;
    std::unique_ptr<TSqLiteDriver> SqLiteDrv;
    uint8_t wurdekonvertiert = 0;
    QByteArray IsamPuffer; // the record buffer this pair allocated
    QByteArray IsamName;   // the ISAM table's driver name

    bool trErste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz);
    bool trLetzte(int index, enumDBLimitTyp dbLimit);
    bool trFinde(int index, const QString &was, enumDBLimitTyp dbLimit, const QString &SQLZusatz);
    bool trSearch(int index, const QString &was, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                  const QString &SQLZusatz);
    bool trGroupBy(int index, const QString &SQLZusatz, const QString &GroupByZusatz);
    bool trNaechste(int index);
    bool trVorige(int index);
    bool trChange(enumDBChangeTyp Fast, int worklen);
    bool trAdd(enumDBAddTyp Fast, int worklen);
    void trClear();
    bool trLoesche(bool naechste, int index, const QString &SQLZusatz);
    uint8_t *trGetPRec(bool erzwingen);
    // The record for reading only; laenge gets the bytes past which it is zero when known
    // (SQLite: the bytes the read took from the blob, at least the mapper's head), else -1.
    const uint8_t *trLeseRec(bool erzwingen, int &laenge);
    bool trLeereTabelle(bool loeschen);
    int trZaehle(int KeyNr, const QString &sqlzusatz, const QString &distinct);
    int trUsedRecs();
    int trRecordCount();
    bool trFindByRef(int Ref);
    // Whether a row holds the key text (SQLite); true on ISAM, whose re-find is a find.
    bool trHatSchluessel(int KeyNr, const QString &was);
    bool trCheckTreiberTyp(enumTreiberTyp TreiberTyp) const;
    bool trNextKey(int Keynr, int &Ref, QString &KS);
    bool trPrevKey(int Keynr, int &Ref, QString &KS);
    bool trFindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD);
    int trGetWorkRefNr();
    int trUsedKeys(int keynr);
    QString trBuildkeywithnumber(int KeyNr);
    void trStartCache(bool schluesselsicher);
    // false when the batch was not stored (a failed commit, or discarded without mitSpeichern).
    bool trEndcache(bool mitSpeichern);
    void trSetCacheLimit(int i);
    void trUnterdrueckeSQLMonitor(bool b);
    bool trFeldVorhanden(const qdsql::Query *DataSet, const QString &Feldname) const;
    void trLinkTable(qdsql::Query *DataSet);
    void trUnLinkTable();
    void trResetDatenbank();
    void trErstelleIndexe();
    void trLoescheIndexe();
    // Bulk inserts into a table that keeps its primary key: drop and build the other indexes.
    bool trLoescheNebenIndexe();
    bool trErstelleNebenIndexe();

    // Key texts of the ISAM engine are 8-bit texts in the system's code page.
    static QByteArray isamKey(const QString &s, int maxLen);
    static QString vonIsamKey(const QByteArray &b);
};

// The descriptor base of every table.
class ToDatBase
{
public:
    ToDatBase() = default;
    virtual ~ToDatBase() = default;

    bool nichtkonvertieren = false;

    // 0 = opened now, 1 = already open, 2 = failure.
    uint8_t initTreiber(enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &Tr, int SizeRec,
                        int SizeVarRec, const QString &DatName, const QString &DateiName,
                        int AnzKey, const FuncBuildKey &KeyFunc, bool Netz,
                        enumTreiberTabelleGruppe TreiberTab, enumDBKonvertTyp Konverttyp,
                        const QStringList &sarray, const FelderZuordnenProc &PZuordnen,
                        std::unique_ptr<TdbTreiber> &TrLocal, void *Zusatzobject,
                        const ToKeys *arrKey, const ToKeys *arrKeyIsam);
    uint8_t initTreiberIsam(std::unique_ptr<TdbTreiber> &Tr, int SizeRec, int SizeVarRec,
                            const QString &DatName, const QString &DateiName, int AnzKey,
                            const FuncBuildKey &KeyFunc, bool Netz, const ToKeys *arrKey);
    uint8_t initTreiberSQLite(std::unique_ptr<TdbTreiber> &Tr, enumTreiberTabelleGruppe TreiberTab,
                              const QString &DatName, const QString &DateiPfad, int sizerec,
                              const QStringList &sarray, const FelderZuordnenProc &PZuordnen,
                              const ToKeys *arrKey, bool varrec, void *Zusatzobject);
    void closeTreiber(enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &Tr, bool alle,
                      std::unique_ptr<TdbTreiber> &TrLocal);
    void SetAutoKey_(TdbTreiber *Treiber, uint8_t KeyNr, uint8_t *Wert, enumTreiberTyp TreiberTyp);
    void InitFlush(TdbTreiber *Treiber, bool an, enumTreiberTyp TreiberTyp);
    static bool DBIstInitialisiert(enumTreiberTyp TreiberTyp);

    // Copies every record of the ISAM part of IsamTr into the SQLite part of SqlTr in one
    // transaction; true when all records arrived. On failure nothing of the copy stays.
    virtual bool Konvertiere(TdbTreiber *IsamTr, TdbTreiber *SqlTr, int SizeRec,
                             enumDBKonvertTyp Konverttyp);

private:
    // The old table of the running conversion has variable-length records: its engine counts
    // the slots they take, not the records.
    bool konvertiereVarRec = false;
    // Closes the ISAM part once; false when there was none.
    static bool schliesseIsamEinmal(TdbTreiber *Tr);
    // Copies the old table's files into the folder ziel under their engine names.
    static bool kopiereAlteDateien(const QString &ordner, const QString &name, const QString &ziel);
    // Whether the old data file is 0 bytes long beside its index, with no copy to restore it
    // from: a damaged table that the engine would replace by an empty one.
    static bool leereDatenDatei(const QString &ordner, const QString &name);
};

// The record API every table class derives from.
class TdbBase
{
public:
    explicit TdbBase(enumTreiberTyp TreiberTyp);
    virtual ~TdbBase();
    TdbBase(const TdbBase &) = delete;
    TdbBase &operator=(const TdbBase &) = delete;

    virtual bool Finde(const QString &was, int index, bool mitReload, enumDBLimitTyp dbLimit,
                       const QString &SQLZusatz);
    virtual bool slot1() { return false; }
    virtual TdbTreiber *getDB() { return nullptr; }
    virtual void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) {}
    virtual bool Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz = {});
    virtual bool Letzte(int index, enumDBLimitTyp dbLimit);
    virtual bool Loesche();
    virtual bool Naechste(bool mitFindeIntern, bool mitFuelleRec);
    virtual int Zaehle(const QString &sqlzusatz, const QString &distinct);
    virtual QString getHauptKeyStr() { return QString(); }
    virtual uint8_t getHauptKeyNr() { return 1; }
    virtual void StartCache(bool schluesselsicher);
    // Ends the write batch: stores it, or without MitSpeichern discards it; false when the
    // batch was not stored.
    virtual bool EndCache(bool MitSpeichern);
    // Whether a write batch started by StartCache is open.
    bool istImCache() const { return cached; }
    virtual bool LeereTabelle(bool loeschen);

    enumTreiberTyp getTreiberTyp() const { return TreiberTyp; }
    bool SearchPrim(const QString &s, int index, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                    const QString &SQLZusatz = {});
    bool FindWithHauptKeyStr(const QString &keystr);
    bool FindByRef(int ref);
    bool reloadRef(int ref);
    bool Vorige();
    bool NaechstePrim(int key);
    bool VorigePrim(int key);
    bool FindeLoesche(const QString &s);
    bool LoescheSQL(const QString &sqlzusatz);
    int ZaehleKeys(int keynr, const QString &lowkey, const QString &highkey);
    bool ErsteKey(int keynr, int &UserDatRef, QString &UserKey);
    bool NaechsteKey(int keynr, int &UserDatRef, QString &UserKey);
    int UsedRecs();
    int RecordCount();
    int getWorkRefNr();
    QString getCurrentKeyStr(int key);
    uint8_t *getPRec(bool erzwingen);
    // The driver's record of the current row for reload_: nullptr without a driver, and on
    // SQLite while no row is current (the buffer then holds nothing to take over).
    const uint8_t *aktuellerRec(bool erzwingen);
    void LockFileBlock();
    void ReadLockFileBlock();
    void UnLockFileBlock();
    enumDBFlushMode getFlushPrim(TdbTreiber *atreiber = nullptr);
    bool setFlushPrim(TdbTreiber *atreiber, enumDBFlushMode e);
    QString sqlTrenner() const;
    bool DoSQL(const QString &SQLZusatz);
    bool NaechsteSQL();
    bool DoGroupBy(int index, const QString &SQLZusatz, const QString &GroupByZusatz);
    void ResetGroupBy(bool mitDSlesen);
    void SetCacheLimit(int i);
    bool FeldVorhanden(const qdsql::Query *DataSet, const QString &Feldname);
    void LinkTable(qdsql::Query *DataSet);
    void UnLinkTable();
    void ResetDatenbank();
    void UnterdrueckeSQLMonitor(bool b);
    uint8_t wurdeKonvertiert() const;
    void VorbereitungCopyAddSQL(TdbBase *db2);
    bool CopyAddSQLPrim(TdbBase *db2, const QString &wer, const QString &zusatz);
    // false when a batch of the copy was not stored.
    bool NachbereitungCopyAddSQL(TdbBase *db2);

    int laufindex = 1;
    enumTreiberTyp TreiberTyp;
    std::unique_ptr<TdbTreiber> TreiberLocal;
    bool groupby = false;
    bool cached = false;
    bool CopyVorbereitet = false;

protected:
    bool Search(const QString &s, int index, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                const QString &SQLZusatz);
    bool FindeAktuell(bool mitReload);
    // Whether a row holds the current main key. SQLite keeps its place without a find, so
    // FindeAktuell does not ask; a write that must not outlive its row does.
    bool HauptKeyHatZeile();
    bool ChangePrim(enumDBChangeTyp Fast, int worklen);
    bool AddPrim(enumDBAddTyp Fast, int worklen);
    void ClearPrim();
    // Runs a reload and puts the engine's status word back as it was before.
    void reloadStatusBehalten(bool a, bool b, bool c);
};

// Start and stop of the storage engines.
class ToDBFkt
{
public:
    ToDBFkt();
    ~ToDBFkt();
    ToDBFkt(const ToDBFkt &) = delete;
    ToDBFkt &operator=(const ToDBFkt &) = delete;

    bool Initialisiere_Datenbanken();
    void Schliesse_Datenbanken(QString &openfilename);
    static bool IsamBenutzerAnfrage(const QByteArray &name, qddata::IFDUserMsgType kind);
    // The question put to the user for that kind; empty when none is asked.
    static QString anfrageText(qddata::IFDUserMsgType kind);

    // The engine's error-protocol file name as last set.
    QString fehlerDatei;
    // Passed as the caller's pair for opens and closes of the ISAM side only.
    std::unique_ptr<TdbTreiber> DummyTreiber;
    // The program's ISAM engine while it is registered by the start.
    std::unique_ptr<qddata::IsamEngineInterface> motor;

private:
    void motorFreigeben();
};

// The database starter; nullptr before startDBFkt and after stopDBFkt.
extern ToDBFkt *oDBFkt;

struct ToSetupDirs;
class ToSQLiteDriverListe;

namespace qddata {
// Hands the folder section of the settings to the connection list.
void applyFolderSettings();
// Hands the folders d to the connection list liste.
void setzeOrdner(ToSQLiteDriverListe &liste, const ToSetupDirs &d);
void startDBFkt();
void stopDBFkt();
} // namespace qddata
