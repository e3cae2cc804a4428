# Una copia del progetto in una cartella temporanea, tolta all'uscita, per
# le prove che cambiano le lezioni come un insegnante: i sorgenti, senza le
# cartelle di build; xterm.js e gli altri moduli della pagina sono già
# scaricati: si usano quelli. Da includere con ".", dalla cartella del
# progetto; poi si è nella copia, in $copia.
copia=$(mktemp -d)
trap 'rm -rf "$copia"' EXIT
tar --exclude='./build*' --exclude=./web/node_modules --exclude=./.git -cf - . |
    tar -xf - -C "$copia"
ln -s "$PWD/web/node_modules" "$copia/web/node_modules"
cd "$copia"
