/*
 * Shows the SQL trace in one floating window that stays on top. The first call of zeigeSQLMonitor
 * builds the window and hooks it to the trace in qdbase. From then on prot takes the trace texts
 * and puts them into the memo, or gathers them in sHintergrund while "Hintergrund" is ticked.
 * btnZeigenClick moves the gathered text into the memo, and the log file is written from the memo.
 * entferneSQLMonitor unhooks the trace first and deletes the window afterwards.
 */
#include "tools/SQLMonitorForm.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "tools/ToolsIntern.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <utility>

namespace {

// Not a static owner: the window must go before the application does (at aboutToQuit, or
// by entferneSQLMonitor), never in the static destruction after it.
TFormSQLMonitor *&monitor()
{
    static TFormSQLMonitor *m = nullptr;
    return m;
}

} // namespace

TFormSQLMonitor *sqlMonitor()
{
    return monitor();
}

TFormSQLMonitor *zeigeSQLMonitor()
{
    if (!monitor()) {
        monitor() = new TFormSQLMonitor;
        // The window is the context object of this connection, so deleting it earlier also drops
        // the connection, and a window created later gets its own. The application object must
        // exist by now.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, monitor(),
                         [] { entferneSQLMonitor(); });
        qdbase::setSQLMonitorSink([](const QString &s) {
            if (TFormSQLMonitor *m = sqlMonitor())
                m->prot(s);
        });
        // entferneSQLMonitor does not take this callback back. It looks the window up on each
        // call, so once the window is gone it answers false instead of touching deleted memory.
        qdbase::SQLMonitorAnzeige().set([](bool anzeige) {
            TFormSQLMonitor *m = sqlMonitor();
            return m ? m->setAnzeigen(anzeige) : false;
        });
    }
    monitor()->show();
    monitor()->raise();
    return monitor();
}

void entferneSQLMonitor()
{
    if (!monitor())
        return;
    // The order matters: the trace is detached first, and exchange clears the pointer before the
    // destructor runs. Code that asks for the monitor while the window is still writing its file
    // gets null, not a half-destroyed object.
    qdbase::setSQLMonitorSink({});
    delete std::exchange(monitor(), nullptr);
}

TFormSQLMonitor::TFormSQLMonitor(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSQLMonitor"));
    setWindowTitle(QStringLiteral("FormSQLMonitor"));
    resize(544, 250);
    auto *lay = new QVBoxLayout(this);
    Memo_ = new QPlainTextEdit(this);
    Memo_->setObjectName(QStringLiteral("Memo_"));
    Memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lay->addWidget(Memo_, 1);
    auto *bar = new QHBoxLayout;
    canzeigen = new QCheckBox(Sprachtext(QStringLiteral("Anzeigen")), this);
    canzeigen->setObjectName(QStringLiteral("canzeigen"));
    chintergrund = new QCheckBox(Sprachtext(QStringLiteral("Hintergrund")), this);
    chintergrund->setObjectName(QStringLiteral("chintergrund"));
    chintergrund->setChecked(true);
    btnZeigen = new QPushButton(Sprachtext(QStringLiteral("Zeigen")), this);
    btnZeigen->setObjectName(QStringLiteral("btnZeigen"));
    btnKleiner = new QPushButton(QStringLiteral("-"), this);
    btnKleiner->setObjectName(QStringLiteral("btnKleiner"));
    btnGroesser = new QPushButton(QStringLiteral("+"), this);
    btnGroesser->setObjectName(QStringLiteral("btnGroesser"));
    btnLeeren = new QPushButton(Sprachtext(QStringLiteral("Leeren")), this);
    btnLeeren->setObjectName(QStringLiteral("btnLeeren"));
    CheckBoxDatei = new QCheckBox(Sprachtext(QStringLiteral("Datei")), this);
    CheckBoxDatei->setObjectName(QStringLiteral("CheckBoxDatei"));
    for (QWidget *w : {static_cast<QWidget *>(canzeigen), static_cast<QWidget *>(chintergrund),
                       static_cast<QWidget *>(btnZeigen), static_cast<QWidget *>(btnKleiner),
                       static_cast<QWidget *>(btnGroesser), static_cast<QWidget *>(btnLeeren),
                       static_cast<QWidget *>(CheckBoxDatei)})
        bar->addWidget(w);
    bar->addStretch(1);
    lay->addLayout(bar);

    connect(btnZeigen, &QPushButton::clicked, this, [this] { btnZeigenClick(); });
    // clicked fires for the user's action but not for setChecked. Code that changes the box itself
    // must call chintergrundClick to keep btnZeigen in step.
    connect(chintergrund, &QCheckBox::clicked, this, [this] { chintergrundClick(); });
    connect(btnLeeren, &QPushButton::clicked, this, [this] { btnLeerenClick(); });
    connect(btnKleiner, &QPushButton::clicked, this, [this] { btnKleinerClick(); });
    connect(btnGroesser, &QPushButton::clicked, this, [this] { btnGroesserClick(); });
}

