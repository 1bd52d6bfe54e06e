/*
 * Turns button kinds and picture names into images and puts them on buttons. A kind leads through
 * a family row to its picture names, and a name leads through the picture table to a theme icon,
 * which is drawn, recoloured where needed and cached. AnpassungButtonsVx5 and Win10Schalter_ walk
 * a container and hand the buttons they find to AnpassungEinButtonVx5, which chooses between an
 * icon-font character, a family picture and no change. The icon theme is set up on the first
 * drawing. Caches and lists are function statics used without locks, so the calls belong on the
 * GUI thread.
 */
#include "ui/BtnBilder.h"

#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QWidget>

namespace {

// ---------------------------------------------------------------- the pictures as data
// Picture name -> theme icon, size in pixels (0: the caller's), tint ($BBGGRR, 0: as drawn).
struct BildZeile
{
    // Matched without regard to case through zeileZu, so the family table may spell it
    // differently: imgbtnClose15 finds the row imgbtnclose15. Two rows that differ just in case
    // would collapse into the later one.
    const char *name;
    // Name handed to QIcon::fromTheme. If the theme has no such icon, the picture comes out null,
    // and buttons keep the image they already show.
    const char *icon;
    // Applies when the caller passes zero or less; a positive size from the caller wins. For a row
    // with 0 the caller has to supply the size, because QVBBOK requested with size 0 gives a null
    // image.
    int32_t groesse;
    // Since 0 means untinted, a row cannot ask for black here; black comes from the variant
    // suffixes instead. In the byte order blue, green, red, 0xD77800 is blue 0xD7, green 0x78 and
    // red 0x00.
    uint32_t toenung;
};

// clang-format off
const BildZeile bildTabelle[] = {
    // Pictures of the button kinds.
    {"imgbtnabbrechen15", "dialog-cancel", 15, 0},
    {"imgbtnabbrechen24", "dialog-cancel", 24, 0},
    {"imgbtnaendern15", "document-edit", 15, 0},
    {"imgbtnaendern24", "document-edit", 24, 0},
    {"imgbtnaendern32", "document-edit", 32, 0},
    {"imgbtnaktivieren24", "checkmark", 24, 0},
    {"imgbtnaktivieren32", "checkmark", 32, 0},
    {"imgbtnarchiv24", "archive-insert", 24, 0},
    {"imgbtnarchiv32", "archive-insert", 32, 0},
    {"imgbtnauswahlblau32", "edit-select-all", 32, 0},
    {"imgbtnauswahlrotalle32", "edit-select-invert", 32, 0},
    {"imgbtnautorestore32", "kt-restore-defaults", 32, 0},
    {"imgbtnaward24", "games-highscores", 24, 0},
    {"imgbtnaward32", "games-highscores", 32, 0},
    {"imgbtnbackup32", "backup", 32, 0},
    {"imgbtnclose12", "window-close", 12, 0},
    {"imgbtnclose15", "window-close", 15, 0},
    {"imgbtnclose24", "window-close", 24, 0},
    {"imgbtnclose32", "window-close", 32, 0},
    {"imgbtndateisuchen24", "document-open", 24, 0},
    {"imgbtndateisuchen32", "document-open", 32, 0},
    {"imgbtndatenabgleich24", "folder-sync", 24, 0},
    {"imgbtndatenabgleich32", "folder-sync", 32, 0},
    {"imgbtndiagramm24", "office-chart-bar", 24, 0},
    {"imgbtndiagramm32", "office-chart-bar", 32, 0},
    {"imgbtndnlog24", "download", 24, 0},
    {"imgbtndnlog32", "download", 32, 0},
    {"imgbtndocoeffnen14", "document-open", 14, 0},
    {"imgbtndrucken24", "document-print", 24, 0},
    {"imgbtndrucken32", "document-print", 32, 0},
    {"imgbtndruckvorschau32", "document-print-preview", 32, 0},
    {"imgbtneqslfotobox32", "camera-photo", 32, 0},
    {"imgbtnexport24", "document-export", 24, 0},
    {"imgbtnexport32", "document-export", 32, 0},
    {"imgbtnexportemail24", "mail-send", 24, 0},
    {"imgbtnexportemail32", "mail-send", 32, 0},
    {"imgbtnf1124", "view-fullscreen", 24, 0},
    {"imgbtnf1132", "view-fullscreen", 32, 0},
    {"imgbtnf824", "x-office-address-book", 24, 0},
    {"imgbtnf832", "x-office-address-book", 32, 0},
    {"imgbtnfavorit15", "favorite", 15, 0},
    {"imgbtnglobus24", "globe", 24, 0},
    {"imgbtnglobus32", "globe", 32, 0},
    {"imgbtnhakenblau1_24", "checkmark", 24, 0xD77800},
    {"imgbtnhakenblau1_32", "checkmark", 32, 0xD77800},
    {"imgbtnhakenblau3_24", "emblem-checked", 24, 0xD77800},
    {"imgbtnhakenblau3_32", "emblem-checked", 32, 0xD77800},
    {"imgbtnhakengruen1_24", "checkmark", 24, 0x2EA02E},
    {"imgbtnhakengruen1_32", "checkmark", 32, 0x2EA02E},
    {"imgbtnhakengruen3_24", "emblem-checked", 24, 0x2EA02E},
    {"imgbtnhakengruen3_32", "emblem-checked", 32, 0x2EA02E},
    {"imgbtnhakenkeiner_32", "edit-select-none", 32, 0},
    {"imgbtnhakenrot1_24", "checkmark", 24, 0x1C1CD0},
    {"imgbtnhakenrot1_32", "checkmark", 32, 0x1C1CD0},
    {"imgbtnhakenrot3_24", "emblem-checked", 24, 0x1C1CD0},
    {"imgbtnhakenrot3_32", "emblem-checked", 32, 0x1C1CD0},
    {"imgbtnhilfe15", "help-contents", 15, 0},
    {"imgbtnhilfe24", "help-contents", 24, 0},
    {"imgbtnhilfe32", "help-contents", 32, 0},
    {"imgbtnhinzufuegen", "list-add", 32, 0},
    {"imgbtnhistory32", "view-history", 32, 0},
    {"imgbtnhome24", "go-home", 24, 0},
    {"imgbtnhtml24", "text-html", 24, 0},
    {"imgbtnhtml32", "text-html", 32, 0},
    {"imgbtnimport24", "document-import", 24, 0},
    {"imgbtnimport32", "document-import", 32, 0},
    {"imgbtninfo32", "help-about", 32, 0},
    {"imgbtninternet14", "internet-web-browser", 14, 0},
    {"imgbtnkalender15", "view-calendar", 15, 0},
    {"imgbtnkarteeu32", "map-flat", 32, 0},
    {"imgbtnkartewelt32", "map-globe", 32, 0},
    {"imgbtnkopie15", "edit-copy", 15, 0},
    {"imgbtnkopie24", "edit-copy", 24, 0},
    {"imgbtnkopie32", "edit-copy", 32, 0},
    {"imgbtnlex32", "documentation", 32, 0},
    {"imgbtnliste24", "view-list-details", 24, 0},
    {"imgbtnliste32", "view-list-details", 32, 0},
    {"imgbtnlisteneu24", "view-list-text", 24, 0},
    {"imgbtnlisteneu32", "view-list-text", 32, 0},
    {"imgbtnmarkieren32", "tag", 32, 0},
    {"imgbtnnetzwerk32", "network-workgroup", 32, 0},
    {"imgbtnneu15", "document-new", 15, 0},
    {"imgbtnneu24", "document-new", 24, 0},
    {"imgbtnneu32", "document-new", 32, 0},
    {"imgbtnnotiz24", "view-pim-notes", 24, 0},
    {"imgbtnnotiz32", "view-pim-notes", 32, 0},
    {"imgbtnok18", "dialog-ok", 18, 0},
    {"imgbtnok24", "dialog-ok", 24, 0},
    {"imgbtnok32", "dialog-ok", 32, 0},
    {"imgbtnoptionen15", "configure", 15, 0},
    {"imgbtnoptionen24", "configure", 24, 0},
    {"imgbtnoptionen32", "configure", 32, 0},
    {"imgbtnordnersuchen24", "document-open-folder", 24, 0},
    {"imgbtnordnersuchen32", "document-open-folder", 32, 0},
    {"imgbtnpapierkorb15", "edit-delete", 15, 0},
    {"imgbtnpapierkorb24", "edit-delete", 24, 0},
    {"imgbtnpapierkorb32", "edit-delete", 32, 0},
    {"imgbtnpfeilschwarz15", "arrow-down", 15, 0},
    {"imgbtnqsl24", "label", 24, 0},
    {"imgbtnqsl32", "label", 32, 0},
    {"imgbtnreseto15", "edit-reset", 15, 0},
    {"imgbtnreseto24", "edit-reset", 24, 0},
    {"imgbtnreseto32", "edit-reset", 32, 0},
    {"imgbtnrestore32", "document-revert", 32, 0},
    {"imgbtnrundeabmelden32", "list-remove-user", 32, 0},
    {"imgbtnrundeaendern32", "user-properties", 32, 0},
    {"imgbtnrundealleabmelden32", "im-kick-user", 32, 0},
    {"imgbtnrundeneu32", "list-add-user", 32, 0},
    {"imgbtnsat24", "kstars_satellites", 24, 0},
    {"imgbtnsat32", "kstars_satellites", 32, 0},
    {"imgbtnspalten32", "object-columns", 32, 0},
    {"imgbtnspeichern15", "document-save", 15, 0},
    {"imgbtnspeichern24", "document-save", 24, 0},
    {"imgbtnspeichern32", "document-save", 32, 0},
    {"imgbtnstart32", "media-playback-start", 32, 0},
    {"imgbtnstaterweitert32", "office-chart-line", 32, 0},
    {"imgbtnstattabelle24", "insert-table", 24, 0},
    {"imgbtnstattabelle32", "insert-table", 32, 0},
    {"imgbtnstop32", "process-stop", 32, 0},
    {"imgbtnstrichgraupng", "list-remove", 15, 0x909090},
    {"imgbtnstrichgruenpng", "list-remove", 15, 0x2EA02E},
    {"imgbtnstrichrotpng", "list-remove", 15, 0x1C1CD0},
    {"imgbtnsuche24", "edit-find", 24, 0},
    {"imgbtnsuche32", "edit-find", 32, 0},
    {"imgbtnuebernahme15", "dialog-ok-apply", 15, 0},
    {"imgbtnuebernahme24", "dialog-ok-apply", 24, 0},
    {"imgbtnuhr15", "clock", 15, 0},
    {"imgbtnuhr24", "clock", 24, 0},
    {"imgbtnuhr32", "clock", 32, 0},
    {"imgbtnweiter15", "go-next", 15, 0},
    {"imgbtnweiter24", "go-next", 24, 0},
    {"imgbtnweiterefunktionen24", "application-menu", 24, 0},
    {"imgbtnweiterefunktionen32", "application-menu", 32, 0},
    {"imgbtnzoom15", "zoom-in", 15, 0},
    {"imgbtnzurueck15", "go-previous", 15, 0},
    {"imgbtnzurueck24", "go-previous", 24, 0},
    {"imgbtnzurueck32", "go-previous", 32, 0},
    {"imgleuchtpunktgelbpng15", "media-record", 15, 0x00C8F0},
    {"imgleuchtpunktgraupng15", "media-record", 15, 0x909090},
    {"imgleuchtpunktgruenpng15", "media-record", 15, 0x2EA02E},
    {"imgleuchtpunkthgruenpng15", "media-record", 15, 0x50E080},
    {"imgleuchtpunktrotpng15", "media-record", 15, 0x1C1CD0},
    {"imglupe24", "system-search", 24, 0},
    {"imglupe32", "system-search", 32, 0},
    {"imgpause18", "media-playback-pause", 18, 0},
    {"imgpause24", "media-playback-pause", 24, 0},
    {"imgpause32", "media-playback-pause", 32, 0},
    {"imgqslvaendern32", "document-edit", 32, 0},
    {"imgqslvansicht32", "view-preview", 32, 0},
    {"imgqslvausgruppe32", "list-remove", 32, 0},
    {"imgqslvgruppeneu32", "folder-new", 32, 0},
    {"imgqslvingruppe32", "list-add", 32, 0},
    {"imgqslvloeschen32", "edit-delete", 32, 0},
    {"imgqslvneu32", "document-new", 32, 0},
    {"imgqslvslide32", "view-presentation", 32, 0},
    {"imgslide18", "view-presentation", 18, 0},
    {"imgslide24", "view-presentation", 24, 0},
    {"imgslide32", "view-presentation", 32, 0},
    {"imgstop18", "process-stop", 18, 0},
    {"imgstop24", "process-stop", 24, 0},
    {"imgstop32", "process-stop", 32, 0},
    {"imgvor18", "media-skip-forward", 18, 0},
    {"imgvor24", "media-skip-forward", 24, 0},
    {"imgvor32", "media-skip-forward", 32, 0},
    {"imgzur18", "media-skip-backward", 18, 0},
    {"imgzur24", "media-skip-backward", 24, 0},
    {"imgzur32", "media-skip-backward", 32, 0},
    // Kind bitmaps.
    {"QVBBOK", "dialog-ok", 0, 0},
    {"QVBBCANCEL", "dialog-cancel", 0, 0},
    {"QVBBHELP", "help-contents", 0, 0},
    {"QVBBYES", "dialog-ok-apply", 0, 0},
    {"QVBBNO", "dialog-close", 0, 0},
    {"QVBBCLOSE", "window-close", 0, 0},
    {"QVBBABORT", "process-stop", 0, 0},
    {"QVBBRETRY", "view-refresh", 0, 0},
    {"QVBBIGNORE", "go-jump", 0, 0},
    {"QVBBALL", "edit-select-all", 0, 0},
    {"QVBBWEITER", "go-next", 0, 0},
    {"QVBBZURUECK", "go-previous", 0, 0},
    {"QVBBEDIT", "document-properties", 0, 0},
    {"QVBBUEBERNAHME", "dialog-ok-apply", 0, 0},
    {"QVBBDRUCK", "document-print", 0, 0},
    {"QVBBNEU", "document-new", 0, 0},
    {"QVBBAENDERN", "document-edit", 0, 0},
    {"QVBBLOESCHEN", "edit-delete", 0, 0},
    {"QVBBZUSATZ", "application-menu", 0, 0},
    {"QVBBSUCHE", "edit-find", 0, 0},
    {"QVBBSTAT", "view-statistics", 0, 0},
    {"QVBBGHELP", "help-contents", 0, 0},
    {"QVBBGCLOSE", "window-close", 0, 0},
    {"QVBBGDRUCK", "document-print", 0, 0},
    {"QVBBGNEU", "document-new", 0, 0},
    {"QVBBGAENDERN", "document-edit", 0, 0},
    {"QVBBGLOESCHEN", "edit-delete", 0, 0},
    {"QVBBGSUCHE", "edit-find", 0, 0},
    {"QVBBGEINLESEN", "document-import", 0, 0},
    {"QVBBOPTION", "configure", 0, 0},
    {"QVBBGOPTION", "configure", 0, 0},
    {"QVBBGHISTORY", "view-history", 0, 0},
    {"QVBBGAUSWAHLBLAU", "edit-select-all", 0, 0},
    {"QVBBGZF", "view-filter", 0, 0},
    {"QVBBGEXPORT", "document-export", 0, 0},
    {"QVBBEXPORT", "document-export", 0, 0},
    {"QVBBGMOVELR", "go-next-skip", 0, 0},
    {"QVBBGCOPYLR", "edit-copy", 0, 0},
    {"QVBBGKOPIE", "edit-copy", 0, 0},
    {"QVBBGAMPELGELB", "state-pause", 0, 0},
    {"QVBBGAMPELROT", "state-error", 0, 0},
    {"QVBBGAMPELGRUEN", "state-ok", 0, 0},
    {"QVBBGLISTE", "view-list-details", 0, 0},
    {"QVBBGTABELLE", "insert-table", 0, 0},
    {"QVBBGSTATISTIK", "view-statistics", 0, 0},
    {"QVBBGMATRIX", "view-grid", 0, 0},
    {"QVBBGSTART", "media-playback-start", 0, 0},
    {"QVBBGDIAGRAMM", "office-chart-bar", 0, 0},
    {"QVBBGHTML", "text-html", 0, 0},
    {"QVBBHTML", "text-html", 0, 0},
    {"QVBBGKARTE", "globe", 0, 0},
    {"QVBBGLABEL", "label", 0, 0},
    {"QVBBKSCHLIESSEN", "window-close", 0, 0},
    {"QVBBKZURUECK", "go-previous", 0, 0},
    {"QVBBKVORWAERTS", "go-next", 0, 0},
    {"QVBBKABBRUCH", "dialog-cancel", 0, 0},
    {"QVBBKRESET", "edit-reset", 0, 0},
    {"QVBBKFAV", "favorite", 0, 0},
    {"QVBBKOPTION", "configure", 0, 0},
    {"QVBBKEDITDOWN", "go-down", 0, 0},
    {"QVBBKEDITUP", "go-up", 0, 0},
    // The 15-pixel list of the small browser-style buttons.
    {"webbrow-zurueck", "go-previous", 15, 0},
    {"webbrow-vorwaerts", "go-next", 15, 0},
    {"webbrow-reset", "view-refresh", 15, 0},
    {"webbrow-setup", "configure", 15, 0},
    {"webbrow-zoom", "zoom-in", 15, 0},
    {"lupe_rechts", "system-search", 15, 0},
    // Symbols of the message dialogs.
    {"meldung-frage", "dialog-question", 64, 0},
    {"meldung-hinweis", "dialog-information", 64, 0},
    {"meldung-achtung", "dialog-warning", 64, 0},
    {"meldung-fehler", "dialog-error", 64, 0},
};

// Colour variants: a name ending in the suffix is its base picture in that one colour.
struct Variante
{
    // Cut off the end of a requested name to find the base row, again without regard to case:
    // imgbtnok24g loses its g and leads to imgbtnok24.
    const char *endung;
    // Replaces the row's own tint rather than mixing with it. Here 0 really is black, unlike in
    // BildZeile, which is why aufloesen reports a missing colour as -1.
    uint32_t farbe; // $BBGGRR
};
// Tried from top to bottom; the first suffix that leaves a known base name wins. A one-letter
// suffix matches many names by chance, so a new picture name should not equal an existing name
// plus g or b unless it is meant to replace that variant: the exact row is found first.
const Variante varianten[] = {
    {"_schwarz", 0x000000},
    {"_weiss", 0xFFFFFF},
    {"_dgrau", 0x404040},
    {"g", 0x000000},  // contrast: black
    {"b", 0xD77800},  // blue
};

// Pictures by kind: normal, contrast, blue.
const BildFamilie familien[] = {
    {TqvBitBtnKind::bkOK, "imgbtnok24", "imgbtnok24g", nullptr},
    {TqvBitBtnKind::bkYes, "imgbtnok24", "imgbtnok24g", nullptr},
    {TqvBitBtnKind::bkGOK, "imgbtnok32", "imgbtnok32g", nullptr},
    {TqvBitBtnKind::bkkOK, "imgbtnok18", "imgbtnok18g", nullptr},
    {TqvBitBtnKind::bkCancel, "imgbtnabbrechen24", "imgbtnabbrechen24g", nullptr},
    {TqvBitBtnKind::bkNo, "imgbtnabbrechen24", "imgbtnabbrechen24g", nullptr},
    {TqvBitBtnKind::bkKAbbruch, "imgbtnabbrechen15", "imgbtnabbrechen15g", nullptr},
    {TqvBitBtnKind::bkHelp, "imgbtnhilfe24", "imgbtnhilfe24g", "imgbtnhilfe24b"},
    {TqvBitBtnKind::bkGHelp, "imgbtnhilfe32", "imgbtnhilfe32g", "imgbtnhilfe32b"},
    {TqvBitBtnKind::bkKHilfe, "imgbtnhilfe15", "imgbtnhilfe15g", nullptr},
    {TqvBitBtnKind::bkClose, "imgbtnclose24", "imgbtnclose24g", "imgbtnclose24b"},
    {TqvBitBtnKind::bkGClose, "imgbtnclose32", "imgbtnclose32g", "imgbtnclose32b"},
    {TqvBitBtnKind::bkKClose12, "imgbtnclose12", "imgbtnclose12g", nullptr},
    {TqvBitBtnKind::bkWeiter, "imgbtnweiter24", "imgbtnweiter24g", nullptr},
    {TqvBitBtnKind::bkKVorwaerts, "imgbtnweiter15", "imgbtnweiter15g", nullptr},
    {TqvBitBtnKind::bkZurueck, "imgbtnzurueck24", "imgbtnzurueck24g", nullptr},
    {TqvBitBtnKind::bkKZurueck, "imgbtnzurueck15", "imgbtnzurueck15g", nullptr},
    {TqvBitBtnKind::bkGZurueck, "imgbtnzurueck32", "imgbtnzurueck32g", nullptr},
    {TqvBitBtnKind::bkUebernahme, "imgbtnuebernahme24", "imgbtnuebernahme24g", nullptr},
    {TqvBitBtnKind::bkDruck, "imgbtndrucken24", "imgbtndrucken24g", nullptr},
    {TqvBitBtnKind::bkGDruck, "imgbtndrucken32", "imgbtndrucken32g", nullptr},
    {TqvBitBtnKind::bkNeu, "imgbtnneu24", "imgbtnneu24g", "imgbtnneu24b"},
    {TqvBitBtnKind::bkGNeu, "imgbtnneu32", "imgbtnneu32g", "imgbtnneu32b"},
    {TqvBitBtnKind::bkKNeu, "imgbtnneu15", "imgbtnneu15g", nullptr},
    {TqvBitBtnKind::bkAendern, "imgbtnaendern24", "imgbtnaendern24g", "imgbtnaendern24b"},
    {TqvBitBtnKind::bkGAendern, "imgbtnaendern32", "imgbtnaendern32g", "imgbtnaendern32b"},
    {TqvBitBtnKind::bkKEditUp, "imgbtnaendern15", "imgbtnaendern15g", nullptr},
    {TqvBitBtnKind::bkLoeschen, "imgbtnpapierkorb24", "imgbtnpapierkorb24g", "imgbtnpapierkorb24b"},
    {TqvBitBtnKind::bkGLoeschen, "imgbtnpapierkorb32", "imgbtnpapierkorb32g", "imgbtnpapierkorb32b"},
    {TqvBitBtnKind::bkKLoeschen, "imgbtnpapierkorb15", "imgbtnpapierkorb15g", nullptr},
    {TqvBitBtnKind::bkZusatz, "imgbtnweiterefunktionen24", "imgbtnweiterefunktionen24g", nullptr},
    {TqvBitBtnKind::bkGweitereFunktionen, "imgbtnweiterefunktionen32", "imgbtnweiterefunktionen32g", "imgbtnweiterefunktionen32b"},
    {TqvBitBtnKind::bkweitereFunktionen, "imgbtnweiterefunktionen24", "imgbtnweiterefunktionen24g", "imgbtnweiterefunktionen24b"},
    {TqvBitBtnKind::bkSuche, "imgbtnsuche24", "imgbtnsuche24g", "imgbtnsuche24b"},
    {TqvBitBtnKind::bkGSuche, "imgbtnsuche32", "imgbtnsuche32g", "imgbtnsuche32b"},
    {TqvBitBtnKind::bkStat, "imgbtndiagramm24", "imgbtndiagramm24g", nullptr},
    {TqvBitBtnKind::bkGStatistik, "imgbtndiagramm32", "imgbtndiagramm32g", nullptr},
    {TqvBitBtnKind::bkGDiagramm, "imgbtndiagramm32", "imgbtndiagramm32g", nullptr},
    {TqvBitBtnKind::bkGEinlesen, "imgbtnimport32", "imgbtnimport32g", nullptr},
    {TqvBitBtnKind::bkEinlesen, "imgbtnimport24", "imgbtnimport24g", nullptr},
    {TqvBitBtnKind::bkOption, "imgbtnoptionen24", "imgbtnoptionen24g", "imgbtnoptionen24b"},
    {TqvBitBtnKind::bkGOption, "imgbtnoptionen32", "imgbtnoptionen32g", "imgbtnoptionen32b"},
    {TqvBitBtnKind::bkKOption, "imgbtnoptionen15", "imgbtnoptionen15g", nullptr},
    {TqvBitBtnKind::bkGHistory, "imgbtnhistory32", "imgbtnhistory32g", nullptr},
    {TqvBitBtnKind::bkGAuswahlblau, "imgbtnauswahlblau32", "imgbtnauswahlblau32g", "imgbtnhakenkeiner_32b"},
    {TqvBitBtnKind::bkGExport, "imgbtnexport32", "imgbtnexport32g", nullptr},
    {TqvBitBtnKind::bkExport, "imgbtnexport24", "imgbtnexport24g", nullptr},
    {TqvBitBtnKind::bkGKopie, "imgbtnkopie32", "imgbtnkopie32g", "imgbtnkopie32b"},
    {TqvBitBtnKind::bkKopie, "imgbtnkopie24", "imgbtnkopie24g", "imgbtnkopie24b"},
    {TqvBitBtnKind::bkkKopie, "imgbtnkopie15", "imgbtnkopie15g", nullptr},
    {TqvBitBtnKind::bkGAmpelrot, "imgbtnstop32", "imgbtnstop32g", nullptr},
    {TqvBitBtnKind::bkGAmpelgruen, "imgbtnstart32", "imgbtnstart32g", nullptr},
    {TqvBitBtnKind::bkGStart, "imgbtnstart32", "imgbtnstart32g", nullptr},
    {TqvBitBtnKind::bkGListe, "imgbtnlisteneu32", "imgbtnlisteneu32g", "imgbtnliste32b"},
    {TqvBitBtnKind::bkListe, "imgbtnlisteneu24", "imgbtnlisteneu24g", "imgbtnliste24b"},
    {TqvBitBtnKind::bkGTabelle, "imgbtnstattabelle32", "imgbtnstattabelle32g", "imgbtnstattabelle32b"},
    {TqvBitBtnKind::bkTabelle, "imgbtnstattabelle24", "imgbtnstattabelle24g", "imgbtnstattabelle24b"},
    {TqvBitBtnKind::bkGHTML, "imgbtnhtml32", "imgbtnhtml32g", nullptr},
    {TqvBitBtnKind::bkHTML, "imgbtnhtml24", "imgbtnhtml24g", nullptr},
    {TqvBitBtnKind::bkGKarte, "imgbtnglobus32", "imgbtnglobus32g", "imgbtnglobus32b"},
    {TqvBitBtnKind::bkKarte, "imgbtnglobus24", "imgbtnglobus24g", "imgbtnglobus24b"},
    {TqvBitBtnKind::bkGLabel, "imgbtnqsl32", "imgbtnqsl32g", "imgbtnqsl32b"},
    {TqvBitBtnKind::bkLabel, "imgbtnqsl24", "imgbtnqsl24g", "imgbtnqsl24b"},
    {TqvBitBtnKind::bkKReset, "imgbtnreseto15", "imgbtnreseto15g", nullptr},
    {TqvBitBtnKind::bkGReset, "imgbtnreseto32", "imgbtnreseto32g", "imgbtnreseto32b"},
    {TqvBitBtnKind::bkReset, "imgbtnreseto24", "imgbtnreseto24g", "imgbtnreseto24b"},
    {TqvBitBtnKind::bkKFAV, "imgbtnfavorit15", "imgbtnfavorit15", nullptr},
    {TqvBitBtnKind::bkGAuswahlKeine, "imgbtnhakenkeiner_32", "imgbtnhakenkeiner_32g", "imgbtnhakenkeiner_32b"},
    {TqvBitBtnKind::bkExportEMail, "imgbtnexportemail24", "imgbtnexportemail24g", nullptr},
    {TqvBitBtnKind::bkGExportEMail, "imgbtnexportemail32", "imgbtnexportemail32g", nullptr},
    {TqvBitBtnKind::bkGAuswahlrotAlle, "imgbtnauswahlrotalle32", "imgbtnauswahlrotalle32g", nullptr},
    {TqvBitBtnKind::bkGSpalten, "imgbtnspalten32", "imgbtnspalten32g", "imgbtnspalten32b"},
    {TqvBitBtnKind::bkGDruckvorschau, "imgbtndruckvorschau32", "imgbtndruckvorschau32g", nullptr},
    {TqvBitBtnKind::bkGSat, "imgbtnsat32", "imgbtnsat32g", "imgbtnsat32b"},
    {TqvBitBtnKind::bkSAT, "imgbtnsat24", "imgbtnsat24g", "imgbtnsat24b"},
    {TqvBitBtnKind::bkGUhrzeit, "imgbtnuhr32", "imgbtnuhr32g", "imgbtnuhr32b"},
    {TqvBitBtnKind::bkUhrzeit, "imgbtnuhr24", "imgbtnuhr24g", "imgbtnuhr24b"},
    {TqvBitBtnKind::bkKUhrzeit, "imgbtnuhr15", "imgbtnuhr15g", nullptr},
    {TqvBitBtnKind::bkGNotiz, "imgbtnnotiz32", "imgbtnnotiz32g", "imgbtnnotiz32b"},
    {TqvBitBtnKind::bkNotiz, "imgbtnnotiz24", "imgbtnnotiz24g", "imgbtnnotiz24b"},
    {TqvBitBtnKind::bkGCallbook, "imgbtnf832", "imgbtnf832g", "imgbtnf832b"},
    {TqvBitBtnKind::bkGLex, "imgbtnlex32", "imgbtnlex32g", "imgbtnlex32b"},
    {TqvBitBtnKind::bkGSpeichern, "imgbtnspeichern32", "imgbtnspeichern32g", "imgbtnspeichern32b"},
    {TqvBitBtnKind::bkSpeichern, "imgbtnspeichern24", "imgbtnspeichern24g", "imgbtnspeichern24b"},
    {TqvBitBtnKind::bkKSpeichern, "imgbtnspeichern15", "imgbtnspeichern15g", nullptr},
    {TqvBitBtnKind::bkKClose, "imgbtnClose15", "imgbtnClose15g", nullptr},
    {TqvBitBtnKind::bkGF11, "imgbtnf1132", "imgbtnf1132g", "imgbtnf1132b"},
    {TqvBitBtnKind::bkCallbook, "imgbtnF824", "imgbtnF824g", "imgbtnf824b"},
    {TqvBitBtnKind::bkF11, "imgbtnF1124", "imgbtnF1124g", "imgbtnf1124b"},
    {TqvBitBtnKind::bkGRundeNeu, "imgbtnrundeneu32", "imgbtnrundeneu32g", nullptr},
    {TqvBitBtnKind::bkGRundeAendern, "imgbtnrundeaendern32", "imgbtnrundeaendern32g", nullptr},
    {TqvBitBtnKind::bkGRundeAbmelden, "imgbtnrundeabmelden32", "imgbtnrundeabmelden32g", nullptr},
    {TqvBitBtnKind::bkGRundeAlleabmelden, "imgbtnrundealleabmelden32", "imgbtnrundealleabmelden32g", nullptr},
    {TqvBitBtnKind::bkGQSLsetzen, "imgbtnmarkieren32", "imgbtnmarkieren32g", "imgbtnmarkieren32b"},
    {TqvBitBtnKind::bkAward, "imgbtnaward24", "imgbtnaward24g", nullptr},
    {TqvBitBtnKind::bkGAward, "imgbtnaward32", "imgbtnaward32g", nullptr},
    {TqvBitBtnKind::bkGBackup, "imgbtnbackup32", "imgbtnbackup32g", nullptr},
    {TqvBitBtnKind::bkGRestore, "imgbtnrestore32", "imgbtnrestore32g", nullptr},
    {TqvBitBtnKind::bkGAutorestore, "imgbtnautorestore32", "imgbtnautorestore32g", nullptr},
    {TqvBitBtnKind::bkKDatum, "imgbtnkalender15", "imgbtnkalender15g", nullptr},
    {TqvBitBtnKind::bkKUebernahme, "imgbtnUebernahme15", "imgbtnUebernahme15g", nullptr},
    {TqvBitBtnKind::bkKDocAuswahl, "imgbtndocoeffnen14", "imgbtndocoeffnen14", nullptr},
    {TqvBitBtnKind::bkKWeblink, "imgbtninternet14", "imgbtninternet14", nullptr},
    {TqvBitBtnKind::bkGAktivieren, "imgbtnaktivieren32", "imgbtnaktivieren32g", nullptr},
    {TqvBitBtnKind::bkAktivieren, "imgbtnaktivieren24", "imgbtnaktivieren24g", nullptr},
    {TqvBitBtnKind::bkGhaken1blau, "imgbtnhakenblau1_32", "imgbtnhakenblau1_32g", nullptr},
    {TqvBitBtnKind::bkhaken1blau, "imgbtnhakenblau1_24", "imgbtnhakenblau1_24g", nullptr},
    {TqvBitBtnKind::bkGhaken1rot, "imgbtnhakenrot1_32", "imgbtnhakenrot1_32g", nullptr},
    {TqvBitBtnKind::bkhaken1rot, "imgbtnhakenrot1_24", "imgbtnhakenrot1_24g", nullptr},
    {TqvBitBtnKind::bkGhaken1gruen, "imgbtnhakengruen1_32", "imgbtnhakengruen1_32g", nullptr},
    {TqvBitBtnKind::bkHaken1gruen, "imgbtnhakengruen1_24", "imgbtnhakengruen1_24g", nullptr},
    {TqvBitBtnKind::bkGhaken3blau, "imgbtnhakenblau3_32", "imgbtnhakenblau3_32g", nullptr},
    {TqvBitBtnKind::bkhaken3blau, "imgbtnhakenblau3_24", "imgbtnhakenblau3_24g", nullptr},
    {TqvBitBtnKind::bkGhaken3rot, "imgbtnhakenrot3_32", "imgbtnhakenrot3_32g", nullptr},
    {TqvBitBtnKind::bkhaken3rot, "imgbtnhakenrot3_24", "imgbtnhakenrot3_24g", nullptr},
    {TqvBitBtnKind::bkGhaken3gruen, "imgbtnhakengruen3_32", "imgbtnhakengruen3_32g", nullptr},
    {TqvBitBtnKind::bkHaken3gruen, "imgbtnhakengruen3_24", "imgbtnhakengruen3_24g", nullptr},
    {TqvBitBtnKind::bkGAbgleich, "imgbtndatenabgleich32", "imgbtndatenabgleich32g", nullptr},
    {TqvBitBtnKind::bkAbgleich, "imgbtndatenabgleich24", "imgbtndatenabgleich24g", nullptr},
    {TqvBitBtnKind::bkHome, "imgbtnhome24", "imgbtnhome24g", "imgbtnhome24b"},
    {TqvBitBtnKind::bkGHome, "imgbtnhome24", "imgbtnhome24g", "imgbtnhome24b"},
    {TqvBitBtnKind::bkGArchiv, "imgbtnarchiv32", "imgbtnarchiv32g", nullptr},
    {TqvBitBtnKind::bkArchiv, "imgbtnarchiv24", "imgbtnarchiv24g", nullptr},
    {TqvBitBtnKind::bkGInfo, "imgbtninfo32", "imgbtninfo32g", nullptr},
    {TqvBitBtnKind::bkKZoom, "imgbtnzoom15", "imgbtnzoom15", nullptr},
    {TqvBitBtnKind::bkGKarteWelt, "imgbtnkartewelt32", "imgbtnkartewelt32g", nullptr},
    {TqvBitBtnKind::bkGKarteEU, "imgbtnkarteeu32", "imgbtnkarteeu32g", nullptr},
    {TqvBitBtnKind::bkGStatErweitert, "imgbtnstaterweitert32", "imgbtnstaterweitert32g", nullptr},
    {TqvBitBtnKind::bkDNLog, "imgbtndnlog24", "imgbtndnlog24g", "imgbtndnlog24b"},
    {TqvBitBtnKind::bkGDNLog, "imgbtndnlog32", "imgbtndnlog32g", "imgbtndnlog32b"},
    {TqvBitBtnKind::bkGHinzufuegen, "imgbtnhinzufuegen", "imgbtnhinzufuegen", nullptr},
    {TqvBitBtnKind::bkDateiSuchen, "imgbtndateisuchen24", "imgbtndateisuchen24g", nullptr},
    {TqvBitBtnKind::bkGDateiSuchen, "imgbtndateisuchen32", "imgbtndateisuchen32g", nullptr},
    {TqvBitBtnKind::bkOrdnerSuchen, "imgbtnordnersuchen24", "imgbtnordnersuchen24g", nullptr},
    {TqvBitBtnKind::bkGOrdnerSuchen, "imgbtnordnersuchen32", "imgbtnordnersuchen32g", nullptr},
    {TqvBitBtnKind::bkkPfeilschwarz, "imgbtnpfeilschwarz15", "imgbtnpfeilschwarz15", nullptr},
    {TqvBitBtnKind::bkGNetzwerk, "imgbtnnetzwerk32", "imgbtnnetzwerk32g", nullptr},
    {TqvBitBtnKind::bkGSlide, "imgslide32", "imgslide32g", nullptr},
    {TqvBitBtnKind::bkSlide, "imgslide24", "imgslide24g", nullptr},
    {TqvBitBtnKind::bkkSlide, "imgslide18", "imgslide18g", nullptr},
    {TqvBitBtnKind::bkGvor, "imgvor32", "imgvor32g", nullptr},
    {TqvBitBtnKind::bkVor, "imgvor24", "imgvor24g", nullptr},
    {TqvBitBtnKind::bkkVor, "imgvor18", "imgvor18g", nullptr},
    {TqvBitBtnKind::bkGzur, "imgzur32", "imgzur32g", nullptr},
    {TqvBitBtnKind::bkZur, "imgzur24", "imgzur24g", nullptr},
    {TqvBitBtnKind::bkkZur, "imgzur18", "imgzur18g", nullptr},
    {TqvBitBtnKind::bkGPause, "imgpause32", "imgpause32", nullptr},
    {TqvBitBtnKind::bkPause, "imgpause24", "imgpause24", nullptr},
    {TqvBitBtnKind::bkkPause, "imgpause18", "imgpause18", nullptr},
    {TqvBitBtnKind::bkGStop, "imgstop32", "imgstop32", nullptr},
    {TqvBitBtnKind::bkStop, "imgstop24", "imgstop24", nullptr},
    {TqvBitBtnKind::bkkStop, "imgstop18", "imgstop18", nullptr},
    {TqvBitBtnKind::bkGLupe, "imgLupe32", "imgLupe32", nullptr},
    {TqvBitBtnKind::bkLupe, "imgLupe24", "imgLupe24", nullptr},
    {TqvBitBtnKind::bkqslvaendern, "imgqslvaendern32", "imgqslvaendern32", nullptr},
    {TqvBitBtnKind::bkqslvansicht32, "imgqslvansicht32", "imgqslvansicht32", nullptr},
    {TqvBitBtnKind::bkqslvingruppe32, "imgqslvingruppe32", "imgqslvingruppe32", nullptr},
    {TqvBitBtnKind::bkqslvausgruppe32, "imgqslvausgruppe32", "imgqslvausgruppe32", nullptr},
    {TqvBitBtnKind::bkqslvgruppeneu32, "imgqslvgruppeneu32", "imgqslvgruppeneu32", nullptr},
    {TqvBitBtnKind::bkqslvloeschen32, "imgqslvloeschen32", "imgqslvloeschen32", nullptr},
    {TqvBitBtnKind::bkqslvneu32, "imgqslvneu32", "imgqslvneu32", nullptr},
    {TqvBitBtnKind::bkqslvslide32, "imgqslvslide32", "imgqslvslide32", nullptr},
    {TqvBitBtnKind::bkLeuchtpunktgrau, "imgleuchtpunktgraupng15", "imgleuchtpunktgraupng15", nullptr},
    {TqvBitBtnKind::bkLeuchtpunktGruen, "imgleuchtpunktgruenpng15", "imgleuchtpunktgruenpng15", nullptr},
    {TqvBitBtnKind::bkLeuchtpunktHellgruen, "imgleuchtpunkthgruenpng15", "imgleuchtpunkthgruenpng15", nullptr},
    {TqvBitBtnKind::bkLeuchtpunktRot, "imgleuchtpunktrotpng15", "imgleuchtpunktrotpng15", nullptr},
    {TqvBitBtnKind::bkLeuchtstrichgrau, "imgbtnstrichgraupng", "imgbtnstrichgraupng", nullptr},
    {TqvBitBtnKind::bkLeuchtstrichGruen, "imgbtnstrichgruenpng", "imgbtnstrichgruenpng", nullptr},
    {TqvBitBtnKind::bkLeuchtstrichRot, "imgbtnstrichrotpng", "imgbtnstrichrotpng", nullptr},
    {TqvBitBtnKind::bkLeuchtpunktGelb, "imgleuchtpunktgelbpng15", "imgleuchtpunktgelbpng15", nullptr},
    {TqvBitBtnKind::bkGEQSLFotobox, "imgbtneQSLFotobox32", "imgbtnhistory32g", nullptr},
};

// Kinds that keep whatever they show.
const TqvBitBtnKind unveraendert[] = {
    TqvBitBtnKind::bkCustom, TqvBitBtnKind::bkAbort, TqvBitBtnKind::bkRetry,
    TqvBitBtnKind::bkIgnore, TqvBitBtnKind::bkAll, TqvBitBtnKind::bkEdit,
    TqvBitBtnKind::bkGZF, TqvBitBtnKind::bkGMoveLR, TqvBitBtnKind::bkGCopyLR,
    TqvBitBtnKind::bkGAmpelgelb, TqvBitBtnKind::bkGMatrix, TqvBitBtnKind::bkKSchliessen,
    TqvBitBtnKind::bkKEditDown, TqvBitBtnKind::bkGAuswahlblauAlle,
    TqvBitBtnKind::bkSpeichernAlsDatei, TqvBitBtnKind::bkExportWeb,
    TqvBitBtnKind::bkGAuswahlrot, TqvBitBtnKind::bkKAuswahl, TqvBitBtnKind::bkCluster,
    TqvBitBtnKind::bkUpload, TqvBitBtnKind::bkGUpload, TqvBitBtnKind::bkDownload,
    TqvBitBtnKind::bkGDownload, TqvBitBtnKind::bkInfo, TqvBitBtnKind::bkkLupeRechts,
};

// Icon-font characters of the small browser-style buttons.
struct Schriftzeichen
{
    // Consulted only for buttons with qvVirtSchrift set. Without that flag a kind such as
    // bkKZurueck takes the picture from its family row instead.
    TqvBitBtnKind kind;
    // First choice, shown in the font mdl2Schrift when that font is installed. A 0 means there is
    // no such character and the next choice is tried.
    char32_t mdl2;
    // Second choice, shown in symbolSchrift. The bkLupe row has 0 here, so without the first font
    // that button goes straight to the picture.
    char32_t symbol;
    // Last choice, a name for the 15-pixel image list. It is either a bare base name, to which a
    // colour suffix is added later, or one that already ends in _dgrau, which is kept unless the
    // button text is white.
    const char *bild;
};
const Schriftzeichen schriftzeichen[] = {
    {TqvBitBtnKind::bkKZurueck, 0xE0A6, 0x2B60, "webbrow-zurueck"},
    {TqvBitBtnKind::bkKVorwaerts, 0xE0AB, 0x2B62, "webbrow-vorwaerts"},
    {TqvBitBtnKind::bkKReset, 0xE149, 0x2B6E, "webbrow-reset"},
    {TqvBitBtnKind::bkKOption, 0xE700, 0x2261, "webbrow-setup"},
    {TqvBitBtnKind::bkKEditUp, 0xE71E, 0x1675, "lupe_rechts_dgrau"},
    {TqvBitBtnKind::bkKZoom, 0xE2B4, 0xE2B4, "webbrow-zoom"},
    {TqvBitBtnKind::bkLupe, 0xE094, 0, "lupe_rechts_dgrau"},
};
// clang-format on

const QString mdl2Schrift = QStringLiteral("Segoe MDL2 Assets");
// Both font names are compared exactly with the installed families, so the spelling, including
// capitals and spaces, has to match.
const QString symbolSchrift = QStringLiteral("Segoe UI Symbol");

// Finds the table row of an exact picture name, ignoring case, or returns null. It knows nothing
// of the colour suffixes; aufloesen deals with those. The returned pointer refers to the constant
// table and stays valid for the whole run.
const BildZeile *zeileZu(const QString &name)
{
    // Built once, on the first lookup, so that later lookups cost one hash access instead of a
    // scan over the whole table.
    static const QHash<QString, const BildZeile *> index = [] {
        QHash<QString, const BildZeile *> h;
        // Iterating by reference matters: the hash stores the address of each table row, and a
        // copied loop variable would leave dangling pointers.
        for (const auto &z : bildTabelle)
            h.insert(QString::fromLatin1(z.name).toLower(), &z);
        return h;
    }();
    return index.value(name.toLower(), nullptr);
}

// The row of a picture name and the colour of its variant (-1: as drawn).
const BildZeile *aufloesen(const QString &name, int64_t &farbe)
{
    // Set before any return, so the caller gets a defined value for exact names and unknown names
    // too. The wide signed type leaves room for -1 beside every 32-bit colour, black included.
    farbe = -1;
    if (const BildZeile *z = zeileZu(name))
        return z;
    // Reached when no row has the full name. The exact match must come first because some real
    // names end in a suffix letter: imgbtnstrichgraupng ends in g but is a picture of its own,
    // with its own tint.
    for (const auto &v : varianten) {
        // The length check demands at least one character before the suffix, so a name that
        // consists of the suffix alone is not cut down to nothing. If the shortened name is
        // unknown as well, the loop goes on with the next suffix.
        const QString endung = QString::fromLatin1(v.endung);
        if (name.size() > endung.size() && name.endsWith(endung, Qt::CaseInsensitive))
            if (const BildZeile *z = zeileZu(name.left(name.size() - endung.size()))) {
                // Example: imgbtnhilfe24b is no row itself; without b it is imgbtnhilfe24, so the
                // result is that row with the colour 0xD77800.
                farbe = v.farbe;
                return z;
            }
    }
    // Neither the name nor a shortened form is known. The callers turn this into an empty name or
    // a null image.
    return nullptr;
}

// Every opaque or half-opaque pixel takes the colour; the alpha stays.
QImage umfaerben(const QImage &bild, const QColor &farbe)
{
    // ARGB32 stores colour and alpha separately. In a premultiplied format the new colour would
    // have to be scaled by each pixel's alpha, and soft edges would come out wrong without it. It
    // also guarantees the four-byte pixels that the QRgb cast below relies on.
    QImage r = bild.convertToFormat(QImage::Format_ARGB32);
    const QRgb f = farbe.rgb();
    for (int y = 0; y < r.height(); ++y) {
        auto *z = reinterpret_cast<QRgb *>(r.scanLine(y));
        // Fully transparent pixels get the colour too, which stays invisible. With a colour of red
        // 0xD0, green 0x1C and blue 0x1C, a half-transparent white 0x80FFFFFF becomes 0x80D01C1C.
        // All shading inside the icon is lost; just its outline, held in the alpha, remains.
        for (int x = 0; x < r.width(); ++x)
            z[x] = qRgba(qRed(f), qGreen(f), qBlue(f), qAlpha(z[x]));
    }
    return r;
}

// Draws a theme icon into a square ARGB32 image with an edge of exactly groesse pixels. A size of
// zero or less, an icon the theme lacks or a failed rendering gives a null image. The callers that
// read single pixels depend on the exact size.
QImage zeichneIcon(const QString &icon, int32_t groesse)
{
    // Has to run before the theme is asked for anything; otherwise the question would go to
    // whatever theme was active before, and buttonPicture would cache that answer.
    ensureButtonIconTheme();
    if (groesse <= 0 || !QIcon::hasThemeIcon(icon))
        return QImage();
    const QIcon i = QIcon::fromTheme(icon);
    // The ratio 1.0 keeps one image pixel per unit, so the pixel count matches the requested size
    // on high-resolution screens as well.
    const QPixmap pm = i.pixmap(QSize(groesse, groesse), 1.0);
    if (pm.isNull())
        return QImage();
    QImage bild = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    // QIcon may deliver less than was asked for, because it does not enlarge pixel-based icons.
    if (bild.size() != QSize(groesse, groesse)) {
        // Centre a smaller rendering in the picture's square.
        QImage voll(groesse, groesse, QImage::Format_ARGB32);
        // A QImage created from a size has undefined contents, so the border around the small icon
        // must be cleared explicitly.
        voll.fill(Qt::transparent);
        // A 22-pixel icon in a 32-pixel square moves by (32 - 22) / 2 = 5, so its pixels cover 5
        // to 26. With an odd difference the spare pixel goes to the right and bottom: 12 in 15
        // moves by 1 and leaves 2 behind it.
        for (int y = 0; y < bild.height() && y < groesse; ++y)
            for (int x = 0; x < bild.width() && x < groesse; ++x)
                voll.setPixel(x + (groesse - bild.width()) / 2, y + (groesse - bild.height()) / 2,
                              bild.pixel(x, y));
        bild = voll;
    }
    return bild;
}

} // namespace

