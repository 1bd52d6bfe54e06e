/*
 * Runs the backup screen in one of two modes, writing a backup or reading one back. The
 * constructor builds and fills the widgets; afterwards the chosen kind or set decides the boxes,
 * m_baum and the tree. starteLauf copies the ticks of the tree into m_baum and blocks while the
 * service works, and progress reports keep the event loop alive. m_laeuft and m_abbruch connect
 * that run with the buttons and closeEvent. Tree items and m_baum must keep the same order, as
 * must the restore list, m_saetze and m_arten.
 */
#include "backup/BackupLaufForm.h"

#include "backup/BackupAutoFkt.h"
#include "base/Programm.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

// Shows one screen after another until one closes without a switch request. The switch buttons
// exist in backup mode only, so a second pass is the last. One complete run is enough for true: a
// finished backup followed by a restore screen closed unused still returns true.
bool TBackupRestoreFkt::DoBackupRestore(QWidget *vonForm, bool backup, bool autorestore,
                                        uint8_t zeitsteuerungstyp)
{
    bool vollstaendig = false;
    for (;;) {
        TBackupLaufForm form(vonForm, backup, autorestore, zeitsteuerungstyp);
        form.ShowTransparentModal(nullptr);
        vollstaendig = vollstaendig || form.laufVollstaendig();
        if (form.wechsel() == TBackupLaufForm::Wechsel::Keiner)
            return vollstaendig;
        backup = false;
        autorestore = form.wechsel() == TBackupLaufForm::Wechsel::Autorestore;
        zeitsteuerungstyp = 0;
    }
}

