// The complete field mapping: the list of unmapped columns, dragging a column onto a box,
// clearing a box and what OK, cancel and "gesamten Import abbrechen" leave behind.
#include "import/LogEinlesenFkt.h"
#include "import/LogImportFeldzuordnungKomplett.h"
#include "import/LogImportFeldzuordnungKomplettForm.h"
#include "import/importfixture.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

namespace feldzuordnung_test {

using namespace qdtest;

// Drives the mapping dialog through its controller without a user. A test fills either the import
// definition def or the label with columns and role numbers, calls init, and then works the form's
// boxes and buttons inside lauf. Role numbers count columns from 1, and 0 means not mapped.
class Feldzuordnung : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Made after the base SetUp, as it is a table object that needs the table layer running;
        // for the same reason TearDown releases it before the base.
        def = std::make_unique<TdbImporteinstellung>(eImporteinstellung, eTreiberSQLite);
        def->Clear();
    }
    void TearDown() override
    {
        def.reset();
        ImportTest::TearDown();
    }
    // The definition's columns and role numbers.
    void spalten(
        const QStringList &namen,
        const std::function<void(TImporteinstellung &)> &setze = [](TImporteinstellung &) {})
    {
        // Works on a copy of the record and writes it back, so role numbers that setze doesn't
        // touch keep their earlier values.
        TImporteinstellung e = def->getRecImporteinstellung();
        // Runs over all 52 columns, so names left by a longer earlier list are blanked.
        for (int k = 0; k < 52; ++k)
            e.assiDBBlock[k].s.setStr(k < namen.size() ? namen[k] : QString());
        setze(e);
        def->setRecImporteinstellung(e);
    }
    void init(uint8_t art = 2)
    {
        // A test that needs its own columns in the label creates it first; otherwise an empty one
        // will do.
        if (!label)
            neuesLabel();
        // With the default art of 2 the dialog works on def. The tests of kImportLauf and
        // kImportLogbuch take the mapping from the label instead.
        ctrl.Init(nullptr, art, label.get(), def.get(), true);
    }
    // The tags are the mapped column numbers as text, "1" being the first column.
    QStringList nichtZugeordnet(const QStringList &tags)
    {
        QStringList l;
        ctrl.getListeNichtZugeordnet(l, tags);
        return l;
    }
    static QStringList liste(const TLogImportFeldzuordnungKomplettForm &f)
    {
        QStringList l;
        for (int i = 0; i < f.listefelder->count(); ++i)
            l << f.listefelder->item(i)->text();
        return l;
    }
    // Runs the dialog; schritt drives it.
    bool lauf(const std::function<void(TLogImportFeldzuordnungKomplettForm &)> &schritt)
    {
        // Answers the modal forms for as long as lauf runs. A form of another kind, such as a
        // question, fails the assertion, so tests using lauf also show that no question came up.
        ModalAnswer antwort([&](TqvForm &f) {
            auto *d = qobject_cast<TLogImportFeldzuordnungKomplettForm *>(&f);
            ASSERT_TRUE(d);
            schritt(*d);
        });
        // True after OK and after a plain cancel; false when the whole import was stopped.
        return ctrl.Execute();
    }
    // Drops what the list's model hands out for that entry onto the box.
    static void ziehe(TLogImportFeldzuordnungKomplettForm &f, QListWidget &quelle,
                      const QString &name, TFeldBox *box)
    {
        // Takes the first entry of exactly that name. A failed assertion leaves just this helper,
        // and the calling step runs on.
        const QList<QListWidgetItem *> treffer = quelle.findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(treffer.isEmpty()) << qPrintable(name);
        // The list's own model packs the data, so the box gets what a real drag from that list
        // would carry.
        std::unique_ptr<QMimeData> m(
            quelle.model()->mimeData({quelle.indexFromItem(treffer.first())}));
        ASSERT_TRUE(m);
        // Both events are sent straight to the box, so no mouse movement is needed. They hold a
        // bare pointer to the data, which is why m has to outlive them.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, m.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction | Qt::MoveAction, m.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    }

    std::unique_ptr<TdbImporteinstellung> def;
    TLogImportFeldzuordnungKomplettCtrl ctrl;
};

