/*
 * Starts a helper program found on PATH as a detached process, and checks whether a text is one
 * plain mail address. starte turns the name into a full path through programmPfad and gives up
 * when that path is empty. istEinfacheAdresse stands apart from the two: it splits at the '@' and
 * runs both halves through istPunktAtom, each with its own character test.
 */
#include "platform/MailStarter.h"

#include <QProcess>
#include <QStandardPaths>

namespace qdplatform::mail {

QString programmPfad(const QString &name)
{
    // Only a bare program name is looked up; a path is never taken from outside.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    return QStandardPaths::findExecutable(name);
}

bool starte(const QStringList &argumente, const QString &programm)
{
    const QString pfad = programmPfad(programm);
    // Empty covers both a refused name and a program that was not found.
    if (pfad.isEmpty())
        return false;
    return QProcess::startDetached(pfad, argumente);
}

namespace {

// The longest address a mail path carries: 256 octets less the two angle brackets.
constexpr qsizetype kMaxAdresseLaenge = 254;

// A dot-atom: parts of allowed characters, one dot between them.
bool istPunktAtom(const QString &s, bool (*zeichenErlaubt)(QChar))
{
    if (s.isEmpty())
        return false;
    // split keeps empty parts, so "a..b", ".a" and "a." each yield one and are refused.
    for (const QString &teil : s.split(QLatin1Char('.'))) {
        if (teil.isEmpty())
            return false;
        for (const QChar c : teil)
            if (!zeichenErlaubt(c))
                return false;
    }
    return true;
}

bool lokalesZeichen(QChar c)
{
    // Half of a surrogate pair is no letter, so characters outside the basic plane are refused.
    if (c.unicode() >= 0x80)
        return c.isLetterOrNumber();
    return (c.unicode() >= 'a' && c.unicode() <= 'z') ||
           (c.unicode() >= 'A' && c.unicode() <= 'Z') ||
           (c.unicode() >= '0' && c.unicode() <= '9') ||
           QStringView(u"!#$&*+-/=?^_{|}~").contains(c);
}

bool domainZeichen(QChar c)
{
    if (c.unicode() >= 0x80)
        return c.isLetterOrNumber();
    return (c.unicode() >= 'a' && c.unicode() <= 'z') ||
           (c.unicode() >= 'A' && c.unicode() <= 'Z') ||
           (c.unicode() >= '0' && c.unicode() <= '9') || c == QLatin1Char('-');
}

} // namespace

bool istEinfacheAdresse(const QString &adresse)
{
    if (adresse.size() > kMaxAdresseLaenge)
        return false;
    const qsizetype at = adresse.indexOf(QLatin1Char('@'));
    // The index of '@' is also the length of the local part, which must be 1 to 64.
    if (at <= 0 || at > 64 || adresse.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    const QString domain = adresse.mid(at + 1);
    if (!istPunktAtom(adresse.left(at), &lokalesZeichen) || !istPunktAtom(domain, &domainZeichen))
        return false;
    // No label is empty here, as istPunktAtom has refused those. "a@b-c.de" passes, "a@-b.de" does
    // not.
    for (const QString &label : domain.split(QLatin1Char('.')))
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
    return true;
}

} // namespace qdplatform::mail
