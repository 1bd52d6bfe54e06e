/*
 * Runs a wizard dialog that collects how a text or CSV log file is to be read: file type, column
 * borders, then the meaning of each column. btnweiterClick saves the page being left through
 * Ctrl.SpeicherWerte, and zeigeSeite switches the tab and lets Ctrl.InitWerte set up the new one.
 * The DatenInForm methods copy a TLogEinlesenAssiCtrlRec into the widgets, the DatenAusForm
 * methods copy the widgets back. The fixed-width and assignment pages share iDBBlock, 52 column
 * records holding break position, name, format and type. Rollen runs parallel to rollenZeilen(),
 * and felder() needs the split settings that DatenInForm3 keeps.
 */
#include "import/LogEinlesenAssiForm.h"

#include "base/FileSS.h"
#include "base/oMessages.h"
#include "import/LogLeser.h"
#include "import/QvTextFileViewer.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace {

// Ties one role list on the assignment page to its field in the record. The pointer to member lets
// DatenInForm3 and DatenAusForm3 move all roles in one loop instead of naming each field.
struct RollenZeile
{
    const char *name;
    const char *caption;
    // The field holds a 1-based column number, 0 for no column, which is also the index in the
    // role list.
    int32_t TLogEinlesenAssiCtrlRec::*nr;
    QStringList namen; // column names that choose the role
};

// The order here fixes the order of Rollen and the place of each list in the grid, as the methods
// use one index for both. A row with an empty name list, such as eBand, is not picked by a column
// name and has to be chosen by hand.
const QList<RollenZeile> &rollenZeilen()
{
    using R = TLogEinlesenAssiCtrlRec;
    static const QList<RollenZeile> z = {
        {"eRufzeichen", "Call", &R::RufZNr, {QStringLiteral("CALL")}},
        {"eMode", "Mode", &R::ModeNr, {QStringLiteral("MODE")}},
        {"eFrequenz", "Freq.", &R::FreqNr, {QStringLiteral("FREQ")}},
        {"eBand", "Band", &R::BandNr, {}},
        {"eQSLr", "QSL rcvd", &R::QSLrNr, {QStringLiteral("QSL_RCVD")}},
        {"eDXCC", "DXCC", &R::DXCCNr, {}},
        {"eDOK", "DOK", &R::DOKNr, {QStringLiteral("DOK"), QStringLiteral("DARC_DOK")}},
        {"eIOTA", "IOTA", &R::IOTANr, {QStringLiteral("IOTA")}},
        {"eLocator", "Locator", &R::LocatorNr, {QStringLiteral("GRIDSQUARE")}},
        {"eDatum", "Datum", &R::DatumNr, {QStringLiteral("QSO_DATE")}},
        {"eUTC", "UTC", &R::UTCNr, {QStringLiteral("TIME_ON")}},
        {"eITU", "ITU", &R::ITUNr, {QStringLiteral("ITUZ")}},
        {"eQName", "Name", &R::NameNr, {QStringLiteral("NAME")}},
        {"eQTH", "QTH", &R::QTHNr, {QStringLiteral("QTH")}},
        {"eRSTs", "RST sent", &R::RSTsNr, {QStringLiteral("RST_SENT")}},
        {"eRSTr", "RST rcvd", &R::RSTrNr, {QStringLiteral("RST_RCVD")}},
        {"esat", "SAT", &R::SATNr, {QStringLiteral("SAT_NAME")}},
        {"eCQ", "CQ", &R::CQNr, {QStringLiteral("CQZ")}},
        {"eKontinent", "Kontinent", &R::KontinentNr, {QStringLiteral("CONT")}},
        {"eState", "State", &R::StateNr, {QStringLiteral("STATE")}},
        {"eCounty", "County", &R::CountyNr, {QStringLiteral("CNTY")}},
        {"eWAE", "WAE", &R::WAENr, {QStringLiteral("WAE")}},
        {"eQSLs", "QSL sent", &R::QSLsNr, {QStringLiteral("QSL_SENT")}},
        {"eqslvia", "QSL via", &R::QSLviaNr, {QStringLiteral("QSL_VIA")}},
    };
    return z;
}

// Typing into a role list: digits choose the column of that number (" 5" for 5, " 5" then "2"
// quickly for 52), letters the next column whose name begins with them.
class TRollenAnsicht : public QListView
{
public:
    using QListView::QListView;

    void keyboardSearch(const QString &search) override
    {
        if (search.isEmpty() || !model())
            return;
        // Has to be worked out before the timer restarts, or each key would seem to follow at once
        // on the one before.
        const bool weiter =
            m_zeit.isValid() && m_zeit.elapsed() <= QApplication::keyboardInputInterval();
        m_zeit.start();
        bool ziffern = true;
        for (const QChar c : search)
            ziffern = ziffern && c.isDigit();
        if (!ziffern) {
            // The first character tells which kind of input is pending, so a letter typed right
            // after a digit starts a new word instead of extending the number.
            m_eingabe = weiter && !m_eingabe.isEmpty() && !m_eingabe.at(0).isDigit()
                            ? m_eingabe + search
                            : search;
            waehleName();
            return;
        }
        m_eingabe = weiter && !m_eingabe.isEmpty() && m_eingabe.at(0).isDigit() ? m_eingabe + search
                                                                                : search;
        // 5 then 7 with only 52 columns: 7 starts afresh
        if (!waehleNummer(m_eingabe.toInt()) && m_eingabe != search) {
            m_eingabe = search;
            waehleNummer(m_eingabe.toInt());
        }
    }

private:
    // Row 0 is the empty entry, so the row equals the column number and the highest valid number
    // is the row count less one. Returns false without moving when the number is out of range,
    // which lets keyboardSearch retry with the last key alone.
    bool waehleNummer(int nr)
    {
        if (nr < 1 || nr >= model()->rowCount(rootIndex()))
            return false;
        setCurrentIndex(model()->index(nr, modelColumn(), rootIndex()));
        return true;
    }
    void waehleName()
    {
        const int n = model()->rowCount(rootIndex());
        const int ab = std::max(0, currentIndex().row());
        // a single letter steps on to the next match, a longer word stays while it fits
        for (int k = m_eingabe.size() == 1 ? 1 : 0; k <= n; ++k) {
            // The search wraps past the end. With 10 rows and row 8 current, a single letter tries
            // 9, 0, 1 and so on, and comes back to row 8 last, so a sole match stays selected.
            const int zeile = (ab + k) % n;
            const QString text =
                model()->index(zeile, modelColumn(), rootIndex()).data().toString();
            // The first four characters are the two-place number and two blanks that
            // setzeRollenEintrag puts before the name. A change to that prefix must be made here
            // too. Row 0 has no name and is passed over.
            if (zeile > 0 && text.mid(4).startsWith(m_eingabe, Qt::CaseInsensitive)) {
                setCurrentIndex(model()->index(zeile, modelColumn(), rootIndex()));
                return;
            }
        }
    }

