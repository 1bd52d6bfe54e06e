/*
 * Runs the backup and restore wizard as one window whose pages are built in code, with texts,
 * visible panels and page order chosen by Ctrl->backup. The constructor builds the widgets, lets
 * the controller fill the lists, and then pagesChange() brings buttons, step bar, heading and page
 * contents into line after each page change. The button handlers pick the neighbouring page; from
 * the summary, btnweiterClick() starts the run, which reports back through the two progress
 * methods. Those pump the event loop, so m_laeuft and Abbruchsicherung carry a cancel or close
 * request into the running job. Settings travel between controls and controller in a
 * TBackupRestoreCtrlRec through the Daten... methods, while baum holds the file choice and the
 * tree widget merely displays it.
 */
#include "backup/BackupRestoreForm.h"

#include "backup/BackupIntern.h"
#include "backup/BackupRestoreCtrl.h"
#include "backup/KlickLabel.h"
#include "base/EingabenMerker.h"
#include "base/oMessages.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "ui/Grafik.h"
#include "ui/qvBitBtn.h"
#include "ui/PfadLabel.h"
#include "ui/TextLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

constexpr int32_t kHilfeKontext = 210040005;
// Upper clamp for the 64-bit counts that arrive with a progress report. It lies above what passt()
// accepts on purpose of the check: 3000000000 becomes 2147483647, which is not below 2147483646,
// so the bar keeps its former value instead of wrapping round to a negative int.
constexpr int64_t kGrenze = 2147483647;

// Guards the cast from a 64-bit count to the int that QProgressBar takes. Just the upper end is
// tested, so callers have to pass counts that are not negative.
bool passt(int64_t v)
{
    return v < 2147483646;
}

// The icons of the kind and restore lists by their picture number.
QIcon artBild(int nr)
{
    // A negative number means an entry without a picture; the null icon leaves its place empty.
    if (nr < 0)
        return {};
    static const QColor farben[] = {QColor(0x2b, 0x6c, 0xb0), QColor(0x3a, 0x9a, 0x4a),
                                    QColor(0xc0, 0x80, 0x20), QColor(0x7a, 0x4a, 0xa8),
                                    QColor(0xb0, 0x3a, 0x3a)};
    // Backup list: 5, 6, 8, 10; restore list: 0, 1, 3, 4.
    const int i = nr == 5 || nr == 0 ? 0 : nr == 6 || nr == 1 ? 1 : nr == 8 || nr == 3 ? 2 : 4;
    // The icon is painted at run time, so no image resource is needed. The index i picks colour
    // and letter together: nr 8 gives i = 2, hence the third colour with the letter E. Both arrays
    // must therefore keep the same order and length.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(farben[i]);
    p.setPen(farben[i].darker(130));
    p.drawRoundedRect(QRectF(3, 5, 26, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    static const char *zeichen[] = {"V", "L", "E", "?", "A"};
    p.drawText(QRect(3, 5, 26, 22), Qt::AlignCenter, QString::fromLatin1(zeichen[i]));
    return QIcon(pm);
}

// The tree's state pictures: 1 group taken, 2 group left out, 3 file taken, 4 file left out.
QIcon zustandBild(uint8_t zustand)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The two questions are split here because each state value combines both: kDateiGewaehlt
    // gives gruppe = false and gewaehlt = true, which paints a green circle with a tick.
    const bool gruppe = zustand == kGruppeGewaehlt || zustand == kGruppeNichtGewaehlt;
    const bool gewaehlt = zustand == kGruppeGewaehlt || zustand == kDateiGewaehlt;
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(gewaehlt ? (gruppe ? QColor(0x2b, 0x6c, 0xb0) : QColor(0x3a, 0x9a, 0x4a))
                        : QColor(Qt::white));
    if (gruppe)
        p.drawRect(QRectF(1.5, 1.5, 11, 11));
    else
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    if (gewaehlt) {
        p.setPen(QPen(Qt::white, 2));
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(6, 10), QPointF(10, 4)}));
    }
    return QIcon(pm);
}

QLabel *textLabel(QWidget *parent, const char *name, const QString &text, bool fett = false)
{
    return qvTextLabel(parent, QString::fromLatin1(name), text, fett);
}

// Passes the German text through Sprachtext() before it reaches the control. The source literals
// are read as UTF-8, which the umlauts in some captions depend on; the object name is plain
// Latin-1.
QCheckBox *box(QWidget *parent, const char *name, const char *text)
{
    auto *c = new QCheckBox(Sprachtext(QString::fromUtf8(text)), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

void farbe(QWidget *w, uint32_t hintergrund, uint32_t schrift)
{
    QPalette pal = w->palette();
    // Both background roles are set because frames and windows paint with Window while lists,
    // trees and text fields paint with Base. The same holds for the two font roles below, so one
    // helper serves all these widgets.
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(hintergrund));
    pal.setColor(QPalette::Base, ToGrafik::ZuQColor(hintergrund));
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(schrift));
    pal.setColor(QPalette::Text, ToGrafik::ZuQColor(schrift));
    w->setPalette(pal);
    // Without this a plain child widget does not paint its own Window colour, and the parent would
    // show through.
    w->setAutoFillBackground(true);
}

} // namespace

