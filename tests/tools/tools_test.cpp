// The tool dialogs: privacy consent, one-line input, notes, insert question.
#include "shell/QardistoMain.h"
#include "tools/Datenschutz.h"
#include "tools/ToolsFkt.h"
#include "tools/ToolsMemo.h"
#include "tools/ToolsZeileEing.h"
#include "data/oSetups.h"
#include "platform/shell.h"
#include "print/EMailQSL.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "web/WebSS.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QTest>

namespace tools_test {

using qdtest::ModalAnswer;

// Reads a text file as lines without their line ends. A final line break leaves one empty last
// part, which is dropped: "neu\r\n" gives just "neu". A file that cannot be opened gives an empty
// list, the same as an empty file, so a test that needs the difference has to check for existence
// itself.
QStringList leseZeilen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l =
        QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Gives each test fresh settings and a data folder of its own by pointing the global oSetups at a
// local object. Tests set the stored values through setups before a dialog opens and read them
// back from it afterwards.
class Tools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vorher = oSetups;
        setups = std::make_unique<ToSetups>();
        oSetups = setups.get();
        setups->Dirs.DirDaten = ordner.path();
        // The names are joined without a separator, so path() has to end in one for "temp" to lie
        // inside the folder.
        QDir().mkpath(ordner.path() + QStringLiteral("temp"));
        setups->Dirs.DirTemp = ordner.path() + QStringLiteral("temp/");
        // The blanks and the slash are deliberate test data: the CFD mail test expects the file
        // name DL1ABC_P.CFD and the call DL1ABC/P in the subject, both without the blanks.
        setups->GlobCall_ = QStringLiteral(" DL1ABC/P ");
    }
    // The global pointer is put back before the members are destroyed, so it does not point at the
    // freed settings after the test.
    void TearDown() override { oSetups = vorher; }

    qdtest::ScratchDataFolder ordner;
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher = nullptr;
};

// --- Privacy consent

using Datenschutz = Tools;

// The alias gives these tests a suite name of their own while they use the Tools fixture
// unchanged. The argument of Datenschutz() tells the program start (true) from the menu (false).
TEST_F(Datenschutz, StoredConsentAsksOnlyFromTheMenu)
{
    setups->Weitere.DatenschutzNr = kDatenschutzZugestimmt;
    {
        // The button press is only prepared here. If the dialog opened after all it would be
        // answered, and the call counter would show it.
        ModalAnswer a(qdtest::press(QStringLiteral("btnStarten")));
        EXPECT_TRUE(oToolsFkt().Datenschutz(true));
        EXPECT_EQ(a.calls, 0);
    }
    ModalAnswer a({}); // closed without OK
    // From the menu the result tells whether the dialog was confirmed, not whether consent is
    // stored: it is false here although the marker is set.
    EXPECT_FALSE(oToolsFkt().Datenschutz(false));
    EXPECT_EQ(a.calls, 1);
}

TEST_F(Datenschutz, StartWithoutConsentStaysOpenAndStoresNothing)
{
    // None of these numbers may count as consent, so a stored value that is merely different from
    // zero is not enough to skip the dialog.
    for (int32_t nr : {0, 1804, 1806}) {
        setups->Weitere.DatenschutzNr = nr;
        setups->Extern.Web.https_alle = false;
        bool erklaerungGezeigt = false;
        // The same callback serves both windows. The cast fails for the notice, which is closed at
        // once; otherwise the form is the consent dialog.
        ModalAnswer a([&](TqvForm &f) {
            auto *d = qobject_cast<TDatenschutzForm *>(&f);
            if (!d) { // the notice
                f.close();
                return;
            }
            EXPECT_TRUE(d->pStartBtns->isVisibleTo(d));
            EXPECT_FALSE(d->pOKBtn->isVisibleTo(d));
            d->btnStarten->click();
            erklaerungGezeigt = d->pages->currentWidget() == d->tsErklaerung;
            EXPECT_FALSE(d->cZustimmung->isChecked());
        });
        EXPECT_FALSE(oToolsFkt().Datenschutz(true)) << nr;
        EXPECT_EQ(a.calls, 2) << "dialog and notice";
        // The refused start must not close the dialog, so it is still open when the callback is
        // done, and the call as a whole answers false.
        EXPECT_TRUE(a.leftOpen);
        EXPECT_TRUE(erklaerungGezeigt);
        EXPECT_EQ(setups->Weitere.DatenschutzNr, nr);
        EXPECT_FALSE(setups->Extern.Web.https_alle);
    }
}

