/*
 * Edits the print conditions of one label element in a modal dialog and writes them back after OK.
 * Execute turns the element's stored condition records into fixed-width text lines, one list per
 * tab, and the form works on copies of them. After OK, ZerlegeOption cuts the lines into field,
 * operator and value again and the element's lists are rebuilt. The tab index is shared by pages,
 * lists and texts, so their orders must match. On a page, OpChange decides when an entry is
 * complete; m_fuellt mutes it while code fills the inputs, and EditMode tells whether taking over
 * adds or replaces a line.
 */
#include "label/designer/MaskenOptionen.h"
#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "ui/qvBitBtn.h"

#include "label/elements/QvLabel.h"
#include "label/elements/QvShape.h"
#include "label/elements/QvStream.h"
#include "label/formats/MaskenOptionText.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace qdlabel {

namespace {

// Column widths of a condition line: the field takes columns 0 to 19, the operator 20 to 34, and
// the value starts at 35. ZerlegeOption cuts by these numbers, so they must agree with the lines
// ErstelleOption builds.
constexpr int kOptFeldteil = 20;
constexpr int kOptOpLaenge = 15;
// First tab index with an optional text. Tabs 0 and 1 have no text input, so a text's own index is
// the tab index minus this.
constexpr int kOptTabOptional = 2;

// A null project counts as not standard, so callers may use the project inside this branch without
// a further check.
bool istStandardLog(TdbProject *dbLabel)
{
    return dbLabel && dbLabel->DateiTyp() == qdprojects::kDateiTypStandard;
}

// Codes 4 and 5 are "leer" and "nicht leer" in the operator boxes; they compare with nothing and
// so carry no value.
bool opMitWert(uint8_t op)
{
    return op != 4 && op != 5;
}

// The element's condition lists in tab order; the optional ones only for text elements.
std::array<TMaskenOptionListe *, TLabelMaskenOptionenFormVX4::kTabs> optionListen(TQvShape *e)
{
    // The pointers lead into the element itself, so writing through them changes it. For an
    // element that is no TQvLabel, entries 2 to 5 stay null and callers must test for that.
    std::array<TMaskenOptionListe *, TLabelMaskenOptionenFormVX4::kTabs> l{};
    l[0] = &e->NurWennListe;
    l[1] = &e->NichtwennListe;
    if (auto *t = dynamic_cast<TQvLabel *>(e)) {
        l[2] = &t->opt1Liste;
        l[3] = &t->opt2Liste;
        l[4] = &t->opt3Liste;
        l[5] = &t->opt4Liste;
    }
    return l;
}

// Same order as optionListen and the tabs: index i means the same list in all three. The pointers
// are valid only as long as R lives.
std::array<QStringList *, TLabelMaskenOptionenFormVX4::kTabs> recListen(TLabelMaskenOptionenRec &R)
{
    return {&R.ListeNur_Liste, &R.ListeNicht_Liste, &R.Liste1_Liste,
            &R.Liste2_Liste,   &R.Liste3_Liste,     &R.Liste4_Liste};
}

std::array<QString *, 4> recTexte(TLabelMaskenOptionenRec &R)
{
    return {&R.Text1_text, &R.Text2_text, &R.Text3_text, &R.Text4_text};
}

} // namespace

// Keeps plain pointers without checking them; element and project must outlive this object.
// Execute and GetOption handle a missing element themselves.
TLabelMaskenOptionenCtrl::TLabelMaskenOptionenCtrl(QWidget *aowner_, TdbProject *dbLabel_,
                                                   TQvShape *aElement_, uint8_t TabNr)
    : aowner(aowner_), aElement(aElement_), tabNr(TabNr), dbLabel(dbLabel_)
{
}

TLabelMaskenOptionenCtrl::~TLabelMaskenOptionenCtrl() = default;

QStringList TLabelMaskenOptionenCtrl::Felder() const
{
    return MaskenOptionFelder(dbLabel);
}

QString TLabelMaskenOptionenCtrl::Op2string(uint8_t b)
{
    return qdlabel::Op2string(b);
}

// Finds the code by trying the text of each operator from 0 to 7. The comparison is exact, padding
// blanks included, and unknown text falls back to 0, which is "=".
uint8_t TLabelMaskenOptionenCtrl::String2Op(const QString &s)
{
    for (uint8_t op = 0; op <= 7; ++op)
        if (Op2string(op) == s)
            return op;
    return 0;
}

