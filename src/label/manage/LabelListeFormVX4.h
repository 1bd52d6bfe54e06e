#pragma once
// The label list: the labels grouped in a tree, the selected label's data (group, name,
// logbook, label stock, card or e-mail kind) and the buttons that create, change, copy,
// delete, save, edit, annotate, export and import labels. Also the picker of a label and,
// reduced to one button, the export, import and copy dialog.
#include "ui/qvForm.h"
#include "label/manage/LabelModus.h"

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TqvBitBtn;

namespace qdlabel {
class TLabelListeSkizze;
class TLabelListeVorschau;
} // namespace qdlabel

class TLabelListeFormVx4 : public TqvForm, public qdlabel::TLabelModusForm<TLabelListeFormVx4>
{
    Q_OBJECT
public:
    static constexpr int32_t kHilfeKontext = 300020005;

    // edit: the list manages labels (no "Übernehmen"); else it picks the label UebLabel starts on.
    TLabelListeFormVx4(QWidget *aowner, TLabelListeCtrl *Ctrl, bool edit, bool gross,
                       const QString &UebLabel);

    void DatenInForm(const TLabelListeRec &R);
    void DatenAusForm(TLabelListeRec &R) const;
    void InitSchalter(bool nurExport, bool nurImport, bool nurKopie);
    void UpdateLabels();
    void SetzeModus(enumLabelListeMode mode);
    void DatenGeaendert();
    TqvForm *GetSkalForm() override;

    // Button handlers.
    void btnNeuClick();
    void btnAendernClick();
    void btnKopierenClick();
    void btnSpeichernClick();
    void btnBearbeitenClick();
    void btnLoeschenClick();
    void btnNotizenClick();
    void btnExportierenClick();
    void btnImportierenClick();
    void btnLBZuordnungClick();
    void btnEtiketteClick();
    void btnKarteClick();
    void btnRadioEtiketteClick();
    void btnRadioKarteClick();
    void btnradioemailClick();
    void remailClick();
    void btnUebernehmenClick();
    void btnabbruchClick();
    void lumschaltungClick();

    QTreeWidget *Labels = nullptr;
    QListWidget *ListViewLabel = nullptr;
    QLabel *lumschaltung = nullptr;
    qdlabel::TLabelListeVorschau *LabelUntergrund = nullptr;
    QLineEdit *eGruppe = nullptr, *eName = nullptr;
    QRadioButton *btnRadioEtikette = nullptr, *btnRadioKarte = nullptr, *btnradioemail = nullptr;
    TqvBitBtn *btnEtikette = nullptr, *btnKarte = nullptr;
    QLabel *lEtikette_ = nullptr, *lKarte_ = nullptr;
    QWidget *BlattUntergrund = nullptr, *Karteuntergrund = nullptr;
    qdlabel::TLabelListeSkizze *Blatt = nullptr, *Karte = nullptr;
    QWidget *panelemail = nullptr;
    QRadioButton *remailtext = nullptr, *remaileinbild = nullptr, *remailzweibilder = nullptr;
    QLabel *lLogbuchCaption = nullptr, *lLogbuch = nullptr, *lDatei = nullptr;
    TqvBitBtn *btnLBZuordnung = nullptr, *btnKonvert = nullptr;
    QCheckBox *enichtanzeigen = nullptr;
    TqvBitBtn *btnNeuModal = nullptr, *btnAendernModal = nullptr, *btnKopierenModal = nullptr,
              *btnLoeschenModal = nullptr, *btnSpeichernModal = nullptr,
              *btnBearbeitenModal = nullptr, *btnNotizenModal = nullptr,
              *btnExportierenModal = nullptr, *btnImportierenModal = nullptr;
    QWidget *panellabelbuttonsModal = nullptr, *panellabelbuttonsvx4 = nullptr;
    TqvBitBtn *btnUebernehmenVx4 = nullptr, *btnabbruchvx4 = nullptr, *btnhilfevx4 = nullptr;
    QWidget *panelCaptions = nullptr, *panelPendrovaTitel = nullptr;
    QLabel *llabelbuttonsModal = nullptr;

    bool labelupdate = false;
    bool stopchange = false;
    uint8_t dateityp = 0;
    QString uebLabel; // 30 characters: group in 10, name in 20
    bool gross = false;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void baueAuf();
    void baueDatenseite(QWidget *mitte, QHBoxLayout *ml);
    QWidget *baueArten(QWidget *rechts);
    QWidget *baueSkizze(QWidget *rechts, bool blatt);
    QWidget *baueEmailArten(QWidget *rechts);
    void baueLabelKnoepfe(QWidget *rechts, QGridLayout *rl, int r);
    void waehleMedium(const QString &etikette, const QString &karte, uint8_t emailtyp);
    void baueKnopfleiste(QVBoxLayout *aussen);
    void verbindeSignale();
    void waehle(const QString &g, const QString &n);
    void baumGewaehlt(QTreeWidgetItem *vorher = nullptr);
    void listeGewaehlt(QListWidgetItem *vorher = nullptr);
    // Another label picked: shown. Edits still pending are saved or dropped on the user's word;
    // when they stay, zurueck puts the selection back where it was.
    void zeigeGewaehltes(const QString &g, const QString &n, const std::function<void()> &zurueck);
    // mitEntwurf: the design preview is loaded again.
    void steuerelemente(const TLabelListeRec &R, bool mitEntwurf = true);
    void modusEingabe(enumLabelListeMode Mode) override;
    bool modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode) override;
    void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                          bool gespeichert) override;
    void modusZeigen(const TLabelListeRec &R) override { steuerelemente(R); }
    void speichernAktion();
    // Unsaved edits are saved or dropped as the user says; false: the form stays open.
    bool aenderungenKlaeren();

    // The picture-button twin of each label button.
    std::vector<std::pair<TqvBitBtn *, TqvBitBtn *>> m_zwillinge;
    bool m_programmWahl = false;
};
