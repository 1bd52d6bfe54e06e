// The pane's shell: the head with opener, notice and extra control, the split view with its
// tab bar and three tabs, the size levels and the re-placing on a resize.
#include "rightpane/RechtsAufbau.h"
#include "rightpane/RechtsBindung.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsForm.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsNavigation.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/LinksMenue.h"
#include "ui/ScreenSS.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

using namespace qdrechts::intern;

namespace {

constexpr uint32_t kBtnFace = 0xFF00000Fu; // the system's button face

// Clicks of a watched widget.
class KlickFilter : public QObject
{
public:
    // The parent owns the filter. Installing an event filter hands over no ownership, so the
    // parent has to live at least as long as the watched widget is meant to react.
    KlickFilter(QObject *parent, std::function<void()> klick)
        : QObject(parent), m_klick(std::move(klick))
    {
    }

protected:
    // Reacts to the release of the mouse button, the moment at which a push button would report
    // its click too. This gives a plain QLabel, which has no clicked signal, a click.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && m_klick)
            m_klick();
        // False passes the event on, so other filters on the same widget, such as the hover filter
        // of the opener, and the widget itself still get it.
        return false;
    }

private:
    std::function<void()> m_klick;
};

// farbe counts only together with eigeneFarbe. Without it the panel paints no background and takes
// over its parent's palette, text colour included; ErstelleTabSchalter relies on that when it
// picks the icon variant for the tab bar.
QWidget *neuesPanel(QWidget *parent, const char *name, uint32_t farbe = 0, bool eigeneFarbe = false)
{
    auto *w = new QWidget(parent);
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    if (eigeneFarbe) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, ToGrafik::ZuQColor(farbe));
        // The text colour is derived from the background, so labels placed in the panel inherit a
        // colour that belongs to it.
        pal.setColor(QPalette::WindowText,
                     ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(farbe)));
        w->setPalette(pal);
        // A plain child widget does not paint its Window colour by itself; without this line the
        // palette set above would stay invisible.
        w->setAutoFillBackground(true);
    }
    return w;
}

// Creating the layout with w as parent installs it on w at once, so w must not have a layout yet.
// Callers may change the margins afterwards, as the expert switch and the size levels do.
QVBoxLayout *spalte(QWidget *w, int rand = 0)
{
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(rand, rand, rand, rand);
    l->setSpacing(0);
    return l;
}

} // namespace

// Builds just the head here. The split view with its tabs follows on the first Show, so the
// Form_SplitView and tab pointers must be checked before use until then; Form_SplitViewRechts
// serves as the mark for "already built".
TRechtsCtrlInterface::TRechtsCtrlInterface(TqvForm *owner)
    : ownerform(owner), m_aufbau(std::make_unique<TRechtsAufbau>(*this)),
      m_bindung(std::make_unique<TRechtsBindung>(*this)),
      m_layout(std::make_unique<TRechtsLayout>(*this)),
      m_navigation(std::make_unique<TRechtsNavigation>(*this))
{
    // The callback can be copied and kept by others, so it holds a weak reference to m_lebt and
    // does nothing once this object, and with it m_lebt, is gone.
    GruppenSchalterZurueckOnClick = [this, lebt = std::weak_ptr<int>(m_lebt)](QObject *o) {
        if (!lebt.expired())
            m_navigation->zurueckNavigieren(o);
    };
    // Parent of the hover and click filters made in this class and context of the opener's signal
    // connection. As a child of the owner form it goes down together with the widgets it serves.
    m_filter = new QObject(ownerform);
    const uint32_t knopf = farbe(kBtnFace, "Button", "Hintergrund");
    Form_PanelRechtsEinAus = neuesPanel(ownerform, "Form_PanelRechtsEinAus", knopf, true);
    // Stays hidden until Resize has worked out a place for it; the first change of geometry there
    // shows it.
    Form_PanelRechtsEinAus->hide();

    Form_LabelRechtsEinAusInfo = new QLabel(Form_PanelRechtsEinAus);
    Form_LabelRechtsEinAusInfo->setObjectName(QStringLiteral("Form_LabelRechtsEinAusInfo"));
    Form_LabelRechtsEinAusInfo->setAlignment(Qt::AlignCenter);
    Form_LabelRechtsEinAusInfo->hide();

    Form_PanelRechtsEinAusZusatz =
        neuesPanel(Form_PanelRechtsEinAus, "Form_PanelRechtsEinAusZusatz", knopf, true);
    Form_PanelRechtsEinAusZusatz->hide();

    // OnEinAusClick is looked up at the time of the click, so it can be assigned after
    // construction and then replaces the built-in reaction.
    auto klick = [this] {
        if (OnEinAusClick)
            OnEinAusClick();
        else
            BtnRechtsEinAusClick();
    };
    // Exactly one of the two openers is created: a real push button, which can take the keyboard
    // focus, or an image label. The other pointer stays unset, and the rest of the class picks
    // whichever is there.
    if (qdui::Blinde()) {
        Form_BtnRechtsEinAus_ = new TqvBitBtn(Form_PanelRechtsEinAus);
        Form_BtnRechtsEinAus_->setObjectName(QStringLiteral("Form_BtnRechtsEinAus"));
        Form_BtnRechtsEinAus_->resize(s(40), s(40));
        QObject::connect(Form_BtnRechtsEinAus_, &QPushButton::clicked, m_filter, klick);
        QPixmap bild(s(40), s(40));
        bild.fill(ToGrafik::ZuQColor(farbe(0x02E0E0E0, "Button", "Hintergrund")));
        QPainter p(&bild);
        p.setPen(ToGrafik::ZuQColor(nacht() ? clWhite : layout().ColorQSL[0]));
        ZeichneMenueSymbol(p);
        // Painting has to end before the icon takes the pixmap, so that the icon holds the
        // finished drawing.
        p.end();
        Form_BtnRechtsEinAus_->setIcon(QIcon(bild));
        Form_BtnRechtsEinAus_->setIconSize(bild.size());
    } else {
        Form_ImgRechtsEinAus = new QLabel(Form_PanelRechtsEinAus);
        Form_ImgRechtsEinAus->setObjectName(QStringLiteral("Form_ImgRechtsEinAus"));
        Form_ImgRechtsEinAus->resize(s(60), Form_PanelRechtsEinAus->height());
        // A label has no hover or click signals of its own, so two filters supply them. Both
        // return control to the label, which makes their order unimportant for the click.
        Form_ImgRechtsEinAus->installEventFilter(new HoverFilter(
            m_filter, [this](QObject *o) { ImgEinAusMouseEnter(o); },
            [this](QObject *o) { ImgEinAusMouseLeave(o); }));
        Form_ImgRechtsEinAus->installEventFilter(new KlickFilter(m_filter, klick));
        // Called by hand to give the image its resting look, since no leave event comes before the
        // pointer has first entered. Resize does the same after changing the height.
        ImgEinAusMouseLeave(Form_ImgRechtsEinAus);
    }
    // Needs the opener, the notice and the holder of the extra control, so it runs after they have
    // been created.
    SetzeEinAusBreite();
}

