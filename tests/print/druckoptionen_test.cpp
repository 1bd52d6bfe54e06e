// The print options of a label: the mapping of the stored values onto the dialog and back,
// the form's rules, and the calibration test prints measured on picture pages and in a PDF.
#include "print/LabelDruckoptionenCtrl.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "print/DruckerWahlForm.h"
#include "label/druck/PrinterSS.h"

#include "base/Runden.h"
#include "label/formats/entwurf_fixture.h"
#include "platform/shell.h"
#include "label/druck/PrintSS.h"
#include "label/formats/LabelFkt.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "support/pdftext.h"
#include "support/volldisk.h"
#include "ui/SeitenMenue.h"
#include "ui/qvBitBtn.h"

#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace druckoptionen_test {

using namespace qdtest;

// The column numbers of the label record and the positions in the combo box follow different
// orders. Columns 51 to 56 are entries 0 to 5 and 60 to 65 are entries 6 to 11, but 79 to 82 come
// at 14 to 17, ahead of 75 to 78 at 18 to 21. The rows pin both ends of each run, so a shifted run
// shows up at one of them.
TEST(DruckoptionenAbbildung, EMailFieldEntriesAndColumns)
{
    const struct
    {
        uint8_t spalte;
        int32_t eintrag;
        const char *name;
    } faelle[] = {{51, 0, "M1"},   {56, 5, "M6"},       {60, 6, "L1"},       {61, 7, "L2"},
                  {65, 11, "L6"},  {29, 12, "Remarks"}, {38, 13, "Special"}, {79, 14, "M7"},
                  {82, 17, "M10"}, {75, 18, "L7"},      {78, 21, "L10"}};
    // Asserted rather than expected, because the loop indexes the list with entries up to 21 and
    // must not run on a shorter one.
    ASSERT_EQ(EMailFeldNamen().size(), 22);
    for (const auto &f : faelle) {
        // The cast to int makes a failure print the column as a number; a uint8_t would be
        // streamed as a character.
        EXPECT_EQ(EMailFeldEintrag(f.spalte), f.eintrag) << int(f.spalte);
        EXPECT_EQ(EMailFeldSpalte(f.eintrag), f.spalte) << f.eintrag;
        EXPECT_EQ(EMailFeldNamen()[f.eintrag], QLatin1String(f.name));
        EXPECT_EQ(EMailFeldIstMFeld(f.eintrag), f.name[0] == 'M') << f.name;
    }
    // Unused columns must give -1. 50, 57, 66 and 83 are the direct neighbours of the runs and
    // catch a range check that is off by one.
    for (uint8_t frei : {0, 1, 2, 50, 57, 66, 83, 255})
        EXPECT_EQ(EMailFeldEintrag(frei), -1) << int(frei);
    // The way back answers 0, not -1, for an entry without a column: -1 is a combo box without a
    // choice, 22 is one past the last entry.
    EXPECT_EQ(EMailFeldSpalte(-1), 0);
    EXPECT_EQ(EMailFeldSpalte(22), 0);
}

// The low nibble holds the horizontal value and the high nibble the vertical one: 0x12 gives h = 2
// and v = 1. A nibble above 2 reads as 0, so 0x07 and 0x30 both come back as 0x00 and only bytes
// with valid nibbles survive the round trip.
TEST(DruckoptionenAbbildung, AlignmentByteNibbles)
{
    const struct
    {
        uint8_t byte, h, v, zurueck;
    } faelle[] = {{0x00, 0, 0, 0x00}, {0x21, 1, 2, 0x21}, {0x02, 2, 0, 0x02},
                  {0x12, 2, 1, 0x12}, {0x07, 0, 0, 0x00}, {0x30, 0, 0, 0x00}};
    for (const auto &f : faelle) {
        // 9 is no valid alignment, so an output that the function leaves unwritten fails the
        // comparison.
        uint8_t h = 9, v = 9;
        AusrichtungAusByte(f.byte, h, v);
        EXPECT_EQ(h, f.h) << int(f.byte);
        EXPECT_EQ(v, f.v) << int(f.byte);
        EXPECT_EQ(AusrichtungAlsByte(h, v), f.zurueck) << int(f.byte);
    }
}

namespace {

// Gives the tests a label linked to a stored card and collects the notices of the options dialog
// in a list instead of showing them. The label and the directory come from the base fixture.
class DruckoptionenTest : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("QSL"));
        t.SetName(QStringLiteral("Hoch"));
        // The card is entered as 9 by 14 and appears in the dialog's record as 90 by 140 mm.
        // Several expectations below rest on these two sizes, such as the 120 mm between the left
        // and right digit of the test print.
        t.SetBlattBreite(9);
        t.SetBlattHoehe(14);
        ASSERT_TRUE(t.Add());
        // The label refers to its card by group and name, so this key has to match the pair given
        // to the card above.
        label->set_Karte(EtikKarteSchluessel(QStringLiteral("QSL"), QStringLiteral("Hoch")));
        ASSERT_TRUE(label->Change(eDBChangeStd));
        // The path must end in a slash, since file names are appended to it directly. The address
        // file of the e-mail test is created here.
        oSetups->getDirs()->DirDaten = dir.path() + "daten/";
        QDir().mkpath(oSetups->getDirs()->DirDaten);
    }
    void TearDown() override
    {
        // Some tests hand the shared print service a pointer to a device that is a local of the
        // test body. That device is gone when TearDown runs, so the pointer is cleared here before
        // the next test can print through it.
        qdprint::oPrintSS().drucker.setGeraet(nullptr);
        qdprint::oPrintSS().resetPageParam(true);
        EntwurfTest::TearDown();
    }

    // The label as read again from the table.
    TdbProject &neuGelesen()
    {
        // A fresh object is filled from the table, so the tests see what was stored and not what
        // the label holds in memory. Each call replaces the object of the call before; a reference
        // kept from an earlier call is then no longer valid.
        gelesen = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(gelesen->FindeGruppeName(label->Gruppe(), label->Name(), 0));
        return *gelesen;
    }

    std::unique_ptr<TdbProject> gelesen;
    QStringList hinweise;
    // Notices are kept as the second and third argument joined by a colon; the first is dropped.
    // The redirection is declared after the list it writes to, so it is destroyed first and cannot
    // reach a list that no longer exists.
    qdbase::Seam<void(const QString &, const QString &, const QString &)>::Scoped hinweis =
        DruckoptionenHinweis().scoped([this](const QString &, const QString &u, const QString &t) {
            hinweise << u + ':' + t;
        });
};

} // namespace

