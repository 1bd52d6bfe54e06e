/*
 * Supplies one shared icon provider that tells a regular file's kind and icon from the extension
 * alone, and hands it to dialogs. nurDateinamen sets it on the dialog itself and on the file
 * system models found below it, then leaves an event filter on the dialog that does the same for
 * file dialogs polished later as its children.
 */
#include "ui/DateiNamenQuelle.h"

#include <QChildEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QWidget>

namespace {

class NamensIconQuelle : public QFileIconProvider
{
public:
    NamensIconQuelle() { setOptions(DontUseCustomDirectoryIcons); }
    QIcon icon(IconType t) const override { return QFileIconProvider::icon(t); }
    QIcon icon(const QFileInfo &info) const override
    {
        // Folders and devices get the generic icon for their type; the path itself is not passed
        // on to the base class.
        if (!info.isFile())
            return QFileIconProvider::icon(info.isDir() ? Folder : File);
        const QMimeType m = mimeTypen.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(m.iconName(), QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType m = mimeTypen.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return m.comment().isEmpty() ? m.name() : m.comment();
    }

private:
    QMimeDatabase mimeTypen;
};

void setzeQuelle(QObject &o)
{
    auto &quelle = qdui::namensIconQuelle();
    if (auto *d = qobject_cast<QFileDialog *>(&o)) {
        d->setOption(QFileDialog::DontUseCustomDirectoryIcons);
        d->setIconProvider(&quelle);
    }
    for (QFileSystemModel *m : o.findChildren<QFileSystemModel *>())
        if (m->iconProvider() != &quelle)
            m->setIconProvider(&quelle);
}

// Sets the provider on each file dialog the watched dialog opens, before it is shown.
class DialogWaechter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // ChildAdded would come too early: it is sent from the QObject constructor, when the child
        // is not yet a QFileDialog and the cast gives null.
        if (e->type() == QEvent::ChildPolished)
            if (auto *d = qobject_cast<QFileDialog *>(static_cast<QChildEvent *>(e)->child()))
                setzeQuelle(*d);
        return QObject::eventFilter(o, e);
    }
};

} // namespace

QAbstractFileIconProvider &qdui::namensIconQuelle()
{
    // lives as long as the program: the dialogs' models keep a pointer to it
    static auto *quelle = new NamensIconQuelle;
    return *quelle;
}

void qdui::nurDateinamen(QWidget &dialog)
{
    setzeQuelle(dialog);
    // The dialog owns the filter, so both go together.
    dialog.installEventFilter(new DialogWaechter(&dialog));
}
