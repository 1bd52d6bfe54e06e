/*
 * Drives a dialog that lists the stored labels beside the data of the chosen one and lets the user
 * create, change, copy, delete, export or import them. The constructor builds the controls, fills
 * the tree, selects the given key and enters display mode; after that AktMode decides through
 * steuerelemente what can be used. aktgruppe and aktname hold the key the buttons act on, while a
 * TLabelListeRec carries the data through DatenInForm and DatenAusForm. m_programmWahl marks
 * selections made by the program and stopchange marks a record being filled in, so neither counts
 * as user input. Picking another label, taking over, cancelling and closing the modal window first
 * settle pending edits in aenderungenKlaeren.
 */
#include "label/manage/LabelListeFormVX4.h"
#include "base/EingabenMerker.h"
#include "label/manage/LabelFormTeile.h"

#include "data/dbMeldung.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelListeAnsicht.h"
#include "label/manage/LabelDialoge.h"
#include "label/manage/LabelListeVorschau.h"
#include "projects/dbProjectTabelle.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// A label that reacts to a click.
class TListeKlickLabel : public QLabel
{
public:
    // An empty klick is allowed, since mouseReleaseEvent tests it before calling.
    TListeKlickLabel(const QString &text, QWidget *parent, std::function<void()> klick)
        : QLabel(text, parent), m_klick(std::move(klick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The click counts on release and only with the pointer still inside, so pressing and then
        // dragging off the label cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && m_klick)
            m_klick();
        // The base handler still runs on this object after the callback, so klick must not delete
        // the label.
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> m_klick;
};

// Each text names the view a click leads to, not the one on screen; the tree is shown first, so
// the label starts with the preview text.
const QString kListeVorschauText = QStringLiteral("auf Vorschau umschalten");
const QString kListeBaumText = QStringLiteral("auf Baumansicht umschalten");

// A mode for which this holds has unsaved edits: the form then asks before leaving the label and
// can enable "Speichern".
bool listeGeaendert(enumLabelListeMode m)
{
    return qdlabel::istGeaendertModus(m);
}

} // namespace

// With edit the dialog only maintains labels: "Übernehmen" is hidden and uebLabel is not set here.
// Otherwise uebLabel starts as the given key and is replaced when the user takes over a label.
// UebLabel selects the first label shown in both cases. Without a controller the tree is not
// filled and no key is kept.
TLabelListeFormVx4::TLabelListeFormVx4(QWidget *aowner, TLabelListeCtrl *Ctrl_, bool edit,
                                       bool gross_, const QString &UebLabel)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      qdlabel::TLabelModusForm<TLabelListeFormVx4>(Ctrl_), gross(gross_)
{
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    // The selection handlers and steuerelemente decide by AktMode, so it gets a defined value
    // before the controls exist.
    AktMode = eLabelListeAnzeigen;
    setObjectName(QStringLiteral("LabelListeFormVx4"));
    setWindowTitle(QStringLiteral("Label"));
    setProperty("HelpContext", kHilfeKontext);
    {
        // The guard lives for this block only, so it covers the buttons made in baueAuf and
        // nothing after them.
        TqvBitBtn::FormLaden laden;
        baueAuf();
    }
    Scaled = oWinskal().Skal10(this, false);
    Form_HatScrollbox = true;
    // The tree handlers ignore selections while labelupdate is false, and UpdateLabels passes it
    // on to the controller, so it is set before the first fill.
    labelupdate = true;
    UpdateLabels();
    enichtanzeigen->show();
    lumschaltung->show();
    SetzeModus(eLabelListeAnzeigen);
    oLayout().FormLayout(this, false);
    // Hiding the panel hides the twin buttons whatever their own flags say, so InitSchalter and
    // steuerelemente can go on mirroring states into them.
    panellabelbuttonsvx4->hide();
    resize(std::max(width(), 960), std::max(height(), 660));

    // init
    panelPendrovaTitel->hide();
    if (edit) {
        btnabbruchvx4->setText(QStringLiteral("&Schließen"));
        // The width set in baueKnopfleiste was measured for the old caption, so it is measured
        // again for the new one.
        btnabbruchvx4->setMinimumWidth(
            btnabbruchvx4->fontMetrics().horizontalAdvance(btnabbruchvx4->text()) + 64);
        btnUebernehmenVx4->hide();
    } else {
        uebLabel = UebLabel;
    }
    // The key has fixed columns: 10 characters of group, then up to 20 of name. "DX", padded with
    // 8 blanks and followed by "Karte blau", gives the group "DX" and the name "Karte blau". A key
    // of 10 characters or fewer gives an empty name.
    aktgruppe = UebLabel.left(10).trimmed();
    aktname = UebLabel.mid(10, 20).trimmed();
    // A key that names no label leaves nothing chosen.
    TdbProject *db = Ctrl ? Ctrl->dbLabel() : nullptr;
    // The tests run from left to right, so the lookup happens only with a database and both parts
    // present. Both parts are cleared together, which leaves no half key behind.
    if (!db || aktgruppe.isEmpty() || aktname.isEmpty() ||
        !db->FindeGruppeName(aktgruppe, aktname, 0)) {
        aktgruppe.clear();
        aktname.clear();
    }
    // waehle only marks the row and suppresses the selection handlers, so the mode has to be
    // entered again afterwards to show this label's data.
    waehle(aktgruppe, aktname);
    SetzeModus(eLabelListeAnzeigen);
    // waehle focuses the tree only when it is visible, which it is not before the form is shown,
    // so the focus is requested here.
    Labels->setFocus();
}

// Builds the form from top to bottom. verbindeSignale has to stay last: it connects controls that
// the other steps create, and values set while building then trigger no handler.
void TLabelListeFormVx4::baueAuf()
{
    resize(940, 640);
    auto *aussen = qdlabel::stapel(this);

    panelCaptions = new QWidget(this);
    panelCaptions->setObjectName(QStringLiteral("panelCaptions"));
    qdlabel::baueUeberschriften(qdlabel::stapel(panelCaptions, 12, 8, 12, 6),
                                QStringLiteral("Label-Liste"),
                                QStringLiteral("alle Labelangaben auf einen Blick"));
    aussen->addWidget(panelCaptions);
    panelPendrovaTitel = new QWidget(this);
    panelPendrovaTitel->setObjectName(QStringLiteral("panelPendrovaTitel"));
    aussen->addWidget(panelPendrovaTitel);

    auto *mitte = new QWidget(this);
    auto *ml = new QHBoxLayout(mitte);
    ml->setContentsMargins(10, 6, 10, 6);
    aussen->addWidget(mitte, 1);

    // Left: tree or list view, the switch, the preview.
    auto *links = new QWidget(mitte);
    links->setObjectName(QStringLiteral("panellinks"));
    auto *ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    Labels = qdlabel::baumOhneKopf(links, "Labels");
    // A row fits the list: a long log path is shortened in the middle, the whole row is the
    // tool tip; the list never scrolls sideways.
    Labels->setTextElideMode(Qt::ElideMiddle);
    Labels->header()->setSectionResizeMode(QHeaderView::Stretch);
    Labels->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListViewLabel = new QListWidget(links);
    ListViewLabel->setObjectName(QStringLiteral("ListViewLabel"));
    ListViewLabel->setViewMode(QListView::ListMode);
    ListViewLabel->setIconSize(QSize(48, 36));
    // The visibility of this list serves as the record of which view is active: UpdateLabels,
    // waehle and lumschaltungClick all test it.
    ListViewLabel->hide();
    lumschaltung = new TListeKlickLabel(kListeVorschauText, links, [this] { lumschaltungClick(); });
    lumschaltung->setObjectName(QStringLiteral("lumschaltung"));
    lumschaltung->hide();
    LabelUntergrund = new qdlabel::TLabelListeVorschau(links);
    LabelUntergrund->setMinimumHeight(200);
    // Tree and list have the same stretch and only one of them is shown at a time, so they take
    // turns in the same place above the preview.
    ll->addWidget(Labels, 1);
    ll->addWidget(ListViewLabel, 1);
    ll->addWidget(lumschaltung);
    ll->addWidget(LabelUntergrund, 1);
    ml->addWidget(links, 1);

    baueDatenseite(mitte, ml);

    baueKnopfleiste(aussen);

    verbindeSignale();
}

// The right side: the label's data and its buttons.
void TLabelListeFormVx4::baueDatenseite(QWidget *mitte, QHBoxLayout *ml)
{
    auto *rechts = new QWidget(mitte);
    rechts->setObjectName(QStringLiteral("panelAllgemeinRechts"));
    auto *rl = new QGridLayout(rechts);
    rl->setContentsMargins(10, 0, 0, 0);
    using qdlabel::feld;
    // The returned maker keeps only the pointer t, so it must be given text that outlives the
    // table, such as a string literal.
    const auto text = [](const char *t) {
        return [t](QWidget *p) -> QWidget * { return new QLabel(QString::fromUtf8(t), p); };
    };
    const QString auswaehlen = QStringLiteral("auswählen ...");
    // The data grid: row, column, column span and control.
    struct Platz
    {
        int reihe, spalte, spalten;
        qdlabel::TFeldMacher mache;
    };
    // Row 0 reads: caption in column 0, eGruppe in column 1 spanning two columns. The order of the
    // table is also the order of creation, which Qt takes as the default tab order.
    const Platz plaetze[] = {
        {0, 0, 1, text("Gruppe:")},
        {0, 1, 2, feld(eGruppe, "eGruppe")},
        {1, 0, 1, text("Name:")},
        {1, 1, 2, feld(eName, "eName")},
        {2, 0, 3, [this](QWidget *p) { return baueArten(p); }},
        {3, 0, 2, feld(lEtikette_, "lEtikette_")},
        {3, 2, 1, feld(btnEtikette, "btnEtikette", auswaehlen)},
        {4, 0, 3, [this](QWidget *p) { return baueSkizze(p, true); }},
        {5, 0, 2, feld(lKarte_, "lKarte_")},
        {5, 2, 1, feld(btnKarte, "btnKarte", auswaehlen)},
        {6, 0, 3, [this](QWidget *p) { return baueSkizze(p, false); }},
        {7, 0, 3, [this](QWidget *p) { return baueEmailArten(p); }},
        {8, 0, 1, feld(lLogbuchCaption, "", QStringLiteral("Logbuch:"))},
        {8, 1, 1, feld(lLogbuch, "lLogbuch")},
        {8, 2, 1, feld(btnLBZuordnung, "btnLBZuordnung", auswaehlen)},
        // A long log path is shortened in the middle, not pushed behind a scroll bar.
        {9, 1, 2, [this](QWidget *p) { return lDatei = new TqvPfadLabel(p); }},
        {10, 1, 2,
         feld(btnKonvert, "btnKonvert", QStringLiteral("für aktuelles Ovadex umwandeln"))},
        {11, 0, 3,
         feld(enichtanzeigen, "enichtanzeigen",
              QStringLiteral("Dieses Label nicht in der Labelleiste des Hauptfensters anzeigen"))},
    };
    // The controls come into being here, not in the table: each mache call creates one and sets
    // its member. The lines after the loop depend on that.
    for (const Platz &p : plaetze)
        rl->addWidget(p.mache(rechts), p.reihe, p.spalte, 1, p.spalten);
    // The limits match the 10 and 20 characters into which the constructor splits a key; a longer
    // entry would not survive that split.
    eGruppe->setMaxLength(10);
    eName->setMaxLength(20);
    lDatei->setObjectName(QStringLiteral("lDatei"));
    btnKonvert->hide();
    enichtanzeigen->hide();
    // The empty row 12 takes the spare height, which keeps the data at the top and the buttons
    // from row 13 on at the bottom.
    rl->setRowStretch(12, 1);
    baueLabelKnoepfe(rechts, rl, 13);
    rl->setColumnStretch(1, 1);
    ml->addWidget(rechts, 1);
}

// The kind of the label: label sheet, card or e-mail; one parent keeps the three exclusive.
QWidget *TLabelListeFormVx4::baueArten(QWidget *rechts)
{
    auto *arten = new QWidget(rechts);
    auto *al = new QHBoxLayout(arten);
    al->setContentsMargins(0, 6, 0, 6);
    using qdlabel::feld;
    for (const qdlabel::TFeldMacher &mache :
         {feld(btnRadioEtikette, "btnRadioEtikette", QStringLiteral("Etikettenblatt")),
          feld(btnRadioKarte, "btnRadioKarte", QStringLiteral("QSL-Karte")),
          feld(btnradioemail, "btnradioemail", QStringLiteral("EMail"))})
        al->addWidget(mache(arten));
    al->addStretch(1);
    return arten;
}

// The sketch of the label sheet (blatt) or of the card on its ground.
QWidget *TLabelListeFormVx4::baueSkizze(QWidget *rechts, bool blatt)
{
    // These are references to the members, so the assignments below set BlattUntergrund and Blatt,
    // or Karteuntergrund and Karte. Plain pointer copies would leave the members unset.
    QWidget *&grund = blatt ? BlattUntergrund : Karteuntergrund;
    qdlabel::TLabelListeSkizze *&skizze = blatt ? Blatt : Karte;
    grund = new QWidget(rechts);
    grund->setObjectName(blatt ? QStringLiteral("BlattUntergrund")
                               : QStringLiteral("Karteuntergrund"));
    auto *l = new QHBoxLayout(grund);
    l->setContentsMargins(0, 0, 0, 0);
    skizze = new qdlabel::TLabelListeSkizze(grund, blatt);
    skizze->setObjectName(blatt ? QStringLiteral("Blatt") : QStringLiteral("Karte"));
    skizze->setMinimumSize(blatt ? QSize(120, 150) : QSize(150, 100));
    l->addWidget(skizze);
    return grund;
}

// The e-mail kinds.
QWidget *TLabelListeFormVx4::baueEmailArten(QWidget *rechts)
{
    // Qt groups exclusive radio buttons by their parent. A panel of their own keeps the three
    // formats apart from the label kinds, so choosing a format does not uncheck "EMail".
    panelemail = new QWidget(rechts);
    panelemail->setObjectName(QStringLiteral("panelemail"));
    auto *el = new QVBoxLayout(panelemail);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(new QLabel(QStringLiteral("Email-Formate:"), panelemail));
    using qdlabel::feld;
    for (const qdlabel::TFeldMacher &mache :
         {feld(remailtext, "remailtext", QStringLiteral("nur Text ")),
          feld(remaileinbild, "remaileinbild", QStringLiteral("ein Bild")),
          feld(remailzweibilder, "remailzweibilder",
               QStringLiteral("zwei Bilder \n(Vorder-/Rückseite)"))})
        el->addWidget(mache(panelemail));
    return panelemail;
}

// The label buttons and their picture twins, from grid row r on.
void TLabelListeFormVx4::baueLabelKnoepfe(QWidget *rechts, QGridLayout *rl, int r)
{
    const auto knopf = [](QWidget *p, const char *name, const QString &t) {
        auto *b = new TqvBitBtn(p);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(t);
        return b;
    };
    panellabelbuttonsModal = new QWidget(rechts);
    panellabelbuttonsModal->setObjectName(QStringLiteral("panellabelbuttonsModal"));
    auto *pm = new QGridLayout(panellabelbuttonsModal);
    pm->setContentsMargins(0, 6, 0, 0);
    panellabelbuttonsvx4 = new QWidget(rechts);
    panellabelbuttonsvx4->setObjectName(QStringLiteral("panellabelbuttonsvx4"));
    auto *pv = new QHBoxLayout(panellabelbuttonsvx4);
    pv->setContentsMargins(0, 0, 0, 0);
    // One row of the button table. btn is the address of the form member that takes the modal
    // button; the twin named by vx4 gets no member here and is reached through m_zwillinge.
    struct Knopf
    {
        TqvBitBtn **btn;
        const char *name, *vx4;
        const char16_t *caption;
        void (TLabelListeFormVx4::*klick)();
    };
    const Knopf knoepfe[] = {
        {&btnNeuModal, "btnNeuModal", "btnNeuVX4", u"Neu", &TLabelListeFormVx4::btnNeuClick},
        {&btnAendernModal, "btnAendernModal", "btnAendernVX4", u"Ändern",
         &TLabelListeFormVx4::btnAendernClick},
        {&btnKopierenModal, "btnKopierenModal", "btnKopierenVX4", u"Kopieren",
         &TLabelListeFormVx4::btnKopierenClick},
        {&btnLoeschenModal, "btnLoeschenModal", "btnLoeschenVX4", u"Löschen",
         &TLabelListeFormVx4::btnLoeschenClick},
        {&btnSpeichernModal, "btnSpeichernModal", "btnSpeichernVX4", u"Speichern",
         &TLabelListeFormVx4::btnSpeichernClick},
        {&btnBearbeitenModal, "btnBearbeitenModal", "btnBearbeitenVX4", u"Bearbeiten",
         &TLabelListeFormVx4::btnBearbeitenClick},
        {&btnNotizenModal, "btnNotizenModal", "btnNotizenVX4", u"Notizen",
         &TLabelListeFormVx4::btnNotizenClick},
        {&btnExportierenModal, "btnExportierenModal", "btnExportierenVX4", u"Exportieren",
         &TLabelListeFormVx4::btnExportierenClick},
        {&btnImportierenModal, "btnImportierenModal", "btnImportierenVX4", u"Importieren",
         &TLabelListeFormVx4::btnImportierenClick},
    };
    int i = 0;
    for (const Knopf &k : knoepfe) {
        const QString caption = QString::fromUtf16(k.caption);
        auto *b = knopf(panellabelbuttonsModal, k.name, caption);
        *k.btn = b;
        // Five buttons go into a row: index 4 lands in row 0, column 4, and index 5 in row 1,
        // column 0.
        pm->addWidget(b, i / 5, i % 5);
        auto *z = knopf(panellabelbuttonsvx4, k.vx4, caption);
        pv->addWidget(z);
        // The first of the pair leads: steuerelemente copies its enabled state to the twin and
        // InitSchalter its visibility.
        m_zwillinge.emplace_back(b, z);
        // The table is a local that is gone when a click arrives, so the lambdas capture a copy of
        // the method pointer and not k.
        const auto klick = k.klick;
        connect(b, &QPushButton::clicked, this, [this, klick] { (this->*klick)(); });
        connect(z, &QPushButton::clicked, this, [this, klick] { (this->*klick)(); });
        ++i;
    }
    // r is a local copy that counts on: a start at 13 puts the two panels and the notice into rows
    // 13, 14 and 15.
    rl->addWidget(panellabelbuttonsModal, r++, 0, 1, 3);
    rl->addWidget(panellabelbuttonsvx4, r++, 0, 1, 3);
    llabelbuttonsModal = new QLabel(
        QStringLiteral("Ändern und Erstellen von Vorlagen nur in OVADEX Standard möglich"), rechts);
    llabelbuttonsModal->setObjectName(QStringLiteral("llabelbuttonsModal"));
    llabelbuttonsModal->hide();
    rl->addWidget(llabelbuttonsModal, r++, 0, 1, 3);
}

// The bottom row: help, close and take over.
void TLabelListeFormVx4::baueKnopfleiste(QVBoxLayout *aussen)
{
    auto *unten = new QWidget(this);
    unten->setObjectName(QStringLiteral("panelbuttonsvx4"));
    auto *ul = new QHBoxLayout(unten);
    ul->setContentsMargins(10, 6, 10, 8);
    btnhilfevx4 =
        qdlabel::bitKnopf(unten, "btnhilfevx4", TqvBitBtnKind::bkHelp, QStringLiteral("Hilfe"));
    btnabbruchvx4 = qdlabel::bitKnopf(unten, "btnabbruchvx4", TqvBitBtnKind::bkCancel,
                                      QStringLiteral("&Abbrechen"));
    // The close is checked for unsaved edits first.
    btnabbruchvx4->setModalResult(mrNone);
    btnabbruchvx4->setCancel(true);
    btnUebernehmenVx4 = qdlabel::bitKnopf(unten, "btnUebernehmenVx4", TqvBitBtnKind::bkUebernahme,
                                          QStringLiteral("Übernehmen"));
    // btnUebernehmenClick sets mrOk itself, once the edits are settled and a label is chosen.
    btnUebernehmenVx4->setModalResult(mrNone);
    // Room for the glyph beside the caption.
    for (TqvBitBtn *k : {btnhilfevx4, btnabbruchvx4, btnUebernehmenVx4})
        k->setMinimumWidth(k->fontMetrics().horizontalAdvance(k->text()) + 64);
    ul->addWidget(btnhilfevx4);
    ul->addStretch(1);
    ul->addWidget(btnabbruchvx4);
    ul->addWidget(btnUebernehmenVx4);
    aussen->addWidget(unten);
}

void TLabelListeFormVx4::verbindeSignale()
{
    // The previous item is handed on so that the selection can be put back when the user's edits
    // could not be saved.
    connect(Labels, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *, QTreeWidgetItem *vorher) {
                if (labelupdate && !m_programmWahl)
                    baumGewaehlt(vorher);
            });
    // A click on the item that is already current emits no currentItemChanged, so it is caught
    // here. After a click that did change the selection this runs a second time, normally in
    // display mode, where it just shows the same label again.
    connect(Labels, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) {
        // A click whose selection was refused leaves the tree on the edited label.
        if (labelupdate && it == Labels->currentItem())
            baumGewaehlt(it);
    });
    connect(ListViewLabel, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *, QListWidgetItem *vorher) {
                if (labelupdate && !m_programmWahl && ListViewLabel->isEnabled())
                    listeGewaehlt(vorher);
            });
    // textChanged is emitted for setText too, so DatenInForm also leads here, with stopchange set.
    // clicked, used for the boxes and radio buttons, does not react to setChecked.
    connect(eGruppe, &QLineEdit::textChanged, this, [this] { DatenGeaendert(); });
    connect(eName, &QLineEdit::textChanged, this, [this] { DatenGeaendert(); });
    connect(enichtanzeigen, &QCheckBox::clicked, this, [this] { DatenGeaendert(); });
    connect(btnRadioEtikette, &QRadioButton::clicked, this, [this] { btnRadioEtiketteClick(); });
    connect(btnRadioKarte, &QRadioButton::clicked, this, [this] { btnRadioKarteClick(); });
    connect(btnradioemail, &QRadioButton::clicked, this, [this] { btnradioemailClick(); });
    for (QRadioButton *b : {remailtext, remaileinbild, remailzweibilder})
        connect(b, &QRadioButton::clicked, this, [this] { remailClick(); });
    connect(btnEtikette, &QPushButton::clicked, this, [this] { btnEtiketteClick(); });
    connect(btnKarte, &QPushButton::clicked, this, [this] { btnKarteClick(); });
    connect(btnLBZuordnung, &QPushButton::clicked, this, [this] { btnLBZuordnungClick(); });
    connect(btnKonvert, &QPushButton::clicked, this, [this] { btnLBZuordnungClick(); });
    connect(btnUebernehmenVx4, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnabbruchClick(); });
}

