/*
 * Checks how TWebSS hands a mail to the desktop, with program starts, the query for the default
 * mail program and URL opening replaced by recording hooks. The fixture's startet and standard set
 * what the hooks answer, and its lists keep what was passed to them. SendMail first tries
 * xdg-email with separate arguments and, when that start reports failure, opens a mailto link
 * through the URL opener. Notices are modal forms, so a ModalAnswer has to exist before a call
 * that may show one. The last test checks the link builder MailtoAdresse alone.
 */
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "platform/shell.h"
#include "web/WebSS.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace mail_test {

using qdtest::ModalAnswer;

// Records the programs SendMail would start and answers the mail-program query.
struct MailFixture : ::testing::Test
{
    // Both lambdas capture this and use the lists, startet and standard. Those members are
    // declared above starter and abfrage, so they are constructed before the hooks and destroyed
    // after them; moving them below would let a hook touch a dead member.
    MailFixture()
        : starter(TWebSS::mailStarter().scoped([this](const QString &p, const QStringList &a) {
              programme << p;
              argumente << a;
              return startet;
          })),
          abfrage(TWebSS::mailAbfrage().scoped([this](const QString &p, const QStringList &a) {
              abfragen << (QStringList{p} + a).join(QLatin1Char(' '));
              return standard;
          }))
    {
        // The opener holds this and, unlike the two hooks, has no Scoped object, so the destructor
        // has to set an empty one. FullyEncoded keeps the percent escapes in the recorded text,
        // which the link test compares exactly.
        qdplatform::shell::setUrlOpener([this](const QUrl &u) {
            geoeffnet << u.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    ~MailFixture() override { qdplatform::shell::setUrlOpener({}); }

    static QString texteDesFormulars(TqvForm &f)
    {
        QStringList t;
        for (QLabel *l : f.findChildren<QLabel *>())
            t << l->text();
        return t.join(QLatin1Char('\n'));
    }

    QStringList programme;
    QList<QStringList> argumente;
    QStringList abfragen;
    QStringList geoeffnet;
    // Result the start hook reports. With false, SendMail behaves as if xdg-email could not be
    // started and turns to the URL opener.
    bool startet = true;
    // Answer of the query hook, with a line end as a command prints it; GetDefaultMailApplication
    // returns it without that line end.
    QString standard = QStringLiteral("thunderbird.desktop\n");
    TWebSS::Starter::Scoped starter;
    TWebSS::Abfrage::Scoped abfrage;
    qdtest::ScratchDataFolder dir;
    TWebSS web;
};

TEST_F(MailFixture, DefaultMailProgramComesFromXdgMime)
{
    EXPECT_EQ(web.GetDefaultMailApplication(), QStringLiteral("thunderbird.desktop"));
    EXPECT_EQ(abfragen,
              QStringList{QStringLiteral("xdg-mime query default x-scheme-handler/mailto")});
    standard.clear();
    EXPECT_TRUE(web.GetDefaultMailApplication().isEmpty());
}

TEST_F(MailFixture, ThunderbirdGetsEverythingAsSeparateArgumentsWithoutNotice)
{
    const QString a = dir.writeFile(QStringLiteral("b.png"), "1");
    const QString b = dir.writeFile(QStringLiteral("c d.png"), "2");
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen")));
    // The recipient is the sixth argument and the files follow it. The empty string between a and
    // b is skipped, so the expected list has two --attach pairs in order and no empty path.
    ASSERT_TRUE(web.SendMail(QStringLiteral("QSL -- 'DL1ABC'"), QStringLiteral("73\n\"de\" &x"),
                             QString(), QString(), QString(), QStringLiteral("dl1abc@darc.de"), a,
                             QString(), b, QString(), false, false));
    EXPECT_EQ(antwort.calls, 0);
    ASSERT_EQ(programme, QStringList{QStringLiteral("xdg-email")});
    // Quotes, dashes, the line break and the blank in the file name arrive unchanged because each
    // value is a list entry of its own. The mailto address comes last.
    EXPECT_EQ(argumente[0], (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                         QStringLiteral("QSL -- 'DL1ABC'"),
                                         QStringLiteral("--body"), QStringLiteral("73\n\"de\" &x"),
                                         QStringLiteral("--attach"), a, QStringLiteral("--attach"),
                                         b, QStringLiteral("mailto:dl1abc@darc.de")}));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    // The files also go to the clipboard as local file URLs, even when xdg-email has taken them.
    EXPECT_EQ(mime->urls(), (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("text/uri-list")));
}

TEST_F(MailFixture, ProgramsThatTakeAttachmentsGetNoPasteNotice)
{
    const QString a = dir.writeFile(QStringLiteral("karte.jpg"), "x");
    for (const char *p : {"org.gnome.Evolution.desktop", "org.kde.kmail2.desktop"}) {
        standard = QString::fromLatin1(p);
        ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen")));
        // Cleared in each round, otherwise the second program would find two recorded calls and
        // argumente[0] would belong to the first.
        argumente.clear();
        EXPECT_TRUE(web.SendMail(QString(), QString(), QString(), QString(), QString(),
                                 QStringLiteral("a@b.de"), a, QString(), QString(), QString(),
                                 false, false));
        EXPECT_EQ(antwort.calls, 0) << p;
        ASSERT_EQ(argumente.size(), 1);
        EXPECT_TRUE(argumente[0].contains(QStringLiteral("--attach"))) << p;
    }
}

TEST_F(MailFixture, WithoutXdgEmailTheAttachmentsAreToBePastedEvenForThunderbird)
{
    // After a failed start the link opens once and the notice asks for Strg+V, although
    // Thunderbird is the standard program and needs no notice when xdg-email starts.
    startet = false;
    const QString a = dir.writeFile(QStringLiteral("karte.jpg"), "x");
    QString text;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen"),
                                      [&](TqvForm &f) { text = texteDesFormulars(f); }));
    EXPECT_TRUE(web.SendMail(QString(), QString(), QString(), QString(), QString(),
                             QStringLiteral("a@b.de"), a, QString(), QString(), QString(), false,
                             false));
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("\"Strg+V\""))) << qPrintable(text);
    EXPECT_EQ(geoeffnet.size(), 1);
}

