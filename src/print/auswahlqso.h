#pragma once
// The QSO selection screen "Auswahl QSO": the label's logbook on one side, its print list on
// the other; QSOs move singly, by marks, by drag, by Enter or by a criteria run, each tested
// against the printed log first.
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "browse/qvBrowTypes.h"
#include "print/AuswahlQSOOptionenFkt.h"

#include <QPointer>
#include <QSet>
#include <memory>

class QLabel;
class QProgressBar;
class QSplitter;
class TDatenQSOBrowCtrl;
class TdbProject;
class TdbQSO;
class TdbSelect;
class TqvBitBtn;
class TqvBrow;
class TqvPanel;

class Tauswahlqso;
namespace qddata {
class DbMeldungenHalten;
}

namespace qdprint {
// What moving one QSO did.
enum class UebernahmeErgebnis { Nichts, Uebernommen, Uebersprungen, Doppelt, Fehler };

struct TAuswahlQSODienste
{
    // Copies the logbook's current QSO into the print list; false when the copy failed.
    qdbase::Seam<bool(TdbQSO &druckliste, TdbQSO &logbuch)> Kopiere;
    // Lets pending window messages through during a long walk.
    qdbase::Seam<void()> Nachrichten;
};
TAuswahlQSODienste &auswahlQSODienste();

// The selection screen open now (embedded or modal); nullptr when none.
Tauswahlqso *aktuelleQSOAuswahl();
} // namespace qdprint

class Tauswahlqso : public TqvForm
{
    Q_OBJECT
public:
    // Builds the screen; an exception during creation frees what was built and passes on.
    Tauswahlqso(QWidget *owner, TdbProject *dbLabel, bool eingebettet, TqvForm *Hauptform);
    ~Tauswahlqso() override;

    // --- Commands.
    void btnLinksRechtsClick(QObject *sender);
    qdprint::UebernahmeErgebnis UebernehmeQSO(QObject *sender);
    // Moves the marked QSOs into the print list, all or none, and clears the marks; after a
    // failure one message says why, and the print list and the marks stay. True when moved.
    bool UebernehmeMarkierte();
    // The current logbook QSO has a copy in the print list already.
    bool ImDruckliste();
    // The print list holds a copy of another QSO of the current QSO's identity (the log
    // holds it twice); only for logs other than the standard logbook.
    bool ZwillingInDruckliste();
    void RechtsEntfernen();
    void RechtsLeeren();
    void MarkiereAlle();
    void AuswahlAufheben();
    void DatenauswahlAusfuehren();
    void Suche();
    void Spalten();
    void PositionWechseln();
    void SpeichereEinstellungen();
    void PreFormDestroy();
    void DoOnFormshow();
    // Lays the content out for the current size.
    void pFormResize();

    int BrowLinksSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey);
    int BrowRechtsSortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey);
    TqvForm *GetSkalForm() override;

    // Counts shown at the counters.
    int anzahlMarkiert();
    int anzahlDruckliste();
    int anzahlLogbuch();

    // --- Fields.
    bool InFilter = false;
    bool StopFilter = false;
    QPointer<TqvForm> Hauptform;
    bool Bereitsabfrage = true;
    std::unique_ptr<TdbQSO> dbQSOL;
    std::unique_ptr<TdbQSO> dbQSOR;
    TdbProject *dbLabel = nullptr;
    bool formskaliert = false;
    std::unique_ptr<TdbSelect> dbSelect;
    bool eingebettet = false;
    std::unique_ptr<TDatenQSOBrowCtrl> BrowCtrlLinks;
    std::unique_ptr<TDatenQSOBrowCtrl> BrowCtrlRechts;
    bool SperreBrowRechtsUpdate = false;
    bool BrowInitOK = false;
    TPHListEListe NurWennListe;
    TPHListEListe nichtWennListe;
    // Copies into the print list that failed in the last move command or criteria run.
    int FehlgeschlageneKopien = 0;
    // The logbook numbers and QSO identities in the print list, for the duplicate test; built
    // again whenever the list's count is not the one they were taken at.
    QSet<int32_t> drucklisteNr;
    QSet<QString> drucklisteId;
    QSet<QString> drucklisteIdAlle; // the identities of every copy
    int drucklisteStand = -1;

    // --- Controls.
    QWidget *PForm = nullptr;
    QWidget *PanelAuswahlOben = nullptr;
    QWidget *panelauswahlobenabstand = nullptr;
    QWidget *paneloben = nullptr;
    QWidget *panelunten = nullptr;
    QSplitter *Teiler = nullptr;
    QWidget *knopfPanel = nullptr;
    QWidget *PanelLinks = nullptr;
    QWidget *PanelRechts = nullptr;
    QLabel *lLinks = nullptr;
    QLabel *lRechts = nullptr;
    TqvBrow *BrowLinks = nullptr;
    TqvBrow *BrowRechts = nullptr;
    TqvBitBtn *btnLinksRechts = nullptr;
    TqvBitBtn *btnWechseln = nullptr;
    TqvBitBtn *btnRechtsEntfernen = nullptr;
    TqvBitBtn *btnAuswahl = nullptr;
    TqvBitBtn *btnSuche = nullptr;
    TqvBitBtn *btnAlleAuswaehlen = nullptr;
    TqvBitBtn *btnAuswahlAufheben = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
    TqvBitBtn *btnSpalten = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnRechtsLeeren = nullptr;
    QLabel *lAnzahlLinks = nullptr;
    QLabel *lMarkiert = nullptr;
    QLabel *lAnzahlRechts = nullptr;
    QProgressBar *Fortschritt = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void baueFormular();
    void baueListen();
    void verbindeListe(TqvBrow *b, TDatenQSOBrowCtrl *c, bool links);
    void BrowLinksAddSelectRow(int mode);
    bool BrowLinksPostCommand();
    bool BrowRechtsPostCommand();
    void PruefeUndUebernimm();
    void FortschrittAuswahl(int modus, int wert);
    void ZeigeZaehler();
    void RechtsNeuPositionieren();
    void Anordnen(bool waagerecht);
    void MeldeFehlgeschlagene(qddata::DbMeldungenHalten &sammler);
    void setzeWalkKnoepfe(bool laeuft);
    void merkeDruckliste(int32_t logNr, const QString &id);
    // Builds the numbers and identities of the print list again when its count changed.
    void leseDruckliste();
    void passeKnopfAn(TqvBitBtn *b);
    void setzeKnopfZustand();
    bool logbuchVerfuegbar();
    // The next layout gives both lists half the room.
    bool teilerHalbieren = true;
    bool ersteAnzeige = true; // both lists go to their last entry once the screen shows
};
