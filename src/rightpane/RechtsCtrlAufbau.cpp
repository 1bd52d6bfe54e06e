// The pane's frames of the three tabs, its scaling and building blocks, and the wiring of
// control events to the pane's handlers.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsNavigation.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Winskal.h"
#include "ui/qvPaintPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace qdrechts::intern;

namespace {

// A plain panel of the builder with a vertical layout.
QWidget *neuesInnenPanel(QWidget *parent, const char *name, int rand)
{
    // Parent owns the panel, but it is not yet in the parent's layout; the callers here follow up
    // with inSpalte. The margin rand is taken as given, so a caller that wants it scaled passes
    // s(5) instead of 5.
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(rand, rand, rand, rand);
    l->setSpacing(0);
    return w;
}

// Deletion is immediate and takes all children along, so every other pointer to a child of w
// dangles afterwards and has to be cleared by the caller. No handler of w or its children may
// still be running. A null w is allowed.
void loesche(QWidget *&w)
{
    std::unique_ptr<QWidget> weg(w); // detached and freed
    if (weg)
        weg->setParent(nullptr);
    // Clears the caller's own variable, as w is a reference; the widget itself is freed only when
    // weg leaves scope.
    w = nullptr;
}

// The upper and lower inner panels of the help or info tab, made anew.
void erneuereTabInnen(QWidget *&obenInner, QWidget *oben, const char *obenName,
                      QWidget *&untenInner, QWidget *unten, const char *untenName,
                      int untenIndex)
{
    // Both old panels go before a new one is made, so at no time do an old and a new panel share
    // an object name in the tab. Whatever the tab held is lost and must be filled in again.
    loesche(obenInner);
    loesche(untenInner);
    obenInner = neuesInnenPanel(oben, obenName, 5);
    inSpalte(oben, obenInner);
    untenInner = neuesInnenPanel(unten, untenName, 5);
    // untenIndex is the place in the lower column; the info tab passes 0 to stay above a button
    // that already sits there.
    inSpalte(unten, untenInner, untenIndex);
}

} // namespace

// --- Frames

