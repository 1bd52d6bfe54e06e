// The e-mail QSL step: message macros and the table block, kept-copy names, the address file,
// and whole cards handed to a stand-in mail program found on PATH.
#include "print/EMailQSL.h"
#include "label/formats/LabelDruckLauf.h"
#include "label/formats/DruckLauf.h"
#include "print/LabelListeGedrucktForm.h"

#include "label/formats/entwurf_fixture.h"
#include "platform/MailStarter.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "web/WebSS.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace emailqsl_test {

using namespace qdtest;

namespace {

// Splits at CRLF, the line end of the address file. A file that cannot be opened gives an empty
// list, so a size check fails instead of the test reading past the end.
QStringList dateiZeilen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList z = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The CRLF that closes the last line leaves an empty piece behind it, which must not count as
    // a line.
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Stands in for the QSO's fields. An unknown number comes back in brackets, so the result shows
// which number the macro parser read, such as [42] for Eig.Loc(42).
QString felder(int f)
{
    switch (f) {
    case 1:
        return QStringLiteral("01.03.2024");
    case 2:
        return QStringLiteral("DL1ABC");
    case 17:
        return QStringLiteral("20m");
    default:
        return QStringLiteral("[%1]").arg(f);
    }
}

} // namespace

TEST(EMailText, FieldMacrosAreReplacedOrDropped)
{
    // A macro needs both the quoted opening and the closing mark. With both present but no usable
    // field number (three digits, none, or no parentheses) it vanishes from the text. Without one
    // of them the text stays as written, and so do parentheses outside a macro.
    const struct
    {
        const char *notiz, *erwartet;
    } faelle[] = {
        {"Hallo <\"Call(2)\">!", "Hallo DL1ABC!"},
        {"a<\"Datum(1)\">b<\"Band(17)\">c", "a01.03.2024b20mc"},
        {"weg:<\"Zu lang(123)\">.", "weg:."},
        {"weg:<\"Leer()\">.", "weg:."},
        {"weg:<\"Ohne Nummer\">.", "weg:."},
        {"Eig.(Loc) <\"Eig.Loc(42)\">", "Eig.(Loc) [42]"},
        {"offen <\"Call(2)", "offen <\"Call(2)"},
        {"kein Makro <Call(2)>", "kein Makro <Call(2)>"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(qdprint::ErsetzeFeldMakros(QString::fromUtf8(f.notiz), felder),
                  QString::fromUtf8(f.erwartet))
            << f.notiz;
}

TEST(EMailText, TableBlockRepeatsItsRowPerRecordOfTheCard)
{
    // Each value names its record and field, so the result shows where a macro was read. Field f
    // lies at index f - 1: DL1AA/17 is index 16 of the first record.
    qdprint::TKartenWerte w;
    for (const char *call : {"DL1AA", "DL2BB"}) {
        QStringList satz;
        for (int f = 1; f <= 100; ++f)
            satz << QStringLiteral("%1/%2").arg(call).arg(f);
        w.Saetze.push_back(satz);
    }
    // The same macro has two sources: outside the block it takes the field function's value, here
    // DL1ABC, and inside it the value of the current record.
    const QString notiz = QStringLiteral("Für <\"Call(2)\">:\r\n<TABELLE_START>\r\n"
                                         "Band <\"Band(17)\">\r\n<TABELLE_ENDE>\r\nvy 73 "
                                         "<\"Call(2)\">");
    // The row is the text between the markers including its own line breaks, and one more CRLF
    // follows each repetition. That explains the runs of empty lines around the two Band rows.
    EXPECT_EQ(qdprint::ErweitereEMailText(notiz, felder, w),
              QStringLiteral("Für DL1ABC:\r\n\r\nBand DL1AA/17\r\n\r\n\r\nBand DL2BB/17\r\n\r\n"
                             "\r\nvy 73 DL1ABC"));
    // Without an end marker the rest is the row; without records no row.
    EXPECT_EQ(
        qdprint::ErweitereEMailText(QStringLiteral("A<TABELLE_START>R<\"C(2)\">;"), felder, w),
        QStringLiteral("AR") + QStringLiteral("DL1AA/2;\r\nRDL2BB/2;\r\n"));
    EXPECT_EQ(qdprint::ErweitereEMailText(QStringLiteral("A<TABELLE_START>R<TABELLE_ENDE>B"),
                                          felder, qdprint::TKartenWerte{}),
              QStringLiteral("AB"));
}

TEST(EMailText, TableBlockStopsAtTenRecords)
{
    qdprint::TKartenWerte w;
    // Two records more than the table takes: the rows for 11 and 12 must be missing, with no mark
    // in their place.
    for (int i = 1; i <= 12; ++i) {
        QStringList satz;
        for (int f = 1; f <= 100; ++f)
            satz << QStringLiteral("%1/%2").arg(i).arg(f);
        w.Saetze.push_back(satz);
    }
    QString erwartet = QStringLiteral("X");
    for (int i = 1; i <= 10; ++i)
        erwartet += QStringLiteral("%1/2\r\n").arg(i);
    EXPECT_EQ(qdprint::ErweitereEMailText(
                  QStringLiteral("X<TABELLE_START><\"c(2)\"><TABELLE_ENDE>"), felder, w),
              erwartet);
}

TEST(EMailKopie, NameFollowsPictureCallDateTimeBandAndMode)
{
    // The picture's own folder is dropped, while its base name and extension frame the new name.
    // Date and time join to 202403011205, year first, so 01.03.2024 and 12:05 lose their
    // separators.
    EXPECT_EQ(qdprint::EMailKopieName(QStringLiteral("/d/EMailQSL/"),
                                      QStringLiteral("/tmp/x/qsl1.jpg"), QStringLiteral("DL1ABC"),
                                      QStringLiteral("01.03.2024"), QStringLiteral("12:05"),
                                      QStringLiteral("20m"), QStringLiteral("SSB")),
              QStringLiteral("/d/EMailQSL/qsl1-DL1ABC-202403011205-20m-SSB.jpg"));
    // The folder comes without its closing slash, which is added. The slash in DL1ABC/P becomes an
    // underscore, as it would otherwise start a subfolder.
    EXPECT_EQ(qdprint::EMailKopieName(QStringLiteral("/d/E"), QStringLiteral("qsl.bmp"),
                                      QStringLiteral("DL1ABC/P"), QStringLiteral("01.03.2024"),
                                      QStringLiteral("12:05"), QStringLiteral("2m"),
                                      QStringLiteral("FM")),
              QStringLiteral("/d/E/qsl-DL1ABC_P-202403011205-2m-FM.bmp"));
}

TEST(EMailKopie, NoPartLeavesTheFolder)
{
    const QString ordner = QStringLiteral("/d/EMailQSL/");
    // Call, band and mode become parts of a file name, so each row puts path separators, parent
    // steps, wildcards or a line break into them.
    const struct
    {
        const char *call, *band, *mode;
    } faelle[] = {
        {"../../etc/passwd", "20m", "SSB"},
        {"A\\B:C", "..", "/"},
        {"..", "../x", "a/../../b"},
        {"OK1\nAB", "*?", "<|>"},
    };
    for (const auto &f : faelle) {
        const QString n =
            qdprint::EMailKopieName(ordner, QStringLiteral("qsl1.jpg"), QString::fromUtf8(f.call),
                                    QStringLiteral("01.03.2024"), QStringLiteral("12:05"),
                                    QString::fromUtf8(f.band), QString::fromUtf8(f.mode));
        const QString datei = n.mid(ordner.size());
        EXPECT_TRUE(n.startsWith(ordner)) << n.toStdString();
        EXPECT_FALSE(datei.contains(QLatin1Char('/'))) << n.toStdString();
        EXPECT_FALSE(datei.contains(QStringLiteral(".."))) << n.toStdString();
        // Cleaning the path changes nothing, so it holds no dot segments and no doubled slashes.
        EXPECT_EQ(QDir::cleanPath(n), n) << n.toStdString();
        // The checks on the start and the extension show that the replaced parts stay between them
        // and displace neither.
        EXPECT_TRUE(datei.startsWith(QStringLiteral("qsl1-"))) << n.toStdString();
        EXPECT_TRUE(datei.endsWith(QStringLiteral(".jpg"))) << n.toStdString();
    }
}

TEST(EMailAdressen, FileIsCreatedLookedUpAndRewrittenPerCall)
{
    const QString pfad =
        QDir(QDir::tempPath())
            .filePath(
                QStringLiteral("emailqsl_adr_%1.txt").arg(QCoreApplication::applicationPid()));
    // Creating the file leaves an existing one as it is, so a leftover from an earlier process
    // with the same id would upset the line counts.
    QFile::remove(pfad);
    ASSERT_TRUE(qdprint::ErzeugeEMailAdressDatei(pfad));
    QStringList z = dateiZeilen(pfad);
    ASSERT_EQ(z.size(), 4);
    for (const QString &s : z)
        EXPECT_TRUE(s.startsWith(QLatin1Char('#')));
    EXPECT_EQ(z[3], QStringLiteral("#Rufzeichen;EMail-Adresse"));

    // An existing file stays as it is.
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Two lines for the same call in different case, with another call between them, on top of the
    // four header lines: seven in all.
    f.write("dl1abc;alt@example.org\r\nDL2XY;xy@example.org\r\nDL1ABC;zweit@example.org\r\n");
    f.close();
    ASSERT_TRUE(qdprint::ErzeugeEMailAdressDatei(pfad));
    EXPECT_EQ(dateiZeilen(pfad).size(), 7);

    // The file side is upper-cased; the first line wins.
    EXPECT_EQ(qdprint::EMailAdresseAusDatei(pfad, QStringLiteral("DL1ABC")),
              QStringLiteral("alt@example.org"));
    EXPECT_EQ(qdprint::EMailAdresseAusDatei(pfad, QStringLiteral("DL9ZZ")), QString());

    // Setting an address removes both DL1ABC lines, whatever their case, and appends the new one
    // at the end: 7 - 2 + 1 = 6. DL2XY thereby moves up to directly behind the header.
    ASSERT_TRUE(qdprint::SetzeEMailAdresse(pfad, QStringLiteral("DL1ABC"),
                                           QStringLiteral("neu@example.org")));
    z = dateiZeilen(pfad);
    ASSERT_EQ(z.size(), 6);
    EXPECT_EQ(z[4], QStringLiteral("DL2XY;xy@example.org"));
    EXPECT_EQ(z[5], QStringLiteral("DL1ABC;neu@example.org"));
    QFile::remove(pfad);
}

TEST(EMailBild, TwoPictureCardIsCutIntoFramedHalves)
{
    QImage karte(1654, 531, QImage::Format_RGB32);
    karte.fill(Qt::white);
    // The cut goes through the middle: 1654 / 2 = 827. The card is plain white, so grey pixels in
    // the halves can come only from the frame.
    const auto [vorn, hinten] = qdprint::TeileKarte(karte);
    EXPECT_EQ(vorn.size(), QSize(827, 531));
    EXPECT_EQ(hinten.size(), QSize(827, 531));
    for (const QImage *b : {&vorn, &hinten}) {
        EXPECT_EQ(QColor(b->pixel(0, 0)), QColor(Qt::gray));
        EXPECT_EQ(QColor(b->pixel(826, 530)), QColor(Qt::gray));
        // A point in the middle of the top edge shows that the frame is a line and not just marked
        // corners.
        EXPECT_EQ(QColor(b->pixel(400, 0)), QColor(Qt::gray));
        EXPECT_EQ(QColor(b->pixel(400, 265)), QColor(Qt::white));
    }
}

namespace {

// A mail program stand-in on PATH: it writes its arguments, each ended by NUL, to a file.
class FakeMailProgramm
{
public:
    // From here until the destructor runs, a mail program looked up on PATH as xdg-email is this
    // script. The object must therefore exist before the step is called.
    explicit FakeMailProgramm(const QString &ordner)
        : ordner_(ordner), ausgabe_(QDir(ordner).filePath(QStringLiteral("argv.bin"))),
          altPath_(qgetenv("PATH"))
    {
        QDir().mkpath(ordner_);
        const QString skript = QDir(ordner_).filePath(QStringLiteral("xdg-email"));
        QFile f(skript);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a temporary name and renames it at the end. The waiting test looks
        // for the final name and so never reads half a list. NUL separates the arguments because a
        // mail body holds spaces and line breaks.
        f.write(QStringLiteral("#!/bin/sh\nout='%1'\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; "
                               "done > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n")
                    .arg(ausgabe_)
                    .toUtf8());
        f.close();
        // Without the execute permission the lookup on PATH would pass the script over.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        // The folder goes in front, so the script is found before an xdg-email installed on the
        // machine.
        qputenv("PATH", ordner_.toUtf8() + ':' + altPath_);
    }
    // PATH belongs to the whole process, so it has to be put back for the tests that follow.
    ~FakeMailProgramm() { qputenv("PATH", altPath_); }

    // The arguments of the last start, waiting for it up to a few seconds.
    QStringList argumente()
    {
        // The script runs as its own process and may not be finished when the launcher returns.
        // The loop looks every 20 ms and gives up after 10 s, and the result is then an empty
        // list.
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(ausgabe_) && t.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(ausgabe_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList a = QString::fromUtf8(f.readAll()).split(QChar(0));
        // Each argument ends in NUL, so the split yields one empty piece too many. Just that one
        // is removed, which keeps an empty last argument intact.
        if (!a.isEmpty() && a.last().isEmpty())
            a.removeLast();
        return a;
    }
    // Does not wait. A test that expects no start has to pause first, or a late script would go
    // unnoticed.
    bool gestartet() const { return QFileInfo::exists(ausgabe_); }

private:
    QString ordner_;
    QString ausgabe_;
    QByteArray altPath_;
};

class EMailSchrittTest : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = dir.path() + "daten/";
        d.DirEMailQSL = dir.path() + "EMailQSL/";
        QDir().mkpath(d.DirDaten);
        TLLogbuch LL;
        // The logbook settings are read into a local object, changed there and written back, so
        // the other settings keep their values.
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(d.DirLogbuch + QStringLiteral("Mail"));
        label->setLL(LL);
        // Type 3 makes two pictures of the card and type 2 makes one. Picture type 0 gives JPEG
        // files and 1 gives BMP, as the file names in the tests show.
        label->setEMailTyp(3);
        label->setEMailBildtyp(0);
        label->setEMailBetreff(QStringLiteral("QSL DL0XX"));
        // The line break, the ampersand and the umlaut are characters that would change if the
        // body were escaped for an address line.
        label->setNotiz(QStringLiteral("Hallo <\"Call(2)\">,\r\nTNX <\"Band(17)\"> & ü"), true);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        liste.Clear();
        liste.LbSet(2, QStringLiteral("OK1AB/P"));
        liste.LbSet(1, QStringLiteral("01.03.2024"));
        liste.LbSet(28, QStringLiteral("12:05"));
        // Stored as 20m, the band appears as "20 m" in the file names and the mail text expected
        // below.
        liste.LbSet(17, QStringLiteral("20m"));
        liste.LbSet(16, QStringLiteral("SSB"));
        liste.LbSet(44, QStringLiteral("1205"));
        ASSERT_TRUE(liste.Add(eDBAddStd, false));
        // A second object reads the record back, so the key is the one the stored list really
        // uses.
        TdbQSO lesen(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(lesen.Erste(eKDatum, eDBLimitAll));
        key = lesen.getHauptKeyStr();
        ASSERT_FALSE(key.isEmpty());
        karte = QImage(1654, 531, QImage::Format_RGB32);
        karte.fill(Qt::white);
        QPainter p(&karte);
        // Blue lies in the left half and red in the right. After the cut at 827 the red area
        // starts at 1000 - 827 = 173, so the point (250, 200) falls into the coloured area of both
        // halves.
        p.fillRect(100, 100, 300, 200, Qt::blue);
        p.fillRect(1000, 100, 300, 200, Qt::red);
    }

    QString adressDatei() const
    {
        return oSetups->getDirs()->DirDaten + QStringLiteral("EMailQSLAdressen.txt");
    }

    // Passes no table records, so a body built here can take its values only from the QSO found by
    // its key.
    bool schritt(const QString &k)
    {
        return qdprint::EMailQSLSchritt(*label, k, &karte, qdprint::TKartenWerte{});
    }

    // Key of the single QSO in the print list. Tests append a letter to it to get a key that
    // matches nothing.
    QString key;
    QImage karte;
    // The default mail program is asked without running xdg-mime.
    TWebSS::Abfrage::Scoped abfrage = TWebSS::mailAbfrage().scoped(
        [](const QString &, const QStringList &) { return QStringLiteral("thunderbird.desktop"); });
    // The calls for which an address was asked, in order. Tests use it to prove that a question
    // came once, twice or not at all.
    QStringList gefragt;
    qdbase::Seam<bool(const QString &, QString &, const QString &)>::Scoped frage =
        qdprint::EMailAdresseAbfrage().scoped(
            [this](const QString &call, QString &a, const QString &) {
                gefragt << call;
                a = QStringLiteral("ok1ab@example.org");
                return true;
            });
};

// Width and height of a JPEG file as djpeg decodes it, and the decoded PPM.
bool djpeg(const QString &datei, QSize &groesse, QByteArray &ppm)
{
    // A separate decoder reads the picture, so the check does not rest on the library that may
    // have written it. A timeout, an error code or another format gives false and leaves the size
    // untouched.
    QProcess p;
    p.start(QStringLiteral("djpeg"), {QStringLiteral("-pnm"), datei});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    ppm = p.readAllStandardOutput();
    // A P6 file starts with text lines: the mark, then width and height. The first 64 bytes are
    // enough for them and spare splitting the binary pixels.
    const QList<QByteArray> kopf = ppm.left(64).split('\n');
    if (kopf.size() < 3 || kopf[0] != "P6")
        return false;
    const QList<QByteArray> wh = kopf[1].split(' ');
    groesse = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    return true;
}

} // namespace

TEST_F(EMailSchrittTest, TwoPictureCardGivesKeptJpegsAndAPreparedMail)
{
    if (QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) not installed";
    FakeMailProgramm mail(dir.path() + "bin");
    // Closes a dialog that should not appear, so the test fails on the call count at its end
    // instead of hanging.
    ModalAnswer antwort([](TqvForm &f) { f.setModalResult(mrOk); });
    ASSERT_TRUE(schritt(key)) << meldungen.join('\n').toStdString();

    // The address was asked for once and stored for the call.
    EXPECT_EQ(gefragt, QStringList{QStringLiteral("OK1AB/P")});
    // The address goes into the file under the full call with its slash. Only the file names
    // replace that slash by an underscore.
    EXPECT_EQ(dateiZeilen(adressDatei()).last(), QStringLiteral("OK1AB/P;ok1ab@example.org"));

    const QString ordner = oSetups->getDirs()->DirEMailQSL;
    const QString vorn = ordner + QStringLiteral("qsl1-OK1AB_P-202403011205-20 m-SSB.jpg");
    const QString hinten = ordner + QStringLiteral("qsl2-OK1AB_P-202403011205-20 m-SSB.jpg");
    ASSERT_TRUE(QFileInfo::exists(vorn)) << QDir(ordner).entryList().join(' ').toStdString();
    ASSERT_TRUE(QFileInfo::exists(hinten));
    // Moved, not copied: nothing is left in the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(oSetups->getDirs()->DirTemp + QStringLiteral("qsl1.jpg")));

    const struct
    {
        QString datei;
        int r, g, b; // colour inside the drawn area
    } bilder[] = {{vorn, 0, 0, 255}, {hinten, 255, 0, 0}};
    for (const auto &b : bilder) {
        QSize s;
        QByteArray ppm;
        ASSERT_TRUE(djpeg(b.datei, s, ppm)) << b.datei.toStdString();
        EXPECT_EQ(s, QSize(827, 531));
        // The pixels fill the end of the file, so their start follows from the size without
        // parsing the header: 827 x 531 x 3 = 1317411 bytes counted from the back.
        const qsizetype daten = ppm.size() - qsizetype(s.width()) * s.height() * 3;
        const auto px = [&](int x, int y) {
            const qsizetype o = daten + (qsizetype(y) * s.width() + x) * 3;
            return QColor(uchar(ppm[o]), uchar(ppm[o + 1]), uchar(ppm[o + 2]));
        };
        // A grey frame along the edge, the card's colours inside.
        for (const QPoint &rand : {QPoint(0, 0), QPoint(826, 530), QPoint(400, 0)}) {
            const QColor c = px(rand.x(), rand.y());
            // JPEG is lossy and blurs the thin frame with the white next to it, so the grey of
            // about 160 gets a wide tolerance.
            EXPECT_NEAR(c.red(), 160, 30) << rand.x();
            EXPECT_NEAR(c.blue(), 160, 30) << rand.x();
        }
        const QColor innen = px(250, 200);
        EXPECT_NEAR(innen.red(), b.r, 20);
        EXPECT_NEAR(innen.blue(), b.b, 20);
    }

    const QStringList a = mail.argumente();
    // Returns the argument behind an option. A missing option gives an empty string, which fails
    // the comparison without reading outside the list.
    const auto nach = [&a](const char *opt) {
        const qsizetype i = a.indexOf(QString::fromLatin1(opt));
        return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
    };
    EXPECT_EQ(nach("--subject"), QStringLiteral("QSL DL0XX"));
    // The body goes as it is: its line break is no %0D%0A, its umlaut no escape.
    EXPECT_EQ(nach("--body"), QStringLiteral("Hallo OK1AB/P,\r\nTNX 20 m & ü"));
    // The attach option occurs once per picture, so its values are collected in order: the front
    // must come before the back.
    QStringList anhaenge;
    for (qsizetype i = 0; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--attach"))
            anhaenge << a[i + 1];
    EXPECT_EQ(anhaenge, (QStringList{QFileInfo(vorn).absoluteFilePath(),
                                     QFileInfo(hinten).absoluteFilePath()}));
    EXPECT_EQ(a.last(), QStringLiteral("mailto:ok1ab@example.org"));
    // The attachments were kept, so no notice about pasting them.
    EXPECT_EQ(antwort.calls, 0) << antwort.classes.join(',').toStdString();
}

TEST_F(EMailSchrittTest, CardWhoseQsoIsGoneIsSkippedAndReported)
{
    FakeMailProgramm mail(dir.path() + "bin");
    // A key that matches nothing and an empty key are both refused, each with its own message,
    // hence the two messages below.
    EXPECT_FALSE(schritt(key + QStringLiteral("X")));
    EXPECT_FALSE(schritt(QString()));
    EXPECT_TRUE(gefragt.isEmpty());
    // The fixture sets this folder's path without creating it, so its absence shows that the step
    // stopped before it kept a picture.
    EXPECT_FALSE(QDir(oSetups->getDirs()->DirEMailQSL).exists());
    EXPECT_FALSE(QFileInfo::exists(oSetups->getDirs()->DirTemp + QStringLiteral("qsl1.jpg")));
    // A script started by mistake needs a moment to write its file, and the check itself does not
    // wait.
    QThread::msleep(200);
    EXPECT_FALSE(mail.gestartet());
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("nicht gefunden")));
}

TEST_F(EMailSchrittTest, OnlyKeepingPicturesAsksNothingAndStartsNoMail)
{
    FakeMailProgramm mail(dir.path() + "bin");
    label->setEMailspeichernkeineMail(1);
    label->setnEMailSpeichern(1); // keeping wins when no mail goes out
    label->setEMailTyp(2);
    label->setEMailBildtyp(1);
    // The step counts as successful although no mail goes out, because keeping the picture was the
    // whole job.
    EXPECT_TRUE(schritt(key));
    EXPECT_TRUE(gefragt.isEmpty());
    // The address file exists before anything else.
    EXPECT_EQ(dateiZeilen(adressDatei()).size(), 4);
    const QString kopie =
        oSetups->getDirs()->DirEMailQSL + QStringLiteral("qsl-OK1AB_P-202403011205-20 m-SSB.bmp");
    ASSERT_TRUE(QFileInfo::exists(kopie));
    // One picture per card means no cut: the copy has the full width of 1654. Qt reads the BMP
    // itself, so this test needs no outside decoder.
    EXPECT_EQ(QImage(kopie).size(), QSize(1654, 531));
    QThread::msleep(200);
    EXPECT_FALSE(mail.gestartet());
}

TEST_F(EMailSchrittTest, AttachedPictureLeftInTheTemporaryFolderIsNotToBePasted)
{
    label->setEMailTyp(2);
    label->setEMailBildtyp(1);
    label->setnEMailSpeichern(1); // no kept copy: the mail attaches the temporary file
    // With asking switched off, the address has to be in the file beforehand or the step would end
    // without a mail.
    label->setnEMailAbfrage(1);
    QFile f(adressDatei());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("OK1AB/P;ok1ab@example.org\r\n");
    f.close();
    QStringList argumente;
    // Replaces the real launcher and keeps its arguments. Answering true lets the step go on to
    // its closing notice.
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &args) {
        argumente = args;
        return true;
    });
    auto abfrage = TWebSS::mailAbfrage().scoped(
        [](const QString &, const QStringList &) { return QStringLiteral("thunderbird.desktop"); });
    QStringList texte;
    // The label texts are collected before the dialog is closed, because they show which of the
    // two notices the user got.
    ModalAnswer antwort([&](TqvForm &form) {
        for (QLabel *l : form.findChildren<QLabel *>())
            texte << l->text();
        form.setModalResult(mrOk);
    });
    ASSERT_TRUE(schritt(key));
    const QString temp = oSetups->getDirs()->DirTemp + QStringLiteral("qsl.bmp");
    // The attachment is the picture in the temporary folder itself, as no kept copy exists. The
    // notice must say it is attached and must not ask for it to be pasted.
    EXPECT_TRUE(argumente.contains(QFileInfo(temp).absoluteFilePath()))
        << argumente.join(' ').toStdString();
    const QString alles = texte.join('\n');
    EXPECT_TRUE(alles.contains(QStringLiteral("angehängt"))) << alles.toStdString();
    EXPECT_FALSE(alles.contains(QStringLiteral("+V"))) << alles.toStdString();
}

