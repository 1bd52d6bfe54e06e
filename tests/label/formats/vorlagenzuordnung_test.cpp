// Templates made fit for a label (re-numbered placeholders, scaled elements, temporary
// copies), the re-mapping of placeholders after a change of logbook and its dialog.
#include "shell/QardistoMain.h"
#include "label/formats/entwurf_fixture.h"

#include "import/ImportFkt.h"
#include "label/elements/QvLabel.h"
#include "label/designer/DesignerDialoge.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "qso/LogbuchQd.h"
#include "support/modal_runner.h"

#include <QListWidget>
#include <QPushButton>

namespace vorlagenzuordnung_test {

using namespace qdlabel;
using namespace qdtest;

// Follows a template's placeholders on their way into a label: numbers are translated by a table
// or by lists of old and new fields, elements are scaled to the card, and the outcome is stored
// under group TEMP or in the label itself. The tests of the core build a design in the shared
// panel, call the label functions and compare the numbers left, in list order. Where a logbook
// changes, functions stand in for the binding service and the mapping dialog. The last tests run
// the real form, and their ModalAnswer must exist before the call that opens a window.
QStringList texte(const QListWidget *l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

class Vorlagen : public EntwurfTest
{
protected:
    // Reads the whole logbook block, changes three fields and writes it back, so the column
    // descriptions in it are kept. The stored row is a separate matter: tests that need it changed
    // call Change afterwards.
    static void setzeLogbuch(TdbProject &p, uint8_t typ, const char *prog, const QString &datei)
    {
        TLLogbuch LL;
        p.getLL_(LL);
        LL.DateiTyp = typ;
        LL.Logbuchprogramm.setStr(QString::fromLatin1(prog));
        LL.ImportDatei.setStr(datei);
        p.setLL(LL);
    }

    // Elements join the container in call order, and nummern reads them in that order. A format
    // that starts with "__" marks a placeholder that re-numbering and re-mapping must leave alone.
    TQvPlatzhalter *platzhalter(TQvContainer &c, int32_t feld, const QString &format = {},
                                double oben = 10)
    {
        auto *ph = neu<TQvPlatzhalter>(c, 10, oben, 40, oben + 5);
        ph->Setcaption(QStringLiteral("DL1ABC"));
        ph->phFeldIndex = feld;
        ph->phFormatstring = format;
        return ph;
    }

    // Skips rectangles and other elements, so one comparison checks which placeholders survived,
    // their new numbers and their order.
    static std::vector<int32_t> nummern(const TQvElementListe &l)
    {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < l.Count(); ++i)
            if (auto *ph = dynamic_cast<TQvPlatzhalter *>(l.At(i)))
                v.push_back(ph->phFeldIndex);
        return v;
    }

    // Rows of group TEMP in the template table, whatever their name and sequence number.
    static int tempZeilen()
    {
        // Uses its own table object, so probing does not move the row a test is working on. Each
        // hit adds 1 over five names, "0000000000" to "0000000004", and sequence numbers 0 to 4;
        // rows beyond these are not counted, so a design of several blocks may count more than
        // once per name.
        TdbProject v(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
        int n = 0;
        for (int32_t i = 0; i < 5; ++i)
            for (int32_t k = 0; k < 5; ++k)
                n += v.FindeGruppeName(QStringLiteral("TEMP"),
                                       QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')), k);
        return n;
    }
};

TEST_F(Vorlagen, NummernJeLogbuchartOhneDoppelteAnwendung)
{
    const struct
    {
        uint8_t typ;
        std::vector<int32_t> vorher;
        std::vector<int32_t> nachher;
    } faelle[] = {
        // 1 becomes 2 and 2 becomes 1, not 1 -> 2 -> 1; unlisted 21 stays; 22 -> 17.
        {qdqso::kDateiTypStandard, {1, 2, 21, 3, 22}, {2, 1, 21, 28, 17}},
        // Another program's file: 21 and 20 have no row and go; the "__" one stays.
        {qdqso::kDateiTypOvadexAlt, {1, 2, 21, 8, 20}, {1, 2, 21, 21}},
    };
    for (const auto &f : faelle) {
        // The panel is shared by both cases; without this the placeholders of the first would be
        // numbered again in the second.
        panel.Elemente.Clear();
        for (int32_t n : f.vorher)
            platzhalter(panel, n);
        // Number 21 is chosen because the second case removes a plain 21: this one can only
        // survive there through its "__" format.
        platzhalter(panel, 21, QStringLiteral("__MGR"));
        NummeriereNachTabelle(panel.Elemente, f.typ);
        std::vector<int32_t> erwartet = f.nachher;
        // The second case's list already ends with the 21 of "__MGR"; the 21 before it is the old
        // 8, re-numbered. The first case's list leaves the "__" one out, so it is added here.
        if (f.typ == qdqso::kDateiTypStandard)
            erwartet.push_back(21);
        EXPECT_EQ(nummern(panel.Elemente), erwartet) << int(f.typ);
    }
}

// Every row of both renumbering columns: the standard numbers 1 to 22 in one design.
TEST_F(Vorlagen, JedeStandardnummerNachIhrerZeile)
{
    // The entry at index n - 1 is the new number of standard number n: 3 becomes 28 and 22 becomes
    // 17. All 22 have an entry, whereas the list below has 19, one for each number that is kept.
    const std::vector<int32_t> standard9 = {2,  1,  28, 37, 30, 31, 19, 20, 18, 41, 16,
                                            13, 12, 36, 35, 42, 33, 32, 29, 34, 21, 17};
    // Another program's file has no row for 20, 21 and 22: they are removed.
    const std::vector<int32_t> fremd5 = {1, 2,  3,  11, 6,  7,  8,  21, 4, 12,
                                         5, 23, 22, 9,  13, 20, 16, 14, 10};
    for (uint8_t typ : {qdqso::kDateiTypStandard, qdqso::kDateiTypOvadexAlt}) {
        panel.Elemente.Clear();
        for (int32_t n = 1; n <= 22; ++n)
            platzhalter(panel, n);
        NummeriereNachTabelle(panel.Elemente, typ);
        EXPECT_EQ(nummern(panel.Elemente), typ == qdqso::kDateiTypStandard ? standard9 : fremd5)
            << int(typ);
    }
}

TEST_F(Vorlagen, ListeUndErgebnisDerZuordnung)
{
    platzhalter(panel, 1);
    platzhalter(panel, 3);
    platzhalter(panel, 2, QStringLiteral("__EIG"));
    // A field number counts from 1 into the names, so 3 picks " TIME ", which is trimmed and gets
    // its number in brackets. Dots stay in the text, and the "__EIG" placeholder is not offered
    // for mapping.
    EXPECT_EQ(PlatzhalterListe(panel.Elemente, {QStringLiteral("CALL.."), QStringLiteral("DATE"),
                                                QStringLiteral(" TIME ")}),
              (QStringList{QStringLiteral("CALL..[1]"), QStringLiteral("TIME[3]")}));

    // Positions come from the old numbers: 1 and 3 swap places without a second pass; an
    // entry that took two old fields serves both.
    panel.Elemente.Clear();
    platzhalter(panel, 1);
    platzhalter(panel, 3);
    platzhalter(panel, 5);
    platzhalter(panel, 7);
    platzhalter(panel, 9, QStringLiteral("__EIG"));
    // The new field is given by the place in this list, counted from 1, and the old fields by the
    // numbers in square brackets. The names before the brackets play no part in the outcome.
    const QStringList ergebnis{QStringLiteral("Call(T[3])"), QStringLiteral("Datum"),
                               QStringLiteral("Zeit(C[1])(N[5])")};
    // Old field 5 stands in the third entry, which gives 3. Old field 7 stands in none, and 0
    // reports that.
    EXPECT_EQ(ErgebnisPosition(ergebnis, 5), 3);
    EXPECT_EQ(ErgebnisPosition(ergebnis, 7), 0);
    OrdnePlatzhalterZu(panel.Elemente, &ergebnis);
    // Old 1 is in entry 3, old 3 in entry 1 and old 5 in entry 3 again; 7 is in no entry and is
    // removed. The 9 keeps its number because of its "__" format.
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{3, 1, 3, 9}));

    // A cancelled dialog keeps only the "__" ones.
    OrdnePlatzhalterZu(panel.Elemente, nullptr);
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{9}));
}

