/*
 * Builds the window for choosing and editing label stocks and keeps its tree, its fields and two
 * painted previews in step. Choosing in the tree sets AktGruppe and AktName and switches to show
 * mode, while typing runs through AfterExitAll, which corrects the values and reports a change.
 * The fields hold the current values, and previews, comparison and saving read them back from
 * there. stopchange silences the handlers while code writes fields, EtikettenUpdate while the tree
 * is rebuilt or marked. m_geladen keeps the values shown before a change, against which closing,
 * cancelling and taking over decide whether to ask.
 */
#include "label/manage/LabelEtikettenEingForm.h"
#include "base/EingabenMerker.h"

#include "label/manage/LabelFormTeile.h"
#include "base/Runden.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "base/ProgrammFkt.h"
#include "ui/MalBox.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {
namespace etikform {

// Without the automatic fill a plain child widget does not paint its palette colour. The palette
// also serves as store: the previews read the sheet and background colours back from it.
void setzeFarbe(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Hidden panels keep their place in the layout.
void platzHalten(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

} // namespace etikform
} // namespace

TLabelEtikettenEingFormVx4::TLabelEtikettenEingFormVx4(QWidget *aowner,
                                                       TLabelEtikettenEingCtrl *Ctrl_, bool edit,
                                                       bool gross_, bool neben_,
                                                       const QString &uebetikette,
                                                       const QString &nurgruppe_)
    : TqvForm(aowner, Qt::Dialog), Ctrl(Ctrl_), gross(gross_), neben(neben_), nurgruppe(nurgruppe_)
{
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    // The reference is split as in the controller: the group in a fixed width, then up to 20
    // characters of the name.
    uebEtikette = uebetikette.left(30);
    AktGruppe = uebEtikette.left(kEtikKarteGruppeLaenge).trimmed();
    AktName = uebEtikette.mid(kEtikKarteGruppeLaenge, 20).trimmed();

    // FormCreate
    Scaled = oWinskal().Skal10(this, false);
    baueForm();
    oLayout().FormLayout(this, true);
    setMinimumSize(888, 543);
    // From here on the tree handler and the painters do their work; until then the tree has no
    // content to react to.
    EtikettenUpdate = true;
    if (!gross)
        UpdateMarken();
    QStringList formate;
    // The sheet names have to be in the box before a record is shown, since DatenInForm accepts
    // only an index inside the list.
    Ctrl->Fkt().ErstelleListeBlattformat(formate, Ctrl->IstCD());
    eFormatBlatt->addItems(formate);
    lIDM->setVisible(Ctrl->IstCD());
    eIDM->setVisible(Ctrl->IstCD());
    SetzeModus(eLabelEtikettenAnzeigen);
    Label3->setVisible(false);

    // The editor hands no stock back, so its cancel button becomes a close button. btnAbbruchClick
    // tells the two apart by the button's kind.
    if (edit) {
        qdlabel::alsSchliessen(btnabbruchvx4, btnUebernehmenvx4, mrNone, true);
    } else {
        // Marking the node also loads the stock, because the change of the current node reaches
        // eMarkenChange. A reference that is not in the tree marks nothing.
        SetMarke(AktGruppe, AktName);
        eMarken->setFocus();
    }
}

TLabelEtikettenEingFormVx4::~TLabelEtikettenEingFormVx4()
{
    // Focus changes while the children go must not reach the handlers.
    Ctrl = nullptr;
}

// Creates the widgets from top to bottom and connects the signals last, so that presetting the
// sort button while building reaches no handler.
void TLabelEtikettenEingFormVx4::baueForm()
{
    setObjectName(QStringLiteral("LabelEtikettenEingFormVx4"));
    setWindowTitle(Sprachtext(QStringLiteral("Etiketten-Formate")));
    setProperty("HelpContext", kHilfeKontext);
    resize(888, 543);
    auto *haupt = new QVBoxLayout(this);

    auto *panelCaptions = new QWidget(this);
    panelCaptions->setObjectName(QStringLiteral("panelCaptions"));
    auto *cl = new QVBoxLayout(panelCaptions);
    cl->setContentsMargins(0, 0, 0, 0);
    const qdlabel::TUeberschriften u = qdlabel::baueUeberschriften(
        cl, Sprachtext(QStringLiteral("Etiketten")),
        Sprachtext(QStringLiteral("Etiketten auswählen oder neu erstellen")), 1.5);
    lCaption1 = u.titel;
    lCaption2 = u.untertitel;
    haupt->addWidget(panelCaptions);

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte, 1);