TEST_F(Datenschutz, StatementShowsItsDateContentsAndTheRightToObject)
{
    setups->Weitere.DatenschutzNr = 0;
    QString text;
    ModalAnswer a([&](TqvForm &f) {
        // The notice, or another form, fails the cast and leaves the text already read untouched.
        if (auto *d = qobject_cast<TDatenschutzForm *>(&f))
            text = d->lErklaerung->text();
    });
    oToolsFkt().Datenschutz(true);
    const QStringList zeilen = text.split(QStringLiteral("\r\n"));
    // Stops here when there are fewer than two lines, because the next check reads index 1.
    ASSERT_GE(zeilen.size(), 2);
    EXPECT_EQ(zeilen[1], QStringLiteral("(Stand 17. Mai 2018)"));
    for (const char *art : {"Art. 12, 13 und 14", "Art. 21", "Art. 25"})
        EXPECT_TRUE(text.contains(QLatin1String(art))) << art;
    // The contents name the seven sections, which then follow in that order.
    const QStringList abschnitte = {
        QStringLiteral("1. Verantwortlicher und Aufsichtsbehörde"),
        QStringLiteral("2. Zwecke und Rechtsgrundlagen der Verarbeitung"),
        QStringLiteral("3. Kategorien von Empfängern"),
        QStringLiteral("4. Dauer der Speicherung"),
        QStringLiteral("5. Rechte der betroffenen Person"),
        QStringLiteral("6. Pflicht zur Bereitstellung der Daten"),
        QStringLiteral("7. Automatisierte Entscheidungen und Profiling")};
    const qsizetype inhalt = zeilen.indexOf(QStringLiteral("Inhalt"));
    ASSERT_GT(inhalt, 0);
    EXPECT_EQ(zeilen.mid(inhalt + 1, 7), abschnitte);
    // The first line after the contents. With "Inhalt" at index 10 the seven entries are 11 to 17
    // and the search starts at 18. Starting earlier would find the entries of the contents, which
    // have the same wording as the headings.
    qsizetype ab = inhalt + 8;
    for (const QString &t : abschnitte) {
        const qsizetype i = zeilen.indexOf(t, ab);
        // indexOf() gives -1 for a missing heading, which fails here since ab is at least 9. The
        // std::max below then keeps ab where it was, so the remaining headings are still searched
        // after the contents and not from the top.
        EXPECT_GT(i, ab - 1) << qPrintable(t);
        ab = std::max(ab, i + 1);
    }
    EXPECT_TRUE(zeilen.indexOf(QStringLiteral("Hinweis auf Ihr Widerspruchsrecht (Art. 21 DSGVO)"),
                               ab) > 0);
}

// Extras > Datenschutz: a tick is not dropped unasked. Escape or the close box ask; "Abbrechen"
// keeps the dialog with the tick, "Nein" drops it, "Ja" stores it; untouched it closes at once.
TEST_F(Datenschutz, EscapeOrTheCloseBoxAskBeforeATickIsDropped)
{
    for (const auto &fall : qdtest::kVerlassenFaelle) {
        SCOPED_TRACE(testing::Message() << (fall.aendern ? "Haken " : "") << (fall.schliessbox ? "Schließbox " : "Esc ")
                                        << fall.antworten.join(',').toStdString());
        setups->Weitere.DatenschutzNr = kDatenschutzZugestimmt;
        setups->Extern.Web.https_alle = false;
        // Holds the prepared answers of this case and gathers the questions that were asked, so
        // their number can be compared afterwards.
        qdtest::Verlassen v;
        v.antworten = fall.antworten;
        bool zu = false, offenMitHaken = false;
        ModalAnswer a([&](TqvForm &f) {
            // Leaving the dialog may open a question, which comes through this same callback. When
            // beantworte() has dealt with the form, there is nothing left to do for this call.
            if (v.beantworte(f))
                return;
            auto *d = qobject_cast<TDatenschutzForm *>(&f);
            ASSERT_TRUE(d);
            if (fall.aendern) {
                // The check box is clicked with the mouse, so the tab page it sits on has to be in
                // front first.
                for (int i = 0; i < d->pages->count(); ++i)
                    if (d->pages->widget(i)->isAncestorOf(d->cSSL))
                        d->pages->tabBar()->setCurrentIndex(i);
                // The click goes near the left edge, onto the box itself. The middle of the widget
                // may lie to the right of the caption, where a click does not toggle it.
                QTest::mouseClick(d->cSSL, Qt::LeftButton, {}, QPoint(6, d->cSSL->height() / 2));
                ASSERT_TRUE(d->cSSL->isChecked());
            }
            zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            // After "Abbrechen" the dialog is expected to be open still. The tick is looked at
            // now, and then the dialog is left a second time, which uses up the next prepared
            // answer.
            if (!zu && fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen")) {
                offenMitHaken = d->cSSL->isChecked();
                zu = qdtest::Verlassen::verlasse(f, fall.schliessbox);
            }
            // Ends a dialog that would not close, so that the test fails at the check of zu
            // instead of waiting in the modal loop.
            if (!zu)
                f.setModalResult(2);
        });
        EXPECT_EQ(oToolsFkt().Datenschutz(false), fall.uebernommen);
        EXPECT_TRUE(zu);
        // With a tick set, each prepared answer must have been used by one question; without a
        // change no question may appear at all.
        EXPECT_EQ(v.fragen.size(), fall.aendern ? fall.antworten.size() : 0)
            << qPrintable(v.fragen.join('/'));
        if (fall.antworten.value(0) == QLatin1String("BitBtnAbbrechen"))
            EXPECT_TRUE(offenMitHaken);
        EXPECT_EQ(setups->Extern.Web.https_alle, fall.uebernommen);
    }
}

