#!/bin/sh
# Prova i pacchetti per il laboratorio come li userebbe un insegnante, e come
# li guarderebbe chi cura Debian: il .deb (lintian, riproducibile con
# qualunque umask, voce del menu, icona, metainfo, sorgente, protezioni,
# manuale senza sillabazione, installazione, la lezione, la rimozione) e lo
# .zip per Windows (contenuto, a capo CR LF, risorse del .exe). Installa e
# rimuove davvero il .deb: va eseguita da root, o con sudo, su una macchina
# di prova (la CI).
set -eu
cd "$(dirname "$0")/.."
sh strumenti/dipendenze.sh pacchetti

come_root=""
[ "$(id -u)" -eq 0 ] || come_root="sudo"
versione=$(sed -n 's/^project(puntatori VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$versione" ] || { echo "Versione non trovata in CMakeLists.txt" >&2; exit 1; }
fallito() { echo "ERRORE: $*" >&2; exit 1; }
# Il Python di Debian, con pefile.
python=/usr/bin/python3
# Le versioni più vecchie che il .deb promette: glibc di Debian 12 e di
# Ubuntu 22.04, libstdc++ di GCC 12.
glibc_minima=2.34
glibcxx_minima=3.4.30

echo "== La pagina di manuale"
avvisi=$(groff -man -ww -z pacchetti/puntatori.1.in 2>&1)
[ -z "$avvisi" ] || fallito "groff: $avvisi"

fai_deb() { # cartella umask
    rm -rf "$1"
    (umask "$2" && cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
        cmake --build "$1" --target pacchetto)
}

echo "== Il .deb con i CXXFLAGS di dpkg-buildflags, da due cartelle fuori dai sorgenti"
fuori=$(mktemp -d)
(
    export SOURCE_DATE_EPOCH=1797206400
    eval "$(dpkg-buildflags --export=sh)"
    for cartella in "$fuori/uno" "$fuori/altra/build"; do
        fai_deb "$cartella" 022 > /dev/null
    done
)
cmp "$fuori/uno/puntatori_${versione}_amd64.deb" "$fuori/altra/build/puntatori_${versione}_amd64.deb" ||
    fallito "con dpkg-buildflags il .deb dipende dalla cartella di build"
rm -rf "$fuori"

echo "== Il .deb, due volte: cartelle e umask diverse, lo stesso SOURCE_DATE_EPOCH"
export SOURCE_DATE_EPOCH=1797206400
fai_deb build-deb 002
fai_deb build-deb-bis 077
unset SOURCE_DATE_EPOCH
deb="$PWD/build-deb/puntatori_${versione}_amd64.deb"
[ -f "$deb" ] || fallito "manca $deb"
cmp "$deb" "build-deb-bis/puntatori_${versione}_amd64.deb" ||
    fallito "due build con lo stesso SOURCE_DATE_EPOCH danno .deb diversi"
rm -rf build-deb-bis
lintian --fail-on error,warning "$deb"

contenuto=$(dpkg-deb -c "$deb")
cartelle_strane=$(echo "$contenuto" | awk '/^d/ && $1 != "drwxr-xr-x"')
[ -z "$cartelle_strane" ] || fallito "cartelle non 0755: $cartelle_strane"

estratto=$(mktemp -d)
dpkg-deb -x "$deb" "$estratto"
desktop=$(find "$estratto/usr/share/applications" -name '*.desktop')
desktop-file-validate "$desktop" || fallito "desktop-file-validate: $desktop"
# Solo note (I:), né errori né avvisi, anche per le versioni più pignole.
validazione=$(appstreamcli validate --pedantic --no-net "$estratto"/usr/share/metainfo/*.metainfo.xml 2>&1) ||
    fallito "appstreamcli validate: $validazione"
echo "$validazione"
if echo "$validazione" | grep -E '^[[:space:]]*[EW]:'; then
    fallito "appstreamcli validate --pedantic dà errori o avvisi"
fi
icona=$(sed -n 's/^Icon=//p' "$desktop")
for formato in scalable/apps/$icona.svg 48x48/apps/$icona.png; do
    [ -s "$estratto/usr/share/icons/hicolor/$formato" ] || fallito "manca l'icona $formato"
done
esempi="$estratto/usr/share/doc/puntatori/examples"
cmp "$esempi/main.cpp" src/main.cpp || fallito "il sorgente della lezione non è nel .deb"
# Il sorgente del .deb si compila da solo, col comando scritto nel suo LEGGIMI,
# e scrive la lezione.
comando=$(sed -n 's/^ *\(g++ .*\)$/\1/p' "$esempi/LEGGIMI")
[ -n "$comando" ] || fallito "il LEGGIMI degli esempi non dice come compilare"
copia=$(mktemp -d)
cp "$esempi"/* "$copia"
(cd "$copia" && sh -c "$comando" && ./puntatori < /dev/null > lezione.txt) ||
    fallito "il sorgente del .deb non si compila con: $comando"
attesa=$(mktemp)
sed -e 's/<cls>//g' -e 's/<pause>//g' tests/lezione.txt > "$attesa"
sed -E 's/0x[1-9a-f][0-9a-f]*/0x<indirizzo>/g' "$copia/lezione.txt" | cmp - "$attesa" ||
    fallito "il sorgente del .deb, compilato, non scrive la lezione"
rm -rf "$copia"
readelf -W --dyn-syms "$estratto/usr/bin/puntatori" | grep -q '__stack_chk_fail' ||
    fallito "il programma non ha la pila protetta"
# Un programma compilato su un sistema più nuovo chiede versioni che Debian
# 12 e Ubuntu 22.04 non hanno, e lì il .deb non si installa.
versione_massima() { # prefisso
    objdump -T "$estratto/usr/bin/puntatori" | grep -oE "\b$1[0-9.]+" | sed "s/^$1//" | sort -V | tail -n 1
}
for richiesta in "GLIBC_ $glibc_minima" "GLIBCXX_ $glibcxx_minima"; do
    set -- $richiesta
    usata=$(versione_massima "$1")
    [ -n "$usata" ] || fallito "nessun simbolo $1 nel programma"
    [ "$(printf '%s\n%s\n' "$usata" "$2" | sort -V | tail -n 1)" = "$2" ] ||
        fallito "il programma chiede $1$usata, più nuova di $1$2: i pacchetti si fanno su Debian 12"
done
manuale=$(LANG=C.UTF-8 MANWIDTH=80 man -l "$estratto/usr/share/man/man1/puntatori.1.gz" 2>/dev/null)
if echo "$manuale" | grep -nE -- '[[:alpha:]](-|‐)$'; then
    fallito "il manuale va a capo spezzando una parola"
fi
echo "$manuale" | grep -q 'continuare \. \. \.' || fallito "il messaggio del manuale è spezzato"
for tipo in 'int \*)' 'int \*\*)' 'int \*\*\*)'; do
    echo "$manuale" | grep -q "($tipo" || fallito "il manuale spezza il tipo ($tipo a fine riga"
done
rm -rf "$estratto"

$come_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb"
lezione=$(mktemp)
/usr/bin/puntatori < /dev/null > "$lezione" || fallito "la lezione installata non finisce con 0"
# La trascrizione segna dove la lezione pulisce e aspetta; su file non fa né l'uno né l'altro.
sed -E 's/0x[1-9a-f][0-9a-f]*/0x<indirizzo>/g' "$lezione" | cmp - "$attesa" ||
    fallito "la lezione installata non è quella attesa"
rm -f "$lezione" "$attesa"
[ "$(man -w puntatori)" = /usr/share/man/man1/puntatori.1.gz ] || fallito "man -w non trova la pagina"

$come_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q puntatori
if dpkg -s puntatori > /dev/null 2>&1 || dpkg -L puntatori > /dev/null 2>&1; then
    fallito "dpkg conosce ancora puntatori dopo la rimozione"
fi
for resto in /usr/bin/puntatori /usr/share/man/man1/puntatori.1.gz /usr/share/doc/puntatori \
    /usr/share/applications/org.example.puntatori.desktop /usr/share/icons/hicolor/48x48/apps/puntatori.png; do
    [ ! -e "$resto" ] || fallito "resta $resto"
done

echo "== Lo .zip per Windows, due volte: con l'ora di Roma (scritta per POSIX, senza tzdata) e in UTC"
cmake -S . -B build-zip -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
for fuso in CET-1CEST,M3.5.0,M10.5.0/3 UTC; do
    rm -f "build-zip/puntatori-${versione}-win64.zip"
    TZ=$fuso cmake --build build-zip --target pacchetto
    cp "build-zip/puntatori-${versione}-win64.zip" "build-zip/fuso-${fuso%%[-,]*}.zip"
done
zip="build-zip/puntatori-${versione}-win64.zip"
[ -f "$zip" ] || fallito "manca $zip"
cmp build-zip/fuso-CET.zip build-zip/fuso-UTC.zip || fallito "lo .zip dipende dal fuso orario"
dallo_zip=$(mktemp -d)
$python - "$zip" "puntatori-${versione}-win64" "$versione" "$dallo_zip" <<'FINE'
import io, sys, zipfile
import pefile
archivio, cartella, versione = sys.argv[1:4]
with zipfile.ZipFile(archivio) as z:
    nomi = sorted(z.namelist())
    sorgente = ["main.cpp", "console.h", "console_piattaforma.h", "console_comune.cpp",
                "console_posix.cpp", "console_windows.cpp", "regole_tasti.h", "tasto.h", "tasto.cpp",
                "sistema.cpp", "sistema_posix.cpp", "sistema_windows.cpp",
                "indirizzo.h", "uscita.h", "uscita.cpp"]
    sorgente = ["sorgente/" + nome for nome in sorgente]
    attesi = sorted(cartella + "/" + nome
                    for nome in ["LEGGIMI.txt", "LICENSE.txt", "puntatori.exe"] + sorgente)
    if [n for n in nomi if not n.endswith("/")] != attesi:
        sys.exit(f"lo .zip contiene {nomi}, attesi {attesi}")
    for nome in ["LEGGIMI.txt", "LICENSE.txt"] + sorgente:
        testo = z.read(cartella + "/" + nome)
        if testo.replace(b"\r\n", b"").count(b"\n") or b"\r\n" not in testo:
            sys.exit(f"{nome} non ha gli a capo CR LF")
        testo.decode("utf-8-sig")
    with open("src/main.cpp", "rb") as lezione:
        if z.read(cartella + "/sorgente/main.cpp") != lezione.read().replace(b"\n", b"\r\n"):
            sys.exit("main.cpp nello .zip non è il sorgente della lezione")
    z.extractall(sys.argv[4], [cartella + "/" + nome for nome in sorgente])
    if b"MIT License" not in z.read(cartella + "/LICENSE.txt"):
        sys.exit("LICENSE.txt non è la licenza MIT")
    titolo, sottolineatura = z.read(cartella + "/LEGGIMI.txt").decode("utf-8-sig").split("\r\n")[:2]
    if versione not in titolo or sottolineatura != "=" * len(titolo):
        sys.exit(f"il titolo di LEGGIMI.txt non è sottolineato per intero: {titolo!r} {sottolineatura!r}")
    exe = pefile.PE(data=z.read(cartella + "/puntatori.exe"))

# La versione, letta con un lettore vero del formato PE.
stringhe = {}
for informazioni in getattr(exe, "FileInfo", []):
    for voce in informazioni:
        for tabella in getattr(voce, "StringTable", []):
            stringhe.update({k.decode(): v.decode() for k, v in tabella.entries.items()})
for chiave in ("ProductName", "CompanyName", "FileDescription", "FileVersion", "ProductVersion"):
    if not stringhe.get(chiave):
        sys.exit(f"il .exe non ha {chiave} nella versione: {stringhe}")
if stringhe["ProductVersion"] != versione or stringhe["ProductName"] != "puntatori":
    sys.exit(f"versione del .exe sbagliata: {stringhe}")
risorse = {voce.id: voce for voce in exe.DIRECTORY_ENTRY_RESOURCE.entries}
# Ogni risorsa è dichiarata in italiano (0x0410), come le sue parole.
for tipo in risorse.values():
    for voce in tipo.directory.entries:
        for lingua in voce.directory.entries:
            if (lingua.data.lang, lingua.data.sublang) != (0x10, 0x01):
                sys.exit(f"risorsa {tipo.id}/{voce.id} in lingua {lingua.id:#06x}, non italiana")
if pefile.RESOURCE_TYPE["RT_GROUP_ICON"] not in risorse:
    sys.exit("il .exe non ha l'icona")
manifesti = risorse.get(pefile.RESOURCE_TYPE["RT_MANIFEST"])
if manifesti is None:
    sys.exit("il .exe non ha il manifesto")
dati = manifesti.directory.entries[0].directory.entries[0].data.struct
manifesto = exe.get_data(dati.OffsetToData, dati.Size).decode("utf-8")
for atteso in ('level="asInvoker"', "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
    if atteso not in manifesto:
        sys.exit(f"il manifesto non dice {atteso}")
print("contenuto dello .zip:", ", ".join(nomi), "- versione", stringhe["ProductVersion"])
FINE
# Il sorgente dello .zip si compila da solo, col comando del LEGGIMI, con
# MinGW-w64.
(cd "$dallo_zip/puntatori-${versione}-win64/sorgente" &&
    x86_64-w64-mingw32-g++ -static ./*.cpp -o puntatori.exe) ||
    fallito "il sorgente dello .zip non si compila con MinGW-w64"
grep -q 'g++ -static \*.cpp -o puntatori.exe' build-zip/LEGGIMI.txt ||
    fallito "LEGGIMI.txt non dice come compilare il sorgente"
rm -rf "$dallo_zip"
echo "Pacchetti a posto."
