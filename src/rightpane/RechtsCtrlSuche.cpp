// Search and recent settings of the settings tab: entry texts, the registry list, parsing
// entries into display lines, the search run and opening an entry.
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "platform/registry.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"

#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

using namespace qdrechts::intern;

namespace qdrechts {
// The seam is a function-local static, created on the first call and shared by all callers.
// Because a reference is returned, whoever assigns to it changes the notice for OeffneEintrag as
// well; the default passes the texts on to oMessages.
qdbase::Seam<void(const QString &, const QString &, const QString &)> &Hinweis()
{
    static qdbase::Seam<void(const QString &, const QString &, const QString &)> seam(
        [](const QString &caption, const QString &ueberschrift, const QString &text) {
            oMessages().qvHinweis(caption, ueberschrift, text, false);
        });
    return seam;
}
} // namespace qdrechts

namespace {

// Caption and marker at once: the section is added under this text, and the search skips the
// element whose caption equals it. Both places have to use this constant.
const QString kLetzteEinstellungen = QStringLiteral("Meine letzten Einstellungen");

// The part of s after the first a up to the next b (to the end when b is missing).
QString sucheZwischen(const QString &s, const QString &a, const QString &b)
{
    const int i = s.indexOf(a);
    if (i < 0)
        return QString();
    const int start = i + int(a.size());
    const int e = s.indexOf(b, start);
    return e < 0 ? s.mid(start) : s.mid(start, e - start);
}

// A caption, or its emphasised part when it has one.
QString sucheBetont(const QString &c)
{
    // If the closing tag is missing, everything after "<b>" counts as emphasised. Only the first
    // emphasised part is taken.
    return c.contains(QLatin1String("<b>"))
               ? sucheZwischen(c, QStringLiteral("<b>"), QStringLiteral("</b>"))
               : c;
}

// Comma text as read from the registry: an unquoted blank also separates items.
QStringList sucheKommaLesen(const QString &s)
{
    // Characters up to code 32 count as blanks. "a b" gives two items, "a,,b" gives three with an
    // empty one in the middle, and a trailing comma as in "a," adds no empty item.
    QStringList r;
    int i = 0;
    const int n = int(s.size());
    auto trenner = [](QChar c) { return c.unicode() <= 32 || c == QLatin1Char(','); };
    while (i < n) {
        while (i < n && s[i].unicode() <= 32)
            ++i;
        if (i >= n)
            break;
        QString item;
        if (s[i] == QLatin1Char('"')) {
            // zitatLesen has to move i past the quoted item; the outer loop depends on that to get
            // ahead.
            item = zitatLesen(s, i);
        } else {
            while (i < n && !trenner(s[i]))
                item += s[i++];
        }
        r << item;
        while (i < n && s[i].unicode() <= 32)
            ++i;
        if (i < n && s[i] == QLatin1Char(','))
            ++i;
    }
    return r;
}

// Clears a record for reuse but keeps its ID, so the slot stays the same one while its content
// changes.
void sucheLeere(TZuletztBesuchtRec &e)
{
    const int32_t id = e.ID;
    e = TZuletztBesuchtRec{};
    e.ID = id;
}

// Builds the text of a control list: each record becomes one quoted item with both captions split
// by a semicolon, for example "Rand;Ansicht","Farbe;Druck". Records without a first caption are
// left out.
QString sucheAnzeige(const TZuletztBesuchtRec *e, size_t n)
{
    QStringList teile;
    for (size_t k = 0; k < n; ++k)
        if (!e[k].anzeigecaption1.isEmpty())
            teile << QLatin1Char('"') + e[k].anzeigecaption1 + QLatin1Char(';') +
                         e[k].anzeigecaption2 + QLatin1Char('"');
    return teile.join(QLatin1Char(','));
}

// Number of items of a comma list that contain w.
int32_t sucheTreffer(const QString &liste, const QString &w)
{
    // w must already be in upper case, since only the items are converted here. Items are counted,
    // not occurrences: ROT in "Rot,Rotbraun,Blau" gives 2.
    int32_t n = 0;
    for (const QString &item : kommaText(liste))
        if (item.toUpper().contains(w))
            ++n;
    return n;
}

// Each value of ExpertenmodusIndex has its own registry value, for instance "Rechts2" for 2, so
// the modes keep separate lists.
QString sucheWertName(int32_t slot)
{
    return QStringLiteral("Rechts") + QString::number(slot);
}

} // namespace

