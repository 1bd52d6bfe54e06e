#pragma once
// The one table template: a table's description (keys and columns as tables), the generic
// Open/Close/GetDB of a descriptor with one driver pair per table, and the record classes that
// open their table on demand and write the work copy of their kind's record type.
#include "base/Dienst.h"
#include "data/dbbase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The bit of kind e in a descriptor's set of kinds.
template <typename E> constexpr uint8_t tabBit(E e)
{
    return uint8_t(1u << e);
}

// A copy of the record (or field) at rec + ofs, which need not be aligned.
template <typename Rec> Rec satzAus(const uint8_t *rec, size_t ofs = 0)
{
    Rec r;
    std::memcpy(static_cast<void *>(&r), rec + ofs, sizeof r);
    return r;
}

// Start and stop of the descriptor behind the global pointer oDat.
template <auto &oDat> void starteTabellen()
{
    qdbase::starteDienst(oDat);
}
template <auto &oDat> void stoppeTabellen()
{
    qdbase::stoppeDienst(oDat);
}

namespace qddata {
// The key bytes of a number: its four bytes in sort order.
QByteArray keyZahl(int32_t z);
// The key bytes of a record field: a short string's bytes, a number by keyZahl, a code
// character as it is.
template <typename T> QByteArray keyBytes(const T &w)
{
    if constexpr (std::is_same_v<T, char>)
        return QByteArray(1, w);
    else if constexpr (std::is_same_v<T, int32_t>)
        return keyZahl(w);
    else
        return w.bytes();
}
template <typename> struct FeldKlasse;
template <typename Rec, typename T> struct FeldKlasse<T Rec::*>
{
    using Typ = Rec;
    using Feld = T;
};
// The offset of field M (a field pointer) in its record. Only the field's address is taken:
// in a packed record the field need not be aligned for its type, so it is never loaded or
// bound to a reference.
template <auto M> size_t feldOffset()
{
    using Rec = typename FeldKlasse<decltype(M)>::Typ;
    static const Rec muster{};
    return size_t(reinterpret_cast<const char *>(&(muster.*M)) -
                  reinterpret_cast<const char *>(&muster));
}
// A copy of field M of the record at rec, by its bytes.
template <auto M> auto feldAus(const uint8_t *rec)
{
    return satzAus<typename FeldKlasse<decltype(M)>::Feld>(rec, feldOffset<M>());
}
template <auto M> auto feldAus(const typename FeldKlasse<decltype(M)>::Typ &r)
{
    return feldAus<M>(reinterpret_cast<const uint8_t *>(&r));
}
// Writes w into field M of record r, by its bytes.
template <auto M>
void feldEin(typename FeldKlasse<decltype(M)>::Typ &r,
             const typename FeldKlasse<decltype(M)>::Feld &w)
{
    std::memcpy(reinterpret_cast<uint8_t *>(&r) + feldOffset<M>(), static_cast<const void *>(&w),
                sizeof w);
}
// The key bytes of field M of the record at rec.
template <auto M> QByteArray keyFeld(const uint8_t *rec)
{
    return keyBytes(feldAus<M>(rec));
}
// The key bytes of the field of type T at offset Ofs of the record at rec.
template <typename T, size_t Ofs> QByteArray keyFeldAn(const uint8_t *rec)
{
    return keyBytes(satzAus<T>(rec, Ofs));
}

// A part of a key: the key bytes of a field, padded with blanks or cut to laenge (0: as they
// are).
struct TKeyTeil
{
    QByteArray (*wert)(const uint8_t *rec) = nullptr;
    int laenge = 0;
};
// A key of a table: its length, whether it allows doubles, its SQL columns and its parts.
struct TKeyDef
{
    uint8_t laenge;
    bool doppelt;
    const char *sql;
    TKeyTeil teile[3];
};
// The key text of key keyNr (1-based) of the record at rec among keys; empty for another
// number.
QByteArray baueKey(const TKeyDef *keys, int anzahl, const uint8_t *rec, int keyNr);
} // namespace qddata

// The folder of the settings that holds a table's files.
enum class enumTabOrdner : uint8_t { Daten, Einstellungen, Logbuch };

