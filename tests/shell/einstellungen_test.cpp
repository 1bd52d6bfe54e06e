/*
 * Drives the settings form through its own controls and checks what arrives in the shared oSetups.
 * A test puts values into oSetups, builds the form with neu(), which shows them, then clicks or
 * types and ends with save, cancel or Esc. The fixture replaces the function that writes the
 * setups by a counter, so geschrieben tells whether a save went through. Stored values have to be
 * set before neu(), since the form takes them over when it is built. Questions and warnings are
 * modal, so a ModalAnswer has to be in place before the action that opens one.
 */
#include "ui/SeitenMenue.h"
#include "base/Dateidialoge.h"
#include "base/ProtSS.h"
#include "data/oSetups.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWinDienste.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>

namespace einstellungen_test {

namespace {

class Einstellungen : public ::testing::Test
{
protected:
    // The setups have to exist before a form is built, because the form reads oSetups. The
    // replaced writer returns true, so the form takes the save as successful.
    void SetUp() override
    {
        qddata::startSetups();
        schreiben.emplace(TFormEinstellung::SetupsSchreiben(), [this] {
            ++geschrieben;
            return true;
        });
    }
    void TearDown() override
    {
        // The replacement holds a pointer to this fixture, so it is taken off here, while the
        // fixture and the setups still exist.
        schreiben.reset();
        qddata::stopSetups();
    }
    std::unique_ptr<TFormEinstellung> neu() { return std::make_unique<TFormEinstellung>(); }
    // Joins the object names of the checked buttons. Exactly one checked button gives its bare
    // name; two give "eAusrLinks eAusrRechts" and none gives "", so comparing with a single name
    // also proves that the group is exclusive.
    static QString gewaehlt(TFormEinstellung &f, std::initializer_list<QRadioButton *> knoepfe)
    {
        QString s;
        for (QRadioButton *r : knoepfe)
            if (r->isChecked())
                s += r->objectName() + QLatin1Char(' ');
        return s.trimmed();
    }

