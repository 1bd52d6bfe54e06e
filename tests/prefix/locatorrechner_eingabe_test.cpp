// Minutes and seconds typed into the locator calculator.
#include "ui/MeldungsFormen.h"
#include "ui/LocatorRechner.h"
#include "ui/LocatorRechnerForm.h"
#include "support/modal_runner.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>
#include <vector>

namespace locatorrechner_eingabe_test {

using qdtest::ModalAnswer;

namespace {

struct Hinweise
{
    Hinweise()
        : antwort([this](TqvForm &f) {
              if (auto *m = qobject_cast<MessageDialogForm *>(&f))
                  texte << m->Label2->text();
          })
    {
    }
    QStringList texte;
    ModalAnswer antwort;
};

void tippe(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

} // namespace

// A whole-number minute typed with a decimal comma is never read as 0 without a word.
TEST(LocatorRechnerEingabe, TypedMinuteWithACommaIsNotReadAsZero)
{
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    f.DatenInForm(TToolsKalklocCtrlRec{});
    for (TqvEdit *e : {f.esbmin1, f.eslsec1}) {
        SCOPED_TRACE(qPrintable(e->objectName()));
        Hinweise h;
        e->clear();
        tippe(e, QStringLiteral("61,0"));
        QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &raus);
        ASSERT_EQ(h.texte.size(), 1) << qPrintable(e->text());
        EXPECT_EQ(h.texte[0],
                  QStringLiteral("Minuten- und Sekundenangaben erfolgen im Bereich 0..60"));
    }
}

// A decimal comma typed into a whole-number degree field is refused with a note, and the rest
// of the number with it: "51,5" stays 51 instead of becoming 515. Backspace edits again.
TEST(LocatorRechnerEingabe, CommaInAWholeNumberFieldIsRefusedWithANote)
{
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    f.DatenInForm(TToolsKalklocCtrlRec{});
    for (TqvEdit *e : {f.esbgrad1, f.eslgrad2, f.esbmin1}) {
        SCOPED_TRACE(qPrintable(e->objectName()));
        e->clear();
        e->setToolTip(QString());
        tippe(e, QStringLiteral("51,5"));
        EXPECT_EQ(e->text(), QStringLiteral("51"));
        EXPECT_EQ(e->toolTip(), QStringLiteral("Nur ganze Zahlen, ohne Komma."));
        QKeyEvent zurueck(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(e, &zurueck);
        tippe(e, QStringLiteral("2"));
        EXPECT_EQ(e->text(), QStringLiteral("52"));
    }
}

// Tab walks each search group's latitude row, then its longitude row, then its button.
TEST(LocatorRechnerEingabe, TabRunsAlongTheLatitudeRowFirst)
{
    auto ctrl = TToolsKalklocCtrl::InitDirekt(nullptr);
    ctrl->ErstelleForm();
    TToolsKalklocForm &f = *ctrl->Form;
    const std::vector<std::vector<QWidget *>> gruppen = {
        {f.esbgrad1, f.esbmin1, f.esbsec1, f.eSBRicht1, f.eslgrad1, f.eslmin1, f.eslsec1,
         f.eSLRicht1, f.btnSuchen1},
        {f.esbgrad2, f.esbmin2, f.eSBRicht2, f.eslgrad2, f.eslmin2, f.eSLRicht2, f.btnSuchen2},
        {f.esbgrad3, f.eSBRicht3, f.eslgrad3, f.eSLRicht3, f.btnSuchen3}};
    for (const auto &reihe : gruppen) {
        for (size_t i = 0; i + 1 < reihe.size(); ++i) {
            SCOPED_TRACE(qPrintable(reihe[i]->objectName()));
            QWidget *n = reihe[i]->nextInFocusChain();
            while (n != reihe[i] && !(n->focusPolicy() & Qt::TabFocus))
                n = n->nextInFocusChain();
            EXPECT_EQ(n, reihe[i + 1]) << qPrintable(n->objectName());
        }
    }
}

} // namespace locatorrechner_eingabe_test
