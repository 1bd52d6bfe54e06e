/*
 * Runs a dialog that saves, loads or deletes named entries, with the storage left to virtual Do...
 * methods. Execute fills a record, hands it to the form, reads it back after OK and lets
 * DoSpeichernLaden act on it. While the form is open, its list clicks and delete button call back
 * into the controller with a record of their own and show what comes back.
 * TSpeicherQSOOptionenCtrl binds these steps to the saved selections through
 * oSpeicherQSOOptionenFkt, and each of its steps copes with that object being null.
 */
#include "print/SpeicherLadeAusListe.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/dbMeldung.h"
#include "print/PrintIntern.h"
#include "ui/qvBitBtn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

// ---------------------------------------------------------------- controller

TSpeicherLadeAusListeTemplateCtrl::TSpeicherLadeAusListeTemplateCtrl(QWidget *owner,
                                                                     bool nurAuswahl)
    : aowner(owner), NurAuswahl(nurAuswahl)
{
}

// Each round refills the list, shows the form and tries the action once. R lives outside the loop,
// so name, remark and selected entry typed in one round are shown again in the next. The loop
// repeats only when DoSpeichernLaden returns false and has set Nochmal; cancel, a runtime_error or
// a plain failure end it with false.
bool TSpeicherLadeAusListeTemplateCtrl::Execute()
{
    TSpeicherLadeAusListeTemplateForm form(aowner, NurAuswahl, this);
    TSpeicherLadeAusListeTemplateCtrlRec R;
    for (;;) {
        R.liste_ts = std::make_unique<QStringList>();
        DoListeFuellen(R);
        form.DatenInForm(R);
        if (form.ShowTransparentModal(aowner) != mrOk)
            return false;
        form.DatenAusForm(R);
        // Cleared before each attempt, or a failure in an earlier round would reopen the dialog
        // after a later one that does not ask for it.
        Nochmal = false;
        try {
            if (DoSpeichernLaden(R))
                return true;
        } catch (const std::runtime_error &e) {
            oMessages().qvFehler(qddata::dbNutzerText(QString::fromUtf8(e.what())));
            return false;
        }
        if (!Nochmal)
            return false;
    }
}

// Looks the entry up by Listeaktuell_s. The name is taken over only when the read succeeded, so a
// failed read leaves the typed name in R.
bool TSpeicherLadeAusListeTemplateCtrl::GetListeItem(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    const bool r = DoEintragLesen(R);
    if (r)
        R.eName_s = R.Listeaktuell_s;
    return r;
}

// Asks first, then deletes the entry named in Listeaktuell_s. After a no or a failure R is
// unchanged and its liste_ts is still as the caller passed it; after success the fields are empty
// and the list is read anew.
void TSpeicherLadeAusListeTemplateCtrl::Loesche(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    if (!oMessages().qvJaNeinFrage(QStringLiteral("Auswahl"), QStringLiteral("Auswahl"),
                                   QStringLiteral("Eintrag löschen?"), false))
        return;
    if (QString grund; !DoEintragLoeschen(R, grund)) {
        // The entry and the fields stay as they were.
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Der Eintrag \"%1\" wurde nicht gelöscht."))
                .arg(R.Listeaktuell_s) +
            (grund.isEmpty() ? QString() : QStringLiteral(" (") + grund + QLatin1Char(')')));
        return;
    }
    R.eName_s.clear();
    R.eBem_s.clear();
    R.Listeaktuell_s.clear();
    // The new list does two jobs: DoListeFuellen has something to fill, and DatenInForm sees a
    // non-null pointer and rebuilds the rows, so the deleted entry disappears.
    R.liste_ts = std::make_unique<QStringList>();
    DoListeFuellen(R);
}

// ---------------------------------------------------------------- form

