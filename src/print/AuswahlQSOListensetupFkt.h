#pragma once
// The column choice of the two lists of the QSO selection screen, kept in the label's log
// settings as global column numbers.
#include <QStringList>
#include <cstdint>

class TdbProject;
enum enumLbWas : uint8_t;

class TAuswahlQSOListensetupFkt
{
public:
    // All named fields of the label's logbook as column entries "(nn)  name".
    void GetListeFelder(TdbProject *dbLabel, QStringList &Liste);
    void GetListeLogbuch(TdbProject *dbLabel, QStringList &Liste);
    void GetListeQSO(TdbProject *dbLabel, QStringList &Liste);
    void SpeichereListeLogbuch(TdbProject *dbLabel, const QStringList &Liste);
    void SpeichereListeQSO(TdbProject *dbLabel, const QStringList &Liste);
    // The number between the brackets of a column entry; 0 when there is none.
    static int SpaltenNr(const QString &eintrag);

private:
    void SpeichereSpaltenliste(TdbProject *dbLabel, const QStringList &Liste, enumLbWas was);
};

TAuswahlQSOListensetupFkt &oAuswahlQSOListensetupFkt();
