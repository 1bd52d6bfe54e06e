// Another logbook bound in the designer through the real binding dialog and log import: a log of
// other columns takes the placeholders and no message of the table layer shows.
#include "label/formats/entwurf_fixture.h"

#include "data/dbMeldung.h"
#include "import/ImportFkt.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/formats/LabelVorlageAnpassung.h"
#include "support/modal_runner.h"
#include "programmdialoge.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace logbuchwechsel_test {

using namespace qdlabel;
using namespace qdtest;

QByteArray feld(const char *tag, const QByteArray &v)
{
    return '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
}

// 25 QSOs of a contest logger.
QByteArray ersterLog()
{
    QByteArray r = "Logger <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 25; ++i)
        r += feld("CALL", "DL" + QByteArray::number(i + 1) + "ABC") +
             feld("QSO_DATE", "202305" + QByteArray::number(10 + i % 18)) +
             feld("TIME_ON", QByteArray::number(1000 + i)) + feld("BAND", "20M") +
             feld("MODE", "CW") + "<EOR>\n";
    return r;
}

// 7 QSOs of a logger that writes other columns.
QByteArray zweiterLog()
{
    QByteArray r = "Anderer <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 7; ++i)
        r += feld("CALL", "OK" + QByteArray::number(i + 1) + "XYZ") +
             feld("QSO_DATE", "2024011" + QByteArray::number(i)) +
             feld("TIME_ON", QByteArray::number(1500 + i)) + feld("NAME", "Jan") +
             feld("QTH", "Praha") + feld("GRIDSQUARE", "JO70") + feld("TX_PWR", "100") +
             feld("COMMENT", "tnx fer QSO") + "<EOR>\n";
    return r;
}

