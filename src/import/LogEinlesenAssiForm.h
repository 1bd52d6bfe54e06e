#pragma once
// The pages of the text import wizard: start, file type, columns (delimited or fixed width)
// and field assignment, each with a preview of the file.
#include "ui/qvForm.h"
#include "import/LogEinlesenAssi.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TQvTextFileViewer;
class TqvBitBtn;

class TLogEinlesenAssiForm : public TqvForm
{
    Q_OBJECT
public:
    static constexpr int32_t kHilfeKontext = 300050002;

    TLogEinlesenAssiForm(TLogEinlesenAssiCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm1(const TLogEinlesenAssiCtrlRec &r);
    void DatenAusForm1(TLogEinlesenAssiCtrlRec &r) const;
    void DatenInForm2a(const TLogEinlesenAssiCtrlRec &r);
    void DatenAusForm2a(TLogEinlesenAssiCtrlRec &r) const;
    void DatenInForm2b(const TLogEinlesenAssiCtrlRec &r);
    void DatenAusForm2b(TLogEinlesenAssiCtrlRec &r) const;
    void DatenInForm3(const TLogEinlesenAssiCtrlRec &r, bool namenBehalten);
    void DatenAusForm3(TLogEinlesenAssiCtrlRec &r) const;

    void btnweiterClick();
    void btnzurueckClick();
    void btnBeendenClick();
    // A click into the fixed-width preview at character position p: the left button sets a
    // break, any other clears it.
    void eDateiMouseDown(int32_t p, bool links);
    // The column table under edit (entry k is column k + 1).
    const DBFeld *spalten() const { return iDBBlock; }

    QTabWidget *pages = nullptr;
    QWidget *tabAnfang = nullptr, *tab1 = nullptr, *tab2a = nullptr, *tab2b = nullptr,
            *tab3 = nullptr;
    TqvBitBtn *btnzurueck = nullptr, *btnabbruch = nullptr, *btnweiter = nullptr,
              *btnhilfe = nullptr, *btnBeenden = nullptr;
    // Page 1
    QRadioButton *eGetrennt = nullptr, *eFest = nullptr;
    QSpinBox *eErsteZeile = nullptr;
    QLabel *eDateiName1 = nullptr;
    TQvTextFileViewer *eDatei1 = nullptr;
    // Page 2a
    QRadioButton *eSemikolon = nullptr, *eKomma = nullptr, *eTab = nullptr, *eLeerzeichen = nullptr,
                 *eAnderes = nullptr;
    QLineEdit *eAnderesZeichen = nullptr;
    QCheckBox *eZusammen = nullptr;
    QComboBox *eTextZeichen = nullptr;
    QLabel *eDateiname2a = nullptr;
    TQvTextFileViewer *eDatei2a = nullptr;
    // Page 2b
    QLabel *eDateiname2b = nullptr;
    TQvTextFileViewer *eDatei2b = nullptr;
    // Page 3
    QListWidget *eNummer = nullptr;
    QComboBox *eFormat = nullptr;
    QLineEdit *eName = nullptr;
    QComboBox *eNameList = nullptr;
    QCheckBox *eErste = nullptr, *Pendrova = nullptr;
    QGroupBox *ZuordGroup = nullptr;
    // The 24 role lists: entry 0 is no column, entry j column j.
    QList<QComboBox *> Rollen;
    QComboBox *rolle(const char *name) const;
    TqvBitBtn *Button1 = nullptr;
    QLabel *eDateiName3 = nullptr;
    TQvTextFileViewer *eDatei3 = nullptr;
    bool FormInitOK = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    // Escape and the window's close button ask before the wizard's settings are dropped.
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // True when the wizard may close; past its first page it asks first.
    bool abbrechenNachFrage();
    QVBoxLayout *neueSeite(QWidget *&seite, const char *name, const QString &titel);
    void baueDateiartseite();
    void baueTrennzeichenseite();
    void baueFesteBreitenseite();
    void baueZuordnungsseite();
    void zeigeSeite(QWidget *seite);
    void seitenRegeln();
    void pagesChange();
    void PostClick();
    void eAnderesClick();
    void eNummerClick();
    void eFormatChange(int index);
    void eNameChange(const QString &text);
    void eNameListChange(int index);
    void eErsteClick();
    void PendrovaClick();
    QChar trennzAusForm() const;
    QChar textZeichenAusForm() const;
    void setzeRollenEintrag(int i, const QString &name);
    void neuerTrennerBlock();
    QString ersteZeile() const;
    // A line's fields as page 3 splits it.
    QStringList felder(const QString &zeile) const;
    // Whether the column's dates have contiguous digits (20170101), so "Standard" reads them.
    bool datumOhneTrenner(int spalte) const;

    TLogEinlesenAssiCtrl &Ctrl;
    DBFeld iDBBlock[52];
    QChar TempTrennz;
    // Page 3 as loaded: the roles it does not show keep their numbers.
    std::unique_ptr<TLogEinlesenAssiCtrlRec> m_geladen3;
    bool m_getrennt3 = true;
    QChar m_trennz3, m_textz3;
    bool m_zusammen3 = false;
};
