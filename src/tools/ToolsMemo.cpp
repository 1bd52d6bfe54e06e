/*
 * Runs a modal notes editor that works in one of two boxes: a plain one for lines or text handed
 * in, a rich one for the content of a file. Execute copies the controller's fields into a record,
 * the form shows it, and OK brings the edited content back. The form's buttons call back into the
 * controller, which keeps the text to write in TSSpeichern and leaves dialogs, printing and
 * mailing to the shared operations object. Dateiname steers much of this: it picks the box at
 * opening and names the file OK writes, and saving or mailing changes it on the way.
 */
#include "tools/ToolsMemo.h"

#include "base/BaseHooks.h"
#include "base/DateiOhneLink.h"
#include "base/Dateidialoge.h"
#include "base/EMail.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "platform/shell.h"
#include "tools/ToolsIntern.h"
#include "ui/DateiNamenQuelle.h"
#include "ui/qvBitBtn.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The translated caption doubles as a mode switch: a dialog titled this way gets a .CFD file name
// built from eigenesCall when saving or mailing.
const QString kCFDCaption = QStringLiteral("CFD-Datei");

// Splits at LF after folding CRLF into it and drops one empty last piece, so a closing line break
// adds no line: "a\r\nb\n" gives a and b, while "a\n\n" keeps a and one empty line. Empty text
// gives an empty list.
QStringList zeilenVon(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList l = t.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QString temp()
{
    return oSetups ? oSetups->DirTemp() : QDir::tempPath();
}

// Puts the current folder back when the step ends, whatever happens.
class OrdnerWaechter
{
public:
    OrdnerWaechter() : alt(QDir::currentPath()) {}
    ~OrdnerWaechter() { QDir::setCurrent(alt); }
    const QString alt;
};

} // namespace

// --- Operations

TToolsMemoFkt &oToolsMemoFkt()
{
    static TToolsMemoFkt f;
    return f;
}

TToolsMemoFkt::TToolsMemoFkt()
    : speicherDialog([](const QString &frage, const QString &dir, const QString &name,
                        const QString &filter, const QString &ext) {
          return oFileShell().SaveDateinameDlg(frage, dir, name, filter, ext);
      }),
      drucken([](QTextEdit *rich, const QString &titel) {
          if (!rich)
              return;
          QPrinter drucker;
          drucker.setDocName(titel);
          QPrintDialog d(&drucker, QApplication::activeWindow());
          qdui::nurDateinamen(d);
          if (d.exec() == QDialog::Accepted)
              rich->document()->print(&drucker);
      })
{
}

void TToolsMemoFkt::Drucke(QTextEdit *rich, const QString &datname)
{
    drucken(rich, datname);
}

void TToolsMemoFkt::versende(
    const QString &Dateiname, const QString &EMailAdresse, bool Ordneroffen,
    const std::function<void(const QString &pfad, const QString &adresse)> &senden)
{
    // Must stand before the prompt and senden: its destructor restores the folder on the early
    // return too.
    OrdnerWaechter w;
    const QString aktuell = QDir::currentPath();
    QString pfad = Dateiname;
    QString adresse = EMailAdresse;
    // Makes the path absolute before anything can change the working folder: "a.txt" in /home/x
    // becomes /home/x/a.txt. The mail text and the attachment both need a path that stands on its
    // own.
    if (QFileInfo(pfad).isRelative() && !pfad.contains(aktuell))
        pfad = aktuell + QLatin1Char('/') + pfad;
    if (!oToolsFkt().EingabeZeile(
            Sprachtext(QStringLiteral("Datei mit EMail versenden")),
            Sprachtext(QStringLiteral("An welche EMail-Adresse soll die Datei verschickt werden?")),
            adresse, QString(), false, 0, 0, QString()))
        return;
    if (Ordneroffen)
        qdplatform::shell::openLocalFile(QFileInfo(pfad).absolutePath());
    senden(pfad, adresse);
}