// --- Summaries in captions

void TRechtsCtrlInterface::AddEingestellt(QString &s, const QString &neu, bool komma)
{
    if (neu.isEmpty())
        return;
    // The first part gets a leading blank because EndEingestellt puts its label directly in front.
    // "A" and then "B" with komma give " A, B".
    if (s.isEmpty())
        s = QLatin1Char(' ') + neu;
    else
        s += (komma ? QStringLiteral(", ") : QStringLiteral(" ")) + neu;
}

// To be called once, after the last AddEingestellt. A summary of more than 70 characters is cut to
// 68 plus two dots, so it stays at 70; the label is not counted.
void TRechtsCtrlInterface::EndEingestellt(QString &s)
{
    if (s.size() > 70)
        s = s.left(68) + QStringLiteral("..");
    // ZerlegeEintrag and the search recognise summary captions by this label, the search even
    // including its tags. A change of wording has to be made there too.
    s = QStringLiteral("<b>eingestellt:</b>") + (s.isEmpty() ? QStringLiteral(" -") : s);
}

// --- Entry texts

QString TRechtsCtrlInterface::EintragText(int32_t i, const QString &t) const
{
    if (i < 0 || i >= arr.size())
        return QString();
    QString text;
    const enumRechtsCtrlFeldAttribut a = arr[i].Feldattribut;
    // A container stands for itself: caption and its own index, as in "Farben[12]". t is ignored
    // here.
    if (a == eRechtsCtrlGruppe || a == eRechtsCtrlKapitel) {
        text = arr[i].Caption + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
    } else {
        // Any other element is located by the nearest group or chapter at or above it in arr. If
        // there is none, the result is empty and MerkeLetzteEinstellung stores nothing.
        int32_t c = -1;
        for (int32_t j = i; j >= 0 && c < 0; --j)
            if (arr[j].Feldattribut == eRechtsCtrlGruppe ||
                arr[j].Feldattribut == eRechtsCtrlKapitel)
                c = j;
        if (c < 0)
            return QString();
        // With a text the container follows in brackets, as in "Rahmen[Farben/12]"; without one
        // the container alone is described, which gives the same form as above.
        if (!t.isEmpty())
            text = t + QLatin1Char('[') + arr[c].Caption + QLatin1Char('/') + QString::number(c) +
                   QLatin1Char(']');
        else
            text = arr[c].Caption + QLatin1Char('[') + QString::number(c) + QLatin1Char(']');
    }
    // The tags must go because OeffneEintrag compares the stored container caption with captions
    // stripped in the same way.
    text.remove(QStringLiteral("<b>"));
    text.remove(QStringLiteral("</b>"));
    return text;
}