TEST_F(Datenschutz, SelectAllTicksOptionsButNeverConsent)
{
    // Without consent: both options ticked, consent left alone, notice shown, nothing stored.
    setups->Weitere.DatenschutzNr = 0;
    setups->Extern.Web.https_alle = false;
    setups->Weitere.UpdatebereitInfo = false;
    bool geprueft = false;
    ModalAnswer a([&](TqvForm &f) {
        auto *d = qobject_cast<TDatenschutzForm *>(&f);
        if (!d) { // the notice
            f.close();
            return;
        }
        // The button sets both options and then tries to start. Without the consent the start is
        // refused, yet the ticks stay visible in the dialog while the settings keep their old
        // values.
        d->btnAlleStarten->click();
        EXPECT_TRUE(d->cSSL->isChecked());
        EXPECT_TRUE(d->cupdatebereitinfo->isChecked());
        EXPECT_FALSE(d->cZustimmung->isChecked());
        EXPECT_FALSE(d->pZustimmung->styleSheet().isEmpty()) << "red frame stays";
        EXPECT_EQ(d->pages->currentWidget(), d->tsErklaerung);
        // The checks inside the callback would pass unnoticed if it never ran for the dialog; this
        // flag proves that it did.
        geprueft = true;
    });
    EXPECT_FALSE(oToolsFkt().Datenschutz(true));
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(a.calls, 2) << "dialog and notice";
    EXPECT_TRUE(a.leftOpen);
    EXPECT_EQ(setups->Weitere.DatenschutzNr, 0);
    EXPECT_FALSE(setups->Extern.Web.https_alle);
    EXPECT_FALSE(setups->Weitere.UpdatebereitInfo);

    // With the consent ticked by the user the same button starts and stores everything.
    ModalAnswer b([&](TqvForm &f) {
        // The cast to a reference throws when the form is of another type, so an unexpected notice
        // would not go by silently.
        auto &d = dynamic_cast<TDatenschutzForm &>(f);
        d.cZustimmung->click();
        d.btnAlleStarten->click();
    });
    // The dialog opens again at start only because the refused attempt above left the stored
    // number at 0.
    EXPECT_TRUE(oToolsFkt().Datenschutz(true));
    EXPECT_EQ(b.calls, 1) << "no notice";
    EXPECT_EQ(setups->Weitere.DatenschutzNr, kDatenschutzZugestimmt);
    EXPECT_TRUE(setups->Extern.Web.https_alle);
    EXPECT_TRUE(setups->Weitere.UpdatebereitInfo);
}

