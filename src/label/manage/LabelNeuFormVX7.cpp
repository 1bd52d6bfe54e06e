/*
 * Builds and drives a four-step form (name, template, format, logbook) that creates a label or
 * changes a stored one. The controls themselves hold the working data: DatenAusForm collects a
 * record from them, a handler or the controller alters it, and DatenInForm writes it back.
 * zeigeSchritte then derives from the record and the flags in offen which inputs, ticks and pens
 * show, and refreshes the preview. Pickers open in place of the preview and answer with window
 * messages, which event passes to AuswahlGewaehlt or AuswahlAbbruch. A default stock or card waits
 * in EtiketteVorgabe or KarteVorgabe, outside the record, until it is taken. The controls must be
 * built before the lists are filled, and the lists before the first SetMode.
 */
#include "label/manage/LabelNeuFormVX7.h"

#include "data/oSetups.h"
#include "label/manage/LabelFormTeile.h"
#include "label/manage/LabelListeVorschau.h"
#include "label/manage/LabelModus.h"
#include "platform/windowmessages.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/PfadLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNeuVx7Auswaehlen = QStringLiteral("auswählen");
// These texts serve both as entries of cFormat and as the values its current text is compared
// with, so the list and the comparisons must use the same constants.
const QString kNeuVx7QslKarte = QString::fromUtf8(qdlabel::kFormatAuswahl[0]);
const QString kNeuVx7AndereKarten = QString::fromUtf8(qdlabel::kFormatAuswahl[1]);
const QString kNeuVx7Etiketten = QString::fromUtf8(qdlabel::kFormatAuswahl[2]);
const QString kNeuVx7Mail1 = QString::fromUtf8(qdlabel::kFormatAuswahl[3]);
const QString kNeuVx7Mail2 = QString::fromUtf8(qdlabel::kFormatAuswahl[4]);
const QString kNeuVx7Mail3 = QString::fromUtf8(qdlabel::kFormatAuswahl[5]);
const QString kNeuVx7Eigene = QStringLiteral("Eigene");
// Shown in the lists in place of the group "Eigene"; FuelleAuswahllisten translates to this text
// and zeigeAuswahl translates it back before a picker gets the group.
const QString kNeuVx7EigeneAnzeige = QStringLiteral("eigene Formate");
const QString kNeuVx7NameGeaendert =
    QStringLiteral("Name geändert, da eingegebener Name schon besteht.");
const QString kNeuVx7KeineVorlage = QStringLiteral("keine Vorlage");

// The card that the QSL entry stands for. Other methods recognise it by exact comparison with this
// key, so it must be built the same way everywhere.
QString standardKarteVx7()
{
    return qdlabel::LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 1"));
}

// The group names of a list of "G;" and "N;" lines.
QStringList gruppenVx7(const QStringList &zeilen)
{
    // Order and duplicates are kept: "G;Eigene", "N;A", "G;QSL" gives "Eigene", "QSL".
    QStringList g;
    for (const QString &z : zeilen)
        if (z.startsWith(QStringLiteral("G;")))
            g << z.mid(2);
    return g;
}

// A stock or card key as shown: group and name with one blank between.
QString anzeigeVx7(const QString &key)
{
    // The first ten characters of a key are the group and the rest is the name. "QSL" padded to
    // ten characters and followed by "QSL 1" is shown as "QSL QSL 1"; if either half is empty, the
    // trimmed key is shown as it is.
    const QString g = key.left(10).trimmed(), n = key.mid(10).trimmed();
    return g.isEmpty() || n.isEmpty() ? key.trimmed() : g + QLatin1Char(' ') + n;
}

