/*
 * Builds the message dialogs on one frame: a picture, a heading and a message label above a row of
 * buttons. A form's constructor hands its texts, sizes and size rule to MessageDialogForm, then
 * creates its buttons, applies the layout and places the buttons, in that order. DatenInForm later
 * fills in a record; its call to setzeMeldung measures the text and lets schritt2bis5 fix the size
 * and centre the form. ordneKnoepfe runs again after sizing and when the row resizes, so overrides
 * must bear repeated calls. StandardConfirmForm stands apart and leaves its placing to Qt layouts.
 */
#include "ui/MeldungsFormen.h"

#include "base/EingabenMerker.h"

#include "base/BaseHooks.h"
#include "platform/codepage.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPanel.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr enumFontFaktor fU = eFontFaktorUndef;
constexpr enumFontFaktor fW = eFontFaktorWidth;
constexpr enumFontFaktor fH = eFontFaktorHeight;

// CR LF has to go first: "a\r\nb" becomes "a\nb", whereas replacing the lone CR first would turn
// the pair into two line breaks and show an empty line.
QString anzeigeText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void macheLesbar(QLabel *l)
{
    // The screen-reader twins: heading and message take the keyboard focus.
    l->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    // Must follow setTextInteractionFlags, which sets a focus policy of its own that leaves the
    // label out of the Tab chain.
    l->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

// ---------------------------------------------------------------- common layout

MessageDialogForm::GroessenRegel MessageDialogForm::regelNormal()
{
    // Read in member order: margin 20, minimum width 320, the heading counts, wrap above a form
    // width of 600, wrapped label width 580, 15 per line and 40 extra height.
    return {{20, fU}, {320, fW}, true, {600, fU}, {580, fU}, {15, fH}, {40, fU}};
}

MessageDialogForm::GroessenRegel MessageDialogForm::regelFehlerInfo()
{
    return {{20, fW}, {320, fW}, true, {600, fW}, {580, fW}, {15, fH}, {20, fH}};
}

MessageDialogForm::GroessenRegel MessageDialogForm::regelBlindeFrageHinweis()
{
    // The false keeps the heading out of the wrap decision, so a long heading alone never makes
    // the twin wrap its message.
    return {{20, fU}, {320, fU}, false, {600, fU}, {580, fU}, {15, fU}, {40, fU}};
}

MessageDialogForm::GroessenRegel MessageDialogForm::regelBlindeFehler()
{
    return {{20, fW}, {320, fW}, false, {600, fW}, {580, fW}, {15, fH}, {20, fH}};
}

MessageDialogForm::GroessenRegel MessageDialogForm::regelBlindeAchtung()
{
    return {{20, fW}, {320, fW}, false, {600, fW}, {580, fW}, {15, fH}, {40, fH}};
}

// A break at the very end counts too: "a\r\nb\rc\n" gives 3.
int32_t MessageDialogForm::zeilenumbrueche(const QString &text)
{
    int32_t n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            ++n;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            ++n;
        }
    }
    return n;
}

