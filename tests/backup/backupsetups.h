// Settings of their own for the backup tests: a scratch data folder with the automatic-copy
// folder below it, put in place of the program's settings for the time of a test.
#pragma once

#include "backup/BackupIntern.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <memory>

namespace qdtest {

// Copies go through the read and write seams instead of the kernel while it lives.
[[nodiscard]] inline auto ohneKernKopie()
{
    return qdbackup::dateiIO().imKern.scoped(
        [](int, int, int64_t, int64_t) { return qdbackup::kKernNichtMoeglich; });
}

class BackupSetups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vorher = oSetups;
        setups = std::make_unique<ToSetups>();
        oSetups = setups.get();
        setups->Dirs.DirDaten = daten.path();
        setups->Dirs.AutobackupPfad = QStringLiteral("Backup/auto/");
    }
    void TearDown() override { oSetups = vorher; }

    ScratchDataFolder daten;
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher = nullptr;
};

} // namespace qdtest
