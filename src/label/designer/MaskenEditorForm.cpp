/*
 * Builds and runs the label editor's window in the layout that can also lie embedded in the main
 * window. Init makes the widget tree first and then sets the sheet up from the label's format and
 * the stored view settings; activation in the main window later shows the tool areas and loads the
 * stored label. Events on the sheet, the tool strip and the property fields pass through one event
 * filter, which hands them to the sheet's view, to this form or to the state owner behind
 * Ctrl->Ctrl. The sheet in blatt_ is shared by view, rulers and painting, so changes of size or
 * zoom go through its underlay. View switches change the control or sheet flag first and then
 * bring menu and buttons in line through setzeHaken. The view settings are written back once, on
 * closing or in the destructor.
 */
#include "label/designer/MaskenEditorForm.h"

#include "base/EingabenMerker.h"
#include "base/Cursors.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/AutoVorschau.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvEtik.h"
#include "label/designer/QvLineal.h"
#include "label/designer/UmbruchLayout.h"
#include "label/elements/QvBlatt.h"
#include "label/designer/QvBlattAnsicht.h"
#include "label/elements/QvMark.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "platform/windowmessages.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/MalBox.h"
#include "ui/PfadLabel.h"
#include "ui/qvEdit.h"

#include "ui/qvMenu.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTabBar>
#include <QScrollArea>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace qdlabel {

using designer::farbe;
using designer::flaeche;
using designer::kBlattFarbe;
using designer::knopf;

