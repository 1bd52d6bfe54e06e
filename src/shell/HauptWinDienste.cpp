#include "shell/HauptWinDienste.h"
#include "ui/qvBitBtn.h"

#include "backup/BackupAutoFkt.h"
#include "backup/AuswahlMitSchaltern.h"
#include "backup/BackupRestoreFkt.h"
#include "tools/SQLMonitorForm.h"
#include "tools/ToolsFkt.h"
#include "base/BaseHooks.h"
#include "base/Programm.h"
#include "base/ProgrammFkt.h"
#include "base/ProtSS.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "browse/DatenBrowCtrl.h"
#include "data/SQLiteDriverListe.h"
#include "data/SetupQd.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenFkt.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/formats/LabelVorlagen.h"
#include "label/manage/Startsymbole.h"
#include "lists/DatenQSLM.h"
#include "lists/EigDatenEing.h"
#include "lists/EigDatenListe.h"
#include "lists/EigDatenLogs.h"
#include "lists/EingabeEditor.h"
#include "print/PrintedListe.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "prefix/dbPrefix.h"
#include "data/dbMeldung.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "print/LabelListeGedruckt.h"
#include "print/auswahlqso.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWin.h"
#include "shell/ImportAlt.h"
#include "shell/LabelListeSeite.h"
#include "shell/UeberWin.h"
#include "web/UpdateCtrl.h"
#include "web/WebSS.h"

#include <algorithm>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QDesktopServices>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>
#include <utility>

namespace {

std::unique_ptr<TdbTreiber> &dummy()
{
    return oDBFkt->DummyTreiber;
}

} // namespace

QString tabellenName(enumHauptTabelle t)
{
    static constexpr const char *kNamen[] = {"Label",    "LabelModul",     "QSLM",    "Prefix",
                                             "Gedruckt", "Eingabedateien", "Eingabe", "QSOEingabe"};
    static_assert(std::size(kNamen) == size_t(enumHauptTabelle::QSOEingabe) + 1);
    const auto i = size_t(t);
    return i < std::size(kNamen) ? QString::fromLatin1(kNamen[i]) : QString();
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
    if (!oDBFkt->Initialisiere_Datenbanken())
        return false;
    // A print result stopped while it was being stored is finished now.
    if (QString fehler; !TLabelListeGedrucktFkt::Nachholen(&fehler))
        qddata::zeigeDbMeldung(qddata::DbMeldungArt::Fehler, fehler);
    // So is a logbook change: the label with the new logbook gets its empty print list.
    if (QString fehler; !TLogEinlesenFkt::Nachholen(&fehler))
        qddata::zeigeDbMeldung(qddata::DbMeldungArt::Fehler, fehler);
    // The tables a label delete could not drop go now, also when no label is left.
    TLabelFkt::LoescheVorgemerkteTabellen();
    // No change is pending before a label is opened: a log table or print list that no label
    // names was left by a run that ended in the middle of one. Not while several instances are
    // allowed ("vxmehrfach.dat"): another may hold a change that is not stored yet.
    if (!QFileInfo::exists(QDir::current().filePath(QStringLiteral("vxmehrfach.dat"))))
        TLabelFkt::RaeumeUnbenannteTabellenAuf();
    return true;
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
        if (!oLabelFkt || !oLabelFkt->Init_Dateien(false))
            return false;
        // A symbol table without any symbol gets the program's starter set.
        qdlabel::SchreibeStartsymbole();
        // Likewise an empty template table gets the starter templates.
        qdlabel::SchreibeStartvorlagen();
        return true;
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
    Lesesetups(false);
    m_hinweisEigeneAngaben = EigeneAngabenFehlen();
}

void THauptWinDienste::HinweiseNachStart()
{
    if (std::exchange(m_hinweisEigeneAngaben, false))
        HinweisEigeneAngaben();
}

