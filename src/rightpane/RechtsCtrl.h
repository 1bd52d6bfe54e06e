#pragma once
// The right-hand settings, help and info pane of a form: its element list, colours and
// hover feedback, and its shell (head, split view, size levels).
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "rightpane/RechtsCtrlType.h"

#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QHash>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

class QWidget;

namespace qdrechts {
// The mouse cursor in global coordinates; tests put it where they need it.
qdbase::Seam<QPoint()> &MausPosition();
// The switch of the newer layout as the pane sees it: off in this program; tests turn it on.
qdbase::Seam<bool()> &LayoutErlaubt();
// Sends the Infos tab's browser area to an address.
qdbase::Seam<void(QWidget *, const QString &)> &InfosNavigieren();
// The notice dialog (caption, heading, text) of the pane.
qdbase::Seam<void(const QString &, const QString &, const QString &)> &Hinweis();
// The colour dialog of a colour field: offers farbe ($BBGGRR), true with the chosen one in it.
qdbase::Seam<bool(uint32_t &farbe)> &FarbDialog();
// The font dialog of a font field (name, design size, style bits, colour, scaling form,
// colour offered); true when confirmed, with the choice in the arguments.
qdbase::Seam<bool(QString &, int32_t &, uint8_t &, uint32_t &, TqvForm *, bool)> &SchriftDialog();
} // namespace qdrechts

class QLabel;
class QMenu;
class QObject;
class QPainter;
class QPushButton;
class QWidget;
class TqvBitBtn;
class TqvLinksMenue;
class TRechtsAufbau;
class TRechtsBindung;
class TRechtsForm;
class TRechtsLayout;
class TRechtsNavigation;
class TRechtsShape;
class TRechtsVerlauf;
class TSplitView;
class QListWidget;
class QScrollArea;
class QTimer;
class TqvVirtButton;
class TGridZeilePanel;
class TStackPanel;
class QTableWidget;
struct MenueEintrag;

// The pane. The form base class knows it through TRechtsCtrlBasis; controllers fill it
// through the Add operations.
class TRechtsCtrlInterface : public TRechtsCtrlBasis
{
public:
    explicit TRechtsCtrlInterface(TqvForm *owner);
    ~TRechtsCtrlInterface() override;
    TRechtsCtrlInterface(const TRechtsCtrlInterface &) = delete;
    TRechtsCtrlInterface &operator=(const TRechtsCtrlInterface &) = delete;

    // --- Element list
    QVector<TRechtsCtrlRec> arr;
    QVector<TRechtsCtrlRec> altarr;       // snapshot of the last build
    std::array<int32_t, 8> aktEbene = {}; // 1..7 by area ordinal + 1
    QString hauptUeberschrift, hauptUeberschriftKurz;
    std::array<TZuletztBesuchtRec, 5> ZuletztBesucht;
    std::array<TZuletztBesuchtRec, 10> Suchergebnis;
    QString szuletztbesucht, ssuchergebnis, Suchfeld;
    int32_t ID_KapitelBtn_Zuletztbesucht = 0;
    int32_t ID_Suche_Suchfeld = 0;
    struct GruppenEintrag
    {
        QPointer<QWidget> control;
        int32_t index = 0;
        int32_t wo = 0;
    };
    std::array<QPointer<QWidget>, 7> erstgruppe;
    std::array<GruppenEintrag, 101> gruppenintern; // entries 1 to 100

    void Add(enumRechtsCtrlWo wo, void *varpointer, enumRechtsCtrlType vartype, int32_t maxlaenge,
             enumRechtsCtrlFeldTyp Feldtyp, const QString &Caption,
             enumRechtsCtrlFeldAttribut Feldattribut, enumRechtsCtrlLayout Layout, bool enabled,
             bool visible, const TNotifyEvent &OnExit, const TNotifyEvent &OnChange,
             const TNotifyEvent &OnClick, const QString &Zusatz);