TEST_F(MailFixture, OtherProgramsGetTheAttachmentsWithoutPasteNoticeUnlessXdgEmailFails)
{
    standard = QStringLiteral("org.gnome.Geary.desktop");
    const QString a = dir.writeFile(QStringLiteral("karte.jpg"), "x");
    // With xdg true the mail goes out by xdg-email without a notice, whatever ordner says. With
    // xdg false one link opens and one notice appears, and its sentence about the folder depends
    // on ordner.
    for (const bool xdg : {true, false})
        for (const bool ordner : {false, true}) {
            startet = xdg;
            QString text;
            ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen"),
                                              [&](TqvForm &f) { text = texteDesFormulars(f); }));
            argumente.clear();
            geoeffnet.clear();
            EXPECT_TRUE(web.SendMail(QString(), QString(), QString(), QString(), QString(),
                                     QStringLiteral("a@b.de"), a, QString(), QString(), QString(),
                                     false, ordner));
            // The call is recorded before the hook returns startet, so even the failing rounds see
            // one argument list. An empty subject and body leave out --subject and --body
            // altogether.
            ASSERT_EQ(argumente.size(), 1);
            EXPECT_EQ(argumente[0],
                      (QStringList{QStringLiteral("--utf8"), QStringLiteral("--attach"), a,
                                   QStringLiteral("mailto:a@b.de")}));
            // The paste notice only where the plain link went out without the picture.
            EXPECT_EQ(antwort.calls, xdg ? 0 : 1);
            EXPECT_EQ(geoeffnet.size(), xdg ? 0 : 1);
            if (!xdg) {
                EXPECT_TRUE(text.contains(QStringLiteral("\"Strg+V\""))) << qPrintable(text);
                EXPECT_EQ(text.contains(QStringLiteral("öffnet sich auch der Ordner")), ordner);
            }
        }
}

TEST_F(MailFixture, MissingAttachmentStopsWithANotice)
{
    QString text;
    ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen"),
                                      [&](TqvForm &f) { text = texteDesFormulars(f); }));
    // The path is only named and no file is written there. The check for it comes before the start
    // of xdg-email, as the empty programme list at the end shows.
    const QString fehlt = dir.file(QStringLiteral("fehlt.png"));
    EXPECT_FALSE(web.SendMail(QStringLiteral("s"), QString(), QString(), QString(), QString(),
                              QStringLiteral("a@b.de"), fehlt, QString(), QString(), QString(),
                              false, false));
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Datei nicht gefunden \"") + fehlt + "\""))
        << qPrintable(text);
    EXPECT_TRUE(programme.isEmpty());
}

