/*
 * Passes questions, notices and errors on to callbacks held in one process-wide service object,
 * and writes them to the error output while the matching callback is unset. The callbacks are
 * looked up on every call, so they can be installed or replaced at run time. Without a callback,
 * the methods that return an answer return false.
 */
#include "base/oMessages.h"

#include "base/DialogDienste.h"

#include <QStringList>

#include <cstdio>

// Created on first use and handed out by reference, so what a caller sets here takes effect for
// later messages.
qdbase::TDialogDienste &qdbase::dialogDienste()
{
    static TDialogDienste dienste;
    return dienste;
}

void qdbase::meldeOhneFenster(const QString &text)
{
    // Carriage returns become blanks because a terminal would jump back and overwrite the line;
    // line feeds stay.
    std::fprintf(stderr, "Qardisto: %s\n",
                 qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
}

namespace {

const qdbase::TDialogDienste &d()
{
    return qdbase::dialogDienste();
}

// Caption, heading and text of a message in one line for the error output.
QString zeile(const QString &a, const QString &b, const QString &c)
{
    QStringList teile;
    // Empty parts are skipped so that no stray separator appears: "", "Import" and "Done" give
    // "Import: Done".
    for (const QString &t : {a, b, c})
        if (!t.isEmpty())
            teile << t;
    return teile.join(QStringLiteral(": "));
}

// A notice through the dialog services, or its line on the error output without them.
bool hinweisZeigen(const QString &caption, const QString &ueberschrift, const QString &hinweis,
                   bool weiter, bool check)
{
    if (d().hinweis)
        return d().hinweis(caption, ueberschrift, hinweis, weiter, check);
    qdbase::meldeOhneFenster(zeile(caption, ueberschrift, hinweis));
    return false;
}

} // namespace

ToMessages &oMessages()
{
    static ToMessages messages;
    return messages;
}

ToMessages::ToMessages()
    : caEingabe(QStringLiteral("Eingabedaten unvollständig!"))
    , caUngueltig(QStringLiteral("Ungültige Daten!"))
{
}

bool ToMessages::qvJaNeinFrage(const QString &caption, const QString &ueberschrift,
                               const QString &frage, bool vorgabe)
{
    if (d().jaNeinFrage)
        return d().jaNeinFrage(caption, ueberschrift, frage, vorgabe);
    qdbase::meldeOhneFenster(zeile(caption, ueberschrift, frage));
    // An unanswerable question counts as no, even when vorgabe is true.
    return false;
}

bool ToMessages::qvJaNeinFragePos(const QString &S, int32_t x, int32_t y)
{
    if (d().jaNeinFragePos)
        return d().jaNeinFragePos(S, x, y);
    // The position has no meaning on the error output and is dropped.
    qdbase::meldeOhneFenster(S);
    return false;
}

bool ToMessages::qvHinweis(const QString &caption, const QString &ueberschrift,
                           const QString &hinweis, bool check)
{
    return hinweisZeigen(caption, ueberschrift, hinweis, false, check);
}

// Differs from qvHinweis only in the weiter flag, which the callback receives.
bool ToMessages::qvWeiter(const QString &caption, const QString &ueberschrift,
                          const QString &hinweis, bool check)
{
    return hinweisZeigen(caption, ueberschrift, hinweis, true, check);
}

void ToMessages::qvFertig(const QString &ueberschrift, const QString &hinweis)
{
    hinweisZeigen(QString(), ueberschrift, hinweis, false, false);
}

void ToMessages::qvAchtung(const QString &ueberschrift, const QString &hinweis)
{
    if (d().achtung)
        d().achtung(ueberschrift, hinweis);
    else
        qdbase::meldeOhneFenster(zeile(QString(), ueberschrift, hinweis));
}

void ToMessages::qvFehler(const QString &fehler)
{
    if (d().fehler)
        d().fehler(fehler);
    else
        qdbase::meldeOhneFenster(fehler);
}

void ToMessages::qvFehlerInfo(const QString &fehler, const QString &titelinfo,
                              const QString &infoort)
{
    // The fallback prints the error text alone; titelinfo and infoort reach the user only through
    // the callback.
    if (d().fehlerInfo)
        d().fehlerInfo(fehler, titelinfo, infoort);
    else
        qdbase::meldeOhneFenster(fehler);
}
