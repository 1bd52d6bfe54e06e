// The QSO selection screen over a label bound to an ADIF log: what the two grids show, where the
// lists, headings and buttons sit, which move buttons are enabled, and that texts fit.
#include "print/AuswahlQSOListensetupFormVX4.h"
#include "print/AuswahlQSOOptionenFkt.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/auswahlqso.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"

#include "browse/qvBrow.h"
#include "data/dbSelect.h"
#include "import/LogEinlesenFkt.h"
#include "import/importfixture.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <algorithm>

namespace auswahlqso_ansicht_test {

using namespace qdtest;

namespace {

struct LogQSO
{
    QByteArray call, datum, zeit, band, mode;
};

// 30 QSOs in neither call, date nor time order; DL1ABC and G4XYZ on several dates.
QByteArray adifLog(QList<LogQSO> &qsos)
{
    static const char *calls[] = {"OK1XYZ", "DL1ABC", "CT1ABC", "G4XYZ",  "F5AAA", "DL1ABC",
                                  "SM5QQ",  "G4XYZ",  "EA3ZZ",  "DL1ABC", "ON4BB", "PA0CC"};
    static const char *baender[] = {"20M", "40M", "80M", "15M"};
    static const char *modi[] = {"SSB", "CW", "FT8"};
    QByteArray r = "Test log <ADIF_VER:5>3.1.4 <EOH>\n";
    for (int i = 0; i < 30; ++i) {
        const int j = (i * 7) % 30;
        const LogQSO q{calls[i % 12],
                       "2020" + QByteArray::number(1 + j % 9).rightJustified(2, '0') +
                           QByteArray::number(1 + (j * 5) % 28).rightJustified(2, '0'),
                       QByteArray::number((j * 13) % 24).rightJustified(2, '0') +
                           QByteArray::number((j * 17) % 60).rightJustified(2, '0'),
                       baender[i % 4], modi[i % 3]};
        qsos << q;
        auto feld = [&](const char *tag, const QByteArray &v) {
            r += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v;
        };
        feld("CALL", q.call);
        feld("QSO_DATE", q.datum);
        feld("TIME_ON", q.zeit);
        feld("BAND", q.band);
        feld("MODE", q.mode);
        feld("RST_SENT", "59");
        static const char *freqs[] = {"14.011", "7.0305", "3.5731", "21.2905"};
        feld("FREQ", freqs[i % 4]);
        r += "<EOR>\n";
    }
    return r;
}

// The texts of a grid: the header and every filled row.
struct GridInhalt
{
    QStringList kopf;
    QList<QStringList> zeilen;
};

QAbstractItemView *gridVon(TqvBrow *b)
{
    for (QAbstractItemView *v : b->findChildren<QAbstractItemView *>())
        if (v->isVisible() && v->model() && v->model()->columnCount() > 1)
            return v;
    return nullptr;
}

// The mouse events of the given kinds on grid row r (near its second cell's top left), in
// order, as the window system sends them for a click or a double click.
void mausAufZeile(QAbstractItemView *v, int r, std::initializer_list<QEvent::Type> typen,
                  Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *vp = v->viewport();
    const QRect z = v->visualRect(v->model()->index(r, 1));
    const QPoint p(z.left() + 3, z.top() + 3);
    for (QEvent::Type typ : typen) {
        QMouseEvent e(typ, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                      typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mod);
        QApplication::sendEvent(vp, &e);
    }
    QApplication::processEvents();
}

GridInhalt inhalt(TqvBrow *b)
{
    GridInhalt g;
    QAbstractItemView *v = gridVon(b);
    if (!v)
        return g;
    QAbstractItemModel *m = v->model();
    for (int c = 0; c < m->columnCount(); ++c)
        g.kopf << m->headerData(c, Qt::Horizontal).toString().trimmed();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList z;
        bool leer = true;
        for (int c = 0; c < m->columnCount(); ++c) {
            z << m->data(m->index(r, c)).toString().trimmed();
            leer = leer && z.last().isEmpty();
        }
        if (!leer)
            g.zeilen << z;
    }
    return g;
}

class AuswahlAnsicht : public ImportTest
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
        const QString datei = schreibe(QStringLiteral("log.adi"), adifLog(qsos));
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
        ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    }
    void TearDown() override
    {
        screen.reset();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        ImportTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }

    Tauswahlqso &oeffne(QSize groesse)
    {
        screen = std::make_unique<Tauswahlqso>(nullptr, label.get(), false, nullptr);
        screen->resize(groesse);
        screen->show();
        screen->DoOnFormshow();
        QApplication::processEvents();
        return *screen;
    }

    // Moves logbook QSO i of the file (counted from 0) into the print list.
    void nimm(Tauswahlqso &s, int i)
    {
        TdbQSO t(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        int n = 0;
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true), ++n)
            if (n == i) {
                ASSERT_TRUE(s.dbQSOL->reloadRef(t.getWorkRefNr()));
                s.btnLinksRechtsClick(nullptr);
                return;
            }
        FAIL() << "no QSO " << i;
    }

    QList<LogQSO> qsos;
    std::unique_ptr<Tauswahlqso> screen;
};

// The column of a grid headed by the name; -1 when none is.
int spalteVon(const GridInhalt &g, const QString &name)
{
    return int(g.kopf.indexOf(name));
}

