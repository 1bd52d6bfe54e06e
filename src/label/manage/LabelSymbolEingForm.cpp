/*
 * Builds the library dialog, fills it from the controller's list and turns clicks into a checked
 * selection. UpdateLabels creates one tree node and one preview box per group and one cell per
 * symbol, each cell owning a symbol loaded through the controller and scaled to fit. Tree
 * selection and cell clicks both end in aktgruppe and aktname, which btnendevx3Click checks
 * against the table before it publishes the key and closes. labelupdate blocks the tree's change
 * signal while the tree is rebuilt, and Aktvorschauindex carries the position of the next cell
 * within its group.
 */
#include "label/manage/LabelSymbolEingForm.h"

#include "ui/FortschrittWin.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbSymbol.h"
#include "label/manage/LabelFormTeile.h"
#include "label/manage/LabelSymbolEingCtrl.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdsymbolform {

// Cell colour in the night scheme of the newer layout.
constexpr uint32_t kZelleNacht = 41383799;
constexpr int kEinheitenJeSpalte = 60;
constexpr double kAnteil = 0.8;
// Distance of the mark's left edge from the cell's right edge: the 10 pixel image leaves 2 pixels
// free, the same as above it.
constexpr int kDrehmarkeRand = 12;

QString uebersetzt(const QString &s)
{
    return oLabelFkt ? oLabelFkt->UebersetzeSymbole(s) : s;
}

// The area right of the tree: every preview box lies on all of it, one shown at a time.
class VorschauFlaeche : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // No layout manages the boxes, so they are stretched here by hand. Only direct children are
    // searched, since the boxes lie directly on this area.
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        for (auto *b : findChildren<qdlabel::TLabelSymbolBox *>(Qt::FindDirectChildrenOnly))
            b->setGeometry(rect());
    }
};

// The rotation mark: a small circular arrow.
QImage drehmarke()
{
    QImage bild(10, 10, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill the mark would show random ones around
    // the arrow.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.4));
    // Angles count in sixteenths of a degree, counterclockwise from three o'clock. The arc starts
    // at 60 degrees and runs 270, leaving a gap from 330 to 60 degrees; the arrowhead sits at the
    // starting end.
    p.drawArc(QRectF(1.5, 1.5, 7, 7), 60 * 16, 270 * 16);
    QPainterPath spitze;
    spitze.moveTo(6.5, 0.2);
    spitze.lineTo(9.8, 2.6);
    spitze.lineTo(6.2, 4.4);
    spitze.closeSubpath();
    p.fillPath(spitze, QColor(0x20, 0x40, 0xA0));
    return bild;
}

} // namespace qdsymbolform

namespace qdlabel {

// The longer side gets 80 % of the cell and sets the factor for both. For 40 by 20 mm in a 10 mm
// cell, b is 8: width 8, height 4, factor 0.2. For 20 by 40 mm the sides swap and the factor is
// the same.
TSymbolVorschauMass SymbolVorschauMass(double w, double h, double zelle)
{
    // Only a symbol without any extent needs this, as it would divide 0 by 0 below. A plain
    // horizontal or vertical line has one side of 0 and passes, because the division is by the
    // longer side.
    if (w == 0 && h == 0)
        w = h = 1;
    const double b = zelle * qdsymbolform::kAnteil;
    TSymbolVorschauMass m;
    if (w > h) {
        m.Breite = b;
        m.Hoehe = b * h / w;
        m.Faktor = b / w;
    } else {
        m.Hoehe = b;
        m.Breite = b * w / h;
        m.Faktor = b / h;
    }
    return m;
}

int SymbolVorschauSpalten(int breiteEinheiten)
{
    // Rounds to the nearest count: 260 units give 4.33 and so 4 columns, 290 give 4.83 and so 5.
    // Very narrow widths round to 0 and are lifted to 1, because the caller divides by the result.
    const int n = int(std::nearbyint(double(breiteEinheiten) / qdsymbolform::kEinheitenJeSpalte));
    return std::max(1, n);
}

// ---------------------------------------------------------------- cell

TLabelSymbolZelle::TLabelSymbolZelle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SymbolZelle"));
}