bool THauptWinDienste::SchreibeSetups()
{
    return ::SchreibeSetups();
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

bool THauptWinDienste::CheckBackupDatum(uint8_t kind)
{
    return oBackupRestoreFkt().CheckBackupDatum(kind);
}

namespace {

// While it lives, a backup or restore run closes the main window's tables and opens them
// again when it ends.
struct BackupTabellen
{
    explicit BackupTabellen(THauptWin &w)
    {
        TBackupRestoreFkt &f = oBackupRestoreFkt();
        f.TabellenSchliessen = [&w] { w.EntferneAlleDateien(); };
        f.TabellenOeffnen = [&w](bool restore) { w.InitAlleDateien(false, restore, false); };
    }
    ~BackupTabellen()
    {
        oBackupRestoreFkt().TabellenSchliessen = {};
        oBackupRestoreFkt().TabellenOeffnen = {};
    }
    BackupTabellen(const BackupTabellen &) = delete;
    BackupTabellen &operator=(const BackupTabellen &) = delete;
};

} // namespace

void THauptWinDienste::DoBackupRestore(THauptWin &w, bool backup, bool autorestore, uint8_t kind)
{
    const BackupTabellen tabellen(w);
    oBackupRestoreFkt().DoBackupRestore(&w, backup, autorestore, kind);
}

void THauptWinDienste::AutoBackup(bool ohneFrage, bool erzwingen)
{
    oBackupAutoFkt().Backup(ohneFrage, erzwingen);
}

bool THauptWinDienste::Datenschutz(bool zustimmung)
{
    return oToolsFkt().Datenschutz(zustimmung);
}

void THauptWinDienste::HoleUpdateInfo(std::function<void()> fertig)
{
    // In the background; fertig runs only when a checked file arrived.
    oUpdateFkt().HoleInfoImHintergrund(oSetups ? oSetups->getExtern()->Programme.QardistoPfadDaten
                                               : QString(),
                                       [fertig](bool neu) {
                                           if (neu && fertig)
                                               fertig();
                                       });
}

int64_t THauptWinDienste::ProgrammGroesse()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).size();
}

void THauptWinDienste::OeffneMaskeneditor(THauptWin &w, bool frage, bool vonListe)
{
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    if (!label || !HatAktLabel()) {
        Hinweis()(
            Sprachtext(QStringLiteral("Bitte wählen Sie zuerst das Label aus, das im Maskeneditor "
                                      "bearbeitet werden soll.")));
        return;
    }
    // Opening the editor reads the label, its format and its log: on a failing disk each read
    // fails alike, one message says it; an editor that did not open told its cause itself.
    std::optional<qddata::DbMeldungenHalten> meldungen(std::in_place);
    // The label check as the labels setting asks for it: not this label, or always the
    // choice, shows the label list, where a click opens the editor on the label clicked.
    if (frage && oLabelFkt && !oLabelFkt->LabelOKFrage(label)) {
        meldungen->ersteWeitergeben();
        meldungen.reset();
        w.ZeigeLabelListeSeite();
        labelListeSeite(w)->setWahlFuerMaskeneditor(true);
        return;
    }
    std::unique_ptr<qdlabel::TLabelMaskenEditorCtrl> ctrl;
    try {
        ctrl = std::make_unique<qdlabel::TLabelMaskenEditorCtrl>(&w, label, false, vonListe);
    } catch (...) {
        meldungen->ersteWeitergeben();
        throw;
    }
    if (ctrl->QD3Ctrl) {
        meldungen->ersteWeitergeben();
        meldungen.reset();
        // The classic layout runs as a modal window of its own; the main window embeds nothing.
        ctrl->QD3Ctrl->Execute();
        return;
    }
    qdlabel::TLabelMaskenEditorQD4Ctrl &qd4 = *ctrl->QD4Ctrl;
    if (!qd4.Execute(false)) {
        if (const QString t = meldungen->erste(); !t.isEmpty())
            Protokoll(QStringLiteral("Maskeneditor: ") + t);
        meldungen->verwerfen();
        return;
    }
    meldungen->ersteWeitergeben();
    meldungen.reset();
    QWidget *panel = ctrl->Hauptpanel();
    QMenuBar *menue = ctrl->Hauptmenue();
    // The editor takes the whole width: the left strip and its splitter go while it is shown.
    w.panelhauptlinks_->hide();
    if (QSplitterHandle *h = w.SplitterhauptLinks->handle(1))
        h->hide();
    w.LabelMaskeneditorCtrl = std::move(ctrl);
    w.setVisibleP(panel, true);
    w.hauptmenuemerge(menue, true);
    qd4.AktiviereNachInit();
}

void THauptWinDienste::OeffneDruckseite(THauptWin &w)
{
    w.panelDruck()->Oeffnen(nullptr);
}