// Builds all pages first, then fills them, and sets the texts that differ between backup and
// restore last. The order matters: the controller call and the text assignments below use widgets
// that bauen() creates.
TBackupRestoreForm::TBackupRestoreForm(TBackupRestoreCtrl *aCtrl)
    : TqvForm(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Ctrl(aCtrl)
{
    setObjectName(QStringLiteral("BackupRestoreForm"));
    setProperty("HelpContext", kHilfeKontext);
    bauen();

    TBackupListe liste;
    // One call delivers two results: the file nodes go into the member baum, the entries of the
    // kind list into the local liste.
    Ctrl->AufbauAuswahlundDatensicherungsart(baum, liste);
    for (const TBackupListEintrag &e : liste)
        new QListWidgetItem(artBild(e.bild), e.caption, ListViewBackup);
    // Besides drawing the nodes this stores their states as the first reference for the question
    // about lost input.
    baumZeigen();

    const bool backup = Ctrl->backup;
    zeigeSeite(tabanfang);
    setWindowTitle(Sprachtext(backup ? QStringLiteral("Datensicherung bereitstellen (Backup)")
                                     : QStringLiteral("Datensicherung zurücksichern (Restore)")));
    // Picks one of two source texts by mode and translates just the chosen one. The flag is
    // captured by value, so the lambda does not depend on later changes of the controller.
    const auto wahl = [backup](const char *b, const char *r) {
        return Sprachtext(QString::fromUtf8(backup ? b : r));
    };
    setzeUeberschrift(tabanfang, wahl("Bereitstellen einer Datensicherung",
                                      "Zurücksichern einer Datensicherung"));
    lanfang1->setText(
        wahl("Dieser Assistent hilft Ihnen beim Bereitstellen einer Datensicherung.",
             "Dieser Assistent hilft Ihnen beim Zurücksichern einer Datensicherung."));
    setzeUeberschrift(tabauswahl, wahl("Wahl der Datensicherungsart", "Wahl der Datensicherung"));
    lauswahl1->setText(
        wahl("Je nach Datensicherungsart werden unterschiedlich viele Dateien gesichert.",
             "Folgende Datensicherungen befinden sich im angegebenen Verzeichnis."));
    lauswahl2->setText(wahl("Über den Schalter \"Eigenschaften\" kann die aktuell ausgewählte "
                            "Sicherungsart bearbeitet werden (u.a. Zeiteinstellungen). ",
                            "Wählen Sie die entsprechende Datensicherung aus und betätigen dann "
                            "den <Weiter>-Schalter."));
    setzeUeberschrift(tabverzeichnis,
                      wahl("Wahl des Ausgabeverzeichnisses", "Wahl des Sicherungsverzeichnisses"));
    // The bar character stands for the line break of the two-line button. It is replaced after
    // wahl() has translated the text, so the lookup still sees the text with the bar in it.
    btnverzeichnisaendern->setText(
        wahl("Ausgabeverzeichnis|ändern", "Sicherungsverzeichnis|ändern").replace('|', '\n'));
    setzeUeberschrift(tabeinzelsicherungneu,
                      wahl("Wahl der zu sichernden Dateien", "Wahl der zurückzulesenden Dateien"));
    leinzel1->setText(wahl("Wählen Sie die Dateien, die gesichert werden sollen.",
                           "Wählen Sie die Dateien, die zurückgelesen werden sollen."));
    leinzel2->setText(
        wahl("Durch Mausklick auf eine Gruppe wird die gesamte Gruppe in die Sicherung aufgenommen "
             "oder aus ihr herausgenommen. Einzelne Dateien werden ebenfalls mit Mausklick "
             "ausgewählt.",
             "Durch Mausklick auf eine Gruppe wird die gesamte Gruppe zurückgelesen oder gesperrt. "
             "Einzelne Dateien werden ebenfalls mit Mausklick ausgewählt."));
    setzeUeberschrift(tabbrausgabe,
                      wahl("Datensicherung wird ausgeführt ...", "Daten werden zurückgelesen ..."));
    if (!backup && oSetups) {
        // Without the blocker this assignment would emit textChanged and run everzeichnisChange()
        // while the form is still being set up. The tool tip is set by hand right after it.
        const QSignalBlocker b(everzeichnis);
        everzeichnis->setText(oSetups->getDirs()->DirBackup);
        everzeichnis->setToolTip(everzeichnis->text());
    }
    panelpfad->setVisible(backup);
    imgBild->setPixmap(artBild(backup ? 5 : 0).pixmap(96, 96));

    // Has to come before the closing pagesChange(), which takes the palette of each step label
    // from its bar and adds the highlight. Colours set afterwards would not be in those copies.
    InitFarben();
    if (backup) {
        panelSchritteRestore->hide();
    } else {
        // In restore mode the explanation panel below the list is hidden, so the list gets a
        // fixed, scaled height instead of stretching over the free space.
        panelListe->setFixedHeight(Wert2ScreenX(205, false, eFontFaktorNo));
        panelerklaerung->hide();
        panelSchritteBackup->hide();
    }
    // Second pass over the start page: the heading, the step highlight and the button states now
    // reflect the texts and colours set since zeigeSeite() ran above.
    pagesChange();
}

TBackupRestoreForm::~TBackupRestoreForm() = default;

// Creates an empty page and appends it to the stack, which becomes its parent. The page always
// gets a QVBoxLayout, and the baue... methods rely on that when they cast layout() without a
// check. Changing the layout type here breaks those casts.
QWidget *TBackupRestoreForm::neueSeite(const char *name)
{
    auto *w = new QWidget(pages);
    w->setObjectName(QString::fromLatin1(name));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(12, 8, 8, 8);
    pages->addWidget(w);
    return w;
}

// Creates the frame of the window from top to bottom: heading panel, picture beside step bars and
// pages, button row. The heading label and the page stack have to exist before the page builders
// run, because several of these call setzeUeberschrift(), which uses both.
void TBackupRestoreForm::bauen()
{
    // Sizes are written in design units and scaled by Wert2ScreenX(), so new fixed measures should
    // go through s() as well to stay in proportion.
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    resize(s(707), s(552));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    panelCaptions = new QFrame(this);
    panelCaptions->setObjectName(QStringLiteral("panelCaptions"));
    panelCaptions->setFixedHeight(s(73));
    auto *capLay = new QHBoxLayout(panelCaptions);
    lCaption1 = textLabel(panelCaptions, "lCaption1", QString(), true);
    qvKopfSchrift(lCaption1);
    capLay->addWidget(lCaption1);
    haupt->addWidget(panelCaptions);

    auto *mitte = new QHBoxLayout;
    mitte->setContentsMargins(0, 0, s(10), 0);
    panelBild = new QFrame(this);
    panelBild->setObjectName(QStringLiteral("panelBild"));
    panelBild->setFixedWidth(s(240));
    auto *bildLay = new QVBoxLayout(panelBild);
    imgBild = new QLabel(panelBild);
    imgBild->setObjectName(QStringLiteral("imgBild"));
    imgBild->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bildLay->addWidget(imgBild);
    mitte->addWidget(panelBild);
    auto *rechts = new QVBoxLayout;
    mitte->addLayout(rechts, 1);
    haupt->addLayout(mitte, 1);

    // Bars of steps.
    const auto schritte = [&](const char *name, const QStringList &texte) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QString::fromLatin1(name));
        auto *l = new QHBoxLayout(bar);
        l->setContentsMargins(0, 4, 0, 4);
        for (int i = 0; i < texte.size(); ++i) {
            if (i > 0)
                l->addWidget(new QLabel(QStringLiteral(">"), bar));
            auto *lab = new QLabel(Sprachtext(texte[i]), bar);
            // The numbering starts again in each bar, so lSchritt1 exists twice in the window. A
            // search by object name has to start at the bar, not at the form.
            lab->setObjectName(QStringLiteral("lSchritt%1").arg(i + 1));
            // Marks the real steps. The ">" separators are QLabels too, and pagesChange() uses
            // this property to leave them alone.
            lab->setProperty("schritt", true);
            l->addWidget(lab);
        }
        l->addStretch(1);
        rechts->addWidget(bar);
        return bar;
    };
    // The blanks inside these texts belong to them: pagesChange() finds the active step by
    // comparing the whole translated text, so a text changed here must be changed there too or
    // nothing is highlighted.
    panelSchritteBackup = schritte(
        "panelSchritteBackup", {QStringLiteral(" Start "), QStringLiteral(" Auswahl "),
                                QStringLiteral(" Einstellung "), QStringLiteral(" Verzeichnis "),
                                QStringLiteral(" Übersicht "), QStringLiteral(" Sichern ")});
    panelSchritteRestore = schritte("panelSchritteRestore",
                                    {QStringLiteral(" Start "), QStringLiteral(" Verzeichnis "),
                                     QStringLiteral(" Auswahl "), QStringLiteral(" Übersicht "),
                                     QStringLiteral(" Sichern ")});

    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    rechts->addWidget(pages, 1);

    // The page order inside the stack has no influence on the wizard's path, which
    // btnweiterClick() and btnzurueckClick() choose by page pointer. The first page added does
    // become the current one.
    baueStartseite();
    baueAuswahlseite();
    baueVerzeichnisseite();
    baueZusammenfassung();
    baueEinstellungsseite();
    baueAutobackupseite();
    baueDateiseite();
    baueLaufseite();

    // Button row.
    auto *unten = new QFrame(this);
    unten->setObjectName(QStringLiteral("panelunten"));
    unten->setFixedHeight(s(41));
    auto *ul = new QHBoxLayout(unten);
    ul->setContentsMargins(s(8), s(3), s(8), s(3));
    const auto knopf = [&](const char *name, TqvBitBtnKind kind, const char *text) {
        auto *b = new TqvBitBtn(unten);
        b->setObjectName(QString::fromLatin1(name));
        b->setQvKind(kind);
        b->setText(Sprachtext(QString::fromUtf8(text)));
        // The minimum width follows the translated caption plus a scaled margin, so longer words
        // in another language still fit. It is measured once; pagesChange() later swaps "Weiter"
        // for "Fertigstellen" without measuring again.
        b->setMinimumWidth(b->sizeHint().width() + s(24));
        // The handlers decide when the window closes.
        if (kind != TqvBitBtnKind::bkHelp)
            b->setModalResult(mrNone);
        return b;
    };
    btnhilfe = knopf("btnhilfe", TqvBitBtnKind::bkHelp, "Hilfe");
    btnbearbeiten = knopf("btnbearbeiten", TqvBitBtnKind::bkOption, "Eigenschaften");
    btnzurueck = knopf("btnzurueck", TqvBitBtnKind::bkZurueck, "Zurück");
    btnweiter = knopf("btnweiter", TqvBitBtnKind::bkWeiter, "Weiter");
    btnbeenden = knopf("btnbeenden", TqvBitBtnKind::bkOK, "Beenden");
    btnabbruch = knopf("btnabbruch", TqvBitBtnKind::bkCancel, "Abbrechen");
    // Makes Enter trigger the next step while the dialog has no other button in focus that takes
    // it.
    btnweiter->setDefault(true);
    btnbearbeiten->hide();
    btnbearbeiten->setEnabled(false);
    btnzurueck->setEnabled(false);
    // "Beenden" stays out of sight until either the autobackup kind is chosen or the run reports
    // its end; in both cases it takes the place of "Weiter".
    btnbeenden->hide();
    ul->addWidget(btnhilfe);
    ul->addStretch(1);
    for (TqvBitBtn *b : {btnbearbeiten, btnzurueck, btnweiter, btnbeenden, btnabbruch})
        ul->addWidget(b);
    haupt->addWidget(unten);

    connect(btnweiter, &QAbstractButton::clicked, this, [this] { btnweiterClick(); });
    connect(btnzurueck, &QAbstractButton::clicked, this, [this] { btnzurueckClick(); });
    connect(btnbearbeiten, &QAbstractButton::clicked, this, [this] { btnbearbeitenClick(); });
    connect(btnbeenden, &QAbstractButton::clicked, this, [this] { btnBeendenClick(); });
    connect(btnabbruch, &QAbstractButton::clicked, this, [this] { btnabbruchClick(); });
    btnweiter->setFocus();
}

void TBackupRestoreForm::baueStartseite()
{
    tabanfang = neueSeite("tabanfang");
    auto *l = static_cast<QVBoxLayout *>(tabanfang->layout());
    lanfang1 = textLabel(tabanfang, "lanfang1", QString());
    lanfang2 = textLabel(tabanfang, "lanfang2",
                         Sprachtext(QStringLiteral("Klicken Sie auf die Schaltfläche "
                                                   "\"Weiter\", um auf die nächste Seite zu "
                                                   "gelangen.")));
    lwarnung = textLabel(tabanfang, "lwarnung", QString(), true);
    // Starts hidden, as do the other optional hints; the layout gives a hidden label no space.
    lwarnung->hide();
    l->addWidget(lanfang1);
    l->addWidget(lanfang2);
    l->addWidget(lwarnung);
    l->addStretch(1);
}

void TBackupRestoreForm::baueAuswahlseite()
{
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    tabauswahl = neueSeite("tabauswahl");
    auto *l = static_cast<QVBoxLayout *>(tabauswahl->layout());
    lauswahl1 = textLabel(tabauswahl, "lauswahl1", QString());
    lauswahl2 = textLabel(tabauswahl, "lauswahl2", QString());
    panelListe = new QFrame(tabauswahl);
    panelListe->setObjectName(QStringLiteral("panelListe"));
    auto *ll = new QVBoxLayout(panelListe);
    ll->setContentsMargins(0, 0, 0, 0);
    ListViewBackup = new QListWidget(panelListe);
    ListViewBackup->setObjectName(QStringLiteral("ListViewBackup"));
    ListViewBackup->setViewMode(QListView::IconMode);
    ListViewBackup->setIconSize(QSize(32, 32));
    ListViewBackup->setResizeMode(QListView::Adjust);
    // Static movement keeps the user from dragging the icons around, so the row of an item remains
    // a reliable number for ListViewBackupSelectItem().
    ListViewBackup->setMovement(QListView::Static);
    ListViewBackup->setWordWrap(true);
    ListViewBackup->setGridSize(QSize(s(130), s(80)));
    ListViewBackup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewBackup->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewBackup->setMouseTracking(true);
    ListViewBackup->viewport()->setCursor(Qt::PointingHandCursor);
    ll->addWidget(ListViewBackup);
    panelerklaerung = new QFrame(tabauswahl);
    panelerklaerung->setObjectName(QStringLiteral("panelerklaerung"));
    auto *el = new QVBoxLayout(panelerklaerung);
    lauswahlerklaerung = textLabel(panelerklaerung, "lauswahlerklaerung", QString());
    el->addWidget(lauswahlerklaerung);
    l->addWidget(lauswahl1);
    l->addWidget(lauswahl2);
    l->addWidget(panelListe, 1);
    l->addWidget(panelerklaerung);
    // Bound to the change of selection and not to a click, so keyboard choices and the
    // setCurrentRow() in initzeitsteuerung() go the same way as the mouse.
    connect(ListViewBackup, &QListWidget::itemSelectionChanged, this,
            [this] { ListViewBackupSelectItem(); });
}