TLabelSymbolZelle::~TLabelSymbolZelle() = default;

void TLabelSymbolZelle::setRahmen(bool r)
{
    // Callers set the frame on all cells of a box in a loop; only cells whose state changes are
    // repainted.
    if (Rahmen == r)
        return;
    Rahmen = r;
    update();
}

void TLabelSymbolZelle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The order is the stacking order: background, symbol, rotation mark, and the frame last so
    // that nothing covers it.
    p.fillRect(rect(), Farbe);
    if (Symbol)
        Symbol->Paint(p);
    if (!Drehmarke.isNull())
        p.drawImage(width() - qdsymbolform::kDrehmarkeRand, 2, Drehmarke);
    if (Rahmen) {
        p.setPen(QPen(Qt::black, 1));
        // The symbol was drawn with the same painter and may have left a brush set; drawRect would
        // then fill the cell over it.
        p.setBrush(Qt::NoBrush);
        // A 1 pixel pen draws the right and bottom edges one pixel beyond the rectangle. Shrinking
        // it by one keeps them inside the cell: in a 50 pixel cell the lines lie at 0 and 49.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TLabelSymbolZelle::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown(this);
    else
        QWidget::mousePressEvent(e);
}

// ---------------------------------------------------------------- box

TLabelSymbolBox::TLabelSymbolBox(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("SymbolBox"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scrolled area keeps the size PasseFlaecheAn gives it; a resizable one would be fitted to
    // the viewport instead.
    setWidgetResizable(false);
    flaeche_ = new QWidget;
    flaeche_->setObjectName(QStringLiteral("SymbolFlaeche"));
    flaeche_->resize(0, 0);
    setWidget(flaeche_);
    Container.PixelsPerInch = logicalDpiX() > 0 ? logicalDpiX() : 96;
}

// Members are destroyed before the base class deletes its child widgets. Left to that order, the
// cells' symbols would outlive the Container they were built on. takeWidget hands the area over to
// the caller, hence the delete, which takes the cells with it.
TLabelSymbolBox::~TLabelSymbolBox()
{
    // The cells' symbols use Container: they go first.
    delete takeWidget();
}

int TLabelSymbolBox::ClientBreite() const
{
    // The scroll bar's width is taken off whether or not the bar is showing, so the rows do not
    // change when it appears. With a width of 600, a frame of 1 and a bar of 16, 582 remain.
    const int balken = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(1, width() - 2 * frameWidth() - balken);
}

TLabelSymbolZelle *TLabelSymbolBox::NeueZelle()
{
    // The cell belongs to flaeche_ as its parent; zellen_ only refers to it and keeps the creation
    // order for FormResize.
    auto *z = new TLabelSymbolZelle(flaeche_);
    zellen_.push_back(z);
    return z;
}

void TLabelSymbolBox::PasseFlaecheAn()
{
    // The area reaches to the rightmost and lowest cell edge; without cells it shrinks to 0 by 0.
    // Call it after cells were added or moved, else the scroll range is stale.
    int r = 0, u = 0;
    for (const TLabelSymbolZelle *z : zellen_) {
        r = std::max(r, z->x() + z->width());
        u = std::max(u, z->y() + z->height());
    }
    flaeche_->resize(r, u);
}

// ---------------------------------------------------------------- form

TLabelSymbolEingFormVX4::TLabelSymbolEingFormVX4(QWidget *aowner, TLabelSymbolEingCtrl *Ctrl_,
                                                 bool edit_, bool gross_)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Ctrl(Ctrl_), edit(edit_), gross(gross_)
{
    // This already loads all symbols through Ctrl, which therefore has to be usable here. The
    // controller's own pointer to the form is not set until this constructor has returned, so
    // nothing called from here may go through it.
    baueFormular();
    pTitel->hide();
    if (edit) {
        setWindowTitle(Sprachtext(QStringLiteral("Symbolbibliothek")));
        alsSchliessen(btnabbruchvx4, btnUebernehmenvx4, mrCancel, true);
    }
}

TLabelSymbolEingFormVX4::~TLabelSymbolEingFormVX4()
{
    // SymboleChange returns at once from here on, whatever the tree still signals during teardown.
    labelupdate = false;
    // The boxes' cells hold symbols that call back into the form.
    for (TLabelSymbolBox *b : VorschauGruppe)
        delete b;
    // Deleting a box also removes it from its parent widget, so it is not deleted twice. Vorschau
    // is not in this list and goes with its parent.
    VorschauGruppe.clear();
}

TqvForm *TLabelSymbolEingFormVX4::GetSkalForm()
{
    // A parent that is itself a TqvForm is returned; with another kind of parent, or none, the
    // form returns itself.
    if (auto *f = qobject_cast<TqvForm *>(parentWidget()))
        return f;
    return this;
}

void TLabelSymbolEingFormVX4::baueFormular()
{
    using namespace qdsymbolform;
    setObjectName(QStringLiteral("LabelSymbolEingFormVX4"));
    setWindowTitle(Sprachtext(QStringLiteral("Auswahl Symbol")));
    Scaled = oWinskal().Skal10(this, false);
    const auto s = [this](int v) { return Wert2ScreenX(v, false, eFontFaktorUndef); };
    if (oSetups) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window,
                     ToGrafik::ZuQColor(oSetups->getLayout()->HGColorEingFenster_gc));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    // Must be set before UpdateLabels runs below, because each cell takes its copy of the mark
    // while it is filled.
    BitmapDrehung = drehmarke();

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(s(8), s(8), s(8), s(8));

    pTitel = new QWidget(this);
    pTitel->setObjectName(QStringLiteral("pTitel"));
    auto *titel = new QVBoxLayout(pTitel);
    lTitel1 = new QLabel(Sprachtext(QStringLiteral("Symbolbibliotek")), pTitel);
    lTitel1->setObjectName(QStringLiteral("lTitel1"));
    lTitel2 = new QLabel(Sprachtext(QStringLiteral("Symbol auswählen")), pTitel);
    lTitel2->setObjectName(QStringLiteral("lTitel2"));
    titel->addWidget(lTitel1);
    titel->addWidget(lTitel2);
    haupt->addWidget(pTitel);

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte, 1);
    Symbole = baumOhneKopf(this, "Symbole");
    Symbole->setSortingEnabled(true);
    Symbole->sortByColumn(0, Qt::AscendingOrder);
    Symbole->setProperty("HelpContext", 100070001);
    Symbole->setFixedWidth(s(260));
    mitte->addWidget(Symbole);
    vorschauFlaeche_ = new VorschauFlaeche(this);
    vorschauFlaeche_->setObjectName(QStringLiteral("VorschauFlaeche"));
    mitte->addWidget(vorschauFlaeche_, 1);
    Vorschau = new TLabelSymbolBox(vorschauFlaeche_);
    Vorschau->setObjectName(QStringLiteral("Vorschau"));
    Vorschau->setProperty("HelpContext", 100070002);

    auto *unten = new QHBoxLayout;
    haupt->addLayout(unten);
    btnUmbenennen = qdlabel::bitKnopf(this, "btnUmbenennen", TqvBitBtnKind::bkAendern,
                                      Sprachtext(QStringLiteral("Umbenennen")));
    btnLoeschen = qdlabel::bitKnopf(this, "btnLoeschen", TqvBitBtnKind::bkLoeschen,
                                    Sprachtext(QStringLiteral("Löschen")));
    // Renaming and deleting are not offered.
    btnUmbenennen->hide();
    btnLoeschen->hide();
    unten->addWidget(btnUmbenennen);
    unten->addWidget(btnLoeschen);
    unten->addStretch(1);
    btnUebernehmenvx4 = qdlabel::bitKnopf(this, "btnUebernehmenvx4", TqvBitBtnKind::bkUebernahme,
                                          Sprachtext(QStringLiteral("Übernehmen")));
    // The form decides whether it closes.
    btnUebernehmenvx4->setModalResult(mrNone);
    // Stays off until SymboleChange has found a selected symbol in the table.
    btnUebernehmenvx4->setEnabled(false);
    btnabbruchvx4 = qdlabel::bitKnopf(this, "btnabbruchvx4", TqvBitBtnKind::bkCancel,
                                      Sprachtext(QStringLiteral("Abbrechen")));
    btnabbruchvx4->setModalResult(mrCancel);
    for (TqvBitBtn *b : {btnUebernehmenvx4, btnabbruchvx4}) {
        b->setMinimumSize(s(130), s(35));
        unten->addWidget(b);
    }

    connect(btnUebernehmenvx4, &QAbstractButton::clicked, this, [this] { btnendevx3Click(); });
    connect(Symbole, &QTreeWidget::currentItemChanged, this, [this] { SymboleChange(); });
    connect(Symbole, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only symbol nodes have a parent, so a double click on a group merely opens or closes it.
        // In edit mode there is nothing to pick.
        if (!edit && item && item->parent())
            btnendevx3Click();
    });

    resize(s(988), s(538));
    // The boxes need their width before the cells are placed.
    haupt->activate();
    // A hidden widget gets its resize event only when it is shown, so the box is sized by hand
    // here. UpdateLabels likewise takes the area's size directly for the boxes it makes.
    Vorschau->setGeometry(vorschauFlaeche_->rect());
    labelupdate = true;
    UpdateLabels();
    oLayoutBasis().FormLayout(this, false);
}