// Every pair of call and shown time of a grid, sorted.
QStringList rufUndZeit(const GridInhalt &g)
{
    QStringList r;
    const int c = spalteVon(g, QStringLiteral("CALL"));
    const int t = spalteVon(g, QStringLiteral("TIME_ON"));
    if (c < 0 || t < 0)
        return r;
    for (const QStringList &z : g.zeilen)
        r << z[c] + QLatin1Char(' ') + z[t];
    r.sort();
    return r;
}

QString zeitText(const QByteArray &hhmm)
{
    return QString::fromLatin1(hhmm.left(2) + ':' + hhmm.mid(2, 2));
}

// Texts that do not fit their widget, as "name: text".
QStringList abgeschnitten(QWidget *wurzel)
{
    QStringList r;
    for (TqvBitBtn *b : wurzel->findChildren<TqvBitBtn *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        const QStringList zeilen = t.split(QLatin1Char('|'));
        int breite = 0;
        for (const QString &z : zeilen)
            breite = std::max(breite, b->fontMetrics().horizontalAdvance(z));
        if (breite + 8 > b->width() ||
            int(zeilen.size()) * b->fontMetrics().lineSpacing() + 4 > b->height())
            r << b->objectName() + QStringLiteral(": ") + b->text();
    }
    for (QLabel *l : wurzel->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap())
            continue;
        if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            r << l->objectName() + QStringLiteral(": ") + l->text();
    }
    return r;
}

// Pairs of visible children of bar that overlap, and children reaching out of bar.
QStringList ueberlappend(QWidget *leiste)
{
    QList<QWidget *> kinder;
    for (QWidget *w : leiste->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            kinder << w;
    QStringList r;
    for (qsizetype i = 0; i < kinder.size(); ++i) {
        const QRect a = kinder[i]->geometry();
        if (!leiste->rect().contains(a))
            r << kinder[i]->objectName() + QStringLiteral(" outside");
        for (qsizetype j = i + 1; j < kinder.size(); ++j)
            if (a.intersects(kinder[j]->geometry()))
                r << kinder[i]->objectName() + QStringLiteral("/") + kinder[j]->objectName();
    }
    return r;
}

// The rectangle of w in the coordinates of the window.
QRect imFenster(QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

TEST_F(AuswahlAnsicht, BothGridsShowTheLoggedTimeUnderTheWholeColumnName)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    // Print list in another order than the log: the fourth QSO first, then the first.
    nimm(s, 3);
    nimm(s, 0);
    QApplication::processEvents();

    QStringList erwartetLinks;
    for (const LogQSO &q : qsos)
        erwartetLinks << QString::fromLatin1(q.call) + QLatin1Char(' ') + zeitText(q.zeit);
    erwartetLinks.sort();
    QStringList erwartetRechts;
    for (int i : {3, 0})
        erwartetRechts << QString::fromLatin1(qsos[i].call) + QLatin1Char(' ') +
                              zeitText(qsos[i].zeit);
    erwartetRechts.sort();
    // Times such as 00:48 and 09:57 are in the log: the check sees more than midnight.
    ASSERT_GT(QSet<QString>(erwartetLinks.begin(), erwartetLinks.end()).size(), 20);

    const GridInhalt links = inhalt(s.BrowLinks);
    const GridInhalt rechts = inhalt(s.BrowRechts);
    EXPECT_GE(spalteVon(links, QStringLiteral("TIME_ON")), 0) << links.kopf.join('|').toStdString();
    EXPECT_GE(spalteVon(rechts, QStringLiteral("RST_SENT")), 0)
        << rechts.kopf.join('|').toStdString();
    EXPECT_EQ(rufUndZeit(links), erwartetLinks);
    EXPECT_EQ(rufUndZeit(rechts), erwartetRechts);
}

TEST_F(AuswahlAnsicht, BothGridsShowLoggedDatesInDayMonthYearOrder)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 4);
    nimm(s, 1);
    QApplication::processEvents();
    // Call and shown date of each row, against the file's yyyymmdd written as dd.mm.yyyy.
    auto rufUndDatum = [](const GridInhalt &g) {
        QStringList r;
        const int c = spalteVon(g, QStringLiteral("CALL"));
        const int d = spalteVon(g, QStringLiteral("QSO_DATE"));
        EXPECT_GE(c, 0);
        EXPECT_GE(d, 0) << g.kopf.join('|').toStdString();
        if (c < 0 || d < 0)
            return r;
        for (const QStringList &z : g.zeilen)
            r << z[c] + QLatin1Char(' ') + z[d];
        r.sort();
        return r;
    };
    auto text = [this](int i) {
        const QByteArray &d = qsos[i].datum;
        return QString::fromLatin1(qsos[i].call + ' ' + d.mid(6, 2) + '.' + d.mid(4, 2) + '.' +
                                   d.left(4));
    };
    QStringList links, rechts;
    for (int i = 0; i < qsos.size(); ++i)
        links << text(i);
    rechts << text(4) << text(1);
    links.sort();
    rechts.sort();
    EXPECT_EQ(rufUndDatum(inhalt(s.BrowLinks)), links);
    EXPECT_EQ(rufUndDatum(inhalt(s.BrowRechts)), rechts);
}