// Takes the values from the label through the record and back into the table, then changes the
// alignment in the record alone to show that the byte is built from its two fields.
TEST_F(DruckoptionenTest, LabelValuesRoundTripThroughTheRecord)
{
    label->setausricht(0x21);
    label->SetVersatzH(-5);
    label->SetVersatzV(7);
    label->setBestaetigungErster(true);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    // 3 and 9 are the bounds of the range to print; they come back below as eVon_i and eBis_i.
    TLabelDruckoptionenCtrl c(label.get(), true, 3, 9, false);
    TLabelDruckoptionenCtrlRec R;
    c.InitDatenRec(R);
    EXPECT_EQ(R.AusrichtungHorizontal, 1);
    EXPECT_EQ(R.AusrichtungVertikal, 2);
    EXPECT_EQ(R.eVersatzh_i, -5);
    EXPECT_EQ(R.eVon_i, 3);
    EXPECT_EQ(R.eBis_i, 9);
    EXPECT_FALSE(c.zeigeemail);
    // The user paper size is taken from the card when the label has none.
    EXPECT_DOUBLE_EQ(R.evbreite_d, 90);
    EXPECT_DOUBLE_EQ(R.evhoehe_d, 140);
    // Saving also writes the paper size taken from the card into the label, which is why vbreite
    // reads 90 afterwards although the test never set it.
    ASSERT_TRUE(c.SpeichereDatenRec(R));
    EXPECT_EQ(neuGelesen().ausricht(), 0x21);
    EXPECT_EQ(neuGelesen().VersatzH(), -5);
    EXPECT_EQ(neuGelesen().VersatzV(), 7);
    EXPECT_TRUE(neuGelesen().BestaetigungErster());
    EXPECT_DOUBLE_EQ(neuGelesen().vbreite(), 90);

    // Horizontal 2 goes into the low nibble and vertical 0 into the high one, which makes 0x02.
    R.AusrichtungHorizontal = 2;
    R.AusrichtungVertikal = 0;
    ASSERT_TRUE(c.SpeichereDatenRec(R));
    EXPECT_EQ(neuGelesen().ausricht(), 0x02);
}

// An offset has to fit -128 to 127. Cut to a byte, 128 would turn into -128 and move the print the
// wrong way, so saving must return false and leave the table alone.
TEST_F(DruckoptionenTest, OffsetsOutsideASignedByteAreRefusedNotCut)
{
    label->SetVersatzH(4);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    const struct
    {
        int32_t h, v;
        // The order of the rows matters: the first one stores 127, and the refused rows after it
        // expect to find that 127 still there. The row with 0 and -129 shows that a bad vertical
        // offset also keeps a valid horizontal one from being stored.
        bool ok;
    } faelle[] = {
        {127, -128, true}, {128, 0, false}, {0, -129, false}, {-300, 0, false}, {99999, 0, false}};
    for (const auto &f : faelle) {
        TLabelDruckoptionenCtrlRec R;
        c.InitDatenRec(R);
        R.eVersatzh_i = f.h;
        R.eVersatzv_i = f.v;
        EXPECT_EQ(c.SpeichereDatenRec(R), f.ok) << f.h << "/" << f.v;
        EXPECT_EQ(neuGelesen().VersatzH(), f.ok ? f.h : 127) << f.h;
    }
}

// Checks the e-mail part of the record in both directions, including the two flags whose stored
// value is the reverse of the check box.
TEST_F(DruckoptionenTest, EMailLabelFieldSubjectAndChecks)
{
    label->setEMailTyp(2);
    label->setEMailFeld(61);
    // The fields with an n in front are stored inverted: 0 here becomes a ticked
    // cemailspeichern_b, and the 1 in nEMailAbfrage an unticked cemailabfrage_b. EMailOrdner is
    // stored as it is shown.
    label->setnEMailSpeichern(0);
    label->setnEMailAbfrage(1);
    label->setEMailOrdner(1);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    TLabelDruckoptionenCtrlRec R;
    c.InitDatenRec(R);
    EXPECT_TRUE(c.zeigeemail);
    // Column 61 is entry 7 of the list, the second of the L fields.
    EXPECT_EQ(R.comboemail_i, 7);
    EXPECT_EQ(R.comboemail_ts[R.comboemail_i], QStringLiteral("L2"));
    // The test stores no subject, so this text is a proposal made when the record is filled.
    // Saving the record writes it into the label, as the last expectation shows.
    EXPECT_TRUE(R.eemailbetreff_s.startsWith(QStringLiteral("QSL-Karte von ")))
        << R.eemailbetreff_s.toStdString();
    EXPECT_TRUE(R.cemailspeichern_b);
    EXPECT_FALSE(R.cemailabfrage_b);
    EXPECT_TRUE(R.cemailordner_b);
    // The count matters to the placeholder menu, whose two table markers carry the numbers 53 and
    // 54 right after it.
    EXPECT_EQ(R.PHMaxNr, 52);
    EXPECT_EQ(R.platzhalter_ts.size(), 52);

    // No choice in the combo box is stored as column 0. The newly ticked query is stored as 0 as
    // well, because of the inversion.
    R.comboemail_i = -1;
    R.cemailabfrage_b = true;
    R.cemailordner_b = false;
    ASSERT_TRUE(c.SpeichereDatenRec(R));
    TdbProject &l = neuGelesen();
    EXPECT_EQ(l.EMailFeld(), 0);
    EXPECT_EQ(l.nEMailAbfrage(), 0);
    EXPECT_EQ(l.EMailOrdner(), 0);
    EXPECT_EQ(l.EMailBetreff(), R.eemailbetreff_s);
}