// Rebuilds everything from the controller's list: old nodes, boxes and selection go first, then
// each G line opens a node and a box, and each N line adds a leaf and a cell to the group opened
// last. Afterwards no symbol is selected.
void TLabelSymbolEingFormVX4::UpdateLabels()
{
    auto fortschritt = TFortschrittWinCtrl::Init(
        nullptr, Sprachtext(QStringLiteral("Lade Symbole...")), QString(), 0, false, false, false);
    if (fortschritt)
        fortschritt->Execute();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // Clearing and filling the tree can change its current item; the flag keeps SymboleChange from
    // acting on a half-built tree.
    labelupdate = false;
    Symbole->clear();
    for (TLabelSymbolBox *b : VorschauGruppe)
        delete b;
    VorschauGruppe.clear();
    // The old selection refers to nodes and cells that no longer exist, so it is dropped and the
    // button goes off with it.
    aktgruppe.clear();
    aktname.clear();
    btnUebernehmenvx4->setEnabled(false);

    QStringList ts;
    if (Ctrl)
        Ctrl->ErstelleListe(ts);
    bool abbruch = false;
    if (fortschritt)
        fortschritt->UpdateAnzeige(QString(), 0, abbruch, int32_t(ts.size()));
    // The tree sorts once it is filled; the cells keep the table's order.
    Symbole->setSortingEnabled(false);
    QTreeWidgetItem *gruppeKnoten = nullptr;
    QString gruppe;
    for (int j = 0; j < ts.size(); ++j) {
        const QString &zeile = ts[j];
        if (fortschritt)
            fortschritt->UpdateAnzeige(zeile, j, abbruch, 0);
        // Only the first semicolon separates, so a name may contain further ones: "N;Pfeil; links"
        // gives the kind N and the name "Pfeil; links".
        const int trenner = int(zeile.indexOf(QLatin1Char(';')));
        const QString art = zeile.left(trenner).trimmed();
        // Also takes off the blanks with which the controller fills the names, so that names
        // compare equal later.
        const QString text = zeile.mid(trenner + 1).trimmed();
        if (art == QLatin1String("G")) {
            gruppeKnoten = new QTreeWidgetItem(Symbole, QStringList{text});
            gruppe = text;
            auto *box = new TLabelSymbolBox(vorschauFlaeche_);
            box->setGeometry(vorschauFlaeche_->rect());
            box->hide();
            // Stored cut to the key length; BoxVon and zeigeBoxen cut their argument the same way
            // before they compare.
            box->Container.SetGruppe(text.left(kSymbolGruppeLaenge));
            VorschauGruppe.push_back(box);
            // Positions count from 0 in every group, since AddVorschausymbol derives row and
            // column from this index.
            Aktvorschauindex = 0;
        } else if (gruppeKnoten) {
            new QTreeWidgetItem(gruppeKnoten, QStringList{text});
            // The current group's box is the one added last, hence the index of the last element.
            AddVorschausymbol(int(VorschauGruppe.size()) - 1, gruppe, text);
        }
    }
    Symbole->setSortingEnabled(true);
    Symbole->sortByColumn(0, Qt::AscendingOrder);
    // The design-time box stays only for an empty library.
    Vorschau->setVisible(VorschauGruppe.empty());

    labelupdate = true;
    fortschritt.reset();
    QApplication::restoreOverrideCursor();
}