TEST_F(AuswahlAnsicht, ListsSitUnderTheirHeadingsWithTheMoveButtonsBetweenThem)
{
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 768)}) {
        SCOPED_TRACE(groesse.width());
        Tauswahlqso &s = oeffne(groesse);
        nimm(s, 5);
        QApplication::processEvents();
        const QRect kopfL = imFenster(s.lLinks), kopfR = imFenster(s.lRechts);
        const QRect links = imFenster(s.BrowLinks), rechts = imFenster(s.BrowRechts);
        // The headings stand right on top of their lists, and the lists start near the top.
        EXPECT_LE(links.top() - kopfL.bottom(), 8);
        EXPECT_LE(rechts.top() - kopfR.bottom(), 8);
        EXPECT_LT(links.top(), groesse.height() / 10);
        EXPECT_GT(links.height(), groesse.height() * 2 / 3);
        // Without stored widths both lists get half the room.
        EXPECT_LE(std::abs(imFenster(s.PanelLinks).width() - imFenster(s.PanelRechts).width()), 4);
        // Side by side: the three buttons between the lists, one above the other.
        for (QWidget *b :
             {static_cast<QWidget *>(s.btnLinksRechts), static_cast<QWidget *>(s.btnWechseln),
              static_cast<QWidget *>(s.btnRechtsEntfernen)}) {
            const QRect r = imFenster(b);
            EXPECT_GE(r.left(), links.right()) << b->objectName().toStdString();
            EXPECT_LE(r.right(), rechts.left()) << b->objectName().toStdString();
        }
        EXPECT_LT(imFenster(s.btnLinksRechts).top(), imFenster(s.btnRechtsEntfernen).top());
        EXPECT_EQ(abgeschnitten(&s), QStringList());
        // The window keeps the screen's size, and the widgets of the bottom bar neither
        // overlap nor stick out of it.
        EXPECT_LE(s.width(), groesse.width());
        EXPECT_EQ(ueberlappend(s.panelunten), QStringList());
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            s.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                          QStringLiteral("/auswahlqso_%1.png").arg(groesse.width()));

        // Stacked: the buttons in a row between the upper and the lower list.
        s.btnWechseln->click();
        QApplication::processEvents();
        const QRect oben = imFenster(s.BrowLinks), unten = imFenster(s.BrowRechts);
        for (QWidget *b : {static_cast<QWidget *>(s.btnLinksRechts),
                           static_cast<QWidget *>(s.btnRechtsEntfernen)}) {
            const QRect r = imFenster(b);
            EXPECT_GE(r.top(), oben.bottom()) << b->objectName().toStdString();
            EXPECT_LE(r.bottom(), imFenster(s.lRechts).top()) << b->objectName().toStdString();
        }
        EXPECT_LT(oben.bottom(), unten.top());
        EXPECT_EQ(imFenster(s.btnLinksRechts).top(), imFenster(s.btnRechtsEntfernen).top());
        s.btnWechseln->click();
        screen.reset();
    }
}

// The sort boxes under both lists name the sort in use, also where the footer has no room for
// their label, and after another sort is chosen there.
TEST_F(AuswahlAnsicht, SortBoxesShowTheChosenSortOnEveryScreen)
{
    for (const QSize groesse : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(groesse.width());
        Tauswahlqso &s = oeffne(groesse);
        nimm(s, 2);
        QApplication::processEvents();
        for (TqvBrow *b : {s.BrowLinks, s.BrowRechts}) {
            SCOPED_TRACE(b->objectName().toStdString());
            QComboBox *c = b->comboboxSortList;
            ASSERT_TRUE(c->isVisible());
            ASSERT_GE(c->count(), 2);
            ASSERT_GE(c->currentIndex(), 0);
            EXPECT_EQ(c->currentText(), c->itemText(c->currentIndex()));
            // Another sort chosen the way the user does it.
            const int andere = (c->currentIndex() + 1) % c->count();
            c->setCurrentIndex(andere);
            emit c->activated(andere);
            QApplication::processEvents();
            b->resize(b->width() - 1, b->height());
            QApplication::processEvents();
            EXPECT_EQ(c->currentIndex(), andere);
            EXPECT_EQ(c->currentText(), c->itemText(andere));
            EXPECT_NE(c->currentText(), QStringLiteral("Sortierung"));
        }
        screen.reset();
    }
}

TEST_F(AuswahlAnsicht, MoveButtonsFollowWhatTheListsHoldNotTheFocus)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    s.btnOK->setFocus();
    QApplication::processEvents();
    // A logbook to take from, nothing to remove yet.
    EXPECT_TRUE(s.btnLinksRechts->isEnabled());
    EXPECT_FALSE(s.btnRechtsEntfernen->isEnabled());
    s.btnLinksRechts->click();
    EXPECT_EQ(s.anzahlDruckliste(), 1);
    EXPECT_TRUE(s.btnRechtsEntfernen->isEnabled());

    // A criteria run without conditions takes the rest of the log: the QSO moved before
    // stays in the list once.
    const int vorher = s.anzahlDruckliste();
    {
        ModalAnswer ok(press(QStringLiteral("btnOK")));
        s.DatenauswahlAusfuehren();
        EXPECT_EQ(ok.calls, 1);
    }
    const int nachher = s.anzahlDruckliste();
    ASSERT_EQ(nachher, vorher + int(qsos.size()) - 1);
    ASSERT_EQ(s.lAnzahlRechts->text(), QString::number(nachher));

    // The first "<" after the run removes one entry, and so does the next.
    ASSERT_TRUE(s.btnRechtsEntfernen->isEnabled());
    s.btnRechtsEntfernen->click();
    EXPECT_EQ(s.anzahlDruckliste(), nachher - 1);
    s.btnRechtsEntfernen->click();
    EXPECT_EQ(s.anzahlDruckliste(), nachher - 2);
    EXPECT_EQ(s.lAnzahlRechts->text(), QString::number(nachher - 2));

    {
        ModalAnswer ja(press(QStringLiteral("BitBtnJa")));
        s.btnRechtsLeeren->click();
    }
    EXPECT_EQ(s.anzahlDruckliste(), 0);
    EXPECT_FALSE(s.btnRechtsEntfernen->isEnabled());
    EXPECT_TRUE(s.btnLinksRechts->isEnabled());
}