    QElapsedTimer m_zeit;
    QString m_eingabe;
};

// A role list: an empty first entry (no column) and one entry per column; Delete or
// Backspace takes the role away again.
class TRollenBox : public QComboBox
{
public:
    explicit TRollenBox(QWidget *eltern) : QComboBox(eltern) { setView(new TRollenAnsicht(this)); }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
            e->modifiers() == Qt::NoModifier && count() > 0) {
            // setCurrentIndex alone does not emit activated, so the signal is sent by hand to make
            // the removal look like a choice by the user. With the empty entry already current,
            // nothing is sent.
            if (currentIndex() != 0) {
                setCurrentIndex(0);
                emit activated(0);
            }
            e->accept();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
};

// Entry 0 stands for no format, 1 to 20 are dates and 21 to 23 are times. Only the first 8
// characters of an entry are stored, so these must stay unique: "01.02.2021" becomes "01.02.20"
// and still differs from "01.02.21".
const QStringList &formate()
{
    static const QStringList l = {
        QStringLiteral("Standard"),   QStringLiteral("1.2.21"),     QStringLiteral("1.2.2021"),
        QStringLiteral("01.02.21"),   QStringLiteral("01.02.2021"), QStringLiteral("1/2/21"),
        QStringLiteral("1/2/2021"),   QStringLiteral("01/02/99"),   QStringLiteral("01/02/2021"),
        QStringLiteral("99/2/1"),     QStringLiteral("2021/2/1"),   QStringLiteral("99/02/01"),
        QStringLiteral("2021/02/01"), QStringLiteral("99-02-01"),   QStringLiteral("2021-02-01"),
        QStringLiteral("010299"),     QStringLiteral("310199"),     QStringLiteral("01022021"),
        QStringLiteral("31012021"),   QStringLiteral("990201"),     QStringLiteral("20210201"),
        QStringLiteral("1:23"),       QStringLiteral("01:23"),      QStringLiteral("0123")};
    return l;
}
// Index of "20210201" in formate(). eFormatChange takes the entries from 1 up to here as dates,
// and btnBeendenClick uses this very entry for dates without separators, so it has to move along
// when the list changes.
constexpr int kLetztesDatumsformat = 20;

// Entry 0 is a placeholder for a free name, which is why eNummerClick accepts only a hit above 0.
const QStringList &feldnamen()
{
    static const QStringList l = {QStringLiteral("<anderer Name>"),
                                  QStringLiteral("AGCW"),
                                  QStringLiteral("BAND_RX"),
                                  QStringLiteral("CALL"),
                                  QStringLiteral("CALLCOMMENT"),
                                  QStringLiteral("CNTY"),
                                  QStringLiteral("COMMENT"),
                                  QStringLiteral("CQZ"),
                                  QStringLiteral("DIG"),
                                  QStringLiteral("DOK"),
                                  QStringLiteral("EXCALL"),
                                  QStringLiteral("FREQ"),
                                  QStringLiteral("FREQ_RX"),
                                  QStringLiteral("GRIDSQUARE"),
                                  QStringLiteral("IOTA"),
                                  QStringLiteral("MF"),
                                  QStringLiteral("MODE"),
                                  QStringLiteral("NAME"),
                                  QStringLiteral("OGRIDSQUARE"),
                                  QStringLiteral("OWN_ANT"),
                                  QStringLiteral("OWN_TRX"),
                                  QStringLiteral("QSL_RCVD"),
                                  QStringLiteral("QSL_SENT"),
                                  QStringLiteral("QSL_VIA"),
                                  QStringLiteral("QSO_DATE"),
                                  QStringLiteral("QTH"),
                                  QStringLiteral("RST_RCVD"),
                                  QStringLiteral("RST_SENT"),
                                  QStringLiteral("SAT_NAME"),
                                  QStringLiteral("SPECIAL"),
                                  QStringLiteral("STATE"),
                                  QStringLiteral("TIME_OFF"),
                                  QStringLiteral("TIME_ON"),
                                  QStringLiteral("TX_PWR")};
    return l;
}

// Qualifier codes of eTextZeichen in item order; the last item is "[Kein]".
constexpr uint16_t kTextZeichen[] = {34, 39, 180, 96};

// Pads to two places with a blank, so 5 gives " 5" and 12 gives "12". The constant width is what
// the name search in the role lists counts on.
QString nummer2(int j)
{
    return QStringLiteral("%1").arg(j, 2);
}

QLabel *ueberschrift(QWidget *seite, QVBoxLayout *lay, const QString &text)
{
    auto *panel = new QWidget(seite);
    // The page must already carry its object name here, or the panels and labels of all pages
    // would get the same name.
    panel->setObjectName(QStringLiteral("panelcaption1") + seite->objectName());
    auto *pl = new QHBoxLayout(panel);
    auto *l = new QLabel(text, panel);
    l->setObjectName(QStringLiteral("lcaption1") + seite->objectName());
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    pl->addWidget(l);
    lay->addWidget(panel);
    return l;
}

// A word-wrapping text line on a page.
void hinweis(QWidget *seite, QVBoxLayout *lay, const QString &text)
{
    auto *t = new QLabel(text, seite);
    t->setWordWrap(true);
    lay->addWidget(t);
}

// Adds a file preview that takes the spare height of the page. The viewer is returned and the path
// label comes back through dateiLabel, so that the caller can keep both as members.
TQvTextFileViewer *vorschau(QWidget *seite, QVBoxLayout *lay, const QString &name,
                            QLabel *&dateiLabel, const QString &dateiLabelName)
{
    auto *kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Dateivorschau:"), seite));
    // The file's path shortened in the middle, whole in the tool tip.
    dateiLabel = new TqvPfadLabel(seite);
    dateiLabel->setObjectName(dateiLabelName);
    kopf->addWidget(dateiLabel, 1);
    lay->addLayout(kopf);
    auto *v = new TQvTextFileViewer(seite);
    v->setObjectName(name);
    v->setMinimumHeight(140);
    lay->addWidget(v, 1);
    return v;
}

} // namespace

// A page on the tab stack (its tabs are hidden) under its heading; its layout.
QVBoxLayout *TLogEinlesenAssiForm::neueSeite(QWidget *&seite, const char *name,
                                             const QString &titel)
{
    seite = new QWidget(pages);
    seite->setObjectName(QString::fromLatin1(name));
    pages->addTab(seite, QString::fromLatin1(name));
    auto *l = new QVBoxLayout(seite);
    ueberschrift(seite, l, titel);
    return l;
}

