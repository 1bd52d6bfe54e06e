/*
 * Runs the tool dialogs for the rest of the program and gives them shared helpers for layout,
 * buttons and writing text files. Locator, privacy, print and list dialogs go through
 * mitVorladung, which keeps their controller for the next call only while preloads are on. The
 * line, memo and insert questions use a controller on the stack and hand results back after OK.
 * Standard exceptions from a run are traced and turned into a failure value. Controllers are
 * stamped with the current setup id, and three of the four kept kinds are rebuilt when it has
 * changed.
 */
#include "tools/ToolsFkt.h"

#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "ui/LocatorRechner.h"
#include "print/EMailQSL.h"
#include "label/druck/PrintSS.h"
#include "tools/Datenschutz.h"
#include "tools/ToolsDruckerFont.h"
#include "tools/ToolsFrageEinfuegen.h"
#include "tools/ToolsIntern.h"
#include "tools/ToolsListeDrucken.h"
#include "tools/ToolsMemo.h"
#include "tools/ToolsZeileEing.h"
#include "ui/LayoutBasis.h"
#include "ui/TextLabel.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QStringList>
#include <exception>

namespace qdtools {

int32_t aktuelleSetupId()
{
    // Without setups the answer is 0, so controllers built at that stage are stamped 0 and are
    // replaced once a setup with another id is current.
    return oSetups ? oSetups->getSetupAllg()->setupid : 0;
}

QString eigenesCall(bool dateiSicher)
{
    return oSetups ? oSetups->GetGlobCall(false, dateiSicher) : QString();
}

QVBoxLayout *dialogSpalte(QWidget *form, const char *name, const QString &titel,
                          const QString &kopf)
{
    form->setObjectName(QString::fromLatin1(name));
    form->setWindowTitle(titel);
    // The layout is installed on the form, and both layout and heading belong to it. The caller
    // adds its rows to the returned column and must not delete it.
    auto *lay = new QVBoxLayout(form);
    auto *k = new QLabel(kopf, form);
    qvKopfSchrift(k);
    lay->addWidget(k);
    return lay;
}

void okAbbrechen(QWidget *form, QBoxLayout *bar, TqvBitBtn *&ok, const char *okName,
                 TqvBitBtn *&abbrechen)
{
    ok = new TqvBitBtn(form);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setText(Sprachtext(QStringLiteral("&OK")));
    ok->setDefault(true);
    // 1 stands for OK and 2 for Abbrechen. TToolsDruckDialogCtrl::Execute tests for 1, so the
    // numbers must change together.
    ok->setModalResult(1);
    bar->addWidget(ok);
    abbrechen = new TqvBitBtn(form);
    abbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    abbrechen->setText(Sprachtext(QStringLiteral("&Abbrechen")));
    abbrechen->setCancel(true);
    abbrechen->setModalResult(2);
    bar->addWidget(abbrechen);
}

bool schreibeZeilen(const QString &datei, const QStringList &zeilen)
{
    // a pipe or device at the name is not replaced by a file
    if (!qdbase::keinDateiZiel(datei).isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an existing
    // file survives a failed run.
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // Each line gets a closing break: "a" and "b" give "a\nb\n", and an empty list gives an empty
    // file. The writes are not checked one by one, because QSaveFile remembers an error and commit
    // then answers false.
    for (const QString &z : zeilen) {
        f.write(z.toUtf8());
        f.write("\n");
    }
    return f.commit();
}

void installiereToolsFkt()
{
    // Lets the print part ask for an address without knowing the tool dialogs. The address passed
    // in is the starting text and is replaced only if the user confirms; keyer, length limit and
    // selection stay off.
    qdprint::EMailAdresseAbfrage().set(
        [](const QString &call, QString &adresse, const QString &datei) {
            return oToolsFkt().EingabeZeile(Sprachtext(QStringLiteral("QSL-EMail")),
                                            Sprachtext(QStringLiteral("EMail-Adresse für")) +
                                                QLatin1Char(' ') + call,
                                            adresse, datei, false, 0, 0, QString());
        });
}

} // namespace qdtools

namespace {

// The tool dialogs belong to the application: top-level windows without a parent.
QWidget *anwendung()
{
    return nullptr;
}

void meldeFehler(const char *wo, const std::exception &e)
{
    // The trace text reads like "TToolsFkt.Datenschutz Fehler: " followed by the exception's
    // message.
    qdbase::SQLMonitor(QString::fromLatin1(wo) + QStringLiteral(" Fehler: ") +
                       QString::fromUtf8(e.what()));
}

// The frame of a run of a preloaded tool controller: lauf prepares and runs it; a fault is
// traced and answers fehlwert. Without preloads the controller goes after the run.
template <class Ctrl, class T, class Lauf>
T mitVorladung(std::unique_ptr<Ctrl> &ctrl, const char *wo, T fehlwert, Lauf lauf)
{
    // ctrl is a reference because lauf may create or replace the controller, and the reset below
    // must hit the one now held. The result has to own its data, since the controller can be gone
    // before it is returned. Exceptions not derived from std::exception pass through and skip the
    // reset.
    T ergebnis = fehlwert;
    try {
        ergebnis = lauf();
    } catch (const std::exception &e) {
        meldeFehler(wo, e);
        ergebnis = fehlwert;
    }
    if (!qdui::preloadschecked)
        ctrl.reset();
    return ergebnis;
}

} // namespace

TToolsFkt &oToolsFkt()
{
    // Created on first use and destroyed at the end of the program, when its destructor drops the
    // kept controllers.
    static TToolsFkt f;
    return f;
}

TToolsFkt::TToolsFkt() = default;

TToolsFkt::~TToolsFkt()
{
    EntfernePreloads();
}

void TToolsFkt::EntfernePreloads()
{
    ToolsDruckDialogCtrl.reset();
    DatenschutzCtrl.reset();
    ToolsKalklocCtrl.reset();
}

QString TToolsFkt::ZeigeKalkloc()
{
    return mitVorladung(ToolsKalklocCtrl, "TToolsFkt.ZeigeKalkloc", QString(), [this] {
        // A controller built under setup 3 is discarded when setup 5 is current. One with the same
        // id is run again as it stands, as there are no new data to hand over.
        if (ToolsKalklocCtrl && ToolsKalklocCtrl->setupID != qdtools::aktuelleSetupId())
            ToolsKalklocCtrl.reset();
        if (!ToolsKalklocCtrl)
            ToolsKalklocCtrl = TToolsKalklocCtrl::InitDirekt(nullptr);
        ToolsKalklocCtrl->setupID = qdtools::aktuelleSetupId();
        // The conditional yields a string of its own, so the text outlives the controller. Cancel
        // and a fault both answer an empty string.
        return ToolsKalklocCtrl->Execute() ? ToolsKalklocCtrl->suebernahme : QString();
    });
}

void TToolsFkt::EntferneKalkloc()
{
    ToolsKalklocCtrl.reset();
}

bool TToolsFkt::Datenschutz(bool mitzustimmung)
{
    // A stored consent of 1805 answers true without a dialog. Any other number, a call without
    // mitzustimmung or missing setups lead to the dialog.
    if (mitzustimmung && oSetups && oSetups->getWeitere()->DatenschutzNr == kDatenschutzZugestimmt)
        return true;
    return mitVorladung(DatenschutzCtrl, "TToolsFkt.Datenschutz", false, [&] {
        if (qdui::preloadschecked && DatenschutzCtrl &&
            DatenschutzCtrl->setupid != qdtools::aktuelleSetupId())
            DatenschutzCtrl.reset();
        // A kept controller must be told mitzustimmung again, since the last call may have used
        // the other mode.
        if (DatenschutzCtrl)
            DatenschutzCtrl->InitMitDaten(mitzustimmung);
        else
            DatenschutzCtrl = TDatenschutzCtrl::InitDirekt(mitzustimmung);
        // Stamped before the run, so that the next call can tell which setup the controller
        // belongs to.
        DatenschutzCtrl->setupid = qdtools::aktuelleSetupId();
        return DatenschutzCtrl->Execute();
    });
}

bool TToolsFkt::EingabeZeile(const QString &caption, const QString &aufforderung, QString &text,
                             const QString &EMaildatei, bool SendeZeichenKeyer, uint8_t KeyerSchema,
                             int32_t maxZeichen, const QString &AuswahlKennung)
{
    try {
        TToolsZeileEingCtrl c;
        c.Init(anwendung(), caption, aufforderung, text, EMaildatei, maxZeichen, AuswahlKennung);
        // Init does not take the two keyer values, so they are set as fields before Execute opens
        // the dialog.
        c.SendeZeichenKeyer = SendeZeichenKeyer;
        c.KeyerSchema = KeyerSchema;
        if (!c.Execute())
            return false;
        // The caller's text changes only here, after OK; cancel and a fault leave it as it was.
        text = c.text;
        return true;
    } catch (const std::exception &e) {
        meldeFehler("TToolsFkt.EingabeZeile", e);
        return false;
    }
}

bool TToolsFkt::EingabeMemo(const QString &caption, QStringList *lines, QString &text,
                            const QString &Dateiname, bool MitSpeichern, bool MitDrucken,
                            bool MitEMail, const QString &EMailAdresse, PPosition Position,
                            const QString &hinweistext)
{
    try {
        TToolsMemoCtrl c;
        c.Init(anwendung(), caption, lines, text, Dateiname, MitSpeichern, MitDrucken, MitEMail,
               EMailAdresse, Position, hinweistext);
        if (!c.Execute())
            return false;
        // lines may be null when the caller wants just the text. Both results are copied out
        // before the local controller ends.
        if (lines)
            *lines = c.Lines;
        text = c.Text;
        return true;
    } catch (const std::exception &e) {
        meldeFehler("TToolsFkt.EingabeMemo", e);
        return false;
    }
}

int32_t TToolsFkt::FrageEinfuegen(const QString &Frage)
{
    try {
        TToolsFrageEinfuegenCtrl c;
        c.Init(anwendung(), Frage);
        return c.Execute();
    } catch (const std::exception &e) {
        meldeFehler("TToolsFkt.FrageEinfuegen", e);
        // A fault has its own value here, so the caller can tell it from the answers of the
        // question.
        return eFrageEinfuegenFehler;
    }
}

bool TToolsFkt::DoDruckDialog(int32_t Nr, int32_t linksr, int32_t rechtsr, int32_t obrand,
                              int32_t untrand, bool oquer, const QString &afname, int32_t afsize,
                              uint32_t afcolor, uint8_t afstyle)
{
    return mitVorladung(ToolsDruckDialogCtrl, "TToolsFkt.DoDruckDialog", false, [&] {
        qdprint::TPrintSS &ps = qdprint::oPrintSS();
        // Must come before Execute, which writes the caller's margins, orientation and font into
        // the same service.
        ps.resetPageParam(false);
        if (ToolsDruckDialogCtrl && ToolsDruckDialogCtrl->setupid != qdtools::aktuelleSetupId())
            ToolsDruckDialogCtrl.reset();
        if (ToolsDruckDialogCtrl)
            ToolsDruckDialogCtrl->InitMitDaten(Nr, linksr, rechtsr, obrand, untrand, oquer, afname,
                                               afsize, afcolor, afstyle);
        else
            ToolsDruckDialogCtrl = TToolsDruckDialogCtrl::InitDirekt(
                Nr, linksr, rechtsr, obrand, untrand, oquer, afname, afsize, afcolor, afstyle);
        ToolsDruckDialogCtrl->setupid = qdtools::aktuelleSetupId();
        const bool ok = ToolsDruckDialogCtrl->Execute();
        // Execute and its font dialog have left the chosen font in the service's fields; after OK
        // these are passed to setFontParam as one set.
        if (ok)
            ps.setFontParam(ps.DruckFName, ps.DruckFSize, ps.DruckFStyle, ps.DruckFColor);
        return ok;
    });
}

void TToolsFkt::DoListeDruck(int32_t Nr, TZDVonBis *ZDVonBis)
{
    mitVorladung(ToolsListeDruckCtrl, "TToolsFkt.DoListeDruck", false, [&] {
        // Unlike the other kept controllers this one is never used again, as Nr and ZDVonBis go in
        // when it is created. The explicit reset destroys the old one before its successor is
        // built; assignment alone would let both exist for a moment.
        ToolsListeDruckCtrl.reset();
        ToolsListeDruckCtrl = TToolsListeDruckCtrl::InitDirekt(Nr, ZDVonBis);
        ToolsListeDruckCtrl->setupID = qdtools::aktuelleSetupId();
        ToolsListeDruckCtrl->Execute();
        // The value only satisfies the frame's template. The caller learns neither of a cancel nor
        // of a fault, which appears in the trace.
        return true;
    });
}
