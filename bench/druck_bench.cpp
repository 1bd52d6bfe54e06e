// The print run as the user starts it: 1 000 QSOs of a print list on 3 x 8 A4 sheets
// (70 x 37 mm), a design of 20 elements (16 placeholders, every one filled, 2 rectangles, a
// line, an ellipse), laid out, loaded and printed into a PDF file through the label module's
// print path. Reports the time per run and the size of the PDF, beside the glabels batch tool
// printing an equivalent design (the same sheet, objects and 1 000 rows of 16 fields from a
// CSV file) in the same run.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/DruckDialoge.h"
#include "print/LabelListeGedrucktForm.h"
#include "label/druck/PrintSS.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"
#include "benchanwendung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

// At 24 labels per sheet this makes 42 pages: 41 full ones with 984 labels and a last one with 16.
constexpr int kQSOs = 1000;

// The fields of the 16 placeholders and the text of each for QSO i.
constexpr std::array<int, 16> kFelder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19, 44};

// Both sides take their texts from here, our log records and the CSV file of the peer, so they
// print the same contents. The text depends only on feld and i. A number that is not in kFelder
// gives an empty string, so a new field needs a case here as well.
QString feldText(int feld, int i)
{
    static const char *const dxcc[] = {"DL", "F", "G", "I", "OE", "HB9", "SP", "OK"};
    static const char *const kont[] = {"EU", "NA", "SA", "AF", "AS", "OC"};
    switch (feld) {
    case 1:
        // The day runs from 01 to 28 and so fits the month: i = 30 gives 03.03.2024.
        return QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    case 2:
        // The only field that differs for every QSO: DL0000XY to DL0999XY.
        return QStringLiteral("DL%1XY").arg(i, 4, 10, QLatin1Char('0'));
    case 3:
        return QLatin1String(dxcc[i % 8]);
    case 4:
        return QString::number(1 + i % 40);
    case 5:
        return QLatin1String(kont[i % 6]);
    case 6:
        return QStringLiteral("JO%1%2").arg(30 + i % 20).arg(QChar(char16_t('A' + i % 24)));
    case 7:
        return QStringLiteral("%1%2").arg(QChar(char16_t('A' + i % 26))).arg(i % 50, 2, 10,
                                                                          QLatin1Char('0'));
    case 8:
        return QStringLiteral("NY");
    case 9:
        return QStringLiteral("Kings %1").arg(i % 90);
    case 10:
        return QStringLiteral("EU-%1").arg(1 + i % 190, 3, 10, QLatin1Char('0'));
    case 11:
        return QStringLiteral("IT9");
    case 12:
        return QStringLiteral("Y");
    case 16:
        return i % 3 ? QStringLiteral("CW") : QStringLiteral("SSB");
    case 18:
        // The last two digits run from 10 to 89, so they need no padding: i = 30 gives 14.040.
        return QStringLiteral("14.0%1").arg(10 + i % 80);
    case 19:
        return QStringLiteral("Name %1").arg(i % 300);
    case 44:
        // Hour and minute wrap separately: i = 75 gives 03:15.
        return QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10,
                                                                               QLatin1Char('0'));
    }
    return {};
}

// A complete program environment in a temporary folder: settings, databases, one sheet format, one
// label project with its design and a filled print list. The constructor builds it and the
// destructor takes it down. dir is declared first and so destroyed last, after everything that
// keeps files in it.
struct Umgebung
{
    QTemporaryDir dir;
    std::unique_ptr<TdbProject> label;
    QString pdf;