    // Left column: brands, sort order, sheet thumbnail.
    auto *links = new QWidget(this);
    links->setObjectName(QStringLiteral("panelLinks"));
    links->setFixedWidth(347);
    auto *ll = new QVBoxLayout(links);
    ll->setContentsMargins(0, 0, 0, 0);
    lMarken = new QLabel(Sprachtext(QStringLiteral("Etikettenmarken")), links);
    lMarken->setObjectName(QStringLiteral("lMarken"));
    ll->addWidget(lMarken);
    // Two columns: the name, and beside it the size text that UpdateMarken fills in.
    eMarken = qdlabel::baumOhneKopf(links, "eMarken", 2);
    eMarken->setColumnWidth(0, 140);
    eMarken->setToolTip(
        Sprachtext(QStringLiteral("Durch Doppelklick auf eine Etikette wird diese übernommen.")));
    eMarken->setProperty("HelpContext", 100040001);
    ll->addWidget(eMarken, 1);
    auto *sort = new QHBoxLayout;
    Label1 = new QLabel(Sprachtext(QStringLiteral("Sortierung:")), links);
    Label1->setObjectName(QStringLiteral("Label1"));
    sort->addWidget(Label1);
    const auto radio = [links, sort](const char *name, const char *text) {
        auto *r = new QRadioButton(Sprachtext(QString::fromUtf8(text)), links);
        r->setObjectName(QString::fromLatin1(name));
        r->setProperty("HelpContext", 100040001);
        // The list's order: nothing to keep.
        r->setProperty(qdbase::kKeineEingabe, true);
        sort->addWidget(r);
        return r;
    };
    eSortName = radio("eSortName", "Name");
    eSortGroesse = radio("eSortGroesse", "Größe");
    eSortFormat = radio("eSortFormat", "Format");
    eSortName->setChecked(true);
    sort->addStretch(1);
    ll->addLayout(sort);
    BlattUntergrund = new QWidget(links);
    BlattUntergrund->setObjectName(QStringLiteral("BlattUntergrund"));
    BlattUntergrund->setFixedHeight(200);
    BlattUntergrund->installEventFilter(this);
    ll->addWidget(BlattUntergrund);
    // Sheet and drawing area stand in no layout. eFormatBlattChange places them by hand, because
    // their shape follows the proportions of the paper.
    Blatt = new QFrame(BlattUntergrund);
    Blatt->setObjectName(QStringLiteral("Blatt"));
    Blatt->setAutoFillBackground(true);
    BlattBox = new TMalBox(Blatt, [this](QPainter &p) { malBlattBox(p); });
    BlattBox->setObjectName(QStringLiteral("BlattBox"));
    BlattBox->setToolTip(Sprachtext(QStringLiteral("Vorschau des aktuellen Etikettenblattes")));
    BlattBox->setProperty("HelpContext", 100040002);
    // The offset of one pixel lets the frame's own colour show as an edge round the drawing; the
    // frame is made two pixels larger to match.
    BlattBox->move(1, 1);
    mitte->addWidget(links);

    // Right column: detail view and fields.
    auto *rechts = new QVBoxLayout;
    mitte->addLayout(rechts, 1);
    EtiketteUntergrund = new QWidget(this);
    EtiketteUntergrund->setObjectName(QStringLiteral("EtiketteUntergrund"));
    EtiketteUntergrund->setProperty("HelpContext", 100040003);
    // modusZeigen hides this view when no single stock is chosen; the kept space stops the right
    // column from jumping.
    etikform::platzHalten(EtiketteUntergrund);
    auto *el = new QVBoxLayout(EtiketteUntergrund);
    el->setContentsMargins(0, 0, 0, 0);
    EtikBox = new TMalBox(EtiketteUntergrund, [this](QPainter &p) { malEtikBox(p); });
    EtikBox->setObjectName(QStringLiteral("EtikBox"));
    EtikBox->setToolTip(Sprachtext(QStringLiteral("Vorschau der aktuellen Etikette")));
    el->addWidget(EtikBox);
    rechts->addWidget(EtiketteUntergrund, 1);

