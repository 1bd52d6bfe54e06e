/*
 * Runs the form that shows the labels of one kind at a time (Etiketten, Karten or EMail) in a
 * painted list, with a preview and with panels for copying a label and writing its note. The
 * controller delivers all labels as text lines; UpdateLabels keeps those of the kind in
 * aktschalter, and the list paints them straight from the form's string list. The pair aktgruppe
 * and aktname is the current label: clicks, the left menu and the buttons act on it. User actions
 * end mostly in SetzeModus, which hands over to the shared mode base; its hooks here fill the
 * fields, open a panel, store and reselect.
 */
#include "label/manage/LabelListeFormVx7.h"
#include "label/manage/LabelFormTeile.h"

#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "label/manage/LabelListeVorschau.h"
#include "label/manage/LabelModus.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/LayoutBasis.h"
#include "ui/LinksMenue.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace qdlabel {

// The list of the labels of one kind: one painted item of 100 pixels per label with its
// name in bold, its format and its logbook.
class TLabelControlListVx7 : public QWidget
{
public:
    explicit TLabelControlListVx7(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ControlListSat"));
        setFocusPolicy(Qt::StrongFocus);
    }

    // Lines "N;name[group];format;logbook".
    void setZeilen(const QStringList *zeilen, int32_t anzahl)
    {
        // Only the pointer is kept, so the string list must outlive this widget's use of it. After
        // lines were added or removed this has to be called again, because count and height are
        // fixed here: 3 labels give 3 * 100 + 24 = 324 pixels.
        m_zeilen = zeilen;
        ItemCount = anzahl;
        setMinimumHeight(ItemCount * ItemHeight + kKopf);
        update();
    }
    // Row in the lines handed to setZeilen, not in the controller's full list; -1 means that no
    // row is selected.
    int32_t ItemIndex = -1;
    int32_t ItemCount = 0;
    int32_t ItemHeight = 100;
    QColor ItemColor = Qt::white, ListColor = QColor(0xF3, 0xF3, 0xF3),
           SelectedColor = QColor(0xD0, 0xE4, 0xF7);
    std::function<void(int32_t)> OnItemClick;

