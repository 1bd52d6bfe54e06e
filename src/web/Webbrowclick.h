#pragma once
// What the program knows of the embedded browser panel without linking the browser engine:
// the look-up steps, the small interface the screens call, and the factory that loads the
// browser module on its first use. Without the module no panel exists.
#include "base/Seam.h"

#include <QtContainerFwd>

#include <cstdint>

class QString;
class QWidget;
class TWebDBBrow;

// The browser step of a running look-up.
enum class enumWebbrowclick : uint8_t {
    WBC_NONE,
    WBC_COPYALL,
    WBC_COPYPASTE,
    WBC_PRINT,
    WBC_PASTE,
    WBC_BNETZA_LOGIN,
    WBC_BNETZA_LOGGED,
    WBC_QRZ_LOGIN,
    WBC_QRZ_LOGIN2,
    WBC_QRZ_LOGGED,
    WBC_MUFKARTE_LOGIN,
    WBC_EQSL_LOGIN,
    WBC_EQSL_TESTNICKNAME,
    WBC_EQSL_INBOX,
    WBC_EQSL_TIMER,
    WBC_LOTW_DLLOGIN,
    WBC_LOTW_DLSEITE,
    WBC_LOTW_UPLOGIN,
    WBC_LOTW_UPSEITE,
    WBC_EQSL_LADECFM,
    WBC_LOTW_LOGSEITE,
    WBC_LOTW_LOGLOGIN,
    WBC_LOTW_LOGLASTMONTH,
    WBC_CLUBLOG_LOGIN,
    WBC_CLUBLOG_LOGSEITE,
    WBC_CLUBLOG_LOGLASTMONTH,
    WBC_DCL_LOGIN_LOG,
    WBC_DCL_LOGIN_ERGEBNIS,
    WBC_DCL_LOGSEITE,
    WBC_DCL_UPLOADERGEBNIS,
    WBC_ONLINELOG_LOG,
    WBC_ONLINELOG_IMPORT,
};

// The entry points of the panel that other subsystems call.
class TqvWebbrowSchnitt
{
public:
    virtual ~TqvWebbrowSchnitt() = default;
    virtual QWidget *Widget() = 0;
    virtual void NavigateTo(const QString &pfad) = 0;
    virtual void SetShowButtons(bool b) = 0;
    virtual void SetShowTitel(bool b) = 0;
    // The panel as the call-sign look-ups drive it; nullptr when it offers no page access.
    virtual TWebDBBrow *LookupSeite() { return nullptr; }
};

// Creates a panel whose Qt parent is owner (which owns it); nullptr without a browser.
using TWebbrowFabrik = qdbase::Seam<TqvWebbrowSchnitt *(QWidget *owner)>;

// The program's factory. Its first call loads the browser module (the panel and Qt WebEngine,
// kept out of the program's start) and takes its factory; when that fails it says so once and
// every call answers nullptr. Tests replace it for a scope.
TWebbrowFabrik &WebbrowFabrik();

// The module's one entry function, named WebbrowEinstiegName: installs the panel in fabrik.
using TWebbrowEinstieg = void (*)(TWebbrowFabrik &fabrik);
inline constexpr char WebbrowEinstiegName[] = "qdWebbrowEinrichten";
inline constexpr char WebbrowModulDatei[] = "libqdbrowser.so";

// Where the module is looked for: beside the program, then in the installation's lib/qardisto.
QStringList WebbrowModulOrdner();

// Loads the module from the first of ordner that holds it and lets it install its panel in
// fabrik; false with the reason (German) in fehler.
bool WebbrowModulLaden(const QStringList &ordner, TWebbrowFabrik &fabrik, QString &fehler);
