/*
 * Drives printing on a Qt printer, into a PDF file or onto page images, through one device
 * interface. TPrinterSS creates its QPrinter and device lazily in geraet(), and measuring, drawing
 * and settings calls all go through that device unless a foreign one is set. A job runs from
 * BegindocPrim() through text output and newpage() to Enddoc(); fonts set beforehand are kept and
 * put on the canvas when the job starts. Jobs into a PDF file write through a descriptor opened
 * beforehand, and the result is checked for completeness at the end. Stored printer settings are
 * compared with the current state, and a difference leads to a fresh QPrinter that is then written
 * anew.
 */
#include "label/druck/PrinterSS.h"

#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "base/Sprache.h"
#include "label/druck/Length.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdprint {

using qdbase::Deskriptor;
using qdbase::istDateiOhneLink;
using qdbase::Lesen;
using qdbase::oeffneNurDatei;

namespace {
// A length in the device mode's tenths of a millimetre.
int16_t zehntelMm(qdlabel::Length l)
{
    // With the default rounding mode ties go to the even number, so 102.5 tenths become 102. The
    // 16 bits of the device mode hold at most 32767 tenths, about 3.27 m.
    return static_cast<int16_t>(std::nearbyint(l.tenthMm()));
}

// A white image that carries the resolution as dots per metre, so that fonts given in points come
// out at the right pixel size when a QPainter draws on it.
QImage leereSeite(QSize s, int dpi)
{
    QImage b(s, QImage::Format_RGB32);
    b.fill(Qt::white);
    // One metre in pixels is the dots per metre value: 300 dpi gives 1000 / 25.4 * 300 = 11811.02,
    // rounded to 11811.
    const int dpm = qRound(qdlabel::Length::fromMm(1000).toDevicePixelsExact(dpi));
    b.setDotsPerMeterX(dpm);
    b.setDotsPerMeterY(dpm);
    return b;
}
// Read in both directions, by paperSourceForBin() and binForPaperSource(). Each bin and each
// source stands in the table once, so the mapping can be reversed for these entries. Qt's Upper is
// the same value as OnlyOne.
struct BinQuelle
{
    int16_t bin;
    QPrinter::PaperSource quelle;
};

// Bin numbers of the stored settings and Qt's paper sources.
constexpr BinQuelle binTabelle[] = {
    {schacht::Oben, QPrinter::OnlyOne},
    {schacht::Unten, QPrinter::Lower},
    {schacht::Mitte, QPrinter::Middle},
    {schacht::Manuell, QPrinter::Manual},
    {schacht::Umschlag, QPrinter::Envelope},
    {schacht::UmschlagManuell, QPrinter::EnvelopeManual},
    {schacht::Auto, QPrinter::Auto},
    {schacht::Traktor, QPrinter::Tractor},
    {schacht::KleinesFormat, QPrinter::SmallFormat},
    {schacht::GrossesFormat, QPrinter::LargeFormat},
    {schacht::GrosseKapazitaet, QPrinter::LargeCapacity},
    {schacht::Kassette, QPrinter::Cassette},
    {schacht::Formularquelle, QPrinter::FormSource},
};

// Tray names of the print system with a standard bin number.
struct NameBin
{
    const char *name;
    int16_t bin;
};
// Several names may share one bin number, such as Auto and AutoSelect. schaechteAusNamen() gives
// the number to the first tray that claims it, so the order of a printer's trays matters.
constexpr NameBin namenTabelle[] = {
    {"Upper", schacht::Oben},        {"OnlyOne", schacht::Oben},
    {"Lower", schacht::Unten},       {"Middle", schacht::Mitte},
    {"Manual", schacht::Manuell},    {"ManualFeed", schacht::Manuell},
    {"Envelope", schacht::Umschlag}, {"EnvManual", schacht::UmschlagManuell},
    {"Auto", schacht::Auto},         {"AutoSelect", schacht::Auto},
    {"Tractor", schacht::Traktor},   {"LargeCapacity", schacht::GrosseKapazitaet},
    {"Cassette", schacht::Kassette}, {"FormSource", schacht::Formularquelle},
};

// Tray names from the print system's option list ("InputSlot/...: *Auto Tray1 Tray2").
QStringList schachtNamen(const QString &drucker)
{
    // Without the lpoptions program, or without a printer name, the printer simply has no known
    // trays.
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lpoptions"));
    if (lp.isEmpty() || drucker.isEmpty())
        return {};
    QProcess p;
    p.start(lp, {QStringLiteral("-p"), drucker, QStringLiteral("-l")});
    // The caller is blocked for up to three seconds here. After a timeout the process is killed
    // and waited for, so that it has normally ended before the QProcess object goes.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    const QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    for (const QString &z : zeilen) {
        if (!z.startsWith(QLatin1String("InputSlot")))
            continue;
        const int doppel = z.indexOf(u':');
        if (doppel < 0)
            return {};
        // The part after the colon is the list of choices, with an asterisk in front of the
        // default one. The asterisk has to go, or "*Auto" would not match "Auto" in namenTabelle.
        QStringList namen = z.mid(doppel + 1).split(u' ', Qt::SkipEmptyParts);
        for (QString &n : namen)
            if (n.startsWith(u'*'))
                n.remove(0, 1);
        return namen;
    }
    return {};
}

// Default source of druckerPapier. A name Qt doesn't know returns empty lists at once, without
// starting lpoptions for it.
DruckerPapier papierDesDruckers(const QString &name)
{
    DruckerPapier d;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return d;
    d.formate = info.supportedPageSizes();
    d.schaechte = schachtNamen(name);
    return d;
}

} // namespace

// Sets all four attributes either way, so a style whose bit is missing is switched off and nothing
// of the font's former style remains.
void setFontStyles(QFont &f, TFontStyles s)
{
    f.setBold(s & fsBold);
    f.setItalic(s & fsItalic);
    f.setUnderline(s & fsUnderline);
    f.setStrikeOut(s & fsStrikeOut);
}

