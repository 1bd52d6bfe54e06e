/*
 * Runs a real THauptWin through creation, closing, the delayed start work, posted messages and
 * dropped files, and checks what it does and in which order. The window owns a recorder as its
 * services object, which answers from preset fields and writes the calls it gets into a string
 * list. A sink on the SQL monitor adds the window's own entry traces to that same list, so one
 * comparison covers both. SetUp stops short of FormCreate: a test calls that itself or uses
 * erstelle, which also empties the list. A last fixture tries the standard services without a
 * window.
 */
#include "base/BaseHooks.h"
#include "base/Programm.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "base/ProgrammFkt.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace hauptwin_ablauf_test {

namespace qm = qdplatform::qdmsg;

namespace {

// Records every call the main window makes into the other subsystems.
class TRekorder : public THauptWinDienste
{
public:
    explicit TRekorder(QStringList &p) : p(p) {}

    QStringList &p;
    QString datenOrdner;
    // The fields from here on are the answers the overrides give. As preset, the databases and
    // label tables open, no backup is due and consent is given, so a test changes just the answer
    // it is about, before the window makes the call.
    bool datenbankOk = true;
    bool labelOk = true;
    bool backupFaellig = false;
    bool zustimmung = true;
    int64_t groesse = 0;

    void FindeDatenordner(const QString &) override
    {
        p << "FindeDatenordner";
        // Stands in for the search for the data folder: the path goes into the setups, and
        // creation derives DirDaten, DirTemp and DirUpdate from it.
        oSetups->getExtern()->Programme.QardistoPfadDaten = datenOrdner;
    }
    bool InitialisiereDatenbanken() override
    {
        p << "InitialisiereDatenbanken";
        return datenbankOk;
    }
    void SchliesseDatenbanken() override { p << "SchliesseDatenbanken"; }
    void ErstelleBildressourcen(THauptWin &) override { p << "ErstelleBildressourcen"; }
    bool OeffneTabelle(enumHauptTabelle t) override
    {
        p << "Oeffne " + tabellenName(t);
        // Label and LabelModul share one switch, the other tables open whatever it says. This lets
        // a test fail the label tables and still see the rest of the start run on.
        return (t == enumHauptTabelle::Label || t == enumHauptTabelle::LabelModul) ? labelOk : true;
    }
    void SchliesseTabelle(enumHauptTabelle t) override { p << "Schliesse " + tabellenName(t); }
    void LeseSetups() override { p << "LeseSetups"; }
    bool SchreibeSetups() override
    {
        p << "SchreibeSetups";
        return true;
    }
    void InitEigDaten(THauptWin &) override { p << "InitEigDaten"; }
    void FreigebenEigDaten(THauptWin &) override { p << "FreigebenEigDaten"; }
    void KorrekturLabel() override { p << "KorrekturLabel"; }
    bool CheckBackupDatum(uint8_t k) override
    {
        p << QStringLiteral("CheckBackupDatum %1").arg(k);
        return backupFaellig;
    }
    void DoBackupRestore(THauptWin &, bool b, bool a, uint8_t k) override
    {
        // A bool prints as 1 or 0 and k as a number, so a call with true, false and 1 gives
        // "DoBackupRestore 1 0 1".
        p << QStringLiteral("DoBackupRestore %1 %2 %3").arg(b).arg(a).arg(k);
    }
    void AutoBackup(bool ohneFrage, bool erzwingen) override
    {
        p << QStringLiteral("AutoBackup %1 %2").arg(ohneFrage).arg(erzwingen);
    }
    bool Datenschutz(bool z) override
    {
        p << QStringLiteral("Datenschutz %1").arg(z);
        return zustimmung;
    }
    // The callback is dropped, so work that waits for the end of the download does not run in
    // these tests.
    void HoleUpdateInfo(std::function<void()>) override { p << "HoleUpdateInfo"; }
    // The one override that leaves no line in the list, so the exact comparisons cannot show
    // whether the size was asked for.
    int64_t ProgrammGroesse() override { return groesse; }
    void OeffneMaskeneditor(THauptWin &, bool frage, bool vonListe) override
    {
        p << QStringLiteral("Maskeneditor frage=%1 liste=%2").arg(frage).arg(vonListe);
    }
    void OeffneDruckseite(THauptWin &) override { p << "Druckseite"; }
    void LabelErstellen(THauptWin &, enumLabelErstellen art, bool vonListe) override
    {
        // Indexed by the numeric value of the enum: the three texts must keep the order of
        // enumLabelErstellen, and a further value needs a further text here.
        const char *n[] = {"Neu", "Assistent", "Aendern"};
        p << QStringLiteral("LabelErstellen %1 liste=%2").arg(n[int(art)]).arg(vonListe);
    }
    void ZeigeLabelListe(THauptWin &) override { p << "LabelListe"; }
    void VorlageErstellen(THauptWin &) override { p << "VorlageErstellen"; }
};

// An embedded template editor that records what the window asks of it.
class TEditorAttrappe : public TMaskenEditorSchnittstelle
{
public:
    TEditorAttrappe(QStringList &p, bool aktiv) : p(p), aktiv(aktiv) {}
    QStringList &p;
    bool aktiv;
    // Belongs to the editor although the window puts it on its page layer. A QWidget leaves its
    // parent in its own destructor, so the editor has to go before the window deletes its
    // children.
    QWidget panel;
    QWidget *Hauptpanel() override { return &panel; }
    bool ME_aktiv() const override { return aktiv; }
    bool Sichern(bool mitFrage) override
    {
        p << QStringLiteral("Sichern %1").arg(mitFrage);
        return true;
    }
    void ErstelleImage(const QString &datei, QPoint) override
    {
        // Just the file name is kept, so that the expected text does not depend on where the
        // scratch folder lies.
        p << "ErstelleImage " + QFileInfo(datei).fileName();
    }
    void ShowVorlageHinweis() override { p << "ShowVorlageHinweis"; }
};

// Builds a window that has not yet run FormCreate, with its recorder, folder and list. Tests that
// need a second fresh window call TearDown and SetUp themselves; the pair stays balanced because
// the framework's own TearDown then matches the last SetUp.
class HauptWinAblauf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        // Both spellings of the prefix are needed: the editor logo's handler traces as
        // "THauptwin.", the other steps expected here as "THauptWin.". The lambda writes through
        // this, so TearDown has to replace the sink before the fixture goes.
        qdbase::setSQLMonitorSink([this](const QString &s) {
            // Entry lines of the window's own steps.
            if ((s.startsWith(QLatin1String("THauptWin.")) ||
                 s.startsWith(QLatin1String("THauptwin."))) &&
                s.contains(QLatin1String(" in")))
                p << s;
        });
        auto r = std::make_unique<TRekorder>(p);
        // Taken before the move, because the window owns the recorder afterwards. The raw pointer
        // is valid until w is reset, and SetUp sets it anew for each window.
        rek = r.get();
        rek->datenOrdner = dir.path();
        w = std::make_unique<THauptWin>(std::move(r));
        HauptWin = w.get();
    }
    void TearDown() override
    {
        // The start window's controller goes first, then the window. The sink stays until the
        // window is gone, so a trace written during destruction still finds the list, and the
        // setups go last because the window works with them.
        freeStartWinCtrl();
        w.reset();
        qdbase::setSQLMonitorSink({});
        qddata::stopSetups();
    }
    // Creation as the program body runs it, the protocol emptied afterwards.
    void erstelle()
    {
        // An ASSERT leaves just this helper, not the test that called it. After a failed creation
        // the test goes on with a list that was not emptied, so the first failure reported is the
        // one to look at.
        ASSERT_TRUE(w->FormCreate());
        p.clear();
    }

    // Members are destroyed in reverse order, so even without TearDown the window would go before
    // the list and the folder it refers to.
    qdtest::ScratchDataFolder dir;
    QStringList p;
    TRekorder *rek = nullptr;
    std::unique_ptr<THauptWin> w;
};

