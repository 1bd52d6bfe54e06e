// Every form of the program as a desktop user meets it, at two screen sizes: no caption cut,
// nothing outside the form, framed push buttons, one font face, Escape closes a form without a
// question while nothing changed, and the default button where the form has one.
#include "ui/SeitenMenue.h"
#include "label/designer/MaskenEditorFenster.h"
#include "base/Dateidialoge.h"
#include "base/EingabenMerker.h"
#include "base/oMessages.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSelect.h"
#include "import/ImportFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/dbSymbol.h"
#include "lists/DatenListeForm.h"
#include "lists/DatenQSLM.h"
#include "lists/DatenQSOFkt.h"
#include "lists/dbEingabe.h"
#include "lists/dbQSLM.h"
#include "prefix/oPrefix.h"
#include "print/EMailQSL.h"
#include "print/dbAuswahlWerte.h"
#include "print/dbGedruckt.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/Callbuch.h"
#include "qso/USStates.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "shell/ShellIntern.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"
#include "data/dbSetup.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "isam/IsamEngine.h"
#include "isam/IsamTabellen.h"
#include "label/formats/entwurf_fixture.h"
#include "prefix/dbPrefix.h"
#include "print/AuswahlQSOOptionenCtrl.h"
#include "print/AuswahlQSOListensetupCtrl.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/LabelDruckoptionenCtrl.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "print/LabelDruckvorschauForm.h"
#include "print/auswahlqso.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/LabelPlatzhalterZuordnung.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvRect.h"
#include "ui/MeldungsFormen.h"
#include "label/designer/MaskenOptionen.h"
#include "label/elements/QvLabel.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelPanel.h"
#include "import/LogEinlesenAssi.h"
#include "import/dbImporteinstellung.h"
#include "backup/BackupRestoreFkt.h"
#include "backup/BackupRestoreForm.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFormVX4.h"
#include "label/manage/LabelListeFormVx7.h"
#include "label/manage/LabelNeuForm.h"
#include "label/manage/LabelAssistentForm.h"
#include "lists/EigDatenLogs.h"
#include "lists/EigDaten.h"
#include "lists/EigDatenListe.h"
#include "backup/AuswahlMitSchaltern.h"
#include "lists/EingabeEditor.h"
#include "label/manage/LabelNeuFormVX7.h"
#include "platform/registry.h"
#include "print/AuswahlQSOListensetupFormVX4.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelDialogTextAbfrage.h"
#include "print/LabelFrageDruckwiederholung.h"
#include "label/designer/LabelMaskenEigenschaften.h"
#include "label/elements/QvDEtik.h"
#include "label/druck/PrintSS.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/PrintedListe.h"
#include "print/LabelQSLVorschlagslisteForm.h"
#include "shell/DruckSeite.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "label/designer/LabelGitterOptionenEing.h"
#include "shell/QardistoMain.h"
#include "shell/StartSeite.h"
#include "shell/UeberWin.h"
#include "support/knopftexte.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/verlassen.h"
#include "support/scratch.h"
#include "ui/PfadLabel.h"
#include "ui/ProgrammStil.h"
#include "ui/GridZeichner.h"
#include "ui/SchriftDialog.h"
#include "ui/qvBitBtn.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

namespace dialoge_sweep_test {

using qdplatform::Registry;

namespace {

const QSize kSchirme[] = {{1024, 768}, {1600, 1000}};

// The main window shown as a normal window of the size a 1024 x 768 screen leaves it (or another
// size), as the program's start makes it the main window.
void aufKleinemSchirm(THauptWin &w, QSize groesse = kSchirme[0] - QSize(0, 40))
{
    HauptWin = &w;
    qdtest::zeigeInGroesse(w, groesse);
}

// How a form is reached, and what it must show.
struct Formular
{
    const char *name;
    // Opens the form modally (a menu command or the form's own display call).
    std::function<void(THauptWin &)> oeffne;
    // objectName of the default button, where the form names one.
    const char *standardKnopf = nullptr;
};

// Widgets that legitimately differ, by "form/objectName", with the reason.
struct Ausnahme
{
    const char *wo;
    const char *warum;
};
const Ausnahme kAndereSchrift[] = {
    {"*/qt_calendar_*", "the date picker's own calendar"},
};
const Ausnahme kOhneRahmen[] = {
    {"TFormEinstellung/panelMenue*", "the options' page list: entries of a navigation list"},
    {"TLabelNeuForm/btn*Aendern*", "\"ändern\" beside a value is a link"},
};

// Widgets that paint a background of their own, with the reason.
const Ausnahme kEigeneFarbe[] = {
    {"TFormEinstellung/P*", "the colour swatches show the chosen colours"},
    {"TFormEinstellung/F*Panel", "the colour swatches show the chosen colours"},
    {"*/panelMenue*", "the page menu's active entry takes the highlight colour"},
    {"*/panelCaption*", "caption bands take the layout's caption colours"},
    {"TFormEinstellung/FormEinstellung", "the title band lies across the form's top"},
    {"TLabelDruckoptionenQD4Form/LabelDruckoptionenQD4Form",
     "the title band lies across the form's top"},
    {"*/panelmenue", "the page menu takes the layout's menu colour"},
    {"TLabelEtikettenEingFormVx4/Blatt", "the preview of the label sheet"},
    {"TBackupRestoreForm/BackupRestoreForm", "the heading band across the top of the wizard"},
    {"TBackupRestoreForm/lSchritt*", "the current step of the wizard is marked"},
    {"MaskenEditor*/Faden", "the rulers' red guide lines at the mouse position"},
    {"MaskenEditorqd4/panelobenlinks", "the program's mark in the designer's corner"},
    {"LabelFarbverlaufEingForm/PanelFarbe*", "the colour swatches show the element's colours"},
    {"LabelMaskenEigenschaftenForm/panelFarbe*", "the colour swatches show the element's "
                                                 "colours"},
    {"LabelMaskenEigenschaftenForm/PanelFarbe*", "the colour swatches show the element's "
                                                 "colours, dimmed when transparent"},
};

// Scroll areas that may scroll sideways, with the reason.
const Ausnahme kRolltQuer[] = {
    {"MaskenEditor*/*", "the designer's sheet is wider than its window when zoomed"},
};

// Forms that Escape leaves open, with the reason.
const Ausnahme kEscapeBleibt[] = {
    {"MaskenEditor/*", "Escape ends typing and unmarks elements; the designer closes through "
                       "its menu or button"},
    {"MaskenEditorqd4/*", "Escape ends typing and unmarks elements; the designer closes through "
                          "its buttons"},
};

// Forms whose OK, yes or take-over button is not the default button, with the reason.
const Ausnahme kOhneStandard[] = {
    {"TLabelNeuForm/*", "the new-label wizard has no default button: Enter must not save"},
    {"TJaNeinFrageForm/*", "\"Ja\" is the default only where the caller asks for it, else \"Nein\""},
};

// Questions that Escape may show, as "checked form/question form", with the reason.
const Ausnahme kEscapeFragt[] = {
    {"LabelPlatzhalterZuordnungForm/TJaNeinFrageForm",
     "cancelling drops every placeholder of the label, and the question says so"},
};

QString formName(const QWidget &form);

bool escapeDarfFragen(const QString &geprueft, const QWidget &frage)
{
    const QString f = formName(frage);
    for (const Ausnahme &a : kEscapeFragt)
        if (QString::fromLatin1(a.wo) == geprueft + QLatin1Char('/') + f)
            return true;
    return false;
}

// The class of a form, or its object name for a form without a class of its own.
QString formName(const QWidget &form)
{
    const QString klasse = QString::fromLatin1(form.metaObject()->className());
    return klasse == QLatin1String("TqvForm") && !form.objectName().isEmpty() ? form.objectName()
                                                                               : klasse;
}

bool passt(const Ausnahme *liste, size_t n, const QWidget &form, const QWidget &w)
{
    const QString klasse = formName(form);
    for (size_t i = 0; i < n; ++i) {
        const QString muster = QString::fromLatin1(liste[i].wo);
        const QString f = muster.section(QLatin1Char('/'), 0, 0);
        const QString o = muster.section(QLatin1Char('/'), 1);
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(f))
                .match(klasse)
                .hasMatch() &&
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(o))
                .match(w.objectName())
                .hasMatch())
            return true;
    }
    return false;
}

bool inRollbereich(const QWidget &form, const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && p != &form; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

QString name(const QWidget &w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

int zeilenBreite(const QFont &f, const QString &text)
{
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, 100000, 0), Qt::TextShowMnemonic | Qt::AlignLeft, text)
        .width();
}

// Labels, check boxes, radio buttons and column captions whose text does not fit.
QStringList abgeschnitten(QWidget &form)
{
    QStringList schlecht = qdtest::abgeschnitteneKnoepfe(form);
    for (QLabel *l : form.findChildren<QLabel *>()) {
        if (!l->isVisibleTo(&form) || l->wordWrap() || l->text().isEmpty() ||
            l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())) ||
            inRollbereich(form, l) || dynamic_cast<TqvPfadLabel *>(l))
            continue;
        const int noetig = zeilenBreite(l->font(), l->text()) + 2 * std::max(l->margin(), 0);
        if (noetig > l->contentsRect().width())
            schlecht << name(*l) + QStringLiteral(": ") + l->text();
    }
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        if (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
            continue;
        if (!b->isVisibleTo(&form) || b->text().isEmpty() || inRollbereich(form, b))
            continue;
        if (b->sizeHint().width() > b->width())
            schlecht << name(*b) + QStringLiteral(": ") + b->text();
    }
    // Entries of list boxes: each must fit the box's width.
    for (QListWidget *l : form.findChildren<QListWidget *>()) {
        if (!l->isVisibleTo(&form) || inRollbereich(form, l))
            continue;
        for (int i = 0; i < l->count(); ++i) {
            const QString t = l->item(i)->text();
            const int icon = l->item(i)->icon().isNull() ? 0 : l->iconSize().width() + 4;
            if (!t.isEmpty() && l->fontMetrics().horizontalAdvance(t) + icon + 6 >
                                    l->viewport()->width()) {
                schlecht << name(*l) + QStringLiteral(" entry: ") + t;
                break;
            }
        }
    }
    // Values in the cells of table grids: each must fit its column.
    for (QTableView *t : form.findChildren<QTableView *>()) {
        if (!t->isVisibleTo(&form) || !t->model())
            continue;
        const QAbstractItemModel *m = t->model();
        const QFontMetrics fm(t->font());
        for (int c = 0; c < m->columnCount(); ++c) {
            if (t->isColumnHidden(c) || t->columnWidth(c) == 0)
                continue;
            for (int r = 0; r < std::min(m->rowCount(), 40); ++r) {
                const QString v = m->index(r, c).data().toString().trimmed();
                if (!v.isEmpty() && fm.horizontalAdvance(v) + 6 > t->columnWidth(c)) {
                    schlecht << name(*t) + QStringLiteral(" cell: ") + v;
                    break;
                }
            }
        }
    }
    for (QHeaderView *h : form.findChildren<QHeaderView *>()) {
        if (!h->isVisibleTo(&form) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString t = h->model()->headerData(i, Qt::Horizontal).toString();
            if (t.isEmpty())
                continue;
            // The style's margins on both sides of the caption.
            if (h->fontMetrics().horizontalAdvance(t) + 8 > h->sectionSize(i))
                schlecht << name(*h) + QStringLiteral(" column: ") + t;
        }
    }
    return schlecht;
}

// Visible widgets that lie (partly) outside the form; what scrolls is not counted.
QStringList draussen(QWidget &form)
{
    QStringList schlecht;
    const QRect innen = form.rect();
    for (QWidget *w : form.findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(&form) || inRollbereich(form, w))
            continue;
        const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
        if (!r.isEmpty() && !innen.contains(r))
            schlecht << name(*w);
    }
    return schlecht;
}

bool deutlichAnders(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) >
           40;
}

// A push button shows a frame at rest: its outer ring stands off the colour behind it.
bool hatRahmen(QPushButton &b)
{
    QWidget *eltern = b.parentWidget();
    if (!eltern || b.width() < 8 || b.height() < 8)
        return true;
    const QImage bild = b.grab().toImage();
    const QImage hinten = eltern->grab(QRect(b.pos() - QPoint(2, 2), QSize(1, 1))).toImage();
    const QColor hg = hinten.isNull() ? eltern->palette().color(eltern->backgroundRole())
                                      : hinten.pixelColor(0, 0);
    int anders = 0, alle = 0;
    const int y = bild.height() - 1;
    for (int x = bild.width() / 4; x < bild.width() * 3 / 4; ++x, ++alle)
        if (deutlichAnders(bild.pixelColor(x, y), hg))
            ++anders;
    const int x = bild.width() - 1;
    for (int yy = bild.height() / 4; yy < bild.height() * 3 / 4; ++yy, ++alle)
        if (deutlichAnders(bild.pixelColor(x, yy), hg))
            ++anders;
    return alle > 0 && anders * 2 >= alle;
}

QStringList ohneRahmen(QWidget &form)
{
    QStringList schlecht;
    for (QPushButton *b : form.findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(&form) || b->text().isEmpty() || inRollbereich(form, b) ||
            passt(kOhneRahmen, std::size(kOhneRahmen), form, *b))
            continue;
        if (!hatRahmen(*b))
            schlecht << name(*b) + QStringLiteral(": ") + b->text();
    }
    return schlecht;
}

// Widgets that fill their background with another colour than the program's palette gives
// their role.
QStringList andereFarbe(QWidget &form)
{
    const QPalette programm = QApplication::palette();
    QStringList schlecht;
    QList<QWidget *> alle = form.findChildren<QWidget *>();
    alle.prepend(&form);
    for (QWidget *w : alle) {
        if (!w->isVisibleTo(&form) && w != &form)
            continue;
        if (passt(kEigeneFarbe, std::size(kEigeneFarbe), form, *w))
            continue;
        const bool fuellt = w->autoFillBackground() ||
                            w->styleSheet().contains(QLatin1String("background"), Qt::CaseInsensitive);
        if (!fuellt || qobject_cast<QAbstractScrollArea *>(w) || inRollbereich(form, w))
            continue;
        const QPalette::ColorRole rolle = w->backgroundRole();
        const QColor hat = w->grab(QRect(0, 0, 1, 1)).toImage().pixelColor(0, 0);
        if (deutlichAnders(hat, programm.color(rolle)) &&
            deutlichAnders(hat, programm.color(QPalette::Base)))
            schlecht << name(*w) + QStringLiteral(": ") + hat.name();
    }
    return schlecht;
}

// Text widgets whose face is not the program's.
QStringList andereSchrift(QWidget &form)
{
    const QString programm = QFontInfo(QApplication::font()).family();
    QStringList schlecht;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        const bool text = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
                          qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                          qobject_cast<QAbstractItemView *>(w) || qobject_cast<QHeaderView *>(w) ||
                          qobject_cast<QGroupBox *>(w) || qobject_cast<QTabBar *>(w);
        if (!text || !w->isVisibleTo(&form) || passt(kAndereSchrift, std::size(kAndereSchrift), form, *w))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->text().isEmpty())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w); l && l->text().isEmpty())
            continue;
        const QString f = QFontInfo(w->font()).family();
        if (f != programm)
            schlecht << name(*w) + QStringLiteral(": ") + f;
    }
    return schlecht;
}

QString dateiName(const char *name)
{
    QString n = QString::fromUtf8(name);
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return n;
}

// Checks a form at both screen sizes; the findings by kind.
QStringList pruefeForm(TqvForm &f, const char *fallName, const char *standardKnopf,
                       QStringList &gesehen)
{
    QStringList befund;
    gesehen << formName(f);
    const QSize entwurf = f.size();
    for (const QSize &schirm : kSchirme) {
        const QString wo = QStringLiteral("%1x%2 ").arg(schirm.width()).arg(schirm.height());
        // The window manager keeps a window on the screen, below a 40-pixel panel.
        const QSize frei(schirm.width(), schirm.height() - 40);
        if (f.minimumWidth() > frei.width() || f.minimumHeight() > frei.height())
            befund << wo + QStringLiteral("größer als der Bildschirm");
        f.resize(entwurf.boundedTo(frei).expandedTo(f.minimumSize()));
        QCoreApplication::processEvents();
        const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");
        if (!bilder.isEmpty() && schirm.width() == 1024)
            f.grab().save(bilder + QStringLiteral("/sweep_") + dateiName(fallName) +
                          QStringLiteral(".png"));
        for (const QString &s : abgeschnitten(f))
            befund << wo + QStringLiteral("abgeschnitten ") + s;
        for (const QString &s : draussen(f))
            befund << wo + QStringLiteral("außerhalb ") + s;
        // Nothing but a table scrolls sideways: a long value is shortened or wrapped.
        for (QAbstractScrollArea *a : f.findChildren<QAbstractScrollArea *>())
            if (a->isVisibleTo(&f) && !qobject_cast<QTableView *>(a) &&
                a->horizontalScrollBar()->isVisibleTo(&f) &&
                a->horizontalScrollBar()->maximum() > 0 &&
                !passt(kRolltQuer, std::size(kRolltQuer), f, *a))
                befund << wo + QStringLiteral("rollt quer ") + name(*a);
    }
    for (const QString &s : ohneRahmen(f))
        befund << QStringLiteral("ohne Rahmen ") + s;
    for (const QString &s : andereSchrift(f))
        befund << QStringLiteral("Schrift ") + s;
    for (const QString &s : andereFarbe(f))
        befund << QStringLiteral("Farbe ") + s;
    if (standardKnopf) {
        auto *b = f.findChild<QPushButton *>(QLatin1String(standardKnopf));
        if (!b || !b->isDefault())
            befund << QStringLiteral("kein Standardknopf ") + standardKnopf;
    } else if (!passt(kOhneStandard, std::size(kOhneStandard), f, f)) {
        // An OK, yes or take-over button is the default button of its form.
        for (TqvBitBtn *b : f.findChildren<TqvBitBtn *>()) {
            const TqvBitBtnKind k = b->qvKind();
            if (b->isVisibleTo(&f) && !b->isDefault() &&
                (k == TqvBitBtnKind::bkOK || k == TqvBitBtnKind::bkYes ||
                 k == TqvBitBtnKind::bkUebernahme))
                befund << QStringLiteral("kein Standardknopf ") + name(*b);
        }
    }
    // Enter has one meaning: at most one visible default button.
    QStringList standard;
    for (QPushButton *b : f.findChildren<QPushButton *>())
        if (b->isVisibleTo(&f) && b->isDefault())
            standard << name(*b);
    if (standard.size() > 1)
        befund << QStringLiteral("mehrere Standardknöpfe ") + standard.join(QLatin1Char(','));
    return befund;
}

