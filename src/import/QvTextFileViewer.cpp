/*
 * Shows the first lines of a text log in one of three views. SetIsOpen reads up to 100 lines and
 * hands them to setzeSpalte0, which keeps them in m_zeilen and puts them into column 0. From
 * m_zeilen, NeuAufbau builds the aligned delimited view and SetColMode the view with one character
 * per cell. The caller sets the qvTrenn... fields first and then calls the matching method, as
 * changing the fields alone redraws nothing. Font and size changes adjust the widths through the
 * event handlers.
 */
#include "import/QvTextFileViewer.h"

#include "base/FileSS.h"
#include "import/LogLeser.h"

#include <QHeaderView>
#include <QStyle>
#include <QScrollBar>
#include <algorithm>

QStringList qdimport::richteZeilenAus(const QStringList &zeilen, QChar trennz, QChar textz,
                                      bool zusammen)
{
    // Without a separator there is nothing to split by.
    if (trennz.isNull())
        return zeilen;
    QList<QStringList> felder;
    QList<qsizetype> breite;
    for (const QString &z : zeilen) {
        felder << textFelder(z, trennz, textz, zusammen);
        const QStringList &f = felder.last();
        if (breite.size() < f.size())
            breite.resize(f.size());
        // the last field of a line is followed by no mark
        for (qsizetype k = 0; k + 1 < f.size(); ++k)
            breite[k] = std::max(breite[k], f[k].size());
    }
    QStringList r;
    for (const QStringList &f : felder) {
        QString z;
        // Fields A, BCD, E and AB, C, F give the widths 2 and 3 and so the lines "A |BCD|E" and
        // "AB|C  |F".
        for (qsizetype k = 0; k < f.size(); ++k) {
            z += f[k];
            if (k + 1 < f.size())
                z += QString(breite[k] - f[k].size(), QLatin1Char(' ')) + QLatin1Char('|');
        }
        r << z;
    }
    return r;
}

TQvTextFileViewer::TQvTextFileViewer(QWidget *owner) : QTableWidget(owner)
{
    setRowCount(qdimport::kVorschauZeilen);
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    passeSpalte0An();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    setFont(f);
    passeZeilenhoeheAn();
}

void TQvTextFileViewer::passeSpalte0An()
{
    // Hidden means the character view is shown; setzeSpalte0 makes the column visible again before
    // it calls here.
    if (isColumnHidden(0))
        return;
    int breite = viewport()->width();
    for (int r = 0; r < rowCount(); ++r)
        if (const QTableWidgetItem *i = item(r, 0))
            breite =
                std::max(breite, fontMetrics().horizontalAdvance(i->text()) + zellenRand() + 1);
    setColumnWidth(0, breite);
}

void TQvTextFileViewer::resizeEvent(QResizeEvent *e)
{
    QTableWidget::resizeEvent(e);
    passeSpalte0An();
}

void TQvTextFileViewer::passeZeilenhoeheAn()
{
    // rows high enough for the font's whole glyphs
    verticalHeader()->setDefaultSectionSize(std::max(18, fontMetrics().height() + 4));
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, verticalHeader()->defaultSectionSize());
}

void TQvTextFileViewer::changeEvent(QEvent *e)
{
    QTableWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        passeZeilenhoeheAn();
        passeSpalte0An();
        // The character cells take their width from the font, so this view has to be built anew.
        if (qvTrennzMode == 2 && columnCount() > 1)
            SetColMode();
    }
}

int TQvTextFileViewer::zellenRand() const
{
    // the item's text margin on either side
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
}

void TQvTextFileViewer::Setfilename(const QString &s)
{
    // Setting the same name again does not reload the file; SetIsOpen(true) does.
    if (s == FFileName || s.isEmpty())
        return;
    FFileName = s;
    SetIsOpen(true);
}

