#include "shell/HauptWinDienste.h"

#include "base/BaseHooks.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "browse/DatenBrowCtrl.h"
#include "data/SQLiteDriverListe.h"
#include "data/SetupQd.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "label/formats/LabelFkt.h"
#include "lists/DatenQSLM.h"
#include "lists/PrintedListe.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "prefix/dbPrefix.h"
#include "print/auswahlqso.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/DruckSeite.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWin.h"
#include "shell/ImportAlt.h"
#include "shell/LabelListeSeite.h"
#include "shell/UeberWin.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The consent value stored once the privacy statement was agreed to.
constexpr int32_t kDatenschutzZugestimmt = 1805;

std::unique_ptr<TdbTreiber> &dummy()
{
    return oDBFkt->DummyTreiber;
}

} // namespace

QString tabellenName(enumHauptTabelle t)
{
    switch (t) {
    case enumHauptTabelle::Label:
        return QStringLiteral("Label");
    case enumHauptTabelle::LabelModul:
        return QStringLiteral("LabelModul");
    case enumHauptTabelle::QSLM:
        return QStringLiteral("QSLM");
    case enumHauptTabelle::Prefix:
        return QStringLiteral("Prefix");
    case enumHauptTabelle::Gedruckt:
        return QStringLiteral("Gedruckt");
    case enumHauptTabelle::Eingabedateien:
        return QStringLiteral("Eingabedateien");
    case enumHauptTabelle::Eingabe:
        return QStringLiteral("Eingabe");
    case enumHauptTabelle::QSOEingabe:
        return QStringLiteral("QSOEingabe");
    }
    return QString();
}

void THauptWinDienste::FindeDatenordner(const QString &startVerzeichnis)
{
    // What the installer did on Windows: the shipped data database goes where the search
    // finds it, unless the search finds data already.
    oVerzeichnisse->installShippedData(startVerzeichnis);
    oVerzeichnisse->GetQardistoPfadDaten(startVerzeichnis, QString());
}

bool THauptWinDienste::InitialisiereDatenbanken()
{
    return oDBFkt->Initialisiere_Datenbanken();
}

void THauptWinDienste::SchliesseDatenbanken()
{
    QString nochOffen;
    oDBFkt->Schliesse_Datenbanken(nochOffen);
}

void THauptWinDienste::ErstelleBildressourcen(THauptWin &)
{
    // The pages paint their pictures themselves; nothing to load.
}

bool THauptWinDienste::OeffneTabelle(enumHauptTabelle t)
{
    switch (t) {
    case enumHauptTabelle::Label:
        return oDatProject &&
               oDatProject->Open(projectBit(eProjectLabel), dummy(), 0, eTreiberSQLite);
    case enumHauptTabelle::LabelModul:
        return oLabelFkt && oLabelFkt->Init_Dateien(false);
    case enumHauptTabelle::QSLM:
        return oDatQSLM && oDatQSLM->Open(3, dummy(), eTreiberSQLite);
    case enumHauptTabelle::Prefix:
        return oDatPrefix && oDatPrefix->Open(1, dummy(), eTreiberSQLite);
    case enumHauptTabelle::Gedruckt:
        return oDatGedruckt && oDatGedruckt->Open(1, dummy(), eTreiberSQLite);
    case enumHauptTabelle::Eingabedateien:
        return oDatProject &&
               oDatProject->Open(projectBit(eProjectEingabe), dummy(), 0, eTreiberSQLite);
    case enumHauptTabelle::Eingabe:
        return oDatEingabe && oDatEingabe->Open(1, dummy(), eTreiberSQLite);
    case enumHauptTabelle::QSOEingabe:
        return false; // opened by the tables that read it
    }
    return false;
}

