#pragma once
// The browse panel behind every list screen: a painted panel with a header (caption and close
// button), a footer (sort and view choice, search field, paging buttons) and in its middle the
// grid of one of three row engines. The list screen plugs in through the panel's events.
#include "base/Seam.h"
#include "browse/KBrowser.h"
#include "browse/ListenLayout.h"
#include "browse/qvBrowAnordnung.h"
#include "browse/qvBrowEngine.h"
#include "browse/qvBrowTypes.h"
#include "data/dbBase_type.h"
#include "ui/qvPaintPanel.h"

#include <QPointer>
#include <QPair>
#include <QString>
#include <QVector>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QRect;
class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;
class TdbBase;
class TdbTreiber;
class TqvBitBtn;
class TqvBrowSelect;
class TqvEdit;
class TqvForm;
class TqvMousePanel;
class TqvPanel;
struct MenueEintrag;

// A rectangle or rounded rectangle drawn with a pen and a brush; a clear pen or brush draws
// nothing.
class TqvBrowShape : public QWidget
{
    Q_OBJECT
public:
    explicit TqvBrowShape(QWidget *parent = nullptr);
    QColor Pen = Qt::black;
    QColor Brush = Qt::white;
    bool PenKlar = false;
    bool BrushKlar = false;
    bool Abgerundet = false;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// What InitBrowser sets a panel up with.
struct TBrowInitOptionen
{
    int BrowID = 0;                  // the key of the panel's saved column settings
    TdbBase *Tabelle = nullptr;      // nullptr keeps the table set before
    uint16_t StKey = 0;              // the starting sort key
    TBrowKeyStr LowKey{}, HighKey{}; // the key range; empty for the whole table
    bool MitSuche = false;
    TqvForm *SkalForm = nullptr;
    bool ReinitFields = false;
    bool MitMax = false;
    bool MitHochrunter = false;
    bool KeinTestbrlayout = false; // keep the layout even when no view offers it
};

class TqvBrow : public TqvPaintPanel
{
    Q_OBJECT
public:
    // Becomes a child of AOwner when it is a widget; otherwise it has no parent until one is
    // given and is freed with AOwner.
    explicit TqvBrow(QObject *AOwner = nullptr);
    ~TqvBrow() override;

    // --- Where the panel gets its engines and its page browser's driver. The engines are
    // registered by their modules; a panel without an engine of a kind leaves the commands for
    // that kind undone.
    static qdbase::Seam<std::unique_ptr<BrowStringGridEngine>(TqvBrow &)> &StringGridFabrik();
    static qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> &DBGridFabrik();
    static qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)> &DBListeFabrik();
    static qdbase::Seam<std::unique_ptr<KBrowserTreiber>(TdbTreiber &)> &SeitenTreiberFabrik();

    // The panel's pictures by their resource names, drawn at size g.
    static QIcon Bild(const QString &name, QSize g);

    // --- Set-up for a table. Throws EConstructorInvalid("Fehler beim Erstellen der Liste!
    // (FNr n)") when a step fails.
    bool InitBrowser(const TBrowInitOptionen &o);

    // --- Engine choice and dispatch.
    enumTreiberTyp getBrowTreiberTyp() const { return BrowTreiberTyp; }
    enumBrowTyp getBrowTyp() const;
    // The serving engine; nullptr when that engine does not exist.
    BrowEngine *serving() const;

    // Virtual operations in slot order.
    virtual void FirstPage();
    virtual void LastPage();
    virtual void PageDown();
    virtual void PageUp();
    virtual bool BrowAbfrage() { return false; }
    virtual bool iProcessPostCommand(Qt::KeyboardModifiers Shift, uint16_t Key, bool Status);
    virtual void Reinit();
    virtual bool CanCallLowBrowser() const;
    virtual void CloseBrow(QObject *Sender, bool &CanClose);
    virtual bool ProcessPostCommand();
    virtual void DoOnEscape() {}
    virtual bool Init_brDats();
    virtual void Entf_brDats();
    virtual bool Init_F_Tasten();
    virtual void Wechsle_Sortierung(bool aktualisierebrowser);
    virtual void Weitere_Befehle();
    virtual bool Before_Loesch();
    virtual QString Loesch_Feld();
    virtual bool Such_Eingabe();
    virtual void InitSortList();
    virtual void InitAnsicht();
    virtual int SortList2Key(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey);
    virtual TBrowKeyStr SuchFeld2KeyStr();

