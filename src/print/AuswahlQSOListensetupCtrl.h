#pragma once
// The dialog "Listensetup": which fields the two lists of the QSO selection screen show.
#include <QStringList>
#include <memory>

class QWidget;
class TdbProject;

struct TAuswahlQSOListensetupRec
{
    std::unique_ptr<QStringList> ListeLinks_Liste;
    std::unique_ptr<QStringList> ListerechtsLB_Liste;
    std::unique_ptr<QStringList> ListerechtsQSO_Liste;
};

class TAuswahlQSOListensetupCtrl
{
public:
    TAuswahlQSOListensetupCtrl(QWidget *aowner, TdbProject *dbLabel);
    // True when closed with OK and the choice was stored.
    bool Execute();
    void InitDatenRec(TAuswahlQSOListensetupRec &R);
    static void EntferneDatenRec(TAuswahlQSOListensetupRec &R);
    void SpeichereDatenRec(const TAuswahlQSOListensetupRec &R);

    QWidget *aowner;
    TdbProject *dbLabel;
};
