/*
 * Lets the user pick a logbook and gives back its number. Execute first finds out whether there is
 * none, one or several, and opens the list form only in the last case; otherwise a message reports
 * the outcome. The form deals in text lines: getListe supplies them, DatenAusForm returns the
 * selected one, and nummerVonZeile turns it back into a number by rebuilding the line of each
 * stored logbook. Init has to run before Execute, since it sets the owner, the caption and whether
 * the choice becomes the current logbook.
 */
#include "import/LogbuchAuswahlListe.h"

#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace {

const QString kAuswahlCaption = QStringLiteral("Logbuchauswahl");

// This text serves as a key. It must equal the lines from getListeLogs to the character, both
// spaces included, or neither the preselection nor the way back to the number finds a match. A
// logbook Heimat with the file log.adi gives "Heimat  (log.adi)".
QString zeileVon(const TdbProject &p)
{
    return p.Name() + QStringLiteral("  (") + p.ImportDatei() + QLatin1Char(')');
}

} // namespace

void TLogbuchAuswahlListeCtrl::Init(QWidget *aowner_, bool AktProject_aendern_,
                                    const QString &Formcaption_)
{
    aowner = aowner_;
    AktProject_aendern = AktProject_aendern_;
    Formcaption = Formcaption_;
    ergebnis = -1;
}

void TLogbuchAuswahlListeCtrl::getListe(QStringList &Liste, int32_t &Listeindex, uint8_t sort)
{
    // Without oProjecte both arguments keep the caller's values, so fuelle goes on with an empty
    // list and index 0.
    if (oProjecte)
        oProjecte->getListeLogs(Liste, Listeindex, sort);
}

// When two logbooks give the same line, the first one read wins. The empty line that DatenAusForm
// returns without a selection matches nothing, because zeileVon always adds the brackets; vorgabe
// comes back then.
int32_t TLogbuchAuswahlListeCtrl::nummerVonZeile(const QString &zeile, int32_t vorgabe) const
{
    TdbProject p(eProjectProject, 0, eTreiberSQLite);
    if (p.Erste(1, eDBLimitAll)) {
        do {
            if (zeileVon(p) == zeile)
                return p.autore();
        } while (p.Naechste(false, true));
    }
    return vorgabe;
}

// ergebnis starts as the number of the current logbook, so a cancelled or failed dialog leaves
// that one as the outcome.
bool TLogbuchAuswahlListeCtrl::Execute()
{
    if (!oProjecte)
        return false;
    // 1.
    ergebnis = oProjecte->getAktProject()->autore();
    // 2.
    int32_t anzahl = 0;
    // Stays 0 when there is no logbook.
    int32_t erste = 0;
    {
        // Counting stops at two, since more makes no difference: 50 logbooks take a single call of
        // Naechste. The inner block ends the life of p before any message or dialog opens.
        TdbProject p(eProjectProject, 0, eTreiberSQLite);
        if (p.Erste(1, eDBLimitAll)) {
            erste = p.autore();
            do
                ++anzahl;
            while (anzahl < 2 && p.Naechste(false, true));
        }
    }
    // 3.
    if (anzahl == 0)
        oMessages().qvHinweis(
            Sprachtext(kAuswahlCaption), Sprachtext(QStringLiteral("Kein Logbuch gefunden.")),
            Sprachtext(QStringLiteral("Die Liste der Logbücher ist leer.")), false);
    // 4.
    if (anzahl > 1) {
        bool ok = false;
        // An exception from the form or the lookup is logged and then treated like a cancel.
        try {
            TLogbuchAuswahlListeForm f(aowner, this, Formcaption);
            TLogbuchAuswahlListeCtrlRec R;
            f.DatenInForm(R);
            if (f.ShowTransparentModal() == mrOk) {
                f.DatenAusForm(R);
                ergebnis = nummerVonZeile(R.aktLog, ergebnis);
                ok = true;
            }
        } catch (const std::exception &e) {
            oProtSS().Protokoll(QStringLiteral("TLogbuchAuswahlListeCtrl.Execute: ") +
                                QString::fromLocal8Bit(e.what()));
            ok = false;
        }
        // Also runs after a cancel or an exception. ergebnis then still holds the number read at
        // the start, so the current logbook is set once more.
        if (AktProject_aendern)
            oProjecte->setAktProject(ergebnis, true);
        return ok;
    }
    // 5.
    ergebnis = erste;
    if (anzahl == 1)
        oMessages().qvHinweis(Sprachtext(kAuswahlCaption),
                              Sprachtext(QStringLiteral("Logbuch übernommen.")),
                              Sprachtext(QStringLiteral("Logbuch")) + QLatin1Char(':') +
                                  QLatin1Char('\n') + oProjecte->getAktProject()->ImportDatei(),
                              false);
    // True for an empty list too, with ergebnis 0, so AuswahlLogbuch returns 0 in that case and
    // not -1.
    return true;
}

// ---------------------------------------------------------------- form

