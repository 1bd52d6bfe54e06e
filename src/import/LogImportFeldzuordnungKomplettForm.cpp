/*
 * Builds the dialog in which the columns of a log file are assigned to QSO fields by dragging a
 * column name onto a read-only box. Boxes, captions and record members all come from the macro
 * list QD_FZK_FELDER, which the constructor, DatenInForm and DatenAusForm expand in turn. The
 * assignment itself lives in the Tag of a box as a 1-based index into m_spalten, with 0 for
 * unassigned; the text is for display. A drop or a clear changes Tag and then calls
 * ZeigeNichtZugeordnet, which has the controller work out the remaining columns from the Tags.
 */
#include "import/LogImportFeldzuordnungKomplettForm.h"

#include "base/EingabenMerker.h"
#include "ui/Layout.h"
#include "ui/qvBitBtn.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

// The column name travels under a type of its own, not as plain text, so that a box can tell a
// column from text dragged out of some other widget.
const QString TFeldListe::kMimeName = QStringLiteral("application/x-qardisto-importspalte");
const QString TFeldListe::kMimeQuelle =
    QStringLiteral("application/x-qardisto-importspalte-quelle");

TFeldListe::TFeldListe(QWidget *parent) : QListWidget(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList TFeldListe::mimeTypes() const
{
    return {kMimeName, kMimeQuelle};
}

// The second entry is the list's own address as a decimal number. The boxes compare it with the
// address of their form's list, so it has a meaning only inside this process and while the list
// exists.
QMimeData *TFeldListe::mimeData(const QList<QListWidgetItem *> &items) const
{
    // A null result makes the view start no drag.
    if (items.isEmpty())
        return nullptr;
    auto *m = new QMimeData;
    m->setData(kMimeName, items.first()->text().toUtf8());
    m->setData(kMimeQuelle, QByteArray::number(quintptr(this)));
    return m;
}

TFeldBox::TFeldBox(QWidget *parent) : QLineEdit(parent)
{
    // Read-only blocks typing and pasting, while setText still works, so a column name gets in
    // only through the form's code.
    setReadOnly(true);
    setAcceptDrops(true);
}

// The inherited handlers refuse drops on a read-only edit, so the three drag handlers do not call
// them. Without an AkzeptiertDrag function every drag is refused.
void TFeldBox::dragEnterEvent(QDragEnterEvent *e)
{
    if (AkzeptiertDrag && AkzeptiertDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// The test is repeated here because the inherited handler would ignore the moves and so turn down
// a drag that was accepted on entering.
void TFeldBox::dragMoveEvent(QDragMoveEvent *e)
{
    if (AkzeptiertDrag && AkzeptiertDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TFeldBox::dropEvent(QDropEvent *e)
{
    if (!AkzeptiertDrag || !AkzeptiertDrag(e->mimeData())) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (OnDrop)
        OnDrop(this, e->mimeData());
}

void TFeldBox::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    if (OnKlick)
        OnKlick(this);
}

namespace {

struct BoxZeile
{
    const char *box;
    const char16_t *caption;
};

// The boxes in the order of the record (the SubMode column has none).
const QList<BoxZeile> &boxZeilen()
{
    // The macro list is expanded once, on the first call, into one append per row. Rows with a
    // null box name are left out, so an index into this list is not an index into the record's
    // fields.
    static const QList<BoxZeile> z = [] {
        QList<BoxZeile> l;
#define QD_X(rec, ll, assi, box, cap)                                                              \
    if (box)                                                                                       \
        l.append({box, cap});
        QD_FZK_FELDER(QD_X)
#undef QD_X
        return l;
    }();
    return z;
}

// Both name and tag are read again later: FeldKnopf tells the two kinds of button apart by the
// property "tag", and FeldLeeren finds the "..." button by its object name.
QToolButton *kleinerKnopf(QWidget *p, const QString &name, const QString &text,
                          const QString &hinweis, int32_t tag)
{
    auto *b = new QToolButton(p);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hinweis);
    b->setProperty("tag", tag);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TLogImportFeldzuordnungKomplettForm::TLogImportFeldzuordnungKomplettForm(
    TLogImportFeldzuordnungKomplettCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog), m_ctrl(ctrl)
{
    setObjectName(QStringLiteral("Importassistent"));
    setWindowTitle(QStringLiteral("Importeinstellungen - Feldzuordnung"));
    // Filled once. Every Tag is a position in this list, so its order must not change while the
    // form lives.
    m_ctrl.getFeldListe(m_spalten);

    auto *haupt = new QVBoxLayout(this);
    auto *hinweis = new QLabel(
        QStringLiteral("Das Programm versucht die Felder automatisch zuzuordnen. Ein noch nicht "
                       "zugeordnetes Feld kann man mit der Maus aus der linken Liste in die "
                       "rechten Textfelder ziehen."),
        this);
    hinweis->setObjectName(QStringLiteral("lHinweis1"));
    hinweis->setWordWrap(true);
    haupt->addWidget(hinweis);
    auto *hinweis2 = new QLabel(
        QStringLiteral("Vorgabewerte können mit den <...>-Schaltern eingetragen werden."), this);
    hinweis2->setObjectName(QStringLiteral("lHinweis2"));
    haupt->addWidget(hinweis2);

    auto *mitte = new QHBoxLayout;
    auto *links = new QVBoxLayout;
    lnichtzugeordnet = new QLabel(QStringLiteral("noch nicht zugeordnet:"), this);
    lnichtzugeordnet->setObjectName(QStringLiteral("lnichtzugeordnet"));
    links->addWidget(lnichtzugeordnet);
    listefelder = new TFeldListe(this);
    listefelder->setObjectName(QStringLiteral("listefelder"));
    listefelder->setMinimumWidth(140);
    links->addWidget(listefelder, 1);
    mitte->addLayout(links);

    auto *rechts = new QVBoxLayout;
    auto *untertitel = new QLabel(QStringLiteral("Welches Feld enthält... ?"), this);
    untertitel->setObjectName(QStringLiteral("lUntertitel"));
    rechts->addWidget(untertitel);
    auto *gitter = new QGridLayout;
    constexpr int kSpalten = 3;
    const QList<BoxZeile> &zeilen = boxZeilen();
    // Rounded up so that three blocks hold all boxes: 20 boxes give (20 + 2) / 3 = 7 rows, with 6
    // boxes in the last block. Without boxes the result is 0, but then the loop that divides by it
    // does not run.
    const int proSpalte = (int(zeilen.size()) + kSpalten - 1) / kSpalten;
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString name = QString::fromLatin1(zeilen[i].box);
        auto *lab = new QLabel(QString::fromUtf16(zeilen[i].caption), this);
        // These two labels are kept because DatenInForm replaces their captions with texts from
        // the record.
        if (name == QLatin1String("eDOK"))
            label10 = lab;
        else if (name == QLatin1String("eLDK"))
            label48 = lab;
        auto *b = new TFeldBox(this);
        b->setObjectName(name);
        b->setMinimumWidth(90);
        lab->setBuddy(b);
        // Only this form's own list counts as a source. A second form of this kind sends the same
        // format, but with another address.
        b->AkzeptiertDrag = [this](const QMimeData *m) {
            return m && m->hasFormat(TFeldListe::kMimeName) &&
                   m->data(TFeldListe::kMimeQuelle) == QByteArray::number(quintptr(listefelder));
        };
        b->OnDrop = [this](TFeldBox *box, const QMimeData *m) {
            FeldDrop(box, QString::fromUtf8(m->data(TFeldListe::kMimeName)));
        };
        b->OnKlick = [this](TFeldBox *box) { setzeFensterFarbe(box); };
        m_boxen << b;
        // Boxes run down a block and then on to the next one. A block is four grid columns wide:
        // label, box, "X" and "...". With 7 rows, index 8 lands in row 1, grid column 4.
        const int zeile = i % proSpalte, spalte = (i / proSpalte) * 4;
        gitter->addWidget(lab, zeile, spalte);
        gitter->addWidget(b, zeile, spalte + 1);
        auto *leeren = kleinerKnopf(this, name + QStringLiteral("Loeschen"), QStringLiteral("X"),
                                    QStringLiteral("Feldinhalt löschen"), 1);
        connect(leeren, &QToolButton::clicked, this, [this, leeren, b] { FeldKnopf(leeren, b); });
        gitter->addWidget(leeren, zeile, spalte + 2);
        if (name != QLatin1String("ecsuffix") && name != QLatin1String("ecprefix")) {
            auto *vorgabe =
                kleinerKnopf(this, name + QStringLiteral("Vorgabe"), QStringLiteral("..."),
                             QStringLiteral("Vorgabewert eintragen"), 2);
            connect(vorgabe, &QToolButton::clicked, this,
                    [this, vorgabe, b] { FeldKnopf(vorgabe, b); });
            gitter->addWidget(vorgabe, zeile, spalte + 3);
        }
    }
    rechts->addLayout(gitter);
    mitte->addLayout(rechts, 1);
    haupt->addLayout(mitte, 1);

    panelbuttons = new QWidget(this);
    panelbuttons->setObjectName(QStringLiteral("panelbuttons"));
    auto *unten = new QHBoxLayout(panelbuttons);
    btnImportAbbrechen = new TqvBitBtn(panelbuttons);
    btnImportAbbrechen->setObjectName(QStringLiteral("btnImportAbbrechen"));
    btnImportAbbrechen->setText(QStringLiteral("gesamten Import abbrechen"));
    // A result of its own lets the caller tell the end of the whole import from a plain Cancel.
    btnImportAbbrechen->setModalResult(TLogImportFeldzuordnungKomplettCtrl::mrImportAbbrechen);
    unten->addWidget(btnImportAbbrechen);
    unten->addStretch(1);
    btnOK = TqvBitBtn::neu(panelbuttons, QStringLiteral("btnOK"), TqvBitBtnKind::bkOK,
                           QStringLiteral("&OK"));
    btnOK->setModalResult(mrOk);
    btnOK->setDefault(true);
    btnAbbrechen =
        TqvBitBtn::neu(panelbuttons, QStringLiteral("btnAbbrechen"), TqvBitBtnKind::bkCancel);
    btnAbbrechen->setModalResult(mrCancel);
    btnHilfe = TqvBitBtn::neu(panelbuttons, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp);
    for (TqvBitBtn *b : {btnOK, btnAbbrechen, btnHilfe})
        unten->addWidget(b);
    haupt->addWidget(panelbuttons);

    oLayout().FormLayout(this, true);
}

// Null for an unknown name. DatenInForm and DatenAusForm use the result unchecked, which holds
// because the constructor made a box for each non-null name of the same macro list.
TFeldBox *TLogImportFeldzuordnungKomplettForm::box(const QString &name) const
{
    for (TFeldBox *b : m_boxen)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TLogImportFeldzuordnungKomplettForm::setzeFensterFarbe(TFeldBox *b)
{
    if (oLayoutBasis().UseThemes())
        return;
    QPalette p = b->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Base));
    b->setPalette(p);
}

void TLogImportFeldzuordnungKomplettForm::DatenInForm(
    const TLogImportFeldzuordnungKomplettCtrlRec &r)
{
    if (label10)
        label10->setText(r.label10_s.str());
    if (label48)
        label48->setText(r.label48_s.str());
    // Both arrays come from the same macro rows, so entry i of one belongs to entry i of the
    // other. Rows without a box stay in as null names to keep the two aligned, and the loop skips
    // them.
    const int32_t nummern[] = {
#define QD_X(rec, ll, assi, box, cap) r.rec,
        QD_FZK_FELDER(QD_X)
#undef QD_X
    };
    const char *namen[] = {
#define QD_X(rec, ll, assi, box, cap) box,
        QD_FZK_FELDER(QD_X)
#undef QD_X
    };
    for (size_t i = 0; i < std::size(nummern); ++i) {
        if (!namen[i])
            continue;
        TFeldBox *b = box(QString::fromLatin1(namen[i]));
        const int32_t n = nummern[i];
        // Numbers outside the file's columns count as unassigned. With 12 columns, 12 shows
        // m_spalten[11], while 13 leaves the box empty with Tag 0, and DatenAusForm later returns
        // 0 for it.
        const bool gueltig = n > 0 && n <= m_spalten.size();
        b->Tag = gueltig ? n : 0;
        b->setText(gueltig ? m_spalten[n - 1] : QString());
    }
    // This number has no box; the form only carries it through to DatenAusForm.
    _submodenr = r.eSubModeNr_i;
    ZeigeNichtZugeordnet();
}

void TLogImportFeldzuordnungKomplettForm::DatenAusForm(
    TLogImportFeldzuordnungKomplettCtrlRec &r) const
{
    r.label10_s.setStr(label10 ? label10->text() : QString());
    r.label48_s.setStr(label48 ? label48->text() : QString());
// The parameter is called kasten because one called box would also replace the name of the method
// box() in the body. Rows without a box are not written here.
#define QD_X(rec, ll, assi, kasten, cap)                                                           \
    if (kasten)                                                                                    \
        r.rec = box(QString::fromLatin1(kasten))->Tag;
    QD_FZK_FELDER(QD_X)
#undef QD_X
    r.eSubModeNr_i = _submodenr;
}

// Has to run after every change of a Tag, as nothing else refreshes the list. The controller gets
// one entry per box, "0" for an empty one.
void TLogImportFeldzuordnungKomplettForm::ZeigeNichtZugeordnet()
{
    QStringList tags;
    for (const TFeldBox *b : m_boxen)
        tags << QString::number(b->Tag);
    QStringList liste;
    m_ctrl.getListeNichtZugeordnet(liste, tags);
    listefelder->clear();
    listefelder->addItems(liste);
    // Starts from the form's font, not the label's, so the bold type of an earlier "alle Felder
    // zugeordnet" is gone once a column is free again.
    QFont f = font();
    QPalette lp = listefelder->palette();
    if (!liste.isEmpty()) {
        lnichtzugeordnet->setText(QStringLiteral("noch nicht zugeordnet:"));
        lnichtzugeordnet->setStyleSheet(QString());
        lp.setColor(QPalette::Base, palette().color(QPalette::Base));
    } else {
        lnichtzugeordnet->setText(QStringLiteral("alle Felder zugeordnet"));
        f.setBold(true);
        lnichtzugeordnet->setStyleSheet(QStringLiteral("color: green;"));
        lp.setColor(QPalette::Base, palette().color(QPalette::Window));
    }
    lnichtzugeordnet->setFont(f);
    listefelder->setPalette(lp);
}

void TLogImportFeldzuordnungKomplettForm::FeldKnopf(QToolButton *knopf, TFeldBox *b)
{
    // AusForm and InForm enclose both branches; an early return between them would skip the second
    // call.
    oLayout().AusForm(panelbuttons);
    if (knopf->property("tag").toInt() == 1) {
        FeldLeeren(b);
    } else {
        m_ctrl.AktionText(false);
        knopf->setText(QStringLiteral("..."));
    }
    oLayout().InForm(panelbuttons, nullptr);
}

void TLogImportFeldzuordnungKomplettForm::FeldLeeren(TFeldBox *b)
{
    // Tag must be 0 before the list is rebuilt below, or the column would still count as assigned.
    b->Tag = 0;
    b->clear();
    setzeFensterFarbe(b);
    m_ctrl.AktionText(true);
    // The boxes ecsuffix and ecprefix have no such button, so the search can give null.
    if (auto *vorgabe = findChild<QToolButton *>(b->objectName() + QStringLiteral("Vorgabe")))
        vorgabe->setText(QStringLiteral("..."));
    ZeigeNichtZugeordnet();
}

void TLogImportFeldzuordnungKomplettForm::FeldDrop(TFeldBox *b, const QString &name)
{
    // The drag carries only the name, so the number is looked up again: with the columns CALL,
    // DATE, BAND, the name DATE gives index 1 and Tag 2. An unknown name leaves the box as it was.
    const int p = int(m_spalten.indexOf(name));
    if (p < 0)
        return;
    b->setText(name);
    b->Tag = p + 1;
    setzeFensterFarbe(b);
    ZeigeNichtZugeordnet();
}

bool TLogImportFeldzuordnungKomplettForm::verlassenOhneOK()
{
    // The function handed over sets the same result that btnOK carries.
    return verlassenNachFrage([this] { setModalResult(mrOk); });
}

void TLogImportFeldzuordnungKomplettForm::keyPressEvent(QKeyEvent *e)
{
    // The base class gets the key only when escapeNachFrage returns false.
    if (!escapeNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::keyPressEvent(e);
}

void TLogImportFeldzuordnungKomplettForm::closeEvent(QCloseEvent *e)
{
    // The sense is the reverse of keyPressEvent: the base class sees the event only on true.
    if (schliessenNachFrage(e, [this] { return verlassenOhneOK(); }))
        TqvForm::closeEvent(e);
}