// Rows marked by Ctrl-click and by "alle auswählen" are painted in the mark colour.
TEST_F(AuswahlAnsicht, MarkedLogbookRowsArePaintedMarked)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    QAbstractItemView *v = gridVon(s.BrowLinks);
    ASSERT_NE(v, nullptr);
    QWidget *vp = v->viewport();
    const auto klick = [&](int r) {
        mausAufZeile(v, r, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease},
                     Qt::ControlModifier);
    };
    // The background of grid row r at the right end of its widest cell, away from any text.
    const auto grund = [&](int r) {
        int breit = 1;
        for (int c = 1; c < v->model()->columnCount(); ++c)
            if (v->visualRect(v->model()->index(r, c)).width() >
                v->visualRect(v->model()->index(r, breit)).width())
                breit = c;
        const QRect z = v->visualRect(v->model()->index(r, breit));
        return vp->grab().toImage().pixelColor(z.right() - 3, z.center().y());
    };
    // Rows 2, 6 and 4 marked, the last click leaves row 4 current.
    for (int r : {2, 6, 4})
        klick(r);
    ASSERT_EQ(s.lMarkiert->text(), QStringLiteral("3"));
    const QColor unmarkiertGerade = grund(8), unmarkiertUngerade = grund(7);
    for (int r : {2, 6})
        EXPECT_TRUE(grund(r) != unmarkiertGerade && grund(r) != unmarkiertUngerade)
            << "row " << r << " painted " << grund(r).name().toStdString();
    EXPECT_EQ(grund(3), unmarkiertUngerade);
    EXPECT_EQ(grund(5), unmarkiertUngerade);

    s.btnAlleAuswaehlen->click();
    QApplication::processEvents();
    ASSERT_EQ(s.lMarkiert->text(), QString::number(qsos.size()));
    for (int r : {3, 7, 8})
        EXPECT_EQ(grund(r), grund(2)) << "row " << r;

    s.btnAuswahlAufheben->click();
    QApplication::processEvents();
    EXPECT_EQ(grund(2), unmarkiertGerade);
    EXPECT_EQ(grund(7), unmarkiertUngerade);
}

// A double click on a logbook row toggles its mark, as the Insert key does.
TEST_F(AuswahlAnsicht, DoubleClickOnALogbookRowTogglesItsMark)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    QAbstractItemView *v = gridVon(s.BrowLinks);
    ASSERT_NE(v, nullptr);
    // The events a double click brings, in Qt's order.
    const auto doppelklick = [&](int r) {
        mausAufZeile(v, r, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    };
    doppelklick(3);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("1"));
    doppelklick(5);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("2"));
    doppelklick(3);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("1"));
}

// New logbook columns chosen in the column setup: the logbook list shows them at once, and no
// database message comes up on the way.
TEST_F(AuswahlAnsicht, ChosenLogbookColumnsShowWithoutADatabaseMessage)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 2);
    QStringList meldungen;
    bool gewaehlt = false;
    ModalAnswer antwort([&](TqvForm &d) {
        auto *f = qobject_cast<TAuswahlQSOListensetupFormVx4 *>(&d);
        if (!f || gewaehlt) {
            // Anything else that comes up is a message.
            QStringList texte;
            for (QLabel *l : d.findChildren<QLabel *>())
                texte << l->text();
            meldungen << texte.join(QLatin1Char(' '));
            d.setModalResult(mrOk);
            return;
        }
        gewaehlt = true;
        f->cbListe->setCurrentIndex(0);
        f->btnAlleLoeschen->click();
        for (const QString &name : {QStringLiteral("Call"), QStringLiteral("Band"),
                                    QStringLiteral("Mode")})
            for (int i = 0; i < f->ListeLinks->count(); ++i)
                if (f->ListeLinks->item(i)->text().endsWith(QStringLiteral("  ") + name)) {
                    f->ListeLinks->setCurrentRow(i);
                    f->btnPfeil->click();
                }
        ASSERT_EQ(f->ListeRechtsLB->count(), 3);
        f->btnOK->click();
    });
    s.Spalten();
    QApplication::processEvents();
    EXPECT_TRUE(gewaehlt);
    EXPECT_EQ(meldungen, QStringList());
    const GridInhalt links = inhalt(s.BrowLinks);
    EXPECT_EQ(links.kopf.mid(links.kopf.size() > 3 && links.kopf[0].isEmpty() ? 1 : 0, 3),
              (QStringList{QStringLiteral("CALL"), QStringLiteral("BAND"), QStringLiteral("MODE")}));
    EXPECT_EQ(links.zeilen.size(), qsos.size());
}

