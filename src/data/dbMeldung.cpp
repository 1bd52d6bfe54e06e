#include "data/dbMeldung.h"

#include <QApplication>
#include <QMessageBox>

namespace qddata {

namespace {
DbMeldungHook &hook()
{
    static DbMeldungHook h;
    return h;
}
} // namespace

DbMeldungHook setDbMeldungHook(DbMeldungHook h)
{
    DbMeldungHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

void zeigeDbMeldung(DbMeldungArt art, const QString &text)
{
    if (hook()) {
        hook()(art, text);
        return;
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (art == DbMeldungArt::Fehler)
        QMessageBox::critical(nullptr, QApplication::applicationName(), text);
    else
        QMessageBox::information(nullptr, QApplication::applicationName(), text);
}

} // namespace qddata
