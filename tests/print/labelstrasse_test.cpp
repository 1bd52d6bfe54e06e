// The whole way of a label through the real classes: a label of the own call, a log file bound
// to it, QSOs chosen by a criterion in the selection screen, a print run into a PDF file and
// the result list with two QSOs unticked. What was printed must be what is recorded.
#include "support/pdftext.h"

#include "print/AuswahlQSOOptionenFkt.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "label/druck/PrintSS.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/PrintedListe.h"
#include "print/dbGedruckt.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "label/formats/LabelFkt.h"
#include "projects/dbProjectSpalten.h"

#include "base/oDates.h"
#include "data/dbSelect.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenAssiForm.h"
#include "import/LogbuchZuordnungForm.h"
#include "lists/EigDatenLogs.h"
#include "import/dbImport.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenEing.h"
#include "lists/EigDatenListe.h"
#include "lists/EingabeEditor.h"
#include "support/eigene_datei.h"
#include "lists/dbEingabe.h"
#include "qso/dbQSO.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/MaskenOptionen.h"
#include "label/elements/QvLabel.h"
#include "print/LabelDialogTextAbfrage.h"
#include "projects/dbProjectDienste.h"
#include "projects/oProjecte.h"
#include "shell/QardistoMain.h"
#include "ui/qvEdit.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelEtikettenEingFkt.h"
#include "label/formats/entwurf_fixture.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"
#include "ui/MeldungsFormen.h"
#include "browse/DBGrid.h"
#include "browse/qvBrow.h"
#include "projects/ProjectRecords.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"

#include <functional>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QToolButton>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <iostream>
#include <cstring>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace labelstrasse_test {

using namespace qdtest;

namespace {

const QString kEigenesCall = QStringLiteral("DL9QDX");

struct LogQSO
{
    QString call;
    QDate datum;
    QString zeit; // hhmm
    QString band, mode;

    QString text() const
    {
        return call + QLatin1Char(' ') + datum.toString(QStringLiteral("yyyyMMdd")) +
               QLatin1Char(' ') + zeit;
    }
};

// 30 QSOs in neither call, date nor time order; DL1ABC and G4XYZ on several dates. Every
// QSO has a date of its own, and no two QSOs of a call share mode and band: the printed log
// keeps one row per call, mode and band.
QList<LogQSO> logQSOs(const char *const (&calls)[12], int jahr)
{
    static const char *baender[] = {"20M", "40M", "80M", "15M"};
    static const char *modi[] = {"SSB", "CW", "FT8"};
    QList<LogQSO> r;
    for (int i = 0; i < 30; ++i) {
        const int j = (i * 7) % 30;
        r << LogQSO{QString::fromLatin1(calls[i % 12]), QDate(jahr, 1 + j % 9, 1 + (j * 5) % 28),
                    QStringLiteral("%1%2")
                        .arg((j * 13) % 24, 2, 10, QLatin1Char('0'))
                        .arg((j * 17) % 60, 2, 10, QLatin1Char('0')),
                    QString::fromLatin1(baender[(i / 12) % 4]), QString::fromLatin1(modi[i % 3])};
    }
    return r;
}

// The QSOs as an ADIF file; with damaged, a record whose call claims 99 characters follows
// the eleventh QSO.
QByteArray adifDatei(const QList<LogQSO> &qsos, bool beschaedigt)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4 <CREATED_TIMESTAMP:15>20240101 120000\n<EOH>\n";
    auto feld = [&r](const char *tag, const QString &v) {
        const QByteArray b = v.toLatin1();
        r += '<' + QByteArray(tag) + ':' + QByteArray::number(b.size()) + '>' + b + ' ';
    };
    for (int i = 0; i < qsos.size(); ++i) {
        const LogQSO &q = qsos[i];
        feld("CALL", q.call);
        feld("QSO_DATE", q.datum.toString(QStringLiteral("yyyyMMdd")));
        feld("TIME_ON", q.zeit);
        feld("BAND", q.band);
        feld("MODE", q.mode);
        feld("RST_SENT", QStringLiteral("599"));
        r += "<EOR>\n";
        if (beschaedigt && i == 10)
            r += "<CALL:99>XX9BAD <QSO_DATE:8>20200707 <TIME_ON:4>0707 <EOR>\n";
    }
    return r;
}

QString frequenz(const QString &band)
{
    if (band == QLatin1String("40M"))
        return QStringLiteral("7.010");
    if (band == QLatin1String("80M"))
        return QStringLiteral("3.550");
    if (band == QLatin1String("15M"))
        return QStringLiteral("21.025");
    return QStringLiteral("14.025");
}

// A date as the logbook shows it, in any of the orders it may come in.
QDate datumAus(const QString &s)
{
    for (const char *f : {"dd.MM.yyyy", "yyyy.MM.dd", "yyyyMMdd", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s.trimmed(), QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// "call yyyyMMdd hhmm" of the current QSO of a QSO table.
QString qsoText(TdbQSO &q)
{
    QString zeit = q.LbGet(44);
    zeit.remove(QLatin1Char(':'));
    return q.LbGet(2).trimmed() + QLatin1Char(' ') +
           datumAus(q.LbGet(1)).toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') +
           zeit.left(4);
}

QStringList sortiert(QStringList l)
{
    l.sort();
    return l;
}

class LabelStrasse : public EntwurfTest
{
protected:
    void SetUp() override
    {
        qdprint::startDatGedruckt();
        qdprint::startDatAuswahlWerte();
        qddata::startDatSelect();
        EntwurfTest::SetUp();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        qdimport::startImportFkt();
        alteImportDienste = importDienste();
        importDienste().Meldung = [this](const QString &u, const QString &t) {
            importMeldungen << u + QStringLiteral(": ") + t;
        };
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
        oSetups->GlobCall_ = kEigenesCall;
        oSetups->getEigDaten()->VRufzeichen = kEigenesCall;

        ASSERT_NO_FATAL_FAILURE(etikettA4Drei8());

        pdf = dir.file(QStringLiteral("strasse.pdf"));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
    }
    void TearDown() override
    {
        screen.reset();
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        importDienste() = alteImportDienste;
        qdimport::stopImportFkt();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        EntwurfTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    // A label of the own call with the design on the label sheet.
    std::unique_ptr<TdbProject> eigenesLabel(const QString &name,
                                             const std::function<void(TLLogbuch &)> &setze = {})
    {
        auto l = neuesLabel(oSetups->GetGlobCall(), name);
        l->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 3x8")));
        if (setze) {
            TLLogbuch LL;
            l->getLL_(LL);
            setze(LL);
            l->setLL(LL);
        }
        EXPECT_TRUE(l->Change(eDBChangeStd));
        return l;
    }

    // The design of a label with its log: the QSO's call in the column the designer offers
    // under that name, and the own call.
    void entwirf(TdbProject *l)
    {
        int32_t feld = 0;
        for (int32_t n = 1; n <= 100 && feld == 0; ++n) {
            QString name =
                l->GlobCNr2Feldname(n, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
            while (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            if (name.compare(QStringLiteral("CALL"), Qt::CaseInsensitive) == 0)
                feld = n;
        }
        ASSERT_GT(feld, 0);
        panel.Elemente.Clear();
        auto *call = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 12);
        call->phFeldIndex = feld;
        call->Setcaption(QStringLiteral("Call"));
        auto *eigen = neu<qdlabel::TQvPlatzhalter>(panel, 5, 20, 60, 27);
        eigen->phFeldIndex = feld;
        eigen->phFormatstring = QStringLiteral("__EigCALL__");
        eigen->Setcaption(QStringLiteral("Eigenes Call"));
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *l));
    }

    // Binds an ADIF file to the label as the wizard's import does.
    bool binde(TdbProject *l, const QString &name, const QByteArray &inhalt)
    {
        const QString datei = dir.file(name);
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            return false;
        f.close();
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        const bool ok = oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l, {}, false);
        return ok && l->reloadRef(l->getWorkRefNr());
    }

    // Binds a ";" text file to the label through the text import wizard: column 1 named
    // CALL, column 2 the date written as "01.02.2021", column 3 the time written as "01:23".
    bool bindeText(TdbProject *l, const QString &name, const QByteArray &inhalt)
    {
        const QString datei = dir.file(name);
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            return false;
        f.close();
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
        QStringList andere;
        bool beendet = false;
        ModalAnswer antwort([&](TqvForm &form) {
            auto *w = qobject_cast<TLogEinlesenAssiForm *>(&form);
            if (!w) {
                andere << QString::fromLatin1(form.metaObject()->className());
                form.close();
                return;
            }
            for (int i = 0; i < 3; ++i)
                w->btnweiter->click();
            ASSERT_EQ(w->pages->currentWidget()->objectName(), QStringLiteral("tab3"));
            ASSERT_TRUE(w->eSemikolon->isChecked());
            w->eNummer->setCurrentRow(0);
            w->eName->setText(QStringLiteral("CALL"));
            w->findChild<QComboBox *>(QStringLiteral("eDatum"))->setCurrentIndex(2);
            w->findChild<QComboBox *>(QStringLiteral("eUTC"))->setCurrentIndex(3);
            w->eNummer->setCurrentRow(1);
            emit w->eFormat->activated(w->eFormat->findText(QStringLiteral("01.02.2021")));
            w->eNummer->setCurrentRow(2);
            emit w->eFormat->activated(w->eFormat->findText(QStringLiteral("01:23")));
            w->btnBeenden->click();
            beendet = w->ModalResult() == mrOk;
        });
        const bool ok = oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l, {}, false);
        EXPECT_TRUE(beendet);
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        return ok && l->reloadRef(l->getWorkRefNr());
    }

    // The designer opened on the label with its sheet breite x hoehe and its field list shown;
    // tue works on it, then the design is saved.
    void imEditor(TdbProject *l, int breite, int hoehe,
                  const std::function<void(qdlabel::TQvBlatt &, qdlabel::TMaskenEditorqd4 &)> &tue)
    {
        qdlabel::TLabelMaskenEditorCtrl ctrl(nullptr, l, false, false);
        EXPECT_TRUE(ctrl.QD4Ctrl->Execute(false));
        ctrl.LoadLabel();
        qdlabel::TQvBlatt *blatt = ctrl.Blattcontainer();
        qdlabel::TMaskenEditorqd4 *form = ctrl.QD4Ctrl->GetEditor();
        if (!blatt || !form)
            return;
        blatt->ClientWidth = breite;
        blatt->ClientHeight = hoehe;
        form->LabelblattZentrieren();
        for (QToolButton *b : form->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == 681)
                b->click();
        tue(*blatt, *form);
        ctrl.Sichern(false);
    }

    // Entry zeile of the field list dragged onto the sheet at pos; the placeholder it made.
    static qdlabel::TQvPlatzhalter *lasseFallen(qdlabel::TQvBlatt &blatt,
                                                qdlabel::TMaskenEditorqd4 &form, int zeile,
                                                QPointF pos, const QString &name)
    {
        qdlabel::TPlatzhalterListe *liste = form.PlatzhalterListe;
        std::unique_ptr<QMimeData> d(liste->model()->mimeData({liste->model()->index(zeile, 0)}));
        QDragEnterEvent rein(pos.toPoint(), Qt::CopyAction, d.get(), Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(form.BlattAnsicht, &rein);
        QDropEvent drop(pos, Qt::CopyAction, d.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.BlattAnsicht, &drop);
        auto *p = dynamic_cast<qdlabel::TQvPlatzhalter *>(blatt.Aktelement());
        EXPECT_TRUE(drop.isAccepted() && p) << name.toStdString();
        return p;
    }

    // The label's design made in the editor: the placeholders of the given columns dropped
    // from the editor's field list onto the label, one below the other, and saved. Answers
    // the format each placeholder took.
    // getippt: pictures typed into the properties' format field, by position in spalten.
    QStringList entwirfImEditor(TdbProject *l, const QList<int32_t> &spalten,
                                const QHash<int, QString> &getippt = {})
    {
        QStringList formate;
        imEditor(l, 1000, 700, [&](qdlabel::TQvBlatt &blatt, qdlabel::TMaskenEditorqd4 &form) {
            qdlabel::TPlatzhalterListe *liste = form.PlatzhalterListe;
            int y = blatt.LabelBlatt.Top + 5;
            for (int i = 0; i < spalten.size(); ++i) {
                const int32_t spalte = spalten[i];
                const QString name = l->GlobCNr2Feldname(
                    spalte, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
                int zeile = -1;
                for (int k = 0; k < liste->count() && zeile < 0; ++k)
                    if (liste->item(k)->text().trimmed() ==
                        qdlabel::TPlatzhalterListe::anzeige(name))
                        zeile = k;
                EXPECT_GE(zeile, 0) << name.toStdString();
                if (zeile < 0)
                    continue;
                auto *p =
                    lasseFallen(blatt, form, zeile, QPointF(blatt.LabelBlatt.Left + 10, y), name);
                if (!p)
                    continue;
                EXPECT_EQ(p->phFeldIndex, spalte);
                if (getippt.contains(i)) {
                    // typed, then Enter applies it
                    form.eFormat->setFocus();
                    form.eFormat->setText(getippt[i]);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(form.eFormat, &enter);
                }
                formate << p->phFormatstring;
                y = p->Top() + p->Height() + 8;
            }
        });
        return formate;
    }

    static QStringList tabelle(TdbProject *l, enumLbWas was)
    {
        QStringList r;
        TdbQSO q(l, was, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true))
            r << qsoText(q);
        return r;
    }

    // The selection screen with one criterion entered in its dialog: the field named feld
    // begins with one of the values.
    void waehleAus(TdbProject *l, const QString &feld, const QString &werte)
    {
        screen = std::make_unique<Tauswahlqso>(nullptr, l, false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        QStringList andere;
        bool eingegeben = false;
        {
            ModalAnswer antwort([&](TqvForm &f) {
                auto *cbFeld = f.findChild<QComboBox *>(QStringLiteral("cbFeldNur1"));
                auto *cbOp = f.findChild<QComboBox *>(QStringLiteral("cbOpNur1"));
                auto *wert = f.findChild<QLineEdit *>(QStringLiteral("eWertNur1"));
                auto *ok = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"));
                if (!cbFeld || !cbOp || !wert || !ok) {
                    andere << QString::fromLatin1(f.metaObject()->className());
                    f.close();
                    return;
                }
                int i = 0;
                while (i < cbFeld->count() &&
                       cbFeld->itemText(i).trimmed().compare(feld, Qt::CaseInsensitive) != 0)
                    ++i;
                QStringList namen;
                for (int k = 0; k < cbFeld->count(); ++k)
                    namen << cbFeld->itemText(k);
                ASSERT_LT(i, cbFeld->count()) << namen.join('|').toStdString();
                cbFeld->setCurrentIndex(i);
                cbOp->setCurrentIndex(cbOp->findText(QStringLiteral("beginnt mit")));
                wert->setText(werte);
                eingegeben = true;
                ok->click();
            });
            screen->DatenauswahlAusfuehren();
        }
        EXPECT_TRUE(eingegeben);
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        screen.reset();
    }

    // The print run of the whole print list; in the result list the first line of each call
    // of unticken is unticked. Answers the unticked lines.
    QStringList druckeUndHakeAb(TdbProject *l, const QStringList &unticken, int sortIndex = 0,
                                QStringList *ergebnis = nullptr)
    {
        QStringList abgehakt, andere;
        int zeilen = -1;
        ModalAnswer antwort([&](TqvForm &f) {
            auto *form = qobject_cast<TLabelListeGedrucktForm *>(&f);
            if (!form) {
                andere << QString::fromLatin1(f.metaObject()->className());
                f.close();
                return;
            }
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Ergebnis des Drucks"));
            zeilen = form->liste->count();
            ergebnisZeilen.clear();
            for (int i = 0; i < form->liste->count(); ++i)
                ergebnisZeilen << form->liste->item(i)->text();
            if (ergebnis)
                *ergebnis << ergebnisZeilen;
            for (const QString &call : unticken)
                for (int i = 0; i < form->liste->count(); ++i) {
                    QListWidgetItem *it = form->liste->item(i);
                    if (it->text().contains(call) && it->checkState() == Qt::Checked) {
                        it->setCheckState(Qt::Unchecked);
                        abgehakt << it->text();
                        break;
                    }
                }
            form->btnEndeVx4->click();
        });
        TLabelDruckAuftrag a;
        a.dbLabel = l;
        a.Vorschau = false;
        a.DruckAlle = true;
        a.Startspalte = 1;
        a.Startzeile = 1;
        a.SortIndex = sortIndex;
        EXPECT_TRUE(qdprint::LabelDruckLaufAusfuehren(a))
            << meldungen.join('\n').toStdString();
        EXPECT_EQ(antwort.calls, 1) << antwort.classes.join(',').toStdString();
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        EXPECT_GT(zeilen, 0);
        return abgehakt;
    }

    // The calls of the PDF that are calls of the given QSOs, and how often the own call
    // stands in it.
    QStringList pdfCalls(const QList<LogQSO> &alle, int &eigene) const
    {
        QSet<QString> bekannt;
        for (const LogQSO &q : alle)
            bekannt.insert(q.call);
        QStringList r;
        eigene = 0;
        const QStringList woerter =
            pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &w : woerter) {
            if (bekannt.contains(w))
                r << w;
            eigene += w == kEigenesCall;
        }
        r.sort();
        return r;
    }

    // The printed log as "call day mode", sorted.
    static QStringList gedruckt()
    {
        QStringList r;
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.Call().trimmed() + QLatin1Char(' ') + QString::number(t.QSODatum()) +
                     QLatin1Char(' ') + t.ModeS().trimmed();
        r.sort();
        return r;
    }

    static QString gedrucktText(const LogQSO &q)
    {
        return q.call + QLatin1Char(' ') +
               QString::number(oDates().DateStringToDate(
                   q.datum.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("dd.mm.yyyy"))) +
               QLatin1Char(' ') + q.mode;
    }

    // The way from the selection on: CALL begins with DL or G, two QSOs unticked.
    void fahre(TdbProject *l, const QList<LogQSO> &log, const QList<LogQSO> &alle)
    {
        // CALL begins with DL or G: DL1ABC and G4XYZ on several dates among them.
        QList<LogQSO> soll;
        for (const LogQSO &q : log)
            if (q.call.startsWith(QLatin1String("DL")) || q.call.startsWith(QLatin1String("G")))
                soll << q;
        ASSERT_GE(soll.size(), 10);
        QStringList sollTexte;
        for (const LogQSO &q : soll)
            sollTexte << q.text();
        sollTexte.sort();

        waehleAus(l, QStringLiteral("CALL"), QStringLiteral("DL,G"));
        ASSERT_EQ(sortiert(tabelle(l, eLbQSO)), sollTexte);

        const QStringList abgehakt =
            druckeUndHakeAb(l, {QStringLiteral("DL1ABC"), QStringLiteral("G4XYZ")});
        ASSERT_EQ(abgehakt.size(), 2);

        // The PDF holds the call of every selected QSO once, each label the own call.
        ASSERT_TRUE(QFile::exists(pdf));
        int eigene = 0;
        QStringList sollCalls;
        for (const LogQSO &q : soll)
            sollCalls << q.call;
        EXPECT_EQ(pdfCalls(alle, eigene), sortiert(sollCalls));
        EXPECT_EQ(eigene, soll.size());

        // The two unticked QSOs stay in the print list, one DL1ABC and one G4XYZ.
        const QStringList rest = sortiert(tabelle(l, eLbQSO));
        ASSERT_EQ(rest.size(), 2) << rest.join('|').toStdString();
        EXPECT_TRUE(rest[0].startsWith(QStringLiteral("DL1ABC "))) << rest[0].toStdString();
        EXPECT_TRUE(rest[1].startsWith(QStringLiteral("G4XYZ "))) << rest[1].toStdString();
        // They are the ones unticked: the lines show their call, date and time.
        for (const QString &r : rest) {
            const QStringList t = r.split(QLatin1Char(' '));
            const QString datum = QDate::fromString(t[1], QStringLiteral("yyyyMMdd"))
                                      .toString(QStringLiteral("dd.MM.yyyy"));
            const QString zeit = t[2].left(2) + QLatin1Char(':') + t[2].mid(2);
            EXPECT_TRUE(std::any_of(abgehakt.begin(), abgehakt.end(),
                                    [&](const QString &z) {
                                        return z.contains(t[0]) && z.contains(datum) &&
                                               z.contains(zeit);
                                    }))
                << r.toStdString() << " | " << abgehakt.join('|').toStdString();
        }

        // The printed log holds exactly the ticked QSOs.
        QStringList angehakt;
        angehaktQSOs.clear();
        for (const LogQSO &q : soll)
            if (!rest.contains(q.text())) {
                angehakt << gedrucktText(q);
                angehaktQSOs << q.text();
            }
        angehakt.sort();
        EXPECT_EQ(angehakt.size(), soll.size() - 2);
        EXPECT_EQ(gedruckt(), angehakt);
    }

    QString pdf;
    QStringList importMeldungen;
    QStringList angehaktQSOs; // "call yyyyMMdd hhmm" of the QSOs left ticked
    QStringList ergebnisZeilen; // the lines of the last run's result list
    TImportDienste alteImportDienste;
    std::unique_ptr<Tauswahlqso> screen;
};

const char *const kCalls[12] = {"OK1XYZ", "DL1ABC", "CT1ABC", "G4XYZ",  "F5AAA", "DL1ABC",
                                "SM5QQ",  "G4XYZ",  "EA3ZZ",  "DL1ABC", "ON4BB", "PA0CC"};
const char *const kZweiteCalls[12] = {"SP3AB", "DL2ZZ", "HB9XY", "G0ABC", "OE1AA", "SP3AB",
                                      "I2ZZZ", "DL2ZZ", "LA9QQ", "OZ1CC", "YO3DD", "S51EE"};

// The words of a PDF's text that match a pattern, sorted.
QStringList pdfWoerter(const QString &pdf, const QRegularExpression &muster)
{
    QStringList r;
    for (const QString &w :
         pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (muster.match(w).hasMatch())
            r << w;
    r.sort();
    return r;
}

} // namespace

TEST_F(LabelStrasse, CsvLogBoundThroughTheWizardPrintsEachQsosOwnDateAndTime)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QList<LogQSO> log = logQSOs(kCalls, 2026);
    QByteArray csv;
    for (const LogQSO &q : log)
        csv += (q.call + QLatin1Char(';') + q.datum.toString(QStringLiteral("dd.MM.yyyy")) +
                QLatin1Char(';') + q.zeit.left(2) + QLatin1Char(':') + q.zeit.mid(2) +
                QLatin1Char(';') + q.band + QLatin1Char(';') + q.mode + QStringLiteral("\r\n"))
                   .toLatin1();

    auto l = eigenesLabel(QStringLiteral("CSV"));
    ASSERT_TRUE(bindeText(l.get(), QStringLiteral("log.csv"), csv));
    TLLogbuch LL;
    l->getLL_(LL);
    ASSERT_EQ(+LL.DatumNr, 2);
    ASSERT_EQ(+LL.UTCNr, 3);
    // the logbook holds every QSO with its own date and time
    QStringList texte;
    for (const LogQSO &q : log)
        texte << q.text();
    ASSERT_EQ(sortiert(tabelle(l.get(), eLbLog)), sortiert(texte));

    // call, date and time dropped onto the label in the editor: date and time take pictures
    // of the file's forms, not its samples
    const QStringList formate = entwirfImEditor(l.get(), {1, 2, 3});
    ASSERT_EQ(formate.size(), 3);
    EXPECT_EQ(formate[1], QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(formate[2], QStringLiteral("hh:mm"));

    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
    QList<LogQSO> soll;
    for (const LogQSO &q : log)
        if (q.call.startsWith(QLatin1String("DL")) || q.call.startsWith(QLatin1String("G")))
            soll << q;
    ASSERT_GE(soll.size(), 10);
    druckeUndHakeAb(l.get(), {});
    ASSERT_TRUE(QFile::exists(pdf));

    // every card shows its QSO's date and time, as the logbook holds them
    QStringList calls, daten, zeiten;
    for (const LogQSO &q : soll) {
        calls << q.call;
        daten << q.datum.toString(QStringLiteral("dd.MM.yyyy"));
        zeiten << q.zeit.left(2) + QLatin1Char(':') + q.zeit.mid(2);
    }
    int eigene = 0;
    EXPECT_EQ(pdfCalls(log, eigene), sortiert(calls));
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d+[./-]\\d+[./-]\\d+$"))),
              sortiert(daten));
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d+:\\d+$"))), sortiert(zeiten));
}

TEST_F(LabelStrasse, AdifLogFromSelectionToResultListRecordsWhatWasPrinted)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QList<LogQSO> log = logQSOs(kCalls, 2020), zweites = logQSOs(kZweiteCalls, 2021);
    QList<LogQSO> alle = log + zweites;
    alle << LogQSO{QStringLiteral("XX9BAD"), {}, {}, {}, {}};

    // A second label with a log of its own, bound first.
    auto label2 = eigenesLabel(QStringLiteral("Zweites Log"));
    ASSERT_TRUE(binde(label2.get(), QStringLiteral("zweites.adi"), adifDatei(zweites, false)));
    importMeldungen.clear();

    auto l = eigenesLabel(QStringLiteral("ADIF"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("log.adi"), adifDatei(log, true)));
    EXPECT_EQ(l->Gruppe(), kEigenesCall);
    // The damaged record is named; the QSOs around it are read whole.
    ASSERT_EQ(importMeldungen.size(), 1) << importMeldungen.join('\n').toStdString();
    EXPECT_TRUE(importMeldungen[0].contains(QStringLiteral("beschädigt (Zeile 14)")))
        << importMeldungen[0].toStdString();
    const QStringList gelesen = tabelle(l.get(), eLbLog);
    EXPECT_EQ(gelesen.size(), 31);
    for (const LogQSO &q : log)
        EXPECT_TRUE(gelesen.contains(q.text())) << q.text().toStdString();

    entwirf(l.get());
    fahre(l.get(), log, alle);
    if (HasFatalFailure())
        return;
    // A log file keeps its QSOs as the file has them.
    EXPECT_EQ(tabelle(l.get(), eLbLog), gelesen);

    // The second label still has its own 30 QSOs.
    QStringList zweiteTexte;
    for (const LogQSO &q : zweites)
        zweiteTexte << q.text();
    EXPECT_EQ(sortiert(tabelle(label2.get(), eLbLog)), sortiert(zweiteTexte));
}

