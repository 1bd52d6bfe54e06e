/*
 * Builds and runs the dialog that creates a label from a name, a template, a format and a logbook.
 * The handlers of the format list and the pickers read the controls into a record, change it, fill
 * the form from it and report the edit; the mode step that follows ends in modusZeigen, which
 * decides what is visible and enabled. stopchange keeps the form's own filling from counting as an
 * edit. ZeigeLabelNeuDialog runs the form modally: on mrOk it reads the entries into the
 * controller's record, on another result it removes a label that was stored only to bind a
 * logbook.
 */
#include "label/manage/LabelNeuForm.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelDialoge.h"
#include "label/manage/LabelFormTeile.h"
#include "label/manage/LabelListeFkt.h"
#include "label/manage/LabelModus.h"
#include "projects/FelderLabelFenster.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/TextLabel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace labelneu {

namespace {

constexpr int32_t kHilfeDialog = 310020004;
constexpr int32_t kHilfeName = 100030004;
constexpr int32_t kHilfeWahl = 100030006;

// The values are the row numbers of the format list, so their order must match kFormatAuswahl,
// which starts at kStandardkarte. The three e-mail entries stay together because DatenInForm
// counts on from kEMail1.
enum { kAuswaehlen, kStandardkarte, kAndereKarten, kEtiketten, kEMail1, kEMail2, kEMail3 };

// The format list's entry i: "auswählen", then the shared entries.
QString format(int i)
{
    return i == kAuswaehlen ? QStringLiteral("auswählen")
                            : QString::fromUtf8(qdlabel::kFormatAuswahl[i - 1]);
}

QLabel *textLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    return qvTextLabel(parent, QString::fromLatin1(name), text);
}

QLabel *bemerkung(QWidget *parent, const char *name, const char *text)
{
    QLabel *l = textLabel(parent, name, Sprachtext(QString::fromUtf8(text)));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    l->setPalette(p);
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}

QPushButton *wahlKnopf(QWidget *parent, const char *name, const char *text)
{
    auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("HelpContext", kHilfeWahl);
    return b;
}

// The link "ändern" beside a value.
QPushButton *linkKnopf(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(Sprachtext(QStringLiteral("ändern")), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: underline; "
                                    "border: none; padding: 0 4px; }"));
    b->setProperty("HelpContext", kHilfeWahl);
    return b;
}

// One control of the form's table: a text, the name entry, the format list, a picker button
// with its text or the link "ändern"; it is made into the member it names.
struct Feld
{
    enum class Art { Text, Pfad, Name, Format, Wahl, Link };
    Art art;
    const char *name;
    std::function<void(QWidget *)> setze;
    const char *text = nullptr;

    // ziel is captured by reference, so the member must outlive the field. The static_cast is not
    // checked at run time: W has to fit what baue makes for the kind, for instance QComboBox for
    // Art::Format and QLineEdit for Art::Name.
    template <class W>
    Feld(Art a, const char *n, W *&ziel, const char *t = nullptr)
        : art(a), name(n), setze([&ziel](QWidget *w) { ziel = static_cast<W *>(w); }), text(t)
    {
    }

    // Makes the control for its kind as a child of parent and stores it in the form's member
    // through setze, so the connections and hooks can use the member once bauen has gone through
    // the table.
    QWidget *baue(QWidget *parent) const
    {
        QWidget *w = nullptr;
        switch (art) {
        case Art::Text:
            w = textLabel(parent, name);
            break;
        case Art::Pfad: {
            // Shortened in the middle, whole in the tool tip.
            auto *l = new TqvPfadLabel(parent);
            l->setObjectName(QString::fromLatin1(name));
            w = l;
            break;
        }
        case Art::Name: {
            auto *e = new QLineEdit(parent);
            e->setObjectName(QString::fromLatin1(name));
            // Twenty characters match the room for the name in the label key, characters 11 to 30.
            e->setMaxLength(20);
            e->setProperty("HelpContext", kHilfeName);
            w = e;
            break;
        }
        case Art::Format: {
            auto *c = new QComboBox(parent);
            c->setObjectName(QString::fromLatin1(name));
            for (int i = kAuswaehlen; i <= kEMail3; ++i)
                c->addItem(Sprachtext(format(i)));
            w = c;
            break;
        }
        case Art::Wahl:
            w = wahlKnopf(parent, name, text);
            break;
        case Art::Link:
            w = linkKnopf(parent, name);
            break;
        }
        setze(w);
        return w;
    }
};

