#include "qso/dbQSO.h"

#include "base/Dienst.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/dbSetup.h"
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <vector>

ToDatQSO *oDatQSO = nullptr;

using namespace qdqso;

namespace {

using Namen = std::array<QString, kGlobCNrMax + 1>;

Namen sqlNamen(TdbProject &projekt)
{
    Namen n;
    for (int g = 1; g <= kGlobCNrMax; ++g)
        n[size_t(g)] =
            projekt.GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL), false, true);
    return n;
}

// Key texts are 8-bit texts in the system's code page.
QByteArray bytesVon(const QString &s)
{
    return qdqso::ansiBytes(s);
}

QByteArray padCut(const QString &s, int len)
{
    return oStrings().PadCut(qdqso::ansiBytes(s), len, true);
}

int32_t tagVon(const QString &datum)
{
    return datum.trimmed().isEmpty()
               ? 0
               : oDates().DateStringToDate(datum, QStringLiteral("dd.mm.yyyy"));
}

int32_t zeitVon(const QString &zeit)
{
    return zeit.trimmed().isEmpty() ? 0
                                    : oDates().TimeStringToTime(zeit, QStringLiteral("hh:mm:ss"));
}

QByteArray datumKey(int32_t tag)
{
    return bytesVon(oDates().DateToSortString(tag, true));
}

QByteArray zeitKey(int32_t t)
{
    return bytesVon(oDates().TimeToSortString(t, true));
}

bool istOvadexNeu(const TLLogbuch &LL)
{
    const QString p = LL.Logbuchprogramm.str();
    return p == QLatin1String("OVADEX5") || p == QLatin1String("OVADEX6");
}

int fremdKeyLen(const TLLogbuch &LL, int spalte)
{
    int len = kFremdKeyMax;
    if (spalte >= 1 && spalte <= qdprojects::kDBBlockSpalten) {
        const int anz = LL.DBBlock[spalte - 1].anz;
        if (anz < 37 && !istOvadexNeu(LL))
            len = anz;
    }
    return len == 0 ? 1 : len;
}

QString spaltenListe(const Namen &n, std::initializer_list<int> felder)
{
    QStringList l;
    for (int f : felder)
        if (!n[size_t(f)].isEmpty())
            l << n[size_t(f)];
    return l.join(QLatin1Char(','));
}

bool istLabelZeile(TdbProject &p)
{
    return p.GetTyp() == eProjectLabel;
}

QString labelName(TdbProject &p)
{
    return oStrings().PadCut(p.Gruppe(), 10, true) + oStrings().PadCut(p.Name(), 20, true);
}

} // namespace

// ---------------------------------------------------------------- keys and columns

int qsoTabellenArt(enumQSO was)
{
    return was == eQSOQVX3 ? 1 : was == eQSOQVx3_2 ? 2 : 0;
}

std::vector<int> qsoSpaltenFelder(TdbProject &projekt)
{
    // The project table keeps no sort list yet: the fields of the keys stand in for it, so
    // every key has its columns.
    std::vector<int> r;
    auto dazu = [&r](int g) {
        if (g > 0 && std::find(r.begin(), r.end(), g) == r.end())
            r.push_back(g);
    };
    for (int g : {3, 12, 15, 16, 1, 7, 44})
        dazu(g);
    for (int i = 1; i <= 55; ++i) {
        const TLBFeld *f = projekt.getLBFeldP(i, false);
        if (f && f->keylen > 0)
            dazu(f->Wert);
    }
    for (int g : {44, 12, 19, 18, 16, 13, 29, 15, 14})
        dazu(g);
    return r;
}

QStringList ErstelleQSOSpalten(TdbProject &projekt, int art)
{
    Q_UNUSED(art);
    TLLogbuch LL;
    projekt.getLL_(LL);
    QStringList r;
    if (LL.DateiTyp == kDateiTypEigene) {
        for (int i = 1; i <= LL.LBIndexe; ++i)
            r << QStringLiteral("Fe%1:string:KEY").arg(i);
    } else if (LL.DateiTyp == kDateiTypStandard) {
        const Namen n = sqlNamen(projekt);
        QStringList namen;
        for (int g : qsoSpaltenFelder(projekt)) {
            const QString &s = n[size_t(g)];
            if (!s.isEmpty() && !namen.contains(s))
                namen << s;
        }
        for (const QString &s : namen)
            r << s + QStringLiteral(":string:KEY");
    }
    r << QStringLiteral("autore:longint:KEY") << QStringLiteral("Rec:BLOB:");
    return r;
}

