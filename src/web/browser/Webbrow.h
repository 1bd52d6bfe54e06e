#pragma once
// The embedded browser panel: two browsers on hidden pages (the second takes pages that open
// a new window), an optional title bar and a button bar with the address box; and the page
// operations that read and fill the document of browser 1.
#include "base/Seam.h"
#include "web/WebDBBrow.h"
#include "web/Webbrowclick.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QUrl;
class QWebEngineDownloadRequest;
class QWebEngineView;
class TqvBitBtn;
class TqvPanel;

// A script of a page operation failed inside the page (a missing member, a Null value).
class EWebbrowSeite : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Result of SetElementTextI, SetCheckboxI and ClickElementI.
enum class TSeitenErgebnis : uint8_t {
    Erledigt = 0,
    KeineForms = 1,
    FormLeer = 2,
    NichtGefunden = 3, // also: no browser 1, or no answer within the time-out
};

class TqvWebbrow : public QWidget, public TqvWebbrowSchnitt
{
    Q_OBJECT
public:
    // The MUF map of the favourites and the time a page operation waits for the page's
    // answer. The QRZ and register server names are those of the look-up services.
    struct TKonfig
    {
        QString mufKarte = QStringLiteral("https://www.qrz.com/hamcam/mufmap");
        int skriptZeitMs = 15000;
    };
    static TKonfig &Konfig();

    explicit TqvWebbrow(QWidget *AOwner);
    ~TqvWebbrow() override;

    // TqvWebbrowSchnitt
    QWidget *Widget() override { return this; }
    void NavigateTo(const QString &pfad) override;
    void SetShowButtons(bool b) override;
    void SetShowTitel(bool b) override;
    TWebDBBrow *LookupSeite() override { return &m_lookupSeite; }

    // The address NavigateTo loads for pfad: slashed zeros as "0", "http://" before "www.".
    static QString NavigationsAdresse(const QString &pfad);
    void Reload();
    void FreigabeWebbrowser(bool frei);
    QWebEngineView *getWebbrowser1I() const;
    QWebEngineView *getWebbrowser2I() const;
    void setTitle(const QString &s);
    void setURL(const QString &s);
    QString getURL() const;
    QString getActiveURL() const;
    QLabel *GetCaptionLabel() const { return lCaptionWebbrowser; }
    QWidget *GetCaptionPanel() const;
    void AnpassungTitel(const QColor &pColor, const QColor &lColor, const QColor &gcolor1,
                        const QColor &gcolor2, const QColor &bcolor, bool btnAktiv, bool vx5);
    void AktiviereEdit(QWidget *f);
    void ShowFavoriten(QAction *sender);
    void SaveAsHTML(QString &FileName);
    bool SaveAsMHT2(QString &AUrl, QString &AFileName, bool AShowErrorMessage);
    void btnwebbrowsereditClick() { FreigabeWebbrowser(true); }
    bool WebbrowExternSichtbar() const { return false; }
    void SchalterAnwenden();
    // True when a download may start: refused while the last status text names QRZ.
    bool DownloadErlaubt() const;
    // A download starts only when allowed and the user agrees to the file and folder named.
    bool DownloadBestaetigt(const QString &datei, const QString &ordner) const;
    // The question before a download; tests answer it.
    static qdbase::Seam<bool(const QString &datei, const QString &ordner)> &downloadFrage();
    bool ZweitesFensterAktiv() const;

    // Published properties.
    QMenu *popupfavoriten() const;
    void setPopupfavoriten(QMenu *m);
    bool ShowButtons() const;
    bool ShowTitel() const;
    bool ShowBtnSchliessen() const;
    void SetShowBtnSchliessen(bool b);
    bool ShowBtnEinstellungen() const;
    void SetShowBtnEinstellungen(bool b);
    bool ShowBtnFavoriten() const;
    void SetShowBtnFavoriten(bool b);
    bool ShowBtnEdit() const;
    void SetShowBtnEdit(bool b);
    bool ShowBtnExtern() const { return false; }
    void SetShowBtnExtern(bool b);
    bool ShowBtnReset() const;
    void SetShowBtnReset(bool b);
    bool ShowBtnAbbruch() const;
    void SetShowBtnAbbruch(bool b);
    bool ShowBtnSchliessenUnten() const;
    void SetShowBtnSchliessenUnten(bool b);
    bool ShowBtnVorwaerts() const;
    void SetShowBtnVorwaerts(bool b);
    bool ShowBtnzurueck() const;
    void SetShowBtnzurueck(bool b);
    bool ShoweWebbrowser() const;
    void SetShoweWebbrowser(bool b);
    bool EnableBtnEinstellungen() const;
    void SetEnableBtnEinstellungen(bool b);
    bool EnableBtnFavoriten() const;
    void SetEnableBtnFavoriten(bool b);
    bool EnableBtnEdit() const;
    void SetEnableBtnEdit(bool b);
    bool EnableBtnReset() const;
    void SetEnableBtnReset(bool b);
    bool EnableBtnAbbruch() const;
    void SetEnableBtnAbbruch(bool b);
    bool EnableBtnSchliessenUnten() const;
    void SetEnableBtnSchliessenUnten(bool b);
    bool EnableBtnVorwaerts() const;
    void SetEnableBtnVorwaerts(bool b);
    bool EnableBtnzurueck() const;
    void SetEnableBtnzurueck(bool b);
    bool EnableeWebbrowser() const;
    void SetEnableeWebbrowser(bool b);