TEST_F(DruckoptionenTest, TheFormHasTheBackgroundOfInputWindowsNotTheHeadingYellow)
{
    oSetups->getLayout()->UeberschriftColorKlassisch_gc = 0x00FFFF; // yellow, the default
    // The stored colour has blue in the highest byte and red in the lowest: 0xF0E0D0 is red D0,
    // green E0, blue F0. The three parts differ, so swapped channels would be noticed.
    oSetups->getLayout()->HGColorEingFenster_gc = 0xF0E0D0;
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    TLabelDruckoptionenQD4Form form(nullptr, &c);
    EXPECT_EQ(form.palette().color(QPalette::Window).rgb(), QColor(0xD0, 0xE0, 0xF0).rgb());
}

TEST_F(DruckoptionenTest, FormRulesForAlignmentUserFormatAndEMailField)
{
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    TLabelDruckoptionenQD4Form form(nullptr, &c);
    TLabelDruckoptionenCtrlRec R;
    c.InitDatenRec(R);

    // Without a card the six alignment buttons are off.
    R._Karte_s.clear();
    form.DatenInForm(R);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(form.rHoriz[i]->isEnabled());
        EXPECT_FALSE(form.rVert[i]->isEnabled());
    }
    c.InitDatenRec(R);
    // With the user format on, the alignment follows from the shape of the paper: 150 by 100 ticks
    // the first vertical button, 100 by 150 the third. The first horizontal button is ticked in
    // both cases.
    R.ebenutzerformat_b = true;
    form.DatenInForm(R);
    EXPECT_TRUE(form.rHoriz[1]->isEnabled());
    const struct
    {
        const char *b, *h;
        size_t v;
    } formate[] = {{"150", "100", 0}, {"100", "150", 2}};
    for (const auto &f : formate) {
        form.evbreite->setText(QLatin1String(f.b));
        form.evhoehe->setText(QLatin1String(f.h));
        // setText does not emit textEdited, which Qt reserves for input by the user, so the signal
        // that triggers the rule is sent by hand once both sizes are in place.
        emit form.evhoehe->textEdited(form.evhoehe->text());
        EXPECT_TRUE(form.rHoriz[0]->isChecked()) << f.b;
        EXPECT_TRUE(form.rVert[f.v]->isChecked()) << f.b;
    }
    // A new record shows that the values come from the form. They are those of the last row, 100
    // by 150.
    TLabelDruckoptionenCtrlRec aus;
    form.DatenAusForm(aus);
    EXPECT_DOUBLE_EQ(aus.evbreite_d, 100);
    EXPECT_EQ(aus.AusrichtungVertikal, 2);
}

// Walks through the form of an e-mail label in one go: title, side menu, subject line, placeholder
// menu, the notice on choosing a field, inserting a macro and creating the address file. Later
// steps build on the state left by earlier ones.
TEST_F(DruckoptionenTest, EMailFormNoticeMenuAndTextFile)
{
    label->setEMailTyp(2);
    label->setEMailFeld(0);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    TLabelDruckoptionenQD4Form form(nullptr, &c);
    TLabelDruckoptionenCtrlRec R;
    c.InitDatenRec(R);
    // The gap in the middle shows how the menu numbers its entries: an empty name gets no entry
    // but still uses up its number, so "Call" is 3 and not 2.
    R.platzhalter_ts = QStringList{QStringLiteral("Datum"), QString(), QStringLiteral("Call")};
    form.DatenInForm(R);
    auto *titel = form.findChild<QLabel *>(QStringLiteral("lCaption1lpanelCaption"));
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->text(), QStringLiteral("Label - EMail-/Bild-Optionen"));
    // The side menu: the second entry reads "EMail-Text", the calibration entry is gone, and
    // the cursor keys pass its page by.
    QStringList eintraege;
    // A menu item is either a label itself or a widget holding one, hence the two ways to its
    // text. isVisibleTo also works here, before the form has been shown.
    for (int i = 0; i < form.Menue->anzahl(); ++i) {
        QWidget *p = form.Menue->punkt(i);
        auto *l = qobject_cast<QLabel *>(p) ? qobject_cast<QLabel *>(p) : p->findChild<QLabel *>();
        if (p->isVisibleTo(&form) && l)
            eintraege << l->text().trimmed();
    }
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("Allgemein"), QStringLiteral("EMail-Text")}));
    // The press alone is sent, without a release; it is enough to switch the page.
    const QPoint mitte = form.Menue->punkt(1)->rect().center();
    QMouseEvent klick(QEvent::MouseButtonPress, mitte, form.Menue->punkt(1)->mapToGlobal(mitte),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Menue->punkt(1), &klick);
    EXPECT_EQ(form.AktSeite(), 1);
    // From the second page the Down key must land on the first again, not on the hidden
    // calibration page.
    QKeyEvent runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&form, &runter);
    EXPECT_EQ(form.AktSeite(), 0);
    // The subject line shows a usual subject whole.
    form.eemailbetreff->setText(QStringLiteral("QSL-Karte von DL9QQ/P"));
    // The width of the line edit is only meaningful once the form has been laid out, so it is
    // shown and its events are processed before measuring.
    form.show();
    QCoreApplication::processEvents();
    EXPECT_LT(form.eemailbetreff->fontMetrics().horizontalAdvance(form.eemailbetreff->text()),
              form.eemailbetreff->contentsRect().width() - 8);
    // An e-mail field of 0 means that the text file is used: the box is ticked and the field list
    // cannot be operated.
    EXPECT_TRUE(form.cemailtextdatei->isChecked());
    EXPECT_FALSE(form.comboEMail->isEnabled());
    const auto menue = [&form] {
        QStringList m;
        for (QAction *a : form.PlatzhalterMenue->actions())
            m << a->text() + QLatin1Char('=') + a->data().toString();
        return m;
    };
    const QStringList erwartet{QStringLiteral("Datum=1"), QStringLiteral("Call=3"),
                               QStringLiteral("<TABELLE_START>=53"),
                               QStringLiteral("<TABELLE_ENDE>=54")};
    // "Datum" and "Call" keep their place in the list as number; the table markers follow the 52
    // placeholders of the record, not the three names set above.
    EXPECT_EQ(menue(), erwartet);
    // Shown again (after the printer set-up): the menu is not built twice.
    form.DatenInForm(R);
    EXPECT_EQ(menue(), erwartet);

    form.cemailtextdatei->setChecked(false);
    form.comboEMail->setCurrentIndex(7);
    // setCurrentIndex does not emit activated, which stands for a choice by the user, so it is
    // emitted by hand. The combo box stays at 7 afterwards, and this is what DatenAusForm reads
    // below.
    emit form.comboEMail->activated(7); // "L2": a notice, the choice stays
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].startsWith(QStringLiteral("EMail-Feld prüfen")));
    emit form.comboEMail->activated(0); // "M1": no notice
    EXPECT_EQ(hinweise.size(), 1);
    TLabelDruckoptionenCtrlRec aus;
    form.DatenAusForm(aus);
    EXPECT_EQ(aus.comboemail_i, 7);

    // A field macro goes in between blanks; a table marker on its own line.
    form.Memo->clear();
    form.PlatzhalterEinfuegen(QStringLiteral("Datum"), 1);
    EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral(" <\"Datum(1)\"> "));

    // The address file is created with its four comment lines, and opened.
    const QString datei = oSetups->getDirs()->DirDaten + QStringLiteral("EMailQSLAdressen.txt");
    QStringList geoeffnet;
    // The opener is replaced so that the test records the path instead of starting a program. It
    // is reset right after the click because the lambda refers to a local list.
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        geoeffnet << u.toLocalFile();
        return true;
    });
    form.btnAdressdatei->click();
    qdplatform::shell::setUrlOpener(nullptr);
    ASSERT_TRUE(QFile::exists(datei));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Four comment lines give three matches: the "#" of the first line stands at the start of the
    // file with no line break before it.
    EXPECT_EQ(f.readAll().count("\r\n#"), 3);
    EXPECT_EQ(geoeffnet, QStringList{QFileInfo(datei).absoluteFilePath()});
}

