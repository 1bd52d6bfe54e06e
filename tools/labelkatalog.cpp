// Converts the label-sheet templates of the public template catalogue (XML files, one
// <Template> per product) into the program's label-stock catalogue: one line per rectangular
// sheet product in the layout of the catalogue import file (group; name; width; height;
// rows; columns; left margin; top margin; horizontal pitch; vertical pitch; sheet format;
// sheet width; sheet height; inner diameter; outer diameter), lengths in centimetres.
// Products that do not fit the program's record are left out and listed with the reason.
// A product whose one label is its whole page (a label-printer label, a full-page sheet of a
// size outside the format list) becomes one label on a sheet of the label printer.
//
//   qd_labelkatalog <template folder> <output folder>
//
// writes etiketten.csv (UTF-8 with byte-order mark) and ausgelassen.txt.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Slack for comparing lengths, cm (0.01 mm).
constexpr double kToleranz = 0.001;
// Sheet format of the label printer: the sheet is the label.
constexpr int kFormatEtikettendrucker = 10;
constexpr int kGruppeLaenge = 10;
constexpr int kNameLaenge = 55;
constexpr int kNameKeyLaenge = 20;

struct Raster
{
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    bool operator==(const Raster &) const = default;
};

struct Vorlage
{
    QString datei, brand, part, size, equiv;
    QString form; // element name of the label shape
    int formen = 0;
    double breite = 0, hoehe = 0;
    double blattBreite = 0, blattHoehe = 0; // the page of a size outside the paper list
    QList<Raster> raster;
};

// Page sizes of the catalogue's paper list by their id (cm).
using Papiere = QMap<QString, std::pair<double, double>>;

struct Blatt
{
    const char *id;
    int format; // sheet-format index of the program
    double breite, hoehe;
};

// The page sizes of the program's sheet-format list that the catalogue uses.
constexpr Blatt kBlaetter[] = {
    {"US-Letter", 0, 21.59, 27.94},
    {"A4", 2, 21.0, 29.7},
    {"A5", 4, 14.8, 21.0},
};

// A length with its unit ("mm", "cm", "in", "pt"; a bare number is points) in cm; an empty
// or absent value is 0, as the catalogue's own reader takes it.
std::optional<double> laenge(const QString &t)
{
    QString s = t.trimmed();
    if (s.isEmpty())
        return 0.0;
    double faktor = 2.54 / 72.0;
    for (const auto &[einheit, f] :
         {std::pair{"mm", 0.1}, {"cm", 1.0}, {"in", 2.54}, {"pt", 2.54 / 72.0}}) {
        if (s.endsWith(QLatin1String(einheit))) {
            s.chop(2);
            faktor = f;
            break;
        }
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v * faktor;
}

double gerundet(double cm)
{
    return std::round(cm * 10000.0) / 10000.0;
}

QString zahl(double cm)
{
    QString s = QString::number(gerundet(cm), 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Whether every character has a Windows-1252 byte (the stored records are 8-bit).
bool ansiDarstellbar(const QString &s)
{
    static const QString extra = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    for (QChar c : s)
        if (c.unicode() > 0xFF && !extra.contains(c))
            return false;
    return true;
}

bool leseDatei(const QString &pfad, QList<Vorlage> &vorlagen, QString &fehler)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("%1 kann nicht gelesen werden").arg(pfad);
        return false;
    }
    QXmlStreamReader x(&f);
    Vorlage *akt = nullptr;
    bool inForm = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == QLatin1String("Template")) {
                vorlagen.append(Vorlage{});
                akt = &vorlagen.last();
                akt->datei = QFileInfo(pfad).fileName();
                akt->brand = a.value(QLatin1String("brand")).toString();
                akt->part = a.value(QLatin1String("part")).toString();
                akt->size = a.value(QLatin1String("size")).toString();
                akt->equiv = a.value(QLatin1String("equiv")).toString();
                akt->blattBreite = laenge(a.value(QLatin1String("width")).toString()).value_or(0);
                akt->blattHoehe = laenge(a.value(QLatin1String("height")).toString()).value_or(0);
            } else if (akt && n.startsWith(QLatin1String("Label-"))) {
                ++akt->formen;
                akt->form = n.toString();
                inForm = true;
                if (n == QLatin1String("Label-rectangle")) {
                    akt->breite = laenge(a.value(QLatin1String("width")).toString()).value_or(-1);
                    akt->hoehe = laenge(a.value(QLatin1String("height")).toString()).value_or(-1);
                }
            } else if (akt && inForm && n == QLatin1String("Layout")) {
                Raster r;
                r.nx = a.value(QLatin1String("nx")).toInt();
                r.ny = a.value(QLatin1String("ny")).toInt();
                r.x0 = laenge(a.value(QLatin1String("x0")).toString()).value_or(-1);
                r.y0 = laenge(a.value(QLatin1String("y0")).toString()).value_or(-1);
                r.dx = laenge(a.value(QLatin1String("dx")).toString()).value_or(0);
                r.dy = laenge(a.value(QLatin1String("dy")).toString()).value_or(0);
                // A layout listed twice is the same grid.
                if (!akt->raster.contains(r))
                    akt->raster.append(r);
            }
        } else if (x.isEndElement()) {
            if (x.name().startsWith(QLatin1String("Label-")))
                inForm = false;
            else if (x.name() == QLatin1String("Template"))
                akt = nullptr;
        }
    }
    if (x.hasError()) {
        fehler = QStringLiteral("%1: %2").arg(pfad, x.errorString());
        return false;
    }
    return true;
}