    // The three texts of an item: name, format, logbook.
    static QStringList felder(const QString &zeile)
    {
        // "N;Kunde[Adressen];A4;Log1" gives "Kunde", "A4" and "Log1". value() returns an empty
        // string for a field that is absent, so a short line paints blanks instead of failing.
        const QStringList f = zeile.split(QLatin1Char(';'));
        const QString name = f.value(1).section(QLatin1Char('['), 0, 0);
        return {name, f.value(2), f.value(3)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont kopf = font();
        kopf.setBold(true);
        p.setFont(kopf);
        p.drawText(QRect(10, 0, width() - 10, kKopf), Qt::AlignVCenter, QStringLiteral("Label"));
        for (int32_t i = 0; i < ItemCount && m_zeilen; ++i) {
            // Row i starts under the heading band: row 2 covers y = 224 to 323. mousePressEvent
            // reverses this formula, so both must change together.
            const QRect r(0, kKopf + i * ItemHeight, width(), ItemHeight);
            // The selection colour goes before the alternating one; odd rows get ListColor.
            p.fillRect(r, i == ItemIndex ? SelectedColor : (i % 2 ? ListColor : ItemColor));
            const QStringList f = felder(m_zeilen->value(i));
            QFont normal = font();
            QFont fett = normal;
            fett.setBold(true);
            // A font sized in pixels reports a point size of -1; the lower bound keeps the value
            // one that setPointSizeF accepts.
            fett.setPointSizeF(std::max(1.0, normal.pointSizeF() * 1.1));
            // The table holds references to the two fonts, which live until the end of this loop
            // pass; it must not be kept beyond it.
            const struct
            {
                const char *caption;
                int32_t oben;
                const QFont &schrift;
                QString wert;
            } zeilen[] = {{"Name:", 15, fett, f.value(0)},
                          {"auf:", 45, normal, f.value(1)},
                          {"Log:", 65, normal, f.value(2)}};
            for (const auto &z : zeilen) {
                p.setFont(normal);
                // Drawing at a point places the text's baseline there, while the rectangle below
                // is filled from its top. The extra 12 pixels bring caption and value to about the
                // same height.
                p.drawText(QPoint(10, r.top() + z.oben + 12), QString::fromUtf8(z.caption));
                p.setFont(z.schrift);
                p.drawText(QRect(80, r.top() + z.oben, width() - 85, 20),
                           Qt::AlignLeft | Qt::AlignTop, z.wert);
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const int32_t i = (int32_t(e->position().y()) - kKopf) / ItemHeight;
        // Integer division rounds towards zero, so a click at y = 10 would give (10 - 24) / 100 =
        // 0 and pick the first row; the test against the heading height prevents that. A click at
        // y = 250 gives 226 / 100 = 2.
        if (e->position().y() < kKopf || i < 0 || i >= ItemCount)
            return;
        // Set before the callback runs, so the receiver already finds the new selection.
        ItemIndex = i;
        update();
        if (OnItemClick)
            OnItemClick(i);
    }

private:
    static constexpr int32_t kKopf = 24;
    const QStringList *m_zeilen = nullptr;
};

} // namespace qdlabel

namespace {

QPushButton *listeVx7Knopf(QWidget *p, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, p);
    b->setObjectName(QLatin1String(name));
    return b;
}

const QString kListeVx7Kopie = QStringLiteral("Kopie");

} // namespace

// The order matters: the widgets must exist before the menu is filled, aktschalter must be known
// before UpdateLabels filters by it, and the list must be filled before initMitDaten can select a
// row in it.
TLabelListeFormVx7::TLabelListeFormVx7(QWidget *aowner, TLabelListeCtrl *ctrl, bool edit_,
                                       bool gross_, const QString &ueb)
    : TqvForm(aowner), qdlabel::TLabelModusForm<TLabelListeFormVx7>(ctrl), gross(gross_),
      edit(edit_)
{
    AktMode = eLabelListeAnzeigen;
    setObjectName(QStringLiteral("LabelListeFormVx7"));
    setWindowTitle(QStringLiteral("Label-Liste"));
    Form_HatScrollbox = true;
    baueForm();
    // The key has fixed columns, group in the first 10 characters and name in the next 20:
    // "Adressen  Kunde" gives "Adressen" and "Kunde". A key that is too short leaves the name
    // empty.
    aktgruppe = ueb.left(10).trimmed();
    aktname = ueb.mid(10, 20).trimmed();
    if (Ctrl) {
        // The kind of the label handed in chooses the left menu's entry.
        TLabelListeRec R;
        // The filled record is not used here; the call is made for the controller, which is asked
        // for the label's kind right after it.
        Ctrl->InitDatenRec(R, eLabelListeAnzeigen, aktgruppe, aktname);
        aktschalter = Ctrl->GetLinksGruppe();
    }
    // The numbers 0 to 2 are the values of aktschalter and the range LinksMenueWahl clamps to.
    // They also have to follow the order of the groups in the controller's list, since
    // UpdateLabels counts those from 0.
    LinksMenue->Add(0, true, QStringLiteral("Etiketten"));
    LinksMenue->Add(1, true, QStringLiteral("Karten"));
    LinksMenue->Add(2, true, QStringLiteral("EMail"));
    LinksMenue->InitLayout({}, eFarbNrQSL, false, false, [this](QObject *) {
        // LinksMenueWahl sets aktschalter before it moves the menu, so a report caused by that
        // move finds equal numbers here and ends instead of calling it again.
        if (LinksMenue && LinksMenue->AuswahlNr_ != aktschalter)
            LinksMenueWahl(LinksMenue->AuswahlNr_);
    });
    labelupdate = true;
    UpdateLabels();
    SetzeModus(eLabelListeAnzeigen);
    LinksMenue->setAktuell_(aktschalter);
    // The title band shows only while embedded.
    panelPendrovaTitel->setVisible(gross);
    // The key is kept in uebLabel just when the form serves as a picker.
    if (!edit)
        uebLabel = ueb;
    initMitDaten(ueb);
}

TLabelListeFormVx7::~TLabelListeFormVx7() = default;

int32_t TLabelListeFormVx7::s(int32_t v)
{
    return Wert2ScreenX(v, false, eFontFaktorUndef);
}

TqvForm *TLabelListeFormVx7::GetSkalForm()
{
    // Embedded in the main window, the form scales with the main form; standing alone, or when
    // there is no main form, it scales with itself.
    TqvForm *h = TProgrammFkt::GetHauptSkalForm();
    return gross && h ? h : this;
}

// Creates the three columns and connects the signals, without loading data. The handlers test Ctrl
// when they run, so the form can also be built without a controller.
void TLabelListeFormVx7::baueForm()
{
    const qdlabel::TVx7Rahmen rahmen =
        qdlabel::baueVx7Rahmen(this, QStringLiteral("Label-Liste"));
    pForm = rahmen.pForm;
    panelPendrovaTitel = rahmen.panelPendrovaTitel;
    panelAllgemein = rahmen.panelAllgemein;
    QHBoxLayout *zeile = rahmen.zeile;

    // Left: the menu with the sheet or card sketch under it.
    auto *links = new QWidget(panelAllgemein);
    links->setObjectName(QStringLiteral("panelLinks"));
    auto *linksLayout = new QVBoxLayout(links);
    LinksMenue = new TqvLinksMenue(links);
    LinksMenue->setObjectName(QStringLiteral("LinksMenue"));
    linksLayout->addWidget(LinksMenue, 1);
    panelKarteEtik = new QWidget(links);
    panelKarteEtik->setObjectName(QStringLiteral("panelKarteEtik"));
    auto *skizzen = new QVBoxLayout(panelKarteEtik);
    skizzen->setContentsMargins(30, 10, 30, 20);
    BlattSkizze = new qdlabel::TLabelListeSkizze(panelKarteEtik, true);
    BlattSkizze->setObjectName(QStringLiteral("BlattUntergrund"));
    BlattSkizze->setMinimumSize(120, 160);
    KarteSkizze = new qdlabel::TLabelListeSkizze(panelKarteEtik, false);
    KarteSkizze->setObjectName(QStringLiteral("Karteuntergrund"));
    KarteSkizze->setMinimumSize(160, 110);
    lEtikette = new QLabel(panelKarteEtik);
    lEtikette->setObjectName(QStringLiteral("lEtikette"));
    lEtikette->setAlignment(Qt::AlignHCenter);
    skizzen->addWidget(BlattSkizze, 1);
    skizzen->addWidget(KarteSkizze, 1);
    skizzen->addWidget(lEtikette);
    linksLayout->addWidget(panelKarteEtik);
    zeile->addWidget(links);

    // Middle: the list.
    ControlListSat = new qdlabel::TLabelControlListVx7(panelAllgemein);
    ControlListSat->setMinimumWidth(320);
    // The list has already moved its selection when this runs; ItemClick then makes that row the
    // current label.
    ControlListSat->OnItemClick = [this](int32_t i) { ItemClick(i); };
    zeile->addWidget(ControlListSat, 1);

    // Right: preview, buttons and the copy and note panels.
    auto *rechts = new QWidget(panelAllgemein);
    rechts->setObjectName(QStringLiteral("panelRechts"));
    auto *rechtsLayout = new QVBoxLayout(rechts);
    lVorschau = new QLabel(QStringLiteral("Vorschau"), rechts);
    lVorschau->setObjectName(QStringLiteral("lVorschau"));
    QFont vf = lVorschau->font();
    vf.setPointSizeF(vf.pointSizeF() * 1.5);
    lVorschau->setFont(vf);
    rechtsLayout->addWidget(lVorschau);
    LabelUntergrund = new qdlabel::TLabelListeVorschau(rechts);
    LabelUntergrund->setMinimumSize(360, 240);
    rechtsLayout->addWidget(LabelUntergrund, 1);

    panelname = new QWidget(rechts);
    panelname->setObjectName(QStringLiteral("panelname"));
    auto *nl = new QHBoxLayout(panelname);
    nl->addWidget(new QLabel(QStringLiteral("Neuer Name:"), panelname));
    eName = new QLineEdit(panelname);
    eName->setObjectName(QStringLiteral("eName"));
    // Matches the 20 characters the name has in the label key. The limit also cuts text set by
    // code, such as the name proposed for a copy.
    eName->setMaxLength(20);
    nl->addWidget(eName, 1);
    btnNameSpeichern = listeVx7Knopf(panelname, "btnNameSpeichern", QStringLiteral("Speichern"));
    btnNameSchliessen = listeVx7Knopf(panelname, "btnNameSchliessen", QStringLiteral("X"));
    btnNameSchliessen->setToolTip(QStringLiteral("Suchfenster schließen"));
    nl->addWidget(btnNameSpeichern);
    nl->addWidget(btnNameSchliessen);
    rechtsLayout->addWidget(panelname);

    panelnotiz = new QWidget(rechts);
    panelnotiz->setObjectName(QStringLiteral("panelnotiz"));
    auto *nz = new QGridLayout(panelnotiz);
    nz->addWidget(new QLabel(QStringLiteral("Notiz:"), panelnotiz), 0, 0);
    MemoNotiz = new QPlainTextEdit(panelnotiz);
    MemoNotiz->setObjectName(QStringLiteral("MemoNotiz"));
    nz->addWidget(MemoNotiz, 1, 0, 1, 4);
    btnPlatzhalter =
        listeVx7Knopf(panelnotiz, "btnPlatzhalter", QStringLiteral("Platzhalter hinzufügen"));
    btnTextEinfach =
        listeVx7Knopf(panelnotiz, "btnTextEinfach", QStringLiteral("Standard-Text einfach"));
    btnTextTabelle =
        listeVx7Knopf(panelnotiz, "btnTextTabelle", QStringLiteral("Standard-Text Tabelle"));
    btnTextLoeschen = listeVx7Knopf(panelnotiz, "btnTextLoeschen", QStringLiteral("Text löschen"));
    nz->addWidget(btnPlatzhalter, 2, 0);
    nz->addWidget(btnTextEinfach, 2, 1);
    nz->addWidget(btnTextTabelle, 2, 2);
    nz->addWidget(btnTextLoeschen, 2, 3);
    btnNotizSpeichern = listeVx7Knopf(panelnotiz, "btnNotizSpeichern", QStringLiteral("Speichern"));
    btnNotizSchliessen = listeVx7Knopf(panelnotiz, "btnNotizSchliessen", QStringLiteral("X"));
    nz->addWidget(btnNotizSpeichern, 3, 2);
    nz->addWidget(btnNotizSchliessen, 3, 3);
    rechtsLayout->addWidget(panelnotiz);

    panelbuttonsvx4 = new QWidget(rechts);
    panelbuttonsvx4->setObjectName(QStringLiteral("panelbuttonsvx4"));
    auto *bl = new QGridLayout(panelbuttonsvx4);
    btnNeu = listeVx7Knopf(panelbuttonsvx4, "btnNeu", QStringLiteral("Neu"));
    btnBearbeiten = listeVx7Knopf(panelbuttonsvx4, "btnBearbeiten", QStringLiteral("Bearbeiten"));
    btnAendern = listeVx7Knopf(panelbuttonsvx4, "btnAendern", QStringLiteral("Ändern"));
    btnKopieren = listeVx7Knopf(panelbuttonsvx4, "btnKopieren", QStringLiteral("Kopieren"));
    btnLoeschen = listeVx7Knopf(panelbuttonsvx4, "btnLoeschen", QStringLiteral("Löschen"));
    btnNotizen = listeVx7Knopf(panelbuttonsvx4, "btnNotizen", QStringLiteral("Notizen"));
    btnExportieren =
        listeVx7Knopf(panelbuttonsvx4, "btnExportieren", QStringLiteral("Exportieren"));
    btnImportieren =
        listeVx7Knopf(panelbuttonsvx4, "btnImportieren", QStringLiteral("Importieren"));
    btnSpeichern = listeVx7Knopf(panelbuttonsvx4, "btnSpeichern", QStringLiteral("Speichern"));
    int spalte = 0;
    for (QPushButton *b : {btnNeu, btnBearbeiten, btnAendern, btnKopieren, btnLoeschen, btnNotizen,
                           btnExportieren, btnImportieren})
        bl->addWidget(b, 0, spalte++);
    bl->addWidget(btnSpeichern, 1, 0);
    rechtsLayout->addWidget(panelbuttonsvx4);
    zeile->addWidget(rechts, 1);

    // The record's group travels in a field that is never shown.
    eGruppe = new QLineEdit(this);
    eGruppe->setObjectName(QStringLiteral("eGruppe"));
    eGruppe->hide();

    connect(btnNeu, &QPushButton::clicked, this, [this] { btnNeuClick(); });
    connect(btnBearbeiten, &QPushButton::clicked, this, [this] { btnBearbeitenClick(); });
    connect(btnAendern, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    connect(btnKopieren, &QPushButton::clicked, this, [this] { btnKopierenClick(); });
    connect(btnLoeschen, &QPushButton::clicked, this, [this] { btnLoeschenClick(); });
    connect(btnNotizen, &QPushButton::clicked, this, [this] { btnNotizenClick(); });
    connect(btnExportieren, &QPushButton::clicked, this, [this] { btnExportierenClick(); });
    connect(btnImportieren, &QPushButton::clicked, this, [this] { btnImportierenClick(); });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { btnSpeichernClick(); });
    connect(btnNameSpeichern, &QPushButton::clicked, this, [this] {
        // Both copy modes are accepted, so the proposed name can be saved with or without further
        // typing. In other modes the click does nothing.
        if (AktMode == eLabellisteResetKopie || AktMode == eLabelListeChangedKopie)
            SetzeModus(eLabelListeSpeichereKopie);
    });
    connect(btnNameSchliessen, &QPushButton::clicked, this, [this] { btnNameSchliessenClick(); });
    connect(btnNotizSpeichern, &QPushButton::clicked, this, [this] {
        // A note is written only after an edit has moved the form into the changed mode; an
        // untouched note is left alone.
        if (AktMode != eLabelListeChangedAendern)
            return;
        // Read before the mode step, so that nothing this step does to the form can alter the text
        // to be stored. The label itself is saved first, then its note under the current key.
        const QString text = MemoNotiz->toPlainText();
        SetzeModus(eLabelListeSpeichereAendern);
        if (Ctrl)
            Ctrl->SpeicherNotizen(aktgruppe, aktname, text);
    });
    connect(btnNotizSchliessen, &QPushButton::clicked, this, [this] { btnNotizSchliessenClick(); });
    // These two signals also fire when code sets the text. Where that must not count as an edit,
    // stopchange or a signal blocker is needed, as in DatenInForm and btnNotizenClick.
    connect(eName, &QLineEdit::textChanged, this, [this] { DatenGeaendert(); });
    connect(MemoNotiz, &QPlainTextEdit::textChanged, this, [this] { DatenGeaendert(); });
    // The standard text replaces the whole note. The change signal is left on purpose unblocked by
    // this handler: the replacement counts as an edit and can be saved.
    connect(btnTextEinfach, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            MemoNotiz->setPlainText(Ctrl->GetEMailTextEinfach());
    });
    connect(btnTextTabelle, &QPushButton::clicked, this, [this] {
        if (Ctrl)
            MemoNotiz->setPlainText(Ctrl->GetEMailTextTabelle());
    });
    connect(btnTextLoeschen, &QPushButton::clicked, this, [this] { MemoNotiz->clear(); });
    connect(btnPlatzhalter, &QPushButton::clicked, this, [this] {
        // The menu is created with the first record shown, so the pointer may still be null before
        // that.
        if (menueemailplatzhalter)
            menueemailplatzhalter->popup(btnPlatzhalter->mapToGlobal(QPoint(0, 0)));
    });
    resize(1200, 800);
}

