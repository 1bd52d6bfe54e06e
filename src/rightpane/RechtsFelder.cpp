// The pane's field controls: one control per field kind, the labelled row and the radio-group
// row, and the compound controls (double list, search row, window partition, control list).
#include "browse/qvSuchPanel.h"
#include "rightpane/RechtsAufbau.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"
#include "ui/qvDatum.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace qdrechts::intern;

namespace {

constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kGrauText = 0x808080;

// Columns of a radio group: 1 or 3 by role, or the number after "##" (at least 1).
int32_t radioSpalten(const TRechtsCtrlRec &r, int32_t ohne)
{
    // Without "##" the caller's default applies.
    const int p = r.Zusatz.indexOf(QLatin1String("##"));
    if (p < 0)
        return ohne;
    // Reads an optional minus and the digits after it, stopping at the first other character: "##3
    // x" gives 3, "##-1" gives -1 and "##" alone gives 0. The result is not limited here, because
    // radiogruppe needs to see the -1 before it raises the count to 1.
    QString zahl;
    for (const QChar c : r.Zusatz.mid(p + 2)) {
        if (c.isDigit() || (zahl.isEmpty() && c == QLatin1Char('-')))
            zahl += c;
        else
            break;
    }
    return zahl.toInt();
}

// True for the two enumeration roles, for which lists and radio groups default to a single column.
bool listenRolle(const TRechtsCtrlRec &r)
{
    return r.Feldattribut == eRechtsCtrlAufzaehlungLinks ||
           r.Feldattribut == eRechtsCtrlAufzaehlungRechts;
}

// Makes a square button that shows a glyph when the icon font is available and a picture
// otherwise. The colour applies to the glyph alone, so callers must choose a picture whose tone
// already fits. The owner widget deletes the button.
QToolButton *glyphKnopf(QWidget *owner, int32_t groesse, char16_t glyph, const QString &bild,
                        uint32_t farbe)
{
    auto *b = new QToolButton(owner);
    b->setFixedSize(groesse, groesse);
    if (iconSchrift()) {
        QFont f(qdui::kSchriftAssets);
        f.setPointSize(b->font().pointSize());
        f.setBold(true);
        b->setFont(f);
        b->setText(QString(QChar(glyph)));
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, ToGrafik::ZuQColor(farbe));
        b->setPalette(p);
    } else {
        b->setProperty("ImageName", bild);
        b->setIcon(QIcon(qdui::RechtsBild()(bild)));
    }
    return b;
}

// Cells of the edit grid drawn by the pane.
class ZellenZeichner : public QStyledItemDelegate
{
public:
    using Fn = std::function<void(QPainter &, int32_t, int32_t, const QRect &)>;
    // The parent also owns the delegate, since a view does not take ownership of the one it is
    // given.
    ZellenZeichner(QObject *parent, Fn fn) : QStyledItemDelegate(parent), m_fn(std::move(fn)) {}
    // Replaces the standard drawing of the cell completely, so text and selection appear only if
    // the callback draws them. The callback takes the column before the row.
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (m_fn)
            m_fn(*p, index.column(), index.row(), option.rect);
    }

private:
    Fn m_fn;
};

} // namespace

// --- Field kinds

// Builds the control of one field kind; baueFeld picks the builder by the field's kind.
struct TRechtsAufbau::FeldBauer
{
    // Allein: the control stands in a row of its own; InZeile: with its caption in a labelled
    // row; Fertig: the builder placed it.
    enum Ende { Allein, InZeile, Fertig };
    // A default result means that the builder has placed everything itself and has no control to
    // hand back, so baueFeld does no placing.
    struct Ergebnis
    {
        QWidget *feld = nullptr;
        Ende ende = Fertig;
        // Evaluated for labelled rows only; false keeps the layout font off the control.
        bool mitSchrift = true;
    };
    using Bauer = Ergebnis (FeldBauer::*)();

    TRechtsAufbau &bau;
    TRechtsCtrlInterface &ifc;
    int32_t i;
    QWidget *container;
    // Refers straight into the element list. The list must not grow or be emptied while a builder
    // runs, or the reference would dangle.
    TRechtsCtrlRec &r;
    AufbauZustand &z;

    static Bauer fuer(enumRechtsCtrlFeldTyp t);
    // A green input control that reports changes and leaving; alone in its row for `allein`.
    template <class W> Ergebnis eingabe(enumRechtsCtrlFeldTyp allein)
    {
        auto *w = neuesControl<W>(container);
        gruenerStil(w);
        ifc.verbinde(w, "OnChange", r.OnChange);
        ifc.verbinde(w, "OnExit", r.OnExit);
        // The plain kind gets its own row and the labelled kind a caption beside it: for
        // eRechtsCtrlEdit a record of that kind ends as Allein, and eRechtsCtrlLabelEdit ends as
        // InZeile.
        return {w, r.Feldtyp == allein ? Allein : InZeile};
    }
    Ergebnis knopf();
    Ergebnis liste();
    Ergebnis radiogruppe();
    Ergebnis edit();
    Ergebnis memo();
    Ergebnis text();
    Ergebnis schalter();
    Ergebnis combo();
    Ergebnis labelCheckbox();
    Ergebnis datum();
    Ergebnis button();
    Ergebnis link();
    Ergebnis farbOderSchriftfeld();
    Ergebnis labelListe();
    Ergebnis doppelliste();
    Ergebnis editgrid();
    Ergebnis checklistGrid();
    Ergebnis bild();
    Ergebnis virtBild();
    Ergebnis fensteraufteilung();
    Ergebnis controlList();
    Ergebnis sucheEdit();
};

TRechtsAufbau::FeldBauer::Bauer
TRechtsAufbau::FeldBauer::fuer(enumRechtsCtrlFeldTyp t)
{
    // A new field kind needs an entry here to get a control. eRechtsCtrlFeldtypNone and
    // eRechtsCtrlPanel have none, so the search returns null for them and baueFeld builds nothing.
    static const std::pair<enumRechtsCtrlFeldTyp, Bauer> tabelle[] = {
        {eRechtsCtrlCheckbox, &FeldBauer::knopf},
        {eRechtsCtrlRadiobutton, &FeldBauer::knopf},
        {eRechtsCtrlChecklistBox, &FeldBauer::liste},
        {eRechtsCtrlListBox, &FeldBauer::liste},
        {eRechtsCtrlRadiogroup, &FeldBauer::radiogruppe},
        {eRechtsCtrlLabelRadiogroup, &FeldBauer::radiogruppe},
        {eRechtsCtrlEdit, &FeldBauer::edit},
        {eRechtsCtrlLabelEdit, &FeldBauer::edit},
        {eRechtsCtrlMemo, &FeldBauer::memo},
        {eRechtsCtrlLabel, &FeldBauer::text},
        {eRechtsCtrlSwitch, &FeldBauer::schalter},
        {eRechtsCtrlLabelSwitch, &FeldBauer::schalter},
        {eRechtsCtrlComboedit, &FeldBauer::combo},
        {eRechtsCtrlLabelComboedit, &FeldBauer::combo},
        {eRechtsCtrlComboauswahl, &FeldBauer::combo},
        {eRechtsCtrlLabelComboauswahl, &FeldBauer::combo},
        {eRechtsCtrlLabelCheckbox, &FeldBauer::labelCheckbox},
        {eRechtsCtrlDatum, &FeldBauer::datum},
        {eRechtsCtrlLabelDatum, &FeldBauer::datum},
        {eRechtsCtrlBtn, &FeldBauer::button},
        {eRechtsCtrlLink, &FeldBauer::link},
        {eRechtsCtrlFarbfeld, &FeldBauer::farbOderSchriftfeld},
        {eRechtsCtrlSchriftfeld, &FeldBauer::farbOderSchriftfeld},
        {eRechtsCtrlLabelChecklistBox, &FeldBauer::labelListe},
        {eRechtsCtrlLabelListBox, &FeldBauer::labelListe},
        {eRechtsCtrlDoppelListBox, &FeldBauer::doppelliste},
        {eRechtsCtrlEditgrid, &FeldBauer::editgrid},
        {eRechtsCtrlChecklistGrid, &FeldBauer::checklistGrid},
        {eRechtsCtrlImage, &FeldBauer::bild},
        {eRechtsCtrlVirtImage, &FeldBauer::virtBild},
        {eRechtsCtrlQSOFensteraufteilung, &FeldBauer::fensteraufteilung},
        {eRechtsCtrlControlList, &FeldBauer::controlList},
        {eRechtsCtrlSucheEdit, &FeldBauer::sucheEdit},
    };
    for (const auto &[typ, bauer] : tabelle)
        if (typ == t)
            return bauer;
    return nullptr;
}

