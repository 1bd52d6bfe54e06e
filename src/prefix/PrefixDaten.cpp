/*
 * Turns the text of a country file into prefix records and refills two prefix tables with them.
 * The reader cuts the text into one block per entity, resolves its entity number and builds a
 * record for each usable prefix or call in its list. Short texts and longer whole calls are
 * collected in separate lists, because they go to different tables. The top-level function reads
 * the file completely before it touches a table, then points the shared data folder at the target
 * for the two refills and puts it back afterwards.
 */
#include "prefix/PrefixDaten.h"

#include "base/DateiOhneLink.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "prefix/oPrefix.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace qdprefix {

namespace {

// Entities whose primary prefix in the country file differs from the program's DXCC code.
const QHash<QString, int> &abweichendeNummern()
{
    // The keys are in capitals because the look-up folds its text first. Starred keys keep their
    // star, so "*IT9" is found here and never confused with a plain "IT9".
    static const QHash<QString, int> h = {
        {"4J", 18},
        {"3D2/C", 489},
        {"3D2/R", 460},
        {"3Y/B", 24},
        {"3Y/P", 199},
        {"E5/N", 191},
        {"E5/S", 234},
        {"FK/C", 512},
        {"FO", 175},
        {"FO/A", 508},
        {"FO/C", 36},
        {"FO/M", 509},
        {"FT/G", 99},
        {"FT/J", 124},
        {"FT/T", 276},
        {"FT/W", 41},
        {"FT/X", 131},
        {"FT/Z", 10},
        {"HB", 287},
        {"IS", 225},
        {"HK0/A", 216},
        {"HK0/M", 161},
        {"JD/M", 177},
        {"JD/O", 192},
        {"KH8/S", 515},
        {"KL", 6},
        {"PJ5", 519},
        {"SV/A", 180},
        {"UA", 54},
        {"UA2", 126},
        {"UA9", 15},
        {"VP6/D", 513},
        {"VP8/G", 235},
        {"VP8/H", 241},
        {"VP8/O", 238},
        {"VP8/S", 240},
        {"VR", 321},
        {"ZB", 233},
        // Entities that count for WAE only: the DXCC entity they belong to.
        {"*4U1V", 206},
        {"*GM/S", 279},
        {"*IG9", 248},
        {"*IT9", 248},
        {"*JW/B", 259},
        {"*TA1", 390}};
    return h;
}

QString zone(const QString &z)
{
    // Pads but does not cut: "5" becomes "05", "14" stays, and an empty field becomes "00".
    return z.trimmed().rightJustified(2, QLatin1Char('0'));
}

struct Position
{
    // Degrees, north and east positive. Longitudes of the country file must have their sign turned
    // before they are stored here.
    double breite = 0, laenge = 0;
};

} // namespace

int adifNrVonCtyPrefix(const QString &primaer)
{
    const QString p = primaer.trimmed().toUpper();
    // The exceptions come first, because the starred entities have a number only through this
    // table; the next test answers 0 for every other star.
    const auto it = abweichendeNummern().constFind(p);
    if (it != abweichendeNummern().constEnd())
        return it.value();
    if (p.startsWith(QLatin1Char('*')))
        return 0;
    // The row's position is the entity number, so the scan starts at 1, and 0 stays free for "not
    // found". The first row with the same trimmed text wins.
    for (int i = 1; i <= ToPrefix::AnzAdifZeilen; ++i)
        if (ToPrefix::adifZeile(i).trimmed() == p)
            return i;
    return 0;
}

QString locatorVonPosition(double breite, double laenge)
{
    // Both axes are shifted to start at zero, then divided ever finer. For 48.15 north, 11.6 east,
    // lon is 191.6 and lat 138.15: the fields are 9 and 13 (JN), the squares 5 and 8, the
    // subsquares 19 and 3 (T and D), which gives JN58TD.
    double lon = laenge + 180.0, lat = breite + 90.0;
    // The upper ends stay just below 360 and 180. Exactly 360 would give field 18, the letter S,
    // while the last valid field is R.
    lon = std::clamp(lon, 0.0, 359.999999);
    lat = std::clamp(lat, 0.0, 179.999999);
    QString l(6, QLatin1Char(' '));
    l[0] = QChar(char16_t('A' + int(lon / 20)));
    l[1] = QChar(char16_t('A' + int(lat / 10)));
    l[2] = QChar(char16_t('0' + int(std::fmod(lon, 20.0) / 2)));
    l[3] = QChar(char16_t('0' + int(std::fmod(lat, 10.0))));
    l[4] = QChar(char16_t('A' + int(std::fmod(lon, 2.0) * 12)));
    l[5] = QChar(char16_t('A' + int(std::fmod(lat, 1.0) * 24)));
    return l;
}

