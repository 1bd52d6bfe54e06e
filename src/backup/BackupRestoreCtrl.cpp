/*
 * Controls a wizard that makes or restores a backup. The controller keeps the mode, the kind, the
 * set folder and the name of the copy, and moves values in TBackupRestoreCtrlRec records between
 * the form, the settings in oSetups and the service oBackupRestoreFkt. DoBackupRestore hides the
 * calling window, calls Init and then Execute, which owns the form for the length of the dialog.
 * The steps build on each other: GetBackupTyp settles the kind and, for a restore, the set; for a
 * backup ErstelleZusammenfassung settles the set folder; SichereDateien uses both.
 */
#include "backup/BackupRestoreCtrl.h"

#include "backup/BackupIntern.h"
#include "backup/BackupRestoreForm.h"
#include "base/BaseHooks.h"
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "base/oDates.h"
#include "data/SetupQd.h"
#include "data/oSetups.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextEdit>

namespace qdbackup {

// Returns a reference to one static object, so a function put in its place applies to later calls
// too. By default it runs SchreibeSetups.
qdbase::Seam<void()> &setupsSpeichern()
{
    static qdbase::Seam<void()> s([] { SchreibeSetups(); });
    return s;
}

} // namespace qdbackup

namespace {

// The rich text of the summary, line by line; bold stays on once set.
class Zusammenfassung
{
public:
    explicit Zusammenfassung(QTextEdit *memo) : m_memo(memo)
    {
        m_memo->clear();
        m_cursor = QTextCursor(m_memo->document());
    }
    void zeile(const QString &s)
    {
        // An empty document already has one block. Inserting another before the first line would
        // leave a blank line on top.
        if (!m_erste)
            m_cursor.insertBlock();
        m_erste = false;
        m_cursor.insertText(s);
    }
    void leer() { zeile(QStringLiteral(" ")); }
    void fett()
    {
        // Without a selection the format applies to text inserted from now on, and insertBlock
        // carries it into the next line. Lines already written keep their look.
        QTextCharFormat f = m_cursor.charFormat();
        f.setFontWeight(QFont::Bold);
        m_cursor.setCharFormat(f);
    }
    void wert(const QString &label, const QString &wert)
    {
        zeile(label + QStringLiteral(": ") + wert);
    }
    void jaNein(const QString &label, bool b)
    {
        wert(label, b ? QStringLiteral("ja") : QStringLiteral("nein"));
    }

private:
    QTextEdit *m_memo;
    QTextCursor m_cursor;
    bool m_erste = true;
};

QString zeitsteuerungText(uint8_t s)
{
    switch (s) {
    case 0:
    case 1:
        return Sprachtext(QStringLiteral("keine"));
    case 2:
        return Sprachtext(QStringLiteral("jeden Tag beim Programmaufruf vorschlagen"));
    case 3:
        return Sprachtext(QStringLiteral("immer beim ersten Programmaufruf der Woche vorschlagen"));
    case 4:
        return Sprachtext(QStringLiteral("immer beim ersten Programmaufruf im Monat vorschlagen"));
    case 5:
        return Sprachtext(QStringLiteral("vierteljährlich vorschlagen"));
    // An unknown value gives an empty text, and the summary then leaves the schedule line out.
    default:
        return {};
    }
}

// Characters counted from the end of s: n characters beginning vonHinten from the end.
QString vomEnde(const QString &s, int vonHinten, int n)
{
    // For a text ending in "31.01.2024 14:05", vonHinten 10 and n 4 give "2024". A text shorter
    // than vonHinten gives an empty result; a negative start would make mid return a piece from
    // the front instead.
    const qsizetype p = s.size() - vonHinten;
    if (p < 0)
        return {};
    return s.mid(p, n);
}

// Returns a copy, or default values while there is no oSetups. Changes to the copy reach the
// settings only through setBackup.
ToSetupBackup backupSetup()
{
    return oSetups ? *oSetups->getBackup() : ToSetupBackup{};
}

ToSetupDirs dirsSetup()
{
    return oSetups ? *oSetups->getDirs() : ToSetupDirs{};
}

} // namespace

TBackupRestoreCtrl::TBackupRestoreCtrl() = default;

