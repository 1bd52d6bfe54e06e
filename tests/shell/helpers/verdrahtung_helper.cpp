// The program itself with a check inside: once its main window shows, every hook that the lower
// folders leave for the higher ones is asked for, one line each ("ok <name>" or
// "FEHLT <name>: <what>"), and the program ends as after a halt. Where it can be told, a hook
// is checked by what it does, so that a stand-in does not pass for the program's own.
#include "base/DialogDienste.h"
#include "base/HauptfensterDienste.h"
#include "data/SetupQd.h"
#include "import/ImportFkt.h"
#include "label/druck/PrinterSS.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvShape.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelDruckLauf.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "label/formats/SeitenRenderer.h"
#include "label/elements/QvImage.h"
#include "print/EMailQSL.h"
#include "projects/dbProjectDienste.h"
#include "projects/oProjecte.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOPrefix.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "ui/Layout.h"
#include "ui/qvBitBtn.h"
#include "ui/Winskal.h"
#include "ui/qvEdit.h"
#include "ui/qvForm.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

int g_fehlt = 0;

void melde(const char *name, bool ok, const QString &was = QString())
{
    if (ok)
        std::printf("ok %s\n", name);
    else {
        ++g_fehlt;
        std::printf("FEHLT %s: %s\n", name, qPrintable(was));
    }
}

template <class S> void da(const char *name, const S &seam)
{
    melde(name, static_cast<bool>(seam), QStringLiteral("nicht installiert"));
}

// The text asked at print time: the program's window, answered as a user answers it.
void pruefeTextAbfrage()
{
    auto &dialog = qdlabel::TextAbfrageDialog();
    if (!dialog) {
        melde("TextAbfrageDialog", false, QStringLiteral("nicht installiert"));
        return;
    }
    QString gesehen;
    const auto alt = TqvForm::setModalRunner([&gesehen](TqvForm &f) -> int32_t {
        gesehen = f.windowTitle();
        auto *e = f.findChild<TqvEdit *>(QStringLiteral("eText"));
        if (!e)
            return int32_t(mrCancel);
        e->setText(QStringLiteral("Antwort"));
        return int32_t(mrOk);
    });
    QString text = QStringLiteral("Abfrage");
    const bool ok = dialog(nullptr, text, nullptr);
    TqvForm::setModalRunner(alt);
    melde("TextAbfrageDialog", ok && text == QStringLiteral("Antwort"),
          QStringLiteral("Fenster „%1“, Text „%2“").arg(gesehen, text));
}

// The print conditions: the QSO layer's rules for lists without an active record.
void pruefeBedingungen()
{
    auto &f = qdlabel::NurNichtWennErfuellt();
    if (!f) {
        melde("NurNichtWennErfuellt", false, QStringLiteral("nicht installiert"));
        return;
    }
    qdlabel::TMaskenOptionRec leer;
    leer.setOperator(qdlabel::TMaskenOptionRec::kLeer);
    qdlabel::TMaskenOptionRec call;
    call.setOperator(0);
    call.setFeld(1);
    call.setWert(QStringLiteral("DL1ABC"));
    using Liste = qdlabel::TMaskenOptionListe;
    const bool ok = !f(nullptr, nullptr, Liste{}) && f(nullptr, nullptr, Liste{leer, leer}) &&
                    !f(nullptr, nullptr, Liste{call});
    melde("NurNichtWennErfuellt", ok, QStringLiteral("Regeln leerer Listen verletzt"));
}

// The sheet takes the resolution of the form it stands on.
void pruefeBlattAufloesung()
{
    auto &f = qdlabel::BlattBildschirmAufloesung();
    if (!f) {
        melde("BlattBildschirmAufloesung", false, QStringLiteral("nicht installiert"));
        return;
    }
    // The screen is the outside world: it reports 144 pixels per inch.
    auto dpi = oWinskal().Dpi.scoped([](const TqvForm *) { return 144; });
    TqvForm form(nullptr);
    qdlabel::TQvBlatt blatt;
    const int32_t ohne = blatt.PixelsPerInchx();
    blatt.Besitzer = &form;
    const int32_t mit = blatt.PixelsPerInchx();
    melde("BlattBildschirmAufloesung", ohne == 96 && mit == 144,
          QStringLiteral("ohne Form %1, mit Form %2").arg(ohne).arg(mit));
}

