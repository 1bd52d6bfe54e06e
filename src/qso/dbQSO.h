#pragma once
// The QSO tables: the descriptor that opens a project's logbook, print list and second list
// in their slots, the keys, columns and column filler it hands to the table layer, and the
// table classes TdbQSOBase (record buffers) and TdbQSO (purposes, counters, field access).
#include "data/dbTabelle.h"
#include "projects/dbProjectSpalten.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOSchluessel.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TdbProject;
namespace qdsql {
class Connection;
}
class TdbCall;
class TdbUSStateCounty;

enum enumQSO : uint8_t {
    eQSOLVX3 = 0,      // logbook of a project
    eQSOQVX3 = 1,      // print list
    eQSOLA2000 = 2,    // log of the older program
    eQSOImportZ98 = 3, // no table
    eQSOLB6 = 4,       // logbook, opened with the given driver type
    eQSOQVx3_2 = 5,    // second list
};
// A set of kinds: bit n is kind n.
using enumsetQSO = uint8_t;
constexpr enumsetQSO qsoBit(enumQSO e)
{
    return enumsetQSO(1u << e);
}

namespace qdqso {
constexpr int kQSOSlots = 100;
constexpr int kQSOKopf = 23; // fixed head of a QSO record
constexpr int kSlotFrei = -1;
constexpr int kSlotLabel = -2;
constexpr int kStandardIndexe = 36;
constexpr int kEigeneIndexe = 50;
constexpr int kFremdIndexeMax = 53;
constexpr int kFremdKeyMax = 36;
constexpr int kEigenKeyLen = 20;
constexpr int kKeyNeuesteTag = 876581; // day number the newest-first key counts down from
constexpr int kKeyNeuesteZeit = 86399; // seconds of the day the newest-first key counts from
constexpr int kLongPathKm = 40000;
constexpr int kNotizMax = 250;
} // namespace qdqso

struct LogDriverItem
{
    int32_t ProjectNr = qdqso::kSlotFrei;
    QString ProjectName;
    std::unique_ptr<TdbTreiber> Treiber;
};
// Slots 1 to 100; index 0 is unused.
using arrLogDriverItem = std::array<LogDriverItem, qdqso::kQSOSlots + 1>;

// Table kind of a layout for the keys and columns: 0 logbook, 1 print list, 2 second list.
int qsoTabellenArt(enumQSO was);

// What the key builder and the column filler of an open QSO table know of its project,
// taken when the table is opened.
struct TQSOTabellenKontext
{
    TQSOProjekt projekt;
    int art = 0; // 0 logbook, 1 print list, 2 second list
    // The sort columns of a standard logbook: column name and global column number.
    std::vector<std::pair<QString, int>> sortSpalten;
    // The SQL column name of every global column number (empty when it has none).
    std::array<QString, qdqso::kGlobCNrMax + 1> namen;
    // Global column number of key k of an own-data file (TdbProject::KeyNr2GlobCNr).
    std::array<int32_t, qdqso::kFremdIndexeMax + 1> keyGlobCNr{};
    // The SQL column of each column 1..52 of a log read from a file; empty where the column
    // has none of its own (unnamed, or named as an earlier one).
    std::array<QString, qdprojects::kDBBlockSpalten + 1> dateiSpalten;

    // Positions (1-based, 0: none) of the named columns in one column layout.
    struct Positionen
    {
        quint64 schema = 0;
        int laenge = -1;
        int autore = 0, recSize = 0;
        std::array<int, qdqso::kGlobCNrMax + 1> g{}; // of namen
        std::vector<int> sort;                       // of sortSpalten
        std::array<int, qdqso::kEigeneStringsMax + 1> fe{}; // of "Fe1".. "Fe50"
        std::array<int, qdprojects::kDBBlockSpalten + 1> datei{}; // of dateiSpalten
    };
    // The positions in Felder, resolved by name once per layout of the column list.
    const Positionen &positionen(const TSqliteFelder &Felder) const;

private:
    mutable Positionen gemerkt;
};
TQSOTabellenKontext QSOTabellenKontext(TdbProject &projekt, int art);

