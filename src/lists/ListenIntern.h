#pragma once
// Helpers shared by the list screens built on this folder's list window.
#include "base/ProtSS.h"
#include "browse/DatenBrowCtrl.h"
#include "data/DatenFkt.h"

#include <QString>

namespace qdlistenintern {

// The browse controller's hooks as the operations base asks for them.
class BrowHooks : public TDatenBrowHooks
{
public:
    explicit BrowHooks(TDatenBrowCtrl *c) : c_(c) {}
    bool VorAendern(int32_t &aref) override
    {
        int r = aref;
        const bool ok = c_ && c_->VorAendern(r);
        aref = r;
        return ok;
    }
    void NachAendern(bool ok, int32_t aref) override
    {
        if (c_)
            c_->NachAendern(ok, aref);
    }
    bool VorNeu() override { return !c_ || c_->VorNeu(); }
    void NachNeu(bool ok, int32_t aref) override
    {
        if (c_)
            c_->NachNeu(ok, aref);
    }
    bool VorLoeschen(QStringList &TS) override { return c_ && c_->VorLoeschen(TS); }
    void NachLoeschen(bool ok) override
    {
        if (c_)
            c_->NachLoeschen(ok);
    }

private:
    TDatenBrowCtrl *c_;
};

inline void protokolliere(const QString &text)
{
    Protokoll(text);
}

// s filled with blanks or cut to n characters.
inline QString fuelle(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true);
}

inline QString sicherheitsabfrage()
{
    return QStringLiteral("Sicherheitsabfrage");
}

// Asks before deleting anzahl selected entries; einzeln is the question for a single one.
bool loeschenBestaetigt(qsizetype anzahl, const QString &einzeln);

// Deletes the records refs of t all together or none: stops at the first that fails and tells
// it once with its cause; answers whether all went.
bool loescheSaetze(TdbBase &t, const QStringList &refs);

// The notice of a failed calculated field.
void feldFehler(const QString &tabelle, const QString &meldung);

// A day number as "dd.mm.yyyy"; empty for 0 or less when leerBeiNull.
QString datumText(int32_t tag, bool leerBeiNull);

} // namespace qdlistenintern