TBackupLaufForm::TBackupLaufForm(QWidget *owner, bool backup, bool autorestore,
                                 uint8_t zeitsteuerungstyp)
    : TqvForm(owner, Qt::Dialog), m_backup(backup), m_autorestore(autorestore),
      m_zeitsteuerungstyp(zeitsteuerungstyp)
{
    setObjectName(QStringLiteral("BackupLaufForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Datensicherung")));
    auto *lay = new QVBoxLayout(this);
    lUeberschrift =
        new QLabel(Sprachtext(backup ? QStringLiteral("Bereitstellen einer Datensicherung")
                                     : QStringLiteral("Zurücksichern einer Datensicherung")),
                   this);
    lUeberschrift->setObjectName(QStringLiteral("lUeberschrift"));
    QFont f = lUeberschrift->font();
    f.setBold(true);
    lUeberschrift->setFont(f);
    lay->addWidget(lUeberschrift);

    cbArt = new QComboBox(this);
    cbArt->setObjectName(QStringLiteral("cbArt"));
    lvSicherungen = new QListWidget(this);
    lvSicherungen->setObjectName(QStringLiteral("lvSicherungen"));
    lay->addWidget(cbArt);
    lay->addWidget(lvSicherungen);

    auto *zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(Sprachtext(QStringLiteral("Sicherungsverzeichnis")), this));
    eVerzeichnis = new QLineEdit(this);
    eVerzeichnis->setObjectName(QStringLiteral("eVerzeichnis"));
    zeile->addWidget(eVerzeichnis, 1);
    lay->addLayout(zeile);

    cPacken = new QCheckBox(Sprachtext(QStringLiteral("Datensicherung packen")), this);
    cPacken->setObjectName(QStringLiteral("cPacken"));
    cUnterverzeichnis = new QCheckBox(
        Sprachtext(QStringLiteral("Datensicherung in ein Unterverzeichnis mit Datum")), this);
    cUnterverzeichnis->setObjectName(QStringLiteral("cUnterverzeichnis"));
    cLoeschen = new QCheckBox(
        Sprachtext(QStringLiteral("bis auf letzte 3 Sicherungen alle älteren Datensicherungen "
                                  "löschen")),
        this);
    cLoeschen->setObjectName(QStringLiteral("cLoeschen"));
    for (QCheckBox *c : {cPacken, cUnterverzeichnis, cLoeschen})
        lay->addWidget(c);

    tvDateien = new QTreeWidget(this);
    tvDateien->setObjectName(QStringLiteral("tvDateien"));
    tvDateien->setHeaderHidden(true);
    lay->addWidget(tvDateien, 1);

    pbFortschritt = new QProgressBar(this);
    pbFortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    lay->addWidget(pbFortschritt);
    lay->addWidget(lStatus);

    auto *knoepfe = new QHBoxLayout;
    // Adds the button to knoepfe at once, so the order of the calls is the order on screen. In
    // restore mode the two switch buttons are not created and stay null, which starteLauf has to
    // check.
    const auto knopf = [&](const char *name, const QString &text) {
        auto *b = new TqvBitBtn(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
        return b;
    };
    if (backup) {
        btnZuruecksichern =
            knopf("btnZuruecksichern", Sprachtext(QStringLiteral("Datensicherung zurücksichern")));
        btnAutorestore =
            knopf("btnAutorestore", Sprachtext(QStringLiteral("Autobackup zurücksichern")));
        // The target is noted before the close, because DoBackupRestore reads wechsel() once the
        // modal call has returned. The init capture w = w copies the structured binding, which
        // C++17 does not let a lambda capture directly.
        for (auto [b, w] : {std::pair{btnZuruecksichern, Wechsel::Restore},
                            std::pair{btnAutorestore, Wechsel::Autorestore}})
            connect(b, &QAbstractButton::clicked, this, [this, w = w] {
                if (m_laeuft)
                    return;
                m_wechsel = w;
                close();
            });
    }
    knoepfe->addStretch(1);
    btnStart = knopf("btnStart", Sprachtext(backup ? QStringLiteral("Sichern")
                                                   : QStringLiteral("Zurücksichern")));
    btnAbbrechen = knopf("btnAbbrechen", Sprachtext(QStringLiteral("Abbrechen")));
    btnSchliessen = knopf("btnSchliessen", Sprachtext(QStringLiteral("Schließen")));
    btnAbbrechen->setEnabled(false);
    btnSchliessen->setCancel(true); // Esc closes the screen
    lay->addLayout(knoepfe);

    connect(btnStart, &QAbstractButton::clicked, this, [this] { starteLauf(); });
    connect(btnAbbrechen, &QAbstractButton::clicked, this, [this] { m_abbruch = true; });
    connect(btnSchliessen, &QAbstractButton::clicked, this, [this] {
        if (!m_laeuft)
            close();
    });

    TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    TBackupListe arten;
    fkt.AufbauAuswahlundDatensicherungsart(backup, &m_baum, &arten);
    const ToSetupDirs *dirs = oSetups ? oSetups->getDirs() : nullptr;
    if (backup) {
        lvSicherungen->hide();
        for (const TBackupListEintrag &a : arten)
            cbArt->addItem(a.caption);
        // Connected after the entries are in, because the first addItem already makes entry 0
        // current and would call artGewaehlt while the box is still being filled.
        connect(cbArt, &QComboBox::currentIndexChanged, this, [this] { artGewaehlt(); });
        eVerzeichnis->setText(dirs ? dirs->DirBackup : QString());
        // A schedule kind from 1 to 4 becomes a zero-based entry, so 3 selects entry 2; other
        // values select entry 0. Choosing the entry that is already current sends no signal, hence
        // the direct call of artGewaehlt afterwards.
        cbArt->setCurrentIndex(
            zeitsteuerungstyp >= 1 && zeitsteuerungstyp <= 4 ? zeitsteuerungstyp - 1 : 0);
        artGewaehlt();
    } else {
        cbArt->hide();
        for (QCheckBox *c : {cPacken, cUnterverzeichnis, cLoeschen})
            c->hide();
        eVerzeichnis->setText(autorestore ? TBackupAutoFkt::Ordner()
                                          : (dirs ? dirs->DirBackup : QString()));
        connect(eVerzeichnis, &QLineEdit::editingFinished, this, [this] { sicherungenLesen(); });
        connect(lvSicherungen, &QListWidget::currentRowChanged, this,
                [this] { sicherungGewaehlt(); });
        sicherungenLesen();
    }
}