// This is not the opening order reversed. Creation opens seven tables, closing names eight:
// QSOEingabe comes first though creation does not open it, and the two label tables come last.
const QStringList kSchliessen = {"Schliesse QSOEingabe", "Schliesse Prefix",
                                 "Schliesse QSLM",       "Schliesse Eingabedateien",
                                 "Schliesse Eingabe",    "Schliesse Gedruckt",
                                 "Schliesse LabelModul", "Schliesse Label"};

TEST_F(HauptWinAblauf, CreationRunsItsStepsInOrder)
{
    // A due backup makes the start take its longer way: after "CheckBackupDatum 1" come the
    // restore, another UpdateAll and another DoStartfenster 5. Without it those lines would be
    // absent from the list.
    rek->backupFaellig = true;
    ASSERT_TRUE(w->FormCreate());
    // The comparison is exact, so an added, missing or moved step fails. Among other things it
    // fixes that the setups are read after the tables are open, and that InitEigDaten runs between
    // start-window steps 0 and 1.
    const QStringList erwartet = {
        "THauptWin.FormCreate in",
        "FindeDatenordner",
        "InitialisiereDatenbanken",
        "ErstelleBildressourcen",
        "THauptWin.InitAlleDateien in",
        "Oeffne Label",
        "Oeffne LabelModul",
        "Oeffne QSLM",
        "Oeffne Prefix",
        "Oeffne Gedruckt",
        "Oeffne Eingabedateien",
        "Oeffne Eingabe",
        "LeseSetups",
        "THauptWin.DoStartfenster in 0",
        "InitEigDaten",
        "THauptWin.DoStartfenster in 1",
        "THauptWin.InitialisiereDrucker in (OrigSpeichern:ja)",
        "THauptWin.DoStartfenster in 2",
        "THauptWin.HideAll in",
        "THauptWin.FormResize in",
        "THauptWin.AktualisiereToolbarHaupt in",
        "THauptWin.DoStartfenster in 5",
        // The print page is not built at the start: nothing refreshes it.
        "THauptWin.UpdateAll in (mitDatenauswahl:ja)",
        "THauptWin.InitLayout in",
        // The tool bar is painted once, at the new picture size.
        "THauptWin.ErstelleToolbar in",
        "THauptWin.InitHauptmenue in",
        "CheckBackupDatum 1",
        "DoBackupRestore 1 0 1",
        "THauptWin.UpdateAll in (mitDatenauswahl:ja)",
        "THauptWin.DoStartfenster in 5",
        "KorrekturLabel",
    };
    EXPECT_EQ(p, erwartet);
    EXPECT_TRUE(w->forminitok);
    EXPECT_TRUE(w->allfilesopen);
    EXPECT_TRUE(w->IsamInitialisiert);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QARDISTO    (Rel.6.64.0) "));
    EXPECT_EQ(oSetups->getDirs()->DirDaten, dir.path());
    // The sub-folders are formed by plain concatenation, so the data path must already end in a
    // separator.
    EXPECT_EQ(oSetups->getDirs()->DirTemp, dir.path() + "temp/");
    EXPECT_EQ(oSetups->getDirs()->DirUpdate, dir.path() + "Update/");
    EXPECT_TRUE(w->isVisibleP(w->startseite));
    ASSERT_TRUE(oStartWinCtrl);
    EXPECT_TRUE(oStartWinCtrl->StartWinForm->isVisible());
    // The main menu: the start-page item (off on the start page) and the four menus.
    QStringList menues;
    for (QAction *a : w->hauptmenue_->actions())
        menues << a->text();
    EXPECT_EQ(menues,
              (QStringList{"Startseite", "    Label", "    Daten", "    Extras", "    Hilfe"}));
    EXPECT_FALSE(w->hauptmenuitemstartseiteenabled());
}

