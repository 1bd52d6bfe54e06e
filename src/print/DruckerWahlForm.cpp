/*
 * Lets the user send a label job to an installed printer or into a PDF file and passes the answer
 * to the shared print service. The form is filled from a TDruckerWahlRec, checks its input on OK
 * and is read back into such a record; an empty printer name there stands for the PDF file.
 * DruckerFuerDruckWaehlen builds the record for a label, shows the form modally and touches the
 * service only after OK. TPdfDateiFuerAuftrag is the short way for a job that merely lacks a file:
 * its constructor asks for one, its destructor clears it again.
 */
#include "print/DruckerWahlForm.h"

#include "base/Dateidialoge.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"
#include "ui/qvBitBtn.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace qdprint {

namespace {
// The literals hold umlauts and typographic quotes, so they are decoded as UTF-8 before they go to
// Sprachtext.
QString tx(const char *s)
{
    return Sprachtext(QString::fromUtf8(s));
}

// The file name with ".pdf" at its end.
QString mitPdfEndung(const QString &datei)
{
    // Case is ignored: "karte.PDF" stays, "karte" becomes "karte.pdf" and "karte.txt" becomes
    // "karte.txt.pdf".
    return datei.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
               ? datei
               : datei + QStringLiteral(".pdf");
}

// The box for a name at which no PDF file can be written: the cause and what to do, one sentence.
QString keineDateiText(const QString &hindernis)
{
    // The sentence goes on after a semicolon, so hindernis has to come without a full stop.
    return hindernis + Sprachtext(QStringLiteral("; bitte geben Sie einen anderen Dateinamen an."));
}
} // namespace

QString TDruckerWahlForm::PdfEintrag()
{
    return tx("in PDF-Datei drucken");
}

TDruckerWahlForm::TDruckerWahlForm(QWidget *aowner)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DruckerWahlForm"));
    setWindowTitle(tx("Drucken"));
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    lay->addLayout(g);
    g->addWidget(new QLabel(tx("Drucker:"), this), 0, 0);
    cbDrucker = new QComboBox(this);
    cbDrucker->setObjectName(QStringLiteral("cbDrucker"));
    cbDrucker->setMinimumContentsLength(30);
    g->addWidget(cbDrucker, 0, 1, 1, 2);
    lPdfDatei = new QLabel(tx("PDF-Datei:"), this);
    g->addWidget(lPdfDatei, 1, 0);
    ePdfDatei = new QLineEdit(this);
    ePdfDatei->setObjectName(QStringLiteral("ePdfDatei"));
    ePdfDatei->setMinimumWidth(ePdfDatei->fontMetrics().averageCharWidth() * 48);
    g->addWidget(ePdfDatei, 1, 1);
    btnPdfDatei = new QPushButton(tx("Durchsuchen …"), this);
    btnPdfDatei->setObjectName(QStringLiteral("btnPdfDatei"));
    g->addWidget(btnPdfDatei, 1, 2);
    g->addWidget(new QLabel(tx("Ausrichtung:"), this), 2, 0);
    auto *richtung = new QHBoxLayout;
    rbHoch = new QRadioButton(tx("Hochformat"), this);
    rbHoch->setObjectName(QStringLiteral("rbHoch"));
    rbQuer = new QRadioButton(tx("Querformat"), this);
    rbQuer->setObjectName(QStringLiteral("rbQuer"));
    richtung->addWidget(rbHoch);
    richtung->addWidget(rbQuer);
    richtung->addStretch();
    g->addLayout(richtung, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);

    auto *leiste = new QHBoxLayout;
    leiste->addStretch();
    btnOK = TqvBitBtn::neu(this, QStringLiteral("btnOK"), TqvBitBtnKind::bkOK, tx("OK"));
    btnOK->setDefault(true);
    // The OK button closes the dialog only once okClick found the input usable.
    btnOK->setModalResult(mrNone);
    btnAbbruch = TqvBitBtn::neu(this, QStringLiteral("btnAbbruch"), TqvBitBtnKind::bkCancel,
                                tx("Abbrechen"));
    btnAbbruch->setCancel(true);
    btnAbbruch->setModalResult(mrCancel);
    // Room for the picture and the whole caption.
    for (TqvBitBtn *b : {btnOK, btnAbbruch}) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 56);
        leiste->addWidget(b);
    }
    lay->addStretch();
    lay->addLayout(leiste);

    connect(cbDrucker, &QComboBox::currentIndexChanged, this, &TDruckerWahlForm::druckerGewechselt);
    connect(btnPdfDatei, &QPushButton::clicked, this, &TDruckerWahlForm::waehleDatei);
    connect(btnOK, &QAbstractButton::clicked, this, &TDruckerWahlForm::okClick);
}