TEST_F(Datenschutz, ConsentAtStartStoresBoxesAndMarker)
{
    // At start the stored choices are not shown: secure web on, update notice off.
    setups->Extern.Web.https_alle = false;
    // Both stored values are the opposite of what the dialog is expected to show, so a dialog that
    // loaded them would be noticed.
    setups->Weitere.UpdatebereitInfo = true;
    ModalAnswer a([](TqvForm &f) {
        auto &d = dynamic_cast<TDatenschutzForm &>(f);
        EXPECT_TRUE(d.cSSL->isChecked());
        EXPECT_FALSE(d.cupdatebereitinfo->isChecked());
        d.cZustimmung->click();
        d.btnStarten->click();
    });
    EXPECT_TRUE(oToolsFkt().Datenschutz(true));
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(setups->Weitere.DatenschutzNr, kDatenschutzZugestimmt);
    EXPECT_TRUE(setups->Extern.Web.https_alle);
    EXPECT_FALSE(setups->Weitere.UpdatebereitInfo);
}

// Opened from the menu, the consent panel and the start buttons are hidden. OK stores the marker
// nevertheless, so confirming here has the same effect on it as consenting at the start.
TEST_F(Datenschutz, MenuShowsStoredValuesAndOKStoresThem)
{
    setups->Extern.Web.https_alle = false;
    setups->Weitere.UpdatebereitInfo = true;
    ModalAnswer a([](TqvForm &f) {
        auto &d = dynamic_cast<TDatenschutzForm &>(f);
        EXPECT_FALSE(d.pZustimmung->isVisibleTo(&d));
        EXPECT_FALSE(d.pStartBtns->isVisibleTo(&d));
        EXPECT_FALSE(d.cSSL->isChecked());
        EXPECT_TRUE(d.cupdatebereitinfo->isChecked());
        d.cSSL->setChecked(true);
        d.cupdatebereitinfo->setChecked(false);
        d.btnOK->click();
    });
    EXPECT_TRUE(oToolsFkt().Datenschutz(false));
    EXPECT_TRUE(setups->Extern.Web.https_alle);
    EXPECT_FALSE(setups->Weitere.UpdatebereitInfo);
    EXPECT_EQ(setups->Weitere.DatenschutzNr, kDatenschutzZugestimmt);
}

// --- One-line input

using EingabeZeile = Tools;

TEST_F(EingabeZeile, DefaultsLimitAndHintLine)
{
    struct Fall
    {
        // 0 means no limit. With 8, the twelve characters entered below come back as "01234567".
        int32_t max;
        bool keyer;
        QString datei;
    } faelle[] = {{0, false, QString()}, {8, true, QStringLiteral("a@b.de")}};
    for (const Fall &c : faelle) {
        QString text = QStringLiteral("0123456789AB");
        ModalAnswer a([&](TqvForm &f) {
            auto &z = dynamic_cast<TToolsZeileEingForm &>(f);
            // Title and prompt are passed empty, so these are the texts the dialog fills in by
            // itself.
            EXPECT_EQ(z.windowTitle(), QStringLiteral("OVADEX"));
            EXPECT_EQ(z.lcaption->text(), QStringLiteral("Eingabe Text:"));
            EXPECT_EQ(z.btnEMailDatei->isVisibleTo(&z), !c.datei.isEmpty());
            EXPECT_EQ(z.lUntereingabe->text(),
                      c.keyer ? QStringLiteral("Betriebszeichen: - = Bindestrich | + = Ende")
                              : QString());
            // Emptied first, so that the result comes from the inserted text alone and not from
            // the text the caller passed in.
            z.eZeile->clear();
            z.eZeile->insert(QStringLiteral("0123456789AB"));
            z.btnOK->click();
        });
        EXPECT_TRUE(oToolsFkt().EingabeZeile(QString(), QString(), text, c.datei, c.keyer, 0, c.max,
                                             QString()));
        EXPECT_EQ(text, c.max ? QStringLiteral("01234567") : QStringLiteral("0123456789AB"));
    }
}

TEST_F(EingabeZeile, CallSignOfAnAddressPrompt)
{
    // The call sign is what follows the address wording, without the surrounding blanks. A prompt
    // without that wording gives an empty call sign.
    const std::pair<QString, QString> faelle[] = {
        {QStringLiteral("EMail-Adresse für  DL1XYZ "), QStringLiteral("DL1XYZ")},
        {QStringLiteral("Name:"), QString()},
    };
    for (const auto &[prompt, call] : faelle) {
        // The controller is used directly here because its record has to be read after Execute(),
        // which the call through oToolsFkt() does not hand out.
        TToolsZeileEingCtrl c;
        c.Init(nullptr, QStringLiteral("QSL-EMail"), prompt, QString(), QString(), 0, QString());
        ModalAnswer a(qdtest::press(QStringLiteral("btnAbbrechen")));
        EXPECT_FALSE(c.Execute());
        EXPECT_EQ(c.rec.CallFuerEMail_s, call) << qPrintable(prompt);
    }
}

