#pragma once
// The print conditions of one element: the dialog "erweiterte Optionen", its controller,
// and the condition line (the text form of one condition record).
#include "ui/qvForm.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QCloseEvent;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TdbProject;

namespace qdlabel {

class TQvShape;
class TLabelMaskenOptionenFormVX4;

// What the dialog shows and gives back: the condition lines of the six lists, the four
// optional texts and the field list.
struct TLabelMaskenOptionenRec
{
    QString Text1_text, Text2_text, Text3_text, Text4_text;
    QStringList ListeNur_Liste, ListeNicht_Liste;
    QStringList Liste1_Liste, Liste2_Liste, Liste3_Liste, Liste4_Liste;
    QStringList Feld_Liste;
};

class TLabelMaskenOptionenCtrl
{
public:
    TLabelMaskenOptionenCtrl(QWidget *aowner, TdbProject *dbLabel, TQvShape *aElement,
                             uint8_t TabNr);
    ~TLabelMaskenOptionenCtrl();

    // Runs the dialog; the element's lists change only when it ends with OK.
    bool Execute();
    // The property panel's summary: 1 the only-if list, 2 the not-if list, 3 optional texts.
    QString GetOption(uint8_t was) const;
    QString ErstelleOption(int32_t Feld, const QString &Feldname, uint8_t Op,
                           const QString &Wert) const;
    void ZerlegeOption(const QString &s, int32_t &Feldindex, int32_t &FeldNr, uint8_t &Opindex,
                       QString &Wert, bool &Wertenabled) const;
    static QString Op2string(uint8_t b);
    // The code whose operator text equals s (tried 0 to 7); 0 when none does.
    static uint8_t String2Op(const QString &s);
    // The label's testable fields, "QD_Kopie" last.
    QStringList Felder() const;

    QWidget *aowner = nullptr;
    TQvShape *aElement = nullptr;
    uint8_t tabNr = 0;
    TdbProject *dbLabel = nullptr;
    // The dialog of the running Execute (tests drive it through the modal runner).
    TLabelMaskenOptionenFormVX4 *Form = nullptr;
};

class TLabelMaskenOptionenFormVX4 : public TqvForm
{
public:
    static constexpr int kTabs = 6;

    TLabelMaskenOptionenFormVX4(QWidget *aowner, TLabelMaskenOptionenCtrl *Ctrl, bool MitOptionen,
                                uint8_t TabNr);

    void DatenInForm(const TLabelMaskenOptionenRec &R);
    void DatenAusForm(TLabelMaskenOptionenRec &R) const;

    // Handlers of one tab (0 only-if, 1 not-if, 2 to 5 the optional texts).
    void ListeClick(int tab);
    void btnNeuClick(int tab);
    void btnAendernClick(int tab);
    void btnLoeschenClick(int tab);
    void btnUebernahmeClick(int tab);
    void btnAbbruchClick(int tab);
    void OpChange(int tab);
    // Takes every condition still being entered that is complete; while one is begun but
    // incomplete it says what is missing, shows its page and answers false.
    bool offeneBedingungenUebernehmen();

    // The controls of one tab.
    struct Seite
    {
        QWidget *tab = nullptr;
        QListWidget *Liste = nullptr;
        QComboBox *Feld = nullptr;
        QComboBox *Op = nullptr;
        QLineEdit *Wert = nullptr;
        QPushButton *btnNeu = nullptr, *btnAendern = nullptr, *btnLoeschen = nullptr,
                    *btnUebernahme = nullptr, *btnAbbruch = nullptr;
        QLineEdit *Text = nullptr; // optional-text tabs only
    };

    QTabWidget *pages = nullptr;
    std::array<Seite, kTabs> seiten{};
    QPushButton *btnendevx4 = nullptr, *btnabbruchvx4 = nullptr, *btnhilfevx4 = nullptr;
    uint8_t EditMode = 0; // 0 nothing entered, 1 a new condition, 2 a changed one
    bool MitOptionen = false;
    TLabelMaskenOptionenCtrl *Ctrl = nullptr;

protected:
    // Escape and the close box after a change ask whether to keep it; yes takes a condition
    // still being entered, then closes as OK does (an incomplete one keeps the dialog open).
    void closeEvent(QCloseEvent *e) override;

private:
    void baueSeite(int tab, const QString &titel);
    void setzeZurueck(int tab);
    bool nimmtWert(int tab) const;
    // What the condition begun on the tab lacks; empty when none is begun or it is complete.
    QString fehltAufSeite(int tab) const;
    bool m_fuellt = false;
};

} // namespace qdlabel