MessageDialogForm::MessageDialogForm(const Entwurf &e)
    : TqvForm(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                           (e.immerOben ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      m_blinde(e.blinde), m_regel(e.regel), m_symbol(e.symbol)
{
    // A message's Escape is its answer.
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setWindowTitle(e.caption);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    Scaled = oWinskal().Skal10(this, false);

    Panel1 = new TqvPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFarbe(palette().color(QPalette::Button));
    Panel1->setGeometry(0, 0, u(446), u(200));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QSize sg(u(e.symbolGroesse.width()), u(e.symbolGroesse.height()));
    Image1->setGeometry(QRect(QPoint(u(24), u(16)), sg));
    Image1->setPixmap(meldungsSymbol(e.symbol, sg));

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont fett = f;
    fett.setPixelSize(13);
    fett.setBold(true);
    Label1->setFont(fett);
    Label1->move(u(128), u(16));
    Label1->setText(e.ueberschrift);
    Label1->adjustSize();

    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->move(u(128), u(48));

    if (m_blinde) {
        macheLesbar(Label1);
        macheLesbar(Label2);
        setTabOrder(Label1, Label2);
    }

    Panel2 = new TqvPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, Panel1->height() - u(66), Panel1->width(), u(66));
    Bevel1 = new TqvBevelLinie(Panel2);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    // Connected after Bevel1 exists, because ordneKnoepfe uses it. The call is virtual and reaches
    // the derived form's override once that form's constructor is running.
    connect(Panel2, &TqvPanel::resized, this, [this] { ordneKnoepfe(); });

    const QSize client(u(e.client.width()), u(e.client.height()));
    resize(client);
}

// New buttons get x 0, since ordneKnoepfe sets the horizontal place later and keeps y. In a twin
// the button is chained behind the one created before it, or behind the message when it is the
// first, so the order of creation is the Tab order.
TqvBitBtn *MessageDialogForm::neuerKnopf(const QString &name, TqvBitBtnKind kind, int32_t breite)
{
    auto *b = new TqvBitBtn(Panel2);
    b->setObjectName(name);
    b->setQvKind(kind);
    b->setGeometry(0, u(25), u(breite), u(35));
    if (m_blinde) {
        QWidget *letztes = Label2;
        for (auto *k : Panel2->findChildren<TqvBitBtn *>())
            if (k != b)
                letztes = k;
        setTabOrder(letztes, b);
    }
    return b;
}

// Call this once the buttons exist: the layout works on the whole form, and if it resizes Panel2,
// ordneKnoepfe dereferences them.
void MessageDialogForm::wendeLayoutAn(bool normaleForm)
{
    if (qdui::VX7Erlaubt && normaleForm)
        oLayoutBasis().FormLayout(this, true);
    else
        oLayoutBasis().FormVx4(this, true, true, true, nullptr);
    // The layout may have scaled the symbol's slot.
    Image1->setPixmap(meldungsSymbol(m_symbol, Image1->size()));
}

// The label is fitted at once because schritt2bis5 reads its width, so a new heading has to be set
// before setzeMeldung if it is to affect the size.
void MessageDialogForm::setzeUeberschrift(const QString &s)
{
    Label1->setText(s);
    Label1->adjustSize();
    if (m_blinde)
        Label1->setAccessibleName(s);
}

void MessageDialogForm::setzeMeldung(const QString &text)
{
    m_meldung = text;
    Label1->adjustSize(); // the layout font may have changed since the design
    // Without word wrap, adjustSize below yields the width of the longest line, which the rule
    // compares with its limit; wrapping left on by an earlier message would yield a narrower one.
    if (!m_blinde)
        Label2->setWordWrap(false);
    Label2->setText(anzeigeText(text));
    if (m_blinde)
        Label2->setAccessibleName(anzeigeText(text));
    Label2->adjustSize();
    // The twins do not count the heading for wrapping, but keep it whole.
    schritt2bis5(m_regel.ueberschriftZaehlt, m_blinde);
}

void MessageDialogForm::groesseErneut()
{
    schritt2bis5(false, true);
}

void MessageDialogForm::setzeMeldungsHoehe(int32_t h)
{
    Label2->resize(Label2->width(), h);
}

// The width grows from the text to the minimum and, if asked, to the heading. Beyond the limit the
// message is wrapped and the width starts again from the wrapped label. Heading, row minimum and
// buttons may then still widen the form.
void MessageDialogForm::schritt2bis5(bool mitUeberschrift, bool ueberschriftSichern)
{
    const int32_t rand = s(m_regel.rand);
    int32_t breite = Label2->width() + Label2->x() + rand;
    breite = std::max(breite, s(m_regel.mindestbreite));
    // Counted before the limit is tested, a long heading can switch on wrapping; the later check
    // for ueberschriftSichern only widens the form.
    if (mitUeberschrift)
        breite = std::max(breite, Label1->width() + Label1->x() + u(20));
    // Unscaled, with the label at x 128 and a margin of 20, a message 452 wide gives exactly 600
    // and stays unwrapped; at 453 it is wrapped to 580 and the form becomes 728 wide.
    if (breite > s(m_regel.schwelle)) {
        const int32_t zeile = s(m_regel.zeilenhoehe);
        const int32_t umbruch = s(m_regel.umbruchbreite);
        Label2->setWordWrap(true);
        // The estimate errs on the high side: a text 1300 wide at 580 gives 1300 / 580 + 1 = 3
        // lines, or 45; one line break adds 15, and the normal rule's extra 40 makes 100.
        int32_t h = zeile * (Label2->width() / umbruch + 1);
        h += zeile * zeilenumbrueche(m_meldung);
        h += s(m_regel.zusatzhoehe);
        // The rule's estimate never cuts off text that needs more lines.
        h = std::max(h, Label2->heightForWidth(umbruch));
        Label2->resize(umbruch, h);
        breite = Label2->width() + Label2->x() + rand;
    }
    if (ueberschriftSichern)
        breite = std::max(breite, Label1->width() + Label1->x() + u(20));
    breite = std::max(breite, zeilenMindestbreite());
    // Room for the buttons side by side.
    int32_t knoepfe = u(16);
    // isHidden is asked rather than isVisible, because no child is visible before the form is
    // shown. Unscaled, yes and no at 81 each need 16 + 92 + 92 + 5 = 205; a third button of 105
    // brings it to 321, just over the minimum of 320.
    for (TqvBitBtn *b : Panel2->findChildren<TqvBitBtn *>())
        if (!b->isHidden())
            knoepfe += b->width() + u(11);
    breite = std::max(breite, knoepfe + u(5));

    const int32_t p2 = Panel2->height();
    const int32_t hoehe =
        std::max(p2 + Label2->y() + Label2->height(), p2 + Image1->y() + Image1->height());
    Panel1->setGeometry(0, 0, breite, hoehe);
    Panel2->setGeometry(0, hoehe - p2, breite, p2);
    setFixedSize(breite, hoehe);
    // Called directly, since Panel2 may keep its size while a button has been shown, hidden or
    // changed.
    ordneKnoepfe();
    if (const QScreen *sc = screen())
        move(sc->availableGeometry().center() - QPoint(breite / 2, hoehe / 2));
}

// The base places only the line and a single button; a form with several buttons leaves
// m_einzelKnopf null and places them in its override after calling this.
void MessageDialogForm::ordneKnoepfe()
{
    Bevel1->setGeometry(0, u(20), Panel2->width(), 2);
    if (m_einzelKnopf)
        zentriere(m_einzelKnopf);
}

void MessageDialogForm::zentriere(TqvBitBtn *b)
{
    b->move(Panel2->width() / 2 - b->width() / 2, b->y());
}

void MessageDialogForm::setzeStartFokus(QWidget *knopf)
{
    if (m_blinde)
        Label1->setFocus();
    else
        knopf->setFocus();
}

// ---------------------------------------------------------------- question

TJaNeinFrageFormBase::TJaNeinFrageFormBase(bool blinde)
    : MessageDialogForm({QStringLiteral("Abfrage"), QStringLiteral("Abfrage:"),
                         MeldungsSymbol::Frage, QSize(64, 64), QSize(440, 189), true, blinde,
                         blinde ? regelBlindeFrageHinweis() : regelNormal()})
{
    BitBtnJa = neuerKnopf(QStringLiteral("BitBtnJa"), TqvBitBtnKind::bkYes, 81);
    BitBtnNein = neuerKnopf(QStringLiteral("BitBtnNein"), TqvBitBtnKind::bkNo, 81);
    BitBtnAbbrechen =
        neuerKnopf(QStringLiteral("BitBtnAbbrechen"), TqvBitBtnKind::bkCancel, 105);
    BitBtnAbbrechen->hide();
    wendeLayoutAn(!m_blinde);
    ordneKnoepfe();
}

void TJaNeinFrageFormBase::DatenInForm(const TJaNeinFrageWinRec &rec)
{
    if (!m_blinde) {
        setWindowTitle(rec.caption_text.isEmpty() ? QStringLiteral("Abfrage") : rec.caption_text);
        setzeUeberschrift(rec.ueberschrift_text.isEmpty() ? QStringLiteral("Abfrage:")
                                                          : rec.ueberschrift_text);
    } else {
        if (!rec.caption_text.isEmpty())
            setWindowTitle(rec.caption_text);
        if (!rec.ueberschrift_text.isEmpty())
            setzeUeberschrift(rec.ueberschrift_text);
    }
    setzeMeldung(rec.frage_text);
    BitBtnAbbrechen->setVisible(rec.mitAbbrechen);
    BitBtnAbbrechen->setCancel(rec.mitAbbrechen);
    BitBtnNein->setCancel(!rec.mitAbbrechen);
    ordneKnoepfe();
    BitBtnJa->setDefault(rec.vorgabe);
    BitBtnNein->setDefault(!rec.vorgabe);
    // When no is the default, the focus goes to that button in the twin as well; the start on the
    // heading is kept for yes.
    if (!rec.vorgabe)
        BitBtnNein->setFocus();
    else
        setzeStartFokus(BitBtnJa);
}

void TJaNeinFrageFormBase::ordneKnoepfe()
{
    MessageDialogForm::ordneKnoepfe();
    const int32_t mitte = Panel2->width() / 2;
    if (BitBtnAbbrechen && !BitBtnAbbrechen->isHidden()) {
        // Three buttons, centred as a group.
        const int32_t abstand = u(11);
        // In a row 440 wide the unscaled group is 81 + 81 + 105 + 22 = 289, so x is 75, the second
        // button starts at 167 and the third at 259. The lower bound of 0 keeps the first button
        // inside a row that is too narrow.
        const int32_t gesamt =
            BitBtnJa->width() + BitBtnNein->width() + BitBtnAbbrechen->width() + 2 * abstand;
        const int32_t x = std::max(0, (Panel2->width() - gesamt) / 2);
        BitBtnJa->move(x, BitBtnJa->y());
        BitBtnNein->move(x + BitBtnJa->width() + abstand, BitBtnNein->y());
        BitBtnAbbrechen->move(BitBtnNein->x() + BitBtnNein->width() + abstand,
                              BitBtnAbbrechen->y());
        return;
    }
    BitBtnJa->move(mitte - BitBtnJa->width() - u(5), BitBtnJa->y());
    BitBtnNein->move(mitte + u(6), BitBtnNein->y());
}

TJaNeinFrageForm::TJaNeinFrageForm() : TJaNeinFrageFormBase(false)
{
    setObjectName(QStringLiteral("JaNeinFrageForm"));
}

void TJaNeinFrageForm::FormShow()
{
    // DatenInForm sizes the form before it shows or hides the third button; this pass measures the
    // row with the final buttons.
    groesseErneut();
    UnterdrueckeFlackern(false);
}

void TJaNeinFrageForm::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        setModalResult(BitBtnAbbrechen->isHidden() ? 7 : 2);
    else
        e->ignore();
}