void TBackupRestoreForm::baueVerzeichnisseite()
{
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    tabverzeichnis = neueSeite("tabverzeichnis");
    auto *l = static_cast<QVBoxLayout *>(tabverzeichnis->layout());
    lautobackupordner = textLabel(
        tabverzeichnis, "lautobackupordner",
        Sprachtext(QStringLiteral("Wählen Sie einen der fogenden Sicherungsordner oder ändern "
                                  "weiter unten das Sicherungsverzeichnis.")));
    // The list of autobackup folders and its caption stay hidden here; the form itself never shows
    // them.
    lautobackupordner->hide();
    ControlListAutobackupOrdner = new QListWidget(tabverzeichnis);
    ControlListAutobackupOrdner->setObjectName(QStringLiteral("ControlListAutobackupOrdner"));
    ControlListAutobackupOrdner->hide();
    // Qt reports row -1 when the list loses its current entry, for instance on clear(). The
    // handler has to ignore that value, and it does so with its range check.
    connect(ControlListAutobackupOrdner, &QListWidget::currentRowChanged, this,
            [this](int r) { ControlListAutobackupOrdnerItemClick(r); });
    auto *zeile = new QHBoxLayout;
    // A long folder shows shortened in the middle; the tool tip names it whole.
    everzeichnis = new TqvPfadEdit(tabverzeichnis);
    everzeichnis->setObjectName(QStringLiteral("everzeichnis"));
    btnverzeichnisaendern = TqvBitBtn::neu(tabverzeichnis, QStringLiteral("btnverzeichnisaendern"),
                                           TqvBitBtnKind::bkOrdnerSuchen);
    // With mrNone the click just runs the folder choice and does not end the dialog.
    btnverzeichnisaendern->setModalResult(mrNone);
    btnverzeichnisaendern->setFixedHeight(s(40));
    zeile->addWidget(everzeichnis, 1);
    zeile->addWidget(btnverzeichnisaendern);
    lverzeichnisfehler = textLabel(tabverzeichnis, "lverzeichnisfehler", QString());
    QPalette rot = lverzeichnisfehler->palette();
    rot.setColor(QPalette::WindowText, Qt::red);
    lverzeichnisfehler->setPalette(rot);
    panelpfad = new QFrame(tabverzeichnis);
    panelpfad->setObjectName(QStringLiteral("panelpfad"));
    auto *pl = new QVBoxLayout(panelpfad);
    cDatensicherung_packen = box(panelpfad, "cDatensicherung_packen", "Datensicherung packen");
    cUnterverzeichnis = box(panelpfad, "cUnterverzeichnis", "neues Unterverzeichnis anlegen");
    // Disabled but still part of the data: its tick is copied to and from the record like that of
    // the other boxes.
    cUnterverzeichnis->setEnabled(false);
    cVerzeichnisseloeschen =
        box(panelpfad, "cVerzeichnisseloeschen",
            "bis auf letzte 3 Sicherungen alle älteren Datensicherungen löschen");
    ckeineFotos = box(panelpfad, "ckeineFotos", "keine OP- und EQSL-Fotos");
    for (QCheckBox *c :
         {cDatensicherung_packen, cUnterverzeichnis, cVerzeichnisseloeschen, ckeineFotos})
        pl->addWidget(c);
    l->addWidget(lautobackupordner);
    l->addWidget(ControlListAutobackupOrdner);
    l->addLayout(zeile);
    l->addWidget(lverzeichnisfehler);
    l->addWidget(panelpfad);
    l->addStretch(1);
    // Each change of the text, typed or set by program, reaches this handler. Code that fills the
    // field unseen therefore either uses a QSignalBlocker or relies on the page test inside
    // everzeichnisChange().
    connect(everzeichnis, &QLineEdit::textChanged, this, [this] { everzeichnisChange(); });
    connect(btnverzeichnisaendern, &QAbstractButton::clicked, this,
            [this] { btnverzeichnisaendernClick(); });
}

void TBackupRestoreForm::baueZusammenfassung()
{
    tabzf = neueSeite("tabzf");
    memozf = new QTextEdit(tabzf);
    memozf->setObjectName(QStringLiteral("memozf"));
    memozf->setReadOnly(true);
    // Long lines (a deep folder, a long file name) wrap at the field's edge, within a path
    // too: the summary never scrolls sideways.
    memozf->setLineWrapMode(QTextEdit::WidgetWidth);
    memozf->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memozf->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memozf->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = memozf->palette();
    pal.setColor(QPalette::Base, ToGrafik::ZuQColor(12582911));
    // The new colour must be written back with setPalette(), since palette() returned a copy
    // above.
    memozf->setPalette(pal);
    tabzf->layout()->addWidget(memozf);
    setzeUeberschrift(tabzf, Sprachtext(QStringLiteral("Zusammenfassung")));
}

void TBackupRestoreForm::baueEinstellungsseite()
{
    tabbearbeitenallg = neueSeite("tabbearbeitenallg");
    auto *l = static_cast<QVBoxLayout *>(tabbearbeitenallg->layout());
    lCaption2bearbeitenallg = textLabel(tabbearbeitenallg, "lCaption2bearbeitenallg",
                                        Sprachtext(QStringLiteral("Datensicherungsart")), true);
    lbearbeitenallgemein = textLabel(tabbearbeitenallg, "lbearbeitenallgemein", QString());
    auto *zeile = new QHBoxLayout;
    eName = new TqvPfadEdit(tabbearbeitenallg);
    eName->setObjectName(QStringLiteral("eName"));
    btnVerzeichnisallg = new TqvBitBtn(tabbearbeitenallg);
    btnVerzeichnisallg->setObjectName(QStringLiteral("btnVerzeichnisallg"));
    btnVerzeichnisallg->setText(Sprachtext(QStringLiteral("Durchsuchen...")));
    zeile->addWidget(eName, 1);
    zeile->addWidget(btnVerzeichnisallg);
    checkpacken1 = box(tabbearbeitenallg, "checkpacken1", "Datensicherung packen");
    checkkeineFotos = box(tabbearbeitenallg, "checkkeineFotos", "keine OP- und EQSL-Fotos");
    checkunterverzeichnis1 =
        box(tabbearbeitenallg, "checkunterverzeichnis1", "neues Unterverzeichnis anlegen");
    checkunterverzeichnis1->setEnabled(false);
    checkVerzeichnisseloeschen1 =
        box(tabbearbeitenallg, "checkVerzeichnisseloeschen1",
            "bis auf letzte 3 Sicherungen alle älteren Datensicherungen löschen");
    l->addWidget(lCaption2bearbeitenallg);
    l->addWidget(lbearbeitenallgemein);
    l->addWidget(textLabel(tabbearbeitenallg, "lausgabeallg",
                           Sprachtext(QStringLiteral("Ausgabeverzeichnis:"))));
    l->addLayout(zeile);
    for (QCheckBox *c :
         {checkpacken1, checkkeineFotos, checkunterverzeichnis1, checkVerzeichnisseloeschen1})
        l->addWidget(c);
    l->addWidget(textLabel(tabbearbeitenallg, "lzeitsteuerung",
                           Sprachtext(QStringLiteral("Zeitsteuerung:"))));
    static const char *zeiten[5] = {"keine", "jeden Tag beim Programmaufruf vorschlagen",
                                    "immer beim ersten Programmaufruf der Woche vorschlagen",
                                    "immer beim ersten Programmaufruf im Monat vorschlagen",
                                    "vierteljährlich vorschlagen"};
    // The group makes the five buttons exclude one another and is owned by the page, so no pointer
    // to it is kept.
    auto *gruppe = new QButtonGroup(tabbearbeitenallg);
    // The position in the array carries the meaning of the schedule: button i stands for the
    // stored value i + 1. Reordering the texts would change what existing settings mean.
    for (int i = 0; i < 5; ++i) {
        rZeit[i] = new QRadioButton(Sprachtext(QString::fromUtf8(zeiten[i])), tabbearbeitenallg);
        rZeit[i]->setObjectName(QStringLiteral("rZeit%1").arg(i + 1));
        gruppe->addButton(rZeit[i]);
        l->addWidget(rZeit[i]);
    }
    // Preselects the monthly entry until DatenInFormBearbeitenNichtAuto() brings the stored value.
    rZeit[3]->setChecked(true);
    l->addStretch(1);
    connect(btnVerzeichnisallg, &QAbstractButton::clicked, this,
            [this] { btnVerzeichnisallgClick(); });
    // Listens to clicked, which a setChecked() from the record does not emit. Loading the settings
    // therefore leaves ckeineFotos on the folder page untouched; a click by the user copies the
    // tick over.
    connect(checkkeineFotos, &QAbstractButton::clicked, this, [this] { checkkeineFotosClick(); });
    setzeUeberschrift(tabbearbeitenallg,
                      Sprachtext(QStringLiteral("Datensicherungseinstellungen")));
}