TEST_F(Feldzuordnung, TheUnmappedList)
{
    struct Fall
    {
        const char *name;
        QStringList spalten;
        QStringList tags;
        QStringList erwartet;
    };
    // In the first case "0" stands for a role without a column and "2" removes CALL, which leaves
    // BAND and MODE in sorted order. In the last case the number 2 removes the second CALL only,
    // so the mapping goes by number and not by name.
    const Fall faelle[] = {
        {"sorted, mapped columns gone", {"MODE", "CALL", "BAND"}, {"0", "2"}, {"BAND", "MODE"}},
        {"always hidden names", {"CALL", "LOTW_QSL_SE", "SUBMODE", "CN", "APP_QRZLOG_"}, {"1"}, {}},
        {"QSL_RVX mapped hides QSL_RCVD", {"QSL_RVX", "QSL_RCVD", "CALL"}, {"1"}, {"CALL"}},
        {"QSL_RVX unmapped keeps both",
         {"QSL_RVX", "QSL_RCVD", "CALL"},
         {},
         {"CALL", "QSL_RCVD", "QSL_RVX"}},
        {"QSL_SVX mapped hides QSL_SENT", {"QSL_SENT", "QSL_SVX"}, {"2"}, {}},
        {"a DOK column hides DARC_DOK before it is mapped", {"DARC_DOK", "DOK"}, {}, {"DOK"}},
        {"a number beyond the columns maps nothing", {"CALL"}, {"5"}, {"CALL"}},
        {"two columns of one name, one mapped", {"CALL", "CALL"}, {"2"}, {"CALL"}},
    };
    // Once is enough: spalten changes the same def that the controller was given, and the list is
    // worked out anew at each call.
    init();
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        spalten(f.spalten);
        EXPECT_EQ(nichtZugeordnet(f.tags), f.erwartet);
    }
}

TEST_F(Feldzuordnung, TheFormShowsTheMappingAndWhatIsLeft)
{
    // Of the five columns, CALL and MODE are mapped and LOTW_QSL_SE and SUBMODE are hidden by
    // name, so FREQ alone is left for the list.
    spalten({"CALL", "MODE", "LOTW_QSL_SE", "SUBMODE", "FREQ"}, [](TImporteinstellung &e) {
        e.assiRufZNr = 1;
        e.assiModeNr = 2;
        e.assiFreqNr = 9; // beyond the columns
    });
    init();
    lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Importeinstellungen - Feldzuordnung"));
        EXPECT_EQ(f.box(QStringLiteral("eRufzeichen"))->text(), QStringLiteral("CALL"));
        // A box keeps the column number in Tag and shows the column's name as its text.
        EXPECT_EQ(f.box(QStringLiteral("eMode"))->Tag, 2);
        // The number 9 points past the five columns and is shown as not mapped.
        EXPECT_EQ(f.box(QStringLiteral("eFrequenz"))->Tag, 0);
        EXPECT_EQ(liste(f), QStringList({"FREQ"}));
        EXPECT_EQ(f.lnichtzugeordnet->text(), QStringLiteral("noch nicht zugeordnet:"));
        EXPECT_FALSE(f.lnichtzugeordnet->font().bold());
        ziehe(f, *f.listefelder, QStringLiteral("FREQ"), f.box(QStringLiteral("eFrequenz")));
        // The Tag is the place among all columns, 5, and not the place in the visible list, where
        // FREQ was the first entry.
        EXPECT_EQ(f.box(QStringLiteral("eFrequenz"))->Tag, 5);
        EXPECT_TRUE(liste(f).isEmpty());
        // With the list empty the caption changes its text and turns bold; clearing a box below
        // has to undo the text again.
        EXPECT_EQ(f.lnichtzugeordnet->text(), QStringLiteral("alle Felder zugeordnet"));
        EXPECT_TRUE(f.lnichtzugeordnet->font().bold());
        // clearing Call brings its column back
        f.findChild<QToolButton *>(QStringLiteral("eRufzeichenLoeschen"))->click();
        EXPECT_EQ(f.box(QStringLiteral("eRufzeichen"))->Tag, 0);
        EXPECT_TRUE(f.box(QStringLiteral("eRufzeichen"))->text().isEmpty());
        EXPECT_EQ(liste(f), QStringList({"CALL"}));
        EXPECT_EQ(f.lnichtzugeordnet->text(), QStringLiteral("noch nicht zugeordnet:"));
        // "..." changes nothing
        f.findChild<QToolButton *>(QStringLiteral("eModeVorgabe"))->click();
        EXPECT_EQ(f.box(QStringLiteral("eMode"))->Tag, 2);
        // Not every box has a "..." button; the one for ecsuffix must be missing.
        EXPECT_FALSE(f.findChild<QToolButton *>(QStringLiteral("ecsuffixVorgabe")));
        f.btnAbbrechen->click();
    });
}