    panelunten = new QWidget(this);
    panelunten->setObjectName(QStringLiteral("panelunten"));
    panelunten->installEventFilter(this);
    rechts->addWidget(panelunten);
    // Not put into a layout of panelunten: the event filter centres it whenever that panel changes
    // its width.
    panelwerte = new QWidget(panelunten);
    panelwerte->setObjectName(QStringLiteral("panelwerte"));
    auto *gl = new QGridLayout(panelwerte);
    gl->setContentsMargins(4, 4, 4, 4);
    // Makes a caption and its field as a pair. A logical column takes two grid columns, so column
    // 1 puts the caption in grid column 2 and the field in 3. The event filter on the field is
    // what reports leaving it.
    const auto feld = [this, gl](int zeile, int spalte, const char *caption, const char *name,
                                 qveditdatatype typ, const char *maske, int laenge, int32_t hilfe) {
        auto *l = new QLabel(Sprachtext(QString::fromUtf8(caption)), panelwerte);
        // The caption is named after its field with the first letter exchanged: "eBreite" gives
        // "lBreite".
        l->setObjectName(QStringLiteral("l") + QString::fromLatin1(name).mid(1));
        auto *e = new TqvEdit(panelwerte);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataType(typ);
        e->setPictureMask(QString::fromLatin1(maske));
        e->setMaxLength(laenge);
        e->setProperty("HelpContext", hilfe);
        e->installEventFilter(this);
        e->setFixedWidth(64);
        gl->addWidget(l, zeile, spalte * 2);
        gl->addWidget(e, zeile, spalte * 2 + 1);
        return std::pair{l, e};
    };
    eName = feld(0, 0, "Name:", "eName", dtString, "ccccccccccccccc", 255, 100040004).second;
    // 15 characters are typed; longer catalogue names are still shown whole.
    eName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,15}")), eName));
    auto *lFormat = new QLabel(Sprachtext(QStringLiteral("Format:")), panelwerte);
    lFormat->setObjectName(QStringLiteral("lFormatBlatt"));
    eFormatBlatt = new QComboBox(panelwerte);
    eFormatBlatt->setObjectName(QStringLiteral("eFormatBlatt"));
    eFormatBlatt->setProperty("HelpContext", 100040013);
    eFormatBlatt->installEventFilter(this);
    gl->addWidget(lFormat, 1, 0);
    gl->addWidget(eFormatBlatt, 1, 1, 1, 3);
    // Name and format take the whole width.
    eName->setMinimumWidth(0);
    // Lifts the upper bound that the fixed width of 64 set in feld; otherwise the field would stay
    // narrow in its wide cell.
    eName->setMaximumWidth(QWIDGETSIZE_MAX);
    // Adding the field again moves it out of its single cell into one that spans three columns.
    gl->addWidget(eName, 0, 1, 1, 3);
    eObererRand =
        feld(2, 0, "Oberer Rand (cm):", "eObererRand", dtDouble, "##.##", 5, 100040005).second;
    eLinkerRand =
        feld(2, 1, "Linker Rand (cm):", "eLinkerRand", dtDouble, "##.##", 5, 100040006).second;
    eHoeheADM = feld(3, 0, "Höhe (cm):", "eHoeheADM", dtDouble, "##.##", 5, 100040009).second;
    eBreite = feld(3, 1, "Breite (cm):", "eBreite", dtDouble, "##.##", 5, 100040010).second;
    eVertAbstand =
        feld(4, 0, "Vertikaler Abstand (cm):", "eVertAbstand", dtDouble, "##.##", 5, 100040007)
            .second;
    eHorizAbstand =
        feld(4, 1, "Horizontal.Abstand (cm):", "eHorizAbstand", dtDouble, "##.##", 5, 100040008)
            .second;
    eAnzSpalte = feld(5, 0, "Anzahl pro Spalte:", "eAnzSpalte", dtByte, "###", 3, 100040012).second;
    eAnzZeile = feld(5, 1, "Anzahl pro Zeile:", "eAnzZeile", dtByte, "###", 3, 100040011).second;
    auto idm = feld(6, 0, "Innendurchmesser:", "eIDM", dtDouble, "##.##", 5, 100040010);
    // Caption and field are kept apart here because both are hidden when the controller is not
    // working on CDs.
    lIDM = idm.first;
    eIDM = idm.second;

    auto *knoepfe = new QHBoxLayout;
    const auto knopf = [this, knoepfe](const char *name, const char *text, TqvBitBtnKind art) {
        TqvBitBtn *b =
            qdlabel::bitKnopf(panelwerte, name, art, Sprachtext(QString::fromUtf8(text)));
        knoepfe->addWidget(b);
        return b;
    };
    btnLoeschenvx4 = knopf("btnLoeschenvx4", "&Löschen", TqvBitBtnKind::bkLoeschen);
    btnNeuvx4 = knopf("btnNeuvx4", "&Neu", TqvBitBtnKind::bkNeu);
    btnAendernVx4 = knopf("btnAendernVx4", "&Ändern", TqvBitBtnKind::bkAendern);
    btnSpeichernvx4 = knopf("btnSpeichernvx4", "&Speichern", TqvBitBtnKind::bkSpeichern);
    gl->addLayout(knoepfe, 7, 0, 1, 4);
    auto *eigenText =
        new QLabel(Sprachtext(QStringLiteral("Eigenes Etikettenformat anlegen in der Gruppe ")) +
                       Sprachtext(QStringLiteral("\"Eigene Formate\"")),
                   panelwerte);
    eigenText->setObjectName(QStringLiteral("lEigeneFormate"));
    eigenText->setStyleSheet(QStringLiteral("color: #0000C0;"));
    gl->addWidget(eigenText, 8, 0, 1, 4);
    panelwerte->adjustSize();
    // The height is fixed to what the fields need, so the filter has to recompute only the
    // sideways position.
    panelunten->setFixedHeight(panelwerte->sizeHint().height());
    etikform::platzHalten(panelwerte);

    Label3 = new QLabel(
        Sprachtext(QStringLiteral("Wählen Sie aus der nebenstehenden Liste eine Etikette aus, "
                                  "indem Sie auf die Etikette doppelklicken oder sie anklicken "
                                  "und anschließend den Übernahme- Schalter betätigen.")),
        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    haupt->addWidget(Label3);

    baueKnopfleiste(haupt);

    verbindeSignale();
}

