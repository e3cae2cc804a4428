# L'indice delle pagine dell'unità, ognuna col titolo della sua lezione.
# Una pagina sola, senza nulla da fuori, da aprire dalla stessa cartella.
# cmake -DPROGRAMMI="a;b" -DTITOLI="a/titolo.txt;b/titolo.txt" -DINDICE=... -DUNITA=...
#   -P componi_indice.cmake
function(per_html testo risultato)
  string(REPLACE "&" "&amp;" testo "${testo}")
  string(REPLACE "<" "&lt;" testo "${testo}")
  string(REPLACE ">" "&gt;" testo "${testo}")
  string(REPLACE "\"" "&quot;" testo "${testo}")
  set(${risultato} "${testo}" PARENT_SCOPE)
endfunction()

set(voci "")
foreach(programma titolo_file IN ZIP_LISTS PROGRAMMI TITOLI)
  set(titolo ${programma})
  if(EXISTS ${titolo_file})
    file(READ ${titolo_file} titolo)
  endif()
  per_html("${titolo}" titolo)
  # Una lezione che non si compila: la sua pagina lo dice, e qui si vede
  # perché.
  get_filename_component(cartella ${titolo_file} DIRECTORY)
  set(errore "")
  if(EXISTS ${cartella}/rotta.txt)
    file(READ ${cartella}/rotta.txt errore)
    string(STRIP "${errore}" errore)
    per_html("${errore}" errore)
    set(errore " <span class=\"rotta\">${errore}</span>")
  endif()
  string(APPEND voci "<li><a href=\"${programma}.html\">${titolo}</a>"
    " <span class=\"file\">${programma}.html</span>${errore}</li>\n")
endforeach()
per_html("${UNITA}" unita)
set(nuovo "<!DOCTYPE html>
<html lang=\"it\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>Le lezioni: ${unita}</title>
<style>
html, body { margin: 0; background: #202020; color: #f0f0f0; font-family: sans-serif; }
main { max-width: 50em; margin: 0 auto; padding: 1em; font-size: 1.25em; }
h1 { font-size: 1.3em; }
li { margin: 0.8em 0; }
a { color: #8cc8ff; }
.rotta { display: block; color: #ffb0b0; font-family: monospace; font-size: 0.8em; white-space: pre-wrap; }
.file { display: block; font-size: 0.75em; color: #c0c0c0; font-family: monospace; }
@media print { html, body { background: white; color: black; } a { color: black; } }
</style>
</head>
<body>
<main>
<h1>Le lezioni: ${unita}</h1>
<ol>
${voci}</ol>
<p>Ogni lezione è una pagina a sé: si può copiare da sola su una chiavetta.</p>
</main>
</body>
</html>
")
# Riscritto solo se cambia: chi lo guarda non vede una data nuova per nulla.
set(vecchio "")
if(EXISTS ${INDICE})
  file(READ ${INDICE} vecchio)
endif()
if(NOT vecchio STREQUAL nuovo)
  file(WRITE ${INDICE} "${nuovo}")
endif()
