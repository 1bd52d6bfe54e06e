#pragma once
#include <QString>

// The program body of qardisto.
int qardistoMain(int argc, char **argv);

// Whether a display (X11, Wayland or a chosen Qt platform) can be reached; when not,
// a German notice for the terminal.
bool anzeigeVorhanden(QString *hinweis = nullptr);

// Steps of the body that need the application object: title, Qt's German texts and the
// font substitutes, help file, cursors, start folder. Returns false when a cursor could not be
// loaded (the start goes on).
bool bereiteAnwendungVor();