// Switches every tab row and page list of a form to another page; the number switched.
int wechsleSeiten(TqvForm &f)
{
    int n = 0;
    for (QTabBar *t : f.findChildren<QTabBar *>()) {
        if (!t->isVisibleTo(&f) || t->count() < 2)
            continue;
        t->setCurrentIndex((t->currentIndex() + 1) % t->count());
        ++n;
    }
    // Page buttons: checkable push buttons that exclude each other.
    for (QPushButton *b : f.findChildren<QPushButton *>()) {
        if (b->isVisibleTo(&f) && b->isEnabled() && b->isCheckable() && b->autoExclusive() &&
            !b->isChecked()) {
            b->click();
            ++n;
        }
    }
    QCoreApplication::processEvents();
    return n;
}

// Help and cancel buttons of a form, visible and enabled: Enter must never press them.
QList<QPushButton *> fallen(TqvForm &f)
{
    QList<QPushButton *> liste;
    for (QPushButton *b : f.findChildren<QPushButton *>())
        if (b->isVisibleTo(&f) && b->isEnabled() && !b->isDefault() && qdui::nimmtKeinEnter(*b))
            liste << b;
    return liste;
}

// What a run of a form checks.
enum class Gang {
    Ansehen,      // looks at both screen sizes, then Escape
    SeitenEscape, // switches pages or tabs, then Escape: no question
    EnterAufKnopf, // Enter with the focus on help or cancel: the default button runs
    EnterImFeld,  // Enter in the first text field: the default button runs
};

// Presses Enter with the focus on w (or the form); the findings.
QStringList pruefeEnter(TqvForm &f, QWidget *fokus)
{
    QStringList befund;
    QPushButton *standard = f.StandardKnopf();
    QStringList geklickt;
    for (QPushButton *b : f.findChildren<QPushButton *>())
        QObject::connect(b, &QAbstractButton::clicked, &f,
                         [&geklickt, b] { geklickt << name(*b); });
    const QList<QPushButton *> verboten = fallen(f);
    const QString wo = fokus ? QStringLiteral(" (Fokus auf ") + name(*fokus) + QLatin1Char(')')
                             : QString();
    if (fokus)
        fokus->setFocus();
    QWidget *ziel = fokus ? fokus : &f;
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ziel, &druck);
    QCoreApplication::processEvents();
    for (QPushButton *b : verboten)
        if (geklickt.contains(name(*b)))
            befund << QStringLiteral("Enter drückt ") + name(*b) + wo;
    // With a default button Enter leaves the focused one alone.
    if (auto *b = qobject_cast<QPushButton *>(fokus);
        b && standard && b != standard && !verboten.contains(b) && geklickt.contains(name(*b)))
        befund << QStringLiteral("Enter drückt ") + name(*b) + wo;
    if (standard && standard->isEnabled() && !geklickt.contains(name(*standard)))
        befund << QStringLiteral("Enter drückt nicht den Standardknopf ") + name(*standard) + wo;
    return befund;
}

// Opens the form and runs one check on it; the findings by kind.
QStringList pruefe(const std::function<void()> &oeffne, const char *fallName,
                   const char *standardKnopf, QStringList &gesehen, Gang gang = Gang::Ansehen,
                   const char *vorher = nullptr)
{
    QStringList befund;
    int tiefe = 0;
    bool geprueft = false;
    bool enterLief = false;
    int nachher = 0;
    QString gepruefteKlasse;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        // A form on the way to the one checked (a template choice before the designer).
        if (!geprueft && tiefe == 0 && vorher && formName(f) == QLatin1String(vorher)) {
            f.setModalResult(mrCancel);
            return;
        }
        if (tiefe > 0 || geprueft) {
            // The checked form shown again after a question: its own way of cancelling.
            if (formName(f) == gepruefteKlasse) {
                f.setModalResult(mrCancel);
                return;
            }
            // A question or notice shown on the way: answered "Abbrechen" or "Nein". After
            // Enter the default button's action may ask; after Escape nothing may.
            if (!enterLief && !escapeDarfFragen(gepruefteKlasse, f))
                befund << QStringLiteral("Escape zeigt ") + formName(f);
            // A form that asks again after "Nein" is let go with "Ja".
            if (++nachher > 3) {
                if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa")))
                    ja->click();
                else
                    f.setModalResult(mrOk);
                return;
            }
            for (const char *k : {"BitBtnAbbrechen", "BitBtnNein"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(k));
                    b && b->isVisibleTo(&f)) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
            return;
        }
        ++tiefe;
        geprueft = true;
        gepruefteKlasse = formName(f);
        switch (gang) {
        case Gang::Ansehen:
            befund << pruefeForm(f, fallName, standardKnopf, gesehen);
            break;
        case Gang::SeitenEscape:
            wechsleSeiten(f);
            break;
        case Gang::EnterAufKnopf: {
            enterLief = true;
            // The focus on help or cancel, else on another button than the default one.
            QList<QPushButton *> ziele = fallen(f);
            for (QPushButton *b : f.findChildren<QPushButton *>())
                if (b->isVisibleTo(&f) && b->isEnabled() && !b->isDefault() && !b->isCheckable() &&
                    b->focusPolicy() != Qt::NoFocus && !ziele.contains(b))
                    ziele << b;
            befund << pruefeEnter(f, ziele.isEmpty() ? nullptr : ziele.first());
            break;
        }
        case Gang::EnterImFeld: {
            enterLief = true;
            QLineEdit *feld = nullptr;
            for (QLineEdit *e : f.findChildren<QLineEdit *>())
                if (e->isVisibleTo(&f) && e->isEnabled() && !e->isReadOnly() &&
                    !qobject_cast<QAbstractSpinBox *>(e->parentWidget()) &&
                    !qobject_cast<QComboBox *>(e->parentWidget())) {
                    feld = e;
                    break;
                }
            enterLief = true;
            if (feld)
                befund << pruefeEnter(f, feld);
            break;
        }
        }
        if (!enterLief) {
            qdtest::sendKey(f, Qt::Key_Escape);
            QCoreApplication::processEvents();
            if (f.isVisible() && !passt(kEscapeBleibt, std::size(kEscapeBleibt), f, f))
                befund << QStringLiteral("Escape schließt nicht");
        }
        if (f.isVisible()) {
            f.setModalResult(mrCancel);
            f.hide();
        }
        --tiefe;
    });
    oeffne();
    if (!geprueft)
        befund << QStringLiteral("kein Formular gezeigt");
    return befund;
}

// Runs every check on a form, each on a fresh opening.
QStringList pruefeAlles(const std::function<void()> &oeffne, const char *fallName,
                        const char *standardKnopf, QStringList &gesehen,
                        const char *vorher = nullptr)
{
    QStringList befund;
    const std::pair<Gang, const char *> gaenge[] = {{Gang::Ansehen, ""},
                                                    {Gang::SeitenEscape, "Seitenwechsel: "},
                                                    {Gang::EnterAufKnopf, "Enter: "},
                                                    {Gang::EnterImFeld, "Enter im Feld: "}};
    for (const auto &[gang, vorsilbe] : gaenge)
        for (const QString &b : pruefe(oeffne, fallName, standardKnopf, gesehen, gang, vorher))
            befund << QString::fromUtf8(vorsilbe) + b;
    return befund;
}

// A clean machine with the shipped data, and the main window started on it.
class DialogeSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::setStoreFiles(dir.file("reg/user.ini"), dir.file("reg/system.ini"));
        Registry::write("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                        "Personal", dir.path() + "Dokumente");
        QDir().mkpath(dir.path() + "Dokumente");
        ASSERT_TRUE(qddata::createShippedDataDatabase(dir.path() + "share/qardisto"));
        ToVerzeichnisse::setShippedDataFolder(dir.path() + "share/qardisto");
        FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
        altSchrift = QApplication::font();
        starteDienstobjekte();
        qdui::installProgramFont();
        w = std::make_unique<THauptWin>();
        qdtest::ModalAnswer ja([](TqvForm &f) { f.setModalResult(mrOk); });
        ASSERT_TRUE(w->FormCreate());
    }
    void TearDown() override
    {
        qdtest::beendeSaubereMaschine(w);
        QApplication::setFont(altSchrift);
    }

    QStringList pruefe(const Formular &fall)
    {
        // Each opening as a new click: the main window's guard against double clicks is off.
        return dialoge_sweep_test::pruefeAlles(
            [&] {
                w->timertoolbar->stop();
                fall.oeffne(*w);
            },
            fall.name,
                                               fall.standardKnopf, gesehen);
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    QFont altSchrift;
    QStringList gesehen;
};

template <class F, class... A> std::function<void(THauptWin &)> direkt(A... a)
{
    return [a...](THauptWin &) {
        F f(a...);
        f.ShowTransparentModal(nullptr);
    };
}

std::function<void(THauptWin &)> befehl(const char *handler)
{
    return [handler](THauptWin &w) { w.Befehl(QString::fromLatin1(handler)); };
}

// Not in the table: the main window and the support centre's window (Escape keeps them open),
// the template editor (Escape clears its selection), the online update (a page of the main
// window; Escape asks "Updateverwaltung verlassen?" as designed), the progress window
// (Escape cancels the running work through its own button) and the question of a QSO that is
// already in the target logbook (one of its seven answers must be chosen; no close box).
// A main-menu entry by its caption, in the menus of the window's menu bar.
QAction *hauptmenuePunkt(THauptWin &w, const QString &caption)
{
    for (QAction *oben : w.hauptmenue_->actions())
        if (oben->menu())
            for (QAction *a : oben->menu()->actions())
                if (QString(a->text()).remove(QLatin1Char('&')).trimmed() == caption)
                    return a;
    return nullptr;
}

// A logbook path of 200 characters, deep in folders.
QString langerPfad()
{
    QString p = QStringLiteral("/home/funker/Dokumente/Funkbetrieb/Contest-Archiv/2026/");
    const QString datei = QStringLiteral("DL0ABC-Logbuch-komplett.adi");
    while (p.size() + datei.size() < 200)
        p += QStringLiteral("Fieldday-Portabel-Nord/");
    return p.left(200 - datei.size()) + datei;
}

// A card label of the group "Standard" on the standard card.
void kartenLabel(const QString &name)
{
    TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
    if (!karten.FindeGruppeName(QStringLiteral("QSL"), QStringLiteral("QSL 1")))
        ASSERT_NO_FATAL_FAILURE(qdtest::legeKarteAn());
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    if (l.FindeGruppeName(QStringLiteral("Standard"), name, 0) && l.Name() == name)
        return;
    ASSERT_NO_FATAL_FAILURE(qdtest::legeLabelAn(name));
}

const Formular kFormulare[] = {
    {"Info", befehl("MenueHilfeInfoClick")},
    {"Programm-Optionen", befehl("MenueLabelExtrasEinstellungenClick")},
    {"Datensicherung", befehl("MenueLabelExtrasDatensicherungClick")},
    {"Locator-Rechner", befehl("MenueExtrasLocatorRechnerClick"), "btnuebernahme"},
    {"Datenschutz", befehl("MenueExtrasDatenschutzClick")},
    {"Vorlagen", befehl("MenueLabelDatenVorlagenClick")},
    {"Etiketten-Formate", befehl("MenueLabelDatenEtikettenClick")},
    {"Karten-Formate", befehl("MenueLabelDatenKartenClick")},
    {"QSL-Manager", befehl("MenueLabelDatenQSLMClick")},
    {"QSL-Manager 2", befehl("MenueLabelDatenQSLMONClick")},
    {"Eigene Logs", befehl("MenueLabelDatenEigeneClick")},
    {"Gedruckte Datensätze", befehl("MenueLabelDatenGedrucktClick")},
    {"Symbolbibliotheken", befehl("MenueLabelDatenSymboleClick")},
    {"Label neu", befehl("MenueLabelLabelNeuClick")},
    {"Import", befehl("MenueLabelExtrasImportClick")},
    {"Backup-Assistent", [](THauptWin &) {
         oBackupRestoreFkt().DoBackupRestore(nullptr, true, false, 0);
     }},
    {"Restore-Assistent", [](THauptWin &) {
         oBackupRestoreFkt().DoBackupRestore(nullptr, false, false, 0);
     }},
    {"Label-Liste", befehl("MenueLabelLabelListeClick")},
    {"Label-Prüfung", [](THauptWin &w) {
         kartenLabel(QStringLiteral("Contest"));
         oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest"));
         w.hideall(true);
         w.Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
     }, "btnspeichern"},
    {"Label-Prüfung mit langem Logbuchpfad", [](THauptWin &w) {
         kartenLabel(QStringLiteral("Fernpfad"));
         TdbProject l(eProjectLabel, 0, eTreiberSQLite);
         ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Fernpfad"), 0));
         TLLogbuch LL;
         ASSERT_TRUE(l.getLL_(LL));
         LL.DateiTyp = qdqso::kDateiTypTrennLang;
         LL.ImportDatei.setStr(langerPfad());
         l.setLL(LL);
         ASSERT_TRUE(l.Change(eDBChangeStd));
         oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Fernpfad"));
         w.hideall(true);
         w.Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
     }, "btnspeichern"},
    {"QSL-Manager-Eintrag", [](THauptWin &) {
         int32_t ref = 0;
         oDatenQSLMFkt().Neu(ref, nullptr);
     }, "btnOK"},
    {"Eigene Daten Eintrag", [](THauptWin &) {
         const QList<qdlists::TEingabeElement> el{{'T', 10, 14, 80, 15, QStringLiteral("Call"), 0},
                                                  {'F', 100, 10, 220, 21, QStringLiteral("Call"), 0},
                                                  {'T', 10, 44, 80, 15, QStringLiteral("Ort"), 0},
                                                  {'F', 100, 40, 220, 21, QStringLiteral("Ort"), 0}};
         int32_t nr = 0;
         QString fehler;
         ASSERT_TRUE(qdlists::SpeichereEingabe(true, nr, QStringLiteral("Stationen"), el, fehler))
             << qPrintable(fehler);
         qdlists::eigDatenNeu(nr, nullptr, nullptr);
     }, "btnOK"},
    {"Gedruckter Datensatz", [](THauptWin &) {
         int32_t ref = 0;
         oPrintedListeFkt().Neu(ref, nullptr);
     }, "btnOK"},
    {"Schriftauswahl", direkt<TSchriftDialogForm>(nullptr)},
    {"Farbverlauf", direkt<qdlabel::TLabelFarbverlaufEingForm>(nullptr)},
    {"Copyright", direkt<TCopyrightWin>(nullptr)},
    {"Hersteller", direkt<TFirmaWin>(nullptr)},
    {"Druckerwahl", direkt<qdprint::TDruckerWahlForm>(nullptr)},
    {"Listensetup", direkt<TAuswahlQSOListensetupFormVx4>(nullptr)},
    {"Gedruckte Liste", direkt<TLabelListeGedrucktForm>(nullptr)},
    {"QSL-Vorschläge", direkt<TLabelQSLVorschlagslisteForm>(nullptr, true)},
    {"Frage", [](THauptWin &) {
         oMessages().qvJaNeinFrage(QString(), QString(), QStringLiteral("Weiter?"), false);
     }, "BitBtnNein"},
    {"Speichern-Frage", [](THauptWin &) {
         qvSpeichernFrage(QString(), QStringLiteral("Änderungen speichern?"));
     }, "BitBtnJa"},
    {"Hinweis", [](THauptWin &) {
         oMessages().qvHinweis(QString(), QString(), QStringLiteral("Fertig."), false);
     }},
    {"Fehler", [](THauptWin &) { oMessages().qvFehler(QStringLiteral("Datei fehlt.")); }},
};

// Visible windows of the program besides the main window.
QStringList andereFenster(const QWidget &haupt)
{
    QStringList fenster;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != &haupt && t->isVisible() && !(t->windowFlags() & Qt::ToolTip) &&
            t->windowType() != Qt::Popup)
            fenster << QString::fromLatin1(t->metaObject()->className()) + QLatin1Char(' ') +
                           t->windowTitle();
    return fenster;
}

// The newer layout's label list in the main window: "Neu", then cancelling the new form, brings
// the list back into the main window, with no window of its own.
TEST_F(DialogeSweep, NewerLabelListNewThenCancelShowsTheListEmbedded)
{
    auto neuesLayout = qdlabel::LabelLayoutVX7().scoped([] { return true; });
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
    QCoreApplication::processEvents();
    TLabelListeCtrl *liste = qdlabel::EingebetteteLabelListe(eLabelListeTypBearbeiten);
    ASSERT_NE(liste, nullptr);
    auto *listenForm = dynamic_cast<TLabelListeFormVx7 *>(liste->AktForm());
    ASSERT_NE(listenForm, nullptr);
    // The list's panel sits in the main window.
    EXPECT_EQ(listenForm->btnNeu->window(), w.get());
    EXPECT_TRUE(listenForm->btnNeu->isVisible());

    listenForm->btnNeu->click();
    QCoreApplication::processEvents();
    TLabelListeCtrl *neu = qdlabel::EingebetteteLabelListe(eLabelListeTypNeu);
    ASSERT_NE(neu, nullptr);
    auto *neuForm = dynamic_cast<TLabelNeuFormVX7 *>(neu->AktForm());
    ASSERT_NE(neuForm, nullptr);
    EXPECT_EQ(neuForm->btnabbruch->window(), w.get());
    EXPECT_TRUE(neuForm->btnabbruch->isVisible());
    EXPECT_FALSE(listenForm->btnNeu->isVisible());
    ASSERT_EQ(neuForm->btnabbruch->text(), QStringLiteral("Abbrechen und zurück zur Label-Liste"));

    neuForm->btnabbruch->click();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(neuForm->btnabbruch->isVisible());
    liste = qdlabel::EingebetteteLabelListe(eLabelListeTypBearbeiten);
    ASSERT_NE(liste, nullptr);
    listenForm = dynamic_cast<TLabelListeFormVx7 *>(liste->AktForm());
    ASSERT_NE(listenForm, nullptr);
    EXPECT_EQ(listenForm->btnNeu->window(), w.get());
    EXPECT_TRUE(listenForm->btnNeu->isVisible());
    EXPECT_EQ(andereFenster(*w), QStringList());
    const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!bilder.isEmpty())
        w->grab().save(bilder + QStringLiteral("/sweep_Label_Liste_nach_Neu_Abbrechen.png"));
    qdlabel::EntferneEingebetteteLabelListen();
}

