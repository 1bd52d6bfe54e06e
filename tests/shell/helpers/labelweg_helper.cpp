// The program itself, with a driver that walks the road of a new user from an empty home
// folder to a printed card: the own call typed in the program options, a label made with
// "Label > Neu", a log file bound to it, a placeholder placed with the designer's tool, QSOs
// chosen by a criterion, the preview, the print into a PDF file through the printer dialog and
// the result list. Each step goes through the screen the user sees; clicks go through the X
// server (xdotool) where they can. Prints one line per step and "N passed, M failed".
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/PlatzhalterListe.h"
#include "shell/StartSeite.h"
#include "shell/LabelListeSeite.h"
#include "shell/DruckSeite.h"
#include "print/auswahlqso.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelDruckvorschauForm.h"
#include "print/LabelListeGedrucktForm.h"
#include "xklick.h"

#include <QPushButton>
#include "label/manage/LabelNeuForm.h"
#include "shell/EinstellungenForm.h"
#include "projects/oProjecte.h"
#include "projects/dbProject.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "shell/StartWin.h"

#include "data/oSetups.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The whole road; generous, as a loaded machine (two cores, tests beside it) may be slow.
constexpr int kGesamtMs = 150000;
// One step may take this long before it counts as stuck.
constexpr int kSchrittMs = 40000;

// Step 1 types this call into the options form and then compares the call stored in oSetups with
// it.
const QString kCall = QStringLiteral("DL9QDX");
// klickeLabel finds a label by the start of its list text and zeigtLabel by a contained name, so
// neither of the two label names may begin with the other.
const QString kLabelName = QStringLiteral("Meine Karte");
const QString kLabelName2 = QStringLiteral("Zweite Karte");

// g_ok rises in tick when a step's check finds no fault. g_fehler rises in schrittFehler, also in
// the middle of a step, and in main for a non-zero return code. One step can therefore add several
// faults.
int g_ok = 0;
int g_fehler = 0;
QString g_ordner;
// The four paths are set in main before the program starts, because the steps read them while the
// event loop runs. They are globals so that the captureless HoleDatei functions can return them.
QString g_adif;
QString g_adif2;
QString g_pdf;
QString g_pdf2;

using namespace qdtest::xklick;

// Saves the whole screen, so windows lying over each other are seen as the user sees them. Without
// a screen nothing is saved, and a failed save does not count as a fault.
void bild(const QString &name)
{
    if (QScreen *s = QApplication::primaryScreen())
        s->grabWindow(0).save(g_ordner + QStringLiteral("/labelweg-%1.png").arg(name));
}

// Looks through all levels below w and yields null for a null window, a missing name or a child of
// another type. The steps use that null to tell whether a window is the one they expect.
template <class T> T *kind(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The QSOs run through these twelve calls again and again (i % 12). The calls beginning with DL or
// G stand at the odd positions, and DL1ABC and G4XYZ occur twice on purpose, so that a call alone
// does not identify a QSO.
const char *const kCalls[] = {"OK1XYZ", "DL1ABC", "F5AAA",  "G4XYZ",  "SP9ZZZ", "DL7QRS",
                              "I2BBB",  "G3NNN",  "ON4CCC", "DL1ABC", "PA0DDD", "G4XYZ"};

// The calls of the log's QSOs that the criterion chooses (CALL begins with DL or G).
QStringList gewaehlt()
{
    // One entry per QSO, repeats included, so the size is the expected length of the print list.
    // Two full rounds of twelve give 6 + 6, and the QSOs 24 to 29 add those at positions 1, 3 and
    // 5: 15 in all.
    QStringList r;
    for (int i = 0; i < 30; ++i)
        if (const QString c = QString::fromLatin1(kCalls[i % 12]);
            c.startsWith(QLatin1String("DL")) || c.startsWith(QLatin1Char('G')))
            r << c;
    return r;
}

// Three printed QSOs left unticked in the result list (by their number in the log): each the
// only one of its call, band and mode. The log read again corrects the second one's report.
constexpr int kOffen[] = {5, 7, 13};
// Must be one of kOffen, so that this QSO is printed again in step 12. kKorrekturAlt depends on
// it: rapport(7, false) gives "-8". Another number here needs another old report there.
constexpr int kKorrigiert = 7;
const char *const kKorrekturAlt = "-8";
// Must differ from the other received reports of the first log, as step 12 expects it on exactly
// one card. The old QSOs carry -1 to -30 and the new ones 31 to 38, so 57 is free.
const char *const kKorrekturNeu = "57";
// QSOs the log gains before it is read again.
const char *const kNeueCalls[] = {"EA3AAA", "HB9BBB", "OZ1CCC", "LA2DDD",
                                  "S51EEE", "OE3FFF", "YU1GGG", "LZ2HHH"};
// The other label's log.
const char *const kCalls2[] = {"VK2ABC", "JA1XYZ", "W1AW", "ZL1AAA", "K3LR", "PY2BBB"};

// The report QSO i of the log gets; each QSO a value of its own.
QByteArray rapport(int i, bool korrigiert)
{
    // Only the log written by adifGewachsen passes true here, so the correction first appears when
    // step 11 reads the log again.
    if (korrigiert && i == kKorrigiert)
        return kKorrekturNeu;
    // QSO 0 gets "-1" and QSO 29 gets "-30". The report works as the QSO's mark on its printed
    // card, where the call may stand for several QSOs.
    return "-" + QByteArray::number(i + 1);
}

// The length in the tag counts the bytes of the value alone. CALL with DL1ABC becomes
// "<CALL:6>DL1ABC ", and the blank after it lies outside the counted length.
QByteArray adifFeld(const char *tag, const QByteArray &v)
{
    return '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
}

// QSO i of the first log: calls, dates and times in neither call, date nor time order;
// DL1ABC and G4XYZ on several dates.
QByteArray adifQSO(int i, bool korrigiert)
{
    // The band changes with each round of twelve calls, while the mode repeats every three QSOs.
    // QSOs 1, 13 and 25 are all DL1ABC in CW, but on 20M, 40M and 80M, so call, band and mode
    // together stay unique.
    static const char *baender[] = {"20M", "40M", "80M"};
    static const char *modi[] = {"SSB", "CW", "FT8"};
    // 7 and 30 have no common factor, so j takes each value from 0 to 29 once and only shuffles
    // the order. QSO 7 gets j = 19. kennung repeats this formula and must change with it.
    const int j = (i * 7) % 30;
    QByteArray r;
    r += adifFeld("CALL", kCalls[i % 12]);
    // The month stays within 1 to 9 and the day within 1 to 28, so the date is valid in every
    // month. With j = 19: month 1 + 19 % 9 = 2, day 1 + 95 % 28 = 12, which gives 20230212.
    r += adifFeld("QSO_DATE", QStringLiteral("2023%1%2")
                                  .arg(1 + j % 9, 2, 10, QLatin1Char('0'))
                                  .arg(1 + (j * 5) % 28, 2, 10, QLatin1Char('0'))
                                  .toLatin1());
    // Hour and minute are kept in range by the remainders and padded to two digits. With j = 19:
    // 247 % 24 = 7 and 323 % 60 = 23, which gives 0723.
    r += adifFeld("TIME_ON", QStringLiteral("%1%2")
                                 .arg((j * 13) % 24, 2, 10, QLatin1Char('0'))
                                 .arg((j * 17) % 60, 2, 10, QLatin1Char('0'))
                                 .toLatin1());
    r += adifFeld("BAND", baender[(i / 12) % 3]);
    r += adifFeld("MODE", modi[i % 3]);
    r += adifFeld("RST_SENT", "599");
    r += adifFeld("RST_RCVD", rapport(i, korrigiert));
    return r + "<EOR>\n";
}

// The first log: 30 QSOs.
QByteArray adif()
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4\n<EOH>\n";
    for (int i = 0; i < 30; ++i)
        r += adifQSO(i, false);
    return r;
}

