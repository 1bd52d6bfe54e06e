#pragma once
// File lists that name a file's kind and icon by its name only: reading the content of a
// kernel file such as /proc/kmsg blocks, and a list waiting for it hangs the program.
#include <QFileIconProvider>

class QWidget;

namespace qdui {

// The icon provider of every file list of the program.
QAbstractFileIconProvider &namensIconQuelle();

// Gives the file lists of a dialog (a file dialog, a file name field's completion) and of the
// file dialogs it opens later the provider above.
void nurDateinamen(QWidget &dialog);

} // namespace qdui