// Inverse of setFontStyles(): the mask read here, set on another font, gives it the same four
// attributes.
TFontStyles fontStyles(const QFont &f)
{
    TFontStyles s = 0;
    if (f.bold())
        s |= fsBold;
    if (f.italic())
        s |= fsItalic;
    if (f.underline())
        s |= fsUnderline;
    if (f.strikeOut())
        s |= fsStrikeOut;
    return s;
}

// Numbers outside the table all become CustomSource, so the way back through binForPaperSource()
// loses them. TPrinterSS therefore remembers the number last written in schacht_.
QPrinter::PaperSource paperSourceForBin(int16_t bin)
{
    for (const BinQuelle &b : binTabelle)
        if (b.bin == bin)
            return b.quelle;
    // no bin chosen: the printer picks one
    return bin == schacht::Keiner ? QPrinter::Auto : QPrinter::CustomSource;
}

// A source without a table entry reads as schacht::Benutzer, the number from which
// schaechteAusNamen() also starts counting its own trays.
int16_t binForPaperSource(QPrinter::PaperSource q)
{
    for (const BinQuelle &b : binTabelle)
        if (b.quelle == q)
            return b.bin;
    return schacht::Benutzer;
}

// Gives every tray a number of its own. Known names take the standard number, the rest count up
// from schacht::Benutzer. For Auto, Tray1, Tray2, AutoSelect the result is schacht::Auto,
// Benutzer, Benutzer + 1 and Benutzer + 2, the last because Auto already holds the standard
// number.
QList<TSchacht> schaechteAusNamen(const QStringList &namen)
{
    QList<TSchacht> r;
    int16_t frei = schacht::Benutzer;
    for (const QString &n : namen) {
        int16_t nr = 0;
        for (const NameBin &b : namenTabelle)
            if (n.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
                nr = b.bin;
        bool vergeben = false;
        for (const TSchacht &s : r)
            vergeben = vergeben || s.nr == nr;
        // 0 means that no table name matched. The free numbers follow the order of the list, so a
        // stored number means the same tray only while the printer reports its trays in the same
        // order.
        if (nr == 0 || vergeben)
            nr = frei++;
        r.append({nr, n});
    }
    return r;
}

// One pixel is enough for mess_: it carries the resolution, so there is a paint device with the
// right dpi before the first page exists.
BildGeraet::BildGeraet(int dpi, QSize papier, QPoint versatz, QSize seite)
    : dpi_(dpi), papier_(papier), versatz_(versatz), seite_(seite),
      mess_(leereSeite(QSize(1, 1), dpi))
{
}

// Drops the pages of the previous job and opens the first one. The painter works directly on the
// last element of seiten.
bool BildGeraet::beginne(const QString &t)
{
    titel = t;
    seiten.clear();
    seiten.push_back(leereSeite(seite_, dpi_));
    maler_ = std::make_unique<QPainter>(&seiten.back());
    return maler_->isActive();
}

bool BildGeraet::neueSeite()
{
    if (!maler_)
        return false;
    // A new QPainter starts with default settings, so font, pen and brush are carried over to the
    // next page. Clipping and transformation are not.
    const QFont f = maler_->font();
    const QPen pen = maler_->pen();
    const QBrush brush = maler_->brush();
    // The painter must let go of its image before the container grows, because it holds a pointer
    // to an element of it.
    maler_.reset();
    seiten.push_back(leereSeite(seite_, dpi_));
    maler_ = std::make_unique<QPainter>(&seiten.back());
    maler_->setFont(f);
    maler_->setPen(pen);
    maler_->setBrush(brush);
    return true;
}

// Only the painter ends here. The images stay in seiten until the next beginne() clears them.
bool BildGeraet::beende()
{
    maler_.reset();
    return true;
}

QPrinterGeraet::QPrinterGeraet(QPrinter &p) : p_(p)
{
    // Puts the origin at the top left of the printable area instead of the paper's corner. Paper
    // coordinates must therefore have versatzPix() subtracted, as PrintRichEditIntoRect() does for
    // left and top. The device keeps a reference, so the QPrinter must outlive it.
    p_.setFullPage(false);
}

int QPrinterGeraet::dpiX() const
{
    return p_.logicalDpiX();
}
int QPrinterGeraet::dpiY() const
{
    return p_.logicalDpiY();
}

// The printable area without the margins; papierPix() is the whole sheet and versatzPix() the
// position of this area on it.
QSize QPrinterGeraet::seitePix() const
{
    return p_.pageRect(QPrinter::DevicePixel).size().toSize();
}
QSize QPrinterGeraet::papierPix() const
{
    return p_.paperRect(QPrinter::DevicePixel).size().toSize();
}
QPoint QPrinterGeraet::versatzPix() const
{
    return p_.pageRect(QPrinter::DevicePixel).topLeft().toPoint();
}

QPrinterGeraet::~QPrinterGeraet()
{
    // a job left open is no print
    if (maler_) {
        // The painter has to end while the QPrinter still has its output, and before the real file
        // name is put back in place of the descriptor path.
        maler_->end();
        maler_.reset();
        p_.setOutputFileName(datei_);
    }
    // After a finished job the descriptor is already released and this does nothing; otherwise the
    // unfinished file is removed.
    gibDateiFrei(true);
}

namespace {
// Prefers the specific cause from keinDateiZiel() and falls back to a general message when that
// finds none.
QString keineDatei(const QString &datei)
{
    const QString h = qdbase::keinDateiZiel(datei);
    return !h.isEmpty() ? h
                        : Sprachtext(QStringLiteral("„%1“ ist keine gewöhnliche Datei"))
                              .arg(QDir::toNativeSeparators(datei));
}

QString nichtSchreibbar(const QString &datei)
{
    return Sprachtext(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden"))
        .arg(QDir::toNativeSeparators(datei));
}
} // namespace

// An empty result means that nothing stands in the way of the name as a target.
QString pdfZielHindernis(const QString &datei)
{
    return qdbase::keinDateiZiel(datei);
}

// Opens the job's file without waiting on what lies at its name: a free name is created, a
// regular file is taken, anything else is refused with its cause in fehler_.
bool QPrinterGeraet::oeffneDatei(const QString &datei)
{
    gibDateiFrei(false);
    const QByteArray name = QFile::encodeName(datei);
    // O_EXCL makes the open succeed only for a free name, so success also tells that this job
    // created the file. That decides later whether a failed start may delete it. O_NONBLOCK keeps
    // the call from waiting on something like a pipe.
    Deskriptor neu(::open(name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666));
    const bool angelegt = bool(neu);
    neu.schliesse();
    QFile f;
    const Lesen r = oeffneNurDatei(datei, f, QIODevice::ReadWrite);
    if (r != Lesen::Ok) {
        fehler_ = r == Lesen::KeineDatei || !pdfZielHindernis(datei).isEmpty()
                      ? keineDatei(datei)
                      : nichtSchreibbar(datei);
        // Only a file created a moment ago by this call is cleared away; one that was there before
        // stays.
        if (angelegt && istDateiOhneLink(datei))
            QFile::remove(datei);
        return false;
    }
    // The duplicate keeps the file open after f closes its own descriptor. dup() does not pass on
    // the close-on-exec flag, so it is set again below; otherwise child processes such as
    // lpoptions would inherit the file.
    dateiFd_ = ::dup(f.handle());
    f.close();
    if (dateiFd_ < 0) {
        fehler_ = nichtSchreibbar(datei);
        return false;
    }
    ::fcntl(dateiFd_, F_SETFD, FD_CLOEXEC);
    datei_ = datei;
    angelegt_ = angelegt;
    return true;
}

// Closes the job's file; with entfernen a file cut short goes, but only while the name still
// stands for the regular file this job wrote.
void QPrinterGeraet::gibDateiFrei(bool entfernen)
{
    if (dateiFd_ < 0)
        return;
    struct stat eigen
    {
    };
    struct stat amNamen
    {
    };
    // Device and inode must agree between descriptor and name, so a file that was moved away or
    // replaced meanwhile is left alone. lstat() looks at the name itself instead of following a
    // link. The descriptor is closed only afterwards: while it is open, the inode number can't be
    // given to another file.
    if (entfernen && ::fstat(dateiFd_, &eigen) == 0 &&
        ::lstat(QFile::encodeName(datei_).constData(), &amNamen) == 0 &&
        S_ISREG(amNamen.st_mode) && amNamen.st_dev == eigen.st_dev &&
        amNamen.st_ino == eigen.st_ino)
        QFile::remove(datei_);
    ::close(dateiFd_);
    // -1 is the mark for "no file held", on which beende(), the destructor and this method itself
    // rely.
    dateiFd_ = -1;
    angelegt_ = false;
}

// Starts a job, with its own file handling only for PDF output with a file name. On failure the
// QPrinter gets its real file name back, so that a later attempt doesn't start from a descriptor
// path.
bool QPrinterGeraet::beginne(const QString &titel)
{
    fehler_.clear();
    gibDateiFrei(false);
    datei_.clear();
    p_.setDocName(titel);
    const QString datei = p_.outputFileName();
    const bool inDatei = p_.outputFormat() == QPrinter::PdfFormat && !datei.isEmpty();
    if (inDatei) {
        if (!oeffneDatei(datei))
            return false;
        // The engine opens the file checked, not what the name may stand for by then.
        p_.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(dateiFd_));
    }
    maler_ = std::make_unique<QPainter>();
    if (!maler_->begin(&p_)) {
        maler_.reset();
        if (inDatei) {
            p_.setOutputFileName(datei);
            if (fehler_.isEmpty())
                fehler_ = nichtSchreibbar(datei);
            // A file that existed before the job is kept when the start fails; only one created
            // for the job is removed.
            gibDateiFrei(angelegt_);
        }
        return false;
    }
    return true;
}

// The same painter goes on across pages here, so font and pen stay without being carried over as
// in BildGeraet.
bool QPrinterGeraet::neueSeite()
{
    return p_.newPage();
}

bool QPrinterGeraet::beende()
{
    fehler_.clear();
    if (!maler_)
        return false;
    // Ending the painter writes the rest of the document, so the check for completeness can come
    // only after it. Without an open job the result is false with an empty fehler_.
    bool ok = maler_->end();
    maler_.reset();
    if (dateiFd_ < 0)
        return ok;
    // The name is restored before the descriptor closes, whether or not the job went well.
    p_.setOutputFileName(datei_);
    // The PDF engine reports no failed write: the file tells whether it was written whole.
    if (ok && !pdfVollstaendig(QStringLiteral("/proc/self/fd/%1").arg(dateiFd_))) {
        ok = false;
        fehler_ = Sprachtext(QStringLiteral("Die Datei „%1“ konnte nicht vollständig geschrieben "
                                            "werden (Datenträger voll oder nicht beschreibbar)"))
                      .arg(QDir::toNativeSeparators(datei_));
    }
    // a file cut short is no print: it does not stay behind as one
    gibDateiFrei(!ok);
    return ok;
}

// Judges a PDF by its end: the last startxref must be followed by a number and %%EOF, and at that
// offset the file must contain "xref". A file with a cross-reference stream instead of a table
// therefore counts as incomplete.
bool pdfVollstaendig(const QString &datei)
{
    QFile f;
    if (oeffneNurDatei(datei, f) != Lesen::Ok)
        return false;
    const qint64 groesse = f.size();
    if (groesse < 16)
        return false;
    // The trailer is looked for in the last 1024 bytes, or in the whole file if it is shorter.
    const qint64 ende = std::min<qint64>(groesse, 1024);
    if (!f.seek(groesse - ende))
        return false;
    const QByteArray schluss = f.read(ende);
    const qsizetype s = schluss.lastIndexOf("startxref");
    if (s < 0 || schluss.indexOf("%%EOF", s) < 0)
        return false;
    bool zahl = false;
    // The 9 is the length of "startxref". From "startxref\n5120\n%%EOF" the slice is "\n5120\n",
    // which trims to 5120; that offset must lie inside the file.
    const qint64 xref =
        schluss.mid(s + 9, schluss.indexOf("%%EOF", s) - s - 9).trimmed().toLongLong(&zahl);
    if (!zahl || xref <= 0 || xref >= groesse || !f.seek(xref))
        return false;
    return f.read(4) == "xref";
}

QPaintDevice *QPrinterGeraet::messGeraet()
{
    return &p_;
}

qdbase::Seam<QStringList()> druckerNamen([] { return QPrinterInfo::availablePrinterNames(); });

namespace {
void (*druckerStartSchritt)() = nullptr;

// The printer list of the choice; a waiting start step runs first.
QStringList druckerListe()
{
    // The pointer is cleared before the call, so the step runs once, and a step that itself asks
    // for the printers does not call itself again.
    if (void (*schritt)() = std::exchange(druckerStartSchritt, nullptr))
        schritt();
    return druckerNamen();
}
} // namespace

QStringList installierteDrucker()
{
    return druckerListe();
}

// Replaces a step still waiting; nullptr withdraws it. It runs at the next request for the printer
// list, not here.
void setDruckerStartSchritt(void (*schritt)())
{
    druckerStartSchritt = schritt;
}

qdbase::Seam<DruckerPapier(const QString &)> druckerPapier(papierDesDruckers);

// Looks for an equal name first and then for the first name that begins with the one sought. With
// "Lager 2" and "Lager", "Lager" finds index 1 and "Lag" index 0. Names of 29 characters or more
// are matched by the second pass alone. An empty name fits any beginning and so finds the first
// entry; with no match aktuell comes back.
int findeDrucker(const QStringList &namen, const QString &name, int aktuell)
{
    for (int i = 0; i < namen.size(); ++i)
        if (namen[i].size() < 29 && namen[i] == name)
            return i;
    for (int i = 0; i < namen.size(); ++i)
        if (namen[i].startsWith(name))
            return i;
    return aktuell;
}

TPrinterSS::TPrinterSS() : font(QStringLiteral("Arial"), 10) {}
TPrinterSS::~TPrinterSS() = default;

QString TPrinterSS::getName() const
{
    // Without a default printer indexOf() gives -1, and value() answers an index outside the list
    // with an empty string. geraet() takes an empty name as PDF output.
    const int nr = gewaehlt_ ? nr_ : druckerListe().indexOf(QPrinterInfo::defaultPrinterName());
    return druckerListe().value(nr);
}

void TPrinterSS::setName(const QString &s)
{
    const QStringList namen = druckerListe();
    // -2 can't be an index and here means "not found"; the choice then stays as it was.
    const int i = findeDrucker(namen, s, -2);
    if (i >= 0)
        setNr(i);
}

void TPrinterSS::setNr(int i)
{
    if (i >= getAnzPrinter())
        return;
    // The printer in use chosen again keeps its device and what was set on it (copies).
    const bool gleich = i == getNr();
    // The comparison with getNr() above has to come before this assignment, or every choice would
    // look like the old one.
    nr_ = i;
    gewaehlt_ = true;
    if (gleich)
        return;
    // The device refers to the QPrinter and must go first. The saved page and the tray number
    // belong to the former printer and go too; geraet() builds the new pair when it is next
    // needed.
    druckerGeraet_.reset();
    drucker_.reset();
    vorPdfSeite_.reset();
    schacht_ = schacht::Keiner;
}

int TPrinterSS::getNr() const
{
    // -1 stands for the system's default printer
    return gewaehlt_ && nr_ >= 0 ? nr_ : druckerListe().indexOf(QPrinterInfo::defaultPrinterName());
}

int TPrinterSS::getAnzPrinter() const
{
    return static_cast<int>(druckerListe().size());
}

// A foreign device takes precedence. Otherwise printer and device are made on first use, so even a
// plain question about the resolution may create them. A PDF file name overrides the chosen
// printer.
DruckGeraet *TPrinterSS::geraet()
{
    if (fremd_)
        return fremd_;
    if (!druckerGeraet_) {
        drucker_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString name = getName();
        if (name.isEmpty() || !pdf_.isEmpty()) {
            drucker_->setOutputFormat(QPrinter::PdfFormat);
            drucker_->setOutputFileName(pdf_);
        } else {
            drucker_->setPrinterName(name);
        }
        druckerGeraet_ = std::make_unique<QPrinterGeraet>(*drucker_);
    }
    return druckerGeraet_.get();
}

// Switches between PDF file and printer, also on an existing QPrinter; an empty name leads back to
// the printer. The job counter starts again, so the next job takes the plain name. Naming the same
// file again keeps the page set by setPdfSeite().
void TPrinterSS::setPdfDatei(const QString &datei)
{
    const bool andere = datei != pdf_;
    pdf_ = datei;
    pdfAuftraege_ = 0;
    if (drucker_) {
        if (!pdf_.isEmpty())
            drucker_->setOutputFormat(QPrinter::PdfFormat);
        else if (!getName().isEmpty())
            drucker_->setPrinterName(getName());
        drucker_->setOutputFileName(pdf_);
        // the last file's page goes with it
        if (andere && vorPdfSeite_)
            drucker_->setPageLayout(*vorPdfSeite_);
    }
    // The saved layout has served its purpose once it is restored; the next setPdfSeite() saves
    // the then current one.
    if (andere)
        vorPdfSeite_.reset();
}

int TPrinterSS::getLogpixelsX()
{
    return geraet()->dpiX();
}
int TPrinterSS::getLogpixelsY()
{
    return geraet()->dpiY();
}

// Starts a job and answers whether it runs. An empty title keeps the last one. On failure
// beginFehler_ holds the device's message.
bool TPrinterSS::BegindocPrim(const QString &titel)
{
    if (!titel.isEmpty())
        titel_ = titel;
    DruckGeraet *g = geraet();
    const bool inPdf = !fremd_ && drucker_ && !pdf_.isEmpty();
    if (inPdf) {
        QString datei = pdf_;
        if (pdfAuftraege_ > 0) {
            const QFileInfo fi(pdf_);
            const QString endung = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
            // Later jobs into the same PDF name get a number instead of overwriting the first:
            // after "liste.pdf" comes "liste (2).pdf". Only the last suffix is split off, so
            // "a.b.pdf" becomes "a.b (2).pdf".
            datei = fi.path() + QLatin1Char('/') + fi.completeBaseName() +
                    QStringLiteral(" (%1)").arg(pdfAuftraege_ + 1) + endung;
        }
        drucker_->setOutputFileName(datei);
    }
    beginFehler_.clear();
    druckt_ = g->beginne(titel_);
    if (!druckt_)
        beginFehler_ = g->fehler();
    // Only jobs that began are counted, so a failed start does not use up a number.
    if (druckt_ && inPdf)
        ++pdfAuftraege_;
    // A job that did not begin leaves the printer active for good: the next job gets a fresh
    // one with the same page and copies.
    if (!druckt_ && !fremd_ && drucker_ && drucker_->printerState() == QPrinter::Active) {
        const QPageLayout seite = drucker_->pageLayout();
        const int kopien = drucker_->copyCount();
        // Device before printer, as it refers to it. geraet() must then run before drucker_ is
        // used again, since it creates the new one.
        druckerGeraet_.reset();
        drucker_.reset();
        geraet();
        drucker_->setPageLayout(seite);
        drucker_->setCopyCount(kopien);
    }
    // Pages count from 1 during a job. Enddoc() leaves the number standing, so it can still be
    // read until the next start.
    seite_ = druckt_ ? 1 : 0;
    // setFontParam() may have been called while there was no canvas, so the font is put on it now.
    if (druckt_)
        getCanvas()->setFont(font);
    return druckt_;
}

// Without a running job this is true and does nothing. druckt_ falls back even when ending fails,
// so a failed job is not ended twice.
bool TPrinterSS::Enddoc()
{
    endFehler_.clear();
    bool ok = true;
    if (druckt_) {
        DruckGeraet *g = geraet();
        ok = g->beende();
        if (!ok)
            endFehler_ = g->fehler();
    }
    druckt_ = false;
    return ok;
}

// The page number rises only when the device really started a page.
void TPrinterSS::newpage()
{
    if (druckt_ && geraet()->neueSeite())
        ++seite_;
}

QPainter *TPrinterSS::getCanvas()
{
    return geraet()->painter();
}

// Measures with the device that prints, so widths and heights are in its pixels. The measuring
// device serves for this outside a job too.
QFontMetrics TPrinterSS::metrik()
{
    return QFontMetrics(font, geraet()->messGeraet());
}

// An empty name and a size of 0 or less keep the former value, while style and colour are replaced
// each time. The colour reaches the canvas only when text is drawn.
void TPrinterSS::setFontParam(const QString &FontName, int32_t FontSize, TFontStyles FontStyle,
                              const QColor &FontColor)
{
    if (!FontName.isEmpty())
        font.setFamily(FontName);
    if (FontSize > 0)
        font.setPointSize(FontSize);
    setFontStyles(font, FontStyle);
    fontFarbe = FontColor;
    if (QPainter *p = getCanvas())
        p->setFont(font);
}

// The line height of the font, the same for any text including an empty one.
int TPrinterSS::textheight(const QString &s)
{
    Q_UNUSED(s);
    return metrik().height();
}

int TPrinterSS::textwidth(const QString &s)
{
    return metrik().horizontalAdvance(s);
}

void TPrinterSS::textout(int x, int y, const QString &s)
{
    QPainter *p = getCanvas();
    if (!p)
        return;
    p->setFont(font);
    p->setPen(fontFarbe);
    // x and y are the top left corner of the text, not its baseline. The rectangle of 1048576
    // pixels each way just keeps the text from being limited. The canvas pen stays in the font
    // colour afterwards.
    p->drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                s);
}

