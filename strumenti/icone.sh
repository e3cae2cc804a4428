#!/bin/sh
# Rifà dall'icona SVG l'icona PNG per i menu di Linux e l'icona .ico per
# Windows (immagini PNG dentro il .ico, da Windows Vista in poi). Le due
# sono nel repository: serve solo dopo aver cambiato pacchetti/puntatori.svg.
# Vuole rsvg-convert (Debian: librsvg2-bin) e python3.
set -eu
cd "$(dirname "$0")/../pacchetti"
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
for lato in 16 32 48 256; do
    rsvg-convert -w $lato -h $lato puntatori.svg -o "$cartella/$lato.png"
done
cp "$cartella/48.png" puntatori-48.png
python3 - "$cartella" <<'FINE'
import os, struct, sys
cartella = sys.argv[1]
immagini = [open(os.path.join(cartella, f"{lato}.png"), "rb").read() for lato in (16, 32, 48, 256)]
testa = struct.pack("<HHH", 0, 1, len(immagini))
posto = 6 + 16 * len(immagini)
voci = b""
for lato, png in zip((16, 32, 48, 256), immagini):
    voci += struct.pack("<BBBBHHII", lato % 256, lato % 256, 0, 0, 1, 32, len(png), posto)
    posto += len(png)
with open("puntatori.ico", "wb") as ico:
    ico.write(testa + voci + b"".join(immagini))
FINE