// A log whose dates are written "2026.06.14" is printed and recorded like any other: each
// card shows its QSO's date as other labels do, the printed log keeps every date.
TEST_F(LabelStrasse, AdifDatesWrittenWithPointsArePrintedAndRecordedAsDates)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QList<LogQSO> log = logQSOs(kCalls, 2026);
    QByteArray adif = adifDatei(log, false);
    for (const LogQSO &q : log)
        adif.replace("<QSO_DATE:8>" + q.datum.toString(QStringLiteral("yyyyMMdd")).toLatin1(),
                     "<QSO_DATE:10>" + q.datum.toString(QStringLiteral("yyyy.MM.dd")).toLatin1());
    ASSERT_TRUE(adif.contains("<QSO_DATE:10>2026."));

    auto l = eigenesLabel(QStringLiteral("Punkte"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("punkte.adi"), adif));
    EXPECT_TRUE(importMeldungen.isEmpty()) << importMeldungen.join('\n').toStdString();
    const QStringList formate = entwirfImEditor(l.get(), {1, 2});
    ASSERT_EQ(formate.size(), 2);

    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
    QList<LogQSO> soll;
    for (const LogQSO &q : log)
        if (q.call.startsWith(QLatin1String("DL")) || q.call.startsWith(QLatin1String("G")))
            soll << q;
    ASSERT_GE(soll.size(), 10);
    druckeUndHakeAb(l.get(), {});
    ASSERT_TRUE(QFile::exists(pdf));

    QStringList daten, aufgezeichnet;
    for (const LogQSO &q : soll) {
        daten << q.datum.toString(QStringLiteral("dd.MM.yyyy"));
        aufgezeichnet << gedrucktText(q);
    }
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d+[./-]\\d+[./-]\\d+$"))),
              sortiert(daten));
    EXPECT_EQ(gedruckt(), sortiert(aufgezeichnet));
}

// The column a label's log has under a name (its file column), 0 when none.
int32_t spalteNamens(TdbProject *l, const QString &n)
{
    for (int32_t k = 1; k <= qdprojects::kDBBlockSpalten; ++k) {
        QString name =
            l->GlobCNr2Feldname(k, false, feldOptionBit(eProjectFeldMitPunkt), false, false);
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return k;
    }
    return 0;
}

// An ADIF log of (call, comment) QSOs on one day.
QByteArray adifMitBemerkung(const QList<std::pair<QString, QString>> &qsos)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4 <EOH>\n";
    auto feld = [&r](const char *tag, const QString &v) {
        const QByteArray b = v.toLatin1();
        r += '<' + QByteArray(tag) + ':' + QByteArray::number(b.size()) + '>' + b + ' ';
    };
    int minute = 0;
    for (const auto &[call, bemerkung] : qsos) {
        feld("CALL", call);
        feld("QSO_DATE", QStringLiteral("20260301"));
        feld("TIME_ON", QStringLiteral("12%1").arg(minute++, 2, 10, QLatin1Char('0')));
        feld("BAND", QStringLiteral("20M"));
        feld("MODE", QStringLiteral("CW"));
        feld("COMMENT", bemerkung);
        r += "<EOR>\n";
    }
    return r;
}

// A label placed on a one-QSO log keeps printing whole values when its log grows: read again
// with a longer call and a corrected comment, or bound to another file with longer values
// still, every card, the result list and the printed log show the log's values uncut.
TEST_F(LabelStrasse, ValuesLongerThanTheFirstReadsArePrintedWholeAfterTheLogGrows)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    auto l = eigenesLabel(QStringLiteral("Einzel"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("einzel.adi"),
                      adifMitBemerkung({{QStringLiteral("OE3XYZ"), QStringLiteral("one qso")}})));
    const int32_t call = spalteNamens(l.get(), QStringLiteral("CALL"));
    const int32_t bemerkung = spalteNamens(l.get(), QStringLiteral("COMMENT"));
    ASSERT_GT(call, 0);
    ASSERT_GT(bemerkung, 0);
    // a third placeholder with a picture typed to cut the call to four characters
    ASSERT_EQ(entwirfImEditor(l.get(), {call, bemerkung, call}, {{2, QStringLiteral("cccc")}}),
              QStringList({QStringLiteral("cccccc"), QStringLiteral("ccccccc"),
                           QStringLiteral("cccc")}));

    const struct Lauf
    {
        const char *name;
        bool neuEinlesen; // the bound file read again, else another file bound
        QList<std::pair<QString, QString>> qsos;
    } laeufe[] = {
        {"neu eingelesen",
         true,
         {{QStringLiteral("OE3XYZ"), QStringLiteral("one qso corrected later")},
          {QStringLiteral("DL/OE3XYZ/P"), QStringLiteral("second qso")}}},
        {"andere Datei",
         false,
         {{QStringLiteral("PA/OE3XYZ/QRP"), QStringLiteral("tnx qso k063 corrected twice over")}}},
    };
    for (const Lauf &lauf : laeufe) {
        SCOPED_TRACE(lauf.name);
        if (lauf.neuEinlesen) {
            QFile f(dir.file(QStringLiteral("einzel.adi")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(adifMitBemerkung(lauf.qsos));
            f.close();
            ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, l.get(), {}, false));
            ASSERT_TRUE(l->reloadRef(l->getWorkRefNr()));
        } else {
            ASSERT_TRUE(binde(l.get(), QStringLiteral("anderes.adi"), adifMitBemerkung(lauf.qsos)));
        }
        ASSERT_EQ(spalteNamens(l.get(), QStringLiteral("CALL")), call);
        ASSERT_EQ(spalteNamens(l.get(), QStringLiteral("COMMENT")), bemerkung);
        waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("OE,DL,PA"));
        QFile::remove(pdf);
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        QStringList ergebnis;
        druckeUndHakeAb(l.get(), {}, 0, &ergebnis);
        ASSERT_TRUE(QFile::exists(pdf));
        // a value too wide for its box wraps: the text in the order it was painted
        const QString text = pdfText(pdf, QStringLiteral("-raw")).simplified();
        QStringList calls;
        for (const auto &[c, b] : lauf.qsos) {
            calls << c;
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("(^| )%1( |$)").arg(QRegularExpression::escape(c)))))
                << c.toStdString() << " | " << text.toStdString();
            EXPECT_TRUE(text.contains(b)) << b.toStdString() << " | " << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("(^| )%1( |$)").arg(QRegularExpression::escape(c.left(4))))))
                << c.left(4).toStdString() << " | " << text.toStdString();
            const QRegularExpression inZeile(
                QStringLiteral("(^|[) ])%1 ").arg(QRegularExpression::escape(c)));
            EXPECT_TRUE(std::any_of(ergebnis.begin(), ergebnis.end(),
                                    [&](const QString &z) { return z.contains(inZeile); }))
                << c.toStdString() << " | " << ergebnis.join('|').toStdString();
        }
        QStringList imLog;
        TdbGedruckt t(eGedruckt, eTreiberSQLite);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            imLog << t.Call().trimmed();
        for (const QString &c : calls)
            EXPECT_TRUE(imLog.contains(c))
                << c.toStdString() << " | " << imLog.join('|').toStdString();
    }
}

