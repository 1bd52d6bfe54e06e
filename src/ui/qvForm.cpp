/*
 * Implements the base window behind the program's forms: modal running, scaling of lengths and
 * fonts, the optional pane at the right, Enter and Escape handling, and the question before
 * changed inputs are dropped. ShowModal shows the form and hands it to a replaceable runner; a
 * result or a close hides the form, and hideEvent then emits the signal that ends the standard
 * runner's loop. showEvent notes the values of the inputs after FormShow, and the leave checks
 * compare against that note. m_verlassenGeklaert is shared by the Escape, close and question
 * helpers so that one leave asks at most once. Scaling and the right pane work through the form
 * GetSkalForm names, which may be another one than this.
 */
#include "ui/qvForm.h"

#include "base/BaseHooks.h"
#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <utility>
#include <vector>

#include "data/oSetups.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"

namespace {

// Blocks in a nested event loop until modalBeendet arrives. The result is read only after the
// loop, because hideEvent turns a missing result into 2 before it emits the signal.
int32_t standardRunner(TqvForm &f)
{
    if (f.istModal()) {
        QEventLoop loop;
        QObject::connect(&f, &TqvForm::modalBeendet, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::DialogExec);
    }
    return f.ModalResult();
}

// A local static, built at first use, so that a runner can be set or fetched during static
// initialisation too.
TqvForm::ModalRunner &runner()
{
    static TqvForm::ModalRunner r = standardRunner;
    return r;
}

// Empty until setRechtsCtrlFabrik is called; SetRechtsCtrlAktiv tests for that, since calling an
// empty std::function throws.
TqvForm::RechtsCtrlFabrik &fabrik()
{
    static TqvForm::RechtsCtrlFabrik f;
    return f;
}

QString jaNein(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Qt answers -1 as point size for a font that was set in pixels. The pixels are then converted at
// 96 per inch: 12 pixels give 12 * 72 / 96 = 9 points.
double punktGroesse(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / 96.0;
}

} // namespace

TqvForm::TqvForm(QWidget *owner, Qt::WindowFlags flags)
    : QWidget(owner, flags)
{
    // The platform's form has been built by the derived class's design at this point in
    // the original order; the hooks only need the flags that exist already.
    Form_warscaled = Scaled;
    MonitorNum = aktuellerMonitor();
    SetupID = qdui::SetupIdAllg();
    // Only prepared here; UnterdrueckeFlackern starts it. Because the timer then exists already,
    // that method does not create a second one.
    if (qdui::keinflackern && oLayoutBasis().UseThemes()) {
        TimerOnShow = new QTimer(this);
        TimerOnShow->setInterval(1);
        TimerOnShow->setSingleShot(true);
        connect(TimerOnShow, &QTimer::timeout, this, [this] { KeinFlackern(true, false); });
    }
}

TqvForm::~TqvForm()
{
    tbuntergrundseiten.reset();
    tbuntergrundseitenhell.reset();
    tbuntergrundseitenhellhell.reset();
    // These images are held by plain pointers and belong to the form, so they are freed by hand.
    // The loop goes over the addresses of the members so that each can be set to null as well.
    for (QImage **b : {&tbuntergrundstart, &tbuntergrundstartOrig, &tbuntergrundseitenOrig,
                       &tbuntergrundseitenOrigGrau, &tbuntergrundseitenhellOrig}) {
        delete *b;
        *b = nullptr;
    }
    // Released here, while the form and its child widgets still exist, and not later during the
    // destruction of the members.
    RechtsCtrl_.reset();
}

// Answers the runner used so far, so that a caller can put it back afterwards. An empty runner
// restores the standard one, so ShowModal can call runner() without a test.
TqvForm::ModalRunner TqvForm::setModalRunner(ModalRunner r)
{
    ModalRunner alt = std::move(runner());
    runner() = r ? std::move(r) : ModalRunner(standardRunner);
    return alt;
}

// Affects only forms that have no pane yet: SetRechtsCtrlAktiv calls the factory once and keeps
// what it made.
void TqvForm::setRechtsCtrlFabrik(RechtsCtrlFabrik f)
{
    fabrik() = std::move(f);
}

// The position of the form's screen in Qt's list; 0 also stands for a screen that is null or not
// in the list. The number is comparable only as long as that list keeps its order.
int32_t TqvForm::aktuellerMonitor() const
{
    const QScreen *s = screen();
    const int n = s ? int(QGuiApplication::screens().indexOf(const_cast<QScreen *>(s))) : -1;
    return n < 0 ? 0 : n;
}

// Scales with the values of the form GetSkalForm names, or with this form's own when there is
// none. An exception on the way ends here as 0, whereas Screen2WertX passes it on.
int32_t TqvForm::Wert2ScreenX(int32_t i, bool schrift, enumFontFaktor eFontFaktor)
{
    try {
        TqvForm *f = GetSkalForm();
        return oWinskal().Wert2ScreenX(i, f ? f : this, schrift, eFontFaktor);
    } catch (...) {
        return 0;
    }
}

int32_t TqvForm::Screen2WertX(int32_t i, bool schrift, enumFontFaktor eFontFaktor)
{
    TqvForm *f = GetSkalForm();
    return oWinskal().Screen2WertX(i, f ? f : this, schrift, eFontFaktor);
}

// An unknown kind gives 0, which MultFontFaktor and DivFontFaktor take as "leave the value alone";
// this also keeps the division from dividing by 0.
double TqvForm::fontFaktor(enumFontFaktor e)
{
    TqvForm *f = GetSkalForm();
    if (!f)
        f = this;
    switch (e) {
    case eFontFaktorFont: return f->Form_SkalFaktorFontFont;
    case eFontFaktorHeight: return f->Form_SkalFaktorFontHeight;
    case eFontFaktorWidth: return f->Form_SkalFaktorFontWidth;
    default: return 0;
    }
}

// nearbyint rounds halves to the even number in the default rounding mode: with factor 1.5, 5
// gives 7.5 and so 8, but 3 gives 4.5 and so 4.
int32_t TqvForm::MultFontFaktor(int32_t i, enumFontFaktor e)
{
    if (!qdui::VX7Erlaubt)
        return i;
    const double faktor = fontFaktor(e);
    return faktor > 0 ? int32_t(std::nearbyint(i * faktor)) : i;
}

// Reverses MultFontFaktor only up to rounding: with factor 0.5, 3 becomes 2 there and comes back
// as 4. Do not convert a stored value back and forth repeatedly.
int32_t TqvForm::DivFontFaktor(int32_t i, enumFontFaktor e)
{
    if (!qdui::VX7Erlaubt)
        return i;
    const double faktor = fontFaktor(e);
    return faktor > 0 ? int32_t(std::nearbyint(i / faktor)) : i;
}

// Fills the three factors and tells whether the font departs from the 9 point base. A font factor
// other than 0 and 1 counts as computed already and is kept unless erzwingen is set.
bool TqvForm::BerechneFontFaktor(bool erzwingen)
{
    if (!erzwingen && Form_SkalFaktorFontFont != 0 && Form_SkalFaktorFontFont != 1)
        return true;
    // Preset to 1 so that a width or height factor stays neutral when its measurement below yields
    // nothing.
    Form_SkalFaktorFontFont = Form_SkalFaktorFontHeight = Form_SkalFaktorFontWidth = 1;
    const double groesse = punktGroesse(font());
    if (!qdui::VX7Erlaubt) {
        // Without VX7 the form's own font decides and all three factors are equal: 12 points give
        // 12 / 9 = 1.33.
        const double faktor = groesse / 9.0;
        Form_SkalFaktorFontFont = Form_SkalFaktorFontHeight = Form_SkalFaktorFontWidth = faktor;
        return std::fabs(groesse - 9.0) > 1e-9;
    }
    // With VX7 the set layout font is measured against Segoe UI 9, not the form's font. Width and
    // height get separate factors because two fonts of equal point size can differ in both.
    static const QString probe = QStringLiteral("ABCDEFGHIJKLmnopqrstuvwxyz");
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setPointSize(9);
    QFont layout(qdui::FontName());
    layout.setPointSize(qdui::FontSize());
    const QFontMetrics ms(segoe), ml(layout);
    const int bs = ms.horizontalAdvance(probe), bl = ml.horizontalAdvance(probe);
    if (bs > 0)
        Form_SkalFaktorFontWidth = double(bl) / bs;
    if (ms.height() > 0)
        Form_SkalFaktorFontHeight = double(ml.height()) / ms.height();
    Form_SkalFaktorFontFont = qdui::FontSize() / 9.0;
    // The answer rests on the width of the sample alone; height and point size do not enter it.
    return bl != bs;
}

// Makes the window fully transparent for b = false and opaque for b = true. Only the hiding
// depends on the settings; the showing is unconditional, so a form hidden earlier comes back even
// if a setting has changed meanwhile.
void TqvForm::KeinFlackern(bool b, bool hauptwin)
{
    qdbase::SQLMonitor(QStringLiteral("qvForm ") + objectName() +
                       QStringLiteral(" KeinFlackern in (") + jaNein(b) + QStringLiteral(")"));
    if (qdui::keinflackern && (oLayoutBasis().UseThemes() || hauptwin) && !b) {
        // Qt paints every widget double-buffered already.
        setWindowOpacity(0.0);
    }
    if (b)
        setWindowOpacity(1.0);
    qdbase::SQLMonitor(QStringLiteral("qvForm ") + objectName() +
                       QStringLiteral(" KeinFlackern out (") + jaNein(b) + QStringLiteral(")"));
}

// Hides the form and lets a single-shot timer show it again. The timer can fire only once control
// is back in the event loop, so the construction and painting done before that stay unseen.
void TqvForm::UnterdrueckeFlackern(bool hauptwin)
{
    if (qdui::keinflackern && (oLayoutBasis().UseThemes() || hauptwin) && !TimerOnShow) {
        TimerOnShow = new QTimer(this);
        TimerOnShow->setInterval(1);
        TimerOnShow->setSingleShot(true);
        connect(TimerOnShow, &QTimer::timeout, this,
                [this, hauptwin] { KeinFlackern(true, hauptwin); });
    }
    KeinFlackern(false, hauptwin);
    if (TimerOnShow)
        TimerOnShow->start();
}

// Rescales when the form has moved to another screen since MonitorNum was last set.
void TqvForm::RescaleZweiterMonitor()
{
    const int32_t n = aktuellerMonitor();
    // The comparison with the whole of Qt::Dialog is needed because that value contains the
    // Qt::Window bit; a mere non-zero test would let plain windows through. MonitorNum is updated
    // before the rescaling, so a nested call finds nothing left to do.
    if (n != MonitorNum && (windowFlags() & Qt::Dialog) == Qt::Dialog) {
        MonitorNum = n;
        oWinskal().RescaleForm(this);
    }
}

// For a modal form a result other than 0 also ends it: hide() leads to hideEvent, which emits
// modalBeendet. Setting 0 only clears the result and leaves the form open.
void TqvForm::setModalResult(int32_t r)
{
    m_modalResult = r;
    if (m_modal && r != 0)
        hide();
}

// Result and leave flag are reset first, so a form object can be shown modally several times
// without an answer left over from the last run.
int32_t TqvForm::ShowModal()
{
    m_modalResult = 0;
    m_modal = true;
    m_verlassenGeklaert = false;
    setWindowModality(Qt::ApplicationModal);
    // Cleans up on every way out, an exception included. m_modal is cleared before hide() so that
    // hideEvent neither replaces the result nor emits modalBeendet once more.
    struct Ende
    {
        TqvForm *f;
        ~Ende()
        {
            f->m_modal = false;
            if (f->isVisible())
                f->hide();
            f->setWindowModality(Qt::NonModal);
        }
    } ende{this};
    show();
    raise();
    activateWindow();
    int32_t r = m_modalResult;
    if (m_modal)
        r = runner()(*this);
    return r;
}

// Like ShowModal, but with a dark sheet over the parent. Without VX7, or when neither AParent nor
// a main form exists, the form is shown without the sheet.
int32_t TqvForm::ShowTransparentModal(QWidget *AParent)
{
    qdbase::ssProt(QStringLiteral("showmodal in ") + jaNein(qdui::VX7Erlaubt), false);
    if (!qdui::VX7Erlaubt) {
        const int32_t r = ShowModal();
        qdbase::ssProt(QStringLiteral("showmodal out ") + QString::number(r), false);
        return r;
    }

    if (!AParent)
        AParent = GetHauptwinForm();
    if (!AParent)
        return ShowModal();
    // Darkened overlay over the parent while the form is shown.
    auto overlay = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    const int32_t schema = oLayoutBasis().Farbschema();
    const bool nacht = schema == eFarbschemaNachtVX5 || schema == eFarbschemaNachtVX7;
    overlay->setAutoFillBackground(true);
    QPalette pal = overlay->palette();
    pal.setColor(QPalette::Window, Qt::black);
    overlay->setPalette(pal);
    // The night schemes get the denser sheet: 225 / 255 is about 88 % opaque, 160 / 255 about 63
    // %.
    overlay->setWindowOpacity((nacht ? 225 : 160) / 255.0);
    QRect r(AParent->mapToGlobal(QPoint(0, 0)), AParent->size());
    if (auto *p = qobject_cast<TqvForm *>(AParent)) {
        const int32_t h40 = p->Wert2ScreenX(40, false, eFontFaktorUndef);
        const int32_t h8 = p->Wert2ScreenX(8, false, eFontFaktorUndef);
        // Leaves the top strip of the parent uncovered. If the two lengths scale to 40 and 8, a
        // normal window is covered from 48 pixels below its top. For a maximised one r.top()
        // cancels out, so the sheet starts at the global position 40 - 8 = 32. setTop keeps the
        // lower edge where it is.
        const int oben = p->isMaximized() ? h40 - r.top() - h8 : h40 + h8;
        r.setTop(r.top() + oben);
    }
    overlay->setGeometry(r);
    overlay->show();
    // overlay is owned by this function, so the sheet stays up during the modal run and is
    // destroyed after ShowModal has returned, on an exception too.
    return ShowModal();
}

// Creates the pane at the first call and only shows its button at later ones. Without VX7 or a
// factory no pane comes into being, which is why the other methods test for null.
void TqvForm::SetRechtsCtrlAktiv()
{
    if (!qdui::VX7Erlaubt)
        return;
    if (!RechtsCtrl_ && fabrik())
        RechtsCtrl_ = fabrik()(*this);
    if (RechtsCtrl_)
        RechtsCtrl_->ShowBtn();
}

void TqvForm::AktualisiereRechtsCtrl()
{
    if (RechtsCtrl_)
        RechtsCtrl_->Aktualisieren(false, false, false);
}

void TqvForm::SchliesseRechtsCtrl()
{
    if (RechtsCtrl_)
        RechtsCtrl_->Schliessen(true);
}

// Makes the pane visible first, then opens the group, then switches the chapter. An ID of 0 skips
// its step, so 0 and 0 just show the pane.
void TqvForm::OeffneRechts(int32_t Gruppe_ID, int32_t KapitelBtn_ID)
{
    TRechtsCtrlBasis *pane = RechtsCtrl();
    if (!pane)
        return;
    if (!pane->IstSichtbar())
        pane->ManuellEinAus(false);
    if (Gruppe_ID != 0)
        pane->OeffneGruppeManuell(Gruppe_ID);
    if (KapitelBtn_ID != 0)
        pane->KapitelEinAus(KapitelBtn_ID);
}

// Answers the pane of the form GetSkalForm names, not necessarily this form's own RechtsCtrl_.
// Unlike the scaling methods it does not fall back on this form; callers must expect null.
TRechtsCtrlBasis *TqvForm::RechtsCtrl()
{
    TqvForm *f = GetSkalForm();
    if (!f)
        return nullptr;
    return f->RechtsCtrl_.get();
}

// Walks Qt's focus chain from CurControl, or from the form itself when that is null, and answers
// the first widget that passes the wanted tests. The chain is a ring, so arriving at the start
// again means there is no match and gives null.
QWidget *TqvForm::FindeNextControl(QWidget *CurControl, bool GoForward, bool CheckTabStop,
                                   bool CheckParent)
{
    QWidget *start = CurControl ? CurControl : this;
    QWidget *w = start;
    for (;;) {
        w = GoForward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return nullptr;
        // The chain runs through the whole window, so widgets outside this form have to be passed
        // over.
        if (w == this || !isAncestorOf(w))
            continue;
        // isVisibleTo instead of isVisible lets the search work before the form is on screen.
        if (CheckTabStop && !((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                              w->isVisibleTo(this)))
            continue;
        if (CheckParent && CurControl && w->parentWidget() != CurControl->parentWidget())
            continue;
        return w;
    }
}

// Tells help and cancel buttons by three signs in turn: the button kind, the whole caption and a
// part of the object name. "&Hilfe" matches as a caption once the ampersand is gone, whereas
// "Hilfe zum Feld" does not; an object name such as "btnHilfe2" is enough by itself.
bool qdui::nimmtKeinEnter(const QAbstractButton &b)
{
    if (auto *bb = qobject_cast<const TqvBitBtn *>(&b)) {
        const TqvBitBtnKind k = bb->qvKind();
        if (bb->Cancel() || k == TqvBitBtnKind::bkHelp || k == TqvBitBtnKind::bkGHelp ||
            k == TqvBitBtnKind::bkKHilfe || k == TqvBitBtnKind::bkCancel ||
            k == TqvBitBtnKind::bkAbort || k == TqvBitBtnKind::bkKAbbruch)
            return true;
    }
    QString text = b.text();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    for (const char *t : {"Hilfe", "Abbrechen", "Abbruch"})
        if (text.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    const QString n = b.objectName();
    for (const char *t : {"hilfe", "help", "abbrechen", "abbruch", "cancel"})
        if (n.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

// A disabled default button is answered too. keyPressEvent relies on this to keep Enter from
// falling through to another button.
QPushButton *TqvForm::StandardKnopf() const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->isDefault() && b->isVisibleTo(this))
            return b;
    return nullptr;
}

void TqvForm::waehleStandardKnopf()
{
    if (StandardKnopf())
        return;
    // A form without a default button: its one OK button takes Enter.
    QPushButton *ok = nullptr;
    // Counts visible buttons captioned exactly "OK", with or without an ampersand. A second one
    // ends the search without a choice, as it would be unclear which of them Enter should press.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        if (!b->isVisibleTo(this) || text.trimmed() != QLatin1String("OK"))
            continue;
        if (ok)
            return;
        ok = b;
    }
    if (ok)
        ok->setDefault(true);
}

// Ignoring the event reports the key as not handled: keyPressEvent accepts it before this call and
// goes on with its own handling only when it comes back ignored.
void TqvForm::FormKeyDown(QKeyEvent *e)
{
    e->ignore();
}

// The order sets the precedence: a cancel button takes Escape and an enabled default button takes
// Enter before FormKeyDown sees the key. After that come the focused button, closing the window,
// and Qt's own handling.
void TqvForm::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    if (key == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        for (TqvBitBtn *b : findChildren<TqvBitBtn *>()) {
            if (b->Cancel() && b->isVisibleTo(this) && b->isEnabled()) {
                e->accept();
                bool gefragt = false;
                if (!darfVerlassen(gefragt))
                    return;
                // If the question was put just now, the click must not lead to a second one in
                // closeEvent or verlassenNachFrage. The old value returns after the click, so a
                // form that stayed open asks again at the next attempt.
                const QScopedValueRollback geklaert(m_verlassenGeklaert,
                                                    m_verlassenGeklaert || gefragt);
                b->click();
                return;
            }
        }
    }
    // The Enter key of the number pad carries KeypadModifier and must count; with Shift, Ctrl or
    // Alt the key is not treated as Enter.
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) &&
                       !(e->modifiers() & ~Qt::KeypadModifier);
    QPushButton *standard = enter ? StandardKnopf() : nullptr;
    if (standard && standard->isEnabled()) {
        standard->click();
        e->accept();
        return;
    }
    e->accept();
    FormKeyDown(e);
    if (e->isAccepted())
        return;
    // Without a default button Enter presses the focused button, never help or cancel; a
    // default button that is switched off keeps Enter from every other button.
    if (enter) {
        // The focus is looked up in the whole window, which can be larger than this form when the
        // form is embedded; hence the isAncestorOf test before the click.
        auto *b = qobject_cast<QPushButton *>(window()->focusWidget());
        if (!standard && b && isAncestorOf(b) && b->isEnabled() && !qdui::nimmtKeinEnter(*b))
            b->click();
        if (standard || b) {
            e->accept();
            return;
        }
    }
    // A form without a cancel button of its own closes like a desktop dialog; its close
    // handler asks where something changed.
    if (key == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && isWindow() &&
        !property(qdbase::kEscapeBleibt).toBool()) {
        e->accept();
        // A modal form asks in its close handler, a form's own question first.
        if (!istModal()) {
            // closeEvent asks only for modal forms, so a form that is not modal has to be asked
            // about here, before close().
            bool gefragt = false;
            if (!darfVerlassen(gefragt))
                return;
        }
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

namespace {

// The value of an input as text; false for a widget that is no input.
bool eingabeWert(const QWidget *w, QString &wert)
{
    if (w->property(qdbase::kKeineEingabe).toBool())
        return false;
    if (auto *lw = qobject_cast<const QListWidget *>(w)) {
        // Ticks in a list are input; the row chosen is not.
        bool haken = false;
        // One digit per row, the check state: three rows with the second ticked give "020". An
        // added or removed row changes the length of the text and so counts as a change.
        for (int i = 0; i < lw->count(); ++i) {
            const QListWidgetItem *it = lw->item(i);
            haken = haken || (it->flags() & Qt::ItemIsUserCheckable);
            wert += QLatin1Char(char('0' + int(it->checkState())));
        }
        return haken;
    }
    if (auto *le = qobject_cast<const QLineEdit *>(w)) {
        // An edit inside a spin or combo box is read through its owner.
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<QComboBox *>(w->parentWidget()))
            return false;
        wert = le->text();
    } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        // Checkable push buttons that exclude each other choose a page: no value.
        if (!b->isCheckable() ||
            (!qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w) &&
             (b->autoExclusive() || (b->group() && b->group()->exclusive()))))
            return false;
        wert = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
        // Index and text together, such as "2:Text": this catches typed text that leaves the index
        // alone as well as a move between two rows with equal text.
        wert = QString::number(c->currentIndex()) + QLatin1Char(':') + c->currentText();
    } else if (auto *sb = qobject_cast<const QAbstractSpinBox *>(w)) {
        wert = sb->text();
    } else if (auto *pt = qobject_cast<const QPlainTextEdit *>(w)) {
        wert = pt->toPlainText();
    } else if (auto *te = qobject_cast<const QTextEdit *>(w)) {
        if (te->isReadOnly())
            return false;
        wert = te->toPlainText();
    } else if (auto *sl = qobject_cast<const QAbstractSlider *>(w)) {
        // A scroll bar is a slider to Qt as well; without this test mere scrolling would count as
        // a changed input.
        if (qobject_cast<const QScrollBar *>(w))
            return false;
        wert = QString::number(sl->value());
    } else {
        return false;
    }
    return true;
}

