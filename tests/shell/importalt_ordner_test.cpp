// Extras > Import aus älteren Versionen and Import aus OVADEX when the old data are not where the
// program file lies: the user's cancel of the folder chooser ends the command without a box, a
// folder without the data is said once, and a label file that is mostly holes is refused
// before it is copied.
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace importalt_ordner_test {

namespace {

class ImportAltOrdner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        daten = oSetups->DirDaten();
        ASSERT_TRUE(neuesLabel());
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            c.fileName = programm;
            return true;
        });
        FileShellOperations::setFolderChooser([this](FolderChoice &c) {
            ++ordnerDialoge;
            if (gewaehlt.isEmpty())
                return false; // closed with Esc
            c.directory = gewaehlt;
            return true;
        });
    }
    void TearDown() override
    {
        FileShellOperations::setFolderChooser({});
        FileShellOperations::setFileChooser({});
        qdtest::beendeSaubereMaschine(w);
    }

    static bool neuesLabel()
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Eigen"));
        l.setName(QStringLiteral("Meins"));
        return l.Add();
    }

    static QStringList labels()
    {
        QStringList r;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        for (bool ok = l.Erste(1, eDBLimitAll); ok; ok = l.Naechste(true, true))
            r << l.Gruppe().trimmed() + QLatin1Char('/') + l.Name().trimmed();
        return r;
    }

    // Runs the menu command, answering its question with Ja and each notice with its button;
    // the boxes' headings and texts.
    QStringList importiere(const char *befehl)
    {
        QStringList boxen;
        qdtest::ModalAnswer a([&](TqvForm &f) {
            QString text;
            for (const char *n : {"Label1", "Label2"})
                if (auto *l = f.findChild<QLabel *>(QLatin1String(n)))
                    text += l->text() + QLatin1Char('|');
            boxen << text;
            for (const char *k : {"BitBtnJa", "BitBtnWeiter", "BitBtnSchliessen", "BitBtnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k))) {
                    b->click();
                    return;
                }
            f.close();
        });
        w->Befehl(QLatin1String(befehl));
        return boxen;
    }

    qdtest::ScratchDataFolder dir, alt, leer;
    std::unique_ptr<THauptWin> w;
    QString daten, programm, gewaehlt;
    int ordnerDialoge = 0;
};

} // namespace

// The program file in a folder without the old data, the folder chooser then closed or given a
// folder without them: the notice says what was not found and where, a cancel ends without a
// further box, a wrong folder is said in one box; no import box follows and the labels stay.
TEST_F(ImportAltOrdner, ACancelIsSilentAndAFolderWithoutTheDataIsOneBox)
{
    struct Fall
    {
        const char *name, *befehl, *programm;
        bool abgebrochen;
        const char *gesagt; // the last box's text when a folder without the data was chosen
    } const faelle[] = {
        {"Qardisto, Esc", "MenueLabelExtrasImportClick", "QARDISTO5.EXE", true, nullptr},
        {"Qardisto, leerer Ordner", "MenueLabelExtrasImportClick", "QARDISTO5.EXE", false,
         "liegen keine Daten von Qardisto 5"},
        {"Ovadex, Esc", "MenueLabelExtrasImportVXClick", "OVADEX5.EXE", true, nullptr},
        {"Ovadex, leerer Ordner", "MenueLabelExtrasImportVXClick", "OVADEX5.EXE", false,
         "nicht gefunden"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        alt.writeFile(QLatin1String(f.programm), "x");
        programm = alt.file(QLatin1String(f.programm));
        gewaehlt = f.abgebrochen ? QString() : leer.path();
        ordnerDialoge = 0;
        if (oSetups) {
            ToSetupExtern ext = *oSetups->getExtern();
            ext.Programme.OvadexPfadDaten.clear();
            ext.Programme.QardistoPfadDaten.clear();
            oSetups->setExtern(ext);
        }

        const QStringList boxen = importiere(f.befehl);

        const QString alle = boxen.join(QLatin1Char('\n'));
        EXPECT_EQ(ordnerDialoge, 1) << alle.toStdString();
        // the question, the notice before the chooser and, for a wrong folder, one box
        ASSERT_EQ(boxen.size(), f.abgebrochen ? 2 : 3) << alle.toStdString();
        EXPECT_FALSE(boxen[1].contains(QStringLiteral("Beim Start"))) << alle.toStdString();
        EXPECT_TRUE(boxen[1].contains(QDir::toNativeSeparators(alt.path().chopped(1))))
            << alle.toStdString();
        if (!f.abgebrochen) {
            EXPECT_TRUE(boxen[2].contains(QString::fromUtf8(f.gesagt)) &&
                        boxen[2].contains(QDir::toNativeSeparators(leer.path().chopped(1))))
                << alle.toStdString();
        }
        EXPECT_FALSE(alle.contains(QStringLiteral("nicht importiert"))) << alle.toStdString();
        EXPECT_EQ(labels(), QStringList{"Eigen/Meins"});
        QFile::remove(programm);
    }
}

// The old folder's label file grown by a hole to 256 MB: one box naming it as damaged, nothing
// copied into the data folder, the labels unchanged.
TEST_F(ImportAltOrdner, ALabelFileOfHolesIsRefusedBeforeItIsCopied)
{
    alt.writeFile("QARDISTO5.EXE", "x");
    alt.writeFile("VEMP1001.DAT", "x");
    alt.writeFile("QDLABELS.IX", "x");
    alt.writeFile("QDLABELS.DAT", QByteArray(4096, '\x5a'));
    {
        QFile d(alt.file("QDLABELS.DAT"));
        ASSERT_TRUE(d.resize(int64_t(256) << 20));
    }
    programm = alt.file("QARDISTO5.EXE");

    const QStringList boxen = importiere("MenueLabelExtrasImportClick");

    const QString alle = boxen.join(QLatin1Char('\n'));
    ASSERT_EQ(boxen.size(), 2) << alle.toStdString();
    EXPECT_TRUE(boxen[1].startsWith(QStringLiteral("Labeldaten konnten nicht importiert werden.|")) &&
                boxen[1].contains(QStringLiteral("fast nichts beschrieben")) &&
                boxen[1].contains(QDir::toNativeSeparators(alt.file("QDLABELS.DAT"))) &&
                boxen[1].contains(QStringLiteral("Label sind unverändert")))
        << alle.toStdString();
    EXPECT_EQ(ordnerDialoge, 0);
    EXPECT_FALSE(QFileInfo::exists(daten + "QDLABELS.DAT"));
    EXPECT_EQ(QDir(daten).entryList({"qdimport-*"}, QDir::Dirs), QStringList());
    EXPECT_EQ(labels(), QStringList{"Eigen/Meins"});
}

} // namespace importalt_ordner_test
