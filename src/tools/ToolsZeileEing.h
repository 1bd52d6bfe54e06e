#pragma once
// The one-line input: a caption, a prompt and one field, optionally with an address-file
// button, a remembered choice list, a maximum length and a keyer hint line.
#include "ui/qvForm.h"

#include <QString>
#include <cstdint>
#include <memory>

class QLabel;
class TqvBitBtn;
class TqvEdit;

struct TToolsZeileEingCtrlRec
{
    QString caption_s;
    QString lcaption_s; // prompt
    QString ezeile_s;   // the line
    QString lUntereingabe_s;
    bool mitschalteremail_b = false;
    int32_t maxzeichen_i = 0;
    QString CallFuerEMail_s;
    QString auswahlkennung_s;
};

class TToolsZeileEingForm;

class TToolsZeileEingCtrl
{
public:
    TToolsZeileEingCtrl();
    ~TToolsZeileEingCtrl();

    void Init(QWidget *aowner, const QString &caption, const QString &aufforderung,
              const QString &text, const QString &SchalterEMailDatei, int32_t maxZeichen,
              const QString &AuswahlKennung);
    // True on OK; text then holds the entered line.
    bool Execute();
    void EMailDatei();
    void AddKeyerCh(QChar c);
    void SendeKeyer() {}

    // The choice-list file of a list name, in the data folder.
    static QString auswahlDatei(const QString &kennung);

    QWidget *aowner = nullptr;
    QString caption;
    QString aufforderung;
    QString SchalterEMailDatei;
    QString keyers;
    int32_t maxzeichen = 0;
    QString auswahlkennung;
    QString text;
    bool SendeZeichenKeyer = false;
    uint8_t KeyerSchema = 0;

    // The record of the last run (for the caller's checks).
    TToolsZeileEingCtrlRec rec;
};

class TToolsZeileEingForm : public TqvForm
{
    Q_OBJECT
public:
    TToolsZeileEingForm(TToolsZeileEingCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm(const TToolsZeileEingCtrlRec &r);
    void DatenAusForm(TToolsZeileEingCtrlRec &r) const;

    QLabel *lcaption = nullptr;
    TqvEdit *eZeile = nullptr;
    QLabel *lUntereingabe = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;
    TqvBitBtn *btnEMailDatei = nullptr;

private:
    TToolsZeileEingCtrl &m_ctrl;
};

class TToolsZeileEingFkt
{
public:
    // Opens the address or file with the desktop.
    // False when the desktop could not open it.
    bool SendeEMail(const QString &Adresse);
    void SendeKeyer() {}
};

TToolsZeileEingFkt &oToolsZeileEingFkt();