TLogEinlesenAssiForm::TLogEinlesenAssiForm(TLogEinlesenAssiCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog), Ctrl(ctrl)
{
    setObjectName(QStringLiteral("LogEinlesenAssiForm"));
    setWindowTitle(QStringLiteral("Logbuchimport"));
    setProperty("HelpContext", kHilfeKontext);
    // Zeroed bytes give every column the break position 0, the mark at which felder() and
    // DatenAusForm2b stop reading.
    std::memset(static_cast<void *>(iDBBlock), 0, sizeof iDBBlock);
    auto *haupt = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->tabBar()->hide();
    pages->setDocumentMode(true);
    haupt->addWidget(pages, 1);

    // Start page
    {
        QVBoxLayout *l =
            neueSeite(tabAnfang, "tabAnfang", QStringLiteral("Import einer Logbuchdatei"));
        hinweis(tabAnfang, l,
                QStringLiteral("Das Programm konnte nicht feststellen, in welchem Dateiformat die "
                               "Logbuchdatei vorliegt. Dieser Assistent hilft Ihnen beim Import "
                               "einer Logbuchdatei, die als Text- oder CSV-Datei vorliegt"));
        hinweis(tabAnfang, l,
                QStringLiteral("Klicken Sie auf die Schaltfläche \"Weiter\", um auf die nächste "
                               "Seite zu gelangen."));
        l->addStretch(1);
    }
    baueDateiartseite();
    baueTrennzeichenseite();
    baueFesteBreitenseite();
    baueZuordnungsseite();

    // Buttons
    auto *unten = new QHBoxLayout;
    btnhilfe = TqvBitBtn::neu(this, QStringLiteral("btnhilfe"), TqvBitBtnKind::bkHelp);
    unten->addWidget(btnhilfe);
    unten->addStretch(1);
    btnzurueck = new TqvBitBtn(this);
    btnzurueck->setObjectName(QStringLiteral("btnzurueck"));
    btnzurueck->setText(QStringLiteral("< &Zurück"));
    btnabbruch = TqvBitBtn::neu(this, QStringLiteral("btnabbruch"), TqvBitBtnKind::bkCancel);
    btnabbruch->setModalResult(mrCancel);
    btnweiter = new TqvBitBtn(this);
    btnweiter->setObjectName(QStringLiteral("btnweiter"));
    btnweiter->setText(QStringLiteral("&Weiter >"));
    btnweiter->setDefault(true);
    // Enter goes on: the help button, first in the tab order, must not take the first focus.
    btnweiter->setFocus();
    btnBeenden = new TqvBitBtn(this);
    btnBeenden->setObjectName(QStringLiteral("btnBeenden"));
    btnBeenden->setText(QStringLiteral("&Beenden"));
    // The order on screen is set here and differs from the order of creation. btnabbruch and
    // btnBeenden can stand side by side because seitenRegeln shows only one of them at a time.
    for (TqvBitBtn *b : {btnzurueck, btnweiter, btnabbruch, btnBeenden})
        unten->addWidget(b);
    haupt->addLayout(unten);
    connect(btnweiter, &QPushButton::clicked, this, [this] { btnweiterClick(); });
    connect(btnzurueck, &QPushButton::clicked, this, [this] { btnzurueckClick(); });
    connect(btnBeenden, &QPushButton::clicked, this, [this] { btnBeendenClick(); });

    resize(760, 560);
    pages->setCurrentWidget(tabAnfang);
    seitenRegeln();
    oLayout().FormLayoutPages(this, false, true, false);
    FormInitOK = true;
}

// Page 1: the file type.
void TLogEinlesenAssiForm::baueDateiartseite()
{
    QVBoxLayout *l = neueSeite(tab1, "tab1", QStringLiteral("Wahl des Dateiformats"));
    auto *beispiele = new QHBoxLayout;
    auto beispiel = [&](const QString &titel, const QString &art, const QString &zeilen) {
        auto *g = new QGroupBox(titel, tab1);
        auto *gl = new QVBoxLayout(g);
        gl->addWidget(new QLabel(art, g));
        auto *z = new QLabel(zeilen, g);
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::Monospace);
        z->setFont(f);
        gl->addWidget(z);
        beispiele->addWidget(g);
    };
    beispiel(QStringLiteral("Beispiel 1:"), QStringLiteral("Datei mit Trennzeichen"),
             QStringLiteral("DL1ABC;20210102;1200;SSB\nF5XY;20210102;1215;CW\n"
                            "OE3ZZZ;20210103;0930;FT8"));
    beispiel(QStringLiteral("Beispiel 2:"), QStringLiteral("Datei mit fester Breite"),
             QStringLiteral("DL1ABC 20210102 1200 SSB\nF5XY   20210102 1215 CW\n"
                            "OE3ZZZ 20210103 0930 FT8"));
    l->addLayout(beispiele);
    auto *g = new QGroupBox(QStringLiteral(" Wählen Sie den passenden Dateityp "), tab1);
    auto *gl = new QHBoxLayout(g);
    eGetrennt = new QRadioButton(QStringLiteral("getrennt "), g);
    eGetrennt->setObjectName(QStringLiteral("eGetrennt"));
    eGetrennt->setChecked(true);
    eFest = new QRadioButton(QStringLiteral("feste Breite"), g);
    eFest->setObjectName(QStringLiteral("eFest"));
    gl->addWidget(eGetrennt);
    gl->addWidget(eFest);
    gl->addStretch(1);
    gl->addWidget(new QLabel(QStringLiteral("Import beginnen in Zeile:"), g));
    eErsteZeile = new QSpinBox(g);
    eErsteZeile->setObjectName(QStringLiteral("eErsteZeile"));
    // The spin box clips whatever DatenInForm1 sets to this range, and DatenAusForm1 then returns
    // the clipped value: a start line of 150 would come back as 99.
    eErsteZeile->setRange(0, 99);
    gl->addWidget(eErsteZeile);
    l->addWidget(g);
    eDatei1 =
        vorschau(tab1, l, QStringLiteral("eDatei1"), eDateiName1, QStringLiteral("eDateiName1"));
}