    void lwLineDown();
    void InvalidateBrowserScreen(bool komplett);
    void UpdateBrowserScreen();
    void RefreshBrow();
    void GridMouseToCell(int x, int y, int &acol, int &arow);
    bool isCurRowCol(uint16_t Arow, uint16_t ACol) const;
    bool IsMouseOverRowCol(uint16_t Arow, uint16_t Acol) const;
    bool isCurRowColState(TGridDrawState state) const;
    bool IsMouseOverRowColState(TGridDrawState state) const;
    void SetRefMode(enumBrowRefMode i);
    QWidget *GetDBControl() const;
    // The serving DB engine's data window; nullptr for the string grid.
    TDatenFenster *GetDataSet() const;

    // --- Table and record access.
    bool GetRef(int &refnr);
    bool GetKeyAndRef(TBrowKeyStr &keystr_, int &refnr);
    void SperreNachUebernahme();
    uint16_t GetLastCommand() const { return brLastComm; }
    void SetLastCommand(uint16_t NeuBef) { brLastComm = NeuBef; }
    void SetFDFilter(const QString &Filter, bool NoCase);
    // A filter whose words are bound as the text values of its named parameters.
    void SetFDFilter(const QString &Filter, bool NoCase,
                     const QVector<QPair<QString, QString>> &Parameter);
    QString GetFDFilter() const { return FDFilter; }
    QString GetFooter() const { return lwFooter; }
    // Deletes the current record (the Delete key of the grids).
    void iLoeschen_Datensatz();

    // --- Current row.
    bool ConnectLowBrowser(std::unique_ptr<TKBrowser> ABrowser,
                           std::unique_ptr<KBrowserTreiber> ATreiber, const QString &AHeader,
                           const QString &AFooter);
    int GetCurrentKeyNr() const;
    void SetKeyNr(int Value);
    void SetLowHighKey(const TBrowKeyStr &ALowKey, const TBrowKeyStr &AHighKey);
    TBrowKeyStr GetCurrentKeyStr() const;
    int32_t GetCurrentDatRef() const;
    int GetCurrentRec();
    bool iAktueller();
    void SetAndUpdateBrowser(int32_t NewRef, enumBrowRefMode RefMode, bool updateerzwingen);
    void SetAndUpdateBrowserEx(const QString &NewKeyStr, int32_t NewRef, enumBrowRefMode RefMode,
                               bool updateerzwingen);
    // The page browser's table driver; nullptr without one.
    TdbTreiber *TabellenTreiber() const;

    // --- Header and footer.
    void SetHeaderFooter(const QString &AHeader, const QString &AFooter, const TCol2key &col2key,
                         const TbrFormat &brFormat_, const QString &sFelder);
    void SetHeaderFooterPrim(const QString &AHeader, const QString &AFooter, int Start,
                             const TCol2key &col2key, const TbrFormat &brFormat_,
                             const QString &sFelder, bool updateerzwingen,
                             bool aktualisierebrowser);
    int GetCol2KeyVis(int acol);
    bool GetCol2CurKeyVis(int acol) const;

    // --- Arrangement.
    void AnpassungPanels();
    void ResizePrim();
    bool TimerResizeEnabled() const { return false; }
    TqvForm *GetSkalForm() const;
    // A width (height) of v design units on the scaling form.
    int w(int v) const;
    int h(int v) const;
    // What AnpassungPanels would compute now (without applying it).
    FussEingabe FussLage();

    // The string grid's screen rows written into its grid, the current one highlighted; the
    // panel's painting does it, and the engine when it invalidates its screen.
    void paintRows();

    // --- Scroll bars. The handlers of the panel's scroll bars.
    void VertScrollBarScroll(TScrollCode ScrollCode, int ScrollPos);
    void HorizScrollBarScroll(TScrollCode ScrollCode, int ScrollPos);

