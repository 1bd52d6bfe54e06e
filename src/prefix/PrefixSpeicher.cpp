/*
 * Keeps one process-wide copy of the prefix tables in memory and decides when it is out of date. A
 * request first compares the database file with the disk, then reuses the copy or reads both
 * tables into a new one with sorted texts and a hash index. Each drop or rebuild raises a counter,
 * which holders compare with the value they remember. Stored and searched texts must pass through
 * the same folding, or index and binary search would miss them.
 */
#include "prefix/PrefixSpeicher.h"

#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "prefix/PrefixDaten.h"
#include "prefix/PrefixIntern.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstring>
#include <ctime>
#include <numeric>

using namespace qdprefix::intern;

namespace qdprefix {

namespace {

std::shared_ptr<const PrefixSpeicher> &aktuellerSpeicher()
{
    // Holders share ownership, so a form that is dropped here stays valid for those still using
    // it.
    static std::shared_ptr<const PrefixSpeicher> s;
    return s;
}

uint64_t &speicherZaehler()
{
    // Starts at 1 and only goes up, so 0 is not a count that a current form can have.
    static uint64_t n = 1;
    return n;
}

// A monotonic clock of a few milliseconds' resolution: it is read on every look-up, and the
// coarse clock costs no time-stamp counter read.
std::chrono::milliseconds jetzt()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::milliseconds(int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

// When the file of the current form was last compared with the disk.
std::chrono::milliseconds &letztePruefung()
{
    static std::chrono::milliseconds t{};
    return t;
}

const QString &datenOrdner()
{
    // Gives the function something lasting to refer to while no settings are loaded.
    static const QString keiner;
    return oSetups ? oSetups->getDirs()->DirDaten : keiner;
}

bool istMusterZeichen(char c)
{
    return c == '?' || c == '#' || c == '~';
}

// Size, modification time and SQLite's change counter (bytes 24 to 27 of the header, counted
// up by every writing transaction) of a database file; -1 for none (an in-memory database).
void dateiStempel(const QString &datei, int64_t &groesse, int64_t &zeit)
{
    const QFileInfo fi(datei);
    const bool da = !datei.isEmpty() && fi.exists();
    // Without a file both values are -1, so a file that appears or vanishes also counts as a
    // change.
    groesse = da ? fi.size() : -1;
    zeit = da ? fi.lastModified().toMSecsSinceEpoch() : -1;
    if (!da)
        return;
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly) && f.seek(24)) {
        const QByteArray z = f.read(4);
        // The size moves to the upper 32 bits and the counter fills the lower ones: size 4096 with
        // counter 7 gives 17592186044423. A write that keeps size and time is noticed this way. If
        // the header cannot be read, the plain size stands.
        if (z.size() == 4)
            groesse = int64_t(uint64_t(groesse) << 32 ^ (uint64_t(uint8_t(z[0])) << 24 |
                                                          uint64_t(uint8_t(z[1])) << 16 |
                                                          uint64_t(uint8_t(z[2])) << 8 |
                                                          uint64_t(uint8_t(z[3]))));
    }
}

std::shared_ptr<PrefixSpeicher> liesSpeicher(TdbPrefix &db, const qdsql::Connection *con)
{
    auto s = std::make_shared<PrefixSpeicher>();
    {
        // Separate table objects do the reading, so the caller's record and position stay where
        // they are. The main table is required; without the special table the form simply has no
        // special calls.
        TdbPrefix q(ePrefix, db.TreiberTyp);
        if (!q.getDB())
            return nullptr;
        q.UnterdrueckeSQLMonitor(true);
        for (bool ok = q.Erste(0, eDBLimitAll); ok; ok = q.Naechste(false, true))
            s->zeilen.push_back(q.iRecPrefix);
        q.UnterdrueckeSQLMonitor(false);
    }
    {
        TdbPrefix q(ePrefixSpecial, db.TreiberTyp);
        if (q.getDB()) {
            q.UnterdrueckeSQLMonitor(true);
            for (bool ok = q.Erste(0, eDBLimitAll); ok; ok = q.Naechste(false, true))
                s->sonder.push_back(q.iRecPrefixEig);
            q.UnterdrueckeSQLMonitor(false);
        }
    }
    s->zeilen.shrink_to_fit();
    s->sonder.shrink_to_fit();

    const auto n = uint32_t(s->zeilen.size());
    std::vector<std::string> texte(n);
    for (uint32_t i = 0; i < n; ++i) {
        const TPrefix &r = s->zeilen[i];
        texte[i] = nocaseText(r.Prefix.str());
        const QChar von = QChar(char16_t(uint8_t(r.VonChar)));
        // One row with a wildcard or a range is enough to set the flag, because such a row can
        // match texts that the index does not contain.
        if (istZiffer(von) || istBuchstabe(von) ||
            std::any_of(texte[i].begin(), texte[i].end(), istMusterZeichen))
            s->mitMuster = true;
        // Looks at the stored bytes, since the folded text no longer shows which letters were
        // small.
        for (char c : r.Prefix.bytes())
            if (c >= 'a' && c <= 'z')
                s->ohneKleinbuchstaben = false;
    }
    // Rows come in row-id order: a stable sort by text gives the order of key 1.
    s->folge.resize(n);
    // The list holds positions in zeilen, the rows themselves do not move: texts K, DL, K give the
    // order 1, 0, 2.
    std::iota(s->folge.begin(), s->folge.end(), 0u);
    std::stable_sort(s->folge.begin(), s->folge.end(),
                     [&](uint32_t a, uint32_t b) { return texte[a] < texte[b]; });
    s->folgeText.reserve(n);
    // Each text keeps the first row of key-1 order (and the first special call) it names.
    auto setze = [](uint32_t &w, uint32_t v) {
        if (w == PrefixSpeicher::kKeine)
            w = v;
    };
    for (uint32_t z : s->folge) {
        s->folgeText.push_back(texte[z]);
        TextIndex::Eintrag &e = s->index.eintrag(texte[z]);
        if (s->zeilen[z].sel == kSelGanzesCall) {
            setze(e.ganz, z);
        } else {
            // The two entries count differently: ganz is a position in zeilen, prefix a place in
            // prefixFolge. The place must be noted before the row is appended, while the size
            // still equals it.
            setze(e.prefix, uint32_t(s->prefixFolge.size()));
            s->prefixFolge.push_back(z);
            s->prefixText.push_back(texte[z]);
            s->laengsterPrefix = std::max(s->laengsterPrefix, texte[z].size());
        }
    }
    for (uint32_t i = 0; i < s->sonder.size(); ++i) {
        const TPrefixEig &r = s->sonder[i];
        // The two fields are joined again, so the index knows the call as a whole.
        setze(s->index.eintrag(nocaseText(r.Prefix1.str() + r.PrefixZus.str())).sonder, i);
    }
    s->verbindung = con;
    s->quelleOrdner = datenOrdner();
    s->quelleTabelle = ToDatPrefix::GetDatName(db.GetTyp());
    s->generation = con ? con->generation() : 0;
    s->datei = con ? con->database() : QString();
    dateiStempel(s->datei, s->dateiGroesse, s->dateiZeit);
    return s;
}

} // namespace