void THauptWinDienste::LabelErstellen(THauptWin &w, enumLabelErstellen art, bool vonListe)
{
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    if (!oLabelFkt || !label) {
        nichtVerfuegbar(Sprachtext(QStringLiteral("Label erstellen")));
        return;
    }
    const bool karte = art == enumLabelErstellen::NeuKarte;
    const bool etikette = art == enumLabelErstellen::NeuEtikette;
    const bool email = art == enumLabelErstellen::NeuEmail;
    const bool assi = art == enumLabelErstellen::Assistent;
    const bool aendern = art == enumLabelErstellen::Aendern;
    // From the newer label list the form is embedded in the window: it finishes through the
    // main window's message and goes back to the list when cancelled.
    if (vonListe && !assi && qdlabel::LabelLayoutVX7()()) {
        oLabelFkt->ZeigeLabelNeuForm(label, true, karte, etikette, email, true, false, nullptr,
                                     aendern, true);
        return;
    }
    // The new label's design is made from its template through an editor controller without
    // a window (straight into the label row); the editor then opens on the new label.
    bool neu = false;
    bool vorlageEingefuegt = false;
    {
        qdlabel::TLabelMaskenEditorCtrl vorlage(&w, label, true, vonListe);
        // The empty window behind the form and its wizard is dimmed; the editor follows.
        w.AusHauptform();
        try {
            neu = oLabelFkt->ZeigeLabelNeuForm(label, true, karte, etikette, email, false, assi,
                                               &vorlage, aendern, vonListe, &vorlageEingefuegt);
        } catch (...) {
            w.InHauptform(false);
            throw;
        }
        w.InHauptform(false);
    }
    if (!neu)
        return;
    OeffneMaskeneditor(w, false, vonListe);
    // The notice about the inserted template only when one was inserted.
    if (vorlageEingefuegt && w.LabelMaskeneditorCtrl)
        w.LabelMaskeneditorCtrl->ShowVorlageHinweis();
}

void THauptWinDienste::ZeigeLabelListe(THauptWin &)
{
    if (!oLabelFkt) {
        nichtVerfuegbar(Sprachtext(QStringLiteral("Label-Liste")));
        return;
    }
    oLabelFkt->ZeigeLabelListe(oProjecte ? oProjecte->getAktLabel() : nullptr, true, false, false,
                               false);
}

void THauptWinDienste::VorlageErstellen(THauptWin &w)
{
    // The modal new-label run has made its design already (LabelErstellen); the embedded form
    // of the newer layout leaves its choice with the label module. The editor open now gets
    // the design, else it goes into the label and the editor opened next loads it.
    if (oLabelFkt)
        oLabelFkt->VorlageErstellenNachNeu(
            oProjecte ? oProjecte->getAktLabel() : nullptr,
            dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w.LabelMaskeneditorCtrl.get()));
}

