/*
 * Puts one set of table operations over two storage drivers, the ISAM engine and SQLite, and
 * carries old ISAM tables over into SQLite. TdbBase takes its TdbTreiber from getDB(), lets it run
 * a step on the driver that is set, and for most moves then calls reload_ so that the table's own
 * fields follow the record. Engine calls report through a global status word, which is why they
 * run inside a guard and why some reloads put that word back. ToDatBase opens, shares, converts
 * and closes the drivers. ToDBFkt must have started the engine before an ISAM table can be opened
 * or converted.
 */
#include "data/dbbase.h"

#include "base/Dienst.h"
#include "base/FileBaseSS.h"
#include "base/DialogDienste.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbErsetzend.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "isam/IsamError.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "base/ProgrammFkt.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unordered_set>

using namespace qddata;

namespace {

// Counts the ErsetzendKonvertieren objects alive, so that they can nest: two give 2, and when the
// inner one ends the count of 1 still keeps aktiv() true. It is a plain int without a lock.
int &ersetzendTiefe()
{
    static int n = 0;
    return n;
}

// Status word of the engine, 0 when no engine is registered.
int32_t isamStatus()
{
    return isamEngine() ? isamEngine()->IFDStatus() : 0;
}

// Also true when no engine is registered, because isamStatus() then gives 0.
bool isamOk()
{
    return isamStatus() == 0;
}

// An engine error raised inside the table layer becomes its message and a false answer; true
// when the call left the status word at 0.
template <class F> bool isamSicher(const TdbTreiber *t, F &&f)
{
    // What f returns is not looked at; success is read from the status word after the call. A
    // status other than 0 that does not mean a damaged file gives false without a message, so that
    // a plain "not found" stays silent.
    try {
        f();
    } catch (const std::exception &e) {
        zeigeDbMeldung(DbMeldungArt::Fehler, QString::fromUtf8(e.what()));
        return false;
    }
    // A file that cannot be read as it is fails without a retry: the user learns why.
    const int32_t status = isamStatus();
    if (status != 0 && qdisam::IsamDateiBeschaedigt(status))
        zeigeDbMeldung(DbMeldungArt::Fehler,
                       qdisam::IsamFehlerMeldung(status, 0, t ? t->IsamName : QByteArray()));
    return status == 0;
}

// An engine key step over the caller's reference and key text, which it moves on.
template <class F> bool isamSchluessel(const TdbTreiber *t, int &Ref, QString &KS, F &&f)
{
    // The engine works on an int32_t and on ANSI bytes, so both values go through local copies,
    // the key cut to 50 characters. They are written back even when the step failed.
    int32_t ref = Ref;
    QByteArray k = TdbTreiber::isamKey(KS, 50);
    const bool r = isamSicher(t, [&] { f(ref, k); });
    Ref = ref;
    KS = TdbTreiber::vonIsamKey(k);
    return r;
}

// A key step on the table's driver: the engine's over the caller's reference and key text, or
// SQLite's.
template <class I, class S>
bool schluesselBeiTreiber(const TdbTreiber *t, int &Ref, QString &KS, I &&isam, S &&sqlite)
{
    // With no driver set the answer stays false; were both set, SQLite's answer would replace the
    // engine's. The sqlite callable gets no arguments, as it holds the caller's Ref and KS by
    // reference itself.
    bool r = false;
    if (t->IsamTreiber)
        r = isamSchluessel(t, Ref, KS, isam);
    if (t->SqLiteTreiber)
        r = sqlite();
    return r;
}

// One operation on the table's driver: the engine's inside its guard, or SQLite's.
template <class I, class S> bool beiTreiber(const TdbTreiber *t, I &&isam, S &&sqlite)
{
    bool r = false;
    if (t->IsamTreiber)
        r = isamSicher(t, isam);
    if (t->SqLiteTreiber)
        r = sqlite();
    return r;
}

// A value from the table's driver: the engine's inside its guard, or SQLite's; T() without.
template <class T, class I, class S> T wertBeiTreiber(const TdbTreiber *t, I &&isam, S &&sqlite)
{
    // If the engine call throws, the assignment to r does not happen and the caller gets the empty
    // value, such as 0 or an empty QString. The caller cannot tell this from a real 0.
    T r{};
    if (t->IsamTreiber)
        isamSicher(t, [&] { r = isam(); });
    if (t->SqLiteTreiber)
        r = sqlite();
    return r;
}

bool isLimit1(enumDBLimitTyp l)
{
    return l == eDBLimit1;
}

} // namespace

// ---------------------------------------------------------------- ToKeys

void ToKeys::add(uint8_t len, bool dup, const QString &sql)
{
    // The order of the calls fixes the key numbers: the first key added is number 1, the next
    // number 2. MaxIndex has to grow along with arr because get() checks against it.
    arr.append(TRecKey{len, dup, sql});
    MaxIndex = int(arr.size());
}

TRecKey ToKeys::get(uint8_t k) const
{
    // Key numbers start at 1, so key 1 lies at arr[0]. Number 0 and numbers above MaxIndex give a
    // default TRecKey instead of reading outside the array.
    if (k == 0 || k > MaxIndex)
        return TRecKey{};
    return arr[k - 1];
}

// ---------------------------------------------------------------- TdbTreiber

TdbTreiber::~TdbTreiber() = default;

// The cut counts characters of the QString and comes before the conversion to ANSI. A shorter text
// goes through whole.
QByteArray TdbTreiber::isamKey(const QString &s, int maxLen)
{
    return qdplatform::unicodeToAnsi(s.left(maxLen));
}

QString TdbTreiber::vonIsamKey(const QByteArray &b)
{
    return qdplatform::ansiToUnicode(b);
}

bool TdbTreiber::trErste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    // The limit and the SQL addition reach SQLite alone; the engine positions by the index number
    // and reports the end of the data through its status word.
    return beiTreiber(
        this, [&] { IsamTreiber->IFDFirstRec(index); },
        [&] {
            return SqLiteTreiber->Erste(index, isLimit1(dbLimit), dbLimit == eDBLimitCache,
                                        SQLZusatz);
        });
}

bool TdbTreiber::trLetzte(int index, enumDBLimitTyp dbLimit)
{
    return beiTreiber(
        this, [&] { IsamTreiber->IFDLastRec(index); },
        [&] { return SqLiteTreiber->Letzte(index, isLimit1(dbLimit), dbLimit == eDBLimitCache); });
}

bool TdbTreiber::trFinde(int index, const QString &was, enumDBLimitTyp dbLimit,
                         const QString &SQLZusatz)
{
    // The whole-result flag is tied to eDBLimitAll here, while trErste and trLetzte pass
    // eDBLimitCache in its place. The engine gets at most 255 characters of the key.
    return beiTreiber(
        this, [&] { IsamTreiber->IFDFindRec(index, isamKey(was, 255)); },
        [&] {
            return SqLiteTreiber->Finde(index, was, isLimit1(dbLimit), dbLimit == eDBLimitAll,
                                        SQLZusatz);
        });
}

bool TdbTreiber::trSearch(int index, const QString &was, enumDBLimitTyp dbLimit,
                          enumDBSearch gleich, const QString &SQLZusatz)
{
    // The engine makes the same search whatever gleich says. SQLite goes to Finde for
    // eDBSearchCheckedGleich and to Search otherwise, and the two read different limit values:
    // eDBLimitAll for the first, eDBLimitAllErzwingen for the second.
    bool r = false;
    if (IsamTreiber)
        r = isamSicher(this, [&] { IsamTreiber->IFDSearchRec(index, isamKey(was, 255)); });
    if (SqLiteTreiber) {
        if (gleich == eDBSearchCheckedGleich)
            r = SqLiteTreiber->Finde(index, was, isLimit1(dbLimit), dbLimit == eDBLimitAll,
                                     SQLZusatz);
        else
            r = SqLiteTreiber->Search(index, was, isLimit1(dbLimit),
                                      dbLimit == eDBLimitAllErzwingen, SQLZusatz);
    }
    return r;
}

bool TdbTreiber::trGroupBy(int index, const QString &SQLZusatz, const QString &GroupByZusatz)
{
    if (!SqLiteTreiber)
        return false;
    // The grouping has to be set before Erste runs, since it is not one of Erste's arguments. It
    // is kept in the driver, and TdbBase::ResetGroupBy is the way to take it off again.
    SqLiteTreiber->setGroupBy(GroupByZusatz);
    return SqLiteTreiber->Erste(index, false, false, SQLZusatz);
}