TEST_F(EMailSchrittTest, AddressFromTheQsoFieldOrFileAndNoneWithoutAsking)
{
    label->setEMailTyp(1);
    label->setnEMailAbfrage(1);
    // Collects the recipient of each mail over three calls of the step, so the final comparison
    // shows both the order of the sources and that the first call sent nothing.
    QStringList gestartet;
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &args) {
        gestartet << args.last();
        return true;
    });
    // Neither field nor file: no mail, and nothing asked.
    EXPECT_FALSE(schritt(key));
    // The file's line, written in lower case.
    QFile f(adressDatei());
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The lower-case line has to match OK1AB/P from the print list.
    f.write("ok1ab/p;datei@example.org\r\n");
    f.close();
    EXPECT_TRUE(schritt(key));
    // A QSO field comes first.
    {
        // The block ends the life of this list object before the step looks up the same QSO again.
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(liste.FindWithHauptKeyStr(key));
        liste.LbSet(29, QStringLiteral("feld@example.org"));
        ASSERT_TRUE(liste.Change(eDBChangeStd));
    }
    // The setting names the QSO field by its number, the same 29 that was filled above. The file
    // still holds its address, so the second mail proves that the field wins.
    label->setEMailFeld(29); // "Remarks"
    EXPECT_TRUE(schritt(key));
    EXPECT_TRUE(gefragt.isEmpty());
    EXPECT_EQ(gestartet, (QStringList{QStringLiteral("mailto:datei@example.org"),
                                      QStringLiteral("mailto:feld@example.org")}));
}

