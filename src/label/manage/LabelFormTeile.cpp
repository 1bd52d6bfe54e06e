#include "label/manage/LabelFormTeile.h"

#include "projects/FelderLabelFenster.h"
#include "ui/Layout.h"

#include <QFrame>
#include <QRadioButton>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace qdlabel {

TFormInaktiv::TFormInaktiv(QWidget *form) : m_form(form), m_akt(form->focusWidget())
{
    oLayout().AusForm(m_form);
}

TFormInaktiv::~TFormInaktiv()
{
    oLayout().InForm(m_form, m_akt);
}

QHBoxLayout *baueKnopfzeile(QWidget *form, QVBoxLayout *haupt, const char *name, int links,
                            int oben, int rechts, int unten)
{
    auto *linie = new QFrame(form);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    haupt->addWidget(linie);
    auto *panel = new QWidget(form);
    panel->setObjectName(QString::fromLatin1(name));
    auto *l = new QHBoxLayout(panel);
    l->setContentsMargins(links, oben, rechts, unten);
    haupt->addWidget(panel);
    return l;
}

void waehleEMailArt(uint8_t emailtyp, QRadioButton *text, QRadioButton *einBild,
                    QRadioButton *zweiBilder)
{
    if (emailtyp == kEMailNurText)
        text->setChecked(true);
    else if (emailtyp == kEMailRueckseite)
        einBild->setChecked(true);
    else if (emailtyp == kEMailZweiBilder)
        zweiBilder->setChecked(true);
}

TVx7Rahmen baueVx7Rahmen(QWidget *form, const QString &titel)
{
    TVx7Rahmen r;
    auto *haupt = new QVBoxLayout(form);
    haupt->setContentsMargins(0, 0, 0, 0);
    r.pForm = new QWidget(form);
    r.pForm->setObjectName(QStringLiteral("pForm"));
    haupt->addWidget(r.pForm);
    r.formLayout = new QVBoxLayout(r.pForm);
    r.formLayout->setContentsMargins(0, 0, 0, 0);

    r.panelPendrovaTitel = new QWidget(r.pForm);
    r.panelPendrovaTitel->setObjectName(QStringLiteral("panelPendrovaTitel"));
    r.lTitel = new QLabel(titel, r.panelPendrovaTitel);
    QFont tf = r.lTitel->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    r.lTitel->setFont(tf);
    (new QHBoxLayout(r.panelPendrovaTitel))->addWidget(r.lTitel);
    r.formLayout->addWidget(r.panelPendrovaTitel);

    r.panelAllgemein = new QWidget(r.pForm);
    r.panelAllgemein->setObjectName(QStringLiteral("panelAllgemein"));
    r.formLayout->addWidget(r.panelAllgemein, 1);
    r.zeile = new QHBoxLayout(r.panelAllgemein);
    return r;
}

} // namespace qdlabel