    void AddStdHeader(const QString &Caption, const QString &captionkurz);
    void AddStdLabel(const QString &Caption, enumRechtsCtrlWo wo);
    void AddStdUeberschrift(const QString &Caption, bool farbig, enumRechtsCtrlWo wo);
    void AddStdBedeutend(const QString &Caption, enumRechtsCtrlWo wo);
    void AddStdAnmerkung(const QString &Caption, enumRechtsCtrlWo wo);
    void AddStdSwitch(const QString &caption, bool *varboolean, const TNotifyEvent &OnClick,
                      enumRechtsCtrlWo wo, bool fett);
    void AddStdMemo(QString *varstring, const QString &Dateiname, const TNotifyEvent &OnExit,
                    int32_t anzahlZeilen, enumRechtsCtrlWo wo);
    void AddStdRadioButton(const QString &caption, bool *varboolean, const TNotifyEvent &OnClick,
                           enumRechtsCtrlWo wo);
    void AddStdCheckbox(const QString &caption, bool *varboolean, const TNotifyEvent &OnClick,
                        bool Liste, enumRechtsCtrlWo wo, int32_t NurGruppe_ID);
    void AddStdCheckbox3(const QString &caption, uint8_t *varbyte, const TNotifyEvent &OnClick,
                         bool Liste, enumRechtsCtrlWo wo);
    void AddStdLabelCheckbox(const QString &lcaption, const QString &ccaption, bool *varboolean,
                             const TNotifyEvent &OnClick, enumRechtsCtrlWo wo);
    void AddStdCheckListBox(const QString &elemente, QString *varstring,
                            const TNotifyEvent &OnClick, int32_t spalten, enumRechtsCtrlWo wo);
    void AddStdListBox(const QString &elemente, QString *varstring, const TNotifyEvent &OnClick,
                       int32_t spalten, enumRechtsCtrlWo wo);
    void AddStdEditgrid(const TNotifyEvent &OnClick, int32_t spalten, enumRechtsCtrlWo wo);
    void AddStdRadiogroup(const QString &caption, int32_t *varinteger, const TNotifyEvent &OnClick,
                          const QString &elemente, int32_t spalten, enumRechtsCtrlFeldAttribut attr,
                          enumRechtsCtrlWo wo);
    void AddStdRadiogroupKlassisch(const QString &caption, int32_t *varinteger,
                                   const TNotifyEvent &OnClick, const QString &elemente,
                                   int32_t spalten, enumRechtsCtrlFeldAttribut attr,
                                   enumRechtsCtrlWo wo);
    void AddStdAbsatz(bool hervorheben, enumRechtsCtrlWo wo);
    void AddStdAbsatzEx(const QString &Ueberschrift, const QString &Anmerkung, enumRechtsCtrlWo wo);
    void AddStdDatum(const QString &caption, QString *varstring, const TNotifyEvent &OnExit,
                     enumRechtsCtrlWo wo);
    void AddStdEdit(const QString &caption, QString *varstring, const TNotifyEvent &OnExit,
                    bool gross, bool fett, enumRechtsCtrlWo wo);
    void AddStdSuche(const QString &caption, QString *varstring, const TNotifyEvent &OnChange,
                     enumRechtsCtrlWo wo);
    void AddStdSchalter(const QString &caption, const TNotifyEvent &OnClick, bool gross,
                        enumRechtsCtrlWo wo);
    void AddStdInternLink(const QString &caption, const TNotifyEvent &OnClick, const QString &s,
                          enumRechtsCtrlWo wo);
    void AddStdKapitel(const QString &caption, bool Einstellungen, const QString &Zusatzfeldhint,
                       enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                       const TNotifyEvent &OnClick, enumRechtsCtrlWo wo, bool auf,
                       const QString &eindeutige_ueberschrift = QString());
    void AddStdKapitelEx(const QString &ueberschrift, const QString &anmerkung,
                         const QString &caption, bool Einstellungen, const QString &Zusatzfeldhint,
                         enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                         const TNotifyEvent &OnClick, enumRechtsCtrlWo wo, bool auf);
    void AddStdGruppe(const QString &caption, const QString &captionkurz, bool fett,
                      const TNotifyEvent &OnZurueck, const QString &Zusatzfeldhint,
                      enumRechtsCtrlFeldTyp Zusatzfeld, bool *varZusatzfeld,
                      const TNotifyEvent &OnClick);
    void AddStdGruppeLink(const QString &caption, const QString &captionkurz, bool auf,
                          const TNotifyEvent &OnClick);
    void AddStdEndGruppe();
    void AddLogSpalteneinstellung(const QString &salle, QString *sneu, bool PanelGroup,
                                  const TNotifyEvent &OnChange, const TNotifyEvent &OnReset1,
                                  const TNotifyEvent &OnReset2);
    void AddStdFarbfeld(const QString &caption, uint32_t *varcolor, const TNotifyEvent &OnClick,
                        enumRechtsCtrlWo wo);
    void AddStdSchriftfeld(const QString &caption, QString *varstring, bool MitFarbe,
                           const TNotifyEvent &OnClick, enumRechtsCtrlWo wo);
    void AddStdImage(void *varbitmap, const QRect &bounds, const QMargins &margins,
                     enumRechtsCtrlWo wo, int32_t NurGruppe_ID, const TNotifyEvent &OnDatenInForm,
                     int32_t Zustand);
    void AddStdVirtImage(const QString &imagename, const QRect &bounds, const QMargins &margins,
                         enumRechtsCtrlWo wo, int32_t NurGruppe_ID);
    void AddStdComboauswahl(const QString &caption, const QString &eintraege, int32_t *varinteger,
                            const TNotifyEvent &OnChange, enumRechtsCtrlWo wo);
    void AddStdComboauswahlBreit(const QString &caption, const QString &eintraege,
                                 int32_t *varinteger, const TNotifyEvent &OnChange,
                                 enumRechtsCtrlWo wo);
    void AddStdListboxHochrunter(const QString &caption, QString *sneu,
                                 const TNotifyEvent &OnChange);
    void AddStdChecklistboxHochrunter(const QString &caption, QString *sneu,
                                      const TNotifyEvent &OnChange);
    void AddQSOFensteraufteilung(const TNotifyEvent &onClick, int32_t NurGruppe_ID, int32_t Zustand,
                                 void *varbitmap, const TNotifyEvent &OnDatenInForm);
    void AddStdControlList(QString *elemente, int32_t Nr, const TNotifyEvent &OnClick,
                           enumRechtsCtrlWo wo);

