// The label and print core on its own: a program linked with qdlabelcore and qdbasis only (no
// widget library) stores a design with a text, a line and a call placeholder, lays out the
// print list of two QSOs through the page renderer and prints it into a PDF file of card pages.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/SeitenRenderer.h"
#include "label/formats/dbEtikKarte.h"
#include "projects/dbProject.h"
#include "projects/dbProjectBase.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs the path from stored records to a printed PDF inside one temporary directory. SetUp points
// the program's directories there and starts the data, project, QSO and label services; TearDown
// stops them again. A test calls kartenLabel for the card, the label and its QSOs, places elements
// in panel through neu, and saves the panel under the label. The renderer then gets only the
// label, and the written PDF is read back for page sizes and texts. main prepares platform, home
// directories and locale before any of this runs.
class KernTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters, because subdirectories and the logbook's file name are
        // appended by plain concatenation.
        const QString d = dir.path() + QLatin1Char('/');
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        ToSetupDirs &dirs = *oSetups->getDirs();
        dirs.DirDaten = dirs.DirEinstellungen = dirs.DirDiplom = d;
        dirs.DirLogbuch = d + QStringLiteral("logbuch/");
        dirs.DirTemp = d + QStringLiteral("tmp/");
        QDir().mkpath(dirs.DirLogbuch);
        QDir().mkpath(dirs.DirTemp);
        qdprojects::startDatProject();
        // The setter hands back the source in force until now; it is kept so that TearDown can
        // move it back in.
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        qdqso::startDatQSO();
        alteDienste = qsoDienste();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        qdlabel::startDatEtikKarte();
        qdlabel::startLabelFkt();
    }

    void TearDown() override
    {
        // The label goes while the project and database services still run; left to the fixture's
        // destructor, it would outlive them.
        label.reset();
        qdlabel::stopLabelFkt();
        qdlabel::stopDatEtikKarte();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdqso::stopDatQSO();
        qsoDienste() = alteDienste;
        qdprojects::setAktProjectQuelle(std::move(alteQuelle));
        qdprojects::stopDatProject();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }

    // A stored label on the 14 x 9 cm card, bound to a logbook of its own with the calls,
    // all of them in its print list.
    void kartenLabel(const QStringList &calls)
    {
        TdbEtikKarte karte(eLabelKarten, eTreiberSQLite);
        karte.Clear();
        karte.SetGruppe(QStringLiteral("QSL"));
        karte.SetName(QStringLiteral("QSL 1"));
        karte.SetBlattBreite(14);
        karte.SetBlattHoehe(9);
        ASSERT_TRUE(karte.Add());

        label = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        label->Clear();
        label->setGruppe(QStringLiteral("Test"));
        label->setName(QStringLiteral("Karte"));
        label->setlfdNummer(0);
        ASSERT_TRUE(label->Add());
        // The record is looked up by the same group, name and number it was added with, before its
        // settings are changed.
        ASSERT_TRUE(label->FindeGruppeName(QStringLiteral("Test"), QStringLiteral("Karte"), 0));
        label->set_Karte(qdlabel::StandardKarteKey());
        label->set_Etikette(QString());
        // LL is a local copy: the three fields set below reach the label through setLL, and Change
        // then stores the label.
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Druck"));
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));

        TdbQSO log(label.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (int i = 0; i < calls.size(); ++i) {
            log.Clear();
            // Field 2 takes the call; the placeholder in the test names the same number in
            // phFeldIndex.
            log.LbSet(2, calls[i]);
            // The day comes from the index, padded to two digits: i = 0 gives 01, i = 1 gives 02,
            // so each QSO has a day of its own.
            log.LbSet(1, QStringLiteral("%1.03.2024").arg(i + 1, 2, 10, QLatin1Char('0')));
            log.LbSet(44, QStringLiteral("1200"));
            log.LbSet(16, QStringLiteral("CW"));
            ASSERT_TRUE(log.Add(eDBAddStd, false));
        }
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        // The copy loop has to stand between the Vorbereitung and Nachbereitung calls, which both
        // name log as the source.
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            ASSERT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
    }

    // Builds an element from its left, top, right and bottom edges in millimetres. The list of
    // panel takes ownership, so callers pass panel as c, and the returned pointer holds only until
    // that list is cleared.
    template <class T> T *neu(qdlabel::TQvContainer &c, double l, double o, double r, double u)
    {
        auto e = std::make_unique<T>(&c, qdlabel::kLadePos, qdlabel::kLadePos);
        e->SetLinks(qdlabel::Length::fromMm(l));
        e->SetOben(qdlabel::Length::fromMm(o));
        e->SetRechts(qdlabel::Length::fromMm(r));
        e->SetUnten(qdlabel::Length::fromMm(u));
        e->beimladen = false;
        return static_cast<T *>(panel.Elemente.Add(std::move(e)));
    }

    // Declared first and so destroyed last: the directory with its files is removed after label
    // and panel are gone.
    QTemporaryDir dir;
    std::unique_ptr<TdbProject> label;
    qdlabel::TQvLabelPanel panel;
    qdprojects::AktProjectQuelle alteQuelle;
    TQSODienste alteDienste;
};