// Runs the dialog twice through Execute: once with an offset it refuses, followed by a cancel, and
// once with valid input.
TEST_F(DruckoptionenTest, ExecuteStoresOnOkAndRefusesAnOffsetOutOfRange)
{
    label->SetVersatzH(2);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    {
        // OK with 200 mm: a notice, the dialog stays open; it is then cancelled.
        ModalAnswer antwort([this](TqvForm &f) {
            auto &form = static_cast<TLabelDruckoptionenQD4Form &>(f);
            form.eVersatzh->setText(QStringLiteral("200"));
            form.btnOK->click();
            // mrNone means that the OK click has not ended the dialog. The single notice shows
            // that the refusal was also told to the user.
            EXPECT_EQ(form.ModalResult(), mrNone);
            EXPECT_EQ(hinweise.size(), 1);
            form.btnAbbrechen->click();
        });
        TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
        EXPECT_FALSE(c.Execute());
        EXPECT_EQ(neuGelesen().VersatzH(), 2);
    }
    {
        ModalAnswer antwort([](TqvForm &f) {
            auto &form = static_cast<TLabelDruckoptionenQD4Form &>(f);
            form.eVersatzh->setText(QStringLiteral("-7"));
            // With "all" unticked the two bounds count; after Execute the controller carries them
            // in druckDSVon and druckDSBis for the print that follows.
            form.eAlle->setChecked(false);
            form.eVon->setText(QStringLiteral("4"));
            form.eBis->setText(QStringLiteral("8"));
            form.btnOK->click();
        });
        TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
        EXPECT_TRUE(c.Execute());
        EXPECT_EQ(neuGelesen().VersatzH(), -7);
        EXPECT_EQ(c.druckDSVon, 4);
        EXPECT_EQ(c.druckDSBis, 8);
        EXPECT_FALSE(c.druckalle);
    }
}

namespace {

// The print options on a disk that can fail: every database opens on it.
class DruckoptionenPlatte : public qdtest::AufVollerPlatte<DruckoptionenTest>
{
};

} // namespace