QString TLabelMaskenOptionenCtrl::ErstelleOption(int32_t Feld, const QString &Feldname, uint8_t Op,
                                                 const QString &Wert) const
{
    return qdlabel::ErstelleOption(dbLabel, Feld, Feldname, Op, Wert);
}

// Reverses ErstelleOption for one line. Feldindex is the position in the field box, FeldNr the
// number the element stores; the two can differ for a standard log.
void TLabelMaskenOptionenCtrl::ZerlegeOption(const QString &s, int32_t &Feldindex, int32_t &FeldNr,
                                             uint8_t &Opindex, QString &Wert,
                                             bool &Wertenabled) const
{
    const QString feldteil = s.left(kOptFeldteil).trimmed();
    bool ok = false;
    // The number sits in the two characters before the last one: a field part ending in "12)"
    // gives 12. The trim allows a blank in front of a single digit, so " 7)" gives 7. A part that
    // is too short or holds no number gives 0.
    FeldNr = feldteil.size() >= 3 ? feldteil.mid(feldteil.size() - 3, 2).trimmed().toInt(&ok) : 0;
    if (!ok)
        FeldNr = 0;
    const QStringList felder = Felder();
    // The copy field is looked up by position, as the last entry of the field list, and not by its
    // number.
    if (FeldNr == kFeldKopie) {
        Feldindex = int32_t(felder.size()) - 1;
    } else if (istStandardLog(dbLabel)) {
        // In a standard log the number is no list position. It is turned into the field name,
        // counted from 1 there, and the name is searched in the list. A name that is not found
        // gives -1, which leaves the field box without a choice.
        const QString name = dbLabel->GlobCNr2Feldname(
            FeldNr + 1, false, feldOptionBit(eProjectFeldKlein), false, false);
        Feldindex = int32_t(felder.lastIndexOf(name));
    } else {
        Feldindex = FeldNr;
    }
    // The operator text is passed on untrimmed, because String2Op compares it with its padding.
    Opindex = String2Op(s.mid(kOptFeldteil, kOptOpLaenge));
    Wertenabled = opMitWert(Opindex);
    // For "leer" and "nicht leer" anything behind the operator is dropped.
    Wert = Wertenabled ? s.mid(kOptFeldteil + kOptOpLaenge, kMaxShortString) : QString();
}

QString TLabelMaskenOptionenCtrl::GetOption(uint8_t was) const
{
    return aElement ? MaskenOptionText(dbLabel, *aElement, was) : QString();
}

// Returns true only after the element has been rewritten. Without an element, or when the dialog
// ends with anything but result 1, it returns false and the element stays as it was.
bool TLabelMaskenOptionenCtrl::Execute()
{
    if (!aElement)
        return false;
    auto *text = dynamic_cast<TQvLabel *>(aElement);
    // A dialog text gets no optional tabs, yet its optional lists and texts still pass through the
    // hidden pages and come back, so OK does not lose them.
    const bool mitOptionen = text && !text->DialogText;
    TLabelMaskenOptionenFormVX4 form(aowner, this, mitOptionen, tabNr);
    Form = &form;

    TLabelMaskenOptionenRec R;
    R.Feld_Liste = Felder();
    const auto listen = optionListen(aElement);
    const auto zeilen = recListen(R);
    // Empty records get no line, and since the lists are rebuilt from the lines, they are gone
    // from the element after OK.
    for (int i = 0; i < TLabelMaskenOptionenFormVX4::kTabs; ++i)
        if (listen[i])
            for (const TMaskenOptionRec &o : *listen[i])
                if (!o.istLeer())
                    *zeilen[i] << ErstelleOption(o.Feld(), QString(), o.Operator(), o.Wert());
    const QString *texte[] = {nullptr, nullptr, nullptr, nullptr};
    if (text) {
        texte[0] = &text->opt1Text;
        texte[1] = &text->opt2Text;
        texte[2] = &text->opt3Text;
        texte[3] = &text->opt4Text;
        const auto rt = recTexte(R);
        for (int i = 0; i < 4; ++i)
            *rt[i] = *texte[i];
    }
    form.DatenInForm(R);
    const bool ok = form.ShowTransparentModal(aowner) == 1;
    // The form lives on this method's stack, so the pointer must not outlast the call.
    Form = nullptr;
    if (!ok)
        return false;

    // The pointers in zeilen lead into R, so refilling R here also renews what the loop below
    // reads.
    form.DatenAusForm(R);
    for (int i = 0; i < TLabelMaskenOptionenFormVX4::kTabs; ++i) {
        // An element that is no text has no optional lists to write to.
        if (!listen[i])
            continue;
        listen[i]->clear();
        for (const QString &zeile : *zeilen[i]) {
            int32_t feldindex = 0, feldnr = 0;
            uint8_t op = 0;
            QString wert;
            bool mitWert = false;
            ZerlegeOption(zeile, feldindex, feldnr, op, wert, mitWert);
            TMaskenOptionRec r;
            r.setOperator(op);
            // The record holds the field number in one byte; the clamp keeps a number outside 0 to
            // 255 from wrapping around in the cast.
            r.setFeld(uint8_t(std::clamp(feldnr, 0, 255)));
            r.setWert(wert.left(kMaxShortString));
            listen[i]->push_back(r);
        }
    }
    if (text) {
        // The texts are cut to the same length limit as the input fields use.
        const auto rt = recTexte(R);
        text->opt1Text = rt[0]->left(kMaxShortString);
        text->opt2Text = rt[1]->left(kMaxShortString);
        text->opt3Text = rt[2]->left(kMaxShortString);
        text->opt4Text = rt[3]->left(kMaxShortString);
    }
    return true;
}

