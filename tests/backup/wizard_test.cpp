// The backup and restore wizard: pages, kinds, settings, schedule start and runs.
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreCtrl.h"
#include "backup/BackupRestoreForm.h"
#include "backup/KlickLabel.h"
#include "base/Dateidialoge.h"
#include "base/oDates.h"
#include "backup/backupsetups.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "ui/PfadLabel.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <sqlite3.h>
#include <sys/stat.h>

namespace backup_wizard_test {

using namespace qdbackup;

class Assistent : public qdtest::BackupSetups
{
protected:
    // Order matters: the base class goes first, then the settings are pointed at the scratch
    // folder, and the folders exist before a wizard is opened. The seams come last and stay in
    // force as long as the fixture object lives.
    void SetUp() override
    {
        BackupSetups::SetUp();
        setups->Dirs.DirTemp = daten.path() + QStringLiteral("temp/");
        setups->Extern.Programme.QardistoPfadDaten = daten.path();
        // Ends in a slash, so the tests append file and folder names directly and compare it
        // unchanged with DirBackup. The "auto" subfolder made next is where an automatic restore
        // starts and a folder that the check accepts.
        B = daten.path() + QStringLiteral("Backup/");
        QDir().mkpath(B + QStringLiteral("auto"));
        QDir().mkpath(setups->Dirs.DirTemp);
        setups->Dirs.DirBackup = B;
        // Real databases: a restore takes only files that are ones.
        for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"}) {
            daten.createSqliteFile(QString::fromLatin1(n));
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(daten.file(QString::fromLatin1(n))).constData(), &db);
            // hex doubles the length: 1500 zero bytes become a text of 3000 characters. So the
            // saved and restored files hold a real table with a row, not just an empty database.
            sqlite3_exec(db, "CREATE TABLE t(b TEXT); INSERT INTO t VALUES (hex(zeroblob(1500)));",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        // The clock stands still because set folders are named after it: 31 October 2023, 13:45,
        // with kind 1 gives "20231031_1345_1". Tests compare such names literally.
        oDates().setClock([] { return QDateTime(QDate(2023, 10, 31), QTime(13, 45, 12)); });
        fehlerSeam = std::make_unique<qdbase::Seam<void(const QString &)>::Scoped>(
            dialoge().fehler.scoped([this](const QString &t) { fehler << t; }));
        // Answers false to each question, and with that answer the restores in these tests run to
        // their end. RestoreStoppedAtItsWarningClosesTheWindow puts true in its place and gets a
        // cancelled wizard.
        frageSeam = std::make_unique<
            qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>(
            dialoge().frage.scoped(
                [this](const QString &, const QString &, const QString &, bool) { return false; }));
        // Counts the requests to store the settings instead of carrying them out, so a test can
        // check that a button stored exactly once or not at all.
        speichernSeam = std::make_unique<qdbase::Seam<void()>::Scoped>(
            setupsSpeichern().scoped([this] { ++gespeichert; }));
    }
    void TearDown() override
    {
        // An empty function takes the fixed time away again; otherwise a later test in the same
        // process would still see October 2023.
        oDates().setClock({});
        BackupSetups::TearDown();
    }

