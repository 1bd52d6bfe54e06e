#include "base/EMail.h"

#include "base/oMessages.h"
#include "platform/MailStarter.h"
#include "platform/shell.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

namespace qdbase {
namespace {

const QString txtDateiFehlt = QStringLiteral("Datei nicht gefunden");
const QString txtCaption = QStringLiteral("EMail");
const QString txtAdresseUngueltig =
    QStringLiteral("Die E-Mail-Adresse ist ungültig und wird nicht verwendet:");
const QString txtUeberschrift = QStringLiteral("Datei versenden");
const QString txtEinfuegen =
    QStringLiteral("Im sich jetzt öffnenden EMail-Fenster fügen Sie die Datei mit den Tasten "
                   "\"Strg+V\" oder mit rechter Maustaste und Auswahlmenü \"Einfügen\" ein.");
const QString txtOrdner = QStringLiteral(
    "Gleichzeitig mit dem EMail-Fenster öffnet sich auch der Ordner mit den Dateien, die "
    "einfach mit der Maus in die EMail gezogen werden können.");

// The longest the query of the default mail program may take.
constexpr int abfrageMs = 5000;

// Encodes an address list of a mailto link; the separators of the list stay.
QString mailAdresseKodiert(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s, "@!$()*+,;"));
}

QString feldKodiert(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// The attachment files as a file list on the clipboard.
void dateienInZwischenablage(const QStringList &dateien)
{
    QClipboard *cb = QGuiApplication::clipboard();
    if (!cb)
        return;
    QList<QUrl> urls;
    for (const QString &d : dateien)
        urls << QUrl::fromLocalFile(QFileInfo(d).absoluteFilePath());
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    cb->setMimeData(mime.release());
}

} // namespace

MailStarter &mailStarter()
{
    // The mail helper is found on PATH; it never runs through a shell.
    static MailStarter s([](const QString &programm, const QStringList &argumente) {
        return qdplatform::mail::starte(argumente, programm);
    });
    return s;
}

MailAbfrage &mailAbfrage()
{
    static MailAbfrage a([](const QString &programm, const QStringList &argumente) {
        QProcess p;
        p.start(programm, argumente, QIODevice::ReadOnly);
        if (!p.waitForFinished(abfrageMs) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            p.kill();
            p.waitForFinished(abfrageMs);
            return QString();
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    });
    return a;
}

QString GetDefaultMailApplication()
{
    return mailAbfrage()(QStringLiteral("xdg-mime"),
                         QStringList{QStringLiteral("query"), QStringLiteral("default"),
                                     QStringLiteral("x-scheme-handler/mailto")})
        .trimmed();
}

QString MailtoAdresse(const QString &ToAdress, const QString &Subject, const QString &Mailtext)
{
    QString r = QStringLiteral("mailto:") + mailAdresseKodiert(ToAdress) + QLatin1Char('?');
    if (!Subject.isEmpty())
        r += QStringLiteral("subject=") + feldKodiert(Subject);
    if (!Mailtext.isEmpty())
        r += QStringLiteral("&Body=") + feldKodiert(Mailtext);
    return r;
}

bool SendMail(const QString &Subject, const QString &Mailtext, const QString &FromName,
              const QString &FromAdress, const QString &ToName, const QString &ToAdress,
              const QString &AttachedFileName, const QString &DisplayFileName,
              const QString &AttachedFileName2, const QString &DisplayFileName2, bool ShowDialog,
              bool Ordneroffen)
{
    // A recipient that is more than one plain address could carry options of the mail program
    // (attachments among them): refused.
    if (!ToAdress.isEmpty() && !qdplatform::mail::istEinfacheAdresse(ToAdress.trimmed())) {
        oMessages().qvHinweis(
            QString(), QString(),
            txtAdresseUngueltig + QStringLiteral(" \"") + ToAdress + QLatin1Char('"'), false);
        return false;
    }
    QStringList anhaenge;
    for (const QString &a : {AttachedFileName, AttachedFileName2}) {
        if (a.isEmpty())
            continue;
        if (!QFileInfo(a).isFile()) {
            oMessages().qvHinweis(QString(), QString(),
                                  txtDateiFehlt + QStringLiteral(" \"") + a + QLatin1Char('"'),
                                  false);
            return false;
        }
        anhaenge << a;
    }

    // xdg-email hands the attachments to the mail program; the files wait on the clipboard as
    // well, and the user is told to paste them only where xdg-email cannot run.
    const auto einfuegeHinweis = [&] {
        oMessages().qvWeiter(
            txtCaption, txtUeberschrift,
            Ordneroffen ? txtEinfuegen + QStringLiteral("\r\n") + txtOrdner : txtEinfuegen, false);
    };
    if (!anhaenge.isEmpty())
        dateienInZwischenablage(anhaenge);

    // Every text is an argument of its own; the recipient goes in as a link, so no text
    // can pass for an option.
    QStringList args{QStringLiteral("--utf8")};
    if (!Subject.isEmpty())
        args << QStringLiteral("--subject") << Subject;
    if (!Mailtext.isEmpty())
        args << QStringLiteral("--body") << Mailtext;
    for (const QString &a : anhaenge)
        args << QStringLiteral("--attach") << QFileInfo(a).absoluteFilePath();
    if (!ToAdress.isEmpty())
        args << QStringLiteral("mailto:") + mailAdresseKodiert(ToAdress.trimmed());
    if (mailStarter()(QStringLiteral("xdg-email"), args))
        return true;
    // Without xdg-email the desktop opens the link, which carries no attachments.
    if (!anhaenge.isEmpty())
        einfuegeHinweis();
    return qdplatform::shell::openUrl(QUrl(MailtoAdresse(ToAdress, Subject, Mailtext)));
}

} // namespace qdbase
