// The editor's commands as a user gives them, through the menus, the pop-up menus, the keys and
// the panel's buttons, on every kind of element they apply to. Each cell: after the command the
// panel shows the marked element as it is; the next panel edit changes only the field edited;
// undo gives back exactly the design before, redo exactly the one after; saved, closed and
// opened again, the design is the same.
#include "label/designer/panel_fixture.h"

#include "label/elements/QvMark.h"

#include <QMenu>
#include <QMenuBar>

namespace befehlsmatrix_test {

using namespace panel_test;
using namespace qdlabel;
using namespace qdtest;

// How an element kind comes onto the sheet: its tool and dragged out (0), so many points
// clicked (> 0), clicked and a word typed (-1), a field of the placeholder list picked and the
// sheet clicked (-2), dragged out and a word typed into the memo (-3), a picture file chosen
// and the sheet clicked (-4), an arc given its two angles in the panel (-5), a symbol of the
// library picked, confirmed with Return and the sheet clicked (-6).
struct Sorte
{
    const char *name;
    int werkzeug, punkte;
};

const Sorte kSorten[] = {
    {"Text", 611, -1},          {"Abfragetext", 612, -1}, {"Platzhalter", 0, -2},
    {"Textfeld", 614, -3},      {"TextAmKreis", 613, 0},  {"Rechteck", 622, 0},
    {"RundesRechteck", 626, 0}, {"Kreis", 624, 0},        {"Kreisbogen", 627, -5},
    {"Welle", 628, 0},          {"Spule", 630, 0},        {"Linie", 621, 0},
    {"Polylinie", 623, 3},      {"Polygon", 625, 3},      {"Bild", 661, -4},
    {"Symbol", 641, -6},
};

class Befehlsmatrix;

// The measures the next edit is checked against.
struct Masse
{
    double l, o, b, h, linie;
    bool klar;
    TPenStyle stil;
};

Masse masseVon(const TQvShape &e)
{
    return {e.Links().mm(),
            e.Oben().mm(),
            e.Rechts().mm() - e.Links().mm(),
            e.Unten().mm() - e.Oben().mm(),
            e.Linienstaerke,
            e.Brush.Style == bsClear,
            e.Pen.Style};
}

constexpr double kMm = 0.011;

// One command: what the user does, on the element chosen with the select tool beside a second
// element drawn before it.
struct Befehl
{
    const char *name;
    std::function<void(Befehlsmatrix &)> tue;
    // The undo steps it stores.
    int schritte = 1;
};

class Befehlsmatrix : public Panel, public ::testing::WithParamInterface<const char *>
{
public:
    // A main-menu item, by its name or its caption, chosen.
    void menue(const char *name)
    {
        QAction *a = nullptr;
        for (QAction *x : f->MainMenu1->findChildren<QAction *>())
            if (x->objectName() == QLatin1String(name) || x->text() == QString::fromUtf8(name))
                a = x;
        ASSERT_NE(a, nullptr) << name;
        // A command the menu does not offer for the element does not apply to its kind.
        if (!a->isEnabled()) {
            nichtAnwendbar = true;
            return;
        }
        a->trigger();
        QCoreApplication::processEvents();
    }
    // A right click on the element, then the item of the pop-up menu that opened.
    void popup(const char *eintrag)
    {
        const bool platzhalter = dynamic_cast<TQvPlatzhalter *>(blatt->Aktelement());
        ASSERT_NO_FATAL_FAILURE(rechtsKlickAufAktelement());
        QMenu *m = platzhalter ? f->PlatzhPopup : f->Objektpopup;
        ASSERT_TRUE(m->isVisible());
        QAction *a = nullptr;
        for (QAction *x : m->actions())
            if (x->text() == QString::fromUtf8(eintrag))
                a = x;
        ASSERT_NE(a, nullptr) << eintrag;
        m->hide();
        a->trigger();
        // The window manager gives the main window back the keyboard once the menu closed;
        // the test screen has none.
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w.get());
    }
    void tasteAufBlatt(int k)
    {
        f->BlattAnsicht->setFocus();
        taste(k, QString());
    }
    // Shift and a click on the other element: both form a multi-selection.
    void umschaltKlickAufNachbar() { umschaltKlick(*nachbar()); }
    void umschaltKlick(TQvShape &e)
    {
        const QPoint p = trefferPunkt(e);
        QWidget *z = f->BlattAnsicht;
        QMouseEvent d(QEvent::MouseButtonPress, p, z->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(z, &d);
        QMouseEvent l(QEvent::MouseButtonRelease, p, z->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, Qt::ShiftModifier);
        QApplication::sendEvent(z, &l);
        ASSERT_NE(blatt->Markierung(), nullptr);
    }
    void ausrichten(int wie)
    {
        auto *b = f->Pages->findChild<QToolButton *>(QStringLiteral("eausrichtung%1").arg(wie));
        ASSERT_NE(b, nullptr);
        seiteVon(b);
        ASSERT_TRUE(b->isVisible());
        b->click();
    }
    TQvShape *nachbar() { return blatt->Elemente.At(0); }
    void klickAuf(TQvShape &e) { klick(trefferPunkt(e)); }

protected:
    const Sorte &sorte() const
    {
        for (const Sorte &s : kSorten)
            if (!qstrcmp(s.name, GetParam()))
                return s;
        throw std::logic_error("unknown kind");
    }
    // The kind drawn with its tool as a user draws it; the select tool afterwards.
    void zeichne(const Sorte &s)
    {
        switch (s.punkte) {
        case -2:
            werkzeug(681)->click();
            ASSERT_GT(f->PlatzhalterListe->count(), 1);
            ASSERT_NO_FATAL_FAILURE(drueckeZeile(1));
            klick(QPoint(300, 200));
            werkzeug(681)->click();
            break;
        case -6: {
            ModalAnswer wahl([](TqvForm &d) {
                auto *baum = d.findChild<QTreeWidget *>(QStringLiteral("Symbole"));
                ASSERT_NE(baum, nullptr);
                QTreeWidgetItem *zeile = nullptr;
                for (int i = 0; i < baum->topLevelItemCount() && !zeile; ++i)
                    for (int k = 0; k < baum->topLevelItem(i)->childCount(); ++k)
                        if (baum->topLevelItem(i)->child(k)->text(0) == u"Drei")
                            zeile = baum->topLevelItem(i)->child(k);
                ASSERT_NE(zeile, nullptr);
                baum->setCurrentItem(zeile);
                baum->setFocus();
                QKeyEvent r(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(baum, &r);
            });
            werkzeug(641)->click();
            ASSERT_EQ(wahl.calls, 1);
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(w.get());
            klick(QPoint(300, 200));
            break;
        }
        case -4: {
            auto wahl = DateiDialog().scoped(
                [&](QWidget *, const QString &, const QString &, bool) { return bilddatei; });
            ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(660, 661));
            klick(QPoint(300, 200));
            break;
        }
        default:
            ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(s.werkzeug < 620 ? 610 : 620, s.werkzeug));
            if (s.punkte > 0) {
                ASSERT_NO_FATAL_FAILURE(klickePunkte(s.punkte));
            } else if (s.punkte == -1) {
                klick(QPoint(300, 200));
                tippe(QStringLiteral("Danke fuer QSO"));
                taste(Qt::Key_Return, QStringLiteral("\r"));
            } else {
                ziehe(QPoint(300, 200), QPoint(420, 270));
                if (s.punkte == -3) {
                    f->etextfeld->setFocus();
                    tippe(QStringLiteral("Abc"));
                    f->BlattAnsicht->setFocus();
                }
            }
        }
        werkzeug(605)->click();
        if (s.punkte == -5) {
            TQvShape *e = blatt->Elemente.At(blatt->Elemente.Count() - 1);
            ASSERT_NO_FATAL_FAILURE(waehle(*e));
            ASSERT_NO_FATAL_FAILURE(eingabe(f->eSpezial1, QStringLiteral("30")));
            ASSERT_NO_FATAL_FAILURE(eingabe(f->eSpezial2, QStringLiteral("120")));
        }
    }
    // An empty sheet with a rectangle, then the element of the kind; saved.
    void neuerEntwurf()
    {
        if (blatt->Elemente.Count() > 0) {
            werkzeug(605)->click();
            if (blatt->Elemente.Count() > 1)
                menue("  Alles auswählen");
            else
                waehle(*blatt->Elemente.At(0));
            tasteAufBlatt(Qt::Key_Delete);
        }
        ASSERT_EQ(blatt->Elemente.Count(), 0);
        waehleWerkzeug(620, 622);
        ziehe(QPoint(120, 320), QPoint(200, 380));
        werkzeug(605)->click();
        ASSERT_EQ(blatt->Elemente.Count(), 1);
        ASSERT_NO_FATAL_FAILURE(zeichne(sorte()));
        ASSERT_EQ(blatt->Elemente.Count(), 2);
        speichern();
        ASSERT_FALSE(geaendertGezeigt());
    }
    // What the panel shows, page by page.
    QStringList gezeigt()
    {
        QStringList r;
        const int seite = f->Pages->currentIndex();
        for (int i = 0; i < f->Pages->count(); ++i) {
            f->Pages->setCurrentIndex(i);
            for (TqvEdit *e : f->Pages->findChildren<TqvEdit *>())
                if (e->isVisibleTo(f->Pages))
                    r << e->objectName() + QLatin1Char('=') + e->text();
            for (QCheckBox *c : f->Pages->findChildren<QCheckBox *>())
                if (c->isVisibleTo(f->Pages))
                    r << c->objectName() + QLatin1Char('=') + QString::number(c->isChecked());
            for (QComboBox *c : f->Pages->findChildren<QComboBox *>())
                if (c->isVisibleTo(f->Pages))
                    r << c->objectName() + QLatin1Char('=') + c->currentText();
            for (QWidget *w : {f->panelFarbeUmriss, f->PanelFarbeVoll})
                if (w->isVisibleTo(f->Pages))
                    r << w->objectName() + QLatin1Char('=') +
                             w->palette().color(QPalette::Window).name();
        }
        f->Pages->setCurrentIndex(seite);
        if (f->eText->isVisible())
            r << QStringLiteral("eText=") + f->eText->text();
        return r;
    }
    // The marked element or multi-selection, as the panel should show it.
    TQvShape *markiert()
    {
        if (TQvShape *e = blatt->Aktelement())
            return e;
        return blatt->Markierung() && blatt->Markierung()->IstGruppe() ? blatt->Markierung()
                                                                       : nullptr;
    }

