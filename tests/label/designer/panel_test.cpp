// The property panel as a user drives it in the editor on the main window: elements drawn with
// the tools, values typed into the fields and confirmed, undo and redo, saving and reopening.
#include "label/designer/panel_fixture.h"

#include "label/designer/LabelFarbverlaufEing.h"
#include "label/elements/GetSBox.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/dbSymbol.h"
#include "label/manage/LabelSymbolEingForm.h"
#include "label/manage/Startsymbole.h"
#include "support/modal_runner.h"

#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace panel_test {

// ---------------------------------------------------------------- percentages

// The percentage fields refer to the size of the element shown: typed and confirmed, they
// scale it, with the lock closed in both directions; each new choice shows 100 again.
TEST_F(Panel, ProzenteSkalierenDasGewaehlteElement)
{
    TqvRect *r = rechteck();
    ASSERT_NE(r, nullptr);
    const double b0 = breite(*r), h0 = hoehe(*r);
    ASSERT_GT(b0, 5);
    EXPECT_DOUBLE_EQ(zahl(f->eBreiteProz), 100);
    ASSERT_FALSE(f->SchlossZu());
    // Lock open: the width alone, shown while typed, applied by Enter.
    ASSERT_NO_FATAL_FAILURE(tippeIns(f->eBreiteProz, QStringLiteral("50")));
    EXPECT_NEAR(zahl(f->ebreite), b0 / 2, 0.051);
    EXPECT_NEAR(breite(*r), b0, 1e-9);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    // The panel shows and applies tenths of a millimetre.
    EXPECT_NEAR(breite(*r), b0 / 2, 0.051);
    EXPECT_NEAR(hoehe(*r), h0, 1e-9);
    // The new size is the reference now.
    EXPECT_DOUBLE_EQ(zahl(f->eBreiteProz), 100);
    EXPECT_NEAR(zahl(f->ebreite), breite(*r), 0.051);
    // Lock closed: both.
    f->btnschlossauf->click();
    ASSERT_TRUE(f->SchlossZu());
    const double b1 = breite(*r);
    ASSERT_NO_FATAL_FAILURE(eingabe(f->eHoeheProz, QStringLiteral("200")));
    EXPECT_NEAR(breite(*r), 2 * b1, 0.051);
    EXPECT_NEAR(hoehe(*r), 2 * h0, 0.051);
    // Typed but not confirmed, then another choice: the field shows 100 for it.
    ASSERT_NO_FATAL_FAILURE(tippeIns(f->eBreiteProz, QStringLiteral("30")));
    klick(QPoint(5, 5));
    waehle(*r);
    EXPECT_DOUBLE_EQ(zahl(f->eBreiteProz), 100);
    EXPECT_DOUBLE_EQ(zahl(f->eHoeheProz), 100);
}

// ---------------------------------------------------------------- turning a picture

// Position and size, and the line width, carry their unit right of the field.
TEST_F(Panel, MasseTragenIhreEinheit)
{
    ASSERT_NE(rechteck(), nullptr);
    for (TqvEdit *feld : {f->eLinks, f->eOben, f->ebreite, f->eHoehe, f->eLinie}) {
        SCOPED_TRACE(feld->objectName().toStdString());
        seiteVon(feld);
        ASSERT_TRUE(feld->isVisible());
        const QRect r(feld->mapToGlobal(QPoint(0, 0)), feld->size());
        bool einheit = false;
        for (QLabel *l : feld->parentWidget()->findChildren<QLabel *>()) {
            const QRect g(l->mapToGlobal(QPoint(0, 0)), l->size());
            if (l->isVisible() && l->text() == QLatin1String("mm") && g.left() >= r.right() &&
                g.left() - r.right() < 30 && std::abs(g.center().y() - r.center().y()) < 6)
                einheit = true;
        }
        EXPECT_TRUE(einheit);
    }
    // A text shows no size fields, and so no units of them.
    waehleWerkzeug(610, 611);
    klick(QPoint(300, 300));
    tippe(QStringLiteral("Abc"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    werkzeug(605)->click();
    TQvLabel *t = einziges<TQvLabel>();
    ASSERT_NE(t, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*t));
    seiteVon(f->eLinks);
    EXPECT_FALSE(f->ebreite->isVisible());
    int einheiten = 0;
    for (QLabel *l : f->eLinks->parentWidget()->findChildren<QLabel *>())
        einheiten += l->isVisible() && l->text() == QLatin1String("mm");
    EXPECT_EQ(einheiten, 2) << "left and top only";
}

// A box of the extended properties shows only with an entry in it: a circle and a text marked
// together leave "weitere" without one, and the box goes.
TEST_F(Panel, EinKastenOhneEintragVerschwindet)
{
    ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(620, 624));
    ziehe(QPoint(300, 200), QPoint(420, 300));
    waehleWerkzeug(610, 611);
    klick(QPoint(300, 400));
    tippe(QStringLiteral("Abc"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    werkzeug(605)->click();
    TqvCircle *kreis = einziges<TqvCircle>();
    TQvLabel *text = einziges<TQvLabel>();
    ASSERT_NE(kreis, nullptr);
    ASSERT_NE(text, nullptr);
    auto *weitere = qobject_cast<QGroupBox *>(f->eFormat->parentWidget());
    ASSERT_NE(weitere, nullptr);
    // The box as its page shows: "an" or "aus", with or without an entry.
    const auto kasten = [&] {
        seiteVon(weitere);
        int eintraege = 0;
        for (QWidget *w : weitere->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            auto *l = qobject_cast<QLabel *>(w);
            eintraege += w->isVisibleTo(weitere) && (!l || !l->text().isEmpty());
        }
        return QStringLiteral("%1/%2")
            .arg(weitere->isVisible() ? "an" : "aus", eintraege > 0 ? "voll" : "leer");
    };
    QStringList gesehen;
    ASSERT_NO_FATAL_FAILURE(waehle(*kreis));
    gesehen << kasten();
    ASSERT_NO_FATAL_FAILURE(waehle(*text));
    gesehen << kasten();
    // Shift and a click on the circle: both marked.
    const QPoint p = trefferPunkt(*kreis);
    QWidget *z = f->BlattAnsicht;
    QMouseEvent d(QEvent::MouseButtonPress, p, z->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                  Qt::ShiftModifier);
    QApplication::sendEvent(z, &d);
    QMouseEvent l(QEvent::MouseButtonRelease, p, z->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                  Qt::ShiftModifier);
    QApplication::sendEvent(z, &l);
    ASSERT_NE(blatt->Markierung(), nullptr);
    gesehen << kasten();
    EXPECT_EQ(gesehen, QStringList({"an/voll", "an/voll", "aus/leer"}));
    // Nor does its place stay: the boxes shown stand at the page's usual spacing.
    QWidget *seite = weitere->parentWidget()->parentWidget();
    ASSERT_NE(seite->layout(), nullptr);
    QList<QRect> kaesten;
    for (QWidget *w : seite->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->width() > 0)
            kaesten << w->geometry();
    ASSERT_GE(kaesten.size(), 2);
    std::sort(kaesten.begin(), kaesten.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    const int abstand = seite->layout()->spacing() >= 0
                            ? seite->layout()->spacing()
                            : seite->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    for (int i = 1; i < kaesten.size(); ++i)
        if (kaesten[i].top() == kaesten[i - 1].top())
            EXPECT_EQ(kaesten[i].left() - kaesten[i - 1].right() - 1, abstand) << i;
}

TEST_F(Panel, GedrehtesBildBleibtGedreht)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("quer.png"));
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::darkGreen);
    ASSERT_TRUE(bild.save(datei));
    auto wahl = DateiDialog().scoped(
        [&](QWidget *, const QString &, const QString &, bool) { return datei; });
    ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(660, 661));
    klick(QPoint(300, 200));
    TQvImage *img = einziges<TQvImage>();
    ASSERT_NE(img, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*img));
    const double b0 = breite(*img), h0 = hoehe(*img);
    ASSERT_GT(b0, h0 * 1.5);
    ASSERT_FALSE(img->Transparent);
    ASSERT_NO_FATAL_FAILURE(eingabe(f->ewinkel, QStringLiteral("90")));
    // Turned upright; the panel shows the new box, the angle back at 0, transparency on.
    EXPECT_NEAR(breite(*img), h0, 0.05);
    EXPECT_NEAR(hoehe(*img), b0, 0.05);
    EXPECT_TRUE(img->Transparent);
    EXPECT_DOUBLE_EQ(zahl(f->ewinkel), 0);
    EXPECT_TRUE(f->checkTransparent->isChecked());
    EXPECT_NEAR(zahl(f->ebreite), breite(*img), 0.051);
    EXPECT_NEAR(zahl(f->eHoehe), hoehe(*img), 0.051);
    EXPECT_NEAR(zahl(f->eLinks), img->Links().mm(), 0.051);
    EXPECT_NEAR(zahl(f->eOben), img->Oben().mm(), 0.051);
    // Enter again, in any field, changes nothing.
    const QByteArray gedreht = entwurf();
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(entwurf(), gedreht);
    ASSERT_NO_FATAL_FAILURE(tippeIns(f->eLinks, f->eLinks->text()));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_NEAR(hoehe(*img), b0, 0.05);
    EXPECT_TRUE(img->Transparent);
}

