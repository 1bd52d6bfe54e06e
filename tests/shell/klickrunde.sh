#!/usr/bin/env bash
# Starts the click round (klickrunde_helper: the program with a driver) on a fresh home folder
# under Xvfb with a window manager. Without Xvfb or xdotool it is skipped (exit code 77).
#   klickrunde.sh HELPER [FOLDER FOR PICTURES]   QD_KLICKRUNDE_GROESSE=1600x1000 for another screen,
#   QD_KLICKRUNDE_ZEIT=seconds for a slower build (default 170)
set -u
helper="$1"
bilder="${2:-$PWD}"
for p in Xvfb xdotool; do
  if ! command -v "$p" >/dev/null; then
    echo "Klickrunde übersprungen: $p fehlt (Pakete xvfb und xdotool)."
    exit 77
  fi
done
groesse="${QD_KLICKRUNDE_GROESSE:-1024x768}"
. "$(dirname "${BASH_SOURCE[0]}")/../support/bildschirm.sh"
starte_bildschirm "$groesse" 91 140

# A new user: empty home, documents folder, no settings.
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME/Documents" "$XDG_RUNTIME_DIR" "$tmp/start"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
mkdir -p "$bilder"
rm -f "$bilder"/klickrunde-*.png "$bilder"/labelweg-*.png
export QD_KLICKRUNDE_BILDER="$bilder"
cd "$tmp/start"
echo "Klickrunde auf ${groesse}, Fenstermanager: $([ -n "$wmpid" ] && echo openbox || echo keiner)"
timeout "${QD_KLICKRUNDE_ZEIT:-170}" "$helper" 2>"$tmp/fehlerausgabe"
rc=$?
cat "$tmp/fehlerausgabe" >&2
[ $rc -eq 124 ] && echo "Klickrunde: Zeit abgelaufen"
# The threads begun before the application object must leave Qt's main thread to the program.
if grep -q "not created in the main() thread" "$tmp/fehlerausgabe"; then
  echo "Klickrunde: Qt hält einen anderen Thread für den Hauptthread"
  [ $rc -eq 0 ] && rc=1
fi
exit $rc
