// The program itself, with a driver that clicks, through the X server (xdotool), every tile,
// every entry of the extra-functions pop-up and every menu entry, and after each checks that
// the main window shows a page. Dialogs that come up are answered: the privacy consent with
// "Ja", questions with "Nein", notices with their button, anything else with Esc. Ends with
// "Beenden" and prints one line per step and "N passed, M failed".
#include "base/Cursors.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "shell/StartSeite.h"
#include "shell/StartWin.h"

#include "xklick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The whole round; generous, as a loaded machine (two cores, tests beside it) may be slow.
constexpr int kGesamtMs = 150000;
// One step may take this long to settle before it counts as stuck.
constexpr int kSchrittMs = 20000;

struct TSchritt
{
    QString name;
    // Phase 1: the first click; phase 2 (optional): the item in the menu that opened.
    std::function<QPoint()> erster;
    std::function<QMenu *()> menue = {};
    QString eintrag = {};
    // A further check after the step: the fault, or empty.
    std::function<QString()> pruefung = {};
};

int g_ok = 0;
int g_fehler = 0;
QString g_ordner;

using namespace qdtest::xklick;

class TKlickrunde : public QObject
{
public:
    explicit TKlickrunde(QObject *parent) : QObject(parent)
    {
        uhr.start();
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &TKlickrunde::tick);
        t->start(120);
    }