void TRechtsCtrlInterface::BaueEinstellungenRahmen()
{
    // The outer panels are used below without a check of their own, so the split view has to be
    // built before any frame.
    if (!Form_SplitViewRechts)
        return;
    loesche(Form_PanelRechtsEinstellungenObenInner);
    loesche(Form_PanelRechtsEinstellungenMitteInner);
    // The scroll box, the header and its parts were children of the two panels just freed. These
    // members would dangle if they were not cleared here.
    Form_ScrollboxRechtsEinstellungenBox = nullptr;
    Form_PanelRechtsEinstellungenHeader = nullptr;
    Form_PanelRechtsEinstellungenHeader_P = nullptr;
    Form_PanelRechtsEinstellungenHeader_VirtButton = nullptr;
    Form_PanelRechtsEinstellungenHeader_L = nullptr;

    Form_PanelRechtsEinstellungenObenInner = neuesInnenPanel(
        Form_PanelRechtsEinstellungenOben, "Form_PanelRechtsEinstellungenObenInner", 5);
    inSpalte(Form_PanelRechtsEinstellungenOben, Form_PanelRechtsEinstellungenObenInner);
    Form_PanelRechtsEinstellungenHeader = neuesInnenPanel(Form_PanelRechtsEinstellungenObenInner,
                                                          "Form_PanelRechtsEinstellungenHeader", 0);
    inSpalte(Form_PanelRechtsEinstellungenObenInner, Form_PanelRechtsEinstellungenHeader);
    // A release anywhere on the header strip goes back, not just one on the arrow. The lambda
    // reads GruppenSchalterZurueckOnClick at the moment of the click, so the handler can be set,
    // swapped or emptied later without new wiring.
    Form_PanelRechtsEinstellungenHeader->installEventFilter(new EreignisFilter(
        Form_PanelRechtsEinstellungenHeader, QEvent::MouseButtonRelease, [this](QObject *o) {
            if (GruppenSchalterZurueckOnClick)
                GruppenSchalterZurueckOnClick(o);
        }));
    Form_PanelRechtsEinstellungenHeader_P = new QWidget(Form_PanelRechtsEinstellungenHeader);
    Form_PanelRechtsEinstellungenHeader_P->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenHeader_P"));
    // Arrow and caption sit side by side in this row, while the panels around it stack vertically.
    auto *kopf = new QHBoxLayout(Form_PanelRechtsEinstellungenHeader_P);
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(0);
    inSpalte(Form_PanelRechtsEinstellungenHeader, Form_PanelRechtsEinstellungenHeader_P);
    // The row starts hidden; building the frame alone never brings up a way back.
    Form_PanelRechtsEinstellungenHeader_P->hide();
    Form_PanelRechtsEinstellungenHeader_VirtButton =
        new TqvVirtButton(Form_PanelRechtsEinstellungenHeader_P);
    Form_PanelRechtsEinstellungenHeader_VirtButton->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenHeader_VirtButton"));
    // The second argument is the total scale as a plain factor: 10 units are scaled for screen and
    // pane, then divided by 10. If s(10) gives 20 and the pane factor is 1.1, WertSkal gives 22
    // and the factor is 2.2.
    Form_PanelRechtsEinstellungenHeader_VirtButton->SetImageName(
        QStringLiteral("pfeil_nav_links_dgrau"), WertSkal(s(10)) / 10.0);
    Form_PanelRechtsEinstellungenHeader_VirtButton->SetOnClick([this](QObject *o) {
        if (GruppenSchalterZurueckOnClick)
            GruppenSchalterZurueckOnClick(o);
    });
    Form_PanelRechtsEinstellungenHeader_VirtButton->setFixedWidth(WertSkal(s(12)));
    Form_PanelRechtsEinstellungenHeader_VirtButton->setContentsMargins(0, 0, WertSkal(s(10)), 0);
    kopf->addWidget(Form_PanelRechtsEinstellungenHeader_VirtButton);
    Form_PanelRechtsEinstellungenHeader_L = new QLabel(Form_PanelRechtsEinstellungenHeader_P);
    Form_PanelRechtsEinstellungenHeader_L->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenHeader_L"));
    Form_PanelRechtsEinstellungenHeader_L->setWordWrap(true);
    Form_PanelRechtsEinstellungenHeader_L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Form_PanelRechtsEinstellungenHeader_L->setCursor(Qt::PointingHandCursor);
    // Stretch 1 gives the caption all width the fixed arrow leaves, which is also the width its
    // word wrap works with.
    kopf->addWidget(Form_PanelRechtsEinstellungenHeader_L, 1);

    Form_PanelRechtsEinstellungenMitteInner = neuesInnenPanel(
        Form_PanelRechtsEinstellungenMitte, "Form_PanelRechtsEinstellungenMitteInner", s(5));
    inSpalte(Form_PanelRechtsEinstellungenMitte, Form_PanelRechtsEinstellungenMitteInner);
    Form_ScrollboxRechtsEinstellungenBox = new QScrollArea(Form_PanelRechtsEinstellungenMitteInner);
    Form_ScrollboxRechtsEinstellungenBox->setObjectName(
        QStringLiteral("Form_ScrollboxRechtsEinstellungenBox"));
    Form_ScrollboxRechtsEinstellungenBox->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. As the horizontal bar is switched off below,
    // content with a larger minimum width would be cut off on the right with no way to scroll
    // there.
    Form_ScrollboxRechtsEinstellungenBox->setWidgetResizable(true);
    Form_ScrollboxRechtsEinstellungenBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setTracking(true);
    Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", true);
    Form_ScrollboxRechtsEinstellungenBox->setProperty("OnMouseWheel",
                                                      QStringLiteral("ScrollBoxMouseWheel"));
    gruenerStil(Form_ScrollboxRechtsEinstellungenBox);
    // Made without a parent, as setWidget below hands the ownership to the scroll area.
    auto *inhalt = new TStackPanel;
    inhalt->setObjectName(QStringLiteral("Form_ScrollboxRechtsEinstellungenBoxInhalt"));
    // The stretch at the end takes the free height and keeps the blocks at the top. New blocks
    // must be inserted before it; one appended after it would slide to the bottom. The cast relies
    // on TStackPanel having a box layout.
    static_cast<QBoxLayout *>(inhalt->layout())->addStretch(1);
    Form_ScrollboxRechtsEinstellungenBox->setWidget(inhalt);
    inSpalte(Form_PanelRechtsEinstellungenMitteInner, Form_ScrollboxRechtsEinstellungenBox);

    // The order matters: the members in m_layout are cleared first so that they never point to
    // freed labels, then the labels go, then the panel. Freeing the panel first would free the
    // labels as its children and leave el and zh dangling.
    if (Form_PanelRechtsEinstellungenUntenInner) {
        QWidget *el = m_layout->dummyLabelEl, *zh = m_layout->dummyLabelZH;
        m_layout->dummyLabelEl = m_layout->dummyLabelZH = nullptr;
        loesche(el);
        loesche(zh);
        loesche(Form_PanelRechtsEinstellungenUntenInner);
    }
    Form_PanelRechtsEinstellungenUntenInner = neuesInnenPanel(
        Form_PanelRechtsEinstellungenUnten, "Form_PanelRechtsEinstellungenUntenInner", s(5));
    inSpalte(Form_PanelRechtsEinstellungenUnten, Form_PanelRechtsEinstellungenUntenInner);
    // The labels belong to the panel as its children but are hidden and in no layout, so they take
    // up no space.
    auto messLabel = [this](const char *name) {
        auto *l = new QLabel(QStringLiteral("X"), Form_PanelRechtsEinstellungenUntenInner);
        l->setObjectName(QLatin1String(name));
        l->hide();
        return l;
    };
    // Set last, since the labels need the new lower panel as their parent.
    m_layout->dummyLabelEl = messLabel("dummyLabelEl");
    m_layout->dummyLabelZH = messLabel("dummyLabelZH");
}