// Form only points to the window; m_form owns it and frees it after this body, when the members
// are destroyed.
TBackupRestoreCtrl::~TBackupRestoreCtrl()
{
    Form = nullptr;
}

// Resets what an earlier choice left behind. It also clears dovis, so a caller that wants it set
// has to do so after Init.
void TBackupRestoreCtrl::Init(QWidget *owner, bool aBackup, bool autorestore, uint8_t zt)
{
    aowner = owner;
    backup = aBackup;
    bautorestore = autorestore;
    zeitsteuerungstyp = zt;
    unterverzeichnis.clear();
    autorestorename.clear();
    autorestorevollname.clear();
    LastDatum = 0;
    backupTyp = 0;
    dovis = false;
}

TBackupRestoreForm *TBackupRestoreCtrl::ErstelleForm()
{
    if (!m_form) {
        m_form = std::make_unique<TBackupRestoreForm>(this);
        Form = m_form.get();
    }
    return Form;
}

// The form must exist before initzeitsteuerung, which does nothing without one. A std::exception
// from building or showing the form is logged and counts as a cancelled dialog. Form is cleared
// before m_form is freed, so it does not point to a destroyed window.
bool TBackupRestoreCtrl::Execute()
{
    bool ok = false;
    try {
        ErstelleForm();
        if (zeitsteuerungstyp != 0)
            initzeitsteuerung(zeitsteuerungstyp);
        ok = Form->ShowTransparentModal(nullptr) == mrOk;
    } catch (const std::exception &e) {
        qdbase::ssProt(QStringLiteral("TBackupRestoreCtrl.Execute: ") +
                           QString::fromLocal8Bit(e.what()),
                       true);
        ok = false;
    }
    Form = nullptr;
    m_form.reset();
    return ok;
}

void TBackupRestoreCtrl::initzeitsteuerung(uint8_t zt)
{
    if (Form)
        Form->initzeitsteuerung(zt);
}

void TBackupRestoreCtrl::AufbauAuswahlundDatensicherungsart(TBackupBaum &treeviewbackupitems,
                                                            TBackupListe &listviewbackupitems)
{
    oBackupRestoreFkt().AufbauAuswahlundDatensicherungsart(backup, &treeviewbackupitems,
                                                           &listviewbackupitems);
}

void TBackupRestoreCtrl::AufbauAuswahlRestore(TBackupListe &listviewbackupitems)
{
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormVerzeichnis(r);
    oBackupRestoreFkt().AufbauAuswahlRestore(listviewbackupitems, r.eVerzeichnis_s);
}

// Relies on the unterverzeichnis that GetBackupTyp took from the chosen list entry, so that call
// has to come first.
void TBackupRestoreCtrl::AufbauTreeviewEinzelsicherung(TBackupBaum &treeviewitems)
{
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormVerzeichnis(r);
    oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(treeviewitems, r.eVerzeichnis_s,
                                                      unterverzeichnis);
}

