// The template editor: rulers, label outline, the editor form and its controller, the format
// choice and the way the main window opens it.
#include "base/DialogDienste.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/entwurf_fixture.h"

#include "data/oSetups.h"
#include "label/designer/AutoVorschau.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/LabelVorlagen.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/MaskenEditorFenster.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"
#include "support/modal_runner.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/QvLineal.h"
#include "label/manage/LabelVorlagenEingForm.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvTextfeld.h"
#include "ui/PfadLabel.h"
#include "platform/windowmessages.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "print/auswahlqso.h"
#include "browse/qvBrow.h"
#include "import/ImportFkt.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <algorithm>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QToolButton>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTest>
#include <QtCore/qtestsupport_core.h>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <cmath>
#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace designer_test {

using namespace qdlabel;
using namespace qdtest;
namespace qm = qdplatform::qdmsg;

// ---------------------------------------------------------------- rulers and grid

TEST(Lineal, SchrittUndGitterJeZoom)
{
    struct Fall
    {
        double zoom;
        double schrittMm; // ruler step
        double schrittPx; // its length
        double gitterPx;  // a 10 mm grid step
        int32_t teile;    // light subdivisions per grid cell
        int32_t breite;   // pen width of the grid lines
    };
    const Fall faelle[] = {
        {100, 1, 3.78, 37.8, 5, 2},       {50, 10, 18.9, 18.9, 1, 1}, {200, 1, 7.56, 75.6, 10, 3},
        {1000, 0.1, 3.78, 377.95, 10, 3}, {10, 10, 3.78, 3.78, 1, 1},
    };
    for (const Fall &f : faelle) {
        double e = 0, einm = 0;
        TQvLineal::Schritt(96, f.zoom, e, einm);
        EXPECT_NEAR(e, f.schrittMm, 1e-9) << f.zoom;
        EXPECT_NEAR(einm, f.schrittPx, 0.01) << f.zoom;
        const double g = GitterSchritt(10, 96, f.zoom);
        EXPECT_NEAR(g, f.gitterPx, 0.01) << f.zoom;
        int32_t teile = 0, breite = 0;
        GitterTeilung(g, teile, breite);
        EXPECT_EQ(teile, f.teile) << f.zoom;
        EXPECT_EQ(breite, f.breite) << f.zoom;
    }
}

TEST(Lineal, Beschriftung)
{
    const std::pair<double, const char *> faelle[] = {
        {20, "20"}, {2.5, "2,5"}, {100, "100"}, {1000, "1000"}, {0.9999999999999999, "1"},
        {5, "5"},   {15, "15"},   {0.5, "0,5"}, {0.05, "0,05"}, {12.25, "12,25"},
        {0, "0,0"}};
    for (const auto &[s, text] : faelle)
        EXPECT_EQ(TQvLineal::Beschriftung(s), QString::fromUtf8(text)) << s;
    // Accumulated steps of 0.1 reach 1 without reading "0,999999".
    double s = 0;
    for (int i = 0; i < 10; ++i)
        s += 0.1;
    EXPECT_EQ(TQvLineal::Beschriftung(s), QStringLiteral("1"));
}

class LinealBild : public ::testing::Test
{
protected:
    // Paints a horizontal ruler of w x 20 pixels with the outline at the left edge.
    QImage male(int32_t w, double f)
    {
        blatt.LabelBlatt.Left = 0;
        blatt.LabelBlatt.Widthmm = Length::fromMm(500);
        TQvLineal l(nullptr, false);
        l.Blatt = &blatt;
        QImage bild(w, 20, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter p(&bild);
        l.Zeichne(p, w, 20, f);
        return bild;
    }
    static bool schwarz(const QImage &b, int x, int y) { return qGray(b.pixel(x, y)) < 128; }
    TQvBlatt blatt;
};

TEST_F(LinealBild, StrichlaengenUndRand)
{
    const QImage b = male(100, 1);
    // Millimetre ticks (5 px) at k = 1, five-millimetre ticks (7 px) at k = 5.
    EXPECT_TRUE(schwarz(b, 4, 15));
    EXPECT_FALSE(schwarz(b, 4, 14));
    EXPECT_TRUE(schwarz(b, 19, 13));
    EXPECT_FALSE(schwarz(b, 19, 12));
    EXPECT_TRUE(schwarz(b, 38, 12)); // 10 mm: 8 px
    // No tick within one ruler height of the right end.
    EXPECT_TRUE(schwarz(b, 79, 19));
    EXPECT_FALSE(schwarz(b, 83, 19));
}

TEST_F(LinealBild, BreiterStiftLaesstKurzeStricheWeg)
{
    const QImage b = male(200, 2);
    EXPECT_FALSE(schwarz(b, 4, 19)); // 2 x 2 px pen > 3.78 px step
    EXPECT_TRUE(schwarz(b, 19, 19)); // every fifth stays
}

TEST(Lineal, SetVisOhneFadenkreuz)
{
    QWidget eltern;
    auto *l = new TQvLineal(&eltern, true);
    l->resize(20, 200);
    l->SetVis(true, false);
    EXPECT_FALSE(l->isHidden());
    EXPECT_EQ(l->Faden, nullptr);
    l->SetVis(true, true);
    ASSERT_NE(l->Faden, nullptr);
    EXPECT_FALSE(l->Faden->isHidden());
    l->SetVis(true, false);
    EXPECT_TRUE(l->Faden->isHidden());
    EXPECT_FALSE(l->isHidden());
}

// ---------------------------------------------------------------- print margin

TEST(Druckrand, Baender)
{
    TQvEtik o;
    o.LeftMargin = Length::fromMm(4);
    o.TopMargin = Length::fromMm(3);
    o.RightMargin = Length::fromMm(6);
    o.BottomMargin = Length::fromMm(5);
    o.PaperWidth = Length::fromMm(210);
    o.PaperHeight = Length::fromMm(297);
    TDruckrandLage l;
    l.W = 529; // 140 mm at 96 dpi
    l.H = 340;
    // A card, left and top aligned: the margins from the outline's top-left corner.
    TDruckrandBaender b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links, (TDruckrandBand{0, 0, 15, 340}));
    EXPECT_EQ(b.oben, (TDruckrandBand{0, 0, 529, 11}));
    // Right aligned: the right band ends at the outline's right edge.
    l.ausricht = 0x02;
    b = DruckrandBaender(o, l);
    EXPECT_EQ(b.rechts, (TDruckrandBand{529 - 23, 0, 529, 340}));
    EXPECT_LT(b.links.x2, 0);
    // A calibration of +2 mm moves the bands; the left one still reaches the left edge.
    l.ausricht = 0;
    l.versatzH = Length::fromMm(2);
    l.versatzV = Length::fromMm(1);
    b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links, (TDruckrandBand{0, 0, 15 + 8, 340}));
    EXPECT_EQ(b.oben, (TDruckrandBand{0, 0, 529, 11 + 4}));
    EXPECT_EQ(b.rechts.x1, 794 - 23 + 8);
    // A stock whose left margin equals the printer's: no left band.
    l.versatzH = l.versatzV = Length();
    l.mitEtikette = true;
    o.lrandmm = Length::fromMm(4);
    b = DruckrandBaender(o, l);
    EXPECT_EQ(b.links.x2 - b.links.x1, 0);
}

TEST(Druckrand, BlattformatUndRestraender)
{
    TQvEtik o;
    o.format = 2; // A4
    o.lrandmm = Length::fromMm(8);
    o.trandmm = Length::fromMm(15);
    o.anzhoriz = 3;
    o.habstand = Length::fromMm(64);
    o.anzvert = 8;
    o.vabstand = Length::fromMm(33.9);
    BlattGroesseAusFormat(o);
    EXPECT_DOUBLE_EQ(o.ablattbreite.mm(), 210);
    EXPECT_DOUBLE_EQ(o.ablatthoehe.mm(), 297);
    EXPECT_NEAR(o.rrandmm.mm(), 210 - 8 - 192, 1e-9);
    EXPECT_NEAR(o.brandmm.mm(), 297 - 15 - 8 * 33.9, 1e-9);
    o.format = 10;
    o.Widthmm = Length::fromMm(100);
    o.Heightmm = Length::fromMm(50);
    BlattGroesseAusFormat(o);
    EXPECT_DOUBLE_EQ(o.ablattbreite.mm(), 100);
    EXPECT_DOUBLE_EQ(o.ablatthoehe.mm(), 50);
}

// ---------------------------------------------------------------- the editor

class Editor : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        karte(eLabelKarten, QStringLiteral("QSL"), QStringLiteral("QSL 1"), 14, 9);
    }
    void TearDown() override
    {
        ctrl.reset();
        EntwurfTest::TearDown();
    }
    static void karte(enumEtikKarte typ, const QString &g, const QString &n, double b, double h)
    {
        TdbEtikKarte t(typ, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBlattBreite(b);
        t.SetBlattHoehe(h);
        ASSERT_TRUE(t.Add());
    }
    TLabelMaskenEditorCtrl &oeffne(bool leer = false, bool vonListe = false)
    {
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), leer, vonListe);
        return *ctrl;
    }
    TMaskenEditorqd4 *form() { return ctrl->QD4Ctrl->GetEditor(); }
    void mitFormat(const QString &karte, const QString &etikette, uint8_t mail)
    {
        label->set_Karte(karte);
        label->set_Etikette(etikette);
        label->setEMailTyp(mail);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    QList<std::pair<int, long long>> gesendet;
    qdbase::Seam<void(int, long long)>::Scoped sender{HauptWinMeldung(),
                                                      [this](int m, long long l) {
                                                          gesendet.append({m, l});
                                                      }};
};

TEST_F(Editor, UmrissJeFormat)
{
    // Laid out for embedding and as a window of its own (the modal display returns at once).
    for (const bool separat : {false, true}) {
        // Opening empty: a 0.1 mm square-cornered outline whatever the format.
        mitFormat(StandardKarteKey(), QString(), 0);
        ASSERT_TRUE(oeffne(true).QD4Ctrl->Execute(separat));
        TQvEtik *o = ctrl->QD4Ctrl->GetLabelblatt();
        EXPECT_DOUBLE_EQ(o->Widthmm.mm(), 0.1) << separat;
        EXPECT_DOUBLE_EQ(o->Heightmm.mm(), 0.1);
        EXPECT_FALSE(o->Rund);
        // The standard card: 140 x 90 mm from the card table, square corners.
        ASSERT_TRUE(oeffne().QD4Ctrl->Execute(separat));
        o = ctrl->QD4Ctrl->GetLabelblatt();
        EXPECT_DOUBLE_EQ(o->Widthmm.mm(), 140) << separat;
        EXPECT_DOUBLE_EQ(o->Heightmm.mm(), 90);
        EXPECT_FALSE(o->Rund);
        // No format at all: 140 x 90 mm, square corners.
        mitFormat(QString(), QString(), 0);
        ASSERT_TRUE(oeffne().QD4Ctrl->Execute(separat));
        o = ctrl->QD4Ctrl->GetLabelblatt();
        EXPECT_DOUBLE_EQ(o->Widthmm.mm(), 140) << separat;
        EXPECT_DOUBLE_EQ(o->Heightmm.mm(), 90);
        EXPECT_FALSE(o->Rund);
        // The outline lies centred on the sheet at 100 %.
        const TQvBlatt &b = *ctrl->QD4Ctrl->Blattcontainer();
        EXPECT_EQ(o->Width, 529);
        EXPECT_EQ(o->Left, b.ClientWidth > 529 ? (b.ClientWidth - 529) / 2 : 0);
    }
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Editor, FehlenderBestandOeffnetNicht)
{
    ToSetupLabels lab = *oSetups->getLabels();
    lab.meLineal = 0;
    lab.meGitter = 0xFF;
    lab.meGitterW = 7;
    oSetups->setLabels(lab);
    mitFormat(QString(), LabelKey(QStringLiteral("Nirgends"), QStringLiteral("Fehlt")), 0);
    EXPECT_FALSE(oeffne().QD4Ctrl->Execute(false));
    EXPECT_FALSE(ctrl->ME_aktiv());
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].endsWith(QStringLiteral("Etikette oder Karte nicht in Datenbank!")));
    // A window that never opened leaves the stored view settings alone.
    ctrl.reset();
    const ToSetupLabels &danach = *oSetups->getLabels();
    EXPECT_EQ(danach.meLineal, 0);
    EXPECT_EQ(danach.meGitter, 0xFF);
    EXPECT_DOUBLE_EQ(danach.meGitterW, 7);
}

TEST_F(Editor, EinstellungenBeimOeffnenUndSchliessen)
{
    ToSetupLabels lab = *oSetups->getLabels();
    lab.meLineal = 0;
    lab.meFadenkreuz = 0;
    lab.meHeight = 0;
    lab.meSZeile = 0;
    lab.meHGFarbe_gc = 0;
    lab.meGitter = 0xFF;
    lab.meGitterW = 5;
    oSetups->setLabels(lab);
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    // Rulers and cross-hair are always on, and stored so at once.
    EXPECT_FALSE(f->LinealOben->isHidden());
    EXPECT_FALSE(f->LinealLinks->isHidden());
    EXPECT_TRUE(f->Blatt().LabelBlatt.FFadenkreuz);
    EXPECT_EQ(oSetups->getLabels()->meLineal, 0xFF);
    EXPECT_EQ(oSetups->getLabels()->meFadenkreuz, 0xFF);
    // A zero height keeps the status line and leaves the bounds alone.
    EXPECT_FALSE(f->Statuszeile->isHidden());
    EXPECT_TRUE(f->mmStatuszeile->isChecked());
    // The grid of the settings; no sheet colour stored gives the default.
    EXPECT_TRUE(f->Blatt().LabelBlatt.FGitter);
    EXPECT_DOUBLE_EQ(f->Blatt().LabelBlatt.Gitterabstand, 5);
    // The embedded start layout shows a silver sheet without changing the stored colour.
    EXPECT_EQ(f->BlattAnsicht->palette().color(QPalette::Window), QColor(192, 192, 192));
    f->aktiviereInHaupt();
    EXPECT_EQ(f->BlattAnsicht->palette().color(QPalette::Window), QColor(255, 240, 208));
    f->mmGitterClick();
    ctrl.reset();
    const ToSetupLabels &neu = *oSetups->getLabels();
    EXPECT_EQ(neu.meGitter, 0);
    EXPECT_EQ(neu.meLineal, 0xFF);
    EXPECT_EQ(neu.meSZeile, 0xFF);
    EXPECT_DOUBLE_EQ(neu.meGitterW, 5);
    EXPECT_EQ(neu.meHGFarbe_gc, 0x02D0F0FFu);
}