// OK with a new offset while the disk fails: one box names the cause, and the dialog comes
// back with the user's offset. Cancelled there the label keeps its stored offset; confirmed
// again on a sound disk the offset is stored.
TEST_F(DruckoptionenPlatte, AFailedWriteIsOneMessageAndTheDialogComesBackWithTheValues)
{
    label->SetVersatzH(2);
    ASSERT_TRUE(label->Change(eDBChangeStd));
    QStringList boxen, versatz;
    // Opens the options once and answers all windows that appear. The options dialog is expected
    // twice and a message box in between; the length of versatz tells the two showings apart. With
    // nochmal the second showing is confirmed, otherwise cancelled.
    const auto optionen = [&](const PlattenFall *s, bool nochmal) {
        boxen.clear();
        versatz.clear();
        ModalAnswer antwort([&](TqvForm &f) {
            if (auto *form = qobject_cast<TLabelDruckoptionenQD4Form *>(&f)) {
                versatz << form->eVersatzh->text();
                if (versatz.size() == 1) {
                    form->eVersatzh->setText(QStringLiteral("-7"));
                    if (s) {
                        // The place and the code of the failure are set before it is switched on,
                        // and that happens only once the dialog is open. Reading the label for the
                        // dialog therefore still works, and the failure hits the save.
                        platte->stelle = s->stelle;
                        platte->fehler = s->code;
                        platte->voll = true;
                    }
                    form->btnOK->click();
                    return;
                }
                // The disk works again before the second answer, so a repeated OK can store the
                // offset.
                platte->voll = false;
                (nochmal ? form->btnOK : form->btnAbbrechen)->click();
                return;
            }
            boxen << qdtest::beschriftungen(f);
            // Message boxes name their closing button differently; the first name found is
            // clicked.
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            // A window with none of these buttons is cancelled, as Execute would otherwise wait
            // for ever.
            f.setModalResult(mrCancel);
        });
        TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
        const bool ok = c.Execute();
        platte->voll = false;
        return ok;
    };
    for (const PlattenFall &s : kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        // For each kind of failure Execute must end in false after the cancel, with one box that
        // gives the reason in the program's words and none of the engine's own texts.
        EXPECT_FALSE(optionen(&s, false));
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], s.grund)) << qPrintable(boxen[0]);
        EXPECT_TRUE(boxen[0].contains(QStringLiteral("Druckoptionen"))) << qPrintable(boxen[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(boxen[0]);
        // The first showing has the stored 2, the second the -7 typed before the failed save.
        EXPECT_EQ(versatz, (QStringList{QStringLiteral("2"), QStringLiteral("-7")}));
        EXPECT_EQ(neuGelesen().VersatzH(), 2);
        // The label in memory must be back at 2 as well, not just the table; otherwise the next
        // round would open with -7.
        EXPECT_EQ(label->VersatzH(), 2);
    }
    // The rounds above were all cancelled, so the stored offset is still 2 here. This time OK is
    // clicked again after the disk has recovered, and -7 arrives in the table.
    EXPECT_TRUE(optionen(&kPlattenFaelle[1], true));
    EXPECT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(versatz, (QStringList{QStringLiteral("2"), QStringLiteral("-7")}));
    EXPECT_EQ(neuGelesen().VersatzH(), -7);
}

// The printer line of the dialog names where a print goes, also when no printer is set up.
TEST_F(DruckoptionenTest, ThePrinterLineNamesWhereThePrintGoes)
{
    // Taken from the print service beforehand, so the test holds on a machine with a printer as
    // well as on one without.
    const QString aktuell = qdprint::oPrintSS().getAktPrinterName();
    QString gezeigt;
    ModalAnswer antwort([&](TqvForm &f) {
        auto &form = static_cast<TLabelDruckoptionenQD4Form &>(f);
        gezeigt = form.lDrucker->text();
        form.btnAbbrechen->click();
    });
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    c.Execute();
    EXPECT_EQ(gezeigt, aktuell.isEmpty() ? QStringLiteral("in PDF-Datei drucken") : aktuell);
}

// Esc asks "Setup speichern?" once an input changed: "Abbrechen" goes back to the options with
// the value, yes stores as OK, no cancels; without a change it cancels without asking.
TEST_F(DruckoptionenTest, EscapeAsksToSaveOnlyAfterAChange)
{
    // The key goes straight to the given window, so the result does not depend on which widget has
    // the focus.
    const auto esc = [](QWidget &w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    // The order counts: the round answered with "Nein" runs first and expects the untouched 0,
    // before the round with "Ja" stores -5.
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja);
        qdtest::Verlassen v;
        // One answer for each press of Esc: the first question is cancelled, the second decides
        // the outcome.
        v.antworten = {QStringLiteral("BitBtnAbbrechen"),
                       ja ? QStringLiteral("BitBtnJa") : QStringLiteral("BitBtnNein")};
        bool zurueck = false;
        ModalAnswer dialog([&](TqvForm &f) {
            // The handler also gets the question that Esc opens from within it. beantworte deals
            // with that window and returns true; only the options dialog goes on to the lines
            // below.
            if (v.beantworte(f))
                return;
            auto &o = static_cast<TLabelDruckoptionenQD4Form &>(f);
            o.eVersatzh->setText(QStringLiteral("-5"));
            esc(f);
            // Reached once the first question is closed: the dialog must still be open, without a
            // result and with the typed value.
            zurueck = f.isVisible() && f.ModalResult() == 0 &&
                      o.eVersatzh->text() == QStringLiteral("-5");
            esc(f);
        });
        TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
        EXPECT_EQ(c.Execute(), ja);
        EXPECT_TRUE(zurueck);
        EXPECT_EQ(neuGelesen().VersatzH(), ja ? -5 : 0);
        EXPECT_EQ(v.fragen, QStringList({QStringLiteral("Setup speichern?"),
                                         QStringLiteral("Setup speichern?")}));
    }
    // With no input changed, Esc closes the dialog directly. One call of the handler means that no
    // question appeared.
    ModalAnswer ohneAenderung([&](TqvForm &f) { esc(f); });
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    EXPECT_FALSE(c.Execute());
    EXPECT_EQ(ohneAenderung.calls, 1);
}