// Writes one clipped line or a wrapped block and answers the height used, also when there is no
// canvas. With a font height of 50, a spacing of 10 and three wrapped lines that is 180. An empty
// text takes one line when fixed, but 0 when flexible.
int TPrinterSS::textoutbreite(int x, int y, const QString &s, int breite, bool flexibel,
                              int flexzeilenabstand)
{
    const int b = textheight(QStringLiteral("X")) + flexzeilenabstand;
    QPainter *p = getCanvas();
    if (!flexibel) {
        if (p) {
            p->save();
            p->setFont(font);
            p->setPen(fontFarbe);
            p->setClipRect(QRect(x, y, breite, b));
            p->drawText(QRect(x, y, 1 << 20, b), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        s);
            p->restore();
        }
        return b;
    }
    const QStringList z = zeilen(s, breite);
    for (int k = 0; k < z.size(); ++k)
        textout(x, y + k * b, z[k]);
    return static_cast<int>(z.size()) * b;
}

// Splits a text into lines that fit breite. No character is dropped, blanks at a line's end
// included, so the lines joined give s again. If six characters of equal width fit, "ab cd efgh"
// becomes "ab cd " and "efgh".
QStringList TPrinterSS::zeilen(const QString &s, int breite)
{
    auto bruch = [](const QString &r, int i) {
        // r[i - 1] is the last character of the prefix
        if (i == r.size())
            return true;
        // A line may end after a blank, comma, semicolon or hyphen, and after a full stop only
        // when a blank follows, so "3.5" stays together. The caller passes i from 1 up, and the
        // end was handled above, so both indexes are valid.
        const QChar c = r[i - 1];
        if (c == u' ' || c == u',' || c == u';')
            return true;
        if (c == u'.' && r[i] == u' ')
            return true;
        return c == u'-';
    };
    QStringList z;
    QString r = s;
    while (!r.isEmpty()) {
        int n = 0;
        // Tries the longest prefix first, so the first hit fills the line as far as possible.
        for (int i = static_cast<int>(r.size()); i >= 1; --i)
            if (bruch(r, i) && textwidth(r.left(i)) <= breite) {
                n = i;
                break;
            }
        // A word wider than the line is cut between characters. At least one character is taken
        // even when none fits, or the outer loop would never end.
        if (n == 0) {
            while (n < r.size() && textwidth(r.left(n + 1)) <= breite)
                ++n;
            if (n == 0)
                n = 1;
        }
        z << r.left(n);
        r.remove(0, n);
    }
    return z;
}