// Makes the label in the key current, marks its row and shows its data. The list must already be
// filled, as the row is looked up in it.
void TLabelListeFormVx7::initMitDaten(const QString &key)
{
    aktgruppe = key.left(10).trimmed();
    aktname = key.mid(10, 20).trimmed();
    waehleAktuellesLabel();
    SetzeModus(eLabelListeAnzeigen);
}

// Rebuilds the visible rows from the controller's lines. A "G" line opens a group, the "N" lines
// after it belong to that group, and the group's running number is compared with aktschalter. With
// "G;Etiketten", "N;A", "G;Karten", "N;B" and aktschalter 1, only "N;B" stays.
void TLabelListeFormVx7::UpdateLabels()
{
    labelupdate = false;
    QStringList alle;
    if (Ctrl)
        Ctrl->ErstelleListeLabel(alle);
    tsControlListSat.clear();
    // Starts at -1 so that the first group gets number 0, the number of the first menu entry.
    int32_t gruppe = -1;
    QString alterTitel;
    for (const QString &z : alle) {
        const QStringList f = z.split(QLatin1Char(';'));
        if (f.value(0) == QStringLiteral("G")) {
            // A "G" line that repeats the title before it continues the same group; counting it
            // would shift the numbers of the groups after it.
            if (f.value(1) != alterTitel) {
                alterTitel = f.value(1);
                ++gruppe;
                if (LinksMenue && !LinksMenue->arr.isEmpty())
                    LinksMenue->SetCaption_(gruppe, alterTitel, alterTitel);
            }
        } else if (f.value(0) == QStringLiteral("N") && gruppe == aktschalter) {
            tsControlListSat << z;
        }
    }
    const int32_t alt = ControlListSat->ItemIndex;
    // The old row number is kept if it still fits, though another label may now stand there. Code
    // that needs the right row calls waehleAktuellesLabel afterwards.
    ControlListSat->ItemIndex = alt < tsControlListSat.size() ? alt : -1;
    // Needed after each refill: the list shares the strings but has its own count and height.
    ControlListSat->setZeilen(&tsControlListSat, int32_t(tsControlListSat.size()));
    labelupdate = true;
}