// The bottom row: help, the note, take over and cancel.
void TLabelEtikettenEingFormVx4::baueKnopfleiste(QVBoxLayout *haupt)
{
    auto *unten = new QHBoxLayout;
    btnhilfevx4 = qdlabel::bitKnopf(this, "btnhilfevx4", TqvBitBtnKind::bkHelp,
                                    Sprachtext(QStringLiteral("Hilfe")));
    unten->addWidget(btnhilfevx4);
    Label2 = new QLabel(Sprachtext(QStringLiteral(
                            "Es können nur Etiketten aus der Gruppe \"Eigene\"  geändert werden, "
                            "soweit dort Etiketten eingetragen wurden.")),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    unten->addWidget(Label2, 1);
    btnUebernehmenvx4 = qdlabel::bitKnopf(this, "btnUebernehmenvx4", TqvBitBtnKind::bkUebernahme,
                                          Sprachtext(QStringLiteral("Übernehmen")));
    // Stays off until modusZeigen finds both a group and a name.
    btnUebernehmenvx4->setEnabled(false);
    btnabbruchvx4 = qdlabel::bitKnopf(this, "btnabbruchvx4", TqvBitBtnKind::bkCancel,
                                      Sprachtext(QStringLiteral("&Abbrechen")));
    btnabbruchvx4->setCancel(true);
    for (TqvBitBtn *b : {btnUebernehmenvx4, btnabbruchvx4}) {
        // A little wider than the text needs.
        b->setMinimumWidth(b->sizeHint().width() + 24);
        unten->addWidget(b);
    }
    haupt->addLayout(unten);
}

void TLabelEtikettenEingFormVx4::verbindeSignale()
{
    connect(eMarken, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node, QTreeWidgetItem *) { eMarkenChange(node); });
    // A click on the node that is already current sends no change signal. Handling the click as
    // well brings the stock back into view, for instance after "Neu" was pressed.
    connect(eMarken, &QTreeWidget::itemClicked, this, [this] { eMarkenClick(); });
    // The sort order has to be set before the tree is rebuilt, as the controller reads it for the
    // list. The rebuild drops the selection, which is why the node is marked again afterwards.
    const auto sortiere = [this](uint8_t nr) {
        Ctrl->SetAktSchluessel(nr);
        UpdateMarken();
        // The stock shown stays marked, without reloading it.
        modusMarkieren();
    };
    // clicked comes only from the user and only from the button pressed; toggled would also come
    // from the button that is switched off.
    connect(eSortName, &QRadioButton::clicked, this, [sortiere] { sortiere(1); });
    connect(eSortGroesse, &QRadioButton::clicked, this, [sortiere] { sortiere(2); });
    connect(eSortFormat, &QRadioButton::clicked, this, [sortiere] { sortiere(3); });
    // A typed change counts at once, not only when the field is left: "Speichern" is ready and
    // closing asks.
    for (TqvEdit *e :
         {eName, eObererRand, eLinkerRand, eHoeheADM, eBreite, eAnzSpalte, eAnzZeile, eIDM})
        connect(e, &QLineEdit::textChanged, this, [this, e] { AfterExitAll(e); });
    // activated reports a choice by the user, not an index set by code, so DatenInForm does not
    // end up here. The thumbnail is refitted first, then the choice counts as a change like typed
    // input.
    connect(eFormatBlatt, qOverload<int>(&QComboBox::activated), this, [this] {
        eFormatBlattChange();
        AfterExitAll(eFormatBlatt);
    });
    connect(btnNeuvx4, &QPushButton::clicked, this, [this] { btnNeuClick(); });
    connect(btnAendernVx4, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    connect(btnSpeichernvx4, &QPushButton::clicked, this, [this] { btnSpeichernClick(); });
    connect(btnLoeschenvx4, &QPushButton::clicked, this, [this] { btnLoeschenClick(); });
    connect(btnUebernehmenvx4, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnAbbruchClick(); });
    connect(btnhilfevx4, &QPushButton::clicked, this, [this] { btnHilfeClick(); });
    // The handlers decide when the form closes, not the buttons' kinds.
    for (TqvBitBtn *b : {btnLoeschenvx4, btnNeuvx4, btnAendernVx4, btnSpeichernvx4, btnhilfevx4,
                         btnUebernehmenvx4, btnabbruchvx4})
        b->setModalResult(mrNone);
}

// Looks at most two levels up: the parent's parent if both are such forms, else the parent, else
// this form itself.
TqvForm *TLabelEtikettenEingFormVx4::GetSkalForm()
{
    if (auto *o = qobject_cast<TqvForm *>(parentWidget())) {
        if (auto *oo = qobject_cast<TqvForm *>(o->parentWidget()))
            return oo;
        return o;
    }
    return this;
}

bool TLabelEtikettenEingFormVx4::eventFilter(QObject *o, QEvent *e)
{
    // The destructor clears this pointer, and from then on events are only passed on.
    if (!Ctrl)
        return TqvForm::eventFilter(o, e);
    // Leaving a field counts only for the fields on panelwerte. The two size events centre that
    // panel and refit the thumbnail: with panelunten 600 wide and 400 needed, the panel starts at
    // 100.
    if (e->type() == QEvent::FocusOut && (qobject_cast<TqvEdit *>(o) || o == eFormatBlatt) &&
        o->parent() == panelwerte)
        AfterExitAll(o);
    else if (e->type() == QEvent::Resize && o == panelunten)
        panelwerte->setGeometry((panelunten->width() - panelwerte->sizeHint().width()) / 2, 0,
                                panelwerte->sizeHint().width(), panelunten->height());
    else if (e->type() == QEvent::Resize && o == BlattUntergrund)
        eFormatBlattChange();
    // The filter only watches; the widget still gets its event.
    return TqvForm::eventFilter(o, e);
}

