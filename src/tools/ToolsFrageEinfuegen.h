#pragma once
// The question what to do with a QSO that the target logbook already holds.
#include "ui/qvForm.h"

#include <QString>

class QLabel;
class TqvBitBtn;

struct TToolsFrageEinfuegenCtrlRec
{
    QString l1_s;
};

class TToolsFrageEinfuegenCtrl
{
public:
    void Init(QWidget *aowner, const QString &Frage);
    // The answer code of the button pressed (1 to 7).
    int32_t Execute();

    QWidget *aowner = nullptr;
    QString Frage;
};

class TToolsFrageEinfuegenForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TToolsFrageEinfuegenForm(QWidget *owner = nullptr);

    void DatenInForm(const TToolsFrageEinfuegenCtrlRec &r);

    QLabel *lUeberschrift = nullptr;
    QLabel *l1 = nullptr;
    TqvBitBtn *BitBtn[7] = {};

protected:
    // Closing the window is no answer: only the seven buttons end the question.
    void closeEvent(QCloseEvent *e) override;
};
