/*
 * Shows a modal privacy dialog with two option check boxes and a statement text, and writes the
 * chosen options to the setup data. The controller's Execute drives it: it builds or reuses the
 * form, fills a TDatenschutzCtrlRec, passes it in with DatenInForm, shows the form and reads the
 * record back with DatenAusForm if the modal result is 1. One flag, held by both controller and
 * form, selects between a start mode that demands consent and a plain settings mode with an OK
 * button. That flag has to reach the form before DatenInForm runs, because DatenInForm uses it to
 * show or hide the consent box.
 */
#include "tools/Datenschutz.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "tools/ToolsIntern.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

// --- Controller

std::unique_ptr<TDatenschutzCtrl> TDatenschutzCtrl::InitDirekt(bool mitZustimmung)
{
    std::unique_ptr<TDatenschutzCtrl> c(new TDatenschutzCtrl);
    c->mitZustimmung = mitZustimmung;
    return c;
}

// Changes only the controller's flag. A form that already exists learns of it at the next Execute,
// which passes the flag on before filling the form.
void TDatenschutzCtrl::InitMitDaten(bool b)
{
    mitZustimmung = b;
}

TDatenschutzCtrl::~TDatenschutzCtrl() = default;

// Overwrites just the two option values and leaves the visibility fields alone. Without oSetups
// the record stays as the caller prepared it, so the defaults set in Execute then remain in force.
void TDatenschutzCtrl::InitDatenRecBisher(TDatenschutzCtrlRec &r) const
{
    if (!oSetups)
        return;
    r.cSSL_b = oSetups->getExtern()->Web.https_alle;
    r.cupdatebereitinfo_b = oSetups->getWeitere()->UpdatebereitInfo;
}

// Returns true only when the dialog ends with modal result 1; any other result leaves the setups
// untouched. If oSetups is missing, the method can still return true, but nothing is stored.
bool TDatenschutzCtrl::Execute()
{
    if (!Form)
        Form = std::make_unique<TDatenschutzForm>(*this, mitZustimmung);
    else
        Form->setMitZustimmung(mitZustimmung);

    TDatenschutzCtrlRec r;
    // Clearing the raw bytes works only while the record holds plain data; a member such as a
    // QString must not be added without replacing this. It also gives the update notice its
    // default of false.
    std::memset(&r, 0, sizeof r);
    r.SSL_vis = true;
    r.updatebereitinfo_vis = true;
    r.cSSL_b = true;
    // With consent required, stored values are ignored and the defaults are offered: https on,
    // update notice off. Otherwise the current setups replace those defaults.
    if (!mitZustimmung)
        InitDatenRecBisher(r);
    Form->DatenInForm(r);

    const bool ok = Form->ShowTransparentModal(nullptr) == 1;
    if (ok) {
        Form->DatenAusForm(r);
        if (oSetups) {
            // Both setup blocks are copied whole, changed and handed back, so the fields this
            // dialog does not show keep their values.
            ToSetupExtern x = *oSetups->getExtern();
            ToSetupWeitere w = *oSetups->getWeitere();
            x.Web.https_alle = r.cSSL_b;
            w.UpdatebereitInfo = r.cupdatebereitinfo_b;
            w.DatenschutzNr = kDatenschutzZugestimmt;
            oSetups->setWeitere(w);
            oSetups->setExtern(x);
        }
    }
    // Must come after DatenAusForm, which still reads the widgets. When the flag is set the form
    // is kept, and the next Execute takes the setMitZustimmung branch instead of building a new
    // one.
    if (!qdui::preloadschecked)
        Form.reset();
    return ok;
}

// --- Form

namespace {

// Builds one option block, an explanatory label above its check box, and appends it to the page
// layout. The box is the return value; the enclosing panel comes back through the reference
// parameter so that the form can hide the whole block. Qt parentage owns all the widgets, so
// callers must not delete them.
QCheckBox *optionsPanel(QWidget *page, QVBoxLayout *lay, const char *text, const char *box,
                        const char *name, QWidget *&panel)
{
    panel = new QWidget(page);
    // The panel's object name is derived from that of the box, for example "cSSL" gives "pSSL".
    // Every lowercase c is replaced, not just the first, so a name with a second one would change
    // there too.
    panel->setObjectName(QString::fromLatin1(name).replace(QLatin1Char('c'), QLatin1Char('p')));
    auto *pl = new QVBoxLayout(panel);
    auto *l = new QLabel(Sprachtext(QString::fromUtf8(text)), panel);
    l->setWordWrap(true);
    pl->addWidget(l);
    auto *c = new QCheckBox(Sprachtext(QString::fromUtf8(box)), panel);
    c->setObjectName(QString::fromLatin1(name));
    pl->addWidget(c);
    lay->addWidget(panel);
    return c;
}

// Appends a button to a bar without giving it any action. The caller adds either a modal result or
// a click handler.
TqvBitBtn *knopf(QWidget *bar, QHBoxLayout *lay, const QString &text, const char *name)
{
    auto *b = new TqvBitBtn(bar);
    b->setText(text);
    b->setObjectName(QString::fromLatin1(name));
    lay->addWidget(b);
    return b;
}

} // namespace