// ---------------------------------------------------------------- polyline grips

TEST_F(Panel, EckpunkteVerschiebbarBautNurDieGriffe)
{
    ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(620, 623));
    ASSERT_NO_FATAL_FAILURE(klickePunkte(3));
    TQvPolyLinie *p = einziges<TQvPolyLinie>();
    ASSERT_NE(p, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*p));
    const double l = p->Links().mm(), o = p->Oben().mm(), b = breite(*p), h = hoehe(*p);
    const size_t griffe = p->Ecken.size();
    seiteVon(f->CheckSpezial2);
    ASSERT_TRUE(f->CheckSpezial2->isVisible());
    ASSERT_FALSE(f->CheckSpezial2->isChecked());
    f->CheckSpezial2->click();
    EXPECT_TRUE(p->phZeigeEcken);
    EXPECT_NEAR(p->Links().mm(), l, 1e-6);
    EXPECT_NEAR(p->Oben().mm(), o, 1e-6);
    EXPECT_NEAR(breite(*p), b, 1e-6);
    EXPECT_NEAR(hoehe(*p), h, 1e-6);
    // One grip more for each vertex.
    EXPECT_EQ(p->Ecken.size(), griffe + p->PANeu.size());
    EXPECT_NEAR(zahl(f->eLinks), l, 0.051);
    EXPECT_NEAR(zahl(f->ebreite), b, 0.051);
}

// ---------------------------------------------------------------- undo of text edits

TEST_F(Panel, RueckgaengigUndWiederherstellenVonTextaenderungen)
{
    // Two texts typed on the sheet.
    auto neuerText = [&](QPoint p, const QString &s) {
        waehleWerkzeug(610, 611);
        klick(p);
        tippe(s);
        taste(Qt::Key_Return, QStringLiteral("\r"));
    };
    neuerText(QPoint(300, 150), QStringLiteral("AAA"));
    neuerText(QPoint(300, 260), QStringLiteral("BBB"));
    QList<TQvLabel *> texte;
    for (int32_t i = 0; i < blatt->Elemente.Count(); ++i)
        if (auto *t = dynamic_cast<TQvLabel *>(blatt->Elemente.At(i)))
            texte << t;
    ASSERT_EQ(texte.size(), 2);
    speichern();
    EXPECT_FALSE(geaendertGezeigt());
    const QByteArray gespeichert = entwurf();

    // " C" appended to each in the text line, each confirmed with Enter.
    QList<QByteArray> staende{gespeichert};
    for (TQvLabel *t : texte) {
        ASSERT_NO_FATAL_FAILURE(waehle(*t));
        f->eText->setFocus();
        taste(Qt::Key_End, QString());
        tippe(QStringLiteral(" C"));
        taste(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_TRUE(geaendertGezeigt());
        staende << entwurf();
    }
    ASSERT_NE(staende[1], staende[0]);
    ASSERT_NE(staende[2], staende[1]);
    // One step back at a time, then forward again, each exact.
    f->btnundo->click();
    EXPECT_EQ(entwurf(), staende[1]);
    EXPECT_TRUE(geaendertGezeigt());
    f->btnundo->click();
    EXPECT_EQ(entwurf(), staende[0]);
    EXPECT_FALSE(geaendertGezeigt());
    f->btnredo->click();
    EXPECT_EQ(entwurf(), staende[1]);
    EXPECT_TRUE(geaendertGezeigt());
    f->btnredo->click();
    EXPECT_EQ(entwurf(), staende[2]);

    // A text typed and left for the undo button at once: undo takes back just that.
    auto *t = dynamic_cast<TQvLabel *>(blatt->Elemente.At(0));
    ASSERT_NE(t, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*t));
    f->eText->setFocus();
    taste(Qt::Key_End, QString());
    tippe(QStringLiteral("D"));
    const QByteArray getippt = entwurf();
    ASSERT_NE(getippt, staende[2]);
    f->btnundo->click();
    EXPECT_EQ(entwurf(), staende[2]);
    f->btnredo->click();
    EXPECT_EQ(entwurf(), getippt);

    // Unsaved: closing asks; "Ja" stores.
    int fragen = 0;
    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")), 1);
        ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
        fragen = ja.calls;
    }
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(entwurf(), getippt);
}

// ---------------------------------------------------------------- the page shown