// May be called again at any time after the split view exists; each call throws away the tab's
// content along with the old inner panels.
void TRechtsCtrlInterface::BaueHilfeRahmen()
{
    if (!Form_SplitViewRechts)
        return;
    erneuereTabInnen(Form_PanelRechtsHilfeObenInner, Form_PanelRechtsHilfeOben,
                     "Form_PanelRechtsHilfeObenInner", Form_PanelRechtsHilfeUntenInner,
                     Form_PanelRechtsHilfeUnten, "Form_PanelRechtsHilfeUntenInner", -1);
}

void TRechtsCtrlInterface::BaueInfosRahmen()
{
    if (!Form_SplitViewRechts)
        return;
    // The lower one above the large-browser button.
    erneuereTabInnen(Form_PanelRechtsInfosObenInner, Form_PanelRechtsInfosOben,
                     "Form_PanelRechtsInfosObenInner", Form_PanelRechtsInfosUntenInner,
                     Form_PanelRechtsInfosUnten, "Form_PanelRechtsInfosUntenInner", 0);
}

// Result is null for an unknown area and also for a known one whose frame is not built yet, so
// callers have to check it. For the middle area it is the scroll area itself, not the stack panel
// inside it that carries the blocks.
QWidget *TRechtsCtrlInterface::BereichsContainer(int32_t wo) const
{
    switch (wo) {
    case eRechtsCtrlEinstellungenOben:
        return Form_PanelRechtsEinstellungenObenInner;
    case eRechtsCtrlEinstellungenMitte:
        return Form_ScrollboxRechtsEinstellungenBox;
    case eRechtsCtrlEinstellungenUnten:
        return Form_PanelRechtsEinstellungenUntenInner;
    case eRechtsCtrlHilfeOben:
        return Form_PanelRechtsHilfeObenInner;
    case eRechtsCtrlHilfeUnten:
        return Form_PanelRechtsHilfeUntenInner;
    case eRechtsCtrlInfosOben:
        return Form_PanelRechtsInfosObenInner;
    case eRechtsCtrlInfosUnten:
        return Form_PanelRechtsInfosUntenInner;
    default:
        return nullptr;
    }
}

// --- Scaling and building blocks

double TRechtsCtrlInterface::PaneFaktor() const
{
    // A tall form wins over the size level: above the scaled 1200 the factor is 1.2 at every
    // level, and exactly at that height the level still decides. Levels 1, 2 and 3 share 1.1,
    // level 0 gives 1.0.
    if (ownerform && ownerform->height() > s(1200, eFontFaktorHeight))
        return 1.2;
    return istMinMax != 0 ? 1.1 : 1.0;
}

// Applies the pane factor only, not the screen scaling; for both, callers nest it as
// WertSkal(s(10)).
int32_t TRechtsCtrlInterface::WertSkal(int32_t wert) const
{
    const double f = PaneFaktor();
    // The exact comparison holds because PaneFaktor returns the literal 1.0. Otherwise the product
    // is rounded to the nearest whole number: 12 at 1.1 is 13.2 and gives 13, at 1.2 it is 14.4
    // and gives 14.
    return f == 1.0 ? wert : int32_t(std::nearbyint(wert * f));
}

int32_t TRechtsCtrlInterface::SchriftSkal(double faktor) const
{
    // A font size of 0 or less counts as not set and falls back to 9.
    const int32_t basis = layout().FontSize > 0 ? layout().FontSize : 9;
    // Rounded to whole design points before the screen conversion: 9 * 1 * 1.1 = 9.9 gives 10, and
    // at 1.2 it is 10.8 and gives 11. Without an owner form this design size is returned
    // unconverted.
    const auto pt = int32_t(std::nearbyint(basis * faktor * PaneFaktor()));
    return ownerform ? ownerform->Wert2ScreenX(pt, true, eFontFaktorUndef) : pt;
}