// A place kept on a large screen (1600 x 981) opens whole on a 1024 x 768 one, in both
// layouts: the window with its frame lies on the screen's free area.
TEST_F(Editor, GespeicherteGroesseEinesGrossenSchirmsPasstAufDenKleinen)
{
    const QRect schirm(0, 0, 1024, 768);
    qdbase::Seam<QRect(QPoint)>::Scoped frei(TScreenSS::FreieFlaeche(),
                                             [schirm](QPoint) { return schirm; });
    for (const bool klassisch : {false, true}) {
        SCOPED_TRACE(klassisch ? "klassisch" : "neuer");
        ToSetupLabels lab = *oSetups->getLabels();
        lab.meMaximized = 0;
        lab.meLeft = 300;
        lab.meTop = 10;
        lab.meWidth = 1600;
        lab.meHeight = 981;
        oSetups->setLabels(lab);
        qdbase::Seam<bool()>::Scoped layout(NeueresEditorLayout(), [=] { return !klassisch; });
        QRect geoeffnet;
        ModalAnswer fenster([&](TqvForm &f) {
            if (dynamic_cast<TMaskenEditorFenster *>(&f)) {
                geoeffnet = f.geometry().marginsAdded(TScreenSS::Fensterrahmen(&f));
                f.close();
            } else if (auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"))) {
                nein->click();
            } else {
                f.setModalResult(mrCancel);
            }
        });
        oLabelFkt->AufrufMaskeneditor(nullptr, label.get(), nullptr, false);
        ASSERT_FALSE(geoeffnet.isEmpty());
        EXPECT_TRUE(schirm.contains(geoeffnet)) << geoeffnet.x() << "," << geoeffnet.y() << " "
                                                << geoeffnet.width() << "x" << geoeffnet.height();
        // As large as the screen allows, less what a frame may take.
        EXPECT_GE(geoeffnet.width(), 1024 - 16);
        EXPECT_GE(geoeffnet.height(), 768 - 48);
    }
}

TEST_F(Editor, FormatZuordnungBeideRichtungen)
{
    oeffne();
    TLabelMaskenEditorQD4Ctrl &q = *ctrl->QD4Ctrl;
    const QString andere = LabelKey(QStringLiteral("Eigene"), QStringLiteral("Gross"));
    const QString stock = LabelKey(QStringLiteral("Avery"), QStringLiteral("L7160"));
    struct Zeile
    {
        QString karte, etikette;
        uint8_t mail;
        int eintrag;
    };
    const Zeile zeilen[] = {{StandardKarteKey(), {}, 0, 0},
                            {andere, {}, 0, 1},
                            {{}, stock, 0, 2},
                            {{}, {}, 1, 3},
                            {{}, {}, 2, 4},
                            {{}, {}, 3, 5},
                            {{}, {}, 0, 0}};
    for (const Zeile &z : zeilen)
        EXPECT_EQ(q.GetKarteEtikFormatAuswahlText(z.karte, z.etikette, z.mail),
                  QString::fromUtf8(kFormatAuswahl[z.eintrag]))
            << z.eintrag;

    // Every entry from every starting row: never a card and a stock together.
    for (const Zeile &z : zeilen) {
        mitFormat(z.karte, z.etikette, z.mail);
        for (const char *e : kFormatAuswahl) {
            QString k, s;
            uint8_t m = 9;
            q.GetKarteEtikFromFormatAuswahltext(QString::fromUtf8(e), k, s, m);
            EXPECT_FALSE(!k.trimmed().isEmpty() && !s.trimmed().isEmpty()) << e;
        }
    }
    QString k, s;
    uint8_t m = 0;
    // Another card stays; a design without a card gets the standard one; no stock: Zweckform.
    mitFormat(andere, {}, 0);
    q.GetKarteEtikFromFormatAuswahltext(QString::fromUtf8(kFormatAuswahl[1]), k, s, m);
    EXPECT_EQ(k, andere);
    mitFormat({}, {}, 2);
    q.GetKarteEtikFromFormatAuswahltext(QString::fromUtf8(kFormatAuswahl[1]), k, s, m);
    EXPECT_EQ(k, StandardKarteKey());
    EXPECT_EQ(m, 0);
    q.GetKarteEtikFromFormatAuswahltext(QString::fromUtf8(kFormatAuswahl[2]), k, s, m);
    EXPECT_EQ(s, QStringLiteral("Zweckform Zweckform 3490      "));
    EXPECT_TRUE(k.isEmpty());
    // Unknown text: the row's values.
    q.GetKarteEtikFromFormatAuswahltext(QStringLiteral("Postkarte"), k, s, m);
    EXPECT_EQ(m, 2);
    EXPECT_TRUE(k.isEmpty() && s.isEmpty());
}

TEST_F(Editor, FormatwahlImFormular)
{
    mitFormat(StandardKarteKey(), {}, 0);
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    f->aktiviereInHaupt();
    EXPECT_EQ(f->cFormat->currentIndex(), 0);
    EXPECT_TRUE(f->btnKarte->isHidden());
    f->cFormat->setCurrentIndex(3);
    f->cFormatChange();
    EXPECT_EQ(label->EMailTyp(), 1);
    EXPECT_TRUE(label->_Karte().trimmed().isEmpty());
    EXPECT_EQ(f->lKarte_->text(), QStringLiteral("Label für Email"));
    EXPECT_TRUE(f->btnKarte->isHidden());
    EXPECT_TRUE(f->btnEtikette->isHidden());
    EXPECT_TRUE(f->tabBlattBlattuntergrund->isHidden());
    f->cFormat->setCurrentIndex(1);
    f->cFormatChange();
    EXPECT_EQ(label->_Karte(), StandardKarteKey());
    EXPECT_EQ(label->EMailTyp(), 0);
    EXPECT_FALSE(f->btnKarte->isHidden());
    EXPECT_EQ(f->lformatlabel->text(), QStringLiteral("Format BxH in mm: 140,0 x 90,0"));
}

TEST_F(Editor, StatuszeileZeigtZeigerposition)
{
    mitFormat(StandardKarteKey(), {}, 0);
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    f->aktiviereInHaupt();
    const TQvEtik &o = f->Blatt().LabelBlatt;
    // 38 px right of and below the outline's corner: about 10 mm at 96 dpi and 100 %.
    const QPointF pos(o.Left + 38, o.Top + 38);
    QMouseEvent ev(QEvent::MouseMove, pos, f->BlattAnsicht->mapToGlobal(pos), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->BlattAnsicht, &ev);
    EXPECT_TRUE(f->Labelx->text().startsWith(QStringLiteral("10")))
        << f->Labelx->text().toStdString();
    EXPECT_TRUE(f->Labely->text().startsWith(QStringLiteral("10")))
        << f->Labely->text().toStdString();
}

TEST_F(Editor, DruckrandNichtFuerEMail)
{
    mitFormat({}, {}, 3);
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TQvBlatt &b = form()->Blatt();
    SetDruckrand(b, true, label.get());
    EXPECT_FALSE(b.LabelBlatt.FDruckrand);
}

TEST_F(Editor, AusgaengeAlsEigenesFenster)
{
    ASSERT_TRUE(oeffne(false, true).QD4Ctrl->Execute(false));
    // Not on the main window: the buttons close the form and send nothing.
    form()->show();
    form()->findChild<QPushButton *>(QStringLiteral("btnabbruch"))->click();
    EXPECT_TRUE(gesendet.isEmpty());
    EXPECT_FALSE(form()->isVisible());
}

// The editor's own window closed as the window manager closes it: the save question comes only
// after the design changed, with a way back; Escape and "Abbrechen" keep the window with the
// change, "Nein" closes it without storing, "Ja" stores; unchanged it closes without a word.
TEST_F(Editor, EigenesFensterFragtNurNachAenderung)
{
    struct Fall
    {
        const char *antwort; // nothing asked, a button or "ESC"
        bool offen, gespeichert;
    } faelle[] = {{"", false, false},
                  {"ESC", true, false},
                  {"BitBtnAbbrechen", true, false},
                  {"BitBtnNein", false, false},
                  {"BitBtnJa", false, true}};
    for (const Fall &fall : faelle) {
        const QString antwort = QString::fromLatin1(fall.antwort);
        SCOPED_TRACE(fall.antwort);
        ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
        TMaskenEditorqd4 *f = form();
        QString fehler;
        ASSERT_TRUE(f->LabelNeuLaden(fehler));
        f->show();
        if (!antwort.isEmpty())
            f->MainMenu1->findChild<QAction *>(QStringLiteral("mmHilfslinienVertikal"))->trigger();
        const QByteArray entwurf = LabelBlattFkt().EntwurfDaten(f->Blatt());
        QStringList fragen;
        {
            ModalAnswer m(antwort == QLatin1String("ESC")
                              ? qdtest::key(Qt::Key_Escape, [&](TqvForm &q) { fragen << beschriftungen(q); })
                              : qdtest::press(antwort, [&](TqvForm &q) { fragen << beschriftungen(q); }),
                          1);
            f->close();
        }
        EXPECT_EQ(fragen.size(), antwort.isEmpty() ? 0 : 1);
        if (!fragen.isEmpty())
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("Aktuelles Label speichern?")))
                << fragen[0].toStdString();
        EXPECT_EQ(f->isVisible(), fall.offen);
        // kept: the change is still on the sheet
        if (fall.offen)
            EXPECT_EQ(LabelBlattFkt().EntwurfDaten(f->Blatt()), entwurf);
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        EXPECT_EQ(l.LBlockgroesse() > 0, fall.gespeichert);
        if (fall.offen) {
            // leaving without a change of mind: "Nein"
            ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")), 1);
            f->close();
            EXPECT_FALSE(f->isVisible());
        }
        ctrl.reset();
    }
}

TEST_F(Editor, ZweitesExecuteLaesstFormular)
{
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    EXPECT_TRUE(ctrl->QD4Ctrl->Execute(false));
    EXPECT_EQ(form(), f);
}

// ---------------------------------------------------------------- in the main window