void THauptWinDienste::SchliesseTabelle(enumHauptTabelle t)
{
    switch (t) {
    case enumHauptTabelle::Label:
        // The current rows hold table objects over the tables that close now.
        if (oProjecte)
            oProjecte->EntferneTreiber();
        if (oDatProject)
            oDatProject->Close(projectBit(eProjectLabel), true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::LabelModul:
        if (oLabelFkt)
            oLabelFkt->Entferne_Dateien();
        break;
    case enumHauptTabelle::QSLM:
        if (oDatQSLM)
            oDatQSLM->Close(3, true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::Prefix:
        if (oDatPrefix)
            oDatPrefix->Close(1, true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::Gedruckt:
        if (oDatGedruckt)
            oDatGedruckt->Close(1, true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::Eingabedateien:
        if (oDatProject)
            oDatProject->Close(projectBit(eProjectEingabe), true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::Eingabe:
        if (oDatEingabe)
            oDatEingabe->Close(1, true, dummy(), eTreiberSQLite);
        break;
    case enumHauptTabelle::QSOEingabe:
        if (oDatQSO && oProjecte)
            oDatQSO->Close(oProjecte->getAktEingabe(), qsoBit(eQSOLB6), true, dummy(),
                           eTreiberSQLite, false);
        break;
    }
}

void THauptWinDienste::LeseSetups()
{
    Lesesetups();
}

void THauptWinDienste::SchreibeSetups()
{
    ::SchreibeSetups();
}

void THauptWinDienste::InitEigDaten(THauptWin &w)
{
    TdbProject *eingabe = oProjecte ? oProjecte->getAktEingabe() : nullptr;
    if (eingabe && !eingabe->ImportDatei().isEmpty())
        w.dbQSO6Buildrow =
            std::make_unique<TdbQSO>(eingabe, eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
}

void THauptWinDienste::FreigebenEigDaten(THauptWin &w)
{
    w.dbQSO6Buildrow.reset();
}

void THauptWinDienste::KorrekturLabel()
{
    if (oLabelFkt)
        oLabelFkt->KorrekturLabel();
}

bool THauptWinDienste::CheckBackupDatum(uint8_t)
{
    // No backup schedule exists without the backup module.
    return false;
}

void THauptWinDienste::DoBackupRestore(THauptWin &, bool, bool, uint8_t) {}

void THauptWinDienste::AutoBackup(bool ohneFrage, bool)
{
    if (!ohneFrage &&
        !oMessages().qvJaNeinFrage(Sprachtext(QStringLiteral("Autobackup")), QString(),
                                   Sprachtext(QStringLiteral("Autobackup durchführen?")), true))
        return;
    const QString quelle =
        qdbase::mitTrenner(sqliteDriverListe().GetDateiPfad(eTreiberTabUserLabel)) +
        ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLabel);
    if (!QFileInfo::exists(quelle))
        return;
    const QString ordner =
        qdbase::mitTrenner(oSetups->DirDaten() + oSetups->getDirs()->AutobackupPfad);
    QDir().mkpath(ordner);
    const QString name = QFileInfo(quelle).fileName();
    const QString temp = ordner + name + QStringLiteral(".BU$");
    const QString kopie = ordner + name + QStringLiteral(".BUP");
    QFile::remove(temp);
    if (!QFile::copy(quelle, temp)) {
        oMessages().qvFehler(
            Sprachtext(QStringLiteral("Autobackup-Dateien können nicht angelegt werden")));
        return;
    }
    // The copy only takes the name of the good one when it is complete.
    QFile::remove(kopie);
    QFile::rename(temp, kopie);
}

bool THauptWinDienste::Datenschutz(bool zustimmung)
{
    ToSetupWeitere w = *oSetups->getWeitere();
    if (zustimmung && w.DatenschutzNr == kDatenschutzZugestimmt)
        return true;
    const bool ja = oMessages().qvJaNeinFrage(
        Sprachtext(QStringLiteral("Datenschutz")), Sprachtext(QStringLiteral("Datenschutz")),
        Sprachtext(QStringLiteral(
            "QARDISTO nutzt verschiedene Funktionen, mit denen Ihre  im Programm eingegeben "
            "Daten  verarbeitet und gespeichert werden. Im Folgenden haben wir die für den "
            "Datenschutz relevanten Funktionen beschrieben. ")),
        true);
    if (ja) {
        w.DatenschutzNr = kDatenschutzZugestimmt;
        oSetups->setWeitere(w);
    }
    return ja;
}

void THauptWinDienste::HoleUpdateInfo(std::function<void()>)
{
    // Without the web layer no update information is fetched.
}

int64_t THauptWinDienste::ProgrammGroesse()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).size();
}

void THauptWinDienste::OeffneMaskeneditor(THauptWin &, bool, bool)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Maskeneditor")));
}

void THauptWinDienste::OeffneDruckseite(THauptWin &w)
{
    if (w.panelDruck)
        w.panelDruck->Oeffnen(nullptr);
}

void THauptWinDienste::LabelErstellen(THauptWin &, enumLabelErstellen, bool)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Label erstellen")));
}

void THauptWinDienste::ZeigeLabelListe(THauptWin &)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Label-Liste")));
}

