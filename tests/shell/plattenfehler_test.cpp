// Writes the user starts while the disk fails at one point of the write (the opening of the
// journal, a write, a sync, the commit): one German message, no text of the database engine,
// nothing lost.
#include "backup/BackupAutoFkt.h"
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreForm.h"
#include "base/Dateidialoge.h"
#include "base/oDates.h"
#include "base/ssMeldung.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvRect.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/LabelPanel.h"
#include "lists/DatenListeForm.h"
#include "lists/DatenQSLM.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenEing.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "platform/registry.h"
#include "print/PrintedListe.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/EigDatenSeite.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/QardistoMain.h"
#include "shell/sauberer_start.h"
#include "tools/Datenschutz.h"
#include "data/SetupQd.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QToolButton>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace plattenfehler_test {

using qdplatform::Registry;
using qdtest::VollePlatte;

using Stelle = qdtest::PlattenFall;
using qdtest::kEngineTexte;
const auto &kStellen = qdtest::kPlattenFaelle;

// The program started on a clean machine whose databases lie on a disk that can fail.
class Plattenfehler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platte = std::make_unique<VollePlatte>();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        ASSERT_NO_FATAL_FAILURE(qdtest::legeKarteAn());
        ASSERT_NO_FATAL_FAILURE(qdtest::legeLabelAn(QStringLiteral("Karte")));
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
        // The editor opens on the current label without the label check.
        ToSetupLabels lab = *oSetups->getLabels();
        lab.MEAbfrageBeiStart = 1;
        oSetups->setLabels(lab);
        w->StartTimer->stop();
        // What the program shows through the message service, counted.
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    }
    void TearDown() override { qdtest::beendeAufPlatte(platte, alteAnzeige, w); }

    // Every window the program shows meanwhile is a box: its texts are counted and it is
    // closed.
    qdtest::ModalAnswer boxenZaehlen()
    {
        return qdtest::ModalAnswer([this](TqvForm &f) {
            const QString text = qdtest::beschriftungen(f);
            boxen << text;
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
    }

    // The action with the disk failing at s; a question is answered with "Ja" and not
    // counted, every other window is a box.
    void unterPlatte(const Stelle &s, const std::function<void()> &aktion)
    {
        boxen.clear();
        qdtest::ModalAnswer a([this](TqvForm &f) {
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                ja->click();
                return;
            }
            const QString text = qdtest::beschriftungen(f);
            boxen << text;
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
        platte->stelle = s.stelle;
        platte->fehler = s.code;
        platte->voll = true;
        aktion();
        platte->voll = false;
    }

    // Extras > Datensicherung walked to its end: a full backup (packed or not), or the restore of
    // the full backup with all its files; answers the end text. "Diese Funktion abbrechen?"
    // is answered no, every other window is a box.
    QString datensicherung(bool backup, bool packen = false)
    {
        QString ende;
        boxen.clear();
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *wahl =
                    f.findChild<TqvBitBtn *>(backup ? "btnSchalter101" : "btnSchalter102")) {
                wahl->click();
                return;
            }
            auto *assi = dynamic_cast<TBackupRestoreForm *>(&f);
            if (!assi) {
                const QString text = qdtest::beschriftungen(f);
                if (text.contains(QStringLiteral("Diese Funktion abbrechen?"))) {
                    f.findChild<QAbstractButton *>("BitBtnNein")->click();
                    return;
                }
                boxen << text;
                f.setModalResult(mrOk);
                return;
            }
            assi->btnweiter->click();
            if (backup) {
                assi->ListViewBackup->setCurrentRow(0); // full backup
                assi->btnweiter->click();
                assi->cDatensicherung_packen->setChecked(packen);
                assi->btnweiter->click();
                assi->btnweiter->click();
            } else {
                assi->btnweiter->click();
                for (int i = 0; i < assi->ListViewBackup->count(); ++i)
                    if (assi->ListViewBackup->item(i)->text().startsWith(
                            QStringLiteral("Vollsicherung")))
                        assi->ListViewBackup->setCurrentRow(i);
                assi->btnweiter->click();
                assi->lalleauswaehlenClick();
                assi->btnweiter->click();
                assi->btnweiter->click();
            }
            ende = assi->lbrausgabe2->text();
            assi->btnbeenden->click();
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasDatensicherungClick"));
        return ende;
    }

    // The disk fails at s from now on (nothing fails for a null s).
    void platteFaellt(const Stelle *s)
    {
        if (!s)
            return;
        platte->stelle = s->stelle;
        platte->fehler = s->code;
        platte->voll = true;
    }

    // The list window of the menu command befehl, handed to imFenster and closed then. A form
    // of class eingabeKlasse is handed to eingabe; a question is answered as antwortJa says
    // and its text answered; every other window is a box.
    QString inListe(const QString &befehl, const std::function<void(TDatenListeForm &)> &imFenster,
                    const char *eingabeKlasse = nullptr,
                    const std::function<void(TqvForm &)> &eingabe = {})
    {
        QString frage;
        boxen.clear();
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *l = dynamic_cast<TDatenListeForm *>(&f)) {
                QWidget *grid = l->Brow->GetDBControl();
                EXPECT_NE(grid, nullptr);
                QApplication::setActiveWindow(l);
                if (grid)
                    grid->setFocus();
                imFenster(*l);
                platte->voll = false;
                l->btnabbruchvx4->click();
                return;
            }
            if (eingabeKlasse && f.inherits(eingabeKlasse))
                return eingabe(f);
            QString text;
            for (QLabel *lb : f.findChildren<QLabel *>())
                if (!lb->text().isEmpty())
                    text += lb->text() + QLatin1Char('|');
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                frage += text;
                if (auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"));
                    nein && !antwortJa)
                    return nein->click();
                ja->click();
                return;
            }
            boxen << text;
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
        w->Befehl(befehl);
        return frage;
    }

    // The list window's current row (the first) deleted by "Löschen" answered "Ja" while the
    // disk fails at s. Answers the question asked.
    QString listeLoeschen(const QString &befehl, const Stelle *s)
    {
        return inListe(befehl, [&](TDatenListeForm &l) {
            platteFaellt(s);
            l.MenuItemLoeschen->trigger();
        });
    }

    // The list window's "Neu": the entry form filled by fuelle and OK pressed while the disk
    // fails at s; a form left open is cancelled, its question whether to store answered "Nein".
    // Answers what the fields held after OK, as pruefe reads them.
    QString listeNeu(const QString &befehl, const char *klasse, const Stelle *s,
                     const std::function<void(TqvForm &)> &fuelle,
                     const std::function<QString(TqvForm &)> &pruefe)
    {
        QString danach;
        inListe(
            befehl, [](TDatenListeForm &l) { l.MenuItemNeu->trigger(); }, klasse,
            [&](TqvForm &f) {
                fuelle(f);
                auto *ok = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"));
                EXPECT_NE(ok, nullptr);
                platteFaellt(s);
                if (ok)
                    ok->click();
                platte->voll = false;
                danach = pruefe(f);
                // Cancelled, the input is not stored.
                antwortJa = false;
                if (f.ModalResult() != mrOk)
                    if (auto *ab = f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen")))
                        ab->click();
                antwortJa = true;
                if (f.ModalResult() == 0)
                    f.setModalResult(mrCancel);
            });
        return danach;
    }

    // One box that names the cause in German and shows nothing of the engine.
    void pruefeEineBox(const Stelle &s)
    {
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], s.grund)) << qPrintable(boxen[0]);
        for (const char *e : kEngineTexte)
            EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(boxen[0]);
    }

    int gespeicherteElemente()
    {
        qdlabel::TQvLabelPanel p;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Karte"), 0));
        qdlabel::LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        return p.Elemente.Count();
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<VollePlatte> platte;
    std::unique_ptr<THauptWin> w;
    QStringList boxen;
    bool antwortJa = true;
    qdbase::MeldungAnzeige alteAnzeige;
};