// A grey note under a section, kept in its member.
struct Bemerkung
{
    const char *name;
    const char *text;
    QLabel *&ziel;
};

// A section of the form: its heading, its rows of controls and its note.
struct Abschnitt
{
    const char *titelName;
    const char *titel;
    std::vector<std::vector<Feld>> reihen;
    Bemerkung bemerkung;
};

} // namespace

} // namespace labelneu

using namespace labelneu;

TLabelNeuForm::TLabelNeuForm(QWidget *aowner, TLabelListeCtrl *aCtrl, bool agross)
    : TqvForm(aowner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      qdlabel::TLabelModusForm<TLabelNeuForm>(aCtrl), gross(agross)
{
    setObjectName(QStringLiteral("LabelNeuForm"));
    // Cancelling asks with a question of its own.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setWindowTitle(Sprachtext(QStringLiteral("Label")));
    setProperty("HelpContext", kHilfeDialog);
    Scaled = oWinskal().Skal10(this, false);
    Form_HatScrollbox = true;
    bauen();
    // Needs the controls from bauen and a valid Ctrl, since a reset loads its record from the
    // controller and fills the form. Called from the constructor, the hooks run in this class's
    // version even if a class is derived from it.
    SetMode(eLabelListeResetNeu);
}

TLabelNeuForm::~TLabelNeuForm() = default;

void TLabelNeuForm::bauen()
{
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    resize(s(620), s(470));
    auto *haupt = qdlabel::stapel(this);

    // Heading panel.
    auto *kopf = new QFrame(this);
    kopf->setObjectName(QStringLiteral("panelCaptions"));
    qvKopfBand(kopf);
    auto *kl = new QVBoxLayout(kopf);
    kl->setContentsMargins(s(14), s(8), s(14), s(8));
    const qdlabel::TUeberschriften u =
        qdlabel::baueUeberschriften(kl, Sprachtext(QStringLiteral("Label")),
                                    Sprachtext(QStringLiteral("neues Label erstellen")), 1.5);
    for (QLabel *l : {u.titel, u.untertitel})
        l->setWordWrap(true);
    haupt->addWidget(kopf);

    auto *mitte = new QWidget(this);
    mitte->setObjectName(QStringLiteral("pForm"));
    auto *g = new QGridLayout(mitte);
    m_tabelle = g;
    g->setContentsMargins(s(14), s(12), s(14), s(8));
    g->setHorizontalSpacing(s(10));
    g->setVerticalSpacing(s(4));
    g->setColumnStretch(1, 1);
    const auto titel = [&](const char *name, const char *text) {
        QLabel *l = textLabel(mitte, name, Sprachtext(QString::fromUtf8(text)));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // The four sections as rows of controls; a row of several gets a stretch at its end.
    using Art = Feld::Art;
    const Abschnitt abschnitte[] = {
        {"lName", "Name:", {{{Art::Name, "eName", eName}}},
         {"lbemerkungname", "Vergeben Sie dem Label einen eindeutigen Namen.", lbemerkungname}},
        {"lVorlage", "Vorlage:",
         {{{Art::Text, "lVorlage_", lVorlage_},
           {Art::Link, "lbtnVorlage", lbtnVorlage},
           {Art::Wahl, "btnVorlage", btnVorlage, "auswählen ..."}}},
         {"lbemerkungvorlage",
          "Vorlagen erleichtern die Labelerstellung. Es muß aber keine Vorlage ausgewählt werden.",
          lbemerkungvorlage}},
        {"lFormatTitel", "Format:",
         {{{Art::Format, "cFormat", cFormat}},
          {{Art::Text, "lKarte_", lKarte_},
           {Art::Link, "lbtnKarte", lbtnKarte},
           {Art::Wahl, "btnKarte", btnKarte, "Kartentyp auswählen ..."},
           {Art::Text, "lEtikette_", lEtikette_},
           {Art::Link, "lbtnEtikette", lbtnEtikette},
           {Art::Wahl, "btnEtikette", btnEtikette, "Etikettentyp auswählen ..."}},
          {{Art::Text, "lFormat", lFormat}}},
         {"lbemerkungformat",
          "Hier kann angegeben werden, ob das Label auf eine Karte oder Etikette gedruckt werden "
          "soll.",
          lbemerkungformat}},
        {"lLogbuchTitel", "Logbuch:",
         {{{Art::Text, "llogbuch", llogbuch},
           {Art::Link, "lbtnLBZuordnung", lbtnLBZuordnung},
           {Art::Wahl, "btnLBZuordnung", btnLBZuordnung, "Logbuch auswählen ..."}},
          {{Art::Pfad, "lDatei", lDatei}}},
         {"lbemerkunglogbuch", "Für welche Logbuchdatei sollen Label ausgedruckt werden?",
          lbemerkunglogbuch}},
    };
    // The running grid row. The name section takes rows 0 and 1, a gap row 2, the template rows 3
    // and 4; the format starts at 6 and the logbook at 11, which leaves 14 for the stretch and 15
    // for the reason text.
    int zeile = 0;
    for (const Abschnitt &a : abschnitte) {
        if (zeile > 0)
            g->setRowMinimumHeight(zeile++, s(8));
        // zeile does not advance here: the heading shares its row with the section's first line of
        // controls.
        g->addWidget(titel(a.titelName, a.titel), zeile, 0);
        for (const auto &reihe : a.reihen) {
            // The holder stays null for a line with a single control; FormShow tells the two cases
            // apart by it.
            TReihe r{zeile, nullptr, {}};
            if (reihe.size() == 1) {
                r.teile.push_back(reihe.front().baue(mitte));
                g->addWidget(r.teile.back(), zeile, 1);
            } else {
                // In a box of its own: a row whose controls are all hidden still counts, with
                // the spacing above it.
                r.halter = new QWidget(mitte);
                auto *h = new QHBoxLayout(r.halter);
                h->setContentsMargins(0, 0, 0, 0);
                for (const Feld &f : reihe) {
                    r.teile.push_back(f.baue(mitte));
                    // A name beside its buttons stays on one line.
                    if (auto *l = qobject_cast<QLabel *>(r.teile.back()))
                        l->setWordWrap(false);
                    h->addWidget(r.teile.back());
                }
                h->addStretch(1);
                g->addWidget(r.halter, zeile, 1);
            }
            m_reihen.push_back(std::move(r));
            ++zeile;
        }
        a.bemerkung.ziel = bemerkung(mitte, a.bemerkung.name, a.bemerkung.text);
        // A note that goes once its step is done keeps its room: the rows below stay where
        // the user aims.
        QSizePolicy halten = a.bemerkung.ziel->sizePolicy();
        halten.setRetainSizeWhenHidden(true);
        a.bemerkung.ziel->setSizePolicy(halten);
        g->addWidget(a.bemerkung.ziel, zeile++, 1);
    }
    // An empty row takes the spare height, which keeps the sections together at the top and the
    // reason text at the bottom.
    g->setRowStretch(zeile++, 1);
    // Why "Fertigstellen" cannot be pressed yet.
    lGrundFertig = textLabel(mitte, "lGrundFertig");
    lGrundFertig->setWordWrap(true);
    {
        QPalette p = lGrundFertig->palette();
        p.setColor(QPalette::WindowText, QColor(0xa0, 0x20, 0x20));
        lGrundFertig->setPalette(p);
    }
    g->addWidget(lGrundFertig, zeile++, 0, 1, 2);
    haupt->addWidget(mitte, 1);

    // Button row: the handlers decide when the dialog closes.
    QHBoxLayout *ul =
        qdlabel::baueKnopfzeile(this, haupt, "panelbuttonsvx4", s(10), s(6), s(10), s(8));
    QWidget *unten = ul->parentWidget();
    const auto knopf = [&](const char *name, TqvBitBtnKind kind, const char *text) {
        auto *b = new TqvBitBtn(unten);
        b->setObjectName(QString::fromLatin1(name));
        b->setQvKind(kind);
        if (text)
            b->setText(Sprachtext(QString::fromUtf8(text)));
        if (kind != TqvBitBtnKind::bkHelp)
            b->setModalResult(mrNone);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + s(56));
        return b;
    };
    btnHilfeVX4 = knopf("btnHilfeVX4", TqvBitBtnKind::bkHelp, nullptr);
    btnAssistent = knopf("btnAssistent", TqvBitBtnKind::bkCustom, "Assistent");
    btnspeichern = knopf("btnspeichern", TqvBitBtnKind::bkOK, "Fertigstellen");
    btnabbruchvx4 = knopf("btnabbruchvx4", TqvBitBtnKind::bkCancel, nullptr);
    btnabbruchvx4->setCancel(true);
    btnspeichern->setDefault(true);
    ul->addWidget(btnHilfeVX4);
    ul->addWidget(btnAssistent);
    ul->addStretch(1);
    ul->addWidget(btnspeichern);
    ul->addWidget(btnabbruchvx4);

    // Connected only after the format list is filled: the first addItem makes entry 0 current and
    // emits currentIndexChanged, which would otherwise count as an edit while the form is half
    // built.
    connect(eName, &QLineEdit::textChanged, this, [this] { eNameChange(); });
    connect(cFormat, &QComboBox::currentIndexChanged, this, [this] { cFormatChange(); });
    for (QPushButton *b : {btnEtikette, lbtnEtikette})
        connect(b, &QPushButton::clicked, this, [this] { EtiketteClick(); });
    for (QPushButton *b : {btnKarte, lbtnKarte})
        connect(b, &QPushButton::clicked, this, [this] { KarteClick(); });
    for (QPushButton *b : {btnVorlage, lbtnVorlage})
        connect(b, &QPushButton::clicked, this, [this] { VorlageClick(); });
    for (QPushButton *b : {btnLBZuordnung, lbtnLBZuordnung})
        connect(b, &QPushButton::clicked, this, [this] { LBZuordnungClick(); });
    connect(btnspeichern, &QPushButton::clicked, this, [this] { btnspeichernClick(); });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { btnabbruchvx4Click(); });
    connect(btnAssistent, &QPushButton::clicked, this, [this] { btnAssistentClick(); });
}