// The same for a text log bound through the wizard: read again with a longer call, the card
// and the result list show the call whole.
TEST_F(LabelStrasse, ATextLogReadAgainPrintsALongerCallWhole)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    auto l = eigenesLabel(QStringLiteral("Text"));
    ASSERT_TRUE(bindeText(l.get(), QStringLiteral("log.csv"), "OE3XYZ;01.03.2026;12:00\r\n"));
    ASSERT_EQ(entwirfImEditor(l.get(), {1}).size(), 1);
    {
        QFile f(dir.file(QStringLiteral("log.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OE3XYZ;01.03.2026;12:00\r\nDL/OE3XYZ/P;01.03.2026;12:01\r\n");
    }
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, l.get(), {}, false));
    ASSERT_TRUE(l->reloadRef(l->getWorkRefNr()));
    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("OE,DL"));
    QStringList ergebnis;
    druckeUndHakeAb(l.get(), {}, 0, &ergebnis);
    ASSERT_TRUE(QFile::exists(pdf));
    const QStringList woerter =
        pdfText(pdf, QStringLiteral("-raw"))
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_TRUE(woerter.contains(QStringLiteral("DL/OE3XYZ/P"))) << woerter.join(' ').toStdString();
    EXPECT_TRUE(woerter.contains(QStringLiteral("OE3XYZ"))) << woerter.join(' ').toStdString();
    EXPECT_TRUE(std::any_of(ergebnis.begin(), ergebnis.end(), [](const QString &z) {
        return z.contains(QStringLiteral("DL/OE3XYZ/P "));
    })) << ergebnis.join('|').toStdString();
}

// A dBase file of (name, type, width) fields and records.
QByteArray dbaseDatei(const QList<std::tuple<const char *, char, int>> &felder,
                      const QList<QList<QByteArray>> &saetze)
{
    uint16_t satz = 1;
    for (const auto &[n, t, b] : felder)
        satz += uint16_t(b);
    QByteArray d(32, '\0');
    d[0] = 3;
    const int32_t anzahl = int32_t(saetze.size());
    const uint16_t kopf = uint16_t(32 + 32 * felder.size() + 1);
    std::memcpy(d.data() + 4, &anzahl, 4);
    std::memcpy(d.data() + 8, &kopf, 2);
    std::memcpy(d.data() + 10, &satz, 2);
    for (const auto &[n, t, b] : felder) {
        QByteArray f(32, '\0');
        std::memcpy(f.data(), n, std::strlen(n));
        f[11] = t;
        f[16] = char(b);
        d += f;
    }
    d += '\r';
    for (const QList<QByteArray> &w : saetze) {
        QByteArray r(" ");
        int i = 0;
        for (const auto &[n, t, b] : felder)
            r += w.value(i++).leftJustified(b, ' ', true);
        d += r;
    }
    return d + '\x1a';
}

// A dBase log rewritten with wider fields and read again: every card shows each field whole
// and in its own place, the placed placeholders keep their fields.
TEST_F(LabelStrasse, ADBaseLogReadAgainWithWiderFieldsPrintsEveryFieldWhole)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QString datei = dir.file(QStringLiteral("log.dbf"));
    const auto schreib = [&datei](const QByteArray &b) {
        QFile f(datei);
        return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
    };
    ASSERT_TRUE(schreib(dbaseDatei(
        {{"DATUM", 'D', 8}, {"CALL", 'C', 8}, {"QSLEINGANG", 'D', 8}, {"BEM", 'C', 6}},
        {{"20260301", "OE3XYZ", "20260724", "one"}, {"20260302", "DK2AB", "20260605", "hi"}})));
    importDienste().HoleDatei = [datei] { return datei; };
    importDienste().LogSucheDatei = [](TAssiRec_ &, bool) {};
    importDienste().FeldZuordnung = [](uint8_t, const TdbProject *, TdbImporteinstellung &def) {
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDatumNr = 1;
        d.assiRufZNr = 2;
        def.setRecImporteinstellung(d);
        return true;
    };
    auto l = eigenesLabel(QStringLiteral("Dbase"));
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l.get(), {}, false));
    ASSERT_TRUE(l->reloadRef(l->getWorkRefNr()));
    // CALL, BEM, QSLEINGANG
    const QList<int32_t> felder = {2, 4, 3};
    ASSERT_EQ(entwirfImEditor(l.get(), felder).size(), 3);

    // wider CALL and BEM, a new field before BEM, a longer record
    ASSERT_TRUE(schreib(dbaseDatei({{"DATUM", 'D', 8},
                                    {"CALL", 'C', 14},
                                    {"QSLEINGANG", 'D', 8},
                                    {"QTH", 'C', 12},
                                    {"BEM", 'C', 30}},
                                   {{"20260301", "OE3XYZ", "20260724", "Wien", "one corrected later"},
                                    {"20260302", "DK2AB", "20260605", "Bonn", "hi"},
                                    {"20260304", "DL/OE3XYZ/P", "20260606", "Brocken",
                                     "portable on the summit"}})));
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, l.get(), {}, false));
    ASSERT_TRUE(l->reloadRef(l->getWorkRefNr()));
    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("OE,DK,DL"));
    druckeUndHakeAb(l.get(), {}, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf, QStringLiteral("-raw")).simplified();
    for (const char *w : {"DL/OE3XYZ/P portable on the summit 06.06.2026",
                          "OE3XYZ one corrected later 24.07.2026", "DK2AB hi 05.06.2026"})
        EXPECT_TRUE(text.contains(QLatin1String(w))) << w << " | " << text.toStdString();
}

// ADIF's date fields beside the QSO date, each written in another form, print in the date
// form, sort a print run by date and name an unreadable value after the import.
TEST_F(LabelStrasse, AdifDateFieldsBesideTheQsoDatePrintAndSortAsDates)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const char *qsos[][4] = {{"DL1AAA", "2026-07-24", "2026.07.31", "20260801"},
                             {"DL2BBB", "20260605", "2026-06-06", "2026.06.07"},
                             {"DL3CCC", "2026.06.01", "20260602", "2026-06-03"},
                             {"DL4DDD", "2026.13.45", "", ""}};
    QByteArray adif = "Testlog <ADIF_VER:5>3.1.4 <EOH>\n";
    auto feld = [&adif](const char *tag, const QByteArray &v) {
        if (!v.isEmpty())
            adif += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
    };
    for (const auto &q : qsos) {
        feld("CALL", q[0]);
        feld("QSO_DATE", "20260101");
        feld("TIME_ON", "1200");
        feld("QSO_DATE_OFF", q[1]);
        feld("QSLSDATE", q[2]);
        feld("LOTW_QSLSDATE", q[3]);
        adif += "<EOR>\n";
    }
    auto l = eigenesLabel(QStringLiteral("Daten"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("daten.adi"), adif));
    // the value that is no date is named with its field
    ASSERT_EQ(importMeldungen.size(), 1);
    EXPECT_TRUE(importMeldungen[0].contains(QStringLiteral("im Feld QSO_DATE_OFF")) &&
                importMeldungen[0].contains(QStringLiteral("„2026.13.45“")))
        << importMeldungen[0].toStdString();

    const int32_t aus = spalteNamens(l.get(), QStringLiteral("QSO_DATE_OF"));
    const int32_t qsls = spalteNamens(l.get(), QStringLiteral("QSLSDATE"));
    const int32_t lotw = spalteNamens(l.get(), QStringLiteral("LOTW_QSLSDA"));
    const int32_t call = spalteNamens(l.get(), QStringLiteral("CALL"));
    ASSERT_TRUE(aus > 0 && qsls > 0 && lotw > 0 && call > 0);
    const QStringList formate = entwirfImEditor(l.get(), {call, aus, qsls, lotw});
    EXPECT_EQ(formate.mid(1), QStringList(3, QStringLiteral("dd.mm.yyyy")));

    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL"));
    druckeUndHakeAb(l.get(), {}, aus - 1);
    ASSERT_TRUE(QFile::exists(pdf));
    // every date in the date form; the unreadable one as it was written
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d+[./-]\\d+[./-]\\d+$"))),
              sortiert({QStringLiteral("24.07.2026"), QStringLiteral("31.07.2026"),
                        QStringLiteral("01.08.2026"), QStringLiteral("05.06.2026"),
                        QStringLiteral("06.06.2026"), QStringLiteral("07.06.2026"),
                        QStringLiteral("01.06.2026"), QStringLiteral("02.06.2026"),
                        QStringLiteral("03.06.2026"), QStringLiteral("2026.13.45")}));
    // the cards in the order of the QSO_DATE_OFF days, the unreadable value last
    QStringList folge;
    for (const QString &w :
         pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (w.startsWith(QLatin1String("DL")) && w.size() == 6)
            folge << w;
    EXPECT_EQ(folge, QStringList({QStringLiteral("DL3CCC"), QStringLiteral("DL2BBB"),
                                  QStringLiteral("DL1AAA"), QStringLiteral("DL4DDD")}));

}

TEST_F(LabelStrasse, FamilyLogbookFromSelectionToResultListMarksExactlyTheTickedQsos)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const QList<LogQSO> log = logQSOs(kCalls, 2020);
    auto l = eigenesLabel(QStringLiteral("Logbuch"), [this](TLLogbuch &LL) {
        LL.DateiTyp = qdprojects::kDateiTypStandard;
        LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
        LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Strasse"));
    });
    {
        TdbQSO q(l.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const LogQSO &s : log) {
            q.Clear();
            q.LbSet(1, s.datum.toString(QStringLiteral("dd.MM.yyyy")));
            q.LbSet(44, s.zeit.left(2) + QLatin1Char(':') + s.zeit.mid(2) + QStringLiteral(":00"));
            q.LbSet(2, s.call);
            q.LbSet(16, s.mode);
            q.LbSet(18, frequenz(s.band));
            q.LbSet(30, QStringLiteral("599"));
            q.LbSet(13, QStringLiteral("J"));
            ASSERT_TRUE(q.Add(eDBAddStd, false)) << s.text().toStdString();
        }
    }
    ASSERT_EQ(tabelle(l.get(), eLbLog).size(), 30);

    entwirf(l.get());
    fahre(l.get(), log, log);
    if (HasFatalFailure())
        return;

    // The QSL-sent mark is set on exactly the ticked QSOs.
    QStringList markiert, soll = angehaktQSOs;
    TdbQSO q(l.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true)) {
        const QString m = q.LbGet(13).trimmed();
        if (m == QLatin1String("S"))
            markiert << qsoText(q);
        else
            EXPECT_EQ(m, QStringLiteral("J")) << qsoText(q).toStdString();
    }
    EXPECT_FALSE(soll.isEmpty());
    EXPECT_EQ(sortiert(markiert), sortiert(soll));
}

TEST_F(LabelStrasse, EveryLabelKeepsItsOwnPrintListThroughBindingOpeningAndPrinting)
{
    const QList<LogQSO> log = logQSOs(kCalls, 2020), zweites = logQSOs(kZweiteCalls, 2021);
    // The QSOs a criterion "CALL begins with" chooses from a log, as the print list shows them.
    const auto soll = [](const QList<LogQSO> &l, const QStringList &anfaenge) {
        QStringList r;
        for (const LogQSO &q : l)
            for (const QString &a : anfaenge)
                if (q.call.startsWith(a)) {
                    r << q.text();
                    break;
                }
        return sortiert(r);
    };
    const QStringList sollA = soll(log, {QStringLiteral("DL"), QStringLiteral("G")});
    const QStringList sollB = soll(zweites, {QStringLiteral("SP"), QStringLiteral("OE")});
    ASSERT_GE(sollA.size(), 10);
    ASSERT_GE(sollB.size(), 4);

    auto a = eigenesLabel(QStringLiteral("Erstes Log"));
    ASSERT_TRUE(binde(a.get(), QStringLiteral("erstes.adi"), adifDatei(log, false)));
    // the second log has a column more: its print list has another layout
    QByteArray b2 = adifDatei(zweites, false);
    b2.replace("<EOR>", "<QTH:3>Ort <EOR>");
    auto b = eigenesLabel(QStringLiteral("Zweites Log"));
    ASSERT_TRUE(binde(b.get(), QStringLiteral("zweites.adi"), b2));
    entwirf(a.get());

    waehleAus(a.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
    ASSERT_EQ(sortiert(tabelle(a.get(), eLbQSO)), sollA);
    waehleAus(b.get(), QStringLiteral("CALL"), QStringLiteral("SP,OE"));
    EXPECT_EQ(sortiert(tabelle(b.get(), eLbQSO)), sollB);
    EXPECT_EQ(sortiert(tabelle(a.get(), eLbQSO)), sollA);

    // binding the second label again empties its own print list only
    ASSERT_TRUE(binde(b.get(), QStringLiteral("zweites.adi"), b2));
    EXPECT_TRUE(tabelle(b.get(), eLbQSO).isEmpty());
    EXPECT_EQ(sortiert(tabelle(a.get(), eLbQSO)), sollA);
    waehleAus(b.get(), QStringLiteral("CALL"), QStringLiteral("SP,OE"));
    EXPECT_EQ(sortiert(tabelle(b.get(), eLbQSO)), sollB);

    // opening one label's selection screen leaves the other's print list
    screen = std::make_unique<Tauswahlqso>(nullptr, a.get(), false, nullptr);
    screen->show();
    screen.reset();
    screen = std::make_unique<Tauswahlqso>(nullptr, b.get(), false, nullptr);
    screen->show();
    screen.reset();
    EXPECT_EQ(sortiert(tabelle(a.get(), eLbQSO)), sollA);
    EXPECT_EQ(sortiert(tabelle(b.get(), eLbQSO)), sollB);

    // the result list of the first label's run removes the ticked QSOs from its list only
    const QStringList abgehakt =
        druckeUndHakeAb(a.get(), {QStringLiteral("DL1ABC"), QStringLiteral("G4XYZ")});
    ASSERT_EQ(abgehakt.size(), 2);
    const QStringList restA = sortiert(tabelle(a.get(), eLbQSO));
    ASSERT_EQ(restA.size(), 2) << restA.join('|').toStdString();
    EXPECT_TRUE(restA[0].startsWith(QStringLiteral("DL1ABC "))) << restA[0].toStdString();
    EXPECT_TRUE(restA[1].startsWith(QStringLiteral("G4XYZ "))) << restA[1].toStdString();
    EXPECT_TRUE(sollA.contains(restA[0]) && sollA.contains(restA[1]));
    EXPECT_EQ(sortiert(tabelle(b.get(), eLbQSO)), sollB);
}

// The conditions of one element entered in its "erweiterte Optionen" dialog: on tab tab
// (0 only-if, 2 the first optional text) the field named feld, operator op and value wert;
// on an optional-text tab text is the text printed instead.
void bedingung(TdbProject *l, qdlabel::TQvShape *e, int tab, const QString &feld, int op,
               const QString &wert, const QString &text = QString())
{
    bool eingegeben = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = dynamic_cast<qdlabel::TLabelMaskenOptionenFormVX4 *>(&f);
        if (!form) {
            f.close();
            return;
        }
        auto &s = form->seiten[size_t(tab)];
        form->pages->setCurrentIndex(tab);
        s.btnNeu->click();
        const int i = s.Feld->findText(feld, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << feld.toStdString();
        s.Feld->setCurrentIndex(i);
        s.Op->setCurrentIndex(op);
        s.Wert->setText(wert);
        if (s.Text)
            s.Text->setText(text);
        s.btnUebernahme->click();
        form->btnendevx4->click();
        eingegeben = true;
    });
    qdlabel::TLabelMaskenOptionenCtrl ctrl(nullptr, l, e, uint8_t(tab == 0 ? 1 : 3));
    EXPECT_TRUE(ctrl.Execute());
    EXPECT_TRUE(eingegeben);
}

