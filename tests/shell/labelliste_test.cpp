// The label list page and the own-data page of the main window.
#include "projects/projectfixture.h"
#include "base/oMessages.h"
#include "browse/DatenBrowCtrl.h"
#include "browse/qvBrow.h"
#include "projects/oProjecte.h"
#include "ui/qvBitBtn.h"
#include "shell/EigDatenSeite.h"
#include "shell/fenster_groesse.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "ui/qvMenu.h"
#include "backup/BackupRestoreFkt.h"
#include "projects/dbProjectTabelle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstring>

namespace labelliste_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

// Records what the pages ask of the other subsystems.
class Dienste : public THauptWinDienste
{
public:
    // Keeps only a reference to the fixture's list. The window owns this object while the list
    // belongs to the fixture, so the window has to go before the list does.
    explicit Dienste(QStringList &p) : p(p) {}
    void DruckseiteAktualisieren(THauptWin &, bool m) override
    {
        // The flag is formatted as a number, so a call with true is recorded as "Druckseite 1",
        // the text the switching test looks for.
        p << QStringLiteral("Druckseite %1").arg(m);
    }
    void EigDatenAendern(THauptWin &, TDatenBrowCtrl *) override { p << "Aendern"; }
    // The page without a list controller: its grid events give their neutral answers.
    std::unique_ptr<TDatenBrowCtrl> ErstelleEigDatenBrowCtrl(THauptWin &, TqvBrow *) override
    {
        return nullptr;
    }
    void OeffneEigDatenTabelle(THauptWin &w, TqvBrow *, TDatenBrowCtrl *) override
    {
        // Notes the entry that is current at the moment of the call, which lets a test tell which
        // own data file the page was bound to.
        p << "Oeffne " + oProjecte->getAktEingabe()->Name();
        // The base class gets null for both grid and controller, whatever was handed in, so its
        // part runs without either.
        THauptWinDienste::OeffneEigDatenTabelle(w, nullptr, nullptr);
    }
    QStringList &p;
};

// One label as a test describes it; neuesLabel turns it into a row of the label table. Being an
// aggregate with a default for the last field, it lets most tests leave the print list number out.
struct LabelDef
{
    const char *name;
    const char *art; // "K" card, "E" label stock, "M" e-mail
    const char *datei;
    uint8_t typ;
    uint32_t liste = 0; // the number of the label's print list table; 0 the shared one
};

