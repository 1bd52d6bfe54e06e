// The look-up against the whole public country file: its own rule (a listed whole call first,
// else the longest listed prefix) must give the entity, zones and continent of the file.
#include "prefixfixtur.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cstdio>
#include <sstream>

namespace countryfile_test {

using namespace qdtest;

namespace {

// What both sides say about a call, held as text. The fields are compared character by character,
// so zones need the same padding on both sides, which zone() provides for the file.
struct Angabe
{
    QString land, waz, itu, kontinent;
    // The defaulted operator compares all four fields, so a single differing zone makes two
    // answers unequal.
    bool operator==(const Angabe &) const = default;
};

// GoogleTest uses this operator to print unequal values, and the first test uses it to build its
// list of differences.
std::ostream &operator<<(std::ostream &o, const Angabe &a)
{
    return o << qPrintable(a.land) << " CQ " << qPrintable(a.waz) << " ITU " << qPrintable(a.itu)
             << " " << qPrintable(a.kontinent);
}

// Pads a single digit, so "5" becomes "05"; two digits stay as they are.
QString zone(const QString &z)
{
    return z.trimmed().rightJustified(2, QLatin1Char('0'));
}

// A second, independent reading of the country file. lies() has to fill it before loese() can
// answer.
struct Referenz
{
    // Two tables are needed because one text can be both with different data, as EF6 is.
    QHash<QString, Angabe> ganz, prefixe; // call or prefix -> its data, first listing wins
    // The hashes have no fixed order; these lists let the tests walk the entries the same way in
    // each run.
    QStringList ganzeCalls, prefixListe;  // in file order

    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    void lies(const QString &datei)
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
        const QString text = QString::fromLatin1(f.readAll());
        static const QRegularExpression cq(QStringLiteral(R"(\((\d+)\))")),
            itu(QStringLiteral(R"(\[(\d+)\])")), kont(QStringLiteral(R"(\{([A-Z]{2})\})"));
        // A block is eight header fields ended by colons and then the list of calls, so a complete
        // one splits into at least nine parts. The rest behind the last semicolon has fewer and is
        // skipped.
        for (const QString &block : text.split(QLatin1Char(';'))) {
            const QStringList k = block.split(QLatin1Char(':'));
            if (k.size() < 9)
                continue;
            const Angabe entitaet{k[0].trimmed().left(30), zone(k[1]), zone(k[2]), k[3].trimmed()};
            QString liste = k.mid(8).join(QLatin1Char(':'));
            // Lists run over several lines; without the breaks, an entry split by one is whole
            // again.
            liste.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            for (QString t : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                t = t.trimmed();
                // Starts from the data of the entity, so a mark in the entry replaces just its own
                // value. "=QQ1A(4)[8]" would give the whole call QQ1A with CQ 04 and ITU 08 and
                // keep the entity's continent.
                Angabe a = entitaet;
                if (const auto m = cq.match(t); m.hasMatch())
                    a.waz = zone(m.captured(1));
                if (const auto m = itu.match(t); m.hasMatch())
                    a.itu = zone(m.captured(1));
                if (const auto m = kont.match(t); m.hasMatch())
                    a.kontinent = m.captured(1);
                // The marks are cut off only after the three matches above have read them. What
                // follows "<" or "~" is dropped unread.
                const qsizetype ende = t.indexOf(QRegularExpression(QStringLiteral("[(\\[<{~]")));
                if (ende >= 0)
                    t.truncate(ende);
                const bool istGanz = t.startsWith(QLatin1Char('='));
                if (istGanz)
                    t.remove(0, 1);
                if (t.isEmpty())
                    continue;
                QHash<QString, Angabe> &h = istGanz ? ganz : prefixe;
                // Hash and list grow together, so a text stands once in its list and the list
                // sizes count distinct texts.
                if (!h.contains(t)) {
                    h.insert(t, a);
                    (istGanz ? ganzeCalls : prefixListe) << t;
                }
            }
        }
    }

    Angabe loese(const QString &call) const
    {
        if (ganz.contains(call))
            return ganz.value(call);
        // Shortens from the right, so the longest prefix is met first; the loop ends before the
        // empty text. EF6A ends at the prefix EF6, not at the whole call EF6.
        for (qsizetype n = call.size(); n > 0; --n)
            if (prefixe.contains(call.left(n)))
                return prefixe.value(call.left(n));
        // The same empty value that angabe() returns for a failed search, so a miss on both sides
        // counts as agreement.
        return Angabe();
    }
};

class CountryFileTest : public PrefixTest
{
protected:
    // Builds the prefix data and the reference from the same cty.dat, before a test opens its
    // TdbPrefix. A failed assertion here, also one inside lies(), keeps GoogleTest from running
    // the test body.
    void SetUp() override
    {
        PrefixTest::SetUp();
        const QString cty = fixture(QStringLiteral("../../resources/prefix/cty.dat"));
        QString fehler;
        ASSERT_TRUE(qdprefix::erstellePrefixDaten(dir.path(), cty, fehler)) << fehler.toStdString();
        ref.lies(cty);
        oPrefix->GlobPrefixMenue = false;
    }