// The first log as it is read again: its QSOs in another order, one report corrected, and
// eight new QSOs among them.
QByteArray adifGewachsen()
{
    // The same header as in adif(). The records that follow are the 30 old QSOs with the eight new
    // ones mixed in, 38 in all, the number step 11 waits for.
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4\n<EOH>\n";
    int neu = 0;
    for (int k = 0; k < 30; ++k) {
        // 11 and 30 have no common factor, so each old QSO is written exactly once. The order
        // begins 4, 15, 26, 7 instead of 0, 1, 2, 3, so a record's position in the file no longer
        // tells which QSO it is.
        r += adifQSO((k * 11 + 4) % 30, true);
        // True for k = 1, 5, 9 up to 29, which is eight times and so as often as kNeueCalls has
        // entries. The second condition keeps the index inside that array if the loop or the
        // remainder is changed.
        if (k % 4 == 1 && neu < 8) {
            const QByteArray call = kNeueCalls[neu];
            r += adifFeld("CALL", call) +
                 adifFeld("QSO_DATE", "202402" + QByteArray::number(10 + (neu * 7) % 18)) +
                 adifFeld("TIME_ON", QByteArray::number(1000 + neu * 113)) +
                 adifFeld("BAND", "15M") + adifFeld("MODE", "SSB") + adifFeld("RST_SENT", "59") +
                 adifFeld("RST_RCVD", QByteArray::number(31 + neu)) + "<EOR>\n";
            ++neu;
        }
    }
    return r;
}