// Fixture for the label list page. A test names its labels to fenster, which stores them and then
// builds the window, and afterwards drives the page through its widgets or commands. What the page
// does to the outside lands in the string lists: service calls in p, notices in hinweise, emptied
// print lists in geleert and questions in gefragt.
class LabelListe : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        ProjectTableTest::SetUp();
        startProjecte();
        // The guard returned by scoped sits in a unique_ptr so that TearDown can drop the
        // replacement at a fixed point, after the window and before the projects. The decltype
        // names the guard's type without spelling out the signature.
        hinweis = std::make_unique<decltype(THauptWinDienste::Hinweis().scoped({}))>(
            THauptWinDienste::Hinweis().scoped([this](const QString &t) { hinweise << t; }));
        druckliste = std::make_unique<decltype(TLabelListeSeite::OeffneDruckliste().scoped({}))>(
            TLabelListeSeite::OeffneDruckliste().scoped(
                [this](TdbProject *l) -> std::unique_ptr<TDruckliste> {
                    struct Liste : TDruckliste
                    {
                        // The name is held as a copy taken when the list is opened, so it stays
                        // the same even if another label becomes current before Leeren is called.
                        Liste(QStringList &g, QString n) : g(g), n(std::move(n)) {}
                        bool Leeren() override
                        {
                            g << n;
                            return true;
                        }
                        QStringList &g;
                        QString n;
                    };
                    return std::make_unique<Liste>(geleert, l->Name());
                }));
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp. The window goes first because its services
        // refer to p and its page can still reach the replaced hooks and the projects; p is
        // declared after w, so leaving this to the destructor would destroy the list before the
        // window.
        w.reset();
        druckliste.reset();
        hinweis.reset();
        stopProjecte();
        ProjectTableTest::TearDown();
    }

    // Writes straight to the table, without a window. The group is fixed to Standard, which item
    // and the setAktLabel calls of the tests rely on. A failed assertion leaves only this
    // function; fenster carries on with the next label.
    static void neuesLabel(const LabelDef &d)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QString::fromLatin1(d.name));
        const QByteArray art(d.art);
        // The kind of a label follows from which of these settings is filled; a letter other than
        // K or E makes it an e-mail label.
        if (art == "K")
            l.set_Karte(QStringLiteral("Standard - Postkarte"));
        else if (art == "E")
            l.set_Etikette(QStringLiteral("Standard - 3x8"));
        else
            l.setEMailTyp(2);
        const QByteArray datei(d.datei);
        // The log settings start at byte 102 of the row: the data file, then at 1984 its type.
        uint8_t *ll = l.neuRecLabel.d1 + (102 - offsetof(TRecLabel, d1));
        // The file name is stored with its length in the first byte and no terminator: "log1"
        // gives 4 in ll[0] and the four characters in ll[1] to ll[4]. One byte holds the length,
        // so names must stay short.
        ll[0] = uint8_t(datei.size());
        std::memcpy(ll + 1, datei.constData(), size_t(datei.size()));
        // Counted from the start of the row this is byte 102 + 1984 = 2086.
        ll[1984] = d.typ;
        // Copied bytewise because the position inside the byte buffer need not be aligned for a
        // 32-bit number. The offset comes from TLLogbuch, so it holds only as long as ll points to
        // the start of those settings.
        std::memcpy(ll + offsetof(TLLogbuch, QSOTabelle), &d.liste, sizeof d.liste);
        ASSERT_TRUE(l.Add());
    }

    void fenster(const std::vector<LabelDef> &labels)
    {
        // The rows are added before the window exists, so the page finds them from the start.
        // Labels added later would need a refresh of the list.
        for (const LabelDef &d : labels)
            neuesLabel(d);
        w = std::make_unique<THauptWin>(std::make_unique<Dienste>(p));
        // Borrowed from the window; the pointer is valid only until w is reset.
        seite = labelListeSeite(*w);
    }

    QListWidgetItem *item(const QString &name)
    {
        // Compares the short form, since the full caption also carries the log file. Only the
        // items now shown are searched, so a label hidden by the category filter gives null.
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            if (kurz(seite->ListViewLabel->item(i)->text()) == name + " [Standard]")
                return seite->ListViewLabel->item(i);
        return nullptr;
    }

    // An item's caption as name and group.
    static QString kurz(const QString &caption)
    {
        QString n, g;
        // "K1 [Gruppe:Standard] Log:a" becomes "K1 [Standard]". A caption that cannot be split is
        // returned unchanged, so it shows up as it is in a failed comparison.
        return TLabelListeSeite::ZerlegeCaption(caption, n, g) ? n + " [" + g + "]" : caption;
    }

    QStringList captions() const
    {
        QStringList c;
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            c << kurz(seite->ListViewLabel->item(i)->text());
        return c;
    }

    // Answers every question with ja and records the texts.
    std::unique_ptr<ModalAnswer> fragen(bool ja)
    {
        // The caller keeps the returned object while it triggers the question, because the box is
        // answered from inside the triggering call. Its calls member then tells how many boxes
        // came up.
        return std::make_unique<ModalAnswer>([this, ja](TqvForm &f) {
            QString text;
            // Gathers the text of each label in the box, so the tests search with contains and do
            // not depend on which label holds the question.
            for (QLabel *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            gefragt << text;
            if (auto *b = f.findChild<QAbstractButton *>(ja ? "BitBtnJa" : "BitBtnNein"))
                b->click();
        });
    }

    std::unique_ptr<THauptWin> w;
    TLabelListeSeite *seite = nullptr;
    QStringList p;
    QStringList hinweise;
    QStringList geleert;
    QStringList gefragt;
    std::unique_ptr<qdbase::Seam<void(const QString &)>::Scoped> hinweis;
    std::unique_ptr<qdbase::Seam<std::unique_ptr<TDruckliste>(TdbProject *)>::Scoped> druckliste;
};