TEST_F(HauptWinAblauf, DatabasesThatDoNotStartEndTheCreation)
{
    // A false answer stops the creation before the first table. closeverlangt stays false, which
    // is how a failed start differs from a close the user confirmed.
    rek->datenbankOk = false;
    EXPECT_FALSE(w->FormCreate());
    EXPECT_FALSE(w->closeverlangt); // exit code 1, not a close
    EXPECT_FALSE(p.contains("THauptWin.InitAlleDateien in"));
    // No table was opened, so none is closed.
    w->EntferneAlleDateien();
    // In a regular closing the same call begins with SchreibeSetups. Its absence shows that the
    // step depends on the tables having been opened.
    EXPECT_FALSE(p.contains("SchreibeSetups"));
}

TEST_F(HauptWinAblauf, ClosingRunsItsStepsInOrder)
{
    erstelle();
    oSetups->getBackup()->Autobackup = true;
    // This setting becomes the first argument of AutoBackup: false gives "AutoBackup 0 0" below,
    // true gives "AutoBackup 1 0" in the next test.
    oSetups->getBackup()->nAutobackupFrage = false;
    qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
    EXPECT_TRUE(w->Close());
    // EntferneAlleDateien runs twice, once from the close query and once from BeendeHauptfenster,
    // and writes the setups and closes the tables both times. The backup comes after the first
    // round, so it copies files whose tables are closed. The databases themselves close last.
    QStringList erwartet = {
        "THauptWin.FormCloseQuery in",      "THauptWin.HideAll in",
        "THauptWin.FormResize in",          "THauptWin.AktualisiereToolbarHaupt in",
        "THauptWin.EntferneAlleDateien in", "SchreibeSetups"};
    erwartet << kSchliessen << "AutoBackup 0 0"
             << "THauptWin.BeendeHauptfenster in"
             << "THauptWin.DeInitialisiereDrucker in"
             << "FreigebenEigDaten"
             << "THauptWin.EntferneAlleDateien in"
             << "SchreibeSetups" << kSchliessen << "SchliesseDatenbanken";
    EXPECT_EQ(p, erwartet) << p.join('|').toStdString();
    EXPECT_EQ(ja.calls, 1);
    EXPECT_TRUE(w->closeverlangt);
    EXPECT_FALSE(w->allfilesopen);
    EXPECT_FALSE(w->StartTimer->isActive());
}