void TBackupLaufForm::closeEvent(QCloseEvent *e)
{
    // A running backup stops after its current file; the window waits for it.
    if (m_laeuft) {
        // The ignored close is not repeated after the run, so the user has to close the screen
        // again. Until then the form must live on, because the progress callback holds this.
        m_abbruch = true;
        e->ignore();
        return;
    }
    TqvForm::closeEvent(e);
}

void TBackupLaufForm::artGewaehlt()
{
    const uint8_t k = uint8_t(cbArt->currentIndex() + 1);
    const ToSetupBackup b = oSetups ? *oSetups->getBackup() : ToSetupBackup{};
    const size_t i = size_t(k - 1);
    // Kind 4 keeps its packing choice in a field of its own. The other two settings are stored
    // inverted: 0 means a ticked box, and starteLauf writes them back the same way.
    cPacken->setChecked(k == 4 ? b.BackupautoPacken : b.BackupPacken[i] != 0);
    cUnterverzeichnis->setChecked(b.BackupUnterverzeichnis[i] == 0);
    cLoeschen->setChecked(b.BackupVerzeichnisseloeschen[i] == 0);
    // Set folders and their rotation exist for the kinds 1 and 2.
    cUnterverzeichnis->setEnabled(k <= 2);
    cLoeschen->setEnabled(k <= 2);
    cPacken->setEnabled(k != 4);
    // Only kind 3 lets the user pick files. The hidden tree is still filled for the other kinds,
    // since starteLauf walks it whatever the kind.
    tvDateien->setVisible(k == 3);
    baumZeigen();
}

// Rebuilds the tree from m_baum, one item per node. Files hang under the last group before them,
// so a depth-first walk meets the items in the order of m_baum, and starteLauf can match ticks
// with nodes by a plain counter. With group A holding two files and group B one, A is 0, its files
// 1 and 2, B is 3 and its file 4.
void TBackupLaufForm::baumZeigen()
{
    tvDateien->clear();
    QTreeWidgetItem *gruppe = nullptr;
    for (const TBackupKnoten &k : m_baum) {
        QTreeWidgetItem *item =
            k.ebene == 0 || !gruppe ? new QTreeWidgetItem(tvDateien) : new QTreeWidgetItem(gruppe);
        if (k.ebene == 0)
            gruppe = item;
        item->setText(0, k.caption);
        // With ItemIsAutoTristate Qt derives the tick of a group from its files and passes a click
        // on the group down to them, so only level 1 gets a state here.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        if (k.ebene == 1)
            item->setCheckState(0, k.zustand == kDateiGewaehlt ? Qt::Checked : Qt::Unchecked);
    }
    tvDateien->expandAll();
}

// Rebuilds the list together with m_saetze and m_arten. A skipped caption must enter none of the
// three, because the list row serves as index into the other two.
void TBackupLaufForm::sicherungenLesen()
{
    lvSicherungen->clear();
    m_saetze.clear();
    m_arten.clear();
    m_baum.clear();
    tvDateien->clear();
    TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    TBackupListe l;
    fkt.AufbauAuswahlRestore(l, eVerzeichnis->text());
    for (const TBackupListEintrag &e : l) {
        const int auf = int(e.caption.indexOf(QLatin1Char('[')));
        const bool kopie = auf >= 0 && e.caption.endsWith(QLatin1Char(']'));
        if (m_autorestore && !kopie)
            continue;
        if (kopie) {
            // For "x [abc.BUP]" the bracket is at 2 and the size is 11, so mid(3, 7) gives
            // "abc.BUP"; dropping the last four characters leaves "abc".
            QString n = e.caption.mid(auf + 1, e.caption.size() - auf - 2);
            m_saetze << n.left(n.size() - 4); // without ".BUP"
            m_arten << 4;
        } else {
            // "... 31.10.2023 13:45" back to the set folder 20231031_1345_k.
            const QString d = e.caption.right(16);
            uint8_t art = 0;
            for (uint8_t k = 1; k <= 3; ++k)
                if (e.caption.startsWith(fkt.sBTyp[k] + QLatin1Char(' ')))
                    art = k;
            m_saetze << d.mid(6, 4) + d.mid(3, 2) + d.left(2) + QLatin1Char('_') + d.mid(11, 2) +
                            d.mid(14, 2) + QLatin1Char('_') + QString::number(art);
            m_arten << art;
        }
        lvSicherungen->addItem(e.caption);
    }
    btnStart->setEnabled(false);
    lStatus->setText(lvSicherungen->count() == 0
                         ? Sprachtext(QStringLiteral(
                               "In diesem Verzeichnis befindet sich keine Datensicherung."))
                         : QString());
}

