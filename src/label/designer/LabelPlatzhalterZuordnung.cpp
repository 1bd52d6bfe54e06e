/*
 * Runs the modal pairing of old placeholder entries with the fields of a new list. The
 * controller's Execute fills the form, lets it pair equal names, shows it and, on OK, reads the
 * result, and it repeats this until the user confirms or really cancels. An item keeps its text as
 * given beside the shorter text it shows. Pairing takes the old item out of Listalt and stores its
 * given text on the new item, so an old entry is either still open or assigned, and what remains
 * in Listalt is what the questions are about. A file-wide counter picks the wording of the cancel
 * questions.
 */
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "base/EingabenMerker.h"

#include "base/Sprache.h"
#include "base/oMessages.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdlabel {

namespace {

// The "neu" list takes drops from the "bisher" list only.
class NeuListe : public QListWidget
{
public:
    NeuListe(QWidget *parent, TLabelPlatzhalterZuordnungForm *form)
        : QListWidget(parent), form_(form)
    {
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DropOnly);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *e) override { annehmen(e); }
    void dragMoveEvent(QDragMoveEvent *e) override { annehmen(e); }
    void dropEvent(QDropEvent *e) override
    {
        // The base class's dropEvent is not called, so Qt inserts no row of its own. The action is
        // forced to copy because a move would make the source list remove its selected row after
        // the drag, while Zuordnen already takes the entry out.
        if (e->source() != form_->Listalt) {
            e->ignore();
            return;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        form_->ListneuDragDrop(e->position().toPoint());
    }

private:
    // Enter and move events are both answered here by the source alone, whatever the position. A
    // drop beside the entries therefore still arrives and is only sorted out by itemAt in
    // ListneuDragDrop.
    void annehmen(QDropEvent *e)
    {
        if (e->source() == form_->Listalt) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
    TLabelPlatzhalterZuordnungForm *form_;
};

// The field name of a list entry: the text before "[", without blanks and without the dots
// that pad a field list's names to the field's width.
QString feldName(const QString &eintrag)
{
    // The last "[" counts, so a bracket inside the name survives. "Nummer....  [3]" is cut to
    // "Nummer....  ", trimmed to "Nummer...." and stripped of its dots to "Nummer". The second
    // trim removes a blank that stood before the dots.
    const qsizetype klammer = eintrag.lastIndexOf(QLatin1Char('['));
    QString n = (klammer < 0 ? eintrag : eintrag.left(klammer)).trimmed();
    while (n.endsWith(QLatin1Char('.')))
        n.chop(1);
    return n.trimmed();
}

// An entry as shown: the field name without its padding, an old entry's "[n]" kept.
QString anzeige(const QString &eintrag)
{
    // "Nummer....[3]" is shown as "Nummer[3]"; an entry without a bracket shows its bare field
    // name.
    const qsizetype klammer = eintrag.lastIndexOf(QLatin1Char('['));
    return feldName(eintrag) + (klammer < 0 ? QString() : eintrag.mid(klammer));
}

bool zuordnungsFrage(const QString &frage, bool vorgabe)
{
    return oMessages().qvJaNeinFrage(Sprachtext(QStringLiteral("Platzhalterzuordnung")), QString(),
                                     Sprachtext(frage), vorgabe);
}

} // namespace

// ---------------------------------------------------------------- controller

TLabelPlatzhalterZuordnungCtrl::TLabelPlatzhalterZuordnungCtrl(QWidget *aowner_,
                                                               const QStringList &alt,
                                                               const QStringList &neu)
    : aowner(aowner_), altliste(alt), neuliste(neu), Ergebnis(alt)
{
}

TLabelPlatzhalterZuordnungCtrl::~TLabelPlatzhalterZuordnungCtrl() = default;

namespace {
// A counter instead of a flag, so that nested guards work: the inner one's end leaves the count
// above 0 and the wording unchanged. It has no lock, so guards and dialog belong on one thread.
int gAbbruchNimmtZurueck = 0;
} // namespace

TAbbruchNimmtZurueck::TAbbruchNimmtZurueck() { ++gAbbruchNimmtZurueck; }
TAbbruchNimmtZurueck::~TAbbruchNimmtZurueck() { --gAbbruchNimmtZurueck; }

bool TLabelPlatzhalterZuordnungCtrl::Execute()
{
    TLabelPlatzhalterZuordnungForm form(aowner, this);
    // One form serves all passes. Result 1 returns the pairings and a confirmed 2 gives up; with
    // anything else, such as kZuordnungNochmal or a "Nein" to the cancel question, the loop fills
    // the lists again and pairings made by hand are gone.
    for (;;) {
        // Every showing starts from the lists as given.
        TLabelPlatzhalterZuordnungRec R{altliste, neuliste};
        form.DatenInForm(R);
        form.VorbelegeGleicheNamen();
        // The form still carries the result of the previous pass, and closeEvent asks its question
        // only while the result is 0.
        form.setModalResult(0);
        const int32_t mr = form.ShowTransparentModal(nullptr);
        if (mr == 1) {
            form.DatenAusForm(R);
            Ergebnis = R.neuliste;
            return true;
        }
        // If old entries are left, "Abbrechen" has already asked once in weiterZuordnen, and this
        // is the second question; with none left it is the only one. On return false Ergebnis
        // still holds the old list from the constructor.
        if (mr == 2 &&
            zuordnungsFrage(gAbbruchNimmtZurueck > 0
                                ? QStringLiteral("Bei Abbruch wird das andere Logbuch nicht "
                                                 "übernommen; das Label bleibt, wie es war.\n"
                                                 "Abbruch fortsetzen?")
                                : QStringLiteral("Bei Abbruch erfolgt keine Platzhalterzuordnung "
                                                 "und es werden alle Platzhalter gelöscht.\n"
                                                 "Abbruch fortsetzen?"),
                            false))
            return false;
    }
}

// ---------------------------------------------------------------- form

TLabelPlatzhalterZuordnungForm::TLabelPlatzhalterZuordnungForm(QWidget *aowner,
                                                               TLabelPlatzhalterZuordnungCtrl *c)
    : TqvForm(aowner, Qt::Dialog), Ctrl(c)
{
    setObjectName(QStringLiteral("LabelPlatzhalterZuordnungForm"));
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setWindowTitle(Sprachtext(QStringLiteral("Platzhalterzuordnung")));
    auto *haupt = new QVBoxLayout(this);
    auto *erklaerung = new QLabel(
        Sprachtext(QStringLiteral(
            "Durch die Änderung der Datendatei müssen die Platzhalter neu zugeordnet werden. "
            "Klicken Sie nacheinander auf einen Platzhalter der 'bisher'-Liste und ziehen Sie "
            "ihn bei gedrückter linker Maustaste auf den entsprechenden Platzhalter in der "
            "'neu'-Liste. Platzhalter aus der 'bisher'-Liste, die nicht zugeordnet werden, werden "
            "anschließend aus dem Label gelöscht.")),
        this);
    erklaerung->setObjectName(QStringLiteral("lErklaerung"));
    erklaerung->setWordWrap(true);
    haupt->addWidget(erklaerung);
    auto *vorbelegt = new QLabel(
        Sprachtext(QStringLiteral("Felder gleichen Namens sind bereits zugeordnet. Ein "
                                  "Doppelklick auf einen Eintrag der 'neu'-Liste hebt seine "
                                  "Zuordnung wieder auf.")),
        this);
    vorbelegt->setObjectName(QStringLiteral("lVorbelegt"));
    vorbelegt->setWordWrap(true);
    haupt->addWidget(vorbelegt);

    auto *listen = new QGridLayout;
    const auto ueberschrift = [this](const char *name, const char *text) {
        auto *l = new QLabel(Sprachtext(QString::fromUtf8(text)), this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    listen->addWidget(ueberschrift("lBisher", "bisher"), 0, 0);
    listen->addWidget(ueberschrift("lNeu", "neu"), 0, 1);
    Listalt = new QListWidget(this);
    Listalt->setObjectName(QStringLiteral("Listalt"));
    Listalt->setSelectionMode(QAbstractItemView::SingleSelection);
    Listalt->setDragEnabled(true);
    Listalt->setDragDropMode(QAbstractItemView::DragOnly);
    Listalt->setDefaultDropAction(Qt::CopyAction);
    Listneu = new NeuListe(this, this);
    Listneu->setObjectName(QStringLiteral("Listneu"));
    listen->addWidget(Listalt, 1, 0);
    listen->addWidget(Listneu, 1, 1);
    haupt->addLayout(listen, 1);

    auto *knoepfe = new QHBoxLayout;
    const auto knopf = [this, knoepfe](const char *name, const char *text) {
        auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), this);
        b->setObjectName(QString::fromLatin1(name));
        knoepfe->addWidget(b);
        return b;
    };
    btnZurueck = knopf("btnZurueck", "Änderungen rückgängig");
    knoepfe->addStretch(1);
    btnendevx4 = knopf("btnendevx4", "&OK");
    btnendevx4->setDefault(true);
    btnabbruchvx4 = knopf("btnabbruchvx4", "&Abbrechen");
    haupt->addLayout(knoepfe);
    connect(Listneu, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *e) { ZuordnungAufheben(e); });
    // The button undoes nothing itself. It only ends the showing with a result that Execute
    // answers by refilling both lists and pairing equal names again.
    connect(btnZurueck, &QPushButton::clicked, this, [this] { setModalResult(kZuordnungNochmal); });
    connect(btnendevx4, &QPushButton::clicked, this, [this] { btnendevx3Click(); });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnabbruchvx3Click(); });
    resize(560, 420);
    // Fixes the window at the size set just before, so the order of the two calls matters.
    setFixedSize(size());
}

