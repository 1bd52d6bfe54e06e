#pragma once
// The program's push button: a kind sets caption, glyph, modal result and the default and
// cancel flags from one table; the face is painted here (flat edges, glyph strip or PNG
// images, drop-down menu arrow, deactivated look).
#include "base/Seam.h"
#include "ui/BtnGlyph.h"

#include <QImage>
#include <QPushButton>
#include <cstdint>
#include <memory>

class QMenu;

// Modal results of the button kinds.
inline constexpr int32_t mrNone = 0;
inline constexpr int32_t mrOk = 1;
inline constexpr int32_t mrCancel = 2;
inline constexpr int32_t mrAbort = 3;
inline constexpr int32_t mrRetry = 4;
inline constexpr int32_t mrIgnore = 5;
inline constexpr int32_t mrYes = 6;
inline constexpr int32_t mrNo = 7;
inline constexpr int32_t mrAll = 12;
inline constexpr int32_t mrWeiter = 15;
inline constexpr int32_t mrZurueck = 16;
inline constexpr int32_t mrEdit = 17;

// clang-format off
enum class TqvBitBtnKind : int32_t
{
    bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore,
    bkAll, bkWeiter, bkZurueck, bkEdit, bkUebernahme, bkDruck, bkNeu, bkAendern, bkLoeschen,
    bkZusatz, bkSuche, bkStat, bkGHelp, bkGClose, bkGDruck, bkGNeu, bkGAendern, bkGLoeschen,
    bkGSuche, bkGEinlesen, bkOption, bkGOption, bkGHistory, bkGAuswahlblau, bkGZF, bkGExport,
    bkExport, bkGMoveLR, bkGCopyLR, bkGKopie, bkGAmpelgelb, bkGAmpelrot, bkGAmpelgruen,
    bkGListe, bkGTabelle, bkGStatistik, bkGMatrix, bkGStart, bkGDiagramm, bkGHTML, bkHTML,
    bkGKarte, bkGLabel, bkKSchliessen, bkKZurueck, bkKVorwaerts, bkKAbbruch, bkKReset, bkKFAV,
    bkKOption, bkKEditDown, bkKEditUp, bkGAuswahlblauAlle, bkGAuswahlKeine,
    bkSpeichernAlsDatei, bkExportEMail, bkExportWeb, bkGAuswahlrot, bkGAuswahlrotAlle,
    bkGSpalten, bkGDruckvorschau, bkGExportEMail, bkGSat, bkGReset, bkGZurueck, bkGUhrzeit,
    bkGNotiz, bkGCallbook, bkGLex, bkGSpeichern, bkSpeichern, bkKClose, bkKClose12, bkGF11,
    bkUhrzeit, bkSAT, bkCallbook, bkLabel, bkTabelle, bkF11, bkReset, bkKarte, bkNotiz,
    bkListe, bkGRundeNeu, bkGRundeAendern, bkGRundeAbmelden, bkGRundeAlleabmelden,
    bkGQSLsetzen, bkGweitereFunktionen, bkweitereFunktionen, bkAward, bkGAward, bkGBackup,
    bkGRestore, bkGAutorestore, bkKHilfe, bkKNeu, bkKLoeschen, bkKDatum, bkKUhrzeit,
    bkKSpeichern, bkKUebernahme, bkKAuswahl, bkKDocAuswahl, bkKWeblink, bkGAktivieren,
    bkAktivieren, bkGhaken1blau, bkhaken1blau, bkGhaken1rot, bkhaken1rot, bkGhaken1gruen,
    bkHaken1gruen, bkGhaken3blau, bkhaken3blau, bkGhaken3rot, bkhaken3rot, bkGhaken3gruen,
    bkHaken3gruen, bkGAbgleich, bkAbgleich, bkHome, bkGHome, bkGArchiv, bkArchiv, bkCluster,
    bkUpload, bkGUpload, bkDownload, bkGDownload, bkInfo, bkGInfo, bkKZoom, bkGKarteWelt,
    bkGKarteEU, bkGStatErweitert, bkDNLog, bkGDNLog, bkGHinzufuegen, bkGOK, bkDateiSuchen,
    bkGDateiSuchen, bkOrdnerSuchen, bkGOrdnerSuchen, bkEinlesen, bkKopie, bkkKopie,
    bkkPfeilschwarz, bkGNetzwerk, bkGSlide, bkSlide, bkkSlide, bkGvor, bkVor, bkkVor, bkGzur,
    bkZur, bkkZur, bkGPause, bkPause, bkkPause, bkGStop, bkStop, bkkStop, bkGLupe, bkLupe,
    bkqslvaendern, bkqslvansicht32, bkqslvingruppe32, bkqslvausgruppe32, bkqslvgruppeneu32,
    bkqslvloeschen32, bkqslvneu32, bkqslvslide32, bkLeuchtpunktgrau, bkLeuchtpunktGruen,
    bkLeuchtpunktHellgruen, bkLeuchtpunktRot, bkLeuchtstrichgrau, bkLeuchtstrichGruen,
    bkLeuchtstrichRot, bkLeuchtpunktGelb, bkGEQSLFotobox, bkkLupeRechts, bkkOK,
};
// clang-format on
inline constexpr int32_t qvBitBtnKindAnzahl = 196;

