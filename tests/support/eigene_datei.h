#pragma once
// A new own data file laid out in the input-form editor as a user lays it out.
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "lists/EigDatenLogs.h"
#include "lists/EingabeEditor.h"
#include "projects/dbProjectTabelle.h"
#include "support/modal_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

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

// Binds an own data file to the label as the user does: the logbook dialog's "weitere
// Auswahlmöglichkeiten", "Qardisto- Datendatei erstellen oder auswählen", the file's row (the
// one istDie picks) and "Übernehmen". Any other window is closed, its class added to andere;
// fenster gets the classes of all windows shown. Whether the binding was taken.
inline bool bindeEigeneDateiImDialog(TdbProject &l,
                                     const std::function<bool(const QListWidgetItem &)> &istDie,
                                     QStringList *andere = nullptr, QStringList *fenster = nullptr)
{
    ModalAnswer antwort([&](TqvForm &f) {
        if (auto *z = dynamic_cast<TLogbuchZuordnungForm *>(&f)) {
            z->btnUmschaltung->click();
            z->btnQDLog->click();
            return;
        }
        if (auto *d = dynamic_cast<TEigDatenLogsForm *>(&f)) {
            for (int i = 0; i < d->DatList->count(); ++i)
                if (istDie(*d->DatList->item(i)))
                    d->DatList->setCurrentRow(i);
            d->btnAuswahlVx4->click();
            return;
        }
        if (andere)
            *andere << QString::fromLatin1(f.metaObject()->className());
        f.close();
    });
    const bool ok = oImportFkt->ZuordnungLogbuchLabel(nullptr, &l);
    if (fenster)
        *fenster = antwort.classes;
    return ok;
}

// The row of the own data file whose name begins with name.
inline std::function<bool(const QListWidgetItem &)> dateiMitNamen(const QString &name)
{
    return [name](const QListWidgetItem &i) { return i.text().startsWith(name); };
}

} // namespace qdtest
