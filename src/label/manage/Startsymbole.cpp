/*
 * Fills an empty symbol table with a built-in set of frames, arrows and radio drawings. Each entry
 * of definitionen() pairs a group and a name with a function that draws into a StartsymbolBau,
 * which collects the shapes and writes them as one element block. SchreibeStartsymbole puts these
 * blocks into records and adds them in a single transaction, while Startsymbole lists the same
 * names without touching the database. A table that already has rows is left unchanged.
 */
#include "label/manage/Startsymbole.h"

#include "base/BaseHooks.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "label/elements/GetSBox.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/formats/dbSymbol.h"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>

namespace qdlabel {

// File-local helpers; named, since the folder's files share unity batches.
namespace startsymbole {

constexpr uint32_t kSchwarz = 0x000000;
constexpr double kLinie = 0.4; // mm

// Collects the members of one starter symbol, all in millimetres.
class StartsymbolBau
{
public:
    // Takes the four edges, unlike ellipse, which takes a corner with width and height. A radius
    // of 0 leaves the corners square.
    void rechteck(double l, double o, double r, double u, double radius = 0)
    {
        auto e = std::make_unique<TqvRect>(&box, kLadePos, kLadePos);
        e->SetzeKasten(Length::fromMm(l), Length::fromMm(o), Length::fromMm(r), Length::fromMm(u));
        e->istrund = radius > 0;
        e->qvrR = radius;
        ohneFuellung(std::move(e));
    }
    // A straight line from (x1, y1) to (x2, y2).
    void linie(double x1, double y1, double x2, double y2)
    {
        auto e = std::make_unique<TQvLinie>(&box, kLadePos, kLadePos);
        // The shape stores a box, so the direction has to be kept apart in startp. From (15, 24)
        // to (2, 32) the box is left 2, top 24, 13 wide and 8 high; x falls while y grows, the
        // comparisons differ and startp becomes 1.
        e->qvLeft = Length::fromMm(std::min(x1, x2));
        e->qvTop = Length::fromMm(std::min(y1, y2));
        e->qvWidth = Length::fromMm(std::fabs(x2 - x1));
        e->qvHeight = Length::fromMm(std::fabs(y2 - y1));
        // 0 runs from top left to bottom right, 1 from bottom left to top right.
        e->startp = (x1 < x2) == (y1 < y2) ? 0 : 1;
        ohneFuellung(std::move(e));
    }
    void ellipse(double l, double o, double breite, double hoehe)
    {
        auto e = std::make_unique<TqvCircle>(&box, kLadePos, kLadePos);
        e->qvLeft = Length::fromMm(l);
        e->qvTop = Length::fromMm(o);
        e->qvWidth = Length::fromMm(breite);
        e->qvHeight = Length::fromMm(hoehe);
        ohneFuellung(std::move(e));
    }
    // A closed, filled polygon.
    void flaeche(std::initializer_list<TDPoint> punkte)
    {
        auto e = std::make_unique<TQvPolyLinie>(&box, kLadePos, kLadePos);
        // The first point is not repeated at the end; IstPolygon closes the outline. The points
        // are set before SetTopHeightLeftWidth is called.
        e->PANeu.assign(punkte);
        e->IstPolygon = true;
        e->SetTopHeightLeftWidth();
        e->Pen.Color = kSchwarz;
        e->Brush.Color = kSchwarz;
        e->Brush.Style = bsSolid;
        e->Linienstaerke = kLinie;
        e->beimladen = false;
        glieder.push_back(std::move(e));
    }

    // The element block of the members; its used length in laenge.
    void schreibe(TLabelBlock &lbb, int32_t &laenge) const
    {
        // Positions in the block count from 1 and pos names the next free one, so the used length
        // is pos - 1: after 200 bytes pos is 201. Without members the length is 0.
        int32_t pos = 1;
        for (const auto &g : glieder)
            g->Save(lbb, pos, false);
        laenge = pos - 1;
    }

private:
    // A member drawn as a black line without filling.
    void ohneFuellung(std::unique_ptr<TQvShape> e)
    {
        e->SetTopHeightLeftWidth();
        e->Pen.Color = kSchwarz;
        // Keeps the inside open, so that nested shapes such as the double frame or the globe do
        // not cover each other.
        e->Brush.Style = bsClear;
        e->Linienstaerke = kLinie;
        e->beimladen = false;
        glieder.push_back(std::move(e));
    }

