#include "import/QvTextFileViewer.h"

#include "base/FileSS.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace {

// Stand-ins while the lines are aligned, so that a separator equal to the shown mark or a
// blank never meets them again.
constexpr QChar kMarke{0xE000};
constexpr QChar kFuell{0xE001};

} // namespace

QString qdimport::bereinigeZeile(QString z, QChar trennz, QChar textz, bool zusammen)
{
    if (zusammen && !trennz.isNull()) {
        const QString doppelt = QString(trennz) + trennz;
        while (z.contains(doppelt))
            z.replace(doppelt, QString(trennz));
    }
    if (!textz.isNull())
        z.remove(textz);
    return z;
}

QStringList qdimport::richteZeilenAus(QStringList zeilen, QChar trennz, QChar textz, bool zusammen)
{
    if (trennz.isNull())
        return zeilen;
    for (QString &z : zeilen)
        z = bereinigeZeile(z, trennz, textz, zusammen);
    for (;;) {
        int a = -1;
        for (const QString &z : zeilen)
            a = std::max(a, int(z.indexOf(trennz)));
        if (a < 0)
            break;
        for (QString &z : zeilen) {
            const int p = int(z.indexOf(trennz));
            if (p < 0)
                continue;
            z[p] = kMarke;
            z.insert(p, QString(a - p, kFuell));
        }
    }
    for (QString &z : zeilen) {
        z.replace(kMarke, QLatin1Char('|'));
        z.replace(kFuell, QLatin1Char(' '));
    }
    return zeilen;
}

TQvTextFileViewer::TQvTextFileViewer(QWidget *owner) : QTableWidget(owner)
{
    setRowCount(qdimport::kVorschauZeilen);
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setColumnWidth(0, 10000);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    setFont(f);
}

void TQvTextFileViewer::Setfilename(const QString &s)
{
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
    while (zeilen.size() < qdimport::kVorschauZeilen && f.GetLn(z, -1, true))
        zeilen << (z.isEmpty() ? QStringLiteral(" ") : z);
    f.close();
    setzeSpalte0(zeilen);
}

void TQvTextFileViewer::setzeSpalte0(const QStringList &zeilen)
{
    m_zeilen = zeilen;
    clearContents();
    setColumnCount(1);
    setColumnWidth(0, 10000);
    for (int r = 0; r < zeilen.size() && r < rowCount(); ++r)
        setItem(r, 0, new QTableWidgetItem(zeilen[r]));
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
    for (int r = 0; r < m_zeilen.size() && r < rowCount(); ++r) {
        const QString &z = m_zeilen[r];
        for (int c = 1; c <= L; ++c)
            setItem(r, c, c <= z.size() ? new QTableWidgetItem(QString(z[c - 1])) : nullptr);
    }
    const QFontMetrics fm(font());
    const int breite = fm.horizontalAdvance(QLatin1Char('W')) + 1;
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
            if (!it)
                setItem(r, q, it = new QTableWidgetItem);
            it->setText(QLatin1Char('|') + it->text());
        }
    }
    viewport()->update();
}

void TQvTextFileViewer::ZeigeAbSpalte1()
{
    if (columnCount() > 1)
        horizontalScrollBar()->setValue(columnViewportPosition(1) + horizontalScrollBar()->value());
}