// The editor start as the designer's Extras > Optionen sets it: "Abfragefenster" shows the
// label check before the editor opens, "aktuelles Label" opens it at once, "Liste mit
// Label-Auswahl" shows the label list, whose click opens the editor on the label clicked.
TEST_F(DialogeSweep, LabelCheckAtTheEditorStartFollowsTheOptionsSetting)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Urlaub")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w, kSchirme[0]));
    ASSERT_EQ(oSetups->getLabels()->MEAbfrageBeiStart, 0);
    const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");

    QStringList gezeigt;
    std::function<void(TqvForm &)> antwort;
    qdtest::ModalAnswer modal([&](TqvForm &f) {
        gezeigt << formName(f);
        antwort(f);
    });
    const auto editor = [&] {
        return dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    };
    // Label > Bearbeiten (Maskeneditor), from the start page.
    const auto bearbeiten = [&] {
        w->hideall(true);
        w->timertoolbar->stop();
        gezeigt.clear();
        QAction *a = hauptmenuePunkt(*w, QStringLiteral("Bearbeiten (Maskeneditor)"));
        ASSERT_TRUE(a);
        a->trigger();
        QCoreApplication::processEvents();
    };
    // Extras > Optionen of the designer: the editor start setting.
    const auto optionen = [&](int wahl) {
        ASSERT_TRUE(editor());
        QAction *a = nullptr;
        for (QAction *oben : w->hauptmenue_->actions())
            if (oben->menu())
                for (QAction *u : oben->menu()->actions())
                    if (u->objectName() == QLatin1String("mmExOptionen"))
                        a = u;
        ASSERT_TRUE(a) << "Extras > Optionen in the main window's menu";
        antwort = [wahl](TqvForm &f) {
            auto *d = dynamic_cast<qdlabel::TLabelGitterOptionenEingForm *>(&f);
            ASSERT_TRUE(d);
            d->radioMEAbfrageBeiStart->button(wahl)->click();
            d->btnOK->click();
        };
        a->trigger();
        EXPECT_EQ(oSetups->getLabels()->MEAbfrageBeiStart, wahl);
    };
    TLabelListeSeite *liste = labelListeSeite(*w);
    // The answer that presses the dialog's button of that name (or closes it without one).
    const auto druecke = [](const char *knopf) {
        return [knopf](TqvForm &f) {
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf)))
                b->click();
            else
                f.close();
        };
    };

    // 0: the check shows the current label; "Dieses Label bearbeiten." opens the editor.
    QString name, format;
    antwort = [&](TqvForm &f) {
        if (auto *l = f.findChild<QLabel *>(QStringLiteral("lName")))
            name = l->text();
        if (auto *l = f.findChild<QLabel *>(QStringLiteral("lEtikette_")))
            format = l->text();
        if (!bilder.isEmpty()) {
            // The dialog over the main window, as the user sees it.
            QImage bild = w->grab().toImage();
            QPainter p(&bild);
            const QPixmap dialog = f.grab();
            p.drawPixmap((bild.width() - dialog.width()) / 2,
                         (bild.height() - dialog.height()) / 2, dialog);
            p.end();
            bild.save(bilder + QStringLiteral("/labelpruefung.png"));
        }
        druecke("btnspeichern")(f);
    };
    bearbeiten();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TLabelOKFrageForm")});
    EXPECT_EQ(name, QStringLiteral("Contest"));
    EXPECT_FALSE(format.isEmpty());
    ASSERT_TRUE(editor());
    EXPECT_TRUE(w->isVisibleP(editor()->Hauptpanel()));

    // The other button: the label list to choose from, no editor.
    antwort = druecke("btnabbruchvx4");
    bearbeiten();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TLabelOKFrageForm")});
    EXPECT_FALSE(editor());
    EXPECT_TRUE(w->isVisibleP(liste));
    if (!bilder.isEmpty())
        w->grab().save(bilder + QStringLiteral("/labelpruefung_auswahl.png"));
    // Clicking a label there opens the editor on it, without asking again.
    const auto klicke = [&](const QString &label) {
        w->timertoolbar->stop();
        gezeigt.clear();
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < liste->ListViewLabel->count(); ++i)
            if (liste->ListViewLabel->item(i)->text().startsWith(label + QLatin1Char(' ')))
                item = liste->ListViewLabel->item(i);
        ASSERT_TRUE(item) << qPrintable(label);
        liste->ListViewLabel->setCurrentItem(item);
        emit liste->ListViewLabel->itemClicked(item);
    };
    klicke(QStringLiteral("Urlaub"));
    EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join(','));
    ASSERT_TRUE(editor());
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Urlaub"));
    EXPECT_FALSE(liste->WahlFuerMaskeneditor());

    // 2 "Liste mit Label-Auswahl": no check, the list.
    optionen(2);
    antwort = [](TqvForm &f) { f.close(); };
    bearbeiten();
    EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join(','));
    EXPECT_FALSE(editor());
    EXPECT_TRUE(w->isVisibleP(liste));
    EXPECT_TRUE(liste->WahlFuerMaskeneditor());
    EXPECT_TRUE(liste->lWahlHinweis->isVisible());
    // Leaving the list ends the choice.
    w->hideall(true);
    EXPECT_FALSE(liste->WahlFuerMaskeneditor());

    // 1 "aktuelles Label": no check, the editor.
    bearbeiten();
    klicke(QStringLiteral("Contest"));
    ASSERT_TRUE(editor());
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Contest"));
    optionen(1);
    bearbeiten();
    EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join(','));
    ASSERT_TRUE(editor());
    EXPECT_TRUE(w->isVisibleP(editor()->Hauptpanel()));

    // And back to 0: the check again.
    optionen(0);
    antwort = druecke("btnspeichern");
    bearbeiten();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TLabelOKFrageForm")});
    EXPECT_TRUE(editor());

    // Enter in the check, as the keyboard sends it to the control that has the focus, answers
    // with the default "Dieses Label bearbeiten.": the editor opens on this label.
    QString fokus;
    antwort = [&](TqvForm &f) {
        QApplication::setActiveWindow(&f);
        QCoreApplication::processEvents();
        QWidget *z = QApplication::focusWidget();
        ASSERT_TRUE(z && f.isAncestorOf(z));
        fokus = z->objectName();
        if (!bilder.isEmpty())
            f.grab().save(bilder + QStringLiteral("/labelpruefung_fokus.png"));
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(z, &druck);
        QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(z, &los);
        if (f.isVisible())
            f.close();
    };
    bearbeiten();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TLabelOKFrageForm")});
    EXPECT_EQ(fokus, QStringLiteral("btnspeichern"));
    ASSERT_TRUE(editor());
    EXPECT_TRUE(w->isVisibleP(editor()->Hauptpanel()));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Contest"));
    EXPECT_FALSE(w->isVisibleP(liste));
    w->hideall(true);
}

// The designer opened through the label check's "Anderes Label" and a click in the list: each
// exit button ends where its caption says, with the designer closed; "Abbrechen" saves nothing.
TEST_F(DialogeSweep, EachExitOfTheDesignerChosenFromTheListEndsWhereItsCaptionSays)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Urlaub")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    ASSERT_EQ(oSetups->getLabels()->MEAbfrageBeiStart, 0);
    const auto editor = [&] {
        return dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    };
    // Elements stored in the label's row.
    const auto gespeichert = [] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Urlaub"), 0));
        qdlabel::TQvLabelPanel p;
        qdlabel::LabelBlattFkt().LoadLabel(p, nullptr, l, false);
        return p.Elemente.Count();
    };
    TLabelListeSeite *liste = labelListeSeite(*w);
    QStringList gezeigt;
    bool editorBeiListe = true;
    qdtest::ModalAnswer modal([&](TqvForm &f) {
        gezeigt << formName(f);
        if (formName(f) == QLatin1String("TLabelOKFrageForm")) {
            f.findChild<QAbstractButton *>(QStringLiteral("btnabbruchvx4"))->click();
            return;
        }
        // The label list: the designer has left the window before it shows.
        editorBeiListe = editor() != nullptr;
        qdtest::sendKey(f, Qt::Key_Escape);
        if (f.isVisible())
            f.setModalResult(mrCancel);
    });
    // Label > Bearbeiten, "Anderes Label", "Urlaub" clicked; a rectangle drawn in.
    const auto oeffne = [&] {
        w->hideall(true);
        w->timertoolbar->stop();
        QAction *a = hauptmenuePunkt(*w, QStringLiteral("Bearbeiten (Maskeneditor)"));
        ASSERT_TRUE(a);
        a->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->isVisibleP(liste));
        w->timertoolbar->stop();
        QListWidgetItem *item = nullptr;
        for (int i = 0; i < liste->ListViewLabel->count(); ++i)
            if (liste->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Urlaub ")))
                item = liste->ListViewLabel->item(i);
        ASSERT_TRUE(item);
        liste->ListViewLabel->setCurrentItem(item);
        emit liste->ListViewLabel->itemClicked(item);
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor());
        ASSERT_TRUE(editor()->VonLabelListe);
        ASSERT_TRUE(w->isVisibleP(editor()->Hauptpanel()));
        qdlabel::TQvBlatt &b = *editor()->Blattcontainer();
        auto e = std::make_unique<qdlabel::TqvRect>(&b, -1000, -1000);
        e->setLORU(qdlabel::Length::fromMm(10), qdlabel::Length::fromMm(10),
                   qdlabel::Length::fromMm(50), qdlabel::Length::fromMm(40));
        e->SetTopHeightLeftWidth();
        e->UpdateShape(false);
        e->beimladen = false;
        b.Add(std::move(e));
        gezeigt.clear();
    };
    const auto druecke = [&](const char *knopf) {
        auto *b = editor()->Hauptpanel()->findChild<QPushButton *>(QLatin1String(knopf));
        ASSERT_TRUE(b && b->isVisible()) << knopf;
        b->click();
        // The main window's messages: the designer goes, then what the caption names.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };

    ASSERT_NO_FATAL_FAILURE(oeffne());
    ASSERT_NO_FATAL_FAILURE(druecke("btnabbruch"));
    EXPECT_FALSE(editor());
    EXPECT_TRUE(w->startbildschirmsichtbar);
    EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join(','));
    EXPECT_EQ(gespeichert(), 0);

    ASSERT_NO_FATAL_FAILURE(oeffne());
    ASSERT_NO_FATAL_FAILURE(druecke("btnfertigzustartseite"));
    EXPECT_FALSE(editor());
    EXPECT_TRUE(w->startbildschirmsichtbar);
    EXPECT_TRUE(gezeigt.isEmpty()) << qPrintable(gezeigt.join(','));
    EXPECT_EQ(gespeichert(), 1);

    ASSERT_NO_FATAL_FAILURE(oeffne());
    ASSERT_NO_FATAL_FAILURE(druecke("btnfertigzurlabelliste"));
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("TLabelListeFormVx4")});
    EXPECT_FALSE(editorBeiListe);
    EXPECT_FALSE(editor());
    EXPECT_EQ(gespeichert(), 2);
    EXPECT_EQ(andereFenster(*w), QStringList());
}

// A card label on a text log: its log table and its print list by number, both made.
void labelMitTabellen(const QString &name, uint32_t log, uint32_t liste)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(name));
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), name, 0));
    TLLogbuch LL;
    l.getLL_(LL);
    LL.DateiTyp = 2;
    LL.ImportDatei.setStr(QStringLiteral("log.txt"));
    LL.LBTabelle = log;
    LL.QSOTabelle = liste;
    l.setLL(LL);
    ASSERT_TRUE(l.Change(eDBChangeStd));
    TdbQSO lb(&l, eLbLog, eDBFlushNein, eTreiberSQLite, true);
    TdbQSO druck(&l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
}

// The tables of a slot's database whose names start with vorsilbe.
QStringList tabellen(enumTreiberTabelleGruppe slot, const QString &vorsilbe)
{
    QStringList r;
    qdsql::Connection *con = sqliteDriverListe().connection(slot);
    if (!con)
        return r;
    qdsql::Query q(con);
    q.setSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    q.open();
    for (int i = 0; i < q.rowCount(); ++i) {
        q.setPosition(i);
        const QString n = q.value(0).toString();
        if (n.startsWith(vorsilbe))
            r << n;
    }
    return r;
}

// Label > Label-Liste, "Löschen" on the current label and ja: the print page goes on with the
// first label, or with none and its controls off; the label's log table and print list go
// unless a copy still names them.
TEST_F(DialogeSweep, DeletingTheCurrentLabelMovesThePrintPageAndDropsItsTables)
{
    ASSERT_NO_FATAL_FAILURE(labelMitTabellen(QStringLiteral("Anna"), 5, 7));
    ASSERT_NO_FATAL_FAILURE(labelMitTabellen(QStringLiteral("Bert"), 6, 8));
    // A copy: the same log table and print list.
    ASSERT_NO_FATAL_FAILURE(labelMitTabellen(QStringLiteral("Bert Kopie"), 6, 8));
    ASSERT_EQ(tabellen(eTreiberTabUserLogbuch, "VEMPLB_"),
              (QStringList{"VEMPLB_5", "VEMPLB_6"}));
    ASSERT_EQ(tabellen(eTreiberTabUserTemp, "VEMPQSO_"), (QStringList{"VEMPQSO_7", "VEMPQSO_8"}));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Anna")));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w, kSchirme[0]));
    w->imgdruckenlogoClick();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(seite));
    EXPECT_EQ(seite->lAktLabel->text().trimmed(), QStringLiteral("aktuelles Label: Anna"));

    QStringList gefragt;
    // Label > Label-Liste: the current label chosen, "Löschen", ja, "Schließen".
    const auto loesche = [&](const QString &name) {
        qdtest::ModalAnswer modal([&](TqvForm &f) {
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                QString text;
                for (QLabel *l : f.findChildren<QLabel *>())
                    text += l->text();
                gefragt << text;
                ja->click();
                return;
            }
            auto *baum = f.findChild<QTreeWidget *>(QStringLiteral("Labels"));
            ASSERT_TRUE(baum) << qPrintable(formName(f));
            ASSERT_TRUE(baum->currentItem());
            EXPECT_EQ(baum->currentItem()->text(0).left(20).trimmed(), name);
            f.findChild<QAbstractButton *>(QStringLiteral("btnLoeschenModal"))->click();
            f.findChild<QAbstractButton *>(QStringLiteral("btnabbruchvx4"))->click();
        });
        w->timertoolbar->stop();
        QAction *a = hauptmenuePunkt(*w, QStringLiteral("Label-Liste"));
        ASSERT_TRUE(a);
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(modal.leftOpen);
    };

    loesche(QStringLiteral("Anna"));
    ASSERT_EQ(gefragt.size(), 1);
    EXPECT_TRUE(gefragt[0].contains(QStringLiteral("unwiederbringlich löschen")));
    EXPECT_TRUE(w->isVisibleP(seite));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Bert"));
    EXPECT_EQ(seite->lAktLabel->text().trimmed(), QStringLiteral("aktuelles Label: Bert"));
    EXPECT_TRUE(seite->btnhinzufuegen->isEnabled());
    EXPECT_EQ(tabellen(eTreiberTabUserLogbuch, "VEMPLB_"), QStringList{"VEMPLB_6"});
    EXPECT_EQ(tabellen(eTreiberTabUserTemp, "VEMPQSO_"), QStringList{"VEMPQSO_8"});

    // The copy still names the tables of the label deleted.
    loesche(QStringLiteral("Bert"));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), QStringLiteral("Bert Kopie"));
    EXPECT_EQ(seite->lAktLabel->text().trimmed(), QStringLiteral("aktuelles Label: Bert Kopie"));
    EXPECT_EQ(tabellen(eTreiberTabUserLogbuch, "VEMPLB_"), QStringList{"VEMPLB_6"});
    EXPECT_EQ(tabellen(eTreiberTabUserTemp, "VEMPQSO_"), QStringList{"VEMPQSO_8"});

    // The last label: none is current, the page has nothing to work on.
    loesche(QStringLiteral("Bert Kopie"));
    EXPECT_FALSE(oProjecte->hatAktLabel());
    EXPECT_TRUE(seite->lAktLabel->text().trimmed().isEmpty());
    for (QWidget *c : std::initializer_list<QWidget *>{seite->btnhinzufuegen, seite->btnDruck,
                                                       seite->btnDruckV, seite->btnEinrichtungvx4})
        EXPECT_FALSE(c->isEnabled()) << qPrintable(c->objectName());
    EXPECT_TRUE(seite->labelimage->pixmap().isNull()) << "no picture of a deleted label";
    EXPECT_TRUE(tabellen(eTreiberTabUserLogbuch, "VEMPLB_").isEmpty());
    EXPECT_TRUE(tabellen(eTreiberTabUserTemp, "VEMPQSO_").isEmpty());
    const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!bilder.isEmpty())
        w->grab().save(bilder + QStringLiteral("/druckseite_ohne_label.png"));
}

// ---------------------------------------------------------------- leaving a changed form

