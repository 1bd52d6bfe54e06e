// The print run as the user starts it: 1 000 QSOs of a print list on 3 x 8 A4 sheets
// (70 x 37 mm), a design of 20 elements (16 placeholders, 2 rectangles, a line, an ellipse),
// laid out, loaded and printed into a PDF file through the label module's print path.
// Reports the time per run and the size of the PDF.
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
#include "print/LabelDruckLauf.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/PrintSS.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQSOs = 1000;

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
        label->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(d.DirLogbuch + "Log1");
        label->setLL(LL);
        label->Add();
        label->FindeGruppeName(QStringLiteral("Bench"), QStringLiteral("Bench"), 0);

        entwurf();
        druckliste();
        pdf = dir.path() + "/bench.pdf";
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    }

    ~Umgebung()
    {
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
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

    void entwurf()
    {
        qdlabel::TQvLabelPanel panel;
        panel.dpix = 10;
        auto add = [&](auto e, double l, double o, double r, double u) {
            e->SetLinks(l);
            e->SetOben(o);
            e->SetRechts(r);
            e->SetUnten(u);
            e->beimladen = false;
            return panel.Elemente.Add(std::move(e));
        };
        const int felder[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 18, 19, 44};
        for (int i = 0; i < 16; ++i) {
            auto ph = std::make_unique<qdlabel::TQvPlatzhalter>(&panel, qdlabel::kLadePos,
                                                                qdlabel::kLadePos);
            ph->phFeldIndex = felder[i];
            ph->Setcaption(QStringLiteral("Feld"));
            const double x = 2 + (i % 4) * 16, y = 3 + (i / 4) * 7;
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
        panel.Elemente.Clear();
    }

    void druckliste()
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        log.StartCache(false);
        for (int i = 0; i < kQSOs; ++i) {
            log.Clear();
            log.LbSet(2, QStringLiteral("DL%1XY").arg(i, 4, 10, QLatin1Char('0')));
            log.LbSet(1, QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            log.LbSet(44, QStringLiteral("1200"));
            log.LbSet(16, QStringLiteral("CW"));
            log.LbSet(18, QStringLiteral("14.025"));
            log.LbSet(19, QStringLiteral("Hans"));
            log.Add(eDBAddFast, false);
        }
        log.EndCache(true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false);
        liste.NachbereitungCopyAddSQL(&log);
        label->Change(eDBChangeStd);
    }
};

void anwendung()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

void BM_Druck1000NachPdf(benchmark::State &state)
{
    anwendung();
    Umgebung u;
    auto ergebnis =
        qdprint::ErgebnisDesDrucks().scoped([](TLabelListeGedrucktCtrlRec &) { return false; });
    auto meldung = qdlabel::LabelMeldung().scoped(
        [](const QString &, const QString &t) { fprintf(stderr, "%s\n", qPrintable(t)); });
    for (auto _ : state) {
        TLabelDruckAuftrag a;
        a.dbLabel = u.label.get();
        a.Vorschau = false;
        a.DruckAlle = true;
        a.SortIndex = 0;
        // The label module's print entry, as the print page's "Drucken" calls it.
        oLabelFkt->DoDruck(a, kQSOs, 1, 1);
    }
    state.counters["pdf_kB"] = double(QFileInfo(u.pdf).size()) / 1024.0;
}
BENCHMARK(BM_Druck1000NachPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The share of the layout and the loading of the designs onto the page cells alone.
void BM_Druck1000NurAufbau(benchmark::State &state)
{
    anwendung();
    Umgebung u;
    for (auto _ : state) {
        qdprint::TLayoutParameter p;
        qdprint::TSeitenRenderer r;
        benchmark::DoNotOptimize(r.Baue(*u.label, p, 0));
    }
}
BENCHMARK(BM_Druck1000NurAufbau)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