void TBackupRestoreForm::baueAutobackupseite()
{
    tabbearbeitenautobackup = neueSeite("tabbearbeitenautobackup");
    auto *l = static_cast<QVBoxLayout *>(tabbearbeitenautobackup->layout());
    l->addWidget(textLabel(tabbearbeitenautobackup, "lCaption2bearbeitenauto",
                           Sprachtext(QStringLiteral("Datensicherungsart: Autobackup")), true));
    l->addWidget(
        textLabel(tabbearbeitenautobackup, "lbearbeitenauto",
                  Sprachtext(QStringLiteral("Beim Autobackup werden die wichtigsten QSO-Daten "
                                            "gespeichert."))));
    l->addWidget(textLabel(tabbearbeitenautobackup, "lausgabeauto",
                           Sprachtext(QStringLiteral("Ausgabeverzeichnis:"))));
    auto *zeile = new QHBoxLayout;
    eautoname = new TqvPfadEdit(tabbearbeitenautobackup);
    eautoname->setObjectName(QStringLiteral("eautoname"));
    btnVerzeichnisauto = new TqvBitBtn(tabbearbeitenautobackup);
    btnVerzeichnisauto->setObjectName(QStringLiteral("btnVerzeichnisauto"));
    btnVerzeichnisauto->setText(Sprachtext(QStringLiteral("Durchsuchen...")));
    zeile->addWidget(eautoname, 1);
    zeile->addWidget(btnVerzeichnisauto);
    l->addLayout(zeile);
    eautobackup = box(tabbearbeitenautobackup, "eautobackup", "Autobackup-Funktion aktivieren");
    eAutoabfrage = box(tabbearbeitenautobackup, "eAutoabfrage", "Abfrage beim Programmende");
    checkpacken2 = box(tabbearbeitenautobackup, "checkpacken2", "Datensicherung packen");
    // Switched off for the user, while its tick is still loaded, stored and copied to the folder
    // page's box by btnBeendenClick().
    checkpacken2->setEnabled(false);
    checkunterverzeichnis2 = box(tabbearbeitenautobackup, "checkunterverzeichnis2",
                                 "für jeden Wochentag  ein Unterverzeichnis anlegen");
    Checkaktlog = box(tabbearbeitenautobackup, "Checkaktlog",
                      "nur für das zuletzt geöffnete Log durchführen");
    for (QCheckBox *c :
         {eautobackup, eAutoabfrage, checkpacken2, checkunterverzeichnis2, Checkaktlog})
        l->addWidget(c);
    l->addStretch(1);
    connect(btnVerzeichnisauto, &QAbstractButton::clicked, this,
            [this] { btnVerzeichnisautoClick(); });
    setzeUeberschrift(tabbearbeitenautobackup,
                      Sprachtext(QStringLiteral("Datensicherungseinstellungen")));
}

void TBackupRestoreForm::baueDateiseite()
{
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorNo); };
    tabeinzelsicherungneu = neueSeite("tabeinzelsicherungneu");
    auto *l = static_cast<QVBoxLayout *>(tabeinzelsicherungneu->layout());
    leinzel1 = textLabel(tabeinzelsicherungneu, "leinzel1", QString());
    leinzel2 = textLabel(tabeinzelsicherungneu, "leinzel2", QString());
    lalleauswaehlen = new qdbackup::KlickLabel(Sprachtext(QStringLiteral("alle auswählen")),
                                               tabeinzelsicherungneu);
    lalleauswaehlen->setObjectName(QStringLiteral("lalleauswaehlen"));
    lalleauswaehlen->setAlignment(Qt::AlignRight);
    lalleauswaehlen->setCursor(Qt::PointingHandCursor);
    QPalette blau = lalleauswaehlen->palette();
    blau.setColor(QPalette::WindowText, Qt::blue);
    lalleauswaehlen->setPalette(blau);
    // This label uses a callback member instead of a signal, so the handler is assigned and not
    // connected. The callback captures the form, which owns the label through the page.
    lalleauswaehlen->onClick = [this] { lalleauswaehlenClick(); };
    TreeViewbackup = new QTreeWidget(tabeinzelsicherungneu);
    TreeViewbackup->setObjectName(QStringLiteral("TreeViewbackup"));
    TreeViewbackup->setHeaderHidden(true);
    TreeViewbackup->setRootIsDecorated(false);
    // Together with expandAll() in baumZeigen() this keeps the tree open: the user cannot fold a
    // group, and each file stays visible below it.
    TreeViewbackup->setItemsExpandable(false);
    TreeViewbackup->setIconSize(QSize(14, 14));
    TreeViewbackup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(leinzel1);
    l->addWidget(leinzel2);
    l->addSpacing(s(10));
    l->addWidget(lalleauswaehlen);
    l->addWidget(TreeViewbackup, 1);
    // The signal also carries the column, which the lambda leaves out because the tree is used
    // with column 0 alone.
    connect(TreeViewbackup, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { TreeViewbackupClick(item); });
}

void TBackupRestoreForm::baueLaufseite()
{
    tabbrausgabe = neueSeite("tabbrausgabe");
    auto *l = static_cast<QVBoxLayout *>(tabbrausgabe->layout());
    lbrausgabe1 = textLabel(tabbrausgabe, "lbrausgabe1", QString());
    ProgressbarBackRest1 = new QProgressBar(tabbrausgabe);
    ProgressbarBackRest1->setObjectName(QStringLiteral("ProgressbarBackRest1"));
    lbrausgabe2 = textLabel(tabbrausgabe, "lbrausgabe2", QString());
    auto *linie = new QFrame(tabbrausgabe);
    linie->setFrameShape(QFrame::HLine);
    lgesamt = textLabel(tabbrausgabe, "lgesamt", Sprachtext(QStringLiteral("Gesamt")));
    ProgressBarBackrest2 = new QProgressBar(tabbrausgabe);
    ProgressBarBackrest2->setObjectName(QStringLiteral("ProgressBarBackrest2"));
    for (QProgressBar *p : {ProgressbarBackRest1, ProgressBarBackrest2}) {
        // A starting range so that both bars are valid and empty; the progress reports replace the
        // maximum with the real totals.
        p->setRange(0, 27);
        p->setValue(0);
        p->setTextVisible(false);
    }
    animation = textLabel(tabbrausgabe, "animation", QString());
    l->addWidget(lbrausgabe1);
    l->addWidget(ProgressbarBackRest1);
    l->addWidget(lbrausgabe2);
    l->addWidget(linie);
    l->addWidget(lgesamt);
    l->addWidget(ProgressBarBackrest2);
    l->addWidget(animation);
    l->addStretch(1);
}

// --- Pages

QString TBackupRestoreForm::ueberschrift(QWidget *page) const
{
    return page ? page->property("ueberschrift").toString() : QString();
}

void TBackupRestoreForm::setzeUeberschrift(QWidget *page, const QString &text)
{
    page->setProperty("ueberschrift", text);
    // The visible heading is refreshed at once if the page is on screen, which the progress
    // reports need when they change the title during a run. For other pages the text waits until
    // pagesChange() fetches it.
    if (pages->currentWidget() == page)
        lCaption1->setText(text);
}

// Every switch of the stack needs pagesChange() after it, because the stack's own signal is not
// connected. Use this method or call both steps in this order.
void TBackupRestoreForm::zeigeSeite(QWidget *page)
{
    pages->setCurrentWidget(page);
    pagesChange();
}

// Returns the caption of the step highlighted by the last pagesChange(), with its surrounding
// blanks. Separators lack the "aktiv" property and read as false; without a highlighted step the
// result is empty.
QString TBackupRestoreForm::aktuellerSchritt() const
{
    QWidget *bar = Ctrl->backup ? panelSchritteBackup : panelSchritteRestore;
    for (QLabel *l : bar->findChildren<QLabel *>())
        if (l->property("aktiv").toBool())
            return l->text();
    return {};
}