// The paper list beside the templates ("paper-sizes.xml"); absent, it is empty.
bool lesePapiere(const QString &pfad, Papiere &papiere, QString &fehler)
{
    QFile f(pfad);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("%1 kann nicht gelesen werden").arg(pfad);
        return false;
    }
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("Paper-size")) {
            const auto a = x.attributes();
            const auto b = laenge(a.value(QLatin1String("width")).toString());
            const auto h = laenge(a.value(QLatin1String("height")).toString());
            if (b && h)
                papiere.insert(a.value(QLatin1String("id")).toString().toLower(), {*b, *h});
        }
    }
    if (x.hasError()) {
        fehler = QStringLiteral("%1: %2").arg(pfad, x.errorString());
        return false;
    }
    return true;
}

bool gleich(double a, double b)
{
    return std::abs(a - b) <= kToleranz;
}

// Products whose catalogue entry differs from the maker's data sheet: label size, first
// label's offset and pitch as the data sheet gives them (cm). Entries sharing a product's
// geometry ("equiv") take the correction with it.
struct Korrektur
{
    const char *brand, *part;
    double breite, hoehe, x0, y0, dx, dy;
};
constexpr double kZoll = 2.54;
const Korrektur kKorrekturen[] = {
    // Avery L7163: 99.1 x 38.1 mm, 2 x 7, side margin 4.65 mm, top margin 15.15 mm.
    {"Avery", "7163", 9.91, 3.81, 0.465, 1.515, 10.16, 3.81},
    // Avery L7160: 63.5 x 38.1 mm, 3 x 7, side margin 7.25 mm, top margin 15.15 mm.
    {"Avery", "7160", 6.35, 3.81, 0.725, 1.515, 6.6, 3.81},
    // Avery Zweckform 3490: 70 x 36 mm, 3 x 8, no side margin, top margin 4.5 mm.
    {"Zweckform", "3490", 7.0, 3.6, 0.0, 0.45, 7.0, 3.6},
    // Avery 5160: 2 5/8 x 1 in, 3 x 10, side margin 3/16 in, top 1/2 in, pitch 2 3/4 in.
    {"Avery", "5160", 2.625 * kZoll, 1 * kZoll, 0.1875 * kZoll, 0.5 * kZoll, 2.75 * kZoll,
     1 * kZoll},
    // Avery 5163: 4 x 2 in, 2 x 5, side margin 5/32 in, top 1/2 in, pitch 4 3/16 in.
    {"Avery", "5163", 4 * kZoll, 2 * kZoll, 0.15625 * kZoll, 0.5 * kZoll, 4.1875 * kZoll,
     2 * kZoll},
};

