// The look-up against the public country file: its own rule (a listed whole call first, else
// the longest listed prefix) must give the same entity as the prefix table made from it.
#include "prefixfixtur.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cstdio>

namespace countryfile_test {

using namespace qdtest;

namespace {

class CountryFileTest : public PrefixTest
{
};

struct Referenz
{
    QHash<QString, QString> ganz, prefixe; // call or prefix -> entity name
    QStringList ganzeCalls, prefixListe;   // in file order

    void lies(const QString &datei)
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
        const QString text = QString::fromLatin1(f.readAll());
        for (const QString &block : text.split(QLatin1Char(';'))) {
            const QStringList k = block.split(QLatin1Char(':'));
            if (k.size() < 9)
                continue;
            const QString name = k[0].trimmed().left(30);
            QString liste = k.mid(8).join(QLatin1Char(':'));
            liste.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
            for (QString t : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                t = t.trimmed();
                const qsizetype ende = t.indexOf(QRegularExpression(QStringLiteral("[(\\[<{~]")));
                if (ende >= 0)
                    t.truncate(ende);
                const bool istGanz = t.startsWith(QLatin1Char('='));
                if (istGanz)
                    t.remove(0, 1);
                if (t.isEmpty())
                    continue;
                QHash<QString, QString> &h = istGanz ? ganz : prefixe;
                if (!h.contains(t)) {
                    h.insert(t, name);
                    (istGanz ? ganzeCalls : prefixListe) << t;
                }
            }
        }
    }

    QString entitaet(const QString &call) const
    {
        if (ganz.contains(call))
            return ganz.value(call);
        for (qsizetype n = call.size(); n > 0; --n)
            if (prefixe.contains(call.left(n)))
                return prefixe.value(call.left(n));
        return QString();
    }
};

TEST_F(CountryFileTest, LookUpAgreesWithTheCountryFile)
{
    const QString cty = fixture(QStringLiteral("../../resources/prefix/cty.dat"));
    QString fehler;
    ASSERT_TRUE(qdprefix::erstellePrefixDaten(dir.path(), cty, fehler)) << fehler.toStdString();
    Referenz ref;
    ref.lies(cty);
    ASSERT_GT(ref.ganzeCalls.size(), 20000);
    ASSERT_GT(ref.prefixListe.size(), 7000);

    // Every fifth whole call and every fourth prefix, the prefix made into a call.
    QStringList calls;
    for (qsizetype i = 0; i < ref.ganzeCalls.size(); i += 5)
        calls << ref.ganzeCalls[i];
    for (qsizetype i = 0; i < ref.prefixListe.size(); i += 4) {
        const QString &p = ref.prefixListe[i];
        calls << p + (p.back().isDigit() ? QStringLiteral("XYZ") : QStringLiteral("1XY"));
    }

    oPrefix->GlobPrefixMenue = false;
    TdbPrefix p(ePrefix, eTreiberSQLite);
    const int32_t heute = oDates().TodayUTC();
    int gleich = 0, zuLang = 0;
    QStringList abweichend;
    for (const QString &c : calls) {
        const QString erwartet = ref.entitaet(c);
        const bool gefunden = p.FindePrefix(c, heute) == TdbPrefix::kGefunden;
        const QString unser = gefunden ? p.Country() : QString();
        if (unser == erwartet) {
            ++gleich;
            continue;
        }
        // A whole call longer than a prefix field is not in the table; its prefix decides.
        if (ref.ganz.contains(c) && c.size() > 6) {
            ++zuLang;
            if (zuLang <= 10)
                std::printf("  left out: %-12s file: %-26s here: %s\n", qPrintable(c),
                            qPrintable(erwartet), qPrintable(unser));
            continue;
        }
        abweichend << c + ": " + erwartet + " / " + unser;
    }
    std::printf("%lld calls: %d equal, %d whole calls longer than 6 characters differ, %lld "
                "others differ\n",
                static_cast<long long>(calls.size()), gleich, zuLang,
                static_cast<long long>(abweichend.size()));
    EXPECT_GT(calls.size(), 5000);
    EXPECT_TRUE(abweichend.isEmpty()) << abweichend.mid(0, 20).join("\n").toStdString();
}

} // namespace

} // namespace countryfile_test