TJaNeinFrageFormBlinde::TJaNeinFrageFormBlinde() : TJaNeinFrageFormBase(true)
{
    setObjectName(QStringLiteral("JaNeinFrageFormBlinde"));
}

// ---------------------------------------------------------------- notice

THinweisFormBase::THinweisFormBase(bool blinde, bool immerOben, bool mitEscape)
    : MessageDialogForm({QStringLiteral("Hinweis"), QStringLiteral("Hinweis:"),
                         MeldungsSymbol::Hinweis, QSize(64, 64), QSize(446, 198), immerOben, blinde,
                         blinde ? regelBlindeFrageHinweis() : regelNormal()}),
      m_mitEscape(mitEscape)
{
    ccheck = new QCheckBox(QStringLiteral("Meldung nicht mehr anzeigen"), Panel2);
    ccheck->setObjectName(QStringLiteral("ccheck"));
    ccheck->setGeometry(u(16), u(40), u(185), u(17));
    ccheck->hide();
    BitBtnSchliessen = neuerKnopf(QStringLiteral("BitBtnSchliessen"), TqvBitBtnKind::bkClose, 105);
    m_einzelKnopf = BitBtnSchliessen;
    // Has to come after neuerKnopf, which chained the button straight behind the message; this
    // puts the check box between the two.
    if (m_blinde)
        setTabOrder(Label2, ccheck);
    wendeLayoutAn(!m_blinde && immerOben);
    // Measured after the layout, which may have changed the font, so that a longer caption is not
    // cut; 185 is the least width.
    ccheck->resize(std::max(u(185), ccheck->sizeHint().width()), u(17));
    ordneKnoepfe();
}

