#!/bin/sh
# Un'unità di tre lezioni, come la fa un insegnante: in una copia del
# progetto altre due lezioni vanno nella cartella lezioni, una in C++ e una
# in C. Ne vengono tre programmi, tre pagine coi loro titoli e l'indice; il
# .deb (installato e rimosso davvero) e lo .zip portano le lezioni. Poi la prova leggera:
# la lezione di oggi passa, una lezione che la pagina mostra diversa è
# rifiutata con la sua riga. Da root o con sudo, su una macchina di prova.
#   sh strumenti/prova_unita.sh
set -eu
cd "$(dirname "$0")/.."
sh strumenti/dipendenze.sh pacchetti verifica
versione=$(sed -n 's/^project(puntatori VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
come_root=""
[ "$(id -u)" -eq 0 ] || come_root="sudo"
fallito() { echo "ERRORE: $*" >&2; exit 1; }

. strumenti/copia_progetto.sh
cp tests/unita/scambio.cpp tests/unita/vettore.c lezioni/

echo "== I programmi"
cmake -S . -B build -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j2 > /dev/null
build/puntatori < /dev/null | grep -q "Prove sull'utilizzo delle variabili puntatore" ||
    fallito "puntatori non scrive la lezione di oggi"
build/puntatori-scambio < /dev/null | grep -q "dopo scambia(&x, &y): x = 2, y = 1" ||
    fallito "puntatori-scambio non scrive la sua lezione"
# La lezione in C: scanf, system("pause"), e l'ultima riga senza a capo.
printf '3\n' | build/puntatori-vettore > vettore.txt
grep -q "v\[2\] = 4, l'ultimo elemento" vettore.txt && [ "$(tail -c 4 vettore.txt)" = "fine" ] ||
    { cat vettore.txt; fallito "puntatori-vettore non scrive la sua lezione in C"; }

echo "== Le parole per gli errori di un insegnante"
# Una lezione in Latin-1 e una con una funzione alloca: rifiutate, con la
# riga e quel che c'è da fare.
if cmake -S . -B build-sbagliate -DBUILD_TESTING=OFF -DPUNTATORI_CARTELLA_LEZIONI="$PWD/tests/sbagliate" \
    > /dev/null && cmake --build build-sbagliate -- -k > sbagliate.txt 2>&1; then
    fallito "le lezioni sbagliate si compilano"
fi
tr -s ' \n' ' ' < sbagliate.txt > sbagliate-unite.txt
grep -q "latino.cpp:10: la lezione non è scritta in UTF-8" sbagliate-unite.txt ||
    { cat sbagliate.txt; fallito "una lezione in Latin-1 non è rifiutata con la sua riga"; }
grep -q "nomi.cpp:8: la lezione dichiara una sua funzione alloca, ma alloca è già il nome di una funzione della libreria di C" \
    sbagliate-unite.txt || { cat sbagliate.txt; fallito "il nome alloca non ha parole chiare"; }
grep -q "per esempio in alloca_lezione" sbagliate-unite.txt || fallito "non dice come rinominare alloca"

echo "== Una lezione rotta non nasconde le altre"
# Accanto a una lezione buona: una che non si compila, una in Latin-1 e un
# file di funzioni senza main. La buona ha il suo programma e la sua
# pagina, l'indice le elenca tutte con l'errore di ognuna, la build
# fallisce nominandole, e i pacchetti non si fanno.
rm -rf rotte && mkdir rotte
cp tests/unita/scambio.cpp tests/sbagliate/latino.cpp rotte/
printf '#include "console.h"\nint main()\n{\n    int *p = 5;\n    return *p;\n}\n' > rotte/rotta.cpp
printf 'int doppio(int x)\n{\n    return 2 * x;\n}\n' > rotte/aiuto.cpp
printf '#include "console.h"\nvoid main()\n{\n    comando_console("pause");\n}\n' > rotte/void_main.cpp
printf '#include <conio.h>\nint main()\n{\n    getch();\n    return 0;\n}\n' > rotte/conio.cpp
printf '#include "stdafx.h"\nint _tmain()\n{\n    return 0;\n}\n' > rotte/vs.cpp
# In C void main si compila, con un avviso che dice che cosa vuol dire.
printf '#include <stdio.h>\nvoid main()\n{\n    printf("in C\\n");\n}\n' > rotte/void_main_c.c
if cmake -S . -B build-rotte -DBUILD_TESTING=OFF -DPUNTATORI_CARTELLA_LEZIONI="$PWD/rotte" \
    > /dev/null && cmake --build build-rotte -j2 > rotte.txt 2>&1; then
    fallito "una build con lezioni rotte riesce"
fi
build-rotte/puntatori-scambio < /dev/null | grep -q "x = 2, y = 1" ||
    { cat rotte.txt; fallito "accanto a una lezione rotta, la buona non ha il suo programma"; }
build-rotte/puntatori-void-main-c < /dev/null | grep -q "in C" ||
    { cat rotte.txt; fallito "void main in una lezione in C non si compila"; }
tr -s ' \n' ' ' < rotte.txt > rotte-unite.txt
grep -q "void_main_c.c:2: avviso: void main() si compila, ma per lo standard del C main restituisce un int" \
    rotte-unite.txt || { cat rotte.txt; fallito "void main in C: l'avviso non è detto in italiano"; }
grep -q "Queste lezioni non si compilano.*void_main_c" rotte-unite.txt &&
    fallito "void main in C è preso per una lezione rotta"
for atteso in "rotta.cpp:4: la lezione non si compila. Il compilatore dice: invalid conversion" \
    "latino.cpp:10: la lezione non è scritta in UTF-8" \
    "aiuto.cpp:1: non è una lezione: non ha una funzione main" \
    "void_main.cpp:2: in C++ main restituisce un int: scrivere int main() al posto di void main()" \
    "conio.cpp:1: conio.h c'è solo con alcuni compilatori di Windows" \
    "vs.cpp:1: stdafx.h è dei progetti di Visual Studio"; do
    grep -q "Queste lezioni non si compilano.*$atteso" rotte-unite.txt ||
        { cat rotte.txt; fallito "la build non nomina: $atteso"; }
done
if build-rotte/puntatori-rotta < /dev/null 2> rotta-detto.txt; then
    fallito "il programma di una lezione rotta finisce bene"
fi
grep -q "rotta.cpp:4: la lezione non si compila" rotta-detto.txt ||
    fallito "il programma di una lezione rotta non dice perché"
if cmake --build build-rotte --target pacchetto > /dev/null 2>&1; then
    fallito "il .deb si fa con una lezione rotta"
fi
emcmake cmake -S . -B build-rotte-web -DBUILD_TESTING=OFF -DPUNTATORI_ANTEPRIMA=ON \
    -DPUNTATORI_CARTELLA_LEZIONI="$PWD/rotte" > /dev/null
if cmake --build build-rotte-web -j2 > rotte-web.txt 2>&1; then
    fallito "la build delle pagine con lezioni rotte riesce"
fi
[ -s build-rotte-web/puntatori-scambio.html ] ||
    { cat rotte-web.txt; fallito "accanto a una lezione rotta, la buona non ha la sua pagina"; }
grep -q 'href="puntatori-scambio.html"' build-rotte-web/indice.html ||
    fallito "l'indice non porta alla lezione buona"
grep -q 'href="puntatori-rotta.html".*class="rotta">[^<]*rotta.cpp:4: la lezione non si compila' \
    build-rotte-web/indice.html || fallito "l'indice non dice perché rotta.cpp non si compila"
# Tolta dalla cartella, una lezione non lascia né pagina né voce.
rm rotte/rotta.cpp rotte/latino.cpp rotte/aiuto.cpp rotte/void_main.cpp rotte/conio.cpp rotte/vs.cpp \
    rotte/void_main_c.c
cmake --build build-rotte-web -j2 > rotte-web.txt 2>&1 || { cat rotte-web.txt; fallito "senza le lezioni rotte la build fallisce"; }
[ ! -e build-rotte-web/puntatori-rotta.html ] || fallito "la pagina di una lezione tolta è rimasta"
! grep -q 'puntatori-rotta' build-rotte-web/indice.html || fallito "l'indice ha una lezione tolta"
grep -q '<a id="tutte" href="indice.html">' build-rotte-web/puntatori-scambio.html ||
    fallito "la pagina di una lezione dell'unità non porta all'indice"

echo "== L'ordine dell'unità"
# Un numero davanti al nome dà l'ordine (2 prima di 10), non il nome del
# programma; due file con lo stesso nome sono rifiutati, anche uno in C e
# uno in C++.
printf '#include "console.h"\nint main()\n{\n    return 0;\n}\n' > rotte/2-zeta.cpp
cp rotte/2-zeta.cpp rotte/10-alfa.cpp
printf 'int main(void)\n{\n    return 0;\n}\n' > rotte/01-scambio.c
if emcmake cmake -S . -B build-rotte-web > doppia.txt 2>&1; then
    fallito "due file che danno puntatori-scambio sono accettati"
fi
tr -s ' \n' ' ' < doppia.txt | grep -q "un'altra lezione dà già il programma puntatori-scambio" ||
    { cat doppia.txt; fallito "due file con lo stesso nome: il perché non è detto"; }
rm rotte/01-scambio.c
mv rotte/scambio.cpp rotte/01-scambio.cpp
emcmake cmake -S . -B build-rotte-web > /dev/null && cmake --build build-rotte-web -j2 > ordine.txt 2>&1 ||
    { cat ordine.txt; fallito "la build dell'unità ordinata fallisce"; }
ordine=$(grep -o 'href="puntatori[a-z-]*.html"' build-rotte-web/indice.html | tr '\n' ' ')
[ "$ordine" = 'href="puntatori.html" href="puntatori-scambio.html" href="puntatori-zeta.html" href="puntatori-alfa.html" ' ] ||
    fallito "l'indice non segue i numeri dei file: $ordine"

echo "== Il .deb"
cmake --build build --target pacchetto > /dev/null
deb="$PWD/build/puntatori_${versione}_amd64.deb"
lintian --fail-on error,warning "$deb"
contenuto=$(dpkg-deb -c "$deb" | awk '{print $6}')
for atteso in ./usr/bin/puntatori ./usr/bin/puntatori-scambio ./usr/bin/puntatori-vettore \
    ./usr/share/applications/org.example.puntatori.scambio.desktop \
    ./usr/share/doc/puntatori/examples/main.cpp \
    ./usr/share/doc/puntatori/examples/puntatori-scambio/main.cpp \
    ./usr/share/doc/puntatori/examples/puntatori-vettore/main.c; do
    echo "$contenuto" | grep -qx "$atteso" || fallito "il .deb non ha $atteso"
done
estratto=$(mktemp -d)
dpkg-deb -x "$deb" "$estratto"
for voce in "$estratto"/usr/share/applications/*.desktop; do
    desktop-file-validate "$voce" || fallito "desktop-file-validate: $voce"
done
grep -qx 'Exec=puntatori-scambio' "$estratto/usr/share/applications/org.example.puntatori.scambio.desktop" ||
    fallito "la voce del menu non avvia puntatori-scambio"
# Il sorgente della seconda lezione si compila da solo, col comando del suo LEGGIMI.
(cd "$estratto/usr/share/doc/puntatori/examples/puntatori-scambio" && g++ ./*.cpp -o "$estratto/scambio" &&
    "$estratto/scambio" < /dev/null | grep -q "x = 2, y = 1") ||
    fallito "il sorgente di puntatori-scambio nel .deb non si compila da solo"
(cd "$estratto/usr/share/doc/puntatori/examples/puntatori-vettore" &&
    grep -qF 'gcc -c main.c && g++ main.o *.cpp' ../LEGGIMI && gcc -c main.c -o "$estratto/vettore.o" &&
    g++ "$estratto/vettore.o" ./*.cpp -o "$estratto/vettore" &&
    "$estratto/vettore" < /dev/null | grep -q "l'ultimo elemento") ||
    fallito "il sorgente in C di puntatori-vettore nel .deb non si compila col comando del LEGGIMI"
rm -rf "$estratto"
$come_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" > /dev/null
/usr/bin/puntatori-scambio < /dev/null | grep -q "x = 2, y = 1" ||
    fallito "puntatori-scambio installato non scrive la sua lezione"
# Il manuale è quello di puntatori, con un nome in più.
[ -L /usr/share/man/man1/puntatori-scambio.1.gz ] && man -w puntatori-scambio > /dev/null ||
    fallito "man puntatori-scambio non trova il manuale"
$come_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q puntatori > /dev/null
for resto in /usr/bin/puntatori-scambio /usr/share/applications/org.example.puntatori.scambio.desktop \
    /usr/share/man/man1/puntatori-scambio.1.gz; do
    [ ! -e "$resto" ] && [ ! -L "$resto" ] || fallito "resta $resto"
done

echo "== Lo .zip"
cmake -S . -B build-zip -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-zip -j2 --target pacchetto > /dev/null
nomi=$(unzip -Z1 "build-zip/puntatori-${versione}-win64.zip")
for atteso in puntatori.exe puntatori-scambio.exe puntatori-vettore.exe sorgente/main.cpp \
    sorgente/puntatori-scambio/main.cpp sorgente/puntatori-scambio/console_windows.cpp \
    sorgente/puntatori-vettore/main.c; do
    echo "$nomi" | grep -qx "puntatori-${versione}-win64/$atteso" || fallito "lo .zip non ha $atteso"
done

echo "== Le pagine e l'indice"
emcmake cmake -S . -B build-web -DBUILD_TESTING=OFF > /dev/null
cmake --build build-web -j2 > /dev/null
for pagina in puntatori puntatori-scambio puntatori-vettore; do
    [ -s "build-web/$pagina.html" ] || fallito "manca $pagina.html"
    grep -q "href=\"$pagina.html\"" build-web/indice.html || fallito "l'indice non porta a $pagina.html"
done
grep -q "<title>I.T.I.S. Corvandi Lastrevo Ottarelo 4 INF serale — Lo scambio di due variabili con i puntatori</title>" \
    build-web/puntatori-scambio.html || fallito "il titolo di puntatori-scambio.html non è quello della lezione"
grep -q "<h1>I.T.I.S. Corvandi Lastrevo Ottarelo 4 INF serale — Prove sull'utilizzo" build-web/puntatori.html ||
    fallito "l'intestazione di puntatori.html non è quella della lezione"
grep -q ">I.T.I.S. Corvandi Lastrevo Ottarelo 4 INF serale — Lo scambio di due variabili con i puntatori</a>" \
    build-web/indice.html || fallito "l'indice non ha il titolo di puntatori-scambio"

# Dall'indice, in Chromium, alla pagina della seconda lezione, che parte.
/usr/bin/python3 - "$PWD/build-web/indice.html" <<'FINE' || fallito "dall'indice la seconda lezione non parte"
import sys
import time
sys.path.insert(0, "tests")
from chromium import chromium
with chromium() as b:
    b.nuova_scheda()
    b.vai("file://" + sys.argv[1])
    time.sleep(1)
    voci = b.valuta("Array.from(document.querySelectorAll('li a')).map(a => [a.textContent, a.href])")
    print("indice:", voci)
    if len(voci) != 3:
        sys.exit("l'indice non ha tre lezioni")
    b.vai(voci[1][1])
    limite = time.monotonic() + 30
    while time.monotonic() < limite:
        righe = b.valuta("Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'))"
                         ".map(d => d.textContent).join('\\n')") or ""
        if "x = 1, y = 2" in righe and "Premere un tasto" in righe:
            break
        time.sleep(0.2)
    else:
        sys.exit("la prima schermata di puntatori-scambio non arriva")
    if b.valuta("document.title") != voci[1][0]:
        sys.exit(f"titolo {b.valuta('document.title')!r}, nell'indice {voci[1][0]!r}")
FINE

echo "== La prova leggera"
# Una lezione che la prova leggera accetta, e quel che deve dire:
#   accettata LEZIONE USCITA "se la rifiuta" "testo atteso" "se non lo dice"
accettata() {
    /usr/bin/python3 strumenti/verifica_lezione.py "$1" > "$2" || { cat "$2"; fallito "$3"; }
    grep -q "$4" "$2" || { cat "$2"; fallito "$5"; }
}
/usr/bin/python3 strumenti/verifica_lezione.py lezioni/scambio.cpp || fallito "la prova leggera rifiuta la lezione dello scambio"
# Una lezione che non si compila: lo si dice con la sua riga, e si finisce
# con 2 (non con una differenza tra due programmi che lo dicono).
printf '#include "console.h"\nint main()\n{\n    int *p = 5;\n    return *p;\n}\n' > rotta.cpp
stato=0
/usr/bin/python3 strumenti/verifica_lezione.py rotta.cpp > rotta.txt || stato=$?
[ "$stato" -eq 2 ] && grep -q "rotta.cpp:4: la lezione non si compila" rotta.txt ||
    { cat rotta.txt; fallito "la prova leggera non dice che la lezione rotta non si compila (stato $stato)"; }
# La lezione in C, con void main: la stessa, e l'avviso in italiano;
# insieme, getchar(); come pausa: va, ma si dice che non è una pausa.
accettata tests/lezioni/pausa_getchar.c getchar.txt "la prova leggera rifiuta getchar come pausa" \
    "pausa_getchar.c:11: getchar(); aspetta Invio, ma non è una pausa della lezione" \
    "la prova leggera non dice di getchar come pausa" &
con_getchar=$!
accettata lezioni/vettore.c vettore.txt "la prova leggera rifiuta la lezione in C" \
    "vettore.c:7: avviso: void main() si compila" "la prova leggera non dice di void main in C"
wait "$con_getchar" || exit 1
if /usr/bin/python3 strumenti/verifica_lezione.py tests/lezioni/long_massimo.cpp > verifica.txt; then
    cat verifica.txt
    fallito "la prova leggera non vede che LONG_MAX è diverso nella pagina"
fi
cat verifica.txt
grep -q "riga 14 della lezione" verifica.txt || fallito "la prova leggera non dice la riga 14 della lezione"
grep -q "riga 4 dello schermo" verifica.txt && fallito "la prova leggera prende per una differenza la dimensione di un puntatore"
# Oltre la fine di un array la pagina si ferma prima del terminale: la
# stessa fine.
accettata tests/lezioni/fuori_dall_array.cpp verifica.txt "la prova leggera non accetta la fermata prima per un array" \
    "voti\[3\] scrive fuori dall'array voti" "la prova leggera non dice perché la pagina si ferma"
# Oltre un blocco dello heap il terminale di solito non si accorge di
# niente: la pagina si ferma lì, ed è la stessa fine.
accettata tests/lezioni/fuori_dal_blocco.cpp verifica.txt "la prova leggera non accetta la fermata oltre un blocco" \
    "voti\[3\] scrive fuori dal blocco 1" "la prova leggera non dice la scrittura oltre il blocco"
# Un blocco reso due volte: il terminale abortisce e glibc scrive il
# perché in fondo, la pagina si ferma lì e lo dice con parole sue. La
# stessa fine, non una differenza.
accettata tests/lezioni/doppio_delete.cpp verifica.txt "la prova leggera prende per una differenza il messaggio di glibc" \
    "il blocco 1 è già stato reso alla riga 13" "la prova leggera non dice perché la pagina si ferma"
# Due prove insieme, ognuna nella sua build: una riga che al terminale va a
# capo per gli indirizzi lunghi è la stessa; un avviso di g++ si vede, con
# la riga della lezione.
/usr/bin/python3 strumenti/verifica_lezione.py tests/lezioni/indirizzi_lunghi.cpp > lunghi.txt &
lunghi=$!
/usr/bin/python3 strumenti/verifica_lezione.py tests/lezioni/avviso.cpp > avviso.txt ||
    { cat avviso.txt; fallito "la prova leggera rifiuta la lezione con un avviso"; }
wait "$lunghi" || { cat lunghi.txt; fallito "la prova leggera rifiuta gli indirizzi che vanno a capo"; }
grep -q "^Il compilatore avvisa alla riga 12 della lezione:" avviso.txt &&
    grep -q "avviso.cpp:12:44: warning: .*\[-Wsign-compare\]" avviso.txt ||
    { cat avviso.txt; fallito "la prova leggera non mostra l'avviso del compilatore"; }
# Una lezione di Dev-C++, con system("cls") e system("PAUSE") e senza
# console.h: le stesse schermate al terminale e nella pagina.
accettata tests/lezioni/devcpp.cpp devcpp.txt "la prova leggera rifiuta una lezione con system(\"pause\")" \
    "Schermate: 2 al terminale, 2 nella pagina" "system(\"pause\") non fa le sue schermate"
# Il messaggio della pausa che va a capo dopo una domanda lunga: è una pausa.
accettata tests/lezioni/domanda_lunga.cpp domanda.txt "la prova leggera rifiuta una pausa che va a capo" \
    "Schermate: 1 al terminale, 1 nella pagina" "la prova leggera non vede la pausa che va a capo"
# Un indirizzo stampato con %x: la differenza voluta degli indirizzi, detta.
accettata tests/lezioni/indirizzo_con_x.cpp con_x.txt "la prova leggera rifiuta un indirizzo stampato con %x" \
    "indirizzo_con_x.cpp:11: .* stampa un indirizzo come un numero" "la prova leggera non dice dell'indirizzo stampato con %x"
# Memoria dello heap non scritta, letta: non è una differenza qualunque.
if /usr/bin/python3 strumenti/verifica_lezione.py tests/lezioni/heap_indefinito.cpp > verifica.txt; then
    cat verifica.txt
    fallito "la prova leggera dice uguale una lezione che legge memoria non scritta"
fi
grep -q "^COMPORTAMENTO INDEFINITO: la lezione legge memoria dello heap che nessuno ha scritto" verifica.txt ||
    { cat verifica.txt; fallito "la prova leggera non dice che è comportamento indefinito"; }
echo "Unità di tre lezioni a posto."