// Asks the form found as parent or grandparent, which may pass the question further up. When
// neither of the two is a TqvForm, this form answers for itself.
TqvForm *TLabelListeFormVx4::GetSkalForm()
{
    QObject *o = parent();
    if (auto *f = qobject_cast<TqvForm *>(o))
        return f->GetSkalForm();
    if (o)
        if (auto *f = qobject_cast<TqvForm *>(o->parent()))
            return f->GetSkalForm();
    return this;
}

// ---- tree and list view

void TLabelListeFormVx4::UpdateLabels()
{
    if (!Ctrl)
        return;
    // Rebuilding moves the current item, which would otherwise load another label. The flag is no
    // counter: waehle and UpdateLabels both clear it at their end, so code that relies on it must
    // not call them in between.
    m_programmWahl = true;
    Ctrl->UpdateLabels(Labels, labelupdate);
    // The tree is refilled in either view, the list only while it is shown; whoever shows the list
    // has to call this afterwards.
    if (ListViewLabel->isVisible()) {
        qdlabel::UpdateListViewLabel(aktgruppe, aktname, ListViewLabel, false, false, false);
        if (QListWidgetItem *it = ListViewLabel->currentItem())
            ListViewLabel->scrollToItem(it, QAbstractItemView::PositionAtTop);
    }
    m_programmWahl = false;
}

