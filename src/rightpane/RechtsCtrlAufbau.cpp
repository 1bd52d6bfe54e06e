// The pane's build run: the frames of the three tabs, the walk over the element list with
// its build decision, and the structural elements (groups, chapters, paragraphs, panels).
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

bool istStrukturRolle(enumRechtsCtrlFeldAttribut a)
{
    switch (a) {
    case eRechtsCtrlGruppe:
    case eRechtsCtrlGruppeBtn:
    case eRechtsCtrlEndGruppe:
    case eRechtsCtrlKapitel:
    case eRechtsCtrlKapitelBtn:
    case eRechtsCtrlAbsatz:
        return true;
    default:
        return false;
    }
}

int32_t ebeneIndex(int32_t e)
{
    return qBound(0, e, 9);
}

// A plain panel of the builder with a vertical layout.
QWidget *neuesInnenPanel(QWidget *parent, const char *name, int rand)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(rand, rand, rand, rand);
    l->setSpacing(0);
    return w;
}

void loesche(QWidget *&w)
{
    std::unique_ptr<QWidget> weg(w); // detached and freed
    if (weg)
        weg->setParent(nullptr);
    w = nullptr;
}

void inSpalte(QWidget *bereich, QWidget *w, int index = -1)
{
    if (auto *l = qobject_cast<QBoxLayout *>(bereich->layout()))
        l->insertWidget(index, w);
}

// The upper and lower inner panels of the help or info tab, made anew.
void erneuereTabInnen(QWidget *&obenInner, QWidget *oben, const char *obenName,
                      QWidget *&untenInner, QWidget *unten, const char *untenName,
                      int untenIndex)
{
    loesche(obenInner);
    loesche(untenInner);
    obenInner = neuesInnenPanel(oben, obenName, 5);
    inSpalte(oben, obenInner);
    untenInner = neuesInnenPanel(unten, untenName, 5);
    inSpalte(unten, untenInner, untenIndex);
}

} // namespace

// --- Frames

void TRechtsCtrlInterface::BaueEinstellungenRahmen()
{
    if (!Form_SplitViewRechts)
        return;
    loesche(Form_PanelRechtsEinstellungenObenInner);
    loesche(Form_PanelRechtsEinstellungenMitteInner);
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
    Form_PanelRechtsEinstellungenHeader->installEventFilter(new EreignisFilter(
        Form_PanelRechtsEinstellungenHeader, QEvent::MouseButtonRelease, [this](QObject *o) {
            if (GruppenSchalterZurueckOnClick)
                GruppenSchalterZurueckOnClick(o);
        }));
    Form_PanelRechtsEinstellungenHeader_P = new QWidget(Form_PanelRechtsEinstellungenHeader);
    Form_PanelRechtsEinstellungenHeader_P->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenHeader_P"));
    auto *kopf = new QHBoxLayout(Form_PanelRechtsEinstellungenHeader_P);
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(0);
    inSpalte(Form_PanelRechtsEinstellungenHeader, Form_PanelRechtsEinstellungenHeader_P);
    Form_PanelRechtsEinstellungenHeader_P->hide();
    Form_PanelRechtsEinstellungenHeader_VirtButton =
        new TqvVirtButton(Form_PanelRechtsEinstellungenHeader_P);
    Form_PanelRechtsEinstellungenHeader_VirtButton->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenHeader_VirtButton"));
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
    kopf->addWidget(Form_PanelRechtsEinstellungenHeader_L, 1);

    Form_PanelRechtsEinstellungenMitteInner = neuesInnenPanel(
        Form_PanelRechtsEinstellungenMitte, "Form_PanelRechtsEinstellungenMitteInner", s(5));
    inSpalte(Form_PanelRechtsEinstellungenMitte, Form_PanelRechtsEinstellungenMitteInner);
    Form_ScrollboxRechtsEinstellungenBox = new QScrollArea(Form_PanelRechtsEinstellungenMitteInner);
    Form_ScrollboxRechtsEinstellungenBox->setObjectName(
        QStringLiteral("Form_ScrollboxRechtsEinstellungenBox"));
    Form_ScrollboxRechtsEinstellungenBox->setFrameShape(QFrame::NoFrame);
    Form_ScrollboxRechtsEinstellungenBox->setWidgetResizable(true);
    Form_ScrollboxRechtsEinstellungenBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar()->setTracking(true);
    Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", true);
    Form_ScrollboxRechtsEinstellungenBox->setProperty("OnMouseWheel",
                                                      QStringLiteral("ScrollBoxMouseWheel"));
    gruenerStil(Form_ScrollboxRechtsEinstellungenBox);
    auto *inhalt = new TStackPanel;
    inhalt->setObjectName(QStringLiteral("Form_ScrollboxRechtsEinstellungenBoxInhalt"));
    static_cast<QBoxLayout *>(inhalt->layout())->addStretch(1);
    Form_ScrollboxRechtsEinstellungenBox->setWidget(inhalt);
    inSpalte(Form_PanelRechtsEinstellungenMitteInner, Form_ScrollboxRechtsEinstellungenBox);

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
    auto messLabel = [this](const char *name) {
        auto *l = new QLabel(QStringLiteral("X"), Form_PanelRechtsEinstellungenUntenInner);
        l->setObjectName(QLatin1String(name));
        l->hide();
        return l;
    };
    m_layout->dummyLabelEl = messLabel("dummyLabelEl");
    m_layout->dummyLabelZH = messLabel("dummyLabelZH");
}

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
    if (ownerform && ownerform->height() > s(1200, eFontFaktorHeight))
        return 1.2;
    return istMinMax != 0 ? 1.1 : 1.0;
}

