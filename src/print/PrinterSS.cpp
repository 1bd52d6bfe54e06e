/*
 * Prints text and pages either through a QPrinter, to paper or PDF, or onto images, with both
 * kinds of target behind one device interface. TPrinterSS asks geraet() for the device, which
 * prefers one given from outside and otherwise builds a QPrinter on first need. A document runs
 * from BegindocPrim through drawing and newpage to Enddoc, while measuring text needs no open
 * document. Choosing a printer or writing changed settings throws the QPrinter away, so pointers
 * from qprinter() or getCanvas() must not be kept across those calls.
 */
#include "print/PrinterSS.h"

#include "base/BaseHooks.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace qdprint {

namespace {
QImage leereSeite(QSize s, int dpi)
{
    QImage b(s, QImage::Format_RGB32);
    b.fill(Qt::white);
    // Dots per metre from dots per inch: 300 / 0.0254 gives 11811. With it, font sizes in points
    // scale to the resolution of the page.
    const int dpm = qRound(dpi / 0.0254);
    b.setDotsPerMeterX(dpm);
    b.setDotsPerMeterY(dpm);
    return b;
}
} // namespace

// mess_ is a single pixel but carries the resolution of the pages, so it can stand in for a page
// where nothing is drawn.
BildGeraet::BildGeraet(int dpi, QSize papier, QPoint versatz, QSize seite)
    : dpi_(dpi), papier_(papier), versatz_(versatz), seite_(seite),
      mess_(leereSeite(QSize(1, 1), dpi))
{
}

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
    // A new QPainter starts with default settings, so font, pen and brush are carried over by
    // hand. Other state, such as clipping or a transformation, is not.
    const QFont f = maler_->font();
    const QPen pen = maler_->pen();
    const QBrush brush = maler_->brush();
    // The painter has to end before the list grows: it points at the last image, which may move
    // when another is added.
    maler_.reset();
    seiten.push_back(leereSeite(seite_, dpi_));
    maler_ = std::make_unique<QPainter>(&seiten.back());
    maler_->setFont(f);
    maler_->setPen(pen);
    maler_->setBrush(brush);
    return true;
}

bool BildGeraet::beende()
{
    // Ends the painting but keeps the images in seiten, where they remain until the next beginne.
    maler_.reset();
    return true;
}

// Keeps a reference to a printer it does not own, so the printer must outlive this object. Without
// full-page mode, the origin for drawing is the corner of the printable area, which versatzPix
// measures from the edge of the paper.
QPrinterGeraet::QPrinterGeraet(QPrinter &p) : p_(p)
{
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

// The printable area without margins. On a sheet 5000 pixels wide with margins of 100 on both
// sides, papierPix gives 5000, seitePix 4800 and versatzPix 100.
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

bool QPrinterGeraet::beginne(const QString &titel)
{
    // The name has to be set before begin(), which opens the print job.
    p_.setDocName(titel);
    maler_ = std::make_unique<QPainter>();
    if (!maler_->begin(&p_)) {
        maler_.reset();
        return false;
    }
    return true;
}

bool QPrinterGeraet::neueSeite()
{
    // The painter goes on across the page break with its font and pen, so nothing needs saving
    // here as it does for images.
    return p_.newPage();
}

bool QPrinterGeraet::beende()
{
    if (!maler_)
        return false;
    const bool ok = maler_->end();
    maler_.reset();
    return ok;
}

QPaintDevice *QPrinterGeraet::messGeraet()
{
    return &p_;
}

qdbase::Seam<QStringList()> druckerNamen([] { return QPrinterInfo::availablePrinterNames(); });

// Looks for an equal name first and for a name beginning with the wanted one second. With {"Laser
// 2", "Laser"}, "Laser" gives 1 and "Las" gives 0. Names of 29 characters or more are matched in
// the second pass only. An empty name matches the first printer, and without a match the result is
// aktuell.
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
    const int nr = gewaehlt_ ? nr_ : druckerNamen().indexOf(QPrinterInfo::defaultPrinterName());
    // value() gives an empty string for an index outside the list, as when there is no default
    // printer; geraet() then takes its PDF branch.
    return druckerNamen().value(nr);
}

void TPrinterSS::setName(const QString &s)
{
    const QStringList namen = druckerNamen();
    // -2 can be no list position, so it marks a name without a match, and the present choice
    // stays.
    const int i = findeDrucker(namen, s, -2);
    if (i >= 0)
        setNr(i);
}

void TPrinterSS::setNr(int i)
{
    // An index past the end is ignored; the choice and the printer stay as they were.
    if (i >= getAnzPrinter())
        return;
    nr_ = i;
    gewaehlt_ = true;
    // The device goes before the printer it refers to. The next geraet() builds both for the new
    // choice.
    druckerGeraet_.reset();
    drucker_.reset();
}

int TPrinterSS::getNr() const
{
    // -1 stands for the system's default printer
    return gewaehlt_ && nr_ >= 0 ? nr_ : druckerNamen().indexOf(QPrinterInfo::defaultPrinterName());
}