    // One cell.
    void zelle(const Befehl &b)
    {
        SCOPED_TRACE(b.name);
        ASSERT_NO_FATAL_FAILURE(neuerEntwurf());
        TQvShape *e = blatt->Elemente.At(1);
        ASSERT_NO_FATAL_FAILURE(waehle(*e));
        const QByteArray vorher = entwurf();

        nichtAnwendbar = false;
        b.tue(*this);
        if (HasFatalFailure())
            return;
        const QByteArray nachher = entwurf();
        if (nichtAnwendbar) {
            EXPECT_EQ(nachher, vorher);
            return;
        }
        ++zellen;
        const QStringList g1 = gezeigt();
        TQvShape *m = markiert();
        const bool gruppe = m && m == blatt->Markierung();
        const int32_t idx = m && !gruppe ? blatt->Elemente.IndexOf(m) : -1;
        std::vector<int32_t> glieder;
        if (gruppe)
            for (TQvShape *g : blatt->Markierung()->MarkerList)
                glieder.push_back(blatt->Elemente.IndexOf(g));
        if (nachher == vorher)
            EXPECT_FALSE(geaendertGezeigt());

        // The next panel edit: the left edge 5 mm further right; nothing else changes.
        QByteArray bearbeitet = nachher;
        if (m && f->eLinks->isEnabled()) {
            const Masse v = masseVon(*m);
            const double links = std::round((v.l + 5) * 10) / 10;
            ASSERT_NO_FATAL_FAILURE(
                eingabe(f->eLinks, QString::number(links, 'f', 1).replace('.', ',')));
            m = markiert();
            ASSERT_NE(m, nullptr);
            const Masse n = masseVon(*m);
            EXPECT_NEAR(n.l, links, kMm) << "links";
            EXPECT_NEAR(n.o, v.o, kMm) << "oben";
            EXPECT_NEAR(n.b, v.b, kMm) << "breite";
            EXPECT_NEAR(n.h, v.h, kMm) << "hoehe";
            EXPECT_DOUBLE_EQ(n.linie, v.linie);
            EXPECT_EQ(n.klar, v.klar);
            EXPECT_EQ(n.stil, v.stil);
            if (auto *k = dynamic_cast<TqvCircle *>(m); k && sorte().punkte == -5) {
                // An arc keeps the angles the mirror gave it.
                EXPECT_NE(k->qvcWinkel1 + k->qvcWinkel2, 0);
            }
            bearbeitet = entwurf();
            EXPECT_NE(bearbeitet, nachher);
            f->btnundo->click();
            EXPECT_EQ(entwurf(), nachher) << "undo of the edit";
        }

        // The panel showed what a new choice of the element shows.
        klick(QPoint(5, 5));
        if (gruppe) {
            // Its members chosen again, one click and Shift clicks.
            ASSERT_NO_FATAL_FAILURE(waehle(*blatt->Elemente.At(glieder.front())));
            for (size_t i = 1; i < glieder.size(); ++i)
                umschaltKlick(*blatt->Elemente.At(glieder[i]));
        } else if (idx >= 0)
            ASSERT_NO_FATAL_FAILURE(waehle(*blatt->Elemente.At(idx)));
        EXPECT_EQ(g1, gezeigt());

        // Undo exactly before, redo exactly after.
        if (nachher != vorher) {
            EXPECT_TRUE(geaendertGezeigt());
            for (int i = 0; i < b.schritte; ++i)
                f->btnundo->click();
            EXPECT_EQ(entwurf(), vorher) << "undo";
            EXPECT_FALSE(geaendertGezeigt());
            for (int i = 0; i < b.schritte; ++i)
                f->btnredo->click();
            EXPECT_EQ(entwurf(), nachher) << "redo";
        }
        if (bearbeitet != nachher) {
            f->btnredo->click();
            EXPECT_EQ(entwurf(), bearbeitet) << "redo of the edit";
        }

        // Saved, closed and opened again: the same design.
        ASSERT_NO_FATAL_FAILURE(speichern());
        ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
        EXPECT_EQ(entwurf(), bearbeitet) << "reopened";
    }

