// Another logbook bound in the designer through the real binding dialog and log import: a log of
// other columns takes the placeholders and no message of the table layer shows.
#include "label/formats/entwurf_fixture.h"

#include "data/dbMeldung.h"
#include "import/ImportFkt.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvPlatzhalter.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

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

    std::unique_ptr<TLabelMaskenEditorCtrl> ctrl;
    TImportDienste alteDienste;
    qddata::DbMeldungHook altHook;
    QString datei;
    QStringList importMeldungen, tabellenMeldungen;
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

} // namespace logbuchwechsel_test
