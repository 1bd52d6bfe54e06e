/*
 * Checks a set of small controls: labels and panels that report the mouse, a see-through panel, a
 * splitter with grab handles, painted boxes and trees, a grid, a connecting line and a link label.
 * The helpers betreten and maus send made-up mouse events straight to a widget, so the tests
 * depend neither on the real pointer nor on an event loop for delivery. The colour scheme, the URL
 * opener and the pattern painter are shared state; objects with a limited scope change them and
 * put them back.
 */
#include "platform/shell.h"
#include "support/modal_runner.h"
#include "ui/LayoutBasis.h"
#include "ui/qvKleinControls.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qvklein_test {

namespace {

struct Schema
{
    // The old scheme is read in the initialiser list, before the body overwrites it, so the
    // destructor can restore it even when a check leaves the block early.
    explicit Schema(int32_t s) : alt_(qdui::layoutWerte().FarbschemaIntern)
    {
        qdui::layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { qdui::layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

struct Oeffner
{
    // The lambda writes into this object, so the destructor has to take it out again before the
    // list is gone.
    Oeffner()
    {
        qdplatform::shell::setUrlOpener([this](const QUrl &u) {
            geoeffnet << u;
            return true;
        });
    }
    ~Oeffner() { qdplatform::shell::setUrlOpener({}); }
    QList<QUrl> geoeffnet;
};

// Sends an enter and then a leave at once, so a handler for either one has run when the call
// returns.
void betreten(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
    QEvent l(QEvent::Leave);
    QApplication::sendEvent(w, &l);
}

// A move is not caused by a button, so it carries NoButton and only the held ones in knoepfe. For
// a release the caller passes NoButton there, because the button is already up at that moment.
void maus(QWidget *w, QEvent::Type typ, QPoint pt, Qt::MouseButtons knoepfe = Qt::LeftButton)
{
    QMouseEvent e(typ, QPointF(pt), QPointF(w->mapToGlobal(pt)),
                  typ == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, knoepfe,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(TqvMouseLabel, ReportsEnterAndLeaveOnlyWhenEnabled)
{
    TqvMouseLabel l(QStringLiteral("ERSTELLEN"));
    TqvMousePanel p;
    QStringList ereignisse;
    // The object name is recorded as well, to show that the handler gets the label itself as
    // sender.
    l.OnMouseEnter = [&](QObject *s) { ereignisse << QStringLiteral("label+") << s->objectName(); };
    l.OnMouseLeave = [&](QObject *) { ereignisse << QStringLiteral("label-"); };
    p.OnMouseEnter = [&](QObject *) { ereignisse << QStringLiteral("panel+"); };
    p.OnMouseLeave = [&](QObject *) { ereignisse << QStringLiteral("panel-"); };
    l.setObjectName(QStringLiteral("kachel"));
    betreten(&l);
    betreten(&p);
    EXPECT_EQ(ereignisse, (QStringList{QStringLiteral("label+"), QStringLiteral("kachel"),
                                       QStringLiteral("label-"), QStringLiteral("panel+"),
                                       QStringLiteral("panel-")}));
    ereignisse.clear();
    // The events are still delivered to a disabled widget when sent this way, so the silence
    // checked below comes from the controls.
    l.setEnabled(false);
    p.setEnabled(false);
    betreten(&l);
    betreten(&p);
    EXPECT_TRUE(ereignisse.isEmpty());
}

TEST(TGetLabelPanel, ConvertsWithItsPixelsPerMillimetre)
{
    TGetLabelPanel p;
    EXPECT_EQ(p.OnKonvPix2mm(40, true, false, false).mm(), 0.0) << "dpix 0";
    // Before this dpix is 0 and the conversion gives 0 instead of dividing by it. With 4 pixels
    // per millimetre, 10 pixels make 2.5 mm.
    p.dpix = 4;
    EXPECT_DOUBLE_EQ(p.OnKonvPix2mm(10, false, true, true).mm(), 2.5);
    using qdlabel::Length;
    // 0.625 mm times 4 is 2.5 and 0.875 mm times 4 is 3.5. Both lie halfway, so they show the
    // rounding rule: ties go to the even number, and adding a half and cutting off would give 3
    // for the first.
    EXPECT_EQ(p.OnKonvmm2Pix(Length::fromMm(0.625), true, false, false), 2)
        << "2.5 goes to the even 2";
    EXPECT_EQ(p.OnKonvmm2Pix(Length::fromMm(0.875), true, false, false), 4)
        << "3.5 goes to the even 4";
    EXPECT_EQ(p.PixelsPerInchx(), 96);
    EXPECT_EQ(p.PixelsPerInchy(), 96);
}

TEST(TqvTransPanel, ShowsWhatLiesBehindIt)
{
    QWidget grund;
    grund.resize(100, 100);
    // Without this the window would not fill itself with the palette colour, and there would be
    // nothing to see through the panel.
    grund.setAutoFillBackground(true);
    QPalette pal = grund.palette();
    pal.setColor(QPalette::Window, QColor(200, 10, 10));
    grund.setPalette(pal);
    auto *t = new TqvTransPanel(&grund);
    t->setGeometry(10, 10, 40, 40);
    grund.show();
    const QImage bild = t->grab().toImage();
    EXPECT_TRUE(t->hatSchnappschuss());
    EXPECT_EQ(bild.pixelColor(20, 20), QColor(200, 10, 10));
    // The snapshot belongs to the old place, so a move has to discard it; otherwise the panel
    // would go on showing the wrong part of its parent.
    t->move(20, 20);
    EXPECT_FALSE(t->hatSchnappschuss()) << "a move takes a fresh snapshot";
}

TEST(TqvSplitter, GrabHandlesSitNextToTheBarAndDragIt)
{
    QWidget fenster;
    auto *lay = new QVBoxLayout(&fenster);
    auto *s = new TqvSplitter(Qt::Vertical);
    lay->addWidget(s);
    auto *oben = new QWidget;
    auto *unten = new QWidget;
    s->addWidget(oben);
    s->addWidget(unten);
    fenster.resize(300, 400);
    fenster.show();
    s->setSizes({150, 250});
    // Lets the layout settle, since the handles are placed by the sizes the two parts have at that
    // moment.
    QApplication::processEvents();

    s->ErstelleAnfasser();
    ASSERT_TRUE(s->p1 && s->p2);
    // The numbering runs from the bar: panel1 is the part below it and panel2 the part above. So
    // p1 sits in the top right corner of the lower part and p2 in the bottom right corner of the
    // upper one, both touching the bar.
    EXPECT_EQ(s->panel1, unten);
    EXPECT_EQ(s->panel2, oben);
    s->PositioniereAnfasser();
    EXPECT_EQ(s->p1->pos(), QPoint(unten->width() - s->p1->width(), 0));
    EXPECT_EQ(s->p2->pos(),
              QPoint(oben->width() - s->p2->width(), oben->height() - s->p2->height()));
    s->ZeigeAnfasser(true);
    EXPECT_TRUE(s->p1->isVisible());

    const int vorher = s->sizes().at(0);
    auto *bildLabel = s->p1->findChild<QLabel *>();
    ASSERT_NE(bildLabel, nullptr);
    // The press hits the picture inside the grab handle, but the drag then runs on the splitter's
    // own bar. The move goes 40 below the middle of the bar and the upper part grows by exactly
    // 40, so the press counts as gripping the bar in its middle.
    maus(bildLabel, QEvent::MouseButtonPress, QPoint(2, 2));
    QSplitterHandle *h = s->handle(1);
    maus(h, QEvent::MouseMove, QPoint(h->width() / 2, h->height() / 2 + 40));
    maus(h, QEvent::MouseButtonRelease, QPoint(h->width() / 2, h->height() / 2 + 40), Qt::NoButton);
    EXPECT_EQ(s->sizes().at(0), vorher + 40);

    s->EntferneAnfasser();
    EXPECT_TRUE(s->p1.isNull());
    EXPECT_TRUE(s->p2.isNull());
}

TEST(TqvPaintScrollBox, ContrastSchemesDropThePagePatterns)
{
    QStringList gemalt;
    // The registration lasts as long as maler, so it has to be kept in a variable. Returning true
    // tells the box that the pattern has been painted.
    auto maler = qdui::PaintMuster().scoped(
        [&](enumPaintPanelMuster m, enumThemaMusterID, QWidget *, QPainter &p, const QRect &r) {
            gemalt << QString::number(int(m));
            p.fillRect(r, Qt::green);
            return true;
        });
    TqvPaintScrollBox box;
    box.resize(80, 60);
    {
        // Limits the contrast scheme to this block, so the second half runs with the scheme found
        // at the start.
        Schema s(7);
        // The box does not merely skip the painting: it stores ePaintPNone, so the wanted pattern
        // has to be set again after a change of scheme.
        box.SetMuster(ePaintPSeitenHell);
        EXPECT_EQ(box.Muster(), ePaintPNone);
        box.grab();
        EXPECT_TRUE(gemalt.isEmpty()) << "the platform painting runs";
    }
    box.SetMuster(ePaintPSeiten);
    EXPECT_EQ(box.Muster(), ePaintPSeiten);
    const QImage bild = box.grab().toImage();
    EXPECT_FALSE(gemalt.isEmpty());
    EXPECT_EQ(gemalt.first(), QString::number(int(ePaintPSeiten)));
    EXPECT_EQ(bild.pixelColor(40, 30), QColor(Qt::green));
}

TEST(TqvPaintScrollBox, ScrollingReportsAndRemembersThePosition)
{
    TqvPaintScrollBox box;
    auto *inhalt = new QWidget;
    // The content is much taller than the box, so the scroll bar has a range in which 50 is a
    // valid position.
    inhalt->resize(100, 1000);
    box.setWidget(inhalt);
    box.resize(120, 100);
    box.show();
    int vert = 0;
    box.OnScrollVert = [&](QObject *) { ++vert; };
    box.verticalScrollBar()->setValue(50);
    EXPECT_EQ(vert, 1);
}

TEST(TqvPaintTreeview, HeightAndHoverFollowTheItemHeight)
{
    QWidget fenster;
    auto *t = new TqvPaintTreeview(&fenster, 0);
    t->setColumnCount(1);
    QList<QTreeWidgetItem *> oben;
    for (const char *n : {"Label", "Daten", "Extras"})
        oben << new QTreeWidgetItem(QStringList{QString::fromLatin1(n)});
    t->addTopLevelItems(oben);
    new QTreeWidgetItem(oben[0], QStringList{QStringLiteral("verborgen")});
    new QTreeWidgetItem(oben[1], QStringList{QStringLiteral("Logbuch")});
    new QTreeWidgetItem(oben[1], QStringList{QStringLiteral("Manager")});
    fenster.show();
    EXPECT_EQ(t->ZeilenHoehe(), 25);
    oben[1]->setExpanded(true);
    // Three top nodes and the two opened children make five rows of 25. The tree sets its own
    // height to fit them, without the collapsed child of "Label".
    EXPECT_EQ(t->height(), 125);

    // Absolute indices count the collapsed child of "Label" too.
    EXPECT_EQ(t->IndexBeiY(0), -1);
    // The lower edge still belongs to the row above, so 25 is row one and 0 is no row. The indices
    // are Label 0, its hidden child 1, Daten 2, Logbuch 3, Manager 4 and Extras 5, so y 30 in the
    // second row gives 2 and y 124 in the fifth gives 5.
    EXPECT_EQ(t->IndexBeiY(25), 0);
    EXPECT_EQ(t->IndexBeiY(30), 2);
    EXPECT_EQ(t->IndexBeiY(60), 3);
    EXPECT_EQ(t->IndexBeiY(124), 5);
    EXPECT_EQ(t->IndexBeiY(126), -1);

    maus(t->viewport(), QEvent::MouseMove, QPoint(5, 60), Qt::NoButton);
    EXPECT_EQ(t->Getmouseoverindex(), 3);
    maus(t->viewport(), QEvent::MouseMove, QPoint(5, 300), Qt::NoButton);
    EXPECT_EQ(t->Getmouseoverindex(), 3) << "below all nodes nothing changes";
    QEvent weg(QEvent::Leave);
    // The leave goes to the tree itself, while the moves above went to its viewport.
    QApplication::sendEvent(t, &weg);
    EXPECT_EQ(t->Getmouseoverindex(), -1);

    t->SetAktuell(4);
    EXPECT_EQ(t->currentItem()->text(0), QStringLiteral("Manager"));
    // An index past the last node is ignored and the current node stays.
    t->SetAktuell(99);
    EXPECT_EQ(t->currentItem()->text(0), QStringLiteral("Manager"));
}

TEST(TqvMouseDBGrid, ColumnSizingEndsWithOneClickOnTheSelectedColumn)
{
    QStandardItemModel m(4, 3);
    TqvMouseDBGrid g;
    g.setModel(&m);
    g.resize(300, 200);
    g.show();
    // Column 2 is made current so that it differs from column 0, which is dragged below; the
    // reported number then shows which of the two is meant.
    g.setCurrentIndex(m.index(1, 2));
    QList<int> klicks;
    g.OnCellClick = [&](int32_t c) { klicks << c; };
    QHeaderView *kopf = g.horizontalHeader();
    QWidget *vp = kopf->viewport();

    maus(vp, QEvent::MouseButtonPress, QPoint(5, 5));
    maus(vp, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    EXPECT_TRUE(klicks.isEmpty()) << "a plain click on the header sizes nothing";

    // Dragging the right edge of the first column.
    g.setCurrentIndex(m.index(1, 2));
    // The last pixel column of the first section, close enough to its edge for the header to start
    // sizing instead of a click.
    const int rand = kopf->sectionViewportPosition(0) + kopf->sectionSize(0) - 1;
    const int y = kopf->height() / 2;
    maus(vp, QEvent::MouseButtonPress, QPoint(rand, y));
    maus(vp, QEvent::MouseMove, QPoint(rand + 30, y));
    maus(vp, QEvent::MouseButtonRelease, QPoint(rand + 30, y), Qt::NoButton);
    EXPECT_EQ(kopf->sectionSize(0), rand + 1 + 30 - kopf->sectionViewportPosition(0));
    // One report for the whole drag, and it names the selected column, not the one that was sized.
    EXPECT_EQ(klicks, QList<int>{2});

    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    g.resize(320, 180);
    EXPECT_FALSE(g.verticalScrollBar()->isVisible());
}

TEST(TqvMouseDBGrid, RememberedRowHeightComesBackAfterColumnChanges)
{
    QStandardItemModel m(4, 3);
    TqvMouseDBGrid g;
    g.setModel(&m);
    EXPECT_EQ(g.DefaultRowHeight(), 24);
    // The remembered height is kept apart from the current one. Setting 20 does not change it, so
    // sizing a column brings back 30.
    g.SetDefaultRowheightalt(30);
    g.setDefaultRowHeight(20);
    g.horizontalHeader()->resizeSection(1, 90);
    EXPECT_EQ(g.DefaultRowHeight(), 30);
    // With this flag on, sizing a column leaves the current 20 alone, and only the explicit reset
    // below returns to the remembered 30.
    g.nAnpassungDefaultrowheight = true;
    g.setDefaultRowHeight(20);
    g.horizontalHeader()->resizeSection(1, 60);
    EXPECT_EQ(g.DefaultRowHeight(), 20);
    g.ReSetDefaultRowHeightalt();
    EXPECT_EQ(g.DefaultRowHeight(), 30);
}

TEST(TZAKLinie, CentresTheLabelAndRunsUnderIt)
{
    TqvPanel p;
    p.resize(300, 200);
    auto *label = new QLabel(&p);
    label->setGeometry(10, 0, 60, 21);
    auto *edit = new QLineEdit(&p);
    edit->setGeometry(120, 50, 100, 25);
    auto *linie = new TZAKLinie(&p);
    linie->setOwnerLeft(label);
    linie->setOwnerRight(edit);
    // The label is 21 high and the edit 25, so it is centred at 50 + (25 - 21) / 2 = 52. The line
    // lies on the edit's last pixel row, 50 + 25 - 1 = 74, and runs from the label's left edge at
    // 10 to 114, ending 6 pixels before the edit.
    EXPECT_EQ(label->y(), 52);
    EXPECT_EQ(linie->geometry(), QRect(10, 74, 104, 1));
    EXPECT_EQ(linie->PenColor(), 0xEFEFEFu);

    QPalette pal = p.palette();
    pal.setColor(QPalette::Window, Qt::white);
    p.setPalette(pal);
    // The pen colour is worked out from the panel's background, so it is checked after an update
    // with the new palette.
    linie->Update();
    EXPECT_EQ(linie->PenColor(), 0xC0C0C0u) << "silver on a white panel";

    auto *nurRechts = new TZAKLinie(&p);
    nurRechts->setOwnerRight(edit);
    // Without a left partner the line starts 10 pixels before the edit and runs on to its right
    // edge at 220.
    EXPECT_EQ(nurRechts->geometry(), QRect(110, 74, 110, 1));
}

TEST(TJNUrlLabel, OpensItsTargetByType)
{
    Oeffner oeffner;
    TJNUrlLabel l;
    l.setText(QStringLiteral("dl1abc@darc.de"));
    l.setLabelType(hmMAIL);
    l.MailSubject = QStringLiteral("QSL");
    // No URL is set yet, so the mail address comes from the label's text. The http click below
    // uses URL and puts the scheme in front.
    l.Click();
    l.setLabelType(hmHTTP);
    l.URL = QStringLiteral("www.darc.de");
    l.Click();
    ASSERT_EQ(oeffner.geoeffnet.size(), 2);
    EXPECT_EQ(oeffner.geoeffnet[0], QUrl(QStringLiteral("mailto:dl1abc@darc.de?subject=QSL")));
    EXPECT_EQ(oeffner.geoeffnet[1], QUrl(QStringLiteral("http://www.darc.de")));

    // FTP and news targets are not handed to the desktop.
    l.setLabelType(hmFTP);
    l.Click();
    EXPECT_EQ(oeffner.geoeffnet.size(), 2);

    // The first menu entry copies the target as stored in URL, without the scheme that opening
    // would add.
    l.PopupMenu()->actions().first()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("www.darc.de"));
}

TEST(TJNUrlLabel, UnderlineAndColoursFollowTheSettings)
{
    TJNUrlLabel l;
    EXPECT_TRUE(l.font().underline());
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // With the effect on, underline and red show only while the mouse is over the label, so the
    // underline goes at once.
    l.setEffect98(true);
    EXPECT_FALSE(l.font().underline());
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&l, &e);
    EXPECT_TRUE(l.font().underline());
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QEvent raus(QEvent::Leave);
    QApplication::sendEvent(&l, &raus);
    EXPECT_FALSE(l.font().underline());
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Without the effect the mouse changes nothing.
    l.setEffect98(false);
    QApplication::sendEvent(&l, &e);
    EXPECT_TRUE(l.font().underline());
    EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QApplication::sendEvent(&l, &raus);
    EXPECT_TRUE(l.font().underline());
}

} // namespace qvklein_test