// Marks the label g/n in the views without loading its data or touching aktgruppe and aktname;
// callers do that through SetzeModus and their own assignments.
void TLabelListeFormVx4::waehle(const QString &g, const QString &n)
{
    m_programmWahl = true;
    if (Ctrl)
        Ctrl->SetMarke(g, n, Labels);
    if (ListViewLabel->isVisible())
        for (int i = 0; i < ListViewLabel->count(); ++i) {
            // The part before the bracket is compared with the name. In "Karte blau [Gruppe: DX]"
            // the bracket is at index 11, and the 11 characters before it trim to "Karte blau".
            const QString c = ListViewLabel->item(i)->text();
            const int a = c.indexOf(QLatin1Char('['));
            if (a > 0 && c.left(a).trimmed() == n.trimmed()) {
                ListViewLabel->setCurrentRow(i);
                break;
            }
        }
    m_programmWahl = false;
    // While the list view is shown the tree is hidden, and the focus stays where it is.
    if (Labels->isVisible() && Labels->isEnabled())
        Labels->setFocus();
}

// The common end of a pick in the tree or the list. zurueck puts the old selection back and runs
// only when the edits could not be settled. modusSchreiben rebuilds the tree only after a
// successful store, so a failed write leaves the item captured by zurueck in place.
void TLabelListeFormVx4::zeigeGewaehltes(const QString &g, const QString &n,
                                         const std::function<void()> &zurueck)
{
    if (listeGeaendert(AktMode)) {
        if (!aenderungenKlaeren()) {
            // Without the flag, putting the selection back would count as a new pick and ask the
            // question again.
            m_programmWahl = true;
            zurueck();
            m_programmWahl = false;
            return;
        }
        // A save rebuilt the tree on the saved label: the picked one is selected again.
        waehle(g, n);
    }
    // The key moves only now, because during the question and the save it still had to name the
    // edited label. If the user declined to save, the switch to display mode drops the edits.
    aktgruppe = g;
    aktname = n;
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx4::baumGewaehlt(QTreeWidgetItem *vorher)
{
    QTreeWidgetItem *k = Labels->currentItem();
    if (!k)
        return;
    QString g, n;
    if (QTreeWidgetItem *eltern = k->parent()) {
        g = eltern->text(0).trimmed();
        // The name takes the first 20 characters of the row; what follows belongs to the display
        // and must not get into the key.
        n = k->text(0).left(20).trimmed();
    } else {
        // A top-level item is a group. n stays empty, so steuerelemente enables none of the
        // buttons that need a label.
        g = k->text(0).trimmed();
    }
    zeigeGewaehltes(g, n, [&] { Labels->setCurrentItem(vorher); });
}

void TLabelListeFormVx4::listeGewaehlt(QListWidgetItem *vorher)
{
    QListWidgetItem *it = ListViewLabel->currentItem();
    if (!it)
        return;
    const QString c = it->text();
    const int a = c.indexOf(QLatin1Char('['));
    const int e = c.indexOf(QLatin1Char(']'), a + 1);
    const QString n = (a >= 0 ? c.left(a) : c).trimmed();
    // For "Karte blau [Gruppe: DX]" a is 11 and e is 22, so the 10 characters "Gruppe: DX" are cut
    // out and "DX" remains without the mark. Without a complete pair of brackets the group stays
    // empty, which counts as no label chosen.
    QString g = a >= 0 && e > a ? c.mid(a + 1, e - a - 1).trimmed() : QString();
    const QString marke = QStringLiteral("Gruppe:");
    if (g.startsWith(marke))
        g = g.mid(marke.size()).trimmed();
    zeigeGewaehltes(g, n, [&] { ListViewLabel->setCurrentItem(vorher); });
}

void TLabelListeFormVx4::lumschaltungClick()
{
    if (!ListViewLabel->isVisible()) {
        Labels->hide();
        ListViewLabel->show();
        lumschaltung->setText(kListeBaumText);
        // This must follow show(), since UpdateLabels and waehle skip a hidden list. The way back
        // needs no refill, because the tree is filled in either view.
        UpdateLabels();
        waehle(aktgruppe, aktname);
    } else {
        ListViewLabel->hide();
        Labels->show();
        lumschaltung->setText(kListeVorschauText);
    }
}

// ---- record transfer

void TLabelListeFormVx4::DatenInForm(const TLabelListeRec &R)
{
    // Covers the whole fill, so that the change handlers can tell it from input by the user.
    stopchange = true;
    // The test is for an empty text, not a blank one: waehleMedium enters a single blank for a
    // stock still to be chosen, and the button must stay checked then.
    btnRadioEtikette->setChecked(!R.letikette_text_.isEmpty());
    btnRadioKarte->setChecked(!R.lKarte_text_.isEmpty());
    btnradioemail->setVisible(true);
    btnradioemail->setChecked(R.emailtyp_b != 0);
    if (R.letikette_text_.isEmpty() && R.lKarte_text_.isEmpty() && R.emailtyp_b == 0) {
        // No kind: no radio button stays checked.
        for (QRadioButton *b : {btnRadioEtikette, btnRadioKarte, btnradioemail}) {
            // Qt ignores setChecked(false) on the checked button of an exclusive group, so the
            // group rule is lifted for the moment of clearing.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    eGruppe->setText(R.eGruppe_text);
    eName->setText(R.eName_text);
    enichtanzeigen->setChecked(R.eNichtanzeigen_checked);
    qdlabel::zeigeEtiketteKarte(R, lEtikette_, lKarte_, [](const QString &k) { return k; });
    // The visible text is meant for the reader. The value to be stored travels in a property, here
    // as for "programm" and "datei", and DatenAusForm reads it from there; both have to be set
    // together.
    lEtikette_->setProperty("schluessel", R.letikette_text_);
    lKarte_->setProperty("schluessel", R.lKarte_text_);
    lLogbuch->setProperty("programm", R.llogbuch_text);
    lLogbuch->setText(TLabelListeCtrl::LogbuchArt(R.llogbuch_text, R.Dateityp_b, R.lDatei_text));
    // the file as the label row names it; shown by the name the user knows it by
    lDatei->setProperty("datei", R.lDatei_text);
    lDatei->setText(TLabelListeCtrl::DateiAnzeige(R.llogbuch_text, R.Dateityp_b, R.lDatei_text));
    // No control shows this value, so the member carries it until DatenAusForm returns it.
    dateityp = R.Dateityp_b;
    qdlabel::waehleEMailArt(R.emailtyp_b, remailtext, remaileinbild, remailzweibilder);
    stopchange = false;
}

// The reverse of DatenInForm. Group and name are returned as typed; modusGespeichert trims them
// when they become the current key.
void TLabelListeFormVx4::DatenAusForm(TLabelListeRec &R) const
{
    R.eGruppe_text = eGruppe->text();
    R.eName_text = eName->text();
    R.eNichtanzeigen_checked = enichtanzeigen->isChecked();
    R.letikette_text_ = lEtikette_->property("schluessel").toString();
    R.lKarte_text_ = lKarte_->property("schluessel").toString();
    R.llogbuch_text = lLogbuch->property("programm").toString();
    R.lDatei_text = lDatei->property("datei").toString();
    R.Dateityp_b = dateityp;
    // The format buttons count only while "EMail" is checked, so a format left checked under
    // another kind is not stored. With "EMail" checked and neither picture format chosen, the
    // result is text only.
    R.emailtyp_b = kEMailKein;
    if (btnradioemail->isChecked())
        R.emailtyp_b = remaileinbild->isChecked()      ? kEMailRueckseite
                       : remailzweibilder->isChecked() ? kEMailZweiBilder
                                                       : kEMailNurText;
}

// ---- the mode switch

void TLabelListeFormVx4::SetzeModus(enumLabelListeMode mode)
{
    if (Ctrl)
        ModusSchritt(mode);
}

// Prepares typing a name. waehle comes first because it may move the focus to the tree, and the
// field is enabled because InitSchalter may have disabled it and a disabled field takes no focus.
void TLabelListeFormVx4::modusEingabe(enumLabelListeMode)
{
    waehle(aktgruppe, aktname);
    eName->setEnabled(true);
    eName->setFocus();
}

bool TLabelListeFormVx4::modusSchreiben(TLabelListeRec &R, enumLabelListeMode mode)
{
    const bool ok = Ctrl->SpeichereDatenRec(R, mode);
    if (!ok) {
        // Nothing was stored: the edits stay in the form, the list and the design shown are
        // the ones stored (a disk that still fails could not read them again; the command's
        // one message is told, the reads after it fail silently).
        qddata::DbMeldungenHalten nachher;
        waehle(aktgruppe, aktname);
        // With false the preview is not drawn again through LabelFormatChange; only the controls
        // and the two sketches follow R.
        steuerelemente(R, false);
        nachher.verwerfen();
        return false;
    }
    UpdateLabels();
    return true;
}

// After a save the key becomes the trimmed one from the record and its row is marked in the
// rebuilt tree. Without a save only aktname follows the record and aktgruppe stays.
void TLabelListeFormVx4::modusGespeichert(const TLabelListeRec &R, enumLabelListeMode,
                                          bool gespeichert)
{
    if (gespeichert) {
        aktgruppe = R.eGruppe_text.trimmed();
        waehle(aktgruppe, R.eName_text.trimmed());
    }
    aktname = R.eName_text.trimmed();
}

// Derives the state of the controls from AktMode, the current key and R, so it has to run again
// whenever one of them changes.
void TLabelListeFormVx4::steuerelemente(const TLabelListeRec &R, bool mitEntwurf)
{
    // The Reset modes are open for input but still unchanged; the changed modes come in through
    // listeGeaendert.
    const bool editierbar = AktMode == eLabelListeResetNeu || AktMode == eLabelListeResetAendern ||
                            AktMode == eLabellisteResetKopie || listeGeaendert(AktMode);
    // Requires display mode as well as a full key, so deleting, copying or exporting is not
    // offered in the middle of an edit.
    const bool gewaehlt =
        AktMode == eLabelListeAnzeigen && !aktgruppe.isEmpty() && !aktname.isEmpty();
    // A single blank counts as a label sheet whose stock is still to be chosen, which makes
    // btnEtikette visible so that it can be chosen.
    const bool etikette = !R.letikette_text_.isEmpty();
    const bool karte = !R.lKarte_text_.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(lEtikette_), static_cast<QWidget *>(Blatt),
                       BlattUntergrund, static_cast<QWidget *>(btnEtikette)})
        w->setVisible(etikette);
    btnEtikette->setEnabled(btnRadioEtikette->isChecked() && editierbar);
    for (QWidget *w : {static_cast<QWidget *>(lKarte_), static_cast<QWidget *>(Karte),
                       Karteuntergrund, static_cast<QWidget *>(btnKarte)})
        w->setVisible(karte);
    btnKarte->setEnabled(btnRadioKarte->isChecked() && editierbar);
    panelemail->setVisible(R.emailtyp_b != 0);
    for (QRadioButton *b : {remailtext, remaileinbild, remailzweibilder})
        b->setEnabled(editierbar);
    LabelUntergrund->LabelBlatt()->setVisible(etikette || karte);
    lLogbuch->setVisible(etikette || karte || R.emailtyp_b != 0);
    for (QWidget *w :
         {static_cast<QWidget *>(btnRadioEtikette), static_cast<QWidget *>(btnRadioKarte),
          static_cast<QWidget *>(btnradioemail), static_cast<QWidget *>(btnLBZuordnung)})
        w->setEnabled(editierbar);
    // A label that is only shown takes no input: it would be dropped unseen.
    eGruppe->setReadOnly(!editierbar);
    eName->setReadOnly(!editierbar);
    enichtanzeigen->setEnabled(editierbar);
    btnNeuModal->setEnabled(true);
    for (TqvBitBtn *b : {btnBearbeitenModal, btnLoeschenModal, btnAendernModal, btnExportierenModal,
                         btnNotizenModal, btnKopierenModal})
        b->setEnabled(gewaehlt);
    btnImportierenModal->setEnabled(AktMode == eLabelListeAnzeigen);
    // Needs pending edits and a complete record. Through the save question an incomplete record
    // can still reach speichernAktion, and aenderungenKlaeren then tells why it was not stored.
    btnSpeichernModal->setEnabled(listeGeaendert(AktMode) && TLabelListeCtrl::TestVollstaendig(R));
    // Stays enabled during an edit, because btnUebernehmenClick settles the edits before it takes
    // the key.
    btnUebernehmenVx4->setEnabled(!aktgruppe.isEmpty() && !aktname.isEmpty());
    // Runs after the modal buttons have their final state, as the twins only copy it.
    for (const auto &[b, z] : m_zwillinge)
        z->setEnabled(b->isEnabled());

    Blatt->setFormat(R.letikette_text_, QString(), R.emailtyp_b);
    Karte->setFormat(QString(), R.lKarte_text_, 0);
    const bool neu = AktMode == eLabelListeResetNeu || AktMode == eLabelListeChangedNeu;
    if (mitEntwurf)
        LabelUntergrund->LabelFormatChange(Ctrl->dbLabel(), R.letikette_text_, R.lKarte_text_,
                                           R.emailtyp_b, !neu, false);
    // Repeated after LabelFormatChange, so that the sheet stays hidden for e-mail or no kind
    // whatever that call did to it.
    if (!(etikette || karte))
        LabelUntergrund->LabelBlatt()->hide();
}

void TLabelListeFormVx4::DatenGeaendert()
{
    if (Ctrl)
        ModusGeaendert();
}

// ---- buttons

void TLabelListeFormVx4::InitSchalter(bool nurExport, bool nurImport, bool nurKopie)
{
    // Meant to be called once after construction: the block below moves buttons in the grid, and a
    // later call without flags would not bring back what it hid. If several flags were set, the
    // copy button would win the first place, then export.
    btnKopierenModal->setVisible(true);
    if (nurExport || nurImport || nurKopie) {
        for (QWidget *w :
             {static_cast<QWidget *>(btnBearbeitenModal), static_cast<QWidget *>(btnLoeschenModal),
              static_cast<QWidget *>(btnNeuModal), static_cast<QWidget *>(btnAendernModal),
              static_cast<QWidget *>(btnNotizenModal), static_cast<QWidget *>(enichtanzeigen)})
            w->setVisible(false);
        // Disabling is separate from the read-only state that steuerelemente sets, so a mode
        // switch there does not open these fields for export or import.
        eGruppe->setEnabled(nurKopie);
        eName->setEnabled(nurKopie);
        btnKopierenModal->setVisible(nurKopie);
        btnSpeichernModal->setVisible(nurKopie);
        btnExportierenModal->setVisible(nurExport);
        btnImportierenModal->setVisible(nurImport);
        // The cast is not checked; it relies on baueLabelKnoepfe giving this panel a QGridLayout.
        auto *pm = static_cast<QGridLayout *>(panellabelbuttonsModal->layout());
        TqvBitBtn *rest = nurKopie    ? btnKopierenModal
                          : nurExport ? btnExportierenModal
                                      : btnImportierenModal;
        // The remaining button moves to the first place, widened (measured as the default
        // button, whose caption is bold).
        rest->setDefault(true);
        const int breite = rest->sizeHint().width();
        pm->removeWidget(rest);
        pm->addWidget(rest, 0, 0, 1, nurKopie ? 2 : 3);
        // With a measured width of 90 the copy button gets 180 for its two columns, and the export
        // or import button 270 for three.
        rest->setMinimumWidth(breite * (nurKopie ? 2 : 3));
        if (nurKopie) {
            // Copying takes two steps, "Kopieren" to open the entry and "Speichern" to store it,
            // so both buttons stand side by side.
            pm->removeWidget(btnSpeichernModal);
            pm->addWidget(btnSpeichernModal, 0, 2);
        }
    }
    // isHidden tells the button's own flag. isVisible would be false for all of them here, since
    // the dialog is not on screen yet.
    for (const auto &[b, z] : m_zwillinge)
        z->setVisible(!b->isHidden());
}

// Like "Ändern" and "Kopieren" this only asks for another mode; the label itself is stored later,
// in modusSchreiben.
void TLabelListeFormVx4::btnNeuClick()
{
    SetzeModus(eLabelListeResetNeu);
}

void TLabelListeFormVx4::btnAendernClick()
{
    SetzeModus(eLabelListeResetAendern);
}

void TLabelListeFormVx4::btnKopierenClick()
{
    SetzeModus(eLabellisteResetKopie);
}

// Shared by the button, the save question and the logbook assignment. It returns no result, so
// callers look at AktMode afterwards to see whether the save went through.
void TLabelListeFormVx4::speichernAktion()
{
    if (Ctrl)
        ModusSpeichern();
}

void TLabelListeFormVx4::btnSpeichernClick()
{
    speichernAktion();
}

void TLabelListeFormVx4::btnBearbeitenClick()
{
    if (Ctrl)
        Ctrl->Bearbeiten(aktgruppe, aktname, false);
    // Entering display mode again also refreshes the form after the design was opened for editing.
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx4::btnLoeschenClick()
{
    if (!Ctrl)
        return;
    // Only a displayed label is deleted. In any other mode the method deletes nothing and just
    // goes back to display.
    if (AktMode == eLabelListeAnzeigen) {
        // The controller works on the tree itself, and a selection it moves there must not load
        // another label in the middle of the deletion.
        m_programmWahl = true;
        const bool geloescht = Ctrl->LoescheLabel(aktgruppe, aktname, Labels);
        m_programmWahl = false;
        if (!geloescht) {
            // Not deleted: the list stays as shown (a disk that still fails could not read it
            // again, and the command has told its one message).
            qddata::DbMeldungenHalten nachher;
            waehle(aktgruppe, aktname);
            nachher.verwerfen();
            return;
        }
    }
    UpdateLabels();
    waehle(aktgruppe, aktname);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx4::btnNotizenClick()
{
    if (Ctrl)
        Ctrl->Notizen(aktgruppe, aktname);
}

void TLabelListeFormVx4::btnExportierenClick()
{
    if (Ctrl)
        Ctrl->Exportieren(aktgruppe, aktname);
}

void TLabelListeFormVx4::btnImportierenClick()
{
    if (!Ctrl)
        return;
    if (!Ctrl->Importieren(aktgruppe, aktname)) {
        // Nothing added: the list stays as shown (a disk that still fails could not read it
        // again, and the command has told its one message).
        qddata::DbMeldungenHalten nachher;
        if (Ctrl->dbLabel())
            Ctrl->dbLabel()->FindeGruppeName(aktgruppe, aktname, 0);
        waehle(aktgruppe, aktname);
        nachher.verwerfen();
        Labels->setFocus();
        return;
    }
    // The tree has to contain the new row before waehle can mark it.
    UpdateLabels();
    SetzeModus(eLabelListeAnzeigen);
    waehle(aktgruppe, aktname);
    Labels->setFocus();
}

// Assigns a logbook along two routes. During a change the form's entries are kept aside in R and
// get the new logbook added. In the other modes pending entries are saved first, then the stored
// label gets its assignment and the form enters change mode.
void TLabelListeFormVx4::btnLBZuordnungClick()
{
    // While the label is changed, its entries stay and wait for the save with the logbook.
    const bool aendern = AktMode == eLabelListeResetAendern || AktMode == eLabelListeChangedAendern;
    if (!aendern)
        speichernAktion();
    // If the form is not in display mode after the save, nothing was stored, and there is no
    // settled label to assign a logbook to.
    if ((!aendern && AktMode != eLabelListeAnzeigen) || !Ctrl)
        return;
    TLabelListeRec R;
    DatenAusForm(R);
    const bool gewechselt = Ctrl->LogbuchZuordnung(aktgruppe, aktname);
    raise();
    activateWindow();
    if (!aendern) {
        waehle(aktgruppe, aktname);
        SetzeModus(eLabelListeResetAendern);
        // The mode switch has filled the form again, so the entries read before it are out of
        // date.
        DatenAusForm(R);
    }
    if (!gewechselt)
        return;
    // The new logbook is shown and stored by "Speichern"; leaving without it puts it back.
    TLabelListeRec neu;
    // Only the three logbook fields are taken from this record; using all of it would replace what
    // the user has typed by the stored values.
    Ctrl->InitDatenRec(neu, eLabelListeResetAendern, aktgruppe, aktname);
    R.llogbuch_text = neu.llogbuch_text;
    R.lDatei_text = neu.lDatei_text;
    R.Dateityp_b = neu.Dateityp_b;
    DatenInForm(R);
    // DatenInForm fills the form under stopchange, so the change is reported explicitly here.
    DatenGeaendert();
}

void TLabelListeFormVx4::btnEtiketteClick()
{
    if (Ctrl)
        aendereRec([this](TLabelListeRec &R) { Ctrl->HoleEtikette(R); });
}

void TLabelListeFormVx4::btnKarteClick()
{
    if (Ctrl)
        aendereRec([this](TLabelListeRec &R) { Ctrl->HoleKarte(R); });
}

// The label's medium: one blank for a stock or card still to be chosen, none for the others.
void TLabelListeFormVx4::waehleMedium(const QString &etikette, const QString &karte,
                                      uint8_t emailtyp)
{
    if (stopchange)
        return;
    // The three fields are set together so that one kind replaces the other. Choosing the card
    // gives an empty stock, " " as card and no e-mail type, and DatenInForm then checks
    // btnRadioKarte because " " is not empty.
    aendereRec([&](TLabelListeRec &R) {
        R.letikette_text_ = etikette;
        R.lKarte_text_ = karte;
        R.emailtyp_b = emailtyp;
    });
}

void TLabelListeFormVx4::btnRadioEtiketteClick()
{
    waehleMedium(QStringLiteral(" "), QString(), kEMailKein);
}

void TLabelListeFormVx4::btnRadioKarteClick()
{
    waehleMedium(QString(), QStringLiteral(" "), kEMailKein);
}

void TLabelListeFormVx4::btnradioemailClick()
{
    waehleMedium(QString(), QString(), kEMailNurText);
}

void TLabelListeFormVx4::remailClick()
{
    if (stopchange)
        return;
    // Uses the same mapping from buttons to type as DatenAusForm; the two must be changed
    // together.
    aendereRec([this](TLabelListeRec &R) {
        R.emailtyp_b = remaileinbild->isChecked()      ? kEMailRueckseite
                       : remailzweibilder->isChecked() ? kEMailZweiBilder
                                                       : kEMailNurText;
    });
}

// True means the caller may go on: nothing was edited, the user declined to save, or the save
// succeeded. After a refusal to save the edits are still in the form, and the caller drops them by
// changing the mode or closing.
bool TLabelListeFormVx4::aenderungenKlaeren()
{
    if (!listeGeaendert(AktMode))
        return true;
    if (!qdlabel::LabelFrage(QString(), QString(), QStringLiteral("Änderungen speichern?"), true))
        return true;
    speichernAktion();
    // speichernAktion gives no result, so having left the changed modes is the sign that the label
    // was stored.
    if (!listeGeaendert(AktMode))
        return true;
    qdlabel::LabelListeMeldung()(
        QStringLiteral("Das Label wurde nicht gespeichert: es braucht eine Gruppe, einen Namen "
                       "und ein Etikettenblatt, eine QSL-Karte oder ein EMail-Format."));
    return false;
}

void TLabelListeFormVx4::btnUebernehmenClick()
{
    if (!aenderungenKlaeren())
        return;
    // Tested only after the edits are settled, because a save may have given the key a new group
    // or name. With just a group selected the dialog stays open.
    if (aktgruppe.isEmpty() || aktname.isEmpty())
        return;
    // The key must have the 10 plus 20 layout that the constructor splits, since it comes back as
    // UebLabel when the list is opened again.
    uebLabel = qdlabel::LabelKey(aktgruppe, aktname);
    setModalResult(mrOk);
}

// Cancelling leaves uebLabel as it was, but a label saved through the question stays saved.
void TLabelListeFormVx4::btnabbruchClick()
{
    if (!aenderungenKlaeren())
        return;
    setModalResult(mrCancel);
}

void TLabelListeFormVx4::closeEvent(QCloseEvent *e)
{
    // The buttons set a result after asking, so a result of mrNone means the window is being
    // closed some other way and the question is still due. Ignoring the event keeps the dialog
    // open.
    if (istModal() && ModalResult() == mrNone && !aenderungenKlaeren()) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

// Runs the list modally for the controller. Unless the dialog ends with mrOk, this function leaves
// ctrl.R and ctrl.UebLabel as they are.
bool qdlabel::ZeigeLabelListeDialog(TLabelListeCtrl &ctrl, bool edit)
{
    TLabelListeFormVx4 form(nullptr, &ctrl, edit, false, ctrl.UebLabel);
    form.DatenInForm(ctrl.R);
    // The flags come from one listetyp, so at most one of them is true; for other types all
    // buttons stay available.
    form.InitSchalter(ctrl.listetyp == eLabelListeTypExport, ctrl.listetyp == eLabelListeTypImport,
                      ctrl.listetyp == eLabelListeTypKopie);
    if (form.ShowTransparentModal(nullptr) != mrOk)
        return false;
    // The form is a local of this function, so its record and key are copied out before it goes.
    form.DatenAusForm(ctrl.R);
    ctrl.UebLabel = form.uebLabel;
    return true;
}
