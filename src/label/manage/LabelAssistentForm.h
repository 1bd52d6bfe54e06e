#pragma once
// The new-label wizard "Labelassistent": start, group and name, card, label stock or e-mail,
// logbook and the template editor, page by page; short (ends on the logbook page) and
// save-under (only the name page, saves a copy). All reads and writes go through the label
// list controller.
#include "ui/qvForm.h"
#include "label/manage/LabelModus.h"

#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
class QTreeWidget;
class TqvBitBtn;

namespace labelassi {
class FormatVorschau;
}

class TLabelAssistentForm : public TqvForm, public qdlabel::TLabelModusForm<TLabelAssistentForm>
{
    Q_OBJECT
public:
    // In the save-under mode LGruppe/LName name the label to copy; the name page offers the
    // group and name of the label key vorschlag when one is given.
    TLabelAssistentForm(QWidget *aowner, TLabelListeCtrl *Ctrl, enumLabelListeTyp typ,
                        const QString &LGruppe, const QString &LName,
                        const QString &vorschlag = QString());
    ~TLabelAssistentForm() override;

    void DatenAusForm(TLabelListeRec &R);
    void DatenInForm(const TLabelListeRec &R);
    void DatenGeaendert() { ModusGeaendert(); }

    // Handlers.
    void btnweiterClick();
    void btnzurueckClick();
    void btnabbruchClick();
    // fokus: a page was entered; an edit on the page keeps the focus where it is.
    void pagesChange(bool fokus = true);
    void LabelsClick();
    void RadioClick(QRadioButton *b);
    void btnEtiketteClick();
    void btnKarteClick();
    void btnLBZuordnungClick();
    void btnBearbeitenClick();

    bool labelupdate = false;
    bool stopchange = false;
    enumLabelListeTyp typ;
    uint8_t dateityp = 0;
    QString UebLabel;

    QStackedWidget *pages = nullptr;
    QWidget *tabstart = nullptr, *tabname = nullptr, *tabauswahl = nullptr,
            *tabauswahllog = nullptr, *tabbearbeiten = nullptr;
    QWidget *panelCaptions = nullptr, *panelpfad = nullptr, *panellinks = nullptr;
    QLabel *lCaption1 = nullptr;
    QLabel *lpfad[5] = {};
    QLineEdit *eGruppe = nullptr, *eName = nullptr;
    QTreeWidget *Labels = nullptr;
    QRadioButton *btnRadioEtikette = nullptr, *btnRadioKarte = nullptr, *btnRadioEMail = nullptr;
    QRadioButton *remailtext = nullptr, *remaileinbild = nullptr, *remailzweibilder = nullptr;
    QLabel *lwahletikkarte = nullptr, *lwahlemail = nullptr, *lEtikette_ = nullptr,
           *lKarte_ = nullptr;
    QPushButton *btnEtikette = nullptr, *btnKarte = nullptr;
    QWidget *panelemail = nullptr, *BlattUntergrund = nullptr, *Karteuntergrund = nullptr;
    labelassi::FormatVorschau *Blatt = nullptr, *Karte = nullptr;
    QLabel *lLogbuch = nullptr, *lDatei = nullptr, *lunvollstaendig = nullptr;
    QPushButton *btnLBZuordnung = nullptr, *btnBearbeiten = nullptr;
    TqvBitBtn *btnzurueck = nullptr, *btnabbruch = nullptr, *btnweiter = nullptr,
              *btnhilfe = nullptr;

private:
    void bauen();
    int s(int v);
    // A page of the wizard named name (in seite), its heading ueberschrift; its column.
    QVBoxLayout *neueSeite(QWidget *&seite, const char *name, const char *ueberschrift);
    void baueFormatseite();
    void baueLogbuchseite();
    void baueEditorseite();
    void FaerbePanels();
    // True when the wizard may end without storing what was typed; asks when something was.
    bool verlassenErlaubt();
    void closeEvent(QCloseEvent *e) override;
    void SetMode(enumLabelListeMode Mode) { ModusSchritt(Mode); }
    void SpeichereNachMode() { ModusSpeichern(); }
    void modusEingabe(enumLabelListeMode Mode) override;
    bool modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode) override;
    void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                          bool gespeichert) override;
    void modusZeigen(const TLabelListeRec &R) override;
    void modusGeaendert(const TLabelListeRec &R) override;
    void UpdateLabels();
    void SetMarke(const QString &g, const QString &n);
    // The kind or e-mail kind of the radio button b into R.
    void waehleArt(TLabelListeRec &R, QRadioButton *b) const;
    void zeigeSeite(QWidget *seite);
    // A picker for the label stock (etikette) or the card; the other kinds are cleared.
    void holeFormat(bool etikette);
    // Whether the forward step of the logbook page is possible: a stored label, or data
    // complete enough to store one.
    bool logbuchSeiteBereit(const TLabelListeRec &R) const;
};
