#pragma once
// The table classes of the call-sign tables: TdbCallBase reads and writes the fields of one
// kind's records, TdbCall adds the finders and writes under its own flush mode.
#include "data/dbTabelle.h"
#include "qso/Callbuch.h"

#include <QString>

class TdbCallBase : public TdbTabelle<ToDatCall, oDatCall, enumCall>
{
public:
    using TdbTabelle::TdbTabelle;

    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }
    virtual bool Change(enumDBChangeTyp Fast);
    virtual bool Add(enumDBAddTyp Fast);

    enumCall getTyp() const { return Typ; }
    void Clear();

    // Field accessors on the edit buffer. A writer answers false when the value was not
    // stored: the kind has no such field, or the value does not fit into the area.
    QString Call() const;
    void SetCall(const QString &s);
    QString DIG() const { return feld(1, 1); }
    bool SetDIG(const QString &s) { return setFeld(1, 1, s); }
    QString AGCW() const { return feld(2, 2); }
    bool SetAGCW(const QString &s) { return setFeld(2, 2, s); }
    QString ExCall() const { return feld(3, 3); }
    bool SetExCall(const QString &s) { return setFeld(3, 3, s); }
    QString Kennung() const { return feld(4, 0); }
    bool SetKennung(const QString &s) { return setFeld(4, 0, s); }
    QString Name() const { return feld(5, 4); }
    bool SetName(const QString &s) { return setFeld(5, 4, s); }
    QString MF() const { return feld(6, 5); }
    bool SetMF(const QString &s) { return setFeld(6, 5, s); }
    QString DOK() const { return feld(7, 6); }
    bool SetDOK(const QString &s) { return setFeld(7, 6, s); }
    QString ExCall2() const { return feld(8, 0); }
    bool SetExCall2(const QString &s) { return setFeld(8, 0, s); }
    QString ExCall3() const { return feld(9, 0); }
    bool SetExCall3(const QString &s) { return setFeld(9, 0, s); }
    QString Loc() const { return feld(10, 7); }
    bool SetLoc(const QString &s) { return setFeld(10, 7, s); }
    QString GebDatum() const;
    bool SetGebDatum(const QString &s) { return setFeld(11, 18, s); }
    QString EMailwww() const { return feld(12, 19); }
    bool SetEMailwww(const QString &s) { return setFeld(12, 19, s); }
    QString Mitglied() const { return feld(13, 20); }
    bool SetMitglied(const QString &s) { return setFeld(13, 20, s); }
    QString GebJahr() const { return feld(14, 21); }
    bool SetGebJahr(const QString &s) { return setFeld(14, 21, s); }
    QString M1() const { return feld(15, 8); }
    bool SetM1(const QString &s) { return setFeld(15, 8, s); }
    QString M2() const { return feld(16, 9); }
    bool SetM2(const QString &s) { return setFeld(16, 9, s); }
    QString M3() const { return feld(17, 10); }
    bool SetM3(const QString &s) { return setFeld(17, 10, s); }
    QString M4() const { return feld(18, 11); }
    bool SetM4(const QString &s) { return setFeld(18, 11, s); }
    QString M5() const { return feld(19, 12); }
    bool SetM5(const QString &s) { return setFeld(19, 12, s); }
    QString M6() const { return feld(20, 13); }
    bool SetM6(const QString &s) { return setFeld(20, 13, s); }
    QString LDK() const { return feld(21, 14); }
    bool SetLDK(const QString &s) { return setFeld(21, 14, s); }
    QString M7() const { return feld(22, 32); }
    bool SetM7(const QString &s) { return setFeld(22, 32, s); }
    QString M8() const { return feld(23, 33); }
    bool SetM8(const QString &s) { return setFeld(23, 33, s); }
    QString M9() const { return feld(24, 34); }
    bool SetM9(const QString &s) { return setFeld(24, 34, s); }
    QString M10() const { return feld(25, 35); }
    bool SetM10(const QString &s) { return setFeld(25, 35, s); }
    QString QTH() const { return feld(26, 15); }
    bool SetQTH(const QString &s) { return setFeld(26, 15, s); }
    QString QSLvia() const { return feld(0, 16); }
    bool SetQSLvia(const QString &s) { return setFeld(0, 16, s); }
    QString CallBem() const { return feld(0, 17); }
    bool SetCallBem(const QString &s) { return setFeld(0, 17, s); }
    QString Op1() const { return feld(0, 22); }
    bool SetOp1(const QString &s) { return setFeld(0, 22, s); }
    QString Op2() const { return feld(0, 23); }
    bool SetOp2(const QString &s) { return setFeld(0, 23, s); }
    QString Op3() const { return feld(0, 24); }
    bool SetOp3(const QString &s) { return setFeld(0, 24, s); }
    QString Op4() const { return feld(0, 25); }
    bool SetOp4(const QString &s) { return setFeld(0, 25, s); }
    QString Op5() const { return feld(0, 26); }
    bool SetOp5(const QString &s) { return setFeld(0, 26, s); }
    QString Op6() const { return feld(0, 27); }
    bool SetOp6(const QString &s) { return setFeld(0, 27, s); }
    QString Op7() const { return feld(0, 28); }
    bool SetOp7(const QString &s) { return setFeld(0, 28, s); }
    QString Op8() const { return feld(0, 29); }
    bool SetOp8(const QString &s) { return setFeld(0, 29, s); }
    QString Op9() const { return feld(0, 30); }
    bool SetOp9(const QString &s) { return setFeld(0, 30, s); }
    QString Op10() const { return feld(0, 31); }
    bool SetOp10(const QString &s) { return setFeld(0, 31, s); }
    int32_t Loc1() const { return 0; }
    QString Notiz() const { return QString(); }
    void SetNotiz(const QString &) {}

    TCallbuch iRecCB;
    CallDat iRecHG;
    TCallbuch neuRecCB;
    CallDat neuRecHG;