int32_t TRechtsCtrlInterface::WertSkal(int32_t wert) const
{
    const double f = PaneFaktor();
    return f == 1.0 ? wert : int32_t(std::nearbyint(wert * f));
}

int32_t TRechtsCtrlInterface::SchriftSkal(double faktor) const
{
    const int32_t basis = layout().FontSize > 0 ? layout().FontSize : 9;
    const auto pt = int32_t(std::nearbyint(basis * faktor * PaneFaktor()));
    return ownerform ? ownerform->Wert2ScreenX(pt, true, eFontFaktorUndef) : pt;
}

int32_t TRechtsCtrlInterface::SkalWert(QWidget *control, int32_t v) const
{
    if (!control)
        return 0;
    return platziert(control) ? s(v) : v;
}

void TRechtsCtrlInterface::SetzeRaender(QWidget *control, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom)
{
    if (platziert(control)) {
        left = s(left);
        top = s(top);
        right = s(right);
        bottom = s(bottom);
    }
    control->setProperty("Raender", QRect(left, top, right, bottom));
    // Input controls would take the margins as inner padding; they keep the property only.
    if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QAbstractButton *>(control) &&
        !qobject_cast<QComboBox *>(control) && !qobject_cast<QAbstractScrollArea *>(control))
        control->setContentsMargins(left, top, right, bottom);
}

void TRechtsCtrlInterface::HaengeEin(QWidget *control)
{
    if (!control || platziert(control) || !m_lauf)
        return;
    AufbauZustand &z = *m_lauf;
    QWidget *ziel = z.Elternpanel[size_t(z.ebene)][size_t(z.bereich)];
    if (!ziel) // no container at that level in this run: the area's top level
        ziel = z.Elternpanel[0][size_t(z.bereich)];
    if (!ziel)
        return;
    control->setProperty("Platziert", true);
    if (auto *st = qobject_cast<TStackPanel *>(ziel))
        st->AddControl(control);
    else
        control->setParent(ziel);
}

void TRechtsCtrlInterface::SetzeZeilenabstand(QWidget *control)
{
    if (!m_lauf || !control)
        return;
    AufbauZustand &z = *m_lauf;
    if (!z.abstandBerechnet) {
        const int32_t f = ownerform ? ownerform->MultFontFaktor(5, eFontFaktorHeight) : 5;
        const double h = qMax(1, s(1200));
        const double hoehe = ownerform ? ownerform->height() : h;
        z.Zeilenabstand = hoehe > h ? int32_t(std::nearbyint(f * std::sqrt(hoehe / h)))
                                    : int32_t(std::nearbyint(f * hoehe / h));
        if (MinMax() != 0)
            z.Zeilenabstand = int32_t(std::nearbyint(z.Zeilenabstand * 1.1));
        z.abstandBerechnet = true;
    }
    z.Zeilenabstand = qMin(z.Zeilenabstand, WertSkal(20));
    z.abstandSkaliert = s(z.Zeilenabstand);
    control->setProperty("AlignWithMargins", true);
    SetzeRaender(control, 0, z.Zeilenabstand, 0, z.Zeilenabstand);
}

bool TRechtsCtrlInterface::JetztBauen() const
{
    if (!m_lauf)
        return false;
    const AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = arr[z.i];
    const auto b = size_t(z.bereich);
    if (r.Erstellt)
        return false;
    if (z.NurGruppe == -2)
        return true;
    if (z.NurKapitel && z.NurKapitel == z.aktKapitel[b])
        return true;
    if (z.aktGruppe[b] != z.NurGruppe + 1)
        return z.aktGruppe[b] == 0 || r.wo != eRechtsCtrlEinstellungenMitte;
    QWidget *eltern = z.Elternpanel[size_t(z.ebene)][b];
    QWidget *kapitel = z.aktKapitel[b];
    if (!kapitel || !eltern || r.Feldtyp == eRechtsCtrlPanel || eltern->parentWidget() != kapitel)
        return true;
    const int32_t k = tagVon(kapitel) - 1;
    return !(k >= 0 && k < arr.size() && arr[k].Zusatz == QLatin1String("zu"));
}

