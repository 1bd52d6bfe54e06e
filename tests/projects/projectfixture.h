#pragma once
// A real data folder with the folders of the project tables and the project table family
// started; the current-project source is emptied and, unless a test wants it, the correction
// pass of the template table is switched off.
#include "data/tablelayer.h"
#include "projects/dbProject.h"
#include "projects/dbProjectBase.h"

#include <QDir>

namespace qdtest {

class ProjectTableTest : public TableLayerTest
{
protected:
    explicit ProjectTableTest(bool mitKorrektur = false) : mitKorrektur(mitKorrektur) {}

    void SetUp() override
    {
        TableLayerTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirLogbuch = dir.path() + "logbuch/";
        d.DirDiplom = dir.path() + "diplom/";
        d.DirTemp = dir.path() + "tmp/"; // created by the first open of a scratch table
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirDiplom);
        qdprojects::startDatProject();
        alteQuelle = qdprojects::setAktProjectQuelle(nullptr);
        if (!mitKorrektur)
            alterLauf = qdprojects::setKorrekturLauf(nullptr);
    }

    void TearDown() override
    {
        if (!mitKorrektur)
            qdprojects::setKorrekturLauf(std::move(alterLauf));
        qdprojects::setAktProjectQuelle(std::move(alteQuelle));
        qdprojects::stopDatProject();
        TableLayerTest::TearDown();
    }

    qdprojects::AktProjectQuelle alteQuelle;
    qdprojects::KorrekturLauf alterLauf;

private:
    bool mitKorrektur;
};

} // namespace qdtest