// A click and a Shift-click mark every logbook row from the first to the second, both included.
TEST_F(AuswahlAnsicht, ShiftClickMarksTheRowsFromThePlainClick)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    QAbstractItemView *v = gridVon(s.BrowLinks);
    ASSERT_NE(v, nullptr);
    const auto klick = [&](int r, Qt::KeyboardModifiers mod) {
        mausAufZeile(v, r, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}, mod);
    };
    klick(2, Qt::NoModifier);
    ASSERT_EQ(s.lMarkiert->text(), QStringLiteral("0"));
    klick(5, Qt::ShiftModifier);
    EXPECT_EQ(s.lMarkiert->text(), QStringLiteral("4"));
}

// A logbook column widened by dragging its title border keeps its width after a click on a row.
TEST_F(AuswahlAnsicht, AWidenedColumnKeepsItsWidthWhenARowIsClicked)
{
    Tauswahlqso &s = oeffne({1600, 1000});
    auto *v = qobject_cast<QTableView *>(gridVon(s.BrowLinks));
    ASSERT_NE(v, nullptr);
    QHeaderView *h = v->horizontalHeader();
    QWidget *hv = h->viewport();
    const int alt = h->sectionSize(1);
    const int rand = h->sectionViewportPosition(1) + alt - 1;
    const int y = hv->height() / 2;
    const auto maus = [&](QEvent::Type typ, int x, Qt::MouseButtons knoepfe) {
        const QPoint p(x, y);
        QMouseEvent e(typ, QPointF(p), QPointF(hv->mapToGlobal(p)), Qt::LeftButton, knoepfe,
                      Qt::NoModifier);
        QApplication::sendEvent(hv, &e);
    };
    maus(QEvent::MouseButtonPress, rand, Qt::LeftButton);
    maus(QEvent::MouseMove, rand + 30, Qt::LeftButton);
    maus(QEvent::MouseMove, rand + 60, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, rand + 60, Qt::NoButton);
    QApplication::processEvents();
    const int breit = h->sectionSize(1);
    ASSERT_GT(breit, alt + 40);

    QWidget *vp = v->viewport();
    const QRect z = v->visualRect(v->model()->index(4, 2));
    for (QEvent::Type typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPoint p(z.left() + 3, z.top() + 3);
        QMouseEvent e(typ, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(1), breit);
}

// Every shown frequency fits its column, in both lists and while editing the print list
// directly, when the columns start at their captions' widths.
TEST_F(AuswahlAnsicht, FrequenciesFitTheirColumns)
{
    const auto zuSchmal = [](QAbstractItemView *v) {
        QStringList r;
        QAbstractItemModel *m = v->model();
        int spalte = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString kopf = m->headerData(c, Qt::Horizontal).toString().trimmed();
            // the editing grid shows its captions in its first row, padded with blanks
            if (kopf == QLatin1String("FREQ") ||
                m->data(m->index(0, c)).toString().trimmed() == QLatin1String("FREQ"))
                spalte = c;
        }
        if (spalte < 0)
            return QStringList{QStringLiteral("no FREQ column")};
        const QFontMetrics fm(v->font());
        int gesehen = 0;
        for (int r0 = 0; r0 < m->rowCount(); ++r0) {
            const QString t = m->data(m->index(r0, spalte)).toString().trimmed();
            if (t.isEmpty() || !t.contains(QLatin1Char(',')))
                continue;
            ++gesehen;
            if (fm.horizontalAdvance(t) + 4 > v->visualRect(m->index(r0, spalte)).width())
                r << t;
        }
        if (gesehen == 0)
            r << QStringLiteral("no frequency shown");
        return r;
    };
    // An earlier session that set no width: every column starts at its caption's width (a
    // width the user set stays as set, whatever the values).
    TLLogbuch LL;
    label->getLL_(LL);
    for (int i = 0; i < 52; ++i)
        LL.LBSpalten_[i] = LL.QSOSpalten_[i] = 0;
    label->setLL(LL);
    ASSERT_TRUE(label->Change(eDBChangeStd));

    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 3);
    nimm(s, 0);
    QApplication::processEvents();
    EXPECT_EQ(zuSchmal(gridVon(s.BrowLinks)), QStringList());
    EXPECT_EQ(zuSchmal(gridVon(s.BrowRechts)), QStringList());
    ASSERT_TRUE(s.BrowRechts->EditButton);
    s.BrowRechts->EditButton->click();
    QApplication::processEvents();
    EXPECT_EQ(zuSchmal(gridVon(s.BrowRechts)), QStringList());
}

