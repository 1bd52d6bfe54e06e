#pragma once
// The preview grid of a text log: the first lines of the file as they are, as delimited
// fields aligned in columns, or one character per grid column with the breaks of
// fixed-width text drawn in.
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <array>
#include <cstdint>

namespace qdimport {

// Lines the preview shows at most.
constexpr int kVorschauZeilen = 100;

// The delimited view of the lines, split as the import splits them (textFelder): the fields
// joined by "|", with blanks behind them so that the n-th marks of all lines stand in the
// same text column.
QStringList richteZeilenAus(const QStringList &zeilen, QChar trennz, QChar textz, bool zusammen);

} // namespace qdimport

class TQvTextFileViewer : public QTableWidget
{
    Q_OBJECT
public:
    explicit TQvTextFileViewer(QWidget *owner = nullptr);

    QString filename() const { return FFileName; }
    void Setfilename(const QString &s);
    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool b);

    // Rebuilds the delimited view from column 0 (mode 1); otherwise only repaints.
    void NeuAufbau();
    // Builds the fixed-width view from column 0 and qvTrenner.
    void SetColMode();
    // Scrolls so that grid column 1 (character 1) is the leftmost visible one.
    void ZeigeAbSpalte1();

    // The text of column 0 in a row (one line of the file).
    QString zeile(int row) const;
    // The cell text as shown.
    QString zelle(int row, int col) const;

    bool qvTrennzZusammen = false;
    QChar qvTrennz;
    QChar qvTextZeichen;      // null for none
    uint8_t qvTrennzMode = 0; // 0 raw lines, 1 delimited aligned, 2 fixed width
    // Slots 1 to 52 (index 0 unused): positions before which a break is drawn; 0 is free.
    std::array<int32_t, 53> qvTrenner{};

protected:
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void setzeSpalte0(const QStringList &zeilen);
    // Column 0 as wide as its longest line, at least as wide as the grid: short lines need no
    // sideways scrolling.
    void passeSpalte0An();
    void passeZeilenhoeheAn();
    // Pixels a cell needs besides its text.
    int zellenRand() const;

    QString FFileName;
    bool FIsOpen = false;
    QStringList m_zeilen; // column 0
};