// Forms that Escape and the close box leave without a question after a change, with the reason.
const Ausnahme kVerlassenOhneFrage[] = {
    {"T*FrageForm*/*", "a question: Escape is its answer"},
    {"THinweisForm*/*", "a notice: Escape is its answer"},
    {"TFehler*/*", "an error message: Escape is its answer"},
    {"TDatenListeForm/*", "a list: its entries are changed in forms of their own, which ask"},
    {"MaskenEditor*/*", "the designer: its zoom and position fields act on the label at once, "
                        "and leaving it asks about the label itself"},
    {"LabelMaskenEigenschaftenForm/*",
     "opened without a marked element: its values have nothing to be assigned to"},
    {"*KalklocForm/*", "the calculator opened from the menu: it takes nothing over, its results "
                       "are only read"},
};

// Forms that ask before Escape or the close box even when nothing changed, with the reason.
const Ausnahme kFragtAuchUnveraendert[] = {
    {"LabelPlatzhalterZuordnungForm/*",
     "cancelling drops every placeholder of the label, and the question says so"},
};

// Questions without "Abbrechen": the button that leads back to the form and the one that leaves.
struct EigeneFrage
{
    const char *text, *zurueck, *weg;
};
const EigeneFrage kEigeneFragen[] = {
    // "Assistent abbrechen?" of the label wizard: "Nein" stays in the wizard.
    {"Die Eingaben des Assistenten gehen dabei verloren.", "BitBtnNein", "BitBtnJa"},
    // The placeholder assignment: "Ja" goes on assigning.
    {"Bei Abbruch werden alle Platzhalter gelöscht. Zuordnung fortsetzen?", "BitBtnJa",
     "BitBtnNein"},
};

// The value of an input as the sweep compares it.
QString eingabeWert(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QString::number(c->currentIndex());
    if (auto *sb = qobject_cast<const QAbstractSpinBox *>(w))
        return sb->text();
    if (auto *l = qobject_cast<const QListWidget *>(w)) {
        QString v;
        for (int i = 0; i < l->count(); ++i)
            v += QString::number(int(l->item(i)->checkState()));
        return v;
    }
    return {};
}

// Changes the first input of the form a user can change, as the user does: a character typed,
// a tick, the next entry of a list, a step of a number, a row of a list unticked. The input
// changed, nullptr when the form has none.
QWidget *aendereEingabe(TqvForm &f)
{
    const auto frei = [&f](QWidget *w) {
        return w->isVisibleTo(&f) && w->isEnabled() &&
               !w->property(qdbase::kKeineEingabe).toBool();
    };
    const auto geaendert = [](QWidget *w, const QString &vorher) {
        return eingabeWert(w) != vorher;
    };
    for (QLineEdit *e : f.findChildren<QLineEdit *>()) {
        if (!frei(e) || e->isReadOnly() || qobject_cast<QAbstractSpinBox *>(e->parentWidget()) ||
            qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        const QString vorher = eingabeWert(e);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, QStringLiteral("7"));
        if (geaendert(e, vorher))
            return e;
    }
    for (QAbstractButton *b : f.findChildren<QAbstractButton *>()) {
        if (!frei(b) || (!qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b)) ||
            (qobject_cast<QRadioButton *>(b) && b->isChecked()))
            continue;
        const QString vorher = eingabeWert(b);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        if (geaendert(b, vorher))
            return b;
    }
    for (QComboBox *c : f.findChildren<QComboBox *>()) {
        if (!frei(c) || c->count() < 2)
            continue;
        const QString vorher = eingabeWert(c);
        c->setFocus();
        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
        if (geaendert(c, vorher))
            return c;
    }
    for (QAbstractSpinBox *sb : f.findChildren<QAbstractSpinBox *>()) {
        if (!frei(sb) || sb->isReadOnly())
            continue;
        const QString vorher = eingabeWert(sb);
        sb->setFocus();
        QTest::keyClick(sb, Qt::Key_Up);
        if (geaendert(sb, vorher))
            return sb;
    }
    for (QListWidget *l : f.findChildren<QListWidget *>()) {
        if (!frei(l))
            continue;
        for (int i = 0; i < l->count(); ++i) {
            QListWidgetItem *it = l->item(i);
            if (!(it->flags() & Qt::ItemIsUserCheckable))
                continue;
            const QString vorher = eingabeWert(l);
            l->setFocus();
            l->setCurrentItem(it);
            QTest::keyClick(l->viewport(), Qt::Key_Space);
            if (geaendert(l, vorher))
                return l;
            break;
        }
    }
    return nullptr;
}

// The text of a question.
QString frageText(const TqvForm &f)
{
    const auto *l = f.findChild<QLabel *>(QStringLiteral("Label2"));
    return l && !l->text().isEmpty() ? l->text() : qdtest::beschriftungen(f);
}

// How a window with input is reached: the forms shown on the way answered by weg (true when it
// took the form), the page of a wizard by hin.
struct Weg
{
    std::function<bool(TqvForm &)> weg;
    std::function<void(TqvForm &)> hin;
};

// Opens the form at both screen sizes, leaves it by Escape and by the close box, untouched and
// after a change of its first input; the findings. eingaben counts the openings that found an
// input to change.
QStringList pruefeVerlassen(const std::function<void()> &oeffne, const Weg &weg,
                            QStringList &gesehen, int &eingaben, const char *vorher = nullptr)
{
    QStringList befund;
    for (const QSize &schirm : kSchirme)
        for (const bool schliessbox : {false, true})
            for (const bool aendern : {false, true}) {
                const QString wo = QStringLiteral("%1x%2 %3 %4: ")
                                       .arg(schirm.width())
                                       .arg(schirm.height())
                                       .arg(schliessbox ? QStringLiteral("Schließbox")
                                                        : QStringLiteral("Esc"))
                                       .arg(aendern ? QStringLiteral("geändert")
                                                    : QStringLiteral("unverändert"));
                enum class Phase { Weg, Aendern, Frage, Fertig } phase = Phase::Weg;
                QStringList fragen;
                bool zurueck = true; // the next question is answered with the way back
                bool geprueft = false;
                int danach = 0;
                qdtest::ModalAnswer antwort([&](TqvForm &f) {
                    if (phase == Phase::Frage && fragen.size() > 4) {
                        befund << wo + QStringLiteral("fragt immer wieder: ") + frageText(f);
                        phase = Phase::Fertig;
                    }
                    if (phase == Phase::Fertig) {
                        // After the form: a question about leaving is let go with "Ja"; the
                        // form shown again is cancelled, and let go after a few times.
                        auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"));
                        if (f.inherits("MessageDialogForm") && ja && ja->isVisibleTo(&f))
                            ja->click();
                        else
                            f.setModalResult(++danach > 3 ? mrOk : mrCancel);
                        return;
                    }
                    if (phase == Phase::Frage) {
                        if (!f.inherits("MessageDialogForm")) {
                            befund << wo + QStringLiteral("zeigt ") + formName(f);
                            f.setModalResult(mrCancel);
                            return;
                        }
                        const QString text = frageText(f);
                        fragen << text;
                        const char *knopf = nullptr;
                        if (auto *a = f.findChild<QAbstractButton *>(
                                QStringLiteral("BitBtnAbbrechen"));
                            a && a->isVisibleTo(&f))
                            knopf = zurueck ? "BitBtnAbbrechen" : "BitBtnNein";
                        for (const EigeneFrage &e : kEigeneFragen)
                            if (!knopf && text == QString::fromUtf8(e.text))
                                knopf = zurueck ? e.zurueck : e.weg;
                        if (!knopf) {
                            befund << wo + QStringLiteral("Frage ohne Rückweg: ") + text;
                            knopf = "BitBtnNein";
                        }
                        if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf)))
                            b->click();
                        else
                            f.setModalResult(mrCancel);
                        return;
                    }
                    if (phase != Phase::Weg) {
                        // A window a change opened: closed unused.
                        f.setModalResult(mrCancel);
                        return;
                    }
                    if (vorher && formName(f) == QLatin1String(vorher)) {
                        f.setModalResult(mrCancel);
                        return;
                    }
                    if (weg.weg && weg.weg(f))
                        return;
                    geprueft = true;
                    gesehen << formName(f);
                    const QSize frei(schirm.width(), schirm.height() - 40);
                    f.resize(f.size().boundedTo(frei).expandedTo(f.minimumSize()));
                    QApplication::setActiveWindow(&f);
                    if (weg.hin)
                        weg.hin(f);
                    QCoreApplication::processEvents();
                    QWidget *geaendert = nullptr;
                    if (aendern) {
                        phase = Phase::Aendern;
                        geaendert = aendereEingabe(f);
                        if (geaendert)
                            ++eingaben;
                    }
                    phase = Phase::Frage;
                    const QString wert = geaendert ? eingabeWert(geaendert) : QString();
                    const bool immer =
                        passt(kFragtAuchUnveraendert, std::size(kFragtAuchUnveraendert), f, f);
                    const bool fragt =
                        immer || (geaendert &&
                                  !passt(kVerlassenOhneFrage, std::size(kVerlassenOhneFrage), f, f));
                    bool zu = qdtest::Verlassen::verlasse(f, schliessbox);
                    if (!fragt) {
                        if (!fragen.isEmpty())
                            befund << wo + QStringLiteral("fragt ") + fragen.join(QLatin1Char('/'));
                        if (!zu && !passt(kEscapeBleibt, std::size(kEscapeBleibt), f, f))
                            befund << wo + QStringLiteral("schließt nicht");
                    } else if (fragen.isEmpty()) {
                        befund << wo + QStringLiteral("fragt nicht nach einer Änderung von ") +
                                      (geaendert ? name(*geaendert) : QString());
                    } else if (zu) {
                        befund << wo + QStringLiteral("schließt trotz Rückweg aus ") + fragen[0];
                    } else {
                        if (geaendert && eingabeWert(geaendert) != wert)
                            befund << wo + QStringLiteral("verliert die Eingabe in ") +
                                          name(*geaendert);
                        zurueck = false;
                        fragen.clear();
                        if (!qdtest::Verlassen::verlasse(f, schliessbox))
                            befund << wo + QStringLiteral("schließt nicht nach ") +
                                          fragen.join(QLatin1Char('/'));
                    }
                    phase = Phase::Fertig;
                    if (f.isVisible()) {
                        f.setModalResult(mrCancel);
                        f.hide();
                    }
                });
                oeffne();
                if (!geprueft)
                    befund << wo + QStringLiteral("kein Formular gezeigt");
            }
    return befund;
}

class FormularSweep : public DialogeSweep, public ::testing::WithParamInterface<Formular>
{
};

TEST_P(FormularSweep, LooksAndClosesLikeADesktopDialog)
{
    const QStringList befund = pruefe(GetParam());
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(gesehen.join(QLatin1Char(','))) << ":\n  "
                                  << qPrintable(befund.join(QStringLiteral("\n  ")));
}

// Escape and the close box leave an untouched form without a question; after a change of an
// input they ask, "Abbrechen" keeps the form with the input and "Nein" closes it.
TEST_P(FormularSweep, EscapeAndTheCloseBoxAskOnlyAfterAChange)
{
    int eingaben = 0;
    const QStringList befund = dialoge_sweep_test::pruefeVerlassen(
        [&] {
            w->timertoolbar->stop();
            GetParam().oeffne(*w);
        },
        {}, gesehen, eingaben);
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(gesehen.join(QLatin1Char(','))) << ":\n  "
                                  << qPrintable(befund.join(QStringLiteral("\n  ")));
    RecordProperty("eingaben", eingaben);
}

INSTANTIATE_TEST_SUITE_P(, FormularSweep, ::testing::ValuesIn(kFormulare),
                         [](const ::testing::TestParamInfo<Formular> &i) {
                             return dateiName(i.param.name).toStdString();
                         });

// A page of a wizard, reached from the menu as the user goes there.
struct AssistentenSeite
{
    const char *name;
    const char *befehl;
    Weg weg;
};

// The choice of the "Datensicherung" window: the button of that kind.
std::function<bool(TqvForm &)> datensicherungsWahl(int32_t art)
{
    return [art](TqvForm &f) {
        if (dynamic_cast<TBackupRestoreForm *>(&f))
            return false;
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnSchalter%1").arg(art)))
            b->click();
        else
            f.setModalResult(mrCancel);
        return true;
    };
}

// The steps of a wizard page: "Weiter", a kind chosen, "Eigenschaften", by letter.
std::function<void(TqvForm &)> schritte(const char *folge)
{
    return [folge](TqvForm &f) {
        auto &b = static_cast<TBackupRestoreForm &>(f);
        for (const char *c = folge; *c; ++c) {
            if (*c == 'w')
                b.btnweiter->click();
            else if (*c == 'e')
                b.btnbearbeiten->click();
            else if (*c >= '0' && *c <= '9')
                b.ListViewBackup->setCurrentRow(*c - '0');
        }
    };
}

std::function<bool(TqvForm &)> labelassistent()
{
    return [](TqvForm &f) {
        if (auto *neu = dynamic_cast<TLabelNeuForm *>(&f)) {
            neu->btnAssistent->click();
            return true;
        }
        return false;
    };
}

const AssistentenSeite kAssistentenSeiten[] = {
    {"Backup Start", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), {}}},
    {"Backup Auswahl", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w")}},
    {"Backup Verzeichnis", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w0w")}},
    {"Backup Dateiwahl", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w2w")}},
    {"Backup Einstellungen", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w0e")}},
    {"Backup Autobackup-Einstellungen", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w3e")}},
    {"Backup Übersicht", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kBackup), schritte("w0ww")}},
    {"Restore Start", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kRestore), {}}},
    {"Restore Verzeichnis", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kRestore), schritte("w")}},
    {"Restore Auswahl", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kRestore), schritte("ww")}},
    {"Restore Dateiwahl", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kRestore), schritte("ww0w")}},
    {"Restore Übersicht", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kRestore), schritte("ww0ww")}},
    {"Autorestore Verzeichnis", "MenueLabelExtrasDatensicherungClick",
     {datensicherungsWahl(TBackrestWahlCtrl::kAutorestore), schritte("w")}},
    {"Labelassistent Start", "MenueLabelLabelNeuClick", {labelassistent(), {}}},
    {"Labelassistent Name", "MenueLabelLabelNeuClick",
     {labelassistent(), [](TqvForm &f) {
          static_cast<TLabelAssistentForm &>(f).btnweiter->click();
      }}},
};

class AssistentenSweep : public DialogeSweep,
                         public ::testing::WithParamInterface<AssistentenSeite>
{
};

// Every page of the wizards: Escape and the close box leave an untouched page without a
// question; after a change of an input they ask, "Abbrechen" keeps the page with the input and
// "Nein" closes the wizard.
TEST_P(AssistentenSweep, EscapeAndTheCloseBoxAskOnlyAfterAChange)
{
    // A full backup of 31 January 2024 in the backup folder, for the restore's pages.
    const QString ordner = dir.path() + QStringLiteral("Sicherung/");
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("20240131_1405_1")));
    for (const char *n : {"USEREINSTELLUNGEN.DB", "USERLABEL.DB", "USERDATEN.DB"}) {
        QFile d(ordner + QStringLiteral("20240131_1405_1/") + QString::fromLatin1(n));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(QByteArray(3000, 'S'));
    }
    oSetups->getDirs()->DirBackup = ordner;
    const AssistentenSeite &seite = GetParam();
    int eingaben = 0;
    const QStringList befund = pruefeVerlassen(
        [&] {
            w->timertoolbar->stop();
            w->Befehl(QString::fromLatin1(seite.befehl));
        },
        seite.weg, gesehen, eingaben);
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(gesehen.join(QLatin1Char(','))) << ":\n  "
                                  << qPrintable(befund.join(QStringLiteral("\n  ")));
    RecordProperty("eingaben", eingaben);
}

INSTANTIATE_TEST_SUITE_P(, AssistentenSweep, ::testing::ValuesIn(kAssistentenSeiten),
                         [](const ::testing::TestParamInfo<AssistentenSeite> &i) {
                             return dateiName(i.param.name).toStdString();
                         });

// The forms that work on a label: the label bound to its own logbook of 30 QSOs, all of them in
// its print list.
struct LabelFormular
{
    const char *name;
    std::function<void(TdbProject &)> oeffne;
    const char *standardKnopf = nullptr;
    // A form closed on the way, by its class or object name.
    const char *vorher = nullptr;
};

class LabelFormularSweep : public qdtest::EntwurfTest,
                           public ::testing::WithParamInterface<LabelFormular>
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
        oSetups->getWeitere()->AuswahlQSOEintraegeNur.fill(qdprint::leereZeile());
        oSetups->getWeitere()->AuswahlQSOEintraegeNicht.fill(qdprint::leereZeile());
        ASSERT_NO_FATAL_FAILURE(etikettUndEigenesLogbuch());
        QStringList calls;
        for (int i = 0; i < 30; ++i)
            calls << QStringLiteral("DL%1ABC").arg(i % 10);
        logbuchUndDruckliste(calls);
        altSchrift = QApplication::font();
        qdui::installProgramFont();
    }
    void TearDown() override
    {
        QApplication::setFont(altSchrift);
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        EntwurfTest::TearDown();
        qddata::stopDatSelect();
        qdprint::stopDatAuswahlWerte();
        qdprint::stopDatGedruckt();
    }
    QFont altSchrift;
    QStringList gesehen;
};

