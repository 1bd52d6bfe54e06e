/*
 * Starts a set of global services in a fixed order, points their folders into a temporary
 * directory and adds one label project that a benchmark can then read logs into. The constructor
 * does all the setup and the destructor stops the services again, later ones largely before those
 * they were started on. The services live outside the object, so its lifetime has to enclose all
 * work on the label.
 */
#pragma once
// A label on SQLite in a temporary data folder with the import and prefix services started,
// for the benchmarks that read logs through the whole import run.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "isam/IsamTabellen.h"
#include "prefix/PrefixDaten.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace importbench {

struct Umgebung
{
    // Deletes the folder in its own destructor, which runs after the body of ~Umgebung has closed
    // the database connections.
    QTemporaryDir dir;
    std::unique_ptr<TdbProject> label;

    // mitPrefixDaten: the prefix tables are built from the shipped cty.dat (DXCC keys resolve).
    explicit Umgebung(bool mitPrefixDaten)
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        // A reference into the global setup, so these assignments take effect there. They come
        // before Initialisiere_Datenbanken and label->Add().
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = dir.path() + "/";
        d.DirLogbuch = dir.path() + "/logbuch/";
        d.DirTemp = dir.path() + "/tmp/";
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirTemp);
        qdprojects::startDatProject();
        qdqso::startDatQSO();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        qdimport::startImportFkt();
        oDBFkt->Initialisiere_Datenbanken();
        if (mitPrefixDaten) {
            const QString cty = QStringLiteral(QD_QUELLEN "/resources/prefix/cty.dat");
            QString fehler;
            if (!qdprefix::erstellePrefixDaten(dir.path(), cty, fehler))
                std::fprintf(stderr, "%s\n", qPrintable(fehler));
        }
        oPrefix->GlobPrefixMenue = false;
        label = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        label->Clear();
        label->setName(QStringLiteral("Bench"));
        label->Add();
    }
    ~Umgebung()
    {
        // Reset by hand because a member is otherwise destroyed after this body, when the services
        // have already been stopped.
        label.reset();
        qdimport::stopImportFkt();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        qdqso::stopDatQSO();
        qdprojects::stopDatProject();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
    Umgebung(const Umgebung &) = delete;
    Umgebung &operator=(const Umgebung &) = delete;
};

} // namespace importbench