// Adds one cell at the next free place of the group's box. The index k gives column k % cols and
// row k / cols: with 4 columns, index 5 lands in column 1 of row 1, the second cell of the second
// row. Cells have to be added one after another, as Aktvorschauindex is their only position count.
void TLabelSymbolEingFormVX4::AddVorschausymbol(int grindex, const QString &agruppe,
                                                const QString &aname)
{
    if (grindex < 0 || grindex >= int(VorschauGruppe.size()))
        return;
    TLabelSymbolBox *V = VorschauGruppe[size_t(grindex)];
    TLabelSymbolZelle *tp = V->NeueZelle();
    tp->Farbe = oLayoutBasis().Farbschema() == eFarbschemaNachtVX7
                    ? ToGrafik::ZuQColor(qdsymbolform::kZelleNacht)
                    : QColor(Qt::white);
    const int breite = V->ClientBreite();
    const int cols = SymbolVorschauSpalten(Screen2WertX(breite, false, eFontFaktorUndef));
    // The column width in pixels is turned into mm, and position and edge are computed from that
    // one value. The division is a whole-number one, so the columns together never exceed the
    // box's width.
    const double c = V->Container.FOnKonvPix2mm(breite / cols, true, true, true).mm();
    const int k = Aktvorschauindex;
    const auto pix = [V](double mm) {
        return V->Container.FOnKonvmm2Pix(Length::fromMm(mm), true, true, true);
    };
    // At least one pixel, so that a tiny box still gets a valid cell.
    const int kante = std::max(1, pix(c));
    tp->setGeometry(pix((k % cols) * c), pix((k / cols) * c), kante, kante);
    AddVorschausymbolPrim(tp, V, agruppe, aname);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    tp->show();
    V->PasseFlaecheAn();
    Aktvorschauindex = k + 1;
}