    Umgebung()
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        // The folders must be set before Initialisiere_Datenbanken, so that the databases are
        // created in the temporary folder. Other paths are formed by appending a name, as with
        // "Log1" below, hence the slash at each end.
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = dir.path() + "/";
        d.DirLogbuch = dir.path() + "/logbuch/";
        d.DirTemp = dir.path() + "/tmp/";
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirTemp);
        qdprojects::startDatProject();
        qdqso::startDatQSO();
        qdprint::startDatGedruckt();
        oDBFkt->Initialisiere_Datenbanken();
        qdlabel::startDatEtikKarte();
        qdlabel::startLabelFkt();

        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("Marke"));
        t.SetName(QStringLiteral("A4 3x8"));
        // Width, height and spacing are in centimetres: 7 x 3.7 is the 70 x 37 mm label. The
        // spacing equals the label size, so the labels touch: three take 21 cm, the width of A4,
        // and eight rows take 29.6 of its 29.7 cm.
        t.SetBreite(7);
        t.SetHoehe(3.7);
        t.SetAnzHoriz(3);
        t.SetAnzVert(8);
        t.SethAbstand(7);
        t.SetvAbstand(3.7);
        t.SetFormatBlatt(kBlattA4);
        t.SetoRand(0.5);
        t.Add();

        label = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        label->Clear();
        label->setGruppe(QStringLiteral("Bench"));
        label->setName(QStringLiteral("Bench"));
        label->setlfdNummer(0);
        // Refers to the sheet by group and name, which must match the record added above.
        label->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
        TLLogbuch LL;
        // The logbook data is read, changed in three places and written back, so its other members
        // keep their values.
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(d.DirLogbuch + "Log1");
        label->setLL(LL);
        label->Add();
        // Looks the new record up by the key it was just stored under, before the design and the
        // print list are attached to the project.
        label->FindeGruppeName(QStringLiteral("Bench"), QStringLiteral("Bench"), 0);

        entwurf();
        druckliste();
        pdf = dir.path() + "/bench.pdf";
        // Sends the print output to a file. The printer is reached through a global accessor and
        // is not owned here, so the destructor takes the path back.
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    }

    ~Umgebung()
    {
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        // The project object goes first, while the modules and databases it works with are still
        // there. After that the label modules stop, then the databases are closed, and only then
        // do the modules behind them stop.
        label.reset();
        qdlabel::stopLabelFkt();
        qdlabel::stopDatEtikKarte();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdprint::stopDatGedruckt();
        qdqso::stopDatQSO();
        qdprojects::stopDatProject();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }

    // Builds the 20 elements on a panel that is never shown and stores them with the project.
    // glabelsEntwurf repeats the same positions, so a change here has to be made there too.
    void entwurf()
    {
        qdlabel::TQvLabelPanel panel;
        panel.dpix = 10;
        // Takes the four edges in millimetres, not a width and height. The element is created at
        // the loading position, gets its edges and is then moved into the panel's list, which owns
        // it from there on.
        auto add = [&](auto e, double l, double o, double r, double u) {
            e->SetLinks(qdlabel::Length::fromMm(l));
            e->SetOben(qdlabel::Length::fromMm(o));
            e->SetRechts(qdlabel::Length::fromMm(r));
            e->SetUnten(qdlabel::Length::fromMm(u));
            e->beimladen = false;
            return panel.Elemente.Add(std::move(e));
        };
        const std::array<int, 16> &felder = kFelder;
        for (size_t i = 0; i < felder.size(); ++i) {
            auto ph = std::make_unique<qdlabel::TQvPlatzhalter>(&panel, qdlabel::kLadePos,
                                                                qdlabel::kLadePos);
            ph->phFeldIndex = felder[i];
            ph->Setcaption(QStringLiteral("Feld"));
            // Four columns 16 mm apart and four rows 7 mm apart: i = 6 is column 2, row 1 and lies
            // at 34, 10 to 49, 14. The last one ends at 65, 28, inside the label.
            const double x = 2 + double(i % 4) * 16, y = 3 + double(i / 4) * 7;
            add(std::move(ph), x, y, x + 15, y + 4);
        }
        add(std::make_unique<qdlabel::TqvRect>(&panel, qdlabel::kLadePos, qdlabel::kLadePos), 1, 1,
            69, 36);
        add(std::make_unique<qdlabel::TqvRect>(&panel, qdlabel::kLadePos, qdlabel::kLadePos), 2, 30,
            30, 35);
        add(std::make_unique<qdlabel::TQvLinie>(&panel, qdlabel::kLadePos, qdlabel::kLadePos), 4,
            31, 66, 31);
        add(std::make_unique<qdlabel::TqvCircle>(&panel, qdlabel::kLadePos, qdlabel::kLadePos), 50,
            29, 66, 35);
        qdlabel::TLabelBlattFkt().SaveLabel(panel, *label);
        // The elements were created with a pointer to panel, so they are removed while it still
        // exists.
        panel.Elemente.Clear();
    }

    // Writes the QSOs into the log first and then copies them one by one into the print list.
    void druckliste()
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        log.StartCache(false);
        for (int i = 0; i < kQSOs; ++i) {
            log.Clear();
            for (int f : kFelder)
                log.LbSet(uint8_t(f), feldText(f, i));
            log.Add(eDBAddFast, false);
        }
        // Ends the cached adding before the log is read back below.
        log.EndCache(true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        // This preparation and the matching call after the loop enclose the copying and must name
        // the same source. The loop itself ends when Erste or Naechste finds no further record.
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false);
        liste.NachbereitungCopyAddSQL(&log);
        label->Change(eDBChangeStd);
    }
};

