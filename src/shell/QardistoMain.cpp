#include "shell/QardistoMain.h"

#include "base/Cursors.h"
#include "base/BaseHooks.h"
#include "base/Programm.h"
#include "ui/qvForm.h"
#include "data/dbSelect.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenFkt.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvShape.h"
#include "isam/IsamTabellen.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/dbSymbol.h"
#include "lists/DatenQSOFkt.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "platform/appsetup.h"
#include "prefix/oPrefix.h"
#include "print/DruckDialoge.h"
#include "print/LabelDialogTextAbfrage.h"
#include "print/EMailQSL.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/dbProjectDienste.h"
#include "projects/oProjecte.h"
#include "qso/Callbuch.h"
#include "qso/QSOListen.h"
#include "qso/USStates.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "shell/ShellIntern.h"
#include "shell/UntereDienste.h"
#include "ui/Winskal.h"
#include "shell/StartWin.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"
#include "tools/ToolsFkt.h"
#include "ui/Muster.h"
#include "ui/ProgrammStil.h"
#include "ui/qvBilder.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The start measurement of bench/kaltstart.sh: with QD_KALTSTART_T0 (the launch time in
// nanoseconds since the epoch) the program writes to stderr when the steps of its start began
// (with the main thread's processor time; QD_KALTSTART_ALLE: every traced step) and when the
// main window was first mapped, and ends there. Dialogs of the start are closed
// at once, so that no waiting for a person is counted.
class TStartMessung : public QObject
{
public:
    explicit TStartMessung(qint64 t0)
        : t0(t0), alleSchritte(qEnvironmentVariableIsSet("QD_KALTSTART_ALLE"))
    {
        qdbase::setSQLMonitorSink([this](const QString &s) {
            static const char *const schritte[] = {"THauptWin.FormCreate in",
                                                   "THauptWin.InitAlleDateien in",
                                                   "Lesesetups in",
                                                   "Lesesetups out",
                                                   "THauptWin.InitAlleDateien out",
                                                   "THauptWin.DoStartfenster in 0",
                                                   "THauptWin.DoStartfenster in 2",
                                                   "THauptWin.HideAll in",
                                                   "THauptWin.UpdateAll in",
                                                   "THauptWin.InitLayout in",
                                                   "THauptWin.InitHauptmenue in",
                                                   "THauptWin.Formcreate out",
                                                   "THauptWin.FormShow in"};
            if (alleSchritte) {
                marke(s);
                return;
            }
            for (const char *n : schritte)
                if (s.startsWith(QLatin1String(n)) && !gesehen.contains(s)) {
                    gesehen << s;
                    marke(s);
                }
        });
        TqvForm::setModalRunner([this](TqvForm &f) {
            marke(QStringLiteral("Dialog: ") + f.windowTitle());
            f.close();
            return f.ModalResult();
        });
    }
    // A point of the start: the wall time since the launch and the main thread's processor time.
    struct Zeitpunkt
    {
        qint64 ns = 0;
        double cpuMs = 0;
        static Zeitpunkt jetzt()
        {
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            return {std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count(),
                    cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6};
        }
    };
    void marke(const QString &text, const Zeitpunkt z = Zeitpunkt::jetzt())
    {
        zeilen << QStringLiteral("%1 ms  (CPU %2)  %3")
                      .arg((z.ns - t0) / 1e6, 8, 'f', 1)
                      .arg(z.cpuMs, 6, 'f', 1)
                      .arg(text);
    }
    // Ends the measurement when the window is first on the screen.
    void beobachte(QWidget *fenster)
    {
        fenster->winId();
        new qdshellintern::TErsteAnzeige(
            fenster->windowHandle(), [this] { ende(); }, this);
    }

private:
    [[noreturn]] void ende()
    {
        marke(QStringLiteral("gemappt"));
        for (const QString &z : std::as_const(zeilen))
            std::fprintf(stderr, "%s\n", qPrintable(z));
        std::fflush(stderr);
        // As a closing program does: the next start finds no lock left behind.
        EinzelInstanzFreigeben();
        std::_Exit(0);
    }

