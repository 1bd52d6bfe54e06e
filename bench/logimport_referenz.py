# The plain reference of the ADIF import: reads the file, parses its tags and inserts the same
# fields with executemany in one transaction. Prints the seconds, the rows stored and the CPU
# seconds.
import re
import sqlite3
import sys
import time

FELDER = ["CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE", "RST_SENT", "RST_RCVD", "DXCC",
          "GRIDSQUARE", "NAME"]
TAG = re.compile(rb"<([A-Za-z0-9_]+)(?::(\d+)(?::[^>]*)?)?>")


def main(datei, ziel):
    start, cpu = time.perf_counter(), time.process_time()
    with open(datei, "rb") as f:
        inhalt = f.read()
    ende_kopf = inhalt.upper().find(b"<EOH>")
    pos = ende_kopf + 5 if ende_kopf >= 0 else 0
    zeilen, qso = [], {}
    while True:
        m = TAG.search(inhalt, pos)
        if not m:
            break
        name = m.group(1).upper().decode("ascii")
        pos = m.end()
        if name == "EOR":
            zeilen.append(tuple(qso.get(f, "") for f in FELDER))
            qso = {}
            continue
        n = int(m.group(2) or 0)
        qso[name] = inhalt[pos:pos + n].decode("latin-1")
        pos += n
    db = sqlite3.connect(ziel)
    db.execute("CREATE TABLE qso (id INTEGER PRIMARY KEY, " +
               ", ".join(f + " TEXT" for f in FELDER) + ")")
    with db:
        db.executemany("INSERT INTO qso (" + ", ".join(FELDER) + ") VALUES (" +
                       ", ".join("?" * len(FELDER)) + ")", zeilen)
    anzahl = db.execute("SELECT COUNT(*) FROM qso").fetchone()[0]
    db.close()
    print("%.6f %d %.6f" % (time.perf_counter() - start, anzahl, time.process_time() - cpu))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