// A text that is not in the list leaves the selection where it was, so a caller must not count on
// a reset.
void waehleTextVx7(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

// The order of the steps matters: baueForm creates the controls that the title, the button texts
// and the lists need, and SetMode comes last because it works on the filled form. Group and name
// are taken over only for a change; for a new label DatenAusForm sets the group.
TLabelNeuFormVX7::TLabelNeuFormVX7(QWidget *aowner, TLabelListeCtrl *ctrl, bool gross_,
                                   bool aendern_, const QString &Gruppe, const QString &Name)
    : TqvForm(aowner), qdlabel::TLabelModusForm<TLabelNeuFormVX7>(ctrl), aendern(aendern_),
      gross(gross_)
{
    if (aendern) {
        aktgruppe = Gruppe;
        aktname = Name;
    }
    setObjectName(QStringLiteral("LabelNeuFormVX7"));
    Form_HatScrollbox = true;
    const QString titel =
        aendern && gross ? QStringLiteral("Label ändern") : QStringLiteral("Neues Label erstellen");
    setWindowTitle(titel);
    baueForm();
    lTitel->setText(titel);
    panelPendrovaTitel->setVisible(gross);
    // The texts must match where the buttons lead: btnabbruchClick and btnfertigzustartseiteClick
    // return to the label list under the same two conditions.
    if (aendern || (Ctrl && Ctrl->VonLabelListe)) {
        btnfertigzume->setText(QStringLiteral("Speichern und im Maskeneditor bearbeiten"));
        btnabbruch->setText(QStringLiteral("Abbrechen und zurück zur Label-Liste"));
        btnfertigzustartseite->setText(QStringLiteral("Speichern und zurück zur Label-Liste"));
    }
    FuelleAuswahllisten();
    SetMode(aendern ? eLabelListeResetAendern : eLabelListeResetNeu);
}

TLabelNeuFormVX7::~TLabelNeuFormVX7() = default;

// Embedded, the form delivered by GetHauptSkalForm is used; standing alone, or when there is none,
// the form returns itself, so the result is never null.
TqvForm *TLabelNeuFormVX7::GetSkalForm()
{
    TqvForm *h = TProgrammFkt::GetHauptSkalForm();
    return gross && h ? h : this;
}

// Builds the frame, the four step panels and the finish buttons in a scroll area on the left and
// the preview on the right. Nearly all the other methods use these controls without a null check,
// so this must have run before any of them.
void TLabelNeuFormVX7::baueForm()
{
    const qdlabel::TVx7Rahmen rahmen = qdlabel::baueVx7Rahmen(this, QString());
    pForm = rahmen.pForm;
    panelPendrovaTitel = rahmen.panelPendrovaTitel;
    lTitel = rahmen.lTitel;
    lTitel->setObjectName(QStringLiteral("lTitel"));
    panelAllgemein = rahmen.panelAllgemein;
    QVBoxLayout *formLayout = rahmen.formLayout;
    QHBoxLayout *zeile = rahmen.zeile;

    auto *scroll = new QScrollArea(panelAllgemein);
    scroll->setObjectName(QStringLiteral("ScrollboxLinks"));
    scroll->setWidgetResizable(true);
    auto *links = new QWidget(scroll);
    scroll->setWidget(links);
    auto *stapel = new QVBoxLayout(links);
    zeile->addWidget(scroll, 1);

    // These arrays run in parallel: index i holds the texts and object names of step i + 1.
    const char *ueberschriften[] = {"Label", "Vorlage", "Format", "Logbuch"};
    const char *bemerkungen[] = {
        "Vergebe dem Label einen eindeutigen Namen.",
        "Wähle eine Vorlage mit vorgefertigten Texten und Platzhaltern ",
        "Auswahl, worauf das Label gedruckt wird oder ob es per EMail verschickt werden soll.",
        "Welche Logbuchdatei soll verwendet werden? (OVADEX-Log oder externe Log-Datei)"};
    const char *okNamen[] = {"imgnameok", "imgvorlageok", "imgformatok", "imglogbuchok"};
    const char *stiftNamen[] = {"imgnameaendern", "imgvorlageaendern", "imgformataendern",
                                "imglogbuchaendern"};
    std::array<QGridLayout *, 4> raster{};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QWidget(links);
        panel->setObjectName(QStringLiteral("panelSchritt%1").arg(i + 1));
        auto *g = new QGridLayout(panel);
        raster[size_t(i)] = g;
        lSchritt[size_t(i)] = new QLabel(QStringLiteral("Schritt %1:").arg(i + 1), panel);
        lSchritt[size_t(i)]->setObjectName(QStringLiteral("lSchritt%1").arg(i + 1));
        auto *kopf = new QLabel(QString::fromUtf8(ueberschriften[i]), panel);
        QFont kf = kopf->font();
        kf.setPointSizeF(kf.pointSizeF() * 1.5);
        kopf->setFont(kf);
        lSchritt[size_t(i)]->setFont(kf);
        imgok[size_t(i)] = new QLabel(QStringLiteral("\u2714"), panel);
        imgok[size_t(i)]->setObjectName(QLatin1String(okNamen[i]));
        imgaendern[size_t(i)] = new QToolButton(panel);
        imgaendern[size_t(i)]->setObjectName(QLatin1String(stiftNamen[i]));
        imgaendern[size_t(i)]->setText(QStringLiteral("\u270E"));
        imgaendern[size_t(i)]->setToolTip(QStringLiteral("ändern"));
        // StiftClick counts from 1 while the arrays count from 0: the pen of the format step has i
        // = 2 and sends 3. The numbers 5 and 6 belong to the two extra pens connected in
        // verbindeSignale.
        connect(imgaendern[size_t(i)], &QToolButton::clicked, this,
                [this, i] { StiftClick(i + 1); });
        lBemerkung[size_t(i)] = new QLabel(QString::fromUtf8(bemerkungen[i]), panel);
        lBemerkung[size_t(i)]->setObjectName(QStringLiteral("lBemerkung%1").arg(i + 1));
        lBemerkung[size_t(i)]->setWordWrap(true);
        // Each step has a grid of its own, so the common minimum width of the first column is what
        // lines up the second columns of the four panels.
        g->setColumnMinimumWidth(0, 110);
        g->setColumnStretch(1, 1);
        g->addWidget(lSchritt[size_t(i)], 0, 0);
        g->addWidget(kopf, 0, 1);
        g->addWidget(imgok[size_t(i)], 0, 2);
        g->addWidget(imgaendern[size_t(i)], 0, 3);
        g->addWidget(lBemerkung[size_t(i)], 1, 1, 1, 3);
        stapel->addWidget(panel);
    }

    // The inputs of the four steps: step, grid cell (row, column, spans) and control.
    using qdlabel::feld;
    // mache receives the step's panel as parent and returns the control to place. The members
    // named in the table can be used only after the loop below has run it for them.
    struct Platz
    {
        int schritt, reihe, spalte, reihen, spalten;
        qdlabel::TFeldMacher mache;
    };
    // schritt counts from 0, and the rows start at 2 because row 0 holds the heading and row 1 the
    // remark. {0, 3, 1, 1, 3} is thus step 1, row 3, column 1, one row high and three columns
    // wide. lEtikette_ and lKarte_ share a cell, as do their pens and lDatei1 and lDatei2;
    // zeigeSchritte decides which of them shows.
    const Platz plaetze[] = {
        {0, 2, 1, 1, 1, feld(eName, "eName")},
        {0, 2, 2, 1, 1, feld(btnNamespeichern, "btnNamespeichern", QStringLiteral("ok"))},
        {0, 3, 1, 1, 3, feld(lhinweisName, "lhinweisName", kNeuVx7NameGeaendert)},
        {0, 4, 1, 1, 3, feld(lName, "lName")},
        {1, 2, 1, 1, 1, feld(comboboxVorlage, "comboboxVorlage")},
        {1, 3, 1, 1, 1,
         feld(ckeineVorlage, "ckeineVorlage", QStringLiteral("ohne Vorlage fortfahren"))},
        {1, 4, 1, 1, 3, feld(lVorlage_, "lVorlage_")},
        {2, 2, 1, 1, 1, feld(cFormat, "cFormat")},
        {2, 3, 1, 1, 1, feld(comboboxEtikette, "comboboxEtikette")},
        {2, 4, 1, 1, 1, feld(ComboBoxKarte, "ComboBoxKarte")},
        {2, 5, 1, 1, 1, feld(lFormatName, "lFormatName")},
        {2, 6, 1, 1, 1, feld(lformatGroesse, "lformatGroesse")},
        {2, 7, 0, 1, 1, feld(lTyp, "", QStringLiteral("Typ:"))},
        {2, 7, 1, 1, 1, feld(lEtikette_, "lEtikette_")},
        {2, 7, 2, 1, 1, feld(imgetiketteaendern, "imgetiketteaendern", QStringLiteral("\u270E"))},
        {2, 7, 1, 1, 1, feld(lKarte_, "lKarte_")},
        {2, 7, 2, 1, 1, feld(imgkarteaendern, "imgkarteaendern", QStringLiteral("\u270E"))},
        {3, 2, 1, 1, 1, feld(cLogVX, "cLogVX", QStringLiteral("OVADEX-Logbuch auswählen"))},
        {3, 3, 1, 1, 1, feld(ComboBoxLogbuch, "ComboBoxLogbuch")},
        {3, 4, 1, 1, 1,
         feld(btnLBZuordnung, "btnLBZuordnung", QStringLiteral("externe Logbuchdatei wählen"))},
        {3, 5, 1, 1, 1, feld(llogbuch, "llogbuch")},
        {3, 6, 1, 1, 1, feld(lDatei1, "lDatei1")},
        {3, 6, 1, 1, 1, feld(lDatei2, "lDatei2")},
    };
    for (const Platz &p : plaetze) {
        QGridLayout *g = raster[size_t(p.schritt)];
        g->addWidget(p.mache(g->parentWidget()), p.reihe, p.spalte, p.reihen, p.spalten);
    }
    // QLineEdit applies this limit to setText as well, so a longer name written by DatenInForm is
    // cut to 20 characters.
    eName->setMaxLength(20);
    eName->setPlaceholderText(QStringLiteral("Name"));
    lhinweisName->hide();
    // The prompt must stay at index 0, since cFormatChange treats every index above 0 as a real
    // choice.
    cFormat->addItems({kNeuVx7Auswaehlen, kNeuVx7QslKarte, kNeuVx7AndereKarten, kNeuVx7Etiketten,
                       kNeuVx7Mail1, kNeuVx7Mail2, kNeuVx7Mail3});
    for (QToolButton *b : {imgetiketteaendern, imgkarteaendern})
        b->setToolTip(QStringLiteral("ändern"));

    auto *knoepfe = new QWidget(links);
    knoepfe->setObjectName(QStringLiteral("panelFertig"));
    auto *kl = new QVBoxLayout(knoepfe);
    btnfertigzume =
        new QPushButton(QStringLiteral("Anlegen und im Maskeneditor bearbeiten"), knoepfe);
    btnfertigzume->setObjectName(QStringLiteral("btnfertigzume"));
    btnabbruch = new QPushButton(QStringLiteral("Abbrechen und zur Startseite"), knoepfe);
    btnabbruch->setObjectName(QStringLiteral("btnabbruch"));
    btnfertigzustartseite =
        new QPushButton(QStringLiteral("Fertigstellen und zur Startseite wechseln"), knoepfe);
    btnfertigzustartseite->setObjectName(QStringLiteral("btnfertigzustartseite"));
    kl->addWidget(btnfertigzume);
    kl->addWidget(btnabbruch);
    kl->addWidget(btnfertigzustartseite);
    stapel->addWidget(knoepfe);
    stapel->addStretch(1);

    baueVorschau(zeile);

    // The bottom buttons of the modal form stay hidden while embedded.
    panelbuttonsvx4 = new QWidget(pForm);
    panelbuttonsvx4->setObjectName(QStringLiteral("panelbuttonsvx4"));
    panelbuttonsvx4->hide();
    formLayout->addWidget(panelbuttonsvx4);

    // Connected only now: adding the first entries to cFormat moves its index from -1 to 0, which
    // would otherwise call cFormatChange while the form is still being built.
    verbindeSignale();
    resize(1200, 860);
}

