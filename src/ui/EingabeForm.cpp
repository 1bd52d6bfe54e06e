#include "ui/EingabeForm.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Width of an entry form at 96 dpi.
constexpr int32_t kBreite = 360;
} // namespace

QString TEingabeForm::unterzeile(bool neu)
{
    return neu ? QStringLiteral("Neuer Eintrag") : QStringLiteral("Eintrag ändern");
}

TEingabeForm::TEingabeForm(QWidget *owner, Qt::WindowFlags flags, const QString &name,
                           const QString &titel, const QString &kopf, const QString &unterkopf)
    : TqvForm(owner, flags)
{
    setObjectName(name);
    setWindowTitle(titel);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    haupt = new QVBoxLayout(this);
    lCaption1 = new QLabel(kopf, this);
    lCaption1->setObjectName(QStringLiteral("lCaption1"));
    QFont fc = f;
    fc.setBold(true);
    fc.setPixelSize(16);
    lCaption1->setFont(fc);
    lCaption2 = new QLabel(unterkopf, this);
    lCaption2->setObjectName(QStringLiteral("lCaption2"));
    haupt->addWidget(lCaption1);
    haupt->addWidget(lCaption2);
    haupt->addSpacing(8);
}

void TEingabeForm::schliesseAb(bool abbrechenZuerst)
{
    const auto abbrechen = [this] {
        btnAbbrechen = TqvBitBtn::neu(this, QStringLiteral("btnAbbrechen"),
                                      TqvBitBtnKind::bkCancel, QStringLiteral("&Abbrechen"));
        // The click handler decides: after a typed change it asks first.
        btnAbbrechen->setModalResult(mrNone);
    };
    if (abbrechenZuerst)
        abbrechen();
    btnOK =
        TqvBitBtn::neu(this, QStringLiteral("btnOK"), TqvBitBtnKind::bkOK, QStringLiteral("&OK"));
    btnOK->setModalResult(mrNone);
    if (!abbrechenZuerst)
        abbrechen();
    // Room the window gains (a larger font, the rescale of a fixed dialog) goes below the
    // fields, not between them.
    haupt->addStretch(1);
    haupt->addSpacing(6);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(abbrechenZuerst ? btnAbbrechen : btnOK);
    knoepfe->addWidget(abbrechenZuerst ? btnOK : btnAbbrechen);
    haupt->addLayout(knoepfe);
    connect(btnOK, &QAbstractButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAbbrechen, &QAbstractButton::clicked, this, [this] { btnAbbrechenClick(); });
    Scaled = oWinskal().Skal10(this, false);
    oLayout().FormLayout(this, true);
    // As large as the fields and buttons need, the fields wide enough to read what they hold;
    // without a size of its own the window would start at 640 x 480.
    haupt->activate();
    resize(std::max(sizeHint().width(), Wert2ScreenX(kBreite, false, eFontFaktorNo)),
           sizeHint().height());
    // Tab walks the fields in the order they were made, then OK, then "Abbrechen", whichever
    // button stands first in the row; set last, after the layout has placed the controls.
    QWidget *vorher = nullptr;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == btnOK || w == btnAbbrechen || !(w->focusPolicy() & Qt::TabFocus) ||
            qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (vorher)
            setTabOrder(vorher, w);
        vorher = w;
    }
    if (vorher)
        setTabOrder(vorher, btnOK);
    setTabOrder(btnOK, btnAbbrechen);
}

bool TEingabeForm::verlassenOhneOK()
{
    // OK's checks close the form, or say what is missing and keep it open.
    return verlassenNachFrage([this] { btnOKClick(); });
}

void TEingabeForm::btnAbbrechenClick()
{
    if (verlassenOhneOK())
        setModalResult(mrCancel);
}

void TEingabeForm::closeEvent(QCloseEvent *e)
{
    if (schliessenNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::closeEvent(e);
}
