/*
 * Shared pieces of the update windows: building and switching an item row, the title and leave
 * question, and the frame around a download run. A row must be built by baueUpdZeile before
 * zeigeUpdTeile touches it. A start click goes through updAbbruchKlick, which either begins a run
 * or sets doabbruch, the flag fortschrittZeile later passes on as the cancel request.
 */
#include "web/UpdateIntern.h"

#include "base/ProgrammFkt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace qdweb {

namespace {

// Doubles as the state of a run: updAbbruchKlick compares the button's text with its translation,
// so setting and comparing have to use the same string.
const QString kAbbrechen = QStringLiteral("Download &abbrechen");

} // namespace

void baueUpdZeile(TUpdZeile &z, QGridLayout *g, int reihe, const TUpdZeilenNamen &n,
                  const TUpdSpalten &spalten)
{
    QWidget *p = g->parentWidget();
    auto label = [p](const char *name, const QString &t) {
        auto *l = new QLabel(t, p);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    z.caption = label(n.caption, Sprachtext(QString::fromUtf8(n.text)));
    z.letzt = label(n.letzt, QString());
    z.akt = label(n.akt, QString());
    z.size = label(n.size, QString());
    z.size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    z.box = new QCheckBox(p);
    z.box->setObjectName(QLatin1String(n.box));
    const std::pair<QWidget *, int> teile[] = {{z.caption, spalten.caption},
                                               {z.letzt, spalten.letzt},
                                               {z.akt, spalten.akt},
                                               {z.size, spalten.size},
                                               {z.box, spalten.box}};
    // A column of -1 keeps a part out of the grid, but it still exists as a child of p, so code
    // that reads or writes the row finds no null pointer.
    for (const auto &[w, spalte] : teile) {
        if (spalte >= 0)
            g->addWidget(w, reihe, spalte);
        else
            w->hide();
    }
}

void zeigeUpdTeile(const TUpdZeile &z, bool an)
{
    for (QWidget *w : {static_cast<QWidget *>(z.caption), static_cast<QWidget *>(z.letzt),
                       static_cast<QWidget *>(z.akt), static_cast<QWidget *>(z.size),
                       static_cast<QWidget *>(z.box)})
        w->setVisible(an);
}

void updRot(QWidget *w, bool an)
{
    if (w)
        w->setStyleSheet(an ? QStringLiteral("color: red;") : QString());
}

QString updFensterTitel()
{
    return Sprachtext(QStringLiteral("Online-Update")) + QStringLiteral("     -") +
           Sprachtext(QStringLiteral("Aktuelle Programmversion:")) + QLatin1Char(' ') +
           TUpdateFkt::EigeneVersion();
}

bool updVerlassenFrage(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Escape &&
           TUpdateFkt::verlassenFrage()(Sprachtext(QStringLiteral("Updateverwaltung verlassen?")));
}

bool updAbbruchKlick(QPushButton *start, bool &doabbruch)
{
    // Whoever ends the run must give the button another text, or the next click counts as a
    // cancel.
    if (start->text() == Sprachtext(kAbbrechen)) {
        doabbruch = true;
        return true;
    }
    doabbruch = false;
    start->setText(Sprachtext(kAbbrechen));
    return false;
}

void updLadeOhneDateien(QWidget *aowner, const std::function<void()> &laden)
{
    // Reopening stands after the catch, so the files come back even when laden throws a
    // std::exception.
    TProgrammFkt::HauptwinEntferneAlleDateien(aowner);
    try {
        laden();
    } catch (const std::exception &e) {
        qWarning("update download ended by an exception: %s", e.what());
    }
    TProgrammFkt::HauptwinOeffneAlleDateien(aowner);
}

} // namespace qdweb
