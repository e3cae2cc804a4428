#!/usr/bin/env python3
"""Quanto aspetta la fine della lezione: dall'Invio dell'ultima pausa
all'uscita del programma (quando la shell riprende il terminale), in uno
pseudo-terminale, fianco a fianco con un programma nudo che legge un tasto
ed esce. Ogni pausa prima un tasto diverso, a 0,5 s l'una dall'altra.

Uso: python3 strumenti/misura_fine.py PROGRAMMA [--volte 5]
"""
import argparse
import os
import pty
import select
import statistics
import sys
import time

MESSAGGIO = b"Premere un tasto per continuare"
# Il programma nudo: un tasto, senza eco, e via.
NUDO = [sys.executable, "-c",
        "import sys, termios, tty; v = termios.tcgetattr(0); tty.setraw(0); "
        "print('" + MESSAGGIO.decode() + "', flush=True); sys.stdin.buffer.read(1); "
        "termios.tcsetattr(0, termios.TCSANOW, v)"]


def una_volta(comando, pause):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(comando[0], comando)
    letto = b""
    viste = 0
    tasti = b"abcdefghijklmnop"
    while True:
        pronti, _, _ = select.select([fd], [], [], 10)
        if not pronti:
            raise RuntimeError(f"nessuna pausa dopo {viste}: {letto[-200:]!r}")
        letto += os.read(fd, 65536)
        if letto.count(MESSAGGIO) > viste:
            viste = letto.count(MESSAGGIO)
            time.sleep(0.5)
            if viste < pause:
                os.write(fd, tasti[viste - 1:viste])
                continue
            inizio = time.monotonic()
            os.write(fd, b"\r")
            break
    while True:
        pronti, _, _ = select.select([fd], [], [], 0.01)
        if pronti:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
        finito, _ = os.waitpid(pid, os.WNOHANG)
        if finito == pid:
            durata = time.monotonic() - inizio
            os.close(fd)
            return durata


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("programma")
    argomenti.add_argument("--pause", type=int, default=7)
    argomenti.add_argument("--volte", type=int, default=5)
    a = argomenti.parse_args()
    tempi = {"lezione": [], "programma nudo": []}
    for _ in range(a.volte):
        tempi["lezione"].append(una_volta([a.programma], a.pause))
        tempi["programma nudo"].append(una_volta(NUDO, 1))
    for nome, t in tempi.items():
        print(f"{nome}: dall'Invio all'uscita, mediana {statistics.median(t) * 1000:.0f} ms "
              f"(minimo {min(t) * 1000:.0f}, massimo {max(t) * 1000:.0f})")


if __name__ == "__main__":
    main()
