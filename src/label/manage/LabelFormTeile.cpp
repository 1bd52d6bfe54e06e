#include "label/manage/LabelFormTeile.h"

#include "ui/Layout.h"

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