// The right side: the preview, or a picker in its place.
void TLabelNeuFormVX7::baueVorschau(QHBoxLayout *zeile)
{
    auto *rechts = new QWidget(panelAllgemein);
    auto *rl = new QVBoxLayout(rechts);
    panelVorschau = new QWidget(rechts);
    panelVorschau->setObjectName(QStringLiteral("panelVorschau"));
    auto *vl = new QVBoxLayout(panelVorschau);
    vl->setContentsMargins(30, 10, 30, 20);
    auto *lv = new QLabel(QStringLiteral("Vorschau"), panelVorschau);
    QFont vf = lv->font();
    vf.setPointSizeF(vf.pointSizeF() * 1.5);
    lv->setFont(vf);
    vl->addWidget(lv);
    LabelUntergrund = new qdlabel::TLabelListeVorschau(panelVorschau);
    LabelUntergrund->setMinimumSize(380, 260);
    if (LabelUntergrund->LabelBlatt())
        LabelUntergrund->LabelBlatt()->setToolTip(
            QStringLiteral("Labelvorschau: Mausklick öffnet Maskeneditor zur Bearbeitung des "
                           "Labels"));
    vl->addWidget(LabelUntergrund, 1);
    lkeineVorlage = new QLabel(kNeuVx7KeineVorlage, panelVorschau);
    lkeineVorlage->setObjectName(QStringLiteral("lkeineVorlage"));
    llabelbearbeiten = new QLabel(panelVorschau);
    llabelbearbeiten->setObjectName(QStringLiteral("llabelbearbeiten"));
    lemailbearbeiten1 = new QLabel(kNeuVx7KeineVorlage, panelVorschau);
    lemailbearbeiten1->setObjectName(QStringLiteral("lemailbearbeiten1"));
    lemailbearbeiten2 = new QLabel(kNeuVx7KeineVorlage, panelVorschau);
    lemailbearbeiten2->setObjectName(QStringLiteral("lemailbearbeiten2"));
    for (QLabel *l : {lkeineVorlage, llabelbearbeiten, lemailbearbeiten1, lemailbearbeiten2})
        vl->addWidget(l);
    rl->addWidget(panelVorschau, 1);
    panelAuswahl = new QWidget(rechts);
    panelAuswahl->setObjectName(QStringLiteral("panelAuswahl"));
    panelauswahlinner = new QWidget(panelAuswahl);
    panelauswahlinner->setObjectName(QStringLiteral("panelauswahlinner"));
    (new QVBoxLayout(panelAuswahl))->addWidget(panelauswahlinner);
    // Hidden from the start, because zeigeSchritte shows the preview only while this panel is not
    // visible.
    panelAuswahl->hide();
    rl->addWidget(panelAuswahl, 1);
    zeile->addWidget(rechts, 1);
}

// Most inputs are connected through activated, clicked or textEdited, which fire for the user's
// actions and not when code sets a value. cFormat is the exception: currentIndexChanged also fires
// for changes made in code, so these need a QSignalBlocker or stopchange.
void TLabelNeuFormVX7::verbindeSignale()
{
    connect(btnNamespeichern, &QPushButton::clicked, this, [this] { btnNamespeichernClick(); });
    // The note refers to the name entered before, so it goes as soon as the user types again.
    connect(eName, &QLineEdit::textEdited, this, [this] { lhinweisName->hide(); });
    connect(comboboxVorlage, &QComboBox::activated, this, [this] { comboboxVorlageChange(); });
    connect(ckeineVorlage, &QCheckBox::clicked, this, [this] { ckeineVorlageClick(); });
    connect(cFormat, &QComboBox::currentIndexChanged, this, [this] { cFormatChange(); });
    connect(comboboxEtikette, &QComboBox::activated, this, [this] { comboboxEtiketteChange(); });
    connect(ComboBoxKarte, &QComboBox::activated, this, [this] { ComboBoxKarteChange(); });
    connect(imgetiketteaendern, &QToolButton::clicked, this, [this] { StiftClick(5); });
    connect(imgkarteaendern, &QToolButton::clicked, this, [this] { StiftClick(6); });
    connect(cLogVX, &QCheckBox::clicked, this, [this] { cLogVXClick(); });
    connect(ComboBoxLogbuch, &QComboBox::activated, this, [this] { ComboBoxLogbuchChange(); });
    connect(btnLBZuordnung, &QPushButton::clicked, this, [this] { btnLBZuordnungClick(); });
    connect(btnfertigzume, &QPushButton::clicked, this, [this] { btnfertigzumeClick(); });
    connect(btnfertigzustartseite, &QPushButton::clicked, this,
            [this] { btnfertigzustartseiteClick(); });
    connect(btnabbruch, &QPushButton::clicked, this, [this] { btnabbruchClick(); });
}

void TLabelNeuFormVX7::FuelleAuswahllisten()
{
    // While this is set, AnpassungLabelvorschau returns at once, so no preview is drawn from
    // half-filled lists.
    ininitdaten = true;
    QStringList ts;
    // Refills a list without signals. Entry 0 is a prompt, so a current index above 0 means a real
    // choice and a count of 1 means an empty list; the handlers and zeigeSchritte rely on both.
    auto fuelle = [](QComboBox *c, const QString &erster, const QStringList &gruppen) {
        const QSignalBlocker b(c);
        c->clear();
        c->addItem(erster);
        for (const QString &g : gruppen)
            c->addItem(g.trimmed() == kNeuVx7Eigene ? kNeuVx7EigeneAnzeige : g.trimmed());
        c->setCurrentIndex(0);
    };
    if (Ctrl)
        Ctrl->GetEtikettenGruppen(ts);
    fuelle(comboboxEtikette, QStringLiteral("Etikettentyp auswählen"), gruppenVx7(ts));
    if (Ctrl)
        Ctrl->GetKartenGruppen(ts);
    fuelle(ComboBoxKarte, QStringLiteral("Kartentyp auswählen"), gruppenVx7(ts));
    if (Ctrl)
        Ctrl->GetVorlagenGruppen(ts);
    fuelle(comboboxVorlage, kNeuVx7Auswaehlen, gruppenVx7(ts));
    // This list, the format list and the logbook list start disabled. zeigeSchritte enables the
    // first two once there is a name, and the logbook list only when template and format are
    // complete too.
    comboboxVorlage->setEnabled(false);
    ts.clear();
    if (Ctrl)
        Ctrl->GetLogbuecher(ts, false);
    // The logbook entries are taken line by line, without the "G;" filter used for the groups.
    fuelle(ComboBoxLogbuch, kNeuVx7Auswaehlen, ts);
    ComboBoxLogbuch->setEnabled(false);
    {
        // With at least one logbook the box starts ticked, which makes zeigeSchritte offer the
        // logbook list; without any it starts unticked and the button for an external file is
        // offered instead.
        const QSignalBlocker b(cLogVX);
        cLogVX->setEnabled(false);
        cLogVX->setChecked(!ts.isEmpty());
    }
    {
        const QSignalBlocker b(cFormat);
        cFormat->setCurrentIndex(0);
    }
    cFormat->setEnabled(false);
    ininitdaten = false;
}