void THauptWinDienste::VorlageErstellen(THauptWin &) {}

bool THauptWinDienste::Befehl(THauptWin &w, const QString &handler)
{
    const QByteArray h = handler.toLatin1();
    if (h == "MenueHilfeInfoClick") {
        ZeigeInfo(&w);
        return true;
    }
    if (h == "MenueLabelExtrasEinstellungenClick") {
        ZeigeEinstellungen();
        return true;
    }
    if (h == "MenueLabelExtrasImportClick") {
        StarteImportAltversion(w);
        return true;
    }
    if (h == "MenueLabelExtrasImportVXClick") {
        StarteImportOvadex(w);
        return true;
    }
    if (h == "MenueLabelDatenGedrucktClick") {
        oPrintedListeFkt().ZeigeGedruckt(!(oSetups && oSetups->VX7Erlaubt()));
        return true;
    }
    if (h == "MenueLabelDatenQSLMClick" || h == "MenueLabelDatenQSLMONClick") {
        TDatenQSLMFkt &f = h == "MenueLabelDatenQSLMClick"
                               ? static_cast<TDatenQSLMFkt &>(oDatenQSLMFkt())
                               : oDatenQSLMonFkt();
        f.ZeigeQSLMManager(!(oSetups && oSetups->VX7Erlaubt()));
        return true;
    }
    return false;
}

bool THauptWinDienste::ServerDruck(THauptWin &, const QStringList &)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Drucken")));
    return false;
}

bool THauptWinDienste::StarteProgramm(const QString &pfad)
{
    const QFileInfo fi(pfad);
    if (!fi.isAbsolute() || !fi.isFile() || !fi.isExecutable())
        return false;
    return QProcess::startDetached(fi.absoluteFilePath(), {});
}

namespace {

void keinBrowser(const QString &adresse)
{
    THauptWinDienste::Hinweis()(
        Sprachtext(QStringLiteral("Die Seite konnte nicht geöffnet werden, weil kein Webbrowser "
                                  "gestartet werden konnte.\n\nBitte öffnen Sie die Adresse "
                                  "selbst:\n%1"))
            .arg(adresse));
}

} // namespace

void THauptWinDienste::OeffneWebseite(const QString &adresse)
{
    const QUrl url(adresse);
    const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdg.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            keinBrowser(adresse);
        return;
    }
    // xdg-open answers at once when it finds no browser; with one it may stay until the
    // browser ends, so it runs on by itself and only its failure is reported.
    auto *p = new QProcess(qApp);
    p->setProgram(xdg);
    p->setArguments({url.toString(QUrl::FullyEncoded)});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, adresse](int code, QProcess::ExitStatus st) {
        if (st != QProcess::NormalExit || code != 0)
            keinBrowser(adresse);
        p->deleteLater();
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, adresse](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        keinBrowser(adresse);
        p->deleteLater();
    });
    p->start();
}

bool THauptWinDienste::HatAktLabel()
{
    return TLabelFkt::HatAktLabel();
}

void THauptWinDienste::UpdateListView(THauptWin &w, bool mitDatenauswahl)
{
    if (auto *s = qobject_cast<TLabelListeSeite *>(w.panellistview))
        s->UpdateListView(mitDatenauswahl);
    else
        // No list to select through: the print page is refreshed as after an empty list.
        DruckseiteAktualisieren(w, mitDatenauswahl);
}

void THauptWinDienste::ZeichneLabelvorschau(THauptWin &, bool) {}

bool THauptWinDienste::SchliesseSeiten(THauptWin &)
{
    return false;
}

bool THauptWinDienste::UpdateSeiteTaste(THauptWin &, QKeyEvent *, bool)
{
    return false;
}

qdbase::Seam<void(const QString &)> &THauptWinDienste::Hinweis()
{
    static qdbase::Seam<void(const QString &)> h([](const QString &text) {
        oMessages().qvHinweis(QStringLiteral("Qardisto"), QString(), text, false);
    });
    return h;
}