int32_t TRechtsCtrlInterface::SkalWert(QWidget *control, int32_t v) const
{
    if (!control)
        return 0;
    // Same rule as in SetzeRaender: only a control for which platziert holds gets a scaled value,
    // any other gets v unchanged. Callers must not scale v beforehand, or it would be scaled
    // twice.
    return platziert(control) ? s(v) : v;
}

void TRechtsCtrlInterface::SetzeRaender(QWidget *control, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom)
{
    // Margins come in as design values. Unlike SkalWert, this method needs a control that is not
    // null.
    if (platziert(control)) {
        left = s(left);
        top = s(top);
        right = s(right);
        bottom = s(bottom);
    }
    // The rectangle is just a carrier for four numbers: QRect takes x, y, width and height, so the
    // right margin is read back with width() and the bottom one with height(). For margins 2, 3,
    // 4, 5 width() is 4, but right() would give 2 + 4 - 1 = 5.
    control->setProperty("Raender", QRect(left, top, right, bottom));
    // Input controls would take the margins as inner padding; they keep the property only.
    if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QAbstractButton *>(control) &&
        !qobject_cast<QComboBox *>(control) && !qobject_cast<QAbstractScrollArea *>(control))
        control->setContentsMargins(left, top, right, bottom);
}

// --- Events

void TRechtsCtrlInterface::verbinde(QObject *w, const char *ereignis, const TNotifyEvent &fn)
{
    // An empty function wires nothing, and so does an event name that matches no branch below.
    // Connections and filters add up: wiring the same event of a push button twice runs fn twice
    // per click.
    if (!fn)
        return;
    const QByteArray e(ereignis);
    // Each filter serves a single event type, so a control with several events carries several
    // filters.
    auto filter = [&](QEvent::Type t) { w->installEventFilter(new EreignisFilter(w, t, fn)); };
    if (e == "OnClick") {
        // Controls with a click of their own use that signal, which for buttons also covers the
        // keyboard. The rest, such as labels, count a mouse release as the click. The connections
        // have w as context and end with it.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QObject::connect(b, &QAbstractButton::clicked, w, [fn, b] { fn(b); });
        else if (auto *g = qobject_cast<TRadioGroup *>(w))
            QObject::connect(g, &TRadioGroup::geklickt, w, [fn, g] { fn(g); });
        else if (auto *v = qobject_cast<TqvVirtButton *>(w))
            v->SetOnClick(fn);
        else if (auto *l = qobject_cast<QListWidget *>(w))
            QObject::connect(l, &QListWidget::itemClicked, w, [fn, l] { fn(l); });
        else
            filter(QEvent::MouseButtonRelease);
    } else if (e == "OnClickCheck") {
        // itemChanged reports any change to an item, not just its check mark, and also changes
        // made by the program; filling a list that is already wired calls fn too.
        if (auto *l = qobject_cast<QListWidget *>(w))
            QObject::connect(l, &QListWidget::itemChanged, w, [fn, l] { fn(l); });
    } else if (e == "OnChange") {
        // textChanged also fires when the program sets the text, so loading a value into a wired
        // field runs the handler as typing does.
        if (auto *ed = qobject_cast<QLineEdit *>(w))
            QObject::connect(ed, &QLineEdit::textChanged, w, [fn, ed] { fn(ed); });
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            QObject::connect(m, &QPlainTextEdit::textChanged, w, [fn, m] { fn(m); });
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QObject::connect(c, &QComboBox::currentIndexChanged, w, [fn, c] { fn(c); });
            // Typing in an editable box changes the text without changing the index, hence the
            // second signal. Picking an entry can raise both, so fn must cope with running twice.
            // Editability is read only here and has to be set before wiring.
            if (c->isEditable())
                QObject::connect(c, &QComboBox::editTextChanged, w, [fn, c] { fn(c); });
        }
    } else if (e == "OnExit") {
        filter(QEvent::FocusOut);
    } else if (e == "OnEnter") {
        filter(QEvent::FocusIn);
    } else if (e == "OnMouseEnter") {
        filter(QEvent::Enter);
    } else if (e == "OnMouseLeave") {
        filter(QEvent::Leave);
    } else if (e == "OnResize") {
        filter(QEvent::Resize);
    } else if (e == "OnDragDrop" || e == "OnDragOver") {
        // An item view receives drag events at its viewport, so the filter has to sit there, while
        // w stays the control that the filter is given. Without setAcceptDrops Qt delivers no drag
        // events at all.
        auto *ziel = qobject_cast<QWidget *>(w);
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            ziel = v->viewport();
        if (ziel) {
            ziel->setAcceptDrops(true);
            ziel->installEventFilter(new ZiehFilter(w, w, e == "OnDragDrop", fn));
        }
    } else if (e == "OnSelectCell") {
        if (auto *g = qobject_cast<QTableWidget *>(w))
            QObject::connect(g, &QTableWidget::currentCellChanged, w,
                             [fn, g](int z, int sp, int altZ, int altSp) {
                                 // A negative row or column means that no cell is current, for
                                 // example after the table was emptied; there is nothing to ask
                                 // the handler then.
                                 if (z < 0 || sp < 0)
                                     return;
                                 // The handler gets only the table, so the cell travels in
                                 // properties. It refuses the cell by setting SelectErlaubt to
                                 // false; the flag is set to true before each call so that an
                                 // earlier refusal does not linger.
                                 g->setProperty("SelectZeile", z);
                                 g->setProperty("SelectSpalte", sp);
                                 g->setProperty("SelectErlaubt", true);
                                 fn(g);
                                 if (g->property("SelectErlaubt").toBool())
                                     return;
                                 // The value column of the cell's group, else back.
                                 const int wert = sp - sp % 3 + 1;
                                 // Columns come in groups of three with the value in the middle:
                                 // columns 3, 4 and 5 all lead to 4. Setting the cell runs this
                                 // lambda again for the new one. If column 4 is refused as well,
                                 // the target is the current cell, no signal follows and the loop
                                 // ends.
                                 if (wert < g->columnCount())
                                     g->setCurrentCell(z, wert);
                                 else if (altZ >= 0 && altSp >= 0)
                                     g->setCurrentCell(altZ, altSp);
                             });
    }
    // Draw and measuring events are taken up by their handlers' own filters.
}

