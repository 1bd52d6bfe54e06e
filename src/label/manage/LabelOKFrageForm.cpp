/*
 * Asks the user to confirm the current label before it is edited. The constructor builds captions,
 * three detail rows, a preview and two buttons, but leaves the details empty. DatenInForm then
 * copies one list record into the fields, turns its format key into readable text and hands the
 * same values to the preview. ZeigeLabelOKFrage joins the steps in the order they need: build,
 * fill, run modally. The answer travels back as the modal result of the button, and mrOk alone
 * means that this label is to be edited.
 */
#include "label/manage/LabelOKFrageForm.h"

#include "label/manage/LabelFormTeile.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelDialoge.h"
#include "label/manage/LabelListeVorschau.h"
#include "projects/FelderLabelFenster.h"
#include "ui/Layout.h"
#include "ui/PfadLabel.h"
#include "ui/TextLabel.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A bar in a button caption breaks the line.
QString okFrageZeilen(const char16_t *text)
{
    // "Dieses Label|bearbeiten." becomes two lines; the size loop in the constructor splits the
    // caption at the same line break.
    return QString::fromUtf16(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

} // namespace

TLabelOKFrageForm::TLabelOKFrageForm(QWidget *aowner, TLabelListeCtrl *Ctrl_)
    : TqvForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Ctrl(Ctrl_)
{
    setObjectName(QStringLiteral("LabelOKFrageForm"));
    setWindowTitle(QStringLiteral("Label"));
    setProperty("HelpContext", kHilfeKontext);
    // This local lives until the constructor returns, so it spans the creation of both buttons
    // below.
    TqvBitBtn::FormLaden laden;

    auto *haupt = new QVBoxLayout(this);
    auto *kopf = new QWidget(this);
    kopf->setObjectName(QStringLiteral("panelCaptions"));
    auto *kl = new QVBoxLayout(kopf);
    kl->setContentsMargins(10, 6, 10, 6);
    qdlabel::baueUeberschriften(kl, QStringLiteral("Label"), QStringLiteral("Label bearbeiten"));
    haupt->addWidget(kopf);

    auto *angaben = new QGridLayout;
    // Adds one row, caption in column 0 and value in column 1, and returns the value label so that
    // DatenInForm can fill it later. The parent is the form, which therefore deletes both labels.
    const auto zeile = [this, angaben](int r, const QString &caption, const char *name,
                                       bool pfad = false) {
        auto *c = new QLabel(caption, this);
        // A path is shortened in the middle, whole in the tool tip.
        QLabel *v = pfad ? new TqvPfadLabel(this) : new QLabel(this);
        v->setObjectName(QString::fromLatin1(name));
        angaben->addWidget(c, r, 0, Qt::AlignLeft | Qt::AlignTop);
        angaben->addWidget(v, r, 1);
        return v;
    };
    lName = zeile(0, QStringLiteral("Name:"), "lName");
    // Works on a copy of the label's own font, so family and size stay and just the weight
    // changes.
    QFont fb = lName->font();
    fb.setBold(true);
    lName->setFont(fb);
    lEtikette_ = zeile(1, QStringLiteral("Format:"), "lEtikette_");
    lDatei = zeile(2, QStringLiteral("Logbuch:"), "lDatei", true);
    angaben->setColumnStretch(1, 1);
    haupt->addLayout(angaben);

    auto *linie = new QFrame(this);
    linie->setObjectName(QStringLiteral("Bevel1"));
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(QStringLiteral("color: gray"));
    haupt->addWidget(linie);

    LabelUntergrund = new qdlabel::TLabelListeVorschau(this);
    LabelUntergrund->setMinimumSize(420, 270);
    // Stretch 1 gives the preview the spare height when the dialog is taller than its contents
    // need.
    haupt->addWidget(LabelUntergrund, 1);

    auto *hinweis = new QLabel(QStringLiteral("Im Maskeneditor kann man bei <Extras - Optionen> "
                                              "dieses Abfragefenster ausschalten."),
                               this);
    hinweis->setObjectName(QStringLiteral("lHinweis"));
    hinweis->setWordWrap(true);
    hinweis->setStyleSheet(QStringLiteral("color: gray"));
    haupt->addWidget(hinweis);

    auto *knoepfe = new QHBoxLayout;
    btnabbruchvx4 =
        qdlabel::bitKnopf(this, "btnabbruchvx4", TqvBitBtnKind::bkCancel,
                          okFrageZeilen(u"Anderes Label aus dem|linksseitigen Katalog auswählen"));
    // The modal results carry the answer: ZeigeLabelOKFrage compares with mrOk, so this button
    // makes it return false.
    btnabbruchvx4->setModalResult(mrCancel);
    btnabbruchvx4->setCancel(true);
    btnspeichern = qdlabel::bitKnopf(this, "btnspeichern", TqvBitBtnKind::bkOK,
                                     okFrageZeilen(u"Dieses Label|bearbeiten."));
    btnspeichern->setModalResult(mrOk);
    btnspeichern->setDefault(true);
    for (TqvBitBtn *b : {btnabbruchvx4, btnspeichern}) {
        // Two lines of caption beside the glyph.
        int breite = 0;
        // The button must fit its widest caption line. With lines of 120 and 150 pixels and a font
        // height of 15, the minimum is 206 wide (150 + 56) and 46 high (2 * 15 + 16).
        for (const QString &z : b->text().split(QLatin1Char('\n')))
            breite = std::max(breite, b->fontMetrics().horizontalAdvance(z));
        b->setMinimumSize(breite + 56, 2 * b->fontMetrics().height() + 16);
    }
    knoepfe->addWidget(btnabbruchvx4);
    knoepfe->addStretch(1);
    knoepfe->addWidget(btnspeichern);
    haupt->addLayout(knoepfe);
    // The dialog opens with the focus on its default answer: editing this label.
    setTabOrder(btnspeichern, btnabbruchvx4);
    btnspeichern->setFocus();

    // Scaling and the stored layout come before resize, because the size hint read there depends
    // on the finished fonts and contents.
    Scaled = oWinskal().Skal10(this, false);
    oLayout().FormLayout(this, false);
    // 560 by 520 is the lower limit: a hint of 480 by 600 gives 560 by 600.
    resize(std::max(sizeHint().width(), 560), std::max(sizeHint().height(), 520));
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Needs the widgets from the constructor. A record with a label format is described by that; one
// whose label format is empty or blank is described by its card format.
void TLabelOKFrageForm::DatenInForm(const TLabelListeRec &R)
{
    Etikette = R.letikette_text_;
    Karte = R.lKarte_text_;
    EMailtyp = R.emailtyp_b;
    lName->setText(R.eName_text);
    QString format;
    if (!R.letikette_text_.trimmed().isEmpty()) {
        lEtikette_->setToolTip(R.letikette_text_);
        // Without oLabelFkt the raw key is shown instead of its translation. The tool tip holds
        // the raw key in both cases.
        format = oLabelFkt ? oLabelFkt->UebersetzeEtiketten(R.letikette_text_) : R.letikette_text_;
    } else {
        lEtikette_->setToolTip(R.lKarte_text_);
        format = oLabelFkt ? oLabelFkt->UebersetzeKarten(R.lKarte_text_) : R.lKarte_text_;
    }
    // An email type replaces the format text worked out above, but the tool tip keeps the key.
    // Other values leave the text as it is.
    switch (R.emailtyp_b) {
    case kEMailNurText:
        format = QStringLiteral("Email (nur Text)");
        break;
    case kEMailRueckseite:
        format = QStringLiteral("Email (nur Rückseite)");
        break;
    case kEMailZweiBilder:
        format = QStringLiteral("Email (zwei Bilder [Vorder-/Rückseite])");
        break;
    default:
        break;
    }
    // The key's padding inside stays, blanks at its end go.
    while (format.endsWith(QLatin1Char(' ')))
        format.chop(1);
    // Trailing blanks are gone by now, so one blank separates the parts: "Karte  " with the size
    // "90x140" gives "Karte 90x140".
    lEtikette_->setText(format + QLatin1Char(' ') + R.lFormatGroesse_text);
    // an own data file by its name alone (the program field holds it)
    lDatei->setText(R.Dateityp_b == qdprojects::kDateiTypEigeneDaten
                        ? R.llogbuch_text.trimmed()
                        : R.llogbuch_text + QStringLiteral("  ") + R.lDatei_text);
    // The preview gets the untranslated keys, not the text shown above. Without a controller it
    // receives a null database label.
    LabelUntergrund->LabelFormatChange(Ctrl ? Ctrl->dbLabel() : nullptr, Etikette, Karte, EMailtyp,
                                       true, true);
}

bool qdlabel::ZeigeLabelOKFrage(TLabelListeCtrl &ctrl)
{
    // The form lives on the stack without a parent and is gone on return. Any modal result other
    // than mrOk counts as a no.
    TLabelOKFrageForm form(nullptr, &ctrl);
    form.DatenInForm(ctrl.R);
    return form.ShowTransparentModal(nullptr) == mrOk;
}