// Brings a kept instance back to its starting state. An open picker, the proposed keys and the
// reopened steps must be dropped first, or they would carry over to the next label; then follow
// the same two closing steps as in the constructor.
void TLabelNeuFormVX7::initMitDaten(const QString &Gruppe, const QString &Name)
{
    if (aendern) {
        aktgruppe = Gruppe;
        aktname = Name;
    } else {
        aktname.clear();
    }
    SchliesseAuswahl();
    EtiketteVorgabe.clear();
    KarteVorgabe.clear();
    offen = {};
    FuelleAuswahllisten();
    SetMode(aendern ? eLabelListeResetAendern : eLabelListeResetNeu);
}

void TLabelNeuFormVX7::FokusErstesFeld()
{
    // isVisibleTo(this) tells whether the field would show together with the form, so the test
    // also works before the form itself is on screen.
    if (eName->isVisibleTo(this) && eName->isEnabled())
        eName->setFocus();
}

bool TLabelNeuFormVX7::istChanged(enumLabelListeMode m)
{
    return qdlabel::istGeaendertModus(m);
}

// The first hit decides: a given text, then the e-mail kind, then a stock, then a card. A record
// without a text but with a stock key and no e-mail kind yields the label stock entry. An empty
// result means that no format is chosen, and zeigeSchritte keeps step 3 open on it.
QString TLabelNeuFormVX7::formatName(const TLabelListeRec &R) const
{
    if (!R.lFormatName_text.isEmpty())
        return R.lFormatName_text;
    switch (R.emailtyp_b) {
    case kEMailNurText:
        return kNeuVx7Mail1;
    case kEMailRueckseite:
        return kNeuVx7Mail2;
    case kEMailZweiBilder:
        return kNeuVx7Mail3;
    default:
        break;
    }
    if (!R.letikette_text_.trimmed().isEmpty())
        return kNeuVx7Etiketten;
    if (!R.lKarte_text_.trimmed().isEmpty())
        return kNeuVx7AndereKarten;
    return QString();
}

// Fills the record from the controls and, as a side effect, sets aktgruppe to the group used. Some
// controls hold something other than what they show, so the texts on screen must not be taken for
// the stored values.
void TLabelNeuFormVX7::DatenAusForm(TLabelListeRec &R)
{
    // A changed label stays in its group. A new one gets the trimmed result of GetGlobCall, or an
    // empty group when there is no oSetups.
    if (aendern)
        R.eGruppe_text = aktgruppe;
    else
        R.eGruppe_text = oSetups ? oSetups->GetGlobCall(false, true).trimmed() : QString();
    aktgruppe = R.eGruppe_text;
    R.eName_text = eName->text();
    R.eNichtanzeigen_checked = false;
    qdlabel::leseEtiketteKarte(R, lEtikette_, lKarte_);
    // The form shows "OVADEX" where the record holds "OVADEX6"; DatenInForm makes the opposite
    // replacement, and the two must stay in step.
    R.llogbuch_text =
        llogbuch->text() == QStringLiteral("OVADEX") ? QStringLiteral("OVADEX6") : llogbuch->text();
    R.lDatei_text = lDatei1->text();
    // "-" records the decision to use no template, whereas an empty text means that nothing has
    // been decided yet. The raw template key is kept in the tooltip, because the label's text is
    // translated for display.
    R.lVorlage_text_ = ckeineVorlage->isChecked() ? QStringLiteral("-") : lVorlage_->toolTip();
    R.Dateityp_b = Dateityp;
    // The QSL entry sets its card key here whatever the card label holds. The entries for other
    // cards and for label stock set nothing, since their key comes from a picker.
    const QString f = cFormat->currentText();
    if (f == kNeuVx7QslKarte)
        R.lKarte_text_ = standardKarteVx7();
    else if (f == kNeuVx7Mail1)
        R.emailtyp_b = kEMailNurText;
    else if (f == kNeuVx7Mail2)
        R.emailtyp_b = kEMailRueckseite;
    else if (f == kNeuVx7Mail3)
        R.emailtyp_b = kEMailZweiBilder;
    // With the prompt selected the text is empty at first and formatName derives it from the
    // e-mail kind, stock or card; a real selection is kept as it is.
    R.lFormatName_text = f == kNeuVx7Auswaehlen ? QString() : f;
    R.lFormatName_text = formatName(R);
    if (Ctrl)
        Ctrl->SetFormatText(R);
}

// The counterpart of DatenAusForm: whatever is written here must be readable there again, as the
// handlers pass the record through both methods.
void TLabelNeuFormVX7::DatenInForm(const TLabelListeRec &R)
{
    // cFormatChange itself calls this method, so it has to ignore changes of the list for as long
    // as the form is being filled.
    stopchange = true;
    {
        // The first match wins: the QSL card, another card, label stock, then the e-mail kinds.
        // The proposed keys count too, because cFormatChange takes them out of the record: with an
        // empty card key and KarteVorgabe set, the list still stands on the entry for other cards
        // instead of falling back to the prompt.
        const QSignalBlocker b(cFormat);
        if (R.lKarte_text_ == standardKarteVx7())
            waehleTextVx7(cFormat, kNeuVx7QslKarte);
        else if (!R.lKarte_text_.trimmed().isEmpty() || !KarteVorgabe.isEmpty())
            waehleTextVx7(cFormat, kNeuVx7AndereKarten);
        else if (!R.letikette_text_.trimmed().isEmpty() || !EtiketteVorgabe.isEmpty())
            waehleTextVx7(cFormat, kNeuVx7Etiketten);
        else if (R.emailtyp_b == kEMailNurText)
            waehleTextVx7(cFormat, kNeuVx7Mail1);
        else if (R.emailtyp_b == kEMailRueckseite)
            waehleTextVx7(cFormat, kNeuVx7Mail2);
        else if (R.emailtyp_b == kEMailZweiBilder)
            waehleTextVx7(cFormat, kNeuVx7Mail3);
        else
            waehleTextVx7(cFormat, kNeuVx7Auswaehlen);
    }
    {
        const QSignalBlocker b(eName);
        eName->setText(R.eName_text);
    }
    lName->setText(QStringLiteral("Name: ") + R.eName_text);
    qdlabel::zeigeEtiketteKarte(R, lEtikette_, lKarte_, anzeigeVx7);
    // Selects the group the label already belongs to. From "Eigene" followed by blanks and a name,
    // gruppeVon takes "Eigene", and anzeige turns it into "eigene Formate", the text under which
    // the list holds it.
    if (aendern) {
        const QSignalBlocker b1(comboboxEtikette), b2(ComboBoxKarte);
        auto gruppeVon = [](const QString &k) {
            return k.trimmed().section(QLatin1Char(' '), 0, 0);
        };
        auto anzeige = [](const QString &g) {
            return g == kNeuVx7Eigene ? kNeuVx7EigeneAnzeige : g;
        };
        if (!R.letikette_text_.trimmed().isEmpty())
            waehleTextVx7(comboboxEtikette, anzeige(gruppeVon(R.letikette_text_)));
        if (!R.lKarte_text_.trimmed().isEmpty())
            waehleTextVx7(ComboBoxKarte, anzeige(gruppeVon(R.lKarte_text_)));
    }
    llogbuch->setText(R.llogbuch_text == QStringLiteral("OVADEX6") ? QStringLiteral("OVADEX")
                                                                   : R.llogbuch_text);
    lDatei1->setText(R.lDatei_text);
    // For a file name containing "LB60" the matching logbook entry is looked up. "LB60abc.dat"
    // gives kern = "abc"; an entry "Mein Log (abc)" contains it and is cut before the bracket to
    // "Mein Log". The loop skips the prompt at index 0. Without a match lvxlogname_s stays empty,
    // and zeigeSchritte shows the file name instead.
    lvxlogname_s.clear();
    const int lb = R.lDatei_text.indexOf(QStringLiteral("LB60"), 0, Qt::CaseInsensitive);
    if (lb >= 0) {
        const QString kern = R.lDatei_text.mid(lb + 4).section(QLatin1Char('.'), 0, 0);
        for (int i = 1; i < ComboBoxLogbuch->count() && !kern.isEmpty(); ++i)
            if (ComboBoxLogbuch->itemText(i).contains(kern))
                lvxlogname_s =
                    ComboBoxLogbuch->itemText(i).section(QLatin1Char('('), 0, 0).trimmed();
    }
    lDatei2->setText(lvxlogname_s);
    lFormatName->setText(R.lFormatName_text);
    lformatGroesse->setText(R.lFormatGroesse_text);
    {
        const QSignalBlocker b(ckeineVorlage);
        ckeineVorlage->setChecked(R.lVorlage_text_.trimmed() == QStringLiteral("-"));
    }
    // The tooltip carries the raw key back to DatenAusForm. For "-" it stays empty, because there
    // the ticked box alone stands for the decision.
    lVorlage_->setToolTip(R.lVorlage_text_.trimmed() == QStringLiteral("-") ? QString()
                                                                            : R.lVorlage_text_);
    lVorlage_->setText(R.lVorlage_text_.trimmed() == QStringLiteral("-")
                           ? QStringLiteral("keine Vorlage nutzen")
                           : (oLabelFkt ? oLabelFkt->UebersetzeVorlagen(R.lVorlage_text_.trimmed())
                                        : R.lVorlage_text_.trimmed()));
    Dateityp = R.Dateityp_b;
    stopchange = false;
}

