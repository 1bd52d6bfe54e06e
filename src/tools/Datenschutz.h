#pragma once
// The privacy dialog: the statement, the consent asked at start and the two privacy-related
// settings (secure web access, update notice).
#include "ui/qvForm.h"

#include <QString>
#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;
class QWidget;
class TqvBitBtn;

// The value of DatenschutzNr once the statement was agreed to.
inline constexpr int32_t kDatenschutzZugestimmt = 1805;

// Copied between controller and form; this dialog uses bytes 0, 1, 4 and 5.
struct TDatenschutzCtrlRec
{
    bool SSL_vis;
    bool cSSL_b;
    bool reserviert2_3[2];
    bool updatebereitinfo_vis;
    bool cupdatebereitinfo_b;
    bool reserviert6_27[22];
};
static_assert(sizeof(TDatenschutzCtrlRec) == 28);

class TDatenschutzForm;

class TDatenschutzCtrl
{
public:
    static std::unique_ptr<TDatenschutzCtrl> InitDirekt(bool mitZustimmung);
    void InitMitDaten(bool mitZustimmung);
    ~TDatenschutzCtrl();

    // True when the dialog closed with OK (the settings are then stored).
    bool Execute();
    // The two stored choices into the record.
    void InitDatenRecBisher(TDatenschutzCtrlRec &r) const;

    bool mitZustimmung = false;
    std::unique_ptr<TDatenschutzForm> Form;
    int32_t setupid = 0;

private:
    TDatenschutzCtrl() = default;
};

class TDatenschutzForm : public TqvForm
{
    Q_OBJECT
public:
    TDatenschutzForm(TDatenschutzCtrl &ctrl, bool mitZustimmung, QWidget *owner = nullptr);

    void setMitZustimmung(bool b);
    void DatenInForm(const TDatenschutzCtrlRec &r);
    void DatenAusForm(TDatenschutzCtrlRec &r) const;

    // The statement as lines of text.
    static QStringList Erklaerung();

    QTabWidget *pages = nullptr;
    QWidget *tsEinstellungen = nullptr;
    QWidget *tsErklaerung = nullptr;
    QWidget *pSSL = nullptr;
    QCheckBox *cSSL = nullptr;
    QWidget *pUpdatebereitinfo = nullptr;
    QCheckBox *cupdatebereitinfo = nullptr;
    QFrame *pZustimmung = nullptr; // the consent panel with its red frame
    QCheckBox *cZustimmung = nullptr;
    QLabel *lErklaerung = nullptr;
    QWidget *pStartBtns = nullptr;
    QWidget *pOKBtn = nullptr;
    TqvBitBtn *btnStarten = nullptr;
    TqvBitBtn *btnAlleStarten = nullptr;
    TqvBitBtn *btnOK = nullptr;

private:
    void FormCreate();
    void btnStartenClick();
    void btnAlleStartenClick();
    void cZustimmungClick();
    void setzeRahmen();

    TDatenschutzCtrl &m_ctrl;
    bool m_mitZustimmung = false;
};
