// The pane's builder: the walk over the element list with its build decision, the placing
// of controls in the run, and the structural elements (groups, chapters, paragraphs, panels).
#include "rightpane/RechtsAufbau.h"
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

// Aufbau turns elements with these roles into panels, so they reach baueStruktur instead of
// baueFeld. The end of a group counts too: it creates no widget but must move the group state.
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

// The result indexes the per-level tables of the run, so it is kept within 0 to 9. Level 12 shares
// slot 9, and a negative level uses slot 0.
int32_t ebeneIndex(int32_t e)
{
    return qBound(0, e, 9);
}

} // namespace

TRechtsAufbau::TRechtsAufbau(TRechtsCtrlInterface &pane) : TRechtsTeil(pane) {}

TRechtsAufbau::~TRechtsAufbau() = default;

// --- Placing in the run

void TRechtsAufbau::HaengeEin(QWidget *control)
{
    // Structural elements have usually been placed by platziereInGruppenstapel before Aufbau calls
    // this, and the placed check leaves them where they are. One that found no group stack there
    // is still unplaced and gets its second chance here.
    if (!control || platziert(control) || !m_lauf)
        return;
    AufbauZustand &z = *m_lauf;
    // The target is the stack last opened at the element's own level in its area, so the walk must
    // have passed the opening chapter, paragraph or group before its contents.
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

void TRechtsAufbau::SetzeZeilenabstand(QWidget *control)
{
    if (!m_lauf || !control)
        return;
    AufbauZustand &z = *m_lauf;
    // The base spacing is worked out once per run and kept in the run state; later calls only
    // apply the cap and set the margins.
    if (!z.abstandBerechnet) {
        const int32_t f = p.ownerform ? p.ownerform->MultFontFaktor(5, eFontFaktorHeight) : 5;
        // The reference height is at least 1, as it is the divisor below.
        const double h = qMax(1, p.s(1200));
        const double hoehe = p.ownerform ? p.ownerform->height() : h;
        // Below the reference height the spacing shrinks in proportion, above it it grows only
        // with the square root. With f = 5, a form of 0.8 times the reference gives 4, and one of
        // four times the reference gives 10 rather than 20.
        z.Zeilenabstand = hoehe > h ? int32_t(std::nearbyint(f * std::sqrt(hoehe / h)))
                                    : int32_t(std::nearbyint(f * hoehe / h));
        if (p.MinMax() != 0)
            z.Zeilenabstand = int32_t(std::nearbyint(z.Zeilenabstand * 1.1));
        z.abstandBerechnet = true;
    }
    // The cap is written back before the scaled copy is taken, so both stored values describe the
    // same spacing.
    z.Zeilenabstand = qMin(z.Zeilenabstand, p.WertSkal(20));
    z.abstandSkaliert = p.s(z.Zeilenabstand);
    control->setProperty("AlignWithMargins", true);
    p.SetzeRaender(control, 0, z.Zeilenabstand, 0, z.Zeilenabstand);
}

// Decides for the element the walk stands on. The tests run from strongest to weakest: already
// built, build everything, requested chapter, wrong group, closed chapter. The answer depends on
// the group, chapter and parent entries left by earlier elements, so it can differ before and
// after baueStruktur has changed them.
bool TRechtsAufbau::JetztBauen() const
{
    if (!m_lauf)
        return false;
    const AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = p.arr[z.i];
    const auto b = size_t(z.bereich);
    if (r.Erstellt)
        return false;
    // -2 stands for a run without group or chapter limits: whatever is not yet built gets built,
    // contents of closed chapters included.
    if (z.NurGruppe == -2)
        return true;
    // This comes before the test for closed chapters, so the contents of the requested chapter are
    // built even while its record still says "zu". The null test matters: without it, a run with
    // no requested chapter would match wherever no chapter is current.
    if (z.NurKapitel && z.NurKapitel == z.aktKapitel[b])
        return true;
    // aktGruppe holds list index + 1, with 0 for outside any group. NurGruppe 3 therefore matches
    // the value 4, and NurGruppe -1 matches the elements outside groups. In a group that was not
    // asked for, only elements of the middle settings area are held back.
    if (z.aktGruppe[b] != z.NurGruppe + 1)
        return z.aktGruppe[b] == 0 || r.wo != eRechtsCtrlEinstellungenMitte;
    QWidget *eltern = z.Elternpanel[size_t(z.ebene)][b];
    QWidget *kapitel = z.aktKapitel[b];
    // Only fields lying directly in the chapter's own stack can be held back. Panels are built
    // regardless, which lets the button of a closed chapter appear, and so are fields whose parent
    // stack belongs to some other panel.
    if (!kapitel || !eltern || r.Feldtyp == eRechtsCtrlPanel || eltern->parentWidget() != kapitel)
        return true;
    // Tags are list index + 1, so an untagged chapter gives -1 here, fails the range test and
    // counts as open.
    const int32_t k = tagVon(kapitel) - 1;
    return !(k >= 0 && k < p.arr.size() && p.arr[k].Zusatz == QLatin1String("zu"));
}

// --- The run

void TRechtsAufbau::Aufbau(int32_t NurGruppe, QWidget *NurKapitel, bool AlleGruppen)
{
    if (NurKapitel)
        trace(QStringLiteral("RechtsCtrl.Aufbau in (NurKapitel)"));
    else
        trace(QStringLiteral("RechtsCtrl.Aufbau in (NurGruppe:") + QString::number(NurGruppe) +
              QLatin1Char(')'));
    // The helpers share this state, and several use it without a null check, so they may be called
    // only between this line and the reset at the end of the run.
    m_lauf = std::make_unique<AufbauZustand>();
    AufbauZustand &z = *m_lauf;
    z.NurGruppe = NurGruppe;
    z.NurKapitel = NurKapitel;
    z.AlleGruppen = AlleGruppen;
    // The usable width is the inner frame less the left and right margins of both nested panels.
    // It is set only when these three widgets exist.
    if (p.Form_SplitViewRechtsInner && p.Form_PanelRechtsEinstellungen &&
        p.Form_PanelRechtsEinstellungenMitteInner) {
        const QMargins a = p.Form_PanelRechtsEinstellungen->layout()->contentsMargins();
        const QMargins b = p.Form_PanelRechtsEinstellungenMitteInner->layout()->contentsMargins();
        z.Innenbreite =
            p.Form_SplitViewRechtsInner->width() - a.left() - a.right() - b.left() - b.right();
    }
    if (p.Form_ScrollboxRechtsEinstellungenBox)
        p.Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", false);
    // These entries remember the enclosing group per level and area; values from an earlier run
    // would make a group end return to the wrong group.
    for (auto &ebene : p.m_navigation->altigruppe)
        ebene.fill(0);
    p.LastDoppelListboxLinks = nullptr;
    if (NurGruppe < 0 && p.Form_PanelRechtsEinstellungenHeader_P)
        p.Form_PanelRechtsEinstellungenHeader_P->hide(); // main heading, no back arrow
    // 0 means there is no enclosing group to go back to. baueStruktur fills in the value when the
    // walk passes the requested group.
    p.m_navigation->zieltagzurueck = 0;

    // The walk covers the full list even if a single group is wanted, because the current group,
    // chapter and parent stack are known only from the headers passed on the way.
    for (int32_t i = 0; i < p.arr.size(); ++i) {
        TRechtsCtrlRec &r = p.arr[i];
        z.i = i;
        z.ebene = ebeneIndex(r.Ebene);
        // The type is written into the record itself, so it stays a panel after this run.
        if (istStrukturRolle(r.Feldattribut))
            r.Feldtyp = eRechtsCtrlPanel;
        z.bereich = qBound(0, int32_t(r.wo), 6);
        const auto b = size_t(z.bereich);
        QWidget *container = p.BereichsContainer(z.bereich);
        if (!container)
            continue; // the area's frame is not built
        // True at the first element of an area in this run. The base panel for elements outside
        // groups is created once and reused by later runs, while the run's pointers to it must be
        // set anew.
        if (!z.Gruppenpanel[0][b]) {
            z.aktGruppe[b] = 0;
            p.m_navigation->altigruppe[0][b] = 0;
            if (!p.erstgruppe[b])
                p.erstgruppe[b] = neueErstgruppe(container);
            z.Gruppenpanel[0][b] = p.erstgruppe[b];
            z.Elternpanel[0][b] =
                p.erstgruppe[b]->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
        }
        // Cleared for each element, otherwise one that builds nothing would put its own tag on the
        // control of its predecessor.
        z.aktControl = nullptr;
        // A chapter lasts until one of these roles appears. The chapter button is left out on
        // purpose of the rule: it follows its chapter and needs the pointer.
        if (r.Feldattribut == eRechtsCtrlGruppe || r.Feldattribut == eRechtsCtrlEndGruppe ||
            r.Feldattribut == eRechtsCtrlKapitel || r.Feldattribut == eRechtsCtrlAbsatz)
            z.aktKapitel[b] = nullptr;
        // Taken before baueStruktur changes the state. It decides for fields only; the structural
        // branches ask again once they have set their own entries.
        const bool bauen = JetztBauen();
        if (bauen || r.Feldattribut == eRechtsCtrlGruppe)
            trace(QStringLiteral("RechtsCtrl.Aufbau %1 %2 %3")
                      .arg(i)
                      .arg(int(r.Feldtyp))
                      .arg(int(r.Feldattribut)));
        // Panels are handed on even when nothing is to be built, since baueStruktur must still
        // update the group and find existing pages. Fields carry no such state and can be skipped.
        if (r.Feldtyp == eRechtsCtrlPanel)
            baueStruktur(i, container);
        else if (r.Feldtyp != eRechtsCtrlFeldtypNone && bauen)
            baueFeld(i, container);
        // The tag is index + 1, which keeps 0 free for "no element". JetztBauen and baueKapitel
        // lead back from a widget to its record through it.
        if (z.aktControl) {
            HaengeEin(z.aktControl);
            setzeTag(z.aktControl, i + 1);
        }
    }

    if (p.Form_ScrollboxRechtsEinstellungenBox)
        p.Form_ScrollboxRechtsEinstellungenBox->setProperty("AutoScroll", true);
    // From here on JetztBauen answers false, and HaengeEin and SetzeZeilenabstand do nothing until
    // the next run.
    m_lauf.reset();
    trace(QStringLiteral("RechtsCtrl.Aufbau out"));
}

void TRechtsAufbau::platziereImBereich(QWidget *container, QWidget *panel)
{
    panel->setProperty("Platziert", true);
    QWidget *flaeche = container;
    // In a scroll area the panel belongs on the content widget, not on the area itself.
    if (auto *box = qobject_cast<QScrollArea *>(container))
        flaeche = box->widget();
    if (auto *st = qobject_cast<TStackPanel *>(flaeche)) {
        // Before the closing stretch of the scroll box.
        auto *l = static_cast<QBoxLayout *>(st->layout());
        // With three layout items, the last being the stretch, the panel goes in at index 2 and
        // the stretch moves to 3. An empty layout gives index 0. A panel the stack already holds
        // is not inserted a second time.
        if (!st->HatControl(panel)) {
            panel->setParent(st);
            l->insertWidget(qMax(0, l->count() - 1), panel);
        }
    } else {
        panel->setParent(flaeche);
        inSpalte(flaeche, panel);
    }
}

// The stack must stay a direct child of the panel: later lookups search direct children only, and
// JetztBauen recognises a chapter's stack by its parent.
TStackPanel *TRechtsAufbau::neuerStapel(QWidget *panel, bool mouseEnter)
{
    auto *st = new TStackPanel(panel);
    st->setProperty("AlignWithMargins", true);
    // A widget can have only one layout, so an existing one is kept and the stack is added to it.
    if (!panel->layout()) {
        auto *l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    inSpalte(panel, st);
    if (mouseEnter)
        p.verdrahte(st, "OnMouseEnter", QStringLiteral("BereichOnMouseEnter"));
    return st;
}

QWidget *TRechtsAufbau::neueErstgruppe(QWidget *container)
{
    auto *pn = new QWidget(container);
    platziereImBereich(container, pn);
    neuerStapel(pn, true)->setContentsMargins(5, 0, 5, 0);
    return pn;
}

// Uses the group's page rather than the stack opened last, which is HaengeEin's target. Chapters,
// paragraphs and panels thus line up one below the other instead of nesting in the previous one. A
// chapter on level 1 in a group on level 0 finds no page in slot 1 and falls back to slot 0.
void TRechtsAufbau::platziereInGruppenstapel(QWidget *control)
{
    AufbauZustand &z = *m_lauf;
    QWidget *g = z.Gruppenpanel[size_t(z.ebene)][size_t(z.bereich)];
    if (!g)
        g = z.Gruppenpanel[0][size_t(z.bereich)];
    auto *st = g ? g->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The control stays unmarked here, so HaengeEin can still place it if it becomes the current
    // control.
    if (!st)
        return;
    control->setProperty("Platziert", true);
    st->AddControl(control);
}

// --- Structural elements

void TRechtsAufbau::baueStruktur(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    TRechtsCtrlRec &r = p.arr[i];
    const auto e = size_t(z.ebene), b = size_t(z.bereich);
    // The mark goes into both lists. The old list may be shorter, hence the range check.
    auto gebaut = [&] {
        r.Erstellt = true;
        if (i < p.altarr.size())
            p.altarr[i].Erstellt = true;
    };
    // A paragraph or panel built: the next elements go into its stack.
    auto oeffne = [&](QWidget *panel, TStackPanel *st) {
        // Fields on the same level and in the same area now land in this stack until another
        // structural element replaces the entry.
        z.Elternpanel[e][b] = st;
        panel->show();
        z.aktControl = panel;
        gebaut();
    };
    switch (r.Feldattribut) {
    case eRechtsCtrlGruppe: {
        // The enclosing group is saved before the new one takes over. For a group at index 4 on
        // level 1 inside the group at index 1, slot 1 keeps 2 and the current group becomes 5; the
        // end element on level 1 restores 2. Start and end must therefore carry the same level.
        p.m_navigation->altigruppe[e][b] = z.aktGruppe[b];
        z.aktGruppe[b] = i + 1;
        if (z.NurGruppe == i)
            p.m_navigation->zieltagzurueck = p.m_navigation->altigruppe[e][b];
        // A page is created only for the requested group or when all groups are wanted. The group
        // state above is updated in either case.
        if (!r.Erstellt && (z.NurGruppe == i || z.AlleGruppen)) {
            auto *seite = new QWidget(container);
            seite->setObjectName(QStringLiteral("Gruppenseite"));
            platziereImBereich(container, seite);
            p.setzeLayoutSchrift(seite);
            SetzeZeilenabstand(seite);
            TStackPanel *st = neuerStapel(seite, true);
            st->setContentsMargins(5, 0, 5, 0);
            setzeTag(seite, i + 1);
            z.Gruppenpanel[e][b] = seite;
            z.Elternpanel[e][b] = st;
            // Registers the page under its list index so that a later run can find it through
            // FindeGruppenPanel.
            p.MerkeGruppenPanel(seite, i, z.bereich);
            seite->show();
            gebaut();
        } else if (r.Erstellt) {
            // The page dates from an earlier run. Making it the target again lets elements that
            // are built only now join it. If it is not found, the null entries send controls to
            // level 0.
            QWidget *seite = p.FindeGruppenPanel(i, z.bereich);
            z.Gruppenpanel[e][b] = seite;
            z.Elternpanel[e][b] =
                seite ? seite->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly)
                      : nullptr;
        }
        break;
    }
    case eRechtsCtrlEndGruppe:
        z.aktGruppe[b] = p.m_navigation->altigruppe[e][b];
        gebaut();
        break;
    case eRechtsCtrlGruppeBtn:
        // When all groups are wanted, the buttons are built even where JetztBauen would refuse
        // them because another group is current.
        if ((z.AlleGruppen && !r.Erstellt) || JetztBauen()) {
            baueGruppenSchalter(i);
            gebaut();
        }
        break;
    case eRechtsCtrlKapitel:
        baueKapitel(i, container);
        break;
    case eRechtsCtrlKapitelBtn:
        // Without a current chapter there is no place for the button. It is then not marked as
        // built, so a later run can try again.
        if (JetztBauen() && z.aktKapitel[b]) {
            baueKapitelSchalter(i);
            gebaut();
        }
        break;
    case eRechtsCtrlAbsatz: {
        if (!JetztBauen())
            break;
        // Zusatz "1" selects the emphasised paragraph with list-item pattern, hover handlers and
        // wider margins; other values give the plain one.
        const bool betont = r.Zusatz == QLatin1String("1");
        const bool themen = oLayoutBasis().UseThemes();
        auto *absatz = neuesControl<TqvPaintPanel>(container);
        absatz->setObjectName(QStringLiteral("Absatz"));
        platziereInGruppenstapel(absatz);
        p.setzeLayoutSchrift(absatz);
        if (themen)
            absatz->setProperty("Color",
                                farbe(0x02FBFBF9, betont ? "Button" : "Panel", "Hintergrund"));
        SetzeZeilenabstand(absatz);
        if (betont) {
            absatz->SetMuster(ePaintPListItem);
            absatz->SetListItemAktivFarbe(p.farbnr, true);
            p.verdrahte(absatz, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
            p.verdrahte(absatz, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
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
        oeffne(absatz, st);
        break;
    }
    // Takes the remaining elements of type panel: a plain container without pattern or hover
    // handlers that collects the fields after it.
    default: {
        if (!JetztBauen())
            break;
        auto *panel = neuesControl<QWidget>(container);
        panel->setObjectName(QStringLiteral("Panel"));
        platziereInGruppenstapel(panel);
        p.setzeLayoutSchrift(panel);
        TStackPanel *st = neuerStapel(panel, false);
        st->setContentsMargins(5, 0, 5, 0);
        oeffne(panel, st);
        break;
    }
    }
}

// The extra field of a group or chapter button: the number in characters 2 and 3 of Zusatz.
void TRechtsAufbau::baueZusatzfeld(int32_t i, QWidget *panel, QWidget *container)
{
    const TRechtsCtrlRec &r = p.arr[i];
    bool ok = false;
    // For Zusatz "E12Tip" the number is 12 and the text from character 4 on, "Tip", becomes the
    // tooltip of a checkbox. An empty Zusatz, or the plain "1" of a bold group button, yields no
    // number and so no field.
    const int32_t nr = r.Zusatz.mid(1, 2).trimmed().toInt(&ok);
    if (!ok || (nr != eRechtsCtrlCheckbox && nr != eRechtsCtrlSwitch))
        return;
    QWidget *feld = nullptr;
    if (nr == eRechtsCtrlCheckbox) {
        auto *cb = new QCheckBox(panel);
        cb->setObjectName(QStringLiteral("Zusatzfeld"));
        cb->setFixedWidth(p.WertSkal(p.SkalWert(panel, 15)));
        p.SetzeRaender(cb, 0, 13, 20, 7);
        cb->setToolTip(r.Zusatz.mid(3));
        feld = cb;
    } else {
        auto *sw = new TToggleSwitch(panel);
        sw->setObjectName(QStringLiteral("Zusatzfeld"));
        sw->ThumbWidth = p.SkalWert(panel, 20);
        sw->SwitchWidth = p.SkalWert(panel, 37);
        sw->SwitchHeight = p.SkalWert(panel, oWinskal().vergroessert(p.ownerform) ? 19 : 20);
        sw->StateCaptionOff.clear();
        sw->StateCaptionOn = QStringLiteral("Ein");
        sw->TextRechts = false; // left-justified
        sw->setFixedWidth(p.WertSkal(p.SkalWert(panel, 60)));
        p.SetzeRaender(sw, 0, 10, 28, 10);
        feld = sw;
    }
    Q_UNUSED(container);
    gruenerStil(feld);
    p.setzeLayoutSchrift(feld);
    feld->setProperty("Align", QStringLiteral("alRight"));
    // The field gets the record's own click handler, while the button around it opens the group or
    // chapter. It carries the same tag as the button, so both lead to the same record.
    p.verbinde(feld, "OnClick", r.OnClick);
    setzeTag(feld, i + 1);
    if (auto *l = qobject_cast<QBoxLayout *>(panel->layout()))
        l->addWidget(feld);
}

void TRechtsAufbau::baueBild(int32_t i, const QString &name, QWidget *panel, bool gruppe)
{
    QWidget *bild = nullptr;
    // The name alone decides the kind of image: if "svg" occurs anywhere in it, the SVG widget is
    // used, otherwise the virtual image.
    if (name.contains(QLatin1String("svg"))) {
        auto *svg = new TSVGImage(panel);
        svg->setObjectName(name);
        p.SetzeRaender(svg, 15, 0, 0, 0);
        p.SVGBildGroesse(svg);
        bild = svg;
    } else {
        auto *v = new TVirtualImage(panel);
        v->ImageWidth = p.WertSkal(p.SkalWert(panel, 36));
        v->ImageHeight = p.WertSkal(p.SkalWert(panel, 26));
        v->SetImageName(name);
        v->setFixedWidth(p.WertSkal(p.SkalWert(panel, 40)));
        p.SetzeRaender(v, oLayoutBasis().UseThemes() ? 35 : 15, 0, 0, 0);
        bild = v;
    }
    // The picture covers part of the button and must react like it. The handlers are taken from
    // the panel, so the panel has to be wired before this call.
    if (gruppe)
        p.verdrahteWie(bild, panel);
    else {
        p.verdrahte(bild, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
        for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
            p.verdrahte(bild, e, panel->property(e).toString());
    }
    setzeTag(bild, i + 1);
    // Position 0 puts the picture at the far left, whatever the row already holds.
    if (auto *l = qobject_cast<QBoxLayout *>(panel->layout()))
        l->insertWidget(0, bild);
}

// Height, pattern and colours of a group or chapter button.
void TRechtsAufbau::schalterAussehen(TqvPaintPanel *btn)
{
    btn->setFixedHeight(p.WertSkal(p.s(55, eFontFaktorHeight)));
    btn->SetMuster(ePaintPListItem);
    btn->SetListItemAktivFarbe(p.farbnr, false);
    // The text colour is derived from this background, so the two must be changed together.
    const uint32_t hg = farbe(0x02FBFBF9, "Button", "Hintergrund");
    btn->setProperty("Color", hg);
    QPalette pal = btn->palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(hg)));
    btn->setPalette(pal);
}

void TRechtsAufbau::baueGruppenSchalter(int32_t i)
{
    const TRechtsCtrlRec &r = p.arr[i];
    AufbauZustand &z = *m_lauf;
    QWidget *container = p.BereichsContainer(z.bereich);
    auto *btn = neuesControl<TGruppeBtnPanel>(container);
    btn->setObjectName(QStringLiteral("GruppeBtn"));
    platziereInGruppenstapel(btn);
    btn->setProperty("Caption", r.Caption);
    p.verdrahte(btn, "OnClick", QStringLiteral("GruppenSchalterOnClick"));
    p.verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
    p.verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
    p.verdrahte(btn, "OnResize", QStringLiteral("GruppeBtnPanelOnResize"));
    p.setzeLayoutSchrift(btn);
    SetzeZeilenabstand(btn);
    schalterAussehen(btn);
    QFont f = btn->font();
    f.setBold(r.Zusatz == QLatin1String("1"));
    btn->setFont(f);
    auto *reihe = new QHBoxLayout(btn);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    auto *innen = new TqvPaintPanel(btn);
    innen->setObjectName(QStringLiteral("GruppeBtnInnen"));
    innen->setContentsMargins(3, 3, 3, 3);
    // Copies the pattern from the button, so schalterAussehen must have run before.
    innen->SetMuster(btn->Muster());
    innen->SetListItemAktivFarbe(p.farbnr, false);
    innen->RundungOhneRahmen = true;
    // The inner panel covers most of the button and would receive its mouse events, so it gets the
    // same handlers; caption, arrow and picture are wired for the same reason.
    p.verdrahteWie(innen, btn);
    auto *innenReihe = new QHBoxLayout(innen);
    innenReihe->setContentsMargins(0, 0, 0, 0);
    innenReihe->setSpacing(0);
    reihe->addWidget(innen, 1);

    // The order of calls sets the order in the row: the inner panel is in already, the extra field
    // is appended behind it, the picture goes to the front and the arrow comes last.
    baueZusatzfeld(i, btn, container);
    if (!r.Imagename_inaktiv.isEmpty())
        baueBild(i, r.Imagename_inaktiv, btn, true);

    auto *pfeil = new TqvVirtButton(btn);
    pfeil->setObjectName(QStringLiteral("Pfeil"));
    // The second argument is a zoom factor taken from scaling the number 10: a result of 15 gives
    // 1.5.
    pfeil->SetImageName(QStringLiteral("pfeil_nav_rechts_dgrau"), p.WertSkal(p.s(10)) / 10.0);
    p.verdrahteWie(pfeil, btn);
    pfeil->setFixedWidth(p.SkalWert(btn, 40));
    p.SetzeRaender(pfeil, 0, 5, 15, 5);
    reihe->addWidget(pfeil); // rightmost

    auto *label = new TVarLabel(r.Caption, innen);
    label->setObjectName(QStringLiteral("Caption"));
    p.SetzeRaender(label, 15, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    p.verdrahteWie(label, btn);
    p.setzeLayoutSchrift(label);
    innenReihe->addWidget(label, 1);
    // Needs the label named "Caption" to be a direct child of the inner panel and in its layout
    // already, as it is found by that name and rearranged there.
    baueCaptionMarkup(i, btn, innen, true, {});
    btn->show();
    // Hands the button to Aufbau, which sets its tag; the placing above keeps it from being moved.
    z.aktControl = btn;
}

void TRechtsAufbau::baueKapitel(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    TRechtsCtrlRec &r = p.arr[i];
    const auto e = size_t(z.ebene), b = size_t(z.bereich);
    // A chapter that is not built now may exist from an earlier run. It is found by its tag and
    // made current again, so its button and contents can still be added. Without this, a run for
    // one chapter would never match NurKapitel.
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
    // A plain widget paints its palette background only with this switch on; the colour set below
    // would otherwise not show.
    kapitel->setAutoFillBackground(true);
    QPalette pal = kapitel->palette();
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(hg));
    kapitel->setPalette(pal);
    SetzeZeilenabstand(kapitel);
    p.setzeLayoutSchrift(kapitel);
    setzeTag(kapitel, i + 1);
    z.aktKapitel[b] = kapitel;
    TStackPanel *st = neuerStapel(kapitel, false);
    st->setProperty("Color", hg);
    st->setContentsMargins(15, 15, 15, 15);
    p.verdrahte(st, "OnResize", QStringLiteral("KapitelInhaltOnResize"));
    z.Elternpanel[e][b] = st;
    // Chapters go into the same register as group pages, under their own list index.
    p.MerkeGruppenPanel(kapitel, i, z.bereich);
    kapitel->show();
    z.aktControl = kapitel;
    r.Erstellt = true;
    if (i < p.altarr.size())
        p.altarr[i].Erstellt = true;
}

void TRechtsAufbau::baueKapitelSchalter(int32_t i)
{
    AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = p.arr[i];
    QWidget *container = p.BereichsContainer(z.bereich);
    QWidget *kapitel = z.aktKapitel[size_t(z.bereich)];
    // The chapter's record must stand directly before its button in the list: picture and open or
    // closed state are read from it. The index cannot be negative, since a current chapter means
    // an earlier element was passed.
    const TRechtsCtrlRec &kap = p.arr[i - 1];
    auto *btn = neuesControl<TKapitelBtnPanel>(container);
    btn->setObjectName(QStringLiteral("KapitelBtn"));
    // The button is not handed to Aufbau as the current control, so it sets its own tag and its
    // placed mark here.
    setzeTag(btn, i + 1);
    btn->setProperty("Platziert", true);
    btn->setParent(kapitel);
    // Above the chapter's contents.
    static_cast<QBoxLayout *>(kapitel->layout())->insertWidget(0, btn);
    p.verdrahte(btn, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    p.verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnter"));
    p.verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeave"));
    p.setzeLayoutSchrift(btn);
    SetzeZeilenabstand(btn);
    // Must follow SetzeZeilenabstand, which switches this property on.
    btn->setProperty("AlignWithMargins", false);
    schalterAussehen(btn);
    auto *reihe = new QHBoxLayout(btn);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    auto *pfeil = new TqvVirtButton(btn);
    pfeil->setObjectName(QStringLiteral("Pfeil"));
    pfeil->setFixedWidth(p.s(40));
    p.SetzeRaender(pfeil, 0, 5, 15, 5);
    baueZusatzfeld(i, btn, container);
    // With a picture the button drops its pattern and margins and takes other hover handlers. This
    // has to come before picture, arrow and caption are wired, because they copy the button's
    // handlers as they are at that moment.
    if (!kap.Imagename_inaktiv.isEmpty()) {
        btn->SetMuster(ePaintPNone);
        p.verdrahte(btn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        p.verdrahte(btn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        p.SetzeRaender(btn, 0, 0, 0, 0);
        p.SetzeRaender(kapitel, 0, 0, 0, 0);
        baueBild(i, kap.Imagename_inaktiv, btn, false);
    }
    // Only the exact value "zu" means closed; an empty Zusatz counts as open.
    const bool offen = kap.Zusatz != QLatin1String("zu");
    // In the bottom area the arrows are reversed: an open chapter points down there and up
    // elsewhere.
    const bool unten = r.wo == eRechtsCtrlEinstellungenUnten;
    QString bild;
    if (offen)
        bild = unten ? QStringLiteral("pfeil_nav_unten_dgrau")
                     : QStringLiteral("pfeil_nav_oben_dgrau");
    else if (!r.Zusatz.startsWith(QLatin1Char('E')))
        bild = unten ? QStringLiteral("pfeil_nav_oben_dgrau")
                     : QStringLiteral("pfeil_nav_unten_dgrau");
    else {
        // A closed chapter whose button has a Zusatz beginning with "E" shows a gear instead of an
        // arrow, in light grey for the two numbers that also give it an extra field.
        const int32_t nr = r.Zusatz.mid(1, 2).trimmed().toInt();
        bild = nr == eRechtsCtrlCheckbox || nr == eRechtsCtrlSwitch
                   ? QStringLiteral("Zahnrad_hellgrau")
                   : QStringLiteral("Zahnrad_mittelgrau");
    }
    pfeil->SetImageName(bild, p.WertSkal(p.s(10)) / 10.0);
    p.verdrahte(pfeil, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
        p.verdrahte(pfeil, e, btn->property(e).toString());

    auto *label = new TVarLabel(r.Caption, btn);
    label->setObjectName(QStringLiteral("Caption"));
    p.SetzeRaender(label, 15, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const char *e : {"OnMouseEnter", "OnMouseLeave"})
        p.verdrahte(label, e, btn->property(e).toString());
    p.verdrahte(label, "OnClick", QStringLiteral("KapitelSchalterOnClick"));
    p.setzeLayoutSchrift(label);
    // Picture, caption, extra field, arrow from left to right.
    const int nachBild = kap.Imagename_inaktiv.isEmpty() ? 0 : 1;
    // The extra field may already be in the row. With picture and switch present, inserting at 1
    // gives picture, caption, switch, and the arrow is then appended.
    reihe->insertWidget(nachBild, label, 1);
    reihe->addWidget(pfeil);
    baueCaptionMarkup(i, btn, btn, false, {});
    btn->show();
}

// A caption with one part between "<b>" and "</b>": up to three labels.
void TRechtsAufbau::baueCaptionMarkup(int32_t i, QWidget *panel, QWidget *labelParent,
                                             bool gruppe, const TNotifyEvent &)
{
    // For "Band: <b>20m</b> aktiv" the tag is at 6 and its end at 12, which gives "Band:", "20m"
    // and "aktiv". A caption without the opening tag keeps its single label unchanged.
    const QString caption = p.arr[i].Caption;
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
    // Without a closing tag the rest of the caption is bold and nothing follows it.
    const int e = caption.indexOf(QLatin1String("</b>"), a);
    const QString vor = caption.left(a).trimmed();
    const QString fett = (e < 0 ? caption.mid(a + 3) : caption.mid(a + 3, e - a - 3)).trimmed();
    const QString nach = e < 0 ? QString() : caption.mid(e + 4).trimmed();
    // Only a group button whose caption starts with the tag gets the two-line form, title above
    // description.
    const bool obenTitel = gruppe && a == 0;
    const uint32_t text0 = farbe(0, "Panel", "Text");
    const QString layoutFont = layout().FontName;
    const bool semibold =
        layoutFont == QLatin1String("Segoe UI") || layoutFont == QLatin1String("Arial");

    // The family changes to the semibold face only if the layout font is one of the two named
    // above; other fonts are just set bold. In a chapter button without the grey flag, the label
    // keeps the normal text colour.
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
        setzeSchriftfarbe(l, c);
    };
    auto grauText = [](const QString &t) {
        return t == QLatin1String("eingestellt:") || t == QLatin1String("nicht eingestellt:");
    };

    label->setText(vor);
    label->setProperty("Align", QStringLiteral("alLeft"));
    TVarLabel *letztes = label;
    // With no text before the bold part, the existing label itself carries the bold text, so no
    // empty label stays in the row.
    if (vor.isEmpty()) {
        QString t = fett;
        QFont f = label->font();
        f.setBold(true);
        if (obenTitel) {
            t.remove(QLatin1Char(':'));
            label->setProperty("Align", QStringLiteral("alTop"));
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            f.setPointSize(qMax(1, p.SchriftSkal(1.1)));
            p.SetzeRaender(label, 15, 8, 0, 0);
        }
        label->setFont(f);
        label->setText(t);
        betonen(label, !gruppe && grauText(t));
        if (!obenTitel) {
            // The rectangle serves only as a carrier for four margins. The bottom margin is set to
            // the top one, which keeps the text vertically centred.
            const QRect m = label->property("Raender").toRect();
            p.SetzeRaender(label, m.x(), m.y(), m.width(), m.y());
        }
    }
    if (a > 0) {
        auto *zwei = new TVarLabel(fett, labelParent);
        zwei->setObjectName(QStringLiteral("CaptionFett"));
        p.SetzeRaender(zwei, 5, 0, 0, 0);
        zwei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p.verdrahteWie(zwei, panel);
        QFont f = zwei->font();
        if (!layoutFont.isEmpty())
            f.setFamily(layoutFont);
        f.setBold(true);
        zwei->setFont(f);
        betonen(zwei, !gruppe);
        // Inserting right behind the previous label, rather than appending, keeps extra field and
        // arrow to the right of the text.
        box->insertWidget(box->indexOf(letztes) + 1, zwei);
        letztes = zwei;
    }
    if (!nach.isEmpty()) {
        auto *drei = new TVarLabel(nach, labelParent);
        drei->setObjectName(QStringLiteral("CaptionNach"));
        drei->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        p.verdrahteWie(drei, panel);
        p.setzeLayoutSchrift(drei);
        if (obenTitel) {
            // Title above, description below.
            p.SetzeRaender(drei, 15, 0, 0, 4);
            QFont f = drei->font();
            f.setPointSize(qMax(1, p.SchriftSkal(0.9)));
            drei->setFont(f);
            auto *spalte = new QVBoxLayout;
            spalte->setSpacing(0);
            // The position is read before the label leaves the row, so the column with title and
            // description takes exactly its place.
            const int pos = box->indexOf(label);
            box->removeWidget(label);
            spalte->addWidget(label);
            spalte->addWidget(drei, 1);
            box->insertLayout(pos, spalte, 1);
        } else {
            p.SetzeRaender(drei, 5, 0, 0, 0);
            box->insertWidget(box->indexOf(letztes) + 1, drei);
        }
        letztes = drei;
    }
    // The caller added the first label with stretch 1. It is reset so that only the last label
    // takes the spare width and wraps. In the two-line form the labels sit in the column, not
    // directly in this row, so these calls have no effect and the stretch given to the column
    // applies.
    for (auto *l : {label, letztes})
        box->setStretchFactor(l, 0);
    letztes->setProperty("Align", QStringLiteral("alClient"));
    letztes->setWordWrap(true);
    box->setStretchFactor(letztes, 1);
}
