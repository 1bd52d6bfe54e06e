# Sourced: a virtual screen (Xvfb) with a window manager (openbox when present) for the
# scripts that run the real program. Sets tmp (a scratch folder, removed at the end), DISPLAY
# and the clean-up on exit.
#   starte_bildschirm GROESSE ERSTE LETZTE   (e.g. 1024x768 91 140: the display numbers tried)
starte_bildschirm() {
  local groesse="$1" n
  tmp="$(mktemp -d)"
  xpid="" wmpid=""
  trap aufraeumen EXIT
  # The server picks a free display itself (-displayfd), so scripts started side by side never
  # share one; the numbers given are only tried when that is not supported.
  disp=""
  Xvfb -displayfd 3 -screen 0 "${groesse}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 1 200); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  disp="$(tr -dc '0-9' <"$tmp/display" 2>/dev/null)"
  if [ -z "$disp" ]; then
    kill "$xpid" 2>/dev/null
    for n in $(seq "$2" "$3"); do
      if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then disp=$n; break; fi
    done
    [ -n "$disp" ] || { echo "keine freie Display-Nummer"; exit 1; }
    Xvfb ":$disp" -screen 0 "${groesse}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xpid=$!
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.05; done
  fi
  export DISPLAY=":$disp"
  if command -v openbox >/dev/null; then
    openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    wmpid=$!
    sleep 0.3
  else
    echo "Hinweis: kein Fenstermanager (openbox) gefunden."
  fi
}

aufraeumen() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