// A text log keeps its dates sortable in the table behind the grid; the grid shows them as
// day.month.year, whatever order the file writes them in.
TEST_F(AuswahlAnsicht, TextLogDatesShowInDayMonthYearOrder)
{
    label = neuesProjekt(QStringLiteral("Text"), [](TLLogbuch &) {}, eProjectLabel);
    importDienste().IstDBF = [](const QString &) { return false; };
    importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) { a.ImportFilterName.clear(); };
    importDienste().FeldZuordnung = [](uint8_t, const TdbProject *, TdbImporteinstellung &) {
        return true;
    };
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                       const QByteArray &) {
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDateiTyp = 2;
        d.assiTrennz = ';';
        d.assiTextzeichen = '"';
        d.assiErsteZeile = 1;
        const QByteArray namen[] = {"CALL", "DATUM", "BAND"};
        for (int k = 0; k < 3; ++k)
            d.assiDBBlock[k].s.setBytes(namen[k]);
        d.assiRufZNr = 1;
        d.assiDatumNr = 2;
        def.setRecImporteinstellung(d);
        return true;
    };
    const QString datei = schreibe(QStringLiteral("log.csv"), "DL1ABC;04.03.2026;20M\n"
                                                              "OK1XYZ;31.12.2025;40M\n"
                                                              "G4ABC;2024-07-09;15M\n");
    importDienste().HoleDatei = [datei] { return datei; };
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false))
        << meldungen.join('\n').toStdString();
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));
    {
        TdbQSO log(label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        int n = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(false, true))
            ++n;
        ASSERT_EQ(n, 3) << meldungen.join('\n').toStdString();
    }

    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 0);
    QApplication::processEvents();
    for (TqvBrow *b : {s.BrowLinks, s.BrowRechts}) {
        const GridInhalt g = inhalt(b);
        const int c = spalteVon(g, QStringLiteral("CALL"));
        const int d = spalteVon(g, QStringLiteral("DATUM"));
        ASSERT_GE(c, 0) << g.kopf.join('|').toStdString();
        ASSERT_GE(d, 0) << g.kopf.join('|').toStdString();
        QAbstractItemView *v = gridVon(b);
        ASSERT_FALSE(g.zeilen.isEmpty()) << (b == s.BrowLinks ? "links" : "rechts") << " "
                                         << g.kopf.join('|').toStdString() << " "
                                         << (v ? v->model()->rowCount() : -1);
        for (const QStringList &z : g.zeilen) {
            const QString erwartet = z[c] == QLatin1String("DL1ABC")   ? QStringLiteral("04.03.2026")
                                     : z[c] == QLatin1String("OK1XYZ") ? QStringLiteral("31.12.2025")
                                                                       : QStringLiteral("09.07.2024");
            EXPECT_EQ(z[d].toStdString(), erwartet.toStdString()) << z[c].toStdString();
        }
    }
}