// --- Dialog

TLabelMaskenOptionenFormVX4::TLabelMaskenOptionenFormVX4(QWidget *aowner,
                                                         TLabelMaskenOptionenCtrl *Ctrl_,
                                                         bool MitOptionen_, uint8_t TabNr)
    : TqvForm(aowner, Qt::Dialog), MitOptionen(MitOptionen_), Ctrl(Ctrl_)
{
    setObjectName(QStringLiteral("LabelMaskenOptionenFormVX4"));
    setWindowTitle(QStringLiteral("erweiterte Optionen"));
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QStringLiteral("Druckbedingungen für das Labelelement"), this));
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // Every tab title readable in full: the dialog is as wide as the tab row.
    pages->setElideMode(Qt::ElideNone);
    pages->setUsesScrollButtons(false);
    haupt->addWidget(pages);
    const QString titel[kTabs] = {
        QStringLiteral("nur drucken,wenn..."), QStringLiteral("nicht drucken, wenn..."),
        QStringLiteral("1.optionaler Text"),   QStringLiteral("2.opt.Text"),
        QStringLiteral("3.opt.Text"),          QStringLiteral("4.opt.Text")};
    for (int i = 0; i < kTabs; ++i)
        baueSeite(i, titel[i]);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnendevx4 = new QPushButton(QStringLiteral("&OK"), this);
    btnendevx4->setObjectName(QStringLiteral("btnendevx4"));
    // OK stays locked until a line was taken over or deleted, or an optional text was typed. Its
    // state also serves closeEvent as a mark for changes.
    btnendevx4->setEnabled(false);
    btnabbruchvx4 = new QPushButton(QStringLiteral("Abbruch"), this);
    btnabbruchvx4->setObjectName(QStringLiteral("btnabbruchvx4"));
    btnhilfevx4 = new QPushButton(QStringLiteral("Hilfe"), this);
    btnhilfevx4->setObjectName(QStringLiteral("btnhilfevx4"));
    connect(btnhilfevx4, &QPushButton::clicked, this, [] { TqvBitBtn::HilfeOeffnen(0); });
    for (QPushButton *b : {btnendevx4, btnabbruchvx4, btnhilfevx4})
        knoepfe->addWidget(b);
    haupt->addLayout(knoepfe);
    // Result 1 makes Execute write the element. With an incomplete condition no result is set and
    // the dialog stays open for it.
    connect(btnendevx4, &QPushButton::clicked, this, [this] {
        if (offeneBedingungenUebernehmen())
            setModalResult(1);
    });
    connect(btnabbruchvx4, &QPushButton::clicked, this, [this] { setModalResult(2); });

    // The pages still exist and are filled, only out of reach. Being disabled also makes
    // fehltAufSeite pass over them, so they cannot hold up OK.
    if (!MitOptionen)
        for (int i = kOptTabOptional; i < kTabs; ++i) {
            pages->setTabEnabled(i, false);
            pages->setTabVisible(i, false);
        }
    // TabNr counts from 1: 2 opens "nicht drucken, wenn...", and 4 opens index 3, the second
    // optional text. Other numbers, or an optional one without optional tabs, open the first tab.
    int start = 0;
    if (TabNr == 2)
        start = 1;
    else if (MitOptionen && TabNr >= 3 && TabNr <= 6)
        start = TabNr - 1;
    pages->setCurrentIndex(start);
}