// Reverse of EintragText: splits "Farben[12]" or "Rahmen[Farben/12]" into index, container caption
// and display texts. The text may come from the registry, so the index need not fit the present
// arr; each access is therefore preceded by gueltig. The record's ID is left untouched.
void TRechtsCtrlInterface::ZerlegeEintrag(TZuletztBesuchtRec &e, const QString &text) const
{
    e.anzeigecaption2.clear();
    auto gueltig = [this](int32_t n) { return n >= 0 && n < arr.size(); };
    // Walks up to the group that holds element n, or returns -1. n must be a valid index, which
    // the callers check first.
    auto gruppeBis = [this](int32_t n) {
        for (int32_t j = n; j >= 0; --j)
            if (arr[j].Feldattribut == eRechtsCtrlGruppe)
                return j;
        return -1;
    };
    // An index part that is not a number leads nowhere; the caption still may.
    auto zahl = [](const QString &s) {
        bool ok = false;
        const int32_t n = s.trimmed().toInt(&ok);
        return ok ? n : -1;
    };
    const int lb = text.indexOf(QLatin1Char('['));
    const QString vor = lb < 0 ? text : text.left(lb);
    const QString nach = lb < 0 ? QString() : text.mid(lb + 1);
    const int slash = nach.indexOf(QLatin1Char('/'));
    // No slash means the entry names a container itself. A missing closing bracket is tolerated,
    // and a missing index becomes -1 through zahl.
    if (slash < 0) {
        const int rb = nach.indexOf(QLatin1Char(']'));
        e.grknr = zahl(rb < 0 ? nach : nach.left(rb));
        e.anzeigecaption_alt = vor;
        e.anzeigecaption1 = vor;
        e.grkcaption = vor;
        // For a chapter the second line names its group: "Farben[12]" below the group "Ansicht"
        // shows "Farben" with "Ansicht", and "Farben (Ansicht)" as the single-line form.
        if (gueltig(e.grknr) && arr[e.grknr].Feldattribut == eRechtsCtrlKapitel) {
            const int32_t g = gruppeBis(e.grknr);
            if (g >= 0) {
                const QString C = sucheBetont(arr[g].Caption);
                e.anzeigecaption_alt += QStringLiteral(" (") + C + QLatin1Char(')');
                e.anzeigecaption2 = C;
            }
        }
        if (gueltig(e.grknr) && arr[e.grknr].Feldattribut == eRechtsCtrlGruppe) {
            const QString G = arr[e.grknr].Caption;
            const QString fett = sucheZwischen(G, QStringLiteral("<b>"), QStringLiteral("</b>"));
            // A group caption that is only partly bold is split there: "<b>A</b>B" gives "A" and
            // "B". The 4 is the length of the closing tag.
            if (!G.contains(QLatin1String("eingestellt")) && G.contains(QLatin1String("<b>"))) {
                const int ende = G.indexOf(QLatin1String("</b>"));
                e.anzeigecaption1 = fett;
                e.anzeigecaption2 = ende < 0 ? QString() : G.mid(ende + 4);
                e.anzeigecaption_alt = e.anzeigecaption1 + QLatin1Char(' ') + e.anzeigecaption2;
            } else if (G.contains(QLatin1String("eingestellt")) &&
                       G.contains(QLatin1String("<b>"))) {
                // Here the rest of the caption is a summary of current settings that changes with
                // them, so only the first bold part is shown, with a fixed second line.
                e.anzeigecaption_alt = fett;
                e.anzeigecaption1 = fett;
                e.anzeigecaption2 = QStringLiteral("Themenbereich");
            }
        }
    } else {
        e.grkcaption = nach.left(slash);
        // What follows a colon in the container caption is dropped for display only; grkcaption
        // keeps the full text for the lookup in OeffneEintrag.
        const int dp = e.grkcaption.indexOf(QLatin1Char(':'));
        const QString K = dp < 0 ? e.grkcaption : e.grkcaption.left(dp);
        e.anzeigecaption_alt = vor + QStringLiteral(" [") + K + QLatin1Char(']');
        e.anzeigecaption1 = vor;
        e.anzeigecaption2 = K;
        QString rest = nach.mid(slash + 1);
        // The container caption may itself contain a slash. In "Rahmen[Ein/Aus/12]" the rest is
        // "Aus/12]", and skipping one more slash still finds 12, while grkcaption is just "Ein".
        if (const int s2 = rest.indexOf(QLatin1Char('/')); s2 >= 0)
            rest = rest.mid(s2 + 1);
        const int rb = rest.indexOf(QLatin1Char(']'));
        e.grknr = zahl(rb < 0 ? rest : rest.left(rb));
        // When the index leads to a chapter, the current captions replace the stored one, with the
        // group in front: "Ansicht > Farben".
        if (gueltig(e.grknr) && arr[e.grknr].Feldattribut == eRechtsCtrlKapitel) {
            const QString H = sucheBetont(arr[e.grknr].Caption);
            const int32_t g = gruppeBis(e.grknr);
            if (g >= 0)
                e.anzeigecaption2 = sucheBetont(arr[g].Caption) + QStringLiteral(" > ") + H;
        }
    }
    // A colon goes only if it is the first one and the last character: "Rahmen:" becomes "Rahmen",
    // but "a:b:" stays as it is.
    const int dp = e.anzeigecaption1.indexOf(QLatin1Char(':'));
    if (dp >= 0 && dp == e.anzeigecaption1.size() - 1)
        e.anzeigecaption1.chop(1);
    e.komplett = text;
}