// Page 2a: fields parted by a delimiter.
void TLogEinlesenAssiForm::baueTrennzeichenseite()
{
    QVBoxLayout *l = neueSeite(tab2a, "tab2a", QStringLiteral("Bestimmung der Spalten"));
    auto *g = new QGroupBox(QStringLiteral("Trennzeichen"), tab2a);
    auto *gl = new QHBoxLayout(g);
    // The buttons share the parent g, which makes them exclude one another without a button group.
    auto radio = [g, gl](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, g);
        r->setObjectName(QString::fromLatin1(name));
        gl->addWidget(r);
        return r;
    };
    eSemikolon = radio("eSemikolon", QStringLiteral("Semikolon"));
    eKomma = radio("eKomma", QStringLiteral("Komma"));
    eTab = radio("eTab", QStringLiteral("Tab"));
    eLeerzeichen = radio("eLeerzeichen", QStringLiteral("Leerzeichen"));
    eAnderes = radio("eAnderes", QStringLiteral("anderes Zeichen:"));
    eAnderesZeichen = new QLineEdit(g);
    eAnderesZeichen->setObjectName(QStringLiteral("eAnderesZeichen"));
    // The record keeps the delimiter as a single QChar, so more than one character could not be
    // stored.
    eAnderesZeichen->setMaxLength(1);
    eAnderesZeichen->setMaximumWidth(30);
    eAnderesZeichen->setEnabled(false);
    gl->addWidget(eAnderesZeichen);
    gl->addStretch(1);
    l->addWidget(g);
    auto *zeile = new QHBoxLayout;
    eZusammen = new QCheckBox(
        QStringLiteral("aufeinanderfolgende Trennzeichen als ein Zeichen behandeln"), tab2a);
    eZusammen->setObjectName(QStringLiteral("eZusammen"));
    zeile->addWidget(eZusammen);
    zeile->addStretch(1);
    zeile->addWidget(new QLabel(QStringLiteral("Texterkennungszeichen:"), tab2a));
    eTextZeichen = new QComboBox(tab2a);
    eTextZeichen->setObjectName(QStringLiteral("eTextZeichen"));
    // The items must follow kTextZeichen one to one, since the form converts between item index
    // and character code. "[Kein]" therefore has the index just past the table.
    for (uint16_t c : kTextZeichen)
        eTextZeichen->addItem(QString(QChar(c)));
    eTextZeichen->addItem(QStringLiteral("[Kein]"));
    zeile->addWidget(eTextZeichen);
    l->addLayout(zeile);
    eDatei2a = vorschau(tab2a, l, QStringLiteral("eDatei2a"), eDateiname2a,
                        QStringLiteral("eDateiname2a"));
    // clicked and activated come only from the user, not from setChecked or setCurrentIndex.
    // DatenInForm2a can thus set all the widgets quietly and rebuild the preview once at its end.
    for (QRadioButton *r : {eSemikolon, eKomma, eTab, eLeerzeichen})
        connect(r, &QRadioButton::clicked, this, [this] {
            eAnderesClick();
            PostClick();
        });
    connect(eAnderes, &QRadioButton::clicked, this, [this] { eAnderesClick(); });
    connect(eZusammen, &QCheckBox::clicked, this, [this] { PostClick(); });
    connect(eTextZeichen, &QComboBox::activated, this, [this] { PostClick(); });
}

// Page 2b: fields of a fixed width.
void TLogEinlesenAssiForm::baueFesteBreitenseite()
{
    QVBoxLayout *l = neueSeite(tab2b, "tab2b", QStringLiteral("Bestimmung der Spalten"));
    l->addWidget(
        new QLabel(QStringLiteral("Bestimmen Sie hier, welche Breite die einzelnen Felder besitzen "
                                  "sollen. "),
                   tab2b));
    auto *g = new QGroupBox(QStringLiteral(" Spaltenumbruch "), tab2b);
    auto *gl = new QVBoxLayout(g);
    gl->addWidget(new QLabel(QStringLiteral("Spaltenumbruch setzen: mit der linken Maustaste "
                                            "auf die Stelle klicken, an der die neue Spalte "
                                            "beginnt."),
                             g));
    gl->addWidget(new QLabel(QStringLiteral("Spaltenumbruch löschen: mit der rechten "
                                            "Maustaste auf den Umbruch klicken."),
                             g));
    l->addWidget(g);
    eDatei2b = vorschau(tab2b, l, QStringLiteral("eDatei2b"), eDateiname2b,
                        QStringLiteral("eDateiname2b"));
    // Mouse events of a scroll area arrive at its viewport, so a filter on the viewer itself would
    // not see the clicks that set and remove breaks.
    eDatei2b->viewport()->installEventFilter(this);
}

// Page 3: the field assignment.
void TLogEinlesenAssiForm::baueZuordnungsseite()
{
    QVBoxLayout *l = neueSeite(tab3, "tab3", QStringLiteral("Feldzuordnung"));
    hinweis(tab3, l,
            QStringLiteral("Für Textfelder und für Datumsangaben, deren Ziffern ohne Trennzeichen "
                           "aufeinander folgen (z.B. 20170101), genügt das Format \"Standard\". "
                           "Datumsangaben wie 01.01.99 und Uhrzeiten benötigen ein Format."));
    auto *mitte = new QHBoxLayout;
    auto *links = new QGridLayout;
    links->addWidget(new QLabel(QStringLiteral("Feld- nummer"), tab3), 0, 0);
    eNummer = new QListWidget(tab3);
    eNummer->setObjectName(QStringLiteral("eNummer"));
    eNummer->setMaximumWidth(60);
    links->addWidget(eNummer, 1, 0, 6, 1);
    links->addWidget(new QLabel(QStringLiteral("Format:"), tab3), 1, 1);
    eFormat = new QComboBox(tab3);
    eFormat->setObjectName(QStringLiteral("eFormat"));
    eFormat->addItems(formate());
    links->addWidget(eFormat, 1, 2);
    links->addWidget(new QLabel(QStringLiteral("Feldname:"), tab3), 2, 1);
    eName = new QLineEdit(tab3);
    eName->setObjectName(QStringLiteral("eName"));
    // The field takes more than is kept: eNameChange stores the first 11 characters only.
    eName->setMaxLength(15);
    links->addWidget(eName, 2, 2);
    eNameList = new QComboBox(tab3);
    eNameList->setObjectName(QStringLiteral("eNameList"));
    eNameList->addItems(feldnamen());
    links->addWidget(eNameList, 3, 2);
    eErste = new QCheckBox(QStringLiteral("Namen aus erster Zeile nehmen"), tab3);
    eErste->setObjectName(QStringLiteral("eErste"));
    links->addWidget(eErste, 4, 1, 1, 2);
    Pendrova = new QCheckBox(QStringLiteral("keine Logbuch-Datei"), tab3);
    Pendrova->setObjectName(QStringLiteral("Pendrova"));
    links->addWidget(Pendrova, 5, 1, 1, 2);
    mitte->addLayout(links);
    ZuordGroup = new QGroupBox(QStringLiteral("Welches Feld enthält... ?"), tab3);
    ZuordGroup->setObjectName(QStringLiteral("ZuordGroup"));
    auto *zg = new QGridLayout(ZuordGroup);
    const QList<RollenZeile> &rz = rollenZeilen();
    for (int i = 0; i < rz.size(); ++i) {
        auto *c = new TRollenBox(ZuordGroup);
        c->setObjectName(QString::fromLatin1(rz[i].name));
        c->setMinimumWidth(110);
        // Fills three pairs of label and list from top to bottom, eight to a pair. Role 9 (eDatum)
        // goes to row 1 with its label in column 2 and its list in column 3. The 24 roles use rows
        // 0 to 7 and leave row 8 to the button; a 25th would open a fourth pair.
        const int zeile = i % 8, spalte = (i / 8) * 2;
        zg->addWidget(new QLabel(QString::fromLatin1(rz[i].caption), ZuordGroup), zeile, spalte);
        zg->addWidget(c, zeile, spalte + 1);
        Rollen << c;
    }
    Button1 = new TqvBitBtn(ZuordGroup);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("mehr  >>"));
    zg->addWidget(Button1, 8, 5);
    mitte->addWidget(ZuordGroup, 1);
    l->addLayout(mitte);
    eDatei3 =
        vorschau(tab3, l, QStringLiteral("eDatei3"), eDateiName3, QStringLiteral("eDateiName3"));
    // textChanged and toggled also fire when code changes the widget, unlike activated. So
    // eNummerClick, by filling eName, runs eNameChange as well, and DatenInForm3 has to block
    // eErste while it resets the box.
    connect(eNummer, &QListWidget::currentRowChanged, this, [this] { eNummerClick(); });
    connect(eFormat, &QComboBox::activated, this, [this](int i) { eFormatChange(i); });
    connect(eName, &QLineEdit::textChanged, this, [this](const QString &s) { eNameChange(s); });
    connect(eNameList, &QComboBox::activated, this, [this](int i) { eNameListChange(i); });
    connect(eErste, &QCheckBox::toggled, this, [this] { eErsteClick(); });
    connect(Pendrova, &QCheckBox::toggled, this, [this] { PendrovaClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Ctrl.FeldZuordnungHO(); });
}

