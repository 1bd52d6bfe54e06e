/*
 * Runs a search panel: an input field with suggestions, a reset button, an optional check box and
 * clickable past terms, plus the SQL conditions built from the term. InitSuche has to run first,
 * because the layout does nothing until the suggestion list exists. Typing refreshes the
 * suggestions and, if there is a search timer, starts a delayed search; Return, a click or a reset
 * searches at once. These paths put the term in suchbegriff before calling DoOnBtnSuche, and the
 * SQL methods fall back on it. Searched terms then move to the front of a history kept in the
 * registry per browid.
 */
#include "browse/qvSuchPanel.h"
#include "base/EingabenMerker.h"

#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrow.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

using qdbrowseintern::trace;

namespace qdsuche {

// Spells out umlauts and ß in capitals, so "MÜLLER" becomes "MUELLER". Small umlauts give capitals
// too, which fits terms that are upper-cased beforehand. A text without such letters comes back
// equal, and fuerBeideSchreibweisen relies on that.
QString umlauteAusgeschrieben(const QString &t)
{
    static const struct
    {
        const char16_t *von;
        const char *nach;
    } kErsatz[] = {{u"ä", "AE"}, {u"ö", "OE"}, {u"ü", "UE"}, {u"ß", "SS"},
                   {u"Ä", "AE"}, {u"Ö", "OE"}, {u"Ü", "UE"}};
    QString v = t;
    for (const auto &e : kErsatz)
        v.replace(QString::fromUtf16(e.von), QLatin1String(e.nach));
    return v;
}

// Gives the exclusive upper end of a prefix range. For "ME" the bound is "ME" plus the highest
// code point: "MEIER" lies below it, "MF" above it.
QString praefixGrenze(const QString &t)
{
    // U+10FFFF is the highest code point and never part of a text, so every text that begins
    // with t sorts below the bound, in binary and in case-insensitive order alike.
    static const QString kHoechstes = QString::fromUcs4(U"\U0010FFFF", 1);
    return t + kHoechstes;
}

// Column names go into the SQL text unquoted, so a name may hold nothing but letters, digits and
// underscores, at most 128 of them and no digit in front. "KD_NAME" passes; "KD.NAME" fails at the
// dot and "1NAME" at the digit.
bool istSpaltenname(const QString &s)
{
    // The empty test comes first because at(0) needs at least one character.
    if (s.isEmpty() || s.size() > 128 || s.at(0).isDigit())
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

} // namespace qdsuche

namespace {

// Holds for no row: the answer to a column name that is not a plain name.
const QString kKeineZeile = QStringLiteral("(0)");

QString q(const QString &s)
{
    return oStrings().QuotedStr(s);
}

// True for colour schemes 4 and 5. In these the highlight recolours the whole field, in the others
// just the pen of its frame.
bool nachtSchema()
{
    const int f = oLayoutBasis().Farbschema();
    return f == 4 || f == 5;
}

QColor zuFarbe(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

// Sets both palette roles, since plain widgets paint with Window and input widgets with Base.
// Without autoFillBackground a plain child widget would let its parent show through. A null widget
// is ignored.
void setzeFarbe(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// Builds the fixed controls inside paneleingabe, which therefore comes first. The positions set
// here are starting values that OnpaneleingabeResize replaces once a form is found. The suggestion
// list is left to InitSuche, which knows the panel it belongs to.
TqvSuchPanel::TqvSuchPanel(QWidget *aowner) : TqvPaintPanel(aowner)
{
    setObjectName(QStringLiteral("TqvSuchPanel"));

    paneleingabe = new TqvPaintPanel(this);
    paneleingabe->setObjectName(QStringLiteral("paneleingabe"));
    // The filter catches the resize of paneleingabe, which is what lays out the controls inside
    // it.
    paneleingabe->installEventFilter(this);

    shaperahmen = new TqvBrowShape(paneleingabe);
    shaperahmen->setObjectName(QStringLiteral("shaperahmen"));
    shaperahmen->Abgerundet = true;
    shaperahmen->Pen = nachtSchema() ? zuFarbe(0x00A6908E) : QColor(Qt::lightGray);
    shaperahmen->Brush = zuFarbe(oLayoutBasis().ColorSwitch_gc(0x00FFFFFF, QStringLiteral("Panel"),
                                                               QStringLiteral("Hintergrund")));

    imgsuche = new QToolButton(paneleingabe);
    imgsuche->setObjectName(QStringLiteral("imgsuche"));
    imgsuche->setAutoRaise(true);
    imgsuche->setIcon(TqvBrow::Bild(QStringLiteral("lupe-links_grau"), QSize(17, 17)));
    imgsuche->setGeometry(0, 6, 20, 20);
    connect(imgsuche, &QToolButton::clicked, this, [this] { OnbtnsucheClick(imgsuche); });

    tssuche = new QWidget(paneleingabe);
    tssuche->setObjectName(QStringLiteral("tssuche"));
    setzeFarbe(tssuche, zuFarbe(oLayoutBasis().ColorSwitch_gc(0x02C0C0C0, QStringLiteral("Edit"),
                                                              QStringLiteral("Hintergrund"))));

    btnreset = new QToolButton(paneleingabe);
    btnreset->setObjectName(QStringLiteral("btnreset"));
    btnreset->setAutoRaise(true);
    btnreset->setGeometry(470, 6, 20, 20);
    // The symbol is a glyph of the asset font; without that font a plain multiplication sign takes
    // its place.
    if (qdui::SchriftVorhanden()(qdui::kSchriftAssets)) {
        QFont f(qdui::kSchriftAssets);
        f.setBold(true);
        btnreset->setFont(f);
        btnreset->setText(QString(QChar(0xE10A)));
    } else {
        btnreset->setText(QStringLiteral("×"));
    }
    connect(btnreset, &QToolButton::clicked, this, [this] { OnbtnresetClick(); });

    // Stays hidden until SetCheckboxNurCaption gets a caption that is not empty.
    pnur = new QWidget(paneleingabe);
    pnur->setObjectName(QStringLiteral("pnur"));
    pnur->hide();
    auto *trenner = new QWidget(pnur);
    trenner->setObjectName(QStringLiteral("pnurTrenner"));
    // Takes its colour from tssuche, so tssuche has to be coloured before this line.
    setzeFarbe(trenner, tssuche->palette().color(QPalette::Window));
    CheckBoxNur = new QCheckBox(pnur);
    CheckBoxNur->setObjectName(QStringLiteral("CheckBoxNur"));
    CheckBoxNur->setToolTip(QStringLiteral("Nur Suche entsprechend der aktuellen Sortierung"));
    CheckBoxNur->move(17, 0);
    // clicked comes from the user and not from setChecked, so setting the box in code starts no
    // search.
    connect(CheckBoxNur, &QCheckBox::clicked, this, [this] { OnCheckBoxNurClick(); });

    // Remains hidden and serves to measure the width of the check box caption.
    lnur = new QLabel(paneleingabe);
    lnur->setObjectName(QStringLiteral("lnur"));
    lnur->hide();

    esuche = new TqvEdit(paneleingabe);
    esuche->setObjectName(QStringLiteral("esuche"));
    // A search holds nothing to keep when its form is left.
    esuche->setProperty(qdbase::kKeineEingabe, true);
    esuche->setFrame(false);
    esuche->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    esuche->installEventFilter(this);
    esuche->setAttribute(Qt::WA_Hover);
    if (nachtSchema()) {
        const uint32_t c = oLayoutBasis().ColorSwitch_gc(0x00FFFFFF, QStringLiteral("Panel"),
                                                         QStringLiteral("Hintergrund"));
        QPalette p = esuche->palette();
        p.setColor(QPalette::Base, zuFarbe(c));
        p.setColor(QPalette::Text, zuFarbe(ToGrafik::GetColorSchwarzWeiss_gc(c)));
        esuche->setPalette(p);
    }
    // textChanged also fires for setText, so terms set by code, by the list or by the history pass
    // through OnesucheChange as typed ones do.
    connect(esuche, &QLineEdit::textChanged, this, [this] { OnesucheChange(); });

    btnsuche = new TqvBitBtn(paneleingabe);
    btnsuche->setObjectName(QStringLiteral("btnsuche"));
    btnsuche->setText(QStringLiteral(" "));
    btnsuche->setQvKind(TqvBitBtnKind::bkNeu);
    btnsuche->setQvKindVx5(TqvBitBtnKind::bkLupe);
    btnsuche->hide();
    connect(btnsuche, &QPushButton::clicked, this, [this] { OnbtnsucheClick(btnsuche); });
}

TqvSuchPanel::~TqvSuchPanel() = default;

// --- Scaling

TqvForm *TqvSuchPanel::GetSuchForm() const
{
    // The search for a form starts at the list's parent, since the list may sit in another panel
    // than this one, and goes on with this panel's own parents. The first TqvForm going up
    // supplies the form to scale with. Null means no form yet, and the layout and highlight
    // methods then return without doing anything.
    const QObject *kandidaten[] = {ListBoxSuche ? ListBoxSuche->parent() : nullptr, parent(),
                                   parent() ? parent()->parent() : nullptr};
    for (const QObject *o : kandidaten) {
        for (const QObject *p = o; p; p = p->parent())
            if (auto *f = qobject_cast<TqvForm *>(const_cast<QObject *>(p)))
                return f->GetSkalForm();
    }
    return nullptr;
}

// Scales a length with the form; without a form the value comes back unscaled. SH and SW do the
// same with the height and the width factor.
int TqvSuchPanel::S(int v) const
{
    TqvForm *f = GetSuchForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorUndef) : v;
}

int TqvSuchPanel::SH(int v) const
{
    TqvForm *f = GetSuchForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorHeight) : v;
}

int TqvSuchPanel::SW(int v) const
{
    TqvForm *f = GetSuchForm();
    return f ? f->Wert2ScreenX(v, false, eFontFaktorWidth) : v;
}

// True if the past terms take a row of their own below the field, which needs extra height. In the
// minimised state they stand to the right of the field instead, so no row is reserved.
bool TqvSuchPanel::historieUnten() const
{
    return anzfrueher > 0 && !minimiert && oSetups &&
           oSetups->getWeitere()->letzteSuchbegriffe_anzeigen;
}

// --- Set-up

void TqvSuchPanel::InitSuche(const QString &etexthint_, QWidget *hauptpanel_, int heightprozent_,
                             std::function<void(QObject *)> DoOnBtnSuche_, int anzfrueher_,
                             int browid_, bool MitListe_, TqvBrow *brow)
{
    // May be called again: values and sizes are set anew, while the list, the timers and the
    // labels are created only where they are missing.
    DoOnBtnSuche = std::move(DoOnBtnSuche_);
    // The number is used as an index into lfrueher, so it is held between 0 and kMaxFrueher.
    anzfrueher = std::clamp(anzfrueher_, 0, kMaxFrueher);
    browid = browid_;
    heightprozent = heightprozent_;
    if (brow)
        brow->ExternSuchpanel = this;
    Brow = brow;
    etexthint = etexthint_;
    esuche->setPlaceholderText(etexthint);
    hauptpanel = hauptpanel_;
    // The height is a percentage of the main panel: 15 percent of 400 pixels gives 60.
    if (hauptpanel_)
        setFixedHeight(int(std::nearbyint(heightprozent * hauptpanel_->height() / 100.0)));
    MitListe = MitListe_;

    // With saving switched off, or without oSetups, the stored history is emptied. This has to
    // happen before AktualisiereLetzteSuche reads it further down.
    if (browid > 0 && !(oSetups && oSetups->getWeitere()->letzteSuchbegriffe_speichern))
        oStrings().SchreibeRegistryString(qdplatform::Registry::QardistoKey, registryName(),
                                          QString(), 0);

    if (!ListBoxSuche) {
        // The list belongs to the main panel because it hangs below the field; as a child of this
        // panel it would be clipped at the panel's edge.
        ListBoxSuche = new QListWidget(hauptpanel_ ? hauptpanel_ : parentWidget());
        ListBoxSuche->setObjectName(QStringLiteral("ListBoxSuche"));
        ListBoxSuche->hide();
        ListBoxSuche->installEventFilter(this);
        // Keys arrive at the list itself but mouse presses at its viewport, so both need the
        // filter.
        ListBoxSuche->viewport()->installEventFilter(this);
        connect(ListBoxSuche, &QListWidget::itemClicked, this, [this] { OnlistboxsucheClick(); });
        connect(ListBoxSuche, &QListWidget::itemDoubleClicked, this,
                [this] { OnlistboxsucheDblClick(); });
    }

    // The search timer exists only without MitListe; otherwise typing alone starts no search. The
    // pause is 2000 ms with a browse panel and 100 ms without one.
    if (!MitListe && !timersuche) {
        timersuche = new QTimer(this);
        timersuche->setObjectName(QStringLiteral("timersuche"));
        timersuche->setInterval(brow ? 2000 : 100);
        connect(timersuche, &QTimer::timeout, this, [this] { DoOnTimersuche(); });
    }

    paneleingabe->SetMuster(Muster());
    const int zeile = SH(32);
    paneleingabe->resize(paneleingabe->width(), zeile);
    // One row plus a margin is the least height, and three rows plus the margin if the history
    // stands below. Unscaled that is 32 + 4 = 36 or 3 * 32 + 4 = 100.
    int h = std::max(height(), zeile + S(4));
    if (historieUnten())
        h = std::max(h, 3 * zeile + S(4));
    setFixedHeight(h);

    QFont f = esuche->font();
    const int fs = oSetups ? oSetups->getLayout()->FontSize : 0;
    if (fs > 0) {
        TqvForm *form = GetSuchForm();
        // The field's font is 1.2 times the layout's size before scaling: 10 gives 12, and 11
        // gives 13.2, rounded to 13. Qt refuses a point size of 0 or less, hence the test before
        // it is set.
        const int px =
            form ? form->Wert2ScreenX(int(std::nearbyint(fs * 1.2)), true, eFontFaktorUndef)
                 : int(std::nearbyint(fs * 1.2));
        if (px > 0)
            f.setPointSize(px);
    }
    esuche->setFont(f);
    ListBoxSuche->setFont(f);

    if (anzfrueher > 0) {
        // Label 0 is the caption in front of the terms; labels 1 to anzfrueher are underlined and
        // clickable. Labels left from an earlier call are kept.
        for (int i = 0; i <= anzfrueher; ++i) {
            if (lfrueher[size_t(i)])
                continue;
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("lfrueher%1").arg(i));
            l->setWordWrap(false);
            if (i >= 1) {
                l->setCursor(Qt::PointingHandCursor);
                QFont lf = l->font();
                lf.setUnderline(true);
                l->setFont(lf);
                l->installEventFilter(this);
            }
            lfrueher[size_t(i)] = l;
        }
        if (!TimerlFrueher) {
            TimerlFrueher = new QTimer(this);
            TimerlFrueher->setObjectName(QStringLiteral("TimerlFrueher"));
            // After a timed search, five seconds without typing have to pass before the term
            // enters the history.
            TimerlFrueher->setInterval(5000);
            connect(TimerlFrueher, &QTimer::timeout, this, [this] { DoOnTimerlFrueher(); });
        }
        AktualisiereLetzteSuche();
    }
    OnSuchpanelResize();
}

QString TqvSuchPanel::GetEingabe() const
{
    return esuche->text();
}

// A changed text fires textChanged, so the suggestions are refreshed and the search timer, if
// there is one, starts. DoSuche is the way to search at once.
void TqvSuchPanel::SetEingabe(const QString &s)
{
    trace(QStringLiteral("TqvSuchPanel.SetEingabe in (") + s + QLatin1Char(')'));
    esuche->setText(s);
    trace(QStringLiteral("TqvSuchPanel.SetEingabe out"));
}

// The null sender leaves the focus where it is; OnbtnsucheClick moves it to the grid for the field
// alone.
void TqvSuchPanel::DoSuche()
{
    OnbtnsucheClick(nullptr);
}

// --- SQL conditions

QString TqvSuchPanel::term(const QString &teilbegriff) const
{
    // An empty part stands for the whole of suchbegriff. Upper case is needed here because the
    // timer path stores the term as typed.
    return oStrings().AnsiUpperCase(teilbegriff.isEmpty() ? suchbegriff : teilbegriff);
}

QString TqvSuchPanel::fuerBeideSchreibweisen(
    const QString &Feld, const QString &teilbegriff,
    const std::function<QString(const QString &)> &bedingung) const
{
    // Builds the condition for the term as it is and, if it differs, for the spelling with umlauts
    // written out. "MÜLLER" gives (condition for MÜLLER OR condition for MUELLER), "MEIER" a
    // single condition. The outer brackets let callers join the result with AND. A column that is
    // not a plain name gives a condition that matches no row.
    if (!qdsuche::istSpaltenname(Feld))
        return kKeineZeile;
    const QString T = term(teilbegriff);
    const QString V = qdsuche::umlauteAusgeschrieben(T);
    const QString A = bedingung(T);
    if (V == T)
        return A;
    return QLatin1Char('(') + A + QStringLiteral(" OR ") + bedingung(V) + QLatin1Char(')');
}

QString TqvSuchPanel::SQL_BeginntMit(const QString &Feld, const QString &teilbegriff) const
{
    // A half-open range: every text that begins with the term, whatever follows it (umlauts
    // too), and the column's index serves it.
    return fuerBeideSchreibweisen(Feld, teilbegriff, [&Feld](const QString &t) {
        // For the column NAME and the term MEI this asks for NAME >= 'MEI' and NAME < 'MEI'
        // followed by the highest code point.
        return QStringLiteral("((") + Feld + QStringLiteral(" >= ") + q(t) +
               QStringLiteral(") AND (") + Feld + QStringLiteral(" < ") +
               q(qdsuche::praefixGrenze(t)) + QStringLiteral("))");
    });
}

// Finds the term anywhere in the column, as in (NAME like '%MEI%'). Because of the leading
// wildcard an index cannot narrow the rows, unlike in SQL_BeginntMit.
QString TqvSuchPanel::SQL_Enthaelt(const QString &Feld, const QString &teilbegriff) const
{
    return fuerBeideSchreibweisen(Feld, teilbegriff, [&Feld](const QString &t) {
        return QLatin1Char('(') + Feld + QStringLiteral(" like ") +
               q(QLatin1Char('%') + t + QLatin1Char('%')) + QLatin1Char(')');
    });
}

// The whole column value has to equal the term in one of its two spellings.
QString TqvSuchPanel::SQL_Gleich(const QString &Feld, const QString &teilbegriff) const
{
    return fuerBeideSchreibweisen(Feld, teilbegriff, [&Feld](const QString &t) {
        return QLatin1Char('(') + Feld + QStringLiteral(" = ") + q(t) + QLatin1Char(')');
    });
}

// Takes no term. In standard SQL a comparison with NULL is not true, so rows with NULL drop out
// together with the empty ones.
QString TqvSuchPanel::SQL_NichtLeer(const QString &Feld)
{
    if (!qdsuche::istSpaltenname(Feld))
        return kKeineZeile;
    return QLatin1Char('(') + Feld + QStringLiteral(" <> ") + q(QString()) + QLatin1Char(')');
}

// --- Typing and timers

void TqvSuchPanel::OnesucheChange()
{
    trace(QStringLiteral("TqvSuchPanel.OnesucheChange in (") + esuche->text() + QLatin1Char(')'));
    // Typing stops the pending history entry, so a half-typed term is not recorded as a search.
    if (TimerlFrueher)
        TimerlFrueher->stop();

    QStringList L;
    if (ListBoxSuche) {
        const QString gross = oStrings().AnsiUpperCase(esuche->text());
        auto enthaelt = [&gross](const QString &s) {
            return oStrings().AnsiUpperCase(s).contains(gross);
        };
        // The binary search needs tsallebegriffe sorted without regard to case. It finds the first
        // term that is not below the input, and the loop after it takes the neighbours as long as
        // they contain the input.
        const auto p = std::lower_bound(tsallebegriffe.cbegin(), tsallebegriffe.cend(),
                                        esuche->text(), [](const QString &a, const QString &b) {
                                            return a.compare(b, Qt::CaseInsensitive) < 0;
                                        });
        for (auto it = p; it != tsallebegriffe.cend() && it - p <= 20; ++it) {
            if (!enthaelt(*it))
                break;
            L << *it;
        }
        // Tops the list up to 20 with terms that hold the input further inside. For "mei" the
        // first pass finds "Meier" and "Meister", and this one adds "Obermeier"; the contains test
        // keeps out terms that are already listed.
        for (const QString &s : tsallebegriffe) {
            if (L.size() >= 20)
                break;
            if (enthaelt(s) && !L.contains(s))
                L << s;
        }
        ListBoxSuche->clear();
        ListBoxSuche->addItems(L);
        if (L.isEmpty()) {
            ListBoxSuche->hide();
        } else {
            // One row more than there are hits: three hits at 18 pixels give 72. The max guards
            // against a row hint of -1.
            ListBoxSuche->setFixedHeight((L.size() + 1) *
                                         std::max(1, ListBoxSuche->sizeHintForRow(0)));
            ListBoxSuche->show();
            ListBoxSuche->raise();
        }
    }

    // Every change restarts the timer, so the search waits for a pause in typing. Without the
    // timer suchbegriff keeps its old value until a search is started.
    if (timersuche) {
        suchbegriff = esuche->text();
        timersuche->start();
    }
    trace(QStringLiteral("TqvSuchPanel.OnesucheChange out (") + QString::number(L.size()) +
          QStringLiteral("/SB:") + suchbegriff + QLatin1Char(')'));
}

void TqvSuchPanel::DoOnTimersuche()
{
    trace(QStringLiteral("TqvSuchPanel.DoOnTimersuche in"));
    // The timer repeats by itself, so it is stopped first; otherwise the search would run again
    // after each interval.
    if (timersuche)
        timersuche->stop();
    // The timer is passed as the sender, so the handler can tell a timed search from one started
    // by hand.
    if (DoOnBtnSuche)
        DoOnBtnSuche(timersuche);
    if (TimerlFrueher)
        TimerlFrueher->start();
    trace(QStringLiteral("TqvSuchPanel.DoOnTimersuche out"));
}

// Stopped first so that it fires once. The text that stands in the field by then goes into the
// history.
void TqvSuchPanel::DoOnTimerlFrueher()
{
    if (TimerlFrueher)
        TimerlFrueher->stop();
    AktualisiereLetzteSuche();
}

void TqvSuchPanel::leereListe()
{
    // The mouse flag belongs to the list just closed; left set, it would make a later choice count
    // as a mouse click.
    listboxsuche_clickvonmaus = false;
    if (ListBoxSuche) {
        ListBoxSuche->clear();
        ListBoxSuche->hide();
    }
}

// Runs the search at once. The term is read from the field and the list is emptied first, so a
// caller that takes an entry from the list must copy it into the field beforehand.
void TqvSuchPanel::OnbtnsucheClick(QObject *Sender)
{
    trace(QStringLiteral("TqvSuchPanel.OnbtnsucheClick in"));
    leereListe();
    suchbegriff = oStrings().AnsiUpperCase(esuche->text());
    trace(QStringLiteral("TqvSuchPanel.OnbtnsucheClick /SB:") + suchbegriff);
    if (DoOnBtnSuche)
        DoOnBtnSuche(this);
    // After Return in the field the focus goes to the grid, so the arrow keys move through the
    // hits. Other senders leave the focus alone.
    if (Sender == esuche && Brow)
        if (QWidget *g = Brow->GetDBControl())
            g->setFocus();
    AktualisiereLetzteSuche();
    trace(QStringLiteral("TqvSuchPanel.OnbtnsucheClick out /SB:") + suchbegriff);
}

void TqvSuchPanel::OnbtnresetClick()
{
    trace(QStringLiteral("TqvSuchPanel.OnbtnresetClick in"));
    leereListe();
    esuche->setText(QString());
    // Set by hand because OnesucheChange updates suchbegriff only if there is a search timer. The
    // search that follows needs the emptied term to lift the old filter.
    suchbegriff = esuche->text();
    trace(QStringLiteral("TqvSuchPanel.OnbtnresetClick /SB:") + suchbegriff);
    if (DoOnBtnSuche)
        DoOnBtnSuche(this);
    trace(QStringLiteral("TqvSuchPanel.OnbtnresetClick out /SB:") + suchbegriff);
}

// --- Keys and the suggestion list

void TqvSuchPanel::OnSucheKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers)
{
    trace(QStringLiteral("TqvSuchPanel.OnsucheKeyDown in ") + QString::number(Key));
    // The open list gets the key first. If it uses Return, Key is 0 afterwards and the field does
    // not start a second search.
    OnListboxSucheKeyDown(Key);
    OnesucheKeyDown(Sender, Key);
    trace(QStringLiteral("TqvSuchPanel.OnsucheKeyDown out ") + QString::number(Key));
}

