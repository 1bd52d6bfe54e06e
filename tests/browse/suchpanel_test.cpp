// The search panel: its SQL conditions run against an SQLite table, the history of the last
// terms in the registry, and when the list screen's callback runs.
#include "ui/qvForm.h"
#include "browse/qvSuchPanel.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "ui/qvEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <sqlite3.h>

namespace suchpanel_test {

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Runs the event loop until bis() holds or ms milliseconds have passed; answers bis().
bool warte(const std::function<bool()> &bis, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns without handling
    // a single event.
    while (!bis() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // bis() is asked once more because the last round of events may have made it true just as the
    // time ran out.
    return bis();
}

// A table of names whose column compares as the program's tables do.
class Namen
{
public:
    explicit Namen(const QStringList &namen)
    {
        // An in-memory database lives exactly as long as its connection, so each Namen starts
        // empty and leaves nothing behind.
        sqlite3_open(":memory:", &db);
        // NOCASE folds ASCII letters only: 'dz9' falls into the range of 'DZ', but 'ü' and 'Ü'
        // stay different. That is why the names with umlauts are stored in upper case.
        sqlite3_exec(db, "CREATE TABLE T (NAME VARCHAR COLLATE NOCASE)", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO T VALUES (?)", -1, &st, nullptr);
        for (const QString &n : namen) {
            const QByteArray u = n.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since u is gone at the end of the loop
            // step.
            sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            // The statement must be reset before the next name can be bound to it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    ~Namen() { sqlite3_close(db); }
    // A copy would close the same connection a second time.
    Namen(const Namen &) = delete;
    Namen &operator=(const Namen &) = delete;

    // The names the condition selects, sorted; "FEHLER" when the text is no valid condition.
    QStringList wo(const QString &bedingung) const
    {
        // The condition goes in as raw SQL, because its text is what is tested. The order is
        // NOCASE on UTF-8 bytes, so umlauts come after all ASCII letters: GROESSER stands before
        // GROESSEÜBEL.
        const QByteArray sql =
            QStringLiteral("SELECT NAME FROM T WHERE %1 ORDER BY NAME").arg(bedingung).toUtf8();
        sqlite3_stmt *st = nullptr;
        // Preparing fails on bad syntax and also on an unknown column; st stays null then, so
        // there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("FEHLER")};
        QStringList r;
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return r;
    }
    // The condition 1 holds for each row, so this counts the whole table.
    int anzahl() const { return wo(QStringLiteral("1")).size(); }

private:
    sqlite3 *db = nullptr;
};

// Gives each test a panel on its own form, its own setups and a registry kept in a temporary
// folder. A test calls init() first, then types or searches, and reads the outcome from aufrufe,
// sender_, gezeigt() and gespeichert().
class SuchPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qdplatform::Registry::setStoreFiles(dir.filePath("user.ini"), dir.filePath("system.ini"));
        // The global pointer must be put back in TearDown, because setups dies with the fixture.
        vorher = oSetups;
        oSetups = &setups;
        setups.getWeitere()->letzteSuchbegriffe_speichern = true;
        setups.getWeitere()->letzteSuchbegriffe_anzeigen = true;
        form.resize(800, 600);
        haupt = new QWidget(&form);
        // haupt is a child of form and is deleted with it.
        haupt->resize(800, 600);
        panel = new TqvSuchPanel(haupt);
    }
    void TearDown() override
    {
        oSetups = vorher;
        qdplatform::Registry::setStoreFiles({}, {});
    }

    void init(int anzfrueher, int browid, bool mitListe = false, bool mitRueckruf = true)
    {
        // Without mitRueckruf f stays empty, and InitSuche receives a function that must not be
        // called.
        std::function<void(QObject *)> f;
        if (mitRueckruf)
            f = [this](QObject *sender) {
                // The term is read at the moment of the call, so aufrufe shows whether a search
                // ran with the text as typed or in upper case. panel is looked up through this, so
                // a test may replace it.
                aufrufe << panel->suchbegriff;
                sender_ = sender;
            };
        panel->InitSuche(QStringLiteral("Rufzeichen suchen"), haupt, 10, f, anzfrueher, browid,
                         mitListe, nullptr);
    }
    // Searches at once, without waiting for the timer that typing starts.
    void suche(const QString &s)
    {
        panel->SetEingabe(s);
        panel->DoSuche();
    }
    QString gespeichert(int browid) const
    {
        return qdplatform::Registry::readString(qdplatform::Registry::QardistoKey,
                                                QStringLiteral("Suche%1").arg(browid));
    }
    QStringList gezeigt() const
    {
        QStringList r;
        // Label 0 holds the heading, so the terms sit at 1 to anzfrueher; places not created or
        // still empty are left out.
        for (int i = 1; i <= panel->anzfrueher; ++i)
            if (panel->lfrueher[size_t(i)] && !panel->lfrueher[size_t(i)]->text().isEmpty())
                r << panel->lfrueher[size_t(i)]->text();
        return r;
    }

    QTemporaryDir dir;
    ToSetups setups;
    ToSetups *vorher = nullptr;
    TqvForm form;
    QWidget *haupt = nullptr;
    TqvSuchPanel *panel = nullptr;
    QStringList aufrufe;
    QObject *sender_ = nullptr;
};

} // namespace

// --- SQL conditions

TEST_F(SuchPanelTest, TexteDerBedingungen)
{
    // The highest code point serves as the upper bound of a prefix: 'DL1ABC' and 'DLÜ' both sort
    // below 'DL' followed by it, while 'DM' sorts above.
    const QString grenze = QString::fromUcs4(U"\U0010FFFF", 1);
    struct Fall
    {
        const char *art;
        QString begriff;
        QString erwartet;
    } faelle[] = {
        {"Enthaelt", "meier", "(NAME like '%MEIER%')"},
        {"Enthaelt", "größe", "((NAME like '%GRÖßE%') OR (NAME like '%GROESSE%'))"},
        {"Gleich", "dl1abc", "(NAME = 'DL1ABC')"},
        {"Gleich", "jürgen", "((NAME = 'JÜRGEN') OR (NAME = 'JUERGEN'))"},
        {"Gleich", "o'neil", "(NAME = 'O''NEIL')"},
        {"BeginntMit", "dl", "((NAME >= 'DL') AND (NAME < 'DL" + grenze + "'))"},
        {"BeginntMit", "", "((NAME >= '') AND (NAME < '" + grenze + "'))"},
        {"BeginntMit", "größe",
         "(((NAME >= 'GRÖßE') AND (NAME < 'GRÖßE" + grenze +
             "')) OR ((NAME >= 'GROESSE') AND "
             "(NAME < 'GROESSE" +
             grenze + "')))"},
    };
    // A term with an umlaut or ß gives two alternatives joined by OR, one as written and one
    // spelled out (Ö as OE, ß as SS); other terms give just one. A quote inside the term is
    // doubled.
    for (const Fall &f : faelle) {
        const QString a = QString::fromLatin1(f.art);
        // A value of art that is neither Enthaelt nor Gleich is taken as BeginntMit.
        const QString r = a == "Enthaelt" ? panel->SQL_Enthaelt("NAME", f.begriff)
                          : a == "Gleich" ? panel->SQL_Gleich("NAME", f.begriff)
                                          : panel->SQL_BeginntMit("NAME", f.begriff);
        EXPECT_EQ(r, f.erwartet) << f.art << " " << f.begriff.toStdString();
    }
    EXPECT_EQ(TqvSuchPanel::SQL_NichtLeer("NAME"), "(NAME <> '')");
    // Without a term of its own the condition takes the current search term.
    panel->suchbegriff = QStringLiteral("abc");
    EXPECT_EQ(panel->SQL_Gleich("NAME", QString()), "(NAME = 'ABC')");
}

TEST_F(SuchPanelTest, BeginntMitFindetDieselbenZeilenUndUmlautFortsetzungen)
{
    // Some names are near misses: GRÖSSE mixes both spellings and so matches neither GRÖßE nor
    // GROESSE, GROß is too short, and EA lies just past the range of DZ.
    const Namen t({"GRÖßE", "GRÖßEN", "GROESSE", "GROESSER", "GRÖSSE", "GROß", "GRUBER", "GRÖßEÄ",
                   "GROESSEÜBEL", "MÜLLER", "MUELLER", "MÜLLERÖ", "MUELLERS", "MAYER", "MÜNCH",
                   "DZ", "DZ1A", "dz9", "EA"});
    // The term of the example: the same rows as the text with the seven letters z, plus the
    // names that go on with an umlaut, which that text left out.
    const QString alt = QStringLiteral("(((NAME >= 'GRÖßE') AND (NAME <= 'GRÖßEzzzzzzz')) OR "
                                       "((NAME >= 'GROESSE') AND (NAME <= 'GROESSEzzzzzzz')))");
    // Ä begins with byte C3 in UTF-8, above the 7A of z, so GRÖßEÄ sorts after GRÖßEzzzzzzz and is
    // missing here.
    EXPECT_EQ(t.wo(alt), QStringList({"GROESSE", "GROESSER", "GRÖßE", "GRÖßEN"}));
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "größe")),
              QStringList({"GROESSE", "GROESSER", "GROESSEÜBEL", "GRÖßE", "GRÖßEN", "GRÖßEÄ"}));
    // The ranges are MÜ and MUE: MÜNCH comes in through the first, MUELLER through the second, and
    // MAYER lies in neither.
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "mü")),
              QStringList({"MUELLER", "MUELLERS", "MÜLLER", "MÜLLERÖ", "MÜNCH"}));
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "MÜLLER")),
              QStringList({"MUELLER", "MUELLERS", "MÜLLER", "MÜLLERÖ"}));
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "gru")), QStringList({"GRUBER"}));
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "dz")), QStringList({"DZ", "DZ1A", "dz9"}));
    // An empty prefix gives the range from '' up to the highest code point, which takes in each
    // name of the table.
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME", "")).size(), t.anzahl());
    // Contains and equals select what their texts say.
    EXPECT_EQ(t.wo(panel->SQL_Enthaelt("NAME", "ülle")),
              QStringList({"MUELLER", "MUELLERS", "MÜLLER", "MÜLLERÖ"}));
    EXPECT_EQ(t.wo(panel->SQL_Gleich("NAME", "größe")), QStringList({"GROESSE", "GRÖßE"}));
}