    // Items of check lists and edit grids; an unknown id or another kind changes nothing.
    void AddStdCheckListBoxItem(int32_t ID, const QString &caption, bool checked, bool enabled,
                                bool visible);
    void UpdateStdCheckListBoxItemChecked(int32_t ID, const QString &caption, bool wert);
    void UpdateStdCheckListBoxItemCaption(int32_t ID, const QString &altcaption,
                                          const QString &neucaption);
    void GetStdCheckListBoxItemChecked(int32_t ID, const QString &caption, bool &wert) const;
    bool GetStdCheckListBoxItem(int32_t ID, const QString &caption) const;
    void AddStdEditgridItem(int32_t ID, const QString &caption, const QString &wert);
    void GetStdEditgridItem(int32_t ID, const QString &caption, QString &wert) const;

    // The caption a check control stands for: the current item of a check list, else the
    // check box's own text; empty for other controls.
    QString GetCaptionCheckListBoxItemChecked(QWidget *c) const;

    int32_t GetLastID() const;
    void LeereElementliste(bool alt);
    void KopiereElementliste();
    bool ElementlisteGeaendert() const;
    void Clear();
    void MerkeGruppenPanel(QWidget *control, int32_t index, int32_t wo);
    QWidget *FindeGruppenPanel(int32_t index, int32_t wo) const;

    // --- Colours, hover, settings
    enumFarbNr farbnr = eFarbNrNone;
    int32_t ExpertenmodusIndex = 0;
    uint8_t istMinMax = 0;
    QString Infodatei;
    bool infodateiaufgerufen = false;

    void SetFarbNr(enumFarbNr e);
    void SetExpertenmodusIndex(int32_t i) { ExpertenmodusIndex = i; }
    bool Expertenmodus() const;
    uint8_t MinMax() const { return istMinMax; }
    void SetInfoDatei(const QString &s);
    void Einfaerben();
    void ZeichneMenueSymbol(QPainter &canvas);
    void ImgEinAusMouseEnter(QObject *Sender);
    void ImgEinAusMouseLeave(QObject *Sender);
    void BtnZusatzMouseEnter(QObject *sender);
    void BtnZusatzMouseLeave(QObject *sender);
    void KopfZusatzEinAus(bool an);
    void ListItemOnMouseEnter(QObject *Sender);
    void ListItemOnMouseLeave(QObject *Sender);
    void ListItemOnMouseEnterNormal(QObject *Sender);
    void ListItemOnMouseLeaveNormal(QObject *Sender);