void TLabelNeuForm::FormShow()
{
    // A row keeps its height whichever of its controls show and whether its text is filled
    // yet: the rows below stay where the user aims. Measured once the look is settled.
    if (!m_tabelle)
        return;
    for (const TReihe &r : m_reihen) {
        int hoehe = 0;
        for (QWidget *w : r.teile) {
            w->ensurePolished();
            // Hidden controls are measured too, and the font height covers a label whose text is
            // still empty. With hints of 0, 18 and 26 and a font height of 16 the line gets 26.
            hoehe = std::max({hoehe, w->sizeHint().height(), w->fontMetrics().height()});
        }
        if (r.halter)
            r.halter->setMinimumHeight(hoehe);
        else
            m_tabelle->setRowMinimumHeight(r.zeile, hoehe);
    }
}

// With gross set, the question goes to the owning form; without it, or without a TqvForm as
// parent, the answer is this form, as it is under ZeigeLabelNeuDialog.
TqvForm *TLabelNeuForm::GetSkalForm()
{
    if (gross)
        if (auto *owner = qobject_cast<TqvForm *>(parentWidget()))
            return owner->GetSkalForm();
    return this;
}

void TLabelNeuForm::initMitDaten()
{
    SetMode(eLabelListeResetNeu);
}

void TLabelNeuForm::modusEingabe(enumLabelListeMode)
{
    eName->setEnabled(true);
    if (eName->focusPolicy() != Qt::NoFocus)
        eName->setFocus();
}