bool THauptWinDienste::Befehl(THauptWin &w, const QString &handler)
{
    const QByteArray h = handler.toLatin1();
    if (h.startsWith("MenueHilfe") && h != "MenueHilfeInfoClick") {
        Hilfe(w, 0);
        return true;
    }
    if (h == "MenueLabelExtrasDatensicherungClick") {
        // The choice opens the backup and restore wizard for its kind.
        const BackupTabellen tabellen(w);
        TBackrestWahlCtrl wahl;
        wahl.Init(&w);
        wahl.Execute();
        return true;
    }
    if (h == "MenueLabelExtrasUpdateverwaltungClick") {
        oVXModulUpdateFkt().ZeigeAufHaupttab(&w);
        return true;
    }
    if ((h == "miZusatzExportClick" || h == "miZusatzImportClick" ||
         h == "miZusatzKopierenClick") &&
        oLabelFkt) {
        // The label list reduced to one operation on the current label.
        oLabelFkt->ZeigeLabelListe(oProjecte ? oProjecte->getAktLabel() : nullptr, false,
                                   h == "miZusatzExportClick", h == "miZusatzImportClick",
                                   h == "miZusatzKopierenClick");
        return true;
    }
    if (h == "MenueHilfeInfoClick") {
        ZeigeInfo(&w);
        return true;
    }
    if (h == "MenueExtrasLocatorRechnerClick") {
        oToolsFkt().ZeigeKalkloc();
        return true;
    }
    if (h == "lsqlmonitorClick") {
        zeigeSQLMonitor();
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
    if (h == "MenueLabelDatenKartenClick" && oLabelFkt) {
        oLabelFkt->ZeigeEditKarten(false, nullptr, QString(), QString());
        return true;
    }
    if (h == "MenueLabelDatenVorlagenClick") {
        if (oLabelFkt)
            oLabelFkt->ZeigeVorlagen(oProjecte ? oProjecte->getAktLabel() : nullptr, false, nullptr,
                                     QString());
        return true;
    }
    if (h == "MenueLabelDatenSymboleClick") {
        if (oLabelFkt)
            oLabelFkt->ZeigeSymbole(oProjecte ? oProjecte->getAktLabel() : nullptr, false);
        return true;
    }
    if (h == "MenueLabelDatenEtikettenClick" && oLabelFkt) {
        oLabelFkt->ZeigeEditEtiketten(false, nullptr, QString(), QString());
        return true;
    }
    if (h == "MenueLabelDatenGedrucktClick") {
        oPrintedListeFkt().ZeigeGedruckt(!(oSetups && oSetups->VX7Erlaubt()));
        return true;
    }
    if (h == "MenueLabelDatenEigeneClick") {
        TEigDatenLogsCtrl c;
        c.Init(&w, false);
        c.Editor = [&w](bool neu, int32_t nr) { return qdlists::ZeigeEingabeEditor(&w, neu, nr); };
        c.BearbeiteEigLog = [&w](int32_t nr) {
            if (oProjecte && oProjecte->getAktEingabe()->FindeNr(nr))
                w.BearbeiteEigLog();
        };
        c.Execute();
        // a file deleted or changed there: the page shows what the current label has now
        w.UpdateHauptwin(true);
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

bool THauptWinDienste::ServerDruck(THauptWin &w, const QStringList &)
{
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    if (!label || label->Name().isEmpty()) {
        Hinweis()(Sprachtext(QStringLiteral("Der Druckauftrag „vempserv.000“ wurde nicht "
                                            "gedruckt, weil kein Label gewählt ist. Die Datei "
                                            "bleibt erhalten.")));
        return false;
    }
    // The print page's print run over the request, into the printer or PDF file chosen for
    // it: a preview would wait for someone at the server. It has ended when the call returns.
    TDruckSeite *seite = w.panelDruck();
    seite->btnDruckVClick(seite->btnDruck);
    w.ServerDruckFertig();
    return true;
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
    THauptWinDienste::Hinweis()(qdbase::KeinBrowserText(adresse));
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

void THauptWinDienste::ZeichneLabelvorschau(THauptWin &w, bool)
{
    TDruckSeite *seite = w.panelDruckGebaut();
    if (!seite || !seite->labelimage)
        return;
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    const QSize groesse = seite->labelimage->size();
    // A redraw is no action of the user: what it could not read goes to the protocol, the
    // action that led here tells the cause.
    qddata::DbMeldungenHalten meldungen;
    const QImage bild =
        label && !label->Name().isEmpty()
            ? TLabelFkt::Entwurfsbild(label->Gruppe(), label->Name(), groesse, QColor(Qt::white))
            : QImage();
    if (const QString t = meldungen.erste(); !t.isEmpty())
        Protokoll(QStringLiteral("Labelvorschau: ") + t);
    meldungen.verwerfen();
    if (bild.isNull())
        seite->labelimage->clear();
    else
        seite->labelimage->setPixmap(QPixmap::fromImage(bild));
}

bool THauptWinDienste::SchliesseSeiten(THauptWin &)
{
    return EntferneWennVohanden();
}

bool THauptWinDienste::UpdateSeiteTaste(THauptWin &, QKeyEvent *e, bool runter)
{
    // While the update page exists it takes every key.
    return runter ? oVXModulUpdateFkt().DoFormKeyDownHaupttab(e) : aktuellerUpdateCtrl() != nullptr;
}

qdbase::Seam<void(const QString &)> &THauptWinDienste::Hinweis()
{
    return TProgrammFkt::Hinweis();
}

void THauptWinDienste::nichtVerfuegbar(const QString &funktion)
{
    TProgrammFkt::nichtVerfuegbar(funktion);
}

// --- Label list page and own-data page

void THauptWinDienste::LabelInfo(THauptWin &)
{
    if (oLabelFkt && oProjecte && oProjecte->getAktLabel())
        oLabelFkt->LabelInfo(oProjecte->getAktLabel());
    else
        nichtVerfuegbar(Sprachtext(QStringLiteral("Label-Info")));
}

void THauptWinDienste::EigDatenServerEingabe(THauptWin &w)
{
    TdbProject *label = oProjecte ? oProjecte->getAktLabel() : nullptr;
    TEigDatenServer server;
    // The order and the copies as the print page sets them for the label.
    TDruckSeite *seite = w.panelDruck();
    server.SortIndex = std::max(0, seite->eSortierung->currentIndex());
    server.hintereinander = seite->eHintereinander->isChecked();
    server.DruckKopien = w.DruckKopien;
    server.AnzahlQSO = [&w](int32_t n) { w.AnzahlQSO = n; };
    TEigDatenEingCtrl c;
    c.Init(&w, 0, nullptr, true, label, &server);
    if (!c.Execute() && !c.letzterFehler.isEmpty())
        Hinweis()(c.letzterFehler);
}

void THauptWinDienste::DruckseiteAktualisieren(THauptWin &w, bool mitDatenauswahl)
{
    w.UpdateHauptwin(mitDatenauswahl);
}

bool THauptWinDienste::DruckseiteSichtbar(THauptWin &w)
{
    return w.panelDruckGebaut() && w.panelDruckGebaut()->isVisible();
}

std::unique_ptr<TDatenBrowCtrl> THauptWinDienste::ErstelleEigDatenBrowCtrl(THauptWin &w,
                                                                           TqvBrow *brow)
{
    return std::make_unique<TEigDatenBrowCtrl>(brow, false, nullptr, &w, ebrLayoutListe1);
}

void THauptWinDienste::OeffneEigDatenTabelle(THauptWin &w, TqvBrow *, TDatenBrowCtrl *ctrl)
{
    FreigebenEigDaten(w);
    SchliesseTabelle(enumHauptTabelle::QSOEingabe);
    InitEigDaten(w);
    TdbProject *eingabe = oProjecte ? oProjecte->getAktEingabe() : nullptr;
    if (auto *c = dynamic_cast<TEigDatenBrowCtrl *>(ctrl); c && eingabe)
        c->ReInitBrow(eingabe->autore());
}

int THauptWinDienste::EigDatenSpaltenbreite(TDatenBrowCtrl &ctrl, int spalte)
{
    auto *c = dynamic_cast<TEigDatenBrowCtrl *>(&ctrl);
    return c ? c->DoBrowColWidths(spalte) : 1;
}

void THauptWinDienste::EigDatenSpaltenSichern(TDatenBrowCtrl &ctrl)
{
    if (auto *c = dynamic_cast<TEigDatenBrowCtrl *>(&ctrl))
        c->SaveBrowSettings();
}

void THauptWinDienste::EigDatenNeu(THauptWin &w, TDatenBrowCtrl *ctrl)
{
    if (auto *c = dynamic_cast<TEigDatenBrowCtrl *>(ctrl))
        qdlists::eigDatenNeu(c->dateiNr(), &w, c);
}

void THauptWinDienste::EigDatenAendern(THauptWin &w, TDatenBrowCtrl *ctrl)
{
    if (auto *c = dynamic_cast<TEigDatenBrowCtrl *>(ctrl))
        qdlists::eigDatenAendern(c->dateiNr(), &w, c);
}

bool THauptWinDienste::EigDatenLoeschen(THauptWin &, TDatenBrowCtrl *ctrl)
{
    // the list removes the rows itself; the panel's own deletion never follows
    if (auto *c = dynamic_cast<TEigDatenBrowCtrl *>(ctrl))
        qdlists::eigDatenLoeschen(c->dateiNr(), c);
    return false;
}

// ---------------------------------------------------------------- print page

void THauptWinDienste::GetDatenauswahl(TdbProject *label, QStringList &liste, QStringList &zeilen,
                                       QStringList &sortNamen, int32_t &sortIndex, bool umgekehrt)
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

void THauptWinDienste::Druckeinrichtung(THauptWin &w, TdbProject *label, int32_t &von, int32_t &bis,
                                        bool &alle)
{
    if (!label) {
        nichtVerfuegbar(Sprachtext(QStringLiteral("Optionen")));
        return;
    }
    TLabelDruckoptionenCtrl c(label, false, von, bis, alle);
    if (c.Execute()) {
        von = c.druckDSVon;
        bis = c.druckDSBis;
        alle = c.druckalle;
        // The printer may be chosen again before the run: the copies go with the job.
        w.DruckKopien = c.druckKopien > 1 ? c.druckKopien : 1;
    }
}

void installiereDatenauswahl()
{
    importDienste().Datenauswahl = [](TdbProject *label) {
        if (!label)
            return;
        // A disk that fails makes each table the selection opens, and the settings it keeps
        // on OK and on closing, fail alike: one message says it after the window closed. The
        // window's own actions tell their failures themselves.
        qddata::DbMeldungenHalten meldungen;
        try {
            {
                Tauswahlqso form(nullptr, label, false, HauptWin);
                if (form.BrowInitOK)
                    form.ShowTransparentModal();
            }
            meldungen.ersteWeitergeben();
        } catch (const std::exception &e) {
            meldungen.ersteWeitergeben();
            qdprogramm::trace(QStringLiteral("Datenauswahl: ") + QString::fromUtf8(e.what()));
        }
    };
}

void installiereImportStatuszeile()
{
    importDienste().StatusZeile = [](enumEinlesenLBFortschritt mode, int32_t aktuell,
                                     int32_t gesamt, const QString &s, bool &) {
        THauptWin *w = HauptWin;
        if (!w || !w->eFortschrittlabel || !w->eFortschritt ||
            QThread::currentThread() != w->thread())
            return;
        switch (mode) {
        case eEinlesenLBFStart:
            // A start within the run keeps the text and resets the bar to the new maximum.
            if (!s.isEmpty() || w->eFortschrittlabel->isHidden())
                w->eFortschrittlabel->setText(Sprachtext(s));
            w->eFortschrittlabel->show();
            w->eFortschritt->setRange(0, std::max(gesamt, 1));
            w->eFortschritt->setValue(0);
            w->eFortschritt->show();
            if (w->lhersteller)
                w->lhersteller->hide();
            break;
        case eEinlesenLBFProgress:
            w->eFortschritt->setValue(std::clamp(aktuell, 0, w->eFortschritt->maximum()));
            break;
        case eEinlesenLBFEnd:
            w->eFortschrittlabel->clear();
            w->eFortschrittlabel->hide();
            w->eFortschritt->hide();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

bool THauptWinDienste::LogbuchZuordnung(THauptWin &w, TdbProject *label)
{
    // another logbook empties the label's print list
    if (!label || !qdlabel::DrucklisteLeerenFrage(*label))
        return false;
    // The placeholders of the design follow the new logbook's fields.
    if (oLabelFkt)
        return oLabelFkt->LogbuchZuordnungEntwurf(label);
    return oImportFkt && oImportFkt->ZuordnungLogbuchLabel(&w, label);
}

bool THauptWinDienste::EinlesenLogbuch(THauptWin &, TdbProject *label)
{
    // re-reads the label's file with its stored settings; a failure the import told of ends
    // the step, a read that did not start (no file bound) does not
    if (!oImportFkt || !label)
        return true;
    return oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, label, {}, false) ||
           !oImportFkt->scheiternGemeldet();
}

QWidget *THauptWinDienste::ErstelleQSOAuswahl(THauptWin &w, TdbProject *label)
{
    if (!label) {
        Hinweis()(Sprachtext(QStringLiteral("Bitte wählen Sie zuerst ein Label aus.")));
        return nullptr;
    }
    // A disk that fails makes each table the selection opens fail alike: one message says it.
    qddata::DbMeldungenHalten meldungen;
    // A failed match of the print list told its cause: the selection does not open on it.
    if (!qdprint::DrucklisteAbgleichen(*label).Fehler.isEmpty()) {
        meldungen.verwerfen();
        return nullptr;
    }
    try {
        QWidget *form = new Tauswahlqso(&w, label, true, &w);
        meldungen.ersteWeitergeben();
        return form;
    } catch (const std::exception &) {
        meldungen.ersteWeitergeben();
        return nullptr;
    }
}

void THauptWinDienste::Hilfe(THauptWin &, int32_t kontext)
{
    TqvBitBtn::HilfeOeffnen(kontext);
}
