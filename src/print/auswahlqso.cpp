/*
 * Lets the user choose log records for printing: the left list shows the log, the right one the
 * print list, both bound to one label. The constructor builds the widgets first, then the tables
 * and lists that fill them. Records move right singly, as a marked batch held in dbSelect, or
 * through a criteria run; UebernehmeQSO checks the record dbQSOL stands on for duplicates and
 * copies it into dbQSOR. InFilter and StopFilter are shared by the two long walks, which a second
 * button press stops. PreFormDestroy unhooks the callbacks before it frees lists and tables.
 */
#include "print/auswahlqso.h"
#include "base/ssMeldung.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "data/dbMeldung.h"
#include "data/dbSelect.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "lists/EigDaten.h"
#include "platform/codepage.h"
#include "platform/windowmessages.h"
#include "print/AuswahlQSOListensetupCtrl.h"
#include "print/AuswahlQSOOptionenCtrl.h"
#include "print/LabelQSLVorschlagsliste.h"
#include "print/LogFkt.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "print/PrintIntern.h"
#include "ui/Layout.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <exception>

namespace {

// The page looks inactive while a dialog of its own runs over it; afterwards the field that had
// the focus has it again.
class SeiteInaktiv
{
public:
    // The focus widget is read in the initialiser list, before AusForm touches the page. Because
    // the destructor does the restoring, the page comes back also when the dialog throws.
    explicit SeiteInaktiv(QWidget *seite) : seite_(seite), akt_(seite->focusWidget())
    {
        oLayout().AusForm(seite_);
    }
    ~SeiteInaktiv() { oLayout().InForm(seite_, akt_); }
    SeiteInaktiv(const SeiteInaktiv &) = delete;
    SeiteInaktiv &operator=(const SeiteInaktiv &) = delete;

private:
    QWidget *seite_;
    // Becomes null by itself if the field is deleted while the dialog runs, so InForm cannot
    // receive a dangling pointer.
    QPointer<QWidget> akt_;
};

} // namespace

namespace {

// Tells in one box what was not stored and the cause the table layer held back; false when
// nothing was held back.
bool auswahlMeldeMitGrund(qddata::DbMeldungenHalten &sammler, const QString &was)
{
    if (sammler.erste().isEmpty())
        return false;
    // grund() is preferred and ursache() stands in when it is empty. The text is copied before
    // verwerfen() drops the collected messages, which this one box replaces.
    const QString grund = sammler.grund().isEmpty() ? sammler.ursache() : sammler.grund();
    sammler.verwerfen();
    oMessages().qvFehler(Sprachtext(was) +
                         qdbase::grundInKlammern(grund) +
                         QLatin1Char('.'));
    return true;
}


// Each id goes to its list's controller twice, in the constructor and again in reinit, so both
// calls must use the same constant.
constexpr int kBrowIdLinks = 33;
constexpr int kBrowIdRechts = 34;
// Values compared with GetLastCommand() in the two post-command handlers.
constexpr int kBefehlEnter = 3;
constexpr int kBefehlEinfg = 187;
constexpr int kBefehlEntf = 188;
constexpr int kFortschrittStart = 0;
constexpr int kFortschrittSchritt = 1;
constexpr int kFortschrittEnde = 2;

// The window's own size at its first modal use: room for both lists, inside the desktop.
QSize eigeneGroesse()
{
    // Width and height are limited separately: a free desktop area of 1024 x 600 gives 1000 x 560,
    // while 1920 x 1080 leaves the full 1000 x 660. Without a screen the full size is used.
    QSize g(1000, 660);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        g = g.boundedTo(s->availableGeometry().size() - QSize(20, 40));
    return g;
}

QPointer<Tauswahlqso> &aktuelleAuswahl()
{
    // The QPointer clears itself when the window is destroyed. The constructor sets it as its last
    // step and PreFormDestroy clears it only if it still names that window, so a newer window
    // keeps its entry.
    static QPointer<Tauswahlqso> p;
    return p;
}

TLLogbuch logEinstellungen(TdbProject *p)
{
    // Without a project the default-constructed settings are returned, so callers can read fields
    // without a null check. The result is a copy: a change takes effect only through setLL.
    TLLogbuch LL;
    if (p)
        p->getLL_(LL);
    return LL;
}

// Makes a text safe for the logbook's 8-bit code page: characters outside it become "?".
QString achtBit(const QString &s)
{
    return qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(s));
}

} // namespace

qdprint::TAuswahlQSODienste &qdprint::auswahlQSODienste()
{
    // One static object returned by reference, so all callers share the same two functions. The
    // second one runs the event loop during the long walks; without it a press on Stop would not
    // arrive until the walk had ended.
    static TAuswahlQSODienste d{
        qdbase::Seam<bool(TdbQSO &, TdbQSO &)>([](TdbQSO &ziel, TdbQSO &quelle) {
            return ziel.CopyFrom(&quelle, eDBcopyAddFastChecked, false, QString(), false);
        }),
        qdbase::Seam<void()>([] { QApplication::processEvents(); }),
    };
    return d;
}

Tauswahlqso *qdprint::aktuelleQSOAuswahl()
{
    // Null until a window has been built completely, and again once its teardown has begun.
    return aktuelleAuswahl().data();
}

// ---- creation

Tauswahlqso::Tauswahlqso(QWidget *owner, TdbProject *label, bool embedded, TqvForm *haupt)
    : TqvForm(owner), Hauptform(haupt), dbLabel(label), eingebettet(embedded)
{
    setObjectName(QStringLiteral("auswahlqso"));
    // own data fields that came with records or fields added since the label was bound
    if (dbLabel)
        qdprojects::ergaenzeEigeneDatenRollen(*dbLabel);
    // A destructor does not run for an object whose constructor throws, so half-built lists and
    // tables are taken down here by hand before the exception goes on.
    try {
        baueFormular();
        baueListen();
    } catch (...) {
        PreFormDestroy();
        throw;
    }
    aktuelleAuswahl() = this;
}

Tauswahlqso::~Tauswahlqso()
{
    // Must happen here, because the base class deletes the child widgets only after this class's
    // members are gone, and the lists would still refer to them.
    PreFormDestroy();
}

