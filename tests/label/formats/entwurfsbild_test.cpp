// The picture of a design without QSO data, as the print page's preview box and the label list
// show it.
#include "entwurf_fixture.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelFkt.h"

#include <QImage>

namespace entwurfsbild_test {

using namespace qdtest;

namespace {

class Entwurfsbild : public EntwurfTest
{
};

// The number of text lines in the picture: bands of rows with ink, the frame left out.
int textZeilen(const QImage &b)
{
    int zeilen = 0;
    int letzte = -100;
    for (int y = b.height() / 10; y < b.height() * 9 / 10; ++y) {
        bool tinte = false;
        for (int x = b.width() / 5; x < b.width() * 4 / 5 && !tinte; ++x)
            tinte = qGray(b.pixel(x, y)) < 224;
        if (!tinte)
            continue;
        zeilen += y - letzte > 3;
        letzte = y;
    }
    return zeilen;
}

} // namespace

TEST_F(Entwurfsbild, APlaceholderKeepsToOneLineAtEverySize)
{
    ASSERT_NO_FATAL_FAILURE(aufQslKarte());
    // As the designer placed it: the box just as wide as the caption on its screen.
    auto *ph = neu<qdlabel::TQvPlatzhalter>(panel, 46.3, 31.2, 56.9, 35.2);
    ph->Caption = QStringLiteral("CALL..");
    ph->phFeldIndex = 2;
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
    QStringList fehler;
    for (int kante = 120; kante <= 900; kante += 13) {
        const QSize groesse(kante * 14 / 9, kante);
        const QImage b =
            TLabelFkt::Entwurfsbild(label->Gruppe(), label->Name(), groesse, Qt::white);
        ASSERT_FALSE(b.isNull());
        if (const int n = textZeilen(b); n != 1)
            fehler << QStringLiteral("%1: %2").arg(kante).arg(n);
    }
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join(QStringLiteral(", ")));
}

} // namespace entwurfsbild_test