void TLabelEtikettenEingFormVx4::closeEvent(QCloseEvent *e)
{
    // A result other than 0 means that a button handler has already asked, so the question is not
    // put twice. When the answer leads to a save that fails, ignoring the event keeps the window
    // open with the input.
    if (istModal() && ModalResult() == 0 && !speichereOffeneAenderung()) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

// ---------------------------------------------------------------- record

void TLabelEtikettenEingFormVx4::DatenAusForm(TLabelEtikettenEingRec &R)
{
    QString name;
    eName->GetValueX(name);
    // Blanks round the name are dropped here, so a name of blanks only counts as empty in the
    // later tests.
    R.eName_text = name.trimmed();
    TLabelEtikettenMasseRec &m = R.Masse;
    eObererRand->GetValueX(m.eObererRand_d);
    eLinkerRand->GetValueX(m.eLinkerRand_d);
    eHoeheADM->GetValueX(m.eHoeheADM_d);
    eBreite->GetValueX(m.eBreite_d);
    eVertAbstand->GetValueX(m.eVertAbstand_d);
    eHorizAbstand->GetValueX(m.eHorizAbstand_d);
    eIDM->GetValueX(m.eIDM_d);
    // Counts beyond a byte are taken as 255, not wrapped round.
    int32_t n = 0;
    eAnzSpalte->GetValueX(n);
    // 300 becomes 255, where a bare cast would give 44; a negative count becomes 0.
    m.eAnzSpalte_b = uint8_t(std::clamp(n, 0, 255));
    eAnzZeile->GetValueX(n);
    m.eAnzZeile_b = uint8_t(std::clamp(n, 0, 255));
    // Is -1 when no sheet format is chosen.
    m.eFormatBlatt_itemindex = eFormatBlatt->currentIndex();
}

void TLabelEtikettenEingFormVx4::DatenInForm(const TLabelEtikettenEingRec &R)
{
    // The earlier value is put back at the end instead of false, because AfterExitAll calls this
    // with the flag already set and still needs it afterwards.
    const bool vorher = stopchange;
    // Each SetValue that alters a text sends textChanged; without the flag, showing a record would
    // count as typing.
    stopchange = true;
    // The name as typed stays as it is: the cursor keeps its place.
    if (eName->text().trimmed() != R.eName_text)
        eName->SetValue(R.eName_text);
    const TLabelEtikettenMasseRec &m = R.Masse;
    eObererRand->SetValue(m.eObererRand_d);
    eLinkerRand->SetValue(m.eLinkerRand_d);
    eHoeheADM->SetValue(m.eHoeheADM_d);
    eBreite->SetValue(m.eBreite_d);
    eVertAbstand->SetValue(m.eVertAbstand_d);
    eHorizAbstand->SetValue(m.eHorizAbstand_d);
    eIDM->SetValue(m.eIDM_d);
    eAnzSpalte->SetValue(m.eAnzSpalte_b);
    eAnzZeile->SetValue(m.eAnzZeile_b);
    const int i = m.eFormatBlatt_itemindex;
    // With 7 entries, an index of 9 shows no choice instead of a wrong sheet, and is then read
    // back as -1.
    eFormatBlatt->setCurrentIndex(i >= 0 && i < eFormatBlatt->count() ? i : -1);
    stopchange = vorher;
}

// ---------------------------------------------------------------- tree

void TLabelEtikettenEingFormVx4::LoescheMarken()
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelEtikettenEingFormVx4.LoescheMarken in"));
    // The flag stays off after this: the tree handler and the painters rest until UpdateMarken
    // fills the tree again.
    EtikettenUpdate = false;
    eMarken->clear();
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelEtikettenEingFormVx4.LoescheMarken out"));
}

// Rebuilds the tree from the controller's list in the current sort order. No node is current
// afterwards and no stock is loaded; a caller that wants a selection has to mark it itself.
void TLabelEtikettenEingFormVx4::UpdateMarken()
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelEtikettenEingFormVx4.UpdateMarken in"));
    // Emptying the tree can change the current node, which must not switch the mode or overwrite
    // AktGruppe and AktName.
    EtikettenUpdate = false;
    // One repaint at the end instead of one per step.
    eMarken->setUpdatesEnabled(false);
    eMarken->clear();
    QStringList zeilen;
    Ctrl->ErstelleListe(zeilen);
    QList<QTreeWidgetItem *> marken;
    QTreeWidgetItem *marke = nullptr;
    // A line is a kind, a semicolon and a text. "G" opens a group, and other kinds become children
    // of the group opened last. An entry before the first group has no parent and is left out.
    for (const QString &z : zeilen) {
        const QString art = z.section(QLatin1Char(';'), 0, 0);
        // Takes everything after the first semicolon, so a name may contain semicolons itself.
        const QString text = z.section(QLatin1Char(';'), 1);
        if (art == QLatin1String("G")) {
            marke = new QTreeWidgetItem(QStringList{text});
            marken << marke;
        } else if (marke) {
            new QTreeWidgetItem(marke, QStringList{text});
        }
    }
    // Beside each name its size, so that a sheet can be found by its measurements.
    const QHash<QString, QString> groessen = Ctrl->GroessenTexte();
    for (QTreeWidgetItem *m : marken)
        for (int i = 0; i < m->childCount(); ++i) {
            QTreeWidgetItem *k = m->child(i);
            // The key is built from the texts as listed, so GroessenTexte has to translate group
            // and name just as the list does. Without a match the column stays empty.
            k->setText(1, groessen.value(TLabelEtikettenEingCtrl::SizeKey(m->text(0), k->text(0))));
            k->setForeground(1, QColor(90, 90, 90));
        }
    // The nodes are complete before they enter the tree, which takes over their ownership.
    eMarken->addTopLevelItems(marken);
    eMarken->setUpdatesEnabled(true);
    // Has to be on before the previews are asked to repaint, as with the flag off they paint only
    // their background.
    EtikettenUpdate = true;
    BlattBox->update();
    EtikBox->update();
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelEtikettenEingFormVx4.UpdateMarken out"));
}