void TToolsMemoFkt::SendeEMailMitAnhang(const QString &Dateiname, const QString &EMailAdresse,
                                        bool Ordneroffen)
{
    versende(Dateiname, EMailAdresse, Ordneroffen,
             [Ordneroffen](const QString &pfad, const QString &adresse) {
                 const QString betreff = Sprachtext(QStringLiteral("Datei")) + QLatin1Char(' ') +
                                         qdtools::eigenesCall(true);
                 const QString text =
                     Sprachtext(
                         QStringLiteral("In der Anlage dieser EMail befindet sich die Datei von")) +
                     QLatin1Char(' ') + qdtools::eigenesCall(false) + QLatin1Char('.');
                 // The mail layer takes the plain address.
                 qdbase::SendMail(betreff, text, QString(), QString(), adresse, adresse, pfad, pfad,
                                  QString(), QString(), true, Ordneroffen);
             });
}

// A mailto link has no standard way to carry an attachment, so the body names the full path and
// asks the user to attach the file by hand.
void TToolsMemoFkt::SendeEMailEinfach(const QString &Dateiname, const QString &EMailAdresse,
                                      bool Ordneroffen)
{
    versende(Dateiname, EMailAdresse, Ordneroffen, [](const QString &pfad, const QString &adresse) {
        const QString betreff = QStringLiteral("Datei von ") + qdtools::eigenesCall(false);
        const QString text = Sprachtext(QStringLiteral(
                                 "Fuegen Sie jetzt als EMail-Anlage die folgende Datei ein:")) +
                             QLatin1Char(' ') + pfad;
        qdbase::Go2Internet(qdbase::MailtoAdresse(adresse, betreff, text));
    });
}

// --- Controller

TToolsMemoCtrl::TToolsMemoCtrl() = default;
TToolsMemoCtrl::~TToolsMemoCtrl() = default;

// Lines are copied, with null taken as an empty list, but owner and Position stay the caller's
// pointers and must live until Execute returns, since it writes through Position.
void TToolsMemoCtrl::Init(QWidget *owner, const QString &acaption, const QStringList *lines,
                          const QString &text, const QString &aDateiname, bool aMitSpeichern,
                          bool aMitDrucken, bool aMitEMail, const QString &aEMailAdresse,
                          PPosition aPosition, const QString &ahinweistext)
{
    aowner = owner;
    caption = acaption;
    Lines = lines ? *lines : QStringList();
    Text = text;
    Dateiname = aDateiname;
    MitSpeichern = aMitSpeichern;
    MitDrucken = aMitDrucken;
    MitEMail = aMitEMail;
    EMailAdresse = aEMailAdresse;
    Position = aPosition;
    hinweistext = ahinweistext;
}

bool TToolsMemoCtrl::Execute()
{
    auto form = std::make_unique<TToolsMemoForm>(*this, aowner);
    TToolsMemoCtrlRec r;
    r.caption_s = caption;
    r.text_s = Text;
    r.Drucken_en = MitDrucken;
    r.Speichern_en = MitSpeichern;
    r.EMail_en = MitEMail;
    r.lines = std::make_unique<QStringList>(Lines);
    r.Dateiname_s = Dateiname;
    r.hinweistext = hinweistext;
    form->DatenInForm(r);
    // Right and bottom are inclusive, hence the + 1: left 100 and right 659 make a width of 560. A
    // bottom of 0 or less counts as no stored place, and the form keeps its own size.
    if (Position && Position->bottom > 0)
        form->setGeometry(Position->left, Position->top, Position->right - Position->left + 1,
                          Position->bottom - Position->top + 1);

    // Result 1 comes from OK, 2 from Abbrechen or Escape in the plain box; Lines and Text change
    // only for 1.
    const int32_t mr = form->ShowTransparentModal(nullptr);
    if (mr == 1) {
        form->DatenAusForm(r);
        Lines = *r.lines;
        Text = r.text_s;
    }
    // The place is stored after a cancel too, with the inverse of the sum above: left 100 and
    // width 560 give right 659, so reopening does not grow the window.
    if (Position) {
        const QRect g = form->geometry();
        Position->left = g.left();
        Position->top = g.top();
        Position->right = g.left() + g.width() - 1;
        Position->bottom = g.top() + g.height() - 1;
    }
    return mr == 1;
}