class ImHauptfenster : public Editor
{
protected:
    void SetUp() override
    {
        Editor::SetUp();
        qdprojects::startProjecte();
        karte(eLabelKarten, QStringLiteral("QSL"), QStringLiteral("Gross"), kartenBreite,
              kartenHoehe);
        mitFormat(LabelKey(QStringLiteral("QSL"), QStringLiteral("Gross")), {}, 0);
        if (!logbuchDatei.isEmpty()) {
            TLLogbuch LL;
            label->getLL_(LL);
            LL.ImportDatei.setStr(logbuchDatei);
            label->setLL(LL);
            ASSERT_TRUE(label->Change(eDBChangeStd));
        }
        oProjecte->setAktLabel(label->Gruppe(), label->Name());
        // The menu opens the editor on the current label, without the label check.
        ToSetupLabels lab = *oSetups->getLabels();
        lab.MEAbfrageBeiStart = 1;
        oSetups->setLabels(lab);
        w = std::make_unique<THauptWin>();
        w->resize(1200, 800);
        w->InitHauptMenue();
        if (vorherGezeigt) {
            // As on a screen of 1024 x 768: the window shows before the editor opens in it.
            ASSERT_NO_FATAL_FAILURE(zeigeNormal());
            w->resize(1024, 768 - 40);
            QApplication::setActiveWindow(w.get());
            ruhe();
        }
        // The window installs its own poster: record after it.
        sender2 = std::make_unique<qdbase::Seam<void(int, long long)>::Scoped>(
            HauptWinMeldung(), [this](int m, long long l) {
                gesendet.append({m, l});
            });
        if (vorDemOeffnen) {
            ASSERT_NO_FATAL_FAILURE(vorDemOeffnen());
        }
        THauptWinDienste().OeffneMaskeneditor(*w, false, vonListe);
        ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    }
    void TearDown() override
    {
        w.reset();
        sender2.reset();
        qdprojects::stopProjecte();
        Editor::TearDown();
    }
    // The window shown and out of its maximized state.
    void zeigeNormal()
    {
        w->show();
        w->StartTimer->stop(); // no consent question 3 s after the start
        // A second after showing, the window fits its frame to the desktop; out of its
        // maximized state it does so once more, a moment later: a window larger than the
        // screen shows when that correction has come, and a size set afterwards stays.
        QElapsedTimer uhr;
        uhr.start();
        while (w->showtimer->isActive() && uhr.elapsed() < 60000)
            ruhe(20);
        ASSERT_FALSE(w->showtimer->isActive());
        if (!w->isMaximized())
            return;
        w->setWindowState(Qt::WindowNoState);
        const QSize gross = w->screen()->virtualSize() + QSize(200, 200);
        w->resize(gross);
        while (w->size() == gross && uhr.elapsed() < 60000)
            ruhe(20);
        ASSERT_NE(w->size(), gross) << "no correction of the frame";
    }
    // The element chosen with the selection tool, the panel on its "erweitert" page.
    void waehleMitErweitert(TMaskenEditorqd4 *f, TQvShape &e)
    {
        werkzeug(605)->click();
        klick(f->BlattAnsicht, trefferPunkt(e));
        ASSERT_EQ(ed->QD4Ctrl->Blattcontainer()->Aktelement(), &e);
        for (int i = 0; i < f->Pages->count(); ++i)
            if (f->Pages->tabText(i).contains(QStringLiteral("erweitert")))
                f->Pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // The window active at 1024 x 768 (less a panel); the editor's form.
    TMaskenEditorqd4 *zeigeBei1024()
    {
        zeigeNormal();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        w->resize(1024, 768 - 40);
        QCoreApplication::processEvents();
        return ed->QD4Ctrl->GetEditor();
    }
    // Elements stored in the label row.
    int32_t gespeicherteElemente()
    {
        TQvLabelPanel p;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        return p.Elemente.Count();
    }
    void neuesElement()
    {
        TQvBlatt &b = *ed->QD4Ctrl->Blattcontainer();
        neu<TqvRect>(b, 10, 10, 50, 40);
    }
    QPushButton *knopf(const char *n)
    {
        return ed->Hauptpanel()->findChild<QPushButton *>(QLatin1String(n));
    }
    QToolButton *werkzeug(int tag)
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == tag)
                return b;
        return nullptr;
    }
    static void maus(QWidget *z, QEvent::Type typ, QPoint p)
    {
        QMouseEvent e(typ, p, z->mapToGlobal(p), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(z, &e);
    }
    static void klick(QWidget *z, QPoint p)
    {
        maus(z, QEvent::MouseButtonPress, p);
        maus(z, QEvent::MouseButtonRelease, p);
    }
    // Keys as the keyboard sends them: to the focused control, down and up.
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
            const int k = c.isSpace()   ? int(Qt::Key_Space)
                          : c.isDigit() ? Qt::Key_0 + c.digitValue()
                                        : Qt::Key_A + (c.toUpper().unicode() - 'A');
            taste(k, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    // A text typed where the text tool clicks the sheet; the text is current afterwards.
    TQvLabel *neuerText(QPoint p, const QString &text)
    {
        TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
        werkzeug(610)->click();
        werkzeug(611)->click();
        klick(f->BlattAnsicht, p);
        EXPECT_EQ(QApplication::focusWidget(), f->BlattAnsicht);
        tippe(text);
        return dynamic_cast<TQvLabel *>(ed->QD4Ctrl->Blattcontainer()->Aktelement());
    }
    // A point of the sheet where the element paints, as a click aims at a letter.
    static QPoint trefferPunkt(TQvShape &e)
    {
        for (int32_t y = 0; y < e.Height(); ++y)
            for (int32_t x = 0; x < e.Width(); ++x)
                if (e.PointInShape(x, y))
                    return QPoint(e.Left() + x, e.Top() + y);
        ADD_FAILURE() << "the element paints nowhere";
        return QPoint(e.Left(), e.Top());
    }
    // The captions of the texts stored in the label row.
    QStringList gespeicherteTexte()
    {
        TQvLabelPanel p;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        QStringList r;
        for (int32_t i = 0; i < p.Elemente.Count(); ++i)
            if (auto *t = dynamic_cast<TQvLabel *>(p.Elemente.At(i)))
                r << t->Getcaption();
        return r;
    }

    // The page "Position, Farbe, Schrift", as its tab is clicked.
    void schriftSeite()
    {
        TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
        for (int i = 0; i < f->Pages->count(); ++i)
            if (f->Pages->tabText(i).contains(QStringLiteral("Schrift")))
                f->Pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    // The font of the current text changed in the panel as a user does it: the size typed over
    // and confirmed with Enter, the face and the style picked in their boxes by typing their
    // first letters, the colour from the dialog of the pen colour button.
    void groesseImPanel(const QString &groesse)
    {
        TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
        schriftSeite();
        ASSERT_TRUE(f->eSGroesse->isVisible());
        f->eSGroesse->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->eSGroesse);
        taste(Qt::Key_A, QString(), Qt::ControlModifier);
        tippe(groesse);
        taste(Qt::Key_Return, QStringLiteral("\r"));
    }
    void schriftImPanel(const QString &schrift, const QString &stil, uint32_t farbe)
    {
        TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
        schriftSeite();
        f->eSchriftbox->setFocus();
        tippe(schrift);
        ASSERT_EQ(f->eSchriftbox->currentText(), schrift);
        f->eSchrifttyp->setFocus();
        tippe(stil);
        ASSERT_EQ(f->eSchrifttyp->currentText(), stil);
        auto dialog = FarbDialog().scoped([farbe](QWidget *, uint32_t &c) {
            c = farbe;
            return true;
        });
        auto *knopf = ed->Hauptpanel()->findChild<QToolButton *>(QStringLiteral("btnFarbeUmriss"));
        ASSERT_NE(knopf, nullptr);
        knopf->click();
    }
    // Pixels of the sheet inside the element's box in about that green.
    int gruenePunkte(TQvShape &e)
    {
        const QImage bild = ed->QD4Ctrl->GetEditor()->BlattAnsicht->grab().toImage();
        int n = 0;
        for (int y = e.Top(); y < e.Top() + e.Height() && y < bild.height(); ++y)
            for (int x = e.Left(); x < e.Left() + e.Width() && x < bild.width(); ++x) {
                const QRgb p = bild.pixel(x, y);
                n += qGreen(p) > 100 && qRed(p) < 90 && qBlue(p) < 90;
            }
        return n;
    }
    // The design loaded from the label row.
    // The last element of kind T in a design.
    template <class T> static T *letztes(const TQvLabelPanel &p)
    {
        T *g = nullptr;
        for (int32_t i = 0; i < p.Elemente.Count(); ++i)
            if (auto *e = dynamic_cast<T *>(p.Elemente.At(i)))
                g = e;
        return g;
    }
    // Words, size, face, bold and colour of a text element.
    static void erwarteSchrift(const TQvSchriftKopf &k, const QString &text, double groesse,
                               uint32_t farbe)
    {
        EXPECT_EQ(k.Getcaption(), text);
        EXPECT_DOUBLE_EQ(k.Fontheight, groesse);
        EXPECT_EQ(k.Fontname, QStringLiteral("Tahoma"));
        EXPECT_EQ(k.Fontstyle, fsBold);
        EXPECT_EQ(k.FontColor, farbe);
    }
    std::unique_ptr<TQvLabelPanel> gespeicherterEntwurf()
    {
        auto p = std::make_unique<TQvLabelPanel>();
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        LabelBlattFkt().LoadLabel(*p, nullptr, l, false);
        return p;
    }
    static TQvLabel *textMit(TQvContainer &c, const QString &caption)
    {
        const TQvElementListe &liste = *c.ElementListe();
        for (int32_t i = 0; i < liste.Count(); ++i)
            if (auto *t = dynamic_cast<TQvLabel *>(liste.At(i)); t && t->Getcaption() == caption)
                return t;
        return nullptr;
    }

    // The layouts settle over rounds of the event loop (layout requests and zero timers that
    // post further ones); a slow build needs more of them, so the loop runs for a while.
    static void ruhe(int ms = 150)
    {
        QElapsedTimer uhr;
        uhr.start();
        do
            QCoreApplication::processEvents();
        while (uhr.elapsed() < ms);
    }

    bool vonListe = false;
    bool vorherGezeigt = false;
    QString logbuchDatei; // the label's logbook file, where set
    std::function<void()> vorDemOeffnen; // the label's data made ready, where set
    double kartenBreite = 20, kartenHoehe = 10; // cm
    std::unique_ptr<qdbase::Seam<void(int, long long)>::Scoped> sender2;
    std::unique_ptr<THauptWin> w;
    TLabelMaskenEditorCtrl *ed = nullptr;
};

TEST_F(ImHauptfenster, EingebettetMitMenue)
{
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(w->isVisibleP(ed->Hauptpanel()));
    EXPECT_TRUE(ed->QD4Ctrl->eingebettet());
    TQvEtik *o = ed->QD4Ctrl->GetLabelblatt();
    EXPECT_DOUBLE_EQ(o->Widthmm.mm(), 200);
    EXPECT_DOUBLE_EQ(o->Heightmm.mm(), 100);
    ASSERT_NE(w->hauptmenue_, nullptr);
    QStringList menues;
    for (QAction *a : w->hauptmenue_->actions())
        menues << a->text();
    EXPECT_TRUE(menues.contains(QStringLiteral("  Ansicht  "))) << menues.join('|').toStdString();
    // The editor takes the window's whole width: no strip on the left, no splitter.
    w->show();
    w->StartTimer->stop(); // no consent question 3 s after the start
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->panelhauptlinks_->isHidden());
    ASSERT_NE(w->SplitterhauptLinks->handle(1), nullptr);
    EXPECT_TRUE(w->SplitterhauptLinks->handle(1)->isHidden());
    EXPECT_EQ(ed->Hauptpanel()->mapTo(w.get(), QPoint(0, 0)).x(), 0);
    // Leaving through the start page takes the editor and its menu away.
    w->hideall(true);
    EXPECT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    EXPECT_FALSE(w->panelhauptlinks_->isHidden());
    for (QAction *a : w->hauptmenue_->actions())
        EXPECT_NE(a->text(), QStringLiteral("  Ansicht  "));
}

TEST_F(ImHauptfenster, MenuepunktBearbeitenUndFormate)
{
    // Label > Bearbeiten opens the editor on the current label.
    w->hideall(true);
    ASSERT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    w->Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
    auto *neu = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(neu, nullptr);
    EXPECT_TRUE(w->isVisibleP(neu->Hauptpanel()));
    EXPECT_DOUBLE_EQ(neu->QD4Ctrl->GetLabelblatt()->Widthmm.mm(), 200);
    // A label without format: 140 x 90 mm, square corners.
    w->hideall(true);
    TdbProject *akt = oProjecte->getAktLabel();
    akt->set_Karte(QString());
    THauptWinDienste().OeffneMaskeneditor(*w, false, false);
    neu = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(neu, nullptr);
    EXPECT_DOUBLE_EQ(neu->QD4Ctrl->GetLabelblatt()->Widthmm.mm(), 140);
    EXPECT_FALSE(neu->QD4Ctrl->GetLabelblatt()->Rund);
    // A stock that is not in the database: the error, and no editor.
    w->hideall(true);
    akt->set_Etikette(LabelKey(QStringLiteral("Nirgends"), QStringLiteral("Fehlt")));
    THauptWinDienste().OeffneMaskeneditor(*w, false, false);
    EXPECT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    ASSERT_FALSE(meldungen.isEmpty());
    EXPECT_TRUE(
        meldungen.last().endsWith(QStringLiteral("Etikette oder Karte nicht in Datenbank!")));
}

TEST_F(ImHauptfenster, SpeichernUndZurStartseite)
{
    ASSERT_NE(ed, nullptr);
    neuesElement();
    knopf("btnfertigzustartseite")->click();
    ASSERT_EQ(gesendet.size(), 1);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
    EXPECT_EQ(gespeicherteElemente(), 1);
}

TEST_F(ImHauptfenster, SpeichernUndZurLabelliste)
{
    ASSERT_NE(ed, nullptr);
    neuesElement();
    knopf("btnfertigzurlabelliste")->click();
    // The designer leaves the window, then the list shows.
    ASSERT_EQ(gesendet.size(), 2);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
    EXPECT_EQ(gesendet[1].first, qm::LabelListe);
    EXPECT_EQ(gespeicherteElemente(), 1);
}

TEST_F(ImHauptfenster, AbbrechenSpeichertNichts)
{
    ASSERT_NE(ed, nullptr);
    neuesElement();
    knopf("btnabbruch")->click();
    ASSERT_EQ(gesendet.size(), 1);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
    EXPECT_EQ(gespeicherteElemente(), 0);
}