void ErstelleQSOKeys(const TLLogbuch &LL, int anzahl, ToKeys &keys, bool QSOTabelle,
                     TdbProject &projekt, int art, enumTreiberTyp TreiberTyp)
{
    Q_UNUSED(art);
    if (LL.DateiTyp == kDateiTypStandard) {
        const Namen n = sqlNamen(projekt);
        keys.add(5, false,
                 QSOTabelle ? QStringLiteral("autore") : QStringLiteral("autore AUTOKEY"));
        if (anzahl >= 2)
            keys.add(13, true, spaltenListe(n, {3, 12, 15, 16, 1}));
        if (anzahl >= 3)
            keys.add(13, true, spaltenListe(n, {3, 12, 16, 15, 1}));
        if (anzahl >= 4)
            keys.add(15, true, spaltenListe(n, {7, 12, 15, 16, 1}));
        int k = 5;
        for (int i = 1; i <= 55 && k <= anzahl; ++i) {
            const TLBFeld *f = projekt.getLBFeldP(i, false);
            if (!f || f->keylen == 0)
                continue;
            if (f->Wert == 1)
                keys.add(8, true, spaltenListe(n, {1, 44}));
            else if (f->Wert == 83)
                keys.add(8, true, spaltenListe(n, {83, 44}));
            else
                keys.add(uint8_t(f->keylen + 8), true, spaltenListe(n, {int(f->Wert), 1, 44}));
            ++k;
        }
        return;
    }
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    if (LL.DateiTyp != kDateiTypEigene) {
        const uint8_t *sch = QSOTabelle ? LL._QSOSchluessel : LL._LBSchluessel;
        for (int k = 2; k <= qMin(anzahl, kFremdIndexeMax); ++k) {
            const int c = sch[k - 2];
            const QString name =
                c >= 1 && c <= qdprojects::kDBBlockSpalten ? LL.DBBlock[c - 1].s.str() : QString();
            keys.add(uint8_t(fremdKeyLen(LL, c)), true, name);
        }
    } else if (TreiberTyp == eTreiberSQLite) {
        for (int i = 1; i <= anzahl; ++i)
            keys.add(kEigenKeyLen, true, QStringLiteral("Fe%1").arg(i));
    }
}

QByteArray BuildKeyQSO(const TQSOProjekt &projekt, int art, const TLogbuchQd &rec0, int k)
{
    auto rec = std::make_unique<TLogbuchQd>(rec0);
    if (rec->LBLaenge > kLBGroesse)
        rec->LBLaenge = kLBGroesse;
    if (k == 1)
        return bytesVon(oStrings().int2link(rec->autore, true));
    const TQSOSatz satz{rec.get(), nullptr};
    auto feld = [&](int g) { return LbGetFeld(projekt, satz, uint8_t(g), false); };
    if (projekt.DateiTyp() != kDateiTypStandard) {
        const TLLogbuch &LL = projekt.LL;
        const uint8_t *sch = art == 0 ? LL._LBSchluessel : LL._QSOSchluessel;
        if (k < 2 || k - 2 >= 52)
            return QByteArray();
        const int c = sch[k - 2];
        if (projekt.DateiTyp() == kDateiTypOvadexAlt || projekt.DateiTyp() == kDateiTypEigene)
            return QByteArray();
        const int L = fremdKeyLen(LL, c);
        const QString t = c >= 1 ? LbRohFeld(projekt, *rec, c, false).toUpper() : QString();
        return padCut(t, L);
    }
    const int32_t tag = tagVon(feld(1));
    if (k >= 2 && k <= 4) {
        // The QSL character: in the lists, "J" when the received mark is confirmed.
        QString q = feld(12).left(1);
        if (art != 0 && !q.isEmpty())
            q = QStringLiteral("J");
        const QByteArray qb = padCut(q, 1);
        const QByteArray band = padCut(feld(15).left(1), 1);
        const QByteArray mode = padCut(feld(16).left(1), 1);
        if (k == 2)
            return padCut(feld(3), 6) + qb + band + mode + datumKey(tag);
        if (k == 3)
            return padCut(feld(3), 6) + qb + mode + band + datumKey(tag);
        return padCut(feld(7), 8) + qb + band + mode + datumKey(tag);
    }
    int n = 0;
    for (int i = 1; i <= 55; ++i) {
        const TLBFeld &f = qdprojects::StandardLBFelder().f[i - 1];
        if (f.keylen == 0)
            continue;
        if (++n != k - 4)
            continue;
        const int32_t zeit = zeitVon(feld(44));
        if (f.Wert == 1)
            return datumKey(tag) + zeitKey(zeit);
        if (f.Wert == 83)
            return datumKey(kKeyNeuesteTag - tag) + zeitKey(kKeyNeuesteZeit - zeit);
        return padCut(feld(f.Wert), f.keylen) + datumKey(tag) + zeitKey(zeit);
    }
    return QByteArray();
}