bool TdbTreiber::trNaechste(int index)
{
    return beiTreiber(
        this, [&] { IsamTreiber->IFDNextRec(index); },
        [&] { return SqLiteTreiber->Naechste(index); });
}

bool TdbTreiber::trVorige(int index)
{
    return beiTreiber(
        this, [&] { IsamTreiber->IFDPrevRec(index); },
        [&] { return SqLiteTreiber->Vorige(index); });
}

bool TdbTreiber::trChange(enumDBChangeTyp Fast, int worklen)
{
    return beiTreiber(
        this,
        [&] {
            // The length must be set before the write it belongs to. A worklen of 0 or less leaves
            // the engine's own length as it is, while SQLite gets the value in either case.
            if (worklen > 0)
                IsamTreiber->IFDSetWriteWorkLen(worklen);
            IsamTreiber->IFDChangeRec();
        },
        [&] { return SqLiteTreiber->Change(worklen, Fast == eDBChangeFastChecked); });
}

bool TdbTreiber::trAdd(enumDBAddTyp Fast, int worklen)
{
    return beiTreiber(
        this,
        [&] {
            if (worklen > 0)
                IsamTreiber->IFDSetWriteWorkLen(worklen);
            IsamTreiber->IFDAddRec();
        },
        [&] { return SqLiteTreiber->Add(worklen, Fast == eDBAddFastChecked); });
}

void TdbTreiber::trClear()
{
    if (IsamTreiber)
        isamSicher(this, [&] { IsamTreiber->IFDClearWorkBuffer(); });
    if (SqLiteTreiber)
        SqLiteTreiber->Clear();
}

bool TdbTreiber::trLoesche(bool naechste, int index, const QString &SQLZusatz)
{
    // A non-empty SQLZusatz sends SQLite to LoescheSQL, where neither naechste nor index plays a
    // part. The engine turns naechste into the step it takes after the delete: IPNextRec to go on
    // to the next record, IPNone for none.
    return beiTreiber(
        this, [&] { IsamTreiber->IFDDeleteRec(naechste ? IPNextRec : IPNone); },
        [&] {
            return SQLZusatz.isEmpty() ? SqLiteTreiber->Loesche(naechste, index)
                                       : SqLiteTreiber->LoescheSQL(SQLZusatz);
        });
}

uint8_t *TdbTreiber::trGetPRec(bool erzwingen)
{
    uint8_t *r = nullptr;
    if (IsamTreiber)
        r = IsamRec;
    if (SqLiteTreiber)
        r = SqLiteTreiber->getPRec(erzwingen);
    return r;
}

const uint8_t *TdbTreiber::trLeseRec(bool erzwingen, int &laenge)
{
    // A laenge of -1 tells the caller that no length was given, which is the case for the engine's
    // work buffer and for a null result.
    laenge = -1;
    if (SqLiteTreiber)
        return SqLiteTreiber->leseRec(erzwingen, laenge);
    return IsamTreiber ? IsamRec : nullptr;
}

bool TdbTreiber::trLeereTabelle(bool loeschen)
{
    return beiTreiber(
        this, [&] { IsamTreiber->IFDDeleteFile(); },
        [&] { return SqLiteTreiber->Leeretabelle(loeschen); });
}

// The engine's count walks the whole of index KeyNr, so it takes time in step with the table and
// leaves both the current record and the status word changed. The two SQL arguments matter to
// SQLite alone.
int TdbTreiber::trZaehle(int KeyNr, const QString &sqlzusatz, const QString &distinct)
{
    int r = 0;
    if (IsamTreiber)
        isamSicher(this, [&] {
            IsamTreiber->IFDFirstRec(KeyNr);
            // The walk ends when a step sets a status other than 0, so even a complete count
            // leaves the guard with false; its answer is dropped for that reason. If a step
            // throws, the records counted up to there are returned.
            while (isamOk()) {
                ++r;
                IsamTreiber->IFDNextRec(KeyNr);
            }
        });
    if (SqLiteTreiber)
        r = SqLiteTreiber->zaehle(sqlzusatz, distinct);
    return r;
}

int TdbTreiber::trUsedRecs()
{
    return wertBeiTreiber<int>(
        this, [&] { return IsamTreiber->IFDUsedRecs(); },
        [&] { return SqLiteTreiber->zaehle(QString(), QStringLiteral("*")); });
}

int TdbTreiber::trRecordCount()
{
    return wertBeiTreiber<int>(
        this, [&] { return IsamTreiber->IFDUsedRecs(); },
        [&] { return SqLiteTreiber->RecordCount(); });
}

bool TdbTreiber::trFindByRef(int Ref)
{
    return beiTreiber(
        this, [&] { IsamTreiber->IFDGetRecByRefNr(Ref); },
        [&] { return SqLiteTreiber->getrecbyrefnr(Ref); });
}

bool TdbTreiber::trHatSchluessel(int KeyNr, const QString &was)
{
    // Without a SQLite driver the key is not looked up and the answer is true. Callers can take
    // false as "no such row", but true on an ISAM table is no proof that the record exists.
    return !SqLiteTreiber || SqLiteTreiber->HatSchluessel(KeyNr, was);
}

bool TdbTreiber::trCheckTreiberTyp(enumTreiberTyp TreiberTyp) const
{
    switch (TreiberTyp) {
    case eTreiberIsam:
        return IsamTreiber != nullptr;
    case eTreiberSQLite:
        return SqLiteTreiber != nullptr;
    default:
        return false;
    }
}

bool TdbTreiber::trNextKey(int Keynr, int &Ref, QString &KS)
{
    return schluesselBeiTreiber(
        this, Ref, KS, [&](int32_t &ref, QByteArray &k) { IsamTreiber->IFDNextKey(Keynr, ref, k); },
        [&] { return SqLiteTreiber->NextKey(Keynr, Ref, KS); });
}

bool TdbTreiber::trPrevKey(int Keynr, int &Ref, QString &KS)
{
    return schluesselBeiTreiber(
        this, Ref, KS, [&](int32_t &ref, QByteArray &k) { IsamTreiber->IFDPrevKey(Keynr, ref, k); },
        [&] { return SqLiteTreiber->PrevKey(Keynr, Ref, KS); });
}

bool TdbTreiber::trFindKeyAndRef(int Keynr, int &Ref, QString &KS, int NFSD)
{
    return schluesselBeiTreiber(
        this, Ref, KS, [&](int32_t &ref, QByteArray &k) { IsamTreiber->IFDFindKeyandRef(Keynr, ref, k, NFSD); },
        [&] { return SqLiteTreiber->FindKeyAndRef(Keynr, Ref, KS, NFSD); });
}

int TdbTreiber::trGetWorkRefNr()
{
    return wertBeiTreiber<int>(
        this, [&] { return IsamTreiber->IFDGetWorkRefNr(); },
        [&] { return SqLiteTreiber->GetWorkRefNr(); });
}

int TdbTreiber::trUsedKeys(int keynr)
{
    return wertBeiTreiber<int>(
        this, [&] { return IsamTreiber->IFDUsedKeys(keynr); },
        [&] { return SqLiteTreiber->UsedKeys(keynr); });
}

QString TdbTreiber::trBuildkeywithnumber(int KeyNr)
{
    return wertBeiTreiber<QString>(
        this, [&] { return vonIsamKey(IsamTreiber->IFDBuildKeyWithNumber(KeyNr)); },
        [&] { return SqLiteTreiber->BuildKeyWithNumber(KeyNr); });
}

void TdbTreiber::trStartCache(bool schluesselsicher)
{
    // For the engine the cache is a read lock on the file block, held until trEndcache releases
    // it. Each start therefore needs its matching end, or the lock stays.
    if (IsamTreiber)
        isamSicher(this, [&] { IsamTreiber->IFDReadLockFileBlock(); });
    if (SqLiteTreiber)
        SqLiteTreiber->StartCache(schluesselsicher);
}

bool TdbTreiber::trEndcache(bool mitSpeichern)
{
    // Starts as true because with no driver there is nothing that could fail to be saved.
    // mitSpeichern reaches SQLite alone; the engine only gives up its lock.
    bool r = true;
    if (IsamTreiber)
        r = isamSicher(this, [&] { IsamTreiber->IFDUnLockFileBlock(); });
    if (SqLiteTreiber)
        r = SqLiteTreiber->EndCache(mitSpeichern);
    return r;
}