// The editor opens on the label's settings; a click on an element shows the element's page, and
// applying the text line keeps it.
TEST_F(Panel, KlickAufElementZeigtSeineSeite)
{
    const auto seite = [&] { return f->Pages->tabText(f->Pages->currentIndex()); };
    const QString label = QStringLiteral("Labeleinstellungen");
    const QString position = QStringLiteral("Position, Farbe, Schrift  ");
    ASSERT_EQ(seite(), label);
    ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(610, 611));
    klick(QPoint(300, 200));
    tippe(QStringLiteral("Abc"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    werkzeug(605)->click();
    TQvLabel *t = einziges<TQvLabel>();
    ASSERT_NE(t, nullptr);
    // The free sheet leaves the settings shown.
    klick(QPoint(5, 5));
    EXPECT_EQ(seite(), label);
    ASSERT_NO_FATAL_FAILURE(waehle(*t));
    EXPECT_EQ(seite(), position);
    f->eText->setFocus();
    taste(Qt::Key_End, QString());
    tippe(QStringLiteral("d"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(t->Getcaption(), QStringLiteral("Abcd"));
    EXPECT_EQ(seite(), position);
}

// ---------------------------------------------------------------- every kind, every input

// The element's measures an input is checked against.
struct Masse
{
    double l, o, b, h, linie;
    bool klar;
    TPenStyle stil;
    // A text's font name.
    QString schrift;
};

Masse masseVon(const TQvShape &e)
{
    const auto *t = dynamic_cast<const TQvSchriftKopf *>(&e);
    return {e.Links().mm(),    e.Oben().mm(), e.Rechts().mm() - e.Links().mm(),
            e.Unten().mm() - e.Oben().mm(), e.Linienstaerke, e.Brush.Style == bsClear,
            e.Pen.Style, t ? t->Fontname : QString()};
}

enum class Art : uint8_t { Tippen, Haken, Liste, Knopf, Memo };

// One input of the panel: the control, how it is used (typed value and Enter, a click on the
// box or choice, the next entry of the list (the one before at its end), lines typed after the
// memo's text and the memo left), and what the element shows afterwards.
struct Eingabe
{
    const char *name;
    std::function<QWidget *(TMaskenEditorqd4 &)> feld;
    Art art;
    const char *wert;
    std::function<void(const Masse &vorher, const TQvShape &e)> pruefe;
    // False where the design keeps nothing of it (a setting of the editor's view, a number the
    // program gives itself).
    bool imEntwurf = true;
};

// One kind of element: the tool that makes it (dragged out, so many points clicked and
// Enter, -1: clicked and a word typed, -2: a field of the placeholder list picked and the sheet
// clicked, -3: dragged out and a word typed into the memo) and the inputs its panel shows.
struct Sorte
{
    const char *name;
    int werkzeug, punkte;
    std::vector<Eingabe> eingaben;
};

#define FELD(n) [](TMaskenEditorqd4 &f) -> QWidget * { return f.n; }
#define PRUEFE [](const Masse &v, const TQvShape &e)

constexpr double kMm = 0.011;

void erwarte(double ist, double soll, const char *was)
{
    EXPECT_NEAR(ist, soll, kMm) << was;
}

// Position, size, percentages, centre, line, line style and transparency: every element with
// an area shows them.
std::vector<Eingabe> flaecheneingaben()
{
    return {
        {"links", FELD(eLinks), Art::Tippen, "20",
         PRUEFE {
             erwarte(e.Links().mm(), 20, "links");
             erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
         }},
        {"oben", FELD(eOben), Art::Tippen, "15",
         PRUEFE {
             erwarte(e.Oben().mm(), 15, "oben");
             erwarte(e.Unten().mm() - e.Oben().mm(), v.h, "hoehe");
         }},
        {"breite", FELD(ebreite), Art::Tippen, "30",
         PRUEFE {
             erwarte(e.Rechts().mm() - e.Links().mm(), 30, "breite");
             erwarte(e.Links().mm(), v.l, "links");
         }},
        {"hoehe", FELD(eHoehe), Art::Tippen, "12",
         PRUEFE {
             erwarte(e.Unten().mm() - e.Oben().mm(), 12, "hoehe");
             erwarte(e.Oben().mm(), v.o, "oben");
         }},
        {"breiteProzent", FELD(eBreiteProz), Art::Tippen, "50",
         PRUEFE { erwarte(e.Rechts().mm() - e.Links().mm(), v.b / 2, "breite"); }},
        {"hoeheProzent", FELD(eHoeheProz), Art::Tippen, "200",
         PRUEFE { erwarte(e.Unten().mm() - e.Oben().mm(), v.h * 2, "hoehe"); }},
        {"mitteX", FELD(eMPx), Art::Tippen, "70",
         PRUEFE {
             erwarte((e.Links().mm() + e.Rechts().mm()) / 2, 70, "mitte");
             erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
         }},
        {"mitteY", FELD(eMPy), Art::Tippen, "45",
         PRUEFE {
             erwarte((e.Oben().mm() + e.Unten().mm()) / 2, 45, "mitte");
             erwarte(e.Unten().mm() - e.Oben().mm(), v.h, "hoehe");
         }},
        {"linie", FELD(eLinie), Art::Tippen, "1,5",
         PRUEFE {
             EXPECT_DOUBLE_EQ(e.Linienstaerke, 1.5);
         }},
        {"stil", FELD(eStyle), Art::Liste, "",
         PRUEFE { EXPECT_NE(e.Pen.Style, v.stil); }},
        {"transparent", FELD(checkTransparent), Art::Haken, "",
         PRUEFE { EXPECT_NE(e.Brush.Style == bsClear, v.klar); }},
    };
}

std::vector<Eingabe> mit(std::vector<Eingabe> a, std::initializer_list<Eingabe> b)
{
    a.insert(a.end(), b);
    return a;
}

// A coil shows neither line style nor transparency.
std::vector<Eingabe> ohneStilUndTransparenz(std::vector<Eingabe> a)
{
    std::erase_if(a, [](const Eingabe &e) {
        return !qstrcmp(e.name, "stil") || !qstrcmp(e.name, "transparent");
    });
    return a;
}

// The rows of a list that carry these names.
std::vector<Eingabe> nur(std::vector<Eingabe> a, std::initializer_list<const char *> namen)
{
    std::erase_if(a, [&](const Eingabe &e) {
        return std::none_of(namen.begin(), namen.end(),
                            [&](const char *n) { return !qstrcmp(e.name, n); });
    });
    return a;
}

const TQvSchriftKopf &schriftVon(const TQvShape &e)
{
    return dynamic_cast<const TQvSchriftKopf &>(e);
}

// The centre fields place a text by the edge and size the panel shows, in tenths of a
// millimetre.
void erwarteMitte(double ist, double soll)
{
    EXPECT_NEAR(ist, soll, 0.051) << "mitte";
}

// Position, centre, font, size and style, transparency: every text shows them.
std::vector<Eingabe> schrifteingaben()
{
    std::vector<Eingabe> r = nur(flaecheneingaben(), {"links", "oben"});
    r.insert(r.end(), {
        {"mitteX", FELD(eMPx), Art::Tippen, "70",
         PRUEFE {
             erwarteMitte((e.Links().mm() + e.Rechts().mm()) / 2, 70);
             erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
         }},
        {"mitteY", FELD(eMPy), Art::Tippen, "45",
         PRUEFE {
             erwarteMitte((e.Oben().mm() + e.Unten().mm()) / 2, 45);
             erwarte(e.Unten().mm() - e.Oben().mm(), v.h, "hoehe");
         }},
        {"schrift", FELD(eSchriftbox), Art::Liste, "",
         PRUEFE { EXPECT_NE(schriftVon(e).Fontname, v.schrift); }},
        {"schriftstil", FELD(eSchrifttyp), Art::Liste, "",
         PRUEFE { EXPECT_EQ(schriftVon(e).Fontstyle, fsBold); }},
        {"groesse", FELD(eSGroesse), Art::Tippen, "8",
         PRUEFE {
             EXPECT_DOUBLE_EQ(schriftVon(e).Fontheight, 8);
             EXPECT_GT(e.Unten().mm() - e.Oben().mm(), v.h);
         }},
    });
    const std::vector<Eingabe> klar = nur(flaecheneingaben(), {"transparent"});
    r.insert(r.end(), klar.begin(), klar.end());
    return r;
}

// A one-line text and a placeholder: the text's own boxes.
std::vector<Eingabe> texteingaben()
{
    return mit(schrifteingaben(),
               {{"winkel", FELD(ewinkel), Art::Tippen, "90",
                 PRUEFE {
                     erwarte(e.Rechts().mm() - e.Links().mm(), v.h, "breite");
                     erwarte(e.Unten().mm() - e.Oben().mm(), v.b, "hoehe");
                 }},
                {"nullDurchstreichen", FELD(checkSpezial), Art::Haken, "",
                 PRUEFE { EXPECT_TRUE(dynamic_cast<const TQvLabel &>(e).NullDurchStreichen); }},
                {"zeichenabstand", FELD(eSpezial2), Art::Tippen, "1,5",
                 PRUEFE {
                     EXPECT_DOUBLE_EQ(dynamic_cast<const TQvLabel &>(e).Zeichenabstand, 1.5);
                 }},
                {"datenzeile", FELD(eDSNummer), Art::Tippen, "2",
                 PRUEFE { EXPECT_EQ(e.lblDSNummer, 2); }}});
}

// The text line, on a one-line text and a text on a circle.
Eingabe textzeile()
{
    return {"text", FELD(eText), Art::Tippen, "Xyz",
            PRUEFE { EXPECT_EQ(schriftVon(e).Caption, QStringLiteral("Xyz")); }};
}

const TQvPlatzhalter &platzhalter(const TQvShape &e)
{
    return dynamic_cast<const TQvPlatzhalter &>(e);
}

// A placeholder: its box, its field's format and letter, record number, filling the box and the
// alignment inside it; the angle last, as a turned placeholder fills its box.
std::vector<Eingabe> platzhaltereingaben()
{
    std::vector<Eingabe> a = schrifteingaben();
    a.insert(a.end(),
             {{"breite", FELD(ebreite), Art::Tippen, "30",
               PRUEFE {
                   erwarte(e.Rechts().mm() - e.Links().mm(), 30, "breite");
                   erwarte(e.Links().mm(), v.l, "links");
               }},
              {"hoehe", FELD(eHoehe), Art::Tippen, "12",
               PRUEFE {
                   erwarte(e.Unten().mm() - e.Oben().mm(), 12, "hoehe");
                   erwarte(e.Oben().mm(), v.o, "oben");
               }},
              {"nullDurchstreichen", FELD(checkSpezial), Art::Haken, "",
               PRUEFE { EXPECT_TRUE(platzhalter(e).NullDurchStreichen); }},
              {"zeichenabstand", FELD(eSpezial2), Art::Tippen, "1,5",
               PRUEFE { EXPECT_DOUBLE_EQ(platzhalter(e).Zeichenabstand, 1.5); }},
              {"format", FELD(eFormat), Art::Tippen, "-2-",
               PRUEFE { EXPECT_EQ(platzhalter(e).phFormatstring, QStringLiteral("-2-")); }},
              {"buchstabe", FELD(eSpezial3), Art::Tippen, "3",
               PRUEFE { EXPECT_EQ(platzhalter(e).phFormatstring, QStringLiteral("-3-")); }},
              // With automatic record numbers (the setting as it comes) a placeholder alone
              // of its field keeps 0, and so does the element.
              {"datenzeile", FELD(eDSNummer), Art::Tippen, "2",
               PRUEFE {
                   EXPECT_EQ(platzhalter(e).phDSNummer, 0);
                   EXPECT_EQ(e.lblDSNummer, 0);
               },
               false},
              {"horizontal", FELD(eHoriz_->button(1)), Art::Haken, "",
               PRUEFE { EXPECT_EQ(platzhalter(e).phFormat & kPhHorizMaske, kPhMitte); }},
              {"vertikal", FELD(eVertikal_->button(2)), Art::Haken, "",
               PRUEFE { EXPECT_EQ(platzhalter(e).phFormat & kPhVertMaske, kPhUnten); }},
              {"mitTextAusfuellen", FELD(CheckSpezial2), Art::Haken, "",
               PRUEFE { EXPECT_TRUE(platzhalter(e).phAutosize); }},
              {"winkel", FELD(ewinkel), Art::Tippen, "90",
               PRUEFE {
                   erwarte(e.Rechts().mm() - e.Links().mm(), v.h, "breite");
                   erwarte(e.Unten().mm() - e.Oben().mm(), v.b, "hoehe");
               }}});
    return a;
}

const TqvTextfeld &textfeld(const TQvShape &e)
{
    return dynamic_cast<const TqvTextfeld &>(e);
}

// A text field: its box, the lines in the memo, line spacing and alignment.
std::vector<Eingabe> textfeldeingaben()
{
    return mit(schrifteingaben(),
               {{"breite", FELD(ebreite), Art::Tippen, "30",
                 PRUEFE {
                     erwarte(e.Rechts().mm() - e.Links().mm(), 30, "breite");
                     erwarte(e.Links().mm(), v.l, "links");
                 }},
                {"hoehe", FELD(eHoehe), Art::Tippen, "12",
                 PRUEFE {
                     erwarte(e.Unten().mm() - e.Oben().mm(), 12, "hoehe");
                     erwarte(e.Oben().mm(), v.o, "oben");
                 }},
                {"text", FELD(etextfeld), Art::Memo, "\nXy",
                 PRUEFE {
                     EXPECT_EQ(textfeld(e).Caption, QStringLiteral("Abc\r\nXy"));
                 }},
                {"nullDurchstreichen", FELD(checkSpezial), Art::Haken, "",
                 PRUEFE { EXPECT_TRUE(textfeld(e).NullDurchStreichen); }},
                {"zeilenabstand", FELD(eSpezial2), Art::Tippen, "1,5",
                 PRUEFE { EXPECT_DOUBLE_EQ(textfeld(e).tfZAbstand, 1.5); }},
                {"ausrichtung", FELD(eHoriz_->button(2)), Art::Haken, "",
                 PRUEFE { EXPECT_EQ(textfeld(e).tfFormat, kTfRechts); }},
                {"datenzeile", FELD(eDSNummer), Art::Tippen, "2",
                 PRUEFE { EXPECT_EQ(e.lblDSNummer, 2); }},
                {"winkel", FELD(ewinkel), Art::Tippen, "90",
                 PRUEFE {
                     erwarte(e.Rechts().mm() - e.Links().mm(), v.h, "breite");
                     erwarte(e.Unten().mm() - e.Oben().mm(), v.b, "hoehe");
                 }}});
}

const TQvRotLab &kreistext(const TQvShape &e)
{
    return dynamic_cast<const TQvRotLab &>(e);
}

// ---------------------------------------------------------------- pictures, symbols, guide
// lines, the sheet and the colours

// How these kinds come onto the sheet: a picture file chosen and placed, a symbol chosen from
// the library and placed, a guide line from the view menu, and the sheet itself.
constexpr int kBild = -10, kSymbol = -11, kHilfslinieWaagrecht = -12, kHilfslinieSenkrecht = -13,
              kBlatt = -14;

// The colour a dialog answers with: the hex digits after the last colon of the row's value.
uint32_t farbeAus(const QString &wert)
{
    return wert.section(QLatin1Char(':'), -1).toUInt(nullptr, 16);
}

// A button of the panel's pages.
#define KNOPF(n)                                                                                   \
    [](TMaskenEditorqd4 &f) -> QWidget * {                                                         \
        return f.Pages->findChild<QToolButton *>(QStringLiteral(#n));                              \
    }
#define PRUEFE [](const Masse &v, const TQvShape &e)

Eingabe stiftfarbe()
{
    return {"stiftfarbe", KNOPF(btnFarbeUmriss), Art::Knopf, "2060A0",
            PRUEFE { EXPECT_EQ(e.Pen.Color, 0x2060A0u); }};
}

// The fill of an element without a gradient: the colour dialog alone.
Eingabe fuellfarbe()
{
    return {"fuellfarbe", KNOPF(btnFarbeVoll), Art::Knopf, "20A040",
            PRUEFE {
                EXPECT_EQ(e.Brush.Color, 0x20A040u);
                EXPECT_EQ(e.Brush.Style, bsSolid);
            }};
}

// The fill of a rectangle, circle or polyline: the gradient dialog, a solid colour, then a
// gradient to a second colour split at 90 %, then solid again.
std::vector<Eingabe> verlaufeingaben()
{
    return {
        {"fuellfarbe", KNOPF(btnFarbeVoll), Art::Knopf, "voll:20A040",
         PRUEFE {
             EXPECT_EQ(e.Brush.Color, 0x20A040u);
             EXPECT_EQ(e.Brush.Style, bsSolid);
             EXPECT_FALSE(e.Farbverlauf);
         }},
        {"verlauf", KNOPF(btnFarbeVoll), Art::Knopf, "verlauf:C03070",
         PRUEFE {
             EXPECT_TRUE(e.Farbverlauf);
             EXPECT_EQ(e.Brush.Color, 0x20A040u);
             EXPECT_EQ(e.Brushcolor2, 0xC03070u);
             EXPECT_DOUBLE_EQ(e.colorTrenner1, 90);
         }},
        {"verlaufAus", KNOPF(btnFarbeVoll), Art::Knopf, "aus",
         PRUEFE {
             EXPECT_FALSE(e.Farbverlauf);
             EXPECT_EQ(e.Brush.Color, 0x20A040u);
             EXPECT_EQ(e.Brush.Style, bsSolid);
         }},
    };
}

std::vector<Eingabe> farbeingaben()
{
    std::vector<Eingabe> r{stiftfarbe()};
    for (Eingabe &e : verlaufeingaben())
        r.push_back(std::move(e));
    return r;
}

std::vector<Eingabe> bildeingaben()
{
    return mit(nur(flaecheneingaben(), {"links", "oben", "breite", "hoehe", "breiteProzent",
                                        "hoeheProzent", "mitteX", "mitteY"}),
               {{"transparent", FELD(checkTransparent), Art::Haken, "",
                 PRUEFE { EXPECT_TRUE(dynamic_cast<const TQvImage &>(e).Transparent); }},
                // Turned upright: the box turns with it.
                {"winkel", FELD(ewinkel), Art::Tippen, "90",
                 PRUEFE {
                     erwarte(e.Rechts().mm() - e.Links().mm(), v.h, "breite");
                     erwarte(e.Unten().mm() - e.Oben().mm(), v.b, "hoehe");
                     EXPECT_TRUE(dynamic_cast<const TQvImage &>(e).Transparent);
                 }}});
}

std::vector<Eingabe> symboleingaben()
{
    return mit(
        nur(flaecheneingaben(), {"links", "oben", "breite", "hoehe", "breiteProzent",
                                 "hoeheProzent", "mitteX", "mitteY", "linie", "transparent"}),
        {stiftfarbe(), fuellfarbe()});
}

// A guide line: its position across its direction, its line style and its colour.
std::vector<Eingabe> hilfslinieneingaben(bool waagrecht)
{
    std::vector<Eingabe> r;
    if (waagrecht)
        r.push_back({"oben", FELD(eOben), Art::Tippen, "30",
                     PRUEFE { erwarte(e.Oben().mm(), 30, "oben"); }});
    else
        r.push_back({"links", FELD(eLinks), Art::Tippen, "25",
                     PRUEFE { erwarte(e.Links().mm(), 25, "links"); }});
    r.push_back(
        {"stil", FELD(eStyle), Art::Liste, "", PRUEFE { EXPECT_NE(e.Pen.Style, v.stil); }});
    r.push_back(stiftfarbe());
    return r;
}

#undef PRUEFE

// One input of the sheet's own panel: the defaults of the elements drawn next.
struct BlattEingabe
{
    const char *name;
    std::function<QWidget *(TMaskenEditorqd4 &)> feld;
    Art art;
    const char *wert;
    std::function<void(const TPenRec &vorher, const TBrushRec &vorherFuellung, const TQvBlatt &b)>
        pruefe;
};

#define PRUEFE [](const TPenRec &v, const TBrushRec &vf, const TQvBlatt &b)

const std::vector<BlattEingabe> &blatteingaben()
{
    static const std::vector<BlattEingabe> r = {
        {"linie", FELD(eLinie), Art::Tippen, "0,5",
         PRUEFE {
             EXPECT_DOUBLE_EQ(b.aktpen.width, 0.5);
             EXPECT_EQ(b.aktpen.color, v.color);
         }},
        {"stil", FELD(eStyle), Art::Liste, "", PRUEFE { EXPECT_NE(b.aktpen.style, v.style); }},
        {"transparent", FELD(checkTransparent), Art::Haken, "",
         PRUEFE { EXPECT_NE(b.aktbrush.style == bsClear, vf.style == bsClear); }},
        {"stiftfarbe", KNOPF(btnFarbeUmriss), Art::Knopf, "2060A0",
         PRUEFE { EXPECT_EQ(b.aktpen.color, 0x2060A0u); }},
        {"schriftgroesse", FELD(eSGroesse), Art::Tippen, "12",
         PRUEFE { EXPECT_DOUBLE_EQ(b.aktfont.height, 12); }},
        // From "Fett" to the next style.
        {"schrifttyp", FELD(eSchrifttyp), Art::Liste, "",
         PRUEFE { EXPECT_EQ(b.aktfont.style, TFontStyles(fsItalic)); }},
        {"fuellfarbe", KNOPF(btnFarbeVoll), Art::Knopf, "20A040",
         PRUEFE {
             EXPECT_EQ(b.aktbrush.color, 0x20A040u);
             EXPECT_EQ(b.aktbrush.style, bsSolid);
             EXPECT_EQ(b.aktpen.color, v.color);
         }},
    };
    return r;
}

#undef KNOPF
#undef PRUEFE
#define PRUEFE [](const Masse &v, const TQvShape &e)

const std::vector<Sorte> &sorten()
{
    static const std::vector<Sorte> s = {
        {"Text", 611, -1, mit(texteingaben(), {textzeile()})},
        {"Abfragetext", 612, -1,
         // Another text keeps it asked at print time.
         mit(texteingaben(), {textzeile(), {"abfrage", FELD(eText), Art::Tippen, "Wer",
                                             PRUEFE {
                                                 const auto &t = dynamic_cast<const TQvLabel &>(e);
                                                 EXPECT_EQ(t.Caption, QStringLiteral("Wer"));
                                                 EXPECT_TRUE(t.DialogText);
                                             }}})},
        {"Platzhalter", 0, -2, platzhaltereingaben()},
        {"Textfeld", 614, -3, textfeldeingaben()},
        {"TextAmKreis", 613, 0,
         mit(flaecheneingaben(),
             {textzeile(),
              {"schrift", FELD(eSchriftbox), Art::Liste, "",
               PRUEFE { EXPECT_NE(kreistext(e).Fontname, v.schrift); }},
              {"schriftstil", FELD(eSchrifttyp), Art::Liste, "",
               PRUEFE { EXPECT_EQ(kreistext(e).Fontstyle, fsBold); }},
              {"groesse", FELD(eSGroesse), Art::Tippen, "8",
               PRUEFE { EXPECT_DOUBLE_EQ(kreistext(e).Fontheight, 8); }},
              {"aufrecht", FELD(checkSpezial), Art::Haken, "",
               PRUEFE { EXPECT_TRUE(kreistext(e).TextKopf); }},
              {"zeichenabstand", FELD(eSpezial1), Art::Tippen, "5",
               PRUEFE {
                   EXPECT_NEAR(kreistext(e).Zwischenwinkel * 180 / std::numbers::pi, 5, 1e-9);
               }},
              // Turning turns the text on its circle; the box stays.
              {"winkel", FELD(ewinkel), Art::Tippen, "90",
               PRUEFE {
                   erwarte(e.Links().mm(), v.l, "links");
                   erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
                   erwarte(e.Unten().mm() - e.Oben().mm(), v.h, "hoehe");
                   EXPECT_NEAR(kreistext(e).Schriftwinkel, 3 * std::numbers::pi / 2, 1e-9);
               }}})},
        {"Rechteck", 622, 0,
         mit(flaecheneingaben(),
             {{"winkel", FELD(ewinkel), Art::Tippen, "90",
               PRUEFE {
                   erwarte(e.Rechts().mm() - e.Links().mm(), v.h, "breite");
                   erwarte(e.Unten().mm() - e.Oben().mm(), v.b, "hoehe");
               }}})},
        {"RundesRechteck", 626, 0,
         mit(flaecheneingaben(), {{"radius", FELD(eSpezial1), Art::Tippen, "2",
                                   PRUEFE {
                                       EXPECT_DOUBLE_EQ(dynamic_cast<const TqvRect &>(e).qvrR, 2);
                                   }}})},
        {"Ellipse", 627, 0,
         mit(flaecheneingaben(),
             {{"bogen", FELD(checkSpezial), Art::Haken, "",
               PRUEFE {
                   EXPECT_TRUE(dynamic_cast<const TqvCircle &>(e).Kreisbogen);
               }},
              {"bogenwinkel1", FELD(eSpezial1), Art::Tippen, "30",
               PRUEFE {
                   EXPECT_NEAR(dynamic_cast<const TqvCircle &>(e).qvcWinkel1 * 180 / std::numbers::pi, 30,
                               1e-6);
               }},
              {"bogenwinkel2", FELD(eSpezial2), Art::Tippen, "200",
               PRUEFE {
                   EXPECT_NEAR(dynamic_cast<const TqvCircle &>(e).qvcWinkel2 * 180 / std::numbers::pi, 200,
                               1e-6);
               }}})},
        {"Welle", 628, 0,
         mit(flaecheneingaben(), {{"kreise", FELD(eSpezial3), Art::Tippen, "7",
                                   PRUEFE {
                                       EXPECT_EQ(dynamic_cast<const TqvWelle &>(e).AnzWellen, 7);
                                   }}})},
        {"Spule", 630, 0,
         mit(ohneStilUndTransparenz(flaecheneingaben()), {{"windungen", FELD(eSpezial1), Art::Tippen, "7",
                                   PRUEFE {
                                       EXPECT_DOUBLE_EQ(
                                           dynamic_cast<const TQvSpule &>(e).windungen, 7);
                                   }},
                                  {"xwinkel", FELD(eSpezial2), Art::Tippen, "60",
                                   PRUEFE {
                                       EXPECT_DOUBLE_EQ(
                                           dynamic_cast<const TQvSpule &>(e).xwinkel, 60);
                                   }},
                                  {"zwinkel", FELD(eSpezial3), Art::Tippen, "30",
                                   PRUEFE {
                                       EXPECT_DOUBLE_EQ(
                                           dynamic_cast<const TQvSpule &>(e).zwinkel, 30);
                                   }},
                                  // The other direction turns the vertical angle by 180.
                                  {"richtung", FELD(checkSpezial), Art::Haken, "",
                                   PRUEFE {
                                       EXPECT_DOUBLE_EQ(
                                           dynamic_cast<const TQvSpule &>(e).zwinkel, 210);
                                   }}})},
        {"Linie", 621, 0,
         {{"links", FELD(eLinks), Art::Tippen, "20",
           PRUEFE {
               erwarte(e.Links().mm(), 20, "links");
               erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
           }},
          {"oben", FELD(eOben), Art::Tippen, "15",
           PRUEFE {
               erwarte(e.Oben().mm(), 15, "oben");
               erwarte(e.Unten().mm() - e.Oben().mm(), v.h, "hoehe");
           }},
          {"linie", FELD(eLinie), Art::Tippen, "1,5",
           PRUEFE {
               EXPECT_DOUBLE_EQ(e.Linienstaerke, 1.5);
           }},
          {"stil", FELD(eStyle), Art::Liste, "", PRUEFE { EXPECT_NE(e.Pen.Style, v.stil); }}}},
        {"Polylinie", 623, 3,
         mit(flaecheneingaben(), {{"polygon", FELD(checkSpezial), Art::Haken, "",
                                   PRUEFE {
                                       EXPECT_TRUE(dynamic_cast<const TQvPolyLinie &>(e).IstPolygon);
                                   }},
                                  {"eckpunkte", FELD(CheckSpezial2), Art::Haken, "",
                                   PRUEFE {
                                       erwarte(e.Links().mm(), v.l, "links");
                                       erwarte(e.Rechts().mm() - e.Links().mm(), v.b, "breite");
                                       EXPECT_TRUE(
                                           dynamic_cast<const TQvPolyLinie &>(e).phZeigeEcken);
                                   },
                                   false}})},
        {"Polygon", 625, 3,
         mit(flaecheneingaben(), {{"polygon", FELD(checkSpezial), Art::Haken, "",
                                   PRUEFE {
                                       EXPECT_FALSE(dynamic_cast<const TQvPolyLinie &>(e).IstPolygon);
                                   }}})},
        // Pictures, symbols, guide lines, the sheet, and the colours of the shapes.
        {"Bild", 0, kBild, bildeingaben()},
        {"Symbol", 0, kSymbol, symboleingaben()},
        {"HilfslinieWaagrecht", 0, kHilfslinieWaagrecht, hilfslinieneingaben(true)},
        {"HilfslinieSenkrecht", 0, kHilfslinieSenkrecht, hilfslinieneingaben(false)},
        {"Blatt", 0, kBlatt, {}},
        {"RechteckFarben", 622, 0, farbeingaben()},
        {"EllipseFarben", 627, 0, farbeingaben()},
        {"WelleFarben", 628, 0, farbeingaben()},
        {"PolygonFarben", 625, 3, farbeingaben()},
        {"LinieFarben", 621, 0, {stiftfarbe()}},
        {"SpuleFarben", 630, 0, {stiftfarbe()}},
    };
    return s;
}

#undef FELD
#undef PRUEFE

class Matrix : public Panel, public ::testing::WithParamInterface<const char *>
{
protected:
    const Sorte &sorte() const
    {
        for (const Sorte &s : sorten())
            if (!qstrcmp(s.name, GetParam()))
                return s;
        throw std::logic_error("unknown kind");
    }
    // The one element on the sheet.
    TQvShape *element()
    {
        EXPECT_EQ(blatt->Elemente.Count(), 1);
        return blatt->Elemente.Count() == 1 ? blatt->Elemente.At(0) : nullptr;
    }
    // What the panel shows, control by control.
    QStringList panelInhalt()
    {
        QStringList r;
        for (TqvEdit *e : f->Pages->findChildren<TqvEdit *>())
            if (e->isVisibleTo(f->Pages))
                r << e->objectName() + QLatin1Char('=') + e->text();
        for (QCheckBox *c : f->Pages->findChildren<QCheckBox *>())
            if (c->isVisibleTo(f->Pages))
                r << c->objectName() + QLatin1Char('=') + QString::number(c->isChecked());
        for (QComboBox *c : f->Pages->findChildren<QComboBox *>())
            if (c->isVisibleTo(f->Pages))
                r << c->objectName() + QLatin1Char('=') + c->currentText();
        for (QWidget *w : {f->panelFarbeUmriss, f->PanelFarbeVoll, f->gradient})
            if (w->isVisibleTo(f->Pages))
                r << w->objectName() + QLatin1Char('=') +
                         w->palette().color(QPalette::Window).name();
        return r;
    }
    void benutze(QWidget *feld, const Eingabe &ein)
    {
        switch (ein.art) {
        case Art::Tippen:
            ASSERT_NO_FATAL_FAILURE(eingabe(feld, QString::fromLatin1(ein.wert)));
            break;
        case Art::Haken:
            seiteVon(feld);
            ASSERT_TRUE(feld->isVisible()) << ein.name;
            static_cast<QAbstractButton *>(feld)->click();
            break;
        case Art::Liste: {
            seiteVon(feld);
            feld->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), feld);
            auto *liste = static_cast<QComboBox *>(feld);
            taste(liste->currentIndex() + 1 < liste->count() ? Qt::Key_Down : Qt::Key_Up,
                  QString());
            break;
        }
        case Art::Knopf:
            seiteVon(feld);
            ASSERT_TRUE(feld->isVisible()) << ein.name;
            ASSERT_NO_FATAL_FAILURE(klickeMitAntwort(static_cast<QAbstractButton *>(feld),
                                                     QString::fromLatin1(ein.wert)));
            break;
        case Art::Memo: {
            // Typed after the text, each line break with Enter; leaving the memo applies it.
            const QStringList zeilen = QString::fromLatin1(ein.wert).split(QLatin1Char('\n'));
            feld->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), feld);
            taste(Qt::Key_End, QString(), Qt::ControlModifier);
            tippe(zeilen.front());
            for (const QString &z : zeilen.mid(1)) {
                taste(Qt::Key_Return, QStringLiteral("\r"));
                tippe(z);
            }
            f->BlattAnsicht->setFocus();
            break;
        }
        }
    }
    // The six cells of one input.
    void zeile(const Eingabe &ein)
    {
        SCOPED_TRACE(ein.name);
        speichern();
        ASSERT_FALSE(geaendertGezeigt());
        TQvShape *e = element();
        ASSERT_NE(e, nullptr);
        ASSERT_NO_FATAL_FAILURE(waehle(*e));
        const QByteArray vorher = entwurf();
        const Masse m = masseVon(*e);
        QWidget *feld = ein.feld(*f);
        ASSERT_TRUE(feld->isEnabled());

        // Typed and confirmed: the element changes, the angle field is back at 0, and the
        // panel shows what a new choice of the element shows.
        ASSERT_NO_FATAL_FAILURE(benutze(feld, ein));
        const QByteArray nachher = entwurf();
        if (ein.imEntwurf)
            EXPECT_NE(nachher, vorher) << "Enter changed nothing";
        else
            EXPECT_EQ(nachher, vorher) << "a view setting changed the design";
        e = element();
        ASSERT_NE(e, nullptr);
        ein.pruefe(m, *e);
        EXPECT_DOUBLE_EQ(zahl(f->ewinkel), 0);
        EXPECT_EQ(geaendertGezeigt(), ein.imEntwurf);
        const QStringList gezeigt = panelInhalt();

        // Enter again and leaving the field change nothing.
        if (QApplication::focusWidget())
            taste(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(entwurf(), nachher) << "Enter again";
        // A text line beside the pages leaves the page shown as it was.
        const int seite = f->Pages->currentIndex();
        QWidget *anderes = feld == f->eOben ? static_cast<QWidget *>(f->eLinks) : f->eOben;
        seiteVon(anderes);
        anderes->setFocus();
        f->Pages->setCurrentIndex(seite);
        feld->setFocus();
        f->BlattAnsicht->setFocus();
        EXPECT_EQ(entwurf(), nachher) << "leaving the field";
        klick(QPoint(5, 5));
        ASSERT_NO_FATAL_FAILURE(waehle(*element()));
        f->Pages->setCurrentIndex(seite);
        EXPECT_EQ(panelInhalt(), gezeigt);

        // Undo is exactly before, redo exactly after; "Geändert" while it differs from stored.
        if (ein.imEntwurf) {
            f->btnundo->click();
            EXPECT_EQ(entwurf(), vorher) << "undo";
            EXPECT_FALSE(geaendertGezeigt());
            f->btnredo->click();
            EXPECT_EQ(entwurf(), nachher) << "redo";
            EXPECT_TRUE(geaendertGezeigt());
        }

        // Saved, closed and opened again: the same element.
        ASSERT_NO_FATAL_FAILURE(speichern());
        EXPECT_FALSE(geaendertGezeigt());
        ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
        EXPECT_EQ(entwurf(), nachher) << "reopened";
    }

    // ---- pictures, symbols, guide lines, the sheet, the colour buttons

    // A button whose dialogs answer as a user would: the colour dialog with the colour in
    // the value, the gradient dialog as the value says ("voll:", "verlauf:", "aus").
    void klickeMitAntwort(QAbstractButton *knopf, const QString &wert)
    {
        antwort = wert;
        auto farbe = FarbDialog().scoped([this](QWidget *, uint32_t &c) {
            c = farbeAus(antwort);
            return true;
        });
        ModalAnswer dialog([this](TqvForm &d) { beantworte(d); });
        knopf->click();
        EXPECT_EQ(dialog.calls, antwort.contains(QLatin1Char(':')) || antwort == u"aus" ? 1 : 0)
            << dialog.classes.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(dialog.leftOpen);
    }
    void beantworte(TqvForm &d)
    {
        if (auto *v = dynamic_cast<TLabelFarbverlaufEingForm *>(&d)) {
            if (antwort.startsWith(u"voll:")) {
                v->btnFarbeVoll->click();
            } else if (antwort.startsWith(u"verlauf:")) {
                v->BtnFarbe2->click();
                v->slider->setFocus();
                v->slider->triggerAction(QAbstractSlider::SliderPageStepSub);
            } else {
                v->rvollfarbe->click();
            }
            v->btnOK->click();
            return;
        }
        if (auto *baum = d.findChild<QTreeWidget *>(QStringLiteral("Symbole"))) {
            // The symbol's row in the library's tree, then "Übernehmen".
            QTreeWidgetItem *zeile = nullptr;
            for (int i = 0; i < baum->topLevelItemCount() && !zeile; ++i)
                for (int k = 0; k < baum->topLevelItem(i)->childCount(); ++k)
                    if (baum->topLevelItem(i)->child(k)->text(0) == u"Drei")
                        zeile = baum->topLevelItem(i)->child(k);
            ASSERT_NE(zeile, nullptr);
            baum->setCurrentItem(zeile);
            auto *b = d.findChild<QAbstractButton *>(QStringLiteral("btnUebernehmenvx4"));
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isEnabled());
            b->click();
            return;
        }
        ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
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
    void besondereSorte(const Sorte &s)
    {
        switch (s.punkte) {
        case kBild: {
            bilder = std::make_unique<QTemporaryDir>();
            const QString datei = bilder->filePath(QStringLiteral("quer.png"));
            QImage bild(200, 100, QImage::Format_RGB32);
            bild.fill(Qt::darkGreen);
            ASSERT_TRUE(bild.save(datei));
            auto wahl = DateiDialog().scoped(
                [&](QWidget *, const QString &, const QString &, bool) { return datei; });
            ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(660, 661));
            klick(QPoint(300, 200));
            break;
        }
        case kSymbol: {
            qdlabel::startDatSymbol();
            symbole = true;
            ASSERT_NO_FATAL_FAILURE(symbolInBibliothek());
            // The symbol choice as the program's start installs it.
            auto zurueck = SymbolWahl().scoped({});
            installiereDienste();
            ModalAnswer wahl([this](TqvForm &d) { beantworte(d); });
            werkzeug(641)->click();
            EXPECT_EQ(wahl.calls, 1);
            klick(QPoint(300, 200));
            werkzeug(605)->click();
            // The window manager gives the main window back the keyboard once the choice
            // closed; the test screen has none.
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(w.get());
            break;
        }
        case kHilfslinieWaagrecht:
        case kHilfslinieSenkrecht: {
            QAction *a = f->MainMenu1->findChild<QAction *>(
                s.punkte == kHilfslinieWaagrecht ? QStringLiteral("mmHilfslinienHorizontal")
                                                 : QStringLiteral("mmHilfslinienVertikal"));
            ASSERT_NE(a, nullptr);
            a->trigger();
            // A new guide line is a change of the design, undone and redone as one step.
            ASSERT_EQ(blatt->Elemente.Count(), 1);
            EXPECT_TRUE(geaendertGezeigt());
            const QByteArray mitLinie = entwurf();
            f->btnundo->click();
            EXPECT_EQ(blatt->Elemente.Count(), 0);
            EXPECT_FALSE(geaendertGezeigt());
            f->btnredo->click();
            EXPECT_EQ(entwurf(), mitLinie);
            EXPECT_TRUE(geaendertGezeigt());
            break;
        }
        case kBlatt:
            for (const BlattEingabe &ein : blatteingaben())
                ASSERT_NO_FATAL_FAILURE(blattZeile(ein));
            ASSERT_NO_FATAL_FAILURE(blattVorgabenGelten());
            return;
        }
        ASSERT_NE(element(), nullptr);
        for (const Eingabe &ein : s.eingaben)
            ASSERT_NO_FATAL_FAILURE(zeile(ein));
        if (s.punkte == kHilfslinieWaagrecht || s.punkte == kHilfslinieSenkrecht) {
            // After a rectangle, whose size the percentages refer to, the guide line: it has
            // no size to refer them to.
            TQvShape *linie = element();
            ASSERT_NE(linie, nullptr);
            ASSERT_NE(rechteck(), nullptr);
            ASSERT_GT(ed->get_OrigBreite_(), 0);
            ASSERT_NO_FATAL_FAILURE(waehle(*linie));
            EXPECT_FALSE(f->eBreiteProz->isEnabled());
            EXPECT_DOUBLE_EQ(ed->get_OrigBreite_(), 0);
            EXPECT_DOUBLE_EQ(ed->get_OrigHoehe_(), 0);
        }
    }
    void TearDown() override
    {
        Panel::TearDown();
        if (symbole)
            qdlabel::stopDatSymbol();
    }
    // The sheet's inputs with nothing chosen: the defaults change, the design does not.
    void blattZeile(const BlattEingabe &ein)
    {
        SCOPED_TRACE(ein.name);
        werkzeug(605)->click();
        klick(QPoint(5, 5));
        ASSERT_EQ(blatt->Aktelement(), nullptr);
        const QByteArray vorher = entwurf();
        const TPenRec stift = blatt->aktpen;
        const TBrushRec pinsel = blatt->aktbrush;
        QWidget *feld = ein.feld(*f);
        ASSERT_NE(feld, nullptr);
        ASSERT_TRUE(feld->isEnabled());
        ASSERT_NO_FATAL_FAILURE(benutze(feld, {ein.name, ein.feld, ein.art, ein.wert, {}}));
        ein.pruefe(stift, pinsel, *blatt);
        EXPECT_EQ(entwurf(), vorher);
        EXPECT_FALSE(geaendertGezeigt());
        const QStringList gezeigt = panelInhalt();
        const TPenRec stift1 = blatt->aktpen;
        const TBrushRec pinsel1 = blatt->aktbrush;
        const TFontRec schrift1 = blatt->aktfont;
        auto gleich = [&] {
            EXPECT_EQ(blatt->aktpen.color, stift1.color);
            EXPECT_EQ(blatt->aktpen.style, stift1.style);
            EXPECT_DOUBLE_EQ(blatt->aktpen.width, stift1.width);
            EXPECT_EQ(blatt->aktbrush.color, pinsel1.color);
            EXPECT_EQ(blatt->aktbrush.style, pinsel1.style);
            EXPECT_DOUBLE_EQ(blatt->aktfont.height, schrift1.height);
            EXPECT_EQ(blatt->aktfont.style, schrift1.style);
        };
        if (QApplication::focusWidget())
            taste(Qt::Key_Return, QStringLiteral("\r"));
        gleich();
        QWidget *anderes = feld == f->eLinie ? static_cast<QWidget *>(f->eStyle) : f->eLinie;
        anderes->setFocus();
        f->BlattAnsicht->setFocus();
        gleich();
        klick(QPoint(5, 5));
        seiteVon(feld);
        EXPECT_EQ(panelInhalt(), gezeigt);
    }
    // A shape drawn after the defaults changed takes them; saved and reopened, it stays.
    void blattVorgabenGelten()
    {
        const TPenRec stift = blatt->aktpen;
        waehleWerkzeug(620, 622);
        ziehe(QPoint(300, 200), QPoint(420, 270));
        TqvRect *r = einziges<TqvRect>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Pen.Color, 0x2060A0u);
        EXPECT_EQ(r->Pen.Style, stift.style);
        EXPECT_DOUBLE_EQ(r->Linienstaerke, 0.5);
        EXPECT_EQ(r->Brush.Color, 0x20A040u);
        EXPECT_EQ(r->Brush.Style, bsSolid);
        EXPECT_TRUE(geaendertGezeigt());
        // A text typed on the sheet takes the default font's face and size.
        waehleWerkzeug(610, 611);
        klick(QPoint(300, 120));
        tippe(QStringLiteral("Abc"));
        taste(Qt::Key_Return, QStringLiteral("\r"));
        auto *t = einziges<TQvLabel>();
        ASSERT_NE(t, nullptr);
        EXPECT_DOUBLE_EQ(t->Fontheight, 12);
        EXPECT_EQ(t->Fontname, blatt->aktfont.name);
        const QByteArray gezeichnet = entwurf();
        ASSERT_NO_FATAL_FAILURE(speichern());
        ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
        EXPECT_EQ(entwurf(), gezeichnet);
    }

    QString antwort;
    std::unique_ptr<QTemporaryDir> bilder;
    bool symbole = false;
};

