#pragma once
// The backup screen: chooses a kind and a folder and runs a backup, or chooses a backup set
// or an automatic copy and reads it back.
#include "backup/BackupRestoreFkt.h"
#include "base/qvForm.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTreeWidget;
class TqvBitBtn;

class TBackupLaufForm : public TqvForm
{
    Q_OBJECT
public:
    // autorestore lists the automatic copies only; zeitsteuerungstyp is the kind whose
    // schedule opened the screen (0 when the user did).
    TBackupLaufForm(QWidget *owner, bool backup, bool autorestore, uint8_t zeitsteuerungstyp);

    QLabel *lUeberschrift = nullptr;
    QComboBox *cbArt = nullptr;
    QListWidget *lvSicherungen = nullptr;
    QLineEdit *eVerzeichnis = nullptr;
    QCheckBox *cPacken = nullptr;
    QCheckBox *cUnterverzeichnis = nullptr;
    QCheckBox *cLoeschen = nullptr;
    QTreeWidget *tvDateien = nullptr;
    QProgressBar *pbFortschritt = nullptr;
    QLabel *lStatus = nullptr;
    TqvBitBtn *btnStart = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;
    TqvBitBtn *btnSchliessen = nullptr;
    // Backup only: switch to reading back a set or an automatic copy.
    TqvBitBtn *btnZuruecksichern = nullptr;
    TqvBitBtn *btnAutorestore = nullptr;

    enum class Wechsel : uint8_t { Keiner, Restore, Autorestore };
    Wechsel wechsel() const { return m_wechsel; }

    // Whether the last run ended complete.
    bool laufVollstaendig() const { return m_vollstaendig; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void artGewaehlt();
    void sicherungenLesen();
    void sicherungGewaehlt();
    void baumZeigen();
    void starteLauf();
    void fortschritt(enumBackupRestoreFortschritt mode, const QString &s1, int64_t aktuell1,
                     int64_t gesamt1, const QString &s2, bool &abbruch);

    bool m_backup;
    bool m_autorestore;
    uint8_t m_zeitsteuerungstyp;
    TBackupBaum m_baum;
    QStringList m_saetze; // set folder or copy name of each restore item
    QList<uint8_t> m_arten;
    Wechsel m_wechsel = Wechsel::Keiner;
    bool m_laeuft = false;
    bool m_abbruch = false;
    bool m_vollstaendig = false;
    int64_t m_gesamt = 0;
    int64_t m_erledigt = 0;
};
