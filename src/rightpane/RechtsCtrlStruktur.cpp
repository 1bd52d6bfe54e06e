// Structure dump of the pane: one trace line per control with its element role, class, name,
// tag, visibility, bounds, alignment and a few class-specific properties.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsLayout.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

using namespace qdrechts::intern;

namespace {

// The blanks outside the quotes belong to the result, so callers append it to a trace line without
// a separator of their own.
QString eingeschlossen(const QString &t)
{
    return QStringLiteral(" \"") + t + QStringLiteral("\" ");
}

// Each word carries its leading blank and the default is an empty string, so the caller can append
// the result unconditionally and a role without a word leaves no gap in the line.
const char *rollenWort(enumRechtsCtrlFeldAttribut a)
{
    switch (a) {
    case eRechtsCtrlGruppe:
        return " Gruppe";
    case eRechtsCtrlGruppeBtn:
        return " GruppeBtn";
    case eRechtsCtrlEndGruppe:
        return " EndGruppe";
    case eRechtsCtrlKapitel:
        return " Kapitel";
    case eRechtsCtrlKapitelBtn:
        return " KapitelBtn";
    case eRechtsCtrlUeberschrift:
        return " Überschrift";
    case eRechtsCtrlInternLink:
        return " InternLink";
    case eRechtsCtrlAbsatz:
        return " Absatz";
    case eRechtsCtrlBedeutend:
        return " Bedeutend";
    case eRechtsCtrlAnmerkung:
        return " Anmerkung";
    case eRechtsCtrlGruppeLink:
        return " GruppeLink";
    default:
        return "";
    }
}

// One table row: the property value to look for and the text to print for it. Both are read as
// Latin-1, so entries have to stay within that range.
struct Kuerzel
{
    const char *wert, *kurz;
};

// The short form of a property's value by a table; `sonst` for a value not in it.
QString kuerzel(const QWidget *w, const char *name, std::initializer_list<Kuerzel> tabelle,
                const char *sonst)
{
    // A property that was never set reads as an empty string. It matches no row of the tables used
    // here and so ends up at `sonst`, just like an unknown value.
    const QString v = w->property(name).toString();
    for (const Kuerzel &k : tabelle)
        if (v == QLatin1String(k.wert))
            return QString::fromLatin1(k.kurz);
    return QString::fromLatin1(sonst);
}

// A missing or unknown alignment prints " N", while alCustom is listed with an empty short form
// and prints nothing. The two cases therefore stay distinguishable in the trace.
QString ausrichtung(const QWidget *w)
{
    return kuerzel(w, "Align",
                   {{"alTop", " T"},
                    {"alLeft", " L"},
                    {"alBottom", " B"},
                    {"alRight", " R"},
                    {"alClient", " C"},
                    {"alCustom", ""}},
                   " N");
}

// Qt sets WA_SetFont once a font has been assigned to the widget itself; without it the font is
// inherited and " PF" is printed. The point size reads -1 for a font that was set in pixels.
QString schriftTeil(const QWidget *w)
{
    return w->testAttribute(Qt::WA_SetFont)
               ? QStringLiteral(" FS:") + QString::number(w->font().pointSize())
               : QStringLiteral(" PF");
}

// `vorgabe` counts only when the property is missing; an explicit false is kept. Callers pass the
// default of the control kind: false for panels and toggle switches, true for labels.
bool autoGroesse(const QWidget *w, bool vorgabe)
{
    const QVariant v = w->property("AutoSize");
    return v.isValid() ? v.toBool() : vorgabe;
}

bool istPanel(const QWidget *w)
{
    // A plain QWidget counts as a panel too. That needs the comparison of meta objects, because a
    // qobject_cast to QWidget would succeed for every control, labels and buttons included.
    return qobject_cast<const TqvRandPanel *>(w) || w->metaObject() == &QWidget::staticMetaObject ||
           qobject_cast<const TKapitelPanel *>(w) ||
           qobject_cast<const TFensteraufteilungPanel *>(w) ||
           qobject_cast<const TCategoryPanel *>(w);
}

// `standard` is the text for a child without a known position. The caller passes a different one
// per axis, " Svd" or " Shd", since the short forms themselves do not tell the axes apart.
QString positionierung(const QWidget *w, const char *name, const char *standard)
{
    return kuerzel(w, name,
                   {{"top", " St"},
                    {"bottom", " Sb"},
                    {"left", " Sl"},
                    {"right", " Sr"},
                    {"center", " Sc"},
                    {"fill", " Sf"}},
                   standard);
}

// Controls whose inner parts are the toolkit's own, not the pane's.
bool mitKindern(const QWidget *w)
{
    // A QScrollArea is a QAbstractScrollArea as well, so the recursion prints a nested scroll area
    // but does not descend into it. To dump its content, the scroll area has to be handed in as
    // the starting widget.
    return !(qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
             qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
             qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLabel *>(w));
}

// For a scroll area the content widget is returned instead of the direct children, which would be
// the viewport and the scroll bar containers. An area without content gives an empty list.
QList<QWidget *> kinderVon(QWidget *w)
{
    if (auto *sa = qobject_cast<QScrollArea *>(w))
        return sa->widget() ? QList<QWidget *>{sa->widget()} : QList<QWidget *>();
    QList<QWidget *> r;
    // Dialogs and popups can have a pane widget as parent without lying inside it, so windows are
    // left out. The position in this filtered list becomes the number in the trace path.
    for (QWidget *k : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!k->isWindow())
            r << k;
    return r;
}

} // namespace

