#pragma once
// The print page of the main window: the print list of the current label, the first column
// and row on a sheet, copies, print order, and the buttons that print, mail or preview it.
#include "ui/qvPaintPanel.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

class QBoxLayout;
class TqvForm;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QSpinBox;
class QTableWidget;
class TdbProject;
class THauptWin;
class TqvBitBtn;
enum class TqvBitBtnKind : int32_t;

// The kind of a label as the print page tells them apart.
enum class enumDruckLabelArt : uint8_t { Keine, Etikett, Karte, EMail };
// E-mail before card before label stock; no label is Keine.
enumDruckLabelArt druckLabelArt(TdbProject *label);

// The log file types whose logbook is never re-read before a selection.
bool logbuchOhneEinlesen(uint8_t dateiTyp);

// The common look of the print page and the own-data page: framed buttons with the picture
// of a kind (the kind's own click is not taken over), and the page title.
void seitenKnopf(TqvBitBtn *b, TqvBitBtnKind bild);
// A button of a page's button bar in that look, added to the bar's row.
TqvBitBtn *neuerSeitenKnopf(QWidget *leiste, QBoxLayout *zeile, const char *name,
                            const char *caption, TqvBitBtnKind bild);
// The title strip of a page: a panel named "Panel<name>" on the page, holding the label
// "lPanel<name>" with the title text in the title look.
void seitenTitel(QWidget *seite, const char *name, const char *text, QWidget *&panel,
                 QLabel *&label);
// Turns a page's title strip into the full-page title band of the main window.
void seitenTitelBand(TqvForm &f, QWidget *panel);

// Fills the grid rows from the display lines; the column count grows in steps of 20 and never
// shrinks during one fill.
void fuelleDruckGrid(QTableWidget *grid, const QStringList &zeilen, int32_t breiteSpalte0);

class TDruckSeite : public TqvPaintPanel
{
    Q_OBJECT
public:
    TDruckSeite(THauptWin &w, QWidget *blatt);

    // Steps of opening the page after the click lock (Sender: the command that led here).
    void Oeffnen(QObject *Sender);
    void AnpassungDatenauswahl();
    void UpdateHauptwin(bool mitDatenauswahl);
    void AnpassungDruckangaben();
    void btnDruckVClick(QObject *Sender);
    void btnEinrichtungvx4Click();
    void btnDruckEndevx4Click();
    void btnhilfevx4Click();
    void btnhinzufuegenClick();
    // Frees the embedded QSO selection; true when one was open.
    bool SchliesseAuswahl();
    void eAnzahlChange();
    void eSortierungChange();
    void panelDruckResize();
    void PanelDatensaetzeResize();
    void labelueberschriftResize();

    // The help context of the page.
    static constexpr int32_t kHilfeKontext = 200010001;

    TqvPaintPanel *panelDruckrechts = nullptr;
    QWidget *panellistviewuntergrund = nullptr;
    QWidget *PanelDruckOben = nullptr;
    QLabel *lPanelDruckOben = nullptr;
    QWidget *PanelDatensaetze = nullptr;
    QLabel *panelauszudruckenueberschrift = nullptr;
    QLabel *lanzqsovx4 = nullptr;
    QLabel *lAktLogbuchvx4 = nullptr;
    // said in red when the label's own data file is gone
    QLabel *lDateiFehlt = nullptr;
    QTableWidget *qsogrid = nullptr;
    QLabel *panelNichtsausgewaehlt = nullptr;
    TqvBitBtn *btnhinzufuegen = nullptr;
    QWidget *PanelDruckAngaben = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QWidget *paneldruckangabeninnen = nullptr;
    QLabel *labelspaltezeile = nullptr;
    QLabel *labelspaltezeile2 = nullptr;
    QSpinBox *eSpalte = nullptr;
    QSpinBox *eZeile = nullptr;
    QLabel *lanzausdrucke = nullptr;
    QSpinBox *eAnzahl = nullptr;
    QCheckBox *eHintereinander = nullptr;
    QLabel *lSortierung_ = nullptr;
    QComboBox *eSortierung = nullptr;
    QCheckBox *csortierungesc = nullptr;
    QLabel *lDruckername_ = nullptr;
    QWidget *panelLabelvorschau = nullptr;
    QWidget *labelueberschrift = nullptr;
    QFrame *shapelabelueberschrift = nullptr;
    QLabel *lAktLabel = nullptr;
    QFrame *labelrahmen = nullptr;
    QLabel *labelimage = nullptr;
    QWidget *LabelUntergrund = nullptr;
    TqvPaintPanel *paneldruckschalterUntergrund = nullptr;
    TqvPaintPanel *panelDruckSchalter = nullptr;
    TqvBitBtn *btnDruckEndevx4 = nullptr;
    TqvBitBtn *btnEinrichtungvx4 = nullptr;
    TqvBitBtn *btnDruck = nullptr;
    TqvBitBtn *btnemail = nullptr;
    TqvBitBtn *btnDruckV = nullptr;
    TqvBitBtn *btnhilfevx4 = nullptr;
    // Where the label preview is drawn, in the preview box.
    QRect labelimagerect;
    // The embedded QSO selection while it is open.
    QPointer<QWidget> fauswahlqso;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void baue();
    int32_t s(int32_t design) const;
    // Runs a print-page command between dimming and restoring the page; a failure is shown.
    template <class F> void imRahmen(const QString &was, F lauf);

    // Fills the printer line: the label's printer, else the printer system's current one.
    void zeigeDruckername();

    THauptWin &w;
    QString m_labelDrucker;
    // The label whose data file and print list the QSO box shows.
    QString m_auswahlLabel;
    // the label's own data file is gone: nothing to print
    bool m_dateiFehlt = false;
    // The printer line waits for the page to be shown.
    bool m_druckerOffen = false;
};