// A change is an enabled OK button or an input that differs, so a half-entered condition counts
// too. The save step does the same as OK and returns false when a page is incomplete.
void TLabelMaskenOptionenFormVX4::closeEvent(QCloseEvent *e)
{
    if (schliessenNachSpeichernFrage(e, btnendevx4->isEnabled() || qdbase::eingabenGeaendert(*this),
                                     [this] {
                                         if (!offeneBedingungenUebernehmen())
                                             return false;
                                         setModalResult(1);
                                         return true;
                                     }))
        TqvForm::closeEvent(e);
}

// Builds one page and wires it to the shared handlers, each connection carrying the tab index. The
// suffix makes the object names distinct: tab 0 gets "ListeNur", tab 2 gets "Liste1".
void TLabelMaskenOptionenFormVX4::baueSeite(int tab, const QString &titel)
{
    static const char *const kSuffix[kTabs] = {"Nur", "Nicht", "1", "2", "3", "4"};
    const QString sfx = QString::fromLatin1(kSuffix[tab]);
    Seite &s = seiten[size_t(tab)];
    s.tab = new QWidget(pages);
    s.tab->setObjectName((tab == 0   ? QStringLiteral("TabNur")
                          : tab == 1 ? QStringLiteral("TabNicht")
                                     : QStringLiteral("Tab")) +
                         (tab >= kOptTabOptional ? sfx : QString()));
    auto *g = new QGridLayout(s.tab);
    s.Liste = new QListWidget(s.tab);
    s.Liste->setObjectName(QStringLiteral("Liste") + sfx);
    s.Feld = new QComboBox(s.tab);
    s.Feld->setObjectName(QStringLiteral("Feld") + sfx);
    s.Op = new QComboBox(s.tab);
    s.Op->setObjectName(QStringLiteral("Op") + sfx);
    // The order of the entries is the operator code: btnAendernClick selects by code and
    // btnUebernahmeClick stores the index. Both variants must keep "leer" at 4 and "nicht leer" at
    // 5, as opMitWert expects.
    if (tab < kOptTabOptional)
        s.Op->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                        QStringLiteral(">"), QStringLiteral("leer"), QStringLiteral("nicht leer"),
                        QStringLiteral("enthält"), QStringLiteral("enthält nicht")});
    else
        s.Op->addItems({QStringLiteral("gleich        [=]"), QStringLiteral("ungleich    [<>]"),
                        QStringLiteral("kleiner als  [<]"), QStringLiteral("größer als  [>]"),
                        QStringLiteral("leer"), QStringLiteral("nicht leer"),
                        QStringLiteral("enthält"), QStringLiteral("enthält nicht")});
    s.Wert = new QLineEdit(s.tab);
    s.Wert->setObjectName(QStringLiteral("Wert") + sfx);
    s.Wert->setMaxLength(kMaxShortString);
    const auto knopf = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, s.tab);
        b->setObjectName(name + sfx);
        return b;
    };
    s.btnNeu = knopf(QStringLiteral("btnNeu"), QStringLiteral("Neu"));
    s.btnAendern = knopf(QStringLiteral("btnAendern"), QStringLiteral("Ändern"));
    s.btnLoeschen = knopf(QStringLiteral("btnLoeschen"), QStringLiteral("Löschen"));
    s.btnUebernahme = knopf(QStringLiteral("btnUebernahme"), QStringLiteral("Übernehmen"));
    s.btnAbbruch = knopf(QStringLiteral("btnAbbruch"), QStringLiteral("Abbruch"));
    int zeile = 0;
    // On tabs 0 and 1 s.Text is never set, and the other methods test it to tell the two kinds of
    // page apart.
    if (tab >= kOptTabOptional) {
        s.Text = new QLineEdit(s.tab);
        s.Text->setObjectName(QStringLiteral("Text") + sfx);
        s.Text->setMaxLength(kMaxShortString);
        g->addWidget(new QLabel(QStringLiteral("Text:"), s.tab), zeile, 0);
        g->addWidget(s.Text, zeile++, 1, 1, 4);
        connect(s.Text, &QLineEdit::textChanged, this, [this, tab] {
            // A typed optional text is a change of its own that OK takes over.
            if (!m_fuellt)
                btnendevx4->setEnabled(true);
            OpChange(tab);
        });
    }
    g->addWidget(s.Liste, zeile++, 0, 1, 5);
    g->addWidget(s.Feld, zeile, 0, 1, 2);
    g->addWidget(s.Op, zeile, 2);
    g->addWidget(s.Wert, zeile++, 3, 1, 2);
    int spalte = 0;
    for (QPushButton *b : {s.btnNeu, s.btnAendern, s.btnLoeschen, s.btnUebernahme, s.btnAbbruch})
        g->addWidget(b, zeile, spalte++);
    pages->addTab(s.tab, titel);

    s.Feld->setEnabled(false);
    s.Op->setEnabled(false);
    s.Wert->setEnabled(false);
    s.btnAendern->setEnabled(false);
    s.btnLoeschen->setEnabled(false);
    s.btnUebernahme->setEnabled(false);
    s.Feld->setCurrentIndex(-1);
    // Filling a combo box selects its first entry; -1 makes the page start with no operator
    // chosen. The signals are connected after this, so OpChange does not run yet.
    s.Op->setCurrentIndex(-1);

    // Both signals are needed: moving by keyboard gives no click, and clicking the row that is
    // already current gives no row change. A click on a new row runs ListeClick twice, with the
    // same outcome.
    connect(s.Liste, &QListWidget::itemClicked, this, [this, tab] { ListeClick(tab); });
    connect(s.Liste, &QListWidget::currentRowChanged, this, [this, tab] { ListeClick(tab); });
    connect(s.btnNeu, &QPushButton::clicked, this, [this, tab] { btnNeuClick(tab); });
    connect(s.btnAendern, &QPushButton::clicked, this, [this, tab] { btnAendernClick(tab); });
    connect(s.btnLoeschen, &QPushButton::clicked, this, [this, tab] { btnLoeschenClick(tab); });
    connect(s.btnUebernahme, &QPushButton::clicked, this, [this, tab] { btnUebernahmeClick(tab); });
    connect(s.btnAbbruch, &QPushButton::clicked, this, [this, tab] { btnAbbruchClick(tab); });
    connect(s.Feld, &QComboBox::currentIndexChanged, this, [this, tab] { OpChange(tab); });
    connect(s.Op, &QComboBox::currentIndexChanged, this, [this, tab] { OpChange(tab); });
    connect(s.Wert, &QLineEdit::textChanged, this, [this, tab] { OpChange(tab); });
}