    // Optional so that the replacement can begin in SetUp and end in TearDown, rather than live as
    // long as the fixture.
    std::optional<qdbase::Seam<bool()>::Scoped> schreiben;
    // Calls of the replaced writer in this test; a save that the form refuses leaves it unchanged.
    int geschrieben = 0;
};

TEST_F(Einstellungen, EveryCaptionAndHeadingReadsAsDesigned)
{
    // Labels, buttons and headings of all three pages.
    auto f = neu();
    // The list keeps the captions apart for exact comparison; the joined text made from it further
    // down serves the search inside longer labels.
    QStringList t;
    for (auto *l : f->findChildren<QLabel *>())
        t << l->text();
    for (auto *b : f->findChildren<QAbstractButton *>())
        t << b->text();
    const QString alle = t.join(QLatin1Char('|'));
    for (const char *x : {"Rufzeichen*",
                          "Name*",
                          "Straße",
                          "Ort",
                          "Land",
                          "DOK",
                          "Locator",
                          "WAZ Zone",
                          "ITU Zone",
                          "E-Mail",
                          "Internet",
                          "QSL-Manager",
                          "ExCall 1",
                          "ExCall 4",
                          "Mitglied 1",
                          "Mitglied 5",
                          "Station 1",
                          "Station 3",
                          "Versatz waagerecht (mm) [negativ=nach links]",
                          "Versatz senkrecht (mm) [negativ=nach oben]",
                          "linksbündig",
                          "horizontal zentriert",
                          "rechtsbündig",
                          "oben",
                          "vertikal zentriert",
                          "unten",
                          "Druck um 90 Grad drehen",
                          "Undofunktion im Maskeneditor aktivieren",
                          "Pfad der Ovadex-Anwendung",
                          "Durchsuchen ...",
                          "Protokoll für Hotline bei nächstem Programmstart",
                          "Hintergrundfarbe in Listen",
                          "Schrift in Listen",
                          "Hintergrund Maskeneditor",
                          "auf Standard zurücksetzen",
                          "allgemeine Einstellungen",
                          "Farbeinstellungen",
                          "Druckeinstellungen",
                          "Kalibrierung",
                          "Blattausrichtung beim Kartendruck",
                          "persönliche Daten",
                          "Vorgabewerte für Platzhalter",
                          "* Rufzeichen und Name sollten mindestens eingetragen sein.",
                          "Tragen Sie hier den Wert der Verschiebung ein."})
    {
        // Short captions stand alone; the two sentences may share their label with more text.
        const QString s = QString::fromUtf8(x);
        // Short captions need an exact match because they also occur inside others: "oben" is part
        // of "Versatz senkrecht (mm) [negativ=nach oben]" and would be found even if its button
        // were gone. Above 40 characters a hit inside a longer label counts too.
        EXPECT_TRUE(t.contains(s) || (s.size() > 40 && alle.contains(s))) << x;
    }
    // The caption stands in the title band.
    auto *band = f->findChild<QLabel *>(QStringLiteral("lCaption1lpanelCaption"));
    // Stops the test here if the label is missing, as the next check dereferences the pointer.
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->text(), QStringLiteral("Optionen"));
}

// The pointer over an entry of the page menu lights it up; over another entry the first goes
// back, and the entry of the page shown keeps its highlight.
TEST_F(Einstellungen, ThePageMenuLightsTheEntryUnderThePointer)
{
    // Page 0 is the one on show after building, so entries 1 and 2 are the inactive ones that can
    // light up.
    auto f = neu();
    f->resize(760, 560);
    f->show();
    // An entry counts as lit if it is a label that fills its background and is not marked
    // "transparent". For an entry that is not a label the cast gives null and the answer is false.
    auto hell = [&](int i) {
        auto *l = qobject_cast<QLabel *>(f->menue->punkt(i));
        return l && l->autoFillBackground() && !l->property("transparent").toBool();
    };
    // Guards the later EXPECT_FALSE(hell(2)), which would also hold if entry 2 were no label at
    // all.
    ASSERT_TRUE(qobject_cast<QLabel *>(f->menue->punkt(2)));
    QTest::mouseMove(f->menue->punkt(2));
    EXPECT_TRUE(hell(2));
    EXPECT_FALSE(hell(1));
    // Moving straight to the neighbour has to do two things: light entry 1 and put entry 2 back.
    QTest::mouseMove(f->menue->punkt(1));
    EXPECT_TRUE(hell(1));
    EXPECT_FALSE(hell(2));
    // The active entry is shown as itself, not as its label.
    EXPECT_FALSE(qobject_cast<QLabel *>(f->menue->punkt(0)));
}

TEST_F(Einstellungen, AlignmentShowsTheStoredNibblesAndSavesThemBack)
{
    // One stored byte holds both directions: the low nibble is horizontal (0 left, 1 centred, 2
    // right), the high nibble vertical (0 top, 1 centred, 2 bottom). So 18 = 1 * 16 + 2 means
    // right and vertically centred, and 33 = 2 * 16 + 1 means horizontally centred at the bottom.
    struct Fall
    {
        uint8_t gespeichert;
        const char *waagerecht;
        const char *senkrecht;
    } faelle[] = {
        {0, "eAusrLinks", "eAusrOben"},         {1, "eAusrHZentriert", "eAusrOben"},
        {2, "eAusrRechts", "eAusrOben"},        {16, "eAusrLinks", "eAusrVZentriert"},
        {18, "eAusrRechts", "eAusrVZentriert"}, {32, "eAusrLinks", "eAusrUnten"},
        {33, "eAusrHZentriert", "eAusrUnten"},  {34, "eAusrRechts", "eAusrUnten"},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(int(fall.gespeichert));
        oSetups->getLabels()->Ausricht_alt = fall.gespeichert;
        // With Grad90 set the form would force "right" and hide what the low nibble says.
        oSetups->getLabels()->Grad90 = false;
        auto f = neu();
        EXPECT_EQ(gewaehlt(*f, {f->eAusrLinks, f->eAusrHZentriert, f->eAusrRechts}),
                  fall.waagerecht);
        EXPECT_EQ(gewaehlt(*f, {f->eAusrOben, f->eAusrVZentriert, f->eAusrUnten}), fall.senkrecht);
        // Saved unchanged, the byte comes back as it was.
        oSetups->getLabels()->Ausricht_alt = 0xFF;
        // The byte was just overwritten with 0xFF, which is none of the cases, so a match below
        // can come only from this click writing the buttons back.
        f->btnendevx4->click();
        EXPECT_EQ(oSetups->getLabels()->Ausricht_alt, fall.gespeichert);
    }
    // Each pair of buttons gives its sum.
    auto f = neu();
    // The loop left 34 stored, so this form opens with right and bottom. Clicking right keeps the
    // 2, clicking vertically centred replaces 32 by 16, and the sum is 18.
    f->eAusrRechts->click();
    f->eAusrVZentriert->click();
    EXPECT_EQ(f->ausrichtung(), 18);
}

TEST_F(Einstellungen, NinetyDegreesForcesRightAndLocksTheAlignment)
{
    // 32 is left and bottom. Together with Grad90 the form has to show right instead of left,
    // while the vertical choice stays at the bottom.
    oSetups->getLabels()->Ausricht_alt = 32;
    oSetups->getLabels()->Grad90 = true;
    auto f = neu();
    const QList<QRadioButton *> alle = {f->eAusrLinks, f->eAusrHZentriert, f->eAusrRechts,
                                        f->eAusrOben,  f->eAusrVZentriert, f->eAusrUnten};
    EXPECT_TRUE(f->e90grad->isChecked());
    EXPECT_TRUE(f->eAusrRechts->isChecked());
    EXPECT_TRUE(f->eAusrUnten->isChecked());
    // The vertical buttons are locked too, although their choice is not changed by the rotation.
    for (QRadioButton *r : alle)
        EXPECT_FALSE(r->isEnabled()) << r->objectName().toStdString();

    // Taking the tick away brings back the stored left alignment and not the forced right one, so
    // the save further down writes 32 again.
    f->e90grad->click(); // untick
    EXPECT_TRUE(f->eAusrLinks->isChecked());
    for (QRadioButton *r : alle)
        EXPECT_TRUE(r->isEnabled()) << r->objectName().toStdString();
    f->btnendevx4->click();
    EXPECT_FALSE(oSetups->getLabels()->Grad90);
    EXPECT_EQ(oSetups->getLabels()->Ausricht_alt, 32);

    // Opens with 32 and no rotation, the state saved just above. Ticking forces right, and this
    // time the forced value is what gets stored: 32 + 2 = 34.
    f = neu();
    f->e90grad->click(); // tick
    EXPECT_TRUE(f->eAusrRechts->isChecked());
    f->btnendevx4->click();
    EXPECT_TRUE(oSetups->getLabels()->Grad90);
    EXPECT_EQ(oSetups->getLabels()->Ausricht_alt, 34);
}

TEST_F(Einstellungen, OverlongTextsAreCutToTheirFieldsOnSaving)
{
    // The call sign has 21 characters and the field takes 14, which leaves "DL/ABCDEFGHIJK". It
    // has to be set before the form is built, since building it does the cutting and storing.
    oSetups->SetGlobCallFamilie(QStringLiteral("DL/ABCDEFGHIJKLMNOP/P"));
    auto f = neu();
    // The family program's call sign is cut and stored at once, and cannot be changed.
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen, "DL/ABCDEFGHIJK");
    EXPECT_EQ(f->erufzeichen->text(), "DL/ABCDEFGHIJK");
    EXPECT_FALSE(f->erufzeichen->isEnabled());