// Clearing deletes the items together with the pairings stored on them. VorbelegeGleicheNamen must
// therefore run after this, not before.
void TLabelPlatzhalterZuordnungForm::DatenInForm(const TLabelPlatzhalterZuordnungRec &R)
{
    Listalt->clear();
    for (const QString &t : R.altliste)
        eintrag(Listalt, t);
    Listneu->clear();
    for (const QString &t : R.neuliste)
        eintrag(Listneu, t);
}

// Constructing the item with the list as parent appends it at the end and gives the list
// ownership. The given text is stored separately because the shown one has lost its padding and
// could not be handed back to the caller.
QListWidgetItem *TLabelPlatzhalterZuordnungForm::eintrag(QListWidget *liste, const QString &roh)
{
    auto *e = new QListWidgetItem(anzeige(roh), liste);
    e->setData(kFeldText, roh);
    return e;
}

// Expects an item of Listneu and one of Listalt, neither null. A new entry can take several old
// ones: "Name" becomes "Name(Nr[3])" and then "Name(Nr[3])(Ort[5])".
void TLabelPlatzhalterZuordnungForm::Zuordnen(QListWidgetItem *ziel, QListWidgetItem *quelle)
{
    ziel->setText(ziel->text() + QLatin1Char('(') + quelle->text() + QLatin1Char(')'));
    ziel->setData(kZugeordnet, ziel->data(kZugeordnet).toStringList()
                                   << quelle->data(kFeldText).toString());
    // takeItem only detaches the item, so it has to be deleted here. This comes last because the
    // text and data of quelle are read above; callers must not use quelle afterwards.
    delete Listalt->takeItem(Listalt->row(quelle));
}