// The column list of a QSO table of the project (art: 0 logbook, 1 print list, 2 second list).
QStringList ErstelleQSOSpalten(TdbProject &projekt, int art);
// Fills keys with the key list of the table; LL is the (already adjusted) log settings.
void ErstelleQSOKeys(const TLLogbuch &LL, int anzahl, ToKeys &keys, bool QSOTabelle,
                     TdbProject &projekt, int art, enumTreiberTyp TreiberTyp);
// The ISAM key text of key k of a QSO record.
QByteArray BuildKeyQSO(const TQSOTabellenKontext &kontext, const TLogbuchQd &rec, int k);
// Copies between a QSO record and its row.
void ZuordnenQSO(const TQSOTabellenKontext &kontext, uint8_t *WorkBuffer, TSqliteFelder &Felder,
                 bool InBuffer);
// The QSL mark of a QSO: with a test character that character when the field holds it; else
// "J" for a confirmed received QSL (12) or a sent one (13) by the QSL settings; else empty.
QString QSLZeichen(const TQSOProjekt &projekt, int GlobCNr, enumLbWas was, QChar test,
                   TQSOSatz satz);

// The older program's log: its 16 keys, their texts and its three columns.
void KeysZ2000(ToKeys &keys);
QByteArray BuildKeyZ2000(const TLogBuchZ2000 &rec, int k);
QStringList SpaltenZ2000();
void ZuordnenZ2000(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer);
// The formatted text of a column of an older-program record (see TdbQSO::getQSOA2000).
QString QSOA2000Text(const TLogBuchZ2000 &rec, int index, const QString &FormatString,
                     bool &istdatum, int32_t &IstDatumWert);

class ToDatQSO : public ToDatBase
{
public:
    arrLogDriverItem arrTreiberLogbuchQd;
    arrLogDriverItem arrTreiberQSOQd;
    arrLogDriverItem arrTreiberQSO2Qd;
    std::unique_ptr<TdbTreiber> dbTreiberLogbuchZ2000Vx;

    static enumQSO getEnumQSO(TdbProject &projekt, enumLbWas was);
    bool Open(TdbProject *projekt, enumsetQSO was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp, bool TestTreiber);
    bool Open(TdbProject *projekt, enumLbWas was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp, bool TestTreiber);
    void Close(TdbProject *projekt, enumsetQSO was, bool closekomplett,
               std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp,
               bool TestTreiber);
    TdbTreiber *getDat(TdbProject *projekt, enumQSO was, TdbTreiber *TreiberLocal);
    TdbTreiber *getDB(TdbProject *projekt, enumQSO was, enumTreiberTyp TreiberTyp,
                      TdbTreiber *TreiberLocal, bool TestTreiber);
    static QString GetDatName(enumQSO was);
    // The log table of a label row by the number in its log settings; 0 is the table that
    // older data shares.
    static QString LogTabellenName(uint32_t nummer);
    // Table of a label's print list by its number; 0 is the shared "VEMPQSO".
    static QString DrucklistenName(uint32_t nummer);
    // The table that keeps the whole tag names of every log table's columns (in the log
    // tables' database).
    static QString VolleNamenTabelle() { return QStringLiteral("QDSPALTENNAMEN"); }
    // Drops the whole names kept for log table nummer; none kept is no fault.
    static void LoescheVolleNamen(qdsql::Connection *con, uint32_t nummer);
    // The numbers of the log and print-list tables the stored label rows name, and those held;
    // false when the label rows could not all be read (then some may be missing).
    static bool BenannteTabellen(QSet<uint32_t> &logs, QSet<uint32_t> &listen);
    // A change not finished yet holds the tables it may put back: held, they count as named
    // and are dropped by no clean-up. Each hold is given back once (halten false); 0 is never
    // held.
    static void HalteTabellen(uint32_t log, uint32_t liste, bool halten);
    // The numbers of the tables held now.
    static void GehalteneTabellen(QSet<uint32_t> &logs, QSet<uint32_t> &listen);
    // A copy of the current raw record of the project's table for the purpose; false (with a
    // notice) when no table is open.
    bool getRecLogbuchQd(TdbProject *projekt, enumLbWas was, enumTreiberTyp TreiberTyp,
                         TdbTreiber *TreiberLocal, TLogbuchQd &rec);
    // The driver pair whose record buffer getRecLogbuchQd reads; nullptr (with the notice)
    // when none.
    TdbTreiber *recordDriver(TdbProject *projekt, enumLbWas was, enumTreiberTyp TreiberTyp,
                             TdbTreiber *TreiberLocal);