std::string nocaseText(const QString &s)
{
    std::string r = s.toStdString();
    // Bytes of multi-byte UTF-8 characters are all above the ASCII range and pass unchanged.
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

std::string suchText(const QString &s)
{
    QString v = s;
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    if (v == QLatin1String("["))
        v = QStringLiteral("ZZZZZZZZZZ");
    // A text of exactly one blank is kept, while two blanks shrink to nothing. "DL1" followed by
    // blanks or tabs ends up as "dl1".
    if (v != QLatin1String(" ")) {
        qsizetype n = v.size();
        while (n > 0 && (v.at(n - 1) == QLatin1Char(' ') || v.at(n - 1) == QLatin1Char('\t')))
            --n;
        v.truncate(n);
    }
    return nocaseText(v);
}

uint64_t TextIndex::streuwert(std::string_view t)
{
    // Eight bytes at a time, each step and the end mixed by multiplication.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ t.size();
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, t.data() + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    // The last zero to seven bytes are padded with zeros; the length in the starting value
    // separates texts that differ only in such padding.
    uint64_t w = 0;
    std::memcpy(&w, t.data() + i, t.size() - i);
    h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}

std::string_view TextIndex::textVon(const Platz &p) const
{
    // The length tells where the text lies. The view points into the place or into lang_, so it
    // must not be kept across a call that adds a text.
    if (p.laenge <= kKurz)
        return {p.text, p.laenge};
    uint32_t o;
    std::memcpy(&o, p.text, sizeof o);
    return {lang_.data() + o, p.laenge};
}

const TextIndex::Eintrag *TextIndex::finde(std::string_view t) const
{
    // A length of kFrei marks a free place, so a text that long cannot be stored and is answered
    // at once.
    if (plaetze_.empty() || t.size() >= kFrei)
        return nullptr;
    const uint64_t h = streuwert(t);
    // The number of places starts at 64 and doubles, so it is a power of two and the mask replaces
    // a division. The low bits of the hash choose the place; the high 32 bits are stored and spare
    // most text comparisons.
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = std::size_t(h) & maske;; i = (i + 1) & maske) {
        const Platz &p = plaetze_[i];
        if (p.laenge == kFrei)
            return nullptr;
        if (p.hash == uint32_t(h >> 32) && p.laenge == t.size() && textVon(p) == t)
            return &p.e;
    }
}