// Prints whole lines of a range of doc and answers where to go on, so a caller can pass the result
// as the next StartPos. If not even the first line fits, the answer is the start itself; a loop
// over pages must allow for that.
int TPrinterSS::PrintRichEditIntoRect(const QTextDocument &doc, const TRect &PageRect,
                                      int RectScaling, int StartPos, int EndPos)
{
    // characterCount() includes the closing paragraph mark, which is not part of the text. A
    // negative or too large EndPos means the end of the document.
    const int laenge = std::max(0, doc.characterCount() - 1);
    const int ende = EndPos < 0 || EndPos > laenge ? laenge : EndPos;
    const int start = std::clamp(StartPos, 0, laenge);
    DruckGeraet *g = geraet();
    const int dx = g->dpiX(), dy = g->dpiY();
    if (start >= ende || dx <= 0 || dy <= 0)
        return std::max(start, ende);

    int l = PageRect.Left, t = PageRect.Top, r = PageRect.Right, b = PageRect.Bottom;
    if (RectScaling != 0) {
        // 0 leaves the rectangle in printer pixels. Otherwise a hundredth of the amount is the
        // number of units per inch: with 2540 the values are millimetres, and 20 at 300 dpi gives
        // 20 * 300 * 100 / 2540 = 236 pixels. With a negative scaling, right and bottom count
        // inward from the paper size.
        const int64_t s = std::abs(int64_t(RectScaling));
        const auto muldiv = [s](int v, int d) {
            return static_cast<int>(std::llround(double(v) * d * 100 / double(s)));
        };
        const QPoint versatz = g->versatzPix();
        const QSize papier = g->papierPix();
        l = muldiv(l, dx) - versatz.x();
        t = muldiv(t, dy) - versatz.y();
        r = RectScaling > 0 ? muldiv(r, dx) : papier.width() - muldiv(r, dx);
        b = RectScaling > 0 ? muldiv(b, dy) : papier.height() - muldiv(b, dy);
    }
    const int breite = r - l, hoehe = b - t;
    if (breite <= 0 || hoehe <= 0)
        return start;

    // The range as a document of its own, laid out for the printer.
    std::unique_ptr<QTextDocument> quelle(doc.clone());
    // The cursor needs a document it may change, but doc is const, hence the clone.
    QTextCursor c(quelle.get());
    c.setPosition(start);
    c.setPosition(ende, QTextCursor::KeepAnchor);
    QTextDocument teil;
    teil.setDefaultFont(doc.defaultFont());
    // Set before the text goes in, so that lines break by the printer's font metrics and heights
    // come in its pixels. The margin of 0 lets the text use the full width and start at the top
    // edge.
    teil.documentLayout()->setPaintDevice(g->messGeraet());
    teil.setDocumentMargin(0);
    QTextCursor(&teil).insertFragment(c.selection());
    teil.setTextWidth(breite);

    // Goes line by line until one ends below the rectangle. With lines of 50 pixels and a height
    // of 120, the bottoms 50 and 100 fit and 150 does not: passt becomes 100 and erstesNicht the
    // start of the third line.
    int erstesNicht = -1;
    int passt = 0;
    for (QTextBlock blk = teil.begin(); blk.isValid() && erstesNicht < 0; blk = blk.next()) {
        const QTextLayout *tl = blk.layout();
        if (!tl)
            continue;
        const qreal y0 = teil.documentLayout()->blockBoundingRect(blk).top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine z = tl->lineAt(i);
            const qreal unten = y0 + z.y() + z.height();
            if (unten > hoehe) {
                erstesNicht = blk.position() + z.textStart();
                break;
            }
            passt = static_cast<int>(std::ceil(unten));
        }
    }

    // Without a canvas nothing is drawn, but the answer is the same, so a call outside a job
    // measures. Clipping to passt instead of the full height keeps the upper part of the next line
    // off the page.
    if (QPainter *p = getCanvas(); p && passt > 0) {
        p->save();
        const QRect klip(l, t, breite, passt);
        p->setClipRect(klip);
        p->translate(l, t);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, 0, breite, passt);
        // Text without a colour of its own takes the palette's text colour; black makes it
        // independent of the screen's colour scheme.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        teil.documentLayout()->draw(p, ctx);
        p->restore();
    }
    // erstesNicht counts within the extracted part, so start is added to get a position in doc.
    return erstesNicht < 0 ? ende : start + erstesNicht;
}

