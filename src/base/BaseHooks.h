#pragma once
// Services of other parts of the program that the form base, the dialogs and the progress
// window use. Each is one small function so that it can be served by its owner.
#include "base/Seam.h"

#include <QString>
#include <functional>

namespace qdbase {

// Trace line to the SQL-monitor window; nothing happens while no window is open.
void SQLMonitor(const QString &s);
// Whether a monitor takes the lines (callers spare building them otherwise).
bool SQLMonitorAktiv();
// Switches the SQL-monitor window's display on or off and answers its state before; the
// program installs the window's switch, without it the answer is false.
Seam<bool(bool)> &SQLMonitorAnzeige();
using TextSink = std::function<void(const QString &)>;
// The SQL-monitor window installs its sink while it is open (an empty sink: closed).
void setSQLMonitorSink(TextSink sink);

// Protocol hook of the protocol object; records nothing unless a sink is installed.
void ssProt(const QString &s, bool forced);
void setProtSink(TextSink sink);

// Opens an http, https or mailto address, or a local file or folder, with the desktop; a bare
// mail address gets "mailto:" in front, a slashed zero reads as "0". Other schemes: false.
bool Go2Internet(const QString &s);
// What the user is told when Go2Internet found no web browser, with the address to open by hand.
QString KeinBrowserText(const QString &adresse);
// Go2Internet; when nothing opened the address, a notice says so (KeinBrowserText).
bool Go2InternetOderHinweis(const QString &adresse);

} // namespace qdbase