// Call, date and time of QSO i of the first log as the program's lists show them.
QStringList kennung(int i)
{
    // The same j as in adifQSO, in the form of the lists: QSO 7 gives G3NNN, 12.02.2023 and 07:23.
    // All three parts are needed to find a row, as DL1ABC and G4XYZ have several QSOs.
    const int j = (i * 7) % 30;
    return {QString::fromLatin1(kCalls[i % 12]),
            QStringLiteral("%1.%2.2023")
                .arg(1 + (j * 5) % 28, 2, 10, QLatin1Char('0'))
                .arg(1 + j % 9, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1:%2")
                .arg((j * 13) % 24, 2, 10, QLatin1Char('0'))
                .arg((j * 17) % 60, 2, 10, QLatin1Char('0'))};
}

// The other label's log.
QByteArray adif2()
{
    QByteArray r = "Zweites Log <ADIF_VER:5>3.1.4\n<EOH>\n";
    // Six QSOs, the number steps 9 and 10 expect. The dates run backwards after the first (1101,
    // 1106, 1105 and so on) while the times rise, so here too the file is not in date order.
    for (int i = 0; i < 6; ++i)
        r += adifFeld("CALL", kCalls2[i]) +
             adifFeld("QSO_DATE", "2022" + QByteArray::number(1101 + (i * 5) % 6)) +
             adifFeld("TIME_ON", QByteArray::number(1200 + ((i * 7) % 6) * 10)) +
             adifFeld("BAND", "20M") + adifFeld("MODE", "CW") + adifFeld("RST_SENT", "599") +
             adifFeld("RST_RCVD", "579") + "<EOR>\n";
    return r;
}

// The pages of a PDF file as text; empty when pdftotext fails.
QStringList pdfSeiten(const QString &datei)
{
    // Waits up to a minute and blocks the event loop meanwhile, so the driver's timer stands
    // still. If the tool cannot be started, the output is empty and the list ends up empty too.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), datei, QStringLiteral("-")});
    p.waitForFinished(60000);
    // pdftotext puts a form feed after each page, so the split leaves an empty piece behind the
    // last one. Without removing it, 26 cards would count as 27 pages.
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    while (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// The fault when a page of the PDF file is not the 140 x 90 mm card.
QString kartenFormatFehler(const QString &datei)
{
    QProcess p;
    // With a page range pdfinfo prints a size line for each page, which is the form the expression
    // below looks for. The high last page covers the whole file.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("9999"), datei});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    int seiten = 0;
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        ++seiten;
        // PDF sizes are in points of 1/72 inch: 396.85 x 255.12 points are 140 x 90 mm. One
        // millimetre of tolerance allows for rounding. Width and height are not exchanged, so a
        // card turned upright is a fault.
        const double b = m.captured(1).toDouble() * 25.4 / 72,
                     h = m.captured(2).toDouble() * 25.4 / 72;
        if (std::abs(b - 140) > 1 || std::abs(h - 90) > 1)
            return QStringLiteral("Seite %1 ist %2 x %3 mm statt der Karte 140 x 90 mm")
                .arg(seiten)
                .arg(b, 0, 'f', 1)
                .arg(h, 0, 'f', 1);
    }
    // No size line at all, from a missing tool or an unreadable file, is a fault as well.
    // Otherwise the check would pass without having seen a page.
    return seiten > 0 ? QString() : QStringLiteral("pdfinfo nennt keine Seitengröße");
}

// The call on each page, in page order (the first known call in the page's text).
QStringList seitenCalls(const QStringList &seiten)
{
    // The new calls belong in the list as well, because step 12 prints their cards. A call missing
    // here would give its page an empty entry.
    QStringList bekannt;
    for (const char *c : kCalls)
        bekannt << QLatin1String(c);
    for (const char *c : kNeueCalls)
        bekannt << QLatin1String(c);
    QStringList r;
    for (const QString &s : seiten) {
        // Stays empty when no word of the page is a known call. The entry is added all the same,
        // so the result has one entry per page and a page without a call shows up in the
        // comparison of the order.
        QString gefunden;
        for (const QString &w :
             s.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (bekannt.contains(w)) {
                gefunden = w;
                break;
            }
        r << gefunden;
    }
    return r;
}

// The fault when the pages do not follow the sort the print page shows.
QString reihenfolgeFehler(const QString &sortierung, const QStringList &calls)
{
    // The page order is only worth checking when the expected sort is in force, so another sort is
    // reported first. Case and surrounding blanks do not matter.
    if (sortierung.trimmed().toUpper() != QLatin1String("CALL"))
        return QStringLiteral("die Druckseite zeigt die Sortierung „%1“ statt CALL")
            .arg(sortierung);
    // The calls are sorted as plain strings and compared with the pages: DL1ABC, DL7QRS, G3NNN,
    // G4XYZ is in order. Several cards of one call may stand in any order among themselves.
    QStringList sortiert = calls;
    std::sort(sortiert.begin(), sortiert.end());
    return calls == sortiert ? QString()
                             : QStringLiteral("Seitenfolge %1 folgt nicht CALL")
                                   .arg(calls.join(QLatin1Char(',')));
}

// One step of the road. naechster runs start once. After that each tick calls fenster while
// another window is open, and fertig only when none is. fertig may act as well as ask, so it is
// called many times and has to stay true once it was.
struct TSchritt
{
    QString name;
    // Run once when the step begins (from a timer of its own, so a modal window it opens
    // does not stop the driver).
    std::function<void()> start;
    // Acts on a window of the program; true when it did something.
    std::function<bool(QWidget *)> fenster = {};
    // The step is done: empty, or the fault.
    std::function<bool()> fertig = {};
    // Called once, after fertig has been true on three ticks. An empty string passes the step; a
    // fault is counted and ends the road.
    std::function<QString()> pruefung = {};
};

// The driver: a timer inside the program that looks at the screen on each tick and does at most a
// small part of a step. It does not wait in loops of its own, because the program could not react
// to the clicks then.
class TLabelweg : public QObject
{
public:
    explicit TLabelweg(QObject *parent) : QObject(parent)
    {
        // Runs from the construction of the driver, so the overall limit includes the program's
        // start and its first questions.
        uhr.start();
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &TLabelweg::tick);
        // Tick counts in this class are in units of 150 ms: a repeated click after eight ticks
        // means about 1.2 seconds.
        t->start(150);
    }

private:
    // The global is read anew at each call, since the driver exists before the main window does.
    // tick tests it for null before it builds the steps, which then use it without a test.
    THauptWin *w() const { return HauptWin; }

    // Lists the visible windows that need an answer. The main window, menus, the start screen and
    // tooltips are left out; counted here, they would be treated as dialogs and keep fertig from
    // being called.
    QList<QWidget *> andereFenster() const
    {
        QList<QWidget *> r;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isWindow() && t != (QWidget *)w() &&
                !qobject_cast<QMenu *>(t) && !qobject_cast<TStartWinForm *>(t) &&
                t->windowType() != Qt::ToolTip)
                r << t;
        return r;
    }

    QWidget *oberstes() const
    {
        const QList<QWidget *> offen = andereFenster();
        if (offen.isEmpty())
            return nullptr;
        // A modal window blocks the others, so it has to be answered first. If the active one is
        // not in the list, the last of the open windows is taken.
        QWidget *f = QApplication::activeModalWidget();
        return f && offen.contains(f) ? f : offen.last();
    }

    // Windows no step asked for: the consent is given, notices closed, anything else
    // answered as cautiously as a user would and counted.
    bool allgemein(QWidget *f)
    {
        const QString text = texte(f);
        // On first sight the window is printed and the attempts start again at zero, so each
        // window gets its own row of attempts within a step.
        if (!gesehen.contains(f)) {
            gesehen << f;
            versuche = 0;
            std::printf("   Fenster: %s\n", qPrintable(text.left(160)));
        }
        // Tells tick that the first question has come. Until then, or until 20 seconds have
        // passed, tick does not begin with the steps.
        if (text.contains(QStringLiteral("Datenschutz")))
            zustimmungGesehen = true;
        // The consent has its own answer and must come before the general buttons, among which
        // "Nein" would also be found.
        if (zustimmung.beantworte(f))
            return true;
        ++versuche;
        // Attempts one to three press the first usable button of the list, or Esc when there is
        // none. Attempts four to eight only wait, so a slow window has time to go, and from the
        // ninth on it is closed directly.
        if (versuche <= 3) {
            for (const char *n : {"BitBtnSchliessen", "BitBtnOK", "BitBtnOk", "BitBtnWeiter",
                                  "BitBtnNein", "BitBtnAbbrechen"})
                if (auto *b = kind<QAbstractButton>(f, n); b && b->isVisible() && b->isEnabled()) {
                    klicke(mitte(b));
                    return true;
                }
            f->activateWindow();
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        } else if (versuche > 8) {
            f->close();
        }
        return true;
    }

    // Compares without the & of the shortcut and without outer blanks, one level below the menu
    // bar. Yields null when the entry is missing, so the callers test the result.
    QAction *menueEintrag(const QString &oben, const QString &eintrag) const
    {
        for (QAction *o : w()->hauptmenue_->actions())
            if (o->menu() && o->text().remove(QLatin1Char('&')).trimmed() == oben)
                for (QAction *a : o->menu()->actions())
                    if (a->text().remove(QLatin1Char('&')).trimmed() == eintrag)
                        return a;
        return nullptr;
    }

    // Builds steps 1 to 6 and then calls the function below for the rest. The order of the list is
    // the order of the road, and later steps rely on what earlier ones left behind.
    void baueSchritte();
    void baueSchritteZweitesLabel();

    // Clicks the label's item in the label list beside the print page.
    bool klickeLabel(const QString &name)
    {
        // The panel may be missing, of another type or hidden. Then nothing is clicked and the
        // caller gets false.
        auto *seite = qobject_cast<TLabelListeSeite *>(w()->panellistview);
        QListWidget *l = seite ? seite->ListViewLabel : nullptr;
        if (!l || !l->isVisible())
            return false;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith(name)) {
                // The item has to be scrolled into view first, because its rectangle is then
                // turned into a point on the screen, and a real click there only reaches what is
                // visible.
                l->scrollToItem(l->item(i));
                klicke(l->viewport()->mapToGlobal(l->visualItemRect(l->item(i)).center()));
                return true;
            }
        return false;
    }

    // The print page shows this label.
    bool zeigtLabel(const QString &name) const
    {
        // The name is looked for behind ": ", so it must follow the label's caption text. Also
        // false while the print page is hidden, which lets the steps wait for both at once.
        TDruckSeite *d = w()->panelDruck();
        return d && d->isVisible() && d->lAktLabel->text().contains(QStringLiteral(": ") + name);
    }

    // A yes/no question whose text holds frage is answered with the button; true when it was.
    bool antworte(QWidget *f, const QString &frage, const char *knopf)
    {
        // Text and button must both fit, otherwise false, and the caller can try the next question
        // or leave the window to allgemein.
        if (!texte(f).contains(frage))
            return false;
        auto *b = kind<QAbstractButton>(f, knopf);
        if (!b || !b->isVisible())
            return false;
        // The first sight clicks at once. If the question is still there, the click is repeated on
        // each eighth tick, as the window may not have been ready for the first one.
        if (!gesehen.contains(f)) {
            gesehen << f;
            std::printf("   Frage: %s -> %s\n", qPrintable(texte(f).left(120)), knopf);
            klicke(mitte(b));
        } else if (++klickVersuche % 8 == 0) {
            f->activateWindow();
            klicke(mitte(b));
        }
        // True also on the ticks without a click. Otherwise allgemein would take over and perhaps
        // press another button.
        return true;
    }

    static Tauswahlqso *auswahl()
    {
        return sichtbar<Tauswahlqso>([](auto *) { return true; });
    }

    // Types the text into the edit; true once it holds it. A window that came up in between
    // may have taken the keys: then it is typed again.
    bool tippe(QLineEdit *e, const QString &text)
    {
        // The caller goes on only when this is true, so a step's next phase starts with the
        // complete text in the edit.
        if (e->text() == text)
            return true;
        // Keys arrive one after another, so a beginning of the text means typing is under way:
        // "DL9" waits for "DL9QDX". An empty edit or other text such as "DLX" is cleared and typed
        // again, and so is a beginning on which the eighth counted wait falls.
        if (e->text().isEmpty() || !text.startsWith(e->text()) || ++tippVersuche % 8 == 0) {
            e->clear();
            e->window()->activateWindow();
            klicke(mitte(e));
            e->setFocus();
            xdo({QStringLiteral("type"), text});
        }
        return false;
    }

    // Finds the editor even when it is hidden. The steps therefore ask its BlattAnsicht whether
    // the designer is really on the screen.
    static qdlabel::TMaskenEditorqd4 *editor()
    {
        for (QWidget *x : QApplication::allWidgets())
            if (auto *e = dynamic_cast<qdlabel::TMaskenEditorqd4 *>(x))
                return e;
        return nullptr;
    }
    // The widget must be visible before passt is asked. The list of all widgets has no order to
    // rely on, so passt has to be narrow enough to fit a single one. dynamic_cast also works for
    // classes without Q_OBJECT.
    template <class T> static T *sichtbar(const std::function<bool(T *)> &passt)
    {
        for (QWidget *x : QApplication::allWidgets())
            if (auto *t = dynamic_cast<T *>(x); t && t->isVisible() && passt(t))
                return t;
        return nullptr;
    }

    // Counts and reports a fault but does not end the step; the caller decides about that. index
    // must point to a step. The counter rises first, so the picture carries the number of its
    // fault.
    void schrittFehler(const QString &text)
    {
        ++g_fehler;
        std::printf("FEHLER %s -> %s\n", qPrintable(schritte[index].name), qPrintable(text));
        bild(QStringLiteral("fehler-%1").arg(g_fehler));
        std::fflush(stdout);
    }

    void tick()
    {
        // Stands before the test of ende, so the limit also covers a program that hangs while
        // closing. The current fault is added in the printed sum only, as main does not get to
        // print its own.
        if (uhr.elapsed() > kGesamtMs) {
            std::printf("FEHLER Zeit abgelaufen bei Schritt %lld\n", (long long)index);
            std::printf("%d passed, %d failed\n", g_ok, g_fehler + 1);
            // _exit leaves without flushing the C streams, so the last lines would be lost without
            // this.
            std::fflush(stdout);
            ::_exit(1);
        }
        if (ende)
            return;
        if (!begonnen) {
            // Before the road begins there is no step to ask, so each window goes to allgemein.
            // Every window starts the count of quiet ticks anew.
            if (QWidget *f = oberstes()) {
                allgemein(f);
                ruhigeTicks = 0;
                return;
            }
            // The questions of the first start (the consent, then the notice) come first.
            if (!zustimmungGesehen && uhr.elapsed() < 20000)
                return;
            // While the start screen is visible the program is still starting. andereFenster
            // leaves it out, so it has to be looked for here.
            bool startbild = false;
            for (QWidget *t : QApplication::topLevelWidgets())
                startbild = startbild || (qobject_cast<TStartWinForm *>(t) && t->isVisible());
            // The counter rises only when all conditions before it hold, so the road begins after
            // eleven such ticks, about 1.6 seconds. The window must be exposed as well, since
            // clicks through the X server need it on the screen.
            if (!startbild && w() && w()->isVisible() && w()->hauptmenue_ && w()->windowHandle() &&
                w()->windowHandle()->isExposed() && ++ruhigeTicks > 10) {
                // The steps are built only now because baueSchritte and its helpers need the main
                // window. index goes to -1 so that naechster moves to the first step.
                begonnen = true;
                baueSchritte();
                index = -1;
                ruhigeTicks = 0;
                naechster();
            }
            return;
        }
        // index is valid here: naechster has moved to an existing step, and once there is none,
        // ende stops tick earlier.
        TSchritt &s = schritte[index];
        // While a window is open, fertig is not asked, so a step cannot pass with a dialog left
        // over. What the step's own handler does not claim goes to allgemein.
        if (QWidget *f = oberstes()) {
            ruhigeTicks = 0;
            if (!s.fenster || !s.fenster(f))
                allgemein(f);
        } else if (s.fertig && s.fertig() && ++ruhigeTicks >= 3) {
            // Asked once, after three ticks on which the step was done and no window was open. A
            // window in between sets the count back to zero, so a late notice is still answered
            // first.
            const QString fehler = s.pruefung ? s.pruefung() : QString();
            if (fehler.isEmpty()) {
                ++g_ok;
                std::printf("ok      %s\n", qPrintable(s.name));
            } else {
                schrittFehler(fehler);
            }
            std::fflush(stdout);
            // A failed check ends the road, because the following steps build on its result:
            // without the chosen QSOs, for instance, there is nothing to preview or print.
            if (!fehler.isEmpty() || !naechster())
                beende();
            return;
        }
        // Reached on each tick on which the step did not finish, with or without a window. It also
        // ends steps that have set their phase to a value no branch knows.
        if (schrittUhr.elapsed() > kSchrittMs) {
            schrittFehler(QStringLiteral("hängt"));
            beende();
        }
    }

    // Moves to the next step and resets what belongs to one step only. False means the list is at
    // its end, and the caller then closes the program. Other counters keep their values unless a
    // step resets them itself.
    bool naechster()
    {
        ++index;
        if (index >= schritte.size())
            return false;
        gesehen.clear();
        phase = 0;
        ruhigeTicks = 0;
        schrittUhr.restart();
        // The index is copied into the function, so the right step is started even if index has
        // moved on before the event loop runs it.
        if (schritte[index].start)
            QTimer::singleShot(0, this, [this, i = index] { schritte[i].start(); });
        return true;
    }

    // The road ends (or stops after a failed step): the program is closed.
    void beende()
    {
        // Set before anything else, so that no further tick acts on the windows while the program
        // closes.
        ende = true;
        QTimer::singleShot(0, this, [this] {
            // The way of the user comes first. quit is only for the case that the menu entry
            // cannot be found.
            if (QAction *a = menueEintrag(QStringLiteral("Label"), QStringLiteral("Beenden")))
                a->trigger();
            else
                QApplication::quit();
        });
    }

    QElapsedTimer uhr;
    QElapsedTimer schrittUhr;
    QList<TSchritt> schritte;
    qsizetype index = -1;
    int ruhigeTicks = 0;
    int versuche = 0;
    // How far the current step has come. naechster sets it to 0, and the numbers mean something
    // different in each step. The value 9 is a dead end: no branch acts on it, and the step runs
    // into its time limit.
    int phase = 0;
    // The next two counters space out repeated typing and clicking. They run on across steps, so
    // the first repeat in a step can come earlier than after eight ticks.
    int tippVersuche = 0;
    int klickVersuche = 0;
    int vorschauSeite = 0;
    int vorschauSeiten = 0;
    // Which of the two placeholders step 3 is placing: 0 for CALL, 1 for RST_RCVD.
    int feldNr = 0;
    int warteTicks = 0;
    // -1 stands for not yet read, so a label that was not shown cannot be mistaken for one with an
    // empty list.
    int anzahlA = -1;
    int anzahlB = -1;
    // The sort as the print page shows it just before printing. The checks of steps 6 and 12
    // compare the page order with it.
    QString sortierung;
    // The calls of the rows unticked in step 6. It must reach three, as step 10 counts on three
    // QSOs staying in the first label's print list.
    QStringList offen;
    bool loeschfrage = false;
    int ergebnisZeilen = -1;
    bool begonnen = false;
    bool ende = false;
    bool zustimmungGesehen = false;
    TZustimmung zustimmung;
    // QPointer turns null when its window is deleted, so a new window at the same address is not
    // taken for one already seen.
    QList<QPointer<QWidget>> gesehen;
};