void TqvSuchPanel::OnesucheKeyDown(QObject *Sender, int &Key)
{
    if (!GetSuchForm())
        return;
    trace(QStringLiteral("TqvSuchPanel.OnesucheKeyDown in ") + QString::number(Key));
    // The list has another parent than the frame, so the frame's lower left corner is converted by
    // way of the window. This is done on each key because the panel may have moved since the last
    // one.
    if (ListBoxSuche && ListBoxSuche->parentWidget()) {
        QWidget *haupt = ListBoxSuche->parentWidget();
        const QPoint lo = shaperahmen->mapTo(window(), QPoint(0, shaperahmen->height()));
        const QPoint ziel = haupt->mapFrom(window(), lo);
        ListBoxSuche->setGeometry(ziel.x(), ziel.y(), shaperahmen->width(), ListBoxSuche->height());
    }
    if (Key == Qt::Key_Down) {
        if (Sender == esuche && ListBoxSuche && ListBoxSuche->count() > 0) {
            // Moving the focus triggers OnesucheExit while setFocus is still running. The flag
            // makes that method return early, so the list stays open and the highlight remains.
            sucheoffen = true;
            ListBoxSuche->setCurrentRow(0);
            // The first entry becomes the search term while the field keeps what was typed. The
            // timer below then searches for the entry after its pause.
            suchbegriff = ListBoxSuche->item(0)->text();
            if (ListBoxSuche->isVisible() && ListBoxSuche->isEnabled())
                ListBoxSuche->setFocus();
            sucheoffen = false;
            Key = 0;
            if (timersuche)
                timersuche->start();
        }
    } else if (Key == Qt::Key_Escape) {
        if (ListBoxSuche)
            ListBoxSuche->hide();
        Key = 0;
    } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Return is used only if the field is enabled and not hidden within its window; otherwise
        // Key stays set and the caller can use it.
        if (esuche->isEnabled() && esuche->isVisibleTo(window())) {
            Key = 0;
            OnbtnsucheClick(esuche);
        }
    }
    trace(QStringLiteral("TqvSuchPanel.OnesucheKeyDown out ") + QString::number(Key) +
          QStringLiteral("/SB:") + suchbegriff);
}

