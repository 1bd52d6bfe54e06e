#pragma once
// Shared fixture of the new-label tests: label and template tables with the standard card and
// the default label stock, the own call sign, a logbook binding that stores what it binds,
// and helpers that drive the modal dialogs.
#include "label/formats/entwurf_fixture.h"

#include "ui/MeldungsFormen.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/manage/LabelListeCtrl.h"
#include "support/modal_runner.h"

#include <QLabel>
#include <functional>

namespace qdtest {

class NeuTest : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        oSetups->GlobCall_ = QStringLiteral("DL1ABC");
        karte(QStringLiteral("QSL"), QStringLiteral("QSL 1"), 14, 9);
        etikette(QStringLiteral("Zweckform"), QStringLiteral("Zweckform 3490"), 7, 3.6);
        qdimport::startImportFkt();
        altBindung = importDienste().LogbuchZuordnung;
        // The binding dialog binds the label to the fixture's logbook and stores the row.
        importDienste().LogbuchZuordnung = [this](QObject *, TdbProject *l, QString *logbuch,
                                                  QString *datei, uint8_t *typ) {
            ++bindungen;
            if (!l || !binden)
                return false;
            TLLogbuch LL;
            l->getLL_(LL);
            LL.DateiTyp = bindeTyp;
            LL.Logbuchprogramm.setStr(bindeProgramm);
            LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Log1"));
            for (int i = 0; i < bindeSpalten.size(); ++i) {
                LL.DBBlock[i].s.setStr(bindeSpalten[i]);
                LL.DBBlock[i].anz = 10;
            }
            l->setLL(LL);
            l->Change(eDBChangeStd);
            if (logbuch)
                *logbuch = LL.Logbuchprogramm.str();
            if (datei)
                *datei = LL.ImportDatei.str();
            if (typ)
                *typ = LL.DateiTyp;
            return true;
        };
    }
    void TearDown() override
    {
        importDienste().LogbuchZuordnung = altBindung;
        qdimport::stopImportFkt();
        EntwurfTest::TearDown();
    }

    static void karte(const QString &g, const QString &n, double b, double h)
    {
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBlattBreite(b);
        t.SetBlattHoehe(h);
        ASSERT_TRUE(t.Add());
    }
    static void etikette(const QString &g, const QString &n, double b, double h)
    {
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(g);
        t.SetName(n);
        t.SetBreite(b);
        t.SetHoehe(h);
        t.SetAnzHoriz(3);
        t.SetAnzVert(8);
        t.SetFormatBlatt(kBlattA4);
        ASSERT_TRUE(t.Add());
    }

    // The stored label g/n, or none.
    static std::unique_ptr<TdbProject> gespeichert(const QString &g, const QString &n)
    {
        auto l = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        if (!l->FindeGruppeName(g, n, 0))
            return nullptr;
        return l;
    }

    // The text of a question form (heading and question).
    static QString frageText(TqvForm &f)
    {
        QString t;
        for (QLabel *l : f.findChildren<QLabel *>())
            t += l->text() + QLatin1Char('\n');
        return t;
    }
    static bool istFrage(TqvForm &f) { return qobject_cast<TJaNeinFrageFormBase *>(&f); }

    std::function<bool(QObject *, TdbProject *, QString *, QString *, uint8_t *)> altBindung;
    int bindungen = 0;
    bool binden = true;
    uint8_t bindeTyp = qdqso::kDateiTypStandard;       // the kind of logbook bound
    QString bindeProgramm = QStringLiteral("OVADEX6"); // its program, none for a text log
    QStringList bindeSpalten;                          // the columns of a text log
};

} // namespace qdtest
