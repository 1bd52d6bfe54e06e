#pragma once
// The about window ("Info") with the program's release and folders, the window of legal
// notices and the service window, each driven by a small controller.
#include "ui/qvForm.h"

#include <QString>

class QLabel;
class QScrollArea;
class QTabWidget;
class TqvBitBtn;
class TInfoWinCtrl;

struct TInfoWinRec
{
    QString lVersion_caption;
    QString lrelease_caption;
    QString ldatenverzeichnis_caption;
    QString lprogrammverzeichnis_caption;
    QString l64bit_caption;
};

struct TFirmaWinRec
{
    QString lweb_caption;
    QString lemail_caption;
};

class TInfowinForm : public TqvForm
{
    Q_OBJECT
public:
    TInfowinForm(QWidget *owner, TInfoWinCtrl *ctrl);
    void DatenInForm(const TInfoWinRec &r);

    // The notices window and the service window, each over the dimmed about window.
    void BitBtn3Click();
    void BitBtn4Click();

    TInfoWinCtrl *Ctrl = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *lVersion = nullptr;
    QLabel *lCopyright1 = nullptr;
    QLabel *lCopyright2 = nullptr;
    QLabel *lRelease = nullptr;
    QLabel *lprogrammverzeichnis = nullptr;
    QLabel *ldatenverzeichnis = nullptr;
    QLabel *l64bit = nullptr;
    TqvBitBtn *ZAKBtn1 = nullptr;
    TqvBitBtn *ZAKBtn2 = nullptr;
    TqvBitBtn *ZAKBtn4 = nullptr;
};

class TCopyrightWin : public TqvForm
{
    Q_OBJECT
public:
    explicit TCopyrightWin(QWidget *owner);
    void btnexterneCallDatenClick() {}

    QScrollArea *ScrollBox1 = nullptr;
    QLabel *Label1 = nullptr;
    TqvBitBtn *BitBtn1 = nullptr;
};

class TFirmaWin : public TqvForm
{
    Q_OBJECT
public:
    explicit TFirmaWin(QWidget *owner);
    void DatenInForm(const TFirmaWinRec &r);
    void BitBtn2Click();

    QTabWidget *PageControl1 = nullptr;
    QLabel *lweb = nullptr;
    QLabel *lemail = nullptr;
    TqvBitBtn *BitBtn1 = nullptr;
    TqvBitBtn *BitBtn2 = nullptr;
};

// What the three controllers share: the window they show it over.
class TInfoCtrlBasis
{
public:
    void Init(QWidget *owner) { m_owner = owner; }

protected:
    QWidget *m_owner = nullptr;
};

class TCopyrightWinCtrl : public TInfoCtrlBasis
{
public:
    bool Execute();
};

class TFirmaWinCtrl : public TInfoCtrlBasis
{
public:
    bool Execute();
    TFirmaWinRec Rec;
};

class TInfoWinCtrl : public TInfoCtrlBasis
{
public:
    bool Execute();
    void ZeigeCopyright();
    void ZeigeSoftware();
    // The record the about window shows.
    static TInfoWinRec infoRec();
};

// Menu "Info": the about window over the owner.
void ZeigeInfo(QWidget *owner);