void TLabelNeuForm::modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode, bool)
{
    // Runs before the show step loads the label, which then uses the name just saved. For
    // eLabelListeSpeichereNeu the machine gets here only after a successful write, so fUebLabel
    // names a stored label.
    aktname = R.eName_text.trimmed();
    if (Mode == eLabelListeSpeichereNeu)
        Ctrl->fUebLabel = qdlabel::LabelKey(aktgruppe, aktname);
}

// For template and logbook, the record decides between the link that changes the value and the
// button that first picks it. The card button needs more: no card yet and the entry kAndereKarten
// chosen.
void TLabelNeuForm::modusZeigen(const TLabelListeRec &R)
{
    const bool karte = !R.lKarte_text_.trimmed().isEmpty();
    const bool etikette = !R.letikette_text_.trimmed().isEmpty();
    lKarte_->setVisible(karte);
    lbtnKarte->setVisible(karte);
    lEtikette_->setVisible(etikette);
    lbtnEtikette->setVisible(etikette);
    btnKarte->setVisible(!karte && cFormat->currentText() == format(kAndereKarten));
    btnEtikette->setVisible(false);
    const bool vorlage = !R.lVorlage_text_.trimmed().isEmpty();
    btnVorlage->setVisible(!vorlage);
    lbtnVorlage->setVisible(vorlage);
    const bool logbuch = TLabelListeCtrl::HatLogbuch(R);
    btnLBZuordnung->setVisible(!logbuch);
    lbtnLBZuordnung->setVisible(logbuch);
    // A logbook is bound to a stored label only: a new label must be complete first.
    const bool neu = AktMode == eLabelListeResetNeu || AktMode == eLabelListeChangedNeu;
    const bool lbMoeglich = !neu || TLabelListeCtrl::TestVollstaendig(R);
    btnLBZuordnung->setEnabled(lbMoeglich);
    lbtnLBZuordnung->setEnabled(lbMoeglich);
    // Complete is not enough, the record must also be edited. Right after a save the mode is
    // eLabelListeAnzeigen, so the button locks although nothing is missing.
    const bool fertig = qdlabel::istGeaendertModus(AktMode) && TLabelListeCtrl::TestVollstaendig(R);
    btnspeichern->setEnabled(fertig);
    // The reason can be empty although the button is locked, as with entries that lack nothing but
    // were not edited; the text is then hidden.
    const QString grund = fertig ? QString() : GrundFertigGesperrt(R);
    lGrundFertig->setText(grund);
    lGrundFertig->setVisible(!grund.isEmpty());
    btnspeichern->setToolTip(grund);
}