// Label > Bearbeiten, a rectangle drawn in, "Speichern" while the disk fails: one message, the
// stored design is the old one and the drawing stays in the editor, so that the next
// "Speichern" on a sound disk stores it.
TEST_F(Plattenfehler, SavingALabelIsOneMessageAndKeepsTheDesign)
{
    {
        auto zaehler = boxenZaehlen();
        w->Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
    }
    auto *ed = dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    ASSERT_NE(ed, nullptr) << qPrintable(boxen.join('\n'));
    qdlabel::TQvBlatt *blatt = ed->QD4Ctrl->Blattcontainer();
    ASSERT_NE(blatt, nullptr);
    auto *speichern = w->findChild<QToolButton *>(QStringLiteral("TBSpeichern"));
    ASSERT_NE(speichern, nullptr);
    int gezeichnet = 0;
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        auto e = std::make_unique<qdlabel::TqvRect>(blatt, qdlabel::kLadePos, qdlabel::kLadePos);
        e->SetLinks(qdlabel::Length::fromMm(10 + gezeichnet));
        e->SetOben(qdlabel::Length::fromMm(10));
        e->SetRechts(qdlabel::Length::fromMm(40 + gezeichnet));
        e->SetUnten(qdlabel::Length::fromMm(30));
        e->beimladen = false;
        const_cast<qdlabel::TQvElementListe *>(blatt->ElementListe())->Add(std::move(e));
        blatt->SetGeaendertVermerk(true);
        ++gezeichnet;
        const int vorher = gespeicherteElemente();
        boxen.clear();
        {
            auto zaehler = boxenZaehlen();
            platte->stelle = s.stelle;
            platte->fehler = s.code;
            platte->voll = true;
            speichern->click();
            platte->voll = false;
        }
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
        EXPECT_EQ(gespeicherteElemente(), vorher);
        EXPECT_EQ(blatt->ElementListe()->Count(), gezeichnet);
        // On a sound disk the same drawing is stored.
        boxen.clear();
        {
            auto zaehler = boxenZaehlen();
            speichern->click();
        }
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
        EXPECT_EQ(gespeicherteElemente(), gezeichnet);
    }
}

