#pragma once
// File names the program or the user gives are found without regard to case in their folder.
#include <QString>

namespace qdbase {

// The path of the entry in the path's folder whose name equals the path's name without
// regard to case (the exact name wins); the path unchanged when there is none.
QString findeDatei(const QString &pfad);

// The folder for files the program keeps beside itself (protocol, markers): the current
// folder when it is writable, otherwise the user's data folder "qardisto" below the XDG
// data home (created when missing). Ends in "/".
QString ablageVerzeichnis();

} // namespace qdbase
