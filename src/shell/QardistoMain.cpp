#include "shell/QardistoMain.h"

#include "base/Cursors.h"
#include "base/Programm.h"
#include "data/dbSelect.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "isam/IsamTabellen.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/dbSymbol.h"
#include "lists/DatenQSOFkt.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "platform/appsetup.h"
#include "prefix/oPrefix.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/Callbuch.h"
#include "qso/USStates.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "shell/StartWin.h"
#include "ui/Muster.h"

#include <QApplication>
#include <cstdio>
#include <memory>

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
    if (!qdplatform::prepareQtApplication())
        std::fprintf(stderr, "Qardisto: Qts deutsche Texte (qtbase_de) fehlen, "
                             "Standarddialoge erscheinen englisch.\n");
    AnwendungHilfeDatei = QStringLiteral("Qd.chm");
    const bool cursorsOk = qdbase::CursorTabelle::instance().ladeAlle();
    StartVerzeichnis = aktuellesVerzeichnisMitTrenner();
    return cursorsOk;
}

int qardistoMain(int argc, char **argv)
{
    QString hinweis;
    if (!anzeigeVorhanden(&hinweis)) {
        std::fprintf(stderr, "%s\n", qPrintable(hinweis));
        return 1;
    }
    QApplication app(argc, argv);
    if (!EinzelInstanzPruefung())
        return 0;
    oPaintFkt(); // links the pattern painter in, which installs itself for the painted controls
    if (!bereiteAnwendungVor())
        std::fprintf(stderr, "Qardisto: nicht alle Mauszeiger konnten geladen werden.\n");

    // Program-wide service objects, freed in reverse order at the end.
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
    qdprint::startDatGedruckt();
    qdprint::startDatAuswahlWerte();
    qdlists::startDatQSLM();
    qdlists::startDatEingabe();
    qdlists::startDatenQSOFkt();
    qdlabel::startDatEtikKarte();
    qdlabel::startDatSymbol();
    qdlabel::startLabelFkt();
    const auto stopListe = [] {
        qdlabel::stopLabelFkt();
        qdlabel::stopDatSymbol();
        qdlabel::stopDatEtikKarte();
        qdlists::stopDatenQSOFkt();
        qdlists::stopDatEingabe();
        qdlists::stopDatQSLM();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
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
    };

    auto hauptWin = std::make_unique<THauptWin>();
    HauptWin = hauptWin.get();
    int rc = 0;
    if (!hauptWin->FormCreate()) {
        // The databases did not start, or a close was accepted during the start.
        rc = hauptWin->closeverlangt ? 0 : 1;
    } else {
        hauptWin->show();
        rc = app.exec();
        // Ended without the closing steps (a halt): the connections still close.
        if (!hauptWin->closeverlangt && hauptWin->IsamInitialisiert)
            hauptWin->dienste().SchliesseDatenbanken();
    }
    freeStartWinCtrl();
    hauptWin.reset();
    stopListe();
    EinzelInstanzFreigeben();
    return rc;
}
