#pragma once
// The update page's controller, the hand-over to the support centre and the hooks through
// which the main window shows the page.
#include "base/Seam.h"
#include "web/UpdateFkt.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QKeyEvent;
class QWidget;
class TUpdateForm;
class TUpdateFormVX7;

class TUpdateCtrl
{
public:
    TUpdateCtrl(QWidget *aowner, bool schnellschalter);
    ~TUpdateCtrl();

    bool Execute();
    void ErstelleUpdateRec(TUpdateCtrlRec &R);
    void SpeichereUpdateRec(const TUpdateCtrlRec &R);
    // False when the information could not be loaded.
    bool InfoLaden(TUpdateCtrlRec &R, QLabel *lanzbyte, QProgressBar *progress);
    // zipprogress: the newer layout's own unpacking progress; else the zip window shows it.
    void LadeDateien(TUpdateCtrlRec &R, const PFortschrittUpdateForm &OnUpdateFortschritt,
                     QLabel *lanzbyte, QProgressBar *progress,
                     const PUpdateZipFortschritt &zipprogress = {});
    // Fills the zip window while it exists.
    void ZipFortschritt(const TUpdateZipFortschritt &d);
    // Hands a newly installed program over to the support centre; true when it started and the
    // main window was asked to close.
    bool DoAutostart();
    QString InfoDatei() const;
    QString TippsDatei() const { return InfoDatei(); }
    void InfoGross();
    bool BehandleKey(QKeyEvent *e);
    QWidget *GetPanel() const;
    void ResizePanelButtons() {}
    bool GetAktiv() const;
    void SetAktiv(bool b);

    // Starts a program with its arguments; false when it did not start.
    static qdbase::Seam<bool(const QString &programm, const QStringList &argumente)> &starter();
    // The layout switch: the newer layout's page instead of the classic one (off in this
    // program; tests turn it on).
    static qdbase::Seam<bool()> &neuesLayout();

    QString DatenDir;
    QWidget *aowner = nullptr;
    std::unique_ptr<TUpdateForm> Form;
    std::unique_ptr<TUpdateFormVX7> FormVX7;
    bool autostart = false;
    int32_t FNewCount = 0;
    bool UpdateFehler = false;
    QString UpdateFehlerDir;
    QString UpdateZielDir;
    bool schnellschalter = false;
};

// The main window's hooks of the update page.
class TVXModulUpdateFkt
{
public:
    // Opens the page on the main window's main tab.
    void ZeigeAufHaupttab(QWidget *hauptwin);
    bool HideHaupttab();
    // Keys while the page exists; true when the page took the key.
    bool DoFormKeyDownHaupttab(QKeyEvent *e);
};

// The program's controller slot of the update page.
bool StartUpdate(QWidget *aowner, bool schnellschalter);
bool EntferneWennVohanden();
TUpdateCtrl *aktuellerUpdateCtrl();

TVXModulUpdateFkt &oVXModulUpdateFkt();