TEST(LabelCaption, RoundTripsNameAndGroup)
{
    struct Fall
    {
        QString caption;
        bool ok;
        QString name, gruppe;
    } faelle[] = {
        {"QSL [Standard]", true, "QSL", "Standard"},
        {"QSL [Gruppe: Eigene]", true, "QSL", "Eigene"},
        {"Karte [alt] [Eigene]", true, "Karte [alt]", "Eigene"},
        {"QSL [Gruppe:Standard] Log:x.adi", true, "QSL", "Standard"},
        {"QSL [Standard] (x.adi)", true, "QSL", "Standard"},
        {"Karte [alt] [Gruppe:Eigene] Log:...[1]/Log.adi", true, "Karte [alt]", "Eigene"},
        {"ohne Gruppe", false, "", ""},
    };
    // The group is the last bracket before the log part: "Karte [alt] [Eigene]" gives the name
    // "Karte [alt]" and the group "Eigene", and a bracket inside the log file name, as in
    // "Log:...[1]/Log.adi", is not taken for it.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.caption.toStdString());
        QString n, g;
        ASSERT_EQ(TLabelListeSeite::ZerlegeCaption(f.caption, n, g), f.ok);
        // Without a name and a group there is nothing to build a caption from.
        if (!f.ok)
            continue;
        EXPECT_EQ(n, f.name);
        EXPECT_EQ(g, f.gruppe);
        QString n2, g2;
        // Builds a caption from the parts, with a log file added, and splits it again; the file
        // must not leak into the name or the group.
        ASSERT_TRUE(TLabelListeSeite::ZerlegeCaption(TLabelListeSeite::LabelCaption(n, g, "x.adi"),
                                                     n2, g2));
        EXPECT_EQ(n2, n);
        EXPECT_EQ(g2, g);
    }
}

// Each item names its group and the label's log file, a long file by its end and without blanks;
// clicking it makes that label the current one.
TEST_F(LabelListe, ItemsNameGroupAndLogFile)
{
    // Without blanks the second path has 31 characters, of which the caption keeps the last 25,
    // "Daten\MeinLogbuch2023.adi", behind three dots. The short name of K1 appears in full.
    fenster({{"K1", "K", "Mein Log.adi", 5},
             {"K2", "K", "C:\\Log Daten\\Mein Logbuch 2023.adi", 5}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "K1"));
    seite->resettblistview(true, false, false);
    QStringList c;
    for (int i = 0; i < seite->ListViewLabel->count(); ++i)
        c << seite->ListViewLabel->item(i)->text();
    EXPECT_EQ(c, (QStringList{"K1 [Gruppe:Standard] Log:MeinLog.adi",
                              "K2 [Gruppe:Standard] Log:...Daten\\MeinLogbuch2023.adi"}));
    ASSERT_TRUE(seite->ListViewLabel->currentItem());
    EXPECT_EQ(seite->ListViewLabel->currentItem()->text(), c.first());

    // Setting the current item from code raises the same change signal as a click, so the page's
    // selection handling runs.
    seite->ListViewLabel->setCurrentItem(seite->ListViewLabel->item(1));
    EXPECT_EQ(oProjecte->getAktLabel()->Name().trimmed(), "K2");
}

TEST_F(LabelListe, FilterShowsOneCategoryAndSelectsTheCurrentLabel)
{
    // Two cards and one label of each other kind, so the number of items already tells which
    // filter is active.
    fenster({{"K1", "K", "a", 9}, {"E1", "E", "a", 9}, {"M1", "M", "a", 9}, {"K2", "K", "a", 9}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "K2"));
    seite->resettblistview(true, false, false);
    EXPECT_EQ(captions().size(), 2);
    EXPECT_TRUE(captions().contains("K1 [Standard]"));
    ASSERT_TRUE(seite->ListViewLabel->currentItem());
    EXPECT_EQ(kurz(seite->ListViewLabel->currentItem()->text()), "K2 [Standard]");
    // Filling the list selects without running the selection handling.
    EXPECT_TRUE(geleert.isEmpty());
    EXPECT_EQ(seite->panelFarbeKategorie->text(), "KARTEN");

    seite->tbListviewEmail->click();
    EXPECT_EQ(captions(), QStringList{"M1 [Standard]"});
    EXPECT_TRUE(seite->tbListviewEmail->isChecked());
    EXPECT_FALSE(seite->tbListviewKarten->isChecked());
    EXPECT_EQ(seite->panelFarbeKategorie->text(), "E-MAIL");
    // Called without a flag the stored filter stays.
    seite->resettblistview(false, false, false);
    EXPECT_EQ(captions(), QStringList{"M1 [Standard]"});
    seite->tbListviewEtiketten->click();
    EXPECT_EQ(captions(), QStringList{"E1 [Standard]"});
    EXPECT_EQ(seite->panelFarbeKategorie->text(), "ETIKETTEN");
}

