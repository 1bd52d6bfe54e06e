#pragma once
// The generic list window's controller: one table in a browse panel with new, change, delete,
// search, print, two extra functions and the take-over of a record. A concrete list sets the
// table object and the operations object, calls Init and creates its browse controller in
// InitBrowCtrl.
#include "data/DatenFkt.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TdbBase;
class TDatenBrowCtrl;
class TDatenListeForm;

class TDatenListeCtrl
{
public:
    // Called with the form when a record was taken over.
    using TFktUebernahme = std::function<void(QWidget *form)>;

    TDatenListeCtrl();
    virtual ~TDatenListeCtrl();
    TDatenListeCtrl(const TDatenListeCtrl &) = delete;
    TDatenListeCtrl &operator=(const TDatenListeCtrl &) = delete;

    // --- Virtual operations.
    virtual void InitBrowCtrl() {}
    virtual void Init(QWidget *AOwner, bool MitUebernahme, const QString &Kuerzel,
                      QWidget *AufPanel);
    virtual void PostCreate();
    virtual void PostShow(bool ergebnis) {}
    virtual void Neu();
    virtual void Aendern();
    virtual void Suche();
    virtual void Loeschen();
    virtual void Drucken();
    virtual bool Uebernahme();
    virtual bool ListeZusatzfunktion1() { return false; }
    virtual bool ListeZusatzfunktion2() { return false; }
    virtual void StartePreloads() {}
    virtual void EntfernePreloads() {}

    // Shows the window modally; true when it closed with OK. The form is freed afterwards.
    bool Execute();
    void ErstelleForm(const TFktUebernahme &Fktuebernahme, bool gross);
    void showform();
    // False when the form was not shown.
    bool hideform();
    void ErstelleUndShowForm(const TFktUebernahme &Fktuebernahme, bool gross);
    void DestroyForm();
    void LinkUnterSchalternClick();

    TDatenListeForm *Form() const { return DatenListeForm.get(); }

    // --- Fields.
    std::unique_ptr<TdbBase> browdbfeld; // the list's table, owned
    QPointer<QWidget> AOwner;
    bool MitUebernahme = false;
    int32_t HelpIndex = 0;
    QString Caption;
    std::unique_ptr<TDatenListeForm> DatenListeForm;
    bool MitNeu = false, MitAendern = false, MitLoeschen = false, MitSuche = false,
         MitDruck = false;
    bool MitZusatzfunktion1 = false, MitZusatzfunktion2 = false;
    QString Zusatzfunktion1caption, Zusatzfunktion2caption;
    QString ListeKuerzel;
    QPointer<QWidget> aufpanel;

    TDatenFkt *DatenFkt = nullptr; // program-wide, not owned
    std::unique_ptr<TDatenBrowCtrl> BrowCtrl;
    int32_t UebernahmeRef = 0;
    PFortschrittDatenListeForm OnFortschritt;
    bool InZusatzFunktion = false;
    QString HinweisUnterSchaltern;
    QString LinkUnterSchaltern;
    bool Aktiv = false;

private:
    bool m_geoeffnet = false;
};