    // --- Search field, keys, mouse and footer commands.
    // The search field's change: starts the search timer (10 ms for an empty text or one of
    // more than 4 characters, else 700 ms).
    void SuchfeldChange();
    // A key in the search field; true when the key was taken from the field.
    bool SuchfeldKeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift);
    void suchfeldtimerTimer();
    void cSuchfeldJahrOnChange();
    void checkboxSuchfeldSQLClick();
    void SuchfeldChangePrim(const QString &ss);
    void SuchfeldMouseDown();
    void SuchfeldFarbeAktiv();
    void SuchfeldFarbeNormal();
    // The panel's key handling: the serving engine gets the key as a command; Key becomes 0
    // when it took it.
    void KeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift);
    void BrowGridOnKeyDown(QObject *Sender, uint16_t &Key, Qt::KeyboardModifiers Shift);
    void BrowGridOnDoubleClick(QObject *Sender);
    void BrowGridOnMouseEnter(QObject *Sender);
    void BrowGridOnMouseLeave(QObject *Sender);
    void BrowMouseWheelDown(bool &Handled);
    void BrowMouseWheelUp(bool &Handled);
    void BrowMouseWheel(QObject *Sender, Qt::KeyboardModifiers Shift, int WheelDelta,
                        QPoint MousePos, bool &Handled);
    // Footer commands: first and last record, page and line down and up.
    void FirstRecord() { navigation(6); }
    void LastRecord() { navigation(7); }
    void NextPage() { navigation(4); }
    void PrevPage() { navigation(1); }
    void NextRecord() { navigation(3); }
    void PrevRecord() { navigation(2); }
    // s without leading and trailing blanks and control characters.
    static QString brFS(const QString &s);

    void SortListChange(QObject *Sender);
    void SortListChangePrim(QObject *sender, bool updatebrowser, bool resetkeys,
                            bool aktualisierebrowser, uint8_t KeyNr);
    void AnsichtNeuOnClick();
    // A view was chosen by its caption (menu entry, selector, view-settings entry or combo).
    void AnsichtChange(const QString &caption);
    void ResetBrow(uint8_t sortlistindex, uint8_t KeyNr, const QString &Lkey, const QString &HKey,
                   bool aktualisierebrowser, bool resetkeys);
    void btnbrowmaxClick();
    void Setbrowmax();
    void btnbrowweitereClick();
    void setfooterpanelvisible(bool b);
    TNotifyEvent OnDoBrowMax;

    // --- Sort and view lists (rest).
    void SetSortlistItems(int i, const QString &s);
    int ChangeSortlistItems(const QString &sorig, const QString &sneu);
    QString getSortListCaption() const;
    void SetAnsichtItems(int i, const QString &s);
    int SuchfelderItemIndex() const { return 0; }
    void SetSuchfelderItemIndex(int) {}

    // --- Deletion.
    virtual bool Datensatz_Loeschen();

    // --- Sort and view choices.
    void Sortlistitemsclear();
    void SortlistItemsadd(const QString &s, const QString &group = QString());
    void SortlistItemsadd2(const QString &s, const QString &group);
    int SortListItemsCount() const;
    QString SortListItems(int i) const;
    int SortlistItemIndex() const;
    void SetSortlistItemIndex(int Value);
    // Sorts by sort choice k; false when the choice names no key.
    bool SortiereNachWahl(int k);
    // Shows the sort choice of the current key, without sorting anew.
    void ZeigeAktuelleSortierung();
    bool SortlistVisible() const;
    void SetSortlistVisible(bool Value);
    bool SortlistEnabled() const;
    void SetSortlistEnabled(bool Value);
    void Ansichtitemsclear();
    void AnsichtItemsadd(const QString &s);
    int AnsichtItemsCount() const;
    QString AnsichtItems(int i) const;
    QString AnsichtItem() const;
    void SetAnsichtItem(const QString &Value);
    bool AnsichtVisible() const;
    void SetAnsichtVisible(bool Value);
    bool AnsichtEnabled() const;
    void SetAnsichtEnabled(bool Value);
    int AnsichtItemIndex() const { return FAnsichtItemindex; }
    void SetAnsichtItemIndex(int i) { FAnsichtItemindex = i; }
    // The layout whose view caption s is; false when s names none.
    bool layoutVonAnsicht(const QString &s, enumbrLayoutInhalt &l) const;
    void SetbrLayout(enumbrLayoutInhalt value);
    void SortListNeuOnClick();

    // --- Layouts and direct edit.
    // Row height factor for the setting of narrow rows (0..3; other values 1.0).
    static double RowHeightFaktor(uint8_t zeilenabstandAltUndLog);
    double GetRowHeightFaktor() const;
    bool BrowHatEngeZeilen() const { return true; }
    void ChangebrLayout(enumbrLayoutInhalt neubrLayout, uint8_t Editmodus, int aid,
                        bool keinTestbrlayout);
    void InitAnsichtDirekt(enumsetbrLayoutInhalt aset, enumbrLayoutInhalt t);
    void EditButtonClick();
    // True while the direct-edit notice has not been shown in this run.
    static bool &DirektHinweisOffen();
    bool MitMaxButton() const;

    // --- Grid settings the set-up and the grid look use.
    int GridColCount() const;
    // The trimmed header text of the string grid's column (direct edit).
    QString GridKopfText(int col) const;
    int GridColWidths(int index, bool fuerSpeichern, bool formskaliert) const;
    void GridSetColwidths(int index, int width, bool ausLaden, bool formskaliert);
    int GridFixedCols() const;
    void GridSetFixedCols(int i);
    // Writes the remembered layout of the list: the current key and layout, the short list's
    // first column or the table layout's column widths for the current key (nothing for list 0).
    void speicher_in_registry();
    void GridSetDefaultdrawing(bool b);
    void GridSetFontSettingsX(const QString &fname, int fsize, TFontStyles fstyle);
    void GridSetFontSettingsalt(const QString &fname, int fsize, double fskal, TFontStyles fstyle);
    void GridSetDefaultRowHeightalt(int ZH_skaliert, double SkalFaktor);
    void GridSetDefaultRowHeightFSalt(int i);
    void GridSetPopupMenue(QMenu *m);
    // The DB grid's cell drawing handler (unset: the engine draws the cells).
    void GridsetOnDrawColumnCell(const TBrowDrawColumnCellProc &p);
    void GridSetBorderstyle(TBorderStyle bs);
    void ScaleBrow(double ascale);
    void SetAfterScroll(const TBrowSimpleProc &p);
    void SetOnDragOver(const TDragOverEvent &p);
    void SetOnDragDrop(const TDragDropEvent &p);
    // Height and width of "X" in the panel's font, in screen pixels.
    int brZHoehe() const;
    int brzBreite() const;
    // The panel's menu items drawn and measured by the layout's general popup painter.
    void MenuItemallgDrawItem(const MenueEintrag &item, QPainter &ACanvas, const QRect &ARect,
                              bool Selected) const;
    void MenuItemallgMeasureItem(const MenueEintrag &item, int32_t &Width, int32_t &Height) const;
    // Reading answers false; setting true switches direct edit on through the edit button.
    bool EditorModus() const { return false; }
    void SetEditorModus(bool b);

    // --- Events.
    TBuildRowFunc OnBuildRow;
    TBrowSimpleProc OnSetHeaderFooter;
    TBrowSimpleProc OnBrowDoppelKlick;
    TBrowGetEditEvent OnBrowTextinZelle;
    TBrowSetEditEvent OnBrowTextausZelle;
    TBrowEditorModusSaveEvent OnBrowEditorModusSave;
    TBrowGetEditEvent OnBrowTextEditmask;
    TBrowSelectCell OnBrowTextSelectCell;
    TBrowSimpleOProc OnBrowCloseBtnKlick;
    TBrowSimpleProc OnBrowEnter;
    TBrowSimpleProc OnBrowSuchfeldEnter;
    TBrowSimpleFunc OnInit_brDats;
    TBrowSimpleProc OnEntf_brDats;
    TBrowSimpleProc OnInit_F_Tasten;
    TBrowSimpleProc OnWeitere_Befehle;
    TBrowSimpleFunc OnDatensatz_Loeschen;
    TBrowGetCaptionStrFunc OnLoesch_Feld;
    TBrowSimpleFunc OnSuch_Eingabe;
    TBrowSimpleFunc OnBefore_Loesch;
    TBrowSimpleProc OnInitSortList;
    TBrowSimpleProc OnInitAnsicht;
    TBrowGetKeyFunc OnSortList2Key;
    TBrowSimpleFunc OnProcessPostCommand;
    TBrowIntFunc OnBrowColWidths;
    TBrowIntFunc2 OnBrowColWidthsEx;
    TBrowSimpleProc OnBrowScroll;
    TBrowIntProc OnAddSelectRow;
    TBrowIntFunc OnFindeSelectRow;
    TBrowSimpleFunc OnGetSelectRow;
    TBrowStringFunc OnSuchFeldChange;
    TBrowGetKeyStrFunc OnSuchFeld2KeyStr;
    TBrowPerformFilterFunc OnPerformFilter;
    TBrowSimpleProc OnPreCompletePage;
    TBrowSimpleProc OnPostCompletePage;
    TBrowSimpleProc OnInternselect;
    TNotifyEvent OnResize;
    // The DB engines' calculated fields of one row.
    TBrowDataSetProc OnCalcFields;
    // The painted list: paints row panel Index of its control grid.
    std::function<void(QWidget *DBCtrlGrid, int Index)> OnDrawDBListePanel;

    // --- Fields.
    bool lwFInitDone = false;
    enumTreiberTyp BrowTreiberTyp = eTreiberSQLite;
    QString suchfelds;
    QTimer *suchfeldtimer = nullptr;
    QTimer *scrollvtimer = nullptr;
    TScrollCode ScrollVScrollCode = scEndScroll;
    int ScrollVScrollPos = 0;
    bool inInitBrowser = false;
    bool sperreheaderfooter = false;
    bool forceeditormodus = false;
    int DefRowheight = 0;
    QPointer<TqvForm> SkalForm;
    int FAnsichtItemindex = 0;
    QString FDFilter;
    QVector<QPair<QString, QString>> FDFilterParameter;
    bool inanpassungpanel = false;
    bool MitMax = false;
    bool MitHochrunter = false;
    bool btnAnsichtneu_visible = false;
    bool sortlabel_visible = false;

    TqvBrowShape *shapesucheklein = nullptr;
    QTimer *TimerResize = nullptr; // only the modern layout creates it
    QWidget *pbrLayoutKurz = nullptr, *pbrLayoutDetails = nullptr, *pbrLayoutListe = nullptr,
            *pbrLayoutIcons = nullptr;
    TqvBrowShape *shbrLayoutKurz = nullptr, *shbrLayoutDetails = nullptr,
                 *shbrLayoutListe = nullptr, *shbrLayoutIcons = nullptr;
    QToolButton *btnbrLayoutKurz = nullptr, *btnbrLayoutDetails = nullptr,
                *btnbrLayoutListe = nullptr, *btnbrLayoutIcons = nullptr;
    QToolButton *btnnachoben = nullptr, *btnnachunten = nullptr;
    QToolButton *btnbrowmax = nullptr, *btnbrowweitere = nullptr;
    QMenu *menbrowweitere = nullptr;
    QAction *menbrLayoutKurz = nullptr, *menbrLayoutDetails = nullptr, *menbrLayoutListe = nullptr,
            *menbrLayoutIcons = nullptr;

    bool browmax = false;
    bool MitSuche = false;
    QWidget *ExternSuchpanel = nullptr;
    int BrowID = 0;
    bool Datenzugriff_gesperrt = false;
    double FScale = 1.0;
    bool freeohnespalten = false;

    std::unique_ptr<QImage> FBitmap, vbitmap;
    TbrRowCol HintLastRowCol;

    QScrollBar *VertScrollBar = nullptr, *HorizScrollBar = nullptr;
    QLabel *ImageSchnellsuche_alt = nullptr, *ImageSortierung_alt = nullptr;

    TqvMousePanel *HeadPanel = nullptr;
    TqvPaintPanel *FooterPanel = nullptr;
    TqvPaintPanel *CaptionPanel = nullptr;
    TqvPaintPanel *GridUntergrund = nullptr;

    std::unique_ptr<TKBrowser> PBrowser;
    std::unique_ptr<KBrowserTreiber> PBrowserTreiber; // the driver PBrowser reads through

    QComboBox *comboboxSortList = nullptr, *comboBoxAnsicht = nullptr;
    TqvBitBtn *btnSortListNeu = nullptr;
    QMenu *SortlistMenu = nullptr;
    TqvBitBtn *btnAnsichtNeu = nullptr;
    QMenu *AnsichtMenu = nullptr;
    TqvEdit *eSuchFeld = nullptr;
    bool cSuchfeldJahrVisible = false;
    QCheckBox *checkboxSuchfeldSQL = nullptr;
    QComboBox *comboboxSuchfeldJahr = nullptr;
    QToolBar *ToolbarHR = nullptr;
    QToolButton *Closebutton = nullptr, *Closebutton2 = nullptr, *EditButton = nullptr;

    QString Caption; // the panel's caption, named in the close question
    bool CloseFrage = false;
    bool CloseUeber = false;
    bool InClose = false;

    TCol2key brCol2Key;
    TbrFormat brFormat{};
    TdbBase *dbFeld = nullptr;
    uint16_t brLastComm = 0;
    bool OhneDrag = false;

    QLabel *SortLabel = nullptr;
    QWidget *pimgnachoben = nullptr, *pimgnachlinksrechts = nullptr, *pimgnachunten = nullptr;
    QLabel *imgsucheneu = nullptr;
    TqvPaintPanel *DBListeHeaderPanel = nullptr;
    QMenu *brRowMenue = nullptr;

    int footerpanelheight = 0;
    int footerpanelfestheight = 0;
    int footerpanelobrand = 0;
    int sortlistitemindexmanuell = 0;

    bool sperreresize = false;
    bool vx5layout = false;
    enumbrLayoutInhalt brLayout = ebrLayoutLang;
    enumsetbrLayoutInhalt brLayoutSet = brLayoutBit(ebrLayoutLang);
    enumThemaMusterID brThemaMusterID = eThemaMusterIDKeins;
    TqvPanel *paneltrennerlinks = nullptr;

    std::unique_ptr<BrowStringGridEngine> BrowStringGridCtrl;
    std::unique_ptr<BrowEngine> BrowDBGridCtrl;
    std::unique_ptr<BrowEngine> BrowDBListeCtrl;

    bool keineAktualisierung_bei_wechslesortierung = false;
    bool Suchfelddontchange = false;
    bool SortList2KeyOhneAction = false;

    QString lwHeader, lwFooter;
    TRegArr RegArr;

    bool TextausZelleChanged = false;
    bool DatumZeichen = false;
    bool StartOhneAktualisierung = false;
    bool brAbgerundet = false;

    QString brLayoutListe1Name, brLayoutListe2Name, brLayoutListe3Name;
    // The caption text of the first list layout, and the widths below which the list layouts
    // make their rows higher.
    QString brLayoutListe1Ueberschrift;
    std::array<int, 3> brLayoutListe1Breakpoints{}, brLayoutListe2Breakpoints{},
        brLayoutListe3Breakpoints{};

    bool FilterNoCase = false;
    QString FDHeader, FDFelder;
    bool sperreafterscroll = false;
    bool sperrecalcfields = false;

    bool keinresize = false;
    bool SortListIstGruppiert = false;
    bool BrowWindowLocked = false;
    bool resizeerzwingen = false;

    QToolButton *btnnachlinks = nullptr, *btnnachrechts = nullptr;

    // --- Row marks.
    enumInternSelectType internselect = eInternSelectNone;
    std::unique_ptr<TqvBrowSelect> Browinternselect;
    // Marks or unmarks the current row: 0 remember, 1 toggle, 2 range, 3 mark, 4 unmark.
    virtual void AddSelectRow_Current(int mode);
    bool internselect_markiert();
    int internselect_anzmarkiert();
    bool internselect_erste();
    bool internselect_naechste();
    bool internselect_getDBFeld();
    // Only in the in-memory marking mode.
    void internselect_LoescheAlleMarker();
    bool internselect_istmarkiert_FindRef(int aref);
    bool internselect_istmarkiert_ColRow(int acol, int arow);
    void internselect_ZeichneImg(QPainter &acanvas, const QRect &LeftTop);
    // The engines' mouse-up: ends the rubber band; with a DB engine Shift marks the range.
    void BrowGridMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    TDragOverEvent GridOnDragOver;
    TDragDropEvent GridOnDragDrop;
    QPointer<QMenu> GridPopupMenue;

signals:
    // A view was chosen (selector, menu entry or view combo); the layout change follows the
    // view's caption.
    void ansichtGewaehlt(const QString &caption);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void baueAuf();
    // The parts baueAuf builds, in this order.
    void baueEngines();
    void baueKopf();
    void baueFussWahl();
    void baueFussSuche();
    void baueFussKnoepfe();
    void baueGrid();
    QToolButton *baueSelektor(const QString &bild, const QString &menue, const QString &hinweis,
                              QWidget *&panel, TqvBrowShape *&shape, QAction *&eintrag);
    // Places the top, bottom and filling parts the way aligned controls are placed.
    void ausrichten();
    void ausrichtenGrid();
    void initBrowserSchritte(TdbBase *tabelle, const TBrowInitOptionen &o, QString &marke);
    void scrollvTimerAbgelaufen();
    void navigation(int befehl);
    // Connects the search field, the choice controls and the engines' controls to the
    // handlers above.
    void verbindeBedienung();
    QString tabellenName() const;

    QPointer<QObject> m_owner;
    class Halter;
    Halter *m_halter = nullptr; // with an owner that is no widget
};
