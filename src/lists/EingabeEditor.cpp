/*
 * Lets the user lay out the input form of an own data file on a sheet, in a modal dialog, and
 * saves it. ZeigeEingabeEditor sets NeuModus, has Ladeeingabe fill the sheet and waits for the
 * modal result. Mouse events on an element pass through the sheet's event filter, which marks and
 * drags it; a press on the free sheet unmarks and lets platziere put down what EingabeModus asks
 * for. The editor itself takes the keys and moves, retypes or removes the marked element. A
 * snapshot taken on loading decides whether leaving has to ask first.
 */
#include "lists/EingabeEditor.h"
#include "ui/qvBitBtn.h"

#include "base/EingabenMerker.h"
#include "base/oMessages.h"
#include "lists/EigDatenEing.h"
#include "lists/dbEingabe.h"
#include "projects/dbProjectTabelle.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kEckeGroesse = 7;
// Name of the dynamic property that makes a QLabel on the sheet an element; istElement tests that
// it is present, not its value.
const char *const kAltPos = "altPos";

bool istElement(const QObject *o)
{
    return dynamic_cast<const TQvEingFeld *>(o) ||
           (dynamic_cast<const QLabel *>(o) && o->property(kAltPos).isValid());
}

QString elementText(const QWidget *w)
{
    if (auto *f = dynamic_cast<const TQvEingFeld *>(w))
        return f->text();
    if (auto *l = dynamic_cast<const QLabel *>(w))
        return l->text();
    return QString();
}

void setzeText(QWidget *w, const QString &t)
{
    if (auto *f = dynamic_cast<TQvEingFeld *>(w))
        f->setText(t);
    else if (auto *l = dynamic_cast<QLabel *>(w)) {
        // A label grows and shrinks with its text, so callers have to move the grips afterwards;
        // an input field keeps its size.
        l->setText(t);
        l->adjustSize();
    }
}

// Grips 1 and 3 share one diagonal and 2 and 4 the other; 5 and 7 size vertically, the remaining
// two horizontally.
Qt::CursorShape eckenCursor(int nr)
{
    switch (nr) {
    case 1:
    case 3:
        return Qt::SizeFDiagCursor;
    case 2:
    case 4:
        return Qt::SizeBDiagCursor;
    case 5:
    case 7:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

} // namespace

// ---------------------------------------------------------------- grip

TQvEEcke::TQvEEcke(QWidget *blatt, QWidget *owner, int nr) : QWidget(blatt), Owner(owner), Nr(nr)
{
    setObjectName(QStringLiteral("Ecke%1").arg(nr));
    resize(kEckeGroesse, kEckeGroesse);
    setCursor(eckenCursor(nr));
    updateShape();
    show();
}

void TQvEEcke::updateShape()
{
    if (!Owner)
        return;
    const QRect g = Owner->geometry();
    int32_t x = 0, y = 0;
    qdlists::eckePosition(Nr, {g.x(), g.y(), g.width(), g.height()}, x, y);
    move(x, y);
    // Keeps the grip above elements that overlap it, so that it can still be seen and grabbed.
    raise();
}

void TQvEEcke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void TQvEEcke::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Remembered in the grip's own coordinates, so the release can allow for where inside the grip
    // it was taken.
    startdragx = e->position().toPoint().x();
    startdragy = e->position().toPoint().y();
}

// The empty override keeps the event here; QWidget's own handler would ignore it and pass it on to
// the sheet. The element is resized on release, not during the drag.
void TQvEEcke::mouseMoveEvent(QMouseEvent *) {}

void TQvEEcke::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !Owner)
        return;
    // The target point is the grip's moved corner plus one. With the grip at x = 100, pressed at 3
    // and released at 13 in its own coordinates, m.x() is 113 and x becomes 113 + 7 - 3 + 1 = 118;
    // without any movement it would be 108.
    const QPoint m = mapToParent(e->position().toPoint());
    const int32_t x = m.x() + kEckeGroesse - startdragx + 1;
    const int32_t y = m.y() + kEckeGroesse - startdragy + 1;
    const QRect g = Owner->geometry();
    const qdlists::TEckeRect n =
        qdlists::eckeUpdateOwner(Nr, {g.x(), g.y(), g.width(), g.height()}, x, y);
    // A drag past the opposite edge gives a width or height of zero or less; the element then
    // keeps its old geometry.
    if (n.W > 0 && n.H > 0)
        Owner->setGeometry(n.L, n.T, n.W, n.H);
    // A resize shifts the other grips too, so the sheet places them all anew.
    if (auto *b = dynamic_cast<TqvEingBlatt *>(parentWidget()))
        b->updateEcken();
}