// Derives button states, page contents and step highlight from the current page. It may run more
// than once for the same page, as the constructor does, but it is not free of effects: it rebuilds
// the restore list, the summary and possibly the file tree.
void TBackupRestoreForm::pagesChange()
{
    QWidget *p = pages->currentWidget();
    const bool backup = Ctrl->backup;
    btnzurueck->setEnabled(p != tabanfang);
    // This is the starting value for "Weiter". The special cases further down may still switch it
    // off, so they have to stay below this line.
    btnweiter->setEnabled(!(p == tabverzeichnis && everzeichnis->text().isEmpty()));
    btnweiter->setText(
        Sprachtext(p == tabzf ? QStringLiteral("Fertigstellen") : QStringLiteral("Weiter")));
    if (p == tabbrausgabe)
        btnweiter->setEnabled(false);
    // Runs after the default above so that a verdict delivered through
    // DatenInFormVerzeichnisCheck() has the last word on "Weiter" for this page.
    if (p == tabverzeichnis)
        Ctrl->CheckVerzeichnis();
    if (p == tabauswahl) {
        if (!backup) {
            // The list follows the folder; a backup chosen before stays chosen.
            const QList<QListWidgetItem *> alt = ListViewBackup->selectedItems();
            const QString gewaehlt = alt.isEmpty() ? QString() : alt.first()->text();
            // Clearing and reselecting would otherwise fire ListViewBackupSelectItem() and make
            // the controller take up a choice the user did not make. The chosen caption was copied
            // before, since clear() deletes the items.
            const QSignalBlocker b(ListViewBackup);
            ListViewBackup->clear();
            TBackupListe liste;
            Ctrl->AufbauAuswahlRestore(liste);
            for (const TBackupListEintrag &e : liste) {
                auto *item = new QListWidgetItem(artBild(e.bild), e.caption, ListViewBackup);
                // The earlier choice is found again by its caption, because the row may shift when
                // the folder holds different backups. If the caption is gone, nothing is selected.
                if (!gewaehlt.isEmpty() && e.caption == gewaehlt)
                    item->setSelected(true);
            }
        }
        // Kind 0 stands for nothing chosen yet, so the wizard does not go on from the selection
        // page.
        if (Ctrl->backupTyp == 0)
            btnweiter->setEnabled(false);
    }
    btnbearbeiten->setVisible(p == tabauswahl && backup);
    // Written afresh on each visit, so changes made after going back appear in the summary.
    if (p == tabzf)
        Ctrl->ErstelleZusammenfassung(memozf, baum);
    // A restore reads the file nodes from the chosen backup on entering this page. Coming back
    // from the summary skips that, otherwise the user's ticks would be replaced by a new tree.
    if (p == tabeinzelsicherungneu && !backup && !keinTreeViewNeuaufbau) {
        Ctrl->AufbauTreeviewEinzelsicherung(baum);
        baumZeigen();
    }
    // The skip counts for one page change and is cleared even if the page was another one; it can
    // never suppress a later rebuild.
    keinTreeViewNeuaufbau = false;

    // Maps the page to a step caption. The file page belongs to "Auswahl" in a restore but falls
    // through to "Einstellung" in a backup, where it shares that step with the two settings pages.
    QString schritt;
    if (p == tabanfang)
        schritt = QStringLiteral(" Start ");
    else if (p == tabverzeichnis)
        schritt = QStringLiteral(" Verzeichnis ");
    else if (p == tabzf)
        schritt = QStringLiteral(" Übersicht ");
    else if (p == tabbrausgabe)
        schritt = QStringLiteral(" Sichern ");
    else if (p == tabauswahl || (!backup && p == tabeinzelsicherungneu))
        schritt = QStringLiteral(" Auswahl ");
    else
        schritt = QStringLiteral(" Einstellung ");
    const uint32_t markiert =
        oSetups ? oSetups->getLayout()->EingCaptionPanelColor_gc : ToGrafik::RGB(0xC0, 0xD8, 0xF0);
    for (QWidget *bar : {panelSchritteBackup, panelSchritteRestore}) {
        for (QLabel *l : bar->findChildren<QLabel *>()) {
            if (!l->property("schritt").toBool())
                continue;
            const bool aktiv = l->text() == Sprachtext(schritt);
            l->setProperty("aktiv", aktiv);
            l->setAutoFillBackground(aktiv);
            // Starting from the bar's palette each time removes the highlight of the former step;
            // starting from the label's own would leave it coloured.
            QPalette pal = bar->palette();
            if (aktiv)
                pal.setColor(QPalette::Window, ToGrafik::ZuQColor(markiert));
            l->setPalette(pal);
        }
    }
    lCaption1->setText(ueberschrift(p));
}

// --- Buttons

void TBackupRestoreForm::btnweiterClick()
{
    setModalResult(mrNone);
    QWidget *p = pages->currentWidget();
    // Read once at the start, so all decisions of this click rest on the same kind even if a call
    // below makes the controller change it.
    const uint8_t typ = Ctrl->backupTyp;
    QWidget *naechste = nullptr;
    bool lauf = false;
    if (Ctrl->backup) {
        if (p == tabanfang) {
            // Needed when the user returned to the start page with kind 4 already chosen:
            // btnzurueckClick() had put the normal buttons back, and the selection page must show
            // "Beenden" in place of "Weiter" again.
            btnweiter->setVisible(typ != 4);
            btnbeenden->setVisible(typ == 4);
            btnabbruch->setEnabled(typ != 4);
            naechste = tabauswahl;
        } else if (p == tabauswahl) {
            TreeViewbackup->expandAll();
            naechste = typ == 3 ? tabeinzelsicherungneu : tabverzeichnis;
        } else if (p == tabeinzelsicherungneu) {
            naechste = tabverzeichnis;
        } else if (p == tabverzeichnis) {
            naechste = tabzf;
        } else if (p == tabbearbeitenallg) {
            // The settings are stored before the folder page takes them over. At this moment the
            // folder page is not current, so setting everzeichnis does not start a folder check.
            Ctrl->SichernNachBearbeiten();
            everzeichnis->setText(eName->text());
            cDatensicherung_packen->setChecked(checkpacken1->isChecked());
            // The settings page leads straight to the summary and passes over the folder page,
            // whose folder and packing values were just filled from it.
            naechste = tabzf;
        } else if (p == tabzf) {
            lauf = true;
        }
    } else {
        if (p == tabanfang) {
            // Lets the controller prepare the folder values before the page is shown; the
            // pagesChange() below then checks what stands in the field.
            Ctrl->InitWerteAutoVerzeichnis();
            naechste = tabverzeichnis;
        } else if (p == tabverzeichnis) {
            naechste = tabauswahl;
        } else if (p == tabauswahl) {
            naechste = typ == 4 ? tabzf : tabeinzelsicherungneu;
        } else if (p == tabeinzelsicherungneu) {
            naechste = tabzf;
        } else if (p == tabzf) {
            lauf = true;
        }
    }
    // Everything but the start of a run ends in this block. The code after it is reached from the
    // summary page alone.
    if (!lauf) {
        if (naechste)
            pages->setCurrentWidget(naechste);
        pagesChange();
        // The folder page as the program filled it for the kind chosen.
        if (naechste == tabverzeichnis || p == tabbearbeitenallg)
            merkeVerzeichnisseite();
        return;
    }

    zeigeSeite(tabbrausgabe);
    animation->hide();
    // Has to follow zeigeSeite(), because pagesChange() enables "Zurück" on every page but the
    // first.
    btnzurueck->setEnabled(false);
    // Set before the call, since SichereDateien() comes back into this form through the two
    // callbacks, and these let clicks and close requests through. While the flag is set,
    // btnabbruchClick() and closeEvent() note the wish and leave the window open.
    m_laeuft = true;
    // The call returns when the job is over or was given up. The controller learns of a cancel
    // through the last callback parameter, a reference that BackupRestoreFortschritt() sets to
    // true.
    const bool ok = Ctrl->SichereDateien(
        baum, [this](int64_t e, int64_t g) { ZipFortschrittSicherung(e, g); },
        [this](enumBackupRestoreFortschritt m, const QString &s1, int64_t a1, int64_t g1,
               const QString &s2, int64_t a2, int64_t g2,
               bool &abbruch) { BackupRestoreFortschritt(m, s1, a1, g1, s2, a2, g2, abbruch); });
    m_laeuft = false;
    // A cancel pressed during the run closes the window now that the run has returned.
    if (!ok || Abbruchsicherung)
        setModalResult(mrCancel);
}

// Moves one page back, with its own order for each mode. On a page without a predecessor, such as
// the start page, the stack stays as it is and pagesChange() just refreshes it.
void TBackupRestoreForm::btnzurueckClick()
{
    setModalResult(mrNone);
    QWidget *p = pages->currentWidget();
    QWidget *vorige = nullptr;
    if (Ctrl->backup) {
        if (p == tabzf) {
            vorige = tabverzeichnis;
        } else if (p == tabeinzelsicherungneu) {
            vorige = tabauswahl;
        } else if (p == tabauswahl) {
            // Undoes the button exchange made for the autobackup kind, because the start page
            // always needs "Weiter" and a usable "Abbrechen".
            btnweiter->show();
            btnbeenden->hide();
            btnabbruch->setEnabled(true);
            vorige = tabanfang;
        } else if (p == tabverzeichnis || p == tabbearbeitenallg || p == tabbearbeitenautobackup) {
            vorige = tabauswahl;
        }
    } else {
        if (p == tabverzeichnis) {
            vorige = tabanfang;
        } else if (p == tabauswahl) {
            vorige = tabverzeichnis;
        } else if (p == tabeinzelsicherungneu) {
            vorige = tabauswahl;
        } else if (p == tabzf) {
            // Must be set before the pagesChange() below, which reads and clears it, so that the
            // ticks in the tree survive the way back.
            keinTreeViewNeuaufbau = true;
            vorige = tabeinzelsicherungneu;
        }
    }
    if (vorige)
        pages->setCurrentWidget(vorige);
    pagesChange();
}

// Opens the settings page that fits the kind: 1 to 3 share one page, 4 has its own. With another
// value the page stays and nothing is loaded.
void TBackupRestoreForm::btnbearbeitenClick()
{
    const uint8_t typ = Ctrl->backupTyp;
    if (typ >= 1 && typ <= 3) {
        zeigeSeite(tabbearbeitenallg);
        Ctrl->InitWerteBearbeitenNichtAuto();
    } else if (typ == 4) {
        zeigeSeite(tabbearbeitenautobackup);
        Ctrl->InitWerteBearbeitenAuto();
    }
    // Leaving the page asks only after a change of the values just shown.
    if (QWidget *p = pages->currentWidget(); p == tabbearbeitenallg || p == tabbearbeitenautobackup)
        qdbase::merkeEingaben(*p);
}

void TBackupRestoreForm::btnBeendenClick()
{
    // On the autobackup page this button is also the one that stores. The folder and packing
    // values are then copied to the folder page, so both pages agree before the window ends with
    // mrOk.
    if (pages->currentWidget() == tabbearbeitenautobackup) {
        Ctrl->SichernNachBearbeiten();
        everzeichnis->setText(eautoname->text());
        cDatensicherung_packen->setChecked(checkpacken2->isChecked());
    }
    setModalResult(mrOk);
}

void TBackupRestoreForm::btnabbruchClick()
{
    if (pages->currentWidget() == tabbrausgabe) {
        // The flag is what the next progress report hands to the running job. Returning here keeps
        // the window alive while SichereDateien() is still on the stack; btnweiterClick() sets
        // mrCancel after it has returned.
        Abbruchsicherung = true;
        if (m_laeuft)
            return;
    }
    setModalResult(mrCancel);
}

void TBackupRestoreForm::merkeVerzeichnisseite()
{
    qdbase::merkeEingaben(*tabverzeichnis);
}

