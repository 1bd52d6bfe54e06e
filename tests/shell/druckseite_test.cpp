// The print page: its print grid, the settings box by label kind, and the runs it hands to
// the label module.
#include "projects/projectfixture.h"

#include "data/oSetups.h"
#include "projects/dbProjectSpalten.h"
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenLogs.h"
#include "lists/dbEingabe.h"
#include "projects/EigeneDatenNr.h"
#include "qso/dbQSO.h"
#include "label/druck/PrinterSS.h"
#include "label/formats/LabelDruckLauf.h"
#include "projects/oProjecte.h"
#include "platform/windowmessages.h"
#include "shell/DruckSeite.h"
#include "shell/fenster_groesse.h"
#include "support/eigene_datei.h"
#include "shell/HauptWin.h"
#include "shell/StartWin.h"
#include "support/modal_runner.h"
#include "ui/Grafik.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace druckseite_test {

using namespace qdtest;

namespace {

// ---------------------------------------------------------------- the grid alone

QStringList zeileInhalt(const QTableWidget &g, int r)
{
    // A cell without an item counts as empty text, and the empty cells at the end of the row are
    // cut off. The spare columns the grid keeps in reserve therefore don't count, while an empty
    // field between two filled ones stays in the result.
    QStringList z;
    for (int c = 0; c < g.columnCount(); ++c)
        z << (g.item(r, c) ? g.item(r, c)->text() : QString());
    while (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Column 0 holds the line number, so one field needs two columns. From the first separator on the
// grid has 2 columns plus a multiple of 20: one separator gives 22, and 25 separators need 27
// columns, which 22 cannot hold, so it becomes 42.
TEST(DruckGrid, ColumnsGrowInStepsOfTwentyAndKeepEveryLine)
{
    QStringList lang;
    // The 26 fields f0 to f25 joined by semicolons give the 25 separators of the long line.
    for (int i = 0; i < 26; ++i)
        lang << QStringLiteral("f%1").arg(i);
    struct Fall
    {
        const char *name;
        QStringList zeilen;
        int spalten;
    } faelle[] = {
        {"ohne Trenner", {"DL1ABC"}, 2},
        {"zwei Felder", {"DL1ABC;20m"}, 22},
        {"25 Trenner", {lang.join(';')}, 42},
        // A short line after a long one leaves the long one whole.
        {"lang dann kurz", {lang.join(';'), "DL1ABC"}, 42},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QTableWidget g;
        fuelleDruckGrid(&g, f.zeilen, 20);
        EXPECT_EQ(g.rowCount(), f.zeilen.size());
        EXPECT_EQ(g.columnCount(), f.spalten);
        // Each row is compared with its own line number and fields, so the short row after the
        // long one must come out as just two entries although the grid has 42 columns.
        for (int r = 0; r < f.zeilen.size(); ++r)
            EXPECT_EQ(zeileInhalt(g, r),
                      QStringList{QString::number(r + 1)} + f.zeilen[r].split(';'));
    }
}

// The widest text of a column decides, wherever it stands: in column 2 it is in the second line.
// For column 1 the expected value takes "B" as the wider letter of "A" and "B".
TEST(DruckGrid, ColumnsWidenToTheirWidestTextPlusTwenty)
{
    QTableWidget g;
    fuelleDruckGrid(&g, {"A;kurz", "B;ein viel längerer Text"}, 20);
    // The metrics come from the grid's own font, so the expected widths hold for whatever font the
    // platform gives it.
    const QFontMetrics fm(g.font());
    EXPECT_EQ(g.columnWidth(1), fm.horizontalAdvance("B") + 20);
    EXPECT_EQ(g.columnWidth(2), fm.horizontalAdvance("ein viel längerer Text") + 20);
    // The number column starts at its own width and grows only for wider numbers.
    EXPECT_EQ(g.columnWidth(0), std::max(20, fm.horizontalAdvance("2") + 20));
}

// ---------------------------------------------------------------- the page

// The label module and the selection as the page sees them.
class TDruckRekorder : public THauptWinDienste
{
public:
    // What the next GetDatenauswahl hands out. A test changes liste and zeilen together, because
    // entry n of one belongs to entry n of the other; a line in zeilen holds its fields split by
    // semicolons.
    QStringList liste;
    QStringList zeilen;
    QStringList sortNamen;
    // Zero-based index of the sort order that GetDatenauswahl hands back to the page. A test sets
    // it directly, or AendereSortierung derives it from the number it gets.
    int32_t sortRueck = 0;
    QList<TLabelDruckAuftrag> laeufe;
    // Log of the calls in the order they came in. Tests clear it before an action and then compare
    // it as a whole or filter it by a word.
    QStringList p;
    // Makes lauf and Druckeinrichtung throw, each with its own text, so a test can tell from the
    // dialog which call failed.
    bool wirft = false;
    // The dimming of the main window, sampled from inside the call. It has to be taken there
    // because the window is expected to be bright again once the click returns.
    bool gedimmtImLauf = false;
    // Filled in by SetUp after the window is built, because the recorder is moved into the
    // window's constructor. lauf reads it without a check, so no run may start earlier.
    THauptWin *w = nullptr;

    // Hands out copies and, when asked, turns both lists round together so that they still match
    // line by line. The fields of the recorder keep their order, so a later call without the flag
    // gives the original order again.
    void GetDatenauswahl(TdbProject *, QStringList &l, QStringList &z, QStringList &s, int32_t &i,
                         bool umgekehrt) override
    {
        l = liste;
        z = zeilen;
        if (umgekehrt) {
            std::reverse(l.begin(), l.end());
            std::reverse(z.begin(), z.end());
        }
        s = sortNamen;
        // The index is logged as the page passed it in, before the next lines overwrite it.
        // "Datenauswahl 1 1" means that the page came with sort index 1 and wanted the list
        // reversed.
        p << QStringLiteral("Datenauswahl %1 %2").arg(i).arg(umgekehrt);
        i = sortRueck;
    }
    // The number counts from 1 and the index from 0: picking entry 0 of the sort box arrives here
    // as 1 and leaves sortRueck at 0, which the following GetDatenauswahl returns.
    void AendereSortierung(TdbProject *, int32_t nr) override
    {
        p << QStringLiteral("Sortierung %1").arg(nr);
        sortRueck = nr - 1;
    }
    // The run of the label module, in place of the real one.
    bool lauf(const TLabelDruckAuftrag &a)
    {
        // Sampled and recorded before the throw, so a failing run leaves its traces too.
        gedimmtImLauf = w->hauptformGedimmt();
        laeufe << a;
        if (wirft)
            throw std::runtime_error("Druckertreiber antwortet nicht");
        return true;
    }
    void Druckeinrichtung(THauptWin &hw, TdbProject *, int32_t &von, int32_t &bis,
                          bool &alle) override
    {
        gedimmtImLauf = hw.hauptformGedimmt();
        p << "Einrichtung";
        // Throws before the out parameters are written, so a failing options dialog leaves the
        // caller's range and copies as they were.
        if (wirft)
            throw std::runtime_error("Optionen defekt");
        // Values that differ from the 4, 8 and single copy used before the click, so a test sees
        // that they really came from here.
        von = 5;
        bis = 9;
        alle = false;
        hw.DruckKopien = 3;
    }
    bool EinlesenLogbuch(THauptWin &, TdbProject *) override
    {
        p << "Einlesen";
        return true;
    }
    // The answer of the rebinding dialog. With false the page stops after "Zuordnung"; with true
    // it goes on to the selection.
    bool zuordnungOk = false;
    bool LogbuchZuordnung(THauptWin &, TdbProject *) override
    {
        p << "Zuordnung";
        return zuordnungOk;
    }
    // With mitForm a stand-in for the selection form, noted in formen.
    bool mitForm = false;
    // QPointer turns null when its widget is destroyed, so a test can see that a form is gone
    // without touching freed memory.
    QList<QPointer<QWidget>> formen;
    QWidget *ErstelleQSOAuswahl(THauptWin &, TdbProject *) override
    {
        p << "Auswahl";
        // No form means that the selection did not start. The call is in the log all the same, so
        // a test can tell "asked and refused" from "not asked".
        if (!mitForm)
            return nullptr;
        auto *f = new QWidget;
        formen << f;
        return f;
    }
};

// Describes one label for the fixture's label(). A test names just the fields it needs; designated
// initializers must follow the order of declaration, so moving a field here breaks the calls that
// name several. Which of etikette, karte and email is set makes the kind of label.
struct TLabelDaten
{
    const char *name;
    const char *etikette = "";
    const char *karte = "";
    uint8_t email = 0;
    uint8_t dateiTyp = qdprojects::kDateiTypStandard;
    const char *programm = "";
    const char *datei = "LOG1";
};

// Builds a main window with the recorder in place of its services and hooks the print run and the
// notices. A test usually calls label(), fills the recorder's lists, refreshes or shows the page,
// and then reads the page's widgets and the recorder's log.
class DruckSeite : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        ProjectTableTest::SetUp();
        // The project module is started before the window is built and stopped after the window is
        // gone.
        qdprojects::startProjecte();
        auto r = std::make_unique<TDruckRekorder>();
        // The window takes ownership of the recorder in the next line. This plain pointer stays
        // for the tests and is valid only as long as w lives.
        rek = r.get();
        w = std::make_unique<THauptWin>(std::move(r));
        rek->w = w.get();
        // Sends the print runs to the recorder for as long as the optional holds its value. The
        // lambda goes through rek, so it must be taken out before the window, and with it the
        // recorder, is destroyed.
        lauf.emplace(qdprint::LabelDruckLauf(),
                     [this](const TLabelDruckAuftrag &a) { return rek->lauf(a); });
        HauptWin = w.get();
        hinweis.emplace(THauptWinDienste::Hinweis(), [this](const QString &t) { hinweise << t; });
        seite = w->panelDruck();
        ASSERT_TRUE(seite);
    }
    void TearDown() override
    {
        // The two hooks go first, because they reach into the fixture and the recorder, then the
        // window, then the project module it was built on, and the base fixture last.
        hinweis.reset();
        lauf.reset();
        freeStartWinCtrl();
        w.reset();
        qdprojects::stopProjecte();
        ProjectTableTest::TearDown();
    }

    // Adds the label and makes it current.
    void label(const TLabelDaten &d)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QString::fromUtf8(d.name));
        l.set_Etikette(QString::fromUtf8(d.etikette));
        l.set_Karte(QString::fromUtf8(d.karte));
        l.setEMailTyp(d.email);
        // The logbook part is read out of the label, three fields are changed and the whole is
        // written back, so its other fields keep the values the label gave them.
        TLLogbuch LL;
        ASSERT_TRUE(l.getLL_(LL));
        LL.DateiTyp = d.dateiTyp;
        LL.Logbuchprogramm.setStr(QString::fromUtf8(d.programm));
        LL.ImportDatei.setStr(QString::fromUtf8(d.datei));
        l.setLL(LL);
        // The label has to be stored first, because it is then made current by group and name. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(l.Add());
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QString::fromUtf8(d.name)));
    }

    void zeigeSeite()
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1280, 800}));
        // Goes the way of the user, through the start screen's print picture, instead of calling
        // the page directly.
        w->imgdruckenlogoClick();
        // Stopped before the events are processed, so the timer cannot fire in the middle of a
        // test.
        w->timertoolbar->stop();
        QCoreApplication::processEvents();
    }

    // Answers every question with ja and records the texts of all dialogs.
    std::unique_ptr<ModalAnswer> dialoge()
    {
        // The caller has to keep the returned object, since the dialogs are answered only during
        // its lifetime. Each dialog adds one entry to meldungen, so the size of that list is the
        // number of dialogs shown.
        return std::make_unique<ModalAnswer>([this](TqvForm &f) {
            QString text;
            // The non-empty label texts are joined into one string, so a test can look for a
            // sentence without knowing which label carries it.
            for (QLabel *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    text += l->text() + QLatin1Char('|');
            meldungen << text;
            // The order matters: if a dialog has both a yes and a close button, yes is clicked,
            // and the return prevents a second click on a dialog that is already closing.
            for (const char *n : {"BitBtnJa", "BitBtnSchliessen", "BitBtnWeiter"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
        });
    }

    // Asks for the widget's own hidden flag. isVisible would be false for every child as long as
    // the window itself is not shown, and several tests refresh the page without showing it.
    static bool sichtbar(QWidget *c) { return !c->isHidden(); }

    // Notices the window raises through its hook, kept apart from the dialogs recorded in
    // meldungen. Several tests expect this list to be empty at the end.
    QStringList hinweise;
    QStringList meldungen;
    std::optional<qdbase::Seam<void(const QString &)>::Scoped> hinweis;
    std::optional<qdbase::Seam<bool(const TLabelDruckAuftrag &)>::Scoped> lauf;
    TDruckRekorder *rek = nullptr;
    std::unique_ptr<THauptWin> w;
    TDruckSeite *seite = nullptr;
};

TEST_F(DruckSeite, OpeningPutsThePageOnTheLayerAndBeendenReturnsToTheStart)
{
    label({.name = "Karte", .karte = "Standard: 14 x 9"});
    zeigeSeite();
    EXPECT_TRUE(w->isVisibleP(seite));
    EXPECT_FALSE(w->startbildschirmsichtbar);
    EXPECT_TRUE(w->panelhauptlinks_->isHidden());
    // Opening the page with a current label must raise no notice; the joined texts are printed if
    // one came.
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
    seite->btnDruckEndevx4->click();
    EXPECT_FALSE(w->isVisibleP(seite));
    EXPECT_TRUE(w->startbildschirmsichtbar);
    EXPECT_FALSE(w->panelhauptlinks_->isHidden());
}

// The printer system is asked only when the page is shown: the start does not wait for it.
TEST_F(DruckSeite, ThePrinterIsAskedForOnlyWhenThePageIsShown)
{
    int gefragt = 0;
    qdbase::Seam<QStringList()>::Scoped drucker(qdprint::druckerNamen, [&gefragt] {
        ++gefragt;
        return QStringList{QStringLiteral("Laser")};
    });
    label({.name = "Etikett", .etikette = "Avery 3475"});
    // Both refreshes reach the page while it is still covered, and the count must stay at zero
    // through them.
    w->UpdateAll(true);
    seite->UpdateHauptwin(true);
    EXPECT_EQ(gefragt, 0);
    zeigeSeite();
    // Leaves open how many times the shown page asks; the rule is only that nothing is asked
    // before.
    EXPECT_GT(gefragt, 0);
    EXPECT_TRUE(seite->lDruckername_->text().startsWith(QStringLiteral("Drucker:")));
}

TEST_F(DruckSeite, WithoutAnyPrinterThePageNamesThePdfFile)
{
    qdbase::Seam<QStringList()>::Scoped drucker(qdprint::druckerNamen,
                                                [] { return QStringList(); });
    label({.name = "Etikett", .etikette = "Avery 3475"});
    w->UpdateAll(true);
    zeigeSeite();
    EXPECT_EQ(seite->lDruckername_->text(), QStringLiteral("Drucker: in PDF-Datei drucken"));
}

TEST_F(DruckSeite, SettingsBoxShowsWhatTheLabelKindNeeds)
{
    struct Fall
    {
        // The label and whether its print list is filled, followed by the expected visibility of
        // each group of controls. "Etikett leer" and "Etikett mit Liste" differ only in the list,
        // which alone takes the copy fields away.
        const char *name;
        TLabelDaten daten;
        bool mitListe;
        bool drucken, email, drucker, spalteZeile, kopien;
    } faelle[] = {
        {"Etikett leer",
         {.name = "E1", .etikette = "Avery L7160"},
         false,
         true,
         false,
         true,
         true,
         true},
        {"Etikett mit Liste",
         {.name = "E2", .etikette = "Avery L7160"},
         true,
         true,
         false,
         true,
         true,
         false},
        {"Karte",
         {.name = "K1", .karte = "Standard: 14 x 9"},
         false,
         true,
         false,
         true,
         false,
         false},
        {"E-Mail", {.name = "M1", .email = 2}, true, false, true, false, false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The labels pile up in the table during the loop; each new one becomes the current label
        // and so decides what the refresh shows.
        label(f.daten);
        rek->liste = f.mitListe ? QStringList{"1)DL1ABC[1]"} : QStringList{};
        rek->zeilen = f.mitListe ? QStringList{"DL1ABC;20m"} : QStringList{};
        w->UpdateHauptwin(true);
        EXPECT_EQ(sichtbar(seite->btnDruck), f.drucken);
        EXPECT_EQ(sichtbar(seite->btnemail), f.email);
        EXPECT_EQ(sichtbar(seite->lDruckername_), f.drucker);
        for (QWidget *c :
             {static_cast<QWidget *>(seite->labelspaltezeile),
              static_cast<QWidget *>(seite->labelspaltezeile2),
              static_cast<QWidget *>(seite->eSpalte), static_cast<QWidget *>(seite->eZeile)})
            EXPECT_EQ(sichtbar(c), f.spalteZeile) << c->objectName().toStdString();
        for (QWidget *c :
             {static_cast<QWidget *>(seite->lanzausdrucke), static_cast<QWidget *>(seite->eAnzahl),
              static_cast<QWidget *>(seite->eHintereinander)})
            EXPECT_EQ(sichtbar(c), f.kopien) << c->objectName().toStdString();
        // The panel for an empty selection depends on the print list alone and not on the kind of
        // label.
        EXPECT_EQ(sichtbar(seite->panelNichtsausgewaehlt), !f.mitListe);
        // Three hidden lines of four leave one line of height plus the reverse box.
        const int b = int(std::lround(1.5 * seite->eSortierung->height()));
        // For the card, column/row and copies are hidden, so two lines remain: with a sort box 20
        // pixels high, b is 30 and the inner panel is 60 pixels plus the reverse box.
        const int versteckt = int(!f.drucker) + int(!f.spalteZeile) + int(!f.kopien);
        EXPECT_EQ(seite->paneldruckangabeninnen->height(),
                  (4 - versteckt) * b + seite->csortierungesc->height());
        // Holds for the e-mail label too, whose print button is hidden: the kind of label changes
        // what is visible, not what is enabled.
        EXPECT_TRUE(seite->btnDruck->isEnabled());
    }
    // "hintereinander" only for more than one copy.
    seite->eAnzahl->setValue(1);
    EXPECT_FALSE(seite->eHintereinander->isEnabled());
    seite->eAnzahl->setValue(3);
    EXPECT_TRUE(seite->eHintereinander->isEnabled());
    seite->eAnzahl->setValue(1);
    EXPECT_FALSE(seite->eHintereinander->isEnabled());
}

TEST_F(DruckSeite, QsoBoxListsThePrintListAndItsSortOrders)
{
    label({.name = "E1", .etikette = "Avery L7160"});
    rek->liste = {"1)DL1ABC[1]", "2)OE3XYZ[2]", "3)F5AAA[3]"};
    rek->zeilen = {"DL1ABC;14.05.2024;20m", "OE3XYZ;15.05.2024;40m", "F5AAA;16.05.2024;80m"};
    rek->sortNamen = {"Rufzeichen", "Datum"};
    // Index 1 must arrive in the sort box as its second entry, "Datum"; an index left at 0 would
    // show "Rufzeichen".
    rek->sortRueck = 1;
    w->UpdateHauptwin(true);
    EXPECT_EQ(w->qsoliste, rek->liste);
    EXPECT_EQ(w->AnzahlQSO, 3);
    EXPECT_EQ(seite->lanzqsovx4->text(), "Auszudruckende Datensätze: 3");
    EXPECT_EQ(seite->lAktLogbuchvx4->text(), "Datendatei: LOG1");
    EXPECT_EQ(zeileInhalt(*seite->qsogrid, 0), (QStringList{"1", "DL1ABC", "14.05.2024", "20m"}));
    EXPECT_EQ(seite->eSortierung->count(), 2);
    EXPECT_EQ(seite->eSortierung->currentIndex(), 1);
    EXPECT_TRUE(seite->eSortierung->isEnabled());
    EXPECT_FALSE(seite->eHintereinander->isChecked());

    // Reversing lists the print list bottom-up and hands the flag on.
    rek->p.clear();
    // The click sends the current sort order again, index 1 as number 2, and then fetches the list
    // with the reverse flag. The grid numbers its rows anew from 1, while the entry in qsoliste
    // keeps its own number 3.
    seite->csortierungesc->click();
    EXPECT_EQ(rek->p, (QStringList{"Sortierung 2", "Datenauswahl 1 1"}));
    EXPECT_EQ(zeileInhalt(*seite->qsogrid, 0), (QStringList{"1", "F5AAA", "16.05.2024", "80m"}));
    EXPECT_EQ(w->qsoliste.first(), "3)F5AAA[3]");

    // Another sort order goes to the label module first.
    rek->p.clear();
    // The reverse box is still ticked, so the list is fetched with index 0 and the flag still 1.
    seite->eSortierung->setCurrentIndex(0);
    EXPECT_EQ(rek->p, (QStringList{"Sortierung 1", "Datenauswahl 0 1"}));

    // An empty print list: the sort is off and "hintereinander" ticked.
    rek->liste.clear();
    rek->zeilen.clear();
    // Besides the sort, "hintereinander" changes its state here: it was unticked with three
    // records and is ticked without any.
    w->UpdateHauptwin(true);
    EXPECT_EQ(seite->qsogrid->rowCount(), 0);
    EXPECT_FALSE(seite->eSortierung->isEnabled());
    EXPECT_FALSE(seite->lSortierung_->isEnabled());
    EXPECT_TRUE(seite->eHintereinander->isChecked());
    EXPECT_EQ(seite->lanzqsovx4->text(), "Auszudruckende Datensätze: 0");
}

TEST_F(DruckSeite, AnotherCurrentLabelBringsItsOwnFileAndListAlsoWithoutAskedRefresh)
{
    label({.name = "Erste", .karte = "Standard - Postkarte"});
    rek->liste = {QStringLiteral("1)DL1ABC[1]"), QStringLiteral("2)G4XYZ[2]")};
    rek->zeilen = {QStringLiteral("DL1ABC"), QStringLiteral("G4XYZ")};
    seite->UpdateHauptwin(true);
    // The blank before the digit is part of the check, so a count such as 12 would not pass for 2.
    EXPECT_TRUE(seite->lanzqsovx4->text().endsWith(QStringLiteral(" 2")));

    // A label made meanwhile becomes current; the refresh asks for no new selection.
    label({.name = "Zweite", .email = 2, .datei = "LOG2"});
    rek->liste.clear();
    rek->zeilen.clear();
    rek->p.clear();
    // The argument asks for no new selection, but the current label has changed since the last
    // refresh, and this alone must make the page read file, list and colour again.
    w->UpdateHauptwin(false);
    EXPECT_TRUE(seite->lAktLabel->text().contains(QStringLiteral("Zweite")));
    EXPECT_TRUE(seite->lAktLogbuchvx4->text().endsWith(QStringLiteral("LOG2")));
    EXPECT_TRUE(seite->lanzqsovx4->text().endsWith(QStringLiteral(" 0")));
    // The window's list must not keep the two records of the first label, because it is what a
    // print would go by.
    EXPECT_EQ(w->qsoliste, QStringList{});
    EXPECT_EQ(seite->panelauszudruckenueberschrift->palette().color(QPalette::Window),
              ToGrafik::ZuQColor(oSetups->colorListViewEmail_gc));
    // The change of label costs exactly one fetch, and the repeated refresh below must leave this
    // count at one.
    EXPECT_EQ(rek->p.filter(QStringLiteral("Datenauswahl")).size(), 1);
    // The same label again: nothing to read anew.
    w->UpdateHauptwin(false);
    EXPECT_EQ(rek->p.filter(QStringLiteral("Datenauswahl")).size(), 1);
}

// A label bound to an own data file shows the file's name; once the file is gone the page says
// so in red, shows none of the records its print list still holds and offers nothing to print.
TEST_F(DruckSeite, AnOwnDataLabelShowsItsFileByNameAndNothingToPrintOnceTheFileIsGone)
{
    qdqso::startDatQSO();
    qdlists::startDatEingabe();
    // Stands for the new own data file from here on; the same variable is used further down to
    // delete it.
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(qdlists::SpeichereEingabe(
        true, nr, QStringLiteral("Besuche"),
        {qdlists::TEingabeElement{'F', 80, 10, 100, 21, QStringLiteral("Call"), 0}}, fehler))
        << fehler.toStdString();
    // bound the way the user does: the logbook dialog, its own data files, the file picked
    qdimport::startImportFkt();
    // Stops the import module when the test ends in any way, also when a failed ASSERT returns
    // early.
    struct ImportEnde
    {
        ~ImportEnde() { qdimport::stopImportFkt(); }
    } importEnde;
    // Loads the label into a handle of its own, binds it to the file through the dialog and makes
    // it current again. The binding must not raise any other window, which is why the collected
    // texts have to be empty.
    const auto binde = [](const char *name) {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QString::fromUtf8(name), 0));
        QStringList andere, fenster;
        ASSERT_TRUE(qdtest::bindeEigeneDateiImDialog(
            l, qdtest::dateiMitNamen(QStringLiteral("Besuche")), &andere, &fenster))
            << fenster.join(',').toStdString();
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QString::fromUtf8(name)));
    };
    // The label carries both the readable name "Besuche" and the table name QD000001, so the
    // checks can tell which of the two the page shows.
    label({.name = "Besuchskarte",
           .karte = "Standard - Postkarte",
           .dateiTyp = qdprojects::kDateiTypEigeneDaten,
           .programm = "Besuche",
           .datei = "QD000001"});
    binde("Besuchskarte");
    rek->liste = {QStringLiteral("1)DL1ABC[1]"), QStringLiteral("2)G4XYZ[2]")};
    rek->zeilen = {QStringLiteral("DL1ABC"), QStringLiteral("G4XYZ")};
    zeigeSeite();
    seite->UpdateHauptwin(true);
    // The state before the deletion: name shown, no red text, two records, printing offered. The
    // same points are checked again once the file is gone.
    EXPECT_EQ(seite->lAktLogbuchvx4->text(), QStringLiteral("Datendatei: Besuche"));
    EXPECT_TRUE(seite->lDateiFehlt->isHidden());
    EXPECT_EQ(w->qsoliste.size(), 2);
    EXPECT_TRUE(seite->btnDruck->isEnabled());

    QString weg;
    // Deletes the file behind the page's back: the label stays bound to it and the page is not
    // refreshed.
    ASSERT_TRUE(qdlists::LoescheEigDatei(nr, weg)) << weg.toStdString();
    rek->p.clear();
    // the page not shown anew yet, Drucken still offered: it refuses with the red text's
    // sentence, runs nothing, and the page shows the file gone
    {
        // Held in a block of its own, so the dialogs are answered for this one click only.
        const auto antwort = dialoge();
        meldungen.clear();
        rek->laeufe.clear();
        ASSERT_TRUE(seite->btnDruck->isEnabled());
        seite->btnDruck->click();
        EXPECT_TRUE(rek->laeufe.isEmpty());
        // The count is asserted because the next line reads the first entry.
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(
            QStringLiteral("Die Datendatei „Besuche“ dieses Labels ist nicht mehr vorhanden")))
            << meldungen[0].toStdString();
        // No refresh is called between the click and these checks, so the refused print must have
        // updated the page itself.
        EXPECT_FALSE(seite->lDateiFehlt->isHidden());
        EXPECT_FALSE(seite->btnDruck->isEnabled());
        EXPECT_FALSE(seite->btnDruckV->isEnabled());
    }
    rek->p.clear();
    seite->UpdateHauptwin(true);
    EXPECT_FALSE(seite->lDateiFehlt->isHidden());
    EXPECT_TRUE(seite->lDateiFehlt->text().contains(
        QStringLiteral("Die Datendatei „Besuche“ dieses Labels ist nicht mehr vorhanden")))
        << seite->lDateiFehlt->text().toStdString();
    // the file's name still, never its table's
    EXPECT_EQ(seite->lAktLogbuchvx4->text(), QStringLiteral("Datendatei: Besuche"));
    // The recorder still holds two entries. The page must come to an empty list without asking the
    // module, as the missing "Datenauswahl" in the log shows.
    EXPECT_TRUE(w->qsoliste.isEmpty());
    EXPECT_TRUE(seite->lanzqsovx4->text().endsWith(QStringLiteral(" 0")));
    EXPECT_TRUE(rek->p.filter(QStringLiteral("Datenauswahl")).isEmpty());
    for (QWidget *b : {static_cast<QWidget *>(seite->btnDruck),
                       static_cast<QWidget *>(seite->btnDruckV),
                       static_cast<QWidget *>(seite->btnemail)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    qdlists::stopDatEingabe();
    qdqso::stopDatQSO();
}

TEST_F(DruckSeite, EachButtonHandsItsRunToTheLabelModuleAndKeepsColumnAndRow)
{
    label({.name = "E1", .etikette = "Avery L7160"});
    rek->liste = {"1)DL1ABC[1]", "2)OE3XYZ[2]"};
    rek->zeilen = {"DL1ABC", "OE3XYZ"};
    rek->sortNamen = {"Rufzeichen"};
    zeigeSeite();
    w->UpdateHauptwin(true);
    // Column, row, copies and record range all get different numbers, so two values swapped on
    // their way into the order would be noticed.
    seite->eSpalte->setValue(3);
    seite->eZeile->setValue(7);
    seite->eAnzahl->setValue(2);
    seite->csortierungesc->setChecked(true);
    w->DruckDSVon = 4;
    w->DruckDSBis = 8;
    w->DruckAlle = false;

    struct Fall
    {
        const char *name;
        std::function<void()> klick;
        bool vorschau;
    } faelle[] = {
        {"Drucken", [this] { seite->btnDruck->click(); }, false},
        {"E-Mail senden", [this] { seite->btnDruckVClick(seite->btnemail); }, false},
        {"Druckvorschau", [this] { seite->btnDruckV->click(); }, true},
        {"ohne Sender", [this] { seite->btnDruckVClick(nullptr); }, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        rek->laeufe.clear();
        f.klick();
        ASSERT_EQ(rek->laeufe.size(), 1);
        const auto &a = rek->laeufe[0];
        EXPECT_EQ(a.Vorschau, f.vorschau);
        EXPECT_EQ(a.dbLabel, oProjecte->getAktLabel());
        EXPECT_EQ(a.SortIndex, 0);
        EXPECT_EQ(a.AnzahlQSO, 2);
        EXPECT_EQ(a.Startspalte, 3);
        EXPECT_EQ(a.Startzeile, 7);
        // Two different counts: MaxKopien comes from the page's copy field, DruckKopien from the
        // window, where the print options put it. Here they are 2 and 1, so they cannot be
        // mistaken for each other.
        EXPECT_EQ(a.MaxKopien, 2);
        EXPECT_EQ(a.DruckDSVon, 4);
        EXPECT_EQ(a.DruckDSBis, 8);
        EXPECT_FALSE(a.DruckAlle);
        EXPECT_EQ(a.DruckKopien, 1);
        EXPECT_TRUE(a.SortierungUmgedreht);
        // Dark while the run was going on, bright again after the click has returned.
        EXPECT_TRUE(rek->gedimmtImLauf);
        EXPECT_FALSE(w->hauptformGedimmt());
        // Column and row stay as typed after the run and its refresh.
        EXPECT_EQ(seite->eSpalte->value(), 3);
        EXPECT_EQ(seite->eZeile->value(), 7);
    }

    // The options may change the record range and the printer copies, which the next run
    // takes with it.
    seite->btnEinrichtungvx4->click();
    EXPECT_TRUE(rek->gedimmtImLauf);
    EXPECT_EQ(w->DruckDSVon, 5);
    EXPECT_EQ(w->DruckDSBis, 9);
    EXPECT_FALSE(w->DruckAlle);
    // Only the run after the options counts; it has to carry the 5 and the 3 without anything
    // being typed on the page.
    rek->laeufe.clear();
    seite->btnDruck->click();
    ASSERT_EQ(rek->laeufe.size(), 1);
    EXPECT_EQ(rek->laeufe[0].DruckDSVon, 5);
    EXPECT_EQ(rek->laeufe[0].DruckKopien, 3);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
}

TEST_F(DruckSeite, AFailingRunIsShownAsAnErrorAndThePageComesBack)
{
    label({.name = "E1", .etikette = "Avery L7160"});
    zeigeSeite();
    w->UpdateHauptwin(true);
    // Stays on for all three buttons. Print and preview fail in the run, the third one in the
    // options.
    rek->wirft = true;
    auto antwort = dialoge();
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(seite->btnDruck),
                               static_cast<QAbstractButton *>(seite->btnDruckV),
                               static_cast<QAbstractButton *>(seite->btnEinrichtungvx4)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        meldungen.clear();
        b->click();
        // One failure gives one dialog, and the exception must not leave the click.
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains("Druckertreiber antwortet nicht") ||
                    meldungen[0].contains("Optionen defekt"))
            << meldungen[0].toStdString();
        EXPECT_FALSE(w->hauptformGedimmt());
        // The paint patterns are checked along with the dimming, because a failure that skipped
        // the restoring would leave the page looking disabled.
        EXPECT_EQ(seite->Muster(), ePaintPSeiten);
        EXPECT_EQ(seite->panelDruckSchalter->Muster(), ePaintPSeitenHell);
        EXPECT_TRUE(w->isVisibleP(seite));
    }
}

