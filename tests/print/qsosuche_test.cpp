// The QSO search over a label bound to an imported ADIF log: a date is found in every form it
// is typed in, with and without re-sorting, whatever form the log keeps its dates in.
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "base/oDates.h"
#include "browse/qvBrow.h"
#include "data/dbSelect.h"
#include "import/importfixture.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProjectSpalten.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace qsosuche_test {

using namespace qdtest;

namespace {

// Five QSOs, neither in date nor in call order; their dates written with the separator
// trenner between year, month and day ("20260614", "2026.06.14").
QByteArray adifLog(const QByteArray &trenner)
{
    const char *qsos[][2] = {{"DL1AAA", "20260620"},
                             {"DL2BBB", "20260613"},
                             {"DL3CCC", "20260615"},
                             {"DL4DDD", "20260614"},
                             {"DL5EEE", "20260601"}};
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4 <EOH>\n";
    auto feld = [&r](const char *tag, const QByteArray &v) {
        r += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v;
    };
    for (const auto &q : qsos) {
        feld("CALL", q[0]);
        const QByteArray d(q[1]);
        feld("QSO_DATE", d.left(4) + trenner + d.mid(4, 2) + trenner + d.mid(6));
        feld("TIME_ON", "1200");
        feld("BAND", "20M");
        feld("MODE", "CW");
        r += "<EOR>\n";
    }
    return r;
}

class AdifSuche : public ImportTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        ImportTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
        neuesLabel();
    }
    // The label reads the log whose dates are written with trenner, through the program's
    // own log search; the selection screen shows it.
    void lade(const QByteArray &trenner) { ladeDatei(adifLog(trenner)); }
    void ladeDatei(const QByteArray &inhalt)
    {
        screen.reset();
        const QString datei = schreibe(QStringLiteral("log.adi"), inhalt);
        importDienste().HoleDatei = [datei] { return datei; };
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
        screen = std::make_unique<Tauswahlqso>(nullptr, label.get(), false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        screen->DoOnFormshow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        screen.reset();
        oDates().setClock({});
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        ImportTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    // Runs the dialog on the logbook list from its first row; the call of the row current
    // afterwards.
    QString suche(const QString &text, bool sort,
                  const QString &feldName = QStringLiteral("QSO_DATE"))
    {
        int feld = -1;
        ModalAnswer antwort(press(QStringLiteral("btnOK"), [&](TqvForm &f) {
            auto *box = f.findChild<QComboBox *>(QStringLiteral("eSuchfeld"));
            feld = box->findText(feldName);
            box->setCurrentIndex(feld);
            f.findChild<QCheckBox *>(QStringLiteral("eSort"))->setChecked(sort);
            f.findChild<QComboBox *>(QStringLiteral("ComboWer"))->setCurrentIndex(0);
            f.findChild<QLineEdit *>(QStringLiteral("_eSuche"))->setText(text);
        }));
        screen->BrowLinks->SetAndUpdateBrowser(0, eBrowRefErste, true);
        screen->Suche();
        EXPECT_GE(feld, 0) << "no field " << feldName.toStdString();
        int ref = 0;
        if (!screen->BrowLinks->GetRef(ref))
            return {};
        TdbQSO frisch(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        return frisch.reloadRef(ref) ? frisch.getADIFPrim(QStringLiteral("CALL")).trimmed()
                                     : QString();
    }

    std::unique_ptr<Tauswahlqso> screen;
};

} // namespace

TEST_F(AdifSuche, ADateIsFoundInEveryFormItIsTypedInWithAndWithoutReSorting)
{
    oDates().setClock([] { return QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC); });
    const struct
    {
        const char *text;
        bool sort;
        const char *call;
    } faelle[] = {
        {"14.06.2026", true, "DL4DDD"},
        {"20260614", true, "DL4DDD"},
        {"2026-06-14", true, "DL4DDD"},
        {"14.06", true, "DL4DDD"},
        {"14.06.2026", false, "DL4DDD"},
        {"20260614", false, "DL4DDD"},
        {"14.6.26", false, "DL4DDD"},
        // A day without QSOs: the first one after it.
        {"16.06.2026", true, "DL1AAA"},
    };
    // The log's own form of its dates does not matter.
    for (const QByteArray trenner : {"", ".", "-"}) {
        SCOPED_TRACE(testing::Message() << "Trenner \"" << trenner.constData() << "\"");
        lade(trenner);
        for (const auto &f : faelle) {
            SCOPED_TRACE(testing::Message()
                         << f.text << (f.sort ? " sortiert" : " ohne Sortierung"));
            EXPECT_EQ(suche(QString::fromLatin1(f.text), f.sort).toStdString(), f.call);
        }
    }
}

// A date field other than the QSO date, its dates written in three forms, is searched as a
// date too: the day typed is found, with and without re-sorting.
TEST_F(AdifSuche, ADateFieldBesideTheQsoDateIsSearchedAsADate)
{
    oDates().setClock([] { return QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC); });
    QByteArray log = "Testlog <ADIF_VER:5>3.1.4 <EOH>\n";
    const char *qsos[][2] = {{"DL1AAA", "2026-07-24"},
                             {"DL2BBB", "20260605"},
                             {"DL3CCC", "2026.06.01"},
                             {"DL4DDD", "2026-06-14"}};
    for (const auto &q : qsos)
        log += "<CALL:6>" + QByteArray(q[0]) +
               "<QSO_DATE:8>20260101<QSO_DATE_OFF:" + QByteArray::number(qstrlen(q[1])) + '>' +
               q[1] + "<TIME_ON:4>1200<EOR>\n";
    ladeDatei(log);
    for (const bool sort : {true, false}) {
        SCOPED_TRACE(sort ? "sortiert" : "ohne Sortierung");
        EXPECT_EQ(suche(QStringLiteral("05.06.2026"), sort, QStringLiteral("QSO_DATE_OF")),
                  QStringLiteral("DL2BBB"));
        EXPECT_EQ(suche(QStringLiteral("2026-07-24"), sort, QStringLiteral("QSO_DATE_OF")),
                  QStringLiteral("DL1AAA"));
    }
}

} // namespace qsosuche_test