// Copies the state of each node by position. The copy is comparable as long as baum keeps its
// order and length, and baumZeigen() renews it whenever the tree is rebuilt.
void TBackupRestoreForm::merkeDateiauswahl()
{
    m_dateiauswahlGemerkt.clear();
    for (const TBackupKnoten &k : baum)
        m_dateiauswahlGemerkt.push_back(k.zustand);
}

// Takes the state at the moment of showing as unchanged, so values filled in by the program before
// that do not count as input of the user.
void TBackupRestoreForm::FormShow()
{
    merkeVerzeichnisseite();
    merkeDateiauswahl();
}

// Tells whether closing now would lose something the user entered. A settings page is judged by
// its own fields. On the run page the input has been used, so there is nothing to lose.
bool TBackupRestoreForm::verlassenVerwirftEingaben()
{
    QWidget *p = pages->currentWidget();
    if (p == tabbearbeitenallg || p == tabbearbeitenautobackup)
        return qdbase::eingabenGeaendert(*p);
    if (p == tabbrausgabe)
        return false;
    std::vector<uint8_t> auswahl;
    for (const TBackupKnoten &k : baum)
        auswahl.push_back(k.zustand);
    // Checked from any wizard page, not just the two concerned: a folder or file choice changed
    // earlier is still pending while the user stands on the summary. The vectors also differ if
    // the number of nodes changed.
    return qdbase::eingabenGeaendert(*tabverzeichnis) || auswahl != m_dateiauswahlGemerkt;
}

// Tries to keep the input when the window is about to be left. True is returned for the general
// settings page alone; in all other cases the result is false, because the click or the message
// shown has already dealt with the request.
bool TBackupRestoreForm::eingabenUebernehmen()
{
    QWidget *p = pages->currentWidget();
    if (p == tabbearbeitenautobackup) {
        // The autobackup page stores with "Beenden", which closes the window itself.
        btnBeendenClick();
        return false;
    }
    if (p == tabbearbeitenallg) {
        Ctrl->SichernNachBearbeiten();
        return true;
    }
    // A wizard keeps its input by going on; a page that is not complete says why.
    for (TqvBitBtn *b : {btnweiter, btnbeenden})
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            return false;
        }
    // The error text of the folder check explains best why the folder page is blocked. For other
    // pages, or if that text is blank after trimming, the general sentence is used.
    QString warum = p == tabverzeichnis ? lverzeichnisfehler->text().trimmed() : QString();
    if (warum.isEmpty())
        warum = Sprachtext(QStringLiteral("Die Eingaben dieser Seite sind noch nicht vollständig."));
    oMessages().qvHinweis(windowTitle(), QString(), warum, false);
    return false;
}