    // 300 characters exceed the widest field, 255, so each field in the table has to be cut.
    const QString lang(300, QLatin1Char('x'));
    // The call sign is locked here, and the two offsets have to be whole numbers; a row of x in
    // them could not be saved as one.
    for (QLineEdit *e : f->findChildren<QLineEdit *>())
        if (e != f->erufzeichen && e != f->eVersatzh && e != f->eVersatzv)
            e->setText(lang);
    f->btnendevx4->click();
    const ToSetupEigDaten &d = *oSetups->getEigDaten();
    // Pairs each stored text with the length it may have. The pointers lead into oSetups, so they
    // show the state after the save.
    const std::pair<const QString *, int> breiten[] = {
        {&d.VName, 50},     {&d.VStrasse, 50},   {&d.VOrt, 50},        {&d.VLand, 50},
        {&d.VDOK, 10},      {&d.EigLoc, 255},    {&d.VWAZ, 2},         {&d.VITU, 2},
        {&d.VEMail, 50},    {&d.Vwww, 100},      {&d.VDIDAridida, 14}, {&d.VExCall1, 14},
        {&d.VExCall4, 14},  {&d.VMitglied1, 20}, {&d.VMitglied5, 20},  {&d.VStation1, 25},
        {&d.VStation3, 25},
    };
    // Comparing with the exact left part catches a field that is cut too early as well as one that
    // is not cut.
    for (auto [feld, breite] : breiten)
        EXPECT_EQ(*feld, lang.left(breite));
    EXPECT_EQ(geschrieben, 1);
}