TEST_F(SuchPanelTest, WerteMitHochkommaAendernDieAbfrageNicht)
{
    const Namen t({"O'NEIL", "MEIER", "SCHULZ"});
    // Each term holds a quote that would end the SQL literal early if it were not doubled. Only
    // the last one equals a stored name when compared as text.
    const QString angriffe[] = {"x' OR '1'='1", "') OR 1=1 --", "'; DELETE FROM T; --", "o'neil"};
    for (const QString &a : angriffe) {
        for (const QString &c : {panel->SQL_BeginntMit("NAME", a), panel->SQL_Enthaelt("NAME", a),
                                 panel->SQL_Gleich("NAME", a)}) {
            const QStringList r = t.wo(c);
            // FEHLER would mean that the term broke the syntax; a name other than O'NEIL would
            // mean that part of it was read as SQL.
            EXPECT_NE(r, QStringList({"FEHLER"})) << c.toStdString();
            EXPECT_TRUE(r.isEmpty() || r == QStringList({"O'NEIL"})) << c.toStdString();
        }
    }
    EXPECT_EQ(t.wo(panel->SQL_Gleich("NAME", "o'neil")), QStringList({"O'NEIL"}));
    EXPECT_EQ(t.anzahl(), 3);
}

TEST_F(SuchPanelTest, SpaltennamenNurAlsSchlichteNamen)
{
    const Namen t({"MEIER"});
    // Passed on as they are, the first would select all rows, 1 would differ from '' in each row,
    // and the empty name would be a syntax error. The expected result is an empty list, not
    // FEHLER, so the builders must still return a valid condition that selects nothing.
    for (const QString &feld : {QStringLiteral("NAME) OR (1=1"), QStringLiteral("1"),
                                QStringLiteral("NAME--"), QStringLiteral("")}) {
        for (const QString &c : {panel->SQL_BeginntMit(feld, "m"), panel->SQL_Enthaelt(feld, "m"),
                                 panel->SQL_Gleich(feld, "m"), TqvSuchPanel::SQL_NichtLeer(feld)})
            EXPECT_TRUE(t.wo(c).isEmpty()) << feld.toStdString() << " " << c.toStdString();
    }
    EXPECT_EQ(t.wo(TqvSuchPanel::SQL_NichtLeer("NAME")), QStringList({"MEIER"}));
    EXPECT_EQ(t.wo(panel->SQL_BeginntMit("NAME_2", "m")), QStringList({"FEHLER"}))
        << "a plain name reaches the database unchanged";
}