void ZuordnenQSO(const TQSOProjekt &projekt, const Namen &namen, int art, uint8_t *WorkBuffer,
                 TSqliteFelder &Felder, bool InBuffer)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + 4, &a, 4);
        return;
    }
    int32_t autore = 0, laenge = 0;
    std::memcpy(&autore, WorkBuffer + 4, 4);
    std::memcpy(&laenge, WorkBuffer + 8, 4);
    laenge = qBound(0, laenge, kLBGroesse);
    if (projekt.DateiTyp() == kDateiTypStandard) {
        auto rec = std::make_unique<TLogbuchQd>();
        std::memcpy(rec.get(), WorkBuffer, sizeof(TLogbuchQd));
        const TQSOSatz satz{rec.get(), nullptr};
        for (int g = 1; g <= kGlobCNrMax; ++g) {
            const QString &n = namen[size_t(g)];
            if (n.isEmpty() || Felder.indexOf(n) == 0)
                continue;
            QString w = LbGetFeld(projekt, satz, uint8_t(g), art != 0);
            if (g == 1) {
                const QStringList t = w.split(QLatin1Char('.'));
                w = t.size() == 3 ? t[2] + t[1] + t[0] : QString();
            } else if (g == 28 || g == 44) {
                w.remove(QLatin1Char(':'));
                if (g == 28 && w == QLatin1String("00"))
                    w.clear();
            }
            Felder.SetWert(n, w);
        }
    }
    Felder.SetWert(QStringLiteral("RecSize"), QString::number(laenge + kQSOKopf));
    Felder.SetWert(QStringLiteral("autore"), QString::number(autore));
}

// ---------------------------------------------------------------- ToDatQSO

enumQSO qdqso::layoutVonZweck(enumLbWas was, const QString &logbuchProgramm)
{
    switch (was) {
    case eLbLog:
    case eLbExpLog:
    case eLbLog2:
    case eLbQsoEing:
    case eLbLabelLog:
        return logbuchProgramm == kLogbuchprogrammAlt ? eQSOLA2000 : eQSOLVX3;
    case eLbQSO2:
    case eLbExpQSO2:
        return eQSOQVx3_2;
    default:
        return eQSOQVX3;
    }
}

enumQSO ToDatQSO::getEnumQSO(TdbProject &projekt, enumLbWas was)
{
    if (was == eLbLog)
        return projekt.LogbuchProgramm() == kLogbuchprogrammAlt ? eQSOLA2000 : eQSOLVX3;
    return was == eLbQSO2 ? eQSOQVx3_2 : eQSOQVX3;
}

QString ToDatQSO::GetDatName(enumQSO was)
{
    switch (was) {
    case eQSOLVX3:
        return QStringLiteral("VEMPLB");
    case eQSOQVX3:
        return QStringLiteral("VEMPQSO");
    case eQSOLA2000:
        return QStringLiteral("LB99");
    case eQSOQVx3_2:
        return QStringLiteral("QO2");
    default:
        return QString();
    }
}

arrLogDriverItem *ToDatQSO::slotFeld(enumQSO kind)
{
    switch (kind) {
    case eQSOLVX3:
    case eQSOLB6:
        return &arrTreiberLogbuchQd;
    case eQSOQVX3:
        return &arrTreiberQSOQd;
    case eQSOQVx3_2:
        return &arrTreiberQSO2Qd;
    default:
        return nullptr;
    }
}

int ToDatQSO::FindeSlot(TdbProject &projekt, enumLbWas was)
{
    arrLogDriverItem *a = slotFeld(getEnumQSO(projekt, was));
    if (!a)
        return -1;
    const bool label = istLabelZeile(projekt);
    const QString name = label ? labelName(projekt) : QString();
    for (int i = 1; i <= kQSOSlots; ++i) {
        const LogDriverItem &s = (*a)[size_t(i)];
        if (label ? (s.ProjectNr == kSlotLabel && s.ProjectName == name)
                  : s.ProjectNr == projekt.autore())
            return i;
    }
    return -1;
}