TEST_F(Vorlagen, GroesseWieImBeispiel)
{
    TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
    t.Clear();
    t.SetGruppe(QStringLiteral("Test"));
    t.SetName(QStringLiteral("Klein"));
    t.SetBlattBreite(7);
    t.SetBlattHoehe(3.6);
    ASSERT_TRUE(t.Add());
    auto vorlage = neuesLabel(QStringLiteral("V"), QStringLiteral("Gross"), eProjectLabelVorlage);
    vorlage->setvbreite(140);
    vorlage->setvhoehe(90);
    TqvRect *r = neu<TqvRect>(panel, 20, 10, 120, 80);
    TQvPlatzhalter *ph = platzhalter(panel, 1, {}, 50);
    ph->Fontheight = 5;
    ph->Fontwidth = 2;
    // Read back from the element after the font is set, not assumed to be the 40 passed in, so the
    // check below holds for whatever width the placeholder reports.
    const double phRechts = ph->Rechts().mm();
    const QString karte = LabelKey(QStringLiteral("Test"), QStringLiteral("Klein"));
    oLabelFkt->AnpassungVorlageGroesse(panel, *vorlage, QString(), karte, 0);
    // Left and right go from 20 and 120 to 10 and 60 by the factor 0.5; top and bottom go from 10
    // and 80 to 4 and 32 by 0.4.
    EXPECT_NEAR(r->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(r->Rechts().mm(), 60, 1e-9);
    EXPECT_NEAR(r->Oben().mm(), 4, 1e-9);
    EXPECT_NEAR(r->Unten().mm(), 32, 1e-9);
    EXPECT_NEAR(ph->Links().mm(), 5, 1e-6);
    EXPECT_NEAR(ph->Rechts().mm(), phRechts * 0.5, 1e-6);
    EXPECT_NEAR(ph->Oben().mm(), 20, 1e-6);
    EXPECT_NEAR(ph->Fontheight, 2, 1e-9);
    // Both font measures follow the vertical factor: 2 x 0.4 = 0.8, where the horizontal one would
    // give 1.
    EXPECT_NEAR(ph->Fontwidth, 0.8, 1e-9);

    // Without a usable template size or format nothing moves.
    vorlage->setvbreite(0);
    oLabelFkt->AnpassungVorlageGroesse(panel, *vorlage, QString(), karte, 0);
    vorlage->setvbreite(140);
    oLabelFkt->AnpassungVorlageGroesse(
        panel, *vorlage, QString(), LabelKey(QStringLiteral("Test"), QStringLiteral("Fehlt")), 0);
    // The design has been scaled once already, so another pass would show: the right edge would
    // fall from 60 to 30 and the font height from 2 to 0.8.
    EXPECT_NEAR(r->Rechts().mm(), 60, 1e-9);
    EXPECT_NEAR(ph->Fontheight, 2, 1e-9);
}

TEST_F(Vorlagen, TemporaereNamenZaehlenHochUndSindBegrenzt)
{
    auto vorlage = neuesLabel(QStringLiteral("V"), QStringLiteral("Quelle"), eProjectLabelVorlage);
    // The stored count of 1 is lower than the record number 3 used by the placeholder below, so
    // the store has to raise it to 3.
    vorlage->setDSAnzahl(1);
    ASSERT_TRUE(vorlage->Change(eDBChangeStd));
    platzhalter(panel, 1)->phDSNummer = 3;
    EXPECT_EQ(SpeichereTempVorlage(panel.Elemente, *vorlage),
              LabelKey(QStringLiteral("TEMP"), QStringLiteral("0000000000")));
    EXPECT_EQ(vorlage->DSAnzahl(), 3);
    // Storing a temporary copy leaves the template object changed, as the count of 3 shows. It is
    // therefore put back on its source row before each further store.
    ASSERT_TRUE(vorlage->FindeGruppeName(QStringLiteral("V"), QStringLiteral("Quelle"), 0));
    EXPECT_EQ(SpeichereTempVorlage(panel.Elemente, *vorlage),
              LabelKey(QStringLiteral("TEMP"), QStringLiteral("0000000001")));
    EXPECT_EQ(tempZeilen(), 2);

    // With every name tried taken the store says so and writes nothing.
    ASSERT_TRUE(vorlage->FindeGruppeName(QStringLiteral("V"), QStringLiteral("Quelle"), 0));
    // The last argument limits how many names are tried. With 2, only "0000000000" and
    // "0000000001" come into question and both are taken: the key comes back empty and one message
    // is shown.
    EXPECT_TRUE(SpeichereTempVorlage(panel.Elemente, *vorlage, 2).isEmpty());
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_EQ(tempZeilen(), 2);

    // A design beyond one block goes on in continuation rows of the same name.
    for (int i = 0; i < 900; ++i)
        neu<TqvRect>(panel, 1, 1, 5, 5);
    ASSERT_TRUE(vorlage->FindeGruppeName(QStringLiteral("V"), QStringLiteral("Quelle"), 0));
    // The limit used without that argument reaches further, so the next free name, number 2, is
    // found.
    EXPECT_EQ(SpeichereTempVorlage(panel.Elemente, *vorlage),
              LabelKey(QStringLiteral("TEMP"), QStringLiteral("0000000002")));
    EXPECT_GE(zeilen(*vorlage, QStringLiteral("TEMP"), QStringLiteral("0000000002")).size(), 2u);
}

// The whole way in one call: the template is scaled, its placeholders are re-numbered for the
// label's logbook, and the design ends up in the label's own row. The card of 7 x 4.5 cm against
// 140 x 90 mm gives 0.5 on both axes.
TEST_F(Vorlagen, VorlageInLabelOhneZurueckbleibendeTempZeilen)
{
    TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
    t.Clear();
    t.SetGruppe(QStringLiteral("QSL"));
    t.SetName(QStringLiteral("Halb"));
    t.SetBlattBreite(7);
    t.SetBlattHoehe(4.5);
    ASSERT_TRUE(t.Add());
    setzeLogbuch(*label, qdqso::kDateiTypStandard, "OVADEX6", QStringLiteral("Log1"));
    label->set_Karte(LabelKey(QStringLiteral("QSL"), QStringLiteral("Halb")));
    ASSERT_TRUE(label->Change(eDBChangeStd));

    // A template larger than one block, with call (1) and date (2).
    auto vorlage = neuesLabel(QStringLiteral("Std"), QStringLiteral("Gross"), eProjectLabelVorlage);
    vorlage->setvbreite(140);
    vorlage->setvhoehe(90);
    neu<TqvRect>(panel, 20, 20, 40, 40);
    for (int i = 0; i < 900; ++i)
        neu<TqvRect>(panel, 1, 1, 5, 5);
    platzhalter(panel, 1);
    platzhalter(panel, 2);
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *vorlage));
    // Makes sure the template really spans several rows; otherwise the test would say nothing
    // about continuation rows being read and cleared away.
    ASSERT_GE(zeilen(*vorlage, QStringLiteral("Std"), QStringLiteral("Gross")).size(), 2u);
    // Empties the panel so that the elements checked at the end can only come from LoadLabel.
    panel.Elemente.Clear();

    const QString key = LabelKey(label->Gruppe(), label->Name());
    // A template name that is not in the table answers false, and the label's design block stays
    // empty.
    EXPECT_FALSE(oLabelFkt->VorlageErstellen(label.get(), key, QStringLiteral("Std"),
                                             QStringLiteral("Fehlt"), nullptr));
    EXPECT_EQ(label->LBlockgroesse(), 0);

    ASSERT_TRUE(oLabelFkt->VorlageErstellen(label.get(), key, QStringLiteral("Std"),
                                            QStringLiteral("Gross"), nullptr));
    // Counts continuation rows as well, so a clean-up that removed only the first row of a
    // temporary copy would fail here.
    EXPECT_EQ(tempZeilen(), 0);
    LabelBlattFkt().LoadLabel(panel, nullptr, *label, false);
    // Standard numbers 1 and 2 change places for this logbook type, in a single pass.
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{2, 1}));
    // The rectangle was placed before all the others, and the design keeps its element order
    // through storing and loading. Its left edge goes from 20 to 10 and its bottom edge from 40 to
    // 20.
    auto *r = dynamic_cast<TqvRect *>(panel.Elemente.At(0));
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->Links().mm(), 10, 1e-6);
    EXPECT_NEAR(r->Unten().mm(), 20, 1e-6);
}

