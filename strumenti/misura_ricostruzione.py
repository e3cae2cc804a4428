#!/usr/bin/env python3
"""Quanto si aspetta dopo aver cambiato una lezione: il programma per il
terminale, la pagina di anteprima e la pagina da dare agli studenti,
ricompilati fianco a fianco nella stessa esecuzione. Per ognuno, la mediana
di tre ricostruzioni dopo una modifica alla lezione (una copia di quella di
oggi), e per le pagine anche il solo collegamento.

Uso: python3 strumenti/misura_ricostruzione.py [CARTELLA]
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGETTO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOLTE = 3


def main():
    cartella = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                               os.path.join(PROGETTO, "build-misura"))
    os.makedirs(cartella, exist_ok=True)
    with tempfile.TemporaryDirectory() as vuota:
        lezione = os.path.join(cartella, "lezione.cpp")
        shutil.copy(os.path.join(PROGETTO, "src", "main.cpp"), lezione)
        comuni = ["-S", PROGETTO, "-DBUILD_TESTING=OFF", f"-DPUNTATORI_LEZIONE={lezione}",
                  f"-DPUNTATORI_CARTELLA_LEZIONI={vuota}"]
        build = {
            "terminale": ["cmake", "-B", os.path.join(cartella, "terminale"), *comuni],
            "pagina, anteprima": ["emcmake", "cmake", "-B", os.path.join(cartella, "anteprima"),
                                  *comuni, "-DPUNTATORI_ANTEPRIMA=ON"],
            "pagina, per gli studenti": ["emcmake", "cmake", "-B",
                                         os.path.join(cartella, "rilascio"), *comuni],
        }
        for comando in build.values():
            subprocess.run(comando, check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", comando[comando.index("-B") + 1], "-j2"],
                           check=True, stdout=subprocess.DEVNULL)
        tempi = {nome: [] for nome in build}
        collegamenti = {nome: [] for nome in build}
        for volta in range(VOLTE):
            for nome, comando in build.items():
                # Una modifica vera: una riga in più, diversa ogni volta.
                with open(lezione, "a", encoding="utf-8") as file:
                    file.write(f"// modifica {volta}\n")
                inizio = time.monotonic()
                fatto = subprocess.run(["cmake", "--build", comando[comando.index("-B") + 1],
                                        "-j2", "--", "VERBOSE=1"], check=True,
                                       stdout=subprocess.PIPE, text=True)
                tempi[nome].append(time.monotonic() - inizio)
                # Il collegamento, rifatto da solo con la stessa riga.
                riga = [r for r in fatto.stdout.splitlines()
                        if re.search(r"\s-o puntatori(\.js)?(\s|$)", r)]
                if riga:
                    inizio = time.monotonic()
                    subprocess.run(riga[-1], shell=True, check=True,
                                   cwd=comando[comando.index("-B") + 1],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    collegamenti[nome].append(time.monotonic() - inizio)
    base = statistics.median(tempi["terminale"])
    print(f"{'':26} {'ricostruzione':>14} {'collegamento':>13} {'rispetto al terminale':>22}")
    for nome in build:
        t = statistics.median(tempi[nome])
        c = f"{statistics.median(collegamenti[nome]):.1f} s" if collegamenti[nome] else "-"
        print(f"{nome:26} {t:12.1f} s {c:>13} {t / base:21.1f}x")


if __name__ == "__main__":
    main()
