/*
 * Builds a white dialog with a content area on top and a bar of fixed height below it, which holds
 * OK and Cancel at its right end. The caller hands its widget to SetzeInhalt, which makes the
 * content area its parent and so its owner. The two buttons do no more than set the modal result,
 * mrOk or mrCancel; applying or dropping the settings is left to whoever opened the window.
 */
#include "rightpane/RechtsForm.h"

#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPaintPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TRechtsForm::TRechtsForm(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("RechtsForm"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    // No border icons: no minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(385, 193);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Arial"), 9));

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    // The pane decides the window's bounds, not its content's minimum size.
    haupt->setSizeConstraint(QLayout::SetNoConstraint);
    inhalt = new QWidget(this);
    inhalt->setObjectName(QStringLiteral("inhalt"));
    m_inhaltLayout = new QVBoxLayout(inhalt);
    m_inhaltLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the content all the spare height, because the button bar below has a
    // fixed one.
    haupt->addWidget(inhalt, 1);

    panelbuttons = new TqvPaintPanel(this);
    panelbuttons->setObjectName(QStringLiteral("panelbuttons"));
    panelbuttons->setFixedHeight(41);
    auto *knoepfe = new QHBoxLayout(panelbuttons);
    knoepfe->setContentsMargins(8, 8, 8, 8);
    knoepfe->addStretch(1);
    BtnOK = TqvBitBtn::neu(panelbuttons, QStringLiteral("BtnOK"), TqvBitBtnKind::bkOK);
    BtnOK->setFixedWidth(108);
    BtnAbbruch =
        TqvBitBtn::neu(panelbuttons, QStringLiteral("BtnAbbruch"), TqvBitBtnKind::bkCancel);
    BtnAbbruch->setFixedWidth(101);
    knoepfe->addWidget(BtnOK);
    knoepfe->addWidget(BtnAbbruch);
    haupt->addWidget(panelbuttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    connect(BtnAbbruch, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    Scaled = oWinskal().Skal10(this, false);
    if (qdui::VX7Erlaubt)
        oLayoutBasis().FormLayout(this, false);
}

void TRechtsForm::SetzeInhalt(QWidget *w)
{
    // A null pointer or a widget that is already in place is ignored, so a repeated call leaves
    // the layout untouched.
    if (!w || w->parentWidget() == inhalt)
        return;
    w->setParent(inhalt);
    m_inhaltLayout->addWidget(w);
}
