#!/bin/sh
# Le prove seguono la lezione: in una copia del progetto la lezione cambia
# come la cambierebbe un insegnante (un altro titolo, una schermata in più),
# la trascrizione si rifà col comando del README, e passano le prove del
# programma, una lezione intera sotto Wine e una nella pagina.
#   sh strumenti/prova_lezione_cambiata.sh [-DOPZIONE=valore ...]
set -eu
cd "$(dirname "$0")/.."
copia=$(mktemp -d)
trap 'rm -rf "$copia"' EXIT
# I sorgenti, senza le cartelle di build; xterm.js e gli altri moduli della
# pagina sono già scaricati: si usano quelli.
tar --exclude='./build*' --exclude=./web/node_modules --exclude=./.git -cf - . |
    tar -xf - -C "$copia"
ln -s "$PWD/web/node_modules" "$copia/web/node_modules"
cd "$copia"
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
