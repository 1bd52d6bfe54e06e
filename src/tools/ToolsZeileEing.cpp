/*
 * Asks for one line of text in a small modal dialog and returns it in text when OK ends it.
 * Execute turns the controller's fields into rec, the form shows that record, and its buttons end
 * the dialog or call back to open the address file. If an auswahlkennung is set, the field also
 * offers earlier entries: they are loaded from a file when the form is filled and saved again
 * after OK.
 */
#include "tools/ToolsZeileEing.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "tools/ToolsIntern.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TToolsZeileEingFkt &oToolsZeileEingFkt()
{
    static TToolsZeileEingFkt f;
    return f;
}

bool TToolsZeileEingFkt::SendeEMail(const QString &Adresse)
{
    return qdbase::Go2Internet(Adresse);
}

// --- Controller

TToolsZeileEingCtrl::TToolsZeileEingCtrl() = default;
TToolsZeileEingCtrl::~TToolsZeileEingCtrl() = default;

// Empty or zero arguments switch features off: no aSchalterEMailDatei hides the file button,
// amaxZeichen of 0 sets no limit, and no aAuswahlKennung means no list of earlier entries.
void TToolsZeileEingCtrl::Init(QWidget *owner, const QString &acaption,
                               const QString &aaufforderung, const QString &atext,
                               const QString &aSchalterEMailDatei, int32_t amaxZeichen,
                               const QString &aAuswahlKennung)
{
    aowner = owner;
    caption = acaption;
    aufforderung = aaufforderung;
    text = atext;
    SchalterEMailDatei = aSchalterEMailDatei;
    maxzeichen = amaxZeichen;
    auswahlkennung = aAuswahlKennung;
}

QString TToolsZeileEingCtrl::auswahlDatei(const QString &kennung)
{
    // The list name is a plain file name; folder parts are not followed.
    QString name = kennung;
    // Loading and saving both build the path here, so they meet in the same file: "a/b" becomes
    // a_b.txt in the data folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString dir = oSetups ? oSetups->DirDaten() : QString();
    return QDir(dir).filePath(name + QStringLiteral(".txt"));
}

bool TToolsZeileEingCtrl::Execute()
{
    auto form = std::make_unique<TToolsZeileEingForm>(*this, aowner);
    TToolsZeileEingCtrlRec &r = rec;
    // rec outlives the dialog, so it is reset first; otherwise values of an earlier run would
    // remain.
    r = TToolsZeileEingCtrlRec();
    r.caption_s = caption.isEmpty() ? QStringLiteral("OVADEX") : caption;
    if (aufforderung.isEmpty())
        aufforderung = Sprachtext(QStringLiteral("Eingabe Text:"));
    r.lcaption_s = aufforderung;
    r.ezeile_s = text;
    r.mitschalteremail_b = !SchalterEMailDatei.isEmpty();
    r.maxzeichen_i = maxzeichen;
    r.auswahlkennung_s = auswahlkennung;
    // Takes what follows the translated marker in the prompt: "EMail-Adresse für XY" matches at 0,
    // the marker is 17 long, and the trimmed rest is XY. Without the marker CallFuerEMail_s stays
    // at its default.
    const QString marke = Sprachtext(QStringLiteral("EMail-Adresse für"));
    const int p = aufforderung.indexOf(marke);
    if (p >= 0)
        r.CallFuerEMail_s = aufforderung.mid(p + marke.size()).trimmed();

    form->DatenInForm(r);
    const int32_t mr = form->ShowTransparentModal(nullptr);
    if (mr == 1) {
        form->DatenAusForm(r);
        if (!r.auswahlkennung_s.isEmpty()) {
            // The new entry joins the list before the list is saved, or the file would miss it. A
            // cancel touches neither file nor text.
            form->eZeile->AddAuswahl(r.ezeile_s);
            form->eZeile->SaveAuswahl(auswahlDatei(r.auswahlkennung_s));
        }
        text = r.ezeile_s;
    }
    return mr == 1;
}