// Starts each test with a stored label on an "OVADEX5" logbook. Both user decisions are plain
// functions here: bindeAn sets what the binding dialog answers, nutzer what the mapping dialog
// does.
class Logbuchwechsel : public Vorlagen
{
protected:
    void SetUp() override
    {
        Vorlagen::SetUp();
        qdimport::startImportFkt();
        // The service table is shared by the whole program, so the entry is kept here and put back
        // in TearDown, before the import part is stopped.
        alt = importDienste().LogbuchZuordnung;
        setzeLogbuch(*label, qdqso::kDateiTypStandard, "OVADEX5", QStringLiteral("Log1"));
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }
    void TearDown() override
    {
        importDienste().LogbuchZuordnung = alt;
        qdimport::stopImportFkt();
        Vorlagen::TearDown();
    }
    // The binding dialog binds the label to that logbook.
    void bindeAn(uint8_t typ, const char *prog, const QString &datei)
    {
        // The function runs after bindeAn has returned, so it captures by value. For prog only the
        // pointer is copied, which is enough for string literals but not for a temporary buffer.
        importDienste().LogbuchZuordnung = [=](QObject *, TdbProject *l, QString *, QString *,
                                               uint8_t *) {
            setzeLogbuch(*l, typ, prog, datei);
            return true;
        };
    }

