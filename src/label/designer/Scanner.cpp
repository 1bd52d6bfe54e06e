/*
 * Scans one picture through SANE where QD_MIT_SANE is defined; otherwise stubs report no support
 * and return a null picture. ScanneBild opens a session, lists the devices, lets the chooser pick
 * one, opens it and passes the handle to leseBild, which collects the frames and turns their
 * samples into an RGB32 image. All calls into the library go through one table of function
 * pointers, filled on first use. Session and device are local guard objects, so on every return
 * the device is closed before sane_exit runs.
 */
#include "label/designer/Scanner.h"

#include "base/Sprache.h"

#include <QInputDialog>
#include <QLibrary>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#ifdef QD_MIT_SANE
#include <sane/sane.h>
#endif

namespace qdlabel {

qdbase::Seam<int(QWidget *, const QStringList &)> &ScanQuelleWahl()
{
    static qdbase::Seam<int(QWidget *, const QStringList &)> s([](QWidget *parent,
                                                                  const QStringList &geraete) {
        bool ok = false;
        const QString g =
            QInputDialog::getItem(parent, Sprachtext(QStringLiteral("Bilder einscannen")),
                                  Sprachtext(QStringLiteral("Scanner:")), geraete, 0, false, &ok);
        // The dialog gives back a text, not a row, so the row is looked up and the first of equal
        // entries wins. ScanneBild puts the device name into each entry, which keeps two scanners
        // of the same model apart.
        return ok ? int(geraete.indexOf(g)) : -1;
    });
    return s;
}

#ifdef QD_MIT_SANE

namespace {

// libsane is loaded on the first scan, not with the program: its backends pull in USB, udev
// and XML libraries that a start without scanning should not pay for.
struct SaneApi
{
    decltype(&::sane_init) init = nullptr;
    decltype(&::sane_exit) exit = nullptr;
    decltype(&::sane_cancel) cancel = nullptr;
    decltype(&::sane_close) close = nullptr;
    decltype(&::sane_strstatus) strstatus = nullptr;
    decltype(&::sane_start) start = nullptr;
    decltype(&::sane_get_parameters) get_parameters = nullptr;
    decltype(&::sane_read) read = nullptr;
    decltype(&::sane_get_devices) get_devices = nullptr;
    decltype(&::sane_open) open = nullptr;
    bool ok = false;