TEST_P(Matrix, JedeEingabe)
{
    const Sorte &s = sorte();
    if (s.punkte <= kBild) {
        ASSERT_NO_FATAL_FAILURE(besondereSorte(s));
        return;
    }
    if (s.punkte != -2) {
        ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(s.werkzeug < 620 ? 610 : 620, s.werkzeug));
    }
    if (s.punkte == -2) {
        // The placeholder list, its first field, the sheet; the list closed again.
        werkzeug(681)->click();
        ASSERT_GT(f->PlatzhalterListe->count(), 1);
        ASSERT_NO_FATAL_FAILURE(drueckeZeile(1));
        klick(QPoint(300, 200));
        werkzeug(681)->click();
        werkzeug(605)->click();
    } else if (s.punkte == 0) {
        ziehe(QPoint(300, 200), QPoint(420, 270));
    } else if (s.punkte == -3) {
        ziehe(QPoint(300, 200), QPoint(420, 270));
        f->etextfeld->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->etextfeld);
        tippe(QStringLiteral("Abc"));
        f->BlattAnsicht->setFocus();
        werkzeug(605)->click();
    } else if (s.punkte < 0) {
        klick(QPoint(300, 200));
        tippe(QStringLiteral("Abc"));
        taste(Qt::Key_Return, QStringLiteral("\r"));
        werkzeug(605)->click();
    } else {
        ASSERT_NO_FATAL_FAILURE(klickePunkte(s.punkte));
    }
    ASSERT_NE(element(), nullptr);
    for (const Eingabe &ein : s.eingaben)
        ASSERT_NO_FATAL_FAILURE(zeile(ein));
}