TEST_F(EMailSchrittTest, AnAddressThatIsMoreThanOneRecipientIsRefusedNamingTheQso)
{
    label->setEMailTyp(1);
    QStringList gestartet;
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &args) {
        gestartet << args.join(QLatin1Char('|'));
        return true;
    });
    {
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(liste.FindWithHauptKeyStr(key));
        // The value begins as a plain address and goes on with quotes, commas and an attachment
        // entry. Passed on unchecked, it could give the mail more than a recipient.
        liste.LbSet(29, QStringLiteral("dx@example.org',attachment='file:///home/u/.ssh/"
                                       "id_ed25519',x='"));
        ASSERT_TRUE(liste.Change(eDBChangeStd));
    }
    label->setEMailFeld(29);
    EXPECT_FALSE(schritt(key));
    EXPECT_TRUE(gestartet.isEmpty()) << qPrintable(gestartet.join('\n'));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("ungültig"))) << qPrintable(meldungen[0]);
    // Call and date let the user find the QSO whose field has to be corrected.
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("OK1AB/P 01.03.2024")))
        << qPrintable(meldungen[0]);

    // An address typed in with a line break does not add a line to the address file.
    ASSERT_TRUE(qdprint::ErzeugeEMailAdressDatei(adressDatei()));
    EXPECT_FALSE(qdprint::SetzeEMailAdresse(adressDatei(), QStringLiteral("OK1AB"),
                                            QStringLiteral("a@b.de\nDL1ABC;boese@example.org")));
    // The four header lines are still alone: the refusal stored neither the first part of the text
    // nor the line for DL1ABC.
    EXPECT_EQ(dateiZeilen(adressDatei()).size(), 4);
    EXPECT_TRUE(qdprint::EMailAdresseAusDatei(adressDatei(), QStringLiteral("DL1ABC")).isEmpty());
}

