#pragma once
// Base of the operations classes behind the list screens: the record primitives that a
// subclass supplies and the versions that a list window calls around its browse controller.
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

enum enumDatenListeFormFortschritt : uint8_t {
    eDatenListeFormFInit,
    eDatenListeFormFProgress,
    eDatenListeFormFEnd
};

// Progress of a long list operation; the callee sets abbruchangefordert when the user asked to
// stop.
using PFortschrittDatenListeForm = std::function<void(
    enumDatenListeFormFortschritt mode, int32_t aktuell, int32_t gesamt, bool &abbruchangefordert)>;

// The hooks of a list's browse controller that the operations consult.
class TDatenBrowHooks
{
public:
    virtual ~TDatenBrowHooks() = default;
    // Puts the current row's reference into aref; false without a current row.
    virtual bool VorAendern(int32_t &aref) = 0;
    virtual void NachAendern(bool ok, int32_t aref) = 0;
    virtual bool VorNeu() = 0;
    virtual void NachNeu(bool ok, int32_t aref) = 0;
    // Adds the references of the marked rows (clearing the marks) or of the current row.
    virtual bool VorLoeschen(QStringList &TS) = 0;
    virtual void NachLoeschen(bool ok) = 0;
};

class TDatenFkt
{
public:
    TDatenFkt() = default;
    virtual ~TDatenFkt() = default;
    TDatenFkt(const TDatenFkt &) = delete;
    TDatenFkt &operator=(const TDatenFkt &) = delete;

    // Primitives; the base changes nothing and answers false.
    virtual bool Aendern(int32_t aref, QWidget *aowner);
    virtual bool Neu(int32_t &aref, QWidget *aowner);
    virtual bool Loeschen(const QStringList &TS);
    virtual bool Open();
    virtual void Close();

    // The versions a list window calls; ref -1 stands for the list's current row.
    virtual bool Aendern(QWidget *aowner, TDatenBrowHooks *BrowCtrl, int32_t ref);
    virtual bool Neu(QWidget *aowner, TDatenBrowHooks *BrowCtrl);
    virtual bool Loeschen(TDatenBrowHooks *BrowCtrl, int32_t ref);
    virtual void Suche(TDatenBrowHooks *BrowCtrl);

    PFortschrittDatenListeForm OnFortschritt;
};