// Makes the application use the button icon theme, once per run. Later calls return at once, so a
// theme name set elsewhere after the first call is not overwritten. QIcon's theme settings are
// global, which means icons outside the buttons are affected too.
void ensureButtonIconTheme()
{
    static bool gesetzt = false;
    if (gesetzt)
        return;
    // Set before the work, so the setup is attempted a single time.
    gesetzt = true;
    QStringList pfade = QIcon::themeSearchPaths();
    const QString pfad = QString::fromLatin1(buttonIconThemePath);
    // Placed at the front so that this path is searched before the others, and added only if it is
    // not listed yet.
    if (!pfade.contains(pfad))
        pfade.prepend(pfad);
    QIcon::setThemeSearchPaths(pfade);
    QIcon::setThemeName(QString::fromLatin1(buttonIconTheme));
}

// Resolves a picture name, colour suffix included, to the theme icon behind it without drawing
// anything. The colour is dropped: imgbtnok24 and imgbtnok24g both give dialog-ok. An unknown name
// gives a null string.
QString pictureIconName(const QString &name)
{
    int64_t farbe = -1;
    const BildZeile *z = aufloesen(name, farbe);
    return z ? QString::fromLatin1(z->icon) : QString();
}

// Central access to the pictures: resolves the name, draws the icon, applies one colour and
// remembers the result. Names are case-insensitive, and a null image means that the name or its
// icon is unknown or that no size was given. The result shares its data with the cache until
// someone writes to it, so callers may change their copy.
QImage buttonPicture(const QString &name, int32_t groesse)
{
    static QHash<QString, QImage> cache;
    // The requested size is part of the key, not the size finally drawn. imgbtnok24 asked for with
    // 0 and with 24 therefore has two entries with the same pixels. Lower case makes differently
    // spelled names share one entry.
    const QString schluessel = name.toLower() + QLatin1Char('/') + QString::number(groesse);
    const auto it = cache.constFind(schluessel);
    if (it != cache.constEnd())
        return *it;
    int64_t farbe = -1;
    const BildZeile *z = aufloesen(name, farbe);
    QImage bild;
    if (z) {
        // The caller's size goes before the table's, whatever number the name carries: imgbtnok24
        // requested with 64 is drawn at 64 pixels, not scaled up from 24.
        bild = zeichneIcon(QString::fromLatin1(z->icon), groesse > 0 ? groesse : z->groesse);
        // The variant colour has priority, and the row's tint is used just when there is none. So
        // imgbtnhakenrot1_24 is tinted with 0x1C1CD0, while imgbtnhakenrot1_24g becomes plain
        // black. Testing for >= 0 rather than for non-zero is what lets black through.
        if (!bild.isNull() && farbe >= 0)
            bild = umfaerben(bild, ToGrafik::ZuQColor(uint32_t(farbe)));
        else if (!bild.isNull() && z->toenung != 0)
            bild = umfaerben(bild, ToGrafik::ZuQColor(z->toenung));
    }
    // Null results are stored as well, which spares repeated searches for missing pictures. The
    // consequence is that an icon missing at its first request stays missing until the program
    // ends, since entries are not removed.
    cache.insert(schluessel, bild);
    return bild;
}