    void SetUp() override
    {
        Panel::SetUp();
        if (HasFatalFailure())
            return;
        if (sorte().punkte == -6) {
            qdlabel::startDatSymbol();
            symbole = true;
            ASSERT_NO_FATAL_FAILURE(symbolInBibliothek());
            // The symbol choice as the program's start installs it.
            zurueck.reset(new auto(SymbolWahl().scoped({})));
            installiereDienste();
        }
        bilder = std::make_unique<QTemporaryDir>();
        bilddatei = bilder->filePath(QStringLiteral("quer.png"));
        QImage bild(200, 100, QImage::Format_RGB32);
        bild.fill(Qt::darkGreen);
        ASSERT_TRUE(bild.save(bilddatei));
    }

    std::unique_ptr<QTemporaryDir> bilder;
    QString bilddatei;
    bool nichtAnwendbar = false;
    int zellen = 0;
    bool symbole = false;
    std::unique_ptr<decltype(SymbolWahl().scoped({}))> zurueck;

    void TearDown() override
    {
        Panel::TearDown();
        if (symbole)
            qdlabel::stopDatSymbol();
    }
    // A symbol of the library: three shapes side by side.
    static void symbolInBibliothek()
    {
        TGetSymbolBox box;
        TqvRect a(&box, kLadePos, kLadePos), b(&box, kLadePos, kLadePos);
        TqvCircle c(&box, kLadePos, kLadePos);
        double l = 10;
        for (TQvShape *e : std::initializer_list<TQvShape *>{&a, &b, &c}) {
            e->SetLinks(Length::fromMm(l));
            e->SetOben(Length::fromMm(10));
            e->SetRechts(Length::fromMm(l + 10));
            e->SetUnten(Length::fromMm(20));
            l += 10;
        }
        TdbSymbol t(eSymbol, eTreiberSQLite);
        t.Clear();
        auto rec = std::make_unique<TSymbol>(t.getRec());
        rec->Gruppe.setStr(QStringLiteral("Funk"));
        rec->Name.setStr(QStringLiteral("Drei"));
        int32_t pos = 1;
        for (TQvShape *e : std::initializer_list<TQvShape *>{&a, &b, &c})
            e->Save(rec->LBB, pos, false);
        rec->LBlockGroesse = pos - 1;
        t.setRec(*rec);
        ASSERT_TRUE(t.Add());
    }
};