// The noted values, kept as a hidden child of the form.
class EingabenSchnappschuss : public QObject
{
public:
    explicit EingabenSchnappschuss(QObject *form) : QObject(form)
    {
        setObjectName(QStringLiteral("qdEingabenSchnappschuss"));
    }
    // The QPointer turns null when a widget is deleted after the note, and eingabenGeaendert then
    // skips that entry.
    std::vector<std::pair<QPointer<QWidget>, QString>> werte;
};

// dynamic_cast is needed because the class has no Q_OBJECT, so Qt's own casts and searches by type
// cannot tell it from a plain QObject.
EingabenSchnappschuss *schnappschuss(const QWidget &form)
{
    for (QObject *k : form.children())
        if (auto *s = dynamic_cast<EingabenSchnappschuss *>(k))
            return s;
    return nullptr;
}

} // namespace

// Replaces an earlier note completely, so a form can call this again after saving to make the
// present values the new basis. Inputs on hidden pages are noted too.
void qdbase::merkeEingaben(QWidget &form)
{
    EingabenSchnappschuss *s = schnappschuss(form);
    if (!s)
        s = new EingabenSchnappschuss(&form);
    s->werte.clear();
    const auto kinder = form.findChildren<QWidget *>();
    for (QWidget *w : kinder) {
        QString wert;
        if (eingabeWert(w, wert))
            s->werte.emplace_back(w, wert);
    }
}