const LabelFormular kLabelFormulare[] = {
    {"QSO-Auswahl",
     [](TdbProject &l) {
         Tauswahlqso f(nullptr, &l, false, nullptr);
         ASSERT_TRUE(f.BrowInitOK);
         f.ShowTransparentModal();
     }},
    {"Auswahl-Optionen",
     [](TdbProject &l) {
         TAuswahlQSOOptionenCtrl c(nullptr, &l, true);
         c.Execute();
     }},
    {"QSO suchen",
     [](TdbProject &l) {
         Tauswahlqso f(nullptr, &l, false, nullptr);
         ASSERT_TRUE(f.BrowInitOK);
         f.resize(1000, 700);
         f.show();
         f.DoOnFormshow();
         QCoreApplication::processEvents();
         f.Suche();
     }},
    {"Listensetup mit Label",
     [](TdbProject &l) {
         TAuswahlQSOListensetupCtrl c(nullptr, &l);
         c.Execute();
     }},
    {"Label-Druckoptionen",
     [](TdbProject &l) {
         TLabelDruckoptionenCtrl c(&l, false, 0, 0, true);
         c.Execute();
     }},
    {"Label-Liste mit Label",
     [](TdbProject &l) {
         TLLogbuch LL;
         l.getLL_(LL);
         LL.ImportDatei.setStr(oSetups->getDirs()->DirLogbuch +
                               QStringLiteral("Contest/2024/Sommer/Fieldday-Portabel/"
                                              "DL0ABC-Logbuch-komplett.csv"));
         l.setLL(LL);
         ASSERT_TRUE(l.Change(eDBChangeStd));
         TLabelListeCtrl c(eLabelListeTypBearbeiten,
                           qdlabel::LabelKey(l.Gruppe(), l.Name()), false, false, false);
         c.Execute();
     }},
    {"Platzhalterzuordnung",
     [](TdbProject &) {
         qdlabel::TLabelPlatzhalterZuordnungCtrl c(
             nullptr, {QStringLiteral("CALL"), QStringLiteral("QSO_DATE"), QStringLiteral("FREQ")},
             {QStringLiteral("CALL"), QStringLiteral("DATUM"), QStringLiteral("MODE")});
         c.Execute();
     }},
    {"Logbuchimport-Assistent",
     [](TdbProject &l) {
         // A contest log as text, in no order of call, date or time.
         const QString datei = oSetups->getDirs()->DirLogbuch + QStringLiteral("contest.csv");
         QFile f(datei);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("CALL;QSO_DATE;TIME_ON;FREQ;MODE\r\n"
                 "OK1XYZ;20240312;1412;14.074;FT8\r\n"
                 "DL7ABC;20231105;0830;7.030;CW\r\n"
                 "G4FGH;20240312;0905;21.250;SSB\r\n"
                 "EA5JKL;20240101;2359;3.573;FT8\r\n");
         f.close();
         TdbImporteinstellung def(eImporteinstellung, eTreiberSQLite);
         def.Clear();
         qdimport::TextAssistent(&l, def, datei.toLocal8Bit());
     }},
    {"Designer klassisch",
     [](TdbProject &l) {
         auto aus = qdlabel::NeueresEditorLayout().scoped([] { return false; });
         qdlabel::TLabelMaskenEditorCtrl c(nullptr, &l, false, false);
         ASSERT_TRUE(c.QD3Ctrl);
         c.QD3Ctrl->Execute();
     },
     nullptr, "qdlabel::TLabelVorlagenEingFormVX4"},
    {"Designer",
     [](TdbProject &l) {
         auto an = qdlabel::NeueresEditorLayout().scoped([] { return true; });
         qdlabel::TLabelMaskenEditorCtrl c(nullptr, &l, false, false);
         ASSERT_TRUE(c.QD4Ctrl);
         c.QD4Ctrl->Execute(true);
     },
     nullptr, "qdlabel::TLabelVorlagenEingFormVX4"},
    {"Druckvorschau",
     [](TdbProject &l) {
         qdprint::TSeitenRenderer r;
         ASSERT_TRUE(r.Baue(l, qdprint::TLayoutParameter{})) << qPrintable(r.Fehler);
         qdprint::TLabelDruckvorschauFormVx4 f(nullptr, r);
         f.ShowTransparentModal();
     }},
    // The dialogs the designer opens from its tools, menus and panel, built as it builds them.
    {"Designer: Symbolwahl",
     [](TdbProject &l) {
         qdlabel::startDatSymbol();
         {
             TdbSymbol db(eSymbol, eTreiberSQLite);
             ASSERT_NE(oLabelFkt, nullptr);
             oLabelFkt->HoleSymbol(nullptr, db, &l);
         }
         qdlabel::stopDatSymbol();
     }},
    {"Designer: Vorlage",
     [](TdbProject &l) {
         TdbProject vorlagen(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
         ASSERT_NE(oLabelFkt, nullptr);
         oLabelFkt->HoleVorlageTemp(nullptr, nullptr, vorlagen, &l);
     }},
    {"Designer: erweiterte Optionen",
     [](TdbProject &l) {
         qdlabel::TQvDEtik zelle(nullptr, &l);
         auto *t = zelle.Elemente.Add(std::make_unique<qdlabel::TQvLabel>(&zelle, 0, 0));
         qdlabel::TLabelMaskenOptionenCtrl c(nullptr, &l, t, 0);
         c.Execute();
     }},
    {"Designer: Farbverlauf",
     [](TdbProject &l) {
         qdlabel::TQvDEtik zelle(nullptr, &l);
         zelle.DPix = 4;
         auto r = std::make_unique<qdlabel::TqvRect>(&zelle, 0, 0);
         r->SetRechts(qdlabel::Length::fromMm(40));
         r->SetUnten(qdlabel::Length::fromMm(20));
         auto *e = zelle.Elemente.Add(std::move(r));
         qdlabel::TLabelFarbverlaufEingCtrl c(nullptr, e);
         c.Execute();
     }},
    {"Designer: Gitter",
     [](TdbProject &) {
         qdlabel::TLabelGitterOptionenEingCtrl c(nullptr);
         c.Execute();
     }},
    {"Designer: Druckereinstellungen",
     [](TdbProject &) { qdprint::oPrintSS().DoPrintSetupDialog(); }},
    {"Designer klassisch: Eigenschaften",
     [](TdbProject &l) {
         auto aus = qdlabel::NeueresEditorLayout().scoped([] { return false; });
         qdlabel::TLabelMaskenEditorCtrl c(nullptr, &l, false, false);
         ASSERT_TRUE(c.QD3Ctrl);
         c.QD3Ctrl->StartEigenschaften(0);
     }},
    // The dialogs of a print run.
    {"Druck: Drucker oder PDF-Datei",
     [](TdbProject &l) {
         qdprint::DruckerFuerDruckWaehlen(l);
         qdprint::oPrintSS().drucker.setPdfDatei(QString());
     }},
    {"Druck: Text beim Druck",
     [](TdbProject &l) {
         TLabelDialogTextAbfrageCtrl c;
         c.Init(nullptr, QByteArray("Abfrage"), &l);
         c.Execute();
     }},
    {"Druck: nächste Seite",
     [](TdbProject &) {
         qdprint::FrageDruckwiederholungDialog(false, QStringLiteral("Seite 1 ist gedruckt."));
     }},
    {"Druck: letzte Seite",
     [](TdbProject &) {
         qdprint::FrageDruckwiederholungDialog(true, QStringLiteral("Seite 2 ist gedruckt."));
     }},
};

TEST_P(LabelFormularSweep, LooksAndClosesLikeADesktopDialog)
{
    const LabelFormular &fall = GetParam();
    const QStringList befund =
        pruefeAlles([&] { fall.oeffne(*label); }, fall.name, fall.standardKnopf, gesehen,
                    fall.vorher);
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(gesehen.join(QLatin1Char(','))) << ":\n  "
                                  << qPrintable(befund.join(QStringLiteral("\n  ")));
}

TEST_P(LabelFormularSweep, EscapeAndTheCloseBoxAskOnlyAfterAChange)
{
    const LabelFormular &fall = GetParam();
    int eingaben = 0;
    const QStringList befund = pruefeVerlassen([&] { fall.oeffne(*label); }, {}, gesehen,
                                               eingaben, fall.vorher);
    EXPECT_TRUE(befund.isEmpty()) << qPrintable(gesehen.join(QLatin1Char(','))) << ":\n  "
                                  << qPrintable(befund.join(QStringLiteral("\n  ")));
}

INSTANTIATE_TEST_SUITE_P(, LabelFormularSweep, ::testing::ValuesIn(kLabelFormulare),
                         [](const ::testing::TestParamInfo<LabelFormular> &i) {
                             return dateiName(i.param.name).toStdString();
                         });


// ---------------------------------------------------------------- screens at 1024 x 768

// A picture of a widget for looking at, when pictures are asked for.
void bild(QWidget &w, const QString &name)
{
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!ordner.isEmpty())
        w.grab().save(ordner + QStringLiteral("/sweep_") + name + QStringLiteral(".png"));
}

// A label of the group "Standard" bound to the logbook file datei, made current.
void aktuellesLabel(const QString &name, const QString &datei)
{
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    l.Clear();
    l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
    l.setName(name);
    l.set_Karte(qdlabel::StandardKarteKey());
    TLLogbuch LL;
    ASSERT_TRUE(l.getLL_(LL));
    LL.DateiTyp = qdqso::kDateiTypTrennLang;
    LL.ImportDatei.setStr(datei);
    l.setLL(LL);
    ASSERT_TRUE(l.Add());
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), name));
}

// "Email senden" of the e-mail pop-up without any e-mail label: the current label goes and the
// first label takes its place; the print page then shows that label, the one "Drucken" takes.
TEST_F(DialogeSweep, APopUpThatFindsNoLabelOfItsKindLeavesThePageShowingTheLabelItPrints)
{
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), dir.path() + "log.adi"));
    w->timertoolbar->stop();
    QAction *senden = nullptr;
    for (QAction *a : w->popupemail->actions())
        if (a->text().remove(QLatin1Char('&')) == QStringLiteral("Email senden"))
            senden = a;
    ASSERT_TRUE(senden);
    // From the start page, as the pop-up of the left tool bar is used there.
    senden->trigger();
    QCoreApplication::processEvents();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(seite));
    TdbProject *akt = oProjecte->getAktLabel();
    ASSERT_TRUE(akt);
    EXPECT_EQ(akt->Name(), QStringLiteral("Fieldday"));
    EXPECT_TRUE(seite->lAktLabel->text().contains(QStringLiteral("Fieldday")))
        << qPrintable(seite->lAktLabel->text());
    EXPECT_TRUE(seite->btnDruck->isEnabled());
    EXPECT_TRUE(seite->lAktLogbuchvx4->text().endsWith(QStringLiteral("log.adi")))
        << qPrintable(seite->lAktLogbuchvx4->text());
}

// Label > Label-Liste > Bearbeiten: the designer's own window, larger by design than the screen,
// is shown maximized, so that its frame fits the screen.
TEST_F(DialogeSweep, TheDesignerFromTheLabelListFitsTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest")));
    w->StartTimer->stop();
    QStringList formen;
    bool maximiert = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        formen << QString::fromLatin1(f.metaObject()->className());
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnBearbeitenModal"));
            b && formen.size() == 1) {
            b->click();
        } else if (auto *vorlage =
                       f.findChild<QAbstractButton *>(QStringLiteral("btnUebernehmenvx4"))) {
            // The empty design starts from the first template.
            vorlage->click();
            return;
        } else if (dynamic_cast<qdlabel::TMaskenEditorFenster *>(&f)) {
            maximiert = f.isMaximized();
        }
        f.setModalResult(mrCancel);
    });
    QAction *a = hauptmenuePunkt(*w, QStringLiteral("Label-Liste"));
    ASSERT_TRUE(a);
    a->trigger();
    ASSERT_TRUE(QGuiApplication::primaryScreen());
    ASSERT_GE(formen.size(), 3) << qPrintable(formen.join(QLatin1Char(',')));
    EXPECT_TRUE(maximiert) << qPrintable(formen.join(QLatin1Char(',')));
}

// The print page at 1024 x 768: a long data file path is shortened in the middle, its end
// stays readable and the tool tip holds it whole.
TEST_F(DialogeSweep, ThePrintPageShortensALongDataFilePathInTheMiddle)
{
    const QString pfad = dir.path() + QStringLiteral(
                             "Dokumente/Funkbetrieb/Contest-Archiv/2026/Fieldday-Juni/"
                             "Station-Nord/logs/road4_3");
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), pfad));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    w->timertoolbar->stop();
    w->Befehl(QStringLiteral("MenueDatenauswahlClick"));
    QCoreApplication::processEvents();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(seite));
    bild(*w, QStringLiteral("Druckseite_Datendatei"));

    QLabel *l = seite->lAktLogbuchvx4;
    ASSERT_TRUE(l->isVisible());
    const QString ganz = QStringLiteral("Datendatei: ") + pfad;
    EXPECT_EQ(l->text(), ganz);
    auto *p = dynamic_cast<TqvPfadLabel *>(l);
    ASSERT_NE(p, nullptr);
    const QString gezeigt = p->angezeigterText();
    EXPECT_LE(l->fontMetrics().horizontalAdvance(gezeigt), l->contentsRect().width());
    EXPECT_TRUE(gezeigt.contains(QChar(0x2026))) << qPrintable(gezeigt);
    EXPECT_TRUE(gezeigt.startsWith(QStringLiteral("Datendatei: "))) << qPrintable(gezeigt);
    EXPECT_TRUE(gezeigt.endsWith(QStringLiteral("/road4_3"))) << qPrintable(gezeigt);
    // Wholly inside its box, and the tool tip tells the whole path.
    EXPECT_EQ(l->visibleRegion().boundingRect(), l->rect());
    QHelpEvent tipp(QEvent::ToolTip, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(l, &tipp);
    EXPECT_EQ(l->toolTip(), ganz);
}

// The label check at 1024 x 768 on a label whose logbook path has 200 characters: the dialog
// keeps its width, its buttons on the screen; the path is shortened in the middle and whole in
// the tool tip.
TEST_F(DialogeSweep, TheLabelCheckShortensALongLogPathAndFitsTheScreen)
{
    const QString pfad = langerPfad();
    ASSERT_EQ(pfad.size(), 200);
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fernpfad"), pfad));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    w->timertoolbar->stop();
    QSize wunsch, groesse;
    QString text, gezeigt, tipp;
    bool knopfGanz = false, gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (formName(f) != QLatin1String("TLabelOKFrageForm")) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        QCoreApplication::processEvents();
        bild(f, QStringLiteral("Labelpruefung_langer_Pfad"));
        wunsch = f.sizeHint();
        groesse = f.size();
        auto *l = dynamic_cast<TqvPfadLabel *>(f.findChild<QLabel *>(QStringLiteral("lDatei")));
        ASSERT_TRUE(l);
        text = l->text();
        gezeigt = l->angezeigterText();
        QHelpEvent h(QEvent::ToolTip, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(l, &h);
        tipp = l->toolTip();
        auto *b = f.findChild<QPushButton *>(QStringLiteral("btnspeichern"));
        knopfGanz = b && b->visibleRegion().boundingRect() == b->rect() &&
                    f.rect().contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()));
        f.setModalResult(mrCancel);
    });
    w->Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
    ASSERT_TRUE(gesehen);
    EXPECT_LE(wunsch.width(), kSchirme[0].width());
    EXPECT_LE(groesse.width(), kSchirme[0].width());
    EXPECT_LE(groesse.height(), kSchirme[0].height() - 40);
    EXPECT_TRUE(text.endsWith(pfad)) << qPrintable(text);
    EXPECT_TRUE(gezeigt.contains(QChar(0x2026))) << qPrintable(gezeigt);
    EXPECT_TRUE(gezeigt.endsWith(QStringLiteral(".adi"))) << qPrintable(gezeigt);
    EXPECT_EQ(tipp, text);
    EXPECT_TRUE(knopfGanz);
}

// The backup wizard's summary at 1024 x 768: a deep backup folder and the long lines wrap at
// the field's edge; nothing scrolls sideways.
TEST_F(DialogeSweep, TheBackupSummaryWrapsWithoutSidewaysScrolling)
{
    const QString ordner = dir.path() + QStringLiteral(
                               "Dokumente/Datensicherungen/Funkstation-DL0ABC/Qardisto-Sicherung/"
                               "Vollsicherung-mit-allen-Label-Dateien");
    ASSERT_TRUE(QDir().mkpath(ordner));
    oSetups->getDirs()->DirBackup = ordner;
    QString seite, text;
    bool quer = true;
    int breite = 0, ideal = 0;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *b = dynamic_cast<TBackupRestoreForm *>(&f);
        if (!b) {
            f.setModalResult(mrCancel);
            return;
        }
        b->resize(b->size().boundedTo(kSchirme[0] - QSize(0, 40)));
        b->btnweiter->click();
        b->ListViewBackup->setCurrentRow(0);
        b->btnweiter->click();
        b->btnweiter->click();
        QCoreApplication::processEvents();
        seite = b->pages->currentWidget()->objectName();
        bild(*b, QStringLiteral("Backup_Zusammenfassung"));
        QTextEdit *m = b->memozf;
        text = m->toPlainText();
        quer = m->horizontalScrollBar()->isVisibleTo(b) && m->horizontalScrollBar()->maximum() > 0;
        breite = m->viewport()->width();
        ideal = int(std::ceil(m->document()->idealWidth()));
        b->btnabbruch->click();
    });
    oBackupRestoreFkt().DoBackupRestore(nullptr, true, false, 0);
    ASSERT_EQ(seite, QStringLiteral("tabzf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Sicherungsverzeichnis: ") + ordner))
        << qPrintable(text);
    EXPECT_FALSE(quer);
    EXPECT_LE(ideal, breite);
}

// The new-label form keeps its rows in place while the user fills it: a click aimed at
// "Format" after typing the name lands on it.
TEST_F(DialogeSweep, TheNewLabelFormKeepsItsRowsWhileANameIsTyped)
{
    QPoint vorher, nachher;
    QString getroffen;
    bool gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *n = dynamic_cast<TLabelNeuForm *>(&f);
        if (!n) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        n->resize(n->size().boundedTo(kSchirme[0] - QSize(0, 40)));
        QCoreApplication::processEvents();
        vorher = n->cFormat->mapTo(n, n->cFormat->rect().center());
        n->eName->setFocus();
        QTest::keyClicks(n->eName, QStringLiteral("Fieldday"));
        QCoreApplication::processEvents();
        bild(*n, QStringLiteral("Label_neu_Name"));
        nachher = n->cFormat->mapTo(n, n->cFormat->rect().center());
        if (QWidget *w = n->childAt(vorher))
            getroffen = w->objectName().isEmpty() ? w->parentWidget()->objectName()
                                                  : w->objectName();
        n->setModalResult(mrCancel);
    });
    w->Befehl(QStringLiteral("MenueLabelLabelNeuClick"));
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(nachher.y(), vorher.y());
    EXPECT_EQ(getroffen.toStdString(), "cFormat");
}