// --- History

TEST_F(SuchPanelTest, HistorieBehaeltDieLetztenNeuesteZuerst)
{
    init(3, 7);
    // After the third search the history is DL1ABC, meier: a repeated term moves to the front.
    // Meier then replaces meier, since case does not count, and ok1xyz goes before both.
    for (const char *s : {"DL1ABC", "meier", "DL1ABC", "Meier", "ok1xyz"})
        suche(QString::fromUtf8(s));
    EXPECT_EQ(gezeigt(), QStringList({"ok1xyz", "Meier", "DL1ABC"}));
    EXPECT_EQ(gespeichert(7), "ok1xyz,Meier,DL1ABC,");
    EXPECT_EQ(panel->lfrueher[0]->text(), "Letzte Suche:  ");
    // The term searched is upper-cased, the history keeps it as typed.
    EXPECT_EQ(aufrufe.last(), "OK1XYZ");

    // A second panel of the same list reads it back; empty pieces are skipped.
    qdplatform::Registry::write(qdplatform::Registry::QardistoKey, "Suche7", ",a,,b,");
    // The stored text was changed behind the first panel's back, so a and b can only come from the
    // registry.
    TqvSuchPanel zweites(haupt);
    zweites.InitSuche({}, haupt, 10, {}, 3, 7, false, nullptr);
    EXPECT_EQ(zweites.LeseLetzteSuche(), QStringList({"a", "b"}));
}

