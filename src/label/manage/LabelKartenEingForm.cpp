/*
 * Shows card formats as a tree of groups, with the fields and a scaled outline of the selected
 * card, and guides entering, changing, deleting and taking one. AktGruppe and AktName name the
 * card concerned: tree events set them, modusLaden reads that card through the controller, and
 * modusZeigen derives buttons and visibility from them and from AktMode. Two flags stop programmed
 * updates from acting like user input, Kartenupdate for the tree and stopchange for the fields.
 * Unsaved input is compared with m_geladen, and the ways out of the dialog ask through
 * FrageUndSpeichere before it is lost.
 */
#include "label/manage/LabelKartenEingForm.h"
#include "data/dbMeldung.h"
#include "base/ssMeldung.h"
#include "base/EingabenMerker.h"

#include "label/manage/LabelFormTeile.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "ui/BtnBilder.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvPanel.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kartenform {
namespace {

QString uebersetzt(const QString &s)
{
    return oLabelFkt ? oLabelFkt->UebersetzeKarten(s) : s;
}

// A group as the tree shows it, made into the group of a key.
QString gruppeVon(const QString &text)
{
    // The translation may be longer than the key's group column, so it is cut to that width; the
    // padding is then removed to allow comparison with other trimmed groups.
    return oStrings().PadCut(uebersetzt(text), kEtikKarteGruppeLaenge, true).trimmed();
}

// Expects a name already trimmed, as DatenAusForm delivers it. A height of 10 with a width of 0 is
// not valid.
bool gueltig(const TLabelKartenEingRec &R)
{
    return !R.eName_text.isEmpty() && R.eHoehe_d > 0 && R.eBreite_d > 0;
}

QLabel *text(QWidget *parent, const char *name, const QString &t)
{
    auto *l = new QLabel(t, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

TqvBitBtn *knopf(QWidget *parent, const char *name, TqvBitBtnKind kind, const QString &t)
{
    TqvBitBtn *b = qdlabel::bitKnopf(parent, name, kind, t);
    // The form decides when it closes.
    b->setModalResult(0);
    return b;
}

// The six characters allowed match the mask: three digits, the comma and two digits, as in 123,45.
TqvEdit *zahlFeld(QWidget *parent, const char *name)
{
    auto *e = new TqvEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataType(dtReal);
    e->setPictureMask(QStringLiteral("###,##"));
    e->setMaxLength(6);
    return e;
}

} // namespace
} // namespace kartenform

TLabelKartenEingFormVX4::TLabelKartenEingFormVX4(QWidget *aowner, TLabelKartenEingCtrl *Ctrl_,
                                                 bool edit, bool gross_, bool neben_,
                                                 const QString &uebKarte_, const QString &nurgruppe)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Ctrl(Ctrl_), gross(gross_), neben(neben_), NurGruppe(nurgruppe), m_edit(edit)
{
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    // Anything beyond group and name is cut off. The names must be set before FormCreate, which
    // already sets the first mode with them.
    uebKarte = uebKarte_.left(kEtikKarteGruppeLaenge + kEtikKarteNameKeyLaenge);
    AktGruppe = uebKarte.left(kEtikKarteGruppeLaenge).trimmed();
    AktName = uebKarte.mid(kEtikKarteGruppeLaenge).trimmed();
    FormCreate();
    if (edit) {
        // Hiding the take button also turns off taking by double click, since that handler tests
        // its visibility.
        AnpassungButtonsVx5(this, this);
        btnUebernehmenvx4->hide();
    } else {
        // Marking fires the tree's change signal, which loads the card. A key that is not in the
        // tree selects nothing.
        SetMarke(AktGruppe, AktName);
        eMarken->setFocus();
    }
}

// Signals may still arrive while the child widgets are destroyed: eMarkenChange then stops at
// Kartenupdate and eNameChange at the null Ctrl.
TLabelKartenEingFormVX4::~TLabelKartenEingFormVX4()
{
    Kartenupdate = false;
    Ctrl = nullptr;
}

void TLabelKartenEingFormVX4::FormCreate()
{
    setObjectName(QStringLiteral("LabelKartenEingFormVX4"));
    setWindowTitle(Sprachtext(QStringLiteral("Karten-Formate")));
    setProperty("HelpContext", kHilfeKontext);
    Scaled = oWinskal().Skal10(this, false);
    oLayoutBasis().FormLayout(this, false);

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(s(10), s(6), s(10), s(8));

    // Headings.
    const qdlabel::TUeberschriften u = qdlabel::baueUeberschriften(
        haupt, Sprachtext(QStringLiteral("Karten")),
        Sprachtext(QStringLiteral("Kartenformate auswählen oder neu erstellen")), 1.5);
    lCaption1 = u.titel;
    lCaption2 = u.untertitel;

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte, 1);