void TBackupRestoreForm::closeEvent(QCloseEvent *e)
{
    // A running backup stops after its current file; the window closes once it returned.
    if (m_laeuft) {
        Abbruchsicherung = true;
        // The event is refused, so the form is not destroyed beneath the running job.
        // btnweiterClick() later sees Abbruchsicherung and ends the dialog with mrCancel.
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

void TBackupRestoreForm::everzeichnisChange()
{
    // The field is also filled while other pages are shown, for example from eName or on choosing
    // a kind. The check is left out then and made up for by pagesChange() when the folder page
    // appears.
    if (pages->currentWidget() == tabverzeichnis)
        Ctrl->CheckVerzeichnis();
}

void TBackupRestoreForm::ListViewBackupSelectItem()
{
    const QList<QListWidgetItem *> sel = ListViewBackup->selectedItems();
    // A cleared selection changes nothing: the controller keeps the kind it last received.
    if (sel.isEmpty())
        return;
    // Passes row and caption together, since the row names the kind in a backup while the restore
    // list is rebuilt from the folder and its rows are not fixed.
    Ctrl->GetBackupTyp(ListViewBackup->row(sel.first()), sel.first()->text());
    // A backup's kind fills the folder page that comes after it.
    if (Ctrl->backup)
        merkeVerzeichnisseite();
}

void TBackupRestoreForm::btnverzeichnisaendernClick()
{
    // The folder check of a changed field decides about "Weiter"; the other buttons come back.
    const bool weiterVorher = btnweiter->isEnabled();
    TqvBitBtn *knoepfe[] = {btnhilfe, btnbearbeiten, btnzurueck, btnbeenden, btnabbruch};
    bool vorher[std::size(knoepfe)];
    for (size_t i = 0; i < std::size(knoepfe); ++i) {
        // The old state is saved before switching off, so a button that was disabled earlier does
        // not come back enabled. "Weiter" is missing from the array on purpose of the rule above.
        vorher[i] = knoepfe[i]->isEnabled();
        knoepfe[i]->setEnabled(false);
    }
    const QString alt = everzeichnis->text();
    Ctrl->AuswahlVerzeichnis();
    for (size_t i = 0; i < std::size(knoepfe); ++i)
        knoepfe[i]->setEnabled(vorher[i]);
    // An unchanged text emits no textChanged and so starts no new check; the former state is still
    // right. With a changed folder the state set by the check must stay and is not overwritten.
    if (everzeichnis->text() == alt)
        btnweiter->setEnabled(weiterVorher);
}

void TBackupRestoreForm::btnVerzeichnisallgClick()
{
    // Uses the same folder choice as the folder page, with everzeichnis as the place where the
    // result arrives. eName then follows it, also when the choice left the folder unchanged.
    btnverzeichnisaendernClick();
    eName->setText(everzeichnis->text());
}

void TBackupRestoreForm::btnVerzeichnisautoClick()
{
    btnverzeichnisaendernClick();
    eautoname->setText(everzeichnis->text());
}

void TBackupRestoreForm::checkkeineFotosClick()
{
    ckeineFotos->setChecked(checkkeineFotos->isChecked());
}

void TBackupRestoreForm::ControlListAutobackupOrdnerItemClick(int index)
{
    if (index < 0 || index >= tsControlListAutobackupOrdner.size())
        return;
    // An entry is a caption, a semicolon and the folder. section() from field 1 on returns
    // everything after the first semicolon: "Montag;D:/Log;alt" gives "D:/Log;alt", so a semicolon
    // in the path does no harm. An entry without one gives an empty text.
    everzeichnis->setText(tsControlListAutobackupOrdner[index].section(QLatin1Char(';'), 1));
}

// --- File tree

void TBackupRestoreForm::baumZeigen()
{
    const QSignalBlocker b(TreeViewbackup);
    TreeViewbackup->clear();
    QTreeWidgetItem *gruppe = nullptr;
    for (size_t i = 0; i < baum.size(); ++i) {
        const TBackupKnoten &k = baum[i];
        QTreeWidgetItem *item = k.ebene == 0 || !gruppe ? new QTreeWidgetItem(TreeViewbackup)
                                                        : new QTreeWidgetItem(gruppe);
        if (k.ebene == 0)
            gruppe = item;
        item->setText(0, k.caption);
        item->setToolTip(0, k.caption);
        // The item carries its position in baum, the sole link from widget to data. Inserting,
        // removing or sorting nodes makes these numbers wrong, so the tree must be drawn again
        // after it.
        item->setData(0, Qt::UserRole, qulonglong(i));
        item->setIcon(0, zustandBild(k.zustand));
    }
    TreeViewbackup->expandAll();
    // The tree just drawn becomes the new reference, so a rebuild by the program is not taken for
    // a change by the user.
    merkeDateiauswahl();
}

void TBackupRestoreForm::setzeZustand(size_t i, uint8_t zustand)
{
    baum[i].zustand = zustand;
}

// Brings the icons of an item and all its descendants back in line with baum. An index beyond the
// list leaves the icon as it was.
void TBackupRestoreForm::zeigeZustand(QTreeWidgetItem *item)
{
    const size_t i = size_t(item->data(0, Qt::UserRole).toULongLong());
    if (i < baum.size())
        item->setIcon(0, zustandBild(baum[i].zustand));
    for (int c = 0; c < item->childCount(); ++c)
        zeigeZustand(item->child(c));
}

// Switches the clicked node in baum, adjusts its group or files, and then redraws. The rule kept
// here is that a group counts as taken as long as at least one of its files is taken.
void TBackupRestoreForm::TreeViewbackupClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const size_t i = size_t(item->data(0, Qt::UserRole).toULongLong());
    if (i >= baum.size())
        return;
    // The children of a group are the file nodes up to the next group; a file's parent is the
    // group before it.
    const auto kinder = [this](size_t g, uint8_t z) {
        for (size_t j = g + 1; j < baum.size() && baum[j].ebene != 0; ++j)
            setzeZustand(j, z);
    };
    // The size of the list serves as the mark for no parent; it stays for groups and for files
    // without a group before them.
    size_t eltern = baum.size();
    if (baum[i].ebene != 0)
        for (size_t j = i; j-- > 0;)
            if (baum[j].ebene == 0) {
                eltern = j;
                break;
            }
    switch (baum[i].zustand) {
    case kGruppeGewaehlt:
        setzeZustand(i, kGruppeNichtGewaehlt);
        kinder(i, kDateiNichtGewaehlt);
        break;
    case kGruppeNichtGewaehlt:
        setzeZustand(i, kGruppeGewaehlt);
        kinder(i, kDateiGewaehlt);
        break;
    case kDateiGewaehlt: {
        setzeZustand(i, kDateiNichtGewaehlt);
        if (eltern < baum.size()) {
            // Looks for a remaining taken file in the whole group, the clicked one included, which
            // is why its state had to be changed first. With two files taken, one click leaves the
            // group taken and the second one releases it.
            bool noch = false;
            for (size_t j = eltern + 1; j < baum.size() && baum[j].ebene != 0; ++j)
                noch = noch || baum[j].zustand == kDateiGewaehlt;
            setzeZustand(eltern, noch ? kGruppeGewaehlt : kGruppeNichtGewaehlt);
        }
        break;
    }
    case kDateiNichtGewaehlt:
        setzeZustand(i, kDateiGewaehlt);
        if (eltern < baum.size())
            setzeZustand(eltern, kGruppeGewaehlt);
        break;
    default:
        break;
    }
    // All icons are refreshed, since a click can alter a group and many files at once.
    for (int t = 0; t < TreeViewbackup->topLevelItemCount(); ++t)
        zeigeZustand(TreeViewbackup->topLevelItem(t));
}

// Uses the caption of the label as its switch: it names what the next click will do. Single clicks
// in the tree do not change the caption, so it tells what was last done here and not whether
// everything is taken.
void TBackupRestoreForm::lalleauswaehlenClick()
{
    const bool alle = lalleauswaehlen->text() == Sprachtext(QStringLiteral("alle auswählen"));
    lalleauswaehlen->setText(
        Sprachtext(alle ? QStringLiteral("Auswahl entfernen") : QStringLiteral("alle auswählen")));
    for (TBackupKnoten &k : baum)
        k.zustand = k.ebene == 0 ? (alle ? kGruppeGewaehlt : kGruppeNichtGewaehlt)
                                 : (alle ? kDateiGewaehlt : kDateiNichtGewaehlt);
    for (int t = 0; t < TreeViewbackup->topLevelItemCount(); ++t)
        zeigeZustand(TreeViewbackup->topLevelItem(t));
}

// --- Start by schedule

void TBackupRestoreForm::initzeitsteuerung(uint8_t zeitsteuerungstyp)
{
    btnweiterClick();
    // The schedule value counts from 1 and the rows from 0, so 2 selects row 1. Selecting the row
    // triggers ListViewBackupSelectItem(), which tells the controller the kind before the next
    // step reads it. A value outside the list selects nothing.
    if (zeitsteuerungstyp >= 1 && zeitsteuerungstyp <= ListViewBackup->count())
        ListViewBackup->setCurrentRow(zeitsteuerungstyp - 1);
    btnweiterClick();
    // The state of "Weiter" holds the result of the page reached by the second step. The handler
    // itself does not ask for it, so it has to be tested here before going on.
    if (btnweiter->isEnabled()) {
        btnweiterClick();
        btnweiter->setFocus();
        // Set after the step, so that it also replaces the heading already on screen.
        setzeUeberschrift(tabzf, Sprachtext(QStringLiteral("Datensicherung steht bereit")));
    } else {
        qdbackup::dialoge().fehler(
            Sprachtext(QStringLiteral("Das Verzeichnis der Datensicherung ist nicht korrekt.")));
    }
}

// --- Copies between the controls and the record

namespace {

// One state of a control bound to one field of the record, copied out and back in.
struct Bindung
{
    std::function<void(TBackupRestoreCtrlRec &)> aus;
    std::function<void(const TBackupRestoreCtrlRec &)> ein;
};
using BoolFeld = bool TBackupRestoreCtrlRec::*;
using TextFeld = QString TBackupRestoreCtrlRec::*;

Bindung aktiv(QWidget *w, BoolFeld f)
{
    return {[=](TBackupRestoreCtrlRec &r) { r.*f = w->isEnabled(); },
            [=](const TBackupRestoreCtrlRec &r) { w->setEnabled(r.*f); }};
}

Bindung sichtbar(QWidget *w, BoolFeld f)
{
    // Asks for the control's own hidden flag and not isVisible(), which is false for every control
    // on a page not currently shown. Copying out and in again would otherwise hide ckeineFotos
    // while the selection page is on top.
    return {[=](TBackupRestoreCtrlRec &r) { r.*f = !w->isHidden(); },
            [=](const TBackupRestoreCtrlRec &r) { w->setVisible(r.*f); }};
}

Bindung haken(QCheckBox *w, BoolFeld f)
{
    return {[=](TBackupRestoreCtrlRec &r) { r.*f = w->isChecked(); },
            [=](const TBackupRestoreCtrlRec &r) { w->setChecked(r.*f); }};
}

// A template because edit fields and labels share text() and setText() but no common base class
// that offers them.
template <class W> Bindung text(W *w, TextFeld f)
{
    return {[=](TBackupRestoreCtrlRec &r) { r.*f = w->text(); },
            [=](const TBackupRestoreCtrlRec &r) { w->setText(r.*f); }};
}

// The buttons and the folder page's settings that choosing a kind or a backup keeps.
std::vector<Bindung> backupTypBindungen(const TBackupRestoreForm &f)
{
    using R = TBackupRestoreCtrlRec;
    // The list is walked in this order in both directions. To let a further control take part, add
    // one line here; DatenAusFormBackupTyp() and DatenInFormBackupTyp() need no change. The const
    // form is no obstacle, since the controls are reached through pointers.
    return {aktiv(f.btnbearbeiten, &R::btnbearbeiten_e),
            aktiv(f.btnweiter, &R::btnweiter_e),
            sichtbar(f.btnweiter, &R::btnweiter_v),
            sichtbar(f.btnbeenden, &R::btnbeenden_v),
            aktiv(f.btnabbruch, &R::btnabbruch_e),
            sichtbar(f.ckeineFotos, &R::ckeineFotos_v),
            haken(f.ckeineFotos, &R::ckeineFotos_b),
            text(f.everzeichnis, &R::eVerzeichnis_s),
            haken(f.cDatensicherung_packen, &R::cDatensicherung_packen_b),
            haken(f.cUnterverzeichnis, &R::cunterverzeichnis_b),
            haken(f.cVerzeichnisseloeschen, &R::cVerzeichnisseloeschen_b),
            aktiv(f.cVerzeichnisseloeschen, &R::cVerzeichnisseloeschen_e),
            text(f.lauswahlerklaerung, &R::lauswahlerklaerung_s),
            haken(f.Checkaktlog, &R::checkaktlog_b)};
}

} // namespace

void TBackupRestoreForm::DatenAusForm(TBackupRestoreCtrlRec &r) const
{
    r.cunterverzeichnis_b = cUnterverzeichnis->isChecked();
    r.eVerzeichnis_s = everzeichnis->text();
    r.cDatensicherung_packen_b = cDatensicherung_packen->isChecked();
    r.cVerzeichnisseloeschen_b = cVerzeichnisseloeschen->isChecked();
    r.checkaktlog_b = Checkaktlog->isChecked();
}

void TBackupRestoreForm::DatenAusFormVerzeichnis(TBackupRestoreCtrlRec &r) const
{
    r.eVerzeichnis_s = everzeichnis->text();
}

void TBackupRestoreForm::DatenInFormVerzeichnis(const TBackupRestoreCtrlRec &r)
{
    // A new text emits textChanged, so on the folder page this assignment also starts a check of
    // the folder.
    everzeichnis->setText(r.eVerzeichnis_s);
}

void TBackupRestoreForm::DatenInFormAutoVerzeichnis(const TBackupRestoreCtrlRec &r)
{
    everzeichnis->setText(r.eVerzeichnis_s);
}

void TBackupRestoreForm::DatenInFormVerzeichnisCheck(const TBackupRestoreCtrlRec &r)
{
    // Touches the message and the button but not the folder field. That keeps the check from
    // starting itself again through textChanged.
    lverzeichnisfehler->setText(r.lverzeichnisfehler_s);
    btnweiter->setEnabled(r.btnweiter_e);
}

void TBackupRestoreForm::DatenAusFormSichern(TBackupRestoreCtrlRec &r) const
{
    r.eVerzeichnis_s = everzeichnis->text();
    r.ckeineFotos_b = ckeineFotos->isChecked();
    r.cVerzeichnisseloeschen_b = cVerzeichnisseloeschen->isChecked();
    r.cDatensicherung_packen_b = cDatensicherung_packen->isChecked();
}

void TBackupRestoreForm::DatenAusFormBackupTyp(TBackupRestoreCtrlRec &r) const
{
    for (const Bindung &b : backupTypBindungen(*this))
        b.aus(r);
}

void TBackupRestoreForm::DatenInFormBackupTyp(const TBackupRestoreCtrlRec &r)
{
    for (const Bindung &b : backupTypBindungen(*this))
        b.ein(r);
}

// Reads the controls of both settings pages, whichever is on screen. The fields of the page not
// opened hold whatever its controls contained last.
void TBackupRestoreForm::DatenAusFormBearbeiten(TBackupRestoreCtrlRec &r) const
{
    r.eName_s = eName->text();
    r.eautoname_s = eautoname->text();
    r.checkpacken1_b = checkpacken1->isChecked();
    r.checkUnterverzeichnis1_b = checkunterverzeichnis1->isChecked();
    r.checkkeineFotos_b = checkkeineFotos->isChecked();
    r.checkVerzeichnisseloeschen1_b = checkVerzeichnisseloeschen1->isChecked();
    r.eautobackup_b = eautobackup->isChecked();
    r.eautoabfrage_b = eAutoabfrage->isChecked();
    r.checkpacken2_b = checkpacken2->isChecked();
    r.checkaktlog_b = Checkaktlog->isChecked();
    r.checkUnterverzeichnis2_b = checkunterverzeichnis2->isChecked();
    // Zero means that no button is checked and is also what keeps the loop going, so the search
    // ends at the first hit. The weekly button is rZeit[2] and is stored as 3.
    r.rzeit_b = 0;
    for (int i = 0; i < 5 && r.rzeit_b == 0; ++i)
        if (rZeit[i]->isChecked())
            r.rzeit_b = uint8_t(i + 1);
}

void TBackupRestoreForm::DatenInFormBearbeitenNichtAuto(const TBackupRestoreCtrlRec &r)
{
    lCaption2bearbeitenallg->setText(r.lCaption2bearbeitenallg_s);
    lbearbeitenallgemein->setText(r.lbearbeitenallgemein_s);
    eName->setText(r.eName_s);
    checkpacken1->setChecked(r.checkpacken1_b);
    checkkeineFotos->setChecked(r.checkkeineFotos_b);
    checkunterverzeichnis1->setChecked(r.checkUnterverzeichnis1_b);
    checkVerzeichnisseloeschen1->setChecked(r.checkVerzeichnisseloeschen1_b);
    // 0 and 1 both mean none; a value above 5 leaves the buttons as they are.
    if (r.rzeit_b <= 1)
        rZeit[0]->setChecked(true);
    else if (r.rzeit_b <= 5)
        rZeit[r.rzeit_b - 1]->setChecked(true);
}

// Fills the autobackup page and also decides which options are offered on it and whether
// "Abbrechen" may be used, since the record carries those states too.
void TBackupRestoreForm::DatenInFormBearbeitenAuto(const TBackupRestoreCtrlRec &r)
{
    eautoname->setText(r.eautoname_s);
    eautobackup->setChecked(r.eautobackup_b);
    eAutoabfrage->setChecked(r.eautoabfrage_b);
    checkpacken2->setChecked(r.checkpacken2_b);
    Checkaktlog->setChecked(r.checkaktlog_b);
    checkunterverzeichnis2->setChecked(r.checkUnterverzeichnis2_b);
    Checkaktlog->setVisible(r.checkaktlog_v);
    checkunterverzeichnis2->setVisible(r.checkUnterverzeichnis2_v);
    btnabbruch->setEnabled(r.btnabbruch_e);
}

// --- Progress

void TBackupRestoreForm::ZipFortschrittSicherung(int64_t erledigt, int64_t)
{
    // The packer reports its count so far; the bars add what is new since the last report.
    const int64_t delta = erledigt >= m_zipLetzt ? erledigt - m_zipLetzt : erledigt;
    m_zipLetzt = erledigt;
    ZipByte += delta;
    if (passt(ZipByte))
        ProgressbarBackRest1->setValue(int(ZipByte));
    // The sum grows even if it no longer fits the bar, so the count stays right and the bar just
    // stands still.
    Gesamtbyte += delta;
    if (passt(Gesamtbyte))
        ProgressBarBackrest2->setValue(int(Gesamtbyte));
    // Lets the window repaint and delivers a click on "Abbrechen" while the job occupies this
    // thread.
    QCoreApplication::processEvents();
}

// Shows one report of the job and answers with the cancel request. What the numbers mean depends
// on the mode, so each case uses just the ones it needs.
void TBackupRestoreForm::BackupRestoreFortschritt(enumBackupRestoreFortschritt mode,
                                                  const QString &s1, int64_t aktuell1,
                                                  int64_t gesamt1, const QString &s2,
                                                  int64_t aktuell2, int64_t gesamt2,
                                                  bool &abbruchangefordert)
{
    aktuell1 = std::min(aktuell1, kGrenze);
    gesamt1 = std::min(gesamt1, kGrenze);
    aktuell2 = std::min(aktuell2, kGrenze);
    gesamt2 = std::min(gesamt2, kGrenze);
    // The request can be raised here but never withdrawn: a true that the caller brings along
    // stays true.
    if (!abbruchangefordert)
        abbruchangefordert = Abbruchsicherung;
    const auto maxOben = [this](int64_t v) {
        if (passt(v))
            ProgressbarBackRest1->setMaximum(int(v));
    };
    // Treats its argument as an increment for the overall bar. The copy and packing modes report
    // that way, whereas eBackupRestoreFAutoKopie sends the position itself and therefore sets the
    // bar directly.
    const auto gesamtDazu = [this](int64_t v) {
        Gesamtbyte += v;
        if (passt(Gesamtbyte))
            ProgressBarBackrest2->setValue(int(Gesamtbyte));
    };
    switch (mode) {
    case eBackupRestoreFPackeStart:
        lbrausgabe1->setText(s1);
        lbrausgabe2->setText(s2);
        maxOben(gesamt1);
        gesamtDazu(aktuell2);
        // Both counters restart together for a new archive. With an old m_zipLetzt the first
        // report would be taken as a difference to the previous archive.
        ZipByte = 0;
        m_zipLetzt = 0;
        QCoreApplication::processEvents();
        break;
    case eBackupRestoreFEntpackeStart:
        lbrausgabe1->setText(s1);
        lbrausgabe2->setText(s2);
        maxOben(gesamt1);
        ZipByte = 0;
        m_zipLetzt = 0;
        QCoreApplication::processEvents();
        break;
    case eBackupRestoreFKopieInit:
        lbrausgabe1->setText(s1);
        lbrausgabe2->setText(s2);
        setzeUeberschrift(tabbrausgabe,
                          Sprachtext(QStringLiteral("Datensicherung wird ausgeführt ...")));
        btnweiter->setEnabled(false);
        break;
    case eBackupRestoreFKopieProgress:
        // The value is set before the maximum here. QProgressBar ignores a value outside its
        // range, so the earlier maximum still applies to this report.
        if (passt(aktuell1))
            ProgressbarBackRest1->setValue(int(aktuell1));
        maxOben(gesamt1);
        gesamtDazu(aktuell2);
        QCoreApplication::processEvents();
        break;
    case eBackupRestoreFAutoStart:
        maxOben(gesamt1);
        ProgressbarBackRest1->setValue(0);
        if (passt(gesamt2))
            ProgressBarBackrest2->setMaximum(int(gesamt2));
        ProgressBarBackrest2->setValue(0);
        lbrausgabe1->setText(s1);
        lbrausgabe2->setText(s2);
        break;
    case eBackupRestoreFAutoKopie:
        if (passt(aktuell1))
            ProgressbarBackRest1->setValue(int(aktuell1));
        if (passt(aktuell2))
            ProgressBarBackrest2->setValue(int(aktuell2));
        break;
    case eBackupRestoreFEnde:
        lbrausgabe1->clear();
        lbrausgabe2->setText(s2);
        // Both bars are moved to their end whatever the counts say, so rounding or values left out
        // by passt() do not leave a gap.
        ProgressbarBackRest1->setValue(ProgressbarBackRest1->maximum());
        ProgressBarBackrest2->setValue(ProgressBarBackrest2->maximum());
        setzeUeberschrift(tabbrausgabe, Sprachtext(QStringLiteral("Datensicherung beendet")));
        btnweiter->hide();
        btnbeenden->show();
        // After the end there is nothing to cancel; "Beenden" is now the way out and gives mrOk.
        btnabbruch->setEnabled(false);
        break;
    case eBackupRestoreFAbbruch:
        lbrausgabe2->setText(s2);
        setzeUeberschrift(tabbrausgabe, Sprachtext(QStringLiteral("Datensicherung abgebrochen")));
        break;
    case eBackupRestoreFKopieStart:
        // In this mode the first total belongs to the overall bar, and the sum starts at zero to
        // match it.
        if (passt(gesamt1))
            ProgressBarBackrest2->setMaximum(int(gesamt1));
        Gesamtbyte = 0;
        ProgressbarBackRest1->setValue(0);
        break;
    default:
        break;
    }
}

// Serves progress messages sent with plain numbers: 1 starts with a caption, 2 sets the position,
// 3 clears and hides the display.
void TBackupRestoreForm::WMFortschritt(qintptr wParam, qintptr lParam)
{
    if (wParam == 1) {
        // lParam: a length byte followed by that many 8-bit characters.
        QString text;
        if (lParam) {
            const auto *p = reinterpret_cast<const unsigned char *>(lParam);
            // The first byte is the length, so at most 255 characters follow and no closing zero
            // is needed: the bytes 3, A, B, C give "ABC". The text is converted at once, and the
            // memory stays with the sender.
            text = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), p[0]);
        }
        lbrausgabe1->setText(text);
        lbrausgabe1->show();
        lbrausgabe2->clear();
        // From here on the position is counted in ten-thousandths, so a later value of 2500 shows
        // a quarter.
        ProgressbarBackRest1->setRange(0, 10000);
        ProgressbarBackRest1->show();
    } else if (wParam == 2) {
        if (passt(lParam))
            ProgressbarBackRest1->setValue(int(lParam));
    } else if (wParam == 3) {
        lbrausgabe1->clear();
        lbrausgabe1->hide();
        ProgressbarBackRest1->hide();
    }
}