// Choosing a format in the new-label form leaves the rows below where they were: the
// "Logbuch" row does not move, whichever format is chosen.
TEST_F(DialogeSweep, TheNewLabelFormKeepsItsLogbookRowWhenAFormatIsChosen)
{
    QList<int> lagen;
    QStringList formate;
    bool gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *n = dynamic_cast<TLabelNeuForm *>(&f);
        if (!n) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        n->resize(n->size().boundedTo(kSchirme[0] - QSize(0, 40)));
        QCoreApplication::processEvents();
        const auto lage = [&] {
            QCoreApplication::processEvents();
            return n->llogbuch->mapTo(n, QPoint(0, 0)).y();
        };
        lagen << lage();
        // The format list as the keys choose in it, from its end upwards (a picker that is
        // cancelled keeps the format before).
        n->cFormat->setFocus();
        QTest::keyClick(n->cFormat, Qt::Key_End);
        formate << n->cFormat->currentText();
        lagen << lage();
        for (int i = 2; i < n->cFormat->count(); ++i) {
            QTest::keyClick(n->cFormat, Qt::Key_Up);
            formate << n->cFormat->currentText();
            lagen << lage();
        }
        bild(*n, QStringLiteral("Label_neu_Format"));
        n->setModalResult(mrCancel);
    });
    w->Befehl(QStringLiteral("MenueLabelLabelNeuClick"));
    ASSERT_TRUE(gesehen);
    ASSERT_GE(formate.size(), 3) << qPrintable(formate.join(QLatin1Char(',')));
    for (int i = 1; i < lagen.size(); ++i)
        EXPECT_EQ(lagen[i], lagen[0]) << qPrintable(formate[i - 1]);
}

// The entry of a QSL manager, reached through "Daten", "QSL-Manager" and "Neu": a compact
// dialog, its two fields one under the other without gaps between them.
TEST_F(DialogeSweep, TheQslManagerEntryIsACompactDialog)
{
    QSize groesse, noetig;
    int abstand = -1, zeile = 0, luecke = -1;
    QStringList schlecht;
    bool gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (auto *liste = dynamic_cast<TDatenListeForm *>(&f)) {
            liste->MenuItemNeu->trigger();
            f.setModalResult(mrCancel);
            return;
        }
        auto *e = dynamic_cast<TDatenQSLMEingForm *>(&f);
        if (!e) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        QCoreApplication::processEvents();
        bild(*e, QStringLiteral("Eingabe_QSL_Manager"));
        groesse = e->size();
        noetig = e->sizeHint();
        zeile = e->eCall->height();
        abstand = e->eName->y() - (e->eCall->y() + e->eCall->height());
        luecke = e->eCall->y() - (e->lCaption2->y() + e->lCaption2->height());
        schlecht = abgeschnitten(*e) + draussen(*e);
        e->btnAbbrechen->click();
    });
    w->Befehl(QStringLiteral("MenueLabelDatenQSLMClick"));
    ASSERT_TRUE(gesehen);
    // At most the rescale of a fixed dialog above what its rows need.
    EXPECT_LE(groesse.height(), noetig.height() * 6 / 5);
    EXPECT_LE(groesse.width(), 500);
    EXPECT_LE(abstand, zeile / 2);
    EXPECT_LE(luecke, 2 * zeile);
    EXPECT_TRUE(schlecht.isEmpty()) << qPrintable(schlecht.join(QStringLiteral(", ")));
}

// The classic label list, opened through "Label", "Label-Liste": a label bound to a text
// file names its log kind in the tree as its details do.
TEST_F(DialogeSweep, TheClassicLabelListNamesTheTextFileKindInTheTree)
{
    auto klassisch = qdlabel::LabelLayoutVX7().scoped([] { return false; });
    const QString datei = dir.path() + QStringLiteral("logs/road4_3.txt");
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Roadtrip"), datei));
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Roadtrip"), 0));
        TLLogbuch LL;
        ASSERT_TRUE(l.getLL_(LL));
        LL.DateiTyp = qdqso::kDateiTypTrenn;
        l.setLL(LL);
        ASSERT_TRUE(l.Change(eDBChangeStd));
    }
    QString knoten, details;
    bool gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *liste = dynamic_cast<TLabelListeFormVx4 *>(&f);
        if (!liste) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        QCoreApplication::processEvents();
        for (QTreeWidgetItemIterator it(liste->Labels); *it; ++it)
            if ((*it)->parent() && (*it)->text(0).startsWith(QStringLiteral("Roadtrip ")))
                knoten = (*it)->text(0);
        details = liste->lLogbuch->text();
        bild(*liste, QStringLiteral("Label_Liste_Textdatei"));
        qdtest::sendKey(f, Qt::Key_Escape);
        if (f.isVisible())
            f.setModalResult(mrCancel);
    });
    w->Befehl(QStringLiteral("MenueLabelLabelListeClick"));
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(details.toStdString(), "Textdatei");
    EXPECT_EQ(knoten.simplified().toStdString(), ("Roadtrip Textdatei " + datei).toStdString());
}

// What an offset field of an options screen does with typed keys.
struct TVersatzEingabe
{
    QString nachKomma;   // the text after "2,5" typed into the empty field
    QString hinweis;     // the note on the refused comma
    QString danach;      // after Backspace and "-12"
};

TVersatzEingabe tippeVersatz(QLineEdit *e, const QString &bildName)
{
    TVersatzEingabe r;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QStringLiteral("2,5"));
    r.nachKomma = e->text();
    r.hinweis = e->toolTip();
    // The whole screen: the note is a window of its own.
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!ordner.isEmpty() && QGuiApplication::primaryScreen()) {
        QTest::qWait(100);
        QGuiApplication::primaryScreen()->grabWindow(0).save(ordner + QStringLiteral("/sweep_") +
                                                             bildName + QStringLiteral(".png"));
    }
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, QStringLiteral("-12"));
    r.danach = e->text();
    return r;
}

// Extras > Programm-Optionen: the page menu is painted. A click on an entry shows its page and
// highlights the entry, joined to the page by its corner pictures; the cursor keys step the
// pages, past the last to the first and before the first to the last, and the highlight goes
// along.
TEST_F(DialogeSweep, CursorKeysInTheOptionsPageMenuStepThePages)
{
    QString nachKlick;
    QStringList schritte;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *o = dynamic_cast<TFormEinstellung *>(&f);
        ASSERT_TRUE(o);
        // The page shown and the entry shown as itself (not as its label), with the upper
        // left corner picture right beside it.
        auto gezeigt = [&] {
            QString hell;
            for (int i = 0; i < o->menue->anzahl(); ++i)
                if (!qobject_cast<QLabel *>(o->menue->punkt(i)))
                    hell += o->menue->punkt(i)->objectName();
            QWidget *e = hell.isEmpty() ? nullptr : f.findChild<QWidget *>(hell);
            auto *ecke = f.findChild<QWidget *>(QStringLiteral("imgEckeLO"));
            if (!e || !e->isVisible() || !ecke || !ecke->isVisible() ||
                ecke->parentWidget() != e->parentWidget() || ecke->x() + ecke->width() != e->x())
                hell += QStringLiteral("(ohne Ecke)");
            return o->pages->currentWidget()->objectName() + QLatin1Char('/') + hell;
        };
        // The user picks the second entry with the mouse, then goes on with the keys.
        QTest::mouseClick(o->menue->punkt(1), Qt::LeftButton);
        nachKlick = gezeigt();
        for (const int taste : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            qdtest::sendKey(f, taste);
            schritte << gezeigt();
        }
        f.setModalResult(mrCancel);
    });
    QAction *a = hauptmenuePunkt(*w, QStringLiteral("Programm-Optionen"));
    ASSERT_TRUE(a);
    a->trigger();
    ASSERT_EQ(antwort.calls, 1);
    EXPECT_EQ(nachKlick, QStringLiteral("druck/panelMenueDruck"));
    EXPECT_EQ(schritte, (QStringList{"persoenlich/panelMenuePersoenlich",
                                     "allgemein/panelMenueAllgemein", "druck/panelMenueDruck",
                                     "allgemein/panelMenueAllgemein"}))
        << qPrintable(schritte.join(QLatin1Char(' ')));
}

// The calibration offsets of "Programm-Optionen" (for every label) and of the print page's
// "Optionen" (for the current label) take the range a label keeps, and both say so alike.
// A refused comma leaves the field as it was: "2,5" does not become 25.
TEST_F(DialogeSweep, OffsetFieldsOfBothOptionScreensKeepTheLabelsRangeAndRefuseACommaWhole)
{
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), dir.path() + "log.adi"));
    TVersatzEingabe programm, label;
    QStringList meldung;
    bool programmGesehen = false, labelGesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (auto *o = dynamic_cast<TFormEinstellung *>(&f)) {
            programmGesehen = true;
            QTest::mouseClick(o->menue->punkt(1), Qt::LeftButton);
            programm = tippeVersatz(o->eVersatzh, QStringLiteral("Programm_Optionen_Komma"));
            o->eVersatzv->setFocus();
            o->eVersatzv->selectAll();
            QTest::keyClicks(o->eVersatzv, QStringLiteral("-200"));
            o->btnendevx3->click();
            bild(*o, QStringLiteral("Programm_Optionen_Versatz"));
            f.setModalResult(mrCancel);
        } else if (auto *d = dynamic_cast<TLabelDruckoptionenQD4Form *>(&f)) {
            labelGesehen = true;
            QTest::mouseClick(d->Menue->punkt(2), Qt::LeftButton);
            label = tippeVersatz(d->eVersatzh, QStringLiteral("Label_Druckoptionen_Komma"));
            bild(*d, QStringLiteral("Label_Druckoptionen_Versatz"));
            f.setModalResult(mrCancel);
        } else {
            // The refusal of Programm-Optionen' OK.
            for (QLabel *l : f.findChildren<QLabel *>())
                meldung << l->text();
            f.setModalResult(mrOk);
        }
    });
    w->Befehl(QStringLiteral("MenueLabelExtrasEinstellungenClick"));
    ASSERT_TRUE(programmGesehen);
    EXPECT_TRUE(meldung.join(QLatin1Char(' ')).contains(QStringLiteral("von -128 bis 127")))
        << qPrintable(meldung.join(QLatin1Char('|')));

    HauptWin = w.get();
    w->show();
    w->StartTimer->stop(); // no consent question 3 s after the start
    w->timertoolbar->stop();
    w->Befehl(QStringLiteral("MenueDatenauswahlClick"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isVisibleP(w->panelDruck()));
    w->panelDruck()->btnEinrichtungvx4->click();
    ASSERT_TRUE(labelGesehen);

    const QString hinweis = QStringLiteral("Nur ganze Zahlen von -128 bis 127, ohne Komma.");
    for (const TVersatzEingabe *e : {&programm, &label}) {
        SCOPED_TRACE(e == &programm ? "Programm-Optionen" : "Label-Druckoptionen");
        EXPECT_EQ(e->nachKomma.toStdString(), "2");
        EXPECT_EQ(e->hinweis.toStdString(), hinweis.toStdString());
        EXPECT_EQ(e->danach.toStdString(), "-12");
    }
}

// "Label", "Neu" cancelled goes back to the page it was started from: the print page, or the
// start page.
TEST_F(DialogeSweep, CancellingANewLabelReturnsToThePageItWasStartedFrom)
{
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), dir.path() + "log.adi"));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    int abgebrochen = 0;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (auto *n = dynamic_cast<TLabelNeuForm *>(&f)) {
            ++abgebrochen;
            qdtest::sendKey(*n, Qt::Key_Escape);
        }
        if (f.isVisible())
            f.setModalResult(mrCancel);
    });
    w->timertoolbar->stop();
    w->Befehl(QStringLiteral("MenueDatenauswahlClick"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isVisibleP(w->panelDruck()));
    w->timertoolbar->stop();
    w->Befehl(QStringLiteral("MenueLabelLabelNeuClick"));
    QCoreApplication::processEvents();
    ASSERT_EQ(abgebrochen, 1);
    bild(*w, QStringLiteral("Label_neu_abgebrochen"));
    EXPECT_TRUE(w->isVisibleP(w->panelDruck()));
    EXPECT_FALSE(w->startbildschirmsichtbar);

    w->panelDruck()->btnDruckEndevx4->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->startbildschirmsichtbar);
    w->timertoolbar->stop();
    w->Befehl(QStringLiteral("MenueLabelLabelNeuClick"));
    QCoreApplication::processEvents();
    ASSERT_EQ(abgebrochen, 2);
    EXPECT_TRUE(w->startbildschirmsichtbar);
    EXPECT_FALSE(w->isVisibleP(w->panelDruck()));
}

// The direct edit of the selection screen on a label whose QSOs carry frequencies with four
// decimals.
class DirekteingabeSweep : public LabelFormularSweep
{
protected:
    void frequenzen()
    {
        for (enumLbWas was : {eLbLog, eLbQSO}) {
            TdbQSO q(label.get(), was, eDBFlushJa, eTreiberSQLite, true);
            int i = 0;
            for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true), ++i) {
                q.LbSet(18, i % 2 ? QStringLiteral("7.1450") : QStringLiteral("14.0745"));
                ASSERT_TRUE(q.Change(eDBChangeStd));
            }
        }
    }
};

// Direct edit on the selection screen: every value shows whole as the cells paint it (a number
// keeps the blanks that align it), and the sort box keeps the chosen order.
TEST_F(DirekteingabeSweep, TheDirectEditTableShowsWholeValuesAndTheChosenSort)
{
    ASSERT_NO_FATAL_FAILURE(frequenzen());
    Tauswahlqso f(nullptr, label.get(), false, nullptr);
    ASSERT_TRUE(f.BrowInitOK);
    f.resize(f.size().boundedTo(kSchirme[0] - QSize(0, 40)));
    f.show();
    f.DoOnFormshow();
    QCoreApplication::processEvents();
    TqvBrow *b = f.BrowRechts;
    ASSERT_TRUE(b && b->EditButton && b->EditButton->isVisibleTo(&f));
    const QString sortierung = b->comboboxSortList->currentText();
    ASSERT_EQ(sortierung, QStringLiteral("Datum"));
    TqvBrow::DirektHinweisOffen() = false;
    b->EditButton->click();
    QCoreApplication::processEvents();
    auto *grid = b->BrowStringGridCtrl
                     ? qobject_cast<QTableWidget *>(b->BrowStringGridCtrl->DBControl)
                     : nullptr;
    ASSERT_TRUE(grid && grid->isVisibleTo(&f));
    bild(f, QStringLiteral("Direkteingabe"));

    EXPECT_TRUE(b->comboboxSortList->isVisibleTo(&f));
    EXPECT_EQ(b->comboboxSortList->currentText().toStdString(), sortierung.toStdString());
    // Row 0 holds the captions; the others the values, painted between the cells' margins.
    const QFontMetrics fm(grid->font());
    const int rand = TqvGridZeilenDelegate::TextRandLinks + TqvGridZeilenDelegate::TextRandRechts;
    QStringList schlecht;
    bool frequenz = false;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem *it = grid->item(r, c);
            QString t = it ? it->text() : QString();
            while (!t.isEmpty() && t.back().isSpace())
                t.chop(1);
            if (t.trimmed().isEmpty())
                continue;
            frequenz |= t.trimmed() == QStringLiteral("7,1450");
            const int noetig = r == 0 ? fm.horizontalAdvance(t.trimmed()) + 6
                                      : fm.horizontalAdvance(t) + rand;
            if (noetig > grid->columnWidth(c)) {
                schlecht << t.trimmed();
                break;
            }
        }
    }
    EXPECT_TRUE(frequenz);
    EXPECT_TRUE(schlecht.isEmpty()) << qPrintable(schlecht.join(QStringLiteral(", ")));
    const QStringList sonst = abgeschnitten(f);
    EXPECT_TRUE(sonst.isEmpty()) << qPrintable(sonst.join(QStringLiteral("\n")));
    f.hide();
}

// Direct edit of a list of more than 40 columns, some of whose fields have no caption: each
// caption stands over its own values, past the columns without caption as before them.
TEST_F(DirekteingabeSweep, EveryCaptionOfTheDirectEditTableStandsOverItsOwnValues)
{
    for (enumLbWas was : {eLbLog, eLbQSO}) {
        TdbQSO q(label.get(), was, eDBFlushJa, eTreiberSQLite, true);
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true)) {
            for (int k = 3; k <= 52; ++k)
                q.LbSet(uint8_t(k), QStringLiteral("W%1").arg(k));
            ASSERT_TRUE(q.Change(eDBChangeStd));
        }
    }
    Tauswahlqso f(nullptr, label.get(), false, nullptr);
    ASSERT_TRUE(f.BrowInitOK);
    f.resize(f.size().boundedTo(kSchirme[0] - QSize(0, 40)));
    f.show();
    f.DoOnFormshow();
    QCoreApplication::processEvents();
    TqvBrow *b = f.BrowRechts;
    ASSERT_TRUE(b && b->EditButton && b->EditButton->isVisibleTo(&f));
    TqvBrow::DirektHinweisOffen() = false;
    b->EditButton->click();
    QCoreApplication::processEvents();
    auto *grid = b->BrowStringGridCtrl
                     ? qobject_cast<QTableWidget *>(b->BrowStringGridCtrl->DBControl)
                     : nullptr;
    ASSERT_TRUE(grid && grid->isVisibleTo(&f));
    const auto text = [grid](int r, int c) {
        const QTableWidgetItem *it = grid->item(r, c);
        return it ? it->text().trimmed() : QString();
    };
    int beschriftet = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        beschriftet += text(0, c).isEmpty() ? 0 : 1;
    ASSERT_GT(beschriftet, 40);
    // a caption that stands twice (UTC, Remarks, SAT, ...) shows the same value both times
    QMap<QString, QString> erster;
    QStringList schlecht;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QString kopf = text(0, c);
        if (kopf.isEmpty())
            continue;
        for (int r = 1; r < grid->rowCount() && !text(r, 0).isEmpty(); ++r) {
            const QString schluessel = kopf + QLatin1Char('#') + QString::number(r);
            if (!erster.contains(schluessel))
                erster[schluessel] = text(r, c);
            else if (erster[schluessel] != text(r, c))
                schlecht << QStringLiteral("%1 (column %2): %3 instead of %4")
                                .arg(kopf)
                                .arg(c)
                                .arg(text(r, c), erster[schluessel]);
        }
    }
    EXPECT_TRUE(schlecht.isEmpty()) << qPrintable(schlecht.join(QStringLiteral("\n")));
    // a row holds as many values as the header captions
    QStringList werte = b->PBrowser->Zeile(1).Row.split(QLatin1Char(';'));
    while (!werte.isEmpty() && werte.last().isEmpty())
        werte.removeLast();
    EXPECT_LE(werte.size(), beschriftet);
    EXPECT_EQ(text(1, 0), werte.value(0).trimmed());
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    bild(f, QStringLiteral("Direkteingabe_Spalten_rechts"));
    f.hide();
}

} // namespace

