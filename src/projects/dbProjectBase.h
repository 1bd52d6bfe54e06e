#pragma once
// The table class of every project-family row: one object serves one row kind, opens its
// table when needed and holds the current row as it was read (iRec) and as it is being edited
// (neuRec). Accessors work on the working copy; only Change and Add write it.
#include "data/dbbase.h"
#include "projects/LBFeld.h"
#include "projects/ProjectFelder.h"
#include "projects/ProjectRecords.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TdbProjectBase : public TdbBase, public TProjectFelder
{
public:
    // For kinds 0 and 12 the storage kind is the one the family's logbook program asks for.
    // Nr names the scratch label table of kind 7.
    TdbProjectBase(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp);
    ~TdbProjectBase() override;

    TdbTreiber *getDB() override;
    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    virtual bool Change(enumDBChangeTyp Fast);
    virtual bool Add();
    // The read copy takes bytes [ofs, ofs + n) of the working copy (they were stored).
    void alsGelesen(size_t ofs, size_t n);
    virtual void Clear();
    virtual void setLogVorgabe(const TLogVorgabe &LV);

    enumProject GetTyp() const { return Typ; }

    // Plain fields of the head and the project record.
    QString Name() const;
    void setName(const QString &s);
    QString Bemerkung() const;
    void setBemerkung(const QString &s);
    int32_t autore() const;
    int32_t Prefposx() const;
    void setPrefposx(int32_t i);
    int32_t PrefPosy() const;
    void setPrefPosy(int32_t i);
    QString eqslordner() const;
    void seteqslordner(const QString &s);
    QString abweichendesRufzeichen() const;
    void setAbweichendesRufzeichen(const QString &s);
    QString abweichendeRegnummer() const;
    void setAbweichendeRegnummer(const QString &s);

    // QSO field set of the row. The pointers are for reading; they point into the row, the
    // work area or the standard set, or are nullptr where the kind has no such descriptor.
    const TLBFeld *getLBFeldP(int32_t index, bool EGB);
    TLBFeld getLBFeld(int32_t index, bool EGB);
    const TLBFelderVX3_100 *getLBFelderP(bool EGB);
    TLBFelderVX3_100 getLBFelder(bool EGB);
    void setLBFelder(const TLBFelderVX3_100 &LBFelder);
    int32_t LBFeldVon() const;
    int32_t LBFeldBis() const;
    int32_t GlobCNr2LBFeldNr(int32_t GlobCNr, bool EGB);
    // Fills aLBFelder with the row's stored descriptors, the standard ones standing in where
    // the kind falls back to them; reads the row only.
    void PackLBFelder(TLBFelderVX3_100 &aLBFelder) const;

    enumProject Typ;
    bool mitopendb = false;

private:
    // The records of every row kind (about 400 KB, of which one kind uses a pair) lie in
    // zero-filled memory that is touched only where a record is used.
    struct Saetze;
    struct SaetzeFrei
    {
        void operator()(Saetze *s) const;
    };
    static Saetze *neueSaetze();
    std::unique_ptr<Saetze, SaetzeFrei> m_saetze;

public:
    TLBFelderVX3_100 &LBFelderIntern;
    TRecProject &iRecProject, &neuRecProject;
    TAuswertung &iRecAuswertung, &neuRecAuswertung;
    TRecLabel &iRecLabel, &neuRecLabel;
    TRecLabelNotiz &iRecNotiz, &neuRecNotiz;
    TEingabe &iRecEingabe, &neuRecEingabe;

protected:
    enumProject feldTyp() const override { return Typ; }
    uint8_t *feldRec() override;
    const uint8_t *feldRec() const override;
    TProjectFelder *aktLogbuchProject() const override;

    // The current logbook project, when there is one and it is a logbook project row other
    // than this object.
    TdbProjectBase *aktProject() const;

private:
    uint8_t *iBytes();
    // The work copy (neu) or the copy read last of the object's kind; nullptr for a kind
    // without records.
    uint8_t *satzBytes(bool neu);
    // Bytes to write of the working copy now in the driver buffer p (0: the whole record).
    int schreibLaenge(const uint8_t *p) const;
};

namespace qdprojects {

// Where the current logbook project comes from: the projects object (oProjecte) unless a
// test puts a source of its own here; nullptr answers when there is none.
using AktProjectQuelle = std::function<TdbProjectBase *()>;
// Sets the source and returns the previous one.
AktProjectQuelle setAktProjectQuelle(AktProjectQuelle quelle);
TdbProjectBase *aktProjectAusQuelle();

} // namespace qdprojects