int ToDatQSO::FreierSlot(TdbProject &projekt, enumLbWas was)
{
    arrLogDriverItem *a = slotFeld(getEnumQSO(projekt, was));
    if (!a)
        return -1;
    for (int i = 1; i <= kQSOSlots; ++i)
        if ((*a)[size_t(i)].ProjectNr == kSlotFrei)
            return i;
    return -1;
}

bool ToDatQSO::oeffneTabelle(TdbProject &projekt, enumQSO kind,
                             std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    arrLogDriverItem *a = slotFeld(kind);
    if (!a)
        return false; // the older program's log is not opened here
    const bool logbuch = kind == eQSOLVX3 || kind == eQSOLB6;
    const enumLbWas zweck = logbuch ? eLbLog : kind == eQSOQVX3 ? eLbQSO : eLbQSO2;
    const int art = qsoTabellenArt(kind);

    TLLogbuch LL;
    projekt.getLL_(LL);
    enumTreiberTabelleGruppe gruppe = logbuch ? eTreiberTabUserLogbuch : eTreiberTabUserTemp;
    QString name, datei;
    const auto *dirs = oSetups ? oSetups->getDirs() : nullptr;
    if (logbuch) {
        const QString import = projekt.ImportDatei();
        if (LL.DateiTyp == kDateiTypStandard) {
            name = QFileInfo(import).completeBaseName();
            datei = import;
        } else if (LL.DateiTyp == 0 || LL.DateiTyp == kDateiTypEigene) {
            name = import.isEmpty() ? QStringLiteral("dummy") : import;
            datei = (dirs ? dirs->DirDaten : QString()) + name;
        } else {
            name = GetDatName(eQSOLVX3);
            datei = (dirs ? dirs->DirDaten : QString()) + name;
        }
    } else {
        name = GetDatName(kind);
        const QString temp = dirs ? dirs->DirTemp : QString();
        if (!temp.isEmpty())
            QDir().mkpath(temp);
        datei = temp + name;
    }
    if (name.isEmpty())
        return false;

    int slot = FindeSlot(projekt, zweck);
    if (slot < 1)
        slot = FreierSlot(projekt, zweck);
    if (slot < 1)
        return false;
    LogDriverItem &item = (*a)[size_t(slot)];
    if (istLabelZeile(projekt)) {
        item.ProjectNr = kSlotLabel;
        item.ProjectName = labelName(projekt);
    } else {
        item.ProjectNr = projekt.autore();
    }

    int32_t &anzahl = logbuch ? LL.LBIndexe : LL.QSOIndexe;
    if (anzahl == 0 || (!logbuch && anzahl > kQSOSlots))
        anzahl = 1;
    enumDBKonvertTyp konv = eTreiberKonvertNo;
    if (LL.DateiTyp == kDateiTypStandard) {
        anzahl = kStandardIndexe;
    } else if (LL.DateiTyp == 0 || LL.DateiTyp == kDateiTypEigene) {
        LL.LBIndexe = kEigeneIndexe;
        LL.DateiTyp = kDateiTypEigene;
        if (logbuch)
            konv = eTreiberKonvertStd;
    }
    if (istOvadexNeu(LL)) {
        anzahl = kStandardIndexe;
        if (logbuch)
            gruppe = eTreiberTabUserLogbuchExtern1;
    }
    projekt.setLL(LL);

    ToKeys keys;
    ErstelleQSOKeys(LL, anzahl, keys, !logbuch, projekt, art, TreiberTyp);
    if (!item.Treiber)
        item.Treiber = std::make_unique<TdbTreiber>();

    auto kontext = std::make_shared<TQSOProjekt>(QSOProjektAus(projekt));
    // Only the field columns of the table are filled.
    const Namen alle = sqlNamen(projekt);
    auto namen = std::make_shared<Namen>();
    if (LL.DateiTyp == kDateiTypStandard)
        for (int g : qsoSpaltenFelder(projekt))
            (*namen)[size_t(g)] = alle[size_t(g)];
    FuncBuildKey keyFunc = [kontext, art](const uint8_t *rec, int k) {
        auto r = std::make_unique<TLogbuchQd>();
        std::memcpy(r.get(), rec, sizeof(TLogbuchQd));
        return BuildKeyQSO(*kontext, art, *r, k);
    };
    FelderZuordnenProc zuordnen = [kontext, namen, art](uint8_t *buf, TSqliteFelder &F, bool in,
                                                        TSqLiteDriver *) {
        ZuordnenQSO(*kontext, *namen, art, buf, F, in);
    };
    const uint8_t r =
        initTreiber(TreiberTyp, item.Treiber, kLogbuchQdGroesse, kQSOKopf, name, datei,
                    keys.getLen(), keyFunc, true, gruppe, konv, ErstelleQSOSpalten(projekt, art),
                    zuordnen, TreiberLocal, &projekt, &keys, nullptr);
    if (r == 2)
        return false;
    if (r == 0 && TreiberTyp == eTreiberIsam) {
        uint8_t *p = item.Treiber->trGetPRec(false);
        if (p) {
            SetAutoKey_(item.Treiber.get(), 1, p + 4, TreiberTyp);
            if (!item.Treiber->trErste(1, eDBLimit1, QString()))
                std::memset(p + 4, 0, 4);
        }
    }
    return true;
}

