#include "ui/ProgrammStil.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace qdui {
namespace {

// A PNG of Qt's own resources, read by the built-in reader. Read by name, QIcon would load
// every image plugin to ask whether it reads "png" (tens of milliseconds at start).
QPixmap qtPng(const QString &datei)
{
    QImageReader r(datei, QByteArrayLiteral("png"));
    r.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(r.read());
}

// The extension button's picture of the common style, or a null icon when one of its files is
// missing (then the style's own way is taken).
QIcon erweiterungsBild(bool vertikal, bool rtl)
{
    const QString pfad = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    QStringList dateien;
    if (vertikal)
        dateien = {QStringLiteral("toolbar-ext-v-5.png"), QStringLiteral("toolbar-ext-v-10.png"),
                   QStringLiteral("toolbar-ext-v-20.png")};
    else if (rtl)
        dateien = {QStringLiteral("toolbar-ext-h-rtl-8.png"),
                   QStringLiteral("toolbar-ext-h-rtl-16.png"),
                   QStringLiteral("toolbar-ext-h-rtl-32.png")};
    else
        dateien = {QStringLiteral("toolbar-ext-h-8.png"), QStringLiteral("toolbar-ext-h-16.png"),
                   QStringLiteral("toolbar-ext-h-32.png")};
    QIcon icon;
    for (const QString &d : std::as_const(dateien)) {
        const QPixmap pm = qtPng(pfad + d);
        if (pm.isNull())
            return {};
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle(QStyle *basis) : QProxyStyle(basis) {}

QIcon ProgramStyle::standardIcon(StandardPixmap sp, const QStyleOption *opt, const QWidget *w) const
{
    if (sp == SP_ToolBarHorizontalExtensionButton || sp == SP_ToolBarVerticalExtensionButton) {
        // Only where the style takes the common style's pictures.
        const QString name = baseStyle()->name();
        if (name == QLatin1String("fusion") || name == QLatin1String("windows")) {
            const Qt::LayoutDirection richtung =
                opt ? opt->direction : QGuiApplication::layoutDirection();
            const QIcon icon = erweiterungsBild(sp == SP_ToolBarVerticalExtensionButton,
                                                richtung == Qt::RightToLeft);
            if (!icon.isNull())
                return icon;
        }
    }
    return QProxyStyle::standardIcon(sp, opt, w);
}

void installProgramStyle()
{
    QStyle *jetzt = QApplication::style();
    if (!jetzt || qobject_cast<ProgramStyle *>(jetzt))
        return;
    // The style that Qt chose (desktop, -style, QT_STYLE_OVERRIDE) stays underneath.
    if (QStyle *basis = QStyleFactory::create(jetzt->name()))
        QApplication::setStyle(new ProgramStyle(basis));
}

} // namespace qdui
