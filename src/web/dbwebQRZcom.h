#pragma once
// The look-up on the QRZ callbook pages: the call sign's page is read line by line into the
// holder's name, address and a handful of labelled fields; the log-in pages are filled in on a
// browser panel. Every QRZ address is https.
#include "web/dbWebbase.h"

class TdbwebQRZcom : public TdbWebbase
{
public:
    struct TKonfig
    {
        // The site's server, its bare domain and the web logbook's server.
        QString server = QStringLiteral("www.qrz.com");
        QString domain = QStringLiteral("qrz.com");
        QString logbook = QStringLiteral("logbook.qrz.com");
        // Pause after a page was saved to a file.
        int warteMs = 200;
    };
    static TKonfig &Konfig();

    TdbwebQRZcom();

    static QString SeitenAdresse(const QString &call); // the call sign's page
    static QString LoginAdresse();                     // the log-in page
    static QString LogbuchAdresse();                   // the web logbook
    // An https address on the QRZ site (its server or its bare domain).
    static bool istQRZSeite(const QString &adresse);

    uint8_t callbookautoalt_sucheundParseQRZCOM(const QString &pfad, const QString &acall,
                                                const QString &adatum);
    // 1 found, 0 not found or the file could not be used, 2 download failed.
    uint8_t Parse(const QString &pfad, const QString &call, bool ausWeb, const QString &text);
    static QString WortAnfaengeGross(const QString &s);
    static void LeseFeld(TCallDataArr &r, const QString &zeile, const QString &label, int eintrag);

    bool AbfrageCall_C1(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    bool AbfrageCall_C2(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    bool AbfrageCall_C3(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    void AbfrageCall_DAF() override;

    void WebBrowFkt(const TWebDBBrowRec &t) override;
    void BrowOnTimer(const TWebDBBrowRec &t) override;
    void AufrufLog(TdbProject *dbProjectFest_, TWebDBBrow *webbrow) override;
    // 0 stop, 1 a data page, 2 look again at the next page.
    uint8_t Login(TWebDBBrow *webbrow, uint8_t WebbrowNr);
    bool Login2(TWebDBBrow *webbrow, const QString &acall, uint8_t WebbrowNr, const QString &user,
                const QString &pw, bool mitCall);
    bool Login3(TWebDBBrow *webbrow, const QString &user, const QString &pw);
    void BrowFertig(const TWebDBBrowRec &t);
    void ErmittleEMailAdresse(TWebDBBrow *webbrow, const TProcNachScript_Proc &fertig);
    // Meant to hand a found e-mail address to the maker's call-data service; does nothing.
    void EMailAdresseInCallCloudSenden(void * /*sender*/, bool /*ErgebnisOK*/,
                                       const QString & /*Ergebnis*/)
    {
    }

private:
    void stoppe(const TWebDBBrowRec &t);
};