    // Left: the tree.
    auto *links = new QVBoxLayout;
    lMarken = kartenform::text(this, "lMarken", Sprachtext(QStringLiteral("Kartentypen")));
    eMarken = qdlabel::baumOhneKopf(this, "eMarken");
    eMarken->setSelectionMode(QAbstractItemView::SingleSelection);
    eMarken->setToolTip(
        Sprachtext(QStringLiteral("Durch Doppelklick auf eine Karte wird diese übernommen.")));
    eMarken->setFixedWidth(s(300));
    // The group name comes from EigeneGruppe, the same source the controller stores under, so the
    // hint and the stored group agree.
    lNurEigene =
        kartenform::text(this, "lNurEigene",
                         Sprachtext(QStringLiteral("Es können nur Karten aus der Gruppe ")) +
                             QStringLiteral("\"") + qdlabel::EigeneGruppe() + QStringLiteral("\"") +
                             Sprachtext(QStringLiteral("  geändert werden.")));
    lNurEigene->setWordWrap(true);
    lNurEigene->setFixedWidth(s(300));
    links->addWidget(lMarken);
    links->addWidget(eMarken, 1);
    links->addWidget(lNurEigene);
    mitte->addLayout(links);

    // Right: outline and values.
    auto *rechts = new QVBoxLayout;
    Label3 = kartenform::text(
        this, "Label3",
        Sprachtext(QStringLiteral(
            "Wählen Sie aus der nebenstehenden Liste ein Kartenformat aus, indem Sie "
            "auf die Karte doppelklicken oder sie anklicken und anschließend den "
            "Übernahme- Schalter betätigen.")));
    Label3->setWordWrap(true);
    rechts->addWidget(Label3);
    BlattUntergrund = new TqvPanel(this);
    BlattUntergrund->setObjectName(QStringLiteral("BlattUntergrund"));
    BlattUntergrund->setBevel(TqvPanel::Bevel::Lowered);
    BlattUntergrund->setMinimumSize(s(300), s(200));
    Blatt = new TqvPanel(BlattUntergrund);
    Blatt->setObjectName(QStringLiteral("Blatt"));
    Blatt->setFarbe(Qt::white);
    // Stays hidden until ZeichneBlatt finds two positive sizes.
    Blatt->hide();
    // The outline is scaled to this panel, so a new panel size needs a new drawing.
    connect(BlattUntergrund, &TqvPanel::resized, this, [this] { ZeichneBlatt(); });
    rechts->addWidget(BlattUntergrund, 1);

