#pragma once
// The dialog facade: every question, notice, warning and error put to the user.
#include <QString>
#include <cstdint>

class ToMessages
{
public:
    ToMessages();

    QString caEingabe;   // "Eingabedaten unvollständig!"
    QString caUngueltig; // "Ungültige Daten!"

    bool qvJaNeinFrage(const QString &caption, const QString &ueberschrift, const QString &frage,
                       bool vorgabe);
    bool qvJaNeinFragePos(const QString &S, int32_t x, int32_t y);
    bool qvHinweis(const QString &caption, const QString &ueberschrift, const QString &hinweis,
                   bool check);
    bool qvWeiter(const QString &caption, const QString &ueberschrift, const QString &hinweis,
                  bool check);
    void qvFertig(const QString &ueberschrift, const QString &hinweis);
    void qvAchtung(const QString &ueberschrift, const QString &hinweis);
    void qvFehler(const QString &fehler);
    void qvFehlerInfo(const QString &fehler, const QString &titelinfo, const QString &infoort);
    void EntfernePreloads() {}
};

// The one facade of the program.
ToMessages &oMessages();
