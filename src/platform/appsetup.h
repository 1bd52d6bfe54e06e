#pragma once
// Start steps that need the application object and that the tests share: Qt's own dialogs
// in German, and substitute faces for the Windows fonts the forms ask for.

namespace qdplatform {

// Installs Qt's German catalogue ("qtbase_de") in the application, once; false when the
// catalogue cannot be loaded (Qt's dialogs then stay English).
bool installQtTranslations();
// Takes the catalogue out of the application again; installQtTranslations puts it back.
void removeQtTranslations();
// "Segoe UI", "Tahoma", "MS Sans Serif", "Arial" → Liberation Sans; "Times New Roman" →
// Liberation Serif; "Courier New" → Liberation Mono.
void installFontSubstitutes();
// Both of the above; false when the catalogue is missing.
bool prepareQtApplication();

} // namespace qdplatform
