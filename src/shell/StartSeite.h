#pragma once
// The start page of the main window: four tiles with their captions, laid out in proportion to
// the size of the background panel.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;

// The nine captions of the start page, in this order.
enum class enumStartCaption : int {
    Erstellen1,
    Erstellen2,
    Bearbeiten1,
    Bearbeiten2,
    Drucken1,
    Drucken2,
    Zusatz1,
    Zusatz2,
    Zusatz3
};
constexpr int kStartCaptions = 9;
QString startCaptionText(enumStartCaption c);

// The four tile pictures.
enum class enumStartBild : int { Erstellen, Bearbeiten, Drucken, Zusatz };
constexpr int kStartBilder = 4;

struct TStartSeitenLayout
{
    double f = 1;
    QRect herstellerLogo;
    QRect produktLogo;
    std::array<QRect, kStartBilder> bild;
    std::array<QRect, kStartCaptions> caption; // size as measured at the font height
    std::array<int, kStartCaptions> schrift{}; // font cell height (ascent + descent), pixels
};

// Measures a caption's text at a font cell height in pixels.
using StartCaptionMass = std::function<QSize(enumStartCaption, int schrifthoehe)>;

// Makes the pictures of the start page and the tool bars available.
void initStartseiteRessourcen();

// A tile picture of the program's resources at a size; the grey variant is its light grey
// image. The picture keeps its lower part free for the captions written over it.
QImage startBild(enumStartBild b, const QSize &groesse, bool grau);
// The light grey variant of a tile picture.
QImage startBildGrau(const QImage &farbig);

// Rounds to the nearest integer, halves to the even neighbour.
int rundeGerade(double x);

// The start page for a background panel of w x h pixels.
TStartSeitenLayout berechneStartLayout(int w, int h, const StartCaptionMass &mass);

class QWindow;

class TStartSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TStartSeite(QWidget *parent = nullptr);

    QLabel *caption(enumStartCaption c) const { return m_captions[int(c)]; }
    // Lays the page out for its current size; in a maximised window that the window system
    // has not shown yet, when the window first shows (it is sized once more before that).
    void AnpassungStartBildschirm();
    const TStartSeitenLayout &layoutDaten() const { return m_layout; }
    // With a current label the edit and print tiles darken on hover.
    void setMitLabel(bool b);
    // The dimmed look while a child screen runs: grey background and grey tile pictures.
    void setGrau(bool b);
    bool grau() const { return m_grau; }

signals:
    void erstellen();
    void bearbeiten();
    void drucken();
    // Mouse-down on an extra-functions caption, at the screen position.
    void zusatz(QPoint global);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // A tile's picture acts like its captions.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void faerbeCaptions();
    // The tile whose picture lies under p, or -1.
    int bildBei(QPoint p) const;
    bool wartetAufAnzeige();
    // Tile picture i at the current layout, coloured or grey as the page is; made on first use.
    const QImage &kachelBild(int i);
    std::array<QLabel *, kStartCaptions> m_captions{};
    TStartSeitenLayout m_layout;
    bool m_mitLabel = false;
    bool m_grau = false;
    QPointer<QWindow> m_wartetAuf;
    // Pictures at the size of the last paint, coloured and (when dimmed) grey.
    std::array<QImage, kStartBilder> m_bilder;
    std::array<QImage, kStartBilder> m_bilderGrau;
};
