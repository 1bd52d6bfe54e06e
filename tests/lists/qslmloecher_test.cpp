// QSL-Manager > Daten einlesen with a file that is mostly holes: one box that names it as
// damaged, and both lists keep what they held.
#include "listendialoge.h"
#include "listentest.h"

#include "base/Dateidialoge.h"
#include "lists/DatenQSLM.h"

#include <QDir>
#include <QFile>

namespace qslmloecher_test {

using namespace qdtest;

namespace {

// Blows up a valid list file to 64 MiB of mostly zero bytes and imports it over a list that holds
// one known entry. The fixture reads a list back as text, so the test can compare its whole
// content with that entry after the failed import.
class QSLMLoecher : public ListenTest
{
protected:
    // Opens the table anew, so the result is what is stored, as entries like "ALT=ALTMGR" in table
    // order.
    static QStringList inhalt(enumQSLM liste)
    {
        TdbQSLM t(liste, eTreiberSQLite);
        QStringList r;
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.Rufz() + QLatin1Char('=') + t.Manager();
        return r;
    }
};

} // namespace

TEST_F(QSLMLoecher, AListFileOfHolesIsOneBoxAndTheListStays)
{
    for (const enumQSLM liste : {eQSLMListe1, eQSLMListe2}) {
        SCOPED_TRACE(int(liste));
        {
            TdbQSLM t(liste, eTreiberSQLite);
            t.Clear();
            t.SetRufz(QStringLiteral("ALT"));
            t.SetManager(QStringLiteral("ALTMGR"));
            ASSERT_TRUE(t.Add(eDBAddStd));
        }
        const QString datei =
            dir.file(liste == eQSLMListe1 ? QStringLiteral("MGR.DBF") : QStringLiteral("mgr.txt"));
        if (liste == eQSLMListe1)
            ASSERT_TRUE(QFile::copy(QStringLiteral(QD_FIXTURES_DIR "/lists/MGR.DBF"), datei));
        else
            dir.writeFile(QStringLiteral("mgr.txt"), "DK1AB       DL2CD\r\nOE3XY       OE9ZZ\r\n");
        {
            // Growing a file with resize fills the new part with zeros, so the valid records stay
            // in front and the holes follow up to 67,108,864 bytes. The block closes the file
            // before the import opens it.
            QFile f(datei);
            ASSERT_TRUE(f.resize(int64_t(64) << 20));
        }
        // The lambda refers to the local path, so it is taken out again below before the path goes
        // out of scope.
        FileShellOperations::setFileChooser([&](FileChoice &c) {
            c.fileName = datei;
            return true;
        });
        ListenDialoge d;

        EXPECT_TRUE(liste == eQSLMListe1 ? oDatenQSLMFkt().Import() : oDatenQSLMonFkt().Import());

        FileShellOperations::setFileChooser({});
        const QString alle = d.meldungen.join(QLatin1Char('\n'));
        ASSERT_FALSE(d.meldungen.isEmpty());
        EXPECT_TRUE(d.meldungen.last().contains(QStringLiteral("ist beschädigt")) &&
                    d.meldungen.last().contains(QDir::toNativeSeparators(datei)))
            << alle.toStdString();
        // The boxes are joined by line breaks, so this finds a success text at the end of any box
        // but the last, which was checked above.
        EXPECT_FALSE(alle.contains(QStringLiteral("eingelesen\n"))) << alle.toStdString();
        EXPECT_EQ(inhalt(liste), QStringList{"ALT=ALTMGR"});
    }
}

} // namespace qslmloecher_test