    // Builds controller and window without a modal loop, so the caller clicks and checks line by
    // line. Each call replaces ctrl and destroys the controller before it, so a form reference
    // from an earlier call must not be used afterwards. A zeit other than 0 stands for a start by
    // schedule.
    TBackupRestoreForm &oeffne(bool backup, bool autorestore = false, uint8_t zeit = 0)
    {
        ctrl = std::make_unique<TBackupRestoreCtrl>();
        ctrl->Init(nullptr, backup, autorestore, zeit);
        return *ctrl->ErstelleForm();
    }
    // Pages are told apart by the object name of the widget on top of the stack, so the tests
    // don't depend on page numbers.
    static QString seite(const TBackupRestoreForm &f)
    {
        return f.pages->currentWidget()->objectName();
    }
    // Selects the first entry that begins with the given text; a caller can leave out the date at
    // the end of a caption. If nothing matches, the test is marked as failed but goes on, with the
    // selection as it was.
    static void waehle(TBackupRestoreForm &f, const QString &anfang)
    {
        for (int i = 0; i < f.ListViewBackup->count(); ++i)
            if (f.ListViewBackup->item(i)->text().startsWith(anfang)) {
                f.ListViewBackup->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no entry " << qPrintable(anfang);
    }
    // Finds the tree item for node i of f.baum through the index kept in its user data. Tree order
    // and nesting therefore don't matter. Returns null when no item carries that index, so callers
    // check or rely on an index they took from baum.
    static QTreeWidgetItem *knoten(TBackupRestoreForm &f, size_t i)
    {
        for (QTreeWidgetItemIterator it(f.TreeViewbackup); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toULongLong() == i)
                return *it;
        return nullptr;
    }
    // Copies the states in the order of baum. Groups use 1 for taken and 2 for left out, files 3
    // and 4, so a single list shows both levels.
    static std::vector<int> zustaende(const TBackupRestoreForm &f)
    {
        std::vector<int> z;
        for (const TBackupKnoten &k : f.baum)
            z.push_back(k.zustand);
        return z;
    }
    // A full backup set of 31 January 2024, 14:05, and an automatic copy beside it.
    void legeSicherungAn()
    {
        // The folder name is what the wizard later shows as a caption: 20240131 and 1405 become
        // "31.01.2024 14:05", and the last 1 is the kind, a full backup.
        QDir().mkpath(B + QStringLiteral("20240131_1405_1"));
        // The contents are filler and no databases. That is enough for listing, ticking and
        // stopping early; a test that reads files back to the end has to make its set with a real
        // backup.
        for (const char *n : {"USEREINSTELLUNGEN.DB", "USERLABEL.DB", "USERDATEN.DB"})
            daten.writeFile(QStringLiteral("Backup/20240131_1405_1/") + QString::fromLatin1(n),
                            QByteArray(3000, 'S'));
        daten.writeFile(QStringLiteral("Backup/userLabel.db.BUP"), QByteArray(3000, 'A'));
    }

    QString B;
    // Held by the fixture, because the window that oeffne returns goes on working with its
    // controller after the call.
    std::unique_ptr<TBackupRestoreCtrl> ctrl;
    QStringList fehler;
    int gespeichert = 0;
    // The three seams are declared after fehler and gespeichert and so are destroyed before them.
    // Their functions write into those members through this, which would be gone first in the
    // opposite order.
    std::unique_ptr<qdbase::Seam<void(const QString &)>::Scoped> fehlerSeam;
    std::unique_ptr<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>
        frageSeam;
    std::unique_ptr<qdbase::Seam<void()>::Scoped> speichernSeam;
};

// Walks the first three backup kinds from the start page to the summary and back, and compares the
// whole list of pages each way. Every case opens a new wizard, so no choice is carried over from
// the one before.
TEST_F(Assistent, BackupKindsWalkTheirPagesAndBack)
{
    const struct
    {
        // Row of the kind list, counted from 0, while the kinds count from 1: row 2 is kind 3, the
        // single files.
        int zeile;
        QStringList vor;     // pages after each "Weiter", from the start page on
        QStringList zurueck; // pages after each "Zurück" from the summary
    } faelle[] = {
        {0,
         {"tabauswahl", "tabverzeichnis", "tabzf"},
         {"tabverzeichnis", "tabauswahl", "tabanfang"}},
        {1,
         {"tabauswahl", "tabverzeichnis", "tabzf"},
         {"tabverzeichnis", "tabauswahl", "tabanfang"}},
        // Kind 3 chooses its files first; back from its folder page goes to the kind list.
        {2,
         {"tabauswahl", "tabeinzelsicherungneu", "tabverzeichnis", "tabzf"},
         {"tabverzeichnis", "tabauswahl", "tabanfang"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        TBackupRestoreForm &f = oeffne(true);
        EXPECT_EQ(seite(f), "tabanfang");
        EXPECT_FALSE(f.btnzurueck->isEnabled());
        EXPECT_EQ(f.aktuellerSchritt(), " Start ");
        QStringList vor;
        for (int i = 0; i < fall.vor.size(); ++i) {
            // The first click, at i = 0, has led from the start page to the kind list. At i = 1
            // the wizard therefore stands on that list before the click, which is the moment to
            // check that "Weiter" is off and then choose the row.
            if (i == 1) {
                // The kind list: "Weiter" waits for a kind, "Eigenschaften" is offered.
                EXPECT_FALSE(f.btnweiter->isEnabled());
                // isHidden asks for the widget's own flag. isVisible would also depend on whether
                // the window around it is on the screen.
                EXPECT_FALSE(f.btnbearbeiten->isHidden());
                f.ListViewBackup->setCurrentRow(fall.zeile);
                EXPECT_TRUE(f.btnweiter->isEnabled());
            }
            f.btnweiter->click();
            vor << seite(f);
        }
        EXPECT_EQ(vor, fall.vor);
        EXPECT_EQ(f.btnweiter->text(), "Fertigstellen");
        EXPECT_EQ(f.aktuellerSchritt(), " Übersicht ");
        QStringList zurueck;
        // Three steps back are enough for all three kinds. Kind 3 needs four steps forward, but
        // its file page is left out on the way back.
        for (int i = 0; i < fall.zurueck.size(); ++i) {
            f.btnzurueck->click();
            zurueck << seite(f);
        }
        EXPECT_EQ(zurueck, fall.zurueck);
        EXPECT_EQ(f.btnweiter->text(), "Weiter");
    }
}

// Enter belongs to "Weiter": with "Weiter" switched off on the kind list, Enter on the focused
// "Abbrechen" or "Hilfe" does nothing; once a kind is chosen it moves on.
TEST_F(Assistent, EnterOnTheKindListWaitsForAKindAndNeverCancels)
{
    TBackupRestoreForm &f = oeffne(true);
    // The window has to be shown here: the test gives buttons the focus and later checks isVisible
    // to see that Enter has not closed it.
    f.show();
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabauswahl");
    ASSERT_FALSE(f.btnweiter->isEnabled());
    int abbruch = 0, hilfe = 0;
    // Both buttons are watched through their clicked signal, so a click that Enter sets off counts
    // even if it has no visible effect.
    QObject::connect(f.btnabbruch, &QPushButton::clicked, &f, [&abbruch] { ++abbruch; });
    QObject::connect(f.btnhilfe, &QPushButton::clicked, &f, [&hilfe] { ++hilfe; });
    // Focuses the button and sends it the key event directly, the case in which a push button
    // could otherwise take Enter as its own click.
    auto enter = [](QWidget *w) {
        w->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    enter(f.btnabbruch);
    enter(f.btnhilfe);
    EXPECT_EQ(abbruch, 0);
    EXPECT_EQ(hilfe, 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(seite(f), "tabauswahl");
    // With a kind chosen "Weiter" is on. The same Enter on "Abbrechen" must now open the folder
    // page, and the cancel counter must still be 0.
    f.ListViewBackup->setCurrentRow(0);
    enter(f.btnabbruch);
    EXPECT_EQ(abbruch, 0);
    EXPECT_EQ(seite(f), "tabverzeichnis");
}

// Row 3, the automatic backup, has no way to a summary: "Weiter" gives place to "Beenden", and the
// settings page is the one further step. The test goes there, changes three settings and closes
// with "Beenden".
TEST_F(Assistent, AutobackupKindOffersItsSettingsAndEndsWithBeenden)
{
    setups->Backup.Autobackup = true;
    setups->Backup.nAutobackupFrage = true;
    TBackupRestoreForm &f = oeffne(true);
    f.btnweiter->click();
    // Choosing the row alone switches the buttons. "Abbrechen" goes off here and comes back on the
    // settings page, where there is something to cancel.
    f.ListViewBackup->setCurrentRow(3);
    EXPECT_TRUE(f.btnweiter->isHidden());
    EXPECT_FALSE(f.btnbeenden->isHidden());
    EXPECT_FALSE(f.btnabbruch->isEnabled());
    EXPECT_TRUE(f.btnbearbeiten->isEnabled());
    EXPECT_EQ(f.lauswahlerklaerung->text(),
              "Es wird das Autobackup für die Labeldatei durchgeführt.");
    // The folder check never holds kind 4 back.
    f.everzeichnis->setText(daten.path() + "fehlt");
    // Called directly to be sure the check has run on the missing folder. It reports the bad name,
    // yet leaves "Weiter" enabled; for a full backup the same message comes with "Weiter" off.
    ctrl->CheckVerzeichnis();
    EXPECT_TRUE(f.btnweiter->isEnabled());
    EXPECT_EQ(f.lverzeichnisfehler->text(), "Verzeichnisname ungültig");

    f.btnbearbeiten->click();
    ASSERT_EQ(seite(f), "tabbearbeitenautobackup");
    EXPECT_TRUE(f.btnabbruch->isEnabled());
    EXPECT_TRUE(f.eautobackup->isChecked());
    EXPECT_FALSE(f.eAutoabfrage->isChecked()); // the inverse of "no question"
    EXPECT_TRUE(f.Checkaktlog->isHidden());
    EXPECT_TRUE(f.checkunterverzeichnis2->isHidden());
    f.eautobackup->setChecked(false);
    f.eAutoabfrage->setChecked(true);
    f.eautoname->setText(QStringLiteral("Sicherung/auto/"));
    // "Beenden" on this page both stores and closes. The path typed here goes to AutobackupPfad
    // and also into the folder field of the wizard, and the settings are written once.
    f.btnbeenden->click();
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_FALSE(setups->Backup.Autobackup);
    EXPECT_FALSE(setups->Backup.nAutobackupFrage);
    EXPECT_EQ(setups->Dirs.AutobackupPfad, "Sicherung/auto/");
    EXPECT_EQ(f.everzeichnis->text(), "Sicherung/auto/");
    EXPECT_EQ(gespeichert, 1);
}

// Opens the settings of the full backup, changes some and leaves with "Weiter", which stores them
// and goes straight to the summary. The three cases differ in the date of the last backup, which
// must be filled in when it is missing.
TEST_F(Assistent, SettingsPageStoresTheKindsSettings)
{
    const struct
    {
        // Values of 0 or below count as no date and become today's; 150000 is a date and stays.
        // Without a start date a schedule would have nothing to count from.
        int32_t letzteVorher;
        int32_t letzteNachher; // 0: today
    } faelle[] = {{0, 0}, {-3, 0}, {150000, 150000}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.letzteVorher);
        // Schedule values count from 1 and the radio buttons from 0, so 4 has to tick rZeit[3].
        setups->Backup.BackupZeitsteuerung[0] = 4;
        setups->Backup.BackupZeitsteuerungLDate[0] = fall.letzteVorher;
        setups->Backup.BackupPacken[0] = 0;
        // This setting and the one for deleting folders are shown inverted: 0 means a ticked box.
        // Packing is direct, with 0 for an empty box and 255 for a ticked one.
        setups->Backup.BackupUnterverzeichnis[0] = 0;
        setups->Backup.BackupVerzeichnisseloeschen[0] = 0;
        gespeichert = 0;
        TBackupRestoreForm &f = oeffne(true);
        f.btnweiter->click();
        f.ListViewBackup->setCurrentRow(0);
        f.btnbearbeiten->click();
        ASSERT_EQ(seite(f), "tabbearbeitenallg");
        EXPECT_EQ(f.lCaption2bearbeitenallg->text(),
                  "Datensicherungsart: Vollsicherung (alle Dateien)");
        EXPECT_TRUE(f.rZeit[3]->isChecked());
        EXPECT_TRUE(f.checkunterverzeichnis1->isChecked());
        EXPECT_TRUE(f.checkVerzeichnisseloeschen1->isChecked());
        f.rZeit[0]->setChecked(true); // "keine"
        f.checkpacken1->setChecked(true);
        f.checkVerzeichnisseloeschen1->setChecked(false);
        // From the settings page "Weiter" skips the folder page. The pack box there must be set
        // all the same, since the backup is about to run from the summary.
        f.btnweiter->click();
        EXPECT_EQ(seite(f), "tabzf");
        const ToSetupBackup &b = setups->Backup;
        EXPECT_EQ(b.BackupZeitsteuerung[0], 1); // "keine" is 1, not 0
        EXPECT_EQ(b.BackupZeitsteuerungLDate[0],
                  fall.letzteNachher ? fall.letzteNachher : oDates().Today());
        EXPECT_EQ(b.BackupPacken[0], 255);
        // The subfolder box was left ticked, so the inverted 0 must come back unchanged.
        EXPECT_EQ(b.BackupUnterverzeichnis[0], 0);
        EXPECT_EQ(b.BackupVerzeichnisseloeschen[0], 255); // stored inverted
        EXPECT_EQ(gespeichert, 1);
        // The folder page takes the settings page's pack box.
        EXPECT_TRUE(f.cDatensicherung_packen->isChecked());
        EXPECT_TRUE(f.memozf->toPlainText().contains("Zeitsteuerung: keine"));
    }
}

// Runs the real modal wizard, because the question is a second window opened while the first is
// closing. A page without changes must close without a question; after a change the answer decides
// whether the wizard closes and whether the settings are stored.
TEST_F(Assistent, EscapeOrClosingTheSettingsPagesAsksBeforeChangedSettingsAreDropped)
{
    const struct
    {
        int art;             // row of the kind list: 0 full backup, 3 autobackup
        bool aendern;        // the page's first box clicked
        bool schliessen;     // the window's close button instead of Escape
        const char *antwort; // the button pressed in the question
        bool offen;          // the wizard still open afterwards, on the settings page
        bool ok;             // the wizard's result
        bool gespeichert;    // the kind's settings stored
    } faelle[] = {
        {0, false, false, nullptr, false, false, false},
        {0, true, false, "BitBtnNein", false, false, false},
        {0, true, false, "BitBtnAbbrechen", true, false, false},
        {0, true, false, "BitBtnJa", false, false, true},
        {0, true, true, "BitBtnAbbrechen", true, false, false},
        {3, false, false, nullptr, false, false, false},
        {3, true, false, "BitBtnJa", false, true, true},
        {3, true, true, "BitBtnNein", false, false, false},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.art) + (fall.aendern ? " geaendert" : "") +
                     (fall.schliessen ? " schliessen " : " Esc ") +
                     (fall.antwort ? fall.antwort : ""));
        // The "Ja" cases change these settings, so they are put back before each case: packing
        // off, autobackup on. The one click of the test then leads to 255 or to false.
        setups->Backup.BackupPacken[0] = 0;
        setups->Backup.Autobackup = true;
        gespeichert = 0;
        QStringList fragen;
        QString seiteDanach;
        // Called for the wizard and, nested inside its closing, for the question. The cast tells
        // them apart: the wizard branch leads to the settings page and tries to leave, the other
        // part notes the question's text and presses the wanted button.
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            if (auto *f = qobject_cast<TBackupRestoreForm *>(&form)) {
                f->btnweiter->click();
                f->ListViewBackup->setCurrentRow(fall.art);
                f->btnbearbeiten->click();
                QCheckBox *box = fall.art == 3 ? f->eautobackup : f->checkpacken1;
                // A real mouse click near the left edge at half height, where the check box draws
                // its indicator. This goes the way of a user's input, unlike setChecked.
                if (fall.aendern)
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                if (fall.schliessen)
                    f->close();
                else
                    QTest::keyClick(f, Qt::Key_Escape);
                // By now the question has been answered. mrNone means the wizard is still open, so
                // its page is noted; any other result is noted as "zu".
                seiteDanach = f->ModalResult() == mrNone ? seite(*f) : QStringLiteral("zu");
                // A wizard that stayed open must be ended here or DoBackupRestore would not
                // return. "Abbrechen" asks nothing more, which is why one question per case is
                // expected.
                if (f->ModalResult() == mrNone)
                    f->btnabbruch->click();
                return;
            }
            fragen << form.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            form.findChild<QAbstractButton *>(QLatin1String(fall.antwort))->click();
        });
        // True comes back only for the autobackup row answered with "Ja", where storing completes
        // the wizard. Storing the settings of a full backup while closing is still a wizard
        // without a backup, so the result is false.
        EXPECT_EQ(oBackupRestoreFkt().DoBackupRestore(nullptr, true, false, 0), fall.ok);
        EXPECT_EQ(fragen, fall.antwort ? QStringList{QStringLiteral("Änderungen speichern?")}
                                       : QStringList{});
        EXPECT_EQ(seiteDanach,
                  fall.offen ? (fall.art == 3 ? "tabbearbeitenautobackup" : "tabbearbeitenallg")
                             : "zu");
        EXPECT_EQ(gespeichert, fall.gespeichert ? 1 : 0);
        EXPECT_EQ(setups->Backup.BackupPacken[0], fall.gespeichert && fall.art == 0 ? 255 : 0);
        // Starts as true and the click takes the tick away, so it is false only after "Ja" on the
        // autobackup row.
        EXPECT_EQ(setups->Backup.Autobackup, !(fall.gespeichert && fall.art == 3));
    }
}

// The folder page and the file choice of both wizards: Escape or the close box after a typed
// folder, a ticked "Datensicherung packen" or a ticked file asks; "Abbrechen" keeps the wizard
// on the page with the input, "Nein" closes it, "Ja" goes on with "Weiter". Untouched, the page
// closes without a question.
TEST_F(Assistent, EscapeOrClosingTheFolderAndFilePagesAsksBeforeInputIsDropped)
{
    // The restore cases need this set twice: as an entry to choose from the list and as a folder
    // name to type into the field.
    legeSicherungAn();
    // What the user changes on the page before leaving it: nothing, the typed folder, the pack box
    // or the tick of a file.
    enum class Was { Nichts, Ordner, Packen, Datei };
    // Two attempts to leave in a row: the first is called off and must keep the input, the second
    // drops it and closes the wizard.
    const QStringList abbrechenNein{"BitBtnAbbrechen", "BitBtnNein"};
    const struct
    {
        bool backup;
        int art; // row of the backup kind list: 0 full backup, 2 single files
        const char *seite;
        Was was;
        bool schliessbox;
        // One answer for each question expected, in order. An empty list therefore also says that
        // no question may come.
        QStringList antworten;
        const char *danach; // the page after the answers, "zu" when the wizard closed
    } faelle[] = {
        {true, 0, "tabverzeichnis", Was::Nichts, false, {}, "zu"},
        {true, 0, "tabverzeichnis", Was::Nichts, true, {}, "zu"},
        {true, 0, "tabverzeichnis", Was::Ordner, false, abbrechenNein, "zu"},
        {true, 0, "tabverzeichnis", Was::Ordner, true, abbrechenNein, "zu"},
        {true, 0, "tabverzeichnis", Was::Packen, false, abbrechenNein, "zu"},
        {true, 0, "tabverzeichnis", Was::Packen, true, {"BitBtnJa"}, "tabzf"},
        {true, 2, "tabeinzelsicherungneu", Was::Nichts, false, {}, "zu"},
        {true, 2, "tabeinzelsicherungneu", Was::Datei, false, abbrechenNein, "zu"},
        {true, 2, "tabeinzelsicherungneu", Was::Datei, true, abbrechenNein, "zu"},
        {false, 0, "tabverzeichnis", Was::Nichts, true, {}, "zu"},
        {false, 0, "tabverzeichnis", Was::Ordner, false, abbrechenNein, "zu"},
        {false, 0, "tabverzeichnis", Was::Ordner, true, {"BitBtnJa"}, "tabauswahl"},
        {false, 0, "tabeinzelsicherungneu", Was::Nichts, false, {}, "zu"},
        {false, 0, "tabeinzelsicherungneu", Was::Datei, false, abbrechenNein, "zu"},
        {false, 0, "tabeinzelsicherungneu", Was::Datei, true, abbrechenNein, "zu"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(testing::Message() << (fall.backup ? "Backup " : "Restore ") << fall.seite
                                        << " " << int(fall.was)
                                        << (fall.schliessbox ? " Schließbox " : " Esc ")
                                        << fall.antworten.join(',').toStdString());
        // The folder check stores an accepted folder at once: each case starts in the set.
        setups->Dirs.DirBackup = B;
        qdtest::Verlassen v;
        v.antworten = fall.antworten;
        QString danach, seiteNachAbbrechen;
        bool behalten = false;
        // Questions are handed to v, which reports whether it dealt with the window; what remains
        // must be the wizard. An ASSERT in here leaves just this function, and the checks after
        // DoBackupRestore still run.
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            if (v.beantworte(form))
                return;
            auto *f = qobject_cast<TBackupRestoreForm *>(&form);
            ASSERT_TRUE(f) << form.metaObject()->className();
            f->btnweiter->click();
            // A backup chooses its kind first and then comes to its folder or file page. A restore
            // stands on the folder page after the first "Weiter"; its file page lies two steps
            // further, behind the choice of a set.
            if (fall.backup) {
                f->ListViewBackup->setCurrentRow(fall.art);
                f->btnweiter->click();
            } else if (QLatin1String(fall.seite) == QLatin1String("tabeinzelsicherungneu")) {
                f->btnweiter->click();
                waehle(*f, "Vollsicherung (alle Dateien) 31.01.2024 14:05");
                f->btnweiter->click();
            }
            ASSERT_EQ(seite(*f), QLatin1String(fall.seite));
            // Looks for the first node below the top level, a file and not a group, so that the
            // click changes a single file.
            QTreeWidgetItem *datei = nullptr;
            for (size_t i = 0; i < f->baum.size() && !datei; ++i)
                if (f->baum[i].ebene != 0)
                    datei = knoten(*f, i);
            const std::vector<int> vorher = zustaende(*f);
            switch (fall.was) {
            case Was::Nichts:
                break;
            case Was::Ordner:
                // The End key puts the cursor behind the folder already in the field, so the typed
                // name is appended to it. The result must be an existing folder, because the "Ja"
                // case goes on with "Weiter".
                f->everzeichnis->setFocus();
                QTest::keyClick(f->everzeichnis, Qt::Key_End);
                // A folder the check accepts: the automatic copies' or the backup set's.
                QTest::keyClicks(f->everzeichnis, fall.backup ? QStringLiteral("auto")
                                                              : QStringLiteral("20240131_1405_1"));
                break;
            case Was::Packen:
                QTest::mouseClick(f->cDatensicherung_packen, Qt::LeftButton, {},
                                  QPoint(6, f->cDatensicherung_packen->height() / 2));
                ASSERT_TRUE(f->cDatensicherung_packen->isChecked());
                break;
            case Was::Datei: {
                ASSERT_TRUE(datei);
                // visualItemRect is in coordinates of the viewport, so the click has to go there
                // and not to the tree itself. The comparison after it proves that the click really
                // changed a state.
                const QRect r = f->TreeViewbackup->visualItemRect(datei);
                QTest::mouseClick(f->TreeViewbackup->viewport(), Qt::LeftButton, {}, r.center());
                ASSERT_NE(zustaende(*f), vorher);
                break;
            }
            }
            // The input as it stands before leaving, kept for the comparison after "Abbrechen". It
            // is taken after the change, not before it.
            const std::vector<int> gewaehlt = zustaende(*f);
            const QString ordner = f->everzeichnis->text();
            bool zu = qdtest::Verlassen::verlasse(*f, fall.schliessbox);
            // Still open after "Abbrechen": the page, the ticks, the folder and the pack box must
            // be as the user left them. Then the same way out is tried again, and the second
            // answer, "Nein", closes the wizard.
            if (!zu && fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
                seiteNachAbbrechen = seite(*f);
                behalten = zustaende(*f) == gewaehlt && f->everzeichnis->text() == ordner &&
                           f->cDatensicherung_packen->isChecked() == (fall.was == Was::Packen);
                zu = qdtest::Verlassen::verlasse(*f, fall.schliessbox);
            }
            // After "Ja" the wizard has moved on instead of closing: a backup from its folder page
            // to the summary, a restore to the list of backups. It is then cancelled, so the
            // result below is false in these cases too.
            danach = zu ? QStringLiteral("zu") : seite(*f);
            if (!zu)
                f->btnabbruch->click();
        });
        EXPECT_FALSE(oBackupRestoreFkt().DoBackupRestore(nullptr, fall.backup, false, 0));
        EXPECT_EQ(v.fragen.size(), fall.antworten.size()) << qPrintable(v.fragen.join('/'));
        for (const QString &frage : v.fragen)
            EXPECT_EQ(frage, QStringLiteral("Änderungen speichern?"));
        if (fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
            EXPECT_EQ(seiteNachAbbrechen, QLatin1String(fall.seite));
            EXPECT_TRUE(behalten);
        }
        EXPECT_EQ(danach, QLatin1String(fall.danach));
    }
}

