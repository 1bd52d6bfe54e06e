#pragma once
// The buttons' pictures: every picture name of the program maps to an icon of one
// freedesktop icon theme, drawn through QIcon at the picture's size and recoloured for its
// colour variant; and the restyling that gives a button the picture of its kind for the
// colour scheme.
#include "base/Seam.h"
#include "ui/qvBitBtn.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;
class TqvForm;

// The icon theme the pictures come from, and where it is searched.
inline constexpr const char *buttonIconTheme = "breeze";
inline constexpr const char *buttonIconThemePath = "/usr/share/icons";
// Points QIcon at the theme above (once).
void ensureButtonIconTheme();

// The icon behind a picture name, its variant suffix removed; empty for an unknown name.
QString pictureIconName(const QString &name);
// The picture of that name at its size (or at groesse when given), in the colour of its
// variant: the contrast picture (name + "g"), the blue one (name + "b"), and the white,
// black and dark grey ones of the small image list ("_weiss", "_schwarz", "_dgrau").
// Null when the name is unknown or the theme lacks the icon.
QImage buttonPicture(const QString &name, int32_t groesse = 0);
// The glyph strip of a kind bitmap resource ("QVBBOK"): the normal and the disabled glyph.
QImage kindStreifen(const QString &ressource, int32_t groesse);

// One picture family of a kind: normal, contrast and (or nullptr) blue picture.
struct BildFamilie
{
    TqvBitBtnKind kind;
    const char *normal;
    const char *kontrast;
    const char *blau;
};
// The family of the kind; nullptr for a kind without pictures.
const BildFamilie *bildFamilie(TqvBitBtnKind k);

// The symbols of the message dialogs.
enum class MeldungsSymbol {
    Frage,
    Hinweis,
    Achtung,
    Fehler,
};
QPixmap meldungsSymbol(MeldungsSymbol s, QSize groesse);

// The 15-pixel image list of the small browser-style buttons.
TBildListe &virtualimagelistrechts_15();

// Whether a font of that family is installed.
extern qdbase::Seam<bool(const QString &)> SchriftVorhanden;
// The buttons inside an edit control (fetch, date, document and choice buttons).
extern qdbase::Seam<QList<TqvBitBtn *>(QWidget *)> EditKnoepfe;

// Gives the button the picture of its kind (qvKindVx5 before qvKind) for the colour
// scheme; blau takes the blue pictures in the contrast schemes.
void AnpassungEinButtonVx5(TqvBitBtn *t, bool blau, TqvForm *qvForm);
// Every button of a form (all of its widgets) or of a control (its direct children), and
// the buttons of edit controls among them.
void AnpassungButtonsVx5(QWidget *f, TqvForm *ff);
// The button bar of a panel in the contrast schemes: blue pictures, white captions.
void Win10Schalter_(QWidget *p, TqvForm *qvForm);

// Assigns the picture for the scheme: normal, or in a contrast scheme the contrast or
// (blau) the blue one.
void SetzeButtonBilder(TqvBitBtn *t, bool blau, const QImage &normal, const QImage &kontrast,
                       const QImage &blauBild);
// An icon-font character, or the picture of the small image list when no icon font is
// installed.
void SetzeButtonSchriftzeichen(TqvBitBtn *t, char32_t mdl2, char32_t symbol,
                               const QString &bildName);