TLogbuchAuswahlListeForm::TLogbuchAuswahlListeForm(QWidget *aowner, TLogbuchAuswahlListeCtrl *Ctrl_,
                                                   const QString &Formcaption)
    : TqvForm(aowner, Qt::Dialog), FormCaption(Formcaption), Ctrl(Ctrl_)
{
    setObjectName(QStringLiteral("LogbuchAuswahlListeForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Logbuch wählen")));
    Scaled = oWinskal().Skal10(this, false);
    auto *haupt = new QVBoxLayout(this);
    auto *titel = new QLabel(Sprachtext(QStringLiteral("Logbuchliste")), this);
    titel->setObjectName(QStringLiteral("lTitel"));
    haupt->addWidget(titel);
    auto *untertitel = new QLabel(
        FormCaption.isEmpty()
            ? Sprachtext(QStringLiteral("Wählen Sie ein Logbuch als aktuelles Logbuch aus:"))
            : FormCaption,
        this);
    untertitel->setObjectName(QStringLiteral("lUntertitel"));
    haupt->addWidget(untertitel);

    auto *sortierung = new QHBoxLayout;
    sortierung->addWidget(new QLabel(Sprachtext(QStringLiteral("Sortierung:")), this));
    btnNummer = new QPushButton(Sprachtext(QStringLiteral("Nummer")), this);
    btnNummer->setObjectName(QStringLiteral("btnNummer"));
    btnName = new QPushButton(Sprachtext(QStringLiteral("Name")), this);
    btnName->setObjectName(QStringLiteral("btnName"));
    sortierung->addWidget(btnNummer);
    sortierung->addWidget(btnName);
    sortierung->addStretch(1);
    haupt->addLayout(sortierung);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    haupt->addWidget(ListBox1, 1);

    auto *unten = new QHBoxLayout;
    unten->addStretch(1);
    btnAbbrechen = TqvBitBtn::neu(this, QStringLiteral("btnAbbrechen"), TqvBitBtnKind::bkCancel,
                                  Sprachtext(QStringLiteral("&Abbrechen")));
    btnAbbrechen->setModalResult(mrCancel);
    btnUebernehmen = TqvBitBtn::neu(this, QStringLiteral("btnUebernehmen"), TqvBitBtnKind::bkOK,
                                    Sprachtext(QStringLiteral("&Übernehmen")));
    btnUebernehmen->setModalResult(mrOk);
    btnUebernehmen->setDefault(true);
    btnHilfe = TqvBitBtn::neu(this, QStringLiteral("btnHilfe"), TqvBitBtnKind::bkHelp);
    for (TqvBitBtn *b : {btnAbbrechen, btnUebernehmen, btnHilfe})
        unten->addWidget(b);
    haupt->addLayout(unten);

    connect(btnNummer, &QPushButton::clicked, this, [this] { fuelle(1); });
    connect(btnName, &QPushButton::clicked, this, [this] { fuelle(2); });
    // A double click gives the same result as btnUebernehmen; the first click of it has already
    // made the line current.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { setModalResult(mrOk); });

    oLayout().FormLayout(this, true);
    // The sort value 0 is used only for this first filling; the two buttons pass 1 and 2.
    fuelle(0);
    ListBox1->setFocus();
}

void TLogbuchAuswahlListeForm::fuelle(uint8_t sort)
{
    QStringList liste;
    int32_t index = 0;
    Ctrl->getListe(liste, index, sort);
    ListBox1->clear();
    ListBox1->addItems(liste);
    // the current logbook's line, in either order
    if (oProjecte) {
        // Looked up by text because the row changes with the sorting. If the line is missing, the
        // index from getListe stands. After a new sorting the selection returns to the current
        // logbook, not to the line the user had marked.
        const int i = int(liste.indexOf(zeileVon(*oProjecte->getAktProject())));
        if (i >= 0)
            index = i;
    }
    // With an empty list, index 0 is not below the count 0, so nothing gets selected.
    if (index >= 0 && index < ListBox1->count())
        ListBox1->setCurrentRow(index);
}

void TLogbuchAuswahlListeForm::DatenAusForm(TLogbuchAuswahlListeCtrlRec &R) const
{
    const QListWidgetItem *i = ListBox1->currentItem();
    R.aktLog = i ? i->text() : QString();
}

namespace qdimport {

// Returns -1 for a cancel, for missing oProjecte and for an exception, which is logged here and
// not passed on to the caller.
int32_t AuswahlLogbuch(bool mitAendern, const QString &Formcaption)
{
    try {
        TLogbuchAuswahlListeCtrl c;
        c.Init(QApplication::activeWindow(), mitAendern, Formcaption);
        return c.Execute() ? c.ergebnis : -1;
    } catch (const std::exception &e) {
        oProtSS().Protokoll(QStringLiteral("AuswahlLogbuch: ") + QString::fromLocal8Bit(e.what()));
        return -1;
    }
}

} // namespace qdimport