// Names a single gap, the first found in the order call sign, name, format: with name and format
// both missing, only the name is asked for. Empty means that none of these three is missing.
QString TLabelNeuForm::GrundFertigGesperrt(const TLabelListeRec &R) const
{
    if (R.eGruppe_text.trimmed().isEmpty())
        return Sprachtext(QStringLiteral(
            "„Fertigstellen“ ist gesperrt: Das eigene Rufzeichen fehlt. Tragen Sie es unter "
            "<Extras - Programm-Optionen>, „Persönliche Daten“, ein."));
    if (R.eName_text.trimmed().isEmpty())
        return Sprachtext(
            QStringLiteral("„Fertigstellen“ ist gesperrt: Vergeben Sie dem Label einen Namen."));
    if (R.letikette_text_.trimmed().isEmpty() && R.lKarte_text_.trimmed().isEmpty() &&
        R.emailtyp_b == 0)
        return Sprachtext(QStringLiteral(
            "„Fertigstellen“ ist gesperrt: Wählen Sie unter „Format“ eine Karte, Etiketten "
            "oder eine E-Mail-Art."));
    return QString();
}

void TLabelNeuForm::DatenGeaendert()
{
    if (AktMode == eLabelListeAnzeigen)
        return;
    // The form's group follows the own call sign even while no step is due.
    TLabelListeRec R;
    // Called to set aktgruppe; this record is dropped, and a change step reads the form again into
    // its own.
    DatenAusForm(R);
    ModusGeaendert();
}

// The group is not an entry of the form: it is taken from the settings on each read and also kept
// in aktgruppe, from which the label key is built. Values whose display is shortened or translated
// come from properties and the tool tip, where DatenInForm left them unaltered.
void TLabelNeuForm::DatenAusForm(TLabelListeRec &R)
{
    aktgruppe = oSetups ? oSetups->GetGlobCall(false, true).trimmed() : QString();
    R.eGruppe_text = aktgruppe;
    R.eName_text = eName->text();
    R.eNichtanzeigen_checked = false;
    qdlabel::leseEtiketteKarte(R, lEtikette_, lKarte_);
    R.llogbuch_text = llogbuch->property("programm").toString();
    R.lDatei_text = lDatei->property("datei").toString();
    R.lVorlage_text_ = lVorlage_->toolTip();
    R.Dateityp_b = Dateityp;
    const QString f = cFormat->currentText();
    if (f == format(kStandardkarte))
        R.lKarte_text_ = qdlabel::StandardKarteKey();
    else if (f == format(kEMail1))
        R.emailtyp_b = kEMailNurText;
    else if (f == format(kEMail2))
        R.emailtyp_b = kEMailRueckseite;
    else if (f == format(kEMail3))
        R.emailtyp_b = kEMailZweiBilder;
}

