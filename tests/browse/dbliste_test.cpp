// The painted list engine's view: column widths with their gap and shrinking passes, the
// caption text they write and the captions read from it, cell drawing with shortened dates and
// numbers, and sideways scrolling.
#include "browse/qvBrow.h"
#include "browse/qvBrowDBListe.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace dbliste_test {

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class DBListeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liste = dynamic_cast<TqvBrowDBListeCtrl *>(b.BrowDBListeCtrl.get());
        ASSERT_TRUE(liste);
        liste->Grid()->resize(400, 300);
    }

    // Three columns of 5 to 10 characters (35 to 70 pixels without a scaling form).
    void dreiSpalten()
    {
        const struct
        {
            const char *opt, *min, *key;
            bool rechts, mittig;
        } s[] = {{"Rufzeichen", "Call", "2", false, false},
                 {"QRG", "", "3", true, false},
                 {"Betriebsart", "Mode", "", false, true}};
        for (int k = 0; k < 3; ++k) {
            TBrowDBListeFelderRec &f = liste->DBListeFelder[size_t(k)];
            f.globcindex = k + 1;
            f.OptAnzeigeName = s[k].opt;
            f.MinAnzeigeName = s[k].min;
            f.key = s[k].key;
            f.rechtsbuendig_ = s[k].rechts;
            f.mittig = s[k].mittig;
            f.minZeichen = 5;
            f.optzeichen = 10;
        }
    }
    QVector<int> breiten() const
    {
        QVector<int> r;
        for (int k = 0; k < 3; ++k)
            r << liste->DBListeFelder[size_t(k)].aktwidth;
        return r;
    }
    int berechne(int panelBreite, int fest)
    {
        liste->Grid()->PanelWidth = panelBreite;
        int abstand = -1;
        liste->BerechneDBListeFeldBreiten(fest, abstand, false);
        return abstand;
    }

    TqvBrow b;
    TqvBrowDBListeCtrl *liste = nullptr;
};

} // namespace

TEST_F(DBListeTest, DieListeIstEinMotorDesPanels)
{
    EXPECT_EQ(liste->DBControl, liste->Grid());
    EXPECT_EQ(liste->Grid()->parentWidget(), b.GridUntergrund);
    EXPECT_TRUE(liste->Grid()->isHidden());
}

TEST_F(DBListeTest, AbstandWirdSchmalerBevorSpaltenSchrumpfen)
{
    const struct
    {
        int breite, fest, abstand;
    } faelle[] = {
        {600, 0, 70},  // 210 + 3 * 70 = 420 fit
        {400, 0, 56},  // 10 characters too wide, 8 fit
        {340, 40, 28}, // 300 left: 4 characters
        {252, 0, 14},  // 2 characters
    };
    for (const auto &f : faelle) {
        dreiSpalten();
        EXPECT_EQ(berechne(f.breite, f.fest), f.abstand) << f.breite;
        EXPECT_EQ(breiten(), QVector<int>({70, 70, 70})) << f.breite;
        EXPECT_EQ(liste->DBListeFelderAbstand, f.abstand);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(liste->DBListeFelder[size_t(k)].durchgang, 0);
    }
    EXPECT_EQ(b.brLayoutListe1Ueberschrift,
              " ,100,0;Rufzeichen,100,84,2;QRG,100,84,-r;Mode,100,84,-m;");
}

