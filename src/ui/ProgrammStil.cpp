#include "ui/ProgrammStil.h"

#include "ui/LayoutBasis.h"
#include "ui/qvMenu.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <functional>

namespace qdui {
namespace {

// A PNG of Qt's own resources, read by the built-in reader. Read by name, QIcon would load
// every image plugin to ask whether it reads "png".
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

// The icon made when it is first drawn or measured.
class SpaetesIconEngine : public QIconEngine
{
public:
    SpaetesIconEngine(QString schluessel, std::function<QIcon()> mache)
        : schluessel(std::move(schluessel)), mache(std::move(mache))
    {
    }

    void paint(QPainter *p, const QRect &r, QIcon::Mode m, QIcon::State s) override
    {
        bild().paint(p, r, Qt::AlignCenter, m, s);
    }
    QPixmap pixmap(const QSize &g, QIcon::Mode m, QIcon::State s) override
    {
        return bild().pixmap(g, m, s);
    }
    QSize actualSize(const QSize &g, QIcon::Mode m, QIcon::State s) override
    {
        return bild().actualSize(g, m, s);
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override
    {
        return bild().availableSizes(m, s);
    }
    // Asked before it is made, the answer makes nothing.
    bool isNull() override { return gemacht && icon.isNull(); }
    QString key() const override { return schluessel; }
    QIconEngine *clone() const override { return new SpaetesIconEngine(*this); }

private:
    const QIcon &bild()
    {
        if (!gemacht) {
            gemacht = true;
            if (mache)
                icon = mache();
        }
        return icon;
    }

    QString schluessel;
    std::function<QIcon()> mache;
    bool gemacht = false;
    QIcon icon;
};

} // namespace

ProgramStyle::ProgramStyle(QStyle *basis) : QProxyStyle(basis) {}

void ProgramStyle::polish(QWidget *w)
{
    QProxyStyle::polish(w);
    // Every menu of the program, drawn by the layout or not, closes on a disabled item.
    if (auto *m = qobject_cast<QMenu *>(w))
        qvGesperrtSchliesst(m);
}

QIcon ProgramStyle::standardIcon(StandardPixmap sp, const QStyleOption *opt, const QWidget *w) const
{
    if (sp == SP_ToolBarHorizontalExtensionButton || sp == SP_ToolBarVerticalExtensionButton) {
        // Only where the style takes the common style's pictures.
        const QString name = baseStyle()->name();
        if (name == QLatin1String("fusion") || name == QLatin1String("windows")) {
            const Qt::LayoutDirection richtung =
                opt ? opt->direction : QGuiApplication::layoutDirection();
            // A missing file falls back on the style's own way.
            QPointer<QStyle> basis = baseStyle();
            QStyleOption o = opt ? *opt : QStyleOption();
            // A tool bar builds its extension button at once, but shows it only when its
            // buttons do not fit: the picture is read when first drawn or measured (any
            // reading of an image, even one of a given format, lists the image plugins first).
            const bool vertikal = sp == SP_ToolBarVerticalExtensionButton;
            const bool rtl = richtung == Qt::RightToLeft;
            return spaetesIcon(QStringLiteral("qdui.erweiterung"), [vertikal, rtl, basis, sp, o] {
                const QIcon bild = erweiterungsBild(vertikal, rtl);
                if (!bild.isNull())
                    return bild;
                return basis ? basis->standardIcon(sp, &o) : QIcon();
            });
        }
    }
    return QProxyStyle::standardIcon(sp, opt, w);
}

QIcon spaetesIcon(const QString &schluessel, std::function<QIcon()> mache)
{
    return QIcon(new SpaetesIconEngine(schluessel, std::move(mache)));
}

void installProgramFont()
{
    QFont f(FontName());
    if (FontSize() > 0)
        f.setPointSize(FontSize());
    QApplication::setFont(f);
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