TEST_F(HauptWinAblauf, EachWayOfClosingDoesWhatItShould)
{
    struct Fall
    {
        const char *name;
        bool beendenMenue;   // the menu item "Beenden"
        bool uebergabe;      // hand-over flags of the support centre / update manager
        const char *antwort; // answer to "Qardisto beenden?", or nullptr when none is asked
        bool geschlossen;
        bool autoBackup;
    } faelle[] = {
        {"Frage nein", false, false, "BitBtnNein", false, false},
        {"Frage ja", false, false, "BitBtnJa", true, true},
        {"Beenden", true, false, nullptr, true, true},
        {"Uebergabe 33231", false, true, nullptr, true, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // A window that has been closed cannot serve the next case, so each case gets a new
        // window, new setups and an empty list.
        TearDown();
        SetUp();
        erstelle();
        oSetups->getBackup()->Autobackup = true;
        oSetups->getBackup()->nAutobackupFrage = true;
        // Collects the label texts of a box that comes up, to prove that it was the question about
        // ending and not some other box.
        QStringList texte;
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            for (QLabel *l : form.findChildren<QLabel *>())
                texte << l->text();
            if (f.antwort)
                form.findChild<QAbstractButton *>(QString::fromLatin1(f.antwort))->click();
        });
        if (f.beendenMenue) {
            // Found by its object name, since the caption carries a hot-key mark.
            QAction *beenden = w->hauptmenue_->findChild<QAction *>(QStringLiteral("Beenden"));
            ASSERT_TRUE(beenden);
            beenden->trigger();
        } else if (f.uebergabe) {
            w->keineCloseFrage = true;
            w->keinAutoBackup = true;
            // The facade only queues the message. sendPostedEvents delivers what is queued for
            // this window at once, without an event loop.
            TProgrammFkt::HauptwinPostMessage(qm::SchliesseHauptfenster, 0, 0);
            QCoreApplication::sendPostedEvents(w.get());
        } else {
            w->Close();
        }
        EXPECT_EQ(antwort.calls, f.antwort ? 1 : 0);
        if (f.antwort) {
            EXPECT_TRUE(texte.contains(QStringLiteral("Qardisto beenden?")))
                << texte.join('|').toStdString();
        }
        EXPECT_EQ(w->closeverlangt, f.geschlossen);
        // A refused question must leave everything open: neither are the databases closed nor the
        // setups written.
        EXPECT_EQ(p.contains("SchliesseDatenbanken"), f.geschlossen);
        EXPECT_EQ(p.contains("SchreibeSetups"), f.geschlossen);
        // Without the question when the settings say so.
        EXPECT_EQ(p.contains("AutoBackup 1 0"), f.autoBackup);
    }
}

TEST_F(HauptWinAblauf, ClosingWithTheEditorEmbeddedSavesAndReturnsToTheStartPage)
{
    erstelle();
    auto ed = std::make_unique<TEditorAttrappe>(p, true);
    // The panel has to be fetched before the move below, which leaves ed empty.
    w->setVisibleP(ed->Hauptpanel(), true);
    w->LabelMaskeneditorCtrl = std::move(ed);
    EXPECT_TRUE(w->hauptmenuitemstartseiteenabled());
    qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
    // The active editor turns the first close into a way back to the start page: it saves with its
    // own question, Close returns false, and the question about ending is not asked.
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(ja.calls, 0);
    EXPECT_TRUE(p.contains("Sichern 1"));
    EXPECT_FALSE(p.contains("SchreibeSetups"));
    EXPECT_TRUE(w->isVisibleP(w->startseite));
    EXPECT_FALSE(w->closeverlangt);
    // The second close proceeds.
    EXPECT_TRUE(w->Close());
    // The same answer object spans both closes, so this one call belongs to the second.
    EXPECT_EQ(ja.calls, 1);
    EXPECT_TRUE(w->closeverlangt);
}

