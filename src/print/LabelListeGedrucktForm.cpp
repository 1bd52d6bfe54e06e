/*
 * Shows the result list after a print run and hands the rows left ticked to the code that stores
 * them. The controller fills a record with proposals and list lines, the window is loaded from it
 * and writes the answer back into it, and SetQSLs then stores the outcome. When nothing could be
 * stored, the same record goes back into a new window, so everything the user entered must survive
 * in that record and not in the form. The window is reached through a seam, which keeps the
 * controller independent of the form class.
 */
#include "print/LabelListeGedrucktForm.h"
#include "base/EingabenMerker.h"

#include "base/Sprache.h"
#include "data/SetupQd.h"
#include "data/dbMeldung.h"
#include "label/formats/LabelBlattFkt.h"
#include "print/LabelListeGedruckt.h"
#include "print/PrintIntern.h"
#include "projects/dbProjectTabelle.h"
#include "ui/qvBitBtn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

constexpr int32_t kListeHilfeKontext = 310090002;

using qdprint::intern::familienProgrammName;
using ListeLink = qdprint::intern::KlickLabel;

} // namespace

// Keeps the pointers without copying what they point to: the label, the selection and the set of
// keys must stay alive until Execute has returned.
void TLabelListeGedrucktCtrl::init(QWidget *o, TdbProject *l, const QStringList *auswahl,
                                   enumSchluessel s, bool markierung, const QSet<QString> *gesendet)
{
    aowner = o;
    dbLabel = l;
    tsauswahl = auswahl;
    eschluessel = s;
    mitMarkierung = markierung;
    ausgelegt = gesendet;
}

// Returns true once SetQSLs has stored the run, even if only in part, and false when the window
// was cancelled or threw. Fehler tells the cases apart: after a plain cancel it is empty, after an
// exception it holds the text, and together with true it can still list QSOs that are no longer in
// the logbook.
bool TLabelListeGedrucktCtrl::Execute()
{
    Fehler.clear();
    TLabelListeGedrucktCtrlRec R;
    R.esetzen_c = TLabelListeGedrucktFkt::VorschlagSetzen();
    R.eloeschen_s = TLabelListeGedrucktFkt::VorschlagLoeschen();
    // Without a label, or when its logbook program has no family name, the QSL-sent fields are
    // hidden. The two calls below cope with a null label themselves: NurLogdatei gives false and
    // ErstelleListe leaves the list empty.
    R.nichtvx = !dbLabel || !familienProgrammName(dbLabel->LogbuchProgramm());
    R.nurLogdatei = TLabelListeGedrucktFkt::NurLogdatei(dbLabel);
    TLabelListeGedrucktFkt &fkt = oLabelListeGedrucktFkt();
    // Built once, before the loop, so a second attempt shows the same rows with the same numbers.
    fkt.ErstelleListe(dbLabel, R.liste_ts, eschluessel, tsauswahl, mitMarkierung, ausgelegt);
    for (;;) {
        try {
            if (!qdprint::ErgebnisDesDrucks()(R))
                return false;
        } catch (const std::exception &e) {
            Fehler << qddata::dbNutzerText(QString::fromLocal8Bit(e.what()));
            return false;
        }
        // The mere presence of a selection decides what happens to the print list: with one, even
        // an empty one, rows stay there and get the mark; with a null pointer they are deleted
        // from it.
        const TLabelListeGedrucktErgebnis erg = fkt.SetQSLs(
            R.liste_ts_ergebnis, dbLabel, tsauswahl != nullptr, R.esetzen_c, R.eloeschen_s);
        if (!erg.NichtsGespeichert) {
            Fehler = erg.Fehler;
            return true;
        }
        // Nothing was stored: the list comes back as the user left it, to try again or cancel.
        qdlabel::LabelFehler()(Sprachtext(QStringLiteral("Ergebnis des Drucks")),
                               erg.Fehler.join(QLatin1Char('\n')));
        // The chosen lines come without their mark, so MitHaken compares from the second character
        // on: with "1)x[k]" chosen, "+1)x[k]" keeps its "+", while an unchosen "+2)y[m]" turns
        // into "-2)y[m]". The two QSL-sent entries need no such step, as they are still in R.
        R.liste_ts = TLabelListeGedrucktFkt::MitHaken(R.liste_ts, R.liste_ts_ergebnis);
        R.liste_ts_ergebnis.clear();
    }
}