// A long backup folder shows shortened in the middle on the folder page, its beginning and its
// end both in sight; the field keeps the whole folder.
TEST_F(Assistent, TheFolderPageShortensALongFolderInTheMiddle)
{
    QString lang = B;
    // Each round adds 23 characters, so the path grows past 300 while every single folder name
    // stays short enough for the file system.
    while (lang.size() < 300)
        lang += QStringLiteral("Fieldday-Portabel-Nord/");
    lang += QStringLiteral("Ende/");
    // The folder must exist, or the folder check would not accept it as the backup folder.
    QDir().mkpath(lang);
    setups->Dirs.DirBackup = lang;
    QString gezeigt, text;
    bool pfadFeld = false;
    qdtest::ModalAnswer antwort([&](TqvForm &form) {
        auto *f = qobject_cast<TBackupRestoreForm *>(&form);
        if (!f) {
            form.setModalResult(2);
            return;
        }
        f->btnweiter->click();
        f->ListViewBackup->setCurrentRow(0);
        f->btnweiter->click();
        ASSERT_EQ(seite(*f), "tabverzeichnis");
        // Takes the focus off the folder field and lets pending events run before the shown text
        // is read.
        f->btnweiter->setFocus();
        QCoreApplication::processEvents();
        // A plain line edit gives null here. That is noted and reported after the wizard has
        // closed, with a message of its own, before the shown text is compared.
        auto *e = dynamic_cast<TqvPfadEdit *>(f->everzeichnis);
        pfadFeld = e != nullptr;
        if (e)
            gezeigt = e->angezeigterText();
        text = f->everzeichnis->text();
        f->btnabbruch->click();
    });
    oBackupRestoreFkt().DoBackupRestore(nullptr, true, false, 0);
    ASSERT_TRUE(pfadFeld) << "the folder field cuts a long folder at the left";
    // text() must be the whole path, since the wizard works with it. Only the shown text may hold
    // the ellipsis, U+2026, with the first ten characters before it and "Ende/" behind it.
    EXPECT_EQ(text, lang);
    EXPECT_TRUE(gezeigt.contains(QChar(0x2026))) << qPrintable(gezeigt);
    EXPECT_TRUE(gezeigt.startsWith(lang.left(10))) << qPrintable(gezeigt);
    EXPECT_TRUE(gezeigt.endsWith(QStringLiteral("Ende/"))) << qPrintable(gezeigt);
}