    std::function<bool(QObject *, TdbProject *, QString *, QString *, uint8_t *)> alt;
    int dialoge = 0;
    QStringList dialogAlt;
    // What the user does in the dialog: the lists it was given in, true for OK.
    std::function<bool(QStringList &, const QStringList &)> nutzer;
    // Declared after the members its function uses, so it is created after them and destroyed
    // before them. The old list is noted before nutzer may change it.
    qdbase::Seam<bool(QStringList &, const QStringList &)>::Scoped dialog{
        PlatzhalterzuordnungDialog(), [this](QStringList &a, const QStringList &n) {
            ++dialoge;
            dialogAlt = a;
            // With no nutzer set the answer is false, the same as a cancelled dialog.
            return nutzer && nutzer(a, n);
        }};
};

// Without a placeholder there is nothing to map: the answer is false, no dialog comes up and the
// design block stays at size 0, although the binding itself was confirmed.
TEST_F(Logbuchwechsel, OhnePlatzhalterFalschUndNichtsGespeichert)
{
    neu<TqvRect>(panel, 1, 1, 5, 5);
    bindeAn(qdqso::kDateiTypTrenn, "ADIF", QStringLiteral("anders.adi"));
    EXPECT_FALSE(oLabelFkt->LogbuchZuordnung(label.get(), panel));
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(label->LBlockgroesse(), 0);
}

// The program changes from "OVADEX5" to "OVADEX6" with the same type and file. The numbers are
// carried over as they are, so the user is not asked.
TEST_F(Logbuchwechsel, NachfolgerMitGleichenNamenBleibtOhneDialog)
{
    platzhalter(panel, 2);
    platzhalter(panel, 19);
    bindeAn(qdqso::kDateiTypStandard, "OVADEX6", QStringLiteral("Log1"));
    EXPECT_TRUE(oLabelFkt->LogbuchZuordnung(label.get(), panel));
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{2, 19}));
}

TEST_F(Logbuchwechsel, AnderesProgrammOrdnetUeberDenDialogZu)
{
    platzhalter(panel, 2);
    platzhalter(panel, 19);
    platzhalter(panel, 30, QStringLiteral("__EIG"));
    bindeAn(qdqso::kDateiTypStandard, "ANDERES", QStringLiteral("anders.db"));
    // The user drops the old field 2 on the second field of the new file.
    nutzer = [](QStringList &a, const QStringList &n) {
        // Must be copied before the next line, which replaces the old list with the new names.
        const QString erster = a.value(0);
        a = n;
        // Answers as a cancelled dialog would if the new file offers fewer than two fields, since
        // a[1] would then be out of range.
        if (a.size() < 2)
            return false;
        a[1] += QLatin1Char('(') + erster + QLatin1Char(')');
        return true;
    };
    EXPECT_TRUE(oLabelFkt->LogbuchZuordnung(label.get(), panel));
    EXPECT_EQ(dialoge, 1);
    // Two entries for three placeholders: the "__EIG" one is never offered to the user.
    ASSERT_EQ(dialogAlt.size(), 2);
    EXPECT_TRUE(dialogAlt[0].endsWith(QStringLiteral("[2]")));
    EXPECT_TRUE(dialogAlt[1].endsWith(QStringLiteral("[19]")));
    // The old field 2 is field 2 of the new list; 19 had no partner and went; all is saved.
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{2, 30}));
    EXPECT_GT(label->LBlockgroesse(), 0);

    // A cancelled dialog keeps only the "__" placeholder, and the design is still saved.
    platzhalter(panel, 5);
    // Takes the label off "ANDERES" again, so that the binding function, still in place, brings
    // another change of logbook.
    setzeLogbuch(*label, qdqso::kDateiTypStandard, "OVADEX6", QStringLiteral("Log1"));
    nutzer = nullptr;
    EXPECT_TRUE(oLabelFkt->LogbuchZuordnung(label.get(), panel));
    // The panel held 2, 30 and 5 before this call. A cancelled mapping still answers true, because
    // the label is bound to the new file by then.
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{30}));
}