TEST_F(DBListeTest, SpaltenSchrumpfenVonRechtsInZehntelSchritten)
{
    dreiSpalten();
    // 230 pixels for 210 of columns: 2 characters of gap do not fit. Each pass takes a tenth
    // of the play (35 -> 4 pixels) from each column, rightmost first, testing after each.
    EXPECT_EQ(berechne(250, 20), 14);
    EXPECT_EQ(breiten(), QVector<int>({62, 62, 62}));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(liste->DBListeFelder[size_t(k)].durchgang, 2);
    // The short caption where the full one no longer fits (62 < 10 characters).
    EXPECT_EQ(b.brLayoutListe1Ueberschrift, " ,100,20;Call,100,76,2;QRG,100,76,-r;Mode,100,76,-m;");
    EXPECT_EQ(liste->Alltextwidth, 20 + 3 * 76);

    // Stops as soon as the columns fit: in the second pass after the middle column ...
    dreiSpalten();
    EXPECT_EQ(berechne(252, 20), 14);
    EXPECT_EQ(breiten(), QVector<int>({66, 62, 62}));
    EXPECT_EQ(liste->DBListeFelder[0].durchgang, 1);
    EXPECT_EQ(liste->DBListeFelder[1].durchgang, 2);
    // ... or in the third after the rightmost.
    dreiSpalten();
    EXPECT_EQ(berechne(246, 20), 14);
    EXPECT_EQ(breiten(), QVector<int>({62, 62, 58}));
    EXPECT_EQ(liste->DBListeFelder[0].durchgang, 2);
    EXPECT_EQ(liste->DBListeFelder[2].durchgang, 3);
}

TEST_F(DBListeTest, OhnePlatzBleibtDerMindestabstandUndJedeSpalteUeberIhremMinimum)
{
    dreiSpalten();
    EXPECT_EQ(berechne(100, 0), 7); // max(Z, negative room / 3)
    // 70 - 8 * 4 = 38: one more step would reach the minimum of 35.
    EXPECT_EQ(breiten(), QVector<int>({38, 38, 38}));
    EXPECT_EQ(liste->DBListeFelder[0].durchgang, 9);
}

TEST_F(DBListeTest, UnveraenderteEingabeRechnetNichtNeu)
{
    dreiSpalten();
    EXPECT_EQ(berechne(250, 20), 14);
    liste->DBListeFelderAbstand = 99; // what a skipped computation answers
    EXPECT_EQ(berechne(250, 20), 99);
    // A changed column is computed again, at the same panel width.
    liste->DBListeFelder[0].key = QStringLiteral("5");
    EXPECT_EQ(berechne(250, 20), 14);
    EXPECT_TRUE(b.brLayoutListe1Ueberschrift.contains(QStringLiteral("Call,100,76,5;")));
    // Without columns there is nothing to fit.
    liste->LeereFelder();
    EXPECT_EQ(berechne(250, 20), 70);
    EXPECT_EQ(b.brLayoutListe1Ueberschrift, " ,100,20;");
}

