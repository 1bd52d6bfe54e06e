/*
 * Builds a page menu from plain widgets and ties it to a tab widget through shared tags. Entry i,
 * its painted label and page i carry the same number, and the form layout finds what belongs
 * together by it. The constructor makes the raw entries; once the form's layout has run, verbinden
 * tags the pages and installs the event filter. From then on pointer moves, left clicks and page
 * changes are handed to the layout, which does the colouring and the switching.
 */
#include "ui/SeitenMenue.h"

#include "ui/Layout.h"
#include "ui/TitelBand.h"
#include "ui/UiIntern.h"
#include "ui/qvForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <algorithm>

using namespace qdui;
using namespace qdui::intern;

namespace {

// Entry i has tag 1001 + i, so the third entry has 1003. Tag 0 takes a widget or page out of this
// scheme.
constexpr int32_t kErsterEintrag = 1001;
constexpr int32_t kKopfHoehe = 30;
constexpr int32_t kEintragHoehe = 30;

} // namespace

TSeitenMenue::TSeitenMenue(TqvForm *f, const QString &gruppe, const QList<Eintrag> &eintraege,
                           int breite)
    : QObject(f), m_form(f)
{
    m_container = new QWidget(f);
    m_container->setObjectName(QStringLiteral("panelmenue"));
    setzeTag(m_container, kTagMenue);
    m_container->setFixedWidth(breite);
    // A click on an entry takes the focus here, so the cursor keys reach the form.
    m_container->setFocusPolicy(Qt::ClickFocus);
    m_container->setMouseTracking(true);
    m_container->installEventFilter(this);

    auto *sektion = new QWidget(m_container);
    sektion->setObjectName(QStringLiteral("panelMenueGruppe"));
    setzeTag(sektion, kTagSektion);
    // Three entries give 30 + 3 * 30 = 120; with 10 above and 20 below, the container is then at
    // least 150 high.
    const int hoehe = kKopfHoehe + int(eintraege.size()) * kEintragHoehe;
    sektion->setGeometry(0, 10, breite, hoehe);

    auto *kopf = new QWidget(sektion);
    kopf->setObjectName(QStringLiteral("panelMenueKopf"));
    setzeTag(kopf, kTagSektionKopf);
    kopf->setGeometry(0, 0, breite, kKopfHoehe);
    auto *kopfText = new QLabel(gruppe, kopf);
    kopfText->setObjectName(QStringLiteral("lMenueKopf"));
    kopfText->move(8, 0);
    kopfText->adjustSize();

    for (int i = 0; i < eintraege.size(); ++i) {
        auto *e = new QWidget(sektion);
        e->setObjectName(eintraege[i].name);
        setzeTag(e, kErsterEintrag + i);
        e->setProperty("caption", eintraege[i].text);
        e->setGeometry(0, kKopfHoehe + i * kEintragHoehe, breite, kEintragHoehe);
        e->setCursor(Qt::PointingHandCursor);
        // The entry shows its caption itself while it is the active one.
        auto *l = new QHBoxLayout(e);
        l->setContentsMargins(0, 0, 0, 0);
        auto *text = new QLabel(eintraege[i].text, e);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(text);
        m_eintraege << e;
    }
    // The menu never shrinks its entries below their height.
    m_container->setMinimumHeight(10 + hoehe + 20);
}

void TSeitenMenue::verbinden(QTabWidget *pages)
{
    m_pages = pages;
    // The group's heading is painted on the menu; its panel is not needed beside it.
    if (auto *kopf = m_container->findChild<QWidget *>(QStringLiteral("panelMenueKopf")))
        kopf->hide();
    // Only indexes that have both a page and an entry are tagged. An entry hidden before this call
    // leaves its page at 0.
    for (int i = 0; i < std::min(pages->count(), anzahl()); ++i)
        setzeTag(pages->widget(i), m_verborgen.contains(i) ? 0 : kErsterEintrag + i);
    // The search takes in the labels that carry an entry's tag as well, so a click on the painted
    // text counts like one on the entry.
    for (QWidget *w : m_container->findChildren<QWidget *>()) {
        const int32_t t = tagVon(w);
        if (t >= kErsterEintrag && t < kErsterEintrag + anzahl()) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    QObject::connect(pages, &QTabWidget::currentChanged, this, [this] { seiteGezeigt(); });
    // The first call only resets the menu; the second marks the page shown.
    seiteGezeigt();
    seiteGezeigt();
}

void TSeitenMenue::seiteGezeigt()
{
    if (m_pages && m_pages->currentWidget())
        oLayout().PagesSetMenueColor(m_form, m_pages->currentWidget(), m_gefaerbt);
}

QWidget *TSeitenMenue::punkt(int i) const
{
    if (i < 0 || i >= anzahl())
        return nullptr;
    QWidget *e = m_eintraege[i];
    // isVisibleTo asks about the state relative to the form, so the answer also holds before the
    // form itself is shown.
    if (e->isVisibleTo(m_form))
        return e;
    for (QLabel *l : m_container->findChildren<QLabel *>())
        if (tagVon(l) == tagVon(e) && !l->isHidden())
            return l;
    return e;
}

void TSeitenMenue::setzeText(int i, const QString &text)
{
    if (i < 0 || i >= anzahl())
        return;
    // The caption lives in three places that must agree: the property, the label inside the entry
    // and the painted label directly on the container.
    QWidget *e = m_eintraege[i];
    e->setProperty("caption", text);
    for (QLabel *l : e->findChildren<QLabel *>())
        l->setText(text);
    // The painted label shows it as the layout made it.
    for (QLabel *l : m_container->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (tagVon(l) == tagVon(e))
            l->setText(mitGrossemAnfang(text));
}

void TSeitenMenue::verbergen(int i)
{
    if (i < 0 || i >= anzahl() || m_verborgen.contains(i))
        return;
    // The index is remembered for a later verbinden. The entry stays in m_eintraege, so the other
    // indexes and their tags do not shift.
    m_verborgen << i;
    QWidget *e = m_eintraege[i];
    const int32_t tag = tagVon(e);
    // The layout gets the tag while the widgets still carry it; they are cleared only afterwards.
    oLayout().PagesHideMenuePunkt(m_form, tag);
    for (QWidget *w : m_container->findChildren<QWidget *>())
        if (tagVon(w) == tag) {
            w->removeEventFilter(this);
            setzeTag(w, 0);
        }
    if (m_pages && i < m_pages->count())
        setzeTag(m_pages->widget(i), 0);
}

bool TSeitenMenue::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseMove) {
        oLayout().pagesMenueMouseMove(m_form, o);
        // Taken here: passed on to the menu, the move would put the entry out again.
        if (o != m_container)
            return true;
    } else if (e->type() == QEvent::MouseButtonPress && o != m_container &&
               static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // The press is consumed below, so the container's click focus policy would not see it; the
        // focus is set by hand.
        m_container->setFocus(Qt::MouseFocusReason);
        oLayout().pagesMenueClick(m_form, m_pages, o);
        return true;
    }
    return QObject::eventFilter(o, e);
}