void TLabelMaskenOptionenFormVX4::DatenInForm(const TLabelMaskenOptionenRec &R)
{
    // Muted, because setting the optional texts would otherwise enable OK before the user has
    // changed anything.
    m_fuellt = true;
    const QStringList *zeilen[kTabs] = {&R.ListeNur_Liste, &R.ListeNicht_Liste, &R.Liste1_Liste,
                                        &R.Liste2_Liste,   &R.Liste3_Liste,     &R.Liste4_Liste};
    const QString *texte[4] = {&R.Text1_text, &R.Text2_text, &R.Text3_text, &R.Text4_text};
    for (int i = 0; i < kTabs; ++i) {
        Seite &s = seiten[size_t(i)];
        s.Liste->clear();
        s.Liste->addItems(*zeilen[i]);
        s.Feld->clear();
        s.Feld->addItems(R.Feld_Liste);
        // addItems has just selected the first field; without this each page would look like a
        // begun condition.
        s.Feld->setCurrentIndex(-1);
        if (s.Text)
            s.Text->setText(*texte[i - kOptTabOptional]);
    }
    m_fuellt = false;
}

// Reads the hidden pages as well. The lists in R still hold the lines from before the dialog, so
// they are cleared first.
void TLabelMaskenOptionenFormVX4::DatenAusForm(TLabelMaskenOptionenRec &R) const
{
    const auto zeilen = recListen(R);
    const auto texte = recTexte(R);
    for (int i = 0; i < kTabs; ++i) {
        const Seite &s = seiten[size_t(i)];
        zeilen[i]->clear();
        for (int z = 0; z < s.Liste->count(); ++z)
            *zeilen[i] << s.Liste->item(z)->text();
        if (s.Text)
            *texte[i - kOptTabOptional] = s.Text->text();
    }
}