    // --- Shell
    QLabel *Form_LabelRechtsEinAusInfo = nullptr;
    TqvBitBtn *Form_BtnRechtsEinAus_ = nullptr;
    QLabel *Form_ImgRechtsEinAus = nullptr;
    QWidget *Form_PanelRechtsEinAusZusatz = nullptr;
    TSplitView *Form_SplitViewRechts = nullptr;
    TRechtsShape *Form_SplitViewRechtsTrennlinie = nullptr;
    QWidget *Form_SplitViewRechtsInner = nullptr;
    QWidget *Form_CaptionGrossPanel = nullptr;
    QLabel *Form_CaptionGrossLabel = nullptr;
    TRechtsVerlauf *Form_CaptionGrossGrad1 = nullptr;
    TRechtsVerlauf *Form_CaptionGrossGrad2 = nullptr;
    QWidget *Form_PanelBtnRechts = nullptr;
    QWidget *Form_PanelRechtsEinstellungen = nullptr;
    QWidget *Form_PanelRechtsEinstellungenOben = nullptr;
    QWidget *Form_PanelRechtsEinstellungenMitte = nullptr;
    QWidget *Form_PanelRechtsEinstellungenUnten = nullptr;
    TRechtsShape *Form_PanelRechtsEinstellungenUntenTrennlinie = nullptr;
    QWidget *Form_PanelRechtsHilfe = nullptr;
    QWidget *Form_PanelRechtsHilfeOben = nullptr;
    QWidget *Form_PanelRechtsHilfeUnten = nullptr;
    QWidget *Form_qvwebbrowRechtsHilfe = nullptr;
    QWidget *Form_PanelRechtsInfos = nullptr;
    QWidget *Form_PanelRechtsInfosOben = nullptr;
    QWidget *Form_PanelRechtsInfosUnten = nullptr;
    QWidget *Form_qvWebbrowRechtsInfos = nullptr;
    QPushButton *Form_ButtonRechtsInfosGross = nullptr;
    TRechtsShape *Form_PanelBtnRechtsBalkenEinstellungen = nullptr;
    TRechtsShape *Form_PanelBtnRechtsBalkenHilfe = nullptr;
    TRechtsShape *Form_PanelBtnRechtsBalkenInfos = nullptr;
    QWidget *Form_PanelDummy = nullptr;
    QWidget *Form_PanelInfoTextHint = nullptr;
    QLabel *Form_LabelInfoTextHint = nullptr;
    TRechtsShape *Form_ShapeInfoTextHint = nullptr;
    TqvLinksMenue *LinksMenue = nullptr;
    TqvForm *ownerform = nullptr;
    QString shinweis;
    QPointer<QWidget> czusatz;
    QPointer<QMenu> mzusatz;
    TRechtsShape *lzusatz = nullptr;
    QWidget *tcExpertenmodus = nullptr;
    QLabel *tlExpertenmodus = nullptr;
    std::array<QLabel *, 5> tlMinMax = {};      // 1 to 4
    std::array<QStringList, 11> tsControllists; // 1 to 10
    std::unique_ptr<TRechtsForm> ExternForm;
    QPointer<QWidget> AktControlInHauptwin;
    QWidget *Form_PanelRechtsEinAus = nullptr;
    bool Aktualisierengesperrt = false;

    void ShowBtn() override;
    void ShowHinweis(const QString &s);
    void ShowZusatz(QWidget *c);
    void SetzeEinAusBreite();
    void Show(bool mitaufbau, bool zeichnen);
    void hide();
    void Resize(int32_t newwidth, int32_t newheight, bool mitwidth) override;
    // The pane's width in its size level for the owner form's current client width.
    int32_t BreiteMinMax() const;
    // Bounds of the external window of size level 2 over the owner form.
    QRect ExternFormBounds() const;

    // --- Building the controls
    QWidget *Form_PanelRechtsEinstellungenObenInner = nullptr;
    QWidget *Form_PanelRechtsEinstellungenMitteInner = nullptr;
    QScrollArea *Form_ScrollboxRechtsEinstellungenBox = nullptr;
    QWidget *Form_PanelRechtsEinstellungenUntenInner = nullptr;
    QWidget *Form_PanelRechtsHilfeObenInner = nullptr;
    QWidget *Form_PanelRechtsHilfeUntenInner = nullptr;
    QWidget *Form_PanelRechtsInfosObenInner = nullptr;
    QWidget *Form_PanelRechtsInfosUntenInner = nullptr;
    QWidget *Form_PanelRechtsEinstellungenHeader = nullptr;
    QWidget *Form_PanelRechtsEinstellungenHeader_P = nullptr;
    TqvVirtButton *Form_PanelRechtsEinstellungenHeader_VirtButton = nullptr;
    QLabel *Form_PanelRechtsEinstellungenHeader_L = nullptr;
    QPointer<QLabel> Form_EinstellungenUeberschrift;
    QPointer<QListWidget> LastDoppelListboxLinks;
    QPointer<QTimer> timerDoppelListbox;
    QPointer<QListWidget> DoppelListboxRechts;

