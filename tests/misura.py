#!/usr/bin/env python3
"""Quanto costa la console: la lezione su file, col programma vero e con la
stessa lezione scritta dal solo std::cout (console che non fa nulla).

Nessun processo avviato. Istruzioni contate da valgrind (callgrind), anche
quelle di eventuali processi figli: il programma vero al più il 10% in più.
Memoria dinamica massima (massif): non di più.
"""
import re
import subprocess
import sys
import tempfile

MARGINE_ISTRUZIONI = 1.10


def istruzioni(programma):
    """Le istruzioni eseguite, con quelle di ogni processo avviato dal programma,
    e quanti processi sono stati in tutto."""
    esito = subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                            "--callgrind-out-file=/dev/null", programma],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True, check=True)
    conti = [int(n) for n in re.findall(r"Collected : (\d+)", esito.stderr)]
    return sum(conti), len(conti)


def memoria_massima(programma):
    """Il picco di memoria dinamica (byte), misurato da valgrind (massif)."""
    with tempfile.NamedTemporaryFile(suffix=".massif") as file:
        subprocess.run(["valgrind", "--tool=massif", "--massif-out-file=" + file.name, programma],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        testo = file.read().decode()
    return max(int(b) for b in re.findall(r"mem_heap_B=(\d+)", testo))


def main():
    vero, nudo = sys.argv[1], sys.argv[2]
    (i_vero, processi), (i_nudo, _) = istruzioni(vero), istruzioni(nudo)
    m_vero, m_nudo = memoria_massima(vero), memoria_massima(nudo)
    print(f"istruzioni: puntatori {i_vero}, solo std::cout {i_nudo} "
          f"({100.0 * (i_vero - i_nudo) / i_nudo:+.1f}%)")
    print(f"processi avviati dal programma: {processi - 1}")
    print(f"memoria dinamica massima: puntatori {m_vero} byte, solo std::cout {m_nudo} byte")
    bene = processi == 1 and i_vero <= i_nudo * MARGINE_ISTRUZIONI and m_vero <= m_nudo
    print("1 passed, 0 failed" if bene else "0 passed, 1 failed")
    return 0 if bene else 1


if __name__ == "__main__":
    sys.exit(main())