// The result list of a print run over this log: the lines, the QSL-sent part and its texts.
TEST_F(AuswahlAnsicht, ResultListShowsWholeLinesAndTheQslPartOnlyWithItsFields)
{
    {
        Tauswahlqso &s = oeffne({1600, 1000});
        for (int i : {7, 2, 11, 0})
            nimm(s, i);
        screen.reset();
    }
    TLabelListeGedrucktCtrlRec R;
    R.esetzen_c = QLatin1Char('S');
    R.eloeschen_s = QStringLiteral("J,A");
    oLabelListeGedrucktFkt().ErstelleListe(label.get(), R.liste_ts, eKAll, nullptr, true, nullptr);
    ASSERT_EQ(R.liste_ts.size(), 4);
    // Each line holds its QSO's call, whole date and time.
    QStringList erwartet;
    for (int i : {7, 2, 11, 0}) {
        const LogQSO &q = qsos[i];
        erwartet << QString::fromLatin1(q.call + ' ' + q.datum.mid(6, 2) + '.' + q.datum.mid(4, 2) +
                                        '.' + q.datum.left(4) + ' ') +
                        zeitText(q.zeit);
    }
    QStringList gefunden;
    for (const QString &z : R.liste_ts)
        for (const QString &e : erwartet)
            if (z.simplified().contains(e))
                gefunden << e;
    gefunden.sort();
    erwartet.sort();
    EXPECT_EQ(gefunden.join('|').toStdString(), erwartet.join('|').toStdString())
        << R.liste_ts.join('|').toStdString();

    for (const bool nichtvx : {true, false}) {
        SCOPED_TRACE(nichtvx);
        R.nichtvx = nichtvx;
        TLabelListeGedrucktForm f(nullptr);
        f.DatenInForm(R);
        f.show();
        QApplication::processEvents();
        // Heading, fields and hint show and hide together.
        for (QWidget *w : std::initializer_list<QWidget *>{f.kopfQSL, f.Label1, f.esetzen, f.Label3,
                                                           f.eloeschen, f.lmehrere})
            EXPECT_EQ(w->isVisible(), !nichtvx) << w->objectName().toStdString();
        EXPECT_EQ(abgeschnitten(&f), QStringList());
        // No widget covers another.
        QList<QWidget *> sichtbar;
        for (QWidget *w : f.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                sichtbar << w;
        for (int i = 0; i < sichtbar.size(); ++i)
            for (int j = i + 1; j < sichtbar.size(); ++j)
                EXPECT_FALSE(sichtbar[i]->geometry().intersects(sichtbar[j]->geometry()))
                    << sichtbar[i]->objectName().toStdString() << " / "
                    << sichtbar[j]->objectName().toStdString();
        // Every line is shown whole.
        const QFontMetrics fm(f.liste->font());
        for (int i = 0; i < f.liste->count(); ++i)
            EXPECT_LE(fm.horizontalAdvance(f.liste->item(i)->text()),
                      f.liste->viewport()->width() - 24)
                << f.liste->item(i)->text().toStdString();
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            f.grab().save(
                qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                QStringLiteral("/ergebnisliste_%1.png").arg(nichtvx ? "adif" : "familie"));
    }
}

// A logger's export of 60 tags: every column of both grids and every line of the result list
// shows what the QSO holds, and nothing where it holds nothing (no made-up end time).
TEST_F(AuswahlAnsicht, EveryFieldOfALoggersExportShowsWhatTheQsoHolds)
{
    using Tags = QList<QPair<QByteArray, QByteArray>>;
    const Tags gemeinsam = {
        {"BAND", "20m"}, {"BAND_RX", "20m"}, {"FREQ", "14.2500"}, {"FREQ_RX", "14.2500"},
        {"MODE", "SSB"}, {"SUBMODE", "USB"}, {"RST_SENT", "59"}, {"RST_RCVD", "57"},
        {"CQZ", "14"}, {"ITUZ", "28"}, {"CONT", "EU"}, {"STATION_CALLSIGN", "OK1QD"},
        {"OPERATOR", "OK1QD"}, {"MY_GRIDSQUARE", "JO70FD"}, {"MY_CITY", "Praha"},
        {"MY_COUNTRY", "Czech Republic"}, {"MY_CQ_ZONE", "15"}, {"MY_ITU_ZONE", "28"},
        {"MY_DXCC", "503"}, {"MY_NAME", "Jan"}, {"MY_RIG", "IC-7300"}, {"MY_ANTENNA", "Dipol"},
        {"TX_PWR", "100"}, {"QSL_SENT", "N"}, {"QSL_RCVD", "N"}, {"QSL_SENT_VIA", "B"},
        {"QSL_RCVD_VIA", "B"}, {"LOTW_QSL_SENT", "Y"}, {"LOTW_QSL_RCVD", "N"},
        {"EQSL_QSL_SENT", "Y"}, {"EQSL_QSL_RCVD", "N"}, {"LOTW_QSLSDATE", "20240303"},
        {"EQSL_QSLSDATE", "20240304"}, {"CLUBLOG_QSO_UPLOAD_STATUS", "Y"},
        {"CLUBLOG_QSO_UPLOAD_DATE", "20240305"}, {"QRZCOM_QSO_UPLOAD_STATUS", "M"},
        {"HRDLOG_QSO_UPLOAD_STATUS", "N"}, {"PROP_MODE", "F2"}, {"K_INDEX", "2"},
        {"SFI", "150"}, {"A_INDEX", "7"}, {"ANT_AZ", "310"}, {"PFX", "DL1"},
    };
    Tags mitEnde = {{"CALL", "DL1ABC"}, {"QSO_DATE", "20240302"}, {"TIME_ON", "061500"},
                    {"QSO_DATE_OFF", "20240302"}, {"TIME_OFF", "063000"}};
    mitEnde += gemeinsam;
    mitEnde += Tags{{"NAME", "Hans"}, {"QTH", "Berlin"}, {"COUNTRY", "Germany"}, {"DXCC", "230"},
                    {"GRIDSQUARE", "JO62QM"}, {"QSL_VIA", "DL1ABC"}, {"NOTES", "nice chat"},
                    {"COMMENT", "tnx qso"}, {"EMAIL", "dl1abc@example.org"}, {"STATE", "BE"},
                    {"IOTA", "EU-001"}, {"DISTANCE", "280"}, {"QSLSDATE", "20240306"}};
    ASSERT_EQ(mitEnde.size(), 61);
    // the second QSO holds neither an end nor a QSL route nor notes
    Tags ohneEnde = {{"CALL", "OK1XYZ"}, {"QSO_DATE", "20240301"}, {"TIME_ON", "2310"}};
    ohneEnde += gemeinsam;
    ohneEnde += Tags{{"NAME", "Petr"}, {"COUNTRY", "Czech Republic"}, {"DXCC", "503"}};
    QByteArray datei = "ADIF export <ADIF_VER:5>3.1.4 <PROGRAMID:6>Logger <EOH>\n";
    for (const Tags *q : {&mitEnde, &ohneEnde}) {
        for (const auto &[tag, wert] : *q)
            datei += '<' + tag + ':' + QByteArray::number(wert.size()) + '>' + wert + ' ';
        datei += "<EOR>\n";
    }
    label = neuesProjekt(QStringLiteral("Export"), [](TLLogbuch &) {}, eProjectLabel);
    const QString pfad = schreibe(QStringLiteral("export.adi"), datei);
    importDienste().HoleDatei = [pfad] { return pfad; };
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    // What each column of the label's log must show for each call: the file's value, dates
    // as day.month.year, times as hh:mm, frequencies with the decimal comma.
    TLLogbuch LL;
    label->getLL_(LL);
    const QStringList voll = qdimport::VolleNamen(label.get(), LL.LBTabelle);
    const int nk = oSetups->getWeitere()->AnzNachkomma;
    QMap<QString, QMap<QString, QString>> soll; // column, call -> text
    for (int c = 1; c <= 52; ++c) {
        const QString name = LL.DBBlock[c - 1].s.str();
        if (name.isEmpty())
            continue;
        const QByteArray tag = (voll.value(c - 1).isEmpty() ? name : voll[c - 1]).toLatin1();
        for (const Tags *q : {&mitEnde, &ohneEnde}) {
            QString w;
            for (const auto &[t, v] : *q)
                if (t == tag)
                    w = QString::fromLatin1(v);
            const char typ = char(LL.DBBlock[c - 1].typ);
            if (!w.isEmpty() && (typ == 'D' || c == LL.DatumNr))
                w = w.mid(6, 2) + '.' + w.mid(4, 2) + '.' + w.left(4);
            else if (!w.isEmpty() && (typ == 'T' || typ == 't'))
                w = w.left(2) + ':' + w.mid(2, 2);
            else if (!w.isEmpty() && (c == LL.FreqNr || c == LL.Freq2Nr))
                w = QString::number(w.toDouble(), 'f', nk).replace('.', ',');
            soll[name][QString::fromLatin1(q->first().second)] = w;
        }
    }
    ASSERT_GE(soll.size(), 50);
    for (const char *n : {"SUBMODE", "COUNTRY", "NOTES", "TIME_OFF", "MY_RIG", "PROP_MODE"})
        ASSERT_TRUE(soll.contains(QLatin1String(n))) << n;
    EXPECT_EQ(soll[QStringLiteral("TIME_OFF")][QStringLiteral("OK1XYZ")], QString());

    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 0);
    nimm(s, 1);
    QApplication::processEvents();
    for (TqvBrow *b : {s.BrowLinks, s.BrowRechts}) {
        SCOPED_TRACE(b == s.BrowLinks ? "Logbuch" : "Druckliste");
        const GridInhalt g = inhalt(b);
        const int call = spalteVon(g, QStringLiteral("CALL"));
        ASSERT_GE(call, 0) << g.kopf.join('|').toStdString();
        ASSERT_EQ(g.zeilen.size(), 2);
        QStringList falsch;
        int geprueft = 0;
        for (const QStringList &z : g.zeilen)
            for (int c = 0; c < g.kopf.size(); ++c) {
                if (!soll.contains(g.kopf[c]))
                    continue;
                ++geprueft;
                const QString erwartet = soll[g.kopf[c]][z[call]];
                if (z[c] != erwartet)
                    falsch << z[call] + ' ' + g.kopf[c] + ": \"" + z[c] + "\" statt \"" +
                                  erwartet + '"';
            }
        EXPECT_EQ(geprueft, 2 * int(soll.size())) << g.kopf.join('|').toStdString();
        EXPECT_EQ(falsch, QStringList());
    }
    screen.reset();

    // the result list of a print run: each line holds every value of its QSO and no end time
    // where the QSO has none
    QStringList zeilen;
    oLabelListeGedrucktFkt().ErstelleListe(label.get(), zeilen, eKAll, nullptr, true, nullptr);
    ASSERT_EQ(zeilen.size(), 2);
    for (const QString &z : zeilen) {
        const QString call = z.contains(QLatin1String("DL1ABC")) ? QStringLiteral("DL1ABC")
                                                                 : QStringLiteral("OK1XYZ");
        for (auto it = soll.begin(); it != soll.end(); ++it)
            EXPECT_TRUE(z.contains(it.value()[call])) << it.key().toStdString() << " " << z.toStdString();
        EXPECT_EQ(z.contains(QLatin1String("00:00")), false) << z.toStdString();
    }
}