// "Druckereinstellungen" from the print options: a changed orientation is not dropped unasked.
// Escape or the close box ask; "Abbrechen" keeps the dialog with the new orientation, "Nein"
// drops it, "Ja" takes it over for the print; untouched the dialog closes at once.
TEST_F(DruckoptionenTest, PrinterSettingsAskBeforeAChangedOrientationIsDropped)
{
    for (const auto &fall : qdtest::kVerlassenFaelle) {
        SCOPED_TRACE(testing::Message() << (fall.aendern ? "gedreht " : "") << (fall.schliessbox ? "Schließbox " : "Esc ")
                                        << fall.antworten.join(',').toStdString());
        // Read anew in each round, because a round that takes the orientation over changes it in
        // the shared print service.
        const bool vorher = qdprint::oPrintSS().getAktPrinterHochQuer();
        qdtest::Verlassen v;
        v.antworten = fall.antworten;
        bool zu = false, offenGedreht = false, gezeigt = false;
        ModalAnswer antwort([&](TqvForm &f) {
            if (v.beantworte(f))
                return;
            if (auto *o = qobject_cast<TLabelDruckoptionenQD4Form *>(&f)) {
                // This click returns only when the printer dialog has been closed by a nested call
                // of this handler. The options are cancelled after that, which must not undo an
                // orientation already taken over.
                o->btnDruckereinstellungen->click();
                o->btnAbbrechen->click();
                return;
            }
            auto *d = qobject_cast<qdprint::TDruckerWahlForm *>(&f);
            ASSERT_TRUE(d) << f.metaObject()->className();
            gezeigt = true;
            // Picks the button that is not ticked, so the click is a real change whatever
            // orientation the printer starts with.
            QRadioButton *andere = d->rbHoch->isChecked() ? d->rbQuer : d->rbHoch;
            if (fall.aendern)
                QTest::mouseClick(andere, Qt::LeftButton, {}, QPoint(6, andere->height() / 2));
            zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            // After "Abbrechen" the dialog has to be open with the new orientation still ticked.
            // It is then left a second time, which uses up the next prepared answer.
            if (!zu && fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
                offenGedreht = andere->isChecked();
                zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            }
            // Closes a dialog that refused to go, so that the run can end; zu stays false and
            // fails the test below.
            if (!zu)
                d->btnAbbruch->click();
        });
        TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
        c.Execute();
        EXPECT_TRUE(gezeigt);
        EXPECT_TRUE(zu);
        // With a change there is one question for each prepared answer, without a change none at
        // all.
        EXPECT_EQ(v.fragen.size(), fall.aendern ? fall.antworten.size() : 0)
            << qPrintable(v.fragen.join('/'));
        if (fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen"))
            EXPECT_TRUE(offenGedreht);
        // The orientation the dialog took over, the one the next print uses.
        EXPECT_EQ(qdprint::oPrintSS().getAktPrinterHochQuer(), fall.uebernommen ? !vorher : vorher);
    }
}

// ---- test prints

namespace {

// Every word of a PDF with its left edge and top in mm.
struct PdfWort
{
    QString text;
    double x, y;
};

// Reads the word boxes that pdftotext writes with -bbox. They are in points of 1/72 inch, so 72
// points become 25.4 mm. Words come in the order of the tool's output, and a PDF without words
// gives an empty list.
std::vector<PdfWort> pdfWoerter(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<PdfWort> v;
    auto it = re.globalMatch(pdfText(pdf, QStringLiteral("-bbox")));
    while (it.hasNext()) {
        const auto m = it.next();
        v.push_back({m.captured(3), m.captured(1).toDouble() * 25.4 / 72,
                     m.captured(2).toDouble() * 25.4 / 72});
    }
    return v;
}

} // namespace

// Prints the nine digits into a PDF and measures them there. For a card of 90 by 140 mm on A4, the
// three columns stand at 0, (210 - 90) / 2 = 60 and 210 - 90 = 120 mm from the left digit.
TEST_F(DruckoptionenTest, SecondTestPrintPlacesTheAlignmentDigitsOnA4)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QString pdf = dir.file(QStringLiteral("test2.pdf"));
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    drucker.setPageSize(QPageSize(QPageSize::A4));
    drucker.setPageOrientation(QPageLayout::Portrait);
    drucker.setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
    qdprint::QPrinterGeraet geraet(drucker);
    qdprint::oPrintSS().drucker.setGeraet(&geraet);
    using qdlabel::Length;
    qdprint::oPrintSS().setPageParam(Length::fromMm(20), Length::fromMm(25), Length::fromMm(20),
                                     Length::fromMm(20), 1.2, Length::fromCm(21),
                                     Length::fromCm(29.7));

    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    c.TestDruck2(false);
    ASSERT_TRUE(QFile::exists(pdf));
    // The size was not set by the test: TestDruck2 takes it from the card of the label.
    EXPECT_DOUBLE_EQ(c.abreite.mm(), 90);
    EXPECT_DOUBLE_EQ(c.aHoehe.mm(), 140);
    // The test print leaves the service's margins at 0.
    EXPECT_EQ(qdprint::oPrintSS().DruckLRand.mm(), 0);
    EXPECT_EQ(qdprint::oPrintSS().DruckORand.mm(), 0);

    // The leftmost and topmost copy of each digit is its top-left corner.
    std::map<QString, QPointF> ecke;
    // The digits are printed four times each. Counting them proves that no copy is missing, while
    // the smallest x and the smallest y are gathered separately.
    std::map<QString, int> anzahl;
    for (const PdfWort &w : pdfWoerter(pdf)) {
        // Leaves out the legend and other text; only words of a single digit are positions.
        if (w.text.size() != 1 || !w.text[0].isDigit())
            continue;
        ++anzahl[w.text];
        auto [it, neu] = ecke.try_emplace(w.text, w.x, w.y);
        if (!neu)
            it->second = QPointF(std::min(it->second.x(), w.x), std::min(it->second.y(), w.y));
    }
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(anzahl[QString::number(d)], 4) << d;
    const QPointF e1 = ecke["1"], e2 = ecke["2"], e3 = ecke["3"];
    EXPECT_NEAR(e1.x(), 4, 0.5); // the printable area's left edge
    EXPECT_NEAR(e3.x() - e1.x(), 120, 0.3);
    // The middle column is half the free width from the left, and digits 1 and 2 have to stand on
    // the same height.
    EXPECT_NEAR(e2.x() - e1.x(), 60, 0.3);
    EXPECT_NEAR(e2.y(), e1.y(), 0.3);
    // Digits 7 to 9 stand at the bottom of the paper: 297 - 140 = 157 mm lower.
    EXPECT_NEAR(ecke["7"].y() - e1.y(), 157, 0.3);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Papierhöhe:297,0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Auflösung:1200#1200"))) << text.toStdString();
}