// MODE is both column 2 and column 4, and the drop has to settle on 2.
TEST_F(Feldzuordnung, ADropMapsTheFirstColumnOfThatNameAndOnlyFromTheList)
{
    spalten({"CALL", "MODE", "NAME", "MODE"});
    init();
    lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        TFeldBox *mode = f.box(QStringLiteral("eMode"));
        // A list of the same class with a fitting name, so a refusal can't come from the text or
        // the kind of list.
        TFeldListe fremd;
        fremd.addItem(QStringLiteral("NAME"));
        ziehe(f, fremd, QStringLiteral("NAME"), mode);
        EXPECT_EQ(mode->Tag, 0); // not from listefelder
        ziehe(f, *f.listefelder, QStringLiteral("MODE"), mode);
        EXPECT_EQ(mode->Tag, 2);
        EXPECT_EQ(mode->text(), QStringLiteral("MODE"));
        ziehe(f, *f.listefelder, QStringLiteral("NAME"), f.box(QStringLiteral("eQName")));
        f.btnOK->click();
    });
    // Read back from the definition after OK, to see what was stored and not just what the boxes
    // showed.
    const TImporteinstellung e = def->getRecImporteinstellung();
    EXPECT_EQ(+e.assiModeNr, 2);
    EXPECT_EQ(+e.assiNameNr, 3);
}

TEST_F(Feldzuordnung, OkWritesTheDefinitionAndSubmodeSurvives)
{
    // Covers three kinds of values: mapped roles with a box, the submode number, and the
    // separator, which is no mapping at all. OK must write the first and leave the other two as
    // they were.
    spalten({"CALL", "MODE", "SUBMODE", "DOK", "X1"}, [](TImporteinstellung &e) {
        e.assiSubModeNr = 3;
        e.assiDOKNr = 4;
        e.assiRufZNr = 1;
        e.assim10Nr = 5;
        e.assiTrennz = ';';
    });
    init();
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        // The form carries the submode number along in this member, so that OK can write it back.
        EXPECT_EQ(f._submodenr, 3);
        EXPECT_EQ(f.box(QStringLiteral("eM10"))->text(), QStringLiteral("X1"));
        f.findChild<QToolButton *>(QStringLiteral("eDOKLoeschen"))->click();
        f.btnOK->click();
    }));
    const TImporteinstellung e = def->getRecImporteinstellung();
    EXPECT_EQ(+e.assiSubModeNr, 3);
    // Clearing a box is stored as 0, while its neighbours keep their numbers.
    EXPECT_EQ(+e.assiDOKNr, 0);
    EXPECT_EQ(+e.assiRufZNr, 1);
    EXPECT_EQ(+e.assim10Nr, 5);
    EXPECT_EQ(+e.assiTrennz, ';');
}

TEST_F(Feldzuordnung, CancelKeepsEverythingAndOnlyTheWholeImportStopReportsFalse)
{
    spalten({"CALL", "MODE"}, [](TImporteinstellung &e) { e.assiRufZNr = 1; });
    const TImporteinstellung vorher = def->getRecImporteinstellung();
    init();
    // Changes the mapping before each way out, so that there is something that must not be saved.
    auto leeren = [](TLogImportFeldzuordnungKomplettForm &f) {
        f.findChild<QToolButton *>(QStringLiteral("eRufzeichenLoeschen"))->click();
    };
    // The cancel button drops the change without a question, unlike Escape in the next test.
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        leeren(f);
        f.btnAbbrechen->click();
    }));
    EXPECT_EQ(def->getRecImporteinstellung().assiRufZNr, vorher.assiRufZNr);
    // Starts from the definition the first run left, again with column 1 in the call box, and
    // differs in its return value alone.
    EXPECT_FALSE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        leeren(f);
        f.btnImportAbbrechen->click();
    }));
    EXPECT_EQ(def->getRecImporteinstellung().assiRufZNr, 1);
}

