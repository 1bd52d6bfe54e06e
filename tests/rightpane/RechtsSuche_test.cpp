// Entry texts and their parsing, the recent-settings list in the registry, and the search run.
#include "rightpane/rechtstest.h"
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "rightpane/RechtsCtrl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace rechtssuche_test {

using qdplatform::Registry;

using qdrechtstest::MitSetups;

// These tests drive a TRechtsCtrlInterface through its own methods, in most cases without building
// its controls. The fixture points the registry at ini files in a temporary folder and swaps in
// its own settings. deklariere() fills the pane and stores the numbers of groups, chapter and
// check boxes in members, so a test calls it before using them. The tests then search, turn
// settings into entry texts and back, and record or reopen entries, checking the pane's fields and
// the stored registry value. The last test stands apart from the fixture and runs the delayed
// search through the event loop.
class Form : public TqvForm
{
public:
    void DoFormInitRechtsCtrl() override {}
    void DoFormSpeichereRechtsCtrl(bool) override {}
};

// Group Farben with Hintergrundfarbe, Schriftfarbe and chapter Rahmen holding Randfarbe;
// group Druck with Farbdruck and Papier; a check box outside every group.
class RechtsSuche : public testing::Test
{
protected:
    RechtsSuche()
    {
        form.resize(1000, 800);
        Registry::setStoreFiles(dir.filePath(QStringLiteral("user.ini")),
                                dir.filePath(QStringLiteral("system.ini")));
    }
    // This body runs before the members are destroyed, so the registry has let go of the ini files
    // when dir removes its folder.
    ~RechtsSuche() override { Registry::setStoreFiles({}, {}); }
    QTemporaryDir dir;
    // Declared before form and pane, so oSetups points to these settings while both are built and
    // while both are torn down.
    MitSetups setups;
    Form form;
    // Holds a pointer to form, so it has to stay below it: members are destroyed in reverse order
    // and the pane goes first.
    TRechtsCtrlInterface pane{&form};
    std::array<bool, 8> w = {};
    int32_t farben = 0, kapitel = 0, druck = 0, hinter = 0, schrift = 0, rand = 0, fdruck = 0,
            papier = 0, aussen = 0;