using B = Befehlsmatrix;

const std::vector<Befehl> &befehle()
{
    static const std::vector<Befehl> r = {
        {"kopierenEinfuegen",
         [](B &b) {
             b.menue("mmKopieren");
             b.menue("mmEinfgen");
         }},
        {"ausschneiden", [](B &b) { b.menue("mmAusschneiden"); }},
        {"ausschneidenEinfuegen",
         [](B &b) {
             b.menue("mmAusschneiden");
             b.menue("mmEinfgen");
         },
         2},
        {"loeschen", [](B &b) { b.menue("mmLschen"); }},
        {"loeschenTaste", [](B &b) { b.tasteAufBlatt(Qt::Key_Delete); }},
        {"duplizieren", [](B &b) { b.menue("mmDuplizieren"); }},
        {"allesAuswaehlen", [](B &b) { b.menue("  Alles auswählen"); }},
        {"horizontalSpiegeln", [](B &b) { b.menue("mmHorizontalSpiegeln"); }},
        {"vertikalSpiegeln", [](B &b) { b.menue("mmVertikalSpiegeln"); }},
        {"horizontalZurueck",
         [](B &b) {
             b.menue("mmHorizontalSpiegeln");
             b.menue("mmHorizontalSpiegeln");
         },
         2},
        {"vertikalZurueck",
         [](B &b) {
             b.menue("mmVertikalSpiegeln");
             b.menue("mmVertikalSpiegeln");
         },
         2},
        {"drehen",
         [](B &b) {
             b.menue("mmDrehen");
             b.tasteAufBlatt(Qt::Key_Escape);
         }},
        {"nachVorne", [](B &b) { b.menue("mmNachvorne"); }},
        {"nachHinten", [](B &b) { b.menue("mmNachhinten"); }},
        {"einsNachVorne", [](B &b) { b.menue("mmEinsNachvorne"); }},
        {"einsNachHinten", [](B &b) { b.menue("mmEinsNachhinten"); }},
        {"popupKopierenEinfuegen",
         [](B &b) {
             b.popup("Kopieren");
             b.popup("Einfügen");
         }},
        {"popupAusschneiden", [](B &b) { b.popup("Ausschneiden"); }},
        {"popupLoeschen", [](B &b) { b.popup("Löschen"); }},
        {"popupDuplizieren", [](B &b) { b.popup("Duplizieren"); }},
        {"popupNachHinten", [](B &b) { b.popup("nach hinten"); }},
        {"popupEinsNachHinten", [](B &b) { b.popup("eins nach hinten"); }},
        {"gruppieren", [](B &b) { b.umschaltKlickAufNachbar(); }},
        {"gruppeAufloesen",
         [](B &b) {
             b.umschaltKlickAufNachbar();
             b.tasteAufBlatt(Qt::Key_Escape);
         }},
        {"gruppeDuplizieren",
         [](B &b) {
             b.umschaltKlickAufNachbar();
             b.menue("mmDuplizieren");
         }},
        {"ausrichtenLinks",
         [](B &b) {
             b.menue("  Alles auswählen");
             b.ausrichten(1);
         }},
        {"ausrichtenMitte",
         [](B &b) {
             b.menue("  Alles auswählen");
             b.ausrichten(5);
         }},
        {"symbolAufloesen", [](B &b) { b.menue("mmSymbolAufloesen"); }},
        {"verknuepfen",
         [](B &b) {
             b.menue("Verknpfen1");
             b.klickAuf(*b.nachbar());
         }},
    };
    return r;
}