// Every way out of the embedded designer asks "Aktuelles Label speichern?" with a way back:
// Escape and "Abbrechen" keep the editor with the change and store nothing; "Nein" leaves it
// without storing, "Ja" leaves it stored.
TEST_F(ImHauptfenster, JederAusgangFragtMitWegZurueck)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    const auto aktion = [&](const char *name) {
        return [f, name] { f->MainMenu1->findChild<QAction *>(QLatin1String(name))->trigger(); };
    };
    const std::pair<const char *, std::function<void()>> ausgaenge[] = {
        {"Startseite", aktion("mmStartseite")},
        {"Beenden und zur Startseite", aktion("mmBeenden")},
        {"Werkzeug Startseite",
         [this] {
             ed->Hauptpanel()->findChild<QAbstractButton *>(QStringLiteral("btnstartseite"))->click();
         }},
        {"Öffnen", aktion("mmOeffnen")},
        {"Neu", aktion("mmNeu")},
        {"Schließfeld", [this] { w->close(); }},
        {"Strg+Q", [this] { w->findChild<QAction *>(QStringLiteral("beendenTaste"))->trigger(); }},
    };
    neuesElement();
    const QByteArray entwurf = LabelBlattFkt().EntwurfDaten(*ed->QD4Ctrl->Blattcontainer());
    for (const auto &[name, verlasse] : ausgaenge)
        for (const bool esc : {true, false}) {
            SCOPED_TRACE(std::string(name) + (esc ? " Esc" : " Abbrechen"));
            QStringList fragen;
            const auto merke = [&](TqvForm &q) { fragen << beschriftungen(q); };
            {
                ModalAnswer m(esc ? qdtest::key(Qt::Key_Escape, merke)
                                  : qdtest::press(QStringLiteral("BitBtnAbbrechen"), merke),
                              1);
                verlasse();
            }
            ASSERT_EQ(fragen.size(), 1);
            EXPECT_TRUE(fragen[0].contains(QStringLiteral("Aktuelles Label speichern?")));
            ASSERT_EQ(w->LabelMaskeneditorCtrl.get(), ed);
            EXPECT_TRUE(w->isVisibleP(ed->Hauptpanel()));
            EXPECT_EQ(LabelBlattFkt().EntwurfDaten(*ed->QD4Ctrl->Blattcontainer()), entwurf);
            EXPECT_TRUE(gesendet.isEmpty());
            EXPECT_EQ(gespeicherteElemente(), 0);
        }
    // "Nein" on the close box: the editor goes, nothing stored, the window stays.
    {
        ModalAnswer nein(qdtest::press(QStringLiteral("BitBtnNein")), 1);
        w->close();
    }
    EXPECT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    EXPECT_EQ(gespeicherteElemente(), 0);
    // "Ja" on "Startseite": stored, then the start page is asked for.
    THauptWinDienste().OeffneMaskeneditor(*w, false, false);
    ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(ed, nullptr);
    neuesElement();
    {
        ModalAnswer ja(qdtest::press(QStringLiteral("BitBtnJa")), 1);
        ed->QD4Ctrl->GetEditor()->MainMenu1->findChild<QAction *>(QStringLiteral("mmStartseite"))->trigger();
    }
    ASSERT_EQ(gesendet.size(), 1);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
    EXPECT_EQ(gespeicherteElemente(), 1);
}

// A text typed on the sheet and finished with Enter keeps its words and the size they need.
TEST_F(ImHauptfenster, GetippterTextMitEnterBleibtImEntwurf)
{
    ASSERT_NE(ed, nullptr);
    w->show();
    w->StartTimer->stop(); // no consent question 3 s after the start
    QApplication::setActiveWindow(w.get());
    ASSERT_NE(werkzeug(610), nullptr);
    const QString text = QStringLiteral("QSL DL0QSL");
    TQvLabel *t = neuerText(QPoint(300, 250), text);
    ASSERT_NE(t, nullptr);
    const double breite = t->Rechts().mm() - t->Links().mm();
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(t->Getcaption(), text);
    EXPECT_NEAR(t->Rechts().mm() - t->Links().mm(), breite, 1e-6);
    knopf("btnfertigzustartseite")->click();

    TQvLabelPanel p;
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    LabelBlattFkt().LoadLabel(p, nullptr, l, false);
    ASSERT_EQ(p.Elemente.Count(), 1);
    auto *g = dynamic_cast<TQvLabel *>(p.Elemente.At(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Getcaption(), text);
    // The stored box is as wide as the typed words: more than a bare text cursor.
    EXPECT_NEAR(g->Rechts().mm() - g->Links().mm(), breite, 0.01);
    EXPECT_GT(breite, 15);
}

// Two texts typed, the first one chosen again: the text line shows its words, and what is
// typed there changes that text alone.
TEST_F(ImHauptfenster, GewaehlterTextZeigtUndAendertNurSeinenText)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvLabel *a = neuerText(QPoint(300, 150), QStringLiteral("AAA"));
    ASSERT_NE(a, nullptr);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    // The second one is left by choosing the select tool, without Enter.
    TQvLabel *b = neuerText(QPoint(300, 230), QStringLiteral("BBB"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    EXPECT_EQ(f->eText->text(), QStringLiteral("BBB"));
    werkzeug(605)->click();
    EXPECT_EQ(b->Getcaption(), QStringLiteral("BBB"));
    a->Fontheight = 7.5;
    klick(f->BlattAnsicht, trefferPunkt(*a));
    ASSERT_EQ(ed->QD4Ctrl->Blattcontainer()->Aktelement(), a);
    EXPECT_EQ(f->eText->text(), QStringLiteral("AAA"));
    // The font size is the chosen text's, too.
    double groesse = 0;
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, a->Fontheight);

    const double breit = a->Rechts().mm() - a->Links().mm();
    f->eText->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->eText);
    taste(Qt::Key_End, QString());
    tippe(QStringLiteral("X"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(a->Getcaption(), QStringLiteral("AAAX"));
    EXPECT_EQ(b->Getcaption(), QStringLiteral("BBB"));
    // The box grew with the letter and keeps that size when the panel is applied.
    const double breiter = a->Rechts().mm() - a->Links().mm();
    EXPECT_GT(breiter, breit);
    f->btnZuweisenClick();
    EXPECT_NEAR(a->Rechts().mm() - a->Links().mm(), breiter, 1e-6);
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                       QStringLiteral("/maskeneditor_gewaehlter_text.png"));
    knopf("btnfertigzustartseite")->click();
    QStringList texte = gespeicherteTexte();
    texte.sort();
    EXPECT_EQ(texte, (QStringList{QStringLiteral("AAAX"), QStringLiteral("BBB")}));
}

// A typed text chosen again takes the font size typed into the panel's size field with Enter.
TEST_F(ImHauptfenster, SchriftgroesseEinesGewaehltenTextsMitEnter)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvLabel *a = neuerText(QPoint(300, 150), QStringLiteral("AAA"));
    ASSERT_NE(a, nullptr);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    werkzeug(605)->click();
    klick(f->BlattAnsicht, trefferPunkt(*a));
    ASSERT_EQ(ed->QD4Ctrl->Blattcontainer()->Aktelement(), a);
    const double vorher = a->Fontheight;
    ASSERT_NE(vorher, 7.0);
    f->eSGroesse->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->eSGroesse);
    taste(Qt::Key_A, QStringLiteral("a"), Qt::ControlModifier);
    tippe(QStringLiteral("7"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_DOUBLE_EQ(a->Fontheight, 7.0);
    double groesse = 0;
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, 7.0);
}

// Size, face, bold and colour of one chosen text changed in the panel: the text draws with
// them in a box that fits, keeps its words, and is stored and loaded again with them; the
// other text keeps its own font.
TEST_F(ImHauptfenster, SchriftImPanelGiltFuerDenGewaehltenText)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvLabel *a = neuerText(QPoint(300, 150), QStringLiteral("DL0QSL"));
    ASSERT_NE(a, nullptr);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    TQvLabel *b = neuerText(QPoint(300, 260), QStringLiteral("QSL"));
    ASSERT_NE(b, nullptr);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    const QString schriftB = b->Fontname;
    const double groesseB = b->Fontheight;
    const uint32_t farbeB = b->FontColor;
    ASSERT_NE(schriftB, QStringLiteral("Tahoma"));
    ASSERT_LT(a->Fontheight, 8);

    werkzeug(605)->click();
    klick(f->BlattAnsicht, trefferPunkt(*a));
    ASSERT_EQ(ed->QD4Ctrl->Blattcontainer()->Aktelement(), a);
    schriftSeite();
    const bool bilder = qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR");
    const auto bild = [&](const char *name) {
        QCoreApplication::processEvents();
        if (bilder)
            w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                           QStringLiteral("/maskeneditor_schrift_%1.png").arg(QLatin1String(name)));
    };
    bild("vorher");
    const double hoch = a->Unten().mm() - a->Oben().mm();
    const double breit = a->Rechts().mm() - a->Links().mm();
    ASSERT_NO_FATAL_FAILURE(groesseImPanel(QStringLiteral("8")));
    EXPECT_DOUBLE_EQ(a->Fontheight, 8);
    bild("groesse");
    const uint32_t gruen = 0x00A000;
    ASSERT_NO_FATAL_FAILURE(schriftImPanel(QStringLiteral("Tahoma"), QStringLiteral("Fett"), gruen));
    bild("nachher");

    erwarteSchrift(*a, QStringLiteral("DL0QSL"), 8, gruen);
    // The box follows the larger text; it draws in the new colour.
    EXPECT_GT(a->Unten().mm() - a->Oben().mm(), hoch * 1.5);
    EXPECT_GT(a->Rechts().mm() - a->Links().mm(), breit * 1.5);
    EXPECT_GT(gruenePunkte(*a), 50);
    // The panel shows what the text now has.
    double groesse = 0;
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, 8);
    EXPECT_EQ(f->eText->text(), QStringLiteral("DL0QSL"));
    for (TQvLabel *t : {a, b})
        EXPECT_FALSE(t->Getcaption().contains(QLatin1Char('|'))) << t->Getcaption().toStdString();
    EXPECT_EQ(b->Getcaption(), QStringLiteral("QSL"));
    EXPECT_EQ(b->Fontname, schriftB);
    EXPECT_DOUBLE_EQ(b->Fontheight, groesseB);
    EXPECT_EQ(b->Fontstyle, TFontStyles(0));
    EXPECT_EQ(b->FontColor, farbeB);
    EXPECT_EQ(gruenePunkte(*b), 0);

    knopf("btnfertigzustartseite")->click();
    {
        const auto p = gespeicherterEntwurf();
        TQvLabel *ga = textMit(*p, QStringLiteral("DL0QSL"));
        TQvLabel *gb = textMit(*p, QStringLiteral("QSL"));
        ASSERT_NE(ga, nullptr);
        ASSERT_NE(gb, nullptr);
        EXPECT_DOUBLE_EQ(ga->Fontheight, 8);
        EXPECT_EQ(ga->Fontname, QStringLiteral("Tahoma"));
        EXPECT_EQ(ga->Fontstyle, fsBold);
        EXPECT_EQ(ga->FontColor, gruen);
        EXPECT_EQ(gb->Fontname, schriftB);
        EXPECT_DOUBLE_EQ(gb->Fontheight, groesseB);
        EXPECT_EQ(gb->FontColor, farbeB);
    }
    // Opened again, the chosen text shows its font in the panel.
    w->hideall(true);
    THauptWinDienste().OeffneMaskeneditor(*w, false, false);
    ed = dynamic_cast<TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(ed, nullptr);
    QCoreApplication::processEvents();
    f = ed->QD4Ctrl->GetEditor();
    TQvLabel *wieder = textMit(*ed->QD4Ctrl->Blattcontainer(), QStringLiteral("DL0QSL"));
    ASSERT_NE(wieder, nullptr);
    EXPECT_DOUBLE_EQ(wieder->Fontheight, 8);
    EXPECT_EQ(wieder->FontColor, gruen);
    werkzeug(605)->click();
    klick(f->BlattAnsicht, trefferPunkt(*wieder));
    ASSERT_EQ(ed->QD4Ctrl->Blattcontainer()->Aktelement(), wieder);
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, 8);
    EXPECT_EQ(f->eSchriftbox->currentText(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f->eSchrifttyp->currentText(), QStringLiteral("Fett"));
}

// The same for a placeholder, whose box grows with its larger text.
TEST_F(ImHauptfenster, SchriftImPanelGiltFuerDenGewaehltenPlatzhalter)
{
    ASSERT_NE(ed, nullptr);
    w->show();
    w->StartTimer->stop(); // no consent question 3 s after the start
    QApplication::setActiveWindow(w.get());
    QCoreApplication::processEvents();
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    TQvBlatt &blatt = *ed->QD4Ctrl->Blattcontainer();
    auto *ph = neu<TQvPlatzhalter>(blatt, 20, 20, 40, 25);
    ph->Setcaption(QStringLiteral("CALL"));
    ph->phFeldIndex = 2;
    ph->AnpassungCaption();
    ph->SetTopHeightLeftWidth();
    TQvLabel *t = neuerText(QPoint(300, 300), QStringLiteral("QSL"));
    ASSERT_NE(t, nullptr);
    taste(Qt::Key_Return, QStringLiteral("\r"));
    const double groesseT = t->Fontheight;
    const uint32_t farbeT = t->FontColor;
    werkzeug(605)->click();
    klick(f->BlattAnsicht, trefferPunkt(*ph));
    ASSERT_EQ(blatt.Aktelement(), ph);
    const double hoch = ph->Unten().mm() - ph->Oben().mm();
    const uint32_t gruen = 0x00A000;
    ASSERT_NO_FATAL_FAILURE(groesseImPanel(QStringLiteral("9")));
    ASSERT_NO_FATAL_FAILURE(schriftImPanel(QStringLiteral("Tahoma"), QStringLiteral("Fett"), gruen));
    erwarteSchrift(*ph, QStringLiteral("CALL"), 9, gruen);
    EXPECT_GT(ph->Unten().mm() - ph->Oben().mm(), hoch);
    QCoreApplication::processEvents();
    EXPECT_GT(gruenePunkte(*ph), 50);
    EXPECT_EQ(t->Getcaption(), QStringLiteral("QSL"));
    EXPECT_DOUBLE_EQ(t->Fontheight, groesseT);
    EXPECT_EQ(t->FontColor, farbeT);

    knopf("btnfertigzustartseite")->click();
    const auto p = gespeicherterEntwurf();
    TQvPlatzhalter *g = letztes<TQvPlatzhalter>(*p);
    ASSERT_NE(g, nullptr);
    erwarteSchrift(*g, QStringLiteral("CALL"), 9, gruen);
    TQvLabel *gt = textMit(*p, QStringLiteral("QSL"));
    ASSERT_NE(gt, nullptr);
    EXPECT_DOUBLE_EQ(gt->Fontheight, groesseT);
    EXPECT_EQ(gt->FontColor, farbeT);
}

