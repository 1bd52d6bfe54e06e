/*
 * Drives the print-time text question of a label with real widgets. Two routes lead to the dialog:
 * some tests set up a TLabelDialogTextAbfrageCtrl and call Execute, the others call
 * AbfrageDialogText on a TQvLabel and check what becomes of its Caption. Either call blocks while
 * the dialog is open, so a ModalAnswer with the handler that operates the form has to exist
 * beforehand. Handlers reach the controls by object name and note what they see in locals, which
 * are checked after the call returns.
 */
#include "print/LabelDialogTextAbfrage.h"
#include "shell/QardistoMain.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvLabel.h"

#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QApplication>
#include <gtest/gtest.h>

namespace textabfrage_test {

using namespace qdlabel;
using qdtest::ModalAnswer;

namespace {

// ASSERT_NE needs a function returning void, so a missing edit line is reported with EXPECT_NE
// here.
TqvEdit *editZeile(TqvForm &f)
{
    auto *e = f.findChild<TqvEdit *>(QStringLiteral("eText"));
    EXPECT_NE(e, nullptr);
    return e;
}

TEST(TextAbfrage, ConfirmTakesTheEditedTextCloseMeansNotPrinted)
{
    TLabelDialogTextAbfrageCtrl ctrl;
    // The bytes are Latin-1, 0xFC for ü and 0xDF for ß. The literal is split because "e" is a hex
    // digit and would otherwise be read as part of the \xdf escape.
    ctrl.Init(nullptr,
              QByteArray("Gr\xfc\xdf"
                         "e"),
              nullptr);
    QString gezeigt;
    {
        ModalAnswer a(qdtest::press(QStringLiteral("btnOK"), [&](TqvForm &f) {
            gezeigt = editZeile(f)->text();
            editZeile(f)->setText(QStringLiteral("73 de Jürgen"));
        }));
        EXPECT_TRUE(ctrl.Execute());
        // Exactly one entry: confirming with OK brings up no second dialog.
        EXPECT_EQ(a.classes, QStringList{QStringLiteral("TLabelDialogTextAbfrageForm")});
    }
    EXPECT_EQ(gezeigt, QStringLiteral("Grüße"));
    EXPECT_EQ(ctrl.aText, QByteArray("73 de J\xfcrgen"));

    // The window's close button (asking first, answered "Nein") and "&nicht drucken" both answer
    // false and keep the text.
    for (bool schliessen : {true, false}) {
        ModalAnswer a([&](TqvForm &f) {
            // The handler also runs for the question that f.close() raises. That box has to be
            // recognised first, as it is answered by its own button and not through the edit line.
            if (f.inherits("MessageDialogForm")) {
                f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"))->click();
                return;
            }
            // Differs from the confirmed text, so an edit that slipped through would show up in
            // aText.
            editZeile(f)->setText(QStringLiteral("anders"));
            if (schliessen)
                f.close();
            else
                f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
        });
        EXPECT_FALSE(ctrl.Execute()) << schliessen;
        EXPECT_EQ(ctrl.aText, QByteArray("73 de J\xfcrgen"));
    }
}

TEST(TextAbfrage, FormLayoutAndTypingMakesOKTheDefault)
{
    TLabelDialogTextAbfrageCtrl ctrl;
    ctrl.Init(nullptr, "x", nullptr);
    ModalAnswer a([&](TqvForm &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("DialogText"));
        auto *ok = f.findChild<TqvBitBtn *>(QStringLiteral("btnOK"));
        auto *nicht = f.findChild<TqvBitBtn *>(QStringLiteral("btnAbbrechen"));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(nicht, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
        EXPECT_EQ(nicht->text(), QStringLiteral("&nicht drucken"));
        // Moves the default away from OK first; otherwise the check after the key press could pass
        // without the key having done anything.
        nicht->setDefault(true);
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(editZeile(f), &taste);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(nicht->isDefault());
        ok->click();
    });
    EXPECT_TRUE(ctrl.Execute());
}

// The whole dialog shows: every control inside the window, the edit line ending inside it, and
// "nicht drucken" taken by a click on the middle of its caption.
TEST(TextAbfrage, EverythingShowsAndNichtDruckenTakesAClick)
{
    installiereDienste();
    TQvDEtik zelle(nullptr, nullptr);
    zelle.DPix = 4;
    // The cell's list takes over the label; t is a plain pointer for use only while zelle lives.
    auto *t = static_cast<TQvLabel *>(zelle.Elemente.Add(std::make_unique<TQvLabel>(&zelle, 0, 0)));
    t->Caption = QStringLiteral("Gruß");
    t->DialogText = true;
    QStringList draussen;
    ModalAnswer a([&](TqvForm &f) {
        // Lets pending layout work finish before positions are measured.
        QCoreApplication::processEvents();
        for (QWidget *w : f.findChildren<QWidget *>())
            if (w->isVisibleTo(&f) && !w->isWindow() &&
                !f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())))
                draussen << w->objectName();
        auto *nicht = f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"));
        ASSERT_NE(nicht, nullptr);
        const QPoint mitte = nicht->mapTo(&f, nicht->rect().center());
        QWidget *ziel = f.childAt(mitte);
        // childAt gives the topmost child at that point, so a control covering the button fails
        // here, which a plain click() would not notice.
        ASSERT_EQ(ziel, nicht);
        const QPoint p = ziel->mapFrom(&f, mitte);
        QMouseEvent druck(QEvent::MouseButtonPress, p, ziel->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ziel, &druck);
        // A button fires on release after a press inside it, so both events are needed; the
        // release reports no button still held.
        QMouseEvent los(QEvent::MouseButtonRelease, p, ziel->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ziel, &los);
    });
    EXPECT_FALSE(t->AbfrageDialogText(nullptr));
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.leftOpen);
    EXPECT_EQ(draussen.join(QLatin1Char(',')).toStdString(), "");
    EXPECT_EQ(t->Caption, QStringLiteral("|"));
}

