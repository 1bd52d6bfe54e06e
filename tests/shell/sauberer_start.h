#pragma once
// The program on a clean machine: settings, documents and the shipped data in a scratch folder,
// no folder chooser, the service objects started and the main window created as at a start.
#include "base/Dateidialoge.h"
#include "base/ssMeldung.h"
#include "data/dbMeldung.h"
#include "data/oVerzeichnisse.h"
#include "data/dbbase.h"
#include "import/ImportFkt.h"
#include "label/manage/LabelListeFormVX4.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "platform/registry.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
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

// After a test on a disk that can fail: the disk sound, the message display of before back,
// the program ended and the disk taken away.
inline void beendeAufPlatte(std::unique_ptr<VollePlatte> &platte, qdbase::MeldungAnzeige &alte,
                            std::unique_ptr<THauptWin> &w)
{
    platte->voll = false;
    qdbase::setzeMeldungAnzeige(alte);
    beendeSaubereMaschine(w);
    platte.reset();
}

// A card format of 14 × 9 cm, "QSL 1" unless named otherwise, as the user made it in the card
// formats.
inline void legeKarteAn(const QString &gruppe = QStringLiteral("QSL"),
                        const QString &name = QStringLiteral("QSL 1"))
{
    TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
    karten.Clear();
    karten.SetGruppe(gruppe);
    karten.SetName(name);
    karten.SetBlattBreite(14);
    karten.SetBlattHoehe(9);
    ASSERT_TRUE(karten.Add());
}

// A label of the group on the card format, not yet bound to a log.
inline void legeLabelAn(const QString &name, const QString &karte = qdlabel::StandardKarteKey(),
                        const QString &gruppe = QStringLiteral("Standard"))
{
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    l.Clear();
    l.neuRecLabel.Gruppe.setStr(gruppe);
    l.setName(name);
    l.set_Karte(karte);
    ASSERT_TRUE(l.Add()) << qPrintable(name);
}

// The card "QSL 1" with the labels "Erste" and "Zweite" on it, "Erste" the current one.
inline void legeErsteUndZweiteAn()
{
    ASSERT_NO_FATAL_FAILURE(legeKarteAn());
    for (const char *name : {"Erste", "Zweite"})
        ASSERT_NO_FATAL_FAILURE(legeLabelAn(QString::fromLatin1(name)));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Erste")));
}

// The label clicked in the label list's tree (its rows hold the name in their first 20
// characters).
inline void markiereInLabelListe(TLabelListeFormVx4 &l, const QString &name)
{
    for (int k = 0; k < l.Labels->topLevelItemCount(); ++k) {
        QTreeWidgetItem *g = l.Labels->topLevelItem(k);
        for (int i = 0; i < g->childCount(); ++i)
            if (g->child(i)->text(0).left(20).trimmed() == name)
                l.Labels->setCurrentItem(g->child(i));
    }
}

// The label list's "Ändern", the box "nicht anzeigen" ticked, "Speichern" and the list closed,
// as the user hides a label. Other windows go to sonst.
inline void verbirgImLabelListe(THauptWin &w, const QString &name,
                                const std::function<void(TqvForm &)> &sonst)
{
    ModalAnswer liste([&](TqvForm &f) {
        auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
        if (!l) {
            sonst(f);
            return;
        }
        markiereInLabelListe(*l, name);
        l->btnAendernModal->click();
        l->enichtanzeigen->click();
        l->btnSpeichernModal->click();
        l->btnabbruchvx4->click();
    });
    w.Befehl(QStringLiteral("MenueLabelLabelListeClick"));
}

// The file the user picks in every open dialog from now on.
inline void waehleDatei(const QString &pfad)
{
    FileShellOperations::setFileChooser([pfad](FileChoice &c) {
        c.fileName = pfad;
        return true;
    });
}

// The log written to pfad and read into the current label as the user reads one: picked in the
// open dialog, the import's summary closed. The dialog keeps offering the file.
inline void liesLogEin(const QString &pfad, const QByteArray &inhalt)
{
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(inhalt), inhalt.size());
    }
    waehleDatei(pfad);
    ModalAnswer weiter(press(QStringLiteral("BitBtnSchliessen")));
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, oProjecte->getAktLabel(), {},
                                            false));
}

} // namespace qdtest