    // Slot of the project's table for a purpose, -1 when none.
    int FindeSlot(TdbProject &projekt, enumLbWas was);
    // A free slot for a purpose; with none free, one whose driver holds no open table; else -1.
    int FreierSlot(TdbProject &projekt, enumLbWas was);

private:
    arrLogDriverItem *slotFeld(enumQSO kind);
    bool oeffneTabelle(TdbProject &projekt, enumQSO kind, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp);
    bool oeffneZ2000(TdbProject &projekt, std::unique_ptr<TdbTreiber> &TreiberLocal,
                     enumTreiberTyp TreiberTyp);
    // The slot the project row remembers for the kind (0 when none).
    static int gemerkterSlot(TdbProject &projekt, enumQSO kind);
    // The remembered slot, when its driver holds no open ISAM table other than the one the row
    // names: a slot serves the next project once its table is closed, and a row object may
    // have moved on to another row since (0 when it serves another table).
    int eigenerSlot(TdbProject &projekt, enumQSO kind);
    // Table and file name of the row's table of the kind.
    static void tabellenName(TdbProject &projekt, enumQSO kind, enumTreiberTyp TreiberTyp,
                             QString &name, QString &datei);
    static void merkeSlot(TdbProject &projekt, enumQSO kind, int slot);
    void schliesseTabelle(TdbProject &projekt, enumQSO kind, bool closekomplett,
                          std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp);
};

// The QSO table descriptor; nullptr before startDatQSO and after stopDatQSO.
extern ToDatQSO *oDatQSO;

class TdbQSOBase : public TdbBase
{
public:
    TdbQSOBase(TdbProject *dbProjectFest, enumQSO Typ, enumTreiberTyp TreiberTyp, bool keinTest);
    ~TdbQSOBase() override;

    TdbTreiber *getDB() override;
    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return Typ == eQSOLA2000 ? 2 : 1; }
    virtual bool Change(enumDBChangeTyp Fast);
    virtual bool Add(enumDBAddTyp Fast);
    virtual void Clear();

    enumQSO GetTyp() const { return Typ; }
    TdbProject *getdbProjectFest() const { return dbProjectFest; }
    // ISAM only: field reads and writes go to the driver's record of the project's logbook.
    void LockDB(bool lock);
    // A copy of the record the object works on directly, or of the logbook driver's record;
    // false when there is none.
    bool GetDBRec(TLogbuchQd &r);
    TLogbuchQd getRecVx3();
    void setRec(const TLogbuchQd &r);
    TLogBuchZ2000 getRecZ2000() const { return neuRecZ2000; }
    void setRec(const TLogBuchZ2000 &r);
    int32_t getAutore();
    char Abgleich() const;
    void setAbgleich(char c);
    QString getLogNotiz() const { return QString(); }
    bool mitOpenDB() const { return mitopendb; }

protected:
    // The record field reads and writes use: neuRecVx3, or while bound a copy of the driver's
    // record that AktRecZurueck writes back.
    TLogbuchQd *AktRec();
    // The same record for reading only.
    const TLogbuchQd *AktRecLesen();
    void AktRecZurueck();
    // The codec's view of the project, taken once per object.
    const TQSOProjekt &projektKontext();
    bool vollesFormat() const { return Typ != eQSOLA2000 && Typ != eQSOImportZ98; }

    TdbProject *dbProjectFest = nullptr;
    TdbTreiber *LockedDrv = nullptr; // bound by LockDB; not owned
    TdbTreiber *LockedRec = nullptr; // the pair whose record is bound; not owned