TEST_P(Befehlsmatrix, JederBefehl)
{
    for (const Befehl &b : befehle())
        ASSERT_NO_FATAL_FAILURE(zelle(b));
    RecordProperty("zellen", zellen);
}

INSTANTIATE_TEST_SUITE_P(Sorten, Befehlsmatrix,
                         ::testing::Values("Text", "Abfragetext", "Platzhalter", "Textfeld",
                                           "TextAmKreis", "Rechteck", "RundesRechteck", "Kreis",
                                           "Kreisbogen", "Welle", "Spule", "Linie", "Polylinie",
                                           "Polygon", "Bild", "Symbol"),
                         [](const auto &i) { return std::string(i.param); });

} // namespace befehlsmatrix_test

namespace befehlsmatrix_test {

class Einzeln : public Panel
{
protected:
    void menue(const char *name)
    {
        QAction *a = f->MainMenu1->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // A value typed over the field's and the field left with Tab.
    void mitTab(QWidget *feld, const QString &wert)
    {
        ASSERT_NO_FATAL_FAILURE(tippeIns(feld, wert));
        taste(Qt::Key_Tab, QStringLiteral("\t"));
    }
    TQvLabel *text(QPoint p, const QString &s)
    {
        waehleWerkzeug(610, 611);
        klick(p);
        tippe(s);
        taste(Qt::Key_Return, QStringLiteral("\r"));
        werkzeug(605)->click();
        return einziges<TQvLabel>();
    }
};

// A mirrored rectangle and arc, and a duplicate, stay marked with their own values in the
// panel: the line width typed next changes the line width alone.
TEST_F(Einzeln, SpiegelnUndDuplizierenZeigenDasElement)
{
    TqvRect *r = rechteck();
    ASSERT_NE(r, nullptr);
    const Masse v = masseVon(*r);
    ASSERT_NO_FATAL_FAILURE(menue("mmHorizontalSpiegeln"));
    ASSERT_EQ(blatt->Aktelement(), r);
    EXPECT_NEAR(zahl(f->eLinks), v.l, 0.051);
    EXPECT_NEAR(zahl(f->ebreite), v.b, 0.051);
    ASSERT_NO_FATAL_FAILURE(mitTab(f->eLinie, QStringLiteral("0,3")));
    EXPECT_DOUBLE_EQ(r->Linienstaerke, 0.3);
    EXPECT_NEAR(r->Links().mm(), v.l, kMm);
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), v.b, kMm);
    EXPECT_NEAR(r->Unten().mm() - r->Oben().mm(), v.h, kMm);