QStringList TPrinterSS::getFonts() const
{
    return QFontDatabase::families();
}

QList<TPapierformat> TPrinterSS::getPaperSizes() const
{
    const QString name = getName();
    if (name.isEmpty())
        return {};
    QList<TPapierformat> r;
    // The number given out is Qt's Windows paper id, the same kind that leseModus() and schreibe()
    // use as dmPaperSize.
    const DruckerPapier d = druckerPapier(name);
    for (const QPageSize &ps : d.formate)
        r.append({static_cast<int16_t>(ps.windowsId()), ps.name(), ps.size(QPageSize::Millimeter)});
    return r;
}

QList<TSchacht> TPrinterSS::getPaperBins() const
{
    const QString name = getName();
    if (name.isEmpty())
        return {};
    return schaechteAusNamen(druckerPapier(name).schaechte);
}

// nullptr with a foreign device. The settings methods then change nothing, and the getters answer
// with portrait, one copy and collated.
QPrinter *TPrinterSS::qprinter()
{
    if (fremd_)
        return nullptr;
    geraet();
    return drucker_.get();
}

bool TPrinterSS::getHochQuer()
{
    QPrinter *p = qprinter();
    return !p || p->pageLayout().orientation() == QPageLayout::Portrait;
}

// Sets a borderless page of the given size, for PDF files only; sizes of 0 or less are ignored.
void TPrinterSS::setPdfSeite(qdlabel::Length breite, qdlabel::Length hoehe)
{
    QPrinter *p = qprinter();
    const double b = breite.mm(), h = hoehe.mm();
    if (!p || pdf_.isEmpty() || b <= 0 || h <= 0)
        return;
    // Saved at the first call only, so that several label sizes in a row still lead back to the
    // layout from before the first. setPdfDatei() restores it when the file changes.
    if (!vorPdfSeite_)
        vorPdfSeite_ = p->pageLayout();
    p->setPageOrientation(QPageLayout::Portrait);
    // The size goes in upright with the short side as width, and the orientation turns it: 100 x
    // 50 mm is set as 50 x 100 and then landscape. ExactMatch keeps Qt from replacing it by a
    // standard format of nearly the same size.
    p->setPageSize(QPageSize(QSizeF(std::min(b, h), std::max(b, h)), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch));
    p->setPageOrientation(b > h ? QPageLayout::Landscape : QPageLayout::Portrait);
    p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void TPrinterSS::setHochQuer(bool h)
{
    if (QPrinter *p = qprinter())
        p->setPageOrientation(h ? QPageLayout::Portrait : QPageLayout::Landscape);
}

int TPrinterSS::getKopien()
{
    QPrinter *p = qprinter();
    return p ? p->copyCount() : 1;
}

void TPrinterSS::setKopien(int i)
{
    if (QPrinter *p = qprinter())
        p->setCopyCount(i);
}

bool TPrinterSS::machtKopien()
{
    QPrinter *p = qprinter();
    return p && p->supportsMultipleCopies();
}

bool TPrinterSS::kopienSortiert()
{
    QPrinter *p = qprinter();
    return !p || p->collateCopies();
}

bool TPrinterSS::GetPrinterSettings(Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.GetPrinterSettings in"));
    const bool ok = leseModus(m);
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.GetPrinterSettings out (result:%1)")
                           .arg(ok ? QStringLiteral("ja") : QStringLiteral("nein")));
    return ok;
}