// One row of the kind table.
struct TqvBitBtnKindZeile
{
    const char *name;        // "bkOK"
    const char *bitmap;      // bitmap resource name; empty: none
    const char16_t *caption; // nullptr: no caption string
    int32_t modalResult;
};
const TqvBitBtnKindZeile &qvBitBtnKindZeile(TqvBitBtnKind k);
// The kind's name as written in the table ("bkOK").
QString qvBitBtnKindName(TqvBitBtnKind k);

// The shared glyph strip of a kind (normal and disabled glyph side by side), built on first
// request; empty for a kind without bitmap.
const QImage &KindBitmap(TqvBitBtnKind k);

enum class TButtonStyle : int32_t {
    bsAutoDetect = 0,
    bsWin31 = 1,
    bsNew = 2,
};

class TqvBitBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit TqvBitBtn(QWidget *parent = nullptr);
    ~TqvBitBtn() override;
    // A button with its object name and kind; the caption, when given, is set after the kind.
    static TqvBitBtn *neu(QWidget *parent, const QString &name, TqvBitBtnKind kind);
    static TqvBitBtn *neu(QWidget *parent, const QString &name, TqvBitBtnKind kind,
                          const QString &text);

    // While one lives, forms count as loading: a kind then keeps a caption set before it.
    class FormLaden
    {
    public:
        FormLaden() { ++tiefe(); }
        ~FormLaden() { --tiefe(); }
        FormLaden(const FormLaden &) = delete;
        FormLaden &operator=(const FormLaden &) = delete;
        static bool aktiv() { return tiefe() > 0; }

    private:
        static int &tiefe();
    };

    // A kind other than bkCustom reads bkCustom once a glyph was set by hand.
    TqvBitBtnKind qvKind() const;
    void setQvKind(TqvBitBtnKind kind);
    TqvBitBtnKind qvKindVx5() const { return FqvKindVx5; }
    void setQvKindVx5(TqvBitBtnKind kind) { FqvKindVx5 = kind; }

    int32_t ModalResult() const { return m_modalResult; }
    void setModalResult(int32_t r) { m_modalResult = r; }
    // Escape presses the visible cancel button of a form; Enter its default button.
    bool Cancel() const { return m_cancel; }
    void setCancel(bool c) { m_cancel = c; }
    bool Default() const { return isDefault(); }

    const QImage &Glyph() const { return FGlyph->Glyph(); }
    void setGlyph(const QImage &strip);
    int32_t NumGlyphs() const { return FGlyph->NumGlyphs(); }
    void setNumGlyphs(int32_t n);
    TButtonGlyph &glyphObjekt() { return *FGlyph; }

    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout l);
    int32_t Margin() const { return FMargin; }
    void setMargin(int32_t m);
    int32_t Spacing() const { return FSpacing; }
    void setSpacing(int32_t s);
    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle s);

    QMenu *qvMenue() const { return FqvMenue; }
    void setQvMenue(QMenu *m);
    // Resizes the button once to its caption plus n; the value is not kept.
    void setQvAutoWidth(int32_t n);
    int32_t qvTextWidthGemessen() const { return qvTextWidth; }
    void resetqvtextwidth() { qvTextWidth = 0; }

    bool qvDeaktiviert() const { return FqvDeaktiviert; }
    void setQvDeaktiviert(bool b);
    bool qvnichtTransparent() const { return FqvnTransparent; }
    void setQvnichtTransparent(bool b);
    uint32_t qvnichtTransparentColor() const { return FqvnTransparentColor; }
    void setQvnichtTransparentColor(uint32_t c);
    uint32_t qvnichtTransparentRahmenColor() const { return FqvnTransparentRahmenColor; }
    void setQvnichtTransparentRahmenColor(uint32_t c);
    bool qvnichtFlat() const { return FqvnFlat; }
    void setQvnichtFlat(bool b);
    bool qvFlatround() const { return FqvFlatround; }
    void setQvFlatround(bool b);

    const QImage &ImageNormal() const { return fImageNormal; }
    void setImageNormal(const QImage &img);
    const QImage &ImageDown() const { return FImageDown; }
    void setImageDown(const QImage &img);
    const QImage &ImageOver() const { return fImageOver; }
    void setImageOver(const QImage &img);
    const QImage &ImageDisabled() const { return fImageDisabled; }

    // The image list in place of the glyph strip, and the picture chosen by name.
    TBildListe *Images() const { return m_images; }
    void setImages(TBildListe *liste);
    QString ImageName() const { return m_imageName; }
    void setImageName(const QString &name);
    int32_t ImageIndex = -1;
    int32_t DisabledImageIndex = -1;
    int32_t HotImageIndex = -1;
    int32_t PressedImageIndex = -1;
    int32_t SelectedImageIndex = -1;

    bool IsMouseOver() const { return fMouseOverControl; }
    // The image painting would choose now.
    const QImage &aktuellesBild(bool gedrueckt) const;
    // Layouts never make a button narrower than its glyph and caption side by side.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width that glyph, spacing, caption and margins need; 0 without a caption.
    int32_t noetigeBreite() const { return noetigeBreite(text()); }
    // The same for another caption (a choice button sized for its widest choice).
    int32_t noetigeBreite(QString caption) const;
    // The caption's rectangle of the last painting.
    QRect letzterTextRect() const { return m_textRect; }

    // Public fields other parts write.
    uint32_t zakcolor = 0xAADFFF;
    uint32_t zakcolorRahmen = 0xC0C0C0;
    uint8_t zeigehauptuntergrund_startseiten = 0;
    bool wichtig = false;
    bool unwichtig = false;
    bool unsichtbar = false;
    bool OhnePfeil = false;
    bool qvKeinWordbreak = false;
    bool qvVirtSchrift = false;
    bool qvFlatBeiMouseover = false;
    // A picture button framed at rest like a button with a caption.
    bool mitRahmen = false;

    // Runs the button's click: help, close, the menu, or the plain click.
    void Click();
    bool hatOnClick() const;
    // Shown as the default button: framed one pixel in.
    bool IsFocused() const;

    // Opens the application's help at a context number.
    static qdbase::Seam<void(int32_t)> HilfeOeffnen;

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void beiKlick();
    void MakeFadedCopy();
    void rahmenSchritt(QPainter &p, const QRect &r, bool gedrueckt);
    void PaintArrow(QPainter &p, const QRect &r, bool hot, bool split);
    TButtonState zustand(bool gedrueckt) const;

    std::unique_ptr<TButtonGlyph> FGlyph;
    TButtonStyle FStyle = TButtonStyle::bsAutoDetect;
    TButtonState FButtonState = TButtonState::bsUp;
    TqvBitBtnKind FqvKind = TqvBitBtnKind::bkCustom;
    TqvBitBtnKind FqvKindVx5 = TqvBitBtnKind::bkCustom;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int32_t FSpacing = 4;
    int32_t FMargin = -1;
    bool FModifiedGlyph = false;
    bool MMouse = false;
    QMenu *FqvMenue = nullptr;
    bool qvMouseDownInMenue = false;
    bool qvwardown = false;
    int32_t qvTextWidth = 0;
    bool FqvDeaktiviert = false;
    bool FqvnTransparent = false;
    uint32_t FqvnTransparentRahmenColor = 0;
    uint32_t FqvnTransparentColor = 0;
    bool FqvnFlat = false;
    bool FqvFlatround = false;
    QImage FImageDown, fImageNormal, fImageDisabled, fImageOver;
    QRect m_textRect;
    bool fMouseOverControl = false;
    bool inclick = false;
    int32_t m_modalResult = 0;
    bool m_cancel = false;
    TBildListe *m_images = nullptr;
    QString m_imageName;
};