TEST(TextAbfrage, HelpButtonOpensTheDialogsTopic)
{
    TLabelDialogTextAbfrageCtrl ctrl;
    ctrl.Init(nullptr, "x", nullptr);
    QList<int32_t> themen;
    // Held in a variable so that the replacement stays in place while Execute runs.
    auto hilfe = TqvBitBtn::HilfeOeffnen.scoped([&](int32_t k) { themen << k; });
    ModalAnswer a([&](TqvForm &f) {
        f.findChild<QAbstractButton *>(QStringLiteral("btnHilfe"))->click();
        // Help leaves the dialog open, so a second click has to end it.
        f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
    });
    EXPECT_FALSE(ctrl.Execute());
    EXPECT_EQ(themen, QList<int32_t>{300010028});
}

TEST(TextAbfrage, TwoAskTextsGiveTwoDialogsInOrder)
{
    // The program's wiring installs the dialog.
    installiereDienste();
    TQvDEtik zelle(nullptr, nullptr);
    zelle.DPix = 4;
    auto *erster =
        static_cast<TQvLabel *>(zelle.Elemente.Add(std::make_unique<TQvLabel>(&zelle, 0, 0)));
    auto *zweiter =
        static_cast<TQvLabel *>(zelle.Elemente.Add(std::make_unique<TQvLabel>(&zelle, 0, 0)));
    erster->Caption = QStringLiteral("Name|");
    erster->DialogText = true;
    zweiter->Caption = QStringLiteral("Gruß");
    zweiter->DialogText = true;

    QStringList gezeigt;
    int n = 0;
    ModalAnswer a([&](TqvForm &f) {
        gezeigt << editZeile(f)->text();
        if (n++ == 0)
            f.findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
        else
            f.close();
    });
    // Questions come in list order, "Name" before "Gruß", each answered before the loop goes on.
    for (int i = 0; i < zelle.Elemente.Count(); ++i)
        if (auto *t = dynamic_cast<TQvLabel *>(zelle.Elemente.At(i)); t && t->DialogText)
            t->AbfrageDialogText(nullptr);
    EXPECT_EQ(a.calls, 2);
    // Two entries also show that closing an unedited dialog asks nothing, since a question would
    // have run the handler a third time.
    EXPECT_EQ(gezeigt, (QStringList{QStringLiteral("Name"), QStringLiteral("Gruß")}));
    // Confirmed unchanged: the text without its final "|"; closed: prints nothing.
    EXPECT_EQ(erster->Caption, QStringLiteral("Name"));
    EXPECT_EQ(zweiter->Caption, QStringLiteral("|"));
}

} // namespace

} // namespace textabfrage_test