    // The calls whose answer or record differ between the in-memory look-up and the general
    // steps (a special-prefix object passed in).
    QStringList ungleichAllgemein(const QStringList &calls) const
    {
        // Separate objects, because each keeps the record of its last search and both records are
        // compared afterwards.
        TdbPrefix p(ePrefix, eTreiberSQLite);
        TdbPrefix allgemein(ePrefix, eTreiberSQLite), sonder(ePrefixSpecial, eTreiberSQLite);
        QStringList ungleich;
        for (const QString &c : calls) {
            bool mm = false;
            const uint8_t r = allgemein.FindePrefix(c, heute, nullptr, mm, nullptr, &sonder, true);
            // Comparing the bytes of the records also covers fields that angabe() does not read.
            if (r != p.FindePrefix(c, heute) ||
                bytes(allgemein.GetRecPrefix()) != bytes(p.GetRecPrefix()))
                ungleich << c;
        }
        return ungleich;
    }

    Angabe angabe(TdbPrefix &p, const QString &call) const
    {
        // The record is read only after a hit; p serves many calls in a row.
        if (p.FindePrefix(call, heute) != TdbPrefix::kGefunden)
            return Angabe();
        return Angabe{p.Country(), p.WAZ(), p.ITU(), p.Continent()};
    }