// Finds the entry by group and name and makes it current. Whether that also loads the stock
// depends on EtikettenUpdate, so the same method serves for choosing and for mere marking.
void TLabelEtikettenEingFormVx4::SetMarke(const QString &gruppe, const QString &name)
{
    if (gruppe.isEmpty())
        return;
    const auto uebersetze = [](const QString &s) {
        return oLabelFkt ? oLabelFkt->UebersetzeEtiketten(s) : s;
    };
    // The tree's texts are translated for the comparison, the arguments are not. They have to be
    // in the form that eMarkenChange stores in AktGruppe and AktName.
    QTreeWidgetItem *k =
        qdlabel::findeEintrag(eMarken, [&](const QString &marke, const QString &eintrag) {
            return uebersetze(marke) == gruppe && uebersetze(eintrag) == name;
        });
    // An unknown stock leaves the current selection as it is.
    if (!k)
        return;
    k->parent()->setExpanded(true);
    // Sends the change signal if the node was not current yet.
    eMarken->setCurrentItem(k);
    eMarken->scrollToItem(k);
}

// Takes the chosen node as the current stock and shows it. The input is not compared or saved on
// this way.
void TLabelEtikettenEingFormVx4::eMarkenChange(QTreeWidgetItem *node)
{
    if (!EtikettenUpdate || !node)
        return;
    const auto uebersetze = [](const QString &s) {
        return oLabelFkt ? oLabelFkt->UebersetzeEtiketten(s) : s;
    };
    // A node with a parent is a stock. A group node leaves the name empty, so modusZeigen hides
    // the detail view and the fields and disables change, delete and take over.
    if (QTreeWidgetItem *marke = node->parent()) {
        AktGruppe = uebersetze(marke->text(0));
        AktName = uebersetze(node->text(0));
    } else {
        AktGruppe = uebersetze(node->text(0));
        AktName.clear();
    }
    SetzeModus(eLabelEtikettenAnzeigen);
}

void TLabelEtikettenEingFormVx4::eMarkenClick()
{
    if (QTreeWidgetItem *k = eMarken->currentItem())
        eMarkenChange(k);
}

// ---------------------------------------------------------------- modes

void TLabelEtikettenEingFormVx4::SetzeEingabeStatus()
{
    // The fields take input in every mode except showing. The measurement fields lose their frame
    // then and read like plain text, while the name keeps its own.
    const bool an = AktMode != eLabelEtikettenAnzeigen;
    for (TqvEdit *e : {eName, eObererRand, eLinkerRand, eHoeheADM, eBreite, eVertAbstand,
                       eHorizAbstand, eAnzSpalte, eAnzZeile, eIDM}) {
        e->setEnabled(an);
        if (e != eName)
            e->setFrame(an);
    }
    eFormatBlatt->setEnabled(an);
}

void TLabelEtikettenEingFormVx4::modusMarkieren()
{
    // Marking the node must not show the stock over the record just loaded.
    const QScopedValueRollback<bool> still(EtikettenUpdate, false);
    // Without the flag, the new current node would run eMarkenChange and switch back to show mode.
    // The rollback object restores the earlier value on return, whatever it was.
    SetMarke(AktGruppe, AktName);
}

bool TLabelEtikettenEingFormVx4::modusGueltig(const TLabelEtikettenEingRec &R) const
{
    // Needs a name, a height and a width. Margins, gaps and counts take no part in this test, and
    // speichereOffeneAenderung words its two messages after these conditions.
    return !R.eName_text.isEmpty() && R.Masse.eHoeheADM_d > 0 && R.Masse.eBreite_d > 0;
}

void TLabelEtikettenEingFormVx4::modusGeaendert()
{
    // Changed input can only be stored as an own stock, so from now on the group says so. This
    // also lets modusZeigen enable "Speichern", which asks for a group.
    AktGruppe = qdlabel::EigeneGruppe();
}