bool TDruckerWahlForm::pdfGewaehlt() const
{
    // Printers carry their name as item data, the PDF entry an empty string. The test therefore
    // does not depend on the translated caption.
    return cbDrucker->currentData().toString().isEmpty();
}

void TDruckerWahlForm::DatenInForm(const TDruckerWahlRec &R)
{
    // Has to be set before druckerGewechselt runs at the end, which reads it.
    mitDatei_ = R.mitDatei;
    setWindowTitle(R.mitDatei ? tx("Drucken") : tx("Druckereinstellungen"));
    {
        // Clearing and refilling would call druckerGewechselt with a half-filled list. It is
        // called once by hand below instead, which also covers an index that ends up unchanged.
        const QSignalBlocker sperre(cbDrucker);
        cbDrucker->clear();
        for (const QString &d : R.drucker)
            cbDrucker->addItem(d, d);
        // Always there: without any printer it is the only choice.
        cbDrucker->addItem(PdfEintrag(), QString());
        // A preselection that is empty or not in the list falls back to the PDF entry, the last
        // one: with two printers it has index 2, which is count() - 1.
        const int i = R.vorwahl.isEmpty() ? -1 : int(R.drucker.indexOf(R.vorwahl));
        cbDrucker->setCurrentIndex(i >= 0 ? i : cbDrucker->count() - 1);
    }
    ePdfDatei->setText(R.pdfDatei);
    (R.hoch ? rbHoch : rbQuer)->setChecked(true);
    druckerGewechselt();
}

void TDruckerWahlForm::DatenAusForm(TDruckerWahlRec &R) const
{
    // The name gets the same trimming and ending as in okClick, so the record carries the path
    // that was checked there. An empty name stays empty instead of turning into ".pdf".
    R.gewaehlt = cbDrucker->currentData().toString();
    R.pdfDatei = ePdfDatei->text().trimmed();
    if (!R.pdfDatei.isEmpty())
        R.pdfDatei = mitPdfEndung(R.pdfDatei);
    R.hoch = rbHoch->isChecked();
}

void TDruckerWahlForm::druckerGewechselt()
{
    // In the printer set-up the file row stays hidden even when the PDF entry is chosen, because
    // no file name is asked for there.
    const bool datei = mitDatei_ && pdfGewaehlt();
    lPdfDatei->setVisible(datei);
    ePdfDatei->setVisible(datei);
    btnPdfDatei->setVisible(datei);
}

void TDruckerWahlForm::waehleDatei()
{
    // d goes in as the present name and comes back as the chosen one. The edit line changes only
    // when the dialog was accepted with a name; a relative name gives the dialog no start folder.
    QString d = ePdfDatei->text();
    const QFileInfo fi(d);
    if (oFileShell().OpenSaveFileDialog(this, QStringLiteral("pdf"), qddateifilter::PDF,
                                        fi.isAbsolute() ? fi.absolutePath() : QString(),
                                        tx("PDF-Datei"), d, false) &&
        !d.isEmpty())
        ePdfDatei->setText(mitPdfEndung(d));
}

void TDruckerWahlForm::okClick()
{
    // Each failed check returns with the modal result still unset, so the dialog stays open for a
    // correction. A real printer or the set-up mode skips all of them.
    if (mitDatei_ && pdfGewaehlt()) {
        const QString datei = ePdfDatei->text().trimmed();
        // Tested before the ending is added, since ".pdf" alone would no longer be empty.
        if (datei.isEmpty()) {
            oMessages().qvHinweis(tx("Drucken"), QString(),
                                  tx("Bitte geben Sie den Namen der PDF-Datei an."), false);
            return;
        }
        const QFileInfo fi(mitPdfEndung(datei));
        // A relative name is refused too: it would land wherever the working directory happens to
        // be.
        if (!fi.isAbsolute() || !fi.dir().exists()) {
            oMessages().qvHinweis(
                tx("Drucken"), QString(),
                tx("Der Ordner „%1“ existiert nicht. Bitte wählen Sie einen vorhandenen Ordner.")
                    .arg(QDir::toNativeSeparators(fi.absolutePath())),
                false);
            return;
        }
        if (fi.isDir()) {
            oMessages().qvHinweis(tx("Drucken"), QString(),
                                  tx("Bitte geben Sie einen Dateinamen an, keinen Ordner."), false);
            return;
        }
        if (const QString h = pdfZielHindernis(fi.filePath()); !h.isEmpty()) {
            oMessages().qvHinweis(tx("Drucken"), QString(), keineDateiText(h), false);
            return;
        }
        // Asked last, so the user confirms overwriting only for a target that passed the other
        // checks. "Nein" leads back to the dialog.
        if (fi.exists() &&
            !oMessages().qvJaNeinFrage(tx("Drucken"), QString(),
                                       tx("Die Datei „%1“ besteht bereits. Überschreiben?")
                                           .arg(QDir::toNativeSeparators(fi.filePath())),
                                       false))
            return;
    }
    setModalResult(mrOk);
}