protected:
    bool istCB() const { return Typ == eCallCB || Typ == eCallCB2; }
    // The field of id idHG in CallDat or idCB in TCallbuch; 0 where the kind has none.
    QString feld(uint8_t idHG, uint8_t idCB) const;
    bool setFeld(uint8_t idHG, uint8_t idCB, const QString &s);
    // The call sign of the read buffer's head.
    QString iCall() const;
    void setzeICall(const QString &s);
    // Bytes of the edit buffer that carry content: the head and the used area.
    int arbeitsLaenge() const;
    void neuNachI();
    // Copies the edit buffer into the driver's work record.
    bool neuInArbeit();
};

class TdbCall : public TdbCallBase
{
public:
    TdbCall(enumCall aTyp, enumTreiberTyp TreiberTyp, enumDBFlushMode flush,
            const QString &Version = QString());

    bool FindeCall(const QString &s, bool CacheErlaubt);
    bool SearchCall(const QString &s, enumDBSearch gleich);
    bool SearchGebDatum(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool FindeAutore(int32_t) { return false; }
    bool Change(enumDBChangeTyp Fast) override;
    bool Add(enumDBAddTyp Fast) override;
    bool copyFrom(TdbBase *d, enumDBcopyWie wie, bool schnell);

    enumDBFlushMode flush;

private:
    bool schreibe(bool neu, int Fast);
    // The cached look-up of key: fills both buffers; gefunden tells whether the table had it.
    bool cacheHolen(const QString &key, bool &gefunden);
    void cacheMerken(const QString &key, bool gefunden, bool ersetzen);
};

// The call cache: on only under the newer layout generation, which is switched off; the
// main window sets it from ToSetups::VX7Erlaubt at its start.
extern bool callCacheAn;

namespace qdqso {
// Forgets both cache dictionaries, as at the start of the process.
void resetCallCache();
} // namespace qdqso
