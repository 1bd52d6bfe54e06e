#pragma once
// The automatic copy of the label database file: written through ".BU$" into ".BUP" when the
// program closes, and copied back on request.
#include "backup/BackupRestoreFkt.h"

#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;

// Result codes of the restore copy.
enum enumAutorestoreCode : uint8_t {
    eAutorestoreOk = 0,
    eAutorestorePuffer = 2,
    eAutorestoreTempDatei = 3,
    eAutorestoreKopieOeffnen = 4,
    eAutorestoreKopieLeer = 5,
    eAutorestoreKeineDatei = 6,  // the copy is a pipe, a device or a folder
    eAutorestoreBeschaedigt = 7, // the copy is no sound database
    eAutorestoreSchreiben = 11,
    eAutorestoreLesen = 12,
    eAutorestoreVerschieben = 21,
    eAutorestoreFalscheDatei = 31, // the copy belongs to another file
    eAutorestoreJournal = 32,      // an earlier restore's journal stays (told already)
};

// How an automatic backup ended.
enum class enumAutobackupErgebnis : uint8_t {
    Kopiert,
    Verneint,    // the question was answered no
    KeineQuelle, // no label file, or an empty one
    Groessenwaechter,
    Fehler, // a message was shown
};

class TBackupAutoFkt
{
public:
    // The automatic-backup folder: AutobackupPfad below the data folder, or as given when
    // absolute; ends in "/".
    static QString Ordner();
    enumAutobackupErgebnis Backup(bool auto_, bool erzwingen);
    // With an empty name the label file's copy is restored after a question.
    void Restore(const QString &autorestorepfad, const QString &autorestorename,
                 QProgressBar *backupformpb1, QProgressBar *backupformpb2, QLabel *backupformlc1,
                 QLabel *backupformlc2,
                 const PFortschrittBackupRestore &OnBackupRestoreFortschritt);
    // The code of the last restore copy.
    uint8_t letzterCode() const { return m_code; }

private:
    // Copies back and tells the user how it went.
    void melde(const QString &autorestorepfad, const QString &autorestorename, QProgressBar *pb1,
               QProgressBar *pb2, QLabel *lc1, QLabel *lc2,
               const PFortschrittBackupRestore &fortschritt, bool mitName);
    uint8_t restoreKopie(const QString &ordner, const QString &name, QProgressBar *pb1,
                         QProgressBar *pb2, QLabel *lc1, QLabel *lc2,
                         const PFortschrittBackupRestore &fortschritt, bool mitName);
    uint8_t m_code = 0;
    bool m_voll = false; // the last restore copy found the disk full
};

TBackupAutoFkt &oBackupAutoFkt();