// Produces a glyph strip of two squares side by side: the normal picture on the left and its
// disabled form on the right. Expects a positive groesse; buttonPicture then returns a picture of
// exactly that edge length, so the pixel loops stay in range. An unknown name gives a null image.
QImage kindStreifen(const QString &ressource, int32_t groesse)
{
    const QImage normal = buttonPicture(ressource, groesse);
    if (normal.isNull())
        return QImage();
    // The disabled glyph: grey at half opacity.
    QImage grau = normal;
    for (int y = 0; y < grau.height(); ++y) {
        // Writing through scanLine separates this image from normal, with which it still shares
        // its pixels. The left half and the cached picture therefore keep their colours.
        auto *z = reinterpret_cast<QRgb *>(grau.scanLine(y));
        for (int x = 0; x < grau.width(); ++x) {
            // Squeezes the brightness into a narrow light band: black becomes 128, and white
            // becomes 128 + 255 / 4 = 191. Details stay faintly visible, but nothing turns dark or
            // pure white.
            const int g = 0x80 + qGray(z[x]) / 4;
            // Transparent areas stay transparent, while a solid pixel drops from alpha 255 to 127.
            z[x] = qRgba(g, g, g, qAlpha(z[x]) / 2);
        }
    }
    QImage streifen(groesse * 2, groesse, QImage::Format_ARGB32);
    streifen.fill(Qt::transparent);
    for (int y = 0; y < groesse; ++y)
        for (int x = 0; x < groesse; ++x) {
            streifen.setPixel(x, y, normal.pixel(x, y));
            // The right half starts at x = groesse. With an edge of 16, the grey pixel (3, 5)
            // lands at (19, 5).
            streifen.setPixel(groesse + x, y, grau.pixel(x, y));
        }
    return streifen;
}