// A missing TSSpeichern counts as a failed write and shows the same message. freigeben drops the
// buffer whether or not the write worked, while speicherDateiname moves on only after success.
bool TToolsMemoCtrl::schreibeSpeichern(const QString &datei, bool freigeben)
{
    const bool ok = TSSpeichern && qdtools::schreibeZeilen(datei, *TSSpeichern);
    if (!ok)
        oMessages().qvFehler(Sprachtext(QStringLiteral("Die Datei kann nicht geschrieben "
                                                       "werden:")) +
                             QStringLiteral("\r\n") + datei);
    if (freigeben)
        TSSpeichern.reset();
    if (ok)
        speicherDateiname = datei;
    return ok;
}

void TToolsMemoCtrl::SpeichereDatei(const QStringList &lines)
{
    if (Dateiname.isEmpty())
        return;
    TSSpeichern = std::make_unique<QStringList>(lines);
    schreibeSpeichern(Dateiname, true);
}

void TToolsMemoCtrl::SpeichereAlsDatei(const QStringList &lines, const QString &defaultName)
{
    // From here on OK no longer writes to the file the dialog was opened with.
    Dateiname = defaultName;
    QString vorgabe = defaultName;
    QString ext;
    if (caption == Sprachtext(kCFDCaption)) {
        vorgabe = qdtools::eigenesCall(true) + QStringLiteral(".CFD");
        ext = QStringLiteral("CFD");
    }
    TSSpeichern = std::make_unique<QStringList>(lines);
    // Only an absolute name supplies a start folder: /tmp/a.txt proposes folder /tmp and name
    // a.txt, a bare a.txt leaves the folder empty.
    const QFileInfo fi(vorgabe);
    const QString ziel = oToolsMemoFkt().speicherDialog(
        Sprachtext(QStringLiteral("Datei speichern")),
        fi.isAbsolute() ? fi.absolutePath() : QString(), fi.fileName(), QString(), ext);
    if (ziel.isEmpty())
        return;
    schreibeSpeichern(ziel, true);
}

// The mail is made from a file on disk, so the steps run in a fixed order: settle the name, write,
// then ask whether and how to send. Declining the dispatch leaves the written file in place.
void TToolsMemoCtrl::SendeAlsEMail(const QStringList &lines, const QString &defaultName)
{
    TSSpeichern = std::make_unique<QStringList>(lines);
    QString datei;
    if (caption == Sprachtext(kCFDCaption)) {
        datei = QDir(temp()).filePath(qdtools::eigenesCall(true) + QStringLiteral(".CFD"));
    } else {
        const QFileInfo fi(defaultName);
        datei = oToolsMemoFkt().speicherDialog(Sprachtext(QStringLiteral("Datei speichern")),
                                               fi.isAbsolute() ? fi.absolutePath() : QString(),
                                               fi.fileName(), QString(), QString());
        if (datei.isEmpty())
            return;
    }
    // After a failed write, already reported, nothing may be mailed. The buffer is kept here and
    // replaced by the next save.
    if (!schreibeSpeichern(datei, false))
        return;
    // Both ways of sending take the name from here, and a later OK writes the lines to this file
    // as well, even if no mail goes out.
    Dateiname = datei;
    if (!oMessages().qvJaNeinFrage(Sprachtext(QStringLiteral("Dateiexport")),
                                   Sprachtext(QStringLiteral("EMail-Versand")),
                                   Sprachtext(QStringLiteral("Datei per EMail versenden?")), true))
        return;
    const bool mitAnhang = oMessages().qvJaNeinFrage(
        Sprachtext(QStringLiteral("Dateiexport")),
        Sprachtext(QStringLiteral("Datei per MAPI versenden?")),
        Sprachtext(QStringLiteral("Empfohlen \"JA\", aber: Falls diese Versandart beim ersten "
                                  "Versuch nicht funktioniert, drücken Sie hier beim nächsten "
                                  "Mal auf \"NEIN\"")),
        true);
    if (mitAnhang)
        oToolsMemoFkt().SendeEMailMitAnhang(Dateiname, EMailAdresse, false);
    else
        oToolsMemoFkt().SendeEMailEinfach(Dateiname, EMailAdresse, false);
}

