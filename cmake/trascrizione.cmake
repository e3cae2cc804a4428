# Riscrive tests/lezione.txt dalla lezione di adesso: quel che scrive con la
# console finta, che segna "<cls>" e "<pause>", con ogni indirizzo scritto
# come 0x<indirizzo> (cambiano da un'esecuzione all'altra).
# cmake -DREGISTRO=... -DTRASCRIZIONE=... -P trascrizione.cmake
execute_process(COMMAND ${REGISTRO} INPUT_FILE /dev/null OUTPUT_VARIABLE lezione
  RESULT_VARIABLE stato)
if(NOT stato EQUAL 0)
  message(FATAL_ERROR "La lezione è finita con lo stato ${stato}: la trascrizione non cambia")
endif()
string(REGEX REPLACE "0x[1-9a-f][0-9a-f]*" "0x<indirizzo>" lezione "${lezione}")
file(WRITE ${TRASCRIZIONE} "${lezione}")
message(STATUS "Scritta ${TRASCRIZIONE}")
