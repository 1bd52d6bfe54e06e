// Binding element values: bound variables into their controls and back, the element behind a
// control, and captions and item lists changed after the build.
#include "browse/qvSuchPanel.h"
#include "base/DateiOhneLink.h"
#include "platform/codepage.h"
#include "rightpane/RechtsBindung.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/Winskal.h"
#include "ui/qvCheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

using namespace qdrechts::intern;

namespace {

// Carries values between program variables and the controls of the pane. A control's tag minus one
// is the index of its record in p.arr, which holds the field type, the typed pointer to the bound
// variable and the texts. DatenInForm and DatenAusForm walk the seven areas, let bindart decide
// how control and record fit together, and hand the pair to fuelle or lese. GetVarPointer and
// GetArrRec go from a control back to its element, and the Change methods alter captions and items
// later. All of this finds just the controls that already stand under an area's container, so the
// pane has to be built first.
constexpr int kShortStringLaenge = 255;

bool istEditArt(enumRechtsCtrlFeldTyp t)
{
    return t == eRechtsCtrlEdit || t == eRechtsCtrlLabelEdit || t == eRechtsCtrlDatum ||
           t == eRechtsCtrlLabelDatum;
}

bool istComboArt(enumRechtsCtrlFeldTyp t)
{
    return t == eRechtsCtrlComboedit || t == eRechtsCtrlLabelComboedit ||
           t == eRechtsCtrlComboauswahl || t == eRechtsCtrlLabelComboauswahl;
}

bool istRadiogruppe(enumRechtsCtrlFeldTyp t)
{
    return t == eRechtsCtrlRadiogroup || t == eRechtsCtrlLabelRadiogroup;
}

// The switch of a group or chapter is known by its Feldattribut, not by its Feldtyp, so tests on
// the field type need this one beside them where such switches are to be served.
bool istSchalterRolle(const TRechtsCtrlRec &r)
{
    return r.Feldattribut == eRechtsCtrlGruppeBtn || r.Feldattribut == eRechtsCtrlKapitelBtn;
}

// The three kinds listed here are stored as QString. This test is what makes the casts of
// varpointer in textVon and setzeText valid, so a kind with another memory layout must not be
// added.
bool istTextTyp(enumRechtsCtrlType t)
{
    return t == eRechtsCtrlString || t == eRechtsCtrlShortString || t == eRechtsCtrlAnsistring;
}

// The text of a bound String, ShortString or Ansistring; all of them are QStrings.
QString textVon(const TRechtsCtrlRec &r)
{
    // An unbound element and an empty text give the same result. A caller that has to tell them
    // apart checks vartype and varpointer first, as fuelle does before it overwrites a control.
    if (!r.varpointer || !istTextTyp(r.vartype))
        return QString();
    const QString &s = *static_cast<const QString *>(r.varpointer);
    // The limit also applies on reading: a variable holding 300 characters is shown with its first
    // 255 and is not changed by that.
    return r.vartype == eRechtsCtrlShortString ? s.left(kShortStringLaenge) : s;
}

// Writes a text into the variable as far as its kind can hold it.
void setzeText(const TRechtsCtrlRec &r, const QString &t)
{
    if (!r.varpointer || !istTextTyp(r.vartype))
        return;
    QString &s = *static_cast<QString *>(r.varpointer);
    // A ShortString is cut to 255 characters. An Ansistring passes through the ANSI code page and
    // back, so characters which that page lacks can differ afterwards from what the control shows.
    if (r.vartype == eRechtsCtrlShortString)
        s = t.left(kShortStringLaenge);
    else if (r.vartype == eRechtsCtrlAnsistring)
        s = qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(t));
    else
        s = t;
}

// Lets through the plain String kind alone. ShortString and Ansistring elements give null here
// even with a valid pointer, so the branches built on this function pass them over.
QString *stringVar(const TRechtsCtrlRec &r)
{
    return r.varpointer && r.vartype == eRechtsCtrlString ? static_cast<QString *>(r.varpointer)
                                                          : nullptr;
}

// A byte with three states gives null here, which is how checkboxFuellen and checkboxLesen reach
// their byte branch.
bool *boolVar(const TRechtsCtrlRec &r)
{
    return r.varpointer && r.vartype == eRechtsCtrlBoolean ? static_cast<bool *>(r.varpointer)
                                                           : nullptr;
}

// Returns false and leaves v alone when nothing is bound or the variable is no integer kind, so
// callers set an index only after true.
bool ganzzahlLesen(const TRechtsCtrlRec &r, int32_t &v)
{
    if (!r.varpointer)
        return false;
    if (r.vartype == eRechtsCtrlbyte)
        v = *static_cast<const uint8_t *>(r.varpointer);
    else if (r.vartype == eRechtsCtrlInteger)
        v = *static_cast<const int32_t *>(r.varpointer);
    else
        return false;
    return true;
}

void ganzzahlSchreiben(const TRechtsCtrlRec &r, int32_t v)
{
    if (!r.varpointer)
        return;
    // The byte takes the low eight bits. An index of -1, as a combo box without a selection
    // reports it, is stored as 255 in a byte and as -1 in an Integer.
    if (r.vartype == eRechtsCtrlbyte)
        *static_cast<uint8_t *>(r.varpointer) = uint8_t(v);
    else if (r.vartype == eRechtsCtrlInteger)
        *static_cast<int32_t *>(r.varpointer) = v;
}