void TdbTreiber::trSetCacheLimit(int i)
{
    if (SqLiteTreiber)
        SqLiteTreiber->setCacheLimit(i, 0);
}

void TdbTreiber::trUnterdrueckeSQLMonitor(bool b)
{
    if (SqLiteTreiber)
        SqLiteTreiber->keinSQLMonitor = b;
}

bool TdbTreiber::trFeldVorhanden(const qdsql::Query *DataSet, const QString &Feldname) const
{
    return SqLiteTreiber && SqLiteTreiber->FeldVorhanden(DataSet, Feldname);
}

void TdbTreiber::trLinkTable(qdsql::Query *DataSet)
{
    if (SqLiteTreiber)
        SqLiteTreiber->LinkTable(DataSet);
}

void TdbTreiber::trUnLinkTable()
{
    if (SqLiteTreiber)
        SqLiteTreiber->UnLinkTable();
}

void TdbTreiber::trResetDatenbank()
{
    if (SqLiteTreiber)
        SqLiteTreiber->ResetDatenbank();
}

void TdbTreiber::trErstelleIndexe()
{
    if (SqLiteTreiber)
        SqLiteTreiber->ResetIndexeFuerTabelle();
}

void TdbTreiber::trLoescheIndexe()
{
    if (SqLiteTreiber)
        SqLiteTreiber->LoescheIndexeVonTabelle();
}

bool TdbTreiber::trLoescheNebenIndexe()
{
    return SqLiteTreiber && SqLiteTreiber->LoescheNebenIndexe();
}

bool TdbTreiber::trErstelleNebenIndexe()
{
    return SqLiteTreiber && SqLiteTreiber->ErstelleIndexe();
}

// ---------------------------------------------------------------- ToDatBase

bool ToDatBase::DBIstInitialisiert(enumTreiberTyp TreiberTyp)
{
    // SQLite needs no start beforehand. Any other type depends on an engine that is registered and
    // has been initialised by ToDBFkt::Initialisiere_Datenbanken.
    if (TreiberTyp == eTreiberSQLite)
        return true;
    return isamEngine() && isamEngine()->IFDIsamInitialized();
}

namespace {
// Why the last copy of old records failed on the database's side (empty when it did not).
QString &konvertierUrsache()
{
    // Konvertiere writes the text when an exception ends its copy, and initTreiber reads and
    // clears it afterwards. This carries the reason past Konvertiere's plain bool.
    static QString u;
    return u;
}
} // namespace

// Answers 0 for a newly opened table, 1 for one that was open already and 2 for a failure. An ISAM
// table is opened in Tr and a SQLite table in TrLocal; during a conversion Tr holds the old table
// for a while. A failed conversion shows its message but does not change the answer, because the
// SQLite table itself is open.
uint8_t ToDatBase::initTreiber(enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &Tr,
                               int SizeRec, int SizeVarRec, const QString &DatName,
                               const QString &DateiName, int AnzKey, const FuncBuildKey &KeyFunc,
                               bool Netz, enumTreiberTabelleGruppe TreiberTab,
                               enumDBKonvertTyp Konverttyp, const QStringList &sarray,
                               const FelderZuordnenProc &PZuordnen,
                               std::unique_ptr<TdbTreiber> &TrLocal, void *Zusatzobject,
                               const ToKeys *arrKey, const ToKeys *arrKeyIsam)
{
    uint8_t result = 2;
    if (TreiberTyp == eTreiberIsam)
        return initTreiberIsam(Tr, SizeRec, SizeVarRec, DatName, DateiName, AnzKey, KeyFunc, Netz,
                               arrKey);
    if (TreiberTyp != eTreiberSQLite)
        return result;
    result = initTreiberSQLite(TrLocal, TreiberTab, DatName, DateiName, SizeRec, sarray, PZuordnen,
                               arrKey, SizeVarRec != SizeRec, Zusatzobject);
    // A result of 1 also leaves here, so a table that is already open is not converted a second
    // time.
    if (result != 0 || nichtkonvertieren || Konverttyp == eTreiberKonvertNo)
        return result;
    // A living ErsetzendKonvertieren object turns the standard conversion into a replacing one.
    // eTreiberKonvertAutokey is not raised and still stops below when the table has rows.
    if (Konverttyp == eTreiberKonvertStd && ErsetzendKonvertieren::aktiv())
        Konverttyp = eTreiberKonvertImmer;
    TSqLiteDriver *sql = TrLocal->SqLiteTreiber;
    // A table that already holds rows keeps them. Only eTreiberKonvertImmer goes on, and
    // Konvertiere then deletes the rows within its transaction.
    if (Konverttyp != eTreiberKonvertImmer && sql->zaehle(QString(), QStringLiteral("*")) > 0)
        return result;

    const QString ordner = TFileBaseSS::ExtractFilePath(DateiName);
    const QString name = TFileBaseSS::ExtractFileName(DateiName);
    // An old VX5IOTA.DAT is given the new name first, because the search below looks for
    // VX6IOTA.DAT and would otherwise report that there is nothing to convert.
    if (name.compare(QLatin1String("VX6IOTA"), Qt::CaseInsensitive) == 0) {
        const QString alt = qddata::dateiImOrdner(ordner, QStringLiteral("VX5IOTA.DAT"));
        if (!alt.isEmpty())
            QFile::rename(alt, ordner + QStringLiteral("VX6IOTA.DAT"));
    }
    const QString dat = qddata::dateiImOrdner(ordner, name + QStringLiteral(".DAT"));
    if (dat.isEmpty()) {
        // 2 records that there was no old .DAT file. 1 is set further down once the old table
        // could be opened, whether or not its records then arrived.
        TrLocal->wurdekonvertiert = 2;
        return result;
    }

    // The engine reads a copy of the old files, so that nothing it does on open (an index
    // rebuild, a new header) reaches them; they move away only when every record arrived. A
    // damaged table makes the engine raise its error; that ends the conversion like a failure.
    const ToKeys *keys = arrKeyIsam ? arrKeyIsam : arrKey;
    // The engine gets no more keys than have a definition: with AnzKey 5 and three definitions it
    // is opened with 3, and without a list with 0.
    const int anz = keys ? std::min<int>(AnzKey, keys->getLen()) : 0;
    bool fertig = false;
    QString grund; // why the engine failed, when it said so
    // The folder and its content are deleted when this object goes out of scope. The engine's
    // driver on the copy has to be closed before that, which the call of schliesseIsamEinmal below
    // does.
    QTemporaryDir kopie;
    const QString quelle = kopie.path() + QLatin1Char('/');
    // If any of the three conditions fails, nothing is opened, fertig stays false and the message
    // below appears without a reason, unless the engine's status word already held one.
    if (!leereDatenDatei(ordner, name) && kopie.isValid() &&
        kopiereAlteDateien(ordner, name, quelle)) {
        uint8_t rIsam = 2;
        try {
            rIsam = initTreiberIsam(Tr, SizeRec, SizeVarRec, name, quelle + name, anz, KeyFunc,
                                    Netz, keys);
            // Tells Konvertiere to take its expected number from the entries of key 1 instead of
            // the slots in use. It is set just for this call, as the member is shared by all
            // tables this object opens.
            konvertiereVarRec = SizeVarRec != SizeRec;
            // An answer of 1, a driver already known under this name, is accepted too; the close
            // below then merely takes back the use that was added.
            if (rIsam != 2)
                fertig = Konvertiere(Tr.get(), TrLocal.get(), SizeRec, Konverttyp);
            konvertiereVarRec = false;
        } catch (const std::exception &e) {
            fertig = false;
            grund = QString::fromUtf8(e.what());
        }
        // the database's side of a failed copy: a full or failing disk in its German words
        if (const QString e = qdsql::erklaerungIn(konvertierUrsache()); grund.isEmpty() && !e.isEmpty())
            grund = e + QLatin1Char('.');
        // Cleared after each attempt, so that the next table's failure does not show this table's
        // reason.
        konvertierUrsache().clear();
        // The engine works on a copy in a folder of our own: a file operation that fails
        // there fails on the copy's content.
        if (const int32_t st = isamStatus(); grund.isEmpty() && st != 0)
            grund = qdisam::IsamFehlerMeldung(
                st, st == qdisam::ErrFileAccess ? qdisam::WinInvalidData : 0, name.toLatin1());
        if (rIsam != 2) {
            try {
                // The copy must also close cleanly for the conversion to count. If closing throws,
                // fertig falls back to false and the old files stay where they are.
                schliesseIsamEinmal(Tr.get());
            } catch (const std::exception &) {
                fertig = false;
            }
            TrLocal->wurdekonvertiert = 1;
        }
    }
    // The early return keeps the code that moves the old files out of reach unless every record
    // was taken over.
    if (!fertig) {
        zeigeDbMeldung(DbMeldungArt::Fehler,
                       QStringLiteral("Die alte Tabelle ") + name +
                           QStringLiteral(" konnte nicht übernommen werden. ") +
                           (grund.isEmpty() ? QString() : grund + QLatin1Char(' ')) +
                           QStringLiteral("Die alten Dateien bleiben unverändert in ") +
                           QDir::toNativeSeparators(ordner) + QLatin1Char('.'));
        return result;
    }

    // Once the .DAT lies in VXOLD, the search above no longer finds it in ordner, so a later
    // opening ends there instead of copying again.
    const QString vxold = ordner + QStringLiteral("VXOLD/");
    QDir().mkpath(vxold);
    for (const char *ext : {".DAT", ".IX", ".DIA"}) {
        const QString f = qddata::dateiImOrdner(ordner, name + QLatin1String(ext));
        if (!f.isEmpty())
            fileBaseSS().MoveFileXP(f, vxold + TFileBaseSS::ExtractFileName(f),
                                    QStringLiteral("Sichere alte Datei"), 0,
                                    qdbase::dialogDienste().aktivesFenster
                                        ? qdbase::dialogDienste().aktivesFenster()
                                        : nullptr);
    }
    return result;
}