TEST_F(Feldzuordnung, EscapeAsksBeforeAChangedMappingIsDropped)
{
    struct Fall
    {
        bool ziehen;         // Feld01 dragged onto "Call" first
        const char *antwort; // the button pressed in the question, or none
        QStringList fragen;  // the questions asked
        bool offenNachEsc;   // the dialog still open after Escape
        // The order matters: "Ja" is the one case that stores a mapping, and spalten doesn't reset
        // role numbers. A case placed after it would start with Feld01 already mapped.
        int rufz;            // the definition's call column afterwards
    } faelle[] = {
        {false, nullptr, {}, false, 0},
        {true, "BitBtnNein", {"Änderungen speichern?"}, false, 0},
        {true, "BitBtnAbbrechen", {"Änderungen speichern?"}, true, 0},
        {true, "BitBtnJa", {"Änderungen speichern?"}, false, 1},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.antwort ? fall.antwort : "ohne Änderung");
        spalten({"Feld01", "Feld02"});
        init();
        QStringList fragen;
        bool offen = false;
        // Called for the mapping dialog and again, nested inside sendKey, for the question that
        // Escape brings up. The cast tells the two apart.
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *d = qobject_cast<TLogImportFeldzuordnungKomplettForm *>(&f)) {
                if (fall.ziehen)
                    ziehe(*d, *d->listefelder, QStringLiteral("Feld01"),
                          d->box(QStringLiteral("eRufzeichen")));
                sendKey(*d, Qt::Key_Escape);
                // The question has been answered by the time sendKey returns, so mrNone here means
                // that the user chose to stay in the dialog.
                offen = d->ModalResult() == mrNone;
                // A dialog that is still open has to be closed, since the step is over and nobody
                // else would end it.
                if (offen)
                    d->btnAbbrechen->click();
                return;
            }
            // Label2 holds the question's text. The case without a change has no answer to press
            // and must not get here.
            fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            f.findChild<QAbstractButton *>(QString::fromLatin1(fall.antwort))->click();
        });
        // Escape counts as a plain cancel, so the import goes on whatever the answer was.
        EXPECT_TRUE(ctrl.Execute());
        EXPECT_EQ(fragen, fall.fragen);
        EXPECT_EQ(offen, fall.offenNachEsc);
        EXPECT_EQ(+def->getRecImporteinstellung().assiRufZNr, fall.rufz);
    }
}

// The dialog reads its columns and numbers from the label, but a mapping confirmed with OK is not
// written back to it.
TEST_F(Feldzuordnung, KindZeroReadsTheLabelAndStoresNothing)
{
    neuesLabel([](TLLogbuch &LL) {
        LL.DBBlock[0].s.setStr(QStringLiteral("CALL"));
        LL.DBBlock[1].s.setStr(QStringLiteral("BAND"));
        LL.RufZNr = 1;
    });
    // Taken from the stored record, so the comparison after OK is between two stored states.
    const TLLogbuch vorher = gespeichert();
    init(TLogImportFeldzuordnungKomplettCtrl::kImportLauf);
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        EXPECT_EQ(f.box(QStringLiteral("eRufzeichen"))->text(), QStringLiteral("CALL"));
        EXPECT_EQ(liste(f), QStringList({"BAND"}));
        ziehe(f, *f.listefelder, QStringLiteral("BAND"), f.box(QStringLiteral("eBand")));
        f.btnOK->click();
    }));
    const TLLogbuch nachher = gespeichert();
    // The drag put BAND into its box, yet the label still has its old number.
    EXPECT_EQ(+nachher.BandNr, +vorher.BandNr);
    EXPECT_EQ(+nachher.RufZNr, 1);
}

