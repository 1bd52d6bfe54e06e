#pragma once
// A new own data file laid out in the input-form editor as a user lays it out.
#include "lists/EingabeEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace qdtest {

// One input field per name below each other, each name typed into its field; saved with the
// editor's OK. The file's number.
inline int32_t eigeneDatei(const QString &name, const QStringList &felder)
{
    const auto taste = [](QWidget *w, int key, const QString &text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    };
    TEingabeEditor ed(nullptr);
    ed.NeuModus = true;
    ed.Ladeeingabe(0);
    ed.resize(600, 400);
    ed.show();
    for (int i = 0; i < felder.size(); ++i) {
        ed.btnFeld->click();
        const QPointF p(150, 20 + 30 * i);
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, ed.blatt->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(ed.blatt, &e);
        }
        // the new field is marked with its default name: erased and typed anew
        const QString vorgabe = ed.elemente().last().Text;
        for (int k = 0; k < vorgabe.size(); ++k)
            taste(&ed, Qt::Key_Backspace, QString());
        for (const QChar c : felder[i])
            taste(&ed, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, QString(c));
        EXPECT_EQ(ed.elemente().last().Text, felder[i]);
    }
    ed.eName->setText(name);
    ed.btnOKClick();
    EXPECT_EQ(ed.ModalResult(), 1);
    return ed.DateiNr;
}

} // namespace qdtest
