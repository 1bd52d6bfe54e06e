#include "prefix/PrefixSpeicher.h"

#include "data/dbbase.h"
#include "data/sqlitedb.h"
#include "prefix/PrefixIntern.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <numeric>

using namespace qdprefix::intern;

namespace qdprefix {

namespace {

std::shared_ptr<const PrefixSpeicher> &aktuellerSpeicher()
{
    static std::shared_ptr<const PrefixSpeicher> s;
    return s;
}

uint64_t &speicherZaehler()
{
    static uint64_t n = 1;
    return n;
}

using Uhr = std::chrono::steady_clock;

// When the file of the current form was last compared with the disk.
Uhr::time_point &letztePruefung()
{
    static Uhr::time_point t;
    return t;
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
    groesse = da ? fi.size() : -1;
    zeit = da ? fi.lastModified().toMSecsSinceEpoch() : -1;
    if (!da)
        return;
    QFile f(datei);
    if (f.open(QIODevice::ReadOnly) && f.seek(24)) {
        const QByteArray z = f.read(4);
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
        if (istZiffer(von) || istBuchstabe(von) ||
            std::any_of(texte[i].begin(), texte[i].end(), istMusterZeichen))
            s->mitMuster = true;
        for (char c : r.Prefix.bytes())
            if (c >= 'a' && c <= 'z')
                s->ohneKleinbuchstaben = false;
    }
    // Rows come in row-id order: a stable sort by text gives the order of key 1.
    s->folge.resize(n);
    std::iota(s->folge.begin(), s->folge.end(), 0u);
    std::stable_sort(s->folge.begin(), s->folge.end(),
                     [&](uint32_t a, uint32_t b) { return texte[a] < texte[b]; });
    s->folgeText.reserve(n);
    for (uint32_t z : s->folge) {
        s->folgeText.push_back(texte[z]);
        if (s->zeilen[z].sel == kSelGanzesCall) {
            s->ganzeCalls.emplace(texte[z], z);
        } else {
            s->prefixErste.emplace(texte[z], uint32_t(s->prefixFolge.size()));
            s->prefixFolge.push_back(z);
            s->prefixText.push_back(texte[z]);
        }
    }
    for (uint32_t i = 0; i < s->sonder.size(); ++i) {
        const TPrefixEig &r = s->sonder[i];
        s->sonderCalls.emplace(nocaseText(r.Prefix1.str() + r.PrefixZus.str()), i);
    }
    s->verbindung = con;
    s->quelle = db.tabellenDatei();
    s->generation = con ? con->generation() : 0;
    s->datei = con ? con->database() : QString();
    dateiStempel(s->datei, s->dateiGroesse, s->dateiZeit);
    return s;
}

} // namespace

std::string nocaseText(const QString &s)
{
    std::string r = s.toStdString();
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
    if (v != QLatin1String(" ")) {
        qsizetype n = v.size();
        while (n > 0 && (v.at(n - 1) == QLatin1Char(' ') || v.at(n - 1) == QLatin1Char('\t')))
            --n;
        v.truncate(n);
    }
    return nocaseText(v);
}

std::size_t PrefixSpeicher::TextHash::operator()(std::string_view s) const noexcept
{
    // FNV-1a: the texts are short.
    uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    return std::size_t(h);
}

uint32_t PrefixSpeicher::untereGrenze(std::string_view t) const
{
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
    auto index = [](const Index &h) {
        // One node per entry (key, value, link, cached hash) and one pointer per bucket.
        std::size_t b = h.bucket_count() * sizeof(void *);
        b += h.size() * (sizeof(std::pair<const std::string, uint32_t>) + 2 * sizeof(void *));
        for (const auto &e : h)
            if (e.first.capacity() > 15)
                b += e.first.capacity() + 1;
        return b;
    };
    return sizeof(*this) + zeilen.capacity() * sizeof(TPrefix) +
           sonder.capacity() * sizeof(TPrefixEig) + folge.capacity() * sizeof(uint32_t) +
           prefixFolge.capacity() * sizeof(uint32_t) + texte(folgeText) + texte(prefixText) +
           index(prefixErste) + index(ganzeCalls) + index(sonderCalls);
}

std::shared_ptr<const PrefixSpeicher> prefixSpeicher(TdbPrefix &db)
{
    if (db.GetTyp() != ePrefix || db.TreiberTyp != eTreiberSQLite)
        return nullptr;
    // A database file that was replaced (a restore) or changed elsewhere drops the form.
    prefixSpeicherStand();
    std::shared_ptr<const PrefixSpeicher> &s = aktuellerSpeicher();
    // An object that has not opened its table takes the form read from the same file.
    if (s && db.nochZu() && s->quelle == db.tabellenDatei())
        return s;
    TdbTreiber *tr = db.getDB();
    if (!tr || !tr->SqLiteTreiber)
        return nullptr;
    const qdsql::Connection *con = tr->SqLiteTreiber->getConnection();
    if (s && s->verbindung == con && con && s->generation == con->generation())
        return s;
    s.reset();
    ++speicherZaehler();
    s = liesSpeicher(db, con);
    letztePruefung() = Uhr::now();
    return s;
}

uint64_t prefixSpeicherStand()
{
    const std::shared_ptr<const PrefixSpeicher> &s = aktuellerSpeicher();
    if (s && s->verbindung) {
        const Uhr::time_point jetzt = Uhr::now();
        if (jetzt - letztePruefung() >= kDateiPruefAbstand) {
            letztePruefung() = jetzt;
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
    if (aktuellerSpeicher()) {
        aktuellerSpeicher().reset();
        ++speicherZaehler();
    }
}

} // namespace qdprefix