// With the program's own wiring a run into a PDF file asks the text marked "Eingabe beim
// Druck" and prints the answer on every card; an element with "nur drucken, wenn" stands on
// exactly the cards whose QSO meets it, and an optional text replaces its text on those cards
// whose QSO meets its condition.
TEST_F(LabelStrasse, ARunAsksTheTextAndHonoursEachCardsConditionsAndOptionalTexts)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    installiereDienste();
    const QList<LogQSO> log = logQSOs(kCalls, 2020);
    auto l = eigenesLabel(QStringLiteral("Bedingt"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("log.adi"), adifDatei(log, false)));
    entwirf(l.get());
    auto *nurDL = neu<qdlabel::TQvLabel>(panel, 5, 30, 40, 35);
    nurDL->Caption = QStringLiteral("NURDL");
    auto *frage = neu<qdlabel::TQvLabel>(panel, 45, 30, 60, 35);
    frage->Caption = QStringLiteral("Abfrage");
    frage->DialogText = true;
    auto *optional = neu<qdlabel::TQvLabel>(panel, 5, 40, 40, 45);
    optional->Caption = QStringLiteral("VORGABE");
    bedingung(l.get(), nurDL, 0, QStringLiteral("CALL"), 6, QStringLiteral("DL"));
    bedingung(l.get(), optional, 2, QStringLiteral("CALL"), 0, QStringLiteral("G4XYZ"),
              QStringLiteral("OPTG"));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *l));

    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
    QStringList calls = tabelle(l.get(), eLbQSO);
    ASSERT_GE(calls.size(), 10);
    int dl = 0, g4 = 0;
    for (const QString &c : calls) {
        dl += c.startsWith(QLatin1String("DL"));
        g4 += c.startsWith(QLatin1String("G4XYZ "));
    }
    ASSERT_GT(dl, 0);
    ASSERT_GT(g4, 0);

    // Each card's load for printing asks; each answer goes onto its own card.
    QStringList gefragt, andere;
    ModalAnswer antwort([&](TqvForm &f) {
        if (qobject_cast<TLabelDialogTextAbfrageForm *>(&f)) {
            auto *e = f.findChild<TqvEdit *>(QStringLiteral("eText"));
            ASSERT_TRUE(e);
            gefragt << e->text();
            e->setText(QStringLiteral("ANTWORT%1X").arg(gefragt.size()));
            f.findChild<QAbstractButton *>(QStringLiteral("btnOK"))->click();
            return;
        }
        if (auto *form = qobject_cast<TLabelListeGedrucktForm *>(&f)) {
            form->btnEndeVx4->click();
            return;
        }
        andere << QString::fromLatin1(f.metaObject()->className());
        f.close();
    });
    TLabelDruckAuftrag a;
    a.dbLabel = l.get();
    a.Vorschau = false;
    a.DruckAlle = true;
    a.Startspalte = 1;
    a.Startzeile = 1;
    ASSERT_TRUE(qdprint::LabelDruckLaufAusfuehren(a)) << meldungen.join('\n').toStdString();
    EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
    EXPECT_EQ(gefragt, QStringList(calls.size(), QStringLiteral("Abfrage")));

    // The PDF's text with its letters closed up: an element's word may be spread out.
    QString text = pdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    const auto anzahl = [&text](const QString &wort) { return int(text.count(wort)); };
    for (int i = 1; i <= calls.size(); ++i)
        EXPECT_EQ(anzahl(QStringLiteral("ANTWORT%1X").arg(i)), 1) << i;
    EXPECT_EQ(anzahl(QStringLiteral("Abfrage")), 0);
    EXPECT_EQ(anzahl(QStringLiteral("NURDL")), dl);
    EXPECT_EQ(anzahl(QStringLiteral("OPTG")), g4);
    EXPECT_EQ(anzahl(QStringLiteral("VORGABE")), calls.size() - g4);
}

namespace {

// ---------------------------------------------------------------- own data files

// A key as a keyboard sends it to a widget.
void taste(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void klickeAuf(QWidget *w, QPoint p)
{
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

// One record typed into the entry form the records page opens with "Neu".
void neuerEintrag(int32_t datei, const QStringList &werte, QString *titel = nullptr)
{
    bool gespeichert = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
        if (!form) {
            f.close();
            return;
        }
        if (titel)
            *titel = form->windowTitle();
        const QList<TQvEingFeld *> felder = form->felder();
        ASSERT_EQ(felder.size(), werte.size());
        for (int i = 0; i < werte.size(); ++i)
            felder[i]->setText(werte[i]);
        form->btnOK->click();
        gespeichert = true;
    });
    oEigDatenFkt().DateiNr = datei;
    int32_t ref = 0;
    EXPECT_TRUE(oEigDatenFkt().Neu(ref, nullptr));
    EXPECT_TRUE(gespeichert);
}

class EigeneDatenStrasse : public LabelStrasse
{
protected:
    void SetUp() override
    {
        LabelStrasse::SetUp();
        qdlists::startDatEingabe();
    }
    void TearDown() override
    {
        qdlists::stopDatEingabe();
        LabelStrasse::TearDown();
    }

    // Binds the own data file to the label through the logbook dialog: "weitere
    // Auswahlmöglichkeiten", "Qardisto- Datendatei erstellen oder auswählen", the file, and
    // "Übernehmen".
    bool bindeEigeneDatei(TdbProject *l, const QString &datei)
    {
        QStringList andere, fenster;
        const bool ok =
            qdtest::bindeEigeneDateiImDialog(*l, qdtest::dateiMitNamen(datei), &andere, &fenster);
        EXPECT_TRUE(andere.isEmpty()) << andere.join(',').toStdString();
        EXPECT_TRUE(ok) << (meldungen + importMeldungen).join('\n').toStdString() << " / "
                        << fenster.join(',').toStdString();
        return ok && l->reloadRef(l->getWorkRefNr());
    }
};

const QStringList kFelder{QStringLiteral("Rufzeichen"), QStringLiteral("Datum des Besuchs"),
                          QStringLiteral("Höhe über NN"), QStringLiteral("Wetterlage")};

// Ten visits: call, date typed as dd.mm.yyyy, a number and one of three weathers; the
// third field's values are all different so it can order them.
QList<QStringList> besuche()
{
    static const char *wetter[] = {"sonnig", "Regen", "Nebel"};
    QList<QStringList> r;
    for (int i = 0; i < 10; ++i)
        r << QStringList{QStringLiteral("DK%1XY").arg(QChar('A' + i)),
                         QDate(2027, 1 + i % 12, 3 + i).toString(QStringLiteral("dd.MM.yyyy")),
                         QString::number(100 + (i * 37) % 10 * 11),
                         QString::fromLatin1(wetter[i % 3])};
    return r;
}

// The stored label row (logbook settings and design) as bytes.
QByteArray gespeicherteZeile(const QString &gruppe, const QString &name)
{
    TdbProject p(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    if (!p.FindeGruppeName(gruppe, name, 0))
        return {};
    auto rec = std::make_unique<TRecLabel>();
    p.getRecLabel(*rec);
    return QByteArray(reinterpret_cast<const char *>(rec.get()), sizeof(TRecLabel));
}

// Answers the forms shown one after another, each with its own step; a form beyond the steps
// or of another class is closed and named.
struct Ablauf
{
    struct Schritt
    {
        QString klasse; // class name, or the class's object name for forms without Q_OBJECT
        std::function<void(TqvForm &)> tue;
    };
    QList<Schritt> schritte;
    int n = 0;
    QStringList fehler, fragen;

    void operator()(TqvForm &f)
    {
        QString art = QString::fromLatin1(f.metaObject()->className());
        if (dynamic_cast<TLogbuchZuordnungForm *>(&f))
            art = QStringLiteral("Logbuch");
        else if (dynamic_cast<TEigDatenLogsForm *>(&f))
            art = QStringLiteral("Datendateien");
        else if (f.objectName() == QLatin1String("LabelPlatzhalterZuordnungForm"))
            art = QStringLiteral("Zuordnung");
        if (auto *j = qobject_cast<TJaNeinFrageForm *>(&f)) {
            art = QStringLiteral("Frage");
            QStringList t;
            for (QLabel *l : j->findChildren<QLabel *>())
                t << l->text();
            fragen << t.join(' ');
        }
        if (n >= schritte.size() || schritte[n].klasse != art) {
            fehler << art + QStringLiteral(" statt ") +
                          (n < schritte.size() ? schritte[n].klasse : QStringLiteral("nichts"));
            f.close();
            return;
        }
        // a copy: a step may add steps
        const auto tue = schritte[n++].tue;
        tue(f);
    }
};

void klickeKnopf(TqvForm &f, const char *name)
{
    auto *b = f.findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_TRUE(b) << name;
    b->click();
}

} // namespace

// The whole way of an own data file to the cards: the file laid out in the input-form editor
// with names holding umlauts and blanks, ten records typed into the entry form, a label bound
// to it through the logbook dialog, its fields placed from the designer's placeholder list,
// the records chosen in the selection screen and ordered by a field of the file, printed into
// a PDF file; the result list's ticked records go into the printed log.
TEST_F(EigeneDatenStrasse, OwnDataFileFromInputFormToPrintedCards)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    const int32_t datei = eigeneDatei(QStringLiteral("Gipfelbesuche Süd"), kFelder);
    ASSERT_GT(datei, 0);
    const QList<QStringList> werte = besuche();
    QString titel;
    for (const QStringList &w : werte)
        neuerEintrag(datei, w, &titel);
    // the entry form names the file it writes into
    EXPECT_TRUE(titel.contains(QStringLiteral("Gipfelbesuche Süd"))) << titel.toStdString();
    ASSERT_EQ(qdlists::eigDatenAnzahl(datei), 10);

    auto l = eigenesLabel(QStringLiteral("Besuchskarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Gipfelbesuche Süd")));
    ASSERT_EQ(l->DateiTyp(), qdprojects::kDateiTypEigeneDaten);

    // the placeholder list, the match list and the sort list name the file's fields
    QStringList namen;
    for (int32_t n = 1; n <= 4; ++n)
        namen << l->GlobCNr2Feldname(n, false, 0, false, false);
    EXPECT_EQ(namen, kFelder);
    QStringList sortListe;
    l->getSortItems(sortListe, nullptr, false, 0, false);
    EXPECT_EQ(sortListe, kFelder);

    const QStringList formate = entwirfImEditor(l.get(), {1, 2, 3, 4});
    ASSERT_EQ(formate.size(), 4);

    // the selection shows the file's fields as its columns and sort choices; all records are
    // taken and ordered by the height
    screen = std::make_unique<Tauswahlqso>(nullptr, l.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    QStringList sortierungen;
    for (int i = 0; i < screen->BrowLinks->comboboxSortList->count(); ++i)
        sortierungen << screen->BrowLinks->comboboxSortList->itemText(i).trimmed();
    for (const QString &f : kFelder)
        EXPECT_TRUE(sortierungen.contains(f)) << sortierungen.join('|').toStdString();
    QStringList spalten;
    for (const QString &k : screen->BrowLinks->lwHeader.split(QLatin1Char(';')))
        spalten << k.trimmed();
    for (const QString &f : kFelder)
        EXPECT_TRUE(spalten.contains(f)) << spalten.join('|').toStdString();
    // each column shows its field's values, the date as typed
    {
        ASSERT_NE(screen->BrowLinks->serving(), nullptr);
        TqvBrowDBGridCtrl *tabelle = screen->BrowLinks->serving()->DBGrid();
        ASSERT_NE(tabelle, nullptr);
        const QAbstractItemModel *m = tabelle->Grid()->model();
        QStringList zeilen, soll;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList z;
            for (int c = 0; c < 4; ++c)
                z << m->index(r, c).data().toString().trimmed();
            zeilen << z.join('|');
        }
        for (const QStringList &w : werte)
            soll << w.join('|');
        EXPECT_EQ(sortiert(zeilen), sortiert(soll));
    }
    {
        ModalAnswer ok(press(QStringLiteral("btnOK")));
        screen->DatenauswahlAusfuehren();
    }
    EXPECT_EQ(screen->anzahlDruckliste(), 10);
    QComboBox *sortRechts = screen->BrowRechts->comboboxSortList;
    const int hoehe = sortRechts->findText(kFelder[2], Qt::MatchStartsWith);
    ASSERT_GE(hoehe, 0);
    sortRechts->setCurrentIndex(hoehe);
    emit sortRechts->activated(hoehe);
    QApplication::processEvents();
    screen.reset();

    // the print page lists the records with their values and offers the file's fields as
    // its sorts; the height is chosen
    QStringList liste, zeilen, sortNamen;
    int32_t sortIndex = 0;
    oLabelFkt->GetDatenauswahl(l.get(), liste, zeilen, sortNamen, sortIndex, false);
    ASSERT_EQ(zeilen.size(), 10);
    EXPECT_TRUE(zeilen.join('|').contains(QStringLiteral("DKAXY"))) << zeilen[0].toStdString();
    EXPECT_EQ(sortNamen, kFelder);
    const int hoeheDruck = int(sortNamen.indexOf(kFelder[2]));
    ASSERT_GE(hoeheDruck, 0);
    const QStringList abgehakt = druckeUndHakeAb(l.get(), {QStringLiteral("DKCXY")}, hoeheDruck);
    ASSERT_EQ(abgehakt.size(), 1);
    ASSERT_TRUE(QFile::exists(pdf));

    // every card carries its record's values; the date as typed
    QList<QStringList> nachHoehe = werte;
    std::stable_sort(nachHoehe.begin(), nachHoehe.end(),
                     [](const QStringList &a, const QStringList &b) { return a[2] < b[2]; });
    QStringList sollCalls, daten, hoehen;
    for (const QStringList &w : nachHoehe) {
        sollCalls << w[0];
        daten << w[1];
        hoehen << w[2];
    }
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$"))),
              sortiert(daten));
    EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d{3}$"))), sortiert(hoehen));
    // the cards follow each other row by row across the sheet
    QList<std::pair<QPointF, QString>> orte;
    for (const QString &c : sollCalls)
        orte << std::pair{wortPosition(pdf, c), c};
    std::sort(orte.begin(), orte.end(), [](const auto &a, const auto &b) {
        return std::abs(a.first.y() - b.first.y()) > 5 ? a.first.y() < b.first.y()
                                                       : a.first.x() < b.first.x();
    });
    QStringList reihenfolge;
    for (const auto &o : orte)
        reihenfolge << o.second;
    EXPECT_EQ(reihenfolge, sollCalls);

    // the printed log holds exactly the ticked records
    QStringList gedrucktCalls;
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        gedrucktCalls << t.Call().trimmed();
    QStringList sollGedruckt = sollCalls;
    sollGedruckt.removeAll(QStringLiteral("DKCXY"));
    EXPECT_EQ(sortiert(gedrucktCalls), sortiert(sollGedruckt));
}

