#include "ui/LayoutBasis.h"

#include "base/qvForm.h"
#include "data/oSetups.h"

#include <QFont>
#include <QWidget>
#include <cmath>

namespace qdui {

LayoutWerte &layoutWerte()
{
    static LayoutWerte werte;
    return werte;
}

bool Blinde()
{
    return oSetups ? oSetups->Layout.Blinde : layoutWerte().Blinde;
}

QString FontName()
{
    return oSetups ? oSetups->Layout.FontName : layoutWerte().FontName;
}

int32_t FontSize()
{
    return oSetups ? oSetups->Layout.FontSize : layoutWerte().FontSize;
}

int32_t SetupIdAllg()
{
    return oSetups ? oSetups->SetupAllg.setupid : layoutWerte().setupid;
}

} // namespace qdui

ToLayoutBasis &oLayoutBasis()
{
    static ToLayoutBasis basis;
    return basis;
}

int32_t ToLayoutBasis::Farbschema() const
{
    return oSetups ? int32_t(oSetups->Layout.FarbschemaIntern)
                   : qdui::layoutWerte().FarbschemaIntern;
}

bool ToLayoutBasis::FormVx4(TqvForm *f, bool autosize, bool mitscaleall, bool mitscaleauto,
                            QWidget *testobject)
{
    if (!f)
        return false;
    const QString name = qdui::FontName();
    const int32_t groesse = f->MultFontFaktor(qdui::FontSize(), eFontFaktorFont);
    const QFont alt = f->font();

    // Children that carry a font of their own keep its size and style; note them before
    // the form's font changes, since Qt passes the form font on to the others.
    const auto kinder = f->findChildren<QWidget *>();
    QList<QWidget *> eigene;
    for (QWidget *w : kinder)
        if (w->testAttribute(Qt::WA_SetFont))
            eigene.append(w);

    QFont neu = alt;
    neu.setFamily(name);
    if (groesse > 0)
        neu.setPointSize(groesse);
    f->setFont(neu);
    for (QWidget *w : eigene) {
        QFont eigen = w->font();
        eigen.setFamily(name);
        w->setFont(eigen);
    }
    return neu != alt;
}

void ToLayoutBasis::FormLayout(TqvForm *f, bool mitscaleall)
{
    if (!qdui::VX7Erlaubt || !f)
        return;
    QFont neu = f->font();
    neu.setFamily(qdui::FontName());
    neu.setPointSize(qdui::FontSize());
    f->setFont(neu);
}