void TLabelListeFormVx7::waehleAktuellesLabel()
{
    // The last matching line wins.
    int32_t treffer = -1;
    for (int32_t i = 0; i < tsControlListSat.size(); ++i) {
        const QString f2 = tsControlListSat[i].section(QLatin1Char(';'), 1, 1);
        const QString n = f2.section(QLatin1Char('['), 0, 0);
        // The group is the text between the brackets: "Kunde[Adressen]" gives name "Kunde" and
        // group "Adressen". Both must match exactly, including case.
        const QString g = f2.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
        if (n == aktname && g == aktgruppe)
            treffer = i;
    }
    // Stays -1 when the current label is not among the rows, for instance because it is of another
    // kind; the selection is then cleared.
    ControlListSat->ItemIndex = treffer;
    ControlListSat->update();
}

void TLabelListeFormVx7::ItemClick(int32_t index)
{
    if (index < 0 || index >= tsControlListSat.size())
        return;
    ControlListSat->ItemIndex = index;
    ControlListSat->update();
    const QString f2 = tsControlListSat[index].section(QLatin1Char(';'), 1, 1);
    // The key is set before the mode step, which is to show the label just clicked.
    aktname = f2.section(QLatin1Char('['), 0, 0);
    aktgruppe = f2.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::LinksMenueWahl(int32_t nr)
{
    // Must be set before the menu is moved and the list refilled, since the menu callback and
    // UpdateLabels both compare with it.
    aktschalter = std::clamp(nr, 0, 2);
    if (LinksMenue && LinksMenue->AuswahlNr_ != aktschalter)
        LinksMenue->setAktuell_(aktschalter);
    btnNotizen->setText(aktschalter == 2 ? QStringLiteral("EMail-Text")
                                         : QStringLiteral("Notizen"));
    // The old row number belongs to the list of the previous kind and would mark an unrelated
    // label in the new one. The current key is kept, so going back to the earlier kind finds its
    // label again.
    ControlListSat->ItemIndex = -1;
    UpdateLabels();
    waehleAktuellesLabel();
}

QString TLabelListeFormVx7::GewaehlterLabelKey() const
{
    return qdlabel::LabelKey(aktgruppe, aktname);
}

void TLabelListeFormVx7::DatenInForm(const TLabelListeRec &R)
{
    // While this is set, DatenGeaendert ignores changes, so loading a record is not taken for
    // typing.
    stopchange = true;
    eGruppe->setText(R.eGruppe_text);
    {
        const QSignalBlocker b(eName);
        eName->setText(R.eName_text);
    }
    lEtikette_Hint = R.letikette_text_;
    lKarte_Hint = R.lKarte_text_;
    lLogbuchCaption = R.llogbuch_text;
    ldateiCaption = R.lDatei_text;
    dateityp = R.Dateityp_b;
    remailtyp = R.emailtyp_b;
    // Highest number of an ordinary placeholder. PlatzhalterEinfuegen treats greater numbers as
    // table marks, so the value must be positive; 52 steps in when the record has none.
    PHMaxNr = R.PHMaxNr > 0 ? R.PHMaxNr : 52;
    // Built once, with the first record, because the numbers of the table marks depend on PHMaxNr.
    if (!start) {
        baueMenuePlatzhalter();
        start = true;
    }
    stopchange = false;
}

// Counterpart of DatenInForm. Only the name can be typed here; the other values have no input on
// this form and go back as they were loaded, so a field added to one method belongs in the other
// too.
void TLabelListeFormVx7::DatenAusForm(TLabelListeRec &R)
{
    R.eGruppe_text = eGruppe->text();
    R.eName_text = eName->text();
    R.letikette_text_ = lEtikette_Hint;
    R.lKarte_text_ = lKarte_Hint;
    R.llogbuch_text = lLogbuchCaption;
    R.lDatei_text = ldateiCaption;
    R.Dateityp_b = dateityp;
    R.emailtyp_b = remailtyp;
    R.PHMaxNr = PHMaxNr;
}

void TLabelListeFormVx7::baueMenuePlatzhalter()
{
    menueemailplatzhalter = new QMenu(this);
    menueemailplatzhalter->setObjectName(QStringLiteral("menueemailplatzhalter"));
    QStringList namen;
    if (Ctrl)
        Ctrl->ErstelleListeEMailPlatzhalter(namen);
    auto neu = [this](const QString &text, int32_t nr) {
        // Separators are actions too and count in the size. The first block therefore has 10
        // entries and the later ones 9: at size 10 a separator makes 11, and nine more entries
        // reach 20.
        if (!menueemailplatzhalter->actions().isEmpty() &&
            menueemailplatzhalter->actions().size() % 10 == 0)
            menueemailplatzhalter->addSeparator();
        QAction *a = menueemailplatzhalter->addAction(text);
        a->setData(nr);
        // Text and number are captured by value, since the action is triggered long after this
        // method has returned.
        connect(a, &QAction::triggered, this, [this, text, nr] { PlatzhalterEinfuegen(nr, text); });
    };
    // The number is the position in the list plus one, and blank names are skipped without closing
    // the gap: "A", "", "C" get the numbers 1 and 3.
    for (int32_t i = 0; i < namen.size(); ++i)
        if (!namen[i].trimmed().isEmpty())
            neu(namen[i], i + 1);
    // Numbers above PHMaxNr mark the table entries: with 52 they are 53 and 54.
    neu(QStringLiteral("<TABELLE_START>"), PHMaxNr + 1);
    neu(QStringLiteral("<TABELLE_ENDE>"), PHMaxNr + 2);
}

void TLabelListeFormVx7::PlatzhalterEinfuegen(int32_t nr, const QString &name)
{
    QString einfuegen;
    // A table mark goes in as it is, followed by a line break. An ordinary placeholder is wrapped
    // with its number: name "Ort" and number 3 give <"Ort(3)"> with a space on each side.
    if (nr > PHMaxNr)
        einfuegen = name + QLatin1Char('\n');
    else
        einfuegen = QStringLiteral(" <\"") + name + QLatin1Char('(') + QString::number(nr) +
                    QStringLiteral(")\"> ");
    // The text is rebuilt around the cursor position; selected text is not replaced.
    const QString text = MemoNotiz->toPlainText();
    const int32_t pos =
        std::clamp(int32_t(MemoNotiz->textCursor().position()), 0, int32_t(text.size()));
    MemoNotiz->setPlainText(text.left(pos) + einfuegen + text.mid(pos));
    QTextCursor c = MemoNotiz->textCursor();
    // setPlainText puts the cursor back to the start, so it is moved behind the insertion. With
    // the cursor at 5 and "<TABELLE_START>" plus line break, 16 characters, it ends at 21.
    c.setPosition(pos + int32_t(einfuegen.size()));
    MemoNotiz->setTextCursor(c);
}

void TLabelListeFormVx7::DatenGeaendert()
{
    if (!stopchange && Ctrl)
        ModusGeaendert();
}

// Without a controller the mode does not change. The hooks below can rely on this: the calls into
// the mode base are made only when Ctrl is set.
void TLabelListeFormVx7::SetzeModus(enumLabelListeMode Mode)
{
    if (Ctrl)
        ModusSchritt(Mode);
}

void TLabelListeFormVx7::modusInForm(const TLabelListeRec &R)
{
    DatenInForm(R);
    // The panels are closed only on return to showing; in the entry modes the one opened by
    // modusEingabe has to stay.
    if (AktMode != eLabelListeAnzeigen)
        return;
    panelname->hide();
    panelnotiz->hide();
    // With both panels closed the buttons move down by a scaled 80 pixels; modusEingabe takes this
    // margin away again.
    panelbuttonsvx4->setContentsMargins(0, s(80), 0, 0);
}

void TLabelListeFormVx7::modusEingabe(enumLabelListeMode Mode)
{
    waehleAktuellesLabel();
    panelbuttonsvx4->setContentsMargins(0, 0, 0, 0);
    if (Mode == eLabellisteResetKopie) {
        panelnotiz->hide();
        panelname->show();
        // A typed change: the copy can be saved at once under the proposed name.
        TLabelListeRec R;
        // The name field still holds the name of the label being copied, so "Kunde" leads to the
        // proposal "Kunde_Kopie".
        DatenAusForm(R);
        eName->setText(R.eName_text + QLatin1Char('_') + kListeVx7Kopie);
        eName->setFocus();
    } else if (Mode == eLabelListeResetAendern) {
        panelname->hide();
        panelnotiz->show();
        TLabelListeRec R;
        DatenAusForm(R);
        // The placeholder and standard text buttons make sense for the text of an e-mail only; for
        // other labels the panel is a plain note.
        const bool email = R.emailtyp_b != kEMailKein;
        for (QPushButton *b : {btnPlatzhalter, btnTextEinfach, btnTextTabelle, btnTextLoeschen})
            b->setVisible(email);
        MemoNotiz->setFocus();
    }
}

bool TLabelListeFormVx7::modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode)
{
    // A label that could not be stored keeps its entries (the controller told the user).
    if (!Ctrl->SpeichereDatenRec(R, Mode))
        return false;
    // The new or changed label must be in the rows before modusGespeichert looks for it.
    UpdateLabels();
    return true;
}