TEST_F(Einstellungen, WithoutTheFamilyProgramTheOwnCallIsTypedCheckedAndStored)
{
    QStringList warnungen;
    // Collects the texts of the warning and closes it. The list is declared first because the
    // handler refers to it for as long as it is installed.
    qdtest::ModalAnswer antwort([&](TqvForm &m) {
        for (QLabel *l : m.findChildren<QLabel *>())
            warnungen << l->text();
        m.close();
    });
    auto f = neu();
    EXPECT_TRUE(f->erufzeichen->isEnabled());
    EXPECT_TRUE(f->erufzeichen->text().isEmpty());

    // Not a call sign: a warning, the form stays on the personal data, nothing is stored.
    f->panelMenueAllgemeinClick(0);
    // The form was moved to page 0 beforehand, so finding it on page 2 after the refused save
    // proves that the form itself went to the personal data.
    f->erufzeichen->setText(QStringLiteral("DL-1ABC"));
    f->btnendevx4->click();
    EXPECT_EQ(geschrieben, 0);
    // mrNone means that the refused save has not ended the dialog; the same form is used again
    // below.
    EXPECT_EQ(f->ModalResult(), mrNone);
    EXPECT_EQ(f->pages->currentIndex(), 2);
    EXPECT_TRUE(warnungen.join('\n').contains(QStringLiteral("kein gültiges Rufzeichen")))
        << warnungen.join('\n').toStdString();
    EXPECT_TRUE(oSetups->GetGlobCall().isEmpty());

    // A call sign is stored in capitals and is the own call from now on.
    f->erufzeichen->setText(QStringLiteral(" dl2xyz/p "));
    // The surrounding blanks are dropped as well: " dl2xyz/p " is stored as "DL2XYZ/P".
    f->btnendevx4->click();
    EXPECT_EQ(geschrieben, 1);
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen, QStringLiteral("DL2XYZ/P"));
    EXPECT_EQ(oSetups->GetGlobCall(), QStringLiteral("DL2XYZ/P"));

    // The next opening shows it, still editable; an emptied field clears it.
    f = neu();
    EXPECT_EQ(f->erufzeichen->text(), QStringLiteral("DL2XYZ/P"));
    EXPECT_TRUE(f->erufzeichen->isEnabled());
    // An empty call sign is accepted, unlike a malformed one: the save goes through as the second
    // write, and the own call is empty again.
    f->erufzeichen->clear();
    f->btnendevx4->click();
    EXPECT_EQ(geschrieben, 2);
    EXPECT_TRUE(oSetups->GetGlobCall().isEmpty());
}

TEST_F(Einstellungen, ProtocolBoxCreatesAndDeletesTheMarker)
{
    qdtest::ScratchDataFolder ordner;
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(ordner.path()));
    const QString marker = TProtSS::ordner() + QStringLiteral("qdprotokoll.dat");
    auto f = neu();
    // The box acts on the click itself, without a save. The marker is an empty file: its presence
    // carries the message, not its content.
    f->cprotokoll->click();
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(QFileInfo(marker).size(), 0);
    f->cprotokoll->click();
    EXPECT_FALSE(QFileInfo::exists(marker));
    QDir::setCurrent(vorher);
}