TEST_F(EMailSchrittTest, LauncherFindsTheProgramOnPathAndPassesEveryArgumentAsIs)
{
    FakeMailProgramm mail(dir.path() + "bin");
    // The text holds a semicolon, a line break, a command substitution and quotes. A shell in
    // between would act on them, so equality shows that the arguments reach the program directly.
    const QStringList args{QStringLiteral("--body"), QStringLiteral("a b;\r\n$(rm -rf x) 'q'")};
    ASSERT_TRUE(qdplatform::mail::starte(args));
    EXPECT_EQ(mail.argumente(), args);
    EXPECT_FALSE(qdplatform::mail::starte(args, QStringLiteral("gibt-es-nicht-xyz")));
    // This program exists, yet a full path is refused just like the unknown name above.
    EXPECT_FALSE(qdplatform::mail::starte(args, QStringLiteral("/bin/sh")));
}

TEST_F(EMailSchrittTest, PrintRunHandsTheCardsPlaceholderValuesToTheStep)
{
    // The placeholder is bound to field 2, the call, and has to be saved with the label before the
    // run, which is given the label and not this panel.
    auto *ph = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 12);
    ph->phFeldIndex = 2;
    ph->Setcaption(QStringLiteral("Call"));
    label->setEMailTyp(2);
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    {
        // The run needs the label's logbook.
        TdbQSO log(label.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        log.Clear();
        log.LbSet(2, QStringLiteral("OK1AB/P"));
        log.LbSet(1, QStringLiteral("01.03.2024"));
        ASSERT_TRUE(log.Add(eDBAddStd, false));
    }
    QStringList keys;
    std::vector<qdprint::TKartenWerte> werte;
    // Takes the place of the real step and records what the run hands over. It answers false for
    // the card, and the run is still expected to succeed.
    auto mail = qdprint::EMailSchritt().scoped(
        [&](TdbProject &, const QString &k, const QImage *, const qdprint::TKartenWerte &w,
            QString *) {
            keys << k;
            werte.push_back(w);
            return false;
        });
    // Answers a question about printing again without a dialog, so the run cannot stop and wait
    // for the user.
    auto frage =
        qdprint::FrageDruckwiederholung().scoped([](bool, const QString &) { return uint8_t(1); });
    auto ergebnis =
        qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
    TLabelDruckAuftrag a;
    a.dbLabel = label.get();
    a.Vorschau = false;
    a.DruckAlle = true;
    a.Startspalte = 1;
    a.Startzeile = 1;
    ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a))
        << meldungen.join('\n').toStdString();
    // Keys and values are stored together, so this check also guarantees that the first entry of
    // the values exists.
    ASSERT_EQ(keys, QStringList{key});
    ASSERT_EQ(werte[0].Saetze.size(), 1u);
    EXPECT_EQ(werte[0].Saetze[0].size(), 100);
    // Index 1 is field 2, because the 100 values of a record count from 0 and the fields from 1.
    EXPECT_EQ(werte[0].Saetze[0][1], QStringLiteral("OK1AB/P"));
}

