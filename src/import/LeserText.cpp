/*
 * Reads a plain-text log line by line into a project's log table and reports what could not be
 * taken over. Einlesen_Logbuch_Text skips the lines before the data and has textSatz turn the
 * remaining lines that are not blank into records. During that loop textSatz also gathers column
 * widths and losses in variables owned by the reader. Only after the last record do the widths go
 * into the log's header and the losses, through textRestHinweise, into the run's hints.
 */
#include "base/FileSS.h"
#include "base/qvstring.h"
#include "import/LogEinlesenFkt.h"
#include "import/LogLeser.h"
#include "platform/codepage.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

constexpr uint8_t kTextTypTrenn = 2;
constexpr int kTextSchritt = 1000;
constexpr int kNamenGezeigt = 20;

// Runs of separators outside qualified text become one separator.
QString verdichteTrenner(const QString &zeile, QChar trenn, QChar qualifier)
{
    QString r;
    r.reserve(zeile.size());
    bool inText = false;
    // Qualifiers are copied too, so the later split still sees them: a;;"b;;c" becomes a;"b;;c".
    // Leading separators shrink to one rather than vanish, which keeps the empty first field.
    for (QChar c : zeile) {
        if (!qualifier.isNull() && c == qualifier)
            inText = !inText;
        else if (!inText && c == trenn && !r.isEmpty() && r.back() == trenn)
            continue;
        r += c;
    }
    return r;
}

// The fields of the names line: the first line, when the data begin after it and it named the
// columns (one of its first 52 fields, cut to a column name's length, is its column's name).
QStringList namenAusErsterZeile(const QString &zeile, const TLLogbuch &LL)
{
    if (zeile.isEmpty())
        return {};
    const QStringList f = qdimport::textFelder(
        zeile, QChar(uint8_t(LL.Trennz)), QChar(uint8_t(LL.TextZeichen)), LL.TrennzZusammen != 0);
    const int n = std::min<int>(int(f.size()), qdimport::kSpaltenMax);
    // One matching name is enough, so columns renamed since do not hide the names line. The whole
    // list is returned, because textRestHinweise looks up the names of columns beyond kSpaltenMax
    // in it.
    for (int k = 0; k < n; ++k) {
        const QString name = LL.DBBlock[k].s.str();
        if (!name.trimmed().isEmpty() && f[k].left(11) == name)
            return f;
    }
    return {};
}

} // namespace

QStringList qdimport::textFelder(const QString &zeile, QChar trenn, QChar qualifier, bool zusammen)
{
    return qdqso::teileZeile(zusammen ? verdichteTrenner(zeile, trenn, qualifier) : zeile, trenn,
                             qualifier);
}

// A trenn of 0 means fixed width: the line is converted as it stands and no columns are measured.
// breiten needs kSpaltenMax entries and only ever grows, so one array can serve a whole file; both
// breiten and rest may be null.
QByteArray qdimport::textSatz(const QString &zeile, char trenn, char qualifier, bool zusammen,
                              uint8_t *breiten, TextRest *rest)
{
    QString z = zeile;
    if (trenn != 0) {
        const QChar t{uint8_t(trenn)}, q{uint8_t(qualifier)};
        if (zusammen)
            z = verdichteTrenner(z, t, q);
        if (breiten || rest) {
            // The runs are already condensed in z, hence false here.
            const QStringList felder = textFelder(z, t, q, false);
            const int n = std::min<int>(int(felder.size()), kSpaltenMax);
            if (breiten)
                for (int k = 0; k < n; ++k)
                    breiten[k] = uint8_t(
                        std::max<int>(breiten[k], std::min<int>(int(felder[k].size()), 255)));
            if (rest)
                for (int k = kSpaltenMax; k < felder.size(); ++k) {
                    QList<bool> &w = rest->spaltenMitWert;
                    // Index 0 stands for column kSpaltenMax + 1. A flag once set stays set, and a
                    // field of blanks alone does not set it.
                    if (w.size() <= k - kSpaltenMax)
                        w.resize(k - kSpaltenMax + 1, false);
                    w[k - kSpaltenMax] = w[k - kSpaltenMax] || !felder[k].trimmed().isEmpty();
                }
        }
    }
    const QByteArray b = qdplatform::unicodeToAnsi(z);
    // The length is checked after the conversion, in bytes of the ANSI text.
    if (rest && b.size() > qdqso::kTextZeileMax)
        ++rest->gekuerzt;
    return qdqso::textZeilenSatz(b);
}