TEST_F(Einstellungen, SavingTakesEveryControlCancelAndEscNoStoreNothing)
{
    // Start values that differ from both colours the replaced dialog returns, so a colour stored
    // by mistake shows up after a cancel.
    oSetups->getLayout()->ListenColor1_gc = 0x111111;
    oSetups->getLabels()->meHGFarbe_gc = 0x222222;
    oSetups->getQSL()->QSLVorschlag = true;
    // The colour the replaced dialog returns. It is captured by reference, so changing it between
    // two clicks gives each swatch its own colour.
    ColorRef antwort = 0x0000FF;
    qdbase::Seam<bool(ColorRef &)>::Scoped farbe(TFormEinstellung::FarbDialog(), [&](ColorRef &c) {
        c = antwort;
        return true;
    });
    // Fills in one set of changes for all the ways out. The list swatch takes the current antwort,
    // then antwort becomes 0x00FF00 for the editor swatch; callers therefore have to set it back
    // to 0x0000FF first.
    auto bearbeite = [&](TFormEinstellung &f) {
        f.eVersatzh->setText("-3");
        f.eVersatzv->setText("7");
        f.cHTTPS->setChecked(true);
        f.checkundo->setChecked(true);
        f.eName->setText("Erika");
        f.eLocator->setText("JO62QM");
        f.btnFListen->click();
        antwort = 0x00FF00;
        f.btnmeHGFarbe->click();
    };

    // Cancel, and Esc answered no: nothing but the call sign is stored.
    for (const char *weg : {"abbruch", "esc nein"}) {
        SCOPED_TRACE(weg);
        antwort = 0x0000FF;
        auto f = neu();
        bearbeite(*f);
        if (QLatin1String(weg) == QLatin1String("abbruch")) {
            f->btnabbruchvx4->click();
        } else {
            // Has to exist before the key is sent, because the question opens while the key is
            // being handled. It ends with this block and leaves the next round without an answer.
            qdtest::ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")));
            qdtest::sendKey(*f, Qt::Key_Escape);
            EXPECT_EQ(nein.calls, 1);
        }
        // Texts, offsets and colours are held back in the form until a save, so the setups still
        // have the values from before the changes.
        EXPECT_EQ(oSetups->getLabels()->VersatzH_alt, 0);
        EXPECT_EQ(oSetups->getEigDaten()->VName, "");
        EXPECT_EQ(oSetups->getLayout()->ListenColor1_gc, 0x111111u);
        EXPECT_EQ(geschrieben, 0);
    }

    antwort = 0x0000FF;
    auto f = neu();
    bearbeite(*f);
    // Yes to the question takes the full saving path: one write, and the dialog ends with mrOk
    // instead of mrCancel.
    qdtest::ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")));
    qdtest::sendKey(*f, Qt::Key_Escape);
    EXPECT_EQ(f->ModalResult(), mrOk);
    EXPECT_EQ(geschrieben, 1);
    EXPECT_EQ(oSetups->getLabels()->VersatzH_alt, -3);
    EXPECT_EQ(oSetups->getLabels()->VersatzV_alt, 7);
    EXPECT_TRUE(oSetups->getExtern()->Web.https_alle);
    EXPECT_TRUE(oSetups->getLabels()->MitUndo);
    EXPECT_EQ(oSetups->getEigDaten()->VName, "Erika");
    EXPECT_EQ(oSetups->getEigDaten()->EigLoc, "JO62QM");
    EXPECT_EQ(oSetups->getLayout()->ListenColor1_gc, 0x0000FFu);
    EXPECT_EQ(oSetups->getLabels()->meHGFarbe_gc, 0x00FF00u);
    // The hidden suggestion switch is written back unchanged.
    EXPECT_FALSE(f->checkQSLVorschlag->isVisibleTo(f.get()));
    // The switch was set to true before the form was built, so a save that took a hidden box as
    // unticked would fail here.
    EXPECT_TRUE(oSetups->getQSL()->QSLVorschlag);
}

// Types the text key by key into the edit.
void tippe(QWidget *e, const QString &text)
{
    // Key events pass through the edit's input check, which setText() skips. The key code is 0
    // because the text of the event is what gets inserted.
    for (QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &druck);
    }
}

