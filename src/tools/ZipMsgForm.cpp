/*
 * Builds the zip progress window and handles its buttons and Escape key. The constructor stacks a
 * top panel, a text area, a button panel and a status bar, then ends with FormCreate, which adds
 * the second progress bar. The buttons start hidden, so the code that drives the window has to
 * show them when they apply. The current window is reached through the shared pointer behind
 * ZipMsgform().
 */
#include "tools/ZipMsgForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

// Returns a reference to the pointer itself, so callers can assign it as well as read it. It
// starts as null; code that deletes the window must reset it, or later readers follow a dangling
// pointer.
TZipMsgform *&ZipMsgform()
{
    static TZipMsgform *f = nullptr;
    return f;
}

// Qt::Window makes it a top-level window even with a parent, which still owns and deletes it.
TZipMsgform::TZipMsgform(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ZipMsgform"));
    setWindowTitle(QStringLiteral("Zip Messages"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    resize(439, 243);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(29);
    FileBeingZipped = new QLabel(QStringLiteral("File being manipulated"), Panel1);
    FileBeingZipped->setObjectName(QStringLiteral("FileBeingZipped"));
    FileBeingZipped->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FileBeingZipped->setGeometry(8, 8, 232, 15);
    FileBeingZipped->hide();
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(248, 9, 177, 13);
    // Position 1 is empty and 10,000 steps lie above it, so the value 5001 shows half.
    ProgressBar1->setRange(1, 10001);
    ProgressBar1->setValue(1);
    ProgressBar1->setTextVisible(false);
    lay->addWidget(Panel1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    Memo1->setPalette(p);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    // The neighbours have fixed heights, so the memo takes the rest: 243 - 29 - 25 - 19 = 170
    // pixels at the initial size.
    lay->addWidget(Memo1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(25);
    auto *bl = new QHBoxLayout(Panel2);
    bl->setContentsMargins(4, 0, 4, 0);
    Button1 = new QPushButton(QStringLiteral("&Dismiss this Window"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new QPushButton(QStringLiteral("&Cancel Operation"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    bl->addWidget(Button1);
    bl->addStretch(1);
    bl->addWidget(Button2);
    lay->addWidget(Panel2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(110);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(80);
    lay->addWidget(StatusBar1);

    connect(Button1, &QPushButton::clicked, this, [this] { DismissButClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { CancelButClick(); });
    // Must come last: it places the status panels and reads the bar's fixed height.
    FormCreate();
}

void TZipMsgform::FormCreate()
{
    // The third status panel is the second bar; the first two keep their design widths.
    ProgressBar2 = new QProgressBar(StatusBar1);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(1, 100);
    ProgressBar2->setTextVisible(false);
    StatusPanel0->setGeometry(0, 0, 110, StatusBar1->height());
    StatusPanel1->setGeometry(110, 0, 80, StatusBar1->height());
    // Starts at x = 192, two pixels after the panels, and is 19 - 2 = 17 pixels high.
    ProgressBar2->setGeometry(110 + 80 + 2, 2, 150, StatusBar1->height() - 2);
}

// The window is hidden, not deleted, so pointers to it and its controls stay valid.
void TZipMsgform::DismissButClick()
{
    hide();
}

void TZipMsgform::keyPressEvent(QKeyEvent *e)
{
    // Escape presses the cancel button, which stops nothing.
    if (e->key() == Qt::Key_Escape) {
        CancelButClick();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