class LogbuchWechsel : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
        qdimport::startImportFkt();
        alteDienste = importDienste();
        importDienste().Meldung = [this](const QString &u, const QString &t) {
            importMeldungen << u + QStringLiteral(": ") + t;
        };
        importDienste().HoleDatei = [this] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        altHook = qddata::setDbMeldungHook(
            [this](qddata::DbMeldungArt, const QString &t) { tabellenMeldungen << t; });
    }
    void TearDown() override
    {
        ctrl.reset();
        qddata::setDbMeldungHook(altHook);
        importDienste() = alteDienste;
        qdimport::stopImportFkt();
        EntwurfTest::TearDown();
    }

    QString schreibe(const QString &name, const QByteArray &inhalt)
    {
        const QString f = dir.file(name);
        QFile d(f);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(inhalt);
        return f;
    }

    TMaskenEditorqd4 *form() { return ctrl->QD4Ctrl->GetEditor(); }

    QAction *menuePunkt(const QString &text)
    {
        for (QAction *m : form()->MainMenu1->actions())
            if (m->menu())
                for (QAction *a : m->menu()->actions())
                    if (a->text().remove(QLatin1Char('&')).trimmed() == text)
                        return a;
        return nullptr;
    }

    // A placeholder dropped from the designer's list: the entry named name.
    TQvPlatzhalter *platziere(const QString &name, int32_t y)
    {
        QStringList liste;
        if (ctrl->Platzhalter_getVisible())
            ctrl->Platzhalter_setVisible(false);
        ctrl->PlatzhalterEingabe(liste);
        ctrl->Platzhalter_setVisible(false);
        const qsizetype i = liste.indexOf(QRegularExpression(
            QRegularExpression::escape(name) + QStringLiteral("\\.* +\\d+")));
        EXPECT_GE(i, 0) << name.toStdString() << ": " << liste.join('|').toStdString();
        return dynamic_cast<TQvPlatzhalter *>(ctrl->CreatePlatzhalter(50, y, liste, int32_t(i)));
    }

    // What a restart finds of the label: its stored row, the log and print list it names, and
    // its stored design.
    struct Gespeichert
    {
        QString datei;
        int32_t anzahl = 0, logZeilen = 0, listeZeilen = 0;
        QByteArray entwurf;
        bool operator==(const Gespeichert &) const = default;
        friend void PrintTo(const Gespeichert &g, std::ostream *os)
        {
            *os << g.datei.toStdString() << ", " << g.anzahl << " QSOs, log " << g.logZeilen
                << ", print list " << g.listeZeilen << ", design of " << g.entwurf.size()
                << " bytes";
        }
    };
    Gespeichert gespeichert()
    {
        Gespeichert g;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        g.datei = l.ImportDatei();
        g.anzahl = l.LogbuchAnzahl();
        {
            TdbQSO log(&l, eLbLog, eDBFlushNein, eTreiberSQLite, true);
            for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
                ++g.logZeilen;
            TdbQSO liste(&l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
            for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(true, true))
                ++g.listeZeilen;
        }
        TQvLabelPanel p;
        p.dpix = 10;
        LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        g.entwurf = LabelBlattFkt().EntwurfDaten(p);
        return g;
    }
    // The first n QSOs of the label's log in its print list.
    void inDieDruckliste(int n)
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        TdbQSO liste(label.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        liste.VorbereitungCopyAddSQL(&log);
        int i = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok && i < n; ok = log.Naechste(true, true), ++i)
            EXPECT_TRUE(liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false));
        liste.NachbereitungCopyAddSQL(&log);
    }
    // The user's answers while another logbook is bound: Ja to the print list's question, the
    // file by name in the binding dialog, and in the re-mapping dialog BAND dropped on QTH.
    ModalAnswer::Action bindeUndOrdneZu()
    {
        return [](TqvForm &f) {
            if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
                um->click();
                f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
                return;
            }
            if (auto *z = dynamic_cast<TLabelPlatzhalterZuordnungForm *>(&f)) {
                const auto zeile = [](QListWidget *l, const QString &anfang) {
                    for (int i = 0; i < l->count(); ++i)
                        if (l->item(i)->text().startsWith(anfang))
                            return i;
                    return -1;
                };
                const int alt = zeile(z->Listalt, QStringLiteral("BAND"));
                const int neu = zeile(z->Listneu, QStringLiteral("QTH"));
                EXPECT_GE(alt, 0);
                EXPECT_GE(neu, 0);
                if (alt >= 0 && neu >= 0) {
                    z->Listalt->setCurrentRow(alt);
                    z->ListneuDragDrop(z->Listneu->visualItemRect(z->Listneu->item(neu)).center());
                }
                z->btnendevx4->click();
                return;
            }
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                return ja->click();
            f.setModalResult(mrOk);
        };
    }

    // The label read from contest.adi, the band placed on its design in the editor and saved.
    void bandAufDemErstenLogGespeichert()
    {
        datei = schreibe(QStringLiteral("contest.adi"), ersterLog());
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        QString fehler;
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        ASSERT_TRUE(form()->LabelNeuLaden(fehler)) << fehler.toStdString();
        ASSERT_NE(platziere(QStringLiteral("BAND"), 60), nullptr);
        menuePunkt(QStringLiteral("Speichern"))->trigger();
    }

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    TImportDienste alteDienste;
    qddata::DbMeldungHook altHook;
    QString datei;
    QStringList importMeldungen, tabellenMeldungen;
    qdbase::Seam<bool(QStringList &, const QStringList &)>::Scoped zuordnung{
        PlatzhalterzuordnungDialog(), ZeigePlatzhalterzuordnung};
};

