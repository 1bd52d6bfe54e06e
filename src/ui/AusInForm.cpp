#include "ui/Layout.h"
#include "ui/TitelBand.h"
#include "ui/UiIntern.h"
#include "ui/qvBitBtn.h"

#include <QColor>
#include <QLabel>
#include <QVariant>

using namespace qdui;
using namespace qdui::intern;

namespace {

// Marks the form or button panel p inactive (aus) or active again.
void markiere(QWidget *p, bool aus)
{
    if (istPanel(p)) {
        // Buttons on the panel and on the panels directly inside it.
        for (QWidget *k : direkteKinder(p)) {
            if (auto *b = qobject_cast<TqvBitBtn *>(k))
                b->setQvDeaktiviert(aus);
            else if (istPanel(k))
                for (QWidget *kk : direkteKinder(k))
                    if (auto *b2 = qobject_cast<TqvBitBtn *>(kk))
                        b2->setQvDeaktiviert(aus);
        }
        return;
    }
    for (QWidget *k : p->findChildren<QWidget *>()) {
        if (auto *b = qobject_cast<TqvBitBtn *>(k)) {
            b->setQvDeaktiviert(aus);
            continue;
        }
        const QString name = k->objectName();
        if (name.contains(QLatin1String("imgFensterKopf"))) {
            if (auto *box = qobject_cast<TBildBox *>(k)) {
                const QImage img = titelBild(aus ? QStringLiteral("imgFensterKopfgrau")
                                                 : QStringLiteral("imgFensterKopf"));
                if (!img.isNull())
                    box->setBild(img);
            }
        } else if (name.contains(QLatin1String("imgLogoKlein"))) {
            k->setVisible(!aus);
        } else if (name.contains(QLatin1String("lCaption1l"))) {
            // The caption keeps its own colour for afterwards: white on a dark band, dark on a
            // light page; meanwhile a grey that reads on the same ground.
            constexpr const char *kVorher = "qdSchriftVorAus";
            if (aus) {
                if (!k->property(kVorher).isValid())
                    k->setProperty(kVorher, QVariant::fromValue(schriftFarbeVon(k)));
                const QColor vorher = ToGrafik::ZuQColor(k->property(kVorher).toUInt());
                setzeSchriftFarbe(k, qGray(vorher.rgb()) < 128 ? 0x808080u : 0xC0C0C0u);
            } else if (k->property(kVorher).isValid()) {
                setzeSchriftFarbe(k, k->property(kVorher).toUInt());
                k->setProperty(kVorher, QVariant());
            }
        }
    }
}

} // namespace

void ToLayout::AusForm(QWidget *p)
{
    if (p)
        markiere(p, true);
}

void ToLayout::InForm(QWidget *p, QWidget *akt)
{
    if (p)
        markiere(p, false);
    if (akt && akt->isEnabled() && akt->focusPolicy() != Qt::NoFocus)
        akt->setFocus();
}
