/*
 * Lets the user choose one of several DXCC entries of a prefix in a modal form and hands the
 * chosen record back through the prefixAuswahl seam. The constructor reads the entries into PA and
 * builds one row panel for each entry shown; clicks and arrow keys then mark a row, and a double
 * click or the OK button takes it. The entry number given by walkEintraege ties it together: it is
 * kept in PA, becomes the tag of the row, and finds the record again in a second walk when the row
 * is taken. Slot 1 of panelUG is the header, so entries start at slot 2.
 */
#include "ui/PrefixAuswahl.h"

#include "base/Sprache.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "prefix/oPrefix.h"
#include "prefix/PrefixWahl.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/TitelBand.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

static_assert(sizeof(PrefArrayEl) == 260);

namespace {

constexpr int kKeyEscape = Qt::Key_Escape;
constexpr int kKeyDown = Qt::Key_Down;
constexpr int kKeyUp = Qt::Key_Up;

// Columns of the table: caption and character column.
struct Spalte
{
    const char *titel;
    int zeichen;
};
// The positions count from 1 and are multiplied by the width of an '8': DXCC at 6 starts (6 - 1) *
// 7 = 35 pixels into the row when that digit is 7 pixels wide.
constexpr Spalte kSpalten[6] = {{"Nr", 2},   {"DXCC", 6},  {"CQ", 14},
                                {"ITU", 17}, {"Land", 21}, {"Bemerkung", 46}};

void setzeFarbe(QLabel *l, uint32_t farbe)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ToGrafik::ZuQColor(farbe));
    l->setPalette(p);
}

QString schneide50(const QString &s)
{
    return s.left(50);
}

} // namespace

// ---------------------------------------------------------------- the choice as a seam

void qdui::installierePrefixAuswahl()
{
    qdprefix::prefixAuswahl().set([](const QString &P, const QString &aCall, const QString &aName,
                                     const QString &aQTH, const QString &aDXCC, int32_t aDatum,
                                     std::optional<TPrefix> &ergebnis) {
        // The form looks prefixes up itself: no choice of its own meanwhile.
        if (oPrefix)
            oPrefix->GlobPrefixMenue = false;
        // The constructor already walks the entries and calls GetPref for each, so the flag has to
        // be off before this line and not just before the form is shown.
        auto f = std::make_unique<TPrefAuswahl>(P, aCall, aName, aQTH, aDXCC, aDatum);
        if (oPrefix)
            oPrefix->GlobPrefixMenue = true;
        const bool ok = f->ShowTransparentModal() == mrOk;
        // On a cancelled form ergebnis stays as the caller passed it.
        if (ok && f->ErgebnisPref)
            ergebnis = f->ErgebnisPref->GetRecPrefix();
        return ok;
    });
}

// ---------------------------------------------------------------- the form

TPrefAuswahl::TPrefAuswahl(const QString &aPref, const QString &aCall, const QString &aName,
                           const QString &aQTH, const QString &, int32_t aDatum)
    : TqvForm(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    pref = aPref;
    call = aCall;
    pname = aName;
    qth = aQTH;
    // A date of 0 stands for today in UTC. Like pref, datum must be set before FormCreate, which
    // reads the entries with both.
    datum = aDatum != 0 ? aDatum : oDates().TodayUTC();
    FormCreate();
    if (!call.isEmpty()) {
        lQSO1->setText(call + QStringLiteral("  ") +
                       oDates().DateToDateString(datum, QStringLiteral("dd.mm.yyyy")));
        lQSO2->setText(pname + QStringLiteral("  ") + qth);
        ltext3->hide();
    } else {
        lQSO1->setText(pref);
        ltext1->hide();
    }
}

TPrefAuswahl::~TPrefAuswahl() = default;