// Answers 0 for a driver created here, 1 when a driver of this name exists and is shared, and 2
// when there is no initialised engine or the file cannot be opened.
uint8_t ToDatBase::initTreiberIsam(std::unique_ptr<TdbTreiber> &Tr, int SizeRec, int SizeVarRec,
                                   const QString &DatName, const QString &DateiName, int AnzKey,
                                   const FuncBuildKey &KeyFunc, bool Netz, const ToKeys *arrKey)
{
    IsamEngineInterface *e = isamEngine();
    if (!e || !e->IFDIsamInitialized()) {
        zeigeDbMeldung(DbMeldungArt::Fehler,
                       QStringLiteral("Die Tabelle ") + DatName +
                           QStringLiteral(" kann nicht geöffnet werden: die Dateiverwaltung für "
                                          "ISAM-Dateien ist nicht verfügbar."));
        return 2;
    }
    if (!Tr)
        Tr = std::make_unique<TdbTreiber>();
    // The name is the key under which the engine finds an open driver. Only its first 40
    // characters count, so two tables that agree in those would be taken for the same one.
    const QByteArray dname = DatName.left(40).toLatin1();
    Tr->IsamName = dname;
    if (IsamDriverInterface *d = e->IFDGetDriverByName(dname)) {
        // useCount holds the users beyond the first. The work buffer is the one the first user
        // supplied, so every user of this driver sees the same current record.
        ++d->useCount;
        Tr->IsamTreiber = d;
        Tr->IsamRec = d->IFDGetWorkBufferAddress();
        return 1;
    }
    // The engine writes through the raw pointer into this array. IsamPuffer must therefore not be
    // resized, copied over or cleared while the driver is open.
    Tr->IsamPuffer = QByteArray(SizeRec, '\0');
    Tr->IsamRec = reinterpret_cast<uint8_t *>(Tr->IsamPuffer.data());
    Tr->IsamSize = SizeRec;
    IsamDriverInterface *d = e->newDriver();
    IsamDriverParams p;
    p.IDDriverName = dname;
    p.IDFileName = QFile::encodeName(DateiName);
    p.IDSave = false;
    p.IDNet = Netz;
    // Two different sizes mean variable record length: 200 and 200 give a fixed table, 200 and 64
    // a variable one. In the second case IDDatSLen is 64 while the buffer still holds the full 200
    // bytes.
    p.IDVarRec = SizeVarRec != SizeRec;
    p.IDCreateOnFail = true;
    p.IDDatSLen = uint16_t(SizeVarRec);
    p.IDNrOfKeys = uint16_t(AnzKey);
    p.IDWorkBuffer = Tr->IsamRec;
    // The parameters are 16 bits wide, so record sizes have to stay at or below 65535; a larger
    // one would be cut by the cast.
    p.IDBufferSize = uint16_t(SizeRec);
    p.IDProcKeyBuild = KeyFunc;
    p.IDRetries = 32;
    if (!d || !d->InitEMS(p)) {
        // The half-made driver goes back to the engine before the buffer it was given is cleared.
        // Afterwards Tr looks like one without a driver and can be used for another attempt.
        if (d)
            e->freeDriver(d);
        Tr->IsamPuffer.clear();
        Tr->IsamRec = nullptr;
        Tr->IsamSize = 0;
        return 2;
    }
    Tr->IsamTreiber = d;
    Tr->IsamDrv = d;
    if (arrKey) {
        // The loop stops at the first key the engine refuses and leaves that error in the status
        // word. The rebuild progress is then not hooked up either.
        for (int k = 1; k <= arrKey->getLen() && e->IFDStatus() == 0; ++k) {
            const TRecKey key = arrKey->get(uint8_t(k));
            d->IFDDefineKey(k, key.len, key.dup);
        }
        if (e->IFDStatus() == 0)
            d->IFDSetReXUserProc([](const QByteArray &name, IsamRebuildPhase phase, int32_t count) {
                ReindexFortschritt(name, int32_t(phase), 0, count);
            });
    }
    return 0;
}

uint8_t ToDatBase::initTreiberSQLite(std::unique_ptr<TdbTreiber> &Tr,
                                     enumTreiberTabelleGruppe TreiberTab, const QString &DatName,
                                     const QString &DateiPfad, int sizerec,
                                     const QStringList &sarray, const FelderZuordnenProc &PZuordnen,
                                     const ToKeys *arrKey, bool varrec, void *Zusatzobject)
{
    if (!Tr)
        Tr = std::make_unique<TdbTreiber>();
    // The dummy takes no driver and counts as already open, so callers go on as they would with an
    // open table.
    if (Tr->istDummy || Tr->SqLiteTreiber)
        return 1;
    TSqliteTabelle def;
    def.TabelleName = DatName;
    def.DateiPfad = DateiPfad;
    def.TreiberTab = TreiberTab;
    def.SizeRec = sizerec;
    def.varrec = varrec;
    def.Felder = sarray;
    if (arrKey)
        for (int k = 1; k <= arrKey->getLen(); ++k) {
            // Both lists follow the key numbers, with key 1 at position 0. SQLite is told which
            // keys are unique, so dup is turned round: a key without duplicates gives true.
            def.Keys << arrKey->get(uint8_t(k)).sql;
            def.Eindeutig << !arrKey->get(uint8_t(k)).dup;
        }
    def.Zuordnen = PZuordnen;
    def.Zusatzobject = Zusatzobject;
    // SqLiteDrv owns the driver and SqLiteTreiber is the plain pointer that the tr methods test
    // and use. The two are set and dropped together.
    Tr->SqLiteDrv = TSqLiteDriver::oeffne(def, sqliteDriverListe());
    Tr->SqLiteTreiber = Tr->SqLiteDrv.get();
    return Tr->SqLiteTreiber ? 0 : 2;
}

// Takes back one use of the driver. With useCount 1, the first call lowers it to 0 and leaves the
// driver open, and the second one frees it. False means that there was no driver to close.
bool ToDatBase::schliesseIsamEinmal(TdbTreiber *Tr)
{
    IsamDriverInterface *d = Tr ? Tr->IsamTreiber : nullptr;
    if (!d)
        return false;
    if (d->useCount > 0) {
        --d->useCount;
        return true;
    }
    // The driver is freed before the buffer is cleared, because it holds the address of that
    // buffer until then.
    if (isamEngine())
        isamEngine()->freeDriver(d);
    Tr->IsamTreiber = nullptr;
    Tr->IsamDrv = nullptr;
    Tr->IsamRec = nullptr;
    Tr->IsamPuffer.clear();
    Tr->IsamSize = 0;
    return true;
}

