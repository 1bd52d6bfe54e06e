/*
 * Guards two looks of the program's windows: the options form draws its visible widgets in a
 * single face on the three menu pages tried, and the info window shows its picture undistorted.
 * The face check clicks through the pages and has a helper sort the widgets by face. The fixture
 * starts the settings before each test and stops them afterwards.
 */
#include "ui/SeitenMenue.h"
#include "data/oSetups.h"
#include "shell/EinstellungenForm.h"
#include "shell/UeberWin.h"

#include <QFontInfo>
#include <QLabel>
#include <QMap>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace einstellungen_aussehen_test {

namespace {

// The faces the widgets of a window are drawn in, each with a few of its widgets' names.
QMap<QString, QStringList> schriften(QWidget *fenster)
{
    QMap<QString, QStringList> s;
    for (QWidget *w : fenster->findChildren<QWidget *>()) {
        // Widgets on a page that is not showing are skipped, so a page's widgets count only after
        // its menu entry has been clicked.
        if (!w->isVisibleTo(fenster))
            continue;
        // QFontInfo gives the face really used, which can differ from the family the font asks
        // for.
        QStringList &namen = s[QFontInfo(w->font()).family()];
        if (namen.size() < 4)
            namen << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    }
    return s;
}

class EinstellungenAussehen : public ::testing::Test
{
protected:
    void SetUp() override { qddata::startSetups(); }
    void TearDown() override { qddata::stopSetups(); }
};

TEST_F(EinstellungenAussehen, EveryWidgetOfTheOptionsFormUsesOneFace)
{
    TFormEinstellung f;
    f.resize(760, 560);
    f.show();
    for (int seite = 0; seite < 3; ++seite) {
        SCOPED_TRACE(seite);
        QTest::mouseClick(f.menue->punkt(seite), Qt::LeftButton);
        const QMap<QString, QStringList> s = schriften(&f);
        EXPECT_EQ(s.size(), 1) << QStringList(s.keys()).join(", ").toStdString() << ": "
                               << s.first().join(' ').toStdString() << " / "
                               << s.last().join(' ').toStdString();
    }
}

TEST_F(EinstellungenAussehen, TheInfoWindowKeepsThePicturesProportions)
{
    TInfowinForm f(nullptr, nullptr);
    const QPixmap bild = f.Image1->pixmap();
    // A null pixmap has height 0, so this must hold before the division below.
    ASSERT_FALSE(bild.isNull());
    // The start screen's picture is 499 x 300.
    EXPECT_NEAR(double(bild.width()) / bild.height(), 499.0 / 300.0, 0.01);
}

} // namespace

} // namespace einstellungen_aussehen_test