TEST_F(LogbuchWechsel, ALogOfOtherColumnsTakesThePlaceholdersWithoutAMessage)
{
    datei = schreibe(QStringLiteral("contest.adi"), ersterLog());
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_EQ(label->LogbuchAnzahl(), 25);
    // The design shows the call and the date of the QSO.
    for (const int32_t f : {2, 1}) {
        auto *p = neu<TQvPlatzhalter>(panel, 10, 10 + 10 * f, 60, 18 + 10 * f);
        p->phFeldIndex = f;
    }
    ASSERT_TRUE(LabelBlattFkt().SaveLabel(panel, *label, nullptr));

    ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
    ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
    QAction *zuordnen = menuePunkt(QStringLiteral("anderes Logbuch zuordnen"));
    ASSERT_NE(zuordnen, nullptr);

    datei = schreibe(QStringLiteral("anderer.adi"), zweiterLog());
    for (int mal = 0; mal < 2; ++mal) {
        SCOPED_TRACE(mal);
        QStringList andere;
        ModalAnswer m([&](TqvForm &f) {
            if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
                um->click();
                f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
                return;
            }
            andere << QString::fromLatin1(f.metaObject()->className());
            f.setModalResult(mrOk);
        });
        zuordnen->trigger();
        EXPECT_TRUE(tabellenMeldungen.isEmpty()) << tabellenMeldungen.join('|').toStdString();
        EXPECT_TRUE(fehler.isEmpty()) << fehler.join('|').toStdString();
        EXPECT_TRUE(importMeldungen.isEmpty()) << importMeldungen.join('|').toStdString();
        EXPECT_EQ(m.calls, 1 + int(andere.size()));
        for (const QString &k : andere)
            EXPECT_FALSE(k.contains(QStringLiteral("Meldung")) || k.contains(QStringLiteral("Frage")))
                << k.toStdString();
        EXPECT_EQ(label->LogbuchAnzahl(), 7);
        EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("anderer.adi")));
    }
    // The new log reads with its columns.
    TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    QStringList calls;
    for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
        calls << log.LbGet(2);
    EXPECT_EQ(calls.size(), 7);
    EXPECT_TRUE(tabellenMeldungen.isEmpty()) << tabellenMeldungen.join('|').toStdString();
}

// "anderes Logbuch zuordnen" with the re-mapping: until "Speichern" the stored label is
// what a restart finds as before (its row, log, print list and design); "Abbrechen" keeps it
// so; after "Speichern" the label is on the new log with an empty print list, and a
// placeholder moved from BAND to QTH is captioned and pictured as QTH.
TEST_F(LogbuchWechsel, NothingIsStoredUntilTheSaveAndTheMovedPlaceholderNamesItsNewField)
{
    datei = schreibe(QStringLiteral("contest.adi"), ersterLog());
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_EQ(label->LogbuchAnzahl(), 25);
    inDieDruckliste(3);
    QString fehler;
    ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
    ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
    ASSERT_TRUE(form()->LabelNeuLaden(fehler)) << fehler.toStdString();
    TQvPlatzhalter *call = platziere(QStringLiteral("CALL"), 30);
    TQvPlatzhalter *band = platziere(QStringLiteral("BAND"), 60);
    ASSERT_NE(call, nullptr);
    ASSERT_NE(band, nullptr);
    ASSERT_EQ(band->Caption, QStringLiteral("BAND"));
    // a picture the user typed stays whatever the field
    call->phFormatstring = QStringLiteral("cccccccccccccccc");
    menuePunkt(QStringLiteral("Speichern"))->trigger();
    const Gespeichert vorher = gespeichert();
    ASSERT_FALSE(ctrl->EntwurfGeaendert());
    ASSERT_EQ(vorher.listeZeilen, 3);
    ASSERT_EQ(vorher.logZeilen, 25);
    QAction *zuordnen = menuePunkt(QStringLiteral("anderes Logbuch zuordnen"));
    ASSERT_NE(zuordnen, nullptr);
    datei = schreibe(QStringLiteral("anderer.adi"), zweiterLog());

    for (const bool speichern : {false, true}) {
        SCOPED_TRACE(speichern ? "gespeichert" : "abgebrochen");
        {
            ModalAnswer m(bindeUndOrdneZu());
            zuordnen->trigger();
        }
        // the editor works on the new log
        EXPECT_EQ(label->LogbuchAnzahl(), 7);
        EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("anderer.adi")));
        // a kill now: the restart finds the label as it was
        EXPECT_EQ(gespeichert(), vorher);
        if (!speichern) {
            form()->findChild<QAbstractButton *>(QStringLiteral("btnabbruch"))->click();
            EXPECT_EQ(gespeichert(), vorher);
            EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("contest.adi")));
            // the editor again, on the stored design
            ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
            ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
            ASSERT_TRUE(form()->LabelNeuLaden(fehler)) << fehler.toStdString();
            zuordnen = menuePunkt(QStringLiteral("anderes Logbuch zuordnen"));
            ASSERT_NE(zuordnen, nullptr);
            continue;
        }
        menuePunkt(QStringLiteral("Speichern"))->trigger();
    }
    const Gespeichert nachher = gespeichert();
    EXPECT_TRUE(nachher.datei.contains(QStringLiteral("anderer.adi")));
    EXPECT_EQ(nachher.anzahl, 7);
    EXPECT_EQ(nachher.logZeilen, 7);
    EXPECT_EQ(nachher.listeZeilen, 0);
    TQvLabelPanel p;
    p.dpix = 10;
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    LabelBlattFkt().LoadLabel(p, nullptr, l, false);
    QStringList captions;
    for (int32_t i = 0; i < p.Elemente.Count(); ++i)
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(p.Elemente.At(i))) {
            captions << ph->Caption;
            const QString name = l.GlobCNr2Feldname(ph->phFeldIndex, false, 0, false, false);
            EXPECT_EQ(ph->Caption, name.trimmed());
            if (ph->Caption == QLatin1String("QTH"))
                EXPECT_EQ(ph->phFormatstring, l.getFormatString(ph->phFeldIndex));
            else
                EXPECT_EQ(ph->phFormatstring, QStringLiteral("cccccccccccccccc"));
        }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("CALL"), QStringLiteral("QTH")}));
    EXPECT_TRUE(tabellenMeldungen.isEmpty()) << tabellenMeldungen.join('|').toStdString();
}


