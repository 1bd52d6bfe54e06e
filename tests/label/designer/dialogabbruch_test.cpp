// The editor's dialogs as a user answers them: a cancel, Escape or OK without a change leaves
// the design, no undo step and no change mark; OK with a change is one undo step.
#include "label/designer/panel_fixture.h"

#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/MaskenOptionen.h"

#include <QMenu>

namespace dialogabbruch_test {

using namespace panel_test;
using namespace qdlabel;
using namespace qdtest;

enum class Antwort { Abbrechen, Escape, OkUnveraendert, OkGeaendert };

// One dialog: how the user opens it, its cancel and OK buttons, and a change in it.
struct Dialog
{
    const char *name;
    std::function<void(class DialogAbbruch &)> oeffne;
    const char *abbrechen, *ok;
    std::function<void(TqvForm &)> aendere;
};

class DialogAbbruch : public Panel
{
public:
    void menue(const char *name)
    {
        QAction *a = f->MainMenu1->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        QCoreApplication::processEvents();
    }
    // A right click on the current element, then the item of its pop-up menu.
    void popup(const char *eintrag)
    {
        ASSERT_NO_FATAL_FAILURE(rechtsKlickAufAktelement());
        ASSERT_TRUE(f->Objektpopup->isVisible());
        QAction *a = nullptr;
        for (QAction *x : f->Objektpopup->actions())
            if (x->text() == QString::fromUtf8(eintrag))
                a = x;
        ASSERT_NE(a, nullptr) << eintrag;
        f->Objektpopup->hide();
        a->trigger();
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w.get());
    }
    // The visible one of the panel's two buttons of that name.
    void panelKnopf(const char *name)
    {
        for (int i : {1, 2}) {
            auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name) + QString::number(i));
            if (b && !b->isHidden()) {
                seiteVon(b);
                b->click();
                return;
            }
        }
        FAIL() << "no visible " << name;
    }
    void knopf(const char *name)
    {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        seiteVon(b);
        b->click();
    }
    // What the user sees of the design: the elements and the sheet's grid.
    QByteArray stand()
    {
        return entwurf() + QByteArray::number(blatt->LabelBlatt.FGitter) + ':' +
               QByteArray::number(blatt->LabelBlatt.Gitterabstand);
    }
};

// A condition "Call leer" added on the page the dialog opened on.
void neueBedingung(TqvForm &f)
{
    auto &d = static_cast<TLabelMaskenOptionenFormVX4 &>(f);
    auto &s = d.seiten[size_t(d.pages->currentIndex())];
    s.btnNeu->click();
    s.Feld->setCurrentIndex(1);
    s.Op->setCurrentIndex(4);
    s.btnUebernahme->click();
}

const std::vector<Dialog> &abbruchDialoge()
{
    using D = DialogAbbruch;
    static const std::vector<Dialog> r = {
        {"popupOptionen", [](D &t) { t.popup("Optionen..."); }, "btnabbruchvx4", "btnendevx4",
         neueBedingung},
        {"menueOptionen", [](D &t) { t.menue("mmOptionen"); }, "btnabbruchvx4", "btnendevx4",
         neueBedingung},
        {"nurDrucken", [](D &t) { t.panelKnopf("btnoptionennur"); }, "btnabbruchvx4", "btnendevx4",
         neueBedingung},
        {"nichtDrucken", [](D &t) { t.panelKnopf("btnoptionennicht"); }, "btnabbruchvx4",
         "btnendevx4", neueBedingung},
        {"farbverlauf", [](D &t) { t.knopf("btnFarbeVoll"); }, "btnAbbrechen", "btnOK",
         [](TqvForm &f) {
             auto &d = static_cast<TLabelFarbverlaufEingForm &>(f);
             d.rfarbverlauf->click();
         }},
        // The grid is a view setting: no undo step for its change.
        {"gitter", [](D &t) { t.menue("mmExOptionen"); }, "btnAbbrechen", "btnOK", nullptr},
    };
    return r;
}