// Without a selection (row -1) and for automatic copies m_baum stays empty and the tree is hidden.
// The files of a set start out ticked, so starting at once asks for all of them.
void TBackupLaufForm::sicherungGewaehlt()
{
    const int r = lvSicherungen->currentRow();
    m_baum.clear();
    if (r >= 0 && r < m_saetze.size() && m_arten[r] != 4) {
        oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(m_baum, eVerzeichnis->text(),
                                                          m_saetze[r]);
        for (TBackupKnoten &k : m_baum)
            if (k.ebene == 1)
                k.zustand = kDateiGewaehlt;
    }
    baumZeigen();
    tvDateien->setVisible(!m_baum.empty());
    btnStart->setEnabled(r >= 0);
}

// Callback of SichereDateien, called while starteLauf is still running. The bar only knows its two
// ends: 0 at the start and 1000 at a regular end, while an abort leaves it where it stands.
void TBackupLaufForm::fortschritt(enumBackupRestoreFortschritt mode, const QString &s1,
                                  int64_t aktuell1, int64_t gesamt1, const QString &s2,
                                  bool &abbruch)
{
    switch (mode) {
    case eBackupRestoreFKopieStart:
        m_gesamt = std::max<int64_t>(1, gesamt1);
        m_erledigt = 0;
        pbFortschritt->setRange(0, 1000);
        pbFortschritt->setValue(0);
        break;
    case eBackupRestoreFKopieInit:
    case eBackupRestoreFPackeStart:
    case eBackupRestoreFEntpackeStart:
        lStatus->setText(s1);
        break;
    case eBackupRestoreFKopieProgress:
        break;
    case eBackupRestoreFEnde:
    case eBackupRestoreFAbbruch:
        lStatus->setText(s2);
        pbFortschritt->setValue(mode == eBackupRestoreFEnde ? 1000 : pbFortschritt->value());
        break;
    default:
        break;
    }
    // The run blocks the event loop, so clicks and close requests get their turn here. That is why
    // starteLauf, the close handlers and closeEvent test m_laeuft: they can be entered in the
    // middle of a run.
    QCoreApplication::processEvents();
    abbruch = abbruch || m_abbruch;
    (void)aktuell1;
}