void TLabelNeuForm::DatenInForm(const TLabelListeRec &R)
{
    // setCurrentIndex and setText below emit change signals. stopchange keeps eNameChange and
    // cFormatChange from reporting them as edits, or the fill would step the mode machine from
    // inside one of its own steps. It is cleared again as the last act.
    stopchange = true;
    lbemerkungformat->setVisible(false);
    // The first match wins: standard card, other card, label, e-mail. The e-mail kind becomes a
    // row by its distance from kEMailNurText: kEMailNurText itself gives kEMail1, which is row 4.
    // A value outside the range leaves the choice at kAuswaehlen.
    int wahl = kAuswaehlen;
    if (R.lKarte_text_ == qdlabel::StandardKarteKey())
        wahl = kStandardkarte;
    else if (!R.lKarte_text_.trimmed().isEmpty())
        wahl = kAndereKarten;
    else if (!R.letikette_text_.trimmed().isEmpty())
        wahl = kEtiketten;
    else if (R.emailtyp_b >= kEMailNurText && R.emailtyp_b <= kEMailZweiBilder)
        wahl = kEMail1 + R.emailtyp_b - kEMailNurText;
    const int i = cFormat->findText(format(wahl));
    if (i >= 0)
        cFormat->setCurrentIndex(i);
    if (wahl == kAuswaehlen)
        lbemerkungformat->setVisible(true);

    eName->setText(R.eName_text);
    lbemerkungname->setVisible(R.eName_text.isEmpty());
    qdlabel::zeigeEtiketteKarte(R, lEtikette_, lKarte_, qdlabel::ohneLeerraum);
    // The raw value goes into a property because the text shown is made from three fields and
    // could not be read back.
    llogbuch->setProperty("programm", R.llogbuch_text);
    llogbuch->setText(
        TLabelListeCtrl::LogbuchArt(R.llogbuch_text, R.Dateityp_b, R.lDatei_text));
    lbemerkunglogbuch->setVisible(!TLabelListeCtrl::HatLogbuch(R));
    lDatei->setProperty("datei", R.lDatei_text);
    lDatei->setText(TLabelListeCtrl::DateiAnzeige(R.llogbuch_text, R.Dateityp_b, R.lDatei_text));
    lFormat->setText(R.lFormatGroesse_text);
    lVorlage_->setToolTip(R.lVorlage_text_);
    // A stored "-" is a decision for no template and differs from an empty value: it is shown as
    // such, and the note about templates stays hidden.
    const QString vorlage = R.lVorlage_text_.trimmed() == QStringLiteral("-")
                                ? Sprachtext(QStringLiteral("keine Vorlage"))
                                : R.lVorlage_text_.simplified();
    lVorlage_->setText(oLabelFkt ? oLabelFkt->UebersetzeVorlagen(vorlage) : vorlage);
    lbemerkungvorlage->setVisible(R.lVorlage_text_.isEmpty());
    // Dateityp has no control of its own; the member carries it from this fill to the next
    // DatenAusForm.
    Dateityp = R.Dateityp_b;
    stopchange = false;
}

void TLabelNeuForm::eNameChange()
{
    // The fill of DatenInForm is no edit of the user.
    if (!stopchange)
        DatenGeaendert();
    lbemerkungname->setVisible(eName->text().isEmpty());
}

void TLabelNeuForm::cFormatChange()
{
    if (stopchange)
        return;
    // aendereRec fills the form again, which sets the format list; that does not lead back here
    // because DatenInForm has stopchange set.
    aendereRec([this](TLabelListeRec &R) {
        Ctrl->Post_EtikKarteFormat(cFormat->currentText(), R);
        Ctrl->SetFormatText(R);
    });
}