    qint64 t0;
    bool alleSchritte;
    QStringList zeilen;
    QStringList gesehen;
};

} // namespace

bool anzeigeVorhanden(QString *hinweis)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (hinweis)
        *hinweis = QStringLiteral(
            "Qardisto braucht eine grafische Oberfläche, aber es wurde keine Anzeige gefunden "
            "(DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt).\n"
            "Starten Sie das Programm in einer Desktop-Sitzung oder ohne Bildschirm mit "
            "\"xvfb-run ./qd run\".");
    return false;
}

bool bereiteAnwendungVor()
{
    QApplication::setApplicationName(QStringLiteral("Qardisto"));
    // Ties the windows to the desktop entry (name and icon in the desktop's task list).
    QGuiApplication::setDesktopFileName(QStringLiteral("qardisto"));
    qdui::installProgramStyle();
    installiereUntereDienste();
    const bool texteOk = qdplatform::prepareQtApplication();
    qdui::installProgramFont();
    AnwendungHilfeDatei = QStringLiteral("Qd.chm");
    StartVerzeichnis = aktuellesVerzeichnisMitTrenner();
    return texteOk;
}

bool ladeMauszeiger()
{
    return qdbase::CursorTabelle::instance().ladeAlle();
}

namespace {

// The print conditions of a design element as the QSO layer evaluates them: the records of
// both lists share the 307-byte image of a selection row (operator, value, field number); the
// bytes after the field number mean nothing on an element and are not taken over. Elements
// name their fields by position, not by the match list. Without a QSO no record can hold.
bool elementBedingungErfuellt(TdbProjectBase *dbLabel, TdbQSO *dbQSO,
                              const qdlabel::TMaskenOptionListe &liste)
{
    std::vector<PHListE> zeilen(liste.size());
    TPHListe zeiger;
    bool aktiv = false;
    for (size_t i = 0; i < liste.size(); ++i) {
        std::memcpy(static_cast<void *>(&zeilen[i]), liste[i].bytes.data(),
                    offsetof(PHListE, FeldNr) + 1);
        zeiger.push_back(&zeilen[i]);
        aktiv = aktiv || !liste[i].istLeer();
    }
    if (!dbQSO)
        return !aktiv && !liste.empty();
    return NurNichtWennErfuellt(dynamic_cast<TdbProject *>(dbLabel), *dbQSO, nullptr, nullptr,
                                zeiger, false);
}

// The sheet's resolution: that of the form the owner names for scaling; 96 without a form.
int32_t blattAufloesung(const QObject *besitzer)
{
    auto *form = qobject_cast<TqvForm *>(const_cast<QObject *>(besitzer));
    return form ? oWinskal().getBildschirmAufloesung(form->GetSkalForm()) : 96;
}

} // namespace