// Takes over the selection and sets up the page to match. A backup uses the index i, where 0 to 3
// stand for the kinds 1 to 4, and ignores the caption; a restore works from the caption and
// ignores i. The record is first read from the form, so fields not set here go back as they came.
void TBackupRestoreCtrl::GetBackupTyp(int i, const QString &itemcaption)
{
    TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormBackupTyp(r);
    if (backup) {
        if (i < 0 || i > 3)
            return;
        backupTyp = uint8_t(i + 1);
        const size_t k = backupTyp - 1;
        r.btnbearbeiten_e = true;
        r.btnweiter_e = true;
        r.btnweiter_v = backupTyp != 4;
        r.btnbeenden_v = backupTyp == 4;
        r.btnabbruch_e = backupTyp != 4;
        r.ckeineFotos_v = backupTyp == 1;
        LastDatum = 0;
        const ToSetupBackup b = backupSetup();
        // Packing is stored as it is shown, but the set folder and the deletion of old sets are
        // stored inverted: 0 means a ticked box.
        if (backupTyp <= 3) {
            r.eVerzeichnis_s = dirsSetup().DirBackup;
            r.cDatensicherung_packen_b = b.BackupPacken[k] != 0;
            r.cunterverzeichnis_b = b.BackupUnterverzeichnis[k] == 0;
            r.cVerzeichnisseloeschen_b = b.BackupVerzeichnisseloeschen[k] == 0;
            LastDatum = b.BackupZeitsteuerungLDate[k];
            r.lauswahlerklaerung_s = fkt.sBText[backupTyp];
            r.cVerzeichnisseloeschen_e = backupTyp <= 2;
        } else {
            r.eVerzeichnis_s = dirsSetup().AutobackupPfad;
            r.cDatensicherung_packen_b = b.BackupautoPacken;
            r.cunterverzeichnis_b = b.BackupUnterverzeichnis[k] != 0;
            LastDatum = b.BackupZeitsteuerungLDate[k];
            r.lauswahlerklaerung_s = fkt.sautoalle;
        }
    } else {
        // Empty titles are skipped, since a lone blank would match a caption that begins with one.
        // The blank after a title keeps it from matching a longer title that begins alike.
        for (int n = 1; n <= 10; ++n)
            if (!fkt.sBTyp[size_t(n)].isEmpty() &&
                itemcaption.startsWith(fkt.sBTyp[size_t(n)] + QLatin1Char(' ')))
                backupTyp = uint8_t(n);
        // "... 31.01.2024 14:05": the set folder 20240131_1405_k.
        unterverzeichnis = vomEnde(itemcaption, 10, 4) + vomEnde(itemcaption, 13, 2) +
                           vomEnde(itemcaption, 16, 2) + QLatin1Char('_') +
                           vomEnde(itemcaption, 5, 2) + vomEnde(itemcaption, 2, 2) +
                           QLatin1Char('_') + QString::number(backupTyp);
        // Single files lie straight in the backup folder when no set folder of that name
        // exists (only older versions made set folders of this kind).
        if (backupTyp == 3 &&
            !QFileInfo(qdbase::mitTrenner(r.eVerzeichnis_s) + unterverzeichnis).isDir())
            unterverzeichnis.clear();
        // For kind 3 an empty unterverzeichnis is a valid result and means the backup folder
        // itself, so it does not block the next step.
        r.btnweiter_e = backupTyp != 0 && (!unterverzeichnis.isEmpty() || backupTyp == 3);
        if (backupTyp == 4) {
            const qsizetype a = itemcaption.indexOf(QLatin1Char('['));
            QString name = a < 0 ? QString() : itemcaption.mid(a + 1);
            const qsizetype b = name.indexOf(QLatin1Char(']'));
            if (b >= 0)
                name = name.left(b);
            // "abc.BUP" becomes "abc". The lower bound of 0 matters for names under four
            // characters: left returns the whole string for a negative count, so "ab" would come
            // back unchanged instead of empty.
            autorestorename = name.left(std::max<qsizetype>(0, name.size() - 4));
            autorestorevollname = itemcaption;
        }
    }
    Form->DatenInFormBackupTyp(r);
}

// Besides checking, this makes an accepted folder the new DirBackup, unless automatic copies are
// being restored. The error text goes to the form in either case, so an empty one removes an
// earlier message.
void TBackupRestoreCtrl::CheckVerzeichnis()
{
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormVerzeichnis(r);
    QString ordner = r.eVerzeichnis_s;
    QString fehler;
    // The start and the data folder exist, yet the check refuses them with its error text.
    const bool angenommen =
        oBackupRestoreFkt().CheckVerzeichnis(ordner, fehler) && fehler.isEmpty();
    // The folder of the automatic copies is no backup folder.
    if (angenommen && !bautorestore && oSetups) {
        ToSetupDirs d = *oSetups->getDirs();
        d.DirBackup = qdbase::mitTrenner(ordner);
        oSetups->setDirs(d);
    }
    r.lverzeichnisfehler_s = fehler;
    // Kind 4 may go on even when the folder is refused.
    r.btnweiter_e = angenommen || backupTyp == 4;
    Form->DatenInFormVerzeichnisCheck(r);
}

// The dialog gets the stored folder, not the one typed into the form. If it returns false, the
// form stays as it is.
void TBackupRestoreCtrl::AuswahlVerzeichnis()
{
    QString ordner = dirsSetup().DirBackup;
    if (bautorestore)
        ordner = qdbackup::absolut(dirsSetup().AutobackupPfad,
                                   TBackupRestoreFkt::getPfadProgrammDaten());
    if (!oFileShell().SelectDirectory(
            Sprachtext(QStringLiteral("Ordner wählen")) + QLatin1Char(':'), ordner))
        return;
    TBackupRestoreCtrlRec r;
    r.eVerzeichnis_s = ordner;
    Form->DatenInFormVerzeichnis(r);
}