// The inaktiv guard lasts until the picker has returned and the form is filled again. aendereRec
// reports an edit in any case, even if the picker left the record as it was.
template <class F> void TLabelNeuForm::mitPicker(F picker)
{
    const qdlabel::TFormInaktiv inaktiv(this);
    aendereRec(picker);
}

void TLabelNeuForm::EtiketteClick()
{
    mitPicker([this](TLabelListeRec &R) { Ctrl->HoleEtikette(R); });
}

void TLabelNeuForm::KarteClick()
{
    mitPicker([this](TLabelListeRec &R) { Ctrl->HoleKarte(R); });
}

void TLabelNeuForm::VorlageClick()
{
    mitPicker([this](TLabelListeRec &R) { Ctrl->HoleVorlage(R); });
}

void TLabelNeuForm::LBZuordnungClick()
{
    // Only a stored label takes a logbook: a complete new label is saved first.
    const bool neu = AktMode == eLabelListeResetNeu || AktMode == eLabelListeChangedNeu;
    // The mode was read first because a successful save changes AktMode. A complete, edited new
    // label is written by this step; for a label already stored the machine returns at once, since
    // AktMode is then not eLabelListeChangedNeu.
    SetMode(eLabelListeSpeichereNeu);
    // modusGespeichert sets aktname, so an empty one means that no label is stored and there is
    // nothing to bind to.
    if (aktname.isEmpty())
        return;
    // Lets VerwirfGespeichertes remove the label if the dialog does not end with mrOk.
    if (neu)
        nurFuerLogbuchGespeichert = true;
    const qdlabel::TFormInaktiv inaktiv(this);
    TLabelListeRec R;
    DatenAusForm(R);
    Ctrl->LogbuchZuordnungName(R);
    DatenInForm(R);
    // The stored label goes on in change mode: the reset loads it, and DatenGeaendert moves on to
    // eLabelListeChangedAendern, so that the finish button can unlock and saves the same label as
    // a change.
    SetMode(eLabelListeResetAendern);
    DatenGeaendert();
}

// Returns true only when the label is stored and mrOk is set; otherwise mrNone keeps the dialog
// open. A logbook that is missing or yields no fields leads to a question the user can answer with
// yes, not to a refusal.
bool TLabelNeuForm::btnspeichernClick()
{
    const QString caption = Sprachtext(QStringLiteral("Labelerstellung"));
    const QString trotzdem =
        QStringLiteral("\n") + Sprachtext(QStringLiteral("Trotzdem speichern?"));
    TLabelListeRec gebunden;
    DatenAusForm(gebunden);
    if (!TLabelListeCtrl::HatLogbuch(gebunden)) {
        if (!oMessages().qvJaNeinFrage(
                caption, Sprachtext(QStringLiteral("Kein Logbuch zugewiesen")),
                Sprachtext(QStringLiteral("Sie haben dem neuen Label kein Logbuch zugeordnet. In "
                                          "diesem Falle können keine QSL-Karten oder -Etiketten "
                                          "gedruckt werden.")) +
                    trotzdem,
                false)) {
            setModalResult(mrNone);
            return false;
        }
    } else if (!Ctrl->TestLogbuch()) {
        if (!oMessages().qvJaNeinFrage(
                caption, Sprachtext(QStringLiteral("Keine Felder im Logbuch gefunden")),
                Sprachtext(QStringLiteral(
                    "Es gab Probleme beim Lesen des zugeordneten Logbuchs. In diesem Falle können "
                    "keine QSL-Karten oder -Etiketten gedruckt werden. Wiederholen Sie die "
                    "Logbuchzuordnung.")) +
                    trotzdem,
                false)) {
            setModalResult(mrNone);
            return false;
        }
    }
    // The step reports no result, so success is read from the state: a finished save ends in
    // eLabelListeAnzeigen with aktname set, while an incomplete or failed one leaves the changed
    // mode.
    ModusSpeichern();
    // Only a stored label ends the dialog as done; otherwise every entry stays.
    if (AktMode != eLabelListeAnzeigen || aktname.isEmpty()) {
        TLabelListeRec R;
        DatenAusForm(R);
        if (!TLabelListeCtrl::TestVollstaendig(R))
            oMessages().qvHinweis(
                caption, Sprachtext(QStringLiteral("Label unvollständig")),
                Sprachtext(QStringLiteral("Vergeben Sie dem Label einen Namen und wählen Sie "
                                          "eine Karte, eine Etikette oder eine Email-Art aus.")),
                false);
        setModalResult(mrNone);
        return false;
    }
    // modusGespeichert sets this key only for a new label. After a logbook was bound the last save
    // is a change, perhaps under another name, so the key is built again here.
    Ctrl->fUebLabel = qdlabel::LabelKey(aktgruppe, aktname);
    setModalResult(mrOk);
    return true;
}

