#pragma once
// The millimetre rulers beside the designer sheet: ticks scaled to the sheet's zoom, counted
// from the outline's top-left corner, every tenth labelled, and a red cross-hair mark.
#include <QWidget>

namespace qdlabel {

class TQvBlatt;

class TQvLineal : public QWidget
{
public:
    // vertikal: the left ruler; otherwise the one above the sheet.
    TQvLineal(QWidget *parent, bool vertikal);

    // The ruler is shown when v; its mark when Fadenkreuz (created on first need).
    void SetVis(bool v, bool Fadenkreuz);
    // Moves the mark to the pointer at sheet client pixel (x, y).
    void UpdateFaden(int32_t x, int32_t y);
    // Forces the steps to be computed anew at the next paint.
    void Reset();
    bool Vertikal() const { return vertikal_; }

    // The step of ticks at a resolution and zoom: the smallest of 0.01, 0.1, 1, 10 ...
    // millimetres (e) that is at least 3 pixels long (einm pixels).
    static void Schritt(double ppi, double zoomprozent, double &e, double &einm);
    // The caption of a tick at s millimetres ("20", "2,5").
    static QString Beschriftung(double s);

    // Paints the ticks onto p for a ruler of the given client size; f scales tick lengths.
    void Zeichne(QPainter &p, int32_t w, int32_t h, double f);

    double altaktzoomprozent = 0;
    double ex = 0, ey = 0;
    double einmx = 0, einmy = 0;
    QWidget *Faden = nullptr; // owned by the ruler (Qt parent)
    TQvBlatt *Blatt = nullptr;
    // The widget that shows the sheet (its client pixels are the sheet's).
    QWidget *BlattWidget = nullptr;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool vertikal_;
};

} // namespace qdlabel