// Handles keys for the visible list; with a hidden one, Key stays as it is. Return takes the
// current entry and searches, Escape closes the list without a search, and both set Key to 0.
void TqvSuchPanel::OnListboxSucheKeyDown(int &Key)
{
    if (!ListBoxSuche || !ListBoxSuche->isVisible())
        return;
    trace(QStringLiteral("TqvSuchPanel.OnListboxSucheKeyDown in ") + QString::number(Key));
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        if (ListBoxSuche->count() > 0) {
            // Return without a selected row takes the first entry.
            if (ListBoxSuche->currentRow() < 0)
                ListBoxSuche->setCurrentRow(0);
            esuche->setText(ListBoxSuche->currentItem()->text());
        }
        OnbtnsucheClick(btnsuche);
    } else if (Key == Qt::Key_Escape) {
        Key = 0;
        leereListe();
    }
    trace(QStringLiteral("TqvSuchPanel.OnListboxSucheKeyDown out ") + QString::number(Key) +
          QStringLiteral("/SB:") + suchbegriff);
}

// The press arrives before itemClicked, so OnlistboxsucheClick can tell from the flag that the
// choice was made with the mouse.
void TqvSuchPanel::OnlistboxsucheMouseDown()
{
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheMouseDown"));
    listboxsuche_clickvonmaus = true;
}