void TLabelNeuFormVX7::SetMode(enumLabelListeMode Mode)
{
    if (Ctrl)
        ModusSchritt(Mode);
}

void TLabelNeuFormVX7::modusEingabe(enumLabelListeMode Mode)
{
    // A change keeps the stored name as it stands.
    if (Mode == eLabelListeResetAendern)
        return;
    eName->setEnabled(true);
    btnNamespeichern->setVisible(true);
    FokusErstesFeld();
}

// The design is written only after the record has been stored. This applies to a changed label
// with a real template; for a new label btnfertigzustartseiteClick does it after the save.
bool TLabelNeuFormVX7::modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode)
{
    if (!Ctrl->SpeichereDatenRec(R, Mode))
        return false;
    const QString v = R.lVorlage_text_.trimmed();
    if (Mode == eLabelListeSpeichereAendern && !v.isEmpty() && v != QStringLiteral("-"))
        Ctrl->SpeichereVorlageInLabel(LabelUntergrund->Blatt(), R);
    return true;
}

void TLabelNeuFormVX7::modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode, bool)
{
    // The stored name: a renamed label is shown under its new name.
    aktname = R.eName_text.trimmed();
    // A change leaves the known group alone; only a new label, or a group that is still empty,
    // takes it from the record.
    if (Mode == eLabelListeSpeichereNeu || aktgruppe.isEmpty())
        aktgruppe = R.eGruppe_text.trimmed();
    // speichernFertig hands this key on as UebLabel, so it has to be built from the name as stored
    // and not from the one typed.
    Ctrl->fUebLabel = qdlabel::LabelKey(aktgruppe, aktname);
}

// Derives the whole view from the record: a step offers its inputs while its entry is missing or
// its flag in offen is set, and otherwise shows value, tick and pen. With only a name present, the
// template and format lists are usable, while the logbook inputs show but stay disabled. Some
// conditions also read cFormat, cLogVX, the format labels and lvxlogname_s, so these must match R
// beforehand.
void TLabelNeuFormVX7::zeigeSchritte(const TLabelListeRec &R)
{
    const bool N = !R.eName_text.trimmed().isEmpty();
    const bool T = !R.lVorlage_text_.trimmed().isEmpty();
    const bool F = !formatName(R).isEmpty();
    const bool L = TLabelListeCtrl::HatLogbuch(R);
    const bool etik = !R.letikette_text_.trimmed().isEmpty();
    const bool karte = !R.lKarte_text_.trimmed().isEmpty();
    const bool email = R.emailtyp_b != kEMailKein;
    // F can be true for the mere kind of format. With the label stock entry chosen but no stock
    // key yet, F is true and formatFertig false, so the logbook inputs stay disabled until a stock
    // is taken.
    const bool formatFertig = F && (email || etik || karte);

    // 1 name
    const bool nameOffen = !N || offen[0];
    lBemerkung[0]->setVisible(nameOffen);
    eName->setVisible(nameOffen);
    btnNamespeichern->setVisible(nameOffen);
    lName->setVisible(!nameOffen);
    imgok[0]->setVisible(!nameOffen);
    imgaendern[0]->setVisible(!nameOffen);

    // 2 template
    const bool vorlageOffen = !T || offen[1];
    lBemerkung[1]->setVisible(vorlageOffen);
    comboboxVorlage->setVisible(N && vorlageOffen);
    comboboxVorlage->setEnabled(N);
    ckeineVorlage->setVisible(N && vorlageOffen);
    lVorlage_->setVisible(!vorlageOffen);
    imgok[1]->setVisible(!vorlageOffen);
    imgaendern[1]->setVisible(!vorlageOffen);

    // 3 format
    const bool formatOffen = !F || offen[2];
    const QString f = cFormat->currentText();
    lBemerkung[2]->setVisible(!F);
    cFormat->setVisible(N && (formatOffen || R.lFormatName_text.isEmpty()) &&
                        lFormatName->text().isEmpty());
    cFormat->setEnabled(N);
    // A reopened step shows the list even though lFormatName still holds the old text, which the
    // rule above would take as a reason to hide it.
    if (offen[2])
        cFormat->setVisible(N);
    // The group lists need a template and show only while the record has no key of their kind. A
    // proposed key is not in the record, so the list remains for choosing.
    ComboBoxKarte->setVisible(T && !karte && f == kNeuVx7AndereKarten);
    comboboxEtikette->setVisible(T && !etik && f == kNeuVx7Etiketten);
    lFormatName->setVisible(F && !offen[2]);
    lformatGroesse->setVisible(F && !offen[2] && !lformatGroesse->text().isEmpty());
    imgok[2]->setVisible(F && !offen[2]);
    imgaendern[2]->setVisible(F && T && !offen[2]);
    lTyp->setVisible(T && (etik || karte));
    lEtikette_->setVisible(T && etik);
    imgetiketteaendern->setVisible(T && etik);
    lKarte_->setVisible(T && karte);
    // The QSL card gets no pen, because DatenAusForm would put its fixed key back as long as the
    // QSL entry is selected.
    imgkarteaendern->setVisible(T && karte && R.lKarte_text_ != standardKarteVx7());
    lemailbearbeiten1->setVisible(R.emailtyp_b == kEMailNurText);
    lemailbearbeiten2->setVisible(R.emailtyp_b == kEMailRueckseite ||
                                  R.emailtyp_b == kEMailZweiBilder);

    // 4 logbook
    const bool logOffen = !L || offen[3];
    lBemerkung[3]->setVisible(!L);
    const bool logWahl = N && logOffen;
    const bool logAktiv = formatFertig && N && T;
    cLogVX->setVisible(logWahl);
    ComboBoxLogbuch->setVisible(logWahl && cLogVX->isChecked());
    // More than one entry means at least one logbook besides the prompt.
    ComboBoxLogbuch->setEnabled(logAktiv && ComboBoxLogbuch->count() > 1);
    cLogVX->setEnabled(logAktiv && ComboBoxLogbuch->count() > 1);
    btnLBZuordnung->setVisible(logWahl && !cLogVX->isChecked());
    btnLBZuordnung->setEnabled(logAktiv);
    llogbuch->setVisible(L && !offen[3]);
    lDatei1->setVisible(L && !offen[3] && lvxlogname_s.isEmpty());
    lDatei2->setVisible(L && !offen[3] && !lvxlogname_s.isEmpty());
    imgok[3]->setVisible(L && !offen[3]);
    imgaendern[3]->setVisible(N && T && F && L && !offen[3]);

    // Preview and finish.
    const bool sichtbar = !panelAuswahl->isVisibleTo(this);
    panelVorschau->setVisible(T && sichtbar);
    lkeineVorlage->setVisible(T && R.lVorlage_text_.trimmed() == QStringLiteral("-") && !aendern &&
                              !email);
    const bool fertig = L && istChanged(AktMode) && TLabelListeCtrl::TestVollstaendig(R);
    for (QPushButton *b : {btnfertigzume, btnfertigzustartseite})
        b->setEnabled(fertig);
    // Both calls read the visibility of controls and must therefore come after all the lines
    // above: the preview loads a template only into a visible sheet, and the marking looks for the
    // first visible input.
    AnpassungLabelvorschau();
    MarkiereSchritt();
}