    panelwerte = new QWidget(this);
    panelwerte->setObjectName(QStringLiteral("panelwerte"));
    auto *werte = new QGridLayout(panelwerte);
    werte->setContentsMargins(0, s(6), 0, 0);
    eName = new TqvEdit(panelwerte);
    eName->setObjectName(QStringLiteral("eName"));
    // Limits the name to its column in the key, so a longer one cannot be typed and later cut.
    eName->setMaxLength(kEtikKarteNameKeyLaenge);
    eHoehe = kartenform::zahlFeld(panelwerte, "eHoehe");
    eBreite = kartenform::zahlFeld(panelwerte, "eBreite");
    werte->addWidget(kartenform::text(panelwerte, "lName", Sprachtext(QStringLiteral("Name:"))), 0,
                     0);
    werte->addWidget(eName, 0, 1, 1, 3);
    werte->addWidget(
        kartenform::text(panelwerte, "lHoehe", Sprachtext(QStringLiteral("Höhe (cm):"))), 1, 0);
    werte->addWidget(eHoehe, 1, 1);
    werte->addWidget(
        kartenform::text(panelwerte, "lBreite", Sprachtext(QStringLiteral("Breite (cm):"))), 1, 2);
    werte->addWidget(eBreite, 1, 3);
    auto *knoepfe = new QHBoxLayout;
    btnAendernVx4 = kartenform::knopf(panelwerte, "btnAendernVx4", TqvBitBtnKind::bkAendern,
                                      Sprachtext(QStringLiteral("&Ändern")));
    btnLoeschenvx4 = kartenform::knopf(panelwerte, "btnLoeschenvx4", TqvBitBtnKind::bkLoeschen,
                                       Sprachtext(QStringLiteral("Löschen")));
    btnNeuvx4 = kartenform::knopf(panelwerte, "btnNeuvx4", TqvBitBtnKind::bkNeu,
                                  Sprachtext(QStringLiteral("Neu")));
    btnSpeichernvx4 = kartenform::knopf(panelwerte, "btnSpeichernvx4", TqvBitBtnKind::bkSpeichern,
                                        Sprachtext(QStringLiteral("&Speichern")));
    for (TqvBitBtn *b : {btnAendernVx4, btnLoeschenvx4, btnNeuvx4, btnSpeichernvx4})
        knoepfe->addWidget(b);
    werte->addLayout(knoepfe, 2, 0, 1, 4);
    lEigenesFormat = kartenform::text(
        panelwerte, "lEigenesFormat",
        Sprachtext(QStringLiteral("Eigenes Format anlegen in der Gruppe ")) + QStringLiteral("\"") +
            Sprachtext(QStringLiteral("Eigene Formate")) + QStringLiteral("\""));
    QPalette blau = lEigenesFormat->palette();
    blau.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lEigenesFormat->setPalette(blau);
    werte->addWidget(lEigenesFormat, 3, 0, 1, 4);
    rechts->addWidget(panelwerte, 0, Qt::AlignHCenter);
    mitte->addLayout(rechts, 1);

    // Bottom row.
    auto *unten = new QHBoxLayout;
    btnhilfevx4 = kartenform::knopf(this, "btnhilfevx4", TqvBitBtnKind::bkHelp,
                                    Sprachtext(QStringLiteral("Hilfe")));
    btnUebernehmenvx4 = kartenform::knopf(this, "btnUebernehmenvx4", TqvBitBtnKind::bkUebernahme,
                                          Sprachtext(QStringLiteral("Übernehmen")));
    // The editor closes, the picker cancels.
    btnabbruchvx4 = m_edit ? kartenform::knopf(this, "btnabbruchvx4", TqvBitBtnKind::bkClose,
                                               Sprachtext(QStringLiteral("&Schließen")))
                           : kartenform::knopf(this, "btnabbruchvx4", TqvBitBtnKind::bkCancel,
                                               Sprachtext(QStringLiteral("Abbrechen")));
    // Escape closes the editor as well.
    btnabbruchvx4->setCancel(true);
    unten->addWidget(btnhilfevx4);
    unten->addStretch(1);
    unten->addWidget(btnUebernehmenvx4);
    unten->addWidget(btnabbruchvx4);
    haupt->addLayout(unten);