// The program's wiring: every hook a lower folder leaves for a higher one is installed from
// here (or by the installer named here), once the service objects stand.
//
// Installed here:
//   label/elements  TextAbfrageDialog           the text asked at print time (print)
//   label/elements  NurNichtWennErfuellt        print conditions, optional texts (qso)
//   label/elements  BlattBildschirmAufloesung   the sheet's resolution (ui)
//   projects        aktEingabe                  the current own-data input file (projects)
//   projects        qsoTabelleSchliessen/Oeffnen  the QSO table around a new key (qso)
//   projects        eigeneDatenRollenFinden     an own data file's call, date, mode, band and
//                                               frequency fields (import)
//   projects        eigeneDatenStand            what that search reads of the file (import)
// By the installers called here:
//   installiereUntereDienste (in bereiteAnwendungVor): message and dialog services,
//       prefix choice, printer choice, printer start step
//   installiereEMailQSL: the e-mail step of print runs
//   installiereToolsFkt: the e-mail address question
//   installiereLabelDialoge: label list, catalogue, symbol, template choice, placeholder
//       assignment, picture file choice
//   installiereDruckDialoge: printer set-up, print dialog, printer choice, repeat question,
//       preview, result list
//   installiereDatenauswahl, installiereImportStatuszeile: the import's selection and
//       status line
// By the import's own services (importDienste, ImportFkt.cpp): the open-log dialog, the file
// and folder choices of a log (LogSucheDatei, LogSucheWahl), the own-data choice, the readers.
// By the start of the service objects (starteDienstobjekte): the QSO services of the prefix
// tables (startPrefix), the QSL managers (startDatQSLM), the county names (startDatQSO), the
// input-form captions (startDatEingabe), the label module's option texts, label sizes, main
// window messages and successor layout (startLabelFkt), the current label (startProjecte),
// the settings folder (startSetups).
// By the main window when it is made (THauptWin::installiereProgrammDienste, FormCreate): the
// main window's services, the statistics' close question, the backup's tables and log
// projects, the toolbar width and start page state.
void installiereDienste()
{
    qdprint::installiereEMailQSL();
    qdtools::installiereToolsFkt();
    qdlabel::installiereLabelDialoge();
    qdprint::installiereDruckDialoge();
    installiereDatenauswahl();
    installiereImportStatuszeile();

    qdlabel::InstalliereTextAbfrageDialog();
    qdlabel::NurNichtWennErfuellt().set(elementBedingungErfuellt);
    qdlabel::BlattBildschirmAufloesung().set(blattAufloesung);
    qdprojects::aktEingabe().set(
        []() -> TdbProject * { return oProjecte ? oProjecte->getAktEingabe() : nullptr; });
    qdprojects::qsoTabelleSchliessen().set([](TdbProject *p, enumLbWas was) {
        if (p && oDatQSO && oDBFkt)
            oDatQSO->Close(p, qsoBit(ToDatQSO::getEnumQSO(*p, was)), true, oDBFkt->DummyTreiber,
                           eTreiberSQLite, true);
    });
    qdprojects::qsoTabelleOeffnen().set([](TdbProject *p, enumLbWas was) {
        return p && oDatQSO && oDBFkt &&
               oDatQSO->Open(p, was, oDBFkt->DummyTreiber, eTreiberSQLite, true);
    });
    qdprojects::eigeneDatenRollenFinden().set(qdimport::EigeneDatenRollen);
    qdprojects::eigeneDatenStand().set(qdimport::EigeneDatenStand);
}

// Program-wide service objects, freed in reverse order at the end.
void starteDienstobjekte()
{
    qddata::startSetups();
    qddata::startVerzeichnisse();
    qdisam::registerEngineFactory();
    qddata::startDBFkt();
    qddata::startDatSetup();
    qddata::startDatSelect();
    qdprojects::startDatProject();
    qdprojects::startProjecte();
    qdqso::startDatUSStateCounty();
    qdqso::startDatCall();
    qdqso::startDatQSO();
    qdprefix::startDatPrefix();
    qdprefix::startPrefix();
    qdstats::startStatistiken();
    qdstats::startDatStatistik();
    qdprint::startDatGedruckt();
    qdprint::startDatAuswahlWerte();
    qdlists::startDatQSLM();
    qdlists::startDatEingabe();
    qdlists::startDatenQSOFkt();
    qdlabel::startDatEtikKarte();
    qdlabel::startDatSymbol();
    qdlabel::startLabelFkt();
    qdimport::startImportFkt();
    installiereDienste();
}

void stoppeDienstobjekte()
{
    qdimport::stopImportFkt();
    qdlabel::stopLabelFkt();
    qdlabel::stopDatSymbol();
    qdlabel::stopDatEtikKarte();
    qdlists::stopDatenQSOFkt();
    qdlists::stopDatEingabe();
    qdlists::stopDatQSLM();
    qdprint::stopDatAuswahlWerte();
    qdprint::stopDatGedruckt();
    qdstats::stopDatStatistik();
    qdstats::stopStatistiken();
    qdprefix::stopPrefix();
    qdprefix::stopDatPrefix();
    qdqso::stopDatQSO();
    qdqso::stopDatCall();
    qdqso::stopDatUSStateCounty();
    qdprojects::stopProjecte();
    qdprojects::stopDatProject();
    qddata::stopDatSelect();
    qddata::stopDatSetup();
    qddata::stopDBFkt();
    qddata::stopVerzeichnisse();
    qddata::stopSetups();
}