// Builds all widgets in code, connects them, and calls FormCreate last because that method uses
// the label, tabs and bars created here. Both button bars are always created; setMitZustimmung
// decides which one is seen.
TDatenschutzForm::TDatenschutzForm(TDatenschutzCtrl &ctrl, bool mitZustimmung, QWidget *owner)
    : TqvForm(owner, Qt::Dialog), m_ctrl(ctrl), m_mitZustimmung(mitZustimmung)
{
    setObjectName(QStringLiteral("DatenschutzForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Datenschutz")));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(640, 560);

    auto *lay = new QVBoxLayout(this);
    auto *kopf = new QLabel(Sprachtext(QStringLiteral("Datenschutz")), this);
    kopf->setObjectName(QStringLiteral("lUeberschrift"));
    QFont f = kopf->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    kopf->setFont(f);
    lay->addWidget(kopf);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // The stretch factor gives spare height to the tabs, while the heading and the button bars
    // keep their natural size.
    lay->addWidget(pages, 1);

    // Settings page
    tsEinstellungen = new QWidget;
    tsEinstellungen->setObjectName(QStringLiteral("tsEinstellungen"));
    auto *el = new QVBoxLayout(tsEinstellungen);
    for (const char *t :
         {"QARDISTO nutzt verschiedene Funktionen, mit denen Ihre  im Programm eingegeben Daten  "
          "verarbeitet und gespeichert werden. Im Folgenden haben wir die für den Datenschutz "
          "relevanten Funktionen beschrieben. ",
          "Aktvieren Sie die folgenden Funktionen, wenn Sie diese nutzen möchten. Sie können diese "
          "Einstellungen jederzeit beim Hauptmenüpunkt <Extras - Datenschutz> oder im "
          "entsprechenden Funktionsfenster ändern."}) {
        auto *l = new QLabel(Sprachtext(QString::fromUtf8(t)), tsEinstellungen);
        l->setWordWrap(true);
        el->addWidget(l);
    }
    cSSL = optionsPanel(
        tsEinstellungen, el,
        "Wir empfehlen diese Optione nur zu deaktivieren, wenn ein älterer Windows-Explorer mit "
        "HTTPS-Seiten Schwierigkeiten hat und es deswegen Probleme mit Updates oder anderen "
        "Web-Funktionen von QARDISTO gibt.",
        "     Zugriff auf das Internet über gesicherte SSL-Verbindung (https)", "cSSL", pSSL);
    cupdatebereitinfo = optionsPanel(
        tsEinstellungen, el,
        "Wir empfehlen diese Option zu aktivieren, damit im Startfenster unten rechts ein Hinweis "
        "erscheint, wenn ein neues Update bereitliegt. ",
        "     Meldung, wenn ein Update bereitsteht", "cupdatebereitinfo", pUpdatebereitinfo);
    el->addStretch(1);
    // The page was created without a parent; addTab makes it part of the tab widget, which then
    // owns it.
    pages->addTab(tsEinstellungen, Sprachtext(QStringLiteral("Datenschutz-Einstellungen")));

    // Statement page
    tsErklaerung = new QWidget;
    tsErklaerung->setObjectName(QStringLiteral("tsErklaerung"));
    auto *dl = new QVBoxLayout(tsErklaerung);
    auto *scroll = new QScrollArea(tsErklaerung);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the label follow the width of the viewport, so that its text wraps there.
    scroll->setWidgetResizable(true);
    lErklaerung = new QLabel;
    lErklaerung->setObjectName(QStringLiteral("lErklaerung"));
    lErklaerung->setWordWrap(true);
    // The statement contains menu paths in angle brackets, such as <Hilfe - Info>. Plain text
    // format keeps QLabel from interpreting them as markup tags.
    lErklaerung->setTextFormat(Qt::PlainText);
    lErklaerung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(lErklaerung);
    dl->addWidget(scroll, 1);
    pZustimmung = new QFrame(tsErklaerung);
    // setzeRahmen selects the panel by this object name in its style sheet, so the two strings
    // must stay the same.
    pZustimmung->setObjectName(QStringLiteral("pZustimmung"));
    auto *zl = new QHBoxLayout(pZustimmung);
    cZustimmung = new QCheckBox(
        Sprachtext(QStringLiteral("Ich stimme der Datenschutzerklärung zu.")), pZustimmung);
    cZustimmung->setObjectName(QStringLiteral("cZustimmung"));
    zl->addWidget(cZustimmung);
    // The consent panel sits below the scroll area rather than inside it, so it stays in view
    // however far the text is scrolled.
    dl->addWidget(pZustimmung);
    pages->addTab(tsErklaerung, Sprachtext(QStringLiteral("Datenschutzerklärung")));

    // Bottom bars
    pStartBtns = new QWidget(this);
    pStartBtns->setObjectName(QStringLiteral("pStartBtns"));
    auto *sl = new QHBoxLayout(pStartBtns);
    sl->addStretch(1);
    btnStarten = knopf(pStartBtns, sl,
                       Sprachtext(QStringLiteral("Programm mit gewählten Einstellungen starten")),
                       "btnStarten");
    btnAlleStarten =
        knopf(pStartBtns, sl, Sprachtext(QStringLiteral("Alle auswählen und Programm starten")),
              "btnAlleStarten");
    lay->addWidget(pStartBtns);
    pOKBtn = new QWidget(this);
    pOKBtn->setObjectName(QStringLiteral("pOKBtn"));
    auto *ol = new QHBoxLayout(pOKBtn);
    ol->addStretch(1);
    btnOK = knopf(pOKBtn, ol, Sprachtext(QStringLiteral("&OK")), "btnOK");
    // OK needs no handler, since it closes with result 1 directly. The two start buttons get
    // handlers instead because they must check consent first.
    btnOK->setModalResult(1);
    lay->addWidget(pOKBtn);

    connect(btnStarten, &QPushButton::clicked, this, [this] { btnStartenClick(); });
    connect(btnAlleStarten, &QPushButton::clicked, this, [this] { btnAlleStartenClick(); });
    // The clicked signal comes from user action, not from setChecked. Code that sets the box
    // itself therefore has to call setzeRahmen, as DatenInForm does.
    connect(cZustimmung, &QCheckBox::clicked, this, [this] { cZustimmungClick(); });

    FormCreate();
}