void TLabelListeFormVx7::modusGespeichert(const TLabelListeRec &R, enumLabelListeMode, bool)
{
    // A copy is stored under a new name, so the current name follows the record; otherwise the
    // original would be selected again. The group stays as it was.
    aktname = R.eName_text.trimmed();
    waehleAktuellesLabel();
}

// Sets sketches, preview and buttons from the record and the current mode. It reads AktMode and
// the current key, so both must be up to date when it runs.
void TLabelListeFormVx7::zeigeSchalter(const TLabelListeRec &R)
{
    const bool etik = !R.letikette_text_.trimmed().isEmpty();
    const bool karte = !R.lKarte_text_.trimmed().isEmpty();
    const bool email = R.emailtyp_b != kEMailKein;
    BlattSkizze->setVisible(etik || email);
    KarteSkizze->setVisible(karte);
    BlattSkizze->setFormat(R.letikette_text_, QString(), R.emailtyp_b);
    KarteSkizze->setFormat(QString(), R.lKarte_text_, 0);
    LabelUntergrund->setVisible(etik || karte || email);
    // A label stock goes before a card; an e-mail without either leaves the caption empty.
    lEtikette->setText(etik ? R.letikette_text_.trimmed() : R.lKarte_text_.trimmed());
    lVorschau->setText(QStringLiteral("Vorschau ") + R.eName_text.trimmed());

    const bool anzeigen = AktMode == eLabelListeAnzeigen;
    // Buttons that work on a label need the showing mode and a complete key, so they are off while
    // a copy or a note is being entered.
    const bool gewaehlt = anzeigen && !aktgruppe.isEmpty() && !aktname.isEmpty();
    btnNeu->setEnabled(anzeigen);
    btnImportieren->setEnabled(anzeigen);
    btnBearbeiten->setEnabled(gewaehlt && R.emailtyp_b != kEMailNurText);
    for (QPushButton *b : {btnLoeschen, btnAendern, btnExportieren, btnNotizen, btnKopieren})
        b->setEnabled(gewaehlt);
    // Saving needs an actual change, so the modes entered before the first edit do not enable it,
    // and the record must pass the controller's completeness test as well.
    btnSpeichern->setEnabled((AktMode == eLabelListeChangedNeu ||
                              AktMode == eLabelListeChangedAendern ||
                              AktMode == eLabelListeChangedKopie) &&
                             TLabelListeCtrl::TestVollstaendig(R));
    const bool neu = AktMode == eLabelListeResetNeu || AktMode == eLabelListeChangedNeu;
    LabelUntergrund->LabelFormatChange(Ctrl ? Ctrl->dbLabel() : nullptr, R.letikette_text_,
                                       R.lKarte_text_, R.emailtyp_b, !neu, false);
}

