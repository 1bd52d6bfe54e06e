#pragma once
// The form of the symbol library: a tree of groups and symbols on the left and, per group, a
// box of preview cells in which every symbol of the group is drawn reduced and centred.
#include "ui/qvForm.h"
#include "label/elements/GetSBox.h"

#include <QImage>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TqvBitBtn;

namespace qdlabel {

class TQvSymbol;
class TLabelSymbolEingCtrl;

// The size a symbol of w by h mm takes in a cell of zelle mm: 80 % of the cell along its
// longer side, the other side in proportion; faktor scales its line widths. A symbol with no
// extent at all counts as 1 by 1 mm.
struct TSymbolVorschauMass
{
    double Breite = 0;
    double Hoehe = 0;
    double Faktor = 0;
};
TSymbolVorschauMass SymbolVorschauMass(double w, double h, double zelle);

// Columns of a preview box: about one per 60 units (96 dpi) of its width, at least one.
int SymbolVorschauSpalten(int breiteEinheiten);

// One preview cell: a symbol centred in a square, a rotation mark for a symbol that may be
// turned, a single border when it is the selected one.
class TLabelSymbolZelle : public QWidget
{
    Q_OBJECT
public:
    explicit TLabelSymbolZelle(QWidget *parent);
    ~TLabelSymbolZelle() override;

    std::unique_ptr<TQvSymbol> Symbol;
    QImage Drehmarke; // null: none shown
    bool Rahmen = false;
    QColor Farbe = Qt::white;
    std::function<void(TLabelSymbolZelle *)> OnMouseDown;

    void setRahmen(bool r);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
};

// The preview box of one group. It lends its converters to the symbols of its cells, whose
// pixel coordinates are those of their cell.
class TLabelSymbolBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit TLabelSymbolBox(QWidget *parent);
    ~TLabelSymbolBox() override;

    // The width the cells have to share (frame and scroll bar taken off).
    int ClientBreite() const;
    // The cells in creation order.
    const std::vector<TLabelSymbolZelle *> &Zellen() const { return zellen_; }
    TLabelSymbolZelle *NeueZelle();
    // Makes the scrolled area cover every cell.
    void PasseFlaecheAn();

    TGetSymbolBox Container;

private:
    QWidget *flaeche_ = nullptr;
    std::vector<TLabelSymbolZelle *> zellen_;
};

class TLabelSymbolEingFormVX4 : public TqvForm
{
    Q_OBJECT
public:
    TLabelSymbolEingFormVX4(QWidget *aowner, TLabelSymbolEingCtrl *Ctrl, bool edit, bool gross);
    ~TLabelSymbolEingFormVX4() override;

    TqvForm *GetSkalForm() override;
    // Loads tree and previews from the table.
    void UpdateLabels();
    // Selects the symbol's tree node; nothing when g or n is empty or the node is missing.
    void SetMarke(const QString &g, const QString &n);
    void AddVorschausymbol(int grindex, const QString &agruppe, const QString &aname);
    void AddVorschausymbolPrim(TLabelSymbolZelle *tp, TLabelSymbolBox *V, const QString &agruppe,
                               const QString &aname);
    void SymboleChange();
    void SymbolMouseDown(TLabelSymbolZelle *zelle);
    // "Übernehmen": closes with 1 when the selection is in the table, else stays open.
    void btnendevx3Click();
    // Lays the cells of every box out again in rows of the visible box's width.
    void FormResize();

    // The group box of a group (cut to 10 characters); none when there is none.
    TLabelSymbolBox *BoxVon(const QString &gruppe) const;

    QString aktgruppe;
    QString aktname;
    bool labelupdate = false;
    TLabelSymbolEingCtrl *Ctrl = nullptr;
    QImage BitmapDrehung;
    bool edit = false;
    bool gross = false;
    int Aktvorschauindex = 0;
    // One box per group, in the order of the groups; every group gets one.
    std::vector<TLabelSymbolBox *> VorschauGruppe;
    QString UebSymbol;

    QTreeWidget *Symbole = nullptr;
    TLabelSymbolBox *Vorschau = nullptr;
    TqvBitBtn *btnUebernehmenvx4 = nullptr;
    TqvBitBtn *btnabbruchvx4 = nullptr;
    TqvBitBtn *btnUmbenennen = nullptr;
    TqvBitBtn *btnLoeschen = nullptr;
    QWidget *pTitel = nullptr;
    QLabel *lTitel1 = nullptr;
    QLabel *lTitel2 = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void FormShow() override;

private:
    void zeigeBoxen(const QString &gruppe);
    void markiereZelle(TLabelSymbolBox *box, const QString &g, const QString &n);
    void baueFormular();

    QWidget *vorschauFlaeche_ = nullptr;
};

} // namespace qdlabel