// Fills the edit page for the kinds 1 to 3 and does nothing for others. SichernNachBearbeiten is
// its counterpart and must use the same inversions.
void TBackupRestoreCtrl::InitWerteBearbeitenNichtAuto()
{
    if (backupTyp < 1 || backupTyp > 3)
        return;
    const TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    const ToSetupBackup b = backupSetup();
    const size_t k = backupTyp - 1;
    TBackupRestoreCtrlRec r;
    r.lCaption2bearbeitenallg_s = Sprachtext(QStringLiteral("Datensicherungsart")) +
                                  QStringLiteral(": ") + fkt.sBTyp[backupTyp];
    r.lbearbeitenallgemein_s = fkt.sBText[backupTyp];
    r.eName_s = dirsSetup().DirBackup;
    r.checkpacken1_b = b.BackupPacken[k] != 0;
    r.checkUnterverzeichnis1_b = b.BackupUnterverzeichnis[k] == 0;
    r.checkVerzeichnisseloeschen1_b = b.BackupVerzeichnisseloeschen[k] == 0;
    r.checkkeineFotos_b = false;
    r.rzeit_b = b.BackupZeitsteuerung[k];
    Form->DatenInFormBearbeitenNichtAuto(r);
}

void TBackupRestoreCtrl::InitWerteBearbeitenAuto()
{
    const ToSetupBackup b = backupSetup();
    TBackupRestoreCtrlRec r;
    r.eautoname_s = dirsSetup().AutobackupPfad;
    r.eautobackup_b = b.Autobackup;
    // The setting is stored as a negation: nAutobackupFrage true means do not ask.
    r.eautoabfrage_b = !b.nAutobackupFrage;
    r.checkpacken2_b = b.BackupautoPacken;
    r.checkaktlog_b = false;
    r.checkUnterverzeichnis2_b = false;
    r.checkaktlog_v = false;
    r.checkUnterverzeichnis2_v = false;
    r.btnabbruch_e = true;
    Form->DatenInFormBearbeitenAuto(r);
}

// Writes the edit page into the settings of the current kind. Without oSetups or a kind from 1 to
// 4 nothing is read or saved.
void TBackupRestoreCtrl::SichernNachBearbeiten()
{
    if (!oSetups || backupTyp < 1 || backupTyp > 4)
        return;
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormBearbeiten(r);
    ToSetupBackup b = *oSetups->getBackup();
    ToSetupDirs d = *oSetups->getDirs();
    const size_t k = backupTyp - 1;
    // True is stored as 255, and the readers here only compare with 0. A ticked
    // checkUnterverzeichnis1_b is inverted to flag(false), which is 0, and
    // InitWerteBearbeitenNichtAuto turns that 0 back into a tick.
    const auto flag = [](bool v) { return uint8_t(v ? 255 : 0); };
    if (backupTyp <= 3) {
        b.BackupPacken[k] = flag(r.checkpacken1_b);
        b.BackupUnterverzeichnis[k] = flag(!r.checkUnterverzeichnis1_b);
        b.BackupVerzeichnisseloeschen[k] = flag(!r.checkVerzeichnisseloeschen1_b);
        // 0 from the form keeps the stored schedule. The date below is filled only if none is
        // stored yet, so changing an existing schedule does not move its last date.
        if (r.rzeit_b != 0)
            b.BackupZeitsteuerung[k] = r.rzeit_b;
        // A new schedule counts from today.
        if (b.BackupZeitsteuerung[k] != 0 && b.BackupZeitsteuerungLDate[k] <= 0)
            b.BackupZeitsteuerungLDate[k] = oDates().Today();
    } else {
        d.AutobackupPfad = r.eautoname_s;
        b.Autobackup = r.eautobackup_b;
        b.nAutobackupFrage = !r.eautoabfrage_b;
        b.BackupautoPacken = r.checkpacken2_b;
    }
    // The save function takes no arguments, so both records have to be in oSetups before it is
    // called.
    oSetups->setDirs(d);
    oSetups->setBackup(b);
    qdbackup::setupsSpeichern()();
}