QString StandardPdfDatei(const QString &labelName)
{
    // Without an existing documents folder the home folder takes its place.
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (ordner.isEmpty() || !QDir(ordner).exists())
        ordner = QDir::homePath();
    // Separators would turn the label's name into a path: "A/B:C" becomes "A_B_C".
    QString name = labelName.trimmed();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char('_'));
    // An empty name gives "QSL"; a leading dot, which would hide the file on Unix, gets the same
    // prefix, so ".x" becomes "QSL.x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("QSL") + name;
    const QDir dir(ordner);
    QString datei = dir.filePath(name + QStringLiteral(".pdf"));
    // Counts up until a name is free: if "Karte.pdf" exists, "Karte (2).pdf" is tried, then "Karte
    // (3).pdf".
    for (int n = 2; QFileInfo::exists(datei); ++n)
        datei = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return datei;
}

TPdfDateiFuerAuftrag::TPdfDateiFuerAuftrag(QWidget *owner, const QString &name)
{
    // When the service needs no file both flags stay false, so the destructor leaves its settings
    // alone.
    TPrinterSS &ps = oPrintSS().drucker;
    if (!ps.brauchtPdfDatei())
        return;
    const QString vorschlag = StandardPdfDatei(name);
    QString datei = vorschlag;
    if (!oFileShell().OpenSaveFileDialog(owner, QStringLiteral("pdf"), qddateifilter::PDF,
                                         QFileInfo(vorschlag).absolutePath(), tx("PDF-Datei"),
                                         datei, false) ||
        datei.trimmed().isEmpty()) {
        abgebrochen_ = true;
        return;
    }
    // a pipe or device at the name would hold the job for good
    if (const QString h = pdfZielHindernis(mitPdfEndung(datei.trimmed())); !h.isEmpty()) {
        oMessages().qvHinweis(tx("Drucken"), QString(), keineDateiText(h), false);
        abgebrochen_ = true;
        return;
    }
    // Only here does the object take charge of the service's file name; gesetzt_ tells the
    // destructor to clear it.
    ps.setPdfDatei(mitPdfEndung(datei.trimmed()));
    gesetzt_ = true;
}

TPdfDateiFuerAuftrag::~TPdfDateiFuerAuftrag()
{
    if (gesetzt_)
        oPrintSS().drucker.setPdfDatei(QString());
}

bool DruckerFuerDruckWaehlen(TdbProject &dbLabel)
{
    TPrinterSS &ps = oPrintSS().drucker;
    TDruckerWahlRec R;
    R.drucker = installierteDrucker();
    // The label's printer first, then the labels' printer of the settings, then the system's.
    QString vorwahl = dbLabel.drucker();
    if (vorwahl.isEmpty() && oSetups)
        vorwahl = oSetups->getLabels()->druckername;
    if (vorwahl.isEmpty())
        vorwahl = QPrinterInfo::defaultPrinterName();
    // An index into R.drucker, or -1 when the wanted printer is not installed.
    const int i = vorwahl.isEmpty() ? -1 : findeDrucker(R.drucker, vorwahl, -1);
    R.vorwahl = i >= 0 ? R.drucker[i] : QString();
    // The PDF entry is preselected only when no printer is installed at all; otherwise the first
    // one stands in for a wanted printer that was not found.
    if (R.vorwahl.isEmpty() && !R.drucker.isEmpty())
        R.vorwahl = R.drucker.first();
    R.pdfDatei = StandardPdfDatei(dbLabel.Name());
    // druckorient is nonzero for landscape, hence the negation.
    R.hoch = !dbLabel.druckorient();
    TDruckerWahlForm f;
    f.DatenInForm(R);
    if (f.ShowTransparentModal() != mrOk)
        return false;
    f.DatenAusForm(R);
    // A chosen file leaves the service's printer name as it was. A chosen printer first clears the
    // file name, so that an earlier PDF choice does not linger.
    if (R.gewaehlt.isEmpty()) {
        ps.setPdfDatei(R.pdfDatei);
    } else {
        ps.setPdfDatei(QString());
        ps.setName(R.gewaehlt);
    }
    ps.setHochQuer(R.hoch);
    return true;
}

} // namespace qdprint