TEST_F(Logbuchwechsel, VorlageFuerAndereDateiUeberDenDialog)
{
    setzeLogbuch(*label, qdqso::kDateiTypTrenn, "ADIF", QStringLiteral("fremd.adi"));
    auto vorlage = neuesLabel(QStringLiteral("V"), QStringLiteral("Q"), eProjectLabelVorlage);
    vorlage->setvbreite(140);
    vorlage->setvhoehe(90);
    platzhalter(panel, 1);
    platzhalter(panel, 2);
    platzhalter(panel, 7, QStringLiteral("__EIG"));
    TqvRect *r = neu<TqvRect>(panel, 20, 10, 120, 80);
    // The user gives CALL the third field and leaves the date.
    nutzer = [](QStringList &a, const QStringList &) {
        // The made-up names x, y and z show that only the place and the number in brackets count:
        // old field 1 is in the third entry and becomes 3, old field 2 is in none and goes.
        a = QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z(CALL[1])")};
        return true;
    };
    // Asked whether to adapt the size: no.
    ModalAnswer nein([](TqvForm &f) {
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
            b->click();
    });
    const QString key = oLabelFkt->ErstelleTempVorlage(label.get(), *vorlage, panel, true);
    EXPECT_EQ(nein.calls, 1);
    EXPECT_EQ(dialogAlt, (QStringList{QStringLiteral("CALL[1]"), QStringLiteral("QSO_DATE[2]")}));
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{3, 7}));
    // The rectangle keeps its right edge at 120, because the size question was answered with no.
    EXPECT_NEAR(r->Rechts().mm(), 120, 1e-9);
    EXPECT_EQ(key, LabelKey(QStringLiteral("TEMP"), QStringLiteral("0000000000")));
    // Here the temporary row stays in the table, and the returned key names it.
    EXPECT_EQ(tempZeilen(), 1);
}

// A template on a label of an ADIF file whose columns carry the same names: the dialog has
// paired them already, Enter takes its OK, and every placeholder stays with its field.
TEST_F(Logbuchwechsel, GleicheNamenInDerAdifDateiBleibenZugeordnet)
{
    setzeLogbuch(*label, qdqso::kDateiTypTrenn, "ADIF", QStringLiteral("fremd.adi"));
    TLLogbuch LL;
    label->getLL_(LL);
    const std::pair<const char *, uint8_t> spalten[] = {
        {"QSO_DATE", 8}, {"CALL", 12}, {"MODE", 6}, {"FREQ", 10}};
    // DBBlock counts from 0 while placeholder numbers count from 1: "QSO_DATE" at index 0 is field
    // 1 and "FREQ" at index 3 is field 4.
    for (size_t i = 0; i < std::size(spalten); ++i) {
        LL.DBBlock[i].s.setStr(QString::fromLatin1(spalten[i].first));
        LL.DBBlock[i].anz = spalten[i].second;
    }
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    auto vorlage = neuesLabel(QStringLiteral("V"), QStringLiteral("Q"), eProjectLabelVorlage);
    platzhalter(panel, 9);
    platzhalter(panel, 1, {}, 20);
    // Puts the real dialog in place of the fixture's function for this test, so that its pairing
    // of equal names is what gets tested.
    qdbase::Seam<bool(QStringList &, const QStringList &)>::Scoped echt{
        PlatzhalterzuordnungDialog(), ZeigePlatzhalterzuordnung};
    QStringList fragen;
    QStringList offen;
    int gezeigt = 0;
    ModalAnswer a([&](TqvForm &f) {
        if (auto *d = dynamic_cast<TLabelPlatzhalterZuordnungForm *>(&f)) {
            // A second showing means Enter did not close the form. It is ended by force, so the
            // test fails instead of going round without end.
            if (++gezeigt > 1) {
                ADD_FAILURE() << "Enter did not end the dialog";
                return f.setModalResult(1);
            }
            offen = texte(d->Listalt);
            // The focus is set on a list on purpose: Enter has to reach the OK button from there,
            // not only when the button itself has the focus.
            d->Listneu->setFocus();
            sendKey(f, Qt::Key_Return);
            return;
        }
        // Any other window is an unwanted question. Its text is kept for the failure message, and
        // it is answered so that the test can run on.
        fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
            b->click();
    });
    oLabelFkt->ErstelleTempVorlage(label.get(), *vorlage, panel, false);
    EXPECT_TRUE(offen.isEmpty()) << offen.join('|').toStdString();
    EXPECT_TRUE(fragen.isEmpty()) << fragen.join('|').toStdString();
    // The new numbers are column positions: 9 was paired with "FREQ" in column 4, and 1 with
    // "CALL" in column 2.
    EXPECT_EQ(nummern(panel.Elemente), (std::vector<int32_t>{4, 2}));
}