// Writes the heading and starts the recursion with an empty path. The widget c gets no line
// itself, only what is below it; for null the heading stands alone.
void TRechtsCtrlInterface::Struktur(QWidget *c)
{
    trace(QStringLiteral("TRechtsCtrlBasis.Struktur "));
    if (c)
        struktur(c, QString());
}

// Writes a line for each child of P and descends right after it, so a parent's line comes directly
// before those of its children. x is the path of P including indentation: the third child of the
// first control appears as ".0   .2".
void TRechtsCtrlInterface::struktur(QWidget *P, const QString &x)
{
    // The table is filled anew on each call because it holds the current values of the member
    // pointers. m_layout is dereferenced here and must exist by then, whereas null entries are
    // tolerated and skipped in the name lookup below.
    const std::pair<const QWidget *, const char *> fest[] = {
        {Form_LabelRechtsEinAusInfo, "Form_LabelRechtsEinAusInfo"},
        {Form_BtnRechtsEinAus_, "Form_BtnRechtsEinAus_"},
        {Form_ImgRechtsEinAus, "Form_ImgRechtsEinAus"},
        {Form_PanelRechtsEinAusZusatz, "Form_PanelRechtsEinAusZusatz"},
        {Form_SplitViewRechts, "Form_SplitViewRechts"},
        {Form_SplitViewRechtsInner, "Form_SplitViewRechtsInner"},
        {Form_PanelBtnRechts, "Form_PanelBtnRechts"},
        {Form_PanelRechtsEinstellungen, "Form_PanelRechtsEinstellungen"},
        {Form_PanelRechtsEinstellungenOben, "Form_PanelRechtsEinstellungenOben"},
        {Form_PanelRechtsEinstellungenObenInner, "Form_PanelRechtsEinstellungenObenInner"},
        {Form_PanelRechtsEinstellungenMitte, "Form_PanelRechtsEinstellungenMitte"},
        {Form_PanelRechtsEinstellungenMitteInner, "Form_PanelRechtsEinstellungenMitteInner"},
        {Form_PanelRechtsEinstellungenUnten, "Form_PanelRechtsEinstellungenUnten"},
        {Form_PanelRechtsEinstellungenUntenInner, "Form_PanelRechtsEinstellungenUntenInner"},
        {Form_PanelRechtsEinstellungenHeader, "Form_PanelRechtsEinstellungenHeader"},
        {Form_PanelRechtsEinstellungenHeader_VirtButton,
         "Form_PanelRechtsEinstellungenHeader_VirtButton"},
        {Form_PanelRechtsEinstellungenHeader_P, "Form_PanelRechtsEinstellungenHeader_P"},
        {Form_PanelRechtsEinstellungenHeader_L, "Form_PanelRechtsEinstellungenHeader_L"},
        {Form_ScrollboxRechtsEinstellungenBox, "Form_ScrollboxRechtsEinstellungenBox"},
        {Form_PanelRechtsHilfe, "Form_PanelRechtsHilfe"},
        {Form_PanelRechtsHilfeOben, "Form_PanelRechtsHilfeOben"},
        {Form_PanelRechtsHilfeObenInner, "Form_PanelRechtsHilfeObenInner"},
        {Form_PanelRechtsHilfeUnten, "Form_PanelRechtsHilfeUnten"},
        {Form_PanelRechtsHilfeUntenInner, "Form_PanelRechtsHilfeUntenInner"},
        {Form_qvwebbrowRechtsHilfe, "Form_qvwebbrowRechtsHilfe"},
        {Form_PanelRechtsInfos, "Form_PanelRechtsInfos"},
        {Form_PanelRechtsInfosOben, "Form_PanelRechtsInfosOben"},
        {Form_PanelRechtsInfosObenInner, "Form_PanelRechtsInfosObenInner"},
        {Form_PanelRechtsInfosUnten, "Form_PanelRechtsInfosUnten"},
        {Form_PanelRechtsInfosUntenInner, "Form_PanelRechtsInfosUntenInner"},
        {Form_qvWebbrowRechtsInfos, "Form_qvWebbrowRechtsInfos"},
        {Form_EinstellungenUeberschrift.data(), "Form_EinstellungenUeberschrift"},
        {Form_PanelBtnRechtsBalkenEinstellungen, "Form_PanelBtnRechtsBalkenEinstellungen"},
        {Form_PanelBtnRechtsBalkenHilfe, "Form_PanelBtnRechtsBalkenHilfe"},
        {Form_PanelBtnRechtsBalkenInfos, "Form_PanelBtnRechtsBalkenInfos"},
        {Form_PanelDummy, "Form_PanelDummy"},
        {Form_PanelInfoTextHint, "Form_PanelInfoTextHint"},
        {Form_LabelInfoTextHint, "Form_LabelInfoTextHint"},
        {Form_ShapeInfoTextHint, "Form_ShapeInfoTextHint"},
        {m_layout->dummyLabelEl, "dummyLabelEl"},
        {m_layout->dummyLabelZH, "dummyLabelZH"},
    };
    const QList<QWidget *> kinder = kinderVon(P);
    for (qsizetype i = 0; i < kinder.size(); ++i) {
        QWidget *C = kinder[i];
        const int32_t tag = tagVon(C);
        // Tags count from 1 while arr counts from 0, so tag 1 belongs to arr[0]. A tag beyond the
        // end is still printed as a number, but no element data may be read for it.
        const bool element = tag >= 1 && tag <= arr.size();
        QString z = x + QLatin1Char('.') + QString::number(i);
        // The role words are the one part that needs UTF-8, because of the umlaut in "
        // Überschrift".
        if (element)
            z += QString::fromUtf8(rollenWort(arr[tag - 1].Feldattribut));
        z += QLatin1Char(' ') + QString::fromLatin1(C->metaObject()->className()) +
             QLatin1Char(' ') + C->objectName() + QLatin1Char(' ') + QString::number(tag);
        // isHidden() reports the widget's own state. A control that is merely inside a hidden
        // parent still prints v+, which isVisible() would not show.
        z += C->isHidden() ? QStringLiteral(" v-") : QStringLiteral(" v+");
        const bool mitRand = C->property("AlignWithMargins").toBool();
        // The QRect is only a carrier for four margins: its width() is the right margin and its
        // height() the bottom one, not an extent.
        const QRect m = C->property("Raender").toRect(); // left, top, right, bottom
        z += QStringLiteral(" Bounds:") + QString::number(C->x()) + QLatin1Char('.') +
             QString::number(C->y()) + QLatin1Char('.') + QString::number(C->width());
        // The bracket gives the space taken including margins. A width of 100 with margins 3 left
        // and 5 right prints "100(108)"; the height below follows the same pattern with top and
        // bottom.
        if (mitRand)
            z += QLatin1Char('(') + QString::number(C->width() + m.x() + m.width()) +
                 QLatin1Char(')');
        z += QLatin1Char('.') + QString::number(C->height());
        if (mitRand)
            z += QLatin1Char('(') + QString::number(C->height() + m.y() + m.height()) +
                 QLatin1Char(')');
        z += ausrichtung(C);

        // Keeps these two image classes out of the label branch below even if they are labels by
        // inheritance; they would otherwise print a label text and font.
        const bool bild = qobject_cast<TVirtualImage *>(C) || qobject_cast<TImage *>(C);
        if (istPanel(C)) {
            z += eingeschlossen(panelText(C));
            if (autoGroesse(C, false))
                z += QStringLiteral(" a");
            z += schriftTeil(C);
        }
        if (auto *l = qobject_cast<QLabel *>(C); l && !bild) {
            z += eingeschlossen(l->text());
            if (autoGroesse(C, true))
                z += QStringLiteral(" a");
            z += schriftTeil(C);
        }
        // The toggle switch is left out here because it has a branch of its own further down that
        // prints its measures instead of text and font.
        if (auto *b = qobject_cast<QAbstractButton *>(C); b && !qobject_cast<TToggleSwitch *>(C))
            z += eingeschlossen(b->text()) + schriftTeil(C);
        if (auto *v = qobject_cast<TVarLabel *>(C)) {
            z += eingeschlossen(v->text());
            if (autoGroesse(C, true))
                z += QStringLiteral(" a");
        }
        if (auto *v = qobject_cast<TVirtualImage *>(C)) {
            z += eingeschlossen(v->ImageName);
            if (C->property("Center").toBool())
                z += QStringLiteral(" c");
        }
        if (qobject_cast<TSVGImage *>(C)) {
            z += eingeschlossen(C->property("FileName").toString());
            if (C->property("Center").toBool())
                z += QStringLiteral(" c");
        }
        // The test is on the parent P, not on C: the positioning properties sit on the child but
        // are printed only when a stack panel holds it.
        if (qobject_cast<TStackPanel *>(P)) {
            z += positionierung(C, "VerticalPositioning", " Svd");
            z += positionierung(C, "HorizontalPositioning", " Shd");
        }
        // Prints the number of columns, then each column value followed by a slash. Two columns of
        // 50 give " GC:2(50/50/)".
        if (auto *g = qobject_cast<TGridZeilePanel *>(C)) {
            z += QStringLiteral(" GC:") + QString::number(g->Spalten().size()) + QLatin1Char('(');
            for (const TGridZeilePanel::Spalte &s : g->Spalten())
                z += QString::number(s.wert) + QLatin1Char('/');
            z += QLatin1Char(')');
        }
        if (auto *t = qobject_cast<TToggleSwitch *>(C)) {
            if (autoGroesse(C, false))
                z += QStringLiteral(" a");
            z += QStringLiteral(" (TW:%1,SW:%2,SH:%3)")
                     .arg(t->ThumbWidth)
                     .arg(t->SwitchWidth)
                     .arg(t->SwitchHeight);
        }
        // Type and role as raw enum numbers, which also covers roles that rollenWort has no word
        // for. A positive tag outside arr prints {0 0}, an untagged control nothing.
        if (tag > 0) {
            const int32_t typ = element ? int32_t(arr[tag - 1].Feldtyp) : 0;
            const int32_t rolle = element ? int32_t(arr[tag - 1].Feldattribut) : 0;
            z += QStringLiteral(" {%1 %2}").arg(typ).arg(rolle);
        }
        QString name = C->objectName();
        // The member name replaces the object name at the end of the line, so a fixed control can
        // be recognised even if its object name is empty or different. The first matching row
        // wins.
        for (const auto &[w, n] : fest)
            if (w && w == C) {
                name = QString::fromLatin1(n);
                break;
            }
        z += eingeschlossen(name);
        trace(z);
        // Each level adds its index and three blanks to the path, which makes the nesting visible
        // as indentation.
        if (mitKindern(C))
            struktur(C, x + QLatin1Char('.') + QString::number(i) + QStringLiteral("   "));
    }
}