// Reduces the form to a single command button. If several flags are set, export goes before import
// and import before copy; with none set the full row stays.
void TLabelListeFormVx7::InitSchalter(bool nurExport, bool nurImport, bool nurKopie)
{
    btnKopieren->setVisible(true);
    if (!nurExport && !nurImport && !nurKopie)
        return;
    QPushButton *bleibt = nurExport ? btnExportieren : nurImport ? btnImportieren : btnKopieren;
    for (QPushButton *b : {btnNeu, btnBearbeiten, btnAendern, btnKopieren, btnLoeschen, btnNotizen,
                           btnExportieren, btnImportieren})
        b->setVisible(b == bleibt);
    bleibt->setDefault(true);
    // The width is a multiple of the export button's natural width: at 90 pixels the copy button
    // gets at least 180, the others 270.
    bleibt->setMinimumWidth(btnExportieren->sizeHint().width() * (nurKopie ? 2 : 3));
}

void TLabelListeFormVx7::btnNeuClick()
{
    if (Ctrl)
        Ctrl->Neu(true);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnBearbeitenClick()
{
    if (Ctrl)
        Ctrl->Bearbeiten(aktgruppe, aktname, true);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnAendernClick()
{
    if (Ctrl)
        Ctrl->Aendern(aktgruppe, aktname);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnKopierenClick()
{
    // Only opens the name panel with a proposal; the copy is stored when btnNameSpeichern is
    // pressed.
    SetzeModus(eLabellisteResetKopie);
}

void TLabelListeFormVx7::btnLoeschenClick()
{
    // Not deleted: the list stays as shown (a disk that still fails could not read it again).
    if (Ctrl && AktMode == eLabelListeAnzeigen && !Ctrl->LoescheLabel(aktgruppe, aktname, nullptr))
        return;
    UpdateLabels();
    waehleAktuellesLabel();
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnNotizenClick()
{
    // The mode step comes first because it opens the note panel. The note is then loaded with
    // signals blocked, so the form stays in the unchanged mode until the user types.
    SetzeModus(eLabelListeResetAendern);
    QString notiz;
    if (Ctrl)
        Ctrl->GetNotizen(aktgruppe, aktname, notiz);
    {
        const QSignalBlocker b(MemoNotiz);
        MemoNotiz->setPlainText(notiz);
    }
}

void TLabelListeFormVx7::btnExportierenClick()
{
    if (Ctrl)
        Ctrl->Exportieren(aktgruppe, aktname);
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnImportierenClick()
{
    if (!Ctrl)
        return;
    if (!Ctrl->Importieren(aktgruppe, aktname)) {
        // Nothing added: the list stays as shown (a disk that still fails could not read it
        // again, and the command has told its one message).
        qddata::DbMeldungenHalten nachher;
        if (Ctrl->dbLabel())
            Ctrl->dbLabel()->FindeGruppeName(aktgruppe, aktname, 0);
        waehleAktuellesLabel();
        nachher.verwerfen();
        return;
    }
    if (Ctrl->dbLabel())
        Ctrl->dbLabel()->FindeGruppeName(aktgruppe, aktname, 0);
    // The imported label may be of another kind than the one shown; the left menu then switches
    // first so that its row can be found.
    const int32_t links = Ctrl->GetLinksGruppe();
    if (links != aktschalter)
        LinksMenueWahl(links);
    // Needed when the kind stayed the same, as LinksMenueWahl was not called then and the rows do
    // not yet contain the import.
    UpdateLabels();
    waehleAktuellesLabel();
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnSpeichernClick()
{
    if (Ctrl)
        ModusSpeichern();
}

void TLabelListeFormVx7::btnNameSchliessenClick()
{
    // Leaves the copy without storing it; the return to showing hides the panel through
    // modusInForm.
    SetzeModus(eLabelListeAnzeigen);
}

void TLabelListeFormVx7::btnNotizSchliessenClick()
{
    // The typed note is not passed to the controller here; only btnNotizSpeichern does that.
    SetzeModus(eLabelListeAnzeigen);
}
