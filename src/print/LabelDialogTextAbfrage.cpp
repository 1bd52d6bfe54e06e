/*
 * Asks for one text before printing, in a modal window that shows the label's design above the
 * edit line. InstalliereTextAbfrageDialog hooks in a function that wraps a request in a
 * controller; Execute builds the form, copies the text in through a record and takes it back only
 * when the window closes with mrOk. Controller and record hold 8-bit text, the edit line and the
 * caller hold QString, so the text is converted at both borders. The form owns the preview cell, a
 * child widget of the panel draws it, and the loader seam fills it.
 */
#include "print/LabelDialogTextAbfrage.h"

#include "label/elements/QvDEtik.h"
#include "label/elements/QvLabel.h"
#include "platform/codepage.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvPanel.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace {

QFont arial12()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

// Calls f on a key press before the watched widget handles it, then passes the event on, so typing
// works as usual. The QObject parent owns the filter.
class TastenFilter : public QObject
{
public:
    TastenFilter(QObject *parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// Shows the preview cell on the underlay: the label white at the cell's bounds, its elements
// on it.
class ZellenAnsicht : public QWidget
{
public:
    // Covers the whole panel but leaves mouse events to it. zelle is held by reference, so the
    // cell has to exist before this view and stay in place while it paints.
    ZellenAnsicht(QWidget *parent, const qdlabel::TQvDEtik &zelle) : QWidget(parent), zelle_(zelle)
    {
        setObjectName(QStringLiteral("LabelBlatt"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // No layout manages this child, so it follows the panel's size itself.
        if (o == parentWidget() && e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(o, e);
    }
    void paintEvent(QPaintEvent *) override
    {
        const QRect r(zelle_.PixLeft(), zelle_.PixTop(), zelle_.PixWidth(), zelle_.PixHeight());
        // A cell without a size, as before a design is loaded, draws nothing.
        if (r.isEmpty())
            return;
        QPainter p(this);
        p.fillRect(r, Qt::white);
        // Elements paint in coordinates of the cell, so the origin moves to its corner; the clip
        // keeps those that reach over the edge off the panel.
        p.translate(r.topLeft());
        p.setClipRect(QRect(QPoint(0, 0), r.size()));
        // An exception must not leave a Qt event handler. A failing element ends the drawing, and
        // what was painted before it stays visible.
        try {
            zelle_.Elemente.Paint(p);
        } catch (...) {
        }
    }

private:
    const qdlabel::TQvDEtik &zelle_;
};

} // namespace

// The static inside the function exists from the first call on, whatever order global objects are
// set up in.
qdbase::Seam<LabelVorschauFunc> &LabelVorschauLader()
{
    static qdbase::Seam<LabelVorschauFunc> seam(ladeLabelVorschau);
    return seam;
}

// ---- controller

void TLabelDialogTextAbfrageCtrl::Init(QWidget *owner, const QByteArray &text,
                                       TdbProjectBase *label)
{
    aowner = owner;
    aText = text;
    dbLabel = label;
}

// The record R carries the text both ways. Cancelling leaves aText as it was, and an exception
// while the form is filled or shown ends in false.
bool TLabelDialogTextAbfrageCtrl::Execute()
{
    TLabelDialogTextAbfrageCtrlRec R;
    bool ergebnis = false;
    auto form = std::make_unique<TLabelDialogTextAbfrageForm>(aowner, *this);
    R.eText_text = aText;
    try {
        form->DatenInForm(R);
        if (form->ShowTransparentModal() == mrOk) {
            ergebnis = true;
            form->DatenAusForm(R);
            aText = R.eText_text;
        }
    } catch (...) {
    }
    return ergebnis;
}

void TLabelDialogTextAbfrageCtrl::Vorschau(qdlabel::TQvDEtik &LabelBlatt, QWidget *LabelUntergrund)
{
    // With no loader set, the preview simply stays blank.
    if (auto &lader = LabelVorschauLader())
        lader(LabelBlatt, LabelUntergrund, dbLabel);
}

// ---- form

TLabelDialogTextAbfrageForm::TLabelDialogTextAbfrageForm(QWidget *aowner,
                                                         TLabelDialogTextAbfrageCtrl &ctrl)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), Ctrl(ctrl)
{
    setObjectName(QStringLiteral("LabelDialogTextAbfrageForm"));
    setWindowTitle(QStringLiteral("DialogText"));
    setProperty("HelpContext", TLabelDialogTextAbfrageCtrl::kHilfeKontext);
    resize(358, 274);
    setFont(arial12());

    Labeluntergrund = new TqvPanel(this);
    Labeluntergrund->setObjectName(QStringLiteral("Labeluntergrund"));
    Labeluntergrund->setGeometry(8, 8, 353, 217);
    Labeluntergrund->setToolTip(QStringLiteral("Vorschau des Labels"));

    Label1 = new QLabel(QStringLiteral("Text"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 242);

    eText = new TqvEdit(this);
    eText->setObjectName(QStringLiteral("eText"));
    eText->setGeometry(40, 240, 321, 21);
    eText->setToolTip(QStringLiteral("zu ersetzender Text"));
    eText->setAlignment(Qt::AlignLeft);
    Label1->setBuddy(eText);
    eText->installEventFilter(new TastenFilter(this, [this] { eTextKeyPress(); }));

    btnHilfe = TqvBitBtn::neu(this, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp);
    btnHilfe->setGeometry(7, 266, 97, 35);
    btnOK =
        TqvBitBtn::neu(this, QStringLiteral("btnOK"), TqvBitBtnKind::bkOK, QStringLiteral("&OK"));
    btnOK->setModalResult(mrOk);
    btnOK->setGeometry(152, 266, 85, 35);
    btnAbbrechen = TqvBitBtn::neu(this, QStringLiteral("btnAbbrechen"), TqvBitBtnKind::bkCancel,
                                  QStringLiteral("&nicht drucken"));
    btnAbbrechen->setModalResult(mrCancel);
    btnAbbrechen->setGeometry(246, 266, 112, 35);

    setTabOrder(eText, Labeluntergrund);
    setTabOrder(Labeluntergrund, btnHilfe);
    setTabOrder(btnHilfe, btnOK);
    setTabOrder(btnOK, btnAbbrechen);

    // The view takes a reference to the cell and FormCreate writes to it, so the cell comes first.
    LabelBlatt = std::make_unique<qdlabel::TQvDEtik>(nullptr, nullptr);
    new ZellenAnsicht(Labeluntergrund, *LabelBlatt);
    FormCreate();
    // The places above reach past the 358 x 274 client: it grows to hold every control with
    // the margin the preview keeps at its top left.
    const QRect kinder = childrenRect();
    // With unscaled places the panel ends at x 361 and the buttons at y 301; with the margin of 8
    // the window becomes 369 x 309.
    const int rand = Labeluntergrund->x();
    resize(std::max(width(), kinder.right() + 1 + rand),
           std::max(height(), kinder.bottom() + 1 + rand));
}

TLabelDialogTextAbfrageForm::~TLabelDialogTextAbfrageForm() = default;

// Runs once from the constructor, after the controls exist and before the window is fitted around
// them.
void TLabelDialogTextAbfrageForm::FormCreate()
{
    Scaled = oWinskal().Skal10(this, false);
    oLayoutBasis().FormVx4(this, true, true, true, nullptr);
    LabelBlatt->DPix = 1.0;
}

// Once the user has typed, Enter must confirm the text and not press "nicht drucken".
void TLabelDialogTextAbfrageForm::eTextKeyPress()
{
    btnOK->setDefault(true);
    btnAbbrechen->setDefault(false);
}

// The preview is loaded here and not in the constructor, so the panel it is sized to already has
// its final size.
void TLabelDialogTextAbfrageForm::DatenInForm(const TLabelDialogTextAbfrageCtrlRec &R)
{
    eText->setText(qdplatform::ansiToUnicode(R.eText_text));
    Ctrl.Vorschau(*LabelBlatt, Labeluntergrund);
}

void TLabelDialogTextAbfrageForm::DatenAusForm(TLabelDialogTextAbfrageCtrlRec &R) const
{
    R.eText_text = qdplatform::unicodeToAnsi(eText->text());
}

namespace qdlabel {

// text changes only on OK; otherwise the caller gets false and its old text. The dialog runs
// without an owner window, and the container argument is not used.
void InstalliereTextAbfrageDialog()
{
    TextAbfrageDialog().set([](TQvContainer *, QString &text, TdbProjectBase *dbLabel) {
        auto ctrl = std::make_unique<TLabelDialogTextAbfrageCtrl>();
        ctrl->Init(nullptr, qdplatform::unicodeToAnsi(text), dbLabel);
        const bool ok = ctrl->Execute();
        if (ok)
            text = qdplatform::ansiToUnicode(ctrl->aText);
        return ok;
    });
}

} // namespace qdlabel