TEST_F(SuchPanelTest, OhneSpeichernVergisstInitSucheDieHistorie)
{
    setups.getWeitere()->letzteSuchbegriffe_speichern = false;
    init(3, 8);
    suche("eins");
    suche("zwei");
    // Within one panel the history still works with saving switched off; only the next InitSuche
    // drops it.
    EXPECT_EQ(gezeigt(), QStringList({"zwei", "eins"}));
    // The list is set up again (a new panel with an empty field).
    panel = new TqvSuchPanel(haupt);
    init(3, 8);
    EXPECT_TRUE(gezeigt().isEmpty());
    // With no term to show, the heading is empty too.
    EXPECT_EQ(panel->lfrueher[0]->text(), "");
    EXPECT_EQ(gespeichert(8), "");
}

TEST_F(SuchPanelTest, OhneListennummerNurDerLetzteBegriff)
{
    // There are three places, but with list number 0 the second search replaces the first instead
    // of moving it down.
    init(3, 0);
    suche("eins");
    suche("zwei");
    EXPECT_EQ(gezeigt(), QStringList({"zwei"}));
}

// --- When the callback runs

TEST_F(SuchPanelTest, AutomatischeSucheNachDemTimer)
{
    init(3, 9);
    panel->SetEingabe("dl1");
    EXPECT_TRUE(aufrufe.isEmpty());
    ASSERT_TRUE(panel->timersuche);
    EXPECT_EQ(panel->timersuche->interval(), 100); // no browse panel bound
    // The limit is far above the interval of 100 ms, so a slow machine does not fail the test.
    ASSERT_TRUE(warte([&] { return aufrufe.size() == 1; }, 2000));
    EXPECT_EQ(aufrufe.first(), "dl1"); // as typed
    // The sender tells the two ways apart: the timer for a search started by typing, the panel
    // itself after Enter.
    EXPECT_EQ(sender_, panel->timersuche);
    // The history takes it only 5000 ms later, unless typing goes on.
    EXPECT_TRUE(gezeigt().isEmpty());
    ASSERT_TRUE(panel->TimerlFrueher && panel->TimerlFrueher->isActive());
    // The handler is called by hand to save the test the five seconds.
    panel->TimerlFrueher->stop();
    panel->DoOnTimerlFrueher();
    EXPECT_EQ(gezeigt(), QStringList({"dl1"}));
}

