// The desktop's file and folder choosers stay responsive whatever folder is typed or opened in
// them: the kernel's files (/proc/kmsg blocks a reader), devices and pipes are named, never read.
#include "base/Dateidialoge.h"
#include "label/druck/PrinterSS.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace dateiwahl_test {

namespace {

// Ends the test program with a message when the guarded step does not end in time: a hang
// fails the suite instead of stopping it.
class Wachhund
{
public:
    // The thread starts in the constructor's body, when the mutex, the condition variable and the
    // flag already exist. Only the pointer was is kept, so the text must outlive the object; the
    // tests pass string literals.
    explicit Wachhund(const char *was) : was_(was)
    {
        t_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            // The predicate covers spurious wake-ups and a flag set before the wait began. The 90
            // seconds are longer than the two waits of 20 seconds inside a guarded step, so a
            // folder that is merely slow is reported by the test itself and the watchdog is left
            // for real hangs.
            if (!cv_.wait_for(l, std::chrono::seconds(90), [this] { return fertig_; })) {
                std::fprintf(stderr, "Hängt: %s\n", was_);
                std::fflush(stderr);
                // Leaves at once with code 3, without destructors or exit handlers, since those
                // could wait for the very thread that hangs.
                std::_Exit(3);
            }
        });
    }
    ~Wachhund()
    {
        {
            // The flag is set under the lock so that the thread cannot miss it between testing the
            // predicate and going to sleep. The join must follow before the members go away;
            // destroying a thread that is still joinable would end the program.
            std::lock_guard<std::mutex> l(m_);
            fertig_ = true;
        }
        cv_.notify_all();
        t_.join();
    }

private:
    const char *was_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fertig_ = false;
    std::thread t_;
};

// Returns the first visible file dialog among the top-level windows, or nullptr. Hidden dialogs
// are skipped, so callers can poll this until the dialog appears.
QFileDialog *offenerDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Types the path into the open dialog's name field and waits until its list has read the
// folder, then cancels; notes a folder never read.
void tippeUndWarte(const QString &pfad, QStringList &offen)
{
    // Queued before the dialog is opened, because the opening call blocks; the lambda runs once
    // the event loop turns. The path is copied, but offen is held by reference and must live until
    // the dialog has closed.
    QTimer::singleShot(0, [=, &offen] {
        if (!QTest::qWaitFor([] { return offenerDialog() != nullptr; }, 20000)) {
            offen << QStringLiteral("kein Dialog");
            return;
        }
        QFileDialog *d = offenerDialog();
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *modell = d->findChild<QFileSystemModel *>();
        // The dialog is rejected here too; otherwise the call that opened it would not return and
        // the watchdog would end the program.
        if (!name || !modell) {
            offen << QStringLiteral("kein Namensfeld");
            d->reject();
            return;
        }
        // The list has read the typed folder when it says so; a blocked reader never does.
        auto geladen = std::make_shared<QStringList>();
        // Connected before typing, so no signal is missed. The list of folders is shared because
        // the connection lasts as long as the dialog and so outlives this lambda.
        QObject::connect(modell, &QFileSystemModel::directoryLoaded, d,
                         [geladen](const QString &p) { *geladen << p; });
        name->setFocus();
        QTest::keyClicks(name, pfad);
        // Typed with a slash at the end, compared without one: "/proc/" becomes "/proc", the form
        // in which the model names its folders.
        const QString ordner = QDir::cleanPath(pfad);
        if (!QTest::qWaitFor([&] { return geladen->contains(ordner); }, 20000))
            offen << ordner;
        d->reject();
    });
}

} // namespace

TEST(Dateiwahl, TypedKernelDevicePipeAndFolderPathsKeepTheDialogResponsive)
{
    qdtest::ScratchDataFolder ordner;
    const QString pipe = ordner.file(QStringLiteral("leitung"));
    // A pipe without a writer blocks whoever opens it for reading. It lies in the scratch folder,
    // while the dialog starts in the subfolder "start", so the pipe's folder is first listed when
    // its path is typed.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString start = ordner.file(QStringLiteral("start"));
    ASSERT_TRUE(QDir().mkpath(start));
    // /proc holds kmsg, whose reader waits for the kernel's next message
    const QString getippt[] = {QStringLiteral("/proc/"), QStringLiteral("/dev/"),
                               QStringLiteral("/sys/"),
                               QDir::cleanPath(ordner.path()) + QLatin1Char('/')};
    for (const QString &pfad : getippt) {
        SCOPED_TRACE(pfad.toStdString());
        QStringList offen;
        {
            // Armed before the dialog opens and ended with the block, so the check of offen comes
            // after the dialog has closed.
            Wachhund w("Dateiauswahl nach Eingabe eines Pfads");
            tippeUndWarte(pfad, offen);
            QString nurDir, nurName;
            // A cancelled dialog must return an empty name.
            EXPECT_EQ(oFileShell().HoleDateinameDlg(QStringLiteral("Datei öffnen"), start,
                                                    QStringLiteral("Alle Dateien|*"), QString(),
                                                    nurDir, nurName),
                      QString());
        }
        EXPECT_TRUE(offen.isEmpty()) << qPrintable(offen.join(QLatin1Char('\n')));
    }
}