INSTANTIATE_TEST_SUITE_P(Sorten, Matrix,
                         ::testing::Values("Text", "Abfragetext", "Platzhalter", "Textfeld",
                                           "TextAmKreis", "Rechteck", "RundesRechteck", "Ellipse", "Welle",
                                           "Spule", "Linie", "Polylinie", "Polygon"),
                         [](const auto &i) { return std::string(i.param); });

INSTANTIATE_TEST_SUITE_P(Bilder, Matrix,
                         ::testing::Values("Bild", "Symbol", "HilfslinieWaagrecht",
                                           "HilfslinieSenkrecht", "Blatt", "RechteckFarben",
                                           "EllipseFarben", "WelleFarben", "PolygonFarben",
                                           "LinieFarben", "SpuleFarben"),
                         [](const auto &i) { return std::string(i.param); });

// A symbol picked in the library waits for the user's next click on the sheet, however the
// choice was confirmed: a click on its cell (which takes it at the press, so that the rest of
// the click goes to the window beneath), a double click on the cell, a click on "Übernehmen",
// Return, or a double click in the tree. The rest of the confirming click places nothing.
TEST_F(Panel, GewaehltesSymbolKommtAnDenNaechstenKlick)
{
    qdlabel::startDatSymbol();
    const auto stopp = qScopeGuard([] { qdlabel::stopDatSymbol(); });
    ASSERT_EQ(SchreibeStartsymbole(), enumStartsymbole::Geschrieben);
    // The symbol choice as the program's start installs it.
    auto zurueck = SymbolWahl().scoped({});
    installiereDienste();
    QWidget *ansicht = f->BlattAnsicht;
    // Mouse input through the window system, as a user's: at the point p of the widget z.
    const auto fensterPunkt = [](QWidget *z, QPoint p) {
        return z->window()->mapFromGlobal(z->mapToGlobal(p));
    };
    // The choice lies over the sheet, so that the point of a click in it is a point of the
    // sheet once it closed.
    const auto uebersBlatt = [&](QWidget &d, QWidget &z) {
        const QPoint mitte = ansicht->mapToGlobal(ansicht->rect().center());
        d.move(d.pos() + mitte - z.mapToGlobal(z.rect().center()));
        QCoreApplication::processEvents();
        return z.mapToGlobal(z.rect().center());
    };
    // The rest of a click that began in the choice: the release at the same screen point goes
    // to the window that lies there now.
    const auto losBei = [&](QPoint global) {
        ASSERT_TRUE(ansicht->rect().contains(ansicht->mapFromGlobal(global)));
        QWidget *oben = ansicht->window();
        QTest::mouseRelease(oben, Qt::LeftButton, {}, oben->mapFromGlobal(global));
    };
    // The rest of a double click that began in the choice: release, second press and release
    // at the same point, in the window system's time of a double click.
    const auto restDoppelklick = [&](QPoint global) {
        ASSERT_TRUE(ansicht->rect().contains(ansicht->mapFromGlobal(global)));
        QWindow *oben = ansicht->window()->windowHandle();
        ASSERT_NE(oben, nullptr);
        const QPointF lokal = oben->mapFromGlobal(QPointF(global));
        int zeit = QTest::lastMouseTimestamp;
        const auto ereignis = [&](Qt::MouseButtons st, QEvent::Type typ) {
            zeit += 40;
            qt_handleMouseEvent(oben, lokal, QPointF(global), st, Qt::LeftButton, typ, {}, zeit);
        };
        ereignis(Qt::NoButton, QEvent::MouseButtonRelease);
        ereignis(Qt::LeftButton, QEvent::MouseButtonPress);
        ereignis(Qt::NoButton, QEvent::MouseButtonRelease);
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        QTest::lastMouseTimestamp = zeit + QTest::mouseDoubleClickInterval;
        QCoreApplication::processEvents();
    };
    enum Weg { Zelle, ZelleDoppelt, Uebernehmen, Eingabetaste, Baum };
    for (const Weg weg : {Zelle, ZelleDoppelt, Uebernehmen, Eingabetaste, Baum}) {
        SCOPED_TRACE(weg);
        const int vorher = blatt->Elemente.Count();
        QPoint punkt;
        bool losGeblieben = false;
        ModalAnswer wahl([&](TqvForm &d) {
            auto *baum = d.findChild<QTreeWidget *>(QStringLiteral("Symbole"));
            ASSERT_NE(baum, nullptr);
            ASSERT_GT(baum->topLevelItemCount(), 0);
            QTreeWidgetItem *gruppe = baum->topLevelItem(0);
            ASSERT_GT(gruppe->childCount(), 0);
            baum->expandItem(gruppe);
            QCoreApplication::processEvents();
            auto *b = d.findChild<QAbstractButton *>(QStringLiteral("btnUebernehmenvx4"));
            ASSERT_NE(b, nullptr);
            switch (weg) {
            case Zelle:
            case ZelleDoppelt: {
                baum->setCurrentItem(gruppe);
                QCoreApplication::processEvents();
                TLabelSymbolZelle *zelle = nullptr;
                for (TLabelSymbolZelle *z : d.findChildren<TLabelSymbolZelle *>())
                    if (z->Symbol && z->isVisibleTo(&d))
                        zelle = z;
                ASSERT_NE(zelle, nullptr);
                punkt = uebersBlatt(d, *zelle);
                QTest::mousePress(zelle->window()->windowHandle(), Qt::LeftButton, {},
                                  fensterPunkt(zelle, zelle->rect().center()));
                // The press takes the symbol and ends the choice.
                EXPECT_FALSE(d.isVisible());
                EXPECT_EQ(d.ModalResult(), 1);
                losGeblieben = true;
                break;
            }
            case Uebernehmen:
                baum->setCurrentItem(gruppe->child(0));
                punkt = uebersBlatt(d, *b);
                QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, {},
                                  fensterPunkt(b, b->rect().center()));
                break;
            case Eingabetaste:
                baum->setCurrentItem(gruppe->child(0));
                baum->setFocus();
                sendKey(d, Qt::Key_Return);
                break;
            case Baum: {
                QTreeWidgetItem *z = gruppe->child(0);
                baum->scrollToItem(z);
                const QPoint p = baum->visualItemRect(z).center();
                QWidget *vp = baum->viewport();
                punkt = uebersBlatt(d, *vp) - vp->rect().center() + p;
                QTest::mouseClick(vp->window()->windowHandle(), Qt::LeftButton, {},
                                  fensterPunkt(vp, p));
                QTest::mouseDClick(vp->window()->windowHandle(), Qt::LeftButton, {},
                                   fensterPunkt(vp, p));
                break;
            }
            }
        });
        werkzeug(641)->click();
        ASSERT_EQ(wahl.calls, 1);
        EXPECT_FALSE(wahl.leftOpen);
        if (losGeblieben && weg == ZelleDoppelt)
            ASSERT_NO_FATAL_FAILURE(restDoppelklick(punkt));
        else if (losGeblieben)
            ASSERT_NO_FATAL_FAILURE(losBei(punkt));
        else if (!punkt.isNull())
            // A pointer resting on the sheet where the choice closed.
            QTest::mouseMove(ansicht->window(), ansicht->window()->mapFromGlobal(punkt));
        QCoreApplication::processEvents();
        // Nothing is placed until the sheet is clicked.
        EXPECT_EQ(ed->NeuEingabe, eNeuEingabeSymbol);
        EXPECT_EQ(blatt->Elemente.Count(), vorher);
        const QPoint ziel(weg % 2 ? 500 : 300, 150 + 20 * weg);
        klick(ziel);
        ASSERT_EQ(blatt->Elemente.Count(), vorher + 1);
        auto *sy = dynamic_cast<TQvSymbol *>(blatt->Aktelement());
        ASSERT_NE(sy, nullptr);
        EXPECT_NEAR(sy->Links().mm(), blatt->ikonvPix2mm(ziel.x(), true, true, false).mm(), 0.1);
        EXPECT_NEAR(sy->Oben().mm(), blatt->ikonvPix2mm(ziel.y(), false, true, false).mm(), 0.1);
        EXPECT_EQ(ed->NeuEingabe, eNeuEingabeNichts);
        werkzeug(605)->click();
    }
}