// The address-file button hands the file to the desktop; when nothing opens it, the user is
// told, and the input stays open.
TEST_F(EingabeZeile, AnAddressFileNothingOpensIsReported)
{
    const QString datei = ordner.file(QStringLiteral("EMailQSLAdressen.txt"));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const bool oeffnet : {true, false}) {
        QList<QUrl> uebergeben;
        // The replacement notes the file and reports success or failure as the case demands, so
        // nothing is really opened. It refers to variables of this loop pass and therefore has to
        // be taken out again before the pass ends.
        qdplatform::shell::setUrlOpener([&](const QUrl &u) {
            uebergeben << u;
            return oeffnet;
        });
        QStringList meldungen;
        bool nachherOffen = false;
        ModalAnswer a([&](TqvForm &form) {
            if (auto *z = dynamic_cast<TToolsZeileEingForm *>(&form)) {
                z->btnEMailDatei->click();
                // A modal result of 0 means the dialog has not been ended. It has to be read
                // before the cancel button is clicked, which would change it.
                nachherOffen = z->ModalResult() == 0;
                z->btnAbbrechen->click();
                return;
            }
            // Any other form is the message. The texts of its labels are joined, so the search
            // below does not depend on which label holds the sentence, and the result 1 then
            // closes it.
            QString text;
            for (auto *l : form.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            meldungen << text;
            form.setModalResult(1);
        });
        QString text;
        oToolsFkt().EingabeZeile(QStringLiteral("QSL-EMail"),
                                 QStringLiteral("EMail-Adresse für DL1ABC"), text, datei, false,
                                 0, 0, QString());
        qdplatform::shell::setUrlOpener({});
        ASSERT_EQ(uebergeben.size(), 1);
        EXPECT_EQ(uebergeben[0].toLocalFile(), QFileInfo(datei).absoluteFilePath());
        EXPECT_TRUE(nachherOffen);
        if (oeffnet) {
            EXPECT_TRUE(meldungen.isEmpty());
        } else {
            ASSERT_EQ(meldungen.size(), 1);
            EXPECT_TRUE(meldungen[0].contains(QStringLiteral("konnte nicht geöffnet werden")))
                << meldungen[0].toStdString();
        }
    }
}

TEST_F(EingabeZeile, CancelKeepsTheCallersText)
{
    QString text = QStringLiteral("alt");
    // The function passed to press() does its work before the button is pressed, so the new text
    // is already in the field when the dialog is cancelled.
    ModalAnswer a(qdtest::press(QStringLiteral("btnAbbrechen"), [](TqvForm &f) {
        dynamic_cast<TToolsZeileEingForm &>(f).eZeile->setText(QStringLiteral("neu"));
    }));
    EXPECT_FALSE(oToolsFkt().EingabeZeile(QStringLiteral("T"), QStringLiteral("P"), text, QString(),
                                          false, 0, 0, QStringLiteral("liste")));
    EXPECT_EQ(text, QStringLiteral("alt"));
    // A cancelled input must not create the choice list either.
    EXPECT_FALSE(QFile::exists(ordner.file(QStringLiteral("liste.txt"))));
}

TEST_F(EingabeZeile, ChoiceListFileIsCreatedAndReadAgain)
{
    const QString datei = ordner.file(QStringLiteral("EMailQSL.txt"));
    // Two rounds on the same list: the first finds no file and creates it, the second has to offer
    // what the first one stored.
    for (const QString &eintrag : {QStringLiteral("a@b.de"), QStringLiteral("c@d.de")}) {
        QString text;
        QStringList angeboten;
        ModalAnswer a(qdtest::press(QStringLiteral("btnOK"), [&](TqvForm &f) {
            auto &z = dynamic_cast<TToolsZeileEingForm &>(f);
            angeboten = z.eZeile->Auswahl();
            z.eZeile->setText(eintrag);
        }));
        // The list is named without folder and extension: "EMailQSL" becomes EMailQSL.txt in the
        // data folder.
        EXPECT_TRUE(oToolsFkt().EingabeZeile(QString(), QString(), text, QString(), false, 0, 0,
                                             QStringLiteral("EMailQSL")));
        EXPECT_EQ(text, eintrag);
        if (eintrag.startsWith(QLatin1Char('c'))) {
            EXPECT_TRUE(angeboten.contains(QStringLiteral("a@b.de")));
        }
    }
    const QStringList l = leseZeilen(datei);
    EXPECT_TRUE(l.contains(QStringLiteral("a@b.de")));
    EXPECT_TRUE(l.contains(QStringLiteral("c@d.de")));
    EXPECT_EQ(l.indexOf(QStringLiteral("c@d.de")), 0) << "newest first";
}