// Unlike the tests above, the call gets no panel: it has to load the stored design, re-map it and
// save it again by itself.
TEST_F(Logbuchwechsel, TheStoredDesignIsReMappedAndSavedWhenTheLabelIsBoundElsewhere)
{
    platzhalter(panel, 2);
    platzhalter(panel, 19, QString(), 20);
    platzhalter(panel, 30, QStringLiteral("__EIG"), 30);
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label));
    bindeAn(qdqso::kDateiTypStandard, "ANDERES", QStringLiteral("anders.db"));
    // The user keeps the old field 19 only, on the first field of the new file.
    nutzer = [](QStringList &a, const QStringList &n) {
        const QString zweiter = a.value(1);
        a = n;
        a[0] += QLatin1Char('(') + zweiter + QLatin1Char(')');
        return true;
    };
    EXPECT_TRUE(oLabelFkt->LogbuchZuordnungEntwurf(label.get()));
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(label->LogbuchProgramm().trimmed(), QStringLiteral("ANDERES"));
    // A panel of its own, so that the numbers come from the stored design and not from what the
    // fixture's panel still holds.
    TQvLabelPanel gespeichert;
    gespeichert.dpix = 10;
    ASSERT_EQ(LabelBlattFkt().LoadLabel(gespeichert, nullptr, *label, false),
              TLadeErgebnis::Geladen);
    // Old 19 was dropped on the first new field and becomes 1, old 2 was left out and goes, and
    // the "__EIG" placeholder keeps 30.
    EXPECT_EQ(nummern(gespeichert.Elemente), (std::vector<int32_t>{1, 30}));

    // A cancelled binding answers false and leaves the design alone.
    importDienste().LogbuchZuordnung = [](QObject *, TdbProject *, QString *, QString *,
                                          uint8_t *) { return false; };
    EXPECT_FALSE(oLabelFkt->LogbuchZuordnungEntwurf(label.get()));
    EXPECT_EQ(dialoge, 1);

    // While the user re-maps, the stored label is still on its logbook with its design: the
    // binding (which writes the row as the import does) and the re-mapping are stored together
    // when the user is done.
    importDienste().LogbuchZuordnung = [](QObject *, TdbProject *p, QString *, QString *,
                                          uint8_t *) {
        setzeLogbuch(*p, qdqso::kDateiTypStandard, "DRITTES", QStringLiteral("drittes.db"));
        return p->Change(eDBChangeStd);
    };
    // Reads the row through a fresh table object: label may already hold the new binding in memory
    // while the table still has the old one.
    const auto gespeichertesProgramm = [this] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        return l.LogbuchProgramm().trimmed();
    };
    QString waehrendDerZuordnung;
    nutzer = [&](QStringList &a, const QStringList &n) {
        // Runs while the mapping dialog is open, which is the moment that matters: the binding
        // service has called Change by then.
        waehrendDerZuordnung = gespeichertesProgramm();
        const QString erster = a.value(0);
        a = n;
        a[1] += QLatin1Char('(') + erster + QLatin1Char(')');
        return true;
    };
    EXPECT_TRUE(oLabelFkt->LogbuchZuordnungEntwurf(label.get()));
    EXPECT_EQ(dialoge, 2);
    // The row still named the old logbook during the mapping, so breaking off at that point would
    // not leave a new binding with old numbers.
    EXPECT_EQ(waehrendDerZuordnung, QStringLiteral("ANDERES"));
    EXPECT_EQ(gespeichertesProgramm(), QStringLiteral("DRITTES"));
    TQvLabelPanel danach;
    danach.dpix = 10;
    ASSERT_EQ(LabelBlattFkt().LoadLabel(danach, nullptr, *label, false), TLadeErgebnis::Geladen);
    // The design held 1 and 30 before. Old field 1 was dropped on the second new field and becomes
    // 2.
    EXPECT_EQ(nummern(danach.Elemente), (std::vector<int32_t>{2, 30}));
}

// ---------------------------------------------------------------- the dialog

class Dialog : public ::testing::Test
{
protected:
    // The cast to a reference throws if the window is a question, so a handler that may meet both
    // calls istFrage first.
    static TLabelPlatzhalterZuordnungForm &form(TqvForm &f)
    {
        return dynamic_cast<TLabelPlatzhalterZuordnungForm &>(f);
    }
    // Drops the old entry at index alt on the new entry at index neu.
    static void ziehe(TLabelPlatzhalterZuordnungForm &f, int alt, int neu)
    {
        // The row made current is the entry that the drop handler moves. Indices refer to the
        // lists as they are now: an assigned entry leaves the old list and those after it move up.
        f.Listalt->setCurrentRow(alt);
        f.ListneuDragDrop(f.Listneu->visualItemRect(f.Listneu->item(neu)).center());
    }
    static bool istFrage(TqvForm &f) { return !dynamic_cast<TLabelPlatzhalterZuordnungForm *>(&f); }
    static void antworte(TqvForm &f, bool ja)
    {
        auto *b = f.findChild<QAbstractButton *>(ja ? QStringLiteral("BitBtnJa")
                                                    : QStringLiteral("BitBtnNein"));
        ASSERT_NE(b, nullptr);
        b->click();
    }

    // "CALL" and "Call" differ in case and are not paired beforehand, so these lists start with
    // nothing assigned.
    const QStringList alt{QStringLiteral("CALL[1]"), QStringLiteral("QSO_DATE[2]")};
    const QStringList neu{QStringLiteral("Call"), QStringLiteral("Datum"), QStringLiteral("Zeit")};
};

TEST_F(Dialog, ZiehenHaengtAnUndOkMitAllenSchliesstSofort)
{
    TLabelPlatzhalterZuordnungCtrl c(nullptr, alt, neu);
    QStringList fragen;
    ModalAnswer a([&](TqvForm &f) {
        if (istFrage(f)) {
            fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            return antworte(f, false);
        }
        auto &d = form(f);
        ziehe(d, 0, 1);
        EXPECT_EQ(texte(d.Listalt), QStringList{QStringLiteral("QSO_DATE[2]")});
        // "CALL[1]" has left the list, so row 0 is now "QSO_DATE[2]". It lands on the same new
        // entry and is appended after the first.
        ziehe(d, 0, 1);
        // Beside the entries nothing happens.
        d.ListneuDragDrop(QPoint(5, d.Listneu->viewport()->height() - 2));
        d.btnendevx4->click();
    });
    ASSERT_TRUE(c.Execute());
    EXPECT_TRUE(fragen.isEmpty());
    EXPECT_EQ(c.Ergebnis,
              (QStringList{QStringLiteral("Call"), QStringLiteral("Datum(CALL[1])(QSO_DATE[2])"),
                           QStringLiteral("Zeit")}));
}