// The label list, an item chosen, "Löschen" and "Ja" while the disk fails: one message, and
// the label is there with its design; on a sound disk it goes.
TEST_F(Plattenfehler, DeletingALabelIsOneMessageAndKeepsTheLabel)
{
    w->show();
    w->ZeigeLabelListeSeite();
    auto *seite = qobject_cast<TLabelListeSeite *>(w->panellistview);
    ASSERT_NE(seite, nullptr);
    const auto waehle = [&] {
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            if (seite->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Karte")))
                seite->ListViewLabel->setCurrentRow(i);
        return seite->ListViewLabel->currentItem() != nullptr;
    };
    const auto gibtEs = [] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        return l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Karte"), 0) &&
               l.Name() == QStringLiteral("Karte");
    };
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(waehle());
        unterPlatte(s, [&] { seite->menueLabelLoeschenClick(); });
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
        EXPECT_TRUE(gibtEs());
    }
    ASSERT_TRUE(waehle());
    unterPlatte(Stelle{"gesund", VollePlatte::Stelle::Schreiben, SQLITE_OK, ""}, [&] {
        platte->voll = false;
        seite->menueLabelLoeschenClick();
    });
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_FALSE(gibtEs());
}

// Extras > Einstellungen, a new call, "Speichern" while the disk fails: one message; the call
// is stored once the disk is sound again.
TEST_F(Plattenfehler, SavingTheSettingsIsOneMessage)
{
    const auto speichere = [&](const QString &call) {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *e = dynamic_cast<TFormEinstellung *>(&f);
            if (!e) {
                const QString text = qdtest::beschriftungen(f);
                boxen << text;
                f.setModalResult(mrOk);
                return;
            }
            e->erufzeichen->setText(call);
            e->btnendevx4->click();
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasEinstellungenClick"));
    };
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        unterPlatte(s, [&] { speichere(QStringLiteral("DL1ABC")); });
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
    }
    boxen.clear();
    speichere(QStringLiteral("DL2XYZ"));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(oSetups->getEigDaten()->VRufzeichen, QStringLiteral("DL2XYZ"));
}

// Extras > Datenschutz, the secure connection switched and "OK" while the disk fails: one
// message; on a sound disk the choice is stored at once, as the next reading of the settings
// finds it.
TEST_F(Plattenfehler, ThePrivacyChoiceIsStoredAtOnceOrIsOneMessage)
{
    const bool vorher = oSetups->getExtern()->Web.https_alle;
    const auto waehle = [&] {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *d = dynamic_cast<TDatenschutzForm *>(&f);
            if (!d) {
                const QString text = qdtest::beschriftungen(f);
                boxen << text;
                f.setModalResult(mrOk);
                return;
            }
            if (d->cSSL->isChecked() == vorher)
                d->cSSL->click();
            d->btnOK->click();
        });
        w->Befehl(QStringLiteral("MenueExtrasDatenschutzClick"));
    };
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        unterPlatte(s, waehle);
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
    }
    boxen.clear();
    waehle();
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    Lesesetups(false);
    EXPECT_EQ(oSetups->getExtern()->Web.https_alle, !vorher);
}

// Where the backup folder's disk (or, for a restore, the data folder's) fails during a
// backup or restore: what its writes, syncs or renames answer, and what the one message says.
struct SicherungsStelle
{
    const char *name;
    enum class Art { Voll, VollNachDerErstenDatei, Schreibfehler, Sync, Umbenennen, Protokoll } art;
    const char *sicherungGrund;      // in the backup's message
    const char *ruecksicherungGrund; // in the restore's message
};

const SicherungsStelle kSicherungsStellen[] = {
    {"Voll", SicherungsStelle::Art::Voll, "nicht genug Speicherplatz", "nicht genug Speicherplatz"},
    // The settings database, the first file of a full backup, still fits.
    {"VollNachDerErstenDatei", SicherungsStelle::Art::VollNachDerErstenDatei,
     "nicht genug Speicherplatz", "nicht genug Speicherplatz"},
    {"Schreibfehler", SicherungsStelle::Art::Schreibfehler, "Lese- oder Schreibfehler",
     "Lese- oder Schreibfehler"},
    {"Sync", SicherungsStelle::Art::Sync, "Lese- oder Schreibfehler", "Lese- oder Schreibfehler"},
    {"Umbenennen", SicherungsStelle::Art::Umbenennen, "Lese- oder Schreibfehler",
     "Lese- oder Schreibfehler"},
    // The restore's journal alone cannot be written; a backup writes none.
    {"Protokoll", SicherungsStelle::Art::Protokoll, nullptr,
     "Es wurde keine Datei zurückgesichert"},
};