// With a field but no operator yet, the operator counts as 0, so the value can be typed before the
// comparison is chosen.
bool TLabelMaskenOptionenFormVX4::nimmtWert(int tab) const
{
    const Seite &s = seiten[size_t(tab)];
    return s.Feld->currentIndex() >= 0 && opMitWert(uint8_t(std::max(0, s.Op->currentIndex())));
}

// Names the first missing part in the order field, comparison, value, text. The result is empty
// when the page is complete, not begun or disabled. An optional text alone does not count as a
// begun condition.
QString TLabelMaskenOptionenFormVX4::fehltAufSeite(int tab) const
{
    const Seite &s = seiten[size_t(tab)];
    const bool begonnen =
        s.Feld->currentIndex() >= 0 || s.Op->currentIndex() >= 0 || !s.Wert->text().isEmpty();
    if (!begonnen || !pages->isTabEnabled(tab))
        return {};
    if (s.Feld->currentIndex() < 0)
        return Sprachtext(QStringLiteral("das Feld"));
    if (s.Op->currentIndex() < 0)
        return Sprachtext(QStringLiteral("der Vergleich"));
    if (nimmtWert(tab) && s.Wert->text().isEmpty())
        return Sprachtext(QStringLiteral("der Wert"));
    if (s.Text && s.Text->text().isEmpty())
        return Sprachtext(QStringLiteral("der Text, der gedruckt werden soll"));
    return {};
}

bool TLabelMaskenOptionenFormVX4::offeneBedingungenUebernehmen()
{
    // Every page is checked before any is taken over, so a refusal leaves all lists unchanged. The
    // first incomplete page is brought to the front.
    for (int i = 0; i < kTabs; ++i) {
        const QString fehlt = fehltAufSeite(i);
        if (fehlt.isEmpty())
            continue;
        pages->setCurrentIndex(i);
        oMessages().qvHinweis(
            windowTitle(), Sprachtext(QStringLiteral("Bedingung unvollständig")),
            Sprachtext(QStringLiteral("Auf der Seite „%1“ ist die Bedingung noch nicht "
                                      "vollständig: es fehlt %2.\nErgänzen Sie die Bedingung "
                                      "und klicken Sie auf „Übernehmen“, oder verwerfen Sie sie "
                                      "mit „Abbruch“."))
                .arg(pages->tabText(i), fehlt),
            false);
        return false;
    }
    // An enabled button marks a page with a complete entry that is not in the list yet. A line
    // opened with "Ändern" but left as it was keeps its button disabled.
    for (int i = 0; i < kTabs; ++i)
        if (seiten[size_t(i)].btnUebernahme->isEnabled())
            btnUebernahmeClick(i);
    return true;
}

// Clears the inputs without running OpChange. It ends with EditMode 0 and m_fuellt false, so a
// caller that starts an edit or fills the inputs must set these after the call.
void TLabelMaskenOptionenFormVX4::setzeZurueck(int tab)
{
    Seite &s = seiten[size_t(tab)];
    m_fuellt = true;
    s.Feld->setCurrentIndex(-1);
    s.Op->setCurrentIndex(-1);
    s.Wert->clear();
    s.Wert->setEnabled(true);
    s.btnUebernahme->setEnabled(false);
    EditMode = 0;
    m_fuellt = false;
}

// Choosing a row discards an entry in progress. The row can be -1 when the list has become empty,
// and then nothing is reset.
void TLabelMaskenOptionenFormVX4::ListeClick(int tab)
{
    Seite &s = seiten[size_t(tab)];
    if (s.Liste->currentRow() < 0)
        return;
    setzeZurueck(tab);
    s.btnAendern->setEnabled(true);
    s.btnLoeschen->setEnabled(true);
}

void TLabelMaskenOptionenFormVX4::btnNeuClick(int tab)
{
    Seite &s = seiten[size_t(tab)];
    setzeZurueck(tab);
    // 1 means a new line; it must come after setzeZurueck, which sets 0.
    EditMode = 1;
    s.Feld->setEnabled(true);
    s.Op->setEnabled(true);
    s.Wert->setEnabled(true);
    s.Feld->setFocus();
}