void TqvSuchPanel::OnlistboxsucheClick()
{
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheClick in"));
    if (!ListBoxSuche || !ListBoxSuche->currentItem())
        return;
    // Copied before the field is set, because setText rebuilds the list and the current item is
    // gone afterwards.
    suchbegriff = ListBoxSuche->currentItem()->text();
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheClick /SB:") + suchbegriff);
    // A mouse click finishes the choice: the entry goes into the field, the search runs and the
    // list closes. Without the flag the search runs for the entry, but the list stays open and the
    // field keeps its text.
    if (listboxsuche_clickvonmaus) {
        esuche->setText(suchbegriff);
        OnbtnsucheClick(btnsuche);
    } else {
        if (DoOnBtnSuche)
            DoOnBtnSuche(this);
        AktualisiereLetzteSuche();
    }
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheClick out /SB:") + suchbegriff);
}

void TqvSuchPanel::OnlistboxsucheDblClick()
{
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheDblClick in"));
    // The first click of the pair may already have emptied the list, so there may be no current
    // item here.
    if (ListBoxSuche && ListBoxSuche->currentItem()) {
        esuche->setText(ListBoxSuche->currentItem()->text());
        OnbtnsucheClick(btnsuche);
    }
    trace(QStringLiteral("TqvSuchPanel.OnlistboxsucheDblClick out"));
}

