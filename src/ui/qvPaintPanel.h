#pragma once
// The painted panel, which lets the pattern painter draw its background, and the small
// painted button that shows one glyph of an icon font or one picture.
#include "base/LayoutTypen.h"
#include "base/Seam.h"
#include "ui/qvRandPanel.h"

#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;

namespace qdui {
// Whether a font of that family is installed.
qdbase::Seam<bool(const QString &familie)> &SchriftVorhanden();
// The right-hand pane's picture of that name; a null pixmap when there is none.
qdbase::Seam<QPixmap(const QString &name)> &RechtsBild();
inline const QString kSchriftAssets = QStringLiteral("Segoe MDL2 Assets");
inline const QString kSchriftSymbol = QStringLiteral("Segoe UI Symbol");
} // namespace qdui

// A control that handles the keys its painted panel passes back to it (the painted
// control grid).
class TChildKeyZiel
{
public:
    virtual ~TChildKeyZiel() = default;
    virtual void CMChildKey(QWidget *sender, int key) = 0;
};

class TqvPaintPanel : public TqvRandPanel
{
    Q_OBJECT
public:
    explicit TqvPaintPanel(QWidget *parent = nullptr);

    std::function<void()> OnPaint;
    TNotifyEvent OnZeichneNeu;
    enumThemaMusterID ThemaMusterID = eThemaMusterIDKeins;
    bool forcewechsel = false;
    enumFarbNr ListItemAktivFarbNr = eFarbNrNone;
    bool ListItemAktivFarbNrKeinSchalter = false;
    bool RundungOhneRahmen = false;

    enumPaintPanelMuster Muster() const { return m_muster; }
    void SetMuster(enumPaintPanelMuster m);
    void SetMusterPrim(enumPaintPanelMuster m) { m_muster = m; }
    bool DoubleBuffered() const { return m_doubleBuffered; }

    void ZeichneNeu();
    void SetListItemAktivFarbe(enumFarbNr farbNr, bool keinschalter);
    // Only the modern layout switches theme ids; it is off here.
    void SetThemaMusterID(enumThemaMusterID id, bool mitPaint);

    // A key pressed in a control below the panel (and no nearer painted panel): traced, and
    // handed back to the sender when it handles child keys itself.
    void CMChildKey(QWidget *sender, int key);

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void beobachte(QObject *o);
    enumPaintPanelMuster m_muster = ePaintPNone;
    bool m_doubleBuffered = false;
};

class TqvVirtButton : public TqvPaintPanel
{
    Q_OBJECT
public:
    explicit TqvVirtButton(QWidget *parent = nullptr);

    void SetImageName(const QString &s, double skalfaktor);
    void SetCaption(char16_t cAssetc, char16_t cSymbol);
    void SetOnClick(TNotifyEvent e);
    void SetOnMouseEnter(TNotifyEvent e);
    void SetOnMouseLeave(TNotifyEvent e);
    void SetHint(const QString &s);

    char16_t Assets() const { return m_cAssets; }
    char16_t Symbol() const { return m_csymbol; }
    const QString &IName() const { return m_iname; }
    const QString &ImgName() const { return m_imgname; }
    QSize BildGroesse() const { return m_bildGroesse; }
    // The picture name for the current font colour and scheme.
    QString BildName() const;
    QLabel *Lbl() const { return m_lbl; }
    QLabel *VImg() const { return m_vimg; }
    // Font colour of the glyph or picture ($BBGGRR).
    uint32_t SchriftFarbe = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void Vorbereiten();
    void EreignisseAnwenden();

    QLabel *m_vimg = nullptr;
    QLabel *m_lbl = nullptr;
    char16_t m_cAssets = 0;
    char16_t m_csymbol = 0;
    QString m_iname;
    QString m_imgname;
    QSize m_bildGroesse;
    TNotifyEvent m_onClick;
};
