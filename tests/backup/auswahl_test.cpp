// The choice dialog of picture buttons and the backup choice "Datensicherung".
#include "backup/AuswahlMitSchaltern.h"
#include "backup/BackupRestoreForm.h"
#include "backup/KlickLabel.h"
#include "backup/backupsetups.h"
#include "data/oSetups.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace backup_auswahl_test {

// Sends press and release straight to the widget, so its handlers have run when this returns, even
// one that ends the dialog. The release names the left button as its cause but lists no button as
// still held, as Qt does for a real click.
void klick(QWidget *w)
{
    const QPointF p(2, 2);
    QMouseEvent druck(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w, &los);
}

class Wahl : public qdtest::BackupSetups
{
protected:
    // The base class must come first, since setups and daten are used right after it. One mkpath
    // call creates both Backup and Backup/auto, the two folders the restore choices are expected
    // to offer.
    void SetUp() override
    {
        BackupSetups::SetUp();
        setups->Dirs.DirBackup = daten.path() + QStringLiteral("Backup/");
        setups->Extern.Programme.QardistoPfadDaten = daten.path();
        QDir().mkpath(daten.path() + QStringLiteral("Backup/auto"));
    }
};

// Each choice leads through two modal forms, and the answer callback runs once for each: first for
// the choice dialog, where it clicks, then for the wizard, where it reads title and folder and
// cancels. Choice 101 is made by its button, the others by their text.
TEST_F(Wahl, TextOfARowOpensItsWizard)
{
    const struct
    {
        int32_t wahl;
        bool perText;
        const char *titel;
        // nullptr skips the folder check; otherwise the text is appended to the path of daten.
        const char *ordnerNachStart; // the folder field after the start page
    } faelle[] = {
        {101, false, "Datensicherung bereitstellen (Backup)", nullptr},
        {102, true, "Datensicherung zurücksichern (Restore)", "Backup/"},
        {103, true, "Datensicherung zurücksichern (Restore)", "Backup/auto/"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.wahl);
        QString titel, ordner, ordnerTipp;
        // The start values differ on purpose: if the choice dialog never appeared, the height
        // check would fail instead of comparing two equal defaults.
        int32_t hoehe = -1, erwartet = 0;
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *w = qobject_cast<TAuswahlMitSchalternTemplateForm *>(&f)) {
                EXPECT_EQ(w->lCaption1->text(), "Datensicherung");
                EXPECT_EQ(w->lCaption2->text(), "Wählen Sie die Art der Datensicherung");
                hoehe = w->height();
                const auto s = [w](int v) { return w->Wert2ScreenX(v, false, eFontFaktorNo); };
                // Three rows of 80 and 10 to spare, each scaled for the screen: 250 at scale 1,
                // plus the caption and bottom panels.
                erwartet = 3 * s(80) + s(10) + w->panelCaptions->height() + w->panelUnten->height();
                // A picture is saved only when the environment names a folder for it; the checks
                // don't depend on it.
                if (fall.wahl == 101 && qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
                    w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                                   QStringLiteral("/backup_wahl.png"));
                const QString n = QString::number(fall.wahl);
                if (fall.perText)
                    klick(w->findChild<QWidget *>("lSchalter" + n));
                else
                    w->findChild<TqvBitBtn *>("btnSchalter" + n)->click();
                return;
            }
            // A reference cast throws if some other form appears, so an unexpected dialog can't be
            // taken for the wizard.
            auto &w = dynamic_cast<TBackupRestoreForm &>(f);
            titel = w.windowTitle();
            // The folder is read only after the start page has been left; the title was taken
            // before that.
            w.btnweiter->click();
            ordner = w.everzeichnis->text();
            ordnerTipp = w.everzeichnis->toolTip();
            w.btnabbruch->click();
        });
        TBackrestWahlCtrl c;
        c.Init(nullptr);
        // Execute returns the number of the choice even though the wizard was cancelled.
        EXPECT_EQ(c.Execute(), fall.wahl);
        // Exactly the choice dialog and the wizard; a message box in between would raise the
        // count.
        EXPECT_EQ(a.calls, 2);
        EXPECT_EQ(hoehe, erwartet);
        EXPECT_EQ(titel, fall.titel);
        if (fall.ordnerNachStart) {
            EXPECT_EQ(ordner, daten.path() + fall.ordnerNachStart);
            // a folder cut at the field's edge is named whole by its tool tip
            EXPECT_EQ(ordnerTipp, ordner);
        }
        EXPECT_FALSE(a.leftOpen);
    }
}

