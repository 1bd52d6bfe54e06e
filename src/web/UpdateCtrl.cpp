/*
 * Runs the update page for the main window: one controller sits in a static slot, builds either
 * the classic or the newer form and carries the update record between that form, oUpdateFkt() and
 * the stored setups. StartUpdate fills the slot, registers the controller with oUpdateFkt() and
 * builds the form; EntferneWennVohanden undoes this. LadeDateien hands autostart, UpdateFehler and
 * UpdateFehlerDir to the load, and DoAutostart reads them to choose which support program to
 * start, so it belongs after a load.
 */
#include "web/UpdateCtrl.h"

#include "tools/ZipMsgForm.h"
#include "base/BaseHooks.h"
#include "base/ProgrammFkt.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "platform/windowmessages.h"
#include "web/UpdateForm.h"
#include "web/UpdateFormVX7.h"
#include "web/WebSS.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QProcess>
#include <QSplitter>

namespace {

// The support and update centre's program file.
const QString kSupportProgramm = QStringLiteral("qdsupport");

// Owns the one controller; empty means that no page exists.
std::unique_ptr<TUpdateCtrl> &ctrlSlot()
{
    static std::unique_ptr<TUpdateCtrl> c;
    return c;
}

QString datenOrdner()
{
    return oSetups ? oSetups->getExtern()->Programme.QardistoPfadDaten : QString();
}

} // namespace

qdbase::Seam<bool(const QString &, const QStringList &)> &TUpdateCtrl::starter()
{
    // Detached, because the support centre has to outlive this process: DoAutostart closes the
    // main window right after the start.
    static qdbase::Seam<bool(const QString &, const QStringList &)> s(
        [](const QString &p, const QStringList &a) { return QProcess::startDetached(p, a); });
    return s;
}

qdbase::Seam<bool()> &TUpdateCtrl::neuesLayout()
{
    static qdbase::Seam<bool()> s([] { return oSetups && oSetups->VX7Erlaubt(); });
    return s;
}

TUpdateCtrl::TUpdateCtrl(QWidget *owner, bool schnell) : aowner(owner), schnellschalter(schnell) {}

// Defined here, where both form classes are complete; the header only declares them, and
// unique_ptr could not delete them there.
TUpdateCtrl::~TUpdateCtrl() = default;

bool TUpdateCtrl::Execute()
{
    try {
        TUpdateCtrlRec R;
        ErstelleUpdateRec(R);
        // Exactly one of FormVX7 and Form gets built, and the other methods tell the layout by
        // which pointer is set. schnellschalter has an effect with the newer form only.
        if (neuesLayout()()) {
            FormVX7 = std::make_unique<TUpdateFormVX7>(aowner, this);
            FormVX7->DatenInForm(R);
            if (schnellschalter)
                FormVX7->Infoladen();
            return true;
        }
        Form = std::make_unique<TUpdateForm>(aowner, this);
        Form->DatenInForm(R);
        return true;
    } catch (const std::exception &e) {
        qWarning("update page not built: %s", e.what());
        return false;
    }
}

void TUpdateCtrl::ErstelleUpdateRec(TUpdateCtrlRec &R)
{
    DatenDir = datenOrdner();
    oUpdateFkt().ErstelleUpdateRec(R, DatenDir);
}

void TUpdateCtrl::SpeichereUpdateRec(const TUpdateCtrlRec &R)
{
    if (!oSetups)
        return;
    // Works on a copy of the whole block, so that the settings not named here go back unchanged.
    ToSetupWeitere w = *oSetups->getWeitere();
    w.Upd.UpdLetztUpd_ = R.U.UProgramm.letztesDatum;
    w.Upd.UpdLetztUpdBeta = R.U.UBeta.letztesDatum;
    w.Upd.UpdLetztHilfe = R.U.UHilfe.letztesDatum;
    w.Upd.UpdLetztPrefix = R.U.UPrefix.letztesDatum;
    w.Upd.UpdLetztVorlagen = R.U.UVorlagen.letztesDatum;
    w.Upd.UpdExeNeuGroesse = R.exeneugroesse;
    oSetups->setWeitere(w);
}

bool TUpdateCtrl::InfoLaden(TUpdateCtrlRec &R, QLabel *lanzbyte, QProgressBar *progress)
{
    // Whatever the caller had in R is dropped. The form is refilled even when loading failed, so
    // it shows the record as it stands after the attempt.
    R = TUpdateCtrlRec();
    ErstelleUpdateRec(R);
    const bool ok = oUpdateFkt().InfoLaden(R, DatenDir, lanzbyte, progress);
    if (Form)
        Form->DatenInForm(R);
    if (FormVX7)
        FormVX7->DatenInForm(R);
    return ok;
}