TEST_F(HauptWinAblauf, CtrlQEndsTheProgramAlsoWhileTheEditorMenuIsShown)
{
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "start page");
        TearDown();
        SetUp();
        erstelle();
        // Declared outside the if because the merged menu must still exist when the key is
        // handled. For the start-page run it stays empty and unmerged.
        QMenuBar editorMenue;
        if (editor) {
            auto ed = std::make_unique<TEditorAttrappe>(p, true);
            w->setVisibleP(ed->Hauptpanel(), true);
            w->LabelMaskeneditorCtrl = std::move(ed);
            editorMenue.addMenu(QStringLiteral("Label"))
                ->addAction(QStringLiteral("Beenden und zur Startseite"));
            w->hauptmenuemerge(&editorMenue, true);
        }
        w->show();
        w->activateWindow();
        // Qt delivers shortcuts to the active window, so the key press would have no effect before
        // the activation has arrived.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // Answers "No" on purpose: should a question appear after all, it would both raise the
        // count and keep the window open, so the checks below would fail.
        qdtest::ModalAnswer frage(qdtest::press(QStringLiteral("BitBtnNein")));
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        // as the menu's "Beenden": no question whether to end, the editor saves with its own
        EXPECT_EQ(frage.calls, 0);
        EXPECT_EQ(p.contains("Sichern 1"), editor);
        EXPECT_TRUE(w->closeverlangt);
        EXPECT_TRUE(p.contains("SchreibeSetups"));
    }
}

TEST_F(HauptWinAblauf, AMaximisedWindowStoresItsPositionAsMaximisedAndNormal)
{
    erstelle();
    w->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    w->keineCloseFrage = true;
    ASSERT_TRUE(w->Close());
    const ToSetupLayout *l = oSetups->getLayout();
    // A maximised window is stored with state 0. Its maximised and normal positions are made
    // equal, while the width is the one the window has at that moment.
    EXPECT_EQ(l->HauptWinState, 0);
    EXPECT_EQ(l->HauptWinTopMax, l->HauptWinTopNormal);
    EXPECT_EQ(l->HauptWinLeftMax, l->HauptWinLeftNormal);
    EXPECT_EQ(l->HauptWinWidth, w->width());
}

TEST_F(HauptWinAblauf, LabelTablesThatFailEndTheStartOrRunOnWithoutThem)
{
    rek->labelOk = false;
    {
        // The close is accepted: the creation stops there and nothing more is opened.
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        EXPECT_FALSE(w->FormCreate());
        EXPECT_TRUE(w->closeverlangt);
        EXPECT_EQ(ja.calls, 1);
        const int zu = int(p.indexOf("SchliesseDatenbanken"));
        ASSERT_GE(zu, 0);
        EXPECT_EQ(p.indexOf("Oeffne QSLM"), -1);
        EXPECT_EQ(p.indexOf("Oeffne LabelModul"), -1);
        EXPECT_EQ(p.indexOf("THauptWin.DoStartfenster in 0"), -1);
        EXPECT_EQ(p.indexOf("InitEigDaten"), -1);
        // The pattern finds the last opening of any table. If that is the position of "Oeffne
        // Label", the first table was also the last one tried.
        EXPECT_EQ(p.lastIndexOf(QRegularExpression("^Oeffne.*")), p.indexOf("Oeffne Label"));
        // The settings were never read, so they are not written over.
        EXPECT_FALSE(p.contains("SchreibeSetups"));
    }
    TearDown();
    SetUp();
    // Has to be set again, since SetUp made a new recorder with its preset answers.
    rek->labelOk = false;
    {
        // The close is refused: the program runs on without the label tables.
        qdtest::ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")));
        EXPECT_TRUE(w->FormCreate());
        EXPECT_FALSE(w->closeverlangt);
        EXPECT_TRUE(w->ohneLabelTabellen);
        EXPECT_TRUE(p.contains("Oeffne QSLM"));
        EXPECT_TRUE(p.contains("LeseSetups"));
        EXPECT_TRUE(w->forminitok);
    }
}

