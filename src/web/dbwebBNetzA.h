#pragma once
// The look-up in the national regulator's public call-sign register: the search form is filled
// in (request chain or browser panel) and the call sign's row of the result table read.
#include "web/dbWebbase.h"

class TdbwebBNetzA : public TdbWebbase
{
public:
    // The register's server (host, optionally with a port).
    struct TKonfig
    {
        QString server = QStringLiteral("ans.bundesnetzagentur.de");
    };
    static TKonfig &Konfig();

    TdbwebBNetzA();

    // The register page: https when the web settings ask for it, else http.
    static QString Adresse();

    bool AbfrageCall_C1(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    bool AbfrageCall_C2(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    void AbfrageCall_DAF() override;
    void WebBrowFkt(const TWebDBBrowRec &t) override;
    void BrowOnTimer(const TWebDBBrowRec &t) override;

    bool FuelleSuchformular(TWebDBBrow *webbrow, const QString &call);
    // Reads the result page (with ausDatei the file "bna.txt" of the temporary folder) into
    // LastResult; true when the call sign's address was found.
    bool Parse(const QString &call, bool ausDatei, const QString &text);
    uint8_t callbookautoalt_sucheundParseBNetzA(const QString &acall, const QString &adatum);

    // The value of a hidden form field of an ASP.NET page.
    static QString VersteckterWert(const QString &seite, const QString &feld);
};