// A stored schedule of 9 belongs to no radio button. Opening the settings then changes no button,
// and the summary leaves the line out instead of naming a wrong schedule.
TEST_F(Assistent, ScheduleAboveFiveKeepsTheTickedButtonAndHasNoScheduleLine)
{
    setups->Backup.BackupZeitsteuerung[1] = 9;
    TBackupRestoreForm &f = oeffne(true);
    f.btnweiter->click();
    f.ListViewBackup->setCurrentRow(1);
    // Ticked before the settings page opens, so the check after it shows that loading the value 9
    // has left the buttons alone.
    f.rZeit[2]->setChecked(true);
    f.btnbearbeiten->click();
    EXPECT_TRUE(f.rZeit[2]->isChecked());
    // Back from the settings page is the kind list. The two clicks after it lead over the folder
    // page to the summary.
    f.btnzurueck->click();
    f.btnweiter->click();
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabzf");
    EXPECT_FALSE(f.memozf->toPlainText().contains("Zeitsteuerung"));
}

// Checks single lines of the summary as whole lines, so extra text before or behind them would
// fail. The folder comes from the fixed clock and the date from the stored day of the last backup.
TEST_F(Assistent, SummaryOfAFullBackupNamesItsSetFolder)
{
    setups->Backup.BackupZeitsteuerungLDate[0] = oDates().DMYtoDate(1, 3, 2024);
    TBackupRestoreForm &f = oeffne(true);
    f.btnweiter->click();
    f.ListViewBackup->setCurrentRow(0);
    f.btnweiter->click();
    f.btnweiter->click();
    const QStringList zeilen = f.memozf->toPlainText().split('\n');
    EXPECT_EQ(zeilen.value(0), "Folgende Datensicherung wird bereitgestellt:");
    EXPECT_TRUE(zeilen.contains("Sicherungsverzeichnis: " + B + "20231031_1345_1/"));
    EXPECT_TRUE(zeilen.contains("Dateien packen: nein"));
    EXPECT_TRUE(zeilen.contains("Datum der letzten Datensicherung: 01.03.2024"));
    // For a backup the controller keeps the set folder with a slash at its end; when a restore
    // reads it from a caption there is none. Code that joins paths has to allow for both.
    EXPECT_EQ(ctrl->unterverzeichnis, "20231031_1345_1/");
}