// Builds a check box or radio button inside a grid panel. The panel is hung in and shown here,
// which is why the result is empty and aktControl is set by hand.
TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::knopf()
{
    auto *panel = neuesControl<TGridCheckPanel>(container);
    panel->setObjectName(QStringLiteral("CheckPanel"));
    ifc.verdrahte(panel, "OnResize", QStringLiteral("GridCheckPanelOnResize"));
    bau.SetzeZeilenabstand(panel);
    bau.HaengeEin(panel);
    ifc.setzeLayoutSchrift(panel);
    panel->LeereSpalten();
    const int32_t schema = oLayoutBasis().Farbschema();
    // In these two colour schemes a check box gets a narrow column of its own and its caption
    // becomes a separate label. A QLabel can wrap a long caption, while the text of a QCheckBox
    // stays on one line.
    const bool getrennt = r.Feldtyp == eRechtsCtrlCheckbox &&
                          (schema == eFarbschemaStd || schema == eFarbschemaBuntVX7);
    if (getrennt)
        panel->AddSpalteAbsolut(ifc.SkalWert(panel, 25));
    // The columns and the row have to exist before anything is placed. With the split form the box
    // takes the first cell and the label the second, in the order of the Platziere calls.
    panel->AddSpalteProzent(100);
    panel->AddZeile();
    QAbstractButton *knopf = nullptr;
    if (r.Feldtyp == eRechtsCtrlCheckbox) {
        // Created without text, since in the split form the caption goes to the label and would
        // otherwise appear twice.
        knopf = new QCheckBox(panel);
    } else {
        knopf = new QRadioButton(r.Caption, panel);
    }
    ifc.setzeLayoutSchrift(knopf);
    knopf->setProperty("AlignWithMargins", true);
    if (getrennt) {
        ifc.SetzeRaender(knopf, 0, 10, 10, 0);
        panel->Platziere(knopf);
        auto *label = new QLabel(r.Caption, panel);
        label->setWordWrap(true);
        label->setBuddy(knopf);
        ifc.SetzeRaender(label, 0, 10, 30, 0);
        ifc.setzeLayoutSchrift(label);
        panel->Platziere(label);
    } else {
        if (r.Feldtyp == eRechtsCtrlCheckbox) {
            knopf->setText(r.Caption);
            ifc.SetzeRaender(knopf, 0, 0, 0, 0);
        } else
            ifc.SetzeRaender(knopf, 0, 10, 0, 0);
        panel->Platziere(knopf);
    }
    // Tags hold the element index plus one, so element 0 carries 1 and stays distinct from a tag
    // of 0. Handlers that start from a tag have to subtract the one.
    setzeTag(knopf, i + 1);
    ifc.verbinde(knopf, "OnClick", r.OnClick);
    gruenerStil(panel);
    panel->show();
    // The surrounding panel counts as the current control, not the button inside it.
    z.aktControl = panel;
    return {};
}