// Calls f with each entry of pref and its number, counted from 1 in the order of the search, until
// f returns false. FormCreate and WaehleZeile both rely on this numbering, so a change of search
// or order has to apply to both walks.
template <class F> void TPrefAuswahl::walkEintraege(F &&f)
{
    TdbPrefix db(ePrefix, eTreiberSQLite);
    int i = 0;
    // The walk ends at the first record of another prefix. Testing i before it is raised keeps i
    // at kMaxEintraege or below, so i - 1 can serve as an index into PA.
    for (bool ok =
             db.SearchPrefixMenue(pref, QStringLiteral("1"), eDBLimitAll, eDBSearchCheckedAlle);
         ok && db.Prefix() == pref && i < kMaxEintraege; ok = db.Naechste(false, true)) {
        ++i;
        // GetPref works on a copy, so db stays on the record from which Naechste goes on.
        TdbPrefix tmp(ePrefix, eTreiberSQLite);
        tmp.SetRecPrefix(db.GetRecPrefix());
        tmp.GetPref(datum);
        if (!f(i, tmp))
            return;
    }
}

void TPrefAuswahl::FormCreate()
{
    setObjectName(QStringLiteral("PrefAuswahl"));
    setWindowTitle(QStringLiteral("Auswahl DXCC"));
    QFont schrift(QStringLiteral("Arial"));
    schrift.setPixelSize(12);
    setFont(schrift);
    Scaled = oWinskal().Skal10(this, false);
    // The button face colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new TqvPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevel(TqvPanel::Bevel::Raised);
    Panel1->setGeometry(s(8), 0, s(497), s(89));
    auto *oben = new QVBoxLayout(Panel1);
    oben->setContentsMargins(s(4), s(4), s(4), 0);
    oben->setSpacing(0);
    ltext3 = new QLabel(Sprachtext(QStringLiteral(
                            "Für den Präfix stehen mehrere DXCC zur Auswahl. Durch Doppelklick "
                            "auf einen der unteren Einträge wird dem Präfix ein DXCC zugeordnet.")),
                        Panel1);
    ltext3->setObjectName(QStringLiteral("ltext3"));
    ltext1 = new QLabel(Sprachtext(QStringLiteral(
                            "Für das aktuelle Rufzeichen stehen mehrere DXCC zur Auswahl. Durch "
                            "Doppelklick auf einen der unteren Einträge wird dem QSO ein DXCC "
                            "zugeordnet.")),
                        Panel1);
    ltext1->setObjectName(QStringLiteral("ltext1"));
    for (QLabel *l : {ltext3, ltext1}) {
        l->setWordWrap(true);
        oben->addWidget(l);
    }
    oben->addStretch();
    QFont fett = schrift;
    fett.setBold(true);
    lQSO1 = new QLabel(Panel1);
    lQSO1->setObjectName(QStringLiteral("lQSO1"));
    lQSO2 = new QLabel(Panel1);
    lQSO2->setObjectName(QStringLiteral("lQSO2"));
    lQSO1->setGeometry(s(8), s(56), s(480), s(16));
    lQSO2->setGeometry(s(8), s(72), s(480), s(16));
    for (QLabel *l : {lQSO1, lQSO2})
        l->setFont(fett);

    ptab = new TqvPanel(this);
    ptab->setObjectName(QStringLiteral("ptab"));
    ptab->setBevel(TqvPanel::Bevel::Raised);
    ptab->setGeometry(s(8), s(96), s(497), s(73));

    // One pixel wide, this field takes no visible input: it holds the focus so that its key
    // presses reach eventFilter, where the arrow keys move the marked row.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(s(1), s(1), 1, s(23));
    Edit1->installEventFilter(this);

    Label1 = new QLabel(Sprachtext(QStringLiteral("Sie können auch die Pfeiltasten ")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(s(8), s(176));
    Label3 = new QLabel(Sprachtext(QStringLiteral("<hoch> und <runter> nutzen.")), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->move(s(8), s(190));
    for (QLabel *l : {Label1, Label3})
        l->adjustSize();

    btnEndevx4 = TqvBitBtn::neu(this, QStringLiteral("btnEndevx4"), TqvBitBtnKind::bkUebernahme);
    // OK closes the form only through a chosen row.
    btnEndevx4->setModalResult(0);
    btnEndevx4->setGeometry(s(272), s(176), s(113), s(35));
    // Stays off until MarkiereZeile has marked a row.
    btnEndevx4->setEnabled(false);
    connect(btnEndevx4, &QPushButton::clicked, this, [this] { btnEndevx3Click(); });
    btnabbruchvx4 = TqvBitBtn::neu(this, QStringLiteral("btnabbruchvx4"), TqvBitBtnKind::bkCancel,
                                   Sprachtext(QStringLiteral("&Abbrechen")));
    btnabbruchvx4->setGeometry(s(396), s(176), s(101), s(35));

    resize(s(508), s(209));

    // Entries, each with the record that applies on the QSO's day.
    walkEintraege([this](int i, TdbPrefix &tmp) {
        PrefArrayEl &e = PA[size_t(i - 1)];
        e.Nr = i;
        e.dxcc.setStr(schneide50(tmp.DXCC()));
        e.Country.setStr(schneide50(tmp.Country()));
        QString bemerk = schneide50(tmp.Bemerk());
        // An entry is flagged when the day lies outside its span; both ends still belong to it,
        // and a bis of 0 leaves the end open. With datum 150, an entry with bis 100 is flagged,
        // and so is one with seit 200, but not one with seit 120 and bis 0.
        if ((tmp.bis() > 0 && tmp.bis() < datum) || (datum > 0 && datum < tmp.seit()))
            bemerk = schneide50(bemerk + QLatin1String(kGeloescht));
        e.Bemerk.setStr(bemerk);
        e.waz.setStr(schneide50(tmp.WAZ()));
        e.itu.setStr(schneide50(tmp.ITU()));
        return true;
    });

    oLayoutBasis().FormVx4(this, true, true, true, nullptr);
    // Repeated after FormVx4 so that, whatever the layout did to the button, OK still goes through
    // btnEndevx3Click.
    btnEndevx4->setModalResult(0);
    if (oSetups)
        ptab->setFarbe(ToGrafik::ZuQColor(oSetups->getLayout()->HGColorEingFenster_gc));
    BaueTabelle();
    // Qt holds back resize events of a hidden widget until it is shown, so the buttons are placed
    // here directly.
    FormResize();
    for (QLabel *l : {ltext1, ltext3})
        l->adjustSize();
}

// Adds the row for slot n and makes both the form and ptab one row higher. BaueTabelle must have
// set m_h and the starting heights before. With m_h 18 and s(10) equal to 10, slot 3 lies at 10 +
// 18 * 2 = 46.
TqvPanel *TPrefAuswahl::neueZeile(int n, int tag)
{
    auto *z = new TqvPanel(ptab2);
    z->setObjectName(QStringLiteral("zeile%1").arg(n));
    panelUG[size_t(n)] = z;
    setFixedHeight(height() + m_h);
    ptab->resize(ptab->width(), ptab->height() + m_h);
    z->setGeometry(s(10), s(10) + m_h * (n - 1), ptab->contentsRect().width() - s(20), m_h);
    qdui::setzeTag(z, tag);
    z->installEventFilter(this);
    z->show();
    return z;
}

void TPrefAuswahl::BaueTabelle()
{
    // Deleting the panel takes its rows and their labels along, as they are its children; the
    // pointers in panelUG are cleared further down, before new rows are entered.
    delete ptab2;
    ptab2 = new TqvPanel(ptab);
    ptab2->setObjectName(QStringLiteral("ptab2"));
    ptab2->setGeometry(ptab->rect());
    // With ptab2 as the context object the connection ends when the panel is deleted, so a rebuilt
    // table leaves no handler behind.
    connect(ptab, &TqvPanel::resized, ptab2, [this] { ptab2->setGeometry(ptab->rect()); });
    ptab2->show();

    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(QLatin1Char('8'));
    m_h = int(std::lround(fm.height() * 1.1));
    ptab->resize(width() - s(10), ptab->height());
    setFixedSize(width(), s(50) + ptab->y() + btnEndevx4->height() + s(20));
    ptab->resize(ptab->width(), m_h + s(10));
    panelUG.fill(nullptr);

    auto beschrifte = [&](TqvPanel *z, int spalte, const QString &text, int tag, bool klickbar) {
        auto *l = new QLabel(text, z);
        l->setObjectName(QStringLiteral("spalte%1").arg(spalte));
        l->move((kSpalten[spalte].zeichen - 1) * w, s(2));
        l->adjustSize();
        qdui::setzeTag(l, tag);
        // The header's captions take no click; the entries' labels act as their row.
        l->setProperty("klickbar", klickbar);
        l->installEventFilter(this);
        l->show();
        return l;
    };

    TqvPanel *kopf = neueZeile(1, 0);
    for (int c = 0; c < 6; ++c) {
        beschrifte(kopf, c, Sprachtext(QString::fromLatin1(kSpalten[c].titel)), 0, false);
        // The rows take their width from ptab, so both are matched to the form again; at this
        // point the header is the one row there is.
        ptab->resize(width() - s(10), ptab->height());
        for (TqvPanel *z : panelUG)
            if (z)
                z->resize(ptab->width() - s(20), z->height());
    }

    int n = 1;
    for (const PrefArrayEl &e : PA) {
        // Unused places in PA have no DXCC and get no row. The slots stay without gaps while the
        // tag keeps the entry number: if entry 2 were empty, entry 3 would go to slot 3 with tag
        // 3, and entry 1 to slot 2 with tag 1.
        if (e.dxcc.str().isEmpty())
            continue;
        if (++n > kMaxEintraege)
            break;
        TqvPanel *z = neueZeile(n, e.Nr);
        const QString texte[6] = {oStrings().Str(e.Nr, 2), e.dxcc.str(),  e.waz.str(), e.itu.str(),
                                  e.Country.str(),         e.Bemerk.str()};
        for (int c = 0; c < 6; ++c)
            beschrifte(z, c, texte[c], e.Nr, true);
    }
}

void TPrefAuswahl::FormResize()
{
    // A resize can arrive before FormCreate has made the buttons.
    if (!btnEndevx4)
        return;
    const int top = height() - btnEndevx4->height() - s(4);
    btnEndevx4->move(btnEndevx4->x(), top);
    btnabbruchvx4->move(btnabbruchvx4->x(), top);
    Label1->move(Label1->x(), top);
    Label3->move(Label3->x(), Label1->y() + Label1->height());
}

void TPrefAuswahl::resizeEvent(QResizeEvent *e)
{
    TqvForm::resizeEvent(e);
    FormResize();
}

void TPrefAuswahl::FormShow()
{
    // The arrow keys work only while this field has the focus, since eventFilter looks for them
    // there.
    Edit1->setFocus();
}

// Clicks arrive from the row panel or from one of its labels; both lead to the panel. Any other
// sender gives null.
TqvPanel *TPrefAuswahl::zeileVon(QObject *sender)
{
    if (auto *p = qobject_cast<TqvPanel *>(sender))
        return p;
    if (auto *l = qobject_cast<QLabel *>(sender))
        return qobject_cast<TqvPanel *>(l->parentWidget());
    return nullptr;
}

// Gives the slot in panelUG and not the entry number; 0 means that no row is marked.
int TPrefAuswahl::markierterSlot() const
{
    for (int n = 1; n <= kMaxEintraege; ++n)
        if (panelUG[size_t(n)] && panelUG[size_t(n)]->property("markiert").toBool())
            return n;
    return 0;
}

// Keeps at most one row marked by resetting them all first. The "markiert" property is the only
// record of the choice, read by markierterSlot and Edit1KeyDown; the colours merely show it.
void TPrefAuswahl::MarkiereZeile(QObject *sender)
{
    const uint32_t grund =
        oSetups ? oSetups->getLayout()->HGColorEingFenster_gc : uint32_t(clWhite);
    auto zeige = [](TqvPanel *z, bool markiert, uint32_t hintergrund, uint32_t schrift) {
        z->setProperty("markiert", markiert);
        z->setFarbe(ToGrafik::ZuQColor(hintergrund));
        for (QLabel *l : z->findChildren<QLabel *>())
            setzeFarbe(l, schrift);
    };
    for (TqvPanel *z : panelUG)
        if (z)
            zeige(z, false, grund, clBlack);
    TqvPanel *z = zeileVon(sender);
    if (!z)
        return;
    zeige(z, true, clNavy, clWhite);
    btnEndevx4->setEnabled(true);
    btnEndevx4->setDefault(true);
}

void TPrefAuswahl::WaehleZeile(QObject *sender)
{
    MarkiereZeile(sender);
    const int n = qdui::tagVon(sender);
    // The header carries tag 0, so a double click on it picks no entry.
    if (n == 0)
        return;
    ErgebnisPref = std::make_unique<TdbPrefix>(ePrefix, eTreiberSQLite);
    // PA holds just the texts for display, cut to 50 characters, so the full record is fetched by
    // walking the entries again up to number n. The modal result becomes mrOk only when that entry
    // is found.
    walkEintraege([&](int i, TdbPrefix &tmp) {
        if (i != n)
            return true;
        setModalResult(mrOk);
        ErgebnisPref->SetRecPrefix(tmp.GetRecPrefix());
        return false;
    });
}

void TPrefAuswahl::btnEndevx3Click()
{
    const int n = markierterSlot();
    // The row panel carries the same tag as its labels, so this ends like a double click on the
    // row.
    if (n > 0)
        WaehleZeile(panelUG[size_t(n)]);
}

void TPrefAuswahl::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == kKeyEscape) {
        setModalResult(mrCancel);
        return;
    }
    TqvForm::FormKeyDown(e);
}

void TPrefAuswahl::Edit1KeyDown(int key)
{
    int markiert = 0;
    // Starts at 2 to pass over the header. Moving wraps around: with entries in slots 2 to 4, Down
    // on slot 4 finds slot 5 empty and goes to 2, and Up on slot 2 goes to 4. With nothing marked,
    // Down takes the first entry and Up the last.
    for (int n = 2; n <= kMaxEintraege; ++n)
        if (panelUG[size_t(n)] && panelUG[size_t(n)]->property("markiert").toBool()) {
            markiert = n;
            break;
        }
    if (key == kKeyDown) {
        if (markiert > 0 && markiert < kMaxEintraege && panelUG[size_t(markiert + 1)])
            MarkiereZeile(panelUG[size_t(markiert + 1)]);
        else if (panelUG[2])
            MarkiereZeile(panelUG[2]);
    } else if (key == kKeyUp) {
        if (markiert == 0 || markiert == 2) {
            for (int n = kMaxEintraege; n >= 2; --n)
                if (panelUG[size_t(n)]) {
                    MarkiereZeile(panelUG[size_t(n)]);
                    break;
                }
        } else {
            // Here markiert is at least 3, and the slots are filled without gaps, so the one above
            // exists and is an entry.
            MarkiereZeile(panelUG[size_t(markiert - 1)]);
        }
    }
}

// Sees the events of Edit1, the row panels and their labels. Returning true keeps an event from
// its target; other keys still reach Edit1.
bool TPrefAuswahl::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == kKeyEscape) {
            FormKeyDown(k);
            return true;
        }
        if (k->key() == kKeyDown || k->key() == kKeyUp) {
            Edit1KeyDown(k->key());
            return true;
        }
        return false;
    }
    const bool klick = e->type() == QEvent::MouseButtonPress;
    const bool doppel = e->type() == QEvent::MouseButtonDblClick;
    if (!klick && !doppel)
        return TqvForm::eventFilter(o, e);
    // Swallowed here, since a press that a label ignores would travel on to the header panel and
    // mark it.
    if (qobject_cast<QLabel *>(o) && !o->property("klickbar").toBool())
        return true;
    // Qt sends a press before the double click, so the row is already marked when WaehleZeile
    // runs.
    if (klick)
        MarkiereZeile(o);
    else
        WaehleZeile(o);
    return true;
}
