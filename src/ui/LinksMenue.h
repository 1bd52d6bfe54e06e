#pragma once
// The column of choices at the left of an entry form: tree rows for the ordinary entries,
// painted panels stacked at the bottom for the entries marked so.
#include "base/LayoutTypen.h"
#include "ui/qvPaintPanel.h"

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <functional>

class QTreeWidgetItem;
class TqvForm;
class TqvPaintScrollBox;
class TqvPaintTreeview;

// A picture chosen by name from an image collection; a click runs OnClick.
class TLinksBild : public QLabel
{
public:
    explicit TLinksBild(QWidget *parent = nullptr);
    QString ImageName;
    QSize BildGroesse;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

struct TSchalterLinks
{
    TqvPaintPanel *p = nullptr;     // bottom entries only
    TLinksBild *imglinks = nullptr; // bottom entries with a picture
    TLinksBild *imgpfeil = nullptr; // bottom entries with an arrow
    QLabel *l = nullptr;
    TqvPanel *sh = nullptr; // icon column of bottom main entries; no colour: clear
    QString caption;
    QString anzeigecaption;
    QString hint;
    QString imagenamelinks;
    bool haupt = false;
    bool aktuell = false;
    bool mouseover = false;
    bool gesperrt = false;
    bool nvisible = false;
    bool mitPfeil = false;
    bool Unten = false;
    int32_t AuswahlIndex = 0;
};

// An image collection: the picture of that name, a null pixmap when it has none.
using TBildSammlung = std::function<QPixmap(const QString &name)>;

class TqvLinksMenue : public TqvPaintPanel
{
    Q_OBJECT
public:
    explicit TqvLinksMenue(QWidget *parent = nullptr);

    QVector<TSchalterLinks> arr;
    bool HGTransparent = false;
    bool Klein = false;
    enumFarbNr eFarbNr = eFarbNrNone;
    std::function<void(QObject *)> OnAuswahl;
    TqvPaintTreeview *tv = nullptr;
    TBildSammlung imagecollectionlinks;
    TqvPaintScrollBox *sb = nullptr;
    bool tv_erstellt = false;
    int32_t AuswahlNr_ = 0;

    void Add(int32_t auswahlindex, bool haupt, const QString &caption, bool mitPfeil = false,
             const QString &imgname = QString(), bool unten = false);
    void InitLayout(TBildSammlung bilder, enumFarbNr farbNr, bool hgTransparent, bool klein,
                    std::function<void(QObject *)> onAuswahl);
    void ReinitLayout();
    void Leere();
    void setAktuell_(int32_t AuswahlIndex);
    TqvPaintPanel *GetPanel_(int32_t AuswahlIndex) const;
    QString GetCaption_(int32_t AuswahlIndex, bool anzeige) const;
    void SetCaption_(int32_t AuswahlIndex, const QString &s, const QString &sanzeige);
    int32_t FindeCaption_(const QString &s) const;
    void SetHint(int32_t Nr, const QString &s);
    bool IsVisible(int32_t Nr) const;
    void DoResize();

    // The stored form of a caption: the bold part if any, no colons, "&&" as "&".
    static QString BereinigeCaption(const QString &caption);
    // The menu's width. wert2screen converts design units of the owning form; skalBreite is
    // the width of its scaling form, hauptBreite that of the program's scaled main form.
    static int32_t Breite(bool klein, int32_t skalBreite, int32_t hauptBreite,
                          const std::function<int32_t(int32_t)> &wert2screen);
    // The caption font size: the layout's size converted, times 1.4 on a main form higher
    // than 1100 converted units.
    // groesse and grenze are converted already.
    static int32_t SchriftGroesse(int32_t groesse, int32_t grenze, int32_t hauptHoehe);
    int32_t SchriftGroesse() const;
    // The picture name for a text colour: "_weiss"/"_dgrau" after "pfeil_nav_links",
    // "-weiss"/"-dgrau" after any other name.
    static QString BildName(const QString &bild, uint32_t textfarbe);
    // The arrow of a group: "pfeil_nav_oben_…" while open, "pfeil_nav_unten_…" while shut.
    static QString PfeilName(bool offen, uint32_t textfarbe);
    // The entry's picture from the right-hand pane for "pfeil_nav_links", else from the
    // menu's collection.
    QPixmap Bild(const QString &bild, uint32_t textfarbe) const;

    // What the row colours depend on (TColor values).
    struct FarbQuellen
    {
        uint32_t EingCaptionPanelColor = 0;
        uint32_t QSL0 = 0, QSL1 = 0; // first two colours of ColorQSL
        uint32_t Hintergrund = 0xFFFFFF;
        uint32_t MenueColor = 0; // the menu's own colour
        int32_t Farbschema = 0;
        enumFarbNr FarbNr = eFarbNrNone;
        bool HGTransparent = false;
    };
    // Colour of a row (icon: its icon column) by hover and selection.
    static uint32_t Farbe(bool icon, bool hover, bool selected, const FarbQuellen &q);
    uint32_t C(bool icon, bool hover, bool selected) const;
    uint32_t Color = 0xFFFFFF; // the menu's colour
    int32_t wertPublic(int32_t v) const { return wert(v, false); }

    // Refreshes the colours, pattern, font and pictures of a bottom entry.
    void AktualisiereUnten(int32_t i);
    // A click on a group's arrow: opens or shuts the entries after it.
    void PfeilKlick(int32_t i);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Places the scroll box and the visible bottom panels with their margins.
    void anordnen();
    TqvForm *form() const;
    int32_t wert(int32_t v, bool hoehe) const;
    int32_t index(int32_t AuswahlIndex) const;
    void fuelleBaum();
    void auswahlGeaendert();
    void erstelleUnten(int32_t i);
};