    // The signal hands over the new node, which is null when the selection is removed.
    connect(eMarken, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { eMarkenChange(node); });
    // A click on the item that is already current raises no change signal, so the click is handled
    // separately, for instance to get back to a card after pressing Neu.
    connect(eMarken, &QTreeWidget::itemClicked, this, [this] { eMarkenClick(); });
    // In the picker a double click on a card takes it, as the tree's hint says.
    connect(eMarken, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        // Group nodes have no parent and are not taken. isVisibleTo asks whether the button was
        // hidden on purpose, which is the case in the editor.
        if (node && node->parent() && btnUebernehmenvx4->isVisibleTo(this))
            btnUebernehmenVx4Click();
    });
    // Lets eventFilter see when the name field loses the focus.
    eName->installEventFilter(this);
    // A typed name counts at once, not only when the field is left: Escape in the field asks.
    for (TqvEdit *e : {eName, eHoehe, eBreite})
        connect(e, &QLineEdit::textChanged, this, [this] { eNameChange(); });
    connect(btnNeuvx4, &QPushButton::clicked, this, [this] { btnNeuClick(); });
    connect(btnAendernVx4, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    connect(btnSpeichernvx4, &QPushButton::clicked, this, [this] { btnSpeichernClick(); });
    connect(btnLoeschenvx4, &QPushButton::clicked, this, [this] { btnLoeschenClick(); });
    connect(btnUebernehmenvx4, &QPushButton::clicked, this, [this] { btnUebernehmenVx4Click(); });
    // The editor's close button closes the form itself; the question then runs in closeEvent.
    if (!m_edit)
        connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnabbruchvx4Click(); });

    // The search covers nested children too, so it has to run after the last button has been
    // created.
    for (TqvBitBtn *b : findChildren<TqvBitBtn *>())
        b->setMinimumSize(s(105), s(30));
    resize(s(838), s(499));
    Kartenupdate = true;
    eMarken->show();
    // The tree is filled with nothing selected; the mode set next brings fields and buttons into a
    // matching state.
    UpdateMarken();
    SetzeModus(eLabelKartenAnzeigen);
    Label3->hide();
}

// Replaces the starting key and the names only. Tree and fields stay as they are until the
// controller fills the form or a mode is set.
void TLabelKartenEingFormVX4::InitMitDaten(const QString &uebKarte_, const QString &nurgruppe)
{
    uebKarte = uebKarte_.left(kEtikKarteGruppeLaenge + kEtikKarteNameKeyLaenge);
    AktGruppe = uebKarte.left(kEtikKarteGruppeLaenge).trimmed();
    AktName = uebKarte.mid(kEtikKarteGruppeLaenge).trimmed();
    NurGruppe = nurgruppe;
}

TqvForm *TLabelKartenEingFormVX4::GetSkalForm()
{
    return EigentuemerForm();
}

void TLabelKartenEingFormVX4::DatenAusForm(TLabelKartenEingRec &R) const
{
    R.eName_text = eName->text().trimmed().left(kEtikKarteNameKeyLaenge);
    // Trimming here lets blanks count as no name in the validity check.
    R.eHoehe_d = 0;
    // The zeros stand in case a field yields no number, and a zero size is not valid.
    R.eBreite_d = 0;
    eHoehe->GetValueX(R.eHoehe_d);
    eBreite->GetValueX(R.eBreite_d);
}

void TLabelKartenEingFormVX4::DatenInForm(const TLabelKartenEingRec &R)
{
    // Setting the fields fires textChanged; without the flag eNameChange would take the loaded
    // values for typing.
    stopchange = true;
    eName->SetValue(R.eName_text);
    // A size not given shows as an empty field.
    for (auto [e, v] : {std::pair{eHoehe, R.eHoehe_d}, std::pair{eBreite, R.eBreite_d}}) {
        if (v == 0)
            e->clear();
        else
            e->SetValue(v);
    }
    stopchange = false;
    // The change handler was silenced above, so the outline has to be drawn here once.
    ZeichneBlatt();
}

// Rebuilds the tree from the controller's lines and ends with no item selected; callers that want
// a card marked call SetMarke afterwards.
void TLabelKartenEingFormVX4::UpdateMarken()
{
    // Clearing the tree and resetting the current item fire change signals, which would otherwise
    // alter AktGruppe and AktName.
    Kartenupdate = false;
    eMarken->clear();
    QStringList TS;
    if (Ctrl)
        Ctrl->ErstelleListe(TS);
    QTreeWidgetItem *gruppe = nullptr;
    for (const QString &zeile : TS) {
        // Kind letter, then the text; a name may hold the separator itself.
        const QString art = zeile.section(QLatin1Char(';'), 0, 0).trimmed();
        // Takes everything after the first separator: "N;Karte;quer" gives "Karte;quer". An entry
        // that comes before the first group line is dropped.
        const QString t = zeile.section(QLatin1Char(';'), 1).trimmed();
        if (art == QLatin1String("G"))
            gruppe = new QTreeWidgetItem(eMarken, QStringList{t});
        else if (gruppe)
            new QTreeWidgetItem(gruppe, QStringList{t});
    }
    eMarken->expandAll();
    eMarken->setCurrentItem(nullptr);
    Kartenupdate = true;
}