void TLabelMaskenOptionenFormVX4::btnAendernClick(int tab)
{
    Seite &s = seiten[size_t(tab)];
    setzeZurueck(tab);
    QListWidgetItem *it = s.Liste->currentItem();
    if (!it || !Ctrl)
        return;
    // 2 means the current row is to be replaced.
    EditMode = 2;
    int32_t feldindex = 0, feldnr = 0;
    uint8_t op = 0;
    QString wert;
    bool mitWert = false;
    Ctrl->ZerlegeOption(it->text(), feldindex, feldnr, op, wert, mitWert);
    // Muted, so that loading the line does not enable "Übernehmen"; the first change by the user
    // does that through OpChange.
    m_fuellt = true;
    // A position beyond the box, or -1 for a field name not found, shows no field, and the user
    // has to choose one.
    s.Feld->setCurrentIndex(feldindex < s.Feld->count() ? feldindex : -1);
    s.Op->setCurrentIndex(op);
    if (mitWert)
        s.Wert->setText(wert);
    s.Wert->setEnabled(mitWert);
    s.Feld->setEnabled(true);
    s.Op->setEnabled(true);
    s.btnUebernahme->setEnabled(false);
    m_fuellt = false;
}

// Runs after a change of field, operator, value or optional text and sets which inputs are open.
// Example: a field with "=" needs a value before "Übernehmen" opens; switching to "leer" clears
// and locks the value and opens the button at once.
void TLabelMaskenOptionenFormVX4::OpChange(int tab)
{
    if (m_fuellt)
        return;
    Seite &s = seiten[size_t(tab)];
    const bool feld = s.Feld->currentIndex() >= 0;
    s.Op->setEnabled(feld);
    const bool wertAn = nimmtWert(tab);
    s.Wert->setEnabled(wertAn);
    bool uebernehmen;
    if (wertAn) {
        uebernehmen = !s.Wert->text().isEmpty() && feld && s.Op->currentIndex() >= 0;
    } else {
        if (!s.Wert->text().isEmpty()) {
            // Clearing the value sends textChanged, which would call this method again in the
            // middle of its work.
            m_fuellt = true;
            s.Wert->clear();
            m_fuellt = false;
        }
        // Here either no field is chosen, or the operator takes no value and the field alone
        // completes the condition.
        uebernehmen = feld;
    }
    // On the optional tabs a condition without a text to print cannot be taken over.
    if (s.Text && s.Text->text().isEmpty())
        uebernehmen = false;
    s.btnUebernahme->setEnabled(uebernehmen);
}

void TLabelMaskenOptionenFormVX4::btnUebernahmeClick(int tab)
{
    Seite &s = seiten[size_t(tab)];
    if (Ctrl && EditMode != 0) {
        // The box position goes along with the field's name here, while Execute passes the stored
        // number without a name.
        const int feld = s.Feld->currentIndex();
        const QString zeile =
            Ctrl->ErstelleOption(feld, s.Feld->currentText(),
                                 uint8_t(std::max(0, s.Op->currentIndex())), s.Wert->text());
        // A new line goes to the end of the list; otherwise the current row is overwritten, and
        // without a current row nothing is written.
        if (EditMode == 1)
            s.Liste->addItem(zeile);
        else if (QListWidgetItem *it = s.Liste->currentItem())
            it->setText(zeile);
    }
    setzeZurueck(tab);
    btnendevx4->setEnabled(true);
}

void TLabelMaskenOptionenFormVX4::btnAbbruchClick(int tab)
{
    setzeZurueck(tab);
}

void TLabelMaskenOptionenFormVX4::btnLoeschenClick(int tab)
{
    Seite &s = seiten[size_t(tab)];
    // takeItem hands the item over to the caller, so the temporary unique_ptr deletes it.
    if (s.Liste->currentRow() >= 0)
        std::unique_ptr<QListWidgetItem>(s.Liste->takeItem(s.Liste->currentRow()));
    // Has to follow the removal: that can move the current row and so run ListeClick, which
    // enables both buttons. They open again when a row is chosen or clicked.
    s.btnLoeschen->setEnabled(false);
    s.btnAendern->setEnabled(false);
    btnendevx4->setEnabled(true);
    m_fuellt = true;
    s.Feld->setCurrentIndex(-1);
    s.Op->setCurrentIndex(-1);
    s.Wert->clear();
    m_fuellt = false;
}

} // namespace qdlabel
