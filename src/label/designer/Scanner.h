#pragma once
// Scanning one picture through SANE, when the program was built with it.
#include "base/Seam.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace qdlabel {

// Whether this build can scan at all.
bool ScannerUnterstuetzt();

// The source chooser: the index of the chosen device in geraete (descriptions), -1 when
// cancelled.
qdbase::Seam<int(QWidget *parent, const QStringList &geraete)> &ScanQuelleWahl();

// Lets the user choose a source and scans one picture from it. A null picture when there is
// no device, the choice was cancelled or the scan failed (fehler then says why).
QImage ScanneBild(QWidget *parent, QString &fehler);

} // namespace qdlabel