// An import run without a callback of its own shows its text and bar in the status bar of the
// main window, and clears both at its end.
TEST_F(DialogeSweep, ImportProgressWithoutACallbackShowsInTheStatusBar)
{
    HauptWin = w.get();
    const auto &zeile = importDienste().StatusZeile;
    ASSERT_TRUE(bool(zeile)) << "installed with the program's services";
    bool abbruch = false;
    zeile(eEinlesenLBFStart, 0, 1000, QStringLiteral("Einlesen Logbuch"), abbruch);
    EXPECT_EQ(w->eFortschrittlabel->text(), QStringLiteral("Einlesen Logbuch"));
    EXPECT_FALSE(w->eFortschrittlabel->isHidden());
    EXPECT_FALSE(w->eFortschritt->isHidden());
    EXPECT_EQ(w->eFortschritt->maximum(), 1000);
    zeile(eEinlesenLBFProgress, 300, 0, QString(), abbruch);
    EXPECT_EQ(w->eFortschritt->value(), 300);
    // The second pass resets the bar to its record count and keeps the text.
    zeile(eEinlesenLBFStart, 0, 2, QString(), abbruch);
    EXPECT_EQ(w->eFortschritt->maximum(), 2);
    EXPECT_EQ(w->eFortschritt->value(), 0);
    EXPECT_EQ(w->eFortschrittlabel->text(), QStringLiteral("Einlesen Logbuch"));
    zeile(eEinlesenLBFEnd, 0, 0, QString(), abbruch);
    EXPECT_TRUE(w->eFortschrittlabel->isHidden());
    EXPECT_TRUE(w->eFortschritt->isHidden());
    EXPECT_FALSE(abbruch);
}

// What was typed is not dropped without a question: Esc in the input-form editor (Daten, Eigene
// Datendateien, Neu) and in the label wizard asks first, "Abbrechen" or "Nein" keeps the form
// with what was typed; a QSL-manager entry that clashes with one stored keeps its form open with
// the call and manager typed.
TEST_F(DialogeSweep, TypedInputIsNotDroppedWithoutAQuestion)
{
    HauptWin = w.get();
    QStringList meldungen;
    QString antwortKnopf = QStringLiteral("BitBtnAbbrechen");
    std::function<void(TqvForm &)> aktion;
    // Messages and questions by their texts, answered with antwortKnopf; every other form to
    // the action of the step.
    qdtest::ModalAnswer modal([&](TqvForm &f) {
        if (!f.inherits("MessageDialogForm")) {
            aktion(f);
            return;
        }
        QString text;
        for (QLabel *l : f.findChildren<QLabel *>())
            if (l->isVisibleTo(&f) && !l->text().isEmpty())
                text += l->text() + QLatin1Char('|');
        meldungen << text;
        auto *b = f.findChild<QAbstractButton *>(antwortKnopf);
        if (b && b->isVisibleTo(&f))
            b->click();
        else
            f.setModalResult(mrOk);
    });
    // Esc on the form, as often as it takes to reach a question (an element is unmarked first).
    const auto escBisZurFrage = [&](TqvForm &f) {
        const int vorher = meldungen.size();
        for (int i = 0; i < 3 && meldungen.size() == vorher && f.isVisible(); ++i)
            qdtest::sendKey(f, Qt::Key_Escape);
        return meldungen.size() > vorher;
    };
    const auto menue = [&](const char *caption) {
        w->timertoolbar->stop();
        QAction *a = hauptmenuePunkt(*w, QString::fromUtf8(caption));
        ASSERT_TRUE(a) << caption;
        a->trigger();
        QCoreApplication::processEvents();
    };

    // The input-form editor: a name typed and a text placed.
    struct EditorBefund
    {
        bool gefragt = false, offenNachAbbrechen = false, zuNachNein = false;
        QString name;
        int elemente = -1, dateienVorher = -1, dateienNachher = -1;
    } ed;
    aktion = [&](TqvForm &f) {
        if (auto *liste = dynamic_cast<TEigDatenLogsForm *>(&f)) {
            ed.dateienVorher = liste->DatList->count();
            liste->btnNeu->click();
            ed.dateienNachher = liste->DatList->count();
            f.setModalResult(mrCancel);
            return;
        }
        auto *e = dynamic_cast<TEingabeEditor *>(&f);
        if (!e) {
            f.setModalResult(mrCancel);
            return;
        }
        QApplication::setActiveWindow(e);
        e->eName->setFocus();
        QTest::keyClicks(e->eName, QStringLiteral("Clubstationen"));
        e->btnText->click();
        QTest::mouseClick(e->blatt, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        antwortKnopf = QStringLiteral("BitBtnAbbrechen");
        ed.gefragt = escBisZurFrage(*e);
        ed.offenNachAbbrechen = e->isVisible() && e->ModalResult() == 0;
        ed.name = e->eName->text();
        ed.elemente = int(e->elemente().size());
        antwortKnopf = QStringLiteral("BitBtnNein");
        escBisZurFrage(*e);
        ed.zuNachNein = !e->isVisible();
        if (e->isVisible())
            e->setModalResult(mrCancel);
    };
    menue("Eigene Datendateien");
    EXPECT_TRUE(ed.gefragt);
    EXPECT_TRUE(!meldungen.isEmpty() && meldungen[0].contains(QStringLiteral("Änderungen speichern?")))
        << qPrintable(meldungen.join(QLatin1Char('/')));
    EXPECT_TRUE(ed.offenNachAbbrechen);
    EXPECT_EQ(ed.name, QStringLiteral("Clubstationen"));
    EXPECT_EQ(ed.elemente, 1);
    EXPECT_TRUE(ed.zuNachNein);
    EXPECT_EQ(ed.dateienNachher, ed.dateienVorher) << "Nein saves nothing";

    // The label wizard: a group name typed on its name page.
    meldungen.clear();
    struct AssiBefund
    {
        bool gefragt = false, offenNachNein = false, zuNachJa = false;
        QString gruppe;
    } as;
    aktion = [&](TqvForm &f) {
        if (auto *neu = dynamic_cast<TLabelNeuForm *>(&f)) {
            neu->btnAssistent->click();
            return;
        }
        auto *a = dynamic_cast<TLabelAssistentForm *>(&f);
        if (!a) {
            f.setModalResult(mrCancel);
            return;
        }
        QApplication::setActiveWindow(a);
        a->btnweiter->click();
        a->eGruppe->setFocus();
        QTest::keyClicks(a->eGruppe, QStringLiteral("Contest"));
        antwortKnopf = QStringLiteral("BitBtnNein");
        as.gefragt = escBisZurFrage(*a);
        as.offenNachNein = a->isVisible() && a->ModalResult() == 0;
        as.gruppe = a->eGruppe->text();
        antwortKnopf = QStringLiteral("BitBtnJa");
        escBisZurFrage(*a);
        as.zuNachJa = !a->isVisible();
        if (a->isVisible())
            a->setModalResult(mrCancel);
    };
    menue("Neu (Assistent)");
    EXPECT_TRUE(as.gefragt);
    EXPECT_TRUE(as.offenNachNein);
    EXPECT_EQ(as.gruppe, QStringLiteral("Contest"));
    EXPECT_TRUE(as.zuNachJa);

    // The QSL-manager entry: a call and manager that are stored already.
    {
        TdbQSLM t(eQSLMListe1, eTreiberSQLite);
        t.Clear();
        t.SetRufz(QStringLiteral("3B8AA"));
        t.SetManager(QStringLiteral("G3ABC"));
        ASSERT_TRUE(t.Add(eDBAddStd));
    }
    meldungen.clear();
    antwortKnopf = QStringLiteral("BitBtnNein");
    bool offen = false;
    QStringList getippt;
    aktion = [&](TqvForm &f) {
        if (auto *liste = dynamic_cast<TDatenListeForm *>(&f)) {
            liste->MenuItemNeu->trigger();
            f.setModalResult(mrCancel);
            return;
        }
        auto *e = dynamic_cast<TDatenQSLMEingForm *>(&f);
        if (!e) {
            f.setModalResult(mrCancel);
            return;
        }
        QApplication::setActiveWindow(e);
        e->eCall->setFocus();
        QTest::keyClicks(e->eCall, QStringLiteral("3b8aa"));
        QTest::keyClick(e->eCall, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G3ABC"));
        e->btnOK->click();
        offen = e->isVisible() && e->ModalResult() == 0;
        getippt = {e->eCall->text(), e->eName->text()};
        if (e->isVisible())
            e->btnAbbrechen->click();
    };
    menue("QSL-Manager (Liste 1)");
    ASSERT_FALSE(meldungen.isEmpty());
    EXPECT_TRUE(meldungen[0].contains(QStringLiteral("gibt es schon"))) << qPrintable(meldungen[0]);
    EXPECT_TRUE(offen);
    EXPECT_EQ(getippt, QStringList({"3B8AA", "G3ABC"}));
}

// While "Optionen" of the print page are open the page is shown dimmed, and bright again after.
TEST_F(DialogeSweep, ThePrintPageIsDrawnDimmedWhileItsOptionsAreOpen)
{
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), dir.path() + "log.adi"));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w, kSchirme[0]));
    w->timertoolbar->stop();
    QAction *drucken = hauptmenuePunkt(*w, QStringLiteral("Drucken"));
    ASSERT_TRUE(drucken);
    drucken->trigger();
    QCoreApplication::processEvents();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(seite));
    // The page's body beside its buttons, as the screen shows it.
    const auto bild = [&] { return w->grab(QRect(seite->mapTo(w.get(), QPoint()), seite->size())).toImage(); };
    const QImage vorher = bild();
    QImage waehrend;
    bool gesehen = false;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        if (dynamic_cast<TLabelDruckoptionenQD4Form *>(&f)) {
            gesehen = true;
            QCoreApplication::processEvents();
            waehrend = bild();
        }
        f.setModalResult(mrCancel);
    });
    seite->btnEinrichtungvx4->click();
    ASSERT_TRUE(gesehen);
    QCoreApplication::processEvents();
    const QImage nachher = bild();
    ASSERT_EQ(vorher.size(), waehrend.size());
    ASSERT_EQ(vorher.size(), nachher.size());
    // The page's background darker while the options are open, and bright again afterwards.
    qint64 dunkler = 0, nochDunkel = 0, alle = 0;
    for (int y = 0; y < vorher.height(); ++y)
        for (int x = 0; x < vorher.width(); ++x) {
            const int hell = vorher.pixelColor(x, y).lightness();
            ++alle;
            if (waehrend.pixelColor(x, y).lightness() + 8 < hell)
                ++dunkler;
            if (nachher.pixelColor(x, y).lightness() + 8 < hell)
                ++nochDunkel;
        }
    EXPECT_GT(dunkler, alle / 10) << dunkler << " of " << alle;
    EXPECT_LT(nochDunkel, alle / 100) << nochDunkel << " of " << alle;
}

// The click on a tile of the label list that opens the designer ends there: the tool button that
// shows up under the resting pointer opens no drop-down of tools.
TEST_F(DialogeSweep, TheTileClickThatOpensTheDesignerOpensNoDropDown)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    const auto editor = [&] {
        return dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    };
    qdtest::ModalAnswer modal([](TqvForm &f) {
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnabbruchvx4")))
            b->click();
        else
            f.close();
    });
    TLabelListeSeite *liste = labelListeSeite(*w);
    QWindow *fenster = w->windowHandle();
    ASSERT_TRUE(fenster);
    // Label > Bearbeiten, "Anderes Label aus dem linksseitigen Katalog auswählen", and a click
    // on the label's tile at a point of it (its middle when none is given), the pointer resting
    // there as the window system reports it.
    const auto kachelKlick = [&](QPoint punkt) {
        w->hideall(true);
        w->timertoolbar->stop();
        QAction *bearbeiten = hauptmenuePunkt(*w, QStringLiteral("Bearbeiten (Maskeneditor)"));
        ASSERT_TRUE(bearbeiten);
        bearbeiten->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(liste->WahlFuerMaskeneditor());
        ASSERT_FALSE(editor());
        QListWidget *kacheln = liste->ListViewLabel;
        ASSERT_EQ(kacheln->count(), 1);
        QRect kachel = kacheln->visualItemRect(kacheln->item(0));
        kachel.moveTopLeft(kacheln->viewport()->mapTo(w.get(), kachel.topLeft()));
        if (punkt.isNull())
            punkt = kachel.center();
        ASSERT_TRUE(kachel.contains(punkt));
        QCursor::setPos(w->mapToGlobal(punkt));
        if (QCursor::pos() != w->mapToGlobal(punkt))
            GTEST_SKIP() << "the platform does not move the pointer";
        w->timertoolbar->stop();
        QTest::mouseMove(fenster, punkt);
        QTest::mouseClick(fenster, Qt::LeftButton, {}, punkt);
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor());
    };
    // Where the designer puts its "Formen" button, and the part of the tile under it.
    ASSERT_NO_FATAL_FAILURE(kachelKlick({}));
    if (IsSkipped())
        return;
    // The designer's "Formen" button where it rests once the designer is laid out: until a
    // round of events leaves its place.
    const auto formenKnopf = [&] {
        QToolButton *k = nullptr;
        QRect r, vorher;
        for (int runde = 0; runde < 1000; ++runde) {
            k = nullptr;
            for (QToolButton *b : w->findChildren<QToolButton *>())
                if (b->property("Tag").toInt() == 620 && b->isVisible())
                    k = b;
            r = k ? QRect(k->mapTo(w.get(), QPoint(0, 0)), k->size()) : QRect();
            if (k && r == vorher)
                break;
            vorher = r;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return r;
    };
    const QRect knopf = formenKnopf();
    ASSERT_FALSE(knopf.isNull());
    QToolButton *formen = nullptr;
    w->timertoolbar->stop();
    editor()->Hauptpanel()->findChild<QPushButton *>(QStringLiteral("btnabbruch"))->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(editor());

    // The click on the spot where the button appears.
    const QRect ziel = knopf;
    ASSERT_NO_FATAL_FAILURE(kachelKlick(ziel.center()));
    ASSERT_EQ(formenKnopf(), ziel);
    // The button under the resting pointer (found in the window: a tool tip that comes up
    // meanwhile lies above it).
    formen = qobject_cast<QToolButton *>(w->childAt(w->mapFromGlobal(QCursor::pos())));
    ASSERT_TRUE(formen);
    ASSERT_EQ(formen->property("Tag").toInt(), 620);
    qdlabel::TMaskenEditorqd4 *f = editor()->QD4Ctrl->GetEditor();
    for (QWidget *p : f->Werkzeugpanels)
        EXPECT_TRUE(p->isHidden()) << qPrintable(p->objectName());
    // The pointer moved onto the button opens its drop-down.
    const QPoint weiter = ziel.center() + QPoint(1, 0);
    QCursor::setPos(w->mapToGlobal(weiter));
    QTest::mouseMove(fenster, weiter);
    QEnterEvent hinein(QPointF(2, 2), formen->mapTo(w.get(), QPointF(2, 2)),
                       formen->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(formen, &hinein);
    bool offen = false;
    for (QWidget *p : f->Werkzeugpanels)
        offen = offen || (!p->isHidden() && p->property("Tag").toInt() % 1000 == 620);
    EXPECT_TRUE(offen);
}

// The designer on the main window, opened through Label > Bearbeiten and "Dieses Label
// bearbeiten."; every modal form shown afterwards goes to antwort.
class EntwurfImHauptfenster : public DialogeSweep
{
protected:
    void SetUp() override
    {
        DialogeSweep::SetUp();
        ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w));
    }
    void oeffne(const QString &name)
    {
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), name));
        w->hideall(true);
        w->timertoolbar->stop();
        antwort = [](TqvForm &f) {
            if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnspeichern")))
                b->click();
        };
        QAction *a = hauptmenuePunkt(*w, QStringLiteral("Bearbeiten (Maskeneditor)"));
        ASSERT_TRUE(a);
        a->trigger();
        QCoreApplication::processEvents();
        antwort = nullptr;
        gezeigt.clear();
        ASSERT_TRUE(editor());
    }
    qdlabel::TLabelMaskenEditorCtrl *editor() const
    {
        return dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    }
    qdlabel::TMaskenEditorqd4 *form() const { return editor()->QD4Ctrl->GetEditor(); }
    qdlabel::TQvBlatt &blatt() const { return *editor()->QD4Ctrl->Blattcontainer(); }
    // An entry of the main window's menu by its name.
    QAction *menue(const char *name) const
    {
        for (QAction *oben : w->hauptmenue_->actions())
            if (oben->menu())
                for (QAction *u : oben->menu()->actions())
                    if (u->objectName() == QLatin1String(name))
                        return u;
        return nullptr;
    }
    // The label's design: one text "Hallo", stored.
    static void mitText(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), name, 0));
        qdlabel::TQvLabelPanel p;
        auto t = std::make_unique<qdlabel::TQvLabel>(&p, qdlabel::kLadePos, qdlabel::kLadePos);
        t->SetLinks(qdlabel::Length::fromMm(20));
        t->SetOben(qdlabel::Length::fromMm(20));
        t->SetRechts(qdlabel::Length::fromMm(80));
        t->SetUnten(qdlabel::Length::fromMm(40));
        t->Setcaption(QStringLiteral("Hallo"));
        t->beimladen = false;
        const_cast<qdlabel::TQvElementListe *>(p.ElementListe())->Add(std::move(t));
        ASSERT_TRUE(qdlabel::LabelBlattFkt().SaveLabel(p, l, nullptr));
    }
    // The text of the sheet, chosen with the selection tool by a click where it paints.
    qdlabel::TQvLabel *waehleText()
    {
        qdlabel::TQvLabel *t = nullptr;
        const qdlabel::TQvElementListe &liste = *blatt().ElementListe();
        for (int32_t i = 0; i < liste.Count(); ++i)
            if (auto *e = dynamic_cast<qdlabel::TQvLabel *>(liste.At(i)))
                t = e;
        if (!t)
            return nullptr;
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->property("Tag").toInt() == 605)
                b->click();
        QPoint p(t->Left(), t->Top());
        for (int32_t y = 0; y < t->Height() && p == QPoint(t->Left(), t->Top()); ++y)
            for (int32_t x = 0; x < t->Width(); ++x)
                if (t->PointInShape(x, y)) {
                    p = QPoint(t->Left() + x, t->Top() + y);
                    break;
                }
        QWidget *ansicht = form()->BlattAnsicht;
        for (QEvent::Type typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(typ, p, ansicht->mapToGlobal(p), Qt::LeftButton,
                          typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(ansicht, &e);
        }
        return blatt().Aktelement() == t ? t : nullptr;
    }
    // The panel's page whose tab reads so, as its tab is clicked.
    void seite(const QString &titel)
    {
        QTabWidget *pages = form()->Pages;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i).trimmed() == titel)
                pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    static bool istFrage(TqvForm &f) { return qobject_cast<TJaNeinFrageFormBase *>(&f); }

    std::function<void(TqvForm &)> antwort;
    QStringList gezeigt;
    qdtest::ModalAnswer modal{[this](TqvForm &f) {
        gezeigt << formName(f);
        if (antwort)
            antwort(f);
        else
            f.close();
    }};
};