// The notice is modal too, so the callback is entered again while click() on a help button is
// still running. By the time click() returns, the notice has been counted and closed.
TEST_F(Wahl, HelpOfTheChoiceAndOfTheWizardGivesTheHelpNotice)
{
    int hinweise = 0;
    int nachWahl = -1, nachAssistent = -1;
    qdtest::ModalAnswer a([&](TqvForm &f) {
        if (auto *w = qobject_cast<TAuswahlMitSchalternTemplateForm *>(&f)) {
            w->btnHilfe->click();
            nachWahl = hinweise;
            w->findChild<TqvBitBtn *>("btnSchalter101")->click();
            return;
        }
        // Cast by pointer, since a third kind of form, the notice, has to fall through to the code
        // below.
        if (auto *w = dynamic_cast<TBackupRestoreForm *>(&f)) {
            w->btnhilfe->click();
            nachAssistent = hinweise;
            w->btnabbruch->click();
            return;
        }
        // The notice
        for (QLabel *l : f.findChildren<QLabel *>())
            if (l->text() == QStringLiteral("Für Qardisto ist keine Hilfe installiert."))
                ++hinweise;
        // Closed whether or not the text matched; a form left open would keep the click that
        // opened it from returning.
        f.close();
    });
    TBackrestWahlCtrl c;
    c.Init(nullptr);
    c.Execute();
    // Choice dialog, notice, wizard, notice. The counter runs on across both, hence 1 after the
    // first help button and 2 after the second.
    EXPECT_EQ(a.calls, 4);
    EXPECT_EQ(nachWahl, 1);
    EXPECT_EQ(nachAssistent, 2);
}

TEST_F(Wahl, EnterRunsTheFirstChoiceNeverTheHelp)
{
    int hilfen = 0;
    // Help requests are counted here instead of being carried out.
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t) { ++hilfen; });
    QString fokus;
    qdtest::ModalAnswer a([&](TqvForm &f) {
        if (qobject_cast<TAuswahlMitSchalternTemplateForm *>(&f)) {
            // Read before Return is sent, as that key ends the dialog. With no focus the name
            // stays empty, so the check below fails with a readable message instead of a crash.
            fokus = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            qdtest::sendKey(f, Qt::Key_Return);
            return;
        }
        dynamic_cast<TBackupRestoreForm &>(f).btnabbruch->click();
    });
    TBackrestWahlCtrl c;
    c.Init(nullptr);
    EXPECT_EQ(c.Execute(), 101);
    EXPECT_EQ(fokus, QStringLiteral("btnSchalter101"));
    EXPECT_EQ(hilfen, 0);
}

TEST_F(Wahl, CancelOpensNothing)
{
    // The cancel button and Escape must behave alike: result -1 and a single form, so no wizard
    // was opened. Each round has its own ModalAnswer and therefore its own count.
    for (const bool escape : {false, true}) {
        qdtest::ModalAnswer a([escape](TqvForm &f) {
            if (escape)
                qdtest::sendKey(f, Qt::Key_Escape);
            else
                f.findChild<TqvBitBtn *>("btnAbbrechen")->click();
        });
        TBackrestWahlCtrl c;
        c.Init(nullptr);
        EXPECT_EQ(c.Execute(), -1);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(a.classes, QStringList{"TAuswahlMitSchalternTemplateForm"});
    }
}

// A choice with a link under its text, a paragraph and a stand-alone link.
class MitLinks : public TAuswahlMitSchalternTemplateCtrl
{
public:
    // The second row asks for a height of 50, which the test looks up on panelZeile2. The
    // paragraph is long enough to wrap, so that its height check covers more than one line. The
    // links carry the numbers 7 and 8, which Execute is expected to return.
    void AddButtons() override
    {
        Form->AddSchalter(1, TqvBitBtnKind::bkGBackup, "Eins", 0, "mehr", 7, true, {}, {});
        Form->AddSchalter(2, TqvBitBtnKind::bkGRestore, "Zwei", 50, {}, 0, false, {}, {});
        Form->AddText("Ein Absatz mit etwas Text, der umbricht, weil er lang genug ist, um "
                      "mehr als eine Zeile zu füllen.");
        Form->AddLink("Verweis", 8);
    }
};