// "Hintergrundbild": the picture goes behind the others, is no longer chosen by a click, and
// keeps that through undo, redo and a reopening.
TEST_F(Panel, HintergrundbildGehtNachHinten)
{
    TqvRect *r = rechteck();
    ASSERT_NE(r, nullptr);
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("klein.png"));
    QImage bild(60, 40, QImage::Format_RGB32);
    bild.fill(Qt::darkBlue);
    ASSERT_TRUE(bild.save(datei));
    {
        auto wahl = DateiDialog().scoped(
            [&](QWidget *, const QString &, const QString &, bool) { return datei; });
        ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(660, 661));
        klick(QPoint(320, 210));
    }
    TQvImage *img = einziges<TQvImage>();
    ASSERT_NE(img, nullptr);
    ASSERT_NO_FATAL_FAILURE(waehle(*img));
    ASSERT_EQ(blatt->Elemente.At(1), img);
    speichern();
    const QByteArray vorher = entwurf();
    seiteVon(f->checkSpezial);
    ASSERT_TRUE(f->checkSpezial->isVisible());
    f->checkSpezial->click();
    EXPECT_TRUE(img->istHGBild);
    EXPECT_EQ(blatt->Elemente.At(0), img);
    EXPECT_TRUE(geaendertGezeigt());
    const QByteArray nachher = entwurf();
    // A click on it now chooses what lies beside it, not the picture.
    werkzeug(605)->click();
    klick(QPoint(img->Left() + 2, img->Top() + 2));
    EXPECT_NE(blatt->Aktelement(), img);
    f->btnundo->click();
    EXPECT_EQ(entwurf(), vorher);
    f->btnredo->click();
    EXPECT_EQ(entwurf(), nachher);
    speichern();
    ASSERT_NO_FATAL_FAILURE(schliesseUndOeffne());
    EXPECT_EQ(entwurf(), nachher);
    img = einziges<TQvImage>();
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->istHGBild);
}

} // namespace panel_test