void TLabelKartenEingFormVX4::SetMarke(const QString &Gruppe, const QString &Name)
{
    // Without a group there is nothing to look for; likewise, when no entry matches, the selection
    // stays as it is.
    if (Gruppe.isEmpty())
        return;
    QTreeWidgetItem *n =
        qdlabel::findeEintrag(eMarken, [&](const QString &gruppe, const QString &eintrag) {
            // Name arrives in its translated form, so the entry is translated before the
            // comparison.
            return kartenform::uebersetzt(eintrag) == Name && gruppe == Gruppe;
        });
    if (!n)
        return;
    // Triggers eMarkenChange and thereby loading, unless Kartenupdate is false.
    eMarken->setCurrentItem(n);
    eMarken->scrollToItem(n);
}

void TLabelKartenEingFormVX4::eMarkenChange(QTreeWidgetItem *node)
{
    // Ignores changes made while the tree is rebuilt or only marked, and a removed selection.
    if (!Kartenupdate || !node)
        return;
    // A node with a parent is a card, one without is a group. For a group the name is emptied,
    // which makes modusZeigen hide the values.
    if (QTreeWidgetItem *p = node->parent()) {
        AktGruppe = kartenform::gruppeVon(p->text(0));
        AktName = kartenform::uebersetzt(node->text(0));
    } else {
        AktGruppe = kartenform::gruppeVon(node->text(0));
        AktName.clear();
    }
    SetzeModus(eLabelKartenAnzeigen);
}

void TLabelKartenEingFormVX4::eMarkenClick()
{
    eMarkenChange(eMarken->currentItem());
}

// Needs a living controller. Whether the card exists is noted in display mode only, so the answers
// for Neu and Ändern do not overwrite m_karteDa.
void TLabelKartenEingFormVX4::modusLaden(TLabelKartenEingRec &R, enumLabelKartenEingMode Mode)
{
    const bool da = Ctrl->InitDatenRec(R, Mode, AktGruppe, AktName);
    if (Mode == eLabelKartenAnzeigen)
        m_karteDa = da;
    DatenInForm(R);
}

void TLabelKartenEingFormVX4::modusMarkieren()
{
    // Only marks the node: showing it would put its values back into the fields.
    const QScopedValueRollback<bool> still(Kartenupdate, false);
    SetMarke(AktGruppe, AktName);
}

bool TLabelKartenEingFormVX4::modusGueltig(const TLabelKartenEingRec &R) const
{
    return kartenform::gueltig(R);
}

// Changed input is stored in the own group whichever group was selected. This also supplies the
// group that saving requires when Neu was pressed with nothing selected.
void TLabelKartenEingFormVX4::modusGeaendert()
{
    AktGruppe = qdlabel::EigeneGruppe();
}

