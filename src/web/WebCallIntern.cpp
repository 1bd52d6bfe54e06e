/*
 * Cleans text taken from web pages and reads text files into lines; the functions keep no state.
 * ohneTags gives up at a ">" ahead of the first "<", so ohneSpitzeVorTag has to run before it
 * where such a stray sign can occur: "a>b<c>" becomes "ab<c>" and then "ab".
 */
#include "web/WebCallIntern.h"

#include "base/BaseHooks.h"
#include "platform/codepage.h"

#include <QFile>
#include <QStringDecoder>

namespace qdwebcall {

void callSpur(const QString &s)
{
    qdbase::SQLMonitor(s);
}

QString trimD(const QString &s)
{
    qsizetype a = 0;
    qsizetype e = s.size();
    while (a < e && s[a].unicode() <= 32)
        ++a;
    while (e > a && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(a, e - a);
}

QString utf8Regel(const QString &s)
{
    QByteArray b;
    b.reserve(s.size());
    bool mehrbyte = false;
    for (const QChar c : s) {
        bool ok = false;
        // A character without a single-byte form cannot come from a page misread byte by byte, so
        // the text stays as it is.
        const unsigned char u = qdplatform::charToAnsiByte(c, &ok);
        if (!ok)
            return s;
        mehrbyte = mehrbyte || u >= 0x80;
        b.append(char(u));
    }
    if (!mehrbyte)
        return s;
    // The bytes C3 BC decode to "ü"; a lone FC is invalid UTF-8 and leaves s unchanged.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = dec.decode(b);
    return dec.hasError() ? s : r;
}

QString ohneTags(QString s)
{
    for (;;) {
        const qsizetype lt = s.indexOf(QLatin1Char('<'));
        const qsizetype gt = s.indexOf(QLatin1Char('>'));
        if (lt < 0 || gt <= lt)
            return s;
        s.remove(lt, gt - lt + 1);
    }
}

QString ohneSpitzeVorTag(const QString &s)
{
    qsizetype lt = s.indexOf(QLatin1Char('<'));
    if (lt < 0)
        lt = s.size();
    QString vorne = s.left(lt);
    vorne.remove(QLatin1Char('>'));
    return vorne + s.mid(lt);
}

QString nach(const QString &s, const QString &marke)
{
    const qsizetype p = s.indexOf(marke);
    return p < 0 ? s : s.mid(p + marke.size());
}

bool leseZeilen(const QString &datei, QStringList &zeilen)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString t = QString::fromUtf8(f.readAll());
    // CR LF goes first, or each pair would count as two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    zeilen = t.split(QLatin1Char('\n'));
    // A final line end leaves one empty part, which is no line; an empty file gives an empty list.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return true;
}

} // namespace qdwebcall