// Gives back all old entries of this target at once; they go to the end of Listalt, not to their
// former places. The shown text is rebuilt from the given one, and the empty QVariant makes the
// target count as unassigned again for VorbelegeGleicheNamen.
void TLabelPlatzhalterZuordnungForm::ZuordnungAufheben(QListWidgetItem *ziel)
{
    const QStringList zurueck = ziel->data(kZugeordnet).toStringList();
    if (zurueck.isEmpty())
        return;
    for (const QString &t : zurueck)
        eintrag(Listalt, t);
    ziel->setText(anzeige(ziel->data(kFeldText).toString()));
    ziel->setData(kZugeordnet, QVariant());
}

void TLabelPlatzhalterZuordnungForm::VorbelegeGleicheNamen()
{
    // The index moves on only when nothing was paired: Zuordnen removes row i, so the next old
    // entry slides into that row. Advancing as well would skip it.
    for (int i = 0; i < Listalt->count();) {
        QListWidgetItem *quelle = Listalt->item(i);
        const QString name = feldName(quelle->data(kFeldText).toString());
        QListWidgetItem *ziel = nullptr;
        // The first free new entry with the name wins. Two old and two new entries called "Name"
        // are thus paired in list order, and a third old one stays open. Upper and lower case
        // count as different, and an empty name is never paired.
        for (int k = 0; k < Listneu->count() && !ziel && !name.isEmpty(); ++k) {
            QListWidgetItem *e = Listneu->item(k);
            if (e->data(kZugeordnet).toStringList().isEmpty() &&
                feldName(e->data(kFeldText).toString()) == name)
                ziel = e;
        }
        if (ziel)
            Zuordnen(ziel, quelle);
        else
            ++i;
    }
}