    // Handlers of the pane's other steps by name ("GruppenSchalterOnClick"…); a control's
    // event looks its handler up when it fires, so handlers may be set after the build. Each
    // wired control names its handler in the property of the event ("OnClick"…).
    QHash<QString, TNotifyEvent> Handler;

    // The build run and its state live in the builder object.
    void Aufbau(int32_t NurGruppe, QWidget *NurKapitel, bool AlleGruppen);
    TRechtsAufbau &Bauer();
    void BaueEinstellungenRahmen();
    void BaueHilfeRahmen();
    void BaueInfosRahmen();
    // The area container of an area (ord(wo)), or null.
    QWidget *BereichsContainer(int32_t wo) const;
    int32_t SkalWert(QWidget *control, int32_t v) const;
    void SetzeRaender(QWidget *control, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void HaengeEin(QWidget *control);
    void SetzeZeilenabstand(QWidget *control);
    bool JetztBauen() const;
    double PaneFaktor() const;
    int32_t WertSkal(int32_t wert) const;
    int32_t SchriftSkal(double faktor) const;

    // Back link of a group page; set by the group navigation.
    TNotifyEvent GruppenSchalterZurueckOnClick;
    // Replaces the open/close button's own step (BtnRechtsEinAusClick) when set.
    std::function<void()> OnEinAusClick;

    // --- Binding element values (the work lives in the binding object)
    TRechtsBindung &Bindung();
    // String variables of every kind (String, ShortString, Ansistring) are QStrings; a
    // ShortString never holds more than 255 characters, an Ansistring only Windows-1252.
    bool inDateninForm = false;
    void DatenInForm(void *varpointer = nullptr);
    void UpdateElement(void *varpointer);
    void DatenAusForm();
    void *GetVarPointer(QObject *c);
    TRechtsCtrlRec GetArrRec(QObject *c) const;
    void ChangeCaption(int32_t ID, const QString &s);
    void ChangeEintraege(void *varpointer, const QString &s, bool clearitemindex);
    void ChangeZusatzinArr(int32_t ID, const QString &s);

    // --- Lists, edit grid, window partition, popup items
    // Fixed captions of the partition preview.
    static const QString kFensterHauptliste;
    static const QString kFensterZusatz;
    static const QString kFensterZusatzZweizeilig;

    void UebernehmeEintrag(QListWidget *quelle, QListWidget *ziel);
    void UebernehmenOnClick(QObject *Sender);
    // Drop on the target list at pos (target coordinates); quelle is the dragged object.
    void ZielListeDragDrop(QListWidget *ziel, QObject *quelle, const QPoint &pos);
    void ListeDragDrop(QListWidget *liste, const QPoint &pos);
    bool DoppelListeDragOver(QObject *quelle);
    void ZeilePanelDragOver(QWidget *zeile, const QPoint &pos);
    void ZielListeEndDrag(QObject *Sender);
    void TimerDoppelListboxOnTimer(QObject *Sender);
    void QuelleOnEnter(QObject *Sender);
    void QuelleOnExit(QObject *Sender);
    void QuelleGruppeOnEnter(QObject *Sender);
    void QuelleGruppeOnExit(QObject *Sender);
    void ZielListeOnEnter(QObject *Sender);
    void ZielListeOnExit(QObject *Sender);
    void ZeileHochOnClick(QObject *Sender);
    void ZeileRunterOnClick(QObject *Sender);
    void ZeileLoeschenOnClick(QObject *Sender);
    void RechteListeLeerenOnClick(QObject *Sender);
    bool EditgridSelectCell(int32_t spalte, int32_t zeile) const;
    void EditgridDrawCell(QTableWidget *grid, QPainter &p, int32_t spalte, int32_t zeile,
                          const QRect &R);
    // Height of item k of a check-list grid: its text wrapped to the list's width.
    int32_t ChecklistGridMeasureItem(QListWidget *control, int32_t k) const;
    void FensteraufteilungOnResize(QObject *Sender);
    void SchliessenOnMouseEnter(QObject *Sender);
    void SchliessenOnMouseLeave(QObject *Sender);
    void PopupMeasureItem(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                          TqvForm *f) const;
    void PopupDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect, bool Selected,
                       TqvForm *f) const;