void ToDatBase::closeTreiber(enumTreiberTyp TreiberTyp, std::unique_ptr<TdbTreiber> &Tr, bool alle,
                             std::unique_ptr<TdbTreiber> &TrLocal)
{
    if (!Tr)
        return;
    if (alle || TreiberTyp == eTreiberIsam) {
        schliesseIsamEinmal(Tr.get());
        // While the driver is shared, a call lowers only the count and the pointer stays set, so
        // the loop repeats until it is null. From a useCount of 2 it takes three calls in all, the
        // one above included.
        while (alle && Tr->IsamTreiber)
            schliesseIsamEinmal(Tr.get());
    }
    if ((alle || TreiberTyp == eTreiberSQLite) && TrLocal) {
        // The plain pointer goes first, so that it does not point to a destroyed driver while the
        // owner is being reset. TrLocal itself stays, and with it wurdekonvertiert.
        TrLocal->SqLiteTreiber = nullptr;
        TrLocal->SqLiteDrv.reset();
    }
    if (alle && !Tr->IsamTreiber)
        Tr.reset();
}

void ToDatBase::SetAutoKey_(TdbTreiber *Treiber, uint8_t KeyNr, uint8_t *Wert,
                            enumTreiberTyp TreiberTyp)
{
    if (TreiberTyp == eTreiberIsam && Treiber && Treiber->IsamTreiber)
        Treiber->IsamTreiber->IFDSetAutoKey(KeyNr, Wert);
}

void ToDatBase::InitFlush(TdbTreiber *Treiber, bool an, enumTreiberTyp TreiberTyp)
{
    if (TreiberTyp == eTreiberIsam && Treiber && Treiber->IsamTreiber)
        Treiber->IsamTreiber->IFDSetFlushAfterWrite_(an);
}

bool ToDatBase::kopiereAlteDateien(const QString &ordner, const QString &name, const QString &ziel)
{
    for (const char *ext : {".DAT", ".IX", ".DIA", ".ALT"}) {
        // A file that is not there is no failure; only a copy that breaks off is. The copy takes
        // the spelling of name and an extension in capitals, whatever the old file used, since the
        // engine opens it under exactly that name.
        const QString f = qddata::dateiImOrdner(ordner, name + QLatin1String(ext));
        if (!f.isEmpty() && !QFile::copy(f, ziel + name + QLatin1String(ext)))
            return false;
    }
    return true;
}

bool ToDatBase::leereDatenDatei(const QString &ordner, const QString &name)
{
    // A .DAT of 0 bytes counts as emptied when an index lies beside it and no .ALT file does.
    // Without an .IX it is taken as an ordinary empty table and converted, and with an .ALT the
    // copy is attempted as well.
    const QString dat = qddata::dateiImOrdner(ordner, name + QStringLiteral(".DAT"));
    return !dat.isEmpty() && QFileInfo(dat).size() == 0 &&
           !qddata::dateiImOrdner(ordner, name + QStringLiteral(".IX")).isEmpty() &&
           qddata::dateiImOrdner(ordner, name + QStringLiteral(".ALT")).isEmpty();
}

// Copies the records in the order of key 1 into SQLite within one transaction and compares the
// numbers before the commit. It needs both drivers open. It answers true only when every expected
// record is in the table and the cache ended well.
bool ToDatBase::Konvertiere(TdbTreiber *IsamTr, TdbTreiber *SqlTr, int SizeRec,
                            enumDBKonvertTyp Konverttyp)
{
    IsamDriverInterface *src = IsamTr ? IsamTr->IsamTreiber : nullptr;
    TSqLiteDriver *dst = SqlTr ? SqlTr->SqLiteTreiber : nullptr;
    if (!src || !dst || !dst->getConnection())
        return false;
    qdsql::Connection *con = dst->getConnection();
    const QString tab = dst->getTabelleName();
    int32_t soll = 0;
    try {
        soll = src->IFDUsedRecs();
        // Records of variable length take one slot or more each: the records are the entries
        // of key 1, of which there are never more than slots.
        if (konvertiereVarRec) {
            // With 10 slots in use and 7 entries in key 1, 7 records are expected. A number such
            // as 12 cannot be right, so the slots remain the measure.
            const int32_t eintraege = src->IFDUsedKeys(1);
            if (isamOk() && eintraege >= 0 && eintraege <= soll)
                soll = eintraege;
        }
    } catch (const std::exception &) {
        return false;
    }
    if (!isamOk() || soll < 0)
        return false;

    std::unique_ptr<qdbase::TFortschrittAnzeige> fortschritt;
    // Up to 100 records the copy runs without a progress display, and so it does when no dialog
    // service is installed.
    if (soll > 100 && qdbase::dialogDienste().fortschritt)
        fortschritt = qdbase::dialogDienste().fortschritt(
            nullptr, QStringLiteral("Konvertiere ") + tab, tab, 5000, false);
    // Opened before the transaction and closed by EndCache below. Exceptions inside the copy are
    // caught, so that the end is reached after a failure too.
    dst->StartCache(true);
    bool ok = false;
    int32_t n = 0;
    try {
        // All or nothing: every way out but the commit below rolls the copy back.
        qdsql::Transaction kopie(con);
        // The delete is part of the transaction: if the copy fails, the rollback brings the former
        // rows back.
        if (Konverttyp == eTreiberKonvertImmer)
            con->exec(QStringLiteral("DELETE FROM ") + dst->tabelleSql() + QLatin1Char(';'));
        // Dropped before the many inserts and built again after the copy. The rebuild stands
        // outside the success test, so a failed copy gets its indexes back as well.
        if (Konverttyp == eTreiberKonvertAutokey)
            dst->LoescheIndexeVonTabelle();
        bool geschrieben = true;
        // A damaged index can lead back to records already read: every record is copied once
        // and never more than the table holds.
        std::unordered_set<int32_t> kopiert;
        src->IFDFirstRec(1);
        while (isamOk()) {
            const int32_t ref = src->IFDGetWorkRefNr();
            // Three signs of a damaged index: more records than expected, an invalid reference, or
            // one met before. References 1, 2, 1 stop at the third step, because insert() reports
            // that 1 is already there; without this a ring in the index would never end.
            if (n >= soll || ref < 1 || !kopiert.insert(ref).second) {
                geschrieben = false;
                break;
            }
            ++n;
            // The target record is cleared before each copy so that nothing of the previous one is
            // left. SizeRec bytes are then moved, a length both buffers were created for.
            dst->Clear();
            std::memcpy(dst->getPRec(false), IsamTr->IsamRec, size_t(SizeRec));
            if (!dst->Add(0, false)) {
                geschrieben = false;
                break;
            }
            // Shown at every hundredth record. The bar runs to 5000 and starts again, so record
            // 5100 stands at 100. The value of abbruch is not evaluated, and the copy goes on in
            // any case.
            if (fortschritt && n % 100 == 0) {
                bool abbruch = false;
                fortschritt->UpdateAnzeige(tab + QStringLiteral(" (") + QString::number(n) +
                                               QLatin1Char(')'),
                                           n % 5000, abbruch, 0);
            }
            src->IFDNextRec(1);
        }
        dst->Clear();
        // n == soll catches an index that ends early, say after 8 of 10 records, and the count in
        // SQLite catches rows that were not stored. The count can be compared directly because the
        // table was empty or emptied before.
        ok = geschrieben && n == soll && dst->zaehle(QString(), QStringLiteral("*")) == soll;
        if (ok)
            kopie.commit();
    } catch (const std::exception &e) {
        ok = false;
        konvertierUrsache() = QString::fromUtf8(e.what());
    }
    // Removes the record that was half transferred when the copy broke off, so that it is not left
    // as the current one.
    if (!ok)
        dst->Clear();
    // A cache that cannot be ended counts as a failed conversion, and initTreiber then leaves the
    // old files in place.
    if (!dst->EndCache())
        ok = false;
    if (Konverttyp == eTreiberKonvertAutokey)
        dst->ResetIndexeFuerTabelle();
    return ok;
}

// ---------------------------------------------------------------- TdbBase

TdbBase::TdbBase(enumTreiberTyp TreiberTyp_) : TreiberTyp(TreiberTyp_) {}

TdbBase::~TdbBase() = default;

