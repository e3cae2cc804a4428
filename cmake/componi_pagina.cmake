# Mette nella pagina il CSS e i programmi JavaScript: una pagina sola, che
# non chiede nulla alla rete né ad altri file.
# Anche il titolo e il sorgente della lezione, per la vista accanto al terminale: è
# quello compilato, e non può essere diverso dal programma; con le sue
# variabili e dereferenziazioni, lette dal compilatore.
foreach(parte XTERM_CSS XTERM_JS MODELLO_JS AULA_JS LEZIONE_JS LAVORATORE_JS PROGRAMMA_JS SORGENTE_LEZIONE
    LOCALI_LEZIONE)
  file(READ ${${parte}_FILE} ${parte})
  # Il riferimento alla mappa dei sorgenti punterebbe a un file che non c'è.
  string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" ${parte} "${${parte}}")
  string(FIND "${${parte}}" "</script" chiusura)
  if(NOT chiusura EQUAL -1)
    message(FATAL_ERROR "${${parte}_FILE} contiene </script: non si può inserire nella pagina")
  endif()
endforeach()
# Il titolo della pagina e la sua intestazione: quello della lezione.
file(READ ${TITOLO_FILE} TITOLO)
string(REPLACE "&" "&amp;" TITOLO "${TITOLO}")
string(REPLACE "<" "&lt;" TITOLO "${TITOLO}")
string(REPLACE ">" "&gt;" TITOLO "${TITOLO}")
# Una pagina dell'unità porta all'indice, che le sta accanto (indice.html).
set(INDICE "")
if(CON_INDICE)
  set(INDICE "<a id=\"tutte\" href=\"indice.html\">Tutte le lezioni</a>")
endif()
configure_file(${MODELLO} ${PAGINA} @ONLY)
# configure_file non tocca una pagina uguale: senza, la si rifarebbe a ogni build.
file(TOUCH ${PAGINA})