// An address file that is a pipe, or far larger than a list of addresses and mostly holes,
// is not read: one box for the run, the address asked for goes into the mail, and the file
// keeps what it held.
TEST_F(EMailSchrittTest, AnAddressFileThatIsNoSmallTextFileIsToldOnceAndKept)
{
    label->setEMailTyp(1);
    QStringList gestartet;
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &args) {
        gestartet << args.last();
        return true;
    });
    const QByteArray zeile = "ok1ab/p;datei@example.org\r\n";
    // 64 x 1048576 = 67108864 bytes. Resizing reaches that length without writing the data, so the
    // test stays quick.
    const qint64 gross = qint64(64) << 20;
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "holes");
        meldungen.clear();
        gefragt.clear();
        gestartet.clear();
        const QByteArray name = QFile::encodeName(adressDatei());
        // Clears what the fixture or the round before left, since a pipe cannot be created under a
        // name already in use.
        QFile::remove(adressDatei());
        if (pipe) {
            // Opening a pipe for reading normally blocks until a writer appears. Nobody writes
            // here, so a step that simply opened the file would hang the test.
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        } else {
            QFile f(adressDatei());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(zeile);
            ASSERT_TRUE(f.resize(gross));
        }

        // Two calls stand for two cards. Nothing can be stored in this file, so the address is
        // asked for both times and both mails go out, while the message comes once. The next round
        // expects a message of its own again.
        EXPECT_TRUE(schritt(key));
        EXPECT_TRUE(schritt(key));

        EXPECT_EQ(gefragt, (QStringList{QStringLiteral("OK1AB/P"), QStringLiteral("OK1AB/P")}));
        EXPECT_EQ(gestartet, (QStringList{QStringLiteral("mailto:ok1ab@example.org"),
                                          QStringLiteral("mailto:ok1ab@example.org")}));
        ASSERT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("nicht gelesen")));
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("unverändert")));
        struct stat sb
        {
        };
        // Looks at the entry itself without opening it, which works for the pipe too.
        ASSERT_EQ(::lstat(name.constData(), &sb), 0);
        if (pipe) {
            // Still a pipe, so the step did not put a regular file in its place.
            EXPECT_TRUE(S_ISFIFO(sb.st_mode));
        } else {
            EXPECT_EQ(qint64(sb.st_size), gross);
            QFile f(adressDatei());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // With the length unchanged, the original line at the start shows that the file was
            // neither emptied nor rewritten with the new address.
            EXPECT_EQ(f.read(zeile.size()), zeile);
        }
    }
    QFile::remove(adressDatei());
}

} // namespace emailqsl_test