TEST_F(DruckSeite, LogbookIsOfferedForReadingExceptForFileTypesFiveSixAndNine)
{
    auto antwort = dialoge();
    const std::pair<uint8_t, bool> faelle[] = {
        {0, true}, {1, true}, {5, false}, {6, false}, {9, false}};
    int n = 0;
    for (const auto &[typ, fragt] : faelle) {
        SCOPED_TRACE(typ);
        // Lives until the end of the loop body, since TLabelDaten keeps only a pointer to its
        // characters. The running number gives each label a name of its own.
        const QByteArray name = "L" + QByteArray::number(++n);
        label({.name = name.constData(), .etikette = "Avery L7160", .dateiTyp = typ});
        zeigeSeite();
        rek->p.clear();
        meldungen.clear();
        seite->btnhinzufuegen->click();
        // The question is answered with yes, so "question shown" and "logbook read" must agree:
        // one dialog and "Einlesen" in the log, or neither.
        EXPECT_EQ(rek->p.contains("Einlesen"), fragt);
        EXPECT_EQ(meldungen.size(), fragt ? 1 : 0);
        if (fragt) {
            EXPECT_TRUE(meldungen[0].contains("Logbuchdaten aktualisieren?"));
        }
        // The selection did not start: the page is back.
        EXPECT_TRUE(rek->p.contains("Auswahl"));
        EXPECT_TRUE(w->isVisibleP(seite));
    }
}