// --- Recent settings

void TRechtsCtrlInterface::baueZuletztListe()
{
    // Has to run after each change of ZuletztBesucht; the control list shows this string, not the
    // records.
    szuletztbesucht = sucheAnzeige(ZuletztBesucht.data(), ZuletztBesucht.size());
}

void TRechtsCtrlInterface::MerkeLetzteEinstellung(int32_t id, QObject *c)
{
    const int32_t slot = ExpertenmodusIndex;
    // The modes -1 and 0 keep no list, and an index outside arr has no caption to store.
    if (slot == -1 || slot == 0 || id < 0 || id >= arr.size())
        return;
    QString t = arr[id].Caption;
    // In a checklist grid the caption covers all its items, so the text comes from the control
    // that fired. A sender that is not a widget is passed on as null.
    if (arr[id].Feldtyp == eRechtsCtrlChecklistGrid)
        t = GetCaptionCheckListBoxItemChecked(qobject_cast<QWidget *>(c));
    const QString eintrag = EintragText(id, t);
    if (eintrag.isEmpty())
        return;
    // Written and read under the program's own key.
    const QString key = qdplatform::Registry::QardistoKey;
    QString alt;
    if (!oStrings().LeseRegistryString(key, sucheWertName(slot), alt))
        alt.clear();
    QStringList liste = sucheKommaLesen(alt);
    // The entry moves to the front instead of appearing twice: A,B,C with C used again becomes
    // C,A,B. The list is then cut to five, dropping the oldest.
    if (!liste.isEmpty()) {
        const qsizetype k = liste.lastIndexOf(eintrag);
        if (k >= 0)
            liste.removeAt(k);
    }
    liste.insert(0, eintrag);
    while (liste.size() > 5)
        liste.removeLast();
    oStrings().SchreibeRegistryString(key, sucheWertName(slot), kommaTextAus(liste), 0);
    // Records beyond the end of the list are cleared too, so nothing of an earlier, longer list
    // remains.
    for (size_t k = 0; k < ZuletztBesucht.size(); ++k) {
        sucheLeere(ZuletztBesucht[k]);
        if (qsizetype(k) < liste.size())
            ZerlegeEintrag(ZuletztBesucht[k], liste[qsizetype(k)]);
    }
    baueZuletztListe();
    UpdateElement(&szuletztbesucht);
}

// Builds the section of recent settings together with the search below it. Without a stored value
// for the mode neither of them is added, and the two IDs keep their previous values.
void TRechtsCtrlInterface::AddStdZuletztBesucht()
{
    if (ExpertenmodusIndex == -1 || ExpertenmodusIndex == 0)
        return;
    QString wert;
    if (!oStrings().LeseRegistryString(qdplatform::Registry::QardistoKey,
                                       sucheWertName(ExpertenmodusIndex), wert))
        return;
    AddStdKapitel(kLetzteEinstellungen, false, QString(), eRechtsCtrlFeldtypNone, nullptr, {},
                  eRechtsCtrlEinstellungenUnten, false);
    // GetLastID and SetLastAddVisible refer to the element added last, so they must follow their
    // Add call before anything else is added.
    ID_KapitelBtn_Zuletztbesucht = GetLastID();
    SetLastAddVisible(false);
    for (TZuletztBesuchtRec &e : ZuletztBesucht)
        e = TZuletztBesuchtRec{};
    const QStringList liste = sucheKommaLesen(wert);
    // Bounded on both sides: the registry text may hold more items than there are records, or
    // fewer.
    for (qsizetype k = 0; k < liste.size() && k < qsizetype(ZuletztBesucht.size()); ++k)
        ZerlegeEintrag(ZuletztBesucht[size_t(k)], liste[k]);
    baueZuletztListe();
    // The address of the string is more than a data source: UpdateElement and the filter of the
    // search identify the list by it later on.
    AddStdControlList(&szuletztbesucht, 2, rufe(QStringLiteral("ZuletztBesuchtOnClick")),
                      eRechtsCtrlEinstellungenUnten);
    AddStdAbsatz(false, eRechtsCtrlEinstellungenUnten);
    AddStdSuche(QStringLiteral("Suche"), &Suchfeld, rufe(QStringLiteral("SucheOnChange")),
                eRechtsCtrlEinstellungenUnten);
    // The search needs this index to skip its own field, whose value would otherwise match every
    // word typed.
    ID_Suche_Suchfeld = GetLastID();
    ssuchergebnis = sucheAnzeige(Suchergebnis.data(), Suchergebnis.size());
    AddStdControlList(&ssuchergebnis, 1, rufe(QStringLiteral("SuchergebnisOnClick")),
                      eRechtsCtrlEinstellungenUnten);
    SetLastAddVisible(false);
}

