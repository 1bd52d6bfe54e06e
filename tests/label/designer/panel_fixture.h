#pragma once
// The editor on the main window at 1600 x 1000, opened from the program's menu on a label
// bound to the program's own logbook, with what a user's hand does: tools, clicks, drags,
// keys, typing into the panel, saving, closing and opening again.
#include "label/formats/entwurf_fixture.h"

#include "base/DialogDienste.h"
#include "data/oSetups.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvTextfeld.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "shell/QardistoMain.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <numbers>

#include "label/designer/LabelFarbverlaufEing.h"
#include "label/elements/GetSBox.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/dbSymbol.h"
#include "support/modal_runner.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

namespace panel_test {

using namespace qdlabel;
using namespace qdtest;

class Panel : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        qdprojects::startProjecte();
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        // Bound to the program's own logbook, whose fields the placeholder list offers.
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.IstNichtLogbuch = 0;
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));
        oProjecte->setAktLabel(label->Gruppe(), label->Name());
        // The menu opens the editor on the current label; undo is switched on.
        ToSetupLabels lab = *oSetups->getLabels();
        lab.MEAbfrageBeiStart = 1;
        lab.MitUndo = true;
        oSetups->setLabels(lab);
        w = std::make_unique<THauptWin>();
        // As the program's start: the window's services (its message post) serve this window.
        HauptWin = w.get();
        w->InitHauptMenue();
        w->show();
        w->StartTimer->stop(); // no consent question 3 s after the start
        // A second after showing, the window fits its frame to the desktop; out of its
        // maximized state it does so once more, a moment later: a window larger than the
        // screen shows when that correction has come, and the size of a large screen set
        // afterwards stays.
        QElapsedTimer uhr;
        uhr.start();
        while (w->showtimer->isActive() && uhr.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(w->showtimer->isActive());
        if (w->isMaximized()) {
            w->setWindowState(Qt::WindowNoState);
            const QSize gross = w->screen()->virtualSize() + QSize(200, 200);
            w->resize(gross);
            while (w->size() == gross && uhr.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_NE(w->size(), gross) << "no correction of the frame";
        }
        w->resize(1600, 1000);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->size(), QSize(1600, 1000));
        QApplication::setActiveWindow(w.get());
        ASSERT_NO_FATAL_FAILURE(oeffne());
    }
    void TearDown() override
    {
        w.reset();
        qdprojects::stopProjecte();
        EntwurfTest::TearDown();
    }

    // Label > Bearbeiten.
    void oeffne()
    {
        w->Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
        ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
        ASSERT_NE(ed, nullptr) << meldungen.join(QLatin1Char('|')).toStdString();
        f = ed->QD4Ctrl->GetEditor();
        blatt = ed->QD4Ctrl->Blattcontainer();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(blatt, nullptr);
        QCoreApplication::processEvents();
    }
    // "Schließen" (saving after the question when asked), the start page, then Label >
    // Bearbeiten again.
    void schliesseUndOeffne()
    {
        f->btnende->click();
        QElapsedTimer uhr;
        uhr.start();
        while (w->LabelMaskeneditorCtrl && uhr.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(w->LabelMaskeneditorCtrl, nullptr);
        // The window takes the next click once its guard against double clicks ran out.
        while (w->timertoolbar->isActive() && uhr.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_NO_FATAL_FAILURE(oeffne());
    }

    QToolButton *werkzeug(int tag)
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                return b;
        return nullptr;
    }
    // The tool bar's "Speichern".
    void speichern()
    {
        auto *b = w->findChild<QToolButton *>(QStringLiteral("TBSpeichern"));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // A drawing tool of a drop-down: the group's button, then the entry.
    void waehleWerkzeug(int gruppe, int tag)
    {
        if (gruppe)
            werkzeug(gruppe)->click();
        QToolButton *b = werkzeug(tag);
        ASSERT_NE(b, nullptr) << tag;
        b->click();
    }
    void maus(QEvent::Type typ, QPoint p, Qt::MouseButtons knoepfe)
    {
        QWidget *z = f->BlattAnsicht;
        const Qt::MouseButton knopf = typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(typ, p, z->mapToGlobal(p), knopf, knoepfe, {});
        QApplication::sendEvent(z, &e);
    }
    void klick(QPoint p)
    {
        maus(QEvent::MouseButtonPress, p, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }
    void ziehe(QPoint a, QPoint b)
    {
        maus(QEvent::MouseButtonPress, a, Qt::LeftButton);
        maus(QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
        maus(QEvent::MouseMove, b, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, b, Qt::NoButton);
    }
    static void taste(int k, const QString &text, Qt::KeyboardModifiers m = {})
    {
        QWidget *z = QApplication::focusWidget();
        ASSERT_NE(z, nullptr);
        QKeyEvent d(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(z, &d);
        QKeyEvent u(QEvent::KeyRelease, k, m, text);
        QApplication::sendEvent(z, &u);
    }
    static void tippe(const QString &text)
    {
        for (QChar c : text) {
            int k = Qt::Key_A + (c.toUpper().unicode() - 'A');
            if (c.isDigit())
                k = Qt::Key_0 + c.digitValue();
            else if (c == QLatin1Char(','))
                k = Qt::Key_Comma;
            else if (c == QLatin1Char('-'))
                k = Qt::Key_Minus;
            else if (c.isSpace())
                k = Qt::Key_Space;
            taste(k, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    // The page of the panel that holds w, as its tab is clicked.
    void seiteVon(QWidget *feld)
    {
        for (int i = 0; i < f->Pages->count(); ++i)
            if (f->Pages->widget(i)->isAncestorOf(feld))
                f->Pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // Into the field, everything selected, the value typed over.
    void tippeIns(QWidget *feld, const QString &wert)
    {
        seiteVon(feld);
        feld->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), feld) << feld->objectName().toStdString();
        taste(Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
        tippe(wert);
    }
    void eingabe(QWidget *feld, const QString &wert)
    {
        ASSERT_NO_FATAL_FAILURE(tippeIns(feld, wert));
        taste(Qt::Key_Return, QStringLiteral("\r"));
    }
    static double zahl(TqvEdit *e)
    {
        double v = 0;
        e->GetValueX(v);
        return v;
    }
    QByteArray entwurf() { return LabelBlattFkt().EntwurfDaten(*blatt); }
    bool geaendertGezeigt() const { return !f->lGeandert->text().isEmpty(); }

    // A point of the sheet where the element paints.
    static QPoint trefferPunkt(TQvShape &e)
    {
        for (int32_t y = 0; y < e.Height(); ++y)
            for (int32_t x = 0; x < e.Width(); ++x)
                if (e.PointInShape(x, y))
                    return QPoint(e.Left() + x, e.Top() + y);
        ADD_FAILURE() << "the element paints nowhere";
        return QPoint(e.Left(), e.Top());
    }
    // A right click (press and release) on a point where the current element paints.
    void rechtsKlickAufAktelement()
    {
        TQvShape *e = blatt->Aktelement();
        ASSERT_NE(e, nullptr);
        const QPoint p = trefferPunkt(*e);
        QWidget *z = f->BlattAnsicht;
        QMouseEvent d(QEvent::MouseButtonPress, p, z->mapToGlobal(p), Qt::RightButton,
                      Qt::RightButton, {});
        QApplication::sendEvent(z, &d);
        QMouseEvent l(QEvent::MouseButtonRelease, p, z->mapToGlobal(p), Qt::RightButton,
                      Qt::NoButton, {});
        QApplication::sendEvent(z, &l);
    }
    // A polyline's points clicked one by one, the pointer moving between; the select tool
    // ends it.
    void klickePunkte(int n)
    {
        const QPoint punkte[] = {{300, 200}, {380, 270}, {440, 210}, {400, 180}};
        for (int i = 0; i < n; ++i) {
            maus(QEvent::MouseMove, punkte[i], Qt::NoButton);
            klick(punkte[i]);
        }
        maus(QEvent::MouseMove, QPoint(450, 300), Qt::NoButton);
        werkzeug(605)->click();
    }
    // A press on a row of the placeholder list, as the mouse gives it.
    void drueckeZeile(int i)
    {
        QListWidget *liste = f->PlatzhalterListe;
        ASSERT_NE(liste->item(i), nullptr);
        QWidget *vp = liste->viewport();
        const QPoint p = liste->visualItemRect(liste->item(i)).center();
        QMouseEvent d(QEvent::MouseButtonPress, p, vp->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &d);
        QMouseEvent l(QEvent::MouseButtonRelease, p, vp->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &l);
    }
    // The select tool and a click on the element.
    void waehle(TQvShape &e)
    {
        werkzeug(605)->click();
        klick(trefferPunkt(e));
        ASSERT_EQ(blatt->Aktelement(), &e);
    }
    // The only element of kind T on the sheet.
    template <class T> T *einziges()
    {
        T *g = nullptr;
        for (int32_t i = 0; i < blatt->Elemente.Count(); ++i)
            if (auto *e = dynamic_cast<T *>(blatt->Elemente.At(i))) {
                EXPECT_EQ(g, nullptr);
                g = e;
            }
        return g;
    }
    // A rectangle dragged out with its tool and chosen with the select tool.
    TqvRect *rechteck()
    {
        waehleWerkzeug(620, 622);
        ziehe(QPoint(300, 200), QPoint(420, 270));
        TqvRect *r = einziges<TqvRect>();
        if (r)
            waehle(*r);
        return r;
    }
    static double breite(const TQvShape &e) { return e.Rechts().mm() - e.Links().mm(); }
    static double hoehe(const TQvShape &e) { return e.Unten().mm() - e.Oben().mm(); }

    std::unique_ptr<THauptWin> w;
    TLabelMaskenEditorCtrl *ed = nullptr;
    TMaskenEditorqd4 *f = nullptr;
    TQvBlatt *blatt = nullptr;
};

} // namespace panel_test
