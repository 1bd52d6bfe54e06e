#pragma once
// Leaving a form as a user does, through Escape or the window's close box, and answering the
// question it asks before input is dropped.
#include "support/modal_runner.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QStringList>

namespace qdtest {

class Verlassen
{
public:
    // The buttons pressed in the questions shown, in turn ("BitBtnJa", "BitBtnNein",
    // "BitBtnAbbrechen"); an empty list presses "Abbrechen".
    QStringList antworten;
    // The question of each message form shown.
    QStringList fragen;

    // For a ModalAnswer: answers f when it is a message form; true when it was one.
    bool beantworte(TqvForm &f)
    {
        if (!f.inherits("MessageDialogForm"))
            return false;
        const auto *frage = f.findChild<QLabel *>(QStringLiteral("Label2"));
        fragen << (frage ? frage->text() : beschriftungen(f));
        const QString knopf =
            antworten.isEmpty() ? QStringLiteral("BitBtnAbbrechen") : antworten.takeFirst();
        auto *b = f.findChild<QAbstractButton *>(knopf);
        if (b && b->isVisibleTo(&f))
            b->click();
        else
            f.setModalResult(2);
        return true;
    }

    // Escape on the focused control, or the window's close box; true when f is closed after it.
    static bool verlasse(TqvForm &f, bool schliessbox)
    {
        if (schliessbox) {
            // The close event a click on the close box sends; the window hides when it is taken.
            f.close();
        } else {
            sendKey(f, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        return !f.isVisible() || f.ModalResult() != 0;
    }
};

// The cases of leaving a form: untouched or changed, by Escape or the close box, with the answers
// given; `uebernommen` says whether the change must be kept afterwards.
struct VerlassenFall
{
    bool aendern, schliessbox;
    QStringList antworten;
    bool uebernommen;
};
inline const VerlassenFall kVerlassenFaelle[] = {
    {false, false, {}, false},
    {false, true, {}, false},
    {true, false, {"BitBtnAbbrechen", "BitBtnNein"}, false},
    {true, true, {"BitBtnAbbrechen", "BitBtnNein"}, false},
    {true, false, {"BitBtnJa"}, true},
    {true, true, {"BitBtnJa"}, true},
};

} // namespace qdtest