// --- Opening an entry

void TRechtsCtrlInterface::OeffneEintrag(int32_t nr, bool ausSuche)
{
    // With a number out of range, such as -1 for no item, e stays empty and the method returns
    // without a message.
    TZuletztBesuchtRec e;
    if (ausSuche && nr >= 0 && nr < int32_t(Suchergebnis.size()))
        e = Suchergebnis[size_t(nr)];
    else if (!ausSuche && nr >= 0 && nr < int32_t(ZuletztBesucht.size()))
        e = ZuletztBesucht[size_t(nr)];
    if (e.anzeigecaption_alt.isEmpty())
        return;
    auto gruppeBis = [this](int32_t n) {
        for (int32_t j = n; j >= 0; --j)
            if (arr[j].Feldattribut == eRechtsCtrlGruppe)
                return j;
        return -1;
    };
    int32_t gruppe = -1, kapitel = -1;
    // The stored index is tried first and counts only if it lies in arr and points to a group or
    // chapter.
    if (e.grknr >= 0 && e.grknr < arr.size()) {
        if (arr[e.grknr].Feldattribut == eRechtsCtrlGruppe)
            gruppe = e.grknr;
        else if (arr[e.grknr].Feldattribut == eRechtsCtrlKapitel) {
            kapitel = e.grknr;
            gruppe = gruppeBis(kapitel);
        }
    }
    // The index led to no container, so the caption decides: tags removed, upper and lower case
    // ignored, first match wins. This still finds a topic whose position has shifted.
    if (gruppe < 0 && kapitel < 0) {
        const QString gesucht = e.grkcaption.toUpper();
        for (int32_t i = 0; i < arr.size(); ++i) {
            const enumRechtsCtrlFeldAttribut a = arr[i].Feldattribut;
            if (a != eRechtsCtrlGruppe && a != eRechtsCtrlKapitel)
                continue;
            QString c = arr[i].Caption;
            c.remove(QStringLiteral("<b>"));
            c.remove(QStringLiteral("</b>"));
            if (c.toUpper() != gesucht)
                continue;
            if (a == eRechtsCtrlGruppe)
                gruppe = i;
            else {
                kapitel = i;
                gruppe = gruppeBis(i);
            }
            break;
        }
    }
    // Two steps that would show separately are put under one drawing lock; the scope guard
    // releases it on every way out of the block.
    if (kapitel >= 0) {
        const QString caller =
            QStringLiteral("RechtsCtrl OeffneEintrag (Form_SplitViewRechtsInner)");
        const bool genommen = sperreZeichnen(caller);
        const auto aus = qScopeGuard([&] { entsperreZeichnen(genommen, caller); });
        // The two calls count differently. For a group at index 12 and a chapter at 15 they
        // receive 11 and 16; a chapter without a group passes -1.
        OeffneGruppeManuell(gruppe >= 0 ? gruppe - 1 : -1);
        KapitelEinAus(kapitel + 1);
    } else if (gruppe >= 0) {
        OeffneGruppeManuell(gruppe - 1);
    } else {
        qdrechts::Hinweis()(
            QStringLiteral("Einstellungen"), QStringLiteral("Das Thema wurde nicht gefunden."),
            QStringLiteral("Wahrscheinlich wurde das Thema bei einem Programmupdate umbenannt und "
                           "ist unter einer leicht geänderten Bezeichnung bei den Einstellungen "
                           "weiterhin vorhanden."));
    }
}

// --- Search