// A narrow form hides the font style and size, and below 800 px the upright check box.
TEST_F(ImHauptfenster, SchmalesFensterVerbirgtSchriftstilUndSonderfeld)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvBlatt &blatt = *ed->QD4Ctrl->Blattcontainer();
    auto *r = neu<TQvRotLab>(blatt, 20, 10, 90, 60);
    r->SetTopHeightLeftWidth();
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(waehleMitErweitert(f, *r));
    auto *lGroesse = w->findChild<QLabel *>(QStringLiteral("lSGroesse"));
    ASSERT_NE(lGroesse, nullptr);
    const double skala = std::max(1, f->logicalDpiX()) / 96.0;
    QWidget *flaeche = f->pFormMaskeneditor;
    // Main window widths that leave the editor below 700, between 700 and 800, and wider.
    for (const int breite : {600, 760, 900, 1024}) {
        w->resize(breite, w->height());
        QCoreApplication::processEvents();
        const int b = flaeche->width();
        SCOPED_TRACE(testing::Message() << breite << " -> " << b);
        const bool schrift = b >= 700 * skala;
        const bool spezial = b >= 800 * skala;
        // each band is reached
        if (breite == 600) {
            ASSERT_FALSE(schrift);
        }
        if (breite == 760) {
            ASSERT_TRUE(schrift && !spezial);
        }
        if (breite == 900) {
            ASSERT_TRUE(spezial);
        }
        EXPECT_EQ(!f->eSchrifttyp->isHidden(), schrift);
        EXPECT_EQ(!f->eSGroesse->isHidden(), schrift);
        EXPECT_EQ(!lGroesse->isHidden(), schrift);
        EXPECT_EQ(!f->checkSpezial->isHidden(), spezial);
    }
}

