#pragma once
// The criteria dialog "Auswahl-Optionen": its controller and working record.
#include "print/AuswahlQSOOptionenFkt.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QWidget;
class TdbProject;
class TAuswahlQSOOptionenFormVx4;

struct TAuswahlQSOOptionenRec
{
    arrPHListE_4 EintraegeNur{};
    arrPHListE_4 EintraegeNicht{};
    std::unique_ptr<QStringList> Feld_Liste;
    std::unique_ptr<QStringList> Opt_Liste;
};

class TAuswahlQSOOptionenCtrl
{
public:
    TAuswahlQSOOptionenCtrl(QWidget *aowner, TdbProject *dbProject, bool mitPendrova);
    ~TAuswahlQSOOptionenCtrl();

    // 1 when closed with OK (the rows are then in the settings), else 0.
    int Execute();
    static void ResetDatenRec(TAuswahlQSOOptionenRec &R);
    void InitDatenRec(TAuswahlQSOOptionenRec &R);
    static void EntferneDatenRec(TAuswahlQSOOptionenRec &R);
    bool EinstellungLaden(TAuswahlQSOOptionenRec &R);
    void EinstellungSpeichern(TAuswahlQSOOptionenRec &R);
    static void KorrekturDatumZeit(TAuswahlQSOOptionenRec &R);

    QWidget *aowner;
    bool mitPendrova;
    TdbProject *dbProject;
    // The dialog while it is shown.
    QPointer<TAuswahlQSOOptionenFormVx4> Form;
};