private:
    enum class Zustand { WarteAufFenster, Bereit, Phase2, Warte, Ende };

    THauptWin *w() const { return HauptWin; }

    // Windows of the program other than the main window, the start screen and menus.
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

    // Answers one open window; true when one was there.
    bool beantworte()
    {
        const QList<QWidget *> offen = andereFenster();
        if (offen.isEmpty())
            return false;
        QWidget *f = QApplication::activeModalWidget();
        if (!f || !offen.contains(f))
            f = offen.last();
        const QString text = texte(f);
        if (!gesehen.contains(f)) {
            gesehen << f;
            versuche = 0;
            std::printf("   Fenster: %s\n", qPrintable(text.left(120)));
            // The first sight of each window, to look at.
            QString name = f->windowTitle().toLower();
            name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
            if (!bilder.contains(QStringLiteral("fenster:") + name) && f->isVisible()) {
                bilder << QStringLiteral("fenster:") + name;
                f->grab().save(g_ordner + QStringLiteral("/klickrunde-fenster-%1.png").arg(name));
            }
            // A user never gets to see the program's insides.
            for (const char *innen : {"Keine aktuelle Zeile", "QDLABELS", "SQLITE", "SELECT "})
                if (text.contains(QLatin1String(innen), Qt::CaseInsensitive)) {
                    ++g_fehler;
                    std::printf("FEHLER technische Meldung: %s\n", qPrintable(text.left(200)));
                    break;
                }
        }
        if (zustimmung.beantworte(f))
            return true;
        ++versuche;
        const bool datenschutz = text.contains(QStringLiteral("Datenschutz"));
        QStringList namen{QStringLiteral("BitBtnNein"), QStringLiteral("BitBtnAbbrechen"),
                          QStringLiteral("BitBtnSchliessen"), QStringLiteral("BitBtnWeiter"),
                          QStringLiteral("BitBtnOK"), QStringLiteral("BitBtnOk"),
                          // The settings are saved ("Beenden"), as a new user would.
                          QStringLiteral("btnendevx4"), QStringLiteral("btnabbruchvx4")};
        // The notice that the consent is missing closes with its button.
        if (datenschutz)
            namen.prepend(QStringLiteral("BitBtnJa"));
        if (versuche <= (datenschutz ? 4 : 2)) {
            for (const QString &n : namen)
                if (auto *b = f->findChild<QAbstractButton *>(n))
                    if (b->isVisible() && b->isEnabled()) {
                        klicke(mitte(b));
                        return true;
                    }
            f->activateWindow();
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        } else if (versuche <= 4) {
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
        } else {
            f->close();
        }
        return true;
    }

    bool ruhig() const
    {
        return !QApplication::activePopupWidget() && andereFenster().isEmpty() &&
               !w()->hauptformGedimmt() && !w()->timertoolbar->isActive();
    }

    void pruefe(const TSchritt &schritt)
    {
        const QString &name = schritt.name;
        QWidget *seite = w()->getVisibleP();
        const QString fehler = schritt.pruefung ? schritt.pruefung() : QString();
        if (!fehler.isEmpty())
            std::printf("   %s\n", qPrintable(fehler));
        const bool ok = seite && seite->isVisible() && seite->width() > 0 && fehler.isEmpty();
        if (ok)
            ++g_ok;
        else
            ++g_fehler;
        std::printf("%s %s -> %s\n", ok ? "ok     " : "FEHLER ", qPrintable(name),
                    seite ? qPrintable(seite->objectName()) : "leere Fläche");
        // The first sight of each page, to look at.
        if (ok && !bilder.contains(seite->objectName()) && QApplication::primaryScreen()) {
            bilder << seite->objectName();
            QApplication::primaryScreen()->grabWindow(0).save(
                g_ordner + QStringLiteral("/klickrunde-%1.png").arg(seite->objectName()));
        }
        if (!ok && QApplication::primaryScreen())
            QApplication::primaryScreen()->grabWindow(0).save(
                g_ordner + QStringLiteral("/klickrunde-fehler-%1.png").arg(g_fehler));
        std::fflush(stdout);
    }

    void baueSchritte()
    {
        THauptWin *h = w();
        TStartSeite *s = h->startseite;
        auto tile = [s](enumStartCaption c) { return [s, c] { return mitte(s->caption(c)); }; };
        // What the program does once its window shows: the frames carry its icon, the
        // designer's cursors are loaded.
        TSchritt erster{QStringLiteral("Kachel ERSTELLEN"), tile(enumStartCaption::Erstellen2)};
        erster.pruefung = [h]() -> QString {
            if (QApplication::windowIcon().isNull() ||
                h->windowIcon().cacheKey() != QApplication::windowIcon().cacheKey())
                return QStringLiteral("das Fenster trägt nicht das Programmsymbol");
            if (!qdbase::CursorTabelle::instance().isLoaded(qdbase::CursorSlotCount))
                return QStringLiteral("die Mauszeiger des Maskeneditors sind nicht geladen");
            return QString();
        };
        schritte << erster
                 << TSchritt{QStringLiteral("Kachel BEARBEITEN"),
                             tile(enumStartCaption::Bearbeiten2)}
                 << TSchritt{QStringLiteral("Kachel DRUCKEN / EMAIL"),
                             tile(enumStartCaption::Drucken2)};
        // Back to the start page for the extra functions.
        schritte << startseiteSchritt();
        for (QAction *a : h->PopupZusatz->actions()) {
            if (a->isSeparator())
                continue;
            schritte << TSchritt{QStringLiteral("ZUSATZFUNKTIONEN > ") + a->text(),
                                 tile(enumStartCaption::Zusatz2), [h] { return h->PopupZusatz; },
                                 a->text()};
            schritte << startseiteSchritt();
        }
        for (QAction *oben : h->hauptmenue_->actions()) {
            if (!oben->menu() || !oben->isVisible())
                continue;
            for (QAction *a : oben->menu()->actions()) {
                if (a->isSeparator() || QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Beenden"))
                    continue;
                schritte << menueSchritt(oben, a->text());
            }
        }
        schritte << startseiteSchritt();
        // Back from maximised: the window with its frame lies on the screen.
        TSchritt normal{QStringLiteral("Fenster wiederherstellen"), [h]() -> QPoint {
                            h->showNormal();
                            return QPoint(-1, -1);
                        }};
        normal.pruefung = [h]() -> QString {
            const QRect r = h->frameGeometry();
            const QRect d = h->screen()->availableGeometry();
            if (h->isMaximized())
                return QStringLiteral("noch maximiert");
            if (!d.contains(r))
                return QStringLiteral("Rahmen %1,%2 %3x%4 nicht auf dem Bildschirm %5x%6")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(d.width())
                    .arg(d.height());
            return QString();
        };
        schritte << normal;
        // The last: the program ends without a question.
        for (QAction *oben : h->hauptmenue_->actions())
            if (oben->menu())
                for (QAction *a : oben->menu()->actions())
                    if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Beenden"))
                        schritte << menueSchritt(oben, a->text());
    }

    TSchritt menueSchritt(QAction *oben, const QString &eintrag)
    {
        THauptWin *h = w();
        return TSchritt{oben->text().trimmed() + QStringLiteral(" > ") + eintrag,
                        [h, oben] {
                            QMenuBar *bar = h->hauptmenue_;
                            return bar->mapToGlobal(bar->actionGeometry(oben).center());
                        },
                        [oben] { return oben->menu(); }, eintrag};
    }

    // The "Startseite" item when it is on; otherwise the start page is already shown.
    TSchritt startseiteSchritt()
    {
        THauptWin *h = w();
        return TSchritt{QStringLiteral("Startseite"), [h]() -> QPoint {
                            QAction *a = h->hauptmenuitemstartseite_;
                            if (!a || !a->isEnabled())
                                return QPoint(-1, -1);
                            QMenuBar *bar = h->hauptmenue_;
                            return bar->mapToGlobal(bar->actionGeometry(a).center());
                        }};
    }

    void tick()
    {
        if (qEnvironmentVariableIsSet("QD_KLICKRUNDE_DEBUG")) {
            std::printf("tick %d %lld\n", int(zustand), (long long)uhr.elapsed());
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible())
                    std::printf("  %s %s '%s'\n", t->metaObject()->className(),
                                qPrintable(t->objectName()), qPrintable(texte(t).left(200)));
        }
        if (uhr.elapsed() > kGesamtMs) {
            std::printf("FEHLER Zeit abgelaufen bei Schritt %lld\n", (long long)(index));
            std::printf("%d passed, %d failed\n", g_ok, g_fehler + 1);
            std::fflush(stdout);
            ::_exit(1);
        }
        switch (zustand) {
        case Zustand::WarteAufFenster:
            // Questions of the start (data folder, consent) come before the window.
            if (beantworte())
                return;
            if (w() && w()->isVisible() && w()->startseite && w()->hauptmenue_ &&
                w()->windowHandle() && w()->windowHandle()->isExposed()) {
                baueSchritte();
                zustand = Zustand::Warte;
                schrittUhr.start();
                index = -1;
                ruhigeTicks = 0;
            }
            return;
        case Zustand::Ende:
            return;
        default:
            break;
        }
        if (beantworte()) {
            ruhigeTicks = 0;
            return;
        }
        if (zustand == Zustand::Phase2) {
            TSchritt &s = schritte[index];
            QMenu *m = s.menue();
            if (m && m->isVisible()) {
                // The first sight of each drop-down, to look at.
                QString menueName = m->title().trimmed().toLower();
                if (!bilder.contains(QStringLiteral("menue:") + menueName) &&
                    QApplication::primaryScreen()) {
                    bilder << QStringLiteral("menue:") + menueName;
                    QApplication::primaryScreen()->grabWindow(0).save(
                        g_ordner + QStringLiteral("/klickrunde-menue-%1.png").arg(menueName));
                }
                for (QAction *a : m->actions())
                    if (a->text() == s.eintrag) {
                        klicke(m->mapToGlobal(m->actionGeometry(a).center()));
                        break;
                    }
                zustand = Zustand::Warte;
                ruhigeTicks = 0;
            } else if (schrittUhr.elapsed() > 2000) {
                ++g_fehler;
                std::printf("FEHLER %s -> Menü öffnete sich nicht\n", qPrintable(s.name));
                zustand = Zustand::Warte;
            }
            return;
        }
        // Warte: the step has settled after two quiet ticks.
        if (!ruhig()) {
            ruhigeTicks = 0;
            if (index >= 0 && schrittUhr.elapsed() > kSchrittMs) {
                ++g_fehler;
                std::printf("FEHLER %s -> hängt\n", qPrintable(schritte[index].name));
                schrittUhr.restart();
            }
            return;
        }
        if (++ruhigeTicks < 3)
            return;
        if (index >= 0 && !schritte[index].name.isEmpty())
            pruefe(schritte[index]);
        ++index;
        if (index >= schritte.size()) {
            zustand = Zustand::Ende;
            return;
        }
        TSchritt &s = schritte[index];
        gesehen.clear();
        schrittUhr.restart();
        ruhigeTicks = 0;
        const QPoint p = s.erster();
        if (p.x() < 0) {
            // Nothing to click: the step checks the page as it is.
            zustand = Zustand::Warte;
            return;
        }
        klicke(p);
        zustand = s.menue ? Zustand::Phase2 : Zustand::Warte;
    }

    QElapsedTimer uhr;
    QElapsedTimer schrittUhr;
    Zustand zustand = Zustand::WarteAufFenster;
    QList<TSchritt> schritte;
    qsizetype index = -1;
    int ruhigeTicks = 0;
    int versuche = 0;
    QList<QPointer<QWidget>> gesehen;
    QStringList bilder;
    TZustimmung zustimmung;
};

void starteKlickrunde()
{
    if (qEnvironmentVariableIsSet("QD_KLICKRUNDE_DEBUG"))
        std::printf("start\n");
    new TKlickrunde(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(starteKlickrunde)

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_ordner = qEnvironmentVariable("QD_KLICKRUNDE_BILDER", QStringLiteral("."));
    const int rc = qardistoMain(argc, argv);
    std::printf("Programm beendet mit %d\n", rc);
    if (rc != 0)
        ++g_fehler;
    std::printf("%d passed, %d failed\n", g_ok, g_fehler);
    return g_fehler == 0 && g_ok > 0 ? 0 : 1;
}