void TRechtsCtrlInterface::SucheOnChange(QObject *)
{
    // One timer is created on first use and restarted on each change, so the search starts only
    // after 200 ms without further input and not for every key.
    if (!TimerSuche) {
        TimerSuche = std::make_unique<QTimer>();
        TimerSuche->setInterval(200);
        QTimer *t = TimerSuche.get();
        // The timer is also the context object of the connection, so the lambda with its captured
        // this disappears together with the timer.
        QObject::connect(t, &QTimer::timeout, t, [this, t] { TimerSucheOnTimer(t); });
    }
    TimerSuche->stop();
    TimerSuche->start();
}

// Runs the search: every searchable element scores the words found in it, the scores are added up
// on its group and chapter, and the best containers become the result list. The results are places
// to open, not single settings.
void TRechtsCtrlInterface::TimerSucheOnTimer(QObject *)
{
    // The timer is a repeating one; without this stop the search would run again every 200 ms.
    if (TimerSuche)
        TimerSuche->stop();
    // Keeps a second run out while one is in progress. The guard below resets the flag together
    // with the drawing lock.
    if (intimersuche)
        return;
    intimersuche = true;
    const QString caller =
        QStringLiteral("RechtsCtrl TimerSucheOnTimer (Form_SplitViewRechtsInner)");
    const bool genommen = sperreZeichnen(caller);
    const auto aus = qScopeGuard([&] {
        entsperreZeichnen(genommen, caller);
        intimersuche = false;
    });

    // Must come before Suchfeld is read, because the search text is taken from the member and not
    // from the control.
    DatenAusForm();
    QString text = Suchfeld.toUpper().trimmed();
    for (TZuletztBesuchtRec &e : Suchergebnis)
        sucheLeere(e);

    QStringList woerter;
    // Splits at single blanks, so two blanks in a row give an empty word, which the scoring skips.
    // An empty search field leaves one empty word: nothing scores and the list is emptied.
    for (int b = int(text.indexOf(QLatin1Char(' '))); b >= 0;
         b = int(text.indexOf(QLatin1Char(' ')))) {
        woerter << text.left(b);
        text = text.mid(b + 1);
    }
    if (!text.isEmpty() || woerter.isEmpty())
        woerter << text;

    QMap<int32_t, int32_t> punkte; // container index -> score
    QList<int32_t> reihenfolge;
    for (int32_t i = 0; i < arr.size(); ++i) {
        const TRechtsCtrlRec &r = arr[i];
        const enumRechtsCtrlFeldTyp t = r.Feldtyp;
        const enumRechtsCtrlFeldAttribut a = r.Feldattribut;
        // Left out are the search field, both lists of this section, invisible elements, pure
        // labels and images, and the elements that only open or close a container. They would
        // yield hits that lead nowhere.
        if (i == ID_Suche_Suchfeld || !r.visible || r.Caption == kLetzteEinstellungen ||
            r.varpointer == &ssuchergebnis || r.varpointer == &szuletztbesucht ||
            t == eRechtsCtrlFeldtypNone || t == eRechtsCtrlLabel || t == eRechtsCtrlImage ||
            t == eRechtsCtrlVirtImage || a == eRechtsCtrlFeldAttributNone ||
            a == eRechtsCtrlGruppeBtn || a == eRechtsCtrlEndGruppe || a == eRechtsCtrlKapitelBtn)
            continue;
        const QString caption = r.Caption.toUpper();
        const QString zusatz = r.Zusatz.toUpper();
        const bool istText = r.vartype == eRechtsCtrlString && r.varpointer;
        // The cast of varpointer is valid only because vartype says string; hence the check of
        // both in istText.
        const QString wert =
            istText ? static_cast<const QString *>(r.varpointer)->toUpper() : QString();
        int32_t score = 0;
        for (const QString &w : woerter) {
            if (w.isEmpty())
                continue;
            // A word counts at the first place that contains it: caption, then Zusatz, then the
            // string value. The words add up, so an element matching one of two words is still a
            // hit, just a weaker one.
            if (caption.contains(w))
                score += t == eRechtsCtrlChecklistGrid ? sucheTreffer(r.Caption, w) : 1;
            else if (zusatz.contains(w))
                score += t == eRechtsCtrlLabelRadiogroup ? sucheTreffer(r.Zusatz, w) : 1;
            else if (istText && wert.contains(w))
                score += t == eRechtsCtrlComboauswahl || t == eRechtsCtrlLabelComboauswahl
                             ? sucheTreffer(r.Zusatz, w)
                             : 1;
        }
        if (score <= 0)
            continue;
        int32_t G = -1, K = -1;
        for (int32_t j = i; j >= 0 && G < 0; --j)
            if (arr[j].Feldattribut == eRechtsCtrlGruppe)
                G = j;
        if (a != eRechtsCtrlGruppe)
            for (int32_t j = i; j >= 0 && K < 0; --j)
                if (arr[j].Feldattribut == eRechtsCtrlKapitel)
                    K = j;
        // A chapter above the group belongs to an earlier group: with G = 20 and K = 15 it is
        // dropped. Chapters whose caption is a settings summary are dropped too, and their hits go
        // to the group alone.
        if (K >= 0 && (K < G || arr[K].Caption.contains(QLatin1String("<b>eingestellt:</b>"))))
            K = -1;
        // Group and chapter both get the score, so a group collects the sum of everything inside
        // it and ranks at least as high as its chapters.
        for (const int32_t c : {G, K}) {
            if (c < 0)
                continue;
            if (!punkte.contains(c))
                reihenfolge << c;
            punkte[c] += score;
        }
    }
    QStringList zeilen;
    // Five digits with leading zeros make the text order equal to the numeric order of the scores:
    // "00012;7" sorts above "00009;31". With equal scores the index is compared as text, so after
    // the reversal 9 comes before 12.
    for (const int32_t c : reihenfolge)
        zeilen << QStringLiteral("%1;%2").arg(punkte[c], 5, 10, QLatin1Char('0')).arg(c);
    std::sort(zeilen.begin(), zeilen.end());
    std::reverse(zeilen.begin(), zeilen.end());

    for (qsizetype k = 0; k < zeilen.size() && k < qsizetype(Suchergebnis.size()); ++k) {
        const int32_t idx = zeilen[k].section(QLatin1Char(';'), 1).toInt();
        TZuletztBesuchtRec &e = Suchergebnis[size_t(k)];
        e.komplett = EintragText(idx, QString());
        ZerlegeEintrag(e, e.komplett);
        // Different containers can show the same two captions. Only the better ranked one keeps
        // its record, as the user could not tell the lines apart.
        for (qsizetype j = 0; j < k; ++j)
            if (Suchergebnis[size_t(j)].anzeigecaption1 == e.anzeigecaption1 &&
                Suchergebnis[size_t(j)].anzeigecaption2 == e.anzeigecaption2) {
                sucheLeere(e);
                break;
            }
    }
    // The string has to be rebuilt before the calls below, since the content of the list, its
    // visibility and the line all depend on it.
    ssuchergebnis = sucheAnzeige(Suchergebnis.data(), Suchergebnis.size());
    UpdateElement(&ssuchergebnis);
    VisibleElement(&ssuchergebnis, !ssuchergebnis.isEmpty());
    zeigeTrennlinie(!ssuchergebnis.isEmpty());
    ZeigeLetzteEinstellungen(false, true);
}