// Another logbook chosen in the designer: the print list it empties is named before anything
// happens, and "Nein" there, a cancelled logbook dialog, a cancelled placeholder assignment and
// the designer's "Abbrechen" after a finished change each leave the label, its design and its
// print list as they were.
TEST_F(EigeneDatenStrasse, ALogbookChangeInTheDesignerStoresNothingUntilTheUserFinishes)
{
    installiereDienste();
    const int32_t datei = eigeneDatei(QStringLiteral("Gipfelbesuche Süd"), kFelder);
    ASSERT_GT(datei, 0);
    neuerEintrag(datei, besuche().first());
    const QList<LogQSO> log = logQSOs(kCalls, 2020);
    auto l = eigenesLabel(QStringLiteral("Wechsel"));
    ASSERT_TRUE(binde(l.get(), QStringLiteral("log.adi"), adifDatei(log, false)));
    entwirf(l.get());
    waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
    const QStringList liste = sortiert(tabelle(l.get(), eLbQSO));
    ASSERT_GE(liste.size(), 10);
    const QString gruppe = l->Gruppe(), name = l->Name();
    const QByteArray vorher = gespeicherteZeile(gruppe, name);
    ASSERT_FALSE(vorher.isEmpty());

    qdlabel::TLabelMaskenEditorCtrl ctrl(nullptr, l.get(), false, false);
    ASSERT_TRUE(ctrl.QD4Ctrl->Execute(false));
    ctrl.LoadLabel();
    qdlabel::TMaskenEditorqd4 *form = ctrl.QD4Ctrl->GetEditor();
    ASSERT_TRUE(form);
    // "anderes Logbuch auswählen ..." on the designer's page of the label
    auto *anderes = form->findChild<QAbstractButton *>(QStringLiteral("btnLBZuordnung"));
    ASSERT_TRUE(anderes);
    const auto platzhalter = [&ctrl] {
        int n = 0;
        qdlabel::TQvBlatt *b = ctrl.Blattcontainer();
        for (int32_t i = 0; b && i < b->Elemente.Count(); ++i)
            n += dynamic_cast<qdlabel::TQvPlatzhalter *>(b->Elemente.At(i)) != nullptr;
        return n;
    };
    ASSERT_EQ(platzhalter(), 2);
    const auto unveraendert = [&] {
        EXPECT_TRUE(gespeicherteZeile(gruppe, name) == vorher);
        EXPECT_EQ(sortiert(tabelle(l.get(), eLbQSO)), liste);
        EXPECT_EQ(platzhalter(), 2);
    };
    const auto ja = [](TqvForm &f) { klickeKnopf(f, "BitBtnJa"); };
    const auto nein = [](TqvForm &f) { klickeKnopf(f, "BitBtnNein"); };
    const auto eigeneDatei = [](TqvForm &f) {
        auto *z = dynamic_cast<TLogbuchZuordnungForm *>(&f);
        z->btnUmschaltung->click();
        z->btnQDLog->click();
    };
    const auto waehle = [](TqvForm &f) {
        auto *d = dynamic_cast<TEigDatenLogsForm *>(&f);
        d->DatList->setCurrentRow(0);
        d->btnAuswahlVx4->click();
    };
    const auto fahre = [&](QList<Ablauf::Schritt> schritte) {
        Ablauf a{std::move(schritte)};
        {
            ModalAnswer antwort([&a](TqvForm &f) { a(f); });
            anderes->click();
        }
        EXPECT_TRUE(a.fehler.isEmpty()) << a.fehler.join(',').toStdString();
        EXPECT_EQ(a.n, a.schritte.size());
        return a.fragen;
    };

    // 1. The question names the print list; "Nein" changes nothing.
    const QStringList fragen = fahre({{QStringLiteral("Frage"), nein}});
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_TRUE(fragen[0].contains(QString::number(liste.size()) + QStringLiteral(" Einträge")))
        << fragen[0].toStdString();
    unveraendert();

    // 2. The logbook dialog cancelled.
    fahre({{QStringLiteral("Frage"), ja},
           {QStringLiteral("Logbuch"), [](TqvForm &f) { klickeKnopf(f, "btnAbbrechen"); }}});
    unveraendert();

    // 3. The own data file chosen, the placeholder assignment cancelled: "Abbrechen", "Nein"
    // to going on with the assignment, "Ja" to cancelling.
    fahre({{QStringLiteral("Frage"), ja},
           {QStringLiteral("Logbuch"), eigeneDatei},
           {QStringLiteral("Datendateien"), waehle},
           {QStringLiteral("Zuordnung"), [](TqvForm &f) { klickeKnopf(f, "btnabbruchvx4"); }},
           {QStringLiteral("Frage"), nein},
           {QStringLiteral("Frage"), ja}});
    unveraendert();

    // 4. Finished: the assignment offers the file's fields, the label is bound to the file,
    // its placeholders without a field go; the designer's "Abbrechen" puts everything back.
    QStringList neu;
    fahre({{QStringLiteral("Frage"), ja},
           {QStringLiteral("Logbuch"), eigeneDatei},
           {QStringLiteral("Datendateien"), waehle},
           {QStringLiteral("Zuordnung"),
            [&neu](TqvForm &f) {
                auto *l = f.findChild<QListWidget *>(QStringLiteral("Listneu"));
                for (int i = 0; l && i < l->count(); ++i)
                    neu << l->item(i)->text().trimmed();
                klickeKnopf(f, "btnendevx4");
            }},
           {QStringLiteral("Frage"), ja}});
    EXPECT_EQ(neu, kFelder);
    EXPECT_EQ(l->DateiTyp(), qdprojects::kDateiTypEigeneDaten);
    EXPECT_TRUE(tabelle(l.get(), eLbQSO).isEmpty());
    ctrl.QD4Ctrl->Abbruch();
    EXPECT_TRUE(gespeicherteZeile(gruppe, name) == vorher);
    l->FindeGruppeName(gruppe, name, 0);
    EXPECT_NE(l->DateiTyp(), qdprojects::kDateiTypEigeneDaten);
    EXPECT_EQ(sortiert(tabelle(l.get(), eLbQSO)), liste);
    EXPECT_EQ(sortiert(tabelle(l.get(), eLbLog)).size(), log.size());
}

// The log and print-list tables there are, by name.
QStringList logUndListenTabellen()
{
    QStringList r;
    const auto *dirs = oSetups->getDirs();
    const std::pair<enumTreiberTabelleGruppe, QString> orte[] = {
        {eTreiberTabUserLogbuch, dirs->DirDaten + ToDatQSO::LogTabellenName(1)},
        {eTreiberTabUserTemp, dirs->DirTemp + ToDatQSO::DrucklistenName(0)}};
    for (const auto &[slot, datei] : orte) {
        qdsql::Connection *con = nullptr;
        sqliteDriverListe().InitConnection(slot, datei, con);
        if (!con || !con->isOpen())
            continue;
        qdsql::Query q(con);
        q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND (name "
                                "LIKE 'VEMPLB%' OR name LIKE 'VEMPQSO%') ORDER BY name;"));
        q.open();
        for (int i = 0; i < q.rowCount(); ++i) {
            q.setPosition(i);
            r << QString::fromUtf8(q.value(0).bytes);
        }
    }
    return r;
}

// Another log file read in the designer ("Name und Verzeichnis der Logbuchdatei sind bekannt")
// for a label bound to an imported log and for one bound to the program's logbook: a cancel
// at each later point leaves the label, its design, its print list and its log with every QSO
// as they were, and no table of the change behind; saved, the label's former tables go.
TEST_F(EigeneDatenStrasse, AnotherLogFileCancelledAnywhereKeepsTheOldLogAndLeavesNoTables)
{
    installiereDienste();
    const QList<LogQSO> log = logQSOs(kCalls, 2020), zweites = logQSOs(kZweiteCalls, 2021);
    // the second log's columns in another order: the placeholders are assigned anew
    QByteArray b = "Zweites <ADIF_VER:5>3.1.4\n<EOH>\n";
    for (const LogQSO &q : zweites) {
        for (const auto &[tag, wert] :
             {std::pair{"QSO_DATE", q.datum.toString(QStringLiteral("yyyyMMdd"))},
              std::pair{"BAND", q.band}, std::pair{"CALL", q.call}, std::pair{"MODE", q.mode}})
            b += '<' + QByteArray(tag) + ':' + QByteArray::number(wert.size()) + '>' +
                 wert.toLatin1() + ' ';
        b += "<EOR>\n";
    }
    const QString zweiteDatei = dir.file(QStringLiteral("zweites.adi"));
    {
        QFile f(zweiteDatei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(b) == b.size());
    }

    // more displays than a scripted way needs: a dialog shown again and again
    constexpr int kMaxAnzeigen = 12;
    enum Ende { ZuordnungAbgebrochen, AbbrechenZurStartseite, NichtGespeichert, Gespeichert };
    struct Fall
    {
        const char *name;
        bool eigenesLogbuch;
        Ende ende;
    };
    const Fall faelle[] = {
        {"ADIF, Zuordnung abgebrochen", false, ZuordnungAbgebrochen},
        {"ADIF, Abbrechen und zur Startseite", false, AbbrechenZurStartseite},
        {"ADIF, Nein zum Speichern", false, NichtGespeichert},
        {"ADIF, gespeichert", false, Gespeichert},
        {"Logbuch, Zuordnung abgebrochen", true, ZuordnungAbgebrochen},
        {"Logbuch, Abbrechen und zur Startseite", true, AbbrechenZurStartseite},
        {"Logbuch, Nein zum Speichern", true, NichtGespeichert},
        {"Logbuch, gespeichert", true, Gespeichert},
    };
    int nr = 0;
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString labelName = QStringLiteral("Wechsel %1").arg(++nr);
        std::unique_ptr<TdbProject> l;
        if (fall.eigenesLogbuch) {
            l = eigenesLabel(labelName, [this](TLLogbuch &LL) {
                LL.DateiTyp = qdprojects::kDateiTypStandard;
                LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX6"));
                LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch + QStringLiteral("Strasse"));
            });
            // the program's logbook is one for every label bound to it
            TdbQSO q(l.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
            for (const LogQSO &s : tabelle(l.get(), eLbLog).isEmpty() ? log : QList<LogQSO>()) {
                q.Clear();
                q.LbSet(1, s.datum.toString(QStringLiteral("dd.MM.yyyy")));
                q.LbSet(2, s.call);
                q.LbSet(16, s.mode);
                ASSERT_TRUE(q.Add(eDBAddStd, false));
            }
        } else {
            l = eigenesLabel(labelName);
            ASSERT_TRUE(binde(l.get(), QStringLiteral("erstes.adi"), adifDatei(log, false)));
        }
        entwirf(l.get());
        waehleAus(l.get(), QStringLiteral("CALL"), QStringLiteral("DL,G"));
        const QStringList liste = sortiert(tabelle(l.get(), eLbQSO));
        ASSERT_GE(liste.size(), 10);
        const QStringList altesLog = sortiert(tabelle(l.get(), eLbLog));
        ASSERT_EQ(altesLog.size(), log.size());
        const QString gruppe = l->Gruppe(), name = l->Name();
        const QByteArray vorher = gespeicherteZeile(gruppe, name);
        const QStringList tabellenVorher = logUndListenTabellen();
        TLLogbuch altesLL;
        l->getLL_(altesLL);

        auto ctrl =
            std::make_unique<qdlabel::TLabelMaskenEditorCtrl>(nullptr, l.get(), false, false);
        ASSERT_TRUE(ctrl->QD4Ctrl->Execute(false));
        ctrl->LoadLabel();
        qdlabel::TMaskenEditorqd4 *form = ctrl->QD4Ctrl->GetEditor();
        ASSERT_TRUE(form);
        auto *anderes = form->findChild<QAbstractButton *>(QStringLiteral("btnLBZuordnung"));
        ASSERT_TRUE(anderes);

        importDienste().HoleDatei = [zweiteDatei] { return zweiteDatei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        const auto ja = [](TqvForm &f) { klickeKnopf(f, "BitBtnJa"); };
        const auto nein = [](TqvForm &f) { klickeKnopf(f, "BitBtnNein"); };
        // the other file by name and folder
        const auto anderesLog = [](TqvForm &f) {
            auto *z = dynamic_cast<TLogbuchZuordnungForm *>(&f);
            z->btnUmschaltung->click();
            z->btnNameVerz->click();
        };
        Ablauf a{{{QStringLiteral("Frage"), ja}, {QStringLiteral("Logbuch"), anderesLog}}};
        // placeholders left unassigned: either button asks first
        const auto zuordnung = [&a](const char *knopf, std::function<void(TqvForm &)> antwort) {
            return [&a, knopf, antwort](TqvForm &f) {
                auto *alt = f.findChild<QListWidget *>(QStringLiteral("Listalt"));
                if (alt && alt->count() > 0)
                    a.schritte.insert(a.n, {QStringLiteral("Frage"), antwort});
                klickeKnopf(f, knopf);
            };
        };
        if (fall.ende == ZuordnungAbgebrochen)
            // "Zuordnung fortsetzen?" no, then "Abbruch fortsetzen?" yes
            a.schritte << Ablauf::Schritt{QStringLiteral("Zuordnung"),
                                          zuordnung("btnabbruchvx4", nein)}
                       << Ablauf::Schritt{QStringLiteral("Frage"), ja};
        else
            // "Diese Platzhalter löschen?" yes
            a.schritte << Ablauf::Schritt{QStringLiteral("Zuordnung"), zuordnung("btnendevx4", ja)};
        {
            ModalAnswer antwort([&a](TqvForm &f) { a(f); }, kMaxAnzeigen);
            anderes->click();
        }
        EXPECT_TRUE(a.fehler.isEmpty())
            << a.fehler.join(',').toStdString() << " / " << a.fragen.join('|').toStdString();
        EXPECT_EQ(a.n, a.schritte.size());
        if (fall.ende != ZuordnungAbgebrochen) {
            // the second log is read and bound, nothing of the first is gone yet
            EXPECT_EQ(tabelle(l.get(), eLbLog).size(), zweites.size());
            EXPECT_TRUE(tabelle(l.get(), eLbQSO).isEmpty());
        }
        {
            // closing asks only whether to save the label
            Ablauf zu;
            if (fall.ende == NichtGespeichert || fall.ende == Gespeichert)
                zu.schritte << Ablauf::Schritt{QStringLiteral("Frage"),
                                               fall.ende == Gespeichert ? ja : nein};
            {
                ModalAnswer antwort([&zu](TqvForm &f) { zu(f); }, kMaxAnzeigen);
                if (fall.ende == AbbrechenZurStartseite)
                    klickeKnopf(*form, "btnabbruch");
                else if (fall.ende != ZuordnungAbgebrochen)
                    form->close();
                ctrl.reset();
            }
            EXPECT_TRUE(zu.fehler.isEmpty())
                << zu.fehler.join(',').toStdString() << " / " << zu.fragen.join('|').toStdString();
            EXPECT_EQ(zu.n, zu.schritte.size());
        }
        ASSERT_TRUE(l->FindeGruppeName(gruppe, name, 0));
        if (fall.ende == Gespeichert) {
            // bound to the second log; the first log's table and print list are gone unless
            // they are the shared ones (number 0)
            EXPECT_EQ(sortiert(tabelle(l.get(), eLbLog)).size(), zweites.size());
            EXPECT_EQ(l->ImportDatei(), zweiteDatei);
            TLLogbuch LL;
            l->getLL_(LL);
            if (!fall.eigenesLogbuch)
                EXPECT_TRUE(tabellenVorher.contains(ToDatQSO::LogTabellenName(altesLL.LBTabelle)) &&
                            tabellenVorher.contains(ToDatQSO::DrucklistenName(altesLL.QSOTabelle)));
            QStringList erwartet = tabellenVorher;
            if (altesLL.LBTabelle != 0)
                erwartet.removeAll(ToDatQSO::LogTabellenName(altesLL.LBTabelle));
            if (altesLL.QSOTabelle != 0)
                erwartet.removeAll(ToDatQSO::DrucklistenName(altesLL.QSOTabelle));
            erwartet << ToDatQSO::LogTabellenName(LL.LBTabelle)
                     << ToDatQSO::DrucklistenName(LL.QSOTabelle);
            erwartet.removeDuplicates();
            EXPECT_EQ(sortiert(logUndListenTabellen()), sortiert(erwartet));
        } else {
            EXPECT_TRUE(gespeicherteZeile(gruppe, name) == vorher);
            EXPECT_EQ(sortiert(tabelle(l.get(), eLbQSO)), liste);
            EXPECT_EQ(sortiert(tabelle(l.get(), eLbLog)), altesLog);
            EXPECT_EQ(logUndListenTabellen(), tabellenVorher);
        }
    }
}