TRechtsCtrlInterface::~TRechtsCtrlInterface()
{
    // Stopped first, so that the timer cannot fire while the element lists are being emptied.
    if (TimerSuche)
        TimerSuche->stop();
    LeereElementliste(false);
    LeereElementliste(true);
    // The controls die with the owner form; the external window is ours.
    if (ExternForm && ExternForm->istModal())
        ExternForm->setModalResult(mrCancel);
}

// Runs the external window of size level 2. The call to ShowTransparentModal blocks until a modal
// result is set; hide() sets mrOk, which ends up here as Schliessen(true), while another result
// leads to Schliessen(false).
void TRechtsCtrlInterface::zeigeModal()
{
    if (!ExternForm || !Form_SplitViewRechtsInner)
        return;
    const int32_t ergebnis = ExternForm->ShowTransparentModal();
    // Level 2 pins the inner panel with setFixedWidth, which sets minimum and maximum alike. Both
    // must be lifted, or the panel would keep that width when it goes back into the split view.
    Form_SplitViewRechtsInner->setMinimumWidth(0);
    Form_SplitViewRechtsInner->setMaximumWidth(QWIDGETSIZE_MAX);
    m_nachModal = true;
    // Resets the flag on leaving the method, also when Schliessen ends with an exception, so
    // m_nachModal is true just for the duration of that call.
    const auto zurueck = qScopeGuard([this] { m_nachModal = false; });
    Schliessen(ergebnis == mrOk);
}

// Scales a design value to screen pixels through the owner form; k selects the factor. Without an
// owner form the value comes back unscaled.
int32_t TRechtsCtrlInterface::s(int32_t v, enumFontFaktor k) const
{
    return ownerform ? ownerform->Wert2ScreenX(v, false, k) : v;
}

// Gives false as well when there is no main form or no owner form. Show chooses the kind of window
// lock by it, Resize the place of the head.
bool TRechtsCtrlInterface::istHauptSkalForm() const
{
    TqvForm *haupt = TProgrammFkt::GetHauptSkalForm();
    return haupt && ownerform && ownerform->GetSkalForm() == haupt;
}

// --- Head

namespace {
// Lays out the head from the right: opener, notice, extra control; each with its margins.
void ordneKopf(QWidget *kopf, QWidget *opener, QLabel *hinweis, QWidget *halter, int rand)
{
    // Works with the width the head already has, so SetzeEinAusBreite must set that first. Example
    // with a margin of 5, opener 60, notice 100 and extra control 40: the head is 220 wide, the
    // opener starts at 160, the notice at 55 and the extra control at 5, which leaves exactly its
    // left margin.
    const int h = kopf->height();
    int x = kopf->width();
    if (opener) {
        x -= opener->width();
        opener->setGeometry(x, 0, opener->width(), h);
    }
    // isHidden() asks for the widget's own state. isVisible() would be false for as long as the
    // head itself is hidden, and the notice would be left out of the layout.
    if (hinweis && !hinweis->isHidden()) {
        x -= rand + hinweis->width();
        // The notice keeps the margin above and below as well; qMax prevents a negative height
        // while the head is still very low or has height 0.
        hinweis->setGeometry(x, rand, hinweis->width(), qMax(0, h - 2 * rand));
        x -= rand;
    }
    if (halter && !halter->isHidden()) {
        x -= rand + halter->width();
        halter->setGeometry(x, 0, halter->width(), h);
    }
}
} // namespace

void TRechtsCtrlInterface::SetzeEinAusBreite()
{
    // Adds up the same parts and margins that ordneKopf then places: the opener without a margin,
    // the extra control and the notice with one on either side. With a margin of 5, 60 + (40 + 10)
    // + (100 + 10) gives 220. Change both functions together, or the parts overlap or leave a gap.
    const int rand = s(5);
    int b = 0;
    if (QWidget *o = Form_BtnRechtsEinAus_ ? static_cast<QWidget *>(Form_BtnRechtsEinAus_)
                                           : Form_ImgRechtsEinAus)
        b += o->width();
    if (!Form_PanelRechtsEinAusZusatz->isHidden()) {
        const QList<QWidget *> kinder =
            Form_PanelRechtsEinAusZusatz->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // The bar lzusatz lies in the holder too but is decoration, so it must not count as a
        // control. With exactly one control left, that control's width is used; with none or
        // several, the holder's own.
        QList<QWidget *> steuer;
        for (QWidget *k : kinder)
            if (k != lzusatz)
                steuer << k;
        const QWidget *z = steuer.size() == 1 ? steuer.first() : Form_PanelRechtsEinAusZusatz;
        b += z->width() + 2 * rand;
    }
    if (!Form_LabelRechtsEinAusInfo->isHidden() && !Form_LabelRechtsEinAusInfo->text().isEmpty())
        b += Form_LabelRechtsEinAusInfo->width() + 2 * rand;
    // Changes the width alone; the height and the position of the head are the business of Resize.
    Form_PanelRechtsEinAus->resize(b, Form_PanelRechtsEinAus->height());
    ordneKopf(Form_PanelRechtsEinAus,
              Form_BtnRechtsEinAus_ ? static_cast<QWidget *>(Form_BtnRechtsEinAus_)
                                    : Form_ImgRechtsEinAus,
              Form_LabelRechtsEinAusInfo, Form_PanelRechtsEinAusZusatz, rand);
}

// The head and the split view are siblings in the owner form, and Show raises the split view when
// it opens. Raising the head puts it on top again.
void TRechtsCtrlInterface::setzeVordergrund()
{
    Form_PanelRechtsEinAus->raise();
}

void TRechtsCtrlInterface::ShowBtn()
{
    SetzeEinAusBreite();
    KopfZusatzEinAus(true);
    setzeVordergrund();
}

