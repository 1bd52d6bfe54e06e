// More labels chosen in one session than the program keeps QSO tables for at once: each label's
// print list still opens when the user comes to it.
#include "import/ImportFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelListeFormVX4.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace viele_labels_test {

// Label › Label-Liste › Kopieren a label bound to an ADIF log (one QSO queued for printing)
// 104 times, then each of the 105 labels clicked in the label list with the print page shown:
// every label's print page shows the queued QSO, the 101st and later ones too, and no message.
TEST(VieleLabels, EveryLabelOfMoreThanAHundredShowsItsPrintListOnThePrintPage)
{
    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
    ASSERT_NO_FATAL_FAILURE(qdtest::legeKarteAn());
    ASSERT_NO_FATAL_FAILURE(qdtest::legeLabelAn(QStringLiteral("L000")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("L000")));
    ASSERT_NO_FATAL_FAILURE(qdtest::liesLogEin(
        dir.file("log.adi"),
        "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n"
        "<CALL:6>OK1ABC <QSO_DATE:8>20240310 <TIME_ON:4>1100 <BAND:3>20m <MODE:2>CW <EOR>\n"
        "<CALL:6>OK2ABC <QSO_DATE:8>20240311 <TIME_ON:4>1200 <BAND:3>40m <MODE:3>SSB <EOR>\n"));
    FileShellOperations::setFileChooser({});
    {
        TdbProject *akt = oProjecte->getAktLabel();
        TdbQSO lg(akt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbQSO liste(akt, eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(lg.Erste(1, eDBLimitAll));
        ASSERT_TRUE(liste.CopyFrom(&lg, eDBcopyAddFastChecked, false, QString(), false));
    }
    w->show();
    w->ZeigeLabelListeSeite();
    w->StartTimer->stop();

    constexpr int kKopien = 104;
    {
        qdtest::ModalAnswer kopieren([](TqvForm &f) {
            auto *l = dynamic_cast<TLabelListeFormVx4 *>(&f);
            if (!l) {
                ADD_FAILURE() << f.metaObject()->className();
                f.setModalResult(mrCancel);
                return;
            }
            for (int i = 1; i <= kKopien; ++i) {
                qdtest::markiereInLabelListe(*l, QStringLiteral("L000"));
                l->btnKopierenModal->click();
                l->eName->setText(QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')));
                l->btnSpeichernModal->click();
            }
            l->btnabbruchvx4->click();
        });
        w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
        ASSERT_EQ(kopieren.calls, 1);
    }
    w->imgdruckenlogoClick();

    QStringList boxen;
    const qdbase::MeldungAnzeige alt =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    auto *seite = qobject_cast<TLabelListeSeite *>(w->panellistview);
    ASSERT_NE(seite, nullptr);
    QListWidget *liste = seite->ListViewLabel;
    ASSERT_EQ(liste->count(), kKopien + 1);
    QStringList ohneAuswahl;
    for (int i = 0; i < liste->count(); ++i) {
        QListWidgetItem *it = liste->item(i);
        liste->scrollToItem(it);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier,
                          liste->visualItemRect(it).center());
        const QString name = oProjecte->getAktLabel()->Name().trimmed();
        ASSERT_TRUE(it->text().startsWith(name + QLatin1Char(' '))) << qPrintable(it->text());
        if (w->qsoliste.size() != 1)
            ohneAuswahl << name;
    }
    qdbase::setzeMeldungAnzeige(alt);
    EXPECT_TRUE(ohneAuswahl.isEmpty()) << qPrintable(ohneAuswahl.join(','));
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
    qdtest::beendeSaubereMaschine(w);
}

} // namespace viele_labels_test