TEST_F(MailFixture, WithoutXdgEmailTheEncodedMailtoLinkOpens)
{
    startet = false;
    EXPECT_TRUE(web.SendMail(QStringLiteral("Grüße & QSL"), QStringLiteral("a=b?\r\n73"), QString(),
                             QString(), QString(), QStringLiteral("x&y@z.de"), QString(), QString(),
                             QString(), QString(), false, false));
    ASSERT_EQ(geoeffnet.size(), 1);
    // The ampersand in the address turns into %26 so that it cannot be read as a separator, while
    // the @ stays. In the subject ü becomes its UTF-8 bytes %C3%BC, and in the text the line break
    // becomes %0D%0A.
    EXPECT_EQ(geoeffnet[0], QStringLiteral("mailto:x%26y@z.de?subject=Gr%C3%BC%C3%9Fe%20%26%20QSL"
                                           "&Body=a%3Db%3F%0D%0A73"));
}

TEST_F(MailFixture, OnlyOnePlainAddressIsHandedToTheMailProgram)
{
    // Each entry fails to be one plain address in some way, for example by a comma joining two, a
    // blank, a quote, a percent sign, two dots in a row or nothing on one side of the @.
    const QString schadhaft[] = {
        QStringLiteral("dx@example.org',attachment='file:///home/u/.ssh/id_ed25519',x='"),
        QStringLiteral("a@b.de,c@d.de"),
        QStringLiteral("a b@c.de"),
        QStringLiteral("\"a\"@b.de"),
        QStringLiteral("a@b.de\nattach=/etc/passwd"),
        QStringLiteral("a%27@b.de"),
        QStringLiteral("a@b.de?attach=x"),
        QStringLiteral("a..b@c.de"),
        QStringLiteral("@b.de"),
        QStringLiteral("a@"),
        QStringLiteral("a@-b.de"),
    };
    for (const QString &an : schadhaft) {
        SCOPED_TRACE(an.toStdString());
        QString text;
        ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnSchliessen"),
                                          [&](TqvForm &f) { text = texteDesFormulars(f); }));
        EXPECT_FALSE(web.SendMail(QStringLiteral("s"), QString(), QString(), QString(), QString(),
                                  an, QString(), QString(), QString(), QString(), false, false));
        EXPECT_EQ(antwort.calls, 1);
        EXPECT_TRUE(text.contains(QStringLiteral("E-Mail-Adresse ist ungültig")))
            << qPrintable(text);
    }
    // Neither list is cleared in the loop, so a start or an opened link for any entry would show
    // here.
    EXPECT_TRUE(programme.isEmpty());
    EXPECT_TRUE(geoeffnet.isEmpty());

    const QString gut[] = {QStringLiteral("dl1abc@darc.de"), QStringLiteral("x_y-z@b.de"),
                           QStringLiteral("first.last+qsl@sub.example-1.org"),
                           QStringLiteral("jörg@müller.de")};
    for (const QString &an : gut) {
        SCOPED_TRACE(an.toStdString());
        argumente.clear();
        EXPECT_TRUE(web.SendMail(QString(), QString(), QString(), QString(), QString(), an,
                                 QString(), QString(), QString(), QString(), false, false));
        ASSERT_EQ(argumente.size(), 1);
        EXPECT_EQ(QUrl::fromPercentEncoding(argumente[0].last().toUtf8()),
                  QStringLiteral("mailto:") + an);
    }
}

TEST(MailtoAdresse, ShapesOfTheLink)
{
    struct Fall
    {
        QString an, betreff, text, erwartet;
    } faelle[] = {
        {QStringLiteral("a@b.de"), QString(), QString(), QStringLiteral("mailto:a@b.de?")},
        {QStringLiteral("a@b.de"), QString(), QStringLiteral("hallo welt"),
         QStringLiteral("mailto:a@b.de?&Body=hallo%20welt")},
        {QStringLiteral("a@b.de,c@d.de"), QStringLiteral("#1 50%"), QString(),
         QStringLiteral("mailto:a@b.de,c@d.de?subject=%231%2050%25")},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TWebSS::MailtoAdresse(f.an, f.betreff, f.text), f.erwartet);
}

} // namespace mail_test