// Cancelling the re-mapping in the designer puts the whole change back: its questions say so and
// do not threaten to delete the placeholders.
TEST_F(LogbuchWechsel, CancellingTheReMappingSaysTheLabelStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(bandAufDemErstenLogGespeichert());
    const Gespeichert vorher = gespeichert();
    datei = schreibe(QStringLiteral("anderer.adi"), zweiterLog());
    QStringList fragen;
    {
        ModalAnswer m([&](TqvForm &f) {
            if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
                um->click();
                f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
                return;
            }
            if (dynamic_cast<TLabelPlatzhalterZuordnungForm *>(&f)) {
                f.findChild<QAbstractButton *>(QStringLiteral("btnabbruchvx4"))->click();
                return;
            }
            QString text;
            for (QLabel *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char(' ');
            fragen << text;
            // "Zuordnung fortsetzen?": no, cancel; "Abbruch fortsetzen?" and the rest: yes
            const char *knopf =
                text.contains(QStringLiteral("Zuordnung fortsetzen")) ? "BitBtnNein" : "BitBtnJa";
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf)))
                return b->click();
            f.setModalResult(mrOk);
        });
        menuePunkt(QStringLiteral("anderes Logbuch zuordnen"))->trigger();
    }
    EXPECT_EQ(gespeichert(), vorher);
    EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("contest.adi")));
    const QString alle = fragen.join(QLatin1Char('|'));
    EXPECT_TRUE(alle.contains(QStringLiteral("das Label bleibt, wie es war"))) << alle.toStdString();
    EXPECT_FALSE(alle.contains(QStringLiteral("Platzhalter gelöscht"))) << alle.toStdString();
}