// The same drag as in the test above, but with this kind OK does write it to the label.
TEST_F(Feldzuordnung, KindOneStoresTheMappingInTheLabel)
{
    neuesLabel([](TLLogbuch &LL) {
        LL.DBBlock[0].s.setStr(QStringLiteral("CALL"));
        LL.DBBlock[1].s.setStr(QStringLiteral("BAND"));
        LL.RufZNr = 1;
        // Column 2 is BAND, which is dragged below. It can still be found in the list, so a
        // submode number doesn't count as a mapping that takes a column away.
        LL.SubModeNr = 2;
    });
    init(TLogImportFeldzuordnungKomplettCtrl::kImportLogbuch);
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        ziehe(f, *f.listefelder, QStringLiteral("BAND"), f.box(QStringLiteral("eBand")));
        f.btnOK->click();
    }));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(+LL.BandNr, 2);
    EXPECT_EQ(+LL.RufZNr, 1);
    EXPECT_EQ(+LL.SubModeNr, 2);
}

// Columns cut from longer tag names are shown and dragged by their whole names; the label keeps
// its column names. A table without kept names (older data) shows the column names.
TEST_F(Feldzuordnung, ColumnsCutFromLongTagsShowTheirWholeNames)
{
    // The column names are cut to 11 characters, and names that would then be equal end in a
    // number: "APP_QRZLOG_", "APP_QRZLO_2", "APP_QRZLO_3".
    neuesLabel([](TLLogbuch &LL) {
        LL.DBBlock[0].s.setStr(QStringLiteral("CALL"));
        LL.DBBlock[1].s.setStr(QStringLiteral("APP_QRZLOG_"));
        LL.DBBlock[2].s.setStr(QStringLiteral("APP_QRZLO_2"));
        LL.DBBlock[3].s.setStr(QStringLiteral("APP_QRZLO_3"));
        LL.RufZNr = 1;
        // The whole names are kept under this table number, so it must match the one passed to
        // SpeichereVolleNamen.
        LL.LBTabelle = 7;
    });
    // One name per column in column order; the empty first one means that CALL has no longer name.
    qdimport::SpeichereVolleNamen(label.get(), 7,
                                  {QString(), QStringLiteral("APP_QRZLOG_LOGID"),
                                   QStringLiteral("APP_QRZLOG_QSLDATE"),
                                   QStringLiteral("APP_QRZLOG_STATUS")});
    init(TLogImportFeldzuordnungKomplettCtrl::kImportLogbuch);
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        // The hiding goes by the whole names. The column "APP_QRZLOG_" is listed as
        // APP_QRZLOG_LOGID although its short name is a hidden one, while APP_QRZLOG_STATUS is
        // left out.
        EXPECT_EQ(liste(f), QStringList({"APP_QRZLOG_LOGID", "APP_QRZLOG_QSLDATE"}));
        ziehe(f, *f.listefelder, QStringLiteral("APP_QRZLOG_QSLDATE"), f.box(QStringLiteral("eL1")));
        EXPECT_EQ(f.box(QStringLiteral("eL1"))->text(), QStringLiteral("APP_QRZLOG_QSLDATE"));
        EXPECT_EQ(liste(f), QStringList({"APP_QRZLOG_LOGID"}));
        f.btnOK->click();
    }));
    TLLogbuch LL = gespeichert();
    // The whole name was dragged, but what is stored is the number of its column, 3.
    EXPECT_EQ(+LL.L1Nr, 3);
    EXPECT_EQ(LL.DBBlock[2].s.str(), QStringLiteral("APP_QRZLO_2"));

    // Another log table of the label: no names kept for it.
    LL.LBTabelle = 8;
    // Both steps are needed: setLL changes the record in memory and Change writes it to the table.
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd, QString()));
    init(TLogImportFeldzuordnungKomplettCtrl::kImportLauf);
    EXPECT_TRUE(lauf([&](TLogImportFeldzuordnungKomplettForm &f) {
        // The mapping to column 3 is still there and now shows the cut name.
        EXPECT_EQ(f.box(QStringLiteral("eL1"))->text(), QStringLiteral("APP_QRZLO_2"));
        // Without whole names the hiding turns round: "APP_QRZLOG_" is hidden again, and the third
        // of these columns, hidden before as APP_QRZLOG_STATUS, is listed.
        EXPECT_EQ(liste(f), QStringList({"APP_QRZLO_3"}));
        f.btnOK->click();
    }));
}

} // namespace feldzuordnung_test