// --- Page flow

void TLogEinlesenAssiForm::seitenRegeln()
{
    QWidget *s = pages->currentWidget();
    btnzurueck->setEnabled(s != tabAnfang);
    btnweiter->setEnabled(s != tab3);
    btnabbruch->setVisible(s != tab3);
    btnBeenden->setVisible(s == tab3);
}

// The tab has to change first, because seitenRegeln and pagesChange both look at the current
// widget to learn which page they serve.
void TLogEinlesenAssiForm::zeigeSeite(QWidget *seite)
{
    pages->setCurrentWidget(seite);
    seitenRegeln();
    pagesChange();
}

// Runs on each visit, whether the user came forwards or backwards, so a page is set up anew every
// time. The start page has no values and needs no call.
void TLogEinlesenAssiForm::pagesChange()
{
    QWidget *s = pages->currentWidget();
    if (s == tab1)
        Ctrl.InitWerte1();
    else if (s == tab2a)
        Ctrl.InitWerte2a();
    else if (s == tab2b)
        Ctrl.InitWerte2b();
    else if (s == tab3)
        Ctrl.InitWerte3();
}

void TLogEinlesenAssiForm::btnweiterClick()
{
    // Keeps the dialog open: this button only turns pages.
    setModalResult(mrNone);
    QWidget *s = pages->currentWidget();
    if (s == tabAnfang) {
        zeigeSeite(tab1);
    } else if (s == tab1) {
        // Saving comes before the branch, as IstCSV has to answer for the file type just chosen
        // and not for the one from the last visit.
        Ctrl.SpeicherWerte1();
        zeigeSeite(Ctrl.IstCSV() ? tab2a : tab2b);
    } else if (s == tab2a) {
        Ctrl.SpeicherWerte2a();
        zeigeSeite(tab3);
    } else if (s == tab2b) {
        Ctrl.SpeicherWerte2b();
        zeigeSeite(tab3);
    }
}

// Goes back along the same branch btnweiterClick took, by asking IstCSV again. Unlike going
// forward, it saves nothing, so the page being left does not hand its entries to Ctrl.
void TLogEinlesenAssiForm::btnzurueckClick()
{
    setModalResult(mrNone);
    QWidget *s = pages->currentWidget();
    if (s == tab1)
        zeigeSeite(tabAnfang);
    else if (s == tab2a || s == tab2b)
        zeigeSeite(tab1);
    else if (s == tab3)
        zeigeSeite(Ctrl.IstCSV() ? tab2a : tab2b);
}

// Finishes only when the date column, if one is assigned, has a known notation. Without a date
// role the index is -1, both checks are skipped and the dialog ends with mrOk.
void TLogEinlesenAssiForm::btnBeendenClick()
{
    if (pages->currentWidget() != tab3)
        return;
    setModalResult(mrNone);
    // Entry 0 of the list means no column, so list entry 3 belongs to iDBBlock[2].
    const int datum = rolle("eDatum")->currentIndex() - 1;
    if (datum >= 0 && datum < 52 && iDBBlock[datum].Format.str().isEmpty() &&
        datumOhneTrenner(datum)) {
        // "Standard" for such dates means the contiguous form year, month, day.
        iDBBlock[datum].Format.setStr(eFormat->itemText(kLetztesDatumsformat).left(8));
        iDBBlock[datum].typ = 'd';
    }
    // Tests the same condition again, because the step above may have filled the format in. If it
    // is still empty, the file did not settle the matter and the user has to choose; the dialog
    // stays open.
    if (datum >= 0 && datum < 52 && iDBBlock[datum].Format.str().isEmpty()) {
        oMessages().qvAchtung(
            QStringLiteral("Eingabedaten unvollständig!"),
            QStringLiteral("Bestimmen Sie die Schreibweise des Datums im Auswahlfeld \"Format\"!"));
        eFormat->setFocus();
        // Selecting the row makes eNummerClick show this column, and eFormatChange will write the
        // chosen format to it. Without this the choice could land in another column.
        eNummer->setCurrentRow(datum);
        if (isVisible())
            eFormat->showPopup();
        return;
    }
    setModalResult(mrOk);
    Ctrl.SpeicherWerte3();
}

// On the start page nothing has been entered yet, so there is nothing to lose and no question is
// asked. Shared by the Escape key and the closing of the window.
bool TLogEinlesenAssiForm::abbrechenNachFrage()
{
    if (pages->currentWidget() == tabAnfang)
        return true;
    return oMessages().qvJaNeinFrage(
        windowTitle(), QString(),
        QStringLiteral("Den Import abbrechen? Die Angaben des Assistenten gehen verloren."), false);
}

void TLogEinlesenAssiForm::keyPressEvent(QKeyEvent *e)
{
    if (!escapeNachFrage(e, [this] { return abbrechenNachFrage(); }))
        TqvForm::keyPressEvent(e);
}

void TLogEinlesenAssiForm::closeEvent(QCloseEvent *e)
{
    if (schliessenNachFrage(e, [this] { return abbrechenNachFrage(); }))
        TqvForm::closeEvent(e);
}

// --- Page 1

void TLogEinlesenAssiForm::DatenInForm1(const TLogEinlesenAssiCtrlRec &r)
{
    eErsteZeile->setValue(r.ErsteZeile_i);
    (r.getrennt_b ? eGetrennt : eFest)->setChecked(true);
    // The first page has no widget for the delimiter. TempTrennz carries it through, so that
    // DatenAusForm1 returns it unchanged.
    TempTrennz = r.Trennz_c_;
    const QString datei = qvShortToString(r.Dateiname_s);
    // The viewer's mode follows the page: 0 here, 1 where a delimiter parts the fields, 2 for
    // fixed widths.
    eDatei1->qvTrennzMode = 0;
    eDatei1->Setfilename(datei);
    eDateiName1->setText(datei);
}

void TLogEinlesenAssiForm::DatenAusForm1(TLogEinlesenAssiCtrlRec &r) const
{
    r.ErsteZeile_i = eErsteZeile->value();
    r.getrennt_b = eGetrennt->isChecked();
    r.Trennz_c_ = TempTrennz;
}