void TToolsMemoCtrl::Drucke(QTextEdit *rich, const QString &jobtitel)
{
    oToolsMemoFkt().Drucke(rich, jobtitel);
}

// --- Form

TToolsMemoForm::TToolsMemoForm(TToolsMemoCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog), m_ctrl(ctrl)
{
    setObjectName(QStringLiteral("ToolsMemoForm"));
    setWindowTitle(Sprachtext(QStringLiteral("Notizen")));
    resize(560, 420);
    auto *lay = new QVBoxLayout(this);
    lHinweis = new QLabel(this);
    lHinweis->setObjectName(QStringLiteral("lHinweis"));
    lHinweis->setWordWrap(true);
    lHinweis->setStyleSheet(QStringLiteral("background-color: #FFFFE1;"));
    lHinweis->hide();
    lay->addWidget(lHinweis);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->installEventFilter(this);
    lay->addWidget(Memo, 1);
    RichEdit = new QTextEdit(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    RichEdit->hide();
    lay->addWidget(RichEdit, 1);
    connect(RichEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { zeigePopup(p); });

    auto *bar = new QHBoxLayout;
    auto knopf = [&](const QString &text, const char *name) {
        auto *b = new TqvBitBtn(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        bar->addWidget(b);
        return b;
    };
    btnDrucken = knopf(Sprachtext(QStringLiteral("Drucken")), "btnDrucken");
    btnSpeichern = knopf(Sprachtext(QStringLiteral("als Datei\nspeichern")), "btnSpeichern");
    btnEMail = knopf(Sprachtext(QStringLiteral("per EMail\nversenden")), "btnEMail");
    bar->addStretch(1);
    btnOK = knopf(Sprachtext(QStringLiteral("&OK")), "btnOK");
    btnAbbrechen = knopf(Sprachtext(QStringLiteral("&Abbrechen")), "btnAbbrechen");
    btnAbbrechen->setModalResult(2);
    lay->addLayout(bar);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_ctrl.SpeichereDatei(sichtbareZeilen());
        setModalResult(1);
    });
    connect(btnDrucken, &QPushButton::clicked, this, [this] { btnDruckenClick(); });
    connect(btnSpeichern, &QPushButton::clicked, this,
            [this] { m_ctrl.SpeichereAlsDatei(sichtbareZeilen(), QString()); });
    connect(btnEMail, &QPushButton::clicked, this,
            [this] { m_ctrl.SendeAlsEMail(sichtbareZeilen(), QString()); });
}

void TToolsMemoForm::DatenInForm(const TToolsMemoCtrlRec &r)
{
    btnDrucken->setVisible(r.Drucken_en);
    btnSpeichern->setVisible(r.Speichern_en);
    btnEMail->setVisible(r.EMail_en);
    if (!r.Dateiname_s.isEmpty()) {
        Memo->hide();
        RichEdit->show();
        RichEdit->setAcceptRichText(true);
        QFile f;
        if (qdbase::oeffneNurDatei(r.Dateiname_s, f) == qdbase::Lesen::Ok) {
            const QString inhalt = QString::fromUtf8(f.readAll());
            // The check looks at the text, not the file name, so a .txt file with HTML tags is
            // shown as formatted text.
            if (Qt::mightBeRichText(inhalt))
                RichEdit->setHtml(inhalt);
            else
                RichEdit->setPlainText(inhalt);
        }
    } else {
        RichEdit->hide();
        Memo->show();
        // The lines go in first and a non-empty text replaces them, so text_s wins when both are
        // given.
        if (r.lines)
            Memo->setPlainText(r.lines->join(QLatin1Char('\n')));
        if (!r.text_s.isEmpty())
            Memo->setPlainText(r.text_s);
    }
    if (!r.caption_s.isEmpty())
        setWindowTitle(r.caption_s);
    if (!r.hinweistext.isEmpty()) {
        lHinweis->setText(r.hinweistext);
        lHinweis->show();
    }
}