// Every dialog with every answer, on a filled rectangle whose line width was the last change
// saved.
TEST_F(DialogAbbruch, AbbruchLaesstKeinenSchritt)
{
    TqvRect *gefuellt = rechteck();
    ASSERT_NE(gefuellt, nullptr);
    // Filled: OK in the fill dialog of a transparent element fills it, which is a change.
    seiteVon(f->checkTransparent);
    if (f->checkTransparent->isChecked())
        f->checkTransparent->click();
    ASSERT_NE(gefuellt->Brush.Style, bsClear);
    const Antwort antworten[] = {Antwort::Abbrechen, Antwort::Escape, Antwort::OkUnveraendert,
                                 Antwort::OkGeaendert};
    int fall = 0;
    for (const Dialog &dlg : abbruchDialoge())
        for (Antwort a : antworten) {
            if (a == Antwort::OkGeaendert && !dlg.aendere)
                continue;
            SCOPED_TRACE(std::string(dlg.name) + " " + std::to_string(int(a)));
            TqvRect *r = einziges<TqvRect>();
            ASSERT_NE(r, nullptr);
            ASSERT_NO_FATAL_FAILURE(waehle(*r));
            const double linieVorher = r->Linienstaerke;
            const QString linie = QStringLiteral("0,%1").arg(2 + fall++ % 7);
            ASSERT_NO_FATAL_FAILURE(eingabe(f->eLinie, linie));
            ASSERT_NE(r->Linienstaerke, linieVorher);
            const double linieNeu = r->Linienstaerke;
            ASSERT_NO_FATAL_FAILURE(speichern());
            ASSERT_FALSE(geaendertGezeigt());
            const QByteArray vorher = stand();
            {
                ModalAnswer antwort(
                    [&](TqvForm &form) {
                        if (a == Antwort::Escape)
                            return sendKey(form, Qt::Key_Escape);
                        if (a == Antwort::OkGeaendert)
                            dlg.aendere(form);
                        const char *knopf = a == Antwort::Abbrechen ? dlg.abbrechen : dlg.ok;
                        auto *b = form.findChild<QAbstractButton *>(QLatin1String(knopf));
                        ASSERT_NE(b, nullptr) << knopf;
                        // An OK that waits for a change is left with the cancel button.
                        if (!b->isEnabled())
                            b = form.findChild<QAbstractButton *>(QLatin1String(dlg.abbrechen));
                        b->click();
                    },
                    3);
                ASSERT_NO_FATAL_FAILURE(dlg.oeffne(*this));
                ASSERT_EQ(antwort.calls, 1);
                EXPECT_FALSE(antwort.leftOpen);
            }
            QCoreApplication::processEvents();
            const QByteArray nachher = stand();
            if (a != Antwort::OkGeaendert) {
                EXPECT_EQ(nachher, vorher);
                EXPECT_FALSE(geaendertGezeigt());
                // One undo takes back the line width: no empty step lies between.
                f->btnundo->click();
                r = einziges<TqvRect>();
                ASSERT_NE(r, nullptr);
                EXPECT_DOUBLE_EQ(r->Linienstaerke, linieVorher);
                f->btnredo->click();
                EXPECT_DOUBLE_EQ(einziges<TqvRect>()->Linienstaerke, linieNeu);
                EXPECT_EQ(stand(), vorher);
                // Closing asks nothing.
                ModalAnswer frage([](TqvForm &d) { sendKey(d, Qt::Key_Escape); });
                ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
                EXPECT_EQ(frage.calls, 0);
            } else {
                ASSERT_NE(nachher, vorher);
                EXPECT_TRUE(geaendertGezeigt());
                f->btnundo->click();
                EXPECT_EQ(stand(), vorher) << "one undo step";
                EXPECT_FALSE(geaendertGezeigt());
                f->btnredo->click();
                EXPECT_EQ(stand(), nachher);
                f->btnundo->click();
            }
        }
}

} // namespace dialogabbruch_test

namespace dialogabbruch_test {

// The fill swatch with "Transparent" ticked shows the fill colour dimmed, never black; the
// colour stays with the sheet or element through edits and comes back when the box is
// unticked.
TEST_F(DialogAbbruch, FuellfarbeBleibtBeiTransparent)
{
    constexpr uint32_t kRot = 0x0000FF;
    const QColor rot(255, 0, 0);
    // Pixels of the swatch as painted: in the colour, and black.
    const auto zaehle = [&](int &farbig, int &schwarz, int &alle) {
        // As painted over the panel behind it.
        QWidget *s = f->PanelFarbeVoll;
        const QImage b = s->parentWidget()->grab(s->geometry()).toImage();
        farbig = schwarz = 0;
        alle = b.width() * b.height();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                farbig += QColor(b.pixel(x, y)) == rot;
                schwarz += QColor(b.pixel(x, y)) == Qt::black;
            }
    };
    const auto fuellung = [&]() -> std::pair<uint32_t, bool> {
        if (TQvShape *e = blatt->Aktelement())
            return {e->Brush.Color, e->Brush.Style == bsClear};
        return {blatt->aktbrush.color, blatt->aktbrush.style == bsClear};
    };
    for (const char *ziel : {"Blatt", "Rechteck", "Text"}) {
        SCOPED_TRACE(ziel);
        if (!qstrcmp(ziel, "Rechteck")) {
            ASSERT_NE(rechteck(), nullptr);
        } else if (!qstrcmp(ziel, "Text")) {
            waehleWerkzeug(610, 611);
            klick(QPoint(500, 200));
            tippe(QStringLiteral("CALL"));
            taste(Qt::Key_Return, QStringLiteral("\r"));
            ASSERT_NO_FATAL_FAILURE(waehle(*einziges<TQvLabel>()));
        } else {
            werkzeug(605)->click();
            klick(QPoint(5, 5));
            ASSERT_EQ(blatt->Aktelement(), nullptr);
        }
        seiteVon(f->checkTransparent);
        int farbig = 0, schwarz = 0, alle = 0;
        // The sheet starts without a fill; an element takes the sheet's, then loses it.
        if (!f->checkTransparent->isChecked())
            f->checkTransparent->click();
        ASSERT_TRUE(fuellung().second);
        zaehle(farbig, schwarz, alle);
        EXPECT_EQ(schwarz, 0) << "the transparent fill shows black";

        // Red as the fill: from the colour dialog, or the gradient dialog's solid colour.
        {
            auto dialog = FarbDialog().scoped([&](QWidget *, uint32_t &c) {
                c = kRot;
                return true;
            });
            ModalAnswer verlauf([](TqvForm &d) {
                auto &v = dynamic_cast<TLabelFarbverlaufEingForm &>(d);
                v.btnFarbeVoll->click();
                v.btnOK->click();
            });
            knopf("btnFarbeVoll");
        }
        // The window manager gives the main window back the keyboard after the dialog.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w.get());
        ASSERT_FALSE(f->checkTransparent->isChecked());
        ASSERT_EQ(fuellung(), std::make_pair(kRot, false));
        zaehle(farbig, schwarz, alle);
        EXPECT_EQ(farbig, alle);

        // Transparent: the colour is kept and shown dimmed, also through another edit.
        f->checkTransparent->click();
        EXPECT_EQ(fuellung(), std::make_pair(kRot, true));
        zaehle(farbig, schwarz, alle);
        EXPECT_GT(farbig, 0);
        EXPECT_LT(farbig, alle);
        EXPECT_EQ(schwarz, 0);
        // The line width, or for a text its font size.
        const bool linie = f->eLinie->isEnabled() && f->eLinie->isVisibleTo(f);
        ASSERT_NO_FATAL_FAILURE(eingabe(linie ? static_cast<QWidget *>(f->eLinie) : f->eSGroesse,
                                        linie ? QStringLiteral("0,4") : QStringLiteral("5")));
        EXPECT_EQ(fuellung(), std::make_pair(kRot, true));

        // Unticked: the red fill is back, in the design and in the swatch.
        seiteVon(f->checkTransparent);
        f->checkTransparent->click();
        EXPECT_EQ(fuellung(), std::make_pair(kRot, false));
        zaehle(farbig, schwarz, alle);
        EXPECT_EQ(farbig, alle);
    }
}

} // namespace dialogabbruch_test