// Each window that opens counts as a step, forms and questions alike: forms are steps 1, 2 and 6,
// questions 3, 4, 5, 7 and 8. Only the yes in step 8 ends Execute, with false.
TEST_F(Dialog, RueckgaengigUndAbbruchZeigenDieListenNeu)
{
    TLabelPlatzhalterZuordnungCtrl c(nullptr, alt, neu);
    int schritt = 0;
    QList<QStringList> gezeigt;
    ModalAnswer a([&](TqvForm &f) {
        ++schritt;
        if (istFrage(f)) {
            // 3: "Diese Platzhalter löschen?" after OK with one left: no keeps the dialog open.
            // 4: the cancel button's question: no. 5: "Abbruch fortsetzen?": no, shown again.
            // 7: cancel's question: no; 8: "Abbruch fortsetzen?": yes.
            return antworte(f, schritt == 8);
        }
        auto &d = form(f);
        // Noted before the step does anything, so it shows what a fresh form starts with; nothing
        // assigned in the form before may carry over.
        gezeigt << texte(d.Listalt) + texte(d.Listneu);
        // A click that asks a question runs this same function again before it returns, so schritt
        // grows inside a case. The switch has read its value by then.
        switch (schritt) {
        case 1:
            ziehe(d, 0, 0);
            d.btnZurueck->click();
            break;
        case 2:
            ziehe(d, 0, 0);
            d.btnendevx4->click(); // asks (step 3) and stays open
            EXPECT_EQ(d.ModalResult(), 0);
            d.btnabbruchvx4->click(); // asks (step 4), then Execute asks (step 5)
            break;
        // Step 6, the form shown again after "Abbruch fortsetzen?" was answered with no.
        default:
            d.btnabbruchvx4->click();
        }
    });
    EXPECT_FALSE(c.Execute());
    ASSERT_GE(gezeigt.size(), 3);
    for (const QStringList &g : gezeigt)
        EXPECT_EQ(g, alt + neu);
}

// Escape or the close button with old entries left ask as "Abbrechen" does: yes keeps the
// dialog open with the entries assigned so far.
TEST_F(Dialog, EscapeOrClosingAsksLikeCancelAndKeepsTheAssignments)
{
    for (const bool schliessen : {false, true}) {
        SCOPED_TRACE(schliessen ? "close button" : "Escape");
        TLabelPlatzhalterZuordnungCtrl c(nullptr, alt, neu);
        QStringList fragen;
        QStringList danach;
        ModalAnswer a([&](TqvForm &f) {
            if (istFrage(f)) {
                fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
                // Cancel's question: go on assigning; then delete the one left.
                return antworte(f, true);
            }
            auto &d = form(f);
            // Assigns one entry and leaves the other, because the question only comes with old
            // entries left.
            ziehe(d, 0, 1);
            if (schliessen)
                d.close();
            else
                sendKey(d, Qt::Key_Escape);
            EXPECT_EQ(d.ModalResult(), 0);
            // Read before OK is pressed, while the form is still open, to show that the assignment
            // outlived the attempt to close it.
            danach = texte(d.Listalt) + texte(d.Listneu);
            d.btnendevx4->click();
        });
        ASSERT_TRUE(c.Execute());
        ASSERT_GE(fragen.size(), 1);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Zuordnung fortsetzen?")))
            << qPrintable(fragen[0]);
        EXPECT_TRUE(fragen[0].contains(QStringLiteral("Bei Abbruch"))) << qPrintable(fragen[0]);
        EXPECT_EQ(danach, (QStringList{QStringLiteral("QSO_DATE[2]"), QStringLiteral("Call"),
                                       QStringLiteral("Datum(CALL[1])"), QStringLiteral("Zeit")}));
        EXPECT_EQ(c.Ergebnis, (QStringList{QStringLiteral("Call"), QStringLiteral("Datum(CALL[1])"),
                                           QStringLiteral("Zeit")}));
    }
}

// Equal names are paired before the form appears. A pairing can be undone and the entry dropped
// elsewhere, and OK with entries left asks before they are lost.
TEST_F(Dialog, SameNamedFieldsArePreMappedAndCanBeTakenBack)
{
    const QStringList altListe{QStringLiteral("CALL[1]"), QStringLiteral("QSO_DATE[2]"),
                               QStringLiteral("NAME[7]")};
    const QStringList neuListe{QStringLiteral("QSO_DATE"), QStringLiteral("CALL"),
                               QStringLiteral("TIME_ON")};
    TLabelPlatzhalterZuordnungCtrl c(nullptr, altListe, neuListe);
    QStringList fragen;
    ModalAnswer a([&](TqvForm &f) {
        if (istFrage(f)) {
            fragen << f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
            // "Nein" goes on assigning; "Ja" deletes what is left.
            return antworte(f, fragen.size() == 2);
        }
        auto &d = form(f);
        EXPECT_EQ(texte(d.Listalt), QStringList{QStringLiteral("NAME[7]")});
        EXPECT_EQ(texte(d.Listneu),
                  (QStringList{QStringLiteral("QSO_DATE(QSO_DATE[2])"),
                               QStringLiteral("CALL(CALL[1])"), QStringLiteral("TIME_ON")}));
        // The user takes CALL back and drops it on TIME_ON instead.
        d.ZuordnungAufheben(d.Listneu->item(1));
        // An entry taken back goes to the end of the old list, not to its former place, so
        // "CALL[1]" is row 1 for the drop that follows.
        EXPECT_EQ(texte(d.Listalt),
                  (QStringList{QStringLiteral("NAME[7]"), QStringLiteral("CALL[1]")}));
        EXPECT_EQ(d.Listneu->item(1)->text(), QStringLiteral("CALL"));
        ziehe(d, 1, 2);
        // "NAME[7]" is still open, so this OK asks. The first answer is no, and the form stays;
        // the second OK asks again and gets a yes.
        d.btnendevx4->click();
        EXPECT_EQ(d.ModalResult(), 0);
        d.btnendevx4->click();
    });
    ASSERT_TRUE(c.Execute());
    // OK with NAME left asks first, and names what will be deleted.
    ASSERT_EQ(fragen.size(), 2);
    EXPECT_TRUE(fragen[0].contains(QStringLiteral("gelöscht: NAME"))) << fragen[0].toStdString();
    EXPECT_EQ(c.Ergebnis,
              (QStringList{QStringLiteral("QSO_DATE(QSO_DATE[2])"), QStringLiteral("CALL"),
                           QStringLiteral("TIME_ON(CALL[1])")}));
}