// Brings buttons, colours, visibility and previews in line with AktMode and the current stock. In
// a mode without changes it finally takes the field contents as the state to compare with, so R
// has to be in the fields before this runs.
void TLabelEtikettenEingFormVx4::modusZeigen(const TLabelEtikettenEingRec &R)
{
    // Comes first because it also writes the fields, and the comparison state is read from them at
    // the end.
    eFormatBlattChange();
    btnNeuvx4->setEnabled(true);
    const bool eigen = AktGruppe.trimmed() == qdlabel::EigeneGruppe();
    const bool gewaehlt = !AktGruppe.isEmpty() && !AktName.isEmpty();
    // Only a stored own stock that is being shown can be changed or deleted; catalogue stocks and
    // running input leave both buttons off.
    btnAendernVx4->setEnabled(AktMode == eLabelEtikettenAnzeigen && !AktName.isEmpty() && eigen);
    btnLoeschenvx4->setEnabled(btnAendernVx4->isEnabled());
    // Saving needs a real change: right after "Neu" or "Ändern" the button is still off.
    btnSpeichernvx4->setEnabled(istGeaendert(AktMode) && !AktGruppe.isEmpty() &&
                                !R.eName_text.isEmpty());
    btnUebernehmenvx4->setEnabled(gewaehlt);
    // For a new stock the sheet takes the colour of its surroundings, otherwise the colour from
    // the settings, with a grey when there are no settings.
    const QColor blatt =
        AktMode == eLabelEtikettenResetNeu
            ? BlattUntergrund->palette().color(QPalette::Window)
            : ToGrafik::ZuQColor(oSetups ? oSetups->clHintergrundQD5_gc : 0xAAAAAA);
    etikform::setzeFarbe(Blatt, blatt);
    SetzeEingabeStatus();
    // With only a group chosen there is no stock to show, so the view and the fields go while
    // their space stays.
    EtiketteUntergrund->setVisible(gewaehlt);
    panelwerte->setVisible(gewaehlt);
    BlattBox->update();
    EtikBox->update();
    // What a change is measured against.
    if (!istGeaendert(AktMode))
        DatenAusForm(m_geladen);
}

bool TLabelEtikettenEingFormVx4::wieGeladen()
{
    // Both records were read from the fields by DatenAusForm. Unchanged texts therefore give
    // identical numbers, and comparing the doubles exactly is enough.
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    const TLabelEtikettenMasseRec &a = R.Masse, &b = m_geladen.Masse;
    return R.eName_text == m_geladen.eName_text &&
           a.eFormatBlatt_itemindex == b.eFormatBlatt_itemindex &&
           a.eAnzSpalte_b == b.eAnzSpalte_b && a.eAnzZeile_b == b.eAnzZeile_b &&
           a.eObererRand_d == b.eObererRand_d && a.eLinkerRand_d == b.eLinkerRand_d &&
           a.eHoeheADM_d == b.eHoeheADM_d && a.eBreite_d == b.eBreite_d &&
           a.eVertAbstand_d == b.eVertAbstand_d && a.eHorizAbstand_d == b.eHorizAbstand_d &&
           a.eIDM_d == b.eIDM_d;
}

// Common end of each input, whether typed, chosen or left by focus. It reads the fields, lets the
// measurements be corrected against each other, writes the result back and reports the change.
void TLabelEtikettenEingFormVx4::AfterExitAll(QObject *Sender)
{
    // The second condition breaks the loop: writing corrected values back sends textChanged, which
    // leads here again.
    if (AktMode == eLabelEtikettenAnzeigen || stopchange)
        return;
    // Leaving a field without typing (also when the window closes) changes nothing.
    if (!istGeaendert(AktMode) && wieGeladen())
        return;
    stopchange = true;
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    // The correction is told whether the height was the field edited. It works on the record, so
    // its result is visible only after DatenInForm.
    Ctrl->Fkt().CheckUndKorrektur(R.Masse, Sender == eHoeheADM, Ctrl->IstCD());
    DatenInForm(R);
    BlattBox->update();
    EtikBox->update();
    stopchange = false;
    // Called after the flag is released, so the mode change does not run with the handlers
    // silenced.
    ModusGeaendert();
}

// Fits the sheet thumbnail into its area, keeping the proportions of the paper. Runs when a stock
// is shown, when the format is chosen and when the area changes its size.
void TLabelEtikettenEingFormVx4::eFormatBlattChange()
{
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    double bw = 0, bh = 0;
    Ctrl->Fkt().BerechneBlattBreiteHoehe(R.Masse, bw, bh);
    DatenInForm(R);
    const int uw = BlattUntergrund->width(), uh = BlattUntergrund->height();
    if (bw > 0 && bh > 0 && uw > 0 && uh > 0) {
        // The smaller factor wins, so the sheet takes at most 90 percent of either side. For a 21
        // x 29.7 cm sheet in an area of 347 by 200, the height allows about 6.06 pixels per cm and
        // the width about 14.87. With 6.06 the sheet is about 127 by 180 pixels.
        const double f = std::min(uh * 90 / (bh * 100), uw * 90 / (bw * 100));
        const int w = qdbase::rundeGerade(f * bw), h = qdbase::rundeGerade(f * bh);
        BlattBox->setGeometry(1, 1, w, h);
        // Centred sideways, with 5 percent of the height above it, 10 pixels in that example. The
        // 2 extra pixels are the edge round the drawing.
        Blatt->setGeometry(uw / 2 - (w + 2) / 2, qdbase::rundeGerade(0.05 * uh), w + 2, h + 2);
        Blatt->setVisible(true);
    } else {
        // No sheet size: no thumbnail.
        Blatt->setVisible(false);
    }
    BlattBox->update();
    EtikBox->update();
}

