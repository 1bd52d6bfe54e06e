#!/usr/bin/env bash
# The program's start up to its first mapped main window, measured against an empty
# QMainWindow program in the same run, under Xvfb with a window manager (openbox when present).
# Each program gets a new home folder; "Erststart" is a first start (the data folder is made),
# "Folgestart" starts on a home folder that a first start has prepared.
# With a second build folder, its program starts in turn with the first one (each run starts
# all of them once), so that a before/after comparison sees the same load of the machine.
#   bench/kaltstart.sh [BUILD FOLDER] [RUNS] [BUILD FOLDER TO COMPARE]
# The build folder needs the benchmarks (cmake -DQD_BUILD_BENCH=ON) for the empty program.
# The steps show the median time since the launch and the main thread's processor time ("main"
# is the entry to main: loading and static initialisation lie before it); with
# QD_KALTSTART_ALLE=1 every traced step of the start is listed.
set -u
build="$(cd "${1:-build}" && pwd)"
laeufe="${2:-9}"
qd="$build/app/qardisto/qardisto"
leer="$build/bench/kaltstart_leeresfenster"
vqd=""
if [ -n "${3:-}" ]; then
  vqd="$(cd "$3" && pwd)/app/qardisto/qardisto"
fi
for f in "$qd" "$leer" ${vqd:+"$vqd"}; do
  [ -x "$f" ] || { echo "fehlt: $f (cmake -DQD_BUILD_BENCH=ON, dann qardisto, qd_daten und kaltstart_leeresfenster bauen)"; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb fehlt (Paket xvfb)"; exit 2; }

. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/bildschirm.sh"
starte_bildschirm 1600x1000 141 190
export QT_QPA_PLATFORM=xcb

# starte NAME PROGRAM HOME: one start; prints its lines to $tmp/NAME.N and the time to stdout.
starte() {
  local name="$1" prog="$2" home="$3" nr="$4"
  mkdir -p "$home/Documents" "$home/run" "$home/start"
  chmod 700 "$home/run"
  (
    cd "$home/start"
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
    QD_KALTSTART_T0="$(date +%s%N)" exec timeout 30 "$prog"
  ) 2>"$tmp/$name.$nr" >/dev/null
  awk '/gemappt/ { print $1 }' "$tmp/$name.$nr"
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# schritte FILES...: each step of the starts (in the order first seen, first time in each start)
# with the median of its time and of the main thread's processor time over the starts.
schritte() {
  awk '
    function med(s,    a, n, i, j, x) {
      n = split(s, a, " ")
      for (i = 2; i <= n; i++) { x = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    {
      name = $0; sub(/^ *[0-9.]+ ms +(\(CPU +[0-9.]+\) +)?/, "", name)
      if ((FILENAME SUBSEP name) in gesehen) next
      gesehen[FILENAME SUBSEP name] = 1
      if (!(name in zeit)) reihe[++n] = name
      zeit[name] = zeit[name] " " $1
      if (match($0, /\(CPU +[0-9.]+\)/)) cpu[name] = cpu[name] " " substr($0, RSTART + 4, RLENGTH - 5)
      anzahl[name]++
    }
    END {
      for (i = 1; i <= n; i++) {
        s = reihe[i]
        if (s in cpu) printf "  %8.1f ms  (CPU %6.1f)  %s", med(zeit[s]), med(cpu[s]), s
        else printf "  %8.1f ms                %s", med(zeit[s]), s
        printf (anzahl[s] < ARGC - 1 ? "  (in %d Läufen)\n" : "\n"), anzahl[s]
      }
    }' "$@"
}

# One start to warm the caches and to prepare the home folder of the later starts.
starte vorlauf "$qd" "$tmp/folge" 0 >/dev/null
starte vorlauf "$leer" "$tmp/leer0" 0 >/dev/null
[ -n "$vqd" ] && starte vorlauf "$vqd" "$tmp/vfolge" 0 >/dev/null
: >"$tmp/leer" ; : >"$tmp/erst" ; : >"$tmp/folge.t" ; : >"$tmp/verst" ; : >"$tmp/vfolge.t"
for i in $(seq 1 "$laeufe"); do
  starte leer "$leer" "$tmp/leer$i" "$i" >>"$tmp/leer"
  starte erst "$qd" "$tmp/erst$i" "$i" >>"$tmp/erst"
  starte folge "$qd" "$tmp/folge" "$i" >>"$tmp/folge.t"
  if [ -n "$vqd" ]; then
    starte verst "$vqd" "$tmp/verst$i" "$i" >>"$tmp/verst"
    starte vfolge "$vqd" "$tmp/vfolge" "$i" >>"$tmp/vfolge.t"
  fi
done
ml=$(median <"$tmp/leer"); me=$(median <"$tmp/erst"); mf=$(median <"$tmp/folge.t")
echo "Start bis zum ersten gemappten Hauptfenster, Median aus $laeufe Läufen (ms):"
printf "  leeres QMainWindow  %8.1f\n" "$ml"
printf "  qardisto Erststart  %8.1f   (%.2f x)\n" "$me" "$(echo "$me / $ml" | bc -l)"
printf "  qardisto Folgestart %8.1f   (%.2f x)\n" "$mf" "$(echo "$mf / $ml" | bc -l)"
if [ -n "$vqd" ]; then
  mve=$(median <"$tmp/verst"); mvf=$(median <"$tmp/vfolge.t")
  echo "Vergleich: $vqd"
  printf "  qardisto Erststart  %8.1f   (%.2f x)\n" "$mve" "$(echo "$mve / $ml" | bc -l)"
  printf "  qardisto Folgestart %8.1f   (%.2f x)\n" "$mvf" "$(echo "$mvf / $ml" | bc -l)"
fi
echo "Schritte der Folgestarts, Median (ms seit dem Aufruf):"
schritte $(seq -f "$tmp/folge.%g" 1 "$laeufe")
echo "Schritte des leeren Fensters, Median (ms seit dem Aufruf):"
schritte $(seq -f "$tmp/leer.%g" 1 "$laeufe")
