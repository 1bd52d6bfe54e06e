#pragma once
// Shared fixture of the design tests: label and template tables, the label module with its
// stock tables, one logbook, and a panel that shows designs at 10 pixels per millimetre.
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/formats/DruckAuftrag.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/dbEtikKarte.h"
#include "data/oSetups.h"
#include "projects/dbProjectSpalten.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOLogFixture.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

namespace qdtest {

// The label stock "A4 3x8" of group "Marke": 3 x 8 labels of 7 x 3.7 cm on A4, stored; its
// top margin when given.
inline void etikettA4Drei8(double oRand = -1)
{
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
    if (oRand >= 0)
        t.SetoRand(oRand);
    ASSERT_TRUE(t.Add());
}

class EntwurfTest : public QSOLogTest
{
protected:
    void SetUp() override
    {
        QSOLogTest::SetUp();
        qdlabel::startDatEtikKarte();
        qdlabel::startLabelFkt();
        label = neuesLabel(QStringLiteral("Test"), QStringLiteral("Karte"));
        panel.dpix = 10;
    }
    // A print run of the label, not previewed, over every QSO of its print list from the
    // sheet's first place.
    TLabelDruckAuftrag druckAuftrag() const
    {
        TLabelDruckAuftrag a;
        a.dbLabel = label.get();
        a.Vorschau = false;
        a.DruckAlle = true;
        return a;
    }
    // The label on the stock "A4 3x8", bound to a logbook the program writes itself.
    void etikettUndEigenesLogbuch()
    {
        ASSERT_NO_FATAL_FAILURE(etikettA4Drei8());
        label->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
        ASSERT_NO_FATAL_FAILURE(eigenesLogbuch());
    }
    // The label bound to a logbook the program writes itself.
    void eigenesLogbuch()
    {
        TLLogbuch LL;
        label->getLL_(LL);
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Druck"));
        label->setLL(LL);
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }

    // The calls in the label's logbook (one day each from 01.03.2024, 12:00, CW), all of them
    // copied into its print list; with qslw their QSL-sent mark is set.
    void logbuchUndDruckliste(const QStringList &calls, bool qslw = false)
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (int i = 0; i < calls.size(); ++i) {
            log.Clear();
            log.LbSet(2, calls[i]);
            log.LbSet(1, QStringLiteral("%1.03.2024").arg(i + 1, 2, 10, QLatin1Char('0')));
            log.LbSet(44, QStringLiteral("1200"));
            if (qslw)
                log.LbSet(13, QStringLiteral("J"));
            log.LbSet(14, QStringLiteral("c"));
            log.LbSet(15, QStringLiteral("f"));
            log.LbSet(16, QStringLiteral("CW"));
            EXPECT_TRUE(log.Add(eDBAddStd, false));
        }
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        liste.VorbereitungCopyAddSQL(&log);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            EXPECT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
    }
    void TearDown() override
    {
        panel.Elemente.Clear();
        label.reset();
        qdlabel::stopLabelFkt();
        qdlabel::stopDatEtikKarte();
        QSOLogTest::TearDown();
    }

    // A stored label main row without elements, current.
    static std::unique_ptr<TdbProject> neuesLabel(const QString &g, const QString &n,
                                                  enumProject art = eProjectLabel)
    {
        auto l = std::make_unique<TdbProject>(art, 0, eTreiberSQLite);
        l->Clear();
        l->setGruppe(g);
        l->setName(n);
        l->setlfdNummer(0);
        EXPECT_TRUE(l->Add());
        EXPECT_TRUE(l->FindeGruppeName(g, n, 0));
        return l;
    }

    // A 14 x 9 cm card "QSL 1" in group "QSL" as the label's card.
    void aufQslKarte()
    {
        TdbEtikKarte t(eLabelKarten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("QSL"));
        t.SetName(QStringLiteral("QSL 1"));
        t.SetBlattBreite(14);
        t.SetBlattHoehe(9);
        ASSERT_TRUE(t.Add());
        label->set_Karte(qdlabel::StandardKarteKey());
        ASSERT_TRUE(label->Change(eDBChangeStd));
    }

    // The sequence numbers of the stored rows of (g, n), in key order.
    std::vector<int32_t> zeilen(TdbProject &db, const QString &g, const QString &n)
    {
        std::vector<int32_t> v;
        for (int32_t k = 0; k < 10; ++k)
            if (db.FindeGruppeName(g, n, k))
                v.push_back(k);
        db.FindeGruppeName(g, n, 0);
        return v;
    }

    template <class T> T *neu(qdlabel::TQvContainer &c, double l, double o, double r, double u)
    {
        auto e = std::make_unique<T>(&c, qdlabel::kLadePos, qdlabel::kLadePos);
        e->SetLinks(qdlabel::Length::fromMm(l));
        e->SetOben(qdlabel::Length::fromMm(o));
        e->SetRechts(qdlabel::Length::fromMm(r));
        e->SetUnten(qdlabel::Length::fromMm(u));
        e->beimladen = false;
        auto *liste = const_cast<qdlabel::TQvElementListe *>(c.ElementListe());
        return static_cast<T *>(liste->Add(std::move(e)));
    }

    std::unique_ptr<TdbProject> label;
    qdlabel::TQvLabelPanel panel;
    QStringList meldungen;
    qdbase::Seam<void(const QString &, const QString &)>::Scoped meldungSeam{
        qdlabel::LabelMeldung(),
        [this](const QString &u, const QString &t) { meldungen << u + QLatin1Char(':') + t; }};
    // Failures land in both lists.
    QStringList fehler;
    qdbase::Seam<void(const QString &, const QString &)>::Scoped fehlerSeam{
        qdlabel::LabelFehler(), [this](const QString &u, const QString &t) {
            meldungen << u + QLatin1Char(':') + t;
            fehler << u + QLatin1Char(':') + t;
        }};
};

// Binds the label to the ADIF file datei with the columns given, as a log read leaves the
// label row; true when stored.
inline bool bindeAdifLog(TdbProject &l, const QString &datei, std::initializer_list<const char *> n)
{
    TLLogbuch LL;
    l.getLL_(LL);
    LL.DateiTyp = qdqso::kDateiTypTrenn;
    LL.IstNichtLogbuch = 0;
    LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    LL.ImportDatei.setStr(datei);
    for (auto &b : LL.DBBlock)
        b.s.setStr(QString());
    int i = 0;
    for (const char *spalte : n) {
        LL.DBBlock[i].s.setStr(QString::fromLatin1(spalte));
        LL.DBBlock[i++].anz = 10;
    }
    l.setLL(LL);
    return l.Change(eDBChangeStd);
}

} // namespace qdtest