    // Duplicated: the copy is marked and shown; an edit leaves it where it lies.
    ASSERT_NO_FATAL_FAILURE(menue("mmDuplizieren"));
    TQvShape *kopie = blatt->Aktelement();
    ASSERT_NE(kopie, nullptr);
    ASSERT_NE(kopie, r);
    ASSERT_GT(kopie->Links().mm(), r->Links().mm());
    const Masse k = masseVon(*kopie);
    EXPECT_NEAR(zahl(f->eLinks), k.l, 0.051);
    ASSERT_NO_FATAL_FAILURE(mitTab(f->eLinie, QStringLiteral("0,5")));
    EXPECT_NEAR(kopie->Links().mm(), k.l, kMm);
    EXPECT_NEAR(kopie->Oben().mm(), k.o, kMm);
    EXPECT_DOUBLE_EQ(kopie->Linienstaerke, 0.5);
    EXPECT_DOUBLE_EQ(r->Linienstaerke, 0.3);

    // An arc of 30 to 120 degrees mirrored left to right runs from 60 to 150; a new width
    // keeps both angles.
    waehleWerkzeug(620, 627);
    ziehe(QPoint(500, 200), QPoint(580, 260));
    werkzeug(605)->click();
    auto *c = einziges<TqvCircle>();
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*c));
    ASSERT_NO_FATAL_FAILURE(eingabe(f->eSpezial1, QStringLiteral("30")));
    ASSERT_NO_FATAL_FAILURE(eingabe(f->eSpezial2, QStringLiteral("120")));
    const double l = c->Links().mm();
    ASSERT_NO_FATAL_FAILURE(menue("mmHorizontalSpiegeln"));
    EXPECT_NEAR(zahl(f->eSpezial1), 60, 0.051);
    EXPECT_NEAR(zahl(f->eSpezial2), 150, 0.051);
    ASSERT_NO_FATAL_FAILURE(mitTab(f->ebreite, QStringLiteral("30")));
    EXPECT_NEAR(c->Rechts().mm() - c->Links().mm(), 30, kMm);
    EXPECT_NEAR(c->Links().mm(), l, kMm);
    EXPECT_NEAR(c->qvcWinkel1 * 180 / std::numbers::pi, 60, 1e-6);
    EXPECT_NEAR(c->qvcWinkel2 * 180 / std::numbers::pi, 150, 1e-6);
}