int TPrinterSS::getAnzPrinter() const
{
    return static_cast<int>(druckerNamen().size());
}

DruckGeraet *TPrinterSS::geraet()
{
    if (fremd_)
        return fremd_;
    if (!druckerGeraet_) {
        drucker_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QString name = getName();
        // PDF is used when a file is set, even with a printer chosen, and also when there is no
        // printer name.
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

void TPrinterSS::setPdfDatei(const QString &datei)
{
    pdf_ = datei;
    // An existing printer is switched in place and keeps its other settings; otherwise geraet()
    // picks up pdf_ when it builds one.
    if (drucker_) {
        if (!pdf_.isEmpty())
            drucker_->setOutputFormat(QPrinter::PdfFormat);
        else if (!getName().isEmpty())
            drucker_->setPrinterName(getName());
        drucker_->setOutputFileName(pdf_);
    }
}

int TPrinterSS::getLogpixelsX()
{
    return geraet()->dpiX();
}
int TPrinterSS::getLogpixelsY()
{
    return geraet()->dpiY();
}

bool TPrinterSS::BegindocPrim(const QString &titel)
{
    // An empty title keeps the one used before.
    if (!titel.isEmpty())
        titel_ = titel;
    druckt_ = geraet()->beginne(titel_);
    seite_ = druckt_ ? 1 : 0;
    // Gives the font to callers that draw on the canvas themselves; textout sets it again for its
    // own output.
    if (druckt_)
        getCanvas()->setFont(font);
    return druckt_;
}

void TPrinterSS::Enddoc()
{
    if (druckt_)
        geraet()->beende();
    druckt_ = false;
}

void TPrinterSS::newpage()
{
    // The page number rises only when the device has really begun a new page.
    if (druckt_ && geraet()->neueSeite())
        ++seite_;
}

QPainter *TPrinterSS::getCanvas()
{
    return geraet()->painter();
}

QFontMetrics TPrinterSS::metrik()
{
    // Measured against the output device, so the results are in its pixels and fit the coordinates
    // of textout.
    return QFontMetrics(font, geraet()->messGeraet());
}

int TPrinterSS::textheight(const QString &s)
{
    Q_UNUSED(s);
    // The height comes from the font alone, so an empty string is as high as a full line.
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
    // With the top-left alignment, (x, y) is the upper corner of the text and not its baseline.
    // The rectangle of 1048576 pixels a side is just large enough not to limit the text.
    p->drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                s);
}

// Returns the height used, also when there is no painter. Fixed output takes one line and cuts it
// at breite. Flexible output wraps: with a text height of 40 and a spacing of 5, three lines start
// at y, y + 45 and y + 90, and the result is 135; an empty text gives 0.
int TPrinterSS::textoutbreite(int x, int y, const QString &s, int breite, bool flexibel,
                              int flexzeilenabstand)
{
    const int b = textheight(QStringLiteral("X")) + flexzeilenabstand;
    QPainter *p = getCanvas();
    if (!flexibel) {
        if (p) {
            // save() and restore() keep the clipping from affecting later output.
            p->save();
            p->setFont(font);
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

// Cuts s into lines no wider than breite where possible, each the longest piece that ends at a
// break. With room for six equally wide characters, "ab cd-efgh" gives "ab cd-" and "efgh". No
// character is dropped, so a blank at a break stays at the end of its line and counts towards the
// width.
QStringList TPrinterSS::zeilen(const QString &s, int breite)
{
    auto bruch = [](const QString &r, int i) {
        // r[i - 1] is the last character of the prefix
        if (i == r.size())
            return true;
        const QChar c = r[i - 1];
        if (c == u' ' || c == u',' || c == u';')
            return true;
        // A dot is a break only before a blank, so "3.5" stays together. r[i] exists here because
        // the end of the string was handled above.
        if (c == u'.' && r[i] == u' ')
            return true;
        return c == u'-';
    };
    QStringList z;
    QString r = s;
    while (!r.isEmpty()) {
        int n = 0;
        for (int i = static_cast<int>(r.size()); i >= 1; --i)
            if (bruch(r, i) && textwidth(r.left(i)) <= breite) {
                n = i;
                break;
            }
        // No break fits, so the piece is filled character by character. Taking at least one, even
        // if it is too wide, is what makes the outer loop end.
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

QStringList TPrinterSS::getFonts() const
{
    return QFontDatabase::families();
}

QPrinter *TPrinterSS::qprinter()
{
    // A device from outside has no QPrinter. Callers have to expect null: getHochQuer then answers
    // portrait, getKopien 1, and the setters do nothing.
    if (fremd_)
        return nullptr;
    // Called for its side effect of building drucker_.
    geraet();
    return drucker_.get();
}

bool TPrinterSS::getHochQuer()
{
    QPrinter *p = qprinter();
    return !p || p->pageLayout().orientation() == QPageLayout::Portrait;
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

bool TPrinterSS::GetPrinterSettings(Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.GetPrinterSettings in"));
    const bool ok = leseModus(m);
    qdbase::SQLMonitor(QStringLiteral("TPrinterSS.GetPrinterSettings out (result:%1)")
                           .arg(ok ? QStringLiteral("ja") : QStringLiteral("nein")));
    return ok;
}

bool TPrinterSS::leseModus(Geraetemodus &m)
{
    QPrinter *p = qprinter();
    if (!p)
        return false;
    // Filled apart from m, so that a caller's values are untouched when there is no printer.
    Geraetemodus g;
    const QPageSize ps = p->pageLayout().pageSize();
    const QSizeF mm = ps.size(QPageSize::Millimeter);
    // a user size is paper size 0 with its width and length, as it was written
    g.dmPaperSize = ps.id() == QPageSize::Custom ? 0 : static_cast<int16_t>(ps.windowsId());
    // Lengths are in tenths of a millimetre: A4 with 210 x 297 mm gives 2100 and 2970.
    g.dmPaperWidth = static_cast<int16_t>(std::nearbyint(mm.width() * 10));
    g.dmPaperLength = static_cast<int16_t>(std::nearbyint(mm.height() * 10));
    g.dmDefaultSource = static_cast<int16_t>(p->paperSource());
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

// Replaces the printer by a new one with the same name and PDF file. Settings made on the old one
// are lost, so callers write theirs afterwards.
void TPrinterSS::zuruecksetzen()
{
    druckerGeraet_.reset();
    drucker_.reset();
    ++zurueck_;
    geraet();
}

void TPrinterSS::schreibe(const Geraetemodus &m)
{
    QPrinter *p = qprinter();
    if (!p)
        return;
    // QPrinter takes a single resolution here, so the vertical value wins and the print quality is
    // used only without it. If neither is above 0, the resolution stays.
    if (m.dmYResolution > 0)
        p->setResolution(m.dmYResolution);
    else if (m.dmPrintQuality > 0)
        p->setResolution(m.dmPrintQuality);
    // Starts out invalid. If neither the number nor the measures give a size, the printer keeps
    // its own.
    QPageSize ps;
    if (m.dmPaperSize != 0)
        ps = QPageSize(QPageSize::id(m.dmPaperSize));
    if ((m.dmPaperSize == 0 || ps.id() == QPageSize::Custom) && m.dmPaperWidth > 0 &&
        m.dmPaperLength > 0)
        ps =
            QPageSize(QSizeF(m.dmPaperWidth / 10.0, m.dmPaperLength / 10.0), QPageSize::Millimeter);
    if (ps.isValid())
        p->setPageSize(ps);
    p->setPaperSource(static_cast<QPrinter::PaperSource>(m.dmDefaultSource));
    p->setPageOrientation(m.hoch ? QPageLayout::Portrait : QPageLayout::Landscape);
    p->setCopyCount(m.kopien > 0 ? m.kopien : 1);
}

void TPrinterSS::SetPrinterSettingsPrim(const Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim in"));
    Geraetemodus jetzt;
    // Equal settings are not written again, which spares the rebuilding of the printer.
    if (qprinter() && !(leseModus(jetzt) && jetzt == m)) {
        qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim DoChange"));
        zuruecksetzen();
        schreibe(m);
    }
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsPrim out"));
}

void TPrinterSS::SetPrinterSettings(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                                    int16_t Schacht, bool Benutzerformat, double Breite,
                                    double Hoehe)
{
    if (!qprinter())
        return;
    const QString name = getName().toUpper();
    const auto mm = [](double v) {
        return QStringLiteral("%1").arg(v, 6, 'f', 2).replace(u'.', u',');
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
    // Works for any spelling because name is already in capitals. For these printers the free
    // format and Schacht are ignored, both in the comparison and in the writing.
    const bool dymo = name.contains(QStringLiteral("DYMO"));
    const bool frei = !dymo && Benutzerformat && Breite > 0;
    const auto zehntel = [](double mm) { return static_cast<int16_t>(std::nearbyint(mm * 10)); };
    Geraetemodus m;
    bool aendern = !leseModus(m);
    if (!aendern) {
        if (m.dmPrintQuality != PrintQuality)
            aendern = true;
        else if (YResolution != 0 ? m.dmYResolution != YResolution
                                  : PrintQuality > 100 && m.dmYResolution != PrintQuality)
            aendern = true;
        else if (m.dmPaperSize != Papersize)
            aendern = true;
        else if (frei && (m.dmPaperWidth != zehntel(Breite) || m.dmPaperLength != zehntel(Hoehe) ||
                          m.dmPaperSize != 0))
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
    // Starts from the fresh printer, so orientation and copies are its defaults; setHochQuer and
    // setKopien have to come after this call.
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
            n.dmPaperWidth = zehntel(Breite);
            n.dmPaperLength = zehntel(Hoehe);
            // Size 0 makes schreibe use the measures, here in tenths: 100.5 mm becomes 1005.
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

} // namespace qdprint
