#pragma once
// The card format screen "Karten-Formate": lists the catalogue and own card formats, lets the
// user create, change and delete own formats and lets a caller pick one.
#include "label/manage/LabelEingModus.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;
class TdbEtikKarte;
class TLabelKartenEingFormVX4;

enum enumLabelKartenEingMode : uint8_t {
    eLabelKartenResetNeu = 0,
    eLabelKartenResetAendern = 1,
    eLabelKartenAnzeigen = 2,
    eLabelKartenChangedNeu = 3,
    eLabelKartenChangedAendern = 4,
    eLabelKartenSpeichereNeu = 5,
    eLabelKartenSpeichereAendern = 6
};

// What the form shows of one card format; lengths in centimetres.
struct TLabelKartenEingRec
{
    QString eName_text; // at most 20 characters
    double eHoehe_d = 0;
    double eBreite_d = 0;
};

class TLabelKartenEingCtrl
{
public:
    // edit: the user manages the own formats; otherwise the screen picks one, starting on
    // UebKarte (group padded to 10, name to 20 characters; may be empty).
    TLabelKartenEingCtrl(QWidget *aowner, bool edit, const QString &UebKarte,
                         const QString &NurGruppe);
    ~TLabelKartenEingCtrl();
    TLabelKartenEingCtrl(const TLabelKartenEingCtrl &) = delete;
    TLabelKartenEingCtrl &operator=(const TLabelKartenEingCtrl &) = delete;

    // Runs the screen modally; true when a card was taken (then UebKarte holds its key).
    bool Execute();
    void ErstelleForm(bool gross, bool neben);
    void DestroyForm();

    // Fills R for a mode: Neu empty, Aendern from the own card Gruppe/Name, Anzeigen from the
    // catalogue or else the own cards. True when the named card was found.
    bool InitDatenRec(TLabelKartenEingRec &R, enumLabelKartenEingMode Mode, const QString &Gruppe,
                      const QString &Name);
    // Stores R in the group "Eigene": SpeichereNeu adds it, SpeichereAendern writes it onto the
    // card loaded for changing. An own card that already has R's name is overwritten (and a
    // renamed card then goes; when it stays, a message says so and the answer is
    // AlterNameGeblieben). NichtGespeichert when the table refused.
    qdlabel::TEingSpeichern SpeichereDatenRec(const TLabelKartenEingRec &R,
                                              enumLabelKartenEingMode Mode);
    // Whether saving under Name in that mode would overwrite another own card.
    bool UeberschreibtEigeneKarte(const QString &Name, enumLabelKartenEingMode Mode);
    // Whether the catalogue or the own cards hold Gruppe/Name.
    bool KarteVorhanden(const QString &Gruppe, const QString &Name);
    // The list lines "G;group" and "N;name", catalogue first, then "Eigene".
    void ErstelleListe(QStringList &TS) const;
    // Deletes the own card G/N; afterwards G/N name the first own card left (N empty when
    // none is left). False, and G/N unchanged, when nothing was deleted.
    bool LoescheKarte(QString &G, QString &N);

    bool edit = false;
    std::unique_ptr<TdbEtikKarte> dbKartenEig;
    std::unique_ptr<TdbEtikKarte> dbKarten;
    QWidget *aowner = nullptr;
    std::unique_ptr<TLabelKartenEingFormVX4> LabelKartenEingForm;
    TLabelKartenEingRec R;
    QString NurGruppe;
    QString UebKarte;
    bool aktiv = false;

private:
    // The own card loaded by InitDatenRec for changing.
    QString m_aenderGruppe;
    QString m_aenderName;
};