bool leseCountryDatei(const QString &datei, CountryDatei &e, QString &fehler)
{
    // Starts from empty lists and zero counters, so nothing of an earlier read is left when this
    // one fails.
    e = CountryDatei();
    QFile f;
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok) {
        fehler = QStringLiteral("Die Länderdatei \"") + datei +
                 QStringLiteral("\" kann nicht gelesen werden.");
        return false;
    }
    const QString text = QString::fromLatin1(f.readAll());
    // One list entry: an optional "=" for a whole call, the text itself, then overrides in any
    // order. The third group takes all overrides as one string, in which the patterns below look
    // for their own kind; entries that do not fit are skipped.
    static const QRegularExpression tokenRe(QStringLiteral(
        R"(^(=?)([A-Z0-9/]+)((?:\(\d+\)|\[\d+\]|<[-0-9.]+/[-0-9.]+>|\{[A-Z]{2}\}|~[-0-9.]+~)*)$)"));
    static const QRegularExpression cqRe(QStringLiteral(R"(\((\d+)\))")),
        ituRe(QStringLiteral(R"(\[(\d+)\])")), posRe(QStringLiteral(R"(<([-0-9.]+)/([-0-9.]+)>)")),
        kontRe(QStringLiteral(R"(\{([A-Z]{2})\})"));
    const QStringList bloecke = text.split(QLatin1Char(';'));
    for (const QString &block : bloecke) {
        const QStringList k = block.split(QLatin1Char(':'));
        // Eight header fields and the prefix list make nine parts. The rest after the last
        // semicolon has fewer and drops out here.
        if (k.size() < 9)
            continue;
        const QString name = k[0].trimmed();
        const QString primaer = k[7].trimmed();
        if (name.isEmpty() || primaer.isEmpty())
            continue;
        ++e.entitaeten;
        const bool nurWae = primaer.startsWith(QLatin1Char('*'));
        const QString code = primaer.mid(nurWae ? 1 : 0).toUpper();
        const int nr = adifNrVonCtyPrefix(primaer);
        if (nr == 0)
            e.ohneAdifNr << primaer;
        // The program's own code replaces the file's prefix where a number is known; otherwise the
        // file's code stays. A starred "*IT9" gets the code of row 248 here, while its own "IT9"
        // goes into the WAE field.
        const QString dxcc = nr ? ToPrefix::adifZeile(nr).trimmed() : code;
        const QString kontinent = k[3].trimmed();
        const QString wae = nurWae ? code : (kontinent == QLatin1String("EU") ? dxcc : QString());
        // The file counts west as positive, so the sign is turned: "-10.0" becomes 10.0 east.
        const Position pos{k[4].trimmed().toDouble(), -k[5].trimmed().toDouble()};
        // The file's hours have the opposite sign too and become minutes: "-5.5" gives 330.
        // Rounding avoids losing a minute to a fraction that binary numbers cannot hold exactly.
        const int zeitz = int(std::lround(-k[6].trimmed().toDouble() * 60));

        auto satz = [&](const QString &prefix, const QString &cq, const QString &itu,
                        const QString &kont, Position p, char sel) {
            // Only the values that differ between the records of an entity are parameters; name,
            // codes, number and time offset come from the enclosing block.
            TPrefix r = leererPrefix();
            r.Prefix.setStr(prefix);
            r.DXCC.setStr(dxcc);
            r.WAZ.setStr(zone(cq));
            r.ITU.setStr(zone(itu));
            r.Continent.setStr(kont);
            r.Country.setStr(name);
            r.LOC.setStr(locatorVonPosition(p.breite, p.laenge));
            r.Breite = float(p.breite);
            r.gLaenge = float(p.laenge);
            r.ZeitZ = int16_t(zeitz);
            r.ADIFNr = int16_t(nr);
            r.WAE.setStr(wae);
            r.sel = sel;
            return r;
        };

        bool hauptDa = false;
        // The split at colons may have cut the list as well, so everything from the ninth part on
        // is joined again.
        QString liste = k.mid(8).join(QLatin1Char(':'));
        liste.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        for (const QString &roh : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString tok = roh.trimmed();
            const auto m = tokenRe.match(tok);
            if (!m.hasMatch())
                continue;
            const bool ganz = !m.captured(1).isEmpty();
            const QString call = m.captured(2);
            const QString zusatz = m.captured(3);
            if (ganz)
                ++e.ganzeCalls;
            // A whole call may fill both fields of a special record, a prefix only its
            // six-character field. Longer ones are counted and left out; such a whole call has
            // already been counted in ganzeCalls as well.
            if (call.size() > (ganz ? kBreitePrefixEig : 6)) {
                ++(ganz ? e.ganzeCallsZuLang : e.prefixeZuLang);
                continue;
            }
            // The entity's values are the defaults and an override replaces just its own:
            // "=K1ABC(4)[7]" gets zones 04 and 07 but keeps continent and position.
            QString cq = k[1], itu = k[2], kont = kontinent;
            Position p = pos;
            if (const auto c = cqRe.match(zusatz); c.hasMatch())
                cq = c.captured(1);
            if (const auto c = ituRe.match(zusatz); c.hasMatch())
                itu = c.captured(1);
            if (const auto c = kontRe.match(zusatz); c.hasMatch())
                kont = c.captured(1);
            if (const auto c = posRe.match(zusatz); c.hasMatch())
                p = Position{c.captured(1).toDouble(), -c.captured(2).toDouble()};
            char sel = ganz ? kSelGanzesCall : '\0';
            // The comparison uses the file's code, not dxcc, which may be a different text. Only
            // the first match is marked, so a DXCC entity has one main record; starred entities
            // get none.
            if (!ganz && !nurWae && !hauptDa && call == code) {
                sel = kSelHaupt;
                hauptDa = true;
            }
            // Short whole calls stay in the main list and are told apart by sel alone. Prefixes of
            // more than six characters are gone by now, so only whole calls go on from here.
            if (call.size() <= 6) {
                e.saetze << satz(call, cq, itu, kont, p, sel);
                continue;
            }
            // A whole call longer than a prefix field: the same record as a special prefix.
            const TPrefix r = satz(QString(), cq, itu, kont, p, sel);
            TPrefixEig s;
            // The copy overwrites the whole record, so the two call fields must be set after it. A
            // call of eight characters is stored as its first six and the remaining two.
            std::memcpy(static_cast<void *>(&s), &r, sizeof s);
            s.Prefix1.setStr(call.left(6));
            s.PrefixZus.setStr(call.mid(6));
            e.sonderSaetze << s;
        }
        // An entity whose own prefix is not among its prefixes gets a main record of its own;
        // the "-" keeps it from matching calls.
        if (!nurWae && !hauptDa)
            e.saetze << satz(dxcc + QLatin1Char('-'), k[1], k[2], kontinent, pos, kSelHaupt);
    }
    if (e.entitaeten == 0) {
        fehler = QStringLiteral("Die Länderdatei \"") + datei +
                 QStringLiteral("\" enthält keine Länder.");
        return false;
    }
    return true;
}