    // --- Structure dump: one trace line per control below c.
    void Struktur(QWidget *c);

    // --- Layout (the passes and their state live in the layout object)
    void Layout(int32_t NurGruppe, QWidget *NurKapitel, QWidget *container = nullptr);
    TRechtsLayout &Layouter();

    // --- Refresh, preload, closing, tabs
    bool inaufbau = false;
    bool gesperrt = false;
    bool opening = false;
    bool panelrechtslocked = false;
    void Preload();
    bool IstOffen() const;
    void BtnRechtsEinAusClick();
    void BtnRechtsEinstellungenClick();
    void BtnRechtsHilfeClick();
    void BtnRechtsInfosClick();
    void VerteileTabSchalter();

    // --- Element visibility and enabling
    void EnableElement(void *varpointer, bool e);
    void EnableChecklistboxElement(void *varpointer, const QString &s, bool e);
    void VisibleChecklistboxElement(void *varpointer, const QString &s, bool v, bool aktualisieren);
    void VisibleElement(void *varpointer, bool v);
    void VisibleElementByID(int32_t ID, bool v, bool aktualisieren);
    void VisibleElementByIDinArr(int32_t ID, bool v, bool vzusatz);
    void EnableElementByID(int32_t ID, bool v, bool aktualisieren);

    // --- Navigation (its state lives in the navigation object) and element settings
    TRechtsNavigation &Navigation();
    void GruppenSchalterOnClick(QObject *Sender);
    void SetHeaderZurueck(bool zurueck, const QString &caption, const QString &ziel,
                          const TNotifyEvent &handler);
    void KapitelSchalterOnClick(QObject *Sender);
    void VerknuepfungOnClick(QObject *Sender);
    void AddGruppenSchalter(int32_t Element, int32_t GruppenID);
    void SetLastAddVisible(bool v);
    void SetLastAddEnabled(bool e);
    void SetLastAddInfo(const QString &s);
    void SetLastAddImage(const QString &aktiv, const QString &inaktiv);
    void SchriftKleinerOnClick(QObject *Sender);
    void SchriftGroesserOnClick(QObject *Sender);
    void InternLinkOnMouseEnter(QObject *Sender);
    void InternLinkOnMouseLeave(QObject *Sender);
    void InfoSymbolOnMouseLeave(QObject *Sender);
    void BtnZeigeStruktur(QObject *sender);
    void ZeigeStruktur(QWidget *hauptcontrol);

    // --- Opening by program, expert mode, size levels
    void MinMaxClick(QObject *Sender);
    void CheckboxExpertenClick(QObject *Sender);
    bool EnthaeltControl(QWidget *f, QWidget *c) const;
    int32_t GetElementTop(int32_t ID) const;
    void ScrollElementTop(int32_t ID);
    static int32_t WoNr(enumRechtsCtrlWo wo);
    // Usable width of the middle area; an estimate from the owner form before it is built.
    int32_t getinnerwidth() const;
    void FarbfeldOnClick(QObject *Sender);
    void SchriftfeldOnClick(QObject *Sender);
    // Scrolls the enclosing scroll box; the combo's selection never changes by the wheel.
    void ComboOnMouseWheel(QObject *Sender, int32_t WheelDelta, bool &Handled);
    void BereichOnMouseEnter(QObject *Sender);
    void LinksMenueOnAuswahl(QObject *Sender);
    void InfoGrossOnClick(QObject *Sender);
    void SVGBildGroesse(QWidget *c);

    // --- Search and recent settings
    // Owned by the pane, so a pending search never reaches a destroyed pane.
    std::unique_ptr<QTimer> TimerSuche;
    bool intimersuche = false;
    static void AddEingestellt(QString &s, const QString &neu, bool komma);
    static void EndEingestellt(QString &s);
    QString EintragText(int32_t i, const QString &t) const;
    void ZerlegeEintrag(TZuletztBesuchtRec &e, const QString &text) const;
    void OeffneEintrag(int32_t nr, bool ausSuche);
    void ZeigeLetzteEinstellungen(bool zeigen, bool umschalten);
    void AddStdZuletztBesucht();
    // Records element id as the most recent setting of this kind of pane.
    void MerkeLetzteEinstellung(int32_t id, QObject *c);
    void SucheOnChange(QObject *Sender);
    void TimerSucheOnTimer(QObject *Sender);
    void SucheOnEnter(QObject *Sender);
    void LetzteEinstellungenZeigenOnClick(QObject *Sender);
    void ZuletztBesuchtOnClick(QObject *Sender);
    void SuchergebnisOnClick(QObject *Sender);
    void ControlListBeforeDrawItem(int32_t n, int32_t k);