// Clicks nodes of the file tree and compares all states after each click, then checks the summary
// and "alle auswählen". It keeps the rule that a group is taken exactly as long as at least one of
// its files is.
TEST_F(Assistent, FileTreeStatesFollowTheClicks)
{
    TBackupRestoreForm &f = oeffne(true);
    f.btnweiter->click();
    f.ListViewBackup->setCurrentRow(2);
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabeinzelsicherungneu");
    // Nodes: 0 "Programmeinstellungen", 1 "Setup", 2 "Labeldruck", 3 to 6 its files,
    // then "Logbuch" and "Auswertungen" with two files each.
    ASSERT_EQ(zustaende(f), (std::vector<int>{2, 4, 2, 4, 4, 4, 4, 2, 4, 4, 2, 4, 4}));
    // The steps build on each other; each expected list is the start of the next step. Reading a
    // list: 1 and 3 are a taken group and file, 2 and 4 left out ones. After the click on node 3,
    // "1, 4, 3, 3, 3" is the group Labeldruck with its first file dropped.
    const struct
    {
        size_t klick;
        std::vector<int> danach;
    } schritte[] = {
        {2, {2, 4, 1, 3, 3, 3, 3, 2, 4, 4, 2, 4, 4}}, // a group left out takes all its files
        {3, {2, 4, 1, 4, 3, 3, 3, 2, 4, 4, 2, 4, 4}}, // a file dropped: the group stays while
                                                      // others are taken
        {4, {2, 4, 1, 4, 4, 3, 3, 2, 4, 4, 2, 4, 4}},
        {5, {2, 4, 1, 4, 4, 4, 3, 2, 4, 4, 2, 4, 4}},
        {6, {2, 4, 2, 4, 4, 4, 4, 2, 4, 4, 2, 4, 4}}, // the last taken file dropped: the group is
                                                      // left out
        {5, {2, 4, 1, 4, 4, 3, 4, 2, 4, 4, 2, 4, 4}}, // a file taken back takes its group
        {2, {2, 4, 2, 4, 4, 4, 4, 2, 4, 4, 2, 4, 4}}, // a group taken drops all its files
        {1, {1, 3, 2, 4, 4, 4, 4, 2, 4, 4, 2, 4, 4}},
    };
    for (const auto &s : schritte) {
        SCOPED_TRACE(s.klick);
        QTreeWidgetItem *item = knoten(f, s.klick);
        ASSERT_NE(item, nullptr);
        // Sends the tree's own signal, so the handler runs without the item having to be visible
        // at some place on the screen.
        emit f.TreeViewbackup->itemClicked(item, 0);
        EXPECT_EQ(zustaende(f), s.danach);
    }
    // Saves a picture of the page when the variable names a folder. No check depends on it.
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
        f.show();
        f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                      QStringLiteral("/backup_assistent.png"));
    }
    f.btnweiter->click();
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabzf");
    const QString zf = f.memozf->toPlainText();
    // After the last step just Setup is taken, so its group is the one listed. A group without a
    // taken file must not appear, not even by its heading.
    EXPECT_TRUE(zf.contains("Es werden folgende Dateien gesichert:\n"
                            "Gruppe \"Programmeinstellungen\" mit:\n"
                            "          Setup"));
    EXPECT_FALSE(zf.contains("Labeldruck"));
    EXPECT_TRUE(ctrl->unterverzeichnis.isEmpty()); // kind 3 never gets a set folder

    // "alle auswählen" toggles on every click.
    for (const bool alle : {true, false, true}) {
        // The first call takes everything although Setup is ticked already: the caption decides
        // the direction, not the number of ticks. The ticks then go off and on again with the
        // following calls.
        f.lalleauswaehlenClick();
        EXPECT_EQ(f.lalleauswaehlen->text(), alle ? "Auswahl entfernen" : "alle auswählen");
        const std::vector<int> erwartet =
            alle ? std::vector<int>{1, 3, 1, 3, 3, 3, 3, 1, 3, 3, 1, 3, 3}
                 : std::vector<int>{2, 4, 2, 4, 4, 4, 4, 2, 4, 4, 2, 4, 4};
        EXPECT_EQ(zustaende(f), erwartet);
    }
}