bool ToDatQSO::Open(TdbProject *projekt, enumsetQSO was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                    enumTreiberTyp TreiberTyp, bool TestTreiber)
{
    if (!projekt)
        return false;
    for (const enumQSO k : {eQSOLVX3, eQSOQVX3, eQSOQVx3_2, eQSOLA2000, eQSOLB6}) {
        if (!(was & qsoBit(k)))
            continue;
        const enumTreiberTyp typ = k == eQSOLVX3 && TestTreiber ? TestVXTreiber() : TreiberTyp;
        if (!oeffneTabelle(*projekt, k, TreiberLocal, typ))
            return false;
    }
    return true;
}

bool ToDatQSO::Open(TdbProject *projekt, enumLbWas was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                    enumTreiberTyp TreiberTyp, bool TestTreiber)
{
    if (!projekt)
        return false;
    return Open(projekt, qsoBit(getEnumQSO(*projekt, was)), TreiberLocal, TreiberTyp, TestTreiber);
}

void ToDatQSO::schliesseTabelle(TdbProject &projekt, enumQSO kind, bool closekomplett,
                                std::unique_ptr<TdbTreiber> &TreiberLocal,
                                enumTreiberTyp TreiberTyp)
{
    arrLogDriverItem *a = slotFeld(kind);
    if (!a)
        return;
    const enumLbWas zweck = kind == eQSOQVX3 ? eLbQSO : kind == eQSOQVx3_2 ? eLbQSO2 : eLbLog;
    const int slot = FindeSlot(projekt, zweck);
    if (slot < 1)
        return;
    LogDriverItem &item = (*a)[size_t(slot)];
    if (!item.Treiber)
        return;
    closeTreiber(TreiberTyp, item.Treiber, closekomplett, TreiberLocal);
    if (!item.Treiber) {
        item.ProjectNr = kSlotFrei;
        item.ProjectName.clear();
    }
}

void ToDatQSO::Close(TdbProject *projekt, enumsetQSO was, bool closekomplett,
                     std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp,
                     bool TestTreiber)
{
    if (!projekt)
        return;
    for (const enumQSO k : {eQSOLVX3, eQSOQVX3, eQSOQVx3_2, eQSOLA2000, eQSOLB6}) {
        if (!(was & qsoBit(k)))
            continue;
        const enumTreiberTyp typ = k == eQSOLVX3 && TestTreiber ? TestVXTreiber() : TreiberTyp;
        if (!DBIstInitialisiert(typ))
            continue;
        schliesseTabelle(*projekt, k, closekomplett, TreiberLocal, typ);
    }
}

TdbTreiber *ToDatQSO::getDat(TdbProject *projekt, enumQSO was, TdbTreiber *TreiberLocal)
{
    if (TreiberLocal && !TreiberLocal->istDummy)
        return TreiberLocal;
    if (was == eQSOLA2000)
        return dbTreiberLogbuchZ2000Vx.get();
    arrLogDriverItem *a = slotFeld(was);
    if (!projekt || !a)
        return nullptr;
    const enumLbWas zweck = was == eQSOQVX3 ? eLbQSO : was == eQSOQVx3_2 ? eLbQSO2 : eLbLog;
    const int slot = FindeSlot(*projekt, zweck);
    if (slot < 1 || slot > kQSOSlots)
        return nullptr;
    return (*a)[size_t(slot)].Treiber.get();
}

TdbTreiber *ToDatQSO::getDB(TdbProject *projekt, enumQSO was, enumTreiberTyp TreiberTyp,
                            TdbTreiber *TreiberLocal, bool TestTreiber)
{
    if (was == eQSOLVX3 && TestTreiber)
        TreiberTyp = TestVXTreiber();
    TdbTreiber *r = getDat(projekt, was, TreiberLocal);
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

void qdqso::startDatQSO()
{
    qdbase::starteDienst(oDatQSO);
}

void qdqso::stopDatQSO()
{
    qdbase::stoppeDienst(oDatQSO);
}
