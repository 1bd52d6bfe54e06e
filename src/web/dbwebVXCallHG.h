#pragma once
// The client of the maker's call-data service: a call sign's locator, name, QTH, IOTA and DOK
// with the date of those data; a QSO's call data can be sent to it.
#include "web/dbWebbase.h"

#include <functional>

class TdbQSO;

class TdbwebVXCallHG : public TdbWebbase
{
public:
    TdbwebVXCallHG();

    bool AbfrageCall(const QString &call, const QString &datum, TdbwebCall_AbfrageFertigProc proc);
    bool AbfrageCall_C1(QString &adresse, TMultipartFormData &form, QStringList &felder,
                        bool &isPost, bool &weiter, int32_t &timeout) override;
    void AbfrageCall_DAF() override {}

    // Reads an answer (lines separated by line feeds) into LastResult.
    void Parse(const QString &call, const QString &sdata);
    // Starts the upload of the QSO's call data; true when the request was started.
    bool SendeInsWeb(TdbQSO &dbQSO);
    // The parameters of the upload from a QSO's fields (by global column number).
    static QString UploadParameter(const std::function<QString(uint8_t)> &feld);
    // Fetches the service's data for Call and compares them with the QSO's values; true when
    // nothing differs, else falsch lists the service's differing values.
    bool HoleDirektAusWebUndPruefe(QString &falsch, const QString &Call, const QString &Loc,
                                   const QString &aName, const QString &QTH, const QString &IOTA,
                                   const QString &DOK, const QString &Datum);

    static QString AbfrageAdresse(const QString &call);
};
