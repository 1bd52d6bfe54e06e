/*
 * Builds a file filter from the picture formats Qt can read, opens the file dialog with it, and
 * hands this picker and the placeholder dialog to the label core as callbacks. They must be
 * installed before the core first asks for one.
 */
#include "label/designer/DesignerDialoge.h"

#include "base/Dateidialoge.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/elements/QvImage.h"
#include "label/formats/LabelVorlageAnpassung.h"

#include <QImageReader>
#include <QStringList>

namespace qdlabel {

namespace {

// "Alle Bilder|*.bmp;*.png...|BMP|*.bmp|..." over every format the picture reader knows.
QString bildFilter()
{
    QStringList alle, einzeln;
    // A format png adds *.png to the joint entry and PNG|*.png as an entry of its own.
    for (const QByteArray &f : QImageReader::supportedImageFormats()) {
        const QString muster = QStringLiteral("*.") + QString::fromLatin1(f).toLower();
        alle << muster;
        einzeln << QString::fromLatin1(f).toUpper() + QLatin1Char('|') + muster;
    }
    return QStringLiteral("Alle Bilder|") + alle.join(QLatin1Char(';')) + QLatin1Char('|') +
           einzeln.join(QLatin1Char('|'));
}

} // namespace

QString WaehleBilddatei()
{
    QString name;
    if (!oFileShell().OpenSaveFileDialog(nullptr, QString(), bildFilter(),
                                         BildSuchZustand().Bildordner, QString(), name, true))
        return QString();
    return name;
}

void installiereDesignerDialoge()
{
    PlatzhalterzuordnungDialog().set(ZeigePlatzhalterzuordnung);
    BildDateiWahl().set(WaehleBilddatei);
}

} // namespace qdlabel
