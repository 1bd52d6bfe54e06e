#pragma once
// The label-stock screen "Etiketten-Formate": picker of a stock for a label and editor of the
// own stocks (group "Eigene"). The controller holds the two stock tables and the form.
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/manage/LabelEingModus.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;
class TdbEtikKarte;
class TLabelEtikettenEingFormVx4;

// What controller and form exchange.
struct TLabelEtikettenEingRec
{
    QString eName_text;
    QString eFormatBlatt_text; // filled by no operation
    TLabelEtikettenMasseRec Masse;
};

enum enumLabelEtikettenEingMode : uint8_t {
    eLabelEtikettenResetNeu = 0,
    eLabelEtikettenResetAendern = 1,
    eLabelEtikettenAnzeigen = 2,
    eLabelEtikettenChangedNeu = 3,
    eLabelEtikettenChangedAendern = 4,
    eLabelEtikettenSpeichereNeu = 5,
    eLabelEtikettenSpeichereAendern = 6
};

class TLabelEtikettenEingCtrl
{
public:
    // Picker (edit false) on the stock reference uebetikette, or editor (edit true). Runs the
    // catalogue import of the working folder.
    TLabelEtikettenEingCtrl(QWidget *aowner, bool edit, const QString &uebetikette,
                            const QString &NurGruppe);
    ~TLabelEtikettenEingCtrl();
    TLabelEtikettenEingCtrl(const TLabelEtikettenEingCtrl &) = delete;
    TLabelEtikettenEingCtrl &operator=(const TLabelEtikettenEingCtrl &) = delete;

    // Runs the form modally; true when a stock was taken (uebetikette and R hold it).
    bool Execute();
    void ErstelleForm(bool gross, bool neben);
    void DestroyForm();

    // R for a mode: defaults of a new stock, the own stock to change, or the stock to show.
    void InitDatenRec(TLabelEtikettenEingRec &R, enumLabelEtikettenEingMode mode,
                      const QString &gruppe, const QString &name);
    // Writes R into the own table: a new row, or over the row loaded for changing. A group
    // and name that another own stock already has is overwritten only after asking (a renamed
    // stock then goes; when it stays, a message says so and the answer is AlterNameGeblieben).
    // NichtGespeichert, with a message when the table refused, when nothing was written.
    qdlabel::TEingSpeichern SpeichereDatenRec(const TLabelEtikettenEingRec &R,
                                              enumLabelEtikettenEingMode mode);
    // Deletes the own stock gruppe/name; gruppe and name then name the first own stock left
    // (name empty when there is none).
    // False when nothing was deleted (a failure is told).
    bool LoescheEtikette(QString &gruppe, QString &name);
    // Whether the catalogue or the own table has that stock.
    bool EtiketteVorhanden(const QString &gruppe, const QString &name);
    void ErstelleListe(QStringList &liste);
    // Size, labels per row and column and sheet of every stock ("70 x 36 mm, 3 x 8, A4"),
    // by SizeKey(group, name) as the list shows group and name.
    QHash<QString, QString> GroessenTexte() const;
    static QString SizeKey(const QString &gruppe, const QString &name)
    {
        return gruppe + QLatin1Char('\n') + name;
    }
    void SetAktSchluessel(uint8_t nr) { AktSchluessel = nr; }
    bool IstCD() const { return false; }
    // The catalogue operations (the global instance, or one of its own before it exists).
    static const TLabelEtikettenEingFkt &Fkt();

    bool edit = false;
    std::unique_ptr<TdbEtikKarte> dbEtikettenEig;
    std::unique_ptr<TdbEtikKarte> dbEtiketten;
    QWidget *aowner = nullptr;
    uint8_t AktSchluessel = 1;
    std::unique_ptr<TLabelEtikettenEingFormVx4> LabelEtikettenEingForm;
    TLabelEtikettenEingRec R;
    QString NurGruppe;
    QString uebetikette;
    double aktbreite = 0;
    bool aktiv = false;

private:
    // The own stock loaded by eLabelEtikettenResetAendern: the row a change writes over.
    QString m_geladenGruppe;
    QString m_geladenName;
};
