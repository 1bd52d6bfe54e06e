// The thumbnails and tree node texts of the label list.
#include "base/oStrings.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

// Scales a picture into a filled canvas of the requested size and frames it; an empty picture
// yields the bare background. Entwurfsbild finds a label by group and name, draws it and passes
// the result through here.
QImage TLabelFkt::Vorschaubild(const QImage &bild, const QSize &groesse, bool symbolAnsicht,
                               const QColor &hintergrund)
{
    // At least one pixel per side keeps the divisions below from dividing by zero.
    const int W = std::max(groesse.width(), 1), H = std::max(groesse.height(), 1);
    QImage ziel(W, H, QImage::Format_RGB32);
    ziel.fill(hintergrund);
    if (bild.isNull() || bild.width() <= 0 || bild.height() <= 0)
        return ziel;
    // The larger ratio makes both sides fit: 1400x900 into 200x200 gives s = 7, so 200x128.
    // Smaller pictures are enlarged.
    const double s = std::max(double(bild.height()) / H, double(bild.width()) / W);
    const int w = std::max(int(bild.width() / s), 1);
    const int h = std::max(int(bild.height() / s), 1);
    const QRect r((W - w) / 2, symbolAnsicht ? (H - h) / 2 : 0, w, h);
    QPainter p(&ziel);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, bild);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    // The outline extends one pixel beyond the rectangle's width and height, so shrinking keeps it
    // on the picture's edge.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return ziel;
}

QImage TLabelFkt::Entwurfsbild(const QString &gruppe, const QString &name, const QSize &groesse,
                               const QColor &hintergrund)
{
    // Unlike Vorschaubild, an empty size returns a null image here, as do a failed search or
    // drawing.
    if (groesse.width() <= 0 || groesse.height() <= 0)
        return {};
    // An own row object: the caller's current label stays where it is.
    TdbProject zeile(eProjectLabel, 0, eTreiberSQLite);
    if (!zeile.FindeGruppeName(gruppe.trimmed(), name.trimmed(), 0))
        return {};
    qdlabel::TQvLabelPanel panel;
    QImage bild;
    QRect ort;
    if (!qdlabel::LabelBlattFkt().DrawLabel(panel, groesse, bild, ort, QRect(), nullptr, zeile, 96))
        return {};
    return Vorschaubild(bild, groesse, true, hintergrund);
}

// The file name is appended uncut, after the blank.
QString TLabelFkt::LabelKnotenText(const QString &name, const QString &programm,
                                   const QString &datei)
{
    return oStrings().PadCut(name, 21, true) + oStrings().PadCut(programm, 15, true) +
           QLatin1Char(' ') + datei;
}
