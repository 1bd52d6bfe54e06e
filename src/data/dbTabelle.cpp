/*
 * Carries out the work behind the table templates that does not depend on a record type: opening a
 * described table, building keys and column texts, and moving record bytes between a caller's copy
 * and the driver's buffer. A descriptor passes its TTabelle to the open function, which hands
 * keys, key builder and column mapper to the driver. The record classes then load, change and add
 * rows through TdbSatz, whose write functions fill the driver's buffer before they start the
 * engine's write. A failed write leaves its cause in the caller's error text, where one is given.
 */
#include "data/dbTabelle.h"

#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "data/TabellenFehler.h"
#include "data/oSetups.h"

#include <cstring>

namespace qddata {

QString tabellenOrdner(enumTabOrdner ordner)
{
    if (!oSetups)
        return QString();
    const ToSetupDirs *d = oSetups->getDirs();
    switch (ordner) {
    case enumTabOrdner::Einstellungen:
        return d->DirEinstellungen;
    case enumTabOrdner::Logbuch:
        return d->DirLogbuch;
    case enumTabOrdner::Daten:
        break;
    }
    return d->DirDaten;
}

uint8_t oeffneTabelle(ToDatBase &dat, const TTabelle &t, std::unique_ptr<TdbTreiber> &Tr,
                      std::unique_ptr<TdbTreiber> &TrLocal, enumTreiberTyp TreiberTyp)
{
    if (!Tr)
        Tr = std::make_unique<TdbTreiber>();
    // Folder and name are joined without a separator, so the folder text must bring its own; a
    // path set in datei replaces both.
    const QString datei = t.datei.isEmpty() ? tabellenOrdner(t.ordner) + t.name : t.datei;
    const uint8_t r =
        dat.initTreiber(TreiberTyp, Tr, t.groesse, t.kopf ? t.kopf : t.groesse, t.name, datei,
                        t.keys.getLen(), t.keyFunc, t.netz, t.gruppe, t.konvert, t.felder,
                        t.zuordnen, TrLocal, t.zusatz, &t.keys, t.keysIsam);
    // The steps below are for ISAM and only for the open that really opened the table (0); 1 and 2
    // return here unchanged.
    if (r != 0 || TreiberTyp != eTreiberIsam || !Tr)
        return r;
    // The engine gets an address inside the driver's own record buffer, not an offset, so the
    // buffer must exist by now.
    if (t.autoKeyOffset >= 0 && Tr->IsamRec)
        dat.SetAutoKey_(Tr.get(), t.autoKeyNr, Tr->IsamRec + t.autoKeyOffset, TreiberTyp);
    if (t.flush >= 0)
        dat.InitFlush(Tr.get(), t.flush > 0, TreiberTyp);
    return r;
}

TdbTreiber *treiberFuer(TdbTreiber *eigen, enumTreiberTyp TreiberTyp, TdbTreiber *TrLocal)
{
    TdbTreiber *r = TreiberTyp == eTreiberSQLite ? TrLocal : eigen;
    // A driver pair left on another engine is treated as none, which lets the record class try to
    // open its table.
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

bool autoreZuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer, size_t offset)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offset, &a, sizeof a);
        return true;
    }
    const auto a = satzAus<int32_t>(WorkBuffer, offset);
    Felder.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
    return false;
}

QByteArray keyZahl(int32_t z)
{
    return IFDLongToKey(z);
}

QByteArray baueKey(const TKeyDef *keys, int anzahl, const uint8_t *rec, int keyNr)
{
    if (!rec || keyNr < 1 || keyNr > anzahl)
        return QByteArray();
    QByteArray r;
    // Unused entries of the three parts have no wert and are skipped. For QDSELECT, key 2 takes
    // keys[1], whose single part has length 0, so the four bytes of Ref go in uncut.
    for (const TKeyTeil &t : keys[keyNr - 1].teile)
        if (t.wert)
            r += t.laenge > 0 ? keyTeil(t.wert(rec), t.laenge) : t.wert(rec);
    return r;
}

QByteArray keyTeil(const QByteArray &b, int n)
{
    return oStrings().PadCut(b, n, true);
}

QString zeichenSpalte(char c)
{
    return c ? QString(oStrings().qvAnsichar2Char(c)) : QString();
}

bool scheitere(QString *fehler, const QString &f)
{
    if (fehler)
        *fehler = f;
    return false;
}

} // namespace qddata

bool TdbSatz::satzAendern(const void *neu, int groesse, enumDBChangeTyp Fast, int worklen,
                          const QString &name, QString *fehler)
{
    const auto scheitern = [fehler](const QString &f) { return qddata::scheitere(fehler, f); };
    if (fehler)
        fehler->clear();
    if (!getDB())
        return scheitern(qddata::fehlerKeinZugriff(name));
    // The driver must stand on the object's current row before its buffer is overwritten;
    // otherwise the change has no row to go to.
    if (!FindeAktuell(false))
        return scheitern(qddata::fehlerNichtGefunden(name));
    if (const QString h = schreibHindernis(true, false); !h.isEmpty())
        return scheitern(h);
    uint8_t *p = getDB()->trGetPRec(false);
    if (!p)
        return scheitern(qddata::fehlerKeinZugriff(name));
    std::memcpy(p, neu, size_t(groesse));
    if (!ChangePrim(Fast, worklen)) {
        // The obstacle is asked for again because the engine has now refused the write; a specific
        // cause takes precedence over the general write error.
        const QString h = schreibHindernis(true, true);
        return scheitern(h.isEmpty() ? qddata::fehlerSchreiben(name) : h);
    }
    return true;
}

bool TdbSatz::satzNeu(void *neu, int groesse, enumDBAddTyp Fast, int worklen, const QString &name,
                      QString *fehler, int autoOffset)
{
    const auto scheitern = [fehler](const QString &f) { return qddata::scheitere(fehler, f); };
    if (fehler)
        fehler->clear();
    // Runs before any check, so the current row is given up even when the add then fails.
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db ? db->trGetPRec(false) : nullptr;
    if (!p)
        return scheitern(qddata::fehlerKeinZugriff(name));
    if (const QString h = schreibHindernis(false, false); !h.isEmpty())
        return scheitern(h);
    std::memcpy(p, neu, size_t(groesse));
    if (!AddPrim(Fast, worklen)) {
        const QString h = schreibHindernis(false, true);
        return scheitern(h.isEmpty() ? qddata::fehlerSchreiben(name) : h);
    }
    if (autoOffset < 0)
        return true;
    // SQLite reports the number as the new row id, while ISAM has put it into the record buffer.
    // With autoOffset 4 and new number 12, bytes 4 to 7 of neu then hold 12, and Add copies them
    // on into the read copy.
    int32_t nr = 0;
    if (db->SqLiteTreiber && !db->IsamTreiber)
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else if (const uint8_t *q = db->trGetPRec(false))
        std::memcpy(&nr, q + autoOffset, sizeof nr);
    std::memcpy(static_cast<uint8_t *>(neu) + autoOffset, &nr, sizeof nr);
    return true;
}

bool TdbSatz::satzLaden(void *i, int groesse, bool erzwingen)
{
    const uint8_t *p = aktuellerRec(erzwingen);
    // Without a current row the target stays untouched, so reload_ keeps the old copies.
    if (!p)
        return false;
    std::memcpy(i, p, size_t(groesse));
    return true;
}
