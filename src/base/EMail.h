#pragma once
// Hands a message to the desktop's mail program: the recipient checked, the attachments
// given to the program or put on the clipboard, the notices shown that the user needs.
#include "base/Seam.h"

#include <QString>
#include <QStringList>

namespace qdbase {

// Opens a new message in the user's mail program with the attachments; the attachment
// files are also put on the clipboard. False when the address is refused, an attachment is
// missing or nothing could be started.
bool SendMail(const QString &Subject, const QString &Mailtext, const QString &FromName,
              const QString &FromAdress, const QString &ToName, const QString &ToAdress,
              const QString &AttachedFileName, const QString &DisplayFileName,
              const QString &AttachedFileName2, const QString &DisplayFileName2, bool ShowDialog,
              bool Ordneroffen);
// The desktop file of the default mail program; empty when none is set.
QString GetDefaultMailApplication();
// "mailto:" link with percent-encoded recipient, subject and text.
QString MailtoAdresse(const QString &ToAdress, const QString &Subject, const QString &Mailtext);

// Starts a program with its arguments (xdg-email by default); true when it started.
using MailStarter = Seam<bool(const QString &, const QStringList &)>;
MailStarter &mailStarter();
// Runs a program and answers its standard output (xdg-mime by default).
using MailAbfrage = Seam<QString(const QString &, const QStringList &)>;
MailAbfrage &mailAbfrage();

} // namespace qdbase