// The function a seam holds now.
template <class S> typename S::F aktuell(S &seam)
{
    auto f = seam.set({});
    seam.set(f);
    return f;
}

// The copy machinery of the backup service failing at s, installed over the program's own.
struct KaputterKopierer
{
    using Art = SicherungsStelle::Art;

    // Whether a write into ziel finds the disk full.
    static bool voll(Art art, const QString &ziel)
    {
        return art == Art::Voll ||
               (art == Art::VollNachDerErstenDatei &&
                !ziel.contains(QLatin1String("usereinstellungen"), Qt::CaseInsensitive));
    }
    static int64_t imKern(Art art, int von, int nach, int64_t ab, int64_t n)
    {
        if (voll(art, QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(nach)).symLinkTarget())) {
            errno = ENOSPC;
            return qdbackup::kKernSchreibfehler;
        }
        if (art == Art::Schreibfehler)
            return qdbackup::kKernNichtMoeglich; // the writes below fail
        loff_t a = ab, b = ab;
        const ssize_t r = ::copy_file_range(von, &a, nach, &b, size_t(n), 0);
        return r < 0 ? qdbackup::kKernNichtMoeglich : int64_t(r);
    }
    static int64_t schreibe(Art art, QIODevice &d, const char *p, int64_t n)
    {
        const auto *f = qobject_cast<QFile *>(&d);
        const QString name = f ? f->fileName() : QString();
        if (voll(art, name)) {
            errno = ENOSPC;
            return -1;
        }
        if (art == Art::Schreibfehler ||
            (art == Art::Protokoll && name.contains(QLatin1String("qdrestore.lst")))) {
            errno = EIO;
            return -1;
        }
        return d.write(p, n);
    }

    explicit KaputterKopierer(Art art)
        : kern(qdbackup::dateiIO().imKern.scoped([art](int von, int nach, int64_t ab, int64_t n) {
              return imKern(art, von, nach, ab, n);
          })),
          schreiben(qdbackup::dateiIO().schreiben.scoped(
              [art](QIODevice &d, const char *p, int64_t n) { return schreibe(art, d, p, n); })),
          sync(qdbackup::dateiIO().sync.scoped([art](int fd) {
              if (art == Art::Sync) {
                  errno = EIO;
                  return -1;
              }
              return ::fsync(fd);
          })),
          umbenennen(qdbackup::dateiIO().umbenennen.scoped(
              [art, echt = aktuell(qdbackup::dateiIO().umbenennen)](const QString &von,
                                                                    const QString &nach) {
                  if (art == Art::Umbenennen) {
                      errno = EIO;
                      return false;
                  }
                  return echt(von, nach);
              }))
    {
    }
    qdbase::Seam<int64_t(int, int, int64_t, int64_t)>::Scoped kern;
    qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)>::Scoped schreiben;
    qdbase::Seam<int(int)>::Scoped sync;
    qdbase::Seam<bool(const QString &, const QString &)>::Scoped umbenennen;
};

// Every file below ordner with its bytes, and every folder.
QMap<QString, QByteArray> dateienUnter(const QString &ordner)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        const QString n = it.filePath().mid(ordner.size());
        if (it.fileInfo().isDir())
            r[n] = "/";
        else
            r[n] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return r;
}