void Tauswahlqso::baueFormular()
{
    setWindowTitle(QStringLiteral("Auswahl QSO"));
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PForm = new QWidget(this);
    PForm->setObjectName(QStringLiteral("PForm"));
    haupt->addWidget(PForm);
    auto *inhalt = new QVBoxLayout(PForm);
    PanelAuswahlOben = new QWidget(PForm);
    PanelAuswahlOben->setObjectName(QStringLiteral("PanelAuswahlOben"));
    auto *kopf = new QLabel(QStringLiteral("QSOs zum Druck auswählen"), PanelAuswahlOben);
    kopf->setObjectName(QStringLiteral("lPanelAuswahlOben"));
    PanelAuswahlOben->setVisible(eingebettet);
    inhalt->addWidget(PanelAuswahlOben);
    // On its page in the main window the screen carries the page's title band.
    if (eingebettet)
        oLayout().ErstelleTitelGradientenVx5(this, PanelAuswahlOben, true, true, true, true);
    panelauswahlobenabstand = new QWidget(PForm);
    panelauswahlobenabstand->setObjectName(QStringLiteral("panelauswahlobenabstand"));
    panelauswahlobenabstand->setFixedHeight(eingebettet ? 30 : 0);
    inhalt->addWidget(panelauswahlobenabstand);
    paneloben = new QWidget(PForm);
    paneloben->setObjectName(QStringLiteral("paneloben"));
    paneloben->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    inhalt->addWidget(paneloben);

    Teiler = new QSplitter(Qt::Horizontal, PForm);
    Teiler->setObjectName(QStringLiteral("Teiler"));
    Teiler->setChildrenCollapsible(false);
    // A heading directly over its list; the list takes the height.
    auto bauePanel = [this](const QString &name, QLabel *&kopf, const QString &text) {
        auto *p = new QWidget(Teiler);
        p->setObjectName(name);
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        // kopf is a reference to the member passed in, so this assignment is what sets lLinks or
        // lRechts.
        kopf = new QLabel(text, p);
        kopf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QFont f = kopf->font();
        f.setBold(true);
        kopf->setFont(f);
        l->addWidget(kopf);
        return p;
    };
    const TLLogbuch LL = logEinstellungen(dbLabel);
    PanelLinks =
        bauePanel(QStringLiteral("PanelLinks"), lLinks,
                  LL.IstNichtLogbuch ? QStringLiteral("Daten") : QStringLiteral("Logbuch"));
    lLinks->setObjectName(QStringLiteral("lLinks"));
    // a label whose own data file was deleted has no data: said where they would stand
    if (const QString weg = qdlists::eigDateiFehltText(dbLabel); !weg.isEmpty()) {
        lLinks->setText(weg);
        lLinks->setWordWrap(true);
        lLinks->setStyleSheet(QStringLiteral("color: #b00000;"));
    }
    PanelRechts = bauePanel(QStringLiteral("PanelRechts"), lRechts,
                            QStringLiteral("auszudruckende Einträge"));
    lRechts->setObjectName(QStringLiteral("lRechts"));

    // The move buttons stand between the two lists.
    knopfPanel = new QWidget;
    knopfPanel->setObjectName(QStringLiteral("knopfPanel"));
    Teiler->insertWidget(1, knopfPanel);
    // Only the two lists grow with the window; the button strip has stretch 0 and keeps its width.
    Teiler->setStretchFactor(0, 1);
    Teiler->setStretchFactor(1, 0);
    Teiler->setStretchFactor(2, 1);
    auto *knopfSpalte = new QBoxLayout(QBoxLayout::TopToBottom, knopfPanel);
    knopfSpalte->setContentsMargins(4, 0, 4, 0);
    auto knopf = [this](QWidget *eltern, const QString &name, const QString &text) {
        auto *b = new TqvBitBtn(eltern);
        b->setObjectName(name);
        b->setText(text);
        // Otherwise Enter could press a button in the stand-alone dialog, while the left list uses
        // Enter itself to copy a record.
        b->setAutoDefault(false);
        return b;
    };
    btnLinksRechts = knopf(knopfPanel, QStringLiteral("btnLinksRechts"), QStringLiteral(">"));
    btnLinksRechts->setToolTip(QStringLiteral("aktuellen Eintrag in rechte Liste kopieren"));
    btnWechseln = knopf(knopfPanel, QStringLiteral("btnWechseln"), QStringLiteral("<>"));
    btnWechseln->setToolTip(QStringLiteral("Position der Listen wechseln"));
    btnRechtsEntfernen =
        knopf(knopfPanel, QStringLiteral("btnRechtsEntfernen"), QStringLiteral("<"));
    btnRechtsEntfernen->setToolTip(QStringLiteral("Eintrag aus rechter Liste löschen"));
    // Both stay off until ZeigeZaehler, at the end of baueListen, sets them from the record
    // counts.
    btnLinksRechts->setEnabled(false);
    btnRechtsEntfernen->setEnabled(false);
    knopfSpalte->addStretch();
    for (TqvBitBtn *b : {btnLinksRechts, btnWechseln, btnRechtsEntfernen}) {
        b->setFixedSize(36, 30);
        knopfSpalte->addWidget(b, 0, Qt::AlignCenter);
    }
    knopfSpalte->addStretch();
    inhalt->addWidget(Teiler, 1);

    panelunten = new QWidget(PForm);
    panelunten->setObjectName(QStringLiteral("panelunten"));
    // Buttons on the first line, the counters on their own line below them.
    auto *unten = new QVBoxLayout(panelunten);
    auto *leiste = new QHBoxLayout;
    auto *zaehlerZeile = new QHBoxLayout;
    unten->addLayout(leiste);
    unten->addLayout(zaehlerZeile);
    btnAuswahl = knopf(panelunten, QStringLiteral("btnAuswahl"), QStringLiteral("QSO-|Auswahl"));
    btnSuche = knopf(panelunten, QStringLiteral("btnSuche"), QStringLiteral("Suche"));
    btnAlleAuswaehlen =
        knopf(panelunten, QStringLiteral("btnAlleAuswaehlen"), QStringLiteral("alle|auswählen"));
    btnAuswahlAufheben =
        knopf(panelunten, QStringLiteral("btnAuswahlAufheben"), QStringLiteral("Auswahl aufheben"));
    btnHilfe = knopf(panelunten, QStringLiteral("btnHilfe"), QStringLiteral("Hilfe"));
    btnSpalten = knopf(panelunten, QStringLiteral("btnSpalten"), QStringLiteral("Spalten"));
    btnOK = knopf(panelunten, QStringLiteral("btnOK"),
                  eingebettet ? QStringLiteral("zum Druck") : QStringLiteral("OK"));
    btnRechtsLeeren =
        knopf(panelunten, QStringLiteral("btnRechtsLeeren"), QStringLiteral("rechts leeren"));
    for (QWidget *b :
         {static_cast<QWidget *>(btnAuswahl), static_cast<QWidget *>(btnSuche),
          static_cast<QWidget *>(btnAlleAuswaehlen), static_cast<QWidget *>(btnAuswahlAufheben)})
        leiste->addWidget(b);
    leiste->addStretch();
    auto zaehler = [&](const QString &text, const QString &name) {
        zaehlerZeile->addWidget(new QLabel(text, panelunten));
        auto *l = new QLabel(QStringLiteral("0"), panelunten);
        l->setObjectName(name);
        zaehlerZeile->addWidget(l);
        zaehlerZeile->addSpacing(12);
        return l;
    };
    lAnzahlLinks = zaehler(QStringLiteral("Anzahl QSO:"), QStringLiteral("lAnzahlLinks"));
    lMarkiert = zaehler(QStringLiteral("markiert:"), QStringLiteral("lMarkiert"));
    lAnzahlRechts =
        zaehler(QStringLiteral("Anzahl QSO (ausgewählt):"), QStringLiteral("lAnzahlRechts"));
    Fortschritt = new QProgressBar(panelunten);
    Fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    Fortschritt->hide();
    zaehlerZeile->addWidget(Fortschritt);
    zaehlerZeile->addStretch();
    for (QWidget *b : {static_cast<QWidget *>(btnHilfe), static_cast<QWidget *>(btnSpalten),
                       static_cast<QWidget *>(btnRechtsLeeren), static_cast<QWidget *>(btnOK)})
        leiste->addWidget(b);
    // Has to follow the creation of all buttons in this panel, since the captions are measured.
    // The three move buttons have a fixed size and lie in another panel.
    for (TqvBitBtn *b : panelunten->findChildren<TqvBitBtn *>())
        passeKnopfAn(b);
    inhalt->addWidget(panelunten);

    // The button passes itself as sender. UebernehmeQSO takes that as the request to load the
    // list's current row first and to step down one row after the copy.
    connect(btnLinksRechts, &QAbstractButton::clicked, this,
            [this] { btnLinksRechtsClick(btnLinksRechts); });
    connect(btnHilfe, &QAbstractButton::clicked, this,
            [] { qdprint::intern::zeigeHilfe(300050004); });
    connect(btnRechtsEntfernen, &QAbstractButton::clicked, this, [this] { RechtsEntfernen(); });
    connect(btnWechseln, &QAbstractButton::clicked, this, [this] { PositionWechseln(); });
    connect(btnAuswahl, &QAbstractButton::clicked, this, [this] { DatenauswahlAusfuehren(); });
    connect(btnSuche, &QAbstractButton::clicked, this, [this] { Suche(); });
    connect(btnAlleAuswaehlen, &QAbstractButton::clicked, this, [this] { MarkiereAlle(); });
    connect(btnAuswahlAufheben, &QAbstractButton::clicked, this, [this] { AuswahlAufheben(); });
    connect(btnSpalten, &QAbstractButton::clicked, this, [this] { Spalten(); });
    connect(btnRechtsLeeren, &QAbstractButton::clicked, this, [this] { RechtsLeeren(); });
    connect(btnOK, &QAbstractButton::clicked, this, [this] {
        // On the page the print request is posted to the main form and nothing is saved or closed
        // here; without a main form the click has no effect.
        if (eingebettet) {
            if (Hauptform)
                qdplatform::postMessage(Hauptform, qdplatform::qdmsg::DruckeSeite);
        } else {
            // Leaving by OK hides the window without a close: the settings are kept here.
            SpeichereEinstellungen();
            setModalResult(mrOk);
        }
    });

    // Caption: own call, four blanks, the screen's name and the logbook.
    QString titel =
        LL.IstNichtLogbuch ? QStringLiteral("Auswahl Datensätze") : QStringLiteral("Auswahl QSO");
    // The first case that fits supplies the part in brackets. With program "Prog" and file
    // "log.db" the title ends in "    (Prog : log.db)"; with the file alone it ends in "
    // (log.db)"; with neither, nothing is added.
    const QString prog = LL.Logbuchprogramm.str();
    const QString datei = LL.ImportDatei.str();
    // an own data file by its name, never by its table's
    if (LL.DateiTyp == qdprojects::kDateiTypEigeneDaten && dbLabel)
        titel += QStringLiteral("    (") + dbLabel->DatenName() + QLatin1Char(')');
    else if (!prog.isEmpty())
        titel += QStringLiteral("    (") + prog + QStringLiteral(" : ") + datei + QLatin1Char(')');
    else if (!datei.isEmpty())
        titel += QStringLiteral("    (") + datei + QLatin1Char(')');
    const QString eigen = oSetups ? oSetups->GetGlobCall() : QString();
    setWindowTitle(eigen + QStringLiteral("    ") + titel);
}