// True lets the caller drop the entries and close. Without edits there is no question.
bool TLabelNeuForm::abbrechenErlaubt()
{
    if (!qdlabel::istGeaendertModus(AktMode))
        return true;
    switch (qvSpeichernFrage(QString(), Sprachtext(QStringLiteral("Änderungen speichern?")))) {
    case SpeichernAntwort::Speichern:
        // Saved this way the label is done: the caller goes on with it. While "Fertigstellen"
        // is locked its reason is the answer, not a save that cannot succeed.
        if (!btnspeichern->isEnabled()) {
            oMessages().qvHinweis(windowTitle(), QString(),
                                  lGrundFertig->text().isEmpty()
                                      ? Sprachtext(QStringLiteral("Das Label ist noch nicht "
                                                                  "vollständig."))
                                      : lGrundFertig->text(),
                                  false);
            return false;
        }
        // False even after a successful save: btnspeichernClick has then set mrOk, and true would
        // make btnabbruchvx4Click replace it with mrCancel.
        btnspeichernClick();
        return false;
    case SpeichernAntwort::Zurueck:
        return false;
    case SpeichernAntwort::Verwerfen:
        break;
    }
    return true;
}

void TLabelNeuForm::btnabbruchvx4Click()
{
    if (abbrechenErlaubt())
        setModalResult(mrCancel);
}

// A result already set means that a handler has settled the matter, so the question comes only
// while ModalResult is mrNone. Ignoring the event leaves the ending to the modal result, such as
// the mrOk of a save made from the question.
void TLabelNeuForm::closeEvent(QCloseEvent *e)
{
    // The window's close box asks as cancel does.
    if (istModal() && ModalResult() == mrNone && !abbrechenErlaubt()) {
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

void TLabelNeuForm::btnAssistentClick()
{
    // The wizard starts a fresh label: entries made here go only on the user's word.
    if (qdlabel::istGeaendertModus(AktMode) &&
        !oMessages().qvJaNeinFrage(
            Sprachtext(QStringLiteral("Labelerstellung")),
            Sprachtext(QStringLiteral("Zum Assistenten wechseln?")),
            Sprachtext(QStringLiteral("Der Assistent beginnt ein neues Label. Die Eingaben in "
                                      "diesem Fenster gehen dabei verloren.")),
            false)) {
        setModalResult(mrNone);
        return;
    }
    // Not mrOk, so ZeigeLabelNeuDialog also removes a label stored only for its logbook before it
    // returns mrYes to its caller.
    setModalResult(mrYes);
}

void TLabelNeuForm::VerwirfGespeichertes()
{
    // The exchange comes first in the condition and clears the flag whatever the other tests say,
    // so a second call deletes nothing.
    if (!std::exchange(nurFuerLogbuchGespeichert, false) || aktname.isEmpty() || !Ctrl ||
        !Ctrl->dbLabel())
        return;
    QString grund;
    if (!TLabelFkt::LoescheLabel(*Ctrl->dbLabel(), aktgruppe, aktname, &grund))
        qdlabel::LabelListeMeldung()(TLabelFkt::NichtGeloeschtText(aktname, grund));
    aktname.clear();
}

int qdlabel::ZeigeLabelNeuDialog(TLabelListeCtrl &ctrl)
{
    TLabelNeuForm form(nullptr, &ctrl, false);
    const int ergebnis = form.ShowTransparentModal(nullptr);
    // The form is closed but still alive, so its controls can be read. After mrOk they hold the
    // label that the show step loaded.
    if (ergebnis == mrOk)
        form.DatenAusForm(ctrl.R);
    else
        form.VerwirfGespeichertes();
    return ergebnis;
}