TEST_F(Wahl, LinksParagraphsAndHover)
{
    // An answer of -2 marks a label whose click must not end the dialog. The callback then
    // cancels, and the expected result is -1.
    const struct
    {
        const char *label;
        int32_t antwort;
    } faelle[] = {{"lLink7", 7}, {"lLink8", 8}, {"lSchalter2", -2}, {"lText", -2}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.label);
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto &w = dynamic_cast<TAuswahlMitSchalternTemplateForm &>(f);
            auto *absatz = w.findChild<qdbackup::KlickLabel *>("lText");
            ASSERT_NE(absatz, nullptr);
            EXPECT_EQ(absatz->tag, 10000);
            // The width left for the paragraph: 351 less a margin of 16 on both sides, 319 at
            // scale 1.
            const int breite = w.Wert2ScreenX(351, false, eFontFaktorNo) -
                               2 * w.Wert2ScreenX(16, false, eFontFaktorNo);
            QLabel probe(absatz->text());
            probe.setWordWrap(true);
            probe.setFont(absatz->font());
            // A separate label with the same text, font and wrapping supplies the height needed.
            // The dialog is expected to add 15 percent, so 60 becomes 69.
            EXPECT_EQ(absatz->height(), int(std::lround(probe.heightForWidth(breite) * 1.15)));
            EXPECT_EQ(absatz->parentWidget()->height(), absatz->height());
            EXPECT_EQ(w.findChild<QFrame *>("panelZeile2")->height(),
                      w.Wert2ScreenX(50, false, eFontFaktorNo));

            // Hover: the text of the button under the pointer, then nothing.
            auto *eins = w.findChild<QLabel *>("lSchalter1");
            auto *mehr = w.findChild<QLabel *>("lLink7");
            // The handler is called directly with the widget taken to be under the pointer. For a
            // button, the text beside it is marked; for a link, the link itself.
            w.panelAllgemeinMouseMove(w.findChild<QWidget *>("btnSchalter1"));
            EXPECT_TRUE(eins->font().bold() && eins->font().underline());
            w.panelAllgemeinMouseMove(mehr);
            EXPECT_FALSE(eins->font().bold());
            EXPECT_TRUE(mehr->font().bold());
            // The panel itself stands for a pointer over no control, which must clear the last
            // mark.
            w.panelAllgemeinMouseMove(w.panelAllgemein);
            EXPECT_FALSE(eins->font().bold());
            EXPECT_FALSE(mehr->font().underline());

            klick(w.findChild<QWidget *>(fall.label));
            // A click that answers has already hidden the dialog. For the others it must be
            // cancelled here, or Execute would not return.
            if (w.isVisible())
                w.btnAbbrechen->click(); // the click did not end the dialog
        });
        MitLinks c;
        c.Init(nullptr, "Eins", "Zwei", 0, 80);
        EXPECT_EQ(c.Execute(), fall.antwort == -2 ? -1 : fall.antwort);
    }
}