void anwendung()
{
    // Qt reads this variable when the application object is created, so it must be set before
    // that. The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qdbench::anwendung("bench_druck");
    qdprint::installiereDruckDialoge();
}

// The peer: the same sheet and objects as a glabels design, with a text object per field that
// takes its text from a CSV file of the same 1 000 rows.
QString glabelsEntwurf(const QString &ordner)
{
    // Writes the two input files of the peer and returns the path of the design, or an empty
    // string when one of them cannot be opened.
    QFile csv(ordner + QStringLiteral("/felder.csv"));
    if (!csv.open(QIODevice::WriteOnly))
        return {};
    QByteArray zeilen;
    // The heading row names the columns f1, f2 up to f44; the design refers to these names.
    for (size_t k = 0; k < kFelder.size(); ++k)
        zeilen += (k ? "," : "") + QByteArray("f") + QByteArray::number(kFelder[k]);
    zeilen += '\n';
    for (int i = 0; i < kQSOs; ++i) {
        // The values go in without quotes, which holds as long as feldText yields no comma, quote
        // or line break.
        for (size_t k = 0; k < kFelder.size(); ++k)
            zeilen += (k ? "," : "") + feldText(kFelder[k], i).toUtf8();
        zeilen += '\n';
    }
    csv.write(zeilen);
    csv.close();

    // The identity matrix: the objects are neither turned nor scaled.
    const char *const gerade = R"(a0="1" a1="0" a2="0" a3="1" a4="0" a5="0")";
    QByteArray x = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Bench" part="A4-3x8" size="A4" description="A4 3 x 8">
    <Meta category="label"/>
    <Label-rectangle id="0" width="70mm" height="37mm" round="0mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="0mm"/>
      <Layout nx="3" ny="8" x0="0mm" y0="0.5mm" dx="70mm" dy="37mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
)";
    for (size_t k = 0; k < kFelder.size(); ++k) {
        // The same grid as in entwurf, with 15 x 4 mm per text.
        const double l = 2 + double(k % 4) * 16, o = 3 + double(k / 4) * 7;
        x += QStringLiteral(R"(    <Object-text x="%1mm" y="%2mm" w="15mm" h="4mm" justify="Left" valign="Top" auto_shrink="False" %3>
      <Span font_family="Liberation Sans" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="f%4"/></Span>
    </Object-text>
)")
                 .arg(l)
                 .arg(o)
                 .arg(QLatin1String(gerade))
                 .arg(kFelder[k])
                 .toUtf8();
    }
    const char *const linie = R"(line_width="0.25mm" line_color="0x000000ff")";
    // glabels wants a size where entwurf gives edges: 2 to 30 becomes a width of 28 mm, 29 to 35 a
    // height of 6 mm. The three texts are filled in by one arg call, so a percent sign in the
    // folder's path is not taken for a placeholder, and the path is escaped because it stands in
    // an XML attribute.
    x += QStringLiteral(R"(    <Object-box x="1mm" y="1mm" w="68mm" h="35mm" %1 fill_color="0x00000000" %2/>
    <Object-box x="2mm" y="30mm" w="28mm" h="5mm" %1 fill_color="0x00000000" %2/>
    <Object-line x="4mm" y="31mm" dx="62mm" dy="0mm" %1 %2/>
    <Object-ellipse x="50mm" y="29mm" w="16mm" h="6mm" %1 fill_color="0x00000000" %2/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="%3"/>
</Glabels-document>
)")
             .arg(QLatin1String(linie), QLatin1String(gerade),
                  (ordner + QStringLiteral("/felder.csv")).toHtmlEscaped())
             .toUtf8();
    QFile d(ordner + QStringLiteral("/entwurf.glabels"));
    if (!d.open(QIODevice::WriteOnly))
        return {};
    // The file is closed when d goes out of scope, so the design is written out before the tool
    // opens it.
    d.write(x);
    return d.fileName();
}