// Compares values, not edits: a text changed and then typed back counts as unchanged. An input
// that is deleted or no longer readable as one is passed over.
bool qdbase::eingabenGeaendert(const QWidget &form)
{
    const EingabenSchnappschuss *s = schnappschuss(form);
    // Never noted: nothing is known, so the form counts as changed and asks.
    if (!s)
        return true;
    // Inputs made after the note are not compared: rows a form adds while it loads.
    for (const auto &[w, alt] : s->werte) {
        QString wert;
        if (w && eingabeWert(w, wert) && wert != alt)
            return true;
    }
    return false;
}

// A form without a native window of its own has no windowHandle; nothing is connected then, and
// the next showEvent tries again. The flag keeps repeated showing from connecting twice.
void TqvForm::verbindeDpiEreignisse()
{
    QWindow *w = windowHandle();
    if (m_dpiVerbunden || !w)
        return;
    m_dpiVerbunden = true;
    m_letzteDpi = ToWinskal::pixelsPerInch(this);
    connect(w, &QWindow::screenChanged, this, [this](QScreen *s) {
        const int32_t alt = m_letzteDpi;
        const int32_t neu = s ? int32_t(std::lround(s->logicalDotsPerInchX())) : alt;
        if (neu == alt)
            return;
        // Only a real change gets here, for example from 96 to 144. The handler before the change
        // still finds the old value in m_letzteDpi, the one after it the new.
        DoFormBeforeMonitorDpiChanged(this, alt, neu);
        m_letzteDpi = neu;
        DoFormAfterMonitorDpiChanged(this, alt, neu);
    });
}

void TqvForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    verbindeDpiEreignisse();
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window. It must not run FormShow again or replace the note, or the user's changes would pass
    // for the original values.
    if (!e->spontaneous()) {
        FormShow();
        waehleStandardKnopf();
        // Must follow FormShow, so that values filled in there belong to the basis and not to the
        // changes.
        qdbase::merkeEingaben(*this);
        m_verlassenGeklaert = false;
        if (qdui::VX7Erlaubt && (windowFlags() & Qt::Dialog) == Qt::Dialog)
            RescaleZweiterMonitor();
    }
}

void TqvForm::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Minimising gives a spontaneous hide event and must not end the modal run. Any other hide
    // does, with result 2 if none was set.
    if (m_modal && !e->spontaneous()) {
        if (m_modalResult == 0)
            m_modalResult = 2;
        emit modalBeendet();
    }
}

// Answers whether the key was Escape, not whether the form was left; the caller has nothing more
// to do with the key on true.
bool TqvForm::escapeNachFrage(QKeyEvent *e, const std::function<bool()> &darfGehen)
{
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier)
        return false;
    e->accept();
    // The result is looked at after the question because darfGehen may have set one, for instance
    // by saving; mrCancel must not overwrite it.
    if (darfGehen() && ModalResult() == 0)
        setModalResult(mrCancel);
    return true;
}