// Reads the QPrinter into a device mode. The values are gathered in g and handed over at the end,
// so m stays untouched on failure.
bool TPrinterSS::leseModus(Geraetemodus &m)
{
    QPrinter *p = qprinter();
    if (!p)
        return false;
    Geraetemodus g;
    const QPageSize ps = p->pageLayout().pageSize();
    const QSizeF mm = ps.size(QPageSize::Millimeter);
    // a user size is paper size 0 with its width and length, as it was written
    g.dmPaperSize = ps.id() == QPageSize::Custom ? 0 : static_cast<int16_t>(ps.windowsId());
    g.dmPaperWidth = zehntelMm(qdlabel::Length::fromMm(mm.width()));
    g.dmPaperLength = zehntelMm(qdlabel::Length::fromMm(mm.height()));
    // the bin last written reads back as it was when Qt's source still stands for it
    g.dmDefaultSource = paperSourceForBin(schacht_) == p->paperSource()
                            ? schacht_
                            : binForPaperSource(p->paperSource());
    // QPrinter has a single resolution, so both fields get the same value.
    g.dmPrintQuality = static_cast<int16_t>(p->resolution());
    g.dmYResolution = static_cast<int16_t>(p->resolution());
    g.dmFields = Geraetemodus::DM_PAPERSIZE | Geraetemodus::DM_PAPERLENGTH |
                 Geraetemodus::DM_PAPERWIDTH | Geraetemodus::DM_DEFAULTSOURCE |
                 Geraetemodus::DM_PRINTQUALITY | Geraetemodus::DM_YRESOLUTION;
    g.hoch = p->pageLayout().orientation() == QPageLayout::Portrait;
    g.kopien = static_cast<int16_t>(p->copyCount());
    m = g;
    return true;
}