// Loads the symbol, shrinks it to the cell and centres it. The steps depend on each other: the
// extent is read before the edges are changed, and the shift is computed from the new edges. The
// cell takes over the symbol at the end.
void TLabelSymbolEingFormVX4::AddVorschausymbolPrim(TLabelSymbolZelle *tp, TLabelSymbolBox *V,
                                                    const QString &agruppe, const QString &aname)
{
    if (!tp || !V)
        return;
    const double size = V->Container.FOnKonvPix2mm(tp->width(), true, true, true).mm();
    // The symbol is built on the box's Container, so the box must live longer than the symbol; the
    // destructor of TLabelSymbolBox sees to that.
    auto sy = std::make_unique<TQvSymbol>(&V->Container, kLadePos, kLadePos);
    // The names are kept in full on the symbol: SymbolMouseDown reads the selection from them and
    // markiereZelle finds the cell by them.
    sy->syname = aname;
    sy->sygruppe = agruppe;
    if (Ctrl)
        Ctrl->LadeSymbol(agruppe, aname, *sy);
    sy->beimladen = false;
    const double w = sy->Rechts().mm() - sy->Links().mm();
    const double h = sy->Unten().mm() - sy->Oben().mm();
    // All later scaling uses this one result, so the edges and the lines shrink by the same
    // proportion.
    const TSymbolVorschauMass m = SymbolVorschauMass(w, h, size);
    for (int32_t i = 0; i < sy->Anzahl(); ++i) {
        TQvShape *g = sy->Glied(i);
        g->parentsymbol = sy.get();
        // The value depends on whether the symbol gets lower: a height of 30 mm reduced to 8 gives
        // 1000, while one that keeps or gains height gives 1.
        if (auto *rot = dynamic_cast<TQvRotLab *>(g))
            rot->Lastpaintbreite = rot->Lastpainthoehe = (h > m.Hoehe) ? 1000 : 1;
    }
    // The left and top edges stay where they are and only the opposite ones move; the position is
    // corrected by the shift below.
    sy->SetRechts(Length::fromMm(sy->Links().mm() + m.Breite));
    sy->SetUnten(Length::fromMm(sy->Oben().mm() + m.Hoehe));
    sy->ChangeLinien(m.Faktor);
    // Half of the free space, less the present position. In a 58 pixel cell, a symbol 46 wide
    // whose left edge is at 3 moves by (58 - 46) / 2 - 3 = 3 and then has 6 pixels on both sides.
    const int dx = (tp->width() - sy->Width()) / 2 - sy->Left();
    const int dy = (tp->height() - sy->Height()) / 2 - sy->Top();
    if (sy->Rechts() > sy->Links() && sy->Unten() > sy->Oben()) {
        sy->Verschiebe(dx, dy, false, true);
    } else {
        // A symbol without extent cannot be moved by its edges: its members move themselves,
        // so that it lies in the middle of the cell and not where it was drawn.
        for (int32_t i = 0; i < sy->Anzahl(); ++i)
            sy->Glied(i)->Verschiebe(dx, dy, false, true);
        sy->SetTopHeightLeftWidth();
    }
    // A null image makes paintEvent leave out the mark. This has to be read before the move below,
    // after which sy is empty.
    tp->Drehmarke = sy->DrehungErlaubt ? BitmapDrehung : QImage();
    tp->Symbol = std::move(sy);
    tp->OnMouseDown = [this](TLabelSymbolZelle *z) { SymbolMouseDown(z); };
    tp->update();
}