// Shows a notice in the head, or removes it when text is empty. The head's width follows in both
// cases.
void TRechtsCtrlInterface::ShowHinweis(const QString &text)
{
    if (!qdrechts::LayoutErlaubt()())
        return;
    QLabel *l = Form_LabelRechtsEinAusInfo;
    // Nothing to do when an empty text meets an already empty, hidden notice, or when the same
    // text is already showing. This spares the window lock and a new layout on repeated calls.
    if ((text.isEmpty() && shinweis.isEmpty() && l->isHidden()) ||
        (text == shinweis && !text.isEmpty() && !l->isHidden()))
        return;
    trace(QStringLiteral("RechtsCtrl.ShowHinweis in (\"") + text + QStringLiteral("\")"));
    shinweis = text;
    const QString caller = QStringLiteral("TRechtsCtrlBasis.ShowHinweis (Form_panelrechtseinaus)");
    // The lock is taken and released with the same widget and the same caller text; there is no
    // return between the two calls, and a new one would have to unlock first.
    oScreenSS().Lockwindow(Form_PanelRechtsEinAus, caller);
    if (!text.isEmpty()) {
        l->setWordWrap(false);
        l->setText(text);
        l->adjustSize();
        if (l->width() > s(150)) {
            l->setWordWrap(true);
            l->setFixedWidth(s(150));
        } else {
            l->setMinimumWidth(0);
            l->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // Must come before SetzeEinAusBreite, which leaves a hidden label out of the width. For
        // the same reason the other branch hides the label first.
        l->show();
        SetzeEinAusBreite();
    } else {
        l->hide();
        SetzeEinAusBreite();
    }
    oScreenSS().Unlockwindow(Form_PanelRechtsEinAus, caller);
    trace(QStringLiteral("RechtsCtrl.ShowHinweis out"));
}

// Puts c into the head as the extra control, or empties that place when c is null. A control shown
// before is handed back to the owner form and hidden, not deleted, so the caller can show it again
// later.
void TRechtsCtrlInterface::ShowZusatz(QWidget *c)
{
    if (!qdrechts::LayoutErlaubt()())
        return;
    trace(QStringLiteral("RechtsCtrl.ShowZusatz in (") + jaNein(c) + QLatin1Char(')'));
    const QString caller = QStringLiteral("TRechtsCtrlBasis.ShowZusatz (Form_panelrechtseinaus)");
    QWidget *halter = Form_PanelRechtsEinAusZusatz;
    oScreenSS().Lockwindow(Form_PanelRechtsEinAus, caller);
    // Releases the lock when the method is left, on whichever path. It is declared right after the
    // lock is taken, so nothing in between can leave the head locked.
    struct Frei
    {
        QWidget *w;
        QString caller;
        ~Frei() { oScreenSS().Unlockwindow(w, caller); }
    } frei{Form_PanelRechtsEinAus, caller};

    // The previous control leaves the head; it stays with the owner form.
    if (czusatz && czusatz != c && czusatz->parentWidget() == halter) {
        czusatz->hide();
        czusatz->setParent(ownerform);
    }
    if (lzusatz)
        lzusatz->setParent(ownerform);
    if (c) {
        // setParent hides a widget, hence the show() further down. The holder then takes the width
        // of the control, because ordneKopf lays out the holder and not the control itself.
        c->setParent(halter);
        if (auto *b = qobject_cast<QPushButton *>(c)) {
            QFont f = b->font();
            f.setPointSize(ownerform->Wert2ScreenX(qdui::FontSize() + 2, true, eFontFaktorFont));
            b->setFont(f);
            if (auto *q = qobject_cast<TqvBitBtn *>(c); q && oLayoutBasis().UseThemes())
                q->qvFlatBeiMouseover = true;
        }
        c->move(0, 0);
        c->show();
        halter->resize(c->width(), halter->height());
        halter->show();
        c->installEventFilter(new HoverFilter(
            m_filter, [this](QObject *o) { BtnZusatzMouseEnter(o); },
            [this](QObject *o) { BtnZusatzMouseLeave(o); }));
        // Gives the control its resting look at once, without waiting for a first leave event.
        BtnZusatzMouseLeave(c);
    } else {
        halter->hide();
    }
    czusatz = c;
    // A menu kept for the extra control loses its purpose together with that control.
    if (!c)
        mzusatz = nullptr;
    // A menu the button already has takes precedence over mzusatz. The cast of a null c gives
    // null, so the empty case needs no check of its own.
    if (auto *q = qobject_cast<TqvBitBtn *>(c); q && !q->qvMenue() && mzusatz)
        q->setQvMenue(mzusatz);
    // The bar under the extra control is created once, with the first control, and reused from
    // then on.
    if (!lzusatz && czusatz) {
        lzusatz = new TRechtsShape(halter);
        lzusatz->setObjectName(QStringLiteral("lzusatz"));
        lzusatz->PenVisible = false;
        // Starts in the holder's own background colour, so the bar cannot be seen until its
        // BrushColor changes.
        lzusatz->BrushColor = ToGrafik::VonQColor(halter->palette().color(QPalette::Window));
        const int h = s(3);
        czusatz->resize(czusatz->width(), qMax(0, czusatz->height() - h));
        // The bar takes the lowest strip of the head: with a height of 40 and a bar of 3 it starts
        // at 37, in the room that the shortened control has just given up.
        lzusatz->setGeometry(1, Form_PanelRechtsEinAus->height() - h, czusatz->width(), h);
    }
    if (lzusatz) {
        lzusatz->setParent(halter);
        // Moving the bar to another parent has hidden it, so its visibility is set explicitly
        // here.
        lzusatz->setVisible(czusatz != nullptr);
    }
    // Comes last, since the width depends on which parts of the head are now visible.
    SetzeEinAusBreite();
    trace(QStringLiteral("RechtsCtrl.ShowZusatz out"));
}

// --- Frame

void TRechtsCtrlInterface::ErstelleTabSchalter(int32_t kind)
{
    auto *teil = new QWidget(Form_PanelBtnRechts);
    teil->setObjectName(QStringLiteral("Form_PanelBtnRechts%1").arg(kind));
    Form_PanelBtnRechts->layout()->addWidget(teil);
    auto *l = spalte(teil);
    if (kind >= 1 && kind <= 3) {
        static const char *const namen[3] = {"rechtseinstellungen", "rechtshilfe", "rechtsinfos"};
        // The bar has no colour of its own, so its text colour comes from the inner panel, where
        // it was derived from the background. White text means a dark background and selects the
        // white icons, otherwise the dark grey ones are loaded.
        const bool weiss =
            ToGrafik::VonQColor(Form_PanelBtnRechts->palette().color(QPalette::WindowText)) ==
            clWhite;
        auto *bild = new QLabel(teil);
        bild->setObjectName(QStringLiteral("Form_ImgTab%1").arg(kind));
        bild->setAlignment(Qt::AlignCenter);
        // Made up of the image height 31 and the margins 20 above and 10 below, which the next
        // line sets. Each part is scaled on its own, so that rounding gives the same sum as the
        // parts.
        bild->setFixedHeight(s(31) + s(20) + s(10));
        bild->setContentsMargins(0, s(20), 0, s(10));
        const QPixmap px =
            qdui::RechtsBild()(QString::fromLatin1(namen[kind - 1]) +
                               (weiss ? QStringLiteral("_weiss") : QStringLiteral("_dgrau")));
        // With no image available the label stays empty but keeps its height and its click.
        if (!px.isNull())
            bild->setPixmap(px.scaled(s(30), s(31), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        bild->setProperty("ImageName",
                          QString::fromLatin1(namen[kind - 1]) +
                              (weiss ? QStringLiteral("_weiss") : QStringLiteral("_dgrau")));
        // kind is captured by value, as the filter outlives this call.
        bild->installEventFilter(new KlickFilter(m_filter, [this, kind] {
            if (kind == 1)
                BtnRechtsEinstellungenClick();
            else if (kind == 2)
                BtnRechtsHilfeClick();
            else
                BtnRechtsInfosClick();
        }));
        l->addWidget(bild, 1);
        auto *balken = new TRechtsShape(teil);
        balken->PenVisible = false;
        balken->BrushSolid = false;
        balken->setFixedHeight(s(5));
        auto *rahmen = new QHBoxLayout;
        rahmen->setContentsMargins(s(5), 0, s(5), s(10));
        rahmen->addWidget(balken);
        l->addLayout(rahmen);
        static const char *const balkenNamen[3] = {"Form_PanelBtnRechtsBalkenEinstellungen",
                                                   "Form_PanelBtnRechtsBalkenHilfe",
                                                   "Form_PanelBtnRechtsBalkenInfos"};
        // The object name and the member are chosen by the same kind, so the bar under each tab
        // can be reached later through its own pointer.
        balken->setObjectName(QString::fromLatin1(balkenNamen[kind - 1]));
        (kind == 1   ? Form_PanelBtnRechtsBalkenEinstellungen
         : kind == 2 ? Form_PanelBtnRechtsBalkenHilfe
                     : Form_PanelBtnRechtsBalkenInfos) = balken;
        // At this call the bars of kinds 2 and 3 have not been built yet, so Einfaerben has to
        // manage without them. zeigeTab calls it again when the frame is complete.
        if (kind == 1)
            Einfaerben();
    } else if (kind == 4) {
        auto *schalter = new QCheckBox(teil);
        schalter->setObjectName(QStringLiteral("tcExpertenmodus"));
        if (!oLayoutBasis().UseThemes())
            schalter->setProperty("StyleName", QStringLiteral("VX7Gruen"));
        schalter->setText(QStringLiteral("Nein"));
        // toggled also fires when Show sets the state by setChecked, so the text follows every
        // change of state. The first text "Nein" matches the unchecked state a new check box has.
        QObject::connect(schalter, &QCheckBox::toggled, schalter, [schalter](bool an) {
            schalter->setText(an ? QStringLiteral("Ja") : QStringLiteral("Nein"));
        });
        tcExpertenmodus = schalter;
        schalter->setProperty("OnClick", QStringLiteral("CheckboxExpertenClick"));
        // clicked fires on an action of the user but not on setChecked. That way Show can adjust
        // the switch without running CheckboxExpertenClick.
        QObject::connect(
            schalter, &QCheckBox::clicked, schalter,
            [schalter, f = rufe(QStringLiteral("CheckboxExpertenClick"))] { f(schalter); });
        tlExpertenmodus = new QLabel(QStringLiteral("Experten- Modus"), teil);
        tlExpertenmodus->setObjectName(QStringLiteral("tlExpertenmodus"));
        tlExpertenmodus->setWordWrap(true);
        tlExpertenmodus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tlExpertenmodus->setBuddy(schalter);
        l->setContentsMargins(s(20), s(25), 0, 0);
        l->addWidget(schalter);
        l->addSpacing(s(5));
        l->addWidget(tlExpertenmodus, 1);
    } else if (kind == 5) {
        l->setContentsMargins(0, s(5), s(20), 0);
        // Labels count from 1, levels from 0: M1 stands for level 0 and M4 for level 3. Index 0 of
        // tlMinMax is not filled here.
        for (int i = 1; i <= 4; ++i) {
            auto *m = new QLabel(QStringLiteral("M%1").arg(i), teil);
            m->setObjectName(QStringLiteral("tlMinMax%1").arg(i));
            m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tlMinMax[size_t(i)] = m;
            m->setProperty("OnClick", QStringLiteral("MinMaxClick"));
            m->installEventFilter(new EreignisFilter(m, QEvent::MouseButtonRelease,
                                                     rufe(QStringLiteral("MinMaxClick"))));
            l->addWidget(m);
        }
        // The stored level is read while the frame is being built, thus before Show evaluates
        // istMinMax for the first time. A value above 3, for example 7, or missing settings give
        // level 0.
        const uint8_t gespeichert = oSetups ? oSetups->getWeitere()->Rechts_MinMax : 0;
        istMinMax = gespeichert <= 3 ? gespeichert : 0;
    }
}

// Creates the split view and its contents once, on the first Show. The parts are hidden or have no
// width at first; Show opens them according to the size level. zeichnen decides whether the
// settings tab is selected right away.
void TRechtsCtrlInterface::BaueRahmen(bool zeichnen)
{
    const uint32_t hg = farbe(0x02F3F3F1, "Panel", "Hintergrund");
    const uint32_t linie = farbe(clWhite, "Edit", "TextDisabled");
    Form_SplitViewRechts = new TSplitView(ownerform);
    Form_SplitViewRechts->setObjectName(QStringLiteral("Form_SplitViewRechts"));
    Form_SplitViewRechts->Farbe = hg;
    // Animation is off except while opening: Show switches it on just before Open, and hide
    // switches it off before Close.
    Form_SplitViewRechts->UseAnimation = false;
    Form_SplitViewRechts->AnimationDelay = 1;
    Form_SplitViewRechts->AnimationStep = 100;
    // Starts with no width at the right edge of the form, from where it opens. Top and height are
    // provisional, since Resize moves it below the head directly after the build.
    Form_SplitViewRechts->setGeometry(ownerform->width(), 0, 0, ownerform->height());
    Form_SplitViewRechts->hide();

    Form_SplitViewRechtsInner =
        neuesPanel(Form_SplitViewRechts, "Form_SplitViewRechtsInner", hg, true);
    Form_SplitViewRechtsInner->hide();
    Form_SplitViewRechtsTrennlinie = new TRechtsShape(Form_SplitViewRechts);
    Form_SplitViewRechtsTrennlinie->setObjectName(QStringLiteral("Form_SplitViewRechtsTrennlinie"));
    Form_SplitViewRechtsTrennlinie->BrushColor = linie;
    Form_SplitViewRechtsTrennlinie->PenColor = linie;
    // The dividing line takes the leftmost pixel of the split view; this is why the inner panel is
    // placed at x = 1 elsewhere.
    Form_SplitViewRechtsTrennlinie->setGeometry(0, 0, 1, Form_SplitViewRechts->height());
    auto *innen = spalte(Form_SplitViewRechtsInner);

    // Large title of size level 3.
    Form_CaptionGrossPanel =
        neuesPanel(Form_SplitViewRechtsInner, "Form_CaptionGrossPanel", clNavy, true);
    Form_CaptionGrossPanel->setFixedHeight(s(32));
    Form_CaptionGrossPanel->hide();
    Form_CaptionGrossLabel = new QLabel(QStringLiteral("Einstellungen"), Form_CaptionGrossPanel);
    Form_CaptionGrossLabel->setObjectName(QStringLiteral("Form_CaptionGrossLabel"));
    Form_CaptionGrossLabel->setProperty("Tag", 99);
    // The label is placed by hand and lies outside the panel's layout, which holds the two
    // gradients and the stretch between them.
    Form_CaptionGrossLabel->setGeometry(24, 8, 134, 16);
    QFont titel(QStringLiteral("Arial"));
    titel.setPixelSize(13);
    titel.setBold(true);
    Form_CaptionGrossLabel->setFont(titel);
    // This yellow and the navy of the panel are starting values. zeigeImHauptfenster replaces both
    // before it shows the title.
    QPalette gelb = Form_CaptionGrossLabel->palette();
    gelb.setColor(QPalette::WindowText, Qt::yellow);
    Form_CaptionGrossLabel->setPalette(gelb);
    Form_CaptionGrossGrad1 = new TRechtsVerlauf(Form_CaptionGrossPanel);
    Form_CaptionGrossGrad2 = new TRechtsVerlauf(Form_CaptionGrossPanel);
    auto *titelSpalte = spalte(Form_CaptionGrossPanel);
    Form_CaptionGrossGrad1->setFixedHeight(10);
    Form_CaptionGrossGrad2->setFixedHeight(10);
    titelSpalte->addWidget(Form_CaptionGrossGrad1);
    titelSpalte->addStretch(1);
    titelSpalte->addWidget(Form_CaptionGrossGrad2);
    innen->addWidget(Form_CaptionGrossPanel);

    // Tab-button bar.
    Form_PanelBtnRechts = neuesPanel(Form_SplitViewRechtsInner, "Form_PanelBtnRechts");
    Form_PanelBtnRechts->setFixedHeight(s(90, eFontFaktorHeight));
    auto *bar = new QHBoxLayout(Form_PanelBtnRechts);
    bar->setContentsMargins(s(16), 0, s(16), 0);
    bar->setSpacing(0);
    innen->addWidget(Form_PanelBtnRechts);

    // Settings tab with its three areas.
    Form_PanelRechtsEinstellungen =
        neuesPanel(Form_SplitViewRechtsInner, "Form_PanelRechtsEinstellungen");
    auto *einst = spalte(Form_PanelRechtsEinstellungen, s(10));
    Form_PanelRechtsEinstellungenOben =
        neuesPanel(Form_PanelRechtsEinstellungen, "Form_PanelRechtsEinstellungenOben");
    Form_PanelRechtsEinstellungenMitte =
        neuesPanel(Form_PanelRechtsEinstellungen, "Form_PanelRechtsEinstellungenMitte");
    Form_PanelRechtsEinstellungenUnten =
        neuesPanel(Form_PanelRechtsEinstellungen, "Form_PanelRechtsEinstellungenUnten");
    spalte(Form_PanelRechtsEinstellungenOben);
    spalte(Form_PanelRechtsEinstellungenMitte);
    auto *unten = spalte(Form_PanelRechtsEinstellungenUnten);
    Form_PanelRechtsEinstellungenUntenTrennlinie =
        new TRechtsShape(Form_PanelRechtsEinstellungenUnten);
    Form_PanelRechtsEinstellungenUntenTrennlinie->setObjectName(
        QStringLiteral("Form_PanelRechtsEinstellungenUntenTrennlinie"));
    Form_PanelRechtsEinstellungenUntenTrennlinie->BrushColor =
        farbe(0x02BBBBBB, "Edit", "TextDisabled");
    Form_PanelRechtsEinstellungenUntenTrennlinie->PenVisible = false;
    Form_PanelRechtsEinstellungenUntenTrennlinie->setFixedHeight(1);
    Form_PanelRechtsEinstellungenUntenTrennlinie->hide();
    unten->addWidget(Form_PanelRechtsEinstellungenUntenTrennlinie);
    einst->addWidget(Form_PanelRechtsEinstellungenOben);
    // The stretch gives the spare height to the middle area, while the upper and lower ones take
    // what their contents need.
    einst->addWidget(Form_PanelRechtsEinstellungenMitte, 1);
    einst->addWidget(Form_PanelRechtsEinstellungenUnten);
    // The three tabs share this layout with the same stretch. Hidden widgets take no room in it,
    // so the visible tab fills the height below the tab bar.
    innen->addWidget(Form_PanelRechtsEinstellungen, 1);

    // Help and infos tabs: top area, browser, bottom area.
    auto baueTab = [&](const char *name, const char *oben, const char *browser,
                       const char *untenName, QWidget *&tab, QWidget *&o, QWidget *&b,
                       QWidget *&u) {
        // The results go through references straight into the members passed by the caller. The
        // tab is hidden from the start, and the browser area is at first an empty panel with a
        // column layout.
        tab = neuesPanel(Form_SplitViewRechtsInner, name);
        tab->hide();
        auto *l = spalte(tab, s(10));
        o = neuesPanel(tab, oben);
        b = neuesPanel(tab, browser);
        u = neuesPanel(tab, untenName);
        spalte(o);
        spalte(b);
        spalte(u);
        l->addWidget(o);
        l->addWidget(b, 1);
        l->addWidget(u);
        innen->addWidget(tab, 1);
    };
    baueTab("Form_PanelRechtsHilfe", "Form_PanelRechtsHilfeOben", "Form_qvwebbrowRechtsHilfe",
            "Form_PanelRechtsHilfeUnten", Form_PanelRechtsHilfe, Form_PanelRechtsHilfeOben,
            Form_qvwebbrowRechtsHilfe, Form_PanelRechtsHilfeUnten);
    baueTab("Form_PanelRechtsInfos", "Form_PanelRechtsInfosOben", "Form_qvWebbrowRechtsInfos",
            "Form_PanelRechtsInfosUnten", Form_PanelRechtsInfos, Form_PanelRechtsInfosOben,
            Form_qvWebbrowRechtsInfos, Form_PanelRechtsInfosUnten);
    Form_ButtonRechtsInfosGross = new QPushButton(QStringLiteral("Info in großem Browser anzeigen"),
                                                  Form_PanelRechtsInfosUnten);
    Form_ButtonRechtsInfosGross->setObjectName(QStringLiteral("Form_ButtonRechtsInfosGross"));
    Form_ButtonRechtsInfosGross->hide();
    verdrahte(Form_ButtonRechtsInfosGross, "OnClick", QStringLiteral("InfoGrossOnClick"));
    // The cast holds because baueTab has given this area a QVBoxLayout through spalte; another
    // layout type there would break this line.
    auto *grossRand = static_cast<QVBoxLayout *>(Form_PanelRechtsInfosUnten->layout());
    grossRand->setContentsMargins(50, 20, 50, 20);
    grossRand->addWidget(Form_ButtonRechtsInfosGross);

    Form_PanelDummy = neuesPanel(ownerform, "Form_PanelDummy");
    Form_PanelDummy->setGeometry(0, 0, ownerform->width(), 50);
    Form_PanelDummy->hide();

    // Info-text bubble.
    Form_PanelInfoTextHint = neuesPanel(Form_SplitViewRechtsInner, "Form_PanelInfoTextHint");
    Form_PanelInfoTextHint->hide();
    Form_ShapeInfoTextHint = new TRechtsShape(Form_PanelInfoTextHint);
    Form_ShapeInfoTextHint->Abgerundet = true;
    Form_ShapeInfoTextHint->PenColor = 0xFF0000; // blue
    Form_ShapeInfoTextHint->BrushColor = farbe(clWhite, "Panel", "Hintergrund");
    Form_LabelInfoTextHint = new QLabel(Form_PanelInfoTextHint);
    Form_LabelInfoTextHint->setObjectName(QStringLiteral("Form_LabelInfoTextHint"));
    Form_LabelInfoTextHint->setWordWrap(true);
    Form_LabelInfoTextHint->setMargin(10);
    Form_PanelInfoTextHint->resize(300, 50);
    Form_LabelInfoTextHint->setGeometry(0, 0, 300, 50);
    Form_ShapeInfoTextHint->setGeometry(0, 0, 300, 50);

    BaueEinstellungenRahmen();
    BaueHilfeRahmen();
    BaueInfosRahmen();
    // The calls append to the bar's layout, so their order is the order from left to right.
    for (int32_t kind = 1; kind <= 5; ++kind)
        ErstelleTabSchalter(kind);
    if (zeichnen)
        zeigeTab(1);
}

// Shows tab 1, 2 or 3 and hides the other two; another number hides all three. The one check is
// enough, because the three panels are created together in BaueRahmen.
void TRechtsCtrlInterface::zeigeTab(int32_t nr)
{
    if (!Form_PanelRechtsEinstellungen)
        return;
    Form_PanelRechtsEinstellungen->setVisible(nr == 1);
    Form_PanelRechtsHilfe->setVisible(nr == 2);
    Form_PanelRechtsInfos->setVisible(nr == 3);
    Einfaerben();
}

// Width of the pane for the current size level. With a form 2000 wide and no scaling, the base is
// max(400, 500) = 500, so levels 0 to 3 give 500, 750, 1000 and 2000. With a form 1000 wide they
// give 400, 600, 750 and 1000.
int32_t TRechtsCtrlInterface::BreiteMinMax() const
{
    const int32_t cw = ownerform->width();
    const int32_t b0 = qMax(s(400, eFontFaktorWidth), cw / 4);
    switch (istMinMax) {
    case 0:
        return b0;
    case 1:
        // nearbyint rounds halves to the even number in the default rounding mode: a base of 401
        // gives 601.5 and becomes 602, a base of 403 gives 604.5 and becomes 604.
        return int32_t(std::nearbyint(1.5 * b0));
    case 2:
        return qMin(s(1000, eFontFaktorWidth), cw * 3 / 4);
    default:
        return cw;
    }
}

QRect TRechtsCtrlInterface::ExternFormBounds() const
{
    const int32_t w = BreiteMinMax();
    const QRect f = ownerform->frameGeometry();
    // Centred across the owner's frame, with an eighth of the height free above and below. A frame
    // at (100, 50) of 1600 by 800 and a width of 1000 give left 400, top 150 and height 600.
    return QRect(f.left() + (f.width() - w) / 2, f.top() + f.height() / 8, w, f.height() * 3 / 4);
}

// Brings the pane into the state of the current size level: in the split view for 0 and 1, in a
// modal window of its own for 2, in the main window for 3. With zeichnen false the parts are
// prepared and moved to their place, but the pane is not opened.
void TRechtsCtrlInterface::Show(bool mitaufbau, bool zeichnen)
{
    if (!qdrechts::LayoutErlaubt()())
        return;
    trace(QStringLiteral("RechtsCtrl.Show in (mitaufbau:") + jaNein(mitaufbau) +
          QStringLiteral("/zeichnen:") + jaNein(zeichnen) + QLatin1Char(')'));
    const bool haupt = istHauptSkalForm();
    const QString caller = QStringLiteral("RechtsCtrl.Show (ownerform)");
    auto sperre = [&] {
        return haupt ? oScreenSS().LockHauptWin(caller) : oScreenSS().LockForm(ownerform, caller);
    };
    bool gesperrt = false;
    // First call: the lock is taken before the build, so the half-finished frame is not seen.
    // Resize follows because BaueRahmen does not take the head into account.
    if (!Form_SplitViewRechts) {
        gesperrt = sperre();
        BaueRahmen(zeichnen);
        Resize(ownerform->width(), ownerform->height(), false);
    }
    // A set flag leads to one catch-up of the expert switch and the size labels here and is then
    // cleared. Without it both keep their present look.
    if (Aktualisierengesperrt) {
        auto *schalter = static_cast<QCheckBox *>(tcExpertenmodus);
        schalter->setProperty("StyleName", oLayoutBasis().UseThemes()
                                               ? QVariant()
                                               : QVariant(QStringLiteral("VX7Gruen")));
        // An index of -1 means that there is no expert mode here, so the switch and its caption
        // disappear together.
        const bool mit = ExpertenmodusIndex != -1;
        schalter->setChecked(mit && Expertenmodus());
        schalter->setVisible(mit);
        tlExpertenmodus->setVisible(mit);
        for (size_t i = 1; i <= 4; ++i) {
            QFont f = tlMinMax[i]->font();
            // Underlines the label of the current level. If MinMax() gives 2, the third label, M3,
            // is underlined.
            f.setUnderline(i == size_t(MinMax()) + 1);
            f.setBold(false);
            f.setItalic(false);
            f.setStrikeOut(false);
            tlMinMax[i]->setFont(f);
        }
        Aktualisierengesperrt = false;
    }
    // The first build may have taken the lock already; it must not be taken twice, because it is
    // released just once at the end.
    if (!gesperrt)
        gesperrt = sperre();

    const bool hauptwinDa = TProgrammFkt::GetHauptSkalForm() != nullptr;
    // Coming from level 3, the inner panel moves back into the split view, and the control that
    // zeigeImHauptfenster had displaced is shown again in the main window.
    if (istMinMax != 3 && hauptwinDa &&
        TProgrammFkt::SichtbarInHauptwin(Form_SplitViewRechtsInner)) {
        Form_SplitViewRechtsInner->setParent(Form_SplitViewRechts);
        Form_SplitViewRechtsInner->move(1, 0);
        if (AktControlInHauptwin)
            TProgrammFkt::SetSichtbarInHauptwin(AktControlInHauptwin, true);
    }

    switch (istMinMax) {
    case 0:
    case 1:
        Form_CaptionGrossPanel->hide();
        if (LinksMenue)
            LinksMenue->hide();
        if (Form_SplitViewRechtsInner->parentWidget() != Form_SplitViewRechts) {
            Form_SplitViewRechtsInner->setParent(Form_SplitViewRechts);
            Form_SplitViewRechtsInner->move(1000, 0);
        }
        // Widths are set in advance while the split view is closed. An open one keeps its width
        // here.
        if (!Form_SplitViewRechts->Opened()) {
            const int32_t w = BreiteMinMax();
            Form_SplitViewRechtsInner->resize(w, Form_SplitViewRechts->height());
            Form_SplitViewRechts->OpenedWidth = w;
        }
        break;
    case 2: {
        Form_CaptionGrossPanel->hide();
        if (LinksMenue)
            LinksMenue->hide();
        // The window is created when level 2 is first used and then kept, so later calls just give
        // it the contents and the bounds again.
        if (!ExternForm)
            ExternForm = std::make_unique<TRechtsForm>();
        ExternForm->SetzeInhalt(Form_SplitViewRechtsInner);
        ExternForm->setGeometry(ExternFormBounds());
        // Holds the contents at the width of the window; zeigeModal lifts this limit after the
        // window has closed.
        Form_SplitViewRechtsInner->setFixedWidth(BreiteMinMax());
        break;
    }
    default:
        if (LinksMenue)
            LinksMenue->show();
        break;
    }

    if (zeichnen) {
        trace(QStringLiteral("RechtsCtrl.show setvisible"));
        Einfaerben();
        KopfZusatzEinAus(false);
        // Needed on each of the paths, as a change of parent above leaves the inner panel hidden.
        Form_SplitViewRechtsInner->show();
        Form_SplitViewRechtsTrennlinie->move(0, 0);
        if (istMinMax == 2) {
            if (inaufbau)
                m_modalFaellig = true; // the refresh builds the controls first
            else
                zeigeModal();
        } else if (istMinMax == 3) {
            if (hauptwinDa && !TProgrammFkt::SichtbarInHauptwin(Form_SplitViewRechtsInner))
                zeigeImHauptfenster();
        } else if (!Form_SplitViewRechts->Opened()) {
            // Moves the closed view to the right edge, with no width if it is hidden, so that the
            // opening starts from there. Top and height stay as Resize has set them.
            const QRect g = Form_SplitViewRechts->geometry();
            Form_SplitViewRechts->setGeometry(ownerform->width(), g.top(),
                                              Form_SplitViewRechts->isHidden() ? 0 : g.width(),
                                              g.height());
            Form_SplitViewRechts->OpenedWidth = BreiteMinMax();
            Form_SplitViewRechts->show();
            Form_SplitViewRechts->raise();
            Form_SplitViewRechts->UseAnimation = true;
            Form_SplitViewRechts->Open();
            Form_SplitViewRechtsInner->setGeometry(1, 0, Form_SplitViewRechts->OpenedWidth,
                                                   Form_SplitViewRechts->height());
            Form_SplitViewRechtsTrennlinie->move(0, 0);
        }
    }
    // Releases just what was taken. haupt was fixed at the start of the method, so the release
    // matches the kind of lock; for a single form, LockForm with null is the counterpart.
    if (gesperrt) {
        if (haupt)
            oScreenSS().UnlockHauptwin(caller);
        else
            oScreenSS().LockForm(nullptr, caller);
    }
    trace(QStringLiteral("RechtsCtrl.show out"));
}

// Size level 3: the inner panel takes the place of the control now visible in the main window,
// gets the large title and, where possible, a left menu made from its group buttons.
void TRechtsCtrlInterface::zeigeImHauptfenster()
{
    // Must be read before the inner panel is made visible in the main window at the end. Show and
    // hide use the remembered control to restore the earlier view.
    AktControlInHauptwin = TProgrammFkt::GetSichtbarInHauptwin();
    const uint32_t hg = oSetups ? oSetups->HintergrundColor_gc(0) : clWhite;
    // The two gradients mirror each other and both reach hg on the side facing the middle, where
    // the panel itself has that colour, so no edge shows between them.
    Form_CaptionGrossGrad1->StartFarbe = ToGrafik::GetColorProzent_gc(hg, 50);
    Form_CaptionGrossGrad1->EndFarbe = hg;
    Form_CaptionGrossGrad2->StartFarbe = hg;
    Form_CaptionGrossGrad2->EndFarbe = ToGrafik::GetColorProzent_gc(hg, 50);
    QPalette pal = Form_CaptionGrossPanel->palette();
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(hg));
    Form_CaptionGrossPanel->setPalette(pal);
    QPalette lp = Form_CaptionGrossLabel->palette();
    lp.setColor(QPalette::WindowText, ToGrafik::ZuQColor(layout().UeberschriftColorKlassisch_gc));
    Form_CaptionGrossLabel->setPalette(lp);
    Form_CaptionGrossPanel->show();
    if (LinksMenue)
        LinksMenue->Leere();

    // The group buttons of the middle area become the left menu.
    QWidget *oben = erstgruppe[size_t(eRechtsCtrlEinstellungenMitte)];
    QWidget *stapel =
        oben ? oben->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The menu can replace the middle area only if its stack holds nothing but group buttons and
    // labels; a single other widget rules it out. With no stack there is no menu either.
    bool nurGruppen = stapel != nullptr;
    QList<QWidget *> kinder;
    if (stapel) {
        kinder = stapel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *k : kinder)
            if (!k->inherits("TGruppeBtnPanel") && !qobject_cast<QLabel *>(k))
                nurGruppen = false;
    }
    if (nurGruppen) {
        if (!LinksMenue)
            LinksMenue = new TqvLinksMenue(ownerform);
        LinksMenue->setParent(Form_SplitViewRechtsInner);
        // n is the position among all direct children, labels included, and is passed to the menu
        // as such. For a label followed by two groups the entries get 1 and 2, not 0 and 1.
        for (int n = 0; n < kinder.size(); ++n) {
            if (!kinder[n]->inherits("TGruppeBtnPanel"))
                continue;
            // Tag counts from 1, arr from 0: Tag 1 belongs to arr[0]. A missing Tag reads as 0 and
            // gives -1, which the range check turns into an empty caption.
            const int id = kinder[n]->property("Tag").toInt() - 1;
            const QString caption = id >= 0 && id < arr.size() ? arr[id].Caption : QString();
            LinksMenue->Add(n, true, caption, false, QStringLiteral("pendrova-komfortsuche"));
        }
        LinksMenue->InitLayout(qdui::RechtsBild(), farbnr, false, false,
                               rufe(QStringLiteral("LinksMenueOnAuswahl")));
        LinksMenue->setAktuell_(-1);
        LinksMenue->show();
    } else if (LinksMenue) {
        LinksMenue->hide();
    }
    TProgrammFkt::SetSichtbarInHauptwin(Form_SplitViewRechtsInner, true);
}

// Takes the pane away, whichever size level it is in. It can be called before the first Show, as
// the parts that Show creates are checked before use.
void TRechtsCtrlInterface::hide()
{
    trace(QStringLiteral("RechtsCtrl.hide in"));
    if (Form_SplitViewRechtsInner) {
        if (TProgrammFkt::GetHauptSkalForm() &&
            TProgrammFkt::SichtbarInHauptwin(Form_SplitViewRechtsInner)) {
            // The inner panel must be back in the split view before it is hidden, so that the main
            // window can show its earlier control again.
            Form_SplitViewRechtsInner->setParent(Form_SplitViewRechts);
            Form_SplitViewRechtsInner->move(1, 0);
            if (AktControlInHauptwin)
                TProgrammFkt::SetSichtbarInHauptwin(AktControlInHauptwin, true);
        }
        Form_SplitViewRechtsInner->hide();
    }
    if (Form_SplitViewRechts) {
        Form_SplitViewRechts->UseAnimation = false;
        Form_SplitViewRechts->Close();
    }
    // Ends the modal loop in zeigeModal, which then continues with Schliessen(true).
    if (ExternForm && ExternForm->istModal())
        ExternForm->setModalResult(mrOk);
    // The counterpart to the call with false that Show makes when it draws the pane.
    KopfZusatzEinAus(true);
    trace(QStringLiteral("RechtsCtrl.hide out"));
}

namespace {
// Border icons exactly the system menu: a close box, no minimise or maximise box.
bool nurSystemmenue(const QWidget *f)
{
    const Qt::WindowFlags fl = f->windowFlags();
    return fl.testFlag(Qt::WindowSystemMenuHint) && !fl.testFlag(Qt::WindowMinimizeButtonHint) &&
           !fl.testFlag(Qt::WindowMaximizeButtonHint);
}
} // namespace

// Places the head at the top right and fits the split view, or the external window, below or
// around it. Before the first Show there is just the head to place.
void TRechtsCtrlInterface::Resize(int32_t newwidth, int32_t newheight, bool)
{
    if (!ownerform)
        return;
    // Takes the frame's share off the passed size: with a frame of 1616 around a width of 1600, a
    // new width of 1216 becomes 1200.
    const int32_t W = newwidth - (ownerform->frameGeometry().width() - ownerform->width());
    const int32_t H = newheight - (ownerform->frameGeometry().height() - ownerform->height());

    QWidget *kopf = Form_PanelRechtsEinAus;
    int32_t kopfUnten = 0;
    if (kopf) {
        // The head is as high as the main menu if there is one, otherwise 12 less than the title
        // bar, for example 20 for 32. With neither, an empty title rectangle gives height 0; in
        // the remaining case the height stays as it was.
        int32_t hoehe = kopf->height();
        const QRect menue = TProgrammFkt::GetHauptmenueBounds();
        const QRect titel = TProgrammFkt::GetHauptTitleBarBounds();
        if (menue.height() > 0)
            hoehe = menue.height();
        else if (titel.height() > 0)
            hoehe = titel.height() - 12;
        else if (titel.isNull())
            hoehe = 0;
        const int32_t b = kopf->width();
        // This program's forms draw no title bar of their own.
        int32_t L = W - b;
        int32_t T = s(1);
        // The main form leaves more room at the right edge. With W = 1200, a head of 220 and no
        // scaling, L is 980 for other forms, 960 for the main form and 970 for a main form without
        // a menu that has just the system menu in its title.
        if (istHauptSkalForm()) {
            L = W - b - s(20);
            T = s(20);
            if (menue.height() <= 0) {
                T = ownerform->isMaximized() ? s(8) : s(1);
                if (nurSystemmenue(ownerform))
                    L = W - b - s(10); // no title-bar panel: its first control has no width
            }
        }
        // An unchanged place needs no work, which spares a repaint on each step of a resize that
        // does not affect the head.
        if (kopf->geometry() != QRect(L, T, b, hoehe)) {
            kopf->setGeometry(L, T, b, hoehe);
            kopf->raise();
            if (Form_ImgRechtsEinAus) {
                // The image depends on the height, so the label gets the new height first and is
                // then put into its resting look again.
                Form_ImgRechtsEinAus->resize(Form_ImgRechtsEinAus->width(), hoehe);
                ImgEinAusMouseLeave(Form_ImgRechtsEinAus);
            }
            SetzeEinAusBreite();
            if (kopf->isHidden())
                kopf->show();
        }
        kopfUnten = kopf->y() + kopf->height();
    }
    if (!Form_SplitViewRechts)
        return;
    // The split view starts one pixel below the head: a head at 1 with height 20 ends at 21, so
    // the view starts at 22 and its height is H - 22.
    const int32_t top = kopfUnten + 1;
    const int32_t hoehe = H - top;
    switch (istMinMax) {
    case 2:
        if (ExternForm) {
            ExternForm->setGeometry(ExternFormBounds());
            Form_SplitViewRechtsInner->setFixedWidth(BreiteMinMax());
        }
        // In level 2 the split view is kept in step as well, so it already has the right top and
        // height when the pane returns to it.
        [[fallthrough]];
    default: {
        const QRect g = Form_SplitViewRechts->geometry();
        // Left and width are carried over unchanged; only top and height are corrected, and only
        // when one of them differs.
        if (g.top() != top || g.height() != hoehe)
            Form_SplitViewRechts->setGeometry(g.left(), top, g.width(), hoehe);
        break;
    }
    }
}