// Colours the heading of the first step that still offers an input. With the name done and the
// template missing, eName is hidden and comboboxVorlage visible, so erster is 1 and "Schritt 2:"
// is marked; if nothing is offered, it stays -1 and no heading is coloured. For a change the step
// headings are hidden altogether.
void TLabelNeuFormVX7::MarkiereSchritt()
{
    // The format step has three possible inputs and is tested separately below, so its entry is
    // null and must not be used.
    const QWidget *eingaben[] = {eName, comboboxVorlage, nullptr, ComboBoxLogbuch};
    int erster = -1;
    for (int i = 0; i < 4 && erster < 0; ++i) {
        const bool offenSichtbar =
            i == 2 ? (cFormat->isVisibleTo(this) || comboboxEtikette->isVisibleTo(this) ||
                      ComboBoxKarte->isVisibleTo(this))
                   : eingaben[i]->isVisibleTo(this);
        if (offenSichtbar)
            erster = i;
    }
    for (int i = 0; i < 4; ++i) {
        lSchritt[size_t(i)]->setStyleSheet(i == erster ? QStringLiteral("color: #006AD5;")
                                                       : QString());
        lSchritt[size_t(i)]->setVisible(!aendern);
    }
}

void TLabelNeuFormVX7::AnpassungLabelvorschau()
{
    // A call that arrives while another is running returns here. Any new exit further down must
    // reset inAnpassungLabelvorschau first, or the preview would never be updated again.
    if (ininitdaten || inAnpassungLabelvorschau || !Ctrl)
        return;
    inAnpassungLabelvorschau = true;
    TLabelListeRec R;
    DatenAusForm(R);
    // As long as no key has been taken, the proposed one stands in for it. Only these local copies
    // change: with an empty stock key and EtiketteVorgabe set, etik is the proposal while R still
    // has no stock.
    const QString etik =
        R.letikette_text_.trimmed().isEmpty() ? EtiketteVorgabe : R.letikette_text_;
    const QString karte = R.lKarte_text_.trimmed().isEmpty() ? KarteVorgabe : R.lKarte_text_;
    // A changed label shows its stored design; a new one has none yet.
    LabelUntergrund->LabelFormatChange(Ctrl->dbLabel(), aendern ? R.letikette_text_ : etik,
                                       aendern ? R.lKarte_text_ : karte, R.emailtyp_b, aendern,
                                       true);
    const QString vorlage = R.lVorlage_text_.trimmed();
    if (!vorlage.isEmpty() && vorlage != QStringLiteral("-") &&
        LabelUntergrund->LabelBlatt()->isVisibleTo(this)) {
        Ctrl->LadeVorlageNachuebernahme(R.lVorlage_text_, LabelUntergrund->Blatt(),
                                        R.letikette_text_, R.lKarte_text_, R.emailtyp_b);
        LabelUntergrund->LabelBlatt()->update();
    }
    // This can only hide the note, never bring it back, so the decision made in zeigeSchritte
    // stands.
    lkeineVorlage->setVisible(lkeineVorlage->isVisibleTo(this) && !aendern);
    inAnpassungLabelvorschau = false;
}

void TLabelNeuFormVX7::SchliesseAuswahl()
{
    // An embedded picker goes with its panel.
    auswahlArt = 0;
    panelAuswahl->hide();
}

// Opens a picker in place of the preview: 1 for label stock, 2 for cards, any other value for
// templates. auswahlArt has to be set after SchliesseAuswahl, which clears it, and before the
// picker opens, so that its answer gets through event.
void TLabelNeuFormVX7::zeigeAuswahl(int32_t art, const QString &gruppe, const QString &vorgabe)
{
    SchliesseAuswahl();
    panelVorschau->hide();
    panelAuswahl->show();
    auswahlArt = art;
    const QString g = gruppe == kNeuVx7EigeneAnzeige ? kNeuVx7Eigene : gruppe;
    if (!oLabelFkt)
        return;
    if (art == 1)
        oLabelFkt->ZeigeEditEtiketten(true, panelauswahlinner, g, vorgabe);
    else if (art == 2)
        oLabelFkt->ZeigeEditKarten(true, panelauswahlinner, g, vorgabe);
    else
        oLabelFkt->ZeigeVorlagen(Ctrl ? Ctrl->dbLabel() : nullptr, true, panelauswahlinner, g);
}

// Confirms the name. CheckName returns the name to use; if it differs from the trimmed entry, the
// form takes it over and shows the note. An empty entry skips the check and leaves the step open.
void TLabelNeuFormVX7::btnNamespeichernClick()
{
    TLabelListeRec R;
    DatenAusForm(R);
    if (!R.eName_text.trimmed().isEmpty() && Ctrl) {
        const QString frei = Ctrl->CheckName(R.eGruppe_text, R.eName_text, false);
        if (!frei.isEmpty()) {
            const bool anders = frei != R.eName_text.trimmed();
            R.eName_text = frei;
            DatenInForm(R);
            // The note survives the refill above, because setText does not emit textEdited, the
            // signal that hides it.
            lhinweisName->setVisible(anders);
        }
        offen[0] = false;
    }
    DatenGeaendert();
}

// Choosing a group only opens the picker; the template is set when its message arrives. Going back
// to the prompt just closes an open picker.
void TLabelNeuFormVX7::comboboxVorlageChange()
{
    SchliesseAuswahl();
    if (comboboxVorlage->currentIndex() > 0)
        zeigeAuswahl(3, comboboxVorlage->currentText(), QString());
}