// ---------------------------------------------------------------- sheet

TqvEingBlatt::TqvEingBlatt(TEingabeEditor *ed, QWidget *parent) : QWidget(parent), editor(ed)
{
    setObjectName(QStringLiteral("blatt"));
    setAutoFillBackground(true);
}

QList<QWidget *> TqvEingBlatt::elemente() const
{
    QList<QWidget *> r;
    for (QObject *o : children())
        if (istElement(o))
            r << static_cast<QWidget *>(o);
    return r;
}

QWidget *TqvEingBlatt::Aktelement() const
{
    return markiert;
}

QList<TQvEEcke *> TqvEingBlatt::ecken() const
{
    QList<TQvEEcke *> r;
    for (QObject *o : children())
        if (auto *e = dynamic_cast<TQvEEcke *>(o))
            r << e;
    return r;
}

void TqvEingBlatt::entferneEcken()
{
    // ecken() returns a list of its own, so the loop is not disturbed when each deleted grip drops
    // out of children().
    qDeleteAll(ecken());
}

void TqvEingBlatt::markiere(QWidget *el)
{
    // Takes the keyboard away from the name box, since keyPressEvent leaves the element alone
    // while eName has the focus. This comes before the test below so that a click on the already
    // marked element does it too.
    if (el)
        editor->setFocus();
    if (el == markiert)
        return;
    entferneEcken();
    markiert = el;
    // With nullptr the old mark is cleared and no new grips appear. The grips are children of the
    // sheet, not of the element, and place and show themselves.
    if (el)
        for (int nr = 1; nr <= 8; ++nr)
            new TQvEEcke(this, el, nr);
}

void TqvEingBlatt::updateEcken()
{
    for (TQvEEcke *e : ecken())
        e->updateShape();
}

void TqvEingBlatt::entferne(QWidget *el)
{
    // The grips and markiert point at the element and must be gone before it is freed. The delete
    // is immediate, so a caller may not touch el afterwards.
    if (el == markiert) {
        entferneEcken();
        markiert = nullptr;
    }
    delete el;
}

void TqvEingBlatt::mousePressEvent(QMouseEvent *e)
{
    // Unmarks first, because platziere marks the element it creates. In mode 0 the click does no
    // more than unmark.
    markiere(nullptr);
    editor->platziere(e->position().toPoint().x(), e->position().toPoint().y());
}

// Installed on every element by platziere and Ladeeingabe. Answering true swallows the mouse
// event, so an input field on the sheet does not react to it as an edit box would.
bool TqvEingBlatt::eventFilter(QObject *o, QEvent *e)
{
    auto *el = qobject_cast<QWidget *>(o);
    if (!el || !istElement(o))
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        // While a new element waits to be placed, a click on an existing one is swallowed and the
        // mode stays set for the next click on the free sheet.
        if (editor->EingabeModus == 0) {
            markiere(el);
            // Any button marks the element, but only the left one starts a drag.
            ziehen = m->button() == Qt::LeftButton;
            gezogen = false;
            startDrag = m->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (ziehen) {
            const QPoint m = static_cast<QMouseEvent *>(e)->position().toPoint();
            // A click that shakes by a pixel or two leaves the element where it is.
            if (!gezogen && (m - startDrag).manhattanLength() < QApplication::startDragDistance())
                return true;
            // Needed because m is relative to the element: once the element has followed the
            // mouse, m is close to startDrag again, and without the flag each further move would
            // have to pass the drag distance anew.
            gezogen = true;
            // Keeps the pressed point under the mouse. An element at (50, 40) pressed at (5, 5)
            // with the mouse now at (25, 5) inside it gives p = (75, 45) and moves to (70, 40).
            const QPoint p = el->mapToParent(m);
            el->move(p - startDrag);
            updateEcken();
        }
        return true;
    case QEvent::MouseButtonRelease:
        ziehen = false;
        updateEcken();
        return true;
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- editor

TEingabeEditor::TEingabeEditor(QWidget *owner) : TqvForm(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("EingabeEditor"));
    setWindowTitle(QStringLiteral("EingabeEditor"));
    resize(542, 325);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    blatt = new TqvEingBlatt(this, this);
    lay->addWidget(blatt, 1);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(33);
    auto *p = new QHBoxLayout(panel);
    p->setContentsMargins(5, 2, 5, 2);
    auto knopf = [panel](const char *name, const QString &text) {
        auto *b = new QPushButton(text, panel);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnText = knopf("btnText", QStringLiteral("Text"));
    btnFeld = knopf("btnFeld", QStringLiteral("Eingabefeld"));
    auto *l = new QLabel(QStringLiteral("Name"), panel);
    l->setObjectName(QStringLiteral("Label1"));
    eName = new TqvEdit(panel);
    eName->setObjectName(QStringLiteral("eName"));
    eName->setMaxLength(20);
    btnOK = knopf("btnOK", QStringLiteral("OK"));
    btnAbbruch = knopf("btnAbbruch", QStringLiteral("Abbrechen"));
    btnHilfe = knopf("btnHilfe", QStringLiteral("Hilfe"));
    connect(btnHilfe, &QPushButton::clicked, this, [] { TqvBitBtn::HilfeOeffnen(0); });
    for (QWidget *w : std::initializer_list<QWidget *>{btnText, btnFeld, l, eName})
        p->addWidget(w);
    p->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{btnOK, btnAbbruch, btnHilfe})
        p->addWidget(w);
    lay->addWidget(panel);
    // A click on a button must not take the keyboard focus, or the keys meant for the marked
    // element or the name box would go to the button.
    for (QPushButton *b : {btnText, btnFeld, btnOK, btnAbbruch, btnHilfe})
        b->setFocusPolicy(Qt::NoFocus);
    // The button just sets the mode; the element appears with the next click on the free sheet.
    connect(btnText, &QPushButton::clicked, this, [this] { EingabeModus = 1; });
    connect(btnFeld, &QPushButton::clicked, this, [this] { EingabeModus = 2; });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAbbruch, &QPushButton::clicked, this, [this] {
        if (verlassenOhneOK())
            setModalResult(2);
    });
    eName->setFocus();
}