// The argument is cut because the boxes hold cut names: a group of 12 characters is found by its
// first 10. The result stays owned by the form.
TLabelSymbolBox *TLabelSymbolEingFormVX4::BoxVon(const QString &gruppe) const
{
    const QString g = gruppe.left(kSymbolGruppeLaenge);
    for (TLabelSymbolBox *b : VorschauGruppe)
        if (b->Container.Gruppe() == g)
            return b;
    return nullptr;
}

// Shows the box of the group and hides the others; with an unknown group all are hidden. The
// visibility is set first, as FormResize takes its row width from the visible box.
void TLabelSymbolEingFormVX4::zeigeBoxen(const QString &gruppe)
{
    const QString g = gruppe.left(kSymbolGruppeLaenge);
    for (TLabelSymbolBox *b : VorschauGruppe)
        b->setVisible(b->Container.Gruppe() == g);
    // Cells laid out while no box was shown stand in one column: rows again.
    FormResize();
}

// Compares the full names, not the cut ones, and also removes the frame from every other cell of
// the box. Call it after zeigeBoxen, because scrolling to the cell needs its final position.
void TLabelSymbolEingFormVX4::markiereZelle(TLabelSymbolBox *box, const QString &g,
                                            const QString &n)
{
    if (!box)
        return;
    for (TLabelSymbolZelle *z : box->Zellen()) {
        const bool gewaehlt = z->Symbol && z->Symbol->sygruppe == g && z->Symbol->syname == n;
        z->setRahmen(gewaehlt);
        if (gewaehlt)
            box->ensureWidgetVisible(z, 0, 0);
    }
}

// Takes over the tree's current node. A symbol node is accepted only if the table holds it; a
// group node shows its box but leaves nothing to take over.
void TLabelSymbolEingFormVX4::SymboleChange()
{
    if (!labelupdate)
        return;
    QTreeWidgetItem *knoten = Symbole->currentItem();
    if (!knoten)
        return;
    if (knoten->parent()) {
        aktname = qdsymbolform::uebersetzt(knoten->text(0));
        aktgruppe = qdsymbolform::uebersetzt(knoten->parent()->text(0));
        if (Ctrl && Ctrl->CheckSymbol(aktgruppe, aktname)) {
            btnUebernehmenvx4->setEnabled(true);
            zeigeBoxen(aktgruppe);
            TLabelSymbolBox *letzte = nullptr;
            // isVisibleTo asks whether the box would be visible if the form were, so this also
            // works before the dialog is on screen.
            for (TLabelSymbolBox *b : VorschauGruppe)
                if (b->isVisibleTo(this))
                    letzte = b;
            markiereZelle(letzte, aktgruppe, aktname);
        } else {
            // Without a table row no selection may remain, or the previous symbol could still be
            // taken over.
            aktgruppe.clear();
            aktname.clear();
            btnUebernehmenvx4->setEnabled(false);
        }
    } else {
        aktgruppe = qdsymbolform::uebersetzt(knoten->text(0));
        aktname.clear();
        btnUebernehmenvx4->setEnabled(false);
        Vorschau->hide();
        zeigeBoxen(aktgruppe);
    }
}