void TLabelKartenEingFormVX4::modusZeigen(const TLabelKartenEingRec &)
{
    // Both parts are needed to name a card; with only a group selected this is false.
    const bool beide = !AktGruppe.isEmpty() && !AktName.isEmpty();
    btnNeuvx4->setEnabled(true);
    // Change and delete are offered only for an own card that was found and is being displayed. A
    // catalogue card fails the group test, a new card under entry the mode test.
    const bool eigeneKarte = AktMode == eLabelKartenAnzeigen && !AktName.isEmpty() &&
                             AktGruppe.trimmed() == qdlabel::EigeneGruppe() && m_karteDa;
    btnAendernVx4->setEnabled(eigeneKarte);
    btnLoeschenvx4->setEnabled(eigeneKarte);
    // Reads the fields, so it must run after they have been filled.
    SetzeSpeichernStatus();
    // A card that is missing cannot be taken.
    btnUebernehmenvx4->setEnabled(beide && (AktMode != eLabelKartenAnzeigen || m_karteDa));
    // While a card is entered the values stay visible, whatever was selected before.
    const bool sichtbar = beide || AktMode != eLabelKartenAnzeigen;
    BlattUntergrund->setVisible(sichtbar);
    panelwerte->setVisible(sichtbar);
    SetzeEingabeStatus();
    ZeichneBlatt();
    // What a change is measured against.
    if (!istGeaendert(AktMode))
        DatenAusForm(m_geladen);
}

// Both sides were read from the fields by DatenAusForm. Whatever a field does to a number affects
// both alike, so the exact comparison of the sizes holds.
bool TLabelKartenEingFormVX4::wieGeladen() const
{
    TLabelKartenEingRec R;
    DatenAusForm(R);
    return R.eName_text == m_geladen.eName_text && R.eHoehe_d == m_geladen.eHoehe_d &&
           R.eBreite_d == m_geladen.eBreite_d;
}

// In display mode the fields are disabled and lose their frame, so they look like plain text.
void TLabelKartenEingFormVX4::SetzeEingabeStatus()
{
    const bool an = AktMode != eLabelKartenAnzeigen;
    for (TqvEdit *e : {eName, eHoehe, eBreite}) {
        e->setEnabled(an);
        e->setFrame(an);
    }
}

// Saving needs changed input, a group and valid values together. It is recalculated while typing,
// so emptying the name turns the button off at once.
void TLabelKartenEingFormVX4::SetzeSpeichernStatus()
{
    TLabelKartenEingRec R;
    DatenAusForm(R);
    btnSpeichernvx4->setEnabled(istGeaendert(AktMode) && !AktGruppe.isEmpty() &&
                                kartenform::gueltig(R));
}

bool TLabelKartenEingFormVX4::modusSchreiben(const TLabelKartenEingRec &R,
                                             enumLabelKartenEingMode Mode)
{
    // Asks before anything is written. Declining returns false and leaves the table and the input
    // as they are.
    if (Ctrl->UeberschreibtEigeneKarte(R.eName_text, Mode) &&
        !oMessages().qvJaNeinFrage(
            QString(), QString(),
            Sprachtext(QStringLiteral("Das Kartenformat „%1“ gibt es in der Gruppe „%2“ "
                                      "bereits.\nSoll es überschrieben werden?"))
                .arg(R.eName_text, qdlabel::EigeneGruppe()),
            false))
        return false;
    // A card written while its old name stayed has been told by the controller. The table
    // layer's messages are held back: a failed write is one message with its cause.
    QString grund;
    {
        qddata::DbMeldungenHalten halten;
        // A written card whose old name remained also counts as success, so no second message
        // follows.
        if (qdlabel::istGeschrieben(Ctrl->SpeichereDatenRec(R, Mode))) {
            halten.weitergeben();
            return true;
        }
        // Read before the messages are dropped; the block then ends the holding, so that the
        // message below is shown and not held as well.
        grund = halten.grund();
        halten.verwerfen();
    }
    oMessages().qvFehler(
        Sprachtext(QStringLiteral("Das Kartenformat „%1“ konnte nicht gespeichert werden"))
            .arg(R.eName_text) +
        qdbase::grundInKlammern(grund) +
        QLatin1Char('.'));
    return false;
}