void Tauswahlqso::baueListen()
{
    // The mark table comes first because both lists get a pointer to it below. It is emptied so
    // that each selection opens without marks from an earlier one.
    dbSelect = std::make_unique<TdbSelect>(eSelect, eTreiberSQLite);
    dbSelect->LeereTabelle(false);

    BrowLinks = new TqvBrow(PanelLinks);
    BrowLinks->setObjectName(QStringLiteral("BrowLinks"));
    static_cast<QVBoxLayout *>(PanelLinks->layout())->addWidget(BrowLinks, 1);
    BrowLinks->internselect = eInternSelectdbSelect;
    // After the log was read again the print list's copies take its present values.
    if (dbLabel)
        qdprint::DrucklisteAbgleichen(*dbLabel);
    // Opened after the print list has been aligned, as is dbQSOR below, so both lists start from
    // the updated copies.
    dbQSOL = std::make_unique<TdbQSO>(dbLabel, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    BrowCtrlLinks = std::make_unique<TDatenQSOBrowCtrl>(kBrowIdLinks, BrowLinks, false, dbLabel,
                                                        nullptr, GetSkalForm());

    BrowRechts = new TqvBrow(PanelRechts);
    BrowRechts->setObjectName(QStringLiteral("BrowRechts"));
    static_cast<QVBoxLayout *>(PanelRechts->layout())->addWidget(BrowRechts, 1);
    dbQSOR = std::make_unique<TdbQSO>(dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    BrowCtrlRechts = std::make_unique<TDatenQSOBrowCtrl>(kBrowIdRechts, BrowRechts, false, dbLabel,
                                                         nullptr, GetSkalForm());
    // The callbacks are attached before reinit hands the tables to the lists, so that a list
    // reading its rows there already finds them.
    verbindeListe(BrowLinks, BrowCtrlLinks.get(), true);
    verbindeListe(BrowRechts, BrowCtrlRechts.get(), false);
    // Both lists paint their marks from the one mark table.
    for (TqvBrow *b : {BrowLinks, BrowRechts})
        if (b->Browinternselect)
            b->Browinternselect->externdbselect = dbSelect.get();

    // Counters of the label row.
    // Written only when they changed, and only they: opening the selection writes nothing else.
    if (dbLabel) {
        const TLLogbuch LL = logEinstellungen(dbLabel);
        const int32_t qsos = dbQSOR->UsedRecs();
        // The log is counted from the table just for a standard logbook. For other data types the
        // stored number is carried over, so it can never be the reason for a write; a print list
        // of 10 against a stored 12 would be.
        const int32_t log = LL.DateiTyp == qdqso::kDateiTypStandard ? dbQSOL->UsedRecs()
                                                                     : int32_t{LL.LogbuchAnzahl};
        if (qsos != int32_t{LL.QSOAnzahl} || log != int32_t{LL.LogbuchAnzahl}) {
            dbLabel->setQSOAnzahl(qsos);
            dbLabel->setLogbuchAnzahl(log);
            dbLabel->SpeichereZaehler(dbLabel->getFlush(), eDBChangeStd, true, true);
        }
    }

    QString cap, anz;
    BrowCtrlLinks->reinit(kBrowIdLinks, cap, anz, eLbLog, eShowLog2, false, false, dbLabel,
                          dbQSOL.get(), true, 0, QString(), QString());
    BrowCtrlRechts->reinit(kBrowIdRechts, cap, anz, eLbQSO, eShowLog2, false, false, dbLabel,
                           dbQSOR.get(), true, 0, QString(), QString());

    const TLLogbuch LL = logEinstellungen(dbLabel);
    // Must precede the stored widths, because Anordnen requests an even split. Widths are restored
    // only for lists standing side by side and only when both are positive; clearing
    // teilerHalbieren then withdraws the request, so the first display does not overwrite them.
    Anordnen(LL.waagerecht != 0);
    if (!LL.waagerecht && LL.LinksWidth > 0 && LL.RechtsWidth > 0) {
        Teiler->setSizes({LL.LinksWidth, knopfPanel->sizeHint().width(), LL.RechtsWidth});
        teilerHalbieren = false;
    }
    if (!eingebettet) {
        // The maximized flag wins over stored coordinates. A single non-zero value among the four
        // is enough to count as a stored place; all zero means nothing was stored and the default
        // size applies.
        if (LL.maximized)
            setWindowState(Qt::WindowMaximized);
        else if (LL.MWidth_alt || LL.MHeight_alt || LL.MLeft_alt || LL.MTop_alt)
            // Kept as the frame's place (x(), y()) and the client's size, inside the desktop.
            TScreenSS::SetzeFensterOrt(
                this, TScreenSS::KorrekturFensterKoordinaten(
                          this, QRect(LL.MLeft_alt, LL.MTop_alt, LL.MWidth_alt, LL.MHeight_alt)));
        else
            resize(eigeneGroesse());
    }
    NurWennListe.clear();
    nichtWennListe.clear();
    // The question about already printed QSOs starts switched on for each window; UebernehmeQSO
    // switches it off if the user wants no more of them.
    Bereitsabfrage = true;
    // Tells showEvent that the lists can be positioned. A show event arriving earlier leaves
    // ersteAnzeige set, so the positioning is still to come.
    BrowInitOK = true;
    ZeigeZaehler();
}

void Tauswahlqso::verbindeListe(TqvBrow *b, TDatenQSOBrowCtrl *c, bool links)
{
    // These lambdas hold the controller as a raw pointer. They must be cleared before the
    // controller is freed, which PreFormDestroy does.
    b->OnBuildRow = [c](RowRec &r) { c->DoBrowBuildRow(r); };
    b->OnSetHeaderFooter = [c] { c->DoBrowSetHeaderFooter(); };
    b->OnInitSortList = [c] { c->DoBrowInitSortList(); };
    b->OnSuchFeld2KeyStr = [c] { return c->DoBrowSuchFeld2KeyStr(); };
    b->OnCalcFields = [c](TDatenFenster &d) { c->DoBrowCalcFields(d); };
    b->OnBrowColWidths = [this, links](int i) {
        const TLLogbuch LL = logEinstellungen(dbLabel);
        // Column numbers start at 1 and the arrays at 0: column 1 reads element 0, column 52
        // element 51. Numbers outside this range get width 0.
        if (i < 1 || i > 52)
            return 0;
        const int16_t w = links ? LL.LBSpalten_[i - 1] : LL.QSOSpalten_[i - 1];
        // The stored width is scaled by the font factor and rounded: 80 at a factor of 1.25 gives
        // 100. A factor of 0 or less counts as 1, so columns do not vanish.
        return int(std::lround(
            w * (fontFaktor(eFontFaktorWidth) > 0 ? fontFaktor(eFontFaktorWidth) : 1.0)));
    };
    if (links) {
        b->OnSortList2Key = [this](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
            return BrowLinksSortList2Key(i, l, h);
        };
        b->OnAddSelectRow = [this](int mode) { BrowLinksAddSelectRow(mode); };
        // A double click toggles the mark of the row; it does not copy the record.
        b->OnBrowDoppelKlick = [this] { BrowLinksAddSelectRow(kMarkeUmschalten); };
        b->OnProcessPostCommand = [this] { return BrowLinksPostCommand(); };
        // QSOs cannot be deleted from the logbook here.
        b->OnBefore_Loesch = [] { return false; };
    } else {
        b->OnSortList2Key = [this](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
            return BrowRechtsSortList2Key(i, l, h);
        };
        b->OnProcessPostCommand = [this] { return BrowRechtsPostCommand(); };
        // RechtsEntfernen does the deleting, with its own messages and counters. Returning false
        // keeps the list from deleting the row a second time.
        b->OnBefore_Loesch = [this] {
            RechtsEntfernen();
            return false;
        };
        // The source of a drag may be the left list itself or a widget inside it; a drag from
        // elsewhere is refused.
        b->SetOnDragOver([this](QObject *, QObject *quelle, int, int, bool &annehmen) {
            annehmen = quelle && (quelle == BrowLinks ||
                                  BrowLinks->isAncestorOf(qobject_cast<QWidget *>(quelle)));
        });
        // With a null sender UebernehmeQSO uses the record dbQSOL already stands on and the left
        // list does not step down.
        b->SetOnDragDrop([this](QObject *, QObject *, int, int) { btnLinksRechtsClick(nullptr); });
    }
}

TqvForm *Tauswahlqso::GetSkalForm()
{
    // The main form decides if there is one, then a parent that is itself a TqvForm; otherwise
    // this window is its own reference for scaling.
    if (Hauptform)
        return Hauptform->GetSkalForm();
    if (auto *f = qobject_cast<TqvForm *>(parentWidget()))
        return f;
    return this;
}

// ---- counters

int Tauswahlqso::anzahlMarkiert()
{
    // A table that is not open counts as 0 here and in the two methods below, so the counters can
    // be shown at any stage.
    return dbSelect ? dbSelect->UsedRecs() : 0;
}

int Tauswahlqso::anzahlDruckliste()
{
    return dbQSOR ? dbQSOR->UsedRecs() : 0;
}

int Tauswahlqso::anzahlLogbuch()
{
    return dbQSOL ? dbQSOL->UsedRecs() : 0;
}

void Tauswahlqso::ZeigeZaehler()
{
    lAnzahlLinks->setText(QString::number(anzahlLogbuch()));
    lMarkiert->setText(QString::number(anzahlMarkiert()));
    lAnzahlRechts->setText(QString::number(anzahlDruckliste()));
    setzeKnopfZustand();
}

void Tauswahlqso::setzeKnopfZustand()
{
    // Each button is usable whenever its list has something to act on, wherever the focus is.
    btnLinksRechts->setEnabled(dbQSOL && dbQSOR && anzahlLogbuch() > 0);
    btnRechtsEntfernen->setEnabled(dbQSOR && anzahlDruckliste() > 0);
}

void Tauswahlqso::RechtsNeuPositionieren()
{
    if (!BrowRechts || !dbQSOR)
        return;
    // Goes to the record dbQSOR last worked on, which after a copy is the new entry. A number of 0
    // names no record, and the list then goes to its end.
    const int ref = dbQSOR->getWorkRefNr();
    BrowRechts->SetAndUpdateBrowser(ref, ref > 0 ? eBrowRefExakt : eBrowRefLetzte, true);
}

// ---- moving

void Tauswahlqso::btnLinksRechtsClick(QObject *sender)
{
    // One move, one message: the table layer's messages name the cause in it.
    qddata::DbMeldungenHalten sammler;
    // Counts the failed copies of this one move; UebernehmeQSO raises it and MeldeFehlgeschlagene
    // reads it at the end.
    FehlgeschlageneKopien = 0;
    const int n = anzahlMarkiert();
    // Marks take precedence over the current row: as soon as one record is marked, the move
    // concerns the marked ones. A No leaves both the print list and the marks untouched.
    if (n > 0) {
        if (!oMessages().qvJaNeinFrage(
                QString(), QString(),
                n == 1 ? QStringLiteral("1 selektierten Datensatz übernehmen?")
                       : QString::number(n) + QStringLiteral(" selektierte Datensätze übernehmen?"),
                true))
            return;
        // A failed batch has already shown its own message. Resetting the counter keeps
        // MeldeFehlgeschlagene from reporting the same copies again.
        if (!UebernehmeMarkierte())
            // Nothing moved and it was told: the marks stay for another try.
            FehlgeschlageneKopien = 0;
    } else {
        // The suggestion list is asked first; the plain copy follows when it reports that it has
        // not dealt with the record.
        if (!qdprint::UebernehmeMitVorschlag(*this, sender, ToSetups::VX7Schalter))
            UebernehmeQSO(sender);
        // During a criteria run the right list is positioned by FortschrittAuswahl instead.
        if (!SperreBrowRechtsUpdate)
            RechtsNeuPositionieren();
    }
    MeldeFehlgeschlagene(sammler);
}

bool Tauswahlqso::UebernehmeMarkierte()
{
    // The table layer's messages are held back: a failed move is told once.
    qddata::DbMeldungenHalten sammler;
    // All three tables are cached before the first copy, so that EndCache can later keep or drop
    // the whole batch.
    dbSelect->StartCache(true);
    dbQSOL->StartCache(false);
    dbQSOR->StartCache(false);
    bool kopiert = true;
    try {
        // The walk over the marks is finished before the first copy, so nothing a copy sets off
        // can move the mark table's position in mid-walk.
        std::vector<int32_t> refs;
        for (bool ok = dbSelect->Erste(1, eDBLimitAll); ok; ok = dbSelect->Naechste(false, true))
            refs.push_back(dbSelect->Ref());
        // reloadRef puts dbQSOL on the marked record, which is what the null sender relies on. A
        // reference that no longer loads is passed over.
        for (const int32_t ref : refs)
            if (dbQSOL->reloadRef(ref) &&
                !qdprint::UebernehmeMitVorschlag(*this, nullptr, ToSetups::VX7Schalter))
                UebernehmeQSO(nullptr);
    } catch (const std::exception &) {
        kopiert = false;
    }
    // All marked QSOs or none: a failed copy discards the batch and the marks stay.
    kopiert = kopiert && FehlgeschlageneKopien == 0;
    // EndCache stands to the left of && so that it runs for dbQSOL even if dbQSOR failed. The
    // marks are emptied only after both have succeeded. When a copy failed, all three calls
    // receive false: the new entries are dropped and the marks stay.
    bool ok = dbQSOR->EndCache(kopiert);
    ok = dbQSOL->EndCache(kopiert) && ok;
    ok = ok && dbSelect->LeereTabelle(false);
    ok = dbSelect->EndCache(ok) && ok;
    if (!ok)
        // The print list is read anew: the copies noted during the batch are gone.
        drucklisteStand = -1;
    // The counters and lists show what is stored; after a failure their writes fail alike.
    ZeigeZaehler();
    RechtsNeuPositionieren();
    if (BrowLinks)
        BrowLinks->InvalidateBrowserScreen(true);
    if (ok) {
        // A successful batch may still have collected messages. They are passed on, and the
        // collector in btnLinksRechtsClick is still open around this call.
        sammler.weitergeben();
        return true;
    }
    const QString grund = sammler.grund().isEmpty() ? sammler.ursache() : sammler.grund();
    sammler.verwerfen();
    oMessages().qvFehler(
        Sprachtext(QStringLiteral("Die markierten QSOs konnten nicht in die Liste der "
                                  "auszudruckenden Einträge übernommen werden; die Liste bleibt, "
                                  "wie sie war, und die Markierungen bleiben erhalten.")) +
        (grund.isEmpty() ? QString() : QStringLiteral(" (") + grund + QLatin1Char(')')));
    return false;
}

qdprint::UebernahmeErgebnis Tauswahlqso::UebernehmeQSO(QObject *sender)
{
    using qdprint::UebernahmeErgebnis;
    if (!dbLabel || !dbQSOL || !dbQSOR)
        return UebernahmeErgebnis::Nichts;
    // With a sender the left list's current row is loaded; an empty list ends here. Without one
    // the caller must already have put dbQSOL on the record to copy.
    if (sender) {
        int ref = 0;
        if (!BrowLinks || !BrowLinks->GetRef(ref) || !dbQSOL->reloadRef(ref))
            return UebernahmeErgebnis::Nichts;
    }
    // A QSO stands in the print list once.
    if (ImDruckliste())
        return UebernahmeErgebnis::Doppelt;
    // the call and date as this log holds them (an own data file by its bound fields)
    const TGedrucktWerte werte = TPrintedFkt::GedrucktWerte(dbLabel, *dbQSOL);
    const QString callDatum =
        QStringLiteral(" (") + werte.call + QLatin1Char('/') + werte.datum + QStringLiteral("). ");
    // ImDruckliste has already ruled out this very record, so a twin is another log record with
    // the same identity. The already-printed question is then not asked as well: one record gets
    // one of the two, not both.
    if (ZwillingInDruckliste()) {
        // the log holds the QSO twice: one question, No keeps the one copy
        if (!oMessages().qvJaNeinFrage(
                QString(), QString(),
                QStringLiteral("Ein QSO mit gleichem Rufzeichen, Datum, Uhrzeit, Band und Mode "
                               "steht bereits in der Druckliste") +
                    callDatum + QStringLiteral("Trotzdem übernehmen?"),
                false))
            return UebernahmeErgebnis::Uebersprungen;
    } else if (Bereitsabfrage && oPrintedFkt &&
               oPrintedFkt->Bereitsgedruckt(dbLabel, dbQSOL.get())) {
        const QString frage =
            QStringLiteral("Für dieses Rufzeichen/Mode/Band wurde bereits ein Label gedruckt") +
            callDatum + QStringLiteral("Trotzdem drucken?");
        if (!oMessages().qvJaNeinFrage(QString(), QString(), frage, true))
            return UebernahmeErgebnis::Uebersprungen;
        // Asked only after the user chose to print anyway. Yes switches the check off for as long
        // as this window lives.
        if (oMessages().qvJaNeinFrage(QString(), QString(),
                                      QStringLiteral("Test auf bereits gedruckte QSO abbrechen?"),
                                      true))
            Bereitsabfrage = false;
    }
    // Must be read before the copy, which changes the record count. If the remembered sets matched
    // the list, say 40 and 40, the new entry is added to them and the mark becomes 41; otherwise
    // the next leseDruckliste reads everything again.
    const bool gezaehlt = drucklisteStand == dbQSOR->UsedRecs();
    // A failure is just counted here, so that a run of many records ends in one message instead of
    // one box for each.
    if (!qdprint::auswahlQSODienste().Kopiere(*dbQSOR, *dbQSOL)) {
        ++FehlgeschlageneKopien;
        return UebernahmeErgebnis::Fehler;
    }
    // A standard logbook needs no sets, because ImDruckliste looks its numbers up in the table
    // itself.
    if (gezaehlt && logEinstellungen(dbLabel).DateiTyp != qdqso::kDateiTypStandard) {
        merkeDruckliste(dbQSOL->getAutore(), qdprint::QSOIdentitaet(*dbQSOL));
        drucklisteStand = dbQSOR->UsedRecs();
    }
    // In a criteria run the counter and the buttons are brought up to date once, by the cleanup at
    // its end.
    if (!SperreBrowRechtsUpdate) {
        lAnzahlRechts->setText(QString::number(anzahlDruckliste()));
        setzeKnopfZustand();
    }
    // Only a click on the button steps down, so repeated clicks copy one row after another.
    if (sender && sender == btnLinksRechts && BrowLinks)
        BrowLinks->lwLineDown();
    return UebernahmeErgebnis::Uebernommen;
}

bool Tauswahlqso::ImDruckliste()
{
    // Print-list copies of a standard logbook keep the logbook's record numbers; every other
    // copy names its logbook QSO, or is known by the QSO's call, date, time, band and mode.
    if (logEinstellungen(dbLabel).DateiTyp == qdqso::kDateiTypStandard)
        return dbQSOR->FindeNr(dbQSOL->getAutore());
    leseDruckliste();
    // A copy with log number 17 matches record 17 by number. A copy without a number matches by
    // identity instead. Neither 0 nor an empty identity matches anything, so incomplete records
    // are not taken for duplicates.
    const int32_t nr = dbQSOL->getAutore();
    const QString id = qdprint::QSOIdentitaet(*dbQSOL);
    return (nr != 0 && drucklisteNr.contains(nr)) || (!id.isEmpty() && drucklisteId.contains(id));
}

bool Tauswahlqso::ZwillingInDruckliste()
{
    if (logEinstellungen(dbLabel).DateiTyp == qdqso::kDateiTypStandard)
        return false;
    leseDruckliste();
    const QString id = qdprint::QSOIdentitaet(*dbQSOL);
    // Looks in the set of all identities, numbered copies included. If record 17 is in the list
    // and record 18 has the same call, date, time, band and mode, ImDruckliste says no for 18 and
    // this says yes, which leads to the question.
    return !id.isEmpty() && drucklisteIdAlle.contains(id);
}

void Tauswahlqso::leseDruckliste()
{
    // The record count serves as the sign of change: an equal count means the sets are still
    // valid. Code that can leave them wrong at an unchanged count must set drucklisteStand to -1,
    // as UebernehmeMarkierte does after a failed batch.
    const int stand = dbQSOR->UsedRecs();
    if (stand == drucklisteStand)
        return;
    drucklisteNr.clear();
    drucklisteId.clear();
    drucklisteIdAlle.clear();
    // The walk moves the position of dbQSOR alone; dbQSOL stays on the record about to be copied.
    if (stand > 0)
        for (bool ok = dbQSOR->Erste(1, eDBLimitAll); ok; ok = dbQSOR->Naechste(false, true))
            merkeDruckliste(dbQSOR->getRecVx3().LogNr, qdprint::QSOIdentitaet(*dbQSOR));
    drucklisteStand = stand;
}

void Tauswahlqso::merkeDruckliste(int32_t logNr, const QString &id)
{
    // A copy that names its logbook QSO is known by the number alone: another QSO of equal
    // identity (a log without times) is a QSO of its own.
    if (logNr != 0)
        drucklisteNr.insert(logNr);
    else if (!id.isEmpty())
        drucklisteId.insert(id);
    // Numbered copies go in here too, unlike in drucklisteId; without them ZwillingInDruckliste
    // would miss a second log record of equal identity.
    if (!id.isEmpty())
        drucklisteIdAlle.insert(id);
}

void Tauswahlqso::MeldeFehlgeschlagene(qddata::DbMeldungenHalten &sammler)
{
    if (FehlgeschlageneKopien <= 0) {
        // nothing failed to be stored: what else went wrong is told as it came, once
        sammler.ersteWeitergeben();
        return;
    }
    const QString was =
        FehlgeschlageneKopien == 1
            ? QStringLiteral("Ein QSO konnte nicht in die Liste der auszudruckenden Einträge "
                             "übernommen werden")
            : QString::number(FehlgeschlageneKopien) +
                  QStringLiteral(" QSOs konnten nicht in die Liste der auszudruckenden Einträge "
                                 "übernommen werden");
    // If the table layer held back no message, the count is still reported, just without a cause,
    // so a failed copy does not pass in silence.
    if (!auswahlMeldeMitGrund(sammler, was))
        oMessages().qvFehler(was + QLatin1Char('.'));
}

void Tauswahlqso::RechtsEntfernen()
{
    if (!BrowRechts || !dbQSOR)
        return;
    // An empty list yields no reference, and a row whose record cannot be loaded is not deleted;
    // in both cases nothing happens.
    int ref = 0;
    if (!BrowRechts->GetRef(ref) || !dbQSOR->reloadRef(ref))
        return;
    qddata::DbMeldungenHalten sammler;
    dbQSOR->Loesche();
    // Counters and list are refreshed whether or not the deletion worked, so they show what the
    // table really holds when the message appears.
    ZeigeZaehler();
    BrowRechts->RefreshBrow();
    auswahlMeldeMitGrund(sammler, QStringLiteral("Der Eintrag konnte nicht aus der Liste der "
                                                 "auszudruckenden Einträge entfernt werden"));
}

void Tauswahlqso::RechtsLeeren()
{
    if (!dbLabel || !dbQSOR)
        return;
    if (oMessages().qvJaNeinFrage(QString(), QStringLiteral("Sicherheitsabfrage"),
                                  QStringLiteral("Alle ausgewählten Datensätze löschen ?"),
                                  false)) {
        // Collecting starts after the question has been answered, so it covers just the emptying
        // and what follows from it.
        qddata::DbMeldungenHalten sammler;
        dbQSOR->LeereTabelle(false);
        ZeigeZaehler();
        if (BrowRechts)
            BrowRechts->SetAndUpdateBrowser(0, eBrowRefErste, true);
        auswahlMeldeMitGrund(sammler, QStringLiteral("Die Liste der auszudruckenden Einträge "
                                                     "konnte nicht geleert werden"));
    }
}

// ---- marks

void Tauswahlqso::BrowLinksAddSelectRow(int mode)
{
    if (!BrowLinks || !dbSelect || !dbQSOL)
        return;
    if (BrowLinks->Browinternselect)
        BrowLinks->Browinternselect->AddSelectRow_dbSelect(dbSelect.get(), dbQSOL.get(), mode,
                                                           true);
    // The number is read back from the table instead of being counted up or down, so it also holds
    // when a mark was removed or could not be stored.
    lMarkiert->setText(QString::number(anzahlMarkiert()));
}

bool Tauswahlqso::BrowLinksPostCommand()
{
    switch (BrowLinks->GetLastCommand()) {
    // Insert toggles the mark and steps down, so holding the key marks a run of rows.
    case kBefehlEinfg:
        BrowLinksAddSelectRow(kMarkeUmschalten);
        BrowLinks->lwLineDown();
        return true;
    // The row is loaded here because btnLinksRechtsClick is called without a sender and would
    // otherwise work on whatever record dbQSOL last held.
    case kBefehlEnter: {
        int ref = 0;
        if (BrowLinks->GetRef(ref) && dbQSOL->reloadRef(ref))
            btnLinksRechtsClick(nullptr);
        return true;
    }
    // Reported as handled although nothing is done: the Delete key has no effect on the log.
    case kBefehlEntf:
        return true;
    default:
        return false;
    }
}

bool Tauswahlqso::BrowRechtsPostCommand()
{
    if (BrowRechts->GetLastCommand() == kBefehlEntf) {
        RechtsEntfernen();
        return true;
    }
    return false;
}

void Tauswahlqso::setzeWalkKnoepfe(bool laeuft)
{
    // Both buttons change, because the click handler of either one stops whichever walk is
    // running.
    btnAuswahl->setText(laeuft ? QStringLiteral("Stop") : QStringLiteral("QSO-|Auswahl"));
    btnAlleAuswaehlen->setText(laeuft ? QStringLiteral("Stop") : QStringLiteral("alle|auswählen"));
    passeKnopfAn(btnAuswahl);
    passeKnopfAn(btnAlleAuswaehlen);
}

void Tauswahlqso::passeKnopfAn(TqvBitBtn *b)
{
    // A "|" breaks the caption into two lines; every line keeps its whole width.
    const QFontMetrics fm(b->font());
    QString t = b->text();
    // The ampersand marks the shortcut letter and takes up no room, so it must not count towards
    // the width.
    t.remove(QLatin1Char('&'));
    int breite = 0;
    const QStringList zeilen = t.split(QLatin1Char('|'));
    for (const QString &z : zeilen)
        breite = std::max(breite, fm.horizontalAdvance(z));
    const int hoehe = int(zeilen.size()) * fm.lineSpacing();
    // Two lines at a line spacing of 16 need 2 * 16 + 12 = 44 pixels; a single line would need 28
    // and is raised to 30. The minimum width never shrinks, so changing to "Stop" and back does
    // not make the button row jump.
    b->setMinimumSize(std::max(b->minimumWidth(), breite + 24), std::max(30, hoehe + 12));
}

void Tauswahlqso::MarkiereAlle()
{
    // Reached when the button is pressed while the walk below lets events through. It just leaves
    // the request; the running call sees it, ends its loop and does the cleanup.
    if (InFilter) {
        StopFilter = true;
        return;
    }
    if (!dbSelect || !dbQSOL)
        return;
    InFilter = true;
    StopFilter = false;
    setzeWalkKnoepfe(true);
    // One run, one message that says what was not stored.
    qddata::DbMeldungenHalten sammler;
    dbSelect->StartCache(true);
    try {
        // Earlier marks are replaced, not added to; the emptying lies within the cache, together
        // with the new marks.
        dbSelect->LeereTabelle(false);
        // The walk follows the left list's current sort key; a key number below 1 is raised to 1.
        const int key = BrowLinks ? std::max(1, BrowLinks->GetCurrentKeyNr()) : 1;
        int n = 0;
        for (bool ok = dbQSOL->Erste(key, eDBLimitAll); ok && !StopFilter;
             ok = dbQSOL->Naechste(false, true)) {
            // The one record buffer is reused for each mark, so it is cleared before the new
            // reference is set.
            dbSelect->Clear();
            dbSelect->SetRef(dbQSOL->getWorkRefNr());
            dbSelect->Add(eDBAddFast);
            qdprint::auswahlQSODienste().Nachrichten();
            // A provisional number on every tenth record; the stored count replaces it after the
            // walk.
            if (++n % 10 == 0)
                lMarkiert->setText(QString::number(n));
        }
    } catch (const std::exception &) {
    }
    // Called with true also after Stop or an exception, so the marks set up to that point are
    // kept.
    dbSelect->EndCache(true);
    lMarkiert->setText(QString::number(anzahlMarkiert()));
    if (BrowLinks)
        BrowLinks->InvalidateBrowserScreen(true);
    InFilter = false;
    setzeWalkKnoepfe(false);
    auswahlMeldeMitGrund(sammler, QStringLiteral("Die QSOs konnten nicht markiert werden"));
}

void Tauswahlqso::AuswahlAufheben()
{
    // One failure, one message: what follows from it is not told again.
    qddata::DbMeldungenHalten sammler;
    // After a failed write the marks stay, and so does their count.
    if (!dbSelect || dbSelect->LeereTabelle(false))
        lMarkiert->setText(QStringLiteral("0"));
    // The rows carry the marks in their painting, so the list has to be redrawn even though its
    // data did not change.
    if (BrowLinks)
        BrowLinks->InvalidateBrowserScreen(true);
    auswahlMeldeMitGrund(sammler, QStringLiteral("Die Markierungen konnten nicht aufgehoben "
                                                 "werden"));
}

// ---- criteria run

bool Tauswahlqso::logbuchVerfuegbar()
{
    TdbTreiber *t = dbQSOL ? dbQSOL->getDB() : nullptr;
    if (!t || !t->SqLiteTreiber)
        return false;
    // An open connection does not prove that its file is still there, so the file is looked up. A
    // database in memory has no file and counts as available.
    const QString datei = t->SqLiteTreiber->getConnection()->database();
    return datei == QLatin1String(":memory:") || QFileInfo::exists(datei);
}

void Tauswahlqso::DatenauswahlAusfuehren()
{
    if (InFilter) {
        StopFilter = true;
        return;
    }
    if (!dbLabel || !dbQSOL || !dbQSOR)
        return;
    setzeWalkKnoepfe(true);
    // Set before the options dialog opens. From here on each way out has to call aufraeumen, or
    // the next press of the button would be taken for Stop and no run would start.
    InFilter = true;
    StopFilter = false;
    FehlgeschlageneKopien = 0;
    qddata::DbMeldungenHalten sammler;
    bool angehaengt = false;
    auto aufraeumen = [&] {
        // The flag limits this step to a prepared copy and to one time. That makes a second call
        // harmless, as when RechtsNeuPositionieren throws after the cleanup and the catch block
        // calls it again.
        if (angehaengt) {
            dbQSOR->NachbereitungCopyAddSQL(dbQSOL.get());
            angehaengt = false;
        }
        SperreBrowRechtsUpdate = false;
        ZeigeZaehler();
        Fortschritt->hide();
        InFilter = false;
        setzeWalkKnoepfe(false);
    };
    try {
        TAuswahlQSOOptionenCtrl ctrl(this, dbLabel, true);
        // The inner scope makes the page active again as soon as the dialog closes, before any
        // cleanup or message box.
        const bool ausgefuehrt = [&] {
            const SeiteInaktiv inaktiv(this);
            return ctrl.Execute() == 1;
        }();
        if (!ausgefuehrt) {
            aufraeumen();
            return;
        }
        // The criteria are read only after the dialog was confirmed; cancelling leaves the two
        // lists from the previous run as they were.
        oAuswahlQSOOptionenFkt().AufbauListeAusSetup(NurWennListe, nichtWennListe);
        if (!logbuchVerfuegbar()) {
            // Cleanup comes before the message box, so the page does not show a running walk while
            // the box waits for an answer.
            aufraeumen();
            oMessages().qvFehler(QStringLiteral("Die Logbuchdatei des Labels ist nicht "
                                                "verfügbar. Es wurden keine QSOs übernommen."));
            return;
        }
        dbQSOR->VorbereitungCopyAddSQL(dbQSOL.get());
        // CopyVorbereitet is the only sign whether the preparation worked; copying starts, and the
        // follow-up step is due, only if it is set.
        angehaengt = dbQSOR->CopyVorbereitet;
        if (!angehaengt) {
            aufraeumen();
            oMessages().qvFehler(QStringLiteral("Die Logbuchdatei des Labels kann nicht "
                                                "geöffnet werden (möglicherweise von einem "
                                                "anderen Programm gesperrt). Es wurden keine "
                                                "QSOs übernommen."));
            return;
        }
        FortschrittAuswahl(kFortschrittStart, anzahlLogbuch());

        // These hold pointers into NurWennListe and nichtWennListe, so neither list may be changed
        // while they are in use.
        TPHListe nur, nicht;
        for (const PHListE &e : NurWennListe)
            nur.push_back(&e);
        for (const PHListE &e : nichtWennListe)
            nicht.push_back(&e);
        // The SQL merely narrows the walk: PruefeUndUebernimm tests each record again with all
        // conditions. An only-if row that SQL cannot express may therefore be missing here; it
        // lets more records through to that test but loses none.
        const QString sqlNur = BedingungenZuSQL(dbLabel, nur).trimmed();
        // A not-if row that SQL cannot test would make the negated rest exclude too much: the
        // not-if rows then stay with the full test of each QSO.
        bool nichtVollstaendig = true;
        // Each active row is translated alone to see whether it yields SQL. Suppose A and B must
        // both hold to exclude a QSO and B gives none: NOT (A) would then also drop the QSOs that
        // meet A alone.
        for (const PHListE *e : nicht)
            if (e->opNr != kOpInaktiv && BedingungenZuSQL(dbLabel, TPHListe{e}).trimmed().isEmpty())
                nichtVollstaendig = false;
        QString sqlNicht =
            nichtVollstaendig ? BedingungenZuSQL(dbLabel, nicht).trimmed() : QString();
        if (!sqlNicht.isEmpty())
            sqlNicht = QStringLiteral(" NOT (") + sqlNicht + QLatin1Char(')');
        // With both parts present the result is the only-if text, AND, and the negated text. With
        // one part it stands alone, and with neither the text is empty and sets no condition on
        // the walk.
        QString where;
        if (!sqlNur.isEmpty() && !sqlNicht.isEmpty())
            where = sqlNur + QStringLiteral(" AND ") + sqlNicht;
        else
            where = sqlNur.isEmpty() ? sqlNicht : sqlNur;
        where = achtBit(where);

        // The log is read in the order the left list shows, so the records are also copied in that
        // order.
        const int key = BrowLinks ? std::max(1, BrowLinks->GetCurrentKeyNr()) : 1;
        bool ok = dbQSOL->Erste(key, eDBLimitAll, where);
        // From here until aufraeumen, UebernehmeQSO leaves the counter and the buttons alone,
        // which spares updates for each copied record.
        SperreBrowRechtsUpdate = true;
        int n = 0;
        while (ok && !StopFilter) {
            FortschrittAuswahl(kFortschrittSchritt, ++n);
            PruefeUndUebernimm();
            // Stop can be requested in the progress call or while a question is open. The record
            // in hand is still finished, and the next one is not read.
            if (StopFilter)
                break;
            ok = dbQSOL->Naechste(false, true);
        }
        FortschrittAuswahl(kFortschrittEnde, n);
        // The cleanup completes the prepared copy and lifts the update lock before the right list
        // moves to the last copied entry.
        aufraeumen();
        RechtsNeuPositionieren();
    } catch (const std::exception &) {
        aufraeumen();
    }
    // Reached after a full run, a stop and an exception alike. Unlike the marked batch, this run
    // keeps the copies that succeeded and reports the number that failed.
    MeldeFehlgeschlagene(sammler);
}

void Tauswahlqso::PruefeUndUebernimm()
{
    TPHListe nur, nicht;
    bool nichtAktiv = false;
    for (const PHListE &e : NurWennListe)
        nur.push_back(&e);
    for (const PHListE &e : nichtWennListe) {
        nicht.push_back(&e);
        // Remembers whether at least one not-if row is active. Without one the exclusion test is
        // skipped, so a list of inactive rows excludes nothing.
        nichtAktiv = nichtAktiv || e.opNr != kOpInaktiv;
    }
    if (!NurNichtWennErfuellt(dbLabel, *dbQSOL, nullptr, nullptr, nur, true))
        return;
    if (nichtAktiv && NurNichtWennErfuellt(dbLabel, *dbQSOL, nullptr, nullptr, nicht, true))
        return;
    // The QSO itself: marks set meanwhile stay untouched.
    UebernehmeQSO(nullptr);
}

void Tauswahlqso::FortschrittAuswahl(int modus, int wert)
{
    if (modus == kFortschrittStart) {
        // The upper end is at least 1, because a QProgressBar with the range 0 to 0 shows a busy
        // animation instead of a value.
        Fortschritt->setRange(0, std::max(1, wert));
        Fortschritt->setValue(0);
        Fortschritt->show();
        return;
    }
    // The end mode changes nothing here; the bar is hidden by the cleanup of the run.
    if (modus != kFortschrittSchritt)
        return;
    // In a run of 250 records the bar moves at 100 and 200 and the right list at 200. Events are
    // let through at the same steps of 100, so a press on Stop may wait for up to that many
    // records.
    if (wert % 200 == 0)
        RechtsNeuPositionieren();
    if (wert % 100 == 0) {
        Fortschritt->setValue(wert);
        qdprint::auswahlQSODienste().Nachrichten();
    }
}

// ---- search, columns, arrangement

void Tauswahlqso::Suche()
{
    if (BrowCtrlLinks) {
        const SeiteInaktiv inaktiv(this);
        oLogFkt().ZeigeSuche(BrowCtrlLinks.get(), dbLabel, eShowLog2);
    }
}

void Tauswahlqso::Spalten()
{
    try {
        // Lives inside the try block, so the page is active again before the columns are set up,
        // also when the dialog throws.
        const SeiteInaktiv inaktiv(this);
        TAuswahlQSOListensetupCtrl ctrl(qApp->activeWindow(), dbLabel);
        ctrl.Execute();
    } catch (const std::exception &) {
    }
    for (auto *c : {BrowCtrlLinks.get(), BrowCtrlRechts.get()})
        if (c) {
            // Cleared first so that the header call does not take the columns for already set up
            // and keep the old ones. This is done after a cancelled dialog as well.
            c->spalteninitialisiert = false;
            c->DoBrowSetHeaderFooter();
        }
    if (BrowLinks)
        BrowLinks->SetAndUpdateBrowser(0, eBrowRefLetzte, true);
    RechtsNeuPositionieren();
}

void Tauswahlqso::Anordnen(bool waagerecht)
{
    // The flag describes the dividing line, not the lists: when it is set the lists stand one
    // above the other, which Qt calls a vertical splitter.
    Teiler->setOrientation(waagerecht ? Qt::Vertical : Qt::Horizontal);
    // Side by side the buttons stand in a column, stacked in a row.
    if (auto *l = qobject_cast<QBoxLayout *>(knopfPanel->layout())) {
        l->setDirection(waagerecht ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        l->setContentsMargins(waagerecht ? 0 : 4, waagerecht ? 2 : 0, waagerecht ? 0 : 4,
                              waagerecht ? 2 : 0);
    }
    // Requests a new even split, since sizes measured along the old direction mean nothing along
    // the new one. While the splitter is hidden pFormResize returns early and the request waits
    // for the first display.
    teilerHalbieren = true;
    pFormResize();
    const QString wort = waagerecht ? QStringLiteral("untere") : QStringLiteral("rechte");
    btnLinksRechts->setToolTip(QStringLiteral("aktuellen Eintrag in ") + wort +
                               QStringLiteral(" Liste kopieren"));
    btnRechtsEntfernen->setToolTip(
        QStringLiteral("Eintrag aus ") +
        (waagerecht ? QStringLiteral("unterer") : QStringLiteral("rechter")) +
        QStringLiteral(" Liste löschen"));
}

void Tauswahlqso::PositionWechseln()
{
    if (!dbLabel)
        return;
    TLLogbuch LL = logEinstellungen(dbLabel);
    // The flag is stored as 0 or 255; readers test it for non-zero.
    LL.waagerecht = LL.waagerecht ? 0 : 255;
    // LL is a copy, so it has to be put back into the label before Change stores the label's row.
    dbLabel->setLL(LL);
    dbLabel->Change(eDBChangeStd);
    Anordnen(LL.waagerecht != 0);
}

// ---- settings and teardown

void Tauswahlqso::SpeichereEinstellungen()
{
    if (!dbLabel)
        return;
    // Both controllers write their columns to the label before the settings are read below. In the
    // other order setLL would put the old column widths back over the new ones.
    if (BrowCtrlLinks)
        BrowCtrlLinks->SchreibeSpalten();
    if (BrowCtrlRechts)
        BrowCtrlRechts->SchreibeSpalten();
    TLLogbuch LL = logEinstellungen(dbLabel);
    if (BrowLinks)
        LL.LBAktSchluessel = uint8_t(BrowLinks->GetCurrentKeyNr());
    if (BrowRechts)
        LL.QSOAktSchluessel = uint8_t(BrowRechts->GetCurrentKeyNr());
    // As a page it has no window place of its own, so the values stored by the stand-alone window
    // are left alone.
    if (!eingebettet) {
        LL.maximized = isMaximized() ? 255 : 0;
        LL.MHeight_alt = int16_t(height());
        LL.MWidth_alt = int16_t(width());
        LL.MTop_alt = int16_t(y());
        LL.MLeft_alt = int16_t(x());
    }
    // Widths are kept only for lists side by side, since stacked lists would deliver heights.
    // Element 1 is the button strip and is not stored.
    if (!LL.waagerecht && Teiler && Teiler->sizes().size() == 3) {
        LL.LinksWidth = int16_t(Teiler->sizes()[0]);
        LL.RechtsWidth = int16_t(Teiler->sizes()[2]);
    }
    dbLabel->setLL(LL);
    // The counts are stored also while the row holds a change the user has not finished.
    dbLabel->SpeichereZaehler(dbLabel->getFlush(), eDBChangeStd, true, true);
    dbLabel->Change(eDBChangeStd);
}

void Tauswahlqso::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    pFormResize();
}

void Tauswahlqso::showEvent(QShowEvent *e)
{
    TqvForm::showEvent(e);
    pFormResize();
    // Once placed and shown (in its own window or on the main window's page), both lists
    // open on their last entry.
    if (ersteAnzeige && BrowInitOK) {
        // Cleared before the call, so that hiding and showing the window again does not throw the
        // user back to the last entry.
        ersteAnzeige = false;
        DoOnFormshow();
    }
}

void Tauswahlqso::pFormResize()
{
    // Only a shown splitter has its real size.
    if (!Teiler || !knopfPanel || !Teiler->isVisible())
        return;
    // Finishes pending layout work first; otherwise the splitter would be measured at its previous
    // size.
    if (auto *l = PForm ? PForm->layout() : nullptr)
        l->activate();
    // The lists share what the buttons leave: half each unless they fill it exactly.
    const bool waagerecht = Teiler->orientation() == Qt::Vertical;
    const int gesamt =
        (waagerecht ? Teiler->height() : Teiler->width()) - 2 * Teiler->handleWidth();
    const QSize k = knopfPanel->sizeHint();
    const int knopf = waagerecht ? k.height() : k.width();
    // If the three parts already fill the space and no new split was requested, they stay, which
    // preserves a position the user dragged. The space must also exceed the button strip, or there
    // is nothing to share.
    const QList<int> g = Teiler->sizes();
    if (gesamt <= knopf || g.size() != 3 || (!teilerHalbieren && g[0] + g[1] + g[2] == gesamt))
        return;
    teilerHalbieren = false;
    // With 1001 pixels and a strip of 44 the left list gets 957 / 2 = 478 and the right one the
    // remaining 479, so the three parts add up exactly and the next call finds nothing to do.
    const int halb = (gesamt - knopf) / 2;
    Teiler->setSizes({halb, knopf, gesamt - knopf - halb});
}

void Tauswahlqso::closeEvent(QCloseEvent *e)
{
    // Serves the ways out through a close event; the OK button saves in its own handler.
    SpeichereEinstellungen();
    TqvForm::closeEvent(e);
}

void Tauswahlqso::DoOnFormshow()
{
    pFormResize();
    if (BrowLinks)
        BrowLinks->SetAndUpdateBrowser(0, eBrowRefLetzte, true);
    if (BrowRechts)
        BrowRechts->SetAndUpdateBrowser(0, eBrowRefLetzte, true);
}

void Tauswahlqso::PreFormDestroy()
{
    if (aktuelleAuswahl() == this)
        aktuelleAuswahl() = nullptr;
    // Both lists store their columns with the label: a failing disk is told once.
    qddata::DbMeldungenHalten meldungen;
    // The panels outlive this call as child widgets: they must not reach the freed objects.
    for (TqvBrow *b : {BrowLinks, BrowRechts}) {
        if (!b)
            continue;
        b->OnBuildRow = nullptr;
        b->OnSetHeaderFooter = nullptr;
        b->OnInitSortList = nullptr;
        b->OnSuchFeld2KeyStr = nullptr;
        b->OnCalcFields = nullptr;
        b->OnSortList2Key = nullptr;
        b->OnBrowColWidths = nullptr;
        b->OnAddSelectRow = nullptr;
        b->OnBrowDoppelKlick = nullptr;
        b->OnProcessPostCommand = nullptr;
        b->OnBefore_Loesch = nullptr;
    }
    // The controllers go while their lists and the label still exist, since they still have
    // columns to store.
    BrowCtrlLinks.reset();
    BrowCtrlRechts.reset();
    // The panels read the tables: they go first.
    delete BrowLinks;
    // Set to null because other methods, such as DoOnFormshow, test the pointer before they use
    // the list.
    BrowLinks = nullptr;
    delete BrowRechts;
    BrowRechts = nullptr;
    dbQSOL.reset();
    dbQSOR.reset();
    // Freed last of the three tables, after the lists that held a raw pointer to it in
    // externdbselect.
    dbSelect.reset();
    NurWennListe.clear();
    nichtWennListe.clear();
    meldungen.ersteWeitergeben();
}

int Tauswahlqso::BrowLinksSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey)
{
    // The controller fills the low and high key for the chosen sort order; without one the result
    // is key number 0.
    return BrowCtrlLinks ? BrowCtrlLinks->DoBrowSortList2Key(i, LKey, HKey) : 0;
}

int Tauswahlqso::BrowRechtsSortList2Key(int i, TBrowKeyStr &, TBrowKeyStr &)
{
    if (!dbLabel)
        return 0;
    // Receives a result of the lookup that is not needed here. Unlike the left list, this one just
    // turns the sort index into a key number and leaves both key ranges untouched.
    bool neu = false;
    return dbLabel->SortlistIndex2KeyNr(i, eLbQSO, neu, false, false, true);
}