// The page sizes of a PDF in points, in page order.
QList<QSizeF> seitenGroessen(const QByteArray &pdf)
{
    QList<QSizeF> s;
    // Finds boxes that start at 0 0 and stand as plain text in the file; "/MediaBox [0 0 397 255]"
    // gives 397 x 255.
    static const QRegularExpression re(
        QStringLiteral(R"(/MediaBox \[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const auto m = it.next();
        s << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return s;
}

TEST_F(KernTest, DesignWithPlaceholderPrintsOneCardPagePerQsoIntoPdf)
{
    // An ASSERT inside the helper leaves only the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(kartenLabel({QStringLiteral("DL1AA"), QStringLiteral("OK2BB")}));
    panel.dpix = 10;
    auto *text = neu<qdlabel::TQvLabel>(panel, 10, 10, 80, 20);
    text->Setcaption(QStringLiteral("Danke"));
    neu<qdlabel::TQvLinie>(panel, 10, 25, 130, 25);
    auto *call = neu<qdlabel::TQvPlatzhalter>(panel, 10, 40, 80, 50);
    call->phFeldIndex = 2;
    call->Setcaption(QStringLiteral("Call"));
    // The cast gives both pointers the one type that the braced list needs.
    for (qdlabel::TQvLabel *t : {text, static_cast<qdlabel::TQvLabel *>(call)}) {
        t->SetFontName(QStringLiteral("Arial"));
        t->SetFontHeight(5);
    }
    ASSERT_TRUE(qdlabel::LabelBlattFkt().SaveLabel(panel, *label));
    // With the panel emptied, what is rendered has to come from the stored design. text and call
    // dangle from here on.
    panel.Elemente.Clear();

    qdprint::TSeitenRenderer r;
    ASSERT_TRUE(r.Baue(*label, qdprint::TLayoutParameter())) << r.Fehler.toStdString();
    // Two QSOs at one card each make two pages; the cell checked below holds the text, the line
    // and the placeholder.
    ASSERT_EQ(r.seitenAnzahl(), 2);
    ASSERT_TRUE(r.Zelle(1));
    EXPECT_EQ(r.Zelle(1)->Elemente.Count(), 3);

    // A PDF printer with the card's paper.
    const QString pdf = dir.filePath(QStringLiteral("karten.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    drucker.setPageSize(QPageSize(QSizeF(140, 90), QPageSize::Millimeter));
    // Full page puts the origin at the paper's edge instead of at the printable area.
    drucker.setFullPage(true);
    ASSERT_TRUE(r.drucke(drucker)) << r.Fehler.toStdString();

    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no PDF written";
    const QList<QSizeF> seiten = seitenGroessen(f.readAll());
    ASSERT_EQ(seiten.size(), 2);
    for (const QSizeF &s : seiten) {
        // 140 x 90 mm in points, either way round.
        const double b = std::max(s.width(), s.height()), h = std::min(s.width(), s.height());
        // 140 mm are about 396.9 points and 90 mm about 255.1; the tolerance of 1.5 leaves room
        // for sizes rounded to whole points.
        EXPECT_NEAR(b, 140 / 25.4 * 72, 1.5);
        EXPECT_NEAR(h, 90 / 25.4 * 72, 1.5);
    }

    // Each page carries the text and its own QSO's call.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing: the page texts are not read back";
    for (int seite = 1; seite <= 2; ++seite) {
        QProcess p;
        // Equal -f and -l values limit the output to one page, counted from 1, and "-" sends the
        // text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(seite),
                                              QStringLiteral("-l"), QString::number(seite), pdf,
                                              QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString t = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(t.contains(QStringLiteral("Danke"))) << t.toStdString();
        EXPECT_TRUE(t.contains(seite == 1 ? QStringLiteral("DL1AA") : QStringLiteral("OK2BB")))
            << t.toStdString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Has to be set before QGuiApplication is constructed, which picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qdkern-XXXXXX"));
    // 2 keeps this failure apart from the 0 or 1 that RUN_ALL_TESTS returns.
    if (!home.isValid())
        return 2;
    // Each variable gets its own path below the temporary home, HOME for example <home>/HOME, so
    // the user's own settings stay out of the run.
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, QFile::encodeName(home.path() + QLatin1Char('/') + QLatin1String(var)));
    // Fixes how default-locale numbers and dates are formatted, whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