// Extras > Optionen: Escape after a change asks "Änderungen speichern?"; yes keeps the change
// on the sheet, no drops it, and Escape without a change closes without a question.
TEST_F(EntwurfImHauptfenster, GridOptionsAskOnEscapeAfterAChange)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(oeffne(QStringLiteral("Contest")));
    QAction *optionen = menue("mmExOptionen");
    ASSERT_TRUE(optionen);
    const double abstand = blatt().LabelBlatt.Gitterabstand;
    ASSERT_NE(abstand, 7.0);
    ASSERT_FALSE(blatt().Gitterausrichtung);
    // The cases in turn on one sheet: what a "Ja" kept stays for the later ones.
    const struct
    {
        const char *was; // "ausrichten", "abstand" or no change
        bool ja;
        bool ausrichten;  // snapping afterwards
        double abstandMm; // spacing afterwards, 0 the first one
    } faelle[] = {{"ausrichten", false, false, 0}, {"abstand", false, false, 0},
                  {"", true, false, 0},            {"ausrichten", true, true, 0},
                  {"abstand", true, true, 7}};
    for (const auto &fall : faelle) {
        const QString was = QString::fromLatin1(fall.was);
        SCOPED_TRACE(qPrintable(was + (fall.ja ? " ja" : " nein")));
        gezeigt.clear();
        antwort = [&](TqvForm &f) {
            if (istFrage(f)) {
                auto &q = static_cast<TJaNeinFrageFormBase &>(f);
                (fall.ja ? q.BitBtnJa : q.BitBtnNein)->click();
                return;
            }
            auto &d = static_cast<qdlabel::TLabelGitterOptionenEingForm &>(f);
            if (was == QLatin1String("ausrichten"))
                d.eGitterAus->click();
            if (was == QLatin1String("abstand")) {
                d.eAbstand->setFocus();
                d.eAbstand->selectAll();
                QTest::keyClicks(d.eAbstand, QStringLiteral("7"));
            }
            qdtest::sendKey(f, Qt::Key_Escape);
        };
        optionen->trigger();
        ASSERT_FALSE(gezeigt.isEmpty());
        EXPECT_EQ(gezeigt[0], QStringLiteral("LabelGitterOptionenEingForm"));
        EXPECT_EQ(gezeigt.size(), was.isEmpty() ? 1 : 2) << qPrintable(gezeigt.join(','));
        EXPECT_EQ(blatt().Gitterausrichtung, fall.ausrichten);
        EXPECT_DOUBLE_EQ(blatt().LabelBlatt.Gitterabstand,
                         fall.abstandMm > 0 ? fall.abstandMm : abstand);
    }
}

// "erweiterte Optionen" from the panel's Optionen page: a condition taken over and then Escape
// asks, yes keeps it on the element and no drops it; a typed optional text alone enables OK and
// is kept; every tab title shows whole in a dialog that fits the screen.
TEST_F(EntwurfImHauptfenster, PrintConditionsAskOnEscapeAndKeepATypedOptionalText)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(mitText(QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(oeffne(QStringLiteral("Contest")));
    qdlabel::TQvLabel *text = waehleText();
    ASSERT_TRUE(text);
    seite(QStringLiteral("Optionen"));
    QToolButton *nur = w->findChild<QToolButton *>(QStringLiteral("btnoptionennur2"));
    QToolButton *optional = w->findChild<QToolButton *>(QStringLiteral("btnoptionenoptional2"));
    ASSERT_TRUE(nur && optional);
    ASSERT_TRUE(nur->isVisible());
    using Dialog = qdlabel::TLabelMaskenOptionenFormVX4;

    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "ja" : "nein");
        gezeigt.clear();
        antwort = [&](TqvForm &f) {
            if (istFrage(f)) {
                auto &q = static_cast<TJaNeinFrageFormBase &>(f);
                (ja ? q.BitBtnJa : q.BitBtnNein)->click();
                return;
            }
            auto &d = static_cast<Dialog &>(f);
            Dialog::Seite &s = d.seiten[0];
            s.btnNeu->click();
            s.Feld->setCurrentIndex(0);
            s.Op->setCurrentIndex(0);
            s.Wert->setFocus();
            QTest::keyClicks(s.Wert, QStringLiteral("DL1ABC"));
            ASSERT_TRUE(s.btnUebernahme->isEnabled());
            s.btnUebernahme->click();
            ASSERT_EQ(s.Liste->count(), 1);
            qdtest::sendKey(f, Qt::Key_Escape);
        };
        nur->click();
        EXPECT_EQ(gezeigt.size(), 2) << qPrintable(gezeigt.join(','));
        ASSERT_EQ(text->NurWennListe.size(), ja ? 1u : 0u);
        if (ja) {
            EXPECT_EQ(text->NurWennListe[0].Wert(), QStringLiteral("DL1ABC"));
        }
    }

    gezeigt.clear();
    bool okFrei = false;
    int breite = 0;
    QStringList abgeschnitten;
    antwort = [&](TqvForm &f) {
        auto &d = static_cast<Dialog &>(f);
        EXPECT_EQ(d.pages->currentIndex(), 2);
        QTabBar *reiter = d.pages->tabBar();
        for (int i = 0; i < reiter->count(); ++i)
            if (reiter->isTabVisible(i) && !reiter->rect().contains(reiter->tabRect(i)))
                abgeschnitten << reiter->tabText(i);
        breite = f.frameGeometry().width();
        QLineEdit *t = d.seiten[2].Text;
        t->setFocus();
        QTest::keyClicks(t, QStringLiteral("Zweitdruck"));
        okFrei = d.btnendevx4->isEnabled();
        d.btnendevx4->click();
    };
    optional->click();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("LabelMaskenOptionenFormVX4")});
    EXPECT_TRUE(okFrei);
    EXPECT_EQ(text->opt1Text, QStringLiteral("Zweitdruck"));
    EXPECT_TRUE(abgeschnitten.isEmpty()) << qPrintable(abgeschnitten.join(','));
    EXPECT_LE(breite, 1024);
}

// "QSOs für Autovorschau auswählen" on a label whose print list is empty runs the QSO selection
// first; the QSO moved there is the one the preview offers.
TEST_F(EntwurfImHauptfenster, QsoButtonRunsTheSelectionFirst)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    QString adif = QStringLiteral("Log <ADIF_VER:5>3.1.4 <EOH>\n");
    for (int i = 1; i <= 3; ++i)
        adif += QStringLiteral("<CALL:6>DL%1ABC <QSO_DATE:8>2024051%1 <TIME_ON:4>120%1 "
                               "<BAND:3>20M <MODE:2>CW <EOR>\n")
                    .arg(i);
    const QString datei = dir.file("log.adi");
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(adif.toLatin1());
    }
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Contest"), 0));
        ASSERT_TRUE(qdtest::bindeAdifLog(l, datei, {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE"}));
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, &l, {}, false));
        ASSERT_GT(l.LogbuchAnzahl(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(oeffne(QStringLiteral("Contest")));
    QPushButton *knopf = form()->btnqsoauswahl2;
    ASSERT_TRUE(knopf);
    seite(QStringLiteral("Labeleinstellungen"));
    ASSERT_TRUE(knopf->isVisible());
    antwort = [&](TqvForm &f) {
        auto *a = qobject_cast<Tauswahlqso *>(&f);
        ASSERT_TRUE(a) << qPrintable(formName(f));
        a->btnLinksRechts->click();
        a->btnOK->click();
    };
    knopf->click();
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("Tauswahlqso")});
    // The print list holds the QSO moved; the preview's list offers it by its key.
    TdbQSO druckliste(oProjecte->getAktLabel(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
    ASSERT_TRUE(druckliste.Erste(1, eDBLimitAll));
    const QString schluessel = druckliste.getHauptKeyStr();
    EXPECT_FALSE(druckliste.Naechste(false, true));
    QComboBox *qsos = form()->comboqso;
    ASSERT_EQ(qsos->count(), 1);
    EXPECT_TRUE(qsos->itemText(0).contains(QLatin1Char('[') + schluessel + QLatin1Char(']')))
        << qPrintable(qsos->itemText(0));
    EXPECT_TRUE(qsos->itemText(0).contains(QStringLiteral("ABC"))) << qPrintable(qsos->itemText(0));
    EXPECT_TRUE(qsos->itemText(0).contains(QLatin1Char('['))) << qPrintable(qsos->itemText(0));
}

// The format group draws the sheet of the label stock chosen, one framed white field per label;
// a card has no sheet to draw.
TEST_F(EntwurfImHauptfenster, FormatGroupDrawsTheStocksSheet)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    {
        // The default stock in the catalogue: 3 x 8 labels of 70 x 36 mm on A4.
        TdbEtikKarte t(eLabelEtiketten, eTreiberSQLite);
        t.Clear();
        t.SetGruppe(QStringLiteral("Zweckform"));
        t.SetName(QStringLiteral("Zweckform 3490"));
        t.SetBreite(7);
        t.SetHoehe(3.6);
        t.SetAnzHoriz(3);
        t.SetAnzVert(8);
        t.SethAbstand(7);
        t.SetvAbstand(3.6);
        t.SetFormatBlatt(kBlattA4);
        ASSERT_TRUE(t.Add());
    }
    ASSERT_NO_FATAL_FAILURE(oeffne(QStringLiteral("Contest")));
    seite(QStringLiteral("Labeleinstellungen"));
    qdlabel::TMaskenEditorqd4 *f = form();
    EXPECT_TRUE(f->tabBlattBlattuntergrund->isHidden());

    // "Etiketten" picked from the list with the keyboard, then the stock from the catalogue.
    QComboBox *format = f->cFormat;
    format->setFocus();
    while (format->currentText() != QStringLiteral("Etiketten") &&
           format->currentIndex() < format->count() - 1)
        QTest::keyClick(format, Qt::Key_Down);
    ASSERT_EQ(format->currentText(), QStringLiteral("Etiketten"));
    QCoreApplication::processEvents();
    // The default stock, 3 x 8 labels on a sheet.
    EXPECT_TRUE(f->lKarte_->text().contains(QStringLiteral("Zweckform 3490")))
        << qPrintable(f->lKarte_->text());
    ASSERT_TRUE(f->tabBlattBlattuntergrund->isVisible());
    const QImage bild = f->tabBlattBlattbox->grab().toImage();
    ASSERT_FALSE(bild.isNull());
    // White runs along the middle row and the middle column: one per label position.
    const auto weisseStrecken = [&](bool waagerecht) {
        int n = 0;
        bool weiss = false;
        const int ende = waagerecht ? bild.width() : bild.height();
        for (int i = 0; i < ende; ++i) {
            const QColor c = bild.pixelColor(waagerecht ? i : bild.width() / 2 + 1,
                                             waagerecht ? bild.height() / 2 + 1 : i);
            const bool jetzt = c.lightness() > 240;
            n += jetzt && !weiss;
            weiss = jetzt;
        }
        return n;
    };
    EXPECT_EQ(weisseStrecken(true), 3);
    EXPECT_EQ(weisseStrecken(false), 8);

    // Back to the card: no sheet.
    while (format->currentIndex() > 0)
        QTest::keyClick(format, Qt::Key_Up);
    EXPECT_TRUE(f->tabBlattBlattuntergrund->isHidden());
}

// The print page after a size change, dimmed and bright, is drawn for its new size: as it is
// drawn when it is dimmed or brightened at that size.
TEST_F(DialogeSweep, ThePrintPageIsDrawnForItsNewSizeDimmedAndBright)
{
    ASSERT_NO_FATAL_FAILURE(aktuellesLabel(QStringLiteral("Fieldday"), dir.path() + "log.adi"));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w, kSchirme[0]));
    w->timertoolbar->stop();
    QAction *drucken = hauptmenuePunkt(*w, QStringLiteral("Drucken"));
    ASSERT_TRUE(drucken);
    drucken->trigger();
    QCoreApplication::processEvents();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(w->isVisibleP(seite));
    // A new size, and the page laid out for it: until a round of events leaves its size.
    const auto groesse = [&](int b, int h) {
        w->resize(b, h);
        QSize vorher;
        for (int runde = 0; runde < 1000 && seite->size() != vorher; ++runde) {
            vorher = seite->size();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const auto bild = [&] {
        return w->grab(QRect(seite->mapTo(w.get(), QPoint()), seite->size())).toImage();
    };
    // "Optionen", with a step while they are open; the page as drawn then.
    const auto optionen = [&](const std::function<void()> &waehrend) {
        QImage b;
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            if (dynamic_cast<TLabelDruckoptionenQD4Form *>(&f)) {
                if (waehrend)
                    waehrend();
                QCoreApplication::processEvents();
                b = bild();
            }
            f.setModalResult(mrCancel);
        });
        seite->btnEinrichtungvx4->click();
        QCoreApplication::processEvents();
        return b;
    };
    // Pixels of a that differ from b.
    const auto anders = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return qint64(a.width()) * a.height() + 1;
        qint64 n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (qAbs(a.pixelColor(x, y).lightness() - b.pixelColor(x, y).lightness()) > 2)
                    ++n;
        return n;
    };

    // Larger and smaller, while dimmed and while bright; the reference is the page as it is
    // drawn when its state changes at the new size.
    const struct
    {
        bool gedimmt;
        QSize von, nach;
    } faelle[] = {{true, {1024, 768}, {1280, 960}},
                  {true, {1280, 960}, {1024, 768}},
                  {false, {1024, 768}, {1280, 960}},
                  {false, {1280, 960}, {1024, 768}}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << (f.gedimmt ? "dimmed " : "bright ") << f.von.width()
                                        << " -> " << f.nach.width());
        groesse(f.von.width(), f.von.height());
        bild();
        QImage b, vorlage;
        if (f.gedimmt) {
            b = optionen([&] { groesse(f.nach.width(), f.nach.height()); });
            vorlage = optionen({});
        } else {
            groesse(f.nach.width(), f.nach.height());
            b = bild();
            optionen({});
            vorlage = bild();
        }
        ASSERT_FALSE(b.isNull());
        const qint64 alle = qint64(b.width()) * b.height();
        EXPECT_LT(anders(b, vorlage), alle / 100);
    }
}

// Label > "Neu (Assistent)": the window behind the new-label form and its wizard is drawn dimmed,
// grey like a dimmed page, and the start page comes back bright after a cancel.
TEST_F(DialogeSweep, TheWindowBehindTheLabelWizardIsDrawnDimmed)
{
    ASSERT_NO_FATAL_FAILURE(kartenLabel(QStringLiteral("Contest")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Contest")));
    ASSERT_NO_FATAL_FAILURE(aufKleinemSchirm(*w, kSchirme[0]));
    w->timertoolbar->stop();
    QCoreApplication::processEvents();
    const auto bild = [&] {
        return w->grab(QRect(w->pUntergrund->mapTo(w.get(), QPoint()), w->pUntergrund->size()))
            .toImage();
    };
    QImage hinterNeu, hinterAssistent;
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        QCoreApplication::processEvents();
        if (auto *neu = dynamic_cast<TLabelNeuForm *>(&f)) {
            hinterNeu = bild();
            neu->btnAssistent->click();
            return;
        }
        if (dynamic_cast<TLabelAssistentForm *>(&f))
            hinterAssistent = bild();
        f.setModalResult(mrCancel);
    });
    QAction *neu = hauptmenuePunkt(*w, QStringLiteral("Neu (Assistent)"));
    ASSERT_TRUE(neu);
    neu->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(hinterNeu.isNull());
    ASSERT_FALSE(hinterAssistent.isNull());
    // Coloured pixels (the bright layer is a blue gradient) and the mean lightness.
    const auto farbig = [](const QImage &b) {
        qint64 n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.pixelColor(x, y).hsvSaturation() > 40)
                    ++n;
        return n;
    };
    const auto hell = [](const QImage &b) {
        qint64 summe = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                summe += b.pixelColor(x, y).lightness();
        return summe / (qint64(b.width()) * b.height());
    };
    const QImage danach = bild();
    EXPECT_TRUE(w->isVisibleP(w->startseite));
    EXPECT_FALSE(w->hauptformGedimmt());
    const qint64 alle = qint64(danach.width()) * danach.height();
    for (const QImage *b : {&hinterNeu, &hinterAssistent}) {
        EXPECT_LT(farbig(*b), alle / 100);
        EXPECT_LT(hell(*b) + 10, hell(danach));
    }
}

} // namespace dialoge_sweep_test