void THinweisFormBase::DatenInForm(const THinweisWinRec &rec)
{
    if (!rec.caption_text.isEmpty())
        setWindowTitle(rec.caption_text);
    if (!rec.ueberschrift_text.isEmpty())
        setzeUeberschrift(rec.ueberschrift_text);
    // Set before setzeMeldung, because zeilenMindestbreite adds room for the check box only when
    // it is visible.
    ccheck->setVisible(rec.check_visible);
    ccheck->setChecked(false);
    if (rec.weiter)
        BitBtnSchliessen->setQvKind(TqvBitBtnKind::bkWeiter);
    setzeMeldung(rec.hinweis_text);
    ordneKnoepfe();
    // Return closes the box, also from the screen reader's heading
    BitBtnSchliessen->setDefault(true);
    setzeStartFokus(BitBtnSchliessen);
}

void THinweisFormBase::DatenAusForm(THinweisWinRec &rec) const
{
    // isVisibleTo ignores whether the form itself is still open, so the answer can be read after
    // closing; a box that was not offered reports false.
    rec.check_checked = ccheck->isVisibleTo(this) && ccheck->isChecked();
}

int32_t THinweisFormBase::zeilenMindestbreite()
{
    if (!ccheck->isVisibleTo(this))
        return 0;
    return ccheck->x() + ccheck->width() + u(8) + BitBtnSchliessen->width() + u(16);
}

