#!/bin/sh
# Installa (su Debian/Ubuntu) quel che manca per compilare la lezione, e
# quel che serve a ciascun gruppo indicato. Non reinstalla nulla che ci sia.
#   sh strumenti/dipendenze.sh                  compilatore e CMake
#   sh strumenti/dipendenze.sh prove            anche GoogleTest, valgrind, MinGW-w64, Wine, pyte, pefile
#   sh strumenti/dipendenze.sh formattazione    anche clang-format e flake8
#   sh strumenti/dipendenze.sh clang            anche clang, libc++ e i sorgenti di GoogleTest
#   sh strumenti/dipendenze.sh pacchetti        anche quel che serve a fare e provare .deb e .zip
#   sh strumenti/dipendenze.sh verifica         per la prova leggera di una lezione: Emscripten, Chromium,
#                                               pyte e xterm.js
#   sh strumenti/dipendenze.sh web              anche Emscripten, npm, Chromium, Firefox, WebKit, per la pagina,
#                                               e xterm.js (con prove anche axe-core) in web/node_modules
# Solo qui si scarica qualcosa: la configurazione e la build della pagina
# non chiedono nulla alla rete.
set -eu
cd "$(dirname "$0")/.."

pacchetti="cmake g++ make"
for gruppo in "$@"; do
    case "$gruppo" in
    prove) pacchetti="$pacchetti libgtest-dev valgrind python3 python3-pyte python3-pefile g++-mingw-w64-x86-64 wine wine64" ;;
    formattazione) pacchetti="$pacchetti clang-format flake8" ;;
    clang) pacchetti="$pacchetti clang libc++-dev libc++abi-dev googletest" ;;
    pacchetti) pacchetti="$pacchetti dpkg-dev file lintian groff man-db python3 python3-pefile g++-mingw-w64-x86-64 desktop-file-utils appstream" ;;
    verifica) pacchetti="$pacchetti emscripten node-acorn npm chromium python3 python3-pyte" ;;
    web) pacchetti="$pacchetti emscripten node-acorn npm chromium python3 firefox-esr webkit2gtk-driver xvfb python3-websockets poppler-utils" ;;
    *) echo "Gruppo sconosciuto: $gruppo (prove, formattazione, clang, pacchetti, verifica, web)" >&2; exit 2 ;;
    esac
done

# I moduli di npm della pagina, alle versioni di web/package-lock.json, in
# una sola cartella del progetto che ogni cartella di build usa: solo
# xterm.js per la pagina, anche axe-core ed ESLint per le prove. Come chi compila, non
# come root: i file restano suoi.
moduli_npm() {
    case " $* " in *" web "* | *" verifica "*) ;; *) return 0 ;; esac
    omettere="--omit=dev"
    case " $* " in *" prove "*) omettere="" ;; esac
    # Un'installazione intera basta anche alla sola pagina.
    stampi="web/node_modules/.installati${omettere:+ web/node_modules/.installati-senza-dev}"
    for stampo in $stampi; do
        if [ -f "$stampo" ] && [ ! web/package-lock.json -nt "$stampo" ]; then
            return 0
        fi
    done
    come_utente=""
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
        come_utente="sudo -u $SUDO_USER -H"
    fi
    echo "Installo i moduli di npm della pagina in web/node_modules"
    (cd web && $come_utente npm ci --no-audit --no-fund --loglevel=error $omettere)
    $come_utente touch "web/node_modules/.installati${omettere:+-senza-dev}"
}

mancanti=""
for pacchetto in $pacchetti; do
    # Node.js installato da altre fonti porta già npm (e il pacchetto npm di
    # Debian gli andrebbe contro).
    if [ "$pacchetto" = npm ] && command -v npm > /dev/null; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$pacchetto" 2>/dev/null | grep -q "ok installed"; then
        mancanti="$mancanti $pacchetto"
    fi
done
if [ -n "$mancanti" ]; then
    # Da root si installa direttamente, altrimenti con sudo.
    come_root=""
    [ "$(id -u)" -eq 0 ] || come_root="sudo"
    echo "Installo:$mancanti"
    $come_root apt-get update -q
    $come_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $mancanti
fi
moduli_npm "$@"