namespace {

// Refills the table of kind art with the records (TPrefix or the same layout TPrefixEig).
template <class Satz> bool fuelleTabelle(enumPrefix art, const QVector<Satz> &saetze)
{
    // The byte copy below is valid only while both record types have the same size.
    static_assert(sizeof(Satz) == sizeof(TPrefix));
    TdbPrefix db(art, eTreiberSQLite);
    if (!db.getDB())
        return false;
    db.StartCache(false);
    bool ok = db.LeereTabelle(false);
    for (const Satz &r : saetze) {
        if (!ok)
            break;
        db.Clear();
        TPrefix p;
        std::memcpy(static_cast<void *>(&p), &r, sizeof p);
        db.SetRecPrefix(p);
        ok = db.Add(eDBAddFast);
    }
    // A refill that failed part-way keeps the former content.
    return db.EndCache(ok) && ok;
}

} // namespace

bool fuellePrefixTabelle(const QVector<TPrefix> &saetze)
{
    return fuelleTabelle(ePrefix, saetze);
}

bool fuelleSonderTabelle(const QVector<TPrefixEig> &saetze)
{
    return fuelleTabelle(ePrefixSpecial, saetze);
}

bool erstellePrefixDaten(const QString &ordner, const QString &ctyDatei, QString &fehler)
{
    CountryDatei d;
    // Reading comes first, so an unreadable or empty file leaves the tables as they are.
    if (!leseCountryDatei(ctyDatei, d, fehler))
        return false;
    if (!oSetups) {
        fehler = QStringLiteral("Die Einstellungen sind nicht geladen.");
        return false;
    }
    const QString alt = oSetups->getDirs()->DirDaten;
    // The table objects are given only kind and driver, so the folder is set in the shared
    // settings. It has to be put back before any return, or the rest of the program would go on
    // with the wrong folder.
    oSetups->getDirs()->DirDaten = ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + '/';
    const bool ok = fuellePrefixTabelle(d.saetze) && fuelleSonderTabelle(d.sonderSaetze);
    oSetups->getDirs()->DirDaten = alt;
    if (!ok)
        fehler = QStringLiteral("Die Präfixtabelle konnte nicht geschrieben werden.");
    return ok;
}

} // namespace qdprefix
