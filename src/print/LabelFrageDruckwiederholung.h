#pragma once
// The question after a confirmed page: go on, repeat the page, or stop.
#include "ui/qvForm.h"

#include <QString>
#include <cstdint>

class QLabel;
class TqvBitBtn;

struct TLabelFrageDruckwiederholungCtrlRec
{
    bool wiederholung_b = false;
    QString caption_s;
};

class TLabelFrageDruckwiederholungCtrl
{
public:
    void Init(QWidget *aowner, bool wiederholung, const QString &caption);
    // 0 stop, 1 go on, 2 repeat.
    uint8_t Execute();

    QWidget *aowner = nullptr;
    bool wiederholung = false;
    QString caption;
};

class TLabelFrageDruckwiederholungForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TLabelFrageDruckwiederholungForm(QWidget *aowner);
    void DatenInForm(const TLabelFrageDruckwiederholungCtrlRec &R);
    void DatenAusForm(TLabelFrageDruckwiederholungCtrlRec &) const {}

    QLabel *lFrage = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnww = nullptr;
    TqvBitBtn *btnabbruch = nullptr;
};

namespace qdprint {
// Asks the question in its window: 0 stop, 1 go on, 2 repeat.
uint8_t FrageDruckwiederholungDialog(bool letzteSeite, const QString &frage);
} // namespace qdprint