TSpeicherLadeAusListeTemplateForm::TSpeicherLadeAusListeTemplateForm(
    QWidget *owner, bool nurauswahl_, TSpeicherLadeAusListeTemplateCtrl *ctrl)
    : TqvForm(owner, Qt::Dialog), Ctrl(ctrl), nurauswahl(nurauswahl_)
{
    // One form serves both modes. The mode picks the caption here; DatenInForm later chooses the
    // visible button and locks the fields.
    setWindowTitle(QStringLiteral("Auswahl"));
    auto *g = new QGridLayout(this);
    auto *titel = new QLabel(QStringLiteral("Auswahleinstellungen"), this);
    lcaption2 = new QLabel(nurauswahl ? QStringLiteral("Einstellung auswählen")
                                      : QStringLiteral("Einstellung speichern unter:"),
                           this);
    lcaption2->setObjectName(QStringLiteral("lcaption2"));
    eName = new QLineEdit(this);
    eName->setObjectName(QStringLiteral("eName"));
    eBem = new QPlainTextEdit(this);
    eBem->setObjectName(QStringLiteral("eBem"));
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    auto knopf = [this](const QString &text, const char *name) {
        return qdprint::intern::knopf(this, QLatin1String(name), text);
    };
    BitBtnSpeichern = knopf(QStringLiteral("Speichern"), "BitBtnSpeichern");
    BitBtnLaden = knopf(QStringLiteral("Laden"), "BitBtnLaden");
    BitBtnLoeschen = knopf(QStringLiteral("Löschen"), "BitBtnLoeschen");
    BitBtnAbbruch = knopf(QStringLiteral("Abbrechen"), "BitBtnAbbruch");
    g->addWidget(titel, 0, 0, 1, 2);
    g->addWidget(lcaption2, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), 2, 0);
    g->addWidget(eName, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Bemerkung"), this), 3, 0);
    g->addWidget(eBem, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Liste:"), this), 4, 0);
    g->addWidget(Liste, 4, 1);
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b : {BitBtnSpeichern, BitBtnLaden, BitBtnLoeschen, BitBtnAbbruch})
        knoepfe->addWidget(b);
    g->addLayout(knoepfe, 5, 0, 1, 2);
    eName->setFocus();

    connect(BitBtnSpeichern, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    // Loading needs a row that is current, selected and not blank. Without one the click does
    // nothing and the dialog stays open.
    connect(BitBtnLaden, &QPushButton::clicked, this, [this] {
        QListWidgetItem *i = Liste->currentItem();
        if (i && i->isSelected() && !i->text().trimmed().isEmpty())
            setModalResult(mrOk);
    });
    connect(BitBtnAbbruch, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
    connect(BitBtnLoeschen, &QPushButton::clicked, this, [this] { loeschenKlick(); });
    connect(Liste, &QListWidget::itemClicked, this, [this] { listeKlick(false); });
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { listeKlick(true); });
    // textChanged also fires when the program sets the text, so names filled in by DatenInForm
    // switch the buttons just as typing does.
    connect(eName, &QLineEdit::textChanged, this, [this] { nameGeaendert(); });
}

void TSpeicherLadeAusListeTemplateForm::DatenInForm(const TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    // A null list means "leave the rows alone"; listeKlick relies on this to update only the
    // fields. An empty but existing list clears the rows.
    if (R.liste_ts) {
        Liste->clear();
        Liste->addItems(*R.liste_ts);
    }
    eName->setText(R.eName_s);
    eBem->setPlainText(R.eBem_s);
    // Clearing the rows lost the selection, so it is restored by exact text. The loop runs on
    // after a match; of two equal names the lower one ends up current.
    for (int i = 0; i < Liste->count(); ++i)
        if (Liste->item(i)->text() == R.Listeaktuell_s) {
            Liste->setCurrentRow(i);
            Liste->item(i)->setSelected(true);
        }
    BitBtnSpeichern->setVisible(!nurauswahl);
    BitBtnLaden->setVisible(nurauswahl);
    eName->setReadOnly(nurauswahl);
    eBem->setReadOnly(nurauswahl);
    BitBtnLoeschen->setVisible(true);
}

void TSpeicherLadeAusListeTemplateForm::DatenAusForm(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    R.eBem_s = eBem->toPlainText();
    R.eName_s = eName->text();
    // Without a selected row Listeaktuell_s keeps what it held: the previous round's entry in
    // Execute, an empty string in a fresh record.
    if (QListWidgetItem *i = Liste->currentItem(); i && i->isSelected())
        R.Listeaktuell_s = i->text();
}

// Works on a fresh record without a list, so the rows stay. When the entry can be read, its name
// and remark replace the fields; a double click then also closes with OK, in save mode as well as
// in load mode.
void TSpeicherLadeAusListeTemplateForm::listeKlick(bool doppelt)
{
    TSpeicherLadeAusListeTemplateCtrlRec R;
    DatenAusForm(R);
    const bool da = Ctrl && Ctrl->GetListeItem(R);
    DatenInForm(R);
    // The entry could not be read: the buttons keep their state and a double click does not close
    // the dialog.
    if (!da)
        return;
    BitBtnLoeschen->setEnabled(true);
    BitBtnSpeichern->setEnabled(true);
    BitBtnLaden->setEnabled(true);
    if (doppelt)
        setModalResult(mrOk);
}

// Only the button of the current mode is switched. isVisibleTo tells whether a button would show
// together with the form, so the test also works before the form itself is on screen, when
// isVisible would be false.
void TSpeicherLadeAusListeTemplateForm::nameGeaendert()
{
    const bool da = !eName->text().trimmed().isEmpty();
    if (BitBtnSpeichern->isVisibleTo(this))
        BitBtnSpeichern->setEnabled(da);
    if (BitBtnLaden->isVisibleTo(this))
        BitBtnLaden->setEnabled(da);
}

// Whatever Loesche did, R is written back: unchanged values after a no or a failure, empty fields
// and a new list after a deletion.
void TSpeicherLadeAusListeTemplateForm::loeschenKlick()
{
    if (!Ctrl)
        return;
    TSpeicherLadeAusListeTemplateCtrlRec R;
    DatenAusForm(R);
    Ctrl->Loesche(R);
    DatenInForm(R);
}

// ---------------------------------------------------------------- saved selections

TSpeicherQSOOptionenCtrl::TSpeicherQSOOptionenCtrl(QWidget *owner, const TRecAuswahlValues &werte,
                                                   bool nurAuswahl)
    : TSpeicherLadeAusListeTemplateCtrl(owner, nurAuswahl), AuswahlValues(werte)
{
}

// In load mode a hit puts the stored criteria into AuswahlValues, where the caller picks them up.
// A miss leaves Nochmal false, so Execute ends. In save mode a blank name is refused without a
// message, and only a failed save asks for another round.
bool TSpeicherQSOOptionenCtrl::DoSpeichernLaden(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    if (!oSpeicherQSOOptionenFkt)
        return false;
    if (NurAuswahl) {
        if (oSpeicherQSOOptionenFkt->LadeAuswahlwerte(R.eName_s, AuswahlValues))
            return true;
        // the entry vanished meanwhile: the caller keeps its rows
        if (!R.eName_s.trimmed().isEmpty())
            oMessages().qvFehler(
                QStringLiteral("Die Auswahl \"%1\" gibt es nicht mehr.").arg(R.eName_s));
        return false;
    }
    if (R.eName_s.trimmed().isEmpty())
        return false;
    // The table layer's messages are held back: the one message names their cause, and the
    // dialog comes back with the name and remark as typed.
    qddata::DbMeldungenHalten sammler;
    if (oSpeicherQSOOptionenFkt->SpeichereAuswahlwerte(R.eName_s, R.eBem_s, AuswahlValues)) {
        sammler.weitergeben();
        return true;
    }
    // The cause is fetched before the held messages are dropped, and then put in brackets behind
    // the one message shown.
    const QString grund = sammler.grund();
    sammler.verwerfen();
    oMessages().qvFehler(
        Sprachtext(QStringLiteral("Die Auswahl \"%1\" wurde nicht gespeichert.")).arg(R.eName_s) +
        (grund.isEmpty() ? QString() : QStringLiteral(" (") + grund + QLatin1Char(')')));
    Nochmal = true;
    return false;
}

// The names are written straight into the list that R owns; without a list or a storage object
// nothing happens.
void TSpeicherQSOOptionenCtrl::DoListeFuellen(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    if (R.liste_ts && oSpeicherQSOOptionenFkt)
        oSpeicherQSOOptionenFkt->GetListeAuswahlwerte(*R.liste_ts);
}

// The remark lands directly in R.eBem_s; GetListeItem adds the name.
bool TSpeicherQSOOptionenCtrl::DoEintragLesen(TSpeicherLadeAusListeTemplateCtrlRec &R)
{
    return oSpeicherQSOOptionenFkt &&
           oSpeicherQSOOptionenFkt->GetAuswahlNameBemerkung(R.Listeaktuell_s, R.eBem_s);
}

bool TSpeicherQSOOptionenCtrl::DoEintragLoeschen(TSpeicherLadeAusListeTemplateCtrlRec &R,
                                                 QString &grund)
{
    if (!oSpeicherQSOOptionenFkt)
        return false;
    // The table layer's messages are held back: the one message names their cause.
    qddata::DbMeldungenHalten sammler;
    if (oSpeicherQSOOptionenFkt->LoescheAuswahlwerte(R.Listeaktuell_s)) {
        sammler.weitergeben();
        return true;
    }
    // ursache() steps in when grund() has no text. Loesche leaves out the brackets if both are
    // empty.
    grund = sammler.grund().isEmpty() ? sammler.ursache() : sammler.grund();
    sammler.verwerfen();
    return false;
}