private:
    // The record read and written directly: neuRecVx3 on SQLite, the bound record on ISAM.
    TLogbuchQd *DirektRec();
    const TLogbuchQd *DirektRecLesen();
    // Copies the new record into the work record p and stores it with prim(length); on
    // success it becomes the current record (an added one with its record number).
    template <typename Prim> bool schreibeNeu(uint8_t *p, bool hinzu, Prim prim);

    enumQSO Typ;
    std::unique_ptr<TLogbuchQd> iRecVx3 = std::make_unique<TLogbuchQd>();
    std::unique_ptr<TLogbuchQd> neuRecVx3 = std::make_unique<TLogbuchQd>();
    // iRecVx3 and neuRecVx3 are zero from these bytes on; a pointer handed out for writing
    // sets them to the end.
    int iRecHoch = 0;
    int neuRecHoch = 0;
    TLogBuchZ2000 iRecZ2000{};
    TLogBuchZ2000 neuRecZ2000{};
    bool mitopendb = false;
    bool ohnegetDBMeldung = false;
    bool keintest = false;
    std::unique_ptr<TQSOProjekt> kontext;
    std::unique_ptr<TLogbuchQd> gebundenRec = std::make_unique<TLogbuchQd>();
};

class TdbQSO : public TdbQSOBase
{
public:
    TdbQSO(TdbProject *dbProjectFest, enumLbWas eLbWas, enumDBFlushMode flush,
           enumTreiberTyp TreiberTyp, bool keinTest);
    TdbQSO(TdbProject *dbProjectFest, enumQSO aTyp, enumDBFlushMode flush,
           enumTreiberTyp TreiberTyp, bool keinTest);

    enumLbWas getLbWas() const { return eLbWas; }
    void setFlush(enumDBFlushMode e) { flush = e; }
    enumDBFlushMode getFlush() const { return flush; }
    int getAnzQSO();

    bool Add(enumDBAddTyp Fast, bool MitProjectChange);
    bool Change(enumDBChangeTyp Fast) override;
    bool Loesche() override;
    bool LoescheSchnell();
    bool LeereTabelle(bool loeschen) override;
    int Zaehle(const QString &sqlzusatz, const QString &distinct) override;

    QString LbGet(uint8_t Wert);
    // The value of the field that means global column GlobCNr on this log (LbGet); on an own
    // data file the field it was bound with for that meaning, empty when it has none.
    QString LbGetBedeutung(uint8_t GlobCNr);
    bool LbSet(uint8_t Wert, const QString &s);
    QString Logbuch_GetQSOStr(int index);
    QString Logbuch_GetQSOStr(int index, const QString &FormatString, bool &IstDatum,
                              int32_t &IstDatumWert);
    bool Logbuch_SetQSOStr(int index, const QString &qsostr);
    // The text of the foreign log's column named wert.
    QString getADIFPrim(const QString &wert);
    // The formatted text of a column of the current older-program QSO.
    QString getQSOA2000(int index, const QString &FormatString, bool &istdatum,
                        int32_t &IstDatumWert);

    enumLbWas eLbWas = eLbLog;

private:
    bool HatZaehler() const;
    // The counter of the purpose: 1 LogbuchAnzahl, 2 QSOAnzahl, 0 none.
    int zaehlerArt() const;
    void setzeZaehler(int32_t n);
    int32_t zaehler() const;
    void speichereProject(enumDBChangeTyp Fast);
    template <class F> bool mitFlush(F f);
    void setzeEntfernung(const QString &eigLoc, const QString &loc);
    // The current QSO for the codec; z receives the older-program record. nurLesen: the
    // codec does not write through the record.
    TQSOSatz satz(TLogBuchZ2000 &z, bool nurLesen);