// Returns the statement paragraph by paragraph; an empty string stands for a blank line.
// FormCreate passes each entry through Sprachtext separately and joins them. The seven section
// titles occur twice, in the contents list and above their sections, so a change to one must be
// made in both places.
QStringList TDatenschutzForm::Erklaerung()
{
    return {
        QStringLiteral("Datenschutzerklärung für QARDISTO"),
        QStringLiteral("(Stand 17. Mai 2018)"),
        QString(),
        QStringLiteral(
            "Mit dieser Datenschutzerklärung informieren wir Sie nach Art. 12, 13 und 14 der "
            "Datenschutz-Grundverordnung (DSGVO) über die Verarbeitung personenbezogener Daten "
            "durch QARDISTO und über Ihre Rechte. Auf Ihr Widerspruchsrecht nach Art. 21 DSGVO "
            "weisen wir am Ende dieser Erklärung besonders hin. Das Programm ist nach Art. 25 "
            "DSGVO so gestaltet, dass es nur die Daten verarbeitet, die für die jeweilige "
            "Funktion nötig sind."),
        QString(),
        QStringLiteral("Inhalt"),
        QStringLiteral("1. Verantwortlicher und Aufsichtsbehörde"),
        QStringLiteral("2. Zwecke und Rechtsgrundlagen der Verarbeitung"),
        QStringLiteral("3. Kategorien von Empfängern"),
        QStringLiteral("4. Dauer der Speicherung"),
        QStringLiteral("5. Rechte der betroffenen Person"),
        QStringLiteral("6. Pflicht zur Bereitstellung der Daten"),
        QStringLiteral("7. Automatisierte Entscheidungen und Profiling"),
        QString(),
        QStringLiteral("1. Verantwortlicher und Aufsichtsbehörde"),
        QStringLiteral(
            "Verantwortlich für die Verarbeitung ist der Herausgeber des Programms. Seine "
            "Anschrift, Telefon- und Faxnummer und E-Mail-Adresse finden Sie im Programm unter "
            "<Hilfe - Info>."),
        QStringLiteral(
            "Zuständige Aufsichtsbehörde ist die Datenschutz-Aufsichtsbehörde am Sitz des "
            "Herausgebers. Ihre Anschrift, Telefon- und Faxnummer und E-Mail-Adresse nennt sie "
            "auf ihrer Internetseite."),
        QString(),
        QStringLiteral("2. Zwecke und Rechtsgrundlagen der Verarbeitung"),
        QStringLiteral(
            "QARDISTO speichert alle Daten, die Sie eingeben oder importieren (eigene "
            "Stationsdaten, Logbücher, QSL-Manager, Label und Einstellungen), ausschließlich in "
            "Dateien auf Ihrem Rechner, im Datenordner des Programms. Datensicherungen legt das "
            "Programm in dem Ordner an, den Sie dafür wählen. Diese Daten verlassen Ihren "
            "Rechner nicht."),
        QStringLiteral(
            "Über das Internet sendet das Programm nur bei den folgenden Funktionen Daten:"),
        QStringLiteral(
            "- Update-Prüfung: Das Programm lädt die Update-Information und Updates von der "
            "Download-Seite des Herausgebers. Dabei wird Ihre IP-Adresse an den Server "
            "übermittelt, wie bei jedem Seitenaufruf."),
        QStringLiteral(
            "- Rufzeichen-Abfragen: Fragen Sie ein Rufzeichen bei einem Online-Dienst ab, wird "
            "dieses Rufzeichen an den gewählten Dienst gesendet."),
        QStringLiteral(
            "- E-Mail: Beim Versand von Dateien oder QSL-Karten per E-Mail übergibt das "
            "Programm die Nachricht Ihrem E-Mail-Programm; gesendet wird erst, wenn Sie dort "
            "den Versand auslösen."),
        QStringLiteral("Andere Daten, insbesondere Ihre Logbücher, sendet das Programm nicht."),
        QStringLiteral(
            "Zweck dieser Verarbeitung ist allein die Funktion, die Sie aufrufen. "
            "Rechtsgrundlage ist Ihre Einwilligung (Art. 6 Abs. 1 lit. a DSGVO), die Sie mit "
            "dieser Erklärung und mit den Einstellungen unter <Extras - Datenschutz> geben, und "
            "die Bereitstellung der Funktion, die Sie nutzen möchten (Art. 6 Abs. 1 lit. b "
            "DSGVO)."),
        QString(),
        QStringLiteral("3. Kategorien von Empfängern"),
        QStringLiteral(
            "Empfänger sind nur die Server, die Sie mit den genannten Funktionen ansprechen: "
            "der Download-Server des Herausgebers und der Online-Dienst, den Sie für "
            "Rufzeichen-Abfragen wählen. Eine Weitergabe an Dritte zu Werbezwecken findet nicht "
            "statt. Für die gewählten Online-Dienste gelten deren eigene "
            "Datenschutzerklärungen."),
        QString(),
        QStringLiteral("4. Dauer der Speicherung"),
        QStringLiteral(
            "Die Daten auf Ihrem Rechner bleiben gespeichert, bis Sie sie löschen oder das "
            "Programm mit seinem Datenordner entfernen. Der Herausgeber speichert keine Daten "
            "aus dem Programm."),
        QString(),
        QStringLiteral("5. Rechte der betroffenen Person"),
        QStringLiteral(
            "Sie haben das Recht auf Auskunft (Art. 15 DSGVO), Berichtigung (Art. 16 DSGVO), "
            "Löschung (Art. 17 DSGVO), Einschränkung der Verarbeitung (Art. 18 DSGVO) und "
            "Datenübertragbarkeit (Art. 20 DSGVO). Eine Einwilligung können Sie jederzeit mit "
            "Wirkung für die Zukunft widerrufen. Sie haben außerdem das Recht, sich bei einer "
            "Datenschutz-Aufsichtsbehörde zu beschweren (Art. 77 DSGVO)."),
        QString(),
        QStringLiteral("6. Pflicht zur Bereitstellung der Daten"),
        QStringLiteral("Sie sind nicht verpflichtet, Daten bereitzustellen. Ohne die genannten "
                       "Web-Funktionen bleiben alle übrigen Funktionen des Programms nutzbar."),
        QString(),
        QStringLiteral("7. Automatisierte Entscheidungen und Profiling"),
        QStringLiteral(
            "Das Programm trifft keine automatisierten Entscheidungen und erstellt keine "
            "Profile."),
        QString(),
        QStringLiteral("Hinweis auf Ihr Widerspruchsrecht (Art. 21 DSGVO)"),
        QStringLiteral(
            "Sie können der Verarbeitung Ihrer Daten durch die Web-Funktionen jederzeit "
            "widersprechen, indem Sie sie nicht verwenden; die Einstellungen dazu finden Sie "
            "unter <Extras - Datenschutz>."),
    };
}