// --- Page 2a

void TLogEinlesenAssiForm::DatenInForm2a(const TLogEinlesenAssiCtrlRec &r)
{
    eAnderesZeichen->setText(QStringLiteral(" "));
    // The codes are semicolon, comma, tab and blank. Any other delimiter, a vertical bar for
    // instance, selects eAnderes and appears in the small field.
    switch (r.Trennz_c_.unicode()) {
    case 59:
        eSemikolon->setChecked(true);
        break;
    case 44:
        eKomma->setChecked(true);
        break;
    case 9:
        eTab->setChecked(true);
        break;
    case 32:
        eLeerzeichen->setChecked(true);
        break;
    default:
        eAnderes->setChecked(true);
        eAnderesZeichen->setText(QString(r.Trennz_c_));
        break;
    }
    eAnderesClick();
    eZusammen->setChecked(r.Zusammen_b);
    // Starts at the index of "[Kein]", which stays when the record's character is not in the
    // table. An apostrophe, code 39, gives index 1.
    int index = int(std::size(kTextZeichen));
    for (size_t i = 0; i < std::size(kTextZeichen); ++i)
        if (r.TextZ_c_.unicode() == kTextZeichen[i])
            index = int(i);
    eTextZeichen->setCurrentIndex(index);
    const QString datei = qvShortToString(r.Dateiname_s);
    eDatei2a->qvTrennzMode = 1;
    eDatei2a->Setfilename(datei);
    eDateiname2a->setText(datei);
    PostClick();
}

QChar TLogEinlesenAssiForm::trennzAusForm() const
{
    if (eSemikolon->isChecked())
        return QLatin1Char(';');
    if (eKomma->isChecked())
        return QLatin1Char(',');
    if (eTab->isChecked())
        return QLatin1Char('\t');
    if (eLeerzeichen->isChecked())
        return QLatin1Char(' ');
    const QString s = eAnderesZeichen->text();
    // Reached when none of the four fixed delimiters is checked. An empty field counts as a blank,
    // so a delimiter is returned in every case.
    return s.isEmpty() ? QLatin1Char(' ') : s.at(0);
}

QChar TLogEinlesenAssiForm::textZeichenAusForm() const
{
    const int i = eTextZeichen->currentIndex();
    // "[Kein]" lies past the table and a missing selection is -1; both give the null character,
    // which means no text qualifier.
    return i >= 0 && i < int(std::size(kTextZeichen)) ? QChar(kTextZeichen[i]) : QChar();
}

// Hands all split settings to the preview in one go while it is closed, then opens it again and
// rebuilds it, so the lines are shown with a complete set of settings. Called after each user
// change and once when the page is loaded.
void TLogEinlesenAssiForm::PostClick()
{
    eDatei2a->SetIsOpen(false);
    eDatei2a->qvTrennz = trennzAusForm();
    eDatei2a->qvTextZeichen = textZeichenAusForm();
    eDatei2a->qvTrennzZusammen = eZusammen->isChecked();
    eDatei2a->qvTrennzMode = 1;
    eDatei2a->SetIsOpen(true);
    eDatei2a->NeuAufbau();
}

void TLogEinlesenAssiForm::eAnderesClick()
{
    eAnderesZeichen->setEnabled(eAnderes->isChecked());
}

void TLogEinlesenAssiForm::DatenAusForm2a(TLogEinlesenAssiCtrlRec &r) const
{
    r.Trennz_c_ = trennzAusForm();
    r.TextZ_c_ = textZeichenAusForm();
    r.Zusammen_b = eZusammen->isChecked();
}

// --- Page 2b

void TLogEinlesenAssiForm::DatenInForm2b(const TLogEinlesenAssiCtrlRec &r)
{
    const QString datei = qvShortToString(r.Dateiname_s);
    eDatei2b->qvTrennzMode = 2;
    eDatei2b->Setfilename(datei);
    eDateiname2b->setText(datei);
    // A zero in front means the record has no breaks, and the viewer then keeps the ones it has.
    // The record counts its slots from 0 and the viewer from 1, hence the shift by one.
    if (r.qvtrenner[0] != 0)
        for (int i = 0; i < 52; ++i)
            eDatei2b->qvTrenner[size_t(i + 1)] = r.qvtrenner[size_t(i)];
    std::memcpy(static_cast<void *>(iDBBlock), r.DBBlock, sizeof iDBBlock);
    eDatei2b->SetIsOpen(true);
    eDatei2b->NeuAufbau();
    eDatei2b->SetColMode();
    eDatei2b->ZeigeAbSpalte1();
}

// Adds or removes a break at character column p. Slots are filled in the order of the clicks, with
// 0 marking a free one: after 8 and 17, a click on 12 gives 8, 17, 12. neuerTrennerBlock puts them
// in order for the rest of the form, so it has to follow every change.
void TLogEinlesenAssiForm::eDateiMouseDown(int32_t p, bool links)
{
    // a break position is stored in a byte
    if (p < 1 || p > 255)
        return;
    auto &schlitze = eDatei2b->qvTrenner;
    if (links) {
        // Takes the first free slot, which may be one that a removal emptied earlier. When all 52
        // are in use the click adds no break.
        for (int i = 1; i <= 52; ++i)
            if (schlitze[size_t(i)] == 0) {
                schlitze[size_t(i)] = p;
                break;
            }
    } else {
        // Runs through all slots without stopping, since clicking twice on one spot stores the
        // position twice and both have to go.
        for (int i = 1; i <= 52; ++i)
            if (schlitze[size_t(i)] == p)
                schlitze[size_t(i)] = 0;
    }
    eDatei2b->SetColMode();
    neuerTrennerBlock();
}

// Turns the viewer's slots into the ordered list in iDBBlock. Repeats are dropped and positions
// sorted, because felder() cuts from one break to the next and expects them ascending: 8, 17, 12,
// 12 becomes 8, 12, 17. Names, formats and types of the columns are left alone.
void TLogEinlesenAssiForm::neuerTrennerBlock()
{
    QList<int32_t> pos;
    for (int i = 1; i <= 52; ++i) {
        const int32_t q = eDatei2b->qvTrenner[size_t(i)];
        if (q > 0 && !pos.contains(q))
            pos << q;
    }
    std::sort(pos.begin(), pos.end());
    // The remaining entries are set to 0, which ends the list and wipes positions left from a
    // longer one.
    for (int k = 0; k < 52; ++k)
        iDBBlock[k].anz = k < pos.size() ? uint8_t(pos[k]) : 0;
}

// Turns a mouse press in the fixed-width preview into a break. The left button sets one and every
// other button removes one; a column of 0 or less is ignored.
bool TLogEinlesenAssiForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == eDatei2b->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        const int spalte = eDatei2b->columnAt(m->position().toPoint().x());
        if (spalte > 0)
            eDateiMouseDown(spalte, m->button() == Qt::LeftButton);
        // The press is consumed even when it hit no column, so the viewer does not react to it as
        // well.
        return true;
    }
    return TqvForm::eventFilter(o, e);
}