// Puts a past term back into the field and searches; the search moves it to the front of the
// history.
void TqvSuchPanel::OnlfrueherClick(QLabel *l)
{
    if (!l)
        return;
    esuche->setText(l->text());
    DoSuche();
}

// --- Check box

void TqvSuchPanel::SetCheckboxNurCaption(const QString &s)
{
    if (!GetSuchForm())
        return;
    const QString text = QStringLiteral("nur ") + s;
    lnur->setText(text);
    lnur->adjustSize();
    CheckBoxNur->setText(text);
    // The width follows the measured caption plus a scaled 40 for the box and its margins.
    CheckBoxNur->resize(S(40) + lnur->width(), CheckBoxNur->sizeHint().height());
    const QColor hg = shaperahmen->Brush;
    setzeFarbe(pnur, hg);
    QPalette p = CheckBoxNur->palette();
    p.setColor(QPalette::WindowText,
               zuFarbe(ToGrafik::GetColorSchwarzWeiss_gc(ToGrafik::VonQColor(hg))));
    CheckBoxNur->setPalette(p);
    // An empty caption hides the check box. The layout has to run again after this, since the
    // field ends at the check box if it is shown and at the reset button if not.
    pnur->setVisible(!s.isEmpty());
    pnur->raise();
    OnpaneleingabeResize();
}