void TQvTextFileViewer::SetIsOpen(bool b)
{
    FIsOpen = b;
    if (!b) {
        setzeSpalte0({});
        return;
    }
    TFileSS f(FFileName, eFileText, false, true);
    if (!f.open())
        return; // column 0 stays as it was
    QStringList zeilen;
    QString z;
    // An empty line becomes one blank, so it still has a character cell in SetColMode.
    while (zeilen.size() < qdimport::kVorschauZeilen && !f.Ende() && f.GetLn(z, -1, true))
        zeilen << (z.isEmpty() ? QStringLiteral(" ") : z);
    f.close();
    setzeSpalte0(zeilen);
}

void TQvTextFileViewer::setzeSpalte0(const QStringList &zeilen)
{
    m_zeilen = zeilen;
    clearContents();
    // Drops the character columns of an earlier SetColMode.
    setColumnCount(1);
    setColumnHidden(0, false);
    for (int r = 0; r < zeilen.size() && r < rowCount(); ++r)
        setItem(r, 0, new QTableWidgetItem(zeilen[r]));
    passeSpalte0An();
}

QString TQvTextFileViewer::zeile(int row) const
{
    return row >= 0 && row < m_zeilen.size() ? m_zeilen[row] : QString();
}

QString TQvTextFileViewer::zelle(int row, int col) const
{
    const QTableWidgetItem *i = item(row, col);
    return i ? i->text() : QString();
}

void TQvTextFileViewer::NeuAufbau()
{
    // The aligned text replaces the lines in m_zeilen. To apply another separator, the raw lines
    // must first be read again with SetIsOpen(true).
    if (qvTrennzMode == 1)
        setzeSpalte0(
            qdimport::richteZeilenAus(m_zeilen, qvTrennz, qvTextZeichen, qvTrennzZusammen));
    viewport()->update();
}

void TQvTextFileViewer::SetColMode()
{
    int L = 0;
    for (const QString &z : m_zeilen)
        L = std::max(L, int(z.size()));
    setColumnCount(L + 1);
    // the whole lines stay in column 0, out of view, so that character 1 can stand at the left
    setColumnHidden(0, L > 0);
    for (int r = 0; r < m_zeilen.size() && r < rowCount(); ++r) {
        const QString &z = m_zeilen[r];
        // Cells behind the end of a line are set to null, which removes an old item. Together with
        // the fresh items this also clears the breaks drawn before.
        for (int c = 1; c <= L; ++c)
            setItem(r, c, c <= z.size() ? new QTableWidgetItem(QString(z[c - 1])) : nullptr);
    }
    const QFontMetrics fm(font());
    // one whole character besides the cell's text margins
    const int breite =
        std::max(fm.horizontalAdvance(QLatin1Char('W')), fm.maxWidth()) + zellenRand() + 1;
    // Resets every character column first, so that a column whose break was removed loses its
    // extra width.
    for (int c = 1; c <= L; ++c)
        setColumnWidth(c, breite);
    for (int i = 1; i <= 52; ++i) {
        const int q = qvTrenner[size_t(i)];
        // a break made for a longer file has no column here
        if (q <= 0 || q > L)
            continue;
        setColumnWidth(q, fm.horizontalAdvance(QLatin1Char('|')) + breite);
        for (int r = 0; r < m_zeilen.size() && r < rowCount(); ++r) {
            QTableWidgetItem *it = item(r, q);
            // Lines shorter than q get a cell just for the mark, so the break runs down through
            // all loaded lines. A break at 5 shows as "|" in front of character 5.
            if (!it)
                setItem(r, q, it = new QTableWidgetItem);
            it->setText(QLatin1Char('|') + it->text());
        }
    }
    viewport()->update();
}

void TQvTextFileViewer::ZeigeAbSpalte1()
{
    // The column position is relative to the visible area, so the current scroll value is added.
    // Scrolled by 40 pixels, column 1 stands at -40 and the new value is 0.
    if (columnCount() > 1)
        horizontalScrollBar()->setValue(columnViewportPosition(1) + horizontalScrollBar()->value());
}