// The e-mail QSL of print asks for a missing address through the one-line input once the
// tools are installed; a cancel gives no address.
TEST_F(EingabeZeile, InstalledToolsAnswerTheEMailAddressQuestionOfPrint)
{
    // The hook is emptied first, so the answers below can only come from what installiereDienste()
    // puts there.
    auto schutz = qdprint::EMailAdresseAbfrage().scoped({});
    installiereDienste();
    const QString datei = ordner.file(QStringLiteral("EMailQSLAdressen.txt"));
    const std::pair<QString, bool> faelle[] = {{QStringLiteral("btnOK"), true},
                                               {QStringLiteral("btnAbbrechen"), false}};
    for (const auto &[knopf, ok] : faelle) {
        QString titel, aufforderung;
        bool dateiKnopf = false;
        ModalAnswer a(qdtest::press(knopf, [&](TqvForm &f) {
            auto &z = dynamic_cast<TToolsZeileEingForm &>(f);
            titel = z.windowTitle();
            aufforderung = z.lcaption->text();
            dateiKnopf = z.btnEMailDatei->isVisibleTo(&z);
            z.eZeile->setText(QStringLiteral("dl1xyz@example.org"));
        }));
        // A new variable in each round: after a cancel it must still be empty, although an address
        // had been typed into the field.
        QString adresse;
        EXPECT_EQ(qdprint::EMailAdresseAbfrage()(QStringLiteral("DL1XYZ"), adresse, datei), ok);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(adresse, ok ? QStringLiteral("dl1xyz@example.org") : QString());
        EXPECT_EQ(titel, QStringLiteral("QSL-EMail"));
        EXPECT_TRUE(aufforderung.contains(QStringLiteral("DL1XYZ"))) << qPrintable(aufforderung);
        EXPECT_TRUE(dateiKnopf);
    }
}

// --- Notes

class Notizen : public Tools
{
protected:
    void SetUp() override
    {
        // The base comes first since it sets up the folder and the settings. After that, links are
        // only gathered in geoeffnet, and returning true makes the caller believe they were
        // opened.
        Tools::SetUp();
        urlOpener = [this](const QUrl &u) {
            geoeffnet << u;
            return true;
        };
        qdplatform::shell::setUrlOpener(urlOpener);
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it is taken out before the fixture is destroyed.
        qdplatform::shell::setUrlOpener({});
        Tools::TearDown();
    }
    QList<QUrl> geoeffnet;
    qdplatform::shell::UrlOpener urlOpener;
};

TEST_F(Notizen, PositionRoundTripsAndLinesComeBack)
{
    // All four numbers have to come back exactly. An error of one pixel when right and bottom are
    // turned into a size and back would show here.
    TPosition pos{100, 120, 899, 719};
    QStringList lines{QStringLiteral("eins"), QStringLiteral("zwei")};
    QString text;
    ModalAnswer a(qdtest::press(QStringLiteral("btnOK"), [](TqvForm &f) {
        auto &m = dynamic_cast<TToolsMemoForm &>(f);
        EXPECT_EQ(m.Memo->toPlainText(), QStringLiteral("eins\nzwei"));
        // appendPlainText() begins a new paragraph, which is why "drei" becomes a third entry of
        // the list and not a part of the second.
        m.Memo->appendPlainText(QStringLiteral("drei"));
    }));
    EXPECT_TRUE(oToolsFkt().EingabeMemo(QString(), &lines, text, QString(), true, true, true,
                                        QString(), &pos, QString()));
    EXPECT_EQ(lines, (QStringList{"eins", "zwei", "drei"}));
    EXPECT_EQ(text, QStringLiteral("eins\nzwei\ndrei"));
    EXPECT_EQ(pos.left, 100);
    EXPECT_EQ(pos.top, 120);
    EXPECT_EQ(pos.right, 899);
    EXPECT_EQ(pos.bottom, 719);

    // A position without a bottom leaves the form where it is, and still receives the bounds.
    TPosition leer{};
    ModalAnswer b(qdtest::press(QStringLiteral("btnAbbrechen")));
    // The bounds are handed back on a cancel too, and a null list of lines is accepted.
    EXPECT_FALSE(oToolsFkt().EingabeMemo(QString(), nullptr, text, QString(), false, false, false,
                                         QString(), &leer, QString()));
    EXPECT_GT(leer.bottom, leer.top);
    EXPECT_GT(leer.right, leer.left);
}