TEST_F(DBListeTest, UeberschriftenAusDemText)
{
    b.brLayout = ebrLayoutListe1;
    b.brLayoutListe1Ueberschrift = " ,100,20;Call,100,76,2-4;QRG,100,76,-r;Mode,100,76,-m;";
    liste->Grid()->PanelWidth = 400;
    liste->AnpassungUeberschriften();
    const auto &u = liste->Ueberschriften;
    ASSERT_TRUE(u[1].tl && u[3].tl && u[4].tl);
    EXPECT_EQ(u[1].tl->text(), "Call");
    EXPECT_EQ(u[1].schluessel, "2-4");
    EXPECT_EQ(u[1].tl->width(), 76);
    EXPECT_EQ(u[1].tl->x(), 20);
    EXPECT_EQ(u[1].tl->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(u[2].tl->text(), "QRG");
    EXPECT_TRUE(u[2].schluessel.isEmpty());
    EXPECT_EQ(u[3].tl->text(), "Mode");
    EXPECT_EQ(u[4].tl->text(), " "); // beyond the last item

    // A click on a caption with a key selects the sort choice of the key before the "-".
    for (const char *c : {"Datum", "Call", "Modus", "QRG"})
        b.SortlistItemsadd(QString::fromLatin1(c));
    b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i + 1; };
    b.SetSortlistItemIndex(0);
    QMouseEvent los(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(u[2].tl, &los); // no key
    EXPECT_EQ(b.SortlistItemIndex(), 0);
    QCoreApplication::sendEvent(u[1].tl, &los);
    EXPECT_EQ(b.SortlistItemIndex(), 1);

    // The old form: caption, left margin, width.
    b.brLayoutListe1Ueberschrift = "Datum,5,80;Call,0,60";
    liste->AnpassungUeberschriften();
    EXPECT_EQ(u[0].tl->text(), "Datum");
    EXPECT_EQ(u[0].tl->contentsMargins().left(), 5);
    EXPECT_EQ(u[0].tl->width(), 80);
    EXPECT_EQ(u[2].tl->text(), " ");
    EXPECT_EQ(u[2].tl->width(), 1);
}

TEST(DBListeSchluessel, PasstZurSortierung)
{
    EXPECT_TRUE(TqvBrowDBListeCtrl::SchluesselPasst("2", 2));
    EXPECT_TRUE(TqvBrowDBListeCtrl::SchluesselPasst("2-5", 2));
    EXPECT_TRUE(TqvBrowDBListeCtrl::SchluesselPasst("2-5", 5));
    EXPECT_FALSE(TqvBrowDBListeCtrl::SchluesselPasst("12", 2));
    EXPECT_FALSE(TqvBrowDBListeCtrl::SchluesselPasst("2-5", 3));
}

TEST(DBListeKuerzen, DatumUndZahl)
{
    EXPECT_EQ(qddbliste::DatumOhneJahrhundert("24.12.2026"), "24.12.26");
    EXPECT_EQ(qddbliste::DatumOhneJahrhundert("2026-12-24"), "2026-12-24");
    EXPECT_EQ(qddbliste::DatumOhneJahrhundert("24.12.26"), "24.12.26");

    const struct
    {
        const char *zahl;
        int zeichen;
        const char *erwartet;
    } faelle[] = {
        {"12.500", 4, "12.5"},     // trailing zeros one at a time
        {"14.000", 2, "14"},       // three zeros, then the point
        {"1.000,00", 5, "1.000"},  // two zeros, then the comma
        {"7,5", 1, "7"},           // decimals from a comma in the last two places
        {"3,14159", 3, "3,14159"}, // nothing more to take off
        {"12,50", 4, "12,5"},      // fits after one zero
        {"0,0000", 1, "0"},
    };
    for (const auto &f : faelle) {
        auto passt = [&](const QString &t) { return t.size() <= f.zeichen; };
        EXPECT_EQ(qddbliste::ZahlGekuerzt(f.zahl, passt), f.erwartet) << f.zahl;
    }
}

TEST_F(DBListeTest, DoTextRuecktUmDieZelle)
{
    QImage bild(400, 40, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    liste->Canvas = &p;
    liste->Grid()->PanelWidth = 400;
    liste->Grid()->PanelHeight = 40;
    int left = 0;
    liste->DoText("DL1ABC", left, 100, 90, false, false, false, 0, false, false);
    EXPECT_EQ(left, 90); // prozent 100: maxwidth in pixels
    liste->DoText("24.12.2026", left, 25, 500, true, false, true, 0, false, false);
    EXPECT_EQ(left, 190); // a quarter of the panel
    liste->DoText("14.000", left, 100, 500, false, false, false, 0, true, false);
    EXPECT_EQ(left, 400); // never beyond the panel
    p.end();
    liste->Canvas = nullptr;
    // Something was drawn in each cell.
    auto gemalt = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 40; ++y)
                if (bild.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(gemalt(0, 90));
    EXPECT_TRUE(gemalt(90, 190));
    EXPECT_TRUE(gemalt(190, 400));
}

TEST_F(DBListeTest, SeitwaertsInSchrittenBisZumRand)
{
    b.brLayout = ebrLayoutListe1;
    liste->Alltextwidth = 1000;
    EXPECT_FALSE(liste->ListeNachLinks());
    QVector<int> weg;
    while (liste->ListeNachRechts())
        weg << liste->linksstart;
    EXPECT_EQ(weg, QVector<int>({-200, -400, -600}));
    weg.clear();
    while (liste->ListeNachLinks())
        weg << liste->linksstart;
    EXPECT_EQ(weg, QVector<int>({-400, -200, 0}));
}

TEST(DBListeGrid, LeerTextFarbe)
{
    EXPECT_EQ(TqvPaintDBCtrlGrid::LeerTextFarbe(Qt::black), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(TqvPaintDBCtrlGrid::LeerTextFarbe(Qt::white), QColor(0x99, 0x99, 0x99));
}

} // namespace dbliste_test
