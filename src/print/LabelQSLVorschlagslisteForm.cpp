/*
 * Builds and runs the window that lists further QSOs of a call with a tick each. The constructor
 * creates the widgets at fixed positions and InitMitDaten sets the wording for printing or for
 * mere marking. DatenInForm fills the window from the record, and DatenAusForm writes the ticked
 * lines and the character back into it. The list, the two links and the character field are
 * members of the base class TQSOHakenForm, whose helpers do the tick handling. Callers reach the
 * window through the seam QSLVorschlagsFenster.
 */
#include "print/LabelQSLVorschlagslisteForm.h"

#include "print/LabelQSLVorschlagsliste.h"
#include "print/PrintIntern.h"
#include "ui/qvBitBtn.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace {

constexpr int32_t kVorschlagHilfeKontext = 310090003;

using VorschlagLink = qdprint::intern::KlickLabel;

} // namespace

TLabelQSLVorschlagslisteForm::TLabelQSLVorschlagslisteForm(QWidget *aowner, bool druck)
    : TQSOHakenForm(aowner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("LabelQSLVorschlagslisteForm"));
    setWindowTitle(QStringLiteral("Ergebnis des Drucks"));
    setProperty("HelpContext", kVorschlagHilfeKontext);
    resize(560, 500);

    auto *kopf = new QLabel(QStringLiteral("Vorschläge für QSL-Versand"), this);
    kopf->setObjectName(QStringLiteral("lKopf"));
    kopf->setGeometry(8, 8, 540, 18);
    lErklaerung = new QLabel(this);
    lErklaerung->setObjectName(QStringLiteral("lErklaerung"));
    lErklaerung->setWordWrap(true);
    lErklaerung->setGeometry(8, 28, 540, 48);
    // Not declared in this class but inherited, like esetzen and the two links; they have to exist
    // before DatenInForm shows lines.
    liste = new QListWidget(this);
    liste->setObjectName(QStringLiteral("liste"));
    liste->setGeometry(8, 84, 536, 270);
    lalleauswaehlen = new VorschlagLink(QStringLiteral("alle auswählen"), this,
                                        [this] { lalleauswaehlenClick(); });
    lalleauswaehlen->setObjectName(QStringLiteral("lalleauswaehlen"));
    lalleauswaehlen->setGeometry(8, 362, 120, 18);
    lalleabwaehlen =
        new VorschlagLink(QStringLiteral("alle abwählen"), this, [this] { lalleabwaehlenClick(); });
    lalleabwaehlen->setObjectName(QStringLiteral("lalleabwaehlen"));
    lalleabwaehlen->setGeometry(136, 362, 120, 18);

    // Everything about the character sits on this panel, so hiding it in InitMitDaten hides the
    // heading, labels and field together.
    PanelSetzen = new QWidget(this);
    PanelSetzen->setObjectName(QStringLiteral("PanelSetzen"));
    PanelSetzen->setGeometry(8, 388, 540, 50);
    auto *kopf2 = new QLabel(QStringLiteral("QSL versenden"), PanelSetzen);
    kopf2->setGeometry(0, 0, 200, 18);
    Label1 = new QLabel(QStringLiteral("QSL sent für markierte QSOs setzen auf "), PanelSetzen);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 24, 260, 18);
    esetzen = new QLineEdit(PanelSetzen);
    esetzen->setObjectName(QStringLiteral("esetzen"));
    esetzen->setMaxLength(1);
    esetzen->setText(QStringLiteral("J"));
    esetzen->setGeometry(262, 22, 30, 22);
    // textEdited fires only for input by the user, so the setText in the handler does not trigger
    // it again.
    connect(esetzen, &QLineEdit::textEdited, this,
            [this](const QString &t) { esetzen->setText(t.toUpper()); });
    Label2 = new QLabel(QStringLiteral("?"), PanelSetzen);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(296, 24, 12, 18);

    const Knoepfe k = baueKnoepfe("btnHilfe", "btnOK", "btnAbbruch",
                                  QStringLiteral("&Abbrechen und |nichts vormerken"));
    btnHilfe = k.hilfe;
    btnOK = k.ok;
    btnAbbruch = k.abbruch;
    btnHilfe->setGeometry(8, 452, 90, 40);
    btnOK->setGeometry(230, 452, 90, 40);
    btnAbbruch->setGeometry(326, 452, 226, 40);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    // Has to come last, because it uses lErklaerung and PanelSetzen, which are null until created
    // above.
    InitMitDaten(druck);
}

void TLabelQSLVorschlagslisteForm::InitMitDaten(bool druck)
{
    QSLDruck = druck;
    lErklaerung->setText(
        QSLDruck ? QStringLiteral("Das Programm hat weitere QSOs mit diesem Rufzeichen "
                                  "festgestellt, die bisher nicht als QSL gedruckt wurden. Durch "
                                  "Setzen eines Hakens werden diese jetzt ebenfalls für den Druck "
                                  "ausgewählt.")
                 : QStringLiteral("Das Programm hat weitere QSOs mit diesem Rufzeichen "
                                  "festgestellt, die bisher keinen Vermerk für den QSL-Versand "
                                  "haben. Durch Setzen eines Hakens werden diese ebenfalls für "
                                  "den QSL-Versand vorgemerkt."));
    // When the QSOs are chosen for printing the user cannot change the character; the one from the
    // record is used.
    PanelSetzen->setVisible(!QSLDruck);
}

void TLabelQSLVorschlagslisteForm::DatenInForm(const TLabelQSLVorschlagslisteCtrlRec &R)
{
    esetzen->setText(esetzenText(R.esetzen_c));
    // These widgets appear only if the panel is visible too. With nichtvx set and QSLDruck off,
    // the panel's heading still shows.
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, esetzen})
        w->setVisible(!R.nichtvx);
    zeigeZeilen(R.liste_ts_vorschlag);
}

void TLabelQSLVorschlagslisteForm::DatenAusForm(TLabelQSLVorschlagslisteCtrlRec &R) const
{
    // The field is read even while hidden, so DatenInForm must have run before; otherwise it would
    // still hold the J from the constructor.
    esetzenAus(R.esetzen_c);
    R.liste_ts_ergebnis = angehakteZeilen();
}

void TLabelQSLVorschlagslisteForm::btnOKClick()
{
    // Without ticks the user is asked first, and mrOk is set only when ohneHakenWeiter answers
    // true.
    if (ohneHakenWeiter(QStringLiteral("QSL-Vorschlag"),
                        QStringLiteral("Es wurden keine QSOs angehakt für den QSL-Vermerk. "
                                       "Wollen Sie das nachholen?")))
        setModalResult(mrOk);
}

namespace qdprint {

namespace {

bool vorschlagsFenster(TLabelQSLVorschlagslisteCtrlRec &R, bool QSLDruck)
{
    // A new form is built for each call, so on a repeated showing the ticks and the character
    // survive only through R.
    auto form = std::make_unique<TLabelQSLVorschlagslisteForm>(nullptr, QSLDruck);
    return TQSOHakenForm::fuehreAus(*form, R);
}

} // namespace

qdbase::Seam<bool(TLabelQSLVorschlagslisteCtrlRec &, bool)> &QSLVorschlagsFenster()
{
    // Created on the first call with the real window as its default; returned by reference, so a
    // replacement set by one caller holds for later ones.
    static qdbase::Seam<bool(TLabelQSLVorschlagslisteCtrlRec &, bool)> seam(vorschlagsFenster);
    return seam;
}

} // namespace qdprint
