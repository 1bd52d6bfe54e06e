#pragma once
// The label module's share of the right-hand settings pane of the newer layout: QSL-print
// settings, the station's personal data for placeholders, the family logbook program's folder
// and the QRZ account. Built only while the newer layout is on.
#include "base/Seam.h"

#include <QString>
#include <cstdint>
#include <memory>

class QObject;
class QWidget;
class TqvForm;
class TRechtsCtrlInterface;

// The values bound to the pane's elements.
struct TLabelRechtsRec
{
    QString PfadVX_s;
    QString qrzuser_s;
    QString qrzpw_s;
    bool checkundo_b = false;
    int32_t hausricht_i = 0;
    int32_t vausricht_i = 0;
    QString VersatzH_s;
    QString VersatzV_s;
    bool checkQSLvorschlag_b = false;
    QString eVName_s, eStrasse_s, eOrt_s, eLand_s, eDOK_s;
    QString eLoc_s, eWAZ_s, eITU_s;
    QString eEMail_s, einternet_s, eDIDAridida_s;
    QString eExcall1_s, eExcall2_s, eExcall3_s, eExcall4_s;
    QString eMitglied1_s, eMitglied2_s, eMitglied3_s, eMitglied4_s, eMitglied5_s;
    QString estation1_s, estation2_s, estation3_s;
    int32_t start_i = 0;
    bool eGitter_b = false;
    bool eLineal_b = false;
    bool eFadenkreuz_b = false;
    bool eGitteraus_b = false;
    bool eDSNummerauto_b = false;
    bool eRSTrErsetzung_b = false;
    QString gitterabstand_s;
    uint32_t HGFarbe_tc = 0;
};

// Element ids kept to change or hide them later.
struct TLabelRechtsIDRec
{
    int32_t ID_Label_VX = 0;
    int32_t ID_Label_QRZ = 0;
};

class TLabelControlRechtsCtrl
{
public:
    explicit TLabelControlRechtsCtrl(TqvForm *Owner);

    // Describes the label settings to the owner's pane (when it has one).
    void EinstellungenRechts();
    // Reads the pane and writes the settings.
    void SpeichereRechts(bool onclose_oder_neuaufbau);
    // Change and click event of every bound element.
    void RechtsAnpassen(QObject *Sender);
    void ShowHinweisRechts(const QString &s);
    void ShowZusatzRechts(QWidget *c);
    bool IstSichtbar() const;
    // "Ordner ändern": the family logbook program's folder.
    void OrdnerAendern();

    bool DatenInitialisiert = false;
    TqvForm *RechtsOwner = nullptr;
    TLabelRechtsRec RechtsRec;
    TLabelRechtsIDRec IDRec;

    // The background colour a stored value shows as, and the value a shown colour is stored as.
    static uint32_t HGFarbeAnzeige(uint32_t gespeichert);
    static uint32_t HGFarbeSpeichern(uint32_t angezeigt);

private:
    TRechtsCtrlInterface *pane() const;
    void verbirgPasswort();
    std::shared_ptr<int> lebt_ = std::make_shared<int>(0);
};

namespace qdlabel {
// Asks for the family logbook program's file ("ovadex"); the chosen path, empty on cancel.
qdbase::Seam<QString(const QString &frage, const QString &filter, const QString &name)> &
OvadexProgrammWahl();
} // namespace qdlabel
