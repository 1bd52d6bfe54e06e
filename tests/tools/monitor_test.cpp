// The SQL monitor window and the zip message window.
#include "tools/SQLMonitorForm.h"
#include "tools/ZipMsgForm.h"
#include "base/BaseHooks.h"
#include "base/ProgrammFkt.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace tools_monitor_test {

// The four parts of the time are written without zero padding, so 9:00:05 and 40 ms becomes
// "9:0:5:40" and not "09:00:05:040".
TEST(SQLMonitor, LineFormat)
{
    EXPECT_EQ(TFormSQLMonitor::zeile(QTime(9, 0, 5, 40), QStringLiteral("A.b in")),
              QStringLiteral("9:0:5:40 A.b in"));
    // With an empty text the separating space stays, so the line still ends in a blank.
    EXPECT_EQ(TFormSQLMonitor::zeile(QTime(13, 5, 9, 7), QString()), QStringLiteral("13:5:9:7 "));
}

// The text of a line without its time.
QStringList texte(const QString &memo)
{
    // Splitting at the first blank works because the time holds none: "9:0:5:40 A.b in" gives "A.b
    // in", and later blanks in the text are kept.
    QStringList r;
    for (const QString &z : memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        r << z.section(QLatin1Char(' '), 1);
    return r;
}

TEST(SQLMonitor, OrderBackgroundAndClearing)
{
    TFormSQLMonitor m;
    m.show();
    // Before setAnzeigen(true) a line is dropped altogether: it reaches neither the memo nor the
    // background buffer.
    m.prot(QStringLiteral("aus"));
    EXPECT_TRUE(m.Memo_->toPlainText().isEmpty());
    EXPECT_TRUE(m.sHintergrund.isEmpty());

    m.setAnzeigen(true);
    // Unticking "Hintergrund": new lines go to the top.
    m.chintergrund->click();
    EXPECT_FALSE(m.btnZeigen->isEnabled());
    m.prot(QStringLiteral("v1"));
    m.prot(QStringLiteral("v2"));
    EXPECT_EQ(texte(m.Memo_->toPlainText()), (QStringList{"v2", "v1"}));

    // Gathered lines wait until "Zeigen" and then follow, oldest first.
    m.chintergrund->click();
    EXPECT_TRUE(m.btnZeigen->isEnabled());
    m.prot(QStringLiteral("h1"));
    m.prot(QStringLiteral("h2"));
    EXPECT_EQ(texte(m.Memo_->toPlainText()), (QStringList{"v2", "v1"}));
    // "Leeren" empties the memo only. The gathered h1 and h2 survive it, which is why "Zeigen" can
    // still bring them afterwards.
    m.btnLeeren->click();
    EXPECT_TRUE(m.Memo_->toPlainText().isEmpty());
    m.btnZeigen->click();
    EXPECT_EQ(texte(m.Memo_->toPlainText()), (QStringList{"h1", "h2"}));
    EXPECT_TRUE(m.sHintergrund.isEmpty());

    // Unticking also shows what was gathered.
    m.prot(QStringLiteral("h3"));
    // Gathered lines are appended below what is shown, so h3 ends up last although a line arriving
    // directly would go to the top.
    m.chintergrund->click();
    EXPECT_EQ(texte(m.Memo_->toPlainText()), (QStringList{"h1", "h2", "h3"}));

    // Hidden, it records nothing.
    m.hide();
    m.prot(QStringLiteral("versteckt"));
    EXPECT_FALSE(m.Memo_->toPlainText().contains(QStringLiteral("versteckt")));
}

TEST(SQLMonitor, FileGoesToTheLogFolder)
{
    const QString datei = TFormSQLMonitor::monitorDatei();
    EXPECT_TRUE(datei.startsWith(qEnvironmentVariable("XDG_STATE_HOME")));
    // A file left by an earlier run could already hold the text searched for below.
    QFile::remove(datei);
    {
        TFormSQLMonitor *m = zeigeSQLMonitor();
        EXPECT_TRUE(qdbase::SQLMonitorAktiv());
        m->setAnzeigen(true);
        m->chintergrund->click();
        m->CheckBoxDatei->setChecked(true);
        // The line is sent through qdbase and not through prot(), so it tests the connection that
        // zeigeSQLMonitor() makes. The file is read while the window still exists, so the line has
        // to be on disk by then.
        qdbase::SQLMonitor(QStringLiteral("ueber den Trace"));
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("ueber den Trace"));
        EXPECT_EQ(zeigeSQLMonitor(), m) << "one window";
        // The facade's switch answers the previous state.
        EXPECT_TRUE(TProgrammFkt::SQLMonitorGetSetAnzeige(false));
        // This call returns the false set just before and leaves the display switched on, which
        // the check after the destruction needs.
        EXPECT_FALSE(TProgrammFkt::SQLMonitorGetSetAnzeige(true));
    }
    // Removed while the window still lives, so a file found at the end can only come from its
    // destruction.
    QFile::remove(datei);
    entferneSQLMonitor();
    EXPECT_FALSE(qdbase::SQLMonitorAktiv());
    EXPECT_TRUE(QFile::exists(datei)) << "written when destroyed with Anzeigen ticked";
}

TEST(ZipMsg, LayoutAndButtons)
{
    TZipMsgform f;
    f.show();
    // The second bar is a child of the status bar, so the position 192, 2 counts from the status
    // bar's corner and not from the form's.
    EXPECT_EQ(f.ProgressBar2->parentWidget(), f.StatusBar1);
    EXPECT_EQ(f.ProgressBar2->x(), 192);
    EXPECT_EQ(f.ProgressBar2->y(), 2);
    EXPECT_EQ(f.ProgressBar1->minimum(), 1);
    EXPECT_EQ(f.ProgressBar1->maximum(), 10001);
    EXPECT_EQ(f.ProgressBar2->maximum(), 100);
    EXPECT_FALSE(f.Button1->isVisibleTo(&f));
    EXPECT_FALSE(f.FileBeingZipped->isVisibleTo(&f));
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Memo1"));
    f.Button2->click();
    EXPECT_TRUE(f.isVisible()) << "cancel stops nothing";
    // click() also works on a hidden button as long as it is enabled, so Button1 can close the
    // form although the user does not see it.
    f.Button1->click();
    EXPECT_FALSE(f.isVisible());
}

} // namespace tools_monitor_test