void TLabelNeuFormVX7::ckeineVorlageClick()
{
    if (ckeineVorlage->isChecked()) {
        if (Ctrl) {
            Ctrl->VorlageGruppe = QStringLiteral("-");
            Ctrl->VorlageName.clear();
        }
        offen[1] = false;
        // The round trip turns the ticked box into "-" in the record and from there into the text
        // and the empty tooltip of lVorlage_.
        TLabelListeRec R;
        DatenAusForm(R);
        DatenInForm(R);
    } else {
        // DatenAusForm reads the template key from this tooltip, so with the box unticked an empty
        // one means that no template is chosen.
        lVorlage_->setToolTip(QString());
        if (Ctrl) {
            Ctrl->VorlageGruppe.clear();
            Ctrl->VorlageName.clear();
        }
        offen[1] = true;
    }
    DatenGeaendert();
}

// Common start of a new choice. The proposed keys are dropped and do not reach R, so a caller that
// still needs one has to save it before this call.
void TLabelNeuFormVX7::neueAuswahl(TLabelListeRec &R)
{
    SchliesseAuswahl();
    EtiketteVorgabe.clear();
    KarteVorgabe.clear();
    DatenAusForm(R);
}

void TLabelNeuFormVX7::cFormatChange()
{
    // Ignores the prompt at index 0 and the changes that DatenInForm makes to the list itself.
    if (stopchange || cFormat->currentIndex() <= 0 || !Ctrl)
        return;
    TLabelListeRec R;
    neueAuswahl(R);
    const QString f = cFormat->currentText();
    Ctrl->Post_EtikKarteFormat(f, R);
    {
        // A group chosen for the previous format no longer applies, so both lists go back to their
        // prompt.
        const QSignalBlocker b1(comboboxEtikette), b2(ComboBoxKarte);
        comboboxEtikette->setCurrentIndex(0);
        ComboBoxKarte->setCurrentIndex(0);
    }
    // A default stock or card is only proposed until a picker takes or replaces it.
    if (!R.letikette_text_.trimmed().isEmpty()) {
        EtiketteVorgabe = R.letikette_text_;
        R.letikette_text_.clear();
    }
    // The QSL card keeps its key in the record: there is no picker to confirm it, and DatenAusForm
    // would set the same key again.
    if (!R.lKarte_text_.trimmed().isEmpty() && f != kNeuVx7QslKarte) {
        KarteVorgabe = R.lKarte_text_;
        R.lKarte_text_.clear();
    }
    // The text keeps the chosen kind although the key has just been removed. For label stock with
    // a default key, R ends up with the text and no stock, and the key waits in EtiketteVorgabe
    // until comboboxEtiketteChange offers it to the picker.
    R.lFormatName_text = f;
    Ctrl->SetFormatText(R);
    offen[2] = false;
    DatenInForm(R);
    DatenGeaendert();
}

// Passes the proposed stock to the picker. SchliesseAuswahl keeps the proposals, so it is still
// available after the first line.
void TLabelNeuFormVX7::comboboxEtiketteChange()
{
    SchliesseAuswahl();
    if (comboboxEtikette->currentIndex() > 0)
        zeigeAuswahl(1, comboboxEtikette->currentText(), EtiketteVorgabe);
}

void TLabelNeuFormVX7::ComboBoxKarteChange()
{
    SchliesseAuswahl();
    if (ComboBoxKarte->currentIndex() > 0)
        zeigeAuswahl(2, ComboBoxKarte->currentText(), KarteVorgabe);
}

// Reopens a step, counted from 0 here. Resetting the list to its prompt matters for cFormat: it
// reports only a changed index, so without the reset choosing the same entry again would have no
// effect.
void TLabelNeuFormVX7::oeffneSchritt(int32_t schritt, QComboBox *auswahl)
{
    SchliesseAuswahl();
    offen[schritt] = true;
    const QSignalBlocker b(auswahl);
    auswahl->setCurrentIndex(0);
}

// The numbers 1 to 4 reopen a step and redraw the view. The numbers 5 and 6 open the picker for
// the current stock or card directly; they leave the flags in offen alone and return before the
// redraw, which is not needed while the picker covers the preview.
void TLabelNeuFormVX7::StiftClick(int32_t nr)
{
    TLabelListeRec R;
    switch (nr) {
    case 1:
        offen[0] = true;
        break;
    case 2:
        oeffneSchritt(1, comboboxVorlage);
        break;
    case 3:
        oeffneSchritt(2, cFormat);
        break;
    case 4:
        SchliesseAuswahl();
        offen[3] = true;
        // With logbooks available the box is ticked, so that the logbook list is offered first and
        // not the external file. Whether the box is enabled is decided again by zeigeSchritte
        // below.
        if (ComboBoxLogbuch->count() > 1) {
            const QSignalBlocker b(cLogVX);
            cLogVX->setEnabled(false);
            cLogVX->setChecked(true);
        }
        break;
    case 5:
    case 6: {
        DatenAusForm(R);
        // A key of "Eigene" padded to ten characters plus "Test" opens the picker with the group
        // "Eigene" and the whole key as its preset.
        const QString key = nr == 5 ? R.letikette_text_ : R.lKarte_text_;
        zeigeAuswahl(nr == 5 ? 1 : 2, key.left(10).trimmed(), key);
        return;
    }
    default:
        return;
    }
    DatenAusForm(R);
    zeigeSchritte(R);
}

// Takes over the key a picker delivered: art is 1 for label stock, 2 for a card and 3 for a
// template. The controller completes the record, which then goes back into the form.
void TLabelNeuFormVX7::AuswahlGewaehlt(int32_t art, const QString &key)
{
    if (!Ctrl)
        return;
    TLabelListeRec R;
    neueAuswahl(R);
    // A label has either a stock, a card or an e-mail kind. The other two are therefore cleared
    // first, or formatName and DatenInForm could go by the old choice.
    if (art == 1) {
        R.lKarte_text_.clear();
        R.emailtyp_b = kEMailKein;
        Ctrl->PostHoleEtikette(R, key);
    } else if (art == 2) {
        R.letikette_text_.clear();
        R.emailtyp_b = kEMailKein;
        Ctrl->PostHoleKarte(R, key);
    } else if (art == 3) {
        Ctrl->PostHoleVorlage(R, key);
        offen[1] = false;
        if (!aendern && !R.letikette_text_.trimmed().isEmpty()) {
            EtiketteVorgabe = R.letikette_text_;
            R.letikette_text_.clear();
        }
        if (aendern && !R.lKarte_text_.trimmed().isEmpty() &&
            cFormat->currentText() != kNeuVx7QslKarte) {
            KarteVorgabe = R.lKarte_text_;
            R.lKarte_text_.clear();
        }
    }
    DatenInForm(R);
    DatenGeaendert();
}

// Cancelling a picker accepts the proposed default: the key moves from EtiketteVorgabe or
// KarteVorgabe into the record and counts as chosen from then on. If nothing was proposed, the
// view is only redrawn, which brings the preview back.
void TLabelNeuFormVX7::AuswahlAbbruch()
{
    SchliesseAuswahl();
    if (EtiketteVorgabe.isEmpty() && KarteVorgabe.isEmpty()) {
        TLabelListeRec R;
        DatenAusForm(R);
        zeigeSchritte(R);
        return;
    }
    TLabelListeRec R;
    DatenAusForm(R);
    if (!EtiketteVorgabe.isEmpty())
        R.letikette_text_ = EtiketteVorgabe;
    if (!KarteVorgabe.isEmpty())
        R.lKarte_text_ = KarteVorgabe;
    EtiketteVorgabe.clear();
    KarteVorgabe.clear();
    if (Ctrl)
        Ctrl->SetFormatText(R);
    DatenInForm(R);
    DatenGeaendert();
}

