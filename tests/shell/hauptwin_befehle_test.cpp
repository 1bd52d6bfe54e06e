/*
 * Checks the start-page layout, the version comparison and the reading of request files as plain
 * functions, then the window's menus and commands, and last its server mode. In the window tests a
 * recorder takes the place of the services and writes commands into a list, while a second list
 * collects notices that would otherwise open a box. The window is not created through FormCreate;
 * SetUp shows the start page and builds the menu directly. The server tests add a temporary
 * current folder, drive the timer's handler by hand and swap the request file at chosen moments,
 * to show that no request is lost.
 */
#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/LayoutBasis.h"
#include "ui/MeldungsFormen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace hauptwin_befehle_test {

namespace {

// ---------------------------------------------------------------- start-page layout

// Captions measured as half the font height per character, lines a quarter higher.
QSize testMass(enumStartCaption c, int h)
{
    // Fixed arithmetic in place of real font metrics, so the expected table holds whatever fonts
    // are installed. "DRUCKEN / EMAIL" has 15 characters: at height 43 it is 15 * 43 / 2 = 322
    // wide and 43 + 10 = 53 high, both divisions dropping the remainder.
    return QSize(int(startCaptionText(c).size()) * h / 2, h + h / 4);
}

TEST(StartSeitenLayout, RoundsHalvesToTheEvenNeighbour)
{
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2 and 14.5 gives 14, where the
    // usual rounding would give 3 and 15 for the last two. Other values go to the nearest number.
    const std::pair<double, int> faelle[] = {{0.5, 0},  {1.5, 2}, {2.5, 2}, {14.5, 14},
                                             {-0.5, 0}, {2.4, 2}, {2.6, 3}};
    for (auto [x, r] : faelle)
        EXPECT_EQ(rundeGerade(x), r) << x;
}

TEST(StartSeitenLayout, TableAtTheDesignSizeHalfSizeWideAndSmallWindow)
{
    using C = enumStartCaption;
    struct Fall
    {
        // Sizes follow the smaller of the two ratios to 1204 x 826. For 800 x 600 these are 0.66
        // and 0.73, so the width decides and the picture edge is 200 * 0.664 = 133.
        int w, h;
        int kante;
        QPoint bild[4];
        int schrift[9];
        QPoint caption[9];
        QRect hersteller, produkt;
    } faelle[] = {
        {1204,
         826,
         200,
         {{60, 124}, {409, 124}, {783, 124}, {120, 421}},
         {29, 43, 29, 43, 29, 43, 22, 29, 17},
         {{229, 248},
          {108, 277},
          {600, 248},
          {457, 277},
          {1069, 248},
          {819, 277},
          {108, 524},
          {108, 545},
          {108, 578}},
         {1159, 600, 51, 175},
         {867, 694, 300, 58}},
        // Half the size: every design size halves.
        {602,
         413,
         100,
         {{30, 61}, {205, 61}, {391, 61}, {60, 211}},
         {14, 21, 14, 21, 14, 21, 11, 14, 8},
         {{113, 124},
          {54, 138},
          {299, 124},
          {229, 138},
          {531, 124},
          {409, 138},
          {54, 263},
          {54, 274},
          {54, 291}},
         {580, 300, 25, 87},
         {433, 347, 150, 29}},
        // Twice as wide as high: the height governs the sizes, the positions spread.
        {2408,
         826,
         200,
         {{120, 124}, {819, 124}, {1565, 124}, {241, 421}},
         {29, 43, 29, 43, 29, 43, 22, 29, 17},
         {{337, 248},
          {216, 277},
          {1058, 248},
          {915, 277},
          {1887, 248},
          {1637, 277},
          {216, 524},
          {216, 545},
          {216, 578}},
         {2319, 600, 51, 175},
         {1734, 694, 300, 58}},
        {800,
         600,
         133,
         {{40, 97}, {272, 97}, {520, 97}, {80, 306}},
         {19, 29, 19, 29, 19, 29, 15, 19, 11},
         {{155, 180},
          {72, 201},
          {402, 180},
          {304, 201},
          {714, 180},
          {544, 201},
          {72, 374},
          {72, 390},
          {72, 414}},
         {770, 436, 34, 116},
         {576, 504, 199, 39}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.w << "x" << f.h);
        const TStartSeitenLayout l = berechneStartLayout(f.w, f.h, testMass);
        // The arrays of the table must have as many entries as kStartBilder and kStartCaptions
        // say, since both loops index them by these constants.
        for (int i = 0; i < kStartBilder; ++i)
            EXPECT_EQ(l.bild[i], QRect(f.bild[i], QSize(f.kante, f.kante))) << "Bild " << i;
        for (int i = 0; i < kStartCaptions; ++i) {
            EXPECT_EQ(l.schrift[i], f.schrift[i]) << "Schrift " << i;
            EXPECT_EQ(l.caption[i].topLeft(), f.caption[i]) << "Caption " << i;
            // The table lists only the corners of the captions. Their size has to be the measured
            // size at the rounded font height, which this line derives anew.
            EXPECT_EQ(l.caption[i].size(), testMass(C(i), f.schrift[i])) << "Caption " << i;
        }
        EXPECT_EQ(l.herstellerLogo, f.hersteller);
        EXPECT_EQ(l.produktLogo, f.produkt);
    }
}

TEST(StartSeitenLayout, SmallCaptionsEndWhereTheLargeOnesEnd)
{
    using C = enumStartCaption;
    const TStartSeitenLayout l = berechneStartLayout(1000, 700, testMass);
    // Each pair is the small line and the large line of one picture. Compared are the right edges,
    // which agree only if the small caption is placed from the measured widths of both.
    for (auto [k, g] : {std::pair{C::Erstellen1, C::Erstellen2},
                        {C::Bearbeiten1, C::Bearbeiten2},
                        {C::Drucken1, C::Drucken2}})
        EXPECT_EQ(l.caption[int(k)].right(), l.caption[int(g)].right());
}

TEST(StartSeitenLayout, TheWidgetPlacesItsCaptions)
{
    // Here the real widget measures with its own font, so its captions are compared with its own
    // layout data and not with the table above.
    TStartSeite s;
    s.resize(602, 413);
    s.AnpassungStartBildschirm();
    for (int i = 0; i < kStartCaptions; ++i)
        EXPECT_EQ(s.caption(enumStartCaption(i))->geometry(), s.layoutDaten().caption[i]);
    EXPECT_EQ(s.caption(enumStartCaption::Drucken2)->text(), QStringLiteral("DRUCKEN / EMAIL"));
    // The design height 43 at f = 2 is the font's cell height.
    const QFontMetrics fm(s.caption(enumStartCaption::Erstellen2)->font());
    // 43 / 2 is 21.5, and the tolerance of one pixel leaves room for the whole-number metrics of
    // the font in use.
    EXPECT_NEAR(fm.ascent() + fm.descent(), 21, 1);
}

// ---------------------------------------------------------------- version comparison

TEST(UpdateHinweis, VersionsCompareNumberByNumber)
{
    // The parts are compared as numbers, not as text: 100 is above 64, while 7 is below it. A
    // missing part counts as 0, so "6.64" equals "6.64.0". Blanks around the version are ignored,
    // and an empty text or a part that is no number is not newer.
    const std::pair<const char *, bool> faelle[] = {
        {"6.64.1", true},  {"6.100.0", true}, {"7.0", true},    {"6.65", true},
        {"6.64.0", false}, {"6.64", false},   {"6.7", false},   {"6.6", false},
        {"6.63.9", false}, {"", false},       {"6.x.1", false}, {" 6.64.2 ", true},
    };
    for (auto [v, neuer] : faelle)
        EXPECT_EQ(istNeuereVersion(QString::fromLatin1(v), QStringLiteral("6.64.0")), neuer) << v;
}

TEST(UpdateHinweis, TheProgramLineGivesTheTextAfterTheThirdSemicolon)
{
    // Neither the line ending in -32 nor the one ending in -64X may match, although the latter
    // begins like the wanted one. Of two matching lines the first counts, and the carriage return
    // is not part of the version.
    const QByteArray info = "QD6PROUPD2-32;a;b;6.99.0\r\n"
                            "QD6PROUPD2-64X;a;b;6.98.0\n"
                            "QD6PROUPD2-64;Programm;x;6.65.2\r\n"
                            "QD6PROUPD2-64;zweite;x;9.0\n";
    EXPECT_EQ(programmVersionAusUpdateInfo(info), QStringLiteral("6.65.2"));
    // Two semicolons only: without a third there is no version field, and the result is empty.
    EXPECT_EQ(programmVersionAusUpdateInfo("QD6PROUPD2-64;a;6.70\n"), QString());
    EXPECT_EQ(programmVersionAusUpdateInfo("other;a;b;7.0\n"), QString());
}

// ---------------------------------------------------------------- request file

TEST(ServerAnfrage, LinePairsUpToAnEmptyPair)
{
    struct Fall
    {
        const char *name;
        // The last case mixes encodings in one file. "J C3 BC rgen" is valid UTF-8, "M FC ller" is
        // not and is read as Windows-1252, so the choice has to be made line by line.
        QByteArray inhalt;
        QStringList eintraege;
        // Counts the pairs begun, not the entries kept. The empty pair that ends the list counts
        // as well, and so does a pair cut off after its first line: "A, B, C" gives one entry but
        // the number 2.
        int anzahl;
    } faelle[] = {
        {"zwei Paare",
         "DL1ABC\n20.03.2024\nOE3XYZ\n21.03.2024\n",
         {"DL1ABC;20.03.2024", "OE3XYZ;21.03.2024"},
         2},
        {"CRLF ohne letzten Umbruch", "A\r\nB\r\nC\r\nD", {"A;B", "C;D"}, 2},
        {"leeres erstes Paar", "\n\nDL1ABC\nx\n", {}, 1},
        {"nach leerem Paar nichts", "A\nB\n\n\nC\nD\n", {"A;B"}, 2},
        {"eine Zeile des Paars leer", "A\n\n\nB\n", {"A;", ";B"}, 2},
        {"abgeschnittenes Paar", "A\nB\nC\n", {"A;B"}, 2},
        {"leere Datei", "", {}, 0},
        {"UTF-8 und Windows-1252", "J\xC3\xBCrgen\nM\xFCller\n", {"Jürgen;Müller"}, 1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const TServerAnfrage a = leseServerZeilen(f.inhalt);
        EXPECT_EQ(a.eintraege, f.eintraege);
        EXPECT_EQ(a.anzahl, f.anzahl);
    }
}

// ---------------------------------------------------------------- the window

// Records the commands the window hands to the other subsystems.
class TBefehlRekorder : public THauptWinDienste
{
public:
    explicit TBefehlRekorder(QStringList &p) : p(p) {}
    QStringList &p;
    // Result of Befehl. With false the window learns that there is no subsystem for the command
    // and tells the user so.
    bool gebaut = true;
    // Result of ServerDruck. With false the print did not start, and the window must not wait for
    // its end.
    bool druckLaeuft = true;
    bool startOk = true;
    QString gestartet;

    bool Befehl(THauptWin &w, const QString &h) override
    {
        // The dimming is read at the moment of the call, so a line shows whether the window was
        // already dimmed when the subsystem took over.
        p << QStringLiteral("%1 gedimmt=%2").arg(h).arg(w.hauptformGedimmt());
        // One command fails on purpose, after its line was written, so a test can see both that it
        // was reached and how the window recovers.
        if (h == QLatin1String("MenueLabelDatenKartenClick"))
            throw std::runtime_error("Fehler im Fenster");
        return gebaut;
    }
    // Runs inside ServerDruck before it returns. A test can use it to change the request file
    // while the window is still busy with it.
    std::function<void()> waehrendDruck;
    bool ServerDruck(THauptWin &, const QStringList &e) override
    {
        p << "ServerDruck " + e.join('|');
        if (waehrendDruck)
            waehrendDruck();
        return druckLaeuft;
    }
    bool StarteProgramm(const QString &pfad) override
    {
        gestartet = pfad;
        return startOk;
    }
    void LabelErstellen(THauptWin &, enumLabelErstellen, bool) override { p << "LabelErstellen"; }
    void OeffneMaskeneditor(THauptWin &, bool, bool) override { p << "Maskeneditor"; }
    void OeffneDruckseite(THauptWin &) override { p << "Druckseite"; }
    void ZeigeLabelListe(THauptWin &) override { p << "LabelListe"; }
    bool Datenschutz(bool z) override
    {
        p << QStringLiteral("Datenschutz %1").arg(z);
        return true;
    }
    void OeffneWebseite(const QString &a) override { p << "Web " + a; }
    // Reports completion at once, so work that waits for the update information runs within the
    // same call.
    void HoleUpdateInfo(std::function<void()> fertig) override { fertig(); }
    void AutoBackup(bool, bool) override { p << "AutoBackup"; }
};

// Provides a window with its start page and menu, without tables or databases. Notices are
// collected in hinweise, so a test can count them and no box stops it.
class HauptWinBefehle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qddata::startSetups();
        auto r = std::make_unique<TBefehlRekorder>(p);
        rek = r.get();
        w = std::make_unique<THauptWin>(std::move(r));
        HauptWin = w.get();
        // Shows the start page and switches its menu item off. The menu built next takes over that
        // state, which is why the first entry of kMenue is marked as off.
        w->hideall(true);
        w->InitHauptMenue();
        hinweis.emplace(THauptWinDienste::Hinweis(), [this](const QString &t) { hinweise << t; });
    }
    void TearDown() override
    {
        // Restores the real notice handler first, since the collecting one writes into this
        // fixture. The window and the setups follow.
        hinweis.reset();
        freeStartWinCtrl();
        w.reset();
        qddata::stopSetups();
    }
    // Looks through the drop-down menus for a caption without its hot-key mark, so "I&nfo" is
    // found as "Info". Entries of the bar itself are not searched; an unknown caption gives
    // nullptr.
    QAction *menuePunkt(const QString &caption)
    {
        for (QAction *oben : w->hauptmenue_->actions())
            if (oben->menu())
                for (QAction *a : oben->menu()->actions())
                    if (QString(a->text()).remove(QLatin1Char('&')) == caption)
                        return a;
        return nullptr;
    }
    // Entries of the menu as "caption[ (aus)][ (unsichtbar)]", sub-items indented.
    QStringList menueBild()
    {
        QStringList bild;
        // Marks are added only for deviations, so an entry that is enabled and visible shows as
        // its bare caption, and a separator as a hyphen.
        auto zeile = [](QAction *a, const QString &vor) {
            QString s = vor + (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (!a->isEnabled())
                s += " (aus)";
            if (!a->isVisible())
                s += " (unsichtbar)";
            return s;
        };
        for (QAction *oben : w->hauptmenue_->actions()) {
            bild << zeile(oben, QString());
            if (oben->menu())
                for (QAction *a : oben->menu()->actions())
                    bild << zeile(a, QStringLiteral("  "));
        }
        return bild;
    }

    QStringList p;
    QStringList hinweise;
    // The replacement lasts as long as this object. The optional lets SetUp begin it and TearDown
    // end it at a fixed point instead of at the fixture's destruction.
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> hinweis;
    TBefehlRekorder *rek = nullptr;
    std::unique_ptr<THauptWin> w;
};

// Captions with their hot-key marks.
const QStringList kMenue = {
    "Startseite (aus) (unsichtbar)",
    "    Label",
    "  &Neu (Assistent)",
    "  &Bearbeiten (Maskeneditor)",
    "  &Drucken",
    "  &Label-Liste",
    "  -",
    "  B&eenden",
    "    Daten",
    "  &Vorlagen",
    "  &Etiketten-Formate",
    "  &Karten-Formate",
    "  &QSL-Manager (Liste 1)",
    "  QSL-Manager (Liste &2)",
    "  E&igene Datendateien",
    "  &Gedruckte Datensätze",
    "  &Symbolbibliotheken",
    "    Extras",
    "  &Programm-Optionen",
    "  &Datensicherung",
    "  &Online-Update",
    "  &Import aus älteren Versionen",
    "  Import aus O&VADEX",
    "  &Supportcenter",
    "  D&atenschutz",
    "  &Locator-Rechner",
    "  E&tiketten bestellen",
    "    Hilfe",
    "  &Inhalt",
    "  &Einführung",
    "  Er&ste Schritte",
    "  &Hotline",
    "  I&nfo",
};

TEST_F(HauptWinBefehle, MenuSnapshotMergeAndUnmerge)
{
    EXPECT_EQ(menueBild(), kMenue);

    // Under colour scheme 1 the start-page item is hidden.
    const auto alt = oSetups->Layout.FarbschemaIntern;
    oSetups->Layout.FarbschemaIntern = enumFarbschema(1);
    if (oLayoutBasis().Farbschema() == 1) {
        // The colour scheme is looked at while the menu is built, so it has to be built again
        // after each change, also after the old value is put back.
        w->InitHauptMenue();
        EXPECT_EQ(menueBild(), kMenue);
    } else {
        ADD_FAILURE() << "colour scheme 1 could not be set";
    }
    oSetups->Layout.FarbschemaIntern = alt;
    w->InitHauptMenue();

    // A screen's menu takes the place of the main menus and gives it back again: a menu
    // named like one of the window's shows once.
    QMenuBar screen;
    QMenu *datei = screen.addMenu(QStringLiteral("Datei"));
    datei->addAction(QStringLiteral("Speichern"));
    screen.addMenu(kMenue[1])->addAction(QStringLiteral("Eigenes"));
    // Switched on before the merge, to show that the state survives it: after the unmerge the
    // entry reads "Startseite" without marks.
    w->EnableHauptmenueItemStartseite(true);
    w->hauptmenuemerge(&screen, true);
    const QStringList gemergt = {"Datei", "  Speichern", kMenue[1], "  Eigenes"};
    EXPECT_EQ(menueBild(), gemergt);
    w->hauptmenuemerge(&screen, true); // twice merges once
    EXPECT_EQ(menueBild(), gemergt);
    w->hauptmenuemerge(&screen, false);
    QStringList zurueck = kMenue;
    zurueck[0] = "Startseite";
    EXPECT_EQ(menueBild(), zurueck);

    // hideall takes a merged menu out as well.
    w->hauptmenuemerge(&screen, true);
    // Besides taking the merged menu out, this brings the start page back and so turns its menu
    // item off again; the result is kMenue, not zurueck.
    w->hideall(true);
    EXPECT_EQ(menueBild(), kMenue);
}

// Boxes without a title of their own show the box's kind, not just the program's name.
TEST(Meldungstitel, NoticesAndQuestionsCarryTheirKindsTitle)
{
    // There is no fixture here, so the test starts and stops the setups itself. The stop at the
    // end has to be reached, which is why the loop uses EXPECT and no ASSERT.
    qddata::startSetups();
    const struct
    {
        const char *was;
        std::function<void()> zeige;
        const char *titel;
    } faelle[] = {
        {"Hinweis", [] { THauptWinDienste::Hinweis()(QStringLiteral("Text")); }, "Hinweis"},
        {"ISAM-Frage",
         [] { ToDBFkt::IsamBenutzerAnfrage("QSO", qddata::IULockRec); },
         "Abfrage"},
    };
    for (const auto &fall : faelle) {
        QString titel;
        // The title is copied while the box is open, because the form may be gone once the call
        // returns. Closing it lets the modal call return.
        qdtest::ModalAnswer a([&](TqvForm &f) {
            titel = f.windowTitle();
            f.close();
        });
        fall.zeige();
        EXPECT_EQ(a.calls, 1) << fall.was;
        EXPECT_EQ(titel, QString::fromUtf8(fall.titel)) << fall.was;
    }
    qddata::stopSetups();
}

TEST_F(HauptWinBefehle, MenuItemsHaveUniqueHotKeysAndTheUsualShortcuts)
{
    for (QAction *oben : w->hauptmenue_->actions()) {
        if (!oben->menu())
            continue;
        // Begun anew for each menu, as a hot key has to be unique only within the menu that is
        // open.
        QSet<QChar> belegt;
        for (QAction *a : oben->menu()->actions()) {
            if (a->isSeparator())
                continue;
            // Gives Alt with the marked letter, or an empty sequence if the caption has no mark.
            // The key code of a letter equals its capital, so it can be turned back into a
            // character.
            const QKeySequence m = QKeySequence::mnemonic(a->text());
            ASSERT_FALSE(m.isEmpty()) << a->text().toStdString();
            const QChar c = QChar(m[0].key()).toUpper();
            EXPECT_FALSE(belegt.contains(c)) << a->text().toStdString();
            belegt.insert(c);
        }
    }
    const struct
    {
        const char *caption;
        QKeySequence taste;
    } faelle[] = {{"Neu (Assistent)", QKeySequence(Qt::CTRL | Qt::Key_N)},
                  {"Drucken", QKeySequence(Qt::CTRL | Qt::Key_P)},
                  {"Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                  {"Inhalt", QKeySequence(Qt::Key_F1)},
                  {"Info", QKeySequence()}};
    for (const auto &fall : faelle) {
        QAction *a = menuePunkt(QString::fromUtf8(fall.caption));
        ASSERT_TRUE(a) << fall.caption;
        EXPECT_EQ(a->shortcut(), fall.taste) << fall.caption;
    }
}

TEST_F(HauptWinBefehle, HideallWithoutTheStartPageLeavesTheLayerEmpty)
{
    // A local widget stands for a screen. hideall has to take it off the layer while it still
    // exists, which the checks below show by the empty layer.
    QWidget seite;
    w->setVisibleP(&seite, true);
    EXPECT_TRUE(w->isVisibleP(&seite));
    EXPECT_TRUE(w->hauptmenuitemstartseiteenabled());
    EXPECT_TRUE(w->hideall(false));
    EXPECT_FALSE(w->isVisibleP(&seite));
    EXPECT_TRUE(seite.isHidden());
    EXPECT_EQ(w->getVisibleP(), nullptr);
    EXPECT_TRUE(w->startseite->isHidden());
    EXPECT_FALSE(w->startbildschirmsichtbar);
    EXPECT_TRUE(w->hideall(true));
    EXPECT_TRUE(w->isVisibleP(w->startseite));
    EXPECT_FALSE(w->hauptmenuitemstartseiteenabled());
    // A control that is not on the layer is only hidden.
    QWidget fremd;
    // Hiding must leave its parent unchanged. If the window took a foreign control from its
    // parent, this check would find another one or none.
    QWidget kind(&fremd);
    w->setVisibleP(&kind, false);
    EXPECT_EQ(kind.parentWidget(), &fremd);
    EXPECT_TRUE(kind.isHidden());
}

TEST_F(HauptWinBefehle, TwoQuickClicksRunACommandOnce)
{
    struct Fall
    {
        const char *name;
        // Buttons of the start page are imitated by emitting their signal, the menu entry by
        // triggering its action, so both ways to a command pass the same guard.
        std::function<void()> klick;
        const char *protokoll;
    } faelle[] = {
        {"ERSTELLEN", [this] { emit w->findChild<TStartSeite *>()->erstellen(); },
         "LabelErstellen"},
        {"BEARBEITEN", [this] { emit w->findChild<TStartSeite *>()->bearbeiten(); },
         "Maskeneditor"},
        {"DRUCKEN", [this] { emit w->findChild<TStartSeite *>()->drucken(); }, "Druckseite"},
        {"Menü Neu", [this] { menuePunkt("Neu (Assistent)")->trigger(); }, "LabelErstellen"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        p.clear();
        f.klick();
        f.klick();
        // The second click falls into the time of the guard started by the first and is dropped
        // without a trace.
        EXPECT_EQ(p, QStringList{f.protokoll});
        // After the guard time the command runs again.
        ASSERT_TRUE(w->timertoolbar->isActive());
        EXPECT_EQ(w->timertoolbar->interval(), 500);
        // Sleeping past the 500 ms runs no events, so the guard still counts as active until
        // processEvents delivers its timeout.
        QThread::msleep(550);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->timertoolbar->isActive());
        f.klick();
        EXPECT_EQ(p.size(), 2);
        // The last click started the guard again. Without the stop it would swallow the first
        // click of the next case.
        w->timertoolbar->stop();
    }
}

TEST_F(HauptWinBefehle, APrintRequestOfTheSelectionScreenRightAfterAClickIsKept)
{
    // Any tool-bar command, then at once "zum Druck" of the selection screen: the page opens.
    const std::pair<const char *, std::function<void()>> klicks[] = {
        {"ERSTELLEN", [this] { emit w->findChild<TStartSeite *>()->erstellen(); }},
        {"DRUCKEN", [this] { emit w->findChild<TStartSeite *>()->drucken(); }},
    };
    for (const auto &[name, klick] : klicks) {
        SCOPED_TRACE(name);
        w->timertoolbar->stop();
        p.clear();
        klick();
        ASSERT_EQ(p.size(), 1);
        ASSERT_TRUE(w->timertoolbar->isActive());
        // Handed in directly, without the queue, so it surely falls within the guard time. A print
        // request passes a guard that a tool-bar click has started, even one of the print button,
        // but not one started by an earlier print request.
        w->WndMessage(qdplatform::qdmsg::DruckeSeite, 0, 0);
        EXPECT_EQ(p.size(), 2);
        EXPECT_EQ(p.last(), QStringLiteral("Druckseite"));
        // A double click on "zum Druck" still opens the page once, and so does a second
        // tool-bar click.
        w->WndMessage(qdplatform::qdmsg::DruckeSeite, 0, 0);
        EXPECT_EQ(p.size(), 2);
    }
    // Stopping the guard here gives the two clicks below a clean start: the first runs, the second
    // is dropped.
    w->timertoolbar->stop();
    p.clear();
    emit w->findChild<TStartSeite *>()->drucken();
    emit w->findChild<TStartSeite *>()->drucken();
    EXPECT_EQ(p, QStringList{QStringLiteral("Druckseite")});
    w->timertoolbar->stop();
}

TEST_F(HauptWinBefehle, CommandsReachTheirSubsystemsBetweenDimAndRestore)
{
    // The number after gedimmt shows how a command opens. Commands with 1 run in front of a dimmed
    // window, those with 0 leave it as it is, and Datenschutz and Label-Liste go to services of
    // their own and not through Befehl.
    const std::pair<const char *, QStringList> faelle[] = {
        {"Vorlagen", {"MenueLabelDatenVorlagenClick gedimmt=1"}},
        {"Etiketten-Formate", {"MenueLabelDatenEtikettenClick gedimmt=1"}},
        {"Gedruckte Datensätze", {"MenueLabelDatenGedrucktClick gedimmt=1"}},
        {"Info", {"MenueHilfeInfoClick gedimmt=1"}},
        {"Programm-Optionen", {"MenueLabelExtrasEinstellungenClick gedimmt=1"}},
        {"Datensicherung", {"MenueLabelExtrasDatensicherungClick gedimmt=1"}},
        {"Online-Update", {"MenueLabelExtrasUpdateverwaltungClick gedimmt=0"}},
        {"Datenschutz", {"Datenschutz 0"}},
        {"Locator-Rechner", {"MenueExtrasLocatorRechnerClick gedimmt=1"}},
        {"Label-Liste", {"LabelListe"}},
        {"Inhalt", {"MenueHilfeInhaltClick gedimmt=0"}},
        {"Import aus OVADEX", {"MenueLabelExtrasImportVXClick gedimmt=0"}},
    };
    for (const auto &[caption, erwartet] : faelle) {
        SCOPED_TRACE(caption);
        p.clear();
        QAction *a = menuePunkt(QString::fromUtf8(caption));
        ASSERT_TRUE(a);
        a->trigger();
        EXPECT_EQ(p, erwartet);
        // Whatever the command did, the window must be undimmed when it returns, or it would stay
        // out of use.
        EXPECT_FALSE(w->hauptformGedimmt());
        // Online-Update opens a page: the start-page item comes on.
        if (QByteArray(caption) == "Online-Update") {
            EXPECT_TRUE(w->hauptmenuitemstartseiteenabled());
        }
        // Every command ends on a page.
        EXPECT_NE(w->getVisibleP(), nullptr);
    }
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();

    // A failing screen is swallowed and the page comes back.
    p.clear();
    // The recorder throws here. The window has to catch this itself, since an exception must not
    // pass through Qt's signal handling, and has to undo the dimming on this way too.
    menuePunkt("Karten-Formate")->trigger();
    EXPECT_EQ(p, QStringList{"MenueLabelDatenKartenClick gedimmt=1"});
    EXPECT_FALSE(w->hauptformGedimmt());
    EXPECT_TRUE(w->startseite->isEnabled());

    // The extra-functions popup opens the label list in its modes.
    p.clear();
    // The entries are found by object name, which is also the text handed to Befehl.
    for (const char *n : {"miZusatzExportClick", "miZusatzImportClick", "miZusatzKopierenClick"})
        w->PopupZusatz->findChild<QAction *>(QString::fromLatin1(n))->trigger();
    EXPECT_EQ(p, (QStringList{"miZusatzExportClick gedimmt=1", "miZusatzImportClick gedimmt=1",
                              "miZusatzKopierenClick gedimmt=1"}));
}

TEST_F(HauptWinBefehle, CommandsWithoutTheirSubsystemSaySo)
{
    rek->gebaut = false;
    // Commands with and without dimming are mixed here, because the notice and the undimming are
    // due in both cases.
    for (const char *caption : {"Vorlagen", "Symbolbibliotheken", "Datensicherung", "Online-Update",
                                "Import aus älteren Versionen", "Hotline", "Info"}) {
        SCOPED_TRACE(caption);
        hinweise.clear();
        menuePunkt(QString::fromUtf8(caption))->trigger();
        ASSERT_EQ(hinweise.size(), 1);
        EXPECT_TRUE(hinweise[0].contains(QStringLiteral("noch nicht verfügbar")))
            << hinweise[0].toStdString();
        EXPECT_FALSE(w->hauptformGedimmt());
    }
    // Without a current label the standard services say what the user must do first.
    THauptWinDienste standard;
    hinweise.clear();
    standard.OeffneMaskeneditor(*w, true, false);
    EXPECT_EQ(standard.ErstelleQSOAuswahl(*w, nullptr), nullptr);
    EXPECT_FALSE(standard.Befehl(*w, QStringLiteral("MenueUnbekanntClick")));
    // Three calls, two notices: the unknown command only returns false and leaves the telling to
    // the window.
    ASSERT_EQ(hinweise.size(), 2);
    EXPECT_TRUE(hinweise[0].contains(QLatin1String("Maskeneditor")));
    EXPECT_TRUE(hinweise[1].contains(QLatin1String("Label"))) << hinweise[1].toStdString();
}

TEST_F(HauptWinBefehle, SupportCentreStartsByItsPathBesideTheProgram)
{
    const QString pfad = THauptWin::SupportcenterPfad();
    // The path must be absolute, because the standard service refuses a bare name, as the end of
    // this test shows.
    EXPECT_TRUE(QFileInfo(pfad).isAbsolute());
    EXPECT_EQ(QFileInfo(pfad).absolutePath(), QCoreApplication::applicationDirPath());

    {
        // The question has the heading "Supportcenter"; "No" leaves everything as it was.
        QStringList frage;
        qdtest::ModalAnswer nein([&](TqvForm &f) {
            // The cast to a reference throws if another kind of form appears, so the labels are
            // read only from a question box.
            auto &d = dynamic_cast<TJaNeinFrageFormBase &>(f);
            frage << d.windowTitle() << d.Label1->text() << d.Label2->text();
            qdtest::press(QStringLiteral("BitBtnNein"))(f);
        });
        menuePunkt("Supportcenter")->trigger();
        EXPECT_EQ(nein.calls, 1);
        EXPECT_EQ(frage, (QStringList{QStringLiteral("Abfrage"), QStringLiteral("Supportcenter"),
                                      QStringLiteral("Qardisto wird jetzt beendet und das "
                                                     "Supportcenter gestartet. Fortfahren?")}));
        EXPECT_TRUE(rek->gestartet.isEmpty());
        EXPECT_FALSE(w->keineCloseFrage);
        EXPECT_FALSE(w->closeverlangt);
    }
    {
        // It cannot start: the window stays and says so.
        rek->startOk = false;
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        menuePunkt("Supportcenter")->trigger();
        EXPECT_EQ(rek->gestartet, pfad);
        // After a failed start the flags for the hand-over must not stay set. Otherwise a later
        // close would skip the backup.
        EXPECT_FALSE(w->closeverlangt);
        EXPECT_FALSE(w->keinAutoBackup);
        ASSERT_EQ(hinweise.size(), 1);
        EXPECT_TRUE(hinweise[0].contains(QLatin1String("Supportcenter")));
    }
    {
        rek->startOk = true;
        // Switched on, so that the missing AutoBackup line below comes from the hand-over and not
        // from the settings.
        oSetups->getBackup()->Autobackup = true;
        qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
        menuePunkt("Supportcenter")->trigger();
        EXPECT_EQ(ja.calls, 1); // no second question before closing
        EXPECT_TRUE(w->closeverlangt);
        EXPECT_TRUE(w->keineCloseFrage);
        EXPECT_FALSE(p.contains("AutoBackup"));
    }
    // The standard service refuses a bare name or a missing file.
    THauptWinDienste standard;
    EXPECT_FALSE(standard.StarteProgramm(QStringLiteral("qdsupport")));
    EXPECT_FALSE(standard.StarteProgramm(QDir::temp().filePath(QStringLiteral("fehlt-xyz"))));
}

TEST_F(HauptWinBefehle, UpdateNoticeFollowsTheUpdateInformation)
{
    QTemporaryDir upd;
    // Only the update folder is changed, on a copy that is then set as a whole; the window looks
    // there for the file with the update information.
    ToSetupDirs d = *oSetups->getDirs();
    d.DirUpdate = upd.path() + QLatin1Char('/');
    oSetups->setDirs(d);
    const std::pair<const char *, bool> faelle[] = {
        {"6.100.0", true}, {"6.64.1", true}, {"6.64.0", false}, {"6.7", false}};
    for (auto [version, sichtbar] : faelle) {
        SCOPED_TRACE(version);
        QFile f(upd.filePath(QStringLiteral("updinfoqd6-.txt")));
        // Truncating matters, since the same file is written for each version and a shorter text
        // would leave the rest of the longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("QD6PROUPD2-64;Qardisto;x;") + version + "\r\n");
        // Closing writes the buffered text out before the window reads the file.
        f.close();
        ToSetupWeitere wt = *oSetups->getWeitere();
        // Set again for each version, so that a case does not depend on what the one before has
        // left in the setups.
        wt.UpdatebereitInfo = true;
        oSetups->setWeitere(wt);
        w->PruefeNeueVersion();
        // The window is not shown here, so isVisible would be false in every case. isHidden tells
        // whether the notice itself was hidden.
        EXPECT_EQ(!w->lneueversion->isHidden(), sichtbar);
    }
    // A click on the notice opens the update page.
    p.clear();
    // The notice is a label, not a button, so the click is built as the release of the left button
    // and sent to it directly.
    QMouseEvent klick(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->lneueversion, &klick);
    EXPECT_EQ(p, QStringList{"MenueLabelExtrasUpdateverwaltungClick gedimmt=0"});
    // Without the file the notice stays hidden.
    QFile::remove(upd.filePath(QStringLiteral("updinfoqd6-.txt")));
    w->PruefeNeueVersion();
    EXPECT_TRUE(w->lneueversion->isHidden());
}

// The server mode works in the current folder.
class ServerModus : public HauptWinBefehle
{
protected:
    void SetUp() override
    {
        HauptWinBefehle::SetUp();
        // The current folder belongs to the whole process. It is kept and set back, so later tests
        // do not run in a folder that has been deleted.
        alt = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(ordner.path()));
    }
    void TearDown() override
    {
        // Has to happen in TearDown, because the temporary folder is removed with the members,
        // after TearDown has ended.
        QDir::setCurrent(alt);
        HauptWinBefehle::TearDown();
    }
    QString datei() const { return ordner.filePath(QStringLiteral("vempserv.000")); }
    void schreibe(const QByteArray &b)
    {
        // The file is closed when f goes out of scope, so the whole request is on disk when the
        // helper returns.
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QTemporaryDir ordner;
    QString alt;
};

TEST_F(ServerModus, ARequestIsReadDeletedAndPrintedOnce)
{
    w->SetServerMode(true);
    EXPECT_TRUE(w->IconTimer->isActive());
    // Switching on gives the value 2 and starts the timer, switching off gives 0 and stops it. The
    // tests call IconTimerTimer themselves and do not wait for it.
    EXPECT_EQ(w->ServerMode, 2);

    w->IconTimerTimer(); // nothing there yet
    EXPECT_TRUE(p.isEmpty());

    // Two pairs, the first in Windows-1252 and the second in UTF-8, then the empty pair that ends
    // the request. HB9Q comes after it and must not print; the count of 3 is the two pairs plus
    // the empty one.
    schreibe("DL1ABC\nM\xFC"
             "ller\nOE1XYZ\nJ\xC3\xBCrgen\n\n\nHB9Q\nnie\n");
    w->IconTimerTimer();
    EXPECT_EQ(p, QStringList{"ServerDruck DL1ABC;Müller|OE1XYZ;Jürgen"});
    EXPECT_EQ(w->AnzahlQSO, 3);
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(w->ServerDruck);

    // While the print runs a new request waits.
    schreibe("A\nB\n");
    // ServerDruck is still set, so both ticks leave the file alone. It is ServerDruckFertig that
    // opens the way for the next request.
    w->IconTimerTimer();
    w->IconTimerTimer();
    EXPECT_EQ(p.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(datei()));
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck A;B"));

    // An empty first pair: no record, one counted, file gone.
    w->ServerDruckFertig();
    p.clear();
    // The file ends at its first pair, so DL1ABC is not read. The request still counts as dealt
    // with and is deleted.
    schreibe("\n\nDL1ABC\nx\n");
    w->IconTimerTimer();
    EXPECT_EQ(w->AnzahlQSO, 1);
    EXPECT_TRUE(w->qsoliste.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(datei()));

    w->SetServerMode(false);
    EXPECT_FALSE(w->IconTimer->isActive());
    EXPECT_EQ(w->ServerMode, 0);
}

TEST_F(ServerModus, OnlyARegularFileOfLimitedSizeIsRead)
{
    rek->druckLaeuft = false;
    QTemporaryDir anderswo;
    const QString ziel = anderswo.filePath(QStringLiteral("geheim.txt"));
    {
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geheim\nzeile\n");
    }
    struct Fall
    {
        const char *name;
        std::function<void()> anlegen;
    } faelle[] = {
        {"Link", [&] { ASSERT_TRUE(QFile::link(ziel, datei())); }},
        {"Pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(datei()).constData(), 0600), 0); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        p.clear();
        f.anlegen();
        w->LeseServerDatei();
        EXPECT_TRUE(w->qsoliste.isEmpty());
        EXPECT_EQ(w->AnzahlQSO, 0);
        // exists follows a link and would be false for one whose target is missing, so the link
        // itself is asked for as well.
        EXPECT_FALSE(QFileInfo::exists(datei()) || QFileInfo(datei()).isSymLink());
    }
    // The link's target is untouched.
    EXPECT_TRUE(QFileInfo::exists(ziel));

    // A print that cannot start frees the way for the next request.
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(p, QStringList{"ServerDruck A;B"});
    // With a refused print nobody will call ServerDruckFertig, so the window has to clear the flag
    // itself.
    EXPECT_FALSE(w->ServerDruck);
}

TEST_F(ServerModus, ARequestReplacedRightAfterItWasReadStaysForTheNextPrint)
{
    w->SetServerMode(true);
    schreibe("A\nB\n");
    // The writer puts a new request in its place the moment after the old one was read.
    bool ersetzt = false;
    // Called with the path just read, before the request is deleted. The flag limits the swap to
    // the first reading, as otherwise the new request would be replaced by itself at each tick.
    auto h = qdbase::nachDemLesen().scoped([&](const QString &gelesen) {
        if (ersetzt || gelesen != datei())
            return;
        ersetzt = true;
        ASSERT_TRUE(QFile::remove(datei()));
        schreibe("C\nD\n");
    });
    w->IconTimerTimer();
    EXPECT_TRUE(ersetzt);
    EXPECT_EQ(p, QStringList{"ServerDruck A;B"});
    // The name now belongs to another file than the one read. Deleting by name alone would have
    // lost C;D, so the removal has to look at which file it is.
    ASSERT_TRUE(QFileInfo::exists(datei()));
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck C;D"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    w->SetServerMode(false);
}

TEST_F(ServerModus, ADamagedOrRefusedRequestIsReportedOnceAndKept)
{
    w->SetServerMode(true);
    // Too large to be a request: reported once, kept, not read again.
    schreibe(QByteArray(kServerDateiMax + 1, 'x'));
    // The file is one byte above the limit, the smallest size that is refused. The second tick
    // meets the same file and must stay silent, or the user would get a notice at every tick.
    w->IconTimerTimer();
    w->IconTimerTimer();
    EXPECT_TRUE(p.isEmpty());
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("beschädigt"))) << hinweise[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(datei()));
    EXPECT_EQ(QFileInfo(datei()).size(), kServerDateiMax + 1);

    // Replaced by a sound request it prints; a refused print keeps the file too.
    ASSERT_TRUE(QFile::remove(datei()));
    rek->druckLaeuft = false;
    schreibe("A\nB\n");
    w->IconTimerTimer();
    w->IconTimerTimer();
    // Two ticks but one attempt: a request whose print was refused is remembered and not tried
    // again, until another file takes its place.
    EXPECT_EQ(p, QStringList{"ServerDruck A;B"});
    EXPECT_TRUE(QFileInfo::exists(datei()));
    EXPECT_FALSE(w->ServerDruck);

    // A new request after it is printed and deleted.
    ASSERT_TRUE(QFile::remove(datei()));
    rek->druckLaeuft = true;
    schreibe("C\nD\n");
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck C;D"));
    EXPECT_FALSE(QFileInfo::exists(datei()));

    // A request written while one prints is not deleted with it.
    w->ServerDruckFertig();
    // A request written after the previous print ended. While it prints, the hook below puts a
    // longer one in its place: four lines, so two pairs.
    schreibe("E\nF\n");
    rek->waehrendDruck = [&] {
        ASSERT_TRUE(QFile::remove(datei()));
        schreibe("G\nH\nI\nJ\n");
    };
    w->IconTimerTimer();
    // Cleared before the next print, which would otherwise swap the file once more.
    rek->waehrendDruck = nullptr;
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck E;F"));
    EXPECT_TRUE(QFileInfo::exists(datei()));
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck G;H|I;J"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    w->SetServerMode(false);
}

TEST_F(ServerModus, ARequestWrittenInPlaceOfThePrintedOneRightBeforeItsRemovalStays)
{
    w->SetServerMode(true);
    // Entries of the folder besides the request, e.g. a request kept under a private name.
    auto nebenbei = [&] {
        // Private names begin with a dot, so hidden entries have to be listed. The filter includes
        // that dot and thus leaves out the request file itself.
        return QDir(ordner.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".vempserv.000"));
    };
    // The writer renames a new request over the printed one the moment before it is removed.
    QByteArray neu = "C\nD\n", gleichDanach;
    // Called with weg true before the entry is moved away and with false when a request is about
    // to be put back. Each moment has its own content, and an empty one means that no writer
    // comes.
    auto h = ServerAnfrageUmbenennen().scoped([&](const QString &pfad, bool weg) {
        ASSERT_EQ(pfad, datei());
        QByteArray &inhalt = weg ? neu : gleichDanach;
        if (inhalt.isEmpty())
            return;
        const QString zwischen = ordner.filePath(QStringLiteral("neu.tmp"));
        QFile f(zwischen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // exchange empties the variable while writing, so a content is delivered once and later
        // ticks run undisturbed.
        f.write(std::exchange(inhalt, QByteArray()));
        f.close();
        // std::rename replaces an existing file in one step, as a careful writer would do it.
        // QFile::rename refuses if the target exists.
        ASSERT_EQ(std::rename(QFile::encodeName(zwischen).constData(),
                              QFile::encodeName(datei()).constData()),
                  0);
    });
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(p, QStringList{"ServerDruck A;B"});
    EXPECT_TRUE(QFileInfo::exists(datei()));
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck C;D"));
    EXPECT_FALSE(QFileInfo::exists(datei()));

    // A third request comes while the second is on its way back: the second waits aside and
    // follows the third, none is lost.
    w->ServerDruckFertig();
    // Three requests meet: A;B is printed, E;F takes its place before the removal, and G;H arrives
    // while E;F is being put back. G;H then holds the request name, and E;F waits under a private
    // name.
    neu = "E\nF\n";
    gleichDanach = "G\nH\n";
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck A;B"));
    EXPECT_EQ(nebenbei().size(), 1);
    // The request under the proper name comes first, the one put aside after it.
    for (const char *folgt : {"ServerDruck G;H", "ServerDruck E;F"}) {
        w->ServerDruckFertig();
        w->IconTimerTimer();
        EXPECT_EQ(p.last(), QLatin1String(folgt));
    }
    // A;B, C;D, A;B again, G;H and E;F: five prints, so none was lost and none ran twice.
    EXPECT_EQ(p.size(), 5);
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(nebenbei().isEmpty()) << nebenbei().join(' ').toStdString();

    // An entry that is no request, replaced by a request before it goes: the request stays
    // and prints, nothing is said.
    w->ServerDruckFertig();
    ASSERT_EQ(::mkfifo(QFile::encodeName(datei()).constData(), 0600), 0);
    neu = "I\nJ\n";
    w->IconTimerTimer();
    // Still five: this tick only dealt with the pipe. The request that replaced it prints at the
    // next one.
    EXPECT_EQ(p.size(), 5);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
    EXPECT_TRUE(QFileInfo(datei()).isFile());
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck I;J"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(nebenbei().isEmpty());
    w->SetServerMode(false);
}

// On a file system without a rename that refuses to replace (a network share), a request
// renamed over the request name the moment the one dealt with has left it stays and prints:
// after a printed request and after an entry that is no request.
TEST_F(ServerModus, WithoutANoReplaceRenameARequestComingWhileTheOldOneGoesStays)
{
    w->SetServerMode(true);
    // Gives access to the system calls used for moving the request, each of which a test can
    // replace for a time.
    TServerUmbenennen &u = ServerUmbenennen();
    // Fails as renameat2 does where the file system does not know the flag against replacing. The
    // window has to reach the same result with the other calls.
    auto ohne = u.renameat2.scoped([](int, const char *, const char *, unsigned) {
        errno = EINVAL;
        return -1;
    });
    // The writer's new request, renamed over the request name right after a call that gave
    // the entry there another name.
    const auto ueberDenNamen = [&](QByteArray &inhalt) {
        if (inhalt.isEmpty())
            return;
        const QString zwischen = ordner.filePath(QStringLiteral("neu.tmp"));
        QFile f(zwischen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(std::exchange(inhalt, QByteArray()));
        f.close();
        ASSERT_EQ(std::rename(QFile::encodeName(zwischen).constData(),
                              QFile::encodeName(datei()).constData()),
                  0);
    };
    QByteArray neu;
    // Acts only when the entry left the request name, not when a private name is handled, so the
    // new request comes at exactly the moment the name has been given up.
    const auto kommt = [&](const char *von) {
        if (QByteArray(von) == "vempserv.000")
            ueberDenNamen(neu);
    };
    // The real call runs first and the writer follows only on success. Both names lie in the same
    // folder, so d serves for both.
    auto umbenennen = u.renameat.scoped([&](int d, const char *von, const char *nach) {
        const int r = ::renameat(d, von, d, nach);
        if (r == 0)
            kommt(von);
        return r;
    });
    // A link refuses to replace an existing name, which is what renameat lacks. It also leaves the
    // old name in place, so the writer's rename here replaces an entry that now has a second name.
    auto verknuepfen = u.linkat.scoped([&](int d, const char *von, const char *nach) {
        const int r = ::linkat(d, von, d, nach, 0);
        if (r == 0)
            kommt(von);
        return r;
    });
    const auto nebenbei = [&] {
        return QDir(ordner.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".vempserv.000"));
    };

    // A printed request.
    neu = "C\nD\n";
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(p, QStringList{"ServerDruck A;B"});
    // An empty neu proves that the writer did come in; otherwise the checks that follow would pass
    // without the case having happened.
    EXPECT_TRUE(neu.isEmpty());
    ASSERT_TRUE(QFileInfo(datei()).isFile());
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck C;D"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(nebenbei().isEmpty()) << nebenbei().join(' ').toStdString();

    // An entry that is no request goes, the request that came meanwhile stays.
    w->ServerDruckFertig();
    ASSERT_EQ(::mkfifo(QFile::encodeName(datei()).constData(), 0600), 0);
    neu = "E\nF\n";
    w->IconTimerTimer();
    EXPECT_TRUE(neu.isEmpty());
    // A;B and C;D only: the pipe led to no print.
    EXPECT_EQ(p.size(), 2);
    ASSERT_TRUE(QFileInfo(datei()).isFile());
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck E;F"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(nebenbei().isEmpty()) << nebenbei().join(' ').toStdString();

    // A request renamed over the printed one right before that goes is put back and prints.
    w->ServerDruckFertig();
    // neu is empty by now, so the wrappers above no longer bring a request. This one comes
    // earlier, before the printed entry is moved, and is therefore moved in its place and has to
    // be put back.
    QByteArray davor = "G\nH\n";
    auto h = ServerAnfrageUmbenennen().scoped([&](const QString &, bool weg) {
        if (weg)
            ueberDenNamen(davor);
    });
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck A;B"));
    EXPECT_TRUE(davor.isEmpty());
    ASSERT_TRUE(QFileInfo(datei()).isFile());
    w->ServerDruckFertig();
    w->IconTimerTimer();
    EXPECT_EQ(p.last(), QStringLiteral("ServerDruck G;H"));
    EXPECT_FALSE(QFileInfo::exists(datei()));
    EXPECT_TRUE(nebenbei().isEmpty()) << nebenbei().join(' ').toStdString();
    w->SetServerMode(false);
}

// Without a rename that refuses to replace, a second request renamed over the printed one
// right before that goes is put back by a link; a third renamed over the request name while
// the second is linked back, or the moment its private name goes, leaves the second aside: all
// three print, nothing stays aside.
TEST_F(ServerModus, WithoutANoReplaceRenameAThirdRequestDuringThePutBackLosesNone)
{
    w->SetServerMode(true);
    TServerUmbenennen &u = ServerUmbenennen();
    const auto nebenbei = [&] {
        return QDir(ordner.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".vempserv.000"));
    };
    const auto ueberDenNamen = [&](QByteArray &inhalt) {
        if (inhalt.isEmpty())
            return;
        const QString zwischen = ordner.filePath(QStringLiteral("neu.tmp"));
        QFile f(zwischen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(std::exchange(inhalt, QByteArray()));
        f.close();
        ASSERT_EQ(std::rename(QFile::encodeName(zwischen).constData(),
                              QFile::encodeName(datei()).constData()),
                  0);
    };
    // Recognises the way back by its direction, from a private name with a leading dot to the
    // request name. Links made while a request is moved away do not count.
    const auto zurueck = [](const char *von, const char *nach) {
        return von[0] == '.' && QByteArray(nach) == "vempserv.000";
    };
    // EINVAL stands for a file system without the flag, ENOSYS for a system without the call. Both
    // must lead to the same other way, so with the two moments of the inner loop four combinations
    // run.
    for (const int fehler : {EINVAL, ENOSYS}) {
        for (const bool nachDemLoeschen : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "errno " << fehler << " beim Löschen " << nachDemLoeschen);
            auto ohne = u.renameat2.scoped([fehler](int, const char *, const char *, unsigned) {
                errno = fehler;
                return -1;
            });
            QByteArray zweite = "C\nD\n", dritte = "E\nF\n";
            auto h = ServerAnfrageUmbenennen().scoped([&](const QString &, bool weg) {
                if (weg)
                    ueberDenNamen(zweite);
            });
            // First moment for the third request: the second has just been linked back, so the
            // rename takes the request name from it and leaves it only its private name.
            auto verknuepfen = u.linkat.scoped([&](int d, const char *von, const char *nach) {
                const int r = ::linkat(d, von, d, nach, 0);
                if (r == 0 && !nachDemLoeschen && zurueck(von, nach))
                    ueberDenNamen(dritte);
                return r;
            });
            // Second moment: the private name has just been deleted. If the second request had no
            // other name left aside then, the third would replace its last one and it would be
            // lost.
            auto loeschen = u.unlinkat.scoped([&](int d, const char *name) {
                const int r = ::unlinkat(d, name, 0);
                if (r == 0 && nachDemLoeschen && name[0] == '.')
                    ueberDenNamen(dritte);
                return r;
            });
            p.clear();
            schreibe("A\nB\n");
            w->IconTimerTimer();
            // Both contents must be used up in this one tick, or the combination did not meet the
            // moment it is meant for.
            EXPECT_TRUE(zweite.isEmpty());
            EXPECT_TRUE(dritte.isEmpty());
            for (int i = 0; i < 2; ++i) {
                w->ServerDruckFertig();
                w->IconTimerTimer();
            }
            // The third request prints before the second, because it holds the request name while
            // the second waits aside.
            EXPECT_EQ(p, (QStringList{"ServerDruck A;B", "ServerDruck E;F", "ServerDruck C;D"}));
            // Ends the last print, so the next combination starts with a window that is ready for
            // a request.
            w->ServerDruckFertig();
            EXPECT_FALSE(QFileInfo::exists(datei()));
            EXPECT_TRUE(nebenbei().isEmpty()) << nebenbei().join(' ').toStdString();
        }
    }
    w->SetServerMode(false);
}

} // namespace

} // namespace hauptwin_befehle_test