// Answers whether the caller may go on closing or taking over. True means nothing was open, the
// user declined to save, or the save worked; false keeps the window as it is.
bool TLabelEtikettenEingFormVx4::speichereOffeneAenderung()
{
    // A value typed into the field still being edited counts as when the field is left.
    if (QWidget *w = focusWidget();
        w && w->parent() == panelwerte && (qobject_cast<TqvEdit *>(w) || w == eFormatBlatt))
        AfterExitAll(w);
    // The changed mode stays even when the old values are typed in again, so the contents are
    // compared too and no needless question appears.
    if (!istGeaendert(AktMode) || wieGeladen())
        return true;
    // Declining lets the caller go on, and the input is given up without being written.
    if (!qdlabel::LabelFrage()(Sprachtext(QStringLiteral("Änderungen speichern?")), true))
        return true;
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    if (!modusGueltig(R)) {
        oMessages().qvFehler(
            R.eName_text.isEmpty()
                ? Sprachtext(QStringLiteral("Das Etikettenformat kann nicht gespeichert werden: "
                                            "bitte geben Sie einen Namen ein."))
                : Sprachtext(QStringLiteral("Das Etikettenformat kann nicht gespeichert werden: "
                                            "Höhe und Breite müssen größer als 0 sein.")));
        // A missing name puts the cursor where it is needed; a wrong size leaves the focus alone.
        if (R.eName_text.isEmpty())
            eName->setFocus();
        return false;
    }
    // A refused or failed write has said so itself; the input stays for another try.
    ModusSpeichern();
    // Being back in show mode is the sign of a completed save. Any other mode means that the input
    // is still open.
    return AktMode == eLabelEtikettenAnzeigen;
}

// ---------------------------------------------------------------- buttons

void TLabelEtikettenEingFormVx4::btnNeuClick()
{
    SetzeModus(eLabelEtikettenResetNeu);
}

void TLabelEtikettenEingFormVx4::btnAendernClick()
{
    SetzeModus(eLabelEtikettenResetAendern);
}

void TLabelEtikettenEingFormVx4::btnSpeichernClick()
{
    ModusSpeichern();
}

void TLabelEtikettenEingFormVx4::btnLoeschenClick()
{
    // Nothing deleted (and told): the screen shows what it showed, a failing disk could not
    // read it again.
    if (AktMode == eLabelEtikettenAnzeigen && AktGruppe.trimmed() == qdlabel::EigeneGruppe() &&
        !Ctrl->LoescheEtikette(AktGruppe, AktName))
        return;
    // After a deletion the controller has already put the next own stock into AktGruppe and
    // AktName, so the mode change shows that one. Pressed in any other situation, the button only
    // rebuilds the list and returns to showing.
    UpdateMarken();
    SetzeModus(eLabelEtikettenAnzeigen);
}

void TLabelEtikettenEingFormVx4::btnUebernehmenClick()
{
    // Open input is settled first, because saving can alter the group and name that are handed
    // back below.
    if (!speichereOffeneAenderung())
        return;
    if (AktGruppe.isEmpty() || AktName.isEmpty())
        return;
    // Only a stock that is in one of the tables is handed back.
    if (!Ctrl->EtiketteVorhanden(AktGruppe, AktName)) {
        oMessages().qvFehler(Sprachtext(QStringLiteral("Das Etikettenformat „%1“ ist nicht "
                                                       "gespeichert. Bitte wählen Sie ein "
                                                       "Etikettenformat aus der Liste."))
                                 .arg(AktName));
        return;
    }
    // Puts group and name together into the reference that the controller copies out when the
    // window ends with this result.
    uebEtikette = EtikKarteSchluessel(AktGruppe, AktName);
    // With a result set, closeEvent does not ask again.
    setModalResult(mrOk);
}

void TLabelEtikettenEingFormVx4::btnAbbruchClick()
{
    // As "Schließen" the button has closed the window itself; its close handler has asked.
    if (btnabbruchvx4->qvKind() == TqvBitBtnKind::bkClose)
        return;
    // If saving was wanted and failed, the window stays open.
    if (!speichereOffeneAenderung())
        return;
    setModalResult(mrCancel);
}

void TLabelEtikettenEingFormVx4::btnHilfeClick()
{
    // If the main window does not take the help request, it is opened directly.
    if (!TProgrammFkt::HauptwinHilfe(TProgrammFkt::GetHauptSkalForm(), kHilfeKontext))
        TqvBitBtn::HilfeOeffnen(kHilfeKontext);
}

// ---------------------------------------------------------------- previews

void TLabelEtikettenEingFormVx4::malBlattBox(QPainter &p)
{
    // The background is painted in any case, so the box shows an empty sheet instead of old
    // content while the tree is being rebuilt.
    p.fillRect(BlattBox->rect(), Blatt->palette().color(QPalette::Window));
    if (!EtikettenUpdate)
        return;
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    // Drawn from the fields, not from the table, so unsaved input shows at once. The area's colour
    // is handed over as well as the sheet's.
    Ctrl->Fkt().BlattBoxPaint(R.Masse, BlattBox->width(), BlattBox->height(), p,
                              Blatt->palette().color(QPalette::Window),
                              BlattUntergrund->palette().color(QPalette::Window), Ctrl->IstCD());
}

void TLabelEtikettenEingFormVx4::malEtikBox(QPainter &p)
{
    p.fillRect(EtikBox->rect(), Qt::white);
    // As with the sheet, only the background appears while the tree is being rebuilt.
    if (!EtikettenUpdate)
        return;
    TLabelEtikettenEingRec R;
    DatenAusForm(R);
    p.setFont(EtikBox->font());
    // The box's current size goes along, so the drawing follows the window when it is enlarged.
    Ctrl->Fkt().EtikBoxPaint(R.Masse, EtikBox->width(), EtikBox->height(), p,
                             Blatt->palette().color(QPalette::Window), Ctrl->IstCD());
}
