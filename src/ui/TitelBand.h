#pragma once
// Parts the layout object places on forms: gradient strips, pictures named like the
// resources they show, and the panel colour, font colour and Tag kept on the widgets.
#include "base/Seam.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstdint>

class TqvForm;
struct ToSetupLayout;

namespace qdui {

// The settings' layout colours; the settings' defaults before the settings exist.
const ToSetupLayout &setupLayout();

// Gradient styles used by the layout.
inline constexpr int32_t gsHorizontal = 7; // left to right
inline constexpr int32_t gsVertical = 9;   // top to bottom

// A strip filled with a gradient from StartColor to EndColor.
class TSRGradient : public QWidget
{
    Q_OBJECT
public:
    explicit TSRGradient(QWidget *parent = nullptr);
    uint32_t StartColor = 0xFFFFFF;
    uint32_t EndColor = 0xFFFFFF;
    int32_t Style = gsVertical;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A picture control: the image stretched over the control (or shown at its size).
class TBildBox : public QWidget
{
    Q_OBJECT
public:
    explicit TBildBox(QWidget *parent = nullptr);
    void setBild(const QImage &bild);
    const QImage &bild() const { return m_bild; }
    bool Stretch = true;
    // Sizes the control to its picture.
    void autoGroesse();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QImage m_bild;
};

// The pictures of the title bands by resource name ("imgFensterKopf", "imgFensterKopfgrau",
// "imgvx5logo_qd6_de", "imgvx5logoklein_qd6_de_alt", "imgverlauf", "imghauptlistewgross",
// "imghauptdruckenwgross"); a null image when a picture is missing.
qdbase::Seam<QImage(const QString &name)> &TitelBildressource();
QImage titelBild(const QString &name);

// The Tag of a component (dynamic property "tag"; 0 when unset).
int32_t tagVon(const QObject *o);
void setzeTag(QObject *o, int32_t tag);
// Plain container widgets and the program's panels count as panels.
bool istPanel(const QObject *o);

// Panel colour: kept in the property "farbe"; without one the parent's colour shows.
void setzeFarbe(QWidget *w, uint32_t farbe);
void setzeParentColor(QWidget *w);
bool hatEigeneFarbe(const QWidget *w);
uint32_t farbeVon(const QWidget *w);
// Font colour (property "schriftfarbe" and the palette's text roles).
void setzeSchriftFarbe(QWidget *w, uint32_t farbe);
uint32_t schriftFarbeVon(const QWidget *w);

// A length of v design units on the form (nothing converted without a TqvForm).
int32_t W(QWidget *f, int32_t v);
// A font size of v points on the form.
int32_t F(QWidget *f, int32_t v);

} // namespace qdui
