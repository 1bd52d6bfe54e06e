#pragma once
// The printer choice before printing and the printer set-up of a label: the installed
// printers, read each time the choice is offered, and printing into a PDF file.
#include "ui/qvForm.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdbProject;
class TqvBitBtn;

namespace qdprint {

// What the choice shows and what the user chose.
struct TDruckerWahlRec
{
    QStringList drucker;  // installed printers
    QString vorwahl;      // printer chosen first; empty: the PDF file
    bool mitDatei = true; // asks for the PDF file name (printing), not only the device (set-up)
    QString pdfDatei;
    bool hoch = true; // portrait
    // Result: the printer's name, empty for the PDF file.
    QString gewaehlt;
};

class TDruckerWahlForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TDruckerWahlForm(QWidget *aowner = nullptr);

    void DatenInForm(const TDruckerWahlRec &R);
    void DatenAusForm(TDruckerWahlRec &R) const;
    // The text of the PDF entry in the printer list.
    static QString PdfEintrag();

    QComboBox *cbDrucker = nullptr;
    QLabel *lPdfDatei = nullptr;
    QLineEdit *ePdfDatei = nullptr;
    QPushButton *btnPdfDatei = nullptr;
    QRadioButton *rbHoch = nullptr;
    QRadioButton *rbQuer = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnAbbruch = nullptr;

private:
    void druckerGewechselt();
    void waehleDatei();
    void okClick();
    bool pdfGewaehlt() const;
    bool mitDatei_ = true;
};

// The PDF file offered first: the label's name in the user's documents folder.
QString StandardPdfDatei(const QString &labelName);

// A job for the PDF printer: while the print service has neither a printer nor a file, asks
// for the file (the name offered in the documents folder) and lets it go again at the end.
// Without the PDF printer nothing is asked.
class TPdfDateiFuerAuftrag
{
public:
    TPdfDateiFuerAuftrag(QWidget *owner, const QString &name);
    ~TPdfDateiFuerAuftrag();
    TPdfDateiFuerAuftrag(const TPdfDateiFuerAuftrag &) = delete;
    TPdfDateiFuerAuftrag &operator=(const TPdfDateiFuerAuftrag &) = delete;
    // The user cancelled the file question: no job.
    bool abgebrochen() const { return abgebrochen_; }

private:
    bool gesetzt_ = false;
    bool abgebrochen_ = false;
};

// Offers the printer choice for printing dbLabel and sets the print service to it (a printer
// or a PDF file). False when the user cancelled.
bool DruckerFuerDruckWaehlen(TdbProject &dbLabel);

} // namespace qdprint