// isHidden asks for the box's own hide flag, not whether it is on screen. Execute reads the
// content after the dialog has closed, when isVisible would be false for both boxes.
QStringList TToolsMemoForm::sichtbareZeilen() const
{
    return zeilenVon(RichEdit->isHidden() ? Memo->toPlainText() : RichEdit->toPlainText());
}

void TToolsMemoForm::DatenAusForm(TToolsMemoCtrlRec &r) const
{
    const QStringList z = sichtbareZeilen();
    r.lines = std::make_unique<QStringList>(z);
    r.text_s = RichEdit->isHidden() ? Memo->toPlainText() : RichEdit->toPlainText();
    r.Drucken_en = !btnDrucken->isHidden();
    r.Speichern_en = !btnSpeichern->isHidden();
    r.EMail_en = !btnEMail->isHidden();
    r.caption_s = windowTitle();
}

// Escape in the plain box cancels like Abbrechen, and true stops the key there; other keys and the
// events of other objects go on to the base class.
bool TToolsMemoForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == Memo && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        setModalResult(2);
        return true;
    }
    return TqvForm::eventFilter(o, e);
}

void TToolsMemoForm::btnDruckenClick()
{
    // The print dialog runs its own event loop, so the buttons are locked to keep a second print,
    // a save or closing by button from starting meanwhile.
    const QList<TqvBitBtn *> knoepfe{btnDrucken, btnSpeichern, btnEMail, btnOK, btnAbbrechen};
    for (TqvBitBtn *b : knoepfe)
        b->setEnabled(false);
    // The path also serves as the job title. With the rich box shown it is only that, and no file
    // is written.
    const QString job = QDir(temp()).filePath(QStringLiteral("MEMO.TMP"));
    // Drucke takes a QTextEdit, so the plain text is copied into the rich box at 10 points in the
    // memo's font family. The box stays hidden, so the plain box still counts as the content.
    if (RichEdit->isHidden()) {
        qdtools::schreibeZeilen(job, zeilenVon(Memo->toPlainText()));
        QFont f(Memo->font().family(), 10);
        RichEdit->setFont(f);
        RichEdit->setPlainText(Memo->toPlainText());
    }
    m_ctrl.Drucke(RichEdit, job);
    for (TqvBitBtn *b : knoepfe)
        b->setEnabled(true);
}

void TToolsMemoForm::zeigePopup(const QPoint &pos)
{
    QMenu m(this);
    m.addAction(Sprachtext(QStringLiteral("zurück")));
    m.addSeparator();
    // With nothing selected, copy and cut take the whole text: cut then empties the box, and undo
    // brings it back.
    auto ganzWennLeer = [this] {
        if (!RichEdit->textCursor().hasSelection())
            RichEdit->selectAll();
    };
    m.addAction(Sprachtext(QStringLiteral("Kopieren")), this, [this, ganzWennLeer] {
        ganzWennLeer();
        RichEdit->copy();
    });
    m.addAction(Sprachtext(QStringLiteral("Ausschneiden")), this, [this, ganzWennLeer] {
        ganzWennLeer();
        RichEdit->cut();
    });
    m.addAction(Sprachtext(QStringLiteral("Einfügen")), RichEdit, &QTextEdit::paste);
    m.addAction(Sprachtext(QStringLiteral("Rückgängig")), RichEdit, &QTextEdit::undo);
    // exec blocks until the menu closes, so the menu can live on the stack; the click position is
    // relative to the box and has to be mapped to the screen.
    m.exec(RichEdit->mapToGlobal(pos));
}