void TBackupLaufForm::starteLauf()
{
    if (m_laeuft)
        return;
    TBackupRestoreFkt &fkt = oBackupRestoreFkt();
    QString ordner = eVerzeichnis->text().trimmed();
    QString fehler;
    if (m_backup || !m_autorestore) {
        // A false result and a non-empty text both count as a refusal; a refusal without a text
        // gets the general message.
        if (!fkt.CheckVerzeichnis(ordner, fehler) || !fehler.isEmpty()) {
            lStatus->setText(fehler.isEmpty() ? Sprachtext(QStringLiteral(
                                                    "Das Verzeichnis der Datensicherung ist "
                                                    "nicht korrekt."))
                                              : fehler);
            return;
        }
        eVerzeichnis->setText(ordner);
    }

    uint8_t typ = 0;
    QString satz, autoname;
    if (m_backup) {
        typ = uint8_t(cbArt->currentIndex() + 1);
        // The ticks of the tree choose the files of kind 3.
        int i = 0;
        // The iterator goes depth first, so i is also the index into m_baum. Group nodes are
        // counted but keep their state.
        for (QTreeWidgetItemIterator it(tvDateien); *it; ++it, ++i)
            if (size_t(i) < m_baum.size() && m_baum[size_t(i)].ebene == 1)
                m_baum[size_t(i)].zustand =
                    (*it)->checkState(0) == Qt::Checked ? kDateiGewaehlt : kDateiNichtGewaehlt;
        if (typ <= 2 && cUnterverzeichnis->isChecked())
            satz = TBackupRestoreFkt::Satzordner(typ);
    } else {
        const int r = lvSicherungen->currentRow();
        if (r < 0 || r >= m_saetze.size())
            return;
        // m_saetze serves two purposes: for kind 4 it holds the name of the copy without its
        // ending, for the others the set folder. Only one of autoname and satz is filled.
        typ = m_arten[r];
        if (typ == 4)
            autoname = m_saetze[r];
        else
            satz = m_saetze[r];
        int i = 0;
        for (QTreeWidgetItemIterator it(tvDateien); *it; ++it, ++i)
            if (size_t(i) < m_baum.size() && m_baum[size_t(i)].ebene == 1)
                m_baum[size_t(i)].zustand =
                    (*it)->checkState(0) == Qt::Checked ? kDateiGewaehlt : kDateiNichtGewaehlt;
    }

    m_laeuft = true;
    m_abbruch = false;
    btnStart->setEnabled(false);
    btnSchliessen->setEnabled(false);
    for (TqvBitBtn *b : {btnZuruecksichern, btnAutorestore})
        if (b)
            b->setEnabled(false);
    btnAbbrechen->setEnabled(m_backup); // a restore runs to its end once started
    if (m_backup && typ == 4) {
        // This path takes neither the folder nor the tree and reports no progress to the form.
        m_vollstaendig = oBackupAutoFkt().Backup(true, true) == enumAutobackupErgebnis::Kopiert;
        lStatus->setText(Sprachtext(m_vollstaendig
                                        ? QStringLiteral("Sichern der Dateien beendet")
                                        : QStringLiteral("Sichern der Dateien abgebrochen")));
    } else {
        fkt.SichereDateien(m_backup, ordner, satz, typ, m_baum, false, m_autorestore,
                           cLoeschen->isChecked(), m_backup && cPacken->isChecked(), autoname, {},
                           [this](enumBackupRestoreFortschritt m, const QString &s1, int64_t a1,
                                  int64_t g1, const QString &s2, int64_t, int64_t,
                                  bool &abbruch) { fortschritt(m, s1, a1, g1, s2, abbruch); });
        m_vollstaendig = fkt.letzterLaufVollstaendig();
    }
    // An aborted or failed run leaves the stored settings untouched. The records are changed as
    // copies and handed back whole.
    if (m_vollstaendig && m_backup && oSetups) {
        // The choices of a good run are the kind's settings from now on.
        ToSetupBackup b = *oSetups->getBackup();
        const size_t i = size_t(typ - 1);
        if (typ == 4) {
            b.BackupautoPacken = cPacken->isChecked();
        } else {
            b.BackupPacken[i] = cPacken->isChecked() ? 1 : 0;
            b.BackupUnterverzeichnis[i] = cUnterverzeichnis->isChecked() ? 0 : 1;
            b.BackupVerzeichnisseloeschen[i] = cLoeschen->isChecked() ? 0 : 1;
        }
        oSetups->setBackup(b);
        ToSetupDirs d = *oSetups->getDirs();
        if (typ != 4)
            d.DirBackup = qdbase::mitTrenner(ordner);
        oSetups->setDirs(d);
    }
    m_laeuft = false;
    btnAbbrechen->setEnabled(false);
    btnSchliessen->setEnabled(true);
    btnStart->setEnabled(true);
    for (TqvBitBtn *b : {btnZuruecksichern, btnAutorestore})
        if (b)
            b->setEnabled(true);
    // Rereading also drops the selection and switches btnStart off again, which was enabled just
    // above.
    if (!m_backup)
        sicherungenLesen();
}
