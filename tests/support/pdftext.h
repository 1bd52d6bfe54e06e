#pragma once
// Reading printed PDFs back in tests through pdftotext (poppler-utils).
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace qdtest {

inline bool ohnePdftotext()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// pdftotext's output for the PDF with the given switch ("-layout", "-bbox").
inline QString pdfText(const QString &pdf, const QString &art = QStringLiteral("-layout"))
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {art, pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// xMin and yMin (mm) of the first word wort in the PDF, or (-1, -1).
inline QPointF wortPosition(const QString &pdf, const QString &wort)
{
    const QRegularExpression re(
        QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">%1</word>)re")
            .arg(QRegularExpression::escape(wort)));
    const auto m = re.match(pdfText(pdf, QStringLiteral("-bbox")));
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

} // namespace qdtest
