/*
 * Lets the user build two column lists from one list of all fields, by dragging or with buttons.
 * The combo box decides which target list is visible, and the editing methods work on that one
 * through sichtbareRechts(). DatenInForm fills the lists before the form is shown, FormShow then
 * remembers their content for the later check for changes, and DatenAusForm hands both target
 * lists back. The entries travel as plain text, with the column number in brackets inside it.
 */
#include "print/AuswahlQSOListensetupFormVX4.h"
#include "base/EingabenMerker.h"

#include "print/AuswahlQSOListensetupCtrl.h"
#include "print/PrintIntern.h"
#include "ui/qvBitBtn.h"
#include "base/Sprache.h"
#include "base/oMessages.h"

#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the texts in row order, which later becomes the stored column order.
QStringList eintraege(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// The right list: takes entries dragged from the left list and reorders its own entries.
class TRechteListe : public QListWidget
{
public:
    TRechteListe(QWidget *parent, TAuswahlQSOListensetupFormVx4 *form)
        : QListWidget(parent), form_(form)
    {
        setAcceptDrops(true);
        // Drops arrive at the viewport; it must take them for dropEvent to see them.
        viewport()->setAcceptDrops(true);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    // Both overrides take the drag without asking the base class; whether a drop has an effect is
    // decided in Ablegen.
    void dragEnterEvent(QDragEnterEvent *e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent *e) override
    {
        // The form moves the entry itself. If the drop reported a move, the source view would
        // remove its selected rows after the drag and the entry would be lost.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // Below the last row there is no item, and -1 then means the end of the list.
        QListWidgetItem *ziel = itemAt(e->position().toPoint());
        form_->Ablegen(e->source() == this, ziel ? row(ziel) : -1);
    }

private:
    TAuswahlQSOListensetupFormVx4 *form_;
};

} // namespace

TAuswahlQSOListensetupFormVx4::TAuswahlQSOListensetupFormVx4(QWidget *owner)
    : TqvForm(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AuswahlQSOListensetupFormVx4"));
    setWindowTitle(QStringLiteral("Listensetup"));
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QStringLiteral("Auswahllisten"), this));
    haupt->addWidget(new QLabel(QStringLiteral("Spalten festlegen"), this));
    auto *hinweis = new QLabel(
        QStringLiteral("Wählen Sie aus, welche Liste Sie einrichten wollen und ziehen Sie "
                       "anschließend mit der Maus die  gewünschten Einträge in der gewünschten "
                       "Reihenfolge aus der linken in die rechte Liste."),
        this);
    hinweis->setObjectName(QStringLiteral("lHinweis"));
    hinweis->setWordWrap(true);
    haupt->addWidget(hinweis);
    auto *wahl = new QHBoxLayout;
    wahl->addWidget(new QLabel(QStringLiteral("Auswahl der Liste: "), this));
    cbListe = new QComboBox(this);
    cbListe->setObjectName(QStringLiteral("cbListe"));
    // Which list is shown for setting up: nothing to keep.
    cbListe->setProperty(qdbase::kKeineEingabe, true);
    cbListe->addItems(
        {QStringLiteral("Logbuch bzw. Daten-Datei"), QStringLiteral("auszudruckende Einträge")});
    cbListe->setPlaceholderText(QStringLiteral("(bitte wählen)"));
    // Adding entries to an empty combo box selects the first one. Going back to -1 shows the
    // placeholder and makes the user choose.
    cbListe->setCurrentIndex(-1);
    wahl->addWidget(cbListe, 1);
    haupt->addLayout(wahl);

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("alle Einträge"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("angezeigte Einträge"), this), 0, 2);
    ListeLinks = new QListWidget(this);
    ListeLinks->setObjectName(QStringLiteral("ListeLinks"));
    // Entries are copied out of this list and stay in it, so the same field can be taken over more
    // than once.
    ListeLinks->setDragEnabled(true);
    g->addWidget(ListeLinks, 1, 0);
    btnPfeil = new QPushButton(QStringLiteral(">"), this);
    btnPfeil->setObjectName(QStringLiteral("btnPfeil"));
    g->addWidget(btnPfeil, 1, 1);
    ListeRechtsLB = new TRechteListe(this, this);
    ListeRechtsLB->setObjectName(QStringLiteral("ListeRechtsLB"));
    ListeRechtsQSO = new TRechteListe(this, this);
    ListeRechtsQSO->setObjectName(QStringLiteral("ListeRechtsQSO"));
    // Stands in for the target list until a list is chosen: the place stays visible.
    ListeRechtsLeer = new QListWidget(this);
    ListeRechtsLeer->setObjectName(QStringLiteral("ListeRechtsLeer"));
    ListeRechtsLeer->setEnabled(false);
    // The three lists share one grid cell, so only one of them may be visible at a time;
    // listeGewaehlt keeps to that.
    g->addWidget(ListeRechtsLB, 1, 2);
    g->addWidget(ListeRechtsQSO, 1, 2);
    g->addWidget(ListeRechtsLeer, 1, 2);
    // The combo box is not connected yet, so the state for "none chosen" has to be set by hand
    // here.
    ListeRechtsLB->hide();
    ListeRechtsQSO->hide();
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    haupt->addLayout(g, 1);

    auto knopf = [this](const QString &name, const QString &text) {
        return qdprint::intern::knopf(this, name, text);
    };
    btnLoeschen = knopf(QStringLiteral("btnLoeschen"), QStringLiteral("Löschen"));
    btnAlleLoeschen = knopf(QStringLiteral("btnAlleLoeschen"),
                            QStringLiteral("alle löschen / auf Standard zurücksetzen"));
    btnHilfe = knopf(QStringLiteral("btnHilfe"), QStringLiteral("&Hilfe"));
    btnOK = knopf(QStringLiteral("btnOK"), QStringLiteral("&OK"));
    btnAbbrechen = knopf(QStringLiteral("btnAbbrechen"), QStringLiteral("&Abbrechen"));
    btnOK->setDefault(true);
    auto *unten = new QHBoxLayout;
    unten->addWidget(btnLoeschen);
    unten->addWidget(btnAlleLoeschen);
    unten->addStretch();
    unten->addWidget(btnHilfe);
    unten->addWidget(btnOK);
    unten->addWidget(btnAbbrechen);
    haupt->addLayout(unten);

    connect(cbListe, &QComboBox::currentIndexChanged, this, [this](int i) { listeGewaehlt(i); });
    connect(btnHilfe, &QPushButton::clicked, this, [] { qdprint::intern::zeigeHilfe(310110007); });
    connect(btnPfeil, &QPushButton::clicked, this, [this] { Uebernehmen(); });
    connect(btnLoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
    connect(btnAlleLoeschen, &QPushButton::clicked, this, [this] { AlleLoeschen(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Without a chosen list no modal result is set: the user gets a hint and the focus goes to
        // the combo box.
        if (gewaehlt() >= 0) {
            setModalResult(mrOk);
            return;
        }
        oMessages().qvHinweis(Sprachtext("Listensetup"), Sprachtext("Keine Liste gewählt"),
                              Sprachtext("Wählen Sie zuerst oben die Liste, deren Spalten Sie "
                                         "einrichten möchten."),
                              false);
        cbListe->setFocus();
    });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
}

// Replaces whatever the lists held; a list missing in the record leaves its widget empty. Both
// target lists are filled, although neither is visible before a choice is made.
void TAuswahlQSOListensetupFormVx4::DatenInForm(const TAuswahlQSOListensetupRec &R)
{
    ListeLinks->clear();
    ListeRechtsLB->clear();
    ListeRechtsQSO->clear();
    if (R.ListeLinks_Liste)
        ListeLinks->addItems(*R.ListeLinks_Liste);
    if (R.ListerechtsLB_Liste)
        ListeRechtsLB->addItems(*R.ListerechtsLB_Liste);
    if (R.ListerechtsQSO_Liste)
        ListeRechtsQSO->addItems(*R.ListerechtsQSO_Liste);
}

// Takes over both target lists, including the one that is hidden, and creates the string lists if
// the record has none.
void TAuswahlQSOListensetupFormVx4::DatenAusForm(TAuswahlQSOListensetupRec &R)
{
    if (!R.ListerechtsLB_Liste)
        R.ListerechtsLB_Liste = std::make_unique<QStringList>();
    if (!R.ListerechtsQSO_Liste)
        R.ListerechtsQSO_Liste = std::make_unique<QStringList>();
    *R.ListerechtsLB_Liste = eintraege(ListeRechtsLB);
    *R.ListerechtsQSO_Liste = eintraege(ListeRechtsQSO);
}

int TAuswahlQSOListensetupFormVx4::gewaehlt() const
{
    return cbListe->currentIndex();
}

QListWidget *TAuswahlQSOListensetupFormVx4::sichtbareRechts() const
{
    // Index -1 also ends up at the print list, so Ablegen, Loeschen and AlleLoeschen test
    // gewaehlt() first.
    return gewaehlt() == 0 ? ListeRechtsLB : ListeRechtsQSO;
}

// The indexes follow the order in which the constructor adds the combo box entries: 0 logbook, 1
// print entries, -1 none.
void TAuswahlQSOListensetupFormVx4::listeGewaehlt(int i)
{
    ListeRechtsLB->setVisible(i == 0);
    ListeRechtsQSO->setVisible(i == 1);
    ListeRechtsLeer->setVisible(i < 0);
}

QStringList TAuswahlQSOListensetupFormVx4::spalten() const
{
    QStringList l;
    for (const QListWidget *liste : {ListeRechtsLB, ListeRechtsQSO}) {
        for (int i = 0; i < liste->count(); ++i)
            l << liste->item(i)->text();
        // The mark closes each list. Without it, A in the first list with B in the second would
        // look the same as A and B both in the first; with it they give "A | B |" and "A B | |".
        l << QStringLiteral("|");
    }
    return l;
}

// Relies on DatenInForm having run before: lists filled later would count as changes by the user.
void TAuswahlQSOListensetupFormVx4::FormShow()
{
    m_spaltenGezeigt = spalten();
}

bool TAuswahlQSOListensetupFormVx4::verlassenVerwirftEingaben()
{
    // The order counts as well, so a mere reordering is a change, while putting everything back as
    // it was is none.
    return spalten() != m_spaltenGezeigt;
}

void TAuswahlQSOListensetupFormVx4::Uebernehmen()
{
    QListWidgetItem *it = ListeLinks->currentItem();
    // An entry without a bracket carries no column number, and SpaltenNr would give 0 for it.
    if (!it || !it->text().contains(QLatin1Char('(')))
        return;
    sichtbareRechts()->addItem(it->text());
}

void TAuswahlQSOListensetupFormVx4::Ablegen(bool ausRechterListe, int zeile)
{
    if (gewaehlt() < 0)
        return;
    // Within the right list the dragged entry is the current one. An entry from the left is
    // appended at the end, wherever it was dropped.
    if (ausRechterListe)
        Verschieben(sichtbareRechts()->currentRow(), zeile);
    else
        Uebernehmen();
}

void TAuswahlQSOListensetupFormVx4::Loeschen()
{
    if (gewaehlt() < 0)
        return;
    QListWidget *l = sichtbareRechts();
    const int r = l->currentRow();
    if (r < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete l->takeItem(r);
    // The entry that moved up becomes current, so repeated clicks delete one after the other.
    // Deleting row 2 of three leaves two entries, and min(2, 1) selects the new last one.
    if (l->count() > 0)
        l->setCurrentRow(std::min(r, l->count() - 1));
}

// Empties only the visible list. Nothing is stored before OK; then the empty list also clears the
// stored column widths.
void TAuswahlQSOListensetupFormVx4::AlleLoeschen()
{
    if (gewaehlt() >= 0)
        sichtbareRechts()->clear();
}

void TAuswahlQSOListensetupFormVx4::Verschieben(int von, int nach)
{
    QListWidget *l = sichtbareRechts();
    if (von < 0 || von >= l->count() || von == nach)
        return;
    // The item is out of the list from here on and must go back in on either path. With A B C D,
    // moving 0 to 2 leaves B C D and gives B C A D; moving 3 to 1 gives A D B C. The entry thus
    // ends up at the row number it was dropped on.
    QListWidgetItem *it = l->takeItem(von);
    // One entry is already taken out, so count() + 1 is the length before the move.
    if (nach < 0 || nach >= l->count() + 1)
        l->addItem(it);
    else
        l->insertItem(nach, it);
    // Keeps the moved entry current, so that a following Loeschen applies to it.
    l->setCurrentItem(it);
}