// A restore learns the kind and the folder from the text of the list entry. "31.01.2024 14:05" of
// a full backup becomes "20240131_1405_1": the date turned round, the time without its colon, then
// the kind.
TEST_F(Assistent, RestoreCaptionGivesKindAndSetFolder)
{
    const struct
    {
        const char *caption;
        int typ;
        // Null for the automatic copy, where the test asks just that the folder isn't empty.
        const char *satz;
        // The file an automatic copy goes back to: the name in brackets without ".BUP", so
        // "userLabel.db.BUP" gives "userLabel.db". Empty for the other kinds.
        const char *autoname;
    } faelle[] = {
        {"Vollsicherung (alle Dateien) 31.01.2024 14:05", 1, "20240131_1405_1", ""},
        {"einzelne Dateien (nicht Diskette) 02.03.2023 09:07", 3, "20230302_0907_3", ""},
        {"alle Label- Dateien 01.12.2022 23:59", 2, "20221201_2359_2", ""},
        {"Autobackup gestaltete Label [userLabel.db.BUP]", 4, nullptr, "userLabel.db"},
    };
    // A set folder of single files, as older versions made them.
    QDir().mkpath(B + "20230302_0907_3");
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.caption);
        TBackupRestoreForm &f = oeffne(false);
        // Switched off first, so finding it enabled afterwards proves that the choice did it.
        f.btnweiter->setEnabled(false);
        ctrl->GetBackupTyp(0, QString::fromUtf8(fall.caption));
        EXPECT_EQ(ctrl->backupTyp, fall.typ);
        if (fall.satz) {
            EXPECT_EQ(ctrl->unterverzeichnis, fall.satz);
        }
        EXPECT_FALSE(ctrl->unterverzeichnis.isEmpty());
        EXPECT_TRUE(f.btnweiter->isEnabled());
        EXPECT_EQ(ctrl->autorestorename, fall.autoname);
        if (fall.typ == 4) {
            EXPECT_EQ(ctrl->autorestorevollname, fall.caption);
        }
    }
    // Without such a folder the single files lie straight in the backup folder.
    TBackupRestoreForm &f = oeffne(false);
    f.btnweiter->setEnabled(false);
    // There is no folder "20230303_1000_3", so the folder stays empty. Just the single files show
    // this dependence: the full backup and the label files above got their folder names although
    // no such folder was made.
    ctrl->GetBackupTyp(0, "einzelne Dateien (nicht Diskette) 03.03.2023 10:00");
    EXPECT_EQ(ctrl->backupTyp, 3);
    EXPECT_TRUE(ctrl->unterverzeichnis.isEmpty());
    EXPECT_TRUE(f.btnweiter->isEnabled());
}

// Sets about a dozen widgets, chooses a backup and compares them again. "Weiter" is the exception,
// as the choice is meant to enable it.
TEST_F(Assistent, RestoreChoiceKeepsTheStatesItDoesNotSet)
{
    // Choosing a backup copies the window's state out and back in: what the choice does not
    // set must come back as it was, both ways round.
    TBackupRestoreForm &f = oeffne(false);
    // Two rounds with opposite values, because a state that is simply reset would pass one of
    // them. Within a round neighbouring widgets get different values, so two that are mixed up are
    // noticed as well.
    for (const bool an : {true, false}) {
        SCOPED_TRACE(an);
        f.btnbearbeiten->setEnabled(an);
        f.btnbeenden->setVisible(an);
        f.btnabbruch->setEnabled(!an);
        f.ckeineFotos->setVisible(!an);
        f.ckeineFotos->setChecked(an);
        f.everzeichnis->setText(an ? "Sicherung/a/" : "Sicherung/b/");
        f.cDatensicherung_packen->setChecked(!an);
        f.cUnterverzeichnis->setChecked(an);
        f.cVerzeichnisseloeschen->setChecked(!an);
        f.cVerzeichnisseloeschen->setEnabled(an);
        f.lauswahlerklaerung->setText(an ? "eins" : "zwei");
        f.Checkaktlog->setChecked(an);
        ctrl->GetBackupTyp(0, QStringLiteral("Vollsicherung (alle Dateien) 31.01.2024 14:05"));
        EXPECT_TRUE(f.btnweiter->isEnabled());
        EXPECT_EQ(f.btnbearbeiten->isEnabled(), an);
        EXPECT_EQ(f.btnbeenden->isHidden(), !an);
        EXPECT_EQ(f.btnabbruch->isEnabled(), !an);
        EXPECT_EQ(f.ckeineFotos->isHidden(), an);
        EXPECT_EQ(f.ckeineFotos->isChecked(), an);
        EXPECT_EQ(f.everzeichnis->text(), an ? "Sicherung/a/" : "Sicherung/b/");
        EXPECT_EQ(f.cDatensicherung_packen->isChecked(), !an);
        EXPECT_EQ(f.cUnterverzeichnis->isChecked(), an);
        EXPECT_EQ(f.cVerzeichnisseloeschen->isChecked(), !an);
        EXPECT_EQ(f.cVerzeichnisseloeschen->isEnabled(), an);
        EXPECT_EQ(f.lauswahlerklaerung->text(), an ? "eins" : "zwei");
        EXPECT_EQ(f.Checkaktlog->isChecked(), an);
    }
}

// A restore asks for its folder first and shows the backups found there next, the other way round
// than a backup. The test goes to the summary with one file ticked, back to the list, and then
// once more with an automatic copy.
TEST_F(Assistent, RestoreWalksFolderChoiceFilesAndKeepsMarksGoingBack)
{
    legeSicherungAn();
    TBackupRestoreForm &f = oeffne(false);
    EXPECT_EQ(f.everzeichnis->text(), B);
    EXPECT_TRUE(f.panelpfad->isHidden());
    f.btnweiter->click();
    EXPECT_EQ(seite(f), "tabverzeichnis");
    EXPECT_TRUE(f.btnweiter->isEnabled());
    EXPECT_EQ(f.aktuellerSchritt(), " Verzeichnis ");
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabauswahl");
    // Two entries: the set folder and the automatic copy lying beside it.
    ASSERT_EQ(f.ListViewBackup->count(), 2);
    EXPECT_FALSE(f.btnweiter->isEnabled());
    EXPECT_TRUE(f.btnbearbeiten->isHidden());
    waehle(f, "Vollsicherung (alle Dateien) 31.01.2024 14:05");
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabeinzelsicherungneu");
    EXPECT_EQ(f.aktuellerSchritt(), " Auswahl ");
    // Starts one past the last node as the sign for "not found". The ASSERT after the loop stops
    // the test before it is used as an index.
    size_t setup = f.baum.size();
    for (size_t i = 0; i < f.baum.size(); ++i)
        if (f.baum[i].caption == "Setup [USEREINSTELLUNGEN.DB]")
            setup = i;
    ASSERT_LT(setup, f.baum.size());
    emit f.TreeViewbackup->itemClicked(knoten(f, setup), 0);
    EXPECT_EQ(f.baum[setup].zustand, kDateiGewaehlt);
    const std::vector<int> marken = zustaende(f);
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabzf");
    EXPECT_TRUE(f.memozf->toPlainText().split('\n').contains("Sicherungsverzeichnis: " + B +
                                                             "20240131_1405_1"))
        << qPrintable(f.memozf->toPlainText());
    EXPECT_TRUE(f.memozf->toPlainText().contains("          Setup [USEREINSTELLUNGEN.DB]"));
    // Coming back to the file page must not build the tree anew from nothing, or the tick just
    // made would be lost.
    f.btnzurueck->click();
    EXPECT_EQ(seite(f), "tabeinzelsicherungneu");
    EXPECT_EQ(zustaende(f), marken);
    // Back to the list: the chosen backup stays chosen.
    f.btnzurueck->click();
    EXPECT_EQ(seite(f), "tabauswahl");
    EXPECT_TRUE(f.btnweiter->isEnabled());

    // An automatic copy skips the file page; back from its summary is the file page.
    waehle(f, "Autobackup");
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabzf");
    EXPECT_TRUE(f.memozf->toPlainText().contains("Autobackup gestaltete Label [userLabel.db.BUP]"));
    f.btnzurueck->click();
    EXPECT_EQ(seite(f), "tabeinzelsicherungneu");
    // Two steps: from the file page to the list, then from the list to the folder page.
    f.btnzurueck->click();
    f.btnzurueck->click();
    EXPECT_EQ(seite(f), "tabverzeichnis");
    f.btnzurueck->click();
    EXPECT_EQ(seite(f), "tabanfang");
}