// The line above the lower settings area, at the area's top.
void TRechtsCtrlInterface::zeigeTrennlinie(bool sichtbar)
{
    if (!Form_PanelRechtsEinstellungenUntenTrennlinie)
        return;
    auto *linie = static_cast<QWidget *>(Form_PanelRechtsEinstellungenUntenTrennlinie);
    linie->setVisible(sichtbar);
    linie->move(linie->x(), 0);
}

// The recent settings and the search field take turns: showing one hides the other. With
// umschalten the chapter is also opened or closed to match.
void TRechtsCtrlInterface::ZeigeLetzteEinstellungen(bool zeigen, bool umschalten)
{
    const int32_t id = ID_KapitelBtn_Zuletztbesucht;
    const bool gueltig = id > 0 && id < arr.size();
    // Taken before the visibility is changed, so the comparison below sees the state on entry.
    // KapitelEinAus then runs only on a real change and not on repeated calls with the same value.
    const bool war = gueltig && arr[id].visible;
    if (gueltig)
        VisibleElementByID(id, zeigen, false);
    VisibleElement(&Suchfeld, !zeigen);
    if (zeigen)
        VisibleElement(&ssuchergebnis, false);
    if (gueltig && umschalten && zeigen != war)
        KapitelEinAus(id + 1);
    // The line is needed as soon as either the recent settings or some search results are there to
    // be set apart.
    zeigeTrennlinie(zeigen || !ssuchergebnis.isEmpty());
}