void korrigiere(QList<Vorlage> &vorlagen)
{
    for (Vorlage &v : vorlagen)
        for (const Korrektur &k : kKorrekturen)
            if (v.equiv.isEmpty() && v.brand == QLatin1String(k.brand) &&
                v.part == QLatin1String(k.part) && v.raster.size() == 1) {
                v.breite = k.breite;
                v.hoehe = k.hoehe;
                v.raster[0].x0 = k.x0;
                v.raster[0].y0 = k.y0;
                v.raster[0].dx = k.dx;
                v.raster[0].dy = k.dy;
            }
}

struct Zeile
{
    QString gruppe, name, csv;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: qd_labelkatalog <Vorlagenordner> <Ausgabeordner>\n");
        return 2;
    }
    const QDir quelle(QString::fromLocal8Bit(argv[1]));
    const QDir ziel(QString::fromLocal8Bit(argv[2]));
    QList<Vorlage> vorlagen;
    const QStringList dateien =
        quelle.entryList({QStringLiteral("*-templates.xml")}, QDir::Files, QDir::Name);
    if (dateien.isEmpty()) {
        std::fprintf(stderr, "qd_labelkatalog: keine Vorlagendateien in %s\n", argv[1]);
        return 1;
    }
    for (const QString &d : dateien) {
        QString fehler;
        if (!leseDatei(quelle.filePath(d), vorlagen, fehler)) {
            std::fprintf(stderr, "qd_labelkatalog: %s\n", qPrintable(fehler));
            return 1;
        }
    }

    Papiere papiere;
    {
        QString fehler;
        if (!lesePapiere(quelle.filePath(QStringLiteral("paper-sizes.xml")), papiere, fehler)) {
            std::fprintf(stderr, "qd_labelkatalog: %s\n", qPrintable(fehler));
            return 1;
        }
    }

    korrigiere(vorlagen);
    QMap<QString, const Vorlage *> nachTeil;
    for (const Vorlage &v : vorlagen)
        if (!nachTeil.contains(v.brand + QLatin1Char('\n') + v.part))
            nachTeil.insert(v.brand + QLatin1Char('\n') + v.part, &v);

    QList<Zeile> zeilen;
    QStringList aus;
    QMap<QString, QString> schluessel; // key (case-insensitive) -> product that holds it
    int gelesen = 0;
    for (const Vorlage &v : vorlagen) {
        ++gelesen;
        const QString wer = QStringLiteral("%1 %2 (%3)").arg(v.brand, v.part, v.datei);
        // An equal product may itself name another: the chain is followed to its end.
        const Vorlage *g = &v;
        QString fehlt;
        for (int schritt = 0; g && !g->equiv.isEmpty() && schritt < 64; ++schritt) {
            const QString vorbild = g->equiv;
            g = nachTeil.value(g->brand + QLatin1Char('\n') + vorbild, nullptr);
            if (!g)
                fehlt = vorbild;
        }
        if (!g) {
            aus << wer + QStringLiteral(": Vorbild %1 fehlt").arg(fehlt);
            continue;
        }
        if (!g->equiv.isEmpty()) {
            aus << wer + QStringLiteral(": Vorbild %1 verweist im Kreis").arg(v.equiv);
            continue;
        }
        if (g->formen != 1 || g->form != QLatin1String("Label-rectangle")) {
            aus << wer + QStringLiteral(": keine rechteckigen Etiketten (%1)")
                             .arg(g->formen == 1 ? g->form : QStringLiteral("mehrere Formen"));
            continue;
        }
        if (g->raster.size() != 1) {
            aus << wer + QStringLiteral(": %1 Raster, der Datensatz fasst eines")
                             .arg(g->raster.size());
            continue;
        }
        Raster r = g->raster.first();
        const double breite = g->breite, hoehe = g->hoehe;
        Blatt eigenes{"", kFormatEtikettendrucker, breite, hoehe};
        const Blatt *blatt = nullptr;
        for (const Blatt &b : kBlaetter)
            if (g->size.compare(QLatin1String(b.id), Qt::CaseInsensitive) == 0)
                blatt = &b;
        if (!blatt) {
            // One label that is the whole page: a sheet of the label printer.
            double pb = g->blattBreite, ph = g->blattHoehe;
            if (const auto it = papiere.constFind(g->size.toLower()); it != papiere.constEnd()) {
                pb = it->first;
                ph = it->second;
            }
            if (r.nx == 1 && r.ny == 1 && gleich(r.x0, 0) && gleich(r.y0, 0) && breite > 0 &&
                hoehe > 0 && gleich(pb, breite) && gleich(ph, hoehe)) {
                blatt = &eigenes;
                r.x0 = r.y0 = 0;
            }
        }
        if (!blatt) {
            aus << wer + QStringLiteral(": Blattgröße %1 nicht in der Formatliste").arg(g->size);
            continue;
        }
        if (breite <= 0 || hoehe <= 0 || r.x0 < 0 || r.y0 < 0) {
            aus << wer + QStringLiteral(": Maße fehlen oder sind negativ");
            continue;
        }
        if (r.nx < 1 || r.ny < 1 || r.nx > 255 || r.ny > 255) {
            aus << wer + QStringLiteral(": %1 x %2 Etiketten").arg(r.nx).arg(r.ny);
            continue;
        }
        // One label across or down: the pitch is the label size.
        const double dx = r.nx == 1 ? std::max(r.dx, breite) : r.dx;
        const double dy = r.ny == 1 ? std::max(r.dy, hoehe) : r.dy;
        if (dx + kToleranz < breite || dy + kToleranz < hoehe) {
            aus << wer + QStringLiteral(": Abstand kleiner als das Etikett");
            continue;
        }
        const double rechts = r.x0 + (r.nx - 1) * dx + breite;
        const double unten = r.y0 + (r.ny - 1) * dy + hoehe;
        if (rechts > blatt->breite + kToleranz || unten > blatt->hoehe + kToleranz) {
            aus << wer +
                       QStringLiteral(": Etiketten reichen über das Blatt (%1 x %2 cm auf "
                                      "%3 x %4 cm)")
                           .arg(zahl(rechts), zahl(unten), zahl(blatt->breite), zahl(blatt->hoehe));
            continue;
        }
        const QString gruppe = v.brand.left(kGruppeLaenge);
        const QString name = (v.brand + QLatin1Char(' ') + v.part).left(kNameLaenge);
        if (!ansiDarstellbar(gruppe + name) || gruppe.contains(QLatin1Char(';')) ||
            name.contains(QLatin1Char(';'))) {
            aus << wer + QStringLiteral(": Name nicht als Windows-1252-Text speicherbar");
            continue;
        }
        const QString key =
            (gruppe.leftJustified(kGruppeLaenge, QLatin1Char(' ')) + name.left(kNameKeyLaenge))
                .trimmed()
                .toLower();
        if (schluessel.contains(key)) {
            aus << wer + QStringLiteral(": gleicher Schlüssel wie %1").arg(schluessel.value(key));
            continue;
        }
        schluessel.insert(key, wer);
        const QStringList felder = {gruppe,
                                    name,
                                    zahl(breite),
                                    zahl(hoehe),
                                    QString::number(r.ny),
                                    QString::number(r.nx),
                                    zahl(r.x0),
                                    zahl(r.y0),
                                    zahl(dx),
                                    zahl(dy),
                                    QString::number(blatt->format),
                                    zahl(blatt->breite),
                                    zahl(blatt->hoehe),
                                    QStringLiteral("0"),
                                    QStringLiteral("0")};
        zeilen.append({gruppe, name, felder.join(QLatin1Char(';'))});
    }
    std::sort(zeilen.begin(), zeilen.end(), [](const Zeile &a, const Zeile &b) {
        const int c = a.gruppe.compare(b.gruppe, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });

    QFile csv(ziel.filePath(QStringLiteral("etiketten.csv")));
    QFile liste(ziel.filePath(QStringLiteral("ausgelassen.txt")));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !liste.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "qd_labelkatalog: Ausgabe in %s nicht möglich\n", argv[2]);
        return 1;
    }
    QByteArray b("\xEF\xBB\xBF");
    for (const Zeile &z : zeilen)
        b += z.csv.toUtf8() + "\r\n";
    csv.write(b);
    QTextStream t(&liste);
    t << "Ausgelassene Produkte (" << aus.size() << " von " << gelesen << "):\n";
    for (const QString &a : aus)
        t << a << '\n';
    std::printf("%d Produkte gelesen, %d übernommen, %d ausgelassen\n", gelesen, int(zeilen.size()),
                int(aus.size()));
    return 0;
}
