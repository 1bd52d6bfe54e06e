#pragma once
// The one entry to the web call-sign look-ups: one object per service, created on first use,
// the last result of any look-up, the hand-over of loaded browser pages and timer ticks to the
// service whose step is pending, and the split of a callbook address into name and QTH.
#include "web/dbWebbase.h"

#include <memory>

class TdbQSO;
class TdbwebBNetzA;
class TdbwebQRZcom;
class TdbwebVXCallHG;

class TWebCallFkt
{
public:
    TWebCallFkt();
    ~TWebCallFkt();
    TWebCallFkt(const TWebCallFkt &) = delete;
    TWebCallFkt &operator=(const TWebCallFkt &) = delete;

    // A page of t.webbrow has loaded.
    void CheckBrowclick(const TWebDBBrowRec &t);
    // The caller's timer has fired.
    void BrowOnTimer(const TWebDBBrowRec &t);
    void UebertrageInLastResultAll(const TCallDataArr &LastResult);
    void ClearLastResult();
    uint8_t Callbookautoalt_sucheundParseQRZCOM(const QString &pfad, const QString &acall,
                                                const QString &adatum);
    bool SendeCallHGInsWeb(TdbQSO &dbqso);
    void ErmittleEMailAdresseWebbrow(TWebDBBrow *qvwebbrow, TProcNachScript_Proc FertigProc);
    // Has no effect.
    void ErmittleEMailAdresse(const QString & /*acall*/, TWebDBBrow * /*qvwebbrow*/,
                              TProcNachScript_Proc /*FertigProc*/)
    {
    }
    static void QRZAdresseZuNameQTH(const QString &adresse, QString &resName, QString &resQTH,
                                    const QString &vonwo, const QString &scall,
                                    const QString &sstate);

    // The services, created when missing.
    TdbwebBNetzA &BNetzA();
    TdbwebQRZcom &QRZcom();
    TdbwebVXCallHG &VXCallHG();

    std::unique_ptr<TdbwebBNetzA> dbwebbnetza;
    std::unique_ptr<TdbwebQRZcom> dbwebqrzcom;
    std::unique_ptr<TdbwebVXCallHG> dbwebvxcallhg;
    TCallDataArr LastResultRAC;
    TCallDataArr LastResultAll;
};

// The program's facade.
TWebCallFkt &oWebCallFkt();
