#pragma once
// The operations of the selection criteria: field and operator lists, the eight rows in the
// settings, saved selections and the condition lists of a criteria run.
#include "data/oSetups.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QWidget;
class TdbProject;

using arrPHListE_4 = std::array<PHListE, 4>;
// The condition rows of a run, each a copy of one settings row.
using TPHListEListe = std::vector<PHListE>;

namespace qdprint {
constexpr uint8_t kKeinFeld = 255;
constexpr uint8_t kKeinOp = 255;
constexpr uint8_t kOpLeer = 4;
constexpr uint8_t kOpNichtLeer = 5;
constexpr int kAnzOperatoren = 15;
constexpr int kMaxWertLaenge = 255;
constexpr int kMaxGespeichertLaenge = 100;
// A row without field, operator and value.
PHListE leereZeile();
} // namespace qdprint

class TAuswahlQSOOptionenFkt
{
public:
    void GetFelder(TdbProject *dbProject, QStringList &Liste, bool mitUeberschriften);
    void GetOperatoren(QStringList &Liste);
    void GetEintraege(arrPHListE_4 &Nur, arrPHListE_4 &Nicht);
    void SpeichereEintraege(const arrPHListE_4 &Nur, const arrPHListE_4 &Nicht);
    // True when a saved selection was chosen; its rows then replace all eight.
    bool LadeAusDatei(QWidget *aowner, arrPHListE_4 &Nur, arrPHListE_4 &Nicht);
    void SpeicherInDatei(QWidget *aowner, const arrPHListE_4 &Nur, const arrPHListE_4 &Nicht);
    void AufbauListeAusSetup(TPHListEListe &NurWennListe, TPHListEListe &nichtWennListe);
};

TAuswahlQSOOptionenFkt &oAuswahlQSOOptionenFkt();
