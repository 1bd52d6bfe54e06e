#include "lists/DatenQSOBrowListe.h"

#include "browse/qvBrow.h"
#include "browse/qvBrowDBListe.h"
#include "data/oSetups.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "prefix/dbPrefix.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <cstring>

static_assert(DBListeMaxFelder == 100);

namespace qdlists {

ListeFeldBreite listeFeldBreite(int g, int id, int d)
{
    const auto in = [g](std::initializer_list<int> l) {
        for (int x : l)
            if (x == g)
                return true;
        return false;
    };
    const bool id20 = id == 20, id63 = id == 63;
    ListeFeldBreite b;
    const auto setze = [&b](int mi, int op, bool r = false) {
        b.minimum = mi;
        b.optimum = op;
        b.rechts = r;
    };
    if (g == 1)
        setze(8, 10);
    else if (in({2, 45}))
        setze(6, id20 ? 13 : id63 ? 12 : 14);
    else if (in({3, 11}))
        setze(4, 5);
    else if (in({4, 5, 21}))
        setze(3, 4);
    else if (g == 6) {
        setze(4, id20 || id63 ? 8 : 6);
        b.kurz = QStringLiteral("Loc");
    } else if (in({7, 69}))
        setze(3, 6);
    else if (g == 8)
        setze(2, 0);
    else if (in({9, 20}))
        setze(8, 15);
    else if (g == 10)
        setze(6, 0);
    else if (in({12, 13}))
        setze(3, id20 ? 7 : 5);
    else if (g == 16)
        setze(3, 5);
    else if (in({17, 40}))
        setze(4, 6, true);
    else if (in({18, 41}))
        setze(d + 3, id63 ? d + 4 : d + 6, true);
    else if (g == 19)
        setze(8, id20 || id63 ? 10 : 15);
    else if (in({23, 35, 36}))
        setze(6, 10);
    else if (in({24, 25, 26}))
        setze(5, 6);
    else if (in({27, 29}))
        setze(10, id63 ? 10 : 20);
    else if (in({28, 37, 44}))
        setze(5, 0);
    else if (in({30, 31, 48}))
        setze(3, 6);
    else if (g == 32)
        setze(3, 5, true);
    else if (in({33, 34}))
        setze(6, 14);
    else if (in({38, 46}))
        setze(8, id63 ? 10 : 14);
    else if (g == 42)
        setze(4, id20 || id63 ? 8 : 6);
    else if ((g >= 51 && g <= 56) || (g >= 79 && g <= 82))
        setze(8, 14, true);
    else if (g == 59) {
        setze(6, 0, true);
        b.kurz = QStringLiteral("Nr.");
    } else if ((g >= 60 && g <= 65) || (g >= 75 && g <= 78))
        setze(8, 14);
    else if (g == 68)
        setze(5, 0, true);
    return b;
}

QString listeWertFeld(int g, const QString &feldname, bool landname)
{
    switch (g) {
    case 18:
        return QStringLiteral("Freq1.");
    case 2:
        return QStringLiteral("Call.");
    case 3:
        return landname ? QStringLiteral("DXCC / Land") : feldname;
    case 6:
        return QStringLiteral("Locator.");
    case 7:
        return QStringLiteral("DOK.");
    case 29:
        return QStringLiteral("Remarks.");
    case 41:
        return QStringLiteral("Freq2.");
    case 59:
        return QStringLiteral("Nr.");
    case 69:
        return QStringLiteral("LDK.");
    default:
        return feldname;
    }
}

bool listeFett(const QString &key, int aktKey, int g, bool callfett)
{
    // A key text "6-36" belongs to keys 6 and 36, not to 3.
    if (!key.isEmpty() && TqvBrowDBListeCtrl::SchluesselPasst(key, aktKey))
        return true;
    return (g == 2 || g == 45) && callfett;
}

} // namespace qdlists

namespace {

TqvBrowDBListeCtrl *dbListe(TqvBrow *b)
{
    return b ? dynamic_cast<TqvBrowDBListeCtrl *>(b->BrowDBListeCtrl.get()) : nullptr;
}

} // namespace

void TDatenQSOBrowCtrl::BrowOnDrawDBListeUeberschrift()
{
    int abstand = 0;
    BerechneListeFeldBreiten(abstand, false);
}

void TDatenQSOBrowCtrl::SetzeListeFeldBreiten(TarrBrowDBListeFelder &felder, int browid)
{
    if (felder[0].minZeichen != 0)
        return;
    const int d = oSetups ? oSetups->getWeitere()->AnzNachkomma : 0;
    for (TBrowDBListeFelderRec &f : felder) {
        if (f.globcindex <= 0)
            continue;
        const qdlists::ListeFeldBreite b = qdlists::listeFeldBreite(f.globcindex, browid, d);
        if (b.minimum == 0)
            continue;
        f.minZeichen = b.minimum;
        if (b.optimum > 0)
            f.optzeichen = b.optimum;
        f.rechtsbuendig_ = b.rechts;
        if (!b.kurz.isEmpty())
            f.MinAnzeigeName = b.kurz;
        if (f.globcindex == 59)
            f.OptAnzeigeName = b.kurz;
    }
}