TEST_F(DruckSeite, ALogbookOfTheOtherFamilyGenerationIsOfferedForRebinding)
{
    auto antwort = dialoge();
    ScratchDataFolder familie; // holds no program of the older generation
    oSetups->getExtern()->Programme.OvadexPfadProg = familie.path();
    struct Fall
    {
        // Serves as both the label's name and its logbook program.
        const char *programm;
        bool zuordnungOk;
        QStringList erwartet;
    } faelle[] = {
        {"OVADEX4", false, {"Zuordnung"}},
        {"OVADEX5", true, {"Zuordnung", "Auswahl"}},
        {"OVADEX6", false, {"Auswahl"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.programm);
        label({.name = f.programm, .etikette = "Avery L7160", .programm = f.programm});
        zeigeSeite();
        rek->p.clear();
        rek->zuordnungOk = f.zuordnungOk;
        meldungen.clear();
        seite->btnhinzufuegen->click();
        // The whole log is compared, so a reading of the logbook in between would fail the test as
        // well.
        EXPECT_EQ(rek->p, f.erwartet);
        const bool fragt = f.erwartet.contains("Zuordnung");
        ASSERT_EQ(meldungen.size(), fragt ? 1 : 0);
        if (fragt) {
            EXPECT_TRUE(meldungen[0].contains("Logbuchdatei neu zuordnen?"));
        }
        EXPECT_TRUE(w->isVisibleP(seite));
    }
}

// "zum Druck" and every return to the page show the print list as the selection left it; a
// selection opened again reads the tables anew.
TEST_F(DruckSeite, ThePageAndTheSelectionShowThePrintListAsItIsAfterEachReturn)
{
    auto antwort = dialoge();
    label({.name = "E1", .etikette = "Avery L7160"});
    zeigeSeite();
    EXPECT_EQ(seite->lanzqsovx4->text(), "Auszudruckende Datensätze: 0");
    // From here on the selection really opens: its form takes the place of the page, which is
    // therefore no longer visible.
    rek->mitForm = true;
    seite->btnhinzufuegen->click();
    ASSERT_EQ(rek->formen.size(), 1);
    EXPECT_TRUE(w->isVisibleP(rek->formen[0]));
    EXPECT_FALSE(w->isVisibleP(seite));

    // The selection fills the print list, then "zum Druck" posts its message.
    rek->liste = {"1)OK1XYZ[7]", "2)CT1ABC[3]", "3)DL1ABC[12]"};
    rek->zeilen = {"OK1XYZ;04.03.2020", "CT1ABC;05.03.2020", "DL1ABC;01.02.2020"};
    rek->sortNamen = {"Datum"};
    w->timertoolbar->stop();
    // Called directly with the message that "zum Druck" posts, so no event loop is needed. The
    // timer is stopped again first, as the window has been in use since zeigeSeite.
    w->WndMessage(qdplatform::qdmsg::DruckeSeite, 0, 0);
    // Qt carries out deleteLater through a DeferredDelete event that waits for an event loop;
    // sending it by hand makes the form disappear before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isVisibleP(seite));
    EXPECT_EQ(seite->lanzqsovx4->text(), "Auszudruckende Datensätze: 3");
    EXPECT_EQ(w->qsoliste, rek->liste);
    EXPECT_TRUE(seite->panelNichtsausgewaehlt->isHidden());
    EXPECT_EQ(seite->qsogrid->rowCount(), 3);
    // The selection form is gone with its tables.
    EXPECT_TRUE(seite->fauswahlqso.isNull());
    EXPECT_TRUE(rek->formen[0].isNull());

    // A print run removed two QSOs: the page says so, and the selection is built anew.
    rek->liste = {"1)DL1ABC[12]"};
    rek->zeilen = {"DL1ABC;01.02.2020"};
    seite->btnDruck->click();
    EXPECT_EQ(seite->lanzqsovx4->text(), "Auszudruckende Datensätze: 1");
    seite->btnhinzufuegen->click();
    EXPECT_EQ(rek->formen.size(), 2);
    EXPECT_EQ(rek->p.count("Auswahl"), 2);
    // Leaving the print page while the second selection is open has to take that form away too.
    seite->btnDruckEndevx4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(rek->formen[1].isNull());
}

// A request file of the server mode runs the print page's print over the current label.
TEST_F(DruckSeite, AServerRequestRunsThePrintOfTheCurrentLabelAndIsThenDeleted)
{
    QTemporaryDir ordner;
    // The request is looked for in the current directory, so the test moves into a temporary
    // folder and goes back at its end.
    const QString alt = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ordner.path()));
    const QString datei = ordner.filePath(QStringLiteral("vempserv.000"));
    // The file object closes at the end of the lambda, so the text is on disk before the next
    // timer tick looks for it.
    auto schreibe = [&](const QByteArray &b) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };

    // No label chosen: the user is told once and the request stays.
    schreibe("DL1ABC\nMax\nOE3XYZ\nEva\n");
    w->SetServerMode(true);
    // The tick is called directly instead of waiting for the timer. The second one finds the same
    // request and must not raise the notice again.
    w->IconTimerTimer();
    w->IconTimerTimer();
    EXPECT_TRUE(rek->laeufe.isEmpty());
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("kein Label"))) << hinweise[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(datei));
    EXPECT_FALSE(w->ServerDruck);

    // With a label the rewritten request prints and goes.
    label({.name = "E1", .etikette = "Avery L7160"});
    hinweise.clear();
    w->DruckKopien = 3; // as the print options left them
    // Two lines make one record: these six lines must arrive in the order as AnzahlQSO 3.
    schreibe("DL1ABC\nMax\nOE3XYZ\nEva\nHB9Q\nUrs\n");
    w->IconTimerTimer();
    ASSERT_EQ(rek->laeufe.size(), 1);
    EXPECT_FALSE(rek->laeufe[0].Vorschau);
    EXPECT_EQ(rek->laeufe[0].DruckKopien, 3);
    EXPECT_EQ(rek->laeufe[0].dbLabel, oProjecte->getAktLabel());
    EXPECT_EQ(rek->laeufe[0].AnzahlQSO, 3);
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_FALSE(w->ServerDruck);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();

    // The next request prints again.
    schreibe("A\nB\n");
    w->IconTimerTimer();
    EXPECT_EQ(rek->laeufe.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(datei));

    // Server mode is switched off while the temporary folder is still the current one, then the
    // old directory is restored.
    w->SetServerMode(false);
    QDir::setCurrent(alt);
}