// --- Handlers of the section

void TRechtsCtrlInterface::LetzteEinstellungenZeigenOnClick(QObject *)
{
    ZeigeLetzteEinstellungen(true, true);
}

namespace {
// Index of the clicked item of a control list: kept on the list by its draw and click steps.
int32_t sucheItemIndex(QObject *o)
{
    // The click may come from a label inside the list, so the search climbs the parents to the
    // list or the first object with an ItemIndex. Without one the result is -1, which
    // OeffneEintrag ignores.
    for (; o; o = o->parent())
        if (qobject_cast<TControlList *>(o) || o->property("ItemIndex").isValid())
            return o->property("ItemIndex").toInt();
    return -1;
}
} // namespace

void TRechtsCtrlInterface::ZuletztBesuchtOnClick(QObject *Sender)
{
    // The entry is opened first; only then does the section switch back to the search field.
    OeffneEintrag(sucheItemIndex(Sender), false);
    ZeigeLetzteEinstellungen(false, true);
}

void TRechtsCtrlInterface::SuchergebnisOnClick(QObject *Sender)
{
    OeffneEintrag(sucheItemIndex(Sender), true);
    // Only hides the list. The records and ssuchergebnis stay, so SucheOnEnter can show the same
    // results again.
    VisibleElement(&ssuchergebnis, false);
    zeigeTrennlinie(false);
    ZeigeLetzteEinstellungen(false, true);
}

// Starts no new search, but brings back what the last one left when the field is entered again.
void TRechtsCtrlInterface::SucheOnEnter(QObject *)
{
    VisibleElement(&ssuchergebnis, !ssuchergebnis.isEmpty());
    zeigeTrennlinie(!ssuchergebnis.isEmpty());
    ZeigeLetzteEinstellungen(false, true);
}

// Fills the template labels of list n with the texts of row k. The labels are shared by all rows,
// so this has to run for each row right before it is drawn.
void TRechtsCtrlInterface::ControlListBeforeDrawItem(int32_t n, int32_t k)
{
    // n is part of the control's name and also the index into tsControllists, so it is checked
    // before either use.
    if (n < 1 || n > 10)
        return;
    const QString name = QStringLiteral("RechtsCtrlCtrlList") + QString::number(n);
    TControlList *liste = nullptr;
    // The list may be in any of the seven areas; areas without a container are passed over and the
    // first match ends the search.
    for (int32_t b = 0; b < 7 && !liste; ++b)
        if (QWidget *c = BereichsContainer(b))
            liste = c->findChild<TControlList *>(name);
    const QStringList &zeilen = tsControllists[size_t(n)];
    if (!liste || k < 0 || k >= zeilen.size() || !liste->Vorlage())
        return;
    // Column 1 and column 2 of the line, separated by ";" outside quotes.
    const QString zeile = zeilen[k];
    QString spalte[2];
    bool inQuote = false;
    int s = 0;
    // Quotes are dropped and protect what they enclose: Rand;"a;b" gives "Rand" and "a;b". Only
    // the first free semicolon separates, later ones stay in the second column.
    for (const QChar c : zeile) {
        if (c == QLatin1Char('"'))
            inQuote = !inQuote;
        else if (c == QLatin1Char(';') && !inQuote && s == 0)
            s = 1;
        else
            spalte[s] += c;
    }
    for (QLabel *l : liste->Vorlage()->findChildren<QLabel *>()) {
        // The upper label is recognised by its name or by its top alignment; every other label in
        // the template receives the second column.
        const bool oben = l->objectName() == QLatin1String("Zeile1") ||
                          l->property("Align").toString() == QLatin1String("alTop");
        l->setText(spalte[oben ? 0 : 1].trimmed());
    }
}