// Extras > Datensicherung, a full backup (unpacked and packed) and the restore of a full
// backup (unpacked and packed) while the disk fails at each point: the first failure stops
// the run with one German message naming the cause and no engine text, no backup date is
// stamped, no half file or unfinished set is left, an older set and the data stay as they
// were.
TEST_F(Plattenfehler, BackupAndRestoreOnAFailingDiskAreOneMessageAndLeaveNothingBehind)
{
    const QString sicherungen =
        qdbackup::absolut(oSetups->getDirs()->DirBackup, oSetups->DirDaten());
    const QString daten = qdbackup::absolut(oSetups->DirDaten(), QDir::currentPath());
    int nr = 0;
    for (const bool packen : {false, true})
        for (const bool backup : {true, false})
            for (const SicherungsStelle &s : kSicherungsStellen) {
                const char *grund = backup ? s.sicherungGrund : s.ruecksicherungGrund;
                if (!grund)
                    continue;
                SCOPED_TRACE(std::string(packen ? "gepackt " : "kopiert ") +
                             (backup ? "Sicherung " : "Rücksicherung ") + s.name);
                ASSERT_TRUE(QDir(sicherungen).removeRecursively());
                // An older set of the kind, which the run must leave alone.
                ASSERT_TRUE(QDir().mkpath(sicherungen + "20200101_0800_1"));
                {
                    QFile alt(sicherungen + "20200101_0800_1/USERLABEL.DB");
                    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
                    alt.write("alte Sicherung");
                }
                QString nachher;
                if (!backup) {
                    ASSERT_EQ(datensicherung(true, packen),
                              QStringLiteral("Sichern der Dateien beendet"));
                    ASSERT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
                    // Made after the backup: a restore would take it away.
                    nachher = QStringLiteral("Nachher %1").arg(++nr);
                    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
                    l.Clear();
                    l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
                    l.setName(nachher);
                    l.set_Karte(qdlabel::StandardKarteKey());
                    ASSERT_TRUE(l.Add());
                }
                const auto vorher = dateienUnter(sicherungen);
                const int32_t datum = oSetups->getBackup()->BackupZeitsteuerungLDate[0];
                QString ende;
                {
                    KaputterKopierer k(s.art);
                    ende = datensicherung(backup, packen);
                }
                EXPECT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
                for (const QString &b : boxen) {
                    EXPECT_TRUE(b.contains(QString::fromUtf8(grund))) << qPrintable(b);
                    for (const char *e : kEngineTexte)
                        EXPECT_FALSE(b.contains(QLatin1String(e), Qt::CaseInsensitive))
                            << e << ": " << qPrintable(b);
                }
                EXPECT_FALSE(ende.contains(QStringLiteral("Dateien beendet"))) << qPrintable(ende);
                EXPECT_EQ(oSetups->getBackup()->BackupZeitsteuerungLDate[0], datum);
                // The backup folder as before: the older set alone, or it and the full backup.
                EXPECT_EQ(dateienUnter(sicherungen), vorher);
                // No checked copy, temporary file or journal is left beside the data.
                for (const QString &n : dateienUnter(daten).keys())
                    EXPECT_FALSE(n.contains(QLatin1String(".qd")) ||
                                 n.contains(QLatin1String("qdrestore")))
                        << qPrintable(n);
                if (!backup) {
                    for (const QString &b : boxen)
                        EXPECT_TRUE(b.contains(QStringLiteral("Es wurde keine Datei "
                                                              "zurückgesichert; die vorhandenen "
                                                              "Daten sind unverändert.")))
                            << qPrintable(b);
                    EXPECT_EQ(ende, QStringLiteral("Einlesen der Dateien mit Fehlern beendet"));
                    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
                    EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), nachher, 0) &&
                                l.Name() == nachher);
                } else {
                    EXPECT_EQ(ende, QStringLiteral("Sichern der Dateien abgebrochen"));
                }
            }
}

// "Beenden" with the automatic copy of the label file on, while the disk of its folder fails
// at each point: one message naming the cause; the older copy stays and nothing else is left.
struct AutobackupFall
{
    const char *name;
    SicherungsStelle::Art art;
    const char *grund;
};

class AutobackupPlatte : public Plattenfehler, public ::testing::WithParamInterface<AutobackupFall>
{
};

TEST_P(AutobackupPlatte, ClosingIsOneMessageAndKeepsTheOlderCopy)
{
    const AutobackupFall f = GetParam();
    ASSERT_TRUE(oSetups->getBackup()->Autobackup);
    ASSERT_TRUE(oSetups->getBackup()->nAutobackupFrage);
    const QString ordner = TBackupAutoFkt::Ordner();
    ASSERT_TRUE(QDir().mkpath(ordner));
    {
        QFile alt(ordner + "userLabel.db.BUP");
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alte Kopie");
    }
    const auto vorher = dateienUnter(ordner);
    boxen.clear();
    {
        KaputterKopierer k(f.art);
        const qdtest::ModalAnswer a = boxenZaehlen();
        QAction *beenden = w->hauptmenue_->findChild<QAction *>(QStringLiteral("Beenden"));
        ASSERT_TRUE(beenden);
        beenden->trigger();
    }
    EXPECT_TRUE(w->closeverlangt);
    EXPECT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    for (const QString &b : boxen)
        EXPECT_TRUE(b.contains(QString::fromUtf8(f.grund))) << qPrintable(b);
    EXPECT_EQ(dateienUnter(ordner), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Stellen, AutobackupPlatte,
    ::testing::Values(
        AutobackupFall{"Voll", SicherungsStelle::Art::Voll, "nicht genug Speicherplatz"},
        AutobackupFall{"Schreibfehler", SicherungsStelle::Art::Schreibfehler,
                       "Lese- oder Schreibfehler"},
        AutobackupFall{"Sync", SicherungsStelle::Art::Sync, "Lese- oder Schreibfehler"},
        AutobackupFall{"Umbenennen", SicherungsStelle::Art::Umbenennen,
                       "Lese- oder Schreibfehler"}),
    [](const auto &i) { return std::string(i.param.name); });

// Extras > Datensicherung, "Eigenschaften" of the full backup changed and stored with "Weiter"
// while the settings database's disk fails at each point: one message with the cause.
TEST_F(Plattenfehler, TheBackupSettingsOnAFailingDiskAreOneMessage)
{
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        boxen.clear();
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *wahl = f.findChild<TqvBitBtn *>("btnSchalter101")) {
                wahl->click();
                return;
            }
            auto *assi = dynamic_cast<TBackupRestoreForm *>(&f);
            if (!assi) {
                const QString text = qdtest::beschriftungen(f);
                boxen << text;
                f.setModalResult(mrOk);
                return;
            }
            assi->btnweiter->click();
            assi->ListViewBackup->setCurrentRow(0); // full backup
            assi->btnbearbeiten->click();
            EXPECT_TRUE(assi->checkpacken1->isVisible());
            assi->checkpacken1->setChecked(!assi->checkpacken1->isChecked());
            platteFaellt(&s);
            assi->btnweiter->click();
            platte->voll = false;
            assi->btnabbruch->click();
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasDatensicherungClick"));
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
    }
}