void TDatenschutzForm::FormCreate()
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        // Limits the height to 80 percent of the usable screen. With 600 pixels available the
        // limit is 480, so the initial 560 shrinks to 480; from 700 upwards the form keeps its
        // height. Without a primary screen the size is left as it is.
        const int maxH = int(std::lround(s->availableGeometry().height() * 0.8));
        if (height() > maxH)
            resize(width(), maxH);
    }
    QString text;
    for (const QString &z : Erklaerung())
        text += Sprachtext(z) + QStringLiteral("\r\n");
    lErklaerung->setText(text);
    // Applies only when the form is built. A reused form opens on the tab where it was left.
    pages->setCurrentWidget(tsEinstellungen);
    setMitZustimmung(m_mitZustimmung);
}

// Switches the button bars and the title bar between the two modes, but not the consent panel,
// which follows in DatenInForm. Call it before the form is shown, since setWindowFlags hides a
// visible window.
void TDatenschutzForm::setMitZustimmung(bool b)
{
    m_mitZustimmung = b;
    pOKBtn->setVisible(!b);
    pStartBtns->setVisible(b);
    // CustomizeWindowHint turns off the default title bar elements, so only the listed ones are
    // requested. In consent mode this leaves out the system menu and the close button.
    Qt::WindowFlags fl = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    if (!b)
        fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(fl);
}