// A check list starts without entries here, whereas a plain list takes its entries from the
// comma-separated caption. Both are handed back to be placed in a row of their own.
TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::liste()
{
    QListWidget *l = nullptr;
    if (r.Feldtyp == eRechtsCtrlChecklistBox) {
        l = neuesControl<TqvCheckListBox>(container);
        ifc.verbinde(l, "OnClickCheck", r.OnClick);
    } else {
        l = neuesControl<QListWidget>(container);
        l->addItems(kommaText(r.Caption));
        ifc.verbinde(l, "OnClick", r.OnClick);
    }
    gruenerStil(l);
    const int32_t basis = l->fontMetrics().height();
    // Rows are one and a half times the font height before scaling. nearbyint rounds halves to the
    // even number in the default mode: a height of 15 gives 22.5 and thus 22.
    l->setProperty("ItemHeight", ifc.WertSkal(int32_t(std::nearbyint(basis * 1.5))));
    l->setFrameShape(QFrame::NoFrame);
    // Text that is no number converts to 0 and falls back to the default, as do negative values:
    // one column for the enumeration roles, otherwise two.
    int32_t spalten = r.Zusatz.trimmed().toInt();
    if (spalten <= 0)
        spalten = listenRolle(r) ? 1 : 2;
    l->setProperty("Columns", spalten);
    // Several columns come from filling downwards and wrapping into the next column when the
    // height is used up.
    if (spalten > 1) {
        l->setFlow(QListView::TopToBottom);
        l->setWrapping(true);
    }
    return {l, Allein};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::radiogruppe()
{
    auto *g = neuesControl<TRadioGroup>(container);
    gruenerStil(g);
    // Without a number after "##" a group standing alone has three columns and a labelled one two,
    // since the caption takes part of the width; enumeration roles have one.
    const int32_t ohne =
        r.Feldtyp == eRechtsCtrlRadiogroup ? (listenRolle(r) ? 1 : 3) : (listenRolle(r) ? 1 : 2);
    const int32_t n = radioSpalten(r, ohne);
    // Values below 1 become one column, among them the -1 that asks for the caption above the
    // group.
    g->SetColumns(n > 0 ? n : 1);
    ifc.verbinde(g, "OnClick", r.OnClick);
    if (r.Feldtyp == eRechtsCtrlRadiogroup)
        return {g, Allein};
    // "##-1" puts the caption above the group instead of beside it. The group is placed inside the
    // row, so baueFeld must not hang it in again.
    bau.BaueRadiogruppenzeile(i, g, container, r.Zusatz.contains(QLatin1String("##")) && n == -1);
    ifc.setzeLayoutSchrift(g);
    // BaueRadiogruppenzeile gives the group a new parent, and Qt hides a widget when its parent
    // changes, so it has to be shown afterwards.
    g->show();
    return {g, Fertig};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::edit()
{
    return eingabe<QLineEdit>(eRechtsCtrlEdit);
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::memo()
{
    auto *m = neuesControl<QPlainTextEdit>(container);
    ifc.verbinde(m, "OnChange", r.OnChange);
    ifc.verbinde(m, "OnExit", r.OnExit);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines are kept whole, so the horizontal scroll bar can appear when it is needed.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return {m, Allein};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::text()
{
    // baueText places, shows and records the label itself; baueFeld then only marks the element as
    // built.
    bau.baueText(i, container);
    return {};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::schalter()
{
    auto *sw = neuesControl<TToggleSwitch>(container);
    gruenerStil(sw);
    sw->ThumbWidth = ifc.SkalWert(sw, 20);
    sw->SwitchWidth = ifc.SkalWert(sw, 37);
    // One unit lower when the owner form is enlarged, before scaling.
    sw->SwitchHeight = ifc.SkalWert(sw, oWinskal().vergroessert(ifc.ownerform) ? 19 : 20);
    sw->StateCaptionOff = QStringLiteral("Aus");
    sw->StateCaptionOn = QStringLiteral("Ein");
    ifc.verbinde(sw, "OnClick", r.OnClick);
    if (r.Feldtyp == eRechtsCtrlSwitch) {
        sw->TextRechts = true; // right-justified: the state text right of the switch
        return {sw, Allein};
    }
    sw->TextRechts = false;
    sw->setProperty("AlignWithMargins", true);
    ifc.SetzeRaender(sw, 0, ifc.SkalWert(sw, 5), 0, ifc.SkalWert(sw, 5));
    sw->setFixedHeight(ifc.SkalWert(sw, 30));
    // The width must be fixed here because BaueBeschriftungszeile derives the width of the field's
    // column from it. A row with a picture uses 60 with a second scaling, other rows 70.
    sw->resize(r.Imagename_inaktiv.isEmpty() ? ifc.SkalWert(sw, 70)
                                             : ifc.WertSkal(ifc.SkalWert(sw, 60)),
               sw->height());
    return {sw, InZeile};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::combo()
{
    auto *c = neuesControl<QComboBox>(container);
    // The two selection kinds accept listed entries only; the others let the user type.
    const bool auswahl =
        r.Feldtyp == eRechtsCtrlComboauswahl || r.Feldtyp == eRechtsCtrlLabelComboauswahl;
    c->setEditable(!auswahl);
    if (auswahl)
        gruenerStil(c);
    ifc.verbinde(c, "OnChange", r.OnChange);
    // Leaving the box is reported for the labelled editable kind alone; the other kinds report
    // changes.
    if (r.Feldtyp == eRechtsCtrlLabelComboedit)
        ifc.verbinde(c, "OnExit", r.OnExit);
    c->setProperty("OnMouseWheel", QStringLiteral("ComboOnMouseWheel"));
    // The filter belongs to the box and can outlive the pane's interface object. The weak pointer
    // tells whether that object still exists, so a late wheel event does not reach a destroyed
    // one.
    c->installEventFilter(new RadFilter(
        c, [ci = &ifc, lebt = std::weak_ptr<int>(ifc.m_lebt)](QObject *o, int32_t d, bool &h) {
            if (!lebt.expired())
                ci->ComboOnMouseWheel(o, d, h);
        }));
    // Hung in here without the row gap, which the Allein ending would add. The box is still
    // returned so that baueFeld can record it.
    if (r.Feldtyp == eRechtsCtrlComboauswahl) {
        bau.HaengeEin(c);
        ifc.setzeLayoutSchrift(c);
        c->show();
        return {c, Fertig};
    }
    return {c, r.Feldtyp == eRechtsCtrlComboedit ? Allein : InZeile};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::labelCheckbox()
{
    auto *cb = neuesControl<QCheckBox>(container);
    gruenerStil(cb);
    // The caption stands in the check box itself, and the label of the row shows Zusatz instead.
    cb->setText(QLatin1Char(' ') + r.Caption);
    ifc.verbinde(cb, "OnClick", r.OnClick);
    return {cb, InZeile};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::datum()
{
    return eingabe<TqvDatum>(eRechtsCtrlDatum);
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::button()
{
    auto *b = neuesControl<QPushButton>(container);
    gruenerStil(b);
    b->setText(r.Caption);
    b->setProperty("WordWrap", true);
    ifc.verbinde(b, "OnClick", r.OnClick);
    // A lower limit rather than a fixed height, so a taller button remains possible.
    b->setMinimumHeight(ifc.WertSkal(ifc.s(20)));
    return {b, Allein};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::link()
{
    auto *l = neuesControl<QLabel>(container);
    l->setObjectName(QStringLiteral("TLinkLabel"));
    l->setText(r.Caption);
    // Markup in the caption is interpreted, so a literal "<" in a link text has to be escaped.
    l->setTextFormat(Qt::RichText);
    l->setCursor(Qt::PointingHandCursor);
    ifc.verbinde(l, "OnClick", r.OnClick);
    return {l, Allein};
}

// Both kinds are painted panels whose click goes to a handler of the pane instead of the record's
// OnClick. The colour field shows no caption and is exempt from the layout font; the font field
// shows a sample text that needs it.
TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::farbOderSchriftfeld()
{
    auto *p = neuesControl<TqvPaintPanel>(container);
    const bool farbfeld = r.Feldtyp == eRechtsCtrlFarbfeld;
    p->setCursor(Qt::PointingHandCursor);
    p->setProperty("ShowCaption", !farbfeld);
    p->setProperty("Caption",
                   farbfeld ? QStringLiteral("Farbfeld") : QStringLiteral("Beispieltext"));
    // This width later determines the field's column in the labelled row.
    p->resize(ifc.SkalWert(p, 150), p->height());
    // The font field is drawn as a list item. The colour field gets the rounded pattern only
    // without themes and otherwise keeps the pattern it was created with.
    if (!farbfeld)
        p->SetMuster(ePaintPListItem);
    else if (!oLayoutBasis().UseThemes())
        p->SetMuster(ePaintPAbgerundetUG);
    ifc.verdrahte(p, "OnClick",
                  farbfeld ? QStringLiteral("FarbfeldOnClick")
                           : QStringLiteral("SchriftfeldOnClick"));
    return {p, InZeile, !farbfeld};
}

// Entries can be reordered by dragging within the list. The check list reports clicks on its boxes
// through OnClick, while the plain list reports through OnExit when it is left.
TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::labelListe()
{
    QListWidget *l = r.Feldtyp == eRechtsCtrlLabelChecklistBox
                         ? neuesControl<TqvCheckListBox>(container)
                         : neuesControl<QListWidget>(container);
    l->setDragDropMode(QAbstractItemView::InternalMove);
    l->setProperty("Columns", 0);
    l->resize(ifc.SkalWert(l, 200), l->height());
    ifc.verdrahte(l, "OnDragDrop", QStringLiteral("ListeDragDrop"));
    ifc.verdrahte(l, "OnDragOver", QStringLiteral("ListeDragOver"));
    if (r.Feldtyp == eRechtsCtrlLabelChecklistBox)
        ifc.verbinde(l, "OnClickCheck", r.OnClick);
    else
        ifc.verbinde(l, "OnExit", r.OnExit);
    return {l, InZeile};
}

// Creates the target list with its drag and focus handlers; BaueDoppelliste then adds the source,
// the buttons and the row around it. The list is already placed when it is returned, hence Fertig.
TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::doppelliste()
{
    auto *ziel = neuesControl<QListWidget>(container);
    ziel->setObjectName(QStringLiteral("Zielliste"));
    ziel->setDragDropMode(QAbstractItemView::DragDrop);
    ziel->setProperty("Columns", 0);
    ifc.verdrahte(ziel, "OnDragDrop", QStringLiteral("ZielListeDragDrop"));
    ifc.verdrahte(ziel, "OnDragOver", QStringLiteral("DoppelListeDragOver"));
    ifc.verdrahte(ziel, "OnEndDrag", QStringLiteral("ZielListeEndDrag"));
    ifc.verdrahte(ziel, "OnEnter", QStringLiteral("ZielListeOnEnter"));
    ifc.verdrahte(ziel, "OnExit", QStringLiteral("ZielListeOnExit"));
    bau.BaueDoppelliste(i, ziel, container);
    ifc.setzeLayoutSchrift(ziel);
    ziel->show();
    return {ziel, Fertig};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::editgrid()
{
    auto *g = neuesControl<QTableWidget>(container);
    if (!oLayoutBasis().UseThemes())
        g->setProperty("StyleName", QStringLiteral("Windows"));
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setFrameShape(QFrame::NoFrame);
    g->setShowGrid(true);
    g->setRowCount(1);
    // Columns come in groups of three, with at least one group: "2" gives 6 columns, while an
    // empty or non-numeric text gives 3.
    g->setColumnCount(qMax(3, 3 * r.Zusatz.trimmed().toInt()));
    g->setCurrentCell(0, 1);
    // For this kind the record's OnClick is called when the grid is left, not on a click.
    ifc.verbinde(g, "OnExit", r.OnClick);
    ifc.verdrahte(g, "OnDrawCell", QStringLiteral("EditgridDrawCell"));
    // The delegate has the grid as its parent and is deleted with it. As with the wheel filter,
    // the weak pointer stops a repaint from calling an interface that is already gone.
    g->setItemDelegate(
        new ZellenZeichner(g, [ci = &ifc, lebt = std::weak_ptr<int>(ifc.m_lebt),
                               g](QPainter &p, int32_t spalte, int32_t zeile, const QRect &rect) {
            if (!lebt.expired())
                ci->EditgridDrawCell(g, p, spalte, zeile, rect);
        }));
    ifc.verdrahte(g, "OnSelectCell", QStringLiteral("EditgridSelectCell"));
    return {g, Allein};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::checklistGrid()
{
    auto *l = neuesControl<TqvCheckListBox>(container);
    l->setFrameShape(QFrame::NoFrame);
    l->setProperty("Columns", 0);
    // Row heights may differ, so the pane's measuring handler is wired along with this style.
    l->setProperty("Style", QStringLiteral("lbOwnerDrawVariable"));
    ifc.verbinde(l, "OnClickCheck", r.OnClick);
    ifc.verdrahte(l, "OnMeasureItem", QStringLiteral("ChecklistGridMeasureItem"));
    return {l, Allein};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::bild()
{
    auto *b = neuesControl<TImage>(container);
    bau.HaengeEin(b);
    b->Center = true;
    b->Proportional = true;
    const QStringList w = r.Zusatz.split(QLatin1Char(';'));
    // The picture sets its own size only when the third and fourth parts are both "0", as in
    // "a;b;0;0". With fewer than four parts or another value it is stretched. AutoSize and Stretch
    // are kept as opposites.
    const bool auto0 = w.size() >= 4 && w[2].trimmed() == QLatin1String("0") &&
                       w[3].trimmed() == QLatin1String("0");
    b->AutoSize = auto0;
    b->Stretch = !auto0;
    b->show();
    return {b, Fertig};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::virtBild()
{
    auto *b = neuesControl<TVirtualImage>(container);
    bau.HaengeEin(b);
    b->show();
    return {b, Fertig};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::fensteraufteilung()
{
    auto *p = neuesControl<TFensteraufteilungPanel>(container);
    bau.HaengeEin(p);
    bau.BaueFensteraufteilung(i, p, container);
    // Wired after the tiles are built, so that a resize handled by the pane finds them in place.
    ifc.verdrahte(p, "OnResize", QStringLiteral("FensteraufteilungOnResize"));
    p->show();
    return {p, Fertig};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::controlList()
{
    bau.baueControlList(i, container);
    return {};
}

TRechtsAufbau::FeldBauer::Ergebnis TRechtsAufbau::FeldBauer::sucheEdit()
{
    auto *such = new TqvSuchPanel(container);
    // Hidden and marked as not placed until BaueSuchzeile has put it into its row, so it does not
    // show up at a stray position.
    such->hide();
    such->setProperty("Platziert", false);
    bau.BaueSuchzeile(i, such, container);
    such->show();
    return {};
}

// Runs the builder for element i and completes what that builder left open: placing, font and
// display. It needs a running build, since m_lauf is dereferenced at once.
void TRechtsAufbau::baueFeld(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    TRechtsCtrlRec &r = p.arr[i];

    FeldBauer::Ergebnis e;
    // A kind without a builder keeps the default result, so no control is made, yet the element is
    // still marked as built below.
    if (const FeldBauer::Bauer bauer = FeldBauer::fuer(r.Feldtyp)) {
        FeldBauer b{*this, p, i, container, r, z};
        e = (b.*bauer)();
    }
    QWidget *feld = e.feld;

    // The row gap is set before the control is hung in, the font follows, and showing comes last
    // so that the control appears finished.
    if (e.ende == FeldBauer::Allein) {
        SetzeZeilenabstand(feld);
        HaengeEin(feld);
        p.setzeLayoutSchrift(feld);
        feld->show();
    } else if (e.ende == FeldBauer::InZeile) {
        // The row takes over the placing, so there is no HaengeEin for the field here. Its width
        // is read while the row is built, before the layout font is applied.
        BaueBeschriftungszeile(i, feld, container);
        if (e.mitSchrift)
            p.setzeLayoutSchrift(feld);
        // At night the sample text is turned white after the layout font has been applied, so that
        // this step has the last word on its colour.
        if (r.Feldtyp == eRechtsCtrlSchriftfeld && nacht()) {
            QPalette pal = feld->palette();
            pal.setColor(QPalette::WindowText, Qt::white);
            feld->setPalette(pal);
        }
        feld->show();
    }
    // Keeps what the builder or its row has already recorded; in a labelled row that is the whole
    // row and not the field.
    if (feld && !z.aktControl)
        z.aktControl = feld;
    // Both lists carry the mark, because an unchanged list later takes it over from altarr. That
    // list may be shorter than the current one.
    r.Erstellt = true;
    if (i < p.altarr.size())
        p.altarr[i].Erstellt = true;
}

// --- Text elements

void TRechtsAufbau::baueText(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = p.arr[i];
    // The heading at the top of the settings is neither hung into the running layout nor given a
    // row gap. It is remembered in a member for use elsewhere and skips all the styling below.
    if (r.Feldattribut == eRechtsCtrlUeberschrift && r.wo == eRechtsCtrlEinstellungenOben) {
        auto *l = neuesControl<QLabel>(container);
        if (z.Innenbreite > 0)
            l->setFixedWidth(z.Innenbreite);
        l->setWordWrap(true);
        l->setText(r.Caption);
        p.verbinde(l, "OnClick", r.OnClick);
        p.Form_EinstellungenUeberschrift = l;
        z.aktControl = l;
        return;
    }
    auto *l = neuesControl<QLabel>(container);
    // Texts may be narrower than the inner width but not wider, so long ones wrap. A width of 0
    // sets no limit.
    if (z.Innenbreite > 0)
        l->setMaximumWidth(z.Innenbreite);
    l->setWordWrap(true);
    l->setText(r.Caption);
    // A group link is handled by the pane itself; the record's own OnClick is not connected for
    // it.
    if (r.Feldattribut == eRechtsCtrlGruppeLink)
        p.verdrahte(l, "OnClick", QStringLiteral("GruppenSchalterOnClick"));
    else
        p.verbinde(l, "OnClick", r.OnClick);
    SetzeZeilenabstand(l);
    HaengeEin(l);
    p.setzeLayoutSchrift(l);
    const int32_t gap = z.abstandSkaliert;
    // Margins are packed into a rectangle: x is left, y top, width right and height bottom. They
    // are read after SetzeZeilenabstand so that each case can keep the sides it does not change.
    const QRect m = l->property("Raender").toRect();
    // Sets both the stored margins and the real ones, which must stay equal. With a row gap of 4 a
    // heading gets 5 * 4 = 20 pixels above it.
    auto raender = [&](int32_t lk, int32_t o, int32_t rt, int32_t u) {
        // The row gap is scaled already; the values are pixels.
        l->setProperty("Raender", QRect(lk, o, rt, u));
        l->setContentsMargins(lk, o, rt, u);
    };
    // Copied after the layout font has been set. The cases below change only these copies, and
    // they are written back once at the end.
    QFont f = l->font();
    QPalette pal = l->palette();
    const QString layoutFont = layout().FontName;
    switch (r.Feldattribut) {
    case eRechtsCtrlUeberschrift: {
        raender(m.x(), 5 * gap, m.width(), 0);
        const int32_t g = p.SchriftSkal(1.2);
        // One point smaller when MinMax is 0. The lower limit of 1 matters because Qt rejects
        // point sizes of 0 or less.
        f.setPointSize(qMax(1, p.MinMax() != 0 ? g : g - 1));
        // "1" marks a highlighted heading with its own colour and a heavier face. Segoe UI and
        // Arial switch to the semibold family; other fonts are set bold.
        if (r.Zusatz == QLatin1String("1")) {
            l->setProperty("StyleName", nacht() ? QString() : QStringLiteral("Windows"));
            pal.setColor(
                QPalette::WindowText,
                ToGrafik::ZuQColor(nacht() ? 0xEF8D5Bu : farbe(0xD56A00, "Menu", "Highlight")));
            if (f.family() == QLatin1String("Segoe UI") || f.family() == QLatin1String("Arial"))
                f.setFamily(QStringLiteral("Segoe UI Semibold"));
            else
                f.setBold(true);
        }
        break;
    }
    case eRechtsCtrlInternLink: {
        const bool punkt = r.Zusatz == QLatin1String("Punkt");
        f.setBold(false);
        f.setItalic(false);
        // Links are underlined from the start when themes are in use, except those with a bullet.
        f.setUnderline(oLayoutBasis().UseThemes() && !punkt);
        if (!oLayoutBasis().UseThemes())
            l->setProperty("StyleName", QStringLiteral("Windows"));
        pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(farbe(0xD56A00, "Panel", "Text")));
        f.setPointSize(qMax(1, p.SchriftSkal(1.1)));
        if (r.Zusatz == QLatin1String("rechts"))
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Links stand close together: a gap of 5 gives a margin of 1, while "Abstand" puts 30
        // above the link instead.
        const int32_t klein = int32_t(std::nearbyint(0.2 * gap));
        raender(m.x(), r.Zusatz == QLatin1String("Abstand") ? 6 * gap : klein, m.width(), klein);
        if (punkt)
            l->setText(QStringLiteral("◦ ") + r.Caption);
        l->setCursor(Qt::PointingHandCursor);
        // At night a link without a bullet is underlined for good. The others get the hover
        // handlers, which are left out here so that they cannot disturb the fixed underline.
        if (nacht() && !punkt)
            f.setUnderline(true);
        else {
            p.verdrahte(l, "OnMouseEnter", QStringLiteral("InternLinkOnMouseEnter"));
            p.verdrahte(l, "OnMouseLeave", QStringLiteral("InternLinkOnMouseLeave"));
        }
        break;
    }
    case eRechtsCtrlBedeutend:
        raender(m.x(), 4 * gap, m.width(), m.height());
        f.setBold(true);
        break;
    case eRechtsCtrlAufzaehlungLinks:
        // Indents the entry on the left and leaves the other three margins as they were.
        raender(p.SkalWert(l, 20), m.y(), m.width(), m.height());
        break;
    case eRechtsCtrlAnmerkung:
        f.setPointSize(qMax(1, p.SchriftSkal(0.9)));
        f.setBold(false);
        f.setItalic(false);
        break;
    case eRechtsCtrlGruppeLink:
        f.setBold(false);
        f.setItalic(false);
        l->setProperty("StyleName", QStringLiteral("Windows"));
        pal.setColor(QPalette::WindowText, Qt::blue);
        l->setCursor(Qt::PointingHandCursor);
        break;
    default:
        break;
    }
    Q_UNUSED(layoutFont);
    // The collected font and colours take effect here for every role, including those without a
    // case of their own.
    l->setFont(f);
    l->setPalette(pal);
    l->show();
    z.aktControl = l;
}

// --- Rows

// One button of a column of row buttons; the image name gets "_weiss" or "_dgrau".
struct TRechtsAufbau::ZeilenKnopf
{
    // One entry describes a button from top to bottom of the column. The hint is read as UTF-8
    // because it can contain umlauts; the other texts are read as Latin-1.
    const char *name;
    char16_t glyph;
    const char *bild, *handler, *hint;
    bool abgesetzt; // after a stretch at the column's foot
    bool gruen;     // lime glyph instead of the text colour
};

// A column of glyph buttons `groesse` wide, `abstand` between them, beside a row's list.
QWidget *TRechtsAufbau::knopfSaeule(QWidget *zeile, const char *name, int32_t groesse,
                                    int32_t abstand, std::initializer_list<ZeilenKnopf> knoepfe)
{
    auto *pn = new QWidget(zeile);
    pn->setObjectName(QString::fromLatin1(name));
    const auto n = int32_t(knoepfe.size());
    // The height holds the buttons plus twice the gap: two buttons of 20 with a gap of 5 make 50,
    // three with a gap of 15 make 90.
    pn->setFixedSize(groesse, n * groesse + 2 * abstand);
    auto *l = new QVBoxLayout(pn);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const uint32_t c = farbe(0, "Panel", "Text");
    // The picture is chosen light or dark here because glyphKnopf cannot recolour pictures.
    const QString ton = nacht() ? QStringLiteral("_weiss") : QStringLiteral("_dgrau");
    for (const ZeilenKnopf &k : knoepfe) {
        auto *b = glyphKnopf(pn, groesse, k.glyph, QString::fromLatin1(k.bild) + ton,
                             k.gruen ? kLime : c);
        b->setObjectName(QString::fromLatin1(k.name));
        p.verdrahte(b, "OnClick", QString::fromLatin1(k.handler));
        b->setToolTip(QString::fromUtf8(k.hint));
        // The layout has no spacing, so the spare height gathers at this stretch. In the column of
        // 90 that leaves 30 between the first two buttons and the last.
        if (k.abgesetzt)
            l->addStretch(1);
        l->addWidget(b);
    }
    return pn;
}

// Starts an empty row, already hung in and holding one grid row but no columns. Callers add the
// columns and cells and must switch updates on again at the end, or the row stays unpainted.
TGridZeilePanel *TRechtsAufbau::neueZeile(QWidget *container, bool mitAbstand,
                                                 bool mitResize)
{
    auto *zeile = neuesControl<TGridZeilePanel>(container);
    zeile->setObjectName(QStringLiteral("Zeile"));
    if (mitAbstand)
        SetzeZeilenabstand(zeile);
    HaengeEin(zeile);
    if (mitResize)
        p.verdrahte(zeile, "OnResize", QStringLiteral("GridZeilePanelOnResize"));
    zeile->setUpdatesEnabled(false);
    zeile->LeereSpalten();
    zeile->AddZeile();
    zeile->setFocusPolicy(Qt::NoFocus);
    // The row becomes the current control, so baueFeld does not replace it with the field inside.
    m_lauf->aktControl = zeile;
    return zeile;
}

// Builds a row from left to right: picture, caption, info symbol, font size buttons, field, move
// buttons and gear, of which only caption and field are present in every row. Columns are declared
// along the way while the cells are collected in zellen and placed at the end. Each added column
// therefore needs exactly one cell, in the same order, or the following cells slip into the wrong
// columns.
void TRechtsAufbau::BaueBeschriftungszeile(int32_t i, QWidget *feld, QWidget *container)
{
    const TRechtsCtrlRec &r = p.arr[i];
    TGridZeilePanel *zeile = neueZeile(container, false, true);
    QVector<QWidget *> zellen;
    if (!r.Imagename_inaktiv.isEmpty()) {
        // A row with a picture changes the margins of the widgets around it as well: 20 above and
        // below for the parent, none for the grandparent.
        if (QWidget *pn = zeile->parentWidget()) {
            pn->setProperty("Raender", QRect(0, 20, 0, 20));
            if (QWidget *pp = pn->parentWidget())
                pp->setProperty("Raender", QRect(0, 0, 0, 0));
        }
        zeile->AddSpalteAbsolut(p.s(50, eFontFaktorNo));
        // A text field row is low, so its picture shrinks to 16; the other kinds use the larger
        // sizes.
        const bool klein = r.Feldtyp == eRechtsCtrlLabelEdit;
        QWidget *bild = nullptr;
        // The name alone decides between a vector picture and one from the image collection.
        if (r.Imagename_inaktiv.contains(QLatin1String("svg"))) {
            auto *svg = new TSVGImage(zeile);
            svg->setFixedHeight(p.WertSkal(p.s(klein ? 16 : 26, eFontFaktorHeight)));
            p.SVGBildGroesse(svg);
            bild = svg;
        } else {
            auto *v = new TVirtualImage(zeile);
            v->setFixedWidth(p.WertSkal(p.s(40, eFontFaktorWidth)));
            v->ImageWidth = p.WertSkal(p.s(klein ? 16 : 36, eFontFaktorWidth));
            v->ImageHeight = p.WertSkal(p.s(klein ? 16 : 26, eFontFaktorHeight));
            v->SetImageName(r.Imagename_inaktiv);
            v->setFixedHeight(v->ImageHeight);
            bild = v;
        }
        bild->setObjectName(r.Imagename_inaktiv);
        p.verdrahte(bild, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        p.verdrahte(bild, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        zellen << bild;
    }
    zeile->AddSpalteProzent(100);
    // A labelled check box already shows the caption itself, so its label takes Zusatz.
    auto *label = new QLabel(r.Feldtyp == eRechtsCtrlLabelCheckbox ? r.Zusatz : r.Caption, zeile);
    label->setObjectName(QStringLiteral("Beschriftung"));
    setzeTag(label, i + 1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setBuddy(feld);
    p.setzeLayoutSchrift(label);
    // "b" asks for a bold caption at the normal text size, for labelled text fields and switches
    // only.
    if ((r.Feldtyp == eRechtsCtrlLabelEdit || r.Feldtyp == eRechtsCtrlLabelSwitch) &&
        r.Zusatz == QLatin1String("b")) {
        QFont f = label->font();
        f.setBold(true);
        f.setPointSize(qMax(1, p.SchriftSkal(1)));
        label->setFont(f);
    }
    zellen << label;

    // The column exists only when there is a text, so rows without one give the space to the
    // caption. The text itself appears as the tooltip.
    if (!r.Infotext.isEmpty()) {
        zeile->AddSpalteAbsolut(p.SkalWert(zeile, 20));
        auto *info = new TVirtualImage(zeile);
        info->setObjectName(QStringLiteral("rechtsinfo_dgrau"));
        info->ImageWidth = info->ImageHeight = p.WertSkal(p.SkalWert(zeile, 16));
        info->SetImageName(QStringLiteral("rechtsinfo_dgrau"));
        setzeTag(info, i + 1);
        info->setToolTip(r.Infotext);
        info->setFixedSize(p.SkalWert(zeile, 20), p.SkalWert(zeile, 20));
        p.verdrahte(info, "OnMouseLeave", QStringLiteral("InfoSymbolOnMouseLeave"));
        zellen << info;
    }
    // Adds the two buttons for a smaller and a larger font before the sample. Both carry the
    // element's tag, so a handler can tell which font field it belongs to.
    if (r.Feldtyp == eRechtsCtrlSchriftfeld && r.Zusatz.contains(QLatin1String("MitPlusMinus"))) {
        const uint32_t c = farbe(0x808080, "Panel", "Text");
        const bool icon = iconSchrift();
        struct Knopf
        {
            int32_t spalte;
            char16_t glyph;
            const char *ersatz, *handler, *hint;
        };
        for (const Knopf &k :
             {Knopf{20, 0xE108, "-", "SchriftKleinerOnClick", "Schrift verkleinern"},
              Knopf{25, 0xE109, "+", "SchriftGroesserOnClick", "Schrift vergrößern"}}) {
            // The second column is 25 for a button of 20, which leaves a little room before the
            // field.
            zeile->AddSpalteAbsolut(p.s(k.spalte, eFontFaktorWidth));
            auto *b = new QToolButton(zeile);
            b->setFixedSize(p.s(20, eFontFaktorWidth), p.s(20, eFontFaktorHeight));
            if (icon) {
                QFont f(qdui::kSchriftAssets);
                f.setPointSize(qMax(1, b->font().pointSize() - 1));
                b->setFont(f);
                b->setText(QString(QChar(k.glyph)));
            } else
                b->setText(QString::fromLatin1(k.ersatz));
            QPalette pal = b->palette();
            pal.setColor(QPalette::ButtonText, ToGrafik::ZuQColor(c));
            b->setPalette(pal);
            p.verdrahte(b, "OnClick", QString::fromLatin1(k.handler));
            setzeTag(b, i + 1);
            b->setToolTip(QString::fromUtf8(k.hint));
            zellen << b;
        }
    }

    const bool schalter = qobject_cast<TToggleSwitch *>(feld) != nullptr;
    // Takes the width the builder gave the field and scales it for the row. A switch gets 10 more
    // in its column unless MitGruppenschalter_ID is negative, so its text does not touch the next
    // cell.
    const int32_t breite = p.SkalWert(zeile, feld->width());
    zeile->AddSpalteAbsolut(breite +
                            (schalter && r.MitGruppenschalter_ID >= 0 ? p.SkalWert(zeile, 10) : 0));
    feld->setFixedWidth(breite);
    // Marks the field as having its place in a row.
    feld->setProperty("Platziert", true);
    setzeTag(feld, i + 1);
    zellen << feld;

    // "HR" adds a column with an up and a down button for moving the selected entry of the list.
    if ((r.Feldtyp == eRechtsCtrlLabelChecklistBox || r.Feldtyp == eRechtsCtrlLabelListBox) &&
        r.Zusatz == QLatin1String("HR")) {
        zeile->AddSpalteAbsolut(p.SkalWert(zeile, 20));
        zellen << knopfSaeule(
            zeile, "HochRunter", p.SkalWert(zeile, 20), p.SkalWert(zeile, 5),
            {{"Hoch", 0xE010, "pfeil_nav_oben", "ZeileHochOnClick",
              "Eintrag nach oben verschieben", false, false},
             {"Runter", 0xE011, "pfeil_nav_unten", "ZeileRunterOnClick",
              "Eintrag nach unten verschieben", true, false}});
    }
    // A positive number links the field to a group and adds a gear at the end of the row. Panel
    // and caption share the hover handlers, so that pointing at either one gives the same
    // highlight.
    if (r.MitGruppenschalter_ID > 0) {
        auto *pn = new TqvPaintPanel(zeile);
        pn->setObjectName(QStringLiteral("Verknuepfung"));
        pn->setProperty("Color", farbe(0x02FBFBF9, "Button", "Hintergrund"));
        pn->SetMuster(ePaintPNone);
        pn->SetListItemAktivFarbe(p.farbnr, false);
        p.verdrahte(pn, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        p.verdrahte(pn, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        p.verdrahte(label, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        p.verdrahte(label, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        pn->setFixedSize(p.SkalWert(zeile, 30), p.SkalWert(zeile, 30));
        // Wider in rows with a picture, in line with the larger left margin of the gear.
        zeile->AddSpalteAbsolut(p.SkalWert(zeile, r.Imagename_inaktiv.isEmpty() ? 30 : 73));
        p.verdrahte(pn, "OnClick", QStringLiteral("VerknuepfungOnClick"));
        auto *l = new QHBoxLayout(pn);
        l->setContentsMargins(0, 0, 0, 0);
        auto *rad = new TqvVirtButton(pn);
        rad->setObjectName(QStringLiteral("Zahnrad"));
        p.SetzeRaender(rad, r.Imagename_inaktiv.isEmpty() ? 2 : 9, 2, 2, 2);
        // The divisor is a floating-point number so that the factor keeps its fraction: if 10
        // scales to 15, the picture is drawn at 1.5 times its size.
        rad->SetImageName(QStringLiteral("Zahnrad_hellgrau"), p.WertSkal(p.s(10)) / 10.0);
        // The gear lies on the panel and receives the mouse first, so it needs the same click and
        // hover handlers.
        p.verdrahte(rad, "OnClick", QStringLiteral("VerknuepfungOnClick"));
        p.verdrahte(rad, "OnMouseEnter", QStringLiteral("ListItemOnMouseEnterNormal"));
        p.verdrahte(rad, "OnMouseLeave", QStringLiteral("ListItemOnMouseLeaveNormal"));
        rad->RundungOhneRahmen = true;
        l->addWidget(rad);
        zellen << pn;
    }
    // Fills the columns in the order in which they were declared.
    for (QWidget *w : zellen) {
        zeile->Platziere(w);
        w->show();
    }
    zeile->setUpdatesEnabled(true);
    zeile->show();
}

void TRechtsAufbau::BaueRadiogruppenzeile(int32_t i, QWidget *gruppe, QWidget *container,
                                                 bool oben)
{
    const TRechtsCtrlRec &r = p.arr[i];
    TGridZeilePanel *zeile = neueZeile(container, true, true);
    auto *label = new QLabel(r.Caption, zeile);
    label->setObjectName(QStringLiteral("Beschriftung"));
    setzeTag(label, i + 1);
    label->setBuddy(gruppe);
    p.setzeLayoutSchrift(label);
    label->setWordWrap(true);
    // The holder carries the margins and the tag for the group, which fills it without margins of
    // its own.
    auto *halter = new QWidget(zeile);
    halter->setObjectName(QStringLiteral("Radiohalter"));
    setzeTag(halter, i + 1);
    auto *hl = new QVBoxLayout(halter);
    hl->setContentsMargins(0, 0, 0, 0);
    // With the caption above there is one column and a second grid row, so the label placed first
    // lands on top and the group below it.
    if (oben) {
        zeile->AddSpalteProzent(100);
        zeile->AddZeile();
        QFont f = label->font();
        f.setBold(false);
        f.setItalic(false);
        label->setFont(f);
        p.SetzeRaender(halter, 15, 5, 0, 0);
    } else {
        // An empty caption, or a single space, shrinks the first column from 25 to 1, so the group
        // moves to the left edge.
        const bool leer = r.Caption.isEmpty() || r.Caption == QLatin1String(" ");
        zeile->AddSpalteProzent(leer ? 1 : 25);
        zeile->AddSpalteProzent(75);
        p.SetzeRaender(label, 0, 5, 0, 0);
        p.SetzeRaender(halter, 0, 0, 0, 0);
    }
    zeile->Platziere(label);
    zeile->Platziere(halter);
    gruppe->setProperty("Platziert", true);
    gruppe->setParent(halter);
    // The layout is what sizes the group inside its holder; the new parent alone would leave it at
    // its old geometry.
    hl->addWidget(gruppe);
    setzeTag(gruppe, i + 1);
    label->show();
    halter->show();
    zeile->setUpdatesEnabled(true);
    zeile->show();
}

// --- Compound controls

void TRechtsAufbau::BaueDoppelliste(int32_t i, QListWidget *ziel, QWidget *container)
{
    // Builds a row of source, add button, target and row buttons. Each cell is placed right after
    // its column is added, so the order of these blocks is the order on screen. Zusatz "1"
    // replaces the flat source list with collapsible categories.
    const TRechtsCtrlRec &r = p.arr[i];
    const bool gruppen = r.Zusatz == QLatin1String("1");
    TGridZeilePanel *zeile = neueZeile(container, true, true);
    zeile->AddSpalteProzent(30);
    QListWidget *quelle = nullptr;
    QWidget *quellControl = nullptr;
    if (!gruppen) {
        quelle = new QListWidget(zeile);
        quelle->setObjectName(QStringLiteral("Quellliste"));
        setzeTag(quelle, i + 1);
        // Entries can be dragged out of the source but not dropped into it; the target list allows
        // both.
        quelle->setDragDropMode(QAbstractItemView::DragOnly);
        p.verdrahte(quelle, "OnDragOver", QStringLiteral("DoppelListeDragOver"));
        p.verdrahte(quelle, "OnEnter", QStringLiteral("QuelleOnEnter"));
        p.verdrahte(quelle, "OnExit", QStringLiteral("QuelleOnExit"));
        p.verdrahte(quelle, "OnDrawItem", QStringLiteral("GruppenFeldOnDrawItem"));
        p.setzeLayoutSchrift(quelle);
        quelle->setProperty("Columns", 0);
        quellControl = quelle;
    } else {
        auto *g = new TCategoryPanelGroup(zeile);
        g->setObjectName(QStringLiteral("Quellgruppe"));
        setzeTag(g, i + 1);
        p.verdrahte(g, "OnDragOver", QStringLiteral("DoppelListeDragOver"));
        p.verdrahte(g, "OnEnter", QStringLiteral("QuelleGruppeOnEnter"));
        p.verdrahte(g, "OnExit", QStringLiteral("QuelleGruppeOnExit"));
        // Ten collapsed categories are prepared, each with its own list and the same handlers. The
        // lists are empty here, and every one has the element's tag.
        for (int k = 0; k < 10; ++k) {
            TCategoryPanel *cp = g->NeuesPanel();
            cp->Collapsed = true;
            auto *l = new QListWidget(cp);
            setzeTag(l, i + 1);
            l->setDragDropMode(QAbstractItemView::DragOnly);
            p.verdrahte(l, "OnDragOver", QStringLiteral("DoppelListeDragOver"));
            p.verdrahte(l, "OnEnter", QStringLiteral("QuelleGruppeOnEnter"));
            p.verdrahte(l, "OnExit", QStringLiteral("QuelleGruppeOnExit"));
            p.setzeLayoutSchrift(l);
            l->setProperty("Columns", 0);
            cp->SetListe(l);
            quelle = l;
        }
        quellControl = g;
    }
    zeile->Platziere(quellControl);
    quellControl->show();

    zeile->AddSpalteAbsolut(p.SkalWert(zeile, 20));
    auto *add = new QPushButton(QStringLiteral(">>"), zeile);
    add->setObjectName(QStringLiteral("Uebernehmen"));
    add->setFixedSize(p.SkalWert(zeile, 20), p.SkalWert(zeile, 20));
    p.verdrahte(add, "OnClick", QStringLiteral("UebernehmenOnClick"));
    // Disabled at first, as nothing is selected in a new source list.
    add->setEnabled(false);
    // Leaving the button runs the same handler as leaving the source it belongs to, so moving the
    // focus between the two is treated alike.
    p.verdrahte(add, "OnExit",
              gruppen ? QStringLiteral("QuelleGruppeOnExit") : QStringLiteral("QuelleOnExit"));
    add->setToolTip(QStringLiteral("Eintrag zur rechten Liste hinzufügen"));
    zeile->Platziere(add);
    add->show();

    zeile->AddSpalteProzent(30);
    p.verdrahte(zeile, "OnDragOver", QStringLiteral("ZeilePanelDragOver"));
    ziel->setProperty("Platziert", true);
    setzeTag(ziel, i + 1);
    zeile->Platziere(ziel);

    zeile->AddSpalteAbsolut(p.SkalWert(zeile, 20));
    QWidget *pn = knopfSaeule(
        zeile, "Zeilenknoepfe", p.SkalWert(zeile, 20), p.SkalWert(zeile, 15),
        {{"Hoch", 0xE010, "pfeil_nav_oben", "ZeileHochOnClick", "Zeile nach oben verschieben",
          false, true},
         {"Runter", 0xE011, "pfeil_nav_unten", "ZeileRunterOnClick",
          "Zeile nach unten verschieben", false, false},
         {"Loeschen", 0xE10A, "schliessen-x", "ZeileLoeschenOnClick", "Zeile löschen", true,
          false}});
    // The row buttons act on the target list, so leaving one counts as leaving that list. They
    // start disabled because nothing is selected yet.
    for (QToolButton *b : pn->findChildren<QToolButton *>()) {
        p.verdrahte(b, "OnExit", QStringLiteral("ZielListeOnExit"));
        b->setEnabled(false);
    }
    zeile->Platziere(pn);
    pn->show();

    zeile->setUpdatesEnabled(true);
    // Deletes the timer of a double list built earlier; with no such timer this does nothing.
    // Without it each rebuild would leave one more timer under the owner form.
    std::unique_ptr<QTimer> alt(p.timerDoppelListbox.data()); // one active double list per pane
    alt.reset();
    p.timerDoppelListbox = new QTimer(p.ownerform);
    p.timerDoppelListbox->setObjectName(QStringLiteral("timerDoppelListbox"));
    p.timerDoppelListbox->setInterval(200);
    QTimer *timer = p.timerDoppelListbox;
    // The timer is also the context object, so the connection ends with it and the captured
    // pointer cannot be used afterwards. It is only set up here, not started.
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, f = p.rufe(QStringLiteral("TimerDoppelListboxOnTimer"))] { f(timer); });
    p.DoppelListboxRechts = ziel;

    // An item height set earlier takes precedence over the font height.
    const int32_t zielHoehe = ziel->property("ItemHeight").isValid()
                                  ? ziel->property("ItemHeight").toInt()
                                  : ziel->fontMetrics().height();
    // Source entries are 1.3 times as high as the base: 20 gives 26. In the flat form the target
    // uses the same 26 so that both sides line up; with categories it keeps the 20.
    const auto quellHoehe = int32_t(std::nearbyint(zielHoehe * 1.3));
    quelle->setProperty("ItemHeight", quellHoehe);
    if (!gruppen) {
        p.verdrahte(ziel, "OnDrawItem", QStringLiteral("GruppenFeldOnDrawItem2"));
        ziel->setProperty("ItemHeight", quellHoehe);
    } else
        ziel->setProperty("ItemHeight", zielHoehe);
    zeile->show();
}

void TRechtsAufbau::BaueSuchzeile(int32_t i, QWidget *suchWidget, QWidget *container)
{
    const TRechtsCtrlRec &r = p.arr[i];
    // The cast is unchecked, so the caller must pass a TqvSuchPanel, as sucheEdit does.
    auto *such = static_cast<TqvSuchPanel *>(suchWidget);
    TGridZeilePanel *zeile = neueZeile(container, false, false);
    zeile->AddSpalteProzent(100);
    such->setProperty("Platziert", true);
    setzeTag(such, i + 1);
    // The search panel is placed before InitSuche, which is given the row, and its height is read
    // only afterwards.
    zeile->Platziere(such);
    such->InitSuche(r.Caption, zeile, 0, p.rufe(QStringLiteral("SucheOnChange")), 0, 0, false,
                    nullptr);
    // The handler names are also kept as properties, beside the callbacks that do the work.
    such->setProperty("OnChange", QStringLiteral("SucheOnChange"));
    such->setOnEditEnter(p.rufe(QStringLiteral("SucheOnEnter")));
    such->setProperty("OnEditEnter", QStringLiteral("SucheOnEnter"));
    const int32_t h = such->height();
    // The row is tied to the height of the search panel, so that the button added next cannot make
    // it taller.
    zeile->setFixedHeight(h);
    zeile->AddSpalteAbsolut(p.s(40, eFontFaktorNo));
    auto *b = new QPushButton(zeile);
    b->setObjectName(QStringLiteral("LetzteEinstellungen"));
    b->setFixedSize(p.s(30, eFontFaktorWidth), p.s(30, eFontFaktorHeight));
    // Centres the button vertically: a row of 40 with a button of 30 gives 5.
    b->setProperty("Top", (h - b->height()) / 2);
    p.verdrahte(b, "OnClick", QStringLiteral("LetzteEinstellungenZeigenOnClick"));
    const QString bild = nacht() ? QStringLiteral("Rechts_letzteEinstellungen_weiss")
                                 : QStringLiteral("Rechts_letzteEinstellungen_dgrau");
    b->setProperty("ImageName", bild);
    b->setIcon(QIcon(qdui::RechtsBild()(bild)));
    b->setToolTip(QStringLiteral("Letzte Einstellungen zeigen"));
    zeile->Platziere(b);
    b->show();
    zeile->setUpdatesEnabled(true);
    zeile->setFixedHeight(h);
    zeile->show();
}

// Nests a frame and an inner panel and puts seven tiles into the inner one. The tiles get no
// position here, only a number in their tag.
void TRechtsAufbau::BaueFensteraufteilung(int32_t i, QWidget *panel, QWidget *container)
{
    Q_UNUSED(container);
    auto *aussen = new QVBoxLayout(panel);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto *rahmen = new TqvPaintPanel(panel);
    rahmen->setObjectName(QStringLiteral("Rahmen"));
    rahmen->setProperty("Color",
                        nacht() ? farbe(clBlack, "Edit", "Hintergrund") : uint32_t(clBlack));
    rahmen->SetMuster(ePaintPColorItemVoll);
    aussen->addWidget(rahmen);
    auto *rl = new QVBoxLayout(rahmen);
    // The 4 pixels left free around the inner panel let the frame colour show as a border.
    rl->setContentsMargins(4, 4, 4, 4);
    auto *innen = new TqvPaintPanel(rahmen);
    innen->setObjectName(QStringLiteral("Innen"));
    rl->addWidget(innen);
    QWidget *haupt = BaueFensterKachel(i, -11, innen, container);
    auto *bild = new TImage(haupt);
    bild->setObjectName(QStringLiteral("Bild"));
    // The picture fills the main tile completely, even if its proportions change.
    bild->Proportional = false;
    bild->Stretch = true;
    bild->Center = false;
    // Possible because the tile with number -11 comes back without a layout; a widget can have
    // only one.
    auto *hl = new QVBoxLayout(haupt);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(bild);
    // The order of creation is also the stacking order, so later tiles lie above earlier ones
    // where they overlap.
    for (int32_t t : {-12, -13, -21, -22, -23, -24})
        BaueFensterKachel(i, t, innen, container);
}

QWidget *TRechtsAufbau::BaueFensterKachel(int32_t i, int32_t t, QWidget *innen,
                                                 QWidget *container)
{
    Q_UNUSED(container);
    const TRechtsCtrlRec &r = p.arr[i];
    auto *k = new QWidget(innen);
    k->setObjectName(QStringLiteral("Kachel%1").arg(-t));
    // Negative numbers keep the tiles apart from the element tags, which start at 1. The object
    // name uses the positive form, for example "Kachel12".
    setzeTag(k, t);
    uint32_t c = 0;
    bool mitFarbe = true;
    // The grey gets darker in equal steps from -12 to -24, so neighbouring tiles can be told
    // apart. The main tile keeps its own palette.
    switch (t) {
    case -24:
        c = 0x02AAAAAA;
        break;
    case -23:
        c = 0x02BABABA;
        break;
    case -22:
        c = 0x02CACACA;
        break;
    case -21:
        c = 0x02DADADA;
        break;
    case -13:
        c = 0x02EAEAEA;
        break;
    case -12:
        c = 0x02FAFAFA;
        break;
    default:
        mitFarbe = false;
        break;
    }
    QPalette pal = k->palette();
    if (mitFarbe) {
        if (nacht())
            c = ToGrafik::GetColorProzent_gc(c, -50);
        k->setProperty("Color", c);
        k->setAutoFillBackground(true);
        pal.setColor(QPalette::Window, ToGrafik::ZuQColor(c));
        // Black or white text follows from the final colour, so it has to be computed after the
        // night adjustment.
        pal.setColor(QPalette::WindowText,
                     ToGrafik::ZuQColor(ToGrafik::GetColorSchwarzWeiss_gc(c)));
        k->setPalette(pal);
    }
    // These two tiles carry no labels. For -11 the caller adds a layout with the picture.
    if (t == -11 || t == -21)
        return k;
    auto *l = new QVBoxLayout(k);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const bool icon = iconSchrift();
    // The first label closes the tile and the other two show text. Clicks on them go to the
    // record's OnClick; the label's tag names the element, and the number of the tile is found on
    // its parent.
    for (int n = 0; n < 3; ++n) {
        auto *lb = new QLabel(k);
        lb->setProperty("StyleName", QStringLiteral("Windows"));
        lb->setCursor(Qt::PointingHandCursor);
        p.verbinde(lb, "OnClick", r.OnClick);
        p.verdrahte(lb, "OnMouseEnter", QStringLiteral("SchliessenOnMouseEnter"));
        p.verdrahte(lb, "OnMouseLeave", QStringLiteral("SchliessenOnMouseLeave"));
        setzeTag(lb, i + 1);
        if (n == 0) {
            lb->setObjectName(QStringLiteral("Schliessen"));
            if (icon) {
                QFont f(qdui::kSchriftAssets);
                f.setBold(true);
                lb->setFont(f);
                lb->setText(QString(QChar(0xE10A)));
                QPalette pal2 = lb->palette();
                pal2.setColor(QPalette::WindowText, Qt::black);
                lb->setPalette(pal2);
            } else
                lb->setText(QStringLiteral("x"));
            p.SetzeRaender(lb, 0, p.s(5), p.s(10), 0);
            lb->setAlignment(Qt::AlignRight | Qt::AlignTop);
        } else {
            lb->setObjectName(n == 1 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
            lb->setAlignment(Qt::AlignCenter);
            p.SetzeRaender(lb, 0, n == 2 ? p.s(10) : 0, 0, 0);
        }
        l->addWidget(lb);
    }
    // Takes up the spare height so that the labels stay at the top.
    l->addStretch(1);
    return k;
}

void TRechtsAufbau::baueControlList(int32_t i, QWidget *container)
{
    AufbauZustand &z = *m_lauf;
    const TRechtsCtrlRec &r = p.arr[i];
    auto *cl = neuesControl<TControlList>(container);
    gruenerStil(cl);
    bool ok = false;
    const int32_t n = r.Zusatz.trimmed().toInt(&ok);
    // Only the numbers 1 to 10 get the drawing callback; with any other text the list is left
    // without one.
    if (ok && n >= 1 && n <= 10) {
        cl->setProperty("OnBeforeDrawItem", QStringLiteral("ControlListBeforeDrawItem"));
        cl->OnBeforeDrawItem =
            [cl, n, f = p.rufe(QStringLiteral("ControlListBeforeDrawItem"))](int32_t index) {
                // The callback receives just the sender, so list number and item index are passed
                // as properties, which must be set before the call.
                cl->setProperty("Liste", n);
                cl->setProperty("ItemIndex", index);
                f(cl);
            };
    }
    cl->setObjectName(QStringLiteral("RechtsCtrlCtrlList") + r.Zusatz);
    // Keeps its own copy of the handler, so later changes to the record have no effect on it. The
    // handler gets the list as sender and not the clicked index.
    if (r.OnClick)
        cl->OnItemClick = [cl, f = r.OnClick](int32_t) { f(cl); };
    HaengeEin(cl);
    cl->ItemHeight = 50;
    const bool n8 = nacht();
    const ToSetupLayout &lay = layout();
    uint32_t h = farbe(0x02D9D9D7, "Menu", "ItemHighlight");
    // The base colour for the highlights depends on the colour number of the pane. A number that
    // no branch names keeps the menu colour by day.
    if (n8) {
        h = p.farbnr == eFarbNrAktiv ? farbe(0x565657, "Menu", "ItemHighlight")
                                   : uint32_t(lay.ColorQSL[0]);
    } else if (p.farbnr == eFarbNrAllg || p.farbnr == eFarbNrQSL) {
        h = uint32_t(lay.ColorQSL[0]);
    } else if (p.farbnr == eFarbNrQSO) {
        h = uint32_t(lay.ColorQSO[0]);
    } else if (p.farbnr == eFarbNrAktiv) {
        h = farbe(0x565657, "Menu", "ItemHighlight");
    }
    cl->FocusedColor = ToGrafik::GetColorProzent_gc(h, 50);
    // Selected and focused items look the same, so losing the focus does not change the picture.
    cl->SelectedColor = cl->FocusedColor;
    cl->HotColor = ToGrafik::GetColorProzent_gc(h, 60);
    if (n8) {
        // Must come first, because the highlight colour is derived from the new item colour. The
        // hover colour in turn starts from the focused one.
        cl->ItemColor = farbe(cl->ItemColor, "Grid", "Zelle");
        const uint32_t c = farbe(cl->ItemColor, "Grid", "ZelleHighlight");
        cl->FocusedColor = ToGrafik::GetColorProzent_gc(c, 20);
        cl->SelectedColor = cl->FocusedColor;
        cl->HotColor = ToGrafik::GetColorProzent_gc(cl->FocusedColor, 20);
    }
    // List "1" gets side margins of 10, as do all lists at night; otherwise the text starts at the
    // edge.
    const bool breit = r.Zusatz == QLatin1String("1") || n8;
    // Relies on the item template having a vertical box layout; the cast does not check it.
    auto *vl = static_cast<QVBoxLayout *>(cl->Vorlage()->layout());
    auto *eins = new QLabel(cl->Vorlage());
    eins->setObjectName(QStringLiteral("Zeile1"));
    p.verbinde(eins, "OnClick", r.OnClick);
    p.SetzeRaender(eins, breit ? 10 : 0, 5, breit ? 10 : 0, 2);
    QFont f = eins->font();
    if (!lay.FontName.isEmpty())
        f.setFamily(lay.FontName);
    f.setPointSize(qMax(1, p.SchriftSkal(1)));
    eins->setFont(f);
    auto *zwei = new QLabel(cl->Vorlage());
    zwei->setObjectName(QStringLiteral("Zeile2"));
    p.verbinde(zwei, "OnClick", r.OnClick);
    zwei->setProperty("StyleName", QStringLiteral("Windows"));
    p.SetzeRaender(zwei, breit ? 10 : 0, 0, breit ? 10 : 0, 5);
    // The second line reuses the font of the first, in the same family but at 0.9 of the size.
    f.setPointSize(qMax(1, p.SchriftSkal(0.9)));
    zwei->setFont(f);
    // A white contrast colour means a dark item, so the grey is derived from white; on a light
    // item the fixed grey is used.
    const bool weiss = ToGrafik::GetColorSchwarzWeiss_gc(cl->ItemColor) == clWhite;
    const uint32_t grau = weiss ? ToGrafik::GetColorProzent_gc(clWhite, -30) : kGrauText;
    setzeSchriftfarbe(zwei, grau);
    vl->addWidget(eins);
    // The second line takes the remaining height of the item.
    vl->addWidget(zwei, 1);
    eins->show();
    zwei->show();
    cl->show();
    // Recorded here because the builder returns an empty result.
    z.aktControl = cl;
}