    std::function<void(bool frei)> onFreigabeWebbrowser;
    std::function<void(TqvWebbrow *sender)> onBtnEinstellungenClick;
    std::function<void(TqvWebbrow *sender)> onBtnObenschliessenClick;
    std::function<void(TqvWebbrow *sender, const QUrl &url)> onDocumentComplete;
    std::function<void(TqvWebbrow *sender, const QUrl &url, bool hauptRahmen, bool &Cancel)>
        onBeforeNavigate2;
    std::function<void(QWebEngineView *sender, int fortschritt)> onUpdatePageStatus;
    std::function<QWebEngineView *()> onGetWebbrowser1;
    std::function<QWebEngineView *()> onGetWebbrowser2;

    // Page operations on the document of browser 1.
    QVariant getDocumentI();
    QVariant getBodyI();
    QVariant getFormI(int i);
    int anzFormsI();
    QVariant getScriptI(int i);
    bool deaktiviereScript(const QString &src);
    QString getDocumentTextI();
    QString getInnerHTMLI(const QString &atag, const QString &id);
    bool ClickElementByIDI(const QString &atag, const QString &id);
    bool FindeElementI(uint8_t FormNr, const QString &ElementName);
    bool FindeElementByValueI(uint8_t FormNr, const QString &ElementValue);
    bool FindeFormElementI(uint8_t FormNr, const QString &Elementname);
    TSeitenErgebnis SetElementTextI(uint8_t FormNr, const QString &ElementName,
                                    const QString &aText, bool direkt, bool mittest);
    TSeitenErgebnis SetCheckboxI(uint8_t FormNr, const QString &ElementName, bool b, bool direkt,
                                 bool mittest);
    TSeitenErgebnis ClickElementI(uint8_t FormNr, const QString &ElementName, bool mitTest,
                                  bool forceclick);
    void ScrollBy(int dx, int dy);

    // Look-up state.
    QString altstatustext;
    enumWebbrowclick webbrowclick = enumWebbrowclick::WBC_NONE;
    bool istqrzcom = false;
    QString navurl;
    QString AbfrageCall;
    bool ermittleemail = false;

    // Controls, named as their objectName.
    TqvPanel *panelbuttonswebbrowser = nullptr;
    TqvPanel *buttonzeile1 = nullptr;
    TqvPanel *buttonzeile2 = nullptr;
    TqvPanel *panelewebbrowser = nullptr;
    TqvBitBtn *btnwebbrowserabbruch = nullptr;
    TqvBitBtn *BtnWebbrowserSchliessenUnten = nullptr;
    TqvBitBtn *btnwebbrowserzurueck = nullptr;
    TqvBitBtn *btnwebbrowservorwaerts = nullptr;
    TqvBitBtn *btnwebbrowserreset = nullptr;
    TqvBitBtn *btnwebbrowsereinstellungen = nullptr;
    TqvBitBtn *btnwebbrowserfavoriten = nullptr;
    TqvBitBtn *btnwebbrowseredit = nullptr;
    TqvBitBtn *btnwebbrowserextern = nullptr;
    TqvBitBtn *btnWebbrowserObenschliessen = nullptr;
    TqvPanel *panelwebbrowseroben = nullptr;
    TqvPanel *GradientWebbrowserCaption = nullptr;
    QLabel *lCaptionWebbrowser = nullptr;
    QLabel *lwebbrowseraktivieren = nullptr;
    TqvPanel *panelwebbrowseruntergrund = nullptr;
    TqvPanel *paneltrennerlinks = nullptr;
    QStackedWidget *pages = nullptr;
    QComboBox *ewebbrowser = nullptr;
    QWebEngineView *WebBrowser1I_ = nullptr;
    QWebEngineView *WebBrowser2I_ = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    enum Schalter {
        sZurueck,
        sVorwaerts,
        sAbbruch,
        sSchliessenUnten,
        sReset,
        sFavoriten,
        sExtern,
        sEinstellungen,
        sEdit,
        sEWebbrowser,
        sPanelButtons,
        sAnzahl
    };

    void baueButtons();
    void baueTitel();
    void baueSeiten();
    TqvBitBtn *schalter(Schalter s) const;
    QWidget *steuer(Schalter s) const;
    void setzeSichtbar(Schalter s, bool b);
    void setzeEnabled(Schalter s, bool b);
    void ordneButtons();
    void zeile2Anordnen();
    void buttonsResize();
    void titelResize();
    void zurueckClick();
    void vorwaertsClick();
    void abbruchClick();
    void resetClick();
    void schliessenClick();
    QWebEngineView *browserDerSeite() const;
    void neuesFenster();
    void fensterSchliesst();
    void download(QWebEngineDownloadRequest *d);
    // Runs a script in browser 1's page and waits for its answer; false on no browser or
    // time-out. A script that failed inside the page throws EWebbrowSeite.
    bool skript(const QString &js, QVariant &ergebnis);
    bool seitenHtml(QString &html);
    TSeitenErgebnis formSetzen(uint8_t FormNr, const QString &ElementName, const QVariant &wert,
                               bool checked, bool direkt, bool mittest);
    bool formSuche(uint8_t FormNr, const QString &feld, const QString &text);

    std::array<bool, sAnzahl> m_sichtbar{};
    std::array<bool, sAnzahl> m_enabled{};
    std::array<bool, sAnzahl> m_altSichtbar{};
    QList<TqvBitBtn *> m_reihe; // left-aligned buttons of the lower row, from the left
    bool inButtonsresize = false;
    QMenu *m_favoriten = nullptr;
    TWebDBBrowAdapter<TqvWebbrow> m_lookupSeite{*this};
};

// The module's entry function (WebbrowEinstiegName): installs the panel in fabrik.
extern "C" Q_DECL_EXPORT void qdWebbrowEinrichten(TWebbrowFabrik &fabrik);
static_assert(std::is_same_v<decltype(&qdWebbrowEinrichten), TWebbrowEinstieg>);

// Installs the panel as the program's factory (WebbrowFabrik), for programs that link it.
void WebbrowEinrichten();