TEST_F(Notizen, OKWritesBackUnlessSavedUnderAnotherName)
{
    const QString original = ordner.writeFile(QStringLiteral("notiz.txt"), QByteArray("alt\n"));
    const QString anders = ordner.file(QStringLiteral("anders.txt"));
    // Stands in for the save dialog and names the other file, so no window opens. It stays in
    // force as long as fake exists.
    auto fake = oToolsMemoFkt().speicherDialog.scoped([&](const QString &, const QString &,
                                                          const QString &, const QString &,
                                                          const QString &) { return anders; });
    QString text;
    // OK alone writes the file back.
    {
        ModalAnswer a(qdtest::press(QStringLiteral("btnOK"), [](TqvForm &f) {
            // With the flags true, false, false the text is edited in RichEdit; the tests that
            // pass three times true use Memo.
            dynamic_cast<TToolsMemoForm &>(f).RichEdit->setPlainText(QStringLiteral("neu"));
        }));
        EXPECT_TRUE(oToolsFkt().EingabeMemo(QString(), nullptr, text, original, true, false, false,
                                            QString(), nullptr, QString()));
        EXPECT_EQ(leseZeilen(original), QStringList{QStringLiteral("neu")});
    }
    // After "save as", OK leaves the original alone.
    ModalAnswer a(qdtest::press(QStringLiteral("btnOK"), [](TqvForm &f) {
        // Three different texts show where each one goes: "gespeichert" to the new file, "danach"
        // only to the caller's variable, while the original keeps the "neu" of the first part.
        auto &m = dynamic_cast<TToolsMemoForm &>(f);
        m.RichEdit->setPlainText(QStringLiteral("gespeichert"));
        m.btnSpeichern->click();
        m.RichEdit->setPlainText(QStringLiteral("danach"));
    }));
    EXPECT_TRUE(oToolsFkt().EingabeMemo(QString(), nullptr, text, original, true, false, false,
                                        QString(), nullptr, QString()));
    EXPECT_EQ(leseZeilen(original), QStringList{QStringLiteral("neu")});
    EXPECT_EQ(leseZeilen(anders), QStringList{QStringLiteral("gespeichert")});
    EXPECT_EQ(text, QStringLiteral("danach"));
}

TEST_F(Notizen, CFDMailGoesToTempWithEncodedLinkAndOKWritesThere)
{
    const QString cfd = setups->DirTemp() + QStringLiteral("DL1ABC_P.CFD");
    int fragen = 0;
    ModalAnswer a([&](TqvForm &f) {
        // One callback answers all windows of the run: the notes, the address input opened by the
        // mail button, and the questions, which arrive in the last branch.
        if (auto *m = qobject_cast<TToolsMemoForm *>(&f)) {
            m->Memo->setPlainText(QStringLiteral("Zeile & mehr"));
            m->btnEMail->click();
            // Changed after the mail, so the check of the file proves that OK wrote to the same
            // temporary file again and did not leave the mailed text there.
            m->Memo->setPlainText(QStringLiteral("nach Mail"));
            m->btnOK->click();
        } else if (auto *z = qobject_cast<TToolsZeileEingForm *>(&f)) {
            EXPECT_EQ(z->eZeile->text(), QStringLiteral("x@y.de"));
            // The blank in the address is there to check the encoding: it has to appear as %20 in
            // the link.
            z->eZeile->setText(QStringLiteral("a b@c.de"));
            z->btnOK->click();
        } else {
            // First question yes (mail), second no (prepared link).
            ++fragen;
            f.setModalResult(fragen == 1 ? 6 : 7);
        }
    });
    QString text;
    EXPECT_TRUE(oToolsFkt().EingabeMemo(QStringLiteral("CFD-Datei"), nullptr, text, QString(), true,
                                        true, true, QStringLiteral("x@y.de"), nullptr, QString()));
    EXPECT_EQ(fragen, 2);
    EXPECT_EQ(leseZeilen(cfd), QStringList{QStringLiteral("nach Mail")});
    ASSERT_EQ(geoeffnet.size(), 1);
    // The default form of toString() would show encoded blanks as plain ones, so the fully encoded
    // form is needed for the comparisons below.
    const QString link = geoeffnet.first().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:a%20b@c.de?subject=Datei%20von%20DL1ABC"
                                               "%2FP")))
        << qPrintable(link);
    EXPECT_FALSE(link.contains(QLatin1Char(' ')));
    EXPECT_TRUE(link.contains(QStringLiteral("DL1ABC_P.CFD")));
}