namespace {

// A picture page of 600 dpi: A4 with 4 mm margins.
std::unique_ptr<qdprint::BildGeraet> a4Bild(QSize seite = QSize(4772, 6820))
{
    // A4 at 600 dpi: 210 * 600 / 25.4 gives 4961 pixels and 297 * 600 / 25.4 gives 7016, while the
    // 4 mm margin comes to 94. The size of the printable area is a parameter so that a test can
    // ask for one that is easy to divide.
    return std::make_unique<qdprint::BildGeraet>(600, QSize(4961, 7016), QPoint(94, 94), seite);
}

// Pixels whose colour is clearly not grey (a coloured digit).
int farbigePixel(const QImage &b)
{
    // Looks at every second pixel in both directions, so the count is about a quarter of the real
    // one and good only for comparing with a threshold.
    int n = 0;
    for (int y = 0; y < b.height(); y += 2)
        for (int x = 0; x < b.width(); x += 2) {
            // The gap between the strongest and the weakest channel is 0 for grey; it has to
            // exceed 100, so faintly tinted pixels do not count.
            const QColor c = b.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                100)
                ++n;
        }
    return n;
}

} // namespace

TEST_F(DruckoptionenTest, OffsetShiftsEveryDigitAndBlackAndWhitePrintsNoColour)
{
    auto geraet = a4Bild();
    qdprint::oPrintSS().drucker.setGeraet(geraet.get());
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    // LabelPosPix works with these two sizes, and no test print has filled them yet.
    c.abreite = qdlabel::Length::fromMm(90);
    c.aHoehe = qdlabel::Length::fromMm(140);
    // 210 - 90 = 120 mm to the right of the left margin, counted from the printable area.
    const qdlabel::Length rand = qdprint::oPrintSS().getLeftMarginmm();
    // The paper of 4961 pixels is 210.02 mm wide: one pixel of leeway.
    EXPECT_NEAR(c.LabelPosPix(2, 0, rand, true, false), 120 * 600 / 25.4, 1);
    // The middle position is 60 mm, or about 1417 pixels, and the first one is exactly 0:
    // positions count from the printable area, not from the paper's edge.
    EXPECT_NEAR(c.LabelPosPix(1, 0, rand, true, false), 60 * 600 / 25.4, 1);
    EXPECT_EQ(c.LabelPosPix(0, 0, rand, true, false), 0);
    const int32_t rechts = c.LabelPosPix(2, 0, rand, true, false);
    label->SetVersatzH(-3);
    // The offset is in millimetres: 3 * 600 / 25.4 is 70.9, so -3 moves the digit 71 pixels to the
    // left.
    EXPECT_EQ(c.LabelPosPix(2, 0, rand, true, false), rechts - qdbase::rundeGerade(3 * 600 / 25.4));
    // With the last argument true the result is the given margin alone, 4 mm or 94 pixels. The
    // offset of -3 is still set here and has no influence.
    EXPECT_EQ(c.LabelPosPix(2, 0, qdlabel::Length::fromMm(4), true, true),
              qdbase::rundeGerade(4 * 600 / 25.4));
    label->SetVersatzH(0);

    c.TestDruck2(false);
    ASSERT_EQ(geraet->seiten.size(), 1u);
    EXPECT_GT(farbigePixel(geraet->seiten[0]), 50);
    // The same page in black and white. The device holds one page afterwards, not two, so
    // seiten[0] is the page of this second job.
    c.TestDruck2(true);
    ASSERT_EQ(geraet->seiten.size(), 1u);
    EXPECT_EQ(farbigePixel(geraet->seiten[0]), 0);

    // An e-mail label prints nothing.
    geraet->seiten.clear();
    // Changed in memory only; the test print looks at the label object itself. The pages were
    // cleared before, so an old one cannot be mistaken for a new print.
    label->setEMailTyp(2);
    c.TestDruck2(false);
    EXPECT_TRUE(geraet->seiten.empty());
}

TEST_F(DruckoptionenTest, FirstTestPrintDrawsNineLinesAndOrientationTurns)
{
    // The page is only 200 pixels wide, and its height of 6600 divides evenly by ten: the nine
    // lines are 660 pixels apart.
    auto geraet = a4Bild(QSize(200, 6600));
    qdprint::oPrintSS().drucker.setGeraet(geraet.get());
    const qdlabel::Length null;
    qdprint::oPrintSS().setPageParam(null, qdlabel::Length::fromMm(10), null, null, 1.2,
                                     qdlabel::Length::fromCm(21), qdlabel::Length::fromCm(29.7));
    // Read before the print, while the 10 mm top margin just set is in force; the expected lines
    // are shifted by it.
    const int32_t oben = qdprint::oPrintSS().getORandPix();
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    c.TestDruck1();
    ASSERT_EQ(geraet->seiten.size(), 1u);
    const QImage &b = geraet->seiten[0];
    // Collects all dark rows in one column in the middle of the page. As no row is merged with its
    // neighbour, a line thicker than one pixel or a tenth line would fail the comparison.
    std::vector<int> zeilen;
    for (int y = 0; y < b.height(); ++y)
        if (qGray(b.pixel(100, y)) < 128)
            zeilen.push_back(y);
    std::vector<int> erwartet;
    for (int i = 1; i <= 9; ++i)
        erwartet.push_back(660 * i + oben);
    EXPECT_EQ(zeilen, erwartet);

    // The orientation belongs to the printer (a PDF printer here).
    qdprint::oPrintSS().drucker.setGeraet(nullptr);
    qdprint::oPrintSS().drucker.setPdfDatei(dir.file(QStringLiteral("o.pdf")));
    // The starting value does not matter: the call overwrites it with the orientation the printer
    // has after the change.
    bool hoch = true;
    const bool vorher = qdprint::oPrintSS().getAktPrinterHochQuer();
    c.WechselOrientierung(hoch);
    EXPECT_EQ(hoch, !vorher);
    EXPECT_EQ(hinweise, QStringList{QStringLiteral(":Orientierung wurde gewechselt")});
    // The second change also puts the printer back to the orientation it had before the test.
    c.WechselOrientierung(hoch);
    EXPECT_EQ(hoch, vorher);
    qdprint::oPrintSS().drucker.setPdfDatei(QString());
}