// Switching labels empties the print list of the label that was current by the data file
// and file type of the new one.
TEST_F(LabelListe, SwitchingLabelsEmptiesThePrintListByFileAndType)
{
    // A is current at the start of each case. A target on the same file changes nothing; another
    // file of the same type asks, but only if records are selected; another type empties the list
    // unasked, even with no selection. An embedded editor suppresses both the question and the
    // emptying.
    struct Fall
    {
        const char *name;
        const char *ziel;
        // Whether the window holds a selection of records, here a single entry in qsoliste.
        bool mitListe;
        // The answer given if a question comes; it plays no part in cases that expect none.
        bool ja;
        bool editor;
        bool gefragt;
        bool geleert;
    } faelle[] = {
        {"gleiche Datei", "B", true, true, false, false, false},
        {"gleicher Typ, ja", "C", true, true, false, true, true},
        {"gleicher Typ, nein", "C", true, false, false, true, false},
        {"gleicher Typ, leere Liste", "C", false, true, false, false, false},
        {"anderer Typ", "D", true, false, false, false, true},
        {"anderer Typ, leere Liste", "D", false, false, false, false, true},
        {"Editor eingebettet", "D", true, true, true, false, false},
        {"Editor eingebettet, gleicher Typ", "C", true, true, true, false, false},
    };
    fenster({{"A", "K", "log1", 9},
             {"B", "K", "log1", 9},
             {"C", "K", "log2", 9},
             {"D", "K", "eigen", 6}});
    // Stands for an editor embedded in the window. It draws nothing and always reports itself
    // active, which is what the page's switching has to take into account.
    struct Editor : TMaskenEditorSchnittstelle
    {
        QWidget *Hauptpanel() override { return nullptr; }
        bool ME_aktiv() const override { return true; }
        bool Sichern(bool) override { return true; }
        void ErstelleImage(const QString &, QPoint) override {}
        void ShowVorlageHinweis() override {}
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(oProjecte->setAktLabel("Standard", "A"));
        // Brings the list's selection back to A. Several cases in a row aim at C, and Qt signals a
        // change of the current item only when it differs from the one before.
        seite->UpdateListView(false);
        // Cleared after the reset to A, so that only what the switch itself causes is checked.
        geleert.clear();
        gefragt.clear();
        p.clear();
        w->qsoliste = f.mitListe ? QStringList{"1)DL1ABC[1]"} : QStringList{};
        if (f.editor)
            w->LabelMaskeneditorCtrl = std::make_unique<Editor>();
        // Has to exist before the item is chosen, since the question opens inside setCurrentItem.
        auto antwort = fragen(f.ja);
        // Looked up again in each case, because refreshing the list can replace its items.
        QListWidgetItem *ziel = item(f.ziel);
        ASSERT_TRUE(ziel);
        seite->ListViewLabel->setCurrentItem(ziel);
        // Removed at once so that the next case starts without an editor.
        w->LabelMaskeneditorCtrl.reset();
        EXPECT_EQ(oProjecte->getAktLabel()->Name(), f.ziel);
        EXPECT_EQ(antwort->calls, f.gefragt ? 1 : 0);
        if (f.gefragt) {
            ASSERT_EQ(gefragt.size(), 1);
            EXPECT_TRUE(gefragt[0].contains("mit einem anderen Logbuch verbunden"));
            EXPECT_TRUE(gefragt[0].contains("Datenauswahl löschen?"));
        }
        // Only the list of the label that was current is emptied.
        EXPECT_EQ(geleert, f.geleert ? QStringList{"A"} : QStringList{});
        EXPECT_TRUE(p.contains("Druckseite 1"));
    }
}