bool TqvForm::schliessenNachFrage(QCloseEvent *e, const std::function<bool()> &darfGehen)
{
    // Asks only when a modal form has no result and nothing was settled before. The second look at
    // the result lets the close go on when darfGehen answered false but set a result.
    if (istModal() && ModalResult() == 0 && !m_verlassenGeklaert && !darfGehen() &&
        ModalResult() == 0) {
        e->ignore();
        return false;
    }
    // The form's own question decided: the base does not ask again.
    m_verlassenGeklaert = true;
    return true;
}

bool TqvForm::schliessenNachSpeichernFrage(QCloseEvent *e, bool geaendert,
                                           const std::function<bool()> &speichern)
{
    // The question stands last, so it appears only when every earlier reason to let the form go
    // has failed.
    if (!istModal() || ModalResult() != 0 || m_verlassenGeklaert || !geaendert ||
        qvVerlassenNachFrage(windowTitle(), speichern)) {
        m_verlassenGeklaert = true;
        return true;
    }
    e->ignore();
    return false;
}

bool TqvForm::verlassenVerwirftEingaben()
{
    return qdbase::eingabenGeaendert(*this);
}

// Searches in three steps: button kind, default button, caption. A disabled button is answered as
// well, so that eingabenUebernehmen can tell the user the inputs are incomplete.
QAbstractButton *TqvForm::uebernahmeKnopf() const
{
    for (TqvBitBtn *b : findChildren<TqvBitBtn *>()) {
        const TqvBitBtnKind k = b->qvKind();
        if (b->isVisibleTo(this) && !b->Cancel() &&
            (k == TqvBitBtnKind::bkOK || k == TqvBitBtnKind::bkYes ||
             k == TqvBitBtnKind::bkUebernahme))
            return b;
    }
    // a hidden take-over button (a calculator not opened to choose) keeps nothing
    if (QPushButton *s = StandardKnopf();
        s && s->isVisibleTo(this) && !qdui::nimmtKeinEnter(*s))
        return s;
    for (QPushButton *b : findChildren<QPushButton *>()) {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (b->isVisibleTo(this) &&
            (text == QLatin1String("OK") || text == QStringLiteral("Übernehmen") ||
             text == QLatin1String("Speichern")))
            return b;
    }
    return nullptr;
}

