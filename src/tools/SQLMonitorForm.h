#pragma once
// The diagnostic window of the trace: shows every trace line with its time, gathers lines in
// the background, and writes them to "SQLMonitor.txt" in the log folder.
#include <QString>
#include <QTime>
#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TFormSQLMonitor : public QWidget
{
    Q_OBJECT
public:
    explicit TFormSQLMonitor(QWidget *parent = nullptr);
    ~TFormSQLMonitor() override;

    // Records one trace text (only while "Anzeigen" is ticked and the window is shown).
    void prot(const QString &s);
    // The line of a trace text at a time: "h:m:s:ms text", no leading zeros.
    static QString zeile(const QTime &t, const QString &s);
    // The folder of the monitor file, ending in "/".
    static QString logOrdner();
    static QString monitorDatei();

    // Sets "Anzeigen" and answers its previous state.
    bool setAnzeigen(bool b);

    void btnZeigenClick();
    void chintergrundClick();
    void btnLeerenClick();
    void btnKleinerClick();
    void btnGroesserClick();

    QCheckBox *canzeigen = nullptr;
    QCheckBox *chintergrund = nullptr;
    QPushButton *btnZeigen = nullptr;
    QPushButton *btnKleiner = nullptr;
    QPushButton *btnGroesser = nullptr;
    QPushButton *btnLeeren = nullptr;
    QCheckBox *CheckBoxDatei = nullptr;
    QPlainTextEdit *Memo_ = nullptr;
    QString sHintergrund;

private:
    void schreibeDatei();
    void schriftGroesse(int delta);
};

// The one monitor window of the program; created on first use (owner: the application) and
// connected to the trace. Hidden on close, destroyed with the program.
TFormSQLMonitor *zeigeSQLMonitor();
// The monitor when it exists.
TFormSQLMonitor *sqlMonitor();
// Destroys the monitor (end of the program).
void entferneSQLMonitor();