namespace dialogabbruch_test {

// The colour dialogs of the panel's swatches, cancelled or confirmed with the colour they
// showed: the design, the undo steps and the change mark stay as they were; only a confirmed
// fill colour fills a transparent element.
TEST_F(DialogAbbruch, FarbwahlOhneAenderungLaesstKeinenSchritt)
{
    ASSERT_NE(rechteck(), nullptr);
    waehleWerkzeug(610, 611);
    klick(QPoint(500, 200));
    tippe(QStringLiteral("CALL"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    werkzeug(605)->click();
    struct Fall
    {
        const char *knopf;
        bool text, bestaetigt;
    } const faelle[] = {{"btnFarbeUmriss", false, false}, {"btnFarbeUmriss", false, true},
                        {"btnFarbeUmriss", true, false},  {"btnFarbeUmriss", true, true},
                        {"btnFarbeVoll", true, false},    {"btnFarbeVoll", true, true}};
    int n = 0;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.knopf) + (fall.text ? " Text " : " Rechteck ") +
                     std::to_string(fall.bestaetigt));
        TQvShape *e = fall.text ? static_cast<TQvShape *>(einziges<TQvLabel>())
                                : static_cast<TQvShape *>(einziges<TqvRect>());
        ASSERT_NE(e, nullptr);
        ASSERT_NO_FATAL_FAILURE(waehle(*e));
        // The last change saved: the text's size or the rectangle's line width.
        const auto wert = [&] {
            if (fall.text)
                return einziges<TQvLabel>()->Fontheight;
            return einziges<TqvRect>()->Linienstaerke;
        };
        const double wertVorher = wert();
        ASSERT_NO_FATAL_FAILURE(
            eingabe(fall.text ? f->eSGroesse : f->eLinie,
                    fall.text ? QString::number(5 + n++) : QStringLiteral("0,%1").arg(2 + n++)));
        ASSERT_NE(wert(), wertVorher);
        ASSERT_NO_FATAL_FAILURE(speichern());
        const QByteArray vorher = stand();
        int gefragt = 0;
        {
            auto dialog = FarbDialog().scoped([&](QWidget *, uint32_t &) {
                ++gefragt;
                return fall.bestaetigt;
            });
            knopf(fall.knopf);
        }
        EXPECT_EQ(gefragt, 1);
        if (fall.bestaetigt && !qstrcmp(fall.knopf, "btnFarbeVoll")) {
            // A fill colour confirmed fills the transparent text: one undo step.
            EXPECT_NE(einziges<TQvLabel>()->Brush.Style, bsClear);
            EXPECT_TRUE(geaendertGezeigt());
            f->btnundo->click();
            EXPECT_EQ(stand(), vorher);
            EXPECT_FALSE(geaendertGezeigt());
            continue;
        }
        EXPECT_EQ(stand(), vorher);
        EXPECT_FALSE(geaendertGezeigt());
        f->btnundo->click();
        EXPECT_DOUBLE_EQ(wert(), wertVorher) << "one undo takes back the last change";
        f->btnredo->click();
        EXPECT_EQ(stand(), vorher);
    }
}

} // namespace dialogabbruch_test