QStringList TLabelPlatzhalterZuordnungForm::NichtZugeordnet() const
{
    QStringList namen;
    for (int i = 0; i < Listalt->count(); ++i)
        namen << feldName(Listalt->item(i)->data(kFeldText).toString());
    return namen;
}

void TLabelPlatzhalterZuordnungForm::DatenAusForm(TLabelPlatzhalterZuordnungRec &R) const
{
    R.altliste.clear();
    // The lists as given, not as shown: the caller reads the padded names.
    for (int i = 0; i < Listalt->count(); ++i)
        R.altliste << Listalt->item(i)->data(kFeldText).toString();
    R.neuliste.clear();
    for (int i = 0; i < Listneu->count(); ++i) {
        const QListWidgetItem *e = Listneu->item(i);
        QString t = e->data(kFeldText).toString();
        // Each assigned old entry is appended in brackets with its padding and number, so new
        // "Name...." with old "Nr..[3]" gives "Name....(Nr..[3])". A new entry without a pairing
        // is returned as it was given.
        for (const QString &a : e->data(kZugeordnet).toStringList())
            t += QLatin1Char('(') + a + QLatin1Char(')');
        R.neuliste << t;
    }
}

void TLabelPlatzhalterZuordnungForm::ListneuDragDrop(QPoint pos)
{
    // The position is that of the viewport, which is what itemAt expects. The dragged entry is not
    // read from the drop's data but taken as Listalt's current item, which works because that list
    // allows a single selection.
    QListWidgetItem *ziel = Listneu->itemAt(pos);
    QListWidgetItem *quelle = Listalt->currentItem();
    if (!ziel || !quelle)
        return;
    Zuordnen(ziel, quelle);
}

void TLabelPlatzhalterZuordnungForm::btnendevx3Click()
{
    // Unassigned placeholders are deleted from the label: the question names them, and only
    // "Ja" deletes them; "Nein" goes on with the assignment.
    if (Listalt->count() > 0 &&
        !oMessages().qvJaNeinFrage(
            Sprachtext(QStringLiteral("Platzhalterzuordnung")), QString(),
            Sprachtext(QStringLiteral("Es wurden nicht alle Platzhalter zugeordnet.")) +
                QLatin1Char('\n') +
                Sprachtext(QStringLiteral("Ohne Zuordnung werden diese Platzhalter aus dem Label "
                                          "gelöscht: %1"))
                    .arg(NichtZugeordnet().join(QStringLiteral(", "))) +
                QLatin1Char('\n') + Sprachtext(QStringLiteral("Diese Platzhalter löschen?")),
            false))
        return;
    setModalResult(1);
}

// The question asks whether to go on, so "Ja" means stay and the caller must drop the cancel. With
// nothing left in Listalt it returns false without asking.
bool TLabelPlatzhalterZuordnungForm::weiterZuordnen()
{
    return Listalt->count() > 0 &&
           zuordnungsFrage(gAbbruchNimmtZurueck > 0
                               ? QStringLiteral("Bei Abbruch wird das andere Logbuch nicht "
                                                "übernommen. Zuordnung fortsetzen?")
                               : QStringLiteral("Bei Abbruch werden alle Platzhalter gelöscht. "
                                                "Zuordnung fortsetzen?"),
                           true);
}

void TLabelPlatzhalterZuordnungForm::btnabbruchvx3Click()
{
    if (weiterZuordnen())
        return;
    setModalResult(2);
}

void TLabelPlatzhalterZuordnungForm::closeEvent(QCloseEvent *e)
{
    // Escape and the window's close button cancel as "Abbrechen" does, with its question.
    if (istModal() && ModalResult() == 0 && weiterZuordnen()) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

bool ZeigePlatzhalterzuordnung(QStringList &alt, const QStringList &neu)
{
    TLabelPlatzhalterZuordnungCtrl c(nullptr, alt, neu);
    // On a cancel alt stays untouched, so the caller can go on using the old list.
    if (!c.Execute())
        return false;
    alt = c.Ergebnis;
    return true;
}

} // namespace qdlabel
