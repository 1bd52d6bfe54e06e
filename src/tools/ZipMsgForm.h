#pragma once
// The window that shows the progress of unpacking a zip archive. Its users write into its
// public controls; the window keeps no state of its own.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

class TZipMsgform : public QWidget
{
    Q_OBJECT
public:
    explicit TZipMsgform(QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *FileBeingZipped = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    // The first two panels of the status bar.
    QLabel *StatusPanel0 = nullptr;
    QLabel *StatusPanel1 = nullptr;

    void FormCreate();
    void FormResize() {}
    void DismissButClick();
    void CancelButClick() {}

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// The window of the unpacking that runs now; none while no unpacking runs.
TZipMsgform *&ZipMsgform();