// Starts over with a new QPrinter, so no earlier setting remains, neither orientation nor copies.
// Pointers obtained from qprinter() or geraet() before this are no longer valid.
void TPrinterSS::zuruecksetzen()
{
    druckerGeraet_.reset();
    drucker_.reset();
    vorPdfSeite_.reset();
    schacht_ = schacht::Keiner;
    ++zurueck_;
    geraet();
}

void TPrinterSS::schreibe(const Geraetemodus &m)
{
    QPrinter *p = qprinter();
    if (!p)
        return;
    // The vertical resolution wins over the quality. Values of 0 or less are not a resolution and
    // leave the printer's own.
    if (m.dmYResolution > 0)
        p->setResolution(m.dmYResolution);
    else if (m.dmPrintQuality > 0)
        p->setResolution(m.dmPrintQuality);
    QPageSize ps;
    if (m.dmPaperSize != 0)
        ps = QPageSize(QPageSize::id(m.dmPaperSize));
    // Width and length count when there is no paper number or Qt has no format for it. If they are
    // missing as well, ps stays invalid and the printer keeps its size.
    if ((m.dmPaperSize == 0 || ps.id() == QPageSize::Custom) && m.dmPaperWidth > 0 &&
        m.dmPaperLength > 0)
        ps = QPageSize(QSizeF(qdlabel::Length::fromTenthMm(m.dmPaperWidth).mm(),
                              qdlabel::Length::fromTenthMm(m.dmPaperLength).mm()),
                       QPageSize::Millimeter);
    if (ps.isValid())
        p->setPageSize(ps);
    p->setPaperSource(paperSourceForBin(m.dmDefaultSource));
    // The number itself is kept beside Qt's source, so that leseModus() can return it unchanged.
    schacht_ = m.dmDefaultSource;
    p->setPageOrientation(m.hoch ? QPageLayout::Portrait : QPageLayout::Landscape);
    p->setCopyCount(m.kopien > 0 ? m.kopien : 1);
}

// Writes only on a difference, because writing replaces the QPrinter. With equal settings the
// existing device stays in use.
void TPrinterSS::SetPrinterSettingsPrim(const Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim in"));
    Geraetemodus jetzt;
    if (qprinter() && !(leseModus(jetzt) && jetzt == m)) {
        qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim DoChange"));
        zuruecksetzen();
        schreibe(m);
    }
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim out"));
}

