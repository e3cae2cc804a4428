#!/bin/sh
# Compila ed esegue tutte le prove, dopo aver installato quel che manca (su
# Debian/Ubuntu). È il comando delle prove del README, e la CI lo esegue
# così com'è. Gli argomenti vanno a cmake (la CI aggiunge -Werror).
#   sh strumenti/prove.sh [-DOPZIONE=valore ...]
set -eu
cd "$(dirname "$0")/.."
sh strumenti/dipendenze.sh prove web
# Ogni gruppo di prove acceso: se uno strumento manca è un errore, non un
# avviso che lascia passare metà prove.
cmake -S . -B build-prove -DPUNTATORI_PROVE_WINDOWS=ON -DPUNTATORI_PROVE_WEB=ON \
    -DPUNTATORI_PROVE_MISURA=ON "$@"
cmake --build build-prove -j2
# Le prove della pagina aspettano il browser più che la CPU: quattro alla
# volta, e una che compila (a -j2) conta per due. Quelle che misurano
# tempi girano da sole.
ctest --test-dir build-prove -j4 --output-on-failure --no-tests=error