TNotifyEvent TRechtsCtrlInterface::rufe(const QString &handler)
{
    // Controls may outlive the pane while the owner form is taken down.
    std::weak_ptr<int> lebt = m_lebt;
    // The handler is looked up by name at each event, not at wiring, so entries added to Handler
    // later still take effect. The check of lebt must come before any use of this, which is a bare
    // pointer.
    return [this, lebt, handler](QObject *o) {
        if (lebt.expired())
            return;
        // An entry in Handler takes precedence over the built-in method of the same name; an empty
        // entry falls through to the built-in ones.
        if (const auto it = Handler.constFind(handler); it != Handler.constEnd() && *it) {
            (*it)(o);
            return;
        }
        // The built-in names are tried in turn, ending with rufeNavHandler, whose result is
        // dropped: a name that nobody knows does nothing and raises no error.
        if (handler == QLatin1String("ListItemOnMouseEnter"))
            ListItemOnMouseEnter(o);
        else if (handler == QLatin1String("ListItemOnMouseLeave"))
            ListItemOnMouseLeave(o);
        else if (handler == QLatin1String("ListItemOnMouseEnterNormal"))
            ListItemOnMouseEnterNormal(o);
        else if (handler == QLatin1String("ListItemOnMouseLeaveNormal"))
            ListItemOnMouseLeaveNormal(o);
        else if (!rufeListenHandler(handler, o))
            rufeNavHandler(handler, o);
    };
}

void TRechtsCtrlInterface::verdrahte(QObject *w, const char *ereignis, const QString &handler)
{
    // The name is kept on the control under the event's name; verdrahteWie reads it back from
    // there. An event wired through verbinde alone leaves no such trace and cannot be copied.
    w->setProperty(ereignis, handler);
    verbinde(w, ereignis, rufe(handler));
}

// The same click and hover handlers as another control of the pane.
void TRechtsCtrlInterface::verdrahteWie(QObject *ziel, QObject *quelle)
{
    // Just these three events are taken over. One without a stored name on quelle is skipped, and
    // ziel keeps what it had.
    for (const char *e : {"OnClick", "OnMouseEnter", "OnMouseLeave"}) {
        const QString h = quelle->property(e).toString();
        if (!h.isEmpty())
            verdrahte(ziel, e, h);
    }
}

// Starts from the control's current font, so bold, italic and underline survive; an empty layout
// font name keeps the family too.
void TRechtsCtrlInterface::setzeLayoutSchrift(QWidget *w) const
{
    QFont f = w->font();
    if (!layout().FontName.isEmpty())
        f.setFamily(layout().FontName);
    // Qt rejects point sizes of 0 or less, so 1 is the floor.
    f.setPointSize(qMax(1, SchriftSkal(1)));
    w->setFont(f);
}