void THinweisFormBase::ordneKnoepfe()
{
    MessageDialogForm::ordneKnoepfe();
    // A visible check box keeps the button to its right.
    if (ccheck->isVisibleTo(this)) {
        // In a row 446 wide the centred button would start at 171; the box ends at 201 and asks
        // for 209, so the button moves there.
        const int32_t links = ccheck->x() + ccheck->width() + u(8);
        if (BitBtnSchliessen->x() < links)
            BitBtnSchliessen->move(links, BitBtnSchliessen->y());
    }
}

void THinweisFormBase::FormKeyDown(QKeyEvent *e)
{
    if (m_mitEscape && e->key() == Qt::Key_Escape) {
        setModalResult(2);
        if (!istModal())
            close();
    } else {
        e->ignore();
    }
}

THinweisForm::THinweisForm() : THinweisFormBase(false, true, true)
{
    setObjectName(QStringLiteral("HinweisForm"));
}

THinweisFormBlinde::THinweisFormBlinde() : THinweisFormBase(true, true, true)
{
    setObjectName(QStringLiteral("HinweisFormBlinde"));
}

THinweisFormNichtOnTop::THinweisFormNichtOnTop() : THinweisFormBase(false, false, false)
{
    setObjectName(QStringLiteral("HinweisFormNichtOnTop"));
}

// ---------------------------------------------------------------- error

TFehlerFormBase::TFehlerFormBase(bool blinde)
    : MessageDialogForm({QStringLiteral("Fehler"), QStringLiteral("Fehlermeldung:"),
                         MeldungsSymbol::Fehler, QSize(60, 61), QSize(446, 198), !blinde, blinde,
                         blinde ? regelBlindeFehler() : regelNormal()})
{
    BitBtnAbbrechen = neuerKnopf(QStringLiteral("BitBtnAbbrechen"), TqvBitBtnKind::bkCancel, 113);
    BitBtnAbbrechen->setText(QStringLiteral("&Abbrechen"));
    m_einzelKnopf = BitBtnAbbrechen;
    wendeLayoutAn(!m_blinde);
    ordneKnoepfe();
}

void TFehlerFormBase::DatenInForm(const TFehlerWinRec &rec)
{
    setzeMeldung(rec.hinweis_text);
    // the box's only button takes Return
    BitBtnAbbrechen->setDefault(true);
    setzeStartFokus(BitBtnAbbrechen);
}

TFehlerForm::TFehlerForm() : TFehlerFormBase(false)
{
    setObjectName(QStringLiteral("FehlerForm"));
}

// Unlike the question and notice twins, this one does not stay on top, since the base passes
// !blinde for that flag.
TFehlerFormBlinde::TFehlerFormBlinde() : TFehlerFormBase(true)
{
    setObjectName(QStringLiteral("FehlerFormBlinde"));
}

// ---------------------------------------------------------------- error with info place

TFehlerInfoForm::TFehlerInfoForm()
    : MessageDialogForm({QStringLiteral("Fehler"), QStringLiteral("Fehlermeldung:"),
                         MeldungsSymbol::Fehler, QSize(60, 61), QSize(446, 198), false, false,
                         regelFehlerInfo()})
{
    setObjectName(QStringLiteral("FehlerInfoForm"));
    BitBtnAbbrechen = neuerKnopf(QStringLiteral("BitBtnAbbrechen"), TqvBitBtnKind::bkCancel, 113);
    BitBtnAbbrechen->setText(QStringLiteral("&Abbrechen"));
    BitBtnInfo = neuerKnopf(QStringLiteral("BitBtnInfo"), TqvBitBtnKind::bkGAmpelgelb, 265);
    // Infoziel is read at the click, not when connecting, so the target DatenInForm stores later
    // is the one opened.
    connect(BitBtnInfo, &QPushButton::clicked, this,
            [this] { qdbase::Go2InternetOderHinweis(qdplatform::ansiToUnicode(Infoziel)); });
    oLayoutBasis().FormVx4(this, true, true, true, nullptr);
    ordneKnoepfe();
}