// Compares the wanted values with the current ones and, on a difference, writes them to a fresh
// printer. Orientation and copies then come from that fresh printer, so a caller has to set them
// after this call.
void TPrinterSS::SetPrinterSettings(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                                    int16_t Schacht, bool Benutzerformat, qdlabel::Length Breite,
                                    qdlabel::Length Hoehe)
{
    if (!qprinter())
        return;
    const QString name = getName().toUpper();
    const auto mm = [](qdlabel::Length v) {
        // Two decimals with a comma, padded to six characters: 62 mm appears as " 62,00" in the
        // log.
        return QStringLiteral("%1").arg(v.mm(), 6, 'f', 2).replace(u'.', u',');
    };
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.SetPrinterSettings in (Name:%1,PrintQuality:%2,"
                                      "YResolution:%3,Papersize:%4,Schacht:%5,Benutzerformat:%6,"
                                      "Breite:%7,Hoehe:%8")
                           .arg(name)
                           .arg(PrintQuality)
                           .arg(YResolution)
                           .arg(Papersize)
                           .arg(Schacht)
                           .arg(Benutzerformat ? QStringLiteral("ja") : QStringLiteral("nein"))
                           .arg(mm(Breite), mm(Hoehe)));
    const QString aus = QStringLiteral("TPrinterSS.SetPrinterSettings out (Name:%1)").arg(name);
    // For printers with this in their name, tray and user size are neither compared nor written;
    // the paper number alone decides.
    const bool dymo = name.contains(QStringLiteral("DYMO"));
    const bool frei = !dymo && Benutzerformat && Breite > qdlabel::Length();
    Geraetemodus m;
    bool aendern = !leseModus(m);
    if (!aendern) {
        // A YResolution of 0 means "not given"; a quality above 100 then serves as the vertical
        // resolution too, so 600 and 0 expect 600 in both fields.
        if (m.dmPrintQuality != PrintQuality)
            aendern = true;
        else if (YResolution != 0 ? m.dmYResolution != YResolution
                                  : PrintQuality > 100 && m.dmYResolution != PrintQuality)
            aendern = true;
        else if (m.dmPaperSize != Papersize)
            aendern = true;
        else if (frei && (m.dmPaperWidth != zehntelMm(Breite) ||
                          m.dmPaperLength != zehntelMm(Hoehe) || m.dmPaperSize != 0))
            aendern = true;
        else if (!dymo && m.dmDefaultSource != Schacht)
            aendern = true;
    }
    if (!aendern) {
        qdbase::SQLMonitor(aus);
        return;
    }
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.SetPrinterSettings DoChange"));
    zuruecksetzen();
    Geraetemodus n;
    // Fields not set below keep the new printer's values, so schreibe() gets a complete device
    // mode.
    leseModus(n);
    n.dmPrintQuality = PrintQuality;
    if (YResolution != 0)
        n.dmYResolution = YResolution;
    else if (PrintQuality > 100)
        n.dmYResolution = PrintQuality;
    n.dmFields |= Geraetemodus::DM_PRINTQUALITY | Geraetemodus::DM_YRESOLUTION;
    n.dmPaperSize = Papersize;
    n.dmFields |= Geraetemodus::DM_PAPERSIZE;
    if (!dymo) {
        if (frei) {
            n.dmPaperWidth = zehntelMm(Breite);
            n.dmPaperLength = zehntelMm(Hoehe);
            // Must come after the paper number was taken over above: 0 makes schreibe() use width
            // and length instead of a format.
            n.dmPaperSize = 0;
            n.dmFields |= Geraetemodus::DM_PAPERSIZE | Geraetemodus::DM_PAPERLENGTH |
                          Geraetemodus::DM_PAPERWIDTH;
        }
        n.dmDefaultSource = Schacht;
        n.dmFields |= Geraetemodus::DM_DEFAULTSOURCE;
    }
    schreibe(n);
    qdbase::SQLMonitor(aus);
}

// Holds the dialog as a replaceable function. Being a local static it exists from the first call
// on, whatever the order in which other static objects are set up. While nothing is assigned,
// DoPrintSetupDialog() answers false.
qdbase::Seam<bool(const QStringList &, const QString &, QString &, bool &)> &
DruckerEinrichtungDialog()
{
    static qdbase::Seam<bool(const QStringList &, const QString &, QString &, bool &)> seam;
    return seam;
}

qdbase::Seam<bool(QPrinter &)> &DruckDialog()
{
    static qdbase::Seam<bool(QPrinter &)> seam;
    return seam;
}

bool TPrinterSS::DoPrintSetupDialog()
{
    auto &dialog = DruckerEinrichtungDialog();
    if (!dialog)
        return false;
    // Our own choice: Qt's page set-up works with native printers only, not with a PDF file.
    const QStringList drucker = installierteDrucker();
    const QString aktuell = gewaehlt_ ? getName() : QPrinterInfo::defaultPrinterName();
    QString gewaehlt;
    bool hoch = getHochQuer();
    // A current printer that is no longer in the list is passed as an empty name. If the dialog is
    // cancelled, nothing has been changed yet.
    if (!dialog(drucker, drucker.contains(aktuell) ? aktuell : QString(), gewaehlt, hoch))
        return false;
    if (gewaehlt.isEmpty())
        setNr(-1);
    else
        setName(gewaehlt);
    // Must follow the choice of printer: setNr() discards the QPrinter when another one is chosen,
    // and an orientation set before would go with it.
    setHochQuer(hoch);
    return true;
}

// The dialog works on the very QPrinter that geraet() prints with, so what it sets there applies
// to the next job. With a foreign device or without a dialog the answer is false.
bool TPrinterSS::DoPrintDialog()
{
    QPrinter *p = qprinter();
    auto &dialog = DruckDialog();
    return p && dialog && dialog(*p);
}

} // namespace qdprint