// A text on a circle takes its words, size, face, bold, colour, letter angle and upright
// characters from the panel, shows them there and keeps them when stored and loaded.
TEST_F(ImHauptfenster, TextAmKreisNimmtDasPanel)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvBlatt &blatt = *ed->QD4Ctrl->Blattcontainer();
    auto *r = neu<TQvRotLab>(blatt, 20, 10, 90, 60);
    r->SetTopHeightLeftWidth();
    r->Fontheight = 4;
    QCoreApplication::processEvents();
    werkzeug(605)->click();
    klick(f->BlattAnsicht, trefferPunkt(*r));
    ASSERT_EQ(blatt.Aktelement(), r);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->eText->text(), QStringLiteral("Text"));
    double groesse = 0;
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, 4);

    ASSERT_TRUE(f->eText->isVisible());
    f->eText->setFocus();
    taste(Qt::Key_A, QString(), Qt::ControlModifier);
    tippe(QStringLiteral("CQ DX"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_NO_FATAL_FAILURE(groesseImPanel(QStringLiteral("7")));
    const uint32_t gruen = 0x00A000;
    ASSERT_NO_FATAL_FAILURE(schriftImPanel(QStringLiteral("Tahoma"), QStringLiteral("Fett"), gruen));
    for (int i = 0; i < f->Pages->count(); ++i)
        if (f->Pages->tabText(i).contains(QStringLiteral("erweitert")))
            f->Pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    auto *aufrecht = w->findChild<QCheckBox *>(QStringLiteral("checkSpezial"));
    auto *lAbstand = w->findChild<QLabel *>(QStringLiteral("lSpezial1"));
    ASSERT_NE(aufrecht, nullptr);
    ASSERT_NE(lAbstand, nullptr);
    EXPECT_TRUE(aufrecht->isVisible());
    EXPECT_EQ(aufrecht->text(), QStringLiteral("Zeichen aufrecht"));
    ASSERT_TRUE(f->eSpezial1->isVisible());
    EXPECT_EQ(lAbstand->text(), QStringLiteral("Zeichenabstand in \u00B0"));
    f->eSpezial1->setFocus();
    taste(Qt::Key_A, QString(), Qt::ControlModifier);
    tippe(QStringLiteral("5"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    klick(aufrecht, aufrecht->rect().center());
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                       QStringLiteral("/maskeneditor_1024_textamkreis.png"));

    erwarteSchrift(*r, QStringLiteral("CQ DX"), 7, gruen);
    EXPECT_NEAR(r->Zwischenwinkel, 5 * k2Pi / 360, 1e-9);
    EXPECT_TRUE(r->TextKopf);
    EXPECT_GT(gruenePunkte(*r), 50);
    f->eSGroesse->GetValueX(groesse);
    EXPECT_DOUBLE_EQ(groesse, 7);
    EXPECT_EQ(f->eText->text(), QStringLiteral("CQ DX"));

    knopf("btnfertigzustartseite")->click();
    const auto p = gespeicherterEntwurf();
    TQvRotLab *g = letztes<TQvRotLab>(*p);
    ASSERT_NE(g, nullptr);
    erwarteSchrift(*g, QStringLiteral("CQ DX"), 7, gruen);
    EXPECT_NEAR(g->Zwischenwinkel, 5 * k2Pi / 360, 1e-9);
    EXPECT_TRUE(g->TextKopf);
}

// A text field takes its alignment from the buttons "horizontale Ausrichtung" and its line
// spacing from "Zeilenabstand (mm)"; its box grows with the spacing, and both are stored.
TEST_F(ImHauptfenster, TextfeldNimmtAusrichtungUndZeilenabstand)
{
    ASSERT_NE(ed, nullptr);
    w->show();
    w->StartTimer->stop(); // no consent question 3 s after the start
    QApplication::setActiveWindow(w.get());
    QCoreApplication::processEvents();
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    TQvBlatt &blatt = *ed->QD4Ctrl->Blattcontainer();
    auto *t = neu<TqvTextfeld>(blatt, 20, 10, 90, 40);
    t->Setcaption(QStringLiteral("Vielen Dank\r\nfuer das QSO\r\n73"));
    t->AnpassungCaption();
    t->SetTopHeightLeftWidth();
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(waehleMitErweitert(f, *t));
    auto *lAbstand = w->findChild<QLabel *>(QStringLiteral("lSpezial2"));
    ASSERT_NE(lAbstand, nullptr);
    ASSERT_TRUE(f->eSpezial2->isVisible());
    EXPECT_EQ(lAbstand->text(), QStringLiteral("Zeilenabstand (mm)"));
    QAbstractButton *zentriert = f->eHoriz_->button(kTfZentriert);
    ASSERT_TRUE(zentriert->isVisible());
    const double hoch = t->Unten().mm() - t->Oben().mm();

    klick(zentriert, zentriert->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(t->tfFormat & 0x0F, kTfZentriert);
    f->eSpezial2->setFocus();
    taste(Qt::Key_A, QString(), Qt::ControlModifier);
    tippe(QStringLiteral("3"));
    taste(Qt::Key_Return, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(t->tfZAbstand, 3);
    EXPECT_DOUBLE_EQ(t->Zeichenabstand, 0);
    EXPECT_EQ(t->tfFormat & 0x0F, kTfZentriert);
    // Three lines with 3 mm more each.
    EXPECT_GT(t->Unten().mm() - t->Oben().mm(), hoch + 8);
    EXPECT_EQ(f->eHoriz_->checkedId(), kTfZentriert);
    klick(f->eHoriz_->button(kTfRechts), f->eHoriz_->button(kTfRechts)->rect().center());
    EXPECT_EQ(t->tfFormat & 0x0F, kTfRechts);
    EXPECT_DOUBLE_EQ(t->tfZAbstand, 3);

    knopf("btnfertigzustartseite")->click();
    const auto p = gespeicherterEntwurf();
    TqvTextfeld *g = nullptr;
    for (int32_t i = 0; i < p->Elemente.Count(); ++i)
        if (auto *e = dynamic_cast<TqvTextfeld *>(p->Elemente.At(i)))
            g = e;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tfFormat & 0x0F, kTfRechts);
    EXPECT_DOUBLE_EQ(g->tfZAbstand, 3);
    EXPECT_EQ(g->Getcaption(), QStringLiteral("Vielen Dank\r\nfuer das QSO\r\n73"));
}

// Each shape shows its own inputs on the page "erweitert" with their captions and values, and
// takes what is typed or ticked there; the values are stored with the design.
TEST_F(ImHauptfenster, FormenNehmenIhreEigenenWerteAusDemPanel)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = zeigeBei1024();
    TQvBlatt &blatt = *ed->QD4Ctrl->Blattcontainer();
    auto *rechteck = neu<TqvRect>(blatt, 10, 10, 50, 40);
    auto *kreis = neu<TqvCircle>(blatt, 55, 10, 80, 35);
    auto *welle = neu<TqvWelle>(blatt, 85, 10, 110, 35);
    auto *spule = neu<TQvSpule>(blatt, 10, 45, 20, 85);
    auto *kreuz = neu<TqvKKreuz>(blatt, 25, 45, 45, 65);
    auto *linie = neu<TQvLinie>(blatt, 50, 70, 100, 70.000001);
    auto *poly = neu<TQvPolyLinie>(blatt, 0, 0, 0, 0);
    poly->AddPointe(Length::fromMm(55), Length::fromMm(45), false);
    poly->AddPointe(Length::fromMm(75), Length::fromMm(60), false);
    poly->AddPointe(Length::fromMm(95), Length::fromMm(45), false);
    for (TQvShape *e : std::initializer_list<TQvShape *>{rechteck, kreis, welle, spule, kreuz,
                                                         linie, poly}) {
        e->Linienstaerke = 0.5;
        e->SetTopHeightLeftWidth();
    }
    QCoreApplication::processEvents();
    auto *check = w->findChild<QCheckBox *>(QStringLiteral("checkSpezial"));
    auto *check2 = w->findChild<QCheckBox *>(QStringLiteral("CheckSpezial2"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(check2, nullptr);
    TqvEdit *const zahl[] = {f->eSpezial1, f->eSpezial2, f->eSpezial3};

    struct Fall
    {
        TQvShape *e;
        const char *check, *check2; // caption, nullptr: hidden
        const char *zahl[3];        // captions of lSpezial1..3, nullptr: hidden
        int tippeIn;                // edit typed into, -1: none
        const char *getippt;
        bool klicke; // tick the first check box
    } const faelle[] = {
        {rechteck, nullptr, nullptr, {"Rundungsradius (mm):", nullptr, nullptr}, 0, "3", false},
        {kreis, "Kreisbogen", "Kreis (Höhe=Breite)", {"Bogenwinkel 1", "Bogenwinkel 2", nullptr},
         1, "90", true},
        {welle, "Kreisbogen", "Kreis (Höhe=Breite)",
         {"Bogenwinkel 1", "Bogenwinkel 2", "Kreisanzahl"}, 2, "3", false},
        {spule, "andere Richtung", nullptr, {"Windungen:", "Horiz.Winkel:", "Vert.Winkel:"}, 0,
         "6", true},
        {kreuz, nullptr, nullptr, {nullptr, "Horiz.Winkel:", "Vert.Winkel:"}, 1, "30", false},
        {linie, nullptr, nullptr, {nullptr, nullptr, nullptr}, -1, "", false},
        {poly, "Polygon", "Eckpunkte verschiebbar", {nullptr, nullptr, nullptr}, -1, "", true},
    };
    for (const Fall &c : faelle) {
        SCOPED_TRACE(std::string(1, c.e->Typkennung()));
        ASSERT_NO_FATAL_FAILURE(waehleMitErweitert(f, *c.e));
        const auto pruefe = [](QWidget *feld, const QString &text, const char *soll) {
            EXPECT_EQ(feld->isVisible(), soll != nullptr) << feld->objectName().toStdString();
            if (soll) {
                EXPECT_EQ(text, QString::fromUtf8(soll)) << feld->objectName().toStdString();
            }
        };
        pruefe(check, check->text(), c.check);
        pruefe(check2, check2->text(), c.check2);
        for (int i = 0; i < 3; ++i) {
            auto *l = w->findChild<QLabel *>(QStringLiteral("lSpezial%1").arg(i + 1));
            ASSERT_NE(l, nullptr);
            pruefe(zahl[i], l->text(), c.zahl[i]);
        }
        // Shapes without text have no font inputs; the line, the coil and the cross no angle.
        EXPECT_FALSE(f->eSGroesse->isVisible());
        EXPECT_EQ(f->ewinkel->isEnabled(), c.e == rechteck || c.e == poly);
        // Only a new wave is an arc; the coil's box is always shown unticked.
        EXPECT_EQ(check->isChecked(), c.e == welle);
        if (c.tippeIn >= 0) {
            zahl[c.tippeIn]->setFocus();
            taste(Qt::Key_A, QString(), Qt::ControlModifier);
            tippe(QString::fromLatin1(c.getippt));
            taste(Qt::Key_Return, QStringLiteral("\r"));
        }
        // On the box itself: the row may be wider than its caption.
        if (c.klicke)
            klick(check, QPoint(check->height() / 2, check->height() / 2));
        QCoreApplication::processEvents();
    }
    EXPECT_DOUBLE_EQ(rechteck->qvrR, 3);
    EXPECT_NEAR(kreis->qvcWinkel2, k2Pi / 4, 1e-9);
    EXPECT_TRUE(kreis->Kreisbogen);
    EXPECT_EQ(welle->AnzWellen, 3);
    EXPECT_DOUBLE_EQ(spule->windungen, 6);
    EXPECT_DOUBLE_EQ(spule->zwinkel, 225); // "andere Richtung" turns the vertical angle over
    EXPECT_DOUBLE_EQ(kreuz->xwinkel, 30);
    EXPECT_TRUE(poly->IstPolygon);

    knopf("btnfertigzustartseite")->click();
    const auto p = gespeicherterEntwurf();
    ASSERT_NE(letztes<TqvRect>(*p), nullptr);
    EXPECT_DOUBLE_EQ(letztes<TqvRect>(*p)->qvrR, 3);
    ASSERT_NE(letztes<TqvWelle>(*p), nullptr);
    EXPECT_EQ(letztes<TqvWelle>(*p)->AnzWellen, 3);
    ASSERT_NE(letztes<TQvSpule>(*p), nullptr);
    EXPECT_DOUBLE_EQ(letztes<TQvSpule>(*p)->windungen, 6);
    ASSERT_NE(letztes<TQvPolyLinie>(*p), nullptr);
    EXPECT_TRUE(letztes<TQvPolyLinie>(*p)->IstPolygon);
}

// Extras > "anderes Logbuch zuordnen" stores nothing of the design before the user saves:
// leaving with "Abbrechen" afterwards leaves the label with its old logbook and its old design.
TEST_F(ImHauptfenster, AnderesLogbuchGiltErstMitDemSpeichern)
{
    ASSERT_NE(ed, nullptr);
    neuesElement();
    int32_t elementeBeimBinden = -1;
    qdbase::Seam<bool(TdbProject *)>::Scoped bindung(LogbuchBindung(), [&](TdbProject *l) {
        elementeBeimBinden = gespeicherteElemente();
        TLLogbuch LL;
        l->getLL_(LL);
        LL.ImportDatei.setStr(QStringLiteral("anders.adi"));
        l->setLL(LL);
        return l->Change(eDBChangeStd);
    });
    QAction *zuordnen = nullptr;
    for (QAction *m : w->hauptmenue_->actions())
        if (m->menu())
            for (QAction *a : m->menu()->actions())
                if (a->text().remove(QLatin1Char('&')).trimmed() ==
                    QLatin1String("anderes Logbuch zuordnen"))
                    zuordnen = a;
    ASSERT_NE(zuordnen, nullptr);
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    const QString vorher = l.ImportDatei();
    zuordnen->trigger();
    EXPECT_EQ(elementeBeimBinden, 0);
    knopf("btnabbruch")->click();
    EXPECT_EQ(gespeicherteElemente(), 0);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    EXPECT_NE(vorher.trimmed(), QStringLiteral("anders.adi"));
    EXPECT_EQ(l.ImportDatei(), vorher);
}

// Every visible caption, button and box of a property page shows in full at 1024 x 768.
QStringList abgeschnitten(QWidget *seite)
{
    QStringList r;
    for (QWidget *k : seite->findChildren<QWidget *>()) {
        if (!k->isVisible() || k->width() <= 0)
            continue;
        QString text;
        if (auto *l = qobject_cast<QLabel *>(k))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(k))
            text = b->text();
        else if (!qobject_cast<QComboBox *>(k))
            continue;
        const QSize soll = k->minimumSizeHint().expandedTo(
            qobject_cast<QComboBox *>(k) ? k->sizeHint() : QSize(0, 0));
        const QSize ist = k->size();
        if (ist.width() < soll.width() - 1 || ist.height() < soll.height() - 1)
            r << QStringLiteral("%1 '%2' %3x%4 < %5x%6")
                     .arg(k->objectName(), text)
                     .arg(ist.width())
                     .arg(ist.height())
                     .arg(soll.width())
                     .arg(soll.height());
    }
    return r;
}

TEST_F(Editor, SeitenZeigenAllesBei1024x768)
{
    // A label on a stock: the format box shows the stock's button as well.
    ASSERT_NO_FATAL_FAILURE(etikettA4Drei8());
    mitFormat(QString(), EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")), 0);
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    f->zeigeArbeitsansicht();
    f->fuelleFormatGruppe();
    // The main window's client area on a screen of 1024 x 768.
    f->setFixedSize(1024, 720);
    f->show();
    auto zeige = [&](int seite) {
        f->Pages->setCurrentIndex(seite);
        QCoreApplication::processEvents();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                           QStringLiteral("/maskeneditor_1024_%1.png").arg(seite));
        return abgeschnitten(f->Pages->currentWidget()).join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_TRUE(f->btnEtikette->isVisible());
    EXPECT_EQ(zeige(0), "");
    // A placeholder shows the most on the pages of its properties.
    TQvBlatt &b = *ctrl->QD4Ctrl->Blattcontainer();
    auto *ph = neu<TQvPlatzhalter>(b, 10, 10, 40, 16);
    ph->Setcaption(QStringLiteral("CALL"));
    ph->SetMarkiert(true);
    ctrl->AktElementInEigenschaften();
    EXPECT_EQ(zeige(1), "");
    EXPECT_EQ(zeige(2), "");
    EXPECT_EQ(zeige(3), "");
}

// With the classic layout switched on, Label > Bearbeiten opens the classic editor as a modal
// window of its own with its tool strip; the main window embeds nothing.
TEST_F(ImHauptfenster, KlassischesLayoutAlsEigenesModalesFenster)
{
    w->hideall(true);
    ASSERT_EQ(w->LabelMaskeneditorCtrl, nullptr);
    qdbase::Seam<bool()>::Scoped klassisch(NeueresEditorLayout(), [] { return false; });
    QAction *bearbeiten = nullptr;
    for (QAction *m : w->hauptmenue_->actions())
        if (m->menu() && m->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("Label"))
            for (QAction *a : m->menu()->actions())
                if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Bearbeiten")))
                    bearbeiten = a;
    ASSERT_NE(bearbeiten, nullptr);
    int werkzeuge = 0;
    bool modal = false, eingebettet = true;
    int editoren = 0;
    double breite = 0;
    ModalAnswer fenster([&](TqvForm &f) {
        auto *e = dynamic_cast<TMaskenEditor *>(&f);
        if (!e) {
            // Closing asks whether to save the label: no.
            if (auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
                nein->click();
            return;
        }
        ++editoren;
        modal = f.istModal();
        eingebettet = w->isAncestorOf(&f);
        if (QWidget *leiste = f.findChild<QWidget *>(QStringLiteral("MaskenTools")))
            for (QToolButton *b : leiste->findChildren<QToolButton *>())
                werkzeuge += b->isVisibleTo(&f) && !b->text().isEmpty();
        if (TQvEtik *o = e->Ctrl ? e->Ctrl->GetLabelblatt() : nullptr)
            breite = o->Widthmm.mm();
        f.close();
    });
    bearbeiten->trigger();
    ASSERT_EQ(editoren, 1);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(eingebettet);
    EXPECT_GE(werkzeuge, 9);
    EXPECT_DOUBLE_EQ(breite, 200);
    // Closed, nothing stays behind in the main window.
    EXPECT_EQ(w->LabelMaskeneditorCtrl, nullptr);
}

class ImHauptfensterVonListe : public ImHauptfenster
{
protected:
    void SetUp() override
    {
        vonListe = true;
        ImHauptfenster::SetUp();
    }
};

// Opened on a label chosen from the list, "Abbrechen und zur Startseite" goes where it says.
TEST_F(ImHauptfensterVonListe, AbbrechenFuehrtZurStartseite)
{
    ASSERT_NE(ed, nullptr);
    neuesElement();
    knopf("btnabbruch")->click();
    ASSERT_EQ(gesendet.size(), 1);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
    EXPECT_EQ(gespeicherteElemente(), 0);
}

// The editor opened in the main window that already shows at 1024 x 768, on a card of 140 x 90 mm.
class ImHauptfenster1024 : public ImHauptfenster
{
protected:
    void SetUp() override
    {
        vorherGezeigt = true;
        kartenBreite = 14;
        kartenHoehe = 9;
        ImHauptfenster::SetUp();
    }
    // Where the sheet, the outline and the panel below lie in the window.
    struct Lage
    {
        QRect blatt, umriss, unten, status;
    };
    Lage messe()
    {
        // As the screen shows it: painting activates every pending layout.
        w->grab();
        TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
        const TQvEtik &o = *ed->QD4Ctrl->GetLabelblatt();
        const QRect blatt(f->BlattAnsicht->mapTo(w.get(), QPoint(0, 0)), f->BlattAnsicht->size());
        return {blatt, QRect(blatt.topLeft() + QPoint(o.Left, o.Top), QSize(o.Width, o.Height)),
                QRect(f->PanelUnten->mapTo(w.get(), QPoint(0, 0)), f->PanelUnten->size()),
                QRect(f->Statuszeile->mapTo(w.get(), QPoint(0, 0)), f->Statuszeile->size())};
    }
    // The layout once it has settled: the same over three rounds of the event loop, however
    // slow the build (at most 10 s).
    Lage lage()
    {
        Lage l = messe();
        QElapsedTimer uhr;
        uhr.start();
        for (int gleich = 0; gleich < 3 && uhr.elapsed() < 10000;) {
            ruhe(50);
            const Lage n = messe();
            gleich = n.blatt == l.blatt && n.umriss == l.umriss && n.unten == l.unten &&
                             n.status == l.status
                         ? gleich + 1
                         : 0;
            l = n;
        }
        return l;
    }
    // The part of a control the window really shows: clipped by every parent, not under the
    // window's status bar.
    QRect gezeigt(QWidget *k)
    {
        QRect r(k->mapTo(w.get(), QPoint(0, 0)), k->size());
        for (QWidget *p = k->parentWidget(); p && p != w.get(); p = p->parentWidget())
            r &= QRect(p->mapTo(w.get(), QPoint(0, 0)), p->size());
        r &= w->rect();
        if (w->StatusPanel && w->StatusPanel->isVisible())
            r.setBottom(std::min(r.bottom(), w->StatusPanel->y() - 1));
        return r;
    }
    void foto(const char *name)
    {
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                           QStringLiteral("/maskeneditor_1024_%1.png").arg(QLatin1String(name)));
    }
};

std::string alsText(const QRect &r)
{
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) +
           'x' + std::to_string(r.height());
}

// The editor in the main window on a screen of 1024 x 768, an element chosen: every page shows
// whole in its width and height, and the text line has its full height.
TEST_F(ImHauptfenster1024, SeitenGanzMitGewaehltemElement)
{
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(w->size(), QSize(1024, 768 - 40));
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    TQvBlatt &b = *ed->QD4Ctrl->Blattcontainer();
    auto *ph = neu<TQvPlatzhalter>(b, 10, 10, 40, 16);
    ph->Setcaption(QStringLiteral("CALL"));
    ph->AnpassungCaption();
    auto *r = neu<TqvRect>(b, 60, 10, 90, 40);
    for (TQvShape *e : {static_cast<TQvShape *>(ph), static_cast<TQvShape *>(r)})
        e->SetTopHeightLeftWidth();
    werkzeug(605)->click();
    TQvLabel *t = neuerText(QPoint(300, 300), QStringLiteral("DL0QSL"));
    ASSERT_NE(t, nullptr);
    const std::pair<TQvShape *, const char *> elemente[] = {
        {ph, "Platzhalter"}, {r, "Rechteck"}, {t, "Text"}};
    for (const auto &[e, art] : elemente) {
        werkzeug(605)->click();
        klick(f->BlattAnsicht, trefferPunkt(*e));
        ASSERT_EQ(b.Aktelement(), e) << art;
        for (int i = 0; i < f->Pages->count(); ++i) {
            f->Pages->setCurrentIndex(i);
            lage();
            if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
                w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                               QStringLiteral("/maskeneditor_eingebettet_%1_%2.png")
                                   .arg(QLatin1String(art))
                                   .arg(i));
            auto *rolle = qobject_cast<QScrollArea *>(f->Pages->currentWidget());
            ASSERT_NE(rolle, nullptr);
            QWidget *seite = rolle->widget();
            const std::string wo = std::string(art) + " page " + std::to_string(i);
            EXPECT_LE(seite->width(), rolle->viewport()->width()) << wo;
            EXPECT_EQ(rolle->horizontalScrollBar()->maximum(), 0) << wo;
            EXPECT_LE(seite->height(), rolle->viewport()->height()) << wo;
            EXPECT_EQ(abgeschnitten(seite).join(QLatin1Char('\n')).toStdString(), "") << wo;
        }
        if (dynamic_cast<TQvLabel *>(e)) {
            EXPECT_TRUE(f->PanelText->isVisible()) << art;
            EXPECT_GE(f->eText->height(), f->eText->sizeHint().height()) << art;
        }
    }
    // The sheet keeps the larger part of the height.
    EXPECT_GT(f->BlattAnsicht->height(), f->PanelUnten->height());
}

// Right after opening the whole sheet and the status line show inside the window; the
// placeholder tool clicked on and off changes nothing of that.
TEST_F(ImHauptfenster1024, ErsteAnordnungIstDieEndgueltige)
{
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(w->size(), QSize(1024, 768 - 40));
    ruhe();
    foto("geoeffnet");
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    const Lage vorher = lage();
    EXPECT_EQ(alsText(gezeigt(f->BlattAnsicht)), alsText(vorher.blatt));
    EXPECT_TRUE(vorher.blatt.contains(vorher.umriss.topLeft())) << alsText(vorher.umriss);
    EXPECT_EQ(alsText(gezeigt(f->Statuszeile)), alsText(vorher.status));
    EXPECT_EQ(alsText(gezeigt(f->PanelUnten)), alsText(vorher.unten));
    EXPECT_GT(vorher.umriss.height(), 0);

    // The placeholder tool clicked twice (a label without logbook has no list to show).
    werkzeug(681)->click();
    ruhe();
    werkzeug(681)->click();
    ruhe();
    ASSERT_FALSE(f->panelPlatzhalterliste->isVisible());
    foto("nach_platzhaltern");
    const Lage nachher = lage();
    EXPECT_EQ(alsText(nachher.blatt), alsText(vorher.blatt));
    EXPECT_EQ(alsText(nachher.umriss), alsText(vorher.umriss));
    EXPECT_EQ(alsText(nachher.unten), alsText(vorher.unten));
    EXPECT_EQ(alsText(nachher.status), alsText(vorher.status));
    EXPECT_EQ(alsText(nachher.status), alsText(vorher.status));
}

// Choosing a text shows its text line, "Wählen" takes it away: the sheet, its outline, the
// panel below and the text stay where they are on the screen, so a click aimed at the text
// still hits it.
TEST_F(ImHauptfenster1024, BlattBleibtBeiWahlEinesTexts)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    TQvBlatt &b = *ed->QD4Ctrl->Blattcontainer();
    auto *r = neu<TqvRect>(b, 60, 10, 90, 40);
    r->SetTopHeightLeftWidth();
    TQvLabel *t = neuerText(QPoint(200, 150), QStringLiteral("DL0QSL"));
    ASSERT_NE(t, nullptr);
    werkzeug(605)->click();
    ruhe();
    ASSERT_EQ(b.Aktelement(), nullptr);
    ASSERT_FALSE(f->PanelText->isVisible());
    const Lage vorher = lage();
    const QPoint text = f->BlattAnsicht->mapTo(w.get(), trefferPunkt(*t));
    foto("nichts_gewaehlt");

    klick(f->BlattAnsicht, trefferPunkt(*t));
    ASSERT_EQ(b.Aktelement(), t);
    ruhe();
    foto("text_gewaehlt");
    EXPECT_TRUE(f->PanelText->isVisible());
    const Lage gewaehlt = lage();
    EXPECT_EQ(alsText(gewaehlt.blatt), alsText(vorher.blatt));
    EXPECT_EQ(alsText(gewaehlt.umriss), alsText(vorher.umriss));
    EXPECT_EQ(alsText(gewaehlt.unten), alsText(vorher.unten));
    EXPECT_EQ(f->BlattAnsicht->mapTo(w.get(), trefferPunkt(*t)), text);
    EXPECT_EQ(gezeigt(f->PanelText), QRect(f->PanelText->mapTo(w.get(), QPoint(0, 0)),
                                           f->PanelText->size()));

    werkzeug(605)->click();
    ruhe();
    EXPECT_FALSE(f->PanelText->isVisible());
    const Lage zurueck = lage();
    EXPECT_EQ(alsText(zurueck.blatt), alsText(vorher.blatt));
    EXPECT_EQ(alsText(zurueck.umriss), alsText(vorher.umriss));
    EXPECT_EQ(alsText(zurueck.unten), alsText(vorher.unten));
    // The click where the text was a moment ago still takes it.
    klick(f->BlattAnsicht, f->BlattAnsicht->mapFrom(w.get(), text));
    EXPECT_EQ(b.Aktelement(), t);
}

// The panel below keeps one height for the window, that of its tallest page: choosing a text,
// a placeholder, a line or nothing leaves the sheet, its outline and the pages where they are.
TEST_F(ImHauptfenster1024, BlattBleibtBeiJederWahl)
{
    ASSERT_NE(ed, nullptr);
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    TQvBlatt &b = *ed->QD4Ctrl->Blattcontainer();
    auto *ph = neu<TQvPlatzhalter>(b, 10, 60, 50, 70);
    ph->Setcaption(QStringLiteral("CALL"));
    ph->AnpassungCaption();
    auto *linie = neu<TQvLinie>(b, 70, 40, 120, 40);
    for (TQvShape *e : {static_cast<TQvShape *>(ph), static_cast<TQvShape *>(linie)})
        e->SetTopHeightLeftWidth();
    TQvLabel *t = neuerText(QPoint(200, 150), QStringLiteral("Beta Zwei mehr"));
    ASSERT_NE(t, nullptr);
    werkzeug(605)->click();
    ruhe();
    ASSERT_EQ(b.Aktelement(), nullptr);
    const Lage vorher = lage();
    const std::pair<TQvShape *, const char *> wahl[] = {
        {t, "Text"}, {ph, "Platzhalter"}, {linie, "Linie"}, {nullptr, "nichts"}, {ph, "Platzhalter"},
        {t, "Text"}};
    for (const auto &[e, art] : wahl) {
        werkzeug(605)->click();
        if (e)
            klick(f->BlattAnsicht, trefferPunkt(*e));
        ASSERT_EQ(b.Aktelement(), e) << art;
        foto(art);
        const Lage l = lage();
        EXPECT_EQ(alsText(l.blatt), alsText(vorher.blatt)) << art;
        EXPECT_EQ(alsText(l.umriss), alsText(vorher.umriss)) << art;
        EXPECT_EQ(alsText(l.unten), alsText(vorher.unten)) << art;
        EXPECT_EQ(alsText(l.status), alsText(vorher.status)) << art;
        // Every page of the chosen element shows whole, without scrolling.
        for (int i = 0; i < f->Pages->count(); ++i) {
            f->Pages->setCurrentIndex(i);
            ruhe(30);
            auto *rolle = qobject_cast<QScrollArea *>(f->Pages->currentWidget());
            ASSERT_NE(rolle, nullptr);
            EXPECT_LE(rolle->widget()->height(), rolle->viewport()->height()) << art << ' ' << i;
            EXPECT_EQ(rolle->verticalScrollBar()->maximum(), 0) << art << ' ' << i;
            EXPECT_EQ(rolle->horizontalScrollBar()->maximum(), 0) << art << ' ' << i;
        }
        f->Pages->setCurrentIndex(1);
        EXPECT_EQ(alsText(lage().unten), alsText(vorher.unten)) << art;
    }
}

// A label whose logbook file has a path of 200 characters.
class ImHauptfenster1024LangerPfad : public ImHauptfenster1024
{
protected:
    void SetUp() override
    {
        QString pfad = QStringLiteral("/home/funkamateur/Dokumente/Logbuecher/");
        while (pfad.size() < 192)
            pfad += QStringLiteral("Jahrgang-2026/");
        logbuchDatei = pfad.left(192) + QStringLiteral("/log.adi");
        ImHauptfenster1024::SetUp();
    }
};

// The path shows shortened in the middle, the whole path in its tool tip: no page of the
// designer scrolls sideways and the logbook's buttons show whole.
TEST_F(ImHauptfenster1024LangerPfad, LabeleinstellungenZeigenDenPfadGekuerzt)
{
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(logbuchDatei.size(), 200);
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    for (int i = 0; i < f->Pages->count(); ++i) {
        f->Pages->setCurrentIndex(i);
        lage();
        auto *rolle = qobject_cast<QScrollArea *>(f->Pages->currentWidget());
        ASSERT_NE(rolle, nullptr);
        EXPECT_EQ(rolle->horizontalScrollBar()->maximum(), 0) << i;
        EXPECT_LE(rolle->widget()->width(), rolle->viewport()->width()) << i;
    }
    f->Pages->setCurrentIndex(0);
    lage();
    foto("langer_pfad");
    auto *pfad = dynamic_cast<TqvPfadLabel *>(f->lDatei);
    ASSERT_NE(pfad, nullptr);
    EXPECT_EQ(pfad->text(), logbuchDatei);
    EXPECT_TRUE(pfad->angezeigterText().contains(QChar(0x2026))) << pfad->angezeigterText().toStdString();
    EXPECT_TRUE(pfad->angezeigterText().endsWith(QStringLiteral("log.adi")));
    EXPECT_EQ(pfad->toolTip(), logbuchDatei);
    EXPECT_EQ(alsText(gezeigt(pfad)), alsText(QRect(pfad->mapTo(w.get(), QPoint(0, 0)), pfad->size())));
    for (const char *n : {"btnqsoauswahl2", "btnLBZuordnung"}) {
        auto *b = w->findChild<QPushButton *>(QLatin1String(n));
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(alsText(gezeigt(b)), alsText(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())))
            << n;
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << n;
    }
}