// Seconds of one glabels run into pdf; below 0 when the tool is missing or failed.
double glabelsLauf(const QString &programm, const QString &entwurf, const QString &pdf)
{
    QProcess p;
    // Joins both output channels, so the message printed after a failure holds all the tool wrote.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(programm, {QStringLiteral("-o"), pdf, entwurf});
    // Waits ten minutes at most. Besides exit code 0 the PDF itself must be there. The time
    // includes the start of the process.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
        !QFileInfo(pdf).exists()) {
        std::fprintf(stderr, "glabels-3-batch: %s\n", p.readAll().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// Ours and the glabels batch tool in the same run: seconds of each, their ratio and the size
// of each PDF.
void BM_Druck1000NachPdf(benchmark::State &state)
{
    // The application object has to exist before Umgebung starts the program's modules.
    anwendung();
    Umgebung u;
    // These handlers take the place of dialogs, so no run waits for a user. They hold until
    // ergebnis and meldung go out of scope at the end of the function.
    auto ergebnis =
        qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
    auto meldung = qdlabel::LabelMeldung().scoped(
        [](const QString &, const QString &t) { fprintf(stderr, "%s\n", qPrintable(t)); });
    const QString glabels = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    const QString entwurf = glabels.isEmpty() ? QString() : glabelsEntwurf(u.dir.path());
    const QString peerPdf = u.dir.path() + QStringLiteral("/glabels.pdf");
    double unser = 0, peer = 0;
    // Without the tool, or when its input files could not be written, only our side is measured.
    bool mitPeer = !entwurf.isEmpty();
    int64_t n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TLabelDruckAuftrag a;
        a.dbLabel = u.label.get();
        a.Vorschau = false;
        a.DruckAlle = true;
        a.SortIndex = 0;
        // Matches the number of records that druckliste has put into the print list.
        a.AnzahlQSO = kQSOs;
        // The print job as the print page's "Drucken" starts it.
        qdprint::LabelDruckLaufAusfuehren(a);
        unser += double(t.nsecsElapsed()) / 1e9;
        ++n;
        if (mitPeer) {
            // Keeps the peer's run out of the time the library reports for our print run.
            state.PauseTiming();
            const double s = glabelsLauf(glabels, entwurf, peerPdf);
            state.ResumeTiming();
            if (s < 0)
                mitPeer = false;
            else
                peer += s;
        }
    }
    // QD_BENCH_PDF names a file that keeps the PDF of the last run to be looked at.
    if (const QString ziel = qEnvironmentVariable("QD_BENCH_PDF"); !ziel.isEmpty()) {
        // QFile::copy does not overwrite, so a file from an earlier run has to go first.
        QFile::remove(ziel);
        QFile::copy(u.pdf, ziel);
    }
    state.counters["s/run"] = unser / double(n);
    state.counters["pdf_kB"] = double(QFileInfo(u.pdf).size()) / 1024.0;
    if (mitPeer) {
        state.counters["glabels s/run"] = peer / double(n);
        // Both sums cover the same number of runs, so they can be divided directly; below 1 ours
        // is faster.
        state.counters["ratio"] = unser / peer;
        state.counters["glabels pdf_kB"] = double(QFileInfo(peerPdf).size()) / 1024.0;
    } else {
        std::fprintf(stderr, "glabels-3-batch fehlt oder schlug fehl: kein Vergleich\n");
    }
}
BENCHMARK(BM_Druck1000NachPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The share of the layout and the loading of the designs onto the page cells alone.
void BM_Druck1000NurAufbau(benchmark::State &state)
{
    anwendung();
    Umgebung u;
    for (auto _ : state) {
        // Parameters and renderer are new in each iteration, so every pass builds the page cells
        // from the start. The environment is set up once, outside the measured loop.
        qdprint::TLayoutParameter p;
        qdprint::TSeitenRenderer r;
        benchmark::DoNotOptimize(r.Baue(*u.label, p));
    }
}
BENCHMARK(BM_Druck1000NurAufbau)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
