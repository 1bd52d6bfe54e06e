/*
 * Wraps the record primitives of a subclass in the before and after hooks of a browse controller,
 * or calls them directly when there is none. A before hook that refuses ends a change or an
 * insertion with false, without the after hook.
 */
#include "data/DatenFkt.h"

bool TDatenFkt::Aendern(int32_t, QWidget *)
{
    return false;
}

bool TDatenFkt::Neu(int32_t &, QWidget *)
{
    return false;
}

bool TDatenFkt::Loeschen(const QStringList &)
{
    return false;
}

bool TDatenFkt::Open()
{
    return false;
}

void TDatenFkt::Close() {}

bool TDatenFkt::Aendern(QWidget *aowner, TDatenBrowHooks *BrowCtrl, int32_t ref)
{
    int32_t aref = ref >= 0 ? ref : -1;
    if (BrowCtrl && !BrowCtrl->VorAendern(aref))
        return false;
    const bool r = Aendern(aref, aowner);
    if (BrowCtrl)
        BrowCtrl->NachAendern(r, aref);
    return r;
}

bool TDatenFkt::Neu(QWidget *aowner, TDatenBrowHooks *BrowCtrl)
{
    if (BrowCtrl && !BrowCtrl->VorNeu())
        return false;
    int32_t aref = -1;
    const bool r = Neu(aref, aowner);
    if (BrowCtrl)
        BrowCtrl->NachNeu(r, aref);
    return r;
}

// With a controller ref is not used: VorLoeschen fills the list. NachLoeschen runs even after a
// refusal, then with false.
bool TDatenFkt::Loeschen(TDatenBrowHooks *BrowCtrl, int32_t ref)
{
    QStringList TS;
    bool r = false;
    if (!BrowCtrl) {
        TS << QString::number(ref);
        r = Loeschen(TS);
    } else if (BrowCtrl->VorLoeschen(TS)) {
        r = Loeschen(TS);
    }
    if (BrowCtrl)
        BrowCtrl->NachLoeschen(r);
    return r;
}

void TDatenFkt::Suche(TDatenBrowHooks *) {}