// Check box state from the bound Boolean or three-state byte (0 grayed, 1 checked, 2 not).
void checkboxFuellen(QCheckBox *cb, const TRechtsCtrlRec &r)
{
    if (bool *b = boolVar(r)) {
        cb->setChecked(*b);
    } else if (r.varpointer && r.vartype == eRechtsCtrlbyte) {
        const uint8_t v = *static_cast<const uint8_t *>(r.varpointer);
        // A value above 2 stands for no state and leaves the box as it is, tristate mode included.
        if (v <= 2) {
            // Tristate is switched on for values 1 and 2 as well, so that the user can click
            // through to the grayed state, which checkboxLesen stores as 0.
            cb->setTristate(true);
            cb->setCheckState(v == 0 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void checkboxLesen(const QCheckBox *cb, const TRechtsCtrlRec &r)
{
    // The exact reverse of checkboxFuellen: checked gives 1, unchecked 2, grayed 0. Both tables
    // have to change together.
    if (bool *b = boolVar(r))
        *b = cb->isChecked();
    else if (r.varpointer && r.vartype == eRechtsCtrlbyte)
        *static_cast<uint8_t *>(r.varpointer) = cb->checkState() == Qt::Checked     ? 1
                                                : cb->checkState() == Qt::Unchecked ? 2
                                                                                    : 0;
}

void itemEnabled(QListWidgetItem *it, bool an)
{
    it->setFlags(an ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
}

// Fills a check list with only its visible items; the strings hold one character per item of
// the full list.
void checklisteGefiltert(TqvCheckListBox *l, const TRechtsCtrlRec &r, const QString &wert)
{
    // p counts positions of the full list and k the rows that are shown. With the caption "A,B,C",
    // itemvisible "101" and the value "011", two rows appear: A unchecked and C checked. The
    // length of itemvisible sets how far the loop goes.
    const QStringList alle = kommaText(r.Caption);
    l->setUpdatesEnabled(false);
    l->clear();
    for (qsizetype p = 0; p < r.itemvisible.size(); ++p) {
        if (r.itemvisible[p] != QLatin1Char('1'))
            continue;
        // A visible position without a caption still gets an empty row. The rows thus stay in step
        // with itemvisible, by which lese assigns them to positions again.
        const int32_t k = l->AddItem(p < alle.size() ? alle[p] : QString());
        if (p < wert.size())
            l->SetChecked(k, wert[p] == QLatin1Char('1'));
        if (p < r.itemenabled.size())
            itemEnabled(l->item(k), r.itemenabled[p] == QLatin1Char('1'));
    }
    l->setUpdatesEnabled(true);
}

void listeFuellen(QListWidget *l, const QStringList &items)
{
    l->clear();
    l->addItems(items);
}

QStringList listenItems(const QListWidget *l)
{
    QStringList r;
    for (int k = 0; k < l->count(); ++k)
        r << l->item(k)->text();
    return r;
}

bool hatDropHandler(const QObject *w)
{
    // This property separates the two sides of a double list. A list that has it shows the bound
    // variable and is read back by lese; one without it shows the items of Caption and is not read
    // back.
    return !w->property("OnDragDrop").toString().isEmpty();
}

// Groups of a double list's source: heading and items, each part ended by ",", each group by
// ";". A text without its last terminator ends at its last part.
QVector<QStringList> quellGruppen(const QString &s)
{
    // Example: "Obst,Apfel,Birne;Gemüse,Kohl;" gives two groups, Obst with Apfel and Birne, and
    // Gemüse with Kohl. The first entry of a group is its heading, which the caller splits off.
    QVector<QStringList> gruppen;
    QStringList akt;
    QString teil;
    for (const QChar c : s) {
        if (c == QLatin1Char(',')) {
            akt << teil;
            teil.clear();
        } else if (c == QLatin1Char(';')) {
            // A part that is empty right before the semicolon adds nothing, so "Birne;" and
            // "Birne,;" end a group alike. Two commas in a row do add an empty entry.
            if (!teil.isEmpty())
                akt << teil;
            teil.clear();
            // The group is added even when it is empty, so that the groups after it keep their
            // number and land in the panel with the same index.
            gruppen << akt;
            akt.clear();
        } else
            teil += c;
    }
    if (!teil.isEmpty())
        akt << teil;
    if (!akt.isEmpty())
        gruppen << akt;
    return gruppen;
}

// Edit grid: n captions in groups of three columns; caption i at column (i div rows) * 3.
struct GridLage
{
    // spalte and zeile divide by this value, so a caller has to leave when it is 0, as
    // editgridFuellen and lese do.
    int32_t zeilen = 0;
    int32_t spalte(int32_t i) const { return (i / zeilen) * 3; }
    int32_t zeile(int32_t i) const { return i % zeilen; }
};

GridLage gridLage(const QTableWidget *g, qsizetype n)
{
    GridLage l;
    // Example: 6 captions in a grid of 6 columns make 2 groups and 3 rows. Caption 4 then stands
    // in column 4 / 3 * 3 = 3 and row 4 % 3 = 1. A grid with fewer than three columns has no group
    // and gets 0 rows instead of a division by zero.
    const int32_t gruppen = g->columnCount() / 3;
    l.zeilen = gruppen > 0 ? int32_t(n) / gruppen : 0;
    return l;
}

void setzeZelle(QTableWidget *g, int32_t zeile, int32_t spalte, const QString &t)
{
    // Positions outside the grid are dropped without a message, so callers can pass computed cells
    // directly.
    if (zeile < 0 || zeile >= g->rowCount() || spalte < 0 || spalte >= g->columnCount())
        return;
    // A table cell has no item until one is set. An existing item is reused, and a new one belongs
    // to the table once setItem has taken it.
    if (QTableWidgetItem *it = g->item(zeile, spalte))
        it->setText(t);
    else
        g->setItem(zeile, spalte, new QTableWidgetItem(t));
}

QString zelle(const QTableWidget *g, int32_t zeile, int32_t spalte)
{
    // A cell that was never written has no item and counts as empty text.
    const QTableWidgetItem *it = g->item(zeile, spalte);
    return it ? it->text() : QString();
}

QStringList dateiZeilen(const QString &name)
{
    QByteArray inhalt;
    // A file that could not be read gives no lines, just like an empty one. The caller cannot tell
    // the two apart.
    if (qdbase::leseKleineDatei(name, qdbase::kKleineTextdatei, inhalt) != qdbase::Lesen::Ok)
        return {};
    QString t = qdplatform::decodeTextFile(inhalt);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList z = t.split(QLatin1Char('\n'));
    // The split leaves an empty last entry behind a final line break. Without removing it,
    // "a\nb\n" would count as three lines instead of two.
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Lines into a file: Windows-1252 as the program's files are, UTF-8 with a mark when the
// text holds characters that code page has not.
void schreibeDateiZeilen(const QString &name, const QString &text)
{
    QString t = text;
    // The last line gets a line break, while an empty text stays an empty file. dateiZeilen takes
    // that break off again, so a memo does not grow by a line with each round of writing and
    // reading.
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
        t += QLatin1Char('\n');
    QFile f(name);
    // Opening already discards the old content. When it fails, the caller learns nothing of it;
    // there is just the trace line.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        trace(QStringLiteral("RechtsCtrl.DatenAusForm Datei nicht geschrieben: ") + name);
        return;
    }
    f.write(qdplatform::encodeTextFile(t));
}

// The inner panel of a window-partition preview: the first child of its first child.
QWidget *ersteKindWidget(QWidget *w)
{
    // One call goes down one level. Null is accepted and handed on, so calls can be nested as in
    // fuelle, and a missing level ends in null instead of a crash.
    if (!w)
        return nullptr;
    const auto k = w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return k.isEmpty() ? nullptr : k.first();
}

// The check or radio panel of a field: its buttons and their captions.
void gridCheckPanelFuellen(TGridCheckPanel *gp, TRechtsCtrlRec &r)
{
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    if (t == eRechtsCtrlChecklistGrid) {
        const QString *v = stringVar(r);
        const QStringList zeilen = kommaText(r.Caption);
        const int32_t spalten = int32_t(gp->Spalten().size());
        for (int32_t z = 0; z < zeilen.size(); ++z) {
            auto *knopf = qobject_cast<QAbstractButton *>(gp->Zelle(z, 0));
            // Rows past the end of the value keep their state: with three captions and the value
            // "10", the first row is checked, the second unchecked and the third left as it was.
            if (knopf && v && z < v->size())
                knopf->setChecked((*v)[z] == QLatin1Char('1'));
            // The cell in the second column follows the button, so that a caption does not look
            // active beside a disabled button. Rows beyond itemenabled are left alone.
            if (z < r.itemenabled.size()) {
                const bool an = r.itemenabled[z] == QLatin1Char('1');
                if (QWidget *c0 = gp->Zelle(z, 0))
                    c0->setEnabled(an);
                if (spalten > 1)
                    if (QWidget *c1 = gp->Zelle(z, 1))
                        c1->setEnabled(an);
            }
            // In a panel with one column the button carries the caption itself; otherwise the
            // label in the second column does. ChangeCaption makes the same distinction for single
            // check and radio fields.
            if (spalten == 1 && knopf)
                knopf->setText(zeilen[z]);
            else if (auto *l = qobject_cast<QLabel *>(gp->Zelle(z, 1)))
                l->setText(zeilen[z]);
        }
    } else if (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox) {
        if (auto *cb = qobject_cast<QCheckBox *>(gp->Zelle(0, 0)))
            checkboxFuellen(cb, r);
    } else if (t == eRechtsCtrlRadiobutton) {
        auto *rb = qobject_cast<QRadioButton *>(gp->Zelle(0, 0));
        if (bool *b = boolVar(r); rb && b)
            rb->setChecked(*b);
    }
}

// The edit grid: caption and value cells side by side.
void editgridFuellen(QTableWidget *g, const TRechtsCtrlRec &r)
{
    const QStringList captions = kommaText(r.Caption);
    // The old items go before the new ones are set. Otherwise value cells of an earlier filling
    // would remain when no values are written below.
    g->clearContents();
    const GridLage lage = gridLage(g, captions.size());
    g->setRowCount(lage.zeilen);
    if (lage.zeilen <= 0)
        return;
    // Values are matched to captions by index alone, so they are used when there is exactly one
    // for each caption. With any other count the grid shows captions only.
    const bool werte = r.varts && r.varts->size() == captions.size();
    for (int32_t i = 0; i < captions.size(); ++i) {
        setzeZelle(g, lage.zeile(i), lage.spalte(i), captions[i]);
        if (werte) {
            const QString &v = r.varts->at(i);
            // A blank value is shown as "-", and lese turns "-" back into an empty text. The two
            // places have to use the same sign.
            setzeZelle(g, lage.zeile(i), lage.spalte(i) + 1,
                       v.trimmed().isEmpty() ? QStringLiteral("-") : v);
        }
    }
}

// The sample text of a font field: "name;size;style;colour".
void schriftfeldFuellen(QWidget *w, const QString &v, TqvForm *ownerform)
{
    // Parts are read by position, and value() gives an empty text for a missing one.
    // "Sans;12;ib;255" means the family Sans, size 12 before scaling, italic and bold, colour 255;
    // "Sans;12" is accepted too and gives no style and colour 0.
    const QStringList f = v.split(QLatin1Char(';'));
    QFont font = w->font();
    const QString name = f.value(0);
    font.setFamily(name.isEmpty() ? layout().FontName : name);
    const int32_t groesse = f.value(1).trimmed().toInt();
    // A missing, unreadable or negative size keeps the size the widget already has. After scaling
    // the size is held at 1 or more, because Qt rejects point sizes of zero and below.
    if (groesse > 0)
        font.setPointSize(
            qMax(1, ownerform ? ownerform->Wert2ScreenX(groesse, true, eFontFaktorFont) : groesse));
    const QString stil = f.value(2);
    font.setItalic(stil.contains(QLatin1Char('i')));
    font.setBold(stil.contains(QLatin1Char('b')));
    font.setUnderline(stil.contains(QLatin1Char('u')));
    // Reading through 64 bits keeps colour values above the signed 32-bit range, such as
    // 4278190080, which a plain toInt would turn into 0.
    uint32_t farbe = uint32_t(f.value(3).trimmed().toLongLong());
    const int32_t schema = oLayoutBasis().Farbschema();
    // A missing or unreadable colour part also arrives here as 0, so in the two night schemes it
    // is shown in 0xFFFFFF as well.
    if ((schema == eFarbschemaNachtVX5 || schema == eFarbschemaNachtVX7) && farbe == 0)
        farbe = 0xFFFFFF;
    w->setFont(font);
    setzeSchriftfarbe(w, farbe);
    w->update();
}

// How a control takes its element's value: the first kind that fits, in this order.
enum class Bindart {
    // The result for tagged controls that carry no value, such as the caption label beside an edit
    // field. fuelle and lese do nothing for them.
    Keine,
    Edit,
    Combo,
    Checkbox,
    Radio,
    CheckListe,
    GridCheck,
    QuellListe,
    Liste,
    Editgrid,
    Gruppen,
    Radiogruppe,
    Schalter,
    Memo,
    Suche,
    Bild,
    VirtBild,
    ControlList,
    Fensteraufteilung,
    Farbfeld,
    Schriftfeld,
};

template <class T> bool ist(const QWidget *w)
{
    return qobject_cast<const T *>(w) != nullptr;
}

Bindart bindart(const QWidget *w, const TRechtsCtrlRec &r)
{
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    if (ist<QLineEdit>(w) && istEditArt(t))
        return Bindart::Edit;
    if (ist<QComboBox>(w) && istComboArt(t))
        return Bindart::Combo;
    // A group or chapter switch may be a check box or a toggle switch, so the role test appears
    // here and again at TToggleSwitch.
    if (ist<QCheckBox>(w) &&
        (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox || istSchalterRolle(r)))
        return Bindart::Checkbox;
    if (ist<QRadioButton>(w) && t == eRechtsCtrlRadiobutton)
        return Bindart::Radio;
    // A check list is also a QListWidget and must be recognised before the plain list tests below.
    // The field type is not tested here; checklisteFuellen and lese sort it out themselves.
    if (ist<TqvCheckListBox>(w))
        return Bindart::CheckListe;
    if (ist<TGridCheckPanel>(w))
        return Bindart::GridCheck;
    if (ist<QListWidget>(w) && (t == eRechtsCtrlDoppelListBox || t == eRechtsCtrlLabelListBox))
        return Bindart::QuellListe;
    if (ist<QListWidget>(w) && t == eRechtsCtrlListBox)
        return Bindart::Liste;
    if (ist<QTableWidget>(w) && t == eRechtsCtrlEditgrid)
        return Bindart::Editgrid;
    if (ist<TCategoryPanelGroup>(w) && t == eRechtsCtrlDoppelListBox)
        return Bindart::Gruppen;
    if (ist<TRadioGroup>(w) && istRadiogruppe(t))
        return Bindart::Radiogruppe;
    if (ist<TToggleSwitch>(w) &&
        (t == eRechtsCtrlSwitch || t == eRechtsCtrlLabelSwitch || istSchalterRolle(r)))
        return Bindart::Schalter;
    if (ist<QPlainTextEdit>(w) && t == eRechtsCtrlMemo)
        return Bindart::Memo;
    if (ist<TqvSuchPanel>(w) && t == eRechtsCtrlSucheEdit)
        return Bindart::Suche;
    if (ist<TImage>(w) && t == eRechtsCtrlImage)
        return Bindart::Bild;
    if (ist<TVirtualImage>(w) && t == eRechtsCtrlVirtImage)
        return Bindart::VirtBild;
    if (ist<TControlList>(w) && t == eRechtsCtrlControlList)
        return Bindart::ControlList;
    if (ist<TFensteraufteilungPanel>(w) && t == eRechtsCtrlQSOFensteraufteilung)
        return Bindart::Fensteraufteilung;
    // Several kinds of element use the same panel class, so the panel's text decides. These two
    // texts must match those set on the panels, and GetVarPointer compares with the same ones.
    if (ist<TqvPaintPanel>(w)) {
        const QString text = panelText(w);
        if (text == QLatin1String("Farbfeld") && t == eRechtsCtrlFarbfeld)
            return Bindart::Farbfeld;
        if (text == QLatin1String("Beispieltext") && t == eRechtsCtrlSchriftfeld)
            return Bindart::Schriftfeld;
    }
    return Bindart::Keine;
}

} // namespace

QList<QWidget *> TRechtsBindung::bindungsControls(int32_t bereich) const
{
    QList<QWidget *> r;
    QWidget *c = p.BereichsContainer(bereich);
    // An area without a container counts as empty, which lets the callers run through all seven
    // areas without a test of their own.
    if (!c)
        return r;
    // The search goes through all levels below the container, so controls nested in rows and
    // panels are found too. One element can turn up several times, for example with its label and
    // its field.
    for (QWidget *w : c->findChildren<QWidget *>()) {
        // The tag is the index plus one. A control with tag 0 therefore belongs to no element, and
        // negative tags such as the -11 inside a window partition drop out as well.
        const int32_t id = tagVon(w) - 1;
        if (id >= 0 && id < p.arr.size())
            r << w;
    }
    return r;
}

// --- Filling

void TRechtsBindung::checklisteFuellen(TqvCheckListBox *cl, TRechtsCtrlRec &r)
{
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    // The list sends no signals until this function returns, so that handlers do not take the
    // filling for input by the user.
    QSignalBlocker still(cl);
    if (t == eRechtsCtrlChecklistBox || t == eRechtsCtrlChecklistGrid) {
        const QString *v = stringVar(r);
        const QString wert = v ? *v : QString();
        // One '0' is enough to choose the filtered way. With an empty itemvisible or one without
        // '0', row k is caption k, and the value can be applied by row number.
        if (r.itemvisible.contains(QLatin1Char('0'))) {
            checklisteGefiltert(cl, r, wert);
        } else {
            listeFuellen(cl, kommaText(r.Caption));
            for (int k = 0; k < cl->count(); ++k) {
                // Without a bound String the rows appear, but neither their checks nor their
                // enabled states are touched.
                if (v && k < wert.size())
                    cl->SetChecked(k, wert[k] == QLatin1Char('1'));
                if (v && k < r.itemenabled.size())
                    itemEnabled(cl->item(k), r.itemenabled[k] == QLatin1Char('1'));
            }
        }
        // Rows can be measured only once they exist with their text. A height of 0 or less leaves
        // the row at its default size.
        if (t == eRechtsCtrlChecklistGrid)
            for (int k = 0; k < cl->count(); ++k)
                if (const int32_t h = p.ChecklistGridMeasureItem(cl, k); h > 0)
                    cl->item(k)->setSizeHint(QSize(cl->viewport()->width(), h));
    } else if (t == eRechtsCtrlLabelChecklistBox) {
        const QString *v = stringVar(r);
        if (!v)
            return;
        if (r.itemvisible.contains(QLatin1Char('0'))) {
            checklisteGefiltert(cl, r, *v);
            return;
        }
        // Here the variable holds both the items and their checks. "Rot(x),Blau" loses its marks
        // and gives the rows Rot and Blau, of which Rot is checked.
        QString ohne = *v;
        ohne.remove(QLatin1String("(x)"));
        listeFuellen(cl, kommaText(ohne));
        for (int k = 0; k < cl->count(); ++k) {
            cl->SetChecked(k, v->contains(cl->item(k)->text() + QLatin1String("(x)")));
            if (k < r.itemenabled.size())
                itemEnabled(cl->item(k), r.itemenabled[k] == QLatin1Char('1'));
        }
    }
}

void TRechtsBindung::fuelle(QWidget *w, TRechtsCtrlRec &r)
{
    // bindart has already tested the widget's class, and the static casts in the cases rest on
    // that. A new case needs its class test there first.
    switch (bindart(w, r)) {
    case Bindart::Edit: {
        auto *ed = static_cast<QLineEdit *>(w);
        // A bound variable of another kind must not empty the field, which textVon's empty result
        // would do without this test.
        if (istTextTyp(r.vartype) && r.varpointer)
            ed->setText(textVon(r));
        return;
    }
    case Bindart::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        // Clearing the box also drops its index, so the items have to be in place before the bound
        // index is set.
        c->clear();
        c->addItems(kommaText(r.Zusatz));
        int32_t v = 0;
        if (ganzzahlLesen(r, v))
            c->setCurrentIndex(v);
        return;
    }
    case Bindart::Checkbox: {
        auto *cb = static_cast<QCheckBox *>(w);
        checkboxFuellen(cb, r);
        return;
    }
    case Bindart::Radio: {
        auto *rb = static_cast<QRadioButton *>(w);
        if (bool *b = boolVar(r))
            rb->setChecked(*b);
        return;
    }
    case Bindart::CheckListe:
        checklisteFuellen(static_cast<TqvCheckListBox *>(w), r);
        return;
    case Bindart::GridCheck: {
        auto *gp = static_cast<TGridCheckPanel *>(w);
        gridCheckPanelFuellen(gp, r);
        return;
    }
    case Bindart::QuellListe: {
        auto *l = static_cast<QListWidget *>(w);
        const QString *v = stringVar(r);
        // The lists of a grouped source are filled by their group.
        if (!v || qobject_cast<TCategoryPanel *>(l->parentWidget()))
            return;
        listeFuellen(l, kommaText(hatDropHandler(l) ? *v : r.Caption));
        return;
    }
    case Bindart::Liste: {
        auto *l = static_cast<QListWidget *>(w);
        // A text that is not in the list gives -1, which leaves the list without a current row.
        if (const QString *v = stringVar(r))
            l->setCurrentRow(int(listenItems(l).indexOf(*v)));
        return;
    }
    case Bindart::Editgrid: {
        auto *g = static_cast<QTableWidget *>(w);
        editgridFuellen(g, r);
        return;
    }
    case Bindart::Gruppen: {
        auto *g = static_cast<TCategoryPanelGroup *>(w);
        if (!stringVar(r))
            return;
        const QVector<QStringList> gruppen = quellGruppen(r.Caption);
        const QList<TCategoryPanel *> panels = g->Panels();
        // Group n goes into panel n until one of the two runs out. Surplus groups are not shown,
        // and surplus panels keep their content and visibility.
        for (qsizetype n = 0; n < gruppen.size() && n < panels.size(); ++n) {
            // This p is the category panel and hides the pane reference p up to the end of the
            // loop.
            TCategoryPanel *p = panels[n];
            const QStringList &gr = gruppen[n];
            p->Caption = gr.value(0);
            p->setVisible(true);
            if (QListWidget *l = p->Liste())
                listeFuellen(l, gr.mid(1));
        }
        return;
    }
    case Bindart::Radiogruppe: {
        auto *g = static_cast<TRadioGroup *>(w);
        g->setTitle(r.Caption);
        // The choices end at "##": "Ja,Nein##x" offers Ja and Nein. The index can be set only
        // after the items.
        const int p = r.Zusatz.indexOf(QLatin1String("##"));
        g->SetItems(kommaText(p >= 0 ? r.Zusatz.left(p) : r.Zusatz));
        int32_t v = 0;
        if (ganzzahlLesen(r, v))
            g->SetItemIndex(v);
        return;
    }
    case Bindart::Schalter: {
        auto *sw = static_cast<TToggleSwitch *>(w);
        if (bool *b = boolVar(r))
            sw->setChecked(*b);
        return;
    }
    case Bindart::Memo: {
        auto *m = static_cast<QPlainTextEdit *>(w);
        // If Caption names an existing file, its lines first replace the bound String and are then
        // shown from there. The two other text kinds ignore the file and show their own content.
        if (!r.Caption.isEmpty() && QFileInfo(r.Caption).isFile())
            if (QString *v = stringVar(r))
                *v = dateiZeilen(r.Caption).join(QLatin1Char('\n'));
        if (istTextTyp(r.vartype) && r.varpointer)
            m->setPlainText(textVon(r));
        return;
    }
    case Bindart::Suche: {
        auto *such = static_cast<TqvSuchPanel *>(w);
        if (istTextTyp(r.vartype) && r.varpointer)
            such->SetEingabe(textVon(r));
        return;
    }
    case Bindart::Bild: {
        auto *b = static_cast<TImage *>(w);
        // A hidden picture is skipped before OnChange, so its handler does not run for it.
        if (!r.visible)
            return;
        // The handler runs before the bound image is read and can therefore draw into it first. In
        // the other order the control would show the state before the call.
        if (r.OnChange)
            r.OnChange(b);
        if (r.varpointer && r.vartype == eRechtsCtrlBitmap)
            b->SetBild(*static_cast<const QImage *>(r.varpointer));
        b->update();
        return;
    }
    case Bindart::VirtBild: {
        auto *v = static_cast<TVirtualImage *>(w);
        v->SetImageName(r.Caption);
        return;
    }
    case Bindart::ControlList: {
        auto *cl = static_cast<TControlList *>(w);
        bool ok = false;
        // Zusatz holds the number of the list slot as text. If it is no number, or no String is
        // bound, the control stays as it was.
        const int32_t n = r.Zusatz.trimmed().toInt(&ok);
        const QString *v = stringVar(r);
        if (!ok || n < 1 || n > 10 || !v) // slots outside 1 to 10 are ignored
            return;
        // The entries are stored before ItemCount is raised, so the count does not run ahead of
        // the entries in the slot.
        p.tsControllists[size_t(n)] = kommaText(*v);
        cl->ItemCount = int32_t(p.tsControllists[size_t(n)].size());
        cl->update();
        return;
    }
    case Bindart::Fensteraufteilung: {
        auto *fp = static_cast<TFensteraufteilungPanel *>(w);
        QWidget *innen = ersteKindWidget(ersteKindWidget(fp));
        if (!innen)
            return;
        for (QWidget *k : innen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // The tag -11 picks out the tile that receives the picture. OnChange gets the whole
            // partition panel, not the tile, and again runs before the image is read.
            if (tagVon(k) != -11)
                continue;
            if (r.OnChange)
                r.OnChange(fp);
            auto *bild = qobject_cast<TImage *>(ersteKindWidget(k));
            if (bild && r.varpointer && r.vartype == eRechtsCtrlBitmap)
                bild->SetBild(*static_cast<const QImage *>(r.varpointer));
        }
        return;
    }
    case Bindart::Farbfeld:
        if (r.varpointer && r.vartype == eRechtsCtrlColor) {
            const uint32_t c = *static_cast<const uint32_t *>(r.varpointer);
            // The property keeps the colour value exactly as it was bound, and lese reads it from
            // there. The palette serves the display alone.
            w->setProperty("Color", c);
            QPalette p = w->palette();
            p.setColor(QPalette::Window, ToGrafik::ZuQColor(c));
            w->setPalette(p);
            w->update();
        }
        return;
    case Bindart::Schriftfeld:
        if (const QString *v = stringVar(r))
            schriftfeldFuellen(w, *v, p.ownerform);
        return;
    default:
        return;
    }
}

void TRechtsBindung::DatenInForm(void *varpointer)
{
    trace(QStringLiteral("RechtsCtrl.DatenInForm in"));
    // Filling can set off handlers that call this method again. Such an inner call returns at once
    // instead of filling controls in the middle of a run.
    if (p.inDateninForm)
        return;
    p.inDateninForm = true;
    // Clears the flag on each way out, also after an exception. If it stayed set, later calls
    // would fill nothing.
    const auto aus = qScopeGuard([this] { p.inDateninForm = false; });
    bool gefunden = false;
    for (int32_t b = 0; b < 7 && !gefunden; ++b) {
        for (QWidget *w : bindungsControls(b)) {
            if (gefunden)
                break;
            const int32_t id = tagVon(w) - 1;
            if (id < 0 || id >= p.arr.size())
                continue; // the list changed under a handler
            if (varpointer) {
                // With a pointer given, the search ends at the first control that settles it. That
                // control is still filled in this pass, since gefunden is looked at again only for
                // the next one.
                if (p.arr[id].varpointer != varpointer)
                    continue;
                // The button bar of a group or chapter shares its variable with its switch.
                gefunden = !istSchalterRolle(p.arr[id]) || qobject_cast<QCheckBox *>(w) ||
                           qobject_cast<TToggleSwitch *>(w);
            }
            if (!p.arr[id].varpointer && !p.arr[id].varts)
                continue;
            trace(QStringLiteral("Rechts Dateninform %1 %2").arg(id).arg(int(p.arr[id].Feldtyp)));
            TRechtsCtrlRec r = p.arr[id]; // handlers called while filling may change the list
            fuelle(w, r);
            // fuelle worked on a copy, of which only varts goes back. The index is tested again
            // because a handler may have shortened the list meanwhile.
            if (id < p.arr.size())
                p.arr[id].varts = r.varts;
        }
    }
    trace(QStringLiteral("RechtsCtrl.DatenInForm out"));
}

// --- Reading back

void TRechtsBindung::lese(QWidget *w, TRechtsCtrlRec &r)
{
    const enumRechtsCtrlFeldTyp t = r.Feldtyp;
    // Kinds that only display have no case here: category groups, pictures, control lists and
    // window partitions leave their variables alone.
    switch (bindart(w, r)) {
    case Bindart::Edit: {
        auto *ed = static_cast<QLineEdit *>(w);
        setzeText(r, ed->text());
        return;
    }
    case Bindart::Combo: {
        auto *c = static_cast<QComboBox *>(w);
        ganzzahlSchreiben(r, c->currentIndex());
        return;
    }
    case Bindart::Checkbox: {
        auto *cb = static_cast<QCheckBox *>(w);
        checkboxLesen(cb, r);
        return;
    }
    case Bindart::Radio: {
        auto *rb = static_cast<QRadioButton *>(w);
        if (bool *b = boolVar(r))
            *b = rb->isChecked();
        return;
    }
    case Bindart::CheckListe: {
        auto *cl = static_cast<TqvCheckListBox *>(w);
        QString *v = stringVar(r);
        if (!v)
            return;
        if (t == eRechtsCtrlChecklistBox || t == eRechtsCtrlChecklistGrid) {
            // Example: old value "1100", itemvisible "1011", and of the three rows the last two
            // are checked. Position 0 becomes 0, the hidden position 1 keeps its 1, positions 2
            // and 3 become 1: "0111". k moves on only at visible positions.
            const QString o = *v;
            QString neu;
            int32_t k = 0;
            // Hidden items keep their old state; one past the old value stays unchecked.
            for (qsizetype p = 0; p < r.itemvisible.size(); ++p) {
                if (r.itemvisible[p] == QLatin1Char('0')) {
                    neu += p < o.size() ? o[p] : QLatin1Char('0');
                } else {
                    neu += k < cl->count() && cl->Checked(k) ? QLatin1Char('1') : QLatin1Char('0');
                    ++k;
                }
            }
            *v = neu;
        } else if (t == eRechtsCtrlLabelChecklistBox) {
            // Puts the marks back that checklisteFuellen removed. The "(x)" stands inside the
            // quotes, directly after the item's text.
            QStringList teile;
            for (int k = 0; k < cl->count(); ++k)
                teile << QLatin1Char('"') + cl->item(k)->text() +
                             (cl->Checked(k) ? QStringLiteral("(x)") : QString()) +
                             QLatin1Char('"');
            *v = teile.join(QLatin1Char(','));
        }
        return;
    }
    case Bindart::GridCheck: {
        auto *gp = static_cast<TGridCheckPanel *>(w);
        if (t == eRechtsCtrlChecklistGrid) {
            if (QString *v = stringVar(r)) {
                QString neu;
                // A row without a button in its first column counts as '0', so the text keeps one
                // character for each row and the positions stay aligned.
                for (int32_t z = 0; z < gp->Zeilen(); ++z) {
                    auto *knopf = qobject_cast<QAbstractButton *>(gp->Zelle(z, 0));
                    neu += knopf && knopf->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
                }
                *v = neu;
            }
        } else if (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox) {
            if (auto *cb = qobject_cast<QCheckBox *>(gp->Zelle(0, 0)))
                checkboxLesen(cb, r);
        } else if (t == eRechtsCtrlRadiobutton) {
            auto *rb = qobject_cast<QRadioButton *>(gp->Zelle(0, 0));
            if (bool *b = boolVar(r); rb && b)
                *b = rb->isChecked();
        }
        return;
    }
    case Bindart::QuellListe: {
        auto *l = static_cast<QListWidget *>(w);
        if (QString *v = stringVar(r); v && hatDropHandler(l))
            *v = kommaTextAus(listenItems(l));
        return;
    }
    case Bindart::Liste: {
        auto *l = static_cast<QListWidget *>(w);
        if (QString *v = stringVar(r)) {
            // The variable is emptied first, because a list can have a current row that is not
            // selected. In that case nothing is chosen and the text stays empty.
            v->clear();
            if (const QListWidgetItem *it = l->currentItem(); it && it->isSelected())
                *v = it->text();
        }
        return;
    }
    case Bindart::Editgrid: {
        auto *g = static_cast<QTableWidget *>(w);
        const qsizetype n = kommaText(r.Caption).size();
        const GridLage lage = gridLage(g, n);
        g->setRowCount(lage.zeilen);
        // Values are written back by index, so this requires the same count as captions, just as
        // filling does.
        if (lage.zeilen <= 0 || !r.varts || r.varts->size() != n)
            return;
        for (int32_t i = 0; i < n; ++i) {
            const QString v = zelle(g, lage.zeile(i), lage.spalte(i) + 1);
            (*r.varts)[i] = v == QLatin1String("-") ? QString() : v;
        }
        return;
    }
    case Bindart::Radiogruppe: {
        auto *g = static_cast<TRadioGroup *>(w);
        ganzzahlSchreiben(r, g->ItemIndex());
        return;
    }
    case Bindart::Schalter: {
        auto *sw = static_cast<TToggleSwitch *>(w);
        if (bool *b = boolVar(r))
            *b = sw->isChecked();
        return;
    }
    case Bindart::Memo: {
        auto *m = static_cast<QPlainTextEdit *>(w);
        setzeText(r, m->toPlainText());
        // The file receives the full text of the memo, even where setzeText has shortened the
        // variable. A file that does not exist yet is created.
        if (!r.Caption.isEmpty())
            schreibeDateiZeilen(r.Caption, m->toPlainText());
        return;
    }
    case Bindart::Suche: {
        auto *such = static_cast<TqvSuchPanel *>(w);
        setzeText(r, such->GetEingabe());
        return;
    }
    case Bindart::Farbfeld:
        if (r.varpointer && r.vartype == eRechtsCtrlColor)
            *static_cast<uint32_t *>(r.varpointer) = w->property("Color").toUInt();
        return;
    case Bindart::Schriftfeld:
        if (QString *v = stringVar(r)) {
            const QFont f = w->font();
            // Screen2WertX undoes the scaling from schriftfeldFuellen, so that the stored size
            // does not depend on the current screen scale.
            const int32_t groesse =
                p.ownerform ? p.ownerform->Screen2WertX(f.pointSize(), true, eFontFaktorFont)
                            : f.pointSize();
            // The order of the four parts is fixed, since schriftfeldFuellen reads them by
            // position. A font without any style leaves the third part empty, as in
            // "Sans;12;;255".
            QString stil;
            if (f.italic())
                stil += QLatin1Char('i');
            if (f.bold())
                stil += QLatin1Char('b');
            if (f.underline())
                stil += QLatin1Char('u');
            *v = f.family() + QLatin1Char(';') + QString::number(groesse) + QLatin1Char(';') +
                 stil + QLatin1Char(';') + QString::number(w->property("Schriftfarbe").toUInt());
        }
        return;
    default:
        return;
    }
}

void TRechtsBindung::DatenAusForm()
{
    trace(QStringLiteral("RechtsCtrl.DatenAusForm in"));
    for (int32_t b = 0; b < 7; ++b) {
        for (QWidget *w : bindungsControls(b)) {
            const int32_t id = tagVon(w) - 1;
            if (id < 0 || id >= p.arr.size())
                continue;
            // Unlike DatenInForm this works on the record in the list itself, so changed grid
            // values arrive in its varts directly.
            TRechtsCtrlRec &r = p.arr[id];
            if (r.varpointer || r.varts)
                lese(w, r);
        }
    }
    trace(QStringLiteral("RechtsCtrl.DatenAusForm out"));
}

// --- The element behind a control

void *TRechtsBindung::GetVarPointer(QObject *c)
{
    if (!c)
        return nullptr;
    for (int32_t b = 0; b < 7; ++b) {
        for (QWidget *w : bindungsControls(b)) {
            const int32_t id = tagVon(w) - 1;
            const TRechtsCtrlRec &r = p.arr[id];
            const enumRechtsCtrlFeldTyp t = r.Feldtyp;
            bool passt = false;
            // When the control itself carries the tag, its class must also suit the field type. A
            // label with the same tag does not match. The branches below serve inner controls that
            // are passed in place of their tagged panel.
            if (w == c) {
                passt = (qobject_cast<QLineEdit *>(w) && istEditArt(t)) ||
                        (qobject_cast<QComboBox *>(w) && istComboArt(t)) ||
                        ((qobject_cast<QCheckBox *>(w) || qobject_cast<TGridCheckPanel *>(w)) &&
                         (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox ||
                          t == eRechtsCtrlChecklistGrid)) ||
                        ((qobject_cast<QRadioButton *>(w) || qobject_cast<TGridCheckPanel *>(w)) &&
                         t == eRechtsCtrlRadiobutton) ||
                        (qobject_cast<TqvCheckListBox *>(w) &&
                         (t == eRechtsCtrlChecklistBox || t == eRechtsCtrlLabelChecklistBox ||
                          t == eRechtsCtrlChecklistGrid)) ||
                        (qobject_cast<QListWidget *>(w) &&
                         (t == eRechtsCtrlDoppelListBox || t == eRechtsCtrlLabelListBox ||
                          t == eRechtsCtrlListBox)) ||
                        (qobject_cast<TRadioGroup *>(w) && istRadiogruppe(t)) ||
                        (qobject_cast<TToggleSwitch *>(w) &&
                         (t == eRechtsCtrlSwitch || t == eRechtsCtrlLabelSwitch)) ||
                        (qobject_cast<QPlainTextEdit *>(w) && t == eRechtsCtrlMemo) ||
                        ((qobject_cast<QCheckBox *>(w) || qobject_cast<TToggleSwitch *>(w)) &&
                         istSchalterRolle(r)) ||
                        (qobject_cast<TqvPaintPanel *>(w) &&
                         ((panelText(w) == QLatin1String("Farbfeld") && t == eRechtsCtrlFarbfeld) ||
                          (panelText(w) == QLatin1String("Beispieltext") &&
                           t == eRechtsCtrlSchriftfeld))) ||
                        ((qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) &&
                         t == eRechtsCtrlSchriftfeld);
            } else if (auto *gp = qobject_cast<TGridCheckPanel *>(w)) {
                // Only a direct child of the panel counts, and its class has to suit the field
                // type.
                auto *cw = qobject_cast<QWidget *>(c);
                const bool kind = cw && cw->parentWidget() == gp;
                passt = kind && ((qobject_cast<QCheckBox *>(c) &&
                                  (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox ||
                                   t == eRechtsCtrlChecklistGrid)) ||
                                 (qobject_cast<QRadioButton *>(c) && t == eRechtsCtrlRadiobutton));
            } else if (qobject_cast<TFensteraufteilungPanel *>(w) &&
                       t == eRechtsCtrlQSOFensteraufteilung && qobject_cast<QLabel *>(c)) {
                // Goes up exactly four parents. A label of the window partition is accepted only
                // if the panel is its fourth ancestor, so another nesting depth needs another
                // count here.
                QObject *o = c;
                for (int k = 0; k < 4 && o; ++k)
                    o = o->parent();
                passt = o == w;
            }
            if (!passt)
                continue;
            void *var = r.varpointer; // the recording may refresh controls
            // More than a lookup: the matching element is recorded as the last setting, even if it
            // has no variable. In that case the search goes on.
            p.MerkeLetzteEinstellung(id, c);
            if (var)
                return var;
        }
    }
    return nullptr;
}

// Returns a copy, so changes to it do not reach the list. Only a control that carries the tag
// itself is found, not a button inside a check panel; otherwise the result is a default record.
TRechtsCtrlRec TRechtsBindung::GetArrRec(QObject *c) const
{
    if (!c)
        return {};
    for (int32_t b = 0; b < 7; ++b)
        for (QWidget *w : bindungsControls(b))
            if (w == c)
                return p.arr[tagVon(w) - 1];
    return {};
}

// --- Changes after the build

void TRechtsBindung::ChangeCaption(int32_t ID, const QString &s)
{
    // Standard exceptions end in a trace line, so the caller does not learn that the change
    // failed.
    try {
        for (int32_t b = 0; b < 7; ++b) {
            for (QWidget *w : bindungsControls(b)) {
                // Several controls can share the element. The first one with a matching branch
                // below takes the text and ends the call; the others are passed over.
                if (tagVon(w) - 1 != ID)
                    continue;
                TRechtsCtrlRec &r = p.arr[ID];
                const enumRechtsCtrlFeldTyp t = r.Feldtyp;
                auto *label = qobject_cast<QLabel *>(w);
                // Picture controls are ruled out by name so that their label base, if they have
                // one, does not receive the text.
                if (label && !qobject_cast<TVirtualImage *>(w) && !qobject_cast<TImage *>(w) &&
                    (t == eRechtsCtrlLabel || t == eRechtsCtrlLabelEdit ||
                     t == eRechtsCtrlLabelDatum || t == eRechtsCtrlLabelSwitch ||
                     t == eRechtsCtrlLabelComboedit || t == eRechtsCtrlLabelComboauswahl ||
                     t == eRechtsCtrlFarbfeld)) {
                    r.Caption = s;
                    // The bullet goes into the label alone. The record keeps the plain text, so
                    // repeated changes do not pile up bullets.
                    const bool punkt = r.Feldattribut == eRechtsCtrlInternLink &&
                                       r.Zusatz == QLatin1String("Punkt");
                    label->setText(punkt ? QStringLiteral("◦ ") + s : s);
                    return;
                }
                if (auto *gp = qobject_cast<TGridCheckPanel *>(w);
                    gp && (t == eRechtsCtrlCheckbox || t == eRechtsCtrlRadiobutton ||
                           t == eRechtsCtrlLabelCheckbox)) {
                    r.Caption = s;
                    // The text goes to the second column if there is one, otherwise to the button
                    // itself.
                    QWidget *ziel = gp->Zelle(0, 1) ? gp->Zelle(0, 1) : gp->Zelle(0, 0);
                    if (auto *l = qobject_cast<QLabel *>(ziel))
                        l->setText(s);
                    else if (auto *k = qobject_cast<QAbstractButton *>(ziel))
                        k->setText(s);
                    return;
                }
                if ((qobject_cast<QCheckBox *>(w) &&
                     (t == eRechtsCtrlCheckbox || t == eRechtsCtrlLabelCheckbox)) ||
                    (qobject_cast<QRadioButton *>(w) && t == eRechtsCtrlRadiobutton) ||
                    (qobject_cast<QPushButton *>(w) && t == eRechtsCtrlBtn)) {
                    r.Caption = s;
                    static_cast<QAbstractButton *>(w)->setText(s);
                    return;
                }
                if (qobject_cast<TFensteraufteilungPanel *>(w) &&
                    t == eRechtsCtrlQSOFensteraufteilung) {
                    // This field takes its text from Zusatz, not Caption. The resize routine is
                    // called by hand, because a new text causes no resize event.
                    r.Zusatz = s;
                    p.FensteraufteilungOnResize(w);
                    return;
                }
                if (qobject_cast<TImage *>(w) && t == eRechtsCtrlImage) {
                    // Only the record changes here; the picture itself is not redrawn.
                    r.Zusatz = s;
                    return;
                }
                if (qobject_cast<TqvPaintPanel *>(w) && istSchalterRolle(r)) {
                    QString neu = s;
                    // A new text without "|" keeps the old part from the bar on: "Alt|Rest"
                    // changed to "Neu" becomes "Neu|Rest". A text with its own bar replaces
                    // everything.
                    const int alt = r.Caption.indexOf(QLatin1Char('|'));
                    if (!neu.contains(QLatin1Char('|')) && alt >= 0)
                        neu += r.Caption.mid(alt);
                    r.Caption = neu;
                    const QList<TVarLabel *> labels = w->findChildren<TVarLabel *>();
                    QStringList texte;
                    const int a = neu.indexOf(QLatin1String("<b>"));
                    if (a < 0) {
                        texte << neu;
                    } else {
                        // Splits the text into the parts before, inside and after the bold mark; 3
                        // and 4 are the lengths of its opening and closing tags. If the closing
                        // tag is missing, the rest counts as bold and the third part is empty.
                        const int e = neu.indexOf(QLatin1String("</b>"), a + 3);
                        const QString s1 = neu.left(a).trimmed();
                        const QString s2 =
                            (e >= 0 ? neu.mid(a + 3, e - a - 3) : neu.mid(a + 3)).trimmed();
                        const QString s3 = e >= 0 ? neu.mid(e + 4).trimmed() : QString();
                        // An empty first part is left out, so the bold text moves up to the first
                        // label.
                        if (!s1.isEmpty())
                            texte << s1 << s2 << s3;
                        else
                            texte << s2 << s3;
                    }
                    // Labels for which no part is left are emptied, so that nothing of the old
                    // caption remains.
                    for (qsizetype k = 0; k < labels.size(); ++k)
                        labels[k]->setText(texte.value(k));
                    return;
                }
            }
        }
        if (ID > 0 && ID < p.arr.size())
            p.arr[ID].Caption = s;
    } catch (const std::exception &e) {
        trace(QStringLiteral("RechtsCtrl.ChangeCaption Fehler: ") + QString::fromUtf8(e.what()));
    }
}

void TRechtsBindung::ChangeEintraege(void *varpointer, const QString &s, bool clearitemindex)
{
    if (!varpointer)
        return;
    for (int32_t b = 0; b < 7; ++b) {
        for (QWidget *w : bindungsControls(b)) {
            TRechtsCtrlRec &r = p.arr[tagVon(w) - 1];
            // The element is found by its variable. The first control of a kind served below takes
            // the new items and ends the call.
            if (r.varpointer != varpointer)
                continue;
            const enumRechtsCtrlFeldTyp t = r.Feldtyp;
            const QStringList items = kommaText(s);
            if (auto *c = qobject_cast<QComboBox *>(w); c && istComboArt(t)) {
                r.Zusatz = s;
                const int i = c->currentIndex();
                c->clear();
                c->addItems(items);
                // The selection is kept by position, not by text. If index 4 was chosen and only
                // three items are left, the box goes to index 0.
                if (!clearitemindex)
                    c->setCurrentIndex(i >= 0 && i < c->count() ? i : 0);
                return;
            }
            if (auto *cl = qobject_cast<TqvCheckListBox *>(w);
                cl && (t == eRechtsCtrlChecklistBox || t == eRechtsCtrlLabelChecklistBox ||
                       t == eRechtsCtrlChecklistGrid)) {
                r.Caption = s;
                const int i = cl->currentRow();
                QSignalBlocker still(cl);
                listeFuellen(cl, items);
                // The old flags belonged to the old items. lese builds the value over the length
                // of itemvisible, so it must match the new number of items.
                r.itemenabled = r.itemvisible = QString(items.size(), QLatin1Char('1'));
                if (!clearitemindex && i >= 0 && i < cl->count())
                    cl->setCurrentRow(i);
                return;
            }
            if (auto *l = qobject_cast<QListWidget *>(w);
                l && (t == eRechtsCtrlLabelListBox || t == eRechtsCtrlListBox)) {
                r.Caption = s;
                const int i = l->currentRow();
                listeFuellen(l, items);
                // Unlike the combo box, the list has no fallback to the first entry: a row that no
                // longer exists is not set again.
                if (!clearitemindex && i >= 0 && i < l->count())
                    l->setCurrentRow(i);
                return;
            }
            if (auto *g = qobject_cast<TRadioGroup *>(w); g && istRadiogruppe(t)) {
                r.Zusatz = s; // the whole text: a "##" part is kept here
                const int i = g->ItemIndex();
                const int p = s.indexOf(QLatin1String("##"));
                g->SetItems(p >= 0 ? kommaText(s.left(p)) : items);
                if (!clearitemindex && i >= 0 && i < g->Count())
                    g->SetItemIndex(i);
                return;
            }
        }
    }
}

void TRechtsBindung::ChangeZusatzinArr(int32_t ID, const QString &s)
{
    // Changes the record alone. A combo box or radio group takes its items from Zusatz and shows
    // them at the next DatenInForm. An index outside the list is ignored.
    if (ID >= 0 && ID < p.arr.size())
        p.arr[ID].Zusatz = s;
}
