#pragma once
// Start steps that need the application object and that the tests share: Qt's own dialogs
// in German, German number formats, and substitute faces for the Windows fonts the forms ask for.

namespace qdplatform {

// Installs Qt's German catalogue ("qtbase_de") in the application, once; false when the
// catalogue cannot be loaded (Qt's dialogs then stay English).
bool installQtTranslations();
// Takes the catalogue out of the application again; installQtTranslations puts it back.
void removeQtTranslations();
// "Segoe UI", "Tahoma", "MS Sans Serif", "Arial" → Liberation Sans; "Times New Roman" →
// Liberation Serif; "Courier New" → Liberation Mono.
void installFontSubstitutes();
// Numbers and dates in the German form (decimal comma, day.month.year) whatever the user's
// locale is: the program speaks German.
void useGermanFormats();
// All of the above; false when the catalogue is missing.
bool prepareQtApplication();

// Files and folders the program makes from now on are the user's alone (umask 077): the data
// folder 0700, databases and other files 0600. Existing ones keep what the user set.
void setzePrivateDateirechte();

// Reads the desktop's font configuration (fontconfig, when the program's Qt uses it) on a
// thread of its own, begun before the application object is built; the first text of the
// start then finds it read. finishFontConfigPreload waits for that thread; it is called before
// the first text is laid out and at the latest when the program ends.
void startFontConfigPreload();
void finishFontConfigPreload();

// Connects to the desktop's session bus on a thread of its own, begun before the application
// object is built: the first window shown asks for it (accessibility), and the connection,
// which may mean starting a bus first, is then made. finishSessionBusPreconnect waits for that
// thread; it is called before the first window is shown and at the latest when the program
// ends.
void startSessionBusPreconnect();
void finishSessionBusPreconnect();

} // namespace qdplatform