void TUpdateCtrl::LadeDateien(TUpdateCtrlRec &R, const PFortschrittUpdateForm &f, QLabel *lanzbyte,
                              QProgressBar *progress, const PUpdateZipFortschritt &zipprogress)
{
    // The record is taken from the form first; with no form there is neither a load nor a save.
    if (Form)
        Form->DatenAusForm(R);
    else if (FormVX7)
        FormVX7->DatenAusForm(R);
    else
        return;
    // Cleared before each run, or DoAutostart could take the error path because of an earlier one.
    UpdateFehler = false;
    R.exeneugroesse = 0;
    // A caller's zipprogress counts only with the newer form; with the classic form, or when none
    // is given, the reports go to ZipFortschritt.
    const PUpdateZipFortschritt zip =
        FormVX7 && zipprogress
            ? zipprogress
            : PUpdateZipFortschritt([this](const TUpdateZipFortschritt &d) { ZipFortschritt(d); });
    oUpdateFkt().LadeDateien(R, DatenDir, f, lanzbyte, progress, FNewCount, UpdateFehler,
                             UpdateFehlerDir, UpdateZielDir, autostart, R.exeneugroesse, zip);
    SpeichereUpdateRec(R);
}

void TUpdateCtrl::ZipFortschritt(const TUpdateZipFortschritt &d)
{
    TZipMsgform *w = ZipMsgform();
    if (!w)
        return;
    // Tells whether the bar moved. Only ProgressUpdate uses the answer: a report that leaves the
    // bars at, say, 37 and 12 skips processEvents below, while the other kinds leave neu true.
    auto setze = [](QProgressBar *b, int v) {
        if (b->value() == v)
            return false;
        b->setValue(v);
        return true;
    };
    bool neu = true;
    switch (d.art) {
    case enumZipFortschritt::NewFile:
        w->FileBeingZipped->setText(d.ItemName);
        w->FileBeingZipped->show();
        setze(w->ProgressBar1, 1);
        break;
    case enumZipFortschritt::ProgressUpdate: {
        // The bars run from 1 to 100 and QProgressBar ignores a value out of range, so 0 percent
        // is shown as 1.
        const bool a = setze(w->ProgressBar1, std::max(1, d.ItemPerCent()));
        const bool b = setze(w->ProgressBar2, std::max(1, d.TotalPerCent()));
        neu = a || b;
        break;
    }
    case enumZipFortschritt::EndOfBatch:
        w->FileBeingZipped->clear();
        w->StatusPanel0->clear();
        w->StatusPanel1->clear();
        setze(w->ProgressBar1, 1);
        setze(w->ProgressBar2, 1);
        break;
    case enumZipFortschritt::TotalFiles2Process:
        w->StatusPanel1->setText(QString::number(d.TotalCount) + QStringLiteral(" files"));
        break;
    case enumZipFortschritt::TotalSize2Process:
        w->StatusPanel0->setText(QStringLiteral("Total size: ") +
                                 QString::number(d.TotalSize / 1024) + QStringLiteral(" Kb"));
        for (QProgressBar *b : {w->ProgressBar1, w->ProgressBar2})
            b->setRange(1, 100);
        setze(w->ProgressBar2, 1);
        break;
    }
    // The window repaints while the unpacking runs; clicks wait until it is done.
    if (neu)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TUpdateCtrl::DoAutostart()
{
    if (!autostart)
        return false;
    TUpdateFkt::hinweis()(Sprachtext(QStringLiteral("Programmupdate")),
                          Sprachtext(QStringLiteral(
                              "Qardisto startet jetzt neu mit aktualisierter Programmversion.")));
    const QString startDir = oUpdateFkt().StartDir;
    QString programm;
    QStringList argumente;
    // After an error the support centre is run from UpdateFehlerDir and told both folders;
    // otherwise the one in the start folder runs with "auto". Paths are joined without a
    // separator, so both folders must end in a slash: "/x/upd/" gives "/x/upd/qdsupport".
    if (UpdateFehler) {
        programm = UpdateFehlerDir + kSupportProgramm;
        argumente << UpdateFehlerDir << startDir;
    } else {
        programm = startDir + kSupportProgramm;
        argumente << QStringLiteral("auto");
    }
    const QFileInfo fi(programm);
    // The file test comes first, so a missing or non-executable program never reaches starter().
    // The log gets 0 when it started, 1 when not.
    const bool gestartet = fi.isFile() && fi.isExecutable() && starter()(programm, argumente);
    qdbase::ssProt(QStringLiteral("Update Suppcenter Err:") +
                       (gestartet ? QStringLiteral("0") : QStringLiteral("1")),
                   false);
    if (!gestartet) {
        // The new program waits in the update folder; the main program stays open.
        TUpdateFkt::fehler()(
            Sprachtext(QStringLiteral("Das Supportcenter konnte nicht gestartet werden:")) +
            QLatin1Char('\n') + programm + QLatin1Char('\n') +
            Sprachtext(QStringLiteral("Das neue Programm liegt im Update-Ordner bereit. Qardisto "
                                      "bleibt geöffnet; bitte installieren Sie das Update über "
                                      "das Supportcenter oder nehmen Sie mit der Hotline "
                                      "Kontakt auf.")));
        return false;
    }
    // Reached only with the support centre started; closing earlier could leave the user with
    // neither program.
    TProgrammFkt::HauptwinSchliesseOhneFrage(aowner);
    return true;
}

QString TUpdateCtrl::InfoDatei() const
{
    return oUpdateFkt().InfoDatei();
}

void TUpdateCtrl::InfoGross()
{
    const QString adresse = InfoDatei();
    // without a web browser on the system the click would pass unnoticed
    if (!oWebSS().Go2Internet(adresse))
        TUpdateFkt::hinweis()(Sprachtext(QStringLiteral("Updateinfo")),
                              qdbase::KeinBrowserText(adresse));
}

bool TUpdateCtrl::BehandleKey(QKeyEvent *e)
{
    if (Form)
        Form->FormKeyDown(e);
    else if (FormVX7)
        FormVX7->FormKeyDown(e);
    else
        return false;
    return true;
}

QWidget *TUpdateCtrl::GetPanel() const
{
    if (FormVX7)
        return FormVX7->pFormUpdateverwaltung;
    return Form ? Form->pFormUpdateverwaltung : nullptr;
}

bool TUpdateCtrl::GetAktiv() const
{
    return (Form && Form->aktiv) || (FormVX7 && FormVX7->aktiv);
}

void TUpdateCtrl::SetAktiv(bool b)
{
    if (Form)
        Form->aktiv = b;
    if (FormVX7)
        FormVX7->SetAktiv(b);
}

// ---------------------------------------------------------------- the controller slot

TUpdateCtrl *aktuellerUpdateCtrl()
{
    return ctrlSlot().get();
}

bool StartUpdate(QWidget *aowner, bool schnellschalter)
{
    if (ctrlSlot())
        return false;
    ctrlSlot() = std::make_unique<TUpdateCtrl>(aowner, schnellschalter);
    // Registered before Execute, so that the controller can already be found while its form is
    // being built.
    oUpdateFkt().UpdateCtrl = ctrlSlot().get();
    return ctrlSlot()->Execute();
}

bool EntferneWennVohanden()
{
    if (!ctrlSlot())
        return false;
    // Switched off while its form still exists; after reset() there is nothing left to switch.
    ctrlSlot()->SetAktiv(false);
    ctrlSlot().reset();
    oUpdateFkt().UpdateCtrl = nullptr;
    return true;
}

TVXModulUpdateFkt &oVXModulUpdateFkt()
{
    static TVXModulUpdateFkt f;
    return f;
}

void TVXModulUpdateFkt::ZeigeAufHaupttab(QWidget *w)
{
    qdbase::SQLMonitor(QStringLiteral("TVXModulUpdateFkt.ZeigeAufHaupttab in"));
    try {
        // Leaving here skips the closing trace line, so an "in" without an "out" means that the
        // main window did not free its page.
        if (!TProgrammFkt::HauptwinSeiteFreimachen(w))
            return;
        if (StartUpdate(w, false)) {
            // Both calls use the controller unchecked; they rely on StartUpdate having returned
            // true, which means that slot and form exist.
            TProgrammFkt::HauptwinZeigeSeite(w, aktuellerUpdateCtrl()->GetPanel());
            aktuellerUpdateCtrl()->SetAktiv(true);
        }
    } catch (const std::exception &e) {
        qdbase::ssProt(QStringLiteral("exception TVXModulUpdateFkt.ZeigeAufHaupttab ") +
                           QString::fromLocal8Bit(e.what()),
                       true);
    }
    qdbase::SQLMonitor(QStringLiteral("TVXModulUpdateFkt.ZeigeAufHaupttab out"));
}

bool TVXModulUpdateFkt::HideHaupttab()
{
    return EntferneWennVohanden();
}

bool TVXModulUpdateFkt::DoFormKeyDownHaupttab(QKeyEvent *e)
{
    TUpdateCtrl *c = aktuellerUpdateCtrl();
    return c && c->BehandleKey(e);
}
