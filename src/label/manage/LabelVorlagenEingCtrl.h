#pragma once
// The template picker "Vorlagen": browsing the templates (edit), picking the template of a new
// label, or picking a template for the design being edited as an adapted temporary copy.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;
class TdbProject;
class TdbQSO;
class TqvForm;

namespace qdlabel {

class TLabelVorlagenEingFormVX4;
class TVorlagenVorschauPanel;

struct TLabelVorlagenEingRec
{
    QString eGruppe_text;
    QString eName_text;
    double eHoehe_d = 0;  // mm
    double eBreite_d = 0; // mm
};

enum enumLabelVorlagenEingMode : uint8_t {
    eLabelVorlagenResetNeu = 0,
    eLabelVorlagenResetAendern = 1,
    eLabelVorlagenAnzeigen = 2,
    eLabelVorlagenChangedNeu = 3,
    eLabelVorlagenChangedAendern = 4,
    eLabelVorlagenSpeichereNeu = 5,
    eLabelVorlagenSpeichereAendern = 6
};

// A template key: the group cut or filled with blanks to 10 characters, the name to 20.
QString VorlageKey(const QString &gruppe, const QString &name);
// A group or name of a key or a tree node without its trailing blanks.
QString VorlageOhneEndBlanks(const QString &s);
// A group or name as shown: through the label module's translation hook.
QString VorlagenUebersetzt(const QString &s);

class TLabelVorlagenEingCtrl
{
public:
    // edit: the templates are only shown. dbQSO: sample data for "Beispiel", may be none.
    // TempAnlegen: a chosen template becomes a temporary copy adapted to aktdbLabel. The
    // init flags name the group the tree opens.
    TLabelVorlagenEingCtrl(QWidget *aowner, bool edit, TdbQSO *dbQSO, bool TempAnlegen,
                           TdbProject *aktdbLabel, const QString &Gruppe, bool initKarte,
                           bool initEtiketten, bool initEmail);
    ~TLabelVorlagenEingCtrl();
    TLabelVorlagenEingCtrl(const TLabelVorlagenEingCtrl &) = delete;
    TLabelVorlagenEingCtrl &operator=(const TLabelVorlagenEingCtrl &) = delete;

    void InitMitDaten(const QString &Gruppe);
    // Runs the dialog; true when a template was taken (its key, or the key of the temporary
    // copy, then in UebVorlage and dbVorlage positioned on it).
    bool Execute();
    // Mode 0 clears the buffer; modes 1 and 2 find the template (cleared when missing). R then
    // holds the buffer's group, name and size.
    void InitDatenRec(TLabelVorlagenEingRec &R, enumLabelVorlagenEingMode Mode,
                      const QString &Gruppe, const QString &Name);
    // Mode 5 adds the row, other modes write it back.
    bool SpeichereDatenRec(const TLabelVorlagenEingRec &R, enumLabelVorlagenEingMode Mode);
    // The template lines ("G;" group, "N;" name and size) and the group the tree opens.
    void ErstelleListe(QStringList &TS, QString &expandgruppe);
    // Deletes the template with its continuation rows; G and N then name the first template
    // of the table (empty when none is left). False when it was not deleted.
    bool LoescheVorlage(QString &G, QString &N);
    // Sizes the preview panel inside its underlay for a template of akthoehe x aktbreite mm and
    // shows the buffer's template on it without sample data. A size of 0 hides the panel.
    void LabelFormatChange(TVorlagenVorschauPanel &LabelBlatt, QWidget &LabelUntergrund,
                           double akthoehe, double aktbreite, TqvForm *f);
    // Shows template g/n on the panel with sample data of dbQSO; nothing when it is missing.
    void Beispiel(TVorlagenVorschauPanel &LabelBlatt, const QString &g, const QString &n);
    bool BeispielErlaubt() const { return dbQSO != nullptr; }
    void ErstelleForm(bool gross, bool neben);
    void DestroyForm();

    bool edit = false;
    std::unique_ptr<TdbProject> dbVorlage;
    TdbQSO *dbQSO = nullptr;
    TdbProject *aktdbLabel = nullptr;
    QWidget *aowner = nullptr;
    bool tempanlegen = false;
    bool initKarte = false, initEtikette = false, initEmail = false;
    std::unique_ptr<TLabelVorlagenEingFormVX4> LabelVorlagenEingForm;
    TLabelVorlagenEingRec R;
    QString NurGruppe;
    QString UebVorlage;
    bool aktiv = false;
};

} // namespace qdlabel