void TFehlerInfoForm::DatenInForm(const TFehlerInfoWinRec &rec)
{
    BitBtnInfo->setText(rec.btnInfo_text);
    // Characters outside Windows-1252 do not survive this conversion, and the click handler
    // converts back from these bytes.
    Infoziel = qdplatform::unicodeToAnsi(rec.Infoziel_text);
    setzeMeldung(rec.hinweis_text);
    // Return closes the box; the info button is clicked
    BitBtnAbbrechen->setDefault(true);
    BitBtnAbbrechen->setFocus();
}

int32_t TFehlerInfoForm::zeilenMindestbreite()
{
    return u(16) + BitBtnAbbrechen->width() + BitBtnInfo->width() + 5;
}

void TFehlerInfoForm::ordneKnoepfe()
{
    MessageDialogForm::ordneKnoepfe();
    const int32_t cw = Panel2->width();
    // The info button sits 5 from the right edge and the other is centred in what remains: in a
    // row 446 wide they start at 176 and 32.
    BitBtnInfo->move(cw - BitBtnInfo->width() - 5, BitBtnInfo->y());
    BitBtnAbbrechen->move(BitBtnInfo->x() / 2 - BitBtnAbbrechen->width() / 2, BitBtnAbbrechen->y());
}

// ---------------------------------------------------------------- warning

TAchtungFormBase::TAchtungFormBase(bool blinde)
    : MessageDialogForm({QStringLiteral("Achtung"), QStringLiteral("Achtung:"),
                         MeldungsSymbol::Achtung, QSize(60, 61), QSize(446, 198), !blinde, blinde,
                         blinde ? regelBlindeAchtung() : regelNormal()})
{
    BitBtnWeiter = neuerKnopf(QStringLiteral("BitBtnWeiter"), TqvBitBtnKind::bkWeiter, 105);
    m_einzelKnopf = BitBtnWeiter;
    wendeLayoutAn(!m_blinde);
    ordneKnoepfe();
}

void TAchtungFormBase::DatenInForm(const TAchtungWinRec &rec)
{
    if (!rec.ueberschrift_text.isEmpty())
        setzeUeberschrift(rec.ueberschrift_text);
    setzeMeldung(rec.hinweis_text);
    BitBtnWeiter->setDefault(true);
    setzeStartFokus(BitBtnWeiter);
}

void TAchtungFormBase::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape)
        setModalResult(2);
    else
        e->ignore();
}

TAchtungForm::TAchtungForm() : TAchtungFormBase(false)
{
    setObjectName(QStringLiteral("AchtungForm"));
}

TAchtungFormBlinde::TAchtungFormBlinde() : TAchtungFormBase(true)
{
    setObjectName(QStringLiteral("AchtungFormBlinde"));
}

// ---------------------------------------------------------------- standard confirmation

StandardConfirmForm::StandardConfirmForm(const QString &text, int32_t x, int32_t y)
    : TqvForm(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("StandardConfirmForm"));
    setProperty(qdbase::kVerlassenOhneFrage, true);
    setWindowTitle(QStringLiteral("Bestätigen"));
    auto *symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("Image1"));
    symbol->setPixmap(meldungsSymbol(MeldungsSymbol::Frage, QSize(32, 32)));
    symbol->setAlignment(Qt::AlignTop);
    auto *meldung = new QLabel(anzeigeText(text), this);
    meldung->setObjectName(QStringLiteral("Label2"));
    // The hint is taken while the label is still unwrapped, so only a text wider than 500 pixels
    // on its longest line is wrapped.
    meldung->setWordWrap(meldung->sizeHint().width() > 500);
    BitBtnJa = TqvBitBtn::neu(this, QStringLiteral("BitBtnJa"), TqvBitBtnKind::bkYes);
    BitBtnNein = TqvBitBtn::neu(this, QStringLiteral("BitBtnNein"), TqvBitBtnKind::bkNo);

    auto *oben = new QHBoxLayout;
    oben->addWidget(symbol);
    oben->addSpacing(12);
    oben->addWidget(meldung, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(BitBtnJa);
    knoepfe->addWidget(BitBtnNein);
    knoepfe->addStretch(1);
    auto *alles = new QVBoxLayout(this);
    alles->addLayout(oben);
    alles->addSpacing(12);
    alles->addLayout(knoepfe);
    // The box takes the size its contents ask for and cannot be resized by hand.
    alles->setSizeConstraint(QLayout::SetFixedSize);
    BitBtnJa->setFocus();
    move(x, y);
}