// Returns the family row of a kind, or null if it has none, as with bkCustom. The first matching
// row counts, so a second row for the same kind would have no effect. The pointer refers to the
// constant table and must not be deleted.
const BildFamilie *bildFamilie(TqvBitBtnKind k)
{
    for (const auto &f : familien)
        if (f.kind == k)
            return &f;
    return nullptr;
}

// Gives the symbol of a message dialog as a square pixmap, which may be smaller than groesse in
// one direction. If the picture cannot be drawn, the pixmap is null.
QPixmap meldungsSymbol(MeldungsSymbol s, QSize groesse)
{
    // Indexed directly with the numeric value of the enum and without a range check. The enum must
    // therefore run from 0 to 3 in this order, and a new symbol needs a new entry at the matching
    // place.
    static const char *const namen[] = {"meldung-frage", "meldung-hinweis", "meldung-achtung",
                                        "meldung-fehler"};
    // The shorter side decides, so the symbol fits into the area: 64 by 48 gives 48. A
    // default-constructed QSize has sides of -1, in which case the table's own 64 pixels apply.
    const int32_t seite = std::min(groesse.width(), groesse.height());
    return QPixmap::fromImage(buttonPicture(QString::fromLatin1(namen[int(s)]), seite));
}

// Image list for the small browser-style buttons, filled on the first call from the character
// table. Buttons receive its address in SetzeButtonSchriftzeichen, so it has to be one lasting
// object and not a copy per call.
TBildListe &virtualimagelistrechts_15()
{
    static TBildListe liste = [] {
        TBildListe l(QSize(15, 15));
        for (const auto &s : schriftzeichen) {
            QString basis = QString::fromLatin1(s.bild);
            // Rows that name the dark grey variant are reduced to the base first; otherwise the
            // loop below would form names with two suffixes, such as lupe_rechts_dgrau_weiss.
            basis.remove(QStringLiteral("_dgrau"));
            // These are the endings that SetzeButtonSchriftzeichen can ask for. The uncoloured
            // base picture is not added, so a plain name such as webbrow-zoom is not in the list.
            for (const char *endung : {"_weiss", "_schwarz", "_dgrau"}) {
                const QString name = basis + QString::fromLatin1(endung);
                // Two rows share lupe_rechts, and the check keeps its three variants from being
                // added twice. A new row in the character table gets its pictures here without
                // further work, provided that its base name is in the picture table.
                if (l.IndexOf(name) < 0)
                    l.Add(name, buttonPicture(name, 15));
            }
        }
        return l;
    }();
    return liste;
}

