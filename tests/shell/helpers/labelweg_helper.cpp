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
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The whole road; generous, as a loaded machine (two cores, tests beside it) may be slow.
constexpr int kGesamtMs = 150000;
// One step may take this long before it counts as stuck.
constexpr int kSchrittMs = 40000;

const QString kCall = QStringLiteral("DL9QDX");
const QString kLabelName = QStringLiteral("Meine Karte");

int g_ok = 0;
int g_fehler = 0;
QString g_ordner;
QString g_adif;
QString g_pdf;

using namespace qdtest::xklick;

void bild(const QString &name)
{
    if (QScreen *s = QApplication::primaryScreen())
        s->grabWindow(0).save(g_ordner + QStringLiteral("/labelweg-%1.png").arg(name));
}

template <class T> T *kind(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
}

const char *const kCalls[] = {"OK1XYZ", "DL1ABC", "F5AAA",  "G4XYZ",  "SP9ZZZ", "DL7QRS",
                              "I2BBB",  "G3NNN",  "ON4CCC", "DL1ABC", "PA0DDD", "G4XYZ"};

// The calls of the log's QSOs that the criterion chooses (CALL begins with DL or G).
QStringList gewaehlt()
{
    QStringList r;
    for (int i = 0; i < 30; ++i)
        if (const QString c = QString::fromLatin1(kCalls[i % 12]);
            c.startsWith(QLatin1String("DL")) || c.startsWith(QLatin1Char('G')))
            r << c;
    return r;
}

// 30 QSOs in neither call, date nor time order; DL1ABC and G4XYZ on several dates.
QByteArray adif()
{
    static const char *baender[] = {"20M", "40M", "80M"};
    static const char *modi[] = {"SSB", "CW", "FT8"};
    QByteArray r = "Testlog <ADIF_VER:5>3.1.4\n<EOH>\n";
    auto feld = [&r](const char *tag, const QByteArray &v) {
        r += '<' + QByteArray(tag) + ':' + QByteArray::number(v.size()) + '>' + v + ' ';
    };
    for (int i = 0; i < 30; ++i) {
        const int j = (i * 7) % 30;
        feld("CALL", kCalls[i % 12]);
        feld("QSO_DATE", QStringLiteral("2023%1%2")
                             .arg(1 + j % 9, 2, 10, QLatin1Char('0'))
                             .arg(1 + (j * 5) % 28, 2, 10, QLatin1Char('0'))
                             .toLatin1());
        feld("TIME_ON", QStringLiteral("%1%2")
                            .arg((j * 13) % 24, 2, 10, QLatin1Char('0'))
                            .arg((j * 17) % 60, 2, 10, QLatin1Char('0'))
                            .toLatin1());
        feld("BAND", baender[(i / 12) % 3]);
        feld("MODE", modi[i % 3]);
        feld("RST_SENT", "599");
        r += "<EOR>\n";
    }
    return r;
}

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
    std::function<QString()> pruefung = {};
};

class TLabelweg : public QObject
{
public:
    explicit TLabelweg(QObject *parent) : QObject(parent)
    {
        uhr.start();
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &TLabelweg::tick);
        t->start(150);
    }