// A label bound to a logbook of one QSO.
class ImHauptfenster1024MitQSOs : public ImHauptfenster1024
{
protected:
    void SetUp() override
    {
        vorDemOeffnen = [this] {
            TLLogbuch LL;
            label->getLL_(LL);
            LL.DateiTyp = qdqso::kDateiTypStandard;
            LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
            LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Log1"));
            label->setLL(LL);
            ASSERT_TRUE(label->Change(eDBChangeStd));
            TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
            ASSERT_TRUE(log.getDB());
            log.StartCache(false);
            log.Clear();
            log.LbSet(2, QStringLiteral("DL1ABC/P"));
            log.LbSet(1, QStringLiteral("12.03.2024"));
            log.LbSet(44, QStringLiteral("1200"));
            ASSERT_TRUE(log.Add(eDBAddFast, false));
            log.EndCache(true);
        };
        ImHauptfenster1024::SetUp();
    }
};

// The automatic preview at 1024 x 768, its QSOs chosen with "QSOs für Autovorschau auswählen"
// in the selection screen: the caption under it shows whole, whichever QSO is picked, and the
// panel leaves the sheet's scroll bar free.
TEST_F(ImHauptfenster1024MitQSOs, AutovorschauZeigtIhreUnterschriftGanz)
{
    ASSERT_NE(ed, nullptr);
    const auto vorher = importDienste().Datenauswahl;
    installiereDienste();
    const auto zurueck = qScopeGuard([&] { importDienste().Datenauswahl = vorher; });

    TMaskenEditorqd4 *f = zeigeBei1024();
    lage();
    f->checkautovorschau->click();
    ASSERT_FALSE(f->LabelUntergrundAutovorschau->isHidden());
    // Every QSO of the logbook over to the print list, the question answered, then OK.
    {
        ModalAnswer antwort([](TqvForm &form) {
            if (auto *a = qobject_cast<Tauswahlqso *>(&form)) {
                // As the screen comes up: shown, its left list at its first row.
                a->show();
                int ref = 0;
                QElapsedTimer uhr;
                uhr.start();
                while (!a->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                ASSERT_EQ(a->anzahlLogbuch(), 1);
                a->btnLinksRechts->click();
                ASSERT_EQ(a->anzahlDruckliste(), 1);
                a->btnOK->click();
            } else if (auto *ja = form.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                ja->click();
            }
        });
        QPushButton *qsos = knopf("btnqsoauswahl2");
        ASSERT_NE(qsos, nullptr);
        qsos->click();
        EXPECT_EQ(antwort.classes.value(0), QStringLiteral("Tauswahlqso"));
    }
    ASSERT_EQ(f->comboqso->count(), 1);
    const QString zeile = f->comboqso->currentText();
    ASSERT_TRUE(zeile.contains(QStringLiteral("DL1ABC/P"))) << qPrintable(zeile);
    lage();
    foto("autovorschau");
    QLabel *l = f->lautovorschau;
    ASSERT_EQ(l->text(), QStringLiteral("Vorschau-QSO: ") + zeile.left(26) + QChar(0x2026));
    // The caption's lines fit its box, and the window shows the box whole, below the preview.
    const QRect noetig = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 10000),
                                                        Qt::TextWordWrap, l->text());
    EXPECT_LE(noetig.width(), l->width());
    EXPECT_LE(noetig.height(), l->height());
    const QRect ganz(l->mapTo(w.get(), QPoint(0, 0)), l->size());
    EXPECT_EQ(alsText(gezeigt(l)), alsText(ganz));
    const QRect vorschau(f->LabelblattVorschau->mapTo(w.get(), QPoint(0, 0)),
                         f->LabelblattVorschau->size());
    EXPECT_EQ(alsText(gezeigt(f->LabelblattVorschau)), alsText(vorschau));
    EXPECT_FALSE(ganz.intersects(vorschau));
    // The sheet's scroll bar stays free.
    QWidget *leiste = f->BlattAnsicht->findChild<QWidget *>(QStringLiteral("BVertScrollBar"));
    ASSERT_NE(leiste, nullptr);
    const QRect scroll(leiste->mapTo(w.get(), QPoint(0, 0)), leiste->size());
    EXPECT_FALSE(gezeigt(f->LabelUntergrundAutovorschau).intersects(scroll));

    // The QSO line in the choice box, longer than the box, ends in "…" where the box ends: it
    // looks exactly as the line shortened so would.
    QComboBox *c = f->comboqso;
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    const QRect feld =
        c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    const QString kurz = c->fontMetrics().elidedText(zeile, Qt::ElideRight, feld.width() - 2);
    ASSERT_TRUE(kurz.endsWith(QChar(0x2026))) << qPrintable(kurz);
    const QImage lang = c->grab().toImage();
    c->setItemText(0, kurz);
    const QImage erwartet = c->grab().toImage();
    c->setItemText(0, zeile);
    EXPECT_TRUE(lang == erwartet);
}

