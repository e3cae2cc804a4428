#!/bin/sh
# Le prove seguono la lezione: in una copia del progetto la lezione cambia
# come la cambierebbe un insegnante (un altro titolo, una schermata in più),
# la trascrizione si rifà col comando del README, e passano le prove del
# programma, una lezione intera sotto Wine e una nella pagina.
#   sh strumenti/prova_lezione_cambiata.sh [-DOPZIONE=valore ...]
set -eu
cd "$(dirname "$0")/.."
. strumenti/copia_progetto.sh
python3 strumenti/cambia_lezione.py src/main.cpp
cmake -S . -B build -DPUNTATORI_PROVE_WINDOWS=ON -DPUNTATORI_PROVE_WEB=ON \
    -DPUNTATORI_PROVE_MISURA=OFF "$@"
cmake --build build -j2
cmake --build build --target trascrizione
grep -q 'Una schermata nuova' tests/lezione.txt || {
    echo "La trascrizione non ha la schermata nuova" >&2
    exit 1
}
ctest --test-dir build -j2 --output-on-failure --no-tests=error \
    -R '^(Lezione|Terminale|Console|Flussi|Indirizzo|Tasto)\.|^windows\.(compila|console)$|^web\.(compila|lezione)$'