    // Reads the id straight after the add, because GetLastID() answers for the latest element;
    // another add in between would give the wrong one.
    void check(const char *caption, bool &var, int32_t &id)
    {
        pane.AddStdCheckbox(QString::fromUtf8(caption), &var, {}, false,
                            eRechtsCtrlEinstellungenMitte, 0);
        id = pane.GetLastID();
    }
    // The order of the calls is the structure: what is added between AddStdGruppe and
    // AddStdEndGruppe belongs to that group, and "Aussen" comes first so that it belongs to none.
    void deklariere()
    {
        check("Aussen", w[7], aussen);
        pane.AddStdGruppe(QStringLiteral("Farben"), QString(), false, {}, QString(),
                          eRechtsCtrlFeldtypNone, nullptr, {});
        // After AddStdGruppe the group's number is one above GetLastID(), whereas a chapter's
        // number is GetLastID() itself. Both serve as an index into pane.arr and as the number in
        // entry texts.
        farben = pane.GetLastID() + 1;
        check("Hintergrundfarbe", w[0], hinter);
        check("Schriftfarbe", w[1], schrift);
        pane.AddStdKapitel(QStringLiteral("Rahmen"), true, QString(), eRechtsCtrlFeldtypNone,
                           nullptr, {}, eRechtsCtrlEinstellungenMitte, false);
        kapitel = pane.GetLastID();
        check("Randfarbe", w[2], rand);
        pane.AddStdEndGruppe();
        pane.AddStdGruppe(QStringLiteral("Druck"), QString(), false, {}, QString(),
                          eRechtsCtrlFeldtypNone, nullptr, {});
        druck = pane.GetLastID() + 1;
        check("Farbdruck", w[3], fdruck);
        check("Papier", w[4], papier);
        pane.AddStdEndGruppe();
    }
    // Calls the timer's handler directly, so a search needs no waiting and no event loop.
    QStringList treffer(const QString &text)
    {
        pane.Suchfeld = text;
        pane.TimerSucheOnTimer(nullptr);
        QStringList r;
        for (const TZuletztBesuchtRec &e : pane.Suchergebnis)
            r << e.anzeigecaption_alt;
        // Strips the unused slots at the end. An empty slot between two hits would stay in the
        // list and fail the comparison.
        while (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        return r;
    }
};

TEST_F(RechtsSuche, SearchRanksGroupsAndChaptersByScore)
{
    deklariere();
    struct Fall
    {
        const char *text;
        QStringList erwartet;
    };
    // For "SCHRIFT  FARBE" the five points of Farben are two for Schriftfarbe and one each for
    // Farben, Hintergrundfarbe and Randfarbe. The latter sits in the chapter, yet counts for the
    // group as well. Case and the doubled blank make no difference.
    const Fall faelle[] = {
        // Farben 4 (marker and three settings), then the two of score 1: the higher index
        // text ("6" > "12") first.
        {"farb",
         {QStringLiteral("Farben"), QStringLiteral("Rahmen (Farben)"), QStringLiteral("Druck")}},
        // Two words in one caption count twice: Farben 5, Rahmen 1.
        {"SCHRIFT  FARBE", {QStringLiteral("Farben"), QStringLiteral("Rahmen (Farben)")}},
        {"papier", {QStringLiteral("Druck")}},
        {"ahmen", {QStringLiteral("Rahmen (Farben)"), QStringLiteral("Farben")}},
        {"aussen", {}},
        {"", {}},
        {"xyz", {}},
    };
    // One pane serves all the cases, so "aussen", coming after the two hits of "ahmen", also shows
    // that a run clears the hits of the run before.
    for (const Fall &f : faelle) {
        EXPECT_EQ(treffer(QString::fromUtf8(f.text)), f.erwartet) << f.text;
        EXPECT_EQ(pane.ssuchergebnis.isEmpty(), f.erwartet.isEmpty()) << f.text;
        EXPECT_FALSE(pane.intimersuche);
    }
    treffer(QStringLiteral("farb"));
    // Text form of the hits: quoted, comma separated, caption and group split by a semicolon. A
    // group has nothing after its semicolon.
    EXPECT_EQ(pane.ssuchergebnis, QStringLiteral("\"Farben;\",\"Rahmen;Farben\",\"Druck;\""));
}

TEST_F(RechtsSuche, SummaryChapterIsCreditedToItsGroup)
{
    deklariere();
    QString s;
    TRechtsCtrlInterface::AddEingestellt(s, QStringLiteral("A4"), true);
    TRechtsCtrlInterface::EndEingestellt(s);
    // The caption becomes "Rahmen <b>eingestellt:</b> A4". With such a summary the chapter is no
    // hit of its own, and the match on Randfarbe shows up as Farben alone.
    pane.arr[kapitel].Caption = QStringLiteral("Rahmen ") + s;
    EXPECT_EQ(treffer(QStringLiteral("randfarbe")), QStringList{QStringLiteral("Farben")});
}

TEST(RechtsEingestellt, SummaryTexts)
{
    QString s;
    TRechtsCtrlInterface::AddEingestellt(s, QString(), true);
    EXPECT_TRUE(s.isEmpty());
    // The flag chooses the separator: true puts a comma before a later part, false just a blank.
    // The first part gets a blank either way, hence " A, B C".
    TRechtsCtrlInterface::AddEingestellt(s, QStringLiteral("A"), true);
    TRechtsCtrlInterface::AddEingestellt(s, QStringLiteral("B"), true);
    TRechtsCtrlInterface::AddEingestellt(s, QStringLiteral("C"), false);
    EXPECT_EQ(s, QStringLiteral(" A, B C"));
    QString leer;
    TRechtsCtrlInterface::EndEingestellt(leer);
    EXPECT_EQ(leer, QStringLiteral("<b>eingestellt:</b> -"));
    // 71 characters are too long: 68 remain and two dots follow, 70 in all without the prefix.
    QString lang(71, QLatin1Char('x'));
    TRechtsCtrlInterface::EndEingestellt(lang);
    EXPECT_EQ(lang, QStringLiteral("<b>eingestellt:</b>") + QString(68, QLatin1Char('x')) +
                        QStringLiteral(".."));
}

TEST_F(RechtsSuche, EntryTextsAndTheirParsing)
{
    deklariere();
    // The tags vanish in the entry text, giving "Drucker", but they mark where parsing splits the
    // caption into "Druck" and "er".
    pane.arr[druck].Caption = QStringLiteral("<b>Druck</b>er");
    const QString n = QString::number(farben), k = QString::number(kapitel),
                  d = QString::number(druck);
    EXPECT_EQ(pane.EintragText(schrift, QStringLiteral("Schriftfarbe")),
              QStringLiteral("Schriftfarbe[Farben/") + n + QLatin1Char(']'));
    // Without a caption of its own the setting is named by its chapter, in the short form with
    // just the number in brackets.
    EXPECT_EQ(pane.EintragText(rand, QString()), QStringLiteral("Rahmen[") + k + QLatin1Char(']'));
    EXPECT_EQ(pane.EintragText(druck, QStringLiteral("ignoriert")),
              QStringLiteral("Drucker[") + d + QLatin1Char(']'));
    EXPECT_TRUE(pane.EintragText(aussen, QStringLiteral("Aussen")).isEmpty());

    struct Fall
    {
        // Expected results: the one-line display text, its two separate parts, and the group or
        // chapter caption as it stands in the text, not as pane.arr holds it.
        QString text, alt, eins, zwei, grk;
        // -1 when the brackets hold no number; a number without an element, such as 999, is kept
        // as it is.
        int32_t nr;
    };
    const Fall faelle[] = {
        // Form A of a chapter: its group in brackets.
        {QStringLiteral("Rahmen[") + k + QLatin1Char(']'), QStringLiteral("Rahmen (Farben)"),
         QStringLiteral("Rahmen"), QStringLiteral("Farben"), QStringLiteral("Rahmen"), kapitel},
        // Form A of a group with an emphasised part.
        {QStringLiteral("Drucker[") + d + QLatin1Char(']'), QStringLiteral("Druck er"),
         QStringLiteral("Druck"), QStringLiteral("er"), QStringLiteral("Drucker"), druck},
        // Form B naming a group, text ending in a colon.
        {QStringLiteral("Rand:[Farben/") + n + QLatin1Char(']'), QStringLiteral("Rand: [Farben]"),
         QStringLiteral("Rand"), QStringLiteral("Farben"), QStringLiteral("Farben"), farben},
        // Form B naming a chapter: group > chapter.
        {QStringLiteral("Randfarbe[Rahmen/") + k + QLatin1Char(']'),
         QStringLiteral("Randfarbe [Rahmen]"), QStringLiteral("Randfarbe"),
         QStringLiteral("Farben > Rahmen"), QStringLiteral("Rahmen"), kapitel},
        // A colon in the caption cuts the short form; a second "/" is skipped once.
        {QStringLiteral("X[Druck: A4/y/") + d + QLatin1Char(']'), QStringLiteral("X [Druck]"),
         QStringLiteral("X"), QStringLiteral("Druck"), QStringLiteral("Druck: A4"), druck},
        // Index parts that lead nowhere.
        {QStringLiteral("Weg[abc]"), QStringLiteral("Weg"), QStringLiteral("Weg"), QString(),
         QStringLiteral("Weg"), -1},
        {QStringLiteral("Weg[999]"), QStringLiteral("Weg"), QStringLiteral("Weg"), QString(),
         QStringLiteral("Weg"), 999},
    };
    for (const Fall &f : faelle) {
        TZuletztBesuchtRec e;
        // Filled beforehand, so the cases that expect an empty second part prove that parsing
        // clears what an earlier entry left there.
        e.anzeigecaption2 = QStringLiteral("alt");
        pane.ZerlegeEintrag(e, f.text);
        EXPECT_EQ(e.anzeigecaption_alt, f.alt) << f.text.toStdString();
        EXPECT_EQ(e.anzeigecaption1, f.eins) << f.text.toStdString();
        EXPECT_EQ(e.anzeigecaption2, f.zwei) << f.text.toStdString();
        EXPECT_EQ(e.grkcaption, f.grk) << f.text.toStdString();
        EXPECT_EQ(e.grknr, f.nr) << f.text.toStdString();
        EXPECT_EQ(e.komplett, f.text);
    }
}

TEST_F(RechtsSuche, RecentSettingsKeepFiveDistinctEntriesUnderOneKey)
{
    deklariere();
    // The index becomes part of the registry value's name: 3 leads to "Rechts3".
    pane.SetExpertenmodusIndex(3);
    auto liste = [] {
        return Registry::readString(Registry::QardistoKey, QStringLiteral("Rechts3"));
    };
    pane.MerkeLetzteEinstellung(hinter, nullptr);
    pane.MerkeLetzteEinstellung(schrift, nullptr);
    pane.MerkeLetzteEinstellung(hinter, nullptr);
    const QString nf = QString::number(farben);
    EXPECT_EQ(liste(), QStringLiteral("Hintergrundfarbe[Farben/") + nf +
                           QStringLiteral("],Schriftfarbe[Farben/") + nf + QLatin1Char(']'))
        << "the same setting twice: one entry, moved to the front";
    EXPECT_EQ(pane.ZuletztBesucht[0].anzeigecaption1, QStringLiteral("Hintergrundfarbe"));
    EXPECT_EQ(pane.ZuletztBesucht[1].anzeigecaption1, QStringLiteral("Schriftfarbe"));
    EXPECT_TRUE(pane.ZuletztBesucht[2].anzeigecaption_alt.isEmpty());

    // From Hintergrundfarbe, Schriftfarbe the list grows at the front to Papier, Farbdruck,
    // Randfarbe, Hintergrundfarbe, Schriftfarbe. Recording the chapter then makes six, and
    // Schriftfarbe drops off the end.
    for (int32_t id : {rand, fdruck, papier, kapitel})
        pane.MerkeLetzteEinstellung(id, nullptr);
    ASSERT_FALSE(pane.ZuletztBesucht[4].anzeigecaption1.isEmpty());
    EXPECT_EQ(pane.ZuletztBesucht[0].anzeigecaption1, QStringLiteral("Rahmen"));
    EXPECT_EQ(pane.ZuletztBesucht[4].anzeigecaption1, QStringLiteral("Hintergrundfarbe"));
    EXPECT_FALSE(liste().contains(QStringLiteral("Schriftfarbe"))) << "the oldest is pushed out";
    EXPECT_TRUE(pane.szuletztbesucht.startsWith(QStringLiteral("\"Rahmen;Farben\",")));

    // A new pane of the same kind reads what the recording wrote.
    TRechtsCtrlInterface neu{&form};
    // Set before AddStdZuletztBesucht(), which reads the stored list and needs the index to find
    // the right value.
    neu.SetExpertenmodusIndex(3);
    neu.AddStdZuletztBesucht();
    EXPECT_GT(neu.ID_KapitelBtn_Zuletztbesucht, 0);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(neu.ZuletztBesucht[k].komplett, pane.ZuletztBesucht[k].komplett) << k;
}

TEST_F(RechtsSuche, NoRecordingWithoutAPaneSlot)
{
    deklariere();
    // Neither 0 nor a negative index is a slot to record under, so even the list in memory stays
    // empty.
    for (int32_t slot : {0, -1}) {
        pane.SetExpertenmodusIndex(slot);
        pane.MerkeLetzteEinstellung(hinter, nullptr);
        EXPECT_TRUE(pane.ZuletztBesucht[0].komplett.isEmpty()) << slot;
    }
    pane.SetExpertenmodusIndex(4);
    pane.MerkeLetzteEinstellung(aussen, nullptr); // outside every group: empty entry text
    // Asks for the value's existence, since an empty string written by mistake would look the same
    // through readString.
    EXPECT_FALSE(Registry::read(Registry::QardistoKey, QStringLiteral("Rechts4")).has_value());
}

TEST_F(RechtsSuche, UnknownEntryGivesTheNotice)
{
    deklariere();
    QStringList hinweise;
    auto seam = qdrechts::Hinweis().scoped([&](const QString &, const QString &ueberschrift,
                                               const QString &) { hinweise << ueberschrift; });
    // Neither a group "Alt" nor an element 999 was declared, so the entry has no target.
    pane.ZerlegeEintrag(pane.ZuletztBesucht[0], QStringLiteral("Umbenannt[Alt/999]"));
    pane.OeffneEintrag(0, false);
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Das Thema wurde nicht gefunden.")});
    pane.OeffneEintrag(1, false); // an empty entry does nothing
    EXPECT_EQ(hinweise.size(), 1);
}

TEST_F(RechtsSuche, OpeningAnEntryShowsItsGroupAndChapterAndClicksAreRecorded)
{
    auto an = qdrechts::LayoutErlaubt().scoped([] { return true; });
    pane.Show(false, false);
    deklariere();
    pane.SetExpertenmodusIndex(3);
    pane.Aufbau(-1, nullptr, false);
    pane.Layout(-1, nullptr);
    // The chapter has to start closed, otherwise "auf" further down would not prove that
    // OeffneEintrag opened it.
    ASSERT_EQ(pane.arr[kapitel].Zusatz, QStringLiteral("zu"));
    pane.ZerlegeEintrag(pane.ZuletztBesucht[0],
                        pane.EintragText(rand, QStringLiteral("Randfarbe")));
    pane.OeffneEintrag(0, false);
    EXPECT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Farben"));
    EXPECT_EQ(pane.arr[kapitel].Zusatz, QStringLiteral("auf")) << "the chapter is opened";

    QCheckBox *box = nullptr;
    // A control's Tag is its id plus one. A box without a Tag reads as 0 and so cannot be taken
    // for id 0.
    for (QCheckBox *c : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<QCheckBox *>())
        if (c->property("Tag").toInt() == schrift + 1)
            box = c;
    ASSERT_NE(box, nullptr);
    // Looking up the variable behind a control is what records the setting. The entry put into
    // slot 0 by hand was never stored, so Schriftfarbe stands alone in the registry value.
    EXPECT_EQ(pane.GetVarPointer(box), &w[1]);
    EXPECT_EQ(Registry::readString(Registry::QardistoKey, QStringLiteral("Rechts3")),
              QStringLiteral("Schriftfarbe[Farben/") + QString::number(farben) + QLatin1Char(']'));
}

TEST(RechtsSucheTimer, APendingSearchRunsOnlyWhileThePaneLives)
{
    MitSetups setups;
    Form form;
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    // Declared after spur and so run before spur is destroyed; the sink is global and would
    // otherwise keep a reference to a dead list.
    const auto aus = qScopeGuard([] { qdbase::setSQLMonitorSink({}); });
    // The timer fires while events are processed, so a plain sleep would not do. 350 ms leaves a
    // margin above the 200 ms interval.
    auto warte = [] {
        QElapsedTimer uhr;
        uhr.start();
        while (uhr.elapsed() < 350)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // This trace line stands for one search run; counting it shows how often the search ran.
    const QString lauf = QStringLiteral("RechtsCtrl.DatenAusForm in");

    auto pane = std::make_unique<TRechtsCtrlInterface>(&form);
    pane->SucheOnChange(nullptr);
    pane->SucheOnChange(nullptr);
    ASSERT_TRUE(pane->TimerSuche && pane->TimerSuche->isActive());
    EXPECT_EQ(pane->TimerSuche->interval(), 200);
    warte();
    EXPECT_EQ(spur.count(lauf), 1) << "two changes, one run";

    spur.clear();
    pane->SucheOnChange(nullptr);
    // Destroys the pane while its search is still pending; the wait that follows gives a leftover
    // timer the time to fire.
    pane.reset();
    warte();
    EXPECT_EQ(spur.count(lauf), 0) << "the destroyed pane's search never runs";
}

} // namespace rechtssuche_test