// Tells whether a font family is installed under exactly this name. The font database is asked on
// each call, and Qt requires a running GUI application for that.
qdbase::Seam<bool(const QString &)> SchriftVorhanden([](const QString &name) {
    return QFontDatabase::families().contains(name);
});

// Collects the buttons that sit directly inside an edit-like widget, recognised by their object
// names. The result holds none to three buttons in the order of the names below. An edit button
// with another name is not found here and keeps its picture when the surrounding container is not
// a form.
qdbase::Seam<QList<TqvBitBtn *>(QWidget *)> EditKnoepfe([](QWidget *w) {
    QList<TqvBitBtn *> r;
    for (const char *name : {"btn", "btndoc", "btnauswahlbox"})
        if (auto *b =
                w->findChild<TqvBitBtn *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            r.append(b);
    return r;
});

// Chooses which of the prepared pictures the button gets. A null picture means no change, so a
// missing icon leaves the present image in place instead of blanking the button. Outside the
// contrast scheme, kontrast, blauBild and blau have no influence.
void SetzeButtonBilder(TqvBitBtn *t, bool blau, const QImage &normal, const QImage &kontrast,
                       const QImage &blauBild)
{
    const bool kontrastSchema = oLayoutBasis().Kontrast();
    if (!kontrastSchema && !normal.isNull())
        t->setImageNormal(normal);
    if (kontrastSchema && !kontrast.isNull())
        t->setImageNormal(kontrast);
    // Comes after the contrast picture and replaces it. A kind without a blue picture, such as
    // bkOK, thus keeps the contrast picture set just before.
    if (kontrastSchema && blau && !blauBild.isNull())
        t->setImageNormal(blauBild);
}

// Gives a small button its symbol by the best means available: a character of the first font, else
// one of the second, else a picture from the shared list. A character counts only if its font is
// installed and its code is not 0. The font branches set a character as text, while the picture
// branch empties the text.
void SetzeButtonSchriftzeichen(TqvBitBtn *t, char32_t mdl2, char32_t symbol,
                               const QString &bildName)
{
    // Both kinds are reset, as AnpassungEinButtonVx5 looks at the Vx5 kind first and the plain
    // kind after it. From then on the button counts as bkCustom, which a later pass leaves alone,
    // so the symbol is not overwritten. It also means that the choice made now is not repeated
    // when the text colour changes later.
    t->setQvKind(TqvBitBtnKind::bkCustom);
    t->setQvKindVx5(TqvBitBtnKind::bkCustom);
    // An old glyph would otherwise remain beside the new character or picture.
    if (!t->Glyph().isNull())
        t->setGlyph(QImage());
    // Goes through UCS-4 so that a code above 0xFFFF would also become a correct string, with two
    // UTF-16 units.
    auto zeichen = [](char32_t c) { return QString::fromUcs4(&c, 1); };
    if (SchriftVorhanden(mdl2Schrift) && mdl2 != 0) {
        // Starts from the button's own font so that size and weight are kept and just the family
        // changes.
        QFont f = t->font();
        f.setFamily(mdl2Schrift);
        t->setFont(f);
        t->setText(zeichen(mdl2));
    } else if (SchriftVorhanden(symbolSchrift) && symbol != 0) {
        QFont f = t->font();
        f.setFamily(symbolSchrift);
        t->setFont(f);
        t->setText(zeichen(symbol));
    } else {
        t->setImages(&virtualimagelistrechts_15());
        // Exact white in the button text stands for a dark background. The comparison knows no
        // tolerance, so a very light grey already counts as dark text.
        const bool weiss = t->palette().color(QPalette::ButtonText).rgb() == qRgb(255, 255, 255);
        QString name = bildName;
        // Dark grey names turn to _weiss on white text and stay as they are otherwise:
        // lupe_rechts_dgrau becomes lupe_rechts_weiss or remains unchanged.
        if (name.contains(QStringLiteral("_dgrau"))) {
            if (weiss)
                name.replace(QStringLiteral("_dgrau"), QStringLiteral("_weiss"));
        } else {
            // Bare names need a suffix in either case, since the list holds just coloured
            // variants: webbrow-reset becomes webbrow-reset_weiss or webbrow-reset_schwarz.
            name += weiss ? QStringLiteral("_weiss") : QStringLiteral("_schwarz");
        }
        t->setImageName(name);
        t->setText(QString());
    }
}

// Decides the look of one button from its kind. The order of the checks matters: icon-font symbol
// first, then the kinds left untouched, then the family pictures. A null button is accepted, and a
// kind found in none of the tables changes nothing.
void AnpassungEinButtonVx5(TqvBitBtn *t, bool blau, TqvForm *qvForm)
{
    Q_UNUSED(qvForm);
    if (!t)
        return;
    // The Vx5 kind overrides the plain one as soon as it is something other than bkCustom, so a
    // button can keep its old kind and still get a different picture.
    const TqvBitBtnKind kind =
        t->qvKindVx5() != TqvBitBtnKind::bkCustom ? t->qvKindVx5() : t->qvKind();
    // Has to precede the family lookup, as kinds such as bkKReset appear in both tables. A flagged
    // button whose kind has no row here, bkOK for instance, simply goes on to the checks below.
    if (t->qvVirtSchrift)
        for (const auto &s : schriftzeichen)
            if (s.kind == kind) {
                SetzeButtonSchriftzeichen(t, s.mdl2, s.symbol, QString::fromLatin1(s.bild));
                return;
            }
    for (TqvBitBtnKind k : unveraendert)
        if (k == kind)
            return;
    // These kinds also get a fixed caption, which replaces any text set earlier. It happens before
    // the picture lookup and so does not depend on an icon being found.
    if (kind == TqvBitBtnKind::bkHome || kind == TqvBitBtnKind::bkGHome)
        t->setText(Sprachtext(QStringLiteral("&Startseite")));
    const BildFamilie *f = bildFamilie(kind);
    if (!f)
        return;
    // All pictures of the family are fetched whichever scheme is active; the cache makes this
    // cheap after the first button of a kind. Kinds without a blue name pass a null image, which
    // SetzeButtonBilder ignores.
    SetzeButtonBilder(t, blau, buttonPicture(QString::fromLatin1(f->normal)),
                      buttonPicture(QString::fromLatin1(f->kontrast)),
                      f->blau ? buttonPicture(QString::fromLatin1(f->blau)) : QImage());
}

// Adapts the buttons of a container. On a TqvForm that means buttons at any depth; on another
// widget just its direct child buttons and the named buttons inside its direct children. Buttons
// deeper in nested panels need a call of their own for that panel. A null container is ignored.
void AnpassungButtonsVx5(QWidget *f, TqvForm *ff)
{
    if (!f)
        return;
    // The search depth follows from the type of the container. The result is a separate list, so
    // changing the buttons in the loop does not disturb the iteration.
    const QList<QWidget *> kinder = qobject_cast<TqvForm *>(f)
                                        ? f->findChildren<QWidget *>()
                                        : f->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : kinder) {
        if (auto *b = qobject_cast<TqvBitBtn *>(w)) {
            AnpassungEinButtonVx5(b, false, ff);
            continue;
        }
        // Example for a plain panel: an edit on it with a child button named btndoc is reached
        // here, although the direct-children search above returned the edit alone.
        for (TqvBitBtn *b : EditKnoepfe(w))
            // On a form the edit's buttons are among its widgets already.
            if (!qobject_cast<TqvForm *>(f))
                AnpassungEinButtonVx5(b, false, ff);
    }
}