// Dots at the end of a name are left out for display and for pairing, so "CALL..[1]" finds
// "CALL.". The result must carry the names as they were given, dots included.
TEST_F(Dialog, PaddedNamesShowPlainAndComeBackAsGiven)
{
    const QStringList altListe{QStringLiteral("CALL..[1]"), QStringLiteral("NAME....[7]")};
    const QStringList neuListe{QStringLiteral("QSO_DATE"), QStringLiteral("CALL."),
                               QStringLiteral("NAME_OP...")};
    TLabelPlatzhalterZuordnungCtrl c(nullptr, altListe, neuListe);
    ModalAnswer a([&](TqvForm &f) {
        if (istFrage(f))
            return antworte(f, false);
        auto &d = form(f);
        // "NAME" and "NAME_OP" are not equal without their dots either, so this entry stays open;
        // a common beginning is not enough.
        EXPECT_EQ(texte(d.Listalt), QStringList{QStringLiteral("NAME[7]")});
        EXPECT_EQ(texte(d.Listneu),
                  (QStringList{QStringLiteral("QSO_DATE"), QStringLiteral("CALL(CALL[1])"),
                               QStringLiteral("NAME_OP")}));
        ziehe(d, 0, 2);
        EXPECT_EQ(d.Listneu->item(2)->text(), QStringLiteral("NAME_OP(NAME[7])"));
        // Undoing must bring back the entry as shown, while the given text with its dots is kept
        // for the result.
        d.ZuordnungAufheben(d.Listneu->item(2));
        EXPECT_EQ(texte(d.Listalt), QStringList{QStringLiteral("NAME[7]")});
        EXPECT_EQ(d.Listneu->item(2)->text(), QStringLiteral("NAME_OP"));
        ziehe(d, 0, 2);
        d.btnendevx4->click();
    });
    ASSERT_TRUE(c.Execute());
    EXPECT_EQ(c.Ergebnis,
              (QStringList{QStringLiteral("QSO_DATE"), QStringLiteral("CALL.(CALL..[1])"),
                           QStringLiteral("NAME_OP...(NAME....[7])")}));
}

// The order of the two lists differs, so the pairing has to go by name and not by place.
TEST_F(Dialog, OkWhenEveryNameAgreesKeepsEveryPlaceholderWithoutAQuestion)
{
    const QStringList altListe{QStringLiteral("CALL[1]"), QStringLiteral("QSO_DATE[2]")};
    const QStringList neuListe{QStringLiteral("QSO_DATE"), QStringLiteral("CALL")};
    TLabelPlatzhalterZuordnungCtrl c(nullptr, altListe, neuListe);
    int fragen = 0;
    ModalAnswer a([&](TqvForm &f) {
        if (istFrage(f)) {
            ++fragen;
            return antworte(f, false);
        }
        form(f).btnendevx4->click();
    });
    ASSERT_TRUE(c.Execute());
    EXPECT_EQ(fragen, 0);
    EXPECT_EQ(c.Ergebnis, (QStringList{QStringLiteral("QSO_DATE(QSO_DATE[2])"),
                                       QStringLiteral("CALL(CALL[1])")}));
}

TEST_F(Dialog, TheFacadeShowsTheDialogOnceTheDesignerInstallsIt)
{
    using DialogSeam = qdbase::Seam<bool(QStringList &, const QStringList &)>;
    // Empties the seam for the first half of the test, whatever was installed before.
    DialogSeam::Scoped ohne{PlatzhalterzuordnungDialog(), nullptr};
    const QStringList altListe{QStringLiteral("CALL[1]")};
    const QStringList neuListe{QStringLiteral("CALL")};
    int gezeigt = 0;
    ModalAnswer a([&](TqvForm &f) {
        ++gezeigt;
        form(f).btnendevx4->click();
    });
    // Without the designer the core's re-mapping is cancelled, and no window comes up.
    QStringList l = altListe;
    TLabelFkt fkt;
    // An empty seam counts as a cancelled dialog. The handler is already in place, so a window
    // that came up after all would be counted.
    EXPECT_FALSE(fkt.Platzhalterzuordnung(l, neuListe));
    EXPECT_EQ(gezeigt, 0);

    // Both seams are empty at this point, so whatever they hold afterwards was put there by
    // installiereDienste.
    DialogSeam::Scoped mit{PlatzhalterzuordnungDialog(), nullptr};
    qdbase::Seam<QString()>::Scoped bild{BildDateiWahl(), nullptr};
    installiereDienste();
    EXPECT_TRUE(BildDateiWahl());
    ASSERT_TRUE(fkt.Platzhalterzuordnung(l, neuListe));
    EXPECT_EQ(gezeigt, 1);
    // The list is input and output at once: it went in as the old entries and comes back as the
    // new ones with their assignments.
    EXPECT_EQ(l, QStringList{QStringLiteral("CALL(CALL[1])")});
}

} // namespace vorlagenzuordnung_test