// Everything that tells one table from another.
struct TTabelle
{
    TTabelle() = default;
    TTabelle(const QString &name_, size_t groesse_, FuncBuildKey keyFunc_,
             const QStringList &felder_, FelderZuordnenProc zuordnen_,
             enumTreiberTabelleGruppe gruppe_ = eTreiberTabDaten)
        : name(name_), groesse(int(groesse_)), keyFunc(std::move(keyFunc_)), felder(felder_),
          zuordnen(std::move(zuordnen_)), gruppe(gruppe_)
    {
    }
    // The same with the keys and the key builder from a table of keys.
    template <size_t N>
    TTabelle(const QString &name_, size_t groesse_, const qddata::TKeyDef (&keys_)[N],
             const QStringList &felder_, FelderZuordnenProc zuordnen_,
             enumTreiberTabelleGruppe gruppe_ = eTreiberTabDaten)
        : TTabelle(name_, groesse_, FuncBuildKey(), felder_, std::move(zuordnen_), gruppe_)
    {
        keysAus(keys_);
    }
    // The keys and the key builder from a table of keys.
    template <size_t N> void keysAus(const qddata::TKeyDef (&defs)[N])
    {
        for (const qddata::TKeyDef &d : defs)
            keys.add(d.laenge, d.doppelt, QLatin1String(d.sql));
        keyFunc = [&defs](const uint8_t *rec, int keyNr) {
            return qddata::baueKey(defs, int(N), rec, keyNr);
        };
    }
    // ISAM: the engine numbers key nr from the record's field at offset.
    void autoKey(uint8_t nr, size_t offset)
    {
        autoKeyNr = nr;
        autoKeyOffset = int(offset);
    }

    QString name;    // table name, also its file name in the folder
    int groesse = 0; // record size
    int kopf = 0;    // the fixed head of a variable-length record; 0 for a fixed length
    ToKeys keys;
    const ToKeys *keysIsam = nullptr; // the ISAM engine's keys where they differ
    FuncBuildKey keyFunc;
    QStringList felder;
    FelderZuordnenProc zuordnen;
    enumTreiberTabelleGruppe gruppe = eTreiberTabDaten;
    enumDBKonvertTyp konvert = eTreiberKonvertStd;
    enumTabOrdner ordner = enumTabOrdner::Daten;
    QString datei; // the full file path where it is not folder + name
    bool netz = false;
    int autoKeyOffset = -1; // ISAM: record offset of the auto number of key autoKeyNr
    uint8_t autoKeyNr = 1;
    int8_t flush = -1; // ISAM: 1 writes through after each change, 0 not, -1 leaves it
    void *zusatz = nullptr;
};

namespace qddata {
// The folder of the settings; empty before they are loaded.
QString tabellenOrdner(enumTabOrdner ordner);
// Opens table t into Tr (ISAM) or TrLocal (SQLite) through dat; on the first open of an ISAM
// table it sets the auto number and the write-through. 0 = opened now, 1 = already open,
// 2 = failure.
uint8_t oeffneTabelle(ToDatBase &dat, const TTabelle &t, std::unique_ptr<TdbTreiber> &Tr,
                      std::unique_ptr<TdbTreiber> &TrLocal, enumTreiberTyp TreiberTyp);
// The driver pair a record class works with: TrLocal on SQLite, else the descriptor's own;
// nullptr when its engine is not TreiberTyp.
TdbTreiber *treiberFuer(TdbTreiber *eigen, enumTreiberTyp TreiberTyp, TdbTreiber *TrLocal);
// The auto number column "autore" of a row and the record's field at offset: with InBuffer from
// the row into the record, answering true; else from the record into the row, empty for 0 so
// that the database numbers the row, answering false.
bool autoreZuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer, size_t offset);
// Puts f into fehler (where given) and answers false.
bool scheitere(QString *fehler, const QString &f);

// A key part: the bytes padded with blanks or cut to n.
QByteArray keyTeil(const QByteArray &b, int n);
// The column text of a code character: empty for NUL.
QString zeichenSpalte(char c);
// The column text of a record field: a short string as its text, a code character by
// zeichenSpalte, a number in decimal.
template <typename T> QString spaltenText(const T &w)
{
    if constexpr (std::is_same_v<T, char>)
        return zeichenSpalte(w);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(w);
    else
        return w.str();
}