// The offsets are whole millimetres: a typed comma or point is refused and the field says so;
// a lone minus sign is not saved as 0 but named.
TEST_F(Einstellungen, OffsetsRefuseACommaAndSayWhy)
{
    auto f = neu();
    f->show();
    // Brings up page 1, which holds the two offset fields, so that they are visible and can take
    // the focus.
    f->panelMenueAllgemeinClick(1);
    for (QLineEdit *e : {f->eVersatzh, f->eVersatzv}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->clear();
        e->setFocus();
        // Just the comma must be refused; the digits around it are not checked. The reason appears
        // as the field's tooltip.
        tippe(e, QStringLiteral("2,5"));
        EXPECT_FALSE(e->text().contains(QLatin1Char(',')));
        EXPECT_TRUE(e->toolTip().contains(QStringLiteral("ohne Komma"))) << e->toolTip().toStdString();
        e->clear();
        tippe(e, QStringLiteral("1.5"));
        EXPECT_FALSE(e->text().contains(QLatin1Char('.')));
        // Leaves a valid value in both fields. The one in eVersatzh stays there until the save at
        // the end and is expected as -12.
        e->setText(QStringLiteral("-12"));
    }
    // A lone minus is a step on the way to a negative number, so it can be standing in the field
    // when the user saves, and a plain conversion would turn it into 0.
    f->eVersatzv->setText(QStringLiteral("-"));
    QStringList meldungen;
    {
        // Lives just for the refused save; the second save below has valid offsets and runs
        // without an answer installed.
        qdtest::ModalAnswer antwort([&](TqvForm &m) {
            for (QLabel *l : m.findChildren<QLabel *>())
                meldungen << l->text();
            m.setModalResult(mrOk);
        });
        f->btnendevx3Click();
        EXPECT_EQ(antwort.calls, 1);
    }
    EXPECT_TRUE(meldungen.join(' ').contains(QStringLiteral("ganzen Millimetern")))
        << meldungen.join('|').toStdString();
    // One bad offset holds back the whole save, including the valid -12 in the other field.
    EXPECT_EQ(geschrieben, 0);
    EXPECT_EQ(f->pages->currentIndex(), 1);
    f->eVersatzv->setText(QStringLiteral("4"));
    f->btnendevx3Click();
    EXPECT_EQ(geschrieben, 1);
    EXPECT_EQ(oSetups->getLabels()->VersatzH_alt, -12);
    EXPECT_EQ(oSetups->getLabels()->VersatzV_alt, 4);
}

TEST_F(Einstellungen, EscAsksWhenOnlyASwatchChanged)
{
    oSetups->getLayout()->ListenColor1_gc = 0x111111;
    oSetups->getLabels()->meHGFarbe_gc = 0x222222;
    // Returns a colour that differs from both stored ones, so a click on a swatch counts as a
    // change.
    qdbase::Seam<bool(ColorRef &)>::Scoped farbe(TFormEinstellung::FarbDialog(), [](ColorRef &c) {
        c = 0x0000FF;
        return true;
    });
    // Each row gives the swatch clicked, the answer to the question, how many questions are
    // expected and whether the form stays open. In the first row nothing changed, so Esc closes at
    // once and its answer is not used.
    struct Fall
    {
        const char *knopf; // swatch button clicked before Esc, or none
        const char *antwort;
        int fragen;
        bool offen;
    } faelle[] = {
        {nullptr, "BitBtnJa", 0, false},
        {"btnFListen", "BitBtnNein", 1, false},
        {"btnFSListen", "BitBtnNein", 1, false},
        {"btnmeHGFarbe", "BitBtnAbbrechen", 1, true},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.knopf ? fall.knopf : "nichts");
        auto f = neu();
        // The form has to be on screen, since isVisible() is used below to tell whether Esc closed
        // it.
        f->show();
        if (fall.knopf)
            f->findChild<QAbstractButton *>(QLatin1String(fall.knopf))->click();
        // Installed after the swatch click, so calls counts nothing but the question raised by
        // Esc.
        qdtest::ModalAnswer frage(qdtest::press(QString::fromLatin1(fall.antwort)));
        qdtest::sendKey(*f, Qt::Key_Escape);
        EXPECT_EQ(frage.calls, fall.fragen);
        EXPECT_EQ(f->isVisible(), fall.offen);
        if (!fall.offen) {
            // Leaving with No, or without a question, ends the dialog like a cancel.
            EXPECT_EQ(f->ModalResult(), mrCancel);
        }
        // Neither leaving nor going back stores anything.
        EXPECT_EQ(geschrieben, 0);
        EXPECT_EQ(oSetups->getLayout()->ListenColor1_gc, 0x111111u);
        EXPECT_EQ(oSetups->getLabels()->meHGFarbe_gc, 0x222222u);
        if (fall.offen) {
            // Back on the form the changed swatch is still there.
            EXPECT_EQ(f->PmeHGFarbe->farbe(), 0x0000FFu);
        }
    }
}