// Whether two labels share a print list is decided here by its number, before file and type
// matter.
TEST_F(LabelListe, LabelsWithPrintListsOfTheirOwnKeepThemWhenSwitching)
{
    struct Fall
    {
        const char *ziel;
        bool gefragt;
    } faelle[] = {
        {"B", false}, // another file of the same kind
        {"C", false}, // a file of another kind
        {"D", true},  // a copy still on the same print list
        {"E", false}, // on the shared list of older data
    };
    // A and D both carry 5, so going from A to D can touch records that both use and brings the
    // question. B has 6, C has 7 and E has 0, so A's list is left alone, although B and E have the
    // same file type as A and would otherwise be asked about.
    fenster({{"A", "K", "log1", 9, 5},
             {"B", "K", "log2", 9, 6},
             {"C", "K", "eigen", 6, 7},
             {"D", "K", "log3", 9, 5},
             {"E", "K", "log4", 9, 0}});
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.ziel);
        ASSERT_TRUE(oProjecte->setAktLabel("Standard", "A"));
        seite->UpdateListView(false);
        geleert.clear();
        // A selection is needed here, since an empty one would suppress the question for a reason
        // other than the print list.
        w->qsoliste = QStringList{"1)DL1ABC[1]"};
        // Answering with ja means that an unemptied list can only come from the question not being
        // asked.
        auto antwort = fragen(true);
        seite->ListViewLabel->setCurrentItem(item(f.ziel));
        EXPECT_EQ(oProjecte->getAktLabel()->Name(), f.ziel);
        EXPECT_EQ(antwort->calls, f.gefragt ? 1 : 0);
        // Only a print list the two labels share is emptied, and only when asked.
        EXPECT_EQ(geleert, f.gefragt ? QStringList{"A"} : QStringList{});
    }
}

TEST_F(LabelListe, CategoryChoiceFindsTheLastLabelOfThatKindOrClears)
{
    // Two cards, so that the choice between them shows: coming from M1, the page takes K2, the
    // later one.
    fenster({{"K1", "K", "a", 9}, {"K2", "K", "a", 9}, {"E1", "E", "a", 9}, {"M1", "M", "a", 9}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "M1"));
    seite->resettblistview(false, false, true);
    seite->WaehleKategorieLabel(enumLabelKategorie::Karte);
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "K2");
    EXPECT_TRUE(seite->tbListviewKarten->isChecked());
    EXPECT_EQ(seite->panelFarbeKategorie->text(), "KARTEN");

    // A label of the chosen kind stays current.
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "K1"));
    seite->WaehleKategorieLabel(enumLabelKategorie::Karte);
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "K1");
    seite->WaehleKategorieLabel(enumLabelKategorie::Etikette);
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "E1");
    EXPECT_EQ(seite->panelFarbeKategorie->text(), "ETIKETTEN");
}

TEST_F(LabelListe, CategoryChoiceWithoutSuchALabelClearsTheCurrentOne)
{
    // There is no card among these labels. Choosing that category still switches the filter, but
    // leaves no label current, which shows as an empty name.
    fenster({{"E1", "E", "a", 9}, {"M1", "M", "a", 9}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "M1"));
    seite->WaehleKategorieLabel(enumLabelKategorie::Karte);
    EXPECT_TRUE(oProjecte->getAktLabel()->Name().isEmpty());
    EXPECT_TRUE(seite->tbListviewKarten->isChecked());
}