TEST_F(SuchPanelTest, AutomatischeSucheOhneRueckrufStuerztNicht)
{
    init(0, 0, false, false);
    panel->SetEingabe("dl1");
    ASSERT_TRUE(panel->timersuche && panel->timersuche->isActive());
    // Even with an empty callback the handler has to stop its timer and take over the term.
    panel->DoOnTimersuche();
    EXPECT_FALSE(panel->timersuche->isActive());
    EXPECT_EQ(panel->suchbegriff, "dl1");
}

TEST_F(SuchPanelTest, EnterSuchtSofortMitGrossemBegriff)
{
    init(3, 10);
    panel->SetEingabe("dl1abc");
    // The key is passed by reference; the handler sets it to 0 once it has dealt with it.
    int key = Qt::Key_Return;
    panel->OnesucheKeyDown(panel->esuche, key);
    EXPECT_EQ(key, 0);
    ASSERT_EQ(aufrufe, QStringList({"DL1ABC"}));
    EXPECT_EQ(sender_, panel);
    EXPECT_EQ(gezeigt(), QStringList({"dl1abc"}));
}

TEST_F(SuchPanelTest, MitListeSuchtTippenNie)
{
    init(0, 0, true);
    EXPECT_EQ(panel->timersuche, nullptr);
    panel->SetEingabe("abc");
    // The condition never holds, so this just lets events run for 150 ms, longer than the 100 ms
    // after which typing would search in a panel with a timer.
    warte([] { return false; }, 150);
    EXPECT_TRUE(aufrufe.isEmpty());
    // Typing does not even change the term; it is taken from the field when DoSuche runs.
    EXPECT_EQ(panel->suchbegriff, "");
    panel->DoSuche();
    EXPECT_EQ(aufrufe, QStringList({"ABC"}));
}

TEST_F(SuchPanelTest, LeerenRuftSofortUndNachDemTimer)
{
    init(3, 11);
    suche("abc");
    aufrufe.clear();
    // The timer started by the typing in suche() would otherwise add a call of its own to the
    // count.
    panel->timersuche->stop();
    panel->btnreset->click();
    EXPECT_EQ(aufrufe, QStringList({""}));
    EXPECT_EQ(panel->GetEingabe(), "");
    // The second call comes from the timer, which emptying the field starts again.
    ASSERT_TRUE(warte([&] { return aufrufe.size() == 2; }, 2000));
    EXPECT_EQ(aufrufe.last(), "");
    // The empty term is not added to the history.
    EXPECT_EQ(gespeichert(11), "abc,");
}

TEST_F(SuchPanelTest, NurKastenMitUndOhneText)
{
    init(0, 0, true);
    panel->SetCheckboxNurCaption("Rufzeichen");
    EXPECT_FALSE(panel->pnur->isHidden());
    EXPECT_EQ(panel->CheckBoxNur->text(), "nur Rufzeichen");
    panel->CheckBoxNur->click();
    EXPECT_TRUE(panel->Checkboxnur_checked());
    EXPECT_EQ(panel->esuche->placeholderText(), "Suchbegriff   (Rufzeichen)");
    // Ticking the box with an empty field changes only the hint; with "dl" in the field the next
    // click searches once.
    EXPECT_TRUE(aufrufe.isEmpty());
    panel->SetEingabe("dl");
    panel->CheckBoxNur->click();
    EXPECT_EQ(panel->esuche->placeholderText(), "Rufzeichen suchen");
    EXPECT_EQ(aufrufe.size(), 1);
    panel->SetCheckboxNurCaption(QString());
    EXPECT_TRUE(panel->pnur->isHidden());
}

TEST_F(SuchPanelTest, InitSucheZweimalBautNichtsDoppelt)
{
    init(3, 12);
    QLabel *erstes = panel->lfrueher[1];
    QTimer *timer = panel->timersuche;
    init(3, 12);
    EXPECT_EQ(panel->lfrueher[1], erstes);
    EXPECT_EQ(panel->timersuche, timer);
    // Counting by object name also finds a second label that was built but is not held in
    // lfrueher.
    EXPECT_EQ(panel->findChildren<QLabel *>(QStringLiteral("lfrueher1")).size(), 1);
}

} // namespace suchpanel_test