// --- Events

void TRechtsCtrlInterface::verbinde(QObject *w, const char *ereignis, const TNotifyEvent &fn)
{
    if (!fn)
        return;
    const QByteArray e(ereignis);
    auto filter = [&](QEvent::Type t) { w->installEventFilter(new EreignisFilter(w, t, fn)); };
    if (e == "OnClick") {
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
        if (auto *l = qobject_cast<QListWidget *>(w))
            QObject::connect(l, &QListWidget::itemChanged, w, [fn, l] { fn(l); });
    } else if (e == "OnChange") {
        if (auto *ed = qobject_cast<QLineEdit *>(w))
            QObject::connect(ed, &QLineEdit::textChanged, w, [fn, ed] { fn(ed); });
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            QObject::connect(m, &QPlainTextEdit::textChanged, w, [fn, m] { fn(m); });
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QObject::connect(c, &QComboBox::currentIndexChanged, w, [fn, c] { fn(c); });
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
                                 if (z < 0 || sp < 0)
                                     return;
                                 g->setProperty("SelectZeile", z);
                                 g->setProperty("SelectSpalte", sp);
                                 g->setProperty("SelectErlaubt", true);
                                 fn(g);
                                 if (g->property("SelectErlaubt").toBool())
                                     return;
                                 // The value column of the cell's group, else back.
                                 const int wert = sp - sp % 3 + 1;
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
    return [this, lebt, handler](QObject *o) {
        if (lebt.expired())
            return;
        if (const auto it = Handler.constFind(handler); it != Handler.constEnd() && *it) {
            (*it)(o);
            return;
        }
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
    w->setProperty(ereignis, handler);
    verbinde(w, ereignis, rufe(handler));
}

// The same click and hover handlers as another control of the pane.
void TRechtsCtrlInterface::verdrahteWie(QObject *ziel, QObject *quelle)
{
    for (const char *e : {"OnClick", "OnMouseEnter", "OnMouseLeave"}) {
        const QString h = quelle->property(e).toString();
        if (!h.isEmpty())
            verdrahte(ziel, e, h);
    }
}

void TRechtsCtrlInterface::setzeLayoutSchrift(QWidget *w) const
{
    QFont f = w->font();
    if (!layout().FontName.isEmpty())
        f.setFamily(layout().FontName);
    f.setPointSize(qMax(1, SchriftSkal(1)));
    w->setFont(f);
}

// --- The run

void TRechtsCtrlInterface::Aufbau(int32_t NurGruppe, QWidget *NurKapitel, bool AlleGruppen)
{
    if (NurKapitel)
        trace(QStringLiteral("RechtsCtrl.Aufbau in (NurKapitel)"));
    else
        trace(QStringLiteral("RechtsCtrl.Aufbau in (NurGruppe:") + QString::number(NurGruppe) +
              QLatin1Char(')'));
    m_lauf = std::make_unique<AufbauZustand>();
    AufbauZustand &z = *m_lauf;
    z.NurGruppe = NurGruppe;
    z.NurKapitel = NurKapitel;
    z.AlleGruppen = AlleGruppen;
    if (Form_SplitViewRechtsInner && Form_PanelRechtsEinstellungen &&
        Form_PanelRechtsEinstellungenMitteInner) {
        const QMargins a = Form_PanelRechtsEinstellungen->layout()->contentsMargins();
        const QMargins b = Form_PanelRechtsEinstellungenMitteInner->layout()->contentsMargins();
        z.Innenbreite =
            Form_SplitViewRechtsInner->width() - a.left() - a.right() - b.left() - b.right();
    }
    if (Form_ScrollboxRechtsEinstellungenBox)
        Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", false);
    for (auto &ebene : m_navigation->altigruppe)
        ebene.fill(0);
    LastDoppelListboxLinks = nullptr;
    if (NurGruppe < 0 && Form_PanelRechtsEinstellungenHeader_P)
        Form_PanelRechtsEinstellungenHeader_P->hide(); // main heading, no back arrow
    m_navigation->zieltagzurueck = 0;

    for (int32_t i = 0; i < arr.size(); ++i) {
        TRechtsCtrlRec &r = arr[i];
        z.i = i;
        z.ebene = ebeneIndex(r.Ebene);
        if (istStrukturRolle(r.Feldattribut))
            r.Feldtyp = eRechtsCtrlPanel;
        z.bereich = qBound(0, int32_t(r.wo), 6);
        const auto b = size_t(z.bereich);
        QWidget *container = BereichsContainer(z.bereich);
        if (!container)
            continue; // the area's frame is not built
        if (!z.Gruppenpanel[0][b]) {
            z.aktGruppe[b] = 0;
            m_navigation->altigruppe[0][b] = 0;
            if (!erstgruppe[b])
                erstgruppe[b] = neueErstgruppe(container);
            z.Gruppenpanel[0][b] = erstgruppe[b];
            z.Elternpanel[0][b] =
                erstgruppe[b]->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
        }
        z.aktControl = nullptr;
        if (r.Feldattribut == eRechtsCtrlGruppe || r.Feldattribut == eRechtsCtrlEndGruppe ||
            r.Feldattribut == eRechtsCtrlKapitel || r.Feldattribut == eRechtsCtrlAbsatz)
            z.aktKapitel[b] = nullptr;
        const bool bauen = JetztBauen();
        if (bauen || r.Feldattribut == eRechtsCtrlGruppe)
            trace(QStringLiteral("RechtsCtrl.Aufbau %1 %2 %3")
                      .arg(i)
                      .arg(int(r.Feldtyp))
                      .arg(int(r.Feldattribut)));
        if (r.Feldtyp == eRechtsCtrlPanel)
            baueStruktur(i, container);
        else if (r.Feldtyp != eRechtsCtrlFeldtypNone && bauen)
            baueFeld(i, container);
        if (z.aktControl) {
            HaengeEin(z.aktControl);
            setzeTag(z.aktControl, i + 1);
        }
    }

    if (Form_ScrollboxRechtsEinstellungenBox)
        Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", true);
    m_lauf.reset();
    trace(QStringLiteral("RechtsCtrl.Aufbau out"));
}

void TRechtsCtrlInterface::platziereImBereich(QWidget *container, QWidget *panel)
{
    panel->setProperty("Platziert", true);
    QWidget *flaeche = container;
    if (auto *box = qobject_cast<QScrollArea *>(container))
        flaeche = box->widget();
    if (auto *st = qobject_cast<TStackPanel *>(flaeche)) {
        // Before the closing stretch of the scroll box.
        auto *l = static_cast<QBoxLayout *>(st->layout());
        if (!st->HatControl(panel)) {
            panel->setParent(st);
            l->insertWidget(qMax(0, l->count() - 1), panel);
        }
    } else {
        panel->setParent(flaeche);
        inSpalte(flaeche, panel);
    }
}

TStackPanel *TRechtsCtrlInterface::neuerStapel(QWidget *panel, bool mouseEnter)
{
    auto *st = new TStackPanel(panel);
    st->setProperty("AlignWithMargins", true);
    if (!panel->layout()) {
        auto *l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    inSpalte(panel, st);
    if (mouseEnter)
        verdrahte(st, "OnMouseEnter", QStringLiteral("BereichOnMouseEnter"));
    return st;
}

QWidget *TRechtsCtrlInterface::neueErstgruppe(QWidget *container)
{
    auto *p = new QWidget(container);
    platziereImBereich(container, p);
    neuerStapel(p, true)->setContentsMargins(5, 0, 5, 0);
    return p;
}

void TRechtsCtrlInterface::platziereInGruppenstapel(QWidget *control)
{
    AufbauZustand &z = *m_lauf;
    QWidget *g = z.Gruppenpanel[size_t(z.ebene)][size_t(z.bereich)];
    if (!g)
        g = z.Gruppenpanel[0][size_t(z.bereich)];
    auto *st = g ? g->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!st)
        return;
    control->setProperty("Platziert", true);
    st->AddControl(control);
}

// --- Structural elements

void TRechtsCtrlInterface::baueStruktur(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    TRechtsCtrlRec &r = arr[i];
    const auto e = size_t(z.ebene), b = size_t(z.bereich);
    auto gebaut = [&] {
        r.Erstellt = true;
        if (i < altarr.size())
            altarr[i].Erstellt = true;
    };
    switch (r.Feldattribut) {
    case eRechtsCtrlGruppe: {
        m_navigation->altigruppe[e][b] = z.aktGruppe[b];
        z.aktGruppe[b] = i + 1;
        if (z.NurGruppe == i)
            m_navigation->zieltagzurueck = m_navigation->altigruppe[e][b];
        if (!r.Erstellt && (z.NurGruppe == i || z.AlleGruppen)) {
            auto *seite = new QWidget(container);
            seite->setObjectName(QStringLiteral("Gruppenseite"));
            platziereImBereich(container, seite);
            setzeLayoutSchrift(seite);
            SetzeZeilenabstand(seite);
            TStackPanel *st = neuerStapel(seite, true);
            st->setContentsMargins(5, 0, 5, 0);
            setzeTag(seite, i + 1);
            z.Gruppenpanel[e][b] = seite;
            z.Elternpanel[e][b] = st;
            MerkeGruppenPanel(seite, i, z.bereich);
            seite->show();
            gebaut();
        } else if (r.Erstellt) {
            QWidget *seite = FindeGruppenPanel(i, z.bereich);
            z.Gruppenpanel[e][b] = seite;
            z.Elternpanel[e][b] =
                seite ? seite->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly)
                      : nullptr;
        }
        break;
    }
    case eRechtsCtrlEndGruppe:
        z.aktGruppe[b] = m_navigation->altigruppe[e][b];
        gebaut();
        break;
    case eRechtsCtrlGruppeBtn:
        if ((z.AlleGruppen && !r.Erstellt) || JetztBauen()) {
            baueGruppenSchalter(i);
            gebaut();
        }
        break;
    case eRechtsCtrlKapitel:
        baueKapitel(i, container);
        break;
    case eRechtsCtrlKapitelBtn:
        if (JetztBauen() && z.aktKapitel[b]) {
            baueKapitelSchalter(i);
            gebaut();
        }
        break;
    case eRechtsCtrlAbsatz: {
        if (!JetztBauen())
            break;
        const bool betont = r.Zusatz == QLatin1String("1");
        const bool themen = oLayoutBasis().UseThemes();
        auto *absatz = neuesControl<TqvPaintPanel>(container);
        absatz->setObjectName(QStringLiteral("Absatz"));
        platziereInGruppenstapel(absatz);
        setzeLayoutSchrift(absatz);
        if (themen)
            absatz->setProperty("Color",
                                farbe(0x02FBFBF9, betont ? "Button" : "Panel", "Hintergrund"));
        SetzeZeilenabstand(absatz);
        if (betont) {
            absatz->SetMuster(ePaintPListItem);
            absatz->SetListItemAktivFarbe(farbnr, true);
            verdrahte(absatz, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
            verdrahte(absatz, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
        }
        TStackPanel *st = neuerStapel(absatz, false);
        if (betont) {
            st->setProperty("Color", farbe(0x02FBFBF9, "Button", "Hintergrund"));
            st->setContentsMargins(15, 10, 5, 30);
        } else {
            if (themen)
                st->setProperty("Color", farbe(0x02FBFBF9, "Panel", "Hintergrund"));
            st->setContentsMargins(5, 0, 5, 0);
        }
        z.Elternpanel[e][b] = st;
        absatz->show();
        z.aktControl = absatz;
        gebaut();
        break;
    }
    default: {
        if (!JetztBauen())
            break;
        auto *panel = neuesControl<QWidget>(container);
        panel->setObjectName(QStringLiteral("Panel"));
        platziereInGruppenstapel(panel);
        setzeLayoutSchrift(panel);
        TStackPanel *st = neuerStapel(panel, false);
        st->setContentsMargins(5, 0, 5, 0);
        z.Elternpanel[e][b] = st;
        panel->show();
        z.aktControl = panel;
        gebaut();
        break;
    }
    }
}

// The extra field of a group or chapter button: the number in characters 2 and 3 of Zusatz.
void TRechtsCtrlInterface::baueZusatzfeld(int32_t i, QWidget *panel, QWidget *container)
{
    const TRechtsCtrlRec &r = arr[i];
    bool ok = false;
    const int32_t nr = r.Zusatz.mid(1, 2).trimmed().toInt(&ok);
    if (!ok || (nr != eRechtsCtrlCheckbox && nr != eRechtsCtrlSwitch))
        return;
    QWidget *feld = nullptr;
    if (nr == eRechtsCtrlCheckbox) {
        auto *cb = new QCheckBox(panel);
        cb->setObjectName(QStringLiteral("Zusatzfeld"));
        cb->setFixedWidth(WertSkal(SkalWert(panel, 15)));
        SetzeRaender(cb, 0, 13, 20, 7);
        cb->setToolTip(r.Zusatz.mid(3));
        feld = cb;
    } else {
        auto *sw = new TToggleSwitch(panel);
        sw->setObjectName(QStringLiteral("Zusatzfeld"));
        sw->ThumbWidth = SkalWert(panel, 20);
        sw->SwitchWidth = SkalWert(panel, 37);
        sw->SwitchHeight = SkalWert(panel, oWinskal().vergroessert(ownerform) ? 19 : 20);
        sw->StateCaptionOff.clear();
        sw->StateCaptionOn = QStringLiteral("Ein");
        sw->TextRechts = false; // left-justified
        sw->setFixedWidth(WertSkal(SkalWert(panel, 60)));
        SetzeRaender(sw, 0, 10, 28, 10);
        feld = sw;
    }
    Q_UNUSED(container);
    gruenerStil(feld);
    setzeLayoutSchrift(feld);
    feld->setProperty("Align", QStringLiteral("alRight"));
    verbinde(feld, "OnClick", r.OnClick);
    setzeTag(feld, i + 1);
    if (auto *l = qobject_cast<QBoxLayout *>(panel->layout()))
        l->addWidget(feld);
}

void TRechtsCtrlInterface::baueBild(int32_t i, const QString &name, QWidget *panel, bool gruppe)
{
    QWidget *bild = nullptr;
    if (name.contains(QLatin1String("svg"))) {
        auto *svg = new TSVGImage(panel);
        svg->setObjectName(name);
        SetzeRaender(svg, 15, 0, 0, 0);
        SVGBildGroesse(svg);
        bild = svg;
    } else {
        auto *v = new TVirtualImage(panel);
        v->ImageWidth = WertSkal(SkalWert(panel, 36));
        v->ImageHeight = WertSkal(SkalWert(panel, 26));
        v->SetImageName(name);
        v->setFixedWidth(WertSkal(SkalWert(panel, 40)));
        SetzeRaender(v, oLayoutBasis().UseThemes() ? 35 : 15, 0, 0, 0);
        bild = v;
    }
    if (gruppe)
        verdrahteWie(bild, panel);
    else {
        verdrahte(bild, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
        for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
            verdrahte(bild, e, panel->property(e).toString());
    }
    setzeTag(bild, i + 1);
    if (auto *l = qobject_cast<QBoxLayout *>(panel->layout()))
        l->insertWidget(0, bild);
}

void TRechtsCtrlInterface::baueGruppenSchalter(int32_t i)
{
    const TRechtsCtrlRec &r = arr[i];
    AufbauZustand &z = *m_lauf;
    QWidget *container = BereichsContainer(z.bereich);
    auto *btn = neuesControl<TGruppeBtnPanel>(container);
    btn->setObjectName(QStringLiteral("GruppeBtn"));
    platziereInGruppenstapel(btn);
    btn->setProperty("Caption", r.Caption);
    verdrahte(btn, "OnClick", QStringLiteral("GruppenSchalterOnClick"));
    verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
    verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
    verdrahte(btn, "OnResize", QStringLiteral("GruppeBtnPanelOnResize"));
    setzeLayoutSchrift(btn);
    SetzeZeilenabstand(btn);
    btn->setFixedHeight(WertSkal(s(55, eFontFaktorHeight)));
    btn->SetMuster(ePaintPListItem);
    btn->SetListItemAktivFarbe(farbnr, false);
    const uint32_t hg = farbe(0x02FBFBF9, "Button", "Hintergrund");
    btn->setProperty("Color", hg);
    QPalette pal = btn->palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(hg)));
    btn->setPalette(pal);
    QFont f = btn->font();
    f.setBold(r.Zusatz == QLatin1String("1"));
    btn->setFont(f);
    auto *reihe = new QHBoxLayout(btn);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    auto *innen = new TqvPaintPanel(btn);
    innen->setObjectName(QStringLiteral("GruppeBtnInnen"));
    innen->setContentsMargins(3, 3, 3, 3);
    innen->SetMuster(btn->Muster());
    innen->SetListItemAktivFarbe(farbnr, false);
    innen->RundungOhneRahmen = true;
    verdrahteWie(innen, btn);
    auto *innenReihe = new QHBoxLayout(innen);
    innenReihe->setContentsMargins(0, 0, 0, 0);
    innenReihe->setSpacing(0);
    reihe->addWidget(innen, 1);

    baueZusatzfeld(i, btn, container);
    if (!r.Imagename_inaktiv.isEmpty())
        baueBild(i, r.Imagename_inaktiv, btn, true);

    auto *pfeil = new TqvVirtButton(btn);
    pfeil->setObjectName(QStringLiteral("Pfeil"));
    pfeil->SetImageName(QStringLiteral("pfeil_nav_rechts_dgrau"), WertSkal(s(10)) / 10.0);
    verdrahteWie(pfeil, btn);
    pfeil->setFixedWidth(SkalWert(btn, 40));
    SetzeRaender(pfeil, 0, 5, 15, 5);
    reihe->addWidget(pfeil); // rightmost

    auto *label = new TVarLabel(r.Caption, innen);
    label->setObjectName(QStringLiteral("Caption"));
    SetzeRaender(label, 15, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verdrahteWie(label, btn);
    setzeLayoutSchrift(label);
    innenReihe->addWidget(label, 1);
    baueCaptionMarkup(i, btn, innen, true, {});
    btn->show();
    z.aktControl = btn;
}

void TRechtsCtrlInterface::baueKapitel(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    TRechtsCtrlRec &r = arr[i];
    const auto e = size_t(z.ebene), b = size_t(z.bereich);
    if (!JetztBauen()) {
        for (auto *k : container->findChildren<TKapitelPanel *>())
            if (tagVon(k) == i + 1) {
                z.aktKapitel[b] = k;
                z.Elternpanel[e][b] =
                    k->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
                break;
            }
        return;
    }
    auto *kapitel = neuesControl<TKapitelPanel>(container);
    kapitel->setObjectName(QStringLiteral("Kapitel"));
    platziereInGruppenstapel(kapitel);
    const uint32_t hg = farbe(0xFFFFFF, "Panel", "Hintergrund");
    kapitel->setProperty("Color", hg);
    kapitel->setAutoFillBackground(true);
    QPalette pal = kapitel->palette();
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(hg));
    kapitel->setPalette(pal);
    SetzeZeilenabstand(kapitel);
    setzeLayoutSchrift(kapitel);
    setzeTag(kapitel, i + 1);
    z.aktKapitel[b] = kapitel;
    TStackPanel *st = neuerStapel(kapitel, false);
    st->setProperty("Color", hg);
    st->setContentsMargins(15, 15, 15, 15);
    verdrahte(st, "OnResize", QStringLiteral("KapitelInhaltOnResize"));
    z.Elternpanel[e][b] = st;
    MerkeGruppenPanel(kapitel, i, z.bereich);
    kapitel->show();
    z.aktControl = kapitel;
    r.Erstellt = true;
    if (i < altarr.size())
        altarr[i].Erstellt = true;
}

void TRechtsCtrlInterface::baueKapitelSchalter(int32_t i)
{
    AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = arr[i];
    QWidget *container = BereichsContainer(z.bereich);
    QWidget *kapitel = z.aktKapitel[size_t(z.bereich)];
    const TRechtsCtrlRec &kap = arr[i - 1];
    auto *btn = neuesControl<TKapitelBtnPanel>(container);
    btn->setObjectName(QStringLiteral("KapitelBtn"));
    setzeTag(btn, i + 1);
    btn->setProperty("Platziert", true);
    btn->setParent(kapitel);
    // Above the chapter's contents.
    static_cast<QBoxLayout *>(kapitel->layout())->insertWidget(0, btn);
    verdrahte(btn, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
    verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
    setzeLayoutSchrift(btn);
    SetzeZeilenabstand(btn);
    btn->setProperty("AlignWithMargins", false);
    btn->setFixedHeight(WertSkal(s(55, eFontFaktorHeight)));
    btn->SetMuster(ePaintPListItem);
    btn->SetListItemAktivFarbe(farbnr, false);
    const uint32_t hg = farbe(0x02FBFBF9, "Button", "Hintergrund");
    btn->setProperty("Color", hg);
    QPalette pal = btn->palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(hg)));
    btn->setPalette(pal);
    auto *reihe = new QHBoxLayout(btn);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    auto *pfeil = new TqvVirtButton(btn);
    pfeil->setObjectName(QStringLiteral("Pfeil"));
    pfeil->setFixedWidth(s(40));
    SetzeRaender(pfeil, 0, 5, 15, 5);
    baueZusatzfeld(i, btn, container);
    if (!kap.Imagename_inaktiv.isEmpty()) {
        btn->SetMuster(ePaintPNone);
        verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        SetzeRaender(btn, 0, 0, 0, 0);
        SetzeRaender(kapitel, 0, 0, 0, 0);
        baueBild(i, kap.Imagename_inaktiv, btn, false);
    }
    const bool offen = kap.Zusatz != QLatin1String("zu");
    const bool unten = r.wo == eRechtsCtrlEinstellungenUnten;
    QString bild;
    if (offen)
        bild = unten ? QStringLiteral("pfeil_nav_unten_dgrau")
                     : QStringLiteral("pfeil_nav_oben_dgrau");
    else if (!r.Zusatz.startsWith(QLatin1Char('E')))
        bild = unten ? QStringLiteral("pfeil_nav_oben_dgrau")
                     : QStringLiteral("pfeil_nav_unten_dgrau");
    else {
        const int32_t nr = r.Zusatz.mid(1, 2).trimmed().toInt();
        bild = nr == eRechtsCtrlCheckbox || nr == eRechtsCtrlSwitch
                   ? QStringLiteral("Zahnrad_hellgrau")
                   : QStringLiteral("Zahnrad_mittelgrau");
    }
    pfeil->SetImageName(bild, WertSkal(s(10)) / 10.0);
    verdrahte(pfeil, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
        verdrahte(pfeil, e, btn->property(e).toString());

    auto *label = new TVarLabel(r.Caption, btn);
    label->setObjectName(QStringLiteral("Caption"));
    SetzeRaender(label, 15, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
        verdrahte(label, e, btn->property(e).toString());
    verdrahte(label, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    setzeLayoutSchrift(label);
    // Picture, caption, extra field, arrow from left to right.
    const int nachBild = kap.Imagename_inaktiv.isEmpty() ? 0 : 1;
    reihe->insertWidget(nachBild, label, 1);
    reihe->addWidget(pfeil);
    baueCaptionMarkup(i, btn, btn, false, {});
    btn->show();
}

// A caption with one part between "<b>" and "</b>": up to three labels.
void TRechtsCtrlInterface::baueCaptionMarkup(int32_t i, QWidget *panel, QWidget *labelParent,
                                             bool gruppe, const TNotifyEvent &)
{
    const QString caption = arr[i].Caption;
    const int a = caption.indexOf(QLatin1String("<b>"));
    if (a < 0)
        return;
    auto *box = qobject_cast<QBoxLayout *>(labelParent->layout());
    TVarLabel *label = nullptr;
    for (auto *l : labelParent->findChildren<TVarLabel *>(Qt::FindDirectChildrenOnly))
        if (l->objectName() == QLatin1String("Caption"))
            label = l;
    if (!label || !box)
        return;
    const int e = caption.indexOf(QLatin1String("</b>"), a);
    const QString vor = caption.left(a).trimmed();
    const QString fett = (e < 0 ? caption.mid(a + 3) : caption.mid(a + 3, e - a - 3)).trimmed();
    const QString nach = e < 0 ? QString() : caption.mid(e + 4).trimmed();
    const bool obenTitel = gruppe && a == 0;
    const uint32_t text0 = farbe(0, "Panel", "Text");
    const QString layoutFont = layout().FontName;
    const bool semibold =
        layoutFont == QLatin1String("Segoe UI") || layoutFont == QLatin1String("Arial");

    auto betonen = [&](QLabel *l, bool grau) {
        l->setProperty("ParentFont", false);
        l->setProperty("StyleName", nacht() ? QString() : QStringLiteral("Windows"));
        uint32_t c = text0;
        QFont f = l->font();
        f.setBold(true);
        if (gruppe || grau) {
            c = gruppe ? (nacht() ? 0xEF8D5Bu : farbe(0xD56A00, "Menu", "Highlight"))
                       : farbe(0x999999, "Panel", "Text");
            if (semibold)
                f.setFamily(QStringLiteral("Segoe UI Semibold"));
        }
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ToGrafik::ZuQColor(c));
        l->setPalette(p);
        l->setProperty("Schriftfarbe", c);
    };
    auto grauText = [](const QString &t) {
        return t == QLatin1String("eingestellt:") || t == QLatin1String("nicht eingestellt:");
    };

    label->setText(vor);
    label->setProperty("Align", QStringLiteral("alLeft"));
    TVarLabel *letztes = label;
    if (vor.isEmpty()) {
        QString t = fett;
        QFont f = label->font();
        f.setBold(true);
        if (obenTitel) {
            t.remove(QLatin1Char(':'));
            label->setProperty("Align", QStringLiteral("alTop"));
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            f.setPointSize(qMax(1, SchriftSkal(1.1)));
            SetzeRaender(label, 15, 8, 0, 0);
        }
        label->setFont(f);
        label->setText(t);
        betonen(label, !gruppe && grauText(t));
        if (!obenTitel) {
            const QRect m = label->property("Raender").toRect();
            SetzeRaender(label, m.x(), m.y(), m.width(), m.y());
        }
    }
    if (a > 0) {
        auto *zwei = new TVarLabel(fett, labelParent);
        zwei->setObjectName(QStringLiteral("CaptionFett"));
        SetzeRaender(zwei, 5, 0, 0, 0);
        zwei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        verdrahteWie(zwei, panel);
        QFont f = zwei->font();
        if (!layoutFont.isEmpty())
            f.setFamily(layoutFont);
        f.setBold(true);
        zwei->setFont(f);
        betonen(zwei, !gruppe);
        box->insertWidget(box->indexOf(letztes) + 1, zwei);
        letztes = zwei;
    }
    if (!nach.isEmpty()) {
        auto *drei = new TVarLabel(nach, labelParent);
        drei->setObjectName(QStringLiteral("CaptionNach"));
        drei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        verdrahteWie(drei, panel);
        setzeLayoutSchrift(drei);
        if (obenTitel) {
            // Title above, description below.
            SetzeRaender(drei, 15, 0, 0, 4);
            QFont f = drei->font();
            f.setPointSize(qMax(1, SchriftSkal(0.9)));
            drei->setFont(f);
            auto *spalte = new QVBoxLayout;
            spalte->setSpacing(0);
            const int pos = box->indexOf(label);
            box->removeWidget(label);
            spalte->addWidget(label);
            spalte->addWidget(drei, 1);
            box->insertLayout(pos, spalte, 1);
        } else {
            SetzeRaender(drei, 5, 0, 0, 0);
            box->insertWidget(box->indexOf(letztes) + 1, drei);
        }
        letztes = drei;
    }
    for (auto *l : {label, letztes})
        box->setStretchFactor(l, 0);
    letztes->setProperty("Align", QStringLiteral("alClient"));
    letztes->setWordWrap(true);
    box->setStretchFactor(letztes, 1);
}