// The "Geändert" mark shows while a logbook change (with its re-mapped placeholders) or another
// format waits for the save, and goes with "Speichern" or "Zurücksetzen"; a cancelled change
// leaves nothing to mark.
TEST_F(LogbuchWechsel, APendingChangeIsMarkedUntilSavedOrPutBack)
{
    ASSERT_NO_FATAL_FAILURE(bandAufDemErstenLogGespeichert());
    const auto markiert = [&] { return form()->lGeandert->text() == QStringLiteral("Geändert"); };
    ASSERT_FALSE(markiert());
    datei = schreibe(QStringLiteral("anderer.adi"), zweiterLog());
    QAction *zuordnen = menuePunkt(QStringLiteral("anderes Logbuch zuordnen"));
    ASSERT_NE(zuordnen, nullptr);
    const auto wechsle = [&] {
        ModalAnswer m(bindeUndOrdneZu());
        zuordnen->trigger();
    };

    // the answers of a change cancelled in its re-mapping
    const auto brichAb = [&] {
        ModalAnswer m([](TqvForm &f) {
            if (auto *um = f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))) {
                um->click();
                f.findChild<QAbstractButton *>(QStringLiteral("btnNameVerz"))->click();
                return;
            }
            if (dynamic_cast<TLabelPlatzhalterZuordnungForm *>(&f))
                return f.findChild<QAbstractButton *>(QStringLiteral("btnabbruchvx4"))->click();
            QString text;
            for (QLabel *l : f.findChildren<QLabel *>())
                text += l->text();
            const char *knopf =
                text.contains(QStringLiteral("Zuordnung fortsetzen")) ? "BitBtnNein" : "BitBtnJa";
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf)))
                return b->click();
            f.setModalResult(mrOk);
        });
        zuordnen->trigger();
    };

    // cancelled in the re-mapping: nothing waits
    brichAb();
    EXPECT_FALSE(ctrl->EntwurfGeaendert());
    EXPECT_FALSE(markiert());

    // bound and re-mapped, then put back
    wechsle();
    ASSERT_TRUE(label->ImportDatei().contains(QStringLiteral("anderer.adi")));
    EXPECT_TRUE(markiert());
    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        menuePunkt(QStringLiteral("Zurücksetzen"))->trigger();
    }
    EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("contest.adi")));
    EXPECT_FALSE(markiert());

    // bound and re-mapped; a further change cancelled leaves it waiting; then saved
    wechsle();
    EXPECT_TRUE(markiert());
    const QString anderer = datei;
    datei = dir.file(QStringLiteral("contest.adi"));
    brichAb();
    EXPECT_TRUE(label->ImportDatei().contains(QStringLiteral("anderer.adi")));
    EXPECT_TRUE(markiert());
    datei = anderer;
    menuePunkt(QStringLiteral("Speichern"))->trigger();
    EXPECT_FALSE(ctrl->EntwurfGeaendert());
    EXPECT_FALSE(markiert());

    // another format chosen in the format box, then saved
    form()->aktiviereInHaupt();
    form()->cFormat->setFocus();
    QTest::keyClick(form()->cFormat, Qt::Key_End); // the last format: e-mail
    ASSERT_TRUE(ctrl->EntwurfGeaendert());
    EXPECT_TRUE(markiert());
    menuePunkt(QStringLiteral("Speichern"))->trigger();
    EXPECT_FALSE(markiert());
}

// What the editor shows of the label's format and logbook, and the format its row holds.
struct Anzeige
{
    QString format, datei, groesse, karte, etikette;
    double breite = 0, hoehe = 0;
    bool operator==(const Anzeige &) const = default;
    friend void PrintTo(const Anzeige &a, std::ostream *os)
    {
        *os << a.format.toStdString() << " | " << a.datei.toStdString() << " | "
            << a.groesse.toStdString() << " | " << a.breite << " x " << a.hoehe << " mm | card "
            << a.karte.trimmed().toStdString() << " | stock " << a.etikette.trimmed().toStdString();
    }
};