// Keeps the result of the key step in the engine's status word, whatever engine calls reload_ may
// cause. Code that looks at the status after Finde, Search or Naechste relies on this.
void TdbBase::reloadStatusBehalten(bool a, bool b, bool c)
{
    IsamEngineInterface *e = isamEngine();
    const int32_t st = e ? e->IFDStatus() : 0;
    reload_(a, b, c);
    if (e)
        e->setIFDStatus(st);
}

bool TdbBase::Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    // Index 0 stands for key 1 here. The number is stored in laufindex, along which Naechste and
    // Vorige go on.
    if (index == 0)
        index = 1;
    laufindex = index;
    const bool r = db->trErste(index, dbLimit, SQLZusatz);
    // The reload also runs after a failed step, so the fields follow whatever the driver then
    // holds. A caller has to look at the result before using them.
    reload_(true, true, false);
    return r;
}

bool TdbBase::Letzte(int index, enumDBLimitTyp dbLimit)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    laufindex = index;
    const bool r = db->trLetzte(index, dbLimit);
    reload_(true, true, false);
    return r;
}

bool TdbBase::Finde(const QString &was, int index, bool mitReload, enumDBLimitTyp dbLimit,
                    const QString &SQLZusatz)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    // A search also changes the index for the steps that follow: after a Finde on key 2, Naechste
    // moves along key 2.
    laufindex = index;
    const bool r = db->trFinde(index, was, dbLimit, SQLZusatz);
    reloadStatusBehalten(mitReload, true, false);
    return r;
}

bool TdbBase::SearchPrim(const QString &s, int index, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                         const QString &SQLZusatz)
{
    return Search(s, index, dbLimit, gleich, SQLZusatz);
}

bool TdbBase::Search(const QString &s, int index, enumDBLimitTyp dbLimit, enumDBSearch gleich,
                     const QString &SQLZusatz)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    laufindex = index;
    const bool r = db->trSearch(index, s, dbLimit, gleich, SQLZusatz);
    reloadStatusBehalten(true, true, false);
    return r;
}

bool TdbBase::FindWithHauptKeyStr(const QString &keystr)
{
    return Finde(keystr, getHauptKeyNr(), true, eDBLimit1, QString());
}

bool TdbBase::FindByRef(int ref)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    const bool r = db->trFindByRef(ref);
    reload_(true, true, false);
    return r;
}

bool TdbBase::reloadRef(int ref)
{
    reload_(true, true, false);
    // A negative ref asks for nothing but the reload, and the reference that is already current
    // needs no second read. Both count as success.
    if (ref < 0 || ref == getWorkRefNr())
        return true;
    return FindByRef(ref);
}

// Brings an ISAM table back to the record whose main key stands in the fields, so that the next
// step or delete starts from it. A SQLite table needs no search and gets true.
bool TdbBase::FindeAktuell(bool mitReload)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    if (db->IsamTreiber) {
        // Finde overwrites laufindex. With laufindex 3 and main key 1, the following step would
        // move along key 1 if the 3 were not put back.
        const int merk = laufindex;
        const bool r = Finde(getHauptKeyStr(), getHauptKeyNr(), mitReload, eDBLimit1, QString());
        laufindex = merk;
        return r;
    }
    return true;
}

bool TdbBase::HauptKeyHatZeile()
{
    TdbTreiber *db = getDB();
    return db && db->trHatSchluessel(getHauptKeyNr(), getHauptKeyStr());
}

bool TdbBase::Naechste(bool mitFindeIntern, bool mitFuelleRec)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    // The search costs an extra read but protects against another access having moved the shared
    // work record. A record that can no longer be found ends the walk here.
    if (mitFindeIntern && !FindeAktuell(true))
        return false;
    const bool r = db->trNaechste(laufindex);
    reloadStatusBehalten(mitFuelleRec, mitFuelleRec, false);
    return r;
}

bool TdbBase::Vorige()
{
    TdbTreiber *db = getDB();
    // Unlike Naechste, this returns to the current record in every case before it steps.
    if (!db || !FindeAktuell(true))
        return false;
    const bool r = db->trVorige(laufindex);
    if (db->IsamTreiber)
        reloadStatusBehalten(true, true, false);
    else
        reload_(true, true, false);
    return r;
}

// The Prim steps move the driver alone: laufindex keeps its value, the current record is not
// searched for again and reload_ is not called. The caller has to name the key and fetch the data
// itself.
bool TdbBase::NaechstePrim(int key)
{
    TdbTreiber *db = getDB();
    return db && db->trNaechste(key);
}

bool TdbBase::VorigePrim(int key)
{
    TdbTreiber *db = getDB();
    return db && db->trVorige(key);
}

bool TdbBase::Loesche()
{
    TdbTreiber *db = getDB();
    // For ISAM the record is searched by its main key first, so that the delete hits the one shown
    // in the fields. If it is not found, nothing is deleted.
    if (!db || !FindeAktuell(true))
        return false;
    const bool r = db->trLoesche(false, laufindex, QString());
    reloadStatusBehalten(true, true, false);
    return r;
}

bool TdbBase::FindeLoesche(const QString &s)
{
    // Key 1 is used in every case. Finde must succeed before the delete, or the record that
    // happened to be current would be lost.
    if (!Finde(s, 1, true, eDBLimit1, QString()))
        return false;
    return Loesche();
}

bool TdbBase::LoescheSQL(const QString &sqlzusatz)
{
    TdbTreiber *db = getDB();
    return db && db->trLoesche(false, 0, sqlzusatz);
}

int TdbBase::Zaehle(const QString &sqlzusatz, const QString &distinct)
{
    TdbTreiber *db = getDB();
    return db ? db->trZaehle(getHauptKeyNr(), sqlzusatz, distinct) : 0;
}

// For ISAM, counts the entries of keynr from lowkey up to the end of the index. A SQLite table
// gives the number of all its rows, whatever keynr and lowkey say. The unnamed last argument has
// no effect.
int TdbBase::ZaehleKeys(int keynr, const QString &lowkey, const QString &)
{
    TdbTreiber *db = getDB();
    if (!db)
        return 0;
    if (!db->IsamTreiber)
        return Zaehle(QString(), QStringLiteral("*"));
    IsamDriverInterface *d = db->IsamTreiber;
    // The lock spans the whole walk, so that no other user adds or removes keys while they are
    // being counted.
    d->IFDLockFileBlock();
    int32_t ref = 0;
    QByteArray key = TdbTreiber::isamKey(lowkey, 50);
    int anzahl = 0;
    if (d->biSearchKey(keynr, ref, key) == 0) {
        // The entry found by the search is the first, and each further step that answers 0 adds
        // one. A hit followed by three steps gives 4; no hit gives 0.
        anzahl = 1;
        while (d->biNextKey(keynr, ref, key) == 0)
            ++anzahl;
    }
    d->IFDUnLockFileBlock();
    return anzahl;
}

bool TdbBase::ErsteKey(int keynr, int &UserDatRef, QString &UserKey)
{
    TdbTreiber *db = getDB();
    if (!db || !db->IsamTreiber)
        return false;
    UserDatRef = 0;
    int32_t ref = 0;
    QByteArray key;
    // A positive answer is a failure unless the status says IsamKeinKeyMehr, which still counts as
    // success. The empty key with reference 0 makes the search begin at the front of the index.
    if (db->IsamTreiber->biSearchKey(keynr, ref, key) > 0 &&
        isamEngine()->IFDbiStatus() != IsamKeinKeyMehr)
        return false;
    UserKey = TdbTreiber::vonIsamKey(key);
    return true;
}

bool TdbBase::NaechsteKey(int keynr, int &UserDatRef, QString &UserKey)
{
    TdbTreiber *db = getDB();
    if (!db || !db->IsamTreiber)
        return false;
    // Reference and key together mark the place in the index, as several records may have the same
    // key. The caller's two values change only on success, so after false they still name the last
    // entry.
    int32_t ref = UserDatRef;
    QByteArray key = TdbTreiber::isamKey(UserKey, 50);
    if (db->IsamTreiber->biNextKey(keynr, ref, key) > 0 || isamEngine()->IFDbiStatus() != 0)
        return false;
    UserKey = TdbTreiber::vonIsamKey(key);
    UserDatRef = ref;
    return true;
}

int TdbBase::UsedRecs()
{
    TdbTreiber *db = getDB();
    return db ? db->trUsedRecs() : 0;
}