TEingabeEditor::~TEingabeEditor() = default;

QWidget *TEingabeEditor::platziere(int x, int y)
{
    QWidget *w = nullptr;
    if (EingabeModus == 1) {
        auto *l = new QLabel(QStringLiteral("Text"), blatt);
        l->setProperty(kAltPos, 0);
        l->move(x, y);
        l->adjustSize();
        w = l;
    } else if (EingabeModus == 2) {
        auto *f = new TQvEingFeld(blatt);
        f->setText(QStringLiteral("Eingabefeld"));
        f->setGeometry(x, y, 121, 21);
        w = f;
    }
    // One press of a button places one element; the next click on the sheet is an ordinary one
    // again.
    EingabeModus = 0;
    if (!w)
        return nullptr;
    // The element never gets the keyboard itself; its text is edited through the editor's
    // keyPressEvent.
    w->setFocusPolicy(Qt::NoFocus);
    w->installEventFilter(blatt);
    // A child added to a parent that is already visible stays hidden until it is shown.
    w->show();
    blatt->markiere(w);
    return w;
}

// NeuModus must be set before the call, as it decides whether anything is read. The elements are
// added to those already on the sheet, so this is meant to run once per editor.
void TEingabeEditor::Ladeeingabe(int32_t nr)
{
    DateiNr = nr;
    if (NeuModus) {
        eName->clear();
        geladenerName.clear();
        // Against this empty snapshot any name or element in a new form counts as a change.
        geladen.clear();
        return;
    }
    auto p = qdlists::eigDatei(nr);
    eName->setText(p ? p->Name() : QString());
    for (const TEingabeFeld &f : qdlists::eingabeZeilen(nr)) {
        QWidget *w = nullptr;
        if (f.Typ == 'T') {
            auto *l = new QLabel(f.Caption.str(), blatt);
            l->setProperty(kAltPos, 0);
            w = l;
        } else if (f.Typ == 'F') {
            auto *e = new TQvEingFeld(blatt);
            e->setText(f.Caption.str());
            // Keeps the field's data column, so elemente() hands the same position back when
            // saving.
            e->Pos = f.Pos;
            w = e;
        } else {
            // A row of any other type gets no widget and so does not turn up in elemente() either.
            continue;
        }
        w->setGeometry(f.Left, f.Top, f.Width, f.Height);
        w->setFocusPolicy(Qt::NoFocus);
        w->installEventFilter(blatt);
        w->show();
    }
    // The snapshot is read back from the widgets, not from the rows, so whatever they cut on
    // loading, such as a name over 20 characters, does not pass for a change by the user.
    geladenerName = eName->text();
    geladen = elemente();
}

