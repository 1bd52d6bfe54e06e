#pragma once
// Paints the rows of the program's list grids in the layout's colours: row colours by
// scheme, highlight with its gradient, separator lines and the text colour.
#include "base/LayoutTypen.h"

#include <QHeaderView>
#include <QImage>
#include <QList>
#include <QStyledItemDelegate>
#include <functional>

class TqvGridZeilenDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TqvGridZeilenDelegate(QObject *parent = nullptr);

    // Numbers made only of digits, "," and "." are right-aligned.
    bool mitrechtsbuendig = false;
    // Room left of and right of a cell's text in the table layout.
    static constexpr int TextRandLinks = 2;
    static constexpr int TextRandRechts = 10;
    // Role of a cell that marks its row (value 1).
    static constexpr int MarkiertRolle = Qt::UserRole + 0x51;
    // Layout of the browse panel the grid belongs to: the short and icon layouts write
    // their row text in fields "text[n]" n characters wide.
    enumbrLayoutInhalt brLayout = ebrLayoutLang;
    // The browse panel's row-mark overlay, drawn over each cell below its text.
    std::function<void(QPainter &, const QRect &)> internselect_ZeichneImg;
    // Grid row number of the model's row 0: 1 when the header is a header view, 0 when the
    // grid keeps its header in its own row 0.
    int32_t ErsteZeile = 1;
    // When set, decides the current cell instead of the view's current row.
    std::function<bool(const QModelIndex &)> istAktuell;

    // One field of a row text in the short and icon layouts.
    struct Segment
    {
        int32_t links = 0, rechts = 0; // the field's pixels, inclusive
        QString text;
        bool zeichnen = true; // a field of width 0 writes nothing
    };
    // Splits text at its "[n]" markers starting at x; breite(n) is the width of n
    // characters "8". The last entry is the rest after the last marker, ending at ende.
    static QList<Segment> Segmente(const QString &text, int32_t x, int32_t ende,
                                   const std::function<int32_t(int32_t)> &breite);

    // How often the highlight gradient strip was built.
    int32_t verlaufAufbauten() const { return m_aufbauten; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    // A vertical gradient two pixels wide, stretched over each highlighted cell; rebuilt when
    // its colours or the cell height change.
    const QImage &verlauf(uint32_t von, uint32_t bis, int32_t hoehe) const;
    mutable QImage m_verlauf;
    mutable uint32_t m_von = 0, m_bis = 0;
    mutable int32_t m_aufbauten = 0;
};

// Header band of the program's list grids: a light band in two gradients, darker for the
// sorted column, a line below and the caption in the readable colour.
class TqvGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TqvGridHeader(Qt::Orientation o, QWidget *parent = nullptr);

    double FScale = 1.0;
    // Height of 24 design units times FScale.
    bool HoeheAuto = true;
    // In the short and icon layouts the columns right of the fixed ones show no caption.
    enumbrLayoutInhalt brLayout = ebrLayoutLang;
    int32_t FixedCols = 0;

    QSize sizeHint() const override;

    // Paints one header cell with its caption; down darkens it for the sorted column.
    static void ZeichneKopfZelle(QPainter *painter, const QRect &rect, const QString &text,
                                 bool down);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// Draws the items of a combo or list box of groups: headers on the first QSO colour, entries
// "(key) text" as their text.
class TqvGruppenFeldDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // zweite: list boxes whose headers keep their spelling and font.
    explicit TqvGruppenFeldDelegate(QWidget *control, bool zweite = false);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QWidget *m_control;
    bool m_zweite;
};
