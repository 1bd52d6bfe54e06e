#pragma once
// The label list of the newer layout, embedded in the main window: a left menu of the three
// kinds, a list of the labels of the chosen kind, the preview of the chosen label with its
// sheet or card sketch, and the operation buttons.
#include "ui/qvForm.h"
#include "label/manage/LabelModus.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TqvLinksMenue;

namespace qdlabel {
// The kept controller of the list (any list mode), new (eLabelListeTypNeu) or change
// (eLabelListeTypAendern) form; none before the first embedded showing.
TLabelListeCtrl *EingebetteteLabelListe(enumLabelListeTyp typ);
// Frees the kept list, new and change controllers.
void EntferneEingebetteteLabelListen();
class TLabelListeVorschau;
class TLabelListeSkizze;
class TLabelControlListVx7;
} // namespace qdlabel

class TLabelListeFormVx7 : public TqvForm, public qdlabel::TLabelModusForm<TLabelListeFormVx7>
{
public:
    TLabelListeFormVx7(QWidget *aowner, TLabelListeCtrl *Ctrl, bool edit, bool gross,
                       const QString &uebLabel);
    ~TLabelListeFormVx7() override;

    // Selects the label of key (group in characters 1-10, name in 11-30) and shows it.
    void initMitDaten(const QString &key);
    // Reduces the buttons to export, import or copy.
    void InitSchalter(bool nurExport, bool nurImport, bool nurKopie);
    void DatenInForm(const TLabelListeRec &R);
    void DatenAusForm(TLabelListeRec &R);
    void SetzeModus(enumLabelListeMode Mode);
    void DatenGeaendert();
    // Refills the list from the controller's lines.
    void UpdateLabels();
    // A click on item index of the list.
    void ItemClick(int32_t index);
    // Chooses entry nr of the left menu (0 labels, 1 cards, 2 e-mail).
    void LinksMenueWahl(int32_t nr);
    // The key of the chosen label (30 characters).
    QString GewaehlterLabelKey() const;

    void btnNeuClick();
    void btnBearbeitenClick();
    void btnAendernClick();
    void btnKopierenClick();
    void btnLoeschenClick();
    void btnNotizenClick();
    void btnExportierenClick();
    void btnImportierenClick();
    void btnSpeichernClick();
    void btnNameSchliessenClick();
    void btnNotizSchliessenClick();
    // Inserts the placeholder with menu number nr (PHMaxNr + 1 and + 2: the table markers) at
    // the memo's caret.
    void PlatzhalterEinfuegen(int32_t nr, const QString &name);

    TqvForm *GetSkalForm() override;

    bool labelupdate = true;
    bool stopchange = false;
    uint8_t dateityp = 0;
    QString lEtikette_Hint, lKarte_Hint, lLogbuchCaption, ldateiCaption;
    uint8_t remailtyp = 0;
    QStringList tsControlListSat;
    int32_t aktschalter = 0;
    TqvLinksMenue *LinksMenue = nullptr;
    bool start = false;
    QString uebLabel;
    bool gross = false;
    bool edit = false;
    int32_t PHMaxNr = 52;

    QWidget *pForm = nullptr;
    QWidget *panelAllgemein = nullptr;
    QWidget *panelbuttonsvx4 = nullptr;
    QWidget *panelPendrovaTitel = nullptr;
    QWidget *panelUnten = nullptr;
    qdlabel::TLabelControlListVx7 *ControlListSat = nullptr;
    qdlabel::TLabelListeVorschau *LabelUntergrund = nullptr;
    QLabel *lVorschau = nullptr;
    QWidget *panelKarteEtik = nullptr;
    qdlabel::TLabelListeSkizze *BlattSkizze = nullptr;
    qdlabel::TLabelListeSkizze *KarteSkizze = nullptr;
    QLabel *lEtikette = nullptr;
    QLineEdit *eGruppe = nullptr;
    QPushButton *btnNeu = nullptr, *btnBearbeiten = nullptr, *btnAendern = nullptr,
                *btnKopieren = nullptr, *btnLoeschen = nullptr, *btnNotizen = nullptr,
                *btnExportieren = nullptr, *btnImportieren = nullptr, *btnSpeichern = nullptr;
    QWidget *panelname = nullptr;
    QLineEdit *eName = nullptr;
    QPushButton *btnNameSpeichern = nullptr, *btnNameSchliessen = nullptr;
    QWidget *panelnotiz = nullptr;
    QPlainTextEdit *MemoNotiz = nullptr;
    QPushButton *btnNotizSpeichern = nullptr, *btnNotizSchliessen = nullptr;
    QPushButton *btnPlatzhalter = nullptr, *btnTextEinfach = nullptr, *btnTextTabelle = nullptr,
                *btnTextLoeschen = nullptr;
    QMenu *menueemailplatzhalter = nullptr;

private:
    void modusInForm(const TLabelListeRec &R) override;
    void modusEingabe(enumLabelListeMode Mode) override;
    bool modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode) override;
    void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                          bool gespeichert) override;
    void modusZeigen(const TLabelListeRec &R) override { zeigeSchalter(R); }
    void baueForm();
    void zeigeSchalter(const TLabelListeRec &R);
    void waehleAktuellesLabel();
    void baueMenuePlatzhalter();
    int32_t s(int32_t v);
};