void TDatenschutzForm::DatenInForm(const TDatenschutzCtrlRec &r)
{
    pSSL->setVisible(r.SSL_vis);
    pUpdatebereitinfo->setVisible(r.updatebereitinfo_vis);
    cSSL->setChecked(r.cSSL_b);
    cupdatebereitinfo->setChecked(r.cupdatebereitinfo_b);
    pZustimmung->setVisible(m_mitZustimmung);
    // Consent is cleared at every opening, so a reused form never carries over an earlier tick.
    cZustimmung->setChecked(false);
    setzeRahmen();
}

// Reads back the options and their visibility; the consent tick is not part of the record, as
// btnStartenClick has already checked it.
void TDatenschutzForm::DatenAusForm(TDatenschutzCtrlRec &r) const
{
    // isHidden reports only an explicit hide of the panel itself. isVisible would also be false
    // once the dialog has closed or while the other tab is in front.
    r.SSL_vis = !pSSL->isHidden();
    r.updatebereitinfo_vis = !pUpdatebereitinfo->isHidden();
    r.cSSL_b = cSSL->isChecked();
    r.cupdatebereitinfo_b = cupdatebereitinfo->isChecked();
}

// The id selector restricts the border to the panel, so the check box inside gets none. Setting an
// empty style sheet removes the frame again.
void TDatenschutzForm::setzeRahmen()
{
    // The red frame stands while consent is missing.
    pZustimmung->setStyleSheet(cZustimmung->isChecked()
                                   ? QString()
                                   : QStringLiteral("#pZustimmung { border: 2px solid red; }"));
}

void TDatenschutzForm::cZustimmungClick()
{
    setzeRahmen();
}

// Closes with result 1, the value Execute treats as acceptance, if consent is ticked or not
// required. Otherwise the form stays open, shows a notice and then brings the statement tab with
// the consent box to the front.
void TDatenschutzForm::btnStartenClick()
{
    if (cZustimmung->isChecked() || !m_mitZustimmung) {
        setModalResult(1);
        return;
    }
    oMessages().qvHinweis(Sprachtext(QStringLiteral("Datenschutz")),
                          Sprachtext(QStringLiteral("Datenschutzerklärung")),
                          Sprachtext(QStringLiteral("Um mit dem Start des Programms fortzufahren, "
                                                    "stimmen Sie der Datenschutzerklärung zu.")),
                          false);
    pages->setCurrentWidget(tsErklaerung);
}

// Ticks the option boxes and then takes the same path as the normal start button. If consent is
// still missing, the notice appears and the options stay ticked, so the user only has to tick
// consent and press either start button.
void TDatenschutzForm::btnAlleStartenClick()
{
    // Consent is only ever given by ticking its own box.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        if (c != cZustimmung)
            c->setChecked(true);
    btnStartenClick();
}
