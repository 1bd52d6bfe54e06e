#pragma once
// The dialog facade: every question, notice, warning and error put to the user.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

// The forms live in base/MeldungsFormen.h; callers of the facade need no widget header.
class TJaNeinFrageFormBase;
class THinweisFormBase;
struct THinweisWinRec;

class TJaNeinFrageWinCtrl
{
public:
    QString Ueberschrift;
    QString Frage;
    QString Caption;
    bool vorgabe = false;
    std::unique_ptr<TJaNeinFrageFormBase> Form;
    int32_t setupid = 0;

    ~TJaNeinFrageWinCtrl();
    static std::unique_ptr<TJaNeinFrageWinCtrl> InitDirekt(const QString &caption,
                                                           const QString &ueberschrift,
                                                           const QString &frage, bool vorgabe);
    void InitMitDaten(const QString &caption, const QString &ueberschrift, const QString &frage,
                      bool vorgabe);
    // True when the user answered yes.
    bool Execute();
};

class THinweisWinCtrl
{
public:
    QString caption;
    QString ueberschrift;
    QString hinweis;
    bool weiter = false;
    bool check = false;
    QPointer<THinweisFormBase> FormNonModal; // a notice shown without waiting
    std::unique_ptr<THinweisFormBase> FormModal;
    int32_t setupid = 0;

    ~THinweisWinCtrl();
    static std::unique_ptr<THinweisWinCtrl> InitDirekt(const QString &caption,
                                                       const QString &ueberschrift,
                                                       const QString &hinweis, bool weiter,
                                                       bool check);
    void InitMitDaten(const QString &caption, const QString &ueberschrift, const QString &hinweis,
                      bool weiter, bool check);
    // Modal: true when "Meldung nicht mehr anzeigen" was ticked. Not modal: true when a
    // notice shown without waiting existed already.
    bool Execute(bool modal, bool nichtontop);

private:
    std::unique_ptr<THinweisFormBase> neueForm(bool nichtontop) const;
    THinweisWinRec rec() const;
};

class TFehlerWinCtrl
{
public:
    QString Fehler;
    void Init(const QString &fehler) { Fehler = fehler; }
    bool Execute();
};

class TFehlerInfoWinCtrl
{
public:
    QString Fehler;
    QString Infobtn;
    QString Infoziel;
    void Init(const QString &fehler, const QString &infobtn, const QString &infoziel);
    bool Execute();
};

class TAchtungWinCtrl
{
public:
    QString Ueberschrift;
    QString Hinweis;
    void Init(const QString &ueberschrift, const QString &hinweis);
    bool Execute();
};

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