TextIndex::Eintrag &TextIndex::eintrag(std::string_view t)
{
    // The reference returned stays valid only until a later call makes the table grow.
    if (const Eintrag *e = finde(t))
        return const_cast<Eintrag &>(*e);
    // At most half the places are taken: a miss ends at a free place after few probes.
    if ((anzahl_ + 1) * 2 > plaetze_.size())
        wachse();
    // The place is computed after growing, because the mask has changed. With 64 places the 33rd
    // text triggers it: 33 times 2 is more than 64.
    const uint64_t h = streuwert(t);
    const std::size_t maske = plaetze_.size() - 1;
    std::size_t i = std::size_t(h) & maske;
    while (plaetze_[i].laenge != kFrei)
        i = (i + 1) & maske;
    Platz &p = plaetze_[i];
    p.hash = uint32_t(h >> 32);
    p.laenge = uint16_t(t.size());
    if (t.size() <= kKurz) {
        std::memcpy(p.text, t.data(), t.size());
    } else {
        // An offset is stored and not a pointer, because appending can move the buffer.
        const auto o = uint32_t(lang_.size());
        std::memcpy(p.text, &o, sizeof o);
        lang_.append(t);
    }
    ++anzahl_;
    return p.e;
}

void TextIndex::wachse()
{
    // The new array is made first and swapped in, so alt then holds the old places. Texts are
    // distinct already, so each one only needs the next free place; long texts stay in lang_ and
    // keep their offsets.
    std::vector<Platz> alt(std::max<std::size_t>(64, plaetze_.size() * 2));
    alt.swap(plaetze_);
    const std::size_t maske = plaetze_.size() - 1;
    for (const Platz &p : alt) {
        if (p.laenge == kFrei)
            continue;
        std::size_t i = std::size_t(streuwert(textVon(p))) & maske;
        while (plaetze_[i].laenge != kFrei)
            i = (i + 1) & maske;
        plaetze_[i] = p;
    }
}

std::size_t TextIndex::bytes() const
{
    return plaetze_.capacity() * sizeof(Platz) + lang_.capacity();
}

uint32_t PrefixSpeicher::untereGrenze(std::string_view t) const
{
    // t must already be folded. With the texts "dl" and "dm", "dl1" gives 1, the place of "dm".
    const auto it =
        std::lower_bound(prefixText.begin(), prefixText.end(), t,
                         [](const std::string &a, std::string_view b) { return a < b; });
    return uint32_t(it - prefixText.begin());
}

std::size_t PrefixSpeicher::bytes() const
{
    auto texte = [](const std::vector<std::string> &v) {
        std::size_t b = v.capacity() * sizeof(std::string);
        for (const std::string &s : v)
            if (s.capacity() > 15)
                b += s.capacity() + 1;
        return b;
    };
    return sizeof(*this) + zeilen.capacity() * sizeof(TPrefix) +
           sonder.capacity() * sizeof(TPrefixEig) + folge.capacity() * sizeof(uint32_t) +
           prefixFolge.capacity() * sizeof(uint32_t) + texte(folgeText) + texte(prefixText) +
           index.bytes();
}

std::shared_ptr<const PrefixSpeicher> prefixSpeicher(TdbPrefix &db)
{
    if (db.GetTyp() != ePrefix || db.TreiberTyp != eTreiberSQLite)
        return nullptr;
    // A database file that was replaced (a restore) or changed elsewhere drops the form.
    prefixSpeicherStand();
    // A reference to the shared pointer: assigning it replaces the form for the whole process. The
    // check before may just have emptied it.
    std::shared_ptr<const PrefixSpeicher> &s = aktuellerSpeicher();
    // An object that has not opened its table takes the form read from the same file.
    if (s && db.nochZu() && s->quelleTabelle == ToDatPrefix::GetDatName(db.GetTyp()) &&
        s->quelleOrdner == datenOrdner())
        return s;
    TdbTreiber *tr = db.getDB();
    if (!tr || !tr->SqLiteTreiber)
        return nullptr;
    const qdsql::Connection *con = tr->SqLiteTreiber->getConnection();
    if (s && s->verbindung == con && con && s->generation == con->generation())
        return s;
    // The counter goes up before the read, so holders of the former form ask again even when the
    // read fails and leaves none.
    s.reset();
    ++speicherZaehler();
    s = liesSpeicher(db, con);
    letztePruefung() = jetzt();
    return s;
}

uint64_t prefixSpeicherStand()
{
    const std::shared_ptr<const PrefixSpeicher> &s = aktuellerSpeicher();
    if (s && s->verbindung) {
        const std::chrono::milliseconds t = jetzt();
        // The time is noted before the comparison, so a burst of look-ups costs one disk access
        // per interval. A form without a connection has no file to compare and is skipped.
        if (t - letztePruefung() >= kDateiPruefAbstand) {
            letztePruefung() = t;
            int64_t groesse = 0, zeit = 0;
            dateiStempel(s->datei, groesse, zeit);
            if (groesse != s->dateiGroesse || zeit != s->dateiZeit)
                verwerfePrefixSpeicher();
        }
    }
    return speicherZaehler();
}

void verwerfePrefixSpeicher()
{
    // Dropping nothing leaves the counter alone, so a long series of changes makes holders renew
    // their form only once.
    if (aktuellerSpeicher()) {
        aktuellerSpeicher().reset();
        ++speicherZaehler();
    }
}

} // namespace qdprefix