// A format chosen in the designer waits for the save; QSOs put into the print list meanwhile
// with "QSOs für Autovorschau auswählen" are counted in the stored row at once, and the
// unsaved format is not stored with the count.
TEST_F(ImHauptfenster1024MitQSOs, DieDrucklisteZaehltOhneDasGewaehlteFormatZuSpeichern)
{
    ASSERT_NE(ed, nullptr);
    const auto vorher = importDienste().Datenauswahl;
    installiereDienste();
    const auto zurueck = qScopeGuard([&] { importDienste().Datenauswahl = vorher; });
    struct Gespeichert
    {
        QString format;
        int32_t anzahl = -1, zeilen = 0;
    };
    const QString g = label->Gruppe(), n = label->Name();
    const auto gespeichert = [&] {
        Gespeichert r;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(g, n, 0));
        r.format = l._Karte() + QLatin1Char('|') + l._Etikette() + QLatin1Char('|') +
                   QString::number(l.EMailTyp());
        r.anzahl = l.QSOAnzahl();
        TdbQSO liste(&l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(true, true))
            ++r.zeilen;
        return r;
    };
    const Gespeichert anfang = gespeichert();
    ASSERT_EQ(anfang.zeilen, 0);

    TMaskenEditorqd4 *f = zeigeBei1024();
    const QString formatVorher = f->cFormat->currentText();
    f->cFormat->setFocus();
    QTest::keyClick(f->cFormat, Qt::Key_End);
    ASSERT_NE(f->cFormat->currentText(), formatVorher);
    f->checkautovorschau->click();
    {
        ModalAnswer antwort([](TqvForm &form) {
            if (auto *a = qobject_cast<Tauswahlqso *>(&form)) {
                a->show();
                int ref = 0;
                QElapsedTimer uhr;
                uhr.start();
                while (!a->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                a->btnLinksRechts->click();
                ASSERT_EQ(a->anzahlDruckliste(), 1);
                a->btnOK->click();
            } else if (auto *ja = form.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                ja->click();
            }
        });
        QPushButton *qsos = knopf("btnqsoauswahl2");
        ASSERT_NE(qsos, nullptr);
        qsos->click();
        ASSERT_EQ(antwort.classes.value(0), QStringLiteral("Tauswahlqso"));
    }
    // What a restart finds: the stored format, and the count of the print list it names.
    const Gespeichert danach = gespeichert();
    EXPECT_EQ(danach.format, anfang.format);
    EXPECT_EQ(danach.zeilen, 1);
    EXPECT_EQ(danach.anzahl, 1);
    // The format still waits in the editor.
    EXPECT_NE(f->cFormat->currentText(), formatVorher);
}

// "auswählen ..." beside "Vorlage:" in the label settings: the picker offers its sample view
// with the label's QSOs, and the chosen template comes into the design.
TEST_F(ImHauptfenster1024MitQSOs, VorlageAuswaehlenZeigtEinBeispiel)
{
    ASSERT_NE(ed, nullptr);
    // The program's dialogs, and the starter templates its start writes into an empty table.
    installiereDienste();
    ASSERT_GT(qdlabel::SchreibeStartvorlagen(), 0);
    zeigeBei1024();
    const int32_t vorher = ed->QD4Ctrl->Blattcontainer()->Elemente.Count();
    bool gewaehlt = false, beispiel = false;
    QStringList beschriftungen;
    ModalAnswer antwort([&](TqvForm &form) {
        auto *v = qobject_cast<TLabelVorlagenEingFormVX4 *>(&form);
        if (!v) {
            if (auto *ja = form.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                ja->click();
            return;
        }
        // The first template of the first kind, as a click selects it.
        for (int i = 0; i < v->eMarken->topLevelItemCount() && !gewaehlt; ++i)
            if (QTreeWidgetItem *g = v->eMarken->topLevelItem(i); g->childCount() > 0) {
                v->eMarken->setCurrentItem(g->child(0));
                gewaehlt = true;
            }
        beispiel = v->btnBsp->isVisibleTo(v) && v->btnBsp->isEnabled();
        if (beispiel) {
            v->btnBsp->click();
            TQvLabelPanel &p = v->LabelBlatt->Panel();
            for (int32_t i = 0; i < p.Elemente.Count(); ++i)
                if (auto *ph = dynamic_cast<TQvPlatzhalter *>(p.Elemente.At(i)))
                    beschriftungen << ph->Getcaption();
        }
        v->btnUebernehmenvx4->click();
    });
    QPushButton *b = knopf("btnVorlageAendern");
    ASSERT_NE(b, nullptr);
    b->click();
    ASSERT_TRUE(gewaehlt) << "no template to choose";
    EXPECT_TRUE(beispiel);
    EXPECT_TRUE(beschriftungen.contains(QStringLiteral("XX9ABC")))
        << qPrintable(beschriftungen.join('|'));
    EXPECT_GT(ed->QD4Ctrl->Blattcontainer()->Elemente.Count(), vorher);
}

// The editor comes up under the pointer that clicked to open it: the tool button that lies
// there opens no drop-down while the pointer rests; moved onto a button it does.
TEST_F(ImHauptfenster1024, KnopfUnterDemRuhendenZeigerOeffnetKeinPanel)
{
    ASSERT_NE(ed, nullptr);
    ruhe();
    TMaskenEditorqd4 *f = ed->QD4Ctrl->GetEditor();
    QToolButton *formen = werkzeug(620);
    ASSERT_NE(formen, nullptr);
    QWidget *panel = nullptr;
    for (QWidget *p : f->Werkzeugpanels)
        if (p->property("Tag").toInt() % 1000 == 620)
            panel = p;
    ASSERT_NE(panel, nullptr);
    // As the window system reports a button appearing under the resting pointer.
    const auto hinein = [&] {
        const QPoint p = formen->rect().center();
        QEnterEvent e(p, formen->mapTo(w.get(), p), formen->mapToGlobal(p));
        QApplication::sendEvent(formen, &e);
    };
    hinein();
    ruhe(30);
    EXPECT_TRUE(panel->isHidden());
    QCursor::setPos(formen->mapToGlobal(formen->rect().center()));
    if (QCursor::pos() != formen->mapToGlobal(formen->rect().center()))
        GTEST_SKIP() << "the platform does not move the pointer";
    hinein();
    EXPECT_FALSE(panel->isHidden());
}

// Every button of the tool strip shows whole, with room for its caption, and takes the click
// aimed at its middle: "Speichern" stores the design, "Startseite" stores it and leaves.
TEST_F(ImHauptfenster1024, WerkzeugleisteGanzSichtbar)
{
    ASSERT_NE(ed, nullptr);
    ruhe();
    foto("werkzeuge");
    QWidget *leiste = w->findChild<QWidget *>(QStringLiteral("MaskenTools"));
    ASSERT_NE(leiste, nullptr);
    int gezaehlt = 0;
    for (QToolButton *b : leiste->findChildren<QToolButton *>()) {
        if (!b->isVisible())
            continue;
        ++gezaehlt;
        const std::string wo = b->text().toStdString();
        const QRect ganz(b->mapTo(w.get(), QPoint(0, 0)), b->size());
        EXPECT_EQ(alsText(gezeigt(b)), alsText(ganz)) << wo;
        EXPECT_GE(b->height(), b->fontMetrics().height() + 6) << wo;
        EXPECT_EQ(w->childAt(ganz.center()), b) << wo;
    }
    EXPECT_EQ(gezaehlt, 10);
    auto klickeWerkzeug = [this](const char *name) {
        auto *b = w->findChild<QToolButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr);
        const QPoint mitte = b->mapTo(w.get(), b->rect().center());
        QWidget *ziel = w->childAt(mitte);
        ASSERT_EQ(ziel, b) << name;
        klick(ziel, ziel->mapFrom(w.get(), mitte));
    };
    neuesElement();
    klickeWerkzeug("TBSpeichern");
    EXPECT_EQ(gespeicherteElemente(), 1);
    EXPECT_TRUE(gesendet.isEmpty());
    neuesElement();
    klickeWerkzeug("btnstartseite");
    EXPECT_EQ(gespeicherteElemente(), 2);
    ASSERT_EQ(gesendet.size(), 1);
    EXPECT_EQ(gesendet[0].first, qm::Startseite);
}

// Embedded in the main window the tool strip reads, top to bottom, from "Startseite" to
// "Speichern"; the close button is not among them.
TEST_F(ImHauptfenster1024, WerkzeugeInDerReihenfolgeDerLeiste)
{
    ASSERT_NE(ed, nullptr);
    QWidget *leiste = w->findChild<QWidget *>(QStringLiteral("MaskenTools"));
    ASSERT_NE(leiste, nullptr);
    std::vector<std::pair<int, QString>> sichtbar;
    for (QToolButton *b : leiste->findChildren<QToolButton *>())
        if (b->isVisible())
            sichtbar.push_back({b->mapTo(w.get(), QPoint(0, 0)).y(), b->text()});
    std::sort(sichtbar.begin(), sichtbar.end());
    QStringList texte;
    for (const auto &s : sichtbar)
        texte << s.second;
    EXPECT_EQ(texte.join(QLatin1Char(',')),
              QStringLiteral("Startseite,Wählen,Text,Formen,Symbole,Bilder,Platzhalter,Zoom,"
                             "Testdruck,Speichern"));
}

// Opened as a window of its own in the place of a window of 1024 x 728, the tool strip shows
// every button whole, "Schließen" included, and a click on "Schließen" closes the editor.
TEST_F(Editor, EigenesFenster1024WerkzeugleisteGanz)
{
    mitFormat(StandardKarteKey(), {}, 0);
    QWidget von;
    von.setGeometry(0, 0, 1024, 768 - 40);
    oeffne().vonForm = &von;
    QStringList knoepfe;
    bool zu = false;
    ModalAnswer fenster([&](TqvForm &f) {
        auto *e = dynamic_cast<TMaskenEditorqd4 *>(&f);
        if (!e) {
            if (auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
                nein->click();
            return;
        }
        f.show();
        f.setGeometry(0, 0, 1024, 768 - 40);
        QCoreApplication::processEvents();
        // The window fits the screen: nothing of it lies below the screen's edge.
        EXPECT_EQ(f.size(), QSize(1024, 768 - 40));
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/maskeneditor_fenster_1024.png"));
        QWidget *leiste = f.findChild<QWidget *>(QStringLiteral("MaskenTools"));
        ASSERT_NE(leiste, nullptr);
        for (QToolButton *b : leiste->findChildren<QToolButton *>()) {
            if (!b->isVisible())
                continue;
            knoepfe << b->text();
            const std::string wo = b->text().toStdString();
            QRect r(b->mapTo(&f, QPoint(0, 0)), b->size());
            const QRect ganz = r;
            for (QWidget *p = b->parentWidget(); p && p != &f; p = p->parentWidget())
                r &= QRect(p->mapTo(&f, QPoint(0, 0)), p->size());
            r &= f.rect();
            EXPECT_EQ(r, ganz) << wo;
            EXPECT_GE(b->height(), b->fontMetrics().height() + 6) << wo;
            EXPECT_EQ(f.childAt(ganz.center()), b) << wo;
        }
        auto *ende = f.findChild<QToolButton *>(QStringLiteral("btnende"));
        ASSERT_NE(ende, nullptr);
        const QPoint mitte = ende->mapTo(&f, ende->rect().center());
        QWidget *ziel = f.childAt(mitte);
        ASSERT_EQ(ziel, ende);
        const QPoint p = ziel->mapFrom(&f, mitte);
        QMouseEvent d(QEvent::MouseButtonPress, p, ziel->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, {});
        QApplication::sendEvent(ziel, &d);
        QMouseEvent u(QEvent::MouseButtonRelease, p, ziel->mapToGlobal(p), Qt::LeftButton,
                      Qt::NoButton, {});
        QApplication::sendEvent(ziel, &u);
        zu = !f.isVisible();
    });
    ASSERT_TRUE(ctrl->QD4Ctrl->Execute(true));
    EXPECT_EQ(knoepfe.size(), 11) << knoepfe.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Schließen")));
    EXPECT_TRUE(zu);
}

TEST_F(Editor, Bildschirmfoto)
{
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    mitFormat(StandardKarteKey(), {}, 0);
    {
        TQvLabelPanel p;
        neu<TqvRect>(p, 5, 5, 135, 85);
        neu<TQvLinie>(p, 10, 45, 130, 45);
        auto *t = neu<TQvLabel>(p, 15, 15, 80, 30);
        t->Setcaption(QStringLiteral("DL1ABC"));
        t->AnpassungCaption();
        ASSERT_TRUE(LabelBlattFkt().SaveLabel(p, *label));
    }
    ASSERT_TRUE(oeffne().QD4Ctrl->Execute(false));
    TMaskenEditorqd4 *f = form();
    f->resize(1200, 800);
    f->aktiviereInHaupt();
    f->panelschalterexit->show();
    f->show();
    f->mmGitterClick();
    QCoreApplication::processEvents();
    f->ZoomProzent(100, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_GT(f->Blatt().Elemente.Count(), 0);
    EXPECT_TRUE(f->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/maskeneditor.png"));
}

} // namespace designer_test
namespace designer_test {
TEST_F(LinealBild, SenkrechtStrichlaengenBisHinterDieHoehe)
{
    blatt.LabelBlatt.Top = 10;
    blatt.LabelBlatt.Heightmm = Length::fromMm(30);
    TQvLineal l(nullptr, true);
    l.Blatt = &blatt;
    QImage b(20, 300, QImage::Format_RGB32);
    b.fill(Qt::white);
    {
        QPainter p(&b);
        l.Zeichne(p, 20, 300, 1);
    }
    EXPECT_TRUE(schwarz(b, 2, 10)); // base tick: 18 px
    EXPECT_FALSE(schwarz(b, 1, 10));
    const int y5 = 10 + 19; // 5 mm: 7 px
    EXPECT_TRUE(schwarz(b, 13, y5));
    EXPECT_FALSE(schwarz(b, 12, y5));
    const int y1 = 10 + 4; // 1 mm: 5 px
    EXPECT_TRUE(schwarz(b, 15, y1));
    EXPECT_FALSE(schwarz(b, 14, y1));
    // The last tick is the first one beyond the 30 mm height.
    EXPECT_TRUE(schwarz(b, 19, 127));
    EXPECT_FALSE(schwarz(b, 19, 131));
}
}
