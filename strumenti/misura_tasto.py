#!/usr/bin/env python3
"""Dal tasto alla schermata dopo, in uno pseudo-terminale: la lezione
(build/puntatori) fianco a fianco con un programma nudo che, a ogni tasto
letto senza eco, scrive una schermata della stessa misura col messaggio
della pausa. Un tasto diverso a ogni pausa, a 0,5 s l'una dall'altra; la
mediana delle pause di tutte le volte.

Uso: python3 strumenti/misura_tasto.py [PROGRAMMA] [--volte 5]
"""
import argparse
import os
import pty
import select
import statistics
import sys
import time

PROGETTO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MESSAGGIO = b"Premere un tasto per continuare"
# Il programma nudo: per sette volte una schermata di 20 righe e un tasto.
NUDO = [sys.executable, "-c",
        "import os, termios, tty; v = termios.tcgetattr(0); tty.setraw(0)\n"
        "for i in range(7):\n"
        "    os.write(1, b'\\x1b[H\\x1b[2J' + b'riga della schermata\\r\\n' * 20 + b'"
        + MESSAGGIO.decode() + " . . . ')\n"
        "    os.read(0, 16)\n"
        "termios.tcsetattr(0, termios.TCSANOW, v)"]


def una_volta(comando):
    """I millisecondi da ogni tasto alla schermata dopo (il suo messaggio)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(comando[0], comando)
    letto, viste, tempi = b"", 0, []
    inviato = None
    tasti = b"abcdefghij"
    while True:
        pronti, _, _ = select.select([fd], [], [], 10)
        if not pronti:
            raise RuntimeError(f"nessuna pausa dopo {viste}: {letto[-200:]!r}")
        try:
            dati = os.read(fd, 65536)
        except OSError:
            break
        if not dati:
            break
        letto += dati
        if letto.count(MESSAGGIO) > viste:
            viste = letto.count(MESSAGGIO)
            if inviato is not None:
                tempi.append((time.monotonic() - inviato) * 1000)
            time.sleep(0.5)
            inviato = time.monotonic()
            os.write(fd, tasti[viste % len(tasti):viste % len(tasti) + 1])
    os.waitpid(pid, 0)
    os.close(fd)
    return tempi


def main():
    argomenti = argparse.ArgumentParser()
    argomenti.add_argument("programma", nargs="?",
                           default=os.path.join(PROGETTO, "build", "puntatori"))
    argomenti.add_argument("--volte", type=int, default=5)
    a = argomenti.parse_args()
    lezione, nudo = [], []
    for _ in range(a.volte):
        lezione += una_volta([a.programma])
        nudo += una_volta(NUDO)
    ml, mn = statistics.median(lezione), statistics.median(nudo)
    print(f"lezione: {ml:.1f} ms (su {len(lezione)} tasti)")
    print(f"nudo:    {mn:.1f} ms (su {len(nudo)} tasti)")
    print(f"rapporto: {ml / mn:.1f}x")


if __name__ == "__main__":
    main()
