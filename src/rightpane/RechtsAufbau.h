#pragma once
// The pane's builder: the walk over the element list with its build decision, the structural
// elements and the fields, and the state of one build run.
#include "rightpane/RechtsCtrlType.h"
#include "rightpane/RechtsTeil.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

class QListWidget;
class TGridZeilePanel;
class TStackPanel;
class TqvPaintPanel;

class TRechtsAufbau : private TRechtsTeil
{
public:
    explicit TRechtsAufbau(TRechtsCtrlInterface &pane);
    ~TRechtsAufbau();

    // Builds the controls of the elements not yet built (only group NurGruppe, chapter
    // NurKapitel or all groups as asked).
    void Aufbau(int32_t NurGruppe, QWidget *NurKapitel, bool AlleGruppen);
    // Places a control under the container of the current level and area of the run.
    void HaengeEin(QWidget *control);
    void SetzeZeilenabstand(QWidget *control);
    // Whether the run's current element is built in this run.
    bool JetztBauen() const;

private:
    struct AufbauZustand;
    std::unique_ptr<AufbauZustand> m_lauf; // only during a build run
    void baueStruktur(int32_t i, QWidget *container);
    void baueGruppenSchalter(int32_t i);
    void baueKapitel(int32_t i, QWidget *container);
    void baueKapitelSchalter(int32_t i);
    void schalterAussehen(TqvPaintPanel *btn);
    void baueZusatzfeld(int32_t i, QWidget *panel, QWidget *container);
    void baueBild(int32_t i, const QString &name, QWidget *panel, bool gruppe);
    void baueCaptionMarkup(int32_t i, QWidget *panel, QWidget *labelParent, bool gruppe,
                           const TNotifyEvent &klick);
    struct FeldBauer;
    void baueFeld(int32_t i, QWidget *container);
    void baueText(int32_t i, QWidget *container);
    void BaueBeschriftungszeile(int32_t i, QWidget *feld, QWidget *container);
    void BaueRadiogruppenzeile(int32_t i, QWidget *gruppe, QWidget *container, bool oben);
    void BaueDoppelliste(int32_t i, QListWidget *ziel, QWidget *container);
    void BaueSuchzeile(int32_t i, QWidget *such, QWidget *container);
    void BaueFensteraufteilung(int32_t i, QWidget *panel, QWidget *container);
    QWidget *BaueFensterKachel(int32_t i, int32_t t, QWidget *innen, QWidget *container);
    void baueControlList(int32_t i, QWidget *container);
    TGridZeilePanel *neueZeile(QWidget *container, bool mitAbstand, bool mitResize);
    struct ZeilenKnopf;
    QWidget *knopfSaeule(QWidget *zeile, const char *name, int32_t groesse, int32_t abstand,
                         std::initializer_list<ZeilenKnopf> knoepfe);
    QWidget *neueErstgruppe(QWidget *container);
    TStackPanel *neuerStapel(QWidget *panel, bool mouseEnter);
    void platziereImBereich(QWidget *container, QWidget *panel);
    void platziereInGruppenstapel(QWidget *control);
};

// State of one build run.
struct TRechtsAufbau::AufbauZustand
{
    int32_t NurGruppe = -1;
    QPointer<QWidget> NurKapitel;
    bool AlleGruppen = false;
    std::array<std::array<QPointer<QWidget>, 7>, 10> Gruppenpanel;
    std::array<std::array<QPointer<QWidget>, 7>, 10> Elternpanel;
    std::array<QPointer<QWidget>, 7> aktKapitel;
    std::array<int32_t, 7> aktGruppe = {};
    bool abstandBerechnet = false;
    int32_t Zeilenabstand = 0;
    int32_t abstandSkaliert = 0; // the gap of the last SetzeZeilenabstand, scaled
    int32_t Innenbreite = 0;
    int32_t i = 0;
    int32_t ebene = 0;
    int32_t bereich = 0;
    QPointer<QWidget> aktControl;
};
