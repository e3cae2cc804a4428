# Collega la pagina di una lezione: il comando di Emscripten, con i moduli
# di Node che cerca, e senza gli avvisi su cui chi scrive la lezione non può
# fare nulla (un nome della lista di Asyncify che questa lezione non usa).
# cmake -DMODULI_NODE=... -P collega_pagina.cmake -- <comando...>
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/comando_dopo.cmake)
set(ENV{NODE_PATH} "${MODULI_NODE}")
execute_process(COMMAND ${comando} RESULT_VARIABLE stato OUTPUT_VARIABLE uscita
  ERROR_VARIABLE errori)
foreach(testo uscita errori)
  string(REGEX REPLACE "warning: Asyncify removelist contained a non-matching pattern:[^\n]*\n?"
    "" ${testo} "${${testo}}")
endforeach()
if(uscita)
  message("${uscita}")
endif()
if(errori)
  message("${errori}")
endif()
if(NOT stato EQUAL 0)
  message(FATAL_ERROR "Il collegamento della pagina non è riuscito.")
endif()