// The column text of field M of the record at rec.
template <auto M> QString feldSpalte(const uint8_t *rec)
{
    return spaltenText(feldAus<M>(rec));
}
// The column text of the field of type T at offset Ofs of the record at rec.
template <typename T, size_t Ofs> QString feldSpalteAn(const uint8_t *rec)
{
    return spaltenText(satzAus<T>(rec, Ofs));
}

// A column that mirrors a record: its name and its text from the record.
struct TSpalte
{
    const char *name;
    QString (*wert)(const uint8_t *rec);
};
// The column mapper of a table whose columns mirror the record (the record itself comes whole
// from its blob); with autoOffset >= 0 the auto number "autore" goes both ways.
template <size_t N>
FelderZuordnenProc spaltenZuordner(const TSpalte (&spalten)[N], int autoOffset = -1)
{
    return [&spalten, autoOffset](uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                  TSqLiteDriver *) {
        if (autoOffset >= 0 && autoreZuordnen(WorkBuffer, Felder, InBuffer, size_t(autoOffset)))
            return;
        if (InBuffer)
            return;
        for (const TSpalte &s : spalten)
            Felder.SetWert(QLatin1String(s.name), s.wert(WorkBuffer));
    };
}

// A constant as a type, to compare template arguments by identity.
template <auto> struct Wert
{
};

// The name of table was among the names of a descriptor's tables; empty for none.
template <size_t N> QString tabellenName(const char *const (&namen)[N], int was)
{
    return was >= 0 && was < int(N) && namen[was] ? QString::fromLatin1(namen[was]) : QString();
}
} // namespace qddata

// A descriptor whose tables are the values 0 to N-1 of E, each with its own driver pair; Namen
// (where given) holds the table names by kind, nullptr for a kind without a table.
template <typename E, int N, const char *const (*Namen)[N] = nullptr>
class ToDatTabellen : public ToDatBase
{
public:
    static constexpr uint8_t bit(E e) { return tabBit(e); }
    // The name of table was; empty for none.
    // (Namen is told from nullptr as a template argument: gcc with the sanitizers does not
    // take the address comparison as a constant.)
    static QString GetDatName(int was)
        requires(!std::is_same_v<qddata::Wert<Namen>, qddata::Wert<decltype(Namen){}>>)
    {
        return qddata::tabellenName(*Namen, was);
    }