int qardistoMain(int argc, char **argv)
{
    qdplatform::setzePrivateDateirechte();
    const auto imMain = TStartMessung::Zeitpunkt::jetzt();
    QString hinweis;
    if (!anzeigeVorhanden(&hinweis)) {
        std::fprintf(stderr, "%s\n", qPrintable(hinweis));
        return 1;
    }
    qdplatform::startFontConfigPreload();
    qdplatform::startSessionBusPreconnect();
    QApplication app(argc, argv);
    std::unique_ptr<TStartMessung> messung;
    {
        bool ok = false;
        const qint64 t0 = qEnvironmentVariable("QD_KALTSTART_T0").toLongLong(&ok);
        if (ok && t0 > 0)
            messung = std::make_unique<TStartMessung>(t0);
    }
    if (messung) {
        messung->marke(QStringLiteral("main"), imMain);
        messung->marke(QStringLiteral("QApplication"));
    }
    if (!EinzelInstanzPruefung()) {
        qdplatform::finishFontConfigPreload();
        qdplatform::finishSessionBusPreconnect();
        return 0;
    }
    if (messung)
        messung->marke(QStringLiteral("Einzelinstanz geprüft"));
    oPaintFkt(); // links the pattern painter in, which installs itself for the painted controls
    if (!bereiteAnwendungVor())
        std::fprintf(stderr, "Qardisto: Qts deutsche Texte (qtbase_de) fehlen, "
                             "Standarddialoge erscheinen englisch.\n");

    if (messung)
        messung->marke(QStringLiteral("Übersetzungen, Schriften"));
    starteDienstobjekte();

    if (messung)
        messung->marke(QStringLiteral("Dienstobjekte"));
    // The start screen is shown before the main window is built; the window adopts it.
    qdplatform::finishFontConfigPreload();
    qdplatform::finishSessionBusPreconnect();
    // The window icon is drawn beside the start work; the main window sets it.
    qdui::bereiteProgrammIconVor();
    oStartWinCtrl = new TStartWinCtrl;
    oStartWinCtrl->Init(qApp, nullptr);
    oStartWinCtrl->Execute();
    if (messung)
        messung->marke(QStringLiteral("Startbildschirm"));
    auto hauptWin = std::make_unique<THauptWin>();
    if (messung)
        messung->marke(QStringLiteral("Hauptfenster gebaut"));
    HauptWin = hauptWin.get();
    int rc = 0;
    if (!hauptWin->FormCreate()) {
        // The databases did not start, or a close was accepted during the start.
        rc = hauptWin->closeverlangt ? 0 : 1;
    } else {
        if (messung)
            messung->beobachte(hauptWin.get());
        hauptWin->show();
        // Once the window shows: the frames get the program's icon, as the desktop entry has
        // it (each window built before would get it twice); the cursors, first needed in the
        // designer, are loaded; both from the event loop, after the first paint.
        QWidget *const fenster = hauptWin.get();
        new qdshellintern::TErsteAnzeige(
            fenster->windowHandle(),
            [fenster] {
                QTimer::singleShot(0, fenster, [] {
                    qdui::setzeProgrammIcon();
                    if (!ladeMauszeiger())
                        std::fprintf(stderr,
                                     "Qardisto: nicht alle Mauszeiger konnten geladen werden.\n");
                });
            },
            fenster);
        rc = app.exec();
        // Ended without the closing steps (a halt): the connections still close.
        if (!hauptWin->closeverlangt && hauptWin->IsamInitialisiert)
            hauptWin->dienste().SchliesseDatenbanken();
    }
    freeStartWinCtrl();
    hauptWin.reset();
    stoppeDienstobjekte();
    EinzelInstanzFreigeben();
    return rc;
}