bool TqvSuchPanel::Checkboxnur_checked() const
{
    return CheckBoxNur->isChecked();
}

void TqvSuchPanel::OnCheckBoxNurClick()
{
    if (CheckBoxNur->isChecked()) {
        const QString c = CheckBoxNur->text();
        // The placeholder shows what follows the first blank: "nur Name" gives "Suchbegriff
        // (Name)".
        const int blank = c.indexOf(QLatin1Char(' '));
        esuche->setPlaceholderText(QStringLiteral("Suchbegriff   (") +
                                   (blank >= 0 ? c.mid(blank + 1) : QString()) + QLatin1Char(')'));
    } else {
        esuche->setPlaceholderText(etexthint);
    }
    // Switching the box repeats the search only if there is a text, with the check box as the
    // sender.
    if (!esuche->text().isEmpty() && DoOnBtnSuche)
        DoOnBtnSuche(CheckBoxNur);
}

// --- History

QString TqvSuchPanel::registryName() const
{
    // Gives every browid its own entry, for example "Suche12" for 12. The callers leave the
    // registry alone if browid is not above 0.
    return QStringLiteral("Suche") + QString::number(browid);
}

QStringList TqvSuchPanel::LeseLetzteSuche() const
{
    QString s;
    if (browid > 0)
        oStrings().LeseRegistryString(qdplatform::Registry::QardistoKey, registryName(), s);
    // The stored text ends with a comma, so the empty last part has to be skipped.
    return s.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void TqvSuchPanel::AktualisiereLetzteSuche()
{
    if (anzfrueher == 0)
        return;
    QStringList L = LeseLetzteSuche();
    const QString t = esuche->text();
    if (!t.isEmpty()) {
        // Removing before prepending moves a known term to the front instead of listing it twice.
        // With room for three, B, A, C and the search "C" give C, B, A; a new "D" would give D, B,
        // A and drop C.
        L.removeOne(t);
        L.prepend(t);
        while (L.size() > anzfrueher)
            L.removeLast();
    }
    // Without a browid nothing is stored and nothing was read, so at most the current term is
    // shown.
    if (browid > 0) {
        QString wert;
        for (const QString &e : L)
            wert += e + QLatin1Char(',');
        oStrings().SchreibeRegistryString(qdplatform::Registry::QardistoKey, registryName(), wert,
                                          0);
    }
    zeigeSpeicher(L);
}

void TqvSuchPanel::zeigeSpeicher(const QStringList &L)
{
    // The text colour is derived from what lies behind the labels: the set-up's background colour
    // if a pattern is painted, otherwise the panel's own window colour.
    const uint32_t basis = Muster() != ePaintPNone && oSetups
                               ? oSetups->HintergrundColor_gc(0)
                               : ToGrafik::VonQColor(palette().color(QPalette::Window));
    const QColor c = zuFarbe(ToGrafik::GetColorSchwarzWeiss_gc(basis));
    bool sichtbar = false;
    // All labels are cleared first, so those beyond the end of a shorter list do not keep old
    // terms.
    for (int i = 0; i <= kMaxFrueher; ++i)
        if (lfrueher[size_t(i)])
            lfrueher[size_t(i)]->clear();
    for (int i = 1; i <= anzfrueher; ++i) {
        QLabel *l = lfrueher[size_t(i)];
        if (!l || i > L.size())
            continue;
        l->setText(L[i - 1]);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
        l->adjustSize();
        if (!L[i - 1].trimmed().isEmpty())
            sichtbar = true;
    }
    if (QLabel *k = lfrueher[0]) {
        // The caption appears only if at least one term is not blank.
        k->setText(sichtbar ? QStringLiteral("Letzte Suche:  ") : QString());
        QPalette p = k->palette();
        p.setColor(QPalette::WindowText, c);
        k->setPalette(p);
        k->adjustSize();
    }
    // The label widths have changed, and the layout places each label behind the one before it.
    OnSuchpanelResize();
}

// --- Closing, focus, maximised browse panel

bool TqvSuchPanel::CloseSuche()
{
    // Closes one thing per call: first the open list, then, on a further call, the search itself
    // if the field has the focus and holds a term. False tells the caller that there was nothing
    // to close here.
    if (ListBoxSuche && ListBoxSuche->isVisible()) {
        ListBoxSuche->hide();
        return true;
    }
    if (!esuche->hasFocus() || (suchbegriff.isEmpty() && esuche->text().isEmpty()))
        return false;
    OnbtnresetClick();
    // Taking the focus away ends the search mode, so a further call finds nothing left to close.
    if (QWidget *f = QApplication::focusWidget())
        f->clearFocus();
    return true;
}

bool TqvSuchPanel::HatFocus() const
{
    // The list counts as part of the search although it may be a child of another panel.
    return esuche->hasFocus() || (ListBoxSuche && ListBoxSuche->hasFocus());
}

void TqvSuchPanel::VisibleUndFocus(bool v)
{
    setVisible(v);
    // The panel is shown first, because a hidden field would fail this test and not get the focus.
    if (v && esuche->isEnabled() && esuche->isVisibleTo(window()))
        esuche->setFocus();
}

void TqvSuchPanel::ResetLetzteSucheSichtbar()
{
    // The layout reads the display setting anew and shows or hides the labels accordingly.
    OnSuchpanelResize();
}

void TqvSuchPanel::AnpassungMaxMin()
{
    if (!Brow)
        return;
    // A maximised browse panel puts the search into its compact form: one row plus 4 pixels.
    // Otherwise the height goes back to the percentage of the main panel.
    minimiert = Brow->browmax;
    QWidget *haupt = ListBoxSuche ? ListBoxSuche->parentWidget() : hauptpanel.data();
    if (minimiert)
        setFixedHeight(paneleingabe->height() + 4);
    else if (haupt)
        setFixedHeight(int(std::nearbyint(heightprozent * haupt->height() / 100.0)));
    OnSuchpanelResize();
}

// --- Layout

void TqvSuchPanel::resizeEvent(QResizeEvent *e)
{
    TqvPaintPanel::resizeEvent(e);
    OnSuchpanelResize();
}

void TqvSuchPanel::OnSuchpanelResize()
{
    if (!ListBoxSuche || inOnSuchpanelResize || !GetSuchForm())
        return;
    // setFixedHeight below can send a resize event, which calls this method again. The flag ends
    // that inner call, and the destructor of the local struct clears it on leaving the method.
    inOnSuchpanelResize = true;
    struct Zurueck
    {
        bool &b;
        ~Zurueck() { b = false; }
    } zurueck{inOnSuchpanelResize};

    paneleingabe->SetMuster(Muster());
    QWidget *haupt = ListBoxSuche->parentWidget();
    if (!minimiert && haupt)
        setFixedHeight(int(std::nearbyint(heightprozent * haupt->height() / 100.0)));
    const int zeile = paneleingabe->height();
    int h = std::max(height(), zeile + S(4));
    if (historieUnten())
        h = std::max(h, 3 * zeile + S(4));
    if (h != height())
        setFixedHeight(h);

    // The field is centred in the height and moved up a little if the history needs room below it.
    int top = (height() - zeile) / 2;
    if (historieUnten())
        top -= S(10);
    // Half the panel's width is the rule, or a third of the browse panel in the compact form. With
    // a browse panel a narrower field grows to the scaled 500, but not beyond that panel less 40.
    // Unscaled, with both 900 wide: 450 becomes 500, and the field starts at (900 - 500) / 2 =
    // 200. A heightprozent of 0 takes the full width.
    int w = width() / 2;
    if (minimiert && Brow)
        w = Brow->width() / 3;
    if (w < SW(500) && Brow)
        w = std::min(SW(500), Brow->width() - S(40));
    if (heightprozent == 0)
        w = width();
    int left = std::max(0, (width() - w) / 2);
    if (minimiert && Brow)
        left = Brow->x();
    // A changed size reaches OnpaneleingabeResize through the event filter, which then places the
    // controls inside.
    paneleingabe->setGeometry(left, top, w, zeile);
    // The list may take three quarters of the space below the field's upper edge: with 600 pixels
    // and an upper edge at 40, that is 420.
    if (haupt)
        ListBoxSuche->setMaximumHeight(
            std::max(0, int(std::nearbyint((haupt->height() - y() - top) * 3 / 4.0))));

    if (QLabel *k = lfrueher[0]) {
        // The past terms stand in one line: beside the field and centred on it in the compact
        // form, otherwise below it.
        const int ktop = minimiert ? top + (zeile - k->height()) / 2 : top + zeile + S(10);
        int x = minimiert ? left + w + S(20) : left + S(10);
        const bool anzeigen = oSetups && oSetups->getWeitere()->letzteSuchbegriffe_anzeigen;
        for (int i = 0; i <= anzfrueher; ++i) {
            QLabel *l = lfrueher[size_t(i)];
            if (!l)
                continue;
            l->move(x, ktop);
            // Each label starts behind the one before it, so the widths have to be adjusted before
            // this runs, as zeigeSpeicher does.
            x += l->width() + SW(10);
            l->setVisible(anzeigen);
        }
    }
}

void TqvSuchPanel::OnpaneleingabeResize()
{
    if (!GetSuchForm())
        return;
    const int fh = paneleingabe->height();
    const int fw = paneleingabe->width();
    shaperahmen->setGeometry(0, 0, fw, fh);
    // Placed from the right edge inwards, since the check box panel and the field take their
    // positions from the reset button. With a width of 500, a button of 20 and no scaling it
    // starts at 470.
    btnreset->setGeometry(fw - btnreset->width() - S(10), 0, btnreset->width(), fh);
    imgsuche->setGeometry(S(10), 0, imgsuche->width(), fh);
    tssuche->setGeometry(imgsuche->x() + imgsuche->width() + S(5), 0, 1, fh);
    btnsuche->hide();
    const int cbw = CheckBoxNur->width();
    const int cbh = CheckBoxNur->height();
    pnur->setGeometry(btnreset->x() - cbw - S(15), (fh - cbh) / 2, S(10) + cbw, cbh);
    if (QWidget *t = pnur->findChild<QWidget *>(QStringLiteral("pnurTrenner")))
        t->setGeometry(S(10), 0, 1, cbh);
    CheckBoxNur->move(S(17), 0);
    // The separator and the reset button take over the height and top of the check box, which are
    // known only now, so that they line up with it.
    tssuche->setGeometry(tssuche->x(), pnur->y(), 1, cbh);
    btnreset->setGeometry(btnreset->x(), pnur->y(), btnreset->width(), cbh);
    const int links = tssuche->x() + S(5);
    // isVisibleTo also answers correctly while the window itself is not yet shown, where isVisible
    // would be false and the field would run over the check box.
    const int rechts = (pnur->isVisibleTo(paneleingabe) ? pnur->x() : btnreset->x()) - S(5);
    esuche->setGeometry(links, S(6), std::max(0, rechts - links), std::max(0, fh - S(8)));
    esuche->raise();
}

// --- Focus and highlight

void TqvSuchPanel::OnesucheEnter()
{
    // Getting the focus highlights the field just as the mouse does.
    OnesucheMouseEnter();
    if (OnEditEnter)
        OnEditEnter(esuche);
}

void TqvSuchPanel::OnesucheExit()
{
    if (sucheoffen || !GetSuchForm())
        return;
    // If the focus went to the list itself, the list has to stay open for the choice.
    if (ListBoxSuche && !ListBoxSuche->hasFocus())
        ListBoxSuche->hide();
    OnesucheMouseLeave();
}

void TqvSuchPanel::OnesucheMouseEnter()
{
    if (!GetSuchForm())
        return;
    // Schemes 4 and 5 recolour the panel, the field and its frame as a whole; the others set the
    // frame's pen to the highlight colour. OnesucheMouseLeave undoes the same parts.
    if (nachtSchema() && oSetups) {
        const QColor c = zuFarbe(oSetups->HintergrundColor_gc(0));
        for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(esuche),
                           static_cast<QWidget *>(paneleingabe), pnur})
            setzeFarbe(w, c);
        shaperahmen->Brush = c;
    } else {
        shaperahmen->Pen = palette().color(QPalette::Highlight);
    }
    shaperahmen->update();
}