void THauptWinDienste::nichtVerfuegbar(const QString &funktion)
{
    Hinweis()(Sprachtext(QStringLiteral("„%1“ ist in dieser Version noch nicht verfügbar."))
                  .arg(funktion));
}

// --- Label list page and own-data page

void THauptWinDienste::LabelInfo(THauptWin &)
{
    if (oLabelFkt && oProjecte && oProjecte->getAktLabel())
        oLabelFkt->LabelInfo(oProjecte->getAktLabel());
    else
        nichtVerfuegbar(Sprachtext(QStringLiteral("Label-Info")));
}

void THauptWinDienste::EigDatenServerEingabe(THauptWin &)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Eigene Daten erfassen")));
}

void THauptWinDienste::DruckseiteAktualisieren(THauptWin &w, bool mitDatenauswahl)
{
    w.UpdateHauptwin(mitDatenauswahl);
}

bool THauptWinDienste::DruckseiteSichtbar(THauptWin &w)
{
    return w.panelDruck && w.panelDruck->isVisible();
}

std::unique_ptr<TDatenBrowCtrl> THauptWinDienste::ErstelleEigDatenBrowCtrl(THauptWin &, TqvBrow *)
{
    return nullptr;
}

void THauptWinDienste::OeffneEigDatenTabelle(THauptWin &w, TqvBrow *, TDatenBrowCtrl *)
{
    FreigebenEigDaten(w);
    SchliesseTabelle(enumHauptTabelle::QSOEingabe);
    InitEigDaten(w);
}

int THauptWinDienste::EigDatenSpaltenbreite(TDatenBrowCtrl &, int)
{
    return 1;
}

void THauptWinDienste::EigDatenNeu(THauptWin &, TDatenBrowCtrl *)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Eigene Daten erfassen")));
}

void THauptWinDienste::EigDatenAendern(THauptWin &, TDatenBrowCtrl *)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Eigene Daten ändern")));
}

bool THauptWinDienste::EigDatenLoeschen(THauptWin &, TDatenBrowCtrl *)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Eigene Daten löschen")));
    return false;
}

// ---------------------------------------------------------------- print page

void THauptWinDienste::GetDatenauswahl(TdbProject *label, QStringList &liste, QStringList &zeilen,
                                       QStringList &sortNamen, int32_t &sortIndex,
                                       bool umgekehrt)
{
    liste.clear();
    zeilen.clear();
    sortNamen.clear();
    if (oLabelFkt && label)
        oLabelFkt->GetDatenauswahl(label, liste, zeilen, sortNamen, sortIndex, umgekehrt);
    else
        sortIndex = -1;
}

void THauptWinDienste::AendereSortierung(TdbProject *label, int32_t nr)
{
    if (oLabelFkt && label)
        oLabelFkt->AendereSortierung(label, nr);
}

void THauptWinDienste::DoDruck(THauptWin &, const TDruckAuftrag &a)
{
    if (a.vorschau)
        nichtVerfuegbar(Sprachtext(QStringLiteral("Druckvorschau")));
    else if (druckLabelArt(a.label) == enumDruckLabelArt::EMail)
        nichtVerfuegbar(Sprachtext(QStringLiteral("E-Mail senden")));
    else
        nichtVerfuegbar(Sprachtext(QStringLiteral("Drucken")));
}

void THauptWinDienste::Druckeinrichtung(THauptWin &, TdbProject *, int32_t &, int32_t &, bool &)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Optionen")));
}

bool THauptWinDienste::LogbuchZuordnung(THauptWin &, TdbProject *)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Logbuchdatei zuordnen")));
    return false;
}

void THauptWinDienste::EinlesenLogbuch(THauptWin &, TdbProject *)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Logbuchdaten aktualisieren")));
}

QWidget *THauptWinDienste::ErstelleQSOAuswahl(THauptWin &w, TdbProject *label)
{
    if (!label) {
        Hinweis()(Sprachtext(QStringLiteral("Bitte wählen Sie zuerst ein Label aus.")));
        return nullptr;
    }
    try {
        return new Tauswahlqso(&w, label, true, &w);
    } catch (const std::exception &) {
        return nullptr;
    }
}

void THauptWinDienste::Hilfe(THauptWin &, int32_t)
{
    nichtVerfuegbar(Sprachtext(QStringLiteral("Hilfe")));
}
