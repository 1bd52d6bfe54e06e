#pragma once
// The program's font dialog: font name, style, size and, when asked for, the effects
// (strike-out, underline, colour), with a sample of the chosen font.
#include "ui/qvForm.h"
#include "base/LayoutTypen.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class TqvBitBtn;

struct TSchriftDialogRec
{
    QString fontname;
    int32_t fontsize = 9; // points as the dialog shows them
    TFontStyles fontstyle = 0;
    uint32_t fontcolor = 0; // $BBGGRR
    bool MitFarbe = true;   // show the effects
};

class TSchriftDialogForm : public TqvForm
{
    Q_OBJECT
public:
    static constexpr int32_t MinGroesse = 1;
    static constexpr int32_t MaxGroesse = 1638;

    explicit TSchriftDialogForm(QWidget *owner = nullptr);

    void DatenInForm(const TSchriftDialogRec &r);
    void DatenAusForm(TSchriftDialogRec &r) const;

    // The colours of the colour list: $BBGGRR and German name.
    struct Farbe
    {
        uint32_t wert;
        const char *name;
    };
    static const Farbe Farben[16];

    QComboBox *eSchriftart = nullptr;
    QComboBox *cbSchriftschnitt = nullptr;
    QComboBox *eGroesse = nullptr;
    QGroupBox *gbEffekte = nullptr;
    QCheckBox *cbDurchgestrichen = nullptr;
    QCheckBox *cbUnterstrichen = nullptr;
    QComboBox *cbFarbe = nullptr;
    QLabel *lBeispiel = nullptr;
    TqvBitBtn *BitBtnOK = nullptr;
    TqvBitBtn *BitBtnAbbrechen = nullptr;

private:
    void zeigeBeispiel();
    void waehleFarbe(uint32_t farbe);
    void beiOK();
    int32_t groesse(bool &ok) const;

    // Underline and strike-out of the caller when the effects are hidden.
    TFontStyles m_verborgeneEffekte = 0;
    bool m_mitFarbe = true;
    uint32_t m_farbe = 0;
};