bool TBackupRestoreForm::event(QEvent *e)
{
    // The event type is registered at run time, so it is compared here instead of in a switch. The
    // cast is valid only after this test, and anything not handled goes on to the base class.
    if (e->type() == qdplatform::WindowMessageEvent::eventType()) {
        auto *m = static_cast<qdplatform::WindowMessageEvent *>(e);
        if (m->msg == qdplatform::qdmsg::Fortschritt) {
            WMFortschritt(m->wParam, m->lParam);
            return true;
        }
    }
    return TqvForm::event(e);
}

// Takes the colours from the user's layout settings; without settings the widgets keep the style's
// own colours.
void TBackupRestoreForm::InitFarben()
{
    if (!oSetups)
        return;
    const ToSetupLayout &l = *oSetups->getLayout();
    const uint32_t fenster = l.HGColorEingFenster_gc;
    // The form comes first, because its palette is inherited by the children and farbe() starts
    // from the palette a widget has at that moment. The font colour is computed from the
    // background to keep the text readable.
    farbe(this, fenster, ToGrafik::GetColorSchwarzWeiss_gc(fenster));
    const uint32_t caption = l.EingCaptionPanelColor_gc;
    farbe(panelCaptions, caption, ToGrafik::GetColorSchwarzWeiss_gc(caption));
    farbe(panelBild, 0xFFFFFF, 0);
    for (QWidget *w : {static_cast<QWidget *>(panelListe), static_cast<QWidget *>(panelerklaerung),
                       static_cast<QWidget *>(TreeViewbackup)})
        farbe(w, l.EingPanelColor_gc, l.EingSchriftColor_gc);
}