// True means the caller may go on: nothing was changed, the user declined to save, or the card was
// stored. False keeps the dialog open with the input intact.
bool TLabelKartenEingFormVX4::FrageUndSpeichere()
{
    // Pressing Neu and typing nothing counts as unchanged, so no question appears.
    if (AktMode == eLabelKartenAnzeigen || wieGeladen())
        return true;
    if (!oMessages().qvJaNeinFrage(QString(), QString(),
                                   Sprachtext(QStringLiteral("Änderungen speichern?")), true))
        return true;
    TLabelKartenEingRec R;
    DatenAusForm(R);
    // The user wanted to save but the input is incomplete; leaving now would lose it.
    if (!kartenform::gueltig(R)) {
        oMessages().qvHinweis(
            windowTitle(), QString(),
            Sprachtext(QStringLiteral("Das Kartenformat wurde nicht gespeichert: Bitte geben Sie "
                                      "einen Namen sowie eine Höhe und eine Breite größer als 0 "
                                      "an.")),
            false);
        return false;
    }
    ModusSpeichern();
    // Success is read from the mode: still being in an entry mode after the attempt means the card
    // was not stored.
    return AktMode == eLabelKartenAnzeigen;
}

// Serves all three fields and also the name field's loss of focus. After Neu, typing a name alone
// leaves the mode as it is because both sizes are still 0; once height and width are positive as
// well, ModusGeaendert follows.
void TLabelKartenEingFormVX4::eNameChange()
{
    // Skips fields filled by the program, display mode, and the time when the controller is
    // already gone.
    if (stopchange || AktMode == eLabelKartenAnzeigen || !Ctrl)
        return;
    // Leaving a field without typing (also when the window closes) changes nothing.
    if (!istGeaendert(AktMode) && wieGeladen())
        return;
    TLabelKartenEingRec R;
    DatenAusForm(R);
    if (kartenform::gueltig(R)) {
        // Runs again with each further valid keystroke, not just with the first.
        ModusGeaendert();
        return;
    }
    // Incomplete or not positive: the mode stays, but nothing can be saved.
    SetzeSpeichernStatus();
    ZeichneBlatt();
}

void TLabelKartenEingFormVX4::btnNeuClick()
{
    SetzeModus(eLabelKartenResetNeu);
}

void TLabelKartenEingFormVX4::btnAendernClick()
{
    SetzeModus(eLabelKartenResetAendern);
}

void TLabelKartenEingFormVX4::btnSpeichernClick()
{
    ModusSpeichern();
}

void TLabelKartenEingFormVX4::btnLoeschenClick()
{
    // A deletion names the card to show next; nothing deleted leaves the names.
    // Nothing deleted (and told): the screen shows what it showed, a failing disk could not
    // read it again.
    if (AktMode == eLabelKartenAnzeigen && AktGruppe.trimmed() == qdlabel::EigeneGruppe() && Ctrl &&
        !Ctrl->LoescheKarte(AktGruppe, AktName))
        return;
    // Reached after a deletion and also when there was no own card on display to delete. The tree
    // is rebuilt first, so the deleted card is gone before another is shown.
    UpdateMarken();
    SetzeModus(eLabelKartenAnzeigen);
    // The tree marks the card the fields now show.
    SetMarke(AktGruppe, AktName);
}

void TLabelKartenEingFormVX4::btnUebernehmenVx4Click()
{
    // Changed input is settled first; a failed or refused save keeps the dialog open.
    if (istGeaendert(AktMode) && !FrageUndSpeichere())
        return;
    if (AktGruppe.isEmpty() || AktName.isEmpty()) {
        // Result 0 leaves the dialog running; a group alone cannot be taken.
        setModalResult(0);
        return;
    }
    // Asks the tables again, because a declined save can leave a name that was never stored.
    if (!Ctrl || !Ctrl->KarteVorhanden(AktGruppe, AktName)) {
        oMessages().qvHinweis(
            windowTitle(), QString(),
            Sprachtext(QStringLiteral("Das Kartenformat „%1“ ist nicht gespeichert. Bitte "
                                      "speichern Sie es oder wählen Sie ein Kartenformat aus der "
                                      "Liste."))
                .arg(AktName),
            false);
        setModalResult(0);
        return;
    }
    // The controller reads this key after the modal run has returned 1.
    uebKarte = EtikKarteSchluessel(AktGruppe, AktName);
    // Set before the result, so that closeEvent does not ask about changes a second time.
    m_schliesst = true;
    setModalResult(1);
}