TEST_F(Einstellungen, EditorBackgroundSwatchShowsTheColourTheEditorUses)
{
    // Nothing stored: the editor's cream, not black.
    const struct
    {
        ColorRef gespeichert;
        QColor gezeigt;
    } faelle[] = {{0, QColor(0xFF, 0xF0, 0xD0)}, {0x0000FF, QColor(0xFF, 0, 0)}};
    // A stored 0 stands for "nothing chosen", so it shows as cream although it would be black as a
    // colour. ColorRef keeps red in the low byte, while QColor takes red first: 0x0000FF is
    // QColor(0xFF, 0, 0).
    for (const auto &fall : faelle) {
        oSetups->getLabels()->meHGFarbe_gc = fall.gespeichert;
        auto f = neu();
        EXPECT_EQ(f->PmeHGFarbe->palette().color(QPalette::Window), fall.gezeigt)
            << fall.gespeichert;
    }
}

TEST_F(Einstellungen, FamilyFolderIsShownChosenAtOnceAndSaved)
{
    // No folder: an empty label, and saving keeps it empty.
    auto f = neu();
    EXPECT_EQ(f->lOvadex->text(), "");
    f->btnendevx4->click();
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, "");

    qdtest::ScratchDataFolder ordner;
    const QString exe = ordner.writeFile("OVADEX5.EXE", "x");
    // Stands in for the file dialog: checks its title and hands back the file made above. It
    // refers to local variables, so it is removed right after the click.
    FileShellOperations::setFileChooser([&](FileChoice &c) {
        EXPECT_EQ(c.title, "Wo befindet sich die Ovadex - Anwendung ?");
        c.fileName = exe;
        return true;
    });
    // A data folder left from the earlier program folder. Choosing a new program folder has to
    // empty it, which the last check confirms.
    oSetups->getExtern()->Programme.OvadexPfadDaten = QStringLiteral("/alt/daten/");
    QStringList texte;
    qdtest::ModalAnswer hinweis([&](TqvForm &form) {
        for (auto *l : form.findChildren<QLabel *>())
            texte << l->text();
    });
    f = neu();
    f->btnOvadex->click();
    FileShellOperations::setFileChooser({});
    EXPECT_TRUE(texte.contains("Ovadex-Pfad geändert"));
    // The chosen file is OVADEX5.EXE, but the folder containing it is what is shown and stored.
    EXPECT_EQ(f->lOvadex->text(), ordner.path());
    // Stored at once, even when the form is cancelled afterwards.
    f->btnabbruchvx4->click();
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, ordner.path());
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadDaten, "");
}

TEST_F(Einstellungen, StandardResetsTheLayoutColoursAtOnce)
{
    oSetups->getLayout()->ListenColor1_gc = 0x123456;
    auto f = neu();
    EXPECT_EQ(f->FListenPanel->farbe(), 0x123456u);
    f->btnstandard->click();
    // No save is clicked: the reset goes straight into oSetups. The default colour is not spelled
    // out, just that the old one is gone and that the swatch agrees with the setups.
    EXPECT_NE(oSetups->getLayout()->ListenColor1_gc, 0x123456u);
    EXPECT_EQ(f->FListenPanel->farbe(), oSetups->getLayout()->ListenColor1_gc);
    // The form is not shown in this test, so isVisible() would be false for every control;
    // isVisibleTo() disregards the form's own hidden state.
    EXPECT_FALSE(f->btnFHG->isVisibleTo(f.get()));
}

TEST_F(Einstellungen, Screenshot)
{
    // Writes pictures when QD_SCREENSHOT_DIR names a folder; otherwise the test is reported as
    // skipped.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP();
    oSetups->GlobCall_ = QStringLiteral("DL1ABC");
    auto f = neu();
    f->resize(760, 560);
    for (int i = 0; i < 3; ++i) {
        // The entry is fetched anew in each round, because the active entry is shown by a
        // different widget than an inactive one.
        QTest::mouseClick(f->menue->punkt(i), Qt::LeftButton);
        EXPECT_EQ(f->pages->currentIndex(), i);
        f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                       QStringLiteral("/optionen%1.png").arg(i));
    }
}

} // namespace

} // namespace einstellungen_test