// The pointer over a choice's text or button marks that text, though the move travels on to the
// panels around it.
TEST_F(Wahl, ThePointerMarksTheChoiceItIsOver)
{
    // A negative x, as in the default point, means the middle of the widget. The move is sent with
    // no button held, as plain hovering.
    auto bewege = [](QWidget *w, QPointF p = QPointF(-1, -1)) {
        if (p.x() < 0)
            p = QPointF(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent m(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &m);
    };
    auto fett = [](QLabel *l) { return l->font().bold() && l->font().underline(); };
    int geprueft = 0;
    qdtest::ModalAnswer a([&](TqvForm &f) {
        auto &w = dynamic_cast<TAuswahlMitSchalternTemplateForm &>(f);
        // Made tall enough to leave an empty strip below the last row, which the final move aims
        // at. The pending events are processed first so that sizes are settled before positions
        // are worked out from them.
        w.resize(351, 360);
        QCoreApplication::processEvents();
        auto *text101 = w.findChild<QLabel *>("lSchalter101");
        auto *text102 = w.findChild<QLabel *>("lSchalter102");
        ASSERT_TRUE(text101 && text102);
        bewege(text102);
        EXPECT_TRUE(fett(text102));
        EXPECT_FALSE(fett(text101));
        bewege(w.findChild<QWidget *>("btnSchalter101"));
        EXPECT_TRUE(fett(text101));
        EXPECT_FALSE(fett(text102));
        // The strip below the last row holds no control.
        bewege(w.panelAllgemein, QPointF(4, w.panelAllgemein->height() - 3));
        EXPECT_FALSE(fett(text101) || fett(text102));
        // A failed ASSERT leaves only the callback, not the test. The count shows that the checks
        // were reached.
        ++geprueft;
        w.btnAbbrechen->click();
    });
    TBackrestWahlCtrl c;
    c.Init(nullptr);
    // The qualified call runs the base class's Execute alone, so only the choice dialog is shown
    // and no wizard can follow.
    EXPECT_EQ(c.TAuswahlMitSchalternTemplateCtrl::Execute(), -1);
    EXPECT_EQ(geprueft, 1);
}

// The picture buttons of the choice: framed at rest, raised under the pointer.
TEST_F(Wahl, PictureButtonsAreFramedAndAnswerTheHover)
{
    int geprueft = 0;
    qdtest::ModalAnswer a([&](TqvForm &f) {
        auto &w = dynamic_cast<TAuswahlMitSchalternTemplateForm &>(f);
        w.resize(351, 360);
        QCoreApplication::processEvents();
        for (const char *name : {"btnSchalter101", "btnSchalter102", "btnSchalter103"}) {
            SCOPED_TRACE(name);
            auto *b = w.findChild<TqvBitBtn *>(QLatin1String(name));
            ASSERT_NE(b, nullptr);
            // The picture at rest is the reference for the hover checks, so it is taken before any
            // enter event.
            const QImage ruhe = b->grab().toImage();
            const QColor hinten = b->parentWidget()->palette().color(QPalette::Window);
            // The frame: the bottom row differs from the row's colour along its middle half.
            int rand = 0;
            const int y = ruhe.height() - 1;
            // At a width of 40 this covers x from 10 to 29, 20 pixels in all. The check below asks
            // for at least 19, so one pixel may match the background.
            for (int x = ruhe.width() / 4; x < ruhe.width() * 3 / 4; ++x)
                if (ruhe.pixelColor(x, y) != hinten)
                    ++rand;
            EXPECT_GE(rand, ruhe.width() / 2 - 1);
            // The picture sits in the middle: its dark pixels centre on the button's centre.
            QRect bild;
            // Leaving out 3 pixels at each edge keeps the frame from counting as part of the
            // picture. The union of the dark pixels grows into the rectangle that encloses them.
            for (int py = 3; py < ruhe.height() - 3; ++py)
                for (int px = 3; px < ruhe.width() - 3; ++px)
                    if (qGray(ruhe.pixel(px, py)) < 100)
                        bild |= QRect(px, py, 1, 1);
            // An empty rectangle has no useful centre, so the position checks only make sense
            // after this one.
            ASSERT_FALSE(bild.isEmpty()) << "no picture";
            EXPECT_NEAR(bild.center().x(), ruhe.width() / 2, 3) << bild.x() << "," << bild.y();
            EXPECT_NEAR(bild.center().y(), ruhe.height() / 2, 3) << bild.x() << "," << bild.y();
            // The real pointer isn't moved; enter and leave are sent to the button directly, and
            // the two pictures are compared pixel by pixel.
            QEnterEvent rein(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
            QApplication::sendEvent(b, &rein);
            EXPECT_NE(b->grab().toImage(), ruhe) << "no change under the pointer";
            QEvent raus(QEvent::Leave);
            QApplication::sendEvent(b, &raus);
            // Leaving must bring back exactly the picture at rest, with no trace of the hover.
            EXPECT_EQ(b->grab().toImage(), ruhe);
            ++geprueft;
        }
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            w.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/datensicherung_wahl.png");
        w.btnAbbrechen->click();
    });
    TBackrestWahlCtrl c;
    c.Init(nullptr);
    c.TAuswahlMitSchalternTemplateCtrl::Execute();
    // All three buttons went through the whole loop; a check that broke off early would leave a
    // lower count.
    EXPECT_EQ(geprueft, 3);
}

} // namespace backup_auswahl_test