// Gives a panel the background colour from the settings and its direct buttons white text. In the
// contrast scheme nothing is touched. Buttons inside nested panels are not included, and the
// panel's palette change is permanent until someone sets another one.
void Win10Schalter_(QWidget *p, TqvForm *qvForm)
{
    if (!p || !oLayoutBasis().Kontrast())
        return;
    // Without a settings object, the fallback is white. ZuQColor then converts the number to a Qt
    // colour.
    const uint32_t hg = oSetups ? oSetups->HintergrundColor_gc(0) : 0xFFFFFF;
    QPalette pal = p->palette();
    // The role is asked from the widget because it differs between widgets; setting a fixed role
    // could change a colour that this panel does not use for its background.
    pal.setColor(p->backgroundRole(), ToGrafik::ZuQColor(hg));
    p->setPalette(pal);
    // A child widget normally lets its parent show through, so the palette colour alone would not
    // appear.
    p->setAutoFillBackground(true);
    for (auto *b : p->findChildren<TqvBitBtn *>(Qt::FindDirectChildrenOnly)) {
        AnpassungEinButtonVx5(b, true, qvForm);
        // Works on a copy of the button's palette, so its other colours survive and just the text
        // colour changes.
        QPalette bp = b->palette();
        bp.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(bp);
    }
}
