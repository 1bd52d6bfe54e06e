/*
 * Checks which picture a TqvBitBtn ends up with after AnpassungEinButtonVx5, depending on its
 * kind, the colour scheme and the blue flag. The expected picture is fetched by name through
 * buttonPicture and compared as an image, so a wrong name and a wrong picture both show up. Colour
 * scheme and installed fonts are shared by the whole process; the helpers Schema and Schriften
 * replace them for one scope. The later tests reach the same styling through panels, forms and the
 * switch bar, and the last one looks at the symbols in the message dialogs.
 */
#include "ui/MeldungsFormen.h"
#include "ui/BtnBilder.h"
#include "ui/LayoutBasis.h"

#include <QIcon>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace btnbilder_test {

namespace {

// Sets the process-wide colour scheme for one scope. The destructor puts the old value back, so a
// test left early by a failed ASSERT does not pass its scheme on to the next one.
struct Schema
{
    // The old scheme is read in the initialiser, before the body overwrites it; read any later,
    // the destructor would restore the test's own value.
    explicit Schema(int32_t s) : alt_(qdui::layoutWerte().FarbschemaIntern)
    {
        qdui::layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { qdui::layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// The installed fonts for one test: only those named.
struct Schriften
{
    // The list is captured by value because the lambda outlives the constructor's parameter. An
    // empty list means that no font counts as installed.
    explicit Schriften(QStringList namen)
        : s_(SchriftVorhanden, [namen](const QString &n) { return namen.contains(n); })
    {
    }
    qdbase::Seam<bool(const QString &)>::Scoped s_;
};

// The pixel size a picture name carries at its end ("imgbtnok24", "imgbtnhakenrot1_32").
int groesseAusName(const QString &name)
{
    // Takes the last two digits, with an optional g or b for the variant behind them:
    // "imgbtnok24g" gives 24, and "imgbtnhakenrot1_32" gives 32, not 1. A name without such an
    // ending gives 0, which the caller takes as "no size to check".
    const auto m = QRegularExpression(QStringLiteral("(\\d\\d)[gb]?$")).match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Colours of the opaque pixels of an image.
QSet<QRgb> farben(const QImage &i)
{
    // Pixels with an alpha below 255 are left out, so blended edges cannot add colours to the set.
    // The mask removes the alpha byte, which lets the result be compared with plain 0xRRGGBB
    // values.
    QSet<QRgb> r;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (qAlpha(i.pixel(x, y)) == 255)
                r.insert(i.pixel(x, y) & 0xFFFFFF);
    return r;
}

} // namespace

// Every kind of the picture list has its pictures in every scheme; the kinds the list leaves
// out keep the button as it is.
TEST(ButtonPictures, EveryKindResolvesInEveryScheme)
{
    // The icon theme has to be in place before QIcon::hasThemeIcon is asked in the loop.
    ensureButtonIconTheme();
    int mitBild = 0, ohneBild = 0;
    // Walks the kinds by number, so the enumeration must run from 0 without gaps up to
    // qvBitBtnKindAnzahl.
    for (int32_t k = 0; k < qvBitBtnKindAnzahl; ++k) {
        const auto kind = TqvBitBtnKind(k);
        SCOPED_TRACE(qvBitBtnKindName(kind).toStdString());
        const BildFamilie *f = bildFamilie(kind);
        for (int32_t schema = 0; schema <= 7; ++schema) {
            Schema s(schema);
            for (bool blau : {false, true}) {
                TqvBitBtn b;
                b.setQvKindVx5(kind);
                AnpassungEinButtonVx5(&b, blau, nullptr);
                // Without a family there is no name to look up: f is null here, and the continue
                // keeps the lines below from dereferencing it.
                if (!f) {
                    EXPECT_TRUE(b.ImageNormal().isNull());
                    continue;
                }
                // Schemes 6 and 7 are the contrast schemes. The blue flag counts only there, and
                // only if the family has a blue picture: scheme 6 with blau set takes f->blau, or
                // f->kontrast where that is null, while scheme 4 with blau set stays with
                // f->normal.
                const bool kontrast = schema == 6 || schema == 7;
                const QString name = QString::fromLatin1(!kontrast         ? f->normal
                                                         : blau && f->blau ? f->blau
                                                                           : f->kontrast);
                const QString icon = pictureIconName(name);
                ASSERT_FALSE(icon.isEmpty()) << name.toStdString();
                EXPECT_TRUE(QIcon::hasThemeIcon(icon)) << icon.toStdString();
                ASSERT_FALSE(b.ImageNormal().isNull()) << name.toStdString();
                EXPECT_EQ(b.ImageNormal(), buttonPicture(name));
                const int groesse = groesseAusName(name);
                // For "imgbtnok24" the picture must be 24 by 24; names without a size skip the
                // check.
                if (groesse) {
                    EXPECT_EQ(b.ImageNormal().size(), QSize(groesse, groesse));
                }
            }
        }
        f ? ++mitBild : ++ohneBild;
    }
    // The totals are fixed on purpose: 171 and 25 make 196 kinds. Adding a kind, or giving one a
    // picture family, means changing the numbers here.
    EXPECT_EQ(mitBild, 171);
    EXPECT_EQ(ohneBild, 25);
}

TEST(ButtonPictures, VariantsAreRecolouredAndDifferFromTheNormalPicture)
{
    const QImage ok = buttonPicture(QStringLiteral("imgbtnok24"));
    const QImage okg = buttonPicture(QStringLiteral("imgbtnok24g"));
    const QImage hilfeb = buttonPicture(QStringLiteral("imgbtnhilfe24b"));
    ASSERT_FALSE(ok.isNull());
    // The contrast variant consists of a single opaque colour, black. For the blue variant below,
    // qRgb sets the alpha byte to 255, so it is masked off to match what farben returns.
    EXPECT_EQ(farben(okg), QSet<QRgb>{0x000000});
    EXPECT_EQ(farben(hilfeb), QSet<QRgb>{qRgb(0x00, 0x78, 0xD7) & 0xFFFFFF});
    EXPECT_NE(ok, okg);
    // Same shape: only the colour changes.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(qAlpha(ok.pixel(x, y)), qAlpha(okg.pixel(x, y)));
    // Names are found whatever their case; a picture without contrast variant stands in both.
    EXPECT_EQ(buttonPicture(QStringLiteral("imgbtnF824")),
              buttonPicture(QStringLiteral("imgbtnf824")));
    // An unknown name yields a null image, not a substitute picture.
    EXPECT_TRUE(buttonPicture(QStringLiteral("imgbtngibtsnicht24")).isNull());
    EXPECT_EQ(QString::fromLatin1(bildFamilie(TqvBitBtnKind::bkKFAV)->kontrast),
              QStringLiteral("imgbtnfavorit15"));
    // Coloured ticks and lights keep their colour in the standard scheme.
    EXPECT_EQ(farben(buttonPicture(QStringLiteral("imgleuchtpunktrotpng15"))),
              QSet<QRgb>{qRgb(0xD0, 0x1C, 0x1C) & 0xFFFFFF});
}

TEST(ButtonPictures, SchemeAndKindChooseThePicture)
{
    // A button carries two kinds, and bkCustom stands for "none" in either. The cases show that
    // kindVx5 wins if it is set: bkOK together with bkGNeu expects "imgbtnneu32". With kindVx5 at
    // bkCustom, kind decides.
    struct Fall
    {
        TqvBitBtnKind kind, kindVx5;
        int32_t schema;
        bool blau;
        const char *bild;
    } faelle[] = {
        {TqvBitBtnKind::bkOK, TqvBitBtnKind::bkCustom, 0, false, "imgbtnok24"},
        {TqvBitBtnKind::bkOK, TqvBitBtnKind::bkCustom, 6, false, "imgbtnok24g"},
        {TqvBitBtnKind::bkCustom, TqvBitBtnKind::bkGOK, 7, false, "imgbtnok32g"},
        {TqvBitBtnKind::bkHelp, TqvBitBtnKind::bkCustom, 6, true, "imgbtnhilfe24b"},
        {TqvBitBtnKind::bkHelp, TqvBitBtnKind::bkCustom, 4, true, "imgbtnhilfe24"},
        {TqvBitBtnKind::bkHelp, TqvBitBtnKind::bkCustom, 6, false, "imgbtnhilfe24g"},
        {TqvBitBtnKind::bkOK, TqvBitBtnKind::bkGNeu, 0, false, "imgbtnneu32"},
        {TqvBitBtnKind::bkCustom, TqvBitBtnKind::bkGAuswahlblau, 6, true, "imgbtnhakenkeiner_32b"},
        {TqvBitBtnKind::bkCustom, TqvBitBtnKind::bkGEQSLFotobox, 7, false, "imgbtnhistory32g"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.bild);
        Schema s(fall.schema);
        TqvBitBtn b;
        b.setQvKindVx5(fall.kindVx5);
        b.setQvKind(fall.kind);
        AnpassungEinButtonVx5(&b, fall.blau, nullptr);
        EXPECT_EQ(b.ImageNormal(), buttonPicture(QString::fromLatin1(fall.bild)));
    }
    // Home buttons also get their caption.
    TqvBitBtn home;
    // This kind changes the caption as well as the picture, so both are checked.
    home.setQvKindVx5(TqvBitBtnKind::bkGHome);
    AnpassungEinButtonVx5(&home, false, nullptr);
    EXPECT_EQ(home.text(), QStringLiteral("&Startseite"));
    EXPECT_EQ(home.ImageNormal(), buttonPicture(QStringLiteral("imgbtnhome24")));
    AnpassungEinButtonVx5(nullptr, false, nullptr); // nothing happens
}

TEST(ButtonPictures, IconFontFallsBackToTheSmallImageList)
{
    // A case expects either a character in an icon font (text and schrift filled) or a picture
    // from the list (bild filled). Which one depends on kind and fonts: with "Segoe UI Symbol"
    // alone, bkKZurueck gets the character 0x2B60, but bkLupe still takes its picture from the
    // list.
    struct Fall
    {
        TqvBitBtnKind kind;
        QStringList schriften;
        bool weiss;
        QString text;    // the caption in the icon font
        QString schrift; // its family
        QString bild;    // else the picture of the list
    } faelle[] = {
        {TqvBitBtnKind::bkKZurueck,
         {QStringLiteral("Segoe MDL2 Assets")},
         false,
         QString(QChar(0xE0A6)),
         QStringLiteral("Segoe MDL2 Assets"),
         QString()},
        {TqvBitBtnKind::bkKZurueck,
         {QStringLiteral("Segoe UI Symbol")},
         false,
         QString(QChar(0x2B60)),
         QStringLiteral("Segoe UI Symbol"),
         QString()},
        {TqvBitBtnKind::bkKZurueck,
         {},
         true,
         QString(),
         QString(),
         QStringLiteral("webbrow-zurueck_weiss")},
        {TqvBitBtnKind::bkKOption,
         {},
         false,
         QString(),
         QString(),
         QStringLiteral("webbrow-setup_schwarz")},
        {TqvBitBtnKind::bkLupe,
         {QStringLiteral("Segoe UI Symbol")},
         false,
         QString(),
         QString(),
         QStringLiteral("lupe_rechts_dgrau")},
        {TqvBitBtnKind::bkLupe,
         {},
         true,
         QString(),
         QString(),
         QStringLiteral("lupe_rechts_weiss")},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.bild.toStdString() + fall.text.toStdString());
        // Has to live until the end of the loop body, because the second styling call must see the
        // same fonts as the first.
        Schriften s(fall.schriften);
        TqvBitBtn b;
        b.setQvKind(fall.kind);
        b.qvVirtSchrift = true;
        // The list picture follows the colour of the button's text: bkLupe expects
        // "lupe_rechts_weiss" on white text and "lupe_rechts_dgrau" otherwise. The palette must
        // therefore be set before the styling call.
        if (fall.weiss) {
            QPalette p = b.palette();
            p.setColor(QPalette::ButtonText, Qt::white);
            b.setPalette(p);
        }
        AnpassungEinButtonVx5(&b, false, nullptr);
        // Styling uses up the kind. Both fields are back at bkCustom afterwards, so the repeated
        // call at the end starts from a button without a kind.
        EXPECT_EQ(b.qvKind(), TqvBitBtnKind::bkCustom);
        EXPECT_EQ(b.qvKindVx5(), TqvBitBtnKind::bkCustom);
        EXPECT_TRUE(b.Glyph().isNull());
        EXPECT_EQ(b.text(), fall.text);
        if (!fall.schrift.isEmpty()) {
            EXPECT_EQ(b.font().family(), fall.schrift);
            EXPECT_EQ(b.Images(), nullptr);
        } else {
            // Compares addresses: the button must point to the shared image list, not to a copy.
            // The index is asserted before it is used, since a negative one would not name a
            // picture.
            ASSERT_EQ(b.Images(), &virtualimagelistrechts_15());
            EXPECT_EQ(b.ImageName(), fall.bild);
            ASSERT_GE(b.ImageIndex, 0);
            EXPECT_FALSE(b.Images()->Bild(b.ImageIndex).isNull());
            EXPECT_EQ(b.Images()->Bild(b.ImageIndex).size(), QSize(15, 15));
        }
        // Restyling again leaves the button as it is.
        const QString vorher = b.text();
        AnpassungEinButtonVx5(&b, false, nullptr);
        EXPECT_EQ(b.text(), vorher);
    }
}

TEST(ButtonPictures, FormRestylesEveryButtonAPanelOnlyItsChildren)
{
    // The form owns the widgets made with new through Qt's parent chain. editKnopf sits one level
    // deeper than tief, inside a plain QWidget, and shows that styling a panel also reaches nested
    // children.
    Schema s(0);
    TqvForm form;
    auto *direkt = new TqvBitBtn(&form);
    direkt->setQvKind(TqvBitBtnKind::bkOK);
    auto *panel = new QWidget(&form);
    auto *tief = new TqvBitBtn(panel);
    tief->setQvKind(TqvBitBtnKind::bkCancel);
    auto *edit = new QWidget(panel);
    auto *editKnopf = new TqvBitBtn(edit);
    editKnopf->setObjectName(QStringLiteral("btndoc"));
    editKnopf->setQvKindVx5(TqvBitBtnKind::bkKDocAuswahl);

    // The panel comes first: direkt lies outside it and must still be without a picture. After the
    // call for the whole form that could no longer be told.
    AnpassungButtonsVx5(panel, &form);
    EXPECT_TRUE(direkt->ImageNormal().isNull());
    EXPECT_FALSE(tief->ImageNormal().isNull());
    EXPECT_EQ(editKnopf->ImageNormal(), buttonPicture(QStringLiteral("imgbtndocoeffnen14")));

    AnpassungButtonsVx5(&form, &form);
    EXPECT_EQ(direkt->ImageNormal(), buttonPicture(QStringLiteral("imgbtnok24")));
}

TEST(ButtonPictures, SwitchBarOnlyInContrastSchemes)
{
    // Schemes 0 and 4 must leave the button without a picture. Scheme 6 gives it the blue help
    // picture and white text.
    for (int32_t schema : {0, 4, 6}) {
        Schema s(schema);
        QWidget leiste;
        auto *b = new TqvBitBtn(&leiste);
        b->setQvKind(TqvBitBtnKind::bkHelp);
        Win10Schalter_(&leiste, nullptr);
        if (schema == 6) {
            EXPECT_EQ(b->ImageNormal(), buttonPicture(QStringLiteral("imgbtnhilfe24b")));
            EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(Qt::white));
        } else {
            EXPECT_TRUE(b->ImageNormal().isNull());
        }
    }
}

TEST(ButtonPictures, MessageDialogSymbolsFillTheirSlot)
{
    TJaNeinFrageForm frage;
    THinweisForm hinweis;
    TFehlerForm fehler;
    // The casts give the three dialogs one common pointer type, which the braced list needs.
    for (TqvForm *f : {static_cast<TqvForm *>(&frage), static_cast<TqvForm *>(&hinweis),
                       static_cast<TqvForm *>(&fehler)}) {
        SCOPED_TRACE(f->objectName().toStdString());
        auto *bild = f->findChild<QLabel *>(QStringLiteral("Image1"));
        ASSERT_NE(bild, nullptr);
        const QPixmap pm = bild->pixmap();
        ASSERT_FALSE(pm.isNull());
        // The symbol is square, with the shorter edge of its label as its side: a label of 80 by
        // 64 would need a picture of 64 by 64.
        const int seite = std::min(bild->width(), bild->height());
        EXPECT_EQ(pm.size(), QSize(seite, seite));
        EXPECT_GE(seite, 60);
    }
    // Comparing two QImages also compares their pixel format, so the pixmap's image is converted
    // to ARGB32 before the comparison.
    EXPECT_EQ(meldungsSymbol(MeldungsSymbol::Frage, QSize(64, 64))
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32),
              buttonPicture(QStringLiteral("meldung-frage"), 64));
    EXPECT_NE(meldungsSymbol(MeldungsSymbol::Fehler, QSize(64, 64)).toImage(),
              meldungsSymbol(MeldungsSymbol::Achtung, QSize(64, 64)).toImage());
}

} // namespace btnbilder_test