void TLabelKartenEingFormVX4::btnabbruchvx4Click()
{
    if (!FrageUndSpeichere())
        return;
    m_schliesst = true;
    // Execute accepts only 1, so this counts as cancelled.
    setModalResult(2);
}

void TLabelKartenEingFormVX4::closeEvent(QCloseEvent *e)
{
    // Asks only when the window is closed directly, by its frame or the editor's close button.
    // After take or cancel a result or m_schliesst is already set, and the question has been
    // settled.
    if (istModal() && ModalResult() == 0 && !m_schliesst && !FrageUndSpeichere()) {
        e->ignore();
        return;
    }
    // Remembers the answer, so a repeated close event does not ask again.
    m_schliesst = true;
    TqvForm::closeEvent(e);
}

bool TLabelKartenEingFormVX4::eventFilter(QObject *o, QEvent *e)
{
    // Leaving the field, not the window.
    if (o == eName && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason grund = static_cast<QFocusEvent *>(e)->reason();
        // Switching to another window or opening a popup such as the context menu also takes the
        // focus, but the user has not finished with the field.
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
            eNameChange();
    }
    // The event is passed on in each case; the filter only observes it.
    return TqvForm::eventFilter(o, e);
}

void TLabelKartenEingFormVX4::ZeichneBlatt()
{
    // Shadow and card are created anew on each drawing, so the previous pair must go or they would
    // pile up. Only direct children are listed, as each takes its own children with it.
    qDeleteAll(Blatt->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    double h = 0, w = 0;
    eHoehe->GetValueX(h);
    eBreite->GetValueX(w);
    // Written as a negation so that a value that is not a number hides the sheet too and never
    // reaches the divisions below.
    if (!(h > 0 && w > 0)) {
        Blatt->hide();
        return;
    }
    const int uh = BlattUntergrund->height(), uw = BlattUntergrund->width();
    // At most 90 % of the background either way.
    const double sk = std::min(uh * 90.0 / (h * 100), uw * 90.0 / (w * 100));
    // One scale for both directions keeps the proportions. A card 10 high and 20 wide on a panel
    // 200 high and 300 wide gives the smaller of 18 and 13.5, so the sheet is 135 high and 270
    // wide.
    const int bh = int(std::nearbyint(sk * h));
    const int bw = int(std::nearbyint(sk * w));
    // Centred across, with a top margin of 5 %. In the example the sheet starts at 15, 10; at the
    // full 90 % height the same margin remains below.
    Blatt->setGeometry(uw / 2 - bw / 2, int(std::nearbyint(uh * 0.05)), bw, bh);
    Blatt->setFarbe(Qt::white);

    // Created before the card, so the card lies on top of it. Both have the same size but are
    // offset by 4 pixels, which leaves the shadow as a strip at the right and bottom.
    auto *schatten = new TqvPanel(Blatt);
    schatten->setObjectName(QStringLiteral("BlattSchatten"));
    // Without loaded setups a fixed grey value takes the place of the configured background
    // colour.
    schatten->setFarbe(ToGrafik::ZuQColor(oSetups ? oSetups->clHintergrundQD5_gc : 0xAAAAAA));
    schatten->setGeometry(5, 5, bw - 5, bh - 5);
    auto *karte = new QFrame(Blatt);
    karte->setObjectName(QStringLiteral("BlattKarte"));
    karte->setFrameStyle(QFrame::Box | QFrame::Plain);
    karte->setLineWidth(1);
    // Without this the frame would not paint the window colour set in the palette below.
    karte->setAutoFillBackground(true);
    QPalette p = karte->palette();
    // The night scheme gets a light grey card instead of pure white.
    p.setColor(QPalette::Window, oLayoutBasis().Farbschema() == eFarbschemaNachtVX7
                                     ? QColor(221, 221, 221)
                                     : QColor(Qt::white));
    karte->setPalette(p);
    karte->setGeometry(1, 1, bw - 5, bh - 5);
    // Children added to a parent that is already visible stay hidden until they are shown
    // explicitly, which is the case on each redraw.
    schatten->show();
    karte->show();
    Blatt->show();
}