// The page's head is the main window's title band: the page picture, the small logo at the
// right and the caption, each drawn readable on the page and clear of the page's boxes.
TEST_F(DruckSeite, ThePageHeadIsATitleBandAUserCanRead)
{
    label({.name = "Karte", .karte = "Standard: 14 x 9"});
    zeigeSeite();
    QWidget *band = seite->PanelDruckOben;
    // The parts are looked up by object name, so renaming one makes findChild return null; the
    // ASSERT below catches that before the pointers are used.
    auto *caption = band->findChild<QLabel *>(QStringLiteral("lCaption1lPanelDruckOben"));
    auto *bild = band->findChild<QLabel *>(QStringLiteral("imgSeitePanelDruckOben"));
    auto *logo = band->findChild<QWidget *>(QStringLiteral("imgLogoKleinPanelDruckOben"));
    ASSERT_TRUE(caption && bild && logo);
    EXPECT_EQ(caption->text(), QStringLiteral("Label drucken oder senden"));
    EXPECT_TRUE(seite->lPanelDruckOben->isHidden()) << "the old strip's text is not drawn twice";

    // The picture is taken from the whole right panel, so positions inside the band have to be
    // mapped to that panel before a pixel is read.
    const QImage g = seite->panelDruckrechts->grab().toImage();
    const QPoint o = band->mapTo(seite->panelDruckrechts, QPoint(0, 0));
    EXPECT_EQ(band->width(), seite->panelDruckrechts->width());
    // Pixels of a part of the band that stand out from the page under the band's top middle.
    const int grund = qGray(g.pixel(o.x() + band->width() / 2, o.y() + 2));
    // Counts the pixels of a part whose grey differs from the ground by more than 90 of 255: on a
    // ground of 200 a pixel counts from 109 downwards. QRect's right and bottom belong to the
    // rectangle, hence the <=, and points outside the picture are skipped.
    auto deutlich = [&](QWidget *teil) {
        const QRect r(teil->mapTo(seite->panelDruckrechts, QPoint(0, 0)), teil->size());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (g.rect().contains(x, y) && std::abs(qGray(g.pixel(x, y)) - grund) > 90)
                    ++n;
        return n;
    };
    for (QWidget *teil : {static_cast<QWidget *>(caption), static_cast<QWidget *>(bild), logo}) {
        SCOPED_TRACE(teil->objectName().toStdString());
        EXPECT_TRUE(teil->isVisible());
        EXPECT_FALSE(teil->size().isEmpty());
        // Wholly on the band, not clipped.
        EXPECT_TRUE(band->rect().contains(QRect(teil->mapTo(band, QPoint(0, 0)), teil->size())));
        // Being visible is not enough: a part drawn in the colour of the page would pass the
        // checks above and fail here.
        EXPECT_GT(deutlich(teil), 30);
    }
    EXPECT_GT(logo->x(), band->width() / 2) << "the logo stands at the right";
    EXPECT_LE(band->y() + band->height(), seite->PanelDatensaetze->y());
    EXPECT_LE(band->y() + band->height(), seite->panelLabelvorschau->y());

    // The band follows the page's width.
    w->resize(1024, 768);
    QCoreApplication::processEvents();
    EXPECT_EQ(band->width(), seite->panelDruckrechts->width());
    EXPECT_EQ(logo->x() + logo->width(), band->width());
}

TEST_F(DruckSeite, Screenshot)
{
    // Runs only when the variable names a folder. It checks nothing and just writes two pictures
    // there.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP();
    label({.name = "QSL Etiketten", .etikette = "Avery L7160"});
    rek->liste = {"1)DL1ABC[1]", "2)OE3XYZ[2]", "3)F5AAA[3]", "4)G4BBB[4]"};
    rek->zeilen = {"DL1ABC;14.05.2024;12:30;20m;SSB", "OE3XYZ;15.05.2024;08:12;40m;CW",
                   "F5AAA;16.05.2024;19:45;80m;FT8", "G4BBB;17.05.2024;21:03;15m;SSB"};
    rek->sortNamen = {"Rufzeichen", "Datum"};
    zeigeSeite();
    w->UpdateHauptwin(true);
    QCoreApplication::processEvents();
    w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/druckseite.png");
    // The second picture shows the other extreme, an e-mail label with an empty print list.
    label({.name = "E-Mail QSL", .email = 2});
    rek->liste.clear();
    rek->zeilen.clear();
    w->UpdateHauptwin(true);
    QCoreApplication::processEvents();
    w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/druckseite_email.png");
}

} // namespace

} // namespace druckseite_test