// Without a printer the test prints ask for the PDF file as a print run does; a job that
// cannot begin is said.
TEST_F(DruckoptionenTest, TestPrintsAskForTheOutputFileAndSayWhenTheJobCannotBegin)
{
    // An empty list of printers makes the test independent of what is installed, and the test
    // prints have to ask for a file.
    qdbase::Seam<QStringList()>::Scoped ohneDrucker{qdprint::druckerNamen,
                                                    [] { return QStringList(); }};
    qdprint::oPrintSS().drucker.setPdfDatei(QString());
    const QString pdf1 = dir.file(QStringLiteral("test1.pdf"));
    const QString pdf2 = dir.file(QStringLiteral("test2.pdf"));
    // A file that cannot be written first: the printer serves the next job all the same.
    const QStringList dateien{QStringLiteral("/proc/qd-testdruck.pdf"), pdf1, pdf2};
    // Counts how often the file was asked for and picks the next path from the list at the same
    // time.
    int gewaehlt = 0;
    ModalAnswer antwort([&](TqvForm &f) {
        if (auto *w = qobject_cast<qdprint::TDruckerWahlForm *>(&f)) {
            w->ePdfDatei->setText(dateien.value(gewaehlt++));
            w->btnOK->click();
            return;
        }
        auto &form = static_cast<TLabelDruckoptionenQD4Form &>(f);
        form.btnTesten->click();
        // The first button is clicked twice: its first job gets the path that cannot be written,
        // the second writes test1.pdf. The button of the second test print then writes test2.pdf.
        for (const char *k : {"btnTest1", "btnTest1", "btnTest2"}) {
            auto *b = form.findChild<QPushButton *>(QLatin1String(k));
            ASSERT_NE(b, nullptr) << k;
            b->click();
        }
        form.btnAbbrechen->click();
    });
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    c.Execute();
    // The file is asked for again with each job, also after the failed one; a choice is not
    // remembered for the next print.
    EXPECT_EQ(gewaehlt, 3);
    EXPECT_TRUE(QFile::exists(pdf1));
    EXPECT_TRUE(QFile::exists(pdf2));
    EXPECT_EQ(hinweise, QStringList{QStringLiteral(
                            ":Der Testdruck konnte nicht begonnen werden: Die Datei "
                            "„/proc/qd-testdruck.pdf“ kann nicht geschrieben werden.")});
    // The chosen file was for the test print only.
    EXPECT_FALSE(qdprint::oPrintSS().drucker.ausgabeFestgelegt());
}

} // namespace druckoptionen_test

namespace druckoptionen_test {

// "Testen" leads to the test page, "Ausrichtung feststellen" to the legend; a click on a legend
// text ticks its alignment and goes back to "Allgemein"; "5 lila" itself selects nothing.
TEST_F(DruckoptionenTest, LegendClickTicksTheAlignmentAndReturnsToTheGeneralPage)
{
    TLabelDruckoptionenCtrl c(label.get(), false, 0, 0, true);
    TLabelDruckoptionenQD4Form form(nullptr, &c);
    TLabelDruckoptionenCtrlRec R;
    c.InitDatenRec(R);
    form.DatenInForm(R);
    // The form has to be shown, since klick insists that its target is visible and thereby also
    // checks that the right page is open.
    form.show();
    auto *seiten = form.findChild<QStackedWidget *>();
    ASSERT_NE(seiten, nullptr);
    // The page the form opens with is taken as "Allgemein"; the index is compared again after each
    // click on the legend.
    const int allgemein = seiten->currentIndex();
    auto klick = [&](const char *name) {
        auto *w = form.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->isVisible()) << name;
        // Sends press and release as a pair, because a button reacts only to both. On release no
        // button is held any more, as in a real click.
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    };
    // The digits run row by row from the top left: digit d belongs to column (d - 1) % 3 and row
    // (d - 1) / 3. So 3 is right and top (2, 0), and 7 is left and bottom (0, 2).
    const struct
    {
        const char *label;
        size_t h, v;
        bool waehlt;
    } faelle[] = {
        {"lNummer3", 2, 0, true},      {"lAusrichtung7", 0, 2, true}, {"lNummer5", 1, 1, false},
        {"lAusrichtung5", 1, 1, true}, {"lNummer9", 2, 2, true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.label);
        // Starts each row from top left, so that an alignment left over from the row before cannot
        // pass for the result of the click.
        form.rHoriz[0]->setChecked(true);
        form.rVert[0]->setChecked(true);
        seiten->setCurrentIndex(allgemein);
        klick("btnTesten");
        klick("btnAusrichtung");
        ASSERT_NE(seiten->currentIndex(), allgemein);
        klick(f.label);
        EXPECT_EQ(seiten->currentIndex() == allgemein, f.waehlt);
        // Without a selection the buttons stay at 0 and 0. The number of 5 therefore expects its
        // middle buttons unticked, while a row whose target is 0 finds it ticked in either case.
        EXPECT_EQ(form.rHoriz[f.h]->isChecked(), f.waehlt || f.h == 0);
        EXPECT_EQ(form.rVert[f.v]->isChecked(), f.waehlt || f.v == 0);
    }
    // Each number text is written in its colour.
    seiten->setCurrentIndex(4);
    auto *rot = form.findChild<QWidget *>(QStringLiteral("lNummer3"));
    ASSERT_NE(rot, nullptr);
    // Only strong red or blue is counted. The blended pixels at the edges of the letters fall
    // through both tests, so a single blue point would mean a wrong text colour.
    const QImage bild = rot->grab().toImage();
    int rotePunkte = 0, blauePunkte = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor p = bild.pixelColor(x, y);
            rotePunkte += p.red() > 200 && p.green() < 60 && p.blue() < 60;
            blauePunkte += p.blue() > 200 && p.red() < 60 && p.green() < 60;
        }
    EXPECT_GT(rotePunkte, 0);
    EXPECT_EQ(blauePunkte, 0);
}

} // namespace druckoptionen_test