// Answers false on both paths: either the button has dealt with the form itself, or the inputs
// could not be taken over. The caller must not close the form on top of that.
bool TqvForm::eingabenUebernehmen()
{
    QAbstractButton *ok = uebernahmeKnopf();
    if (ok && ok->isEnabled()) {
        // The button closes the form, or says why not and keeps it open.
        ok->click();
        return false;
    }
    oMessages().qvHinweis(windowTitle(), QString(),
                          Sprachtext(QStringLiteral("Die Eingaben sind noch nicht vollständig und "
                                                    "können so nicht gespeichert werden.")),
                          false);
    return false;
}

bool TqvForm::darfVerlassen(bool &gefragt)
{
    // Tells the caller whether the question really appeared, as a true answer alone can also mean
    // that there was nothing to ask.
    gefragt = false;
    // Asked once per leave, only for a changed form that has something "Ja" can keep.
    if (m_verlassenGeklaert || property(qdbase::kVerlassenOhneFrage).toBool() ||
        !isVisible() || !uebernahmeKnopf() || !verlassenVerwirftEingaben())
        return true;
    gefragt = true;
    // The answer may lead to the form being deleted, so the pointer is tested before any member is
    // touched again.
    const QPointer<TqvForm> form(this);
    const bool gehen = qvVerlassenNachFrage(windowTitle(), [this] { return eingabenUebernehmen(); });
    // "Ja" may have closed the form: then nothing is left to drop.
    return gehen && form && isVisible() && ModalResult() == 0;
}