TEST_F(HauptWinAblauf, StartWorkAsksTheConsentOnceAndEndsOnRefusal)
{
    erstelle();
    std::vector<int> halt;
    // Catches the request to end the program and keeps its exit code, so that a refusal does not
    // end the test run. The handler is in place for as long as h lives.
    auto h = THauptWin::ProgrammHalt().scoped([&](int code) { halt.push_back(code); });
    oSetups->getWeitere()->UpdatebereitInfo = true;

    rek->zustimmung = false;
    w->StartTimerTimer();
    EXPECT_EQ(halt, std::vector<int>{1});
    // Two lines and no more: after a refusal the start work stops, and the update information is
    // not fetched.
    EXPECT_EQ(p, (QStringList{"THauptWin.StartTimerTimer in", "Datenschutz 1"}));

    // The timer starts once, at the first show, and stops when it has run.
    p.clear();
    rek->zustimmung = true;
    w->show();
    EXPECT_TRUE(w->StartTimer->isActive());
    // The interval is checked instead of waited for; the test calls the timer's handler itself.
    EXPECT_EQ(w->StartTimer->interval(), 3000);
    w->StartTimerTimer();
    EXPECT_FALSE(w->StartTimer->isActive());
    w->hide();
    w->show();
    EXPECT_FALSE(w->StartTimer->isActive());
    EXPECT_EQ(p.count("Datenschutz 1"), 1);
    EXPECT_TRUE(p.contains("HoleUpdateInfo"));
    EXPECT_EQ(halt.size(), 1u);
}

TEST_F(HauptWinAblauf, ARefusedConsentEndsTheEventLoopWithExitCodeOne)
{
    erstelle();
    rek->zustimmung = false;
    // Runs once the loop below has started. Called before exec, a request to exit would have no
    // effect and the loop would go on.
    QTimer::singleShot(0, w.get(), [this] { w->StartTimerTimer(); });
    // A guard against a loop that does not end.
    QObject waechter;
    // The local object is the timer's context, so leaving the test cancels it and it cannot end
    // the loop of a later test. Code 99 differs from the expected 1, which makes a timeout
    // visible.
    QTimer::singleShot(10000, &waechter, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_FALSE(w->closeverlangt); // no closing steps, no question
    EXPECT_FALSE(p.contains("SchreibeSetups"));
}

TEST_F(HauptWinAblauf, ProgramSizeThatDiffersFromTheUpdateIsReportedOnce)
{
    erstelle();
    struct Fall
    {
        // Size stored for the update, compared with the size reported by the service. A zero on
        // either side means there is nothing to compare: 5000 against 0 stays silent, 5000 against
        // 4999 gives the message.
        int32_t erwartet;
        int64_t ist;
        int meldungen;
    } faelle[] = {{0, 5000, 0}, {5000, 5000, 0}, {5000, 0, 0}, {5000, 4999, 1}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.erwartet);
        SCOPED_TRACE(f.ist);
        oSetups->getWeitere()->Upd.UpdExeNeuGroesse = f.erwartet;
        rek->groesse = f.ist;
        QStringList texte;
        qdtest::ModalAnswer ok([&](TqvForm &form) {
            for (QLabel *l : form.findChildren<QLabel *>())
                texte << l->text();
            form.close();
        });
        // The first run compares and sets the stored size back to 0. The second therefore finds
        // nothing to compare, so the count stays at 1 in the failing case.
        w->StartTimerTimer();
        w->StartTimerTimer();
        EXPECT_EQ(ok.calls, f.meldungen);
        EXPECT_EQ(oSetups->getWeitere()->Upd.UpdExeNeuGroesse, 0);
        if (f.meldungen) {
            EXPECT_TRUE(texte.contains(QStringLiteral("Evtl.Update fehlgeschlagen")));
            EXPECT_TRUE(texte.join('\n').contains(QStringLiteral(
                "Wahrscheinlich ist das letzte Update fehlgeschlagen.\nWiederholen Sie")));
        }
    }
}

