#pragma once
// The save/load dialog of named entries (a list of names, a name, a remark; save, load and
// delete) and its binding to the saved selections.
#include "ui/qvForm.h"
#include "print/dbAuswahlWerte.h"

#include <QStringList>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

struct TSpeicherLadeAusListeTemplateCtrlRec
{
    std::unique_ptr<QStringList> liste_ts;
    QString eName_s;
    QString eBem_s;
    QString Listeaktuell_s;
};

class TSpeicherLadeAusListeTemplateCtrl
{
public:
    // Init: nurAuswahl true is load mode, false save mode.
    TSpeicherLadeAusListeTemplateCtrl(QWidget *aowner, bool nurAuswahl);
    virtual ~TSpeicherLadeAusListeTemplateCtrl() = default;

    // True when the dialog was closed with OK and what it asked for was done.
    bool Execute();
    bool GetListeItem(TSpeicherLadeAusListeTemplateCtrlRec &R);
    void Loesche(TSpeicherLadeAusListeTemplateCtrlRec &R);

    QWidget *aowner;
    bool NurAuswahl;

protected:
    // Saves in save mode, loads in load mode; false when that failed (reported already). A
    // failure that sets Nochmal shows the dialog again with what was typed, to try again.
    virtual bool DoSpeichernLaden(TSpeicherLadeAusListeTemplateCtrlRec &) { return true; }
    bool Nochmal = false;
    virtual void DoListeFuellen(TSpeicherLadeAusListeTemplateCtrlRec &) {}
    virtual bool DoEintragLesen(TSpeicherLadeAusListeTemplateCtrlRec &) { return false; }
    // Deletes the entry; false when that failed, with the German cause in grund.
    virtual bool DoEintragLoeschen(TSpeicherLadeAusListeTemplateCtrlRec &, QString &grund)
    {
        Q_UNUSED(grund);
        return true;
    }
};

class TSpeicherLadeAusListeTemplateForm : public TqvForm
{
public:
    TSpeicherLadeAusListeTemplateForm(QWidget *owner, bool nurauswahl,
                                      TSpeicherLadeAusListeTemplateCtrl *Ctrl);

    void DatenInForm(const TSpeicherLadeAusListeTemplateCtrlRec &R);
    void DatenAusForm(TSpeicherLadeAusListeTemplateCtrlRec &R);

    TSpeicherLadeAusListeTemplateCtrl *Ctrl;
    bool nurauswahl;
    QLabel *lcaption2;
    QLineEdit *eName;
    QPlainTextEdit *eBem;
    QListWidget *Liste;
    QPushButton *BitBtnSpeichern;
    QPushButton *BitBtnLaden;
    QPushButton *BitBtnLoeschen;
    QPushButton *BitBtnAbbruch;

private:
    void listeKlick(bool doppelt);
    void nameGeaendert();
    void loeschenKlick();
};

class TSpeicherQSOOptionenCtrl : public TSpeicherLadeAusListeTemplateCtrl
{
public:
    TSpeicherQSOOptionenCtrl(QWidget *aowner, const TRecAuswahlValues &werte, bool nurAuswahl);

    // The caller's criteria; after a load the loaded ones.
    TRecAuswahlValues AuswahlValues;

protected:
    bool DoSpeichernLaden(TSpeicherLadeAusListeTemplateCtrlRec &R) override;
    void DoListeFuellen(TSpeicherLadeAusListeTemplateCtrlRec &R) override;
    bool DoEintragLesen(TSpeicherLadeAusListeTemplateCtrlRec &R) override;
    bool DoEintragLoeschen(TSpeicherLadeAusListeTemplateCtrlRec &R, QString &grund) override;
};