bool TqvForm::verlassenNachFrage(const std::function<void()> &ok)
{
    // Asked once per leave: Escape asked before it pressed the cancel button.
    if (m_verlassenGeklaert || !qdbase::eingabenGeaendert(*this))
        return true;
    // ok gives no answer of its own, so false is passed on whatever it did, just as
    // eingabenUebernehmen does.
    return qvVerlassenNachFrage(windowTitle(), [&ok] {
        ok();
        return false;
    });
}

void TqvForm::closeEvent(QCloseEvent *e)
{
    // A result that is already set means the leave is decided, so nothing is asked. Refusing
    // ignores the event, and the form with its modal loop carries on.
    if (m_modal && m_modalResult == 0) {
        bool gefragt = false;
        if (!darfVerlassen(gefragt)) {
            e->ignore();
            return;
        }
        // Set directly, since setModalResult would hide the form before the base class has handled
        // the close.
        m_modalResult = 2;
    }
    QWidget::closeEvent(e);
}

void TqvForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (RechtsCtrl_)
        RechtsCtrl_->Resize(width(), height(), false);
}

// Looks at the parent and the grandparent only, enough for a form that sits in a panel of another
// form. With no form there it answers itself, so the result is never null.
TqvForm *TqvForm::EigentuemerForm()
{
    QWidget *o = parentWidget();
    if (auto *f = qobject_cast<TqvForm *>(o))
        return f;
    if (o)
        if (auto *f2 = qobject_cast<TqvForm *>(o->parentWidget()))
            return f2;
    return this;
}