TFormSQLMonitor::~TFormSQLMonitor()
{
    // With "Anzeigen" ticked the memo is saved on the way out, whether or not "Datei" is ticked.
    // The child widgets still exist here, as QWidget deletes them after this body.
    if (canzeigen->isChecked())
        schreibeDatei();
}

QString TFormSQLMonitor::zeile(const QTime &t, const QString &s)
{
    // 09:05:03.007 gives "9:5:3:7 ". The text is appended after the last arg, so a "%1" inside an
    // SQL statement stays as it is.
    return QStringLiteral("%1:%2:%3:%4 ")
               .arg(t.hour())
               .arg(t.minute())
               .arg(t.second())
               .arg(t.msec()) +
           s;
}

QString TFormSQLMonitor::logOrdner()
{
    // The XDG state folder holds logs.
    QString basis = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, otherwise the log folder would depend on the
    // current directory.
    if (basis.isEmpty() || QDir::isRelativePath(basis))
        basis = QDir::homePath() + QStringLiteral("/.local/state");
    return basis + QStringLiteral("/qardisto/log/");
}

QString TFormSQLMonitor::monitorDatei()
{
    return logOrdner() + QStringLiteral("SQLMonitor.txt");
}

void TFormSQLMonitor::prot(const QString &s)
{
    if (!canzeigen->isChecked() || !isVisible())
        return;
    const QString z = zeile(QTime::currentTime(), s);
    if (chintergrund->isChecked()) {
        // Gathered lines run oldest first, each with its line break in front. btnZeigenClick
        // relies on that leading break.
        sHintergrund += QStringLiteral("\r\n") + z;
    } else {
        // In the foreground the newest line goes to the top: after A and then B the memo reads B,
        // A. A cursor of its own leaves the user's cursor and selection out of the insertion.
        QTextCursor c(Memo_->document());
        c.movePosition(QTextCursor::Start);
        c.insertText(Memo_->document()->isEmpty() ? z : z + QLatin1Char('\n'));
    }
    if (CheckBoxDatei->isChecked())
        schreibeDatei();
}

bool TFormSQLMonitor::setAnzeigen(bool b)
{
    const bool alt = canzeigen->isChecked();
    canzeigen->setChecked(b);
    return alt;
}

void TFormSQLMonitor::schreibeDatei()
{
    // A trace file that cannot be written is no reason to disturb the user.
    if (!QDir().mkpath(logOrdner()))
        return;
    // The file is replaced as a whole by the memo's present content, not appended to.
    qdtools::schreibeZeilen(monitorDatei(), Memo_->toPlainText().split(QLatin1Char('\n')));
}

void TFormSQLMonitor::btnZeigenClick()
{
    // With an empty memo, "\r\nA\r\nB" becomes "A\nB". With "X" in the memo the leading break
    // stays and the result is "X\nA\nB".
    QString t = Memo_->toPlainText();
    QString h = sHintergrund;
    // The first gathered line starts a line of its own.
    if (t.isEmpty() && h.startsWith(QStringLiteral("\r\n")))
        h.remove(0, 2);
    h.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo_->setPlainText(t + h);
    sHintergrund.clear();
}

void TFormSQLMonitor::chintergrundClick()
{
    btnZeigen->setEnabled(chintergrund->isChecked());
    // When gathering ends, the waiting lines are shown at once, since btnZeigen has just been
    // disabled.
    if (!chintergrund->isChecked())
        btnZeigenClick();
}

void TFormSQLMonitor::btnLeerenClick()
{
    Memo_->clear();
}

void TFormSQLMonitor::schriftGroesse(int delta)
{
    QFont f = Memo_->font();
    // Qt accepts only point sizes above 0, so shrinking stops at 1: size 2 less 2 gives 1, not 0.
    f.setPointSize(qMax(1, f.pointSize() + delta));
    Memo_->setFont(f);
}

void TFormSQLMonitor::btnKleinerClick()
{
    schriftGroesse(-2);
}

void TFormSQLMonitor::btnGroesserClick()
{
    schriftGroesse(2);
}