// A list window's "Löschen" under a failing disk: the entry stays and one message names the
// cause; on a sound disk it goes.
struct ListenFall
{
    const char *name;
    const char *befehl;
    std::function<void(int)> neu; // adds entry i
    std::function<int()> anzahl;  // entries stored
};

TEST_F(Plattenfehler, DeletingAListEntryIsOneMessageAndKeepsIt)
{
    const ListenFall faelle[] = {
        {"QSL-Manager", "MenueLabelDatenQSLMClick",
         [](int i) {
             TdbQSLM t(eQSLMListe1, eTreiberSQLite);
             t.Clear();
             t.SetRufz(QStringLiteral("DL%1AAA").arg(i));
             t.SetManager(QStringLiteral("DJ%1MGR").arg(i));
             EXPECT_TRUE(t.Add(eDBAddStd));
         },
         [] {
             TdbQSLM t(eQSLMListe1, eTreiberSQLite);
             int n = 0;
             for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
                 ++n;
             return n;
         }},
        {"Gedruckte Datensaetze", "MenueLabelDatenGedrucktClick",
         [](int i) {
             TdbGedruckt t(eGedruckt, eTreiberSQLite);
             t.Clear();
             t.SetCall(QStringLiteral("OE%1XYZ").arg(i));
             t.SetGDatum(oDates().DateStringToDate(QStringLiteral("0%1.03.2024").arg(i + 1),
                                                   QStringLiteral("dd.mm.yyyy")));
             EXPECT_TRUE(t.Add(eDBAddStd));
         },
         [] {
             TdbGedruckt t(eGedruckt, eTreiberSQLite);
             int n = 0;
             for (bool ok = t.Erste(3, eDBLimitAll); ok; ok = t.Naechste(false, true))
                 ++n;
             return n;
         }},
    };
    for (const ListenFall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        for (int i = 0; i < 3; ++i)
            fall.neu(i);
        ASSERT_EQ(fall.anzahl(), 3);
        for (const Stelle &s : kStellen) {
            SCOPED_TRACE(s.name);
            const QString frage = listeLoeschen(QString::fromLatin1(fall.befehl), &s);
            EXPECT_TRUE(frage.contains(QStringLiteral("Sicherheitsabfrage"))) << qPrintable(frage);
            ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
            EXPECT_EQ(fall.anzahl(), 3);
        }
        listeLoeschen(QString::fromLatin1(fall.befehl), nullptr);
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
        EXPECT_EQ(fall.anzahl(), 2);
    }
}