TEST_F(AuswahlAnsicht, ValuesWithSemicolonsAndQuotesShowWholeInTheirOwnCells)
{
    const QByteArray notiz = "said \"hi\"; 73";
    QByteArray datei = "ADIF export <ADIF_VER:5>3.1.4 <EOH>\n";
    auto feld = [&](const char *tag, const QByteArray &v) {
        datei += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
    };
    feld("CALL", "DL1ABC");
    feld("QSO_DATE", "20240302");
    feld("TIME_ON", "0615");
    feld("NAME", "Smith; John");
    feld("NOTES", notiz);
    feld("QTH", "Berlin");
    feld("COMMENT", "tnx");
    datei += "<EOR>\n";
    feld("CALL", "OK1XYZ");
    feld("QSO_DATE", "20240301");
    feld("TIME_ON", "2310");
    feld("NAME", "Petr");
    feld("QTH", "Praha");
    datei += "<EOR>\n";
    label = neuesProjekt(QStringLiteral("Semikolon"), [](TLLogbuch &) {}, eProjectLabel);
    const QString pfad = schreibe(QStringLiteral("semikolon.adi"), datei);
    importDienste().HoleDatei = [pfad] { return pfad; };
    ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false));
    ASSERT_TRUE(label->reloadRef(label->getWorkRefNr()));

    Tauswahlqso &s = oeffne({1600, 1000});
    nimm(s, 0);
    nimm(s, 1);
    QApplication::processEvents();
    // a stored value holds a comma in place of each semicolon
    const QString notizGespeichert = QStringLiteral("said \"hi\", 73");
    const QMap<QString, QString> soll{{QStringLiteral("NAME"), QStringLiteral("Smith, John")},
                                      {QStringLiteral("NOTES"), notizGespeichert},
                                      {QStringLiteral("QTH"), QStringLiteral("Berlin")},
                                      {QStringLiteral("COMMENT"), QStringLiteral("tnx")}};
    for (TqvBrow *b : {s.BrowLinks, s.BrowRechts}) {
        SCOPED_TRACE(b == s.BrowLinks ? "Logbuch" : "Druckliste");
        const GridInhalt g = inhalt(b);
        const int call = spalteVon(g, QStringLiteral("CALL"));
        ASSERT_GE(call, 0);
        ASSERT_EQ(g.zeilen.size(), 2);
        for (const QStringList &z : g.zeilen) {
            if (z[call] != QLatin1String("DL1ABC"))
                continue;
            for (auto it = soll.begin(); it != soll.end(); ++it) {
                const int c = spalteVon(g, it.key());
                ASSERT_GE(c, 0) << it.key().toStdString();
                EXPECT_EQ(z[c], it.value()) << it.key().toStdString();
            }
        }
    }
    screen.reset();
}

} // namespace

} // namespace auswahlqso_ansicht_test