TEST_F(HauptWinAblauf, EachMessageReachesItsHandler)
{
    erstelle();
    const QString editor = "THauptwin.imgbearbeitenlogo_pngClick in";
    const QString hideall = "THauptWin.HideAll in";
    const QString erstellen = "THauptWin.LabelErstellen in";
    struct Fall
    {
        int msg;
        // For the template editor 1 means "from the list": 1 gives frage=0 liste=1, and 0 gives
        // frage=1 liste=0. LabelNeu passes it on as liste in the same way.
        qintptr lParam;
        QStringList erwartet;
    } faelle[] = {
        // A screen that does not embed itself leaves the start page (hideall) behind.
        {qm::Maskeneditor, 1, {editor, hideall, "Maskeneditor frage=0 liste=1", hideall}},
        {qm::Maskeneditor, 0, {editor, hideall, "Maskeneditor frage=1 liste=0", hideall}},
        {qm::Startseite, 0, {hideall}},
        {qm::DruckeSeite, 0, {"THauptWin.imgdruckenlogoClick in", "Druckseite"}},
        {qm::StartfensterZu, 0, {}},
        {qm::LabelAssistent,
         0,
         {hideall, erstellen, hideall, "LabelErstellen Assistent liste=0", hideall}},
        {qm::NeuFertigstellen,
         1,
         {"THauptWin.WMNeuFertigstellen in", hideall, "VorlageErstellen", editor, hideall,
          "Maskeneditor frage=0 liste=1", hideall}},
        {qm::LabelNeu, 1, {erstellen, hideall, "LabelErstellen Neu liste=1", hideall}},
        {qm::LabelAendern,
         0,
         {hideall, erstellen, hideall, "LabelErstellen Aendern liste=0", hideall}},
        {qm::LabelListe, 0, {"LabelListe"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.msg);
        p.clear();
        // Each case starts outside the click guard of the one before.
        w->timertoolbar->stop();
        // Posted through the facade, as the other subsystems do.
        TProgrammFkt::HauptwinPostMessage(f.msg, 0, f.lParam);
        // Still empty because posting only queues. The handler runs when the next line delivers
        // the message.
        EXPECT_TRUE(p.isEmpty());
        QCoreApplication::sendPostedEvents(w.get());
        // The page steps every command runs are not what this looks at.
        p.removeIf([](const QString &s) {
            for (const char *n : {"FormResize", "AktualisiereToolbarHaupt", "UpdateAll",
                                  "UpdateHauptwin", "AusHauptform", "InHauptform"})
                if (s.startsWith(QStringLiteral("THauptWin.") + QLatin1String(n)))
                    return true;
            return false;
        });
        EXPECT_EQ(p, f.erwartet);
    }
}

TEST_F(HauptWinAblauf, ProgressMessageDrivesTheStatusBar)
{
    erstelle();
    // A position before any start only moves the bar.
    qdplatform::sendMessage(w.get(), qm::Fortschritt, 2, 1234);
    EXPECT_EQ(w->eFortschritt->value(), 1234);
    EXPECT_TRUE(w->eFortschrittlabel->isHidden());

    // Builds a text with a leading length byte: the 25 characters, blanks at both ends included,
    // are preceded by the byte 25. The byte C4 must arrive as "Ä", so the handler has to convert
    // from a single-byte character set.
    QByteArray text = QByteArrayLiteral(" Indexaufbau Datei: QSO\xc4 ");
    text.prepend(char(text.size()));
    // Passing a pointer works because sendMessage returns after the handler has run; the local
    // buffer must not be used with a posted message.
    qdplatform::sendMessage(w.get(), qm::Fortschritt, 1, reinterpret_cast<qintptr>(text.data()));
    EXPECT_EQ(w->eFortschrittlabel->text(), QStringLiteral(" Indexaufbau Datei: QSOÄ "));
    EXPECT_FALSE(w->eFortschrittlabel->isHidden());
    EXPECT_FALSE(w->eFortschritt->isHidden());
    // With a range up to 10000, the position 5000 below is half way.
    EXPECT_EQ(w->eFortschritt->maximum(), 10000);
    EXPECT_EQ(w->eFortschritt->value(), 0);
    EXPECT_TRUE(w->lhersteller->isHidden());
    qdplatform::sendMessage(w.get(), qm::Fortschritt, 2, 5000);
    EXPECT_EQ(w->eFortschritt->value(), 5000);
    qdplatform::sendMessage(w.get(), qm::Fortschritt, 3, 0);
    EXPECT_TRUE(w->eFortschrittlabel->text().isEmpty());
    EXPECT_TRUE(w->eFortschrittlabel->isHidden());
    EXPECT_TRUE(w->eFortschritt->isHidden());
    EXPECT_TRUE(w->lhersteller->isHidden());
}

TEST_F(HauptWinAblauf, DroppedFilesGoToTheOpenEditorOnly)
{
    erstelle();
    const QStringList drei = {dir.file("eins.png"), dir.file("zwei.png"), dir.file("drei.png")};
    auto drop = [&] { return w->WMDropFiles(drei, QPoint(5, 5)); };
    EXPECT_TRUE(w->acceptDrops());
    EXPECT_FALSE(drop()); // no editor: nothing
    // The assignment destroys the editor installed before, so the window has just one at a time.
    w->LabelMaskeneditorCtrl = std::make_unique<TEditorAttrappe>(p, false);
    EXPECT_FALSE(drop()); // an editor that is not active: nothing
    EXPECT_FALSE(p.join('|').contains("ErstelleImage"));
    w->LabelMaskeneditorCtrl = std::make_unique<TEditorAttrappe>(p, true);
    EXPECT_TRUE(drop());
    // Of three dropped files only the first reaches the editor.
    EXPECT_EQ(p.filter("ErstelleImage"), QStringList{"ErstelleImage eins.png"});
}

// The services that stand in for subsystems not built yet.
class HauptWinStandardDienste : public ::testing::Test
{
protected:
    void SetUp() override { qddata::startSetups(); }
    void TearDown() override { qddata::stopSetups(); }
    // The base class itself, whose methods the recorder overrides. No window and no list exist in
    // these tests.
    THauptWinDienste d;
};

TEST_F(HauptWinStandardDienste, ConsentIsAskedUntilGivenAndThenStored)
{
    {
        // The form closed without consent.
        qdtest::ModalAnswer nein({});
        EXPECT_FALSE(d.Datenschutz(true));
        EXPECT_EQ(nein.calls, 1);
        EXPECT_NE(oSetups->getWeitere()->DatenschutzNr, 1805);
    }
    {
        qdtest::ModalAnswer ja([](TqvForm &f) {
            // The consent box is ticked before a button is pressed, because the answer depends on
            // its state.
            if (auto *c = f.findChild<QAbstractButton *>(QStringLiteral("cZustimmung")))
                c->click();
            // The dialog has two buttons that can end it. The start button is used if it is shown
            // within the form, otherwise OK.
            auto *start = f.findChild<QAbstractButton *>(QStringLiteral("btnStarten"));
            auto *ok = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"));
            (start && start->isVisibleTo(&f) ? start : ok)->click();
        });
        EXPECT_TRUE(d.Datenschutz(true));
        EXPECT_EQ(oSetups->getWeitere()->DatenschutzNr, 1805);
        // The stored number 1805 now answers for the user: the call returns true and the count
        // stays at 1.
        EXPECT_TRUE(d.Datenschutz(true));
        EXPECT_EQ(ja.calls, 1);
        // The menu shows the dialog whatever is stored.
        EXPECT_TRUE(d.Datenschutz(false));
        EXPECT_EQ(ja.calls, 2);
    }
}

TEST_F(HauptWinStandardDienste, AutoBackupCopiesTheLabelFileAfterTheQuestion)
{
    qdtest::ScratchDataFolder dir;
    // The folders are changed on a copy and handed back as a whole, then applied, so the service
    // looks for its files in the scratch folder.
    ToSetupDirs dirs = *oSetups->getDirs();
    dirs.DirDaten = dir.path();
    oSetups->setDirs(dirs);
    qddata::applyFolderSettings();
    dir.writeFile("userLabel.db", "Etiketten");
    const QString kopie = dir.path() + "Backup/auto/userLabel.db.BUP";
    {
        qdtest::ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")));
        d.AutoBackup(false, false);
        EXPECT_EQ(nein.calls, 1);
        EXPECT_FALSE(QFileInfo::exists(kopie));
    }
    // With the first argument true no box may appear, yet the copy must be made. The handler
    // closes a box only so that a wrong one does not block the test.
    qdtest::ModalAnswer keine([](TqvForm &f) { f.close(); });
    d.AutoBackup(true, false);
    EXPECT_EQ(keine.calls, 0);
    QFile f(kopie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Etiketten"));
    // No file with the ending BU$ may be left beside the finished copy.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "Backup/auto/userLabel.db.BU$"));
}

} // namespace

} // namespace hauptwin_ablauf_test