namespace {

constexpr uint32_t kSilber = 0xC0C0C0;
// Compared with the lower 24 bits of a sheet colour, so a value in the top byte does not hide a
// white sheet from the test in setzeBlattFarbe.
constexpr uint32_t kWeiss = 0xFFFFFF;

// A choice of QSO lines that ends a line too long for its field in "…" instead of cutting it
// off unseen.
class ZeilenAuswahl : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // The frame and arrow are drawn first, then the text, shortened to what the style leaves as
    // the edit field. Only the style option's copy is shortened: currentText() of the box still
    // returns the whole line. Two pixels are kept as margin, and the width is held at 0 or more
    // for a box squeezed narrower than that.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        p.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect feld =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        opt.currentText =
            fontMetrics().elidedText(opt.currentText, Qt::ElideRight, std::max(0, feld.width() - 2));
        p.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

// Takes the German text as UTF-8 and passes it through Sprachtext. The object name is set on each
// button, so that one which the caller keeps in no member can still be found by name.
QPushButton *schalter(QWidget *parent, const char *name, const char *text)
{
    auto *b = new QPushButton(Sprachtext(QString::fromUtf8(text)), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Unlike schalter this sets the text as given, so callers pass words through Sprachtext
// themselves, while plain signs such as "x:" or "%" go in directly. A null name leaves the label
// without an object name.
QLabel *beschriftung(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The building runs in this constructor because the menu and pop-up builders are virtual: during
// the base constructor the versions of this class could not be reached. hauptpanel_ is set after
// baue(), which creates the panel it points to.
TMaskenEditorqd4::TMaskenEditorqd4(QWidget *owner, bool leer, TLabelMaskenEditorQD4Ctrl *ctrl)
    : TMaskenEditorFenster(owner, ctrl, "MaskenEditorqd4"), Ctrl(ctrl), OeffneLeer(leer)
{
    resize(1448, 839);
    baue();
    hauptpanel_ = pFormMaskeneditor;
}

// Creation in two stages, since a constructor cannot report a failed format lookup: the widgets
// are built first, then FormCreate connects them with the label. On failure the result is null and
// the reason stands in fehler.
std::unique_ptr<TMaskenEditorqd4>
TMaskenEditorqd4::Init(QWidget *owner, bool leer, TLabelMaskenEditorQD4Ctrl *ctrl, QString &fehler)
{
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.Init in"));
    std::unique_ptr<TMaskenEditorqd4> f(new TMaskenEditorqd4(owner, leer, ctrl));
    if (!f->FormCreate(fehler)) {
        // A window that never opened keeps the stored view settings as they are.
        f->geschlossen_ = true;
        f.reset();
    }
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.Init out"));
    return f;
}

TMaskenEditorqd4::~TMaskenEditorqd4()
{
    // Controls losing the focus while they go apply nothing.
    abbau_ = true;
    // closeEvent sets geschlossen_ once it has stored the settings, so they are not written twice.
    // A window that goes without being closed stores them here, before the deletes, because
    // schreibeEinstellungen reads the form and its menu switches.
    if (!geschlossen_)
        schreibeEinstellungen();
    // The client panel may lie on the main window: it goes with the form, and before the
    // sheet that its view shows.
    delete pFormMaskeneditor.data();
    delete MainMenu1;
}

// The order of the parts matters. baueUnterteil sets the stretch of the grid that
// baueArbeitsflaeche made, and the menus come last, when the controls they switch exist. The
// middle row alone has a stretch factor and takes the height that the top bar and the bottom panel
// leave.
void TMaskenEditorqd4::baue()
{
    auto *aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    pFormMaskeneditor = flaeche(this, "pFormMaskeneditor");
    aussen->addWidget(pFormMaskeneditor);
    auto *haupt = new QVBoxLayout(pFormMaskeneditor);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    baueObenleiste(haupt);

    auto *mitte = new QHBoxLayout;
    mitte->setSpacing(0);
    haupt->addLayout(mitte, 1);

    baueWerkzeugleiste(mitte);
    baueArbeitsflaeche(mitte);

    blatt_->PaintLabelBlatt = [this](QPainter &p) { paintLabelBlatt(p); };
    verbindeBlatt();

    baueUnterteil(haupt);
    // isHidden() tells whether the line itself was switched off. isVisible() would also be false
    // as long as a parent is not shown, for instance while the window is still being set up.
    blatt_->StatusZeileSichtbar = [this] { return !Statuszeile->isHidden(); };
    BlattAnsicht->installEventFilter(this);
    BlattAnsicht->setFocusPolicy(Qt::StrongFocus);
    pFormMaskeneditor->installEventFilter(this);

    baueMenues(false);
}

// The top bar: grid, rulers, zoom, undo and the automatic preview.
void TMaskenEditorqd4::baueObenleiste(QVBoxLayout *haupt)
{
    // The buttons for grid, rulers and print margin react to clicked, which setChecked() does not
    // emit. setzeHaken can therefore set their state from the sheet without starting the switch
    // again.
    paneloben = flaeche(pFormMaskeneditor, "paneloben");
    paneloben->setFixedHeight(28);
    auto *oben = new QHBoxLayout(paneloben);
    oben->setContentsMargins(0, 0, 4, 0);
    panelobenlinks = beschriftung(paneloben, "panelobenlinks", QStringLiteral("QD6"));
    panelobenlinks->setFixedWidth(71);
    panelobenlinks->setAlignment(Qt::AlignCenter);
    panelobenlinks->setStyleSheet(
        QStringLiteral("background:#F29400;color:white;font-weight:bold;font-size:11pt"));
    oben->addWidget(panelobenlinks);
    auto *rechts = flaeche(paneloben, "panelobenrechts");
    auto *rl = new QHBoxLayout(rechts);
    rl->setContentsMargins(4, 0, 0, 0);
    btngitter = knopf(rechts, "btngitter", "Gitter", "Gitter anzeigen oder ausschalten", true);
    btnlineal = knopf(rechts, "btnlineal", "Lineale", "Lineale anzeigen oder ausschalten", true);
    btndruckrand =
        knopf(rechts, "btndruckrand", "Druckrand", "Druckrand anzeigen oder ausschalten", true);
    auto *plus = knopf(rechts, "btnzoomplus", "+", "auf der gesamten zeichenfläche anzeigen");
    auto *minus = knopf(rechts, "btnzoomminus", "-", "auf der gesamten zeichenfläche anzeigen");
    auto *orig = knopf(rechts, "btnzoomoriginal", "1:1", "in Originalgröße anzeigen");
    auto *alles = knopf(rechts, "btnzoomalles", "Alles", "auf der gesamten zeichenfläche anzeigen");
    btnundo = knopf(rechts, "btnundo", "Rückgängig", "letzten Schritt rückgängig (undo)");
    btnredo = knopf(rechts, "btnredo", "Wiederherstellen", "Wiederherstellen (Redo)");
    // The number travels with the button as a property: the shared click handler at the end of
    // this method reads it back and hands it to ToolBClick, which also serves the tool strip.
    plus->setProperty("Tag", 671);
    minus->setProperty("Tag", 672);
    alles->setProperty("Tag", 673);
    orig->setProperty("Tag", 674);
    checkautovorschau = new QCheckBox(Sprachtext(QStringLiteral("Autovorschau")), rechts);
    checkautovorschau->setObjectName(QStringLiteral("checkautovorschau"));
    checkautovorschau->setToolTip(Sprachtext(QStringLiteral("Autovorschau ein- oder ausschalten")));
    comboqso = new ZeilenAuswahl(rechts);
    comboqso->setObjectName(QStringLiteral("comboqso"));
    comboqso->setToolTip(Sprachtext(QStringLiteral("QSO für AutoVorschau auswählen")));
    comboqso->setFont(QFont(QStringLiteral("Arial")));
    comboqso->setMinimumContentsLength(30);
    comboqso->addItem(Sprachtext(QStringLiteral("kein QSO in der Auswahlliste")));
    comboqso->hide();
    btnqsoauswahl =
        knopf(rechts, "btnqsoauswahl", "QSOs", "mehrere QSOs für die AutoVorschau auswählen");
    btnqsoauswahl->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{btngitter, btnlineal, btndruckrand, plus,
                                                       minus, orig, alles, btnundo, btnredo,
                                                       checkautovorschau, comboqso, btnqsoauswahl})
        rl->addWidget(w);
    connect(btnundo, &QToolButton::clicked, this, [this] { Ctrl->UndoRedo(true); });
    connect(btnredo, &QToolButton::clicked, this, [this] { Ctrl->UndoRedo(false); });
    connect(checkautovorschau, &QCheckBox::clicked, this, [this] { checkautovorschauClick(); });
    connect(btnqsoauswahl, &QToolButton::clicked, this, [this] { btnqsoauswahlClick(); });
    // activated comes from a choice by the user and not from setCurrentIndex or from filling the
    // list, so changing the entries in code starts no preview.
    connect(comboqso, &QComboBox::activated, this, [this] { Ctrl->Autovorschau(); });
    rl->addStretch();
    oben->addWidget(rechts, 1);
    haupt->addWidget(paneloben);
    connect(btngitter, &QToolButton::clicked, this, [this] { mmGitterClick(); });
    connect(btnlineal, &QToolButton::clicked, this, [this] { mmLinealeClick(); });
    connect(btndruckrand, &QToolButton::clicked, this, [this] { mmDruckrandClick(); });
    for (QToolButton *b : {plus, minus, orig, alles})
        connect(b, &QToolButton::clicked, this,
                [this, b] { ToolBClick(b->property("Tag").toInt()); });
}

// The tool strip at the left.
void TMaskenEditorqd4::baueWerkzeugleiste(QHBoxLayout *mitte)
{
    panellinks_ = flaeche(pFormMaskeneditor, "panellinks_");
    panellinks_->setFixedWidth(71);
    auto *ll = new QVBoxLayout(panellinks_);
    ll->setContentsMargins(2, 2, 2, 2);
    // The object name is part of the logic: eventFilter recognises a tool button by a parent of
    // this name before it opens a drop-down on hovering. Renaming it would silence the hover
    // panels.
    auto *tools = flaeche(panellinks_, "MaskenTools");
    auto *tl = new QVBoxLayout(tools);
    tl->setContentsMargins(0, 0, 0, 0);
    // Close together, so that all eleven fit beside the sheet on a screen 768 pixels high.
    tl->setSpacing(2);
    // A tag other than 0 makes the entry a real tool: its click goes to ToolBClick and hovering
    // opens the panel of the same number, so "texttoolb" gives ToolBClick(610) and ShowPanel(610).
    // Entries with tag 0 get neither and are connected by name in the loop below.
    struct Tool
    {
        const char *name, *text, *hint;
        int tag;
    };
    static const Tool kTools[] = {
        {"btnstartseite", "Startseite", nullptr, 0},
        {"WahlToolb", "Wählen", "Objektauswahl-Werkzeug", 605},
        {"texttoolb", "Text", "verschiedene Textarten auswählen", 610},
        {"formtoolb", "Formen", "verschiedene Formen auswählen", 620},
        {"symboltoolb", "Symbole", "Symbole auswählen und plazieren", 641},
        {"bildtoolb", "Bilder", "Bilder auswählen und plazieren", 660},
        {"PlatzhToolB", "Platzhalter", "Platzhalter auswählen und plazieren", 681},
        {"zoomtoolb", "Zoom", "Vergrößern oder verkleinern", 670},
        {"tbDruck", "Testdruck", "Probeausdruck", 694},
        {"TBSpeichern", "Speichern", "Speichern", 0},
        {"btnende", "Schließen", nullptr, 0},
    };
    for (const Tool &t : kTools) {
        QToolButton *b = knopf(tools, t.name, t.text, t.hint);
        // Full height where the window has room; on a small screen the buttons get lower.
        b->setFixedWidth(57);
        // With eleven buttons and gaps of 2 pixels the strip needs about 11 * 26 + 10 * 2 = 306
        // pixels at least and grows to about 11 * 61 + 20 = 691.
        b->setMinimumHeight(26);
        b->setMaximumHeight(61);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        QFont klein = b->font();
        klein.setPixelSize(10);
        b->setFont(klein);
        b->setProperty("Tag", t.tag);
        tl->addWidget(b);
        if (!qstrcmp(t.name, "btnende"))
            btnende = b;
        // "Startseite" and "Schließen" do the same: both leave the editor through btnendeClick,
        // which asks about unsaved changes.
        if (!qstrcmp(t.name, "btnende") || !qstrcmp(t.name, "btnstartseite"))
            connect(b, &QToolButton::clicked, this, [this] { btnendeClick(); });
        if (t.tag != 0) {
            connect(b, &QToolButton::clicked, this,
                    [this, b] { ToolBClick(b->property("Tag").toInt()); });
            // The filter is needed for the Enter event that opens the drop-down. From here on
            // eventFilter can run while the later parts of the window do not exist yet.
            b->installEventFilter(this);
        }
        if (!qstrcmp(t.name, "TBSpeichern"))
            connect(b, &QToolButton::clicked, this, [this] {
                if (Ctrl && Ctrl->Ctrl)
                    Ctrl->Ctrl->Sichern(false);
            });
    }
    tl->addStretch(0);
    ll->addWidget(tools, 1);
    baueWerkzeugpanels();
    panelZuListview = flaeche(panellinks_, "panelZuListview");
    auto *zl = new QVBoxLayout(panelZuListview);
    zl->setContentsMargins(0, 0, 0, 0);
    btnZuListview = schalter(panelZuListview, "btnZuListview", "<<");
    zl->addWidget(btnZuListview);
    panelZuListview->hide();
    ll->addWidget(panelZuListview);
    mitte->addWidget(panellinks_);
}

// The working area: rulers, sheet, placeholder list, template note and preview.
void TMaskenEditorqd4::baueArbeitsflaeche(QHBoxLayout *mitte)
{
    // The grid holds the top ruler in row 0 over two columns, the left ruler and the sheet's view
    // in row 1, and the placeholder list in column 2 over both rows. The note and the preview are
    // children of the view and lie in no layout, so they float over the sheet and take no room
    // from it.
    panelUntergrund = flaeche(pFormMaskeneditor, "panelUntergrund");
    auto *gl = new QGridLayout(panelUntergrund);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    panelLinealOben = flaeche(panelUntergrund, "panelLinealOben");
    panelLinealOben->setFixedHeight(20);
    auto *lo = new QHBoxLayout(panelLinealOben);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->setSpacing(0);
    // The corner is as wide as the left ruler, 20 pixels, so that the top ruler begins exactly
    // where the view begins.
    auto *ecke = flaeche(panelLinealOben, "panellinealecke");
    ecke->setFixedWidth(20);
    lo->addWidget(ecke);
    LinealOben = new TQvLineal(panelLinealOben, false);
    LinealOben->setObjectName(QStringLiteral("LinealOben"));
    lo->addWidget(LinealOben, 1);
    LinealLinks = new TQvLineal(panelUntergrund, true);
    LinealLinks->setObjectName(QStringLiteral("LinealLinks"));
    LinealLinks->setFixedWidth(20);
    for (TQvLineal *l : {LinealOben, LinealLinks}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Base, Qt::white);
        l->setPalette(pal);
    }
    QFont gedreht = LinealLinks->font();
    gedreht.setPointSize(7);
    LinealLinks->setFont(gedreht);
    LinealOben->setFont(gedreht);
    // The view has panelUntergrund as parent, so Qt deletes it with that panel and the unique
    // pointer must give it up. It shows *blatt_ and has to go before the sheet does, which the
    // destructor takes care of.
    BlattAnsicht = ErzeugeBlattAnsicht(*blatt_, panelUntergrund).release();
    BlattAnsicht->setAutoFillBackground(false);
    gl->addWidget(panelLinealOben, 0, 0, 1, 2);
    gl->addWidget(LinealLinks, 1, 0);
    gl->addWidget(BlattAnsicht, 1, 1);
    BlattAnsicht->setAcceptDrops(true);
    // The placeholder list at the right, shown by the placeholder tool.
    panelPlatzhalterliste = flaeche(panelUntergrund, "panelPlatzhalterliste");
    panelPlatzhalterliste->setAutoFillBackground(true);
    {
        QPalette pal = panelPlatzhalterliste->palette();
        pal.setColor(QPalette::Window, Qt::white);
        panelPlatzhalterliste->setPalette(pal);
    }
    // 160 pixels are meant for 96 dpi and scale with the screen: at 120 dpi the list gets 160 *
    // 120 / 96 = 200 pixels.
    panelPlatzhalterliste->setFixedWidth(160 * std::max(1, logicalDpiX()) / 96);
    auto *pll = new QVBoxLayout(panelPlatzhalterliste);
    pll->setContentsMargins(2, 2, 2, 2);
    auto *plo = flaeche(panelPlatzhalterliste, "panelplatzhalteroben");
    auto *plol = new QVBoxLayout(plo);
    plol->setContentsMargins(2, 2, 2, 2);
    auto *plTitel = beschriftung(plo, nullptr, Sprachtext(QStringLiteral("Platzhalter")));
    QFont fett = plTitel->font();
    fett.setBold(true);
    plTitel->setFont(fett);
    plol->addWidget(plTitel);
    auto *plText =
        beschriftung(plo, nullptr,
                     Sprachtext(QStringLiteral(
                         "Ziehen Sie den gewünschten Platzhalter auf die Arbeitsfläche.")));
    plText->setWordWrap(true);
    plol->addWidget(plText);
    pll->addWidget(plo);
    PlatzhalterListe = new TPlatzhalterListe(panelPlatzhalterliste);
    pll->addWidget(PlatzhalterListe, 1);
    // Headings in the list are not selectable and give -1, so no entry is pending after a press on
    // one. A valid row stays in platzhalterZeile_ until BlattMausDruck places it, a drop happens
    // or the list is refilled.
    connect(PlatzhalterListe, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) {
        // A picked entry goes where the sheet is clicked next.
        platzhalterZeile_ =
            (item->flags() & Qt::ItemIsSelectable) ? PlatzhalterListe->row(item) : -1;
        if (platzhalterZeile_ >= 0)
            BlattAnsicht->setCursor(Qt::CrossCursor);
    });
    panelPlatzhalterliste->hide();
    gl->addWidget(panelPlatzhalterliste, 0, 2, 2, 1);
    // All three start hidden together. leseEinstellungen brings them on by toggling, which gives
    // the wanted result because of this starting state.
    panelLinealOben->hide();
    LinealOben->hide();
    LinealLinks->hide();
    panelVorlageHinweis = flaeche(BlattAnsicht, "panelVorlageHinweis");
    panelVorlageHinweis->setAutoFillBackground(true);
    designer::baueVorlageHinweis(panelVorlageHinweis, nullptr);
    panelVorlageHinweis->setFixedWidth(360);
    LabelUntergrundAutovorschau = flaeche(BlattAnsicht, "LabelUntergrundAutovorschau");
    LabelUntergrundAutovorschau->setAutoFillBackground(true);
    LabelblattVorschau = new TAutoVorschau(LabelUntergrundAutovorschau);
    LabelblattVorschau->setToolTip(Sprachtext(
        QStringLiteral("Labelvorschau: Mausklick öffnet Maskeneditor zur Bearbeitung des Labels")));
    lautovorschau = beschriftung(LabelUntergrundAutovorschau, "lautovorschau",
                                 Sprachtext(QStringLiteral("kein QSO in der Auswahlliste")));
    lautovorschau->setWordWrap(true);
    LabelUntergrundAutovorschau->hide();
    mitte->addWidget(panelUntergrund, 1);
}

// Labelx and Labely stay empty until eventFilter sees the first mouse move over the sheet. The
// line is created inside PanelUnten, so hiding the property panel hides it too without changing
// its own switch.
void TMaskenEditorqd4::baueStatuszeile()
{
    Statuszeile = flaeche(PanelUnten, "Statuszeile");
    Statuszeile->setFixedHeight(25);
    auto *sl = new QHBoxLayout(Statuszeile);
    sl->setContentsMargins(4, 0, 4, 0);
    Labelx = beschriftung(Statuszeile, "Labelx");
    Labely = beschriftung(Statuszeile, "Labely");
    eLabelzoom = new QLineEdit(QStringLiteral("100"), Statuszeile);
    eLabelzoom->setObjectName(QStringLiteral("eLabelzoom"));
    eLabelzoom->setMaxLength(7);
    eLabelzoom->setFixedWidth(60);
    eLabelzoom->setToolTip(Sprachtext(QStringLiteral("Skalierungsfaktor Breite")));
    lGeandert = beschriftung(Statuszeile, "lGeandert");
    sl->addWidget(beschriftung(Statuszeile, nullptr, QStringLiteral("x:")));
    sl->addWidget(Labelx);
    sl->addWidget(beschriftung(Statuszeile, nullptr, QStringLiteral("mm")));
    sl->addWidget(beschriftung(Statuszeile, nullptr, QStringLiteral("y:")));
    sl->addWidget(Labely);
    sl->addWidget(beschriftung(Statuszeile, nullptr, QStringLiteral("mm")));
    sl->addWidget(beschriftung(Statuszeile, nullptr, Sprachtext(QStringLiteral("Zoom:"))));
    sl->addWidget(eLabelzoom);
    // editingFinished comes with Return and also when the field loses the focus, so a typed zoom
    // is applied either way.
    connect(eLabelzoom, &QLineEdit::editingFinished, this, [this] { eLabelzoomExit(); });
    sl->addWidget(beschriftung(Statuszeile, nullptr, QStringLiteral("%")));
    sl->addWidget(lGeandert);
    sl->addStretch();
}

// The bottom: property pages, status line, exit buttons.
void TMaskenEditorqd4::baueUnterteil(QVBoxLayout *haupt)
{
    PanelUnten = flaeche(pFormMaskeneditor, "PanelUnten");
    // A starting height: seitenRollbar raises it where the pages need more, and passeSeitenhoeheAn
    // adapts it to the width once the panel is shown.
    PanelUnten->setFixedHeight(190);
    auto *ul = new QVBoxLayout(PanelUnten);
    ul->setContentsMargins(0, 0, 0, 0);
    ul->setSpacing(0);
    auto *unten = new QHBoxLayout;
    ul->addLayout(unten, 1);
    Pages = new QTabWidget(PanelUnten);
    Pages->setObjectName(QStringLiteral("Pages"));
    unten->addWidget(Pages, 1);

    auto *tabBlatt = flaeche(Pages, "tabBlatt");
    auto *tb = new designer::TUmbruchLayout(tabBlatt);
    auto *allg = new QGroupBox(Sprachtext(QStringLiteral(" Allgemein ")), tabBlatt);
    auto *al = new QGridLayout(allg);
    al->addWidget(beschriftung(allg, nullptr, Sprachtext(QStringLiteral("Name:"))), 0, 0);
    lName = beschriftung(allg, "lName");
    al->addWidget(lName, 0, 1);
    al->addWidget(beschriftung(allg, nullptr, Sprachtext(QStringLiteral("Vorlage:"))), 1, 0);
    al->addWidget(schalter(allg, "btnVorlageAendern", "auswählen ..."), 1, 1);
    tb->addWidget(allg);
    auto *log = new QGroupBox(Sprachtext(QStringLiteral(" Logbuch ")), tabBlatt);
    auto *lgl = new QVBoxLayout(log);
    // A long path shows shortened in the middle, whole in the tool tip.
    lDatei = new TqvPfadLabel(log);
    lDatei->setObjectName(QStringLiteral("lDatei"));
    lgl->addWidget(lDatei);
    btnqsoauswahl2 = schalter(log, "btnqsoauswahl2", "QSOs für Autovorschau auswählen");
    lgl->addWidget(btnqsoauswahl2);
    connect(btnqsoauswahl2, &QPushButton::clicked, this, [this] { btnqsoauswahlClick(); });
    lgl->addWidget(schalter(log, "btnLBZuordnung", "anderes Logbuch auswählen ..."));
    tb->addWidget(log);
    // Three rows: the choice, the format's name and size side by side, the button.
    auto *fmt = new QGroupBox(Sprachtext(QStringLiteral(" Format ")), tabBlatt);
    auto *fl = new QGridLayout(fmt);
    cFormat = new QComboBox(fmt);
    cFormat->setObjectName(QStringLiteral("cFormat"));
    cFormat->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // These texts are entered without translation because they serve as keys: fuelleFormatGruppe
    // searches for them, cFormatChange turns the current one back into card or label names, and
    // AktualisiereFormatGruppe compares with the first.
    for (const char *e : kFormatAuswahl)
        cFormat->addItem(QString::fromUtf8(e));
    fl->addWidget(cFormat, 0, 0, Qt::AlignLeft);
    auto *angaben = new QHBoxLayout;
    angaben->setContentsMargins(0, 0, 0, 0);
    lKarte_ = beschriftung(fmt, "lKarte_");
    lformatlabel = beschriftung(fmt, "lformatlabel");
    angaben->addWidget(lKarte_);
    angaben->addWidget(lformatlabel);
    angaben->addStretch(1);
    fl->addLayout(angaben, 1, 0);
    btnEtikette = schalter(fmt, "btnEtikette", "anderen Etikettentyp auswählen ...");
    btnKarte = schalter(fmt, "btnKarte", "anderen Kartentyp auswählen ...");
    auto *wahl = new QHBoxLayout;
    wahl->setContentsMargins(0, 0, 0, 0);
    wahl->addWidget(btnEtikette);
    wahl->addWidget(btnKarte);
    wahl->addStretch(1);
    fl->addLayout(wahl, 2, 0);
    tabBlattBlattuntergrund = flaeche(fmt, "tabBlattBlattuntergrund");
    tabBlattBlattuntergrund->setFixedSize(54, 66);
    tabBlattBlatt = flaeche(tabBlattBlattuntergrund, "tabBlattBlatt");
    // The painter function reads tabBlattBlattbox through this when it paints, not when it is
    // created, so it may name the box whose constructor it is being passed to.
    tabBlattBlattbox = new TMalBox(tabBlattBlatt, [this](QPainter &p) {
        if (Ctrl)
            Ctrl->TabBlattBoxPaint(p, tabBlattBlattbox, tabBlattBlatt);
    });
    tabBlattBlattbox->setObjectName(QStringLiteral("tabBlattBlattbox"));
    fl->addWidget(tabBlattBlattuntergrund, 0, 1, 3, 1);
    tb->addWidget(fmt);
    // Again activated: when fuelleFormatGruppe selects the label's format in code, cFormatChange
    // must not run, as it would write the format back to the label and reset the zoom.
    connect(cFormat, &QComboBox::activated, this, [this] { cFormatChange(); });
    connect(btnKarte, &QPushButton::clicked, this, [this] { btnKarteClick(); });
    connect(btnEtikette, &QPushButton::clicked, this, [this] { btnEtiketteClick(); });
    Pages->addTab(tabBlatt, Sprachtext(QStringLiteral("Labeleinstellungen")));
    QWidget *seite1 = flaeche(Pages, "Taballgemein");
    QWidget *seite2 = flaeche(Pages, "taberweitert");
    QWidget *seite3 = flaeche(Pages, "TabOptionen");
    Pages->addTab(seite1, Sprachtext(QStringLiteral("Position, Farbe, Schrift  ")));
    Pages->addTab(seite2, Sprachtext(QStringLiteral("  erweiterte Eigenschaften  ")));
    Pages->addTab(seite3, Sprachtext(QStringLiteral("  Optionen  ")));
    // The text lines stand beside the pages, above the exit buttons: shown or hidden they take
    // no room from the sheet or the pages, so choosing a text moves nothing.
    auto *rechts = flaeche(PanelUnten, "panelrechtsunten");
    auto *rl = new QVBoxLayout(rechts);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    paneltexte = flaeche(rechts, "paneltexte");
    QWidget *textzeile = paneltexte;
    rl->addWidget(textzeile);
    // The cell with the sheet's view takes the spare room in both directions; rulers and
    // placeholder list keep their fixed sizes.
    if (auto *gl = qobject_cast<QGridLayout *>(panelUntergrund->layout())) {
        gl->setRowStretch(1, 1);
        gl->setColumnStretch(1, 1);
    }

    panelschalterexit = flaeche(rechts, "panelschalterexit");
    auto *el = new QVBoxLayout(panelschalterexit);
    auto *zurListe = schalter(panelschalterexit, "btnfertigzurlabelliste",
                              "Speichern und zur Label-Liste wechseln");
    auto *zurStart = schalter(panelschalterexit, "btnfertigzustartseite",
                              "Speichern und zur Startseite wechseln");
    auto *abbruch = schalter(panelschalterexit, "btnabbruch", "Abbrechen und zur Startseite");
    el->addWidget(zurListe);
    el->addWidget(zurStart);
    el->addWidget(abbruch);
    el->addStretch();
    connect(zurListe, &QPushButton::clicked, this, [this] { Ctrl->FertigZurLabelliste(); });
    connect(zurStart, &QPushButton::clicked, this, [this] { Ctrl->FertigZurStartseite(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { Ctrl->Abbruch(); });
    rl->addWidget(panelschalterexit, 1);
    // The width follows the exit buttons, so it has to be read after they are in the layout. Fixed
    // like this, the column does not change its width when the text lines above come and go.
    rechts->setFixedWidth(panelschalterexit->sizeHint().width());
    unten->addWidget(rechts);

    bauePanel(seite1, seite2, seite3, textzeile);
    imgscan_ = beschriftung(seite2, "imgscan_");
    imgscan_->hide();

    baueStatuszeile();
    ul->addWidget(Statuszeile);
    haupt->addWidget(PanelUnten);
    // Comes last because it measures the finished pages and the status line.
    seitenRollbar();
}

// The boxes of a page break onto further rows where the panel is narrow; the panel grows to the
// rows its tallest page needs, and only where the window is too low for that a page scrolls,
// downwards.
void TMaskenEditorqd4::seitenRollbar()
{
    // Each page is measured, taken out of the tab widget and put back at the same index inside a
    // scroll area. Indices such as designer::kSeiteLabel therefore stay valid, but
    // Pages->widget(i) is a QScrollArea from now on and the page itself is its widget().
    int32_t hoehe = 0;
    for (int i = 0; i < Pages->count(); ++i) {
        QWidget *seite = Pages->widget(i);
        const QString titel = Pages->tabText(i);
        hoehe = std::max(hoehe, seite->minimumSizeHint().height());
        // removeTab does not delete the page; the scroll area takes it over in setWidget below.
        // The title was read before, since it is lost with the tab.
        Pages->removeTab(i);
        auto *rolle = new QScrollArea(Pages);
        rolle->setObjectName(seite->objectName() + QStringLiteral("Rolle"));
        rolle->setFrameShape(QFrame::NoFrame);
        rolle->setWidgetResizable(true);
        rolle->setWidget(seite);
        rolle->installEventFilter(this);
        Pages->insertTab(i, rolle, titel);
    }
    // Taking tabs out and putting them back moves the current index, so the first page is chosen
    // again.
    Pages->setCurrentIndex(0);
    PanelUnten->installEventFilter(this);
    // 6 pixels are added for the frames. With a tab bar of 24, a tallest page of 150 and a status
    // line of 20 the panel gets 24 + 150 + 6 + 20 = 200 pixels; a page of 120 would give 170, and
    // then the 190 holds.
    const int32_t noetig = Pages->tabBar()->sizeHint().height() + hoehe + 6 +
                           Statuszeile->sizeHint().height();
    PanelUnten->setFixedHeight(std::max(190, noetig));
}

// Gathers several requests into one measuring on the next turn of the event loop. The run is
// limited to growing only if every request gathered asked for that; a single one that allows
// shrinking lifts the limit.
void TMaskenEditorqd4::planeSeitenhoehe(bool nurWachsen)
{
    if (seitenhoeheGeplant_) {
        seitenhoeheNurWachsen_ = seitenhoeheNurWachsen_ && nurWachsen;
        return;
    }
    seitenhoeheGeplant_ = true;
    seitenhoeheNurWachsen_ = nurWachsen;
    QTimer::singleShot(0, this, [this] {
        // Cleared before measuring, because passeSeitenhoeheAn may plan a further round, which
        // would otherwise be taken for one already waiting.
        seitenhoeheGeplant_ = false;
        passeSeitenhoeheAn(seitenhoeheNurWachsen_);
    });
}

// Returns the height of the tallest page at the given width. With alle the controls hidden at the
// moment count too, as far as a binding in visu_ with art 1 or a group in inhaltsGruppen_ names
// them; without it the pages are measured as they stand.
int32_t TMaskenEditorqd4::seitenInhaltHoehe(int32_t breite, bool alle)
{
    std::vector<QWidget *> seiten;
    for (int i = 0; i < Pages->count(); ++i)
        if (auto *r = qobject_cast<QScrollArea *>(Pages->widget(i)); r && r->widget())
            seiten.push_back(r->widget());
    const auto aufSeite = [&](QWidget *w) {
        return std::any_of(seiten.begin(), seiten.end(),
                           [w](QWidget *s) { return s->isAncestorOf(w); });
    };
    // Hidden controls that some element shows keep their room while measuring.
    std::vector<QWidget *> mitgezaehlt;
    if (alle) {
        // Collects a control once, and only if it is hidden, lies on a page and does not keep its
        // room already. The last test matters for the clean-up: halteRaum(false) takes the flag
        // from each control collected, and one that had it before would lose it.
        const auto zaehleMit = [&](QWidget *w) {
            if (w->isHidden() && !w->sizePolicy().retainSizeWhenHidden() && aufSeite(w) &&
                std::find(mitgezaehlt.begin(), mitgezaehlt.end(), w) == mitgezaehlt.end())
                mitgezaehlt.push_back(w);
        };
        for (const VisuBindung &b : visu_)
            if (b.art == 1)
                std::for_each(b.ziele.begin(), b.ziele.end(), zaehleMit);
        std::for_each(inhaltsGruppen_.begin(), inhaltsGruppen_.end(), zaehleMit);
    }
    const auto halteRaum = [&](bool an) {
        for (QWidget *w : mitgezaehlt) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(an);
            w->setSizePolicy(p);
        }
        // Captions and controls changed on a page not shown keep their old sizes in the
        // layouts until the page shows; they are measured afresh.
        for (QWidget *seite : seiten)
            for (QWidget *k : seite->findChildren<QWidget *>())
                k->updateGeometry();
    };
    // Also called when nothing was collected, since the same function makes the layouts forget
    // outdated sizes.
    halteRaum(true);
    int32_t hoehe = 0;
    for (QWidget *seite : seiten) {
        QLayout *l = seite->layout();
        // A layout that breaks its boxes into rows gives its height for this width; a page without
        // such a layout gives its minimum height, whatever the width.
        hoehe = std::max(hoehe, l && l->hasHeightForWidth() ? l->totalHeightForWidth(breite)
                                                            : seite->minimumSizeHint().height());
    }
    // The size policies are put back at once. Left in place, they would make hidden controls leave
    // gaps on the pages.
    if (!mitgezaehlt.empty())
        halteRaum(false);
    return hoehe;
}

// Fits the bottom panel to its pages. Nothing happens while the panel is not visible, as widths
// are not settled then; its Show event plans a new measuring. A panel of the right height ends the
// rounds, and so does one that is too high when only growing is allowed.
void TMaskenEditorqd4::passeSeitenhoeheAn(bool nurWachsen)
{
    auto *rolle = qobject_cast<QScrollArea *>(Pages->currentWidget());
    if (!rolle || !PanelUnten->isVisible() || !pFormMaskeneditor)
        return;
    // Each page at the width the pages have, without a scroll bar, measured with every
    // control an element may show, so that choosing another element finds the panel as it
    // is; the controls shown now count as well, should a caption need more than that.
    const int32_t breite = rolle->width();
    const int32_t hoehe =
        std::max(seitenInhaltHoehe(breite, true), seitenInhaltHoehe(breite, false));
    // Tabs, frames and status line around the page keep their height.
    const int32_t rahmen = PanelUnten->height() - rolle->height();
    // Example: a panel of 190 with a page area of 130 has a frame of 60, and a content of 170 asks
    // for 230. In a form 800 high the limit is 400 and 230 is set; in one 300 high the limit is
    // max(190, 150) = 190, and the page scrolls. The limit is at least 190, so the clamp from 150
    // upwards has a valid range.
    const int32_t grenze = std::max(190, pFormMaskeneditor->height() / 2);
    const int32_t soll = std::clamp(rahmen + hoehe, 150, grenze);
    if (soll == PanelUnten->height() || (nurWachsen && soll < PanelUnten->height())) {
        seitenhoeheRunden_ = 0;
        return;
    }
    // Setting the height can start another measuring. The counter allows three follow-ups (1, 2
    // and 3 are below 4) and stops at the fourth change, so a size that swings between two values
    // does not go on for ever.
    PanelUnten->setFixedHeight(soll);
    // The pages' width and frames follow only as the layouts settle: measured again then, a
    // few rounds at most.
    if (++seitenhoeheRunden_ < 4)
        planeSeitenhoehe();
    else
        seitenhoeheRunden_ = 0;
}

// Second stage of the creation. The sheet gets its label and its format before it is centred, and
// the settings are read last, because they switch on rulers and marks that need the sheet to be in
// place. Returns false with the text in fehler when the format cannot be found.
bool TMaskenEditorqd4::FormCreate(QString &fehler)
{
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.FormCreate in"));
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    // Set while the sheet is prepared and taken back at the end of this method.
    Ctrl->keinblattresize = true;
    blatt_->dbLabel = st ? st->dbLabel : nullptr;
    TQvEtik &o = blatt_->LabelBlatt;
    o.Gitterabstand = 10;
    o.Rund = true;
    if (QWidget *hw = st ? st->aOwner : nullptr) {
        const QRect g = hw->geometry();
        setGeometry(g.left(), g.top(), g.width(), g.height());
    }
    // Opened empty, the sheet gets a token outline of 0.1 by 0.1 mm with square corners, and the
    // format lookup, which could fail, is left out.
    if (OeffneLeer) {
        o.Widthmm = Length::fromMm(0.1);
        o.Heightmm = Length::fromMm(0.1);
        o.Rund = false;
    } else if (!formatAufsBlatt(fehler)) {
        return false;
    }
    // Both rulers need the sheet and the view before leseEinstellungen makes them visible.
    LinealOben->Blatt = LinealLinks->Blatt = blatt_.get();
    LinealOben->BlattWidget = LinealLinks->BlattWidget = BlattAnsicht;
    UntergrundFarbe = oSetups ? oSetups->clHintergrundQD5_gc : 0;
    blatt_->aktzoomprozent = 100;
    LabelblattZentrieren();
    Pages->setCurrentIndex(0);
    lGeandert->clear();
    setWindowTitle(st ? st->GetEditorCaption() : QString());
    leseEinstellungen();
    setzeHaken();
    Ctrl->keinblattresize = false;
    qdprogramm::trace(QStringLiteral("TMaskenEditorqd4.FormCreate out"));
    return true;
}

void TMaskenEditorqd4::leseEinstellungen()
{
    if (!oSetups)
        return;
    ToSetupLabels lab = *oSetups->getLabels();
    // Rulers and cross-hair always come on with the editor.
    lab.meLineal = 0xFF;
    lab.meFadenkreuz = 0xFF;
    lab.meEFenster = 0;
    // The changed copy goes back at once, so the stored settings agree with the view that is about
    // to be shown.
    oSetups->setLabels(lab);
    ansichtAusSetups(lab);
    // The click handlers toggle. They switch the rulers on because these were built hidden; a
    // second run of this method on the same window would switch them off again.
    if (lab.meLineal) {
        mmLinealeClick();
        if (lab.meFadenkreuz)
            mmFadenkreuzClick();
    }
    blatt_->Hilfslinien = false; // toggled on
    blatt_->SetHilfslinien();
    mmAnzeigen->setChecked(true);
    if (lab.meDruckrand)
        SetDruckrand(*blatt_, true, blatt_->dbLabel);
    // meEFenster was set to 0 above, so a stored window height alone decides that a hidden
    // property panel comes back.
    if (!lab.meEFenster && lab.meHeight > 0 && PanelUnten->isHidden())
        PanelUnten->show();
    setzeBlattFarbe(MaskenEditorHGFarbe(lab.meHGFarbe_gc));
}

// The value 0 stands for no stored colour and gives the default sheet colour; anything else is
// returned unchanged.
uint32_t MaskenEditorHGFarbe(uint32_t gespeichert)
{
    return gespeichert ? gespeichert : kBlattFarbe;
}

// Starts from the record as it is stored now, so fields the editor does not keep retain their
// values. The colour comes from blattFarbe_ and not from the view, which shows silver while the
// editor is only a background picture.
void TMaskenEditorqd4::schreibeEinstellungen()
{
    if (!oSetups)
        return;
    ToSetupLabels lab = *oSetups->getLabels();
    designer::editorInSetups(lab, *this, *blatt_);
    lab.meDruckrand = designer::flagge(mmDruckrand->isChecked());
    lab.meHGFarbe_gc = blattFarbe_;
    oSetups->setLabels(lab);
}

// Keeps the colour and shows it, or silver while passiv_ is set. Calling it again with blattFarbe_
// after changing passiv_ is how activation and deactivation switch between the two without losing
// the colour.
void TMaskenEditorqd4::setzeBlattFarbe(uint32_t f)
{
    blattFarbe_ = f;
    QPalette pal = BlattAnsicht->palette();
    pal.setColor(QPalette::Window, farbe(passiv_ ? kSilber : f));
    BlattAnsicht->setPalette(pal);
    // A white sheet would hide the white outline.
    BlattAnsicht->setProperty("stiftBlau", (f & 0xFFFFFF) == kWeiss);
    BlattAnsicht->update();
}

// Reads the actual state of controls and sheet and sets menu and buttons from it, so it has to run
// after a switch was changed. A checkable button that has already flipped itself on the click is
// put right here as well. The ruler item needs both the ruler and the panel around it to be shown.
void TMaskenEditorqd4::setzeHaken()
{
    mmEigenschaftsleiste->setChecked(!PanelUnten->isHidden());
    mmStatuszeile->setChecked(!Statuszeile->isHidden());
    mmLineale->setChecked(!LinealOben->isHidden() && !panelLinealOben->isHidden());
    btnlineal->setChecked(mmLineale->isChecked());
    mmFadenkreuz->setChecked(blatt_->LabelBlatt.FFadenkreuz);
    mmGitter->setChecked(blatt_->LabelBlatt.FGitter);
    btngitter->setChecked(blatt_->LabelBlatt.FGitter);
    mmDruckrand->setChecked(blatt_->LabelBlatt.FDruckrand);
    btndruckrand->setChecked(blatt_->LabelBlatt.FDruckrand);
    // The state owner's wanted view follows the switches, so that a refresh keeps them.
    if (Ctrl && Ctrl->Ctrl) {
        TMaskenEditorVisuRec &v = Ctrl->Ctrl->VisuRec();
        v.Lineal_vis = !LinealOben->isHidden();
        v.StatusZeile_vis = !Statuszeile->isHidden();
    }
}

// The handlers can only toggle, so each is called just when the wish differs from the state. With
// lineal true and the ruler hidden both sides are true and it is switched; with the ruler already
// shown they differ and nothing happens.
void TMaskenEditorqd4::ZeigeAnsicht(bool lineal, bool statuszeile)
{
    if (lineal == LinealOben->isHidden())
        mmLinealeClick();
    if (statuszeile == Statuszeile->isHidden())
        mmStatuszeileClick();
}

// A slot of 0 or less takes the view's own cursor away, and the view then shows that of its
// parent.
void TMaskenEditorqd4::SetzeBlattCursor(int32_t slot)
{
    if (slot > 0)
        BlattAnsicht->setCursor(qdbase::CursorTabelle::instance().cursor(slot));
    else
        BlattAnsicht->unsetCursor();
}

// The text is read the German way first, so "12,5" is 12.5 and "1.000" is 1000; what fails there
// is tried with a decimal point. Zero, negative and infinite values are dropped, and the rest is
// clamped to the sheet's limits.
void TMaskenEditorqd4::eLabelzoomExit()
{
    // Typed percentages obey the sheet's zoom limits and keep the current element's corner in
    // place; anything else changes nothing and stays in the field until the next zoom.
    const QString t = eLabelzoom->text().trimmed();
    bool ok = false;
    double v = QLocale(QLocale::German).toDouble(t, &ok);
    if (!ok)
        v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0)
        return;
    const TQvShape *akt = blatt_->Aktelement();
    ZoomProzent(std::clamp(v, TQvBlatt::kZoomMin, TQvBlatt::kZoomMax), akt ? akt->Left() : 0,
                akt ? akt->Top() : 0);
}

// Runs as the sheet's paint function. The size is compared here too, so a sheet whose client area
// changed by another way than the view's resize event is centred before it is drawn.
// altUntergrund_ remembers the last place, and the rulers are repainted only when it differs.
void TMaskenEditorqd4::paintLabelBlatt(QPainter &p)
{
    TQvPuli &u = blatt_->Blattuntergrund;
    if (u.Width != blatt_->ClientWidth || u.Height != blatt_->ClientHeight) {
        // The sheet changed size: the outline stays centred at the current zoom.
        u.Width = blatt_->ClientWidth;
        u.Height = blatt_->ClientHeight;
        ZentriereLabelBlatt(*blatt_);
        blatt_->AnpassungBlattElementeNachZoom();
    }
    const QRect jetzt(u.Left, u.Top, u.Width, u.Height);
    if (jetzt != altUntergrund_) {
        // The underlay moved or changed size: the rulers follow.
        altUntergrund_ = jetzt;
        LinealOben->update();
        LinealLinks->update();
    }
    const bool blau = BlattAnsicht->property("stiftBlau").toBool();
    // On a white sheet the outline is blue and 2 wide, otherwise white and 1 wide. The choice was
    // made in setzeBlattFarbe and reaches this place as a property of the view.
    ZeichneLabelBlatt(p, *blatt_, blatt_->dbLabel, farbe(passiv_ ? kSilber : blattFarbe_),
                      blau ? QColor(Qt::blue) : QColor(Qt::white), blau ? 2 : 1);
}

// Besides centring this puts the zoom back to 100. It does not move the elements:
// zeigeGespeichertesLabel calls it after clearing the sheet and before loading, so none are there
// to be moved.
void TMaskenEditorqd4::LabelblattZentrieren()
{
    blatt_->ClientWidth = std::max(blatt_->ClientWidth, 0);
    TQvPuli &u = blatt_->Blattuntergrund;
    u.Width = blatt_->ClientWidth;
    u.Height = blatt_->ClientHeight;
    blatt_->aktzoomprozent = 100;
    ZentriereLabelBlatt(*blatt_);
    BlattAnsicht->update();
    LinealOben->update();
    LinealLinks->update();
}

// The undo history is renewed only after the label was loaded. The first step saved is the loaded
// state, so undoing leads back to the label as it was opened and not into the previous design.
bool TMaskenEditorqd4::LabelNeuLaden(QString &fehler)
{
    if (!zeigeGespeichertesLabel(fehler))
        return false;
    // Another design: the steps of the previous one are no history of this one.
    Ctrl->NeueUndoHistorie();
    Ctrl->Saveundo();
    return true;
}

// The old content goes first, then come format, centring and zoom, and the new elements are loaded
// onto the prepared sheet. If the format is not found the method returns false with the sheet
// already emptied.
bool TMaskenEditorqd4::zeigeGespeichertesLabel(QString &fehler)
{
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    blatt_->LoescheMarkierung();
    blatt_->Elemente.Clear();
    // Another design may have another logbook: its fields come with the next opening.
    SetPlatzhalterliste_items({});
    if (!panelPlatzhalterliste->isHidden())
        st->Platzhalter_setVisible(false);
    if (!formatAufsBlatt(fehler))
        return false;
    LabelblattZentrieren();
    ZoomProzent(100, 0, 0);
    setWindowTitle(st->GetEditorCaption());
    st->LoadLabel();
    fuelleFormatGruppe();
    PlatziereAutovorschau();
    BlattAnsicht->update();
    return true;
}

// A pending pick is a row number in the old list and could mean another entry in the new one, so
// it is dropped.
void TMaskenEditorqd4::SetPlatzhalterliste_items(const QStringList &eintraege)
{
    PlatzhalterListe->setzeEintraege(eintraege);
    PlatzhalterWahlEnde();
}

// Does nothing when no entry is pending, which lets other methods call it without asking first.
// The cursor goes back to that of the current tool, held by the state owner.
void TMaskenEditorqd4::PlatzhalterWahlEnde()
{
    if (platzhalterZeile_ < 0)
        return;
    platzhalterZeile_ = -1;
    PlatzhalterListe->clearSelection();
    if (Ctrl && Ctrl->Ctrl)
        SetzeBlattCursor(Ctrl->Ctrl->BlattCursor);
}

// Serves both ways of placing, the drop and the click after a pick. Returns true only when a
// placeholder was created, and only then are the changed mark, the property fields, the undo step
// and the drawing brought up to date.
bool TMaskenEditorqd4::PlatzhalterAblegen(int32_t zeile, int32_t x, int32_t y)
{
    TLabelMaskenEditorCtrl *st = Ctrl ? Ctrl->Ctrl : nullptr;
    const QStringList eintraege = PlatzhalterListe->eintraege();
    // Resets platzhalterZeile_ to -1. The row to place arrived by value, so it survives this even
    // when the caller passed that very member.
    PlatzhalterWahlEnde();
    if (!st || zeile < 0 || zeile >= eintraege.size() ||
        TPlatzhalterListe::istUeberschrift(eintraege[zeile]))
        return false;
    // A drop ends whatever was being drawn, as a tool choice does.
    beendePolylinie();
    st->NeuEingabe = eNeuEingabeNichts;
    st->LoescheMarkierung();
    DemarkiereElemente(*blatt_);
    if (!st->CreatePlatzhalter(x, y, eintraege, zeile))
        return false;
    blatt_->SetGeaendertVermerk(true);
    st->AktElementInEigenschaften();
    // Saved after the placeholder is on the sheet, so that the step contains it.
    Ctrl->Saveundo();
    Ctrl->NeuZeichnen();
    return true;
}

// Fills the group from the label, the opposite way to cFormatChange. The choice is set before
// AktualisiereFormatGruppe, which reads it to decide about the card button.
void TMaskenEditorqd4::fuelleFormatGruppe()
{
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    QString karte, etikette;
    uint8_t mail = 0;
    st->getAktKarteEtikName(karte, etikette, mail);
    const int i = cFormat->findText(Ctrl->GetKarteEtikFormatAuswahlText(karte, etikette, mail));
    // findText gives -1 for a format without an entry; the first entry is shown then.
    cFormat->setCurrentIndex(std::max(0, i));
    QString logbuch, name;
    st->getAktLogbuchLabelName(logbuch, name);
    lName->setText(name);
    lDatei->setText(logbuch);
    AktualisiereFormatGruppe();
}

void TMaskenEditorqd4::zeigeArbeitsansicht()
{
    // Noted before the tool strip shows: showing it under the resting pointer sends the
    // button there its enter event at once.
    zeigerBeimZeigen_ = QCursor::pos();
    // Must change before setzeBlattFarbe, which shows silver as long as it is set.
    passiv_ = false;
    setzeBlattFarbe(blattFarbe_);
    PanelUnten->show();
    paneltexte->show();
    panellinks_->show();
    panelobenlinks->show();
    Statuszeile->show();
    for (QToolButton *b : {btngitter, btnlineal, btndruckrand, btnundo, btnredo})
        b->setEnabled(true);
    // Comes after the panels are shown, because the check marks are read from their hidden state.
    setzeHaken();
}

// The order of the tests counts. Size changes come first and work without a state owner; after
// them mitCtrl guards whatever needs one. Where the view's event() is called directly, true is
// returned so that Qt does not deliver the event a second time. The call goes through QObject
// because event() is protected in QWidget.
bool TMaskenEditorqd4::eventFilter(QObject *o, QEvent *e)
{
    // A change of height alone does not call ClientResize; the old width is compared with the
    // present one.
    if (o == pFormMaskeneditor && e->type() == QEvent::Resize &&
        static_cast<QResizeEvent *>(e)->oldSize().width() != pFormMaskeneditor->width()) {
        ClientResize();
        return false;
    }
    // Each page has a scroll area with this filter, but only the one in front counts. Pages is
    // tested because the tool buttons are filtered before the tab widget is built.
    if (e->type() == QEvent::Resize && Pages && o == Pages->currentWidget()) {
        // Another width may need other rows.
        passeSeitenhoeheAn();
        return false;
    }
    // Changes of height are left out here: passeSeitenhoeheAn sets the panel's height itself and
    // would otherwise start a new measuring with each result.
    if (o == PanelUnten && (e->type() == QEvent::Show ||
                            (e->type() == QEvent::Resize &&
                             static_cast<QResizeEvent *>(e)->oldSize().width() !=
                                 PanelUnten->width()))) {
        // Laid into the main window the pages take their width only after their first
        // measuring: measured again once the layouts settled.
        planeSeitenhoehe();
        return false;
    }
    if (o == BlattAnsicht && e->type() == QEvent::Resize) {
        // The view sizes its client area first; the outline then stays centred.
        static_cast<QObject *>(BlattAnsicht)->event(e);
        TQvPuli &u = blatt_->Blattuntergrund;
        u.Width = blatt_->ClientWidth;
        u.Height = blatt_->ClientHeight;
        ZentriereLabelBlatt(*blatt_);
        blatt_->AnpassungBlattElementeNachZoom();
        PlatziereAutovorschau();
        return true;
    }
    // False as well while the destructor runs, so a field that loses the focus then no longer
    // writes to an element.
    const bool mitCtrl = Ctrl && Ctrl->Ctrl && !abbau_;
    if (o == BlattAnsicht && mitCtrl &&
        (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove)) {
        // The drag enter and drag move events both derive from QDropEvent, so one cast serves
        // both. Data from the placeholder list is accepted here; other data is judged by the view.
        auto *d = static_cast<QDropEvent *>(e);
        if (TPlatzhalterListe::abgelegteZeile(d->mimeData()) >= 0)
            d->acceptProposedAction();
        else
            static_cast<QObject *>(BlattAnsicht)->event(e);
        return true;
    }
    if (o == BlattAnsicht && mitCtrl && e->type() == QEvent::Drop) {
        auto *d = static_cast<QDropEvent *>(e);
        const int32_t zeile = TPlatzhalterListe::abgelegteZeile(d->mimeData());
        if (zeile < 0)
            return TqvForm::eventFilter(o, e);
        const QPoint p = d->position().toPoint();
        // The proposed action is accepted only if a placeholder was created. A drop on a heading
        // or an invalid row is consumed without effect.
        if (PlatzhalterAblegen(zeile, p.x(), p.y()))
            d->acceptProposedAction();
        return true;
    }
    if (o == BlattAnsicht && e->type() == QEvent::MouseMove) {
        // The sheet keeps the pointer position; the status line shows it.
        static_cast<QObject *>(BlattAnsicht)->event(e);
        Labelx->setText(blatt_->Labelx.trimmed());
        Labely->setText(blatt_->Labely.trimmed());
        if (mitCtrl) {
            auto *m = static_cast<QMouseEvent *>(e);
            const QPoint p = m->position().toPoint();
            BlattMouseMove(p.x(), p.y(), m->buttons(), m->modifiers());
            // The tool's cursor is set again after the view has handled the move, but not while
            // something is being dragged.
            if (Ctrl->Ctrl->BlattCursor > 0 && !blatt_->ZiehtGerade())
                SetzeBlattCursor(Ctrl->Ctrl->BlattCursor);
        }
        return true;
    }
    // A press that BlattMausDruck takes does not reach the view. One it leaves goes on to the
    // view's own hit test and drag, and in both cases the sheet is redrawn.
    if (o == BlattAnsicht && e->type() == QEvent::MouseButtonPress && mitCtrl) {
        const bool genommen = BlattMausDruck(*static_cast<QMouseEvent *>(e));
        if (!genommen)
            static_cast<QObject *>(BlattAnsicht)->event(e);
        Ctrl->NeuZeichnen();
        return true;
    }
    // The view gets the release first, so that its drag or rubber band is finished when
    // BlattMouseUp and AuswahlNachLoslassen look at the result.
    if (o == BlattAnsicht && e->type() == QEvent::MouseButtonRelease && mitCtrl) {
        auto *m = static_cast<QMouseEvent *>(e);
        static_cast<QObject *>(BlattAnsicht)->event(e);
        if (m->button() == Qt::LeftButton) {
            const QPoint p = m->position().toPoint();
            BlattMouseUp(p.x(), p.y());
            // A rubber band that became a group keeps the multi-selection tool.
            if (Ctrl->Ctrl->AuswahlNachLoslassen())
                Ctrl->Ctrl->AktElementInEigenschaften();
        }
        Ctrl->NeuZeichnen();
        return true;
    }
    if (!mitCtrl)
        return TqvForm::eventFilter(o, e);
    if (e->type() == QEvent::Enter && o->property("Tag").toInt() != 0 && o->parent() &&
        o->parent()->objectName() == QLatin1String("MaskenTools")) {
        // A button that came up under the resting pointer (the click that opened the editor)
        // opens no drop-down; the pointer moved onto it does.
        if (QCursor::pos() != zeigerBeimZeigen_) {
            // The noted place counts once. After it is cleared, entering a button at that same
            // spot opens its drop-down as usual.
            zeigerBeimZeigen_ = QPoint(-1, -1);
            ShowPanel(o->property("Tag").toInt());
        }
        return false;
    }
    // Keys in the form panel and in the memo go to editorTaste first; what it takes is consumed,
    // and the rest reaches the control as normal.
    if (e->type() == QEvent::KeyPress && (o == pFormMaskeneditor || o == etextfeld)) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The memo keeps its line breaks; the panel is applied all the same.
        if (o == etextfeld && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            editorTaste(k);
            return false;
        }
        if (editorTaste(k)) {
            e->accept();
            return true;
        }
        return false;
    }
    if (o != pFormMaskeneditor && o != etextfeld && qobject_cast<QWidget *>(o) &&
        static_cast<QWidget *>(o)->window() &&
        (qobject_cast<TqvEdit *>(o) || o == checkTransparent || o == eStyle)) {
        switch (e->type()) {
        case QEvent::FocusIn:
            eLinksEnter();
            break;
        case QEvent::FocusOut:
            // Leaving an edit field applies the panel to the element. While the state owner blocks
            // changes, this is skipped, so values being filled in by the program are not written
            // back.
            if (qobject_cast<TqvEdit *>(o) && !Ctrl->Ctrl->ChangeGesperrt())
                btnZuweisenClick();
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (qobject_cast<TqvEdit *>(o) &&
                (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                // For the two percent fields the typed value is worked in by feldGeaendert before
                // the panel is applied. Return is consumed here afterwards.
                if (o == eBreiteProz || o == eHoeheProz)
                    feldGeaendert(static_cast<TqvEdit *>(o));
                btnZuweisenClick();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (o == etextfeld && e->type() == QEvent::FocusIn)
        eLinksEnter();
    if (o == etextfeld && e->type() == QEvent::FocusOut)
        btnZuweisenClick();
    return TqvForm::eventFilter(o, e);
}

// Shows the working areas, then loads the label and refreshes the property fields. A failed load
// is reported under the window title, and the editor stays open.
void TMaskenEditorqd4::aktiviereInHaupt()
{
    zeigeArbeitsansicht();
    QString fehler;
    if (!LabelNeuLaden(fehler))
        LabelMeldung()(windowTitle(), fehler);
    setzeHaken();
    // The pages show the controls of the state just loaded before they are measured, so the
    // first layout is the settled one.
    if (Ctrl && Ctrl->Ctrl)
        Ctrl->Ctrl->AktElementInEigenschaften();
}

// Counterpart of zeigeArbeitsansicht. The status line needs no call of its own because it lies
// inside PanelUnten.
void TMaskenEditorqd4::deaktiviereInHaupt()
{
    PanelUnten->hide();
    paneltexte->hide();
    panellinks_->hide();
    panelobenlinks->hide();
    for (QToolButton *b : {btngitter, btnlineal, btndruckrand, btnundo, btnredo})
        b->setEnabled(false);
    // Only a background picture: a silver sheet, the stored colour stays.
    passiv_ = true;
    setzeBlattFarbe(blattFarbe_);
}

void TMaskenEditorqd4::ShowVorlageHinweis()
{
    designer::zeigeVorlageHinweis(panelVorlageHinweis, Wert2ScreenX(10, false, eFontFaktorUndef),
                                  Wert2ScreenX(10, false, eFontFaktorUndef));
}

// ---- view switches

void TMaskenEditorqd4::mmLinealeClick()
{
    // The top ruler decides for itself and its panel, while the left one turns over its own state.
    // They stay in step only as long as they are shown and hidden together. The cross-hair setting
    // is handed on so that switching the rulers does not lose it.
    const bool an = LinealOben->isHidden();
    const bool faden = blatt_->LabelBlatt.FFadenkreuz;
    LinealOben->SetVis(an, faden);
    LinealLinks->SetVis(LinealLinks->isHidden(), faden);
    panelLinealOben->setVisible(an);
    setzeHaken();
}

void TMaskenEditorqd4::mmFadenkreuzClick()
{
    setzeFadenkreuz(!blatt_->LabelBlatt.FFadenkreuz);
    setzeHaken();
}

void TMaskenEditorqd4::mmGitterClick()
{
    blatt_->LabelBlatt.FGitter = !blatt_->LabelBlatt.FGitter;
    setzeHaken();
    BlattAnsicht->update();
}

void TMaskenEditorqd4::mmDruckrandClick()
{
    SetDruckrand(*blatt_, !blatt_->LabelBlatt.FDruckrand, blatt_->dbLabel);
    setzeHaken();
    BlattAnsicht->update();
}

void TMaskenEditorqd4::mmStatuszeileClick()
{
    Statuszeile->setVisible(Statuszeile->isHidden());
    setzeHaken();
}

void TMaskenEditorqd4::mmEigenschaftsleisteClick()
{
    PanelUnten->setVisible(PanelUnten->isHidden());
    setzeHaken();
}

// ---- format group

void TMaskenEditorqd4::cFormatChange()
{
    // The type buttons and the small picture disappear until the new format is known;
    // AktualisiereFormatGruppe then shows the ones that fit.
    btnKarte->hide();
    btnEtikette->hide();
    tabBlattBlattuntergrund->hide();
    QString karte, etikette;
    uint8_t mail = 0;
    Ctrl->GetKarteEtikFromFormatAuswahltext(cFormat->currentText(), karte, etikette, mail);
    // A card name goes before a label name. The label shows the translated name, or the stored one
    // when oLabelFkt does not exist, and the tool tip keeps the stored name.
    const QString name = !karte.isEmpty() ? oLabelFkt ? oLabelFkt->UebersetzeKarten(karte) : karte
                         : oLabelFkt      ? oLabelFkt->UebersetzeEtiketten(etikette)
                                          : etikette;
    lKarte_->setText(name.trimmed());
    lKarte_->setToolTip(!karte.isEmpty() ? karte : etikette);
    Ctrl->SetLabelKarteEtikEMail(karte, etikette, mail);
    if (Ctrl->Ctrl->setWerteAndPaintLabelBlatt(*blatt_))
        BlattAnsicht->update();
    AktualisiereFormatGruppe();
    ZoomProzent(100, 0, 0);
}

void TMaskenEditorqd4::btnKarteClick()
{
    waehleFormat(false);
}

void TMaskenEditorqd4::btnEtiketteClick()
{
    waehleFormat(true);
}

// A cancelled choice returns before anything is changed. Otherwise exactly one of the two names is
// set and the other is empty, so a design is either a card or a label; the mail flag goes to 0.
void TMaskenEditorqd4::waehleFormat(bool etikette)
{
    QString key;
    if (!KatalogWahl()(etikette, key))
        return;
    if (etikette)
        Ctrl->SetLabelKarteEtikEMail(QString(), key, 0);
    else
        Ctrl->SetLabelKarteEtikEMail(key, QString(), 0);
    Ctrl->Ctrl->setWerteAndPaintLabelBlatt(*blatt_);
    AktualisiereFormatGruppe();
    ZoomProzent(100, 0, 0);
}

void TMaskenEditorqd4::AktualisiereFormatGruppe()
{
    Ctrl->ZeichneEtikettenblatt(tabBlattBlattbox, tabBlattBlatt, tabBlattBlattuntergrund);
    QString name, groesse;
    bool karte = false, etikette = false;
    Ctrl->Ctrl->getKarteEtikCaption(name, groesse, karte, etikette);
    const QString anzeige = !oLabelFkt ? name
                            : etikette ? oLabelFkt->UebersetzeEtiketten(name)
                                       : oLabelFkt->UebersetzeKarten(name);
    lKarte_->setText(anzeige.trimmed());
    lKarte_->setToolTip(name);
    lformatlabel->setText(groesse);
    btnEtikette->setVisible(etikette);
    // The button for another card type is left out for the first entry of the format choice, even
    // if the label holds a card. This is why cFormat has to be set before this method runs.
    btnKarte->setVisible(karte && cFormat->currentText() != QString::fromUtf8(kFormatAuswahl[0]));
    Ctrl->ZeichneEtikettenblatt(tabBlattBlattbox, tabBlattBlatt, tabBlattBlattuntergrund);
}

// Embedded, the label is saved here and the main window is told to show its start page. A window
// of its own is closed instead, and closeEvent does the asking, so the question comes once either
// way.
void TMaskenEditorqd4::btnendeClick()
{
    TLabelMaskenEditorCtrl *st = Ctrl->Ctrl;
    if (Ctrl->eingebettet()) {
        // "Abbrechen" or Escape on the question, or a save that failed: the editor stays
        if (!st->Sichern(true))
            return;
        HauptWinMeldung()(qdplatform::qdmsg::Startseite, 0);
    } else {
        close();
    }
}

// Returns true when the press is dealt with and false when the view shall handle it. The tests go
// from the general to the tool: page change, right button, a pending placeholder, then the current
// mode.
bool TMaskenEditorqd4::BlattMausDruck(QMouseEvent &e)
{
    TLabelMaskenEditorCtrl &st = *Ctrl->Ctrl;
    // A press on an element leaves the label's settings for the element's own page.
    if (Pages->currentIndex() == designer::kSeiteLabel) {
        const QPoint p = e.position().toPoint();
        if (blatt_->Elemente.FindeGeklicktes(p.x(), p.y()) ||
            blatt_->Elemente.FindeElement(p.x(), p.y(), true))
            Pages->setCurrentIndex(designer::kSeitePosition);
    }
    // The right button opens the context menus under every tool.
    if (e.button() == Qt::RightButton) {
        const QPoint p = e.position().toPoint();
        ZeigePopup(p.x(), p.y());
        return true;
    }
    if (e.button() != Qt::LeftButton)
        return false;
    const QPoint p = e.position().toPoint();
    // Taking the focus from a property field makes eventFilter apply what was typed there. It has
    // to happen before the selection changes, or the values would go to the element clicked now
    // instead of the one they were typed for.
    if (QWidget *f = Ctrl->MEGetAktiveControl())
        f->clearFocus();
    BlattAnsicht->setFocus(Qt::MouseFocusReason);
    // A pending entry is placed only while no other mode is active; otherwise the press belongs to
    // that mode.
    if (platzhalterZeile_ >= 0 && st.NeuEingabe == eNeuEingabeNichts) {
        // The entry picked in the placeholder list goes here.
        PlatzhalterAblegen(platzhalterZeile_, p.x(), p.y());
        return true;
    }
    switch (st.NeuEingabe) {
    case eNeuEingabeNichts:
    case eNeuEingabeGruppe:
    case eNeuEingabeMarkierung:
    case eNeuEingabeEinfuegenObjekt:
        // Selecting: with Ctrl a member of a symbol is picked alone, Shift or Ctrl adds an
        // element to the multi-selection; everything else is the sheet's own hit test, drag
        // and rubber band.
        if (e.modifiers() & Qt::ControlModifier) {
            if (FindeClickElement(*blatt_, p.x(), p.y(), true)) {
                BlattAnsicht->update();
                return true;
            }
        }
        if ((e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
            ShapeMouseDownMitUmschalt(p.x(), p.y())) {
            BlattAnsicht->update();
            return true;
        }
        // A plain press lifts the marks of single members first and then leaves selection and
        // dragging to the view.
        DemarkiereGlieder(*blatt_);
        return false;
    // The remaining modes draw something new, and the state owner handles their presses alone.
    default:
        st.BlattMouseDown(p.x(), p.y());
        return true;
    }
}

// While a field for typing has the focus, its key releases stay out of the editor's own key
// handling.
void TMaskenEditorqd4::keyReleaseEvent(QKeyEvent *e)
{
    if (Ctrl && Ctrl->Ctrl && !tippfeldHatFokus())
        Ctrl->Ctrl->FormKeyUp(e);
    if (!e->isAccepted())
        TqvForm::keyReleaseEvent(e);
}

// The save can be refused or fail, and then the window stays open with its change. Otherwise the
// settings are written while the controls still show their state, and geschlossen_ keeps the
// destructor from writing them again.
void TMaskenEditorqd4::closeEvent(QCloseEvent *e)
{
    if (Ctrl && Ctrl->Ctrl && !Ctrl->Ctrl->Sichern(true)) {
        // back to the editor, with the change
        e->ignore();
        return;
    }
    schreibeEinstellungen();
    geschlossen_ = true;
    TqvForm::closeEvent(e);
}

} // namespace qdlabel