    // Every member gets the address of this box. It is declared before glieder and therefore
    // destroyed after them; swapping the two would leave the shapes with a dangling pointer during
    // their destruction.
    TGetSymbolBox box;
    std::vector<std::unique_ptr<TQvShape>> glieder;
};

struct StartsymbolDef
{
    const char *gruppe;
    const char *name;
    std::function<void(StartsymbolBau &)> bau;
};

void pfeil(StartsymbolBau &b, bool waagrecht, bool vorwaerts)
{
    // Pointing right in a 30 by 14 mm box, mirrored and turned for the other directions.
    const TDPoint rechts[] = {{0, 4}, {18, 4}, {18, 0}, {30, 7}, {18, 14}, {18, 10}, {0, 10}};
    std::vector<TDPoint> p;
    for (TDPoint q : rechts) {
        // Mirrors within the 30 mm length: the tip at (30, 7) moves to (0, 7).
        if (!vorwaerts)
            q.x = Length::fromMm(30) - q.x;
        // Swapping x and y turns right into down and left into up: the tip (30, 7) becomes (7,
        // 30), the mirrored one (7, 0).
        p.push_back(waagrecht ? q : TDPoint{q.y, q.x});
    }
    // An initializer list cannot be made from a vector, so the points are named one by one; a
    // further point in the array has to be added here too.
    b.flaeche({p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
}

// Built once on the first call and shared by both public functions, so the listed names and the
// written symbols agree.
const std::vector<StartsymbolDef> &definitionen()
{
    static const std::vector<StartsymbolDef> d = {
        {"Rahmen", "Rahmen einfach", [](StartsymbolBau &b) { b.rechteck(0, 0, 40, 25); }},
        {"Rahmen", "Rahmen doppelt",
         [](StartsymbolBau &b) {
             b.rechteck(0, 0, 40, 25);
             // Inset by 1.5 mm on each side: 40 - 1.5 = 38.5 and 25 - 1.5 = 23.5.
             b.rechteck(1.5, 1.5, 38.5, 23.5);
         }},
        {"Rahmen", "Rahmen abgerundet", [](StartsymbolBau &b) { b.rechteck(0, 0, 40, 25, 2.5); }},
        {"Rahmen", "Eckmarken",
         [](StartsymbolBau &b) {
             // Two strokes of 6 mm meet in each corner, leaving 28 mm open along the width and 13
             // mm along the height.
             const double w = 40, h = 25, k = 6;
             b.linie(0, 0, k, 0);
             b.linie(0, 0, 0, k);
             b.linie(w - k, 0, w, 0);
             b.linie(w, 0, w, k);
             b.linie(0, h, k, h);
             b.linie(0, h - k, 0, h);
             b.linie(w - k, h, w, h);
             b.linie(w, h - k, w, h);
         }},
        {"Pfeile", "Pfeil rechts", [](StartsymbolBau &b) { pfeil(b, true, true); }},
        {"Pfeile", "Pfeil links", [](StartsymbolBau &b) { pfeil(b, true, false); }},
        {"Pfeile", "Pfeil unten", [](StartsymbolBau &b) { pfeil(b, false, true); }},
        {"Pfeile", "Pfeil oben", [](StartsymbolBau &b) { pfeil(b, false, false); }},
        {"Pfeile", "Doppelpfeil",
         [](StartsymbolBau &b) {
             b.flaeche({{0, 7},
                        {10, 0},
                        {10, 4},
                        {30, 4},
                        {30, 0},
                        {40, 7},
                        {30, 14},
                        {30, 10},
                        {10, 10},
                        {10, 14}});
         }},
        {"Funk", "Yagi-Antenne",
         [](StartsymbolBau &b) {
             // Boom with reflector, radiator and three directors; the mast below its middle.
             b.linie(0, 10, 36, 10);
             // Position on the boom and half length of each element, in matching order. The
             // reflector at 2 mm reaches from 1 to 19 across the boom, 18 mm in all, and the last
             // director 11 mm. The loop count has to follow the arrays.
             const double xs[] = {2, 10, 18, 26, 34};
             const double halb[] = {9, 8, 6.5, 6, 5.5};
             for (int i = 0; i < 5; ++i)
                 b.linie(xs[i], 10 - halb[i], xs[i], 10 + halb[i]);
             b.linie(18, 10, 18, 34);
         }},
        {"Funk", "Groundplane",
         [](StartsymbolBau &b) {
             b.linie(15, 0, 15, 24);
             b.linie(15, 24, 2, 32);
             b.linie(15, 24, 28, 32);
             b.linie(15, 24, 15, 36);
             b.linie(9, 36, 21, 36);
         }},
        {"Funk", "Dipol",
         [](StartsymbolBau &b) {
             // The two arms leave a gap of 2 mm in the middle, from whose edges the feed line runs
             // down to the box.
             b.linie(0, 4, 19, 4);
             b.linie(21, 4, 40, 4);
             b.linie(19, 4, 19, 20);
             b.linie(21, 4, 21, 20);
             b.rechteck(17, 20, 23, 24);
         }},
        {"Funk", "Globus",
         [](StartsymbolBau &b) {
             // Outline, meridians as narrower ellipses, equator and two circles of latitude.
             b.ellipse(0, 0, 30, 30);
             b.ellipse(7.5, 0, 15, 30);
             b.linie(15, 0, 15, 30);
             b.linie(0, 15, 30, 15);
             // Half the chord 7.5 mm above or below the centre of a circle of radius 15: the root
             // of 168.75, about 12.99. The lines run from about 2.01 to 27.99 and so end on the
             // outline.
             const double halb = std::sqrt(15.0 * 15.0 - 7.5 * 7.5);
             b.linie(15 - halb, 7.5, 15 + halb, 7.5);
             b.linie(15 - halb, 22.5, 15 + halb, 22.5);
         }},
    };
    return d;
}

bool tabelleLeer(TdbSymbol &t)
{
    return !t.Erste(1, eDBLimit1);
}

} // namespace startsymbole

std::vector<TStartsymbol> Startsymbole()
{
    std::vector<TStartsymbol> v;
    for (const auto &d : startsymbole::definitionen())
        v.push_back({QString::fromUtf8(d.gruppe), QString::fromUtf8(d.name)});
    return v;
}

// Reports whether the set was written, rows were already there or something failed.
enumStartsymbole SchreibeStartsymbole()
{
    if (!oDatSymbol)
        return enumStartsymbole::Fehler;
    // Asked on the open connection: a filled table needs no table object.
    const QString name = ToDatSymbol::GetDatName(eSymbol);
    // Without oSetups this early check is skipped, and tabelleLeer further down decides.
    if (oSetups && sqliteDriverListe().TabelleHatZeilen(eTreiberTabDaten,
                                                        oSetups->getDirs()->DirDaten + name, name))
        return enumStartsymbole::SchonVorhanden;
    TdbSymbol t(eSymbol, eTreiberSQLite);
    TdbTreiber *treiber = t.getDB();
    qdsql::Connection *con =
        treiber && treiber->SqLiteTreiber ? treiber->SqLiteTreiber->getConnection() : nullptr;
    if (!con)
        return enumStartsymbole::Fehler;
    try {
        if (!startsymbole::tabelleLeer(t))
            return enumStartsymbole::SchonVorhanden;
        // One transaction for the whole set: a failed Add throws past the commit. A partly filled
        // table would count as SchonVorhanden on the next call and never be completed.
        qdsql::Transaction transaktion(*con);
        for (const auto &d : startsymbole::definitionen()) {
            // A new builder for each symbol, so no shapes carry over from the one before.
            startsymbole::StartsymbolBau bau;
            d.bau(bau);
            // Cleared before getRec, so the copied record brings nothing along from the previous
            // symbol.
            t.Clear();
            // A record is 60178 bytes: on the heap.
            auto s = std::make_unique<TSymbol>(t.getRec());
            s->Gruppe.setStr(QString::fromUtf8(d.gruppe));
            s->Name.setStr(QString::fromUtf8(d.name));
            int32_t laenge = 0;
            bau.schreibe(s->LBB, laenge);
            // The length is known only after the shapes have been written into the block.
            s->LBlockGroesse = laenge;
            t.setRec(*s);
            if (!t.Add())
                throw qdsql::DbError(QStringLiteral("Symbol ") + QString::fromUtf8(d.name) +
                                     QStringLiteral(" nicht geschrieben"));
        }
        transaktion.commit();
    } catch (const std::exception &e) {
        // The caller gets just Fehler; the reason goes to the SQL monitor.
        qdbase::SQLMonitor(QStringLiteral("SchreibeStartsymbole: ") + QString::fromUtf8(e.what()));
        return enumStartsymbole::Fehler;
    }
    return enumStartsymbole::Geschrieben;
}

} // namespace qdlabel