// An own data label chooses, prints and records by its own fields: a criterion on its call
// field in the selection's dialog takes the records that meet it, "nur drucken, wenn" on that
// field prints on their cards only, the result list shows each typed date whole and the
// printed log takes each record's call and date from the file's call and date fields.
TEST_F(EigeneDatenStrasse, AnOwnDataLabelChoosesPrintsAndRecordsByItsOwnFields)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    installiereDienste();
    const int32_t datei = eigeneDatei(QStringLiteral("Besuche"), kFelder);
    ASSERT_GT(datei, 0);
    const QList<QStringList> werte = besuche();
    for (const QStringList &w : werte)
        neuerEintrag(datei, w);
    auto l = eigenesLabel(QStringLiteral("Besuchskarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Besuche")));

    panel.Elemente.Clear();
    auto *call = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 12);
    call->phFeldIndex = 1;
    call->Setcaption(kFelder[0]);
    auto *nur = neu<qdlabel::TQvLabel>(panel, 5, 20, 40, 25);
    nur->Caption = QStringLiteral("NURDKB");
    bedingung(l.get(), nur, 0, kFelder[0], 0, QStringLiteral("DKBXY"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *l));

    waehleAus(l.get(), kFelder[0], QStringLiteral("DKA,DKB,DKC"));
    TdbQSO liste(l.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    QStringList gewaehlt;
    for (bool ok = liste.Erste(1, eDBLimitAll); ok; ok = liste.Naechste(false, true))
        gewaehlt << liste.LbGet(1).trimmed();
    ASSERT_EQ(sortiert(gewaehlt), QStringList({QStringLiteral("DKAXY"), QStringLiteral("DKBXY"),
                                               QStringLiteral("DKCXY")}));

    druckeUndHakeAb(l.get(), {});
    ASSERT_TRUE(QFile::exists(pdf));
    // on DKBXY's card only (the text is set with spacing: its letters stand apart)
    QString text = pdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(text.count(QStringLiteral("NURDKB")), 1) << pdfText(pdf).toStdString();
    ASSERT_EQ(ergebnisZeilen.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ergebnisZeilen.join('|').contains(werte[i][1]))
            << werte[i][1].toStdString() << " | " << ergebnisZeilen.join('|').toStdString();

    QStringList gedrucktIst, gedrucktSoll;
    for (int i = 0; i < 3; ++i)
        gedrucktSoll << werte[i][0] + QLatin1Char(' ') +
                            QString::number(oDates().DateStringToDate(
                                werte[i][1], QStringLiteral("dd.mm.yyyy")));
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        gedrucktIst << t.Call().trimmed() + QLatin1Char(' ') + QString::number(t.QSODatum());
    EXPECT_EQ(sortiert(gedrucktIst), sortiert(gedrucktSoll));
}