TEST_F(Notizen, RelativeAttachmentIsMadeAbsolute)
{
    const QString alt = QDir::currentPath();
    QDir::setCurrent(ordner.path());
    // Read back from the system and not taken from ordner, because the spelling can differ, for
    // example through a symbolic link. The expected paths are built from this one.
    const QString aktuell = QDir::currentPath();
    QStringList anhaenge;
    // Replaces the start of the mail program and notes the argument after "--attach". value()
    // gives an empty string when nothing follows, where an index access would run past the end.
    auto starter = TWebSS::mailStarter().scoped([&](const QString &, const QStringList &args) {
        const int i = args.indexOf(QStringLiteral("--attach"));
        if (i >= 0)
            anhaenge << args.value(i + 1);
        return true;
    });
    ordner.writeFile(QStringLiteral("n.CFD"), "x\n");
    ModalAnswer a([](TqvForm &f) {
        if (auto *z = qobject_cast<TToolsZeileEingForm *>(&f))
            z->btnOK->click();
        else
            f.close(); // the mail layer's notice
    });
    oToolsMemoFkt().SendeEMailMitAnhang(QStringLiteral("n.CFD"), QStringLiteral("a@b.de"), false);
    // The path that is already absolute has to arrive unchanged and must not get the folder put in
    // front a second time.
    oToolsMemoFkt().SendeEMailMitAnhang(aktuell + QStringLiteral("/n.CFD"),
                                        QStringLiteral("a@b.de"), false);
    // The working folder belongs to the whole process, so it is restored before the ASSERT, which
    // leaves the test at once when it fails.
    QDir::setCurrent(alt);
    ASSERT_EQ(anhaenge.size(), 2);
    EXPECT_EQ(anhaenge[0], aktuell + QStringLiteral("/n.CFD"));
    EXPECT_EQ(anhaenge[1], aktuell + QStringLiteral("/n.CFD"));
}

// --- Insert question

TEST(FrageEinfuegen, EachButtonItsCodeAndEscapeIsIgnored)
{
    // The number in the button's name is also the answer: BitBtn3 has to give 3.
    for (int i = 1; i <= 7; ++i) {
        ModalAnswer a(qdtest::press(QStringLiteral("BitBtn%1").arg(i)));
        EXPECT_EQ(oToolsFkt().FrageEinfuegen(QStringLiteral("DL1ABC 20m")), i);
    }
    ModalAnswer a(qdtest::key(Qt::Key_Escape));
    // 0 is none of the seven button codes, so the caller can tell a missing answer from a choice.
    EXPECT_EQ(oToolsFkt().FrageEinfuegen(QStringLiteral("DL1ABC")), 0);
    EXPECT_TRUE(a.leftOpen);
}

// Closing the window (Alt+F4) is no answer: before, it came back as 2, "alle überschreiben".
TEST(FrageEinfuegen, ClosingTheWindowAnswersNothing)
{
    // Starts as true so that the check also fails if the callback never runs. close() gives false
    // when the window refuses to close.
    bool geschlossen = true;
    ModalAnswer a([&](TqvForm &f) { geschlossen = f.close(); });
    EXPECT_EQ(oToolsFkt().FrageEinfuegen(QStringLiteral("DL1ABC")), 0);
    EXPECT_FALSE(geschlossen);
    EXPECT_TRUE(a.leftOpen);
}

// --- Locator calculator

TEST(Kalkloc, CancelGivesNothingAndHoldsNoController)
{
    ModalAnswer a(qdtest::press(QStringLiteral("btnEndevx4")));
    EXPECT_TRUE(oToolsFkt().ZeigeKalkloc().isEmpty());
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.classes, QStringList{QStringLiteral("TToolsKalklocForm")});
    // The controller must be gone once the call has returned, on the cancel path as well.
    EXPECT_FALSE(oToolsFkt().ToolsKalklocCtrl);
}

} // namespace tools_test