bool TEingabeEditor::geaendert() const
{
    if (eName->text() != geladenerName)
        return true;
    const QList<qdlists::TEingabeElement> jetzt = elemente();
    // Has to come before the loop, which uses the same index for both lists.
    if (jetzt.size() != geladen.size())
        return true;
    // Elements are compared pairwise in sheet order, including position and size, so moving one by
    // a single step already counts.
    for (qsizetype i = 0; i < jetzt.size(); ++i) {
        const qdlists::TEingabeElement &a = jetzt[i], &b = geladen[i];
        if (a.Typ != b.Typ || a.Left != b.Left || a.Top != b.Top || a.Width != b.Width ||
            a.Height != b.Height || a.Text != b.Text || a.altPos != b.altPos)
            return true;
    }
    return false;
}

bool TEingabeEditor::verlassenOhneOK()
{
    if (!geaendert())
        return true;
    // OK's checks close the editor, or say what is missing and keep it open.
    return qvVerlassenNachFrage(windowTitle(), [this] {
        btnOKClick();
        return false;
    });
}

void TEingabeEditor::closeEvent(QCloseEvent *e)
{
    if (schliessenNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::closeEvent(e);
}

QList<qdlists::TEingabeElement> TEingabeEditor::elemente() const
{
    QList<qdlists::TEingabeElement> r;
    for (QWidget *w : blatt->elemente()) {
        const QRect g = w->geometry();
        // A label has no data column and is handed over with position 0.
        auto *f = dynamic_cast<TQvEingFeld *>(w);
        r << qdlists::TEingabeElement{f ? 'F' : 'T', g.x(),          g.y(),         g.width(),
                                      g.height(),    elementText(w), f ? f->Pos : 0};
    }
    return r;
}

void TEingabeEditor::btnOKClick()
{
    // A local copy of the number; DateiNr takes it over only after a successful save. On an error
    // the dialog stays open with everything still on the sheet.
    int32_t nr = NeuModus ? 0 : DateiNr;
    QString fehler;
    const QString name = eName->text().left(255);
    if (name.trimmed().isEmpty()) {
        oMessages().qvAchtung(oMessages().caEingabe, QStringLiteral("Kein Name angegeben!"));
        return;
    }
    if (!qdlists::SpeichereEingabe(NeuModus, nr, name, elemente(), fehler)) {
        oMessages().qvAchtung(QStringLiteral("Eingabemaske speichern"), fehler);
        return;
    }
    DateiNr = nr;
    setModalResult(1);
}

void TEingabeEditor::keyPressEvent(QKeyEvent *e)
{
    QWidget *el = blatt->Aktelement();
    // Without a marked element, or while the name is being typed, the keys belong to the form.
    if (eName->hasFocus() || !el) {
        TqvForm::keyPressEvent(e);
        return;
    }
    const int k = e->key();
    if (k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down) {
        // Arrow keys can carry the keypad modifier, so it is let through. With Shift, Ctrl or Alt
        // the element stays put, but the key is still used up.
        if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
            const QPoint d = k == Qt::Key_Left    ? QPoint(-2, 0)
                             : k == Qt::Key_Right ? QPoint(2, 0)
                             : k == Qt::Key_Up    ? QPoint(0, -2)
                                                  : QPoint(0, 2);
            el->move(el->pos() + d);
            blatt->updateEcken();
        }
        e->accept();
        return;
    }
    if (k == Qt::Key_Delete) {
        // The Delete key removes a label at any time, an input field only in a new form. The key
        // is accepted either way.
        if (!dynamic_cast<TQvEingFeld *>(el) || NeuModus)
            blatt->entferne(el);
        e->accept();
        return;
    }
    const QString t = elementText(el);
    if (k == Qt::Key_Backspace) {
        if (t.isEmpty()) {
        } else if (t.trimmed().isEmpty()) {
            // A text of blanks only takes its element with it. The return is needed because the
            // lines at the end still use el.
            blatt->entferne(el);
            return;
        } else {
            setzeText(el, t.left(t.size() - 1));
        }
    } else if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
        // Enter and Escape end the typing and do not reach the form, so Escape does not act on the
        // dialog while an element is marked. An element left without visible text is removed.
        blatt->markiere(nullptr);
        if (t.trimmed().isEmpty()) {
            blatt->entferne(el);
            return;
        }
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        // control characters other than the ones above stay out of the text
        setzeText(el, t + e->text());
    } else {
        TqvForm::keyPressEvent(e);
        return;
    }
    el->update();
    // Typing may have changed a label's width, so the grips have to follow.
    blatt->updateEcken();
    e->accept();
}

namespace qdlists {

bool ZeigeEingabeEditor(QWidget *owner, bool neu, int32_t nr)
{
    TEingabeEditor ed(owner);
    // Must come before Ladeeingabe, which reads the mode.
    ed.NeuModus = neu;
    ed.Ladeeingabe(nr);
    return ed.ShowTransparentModal() == 1;
}

} // namespace qdlists