    // --- What the form base class asks of its pane
    void Aktualisieren(bool speichern, bool oeffnen, bool erzwingen) override;
    void Schliessen(bool mitspeichern) override;
    bool IstSichtbar() const override;
    void ManuellEinAus(bool mitlayout) override;
    void OeffneGruppeManuell(int32_t GruppeID) override;
    void KapitelEinAus(int32_t BtnID) override;

private:
    friend class TRechtsAufbau;
    friend class TRechtsBindung;
    friend class TRechtsLayout;
    friend class TRechtsNavigation;
    std::unique_ptr<TRechtsAufbau> m_aufbau;
    std::unique_ptr<TRechtsBindung> m_bindung;
    std::unique_ptr<TRechtsLayout> m_layout;
    std::unique_ptr<TRechtsNavigation> m_navigation;
    void setzeLayoutSchrift(QWidget *w) const;
    TNotifyEvent rufe(const QString &handler);
    void verdrahte(QObject *w, const char *ereignis, const QString &handler);
    void verbinde(QObject *w, const char *ereignis, const TNotifyEvent &fn);
    void verdrahteWie(QObject *ziel, QObject *quelle);
    int32_t s(int32_t v, enumFontFaktor k = eFontFaktorUndef) const;
    bool istHauptSkalForm() const;
    void BaueRahmen(bool zeichnen);
    void ErstelleTabSchalter(int32_t kind);
    QString checkListItem(const TRechtsCtrlRec &r, int32_t pos) const;
    int32_t findeCheckListItem(int32_t ID, const QString &caption) const;
    bool istCheckList(int32_t ID) const;
    void setzeVordergrund();
    void zeigeTab(int32_t nr);
    void zeigeImHauptfenster();
    void setzeSplitGeometrie();
    QList<QWidget *> bindungsControls(int32_t bereich) const;
    void struktur(QWidget *p, const QString &x);
    // The handlers of this file by name, for controls wired by name; false for other names.
    bool rufeListenHandler(const QString &handler, QObject *o);
    void setzeKachelTexte(QWidget *P, const QString &K, const QString &Z);
    // Walk of the areas in the order of the by-variable or by-id operations.
    QList<QWidget *> sichtbarkeitsControls(bool nachID) const;
    // The index of the element a control shows when it is bound to varpointer, else -1.
    int32_t gebundenesElement(const QWidget *w, const void *varpointer) const;
    // The controls bound to varpointer in the by-variable order, each with its element's index.
    QList<std::pair<QWidget *, int32_t>> gebundeneControls(const void *varpointer) const;
    // Leaving a double list's source (its list, group or ">>"): enables the row's buttons when
    // the focus stayed in the row.
    void quelleVerlassen(QObject *Sender, QWidget *zeile, bool gruppe);
    // Shows or enables (sichtbar false) the element of an id and its control.
    void setzeNachID(int32_t ID, bool v, bool aktualisieren, bool sichtbar);
    bool sperreZeichnen(const QString &caller);
    void entsperreZeichnen(bool genommen, const QString &caller);
    void zeigeTabSeite(QWidget *seite);
    // The handlers of navigation and search by name; false for other names.
    bool rufeNavHandler(const QString &handler, QObject *o);
    void schriftSchritt(QObject *Sender, int32_t schritt);
    // The first painted panel of kind t with caption text bound to var: its OnClick with it.
    void klickeFeldPanel(void *var, enumRechtsCtrlFeldTyp t, const QString &text);
    void baueZuletztListe();
    void zeigeTrennlinie(bool sichtbar);
    void zeigeModal();
    bool fuelleElementliste();
    void uebernimmErstellt();
    bool m_modalFaellig = false; // size level 2: the modal form waits for the build
    bool m_nachModal = false;    // closing right after the modal settings form
    QObject *m_filter = nullptr; // owned by the owner form
    std::shared_ptr<int> m_lebt = std::make_shared<int>(0);
};