void TDatenQSOBrowCtrl::BerechneListeFeldBreiten(int &abstand, bool mitcanvas)
{
    TqvBrowDBListeCtrl *liste = dbListe(brow);
    if (!liste || brow->brLayout != ebrLayoutListe1)
        return;
    sichereBuildrow();
    SetzeListeFeldBreiten(liste->DBListeFelder, brow->BrowID);
    const int fest = brow->logicalDpiX() > 0 ? 20 * brow->logicalDpiX() / 96 : 20;
    liste->BerechneDBListeFeldBreiten(fest, abstand, mitcanvas);
}

void TDatenQSOBrowCtrl::FuelleListeWerte(TarrBrowDBListeFelder &felder, TdbQSO &q, TdbPrefix &p)
{
    const bool landname = LandnameAn(dbProjectFest);
    for (TBrowDBListeFelderRec &f : felder)
        if (f.globcindex > 0)
            f.Wert = DoBrowGetCalcField(qdlists::listeWertFeld(f.globcindex, f.Feldname, landname),
                                        q, p, nullptr);
}

DBListeFarben TDatenQSOBrowCtrl::ListeFarben(int browid) const
{
    DBListeFarben r = DBListeColors();
    TLogVorgabe LV;
    if (browid != 39 || !dbProjectFest || !dbProjectFest->getLogVorgabe_(LV))
        return r;
    // The logbook's own list colours and stripe pattern for the plain rows.
    const ToLayoutBasis &lb = oLayoutBasis();
    for (int zeile : {1, 2}) {
        const GridZeilenFarben f = lb.GetColorsGridRowDB(
            false, false, false, zeile, true, LV.GridMuster != 0, uint32_t(LV.LogListeColor1),
            uint32_t(LV.LogListeColor2), uint32_t(LV.LogListeColor1));
        const size_t i = size_t(zeile - 1) * 4;
        r.farben[i] = f.rectbrushcolor;
        r.farben[i + 1] = f.rectpencolor;
        r.farben[i + 2] = f.linepencolor;
        r.farben[i + 3] = f.fontcolor;
    }
    return r;
}

void TDatenQSOBrowCtrl::SetzeListeFarben(TqvBrowDBListeCtrl &liste, int browid) const
{
    const DBListeFarben r = ListeFarben(browid);
    std::array<QColor, 16> c;
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = ToGrafik::ZuQColor(r.farben[i]);
    liste.SetDBListeColor(c, false, false, r.mitcolorspalte);
}

void TDatenQSOBrowCtrl::BrowOnDrawDBListeColors()
{
    if (!ToSetups::VX7Schalter)
        return;
    if (TqvBrowDBListeCtrl *liste = dbListe(brow))
        SetzeListeFarben(*liste, brow->BrowID);
}

bool TDatenQSOBrowCtrl::SpalteVerschieben(int von, int nach)
{
    const int id = brow ? brow->BrowID : 0;
    if ((id != 39 && id != 41 && id != 42) || !dbProjectFest)
        return false;
    TLLogbuch LL;
    if (!dbProjectFest->getLL_(LL))
        return false;
    // The record is packed: the table is copied byte-wise.
    char *tabelle = eLbWas == eLbLog       ? reinterpret_cast<char *>(LL.LBSpalten_)
                    : eLbWas == eLbQSO     ? reinterpret_cast<char *>(LL.QSOSpalten_)
                    : eLbWas == eLbQsoEing ? reinterpret_cast<char *>(LL.QESpalten_)
                                           : nullptr;
    constexpr int n = 52;
    // Positions outside the table (53 for a caption that is no column) move nothing.
    if (!tabelle || von < 1 || von > n || nach < 1 || nach > n || von == nach)
        return false;
    std::array<int16_t, n> b;
    std::memcpy(b.data(), tabelle, sizeof b);
    const int16_t w = b[size_t(von - 1)];
    if (von < nach)
        std::copy(b.begin() + von, b.begin() + nach, b.begin() + von - 1);
    else
        std::copy_backward(b.begin() + nach - 1, b.begin() + von - 1, b.begin() + von);
    b[size_t(nach - 1)] = w;
    std::memcpy(tabelle, b.data(), sizeof b);
    dbProjectFest->setLL(LL);
    return dbProjectFest->Change(eDBChangeStd);
}