// A new entry of a list window, typed into its form and "OK" pressed while the disk fails: one
// message, the form stays open with what was typed, nothing is stored; on a sound disk the
// same input is stored.
TEST_F(Plattenfehler, SavingAListEntryIsOneMessageAndKeepsTheInput)
{
    struct Fall
    {
        const char *name;
        const char *befehl;
        const char *klasse;
        std::function<void(TqvForm &)> fuelle;
        std::function<QString(TqvForm &)> gelesen; // the fields after OK
        QString getippt;
        std::function<QStringList()> gespeichert;
    };
    const Fall faelle[] = {
        {"QSL-Manager", "MenueLabelDatenQSLMClick", "TDatenQSLMEingForm",
         [](TqvForm &f) {
             auto &e = static_cast<TDatenQSLMEingForm &>(f);
             e.eCall->setText(QStringLiteral("DL7NEU"));
             e.eName->setText(QStringLiteral("DJ1MGR"));
         },
         [](TqvForm &f) {
             auto &e = static_cast<TDatenQSLMEingForm &>(f);
             return e.eCall->text() + '=' + e.eName->text();
         },
         QStringLiteral("DL7NEU=DJ1MGR"),
         [] {
             TdbQSLM t(eQSLMListe1, eTreiberSQLite);
             QStringList r;
             for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
                 r << t.Rufz() + '=' + t.Manager();
             return r;
         }},
        {"Gedruckte Datensaetze", "MenueLabelDatenGedrucktClick", "TPrintedEingForm",
         [](TqvForm &f) {
             auto &e = static_cast<TPrintedEingForm &>(f);
             e.eCall->setText(QStringLiteral("OE7NEU"));
             e.eGDatum->setText(QStringLiteral("14.06.2026"));
             e.eQSODatum->setText(QStringLiteral("01.06.2026"));
         },
         [](TqvForm &f) {
             auto &e = static_cast<TPrintedEingForm &>(f);
             return e.eCall->text() + '=' + e.eGDatum->text() + '=' + e.eQSODatum->text();
         },
         QStringLiteral("OE7NEU=14.06.2026=01.06.2026"),
         [] {
             TdbGedruckt t(eGedruckt, eTreiberSQLite);
             QStringList r;
             for (bool ok = t.Erste(3, eDBLimitAll); ok; ok = t.Naechste(false, true))
                 r << t.Call() + '=' + oDates().DateToDateString(t.GDatum(), "dd.mm.yyyy") + '=' +
                          oDates().DateToDateString(t.QSODatum(), "dd.mm.yyyy");
             return r;
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString befehl = QString::fromLatin1(fall.befehl);
        for (const Stelle &s : kStellen) {
            SCOPED_TRACE(s.name);
            const QString danach = listeNeu(befehl, fall.klasse, &s, fall.fuelle, fall.gelesen);
            ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
            EXPECT_EQ(danach, fall.getippt);
            EXPECT_TRUE(fall.gespeichert().isEmpty()) << qPrintable(fall.gespeichert().join(' '));
        }
        listeNeu(befehl, fall.klasse, nullptr, fall.fuelle, fall.gelesen);
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
        EXPECT_EQ(fall.gespeichert(), QStringList{fall.getippt});
    }
}

// Daten > Eigene Daten, a file's records page: a record typed in after "Neu" and "Speichern"
// pressed while the disk fails: one message, the form keeps what was typed; "Löschen" of a
// record while the disk fails: one message, the record stays.
TEST_F(Plattenfehler, TheOwnDataPageSavesAndDeletesWithOneMessage)
{
    const QList<qdlists::TEingabeElement> el{{'T', 10, 10, 60, 15, QStringLiteral("Kopf"), 0},
                                             {'F', 80, 0, 100, 21, QStringLiteral("Name"), 0},
                                             {'F', 80, 30, 100, 21, QStringLiteral("Ort"), 0}};
    int32_t nr = 0;
    QString fehler;
    ASSERT_TRUE(qdlists::SpeichereEingabe(true, nr, QStringLiteral("Mitglieder"), el, fehler))
        << qPrintable(fehler);
    ASSERT_TRUE(oProjecte->setAktEingabe(QStringLiteral("Mitglieder")));
    w->show();
    w->BearbeiteEigLog();
    auto *seite = w->findChild<TEigDatenSeite *>();
    ASSERT_NE(seite, nullptr);
    const auto eintraege = [nr] {
        auto p = qdlists::eigDatei(nr);
        int n = 0;
        if (!p)
            return -1;
        TdbQSO q(p.get(), eQSOLB6, eDBFlushNein, eTreiberSQLite, false);
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            ++n;
        return n;
    };
    // "Neu", Anna from Bonn typed and "Speichern" while the disk fails at s (sound for null);
    // answers the fields after it.
    const auto neu = [&](const Stelle *s) {
        QStringList danach;
        boxen.clear();
        {
            qdtest::ModalAnswer a([&](TqvForm &f) {
                auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
                if (!form) {
                    const QString text = qdtest::beschriftungen(f);
                    boxen << text;
                    f.setModalResult(mrOk);
                    return;
                }
                form->felder()[0]->setText(QStringLiteral("Anna"));
                form->felder()[1]->setText(QStringLiteral("Bonn"));
                platteFaellt(s);
                form->btnOK->click();
                platte->voll = false;
                for (auto *e : form->felder())
                    danach << e->text();
                if (f.ModalResult() == 0)
                    f.setModalResult(mrCancel);
            });
            seite->btnEigDatenNeuvx4->click();
        }
        return danach;
    };
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        const QStringList danach = neu(&s);
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
        EXPECT_EQ(danach.mid(0, 2), QStringList({"Anna", "Bonn"}));
        EXPECT_EQ(eintraege(), 0);
    }
    neu(nullptr);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    ASSERT_EQ(eintraege(), 1);
    seite->browEigDaten->RefreshBrow();
    for (const Stelle &s : kStellen) {
        SCOPED_TRACE(s.name);
        unterPlatte(s, [&] { seite->btnEigDatenLoeschenvx4->click(); });
        ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
        EXPECT_EQ(eintraege(), 1);
    }
    unterPlatte(Stelle{"", VollePlatte::Stelle::Schreiben, SQLITE_OK, ""}, [&] {
        platte->voll = false;
        seite->btnEigDatenLoeschenvx4->click();
    });
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(eintraege(), 0);
}

// Daten > QSL-Manager, "Daten einlesen" of a manager file while the disk fails at one point of
// the import or from a part of its writes on: one message naming the cause, the entries stored
// before stay as they were; on a sound disk the file's entries replace them.
TEST_F(Plattenfehler, ImportingAManagerListIsOneMessageAndKeepsTheEntries)
{
    struct Fall
    {
        const char *name;
        const char *befehl;
        enumQSLM liste;
        const char *datei;
        int eintraege; // in the file
    };
    const Fall faelle[] = {
        {"Liste 1", "MenueLabelDatenQSLMClick", eQSLMListe1, "MGR.DBF", 3},
        {"Liste 2", "MenueLabelDatenQSLMONClick", eQSLMListe2, "qslm2.txt", 6},
    };
    const auto inhalt = [](enumQSLM liste) {
        TdbQSLM t(liste, eTreiberSQLite);
        QStringList r;
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.Rufz() + '=' + t.Manager();
        return r;
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        FileShellOperations::setFileChooser([&](FileChoice &c) {
            c.fileName = QStringLiteral(QD_FIXTURES_DIR "/lists/") + QLatin1String(fall.datei);
            return true;
        });
        // "Daten einlesen" in the list window, the questions answered "Ja", the disk failing
        // as faellt sets it; answers the boxes besides the hint before the file choice.
        const auto einlesen = [&](const std::function<void()> &faellt) {
            inListe(QString::fromLatin1(fall.befehl), [&](TDatenListeForm &l) {
                faellt();
                l.menuitemZusatzfunktion1->trigger();
                platte->voll = false;
                platte->vollAb = -1;
            });
            QStringList r;
            for (const QString &b : boxen)
                if (!b.contains(QStringLiteral("im folgenden Dialog")))
                    r << b;
            return r;
        };
        for (int i = 0; i < 2; ++i) {
            TdbQSLM t(fall.liste, eTreiberSQLite);
            t.Clear();
            t.SetRufz(QStringLiteral("DL%1ALT").arg(i));
            t.SetManager(QStringLiteral("DJ%1ALT").arg(i));
            ASSERT_TRUE(t.Add(eDBAddStd));
        }
        const QStringList alt = inhalt(fall.liste);
        long schreibzugriffe = 0;
        for (const Stelle &s : kStellen) {
            SCOPED_TRACE(s.name);
            const QStringList b = einlesen([&] { platteFaellt(&s); });
            boxen = b;
            ASSERT_NO_FATAL_FAILURE(pruefeEineBox(s));
            EXPECT_EQ(inhalt(fall.liste), alt);
        }
        // A sound import, its writes counted; then from a quarter, half and three quarters of
        // them on.
        {
            const QStringList b = einlesen([&] {
                platte->schreibzugriffe = 0;
                platte->vollAb = LONG_MAX;
            });
            schreibzugriffe = platte->schreibzugriffe;
            ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
            EXPECT_TRUE(b[0].contains(QStringLiteral("Daten erfolgreich eingelesen")));
            ASSERT_EQ(inhalt(fall.liste).size(), fall.eintraege);
            ASSERT_GT(schreibzugriffe, 1);
        }
        const QStringList neu = inhalt(fall.liste);
        for (int teil : {25, 50, 75}) {
            SCOPED_TRACE(teil);
            {
                TdbQSLM t(fall.liste, eTreiberSQLite);
                ASSERT_TRUE(t.LeereTabelle(false));
                t.Clear();
                t.SetRufz(QStringLiteral("DL0ALT"));
                t.SetManager(QStringLiteral("DJ0ALT"));
                ASSERT_TRUE(t.Add(eDBAddStd));
            }
            const QStringList b = einlesen([&] {
                platte->stelle = VollePlatte::Stelle::Schreiben;
                platte->fehler = SQLITE_FULL;
                platte->schreibzugriffe = 0;
                platte->vollAb = std::max(1L, schreibzugriffe * teil / 100);
            });
            boxen = b;
            ASSERT_NO_FATAL_FAILURE(pruefeEineBox(kStellen[1]));
            EXPECT_EQ(inhalt(fall.liste), QStringList{QStringLiteral("DL0ALT=DJ0ALT")});
        }
        const QStringList b = einlesen([] {});
        ASSERT_EQ(b.size(), 1) << qPrintable(b.join('\n'));
        EXPECT_EQ(inhalt(fall.liste), neu);
        FileShellOperations::setFileChooser({});
    }
}

} // namespace plattenfehler_test