// With autorestore the wizard puts "auto/" behind the backup folder. The step to the folder page
// must not store that path, or later backups would go in among the automatic copies.
TEST_F(Assistent, AutorestoreStartsInTheAutobackupFolder)
{
    TBackupRestoreForm &f = oeffne(false, true);
    f.btnweiter->click();
    EXPECT_EQ(f.everzeichnis->text(), B + "auto/");
    // The folder of the automatic copies does not become the backup folder.
    EXPECT_EQ(setups->Dirs.DirBackup, B);
}

// The check runs while the text changes. A good folder enables "Weiter" and is stored at once; a
// bad one disables it and leaves the stored folder alone.
TEST_F(Assistent, FolderCheckDecidesWeiterAndStoresTheBackupFolder)
{
    TBackupRestoreForm &f = oeffne(true);
    f.btnweiter->click();
    f.ListViewBackup->setCurrentRow(0);
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabverzeichnis");
    EXPECT_TRUE(f.btnweiter->isEnabled());
    // An empty field blocks "Weiter" like a wrong folder does, but shows no message.
    f.everzeichnis->clear();
    EXPECT_FALSE(f.btnweiter->isEnabled());
    EXPECT_TRUE(f.lverzeichnisfehler->text().isEmpty());
    // The data folder exists but is refused.
    f.everzeichnis->setText(daten.path());
    EXPECT_FALSE(f.btnweiter->isEnabled());
    EXPECT_EQ(f.lverzeichnisfehler->text(), "Verzeichnisname ungültig");
    EXPECT_EQ(setups->Dirs.DirBackup, B);
    // A set folder stands for the folder above it; the field keeps the typed text.
    QDir().mkpath(daten.path() + "Andere/20231031_1345_1");
    f.everzeichnis->setText(daten.path() + "Andere/20231031_1345_1");
    EXPECT_TRUE(f.btnweiter->isEnabled());
    EXPECT_EQ(setups->Dirs.DirBackup, daten.path() + "Andere/");
    EXPECT_EQ(f.everzeichnis->text(), daten.path() + "Andere/20231031_1345_1");

    // The folder button takes the chosen folder into the field.
    QDir().mkpath(daten.path() + "Gewaehlt");
    // Stands in for the system's folder dialog: it fills in the folder and reports true for a
    // choice made. It is taken out right after the click, as it would otherwise answer in later
    // tests too.
    FileShellOperations::setFolderChooser([this](FolderChoice &c) {
        EXPECT_EQ(c.caption, "Ordner wählen:");
        c.directory = daten.path() + "Gewaehlt";
        return true;
    });
    f.btnverzeichnisaendern->click();
    FileShellOperations::setFolderChooser({});
    EXPECT_EQ(f.everzeichnis->text(), daten.path() + "Gewaehlt");
    EXPECT_TRUE(f.btnweiter->isEnabled());
    EXPECT_TRUE(f.btnabbruch->isEnabled());
}

// A scheduled start skips the pages when the folder is usable and waits on the summary. With a
// missing folder it reports one error and stays on the folder page, where the user can correct it.
TEST_F(Assistent, ScheduledStartStopsOnABadFolderOrWaitsOnTheSummary)
{
    setups->Dirs.DirBackup = daten.path() + "gibtsnicht/";
    TBackupRestoreForm &f = oeffne(true, false, 1);
    // Called by hand, because oeffne runs no modal loop. The second half takes the whole way
    // through DoBackupRestore instead.
    f.initzeitsteuerung(1);
    EXPECT_EQ(seite(f), "tabverzeichnis");
    EXPECT_EQ(fehler, QStringList{"Das Verzeichnis der Datensicherung ist nicht korrekt."});
    EXPECT_FALSE(f.btnweiter->isEnabled());

    // With a good folder the wizard opens on its summary.
    setups->Dirs.DirBackup = B;
    // Empties the error of the first half, so the check at the end speaks for the second start
    // alone.
    fehler.clear();
    QString ueberschrift, seiteBeimZeigen;
    qdtest::ModalAnswer a([&](TqvForm &form) {
        auto &w = dynamic_cast<TBackupRestoreForm &>(form);
        seiteBeimZeigen = seite(w);
        ueberschrift = w.lCaption1->text();
        w.btnabbruch->click();
    });
    EXPECT_FALSE(oBackupRestoreFkt().DoBackupRestore(nullptr, true, false, 1));
    EXPECT_EQ(seiteBeimZeigen, "tabzf");
    EXPECT_EQ(ueberschrift, "Datensicherung steht bereit");
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_FALSE(a.leftOpen);
}

// Makes a real full backup, damages a database and reads the backup in again. The restored file
// must equal the original byte for byte.
TEST_F(Assistent, BackupAndRestoreRunOnTheLastPage)
{
    {
        TBackupRestoreForm &f = oeffne(true);
        f.btnweiter->click();
        f.ListViewBackup->setCurrentRow(0);
        f.btnweiter->click();
        f.btnweiter->click();
        f.btnweiter->click(); // "Fertigstellen"
        EXPECT_EQ(seite(f), "tabbrausgabe");
        EXPECT_EQ(f.lbrausgabe2->text(), "Sichern der Dateien beendet");
        EXPECT_EQ(f.lCaption1->text(), "Datensicherung beendet");
        EXPECT_TRUE(f.btnweiter->isHidden());
        EXPECT_FALSE(f.btnbeenden->isHidden());
        EXPECT_FALSE(f.btnabbruch->isEnabled());
        EXPECT_FALSE(f.btnzurueck->isEnabled());
        // After the run the window stays open with its result, and "Beenden" is the way out. So
        // there is no modal result yet.
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(QDir(B + "20231031_1345_1").entryList(QDir::Files).size(), 3);
        // A finished backup moves the date from which the schedule counts to today.
        EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], oDates().Today());
    }
    // Reads the original in the data folder, after the backup and before it is overwritten; this
    // is what the restore has to bring back.
    QFile gesichert(daten.file("userLabel.db"));
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    const QByteArray label = gesichert.readAll();
    // Ten bytes that are no database: if the restore did nothing, the comparison at the end would
    // fail.
    daten.writeFile("userLabel.db", QByteArray(10, 'x'));
    TBackupRestoreForm &f = oeffne(false);
    f.btnweiter->click();
    f.btnweiter->click();
    // The caption comes from the set folder just written, and so from the fixed clock.
    waehle(f, "Vollsicherung (alle Dateien) 31.10.2023 13:45");
    f.btnweiter->click();
    f.lalleauswaehlenClick();
    f.btnweiter->click();
    f.btnweiter->click();
    EXPECT_EQ(f.lbrausgabe2->text(), "Einlesen der Dateien beendet")
        << qPrintable(fehler.join('|'));
    QFile l(daten.file("userLabel.db"));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), label);
}

