#pragma once
// The controllers of the message windows: they fill a form, show it and read the answer.
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

// The forms live in ui/MeldungsFormen.h.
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

namespace qdui {
// Installs the message windows, the file choosers, the progress window and the list of the
// program's windows behind the seams of base and platform.
void installiereDialogDienste();
} // namespace qdui
