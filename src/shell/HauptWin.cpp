#include "shell/HauptWin.h"

#include "base/Programm.h"
#include "base/Sprache.h"
#include "data/SetupQd.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "projects/oProjecte.h"

#include <QDir>

THauptWin *HauptWin = nullptr;

THauptWin::THauptWin(QWidget *parent) : TqvForm(parent)
{
    setObjectName(QStringLiteral("HauptWin"));
    setWindowTitle(QStringLiteral("Qardisto"));
    resize(1024, 700);
    SetHauptwin(this, this);
}

THauptWin::~THauptWin()
{
    if (HauptWin == this)
        HauptWin = nullptr;
    if (GetHauptwin() == this)
        SetHauptwin(nullptr, nullptr);
}

bool THauptWin::FormCreate()
{
    StartVerzeichnis = aktuellesVerzeichnisMitTrenner();
    // What the installer did on Windows: the shipped data database goes where the search
    // finds it, unless the search finds data already.
    oVerzeichnisse->installShippedData(StartVerzeichnis);
    oVerzeichnisse->GetQardistoPfadDaten(StartVerzeichnis, QString());
    ToSetupDirs dirs = *oSetups->getDirs();
    dirs.DirDaten = oSetups->getExtern()->Programme.QardistoPfadDaten;
    dirs.DirTemp = dirs.DirDaten + dirs.DirTemp;
    dirs.DirEMailQSL = dirs.DirDaten + dirs.DirEMailQSL;
    dirs.DirBackup = dirs.DirDaten + dirs.DirBackup;
    dirs.DirUpdate = dirs.DirDaten + dirs.DirUpdate;
    oSetups->setDirs(dirs);
    if (!dirs.DirDaten.isEmpty())
        for (const QString &d : {dirs.DirTemp, dirs.DirEMailQSL, dirs.DirBackup, dirs.DirUpdate})
            QDir().mkpath(d);
    qddata::applyFolderSettings();
    return oDBFkt->Initialisiere_Datenbanken();
}

void THauptWin::InitAlleDateien(bool MitLeseSetup)
{
    if (MitLeseSetup)
        Lesesetups();
}

void THauptWin::EntferneAlleDateien()
{
    SchreibeSetups();
    if (oProjecte)
        oProjecte->EntferneTreiber();
}