    Referenz ref;
    // Taken once per fixture, so all searches of a test use the same day even when it runs past
    // midnight UTC.
    const int32_t heute = oDates().TodayUTC();
};

TEST_F(CountryFileTest, EveryWholeCallAndPrefixResolvesAsTheFileSays)
{
    // Distinct texts: some whole calls are listed twice.
    ASSERT_EQ(ref.ganzeCalls.size(), 20808);
    // Both counts belong to the present cty.dat and have to be changed together with it.
    ASSERT_EQ(ref.prefixListe.size(), 7541);
    // Every whole call; every prefix on its own and made into a call.
    QStringList calls = ref.ganzeCalls;
    for (const QString &p : std::as_const(ref.prefixListe)) {
        calls << p;
        // A digit is added where the prefix has none at its end: EF6 becomes EF6XYZ, DL becomes
        // DL1XY. With the bare prefixes this makes 20808 + 2 * 7541 = 35890 calls.
        calls << p + (p.back().isDigit() ? QStringLiteral("XYZ") : QStringLiteral("1XY"));
    }
    TdbPrefix p(ePrefix, eTreiberSQLite);
    QStringList abweichend;
    for (const QString &c : std::as_const(calls)) {
        const Angabe erwartet = ref.loese(c);
        const Angabe unser = angabe(p, c);
        if (!(unser == erwartet)) {
            std::ostringstream o;
            o << qPrintable(c) << ": file " << erwartet << " / here " << unser;
            // Collected instead of asserted one by one, so that a broad failure prints 20 examples
            // and not thousands of messages.
            abweichend << QString::fromStdString(o.str());
        }
    }
    // The same look-up through the general steps must leave the same record.
    const QStringList ungleich = ungleichAllgemein(calls);
    std::printf("%lld calls, %lld differ from the file\n", static_cast<long long>(calls.size()),
                static_cast<long long>(abweichend.size()));
    EXPECT_TRUE(abweichend.isEmpty()) << abweichend.mid(0, 20).join("\n").toStdString();
    EXPECT_TRUE(ungleich.isEmpty()) << ungleich.mid(0, 20).join(" ").toStdString();
}

// Calls longer than every prefix, with a "/" where the shortening starts, and calls that
// nothing fits: the in-memory look-up leaves the answer and record of the general steps.
TEST_F(CountryFileTest, LongCallsSlashesAndMissesMatchTheGeneralSteps)
{
    QStringList calls = {"QQ1ABCDEFGH", "Q/Q/Q/Q/Q", "//////////", "/DL1ABCDEF", "DL//////"};
    for (qsizetype i = 0; i < ref.prefixListe.size(); i += 5) {
        const QString &p = ref.prefixListe[i];
        // Five added digits make f at least six characters long, so both cuts below are full. For
        // DL they give DL111/PABCDE and DL1111/QRP, with the slash behind the fifth and the sixth
        // character.
        const QString f = p + QStringLiteral("11111");
        calls << f.left(5) + QStringLiteral("/PABCDE") << f.left(6) + QStringLiteral("/QRP")
              << p + QStringLiteral("/ABCDEFGH") << QStringLiteral("ABCDEFGH/") + p;
    }
    for (qsizetype i = 0; i < ref.ganzeCalls.size(); i += 50)
        calls << ref.ganzeCalls[i] + QStringLiteral("/P") << ref.ganzeCalls[i] + QStringLiteral("XYZ");
    const QStringList ungleich = ungleichAllgemein(calls);
    EXPECT_TRUE(ungleich.isEmpty()) << ungleich.mid(0, 20).join(" ").toStdString();
}

TEST_F(CountryFileTest, TestCallsOfTheReadme)
{
    const struct
    {
        const char *call;
        Angabe erwartet;
    } faelle[] = {
        {"OR4TN", {"Antarctica", "38", "67", "SA"}},
        {"MR6TMS", {"Scotland", "14", "27", "EU"}},
        {"LW7DQQ/Y", {"Argentina", "13", "16", "SA"}},
        {"UI9XA", {"European Russia", "17", "20", "EU"}},
        {"ZS85SARL", {"South Africa", "38", "57", "AF"}},
    };
    TdbPrefix p(ePrefix, eTreiberSQLite);
    for (const auto &f : faelle) {
        EXPECT_EQ(angabe(p, QString::fromLatin1(f.call)), f.erwartet) << f.call;
        // The reference has to give the written answer too, which guards against both sides
        // sharing the same mistake.
        EXPECT_EQ(ref.loese(QString::fromLatin1(f.call)), f.erwartet) << f.call;
    }
    // The prefix field shows the prefix of a whole call too long for it.
    ASSERT_EQ(p.FindePrefix(QStringLiteral("ZS85SARL"), heute), 0);
    EXPECT_EQ(p.Prefix(), QStringLiteral("ZS85"));
    EXPECT_EQ(p.DXCC(), QStringLiteral("ZS"));
    EXPECT_EQ(p.ADIFNr(), 462);
}

// Every text the file lists both as a whole call and as a prefix: the whole call decides for
// the text itself, the prefix for the text with one more letter.
TEST_F(CountryFileTest, TextsThatAreWholeCallAndPrefix)
{
    const struct
    {
        const char *text;
        Angabe ganz, prefix;
    } faelle[] = {
        {"EF6", {"Spain", "14", "37", "EU"}, {"Balearic Islands", "14", "37", "EU"}},
        {"RA9J", {"Asiatic Russia", "17", "21", "AS"}, {"Asiatic Russia", "17", "20", "AS"}},
        {"RC4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"RC9J", {"Asiatic Russia", "17", "21", "AS"}, {"Asiatic Russia", "17", "20", "AS"}},
        {"RJ4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"RM4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"RT9J", {"Asiatic Russia", "17", "21", "AS"}, {"Asiatic Russia", "17", "20", "AS"}},
        {"RU4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"UA4H", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"UA8J", {"Asiatic Russia", "17", "21", "AS"}, {"Asiatic Russia", "17", "20", "AS"}},
        {"UC4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"UG4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"UI4I", {"European Russia", "16", "29", "EU"}, {"European Russia", "16", "30", "EU"}},
        {"WH7K", {"Hawaii", "31", "61", "OC"}, {"Kure Island", "31", "61", "OC"}},
    };
    QStringList inDerDatei;
    for (const QString &t : std::as_const(ref.ganzeCalls))
        if (ref.prefixe.contains(t))
            inDerDatei << t;
    // Only the list from the file is sorted, so the rows of the table must stay in ascending
    // order. A text newly listed both ways in the file fails here until it gets a row.
    inDerDatei.sort();
    QStringList inDerTabelle;
    for (const auto &f : faelle)
        inDerTabelle << QString::fromLatin1(f.text);
    EXPECT_EQ(inDerTabelle, inDerDatei);

    TdbPrefix p(ePrefix, eTreiberSQLite);
    for (const auto &f : faelle) {
        const QString x = QString::fromLatin1(f.text);
        EXPECT_EQ(ref.loese(x), f.ganz) << f.text;
        EXPECT_EQ(angabe(p, x), f.ganz) << f.text;
        // EF6 itself is Spain, but EF6A and EF6Z fall to the prefix and are Balearic Islands.
        for (const char *mehr : {"A", "Z"}) {
            EXPECT_EQ(ref.loese(x + mehr), f.prefix) << f.text << mehr;
            EXPECT_EQ(angabe(p, x + mehr), f.prefix) << f.text << mehr;
        }
    }
}

} // namespace

} // namespace countryfile_test
