#pragma once
// The program on a clean machine: settings, documents and the shipped data in a scratch folder,
// no folder chooser, the service objects started and the main window created as at a start.
#include "base/Dateidialoge.h"
#include "data/dbMeldung.h"
#include "data/oVerzeichnisse.h"
#include "data/dbbase.h"
#include "platform/registry.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace qdtest {

// Its start questions are answered with OK.
inline void starteAufSaubererMaschine(ScratchDataFolder &dir, std::unique_ptr<THauptWin> &w)
{
    qdplatform::Registry::setStoreFiles(dir.file("reg/user.ini"), dir.file("reg/system.ini"));
    qdplatform::Registry::write(
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
        dir.path() + "Dokumente");
    QDir().mkpath(dir.path() + "Dokumente");
    ASSERT_TRUE(qddata::createShippedDataDatabase(dir.path() + "share/qardisto"));
    ToVerzeichnisse::setShippedDataFolder(dir.path() + "share/qardisto");
    FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
    starteDienstobjekte();
    w = std::make_unique<THauptWin>();
    ModalAnswer ja([](TqvForm &f) { f.setModalResult(mrOk); });
    ASSERT_TRUE(w->FormCreate());
}

// The main window closed, the databases shut, the service objects stopped and the folders and
// choosers of the start forgotten.
inline void beendeSaubereMaschine(std::unique_ptr<THauptWin> &w)
{
    w.reset();
    if (oDBFkt) {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
    }
    stoppeDienstobjekte();
    ToVerzeichnisse::setShippedDataFolder({});
    FileShellOperations::setFolderChooser({});
    FileShellOperations::setFileChooser({});
    qdplatform::Registry::setStoreFiles({}, {});
}

} // namespace qdtest