void TLabelweg::baueSchritte()
{
    THauptWin *h = w();
    // 1. The own call, typed in Programm-Optionen > Persönliche Daten.
    schritte << TSchritt{
        QStringLiteral("eigenes Rufzeichen in Programm-Optionen"),
        [this] {
            QAction *a =
                menueEintrag(QStringLiteral("Extras"), QStringLiteral("Programm-Optionen"));
            if (!a)
                schrittFehler(QStringLiteral("kein Menüeintrag Programm-Optionen"));
            else
                a->trigger();
        },
        [this](QWidget *f) {
            auto *form = dynamic_cast<TFormEinstellung *>(f);
            if (!form)
                return false;
            auto *e = kind<QLineEdit>(form, "erufzeichen");
            // Phase 0 switches the page of the form directly, phase 1 types the call once the edit
            // is visible there, and phase 2 leaves with the button that saves.
            if (phase == 0 && e) {
                form->panelMenueAllgemeinClick(2);
                ++phase;
                return true;
            }
            if (phase == 1 && e && e->isVisible()) {
                // A locked edit cannot be typed into. The fault is counted at once and the phase
                // moves on, so the form is closed in the normal way instead of waiting for the
                // time limit.
                if (!e->isEnabled()) {
                    schrittFehler(QStringLiteral("Rufzeichen* ist gesperrt"));
                    ++phase;
                    return true;
                }
                if (tippe(e, kCall))
                    ++phase;
                return true;
            }
            if (phase == 2) {
                bild(QStringLiteral("optionen"));
                if (auto *b = kind<QAbstractButton>(form, "btnendevx4"))
                    klicke(mitte(b));
                ++phase;
                return true;
            }
            // Claims the form on ticks with nothing to do; otherwise allgemein would close it
            // while it is still needed.
            return true;
        },
        [this] { return phase >= 3; },
        [] {
            // Asks the stored setting and not the edit, so the step passes only if the form has
            // really taken over the call.
            return oSetups->GetGlobCall() == kCall
                       ? QString()
                       : QStringLiteral("eigenes Rufzeichen ist „%1“").arg(oSetups->GetGlobCall());
        }};
    // 2. Label > Neu: the dialog, a card of the own call, the log file bound to it.
    schritte << TSchritt{
        QStringLiteral("Label > Neu mit Logbuch"),
        [this] {
            // The file dialog of the import is answered with the log file.
            importDienste().HoleDatei = [] { return g_adif; };
            QAction *a = menueEintrag(QStringLiteral("Label"), QStringLiteral("Neu (Assistent)"));
            if (!a)
                schrittFehler(QStringLiteral("kein Menüeintrag Label > Neu"));
            else
                a->trigger();
        },
        [this](QWidget *f) {
            if (auto *z = dynamic_cast<TLogbuchZuordnungForm *>(f)) {
                if (!gesehen.contains(f)) {
                    gesehen << f;
                    bild(QStringLiteral("logbuch-zuordnen"));
                }
                // The state of the form decides the next click, so no phase is needed: while the
                // panel is hidden it is switched, then the other button is clicked as soon as it
                // is enabled.
                if (z->panelalle->isHidden())
                    klicke(mitte(z->btnUmschaltung));
                else if (z->btnNameVerz->isEnabled())
                    klicke(mitte(z->btnNameVerz));
                return true;
            }
            auto *n = dynamic_cast<TLabelNeuForm *>(f);
            if (!n)
                return false;
            if (phase == 0) {
                const int i = n->cFormat->findText(QStringLiteral("QSL-Karte 9 x 14 cm"));
                // findText gives -1 for a missing entry. The dialog is then cancelled, the editor
                // does not appear, and the step ends at its time limit.
                if (i < 0) {
                    schrittFehler(QStringLiteral("kein Format QSL-Karte 9 x 14 cm"));
                    n->btnabbruchvx4->click();
                    return true;
                }
                // Repeated on each tick until the name is typed. Setting the index that is already
                // current changes nothing.
                n->cFormat->setCurrentIndex(i);
                if (tippe(n->eName, kLabelName))
                    ++phase;
            } else if (phase == 1 && n->eName->text() == kLabelName) {
                bild(QStringLiteral("label-neu"));
                if (!n->btnLBZuordnung->isEnabled())
                    schrittFehler(QStringLiteral("Logbuch zuordnen gesperrt"));
                klicke(mitte(n->btnLBZuordnung));
                ++phase;
            } else if (phase == 2 && !n->btnLBZuordnung->isVisible()) {
                bild(QStringLiteral("label-neu-mit-logbuch"));
                klicke(mitte(n->btnspeichern));
                ++phase;
            }
            return true;
        },
        [this] {
            auto *e = editor();
            // The dialog being gone is not enough: the new card must be visible in the designer,
            // because step 3 works on it at once.
            return phase >= 3 && e && e->BlattAnsicht && e->BlattAnsicht->isVisible();
        },
        [] {
            // The name is compared without outer blanks. A missing project list or a missing
            // current label counts as a fault too.
            TdbProject *l = oProjecte ? oProjecte->getAktLabel() : nullptr;
            if (!l || l->Name().trimmed() != kLabelName)
                return QStringLiteral("das neue Label ist nicht das aktuelle");
            return QString();
        }};
    // 3. A placeholder of the QSO's call, placed with the designer's tool: the tool, the
    // field in the placeholder list, a click on the card; then saved.
    schritte << TSchritt{
        QStringLiteral("Platzhalter mit dem Werkzeug"), {}, {}, [this] {
            qdlabel::TMaskenEditorqd4 *e = editor();
            // Saved: the editor is gone or hidden.
            if (phase == 4)
                return !e || !e->BlattAnsicht || !e->BlattAnsicht->isVisible();
            if (!e || !e->BlattAnsicht)
                return false;
            auto *liste = sichtbar<qdlabel::TPlatzhalterListe>([](auto *) { return true; });
            // Phases 0 to 2 run twice, for feldNr 0 and 1: open the list with the tool, choose the
            // field, click on the card. Phase 3 then saves. All of it sits in fertig, as the
            // designer is part of the main window and no dialog is open.
            if (phase == 0) {
                // When the list is already open the tool is not clicked again, as another click
                // could switch it off.
                if (liste && liste->count() > 0) {
                    ++phase;
                } else if (auto *b = sichtbar<QToolButton>(
                               [](QToolButton *t) { return t->property("Tag").toInt() == 681; })) {
                    klicke(mitte(b));
                    warteTicks = 0;
                    ++phase;
                }
            } else if (phase == 1 && !(liste && liste->count() > 0)) {
                // The click may have switched the active tool off: once more.
                if (++warteTicks > 12)
                    phase = 0;
            } else if (phase == 1 && liste && liste->count() > 0) {
                const QString feld =
                    feldNr == 0 ? QStringLiteral("CALL") : QStringLiteral("RST_RCVD");
                int zeile = -1;
                for (int i = 0; i < liste->count() && zeile < 0; ++i)
                    if (liste->item(i)->text().trimmed().compare(feld, Qt::CaseInsensitive) == 0)
                        zeile = i;
                // The fault names the fields that are there, which shows whether the list was
                // wrong or only a name differs. Phase 9 then stops the step from doing anything
                // further.
                if (zeile < 0) {
                    QStringList t;
                    for (int i = 0; i < liste->count(); ++i)
                        t << liste->item(i)->text().trimmed();
                    schrittFehler(
                        QStringLiteral("kein Feld %1 in der Platzhalterliste: ").arg(feld) +
                        t.join(QLatin1Char('|')).left(300));
                    phase = 9;
                    return false;
                }
                liste->scrollToItem(liste->item(zeile));
                klicke(liste->viewport()->mapToGlobal(
                    liste->visualItemRect(liste->item(zeile)).center()));
                ++phase;
            } else if (phase == 2) {
                bild(QStringLiteral("designer-platzhalterliste"));
                QWidget *b = e->BlattAnsicht;
                // The call in the upper half, the report below it.
                const QPoint versatz(b->width() / 8,
                                     feldNr == 0 ? b->height() / 8 : -b->height() / 8);
                // The offset is subtracted, so a positive height moves the point up. On a card of
                // 800 x 480 the centre is (399, 239): CALL goes to (299, 179) and RST_RCVD to
                // (299, 299), far enough apart to stay separate.
                klicke(b->mapToGlobal(b->rect().center() - versatz));
                // After the first field everything starts again with the second one; after the
                // second the step goes on to saving.
                if (feldNr == 0) {
                    feldNr = 1;
                    phase = 0;
                } else {
                    ++phase;
                }
            } else if (phase == 3) {
                bild(QStringLiteral("designer-platzhalter"));
                if (auto *b = sichtbar<QPushButton>([](QPushButton *t) {
                        return t->objectName() == QLatin1String("btnfertigzustartseite");
                    }))
                    klicke(mitte(b));
                ++phase;
            }
            return false;
        }};
    // 4. The print page, the selection screen, a criterion: CALL begins with DL or G.
    schritte << TSchritt{
        QStringLiteral("QSOs nach Kriterium auswählen"),
        [this] {
            if (QAction *a = menueEintrag(QStringLiteral("Label"), QStringLiteral("Drucken")))
                a->trigger();
        },
        [this](QWidget *f) {
            auto *feld = kind<QComboBox>(f, "cbFeldNur1");
            auto *op = kind<QComboBox>(f, "cbOpNur1");
            auto *wert = kind<QLineEdit>(f, "eWertNur1");
            auto *ok = kind<QAbstractButton>(f, "btnOK");
            // The criterion window is recognised by its four controls and not by its class. Other
            // windows get false and are left to allgemein.
            if (!feld || !op || !wert || !ok)
                return false;
            // fertig has opened this window in phase 1. Here the criterion is filled in and
            // confirmed, and fertig goes on with phase 3 when the window has closed.
            if (phase == 2) {
                // Compared without case and outer blanks. The loop ends either on the entry or at
                // count(), which means it is missing.
                int i = 0;
                while (i < feld->count() && feld->itemText(i).trimmed().compare(
                                                QStringLiteral("CALL"), Qt::CaseInsensitive) != 0)
                    ++i;
                if (i == feld->count()) {
                    schrittFehler(QStringLiteral("kein Feld CALL im Kriterium"));
                    phase = 9;
                    return false;
                }
                feld->setCurrentIndex(i);
                op->setCurrentIndex(op->findText(QStringLiteral("beginnt mit")));
                // The comma separates two beginnings, so DL1ABC and G4XYZ both fit and OK1XYZ does
                // not. OK is clicked only when the whole value is in the edit.
                if (tippe(wert, QStringLiteral("DL,G"))) {
                    bild(QStringLiteral("kriterium"));
                    klicke(mitte(ok));
                    ++phase;
                }
            }
            return true;
        },
        [this] {
            auto *seite = w()->panelDruck();
            // fertig drives the main window here: phase 0 opens the selection, 1 the criterion, 3
            // takes the selection over, and 4 waits for the print page to be back. Phase 2 belongs
            // to the handler above.
            if (phase == 0 && seite && seite->isVisible() && seite->btnhinzufuegen->isVisible()) {
                klicke(mitte(seite->btnhinzufuegen));
                ++phase;
            } else if (phase == 1) {
                if (auto *a = sichtbar<Tauswahlqso>([](auto *) { return true; })) {
                    klicke(mitte(a->btnAuswahl));
                    ++phase;
                }
            } else if (phase == 3) {
                if (auto *a = sichtbar<Tauswahlqso>([](auto *) { return true; })) {
                    bild(QStringLiteral("auswahl"));
                    klicke(mitte(a->btnOK));
                    ++phase;
                }
            } else if (phase == 4) {
                return seite && seite->isVisible();
            }
            return false;
        },
        [this] {
            // 15 with the present calls. The number is computed from them, so it follows when
            // kCalls changes.
            const qsizetype soll = gewaehlt().size();
            return w()->qsoliste.size() == soll
                       ? QString()
                       : QStringLiteral("%1 QSOs in der Druckliste statt %2")
                             .arg(w()->qsoliste.size())
                             .arg(soll);
        }};
    // 5. The preview: page 1 shown, closed with Esc.
    schritte << TSchritt{QStringLiteral("Druckvorschau"),
                         [this] { klicke(mitte(w()->panelDruck()->btnDruckV)); },
                         [this](QWidget *f) {
                             auto *v = dynamic_cast<qdprint::TLabelDruckvorschauFormVx4 *>(f);
                             if (!v)
                                 return false;
                             if (phase == 0 && v->isVisible() && v->lbSeiten->count() > 0) {
                                 // Rows count from 0, so the first page is 1. Without a current
                                 // row the value is 0, which the check below reports too.
                                 vorschauSeite = v->lbSeiten->currentRow() + 1;
                                 vorschauSeiten = v->lbSeiten->count();
                                 // The picture is taken from the window itself before Esc goes
                                 // out, as the preview is gone afterwards.
                                 v->grab().save(g_ordner + QStringLiteral("/labelweg-vorschau.png"));
                                 v->activateWindow();
                                 xdo({QStringLiteral("key"), QStringLiteral("Escape")});
                                 ++phase;
                             }
                             return true;
                         },
                         [this] { return phase >= 1 && w()->panelDruck()->isVisible(); },
                         [this] {
                             return vorschauSeite == 1
                                        ? QString()
                                        : QStringLiteral("die Vorschau zeigte Seite %1 von %2")
                                              .arg(vorschauSeite)
                                              .arg(vorschauSeiten);
                         }};
    // 6. Printed into a PDF file through the printer dialog; the result list taken with OK.
    schritte << TSchritt{
        QStringLiteral("Drucken in PDF-Datei und Ergebnisliste"),
        [this] {
            // Read before the click, since the check must compare the pages with the sort that was
            // in force when printing began.
            sortierung = w()->panelDruck()->eSortierung->currentText();
            klicke(mitte(w()->panelDruck()->btnDruck));
        },
        [this](QWidget *f) {
            if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(f)) {
                if (phase == 0) {
                    // The test runs without a printer, so the dialog should open with the PDF
                    // entry chosen; the path edit belongs to that entry.
                    if (d->cbDrucker->currentText() != qdprint::TDruckerWahlForm::PdfEintrag())
                        schrittFehler(QStringLiteral("ohne Drucker ist „%1“ gewählt")
                                          .arg(d->cbDrucker->currentText()));
                    if (tippe(d->ePdfDatei, g_pdf)) {
                        bild(QStringLiteral("druckerwahl"));
                        klicke(mitte(d->btnOK));
                        ++phase;
                    }
                } else if (++klickVersuche % 8 == 0) {
                    d->activateWindow();
                    klicke(mitte(d->btnOK));
                }
                return true;
            }
            if (auto *e = dynamic_cast<TLabelListeGedrucktForm *>(f)) {
                if (phase == 1) {
                    // Kept for the check, as the list is gone with its window. Zero rows would
                    // mean that printing reported nothing.
                    ergebnisZeilen = e->liste->count();
                    // Three QSOs are left unticked: they stay in the print list.
                    offen.clear();
                    for (int i = 0; i < e->liste->count(); ++i) {
                        QListWidgetItem *z = e->liste->item(i);
                        for (const int nr : kOffen) {
                            const QStringList k = kennung(nr);
                            // Call, date and time must all be in the row. QSO 13, for example, is
                            // found as DL1ABC, 06.02.2023 and 13:17, while other rows of DL1ABC
                            // stay ticked.
                            if (z->text().contains(k[0]) && z->text().contains(k[1]) &&
                                z->text().contains(k[2])) {
                                z->setCheckState(Qt::Unchecked);
                                offen << k[0];
                            }
                        }
                    }
                    bild(QStringLiteral("ergebnisliste"));
                    klicke(mitte(e->btnEndeVx4));
                    ++phase;
                } else if (++klickVersuche % 8 == 0) {
                    // The window was not yet on the screen for the first click.
                    e->activateWindow();
                    klicke(mitte(e->btnEndeVx4));
                }
                return true;
            }
            return false;
        },
        [this] { return phase >= 2 && w()->panelDruck()->isVisible(); },
        [this] {
            // The plain causes come first: no file, an empty result list, wrong ticks. After them
            // the page size, the order and the content are compared, so the fault named is the one
            // nearest to the cause.
            if (!QFile::exists(g_pdf))
                return QStringLiteral("keine PDF-Datei %1").arg(g_pdf);
            if (ergebnisZeilen <= 0)
                return QStringLiteral("die Ergebnisliste war leer");
            const QStringList seiten = pdfSeiten(g_pdf);
            const QString text = seiten.join(QLatin1Char('\f'));
            if (offen.size() != 3)
                return QStringLiteral("in der Ergebnisliste %1 statt 3 QSOs abgehakt: %2")
                    .arg(offen.size())
                    .arg(offen.join(QLatin1Char(',')));
            if (const QString f = kartenFormatFehler(g_pdf); !f.isEmpty())
                return f;
            if (const QString f = reihenfolgeFehler(sortierung, seitenCalls(seiten)); !f.isEmpty())
                return f;
            // Compared by call, in both directions: each chosen call must be somewhere in the
            // text, and none of the others, such as OK1XYZ or PA0DDD. The number of cards is
            // checked in step 12.
            QStringList fehlt, zuviel;
            for (const QString &c : gewaehlt())
                if (!text.contains(c) && !fehlt.contains(c))
                    fehlt << c;
            for (const char *c : kCalls)
                if (!gewaehlt().contains(QLatin1String(c)) && text.contains(QLatin1String(c)))
                    zuviel << QLatin1String(c);
            if (!fehlt.isEmpty() || !zuviel.isEmpty())
                return QStringLiteral("im PDF fehlen %1, zu viel: %2")
                    .arg(fehlt.join(QLatin1Char(',')), zuviel.join(QLatin1Char(',')));
            return QString();
        }};
    (void)h;
    baueSchritteZweitesLabel();
}