void TLogEinlesenAssiForm::DatenAusForm2b(TLogEinlesenAssiCtrlRec &r) const
{
    std::memcpy(static_cast<void *>(r.DBBlock), iDBBlock, sizeof r.DBBlock);
    // The breaks are taken from iDBBlock and not from the viewer, whose slots may be out of order.
    for (int k = 0; k < 52 && iDBBlock[k].anz != 0; ++k)
        r.qvtrenner[size_t(k)] = iDBBlock[k].anz;
}

// --- Page 3

void TLogEinlesenAssiForm::setzeRollenEintrag(int i, const QString &name)
{
    // Column i is counted from 0 while entry 0 of each list is the empty one, so the text goes to
    // entry i + 1: column 4 named CALL reads " 5  CALL". Lists with fewer entries are skipped,
    // which lets callers pass columns beyond those shown.
    const QString text = nummer2(i + 1) + QStringLiteral("  ") + name;
    for (QComboBox *c : Rollen)
        if (c->count() > i + 1)
            c->setItemText(i + 1, text);
}

// Fills the assignment page in a fixed order: split settings, number of columns, list entries,
// then the roles, which need the entries to exist. With namenBehalten the column names in the
// record are kept, otherwise they become Feld01, Feld02 and so on.
void TLogEinlesenAssiForm::DatenInForm3(const TLogEinlesenAssiCtrlRec &r, bool namenBehalten)
{
    std::memcpy(static_cast<void *>(iDBBlock), r.DBBlock, sizeof iDBBlock);
    // DatenAusForm3 later takes from this copy what the page does not show, namely the start line
    // and the roles without a list here.
    m_geladen3 = std::make_unique<TLogEinlesenAssiCtrlRec>(r);
    m_getrennt3 = r.getrennt_b;
    m_trennz3 = r.Trennz_c_;
    m_textz3 = r.TextZ_c_;
    m_zusammen3 = r.Zusammen_b;
    const QString datei = qvShortToString(r.Dateiname_s);
    eDateiName3->setText(datei);
    // In a fixed-width file there is one column more than there are breaks, so breaks at 8, 17 and
    // 22 make four columns and a file without breaks has one. The delimiter branch replaces this
    // with the number of fields in the first line.
    int n = 1;
    if (r.getrennt_b) {
        eDatei3->qvTrennz = r.Trennz_c_;
        eDatei3->qvTrennzZusammen = r.Zusammen_b;
        eDatei3->qvTextZeichen = r.TextZ_c_;
        eDatei3->qvTrennzMode = 1;
        n = int(qdimport::textFelder(ersteZeile(), r.Trennz_c_, r.TextZ_c_, r.Zusammen_b).size());
    } else {
        eDatei3->qvTrennzMode = 2;
        // Clears breaks left in the viewer from an earlier visit before the record's own are
        // copied in.
        eDatei3->qvTrenner.fill(0);
        for (int i = 0; i < 52; ++i) {
            eDatei3->qvTrenner[size_t(i + 1)] = r.qvtrenner[size_t(i)];
            if (r.qvtrenner[size_t(i)] != 0)
                ++n;
        }
    }
    // iDBBlock has 52 entries, and the loops below index it by column number.
    n = std::min(n, 52);

    // names set afresh come from no line
    if (!namenBehalten) {
        // Without the blocker, unchecking would run eErsteClick in the middle of loading, while
        // the lists still hold the old columns.
        const QSignalBlocker sperre(eErste);
        eErste->setChecked(false);
    }
    eNummer->clear();
    for (QComboBox *c : Rollen) {
        c->clear();
        c->addItem(QString());
    }
    for (int j = 1; j <= n; ++j) {
        eNummer->addItem(nummer2(j));
        for (QComboBox *c : Rollen)
            c->addItem(nummer2(j));
        if (!namenBehalten)
            iDBBlock[j - 1].s.setStr(QStringLiteral("Feld%1").arg(j, 2, 10, QLatin1Char('0')));
        else if (!iDBBlock[j - 1].s.str().isEmpty())
            setzeRollenEintrag(j - 1, iDBBlock[j - 1].s.str());
    }
    const QList<RollenZeile> &rz = rollenZeilen();
    for (int i = 0; i < Rollen.size(); ++i) {
        // A column number beyond the present columns, for instance after the file was split
        // differently, falls back to the empty entry.
        const int32_t nr = r.*(rz[i].nr);
        Rollen[i]->setCurrentIndex(nr >= 1 && nr < Rollen[i]->count() ? nr : 0);
    }
    // toggled fires only on a real change, so PendrovaClick is called directly to bring the group
    // into line in either case.
    Pendrova->setChecked(r.KeinLogbuch_b);
    PendrovaClick();

    eDatei3->Setfilename(datei);
    eDatei3->SetIsOpen(true);
    eDatei3->NeuAufbau();
    if (!r.getrennt_b) {
        eDatei3->SetColMode();
        eDatei3->ZeigeAbSpalte1();
    }
    // Brings name, name list and format into line with the selected row, or empties them when no
    // row is selected.
    eNummerClick();
}

void TLogEinlesenAssiForm::DatenAusForm3(TLogEinlesenAssiCtrlRec &r) const
{
    std::memcpy(static_cast<void *>(r.DBBlock), iDBBlock, sizeof r.DBBlock);
    r.KeinLogbuch_b = Pendrova->isChecked();
    r.ErsteZeile_i = m_geladen3 ? m_geladen3->ErsteZeile_i : 0;
    // the names line is no QSO: the data begin after it (0 and 1 both mean the first line)
    if (eErste->isChecked() && r.ErsteZeile_i <= 1)
        r.ErsteZeile_i = 2;
    if (m_geladen3) {
// Expands to one assignment for each role in the QD_ASSI_ROLLEN list. It has to run before the
// loop below, which then overwrites the roles that have a list on this page; the other way round
// the user's choices would be lost.
#define QD_X(rec, assi) r.rec = m_geladen3->rec;
        QD_ASSI_ROLLEN(QD_X)
#undef QD_X
    }
    const QList<RollenZeile> &rz = rollenZeilen();
    for (int i = 0; i < Rollen.size(); ++i)
        r.*(rz[i].nr) = std::max(0, Rollen[i]->currentIndex());
}