TEST_F(LabelListe, DeleteAsksAndRemovesTheSelectedLabel)
{
    fenster({{"K1", "K", "a", 9}, {"K2", "K", "a", 9}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "K1"));
    seite->UpdateListView(false);
    {
        // Each answer lives in its own block, so the one saying nein is gone before the one saying
        // ja is set up.
        auto nein = fragen(false);
        seite->ListViewLabel->setCurrentItem(item("K2"));
        seite->menueLabelLoeschenClick();
        ASSERT_EQ(nein->calls, 1);
        EXPECT_TRUE(gefragt.last().contains("K2: Soll das Label gelöscht werden ?"));
        EXPECT_EQ(captions().size(), 2);
    }
    {
        auto ja = fragen(true);
        // The item is fetched again because the refused deletion may have refreshed the list.
        seite->ListViewLabel->setCurrentItem(item("K2"));
        seite->menueLabelLoeschenClick();
        EXPECT_EQ(captions(), QStringList{"K1 [Standard]"});
        // Choosing K2 had made it current, so after its deletion the remaining label must have
        // taken over.
        EXPECT_EQ(oProjecte->getAktLabel()->Name(), "K1");
    }
    // Without a selected item the commands do nothing.
    seite->ListViewLabel->clearSelection();
    // Would answer and count any box, so zero calls show that both commands return before asking.
    auto keine = fragen(true);
    seite->menueLabelLoeschenClick();
    seite->menueLabelInfoClick();
    EXPECT_EQ(keine->calls, 0);
    EXPECT_TRUE(hinweise.isEmpty());
    EXPECT_EQ(captions().size(), 1);
}

TEST_F(LabelListe, ServerModeRunsOnlyForOwnDataLabelsAndAlwaysEnds)
{
    // L is bound to a log and O to an own data file, told apart by the file type. For L the
    // command returns silently; for O it goes on to look for the data file.
    fenster({{"L", "K", "log", 9}, {"O", "K", "eigen", 6}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "L"));
    seite->UpdateListView(false);
    seite->MenueLabelExtrasServerClick();
    EXPECT_EQ(w->ServerMode, 0);
    EXPECT_TRUE(hinweise.isEmpty());

    // A running server mode is stopped by the double click on any label.
    w->SetServerMode(true);
    emit seite->ListViewLabel->itemDoubleClicked(item("L"));
    EXPECT_EQ(w->ServerMode, 0);

    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "O"));
    // Filled beforehand so that the check below proves the command empties the selection even
    // though the form does not open.
    w->qsoliste = {"1)x[1]"};
    seite->MenueLabelExtrasServerClick();
    // No own data file of the bound name: the entry form does not open.
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains("keine eigene Datendatei"));
    EXPECT_TRUE(w->qsoliste.isEmpty());
    EXPECT_EQ(w->ServerMode, 0);
    // The failed start must not leave the timer of the server mode running.
    EXPECT_FALSE(w->IconTimer->isActive());

    // A click on an own-data label enables the server button.
    seite->ListViewLabelClick(true);
    EXPECT_TRUE(seite->btnservermode->isEnabled());
}

TEST_F(LabelListe, OwnDataPageBindsToTheCurrentFileAndForwardsGridEvents)
{
    fenster({{"K1", "K", "a", 9}});
    // The entries are added after the window is built; the page reads the current one only when
    // BearbeiteEigLog is called.
    for (const char *n : {"Mitglieder", "Clubs"}) {
        TdbProject e(eProjectEingabe, 0, eTreiberSQLite);
        e.Clear();
        e.setName(QString::fromLatin1(n));
        ASSERT_TRUE(e.Add());
    }
    ASSERT_TRUE(oProjecte->setAktEingabe("Mitglieder"));
    w->BearbeiteEigLog();
    TEigDatenSeite *s = eigDatenSeite(*w);
    EXPECT_TRUE(w->isVisibleP(s));
    EXPECT_EQ(s->lpanelEigDatenCaption->text(), "Logbuch Mitglieder");
    // The label list is the same widget as in the main view, moved into a panel of this page, so
    // the pointer in seite stays good.
    EXPECT_EQ(seite->parentWidget(), s->panellistviewuntergrundqddaten);
    EXPECT_FALSE(seite->btnservermode->isEnabled());
    EXPECT_TRUE(p.contains("Oeffne Mitglieder"));

    ASSERT_TRUE(oProjecte->setAktEingabe("Clubs"));
    w->BearbeiteEigLog();
    // The page is created once and reused; the second call changes only what it is bound to, the
    // caption and the table.
    EXPECT_EQ(eigDatenSeite(*w), s);
    EXPECT_EQ(s->lpanelEigDatenCaption->text(), "Logbuch Clubs");
    EXPECT_TRUE(p.contains("Oeffne Clubs"));

    // Without a list controller the key and width events give their neutral answers.
    ASSERT_FALSE(s->EigDatenBrowCtrl);
    TBrowKeyStr l, h;
    EXPECT_EQ(s->browEigDaten->OnSortList2Key(0, l, h), 1);
    EXPECT_EQ(s->browEigDaten->OnBrowColWidths(0), 1);

    // Double click, Enter and the button all change the current record.
    p.clear();
    // The grid's events are called directly, without a mouse or key event. All three ways must end
    // in EigDatenAendern, hence three equal entries.
    s->browEigDaten->OnBrowDoppelKlick();
    s->browEigDaten->OnBrowEnter();
    s->btnEigDatenAendernvx4->click();
    EXPECT_EQ(p, (QStringList{"Aendern", "Aendern", "Aendern"}));

    {
        int hilfen = 0;
        // Counts the request instead of opening the help. The block ends the replacement before
        // the page is closed.
        auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t) { ++hilfen; });
        s->btnEigDatenHilfevx4->click();
        EXPECT_EQ(hilfen, 1);
    }
    s->btnEigDatenEndevx4->click();
    EXPECT_FALSE(w->isVisibleP(s));
    EXPECT_TRUE(w->startbildschirmsichtbar);
}