private:
    THauptWin *w() const { return HauptWin; }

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
        QWidget *f = QApplication::activeModalWidget();
        return f && offen.contains(f) ? f : offen.last();
    }

    // Windows no step asked for: the consent is given, notices closed, anything else
    // answered as cautiously as a user would and counted.
    bool allgemein(QWidget *f)
    {
        const QString text = texte(f);
        if (!gesehen.contains(f)) {
            gesehen << f;
            versuche = 0;
            std::printf("   Fenster: %s\n", qPrintable(text.left(160)));
        }
        ++versuche;
        if (text.contains(QStringLiteral("Datenschutz"))) {
            zustimmungGesehen = true;
            if (auto *z = f->findChild<QAbstractButton *>(QStringLiteral("cZustimmung"));
                z && z->isVisible() && !z->isChecked()) {
                klicke(z->mapToGlobal(QPoint(8, z->height() / 2)));
                return true;
            }
            for (const char *n : {"BitBtnJa", "btnStarten"})
                if (auto *b = kind<QAbstractButton>(f, n); b && b->isVisible() && b->isEnabled()) {
                    klicke(mitte(b));
                    return true;
                }
        }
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

    QAction *menueEintrag(const QString &oben, const QString &eintrag) const
    {
        for (QAction *o : w()->hauptmenue_->actions())
            if (o->menu() && o->text().remove(QLatin1Char('&')).trimmed() == oben)
                for (QAction *a : o->menu()->actions())
                    if (a->text().remove(QLatin1Char('&')).trimmed() == eintrag)
                        return a;
        return nullptr;
    }

    void baueSchritte();

    // Types the text into the edit; true once it holds it. A window that came up in between
    // may have taken the keys: then it is typed again.
    bool tippe(QLineEdit *e, const QString &text)
    {
        if (e->text() == text)
            return true;
        if (e->text().isEmpty() || !text.startsWith(e->text()) || ++tippVersuche % 8 == 0) {
            e->clear();
            e->window()->activateWindow();
            klicke(mitte(e));
            e->setFocus();
            xdo({QStringLiteral("type"), text});
        }
        return false;
    }

    static qdlabel::TMaskenEditorqd4 *editor()
    {
        for (QWidget *x : QApplication::allWidgets())
            if (auto *e = dynamic_cast<qdlabel::TMaskenEditorqd4 *>(x))
                return e;
        return nullptr;
    }
    template <class T> static T *sichtbar(const std::function<bool(T *)> &passt)
    {
        for (QWidget *x : QApplication::allWidgets())
            if (auto *t = dynamic_cast<T *>(x); t && t->isVisible() && passt(t))
                return t;
        return nullptr;
    }

    void schrittFehler(const QString &text)
    {
        ++g_fehler;
        std::printf("FEHLER %s -> %s\n", qPrintable(schritte[index].name), qPrintable(text));
        bild(QStringLiteral("fehler-%1").arg(g_fehler));
        std::fflush(stdout);
    }

    void tick()
    {
        if (uhr.elapsed() > kGesamtMs) {
            std::printf("FEHLER Zeit abgelaufen bei Schritt %lld\n", (long long)index);
            std::printf("%d passed, %d failed\n", g_ok, g_fehler + 1);
            std::fflush(stdout);
            ::_exit(1);
        }
        if (ende)
            return;
        if (!begonnen) {
            if (QWidget *f = oberstes()) {
                allgemein(f);
                ruhigeTicks = 0;
                return;
            }
            // The questions of the first start (the consent, then the notice) come first.
            if (!zustimmungGesehen && uhr.elapsed() < 20000)
                return;
            bool startbild = false;
            for (QWidget *t : QApplication::topLevelWidgets())
                startbild = startbild || (qobject_cast<TStartWinForm *>(t) && t->isVisible());
            if (!startbild && w() && w()->isVisible() && w()->hauptmenue_ && w()->windowHandle() &&
                w()->windowHandle()->isExposed() && ++ruhigeTicks > 10) {
                begonnen = true;
                baueSchritte();
                index = -1;
                ruhigeTicks = 0;
                naechster();
            }
            return;
        }
        TSchritt &s = schritte[index];
        if (QWidget *f = oberstes()) {
            ruhigeTicks = 0;
            if (!s.fenster || !s.fenster(f))
                allgemein(f);
        } else if (s.fertig && s.fertig() && ++ruhigeTicks >= 3) {
            const QString fehler = s.pruefung ? s.pruefung() : QString();
            if (fehler.isEmpty()) {
                ++g_ok;
                std::printf("ok      %s\n", qPrintable(s.name));
            } else {
                schrittFehler(fehler);
            }
            std::fflush(stdout);
            if (!fehler.isEmpty() || !naechster())
                beende();
            return;
        }
        if (schrittUhr.elapsed() > kSchrittMs) {
            schrittFehler(QStringLiteral("hängt"));
            beende();
        }
    }

    bool naechster()
    {
        ++index;
        if (index >= schritte.size())
            return false;
        gesehen.clear();
        phase = 0;
        ruhigeTicks = 0;
        schrittUhr.restart();
        if (schritte[index].start)
            QTimer::singleShot(0, this, [this, i = index] { schritte[i].start(); });
        return true;
    }

    // The road ends (or stops after a failed step): the program is closed.
    void beende()
    {
        ende = true;
        QTimer::singleShot(0, this, [this] {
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
    int phase = 0;
    int tippVersuche = 0;
    int klickVersuche = 0;
    int vorschauSeite = 0;
    int vorschauSeiten = 0;
    int ergebnisZeilen = -1;
    bool begonnen = false;
    bool ende = false;
    bool zustimmungGesehen = false;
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
            if (phase == 0 && e) {
                form->panelMenueAllgemeinClick(2);
                ++phase;
                return true;
            }
            if (phase == 1 && e && e->isVisible()) {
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
            return true;
        },
        [this] { return phase >= 3; },
        [] {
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
                if (i < 0) {
                    schrittFehler(QStringLiteral("kein Format QSL-Karte 9 x 14 cm"));
                    n->btnabbruchvx4->click();
                    return true;
                }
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
            return phase >= 3 && e && e->BlattAnsicht && e->BlattAnsicht->isVisible();
        },
        [] {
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
            if (phase == 0) {
                if (auto *b = sichtbar<QToolButton>(
                        [](QToolButton *t) { return t->property("Tag").toInt() == 681; })) {
                    klicke(mitte(b));
                    ++phase;
                }
            } else if (phase == 1 && liste && liste->count() > 0) {
                int zeile = -1;
                for (int i = 0; i < liste->count() && zeile < 0; ++i)
                    if (liste->item(i)->text().trimmed().compare(QStringLiteral("CALL"),
                                                                 Qt::CaseInsensitive) == 0)
                        zeile = i;
                if (zeile < 0) {
                    QStringList t;
                    for (int i = 0; i < liste->count(); ++i)
                        t << liste->item(i)->text().trimmed();
                    schrittFehler(QStringLiteral("kein Feld CALL in der Platzhalterliste: ") +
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
                klicke(
                    b->mapToGlobal(b->rect().center() - QPoint(b->width() / 8, b->height() / 8)));
                ++phase;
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
            if (!feld || !op || !wert || !ok)
                return false;
            if (phase == 2) {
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
                                 vorschauSeite = v->lbSeiten->currentRow() + 1;
                                 vorschauSeiten = v->lbSeiten->count();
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
        [this] { klicke(mitte(w()->panelDruck()->btnDruck)); },
        [this](QWidget *f) {
            if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(f)) {
                if (phase == 0) {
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
                    ergebnisZeilen = e->liste->count();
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
            if (!QFile::exists(g_pdf))
                return QStringLiteral("keine PDF-Datei %1").arg(g_pdf);
            if (ergebnisZeilen <= 0)
                return QStringLiteral("die Ergebnisliste war leer");
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), g_pdf, QStringLiteral("-")});
            p.waitForFinished(60000);
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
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
}

void starteLabelweg()
{
    new TLabelweg(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(starteLabelweg)

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_ordner = qEnvironmentVariable("QD_KLICKRUNDE_BILDER", QStringLiteral("."));
    g_adif = QDir::homePath() + QStringLiteral("/Documents/testlog.adi");
    g_pdf = QDir::homePath() + QStringLiteral("/Documents/karten.pdf");
    QFile f(g_adif);
    if (!f.open(QIODevice::WriteOnly) || f.write(adif()) < 0)
        return 1;
    f.close();
    const int rc = qardistoMain(argc, argv);
    std::printf("Programm beendet mit %d\n", rc);
    if (rc != 0)
        ++g_fehler;
    std::printf("%d passed, %d failed\n", g_ok, g_fehler);
    return g_fehler == 0 && g_ok > 0 ? 0 : 1;
}