// Shows the stored name and format of the selected column. Filling eName triggers eNameChange for
// the same row, which writes the name back unchanged but also assigns the role that goes with it.
void TLogEinlesenAssiForm::eNummerClick()
{
    const int i = eNummer->currentRow();
    if (i < 0 || i >= 52) {
        eName->clear();
        eFormat->setCurrentIndex(0);
        return;
    }
    const QString name = iDBBlock[i].s.str();
    eName->setText(name);
    eNameList->setCurrentIndex(0);
    const int n = int(feldnamen().indexOf(name));
    if (n > 0)
        eNameList->setCurrentIndex(n);
    eFormat->setCurrentIndex(0);
    const QString format = iDBBlock[i].Format.str();
    // Compares the stored 8 characters with the start of each entry, so "2021-02-" finds
    // "2021-02-01". With no stored format the list stays on "Standard".
    if (!format.isEmpty())
        for (int k = 1; k < eFormat->count(); ++k)
            if (eFormat->itemText(k).left(8) == format) {
                eFormat->setCurrentIndex(k);
                break;
            }
}

// Stores the chosen format in the selected column and derives the column type from the index: 4
// ("01.02.2021") makes a date, 22 ("01:23") does not. A type other than 'd' is left as it is.
void TLogEinlesenAssiForm::eFormatChange(int index)
{
    const int i = eNummer->currentRow();
    if (i < 0 || i >= 52)
        return;
    // A date format makes a date column; "Standard" or a time format takes back the date type
    // a date format passed on the way (arrow keys, mouse wheel) left.
    const bool datum = index > 0 && index <= kLetztesDatumsformat;
    if (datum)
        iDBBlock[i].typ = 'd';
    else if (iDBBlock[i].typ == 'd')
        iDBBlock[i].typ = 0;
    // "Standard" is stored as an empty string, the state btnBeendenClick looks for in the date
    // column.
    iDBBlock[i].Format.setStr(index <= 0 ? QString() : eFormat->itemText(index).left(8));
}

// Stores the name in the selected column, renames its entry in all role lists and assigns a role
// if the name is known. Typing CALL with the fourth row selected sets eRufzeichen to 4. The
// comparison uses the whole text and respects case; a name that matches no role leaves the roles
// as they are.
void TLogEinlesenAssiForm::eNameChange(const QString &text)
{
    const int i = eNummer->currentRow();
    if (i < 0 || i >= 52)
        return;
    const QString name = text.left(11);
    iDBBlock[i].s.setStr(name);
    setzeRollenEintrag(i, name);
    const QList<RollenZeile> &rz = rollenZeilen();
    for (int k = 0; k < Rollen.size(); ++k)
        if (rz[k].namen.contains(text) && Rollen[k]->count() > i + 1)
            Rollen[k]->setCurrentIndex(i + 1);
}

// Setting the text triggers eNameChange, which does the storing. The field is locked while a
// listed name is in use, and entry 0 opens it again with its text kept for editing.
void TLogEinlesenAssiForm::eNameListChange(int index)
{
    if (index > 0) {
        eName->setText(eNameList->itemText(index));
        eName->setEnabled(false);
    } else {
        eName->setEnabled(true);
    }
}

// Reads line one of the file afresh on every call, whatever start line is set, as this is where
// column names stand. If the file cannot be opened or holds no line, the result is an empty
// string.
QString TLogEinlesenAssiForm::ersteZeile() const
{
    TFileSS f(qvShortToString(Ctrl.Dateiname), eFileText, false, true);
    QString z;
    if (!f.open() || !f.GetLn(z, -1, true))
        return QString();
    f.close();
    return z;
}

// Splits a line the way the preview on the assignment page does. Each break is the 1-based
// position where a new column starts: with breaks 8 and 17, "DL1ABC 20210102 1200 SSB" yields
// "DL1ABC ", "20210102 " and "1200 SSB". Blanks stay in the fields, so a caller that compares
// values has to trim them.
QStringList TLogEinlesenAssiForm::felder(const QString &z) const
{
    if (m_getrennt3)
        return qdimport::textFelder(z, m_trennz3, m_textz3, m_zusammen3);
    QStringList f;
    int von = 1;
    for (int k = 0; k < 52 && iDBBlock[k].anz != 0; ++k) {
        const int p = iDBBlock[k].anz;
        // A negative length would make mid return the whole rest of the line, so it is held at 0.
        f << z.mid(von - 1, std::max(0, p - von));
        von = p;
    }
    f << z.mid(von - 1);
    return f;
}

// Tells whether the column holds dates written as year, month, day without separators, judged by
// the first kVorschauZeilen lines. Every value with a digit must be a valid date and there must be
// at least one: "QSO_DATE", "20210102" gives true. A file that cannot be opened gives false.
bool TLogEinlesenAssiForm::datumOhneTrenner(int spalte) const
{
    TFileSS f(qvShortToString(Ctrl.Dateiname), eFileText, false, true);
    if (!f.open())
        return false;
    // A heading such as "QSO_DATE" holds no digit and does not count.
    static const QRegularExpression ziffer(QStringLiteral("\\d"));
    int daten = 0;
    QString z;
    for (int n = 0; n < qdimport::kVorschauZeilen && f.GetLn(z, -1, true); ++n) {
        const QStringList w = felder(z);
        const QString v = spalte < w.size() ? w[spalte].trimmed() : QString();
        if (!v.contains(ziffer))
            continue;
        // One value that does not fit decides against the column, and the hits counted so far are
        // dropped. "31012021" fails as well, since it would mean month 20.
        if (!QDate::fromString(v, QStringLiteral("yyyyMMdd")).isValid()) {
            daten = 0;
            break;
        }
        ++daten;
    }
    f.close();
    return daten > 0;
}

// Finds a list by its object name, which comes from the table in rollenZeilen(). btnBeendenClick
// uses the result for "eDatum" without a null check, so that row must keep its name.
QComboBox *TLogEinlesenAssiForm::rolle(const char *name) const
{
    for (QComboBox *c : Rollen)
        if (c->objectName() == QLatin1String(name))
            return c;
    return nullptr;
}

// Checking the box takes the column names from the first line of the file; an empty field leaves
// the column its present name. Unchecking restores nothing, the names stay as they are.
void TLogEinlesenAssiForm::eErsteClick()
{
    if (eErste->isChecked()) {
        eDatei3->SetIsOpen(true);
        eDatei3->NeuAufbau();
        if (eDatei3->qvTrennzMode == 2)
            eDatei3->SetColMode();
        const QStringList namen = felder(ersteZeile());
        for (int k = 0; k < namen.size() && k < 52; ++k) {
            if (namen[k].isEmpty())
                continue;
            const QString name = namen[k].left(11);
            iDBBlock[k].s.setStr(name);
            setzeRollenEintrag(k, name);
        }
    }
    const int i = eNummer->currentRow();
    if (i >= 0 && i < 52) {
        const QString name = iDBBlock[i].s.str();
        // setText emits no textChanged when the text is already the same, so eNameChange is called
        // directly. Otherwise the role for the selected column would not be assigned in that case.
        if (eName->text() == name)
            eNameChange(name);
        else
            eName->setText(name);
    }
}

void TLogEinlesenAssiForm::PendrovaClick()
{
    // Only the operation of the role lists is blocked. Their entries stay selected, and
    // DatenAusForm3 still writes them to the record next to KeinLogbuch_b.
    ZuordGroup->setEnabled(!Pendrova->isChecked());
}