namespace {

// Clicks the entry in the open dialog's list, presses Return and waits until the list has read the
// folder behind it, then cancels; notes a folder never read.
void oeffneImListe(const QString &eintrag, QStringList &offen)
{
    QTimer::singleShot(0, [=, &offen] {
        QFileDialog *d = nullptr;
        QFileSystemModel *modell = nullptr;
        QAbstractItemView *liste = nullptr;
        QModelIndex i;
        const bool sichtbar = QTest::qWaitFor(
            [&] {
                // Looked up afresh on each poll, since the dialog appears late and its model fills
                // in the background. The entry is ready once its index is valid and its rectangle
                // in the list is not empty.
                d = offenerDialog();
                modell = d ? d->findChild<QFileSystemModel *>() : nullptr;
                liste = d ? d->findChild<QAbstractItemView *>(QStringLiteral("listView")) : nullptr;
                i = modell ? modell->index(eintrag) : QModelIndex();
                return liste && i.isValid() && !liste->visualRect(i).isEmpty();
            },
            20000);
        if (!sichtbar) {
            offen << QStringLiteral("nicht in der Liste: ") + eintrag;
            // After a timeout d may still be null, if no dialog was found at all.
            if (d)
                d->reject();
            return;
        }
        auto geladen = std::make_shared<QStringList>();
        QObject::connect(modell, &QFileSystemModel::directoryLoaded, d,
                         [geladen](const QString &p) { *geladen << p; });
        const QPoint p = liste->visualRect(i).center();
        // visualRect counts in the viewport's coordinates, so the click goes to the viewport. It
        // picks the entry; Return then opens it.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClick(liste, Qt::Key_Return);
        // The model may report the folder under the link's own path or under the resolved one,
        // here "/proc"; either counts as read.
        const QString ziel = QFileInfo(eintrag).canonicalFilePath();
        if (!QTest::qWaitFor([&] { return geladen->contains(eintrag) || geladen->contains(ziel); },
                             20000))
            offen << eintrag + QStringLiteral(" (gelesen: ") + geladen->join(QLatin1Char(',')) +
                         QStringLiteral("; Ordner: ") + d->directory().path() + QLatin1Char(')');
        d->reject();
    });
}

} // namespace

TEST(Dateiwahl, TheFolderChooserStaysResponsiveInALinkToTheKernelsFolder)
{
    qdtest::ScratchDataFolder ordner;
    const QString basis = QDir::cleanPath(ordner.path());
    const QString link = basis + QStringLiteral("/kern");
    // QFile::link takes the target first and the name of the new link second.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), link));
    QStringList offen;
    {
        Wachhund w("Ordnerauswahl in einem Verweis auf /proc");
        oeffneImListe(link, offen);
        QString gewaehlt = basis;
        EXPECT_FALSE(oFileShell().AdvSelectDirectory(QStringLiteral("Ordner wählen"), QString(),
                                                     gewaehlt, true, true, false));
    }
    EXPECT_TRUE(offen.isEmpty()) << qPrintable(offen.join(QLatin1Char('\n')));
}

TEST(Dateiwahl, ThePrintDialogsOutputFileFieldStaysResponsiveOnTheKernelsFolder)
{
    QStringList offen;
    bool feld = false;
    {
        Wachhund w("Druckdialog nach Eingabe von /proc/ als Ausgabedatei");
        // Captures by reference: offen and feld are declared outside the block and outlive the
        // dialog.
        QTimer::singleShot(0, [&] {
            QPrintDialog *d = nullptr;
            QLineEdit *name = nullptr;
            QTest::qWaitFor(
                [&] {
                    for (QWidget *t : QApplication::topLevelWidgets())
                        if (auto *p = qobject_cast<QPrintDialog *>(t); p && p->isVisible())
                            d = p;
                    // The wait goes on until the field is enabled, not merely present. Its result
                    // is dropped because the field is tested again right after it.
                    name = d ? d->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
                    return name && name->isEnabled();
                },
                20000);
            if (!name || !name->isEnabled()) {
                if (d)
                    d->reject();
                return;
            }
            feld = true;
            // The model that reads folders belongs to the field's completer. Without one, nothing
            // reports /proc and the wait below ends by noting it as not read.
            auto *modell = name->completer()
                               ? qobject_cast<QFileSystemModel *>(name->completer()->model())
                               : nullptr;
            auto geladen = std::make_shared<QStringList>();
            if (modell)
                QObject::connect(modell, &QFileSystemModel::directoryLoaded, d,
                                 [geladen](const QString &p) { *geladen << p; });
            name->setFocus();
            // Selecting the text first makes the typed path replace a preset file name instead of
            // being added to it.
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("/proc/"));
            if (!QTest::qWaitFor([&] { return geladen->contains(QStringLiteral("/proc")); }, 20000))
                offen << QStringLiteral("/proc");
            d->reject();
        });
        QPrinter drucker;
        EXPECT_FALSE(qdprint::DruckDialog()(drucker));
    }
    // A dialog without a usable field for the output file leads to a skipped test, not to a failed
    // one.
    if (!feld)
        GTEST_SKIP() << "no output file field in this print dialog";
    EXPECT_TRUE(offen.isEmpty()) << qPrintable(offen.join(QLatin1Char('\n')));
}

} // namespace dateiwahl_test