void pruefeEingabe()
{
    TdbProject *e = qdprojects::aktEingabe()();
    melde("aktEingabe", e && oProjecte && e == oProjecte->getAktEingabe(),
          QStringLiteral("nicht die aktuelle Eingabedatei der Projekte"));
}

void pruefe()
{
    pruefeTextAbfrage();
    pruefeBedingungen();
    pruefeBlattAufloesung();
    pruefeEingabe();

    da("MaskenOptionAnzeige", qdlabel::MaskenOptionAnzeige());
    da("NachfolgerAnpassung", qdlabel::NachfolgerAnpassung());
    da("EtikettenMass", qdlabel::EtikettenMass());
    da("BildDateiWahl", qdlabel::BildDateiWahl());
    da("VorlagenWahl", qdlabel::VorlagenWahl());
    da("PlatzhalterzuordnungDialog", qdlabel::PlatzhalterzuordnungDialog());
    da("LogbuchBindung", qdlabel::LogbuchBindung());
    da("DruckerEinrichtungDialog", qdprint::DruckerEinrichtungDialog());
    da("DruckDialog", qdprint::DruckDialog());
    da("DruckerWahl", qdprint::DruckerWahl());
    da("DruckwiederholungFenster", qdprint::DruckwiederholungFenster());
    da("DruckVorschauZeigen", qdprint::DruckVorschauZeigen());
    da("DruckErgebnisListe", qdprint::DruckErgebnisListe());
    da("EMailSchritt", qdprint::EMailSchritt());
    da("druckerStartSchritt", qddata::druckerStartSchritt);
    da("aktLabelName", qddata::aktLabelName);
    da("setzeAktLabel", qddata::setzeAktLabel);

    const auto &d = qdbase::dialogDienste();
    da("jaNeinFrage", d.jaNeinFrage);
    da("hinweis", d.hinweis);
    da("fehler", d.fehler);
    da("fortschritt", d.fortschritt);
    da("modalBeantwortbar", d.modalBeantwortbar);
    const auto &h = qdbase::hauptfenster();
    da("skalForm", h.skalForm);
    da("postMessage", h.postMessage);
    da("zeigeSeite", h.zeigeSeite);
    da("hilfe", h.hilfe);

    const auto &q = qsoDienste();
    da("QSLManager", q.QSLManager);
    da("QSLBureau", q.QSLBureau);
    da("LocLoc2Entf", q.LocLoc2Entf);
    da("ADIFNr2DXCC", q.ADIFNr2DXCC);
    da("CountyName", q.CountyName);
    const auto &p = qdqso::prefixDienst();
    da("callAusCall", p.callAusCall);
    da("adifNr2DXCC", p.adifNr2DXCC);

    const auto &i = importDienste();
    melde("importDienste", i.OeffneLogbuchDialog && i.HoleDatei && i.EigeneDatenWahl &&
                               i.LogSucheDatei && i.LogSucheWahl && i.Einlesen_Logbuch_ADIF &&
                               i.Datenauswahl && i.StatusZeile,
          QStringLiteral("ein Schritt des Imports fehlt"));
    da("HauptToolbarBreite", oLayout().HauptToolbarBreite);
    da("StartseiteAktiv", oLayout().StartseiteAktiv);
    std::printf("%d fehlen\n", g_fehlt);
    std::fflush(stdout);
}

// Waits for the main window of the start; then checks and ends the program.
void starteVerdrahtung()
{
    auto *t = new QTimer(QCoreApplication::instance());
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t] {
        if (!HauptWin || !HauptWin->isVisible() || QApplication::activeModalWidget())
            return;
        t->stop();
        pruefe();
        QCoreApplication::exit(0);
    });
    t->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(starteVerdrahtung)

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rc = qardistoMain(argc, argv);
    std::printf("Programm beendet mit %d\n", rc);
    return rc == 0 && g_fehlt == 0 ? 0 : 1;
}