// A full backup, copied or packed, with a pipe or a folder where the engine keeps the label
// database's journal: one box names that entry as the start does, the run does not wait on it,
// and the other databases are saved.
TEST_F(Assistent, AnEntryBesideADatabaseThatIsNoFileIsNamedInTheBackupsOneBox)
{
    // SQLite keeps its rollback journal beside the database under the same name with "-journal"
    // added.
    const QString journal = daten.file("userLabel.db-journal");
    const struct
    {
        const char *name;
        bool packen;
        bool ordner;
    } faelle[] = {{"Pipe, kopiert", false, false},
                  {"Ordner, kopiert", false, true},
                  {"Pipe, gepackt", true, false}};
    // Number of the run, used as an offset in minutes. The first case saves at 13:46 into
    // "20231031_1346_1", the second at 13:47, so the files of one case are not counted in another.
    int lauf = 0;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        if (fall.ordner)
            ASSERT_TRUE(QDir().mkpath(journal));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        // The new value is copied into m, so the time is fixed within a run and doesn't move on
        // with lauf.
        oDates().setClock([m = ++lauf] {
            return QDateTime(QDate(2023, 10, 31), QTime(13, 45 + m, 12));
        });
        fehler.clear();
        {
            TBackupRestoreForm &f = oeffne(true);
            f.btnweiter->click();
            f.ListViewBackup->setCurrentRow(0);
            f.btnweiter->click();
            f.cDatensicherung_packen->setChecked(fall.packen);
            f.btnweiter->click();
            f.btnweiter->click(); // "Fertigstellen"
            EXPECT_EQ(seite(f), "tabbrausgabe");
        }
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_TRUE(fehler[0].startsWith(QStringLiteral(
            "Neben der Datenbank „userLabel.db“ liegt keine gewöhnliche Datei: „%1“.")
                                             .arg(journal)))
            << qPrintable(fehler[0]);
        const QStringList gesichert =
            QDir(B + QStringLiteral("20231031_13%1_1").arg(45 + lauf)).entryList(QDir::Files);
        // Two of the three databases: the label database is left out because of its neighbour, the
        // others are saved.
        EXPECT_EQ(gesichert.size(), 2) << qPrintable(gesichert.join('|'));
        // Cleared away, since the next case puts an entry of another type at the same path. A
        // folder and a pipe need different calls for that.
        if (fall.ordner)
            ASSERT_TRUE(QDir(journal).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(journal));
    }
}

// Single files lie straight in the backup folder; the restore offers them all the same.
TEST_F(Assistent, SingleFilesSavedWithoutASetFolderCanBeReadBack)
{
    QFile gesichert(daten.file("userLabel.db"));
    ASSERT_TRUE(gesichert.open(QIODevice::ReadOnly));
    const QByteArray label = gesichert.readAll();
    gesichert.close();
    {
        TBackupRestoreForm &f = oeffne(true);
        f.btnweiter->click();
        f.ListViewBackup->setCurrentRow(2); // einzelne Dateien
        f.btnweiter->click();
        ASSERT_EQ(seite(f), "tabeinzelsicherungneu");
        f.lalleauswaehlenClick();
        f.btnweiter->click();
        f.btnweiter->click();
        f.btnweiter->click(); // "Fertigstellen"
        ASSERT_EQ(f.lbrausgabe2->text(), "Sichern der Dateien beendet");
        // No set folder for kind 3: the file lies directly in the backup folder, with its name in
        // capitals.
        ASSERT_TRUE(QFileInfo::exists(B + "USERLABEL.DB"));
    }
    daten.writeFile("userLabel.db", QByteArray(10, 'x'));

    TBackupRestoreForm &f = oeffne(false);
    f.btnweiter->click();
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabauswahl");
    // The caption goes on with a date; the beginning is enough to find the entry.
    waehle(f, "einzelne Dateien (nicht Diskette) ");
    EXPECT_TRUE(f.btnweiter->isEnabled());
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabeinzelsicherungneu");
    bool gefunden = false;
    for (const TBackupKnoten &k : f.baum)
        gefunden = gefunden || k.caption == "gestaltete Label [USERLABEL.DB]";
    EXPECT_TRUE(gefunden);
    f.lalleauswaehlenClick();
    f.btnweiter->click();
    ASSERT_EQ(seite(f), "tabzf");
    // Without a set folder the summary names the backup folder itself. The comparison is with a
    // whole line, so a folder name added behind it would fail.
    EXPECT_TRUE(f.memozf->toPlainText().split('\n').contains("Sicherungsverzeichnis: " + B))
        << qPrintable(f.memozf->toPlainText());
    f.btnweiter->click();
    EXPECT_EQ(f.lbrausgabe2->text(), "Einlesen der Dateien beendet")
        << qPrintable(fehler.join('|'));
    QFile l(daten.file("userLabel.db"));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), label);
}

// Goes through the whole restore up to "Fertigstellen" and answers the question there with true.
// That stops the restore, and the window closes as cancelled instead of showing a result page.
TEST_F(Assistent, RestoreStoppedAtItsWarningClosesTheWindow)
{
    legeSicherungAn();
    // Replaces the fixture's answer for as long as this variable lives, which is to the end of the
    // test.
    auto frage = dialoge().frage.scoped(
        [](const QString &, const QString &, const QString &, bool) { return true; });
    TBackupRestoreForm &f = oeffne(false);
    f.btnweiter->click();
    f.btnweiter->click();
    waehle(f, "Vollsicherung");
    f.btnweiter->click();
    f.btnweiter->click();
    f.btnweiter->click();
    EXPECT_EQ(f.ModalResult(), mrCancel);
}

// Calls the progress handler directly, with no backup running. It checks how the two bars, the
// text and the cancel flag follow the reports, and then the program-wide message that uses the
// same widgets.
TEST_F(Assistent, ProgressReportsMoveTheBarsWithinTheirLimits)
{
    TBackupRestoreForm &f = oeffne(true);
    bool abbruch = false;
    f.BackupRestoreFortschritt(eBackupRestoreFKopieStart, {}, 0, 500, {}, 0, 900, abbruch);
    EXPECT_EQ(f.ProgressBarBackrest2->maximum(), 500); // from gesamt1, not gesamt2
    // 3000000000 is above 2147483647, the largest maximum a QProgressBar can take as an int. The
    // bar keeps its 27, while the text is still updated.
    f.BackupRestoreFortschritt(eBackupRestoreFPackeStart, "Labeldruck : x", 0, 3000000000LL, "q", 0,
                               0, abbruch);
    EXPECT_EQ(f.ProgressbarBackRest1->maximum(), 27); // too large: unchanged
    EXPECT_EQ(f.lbrausgabe1->text(), "Labeldruck : x");
    // The user's wish to stop: the next report passes it on through the reference abbruch. The
    // bars are moved all the same, to 3 and 10.
    f.Abbruchsicherung = true;
    f.BackupRestoreFortschritt(eBackupRestoreFKopieProgress, {}, 3, 27, {}, 10, 0, abbruch);
    EXPECT_TRUE(abbruch);
    EXPECT_EQ(f.ProgressbarBackRest1->value(), 3);
    EXPECT_EQ(f.ProgressBarBackrest2->value(), 10);
    f.Abbruchsicherung = false;
    f.BackupRestoreFortschritt(eBackupRestoreFKopieProgress, {}, 4, 27, {}, 0, 0, abbruch);
    EXPECT_TRUE(abbruch); // a request already made stays

    // The program-wide progress message.
    qdplatform::sendMessage(&f, qdplatform::qdmsg::Fortschritt, 3, 0);
    EXPECT_TRUE(f.lbrausgabe1->isHidden());
    EXPECT_TRUE(f.ProgressbarBackRest1->isHidden());
    qdplatform::sendMessage(&f, qdplatform::qdmsg::Fortschritt, 2, 5000);
    EXPECT_TRUE(f.ProgressbarBackRest1->isHidden());
    const char text[] = "\x05Index";
    qdplatform::sendMessage(&f, qdplatform::qdmsg::Fortschritt, 1, qintptr(text));
    EXPECT_FALSE(f.ProgressbarBackRest1->isHidden());
    EXPECT_EQ(f.lbrausgabe1->text(), "Index");
    EXPECT_EQ(f.ProgressbarBackRest1->maximum(), 10000);
}

} // namespace backup_wizard_test
