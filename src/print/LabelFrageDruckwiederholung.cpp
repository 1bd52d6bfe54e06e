/*
 * Asks in a small modal window whether printing goes on, the last print is repeated or the run
 * ends. The controller holds the inputs, builds a new form for each Execute(), fills it through
 * DatenInForm() and turns the button's modal result into a number; FrageDruckwiederholungDialog()
 * wraps this in one call.
 */
#include "print/LabelFrageDruckwiederholung.h"

#include "base/Sprache.h"
#include "ui/qvBitBtn.h"

#include <QLabel>
#include <memory>

void TLabelFrageDruckwiederholungCtrl::Init(QWidget *o, bool w, const QString &c)
{
    aowner = o;
    wiederholung = w;
    caption = c;
}

uint8_t TLabelFrageDruckwiederholungCtrl::Execute()
{
    TLabelFrageDruckwiederholungCtrlRec R;
    R.wiederholung_b = wiederholung;
    R.caption_s = caption;
    try {
        auto form = std::make_unique<TLabelFrageDruckwiederholungForm>(aowner);
        form->DatenInForm(R);
        // Returns 2 for repeat, 1 for go on and 0 for cancel or any other way of closing.
        switch (form->ShowTransparentModal()) {
        case mrOk:
            return 2;
        case mrNo:
            return 1;
        default:
            return 0;
        }
    } catch (...) {
        // An exception counts as cancel, so the caller cannot tell the two apart.
        return 0;
    }
}

TLabelFrageDruckwiederholungForm::TLabelFrageDruckwiederholungForm(QWidget *aowner)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LabelFrageDruckwiederholungForm"));
    setWindowTitle(QStringLiteral("Druck Label"));
    resize(265, 74);
    lFrage = new QLabel(QStringLiteral("Druck fortsetzen?"), this);
    lFrage->setObjectName(QStringLiteral("lFrage"));
    lFrage->setAlignment(Qt::AlignCenter);
    lFrage->setGeometry(4, 6, 257, 20);
    const auto knopf = [this](const char *name, const QString &text, int32_t mr, int x) {
        auto *b = new TqvBitBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setModalResult(mr);
        b->setGeometry(x, 36, 81, 30);
        return b;
    };
    // The results do not follow the captions: OK carries mrNo and "Wiederholen" carries mrOk, and
    // Execute() relies on this pairing.
    btnOK = knopf("btnOK", QStringLiteral("OK"), mrNo, 4);
    btnww =
        knopf("btnww", QStringLiteral("Wiederholen"), mrOk, 92);
    btnabbruch = knopf("btnabbruch", QStringLiteral("Abbrechen"),
                       mrCancel, 180);
    btnOK->setDefault(true);
}

void TLabelFrageDruckwiederholungForm::DatenInForm(const TLabelFrageDruckwiederholungCtrlRec &R)
{
    // With the flag set there is nothing to go on to, so only repeat (2) and end (0) remain, and
    // Enter ends. Nothing here switches back, so a form should be filled once.
    if (R.wiederholung_b) {
        btnabbruch->setText(Sprachtext(QStringLiteral("Beenden")));
        btnOK->hide();
        btnOK->setDefault(false);
        btnabbruch->setDefault(true);
    }
    lFrage->setText(R.caption_s);
}

namespace qdprint {

uint8_t FrageDruckwiederholungDialog(bool letzteSeite, const QString &frage)
{
    TLabelFrageDruckwiederholungCtrl c;
    c.Init(nullptr, letzteSeite, frage);
    return c.Execute();
}

} // namespace qdprint
