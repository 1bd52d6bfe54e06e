#pragma once
// Answers the forms the code under test shows modally, without a real modal loop: while an
// object of ModalAnswer lives, every modal display hands the form to its action, which
// presses a control or a key; the form's modal result is then the display's result.
#include "ui/qvForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace qdtest {

// The texts of a form's labels that are not empty, each followed by "|".
inline QString beschriftungen(const QWidget &f)
{
    QString text;
    for (const QLabel *l : f.findChildren<QLabel *>())
        if (!l->text().isEmpty())
            text += l->text() + QLatin1Char('|');
    return text;
}

class ModalAnswer
{
public:
    using Action = std::function<void(TqvForm &)>;

    // maxCalls > 0 guards against a form the code shows again and again: one more display
    // fails the test and ends the program instead of hanging.
    explicit ModalAnswer(Action action, int maxCalls = 0) : m_action(std::move(action))
    {
        m_previous = TqvForm::setModalRunner([this, maxCalls](TqvForm &f) {
            ++calls;
            classes << QString::fromLatin1(f.metaObject()->className());
            if (maxCalls > 0 && calls > maxCalls) {
                ADD_FAILURE() << "more than " << maxCalls
                              << " modal displays: " << qPrintable(classes.join(QLatin1Char(',')));
                std::fprintf(stderr, "ModalAnswer: more than %d modal displays (%s)\n", maxCalls,
                             qPrintable(classes.join(QLatin1Char(','))));
                std::fflush(stderr);
                std::abort();
            }
            if (m_action)
                m_action(f);
            if (f.istModal() && f.isVisible())
                leftOpen = true;
            return f.ModalResult();
        });
    }
    ~ModalAnswer() { TqvForm::setModalRunner(std::move(m_previous)); }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    int calls = 0;
    QStringList classes;   // class of each form shown
    bool leftOpen = false; // an action did not close its form

private:
    Action m_action;
    TqvForm::ModalRunner m_previous;
};

// Clicks the button with that objectName (fails the test when there is none).
inline ModalAnswer::Action press(const QString &name, std::function<void(TqvForm &)> before = {})
{
    return [name, before](TqvForm &f) {
        if (before)
            before(f);
        auto *b = f.findChild<QAbstractButton *>(name);
        if (!b) {
            ADD_FAILURE() << "no button " << qPrintable(name) << " in "
                          << f.metaObject()->className();
            return;
        }
        b->click();
    };
}

// Sends a key to the form's focus widget (or the form), as a keyboard would.
inline void sendKey(TqvForm &f, int key)
{
    QWidget *target = f.focusWidget() ? f.focusWidget() : &f;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

inline ModalAnswer::Action key(int k, std::function<void(TqvForm &)> before = {})
{
    return [k, before](TqvForm &f) {
        if (before)
            before(f);
        sendKey(f, k);
    };
}

} // namespace qdtest