    enumDBFlushMode flush = eDBFlushJa;

public:
    // ---- keys by kind, finders, QSL marks and copies (dbQSOSuche.cpp, QSLMarken.cpp)
    using TdbBase::Erste;
    using TdbBase::Letzte;
    uint8_t Schluessel2key(enumSchluessel eSchluessel);
    bool Erste(enumSchluessel eSchluessel, enumDBLimitTyp dbLimit, const QString &SQLZusatz = {});
    bool Letzte(enumSchluessel eSchluessel, enumDBLimitTyp dbLimit);
    bool Search_(enumSchluessel eSchluessel, const QString &Wert, enumDBLimitTyp dbLimit,
                 enumDBSearch gleich, const QString &sqlzusatz);
    bool Search2_(enumSchluessel eSchluessel, const QString &Wert, enumDBLimitTyp dbLimit,
                  enumDBSearch gleich, const QString &sqlzusatz);
    bool FindeNr(int32_t i);
    // On a logbook: finds the QSO the current row of the print list liste was copied from.
    bool FindeLogbuchQSO(TdbQSO &liste);
    bool SearchAbNr(int32_t nr, enumDBLimitTyp dbLimit);
    bool SearchCall_(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                     const QString &sqlzusatz);
    bool SearchCall2(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                     const QString &sqlzusatz);
    bool SearchDXCC(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                    const QString &sqlzusatz);
    bool SearchLoc(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                   const QString &sqlzusatz);
    bool SearchMLoc(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                    const QString &sqlzusatz);
    bool SearchDOK(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                   const QString &sqlzusatz);
    bool SearchLDK(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                   const QString &sqlzusatz);
    bool SearchIOTA(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                    const QString &sqlzusatz);
    bool SearchState(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                     const QString &sqlzusatz);
    bool SearchCounty(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                      const QString &sqlzusatz);
    bool SearchDatum(int32_t von, int32_t bis, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchCallDatum(const QString &call, const QString &datum, enumDBLimitTyp dbLimit,
                         enumDBSearch gleich);
    bool SearchCallDatumUTC(const QString &call, int32_t datum, int32_t utc,
                            enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool FindeCallDatumUTC(const QString &call, const QString &datum, const QString &utc);
    bool FindeCallDatumUTC(const QString &call, int32_t datum, int32_t utc);
    bool SearchCallDatumUTCminuteModeBand(const QString &call, const QString &datum,
                                          const QString &utc, const QString &mode,
                                          const QString &band, enumDBLimitTyp dbLimit,
                                          int32_t mindiff);
    bool SearchCallDatumUTCminuteModeBand_alt(const QString &call, const QString &datum,
                                              const QString &utc, const QString &mode,
                                              const QString &band, enumDBLimitTyp dbLimit);
    bool Label_LBSet_QSLw();
    bool setQSLRS(uint8_t Wert, QChar csetzen, QChar cloeschen);
    bool CopyFrom(TdbBase *d, enumDBcopyWie wie, bool schnell, const QString &Zusatz,
                  bool MitProjectChange);
    bool CopyAddSQL(TdbQSO *db2, const QString &zusatz);

private:
    QString suchWert(const QString &s, int breite, bool call);
    bool sucheEinKey(enumSchluessel e, const QString &wert, enumDBLimitTyp dbLimit,
                     enumDBSearch gleich, const QString &sqlzusatz, bool zwei);
    bool sucheMitFenster(const QString &call, const QString &datum, const QString &utc,
                         const QString &mode, const QString &band, enumDBLimitTyp dbLimit,
                         int32_t d);
};

namespace qdqso {
inline constexpr auto startDatQSO = starteTabellen<oDatQSO>;
inline constexpr auto stopDatQSO = stoppeTabellen<oDatQSO>;
// Layout a purpose chooses for a project's logbook program.
enumQSO layoutVonZweck(enumLbWas was, const QString &logbuchProgramm);
// True for the award purposes, whose fields come from the award field set.
bool mitAwardFeldern(enumLbWas was);
// True when fields of the project's QSOs can be written (LbSet); a delimited or fixed-width
// log file keeps its QSOs as the file has them.
bool felderSchreibbar(uint8_t DateiTyp);
// Makes log (a table object on the project's logbook) current on the logbook QSO that the
// print-list QSO druckSatz was copied from, as druckSatz was before any change: by the logbook
// QSO's number that the copy carries, else (the family's logbook) by its own number, else (rows
// copied before the number was carried) by the whole field block. False when there is none.
bool findeLogbuchQSO(TdbQSO &log, const TLogbuchQd &druckSatz);
} // namespace qdqso