    // Opens the tables whose bits are in was; false at the first that fails.
    bool Open(uint8_t was, std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
    {
        for (int e = 0; e < N; ++e)
            if ((was & bit(E(e))) && oeffne(E(e), TreiberLocal, TreiberTyp) == 2)
                return false;
        return true;
    }
    void Close(uint8_t was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp)
    {
        for (int e = 0; e < N; ++e)
            if (was & bit(E(e)))
                closeTreiber(TreiberTyp, treiber[e], closekomplett, TreiberLocal);
    }
    TdbTreiber *GetDB(int was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal)
    {
        return qddata::treiberFuer(was >= 0 && was < N ? treiber[was].get() : nullptr, TreiberTyp,
                                   TreiberLocal);
    }

protected:
    // The description of table e for that engine; built at each open, as the folders may have
    // changed.
    virtual TTabelle tabelle(E e, enumTreiberTyp TreiberTyp) const = 0;
    uint8_t oeffne(E e, std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
    {
        return qddata::oeffneTabelle(*this, tabelle(e, TreiberTyp), treiber[e], TreiberLocal,
                                     TreiberTyp);
    }

    std::array<std::unique_ptr<TdbTreiber>, N> treiber;
};

// The record primitives that the record classes share: the work copy written over the current
// row or added as a new one, with the cause of a failure in German.
class TdbSatz : public TdbBase
{
public:
    using TdbBase::TdbBase;

protected:
    // Writes the groesse bytes of neu over the current row of table name.
    bool satzAendern(const void *neu, int groesse, enumDBChangeTyp Fast, int worklen,
                     const QString &name, QString *fehler);
    // Adds the groesse bytes of neu as a new row; with autoOffset >= 0 the row's auto number
    // (SQLite: the new row id, ISAM: the engine's field) goes into neu at autoOffset.
    bool satzNeu(void *neu, int groesse, enumDBAddTyp Fast, int worklen, const QString &name,
                 QString *fehler, int autoOffset = -1);
    // Copies the current row into i; false without one.
    bool satzLaden(void *i, int groesse, bool erzwingen);
    // The cause why the work copy must not be written now (empty: none); asked before a write
    // and, with nachFehler, after the engine refused one.
    virtual QString schreibHindernis(bool /*aendern*/, bool /*nachFehler*/) { return QString(); }
};

// The record class of one table of descriptor Dat (the global oDat): it opens the table when no
// driver pair is there yet and closes it again at the end.
template <typename Dat, Dat *&oDat, typename E> class TdbTabelle : public TdbSatz
{
public:
    TdbTabelle(E Typ_, enumTreiberTyp TreiberTyp_) : TdbTabelle(Typ_, TreiberTyp_, true) {}
    ~TdbTabelle() override
    {
        if (mitopendb && oDat)
            oDat->Close(Dat::bit(Typ), false, TreiberLocal, TreiberTyp);
    }
    TdbTreiber *getDB() override
    {
        return oDat ? oDat->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
    }
    E GetTyp() const { return Typ; }

    E Typ;
    bool mitopendb = false;

protected:
    // With oeffnen false the table stays closed until the object opens it itself.
    TdbTabelle(E Typ_, enumTreiberTyp TreiberTyp_, bool oeffnen) : TdbSatz(TreiberTyp_), Typ(Typ_)
    {
        if (oeffnen)
            oeffneEigene();
    }
    // Opens the table unless a driver pair is there.
    void oeffneEigene()
    {
        if (!TdbTabelle::getDB() && oDat)
            mitopendb = oDat->Open(Dat::bit(Typ), this->TreiberLocal, this->TreiberTyp);
    }
};

// The copy read last (i) and the work copy (neu) of one record type; a large record lies on
// the heap.
template <typename Rec, bool AufHeap = (sizeof(Rec) > 16384)> struct TSatzPaar
{
    Rec &i() { return i_; }
    Rec &neu() { return neu_; }
    const Rec &i() const { return i_; }
    const Rec &neu() const { return neu_; }

private:
    Rec i_{};
    Rec neu_{};
};
template <typename Rec> struct TSatzPaar<Rec, true>
{
    Rec &i() { return *i_; }
    Rec &neu() { return *neu_; }
    const Rec &i() const { return *i_; }
    const Rec &neu() const { return *neu_; }

private:
    std::unique_ptr<Rec> i_ = std::make_unique<Rec>();
    std::unique_ptr<Rec> neu_ = std::make_unique<Rec>();
};

// The record class of a descriptor whose kinds each hold one of the record types Recs: satzArt()
// gives the position of the kind's type (by default the kind itself), -1 for a kind without
// records. reload_, Change, Add and Clear work on the pair of copies of the object's kind.
template <typename Dat, Dat *&oDat, typename E, typename... Recs>
class TdbTabelleSaetze : public TdbTabelle<Dat, oDat, E>
{
public:
    using TdbTabelle<Dat, oDat, E>::TdbTabelle;

    void reload_(bool updateNeuRec, bool, bool erzwingen) override
    {
        mitPaar([&](auto &p) {
            if (this->satzLaden(&p.i(), sizeof p.i(), erzwingen) && updateNeuRec)
                p.neu() = p.i();
            return true;
        });
    }
    // False with the cause in letzterFehler when the row was not written; the read copy then
    // keeps its content.
    bool Change(enumDBChangeTyp Fast = eDBChangeStd)
    {
        return mitPaar([&](auto &p) {
            if (!this->satzAendern(&p.neu(), sizeof p.neu(), Fast, schreibLaenge(),
                                   Dat::GetDatName(this->Typ), &letzterFehler))
                return false;
            p.i() = p.neu();
            return true;
        });
    }
    bool Add(enumDBAddTyp Fast = eDBAddStd)
    {
        const bool r = mitPaar([&](auto &p) {
            if (!this->satzNeu(&p.neu(), sizeof p.neu(), Fast, schreibLaenge(),
                               Dat::GetDatName(this->Typ), &letzterFehler, autoNummerOffset()))
                return false;
            p.i() = p.neu();
            return true;
        });
        if (satzArt() < 0)
            this->ClearPrim();
        return r;
    }
    void Clear()
    {
        this->ClearPrim();
        mitPaar([](auto &p) {
            using Rec = std::remove_reference_t<decltype(p.i())>;
            p.i() = p.neu() = Rec{};
            return true;
        });
    }

    // The copies of record type Rec.
    template <typename Rec> Rec &iRecVon() { return std::get<TSatzPaar<Rec>>(paare).i(); }
    template <typename Rec> Rec &neuRecVon() { return std::get<TSatzPaar<Rec>>(paare).neu(); }
    template <typename Rec> const Rec &iRecVon() const
    {
        return std::get<TSatzPaar<Rec>>(paare).i();
    }
    template <typename Rec> const Rec &neuRecVon() const
    {
        return std::get<TSatzPaar<Rec>>(paare).neu();
    }

    QString letzterFehler;

protected:
    // The position in Recs of the object's kind; -1 for a kind without records.
    virtual int satzArt() const
    {
        return int(this->Typ) < int(sizeof...(Recs)) ? int(this->Typ) : -1;
    }
    // The bytes to write of the work copy (0: the whole record).
    virtual int schreibLaenge() const { return 0; }
    // The offset of the auto number an added row gets into the work copy; -1 for none.
    virtual int autoNummerOffset() const { return -1; }

    // f on the work copy of the object's kind; nothing for a kind without records.
    template <typename F> void mitNeuRec(F &&f)
    {
        mitPaar([&f](auto &p) {
            f(p.neu());
            return true;
        });
    }
    // The text f reads from the work copy of the object's kind; empty for a kind without
    // records.
    template <typename F> QString textAusNeuRec(F &&f) const
    {
        QString r;
        const_cast<TdbTabelleSaetze *>(this)->mitPaar([&](auto &p) {
            r = f(std::as_const(p.neu()));
            return true;
        });
        return r;
    }
    // f on the pair of copies of the object's kind; false for a kind without records.
    template <typename F> bool mitPaar(F &&f)
    {
        return mitPaarNr(f, std::index_sequence_for<Recs...>{});
    }
    // The copies of the object's kind as bytes, nullptr for a kind without records, and their
    // size.
    uint8_t *neuBytes() { return satzBytes(true); }
    uint8_t *iBytes() { return satzBytes(false); }
    const uint8_t *neuBytes() const { return const_cast<TdbTabelleSaetze *>(this)->satzBytes(true); }
    int satzGroesse() const
    {
        int n = 0;
        const_cast<TdbTabelleSaetze *>(this)->mitPaar([&n](auto &p) {
            n = int(sizeof p.i());
            return true;
        });
        return n;
    }

private:
    template <typename F, size_t... I> bool mitPaarNr(F &f, std::index_sequence<I...>)
    {
        const int nr = satzArt();
        bool r = false;
        (void)((nr == int(I) ? (r = f(std::get<I>(paare)), true) : false) || ...);
        return r;
    }
    uint8_t *satzBytes(bool neu)
    {
        uint8_t *b = nullptr;
        mitPaar([&](auto &p) {
            b = reinterpret_cast<uint8_t *>(neu ? &p.neu() : &p.i());
            return true;
        });
        return b;
    }

    std::tuple<TSatzPaar<Recs>...> paare;
};

// The record class of a table with one fixed record type Rec: the copy read last (iRec) and the
// work copy (neuRec). With AutoOffset >= 0 an added row's auto number goes into the work copy at
// that offset.
template <typename Dat, Dat *&oDat, typename E, typename Rec, int AutoOffset = -1>
class TdbTabelleSatz : public TdbTabelleSaetze<Dat, oDat, E, Rec>
{
public:
    using TdbTabelleSaetze<Dat, oDat, E, Rec>::TdbTabelleSaetze;

    // The work copy.
    Rec getRec() const { return neuRec; }
    void getRec(Rec &rec) const { rec = neuRec; }
    // Into both copies.
    void setRec(const Rec &rec) { neuRec = iRec = rec; }

    Rec &iRec = this->template iRecVon<Rec>();
    Rec &neuRec = this->template neuRecVon<Rec>();

protected:
    // Every kind holds the one record type.
    int satzArt() const override { return 0; }
    int autoNummerOffset() const override { return AutoOffset; }
};
