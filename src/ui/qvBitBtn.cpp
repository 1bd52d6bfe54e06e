#include "ui/qvBitBtn.h"

#include "base/qvForm.h"

#include <QKeyEvent>
#include <QStyle>

TqvBitBtn::TqvBitBtn(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TqvBitBtn::beiKlick);
}

void TqvBitBtn::setQvKind(TqvBitBtnKind kind)
{
    m_kind = kind;
    QStyle::StandardPixmap glyph = QStyle::SP_CustomBase;
    switch (kind) {
    case TqvBitBtnKind::bkYes:
        setText(QStringLiteral("&Ja"));
        m_modalResult = 6;
        setDefault(true);
        m_cancel = false;
        glyph = QStyle::SP_DialogYesButton;
        break;
    case TqvBitBtnKind::bkNo:
        setText(QStringLiteral("&Nein"));
        m_modalResult = 7;
        setDefault(false);
        m_cancel = true;
        glyph = QStyle::SP_DialogNoButton;
        break;
    case TqvBitBtnKind::bkClose:
        setText(QStringLiteral("&Schließen"));
        m_modalResult = 0;
        setDefault(false);
        m_cancel = false;
        glyph = QStyle::SP_DialogCloseButton;
        break;
    case TqvBitBtnKind::bkCancel:
        if (text().isEmpty())
            setText(QStringLiteral("Abbrechen"));
        m_modalResult = 2;
        setDefault(false);
        m_cancel = true;
        glyph = QStyle::SP_DialogCancelButton;
        break;
    case TqvBitBtnKind::bkWeiter:
        setText(QStringLiteral("&Weiter"));
        m_modalResult = 15;
        setDefault(false);
        m_cancel = false;
        glyph = QStyle::SP_ArrowForward;
        break;
    case TqvBitBtnKind::bkGAmpelgelb:
        m_modalResult = 0;
        setDefault(false);
        m_cancel = false;
        glyph = QStyle::SP_MessageBoxInformation;
        break;
    case TqvBitBtnKind::bkCustom:
        break;
    }
    setIcon(glyph == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(glyph));
}

void TqvBitBtn::beiKlick()
{
    auto *form = qobject_cast<TqvForm *>(window());
    if (!form)
        return;
    if (m_modalResult != 0)
        form->setModalResult(m_modalResult);
    else if (m_kind == TqvBitBtnKind::bkClose)
        form->close();
}

void TqvBitBtn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}
