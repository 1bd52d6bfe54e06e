#pragma once
// Navigation of a built pane: group pages and the way back, chapters, link gears, opening a
// group by program and scrolling to an element.
#include "rightpane/RechtsCtrlType.h"
#include "rightpane/RechtsTeil.h"

#include <QString>
#include <array>
#include <cstdint>

class QObject;
class QWidget;

class TRechtsNavigation : private TRechtsTeil
{
public:
    using TRechtsTeil::TRechtsTeil;

    void GruppenSchalterOnClick(QObject *Sender);
    // Back from a group page to the page it was opened from.
    void zurueckNavigieren(QObject *Sender);
    void SetHeaderZurueck(bool zurueck, const QString &caption, const QString &ziel,
                          const TNotifyEvent &handler);
    void KapitelSchalterOnClick(QObject *Sender);
    void VerknuepfungOnClick(QObject *Sender);
    void OeffneGruppeManuell(int32_t GruppeID);
    int32_t GetElementTop(int32_t ID) const;
    void ScrollElementTop(int32_t ID);

    // The back handler the header's arrow currently calls.
    TNotifyEvent HeaderOnZurueck;
    // Caption of the group page shown; empty on the main page.
    QString aktgruppencaption;
    bool inKapitelSchalterOnClick = false;
    // Tag of the page the way back leads to (0: the main page).
    int32_t zieltagzurueck = 0;
    // The group open per nesting level and area when a page was built.
    std::array<std::array<int32_t, 7>, 10> altigruppe = {};

private:
    void zeigeNurGruppe(int32_t marker);
};