// Switches between the logbook list and the button for an external file. Ticking the box reads the
// logbooks anew; if there are none, it is unticked again, so that the external file remains on
// offer.
void TLabelNeuFormVX7::cLogVXClick()
{
    if (!cLogVX->isChecked()) {
        const QSignalBlocker b(ComboBoxLogbuch);
        ComboBoxLogbuch->setCurrentIndex(0);
    } else {
        QStringList ts;
        if (Ctrl)
            Ctrl->GetLogbuecher(ts, true);
        {
            const QSignalBlocker b(ComboBoxLogbuch);
            ComboBoxLogbuch->clear();
            ComboBoxLogbuch->addItem(kNeuVx7Auswaehlen);
            ComboBoxLogbuch->addItems(ts);
            ComboBoxLogbuch->setCurrentIndex(0);
        }
        if (ComboBoxLogbuch->count() < 2) {
            const QSignalBlocker b(cLogVX);
            cLogVX->setChecked(false);
        } else if (ComboBoxLogbuch->count() == 2) {
            ComboBoxLogbuch->setCurrentIndex(1);
            ComboBoxLogbuchChange();
            return;
        }
    }
    TLabelListeRec R;
    DatenAusForm(R);
    zeigeSchritte(R);
}

// Stores the label so that a logbook can be bound to it. SetMode reports no result, so success is
// checked by looking for group and name in the label table. Ctrl is not tested here; the callers
// have to do that first.
bool TLabelNeuFormVX7::labelGespeichert()
{
    SetMode(eLabelListeSpeichereNeu);
    return !aktname.isEmpty() && Ctrl->dbLabel() &&
           Ctrl->dbLabel()->FindeGruppeName(aktgruppe, aktname, 0);
}

void TLabelNeuFormVX7::ComboBoxLogbuchChange()
{
    if (ComboBoxLogbuch->currentIndex() <= 0 || !Ctrl)
        return;
    // Read before the label is stored, so that the choice does not depend on what that step does
    // to the controls.
    const QString eintrag = ComboBoxLogbuch->currentText();
    // The logbook can only be bound to a stored label.
    if (!labelGespeichert())
        return;
    TLabelListeRec R;
    DatenAusForm(R);
    Ctrl->LogbuchZuordnungVXName(R, eintrag);
    offen[3] = false;
    DatenInForm(R);
    SetMode(eLabelListeResetAendern);
    DatenGeaendert();
}

void TLabelNeuFormVX7::btnLBZuordnungClick()
{
    if (!Ctrl)
        return;
    if (!labelGespeichert())
        return;
    TLabelListeRec R;
    DatenAusForm(R);
    // The form takes no input while the controller assigns the file, so no other handler can be
    // started from it in the meantime.
    pForm->setEnabled(false);
    const bool ok = Ctrl->LogbuchZuordnungName(R);
    pForm->setEnabled(true);
    if (ok)
        offen[3] = false;
    // the binding waits for the save, which stores it with the label
    SetMode(eLabelListeResetAendern);
    DatenGeaendert();
}

// Asks about a missing or unreadable logbook and then saves. The logbook is tested only if one is
// entered, so at most one question appears. False means that the user declined or nothing was
// stored, and the caller must then not leave the form.
bool TLabelNeuFormVX7::speichernFertig()
{
    QString frage;
    if (llogbuch->text().trimmed().isEmpty() && lDatei1->text().trimmed().isEmpty())
        frage = QStringLiteral("Sie haben dem neuen Label kein Logbuch zugeordnet. In diesem Falle "
                               "können keine QSL-Karten oder -Etiketten gedruckt werden.\n"
                               "Trotzdem speichern?");
    else if (Ctrl && !Ctrl->TestLogbuch())
        frage = QStringLiteral("Es gab Probleme beim Lesen des zugeordneten Logbuchs. In diesem "
                               "Falle können keine QSL-Karten oder -Etiketten gedruckt werden. "
                               "Wiederholen Sie die Logbuchzuordnung.\nTrotzdem speichern?");
    if (!frage.isEmpty() && !qdlabel::LabelFrage()(frage, false))
        return false;
    // The result of saving is read from the mode: if the form is still in the same changed mode
    // afterwards, nothing was stored. If there was nothing to save beforehand, an unchanged mode
    // counts as success.
    const enumLabelListeMode vorher = AktMode;
    if (Ctrl)
        ModusSpeichern();
    // Not stored (incomplete, or the write failed and the user was told): the form stays open
    // with its entries.
    if (AktMode == vorher && istChanged(vorher))
        return false;
    setModalResult(0);
    if (Ctrl) {
        // btnfertigzustartseiteClick reads the template from this record after the save, so it
        // must be brought up to date here.
        DatenAusForm(Ctrl->R);
        Ctrl->UebLabel = Ctrl->fUebLabel;
    }
    return true;
}

void TLabelNeuFormVX7::btnfertigzumeClick()
{
    // The second test is needed because speichernFertig can also return true without a controller.
    if (!speichernFertig() || !Ctrl)
        return;
    Ctrl->WechsleZuMaskeneditor(!aendern);
}

void TLabelNeuFormVX7::btnfertigzustartseiteClick()
{
    if (!speichernFertig() || !Ctrl)
        return;
    // For a change, modusSchreiben has already stored the design with the label, so only the
    // switch to the list is left.
    if (aendern) {
        Ctrl->WechsleZuLabelListe();
        return;
    }
    const QString v = Ctrl->R.lVorlage_text_.trimmed();
    // A new label gets its design here, after its record exists; without a template, or with "-",
    // there is nothing to copy.
    if (!v.isEmpty() && v != QStringLiteral("-"))
        Ctrl->SpeichereVorlageInLabel(LabelUntergrund->Blatt(), Ctrl->R);
    if (Ctrl->VonLabelListe)
        Ctrl->WechsleZuLabelListe();
    else
        Ctrl->WechsleZuStartseite();
}

void TLabelNeuFormVX7::btnabbruchClick()
{
    setModalResult(0);
    SchliesseAuswahl();
    if (!Ctrl)
        return;
    // Leads to the same place that the constructor wrote on the button.
    if (aendern || Ctrl->VonLabelListe)
        Ctrl->WechsleZuLabelListe();
    else
        Ctrl->WechsleZuStartseite();
}

// The zero timer has this form as its context, so the pending call is dropped if the form is
// destroyed before it runs.
void TLabelNeuFormVX7::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    // The preview follows once the layout has placed it.
    QTimer::singleShot(0, this, [this] { AnpassungLabelvorschau(); });
}

// Receives the answers of the embedded pickers: wParam carries the kind and text the key. They
// count only while a picker is open; with auswahlArt at 0 they go on to the base class like any
// other event. The type must be checked first, because static_cast does not verify it.
bool TLabelNeuFormVX7::event(QEvent *e)
{
    if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
        auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
        if (m->msg == kMsgAuswahlGewaehlt && auswahlArt != 0) {
            AuswahlGewaehlt(int32_t(m->wParam), m->text);
            return true;
        }
        if (m->msg == kMsgAuswahlAbbruch && auswahlArt != 0) {
            AuswahlAbbruch();
            return true;
        }
    }
    return TqvForm::event(e);
}
