/*
 * Passes the mail calls of TWebSS on to the functions of the same names in qdbase, adding no
 * checks, state or conversion, so a change in behaviour belongs there and reaches callers of both.
 */
#include "web/WebSS.h"

#include "base/EMail.h"

// Hands out the reference obtained from qdbase and not an object of its own, so an assignment
// through it acts on that shared starter.
TWebSS::Starter &TWebSS::mailStarter()
{
    return qdbase::mailStarter();
}

TWebSS::Abfrage &TWebSS::mailAbfrage()
{
    return qdbase::mailAbfrage();
}

QString TWebSS::GetDefaultMailApplication() const
{
    return qdbase::GetDefaultMailApplication();
}

QString TWebSS::MailtoAdresse(const QString &ToAdress, const QString &Subject,
                              const QString &Mailtext)
{
    return qdbase::MailtoAdresse(ToAdress, Subject, Mailtext);
}

bool TWebSS::SendMail(const QString &Subject, const QString &Mailtext, const QString &FromName,
                      const QString &FromAdress, const QString &ToName, const QString &ToAdress,
                      const QString &AttachedFileName, const QString &DisplayFileName,
                      const QString &AttachedFileName2, const QString &DisplayFileName2,
                      bool ShowDialog, bool Ordneroffen)
{
    return qdbase::SendMail(Subject, Mailtext, FromName, FromAdress, ToName, ToAdress,
                            AttachedFileName, DisplayFileName, AttachedFileName2, DisplayFileName2,
                            ShowDialog, Ordneroffen);
}