TLabelListeGedrucktForm::TLabelListeGedrucktForm(QWidget *aowner)
    : TQSOHakenForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LabelListeGedrucktForm"));
    setWindowTitle(QStringLiteral("Ergebnis des Drucks"));
    setProperty("HelpContext", kListeHilfeKontext);

    // Returns the label it was given, so that creating it and making it bold fit into one
    // expression.
    auto fett = [](QLabel *l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(12, 10, 12, 10);
    haupt->setSpacing(6);

    auto *kopf = fett(new QLabel(QStringLiteral("Liste der gedruckten Datensätze"), this));
    kopf->setObjectName(QStringLiteral("lKopf"));
    haupt->addWidget(kopf);
    Label4 = new QLabel(
        QStringLiteral("Die Einträge, bei denen in der folgenden Liste der Haken entfernt wird, "
                       "werden anschließend vom Programm erneut zum Druck vorgeschlagen. Warten "
                       "Sie deshalb, bis der Druck beendet ist und feststeht, welche Label neu "
                       "gedruckt werden sollen."),
        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    haupt->addWidget(Label4);
    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("liste"));
    liste->setMinimumHeight(200);
    haupt->addWidget(liste, 1);

    auto *links = new QHBoxLayout;
    lalleauswaehlen =
        new ListeLink(QStringLiteral("alle auswählen"), this, [this] { lalleauswaehlenClick(); });
    lalleauswaehlen->setObjectName(QStringLiteral("lalleauswaehlen"));
    lalleabwaehlen =
        new ListeLink(QStringLiteral("alle abwählen"), this, [this] { lalleabwaehlenClick(); });
    lalleabwaehlen->setObjectName(QStringLiteral("lalleabwaehlen"));
    links->addWidget(lalleauswaehlen);
    links->addSpacing(16);
    links->addWidget(lalleabwaehlen);
    links->addStretch();
    auto *Label5 = new QLabel(QStringLiteral("Suche:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    esuche = new QLineEdit(this);
    esuche->setObjectName(QStringLiteral("esuche"));
    esuche->setProperty(qdbase::kKeineEingabe, true);
    esuche->setMinimumWidth(140);
    btnsuche = new TqvBitBtn(this);
    btnsuche->setObjectName(QStringLiteral("btnsuche"));
    btnsuche->setText(QStringLiteral("suchen"));
    connect(btnsuche, &QPushButton::clicked, this, [this] { btnsucheClick(); });
    links->addWidget(Label5);
    links->addWidget(esuche);
    links->addWidget(btnsuche);
    haupt->addLayout(links);

    // The QSL-sent characters: heading and fields show and hide together.
    haupt->addSpacing(6);
    kopfQSL = fett(new QLabel(QStringLiteral("QSL sent setzen"), this));
    kopfQSL->setObjectName(QStringLiteral("kopfQSL"));
    haupt->addWidget(kopfQSL);
    lNurLogdatei = new QLabel(QStringLiteral("Die QSOs dieses Logbuchs bleiben so, wie die "
                                             "Logdatei sie enthält: es wird kein QSL-sent-Vermerk "
                                             "gesetzt. Die angehakten QSOs werden in die Liste "
                                             "der gedruckten QSOs eingetragen und aus der "
                                             "Druckliste entfernt."),
                              this);
    lNurLogdatei->setObjectName(QStringLiteral("lNurLogdatei"));
    lNurLogdatei->setWordWrap(true);
    lNurLogdatei->hide();
    haupt->addWidget(lNurLogdatei);
    auto *zeichen = new QGridLayout;
    zeichen->setHorizontalSpacing(6);
    Label1 = new QLabel(QStringLiteral("QSL sent setzen auf "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    esetzen = new QLineEdit(this);
    esetzen->setObjectName(QStringLiteral("esetzen"));
    esetzen->setMaxLength(1);
    esetzen->setFixedWidth(esetzen->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    // textEdited reports only typing by the user, not setText, so writing the upper-case text back
    // does not call this handler again.
    connect(esetzen, &QLineEdit::textEdited, this,
            [this](const QString &t) { esetzen->setText(t.toUpper()); });
    Label2 = new QLabel(QStringLiteral("?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Dabei folgendes Zeichen im Feld QSLsent löschen:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    eloeschen = new QLineEdit(this);
    eloeschen->setObjectName(QStringLiteral("eloeschen"));
    eloeschen->setFixedWidth(eloeschen->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) +
                             16);
    connect(eloeschen, &QLineEdit::textEdited, this,
            [this](const QString &t) { eloeschen->setText(t.toUpper()); });
    lmehrere = new QLabel(QStringLiteral("mehrere Zeichen mit Komma trennen"), this);
    lmehrere->setObjectName(QStringLiteral("lmehrere"));
    auto *setzenZeile = new QHBoxLayout;
    setzenZeile->addWidget(esetzen);
    setzenZeile->addWidget(Label2);
    setzenZeile->addStretch();
    auto *loeschenZeile = new QHBoxLayout;
    loeschenZeile->addWidget(eloeschen);
    loeschenZeile->addWidget(lmehrere);
    loeschenZeile->addStretch();
    zeichen->addWidget(Label1, 0, 0);
    zeichen->addLayout(setzenZeile, 0, 1);
    zeichen->addWidget(Label3, 1, 0);
    zeichen->addLayout(loeschenZeile, 1, 1);
    zeichen->setColumnStretch(1, 1);
    haupt->addLayout(zeichen);

    haupt->addSpacing(6);
    auto *knoepfe = new QHBoxLayout;
    const Knoepfe k = baueKnoepfe("btnhilfevx4", "btnEndeVx4", "btnabbruchvx4",
                                  QStringLiteral("&Abbrechen und QSLsent nicht setzen"));
    btnhilfevx4 = k.hilfe;
    btnEndeVx4 = k.ok;
    btnabbruchvx4 = k.abbruch;
    connect(btnEndeVx4, &QPushButton::clicked, this, [this] { btnEndeVx3Click(); });
    knoepfe->addWidget(btnhilfevx4);
    knoepfe->addStretch();
    knoepfe->addWidget(btnEndeVx4);
    knoepfe->addWidget(btnabbruchvx4);
    haupt->addLayout(knoepfe);
    // Buttons as wide as their captions and the glyph.
    for (TqvBitBtn *b : {btnsuche, btnhilfevx4, btnEndeVx4, btnabbruchvx4}) {
        // The "&" only marks the shortcut key and is not drawn, so it must not count towards the
        // width. The cancel button is measured with its long caption and stays wide enough for
        // either text DatenInForm gives it.
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        b->setMinimumSize(b->fontMetrics().horizontalAdvance(t) + 48, 32);
    }
    resize(760, 560);
}

// Hidden fields are filled as well, because DatenAusForm reads them regardless of visibility; the
// characters to delete thus return unchanged when the user cannot see them. Filling by setText
// also bypasses the upper-case handlers, so stored values appear as they are.
void TLabelListeGedrucktForm::DatenInForm(const TLabelListeGedrucktCtrlRec &R)
{
    esetzen->setText(esetzenText(R.esetzen_c));
    eloeschen->setText(R.eloeschen_s);
    for (QWidget *w : std::initializer_list<QWidget *>{kopfQSL, Label1, Label2, Label3, esetzen,
                                                       eloeschen, lmehrere})
        w->setVisible(!R.nichtvx && !R.nurLogdatei);
    lNurLogdatei->setVisible(R.nurLogdatei);
    btnabbruchvx4->setText(R.nurLogdatei ? QStringLiteral("&Abbrechen")
                                         : QStringLiteral("&Abbrechen und QSLsent nicht setzen"));
    zeigeZeilen(R.liste_ts);
}

// Leaves liste_ts alone: Execute needs the full set of lines to restore the ticks after a failed
// attempt.
void TLabelListeGedrucktForm::DatenAusForm(TLabelListeGedrucktCtrlRec &R) const
{
    esetzenAus(R.esetzen_c);
    R.eloeschen_s = eloeschen->text();
    R.liste_ts_ergebnis = angehakteZeilen();
}

// Selects the next matching row after the current one. Typing "a0b" shows "aØb" in the field, but
// both sides are compared as "A0B", so rows with either form of zero are found.
void TLabelListeGedrucktForm::btnsucheClick()
{
    QString s = esuche->text();
    if (s.isEmpty())
        return;
    s.replace(QLatin1Char('0'), QChar(0x00D8));
    esuche->setText(s);
    // Calls show the slashed zero in some lists and the plain digit in others.
    const auto vergleichbar = [](QString t) { return t.toUpper().replace(QChar(0x00D8), u'0'); };
    const QString gesucht = vergleichbar(s);
    const auto passt = [&](int i) {
        return vergleichbar(liste->item(i)->text()).contains(gesucht);
    };
    // With no current row currentRow() is -1, so the search starts at row 0.
    for (int i = liste->currentRow() + 1; i < liste->count(); ++i)
        if (passt(i)) {
            liste->setCurrentRow(i);
            return;
        }
    // Wraps around: with ten rows and row 4 current, rows 5 to 9 are tried first, then 0 to 9. A
    // sole match on the current row is therefore found again, and without a match the selection
    // stays put.
    for (int i = 0; i < liste->count(); ++i)
        if (passt(i)) {
            liste->setCurrentRow(i);
            return;
        }
}

// The window closes with mrOk only if ohneHakenWeiter agrees; otherwise it stays open with its
// ticks.
void TLabelListeGedrucktForm::btnEndeVx3Click()
{
    if (ohneHakenWeiter(QStringLiteral("Druckbestätigung"),
                        QStringLiteral("Es wurden keine QSOs angehakt für den Druckvermerk. "
                                       "Wollen Sie das nachholen?")))
        setModalResult(mrOk);
}

namespace qdprint {

namespace {

// Each call builds a new window without a parent and destroys it on return, so R alone carries
// state from one attempt to the next.
bool ergebnisFenster(TLabelListeGedrucktCtrlRec &R)
{
    auto form = std::make_unique<TLabelListeGedrucktForm>(nullptr);
    return TQSOHakenForm::fuehreAus(*form, R);
}

} // namespace

// The static inside the function is created on first use and shared by all callers, with
// ergebnisFenster as its initial target.
qdbase::Seam<bool(TLabelListeGedrucktCtrlRec &)> &ErgebnisDesDrucks()
{
    static qdbase::Seam<bool(TLabelListeGedrucktCtrlRec &)> seam(ergebnisFenster);
    return seam;
}

} // namespace qdprint
