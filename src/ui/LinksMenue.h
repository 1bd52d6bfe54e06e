#pragma once
// The column of choices at the left of an entry form: tree rows for the ordinary entries,
// painted panels stacked at the bottom for the entries marked so.
#include "ui/LayoutTypen.h"
#include "ui/qvPanel.h"

#include <QString>
#include <QVector>
#include <functional>

class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TqvForm;

struct TSchalterLinks
{
    TqvPanel *p = nullptr; // bottom entries only
    QLabel *l = nullptr;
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

class TqvLinksMenue : public TqvPanel
{
    Q_OBJECT
public:
    explicit TqvLinksMenue(QWidget *parent = nullptr);

    QVector<TSchalterLinks> arr;
    bool HGTransparent = false;
    bool Klein = false;
    enumFarbNr eFarbNr = eFarbNrNone;
    std::function<void(QObject *)> OnAuswahl;
    QTreeWidget *tv = nullptr;
    QScrollArea *sb = nullptr;
    bool tv_erstellt = false;
    int32_t AuswahlNr_ = 0;

    void Add(int32_t auswahlindex, bool haupt, const QString &caption, bool mitPfeil = false,
             const QString &imgname = QString(), bool unten = false);
    void InitLayout(enumFarbNr farbNr, bool hgTransparent, bool klein,
                    std::function<void(QObject *)> onAuswahl);
    void ReinitLayout();
    void Leere();
    void setAktuell_(int32_t AuswahlIndex);
    TqvPanel *GetPanel_(int32_t AuswahlIndex) const;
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

private:
    TqvForm *form() const;
    int32_t wert(int32_t v, bool hoehe) const;
    int32_t index(int32_t AuswahlIndex) const;
    void fuelleBaum();
    void auswahlGeaendert();
};