void TLabelweg::baueSchritteZweitesLabel()
{
    // 7. A second card bound to a log file of its own, saved with "Speichern und zur
    // Startseite".
    schritte << TSchritt{
        QStringLiteral("zweites Label mit eigenem Logbuch"),
        [this] {
            // Replaces the answer of step 2, so the second label is bound to its own log. With the
            // first file still in place the two labels would share their QSOs.
            importDienste().HoleDatei = [] { return g_adif2; };
            if (QAction *a =
                    menueEintrag(QStringLiteral("Label"), QStringLiteral("Neu (Assistent)")))
                a->trigger();
            else
                schrittFehler(QStringLiteral("kein Menüeintrag Label > Neu"));
        },
        [this](QWidget *f) {
            if (auto *z = dynamic_cast<TLogbuchZuordnungForm *>(f)) {
                if (z->panelalle->isHidden())
                    klicke(mitte(z->btnUmschaltung));
                else if (z->btnNameVerz->isEnabled())
                    klicke(mitte(z->btnNameVerz));
                return true;
            }
            auto *n = dynamic_cast<TLabelNeuForm *>(f);
            if (!n)
                return false;
            if (phase == 0) {
                // The result needs no test here: without this format step 2 would have failed and
                // the road would have ended there.
                n->cFormat->setCurrentIndex(
                    n->cFormat->findText(QStringLiteral("QSL-Karte 9 x 14 cm")));
                if (tippe(n->eName, kLabelName2))
                    ++phase;
            } else if (phase == 1 && n->eName->text() == kLabelName2) {
                klicke(mitte(n->btnLBZuordnung));
                ++phase;
            } else if (phase == 2 && !n->btnLBZuordnung->isVisible()) {
                klicke(mitte(n->btnspeichern));
                ++phase;
            }
            return true;
        },
        [this] {
            qdlabel::TMaskenEditorqd4 *e = editor();
            // This local value hides the member of the same name; it only says whether the
            // designer is open.
            const bool offen = e && e->BlattAnsicht && e->BlattAnsicht->isVisible();
            if (phase == 3 && offen) {
                if (auto *b = sichtbar<QPushButton>([](QPushButton *t) {
                        return t->objectName() == QLatin1String("btnfertigzustartseite");
                    })) {
                    klicke(mitte(b));
                    ++phase;
                }
                return false;
            }
            // Three things together: the button was clicked, the designer is closed and the start
            // page is visible. Step 8 clicks a tile there right away.
            return phase == 4 && !offen && w()->startseite && w()->startseite->isVisible();
        },
        [] {
            TdbProject *l = oProjecte ? oProjecte->getAktLabel() : nullptr;
            return l && l->Name().trimmed() == kLabelName2
                       ? QString()
                       : QStringLiteral("das zweite Label ist nicht das aktuelle");
        }};
    // 8. The DRUCKEN tile: the print page shows the new label with its own file and list.
    schritte << TSchritt{QStringLiteral("Drucken-Kachel zeigt das neue Label"),
                         [this] {
                             bild(QStringLiteral("startseite-zweites-label"));
                             klicke(mitte(w()->startseite->caption(enumStartCaption::Drucken1)));
                         },
                         {},
                         [this] { return zeigtLabel(kLabelName2); },
                         [this] {
                             TDruckSeite *d = w()->panelDruck();
                             bild(QStringLiteral("druckseite-zweites-label"));
                             const QString datei = d->lAktLogbuchvx4->text();
                             // Only the file name is compared, as the page may show more of the
                             // path. "testlog.adi" does not end with "testlog2.adi", so the first
                             // label's log is noticed.
                             if (!datei.endsWith(QFileInfo(g_adif2).fileName()))
                                 return QStringLiteral("die Druckseite zeigt „%1“ zum Label %2")
                                     .arg(datei, kLabelName2);
                             // Nothing has been chosen for this label yet. The three QSOs left
                             // from step 6 belong to the first label and must not appear here.
                             return w()->qsoliste.isEmpty()
                                        ? QString()
                                        : QStringLiteral(
                                              "die Druckseite zeigt %1 QSOs eines anderen Labels")
                                              .arg(w()->qsoliste.size());
                         }};
    // 9. All QSOs of the second log into its print list.
    schritte << TSchritt{
        QStringLiteral("zweites Label: alle QSOs auswählen"),
        [this] { klicke(mitte(w()->panelDruck()->btnhinzufuegen)); },
        [this](QWidget *f) {
            // The log was read a moment ago, so reading it again is declined, while taking over
            // the selection is confirmed. The text of the question decides which answer is given.
            return antworte(f, QStringLiteral("Logbuchdaten aktualisieren?"), "BitBtnNein") ||
                   antworte(f, QStringLiteral("übernehmen?"), "BitBtnJa");
        },
        [this] {
            Tauswahlqso *a = auswahl();
            // Each phase waits for the counters of the selection window, because a click takes
            // effect only later. First the log must be loaded, then all of it marked, then the
            // marks gone and the print list filled.
            if (phase == 0 && a && a->anzahlLogbuch() > 0) {
                klicke(mitte(a->btnAlleAuswaehlen));
                ++phase;
            } else if (phase == 1 && a && a->anzahlMarkiert() == a->anzahlLogbuch()) {
                klicke(mitte(a->btnLinksRechts));
                ++phase;
            } else if (phase == 2 && a && a->anzahlMarkiert() == 0 && a->anzahlDruckliste() > 0) {
                klicke(mitte(a->btnOK));
                ++phase;
            } else if (phase == 3) {
                return zeigtLabel(kLabelName2);
            }
            return false;
        },
        [this] {
            return w()->qsoliste.size() == 6 ? QString()
                                             : QStringLiteral("%1 QSOs in der Druckliste statt 6")
                                                   .arg(w()->qsoliste.size());
        }};
    // 10. On the print page from one label to the other and back: each keeps its list.
    schritte << TSchritt{
        QStringLiteral("Labelwechsel behält beide Drucklisten"),
        [this] {
            // Cleared when the step starts; the window handler sets it and the check at the end
            // reads it.
            loeschfrage = false;
            if (!klickeLabel(kLabelName))
                schrittFehler(QStringLiteral("kein Eintrag %1 in der Labelliste").arg(kLabelName));
        },
        [this](QWidget *f) {
            // The old question; Return would answer "Ja".
            if (texte(f).contains(QStringLiteral("Datenauswahl löschen?")))
                loeschfrage = true;
            // The question is answered so that the road can go on, but the step fails afterwards
            // through loeschfrage.
            return antworte(f, QStringLiteral("Datenauswahl löschen?"), "BitBtnJa");
        },
        [this] {
            // The size is read only once the page names the label. Right after the click it still
            // shows the old label with the old list.
            if (phase == 0 && zeigtLabel(kLabelName)) {
                anzahlA = int(w()->qsoliste.size());
                bild(QStringLiteral("labelwechsel-erstes"));
                klickeLabel(kLabelName2);
                ++phase;
            } else if (phase == 1 && zeigtLabel(kLabelName2)) {
                anzahlB = int(w()->qsoliste.size());
                return true;
            }
            return false;
        },
        [this] {
            if (loeschfrage)
                return QStringLiteral("beim Labelwechsel kam die Frage „Datenauswahl löschen?“");
            // The first label keeps the 3 QSOs unticked in step 6, as the other 12 of its 15 were
            // confirmed as printed. The second keeps all 6 from step 9.
            if (anzahlA != 3 || anzahlB != 6)
                return QStringLiteral("nach dem Wechsel %1 und %2 QSOs statt 3 und 6")
                    .arg(anzahlA)
                    .arg(anzahlB);
            return QString();
        }};
    // 11. The first log grew and changed order; read again, everything selected: each QSO
    // once in the print list.
    schritte << TSchritt{
        QStringLiteral("Logbuch neu eingelesen, alle ausgewählt"),
        [this] {
            QFile f(g_adif);
            // Opening for writing empties the old file, so the log is replaced and not extended.
            if (!f.open(QIODevice::WriteOnly) || f.write(adifGewachsen()) < 0)
                schrittFehler(QStringLiteral("das Logbuch kann nicht geschrieben werden"));
            // Closing writes out what is still buffered. This has to happen before the label is
            // clicked, as the program may read the file from then on.
            f.close();
            klickeLabel(kLabelName);
        },
        [this](QWidget *f) {
            // This time the log is to be read again. The question about QSOs already printed gets
            // "Nein", which keeps the 12 finished ones out of the print list.
            return antworte(f, QStringLiteral("Logbuchdaten aktualisieren?"), "BitBtnJa") ||
                   antworte(f, QStringLiteral("übernehmen?"), "BitBtnJa") ||
                   antworte(f, QStringLiteral("bereits ein Label gedruckt"), "BitBtnNein");
        },
        [this] {
            Tauswahlqso *a = auswahl();
            if (phase == 0 && zeigtLabel(kLabelName)) {
                klicke(mitte(w()->panelDruck()->btnhinzufuegen));
                ++phase;
            } else if (phase == 1 && a && a->anzahlLogbuch() == 38) {
                klicke(mitte(a->btnAlleAuswaehlen));
                ++phase;
            } else if (phase == 2 && a && a->anzahlMarkiert() == 38) {
                klicke(mitte(a->btnLinksRechts));
                ++phase;
            } else if (phase == 3 && a && a->anzahlMarkiert() == 0) {
                bild(QStringLiteral("auswahl-nach-einlesen"));
                klicke(mitte(a->btnOK));
                ++phase;
            } else if (phase == 4) {
                return zeigtLabel(kLabelName);
            }
            return false;
        },
        [this] {
            // Without the line number and the key each line is the QSO's fields.
            QStringList felder;
            // Takes what follows the first ")" and of that what precedes the first "[". A line
            // such as "3) G3NNN 12.02. [17]" leaves " G3NNN 12.02. ", so the same QSO under two
            // numbers or keys is found.
            for (const QString &z : w()->qsoliste)
                felder << z.section(QLatin1Char(')'), 1).section(QLatin1Char('['), 0, 0);
            QStringList doppelt;
            for (int i = 0; i < felder.size(); ++i)
                if (felder.indexOf(felder[i]) != i)
                    doppelt << felder[i].left(40);
            if (!doppelt.isEmpty())
                return QStringLiteral("doppelt in der Druckliste: %1")
                    .arg(doppelt.join(QLatin1Char('|')));
            // 15 never printed, 8 new and the 3 left unticked.
            return felder.size() == 26
                       ? QString()
                       : QStringLiteral("%1 QSOs in der Druckliste statt 26").arg(felder.size());
        }};
    // 12. Printed again: each QSO on one card, the corrected report on its card.
    schritte << TSchritt{
        QStringLiteral("Druck nach dem Einlesen"),
        [this] {
            sortierung = w()->panelDruck()->eSortierung->currentText();
            // Starts the spacing anew, so that the first repeated click comes after a full eight
            // ticks.
            klickVersuche = 0;
            klicke(mitte(w()->panelDruck()->btnDruck));
        },
        [this](QWidget *f) {
            if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(f)) {
                if (phase == 0) {
                    // A second file, so the check cannot read the pages of step 6 by mistake.
                    if (tippe(d->ePdfDatei, g_pdf2)) {
                        klicke(mitte(d->btnOK));
                        ++phase;
                    }
                } else if (++klickVersuche % 8 == 0) {
                    d->activateWindow();
                    klicke(mitte(d->btnOK));
                }
                return true;
            }
            if (auto *e = dynamic_cast<TLabelListeGedrucktForm *>(f)) {
                if (phase == 1) {
                    klicke(mitte(e->btnEndeVx4));
                    ++phase;
                } else if (++klickVersuche % 8 == 0) {
                    e->activateWindow();
                    klicke(mitte(e->btnEndeVx4));
                }
                return true;
            }
            return false;
        },
        [this] { return phase >= 2 && w()->panelDruck()->isVisible(); },
        [this] {
            const QStringList seiten = pdfSeiten(g_pdf2);
            // One page per QSO of the print list, 15 + 8 + 3. The number comes first, as the
            // comparisons after it would be hard to read with cards missing.
            if (seiten.size() != 26)
                return QStringLiteral("%1 Seiten statt 26 im PDF").arg(seiten.size());
            if (const QString f = kartenFormatFehler(g_pdf2); !f.isEmpty())
                return f;
            if (const QString f = reihenfolgeFehler(sortierung, seitenCalls(seiten)); !f.isEmpty())
                return f;
            QStringList karten;
            // Runs of blanks and line breaks become one blank, so that equal cards compare equal
            // even if pdftotext spaces them differently.
            for (const QString &t : seiten)
                karten << t.simplified();
            for (int i = 0; i < karten.size(); ++i)
                if (karten.indexOf(karten[i]) != i)
                    return QStringLiteral("die Karte „%1“ ist doppelt").arg(karten[i]);
            // The cards of the QSOs left unticked: once each, with the log's present report.
            const auto mitWort = [&karten](const QString &wort) {
                QStringList r;
                for (const QString &k : karten)
                    if (k.split(QLatin1Char(' ')).contains(wort))
                        r << k;
                return r;
            };
            const QStringList neu = mitWort(QLatin1String(kKorrekturNeu));
            // The new report must be on one card only, and that card must belong to G3NNN, the
            // call of QSO 7.
            if (neu.size() != 1 || !neu[0].contains(kennung(kKorrigiert)[0]))
                return QStringLiteral("der berichtigte Rapport %1 steht auf %2 Karten: %3")
                    .arg(QLatin1String(kKorrekturNeu))
                    .arg(neu.size())
                    .arg(neu.join(QLatin1Char('|')));
            if (!mitWort(QLatin1String(kKorrekturAlt)).isEmpty())
                return QStringLiteral("der alte Rapport %1 ist noch gedruckt")
                    .arg(QLatin1String(kKorrekturAlt));
            // The remaining two are QSO 5 with "-6" and QSO 13 with "-14". Their reports did not
            // change when the log was read again, so each must be found exactly once.
            for (const int nr : kOffen)
                if (nr != kKorrigiert &&
                    mitWort(QString::fromLatin1(rapport(nr, true))).size() != 1)
                    return QStringLiteral("die Karte von %1 steht nicht genau einmal im PDF")
                        .arg(kennung(nr)[0]);
            return QString();
        }};
}