int TdbBase::RecordCount()
{
    TdbTreiber *db = getDB();
    return db ? db->trRecordCount() : 0;
}

int TdbBase::getWorkRefNr()
{
    TdbTreiber *db = getDB();
    return db ? db->trGetWorkRefNr() : 0;
}

QString TdbBase::getCurrentKeyStr(int key)
{
    TdbTreiber *db = getDB();
    return db ? db->trBuildkeywithnumber(key) : QString();
}

uint8_t *TdbBase::getPRec(bool erzwingen)
{
    TdbTreiber *db = getDB();
    return db ? db->trGetPRec(erzwingen) : nullptr;
}

const uint8_t *TdbBase::aktuellerRec(bool erzwingen)
{
    TdbTreiber *db = getDB();
    if (!db)
        return nullptr;
    // A negative reference means that SQLite has no current row. Null is given then, where
    // getPRec() would hand out the buffer regardless.
    if (!db->IsamTreiber && db->SqLiteTreiber && db->SqLiteTreiber->GetWorkRefNr() < 0)
        return nullptr;
    return db->trGetPRec(erzwingen);
}

void TdbBase::StartCache(bool schluesselsicher)
{
    // cached notes that a cache is open and is cleared by EndCache, even when that reports a
    // failure.
    if (TdbTreiber *db = getDB()) {
        db->trStartCache(schluesselsicher);
        cached = true;
    }
}

bool TdbBase::EndCache(bool MitSpeichern)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    const bool r = db->trEndcache(MitSpeichern);
    cached = false;
    return r;
}

bool TdbBase::LeereTabelle(bool loeschen)
{
    TdbTreiber *db = getDB();
    return db && db->trLeereTabelle(loeschen);
}

void TdbBase::LockFileBlock()
{
    TdbTreiber *db = getDB();
    if (db && db->IsamTreiber)
        db->IsamTreiber->IFDLockFileBlock();
}

void TdbBase::ReadLockFileBlock()
{
    TdbTreiber *db = getDB();
    if (db && db->IsamTreiber)
        db->IsamTreiber->IFDReadLockFileBlock();
}

void TdbBase::UnLockFileBlock()
{
    TdbTreiber *db = getDB();
    if (db && db->IsamTreiber)
        db->IsamTreiber->IFDUnLockFileBlock();
}

enumDBFlushMode TdbBase::getFlushPrim(TdbTreiber *atreiber)
{
    // Without a driver passed in, the table's own is taken. Whatever has no ISAM driver answers
    // eDBFlushJa, as there is no setting to read.
    TdbTreiber *db = atreiber ? atreiber : getDB();
    if (db && db->IsamTreiber && !db->IsamTreiber->IFDGetFlushAfterWrite_())
        return eDBFlushNein;
    return eDBFlushJa;
}

// True means that the setting was really changed, so a caller can tell whether there is something
// to put back later. Asking for the state already in force gives false, and so does a table
// without an ISAM driver.
bool TdbBase::setFlushPrim(TdbTreiber *atreiber, enumDBFlushMode e)
{
    TdbTreiber *db = atreiber ? atreiber : getDB();
    if (!db || !db->IsamTreiber)
        return false;
    const bool an = db->IsamTreiber->IFDGetFlushAfterWrite_();
    if (e == eDBFlushNein && an) {
        db->IsamTreiber->IFDSetFlushAfterWrite_(false);
        return true;
    }
    if (e == eDBFlushJa && !an) {
        db->IsamTreiber->IFDSetFlushAfterWrite_(true);
        return true;
    }
    return false;
}

// Joins the parts of a key text: in SQL the parts are expressions and need the operator ||, while
// an ISAM key is the text itself and needs nothing between them.
QString TdbBase::sqlTrenner() const
{
    return TreiberTyp == eTreiberIsam ? QString() : QStringLiteral("||");
}

bool TdbBase::DoSQL(const QString &SQLZusatz)
{
    TdbTreiber *db = getDB();
    if (!db || !db->SqLiteTreiber)
        return false;
    const bool r = db->SqLiteTreiber->DoSQL(SQLZusatz);
    reload_(true, true, false);
    return r;
}

bool TdbBase::NaechsteSQL()
{
    TdbTreiber *db = getDB();
    if (!db || !db->SqLiteTreiber)
        return false;
    const bool r = db->SqLiteTreiber->NaechsteSQL();
    reload_(true, true, false);
    return r;
}

bool TdbBase::DoGroupBy(int index, const QString &SQLZusatz, const QString &GroupByZusatz)
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    laufindex = index;
    const bool r = db->trGroupBy(index, SQLZusatz, GroupByZusatz);
    reload_(true, true, false);
    return r;
}

void TdbBase::ResetGroupBy(bool mitDSlesen)
{
    groupby = false;
    TdbTreiber *db = getDB();
    if (!db || !db->SqLiteTreiber)
        return;
    // The grouping must be off before the record is read again, or FindByRef would still run with
    // it.
    db->SqLiteTreiber->resetGroupBy();
    if (mitDSlesen)
        FindByRef(getWorkRefNr());
}

void TdbBase::SetCacheLimit(int i)
{
    if (TdbTreiber *db = getDB())
        db->trSetCacheLimit(i);
}

bool TdbBase::FeldVorhanden(const qdsql::Query *DataSet, const QString &Feldname)
{
    TdbTreiber *db = getDB();
    return db && db->trFeldVorhanden(DataSet, Feldname);
}

void TdbBase::LinkTable(qdsql::Query *DataSet)
{
    if (TdbTreiber *db = getDB()) {
        db->trLinkTable(DataSet);
        reload_(true, true, true);
    }
}

void TdbBase::UnLinkTable()
{
    if (TdbTreiber *db = getDB())
        db->trUnLinkTable();
}

void TdbBase::ResetDatenbank()
{
    if (TdbTreiber *db = getDB())
        db->trResetDatenbank();
}

void TdbBase::UnterdrueckeSQLMonitor(bool b)
{
    if (TdbTreiber *db = getDB())
        db->trUnterdrueckeSQLMonitor(b);
}

uint8_t TdbBase::wurdeKonvertiert() const
{
    return TreiberLocal ? TreiberLocal->wurdekonvertiert : 0;
}

// Attaches the database of db2 to this table's connection so that CopyAddSQLPrim can copy within
// SQLite. Call this first, then the copies, then NachbereitungCopyAddSQL. While the flag is set, a
// second call does nothing.
void TdbBase::VorbereitungCopyAddSQL(TdbBase *db2)
{
    if (CopyVorbereitet || !db2)
        return;
    // Both caches are saved and both transactions committed before the attach, because one
    // connection does not see what another has written but not yet committed.
    EndCache(true);
    db2->EndCache(true);
    TdbTreiber *a = getDB();
    TdbTreiber *b = db2->getDB();
    if (a && b && a->SqLiteTreiber && b->SqLiteTreiber) {
        qdsql::Connection *ca = a->SqLiteTreiber->getConnection();
        qdsql::Connection *cb = b->SqLiteTreiber->getConnection();
        try {
            if (ca->inTransaction())
                ca->commit();
            if (cb->inTransaction())
                cb->commit();
            // The file name goes in as a bound value, never as SQL text.
            qdsql::Query attach(ca);
            // NachbereitungCopyAddSQL detaches the database under this same alias, so the two
            // names have to be changed together.
            attach.setSql(QStringLiteral("ATTACH ? AS SecondaryDB"));
            attach.setParam(1, qdsql::Value::fromText(cb->database()));
            attach.execute();
            // Set only after the attach went through. After an error the flag stays false and no
            // detach is tried later.
            CopyVorbereitet = true;
        } catch (const qdsql::DbError &e) {
            zeigeDbMeldung(DbMeldungArt::Einfach,
                           a->SqLiteTreiber->getTabelleName() + QLatin1Char(' ') + e.text());
        }
    }
    StartCache(true);
    db2->StartCache(true);
}

bool TdbBase::CopyAddSQLPrim(TdbBase *db2, const QString &wer, const QString &zusatz)
{
    TdbTreiber *a = getDB();
    TdbTreiber *b = db2 ? db2->getDB() : nullptr;
    if (!a || !b || !a->SqLiteTreiber || !b->SqLiteTreiber)
        return false;
    return a->SqLiteTreiber->Copy(b->SqLiteTreiber, wer, zusatz);
}

