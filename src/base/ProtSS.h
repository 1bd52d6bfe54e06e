#pragma once
// The support protocol: while the marker file lay beside the program at the first protocol
// call of a run, every call appends one line to the protocol file.
#include "base/ssobject.h"

#include <QDateTime>
#include <QString>

class TProtSS : public Tssobject
{
public:
    enum class Zustand { Unentschieden, Aktiv, Inaktiv };

    // The main program: "Rel. 64.0 ", "qdprotokoll.dat", "qdprotokoll.txt".
    TProtSS(const QString &releaseText = QStringLiteral("Rel. 64.0 "),
            const QString &markerName = QStringLiteral("qdprotokoll.dat"),
            const QString &dateiName = QStringLiteral("qdprotokoll.txt"));

    void Protokoll(const QString &text);
    // The protocol object's hook writes a protocol line (when the protocol is active).
    void ssProt(const QString &s, bool erzwingen = false) override;
    // Hands a text to the protocol hook.
    void ProtFile(const QString &s, bool erzwingen) { ssProt(s, erzwingen); }
    Zustand zustand() const { return zustand_; }
    // The line for a text at a given moment.
    QString zeile(const QString &text, const QDateTime &wann) const;
    // The folder of the marker and the protocol: the current folder, or the user's data
    // folder when the current one is not writable (qdbase::ablageVerzeichnis).
    static QString ordner();
    QString dateiName() const { return dateiName_; }
    QString markerName() const { return markerName_; }
    // Appends the line (ANSI, CR LF) to the file; false without writing when the name is a
    // link, a FIFO or device, or a file that is not the user's own plain file; never waits.
    static bool haengeAn(const QString &pfad, const QString &zeile);

private:
    QString releaseText_;
    QString markerName_;
    QString dateiName_;
    Zustand zustand_ = Zustand::Unentschieden;
};

// The program's protocol object.
TProtSS &protSS();
inline TProtSS &oProtSS()
{
    return protSS();
}

// Writes one protocol line when the protocol is active.
void Protokoll(const QString &text);
// A second entry point that takes an area and writes nothing.
void ProtokollBereich(const QString &bereich, const QString &text);