// A change of the sheet's font defaults is a step of its own: undo takes back just it, the
// text's size stays, and the panel shows the sheet's size of that step.
TEST_F(Einzeln, SchriftvorgabenSindEinRueckgaengigSchritt)
{
    TQvLabel *t = text(QPoint(300, 200), QStringLiteral("CALL"));
    ASSERT_NE(t, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*t));
    ASSERT_NO_FATAL_FAILURE(eingabe(f->eSGroesse, QStringLiteral("6")));
    ASSERT_DOUBLE_EQ(t->Fontheight, 6);
    const QByteArray mitSechs = entwurf();
    klick(QPoint(5, 5));
    ASSERT_EQ(blatt->Aktelement(), nullptr);
    ASSERT_DOUBLE_EQ(blatt->aktfont.height, 4);
    ASSERT_NO_FATAL_FAILURE(eingabe(f->eSGroesse, QStringLiteral("5")));
    ASSERT_DOUBLE_EQ(blatt->aktfont.height, 5);
    // The font face next, from the sheet's box.
    const QString schrift = blatt->aktfont.name;
    seiteVon(f->eSchriftbox);
    f->eSchriftbox->setFocus();
    taste(f->eSchriftbox->currentIndex() + 1 < f->eSchriftbox->count() ? Qt::Key_Down : Qt::Key_Up,
          QString());
    ASSERT_NE(blatt->aktfont.name, schrift);
    const QString neueSchrift = blatt->aktfont.name;

    f->btnundo->click();
    EXPECT_EQ(blatt->aktfont.name, schrift);
    EXPECT_DOUBLE_EQ(blatt->aktfont.height, 5);
    f->btnundo->click();
    EXPECT_DOUBLE_EQ(blatt->aktfont.height, 4);
    EXPECT_NEAR(zahl(f->eSGroesse), 4, 0.051);
    EXPECT_EQ(entwurf(), mitSechs);
    f->btnredo->click();
    f->btnredo->click();
    EXPECT_DOUBLE_EQ(blatt->aktfont.height, 5);
    EXPECT_EQ(blatt->aktfont.name, neueSchrift);
    EXPECT_EQ(entwurf(), mitSechs);
    // One undo more goes back before the size of the text.
    f->btnundo->click();
    f->btnundo->click();
    f->btnundo->click();
    ASSERT_EQ(blatt->Elemente.Count(), 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TQvLabel &>(*blatt->Elemente.At(0)).Fontheight, 4);
}

// A press between the letters of a text, inside its box, marks the text and shows its page.
TEST_F(Einzeln, KlickZwischenDieBuchstabenWaehltDenText)
{
    TQvLabel *t = text(QPoint(300, 200), QStringLiteral("Danke fuer QSO"));
    ASSERT_NE(t, nullptr);
    klick(QPoint(5, 5));
    ASSERT_EQ(blatt->Aktelement(), nullptr);
    f->Pages->setCurrentIndex(0);
    const QString label = f->Pages->tabText(0);
    // A point of the box where no glyph paints.
    QPoint luecke(-1, -1);
    for (int32_t x = t->Width() / 3; x < t->Width() && luecke.x() < 0; ++x)
        if (!t->PointInShape(x, t->Height() / 2))
            luecke = QPoint(t->Left() + x, t->Top() + t->Height() / 2);
    ASSERT_GE(luecke.x(), 0);
    klick(luecke);
    EXPECT_EQ(blatt->Aktelement(), t);
    EXPECT_NE(f->Pages->tabText(f->Pages->currentIndex()), label);
    EXPECT_EQ(f->eText->text(), QStringLiteral("Danke fuer QSO"));
    // The free sheet beside it still starts a rubber band and shows the sheet.
    klick(QPoint(5, 5));
    EXPECT_EQ(blatt->Aktelement(), nullptr);
}

} // namespace befehlsmatrix_test