void TBackupRestoreCtrl::InitWerteAutoVerzeichnis()
{
    if (!bautorestore)
        return;
    TBackupRestoreCtrlRec r;
    // A relative setting lies below the data folder, an absolute one stands for itself.
    r.eVerzeichnis_s =
        qdbackup::absolut(dirsSetup().AutobackupPfad, TBackupRestoreFkt::getPfadProgrammDaten());
    Form->DatenInFormAutoVerzeichnis(r);
}

// Writes the summary page anew on each call, as creating the Zusammenfassung clears the memo. The
// controller supplies the kind and the set, the form the folder and the options.
void TBackupRestoreCtrl::ErstelleZusammenfassung(QTextEdit *memozf,
                                                 const TBackupBaum &treeviewbackupitems)
{
    const TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    TBackupRestoreCtrlRec r;
    Form->DatenAusForm(r);
    Zusammenfassung z(memozf);
    const QString ordner = r.eVerzeichnis_s;
    const QString verzeichnisLabel = Sprachtext(QStringLiteral("Sicherungsverzeichnis"));
    const QString packenLabel = Sprachtext(QStringLiteral("Dateien packen"));
    const auto gruppenzeile = [](const QString &gruppe) {
        return Sprachtext(QStringLiteral("Gruppe")) + QStringLiteral(" \"") + gruppe +
               QStringLiteral("\" ") + Sprachtext(QStringLiteral("mit")) + QLatin1Char(':');
    };
    const QString einzug(10, QLatin1Char(' '));
    const size_t k = backupTyp >= 1 && backupTyp <= 10 ? backupTyp : 0;

    if (backup) {
        // The kind in bold, its folder and whether the files are packed.
        const auto sicherungsKopf = [&](const QString &art, const QString &verzeichnis) {
            z.leer();
            z.fett();
            z.zeile(art);
            z.leer();
            z.wert(verzeichnisLabel, verzeichnis);
            z.jaNein(packenLabel, r.cDatensicherung_packen_b);
        };
        z.zeile(Sprachtext(QStringLiteral("Folgende Datensicherung wird bereitgestellt:")));
        // This is more than display: the name is kept in the member, and SichereDateien passes it
        // on. The summary therefore has to be built before the run, and the set gets the name
        // shown here.
        if ((backupTyp == 1 || backupTyp == 2) && r.cunterverzeichnis_b)
            unterverzeichnis = TBackupRestoreFkt::Satzordner(backupTyp);
        else
            unterverzeichnis.clear();
        if (backupTyp == 1 || backupTyp == 2) {
            sicherungsKopf(fkt.sBTyp[k], qdbase::mitTrenner(ordner) + unterverzeichnis);
            z.jaNein(Sprachtext(QStringLiteral(
                         "bis auf letzte 3 Sicherungen alle älteren Datensicherungen löschen")),
                     r.cVerzeichnisseloeschen_b);
            z.leer();
            z.zeile(fkt.sBText[k]);
            z.leer();
            // The setting arrays count from 0, the titles and texts from 1: kind 2 reads
            // BackupZeitsteuerung[1] but sBTyp[2].
            const QString zs = zeitsteuerungText(backupSetup().BackupZeitsteuerung[k - 1]);
            if (!zs.isEmpty())
                z.wert(Sprachtext(QStringLiteral("Zeitsteuerung")), zs);
        } else if (backupTyp == 3) {
            sicherungsKopf(fkt.sBTyp[k], qdbase::mitTrenner(ordner) + unterverzeichnis);
            z.leer();
            z.zeile(Sprachtext(QStringLiteral("Es werden folgende Dateien gesichert")) +
                    QLatin1Char(':'));
            // A group line appears only if the group itself has the state kGruppeGewaehlt; chosen
            // files are listed whatever the state of their group.
            for (const TBackupKnoten &n : treeviewbackupitems) {
                if (n.ebene == 0 && n.zustand == kGruppeGewaehlt)
                    z.zeile(gruppenzeile(n.obj.data.gruppe));
                else if (n.ebene != 0 && n.zustand == kDateiGewaehlt)
                    z.zeile(einzug + n.obj.data.name);
            }
        } else if (backupTyp == 4) {
            sicherungsKopf(Sprachtext(QStringLiteral("Autobackup")), ordner);
            z.leer();
            z.zeile(fkt.sautoalle);
        }
        // GetBackupTyp took this date from the settings; 0 means there is none to show.
        if (LastDatum > 0) {
            z.leer();
            z.wert(Sprachtext(QStringLiteral("Datum der letzten Datensicherung")),
                   oDates().DateToDateString(LastDatum, QStringLiteral("dd.mm.yyyy")));
        }
        return;
    }

    const QString zurueck =
        Sprachtext(QStringLiteral("Es werden folgende Dateien zurückgesichert")) + QLatin1Char(':');
    z.leer();
    // An automatic copy has no file list here, so its caption from the selection stands for the
    // content.
    if (backupTyp == 4) {
        z.wert(verzeichnisLabel, qdbase::mitTrenner(ordner));
        z.leer();
        z.fett();
        z.zeile(zurueck);
        z.leer();
        z.zeile(autorestorevollname);
        return;
    }
    // The set's folder as its list entry names it, with no separator after it.
    z.wert(verzeichnisLabel, qdbase::mitTrenner(ordner) + unterverzeichnis);
    z.leer();
    z.fett();
    z.zeile(zurueck);
    z.leer();
    for (const TBackupKnoten &n : treeviewbackupitems) {
        if (n.ebene == 0 && n.zustand == kGruppeGewaehlt)
            z.zeile(gruppenzeile(n.obj.data.gruppe));
        else if (n.ebene != 0 && n.zustand == kDateiGewaehlt)
            z.zeile(einzug + n.caption);
    }
}

