#!/usr/bin/env python3
"""Quanto dura la prova leggera di una lezione controllata di nuovo dopo
una modifica di una riga, accanto alla stessa lezione compilata con un
semplice g++ -O0 e fatta girare (senza tasti), nella stessa esecuzione.
Mediana di cinque volte ciascuna, la prova leggera già fatta una volta.

Uso: python3 strumenti/misura_verifica.py [LEZIONE]
     (senza argomento, tests/unita/scambio.cpp)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGETTO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VOLTE = 5


def durata(comando, **altro):
    inizio = time.monotonic()
    fatto = subprocess.run(comando, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True, check=False, **altro)
    if fatto.returncode not in (0, 1):
        sys.exit(f"{comando[0]}: {fatto.stdout[-2000:]}")
    return time.monotonic() - inizio


def main():
    originale = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                os.path.join(PROGETTO, "tests", "unita", "scambio.cpp"))
    src = os.path.join(PROGETTO, "src")
    console = [os.path.join(src, f) for f in ("console_comune.cpp", "console_posix.cpp",
                                              "tasto.cpp", "uscita.cpp", "sistema.cpp",
                                              "sistema_posix.cpp")]
    with tempfile.TemporaryDirectory() as cartella:
        lezione = os.path.join(cartella, os.path.basename(originale))
        shutil.copy(originale, lezione)
        verifica = ["/usr/bin/python3", os.path.join(PROGETTO, "strumenti", "verifica_lezione.py"),
                    lezione]
        durata(verifica)
        leggera, semplice = [], []
        for volta in range(VOLTE):
            # Una riga in più, ogni volta diversa.
            with open(lezione, "a", encoding="utf-8") as file:
                file.write(f"// modifica {volta}\n")
            leggera.append(durata(verifica))
            programma = os.path.join(cartella, "semplice")
            semplice.append(durata(["bash", "-c", 'g++ -O0 -I"$1" "$2" "${@:3}" -o "$0" -ldl && '
                                    '"$0" < /dev/null > /dev/null', programma, src, lezione,
                                    *console]))
    a, b = statistics.median(leggera), statistics.median(semplice)
    print(f"prova leggera, di nuovo dopo una modifica: {a:.2f} s")
    print(f"g++ -O0 e la lezione fatta girare:         {b:.2f} s")
    print(f"rapporto: {a / b:.1f}x")


if __name__ == "__main__":
    main()