void TToolsZeileEingCtrl::EMailDatei()
{
    if (!oToolsZeileEingFkt().SendeEMail(SchalterEMailDatei))
        oMessages().qvHinweis(Sprachtext(QStringLiteral("QSL-EMail")),
                              Sprachtext(QStringLiteral("Adressdatei")),
                              Sprachtext(QStringLiteral("Die Datei „%1“ konnte nicht geöffnet "
                                                        "werden. Öffnen Sie sie mit einem "
                                                        "Texteditor."))
                                  .arg(QDir::toNativeSeparators(SchalterEMailDatei)),
                              false);
}

void TToolsZeileEingCtrl::AddKeyerCh(QChar c)
{
    keyers += c;
}

// --- Form

TToolsZeileEingForm::TToolsZeileEingForm(TToolsZeileEingCtrl &ctrl, QWidget *owner)
    : TqvForm(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctrl(ctrl)
{
    setObjectName(QStringLiteral("ToolsZeileEingForm"));
    auto *lay = new QVBoxLayout(this);
    lcaption = new QLabel(this);
    lcaption->setObjectName(QStringLiteral("lcaption"));
    lay->addWidget(lcaption);
    eZeile = new TqvEdit(this);
    eZeile->setObjectName(QStringLiteral("eZeile"));
    eZeile->setMinimumWidth(360);
    lcaption->setBuddy(eZeile);
    lay->addWidget(eZeile);
    lUntereingabe = new QLabel(this);
    lUntereingabe->setObjectName(QStringLiteral("lUntereingabe"));
    lay->addWidget(lUntereingabe);

    auto *bar = new QHBoxLayout;
    btnEMailDatei = new TqvBitBtn(this);
    btnEMailDatei->setObjectName(QStringLiteral("btnEMailDatei"));
    btnEMailDatei->setText(Sprachtext(QStringLiteral("EMail-Adressdatei")));
    btnEMailDatei->hide();
    bar->addWidget(btnEMailDatei);
    bar->addStretch(1);
    qdtools::okAbbrechen(this, bar, btnOK, "btnOK", btnAbbrechen);
    lay->addLayout(bar);

    connect(btnEMailDatei, &QPushButton::clicked, this, [this] { m_ctrl.EMailDatei(); });
}

void TToolsZeileEingForm::DatenInForm(const TToolsZeileEingCtrlRec &r)
{
    setWindowTitle(r.caption_s);
    lcaption->setText(r.lcaption_s);
    btnEMailDatei->setVisible(r.mitschalteremail_b);
    // While SendeZeichenKeyer is set, the key hint takes the place of the record's own lower
    // label.
    lUntereingabe->setText(
        m_ctrl.SendeZeichenKeyer
            ? Sprachtext(QStringLiteral("Betriebszeichen: - = Bindestrich | + = Ende"))
            : r.lUntereingabe_s);
    if (r.maxzeichen_i > 0)
        eZeile->setMaxLength(r.maxzeichen_i);
    eZeile->SetValue(r.ezeile_s);
    if (!r.auswahlkennung_s.isEmpty()) {
        eZeile->LeerErlaubt = true;
        eZeile->LoadAuswahl(TToolsZeileEingCtrl::auswahlDatei(r.auswahlkennung_s), 8, false);
        eZeile->AddAuswahl(QString());
        // Set again after the list is loaded and the empty entry added, so the field ends up with
        // the preset text whatever those calls did to it.
        eZeile->SetValue(r.ezeile_s);
    }
}

// Overwrites three fields only; auswahlkennung_s keeps the value Execute put in, which the save
// step after it relies on.
void TToolsZeileEingForm::DatenAusForm(TToolsZeileEingCtrlRec &r) const
{
    r.ezeile_s = eZeile->text();
    r.caption_s = windowTitle();
    r.lcaption_s = lcaption->text();
}