bool TdbBase::NachbereitungCopyAddSQL(TdbBase *db2)
{
    if (!CopyVorbereitet)
        return true;
    // The caches end before the detach, since SQLite does not let go of an attached database in
    // the middle of a transaction.
    bool ok = EndCache(true);
    // EndCache stands in front of && so that db2 is saved even when this table's cache already
    // failed.
    if (db2)
        ok = db2->EndCache(true) && ok;
    TdbTreiber *a = getDB();
    if (a && a->SqLiteTreiber) {
        try {
            a->SqLiteTreiber->getConnection()->exec(QStringLiteral("DETACH DATABASE SecondaryDB;"));
        } catch (const qdsql::DbError &e) {
            zeigeDbMeldung(DbMeldungArt::Einfach,
                           a->SqLiteTreiber->getTabelleName() + QLatin1Char(' ') + e.text());
        }
    }
    CopyVorbereitet = false;
    return ok;
}

bool TdbBase::ChangePrim(enumDBChangeTyp Fast, int worklen)
{
    TdbTreiber *db = getDB();
    return db && db->trChange(Fast, worklen);
}

bool TdbBase::AddPrim(enumDBAddTyp Fast, int worklen)
{
    TdbTreiber *db = getDB();
    return db && db->trAdd(Fast, worklen);
}

void TdbBase::ClearPrim()
{
    if (TdbTreiber *db = getDB())
        db->trClear();
}

// ---------------------------------------------------------------- ToDBFkt

ToDBFkt *oDBFkt = nullptr;

ToDBFkt::ToDBFkt() : DummyTreiber(std::make_unique<TdbTreiber>())
{
    // The mark makes initTreiberSQLite answer 1 for this object without opening a driver.
    DummyTreiber->istDummy = true;
}

ToDBFkt::~ToDBFkt()
{
    motorFreigeben();
}

bool ToDBFkt::Initialisiere_Datenbanken()
{
    // Without an engine of its own registered (tests bring one) the program's engine is
    // registered; its creation makes the program's error stack the engine's.
    if (!isamEngine() && isamEngineFactory()) {
        motor = isamEngineFactory()();
        setIsamEngine(motor.get());
    }
    IsamEngineInterface *e = isamEngine();
    if (!e) {
        oMessages().qvFehler(
            Sprachwahl(QStringLiteral("Dateiverwaltung konnte nicht initialisiert werden"),
                       QStringLiteral("Error initializising file manager")));
        return false;
    }
    // Errors raised while the engine starts go to QV.ERR and those of later work to IFD.ERR, so
    // the name has to change after the successful start.
    fehlerDatei = QStringLiteral("QV.ERR");
    e->setErrorFileName(fehlerDatei);
    e->IFDInitIsam(2, 160, 32);
    if (e->IFDStatus() != 0) {
        oMessages().qvFehler(
            Sprachwahl(QStringLiteral("Dateiverwaltung konnte nicht initialisiert werden"),
                       QStringLiteral("Error initializising file manager")));
        return false;
    }
    fehlerDatei = QStringLiteral("IFD.ERR");
    e->setErrorFileName(fehlerDatei);
    // Installed after the start succeeded, so questions of the engine reach the user from here on,
    // while errors of the start itself come as the message above.
    e->IFDSetUserRequestProc(IsamBenutzerAnfrage);
    return true;
}

void ToDBFkt::Schliesse_Datenbanken(QString &openfilename)
{
    // Empty when no engine is registered; otherwise it holds the name the engine gave back while
    // stopping.
    openfilename.clear();
    if (IsamEngineInterface *e = isamEngine()) {
        QByteArray n;
        const bool gestoppt = e->IFDExitIsam(n);
        openfilename = QString::fromLatin1(n);
        // The program's engine is let go only when it stopped; a table still open keeps it.
        if (gestoppt && motor && e == motor.get())
            motorFreigeben();
    }
    // The SQLite connections are dealt with whether or not the engine stopped.
    sqliteDriverListe().SchliesseConnections(false);
}

void ToDBFkt::motorFreigeben()
{
    if (!motor)
        return;
    // Taken out of the registration before it is destroyed, so that isamEngine() does not return a
    // dead pointer. An engine that somebody else registered stays in place.
    if (isamEngine() == motor.get())
        setIsamEngine(nullptr);
    motor.reset();
}

QString ToDBFkt::anfrageText(IFDUserMsgType kind)
{
    switch (kind) {
    case IULockViolation:
        return Sprachwahl(QStringLiteral(" Record oder Datei gelockt. Noch einmal versuchen? "),
                          QStringLiteral(" Record or file locked. Retry ? "));
    case IULockRec:
        return Sprachwahl(QStringLiteral(" LockRec gescheitert. Noch einmal versuchen? "),
                          QStringLiteral(" LockRec failed. Retry ? "));
    case IULockFile:
        return Sprachwahl(QStringLiteral(" LockFileBlock gescheitert. Noch einmal versuchen? "),
                          QStringLiteral(" LockFileBlock failed. Retry ? "));
    case IURecDeleted:
        return Sprachwahl(QStringLiteral(" Satz bereits gel”scht. Neuanlegen? "),
                          QStringLiteral(" Record already deleted. New add ? "));
    // The empty text means that there is nothing to ask, and IsamBenutzerAnfrage then agrees on
    // the user's behalf.
    case IUIndexDefect:
    case IUFileNotExist:
        return QString();
    case IUDriveNotReady:
        return Sprachwahl(QStringLiteral(" Laufwerk nicht bereit. Noch einmal versuchen? "),
                          QStringLiteral(" Drive not ready. Retry ? "));
    default:
        return Sprachwahl(QStringLiteral(" undefinierter Fehler. Noch einmal versuchen? "),
                          QStringLiteral(" undefined Error. Retry ? "));
    }
}

namespace {

// Whether a question can be answered: a window on a display, or the answering hook of a test.
// Without either a modal question would wait for ever.
bool jemandAntwortet()
{
    const auto &d = qdbase::dialogDienste();
    return d.modalBeantwortbar && d.modalBeantwortbar();
}

} // namespace

// Called by the engine when it cannot go on by itself. True lets it retry or carry on as the
// question says, false makes it give up.
bool ToDBFkt::IsamBenutzerAnfrage(const QByteArray &name, IFDUserMsgType kind)
{
    const QString frage = anfrageText(kind);
    if (frage.isEmpty())
        return true;
    // No one to ask: the answer is no, and the engine gives the operation up.
    if (!jemandAntwortet())
        return false;
    const QString text = QString::fromLatin1(name.left(40)) + QStringLiteral(": ") + frage;
    return oMessages().qvJaNeinFrage(QString(), QString(), text, true);
}

namespace qddata {

void applyFolderSettings()
{
    // Does nothing until the settings exist, so it has to be called again once oSetups has been
    // created.
    if (oSetups)
        setzeOrdner(sqliteDriverListe(), *oSetups->getDirs());
}

void setzeOrdner(ToSQLiteDriverListe &liste, const ToSetupDirs &d)
{
    // The folders are filled into one structure and handed over in a single call, so the list does
    // not work with a mixture of old and new ones.
    ToSQLiteDriverListe::Ordner o;
    o.DirTemp = d.DirTemp;
    o.DirDaten = d.DirDaten;
    o.DirLogbuch = d.DirLogbuch;
    o.DirEinstellungen = d.DirEinstellungen;
    o.DirDiplom = d.DirDiplom;
    o.DirStatistik = d.DirStatistik;
    o.DirUpdate = d.DirUpdate;
    liste.setOrdner(o);
}

void startDBFkt()
{
    qdbase::starteDienst(oDBFkt);
}

void stopDBFkt()
{
    qdbase::stoppeDienst(oDBFkt);
}

} // namespace qddata

// ---------------------------------------------------------------- replacing conversion

qddata::ErsetzendKonvertieren::ErsetzendKonvertieren()
{
    // The effect lasts as long as the object lives, exceptions included, because the destructor
    // takes the count back. Tables opened in that time with eTreiberKonvertStd have their rows
    // replaced by those of the old files.
    ++ersetzendTiefe();
}

qddata::ErsetzendKonvertieren::~ErsetzendKonvertieren()
{
    --ersetzendTiefe();
}

bool qddata::ErsetzendKonvertieren::aktiv()
{
    return ersetzendTiefe() > 0;
}