// An own data file with call, date, band and mode fields: the printed log keeps each record's
// band and mode, so the same call on another band or mode counts as not printed yet, while a
// second card for the same call, band and mode does.
TEST_F(EigeneDatenStrasse, ThePrintedLogOfAnOwnDataLabelKeepsBandAndMode)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    installiereDienste();
    const QStringList felder{QStringLiteral("Call"), QStringLiteral("Datum"),
                             QStringLiteral("Band"), QStringLiteral("Mode")};
    const int32_t datei = eigeneDatei(QStringLiteral("Funkbetrieb"), felder);
    ASSERT_GT(datei, 0);
    const QList<QStringList> werte{{"DL1ABC", "03.01.2027", "20M", "SSB"},
                                   {"DL1ABC", "04.01.2027", "40M", "SSB"},
                                   {"DL1ABC", "05.01.2027", "20M", "CW"},
                                   {"DL1ABC", "06.01.2027", "20M", "SSB"}};
    for (const QStringList &w : werte)
        neuerEintrag(datei, w);
    auto l = eigenesLabel(QStringLiteral("Funkkarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Funkbetrieb")));
    panel.Elemente.Clear();
    auto *call = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 12);
    call->phFeldIndex = 1;
    call->Setcaption(felder[0]);
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *l));

    waehleAus(l.get(), felder[0], QStringLiteral("DL1"));
    druckeUndHakeAb(l.get(), {});
    ASSERT_EQ(ergebnisZeilen.size(), 4);

    // as the list of printed records shows them
    QStringList gedruckt;
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        gedruckt << t.Call().trimmed() + QLatin1Char(' ') +
                        TPrintedBrowCtrl::BandText(t).trimmed() + QLatin1Char(' ') +
                        TPrintedBrowCtrl::ModeText(t).trimmed() + QLatin1Char(' ') +
                        oDates().DateToDateString(t.QSODatum(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(sortiert(gedruckt), sortiert({QStringLiteral("DL1ABC 20 m SSB 03.01.2027"),
                                            QStringLiteral("DL1ABC 40 m SSB 04.01.2027"),
                                            QStringLiteral("DL1ABC 20 m CW 05.01.2027")}));
}

// A label bound while its file was still empty: the date field shows only once records are
// typed, and a band field is added to the file's form afterwards. The selection and the print
// run find both; the printed log keeps date and band.
TEST_F(EigeneDatenStrasse, ALabelBoundToAnEmptyFileFindsTheDateAndLaterFieldsWhenItPrints)
{
    installiereDienste();
    const int32_t datei = eigeneDatei(QStringLiteral("Funkbetrieb"),
                                      {QStringLiteral("Call"), QStringLiteral("Datum"),
                                       QStringLiteral("Mode")});
    ASSERT_GT(datei, 0);
    auto l = eigenesLabel(QStringLiteral("Funkkarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Funkbetrieb")));
    // the band field added to the form in its editor
    {
        TEingabeEditor ed(nullptr);
        ed.NeuModus = false;
        ed.Ladeeingabe(datei);
        ed.resize(600, 400);
        ed.show();
        ed.btnFeld->click();
        klickeAuf(ed.blatt, QPoint(150, 20 + 30 * 3));
        const QString vorgabe = ed.elemente().last().Text;
        for (int k = 0; k < vorgabe.size(); ++k)
            taste(&ed, Qt::Key_Backspace);
        for (const QChar c : QStringLiteral("Band"))
            taste(&ed, Qt::Key_A, QString(c));
        ed.btnOKClick();
        ASSERT_EQ(ed.ModalResult(), 1);
    }
    const QList<QStringList> werte{{"DL1ABC", "20.03.2026", "SSB", "20M"},
                                   {"DL1ABC", "21.03.2026", "CW", "40M"}};
    for (const QStringList &w : werte)
        neuerEintrag(datei, w);
    panel.Elemente.Clear();
    auto *call = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 12);
    call->phFeldIndex = 1;
    call->Setcaption(QStringLiteral("Call"));
    ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *l));

    waehleAus(l.get(), QStringLiteral("Call"), QStringLiteral("DL1"));
    druckeUndHakeAb(l.get(), {});
    ASSERT_EQ(ergebnisZeilen.size(), 2);

    QStringList gedruckt;
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        gedruckt << t.Call().trimmed() + QLatin1Char(' ') +
                        TPrintedBrowCtrl::BandText(t).trimmed() + QLatin1Char(' ') +
                        TPrintedBrowCtrl::ModeText(t).trimmed() + QLatin1Char(' ') +
                        oDates().DateToDateString(t.QSODatum(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(sortiert(gedruckt), sortiert({QStringLiteral("DL1ABC 20 m SSB 20.03.2026"),
                                            QStringLiteral("DL1ABC 40 m CW 21.03.2026")}));
    // found once, stored with the label
    TdbProject gelesen(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(gelesen.reloadRef(l->getWorkRefNr()));
    TLLogbuch LL;
    ASSERT_TRUE(gelesen.getLL_(LL));
    EXPECT_EQ(int32_t{LL.DatumNr}, 2); // packed fields, by value
    EXPECT_EQ(int32_t{LL.BandNr}, 4);
}

// Records typed after the label was bound to the still empty file: the designer's
// placeholder list then offers the date parts and the date among the important fields, and
// the date dropped from it prints whole.
TEST_F(EigeneDatenStrasse, TheDesignerOffersTheDatePartsOnceTheEmptyFileHasRecords)
{
    installiereDienste();
    const int32_t datei = eigeneDatei(QStringLiteral("Funkbetrieb"),
                                      {QStringLiteral("Call"), QStringLiteral("Datum"),
                                       QStringLiteral("Band"), QStringLiteral("Mode")});
    ASSERT_GT(datei, 0);
    auto l = eigenesLabel(QStringLiteral("Funkkarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Funkbetrieb")));
    neuerEintrag(datei, {"DL1ABC", "20.03.2026", "20M", "SSB"});
    QStringList eintraege;
    imEditor(l.get(), 1000, 700, [&](qdlabel::TQvBlatt &, qdlabel::TMaskenEditorqd4 &form) {
        for (const QString &e : form.PlatzhalterListe->eintraege())
            eintraege << qdlabel::TPlatzhalterListe::anzeige(e).trimmed();
    });
    // call and date dropped from the list: the card prints the date whole, on one line
    ASSERT_EQ(entwirfImEditor(l.get(), {1, 2}).size(), 2);
    waehleAus(l.get(), QStringLiteral("Call"), QStringLiteral("DL1"));
    druckeUndHakeAb(l.get(), {});
    if (!ohnePdftotext())
        EXPECT_EQ(pdfWoerter(pdf, QRegularExpression(QStringLiteral("^\\d+[./-]\\d+[./-]\\d+$"))),
                  QStringList{QStringLiteral("20.03.2026")})
            << pdfText(pdf).toStdString();
    for (const char *e : {"Datum (nur Tag)", "Datum (nur Monat)", "Datum (nur Jahr)"})
        EXPECT_TRUE(eintraege.contains(QLatin1String(e)))
            << e << ": " << eintraege.join('|').toStdString();
    // the date stands before the group of further fields
    const qsizetype weitere = eintraege.indexOf(QRegularExpression(QStringLiteral("^weitere.*")));
    const qsizetype datum = eintraege.indexOf(QStringLiteral("Datum"));
    ASSERT_GE(datum, 0) << eintraege.join('|').toStdString();
    EXPECT_TRUE(weitere < 0 || datum < weitere) << eintraege.join('|').toStdString();
}

// A file with no mode or frequency field: opening the selection again looks at the file
// again only after it grew.
TEST_F(EigeneDatenStrasse, TheRolesAFileLacksAreSoughtAgainOnlyAfterTheFileChanged)
{
    installiereDienste();
    // the projects object of a running program, which keeps what was sought
    qdprojects::startProjecte();
    struct Ende
    {
        ~Ende() { qdprojects::stopProjecte(); }
    } ende;
    const int32_t datei = eigeneDatei(QStringLiteral("Funkbetrieb"),
                                      {QStringLiteral("Call"), QStringLiteral("Notiz")});
    ASSERT_GT(datei, 0);
    auto l = eigenesLabel(QStringLiteral("Funkkarte"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Funkbetrieb")));
    auto &finder = qdprojects::eigeneDatenRollenFinden();
    auto programm = finder.set({});
    finder.set(programm);
    int suchen = 0;
    const auto zaehlend = finder.scoped([&](TdbProject &d, TLLogbuch &LL) {
        ++suchen;
        programm(d, LL);
    });
    const auto oeffne = [&] {
        screen = std::make_unique<Tauswahlqso>(nullptr, l.get(), false, nullptr);
        screen.reset();
    };
    oeffne();
    oeffne();
    EXPECT_EQ(suchen, 1);
    neuerEintrag(datei, {"DL1ABC", "20.03.2026"});
    oeffne();
    oeffne();
    EXPECT_EQ(suchen, 2);
    // the date field the record shows is found and kept
    TLLogbuch LL;
    ASSERT_TRUE(l->getLL_(LL));
    EXPECT_EQ(int32_t{LL.DatumNr}, 2); // packed field, by value
}

// The captions a user types for the call, date, mode, band and frequency fields of an own
// data file, in German and English: binding the label finds each field.
TEST_F(EigeneDatenStrasse, TheFieldsOfAnOwnDataFileAreFoundByTheirGermanAndEnglishCaptions)
{
    installiereDienste();
    struct Fall
    {
        QStringList felder;
        int32_t ruf, datum, mode, band, freq;
    };
    const QList<Fall> faelle{
        {{"Rufzeichen", "Datum", "Betriebsart", "Frequenz (MHz)"}, 1, 2, 3, 0, 4},
        {{"Band", "Callsign", "Date", "Betr.art", "Frequency"}, 2, 3, 4, 1, 5},
        {{"Notiz", "QRG", "Mode", "Call", "QSO-Datum"}, 4, 5, 3, 0, 2},
        {{"Frequenz", "Band (m)", "Call-Sign", "Datum", "Betriebsart"}, 3, 4, 5, 2, 1},
        {{"kHz", "Call", "Datum des Besuchs", "Mode"}, 2, 3, 4, 0, 1},
    };
    int n = 0;
    for (const Fall &f : faelle) {
        const QString name = QStringLiteral("Datei%1").arg(++n);
        SCOPED_TRACE(name.toStdString());
        const int32_t datei = eigeneDatei(name, f.felder);
        ASSERT_GT(datei, 0);
        QStringList satz;
        for (const QString &c : f.felder)
            satz << (c.contains(QStringLiteral("Dat")) ? QStringLiteral("07.03.2025")
                                                       : QStringLiteral("x") + c.left(2));
        neuerEintrag(datei, satz);
        auto l = eigenesLabel(QStringLiteral("Karte%1").arg(n));
        ASSERT_TRUE(bindeEigeneDatei(l.get(), name));
        TLLogbuch LL;
        ASSERT_TRUE(l->getLL_(LL));
        EXPECT_EQ((QList<int32_t>{LL.RufZNr, LL.DatumNr, LL.ModeNr, LL.BandNr, LL.FreqNr}),
                  (QList<int32_t>{f.ruf, f.datum, f.mode, f.band, f.freq}));
    }
    // bound to another file, a label takes that file's fields, none of the former file's
    auto l = eigenesLabel(QStringLiteral("Wechsel"));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Datei1")));
    ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Datei2")));
    TLLogbuch LL;
    ASSERT_TRUE(l->getLL_(LL));
    const Fall &zwei = faelle[1];
    EXPECT_EQ((QList<int32_t>{LL.RufZNr, LL.DatumNr, LL.ModeNr, LL.BandNr, LL.FreqNr}),
              (QList<int32_t>{zwei.ruf, zwei.datum, zwei.mode, zwei.band, zwei.freq}));
}

// Two labels on one own data file each keep their own print list; deleting the file names
// both labels first, a new file takes neither its number nor its table, and the labels, still
// bound to the deleted file, show none of the new file's records and say why.
TEST_F(EigeneDatenStrasse, EachOwnDataLabelKeepsItsListAndADeletedFileStaysGone)
{
    installiereDienste();
    const int32_t a = eigeneDatei(QStringLiteral("Besuche"), kFelder);
    ASSERT_GT(a, 0);
    const QList<QStringList> werte = besuche();
    for (int i = 0; i < 3; ++i)
        neuerEintrag(a, werte[i]);
    auto erste = eigenesLabel(QStringLiteral("Erste"));
    ASSERT_TRUE(bindeEigeneDatei(erste.get(), QStringLiteral("Besuche")));
    screen = std::make_unique<Tauswahlqso>(nullptr, erste.get(), false, nullptr);
    screen->resize(1000, 600);
    screen->show();
    {
        ModalAnswer ok(press(QStringLiteral("btnOK")));
        screen->DatenauswahlAusfuehren();
    }
    EXPECT_EQ(screen->anzahlDruckliste(), 3);
    screen.reset();

    auto zweite = eigenesLabel(QStringLiteral("Zweite"));
    ASSERT_TRUE(bindeEigeneDatei(zweite.get(), QStringLiteral("Besuche")));
    EXPECT_EQ(tabelle(zweite.get(), eLbQSO).size(), 0);
    EXPECT_EQ(tabelle(erste.get(), eLbQSO).size(), 3);

    // renamed in the input-form editor, the file stays the labels' file
    {
        TEingabeEditor ed(nullptr);
        ed.NeuModus = false;
        ed.Ladeeingabe(a);
        ed.show();
        ed.eName->setText(QStringLiteral("Besuche Nord"));
        ed.btnOKClick();
        EXPECT_EQ(ed.ModalResult(), 1);
    }
    // the labels as stored
    const auto gespeichert = [](TdbProject *l) {
        auto p = std::make_unique<TdbProject>(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        EXPECT_TRUE(p->FindeGruppeName(l->Gruppe(), l->Name(), 0));
        return p;
    };
    for (TdbProject *l : {erste.get(), zweite.get()}) {
        auto g = gespeichert(l);
        EXPECT_EQ(g->EigeneDatenDateiNr(), a);
        EXPECT_EQ(tabelle(g.get(), eLbLog).size(), 3);
    }
    // the designer's logbook panel names the file, not its table
    {
        auto g = gespeichert(erste.get());
        imEditor(g.get(), 1000, 700, [](qdlabel::TQvBlatt &, qdlabel::TMaskenEditorqd4 &form) {
            EXPECT_EQ(form.lDatei->text(), QStringLiteral("Besuche Nord"));
        });
    }

    // the file list's "Löschen" names both labels before the file goes
    Ablauf ablauf;
    ablauf.schritte = {
        {QStringLiteral("Datendateien"),
         [](TqvForm &f) {
             auto *d = dynamic_cast<TEigDatenLogsForm *>(&f);
             for (int i = 0; i < d->DatList->count(); ++i)
                 if (d->DatList->item(i)->text().startsWith(QLatin1String("Besuche")))
                     d->DatList->setCurrentRow(i);
             d->btnLoeschen->click();
             d->btnAbbruchVx4->click();
         }},
        {QStringLiteral("Frage"), [](TqvForm &f) { klickeKnopf(f, "BitBtnJa"); }}};
    {
        ModalAnswer antwort([&ablauf](TqvForm &f) { ablauf(f); });
        TEigDatenLogsCtrl c;
        c.Init(nullptr, false);
        c.Execute();
    }
    EXPECT_TRUE(ablauf.fehler.isEmpty()) << ablauf.fehler.join(',').toStdString();
    ASSERT_EQ(ablauf.fragen.size(), 1);
    EXPECT_TRUE(ablauf.fragen[0].contains(QStringLiteral("„Erste“")) &&
                ablauf.fragen[0].contains(QStringLiteral("„Zweite“")))
        << ablauf.fragen[0].toStdString();
    EXPECT_TRUE(ablauf.fragen[0].contains(QStringLiteral("zum Druck ausgewählten Einträge")))
        << ablauf.fragen[0].toStdString();
    EXPECT_FALSE(qdlists::eigDatei(a));
    // the first label's queued records went with the file
    EXPECT_EQ(tabelle(erste.get(), eLbQSO).size(), 0);

    const int32_t b = eigeneDatei(QStringLiteral("Gipfel"), kFelder);
    EXPECT_NE(b, a);
    neuerEintrag(b, werte[5]);
    for (TdbProject *label : {erste.get(), zweite.get()}) {
        auto g = gespeichert(label);
        TdbProject *l = g.get();
        EXPECT_EQ(l->EigeneDatenDateiNr(), 0);
        EXPECT_EQ(tabelle(l, eLbLog).size(), 0);
        screen = std::make_unique<Tauswahlqso>(nullptr, l, false, nullptr);
        EXPECT_TRUE(screen->lLinks->text().contains(QStringLiteral("nicht mehr vorhanden")))
            << screen->lLinks->text().toStdString();
        screen.reset();
    }
}

// ---------------------------------------------------------------- every log kind, every entry

namespace {

// One QSO as the sources write it; every kind of log is written from the same three.
struct MatrixQSO
{
    QString call, datum /* dd.mm.yyyy */, zeit /* hh:mm */, band, freq /* MHz */, mode, rsts, rstr,
        name;
    QString ymd() const { return datum.mid(6) + datum.mid(3, 2) + datum.left(2); }
    QString hhmm() const { return zeit.left(2) + zeit.mid(3); }
};

const QList<MatrixQSO> kMatrixQSOs = {
    {"DL1ABC", "07.03.2025", "09:12", "20M", "14.025", "CW", "599", "579", "Hans"},
    {"OK1XYZ", "18.04.2025", "14:05", "40M", "7.010", "SSB", "59", "57", "Petr"},
    {"G4ABC", "02.11.2025", "21:47", "15M", "21.025", "CW", "589", "599", "John"},
};

// A word of a printed PDF page, its top left corner in mm.
struct PdfWort
{
    int seite;
    double x, y;
    QString text;
};

QList<PdfWort> pdfWorte(const QString &pdf)
{
    QList<PdfWort> r;
    static const QRegularExpression seite(QStringLiteral("<page "));
    static const QRegularExpression wort(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    const QStringList seiten = pdfText(pdf, QStringLiteral("-bbox")).split(seite);
    for (int s = 1; s < seiten.size(); ++s)
        for (auto it = wort.globalMatch(seiten[s]); it.hasNext();) {
            const auto m = it.next();
            QString t = m.captured(3);
            t.replace(QLatin1String("&amp;"), QLatin1String("&"));
            r << PdfWort{s, m.captured(1).toDouble() * 25.4 / 72,
                         m.captured(2).toDouble() * 25.4 / 72, t};
        }
    return r;
}

// A placeholder as the designer placed it: its caption, format and place on the card.
struct Gesetzt
{
    QString caption, format;
    int32_t feld = 0;
    double x = 0, y = 0;
};

// The kind of log a source is read as, and what its columns hold beyond the common fields.
struct LogArt
{
    QString name;
    std::function<bool(TdbProject *)> binde;
    // caption -> value of a QSO, for the columns that are no common field
    QHash<QString, std::function<QString(const MatrixQSO &)>> weitere;
    bool mitBuero = true; // the log has a call: the bureau is offered
};

} // namespace

class LogArtenStrasse : public EigeneDatenStrasse
{
protected:
    void SetUp() override
    {
        EigeneDatenStrasse::SetUp();
        // one card above the other on A4, room for every field of a log
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("Marke"));
        t.SetName(QStringLiteral("A4 1x2"));
        t.SetBreite(19);
        t.SetHoehe(13);
        t.SetAnzHoriz(1);
        t.SetAnzVert(2);
        t.SethAbstand(19);
        t.SetvAbstand(13);
        t.SetFormatBlatt(kBlattA4);
        ASSERT_TRUE(t.Add());
        installiereDienste();
    }

    std::unique_ptr<TdbProject> grossesLabel(const QString &name)
    {
        auto l = neuesLabel(oSetups->GetGlobCall(), name);
        l->set_Etikette(EtikKarteSchluessel(QStringLiteral("Marke"), QStringLiteral("A4 1x2")));
        EXPECT_TRUE(l->Change(eDBChangeStd));
        return l;
    }

    bool bindeDatei(TdbProject *l, const QString &name, const QByteArray &inhalt,
                    const QString &art)
    {
        const QString datei = dir.file(name);
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            return false;
        f.close();
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [art](TAssiRec_ &a, bool) { a.ImportFilterName = art; };
        const bool ok = oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, l, {}, false);
        return ok && l->reloadRef(l->getWorkRefNr());
    }

    // Every entry of the designer's placeholder list dropped onto the card, in two columns;
    // of the own-station keys the own call and the QSL manager. Answers the list's entries as
    // shown and the placeholders made.
    QList<Gesetzt> entwirfAlles(TdbProject *l, QStringList &gezeigt)
    {
        QList<Gesetzt> r;
        imEditor(l, 1900, 1400, [&](qdlabel::TQvBlatt &blatt, qdlabel::TMaskenEditorqd4 &form) {
            qdlabel::TPlatzhalterListe *liste = form.PlatzhalterListe;
            const double proMm = blatt.LabelBlatt.Width / 190.0;
            int n = 0;
            for (int zeile = 0; zeile < liste->count(); ++zeile) {
                const QString e = liste->eintraege().value(zeile);
                gezeigt << qdlabel::TPlatzhalterListe::anzeige(e);
                if (qdlabel::TPlatzhalterListe::istUeberschrift(e))
                    continue;
                const QString t = e.trimmed();
                if (t.startsWith(QLatin1String("__Eig")) && t != QLatin1String("__EigCALL__"))
                    continue;
                const QPointF pos(blatt.LabelBlatt.Left + (n % 2 == 0 ? 5 : 100) * proMm,
                                  blatt.LabelBlatt.Top + (4 + (n / 2) * 8) * proMm);
                ++n;
                if (auto *p = lasseFallen(blatt, form, zeile, pos, t))
                    r << Gesetzt{p->Caption, p->phFormatstring, p->phFeldIndex, p->Links().mm(),
                                 p->Oben().mm()};
            }
        });
        return r;
    }

    // All records into the print list through the selection's dialog, printed into the PDF.
    void druckeAlle(TdbProject *l)
    {
        screen = std::make_unique<Tauswahlqso>(nullptr, l, false, nullptr);
        screen->resize(1000, 600);
        screen->show();
        {
            ModalAnswer ok(press(QStringLiteral("btnOK")));
            screen->DatenauswahlAusfuehren();
        }
        EXPECT_EQ(screen->anzahlDruckliste(), kMatrixQSOs.size());
        screen.reset();
        QFile::remove(pdf);
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        druckeUndHakeAb(l, {});
        ASSERT_TRUE(QFile::exists(pdf)) << (meldungen + importMeldungen).join('\n').toStdString();
    }

    // The expected text of a placeholder on the card of q, or a null string for a caption
    // this test does not know.
    static QString soll(const LogArt &art, const Gesetzt &g, const MatrixQSO &q)
    {
        const QString c = g.caption.trimmed();
        if (art.weitere.contains(c))
            return art.weitere.value(c)(q);
        const QString k = c.toUpper();
        if (c == QLatin1String("Datum (nur Tag)"))
            return q.datum.left(2);
        if (c == QLatin1String("Datum (nur Monat)"))
            return q.datum.mid(3, 2);
        if (c == QLatin1String("Datum (nur Jahr)"))
            return q.datum.mid(6);
        if (c == QLatin1String("__EigCALL__"))
            return kEigenesCall;
        const auto &d = qsoDienste();
        if (c == QLatin1String("__Bureau__"))
            return d.QSLBureau ? d.QSLBureau(q.call, QString(), QString()) : QString();
        if (c == QLatin1String("__DIDAridida__"))
            return d.QSLManager ? d.QSLManager(q.call) : QString();
        if (k == QLatin1String("CALL") || k == QLatin1String("RUFZEICHEN"))
            return q.call;
        if (k == QLatin1String("QSO_DATE") || k == QLatin1String("DATUM"))
            return q.datum;
        if (k == QLatin1String("TIME_ON") || k == QLatin1String("ZEIT"))
            return q.zeit;
        if (k == QLatin1String("BAND"))
            return q.band;
        if (k == QLatin1String("FREQ"))
            return q.freq;
        if (k == QLatin1String("MODE"))
            return q.mode;
        if (k == QLatin1String("RST_SENT"))
            return q.rsts;
        if (k == QLatin1String("RST_RCVD"))
            return q.rstr;
        if (k == QLatin1String("NAME"))
            return q.name;
        return QString();
    }

    // The cells of one kind: each placeholder on each card against its QSO's value. Answers
    // the number of cells; the faults are added to fehler.
    int pruefe(const LogArt &art, TdbProject *l, QStringList &fehler)
    {
        QStringList gezeigt;
        const QList<Gesetzt> gesetzt = entwirfAlles(l, gezeigt);
        // the important group holds the call and the date of every log that has them
        const int weitere = int(gezeigt.indexOf(QStringLiteral("weitere")));
        const QStringList wichtig = gezeigt.mid(0, weitere);
        const Gesetzt *eig = nullptr;
        for (const Gesetzt &g : gesetzt) {
            if (g.caption == QLatin1String("__EigCALL__"))
                eig = &g;
            if (g.caption != QLatin1String("__EigCALL__") && !g.caption.startsWith('_') &&
                !g.caption.startsWith(QLatin1String("Datum (nur")) &&
                soll(art, g, kMatrixQSOs[0]).isNull())
                fehler << art.name + QStringLiteral(": unbekannte Spalte ") + g.caption;
        }
        for (const QString &w : {QStringLiteral("call"), QStringLiteral("datum")}) {
            bool drin = false;
            for (const Gesetzt &g : gesetzt) {
                const QString v = soll(art, g, kMatrixQSOs[0]);
                const QString gesucht =
                    w == QLatin1String("call") ? kMatrixQSOs[0].call : kMatrixQSOs[0].datum;
                if (v == gesucht && !g.caption.startsWith('_') &&
                    wichtig.contains(qdlabel::TPlatzhalterListe::anzeige(g.caption)))
                    drin = true;
            }
            if (!drin && (w != QLatin1String("call") || art.mitBuero))
                fehler << art.name + QStringLiteral(": ") + w +
                              QStringLiteral(" nicht unter \"wichtig\": ") +
                              wichtig.join(QLatin1Char('|'));
        }
        const bool buero = gezeigt.contains(QStringLiteral("__Bureau__"));
        if (buero != art.mitBuero)
            fehler << art.name + QStringLiteral(": __Bureau__ ") +
                          (buero ? QStringLiteral("angeboten") : QStringLiteral("fehlt"));
        if (!eig) {
            fehler << art.name + QStringLiteral(": kein __EigCALL__");
            return 0;
        }
        druckeAlle(l);
        if (HasFatalFailure())
            return 0;
        const QList<PdfWort> worte = pdfWorte(pdf);
        int zellen = 0;
        int karten = 0;
        for (const PdfWort &anker : worte) {
            if (anker.text != kEigenesCall)
                continue;
            // one card: its origin from the own call's place
            ++karten;
            const double x0 = anker.x - eig->x, y0 = anker.y - eig->y;
            QHash<int, QStringList> texte;
            QList<std::pair<double, int>> reihe;
            for (const PdfWort &w : worte) {
                if (w.seite != anker.seite || w.y < y0 - 1 || w.y > y0 + 125)
                    continue;
                int beste = -1;
                for (int i = 0; i < gesetzt.size(); ++i) {
                    const Gesetzt &g = gesetzt[i];
                    const double dx = w.x - (x0 + g.x), dy = w.y - (y0 + g.y);
                    if (dx > -1 && dx < 90 && dy > -1.5 && dy < 7)
                        beste = i;
                }
                if (beste >= 0)
                    texte[beste] << w.text;
            }
            // the card's QSO by its call
            const MatrixQSO *q = nullptr;
            for (int i = 0; i < gesetzt.size() && !q; ++i)
                for (const MatrixQSO &m : kMatrixQSOs)
                    if (soll(art, gesetzt[i], m) == m.call && !gesetzt[i].caption.startsWith('_') &&
                        texte.value(i).join(' ') == m.call)
                        q = &m;
            if (!q) {
                fehler << art.name + QStringLiteral(": Karte ohne erkennbares Rufzeichen");
                continue;
            }
            for (int i = 0; i < gesetzt.size(); ++i) {
                const QString s = soll(art, gesetzt[i], *q);
                if (s.isNull())
                    continue;
                ++zellen;
                const QString ist = texte.value(i).join(' ');
                if (ist != s)
                    fehler << art.name + QStringLiteral(": ") + q->call + QStringLiteral(" ") +
                                  gesetzt[i].caption + QStringLiteral(" druckt \"") + ist +
                                  QStringLiteral("\" statt \"") + s + QStringLiteral("\"");
            }
        }
        if (karten != kMatrixQSOs.size())
            fehler << art.name + QStringLiteral(": %1 Karten").arg(karten);
        // the printed log holds each QSO's call and date
        QStringList gedrucktSoll;
        for (const MatrixQSO &m : kMatrixQSOs)
            gedrucktSoll << m.call + QLatin1Char(' ') +
                                QString::number(oDates().DateStringToDate(
                                    m.datum, QStringLiteral("dd.mm.yyyy")));
        QStringList gedrucktIst;
        {
            TdbGedruckt t(eGedruckt, eTreiberSQLite);
            for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
                gedrucktIst << t.Call().trimmed() + QLatin1Char(' ') +
                                   QString::number(t.QSODatum());
            for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Erste(1, eDBLimitAll))
                if (!t.Loesche())
                    break;
        }
        if (sortiert(gedrucktIst) != sortiert(gedrucktSoll))
            fehler << art.name + QStringLiteral(": gedruckt ") + sortiert(gedrucktIst).join('|');
        return zellen;
    }
};

// The columns of a contest log beyond the common fields, as its reader fills them: the band
// as the file names it, the frequency of an STF or EDI log from its band, the exchanges.
QHash<QString, std::function<QString(const MatrixQSO &)>> kontestSpalten(const QString &art)
{
    QHash<QString, std::function<QString(const MatrixQSO &)>> r;
    const bool edi = art == QLatin1String("EDI");
    r[QStringLiteral("BAND")] = [edi](const MatrixQSO &q) {
        return edi ? QStringLiteral("2m") : q.band.toLower();
    };
    if (art != QLatin1String("CABRILLO"))
        r[QStringLiteral("FREQ")] = [edi](const MatrixQSO &q) {
            return edi ? QStringLiteral("144") : q.freq.section(QLatin1Char('.'), 0, 0);
        };
    if (art != QLatin1String("STF")) {
        r[QStringLiteral("SENTall")] = [](const MatrixQSO &q) { return q.rsts + " 001"; };
        r[QStringLiteral("RCVD2")] = [](const MatrixQSO &) { return QStringLiteral("017"); };
        r[QStringLiteral("RCVDall")] = [](const MatrixQSO &q) { return q.rstr + " 017"; };
    }
    if (edi)
        r[QStringLiteral("GRIDSQUARE")] = [](const MatrixQSO &) {
            return QStringLiteral("JO31AB");
        };
    return r;
}

// A DBF file of the QSOs: FREQ, CALL, DATUM (type D), ZEIT, BAND, MODE, NAME.
QByteArray matrixDbf()
{
    struct Sp
    {
        const char *name;
        char typ;
        uint8_t breite;
    };
    const Sp spalten[] = {{"FREQ", 'C', 8}, {"CALL", 'C', 10}, {"DATUM", 'D', 8}, {"ZEIT", 'C', 4},
                          {"BAND", 'C', 4}, {"MODE", 'C', 4},  {"NAME", 'C', 10}};
    const int n = int(std::size(spalten));
    uint16_t satz = 1;
    for (const Sp &s : spalten)
        satz += s.breite;
    QByteArray d(32, '\0');
    d[0] = 3;
    const int32_t anzahl = int32_t(kMatrixQSOs.size());
    const uint16_t kopf = uint16_t(32 + 32 * n + 1);
    std::memcpy(d.data() + 4, &anzahl, 4);
    std::memcpy(d.data() + 8, &kopf, 2);
    std::memcpy(d.data() + 10, &satz, 2);
    for (const Sp &s : spalten) {
        QByteArray f(32, '\0');
        std::memcpy(f.data(), s.name, std::strlen(s.name));
        f[11] = s.typ;
        f[16] = char(s.breite);
        d += f;
    }
    d += '\r';
    for (const MatrixQSO &q : kMatrixQSOs) {
        const QStringList w{q.freq, q.call, q.ymd(), q.hhmm(), q.band, q.mode, q.name};
        QByteArray r(" ");
        for (int i = 0; i < n; ++i)
            r += w[i].toLatin1().leftJustified(spalten[i].breite, ' ', true);
        d += r;
    }
    return d + '\x1a';
}

// Every kind of log a label can be bound to, read by its own reader, with every entry of the
// designer's placeholder list placed as the designer places it and printed into a PDF file:
// each card shows its QSO's value of each field in the label's form, the date parts the QSO's
// date, the important group holds the log's call and date, the bureau is offered only where
// the log has a call, and the printed log holds each QSO's call and date.
TEST_F(LogArtenStrasse, EveryLogKindPrintsEveryPlaceholderEntryAsItsSourceHoldsIt)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    QList<LogArt> arten;
    arten << LogArt{
        QStringLiteral("ADIF"),
        [this](TdbProject *l) {
            QByteArray a = "Matrix <ADIF_VER:5>3.1.4\n<EOH>\n";
            for (const MatrixQSO &q : kMatrixQSOs) {
                const QStringList t{"FREQ", "CALL",     "QSO_DATE", "TIME_ON", "BAND",
                                    "MODE", "RST_SENT", "RST_RCVD", "NAME"};
                const QStringList w{q.freq, q.call, q.ymd(), q.hhmm(), q.band,
                                    q.mode, q.rsts, q.rstr,  q.name};
                for (int i = 0; i < t.size(); ++i)
                    a += '<' + t[i].toLatin1() + ':' + QByteArray::number(w[i].size()) + '>' +
                         w[i].toLatin1() + ' ';
                a += "<EOR>\n";
            }
            return bindeDatei(l, QStringLiteral("matrix.adi"), a, QStringLiteral("ADIF"));
        },
        // columns the import adds: the file has no values for them
        {{QStringLiteral("DXCC"), [](const MatrixQSO &) { return QString(""); }},
         {QStringLiteral("GRIDSQUARE"), [](const MatrixQSO &) { return QString(""); }}}};
    for (const char *art : {"CABRILLO", "STF", "EDI"}) {
        const QString a = QString::fromLatin1(art);
        arten << LogArt{
            a,
            [this, a](TdbProject *l) {
                QByteArray d;
                QString endung;
                if (a == QLatin1String("CABRILLO")) {
                    d = "START-OF-LOG: 3.0\n";
                    for (const MatrixQSO &q : kMatrixQSOs)
                        d +=
                            QStringLiteral("QSO: %1 %2 %3 %4 DL9QDX %5 001 %6 %7 017\n")
                                .arg(QString::number(q.freq.toDouble() * 1000),
                                     q.mode == QLatin1String("SSB") ? QStringLiteral("PH") : q.mode,
                                     q.datum.mid(6) + '-' + q.datum.mid(3, 2) + '-' +
                                         q.datum.left(2),
                                     q.hhmm(), q.rsts, q.call, q.rstr)
                                .toLatin1();
                    d += "END-OF-LOG:\n";
                    endung = QStringLiteral("cbr");
                } else if (a == QLatin1String("STF")) {
                    d = "STF1\nQSOORDER CALL DATE TIME BAND MODE RRST SRST\nQSOLIST\n";
                    for (const MatrixQSO &q : kMatrixQSOs)
                        d += QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                                 .arg(q.call, q.ymd(), q.hhmm(), q.band, q.mode, q.rstr, q.rsts)
                                 .toLatin1();
                    d += "ENDQSOLIST\n";
                    endung = QStringLiteral("stf");
                } else {
                    d = "[REG1TEST;1]\nPBand=144 MHz\n[QSORecords;3]\n";
                    for (const MatrixQSO &q : kMatrixQSOs)
                        d += QStringLiteral("%1;%2;%3;%4;%5;001;%6;017;;JO31AB;350;;N;;\n")
                                 .arg(q.ymd().mid(2), q.hhmm(), q.call,
                                      q.mode == QLatin1String("SSB") ? QStringLiteral("1")
                                                                     : QStringLiteral("2"),
                                      q.rsts, q.rstr)
                                 .toLatin1();
                    d += "[END;Test]\n";
                    endung = QStringLiteral("edi");
                }
                return bindeDatei(l, QStringLiteral("matrix.") + endung, d, a);
            },
            kontestSpalten(a)};
    }
    arten << LogArt{QStringLiteral("dBase"),
                    [this](TdbProject *l) {
                        // the user's answer in the field assignment of the dBase file
                        importDienste().FeldZuordnung = [](uint8_t, const TdbProject *,
                                                           TdbImporteinstellung &def) {
                            TImporteinstellung d = def.getRecImporteinstellung();
                            d.assiFreqNr = 1;
                            d.assiRufZNr = 2;
                            d.assiDatumNr = 3;
                            d.assiUTCNr = 4;
                            d.assiBandNr = 5;
                            d.assiModeNr = 6;
                            d.assiNameNr = 7;
                            def.setRecImporteinstellung(d);
                            return true;
                        };
                        return bindeDatei(l, QStringLiteral("matrix.dbf"), matrixDbf(), QString());
                    },
                    {}};
    arten << LogArt{QStringLiteral("Text"),
                    [this](TdbProject *l) {
                        QByteArray csv;
                        for (const MatrixQSO &q : kMatrixQSOs)
                            csv += (q.call + ';' + q.datum + ';' + q.zeit + ';' + q.band + ';' +
                                    q.mode + QStringLiteral("\r\n"))
                                       .toLatin1();
                        return bindeText(l, QStringLiteral("matrix.csv"), csv);
                    },
                    // the wizard names the columns it was not given a name for
                    {{QStringLiteral("Feld02"), [](const MatrixQSO &q) { return q.datum; }},
                     {QStringLiteral("Feld03"), [](const MatrixQSO &q) { return q.zeit; }},
                     {QStringLiteral("Feld04"), [](const MatrixQSO &q) { return q.band; }},
                     {QStringLiteral("Feld05"), [](const MatrixQSO &q) { return q.mode; }}}};
    arten << LogArt{QStringLiteral("Eigene Daten"),
                    [this](TdbProject *l) {
                        // the call neither first nor second, the date third
                        const QStringList felder{QStringLiteral("Band"), QStringLiteral("Name"),
                                                 QStringLiteral("Datum"),
                                                 QStringLiteral("Rufzeichen")};
                        const int32_t datei = eigeneDatei(QStringLiteral("Matrix"), felder);
                        if (datei <= 0)
                            return false;
                        for (const MatrixQSO &q : kMatrixQSOs)
                            neuerEintrag(datei, {q.band, q.name, q.datum, q.call});
                        return bindeEigeneDatei(l, QStringLiteral("Matrix"));
                    },
                    {}};

    QStringList fehler;
    int zellen = 0;
    for (const LogArt &art : arten) {
        SCOPED_TRACE(art.name.toStdString());
        auto l = grossesLabel(QStringLiteral("Matrix ") + art.name);
        ASSERT_TRUE(art.binde(l.get())) << (meldungen + importMeldungen).join('\n').toStdString();
        zellen += pruefe(art, l.get(), fehler);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::cout << "[ Matrix ] " << zellen << " Zellen, " << fehler.size() << " Fehler\n";
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join('\n').toStdString();
    EXPECT_GT(zellen, 0);
}

// Stored labels and mails follow the fields of the log they are bound to: a picture stored
// from an earlier placement that is the column's own reading form prints in the label's form, a
// generated date picture on a column holding no dates cuts nothing, the mail's placeholder list
// names the field its macro reads, and an own data file's print list knows its records by
// their call and date fields.
TEST_F(LogArtenStrasse, StoredPicturesMailNamesAndOwnDataIdentitiesFollowTheLogsFields)
{
    const auto text = [](TdbProject *l, int32_t index, const QString &bild) {
        TdbQSO q(l, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        EXPECT_TRUE(q.Erste(1, eDBLimitAll));
        bool datum = false;
        int32_t tag = 0;
        return q.Logbuch_GetQSOStr(index, bild, datum, tag).trimmed();
    };
    {
        SCOPED_TRACE("Cabrillo");
        auto l = grossesLabel(QStringLiteral("Alt Cabrillo"));
        const MatrixQSO &q = kMatrixQSOs[0];
        const QByteArray d = "START-OF-LOG: 3.0\nQSO: 14025 CW " +
                             (q.datum.mid(6) + '-' + q.datum.mid(3, 2) + '-' + q.datum.left(2))
                                 .toLatin1() +
                             " 0912 DL9QDX 599 001 DL1ABC 579 017\nEND-OF-LOG:\n";
        ASSERT_TRUE(bindeDatei(l.get(), QStringLiteral("alt.cbr"), d, QStringLiteral("CABRILLO")));
        TLLogbuch LL{};
        ASSERT_TRUE(l->getLL_(LL));
        const int datum = qdprojects::datumsSpalte(LL);
        int zeit = 0;
        for (int k = 1; k <= qdprojects::kDBBlockSpalten && zeit == 0; ++k)
            if (qdprojects::spaltenForm(LL, k).zeit || LL.DBBlock[k - 1].typ == 'T')
                zeit = k;
        ASSERT_GT(datum, 0);
        ASSERT_GT(zeit, 0);
        // the pictures an earlier version stored with the file's reading form
        EXPECT_EQ(text(l.get(), datum, QStringLiteral("yyyy-mm-dd")), q.datum);
        EXPECT_EQ(text(l.get(), zeit, QStringLiteral("hhmm")), q.zeit);
        // a picture the user typed still applies
        EXPECT_EQ(text(l.get(), datum, QStringLiteral("yyyy")), q.datum.mid(6));
    }
    {
        SCOPED_TRACE("ADIF");
        auto l = grossesLabel(QStringLiteral("Alt ADIF"));
        const QString lang = QStringLiteral("tnx qso k063 corrected later");
        ASSERT_TRUE(bindeDatei(l.get(), QStringLiteral("alt.adi"),
                               adifMitBemerkung({{QStringLiteral("DL/OE3XYZ/P"), lang}}),
                               QStringLiteral("ADIF")));
        const int32_t bemerkung = spalteNamens(l.get(), QStringLiteral("COMMENT"));
        ASSERT_GT(bemerkung, 0);
        // a date picture placed when the column held dates
        EXPECT_EQ(text(l.get(), bemerkung, QStringLiteral("dd.mm.yyyy")), lang);
        // the mail's list: each entry the log's field its macro reads
        QStringList ts;
        oLabelFkt->ErstelleListeEMailPlatzhalter(ts, l.get());
        ASSERT_EQ(ts.size(), 52);
        EXPECT_EQ(ts[0].trimmed(), QStringLiteral("QSO_DATE"));
        EXPECT_EQ(ts[1].trimmed(), QStringLiteral("CALL"));
        TdbQSO log(l.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(log.Erste(1, eDBLimitAll));
        EXPECT_EQ(log.LbGet(2).trimmed(), QStringLiteral("DL/OE3XYZ/P"));
    }
    {
        SCOPED_TRACE("Eigene Daten");
        // band and name first: two records that share them are still two QSOs
        const int32_t datei = eigeneDatei(
            QStringLiteral("Zwilling"), {QStringLiteral("Band"), QStringLiteral("Name"),
                                         QStringLiteral("Datum"), QStringLiteral("Rufzeichen")});
        ASSERT_GT(datei, 0);
        neuerEintrag(datei, {QStringLiteral("20M"), QStringLiteral("Hans"),
                             QStringLiteral("07.03.2025"), QStringLiteral("DL1ABC")});
        neuerEintrag(datei, {QStringLiteral("20M"), QStringLiteral("Hans"),
                             QStringLiteral("18.04.2025"), QStringLiteral("OK1XYZ")});
        auto l = grossesLabel(QStringLiteral("Zwilling"));
        ASSERT_TRUE(bindeEigeneDatei(l.get(), QStringLiteral("Zwilling")));
        QStringList ids;
        TdbQSO log(l.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
            ids << qdprint::QSOIdentitaet(log);
        ASSERT_EQ(ids.size(), 2);
        EXPECT_TRUE(ids.join('|').contains(QStringLiteral("DL1ABC|07.03.2025")))
            << ids.join(' ').toStdString();
        EXPECT_TRUE(ids.join('|').contains(QStringLiteral("OK1XYZ|18.04.2025")))
            << ids.join(' ').toStdString();
    }
}

} // namespace labelstrasse_test