void TqvSuchPanel::OnesucheMouseLeave()
{
    // While the field has the focus the highlight stays, even if the mouse leaves it.
    if (!GetSuchForm() || esuche->hasFocus())
        return;
    if (nachtSchema()) {
        const QColor c = zuFarbe(oLayoutBasis().ColorSwitch_gc(0x00FFFFFF, QStringLiteral("Panel"),
                                                               QStringLiteral("Hintergrund")));
        for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(esuche),
                           static_cast<QWidget *>(paneleingabe), pnur})
            setzeFarbe(w, c);
        shaperahmen->Brush = c;
    } else {
        shaperahmen->Pen = QColor(Qt::lightGray);
    }
    shaperahmen->update();
}

bool TqvSuchPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == esuche) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            int key = static_cast<QKeyEvent *>(e)->key();
            // The key goes in as a copy that the handler sets to 0 once it has used it; the event
            // is then swallowed. Otherwise it goes on, so the field still receives ordinary
            // typing.
            OnesucheKeyDown(esuche, key);
            if (key == 0)
                return true;
            break;
        }
        case QEvent::FocusIn:
            OnesucheEnter();
            break;
        case QEvent::FocusOut:
            OnesucheExit();
            break;
        case QEvent::Enter:
            OnesucheMouseEnter();
            break;
        case QEvent::Leave:
            OnesucheMouseLeave();
            break;
        default:
            break;
        }
    } else if (ListBoxSuche && o == ListBoxSuche && e->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(e)->key();
        OnListboxSucheKeyDown(key);
        if (key == 0)
            return true;
    } else if (ListBoxSuche && o == ListBoxSuche->viewport() &&
               e->type() == QEvent::MouseButtonPress) {
        OnlistboxsucheMouseDown();
    } else if (o == paneleingabe && e->type() == QEvent::Resize) {
        OnpaneleingabeResize();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        // Starts at 1 because label 0 is the caption and not a term. Entries without a label are
        // null and match no object.
        for (int i = 1; i <= kMaxFrueher; ++i)
            if (lfrueher[size_t(i)] == o) {
                OnlfrueherClick(lfrueher[size_t(i)]);
                return true;
            }
    }
    return TqvPaintPanel::eventFilter(o, e);
}
