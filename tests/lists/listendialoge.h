#pragma once
// Answers every modal form of the list screens: a form whose class has an action gets it,
// message boxes are answered yes or no (notices closed) and their label texts noted.
#include "browse/qvBrow.h"
#include "lists/DatenListeForm.h"
#include "ui/qvForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <functional>

namespace qdtest {

class ListenDialoge
{
public:
    ListenDialoge()
    {
        alt = TqvForm::setModalRunner([this](TqvForm &f) -> int32_t {
            const QString k = QString::fromLatin1(f.metaObject()->className());
            klassen << k;
            if (aktionen.contains(k)) {
                aktionen[k](f);
                return f.ModalResult();
            }
            QString text;
            for (auto *l : f.findChildren<QLabel *>())
                if (!l->text().isEmpty())
                    text += l->text() + QLatin1Char('|');
            meldungen << text;
            auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"));
            auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"));
            if (ja && nein)
                (antwortJa ? ja : nein)->click();
            else
                f.setModalResult(1);
            return f.ModalResult();
        });
    }
    ~ListenDialoge() { TqvForm::setModalRunner(std::move(alt)); }
    ListenDialoge(const ListenDialoge &) = delete;
    ListenDialoge &operator=(const ListenDialoge &) = delete;

    QMap<QString, std::function<void(TqvForm &)>> aktionen;
    QStringList meldungen;
    QStringList klassen;
    bool antwortJa = true;

private:
    TqvForm::ModalRunner alt;
};

// The focus walk of a form shown active: the field first focused, then each control Tab moves
// to, by object name.
inline QStringList tabFolge(QWidget &form, QWidget *erstes, int schritte)
{
    QApplication::setActiveWindow(&form);
    erstes->setFocus(Qt::OtherFocusReason);
    QStringList r{erstes->objectName()};
    for (int i = 0; i < schritte; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f)
            break;
        QTest::keyClick(f, Qt::Key_Tab);
        r << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return r;
}

// The shown table of a list window and the column with the given caption.
inline QTableView *sichtbareTabelle(TDatenListeForm &l)
{
    for (QTableView *t : l.Brow->findChildren<QTableView *>())
        if (t->isVisible() && t->model())
            return t;
    return nullptr;
}

inline int spalteMitKopf(QTableView &t, const QString &kopf)
{
    for (int c = 0; c < t.model()->columnCount(); ++c)
        if (t.model()->headerData(c, Qt::Horizontal).toString().trimmed() == kopf)
            return c;
    return -1;
}

// Drags the right edge of a header section by the mouse to the given width; waehrend runs
// with the button still held, halfway.
inline void ziehePlatzBis(QHeaderView &h, int spalte, int breite,
                          const std::function<void()> &waehrend = {})
{
    QWidget *vp = h.viewport();
    const int y = h.height() / 2;
    const int x = h.sectionViewportPosition(spalte) + h.sectionSize(spalte) - 1;
    const int ziel = h.sectionViewportPosition(spalte) + breite - 1;
    auto maus = [&](QEvent::Type t, int px, Qt::MouseButtons b) {
        QMouseEvent e(t, QPointF(px, y), vp->mapToGlobal(QPointF(px, y)), Qt::LeftButton, b,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    maus(QEvent::MouseMove, x, Qt::NoButton);
    maus(QEvent::MouseButtonPress, x, Qt::LeftButton);
    maus(QEvent::MouseMove, (x + ziel) / 2, Qt::LeftButton);
    if (waehrend)
        waehrend();
    maus(QEvent::MouseMove, ziel, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, ziel, Qt::NoButton);
}

} // namespace qdtest