// The form supplies the folder and the options; kind, set folder and name of the copy come from
// the earlier steps. The ticks are taken from the tree passed in.
bool TBackupRestoreCtrl::SichereDateien(TBackupBaum &TreeViewbackupitems,
                                        const PZipFortschritt &onZIPProgressEvent,
                                        const PFortschrittBackupRestore &OnBackupRestoreFortschritt)
{
    TBackupRestoreCtrlRec r;
    Form->DatenAusFormSichern(r);
    return oBackupRestoreFkt().SichereDateien(
        backup, r.eVerzeichnis_s, unterverzeichnis, backupTyp, TreeViewbackupitems, r.ckeineFotos_b,
        bautorestore, r.cVerzeichnisseloeschen_b, r.cDatensicherung_packen_b, autorestorename,
        onZIPProgressEvent, OnBackupRestoreFortschritt);
}

void TBackupRestoreCtrl::GetAutorestoreordner(QStringList &ts, const QString &verzeichnis) const
{
    oBackupRestoreFkt().GetAutorestoreordner(ts, verzeichnis);
}

// --- Entry of the service

bool TBackupRestoreFkt::DoBackupRestore(QWidget *vonForm, bool backup, bool autorestore,
                                        uint8_t zeitsteuerungstyp)
{
    AufbauDateiliste();
    // The working folder and the calling window come back however the wizard ends.
    struct Zurueck
    {
        // Read when zurueck is created, before the wizard can change the working folder. As
        // zurueck is declared before ctrl, its destructor runs after that of ctrl.
        QString ordner = QDir::currentPath();
        QWidget *form = nullptr;
        bool zeigen = false;
        ~Zurueck()
        {
            if (form && zeigen)
                form->show();
            QDir::setCurrent(ordner);
        }
    } zurueck;
    auto ctrl = std::make_unique<TBackupRestoreCtrl>();
    ctrl->Init(vonForm, backup, autorestore, zeitsteuerungstyp);
    ctrl->dovis = true;
    zurueck.form = vonForm;
    // Has to be asked before hide(), after which the answer would be false. A window that was
    // already hidden is not shown at the end.
    const bool warSichtbar = vonForm && vonForm->isVisible();
    if (vonForm)
        vonForm->hide();
    // Set before Execute, so the window also returns if an exception leaves that call.
    zurueck.zeigen = warSichtbar;
    const bool ok = ctrl->Execute();
    // A dovis cleared during the dialog keeps the calling window hidden. It must be read before
    // ctrl is freed.
    zurueck.zeigen = warSichtbar && ctrl->dovis;
    ctrl.reset();
    return ok;
}
