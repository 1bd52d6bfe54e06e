#include "base/ProtSS.h"

#include "base/DateiSuche.h"
#include "base/FileBaseSS.h"
#include "base/FileSS.h"
#include "data/oSetups.h"

#include <QDateTime>

TProtSS::TProtSS(const QString &releaseText, const QString &markerName, const QString &dateiName)
    : releaseText_(releaseText), markerName_(markerName), dateiName_(dateiName)
{
}

QString TProtSS::ordner()
{
    return qdbase::ablageVerzeichnis();
}

QString TProtSS::zeile(const QString &text, const QDateTime &wann) const
{
    return releaseText_ + wann.toString(QStringLiteral("dd.MM")) + QLatin1Char(' ') +
           wann.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text;
}

void TProtSS::Protokoll(const QString &text)
{
    // Once found off, the folder is not looked up again for every line.
    if (!oSetups || zustand_ == Zustand::Inaktiv)
        return;
    const QString o = ordner();
    if (zustand_ == Zustand::Unentschieden) {
        const QString marker = o + markerName_;
        if (fileBaseSS().fileexists(marker)) {
            zustand_ = Zustand::Aktiv;
            fileBaseSS().EraseDat(marker);
        } else {
            zustand_ = Zustand::Inaktiv;
        }
    }
    if (zustand_ != Zustand::Aktiv)
        return;
    TFileSS datei(o + dateiName_, eFileText, false, false, 1);
    if (datei.open_append())
        datei.SetLn(zeile(text, QDateTime::currentDateTime()));
    datei.close();
}

void TProtSS::ssProt(const QString &s, bool)
{
    Protokoll(s);
}

TProtSS &protSS()
{
    static TProtSS dienst;
    return dienst;
}

void Protokoll(const QString &text)
{
    protSS().Protokoll(text);
}

void ProtokollBereich(const QString &, const QString &) {}
