# Alla fine della build: l'indice delle pagine (se è la build della pagina),
# con le lezioni che non si compilano elencate con il loro errore; poi, se
# ce n'è una, la build fallisce nominandole tutte.
# cmake -DROTTE="a/rotta.txt;b/rotta.txt" [-DPROGRAMMI=... -DTITOLI=... -DINDICE=... -DUNITA=...]
#   -P controlla_lezioni.cmake
if(INDICE)
  include(${CMAKE_CURRENT_LIST_DIR}/componi_indice.cmake)
endif()
set(errori "")
foreach(segno ${ROTTE})
  if(EXISTS ${segno})
    file(READ ${segno} riga)
    string(APPEND errori "  ${riga}")
  endif()
endforeach()
if(errori)
  message(FATAL_ERROR "Queste lezioni non si compilano (le altre sì):\n${errori}"
    "Correggerle e ricompilare; finché ce n'è una, i pacchetti non si fanno.")
endif()