// A logbook change and another format put back by "Zurücksetzen", by "Nein" to the save
// question of "Öffnen..." with no other label chosen, and by "Nein" when the editor is left:
// the sheet, the format box and the logbook panel show the label as stored, and its row holds
// the stored format (nothing discarded is written back later).
TEST_F(LogbuchWechsel, PuttingBackShowsTheStoredLabelEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(etikettA4Drei8());
    label->set_Karte(QString());
    label->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
    ASSERT_TRUE(label->Change(eDBChangeStd));
    datei = schreibe(QStringLiteral("contest.adi"), ersterLog());
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    const QString anderer = schreibe(QStringLiteral("anderer.adi"), zweiterLog());
    qdbase::Seam<bool(enumLabelListeTyp, QString &, bool)>::Scoped dialog{LabelListeDialog(),
                                                                         programmListeDialog()};
    const auto oeffne = [&] {
        ctrl = std::make_unique<TLabelMaskenEditorCtrl>(nullptr, label.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        ctrl->QD4Ctrl->AktiviereNachInit();
    };
    const auto anzeige = [&] {
        TQvEtik &o = form()->Blatt().LabelBlatt;
        return Anzeige{form()->cFormat->currentText(), form()->lDatei->text(),
                       form()->lformatlabel->text(),  label->_Karte(),
                       label->_Etikette(),            o.Widthmm.mm(),
                       o.Heightmm.mm()};
    };
    const auto markiert = [&] { return form()->lGeandert->text() == QStringLiteral("Geändert"); };
    const auto bindeAnderen = [&] {
        datei = anderer;
        ModalAnswer m(bindeUndOrdneZu());
        menuePunkt(QStringLiteral("anderes Logbuch zuordnen"))->trigger();
    };
    const auto waehleKarte = [&] {
        form()->cFormat->setFocus();
        QTest::keyClick(form()->cFormat, Qt::Key_Home);
    };
    // another logbook bound and the QSL card chosen in the format box, in either order; the
    // binding stores nothing, not even a format chosen before it
    const auto aendere = [&](const Anzeige &gespeichert, bool formatZuerst) {
        const Gespeichert vorher = this->gespeichert();
        if (formatZuerst) {
            waehleKarte();
            bindeAnderen();
        } else {
            bindeAnderen();
            waehleKarte();
        }
        EXPECT_EQ(this->gespeichert(), vorher);
        TdbProject zeile(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(zeile.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        EXPECT_EQ(zeile._Etikette(), gespeichert.etikette);
        EXPECT_EQ(zeile._Karte(), gespeichert.karte);
        const Anzeige a = anzeige();
        EXPECT_EQ(a.format, QString::fromUtf8(kFormatAuswahl[0]));
        EXPECT_TRUE(a.datei.contains(QStringLiteral("anderer.adi"))) << a.datei.toStdString();
        EXPECT_NE(a.breite, gespeichert.breite);
        EXPECT_TRUE(markiert());
    };
    // "Nein" to the save question; any other window is cancelled
    const auto neinSonstAbbruch = [](TqvForm &f) {
        if (auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
            return nein->click();
        f.setModalResult(mrCancel);
    };

    ASSERT_NO_FATAL_FAILURE(oeffne());
    const Anzeige gespeichert = anzeige();
    ASSERT_EQ(gespeichert.format, QString::fromUtf8(kFormatAuswahl[2]));
    ASSERT_TRUE(gespeichert.datei.contains(QStringLiteral("contest.adi")));

    struct Fall
    {
        const char *name;
        std::function<void()> zuruecknehmen;
    };
    const Fall faelle[] = {
        {"Zurücksetzen",
         [&] {
             ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
             menuePunkt(QStringLiteral("Zurücksetzen"))->trigger();
         }},
        {"Öffnen, Nein, no other label",
         [&] {
             ModalAnswer m(neinSonstAbbruch);
             menuePunkt(QStringLiteral("Öffnen..."))->trigger();
             EXPECT_GE(m.calls, 2);
         }},
        {"left with Nein, opened again",
         [&] {
             {
                 ModalAnswer m(neinSonstAbbruch);
                 menuePunkt(QStringLiteral("Beenden und zur Startseite"))->trigger();
                 EXPECT_EQ(m.calls, 1);
             }
             ctrl.reset();
             oeffne();
         }},
    };
    for (const bool formatZuerst : {false, true})
        for (const Fall &f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (formatZuerst ? ", format chosen first" : ""));
            aendere(gespeichert, formatZuerst);
            f.zuruecknehmen();
            EXPECT_EQ(anzeige(), gespeichert);
            EXPECT_FALSE(markiert());
            EXPECT_FALSE(ctrl->EntwurfGeaendert());
        }
    // what a restart finds
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
        EXPECT_EQ(l._Etikette(), gespeichert.etikette);
        EXPECT_TRUE(l.ImportDatei().contains(QStringLiteral("contest.adi")));
    }
    // both changes saved: the row holds the card and the other logbook
    aendere(gespeichert, true);
    menuePunkt(QStringLiteral("Speichern"))->trigger();
    EXPECT_FALSE(markiert());
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(label->Gruppe(), label->Name(), 0));
    EXPECT_TRUE(l._Etikette().trimmed().isEmpty()) << l._Etikette().toStdString();
    EXPECT_EQ(l._Karte(), label->_Karte());
    EXPECT_FALSE(l._Karte().trimmed().isEmpty());
    EXPECT_TRUE(l.ImportDatei().contains(QStringLiteral("anderer.adi")));
    EXPECT_EQ(l.LogbuchAnzahl(), 7);
}

} // namespace logbuchwechsel_test