TEST_F(LabelListe, PagesRenderedForALook)
{
    // Meant for looking at the pages by eye, so it runs only when a folder for the pictures is
    // named. The folder has to exist, because saving a picture does not create it.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    fenster({{"QSL Standard", "K", "a", 9},
             {"Contest", "K", "a", 9},
             {"DXpedition", "K", "a", 9},
             {"Etikett 3x8", "E", "a", 9}});
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "Contest"));
    ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1280, 860}));
    w->ZeigeLabelListeSeite();
    // Lets pending layout and paint events run first; otherwise the picture could show the page
    // half arranged.
    QCoreApplication::processEvents();
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR") + QLatin1Char('/');
    EXPECT_TRUE(w->grab().save(ordner + "labelliste.png"));
    TdbProject e(eProjectEingabe, 0, eTreiberSQLite);
    e.Clear();
    e.setName("Mitglieder");
    ASSERT_TRUE(e.Add());
    ASSERT_TRUE(oProjecte->setAktEingabe("Mitglieder"));
    w->BearbeiteEigLog();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(ordner + "eigdaten.png"));
}

} // namespace

TEST_F(LabelListe, ListPopupIsDrawnAsTheWindowsPopupMenus)
{
    fenster({{"K1", "K", "a", 9}});
    ASSERT_NE(seite->popuplistview, nullptr);
    // The cast gives null for a style of any other class, so the assertion below already proves
    // the menu has the program's own style before its kind is read.
    auto *stil = qobject_cast<TqvMenueStil *>(seite->popuplistview->style());
    ASSERT_NE(stil, nullptr);
    EXPECT_EQ(stil->art(), TqvMenueStil::Art::Popup);
}

TEST_F(LabelListe, BackupNamesALogbookFileByItsProject)
{
    fenster({{"K1", "K", "a", 9}});
    // This local project hides the fixture's list of the same name.
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.Clear();
    p.setName(QStringLiteral("Urlaub 2023"));
    TLLogbuch LL;
    // The settings are read, changed in one field and written back as a whole, so the others keep
    // the values the cleared row has.
    p.getLL_(LL);
    LL.ImportDatei.setStr(QStringLiteral("lb60urla.dat"));
    p.setLL(LL);
    ASSERT_TRUE(p.Add());
    // The project stores the name in small letters and the backup asks in capitals, so the match
    // must ignore case.
    EXPECT_EQ(oBackupRestoreFkt().GetLogName(QStringLiteral("LB60URLA.DAT")),
              QStringLiteral("Log: Urlaub 2023"));
    // A file that no project is bound to gets the general text instead of a project name.
    EXPECT_EQ(oBackupRestoreFkt().GetLogName(QStringLiteral("ANDERS.DB")),
              QStringLiteral("alle Logbücher"));
}

} // namespace labelliste_test