// A click on a cell selects its symbol. In edit mode the tree follows through SetMarke; when
// picking, this single click already takes the symbol over and closes the dialog.
void TLabelSymbolEingFormVX4::SymbolMouseDown(TLabelSymbolZelle *zelle)
{
    if (!zelle || !zelle->Symbol)
        return;
    zelle->setRahmen(true);
    aktname = zelle->Symbol->syname;
    aktgruppe = zelle->Symbol->sygruppe;
    Vorschau->hide();
    TLabelSymbolBox *box = BoxVon(aktgruppe);
    // If no box carries the symbol's group, the first one is shown so that the area does not go
    // blank.
    if (!box && !VorschauGruppe.empty())
        box = VorschauGruppe.front();
    for (TLabelSymbolBox *b : VorschauGruppe)
        b->setVisible(b == box);
    // Has to follow the change of visibility, since the rows are broken at the visible box's
    // width.
    FormResize();
    if (box)
        for (TLabelSymbolZelle *z : box->Zellen())
            z->setRahmen(z == zelle);
    if (edit)
        SetMarke(aktgruppe, aktname);
    else
        btnendevx3Click();
}

void TLabelSymbolEingFormVX4::SetMarke(const QString &g, const QString &n)
{
    if (g.isEmpty() || n.isEmpty())
        return;
    QTreeWidgetItem *k =
        qdlabel::findeEintrag(Symbole, [&](const QString &gruppe, const QString &eintrag) {
            return gruppe == g && eintrag == n;
        });
    if (!k)
        return;
    k->parent()->setExpanded(true);
    // This makes the tree signal a new current item, and SymboleChange then sets aktgruppe and
    // aktname anew. SymbolMouseDown passes these very members as g and n, so neither may be read
    // after this line.
    Symbole->setCurrentItem(k);
}

// The table is asked again at this point, as cell clicks come here without passing through
// SymboleChange. The key is stored before the result is set, because Execute reads UebSymbol once
// the dialog has returned 1.
void TLabelSymbolEingFormVX4::btnendevx3Click()
{
    if (Ctrl && Ctrl->CheckSymbol(aktgruppe, aktname)) {
        UebSymbol = SymbolKey(aktgruppe, aktname);
        setModalResult(1);
    } else {
        setModalResult(0);
    }
}

void TLabelSymbolEingFormVX4::FormResize()
{
    int W = 0;
    // Without a visible box W stays 0, and every cell after the first then opens a new row.
    for (TLabelSymbolBox *b : VorschauGruppe)
        if (b->isVisibleTo(this))
            W = b->ClientBreite();
    // Hidden boxes are arranged too, with the visible box's width. Only positions change; the
    // cells keep the size they were created with.
    for (TLabelSymbolBox *b : VorschauGruppe) {
        Aktvorschauindex = 0;
        int x = 0, y = 0;
        for (TLabelSymbolZelle *z : b->Zellen()) {
            // A cell that would pass the right edge opens the next row, unless it is the
            // first of its row.
            if (x > 0 && x + z->width() > W) {
                x = 0;
                y += z->height();
            }
            z->move(x, y);
            x += z->width();
            ++Aktvorschauindex;
        }
        b->PasseFlaecheAn();
        b->update();
    }
}

void TLabelSymbolEingFormVX4::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    // The area is null until baueFormular has created it, and a resize before that has no boxes to
    // adjust.
    if (vorschauFlaeche_) {
        // The boxes follow the area at once, so the rows use the new width.
        for (TLabelSymbolBox *b : VorschauGruppe)
            b->setGeometry(vorschauFlaeche_->rect());
        Vorschau->setGeometry(vorschauFlaeche_->rect());
    }
    FormResize();
}

void TLabelSymbolEingFormVX4::FormShow()
{
    update();
}

} // namespace qdlabel
