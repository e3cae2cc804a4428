#!/bin/sh
# Prova i pacchetti per il laboratorio come li userebbe un insegnante: il
# .deb (lintian, installazione, la lezione, il manuale, la rimozione) e lo
# .zip per Windows (che cosa contiene). Installa e rimuove davvero il .deb:
# va eseguita da root, o con sudo, su una macchina di prova (la CI).
set -eu
cd "$(dirname "$0")/.."
sh strumenti/dipendenze.sh pacchetti

come_root=""
[ "$(id -u)" -eq 0 ] || come_root="sudo"
versione=$(sed -n 's/^project(puntatori VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$versione" ] || { echo "Versione non trovata in CMakeLists.txt" >&2; exit 1; }
fallito() { echo "ERRORE: $*" >&2; exit 1; }

echo "== La pagina di manuale"
avvisi=$(groff -man -ww -z pacchetti/puntatori.1.in 2>&1)
[ -z "$avvisi" ] || fallito "groff: $avvisi"

echo "== Il .deb"
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-deb
(cd build-deb && cpack -G DEB)
deb="$PWD/build-deb/puntatori_${versione}_amd64.deb"
[ -f "$deb" ] || fallito "manca $deb"
lintian --fail-on error,warning "$deb"

$come_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
lezione=$(mktemp)
/usr/bin/puntatori < /dev/null > "$lezione" || fallito "la lezione installata non finisce con 0"
sed -E 's/0x[1-9a-f][0-9a-f]*/0x<indirizzo>/g' "$lezione" | cmp - tests/lezione.txt ||
    fallito "la lezione installata non è quella attesa"
rm -f "$lezione"
[ "$(man -w puntatori)" = /usr/share/man/man1/puntatori.1.gz ] || fallito "man -w non trova la pagina"

$come_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q puntatori
if dpkg -s puntatori > /dev/null 2>&1 || dpkg -L puntatori > /dev/null 2>&1; then
    fallito "dpkg conosce ancora puntatori dopo la rimozione"
fi
for resto in /usr/bin/puntatori /usr/share/man/man1/puntatori.1.gz /usr/share/doc/puntatori; do
    [ ! -e "$resto" ] || fallito "resta $resto"
done

echo "== Lo .zip per Windows"
cmake -S . -B build-zip -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
cmake --build build-zip
(cd build-zip && cpack -G ZIP)
zip="build-zip/puntatori-${versione}-win64.zip"
[ -f "$zip" ] || fallito "manca $zip"
python3 - "$zip" "puntatori-${versione}-win64" <<'FINE'
import sys, zipfile
archivio, cartella = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archivio) as z:
    nomi = sorted(z.namelist())
    attesi = [cartella + "/LEGGIMI.txt", cartella + "/puntatori.exe"]
    if nomi != attesi:
        sys.exit(f"lo .zip contiene {nomi}, attesi {attesi}")
    leggimi = z.read(cartella + "/LEGGIMI.txt")
    if leggimi.replace(b"\r\n", b"").count(b"\n") or b"\r\n" not in leggimi:
        sys.exit("LEGGIMI.txt non ha gli a capo CR LF")
    leggimi.decode("utf-8-sig")
print("contenuto dello .zip:", ", ".join(nomi))
FINE
echo "Pacchetti a posto."
