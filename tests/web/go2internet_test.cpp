/*
 * Checks which addresses the two Go2Internet calls hand on to the shell's URL opener, and in what
 * form. A recorder takes the opener's place for the length of a test, so nothing is really opened
 * and the return value can be compared with the recorded list. The first test feeds a table of
 * typed addresses, the second real files in a scratch folder.
 */
#include "support/scratch.h"
#include "base/BaseHooks.h"
#include "platform/shell.h"
#include "web/WebSS.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

namespace go2internet_test {

struct Geoeffnet
{
    Geoeffnet()
    {
        // The lambda holds this, so the destructor has to take the opener out again before urls
        // goes away.
        qdplatform::shell::setUrlOpener([this](const QUrl &u) {
            // Returning true reports the address as opened, so a false from Go2Internet in these
            // tests is its own refusal.
            urls << u.toString();
            return true;
        });
    }
    ~Geoeffnet() { qdplatform::shell::setUrlOpener({}); }
    QStringList urls;
};

TEST(Go2Internet, OnlyABareAddressBecomesAMailtoLink)
{
    struct Fall
    {
        QString ein;
        QString erwartet; // empty: refused
    } faelle[] = {
        {QStringLiteral("dl1abc@darc.de"), QStringLiteral("mailto:dl1abc@darc.de")},
        {QStringLiteral("  dl1abc@darc.de "), QStringLiteral("mailto:dl1abc@darc.de")},
        {QStringLiteral("MailTo:dl1abc@darc.de"), QStringLiteral("mailto:dl1abc@darc.de")},
        {QStringLiteral("https://www.qrz.com/db/DL1ABC@x"),
         QStringLiteral("https://www.qrz.com/db/DL1ABC@x")},
        {QStringLiteral("www.example.org/~user@home"),
         QStringLiteral("http://www.example.org/~user@home")},
        {QStringLiteral("ftp://user@example.org/x"), QString()},
        {QStringLiteral("https://www.darc.de/DLØABC"),
         QStringLiteral("https://www.darc.de/DL0ABC")},
        {QStringLiteral("DLØABC@darc.de"), QStringLiteral("mailto:DL0ABC@darc.de")},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("smb://server/share"), QString()},
        {QString(), QString()},
    };
    for (const Fall &f : faelle) {
        // A fresh recorder for each row keeps the list at exactly one address or none.
        Geoeffnet g;
        EXPECT_EQ(qdbase::Go2Internet(f.ein), !f.erwartet.isEmpty()) << qPrintable(f.ein);
        EXPECT_EQ(g.urls, f.erwartet.isEmpty() ? QStringList() : QStringList{f.erwartet})
            << qPrintable(f.ein);
    }
}

TEST(Go2Internet, LocalFilesOpenWithTheViewerAndAreNeverRun)
{
    qdtest::ScratchDataFolder dir;
    const QString pdf = dir.writeFile(QStringLiteral("karte.pdf"), "%PDF");
    const QString skript = dir.writeFile(QStringLiteral("start.sh"), "#!/bin/sh\n");
    // The execute bit makes this a script that could really be started.
    QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Geoeffnet g;
    EXPECT_TRUE(oWebSS().Go2Internet(pdf));
    EXPECT_TRUE(oWebSS().Go2Internet(QUrl::fromLocalFile(dir.path()).toString()));
    EXPECT_FALSE(oWebSS().Go2Internet(skript));
    EXPECT_FALSE(oWebSS().Go2Internet(dir.file(QStringLiteral("fehlt.pdf"))));
    // Joining both addresses in call order also proves that the two refused calls left nothing in
    // the list.
    const QString erwartet = QUrl::fromLocalFile(pdf).toString() + QLatin1Char(' ') +
                             QUrl::fromLocalFile(dir.path()).toString();
    EXPECT_EQ(g.urls.join(QLatin1Char(' ')), erwartet)
        << qPrintable(g.urls.join(QLatin1Char(' '))) << " / " << qPrintable(erwartet);
}

} // namespace go2internet_test
