#pragma once
#include <QString>

// The program body of qardisto.
int qardistoMain(int argc, char **argv);

// Whether a display (X11, Wayland or a chosen Qt platform) can be reached; when not,
// a German notice for the terminal.
bool anzeigeVorhanden(QString *hinweis = nullptr);

// The program-wide service objects in their order (data, projects, QSOs, prefixes, statistics,
// print, lists, labels, import), and their end in reverse order.
// starteDienstobjekte ends with installiereDienste: every hook the lower folders leave for
// the higher ones, installed in one place.
void starteDienstobjekte();
void installiereDienste();
void stoppeDienstobjekte();

// Steps of the body that need the application object: title, style, Qt's German texts and
// the font substitutes, help file, start folder. Returns false when Qt's German texts are
// missing (the start goes on).
bool bereiteAnwendungVor();

// The program's own cursors; false when one could not be loaded (the program goes on with
// the arrow for it). Run once the main window is shown: nothing of the start needs them.
bool ladeMauszeiger();