    SaneApi()
    {
        // The pointers outlive this local object: QLibrary's destructor does not unload the
        // library.
        QLibrary lib(QStringLiteral("sane"), 1);
        if (!lib.load())
            return;
        // f is a reference to a pointer member, so the reference is stripped to get a type that
        // the resolved symbol can be cast to.
        auto hole = [&lib](auto &f, const char *name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(lib.resolve(name));
            return f != nullptr;
        };
        // Stops at the first missing symbol, leaving the later pointers null; ok is therefore the
        // condition for calling through the table at all.
        ok = hole(init, "sane_init") && hole(exit, "sane_exit") && hole(cancel, "sane_cancel") &&
             hole(close, "sane_close") && hole(strstatus, "sane_strstatus") &&
             hole(start, "sane_start") && hole(get_parameters, "sane_get_parameters") &&
             hole(read, "sane_read") && hole(get_devices, "sane_get_devices") &&
             hole(open, "sane_open");
    }
};

// The table is built on the first call and kept, so a failed load is not tried again while the
// program runs.
const SaneApi &sane()
{
    static const SaneApi api;
    return api;
}

} // namespace

// The first call loads the library. True means only that its functions were found, not that a
// scanner is connected.
bool ScannerUnterstuetzt()
{
    return sane().ok;
}

namespace {

// sane_init and sane_exit around one use.
struct SaneSitzung
{
    bool ok = false;
    SaneSitzung()
    {
        SANE_Int version = 0;
        // The order matters: without the library the init pointer may be null, and the && keeps it
        // from being called.
        ok = sane().ok && sane().init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSitzung()
    {
        // sane_exit may only follow an init that succeeded.
        if (ok)
            sane().exit();
    }
};

// Owns an open device handle. The cancel before the close also ends a scan that leseBild left
// halfway after an error.
struct SaneGeraet
{
    SANE_Handle h = nullptr;
    ~SaneGeraet()
    {
        if (h) {
            sane().cancel(h);
            sane().close(h);
        }
    }
};

QString saneFehler(SANE_Status s)
{
    return QString::fromLocal8Bit(sane().strstatus(s));
}

// The frames of one scan into a picture: grey, RGB in one frame or as three frames.
QImage leseBild(SANE_Handle h, QString &fehler)
{
    // grau takes grey samples and also RGB ones interleaved in a single frame; the other three are
    // filled only by a scanner that sends each colour as a frame of its own.
    std::vector<uint8_t> rot, gruen, blau, grau;
    int breite = 0, zeilen = 0, tiefe = 8;
    bool farbe = false;
    for (;;) {
        // Each frame needs its own start; the loop ends with the frame marked as the last.
        SANE_Status st = sane().start(h);
        if (st != SANE_STATUS_GOOD) {
            fehler = saneFehler(st);
            return QImage();
        }
        SANE_Parameters p{};
        // Asked after the start, since SANE's values are only an estimate before it.
        st = sane().get_parameters(h, &p);
        if (st != SANE_STATUS_GOOD || p.pixels_per_line <= 0 ||
            (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            fehler = st != SANE_STATUS_GOOD ? saneFehler(st)
                                            : Sprachtext(QStringLiteral("Unbekanntes Bildformat"));
            return QImage();
        }
        std::vector<uint8_t> daten;
        std::vector<SANE_Byte> puffer(64 * 1024);
        // Reads until the end of the frame without consulting p.lines, so a scanner that cannot
        // tell the height beforehand works too.
        for (;;) {
            SANE_Int n = 0;
            st = sane().read(h, puffer.data(), SANE_Int(puffer.size()), &n);
            if (st == SANE_STATUS_EOF)
                break;
            if (st != SANE_STATUS_GOOD) {
                fehler = saneFehler(st);
                return QImage();
            }
            daten.insert(daten.end(), puffer.begin(), puffer.begin() + n);
        }
        breite = p.pixels_per_line;
        tiefe = p.depth;
        const int bpl = std::max(1, int(p.bytes_per_line));
        // The height follows from the bytes received, and an incomplete last row is cut off:
        // 300100 bytes at 300 per row give 1000 rows, and 100 bytes are dropped.
        zeilen = int(daten.size() / size_t(bpl));
        daten.resize(size_t(zeilen) * size_t(bpl));
        switch (p.format) {
        case SANE_FRAME_GRAY:
            grau = std::move(daten);
            break;
        case SANE_FRAME_RGB:
            farbe = true;
            grau = std::move(daten);
            break;
        case SANE_FRAME_RED:
            rot = std::move(daten);
            break;
        case SANE_FRAME_GREEN:
            gruen = std::move(daten);
            break;
        case SANE_FRAME_BLUE:
            blau = std::move(daten);
            break;
        default:
            fehler = Sprachtext(QStringLiteral("Unbekanntes Bildformat"));
            return QImage();
        }
        if (p.last_frame)
            break;
    }
    if (breite <= 0 || zeilen <= 0) {
        fehler = Sprachtext(QStringLiteral("Der Scanner hat kein Bild geliefert."));
        return QImage();
    }
    const bool getrennt = !rot.empty() || !gruen.empty() || !blau.empty();
    const int kanaele = farbe ? 3 : 1;
    const size_t bpl = getrennt ? rot.size() / size_t(zeilen) : grau.size() / size_t(zeilen);
    // One sample: channel c of pixel x in row y, 0 to 255.
    auto wert = [&](const std::vector<uint8_t> &d, int y, int x, int c, int k) -> int {
        const size_t zeile = size_t(y) * bpl;
        if (tiefe == 1) {
            // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is in byte 1
            // under mask 0x20.
            const uint8_t b = d[zeile + size_t(x / 8)];
            return (b & (0x80 >> (x % 8))) ? 0 : 255; // 1 is black
        }
        // With three interleaved channels, channel 1 of pixel 2 is sample 7, which starts at byte
        // 14 of the row when the samples have 16 bits.
        const size_t i = size_t(x) * size_t(k) + size_t(c);
        if (tiefe == 16)
            return d[zeile + i * 2 + 1]; // little-endian: the high byte
        return d[zeile + i];
    };
    QImage bild(breite, zeilen, QImage::Format_RGB32);
    for (int y = 0; y < zeilen; ++y) {
        auto *z = reinterpret_cast<QRgb *>(bild.scanLine(y));
        for (int x = 0; x < breite; ++x) {
            if (getrennt) {
                z[x] = qRgb(rot.empty() ? 0 : wert(rot, y, x, 0, 1),
                            gruen.empty() ? 0 : wert(gruen, y, x, 0, 1),
                            blau.empty() ? 0 : wert(blau, y, x, 0, 1));
            } else if (farbe) {
                z[x] = qRgb(wert(grau, y, x, 0, kanaele), wert(grau, y, x, 1, kanaele),
                            wert(grau, y, x, 2, kanaele));
            } else {
                const int g = wert(grau, y, x, 0, 1);
                z[x] = qRgb(g, g, g);
            }
        }
    }
    return bild;
}

} // namespace

// fehler stays empty when the session does not start, no device is listed or nothing is chosen;
// only a failed open or a failure in leseBild fills it.
QImage ScanneBild(QWidget *parent, QString &fehler)
{
    fehler.clear();
    SaneSitzung sitzung;
    if (!sitzung.ok)
        return QImage();
    const SANE_Device **liste = nullptr;
    if (sane().get_devices(&liste, SANE_FALSE) != SANE_STATUS_GOOD || !liste || !liste[0])
        return QImage();
    QStringList namen, anzeige;
    // The list ends with a null pointer and belongs to SANE, so the texts are copied. Both string
    // lists grow together, which lets the chosen row index namen as well.
    for (int i = 0; liste[i]; ++i) {
        namen << QString::fromLocal8Bit(liste[i]->name);
        anzeige << QString::fromLocal8Bit(liste[i]->vendor) + QLatin1Char(' ') +
                       QString::fromLocal8Bit(liste[i]->model) + QStringLiteral(" (") +
                       namen.last() + QLatin1Char(')');
    }
    auto &wahl = ScanQuelleWahl();
    const int i = wahl ? wahl(parent, anzeige) : -1;
    if (i < 0 || i >= namen.size())
        return QImage();
    SaneGeraet g;
    const SANE_Status st = sane().open(namen.at(i).toLocal8Bit().constData(), &g.h);
    if (st != SANE_STATUS_GOOD) {
        // Keeps the guard from cancelling and closing a device that was never opened.
        g.h = nullptr;
        fehler = saneFehler(st);
        return QImage();
    }
    return leseBild(g.h, fehler);
}

#else

// The same functions exist without SANE, so callers need no #ifdef of their own.
bool ScannerUnterstuetzt()
{
    return false;
}

QImage ScanneBild(QWidget *, QString &fehler)
{
    fehler.clear();
    return QImage();
}

#endif

} // namespace qdlabel
