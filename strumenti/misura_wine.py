#!/usr/bin/env python3
"""Quanto costa la console per Windows, sotto Wine, misurato fianco a fianco.

- Lezione rediretta (ingresso vuoto, uscita su file): il programma vero
  contro la stessa lezione con una console che non fa nulla, a coppie
  alternate; si riporta la mediana dei tempi e dei rapporti.
- Latenza in una console vera (wine in uno pseudo-terminale): dal tasto al
  messaggio della pausa dopo, mediana su sei tasti per avvio; e, a pause
  alterne nello stesso avvio, da un incollato di 2000 caratteri al
  messaggio dopo.

La latenza si misura anche per un programma nudo per Windows che a ogni
tasto scrive una schermata di 20 righe col messaggio della pausa: la base.

Con --altro si misura accanto anche un altro puntatori.exe (per esempio
quello di una versione precedente).

Uso: python3 strumenti/misura_wine.py [--altro vecchio.exe] [--volte 10]
(da una cartella di build per Windows già fatta: build-windows).
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RADICE, "tests"))
import trascrizione  # noqa: E402  pylint: disable=wrong-import-position
import windows_wine  # noqa: E402  pylint: disable=wrong-import-position


def compila_nudo(cartella):
    """La lezione con la console che non fa nulla, per Windows, con le stesse
    opzioni della build di CMake senza tipo di build."""
    nudo = os.path.join(cartella, "puntatori-nudo.exe")
    windows_wine.compila_con_mingw(RADICE, ["src/main.cpp", "src/uscita.cpp",
                                            "tests/console_nulla.cpp"], nudo)
    return nudo


# Il programma nudo: per sette volte una schermata di 20 righe e un tasto
# (un evento di tasto giù dalla console), come il programma nudo al
# terminale di strumenti/misura_tasto.py.
NUDO = r"""
#include <windows.h>
#include <string>
int main()
{
    HANDLE fuori = GetStdHandle(STD_OUTPUT_HANDLE), dentro = GetStdHandle(STD_INPUT_HANDLE);
    std::string schermata = "\x1b[H\x1b[2J";
    for (int i = 0; i < 20; ++i)
        schermata += "riga della schermata\r\n";
    schermata += "MESSAGGIO";
    for (int i = 0; i < 7; ++i) {
        DWORD n;
        WriteConsoleA(fuori, schermata.data(), DWORD(schermata.size()), &n, nullptr);
        for (;;) {
            INPUT_RECORD evento;
            ReadConsoleInputW(dentro, &evento, 1, &n);
            if (evento.EventType == KEY_EVENT && evento.Event.KeyEvent.bKeyDown)
                break;
        }
    }
}
"""


def compila_nudo_che_legge(cartella):
    sorgente = os.path.join(cartella, "nudo.cpp")
    with open(sorgente, "w", encoding="ascii") as file:
        file.write(NUDO.replace("MESSAGGIO", trascrizione.MESSAGGIO))
    uscita = os.path.join(cartella, "nudo-che-legge.exe")
    subprocess.run(["x86_64-w64-mingw32-g++", "-O2", "-static", sorgente, "-o", uscita],
                   check=True)
    return uscita


def rediretta(programma, ambiente):
    with tempfile.TemporaryFile() as uscita:
        inizio = time.monotonic()
        subprocess.run(["wine", programma], env=ambiente, stdin=subprocess.DEVNULL,
                       stdout=uscita, stderr=subprocess.DEVNULL, check=True, timeout=120)
        return time.monotonic() - inizio


INCOLLATO = (b"int *p = &variabile;\r" * 100)[:2000]


def latenze(programma, ambiente, messaggio, ingressi=(b"x",)):
    """Secondi dal tasto (o dall'incollato) al messaggio della pausa dopo,
    per sei pause: gli ingressi si alternano, e per ognuno una lista."""
    misure = {ingresso: [] for ingresso in ingressi}
    with windows_wine.console_wine(programma, ambiente, messaggio) as c:
        if not c.attendi_pausa(1):
            raise RuntimeError("la prima pausa non arriva")
        for numero in range(2, 8):
            ingresso = ingressi[numero % len(ingressi)]
            # Si leggono i byte e basta: lo schermo finto si aggiorna dopo,
            # così il suo costo non entra nella misura (una schermata che
            # arriva in più pezzi lo pagherebbe più volte).
            arrivato = b""
            inizio = time.monotonic()
            c.premi(ingresso)
            while (c.letto + arrivato).count(c.messaggio) < numero and \
                    time.monotonic() - inizio < 30:
                if select.select([c.fd], [], [], 1)[0]:
                    arrivato += os.read(c.fd, 65536)
            misure[ingresso].append(time.monotonic() - inizio)
            c.letto += arrivato
            c.flusso.feed(arrivato)
            c.ferma(0.2)
        c.premi(b"x")
        c.fine()
    return misure


def main():
    argomenti = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    argomenti.add_argument("--cartella", default=os.path.join(RADICE, "build-windows"))
    argomenti.add_argument("--altro", help="un altro puntatori.exe da misurare accanto")
    argomenti.add_argument("--messaggio-altro", default="Press any key to continue",
                           help="il messaggio di pausa dell'altro (con cmd, quello di cmd)")
    argomenti.add_argument("--volte", type=int, default=10)
    a = argomenti.parse_args()

    with tempfile.TemporaryDirectory() as cartella:
        ambiente = dict(os.environ, WINEPREFIX=os.path.join(cartella, "prefisso"),
                        WINEDEBUG="-all", LC_ALL="C.UTF-8", TERM="xterm")
        subprocess.run(["wineboot", "--init"], env=ambiente, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        programmi = {"puntatori": os.path.join(a.cartella, "puntatori.exe"),
                     "console che non fa nulla": compila_nudo(cartella)}
        if a.altro:
            programmi["altro"] = shutil.copy(a.altro, os.path.join(cartella, "altro.exe"))

        tempi = {nome: [] for nome in programmi}
        for _ in range(a.volte):
            for nome, programma in programmi.items():
                tempi[nome].append(rediretta(programma, ambiente))
        nudo = tempi["console che non fa nulla"]
        for nome, misure in tempi.items():
            rapporti = [m / n for m, n in zip(misure, nudo)]
            print(f"rediretta, {nome}: mediana {statistics.median(misure):.3f} s, "
                  f"rapporto mediano {statistics.median(rapporti):.2f}x")
        for nome, programma in programmi.items():
            if nome == "console che non fa nulla":
                continue
            messaggio = a.messaggio_altro if nome == "altro" else trascrizione.MESSAGGIO
            misure = {b"x": [], INCOLLATO: []}
            for _ in range(3):
                for ingresso, tempi in latenze(programma, ambiente, messaggio,
                                               (b"x", INCOLLATO)).items():
                    misure[ingresso] += tempi
            for ingresso, parola in ((b"x", "tasto"), (INCOLLATO, "incollato di 2000")):
                tempi = misure[ingresso]
                print(f"latenza in console, {nome}, {parola}: mediana "
                      f"{1000 * statistics.median(tempi):.1f} ms (minimo {1000 * min(tempi):.1f}, "
                      f"massimo {1000 * max(tempi):.1f})")
            print(f"incollato contro tasto, {nome}: "
                  f"{statistics.median(misure[INCOLLATO]) / statistics.median(misure[b'x']):.1f}x")
            if nome == "puntatori":
                lezione = statistics.median(misure[b"x"])
        nudo_che_legge = compila_nudo_che_legge(cartella)
        tempi = []
        for _ in range(3):
            tempi += latenze(nudo_che_legge, ambiente, trascrizione.MESSAGGIO)[b"x"]
        nudo = statistics.median(tempi)
        print(f"latenza in console, programma nudo, tasto: mediana {1000 * nudo:.1f} ms "
              f"(minimo {1000 * min(tempi):.1f}, massimo {1000 * max(tempi):.1f}); "
              f"la lezione {lezione / nudo:.1f}x")
        subprocess.run(["wineserver", "-k"], env=ambiente, check=False)


if __name__ == "__main__":
    main()