void starteLabelweg()
{
    // The application owns the driver and deletes it at its end.
    new TLabelweg(QCoreApplication::instance());
}

} // namespace

// Qt calls the function while the application object is being created inside qardistoMain. The
// driver is thus in place before the first window, and the program needs no code for it.
Q_COREAPP_STARTUP_FUNCTION(starteLabelweg)

int main(int argc, char **argv)
{
    // Line buffering also when the output goes into a pipe, so the steps done so far can be read
    // if the program ends abruptly.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The same variable as for the round of clicks; the names of the pictures begin with
    // "labelweg-" and so stay apart. Without it they go to the current folder.
    g_ordner = qEnvironmentVariable("QD_KLICKRUNDE_BILDER", QStringLiteral("."));
    g_adif = QDir::homePath() + QStringLiteral("/Documents/testlog.adi");
    g_pdf = QDir::homePath() + QStringLiteral("/Documents/karten.pdf");
    g_adif2 = QDir::homePath() + QStringLiteral("/Documents/testlog2.adi");
    g_pdf2 = QDir::homePath() + QStringLiteral("/Documents/karten2.pdf");
    // Both logs must exist before the program starts. The folder Documents is not created here:
    // when it is missing, opening fails and the helper ends with 1 and without a summary.
    for (const auto &[datei, inhalt] : {std::pair{g_adif, adif()}, std::pair{g_adif2, adif2()}}) {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) < 0)
            return 1;
    }
    const int rc = qardistoMain(argc, argv);
    std::printf("Programm beendet mit %d\n", rc);
    // A failing end of the program counts as a fault even if all steps passed.
    if (rc != 0)
        ++g_fehler;
    std::printf("%d passed, %d failed\n", g_ok, g_fehler);
    // At least one passed step is required, so a program that ends before the road has begun does
    // not count as a success.
    return g_fehler == 0 && g_ok > 0 ? 0 : 1;
}