QStringList qdimport::textRestHinweise(const TextRest &rest, const QStringList &namen)
{
    QStringList r;
    QList<int> nr;
    for (int i = 0; i < rest.spaltenMitWert.size(); ++i)
        if (rest.spaltenMitWert[i])
            nr << kSpaltenMax + 1 + i;
    if (!nr.isEmpty()) {
        QStringList bereiche;
        // Consecutive numbers are joined: 53, 54, 55, 58 become "53 bis 55, 58".
        for (int i = 0; i < nr.size();) {
            int j = i;
            while (j + 1 < nr.size() && nr[j + 1] == nr[j] + 1)
                ++j;
            bereiche << (j == i ? QString::number(nr[i])
                                : QStringLiteral("%1 bis %2").arg(nr[i]).arg(nr[j]));
            i = j + 1;
        }
        QString text = (nr.size() == 1 ? QStringLiteral("Spalte ") : QStringLiteral("Spalten ")) +
                       bereiche.join(QStringLiteral(", "));
        QStringList gezeigt;
        for (int k : nr) {
            // Column numbers start at 1, list indexes at 0. value() yields an empty string past
            // the end, so a short or empty list of names is fine.
            QString n = namen.value(k - 1).simplified();
            if (n.isEmpty())
                continue;
            // The ellipsis is added only when a further named column follows the first
            // kNamenGezeigt.
            if (gezeigt.size() == kNamenGezeigt) {
                gezeigt << QString(QChar(0x2026));
                break;
            }
            if (n.size() > 20)
                n = n.left(20) + QChar(0x2026);
            gezeigt << n;
        }
        if (!gezeigt.isEmpty())
            text += QStringLiteral(" (") + gezeigt.join(QStringLiteral(", ")) + QLatin1Char(')');
        r << QStringLiteral("Nicht eingelesen (mehr als %1 Spalten): %2.")
                 .arg(kSpaltenMax)
                 .arg(text);
    }
    if (rest.gekuerzt == 1)
        r << QStringLiteral("1 Zeile war länger als %1 Zeichen; nur ihre ersten %1 Zeichen wurden "
                            "eingelesen.")
                 .arg(qdqso::kTextZeileMax);
    else if (rest.gekuerzt > 1)
        r << QStringLiteral("%1 Zeilen waren länger als %2 Zeichen; nur ihre ersten %2 Zeichen "
                            "wurden eingelesen.")
                 .arg(rest.gekuerzt)
                 .arg(qdqso::kTextZeileMax);
    return r;
}

bool qdimport::Einlesen_Logbuch_Text(TLogEinlesenFkt &run)
{
    TdbProject *label = run.dbProjectFest;
    uint8_t breiten[kSpaltenMax] = {};
    TEinlesenKlammer klammer(label);
    TLLogbuch LL;
    label->getLL_(LL);
    klammer.log().LeereTabelle(false);
    if (!run.itext)
        return false;
    klammer.OhneIndexe();
    run.Fortschritt(eEinlesenLBFStart, 0, kTextSchritt, QStringLiteral("Einlesen Logbuch"));
    QCoreApplication::processEvents();

    const bool trennt = LL.DateiTyp == kTextTypTrenn;
    // a re-read measures too: the log may have grown longer values
    const bool messen = trennt;
    TFileSS &f = *run.itext;
    f.reset();
    QString zeile;
    QString ersteZeile;
    int32_t nr = 0;
    // ErsteZeile counts from 1: a value of 3 skips two lines, 0 or 1 skips none and leaves
    // ersteZeile empty. nr goes on counting in the main loop, blank lines included, so it stays
    // the line number in the file.
    for (int32_t i = 1; i < LL.ErsteZeile && f.GetLn(zeile, -1, true); ++i)
        if (++nr == 1)
            ersteZeile = zeile;
    TextRest rest;
    int32_t gespeichert = 0;
    bool ok = true;
    const QChar qualifier{uint8_t(LL.TextZeichen)};
    while (!f.Ende() && f.GetLn(zeile, -1, true)) {
        ++nr;
        // an empty line does not end the log
        if (zeile.trimmed().isEmpty())
            continue;
        // a qualified value still open at the line's end ran past its record
        if (trennt && LL.TextZeichen != 0 && zeile.count(qualifier) % 2 != 0)
            run.beschaedigteZeilen.append(nr);
        const QByteArray satz = textSatz(zeile, trennt ? LL.Trennz : char(0), LL.TextZeichen,
                                         LL.TrennzZusammen != 0, messen ? breiten : nullptr, &rest);
        if (!klammer.Speichere(satz.constData(), int(satz.size()), int32_t(satz.size()),
                               eDBAddFast)) {
            ok = false;
            break;
        }
        ++gespeichert;
        run.Fortschritt(eEinlesenLBFProgress, (gespeichert + 1) % kTextSchritt, 0, QString());
        if (gespeichert % 100 == 0)
            QCoreApplication::processEvents();
    }
    // Ende() stands first so that it also runs after a failed save.
    ok = klammer.Ende() && ok;
    LL.LogbuchAnzahl = gespeichert;
    // Widths from the file can widen a column but never narrow it.
    if (messen)
        for (int k = 0; k < kSpaltenMax; ++k)
            LL.DBBlock[k].anz = std::max(LL.DBBlock[k].anz, breiten[k]);
    label->setLL(LL);
    run.hinweise << textRestHinweise(rest,
                                     trennt ? namenAusErsterZeile(ersteZeile, LL) : QStringList());
    run.Fortschritt(eEinlesenLBFEnd, 0, 0, QString());
    return ok;
}
